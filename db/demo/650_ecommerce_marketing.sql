-- Online-store sales and marketing flags of the demonstration store (the invoiced DAVs concluded,
-- "O"): customers 650 (a person)
-- and 651 (a company) bought on the site (origin 3) these DAVs:
--   "O" 650 awaiting approval (T), paid by card, not invoiced;
--   "O" 651 payment confirmed (P), paid by boleto and PIX (two receipts), invoiced by NF-e 650;
--   "O" 652 invoiced (F), no receipt, invoiced by NF-e 651;
--   "O" 653 shipped (E) with its tracking code, invoiced by NF-e 652, already handed to the
--   marketing platform and finished there;
--   "O" 654 received by the customer (R), invoiced by a paper invoice 653 (type N);
--   "O" 655 not from the site, invoiced by NF-e 654 still unauthorised;
--   "O" 656 invoiced by NF-e 655, and "P" 656, a pre-sale of the same number never invoiced.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, NUMDOC, SIGNAT, DATOPE, ATU_EM, FILEND, NUMEND)
VALUES ('001', '   650', 'MARINA', 'SALGADO REIS', 0, '52998224725', 1, TIMESTAMP '2025-06-01 00:00:00',
        TIMESTAMP '2025-06-01 00:00:00', NULL, NULL),
       ('001', '   651', 'ATELIÊ CASA VIVA DECORAÇÕES LTDA', 'CASA VIVA', 1, '11444777000161', 1,
        TIMESTAMP '2025-06-01 00:00:00', TIMESTAMP '2025-06-01 00:00:00', NULL, NULL)
ON CONFLICT DO NOTHING;

INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, DATENT, FLGEST, ATU_EM, VLRTOT, VLRDES, SINAL,
                    QTDPAR, VLRPAR, FILPGT, CODPGT, FILVEN, CODVEN, FILUSU, CODUSU, TIPENT, ORIVEN, FLGECO, ENVECO,
                    DATENV, PRZENT, CODRAS, CODSVE, RDSINT, RDSENV, RDSDTI, SIGNAT)
VALUES ('001', 'O', '00000650', '001', '   650', TIMESTAMP '2026-12-01 09:12:00', TIMESTAMP '2026-12-10 00:00:00',
        'A', TIMESTAMP '2026-12-01 09:12:00', 189.80, 0, 0, 2, 94.90, '001', '  1', '001', '  2', '001', '  2', 1,
        3, 'T', 'T', NULL, NULL, NULL, NULL, 'F', NULL, NULL, 2),
       ('001', 'O', '00000651', '001', '   651', TIMESTAMP '2026-12-02 14:40:00', TIMESTAMP '2026-12-12 00:00:00',
        'O', TIMESTAMP '2026-12-02 14:40:00', 249.70, -10.00, 0, 1, 249.70, '001', '  1', '001', '  2', '001', '  2',
        1, 3, 'P', 'T', NULL, NULL, NULL, NULL, 'F', '', NULL, 2),
       ('001', 'O', '00000652', '001', '   650', TIMESTAMP '2026-12-03 11:05:00', TIMESTAMP '2026-12-13 00:00:00',
        'O', TIMESTAMP '2026-12-03 11:05:00', 89.90, 0, 0, 1, 89.90, '001', '  1', '001', '  2', '001', '  2', 1, 3,
        'F', 'T', NULL, NULL, NULL, NULL, 'F', NULL, NULL, 2),
       ('001', 'O', '00000653', '001', '   651', TIMESTAMP '2026-12-04 16:30:00', TIMESTAMP '2026-12-11 00:00:00',
        'O', TIMESTAMP '2026-12-04 16:30:00', 459.00, 0, 0, 3, 153.00, '001', '  1', '001', '  2', '001', '  2', 1,
        3, 'E', 'F', TIMESTAMP '2026-12-05 10:00:00', 6, 'QB653000653BR', '03220', 'T', 'T',
        TIMESTAMP '2026-12-06 08:00:00', 2),
       ('001', 'O', '00000654', '001', '   650', TIMESTAMP '2026-12-05 08:50:00', TIMESTAMP '2026-12-09 00:00:00',
        'O', TIMESTAMP '2026-12-05 08:50:00', 74.70, 0, 0, 1, 74.70, '001', '  1', '001', '  2', '001', '  2', 1, 3,
        'R', 'F', TIMESTAMP '2026-12-06 09:00:00', 3, 'QB654000654BR', '03298', 'F', NULL, NULL, 2),
       ('001', 'O', '00000655', '001', '   651', TIMESTAMP '2026-12-06 10:00:00', NULL, 'O',
        TIMESTAMP '2026-12-06 10:00:00', 120.00, 0, 0, 1, 120.00, '001', '  1', '001', '  2', '001', '  2', 0, 1,
        NULL, 'F', NULL, NULL, NULL, NULL, 'F', NULL, NULL, 2),
       ('001', 'O', '00000656', '001', '   650', TIMESTAMP '2026-12-07 15:20:00', TIMESTAMP '2026-12-15 00:00:00',
        'O', TIMESTAMP '2026-12-07 15:20:00', 161.82, 0, 0, 2, 80.91, '001', '  1', '001', '  2', '001', '  2', 1, 3,
        'F', 'T', NULL, NULL, NULL, NULL, 'F', NULL, NULL, 2),
       ('001', 'P', '00000656', '001', '   650', TIMESTAMP '2026-12-07 15:00:00', NULL, 'A',
        TIMESTAMP '2026-12-07 15:00:00', 80.91, 0, 0, 1, 80.91, '001', '  1', '001', '  2', '001', '  2', 0, 1,
        NULL, 'F', NULL, NULL, NULL, NULL, 'F', NULL, NULL, 2)
