-- Paints, SelfColor productions, a gift list and prescriptions for the order screen's searches.
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- The tint product and the products behind the formulas' components (no department or class,
-- so that they stay out of the catalogue's filtered searches).
-- ---------------------------------------------------------------------------
INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, REFBAS, ESPMAT) VALUES
    ('001', '  850', 'TINTA PREPARADA', 'TINTA-PREP', 'TINTA MISTURADA NA LOJA'),
    ('001', '  851', 'BASE ACRÍLICA A', 'BASE-A', 'BASE PARA TINGIMENTO 3,6L'),
    ('001', '  852', 'CORANTE AZUL FTALO', 'CORANTE-AZ', 'CORANTE UNIVERSAL ML'),
    ('001', '  853', 'CORANTE AMARELO ÓXIDO', 'CORANTE-AM', 'CORANTE UNIVERSAL ML'),
    ('001', '  854', 'BASE ESMALTE C', 'BASE-C', 'BASE PARA TINGIMENTO 0,9L')
ON CONFLICT (FILMAT, CODMAT) DO NOTHING;
INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL, ITEDIV, ITESUB, GRAATI, PESBRU, PESLIQ) VALUES
    ('001', '  850', 0, 0, 'TINTA-PREP', '001', 'TINTAS', 'PREPARADAS', 'T', 0, 0),
    ('001', '  851', 0, 0, 'BASE-A', '001', 'TINTAS', 'BASES', 'T', 4.1, 3.6),
    ('001', '  852', 0, 0, 'CORANTE-AZ', '001', 'TINTAS', 'CORANTES', 'T', 0, 0),
    ('001', '  853', 0, 0, 'CORANTE-AM', '001', 'TINTAS', 'CORANTES', 'T', 0, 0),
    ('001', '  854', 0, 0, 'BASE-C', '001', 'TINTAS', 'BASES', 'T', 1.1, 0.9)
ON CONFLICT (FILMAT, CODMAT, CODCOR, CODTAM) DO NOTHING;
-- the base C has no price in the retail table: a formula on it has no sale price there
INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, PRECUS, DESMAX, DESIDE, CODMOE,
                    FLGEST, PERLUC, PEROPEFIX, ATU_EM) VALUES
    ('001', 1, '001', '  851', 0, 0, 40.00, 25.00, 0, 0, 1, 'T', 30, 8, TIMESTAMP '2026-01-02 08:00:00'),
    ('001', 1, '001', '  852', 0, 0, 96.00, 60.00, 0, 0, 1, 'T', 30, 8, TIMESTAMP '2026-01-02 08:00:00'),
    ('001', 1, '001', '  853', 0, 0, 0.333, 0.20, 0, 0, 1, 'T', 30, 8, TIMESTAMP '2026-01-02 08:00:00')
ON CONFLICT DO NOTHING;
UPDATE TT_CFG SET FILMAT_TIN = '001', CODMAT_TIN = '  850', CODCOR_TIN = 0, CODTAM_TIN = 0
 WHERE FILMAT_TIN IS NULL;

