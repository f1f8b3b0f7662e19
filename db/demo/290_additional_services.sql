-- Additional services of the demo store: kinds sold on their own (by days, months and years,
-- discount down to 10 %, surcharge up to 5 %, IOF in the value), services sold with a DAV,
-- with a sale and on their own (one paid at the cashier), their change log, and the rights
-- of the seller to sell and consult them.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

-- Kinds sold stand-alone.
INSERT INTO TD_SAD (CODTAB, DESSAD, SADATI, SUGORC, TIPVAL, VALIDA) VALUES
    (5, 'ASSISTÊNCIA PINTURA 24 HORAS', 'T', 'F', 1, 30),
    (6, 'SEGURO PROTEÇÃO MENSAL', 'T', 'F', 2, 1),
    (7, 'SEGURO RESIDENCIAL ANUAL', 'T', 'F', 2, 12),
    (8, 'GARANTIA DE PINTURA', 'T', 'F', 3, 2)
ON CONFLICT DO NOTHING;
UPDATE TD_SAD SET VENAVU = 'T', DESMIN = 10, ACRMAX = 5, PERIOF = 7.38, CODRTT = 1,
       VALSAD = CASE CODTAB WHEN 5 THEN 49.90 WHEN 6 THEN 100.00 WHEN 7 THEN 480.00 ELSE 250.00 END
 WHERE CODTAB IN (5, 6, 7, 8);

-- States of a service.
INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODCHR, CODINT, DESDOM) VALUES
    ('SAV', 'FLGEST', 'A', 'A', NULL, 'Aberto'),
    ('SAV', 'FLGEST', 'F', 'F', NULL, 'Faturado'),
    ('SAV', 'FLGEST', 'C', 'C', NULL, 'Cancelado')
ON CONFLICT DO NOTHING;

-- The seller sells and consults additional services; the supervisor also changes their value.
INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT)
SELECT '001', '  2', NUMPRM, 'S'
  FROM TD_PRM
 WHERE NUMPRM IN (364, 365)
ON CONFLICT DO NOTHING;

-- The services below are logged in the seller's name (the change log reads the session's user).
CREATE TEMPORARY TABLE TMP_UID (CODUID NUMERIC, APEUSU VARCHAR(10), ASSINS CHAR(1));
INSERT INTO TMP_UID (CODUID, APEUSU, ASSINS) VALUES (0, 'VENDEDOR', 'F');

-- Sold with a DAV and invoiced by its sale: the extended warranty of the paint of DAV 3.
INSERT INTO TT_SAV (CODFIL, SEQUEN, FILPED, TIPPED, NUMPED, NUMITE, FILVEN, SEQVEN, NUMIVE, FLGEST, CODSAD,
                    VALSAD, VALSADORI, PERSADORI, PERIOF, VLRIOF, VALIDA, TIPVAL, DATINI, DATFIM, NUMSER,
                    CDIMEI, SOMTOT, DATINC)
SELECT '001', NULL, '001', 'O', '00000003', 1, VEN.CODFIL, VEN.SEQUEN, 1, 'A', 1, 28.76, 28.76, 8, 7.38, 2.12,
       1, 3, TIMESTAMP '2026-10-21 00:00:00', TIMESTAMP '2027-10-21 00:00:00', 'ACR-7781-2026', NULL, 'T',
       TIMESTAMP '2026-10-20 10:05:00'
  FROM TT_VEN VEN
 WHERE VEN.CODFIL = '001' AND VEN.NUMECF = '000' AND VEN.SERNOT = '1' AND VEN.NUMNOT = '0000000123'
   AND NOT EXISTS (SELECT 1 FROM TT_SAV WHERE FILPED = '001' AND TIPPED = 'O' AND NUMPED = '00000003');

-- Sold at the counter with two sales: a theft insurance, and a warranty cancelled later.
INSERT INTO TT_SAV (CODFIL, SEQUEN, FILVEN, SEQVEN, NUMIVE, FLGEST, CODSAD, VALSAD, VALSADORI, PERIOF, VLRIOF,
                    VALIDA, TIPVAL, DATINI, DATFIM, NUMSER, CDIMEI, SOMTOT, DATINC)
