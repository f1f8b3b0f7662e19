-- Future deliveries of the demonstration store: DAV 361 of CONSTRUTORA HORIZONTE (customer 101,
-- three addresses) invoiced as sale 1/361 with five lines of type "5" (Entrega Futura):
--   1 ten 18 L paints, 4 released and 6 still future, nothing delivered
--   2 eight rollers, 3 delivered, 2 released, 3 future
--   3 six brushes, 2 released and already separated in a volume, 4 future
--   4 two varnishes from lot VZ-0425
--   5 two packs of 12 sandpaper sheets (24 sheets sold, FATCON 12) with two orders placed
-- and DAV 362 of MARIA DA SILVA (customer 12) invoiced as sale 1/362 with one line of type "5".
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_DIV (CODITE, NOMEXT, ORDDIV) VALUES (180, 'GRÃO 180', 180) ON CONFLICT DO NOTHING;
UPDATE TT_GRA SET QTDMUL = 0 WHERE QTDMUL IS NULL;

INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, DATENT, FLGEST, ATU_EM, DATVAL, VLRTOT, FILPGT,
                    CODPGT, FILVEN, CODVEN, FILUSU, CODUSU, TIPENT, FILENT, NUMENT, SIGNAT)
SELECT '001', 'O', D.NUMPED, '001', D.CODCLI, LOCALTIMESTAMP(0) - INTERVAL '5 days',
       DATE_TRUNC('day', LOCALTIMESTAMP) + D.PRAZO, 'E', LOCALTIMESTAMP(0) - INTERVAL '5 days',
       DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '5 days', D.VLRTOT, '001', '  1', '001', '  2', '001', '  2', 5,
       '001', D.NUMENT, 2
  FROM (VALUES ('00000361', '   101', 1, 1399.80, INTERVAL '3 days'),
               ('00000362', '    12', 1, 179.80, INTERVAL '7 days')) D (NUMPED, CODCLI, NUMENT, VLRTOT, PRAZO)
ON CONFLICT DO NOTHING;

-- the sales of the two DAVs and their sold items
WITH VEN AS (
    INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, DATVEN, DATHOR, NATURE, FILCLI, CODCLI, FILVEN, CODVEN,
                        FLGEST, VLRNOT, VLRLIQ)
    VALUES ('001', '000', '1', '   361', LOCALTIMESTAMP(0) - INTERVAL '5 days', LOCALTIMESTAMP(0) - INTERVAL '5 days',
            3, '001', '   101', '001', '  2', 'E', 1399.80, 1399.80),
           ('001', '000', '1', '   362', LOCALTIMESTAMP(0) - INTERVAL '4 days', LOCALTIMESTAMP(0) - INTERVAL '4 days',
            3, '001', '    12', '001', '  2', 'E', 179.80, 179.80)
    ON CONFLICT DO NOTHING
    RETURNING CODFIL, SEQUEN, NUMNOT)
INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, QTDMOV, VLRMOV, QTDFUT,
                    QTDPEN, QTD_CM, FILLOT, SEQLOT, BASICM, VLRICM, TAXICM, VLRUNI, SITMOV, VEN_DATHOR, SIGNAT,
                    FILRES)
SELECT VEN.CODFIL, VEN.SEQUEN, I.NUMITE, '001', I.CODMAT, I.CODCOR, I.CODTAM, I.QTDMOV, I.VLRMOV / I.QTDMOV,
       I.QTDMOV, I.VLRMOV, I.QTDFUT, I.QTDPEN, I.QTDMOV, I.FILLOT, I.SEQLOT, I.VLRMOV, ROUND(I.VLRMOV * 0.18, 2), 18,
       I.VLRMOV / I.QTDMOV, 'N', LOCALTIMESTAMP(0) - INTERVAL '5 days', 2, '001'
  FROM VEN
  JOIN (VALUES ('   361', 1, '  101', 1, 1, 10, 899.00, 6, 10, NULL, NULL),
               ('   361', 2, '  201', 0, 0, 8, 159.60, 3, 5, NULL, NULL),
               ('   361', 3, '  601', 0, 0, 6, 51.00, 4, 6, NULL, NULL),
               ('   361', 4, '  115', 0, 0, 2, 179.80, 2, 2, '001', '        20'),
               ('   361', 5, '  751', 180, 11, 24, 110.40, 24, 24, NULL, NULL),
               ('   362', 1, '  101', 1, 1, 2, 179.80, 2, 2, NULL, NULL))
       I (NUMNOT, NUMITE, CODMAT, CODCOR, CODTAM, QTDMOV, VLRMOV, QTDFUT, QTDPEN, FILLOT, SEQLOT)
    ON I.NUMNOT = VEN.NUMNOT;

