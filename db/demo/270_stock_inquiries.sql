-- Demonstration stock for the inquiries: the stock location -1 (CONSERTO) beside 0, 1, 2 and
-- the inactive 3; the grades of the paint (two colours by two sizes) and of a sandpaper sold by
-- the sheet and in packs of 12 (the packs draw on the sheets' balance); two months of
-- movements of the sandpaper up to today, their daily balances and the balances they leave;
-- a purchase order still to be delivered; sale lines that reserve the sandpaper or wait for a
-- future delivery; the installation's retail price table. Branch 002 has no balance row of
-- the sandpaper.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TD_MUL (CODTAB, DESMUL, MULATI) VALUES (-1, 'CONSERTO', 'T') ON CONFLICT DO NOTHING;

-- Natures of the movements; the sales natures name the nature of their future delivery.
INSERT INTO TD_NAT (CODTAB, NATURE, NATATI, TIPNAT) VALUES
    (16, 'COMPRA DE MERCADORIA', 'T', 'C'), (17, 'AJUSTE DE INVENTÁRIO', 'T', 'E')
ON CONFLICT DO NOTHING;
UPDATE TD_NAT SET NATFUD = 2 WHERE CODTAB IN (1, 2);

UPDATE TT_CFG SET FILPRE = '001', CODPRE = 1;
-- the captions of the four product classes, where none is set
UPDATE TT_CFG SET CLASS1 = COALESCE(CLASS1, 'Grupo'), CLASS2 = COALESCE(CLASS2, 'Tipo'),
                  CLASS3 = COALESCE(CLASS3, 'Acabamento'), CLASS4 = COALESCE(CLASS4, 'Linha');

-- ---------------------------------------------------------------------------
-- Grades: the paint's sizes, the sandpaper's sheet and pack of 12
-- ---------------------------------------------------------------------------
INSERT INTO TD_SUB (CODTAB, DESSUB, CODSAL) VALUES
    (1, 'EMBALAGENS DE TINTA', NULL),
    (2, 'LIXAS', 11)
ON CONFLICT DO NOTHING;
INSERT INTO TT_SUB (CODITE, CODSUB, FATCON, NOMEXT, ORDSUB) VALUES
    (1, 1, 1, '18 L', 1), (2, 1, 1, '3,6 L', 2),
    (11, 2, 1, 'FOLHA', 1), (12, 2, 12, 'PACOTE C/ 12', 2)
ON CONFLICT DO NOTHING;
INSERT INTO TD_GRA (CODTAB, DESGRA, GRAATI, TIPGRA, CODSUB) VALUES
    (1, 'TINTAS', 'T', 'S', 1),
    (2, 'LIXAS', 'T', 'S', 2)
ON CONFLICT DO NOTHING;
UPDATE TT_PRO SET CODGRA = 1 WHERE FILMAT = '001' AND CODMAT = '  101';

INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, REFBAS, ESPMAT, CODDEP, CODCL1, CODCL2, CODCL3, CODCL4) VALUES
    ('001', '  751', 'LIXA D''ÁGUA', 'LIXA-AGUA', 'FOLHA 225 X 275 MM', 3, 2, NULL, NULL, 2)
ON CONFLICT (FILMAT, CODMAT) DO NOTHING;
UPDATE TT_PRO SET TIPPRO = '0', UNIDAD = 'UN', UNIEMB = 'UN', UNIFOR = 'UN', QTDEMB = 1, DECIMA = 0, QTDMUL = 1,
                  DESMAX = 5, PERCOM = 2, PESLIQ = 0.02, PESBRU = 0.02, RESIPI = 1, CODTRI = 0, VALEST = 'T',
                  USALOT = 'F', NOMPRO = 'LIXA ATLAS', FILMAR = '001', CODMAR = '   606', ITEMAR = 1, ORIPRO = 0,
                  SIGNAT = 2, CODGRA = 2
 WHERE FILMAT = '001' AND CODMAT = '  751';

INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL, LOCALI, ITEDIV, ITESUB, GRAATI, DESGRA) VALUES
    ('001', '  751', 180, 11, 'LIXA-180', '001', 'CORREDOR 6', 'GRÃO 180', 'FOLHA', 'T', 'GRÃO 180 FOLHA'),
    ('001', '  751', 180, 12, 'LIXA-180-PC12', '001', 'CORREDOR 6', 'GRÃO 180', 'PACOTE C/ 12', 'T',
     'GRÃO 180 PACOTE C/ 12'),
    ('001', '  751', 220, 11, 'LIXA-220', '001', 'CORREDOR 6', 'GRÃO 220', 'FOLHA', 'T', 'GRÃO 220 FOLHA'),
    ('001', '  751', 220, 12, 'LIXA-220-PC12', '001', 'CORREDOR 6', 'GRÃO 220', 'PACOTE C/ 12', 'T',
     'GRÃO 220 PACOTE C/ 12')
ON CONFLICT (FILMAT, CODMAT, CODCOR, CODTAM) DO NOTHING;
INSERT INTO TT_EAN (CODEAN, FILMAT, CODMAT, CODCOR, CODTAM) VALUES
    ('7891234567956', '001', '  751', 180, 12)
ON CONFLICT DO NOTHING;

-- Prices: retail, wholesale and the promotional table of branch 001 only.
INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, PRECUS, DESMAX, DESIDE, CODMOE,
                    FLGEST, PERLUC, PEROPEFIX, ATU_EM)
SELECT '001', T.CODPRE, '001', '  751', P.CODCOR, P.CODTAM, ROUND(P.PRECOV * T.FATOR, 2), P.PRECUS, 0, 0, 1, 'T', 30,
       8, TIMESTAMP '2026-01-02 08:00:00'
  FROM (VALUES (180, 11, 2.90, 1.40), (180, 12, 29.90, 16.80), (220, 11, 3.10, 1.50), (220, 12, 31.90, 18.00))
       P (CODCOR, CODTAM, PRECOV, PRECUS)
       CROSS JOIN (VALUES (1, 1.0), (2, 0.9), (3, 0.85)) T (CODPRE, FATOR)
ON CONFLICT DO NOTHING;
INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, PRECUS, DESMAX, DESIDE, CODMOE,
                    FLGEST, PERLUC, PEROPEFIX, ATU_EM)
SELECT '001', 3, FILMAT, CODMAT, CODCOR, CODTAM, ROUND(PRECOV * 0.85, 2), PRECUS, DESMAX, DESIDE, CODMOE, FLGEST,
       PERLUC, PEROPEFIX, ATU_EM
  FROM TT_PRE
 WHERE FILPRE = '001' AND CODPRE = 1 AND FILMAT = '001' AND CODMAT = '  101'
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Two months of movements of the sandpaper sheets, up to today
-- ---------------------------------------------------------------------------
INSERT INTO TT_MVE (CODFIL, SEQUEN, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, DATMOV, CODNAT, TIPMOV, QTDMOV,
                    VLRMOV, DOCUME, FILUSU, CODUSU, FILCLI, CODCLI, LANEST, SITMOV)
