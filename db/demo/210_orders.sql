-- Demonstration documents of every state: reserved, open, invoiced (with a kit and its
-- detail lines), withdrawn, approved, refused, awaiting approval, of another seller,
-- expired, of another branch, a service order with a task and an attached service, and a
-- pre-sale of a comanda. The lines of the paint ACR-BR-18 in documents 1 to 4 are the
-- pending lines the stock balances count (reserved 5, open 3, future delivery 3 to deliver).
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';
-- The documents of today (some hours ago) stay on today's date when the demo is made in the first
-- hours of a day, a few seconds after midnight and in the same order.

-- ---------------------------------------------------------------------------
-- Headers
-- ---------------------------------------------------------------------------
INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, DATENT, FLGEST, ATU_EM, DATAPR, DATVAL,
                    VLRTOT, VLRFRE, VLRDES, VLRSAD, SINAL, QTDPAR, VLRPAR, DATPRI, DATSEG, FILPGT, CODPGT,
                    FILPRE, CODPRE, FILVEN, CODVEN, FILUSU, CODUSU, FILENT, NUMENT, FILFAT, NUMFAT, FILCOB, NUMCOB,
                    TIPENT, APROVA, CHVAPR, APRCLI, NOMCLI, DDDCLI, TELCLI, EMIDES, TELEVE, CODSER, DOCNFP,
                    PREDAV, NUMBLO, CODVEI, CODFRE, PESBRU, PESLIQ, FILALC, ORIVEN, SIGNAT, OBSORC, OBSERV, FLGBON,
                    RESERV, CODSEQ)
