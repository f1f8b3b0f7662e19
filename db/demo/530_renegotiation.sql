-- Renegotiation: four plans (an entry of 25 % and three instalments; an entry equal to the
-- instalments; a third as entry and two instalments; six instalments over the face value), the
-- nature and the account of a renegotiated debt, and two customers of their own: Teodoro Brandão
-- with open instalments in two sales (one of them paid by cheque) and Luciana Prado, whose only
-- open instalments were paid by cheque or card.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

-- Plans used only by the renegotiation (use 3).
INSERT INTO TT_PLA (FILPGT, CODPGT, DESPGT, APEPGT, SIGNAT, APLICA, PROPOR, RENEGO, TIPCOB, CODCOB,
                    RENSOB, DESJUR, JURREN, PRAIDE, PRAMIN, PRAMAX, PARIDE, PARMIN, PARMAX, PRIIDE, PRIMIN, PRIMAX,
                    DE1IDE, DE1MIN, DE1MAX, PERIOD, JURTOT, ENTVLR) VALUES
    ('001', ' 21', 'RENEGOCIAÇÃO ENTRADA DE 25% + 3X', 'RENEG 25%+3X', 0, 3, 'F', 'T', 'B', 1,
     'A', 50, 2, 5, 0, 30, 4, 2, 6, 25, 20, 50, 0, -10, 5, 30, 'F', 'F'),
    ('001', ' 22', 'RENEGOCIAÇÃO ENTRADA = PARCELA + 4X', 'RENEG ENT=PARC', 0, 3, 'F', 'T', 'B', 1,
     'A', 100, 0, 0, 0, 10, 4, 2, 12, -1, 0, 100, 0, -5, 0, 0, 'F', 'F'),
    ('001', ' 23', 'RENEGOCIAÇÃO 1/3 DE ENTRADA + 2X', 'RENEG 1/3+2X', 0, 3, 'F', 'T', 'B', 1,
     'A', 0, 0, 0, 0, 15, 3, 2, 4, 33, 30, 40, -5, -8, 0, 0, 'F', 'F'),
    ('001', ' 24', 'RENEGOCIAÇÃO VALOR ORIGINAL 6X', 'RENEG ORIG 6X', 0, 3, 'F', 'T', 'B', 1,
     'O', 0, 5, 30, 0, 45, 6, 1, 12, 0, 0, 30, 0, -3, 3, 0, 'T', 'F')
ON CONFLICT DO NOTHING;

-- A renegotiated debt is sold under its own nature and account.
INSERT INTO TD_NAT (CODTAB, NATURE, NATATI, TIPNAT, TRIBUT, NATDEN, FINANC)
VALUES (18, 'RENEGOCIAÇÃO DE DÍVIDAS', 'T', 'S', 'F', '510200', 'T')
ON CONFLICT DO NOTHING;
INSERT INTO TT_CTA (CODFIL, NUMCTA, TIPCTA, DESCTA, CTAATI, FILPAI, SEQPAI, TIPPAI)
VALUES ('001', '126', 'G', 'DIVIDAS RENEGOCIADAS', 'T', '001', '12', 'G')
ON CONFLICT DO NOTHING;
INSERT INTO TD_CTA (CODTAB, DESCTA, CFGCOL, FILCTA, SEQCTA, TIPCTA)
VALUES (2, 'DÍVIDAS RENEGOCIADAS', 'DIVIDAS RENEGOCIADAS', '001', '126', 'G')
ON CONFLICT DO NOTHING;

INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, NUMDOC, TIPDOC, CONTRIBUINTE, ISENTO, SIMPLE, ENTISE,
                    SIGNAT, DATOPE, ATU_EM, ESTRAN)
VALUES ('001', '   801', 'TEODORO BRANDAO', 'TEODORO', 0, '11144477735', 'ID', 'F', 'F', 'F', 'F', 2,
        TIMESTAMP '2025-08-01 09:00:00', TIMESTAMP '2025-08-01 09:00:00', 'F'),
       ('001', '   802', 'LUCIANA PRADO', 'LUCIANA', 0, '39053344705', 'ID', 'F', 'F', 'F', 'F', 2,
        TIMESTAMP '2025-08-02 09:00:00', TIMESTAMP '2025-08-02 09:00:00', 'F')
ON CONFLICT DO NOTHING;