SELECT '001', M.SEQUEN, '001', '  751', M.CODCOR, 11, M.CODMUL,
       DATE_TRUNC('day', LOCALTIMESTAMP) - M.DIAS * INTERVAL '1 day' + M.HORA, M.CODNAT, M.TIPMOV, M.QTDMOV,
       M.VLRMOV, M.DOCUME, '001', M.CODUSU, '001', M.CODCLI, M.LANEST, M.SITMOV
  FROM (VALUES
        (1,  180,  0, 60, TIME '08:30', 16, 'E',  300, 420.00, 'NF-E 4501',     '  3', '   104', 'S', 'N'),
        (2,  180,  1, 60, TIME '08:40', 16, 'E',  600, 840.00, 'NF-E 4501',     '  3', '   104', 'S', 'N'),
        (3,  220,  0, 59, TIME '09:00', 16, 'E',  200, 300.00, 'NF-E 4502',     '  3', '   104', 'S', 'N'),
        (4,  180,  0, 55, TIME '10:12', 1, 'S',  -24,  69.60, '1-0000000610', '  2', '    12', 'S', 'N'),
        (5,  180,  0, 50, TIME '15:20', 1, 'S',  -36, 104.40, '1-0000000611', '  2', '   101', 'S', 'N'),
        (6,  180,  0, 50, TIME '16:05', 1, 'S',  -12,  34.80, '1-0000000612', '  2', '    20', 'S', 'C'),
        (7,  180,  1, 45, TIME '11:00', 4, 'S', -120, 168.00, 'TR 88',        '  3', NULL,     'S', 'N'),
        (8,  220,  0, 41, TIME '09:30', 1, 'S',  -20,  62.00, '1-0000000615', '  2', '    13', 'S', 'N'),
        (9,  180,  0, 38, TIME '14:45', 1, 'S',  -48, 139.20, '1-0000000618', '  2', '   101', 'S', 'N'),
        (10, 180, -1, 33, TIME '10:00', 5, 'E',    6,   NULL, 'RC 12',        '  3', NULL,     'S', 'N'),
        (11, 180,  0, 30, TIME '17:10', 1, 'S',  -10,  29.00, '1-0000000620', '  2', '    12', 'R', 'N'),
        (12, 180,  0, 27, TIME '09:05', 17, 'S',   -3,   NULL, 'INV 7',        '  3', NULL,     'S', 'N'),
        (13, 180,  0, 21, TIME '10:30', 16, 'E',  240, 336.00, 'NF-E 4610',     '  3', '   104', 'S', 'N'),
        (14, 220,  0, 18, TIME '16:40', 1, 'S',  -30,  93.00, '1-0000000631', '  2', '   601', 'S', 'N'),
        (15, 180,  0, 12, TIME '11:25', 1, 'S',  -60, 174.00, '1-0000000640', '  2', '    20', 'S', 'N'),
        (16, 180,  1,  9, TIME '08:15', 1, 'S',  -84, 243.60, '1-0000000644', '  2', '   101', 'S', 'N'),
        (17, 180,  0,  5, TIME '13:50', 3, 'E',    4,  11.60, '1-0000000611', '  2', '   101', 'S', 'N'),
        (18, 180,  0,  2, TIME '15:00', 1, 'S',  -18,  52.20, '1-0000000650', '  2', '    13', 'S', 'N'),
        (19, 220,  0,  1, TIME '10:10', 1, 'S',  -12,  37.20, '1-0000000652', '  2', '    12', 'S', 'N'),
        (20, 180,  0,  0, TIME '00:00:01', 1, 'S', -6, 17.40, '1-0000000655', '  2', '    20', 'S', 'N'))
       M (SEQUEN, CODCOR, CODMUL, DIAS, HORA, CODNAT, TIPMOV, QTDMOV, VLRMOV, DOCUME, CODUSU, CODCLI, LANEST, SITMOV)
ON CONFLICT DO NOTHING;
SELECT SETVAL('sqmve', GREATEST((SELECT COALESCE(MAX(SEQUEN), 0) FROM TT_MVE), 1)::bigint);

-- The daily balances those movements leave (cancelled ones and those that move no stock left
-- out): one row per day, at the day's last movement.
INSERT INTO TR_MOV (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, DATMOV, SALANT, QTDVEN, QTDCOM, QTDOUT, VENFIS)
SELECT D.CODFIL, D.FILMAT, D.CODMAT, D.CODCOR, D.CODTAM, D.CODMUL, D.ULTIMA,
       COALESCE(SUM(D.ENTRADAS - D.SAIDAS) OVER (PARTITION BY D.CODFIL, D.FILMAT, D.CODMAT, D.CODCOR, D.CODTAM,
                                                              D.CODMUL
                                                 ORDER BY D.DIA ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING),
                0),
       D.SAIDAS, D.ENTRADAS, 0, 0
  FROM (SELECT MVE.CODFIL, MVE.FILMAT, MVE.CODMAT, MVE.CODCOR, MVE.CODTAM, MVE.CODMUL,
               DATE_TRUNC('day', MVE.DATMOV) AS DIA, MAX(MVE.DATMOV) AS ULTIMA,
               SUM(GREATEST(MVE.QTDMOV, 0)) AS ENTRADAS, SUM(GREATEST(-MVE.QTDMOV, 0)) AS SAIDAS
          FROM TT_MVE MVE
         WHERE MVE.FILMAT = '001' AND MVE.CODMAT = '  751' AND MVE.LANEST IN ('S', 'C') AND MVE.SITMOV <> 'C'
         GROUP BY MVE.CODFIL, MVE.FILMAT, MVE.CODMAT, MVE.CODCOR, MVE.CODTAM, MVE.CODMUL,
                  DATE_TRUNC('day', MVE.DATMOV)) D