VALUES
    -- 1: reserved (the header reads as open)
    ('001', 'O', '00000001', '001', '    12', LOCALTIMESTAMP(0) - INTERVAL '2 days', NULL, 'R',
     LOCALTIMESTAMP(0) - INTERVAL '2 days', NULL, DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '8 days',
     539.50, 0, 0, 0, 539.50, 0, 0, NULL, NULL, '001', '  1',
     '001', 1, '001', '  2', '001', '  2', '001', 1, '001', 1, '001', 1,
     0, NULL, NULL, '1', NULL, NULL, NULL, 'F', 'F', '2', '00000000000000',
     'D', NULL, NULL, NULL, 140.60, 140.00, '001', 1, 3, 'Cliente retira sábado.', NULL, 'F', 'T', 1),
    -- 2: open, billed in Rio de Janeiro, instalments, an additional service and freight
    ('001', 'O', '00000002', '001', '   101', LOCALTIMESTAMP(0) - INTERVAL '1 day',
     DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '3 days 10 hours', 'A', LOCALTIMESTAMP(0) - INTERVAL '1 day',
     NULL, DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '9 days',
     632.80, 30.00, 0, 21.60, 32.80, 3, 200.00, DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '30 days',
     DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '60 days', '001', '  3',
     '001', 1, '001', '  2', '001', '  2', '001', 1, '001', 2, '001', 2,
     1, NULL, NULL, '1', NULL, NULL, NULL, 'F', 'F', '1', NULL,
     'D', NULL, 2, NULL, 560.50, 556.00, '001', 2, 7, NULL, 'Entregar no almoxarifado.', 'F', 'F', 2),
    -- 3: invoiced, a future delivery and a kit
    ('001', 'O', '00000003', '001', '    12', TIMESTAMP '2026-10-20 10:00:00', TIMESTAMP '2026-11-20 09:00:00', 'E',
     TIMESTAMP '2026-10-21 16:00:00', NULL, TIMESTAMP '2026-10-30 00:00:00',
     489.50, 0, 0, 0, 489.50, 0, 0, NULL, NULL, '001', '  1',
     '001', 1, '001', '  2', '001', '  2', '001', 1, '001', 1, '001', 1,
     5, NULL, NULL, '1', NULL, NULL, NULL, 'F', 'F', '2', NULL,
     'D', NULL, NULL, NULL, 98.30, 90.70, '001', 1, 12, NULL, NULL, 'F', 'F', 3),
    -- 4: withdrawn
    ('001', 'O', '00000004', '001', '    40', TIMESTAMP '2026-09-02 11:00:00', NULL, 'C',
     TIMESTAMP '2026-09-03 09:00:00', NULL, TIMESTAMP '2026-09-12 00:00:00',
     629.30, 0, 0, 0, 629.30, 0, 0, NULL, NULL, '001', '  1',
     '001', 1, '001', '  2', '001', '  2', '001', 1, '001', 1, '001', 1,
     0, NULL, NULL, '1', NULL, NULL, NULL, 'F', 'F', '2', NULL,
     'D', NULL, NULL, NULL, 136.50, 126.00, '001', 1, 5, NULL, NULL, 'F', 'F', 4),
    -- 5: approved; the brush has no price in the retail table
    ('001', 'O', '00000005', '001', '   102', LOCALTIMESTAMP(0) - INTERVAL '3 days', DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '2 days', 'A',
     LOCALTIMESTAMP(0) - INTERVAL '2 days', LOCALTIMESTAMP(0) - INTERVAL '2 days',
     DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '7 days',
     689.50, 0, 0, 0, 689.50, 0, 0, NULL, NULL, '001', '  1',
     '001', 1, '001', '  2', '001', '  3', '001', 1, '001', 1, '001', 1,
     0, 'A', 1, '1', NULL, NULL, NULL, 'F', 'F', '2', NULL,
     'D', NULL, NULL, NULL, 1004.30, 1000.25, '001', 1, 5, NULL, NULL, 'F', 'F', 5),
    -- 6: refused
    ('001', 'O', '00000006', '001', '    20', LOCALTIMESTAMP(0) - INTERVAL '1 day', DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '2 days', 'A',
     LOCALTIMESTAMP(0) - INTERVAL '1 day', LOCALTIMESTAMP(0) - INTERVAL '1 day',
     DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '9 days',
     45.00, 0, 0, 0, 45.00, 0, 0, NULL, NULL, '001', '  1',
     '001', 1, '001', '  2', '001', '  3', '001', 1, '001', 1, '001', 1,
     0, 'R', 1, '1', NULL, NULL, NULL, 'F', 'F', '2', NULL,
     'D', NULL, NULL, NULL, 25.30, 25.00, '001', 1, 3, NULL, NULL, 'F', 'F', 6),
    -- 7: awaiting approval, wholesale table
    ('001', 'O', '00000007', '001', '   101', GREATEST(LOCALTIMESTAMP(0) - INTERVAL '4 hours', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '3 seconds'), DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '2 days', 'A',
     GREATEST(LOCALTIMESTAMP(0) - INTERVAL '4 hours', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '3 seconds'), NULL, DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '10 days',
     2925.00, 0, 0, 0, 0, 3, 975.00, DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '30 days',
     DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '60 days', '001', '  3',
     '001', 2, '001', '  2', '001', '  2', '001', 1, '001', 2, '001', 2,
     0, 'E', 1, '1', NULL, NULL, NULL, 'F', 'T', '1', NULL,
     'D', NULL, NULL, NULL, 5020.00, 5000.00, '001', 2, 2, NULL, NULL, 'F', 'F', 7),
    -- 8: of another seller
    ('001', 'O', '00000008', '001', '    13', GREATEST(LOCALTIMESTAMP(0) - INTERVAL '5 hours', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '2 seconds'), DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '2 days', 'A',
     GREATEST(LOCALTIMESTAMP(0) - INTERVAL '5 hours', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '2 seconds'), NULL, DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '10 days',
     94.90, 0, 0, 0, 94.90, 0, 0, NULL, NULL, '001', '  1',
     '001', 1, '001', '  4', '001', '  4', '001', 1, '001', 1, '001', 1,
     0, NULL, NULL, '1', NULL, NULL, NULL, 'F', 'F', '2', NULL,
     'D', NULL, NULL, NULL, 19.50, 18.00, '001', 1, 2, NULL, NULL, 'F', 'F', 8),
    -- 9: expired, of a buyer without registration
    ('001', 'O', '00000009', '001', '     1', TIMESTAMP '2026-08-01 10:00:00', DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '2 days', 'A',
     TIMESTAMP '2026-08-01 10:00:00', NULL, TIMESTAMP '2026-08-11 00:00:00',
     135.00, 0, 0, 0, 135.00, 0, 0, NULL, NULL, '001', '  1',
     '001', 1, '001', '  2', '001', '  2', '001', 1, '001', 1, '001', 1,
     0, NULL, NULL, '1', 'ANA PAULA RIBEIRO', '11', '991230000', 'F', 'F', '2', NULL,
     'D', NULL, NULL, NULL, 75.90, 75.00, '001', 1, 2, NULL, NULL, 'F', 'F', 9),
    -- branch 002
    ('002', 'O', '00000001', '001', '   101', GREATEST(LOCALTIMESTAMP(0) - INTERVAL '6 hours', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '1 seconds'), NULL, 'A',
     GREATEST(LOCALTIMESTAMP(0) - INTERVAL '6 hours', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '1 seconds'), NULL, DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '10 days',
     162.50, 0, 0, 0, 162.50, 0, 0, NULL, NULL, '001', '  1',
     '001', 1, '001', '  4', '001', '  4', '001', 1, '001', 1, '001', 1,
     0, NULL, NULL, '1', NULL, NULL, NULL, 'F', 'F', '2', NULL,
     'D', NULL, NULL, NULL, 251.00, 250.00, '002', 1, 2, NULL, NULL, 'F', 'F', 1),
    -- a service order with a painting service and a service attached to the paint
    ('001', 'S', '00000001', '001', '    12', LOCALTIMESTAMP(0) - INTERVAL '1 day', NULL, 'A',
     LOCALTIMESTAMP(0) - INTERVAL '1 day', NULL, DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '9 days',
     204.78, 0, 0, 0, 204.78, 0, 0, NULL, NULL, '001', '  1',
     '001', 1, '001', '  2', '001', '  2', '001', 1, '001', 1, '001', 1,
     0, NULL, NULL, '1', NULL, NULL, NULL, 'F', 'F', '2', NULL,
     'D', NULL, NULL, NULL, 8.00, 7.20, '001', 1, 2, NULL, NULL, 'F', 'F', 10),
    -- a pre-sale of comanda 12 for a buyer without registration
    ('001', 'P', '00000001', '001', '     1', GREATEST(LOCALTIMESTAMP(0) - INTERVAL '30 minutes', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '4 seconds'), NULL, 'A',
     GREATEST(LOCALTIMESTAMP(0) - INTERVAL '30 minutes', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '4 seconds'), NULL, DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '10 days',
     65.00, 0, 0, 0, 65.00, 0, 0, NULL, NULL, '001', '  1',
     '001', 1, '001', '  2', '001', '  2', '001', 1, '001', 1, '001', 1,
     0, NULL, NULL, '1', 'CLIENTE DO BALCÃO', NULL, NULL, 'F', 'F', '2', NULL,
     'P', '00000012', NULL, NULL, 100.40, 100.00, '001', 1, 2, NULL, NULL, 'F', 'F', 11)
