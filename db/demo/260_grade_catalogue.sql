-- Demonstration grade catalogue for the searches: the default price table and the auxiliary
-- product, colour names and order, an inactive blue 3,6L paint, bonus items, e-commerce and
-- own-production marks, a nail sold on the scale, an oil filter with its vehicle applications,
-- supplier references and price list, similar items, classifications, and the commercial
-- agreements of customer 12.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

-- New products: the auxiliary product of the configuration, a nail sold by weight and an oil
-- filter for utility vehicles.
INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, REFBAS, ESPMAT, CODDEP, CODCL1, CODCL2, CODCL3, CODCL4) VALUES
    ('001', '  999', 'PRODUTO AUXILIAR', 'AUXILIAR', 'USO INTERNO', 3, 2, NULL, NULL, NULL),
    ('001', '  701', 'PREGO 17X27 A GRANEL', 'PREGO-17X27', 'COM CABEÇA', 3, 2, NULL, NULL, NULL),
    ('001', '  801', 'FILTRO DE ÓLEO', 'FILTRO-OLEO', 'ROSCA 3/4 UTILITÁRIOS', 3, 2, NULL, NULL, NULL)
ON CONFLICT (FILMAT, CODMAT) DO NOTHING;
UPDATE TT_PRO SET TIPPRO = '0', UNIDAD = 'UN', DECIMA = 0, QTDMUL = 1, RESIPI = 1, CODTRI = 0, VALEST = 'F',
                  NOMPRO = 'AUXILIAR', ORIPRO = 0, SIGNAT = 2
 WHERE FILMAT = '001' AND CODMAT = '  999';
UPDATE TT_PRO SET TIPPRO = '0', UNIDAD = 'KG', DECIMA = 3, QTDMUL = 0, DESMAX = 5, PERCOM = 2, PESLIQ = 1,
                  PESBRU = 1, RESIPI = 1, CODTRI = 0, VALEST = 'T', BALSIM = 'T', NOMPRO = 'PREGO',
                  FILMAR = '001', CODMAR = '   606', ITEMAR = 1, ORIPRO = 0, SIGNAT = 2
 WHERE FILMAT = '001' AND CODMAT = '  701';
UPDATE TT_PRO SET TIPPRO = '0', UNIDAD = 'UN', DECIMA = 0, QTDMUL = 6, DESMAX = 5, PERCOM = 3, PESLIQ = 0.4,
                  PESBRU = 0.45, RESIPI = 2, CODTRI = 0, VALEST = 'T', NOMPRO = 'FILTRO',
                  FILMAR = '001', CODMAR = '   606', ITEMAR = 1, ORIPRO = 0, SIGNAT = 2
 WHERE FILMAT = '001' AND CODMAT = '  801';
UPDATE TT_PRO SET PROPRI = 'P' WHERE FILMAT = '001' AND CODMAT = '  900';
UPDATE TT_PRO SET PROPRI = 'T' WHERE PROPRI IS NULL;

INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL, LOCALI, ITEDIV, ITESUB, DESGRA) VALUES
    ('001', '  101', 2, 2, 'ACR-AZ-36', '001', 'CORREDOR 2', 'TINTAS', 'ACRÍLICAS', 'AZUL 3,6L'),
    ('001', '  999', 0, 0, 'AUXILIAR', '001', NULL, 'INTERNO', 'INTERNO', NULL),
    ('001', '  701', 0, 0, 'PREGO-17X27', '001', 'CORREDOR 9', 'FERRAGENS', 'PREGOS', 'A GRANEL'),
    ('001', '  801', 0, 0, 'FO-100', '001', 'CORREDOR 12', 'AUTOPEÇAS', 'FILTROS', 'ROSCA 3/4')
ON CONFLICT (FILMAT, CODMAT, CODCOR, CODTAM) DO NOTHING;
UPDATE TT_GRA SET SIGNAT = -1 WHERE FILMAT = '001' AND CODMAT = '  101' AND CODCOR = 2 AND CODTAM = 2;
UPDATE TT_GRA SET USABON = 'T', QTDBON = 250 WHERE REFPRO IN ('ROLO-23', 'PINCEL-2');
UPDATE TT_GRA SET ENVECO = 'T' WHERE FILMAT = '001' AND CODMAT = '  101';
UPDATE TT_GRA SET GRAATI = 'T' WHERE GRAATI IS NULL;

-- Grade kinds: none (a single item), colour and size of the paints.
INSERT INTO TD_GRA (CODTAB, DESGRA, GRAATI, TIPGRA, NOMGRA) VALUES
    (0, 'SEM GRADE', 'T', NULL, 'ÚNICA'), (1, 'COR E VOLUME', 'T', 'D', 'COR E VOLUME')
ON CONFLICT DO NOTHING;
UPDATE TD_GRA SET NOMGRA = COALESCE(NOMGRA, DESGRA);
UPDATE TT_PRO SET CODGRA = 1 WHERE FILMAT = '001' AND CODMAT = '  101';
UPDATE TT_PRO SET CODGRA = 0 WHERE CODGRA IS NULL;

