-- Label printing: the masking tape's barcode, so a label can be asked for by scanning it.
INSERT INTO TT_EAN (CODEAN, FILMAT, CODMAT, CODCOR, CODTAM) VALUES ('7896066100012', '001', '  661', 0, 0)
ON CONFLICT DO NOTHING;

-- The masking tape's retail price is scheduled to change tomorrow (label source "Reajuste
-- Programado") and was changed today (the change log: "Reajuste Efetivado").
INSERT INTO TW_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, ULTREA, PRECOV, FILUSU, CODUSU) VALUES
    ('001', 1, '001', '  661', 0, 0, CURRENT_DATE + 1 + TIME '07:00', 15.90, '001', '  3')
ON CONFLICT DO NOTHING;
INSERT INTO TL_PRE (FILPRE, SEQPRE, DATOPE, FILUSU, CODUSU, MSGLOG)
SELECT PRE.FILPRE, PRE.SEQUEN, CURRENT_DATE + TIME '08:10', '001', '  3', 'Preço alterado de 13,90 para 14,90.'
  FROM TT_PRE PRE
 WHERE PRE.FILPRE = '001' AND PRE.CODPRE = 1 AND PRE.FILMAT = '001' AND PRE.CODMAT = '  661'
   AND NOT EXISTS (SELECT 1 FROM TL_PRE X WHERE X.FILPRE = PRE.FILPRE AND X.SEQPRE = PRE.SEQUEN);