ON CONFLICT DO NOTHING;
-- the online store's documents are priced on the retail table
UPDATE TT_ORC SET FILPRE = '001', CODPRE = 1
 WHERE CODFIL = '001' AND NUMPED BETWEEN '00000650' AND '00000656' AND FILPRE IS NULL;
-- the open one pays in two instalments from next month
UPDATE TT_ORC SET DATPRI = DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '30 days',
                  DATSEG = DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '60 days'
 WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000650' AND DATPRI IS NULL;
INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATORI, DATVEN, VLRPAR, JURPAR)
SELECT '001', 'O', '00000650', N, DATE_TRUNC('day', LOCALTIMESTAMP) + N * INTERVAL '30 days',
       DATE_TRUNC('day', LOCALTIMESTAMP) + N * INTERVAL '30 days', 94.90, 0
  FROM GENERATE_SERIES(1, 2) N
ON CONFLICT DO NOTHING;

INSERT INTO TT_RDV (CODFIL, TIPPED, NUMPED, SEQUEN, DATREC, VLRREC, TIPRDV, NUMDOC, DATVEN, DATEMI, VLRDOC, QTDPAR,
                    VLRJUR, DATPAG, NUMAUT, ID_TRN, NUMCPV, NUMTRN, NUMCAR, CODNAC, LOGREF, BANEMI, CIDTIT, ENDTIT,
                    CEPTIT, ESTTIT)
VALUES ('001', 'O', '00000650', 1, TIMESTAMP '2026-12-01 09:13:00', 189.80, 'C', 'PED-650', NULL,
        TIMESTAMP '2026-12-01 09:13:00', 189.80, 2, 0, NULL, '650113', '000650113', '650113', 'TID650113',
        '5502********6501', '076', 'LR650', '341', 'SAO PAULO', 'RUA DAS ACÁCIAS, 65', '04650000', 'SP'),
       ('001', 'O', '00000651', 1, TIMESTAMP '2026-12-02 15:00:00', 150.00, 'B', '34191.65101', TIMESTAMP '2026-12-05 00:00:00',
        TIMESTAMP '2026-12-02 14:41:00', 150.00, 1, 0, TIMESTAMP '2026-12-03 10:20:00', NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, '341', 'CAMPINAS', 'AV. DAS PALMEIRAS, 651', '13065100', 'SP'),
       ('001', 'O', '00000651', 2, TIMESTAMP '2026-12-02 14:45:00', 99.70, 'P', 'PIX-651', NULL,
        TIMESTAMP '2026-12-02 14:44:00', 99.70, 1, 0, TIMESTAMP '2026-12-02 14:45:00', NULL, 'E651202612021445',
        NULL, NULL, NULL, NULL, NULL, NULL, 'CAMPINAS', 'AV. DAS PALMEIRAS, 651', '13065100', 'SP'),
       ('001', 'O', '00000653', 1, TIMESTAMP '2026-12-04 16:31:00', 459.00, 'C', 'PED-653', NULL,
        TIMESTAMP '2026-12-04 16:31:00', 459.00, 3, 0, TIMESTAMP '2026-12-04 16:31:00', '653991', '000653991',
        '653991', 'TID653991', '4111********6531', '076', 'LR653', '237', 'CAMPINAS', 'AV. DAS PALMEIRAS, 651',
        '13065100', 'SP'),
       ('001', 'O', '00000654', 1, TIMESTAMP '2026-12-05 08:51:00', 74.70, 'P', 'PIX-654', NULL,
        TIMESTAMP '2026-12-05 08:51:00', 74.70, 1, 0, TIMESTAMP '2026-12-05 08:51:00', NULL, 'E654202612050851',
        NULL, NULL, NULL, NULL, NULL, NULL, 'SAO PAULO', 'RUA DAS ACÁCIAS, 65', '04650000', 'SP')
