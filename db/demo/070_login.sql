-- What a login needs: more branches (one deactivated), the installation row with this
-- program's version, the configuration row, a seller whose password expires in three days
-- and a deactivated user. The logins NORVEL/norvel, VENDEDOR/vendedor and
-- SUPERVISOR/supervisor (database user norvel/norvel, branch 001) stay as they are.

SET client_encoding = 'UTF8';

INSERT INTO TD_FIL (CODFIL, NOMFIL, RAZSOC, CGCFIL, FILATI, UFLOJA, CODDEP)
VALUES ('002', 'NORVEL FILIAL CENTRO', 'NORVEL TINTAS E MATERIAIS DE CONSTRUCAO LTDA', '47326581000200', 'T', 'SP', '001'),
       ('003', 'NORVEL FILIAL ANTIGA', 'NORVEL TINTAS E MATERIAIS DE CONSTRUCAO LTDA', '47326581000390', 'F', 'SP', NULL)
ON CONFLICT (CODFIL) DO NOTHING;

-- The installation: branch 001, database version 255, release 4 (the program's own).
INSERT INTO TT_IDF (CODLOJ, MANUT)
SELECT '001', 'F'
 WHERE NOT EXISTS (SELECT 1 FROM TT_IDF);
UPDATE TT_IDF SET CODLOJ = '001', VERBAS = 255, RELEASE = 4, VERDET = NULL, VERPER = NULL, MANUT = 'F';

-- The configuration row.
INSERT INTO TT_CFG (RBPATH)
SELECT NULL
 WHERE NOT EXISTS (SELECT 1 FROM TT_CFG);
UPDATE TT_CFG SET NOMEMP = 'NORVEL TINTAS E MATERIAIS', VLDORC = 10;

-- CAIXA/caixa2026: a seller of branch 002 whose password expires in three days;
-- ANTIGO/antigo2026: a deactivated user.
INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, NOMUSU, CODEXT, CSENHA, VALSEN, NIVUSU, SIGNAT, FILATV, CFGINI, USANDB)
VALUES ('001', '  4', 'CAIXA', 'VENDEDORA DO CAIXA', '0000000004', UPPER(MD5('caixa2026')),
        DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '3 days', 2, 2, '002', 'F', 'F'),
       ('001', '  5', 'ANTIGO', 'USUÁRIO DESATIVADO', '0000000005', UPPER(MD5('antigo2026')),
        NULL, 2, -1, NULL, 'F', 'F')
ON CONFLICT DO NOTHING;

INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT)
SELECT USU.FILUSU, USU.CODUSU, PRM.NUMPRM, 'S'
  FROM TT_USU USU, TD_PRM PRM
 WHERE USU.APEUSU IN ('CAIXA', 'ANTIGO')
   AND PRM.NUMPRM IN (1, 3, 29, 40, 201, 310)
ON CONFLICT DO NOTHING;

-- Data dictionary of the installation and configuration rows.
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('IDF', 'Identificação da Instalação', 'TT_IDF'),
    ('CFG', 'Configuração Geral',          'TT_CFG')
ON CONFLICT DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_LOGIN (CODTAB VARCHAR(15), NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_LOGIN (CODTAB, NOMCPO, NOMUSU) VALUES
    ('IDF', 'CODLOJ',  'Loja da Instalação'),
    ('IDF', 'VERBAS',  'Versão da Base'),
    ('IDF', 'VERSEG',  'Versão Mínima de Assinatura'),
    ('IDF', 'MANUT',   'Em Manutenção'),
    ('IDF', 'VERDET',  'Detalhe da Versão'),
    ('IDF', 'VERPER',  'Versão Personalizada'),
    ('IDF', 'RELEASE', 'Release da Base'),
    ('CFG', 'NOMEMP',  'Empresa'),
    ('CFG', 'VLDORC',  'Validade do Orçamento'),
    ('CFG', 'RBPATH',  'Pasta dos Relatórios'),
    ('CFG', 'EXPIRAR_SENHA', 'Dias de Validade da Senha'),
    ('CFG', 'VC_FILCLI', 'Filial do Cliente Consumidor'),
    ('CFG', 'VC_CODCLI', 'Cliente Consumidor'),
    ('CFG', 'VC_FILPGT', 'Filial do Plano Consumidor'),
    ('CFG', 'VC_CODPGT', 'Plano Consumidor');

-- Columns without a title of their own (the configuration row grows with every subsystem)
-- are listed by their name.
INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN,
                    CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT ARQ.CODTAB,
       UPPER(COL.COLUMN_NAME),
       COALESCE(TIT.NOMUSU, UPPER(COL.COLUMN_NAME)),
       UPPER(COL.COLUMN_NAME),
       'N',
       CASE
         WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
         WHEN COL.DATA_TYPE LIKE 'timestamp%' OR COL.DATA_TYPE = 'date' THEN 'D'
         WHEN COL.DATA_TYPE = 'text' THEN 'M'
         ELSE 'C'
       END,
       'F',
       1,
       COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION),
       COALESCE(COL.NUMERIC_SCALE, 0)
  FROM TT_ARQ ARQ
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
              AND COL.TABLE_NAME = LOWER(ARQ.PATH)
       LEFT JOIN TMP_TITULOS_LOGIN TIT
              ON TIT.CODTAB = ARQ.CODTAB
             AND TIT.NOMCPO = UPPER(COL.COLUMN_NAME)
 WHERE ARQ.CODTAB IN ('IDF', 'CFG')
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

DROP TABLE TMP_TITULOS_LOGIN;
