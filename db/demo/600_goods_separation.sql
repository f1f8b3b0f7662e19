-- Goods separation of the demonstration store: two separators (one of them without the right
-- "083 - Separação"), an order never picked, an order boxed, an order already separated, an
-- invoiced and a cancelled order, an invoice with a packed line and a replenishment order with
-- a delivered line.
--   SEPARADOR: external code 0000000010, password "separa" (rights 83 and 176)
--   ESTOQUISTA: external code 0000000011, password "estoque" (no right 83)
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, NOMUSU, CODEXT, CSENHA, NIVUSU, SIGNAT, CFGINI, USANDB)
VALUES ('001', ' 10', 'SEPARADOR', 'SEPARADOR DO DEPÓSITO', '0000000010', UPPER(MD5('separa')), 1, 2, 'F', 'F'),
       ('001', ' 11', 'ESTOQUISTA', 'ESTOQUISTA SEM SEPARAÇÃO', '0000000011', UPPER(MD5('estoque')), 1, 2, 'F', 'F')
ON CONFLICT DO NOTHING;

INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT)
SELECT '001', USU.CODUSU, PRM.NUMPRM, 'S'
  FROM TT_USU USU, TD_PRM PRM
 WHERE USU.FILUSU = '001'
   AND ((USU.CODUSU = ' 10' AND PRM.NUMPRM IN (83, 176, 306, 310))
     OR (USU.CODUSU = ' 11' AND PRM.NUMPRM IN (3, 40, 310)))
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Orders: 301 never picked; 302 boxed; 303 separated; 304 invoiced; 305 cancelled
-- ---------------------------------------------------------------------------
INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, FLGEST, ATU_EM, DATVAL, VLRTOT, FILPGT, CODPGT,
                    FILVEN, CODVEN, FILUSU, CODUSU, TIPENT, SIGNAT, FILPRE, CODPRE, DATENT, DATPRI, SINAL)
SELECT '001', 'O', D.NUMPED, '001', D.CODCLI, LOCALTIMESTAMP(0) - INTERVAL '1 day', D.FLGEST,
       LOCALTIMESTAMP(0) - INTERVAL '1 day', DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '9 days', D.VLRTOT,
       '001', '  1', '001', '  2', '001', '  2', 1, 2, '001', 1,
       DATE_TRUNC('day', LOCALTIMESTAMP) + INTERVAL '2 days', DATE_TRUNC('day', LOCALTIMESTAMP), D.VLRTOT
  FROM (VALUES ('00000301', '    12', 'A', 944.20), ('00000302', '    20', 'A', 179.80),
               ('00000303', '   101', 'A', 110.00), ('00000304', '    12', 'E', 89.90),
               ('00000305', '    13', 'C', 45.00)) D (NUMPED, CODCLI, FLGEST, VLRTOT)
ON CONFLICT DO NOTHING;

INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, QTDENT, FLGEST,
                    FILRES, CODMUL, TIPENT, VLRITE, VLRENT, VLRPGT, VLRCUS, FILUSU, CODUSU, DATINC, ATU_EM, SIGNAT)
SELECT '001', L.NUMPED, 'O', L.NUMITE, L.NUMITE, '001', L.CODMAT, L.CODCOR, L.CODTAM, L.QTDITE, 0, L.FLGEST,
       '001', 0, 1, L.VLRITE, L.VLRITE, L.QTDITE * L.VLRITE, L.QTDITE * L.VLRITE, '001', '  2',
       LOCALTIMESTAMP(0) - INTERVAL '1 day', LOCALTIMESTAMP(0) - INTERVAL '1 day', 2
  FROM (VALUES ('00000301', 1, '  101', 1, 1, 6, 89.90, 'A'),   -- ACR-BR-18
               ('00000301', 2, '  201', 0, 0, 4, 19.95, 'A'),   -- ROLO-23
               ('00000301', 3, '  601', 0, 0, 10, 8.50, 'A'),   -- PINCEL-2
               ('00000301', 4, '  401', 0, 0, 2, 45.00, 'A'),   -- MASSA-25
               ('00000301', 5, '  301', 0, 0, 1, 150.00, 'A'),  -- a service: nothing to pick
               ('00000302', 1, '  101', 1, 1, 2, 89.90, 'A'),
               ('00000303', 1, '  501', 0, 0, 4, 27.50, 'A'),
               ('00000304', 1, '  101', 1, 1, 1, 89.90, 'E'),
               ('00000305', 1, '  401', 0, 0, 1, 45.00, 'A'))
       L (NUMPED, NUMITE, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, FLGEST)