-- the DAV lines, each pointing at its sold item
INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, QTDENT, FLGEST,
                    FILRES, CODMUL, TIPENT, VLRITE, VLRENT, VLRPGT, VLRCUS, FILUSU, CODUSU, DATINC, ATU_EM, SIGNAT,
                    FILIVE, SEQIVE, NUMIVE, FILEND, NUMEND, FILLOT, SEQLOT, BASICM, VLRICM, TAXICM, VLRFRE)
SELECT '001', L.NUMPED, 'O', L.NUMITE, L.NUMITE, '001', L.CODMAT, L.CODCOR, L.CODTAM, L.QTDITE, L.QTDITE, 'E', '001',
       0, 5, L.VLRITE, L.VLRITE, L.QTDITE * L.VLRITE, ROUND(L.QTDITE * L.VLRITE * 0.6, 2), '001', '  2',
       LOCALTIMESTAMP(0) - INTERVAL '5 days', LOCALTIMESTAMP(0) - INTERVAL '5 days', 2, VEN.CODFIL, VEN.SEQUEN,
       L.NUMITE, '001', L.NUMEND, L.FILLOT, L.SEQLOT, L.QTDITE * L.VLRITE, ROUND(L.QTDITE * L.VLRITE * 0.18, 2), 18,
       L.VLRFRE
  FROM (VALUES ('00000361', '   361', 1, '  101', 1, 1, 10, 89.90, 1, NULL, NULL, 10.00),
               ('00000361', '   361', 2, '  201', 0, 0, 8, 19.95, 2, NULL, NULL, 0.00),
               ('00000361', '   361', 3, '  601', 0, 0, 6, 8.50, 1, NULL, NULL, 0.00),
               ('00000361', '   361', 4, '  115', 0, 0, 2, 89.90, 3, '001', '        20', 0.00),
               ('00000361', '   361', 5, '  751', 180, 12, 2, 55.20, 1, NULL, NULL, 0.00),
               ('00000362', '   362', 1, '  101', 1, 1, 2, 89.90, 1, NULL, NULL, 0.00))
       L (NUMPED, NUMNOT, NUMITE, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, NUMEND, FILLOT, SEQLOT, VLRFRE)
  JOIN TT_VEN VEN ON VEN.CODFIL = '001' AND VEN.NUMECF = '000' AND VEN.SERNOT = '1' AND VEN.NUMNOT = L.NUMNOT
ON CONFLICT DO NOTHING;

-- two brushes of line 3 already separated in a volume
INSERT INTO TT_IVO (FILVOL, FILPED, TIPPED, NUMPED, NUMITE, CONTEM, QTDFAL, FILUSU, CODUSU, FLGEST, FILIVE, SEQIVE,
                    NUMIVE, SIGNAT)
SELECT '001', '001', 'O', '00000361', 3, 2, 0, '001', ' 10', 'P', VEN.CODFIL, VEN.SEQUEN, 3, 2
  FROM TT_VEN VEN
 WHERE VEN.CODFIL = '001' AND VEN.NUMECF = '000' AND VEN.SERNOT = '1' AND VEN.NUMNOT = '   361'
   AND NOT EXISTS (SELECT 1 FROM TT_IVO X WHERE X.FILPED = '001' AND X.TIPPED = 'O' AND X.NUMPED = '00000361');

-- the sandpaper of line 5: 10 sheets still to order, 12 ordered from the supplier
INSERT INTO TT_IVEXIPE (FILPED, TIPPED, NUMPED, NUMITE, SEQUEN, CODFIL, FILIVE, SEQIVE, NUMIVE, QTDENC, FLGEST)
SELECT '001', 'O', '00000361', 5, K.SEQUEN, '001', VEN.CODFIL, VEN.SEQUEN, 5, K.QTDENC, K.FLGEST
  FROM TT_VEN VEN, (VALUES (1, 10, 'A'), (2, 12, 'E')) K (SEQUEN, QTDENC, FLGEST)
 WHERE VEN.CODFIL = '001' AND VEN.NUMECF = '000' AND VEN.SERNOT = '1' AND VEN.NUMNOT = '   361'
ON CONFLICT DO NOTHING;
