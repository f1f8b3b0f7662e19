-- Demo: the configuration row, the typed parameters the screens ask for and the purchase
-- simulation switched off.
SET client_encoding = 'UTF8';

INSERT INTO TT_CFG (FPV_PRECO_SIMULADO)
SELECT 'F' WHERE NOT EXISTS (SELECT 1 FROM TT_CFG);

INSERT INTO TT_PCS (ID_PCS, NOMPCS, TIPPCS, PCSATI, PCSGER, PCSFIL, PCSECF, PCSSER, DESPCS) VALUES
    (1, 'IGNJNUMPLV',           'B', 'T', 'T', 'T', 'F', 'F', 'Ignora juros do plano na venda'),
    (2, 'CONSID_ENTPEN_SALREA', 'B', 'T', 'T', 'T', 'F', 'F', 'Considera entradas pendentes no saldo real'),
    (3, 'CONSID_SAIPEN_SALREA', 'B', 'T', 'T', 'T', 'F', 'F', 'Considera saídas pendentes no saldo real'),
    (4, 'BUSCA_GRA_APL',        'B', 'T', 'T', 'T', 'F', 'F', 'Busca de grades por aplicação'),
    (5, 'DESC_REG_ALIQICMS',    'B', 'T', 'T', 'T', 'F', 'F', 'Desconsidera a região na alíquota de ICMS'),
    (6, 'OBRIG_EMAIL',          'N', 'T', 'T', 'T', 'F', 'F', 'Obriga e-mail no cadastro de parceiros'),
    (7, 'OBRIG_CELULAR',        'N', 'T', 'T', 'T', 'F', 'F', 'Obriga celular no cadastro de parceiros'),
    (8, 'SERPAD_ORC_TELEVENDA', 'T', 'T', 'T', 'T', 'T', 'T', 'Série padrão do orçamento de televenda');

INSERT INTO TT_IPC (ID_IPC, ID_PCS, IPCATI, VLRBOO, VLRNUM, VLRTXT) VALUES
    (1, 1, 'T', 'F', NULL, NULL),
    (2, 2, 'T', 'F', NULL, NULL),
    (3, 3, 'T', 'F', NULL, NULL),
    (4, 4, 'T', 'F', NULL, NULL),
    (5, 5, 'T', 'F', NULL, NULL),
    (6, 6, 'T', NULL, 0, NULL),
    (7, 7, 'T', NULL, 0, NULL);

-- Data dictionary
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('PCS', 'Parâmetros de Configuração', 'TT_PCS'),
    ('IPC', 'Valores dos Parâmetros de Configuração', 'TT_IPC')
ON CONFLICT (CODTAB) DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_095 (CODTAB VARCHAR(15), NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_095 (CODTAB, NOMCPO, NOMUSU) VALUES
    ('PCS', 'ID_PCS', 'Parâmetro'),
    ('PCS', 'NOMPCS', 'Nome do Parâmetro'),
    ('PCS', 'TIPPCS', 'Tipo'),
    ('PCS', 'PCSATI', 'Ativo'),
    ('PCS', 'PCSGER', 'Valor Geral'),
    ('PCS', 'PCSFIL', 'Valor por Filial'),
    ('PCS', 'PCSECF', 'Valor por ECF'),
    ('PCS', 'PCSSER', 'Valor por Série'),
    ('PCS', 'DESPCS', 'Descrição'),
    ('IPC', 'ID_IPC', 'Valor do Parâmetro'),
    ('IPC', 'ID_PCS', 'Parâmetro'),
    ('IPC', 'IPCATI', 'Ativo'),
    ('IPC', 'FILIPC', 'Filial'),
    ('IPC', 'FILECF', 'Filial do ECF'),
    ('IPC', 'NUMECF', 'Número do ECF'),
    ('IPC', 'CODSER', 'Série'),
    ('IPC', 'VLRTXT', 'Valor Texto'),
    ('IPC', 'VLRNUM', 'Valor Numérico'),
    ('IPC', 'VLRINT', 'Valor Inteiro'),
    ('IPC', 'VLRBOO', 'Valor Lógico'),
    ('IPC', 'VLRDAT', 'Valor Data');

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT TIT.CODTAB,
       TIT.NOMCPO,
       TIT.NOMUSU,
       TIT.NOMCPO,
       'N',
       CASE
         WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
         WHEN COL.DATA_TYPE LIKE 'timestamp%' OR COL.DATA_TYPE = 'date' THEN 'D'
         ELSE 'C'
       END,
       'F',
       1,
       COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION),
       COALESCE(COL.NUMERIC_SCALE, 0)
  FROM TMP_TITULOS_095 TIT
       INNER JOIN TT_ARQ ARQ ON ARQ.CODTAB = TIT.CODTAB
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
              AND COL.TABLE_NAME = LOWER(ARQ.PATH)
              AND UPPER(COL.COLUMN_NAME) = TIT.NOMCPO
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

DROP TABLE TMP_TITULOS_095;