ON CONFLICT DO NOTHING;

-- The balances: the last day's closing balance of each stock location; the sheets of grain 180
-- in the store are reserved for the sale below.
INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV, PRECMP, REPCMP, FRECMP, LOCALI)
SELECT MOV.CODFIL, MOV.FILMAT, MOV.CODMAT, MOV.CODCOR, MOV.CODTAM, MOV.CODMUL,
       COALESCE(MOV.SALANT,0) - COALESCE(MOV.QTDVEN,0) + COALESCE(MOV.QTDCOM,0) + COALESCE(MOV.QTDOUT,0)
       - COALESCE(MOV.VENFIS,0),
       CASE WHEN MOV.CODCOR = 180 AND MOV.CODMUL = 0 THEN 24 ELSE 0 END, 1.40, 1.45, 0.05,
       CASE WHEN MOV.CODMUL = 0 THEN 'GÔNDOLA 6' END
  FROM TR_MOV MOV
 WHERE MOV.FILMAT = '001' AND MOV.CODMAT = '  751'
   AND MOV.DATMOV = (SELECT MAX(M2.DATMOV) FROM TR_MOV M2
                      WHERE M2.CODFIL = MOV.CODFIL AND M2.FILMAT = MOV.FILMAT AND M2.CODMAT = MOV.CODMAT
                        AND M2.CODCOR = MOV.CODCOR AND M2.CODTAM = MOV.CODTAM AND M2.CODMUL = MOV.CODMUL)
ON CONFLICT DO NOTHING;
-- a few damaged sheets in the inactive location
INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV)
VALUES ('001', '001', '  751', 180, 11, 3, 7, 0)
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Purchase orders: the headers of the paint's orders and one of sandpaper still to come
-- ---------------------------------------------------------------------------
INSERT INTO TT_PED (CODFIL, NUMPED, DATPED, DATENT, FILFOR, CODFOR, FLGEST) VALUES
    ('001', '00000001', TIMESTAMP '2026-11-12 10:00:00', TIMESTAMP '2026-12-20 00:00:00', '001', '   104', 'A'),
    ('001', '00000002', TIMESTAMP '2026-11-14 11:00:00', TIMESTAMP '2026-12-05 00:00:00', '001', '   104', 'C'),
    ('001', '00000003', DATE_TRUNC('day', LOCALTIMESTAMP) - INTERVAL '4 days',
     DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '10 days', '001', '   104', '2')
ON CONFLICT DO NOTHING;
INSERT INTO TT_IPE (CODFIL, NUMPED, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDPED, QTDREC, SITIPE) VALUES
    ('001', '00000003', 1, '001', '  751', 180, 11, 0, 500, 0, 'A'),
    ('001', '00000003', 2, '001', '  751', 220, 11, 0, 300, 100, 'A')
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Sales: one reserves 24 sheets of grain 180 in the store, one waits for a future delivery
-- ---------------------------------------------------------------------------
WITH VEN AS (
    INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, DATVEN, DATHOR, NATURE, FILCLI, CODCLI, FLGEST)
    VALUES ('001', '000', '1', '0000000660', DATE_TRUNC('day', LOCALTIMESTAMP) - INTERVAL '1 day' + TIME '10:40',
            DATE_TRUNC('day', LOCALTIMESTAMP) - INTERVAL '1 day' + TIME '10:40', 1, '001', '    20', 'R'),
           ('001', '000', '1', '0000000661', DATE_TRUNC('day', LOCALTIMESTAMP) - INTERVAL '3 days' + TIME '16:00',
            DATE_TRUNC('day', LOCALTIMESTAMP) - INTERVAL '3 days' + TIME '16:00', 2, '001', '    20', 'E')
    ON CONFLICT DO NOTHING
    RETURNING CODFIL, SEQUEN, NUMNOT, DATHOR)
INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, FILRES, CODMUL, LANEST,
                    SITMOV, QTDPEN, QTDFUT, VEN_DATHOR)
