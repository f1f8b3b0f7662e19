-- The partner registry of the demo store: address types, reasons and domains the registry
-- offers, the branch's own partner, the consumer-sale partner, a married couple, a company
-- with two addresses, a foreign and an inactive partner, and users with the partner rights
-- cut in the ways the registry tells apart.

SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- Domains of the registry
-- ---------------------------------------------------------------------------
INSERT INTO TD_END (CODTAB, DESEND, USOEND, DUPEND, ENDATV) VALUES
    (1, 'SEDE',        'C', 'F', 'T'),
    (2, 'RESIDÊNCIA',  'R', 'F', 'T'),
    (3, 'End. 2',      'O', 'T', 'T'),
    (4, 'End. 3',      'O', 'T', 'T'),
    (5, 'COBRANÇA',    'C', 'T', 'T'),
    (6, 'ENTREGA',     'E', 'T', 'T'),
    (7, 'DEPÓSITO ANTIGO', 'E', 'T', 'F')
ON CONFLICT DO NOTHING;

INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODCHR, CODINT, DESDOM) VALUES
    ('DEND', 'USOEND', 'C', 'C', NULL, 'Comercial'),
    ('DEND', 'USOEND', 'R', 'R', NULL, 'Residencial'),
    ('DEND', 'USOEND', 'E', 'E', NULL, 'Entrega'),
    ('DEND', 'USOEND', 'O', 'O', NULL, 'Outros')
ON CONFLICT DO NOTHING;

INSERT INTO TD_OCU (CODTAB, DESOCU, OCUATI) VALUES
    (1, 'PINTOR', 'T'), (2, 'PEDREIRO', 'T'), (3, 'ENGENHEIRO', 'T'), (4, 'COMERCIANTE', 'T'),
    (5, 'PROFESSOR(A)', 'T')
ON CONFLICT DO NOTHING;

INSERT INTO TD_INA (CODTAB, DESINA, INAATI, USOINA) VALUES
    (1, 'MUDOU-SE', 'T', 'C'), (2, 'INADIMPLENTE', 'T', 'C'), (3, 'CADASTRO DUPLICADO', 'T', 'Q'),
    (4, 'FALECIMENTO', 'T', 'Q'), (5, 'MOTIVO ANTIGO', 'F', 'C')
ON CONFLICT DO NOTHING;

INSERT INTO TD_ARC (CODTAB, DESARC, TIPARC) VALUES
    (1, 'MUDOU-SE', 'F'), (2, 'ENDEREÇO INSUFICIENTE', 'F'), (3, 'NÃO PROCURADO', 'F'),
    (4, 'RECUSADO', 'T')
ON CONFLICT DO NOTHING;

INSERT INTO TD_FID (CODTAB, DESFID, FIDATI, PERFID, IMGFID) VALUES
    (1, 'CLIENTE OURO', 'T', 5, 'fidelidade/ouro.png'),
    (2, 'CLIENTE PRATA', 'T', 3, 'fidelidade/prata.png')
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Configuration: the consumer-sale partner and the registry's switches
-- ---------------------------------------------------------------------------
UPDATE TT_CFG
   SET VC_FILCLI = '001', VC_CODCLI = '     1',
       CLIENTE_POR_DOC = 'F', CREDIT_SCORE = 'F', UNE_NOME_SOBRENOME = 'F',
       CLI_CALL_C = 'T', IMP_CF_NF = 'F', LIMDIA = 0, LIMCREDITO_SOMALIM = 'F',
       CATEG1 = 'Categoria 1', CATEG2 = 'Categoria 2', CATEG3 = 'Categoria 3',
       DATA1 = 'Aniversário da empresa', DATA2 = NULL, DATA3 = NULL,
       CLI_CODSEX = 'T', CLI_ESTCIV = 'T', CLI_DATNAS = 'D', CLI_INSEST = 'F', CLI_CODCEP = 'T',
       CLI_ENDERE = 'T', CLI_NUMFON = 'F', CLI_CONJUG = 'F', CLI_DOCCON = 'F', CLI_NASCON = 'F',
       CLI_CONTAT = 'F', CLI_REGIAO = '0', CLICODEXT = 'F', USADOC = 'T';

