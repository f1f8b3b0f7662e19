-- Demonstration data of the order screen's searches: an enamel in 3 colours by 4 sizes (one
-- cell missing, one without a price, a promotion for the 30-day plan), a sandpaper whose base
-- reference names its one item, a deactivated and a contract product, a varnish sold by batch
-- whose batch number two suppliers share (with a zero-balance and an inactive batch and the
-- purchase invoice of one), a three-level equipment type tree with two customers' equipment,
-- and a carrier's inactive vehicle beside its active ones.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, REFBAS, ESPMAT, CODDEP, CODCL1, CODCL2, CODCL3, CODCL4) VALUES
    ('001', '  111', 'ESMALTE SINTÉTICO', 'ESM-SINT', 'BRILHANTE PARA MADEIRA E METAL', 1, NULL, NULL, NULL, NULL),
    ('001', '  112', 'LIXA D''ÁGUA 220', 'LIXA-D220', 'FOLHA 225X275MM', 1, NULL, NULL, NULL, NULL),
    ('001', '  113', 'SELADORA ACRÍLICA', 'SELADORA-OLD', 'LINHA DESCONTINUADA', 1, NULL, NULL, NULL, NULL),
    ('001', '  114', 'MANUTENÇÃO PREDIAL', 'CONTRATO-MANUT', 'CONTRATO ANUAL', 1, NULL, NULL, NULL, NULL),
    ('001', '  115', 'VERNIZ MARÍTIMO 3,6L', 'VERNIZ-MAR', 'FILTRO SOLAR PARA MADEIRA', 1, NULL, NULL, NULL, NULL)
ON CONFLICT (FILMAT, CODMAT) DO NOTHING;
UPDATE TT_PRO SET TIPPRO = '0', UNIDAD = 'UN', DECIMA = 0, QTDMUL = 1, DESMAX = 5, PERCOM = 2, RESIPI = 1,
                  CODTRI = 0, VALEST = 'T', USALOT = 'F', CONTRA = 'F', ORIPRO = 0, SIGNAT = 2, CODGRA = 0,
                  NOMPRO = DESMAT
 WHERE FILMAT = '001' AND CODMAT IN ('  111', '  112', '  113', '  114', '  115');
UPDATE TT_PRO SET CODGRA = 1, NOMIMG = 'esmalte.jpg' WHERE FILMAT = '001' AND CODMAT = '  111';
UPDATE TT_PRO SET SIGNAT = -2 WHERE FILMAT = '001' AND CODMAT = '  113';
UPDATE TT_PRO SET CONTRA = 'S', VALEST = 'F' WHERE FILMAT = '001' AND CODMAT = '  114';
UPDATE TT_PRO SET USALOT = 'T' WHERE FILMAT = '001' AND CODMAT = '  115';

-- The enamel: white, black and red by 225ML, 900ML, 3,6L and 18L; no red 18L.
INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL, LOCALI, ITEDIV, ITESUB, DESGRA, GRAATI)
SELECT '001', '  111', C.CODCOR, T.CODTAM, 'ESM-' || C.SIGLA || '-' || T.SIGLA, '001', 'CORREDOR 3', C.NOME,
       T.NOME, C.NOME || ' ' || REPLACE(T.NOME, ',', '.'), 'T'
  FROM (VALUES (11, 'BR', 'BRANCO'), (12, 'PT', 'PRETO'), (13, 'VM', 'VERMELHO')) C (CODCOR, SIGLA, NOME)
       CROSS JOIN (VALUES (21, '225', '225ML'), (22, '900', '900ML'), (23, '36', '3,6L'), (24, '18', '18L'))
                  T (CODTAM, SIGLA, NOME)
 WHERE NOT (C.CODCOR = 13 AND T.CODTAM = 24)
ON CONFLICT (FILMAT, CODMAT, CODCOR, CODTAM) DO NOTHING;

INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL, LOCALI, ITEDIV, ITESUB, DESGRA, GRAATI) VALUES
    ('001', '  112', 0, 0, 'LX-220', '001', 'CORREDOR 5', 'ABRASIVOS', 'LIXAS', 'GRÃO 220', 'T'),
    ('001', '  113', 0, 0, 'SEL-OLD', '001', NULL, 'TINTAS', 'SELADORAS', NULL, 'T'),
    ('001', '  114', 0, 0, 'CTR-MANUT', '001', NULL, 'SERVIÇOS', 'CONTRATOS', NULL, 'T'),
    ('001', '  115', 0, 0, 'VERNIZ-36', '001', 'CORREDOR 2', 'TINTAS', 'VERNIZES', 'GALÃO', 'T')
ON CONFLICT (FILMAT, CODMAT, CODCOR, CODTAM) DO NOTHING;

INSERT INTO TT_DIV (CODITE, NOMEXT, ORDDIV) VALUES
    (11, 'BRANCO', 11), (12, 'PRETO', 12), (13, 'VERMELHO', 13)
ON CONFLICT DO NOTHING;

INSERT INTO TT_EAN (CODEAN, FILMAT, CODMAT, CODCOR, CODTAM) VALUES
    ('7899990001017', '001', '  115', 0, 0), ('7899990001024', '001', '  111', 11, 22)
ON CONFLICT DO NOTHING;

-- Prices of both tables; the black 18L has none.
INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, PRECUS, DESMAX, DESIDE, CODMOE,
                    FLGEST, PERLUC, PEROPEFIX, ATU_EM)
SELECT '001', T.CODPRE, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM,
       ROUND(P.PRECOV * CASE T.CODPRE WHEN 2 THEN 0.9 ELSE 1 END, 2), ROUND(P.PRECOV * 0.55, 2), 5, 0, 1, 'T', 30,
       8, TIMESTAMP '2026-01-02 08:00:00'
  FROM TT_GRA GRA
       INNER JOIN (VALUES ('  111', 21, 8.90), ('  111', 22, 32.50), ('  111', 23, 44.90), ('  111', 24, 189.90),
                          ('  112', 0, 2.50), ('  113', 0, 59.90), ('  114', 0, 350.00), ('  115', 0, 119.90))
                  P (CODMAT, CODTAM, PRECOV) ON P.CODMAT = GRA.CODMAT AND P.CODTAM = GRA.CODTAM
       CROSS JOIN (VALUES (1), (2)) T (CODPRE)
 WHERE GRA.FILMAT = '001' AND NOT (GRA.CODMAT = '  111' AND GRA.CODCOR = 12 AND GRA.CODTAM = 24)
ON CONFLICT DO NOTHING;

-- Stock of branch 001 (the white 900ML: 5 less 2 reserved) and a little in branch 002.
INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV)
SELECT '001', FILMAT, CODMAT, CODCOR, CODTAM, 0,
       CASE WHEN CODCOR = 11 AND CODTAM = 22 THEN 5 ELSE 2 * CODCOR + CODTAM - 30 END,
       CASE WHEN CODCOR = 11 AND CODTAM = 22 THEN 2 ELSE 0 END
  FROM TT_GRA WHERE FILMAT = '001' AND CODMAT = '  111'
ON CONFLICT DO NOTHING;
INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV) VALUES
    ('002', '001', '  111', 11, 22, 0, 7, 0),
    ('001', '001', '  112', 0, 0, 0, 100, 0),
    ('001', '001', '  115', 0, 0, 0, 17, 0)
ON CONFLICT DO NOTHING;

-- The white 3,6L costs less on the 30-day plan.
INSERT INTO TT_CPM (FILCPM, SEQUEN, DESCPM, FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOP, DATINI,
                    DATVAL, FILPGT, CODPGT, FILPRO, QTDMAX, CLILEV, TEMDES) VALUES
    ('001', '       310', 'ESMALTE NO PRAZO', '001', 1, '001', '  111', 11, 23, 39.90, TIMESTAMP '2026-01-01 00:00:00',
     TIMESTAMP '2099-12-31 00:00:00', '001', '  2', NULL, NULL, 'F', 'F')
