-- What customers owe: the boleto plan's late charges; the fleet customer Construtora Horizonte
-- (its head office 101 and its São Paulo branch 701, one CNPJ root) with current-account
-- invoices paid and open, debits invoiced and not yet invoiced, cash sales, cheques pending and
-- returned, and limits; a customer whose CPF shares its first eight digits with Maria da Silva's;
-- and a foreign customer's debit.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

UPDATE TT_PLA SET JURATR = 3, MULATR = 2 WHERE FILPGT = '001' AND CODPGT = '  3';

INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, NUMDOC, TIPDOC, CONTRIBUINTE, ISENTO, SIMPLE, ENTISE,
                    SIGNAT, DATOPE, ATU_EM, ESTRAN)
VALUES ('001', '   701', 'CONSTRUTORA HORIZONTE LTDA - FILIAL SP', 'HORIZONTE SP', 1, '11444777000242', 'ID', 'T', 'F',
        'F', 'F', 2, TIMESTAMP '2025-02-10 09:00:00', TIMESTAMP '2025-02-10 09:00:00', 'F'),
       ('001', '   702', 'ELISA MONTEIRO', 'ELISA', 0, '52998224130', 'ID', 'F', 'F', 'F', 'F', 2,
        TIMESTAMP '2025-05-03 09:00:00', TIMESTAMP '2025-05-03 09:00:00', 'F')
ON CONFLICT DO NOTHING;

INSERT INTO TT_LIM (FILCLI, CODCLI, TIPCCC, LIMCCC, VSALDO, FILPGT, CODPGT, TIPCOB, CODCOB, CARENC, DIAFIX, DESCON, OBSERV)
VALUES ('001', '   701', 1, 8000.00, -640.00, '001', '  5', 'B', 1, 5, 20, 0, 'Frota da filial de São Paulo.'),
       ('001', '   702', 1, 1500.00, -90.00, '001', '  5', 'P', 1, 0, 0, 0, NULL)
ON CONFLICT DO NOTHING;

-- Current-account invoices of the head office: one paid, one open with an instalment overdue.
INSERT INTO TT_FCC (CODFIL, SEQUEN, FILCLI, CODCLI, TIPCCC, DATHOR, VLRFAT, TIPCOB, CODCOB, FILUSU, CODUSU, COMPLE)
VALUES ('001', '       501', '001', '   101', 1, TIMESTAMP '2026-10-01 08:00:00', 1200.00, 'B', 1, '001', '  4',
        'Fatura de setembro'),
       ('001', '       502', '001', '   101', 1, TIMESTAMP '2026-11-01 08:00:00', 1600.00, 'B', 1, '001', '  4',
        'Fatura de outubro'),
       ('001', '       503', '001', '   701', 1, TIMESTAMP '2026-11-20 08:00:00', 640.00, 'B', 1, '001', '  4', NULL)
ON CONFLICT DO NOTHING;
INSERT INTO TT_PCC (CODFIL, SEQUEN, NUMPAR, DATVEN, VLRPAR, PAGAME, VLRPGT)
VALUES ('001', '       501', 1, TIMESTAMP '2026-10-20 00:00:00', 1200.00, TIMESTAMP '2026-10-19 14:00:00', 1200.00),
       ('001', '       502', 1, TIMESTAMP '2026-11-20 00:00:00', 800.00, NULL, NULL),
       ('001', '       502', 2, TIMESTAMP '2026-12-20 00:00:00', 800.00, NULL, NULL),
       ('001', '       503', 1, TIMESTAMP '2026-12-20 00:00:00', 640.00, NULL, NULL)
ON CONFLICT DO NOTHING;

-- Fleet debits: invoiced ones point at their invoice.
INSERT INTO TT_MCC (CODFIL, SEQUEN, FILCLI, CODCLI, TIPCCC, DATOPE, VLRLAN, HISTOR, PLACAS, NOMMOT, QTDLIT, QTD_KM,
                    ORIGEM, DESTIN, CUPFIS, COMPLE, FILFAT, SEQFAT, FILUSU, CODUSU)