ON CONFLICT DO NOTHING;

DO $$
DECLARE
    numero INTEGER;
    dav VARCHAR(8);
    venda VARCHAR(10);
    material VARCHAR(5);
    grade INTEGER;
    valor NUMERIC;
BEGIN
    IF EXISTS (SELECT 1 FROM TT_IOR WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000650') THEN
        RETURN;
    END IF;
    -- one line per DAV (the pre-sale too); the invoiced ones point to the sale that invoiced them
    FOR numero IN 650..656 LOOP
        dav := LPAD(numero::TEXT, 8, '0');
        -- the cement for the lines still to invoice, so the paint's pending quantities stay as
        -- the stock screens show them
        material := CASE WHEN numero % 2 = 0 AND numero NOT IN (650, 656) THEN '  101' ELSE '  201' END;
        grade := CASE WHEN material = '  101' THEN 1 ELSE 0 END;
        valor := (SELECT VLRTOT - VLRDES FROM TT_ORC WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = dav);
        venda := NULL;
        IF numero >= 651 THEN
            -- NF-e 650..655 (series 1), authorised except 654's; 653 is a paper invoice
            INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, DATVEN, DATHOR, NATURE, CODNAT, FILCLI, CODCLI,
                                FILVEN, CODVEN, FILUSU, CODUSU, FLGEST, TIPNOT, FLGNFE, VLRNOT, VLRLIQ, CNT_RO)
            SELECT '001', '000', '1', LPAD((numero - 1)::TEXT, 6), PED_EM + INTERVAL '1 hour',
                   PED_EM + INTERVAL '1 hour', 1, 1, FILCLI, CODCLI, '001', '  2', '001', '  3',
                   CASE WHEN numero = 652 THEN 'Q' ELSE 'A' END, CASE WHEN numero = 654 THEN 'N' ELSE 'A' END,
                   CASE WHEN numero = 655 THEN '0' ELSE '1' END, valor, valor, '0'
              FROM TT_ORC WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = dav
            RETURNING SEQUEN INTO venda;
            INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, QTDMOV, VLRMOV,
                                FILPED, TIPPED, NUMPED, ITEPED, SIGNAT)
            VALUES ('001', venda, 1, '001', material, grade, grade, 1, valor, 1, valor, '001', 'O', dav, 1, 2);
        END IF;
        INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, QTDENT,
                            FLGEST, FILRES, CODMUL, TIPENT, VLRITE, VLRENT, VLRPGT, VLRCUS, FILUSU, CODUSU, DATINC,
                            ATU_EM, SIGNAT, FILIVE, SEQIVE, NUMIVE)
        VALUES ('001', dav, 'O', 1, 1, '001', material, grade, grade, 1, CASE WHEN venda IS NULL THEN 0 ELSE 1 END,
                CASE WHEN venda IS NULL THEN 'A' ELSE 'F' END, '001', 0, 1, valor, valor, valor, valor, '001', '  2',
                TIMESTAMP '2026-12-01 09:00:00', TIMESTAMP '2026-12-01 09:00:00', 2,
                CASE WHEN venda IS NULL THEN NULL ELSE '001' END, venda, CASE WHEN venda IS NULL THEN NULL ELSE 1 END);
    END LOOP;
    INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, QTDENT, FLGEST,
                        FILRES, CODMUL, TIPENT, VLRITE, VLRENT, VLRPGT, VLRCUS, FILUSU, CODUSU, DATINC, ATU_EM, SIGNAT)
    VALUES ('001', '00000656', 'P', 1, 1, '001', '  201', 0, 0, 1, 0, 'A', '001', 0, 0, 80.91, 80.91, 80.91, 80.91,
            '001', '  2', TIMESTAMP '2026-12-07 15:00:00', TIMESTAMP '2026-12-07 15:00:00', 2);
END $$;