ON CONFLICT (CODFIL, TIPPED, NUMPED) DO NOTHING;

-- ---------------------------------------------------------------------------
-- Lines
-- ---------------------------------------------------------------------------
INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, QTDENT,
                    FLGEST, FILRES, CODMUL, TIPENT, VLRITE, VLRENT, VLRPGT, VLRCUS, VLRFRE, PROMOC, FLGENC,
                    MONTAR, FILLOT, SEQLOT, SERITE, TIPDET, FILUSU, CODUSU, DATINC, ATU_EM, SIGNAT, PROSUG,
                    PREMANCAM, CODAMB, FILIVE, SEQIVE, NUMIVE)
VALUES
    ('001', '00000001', 'O', 1, 1, '001', '  101', 1, 1, 5, 0, 'R', '001', 0, 0, 89.90, 89.90, 449.50, 449.50, 0,
     'N', 'F', 'F', NULL, NULL, NULL, NULL, '001', '  2', LOCALTIMESTAMP(0) - INTERVAL '2 days',
     LOCALTIMESTAMP(0) - INTERVAL '2 days', 3, 'F', 'F', 1, NULL, NULL, NULL),
    ('001', '00000001', 'O', 2, 2, '001', '  401', 0, 0, 2, 0, 'A', '001', 0, 0, 45.00, 45.00, 90.00, 90.00, 0,
     'N', 'F', 'F', '001', '        10', NULL, NULL, '001', '  2', LOCALTIMESTAMP(0) - INTERVAL '2 days',
     LOCALTIMESTAMP(0) - INTERVAL '2 days', 3, 'F', 'F', NULL, NULL, NULL, NULL),
    ('001', '00000002', 'O', 1, 1, '001', '  101', 1, 1, 3, 0, 'A', '001', 0, 0, 85.40, 89.90, 269.70, 256.20, 0,
     'N', 'F', 'F', NULL, NULL, NULL, NULL, '001', '  2', LOCALTIMESTAMP(0) - INTERVAL '1 day',
     LOCALTIMESTAMP(0) - INTERVAL '1 day', 7, 'F', 'F', 2, NULL, NULL, NULL),
    ('001', '00000002', 'O', 2, 2, '001', '  501', 0, 0, 10, 0, 'A', '001', 0, 2, 32.50, 32.50, 325.00, 325.00,
     30.00, 'N', 'F', 'T', NULL, NULL, NULL, NULL, '001', '  2', LOCALTIMESTAMP(0) - INTERVAL '1 day',
     LOCALTIMESTAMP(0) - INTERVAL '1 day', 7, 'F', 'F', NULL, NULL, NULL, NULL),
    ('001', '00000003', 'O', 1, 1, '001', '  101', 1, 1, 4, 1, 'E', '001', 0, 5, 89.90, 89.90, 359.60, 359.60, 0,
     'N', 'F', 'F', NULL, NULL, NULL, NULL, '001', '  2', TIMESTAMP '2026-10-20 10:00:00',
     TIMESTAMP '2026-10-21 16:00:00', 12, 'F', 'F', NULL, '001', NULL, 1),
    ('001', '00000003', 'O', 2, 2, '001', '  900', 0, 0, 1, 1, 'E', '001', 0, 0, 129.90, 129.90, 129.90, 129.90,
     0, 'N', 'F', 'F', NULL, NULL, NULL, 'K', '001', '  2', TIMESTAMP '2026-10-20 10:00:00',
     TIMESTAMP '2026-10-21 16:00:00', 12, 'F', 'F', NULL, '001', NULL, 2),
    ('001', '00000004', 'O', 1, 1, '001', '  101', 1, 1, 7, 0, 'C', '001', 0, 0, 89.90, 89.90, 629.30, 629.30, 0,
     'N', 'F', 'F', NULL, NULL, NULL, NULL, '001', '  2', TIMESTAMP '2026-09-02 11:00:00',
     TIMESTAMP '2026-09-03 09:00:00', 5, 'F', 'F', NULL, NULL, NULL, NULL),
    ('001', '00000005', 'O', 1, 1, '001', '  501', 0, 0, 20, 0, 'A', '001', 1, 0, 32.50, 32.50, 650.00, 650.00, 0,
     'N', 'F', 'F', NULL, NULL, NULL, NULL, '001', '  3', LOCALTIMESTAMP(0) - INTERVAL '3 days',
     LOCALTIMESTAMP(0) - INTERVAL '2 days', 5, 'F', 'F', NULL, NULL, NULL, NULL),
    ('001', '00000005', 'O', 2, 2, '001', '  601', 0, 0, 5, 0, 'A', '001', 0, 0, 7.90, 7.90, 39.50, 39.50, 0,
     'N', 'F', 'F', NULL, NULL, NULL, NULL, '001', '  3', LOCALTIMESTAMP(0) - INTERVAL '3 days',
     LOCALTIMESTAMP(0) - INTERVAL '2 days', 5, 'F', 'F', NULL, NULL, NULL, NULL),
    ('001', '00000006', 'O', 1, 1, '001', '  401', 0, 0, 1, 0, 'A', '001', 0, 0, 45.00, 45.00, 45.00, 45.00, 0,
     'N', 'F', 'F', '001', '        11', NULL, NULL, '001', '  3', LOCALTIMESTAMP(0) - INTERVAL '1 day',
     LOCALTIMESTAMP(0) - INTERVAL '1 day', 3, 'F', 'F', NULL, NULL, NULL, NULL),
    ('001', '00000007', 'O', 1, 1, '001', '  501', 0, 0, 100, 0, 'A', '001', 1, 0, 29.25, 29.25, 2925.00, 2925.00,
     0, 'N', 'F', 'F', NULL, NULL, NULL, NULL, '001', '  2', GREATEST(LOCALTIMESTAMP(0) - INTERVAL '4 hours', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '3 seconds'),
     GREATEST(LOCALTIMESTAMP(0) - INTERVAL '4 hours', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '3 seconds'), 2, 'F', 'F', NULL, NULL, NULL, NULL),
    ('001', '00000008', 'O', 1, 1, '001', '  101', 2, 1, 1, 0, 'A', '001', 0, 0, 94.90, 94.90, 94.90, 94.90, 0,
     'N', 'F', 'F', NULL, NULL, NULL, NULL, '001', '  4', GREATEST(LOCALTIMESTAMP(0) - INTERVAL '5 hours', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '2 seconds'),
     GREATEST(LOCALTIMESTAMP(0) - INTERVAL '5 hours', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '2 seconds'), 2, 'F', 'F', 3, NULL, NULL, NULL),
    ('001', '00000009', 'O', 1, 1, '001', '  401', 0, 0, 3, 0, 'A', '001', 0, 0, 45.00, 45.00, 135.00, 135.00, 0,
     'N', 'F', 'F', '001', '        10', NULL, NULL, '001', '  2', TIMESTAMP '2026-08-01 10:00:00',
     TIMESTAMP '2026-08-01 10:00:00', 2, 'F', 'F', NULL, NULL, NULL, NULL),
    ('002', '00000001', 'O', 1, 1, '001', '  501', 0, 0, 5, 0, 'A', '002', 0, 0, 32.50, 32.50, 162.50, 162.50, 0,
     'N', 'F', 'F', NULL, NULL, NULL, NULL, '001', '  4', GREATEST(LOCALTIMESTAMP(0) - INTERVAL '6 hours', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '1 seconds'),
     GREATEST(LOCALTIMESTAMP(0) - INTERVAL '6 hours', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '1 seconds'), 2, 'F', 'F', NULL, NULL, NULL, NULL),
    ('001', '00000001', 'S', 1, 1, '001', '  101', 1, 2, 2, 0, 'A', '001', 0, 0, 24.90, 24.90, 49.80, 49.80, 0,
     'N', 'F', 'F', NULL, NULL, NULL, NULL, '001', '  2', LOCALTIMESTAMP(0) - INTERVAL '1 day',
     LOCALTIMESTAMP(0) - INTERVAL '1 day', 2, 'F', 'F', 1, NULL, NULL, NULL),
    ('001', '00000001', 'S', 2, 2, '001', '  301', 0, 0, 1, 0, 'A', '001', 0, 0, 150.00, 150.00, 150.00, 150.00,
     0, 'N', 'F', 'F', NULL, NULL, NULL, NULL, '001', '  2', LOCALTIMESTAMP(0) - INTERVAL '1 day',
     LOCALTIMESTAMP(0) - INTERVAL '1 day', 2, 'F', 'F', 1, NULL, NULL, NULL),
    ('001', '00000001', 'S', 3, 3, '001', '  301', 0, 0, 1, 0, 'A', '001', 0, 0, 4.98, 4.98, 4.98, 4.98,
     0, 'N', 'F', 'F', NULL, NULL, 1, NULL, '001', '  2', LOCALTIMESTAMP(0) - INTERVAL '1 day',
     LOCALTIMESTAMP(0) - INTERVAL '1 day', 2, 'F', 'F', NULL, NULL, NULL, NULL),
    ('001', '00000001', 'P', 1, 1, '001', '  501', 0, 0, 2, 0, 'A', '001', 0, 0, 32.50, 32.50, 65.00, 65.00, 0,
     'N', 'F', 'F', NULL, NULL, NULL, NULL, '001', '  2', GREATEST(LOCALTIMESTAMP(0) - INTERVAL '30 minutes', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '4 seconds'),
     GREATEST(LOCALTIMESTAMP(0) - INTERVAL '30 minutes', DATE_TRUNC('day', LOCALTIMESTAMP(0)) + INTERVAL '4 seconds'), 2, 'F', 'F', NULL, NULL, NULL, NULL)
