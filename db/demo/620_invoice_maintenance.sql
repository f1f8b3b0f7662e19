-- Issued invoices to find and consult in "Manutenção de Notas": one in each state, two sharing a
-- number (reduction counters 0 and 1), a return, a SAT coupon, a "CC" invoice billing current-
-- account sales, kit lines, cheques and the operations of the cashier.

INSERT INTO TD_SER (CODSER, DESSER, SERATI, SERORD, TITAVU, MODNOT, SERDOC, OBSLIN, OBSCOL) VALUES
    ('CC', 'FATURA DE CONTA CORRENTE', 'T', 'T', 'F', '55', 'CC', 4, 60),
    ('S',  'CUPOM FISCAL ELETRÔNICO SAT', 'T', 'T', 'F', '59', 'S', 4, 60)
ON CONFLICT DO NOTHING;
UPDATE TD_NAT SET NATDEN = '5102', NATFOR = '6102' WHERE CODTAB IN (1, 2) AND NATDEN IS NULL;
UPDATE TD_NAT SET NATDEN = '1202', NATFOR = '2202' WHERE CODTAB = 3 AND NATDEN IS NULL;

INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODCHR, CODINT, DESDOM) VALUES
    ('VEN', 'FLGNFE', '0', '0', NULL, 'NÃO ENVIADA'),
    ('VEN', 'FLGNFE', '1', '1', NULL, 'AUTORIZADA'),
    ('VEN', 'FLGNFE', '2', '2', NULL, 'REJEITADA'),
    ('VEN', 'FLGNFE', '3', '3', NULL, 'CANCELADA'),
    ('CHR', 'FLGEST', 'A', 'A', NULL, 'EM ABERTO'),
    ('CHR', 'FLGEST', 'B', 'B', NULL, 'BAIXADO'),
    ('CHR', 'FLGEST', 'C', 'C', NULL, 'COMPENSADO'),
    ('CHR', 'FLGEST', 'D', 'D', NULL, 'DEVOLVIDO')
ON CONFLICT DO NOTHING;

-- the earlier demonstration sales belong to the retail business unit
UPDATE TT_VEN SET CODCTR = 1 WHERE CODCTR IS NULL;

INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, CNT_RO, DATVEN, DATHOR, NATURE, FILCLI, CODCLI, FLGEST, VLRNOT,
                    VLRLIQ, VLRTOT, DESCON, VLRFRE, FILUSU, CODUSU, FILVEN, CODVEN, FILPGT, CODPGT, CODCTR, FLGNFE,
                    MODNOT, FINANC, CODAVU, SATSER, SATCFE, DOCNFP, EMAILC, FILGUI, CODGUI, CMSIND, OBSERV)
