-- Demonstration history: a year of the cement's stock movements in branches 001 (shop and
-- warehouse) and 002, with their purchases (a complementary invoice and a purchase without a
-- registered supplier among them), prices in active and inactive tables with their change log,
-- competitors' prices, the change logs of the product and its grade item, purchase orders in
-- several states, and sales with their lines (a kit whose components are not printed, a line
-- of quantity 0, a return, an entry through the store's own invoice) and instalments with
-- sub-instalments. The sales recorded before get their moment, values and lines' movements.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- Natures, competitors, domain values
-- ---------------------------------------------------------------------------
INSERT INTO TD_NAT (CODTAB, NATURE, NATATI, TIPNAT) VALUES
    (6, 'ENTRADA POR NOTA PRÓPRIA', 'T', 'I')
ON CONFLICT DO NOTHING;

INSERT INTO TD_CNC (CODTAB, NOMCNC, CNCATI) VALUES
    (1, 'DEPÓSITO SÃO JORGE', 'T'), (2, 'CASA DO CONSTRUTOR', 'T'), (3, 'CONSTRUMAIS', 'T')
ON CONFLICT DO NOTHING;

INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODCHR, CODINT, DESDOM) VALUES
    ('REC', 'FLGEST', 'A', 'A', NULL, 'ABERTA'),
    ('REC', 'FLGEST', 'L', 'L', NULL, 'LIQUIDADA'),
    ('REC', 'FLGEST', 'P', 'P', NULL, 'PAGA PARCIALMENTE'),
    ('REC', 'FLGEST', 'R', 'R', NULL, 'RENEGOCIADA'),
    ('REC', 'FLGEST', 'C', 'C', NULL, 'CANCELADA'),
    ('PED', 'FLGEST', 'A', 'A', NULL, 'ABERTO'),
    ('PED', 'FLGEST', 'L', 'L', NULL, 'LIBERADO'),
    ('PED', 'FLGEST', 'P', 'P', NULL, 'PARCIALMENTE RECEBIDO'),
    ('PED', 'FLGEST', 'R', 'R', NULL, 'RECEBIDO'),
    ('PED', 'FLGEST', 'C', 'C', NULL, 'CANCELADO'),
    ('IPE', 'SITIPE', 'A', 'A', NULL, 'ABERTO'),
    ('IPE', 'SITIPE', 'P', 'P', NULL, 'PARCIALMENTE RECEBIDO'),
    ('IPE', 'SITIPE', 'R', 'R', NULL, 'RECEBIDO'),
    ('IPE', 'SITIPE', 'C', 'C', NULL, 'CANCELADO')
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- A year of the cement (001/  501, CIMENTO-50) in both stores. Branch 001 buys into its
-- warehouse (1) on the first Tuesday of each month and moves 36 bags to the shop (0) every
-- Monday; the shop sells every day but Sunday and writes off two broken bags on the 20th.
-- Branch 002 buys every four weeks and sells on weekdays. The balances before each movement
-- are counted back from the current stock (TT_SAL), so that the movements end there.
-- ---------------------------------------------------------------------------
CREATE TEMPORARY TABLE TMP_MOV_CIMENTO (
    CODFIL VARCHAR(3), CODMUL NUMERIC(4), DATMOV TIMESTAMP(0),
    QTDVEN NUMERIC(15,4), QTDCOM NUMERIC(15,4), QTDOUT NUMERIC(15,4), NUMCOM INTEGER
);
INSERT INTO TMP_MOV_CIMENTO (CODFIL, CODMUL, DATMOV, QTDVEN, QTDCOM, QTDOUT)
SELECT '001', 0, D + TIME '10:00' + (EXTRACT(DOY FROM D)::int % 8) * INTERVAL '1 hour',
       2 + (EXTRACT(DOY FROM D)::int * 7) % 9, 0, 0
  FROM GENERATE_SERIES(DATE '2025-12-15', DATE '2026-12-12', INTERVAL '1 day') D
 WHERE EXTRACT(DOW FROM D) <> 0
UNION ALL
SELECT '001', 0, D + TIME '08:00', 0, 0, 36
  FROM GENERATE_SERIES(DATE '2025-12-15', DATE '2026-12-12', INTERVAL '1 day') D
 WHERE EXTRACT(DOW FROM D) = 1
UNION ALL
SELECT '001', 1, D + TIME '08:00', 0, 0, -36
  FROM GENERATE_SERIES(DATE '2025-12-15', DATE '2026-12-12', INTERVAL '1 day') D
 WHERE EXTRACT(DOW FROM D) = 1
UNION ALL
SELECT '001', 0, D + TIME '18:00', 0, 0, -2
  FROM GENERATE_SERIES(DATE '2025-12-15', DATE '2026-12-12', INTERVAL '1 day') D
 WHERE EXTRACT(DAY FROM D) = 20