ON CONFLICT DO NOTHING;

-- The observation of a line and the taxes of the open document's lines.
UPDATE TT_IOR SET OBSERV = 'Cor conferida com o cliente.'
 WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000002' AND NUMITE = 1;
UPDATE TT_IOR SET ICMTIP = '000', BASICM = VLRCUS, TAXICM = 18, VLRICM = ROUND(VLRCUS * 0.18, 2), VLRSUB = 0,
                  VLRIPIFRE = 0, DESRAT = 0, VLRSEG = 0
 WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000002';

-- Instalments of the open document (entry plus three) and of the one awaiting approval.
INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATORI, DATVEN, VLRPAR, JURPAR, TIPMEI)
SELECT '001', 'O', '00000002', N + 1, DATE_TRUNC('day', LOCALTIMESTAMP) + N * INTERVAL '30 days',
       DATE_TRUNC('day', LOCALTIMESTAMP) + N * INTERVAL '30 days', 200.00, 0, 'B'
  FROM GENERATE_SERIES(1, 3) N
ON CONFLICT DO NOTHING;
INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATORI, DATVEN, VLRPAR, JURPAR, TIPMEI)
VALUES ('001', 'O', '00000002', 1, DATE_TRUNC('day', LOCALTIMESTAMP), DATE_TRUNC('day', LOCALTIMESTAMP), 32.80, 0,
        NULL)