VALUES ('001', '       501', '001', '   101', 1, TIMESTAMP '2026-09-12 07:40:00', -1200.00, 'Abastecimento', 'ABC1D23',
        'RAFAEL LIMA', 200.000, 81520, 'Rio de Janeiro', 'Niterói', '4410', NULL, '001', '       501', '001', '  4'),
       ('001', '       502', '001', '   101', 1, TIMESTAMP '2026-10-15 07:55:00', -1600.00, 'Abastecimento', 'ABC1D23',
        'RAFAEL LIMA', 266.500, 84210, 'Rio de Janeiro', 'Petrópolis', '4532', NULL, '001', '       502', '001', '  4'),
       ('001', '       503', '001', '   101', 1, TIMESTAMP '2026-12-03 08:10:00', -420.00, 'Abastecimento', 'EFG4H56',
        'MARCOS PEREIRA', 70.000, 12040, 'Rio de Janeiro', 'Duque de Caxias', '4698', 'Pago pelo motorista depois',
        NULL, NULL, '001', '  4'),
       ('001', '       504', '001', '   101', 1, TIMESTAMP '2026-12-11 17:30:00', -315.00, 'Abastecimento', 'ABC1D23',
        'RAFAEL LIMA', 52.500, 86990, 'Rio de Janeiro', 'Rio de Janeiro', '4731', NULL, NULL, NULL, '001', '  4'),
       ('001', '       505', '001', '   701', 1, TIMESTAMP '2026-12-09 09:00:00', -280.00, 'Abastecimento', 'SPX7A90',
        'CLAUDIO ROCHA', 46.000, 33010, 'São Paulo', 'Campinas', '4702', NULL, NULL, NULL, '001', '  4'),
       ('001', '       506', '001', '   702', 1, TIMESTAMP '2026-12-02 10:00:00', -90.00, 'Compra na conta', NULL,
        NULL, NULL, NULL, NULL, NULL, '4688', NULL, NULL, NULL, '001', '  4'),
       ('001', '       507', '001', '    30', 1, TIMESTAMP '2026-12-05 10:00:00', -60.00, 'Compra na conta', NULL,
        NULL, NULL, NULL, NULL, NULL, '4690', NULL, NULL, NULL, '001', '  4')
ON CONFLICT DO NOTHING;

-- Cheques: pending and returned of the head office, pending of the São Paulo branch, one of the
-- foreign customer.
INSERT INTO TT_CHR (CODFIL, SEQUEN, FILCLI, CODCLI, NUMBCO, NUMAGE, NUMCTA, NUMCHE, DATEMI, DATVEN, VLRCHE, FLGEST,
                    PORTAD, DATDEP, NUMDEP, ALINEA, NUMECF, DATCOB, FILUSU, CODUSU, OBSERV)
VALUES ('001', '       911', '001', '   101', '237', '1020', '55021-7', '000310', TIMESTAMP '2026-12-01 10:00:00',
        TIMESTAMP '2027-01-05 00:00:00', 500.00, 'A', 1, NULL, NULL, NULL, '001', NULL, '001', '  4', NULL),
       ('001', '       912', '001', '   101', '237', '1020', '55021-7', '000298', TIMESTAMP '2026-10-20 10:00:00',
        TIMESTAMP '2026-11-10 00:00:00', 300.00, 'V', 1, TIMESTAMP '2026-11-10 09:00:00', '77120', 11, '001',
        TIMESTAMP '2026-11-25 00:00:00', '001', '  4', 'Devolvido por insuficiência de fundos'),
       ('001', '       913', '001', '   701', '001', '3301', '10442-1', '000045', TIMESTAMP '2026-12-04 10:00:00',
        TIMESTAMP '2027-01-04 00:00:00', 150.00, 'A', 1, NULL, NULL, NULL, '001', NULL, '001', '  4', NULL),
       ('001', '       914', '001', '    30', '001', '0001', '99999-9', '000001', TIMESTAMP '2026-12-05 10:00:00',
        TIMESTAMP '2027-01-05 00:00:00', 75.00, 'A', 1, NULL, NULL, NULL, '001', NULL, '001', '  4', NULL)
ON CONFLICT DO NOTHING;

-- Cash sales of the São Paulo branch: settled, cancelled and one still open.
INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, FILCLI, CODCLI, FLGEST, FILPGT, CODPGT, DATHOR,
                    VLRTOT, VLRLIQ, VLRNOT, PLACAS, QTD_KM)
VALUES ('001', '000', '1', '   411', '       411', TIMESTAMP '2026-11-28 09:00:00', '001', '   701', 'E', '001', '  1',
        TIMESTAMP '2026-11-28 09:00:00', 230.00, 230.00, 230.00, 'ABC1D23', 85990),
       ('001', '000', '1', '   412', '       412', TIMESTAMP '2026-12-01 09:30:00', '001', '   701', 'C', '001', '  1',
        TIMESTAMP '2026-12-01 09:30:00', 118.00, 118.00, 118.00, 'EFG4H56', 11800),
       ('001', '000', '1', '   413', '       413', TIMESTAMP '2026-12-08 15:00:00', '001', '   701', 'E', '001', '  3',
        TIMESTAMP '2026-12-08 15:00:00', 360.00, 360.00, 360.00, 'SPX7A90', 32900)
ON CONFLICT DO NOTHING;
INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, PAGAME, VLRPAR, VLRPGT, FLGEST, TIPCOB, PORTAD)
VALUES ('001', '       411', 1, ' 0', TIMESTAMP '2026-11-28 00:00:00', TIMESTAMP '2026-11-28 09:00:00', 230.00, 230.00,
        'P', 'P', 1),
       ('001', '       412', 1, ' 0', TIMESTAMP '2026-12-01 00:00:00', NULL, 118.00, 0, 'C', 'P', 1),
       ('001', '       413', 1, ' 0', TIMESTAMP '2027-01-08 00:00:00', NULL, 360.00, 0, 'A', 'B', 1)
ON CONFLICT DO NOTHING;

-- The ledger of these documents too.
SELECT AtualizaFinanceiro();