UNION ALL
SELECT '001', 1, D + TIME '07:30', 0, 160, 0
  FROM GENERATE_SERIES(DATE '2025-12-15', DATE '2026-12-12', INTERVAL '1 day') D
 WHERE EXTRACT(DOW FROM D) = 2 AND EXTRACT(DAY FROM D) <= 7
UNION ALL
SELECT '002', 0, D + TIME '11:00' + (EXTRACT(DOY FROM D)::int % 6) * INTERVAL '1 hour',
       1 + (EXTRACT(DOY FROM D)::int * 5) % 7, 0, 0
  FROM GENERATE_SERIES(DATE '2025-12-15', DATE '2026-12-12', INTERVAL '1 day') D
 WHERE EXTRACT(DOW FROM D) BETWEEN 1 AND 5
UNION ALL
SELECT '002', 0, D + TIME '07:30', 0, 80, 0
  FROM GENERATE_SERIES(DATE '2025-12-17', DATE '2026-12-12', INTERVAL '28 days') D;

-- the purchases, numbered 101 ... in date order
UPDATE TMP_MOV_CIMENTO T SET NUMCOM = N.NUMCOM
  FROM (SELECT CODFIL, CODMUL, DATMOV, 100 + ROW_NUMBER() OVER (ORDER BY DATMOV, CODFIL) AS NUMCOM
          FROM TMP_MOV_CIMENTO WHERE QTDCOM > 0) N
 WHERE T.CODFIL = N.CODFIL AND T.CODMUL = N.CODMUL AND T.DATMOV = N.DATMOV AND T.QTDCOM > 0;

-- Purchases and their items; purchase 103 (branch 002) came without a registered supplier.
INSERT INTO TT_COM (CODFIL, SEQUEN, FILFOR, CODFOR, CODSER, SUBSER, NUMNOT, CHAVEA, FINNFE, DATOPE)
SELECT T.CODFIL, T.NUMCOM, CASE WHEN T.NUMCOM = 103 THEN T.CODFIL ELSE '002' END,
       CASE WHEN T.NUMCOM = 103 THEN '     0' ELSE '   617' END, '1', ' 0', LPAD((4000 + T.NUMCOM)::text, 10, '0'),
       '3526' || '12345678000190' || '55001' || LPAD((4000 + T.NUMCOM)::text, 9, '0') || '1' ||
       LPAD(T.NUMCOM::text, 8, '0') || '0', '1', T.DATMOV
  FROM TMP_MOV_CIMENTO T
 WHERE T.NUMCOM IS NOT NULL
ON CONFLICT DO NOTHING;
INSERT INTO TT_ICO (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, VLRMOV, CUSREP, CUSFRE, SITMOV,
                    COM_DATOPE, VLR_CM, QTD_CM, VLRCMG, FREFIS)
SELECT T.CODFIL, T.NUMCOM, 1, '001', '  501', 0, 0, T.QTDCOM, T.QTDCOM * 25.00, 26.00, 2.00, 'N', T.DATMOV,
       T.QTDCOM * 24.10, T.QTDCOM, T.QTDCOM * 25.80, 1.80
  FROM TMP_MOV_CIMENTO T
 WHERE T.NUMCOM IS NOT NULL
ON CONFLICT DO NOTHING;

-- A complementary invoice of the June purchase of branch 001: a price difference, no goods.
INSERT INTO TT_COM (CODFIL, SEQUEN, FILFOR, CODFOR, CODSER, SUBSER, NUMNOT, FINNFE, DATOPE)
VALUES ('001', 190, '002', '   617', '1', ' 0', '0000004190', '2', TIMESTAMP '2026-06-12 14:00:00')
ON CONFLICT DO NOTHING;
INSERT INTO TT_ICO (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, VLRMOV, CUSREP, CUSFRE, SITMOV,
                    COM_DATOPE, VLR_CM, QTD_CM, VLRCMG, FREFIS)
VALUES ('001', 190, 1, '001', '  501', 0, 0, 160, 96.00, 26.00, 0, 'N', TIMESTAMP '2026-06-12 14:00:00', 96.00, 0,
        96.00, 0)
ON CONFLICT DO NOTHING;

INSERT INTO TR_MOV (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, DATMOV, SALANT, QTDVEN, QTDCOM, QTDOUT, VENFIS,
                    FILICO, SEQICO, NUMICO, VLRVEN, VLRCOM, VLROUT, VENFIN)