SELECT '001', NULL, VEN.CODFIL, VEN.SEQUEN, 1, 'F', S.CODSAD, S.VALSAD, S.VALSAD, 7.38, ROUND(S.VALSAD * 0.0738, 2),
       S.VALIDA, S.TIPVAL, DATE_TRUNC('day', VEN.DATVEN), DATE_TRUNC('day', VEN.DATVEN) + S.DIAS * INTERVAL '1 day',
       S.NUMSER, S.CDIMEI, 'T', VEN.DATVEN
  FROM TT_VEN VEN
       INNER JOIN (VALUES ('0000000501', 2, 12.00, 12, 2, 360, 'SR-501-01', '356938035643809'),
                          ('0000000502', 1, 64.00, 1, 3, 365, 'GE-502-01', NULL))
                  S (NUMNOT, CODSAD, VALSAD, VALIDA, TIPVAL, DIAS, NUMSER, CDIMEI)
               ON S.NUMNOT = VEN.NUMNOT
 WHERE VEN.CODFIL = '001' AND VEN.NUMECF = '000' AND VEN.SERNOT = '1'
   AND NOT EXISTS (SELECT 1 FROM TT_SAV SAV WHERE SAV.FILVEN = VEN.CODFIL AND SAV.SEQVEN = VEN.SEQUEN);

-- Stand-alone services: an annual home insurance, a monthly protection and a painting warranty
-- (the codes come from the identifier sequence, as the sale screen takes them).
INSERT INTO TT_SAV (CODFIL, SEQUEN, CODAVU, FLGEST, CODSAD, VALSAD, VALSADORI, PERIOF, VLRIOF, VALIDA, TIPVAL,
                    DATINI, DATFIM, NUMSER, OBSERV, SOMTOT, FILCLI, CODCLI, DATINC)
