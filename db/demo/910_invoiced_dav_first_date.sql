-- The invoiced demo DAV 00000003 was paid in cash on the day of its sale, as the program stores a
-- cash DAV: its first date and its one instalment of the whole total, so that its reprint shows
-- when it was paid.
SET search_path = public, oracle, pg_catalog;
UPDATE TT_ORC SET DATPRI = DATE_TRUNC('day', PED_EM)
 WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000003' AND DATPRI IS NULL;
INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATORI, DATVEN, VLRPAR, JURPAR, TIPMEI)
SELECT ORC.CODFIL, ORC.TIPPED, ORC.NUMPED, 1, ORC.DATPRI, ORC.DATPRI, ORC.VLRTOT, 0, NULL
  FROM TT_ORC ORC
 WHERE ORC.CODFIL = '001' AND ORC.TIPPED = 'O' AND ORC.NUMPED = '00000003' AND ORC.DATPRI IS NOT NULL
ON CONFLICT DO NOTHING;