ON CONFLICT DO NOTHING;
-- the putty is sold from its lot
UPDATE TT_IOR SET FILLOT = '001', SEQLOT = '        10'
 WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED IN ('00000301', '00000305') AND CODMAT = '  401' AND FILLOT IS NULL;

-- the open orders pay their total at once, on their first due date
INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATORI, DATVEN, VLRPAR, JURPAR)
SELECT ORC.CODFIL, ORC.TIPPED, ORC.NUMPED, 1, ORC.DATPRI, ORC.DATPRI, ORC.VLRTOT, 0
  FROM TT_ORC ORC
 WHERE ORC.CODFIL = '001' AND ORC.TIPPED = 'O' AND ORC.NUMPED IN ('00000301', '00000302', '00000303')
ON CONFLICT DO NOTHING;

-- the boxed order's line went into a volume; the separated order's line is done
INSERT INTO TT_IVO (FILVOL, FILPED, TIPPED, NUMPED, NUMITE, CONTEM, QTDFAL, FILUSU, CODUSU, FLGEST, SEQVOL)
SELECT '001', '001', 'O', V.NUMPED, 1, V.CONTEM, 0, '001', ' 10', V.FLGEST, V.SEQVOL
  FROM (VALUES ('00000302', 2, 'A', '         1'), ('00000303', 4, 'E', NULL)) V (NUMPED, CONTEM, FLGEST, SEQVOL)
 WHERE NOT EXISTS (SELECT 1 FROM TT_IVO X WHERE X.FILPED = '001' AND X.TIPPED = 'O' AND X.NUMPED = V.NUMPED);

-- ---------------------------------------------------------------------------
-- Invoice 1/000-301: five rollers, and two 3,6 L paints sold in the 18 L package
-- ---------------------------------------------------------------------------
WITH VEN AS (
    INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, DATVEN, DATHOR, NATURE, FILCLI, CODCLI, FLGEST)
    VALUES ('001', '000', '1', '   301', LOCALTIMESTAMP(0) - INTERVAL '2 hours', LOCALTIMESTAMP(0) - INTERVAL '2 hours',
            1, '001', '    20', 'E')
    ON CONFLICT DO NOTHING
    RETURNING CODFIL, SEQUEN)
INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, QTDMOV, VLRMOV, EMBORI,
                    EMBQTD)
SELECT VEN.CODFIL, VEN.SEQUEN, I.NUMITE, '001', I.CODMAT, I.CODCOR, I.CODTAM, I.QTDMOV, I.VLRMOV, I.QTDMOV, I.VLRMOV,
       I.EMBORI, I.EMBQTD
  FROM VEN,
       (VALUES (1, '  201', 0, 0, 5, 19.95, NULL, NULL), (2, '  101', 1, 2, 10, 24.50, 1, 2))
       I (NUMITE, CODMAT, CODCOR, CODTAM, QTDMOV, VLRMOV, EMBORI, EMBQTD);

-- ---------------------------------------------------------------------------
-- Replenishment order 401 of branch 001: three lines, the second already delivered
-- ---------------------------------------------------------------------------
INSERT INTO TT_PED (CODFIL, NUMPED, DATPED, FILFOR, CODFOR, FLGEST)
VALUES ('001', '     401', LOCALTIMESTAMP(0) - INTERVAL '3 days', '001', '     0', 'A')
ON CONFLICT DO NOTHING;

INSERT INTO TT_IPE (CODFIL, NUMPED, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDPED, QTDITE, VLRUNI, VLRITE,
                    FILENT, FLGEST)
SELECT '001', '     401', L.NUMITE, '001', L.CODMAT, L.CODCOR, L.CODTAM, 0, L.QTDITE, L.QTDITE, L.VLRUNI,
       L.QTDITE * L.VLRUNI, '001', L.FLGEST
  FROM (VALUES (1, '  501', 0, 0, 20, 25.00, 'A'), (2, '  401', 0, 0, 10, 20.00, 'E'),
               (3, '  601', 0, 0, 12, 4.10, 'A')) L (NUMITE, CODMAT, CODCOR, CODTAM, QTDITE, VLRUNI, FLGEST)
ON CONFLICT DO NOTHING;