ON CONFLICT DO NOTHING;

-- Batches of the varnish: "VZ-0425" from the paint industry and from the second supplier, a
-- batch without balance and an inactive one.
INSERT INTO TT_LOT (CODFIL, SEQUEN, NUMLOT, FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR, DATFAB, DATVAL,
                    PERABA, FLGPON, LOTATI, TONALI, TAMANH) VALUES
    ('001', '        20', 'VZ-0425', '001', '  115', 0, 0, '001', '   104', TIMESTAMP '2026-04-02 00:00:00',
     TIMESTAMP '2028-04-02 00:00:00', 0, 'F', 'T', 'MOGNO', 'GALÃO 3,6L'),
    ('001', '        21', 'VZ-0425', '001', '  115', 0, 0, '001', '   605', TIMESTAMP '2026-04-20 00:00:00',
     TIMESTAMP '2028-04-20 00:00:00', 3, 'F', 'T', 'MOGNO ESCURO', 'GALÃO 3,6L'),
    ('001', '        22', 'VZ-0510', '001', '  115', 0, 0, '001', '   104', TIMESTAMP '2026-05-10 00:00:00',
     TIMESTAMP '2028-05-10 00:00:00', 0, 'T', 'T', 'IMBUIA', 'GALÃO 3,6L'),
    ('001', '        23', 'VZ-0301', '001', '  115', 0, 0, '001', '   104', TIMESTAMP '2026-03-01 00:00:00',
     TIMESTAMP '2027-03-01 00:00:00', 0, 'F', 'F', 'MOGNO', 'GALÃO 3,6L')
ON CONFLICT DO NOTHING;
INSERT INTO TT_SLO (CODFIL, FILLOT, SEQLOT, CODMUL, FILMAT, CODMAT, CODCOR, CODTAM, CODLOT, QTDEST, RESERV) VALUES
    ('001', '001', '        20', 0, '001', '  115', 0, 0, 'VZ-0425', 8, 1),
    ('001', '001', '        20', 1, '001', '  115', 0, 0, 'VZ-0425', 2, 0),
    ('002', '001', '        20', 0, '001', '  115', 0, 0, 'VZ-0425', 3, 0),
    ('001', '001', '        21', 0, '001', '  115', 0, 0, 'VZ-0425', 4, 0),
    ('001', '001', '        22', 0, '001', '  115', 0, 0, 'VZ-0510', 0, 0),
    ('001', '001', '        23', 0, '001', '  115', 0, 0, 'VZ-0301', 3, 0)
ON CONFLICT DO NOTHING;
INSERT INTO TT_COM (CODFIL, SEQUEN, FILFOR, CODFOR, CODSER, SUBSER, NUMNOT, FINNFE, DATOPE)
VALUES ('001', 310, '001', '   104', '1', '  0', '    31001', '1', TIMESTAMP '2026-04-05 10:00:00')
ON CONFLICT DO NOTHING;
INSERT INTO TT_ICO (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, VLRMOV, CUSREP, CUSFRE, SITMOV,
                    COM_DATOPE, FILLOT, SEQLOT)
VALUES ('001', 310, 1, '001', '  115', 0, 0, 13, 850.00, 65.38, 1.20, 'N', TIMESTAMP '2026-04-05 10:00:00', '001',
        '        20')
ON CONFLICT DO NOTHING;

-- Equipment types: household appliances > refrigeration > refrigerators, and machines.
INSERT INTO TT_TEQ (CODFIL, SEQUEN, DESTEQ, FILTEQ, SEQTEQ, DESTIP, IMGEQP) VALUES
    ('001', '         1', 'ELETRODOMÉSTICOS', NULL, NULL, 'ELETRODOMÉSTICOS', 1),
    ('001', '         2', 'REFRIGERAÇÃO', '001', '         1', 'REFRIGERAÇÃO', 2),
    ('001', '         3', 'GELADEIRAS', '001', '         2', 'GELADEIRAS', 3),
    ('001', '         4', 'MÁQUINAS', NULL, NULL, 'MÁQUINAS', 4)
