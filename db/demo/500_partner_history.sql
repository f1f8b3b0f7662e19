-- Demonstration history of partners: MARIA DA SILVA SANTOS ("    12") has an event of every
-- kind: a sale on the boleto with a kit (its components left out of the details), one open
-- instalment on her open collection call and one without a call, a paid one, cheques (one
-- returned, one passed on to a supplier), registration changes (one with its access record),
-- DAVs of the three types, questionnaire answers, an e-mail with two attachments, a service
-- call with its messages, bonus, receivable titles and their receipts, current-account entries,
-- goods received, a delivery, an assembly, a debtor record (she shows "Registro no SPC"), a
-- collection letter and a renegotiated sale. The supplier TINTAS SUPREMA ("   104") has its
-- purchases' payables, a purchase order's instalments and the document paid with her cheque.
-- The collection manager of the installation is the demo's supervisor.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

UPDATE TT_CFG SET COB_FIL_GERENTE = '001', COB_COD_GERENTE = '  3';

-- ---------------------------------------------------------------------------
-- A sale on the boleto in three: a kit among its lines, the first instalment overdue and on a
-- collection call, the second open without a call, the third paid
-- ---------------------------------------------------------------------------
INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, DATHOR, NATURE, FILCLI, CODCLI, FLGEST, CNT_RO,
                    VLRLIQ, VLRNOT, VLRTOT, FILUSU, CODUSU, FILVEN, CODVEN, FILPGT, CODPGT, FILCOB, ENDCOB)
VALUES ('001', '000', '1', '   351', '       351', TIMESTAMP '2026-11-02 10:15:00', TIMESTAMP '2026-11-02 10:15:00',
        1, '001', '    12', 'A', NULL, 449.90, 449.90, 449.90, '001', '  2', '001', '  2', '001', '  3', NULL, NULL)
ON CONFLICT DO NOTHING;

INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, QTDMOV, VLRMOV, SITKIT,
                    SITMOV, VEN_DATHOR)
VALUES ('001', '       351', 1, '001', '  501', 0, 0, 10, 32.00, 10, 320.00, NULL, 'N', TIMESTAMP '2026-11-02 10:15:00'),
       ('001', '       351', 2, '001', '  900', 0, 0, 1, 129.90, 1, 129.90, '1', 'N', TIMESTAMP '2026-11-02 10:15:00'),
       ('001', '       351', 3, '001', '  101', 1, 1, 1, 0.00, 1, 0.00, '3', 'N', TIMESTAMP '2026-11-02 10:15:00'),
       ('001', '       351', 4, '001', '  201', 0, 0, 2, 0.00, 2, 0.00, '3', 'N', TIMESTAMP '2026-11-02 10:15:00')
ON CONFLICT DO NOTHING;

INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, PAGAME, VLRPAR, VLRPGT, FLGEST, TIPCOB, PORTAD, CARTAO,
                    FILUSU, CODUSU)
VALUES ('001', '       351', 1, ' 0', TIMESTAMP '2026-12-02 00:00:00', NULL, 149.96, 0, 'A', 'B', 1, NULL, NULL, NULL),
       ('001', '       351', 2, ' 0', TIMESTAMP '2027-01-02 00:00:00', NULL, 149.97, 0, 'A', 'B', 1, NULL, NULL, NULL),
       ('001', '       351', 3, ' 0', TIMESTAMP '2027-02-02 00:00:00', TIMESTAMP '2026-11-30 11:00:00', 149.97,
        149.97, 'P', 'B', 1, NULL, '001', '  4')
ON CONFLICT DO NOTHING;

-- The earlier boleto sale had its third instalment renegotiated.
UPDATE TT_VEN SET QTDREN = 1, DATREN = TIMESTAMP '2026-12-04 16:02:00'
 WHERE CODFIL = '001' AND NUMECF = '000' AND SERNOT = '1' AND NUMNOT = '   201';

-- ---------------------------------------------------------------------------
-- Collection and service calls
-- ---------------------------------------------------------------------------
INSERT INTO TT_SUP (CODFIL, SEQUEN, FILCLI, CODCLI, DATREG, MODULO, VERSAO, SITUAC, FILRES, CODRES, FLGCOB, CODPRI,
                    TIPSUP, TIPCWS, CODFUN, PERFIL, DESSUP, FILEND, NUMEND, DATPRO, FILUSU, CODUSU)