VALUES
    ('001', '000', '1', '   701', '0', TIMESTAMP '2026-11-03 10:15:00', TIMESTAMP '2026-11-03 10:15:00', 1, '001',
     '    12', 'A', 250.00, 237.50, 237.50, 12.50, 0, '001', '  2', '001', '  2', '001', '  2', 1, '1', '55', 'T',
     'AV-0701', NULL, NULL, NULL, 'cliente12@exemplo.com.br', '001', '   101', 4.75, 'Entregar pela manhã.'),
    ('001', '000', '1', '   701', '1', TIMESTAMP '2026-11-28 16:40:00', TIMESTAMP '2026-11-28 16:40:00', 1, '001',
     '   101', 'A', 89.70, 89.70, 89.70, 0, 0, '001', '  3', '001', '  3', '001', '  1', 1, '1', '55', 'F',
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
    ('001', '000', '1', '   702', '0', TIMESTAMP '2026-11-05 09:00:00', TIMESTAMP '2026-11-05 09:00:00', 1, '001',
     '    12', 'C', 120.00, 120.00, 120.00, 0, 0, '001', '  2', '001', '  2', '001', '  1', 1, '3', '55', 'F',
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
    ('001', '000', '1', '   703', '0', TIMESTAMP '2026-11-10 14:20:00', TIMESTAMP '2026-11-10 14:20:00', 1, '001',
     '   101', 'Q', 600.00, 600.00, 600.00, 0, 15.00, '001', '  2', '001', '  2', '001', '  2', 2, '1', '55', 'T',
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
    ('001', '000', '1', '   704', '0', TIMESTAMP '2026-11-12 11:00:00', TIMESTAMP '2026-11-12 11:00:00', 3, '001',
     '   101', 'A', -150.00, -150.00, -150.00, 0, 0, '001', '  2', '001', '  2', '001', '  1', 1, '1', '55', 'F',
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
    ('001', '000', 'CC', '   705', '0', TIMESTAMP '2026-11-30 18:00:00', TIMESTAMP '2026-11-30 18:00:00', 1, '001',
     '    12', 'A', 327.20, 327.20, 327.20, 0, 0, '001', '  2', '001', '  2', '001', '  1', 1, '1', '55', 'T',
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
    ('001', '001', 'S', '  4521', '0', TIMESTAMP '2026-12-02 12:05:00', TIMESTAMP '2026-12-02 12:05:00', 1, '001',
     '     1', 'A', 39.90, 39.90, 39.90, 0, 0, '001', '  2', '001', '  2', '001', '  1', 1, '1', '59', 'F',
     NULL, 1, 4521, '00000000000000', NULL, NULL, NULL, 0, NULL),
    ('001', '000', '1', '   706', '0', TIMESTAMP '2026-12-03 08:30:00', TIMESTAMP '2026-12-03 08:30:00', 1, '001',
     '    12', 'A', 50.00, 50.00, 50.00, 0, 0, '001', '  2', '001', '  2', '001', '  1', 99, '1', '55', 'F',
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL)
ON CONFLICT DO NOTHING;

-- Lines: 701/0 a kit (header and two components not printed) and a roller; 703 two paints, partly returned
-- by 704.
INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, QTDMOV, VLRMOV, SITKIT,
                    SITMOV, VEN_DATHOR, FILORI, NUMORI, ITEORI)
SELECT VEN.CODFIL, VEN.SEQUEN, I.NUMITE, '001', I.CODMAT, I.CODCOR, I.CODTAM, I.QTD, I.VLR, I.QTD,
       ROUND(I.QTD * I.VLR, 2), COALESCE(I.SITKIT, '2'), 'N', VEN.DATHOR,
       CASE WHEN I.ORIGEM IS NOT NULL THEN ORI.CODFIL END, CASE WHEN I.ORIGEM IS NOT NULL THEN ORI.SEQUEN END,
       I.ITEORI
  FROM (VALUES ('   701', '0', 1, '  101', 1, 2, 1, 150.00, '1', NULL, NULL),
               ('   701', '0', 2, '  101', 1, 2, 1, 100.00, '3', NULL, NULL),
               ('   701', '0', 3, '  201', 0, 0, 1, 50.00, '3', NULL, NULL),
               ('   701', '0', 4, '  201', 0, 0, 2, 50.00, '2', NULL, NULL),
               ('   701', '1', 1, '  201', 0, 0, 3, 29.90, NULL, NULL, NULL),
               ('   702', '0', 1, '  201', 0, 0, 4, 30.00, NULL, NULL, NULL),
               ('   703', '0', 1, '  101', 1, 2, 4, 100.00, NULL, NULL, NULL),
               ('   703', '0', 2, '  201', 0, 0, 10, 20.00, NULL, NULL, NULL),
               ('   704', '0', 1, '  101', 1, 2, -1, 100.00, NULL, '   703', 1),
               ('   704', '0', 2, '  201', 0, 0, -2.5, 20.00, NULL, '   703', 2),
               ('   705', '0', 1, '  201', 0, 0, 1, 327.20, NULL, NULL, NULL),
               ('  4521', '0', 1, '  201', 0, 0, 2, 19.95, NULL, NULL, NULL),
               ('   706', '0', 1, '  201', 0, 0, 1, 50.00, NULL, NULL, NULL))
       I (NUMNOT, CNT_RO, NUMITE, CODMAT, CODCOR, CODTAM, QTD, VLR, SITKIT, ORIGEM, ITEORI)
 INNER JOIN TT_VEN VEN ON VEN.CODFIL = '001' AND VEN.NUMNOT = I.NUMNOT AND VEN.CNT_RO = I.CNT_RO
  LEFT JOIN TT_VEN ORI ON ORI.CODFIL = '001' AND ORI.NUMNOT = I.ORIGEM AND ORI.CNT_RO = '0' AND ORI.SERNOT = '1'
ON CONFLICT DO NOTHING;

-- 703 paid by two cheques, 701/0 in two instalments settled when the "CC" invoice billed it.
INSERT INTO TT_CHR (CODFIL, SEQUEN, FLGEST, FILCLI, CODCLI, NUMBCO, NUMAGE, NUMCHE, NUMCTA, SERCHE, NUMDOC, DATVEN,
                    DATEMI, PAGAME, VLRCHE, VLRORI, FILUSU, CODUSU, TIPCOB, PORTAD)
VALUES ('001', '      7031', 'C', '001', '   101', '001', '1234', '000451', '12345-6', 'A', 'CH451',
        TIMESTAMP '2026-11-20 00:00:00', TIMESTAMP '2026-11-10 14:20:00', TIMESTAMP '2026-11-21 00:00:00', 300.00,
        300.00, '001', '  2', 'B', 1),
       ('001', '      7032', 'A', '001', '   101', '001', '1234', '000452', '12345-6', 'A', 'CH452',
        TIMESTAMP '2026-12-20 00:00:00', TIMESTAMP '2026-11-10 14:20:00', NULL, 300.00, 300.00, '001', '  2', 'B', 1)
ON CONFLICT DO NOTHING;

INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, PAGAME, VLRPAR, VLRPGT, FLGEST, TIPCOB, PORTAD, FILREC,
                    SEQCHE)
SELECT VEN.CODFIL, VEN.SEQUEN, P.NUMPAR, ' 0', P.DATVEN, P.PAGAME, P.VLRPAR, P.VLRPGT, P.FLGEST, P.TIPCOB, 1,
       CASE WHEN P.SEQCHE IS NOT NULL THEN '001' END, P.SEQCHE
  FROM (VALUES ('   703', 1, TIMESTAMP '2026-11-20 00:00:00', TIMESTAMP '2026-11-21 00:00:00', 300.00, 300.00, 'L', 'B',
                '      7031'),
               ('   703', 2, TIMESTAMP '2026-12-20 00:00:00', NULL, 300.00, 0, 'A', 'B', '      7032'),
               ('   701', 1, TIMESTAMP '2026-12-03 00:00:00', TIMESTAMP '2026-11-30 18:00:00', 118.75, 118.75, 'L', 'P', NULL),
               ('   701', 2, TIMESTAMP '2027-01-03 00:00:00', TIMESTAMP '2026-11-30 18:00:00', 118.75, 118.75, 'L', 'P', NULL))
       P (NUMNOT, NUMPAR, DATVEN, PAGAME, VLRPAR, VLRPGT, FLGEST, TIPCOB, SEQCHE)
 INNER JOIN TT_VEN VEN ON VEN.CODFIL = '001' AND VEN.NUMNOT = P.NUMNOT AND VEN.CNT_RO = '0' AND VEN.SERNOT = '1'
ON CONFLICT DO NOTHING;

-- The cashier's operations of 703 and a correction letter and a SEFAZ message for 701/0.
INSERT INTO TT_OPE (CODFIL, NUMECF, TRN_ID, NUMITE, CUPFIS, VLROPE, DATOPE, TIPOPE, DOCUME, FILREC, SEQREC, FILCLI,
                    CODCLI)
SELECT '001', '000', 'T703', O.NUMITE, '703', O.VLR, VEN.DATHOR, O.TIPO, O.DOC, VEN.CODFIL, VEN.SEQUEN, VEN.FILCLI,
       VEN.CODCLI
  FROM (VALUES (1, 300.00, '{\rtf1 Recebimento em cheque}', '{\rtf1 Cheque 000451}'),
               (2, 300.00, '{\rtf1 Recebimento em cheque}', '{\rtf1 Cheque 000452}')) O (NUMITE, VLR, TIPO, DOC)
 INNER JOIN TT_VEN VEN ON VEN.CODFIL = '001' AND VEN.NUMNOT = '   703' AND VEN.CNT_RO = '0'
ON CONFLICT DO NOTHING;

INSERT INTO TT_CEE (FILVEN, SEQVEN, NUMSEQ, DATCEE, TEXCEE)
SELECT VEN.CODFIL, VEN.SEQUEN, 1, TIMESTAMP '2026-11-04 09:00:00', 'Correção do endereço de entrega.'
  FROM TT_VEN VEN
 WHERE VEN.CODFIL = '001' AND VEN.NUMNOT = '   701' AND VEN.CNT_RO = '0'
ON CONFLICT DO NOTHING;

INSERT INTO TT_GUARDA (GUA_CODFIL, GUA_NUMECF, GUA_CODSER, GUA_NUMNOT, GUA_MSG)
VALUES ('001', '000', '1', '   701', 'Autorizado o uso da NF-e')
ON CONFLICT DO NOTHING;

-- 701/0 went on the customer's account and was billed by the "CC" invoice 705.
UPDATE TT_VEN VEN SET SEQFAT = FAT.SEQUEN
  FROM TT_VEN FAT
 WHERE VEN.CODFIL = '001' AND VEN.NUMNOT = '   701' AND VEN.CNT_RO = '0'
   AND FAT.CODFIL = '001' AND FAT.SERNOT = 'CC' AND FAT.NUMNOT = '   705' AND VEN.SEQFAT IS NULL;

-- What 701/0 put on customer 12's account: one entry per instalment, both billed by the "CC"
-- invoice 705 (the first already paid), and the delivery charge noted without instalment.
INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODCHR, CODINT, DESDOM) VALUES
    ('MCC', 'STATUS', 'A', 'A', NULL, 'EM ABERTO'),
    ('MCC', 'STATUS', 'P', 'P', NULL, 'PAGO'),
    ('MCC', 'STATUS', 'C', 'C', NULL, 'CANCELADO')
ON CONFLICT DO NOTHING;

INSERT INTO TT_MCC (CODFIL, SEQUEN, FILCLI, CODCLI, TIPCCC, DATOPE, VLRLAN, HISTOR, FILUSU, CODUSU, CODVEN, SEQVEN,
                    NUMPAR, SUBPAR, STATUS, NUMDOC, COMPLE, PLACAS, NUMECF, CHKFAT, FILFAT, SEQFAT)
SELECT '001', L.SEQUEN, VEN.FILCLI, VEN.CODCLI, 1, VEN.DATHOR, L.VLRLAN, L.HISTOR, '001', '  2', VEN.CODFIL,
       VEN.SEQUEN, L.NUMPAR, L.SUBPAR, L.STATUS, L.NUMDOC, L.COMPLE, L.PLACAS, VEN.NUMECF, 'T', FAT.CODFIL, FAT.SEQUEN
  FROM (VALUES ('       701', 1, ' 0', 118.75, 'P', 'NF701-1', 'Parcela 1 da nota 701', 'ABC1D23',
                'Venda 1/000-701, parcela 1'),
               ('       702', 2, ' 0', 113.75, 'A', 'NF701-2', 'Parcela 2 da nota 701', 'ABC1D23',
                'Venda 1/000-701, parcela 2'),
               ('       703', NULL, NULL, 5.00, 'A', 'NF701', 'Taxa de entrega', 'ABC1D23',
                'Venda 1/000-701, entrega'))
       L (SEQUEN, NUMPAR, SUBPAR, VLRLAN, STATUS, NUMDOC, COMPLE, PLACAS, HISTOR)
 INNER JOIN TT_VEN VEN ON VEN.CODFIL = '001' AND VEN.NUMNOT = '   701' AND VEN.CNT_RO = '0' AND VEN.SERNOT = '1'
 INNER JOIN TT_VEN FAT ON FAT.CODFIL = '001' AND FAT.NUMNOT = '   705' AND FAT.SERNOT = 'CC'
ON CONFLICT DO NOTHING;

-- The paint of 703 carries its NCM (the roller none); a deactivated CEST still linked to paints.
UPDATE TT_IVE IVE SET CODNCM = '32091010'
  FROM TT_VEN VEN
 WHERE VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN AND VEN.CODFIL = '001' AND VEN.NUMNOT = '   703'
   AND VEN.SERNOT = '1' AND IVE.NUMITE = 1;
INSERT INTO TT_CESXNCM (CODCES, CODNCM) VALUES ('1000700', '32091010') ON CONFLICT DO NOTHING;