-- ---------------------------------------------------------------------------
-- Formulas. AZUL SERENO: base 1 x 40.00, colorants 0.0125 x 96.00 and 0.5 x 0.333, so 41.37,
-- raised to the base's minimum 45.00. AREIA: on the unpriced base C. VERDE MATA: ShotColor.
-- ---------------------------------------------------------------------------
INSERT INTO TT_GRAXSC (CODFIL, ID, FILMAT, CODMAT, CODCOR, CODTAM, COD_BASE, PRECO_MIN) VALUES
    ('001', '         1', '001', '  851', 0, 0, 1, 45.00),
    ('001', '         2', '001', '  852', 0, 0, 0, NULL),
    ('001', '         3', '001', '  853', 0, 0, 0, NULL),
    ('001', '         4', '001', '  854', 0, 0, 2, 0),
    ('001', '         5', '001', '  851', 0, 0, 3, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO TT_TIN (CODFIL, SEQUEN, DESMAT, ESPMAT, SISTIN, DESCRI, NOMCOR, DESEMB, CODEXT, FLGEST) VALUES
    ('001', '         1', 'TINTA PREPARADA', 'ACRÍLICO PREMIUM AZUL SERENO 3,6L', 0, 'ACRÍLICO PREMIUM',
     'AZUL SERENO', 'GALÃO 3,6L', 'SC-1001', 'A'),
    ('001', '         2', 'TINTA PREPARADA', 'ESMALTE SINTÉTICO AREIA 0,9L', 0, 'ESMALTE SINTÉTICO', 'AREIA',
     'QUARTO 0,9L', 'SC-1002', 'A'),
    ('001', '         3', 'TINTA PREPARADA', 'ACRÍLICO ECONÔMICO VERDE MATA 3,6L', 1, 'ACRÍLICO ECONÔMICO',
     'VERDE MATA', 'GALÃO 3,6L', NULL, 'A'),
    ('001', '         4', 'TINTA PREPARADA', 'ACRÍLICO PREMIUM CINZA ANTIGO 3,6L', 0, 'ACRÍLICO PREMIUM',
     'CINZA ANTIGO', 'GALÃO 3,6L', 'SC-0990', 'I')
ON CONFLICT DO NOTHING;
UPDATE TT_TIN SET DESGRU = 'PAREDES INTERNAS', DESCOR = 'AZUL CLARO ACINZENTADO', DESBAS = 'A'
 WHERE CODFIL = '001' AND SEQUEN = '         1';
UPDATE TT_TIN SET DESGRU = 'MADEIRAS E METAIS', DESCOR = 'BEGE CLARO', DESBAS = 'C'
 WHERE CODFIL = '001' AND SEQUEN = '         2';
UPDATE TT_TIN SET DESGRU = 'FACHADAS', DESCOR = 'VERDE ESCURO', DESBAS = 'A'
 WHERE CODFIL = '001' AND SEQUEN = '         3';
UPDATE TT_TIN SET DESGRU = 'PAREDES INTERNAS', DESCOR = 'CINZA MÉDIO', DESBAS = 'A'
 WHERE CODFIL = '001' AND SEQUEN = '         4';
INSERT INTO TT_ITI (CODFIL, SEQUEN, NUMITE, QTDITE, TIPITI, FILCXS, ID_CXS, FLGATI) VALUES
    ('001', '         1', 1, 1, 'B', '001', '         1', 'T'),
    ('001', '         1', 2, 0.0125, 'C', '001', '         2', 'T'),
    ('001', '         1', 3, 0.5, 'C', '001', '         3', 'T'),
    ('001', '         1', 4, 2, 'C', '001', '         2', 'F'),
    ('001', '         2', 1, 1, 'B', '001', '         4', 'T'),
    ('001', '         3', 1, 1, 'B', '001', '         5', 'T'),
    ('001', '         3', 2, 0.05, 'C', '001', '         2', 'T'),
    ('001', '         4', 1, 1, 'B', '001', '         1', 'T')
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- SelfColor productions of branch 001: two free ones on 10/05/2026 (the second with only
-- zero colorants), one linked to document 00000001, one cancelled and one made for a document
-- (origin "O").
-- ---------------------------------------------------------------------------
INSERT INTO TT_BSC (CODFIL, ID, FILUSU, CODUSU, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, PRECOV, VLRMOV, FILPED,
                    TIPPED, NUMPED, ITEPED, FLGEST, TIP_FORMULA, FLGORI, FILTIN, SEQTIN, DATINC, ATU_EM, FILPRE,
                    CODPRE, COD_EMBALAGEM, COD_BASE, COD_GRUPO, COD_PRODUTO, COD_FORMULA) VALUES
    ('001', '       901', '001', '  2', '001', '  851', 0, 0, 1, 40.00, 41.37, NULL, NULL, NULL, NULL, 'A', 'P',
     'S', '001', '         1', TIMESTAMP '2026-05-10 09:15:00', TIMESTAMP '2026-05-10 09:15:00', '001', 1, 36, 1,
     10, 100, 'SC-1001'),
    ('001', '       902', '001', '  2', '001', '  851', 0, 0, 2, 40.00, 80.00, NULL, NULL, NULL, NULL, 'A', 'P',
     'S', NULL, NULL, TIMESTAMP '2026-05-10 23:40:00', TIMESTAMP '2026-05-10 23:40:00', '001', 1, 36, 1, 10, 100,
     'SC-2002'),
    ('001', '       903', '001', '  2', '001', '  851', 0, 0, 1, 40.00, 41.37, '001', 'O', '00000001', 1, 'A', 'P',
     'S', '001', '         1', TIMESTAMP '2026-05-09 10:00:00', TIMESTAMP '2026-05-09 10:00:00', '001', 1, 36, 1,
     10, 100, 'SC-1001'),
    ('001', '       904', '001', '  2', '001', '  851', 0, 0, 1, 40.00, 41.37, NULL, NULL, NULL, NULL, 'C', 'P',
     'S', '001', '         1', TIMESTAMP '2026-05-10 11:00:00', TIMESTAMP '2026-05-10 11:30:00', '001', 1, 36, 1,
     10, 100, 'SC-1001'),
    ('001', '       905', '001', '  2', '001', '  851', 0, 0, 1, 40.00, 41.37, NULL, NULL, NULL, NULL, 'A', 'P',
     'O', '001', '         1', TIMESTAMP '2026-05-10 12:00:00', TIMESTAMP '2026-05-10 12:00:00', '001', 1, 36, 1,
     10, 100, 'SC-1001')
ON CONFLICT DO NOTHING;
INSERT INTO TT_CSC (CODFIL, ID, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, PRECOV, COD_COLOR) VALUES
    ('001', '       901', 1, '001', '  852', 0, 0, 0.0125, 96.00, 'AZ'),
    ('001', '       901', 2, '001', '  853', 0, 0, 0, 0.333, 'AM'),
    ('001', '       901', 3, '001', '  853', 0, 0, 0.5, 0.333, 'AM'),
    ('001', '       902', 1, '001', '  852', 0, 0, 0, 96.00, 'AZ'),
    ('001', '       902', 2, '001', '  853', 0, 0, NULL, 0.333, 'AM'),
    ('001', '       903', 1, '001', '  852', 0, 0, 0.0125, 96.00, 'AZ'),
    ('001', '       904', 1, '001', '  852', 0, 0, 0.0125, 96.00, 'AZ'),
    ('001', '       905', 1, '001', '  852', 0, 0, 0.0125, 96.00, 'AZ')
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Gift lists of Construtora Horizonte: an open one (the paint: 5 wanted, 3 bought on document
-- 00000002; the putty; a cancelled item) and a cancelled one.
-- ---------------------------------------------------------------------------
INSERT INTO TT_LIS (CODFIL, SEQUEN, DESLIS, FILCLI, CODCLI, DATEVE, DATVAL, FLGEST, CODEXT) VALUES
    ('001', '         1', 'CHÁ DE CASA NOVA RENATA', '001', '   101', TIMESTAMP '2026-12-19 00:00:00',
     TIMESTAMP '2027-01-31 00:00:00', 'A', NULL),
    ('001', '         2', 'REFORMA DO ESCRITÓRIO', '001', '   101', TIMESTAMP '2026-08-01 00:00:00',
     TIMESTAMP '2026-09-30 00:00:00', 'C', NULL)
ON CONFLICT DO NOTHING;
INSERT INTO TT_ILI (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, QTDRES, SITMOV) VALUES
    ('001', '         1', 1, '001', '  101', 1, 1, 5, 0, 'N'),
    ('001', '         1', 2, '001', '  401', 0, 0, 2, 1, 'N'),
    ('001', '         1', 3, '001', '  601', 0, 0, 4, 0, 'C'),
    ('001', '         2', 1, '001', '  501', 0, 0, 10, 0, 'N')
ON CONFLICT DO NOTHING;
UPDATE TT_IOR SET FILILI = '001', SEQILI = '         1', NUMILI = 1
 WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000002' AND NUMITE = 1 AND FILILI IS NULL;

-- ---------------------------------------------------------------------------
-- Two prescriptions with the number 445566, of two patients.
-- ---------------------------------------------------------------------------
INSERT INTO TT_RCT (CODFIL, SEQUEN, NUMRCT, NOMPAC, RG_PAC, DATRCT)
SELECT '001', NULL, V.NUMRCT, V.NOMPAC, V.RG_PAC, V.DATRCT
  FROM (VALUES ('445566', 'MARIA APARECIDA SOUZA', '123456789', TIMESTAMP '2026-11-03 00:00:00'),
               ('445566', 'JOÃO PEDRO SOUZA', '987654321', TIMESTAMP '2026-11-20 00:00:00'))
       V (NUMRCT, NOMPAC, RG_PAC, DATRCT)
 WHERE NOT EXISTS (SELECT 1 FROM TT_RCT WHERE NUMRCT = '445566');

INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('TIN', 'Fórmulas de Tintas', 'TT_TIN'), ('BSC', 'Bases das Produções de Tintas', 'TT_BSC'),
    ('LIS', 'Listas de Presentes', 'TT_LIS'), ('RCT', 'Receitas', 'TT_RCT')
ON CONFLICT (CODTAB) DO NOTHING;