-- The partner counter of branch 001 (the next new partner is 41).
INSERT INTO TT_COD (CODTAB, FILCOD, CODSER, ULTCOD) VALUES ('CLI', '001', NULL, 40)
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Partners
-- ---------------------------------------------------------------------------
INSERT INTO TT_CLI (FILCLI, CODCLI, SIGNAT, ATU_EM, DATOPE, FLGTIP, NOMCLI, ULTNOM, NOMTRA, CODSEX, ESTCIV,
                    DATNAS, CODPAI, ESTRAN, TIPDOC, NUMDOC, INSEST, ISENTO, CONTRIBUINTE, SIMPLE, REGMEI,
                    ICM_CF, CALL_C, EDICRE, VALOR1, LIMPAR, GLOBAL, ISECHE, NAODIV, NAOSPC, DENEGA, REPASE,
                    ATUCUS, SEXCON, CONJUG, DOCCON, NASCON, FILCON, CODCON, CODNAE, CATEG1, FILEND, NUMEND,
                    CODINA, OBSERV, TOTPAR, TOTATR, MAIATR, ULTCOM, DATCRE, CODEXT)
VALUES
    -- the branch itself, registered as a partner
    ('001', '     0', 3, LOCALTIMESTAMP(0), DATE '2015-03-02', 5, 'NORVEL TINTAS E MATERIAIS',
     'NORVEL', NULL, 0, 0, DATE '2015-03-02', '1058', 'F', 'ID', '47326581000110', '110042490114', 'F', 'T',
     'F', 'F', 'F', 'F', 'T', 0, 0, 'I', 'F', 'F', 'F', 1, 0,
     'F', 0, NULL, NULL, NULL, NULL, NULL, '4741500', NULL, '001', 1,
     NULL, NULL, 0, 0, 0, NULL, NULL, NULL),
    -- the consumer-sale partner
    ('001', '     1', 3, LOCALTIMESTAMP(0), DATE '2015-03-02', 0, 'CONSUMIDOR', 'FINAL', NULL, 0, 1,
     NULL, '1058', 'F', 'ID', NULL, NULL, 'T', 'F', 'F', 'F', 'F', 'F', 'T', 0, 0, 'I', 'F', 'F', 'T', 1, 0,
     'F', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '001', 1,
     NULL, 'Cliente das vendas ao consumidor sem identificação.', 0, 0, 0, NULL, NULL, NULL),
    -- a married couple, both registered
    ('001', '    12', 7, LOCALTIMESTAMP(0), DATE '2019-08-14', 0, 'MARIA DA SILVA', 'SANTOS', 'Dona Maria', 2, 2,
     DATE '1978-05-21', '1058', 'F', 'RG', '52998224725', '284517390', 'T', 'F', 'F', 'F', 'F', 'T', 'T',
     3500, 600, 'I', 'F', 'F', 'F', 1, 0,
     'F', 1, 'JOSE CARLOS SANTOS', '39147682825', DATE '1975-11-02', '001', '    13', NULL, 1, '001', 1,
     NULL, 'Prefere contato pela manhã.', 24, 36, 9, DATE '2025-11-20', DATE '2025-06-01', NULL),
    ('001', '    13', 4, LOCALTIMESTAMP(0), DATE '2019-08-14', 0, 'JOSE CARLOS', 'SANTOS', NULL, 1, 2,
     DATE '1975-11-02', '1058', 'F', 'RG', '39147682825', NULL, 'T', 'F', 'F', 'F', 'F', 'T', 'T',
     1500, 300, 'I', 'F', 'F', 'F', 1, 0,
     'F', 2, 'MARIA DA SILVA SANTOS', '52998224725', DATE '1978-05-21', '001', '    12', NULL, NULL, '001', 1,
     NULL, NULL, 0, 0, 0, NULL, NULL, NULL),
    -- a company with two addresses (the second one a branch of the company with its own CNPJ)
    ('001', '    20', 12, LOCALTIMESTAMP(0), DATE '2017-02-10', 1, 'CONSTRUTORA D''AVILA LTDA', 'D''AVILA OBRAS',
     NULL, 0, 0, DATE '2005-07-01', '1058', 'F', 'ID', '11222333000181', 'ISENTO', 'F', 'T', 'T', 'F', 'F',
     'T', 'T', 20000, 5000, 'I', 'F', 'F', 'F', 1, 0,
     'T', 0, 'RENATO D''AVILA', NULL, NULL, NULL, NULL, '4330404', 2, '001', 1,
     NULL, 'Obras residenciais na zona sul.', 60, 30, 5, DATE '2025-12-01', DATE '2025-09-15', 'DAVILA01'),
    -- a foreign partner
    ('001', '    30', 3, LOCALTIMESTAMP(0), DATE '2023-04-03', 0, 'JOHN', 'SMITH', NULL, 1, 1,
     DATE '1982-09-30', '2496', 'T', 'PP', 'X98765432', NULL, 'T', 'F', 'F', 'F', 'F', 'F', 'T',
     0, 0, 'I', 'F', 'F', 'F', 1, 0,
     'F', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '001', 1,
     NULL, NULL, 0, 0, 0, NULL, NULL, NULL),
    -- an inactive partner, still registered with the credit bureau
    ('001', '    40', -5, LOCALTIMESTAMP(0), DATE '2016-01-12', 0, 'PEDRO', 'ANTIGO', NULL, 1, 4,
     DATE '1960-02-29', '1058', 'F', 'RG', '11144477735', NULL, 'T', 'F', 'F', 'F', 'F', 'F', 'T',
     0, 0, 'I', 'F', 'F', 'F', 2, 0,
     'F', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '001', 1,
     2, 'Deixou parcelas em aberto.', 12, 480, 120, DATE '2020-03-10', DATE '2019-10-01', NULL)