ON CONFLICT DO NOTHING;
-- The cash quotes (entry only) pay their total in one instalment due on their first date.
UPDATE TT_ORC SET DATPRI = DATE_TRUNC('day', LOCALTIMESTAMP)
 WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED IN ('00000005', '00000006', '00000008', '00000009')
   AND DATPRI IS NULL;
INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATORI, DATVEN, VLRPAR, JURPAR, TIPMEI)
SELECT ORC.CODFIL, ORC.TIPPED, ORC.NUMPED, 1, ORC.DATPRI, ORC.DATPRI, ORC.VLRTOT, 0, NULL
  FROM TT_ORC ORC
 WHERE ORC.CODFIL = '001' AND ORC.TIPPED = 'O' AND ORC.NUMPED IN ('00000005', '00000006', '00000008', '00000009')
ON CONFLICT DO NOTHING;
INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATORI, DATVEN, VLRPAR, JURPAR, TIPMEI)
SELECT '001', 'O', '00000007', N, DATE_TRUNC('day', LOCALTIMESTAMP) + N * INTERVAL '30 days',
       DATE_TRUNC('day', LOCALTIMESTAMP) + N * INTERVAL '30 days', 975.00, 0, 'B'
  FROM GENERATE_SERIES(1, 3) N