UPDATE TT_LOT SET TONALI = 'BRANCO GELO', TAMANH = 'SACO 25KG' WHERE CODFIL = '001' AND SEQUEN = '        10';
UPDATE TT_LOT SET TONALI = 'BRANCO NEVE', TAMANH = 'SACO 25KG' WHERE CODFIL = '001' AND SEQUEN = '        11';

-- Colour names outside the store and their list order (blue before white).
INSERT INTO TT_DIV (CODITE, NOMEXT, ORDDIV) VALUES
    (0, 'ÚNICA', 0), (1, 'BRANCO NEVE', 2), (2, 'AZUL CÉU', 1)
ON CONFLICT DO NOTHING;

INSERT INTO TT_EAN (CODEAN, FILMAT, CODMAT, CODCOR, CODTAM) VALUES
    ('7891234567901', '001', '  101', 1, 1), ('7891234567949', '001', '  801', 0, 0)
ON CONFLICT DO NOTHING;

-- Prices of the new items in both tables (the auxiliary product too: it is never listed).
INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, PRECUS, DESMAX, DESIDE, CODMOE,
                    FLGEST, PERLUC, PEROPEFIX, ATU_EM)
SELECT '001', T.CODPRE, P.FILMAT, P.CODMAT, P.CODCOR, P.CODTAM,
       ROUND(P.PRECOV * CASE T.CODPRE WHEN 2 THEN 0.9 ELSE 1 END, 2), P.PRECUS, 5, 0, 1, 'T', 30, 8,
       TIMESTAMP '2026-01-02 08:00:00'
  FROM (VALUES ('001', '  101', 2, 2, 26.90, 11.00),
               ('001', '  999', 0, 0, 1.00, 1.00),
               ('001', '  701', 0, 0, 18.50, 9.00),
               ('001', '  801', 0, 0, 39.90, 21.00)) P (FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, PRECUS)
       CROSS JOIN (VALUES (1), (2)) T (CODPRE)
ON CONFLICT DO NOTHING;

INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV, LOCALI, LOCAL1, LOCAL2)
VALUES
    ('001', '001', '  701', 0, 0, 0, 140.5, 0, NULL, 'CORREDOR 9', 'GAVETA 3'),
    ('001', '001', '  801', 0, 0, 0, 36, 6, NULL, 'CORREDOR 12', 'PRATELEIRA 1'),
    ('002', '001', '  801', 0, 0, 0, 12, 0, NULL, NULL, NULL)
ON CONFLICT DO NOTHING;

-- The default price table, the auxiliary product and the classification's name.
UPDATE TT_CFG SET FILPRE = '001', CODPRE = 1, FILMAT_AUX = '001', CODMAT_AUX = '  999', CODCOR_AUX = 0,
                  CODTAM_AUX = 0, PREZER = 'F', NOME_CLASSIFICACAO = 'LINHA DE PRODUTOS';

-- Engines of small cars, and the oil filter's applications.
INSERT INTO TD_MOT (CODTAB, DESCMO, CILIND, MTOATI) VALUES
    (4, 'EA111', '1.6', 'T'), (5, 'FIRE', '1.0', 'T'), (6, 'E.TORQ', '1.8', 'T')
ON CONFLICT DO NOTHING;
INSERT INTO TT_GRAXMDV (FILMAT, CODMAT, CODCOR, CODTAM, CODMDV, CODMOT, ANOINI, ANOFIM, ANOINIPROD, ANOFIMPROD,
                        DATINC, ATU_EM) VALUES
    ('001', '  801', 0, 0, 2, 2, '2010', '2020', '01/2010', '12/2020', TIMESTAMP '2026-01-05 09:00:00', NULL),
    ('001', '  801', 0, 0, 3, 3, '2012', '2019', '03/2012', '06/2019', TIMESTAMP '2026-01-05 09:00:00', NULL)
ON CONFLICT DO NOTHING;

-- The paint industry's references, price list and purchase links.
INSERT INTO TT_REF (FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR, REFFOR) VALUES
    ('001', '  101', 1, 1, '001', '   104', 'SUP-1001-18'),
    ('001', '  101', 1, 2, '001', '   104', 'SUP-1001-36'),
    ('001', '  401', 0, 0, '001', '   104', 'SUP-MC-25')
ON CONFLICT DO NOTHING;
INSERT INTO TT_TPF (ID_TPF, FILFOR, CODFOR, DESTPF, DATVAL)
SELECT 1, '001', '   104', 'TABELA SUPREMA 2026', TIMESTAMP '2026-12-31 00:00:00'
 WHERE NOT EXISTS (SELECT 1 FROM TT_TPF WHERE ID_TPF = 1);