ON CONFLICT DO NOTHING;

INSERT INTO TT_REL (FILPAR, CODPAR, TIPPAR) VALUES
    ('001', '    20', 'F'), ('001', '    20', 'T'), ('001', '    13', 'O'), ('001', '    12', 'I')
ON CONFLICT DO NOTHING;

INSERT INTO TT_END (FILCLI, CODCLI, CODFIL, NUMEND, TIPEND, ENDCOB, ENDCOR, USA_NF, NUMDOC, INSEST,
                    ENDERE, NUMERO, COMPLE, BAIRRO, CODCEP, CODLOG, NOMCID, SIGEST, CODIBG, CODDDD, NUMFON,
                    FLGNAC, CODPAI, ESTRAN, SIGNAT)
VALUES
    ('001', '     0', '001', 1, 1, 'T', 'T', 'T', '47326581000110', '110042490114',
     'AVENIDA DAS TINTAS', '1500', 'LOJA 1', 'CENTRO', '01310', '100', 'SAO PAULO', 'SP', 3550308, '11', '32145600',
     'F', '1058', NULL, 0),
    ('001', '     1', '001', 1, 2, 'T', 'T', 'T', NULL, NULL,
     'AVENIDA DAS TINTAS', '1500', NULL, 'CENTRO', '01310', '100', 'SAO PAULO', 'SP', 3550308, NULL, NULL,
     'F', '1058', NULL, 0),
    ('001', '    12', '001', 1, 2, 'T', 'T', 'T', '52998224725', NULL,
     'RUA DAS FLORES', '245', 'APTO 12', 'JARDIM PAULISTA', '01423', '001', 'SAO PAULO', 'SP', 3550308, '11',
     '38854410', 'F', '1058', NULL, 0),
    ('001', '    13', '001', 1, 2, 'T', 'T', 'T', '39147682825', NULL,
     'RUA DAS FLORES', '245', 'APTO 12', 'JARDIM PAULISTA', '01423', '001', 'SAO PAULO', 'SP', 3550308, '11',
     '38854410', 'F', '1058', NULL, 0),
    ('001', '    20', '001', 1, 1, 'T', 'T', 'T', '11222333000181', 'ISENTO',
     'RUA DO CANTEIRO', '80', NULL, 'VILA MARIANA', '04101', '300', 'SAO PAULO', 'SP', 3550308, '11',
     '50831200', 'F', '1058', NULL, 0),
    ('001', '    20', '001', 2, 3, 'F', 'F', 'T', '11222333000262', 'ISENTO',
     'ESTRADA DO M''BOI MIRIM', '3100', 'GALPÃO B', 'JARDIM ANGELA', '04905', '021', 'SAO PAULO', 'SP', 3550308,
     '11', '58910077', 'F', '1058', NULL, 0),
    ('001', '    30', '001', 1, 2, 'T', 'T', 'T', 'X98765432', NULL,
     '1200 BRICKELL AVENUE', 'SUITE 5', NULL, NULL, NULL, NULL, 'MIAMI', NULL, NULL, NULL, NULL,
     'T', '2496', 'MIAMI - FLORIDA 33131', 0),
    ('001', '    40', '001', 1, 2, 'T', 'T', 'T', '11144477735', NULL,
     'RUA VELHA', '10', NULL, 'MOOCA', '03101', '000', 'SAO PAULO', 'SP', 3550308, NULL, NULL,
     'F', '1058', NULL, 0)
ON CONFLICT DO NOTHING;

