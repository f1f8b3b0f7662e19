-- Discount campaigns and coupons of the demo store. The head-office middleware does not run in
-- the demo, so branch 001's campaigns ask for order values a demo order rarely reaches; the
-- inactive and expired rows show what the order never asks about.
SET client_encoding = 'UTF8';

INSERT INTO TT_CPR (CODFIL, SEQUEN, DESCPR, CPRATI, DATINI, DATFIM, CANAPL, FILAPL, FILPRE, CODPRE, VLRMIN) VALUES
    ('001', '         1', 'SEMANA DA PINTURA', 'T', CURRENT_DATE - 7, CURRENT_DATE + 23, 'L', '001', '001', 3, 20000.00),
    ('001', '         2', 'ATACADO CONSTRUTOR', 'T', CURRENT_DATE - 30, NULL, 'T', '001', '001', 2, 50000.00),
    ('001', '         3', 'QUEIMA DE ESTOQUE', 'F', CURRENT_DATE - 90, CURRENT_DATE + 90, 'T', NULL, NULL, NULL, NULL),
    ('001', '         4', 'NATAL PASSADO', 'T', CURRENT_DATE - 400, CURRENT_DATE - 360, 'T', NULL, NULL, NULL, NULL),
    ('002', '         1', 'INAUGURAÇÃO FILIAL 2', 'T', CURRENT_DATE - 3, CURRENT_DATE + 60, 'L', '002', NULL, NULL, NULL)
ON CONFLICT DO NOTHING;

INSERT INTO TT_CUP (CODFIL, SEQUEN, NUMERO, FILCPR, SEQCPR, CUPATI, DATINI, DATFIM) VALUES
    ('001', '         1', 'PINTURA10', '001', '         1', 'T', CURRENT_DATE - 7, CURRENT_DATE + 23),
    ('001', '         2', 'VELHO5', '001', '         3', 'F', CURRENT_DATE - 90, CURRENT_DATE + 90),
    ('001', '         3', 'NATAL2025', '001', '         4', 'F', CURRENT_DATE - 400, CURRENT_DATE - 360)
ON CONFLICT DO NOTHING;

-- Data dictionary
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('CPR', 'Campanhas de Desconto', 'TT_CPR'),
    ('CUP', 'Cupons de Desconto', 'TT_CUP')
ON CONFLICT (CODTAB) DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_365 (CODTAB VARCHAR(15), NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_365 (CODTAB, NOMCPO, NOMUSU) VALUES
    ('CPR', 'CODFIL', 'Filial'),
    ('CPR', 'SEQUEN', 'Campanha'),
    ('CPR', 'DESCPR', 'Descrição'),
    ('CPR', 'CPRATI', 'Ativa'),
    ('CPR', 'DATINI', 'Início'),
    ('CPR', 'DATFIM', 'Fim'),
    ('CPR', 'CANAPL', 'Canal de Venda'),
    ('CPR', 'FILAPL', 'Filial de Aplicação'),
    ('CPR', 'FILPRE', 'Filial da Tabela'),
    ('CPR', 'CODPRE', 'Tabela de Preços'),
    ('CPR', 'VLRMIN', 'Valor Mínimo'),
    ('CUP', 'CODFIL', 'Filial'),
    ('CUP', 'SEQUEN', 'Cupom'),
    ('CUP', 'NUMERO', 'Número'),
    ('CUP', 'FILCPR', 'Filial da Campanha'),
    ('CUP', 'SEQCPR', 'Campanha'),
    ('CUP', 'CUPATI', 'Ativo'),
    ('CUP', 'DATINI', 'Início'),
    ('CUP', 'DATFIM', 'Fim');

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT TIT.CODTAB,
       TIT.NOMCPO,
       TIT.NOMUSU,
       TIT.NOMCPO,
       'N',
       CASE WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
            WHEN COL.DATA_TYPE LIKE 'timestamp%' THEN 'D'
            ELSE 'C' END,
       'F',
       1,
       COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION, 10),
       COALESCE(COL.NUMERIC_SCALE, 0)
  FROM TMP_TITULOS_365 TIT
       INNER JOIN TT_ARQ ARQ ON ARQ.CODTAB = TIT.CODTAB
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
              AND COL.TABLE_NAME = LOWER(ARQ.PATH)
              AND UPPER(COL.COLUMN_NAME) = TIT.NOMCPO
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

DROP TABLE TMP_TITULOS_365;