SELECT '001', NULL, NEXTVAL('squid')::text, 'A', S.CODSAD, S.VALSAD, S.VALSAD, 7.38, ROUND(S.VALSAD * 0.0738, 2),
       DSAD.VALIDA, DSAD.TIPVAL, S.DATINC::date, S.DATINC::date + S.DIAS, S.NUMSER, S.OBSERV, 'T', '001',
       S.CODCLI, S.DATINC
  FROM (VALUES (7, 480.00, '    12', TIMESTAMP '2026-02-10 09:30:00', 360, NULL,
                '{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 Im\''f3vel da Rua das Ac\''e1cias, 120.\par}'),
               (6, 100.00, '    20', TIMESTAMP '2026-03-02 14:10:00', 30, NULL, NULL),
               (8, 250.00, '   601', TIMESTAMP '2026-03-05 11:45:00', 730, 'OBRA-601-2026',
                '{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 Pintura externa da casa, 2 dem\''e3os.\par}'))
       S (CODSAD, VALSAD, CODCLI, DATINC, DIAS, NUMSER, OBSERV)
       INNER JOIN TD_SAD DSAD ON DSAD.CODTAB = S.CODSAD
 WHERE NOT EXISTS (SELECT 1 FROM TT_SAV WHERE CODAVU IS NOT NULL);

-- The supervisor gave a discount on the painting warranty, and the cashier took the payment of
-- the home insurance's slip.
UPDATE TMP_UID SET APEUSU = 'SUPERVISOR';
UPDATE TT_SAV SET VALSAD = 230.00, VLRIOF = 16.97
 WHERE CODAVU IS NOT NULL AND FILCLI = '001' AND CODCLI = '   601' AND VALSAD = 250.00;
UPDATE TT_SAV SET FLGEST = 'C', DATCAN = TIMESTAMP '2026-02-20 15:00:00', VLRCAN = 48.00
 WHERE FILVEN = '001' AND CODSAD = 1 AND FLGEST = 'F' AND VLRCAN IS NULL;
INSERT INTO TT_RTT (CODFIL, SEQUEN, CODAVU, CODRTT, DATREC, VLRREC, FILUSU, CODUSU, FLGEST)
SELECT '001', LPAD(NEXTVAL('sqrtt')::text, 10), SAV.CODAVU, 1, TIMESTAMP '2026-02-10 10:02:00', SAV.VALSAD, '001',
       '  4', 'A'
  FROM TT_SAV SAV
 WHERE SAV.CODAVU IS NOT NULL AND SAV.CODSAD = 7
   AND NOT EXISTS (SELECT 1 FROM TT_RTT RTT WHERE RTT.CODAVU = SAV.CODAVU);
UPDATE TT_SAV SAV SET FILRTT = RTT.CODFIL, SEQRTT = RTT.SEQUEN, FLGEST = 'F'
  FROM TT_RTT RTT
 WHERE RTT.CODAVU = SAV.CODAVU AND SAV.FILRTT IS NULL;

DROP TABLE TMP_UID;

-- Data dictionary of the tables filled here.
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('RTT', 'Recebimentos de Terceiros', 'TT_RTT'),
    ('LSAV', 'Histórico de Alterações dos Serviços Adicionais', 'TL_SAV')
ON CONFLICT (CODTAB) DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_SAV (CODTAB VARCHAR(15), NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_SAV (CODTAB, NOMCPO, NOMUSU) VALUES
    ('SAV', 'DATINC', 'Data de Inclusão'), ('SAV', 'ATU_EM', 'Atualizado em'),
    ('SAV', 'FILVEN', 'Filial da Venda'), ('SAV', 'SEQVEN', 'Venda'), ('SAV', 'NUMIVE', 'Item da Venda'),
    ('SAV', 'CODAVU', 'Código Avulso'), ('SAV', 'FILRTT', 'Filial do Recebimento'),
    ('SAV', 'SEQRTT', 'Recebimento'), ('SAV', 'DATCAN', 'Data do Cancelamento'),
    ('SAV', 'VLRCAN', 'Valor Restituído'), ('SAV', 'VALSAD', 'Valor do Serviço'),
    ('SAV', 'VALSADORI', 'Valor do Tipo'), ('SAV', 'PERIOF', '% IOF'), ('SAV', 'VLRIOF', 'Valor IOF'),
    ('SAV', 'DATINI', 'Início'), ('SAV', 'DATFIM', 'Término'), ('SAV', 'NUMSER', 'Número de Série'),
    ('SAV', 'NUMSEQ', 'Contrato'), ('SAV', 'CDIMEI', 'IMEI'), ('SAV', 'OBSERV', 'Observação'),
    ('RTT', 'CODFIL', 'Filial'), ('RTT', 'SEQUEN', 'Recebimento'), ('RTT', 'CODAVU', 'Código Avulso'),
    ('RTT', 'CODRTT', 'Tipo de Recebimento'), ('RTT', 'DATREC', 'Data do Recebimento'),
    ('RTT', 'VLRREC', 'Valor Recebido'), ('RTT', 'FILUSU', 'Filial do Caixa'), ('RTT', 'CODUSU', 'Caixa'),
    ('RTT', 'FLGEST', 'Situação'),
    ('LSAV', 'FILSAV', 'Filial do Serviço'), ('LSAV', 'SEQSAV', 'Serviço'), ('LSAV', 'SEQUEN', 'Sequência'),
    ('LSAV', 'DATOPE', 'Data'), ('LSAV', 'FILUSU', 'Filial do Usuário'), ('LSAV', 'CODUSU', 'Usuário'),
    ('LSAV', 'MSGLOG', 'Mudança');
INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT ARQ.CODTAB, TIT.NOMCPO, TIT.NOMUSU, TIT.NOMCPO, 'N',
       CASE
         WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
         WHEN COL.DATA_TYPE LIKE 'timestamp%' OR COL.DATA_TYPE = 'date' THEN 'D'
         WHEN COL.DATA_TYPE = 'text' THEN 'M'
         ELSE 'C'
       END,
       'F', 1, COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION), COALESCE(COL.NUMERIC_SCALE, 0)
  FROM TT_ARQ ARQ
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA() AND COL.TABLE_NAME = LOWER(ARQ.PATH)
       INNER JOIN TMP_TITULOS_SAV TIT ON TIT.CODTAB = ARQ.CODTAB AND TIT.NOMCPO = UPPER(COL.COLUMN_NAME)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
DROP TABLE TMP_TITULOS_SAV;