SELECT T.CODFIL, '001', '  501', 0, 0, T.CODMUL, T.DATMOV,
       SAL.QTDEST - SUM(T.QTDCOM + T.QTDOUT - T.QTDVEN)
                      OVER (PARTITION BY T.CODFIL, T.CODMUL ORDER BY T.DATMOV DESC ROWS UNBOUNDED PRECEDING),
       T.QTDVEN, T.QTDCOM, T.QTDOUT, 0,
       CASE WHEN T.NUMCOM IS NOT NULL THEN T.CODFIL END, T.NUMCOM, CASE WHEN T.NUMCOM IS NOT NULL THEN 1 END,
       T.QTDVEN * 32.50, T.QTDCOM * 25.00, T.QTDOUT * 25.00, 0
  FROM TMP_MOV_CIMENTO T
       INNER JOIN TT_SAL SAL ON SAL.CODFIL = T.CODFIL AND SAL.FILMAT = '001' AND SAL.CODMAT = '  501'
                            AND SAL.CODCOR = 0 AND SAL.CODTAM = 0 AND SAL.CODMUL = T.CODMUL
ON CONFLICT DO NOTHING;
DROP TABLE TMP_MOV_CIMENTO;

-- The paint's purchases of the stock scripts get their invoices.
INSERT INTO TT_COM (CODFIL, SEQUEN, FILFOR, CODFOR, CODSER, SUBSER, NUMNOT, FINNFE, DATOPE) VALUES
    ('001', 1, '001', '   104', '1', ' 0', '0000001001', '1', TIMESTAMP '2026-11-01 10:00:00'),
    ('001', 2, '001', '   104', '1', ' 0', '0000001002', '1', TIMESTAMP '2026-11-02 09:00:00')
ON CONFLICT DO NOTHING;
UPDATE TT_ICO ICO SET COM_DATOPE = COM.DATOPE, VLR_CM = ICO.VLRMOV * 0.92, QTD_CM = ICO.QTDMOV,
                      VLRCMG = ICO.VLRMOV, FREFIS = ICO.CUSFRE
  FROM TT_COM COM
 WHERE COM.CODFIL = ICO.CODFIL AND COM.SEQUEN = ICO.SEQUEN AND ICO.SEQUEN IN (1, 2) AND ICO.COM_DATOPE IS NULL;

-- ---------------------------------------------------------------------------
-- Prices of the cement in the resale table and in the inactive table of 2022, the change
-- log of its retail and wholesale prices and the competitors' prices of its retail price
-- ---------------------------------------------------------------------------
INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, PRECUS, DESMAX, DESIDE, CODMOE, FLGEST,
                    PERLUC, PEROPEFIX, ATU_EM) VALUES
    ('001', 12, '001', '  501', 0, 0, 30.50, 26.00, 2, 0, 1, 'T', 20, 8, TIMESTAMP '2026-03-01 08:00:00'),
    ('001', 13, '001', '  501', 0, 0, 24.90, 21.00, 0, 0, 1, 'T', 20, 8, TIMESTAMP '2022-01-03 08:00:00')
ON CONFLICT DO NOTHING;

INSERT INTO TL_PRE (FILPRE, SEQPRE, DATOPE, FILUSU, CODUSU, MSGLOG)
SELECT PRE.FILPRE, PRE.SEQUEN, L.DATOPE, '001', L.CODUSU, L.MSGLOG
  FROM TT_PRE PRE
       INNER JOIN (VALUES (1, TIMESTAMP '2026-03-01 08:05:00', '  3', 'Preço alterado de 30,90 para 32,50.'),
                          (1, TIMESTAMP '2026-09-14 17:40:00', '  3', 'Desconto máximo alterado de 0 para 2%.'),
                          (2, TIMESTAMP '2026-03-01 08:06:00', '  3', 'Preço alterado de 27,80 para 29,25.'))
                  L (CODPRE, DATOPE, CODUSU, MSGLOG) ON L.CODPRE = PRE.CODPRE
 WHERE PRE.FILPRE = '001' AND PRE.FILMAT = '001' AND PRE.CODMAT = '  501' AND PRE.CODCOR = 0 AND PRE.CODTAM = 0
   AND NOT EXISTS (SELECT 1 FROM TL_PRE X WHERE X.FILPRE = PRE.FILPRE AND X.SEQPRE = PRE.SEQUEN);