SELECT VEN.CODFIL, VEN.SEQUEN, 1, '001', '  751', 180, 11, I.QTDITE, 2.90, '001', 0, I.LANEST, 'N', I.QTDPEN,
       I.QTDFUT, VEN.DATHOR
  FROM VEN INNER JOIN (VALUES ('0000000660', 24, 'R', 24, 0), ('0000000661', 36, 'S', 0, 36))
       I (NUMNOT, QTDITE, LANEST, QTDPEN, QTDFUT) ON I.NUMNOT = VEN.NUMNOT;

-- ---------------------------------------------------------------------------
-- Data dictionary of the tables filled here
-- ---------------------------------------------------------------------------
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('MVE', 'Movimentações de Estoque', 'TT_MVE'),
    ('PED', 'Pedidos de Compra', 'TT_PED'),
    ('DSUB', 'Grupos de Tamanhos', 'TD_SUB'),
    ('SUB', 'Tamanhos dos Grupos', 'TT_SUB')
ON CONFLICT (CODTAB) DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_CONSULTA (CODTAB VARCHAR(15), NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_CONSULTA (CODTAB, NOMCPO, NOMUSU) VALUES
    ('MVE', 'CODFIL', 'Filial'), ('MVE', 'SEQUEN', 'Sequência'), ('MVE', 'FILMAT', 'Filial do Produto'),
    ('MVE', 'CODMAT', 'Produto'), ('MVE', 'CODCOR', 'Cor'), ('MVE', 'CODTAM', 'Tamanho'),
    ('MVE', 'CODMUL', 'Local de Estoque'), ('MVE', 'DATMOV', 'Data'), ('MVE', 'CODNAT', 'Natureza'),
    ('MVE', 'TIPMOV', 'Tipo'), ('MVE', 'QTDMOV', 'Quantidade'), ('MVE', 'VLRMOV', 'Valor'),
    ('MVE', 'DOCUME', 'Documento'), ('MVE', 'FILUSU', 'Filial do Usuário'), ('MVE', 'CODUSU', 'Usuário'),
    ('MVE', 'FILCLI', 'Filial do Parceiro'), ('MVE', 'CODCLI', 'Parceiro'), ('MVE', 'LANEST', 'Movimenta Estoque'),
    ('MVE', 'SITMOV', 'Situação'),
    ('PED', 'CODFIL', 'Filial'), ('PED', 'NUMPED', 'Pedido'), ('PED', 'DATPED', 'Data'),
    ('PED', 'DATENT', 'Data Prevista'), ('PED', 'FILFOR', 'Filial do Fornecedor'), ('PED', 'CODFOR', 'Fornecedor'),
    ('PED', 'FLGEST', 'Situação'),
    ('DSUB', 'CODTAB', 'Código'), ('DSUB', 'DESSUB', 'Descrição'), ('DSUB', 'CODSAL', 'Tamanho do Saldo'),
    ('SUB', 'CODITE', 'Tamanho'), ('SUB', 'CODSUB', 'Grupo'), ('SUB', 'FATCON', 'Fator de Conversão'),
    ('SUB', 'NOMEXT', 'Nome'), ('SUB', 'ORDSUB', 'Ordem'),
    ('IVE', 'FILRES', 'Filial do Estoque'), ('IVE', 'CODMUL', 'Local de Estoque'),
    ('IVE', 'LANEST', 'Movimenta Estoque'), ('IVE', 'SITMOV', 'Situação'), ('IVE', 'QTDPEN', 'Pendente'),
    ('IVE', 'QTDFUT', 'Entrega Futura'), ('IVE', 'VEN_DATHOR', 'Data da Venda'),
    ('DNAT', 'NATFUD', 'Natureza da Entrega Futura'),
    ('CFG', 'FILPRE', 'Filial da Tabela de Varejo'), ('CFG', 'CODPRE', 'Tabela de Varejo'),
    ('CFG', 'IGNORA_RESERVA', 'Ignora Reservas Até');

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
       INNER JOIN TMP_TITULOS_CONSULTA TIT ON TIT.CODTAB = ARQ.CODTAB AND TIT.NOMCPO = UPPER(COL.COLUMN_NAME)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

DROP TABLE TMP_TITULOS_CONSULTA;