-- Open sales on the boleto plan (late charges): Teodoro's first with one instalment paid and two
-- overdue, his second with one instalment to come and one paid by cheque; Luciana's one sale paid
-- by cheque and card.
INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, FILCLI, CODCLI, FLGEST, FILPGT, CODPGT, DATHOR,
                    VLRTOT, VLRLIQ, VLRNOT, FILCOB, ENDCOB, FILENT, ENDENT, FILFAT, ENDFAT)
VALUES ('001', '000', '1', '   801', '       801', TIMESTAMP '2026-08-28 10:00:00', '001', '   801', 'A', '001', '  3',
        TIMESTAMP '2026-08-28 10:00:00', 600.00, 600.00, 600.00, NULL, NULL, NULL, NULL, NULL, NULL),
       ('001', '000', '1', '   802', '       802', TIMESTAMP '2026-11-20 15:30:00', '001', '   801', 'A', '001', '  3',
        TIMESTAMP '2026-11-20 15:30:00', 700.00, 700.00, 700.00, NULL, NULL, NULL, NULL, NULL, NULL),
       ('001', '000', '1', '   803', '       803', TIMESTAMP '2026-11-25 11:00:00', '001', '   802', 'A', '001', '  3',
        TIMESTAMP '2026-11-25 11:00:00', 400.00, 400.00, 400.00, NULL, NULL, NULL, NULL, NULL, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, QTDMOV, VLRMOV, SITMOV)
VALUES ('001', '       801', 1, '001', '  301', 0, 0, 4, 150.00, 4, 600.00, 'N'),
       ('001', '       802', 1, '001', '  501', 0, 0, 10, 40.00, 10, 400.00, 'N'),
       ('001', '       802', 2, '001', '  401', 0, 0, 5, 60.00, 5, 300.00, 'N'),
       ('001', '       803', 1, '001', '  731', 0, 0, 20, 20.00, 20, 400.00, 'N')
ON CONFLICT DO NOTHING;
INSERT INTO TT_CHR (CODFIL, SEQUEN, FILCLI, CODCLI, NUMBCO, NUMAGE, NUMCTA, NUMCHE, DATEMI, DATVEN, VLRCHE, FLGEST,
                    PORTAD, NUMECF, FILUSU, CODUSU)
VALUES ('001', '       931', '001', '   801', '341', '0450', '22310-4', '000120', TIMESTAMP '2026-11-20 15:30:00',
        TIMESTAMP '2027-01-20 00:00:00', 350.00, 'A', 1, '001', '001', '  4'),
       ('001', '       932', '001', '   802', '104', '0220', '71002-9', '000018', TIMESTAMP '2026-11-25 11:00:00',
        TIMESTAMP '2026-12-25 00:00:00', 200.00, 'A', 1, '001', '001', '  4')
ON CONFLICT DO NOTHING;
INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, PAGAME, VLRPAR, VLRPGT, FLGEST, TIPCOB, PORTAD, SEQCHE,
                    CARTAO)
VALUES ('001', '       801', 1, ' 0', TIMESTAMP '2026-10-10 00:00:00', TIMESTAMP '2026-10-09 16:00:00', 200.00, 200.00,
        'P', 'B', 1, NULL, NULL),
       ('001', '       801', 2, ' 0', TIMESTAMP '2026-11-10 00:00:00', NULL, 200.00, 0, 'A', 'B', 1, NULL, NULL),
       ('001', '       801', 3, ' 0', TIMESTAMP '2026-12-10 00:00:00', NULL, 200.00, 0, 'A', 'B', 1, NULL, NULL),
       ('001', '       802', 1, ' 0', TIMESTAMP '2026-12-20 00:00:00', NULL, 350.00, 0, 'A', 'B', 1, NULL, NULL),
       ('001', '       802', 2, ' 0', TIMESTAMP '2027-01-20 00:00:00', NULL, 350.00, 0, 'A', 'B', 1, '       931',
        NULL),
       ('001', '       803', 1, ' 0', TIMESTAMP '2026-12-25 00:00:00', NULL, 200.00, 0, 'A', 'B', 1, '       932',
        NULL),
       ('001', '       803', 2, ' 0', TIMESTAMP '2027-01-25 00:00:00', NULL, 200.00, 0, 'A', 'B', 1, NULL,
        'VISA 4111')
ON CONFLICT DO NOTHING;

-- The ledger of these documents too.
SELECT AtualizaFinanceiro();