INSERT INTO TT_CNC (CODFIL, SEQUEN, CODCNC, PREATU, DATATU, PREANT, DATANT)
SELECT PRE.FILPRE, PRE.SEQUEN, C.CODCNC, C.PREATU, C.DATATU, C.PREANT, C.DATANT
  FROM TT_PRE PRE
       CROSS JOIN (VALUES (1, 33.90, TIMESTAMP '2026-12-01 10:00:00', 32.90, TIMESTAMP '2026-09-01 10:00:00'),
                          (2, 31.50, TIMESTAMP '2026-12-02 15:00:00', 31.90, TIMESTAMP '2026-10-02 15:00:00'),
                          (3, 34.50, TIMESTAMP '2026-11-28 09:30:00', NULL, NULL))
                  C (CODCNC, PREATU, DATATU, PREANT, DATANT)
 WHERE PRE.FILPRE = '001' AND PRE.CODPRE = 1 AND PRE.FILMAT = '001' AND PRE.CODMAT = '  501'
   AND PRE.CODCOR = 0 AND PRE.CODTAM = 0
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Change logs of the cement and of its grade item; one change came through an access
-- registered at a workstation of branch 002
-- ---------------------------------------------------------------------------
INSERT INTO TT_UID (CODUID, USEROS, DATOPE, NOMMAQ, VERBAS, VERSIS, NOMSIS, SESSION_ID, TERMIN)
VALUES (900001, 'supervisor', TIMESTAMP '2026-02-14 09:12:00', 'LOJA002-CAIXA1', 68, '6.8-R4', 'Order', 0, 'T')
ON CONFLICT DO NOTHING;

INSERT INTO TL_PRO (FILMAT, CODMAT, DATOPE, FILUSU, CODUSU, CODUID, MSGLOG)
SELECT '001', '  501', L.DATOPE, '001', L.CODUSU, L.CODUID, L.MSGLOG
  FROM (VALUES (TIMESTAMP '2025-06-10 14:30:00', '  1', NULL::numeric, 'Produto cadastrado.'),
               (TIMESTAMP '2026-02-14 09:15:00', '  3', 900001, 'NCM alterado de 25232990 para 25232910.'))
       L (DATOPE, CODUSU, CODUID, MSGLOG)
 WHERE NOT EXISTS (SELECT 1 FROM TL_PRO X WHERE X.FILMAT = '001' AND X.CODMAT = '  501');

INSERT INTO TL_GRA (FILMAT, CODMAT, CODCOR, CODTAM, DATOPE, FILUSU, CODUSU, CODUID, MSGLOG)
SELECT '001', '  501', 0, 0, L.DATOPE, '001', L.CODUSU, NULL, L.MSGLOG
  FROM (VALUES (TIMESTAMP '2025-06-10 14:31:00', '  1', 'Grade cadastrada: referência CIMENTO-50.'),
               (TIMESTAMP '2026-04-02 11:20:00', '  3',
                '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs18 Localiza\''e7\''e3o alterada de ' ||
                '\b DEP\''d3SITO\b0  para \b P\''c1TIO\b0 .\par Motivo: reforma do dep\''f3sito.}'))
       L (DATOPE, CODUSU, MSGLOG)
 WHERE NOT EXISTS (SELECT 1 FROM TL_GRA X WHERE X.FILMAT = '001' AND X.CODMAT = '  501');

-- ---------------------------------------------------------------------------
-- Purchase orders: headers of the paint's orders and the cement's orders in every state
-- ---------------------------------------------------------------------------
INSERT INTO TT_PED (CODFIL, NUMPED, DATPED, FILFOR, CODFOR, FLGEST) VALUES
    ('001', '00000001', TIMESTAMP '2026-11-15 10:00:00', '001', '   104', 'P'),
    ('001', '00000002', TIMESTAMP '2026-11-16 10:00:00', '001', '   104', 'C'),
    ('001', '00000010', TIMESTAMP '2026-05-27 09:00:00', '002', '   617', 'R'),
    ('001', '00000011', TIMESTAMP '2026-11-25 09:00:00', '002', '   617', 'A'),
    ('001', '00000012', TIMESTAMP '2026-10-01 09:00:00', '002', '   617', 'C'),
    ('002', '00000005', TIMESTAMP '2026-12-02 16:00:00', '002', '   617', 'P')
ON CONFLICT DO NOTHING;
UPDATE TT_IPE SET SITIPE = 'P' WHERE CODFIL = '001' AND NUMPED = '00000001' AND SITIPE = 'A' AND QTDREC > 0;
INSERT INTO TT_IPE (CODFIL, NUMPED, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDPED, QTDREC, SITIPE, FILICO,
                    SEQICO, NUMICO, VLRUNI, VLRITE, VALCON, QTDITE, FILENT, QTDCAN, DATREB)
SELECT I.CODFIL, I.NUMPED, 1, '001', '  501', 0, 0, I.CODMUL, I.QTDPED, I.QTDREC, I.SITIPE,
       CASE WHEN I.SEQICO IS NOT NULL THEN I.CODFIL END, I.SEQICO, CASE WHEN I.SEQICO IS NOT NULL THEN 1 END,
       25.00, I.QTDPED * 25.00, 1, I.QTDPED, I.CODFIL, I.QTDCAN, NULL
  FROM (VALUES ('001', '00000010', 1, 160, 160, 'R', 0, (SELECT MIN(ICO.SEQUEN) FROM TT_ICO ICO
                                                          WHERE ICO.CODFIL = '001' AND ICO.CODMAT = '  501'
                                                            AND ICO.COM_DATOPE >= TIMESTAMP '2026-06-01 00:00:00')),
               ('001', '00000011', 1, 160, 0, 'A', 0, NULL),
               ('001', '00000012', 1, 100, 0, 'C', 100, NULL),
               ('002', '00000005', 0, 150, 80, 'P', 0, NULL))
       I (CODFIL, NUMPED, CODMUL, QTDPED, QTDREC, SITIPE, QTDCAN, SEQICO)
ON CONFLICT DO NOTHING;
UPDATE TT_IPE SET DATREB = TIMESTAMP '2026-12-08 10:30:00'
 WHERE CODFIL = '002' AND NUMPED = '00000005' AND DATREB IS NULL;

-- ---------------------------------------------------------------------------
-- Sales. The ones recorded before get their moment and their lines' movements.
-- ---------------------------------------------------------------------------
UPDATE TT_VEN SET DATHOR = DATVEN WHERE DATHOR IS NULL AND DATVEN IS NOT NULL;
UPDATE TT_VEN SET DATVEN = DATHOR WHERE DATVEN IS NULL AND DATHOR IS NOT NULL;
UPDATE TT_IVE IVE SET QTDMOV = IVE.QTDITE, VLRMOV = ROUND(IVE.QTDITE * IVE.VLRITE, 2), VEN_DATHOR = VEN.DATHOR
  FROM TT_VEN VEN
 WHERE VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN AND IVE.QTDMOV IS NULL;
UPDATE TT_VEN VEN SET VLRNOT = T.TOTAL, VLRLIQ = T.TOTAL, FILVEN = '001', CODVEN = '  2', FILPGT = '001',
                      CODPGT = '  1', FILUSU = '001', CODUSU = '  2'
  FROM (SELECT CODFIL, SEQUEN, SUM(VLRMOV) AS TOTAL FROM TT_IVE GROUP BY CODFIL, SEQUEN) T
 WHERE T.CODFIL = VEN.CODFIL AND T.SEQUEN = VEN.SEQUEN AND VEN.VLRNOT IS NULL;

-- New sales: customer, seller, plan, nature and totals; lines and instalments follow.
INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, DATVEN, DATHOR, NATURE, FILCLI, CODCLI, FLGEST, CNT_RO, VLRLIQ,
                    VLRNOT, VLRTOT, FILUSU, CODUSU, FILVEN, CODVEN, FILPGT, CODPGT)