VALUES ('001', 1, '001', '    12', TIMESTAMP '2026-12-05 09:00:00', 0, '-X-', 'A', '001', '  3', 'S', 1, 0, 'A', 0,
        'C', 'Cobranca de MARIA DA SILVA SANTOS', NULL, NULL, NULL, '001', '  3'),
       ('001', 2, '001', '    12', TIMESTAMP '2026-10-28 15:20:00', 0, '-X-', 'R', '001', '  2', 'F', 2, 1, 'A', 0,
        'S', 'Tinta entregue com a cor diferente da pedida', NULL, NULL, NULL, '001', '  2')
ON CONFLICT DO NOTHING;

INSERT INTO TT_MSG (CODFIL, SEQUEN, NUMMSG, DATMSG, FILUSU, CODUSU, MENSAG)
VALUES ('001', 2, 1, TIMESTAMP '2026-10-28 15:20:00', '001', '  2',
        'Cliente informa que a lata de 18 L veio na cor errada.'),
       ('001', 2, 2, TIMESTAMP '2026-10-29 10:05:00', '001', '  3', 'Lata trocada na loja; cliente satisfeita.')
ON CONFLICT DO NOTHING;

INSERT INTO TT_COB (CODFIL, SEQUEN, FILCLI, CODCLI, FILREC, SEQREC, NUMPAR, SUBPAR, DATVEN, FILSUP, SEQSUP, DATREG)
VALUES ('001', 1, '001', '    12', '001', '       351', 1, ' 0', TIMESTAMP '2026-12-02 00:00:00', '001', 1,
        TIMESTAMP '2026-12-05 09:00:00')
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Cheques: one cleared, one returned, one passed on to pay the supplier
-- ---------------------------------------------------------------------------
INSERT INTO TT_DOP (CODFIL, SEQUEN, FILCLI, CODCLI, DATPGT, VLRDOC, DESDOC)
VALUES ('001', '         1', '001', '   104', TIMESTAMP '2026-11-20 00:00:00', 250.00, 'Duplicata 1001/1 da Tintas Suprema')
ON CONFLICT DO NOTHING;

INSERT INTO TT_CHR (CODFIL, SEQUEN, FILCLI, CODCLI, NUMBCO, NUMAGE, NUMCTA, NUMCHE, DATEMI, DATVEN, VLRCHE, FLGEST,
                    FILDOP, SEQDOP, FILUSU, CODUSU, OBSERV)
VALUES ('001', '         1', '001', '    12', '001', '1234', '56789-0', '000123', TIMESTAMP '2026-09-10 10:00:00',
        TIMESTAMP '2026-10-10 00:00:00', 180.00, 'C', NULL, NULL, '001', '  4', NULL),
       ('001', '         2', '001', '    12', '001', '1234', '56789-0', '000131', TIMESTAMP '2026-10-15 11:30:00',
        TIMESTAMP '2026-11-15 00:00:00', 95.50, 'V', NULL, NULL, '001', '  4', 'Devolvido por falta de fundos'),
       ('001', '         3', '001', '    12', '001', '1234', '56789-0', '000140', TIMESTAMP '2026-11-05 09:40:00',
        TIMESTAMP '2026-11-20 00:00:00', 250.00, 'D', '001', '         1', '001', '  4', NULL)
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- The supplier's payables, one paid with the document above, and a purchase order's instalments
-- ---------------------------------------------------------------------------
UPDATE TT_COM COM
   SET VLRTOT = (SELECT SUM(ICO.VLRMOV) FROM TT_ICO ICO WHERE ICO.CODFIL = COM.CODFIL AND ICO.SEQUEN = COM.SEQUEN),
       FLGEST = CASE WHEN COM.FINNFE = '4' THEN 'D' WHEN COM.DATOPE < TIMESTAMP '2026-10-01 00:00:00' THEN 'Q'
                     ELSE 'A' END,
       FILUSU = '001', CODUSU = '  1'
 WHERE COM.VLRTOT IS NULL;

INSERT INTO TT_PAG (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, DATPGT, VLRPAR, VLRPGT, FLGEST, FILDOP, SEQDOP, FILUSU,
                    CODUSU)
VALUES ('001', 1, 1, ' 0', TIMESTAMP '2026-11-20 00:00:00', TIMESTAMP '2026-11-20 00:00:00', 250.00, 250.00, 'P',
        '001', '         1', '001', '  1'),
       ('001', 1, 2, ' 0', TIMESTAMP '2026-12-20 00:00:00', NULL, 250.00, 0, 'A', NULL, NULL, '001', '  1')
ON CONFLICT DO NOTHING;

