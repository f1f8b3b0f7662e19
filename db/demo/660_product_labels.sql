-- Product labels: today's purchase of tints and a second one of the 18 l white tint (that grade
-- then shows one row per purchase), and promotions of the retail table: one running, one ended
-- in January and one of branch 002 only. The price tables VAREJO and ATACADO price every grade.
INSERT INTO TT_COM (CODFIL, SEQUEN, FILFOR, CODFOR, CODSER, SUBSER, NUMNOT, FINNFE, DATOPE, FLGEST) VALUES
    ('001', 66001, '002', '   617', '1', ' 0', '0000066001', '1', CURRENT_DATE + TIME '09:00', 'A'),
    ('001', 66002, '002', '   617', '1', ' 0', '0000066002', '1', CURRENT_DATE + TIME '15:30', 'A')
ON CONFLICT DO NOTHING;
INSERT INTO TT_ICO (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, VLRMOV, SITMOV, COM_DATOPE) VALUES
    ('001', 66001, 1, '001', '  101', 1, 1, 12, 624.00, 'N', CURRENT_DATE + TIME '09:00'),
    ('001', 66001, 2, '001', '  101', 1, 2, 30, 315.00, 'N', CURRENT_DATE + TIME '09:00'),
    ('001', 66001, 3, '001', '  401', 0, 0, 8, 168.00, 'N', CURRENT_DATE + TIME '09:00'),
    ('001', 66002, 1, '001', '  101', 1, 1, 6, 312.00, 'N', CURRENT_DATE + TIME '15:30')
ON CONFLICT DO NOTHING;
INSERT INTO TT_CPM (FILCPM, SEQUEN, DESCPM, FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOP, DATINI, DATVAL,
                    FILPRO) VALUES
    ('001', 'ETQ66001', 'SEMANA DA TINTA', '001', 1, '001', '  101', 1, 2, 21.90, CURRENT_DATE - 3, CURRENT_DATE + 10, NULL),
    ('001', 'ETQ66002', 'JANEIRO DA MASSA', '001', 1, '001', '  401', 0, 0, 39.90, DATE '2026-01-05', DATE '2026-01-31', NULL),
    ('001', 'ETQ66003', 'TINTA NA FILIAL 2', '001', 1, '001', '  101', 1, 1, 79.90, CURRENT_DATE - 1, CURRENT_DATE + 20, '002')
ON CONFLICT DO NOTHING;
