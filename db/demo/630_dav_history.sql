-- DAV movement history of the demonstration store: customer 630 (OFICINA AURORA, two addresses in
-- two regions) with
--   DAV "O" 330, sold: a tinted paint (its base weighs 4.1 kg; no price in the DAV's table), a
--   paint delivered to the second address with a painting service attached and an extended
--   warranty, invoiced as 1/630; invoice 1/631 was issued from 630's first item and 1/632 from
--   631's; manifest 630 (carrier 103, driver 631) delivered the DAV, one separation line already
--   on it and one still to be tied by VINCULA_ROMANEIO;
--   DAV "S" 330 (the same number), open, with one roller and its own separation line.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, NUMDOC, SIGNAT, DATOPE, ATU_EM, FILEND, NUMEND)
VALUES ('001', '   630', 'OFICINA AURORA PINTURAS LTDA', 'AURORA', 1, '27865757000102', 1,
        TIMESTAMP '2024-03-01 00:00:00', TIMESTAMP '2024-03-01 00:00:00', '001', 1),
       ('001', '   631', 'WALDIR COSTA NUNES', 'NUNES', 0, '39053344705', 1,
        TIMESTAMP '2024-03-01 00:00:00', TIMESTAMP '2024-03-01 00:00:00', NULL, NULL)
ON CONFLICT DO NOTHING;
INSERT INTO TT_REL (FILPAR, CODPAR, TIPPAR) VALUES ('001', '   631', 'O') ON CONFLICT DO NOTHING;

INSERT INTO TT_END (FILCLI, CODCLI, CODFIL, NUMEND, TIPEND, ENDCOB, ENDCOR, USA_NF, ENDERE, NUMERO, COMPLE, BAIRRO,
                    CODCEP, CODLOG, NOMCID, SIGEST, REGIAO, CODDDD, NUMFON, SIGNAT)
VALUES ('001', '   630', '001', 1, 1, 'T', 'T', 'T', 'RUA DAS OFICINAS', '630', 'GALPÃO 2', 'SANTANA', '02012', '000',
        'SAO PAULO', 'SP', 2, '11', '29630630', 1),
       ('001', '   630', '001', 2, 6, 'F', 'F', 'F', 'RUA DO CANTEIRO', '45', NULL, 'VILA MARIANA', '04101', '000',
        'SAO PAULO', 'SP', 3, '11', '50450045', 1)
ON CONFLICT DO NOTHING;

INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, DATENT, FLGEST, ATU_EM, DATVAL, VLRTOT, VLRDES,
                    VLRFRE, SINAL, QTDPAR, VLRPAR, DATPRI, FILPGT, CODPGT, FILVEN, CODVEN, FILUSU, CODUSU, FILAPR,
                    CODAPR, APROVA, TIPENT, FILENT, NUMENT, FILCOB, NUMCOB, FILPRE, CODPRE, OBSORC, SIGNAT)
VALUES ('001', 'O', '00000330', '001', '   630', TIMESTAMP '2026-11-20 10:30:00', TIMESTAMP '2026-11-25 00:00:00',
        'E', TIMESTAMP '2026-11-20 10:30:00', TIMESTAMP '2026-11-30 00:00:00', 370.91, 0, 0, 50.00, 2, 160.46,
        TIMESTAMP '2026-12-20 00:00:00', '001', '  3', '001', '  2', '001', '  3', '001', '  3', 'A', 1, '001', 1,
        '001', 1, '001', 1, 'Entregar pela manhã.', 2),
       ('001', 'S', '00000330', '001', '   630', TIMESTAMP '2026-11-22 14:00:00', TIMESTAMP '2026-11-28 00:00:00',
        'A', TIMESTAMP '2026-11-22 14:00:00', TIMESTAMP '2026-12-02 00:00:00', 74.70, 0, 0, 0, 1, 74.70,
        TIMESTAMP '2026-11-22 00:00:00', '001', '  1', '001', '  2', '001', '  2', NULL, NULL, NULL, 0, '001', 1,
        '001', 1, '001', 1, NULL, 2)
ON CONFLICT DO NOTHING;

DO $$
DECLARE
    v630 VARCHAR(10);
    v631 VARCHAR(10);
    v632 VARCHAR(10);
    ultimo NUMERIC;