INSERT INTO TT_CPE (CODFIL, NUMPED, NUMPAR, DATVEN, VLRPAR)
VALUES ('001', '00000001', 1, TIMESTAMP '2026-12-30 00:00:00', 410.00),
       ('001', '00000001', 2, TIMESTAMP '2027-01-29 00:00:00', 410.00)
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Registration changes, one made through a recorded access
-- ---------------------------------------------------------------------------
INSERT INTO TL_CLI (FILCLI, CODCLI, SEQUEN, DATOPE, FILUSU, CODUSU, CODUID, MSGLOG)
VALUES ('001', '    12', 1, TIMESTAMP '2026-03-14 09:12:00', '001', '  1', NULL,
        'Limite de crédito alterado de 1.000,00 para 1.500,00.'),
       ('001', '    12', 2, TIMESTAMP '2026-11-03 17:40:00', '001', '  3',
        (SELECT MIN(CODUID) FROM TT_UID), 'Telefone alterado de (11) 3333-1000 para (11) 98888-1000.')
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- A pre-sale, questionnaire answers, an e-mail with two attachments, bonus
-- ---------------------------------------------------------------------------
INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, DATVAL, FLGEST, VLRTOT, FILPGT, CODPGT, FILUSU,
                    CODUSU, FILVEN, CODVEN, SIGNAT)
VALUES ('001', 'P', '00000091', '001', '    12', TIMESTAMP '2026-12-09 14:10:00', TIMESTAMP '2026-12-19 00:00:00', 'A',
        64.00, '001', '  1', '001', '  2', '001', '  2', 2)
ON CONFLICT DO NOTHING;
INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, FLGEST)
VALUES ('001', '00000091', 'P', 1, '001', '  501', 0, 0, 2, 32.00, 'A')
ON CONFLICT DO NOTHING;

INSERT INTO TT_RQU (SEQUEN, CODFIL, FILCLI, CODCLI, FILQUE, CODQUE, FILPER, CODPER, CODOPC, NUMIQU, DATHOR, COMENT)
SELECT COALESCE((SELECT MAX(SEQUEN) FROM TT_RQU), 0) + R.N, '001', '001', '    12', '001', '    1', '001', R.CODPER,
       R.CODOPC, R.N, TIMESTAMP '2026-03-14 09:30:00', NULL
  FROM (VALUES (1, '    1', '1'), (2, '    2', '1')) R (N, CODPER, CODOPC)
 WHERE NOT EXISTS (SELECT 1 FROM TT_RQU WHERE FILCLI = '001' AND CODCLI = '    12');

INSERT INTO TT_MAI (CODFIL, SEQUEN, DATSOL, DATENV, EXCLUI, MAI_TO, MAI_FR, ASSUNT, TEXTOS, FILCLI, CODCLI, FILUSU,
                    CODUSU, TIPMSG)
VALUES ('001', '       901', TIMESTAMP '2026-11-02 10:30:00', TIMESTAMP '2026-11-02 10:31:00', 'F',
        'maria.santos@example.com', 'vendas@norvel.example.com', 'Sua compra e o boleto',
        'Prezada Maria, seguem a nota fiscal e o boleto da sua compra. Obrigado pela preferência!', '001', '    12',
        '001', '  2', 'T')
ON CONFLICT DO NOTHING;
INSERT INTO TT_ANX (CODFIL, SEQUEN, SEQMAI, NOMANX, ANEXO)
VALUES ('001', '       901', '       901', 'nota_fiscal_351.pdf', 'MAIL\001\0000000901_1.cps'),
       ('001', '       902', '       901', 'boleto_351.pdf', 'MAIL\001\0000000901_2.cps')
ON CONFLICT DO NOTHING;

INSERT INTO TT_BON (CODFIL, SEQUEN, FILCLI, CODCLI, DATOPE, VLRLAN, DATRES)
SELECT '001', COALESCE((SELECT MAX(SEQUEN) FROM TT_BON WHERE CODFIL = '001'), 0) + B.N, '001', '    12', B.DATOPE,
       B.VLRLAN, B.DATRES
  FROM (VALUES (1, TIMESTAMP '2026-09-05 10:30:00', 20.00, TIMESTAMP '2026-10-20 10:00:00'),
               (2, TIMESTAMP '2026-11-02 10:15:00', 22.50, NULL)) B (N, DATOPE, VLRLAN, DATRES)
 WHERE NOT EXISTS (SELECT 1 FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '    12');

