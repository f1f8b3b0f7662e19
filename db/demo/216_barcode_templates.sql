-- Barcode templates of the store: the scale's price-embedded label (prefix "2", five digits
-- of reference, six of value with two decimals, GTIN check digit) and its weight-embedded label
-- (prefix "21", five digits of reference, five of quantity with three decimals).
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_GAB (CODFIL, SEQUEN, TIPGAB, DESGAB, TAMMIN, TAMMAX, TAMPRE, ESTRUR, SIGNAT) VALUES
    ('001', 1, 'B', 'BALANÇA - PESO', 13, 13, 2, '21RRRRRQQqqqD', 2),
    ('001', 2, 'P', 'BALANÇA - PREÇO', 13, 13, 1, '2RRRRRVVVVvvD', 2)
ON CONFLICT DO NOTHING;

-- Sand sold by weight at the counter: the scale prints its labels with reference 00701.
INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, REFBAS, ESPMAT, CODDEP, CODCL1, CODCL2, CODCL3, CODCL4) VALUES
    ('001', '  731', 'AREIA FINA A GRANEL', 'AREIA-KG', 'AREIA LAVADA FINA', 2, 2, NULL, NULL, NULL)
ON CONFLICT (FILMAT, CODMAT) DO NOTHING;
UPDATE TT_PRO SET TIPPRO = '0', UNIDAD = 'KG', DECIMA = 3, QTDMUL = 0, DESMAX = 0, PERCOM = 1, PESLIQ = 1,
                  PESBRU = 1, RESIPI = 1, CODTRI = 0, VALEST = 'T', USALOT = 'F', BALSIM = 'T',
                  NOMPRO = 'AREIA', ORIPRO = 0, SIGNAT = 2
 WHERE FILMAT = '001' AND CODMAT = '  731';
INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL, LOCALI, ITEDIV, ITESUB) VALUES
    ('001', '  731', 0, 0, '00701', '001', 'PÁTIO', 'BÁSICOS', 'AGREGADOS')
ON CONFLICT (FILMAT, CODMAT, CODCOR, CODTAM) DO NOTHING;
UPDATE TT_GRA SET GRAATI = 'T' WHERE FILMAT = '001' AND CODMAT = '  731';
INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, PRECUS, DESMAX, DESIDE, CODMOE,
                    FLGEST, PERLUC, PEROPEFIX, ATU_EM) VALUES
    ('001', 1, '001', '  731', 0, 0, 1.35, 0.60, 0, 0, 1, 'T', 30, 8, TIMESTAMP '2026-01-02 08:00:00'),
    ('001', 2, '001', '  731', 0, 0, 1.20, 0.60, 0, 0, 1, 'T', 30, 8, TIMESTAMP '2026-01-02 08:00:00')
ON CONFLICT DO NOTHING;
INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV, PRECMP, REPCMP, FRECMP, LOCALI)
VALUES ('001', '001', '  731', 0, 0, 0, 5000, 0, 0.50, 0.55, 0.05, 'PÁTIO')
ON CONFLICT DO NOTHING;
INSERT INTO TT_IUF (FILMAT, CODMAT, ESTADO, REGESP, CODTRI, RESICM, SUBTRI, CALSUB, MVAVEN, REDICM, PERFCP)
SELECT '001', '  731', UF.ESTADO, 0, 0, CASE WHEN UF.ESTADO = 'SP' THEN 1 ELSE 2 END, '0', NULL, 0, 0, 0
  FROM (VALUES ('SP'), ('RJ')) UF (ESTADO)
ON CONFLICT DO NOTHING;
UPDATE TT_PRO SET SITPIS = '01' WHERE FILMAT = '001' AND CODMAT = '  731' AND SITPIS IS NULL;

INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES ('GAB', 'Gabaritos de Códigos de Barras', 'TT_GAB')
ON CONFLICT (CODTAB) DO NOTHING;
INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC) VALUES
    ('GAB', 'CODFIL', 'Filial', 'CODFIL', 'N', 'C', 'F', 1, 1, 3, 0),
    ('GAB', 'SEQUEN', 'Sequência', 'SEQUEN', 'N', 'F', 'F', 1, 2, 4, 0),
    ('GAB', 'TIPGAB', 'Tipo', 'TIPGAB', 'N', 'C', 'F', 1, 3, 1, 0),
    ('GAB', 'DESGAB', 'Descrição', 'DESGAB', 'N', 'C', 'F', 1, 4, 40, 0),
    ('GAB', 'TAMMIN', 'Tamanho Mínimo', 'TAMMIN', 'N', 'F', 'F', 1, 5, 3, 0),
    ('GAB', 'TAMMAX', 'Tamanho Máximo', 'TAMMAX', 'N', 'F', 'F', 1, 6, 3, 0),
    ('GAB', 'TAMPRE', 'Tamanho do Prefixo', 'TAMPRE', 'N', 'F', 'F', 1, 7, 3, 0),
    ('GAB', 'ESTRUR', 'Estrutura', 'ESTRUR', 'N', 'C', 'F', 1, 8, 40, 0),
    ('GAB', 'SIGNAT', 'Versão', 'SIGNAT', 'N', 'F', 'F', 1, 9, 10, 0)
ON CONFLICT DO NOTHING;

-- Notes the order screen shows for the cement (F11 on its line).
UPDATE TT_PRO SET OBSERV = 'Armazenar em local seco, sobre estrados.' WHERE FILMAT = '001' AND CODMAT = '  501';
UPDATE TT_GRA SET OBSERV = 'Saco de 50 kg.' WHERE FILMAT = '001' AND CODMAT = '  501';
