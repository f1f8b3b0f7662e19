-- The registration questionnaire of the store: asked after a partner is saved, at most five
-- questions at once; how the customer found the store is asked once, the renovation plans every
-- six months, the products bought at every registration.
UPDATE TT_CFG SET MAXPER = 5;

INSERT INTO TT_QUE (FILQUE, CODQUE, TITQUE, DATINI, DATFIM, REGMKT, REGVEN, REGPRE, REGCLI, REGSAC, REGWOR,
                    AVISTA, PRIPER)
VALUES ('001', '    1', 'PESQUISA DE CADASTRO', TIMESTAMP '2026-01-01 00:00:00', TIMESTAMP '2027-12-31 00:00:00',
        'F', 'F', 'F', 'T', 'F', 'F', 'F', 1)
ON CONFLICT DO NOTHING;

INSERT INTO TT_PER (FILPER, CODPER, TITPER, MSGPER, OBSPER, SIGNAT, REPETE, PERIOD, FORREP, PRIPER, MULESC)
VALUES ('001', '    1', 'ORIGEM', 'Como conheceu a NORVEL TINTAS E MATERIAIS?', NULL, 2, 1, NULL, 1, 3, 'F'),
       ('001', '    2', 'REFORMA', 'Pretende reformar ou pintar nos próximos meses?',
        'Se sim, ofereça a visita do consultor de cores.', 2, 2, 5, 1, 2, 'F'),
       ('001', '    3', 'PRODUTOS', 'Quais produtos costuma comprar?', NULL, 2, 0, NULL, 1, 1, 'T')
ON CONFLICT DO NOTHING;

INSERT INTO TT_IQU (FILQUE, CODQUE, FILPER, CODPER, NUMIQV) VALUES
    ('001', '    1', '001', '    1', 1),
    ('001', '    1', '001', '    2', 2),
    ('001', '    1', '001', '    3', 3)
ON CONFLICT DO NOTHING;

INSERT INTO TT_OPC (FILPER, CODPER, CODOPC, NOMOPC, COMENT) VALUES
    ('001', '    1', '1', 'INDICAÇÃO', 3), ('001', '    1', '2', 'INTERNET', 1),
    ('001', '    1', '3', 'PASSANDO EM FRENTE', 1), ('001', '    1', '4', 'OUTRO', 2),
    ('001', '    2', '1', 'SIM', 3), ('001', '    2', '2', 'NÃO', 1), ('001', '    2', '3', 'TALVEZ', 1),
    ('001', '    3', '1', 'TINTAS', 1), ('001', '    3', '2', 'FERRAMENTAS', 1),
    ('001', '    3', '3', 'MATERIAL ELÉTRICO', 1), ('001', '    3', '4', 'OUTROS', 3)
ON CONFLICT DO NOTHING;

-- The data dictionary of the tables of the vehicles' checks, the pharmacy and the questionnaires.
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('CID', 'Classificação de Doenças', 'TT_CID'),
    ('DRO', 'Medicamentos',             'TT_DRO'),
    ('DOE', 'Doenças Crônicas',         'TT_DOE'),
    ('DRU', 'Remédios em Uso',          'TT_DRU'),
    ('ROM', 'Romaneios de Carga',       'TT_ROM'),
    ('AVI', 'Avisos aos Motoristas',    'TT_AVI'),
    ('VXP', 'Tráfego de Veículos',      'TT_VXP'),
    ('QUE', 'Questionários',            'TT_QUE'),
    ('PER', 'Perguntas',                'TT_PER'),
    ('IQU', 'Perguntas dos Questionários', 'TT_IQU'),
    ('OPC', 'Opções das Perguntas',     'TT_OPC'),
    ('RQU', 'Respostas dos Questionários', 'TT_RQU')
ON CONFLICT (CODTAB) DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_CAD (NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_CAD (NOMCPO, NOMUSU) VALUES
    ('CODCID', 'Código'), ('DESCID', 'Doença'), ('CODDRO', 'Código'), ('DESDRO', 'Remédio'),
    ('CODFIL', 'Filial'), ('SEQUEN', 'Sequência'), ('FILCLI', 'Filial do Parceiro'), ('CODCLI', 'Parceiro'),
    ('FILUSU', 'Filial do Usuário'), ('CODUSU', 'Usuário'), ('ATU_EM', 'Atualizado em'),
    ('PLACAS', 'Placa'), ('DATROM', 'Data do Romaneio'), ('FLGEST', 'Situação'), ('DATAVI', 'Data do Aviso'),
    ('TEXAVI', 'Aviso'), ('DATENT', 'Entrada'), ('DATSAI', 'Saída'), ('FILQUE', 'Filial do Questionário'),
    ('CODQUE', 'Questionário'), ('TITQUE', 'Título'), ('FILPER', 'Filial da Pergunta'), ('CODPER', 'Pergunta'),
    ('TITPER', 'Título da Pergunta'), ('MSGPER', 'Texto da Pergunta'), ('CODOPC', 'Opção'),
    ('NOMOPC', 'Descrição da Opção'), ('DATHOR', 'Respondida em'), ('COMENT', 'Comentário');
INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT ARQ.CODTAB, TIT.NOMCPO, TIT.NOMUSU, TIT.NOMCPO, 'N',
       CASE
         WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
         WHEN COL.DATA_TYPE LIKE 'timestamp%' OR COL.DATA_TYPE = 'date' THEN 'D'
         WHEN COL.DATA_TYPE = 'text' THEN 'M'
         ELSE 'C'
       END,
       'F', 1, COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION), COALESCE(COL.NUMERIC_SCALE, 0)
  FROM TT_ARQ ARQ
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA() AND COL.TABLE_NAME = LOWER(ARQ.PATH)
       INNER JOIN TMP_TITULOS_CAD TIT ON TIT.NOMCPO = UPPER(COL.COLUMN_NAME)
 WHERE ARQ.CODTAB IN ('CID', 'DRO', 'DOE', 'DRU', 'ROM', 'AVI', 'VXP', 'QUE', 'PER', 'IQU', 'OPC', 'RQU')
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
DROP TABLE TMP_TITULOS_CAD;