VALUES
    ('001', '000', '1', '   201', TIMESTAMP '2026-09-05 10:30:00', TIMESTAMP '2026-09-05 10:30:00', 1, '001',
     '    12', 'E', NULL, 414.90, 414.90, 414.90, '001', '  2', '001', '  2', '001', '  3'),
    ('001', '000', '1', '   202', TIMESTAMP '2026-10-12 15:10:00', TIMESTAMP '2026-10-12 15:10:00', 2, '001',
     '   101', 'E', NULL, 1339.80, 1369.90, 1369.90, '001', '  2', '001', '  2', '001', '  2'),
    ('001', '000', '1', '   210', TIMESTAMP '2026-09-10 09:00:00', TIMESTAMP '2026-09-10 09:00:00', 3, '001',
     '    12', 'E', NULL, -65.00, -65.00, -65.00, '001', '  3', '001', '  2', '001', '  1'),
    ('001', '000', '1', '   215', TIMESTAMP '2026-10-25 14:00:00', TIMESTAMP '2026-10-25 14:00:00', 6, '001',
     '   614', 'E', NULL, -230.00, -230.00, -230.00, '001', '  3', '001', '  3', '001', '  1'),
    ('001', '001', 'CF', '  3107', TIMESTAMP '2026-11-20 09:45:00', TIMESTAMP '2026-11-20 09:45:00', 1, '001',
     '     1', 'E', '002', 162.50, 162.50, 162.50, '001', '  2', '001', '  2', '001', '  1'),
    ('002', '000', '1', '    50', TIMESTAMP '2026-12-01 11:20:00', TIMESTAMP '2026-12-01 11:20:00', 1, '001',
     '   601', 'E', NULL, 390.00, 390.00, 390.00, '001', '  4', '001', '  4', '001', '  4')
ON CONFLICT DO NOTHING;

INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, CODEAN, QTDITE, VLRITE, QTDMOV, VLRMOV,
                    SITKIT, SITMOV, VEN_DATHOR, QTDFUT, QTDPEN, ESTPEN, EMBQTD, VLR_CM, QTD_CM, VLRCMG,
                    CUSREP_FREFIS, FILORI, NUMORI, ITEORI)
