-- Product suggestions and wholesale entry: the paint suggests its roller and the brush, the
-- cement suggests what its department sells beside it (the putty), and the centre branch keys
-- its codes through the wholesale grid.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_CXG (FILMAT, CODMAT, CODCOR, CODTAM, FILCXG, CODCXG, CORCXG, TAMCXG)
SELECT v.FILMAT, v.CODMAT, NULL, NULL, v.FILCXG, v.CODCXG, NULL, NULL
  FROM (VALUES ('001', '  101', '001', '  201'),
               ('001', '  101', '001', '  601')) AS v (FILMAT, CODMAT, FILCXG, CODCXG)
 WHERE NOT EXISTS (SELECT 1 FROM TT_CXG C WHERE C.FILMAT = v.FILMAT AND C.CODMAT = v.CODMAT
                                            AND C.CODCXG = v.CODCXG);

INSERT INTO TT_CXG (FILMAT, CODMAT, DEPART)
SELECT '001', '  501', 2
 WHERE NOT EXISTS (SELECT 1 FROM TT_CXG C WHERE C.FILMAT = '001' AND C.CODMAT = '  501' AND C.DEPART = 2);

UPDATE TD_FIL SET DIGITACAO_ATACADO = 'T' WHERE CODFIL = '002';