ON CONFLICT DO NOTHING;
INSERT INTO TT_EQP (CODFIL, SEQUEN, NUMSER, DESEQP, FILCLI, CODCLI, FILTEQ, SEQTEQ, FLGEST, OBSERV) VALUES
    ('001', '         1', 'GF400-2024-0017', 'GELADEIRA FROST FREE 400L', '001', '    12', '001', '         3', 'A',
     'Porta com vedação trocada em 2025.'),
    ('001', '         2', 'FH-778', 'FREEZER HORIZONTAL 2 PORTAS', '001', '    12', '001', '         2', 'A', NULL),
    ('001', '         3', 'MO-30-55', 'MICRO-ONDAS 30L', '001', '    12', '001', '         1', 'A', NULL),
    ('001', '         4', 'CP-5520', 'COMPRESSOR DE AR 50L', '001', '    20', '001', '         4', 'A',
     'Manutenção preventiva semestral.'),
    ('001', '         5', 'GF300-2023-0102', 'GELADEIRA DUPLEX 300L', '001', '    20', '001', '         3', 'A', NULL)
ON CONFLICT DO NOTHING;

-- Vehicles of the carriers: one inactive.
INSERT INTO TT_VEI (PLACAS, FILCLI, CODCLI, NACION, CODTIP, CODCOR, MODVEI, MARVEI, ANOVEI, TRAFEG, VEIATI, SIGEST)
VALUES ('FRT6C45', '001', '    20', 'T', 3, 3, 'FH 540', 'VOLVO', 2022, 'F', 'T', 'SP'),
       ('FRT7A10', '001', '    20', 'T', 3, 1, 'ATEGO 1719', 'MERCEDES-BENZ', 2015, 'F', 'F', 'SP'),
       ('TRA1B22', '001', '   103', 'T', 2, 2, 'DAILY 35-150', 'IVECO', 2020, 'F', 'T', 'RJ')
ON CONFLICT DO NOTHING;

-- Data dictionary of the equipment tables.
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('TEQ', 'Tipos de Equipamento', 'TT_TEQ'),
    ('EQP', 'Equipamentos dos Clientes', 'TT_EQP')
ON CONFLICT (CODTAB) DO NOTHING;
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
       INNER JOIN (VALUES ('CODFIL', 'Filial'), ('SEQUEN', 'Código'), ('DESTEQ', 'Equipe'),
                          ('FILUSU', 'Filial do Técnico'), ('CODUSU', 'Técnico'), ('FILTEQ', 'Filial do Tipo'),
                          ('SEQTEQ', 'Tipo'), ('DESTIP', 'Descrição'), ('IMGEQP', 'Imagem'),
                          ('NUMSER', 'Nº de Série'), ('DESEQP', 'Descrição'), ('FILCLI', 'Filial do Cliente'),
                          ('CODCLI', 'Cliente'), ('FLGEST', 'Situação'), ('OBSERV', 'Observação'))
                  TIT (NOMCPO, NOMUSU) ON TIT.NOMCPO = UPPER(COL.COLUMN_NAME)
 WHERE ARQ.PATH IN ('TT_TEQ', 'TT_EQP')
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT 'ICO', V.NOMCPO, V.NOMUSU, V.NOMCPO, 'N', 'C', 'F', 1, 90 + V.ORDEM, V.TAMANHO, 0
  FROM (VALUES ('FILLOT', 'Filial do Lote', 1, 3), ('SEQLOT', 'Lote', 2, 10)) V (NOMCPO, NOMUSU, ORDEM, TAMANHO)
 WHERE EXISTS (SELECT 1 FROM TT_ARQ WHERE CODTAB = 'ICO')
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