SELECT VEN.CODFIL, VEN.SEQUEN, I.NUMITE, '001', I.CODMAT, I.CODCOR, I.CODTAM, I.CODEAN, ABS(I.QTDMOV),
       CASE WHEN I.QTDMOV = 0 THEN 0 ELSE ROUND(ABS(I.VLRMOV / I.QTDMOV), 4) END, I.QTDMOV, I.VLRMOV,
       I.SITKIT, 'N', VEN.DATHOR, I.QTDFUT, I.QTDPEN, 0, ABS(I.QTDMOV), ROUND(ABS(I.QTDMOV) * 24.10, 2),
       ABS(I.QTDMOV), ROUND(ABS(I.QTDMOV) * 25.80, 2), 27.80,
       CASE WHEN I.ORIGEM IS NOT NULL THEN '001' END,
       (SELECT O.SEQUEN FROM TT_VEN O WHERE O.CODFIL = '001' AND O.NUMECF = '000' AND O.SERNOT = '1'
                                        AND O.NUMNOT = I.ORIGEM),
       CASE WHEN I.ORIGEM IS NOT NULL THEN 1 END
  FROM (VALUES
          ('   201', 1, '  501', 0, 0, '7891234567932', 10, 325.00, NULL, 0, 0, NULL),
          ('   201', 2, '  101', 1, 1, '7891234567895', 1, 89.90, NULL, 0, 0, NULL),
          ('   202', 1, '  501', 0, 0, '7891234567932', 40, 1240.00, NULL, 40, 15, NULL),
          ('   202', 2, '  900', 0, 0, NULL, 1, 129.90, '1', 0, 0, NULL),
          ('   202', 3, '  101', 1, 1, '7891234567895', 1, 0.00, '3', 0, 0, NULL),
          ('   202', 4, '  201', 0, 0, '7891234567901', 2, 0.00, '3', 0, 0, NULL),
          ('   202', 5, '  601', 0, 0, NULL, 0, 0.00, NULL, 0, 0, NULL),
          ('   210', 1, '  501', 0, 0, '7891234567932', -2, -65.00, NULL, 0, 0, '   201'),
          ('   215', 1, '  501', 0, 0, '7891234567932', -10, -230.00, NULL, 0, 0, NULL),
          ('  3107', 1, '  501', 0, 0, '7891234567932', 5, 162.50, NULL, 0, 0, NULL),
          ('    50', 1, '  501', 0, 0, '7891234567932', 12, 390.00, NULL, 0, 0, NULL))
       I (NUMNOT, NUMITE, CODMAT, CODCOR, CODTAM, CODEAN, QTDMOV, VLRMOV, SITKIT, QTDFUT, QTDPEN, ORIGEM)
       INNER JOIN TT_VEN VEN ON VEN.NUMNOT = I.NUMNOT
                            AND (VEN.CODFIL, VEN.NUMECF, VEN.SERNOT) IN (('001', '000', '1'), ('001', '001', 'CF'),
                                                                         ('002', '000', '1'))
ON CONFLICT DO NOTHING;

-- Instalments: the boleto in three, the third renegotiated into two sub-instalments; the card
-- in three; the cash sales at once.
INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, PAGAME, VLRPAR, VLRPGT, FLGEST, TIPCOB, PORTAD)
SELECT VEN.CODFIL, VEN.SEQUEN, P.NUMPAR, P.SUBPAR, P.DATVEN, P.PAGAME, P.VLRPAR, P.VLRPGT, P.FLGEST, P.TIPCOB, P.PORTAD
  FROM (VALUES
          ('001', '   201', 1, ' 0', TIMESTAMP '2026-10-05 00:00:00', TIMESTAMP '2026-10-04 14:12:00', 138.30,
           138.30, 'L', 'B', 1),
          ('001', '   201', 2, ' 0', TIMESTAMP '2026-11-04 00:00:00', TIMESTAMP '2026-11-04 10:40:00', 138.30,
           138.30, 'L', 'B', 1),
          ('001', '   201', 3, ' 0', TIMESTAMP '2026-12-04 00:00:00', NULL, 138.30, 0, 'R', 'B', 1),
          ('001', '   201', 3, ' 1', TIMESTAMP '2026-12-04 00:00:00', TIMESTAMP '2026-12-04 16:02:00', 69.15,
           69.15, 'L', 'P', 1),
          ('001', '   201', 3, ' 2', TIMESTAMP '2027-01-04 00:00:00', NULL, 69.15, 0, 'A', 'P', 1),
          ('001', '   202', 1, ' 0', TIMESTAMP '2026-11-12 00:00:00', TIMESTAMP '2026-11-12 00:00:00', 456.63,
           456.63, 'L', 'O', 1),
          ('001', '   202', 2, ' 0', TIMESTAMP '2026-12-12 00:00:00', TIMESTAMP '2026-12-12 00:00:00', 456.63,
           456.63, 'L', 'O', 1),
          ('001', '   202', 3, ' 0', TIMESTAMP '2027-01-12 00:00:00', NULL, 456.64, 0, 'A', 'O', 1),
          ('001', '  3107', 1, ' 0', TIMESTAMP '2026-11-20 00:00:00', TIMESTAMP '2026-11-20 09:45:00', 162.50,
           162.50, 'L', 'P', 1),
          ('002', '    50', 1, ' 0', TIMESTAMP '2027-01-01 00:00:00', NULL, 390.00, 0, 'A', 'P', 1))
       P (CODFIL, NUMNOT, NUMPAR, SUBPAR, DATVEN, PAGAME, VLRPAR, VLRPGT, FLGEST, TIPCOB, PORTAD)
       INNER JOIN TT_VEN VEN ON VEN.CODFIL = P.CODFIL AND VEN.NUMNOT = P.NUMNOT
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Data dictionary of the tables filled here
-- ---------------------------------------------------------------------------
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('VEN', 'Vendas', 'TT_VEN'),
    ('IVE', 'Itens de Venda', 'TT_IVE'),
    ('REC', 'Contas a Receber', 'TT_REC'),
    ('COM', 'Compras', 'TT_COM'),
    ('PED', 'Pedidos de Compra', 'TT_PED'),
    ('CNC', 'Preços da Concorrência', 'TT_CNC'),
    ('DCNC', 'Concorrentes', 'TD_CNC'),
    ('LPRE', 'Histórico de Alterações de Preços', 'TL_PRE'),
    ('LPRO', 'Histórico de Alterações de Produtos', 'TL_PRO'),
    ('LGRA', 'Histórico de Alterações de Grades', 'TL_GRA'),
    ('CMC', 'Recálculos de Custo Médio', 'TT_CMC')
