-- Every product of the demo is sold with its taxes defined: a product added by the later demo files
-- without tax rows gets those of the first products (ICMS taxed, SUBTRI "0", in São Paulo and in
-- Rio de Janeiro) and PIS/COFINS on their basic rates, so that a seller's DAV can be saved with
-- any of them.
INSERT INTO TT_IUF (FILMAT, CODMAT, ESTADO, REGESP, CODTRI, RESICM, SUBTRI, CALSUB, MVAVEN, REDICM, PERFCP)
SELECT PRO.FILMAT, PRO.CODMAT, UF.ESTADO, 0, 0, CASE WHEN UF.ESTADO = 'SP' THEN 1 ELSE 2 END, '0', NULL, 0, 0,
       CASE WHEN UF.ESTADO = 'RJ' THEN 2 ELSE 0 END
  FROM TT_PRO PRO CROSS JOIN (VALUES ('SP'), ('RJ')) UF (ESTADO)
 WHERE NOT EXISTS (SELECT 1 FROM TT_IUF IUF WHERE IUF.FILMAT = PRO.FILMAT AND IUF.CODMAT = PRO.CODMAT);
UPDATE TT_PRO SET SITPIS = '01' WHERE SITPIS IS NULL;