ON CONFLICT DO NOTHING;

-- The extended warranty sold with the paint of the open document.
INSERT INTO TT_SAV (CODFIL, SEQUEN, FILPED, TIPPED, NUMPED, NUMITE, FLGEST, CODSAD, FILSAD, SEQSAD, VALSAD,
                    VALSADORI, PERSADORI, PERIOF, VLRIOF, VALIDA, TIPVAL, DATINI, DATFIM, NUMSER, NUMSEQ,
                    VLRCOM, SOMTOT)
SELECT '001', NULL, '001', 'O', '00000002', 1, 'A', 1, '001', '         1', 21.60, NULL, 8, 7.38, 1.48, 1, 3,
       DATE_TRUNC('day', LOCALTIMESTAMP), DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '1 year', NULL, NULL,
       2.16, 'T'
 WHERE NOT EXISTS (SELECT 1 FROM TT_SAV WHERE FILPED = '001' AND TIPPED = 'O' AND NUMPED = '00000002');

-- A further seller of the open document and a campaign link of its cement line.
INSERT INTO TT_VDD (FILPED, TIPPED, NUMPED, FILVEN, CODVEN, TIPVDD, PERCOM) VALUES
    ('001', 'O', '00000002', '001', '  3', 'S', 0.5)
ON CONFLICT DO NOTHING;
INSERT INTO TT_IORXCPR (ID_OXC, FILIOR, TIPIOR, NUMIOR, ITEIOR, FILCPR, SEQCPR, FILCUP, SEQCUP, QTDMOV, VLRMOV)
SELECT LPAD(NEXTVAL('sqoxc')::text, 10), '001', 'O', '00000002', 2, '001', '         1', NULL, NULL, 10, -5.00
 WHERE NOT EXISTS (SELECT 1 FROM TT_IORXCPR WHERE FILIOR = '001' AND TIPIOR = 'O' AND NUMIOR = '00000002');

-- The kit of the invoiced document in its components, and the sale that invoiced it.
INSERT INTO TT_IORXDET (CODFIL, SEQUEN, FILPED, NUMPED, TIPPED, ITEPED, FILKIT, SEQKIT, FILMAT, CODMAT, CODCOR,
                        CODTAM, QTDITE, VLRUNI, VLRTOT, VLRDES, DESRAT, VLRFRE, VLRSEG, FILUSU, CODUSU, DATINC, ATU_EM)