INSERT INTO TT_SPC (FILCLI, CODCLI, NACION, CIDNAS, FIRATU, SALBAS, CODOCU, ATUMES, TIPRES, MORMES,
                    CONSPC, CON_TC, CON_LT, CON_LR, TEM_TC, TEM_CC, CARLOJ, TEMAUT, NUMDEP, CASMES, E_MAIL,
                    DDDCEL, NUMCEL)
SELECT '001', '    12', 'BRASILEIRA', 'CAMPINAS', 'ESCOLA ESTADUAL PROFESSOR LIMA', 4200, 5, 150, 2, 180,
       'T', 'F', 'T', 'T', 'T', 'T', 'F', 'T', 2, 240, 'maria.santos@exemplo.com.br', '11', '987650012'
 WHERE NOT EXISTS (SELECT 1 FROM TT_SPC WHERE FILCLI = '001' AND CODCLI = '    12');

INSERT INTO TT_CON (FILCLI, CODCLI, NUMCON, CONTAT, DATNAS, SEXCON, DDDCON, TELCON, CODREL, E_MAIL, RETPRO)
SELECT '001', '    12', 1, 'ANA SANTOS', DATE '2005-03-14', 1, '11', '38854410', 2, NULL, 'F'
 WHERE NOT EXISTS (SELECT 1 FROM TT_CON WHERE FILCLI = '001' AND CODCLI = '    12' AND NUMCON = 1);
INSERT INTO TT_CON (FILCLI, CODCLI, NUMCON, CONTAT, SEXCON, DDDCON, TELCON, CODREL, E_MAIL, RETPRO)
SELECT '001', '    20', 1, 'RENATO D''AVILA', 0, '11', '50831200', 5, 'renato@davila.com.br', 'T'
 WHERE NOT EXISTS (SELECT 1 FROM TT_CON WHERE FILCLI = '001' AND CODCLI = '    20' AND NUMCON = 1);

INSERT INTO TT_VEI (PLACAS, FILCLI, CODCLI, NACION, CODTIP, CODCOR, MODVEI, MARVEI, ANOVEI, TRAFEG, VEIATI,
                    SIGEST)
VALUES ('FRT4B21', '001', '    20', 'T', 3, 1, 'ACCELO 1016', 'MERCEDES-BENZ', 2019, 'F', 'T', 'SP'),
       ('BRA2E19', '001', '    13', 'T', 2, 2, 'STRADA', 'FIAT', 2021, 'F', 'T', 'SP')
ON CONFLICT DO NOTHING;

-- a sale of the married customer, so the registry shows her as a customer
INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, FILCLI, CODCLI, FLGEST, TIPNOT, FILCOB, ENDCOB, DATVEN,
                    VLRTOT)
VALUES ('001', '000', '1', '0000001021', '001', '    12', 'E', 'F', '001', 1, TIMESTAMP '2025-11-20 10:12:00',
        842.90)
ON CONFLICT DO NOTHING;

-- the inactive partner is still registered with the credit bureau
INSERT INTO TT_DEV (CODFIL, SEQUEN, FILCLI, CODCLI, DATREG, REGEXC)
VALUES ('001', 1, '001', '    40', DATE '2020-06-01', NULL)
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Users with the partner rights cut in different ways (all may log in: 310)
-- ---------------------------------------------------------------------------
INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, NOMUSU, CODEXT, CSENHA, NIVUSU, SIGNAT, CFGINI, USANDB)
VALUES ('001', '  6', 'CADASTRO', 'CADASTRO DE PARCEIROS (SÓ 001)', '0000000006', UPPER(MD5('cadastro')), 2, 2,
        'F', 'F'),
       ('001', '  7', 'CONTATO', 'ATENDIMENTO (SÓ 032)', '0000000007', UPPER(MD5('contato')), 2, 2, 'F', 'F'),
       ('001', '  8', 'SEMFINANC', 'CADASTRO SEM DADOS FINANCEIROS', '0000000008', UPPER(MD5('semfinanc')),
        2, 2, 'F', 'F'),
       ('001', '  9', 'SEMCONSUM', 'CADASTRO SEM CLIENTE CONSUMIDOR', '0000000009', UPPER(MD5('semconsum')),
        2, 2, 'F', 'F')
ON CONFLICT DO NOTHING;

INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT)
SELECT '001', USU.CODUSU, PRM.NUMPRM, 'S'
  FROM TT_USU USU, TD_PRM PRM
 WHERE USU.FILUSU = '001'
   AND ((USU.CODUSU = '  6' AND PRM.NUMPRM IN (1, 310))
     OR (USU.CODUSU = '  7' AND PRM.NUMPRM IN (32, 310))
     OR (USU.CODUSU IN ('  8', '  9')
         AND PRM.NUMPRM IN (1, 2, 32, 45, 142, 148, 152, 155, 156, 157, 158, 159, 160, 164, 165, 166, 167,
                            191, 192, 193, 198, 222, 255, 261, 310, 323, 370, 378, 393, 421)
         AND NOT (USU.CODUSU = '  8' AND PRM.NUMPRM = 158)
         AND NOT (USU.CODUSU = '  9' AND PRM.NUMPRM = 222)))
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Data dictionary of the tables filled here
-- ---------------------------------------------------------------------------
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('CLI',  'Parceiros',               'TT_CLI'),
    ('REL',  'Papéis dos Parceiros',    'TT_REL'),
    ('END',  'Endereços dos Parceiros', 'TT_END'),
    ('DEND', 'Tipos de Endereço',       'TD_END'),
    ('SPC',  'Dados de SPC',            'TT_SPC'),
    ('CON',  'Contatos dos Parceiros',  'TT_CON'),
    ('VEI',  'Veículos dos Parceiros',  'TT_VEI'),
    ('DOCU', 'Ocupações',               'TD_OCU'),
    ('DINA', 'Motivos de Inativação',   'TD_INA'),
    ('DARC', 'Restrições de Endereço',  'TD_ARC'),
    ('DFID', 'Programas de Fidelização','TD_FID'),
    ('IED',  'Direitos dos Cadastros',  'TT_IED'),
    ('DEV',  'Registros de Devedores',  'TT_DEV')
ON CONFLICT (CODTAB) DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_PAR (NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_PAR (NOMCPO, NOMUSU) VALUES
    ('FILCLI', 'Filial do Parceiro'), ('CODCLI', 'Parceiro'), ('NOMCLI', 'Nome'), ('ULTNOM', 'Sobrenome'),
    ('NOMTRA', 'Nome de Tratamento'), ('FLGTIP', 'Tipo de Pessoa'), ('CODSEX', 'Sexo'),
    ('ESTCIV', 'Estado Civil'), ('DATNAS', 'Nascimento'), ('DATOPE', 'Data de Cadastro'),
    ('TIPDOC', 'Tipo de Documento'), ('NUMDOC', 'Documento'), ('INSEST', 'Inscrição Estadual'),
    ('INSMUN', 'Inscrição Municipal'), ('CODPAI', 'País'), ('ESTRAN', 'Estrangeiro'),
    ('CODEXT', 'Código Alternativo'), ('CODNAE', 'CNAE'), ('VALOR1', 'Limite de Crédito'),
    ('LIMPAR', 'Prestação Máxima'), ('SIGNAT', 'Situação'), ('OBSERV', 'Observações'),
    ('CONJUG', 'Cônjuge'), ('DOCCON', 'CPF do Cônjuge'), ('FILPAR', 'Filial do Parceiro'),
    ('CODPAR', 'Parceiro'), ('TIPPAR', 'Papel'), ('CODFIL', 'Filial'), ('NUMEND', 'Endereço'),
    ('TIPEND', 'Tipo de Endereço'), ('ENDERE', 'Logradouro'), ('NUMERO', 'Número'),
    ('COMPLE', 'Complemento'), ('BAIRRO', 'Bairro'), ('CODCEP', 'CEP'), ('NOMCID', 'Cidade'),
    ('SIGEST', 'Estado'), ('CODTAB', 'Código'), ('DESEND', 'Descrição'), ('USOEND', 'Uso'),
    ('DUPEND', 'Duplicidade'), ('ENDATV', 'Ativo'), ('NUMCON', 'Contato'), ('CONTAT', 'Nome do Contato'),
    ('PLACAS', 'Placa'), ('DESOCU', 'Ocupação'), ('DESINA', 'Motivo'), ('DESARC', 'Restrição'),
    ('DESFID', 'Programa'), ('TABELA', 'Cadastro'), ('INCLUI', 'Inclui'), ('ALTERA', 'Altera'),
    ('EXCLUI', 'Exclui'), ('SEQUEN', 'Sequência'), ('REGEXC', 'Exclusão do Registro');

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
       INNER JOIN TMP_TITULOS_PAR TIT ON TIT.NOMCPO = UPPER(COL.COLUMN_NAME)
 WHERE ARQ.CODTAB IN ('CLI', 'REL', 'END', 'DEND', 'SPC', 'CON', 'VEI', 'DOCU', 'DINA', 'DARC', 'DFID', 'IED',
                      'DEV')
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

DROP TABLE TMP_TITULOS_PAR;