-- ---------------------------------------------------------------------------
-- Receivable titles, current account, goods received, delivery, assembly, debtor, letter
-- ---------------------------------------------------------------------------
INSERT INTO TT_TRC (CODFIL, SEQUEN, FILCLI, CODCLI, NUMTIT, DATEMI, DATVEN, VLRTIT, FLGEST, DESTIT, FILUSU, CODUSU)
VALUES ('001', '         1', '001', '    12', 'DP-2026/118', TIMESTAMP '2026-08-01 09:00:00',
        TIMESTAMP '2026-09-01 00:00:00', 300.00, 'Q', 'Serviço de pintura da fachada', '001', '  3'),
       ('001', '         2', '001', '    12', 'DP-2026/131', TIMESTAMP '2026-10-01 09:00:00',
        TIMESTAMP '2026-11-01 00:00:00', 150.00, 'A', 'Aluguel de andaime', '001', '  3')
ON CONFLICT DO NOTHING;
INSERT INTO TT_PTR (CODFIL, SEQUEN, NUMPTR, DATPGT, VLRPGT, FLGEST, FILUSU, CODUSU)
VALUES ('001', '         1', 1, TIMESTAMP '2026-09-01 15:00:00', 300.00, 'P', '001', '  4')
ON CONFLICT DO NOTHING;

INSERT INTO TT_MCC (CODFIL, SEQUEN, FILCLI, CODCLI, TIPCCC, DATOPE, VLRLAN, HISTOR, FILUSU, CODUSU)
VALUES ('001', '         1', '001', '    12', 2, TIMESTAMP '2026-10-20 10:00:00', 65.00,
        'Crédito da devolução de 2 sacos de cimento', '001', '  4'),
       ('001', '         2', '001', '    12', 2, TIMESTAMP '2026-11-02 10:15:00', -65.00,
        'Crédito usado na venda 1/000-351', '001', '  2')
ON CONFLICT DO NOTHING;

INSERT INTO TT_RCP (CODFIL, SEQUEN, FILCLI, CODCLI, DATREC, VLRTOT, DESCRI, FILUSU, CODUSU)
VALUES ('001', '         1', '001', '    12', TIMESTAMP '2026-10-20 09:30:00', 65.00,
        'Recebidos 2 sacos de cimento devolvidos pela cliente (venda 1/000-201).', '001', '  4')
ON CONFLICT DO NOTHING;

INSERT INTO TT_IRO (CODFIL, SEQUEN, FILROM, SEQROM, FILCLI, CODCLI, FILPED, TIPPED, NUMPED, DATENT, FLGEST, VLRENT,
                    FILUSU, CODUSU, OBSERV)
VALUES ('001', '         1', '001', '0000000041', '001', '    12', '001', 'O', '00000003',
        TIMESTAMP '2026-11-10 14:30:00', 'E', 489.50, '001', '  3', 'Entregue ao porteiro do prédio.')
ON CONFLICT DO NOTHING;

INSERT INTO TT_MON (CODFIL, SEQUEN, FILCLI, CODCLI, FILPED, TIPPED, NUMPED, DATMON, FLGEST, TIPMON, VLRMON, FILUSU,
                    CODUSU, OBSERV)
VALUES ('001', '         1', '001', '    12', '001', 'S', '00000001', TIMESTAMP '2026-12-16 08:00:00', 'A', NULL,
        80.00, '001', '  3', 'Montagem do armário do kit de pintura; cliente pede período da manhã.')
ON CONFLICT DO NOTHING;

INSERT INTO TT_DEV (CODFIL, SEQUEN, FILCLI, CODCLI, DATREG, REGEXC, VLRDEV, MOTIVO, FILUSU, CODUSU)
VALUES ('001', 2, '001', '    12', TIMESTAMP '2026-12-10 11:00:00', NULL, 95.50,
        'Cheque 000131 devolvido por falta de fundos e não resgatado.', '001', '  3')
ON CONFLICT DO NOTHING;

INSERT INTO TT_COR (CODFIL, SEQUEN, FILCLI, CODCLI, DATENV, TIPCOR, ASSUNT, TEXTOS, FILUSU, CODUSU)
VALUES ('001', '         1', '001', '    12', TIMESTAMP '2026-12-08 08:00:00', '1',
        'Aviso de parcela vencida', 'A parcela 1 da venda 1/000-351, vencida em 02/12/2026, consta em aberto.',
        '001', '  3')
ON CONFLICT DO NOTHING;

-- The seller records the payment promises of the customers she serves (161 "Gerar Cobrança").
INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT) VALUES ('001', '  2', 161, 'S')
ON CONFLICT DO NOTHING;