SELECT '001', LPAD(NEXTVAL('sqiorxdet')::text, 10), '001', '00000003', 'O', 2, '001', C.SEQKIT, '001', C.CODMAT,
       C.CODCOR, C.CODTAM, C.QTDITE, C.VLRUNI, C.VLRTOT, 0, 0, 0, 0, '001', '  2', TIMESTAMP '2026-10-20 10:00:00',
       TIMESTAMP '2026-10-20 10:00:00'
  FROM (VALUES ('         1', '  101', 1, 1, 1, 90.00, 90.00), ('         2', '  201', 0, 0, 2, 19.95, 39.90))
       C (SEQKIT, CODMAT, CODCOR, CODTAM, QTDITE, VLRUNI, VLRTOT)
 WHERE NOT EXISTS (SELECT 1 FROM TT_IORXDET WHERE FILPED = '001' AND TIPPED = 'O' AND NUMPED = '00000003')
 ORDER BY C.SEQKIT;

WITH VEN AS (
    INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, DATVEN, NATURE, FILCLI, CODCLI, FLGEST)
    VALUES ('001', '000', '1', '0000000123', TIMESTAMP '2026-10-21 16:00:00', 2, '001', '    12', 'E')
    ON CONFLICT DO NOTHING
    RETURNING CODFIL, SEQUEN)
INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, FILPED, TIPPED,
                    NUMPED, ITEPED)
SELECT VEN.CODFIL, VEN.SEQUEN, I.NUMITE, '001', I.CODMAT, I.CODCOR, I.CODTAM, I.QTDITE, I.VLRITE, '001', 'O',
       '00000003', I.NUMITE
  FROM VEN CROSS JOIN (VALUES (1, '  101', 1, 1, 4, 89.90), (2, '  900', 0, 0, 1, 129.90))
       I (NUMITE, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE);
UPDATE TT_IOR SET SEQIVE = (SELECT VEN.SEQUEN FROM TT_VEN VEN WHERE VEN.CODFIL = '001' AND VEN.NUMECF = '000'
                                                          AND VEN.SERNOT = '1' AND VEN.NUMNOT = '0000000123')
 WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000003';

-- The painting task of the service order (number and title given by the database).
INSERT INTO TT_WOR (CODFIL, FILPED, TIPPED, NUMPED, ITEPED, FLGSIT, FILPRJ, SEQPRJ, FILREG, CODREG, FILRES,
                    CODRES, FILCLI, CODCLI, DATREG, PRIORI, CONCLU, MODULO, TARPRE, COBRAR, TAREFA, FATURA)
SELECT '001', '001', 'S', '00000001', 2, 2, '001', 1, '001', '  2', '001', '  3', '001', '    12',
       LOCALTIMESTAMP(0) - INTERVAL '1 day', 1, 'F', 1, 125, 120, 'Pintar a sala (2 demãos).', 'T'
 WHERE NOT EXISTS (SELECT 1 FROM TT_WOR WHERE FILPED = '001' AND TIPPED = 'S' AND NUMPED = '00000001');

-- The change log of the approved and the refused documents.
INSERT INTO TL_ORC (CODFIL, TIPPED, NUMPED, DATOPE, FILUSU, CODUSU, TIPLOG, MSGLOG)
SELECT V.CODFIL, 'O', V.NUMPED, LOCALTIMESTAMP(0) - V.QUANDO, '001', V.CODUSU, V.TIPLOG, V.MSGLOG
  FROM (VALUES ('001', '00000005', INTERVAL '3 days', '  2', 'A', 'DAV incluído.'),
               ('001', '00000005', INTERVAL '2 days', '  3', 'F', 'Situação alterada para Aprovado.'),
               ('001', '00000006', INTERVAL '1 day', '  3', 'F', 'Situação alterada para Reprovado.'))
       V (CODFIL, NUMPED, QUANDO, CODUSU, TIPLOG, MSGLOG)
 WHERE NOT EXISTS (SELECT 1 FROM TL_ORC WHERE NUMPED IN ('00000005', '00000006'));

-- The pending authorisation request of the document awaiting approval.
INSERT INTO TT_AUT (CODFIL, FILPED, TIPPED, NUMPED, TIPAUT, COMPLE, MODULO, FLGEST)
SELECT '001', '001', 'O', '00000007', 12, 'Valor acima do limite de crédito do cliente.', 'OR', 'P'
 WHERE NOT EXISTS (SELECT 1 FROM TT_AUT WHERE FILPED = '001' AND TIPPED = 'O' AND NUMPED = '00000007');