ON CONFLICT (CODTAB) DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_HIS (CODTAB VARCHAR(15), NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_HIS (CODTAB, NOMCPO, NOMUSU) VALUES
    ('VEN', 'SEQUEN', 'Número Seq. Venda'), ('VEN', 'DATVEN', 'Data'), ('VEN', 'NATURE', 'Natureza'),
    ('VEN', 'FLGEST', 'Situação'), ('VEN', 'CNT_RO', 'CRO'), ('VEN', 'VLRLIQ', 'Valor Líquido'),
    ('VEN', 'VLRNOT', 'Valor Total'), ('VEN', 'VLRTOT', 'Total'), ('VEN', 'FILUSU', 'Filial do Usuário'),
    ('VEN', 'CODUSU', 'Usuário'), ('VEN', 'FILVEN', 'Filial do Vendedor'), ('VEN', 'CODVEN', 'Vendedor'),
    ('VEN', 'FILPGT', 'Filial do Plano'), ('VEN', 'CODPGT', 'Plano de Pagamento'),
    ('VEN', 'CHAVEA', 'Chave de Acesso'),
    ('IVE', 'CODFIL', 'Filial'), ('IVE', 'SEQUEN', 'Número Seq. Venda'), ('IVE', 'NUMITE', 'Item'),
    ('IVE', 'FILMAT', 'Filial do Produto'), ('IVE', 'CODMAT', 'Produto'), ('IVE', 'CODCOR', 'Cor'),
    ('IVE', 'CODTAM', 'Tamanho'), ('IVE', 'CODEAN', 'EAN'), ('IVE', 'QTDITE', 'Quantidade'),
    ('IVE', 'VLRITE', 'Valor Unitário'), ('IVE', 'QTDMOV', 'Qtde'), ('IVE', 'VLRMOV', 'Valor Item'),
    ('IVE', 'SITKIT', 'Kit'), ('IVE', 'SITMOV', 'Situação'), ('IVE', 'VEN_DATHOR', 'Data/Hora Venda'),
    ('IVE', 'QTDFUT', 'Qtde Entrega Futura'), ('IVE', 'QTDPEN', 'Qtde Pendente'),
    ('IVE', 'ESTPEN', 'Qtde Estorno Pendente'), ('IVE', 'EMBQTD', 'Qtde Original'),
    ('IVE', 'VLR_CM', 'Valor para Custo Médio Fiscal'), ('IVE', 'QTD_CM', 'Qtde para Custo Médio'),
    ('IVE', 'VLRCMG', 'Valor para Custo Médio Gerencial'), ('IVE', 'CUSREP_FREFIS', 'Custo de Reposição'),
    ('IVE', 'FILORI', 'Filial de Origem'), ('IVE', 'NUMORI', 'Número de Origem'),
    ('IVE', 'ITEORI', 'Item de Origem'),
    ('REC', 'CODFIL', 'Filial'), ('REC', 'SEQUEN', 'Número Seq. Venda'), ('REC', 'NUMPAR', 'Parcela'),
    ('REC', 'SUBPAR', 'Sub-Parcela'), ('REC', 'DATVEN', 'Vencimento'), ('REC', 'PAGAME', 'Data de Pagamento'),
    ('REC', 'VLRPAR', 'Vlr. Parcela'), ('REC', 'VLRPGT', 'Vlr. Pago'), ('REC', 'FLGEST', 'Situação'),
    ('REC', 'TIPCOB', 'Tipo de Cobrança'), ('REC', 'PORTAD', 'Portador'),
    ('COM', 'CODFIL', 'Filial'), ('COM', 'SEQUEN', 'Compra'), ('COM', 'FILFOR', 'Filial do Fornecedor'),
    ('COM', 'CODFOR', 'Fornecedor'), ('COM', 'CODSER', 'Série'), ('COM', 'SUBSER', 'Sub-Série'),
    ('COM', 'NUMNOT', 'Número'), ('COM', 'CHAVEA', 'Chave de Acesso'), ('COM', 'FINNFE', 'Finalidade'),
    ('COM', 'DATOPE', 'Entrada'),
    ('PED', 'CODFIL', 'Filial'), ('PED', 'NUMPED', 'Pedido'), ('PED', 'DATPED', 'Data do Pedido'),
    ('PED', 'FILFOR', 'Filial do Fornecedor'), ('PED', 'CODFOR', 'Fornecedor'), ('PED', 'FLGEST', 'Situação'),
    ('CNC', 'CODFIL', 'Filial da Tabela'), ('CNC', 'SEQUEN', 'Preço'), ('CNC', 'CODCNC', 'Concorrente'),
    ('CNC', 'PREATU', 'Preço Atual'), ('CNC', 'DATATU', 'Coletado em'), ('CNC', 'PREANT', 'Preço Anterior'),
    ('CNC', 'DATANT', 'Coleta Anterior'),
    ('DCNC', 'CODTAB', 'Código'), ('DCNC', 'NOMCNC', 'Nome'), ('DCNC', 'CNCATI', 'Ativo'),
    ('LPRE', 'FILPRE', 'Filial da Tabela'), ('LPRE', 'SEQPRE', 'Preço'), ('LPRE', 'SEQUEN', 'Sequência'),
    ('LPRE', 'DATOPE', 'Quando'), ('LPRE', 'FILUSU', 'Filial do Usuário'), ('LPRE', 'CODUSU', 'Usuário'),
    ('LPRE', 'CODUID', 'Acesso'), ('LPRE', 'MSGLOG', 'O que foi feito'),
    ('LPRO', 'FILMAT', 'Filial do Produto'), ('LPRO', 'CODMAT', 'Produto'), ('LPRO', 'SEQUEN', 'Sequência'),
    ('LPRO', 'DATOPE', 'Quando'), ('LPRO', 'FILUSU', 'Filial do Usuário'), ('LPRO', 'CODUSU', 'Usuário'),
    ('LPRO', 'CODUID', 'Acesso'), ('LPRO', 'MSGLOG', 'O que foi feito'),
    ('LGRA', 'FILMAT', 'Filial do Produto'), ('LGRA', 'CODMAT', 'Produto'), ('LGRA', 'CODCOR', 'Cor'),
    ('LGRA', 'CODTAM', 'Tamanho'), ('LGRA', 'SEQUEN', 'Sequência'), ('LGRA', 'DATOPE', 'Quando'),
    ('LGRA', 'FILUSU', 'Filial do Usuário'), ('LGRA', 'CODUSU', 'Usuário'), ('LGRA', 'CODUID', 'Acesso'),
    ('LGRA', 'MSGLOG', 'O que foi feito'),
    ('CMC', 'CODFIL', 'Filial'), ('CMC', 'FILMAT', 'Filial do Produto'), ('CMC', 'CODMAT', 'Produto'),
    ('CMC', 'CODCOR', 'Cor'), ('CMC', 'CODTAM', 'Tamanho'), ('CMC', 'DATCAL', 'Último Recálculo'),
    ('CMC', 'QTDCAL', 'Recálculos');

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT TIT.CODTAB, TIT.NOMCPO, TIT.NOMUSU, TIT.NOMCPO, 'N',
       CASE
         WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
         WHEN COL.DATA_TYPE LIKE 'timestamp%' OR COL.DATA_TYPE = 'date' THEN 'D'
         WHEN COL.DATA_TYPE = 'text' THEN 'M'
         ELSE 'C'
       END,
       'F', 1, COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION), COALESCE(COL.NUMERIC_SCALE, 0)
  FROM TMP_TITULOS_HIS TIT
       INNER JOIN TT_ARQ ARQ ON ARQ.CODTAB = TIT.CODTAB
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
              AND COL.TABLE_NAME = LOWER(ARQ.PATH)
              AND COL.COLUMN_NAME = LOWER(TIT.NOMCPO)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

DROP TABLE TMP_TITULOS_HIS;
