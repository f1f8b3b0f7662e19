-- "Manutenção de Notas": a sale given back whole (707, its two rollers returned by 708), a
-- sale whose only line was brought down to no quantity (709), which shows zeros for its
-- quantities and unit value, and a cancelled sale the SEFAZ rejected (710), whose situation may
-- be corrected.

INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, CNT_RO, DATVEN, DATHOR, NATURE, FILCLI, CODCLI, FLGEST, VLRNOT,
                    VLRLIQ, VLRTOT, DESCON, VLRFRE, FILUSU, CODUSU, FILVEN, CODVEN, FILPGT, CODPGT, CODCTR, FLGNFE,
                    MODNOT, FINANC, CMSIND, OBSERV)
VALUES
    ('001', '000', '1', '   707', '0', TIMESTAMP '2026-12-06 09:30:00', TIMESTAMP '2026-12-06 09:30:00', 1, '001',
     '   630', 'A', 40.00, 40.00, 40.00, 0, 0, '001', '  2', '001', '  2', '001', '  1', 1, '1', '55', 'F', 0,
     'Rolos para a fachada.'),
    ('001', '000', '1', '   708', '0', TIMESTAMP '2026-12-07 11:00:00', TIMESTAMP '2026-12-07 11:00:00', 3, '001',
     '   630', 'A', -40.00, -40.00, -40.00, 0, 0, '001', '  2', '001', '  2', '001', '  1', 1, '1', '55', 'F', 0,
     'Devolução dos rolos da nota 707.'),
    ('001', '000', '1', '   709', '0', TIMESTAMP '2026-12-07 15:10:00', TIMESTAMP '2026-12-07 15:10:00', 1, '001',
     '   630', 'A', 0, 0, 0, 0, 0, '001', '  2', '001', '  2', '001', '  1', 1, '1', '55', 'F', 0,
     'Linha zerada na conferência.'),
    ('001', '000', '1', '   710', '0', TIMESTAMP '2026-12-08 10:20:00', TIMESTAMP '2026-12-08 10:20:00', 1, '001',
     '   630', 'C', 20.00, 20.00, 20.00, 0, 0, '001', '  2', '001', '  2', '001', '  1', 1, '2', '55', 'F', 0,
     'Cancelada: rejeitada pela SEFAZ.')
ON CONFLICT DO NOTHING;

INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, QTDMOV, VLRMOV, SITKIT,
                    SITMOV, VEN_DATHOR, FILORI, NUMORI, ITEORI)
SELECT VEN.CODFIL, VEN.SEQUEN, 1, '001', '  201', 0, 0, I.QTD, 20.00, I.QTD, I.QTD * 20.00, '2', 'N', VEN.DATHOR,
       ORI.CODFIL, ORI.SEQUEN, CASE WHEN ORI.SEQUEN IS NOT NULL THEN 1 END
  FROM (VALUES ('   707', 2, NULL), ('   708', -2, '   707'), ('   709', 0, NULL), ('   710', 1, NULL))
       I (NUMNOT, QTD, ORIGEM)
 INNER JOIN TT_VEN VEN ON VEN.CODFIL = '001' AND VEN.NUMNOT = I.NUMNOT AND VEN.CNT_RO = '0' AND VEN.SERNOT = '1'
  LEFT JOIN TT_VEN ORI ON ORI.CODFIL = '001' AND ORI.NUMNOT = I.ORIGEM AND ORI.CNT_RO = '0' AND ORI.SERNOT = '1'
ON CONFLICT DO NOTHING;