BEGIN
    IF EXISTS (SELECT 1 FROM TT_VEN WHERE CODFIL = '001' AND NUMNOT = '   630') THEN
        RETURN;
    END IF;
    -- the sale of DAV 330 and the two documents issued from it
    INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, DATVEN, DATHOR, NATURE, FILCLI, CODCLI, FILVEN, CODVEN,
                        FILUSU, CODUSU, FLGEST, VLRNOT, VLRLIQ, UFLOJA, CNT_RO)
    VALUES ('001', '000', '1', '   630', TIMESTAMP '2026-11-20 11:00:00', TIMESTAMP '2026-11-20 11:00:00', 1, '001',
            '   630', '001', '  2', '001', '  2', 'Q', 320.91, 320.91, 'T', '0')
    RETURNING SEQUEN INTO v630;
    INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, DATVEN, DATHOR, NATURE, FILCLI, CODCLI, FILVEN, CODVEN,
                        FILUSU, CODUSU, FLGEST, VLRNOT, VLRLIQ, UFLOJA, CNT_RO)
    VALUES ('001', '000', '1', '   631', TIMESTAMP '2026-11-24 09:00:00', TIMESTAMP '2026-11-24 09:00:00', 3, '001',
            '   630', '001', '  2', '001', '  3', 'A', 120.00, 120.00, 'T', '0')
    RETURNING SEQUEN INTO v631;
    INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, DATVEN, DATHOR, NATURE, FILCLI, CODCLI, FILVEN, CODVEN,
                        FILUSU, CODUSU, FLGEST, VLRNOT, VLRLIQ, UFLOJA, CNT_RO)
    VALUES ('001', '000', '1', '   632', TIMESTAMP '2026-11-26 16:00:00', TIMESTAMP '2026-11-26 16:00:00', 1, '001',
            '   630', '001', '  2', '001', '  3', 'C', 120.00, 120.00, 'F', '0')
    RETURNING SEQUEN INTO v632;

    INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, QTDMOV, VLRMOV,
                        VEN_DATHOR, FILPED, TIPPED, NUMPED, ITEPED, FILORI, NUMORI, ITEORI, SIGNAT)
    VALUES ('001', v630, 1, '001', '  850', 0, 0, 2, 120.00, 2, 240.00, TIMESTAMP '2026-11-20 11:00:00', '001', 'O',
            '00000330', 1, NULL, NULL, NULL, 2),
           ('001', v630, 2, '001', '  101', 1, 1, 1, 80.91, 1, 80.91, TIMESTAMP '2026-11-20 11:00:00', '001', 'O',
            '00000330', 2, NULL, NULL, NULL, 2),
           ('001', v631, 1, '001', '  850', 0, 0, 1, 120.00, 1, 120.00, TIMESTAMP '2026-11-24 09:00:00', NULL, NULL,
            NULL, NULL, '001', v630, 1, 2),
           ('001', v632, 1, '001', '  850', 0, 0, 1, 120.00, 1, 120.00, TIMESTAMP '2026-11-26 16:00:00', NULL, NULL,
            NULL, NULL, '001', v631, 1, 2);

    -- the DAV's lines: the tinted paint, the paint for the second address and its service
    INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, QTDENT, FLGEST,
                        CODMUL, TIPENT, VLRITE, VLRENT, VLRPGT, VLRCUS, FILUSU, CODUSU, DATINC, ATU_EM, SIGNAT, FILIVE,
                        SEQIVE, NUMIVE, FILEND, NUMEND, SERITE)
    VALUES ('001', '00000330', 'O', 1, 1, '001', '  850', 0, 0, 2, 2, 'E', 0, 1, 120.00, 120.00, 240.00, 240.00, '001',
            '  2', TIMESTAMP '2026-11-20 10:30:00', TIMESTAMP '2026-11-20 10:30:00', 2, '001', v630, 1, '001', 1, NULL),
           ('001', '00000330', 'O', 2, 2, '001', '  101', 1, 1, 1, 1, 'E', 0, 1, 80.91, 89.90, 89.90, 80.91, '001',
            '  2', TIMESTAMP '2026-11-20 10:30:00', TIMESTAMP '2026-11-20 10:30:00', 2, '001', v630, 2, '001', 2, NULL),
           ('001', '00000330', 'O', 3, 3, '001', '  301', 0, 0, 1, 1, 'E', 0, 1, 50.00, 50.00, 50.00, 50.00, '001',
            '  2', TIMESTAMP '2026-11-20 10:30:00', TIMESTAMP '2026-11-20 10:30:00', 2, NULL, NULL, NULL, '001', 1, 2),
           ('001', '00000330', 'S', 1, 1, '001', '  201', 0, 0, 3, 0, 'A', 0, 0, 24.90, 24.90, 74.70, 74.70, '001',
            '  2', TIMESTAMP '2026-11-22 14:00:00', TIMESTAMP '2026-11-22 14:00:00', 2, NULL, NULL, NULL, '001', 1,
            NULL);

    -- the tint formula of the first line (base 851)
    INSERT INTO TT_BSC (CODFIL, ID, FILUSU, CODUSU, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, PRECOV, VLRMOV, FILPED,
                        TIPPED, NUMPED, ITEPED, FLGEST, FILTIN, SEQTIN, DATINC, ATU_EM, FILPRE, CODPRE)
    VALUES ('001', '       630', '001', '  2', '001', '  851', 0, 0, 2, 120.00, 240.00, '001', 'O', '00000330', 1,
            'F', '001', '         1', TIMESTAMP '2026-11-20 10:30:00', TIMESTAMP '2026-11-20 10:30:00', '001', 1);

    -- the extended warranty of the second line
    INSERT INTO TT_SAV (CODFIL, FILPED, TIPPED, NUMPED, NUMITE, FLGEST, CODSAD, VALSAD, VALSADORI, VALIDA, TIPVAL,
                        NUMSER, SOMTOT, FILCLI, CODCLI, DATINC)
    VALUES ('001', '001', 'O', '00000330', 2, 'A', 1, 15.00, 15.00, 1, 3, 'SN-AURORA-02', 'T', '001', '   630',
            TIMESTAMP '2026-11-20 10:30:00');

    -- manifest 630 delivered the DAV
    INSERT INTO TT_ROM (CODFIL, SEQUEN, DATROM, DATOPE, FLGEST, PLACAS, VLRFRE, OBSERV, FILUSU, CODUSU, FILTRA, CODTRA,
                        TIPTRA, FILMOT, CODMOT, TIPMOT)
    VALUES ('001', '0000000630', TIMESTAMP '2026-11-25 08:00:00', TIMESTAMP '2026-11-25 08:00:00', 'E', 'ABC1D23',
            25.00, 'ROTA ZONA NORTE', '001', '  2', '001', '   103', 'T', '001', '   631', 'O');
    INSERT INTO TT_IRO (CODFIL, SEQUEN, FILROM, SEQROM, FILCLI, CODCLI, FILPED, TIPPED, NUMPED, DATENT, FLGEST, ENTREG, FILUSU,
                        CODUSU)
    VALUES ('001', (SELECT LPAD((COALESCE(MAX(CAST(TRIM(SEQUEN) AS NUMERIC)), 0) + 1)::TEXT, 10, ' ') FROM TT_IRO
                     WHERE TRIM(SEQUEN) ~ '^[0-9]+$'),
            '001', '0000000630', '001', '   630', '001', 'O', '00000330', TIMESTAMP '2026-11-25 15:00:00', 'E',
            'E', '001', '  2');

    -- separation lines: the sold tinted paint, on the manifest; the DAV's paint, not yet tied to
    -- it; the roller of the service order
    SELECT COALESCE(MAX(CAST(TRIM(SEQUEN) AS NUMERIC)), 0) INTO ultimo FROM TT_IVO WHERE TRIM(SEQUEN) ~ '^[0-9]+$';
    INSERT INTO TT_IVO (FILVOL, SEQUEN, FILIVE, SEQIVE, NUMIVE, FLGEST, CONTEM, QTDFAL, FILROM, SEQROM, DATSEP, SIGNAT)
    VALUES ('001', LPAD((ultimo + 1)::TEXT, 10), '001', v630, 1, 'E', 2, 0, '001', '0000000630', TIMESTAMP '2026-11-24 17:00:00', 1);
    INSERT INTO TT_IVO (FILVOL, SEQUEN, FILPED, TIPPED, NUMPED, NUMITE, FLGEST, CONTEM, QTDFAL, DATSEP, SIGNAT)
    VALUES ('001', LPAD((ultimo + 2)::TEXT, 10), '001', 'O', '00000330', 2, 'P', 1, 0,
            TIMESTAMP '2026-11-24 17:10:00', 1),
           ('001', LPAD((ultimo + 3)::TEXT, 10), '001', 'S', '00000330', 1, 'A', NULL, 0, NULL, 1);
END
$$;
