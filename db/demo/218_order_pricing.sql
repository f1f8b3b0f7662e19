-- Promotions of the demo store's price tables beyond the roller week: the cement cheaper from
-- ten bags on (at most 200 bags, and cheaper still when the customer takes the bags from the
-- store), the putty of lot LT2026-02, the 3.6 l paint on the three-instalment plan, a brush
-- promotion of the wholesale table that has ended and one of branch 002 only; substitution
-- percentages of the paints and of the customers of category 3 code 1.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_CPM (FILCPM, SEQUEN, DESCPM, FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOP, DATINI,
                    DATVAL, FILPGT, CODPGT, FILPRO, QTDMAX, CLILEV, TEMDES, DATINC, FILLOT, SEQLOT, QTDMIN) VALUES
    ('001', '         2', 'CIMENTO NA OBRA', '001', 1, '001', '  501', 0, 0, 29.90,
     TIMESTAMP '2026-01-01 00:00:00', TIMESTAMP '2099-12-31 00:00:00', NULL, NULL, NULL, 200, 'F', 'F',
     TIMESTAMP '2026-01-01 00:00:00', NULL, NULL, 10),
    ('001', '         3', 'CIMENTO RETIRA', '001', 1, '001', '  501', 0, 0, 28.90,
     TIMESTAMP '2026-01-01 00:00:00', TIMESTAMP '2099-12-31 00:00:00', NULL, NULL, NULL, 200, 'T', 'F',
     TIMESTAMP '2026-01-01 00:00:00', NULL, NULL, 10),
    ('001', '         4', 'MASSA LOTE 02', '001', 1, '001', '  401', 0, 0, 39.90,
     TIMESTAMP '2026-02-15 00:00:00', TIMESTAMP '2099-12-31 00:00:00', NULL, NULL, NULL, NULL, 'F', 'T',
     TIMESTAMP '2026-02-15 00:00:00', '001', '        11', NULL),
    ('001', '         5', 'TINTA 3,6L EM 3X', '001', 1, '001', '  101', 1, 2, 22.90,
     TIMESTAMP '2026-01-01 00:00:00', TIMESTAMP '2099-12-31 00:00:00', '001', '  2', NULL, NULL, 'F', 'X',
     TIMESTAMP '2026-01-01 00:00:00', NULL, NULL, NULL),
    ('001', '         6', 'PINCEL DE VERÃO', '001', 2, '001', '  601', 0, 0, 5.90,
     TIMESTAMP '2025-01-01 00:00:00', TIMESTAMP '2025-03-31 00:00:00', NULL, NULL, NULL, NULL, 'F', 'F',
     TIMESTAMP '2025-01-01 00:00:00', NULL, NULL, NULL),
    ('001', '         7', 'PINCEL FILIAL 002', '001', 2, '001', '  601', 0, 0, 6.50,
     TIMESTAMP '2026-01-01 00:00:00', TIMESTAMP '2099-12-31 00:00:00', NULL, NULL, '002', NULL, 'F', 'F',
     TIMESTAMP '2026-01-01 00:00:00', NULL, NULL, NULL)
ON CONFLICT DO NOTHING;
UPDATE TT_CPM SET DATINC = DATINI WHERE DATINC IS NULL OR DATINC > DATINI;

INSERT INTO TT_TSF (CODFIL, SEQUEN, CLASS1, CATEG3, PERSUB) VALUES
    ('001', 901, 1, NULL, 5), ('001', 902, NULL, 1, 7)
ON CONFLICT DO NOTHING;

-- Data dictionary of the promotions' new columns.
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('CPM', 'Campanhas Promocionais', 'TT_CPM')
ON CONFLICT (CODTAB) DO NOTHING;
INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC) VALUES
    ('CPM', 'DATINC', 'Cadastro', 'DATINC', 'N', 'D', 'F', 1, 20, 0, 0),
    ('CPM', 'FILLOT', 'Filial do Lote', 'FILLOT', 'N', 'C', 'F', 1, 21, 3, 0),
    ('CPM', 'SEQLOT', 'Lote', 'SEQLOT', 'N', 'C', 'F', 1, 22, 10, 0),
    ('CPM', 'QTDMIN', 'Quantidade Mínima', 'QTDMIN', 'N', 'F', 'F', 1, 23, 15, 4)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