SELECT SETVAL('sqtpf', GREATEST(1, (SELECT MAX(ID_TPF) FROM TT_TPF))::BIGINT);
INSERT INTO TT_IPF (ID_TPF, FILMAT, CODMAT, CODCOR, CODTAM, PRECUS) VALUES
    (1, '001', '  101', 1, 1, 52.00), (1, '001', '  101', 1, 2, 10.50), (1, '001', '  401', 0, 0, 21.00)
ON CONFLICT DO NOTHING;
INSERT INTO TT_PXF (FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR, TIPFOR, PRESIM) VALUES
    ('001', '  101', 1, 1, '001', '   104', 'F', 52.00), ('001', '  101', 1, 2, '001', '   104', 'F', 10.50),
    ('001', '  101', 2, 1, '001', '   104', 'F', 53.00), ('001', '  401', 0, 0, '001', '   104', 'F', 21.00)
ON CONFLICT DO NOTHING;

-- Similar items: the white paint of 18L and the blue one; the roller and the brush.
INSERT INTO TT_SIM (FILMAT, CODMAT, CODCOR, CODTAM, FILSIM, CODSIM, CORSIM, TAMSIM) VALUES
    ('001', '  101', 1, 1, '001', '  101', 2, 1), ('001', '  101', 1, 1, '001', '  101', 1, 2),
    ('001', '  101', 2, 1, '001', '  101', 1, 1), ('001', '  201', 0, 0, '001', '  601', 0, 0)
ON CONFLICT DO NOTHING;

-- Classifications (lines of products); one discontinued.
INSERT INTO TT_CLA (CODFIL, SEQUEN, DESCLA, CODEXT, SIGNAT) VALUES
    ('001', '         1', 'TINTAS IMOBILIÁRIAS', 'TIM', 1),
    ('001', '         2', 'FERRAMENTAS DE PINTURA', 'FER', 1),
    ('001', '         3', 'LINHA DESCONTINUADA', 'DES', -1)
ON CONFLICT DO NOTHING;
UPDATE TT_PRO SET FILCLA = '001', SEQCLA = '         1' WHERE FILMAT = '001' AND CODMAT IN ('  101', '  900');
UPDATE TT_PRO SET FILCLA = '001', SEQCLA = '         2' WHERE FILMAT = '001' AND CODMAT IN ('  201', '  601');
UPDATE TT_PRO SET CODLPC = 1 WHERE FILMAT = '001' AND CODMAT = '  401';

-- Commercial agreements of customer 12 (MARIA DA SILVA): 5% on every purchase of at least
-- 100,00, R$ 15,00 off each white 18L paint, the roller at a fixed 19,90 in cash, and an
-- expired surcharge.
INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODCHR, CODINT, DESDOM) VALUES
    ('DSC', 'TIPACO', 'P', 'P', NULL, 'Percentual'),
    ('DSC', 'TIPACO', 'V', 'V', NULL, 'Valor'),
    ('DSC', 'TIPACO', 'F', 'F', NULL, 'Preço Fixo')
ON CONFLICT DO NOTHING;
INSERT INTO TT_DESXCLI (FILCLI, CODCLI, SEQUEN, TIPACO, ACORDO, VLRVEN, DATVAL, FILVEN, FILMAT, CODMAT, CODCOR,
                        CODTAM, CLASS1, FILPGT, CODPGT) VALUES
    ('001', '    12', 1, 'P', 5, 100, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('001', '    12', 2, 'V', -15, 0, NULL, '001', '001', '  101', 1, 1, NULL, NULL, NULL),
    ('001', '    12', 3, 'F', 19.90, 0, NULL, NULL, '001', '  201', 0, 0, NULL, '001', '  1'),
    ('001', '    12', 4, 'V', 2, 0, TIMESTAMP '2020-12-31 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)
ON CONFLICT DO NOTHING;

-- Data dictionary of the tables filled here.
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('DIV', 'Divisões da Grade', 'TT_DIV'),
    ('REF', 'Referências dos Fornecedores', 'TT_REF'),
    ('SIM', 'Produtos Similares', 'TT_SIM'),
    ('CLA', 'Classificações de Produtos', 'TT_CLA'),
    ('GRAXMDV', 'Aplicações da Grade em Veículos', 'TT_GRAXMDV'),
    ('TPF', 'Tabelas de Preço dos Fornecedores', 'TT_TPF'),
    ('IPF', 'Itens das Tabelas de Preço dos Fornecedores', 'TT_IPF'),
    ('DESXCLI', 'Acordos Comerciais', 'TT_DESXCLI')
ON CONFLICT DO NOTHING;

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT ARQ.CODTAB, UPPER(COL.COLUMN_NAME), UPPER(COL.COLUMN_NAME), UPPER(COL.COLUMN_NAME), 'N',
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
 WHERE ARQ.PATH IN ('TT_DIV', 'TT_REF', 'TT_SIM', 'TT_CLA', 'TT_GRAXMDV', 'TT_TPF', 'TT_IPF', 'TT_DESXCLI')
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
