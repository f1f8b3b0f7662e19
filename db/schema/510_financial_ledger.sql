-- The financial module: the ledger of every business document (TT_RFIN) and the nine views
-- TV_RFIN_<origin> over it, the queue of documents whose entries must be rebuilt (TL_FIN, fed by
-- triggers on the source tables), AtualizaFinanceiro for one document and for the whole queue,
-- the card records CriaTEF makes, the diagnostics view TV_DIA and the labels of the chart of
-- accounts (COD_TITCTA, EstruturaDeContas, ComplementoDadosFinanceiros).
--
-- Origins and their documents (CODFIL and SEQUEN, the number right-aligned to 10):
--   REC sale instalments (TT_VEN/TT_REC)    CCC current-account entries (TT_MCC)
--   CHR customers' cheques (TT_CHR)         FIN financial movements (TT_FIN)
--   PTR receivable titles (TT_TRC/TT_PTR)   COM purchases (TT_COM)
--   DOP payment documents (TT_DOP)          PAG payables of a purchase (TT_PAG)
--   TEF card transactions (TT_TEF)
-- Each entry debits an account (FILCTA/SEQCTA/TIPCTA) and credits its counter-account
-- (FILCRT/SEQCRT/TIPCRT). The accounts come from the document (FIN) or from the purpose they
-- serve in the document's branch (TT_CTF; the treasury and change-cheque accounts of TD_FIL).
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- Chart of accounts: the account's number as SEQUEN, its title and its parent
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CTA ADD COLUMN IF NOT EXISTS SEQUEN VARCHAR(10) GENERATED ALWAYS AS (NUMCTA) STORED;
ALTER TABLE TT_CTA ADD COLUMN IF NOT EXISTS TITCTA VARCHAR(60);   -- title in the chart
ALTER TABLE TT_CTA ADD COLUMN IF NOT EXISTS FILPAI VARCHAR(3);    -- parent account (a group)
ALTER TABLE TT_CTA ADD COLUMN IF NOT EXISTS SEQPAI VARCHAR(10);
ALTER TABLE TT_CTA ADD COLUMN IF NOT EXISTS TIPPAI CHAR(1);
CREATE UNIQUE INDEX IF NOT EXISTS I_CTA_SEQUEN ON TT_CTA (CODFIL, SEQUEN, TIPCTA);
-- TIPCTA "N" marks a numerary (cash) account.

-- The account of each purpose in a branch.
CREATE TABLE IF NOT EXISTS TT_CTF (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch
    FINALI              VARCHAR(3)      NOT NULL,   -- purpose: CLI customers, VEN sales, CHE cheques,
                                                    -- CHD returned cheques, CAR cards, CCC current
                                                    -- accounts, TIT titles, FOR suppliers, EST
                                                    -- purchases, BCO bank
    FILCTA              VARCHAR(3)      NOT NULL,
    SEQCTA              VARCHAR(10)     NOT NULL,
    TIPCTA              CHAR(1)         NOT NULL,
    CONSTRAINT PK_CTF PRIMARY KEY (CODFIL, FINALI),
    CONSTRAINT FK_CTF_CTA FOREIGN KEY (FILCTA, SEQCTA, TIPCTA) REFERENCES TT_CTA (CODFIL, NUMCTA, TIPCTA)
);
COMMENT ON TABLE TT_CTF IS 'Contas financeiras por filial e finalidade';

-- Every purpose's account of every branch, the treasury ("TES") and the change-cheque account
-- ("CTR") of TD_FIL among them.
CREATE OR REPLACE VIEW TV_CTF AS
SELECT CODFIL, FINALI, FILCTA, SEQCTA, TIPCTA FROM TT_CTF
UNION ALL
SELECT CODFIL, CAST('TES' AS VARCHAR(3)), TESFIL, TESSEQ, TESTIP FROM TD_FIL
 WHERE TESFIL IS NOT NULL AND TESSEQ IS NOT NULL AND TESTIP IS NOT NULL
UNION ALL
SELECT CODFIL, CAST('CTR' AS VARCHAR(3)), FIL_CT, SEQ_CT, TIP_CT FROM TD_FIL
 WHERE FIL_CT IS NOT NULL AND SEQ_CT IS NOT NULL AND TIP_CT IS NOT NULL;

-- The store's cheque books; CHETRO "T": its cheques pay the change of customers' cheques.
CREATE TABLE IF NOT EXISTS TT_CTB (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              NUMERIC(10)     NOT NULL,
    FILCTA              VARCHAR(3),                 -- the bank account
    SEQCTA              VARCHAR(10),
    TIPCTA              CHAR(1),
    NUMINI              NUMERIC(10),                -- first and last cheque of the book
    NUMFIM              NUMERIC(10),
    CHETRO              CHAR(1)         DEFAULT 'F',
    CONSTRAINT PK_CTB PRIMARY KEY (CODFIL, SEQUEN),
    CONSTRAINT CK_CTB_CHETRO CHECK (CHETRO IN ('T', 'F'))
);
COMMENT ON TABLE TT_CTB IS 'Talões de cheques';

-- ---------------------------------------------------------------------------
-- Columns of the source documents
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS VLRTRO NUMERIC(14,2);  -- change given for it
ALTER TABLE TT_COM ADD COLUMN IF NOT EXISTS SEQFAT NUMERIC(10);    -- the purchase invoice grouping it
INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT 'CHR', 'VLRTRO', 'Troco', 'VLRTRO', 'N', 'F', 'F', 1, COL.ORDINAL_POSITION, 14, 2
  FROM INFORMATION_SCHEMA.COLUMNS COL
 WHERE COL.TABLE_SCHEMA = CURRENT_SCHEMA() AND COL.TABLE_NAME = 'tt_chr' AND COL.COLUMN_NAME = 'vlrtro'
   AND EXISTS (SELECT 1 FROM TT_ARQ WHERE CODTAB = 'CHR')
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

-- Purchases with the invoice that groups them (itself when none), as a right-aligned text.
CREATE OR REPLACE VIEW TV_CMP AS
SELECT COM.CODFIL, COM.SEQUEN, COM.FILFOR, COM.CODFOR, COM.CODSER, COM.SUBSER, COM.NUMNOT, COM.CHAVEA,
       COM.FINNFE, COM.DATOPE,
       CAST(LPAD(COALESCE(COM.SEQFAT, COM.SEQUEN)::TEXT, 10, ' ') AS VARCHAR(10)) AS SEQFAT
  FROM TT_COM COM;

-- Payments: the purchase (its number right-aligned) and the document that paid it.
CREATE OR REPLACE VIEW TV_PGT AS
SELECT DISTINCT PAG.CODFIL, CAST(LPAD(PAG.SEQUEN::TEXT, 10, ' ') AS VARCHAR(10)) AS SEQUEN, PAG.FILDOP, PAG.SEQDOP
  FROM TT_PAG PAG
 WHERE PAG.FILDOP IS NOT NULL AND PAG.SEQDOP IS NOT NULL;
CREATE INDEX IF NOT EXISTS I_PAG_DOP ON TT_PAG (FILDOP, SEQDOP);

-- Financial movements between a cash account (FILNUM/SEQNUM/TIPNUM) and a managerial account
-- (FILGER/SEQGER/TIPGER); VLRMOV is signed on the cash account (negative: money out of it).
CREATE SEQUENCE IF NOT EXISTS sqfin START 1;
CREATE TABLE IF NOT EXISTS TT_FIN (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL DEFAULT LPAD(NEXTVAL('sqfin')::TEXT, 10, ' ')
);
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS FILNUM VARCHAR(3);       -- cash account
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS SEQNUM VARCHAR(10);
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS TIPNUM CHAR(1);
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS FILUSU VARCHAR(3);
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS CODUSU VARCHAR(3);
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS FILGER VARCHAR(3);       -- managerial account
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS SEQGER VARCHAR(10);
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS TIPGER CHAR(1);
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS DATOPE TIMESTAMP(0);
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS VLRMOV NUMERIC(14,4);
ALTER TABLE TT_FIN ALTER COLUMN VLRMOV TYPE NUMERIC(14,4);
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS CODCTR NUMERIC(4);
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS NUMDOC VARCHAR(20);
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS FLGFIN CHAR(1);
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS DATFIS DATE;
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS ORILAN CHAR(1);          -- origin: "B" bonus redemption
ALTER TABLE TT_FIN ADD COLUMN IF NOT EXISTS NUMECF VARCHAR(3);
CREATE UNIQUE INDEX IF NOT EXISTS I_FIN_PK ON TT_FIN (CODFIL, SEQUEN);
COMMENT ON TABLE TT_FIN IS 'Movimentos financeiros';

-- Card transactions of instalments received by card (CriaTEF makes them).
CREATE SEQUENCE IF NOT EXISTS sqtef START 1;
CREATE TABLE IF NOT EXISTS TT_TEF (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL DEFAULT LPAD(NEXTVAL('sqtef')::TEXT, 10, ' '),
    FILREC              VARCHAR(3),                 -- the instalment (TT_REC)
    SEQREC              VARCHAR(10),
    NUMPAR              NUMERIC(3),
    SUBPAR              VARCHAR(2),
    CARTAO              VARCHAR(20),
    VLRTEF              NUMERIC(14,2),
    DATTEF              TIMESTAMP(0),               -- the sale by card
    DATPRE              TIMESTAMP(0),               -- expected settlement by the card company
    DATLIQ              TIMESTAMP(0),               -- settled on
    FILCLI              VARCHAR(3),
    CODCLI              VARCHAR(6),
    CONSTRAINT PK_TEF PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE UNIQUE INDEX IF NOT EXISTS I_TEF_REC ON TT_TEF (FILREC, SEQREC, NUMPAR, SUBPAR);
COMMENT ON TABLE TT_TEF IS 'Transações de cartão';

-- Diagnostics the server's routines write about operations they could not process.
CREATE SEQUENCE IF NOT EXISTS sqdia START 1;
CREATE TABLE IF NOT EXISTS TT_DIA (
    CODFIL              VARCHAR(3),
    SEQUEN              NUMERIC(10)     NOT NULL DEFAULT NEXTVAL('sqdia'),
    TIPDIA              CHAR(2)         NOT NULL,   -- 02 card records, 09 financial update ...
    TIPERR              VARCHAR(60),
    DATOPE              TIMESTAMP(0)    DEFAULT AGORA(),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    MSGERR              TEXT,
    CONSTRAINT PK_DIA PRIMARY KEY (SEQUEN)
);
COMMENT ON TABLE TT_DIA IS 'Diagnósticos de operações não processadas';

-- ---------------------------------------------------------------------------
-- The ledger and its queue
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_RFIN (
    ORIGEM              VARCHAR(3)      NOT NULL,
    CODFIL              VARCHAR(3)      NOT NULL,   -- the document
    SEQUEN              VARCHAR(10)     NOT NULL,
    NUMLAN              NUMERIC(5)      NOT NULL,   -- entry of the document
    NUMPAR              VARCHAR(3)      NOT NULL DEFAULT '  0', -- instalment, right-aligned
    SUBPAR              VARCHAR(2)      NOT NULL DEFAULT ' 0',
    FINDEB              VARCHAR(3),                 -- purposes the accounts were taken for
    FINCRE              VARCHAR(3),
    FILCTA              VARCHAR(3),                 -- debited account
    SEQCTA              VARCHAR(10),
    TIPCTA              CHAR(1),
    FILCRT              VARCHAR(3),                 -- credited account
    SEQCRT              VARCHAR(10),
    TIPCRT              CHAR(1),
    DATLAN              TIMESTAMP(0),
    VLRLAN              NUMERIC(14,2),
    VLRCRT              NUMERIC(14,2),
    FILCLI              VARCHAR(3),
    CODCLI              VARCHAR(6),
    FLGFLX              CHAR(1)         DEFAULT 'R',-- R realised, P forecast
    TIPLAN              VARCHAR(20),                -- kind of entry; NAO: shown by another document
    HISTOR              VARCHAR(254),
    ATU_EM              TIMESTAMP(0),
    CONSTRAINT PK_RFIN PRIMARY KEY (ORIGEM, CODFIL, SEQUEN, NUMLAN)
);
COMMENT ON TABLE TT_RFIN IS 'Lançamentos financeiros dos documentos';

CREATE TABLE IF NOT EXISTS TL_FIN (
    ORIGEM              VARCHAR(3)      NOT NULL,
    FILORI              VARCHAR(3)      NOT NULL,
    SEQORI              VARCHAR(10)     NOT NULL,
    FLGEST              CHAR(1)         NOT NULL DEFAULT 'N', -- N pending, I inconsistent
    DATREG              TIMESTAMP(0)    DEFAULT LOCALTIMESTAMP(0),
    DATATU              TIMESTAMP(0),               -- last attempt
    MSGERR              TEXT,                       -- why the last attempt failed
    CONSTRAINT PK_LFIN PRIMARY KEY (ORIGEM, FILORI, SEQORI),
    CONSTRAINT CK_LFIN_FLGEST CHECK (FLGEST IN ('N', 'I'))
);
CREATE INDEX IF NOT EXISTS I_LFIN_FLGEST ON TL_FIN (FLGEST);
COMMENT ON TABLE TL_FIN IS 'Fila de atualização financeira';

-- Every statement that changes rows of a document's table queues the documents of the rows before
-- and after it, all in one statement whatever the number of rows (they reach it as the transition
-- tables ANTIGAS and NOVAS). The trigger's arguments: the origin of the table's documents and, for
-- a table whose rows name a payment document too (FILDOP/SEQDOP: a cheque passed on, a payable
-- paid by one), 'DOP'. The documents of COM and PAG are numbered by a numeric SEQUEN, right-aligned.
DROP FUNCTION IF EXISTS nv_fila_da_linha(TEXT, JSONB);
DROP FUNCTION IF EXISTS nv_enfileira_fin(VARCHAR, VARCHAR, VARCHAR);
CREATE OR REPLACE FUNCTION nv_tg_fila_financeira() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_campos TEXT := 'CODFIL, SEQUEN::TEXT AS SEQUEN, ' ||
                   CASE WHEN TG_ARGV[1] IS NULL THEN 'NULL AS FILDOP, NULL AS SEQDOP' ELSE 'FILDOP, SEQDOP' END;
BEGIN
  EXECUTE format(
    'INSERT INTO TL_FIN (ORIGEM, FILORI, SEQORI, FLGEST, DATREG)
     SELECT DISTINCT D.ORIGEM, D.FILORI, D.SEQORI, ''N'', LOCALTIMESTAMP(0)
       FROM (%s) L
            CROSS JOIN LATERAL (VALUES ($1, L.CODFIL,
                                        CASE WHEN $1 IN (''COM'', ''PAG'') THEN LPAD(L.SEQUEN, 10, '' '')
                                             ELSE L.SEQUEN END),
                                       ($2, L.FILDOP, L.SEQDOP)) D (ORIGEM, FILORI, SEQORI)
      WHERE D.ORIGEM IS NOT NULL AND D.FILORI IS NOT NULL AND D.SEQORI IS NOT NULL
     ON CONFLICT (ORIGEM, FILORI, SEQORI) DO UPDATE SET FLGEST = ''N'', DATREG = EXCLUDED.DATREG',
    CASE TG_OP WHEN 'INSERT' THEN format('SELECT %s FROM NOVAS', v_campos)
               WHEN 'DELETE' THEN format('SELECT %s FROM ANTIGAS', v_campos)
               ELSE format('SELECT %1$s FROM ANTIGAS UNION ALL SELECT %1$s FROM NOVAS', v_campos) END)
    USING TG_ARGV[0], TG_ARGV[1];
  RETURN NULL;
END
$$;

DO $$
DECLARE
  t TEXT[];
  a TEXT;
BEGIN
  FOREACH t SLICE 1 IN ARRAY ARRAY[['ven', 'REC'], ['rec', 'REC'], ['mcc', 'CCC'], ['chr', 'CHR, DOP'],
                                   ['fin', 'FIN'], ['trc', 'PTR'], ['ptr', 'PTR'], ['com', 'COM'],
                                   ['pag', 'PAG, DOP'], ['dop', 'DOP'], ['tef', 'TEF']]
  LOOP
    a := (SELECT string_agg(quote_literal(trim(x)), ', ') FROM unnest(string_to_array(t[2], ',')) x);
    EXECUTE format('DROP TRIGGER IF EXISTS tg_%s_fila_fin ON tt_%1$s', t[1]);
    EXECUTE format('DROP TRIGGER IF EXISTS tg_%s_fila_fin_i ON tt_%1$s', t[1]);
    EXECUTE format('DROP TRIGGER IF EXISTS tg_%s_fila_fin_u ON tt_%1$s', t[1]);
    EXECUTE format('DROP TRIGGER IF EXISTS tg_%s_fila_fin_d ON tt_%1$s', t[1]);
    EXECUTE format('CREATE TRIGGER tg_%s_fila_fin_i AFTER INSERT ON tt_%1$s REFERENCING NEW TABLE AS NOVAS '
                   'FOR EACH STATEMENT EXECUTE FUNCTION nv_tg_fila_financeira(%s)', t[1], a);
    EXECUTE format('CREATE TRIGGER tg_%s_fila_fin_u AFTER UPDATE ON tt_%1$s REFERENCING OLD TABLE AS ANTIGAS '
                   'NEW TABLE AS NOVAS FOR EACH STATEMENT EXECUTE FUNCTION nv_tg_fila_financeira(%s)', t[1], a);
    EXECUTE format('CREATE TRIGGER tg_%s_fila_fin_d AFTER DELETE ON tt_%1$s REFERENCING OLD TABLE AS ANTIGAS '
                   'FOR EACH STATEMENT EXECUTE FUNCTION nv_tg_fila_financeira(%s)', t[1], a);
  END LOOP;
END
$$;

-- ---------------------------------------------------------------------------
-- The entries of each origin, with the purposes of their accounts
-- ---------------------------------------------------------------------------
DROP TYPE IF EXISTS TY_LANFIN CASCADE;
CREATE TYPE TY_LANFIN AS (
    NUMPAR VARCHAR(3), SUBPAR VARCHAR(2), DATLAN TIMESTAMP(0), VLRLAN NUMERIC(14,2),
    FINDEB VARCHAR(3), FINCRE VARCHAR(3),
    FILCTA VARCHAR(3), SEQCTA VARCHAR(10), TIPCTA CHAR(1), FILCRT VARCHAR(3), SEQCRT VARCHAR(10), TIPCRT CHAR(1),
    FILCLI VARCHAR(3), CODCLI VARCHAR(6), FLGFLX CHAR(1), TIPLAN VARCHAR(20), HISTOR VARCHAR(254));

-- Sale instalments: the sale (customers against sales), then the receipt (cash, cheque or card
-- against customers) or, while open, its forecast for the due date.
CREATE OR REPLACE FUNCTION nv_lanfin_rec(f VARCHAR, s VARCHAR) RETURNS SETOF TY_LANFIN
LANGUAGE sql STABLE AS $$
SELECT LPAD(REC.NUMPAR::TEXT, 3, ' ')::VARCHAR(3), REC.SUBPAR, X.DATLAN, X.VLRLAN, X.FINDEB, X.FINCRE,
       NULL, NULL, NULL, NULL, NULL, NULL,
       COALESCE(VEN.FILCLI, CFG.VC_FILCLI), COALESCE(VEN.CODCLI, CFG.VC_CODCLI), X.FLGFLX, X.TIPLAN, X.HISTOR
  FROM TT_VEN VEN
       INNER JOIN TT_REC REC ON REC.CODFIL = VEN.CODFIL AND REC.SEQUEN = VEN.SEQUEN
       LEFT JOIN (SELECT VC_FILCLI, VC_CODCLI FROM TT_CFG LIMIT 1) CFG ON TRUE
       CROSS JOIN LATERAL (VALUES
         (CAST(COALESCE(VEN.DATHOR, VEN.DATVEN, REC.DATVEN) AS TIMESTAMP(0)), REC.VLRPAR,
          CAST('CLI' AS VARCHAR(3)), CAST('VEN' AS VARCHAR(3)), CAST('R' AS CHAR(1)),
          CAST('VENDA' AS VARCHAR(20)), CAST('Venda a receber' AS VARCHAR(254))),
         (COALESCE(REC.PAGAME, REC.DATVEN), COALESCE(NULLIF(REC.VLRPGT, 0), REC.VLRPAR),
          CASE WHEN REC.SEQCHE IS NOT NULL THEN 'CHE' WHEN REC.CARTAO IS NOT NULL THEN 'CAR' ELSE 'TES' END,
          'CLI', CASE WHEN REC.PAGAME IS NULL THEN 'P' ELSE 'R' END,
          CASE WHEN REC.PAGAME IS NULL THEN 'PREVISAO' ELSE 'RECEBIMENTO' END,
          CASE WHEN REC.SEQCHE IS NOT NULL THEN 'Recebimento em cheque'
               WHEN REC.CARTAO IS NOT NULL THEN 'Recebimento em cartão'
               WHEN REC.PAGAME IS NULL THEN 'Previsão de recebimento'
               ELSE 'Recebimento em dinheiro' END)
       ) X (DATLAN, VLRLAN, FINDEB, FINCRE, FLGFLX, TIPLAN, HISTOR)
 WHERE VEN.CODFIL = f AND VEN.SEQUEN = s
   AND COALESCE(VEN.FLGEST, 'E') <> 'C'
   AND COALESCE(REC.FLGEST, 'A') NOT IN ('C', 'X')
$$;

-- Current-account entries: a debit takes the customer's current account against sales, a
-- credit (payment) the treasury against the current account.
CREATE OR REPLACE FUNCTION nv_lanfin_ccc(f VARCHAR, s VARCHAR) RETURNS SETOF TY_LANFIN
LANGUAGE sql STABLE AS $$
SELECT CAST('  0' AS VARCHAR(3)), CAST(' 0' AS VARCHAR(2)), MCC.DATOPE, ABS(MCC.VLRLAN),
       CAST(CASE WHEN MCC.VLRLAN < 0 THEN 'CCC' ELSE 'TES' END AS VARCHAR(3)),
       CAST(CASE WHEN MCC.VLRLAN < 0 THEN 'VEN' ELSE 'CCC' END AS VARCHAR(3)),
       NULL, NULL, NULL, NULL, NULL, NULL, MCC.FILCLI, MCC.CODCLI, CAST('R' AS CHAR(1)),
       CAST(CASE WHEN MCC.VLRLAN < 0 THEN 'DEBITO C/C' ELSE 'CREDITO C/C' END AS VARCHAR(20)),
       CAST(COALESCE(MCC.HISTOR, 'Conta corrente') AS VARCHAR(254))
  FROM TT_MCC MCC
 WHERE MCC.CODFIL = f AND MCC.SEQUEN = s AND COALESCE(MCC.VLRLAN, 0) <> 0
$$;

-- Customers' cheques: received (cheques against customers, the change given against the
-- change-cheque account), then deposited (bank against cheques) or returned (returned cheques
-- against cheques). A cheque passed on to pay a document is entered by that document.
CREATE OR REPLACE FUNCTION nv_lanfin_chr(f VARCHAR, s VARCHAR) RETURNS SETOF TY_LANFIN
LANGUAGE sql STABLE AS $$
SELECT CAST('  0' AS VARCHAR(3)), CAST(' 0' AS VARCHAR(2)), X.DATLAN, X.VLRLAN, X.FINDEB, X.FINCRE,
       NULL, NULL, NULL, NULL, NULL, NULL, CHR.FILCLI, CHR.CODCLI, CAST('R' AS CHAR(1)), X.TIPLAN, X.HISTOR
  FROM TT_CHR CHR
       CROSS JOIN LATERAL (VALUES
         (CHR.DATEMI, CHR.VLRCHE - COALESCE(CHR.VLRTRO, 0), CAST('CHE' AS VARCHAR(3)), CAST('CLI' AS VARCHAR(3)),
          CAST('CHEQUE' AS VARCHAR(20)), CAST('Cheque recebido' AS VARCHAR(254)),
          -- a cheque that paid a sale's instalment is entered by the sale
          NOT EXISTS (SELECT 1 FROM TT_REC REC WHERE REC.CODFIL = CHR.CODFIL AND REC.SEQCHE = CHR.SEQUEN)),
         (CHR.DATEMI, CHR.VLRTRO, 'CHE', 'CTR', 'TROCO', 'Troco do cheque', COALESCE(CHR.VLRTRO, 0) > 0),
         (COALESCE(CHR.DATVEN, CHR.DATEMI), CHR.VLRCHE, 'BCO', 'CHE', 'DEPOSITO', 'Cheque depositado',
          CHR.FLGEST IN ('D', 'C') AND CHR.FILDOP IS NULL),
         (COALESCE(CHR.DATVEN, CHR.DATEMI), CHR.VLRCHE, 'CHD', 'CHE', 'DEVOLUCAO', 'Cheque devolvido',
          CHR.FLGEST = 'V')
       ) X (DATLAN, VLRLAN, FINDEB, FINCRE, TIPLAN, HISTOR, USA)
 WHERE CHR.CODFIL = f AND CHR.SEQUEN = s AND X.USA AND CHR.FLGEST <> 'X' AND X.VLRLAN <> 0
$$;

-- Manual movements carry their own accounts.
CREATE OR REPLACE FUNCTION nv_lanfin_fin(f VARCHAR, s VARCHAR) RETURNS SETOF TY_LANFIN
LANGUAGE sql STABLE AS $$
SELECT CAST('  0' AS VARCHAR(3)), CAST(' 0' AS VARCHAR(2)), FIN.DATOPE, CAST(FIN.VLRMOV AS NUMERIC(14,2)),
       CAST('MOV' AS VARCHAR(3)), CAST('MOV' AS VARCHAR(3)),
       FIN.FILNUM, FIN.SEQNUM, FIN.TIPNUM, FIN.FILGER, FIN.SEQGER, FIN.TIPGER,
       CFG.VC_FILCLI, CFG.VC_CODCLI, CAST('R' AS CHAR(1)),
       CAST('MOVIMENTO' AS VARCHAR(20)), CAST(COALESCE(FIN.NUMDOC, 'Movimento financeiro') AS VARCHAR(254))
  FROM TT_FIN FIN LEFT JOIN (SELECT VC_FILCLI, VC_CODCLI FROM TT_CFG LIMIT 1) CFG ON TRUE
 WHERE FIN.CODFIL = f AND FIN.SEQUEN = s AND COALESCE(FIN.VLRMOV, 0) <> 0
$$;

-- Receivable titles: the title (titles against sales), then each receipt (treasury against titles).
CREATE OR REPLACE FUNCTION nv_lanfin_ptr(f VARCHAR, s VARCHAR) RETURNS SETOF TY_LANFIN
LANGUAGE sql STABLE AS $$
SELECT CAST('  0' AS VARCHAR(3)), CAST(' 0' AS VARCHAR(2)), TRC.DATEMI, TRC.VLRTIT, CAST('TIT' AS VARCHAR(3)),
       CAST('VEN' AS VARCHAR(3)), NULL, NULL, NULL, NULL, NULL, NULL, TRC.FILCLI, TRC.CODCLI, CAST('R' AS CHAR(1)),
       CAST('TITULO' AS VARCHAR(20)), CAST(COALESCE(TRC.DESTIT, 'Título a receber') AS VARCHAR(254))
  FROM TT_TRC TRC
 WHERE TRC.CODFIL = f AND TRC.SEQUEN = s AND COALESCE(TRC.VLRTIT, 0) <> 0
UNION ALL
SELECT LPAD(PTR.NUMPTR::TEXT, 3, ' ')::VARCHAR(3), ' 0', PTR.DATPGT, PTR.VLRPGT, 'TES', 'TIT',
       NULL, NULL, NULL, NULL, NULL, NULL, TRC.FILCLI, TRC.CODCLI, 'R', 'RECEBIMENTO', 'Recebimento do título'
  FROM TT_TRC TRC INNER JOIN TT_PTR PTR ON PTR.CODFIL = TRC.CODFIL AND PTR.SEQUEN = TRC.SEQUEN
 WHERE TRC.CODFIL = f AND TRC.SEQUEN = s AND PTR.FLGEST = 'P' AND COALESCE(PTR.VLRPGT, 0) <> 0
$$;

-- Purchases: purchases against suppliers.
CREATE OR REPLACE FUNCTION nv_lanfin_com(f VARCHAR, s VARCHAR) RETURNS SETOF TY_LANFIN
LANGUAGE sql STABLE AS $$
SELECT CAST('  0' AS VARCHAR(3)), CAST(' 0' AS VARCHAR(2)), COM.DATOPE, COM.VLRTOT, CAST('EST' AS VARCHAR(3)),
       CAST('FOR' AS VARCHAR(3)), NULL, NULL, NULL, NULL, NULL, NULL, COM.FILFOR, COM.CODFOR, CAST('R' AS CHAR(1)),
       CAST('COMPRA' AS VARCHAR(20)), CAST('Compra' AS VARCHAR(254))
  FROM TT_COM COM
 WHERE COM.CODFIL = f AND COM.SEQUEN = CAST(NULLIF(TRIM(s), '') AS NUMERIC)
   AND COALESCE(COM.FLGEST, 'A') <> 'D' AND COALESCE(COM.VLRTOT, 0) <> 0
$$;

-- Payables of a purchase: each payment (suppliers against the treasury); one paid by a
-- payment document is shown by that document ("NAO" here).
CREATE OR REPLACE FUNCTION nv_lanfin_pag(f VARCHAR, s VARCHAR) RETURNS SETOF TY_LANFIN
LANGUAGE sql STABLE AS $$
SELECT LPAD(PAG.NUMPAR::TEXT, 3, ' ')::VARCHAR(3), PAG.SUBPAR, PAG.DATPGT, COALESCE(NULLIF(PAG.VLRPGT, 0), PAG.VLRPAR),
       CAST('FOR' AS VARCHAR(3)), CAST('TES' AS VARCHAR(3)), NULL, NULL, NULL, NULL, NULL, NULL,
       COM.FILFOR, COM.CODFOR, CAST('R' AS CHAR(1)),
       CAST(CASE WHEN PAG.FILDOP IS NULL THEN 'PAGAMENTO' ELSE 'NAO' END AS VARCHAR(20)),
       CAST('Pagamento da compra' AS VARCHAR(254))
  FROM TT_PAG PAG INNER JOIN TT_COM COM ON COM.CODFIL = PAG.CODFIL AND COM.SEQUEN = PAG.SEQUEN
 WHERE PAG.CODFIL = f AND PAG.SEQUEN = CAST(NULLIF(TRIM(s), '') AS NUMERIC)
   AND PAG.DATPGT IS NOT NULL AND PAG.FLGEST NOT IN ('C', 'X')
$$;

-- Payment documents: what they paid (suppliers against the bank), the customers' cheques passed
-- on counting against the cheques account.
CREATE OR REPLACE FUNCTION nv_lanfin_dop(f VARCHAR, s VARCHAR) RETURNS SETOF TY_LANFIN
LANGUAGE sql STABLE AS $$
SELECT CAST('  0' AS VARCHAR(3)), CAST(' 0' AS VARCHAR(2)), DOP.DATPGT,
       DOP.VLRDOC - COALESCE((SELECT SUM(CHR.VLRCHE) FROM TT_CHR CHR
                               WHERE CHR.FILDOP = DOP.CODFIL AND CHR.SEQDOP = DOP.SEQUEN AND CHR.FLGEST <> 'X'), 0),
       CAST('FOR' AS VARCHAR(3)), CAST('BCO' AS VARCHAR(3)), NULL, NULL, NULL, NULL, NULL, NULL,
       COALESCE(DOP.FILCLI, CFG.VC_FILCLI), COALESCE(DOP.CODCLI, CFG.VC_CODCLI), CAST('R' AS CHAR(1)),
       CAST('DOCUMENTO' AS VARCHAR(20)), CAST(COALESCE(DOP.DESDOC, 'Documento de pagamento') AS VARCHAR(254))
  FROM TT_DOP DOP LEFT JOIN (SELECT VC_FILCLI, VC_CODCLI FROM TT_CFG LIMIT 1) CFG ON TRUE
 WHERE DOP.CODFIL = f AND DOP.SEQUEN = s
UNION ALL
SELECT '  0', ' 0', COALESCE(DOP.DATPGT, CHR.DATEMI), CHR.VLRCHE, 'FOR', 'CHE', NULL, NULL, NULL, NULL, NULL, NULL,
       COALESCE(DOP.FILCLI, CFG.VC_FILCLI), COALESCE(DOP.CODCLI, CFG.VC_CODCLI), 'R', 'DOCUMENTO',
       'Cheque de cliente repassado'
  FROM TT_DOP DOP INNER JOIN TT_CHR CHR ON CHR.FILDOP = DOP.CODFIL AND CHR.SEQDOP = DOP.SEQUEN
       LEFT JOIN (SELECT VC_FILCLI, VC_CODCLI FROM TT_CFG LIMIT 1) CFG ON TRUE
 WHERE DOP.CODFIL = f AND DOP.SEQUEN = s AND CHR.FLGEST <> 'X'
$$;

-- Card transactions: the card company's settlement (bank against cards), a forecast until settled.
CREATE OR REPLACE FUNCTION nv_lanfin_tef(f VARCHAR, s VARCHAR) RETURNS SETOF TY_LANFIN
LANGUAGE sql STABLE AS $$
SELECT LPAD(TEF.NUMPAR::TEXT, 3, ' ')::VARCHAR(3), TEF.SUBPAR, COALESCE(TEF.DATLIQ, TEF.DATPRE), TEF.VLRTEF,
       CAST('BCO' AS VARCHAR(3)), CAST('CAR' AS VARCHAR(3)), NULL, NULL, NULL, NULL, NULL, NULL,
       TEF.FILCLI, TEF.CODCLI, CAST(CASE WHEN TEF.DATLIQ IS NULL THEN 'P' ELSE 'R' END AS CHAR(1)),
       CAST('CARTAO' AS VARCHAR(20)), CAST('Cartão ' || COALESCE(TEF.CARTAO, '') AS VARCHAR(254))
  FROM TT_TEF TEF
 WHERE TEF.CODFIL = f AND TEF.SEQUEN = s AND COALESCE(TEF.VLRTEF, 0) <> 0
$$;

-- The origins the financial module knows.
CREATE OR REPLACE FUNCTION nv_origem_financeira(p_origem VARCHAR) RETURNS BOOLEAN
LANGUAGE sql IMMUTABLE AS $$
  SELECT p_origem IN ('REC', 'CCC', 'CHR', 'FIN', 'PTR', 'COM', 'DOP', 'PAG', 'TEF')
$$;

-- A document makes a handful of entries (ROWS: what the planner expects of one call).
CREATE OR REPLACE FUNCTION nv_lanfin(o VARCHAR, f VARCHAR, s VARCHAR) RETURNS SETOF TY_LANFIN
LANGUAGE plpgsql STABLE ROWS 4 AS $$
BEGIN
  CASE o
    WHEN 'REC' THEN RETURN QUERY SELECT * FROM nv_lanfin_rec(f, s);
    WHEN 'CCC' THEN RETURN QUERY SELECT * FROM nv_lanfin_ccc(f, s);
    WHEN 'CHR' THEN RETURN QUERY SELECT * FROM nv_lanfin_chr(f, s);
    WHEN 'FIN' THEN RETURN QUERY SELECT * FROM nv_lanfin_fin(f, s);
    WHEN 'PTR' THEN RETURN QUERY SELECT * FROM nv_lanfin_ptr(f, s);
    WHEN 'COM' THEN RETURN QUERY SELECT * FROM nv_lanfin_com(f, s);
    WHEN 'PAG' THEN RETURN QUERY SELECT * FROM nv_lanfin_pag(f, s);
    WHEN 'DOP' THEN RETURN QUERY SELECT * FROM nv_lanfin_dop(f, s);
    WHEN 'TEF' THEN RETURN QUERY SELECT * FROM nv_lanfin_tef(f, s);
    ELSE RAISE EXCEPTION 'Origem financeira desconhecida: %', o USING ERRCODE = '22023';
  END CASE;
END
$$;

-- ---------------------------------------------------------------------------
-- AtualizaFinanceiro
-- ---------------------------------------------------------------------------
-- A queued document: LINHA its row of the queue, MSGERR why its update failed.
DROP TYPE IF EXISTS TY_DOCFIN CASCADE;
CREATE TYPE TY_DOCFIN AS (ORIGEM VARCHAR(3), FILORI VARCHAR(3), SEQORI VARCHAR(10), LINHA TID, MSGERR TEXT);

-- The ledger and the queue change size within a run (thousands of entries written, the queue
-- emptied) while their statistics may still say what they held before: a plan that trusts them
-- can scan a whole table once per document. So the statements of the update reach the rows of a
-- batch by their ctid: the queue's as read at the start of the run, the ledger's through its key,
-- one lookup per document (a lateral subquery kept apart by OFFSET 0, planned on each call by
-- EXECUTE, when the ledger's real size is known). Compiling them (JIT) would cost seconds and
-- save nothing.

-- Replaces the entries of the documents given by the ones their sources make now, all in a few
-- statements whatever their number. Returns the number of entries written and each document whose
-- branch lacks an account its entries need, with the reason; the caller undoes the work when there
-- is any.
CREATE OR REPLACE FUNCTION nv_refaz_lancamentos(p_docs TY_DOCFIN[], OUT p_lancamentos INTEGER,
                                                OUT p_falhas TY_DOCFIN[])
LANGUAGE plpgsql SET jit = off AS $$
BEGIN
  EXECUTE 'DELETE FROM TT_RFIN
            WHERE ctid = ANY (ARRAY(SELECT R.ctid
                                      FROM unnest($1) D
                                           CROSS JOIN LATERAL (SELECT ctid FROM TT_RFIN X
                                                                WHERE X.ORIGEM = D.ORIGEM AND X.CODFIL = D.FILORI
                                                                  AND X.SEQUEN = D.SEQORI
                                                               OFFSET 0) R))'
    USING p_docs;
  WITH NOVOS AS (
    INSERT INTO TT_RFIN (ORIGEM, CODFIL, SEQUEN, NUMLAN, NUMPAR, SUBPAR, FINDEB, FINCRE, FILCTA, SEQCTA, TIPCTA,
                         FILCRT, SEQCRT, TIPCRT, DATLAN, VLRLAN, VLRCRT, FILCLI, CODCLI, FLGFLX, TIPLAN, HISTOR, ATU_EM)
    SELECT Q.ORIGEM, Q.FILORI, Q.SEQORI,
           ROW_NUMBER() OVER (PARTITION BY Q.ORIGEM, Q.FILORI, Q.SEQORI
                              ORDER BY L.NUMPAR, L.SUBPAR, L.DATLAN, L.ORDINALITY),
           COALESCE(L.NUMPAR, '  0'), COALESCE(L.SUBPAR, ' 0'), L.FINDEB, L.FINCRE,
           COALESCE(L.FILCTA, D.FILCTA), COALESCE(L.SEQCTA, D.SEQCTA), COALESCE(L.TIPCTA, D.TIPCTA),
           COALESCE(L.FILCRT, C.FILCTA), COALESCE(L.SEQCRT, C.SEQCTA), COALESCE(L.TIPCRT, C.TIPCTA),
           L.DATLAN, L.VLRLAN, L.VLRLAN, L.FILCLI, L.CODCLI, L.FLGFLX, L.TIPLAN, L.HISTOR, AGORA()
      FROM unnest(p_docs) Q
           CROSS JOIN LATERAL nv_lanfin(Q.ORIGEM, Q.FILORI, Q.SEQORI) WITH ORDINALITY L
           LEFT JOIN TV_CTF D ON D.CODFIL = Q.FILORI AND D.FINALI = L.FINDEB
           LEFT JOIN TV_CTF C ON C.CODFIL = Q.FILORI AND C.FINALI = L.FINCRE
    RETURNING ORIGEM, CODFIL, SEQUEN, FINDEB, FINCRE, SEQCTA, SEQCRT),
  FALTAS AS (
    SELECT ORIGEM, CODFIL, SEQUEN, string_agg(DISTINCT F, ', ') AS F
      FROM (SELECT ORIGEM, CODFIL, SEQUEN, FINDEB AS F FROM NOVOS WHERE SEQCTA IS NULL
            UNION ALL
            SELECT ORIGEM, CODFIL, SEQUEN, FINCRE FROM NOVOS WHERE SEQCRT IS NULL) X
     GROUP BY ORIGEM, CODFIL, SEQUEN)
  SELECT (SELECT COUNT(*) FROM NOVOS),
         (SELECT array_agg(ROW(ORIGEM, CODFIL, SEQUEN, NULL,
                               'Conta financeira não informada na filial ' || CODFIL || ' para: ' || F)::TY_DOCFIN)
            FROM FALTAS WHERE F IS NOT NULL)
    INTO p_lancamentos, p_falhas;
END
$$;

-- Rebuilds one document's entries and takes it off the queue; raises when an account the
-- entries need is missing (the old entries stay). Returns the number of entries.
-- Its place in the queue is locked first: a save of the document not committed yet holds it, and
-- is waited for, so that the entries are made from what it saved (made before, they would be
-- the old ones, and the save's place in the queue would go with the old one's).
CREATE OR REPLACE FUNCTION AtualizaFinanceiro(p_origem VARCHAR, p_filial VARCHAR, p_sequen VARCHAR) RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE
  n INTEGER;
  v_falhas TY_DOCFIN[];
BEGIN
  IF NOT nv_origem_financeira(p_origem) THEN
    RAISE EXCEPTION 'Origem financeira desconhecida: %', p_origem USING ERRCODE = '22023';
  END IF;
  PERFORM 1 FROM TL_FIN WHERE ORIGEM = p_origem AND FILORI = p_filial AND SEQORI = p_sequen FOR UPDATE;
  SELECT R.p_lancamentos, R.p_falhas INTO n, v_falhas
    FROM nv_refaz_lancamentos(ARRAY[ROW(p_origem, p_filial, p_sequen, NULL, NULL)::TY_DOCFIN]) R;
  IF v_falhas IS NOT NULL THEN
    RAISE EXCEPTION '%', v_falhas[1].MSGERR USING ERRCODE = 'P0001';
  END IF;
  DELETE FROM TL_FIN WHERE ORIGEM = p_origem AND FILORI = p_filial AND SEQORI = p_sequen;
  RETURN n;
END
$$;

-- Works off the queue in batches of p_lote documents, a few statements a batch. A document whose
-- branch lacks an account keeps its old entries and turns "I" with the reason while the rest of
-- its batch is updated; a batch that fails otherwise is run again document by document, each in a
-- block of its own, so that only the failing ones turn "I". Returns the number of documents
-- updated.
-- The run takes the queued documents no other transaction holds, and holds them to its end: a
-- run on another workstation meanwhile takes the rest and never waits for this one (nor writes
-- the same entries, nor fails on them), and a document whose save is not committed yet is left
-- queued for the next run, where its entries would be made from what it was before the save.
-- A save while the run holds the document waits for the run and queues it again.
CREATE OR REPLACE FUNCTION nv_atualiza_fila_financeira(p_lote INTEGER) RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE
  v_fila TY_DOCFIN[];
  v_lote TY_DOCFIN[];
  v_falhas TY_DOCFIN[];
  d TY_DOCFIN;
  i INTEGER := 1;
  n INTEGER := 0;
BEGIN
  SELECT array_agg(ROW(F.ORIGEM, F.FILORI, F.SEQORI, F.LINHA, NULL)::TY_DOCFIN
                   ORDER BY F.DATREG, F.ORIGEM, F.FILORI, F.SEQORI)
    INTO v_fila
    FROM (SELECT ORIGEM, FILORI, SEQORI, DATREG, ctid AS LINHA FROM TL_FIN WHERE FLGEST = 'N'
            FOR UPDATE SKIP LOCKED) F;
  WHILE i <= COALESCE(cardinality(v_fila), 0) LOOP
    v_lote := v_fila[i : i + p_lote - 1];
    i := i + p_lote;
    WHILE cardinality(v_lote) > 0 LOOP
      v_falhas := NULL;
      BEGIN
        SELECT R.p_falhas INTO v_falhas FROM nv_refaz_lancamentos(v_lote) R;
        IF v_falhas IS NOT NULL THEN
          RAISE EXCEPTION 'Lote com contas faltando';   -- undoes the batch; its good ones go again
        END IF;
        DELETE FROM TL_FIN WHERE ctid = ANY (ARRAY(SELECT LINHA FROM unnest(v_lote)));
        n := n + cardinality(v_lote);
        v_lote := NULL;
      EXCEPTION WHEN OTHERS THEN
        IF v_falhas IS NULL THEN
          FOREACH d IN ARRAY v_lote LOOP
            BEGIN
              PERFORM AtualizaFinanceiro(d.ORIGEM, d.FILORI, d.SEQORI);
              n := n + 1;
            EXCEPTION WHEN OTHERS THEN
              UPDATE TL_FIN SET FLGEST = 'I', DATATU = AGORA(), MSGERR = SQLERRM
               WHERE ORIGEM = d.ORIGEM AND FILORI = d.FILORI AND SEQORI = d.SEQORI;
            END;
          END LOOP;
          v_lote := NULL;
        ELSE
          FOREACH d IN ARRAY v_falhas LOOP
            UPDATE TL_FIN SET FLGEST = 'I', DATATU = AGORA(), MSGERR = d.MSGERR
             WHERE ORIGEM = d.ORIGEM AND FILORI = d.FILORI AND SEQORI = d.SEQORI;
          END LOOP;
          v_lote := ARRAY(SELECT Q FROM unnest(v_lote) Q
                           WHERE NOT EXISTS (SELECT 1 FROM unnest(v_falhas) X
                                              WHERE X.ORIGEM = Q.ORIGEM AND X.FILORI = Q.FILORI
                                                AND X.SEQORI = Q.SEQORI));
        END IF;
      END;
    END LOOP;
  END LOOP;
  RETURN n;
END
$$;

-- Works off the whole queue. Returns the number of documents updated.
CREATE OR REPLACE FUNCTION AtualizaFinanceiro() RETURNS INTEGER
LANGUAGE sql AS $$
  SELECT nv_atualiza_fila_financeira(1000)
$$;

-- Creates the card transaction of every instalment received by card that has none; an
-- instalment without a value cannot make one and is reported as a diagnostic of kind 02.
-- One workstation makes them at a time: while another one's are not committed, this one makes
-- none and returns 0 (the other's are queued when it commits; if it fails, the next run makes
-- them), where it would otherwise write the same records and diagnostics again or fail on them.
CREATE OR REPLACE FUNCTION CriaTEF() RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE
  n INTEGER;
BEGIN
  IF NOT pg_try_advisory_xact_lock(hashtext('CriaTEF')) THEN
    RETURN 0;
  END IF;
  INSERT INTO TT_DIA (CODFIL, TIPDIA, TIPERR, MSGERR)
  SELECT REC.CODFIL, '02', 'TEF não criado',
         'Parcela ' || REC.NUMPAR || '/' || TRIM(REC.SUBPAR) || ' da venda ' || TRIM(REC.SEQUEN) ||
         ' recebida em cartão sem valor.'
    FROM TT_REC REC
   WHERE REC.CARTAO IS NOT NULL AND REC.PAGAME IS NOT NULL
     AND COALESCE(NULLIF(REC.VLRPGT, 0), REC.VLRPAR, 0) <= 0
     AND NOT EXISTS (SELECT 1 FROM TT_TEF TEF WHERE TEF.FILREC = REC.CODFIL AND TEF.SEQREC = REC.SEQUEN
                        AND TEF.NUMPAR = REC.NUMPAR AND TEF.SUBPAR = REC.SUBPAR)
     AND NOT EXISTS (SELECT 1 FROM TT_DIA DIA WHERE DIA.TIPDIA = '02' AND DIA.CODFIL = REC.CODFIL
                        AND DIA.MSGERR = 'Parcela ' || REC.NUMPAR || '/' || TRIM(REC.SUBPAR) || ' da venda ' ||
                                         TRIM(REC.SEQUEN) || ' recebida em cartão sem valor.');
  INSERT INTO TT_TEF (CODFIL, FILREC, SEQREC, NUMPAR, SUBPAR, CARTAO, VLRTEF, DATTEF, DATPRE, FILCLI, CODCLI)
  SELECT REC.CODFIL, REC.CODFIL, REC.SEQUEN, REC.NUMPAR, REC.SUBPAR, REC.CARTAO,
         COALESCE(NULLIF(REC.VLRPGT, 0), REC.VLRPAR), REC.PAGAME, REC.PAGAME + INTERVAL '30 days',
         VEN.FILCLI, VEN.CODCLI
    FROM TT_REC REC INNER JOIN TT_VEN VEN ON VEN.CODFIL = REC.CODFIL AND VEN.SEQUEN = REC.SEQUEN
   WHERE REC.CARTAO IS NOT NULL AND REC.PAGAME IS NOT NULL
     AND COALESCE(NULLIF(REC.VLRPGT, 0), REC.VLRPAR, 0) > 0
     AND NOT EXISTS (SELECT 1 FROM TT_TEF TEF WHERE TEF.FILREC = REC.CODFIL AND TEF.SEQREC = REC.SEQUEN
                        AND TEF.NUMPAR = REC.NUMPAR AND TEF.SUBPAR = REC.SUBPAR);
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END
$$;

-- The diagnostics of unprocessed operations: what the routines wrote and every document whose
-- financial update failed (kind 09).
CREATE OR REPLACE VIEW TV_DIA AS
SELECT DIA.TIPDIA, CAST(DIA.TIPERR AS VARCHAR(60)) AS TIPERR, DIA.CODFIL, DIA.DATOPE,
       CAST(USU.APEUSU AS VARCHAR(10)) AS APEUSU, DIA.MSGERR
  FROM TT_DIA DIA LEFT JOIN TT_USU USU ON USU.FILUSU = DIA.FILUSU AND USU.CODUSU = DIA.CODUSU
UNION ALL
SELECT CAST('09' AS CHAR(2)), CAST('Atualização financeira' AS VARCHAR(60)), FIN.FILORI,
       COALESCE(FIN.DATATU, FIN.DATREG), CAST(NULL AS VARCHAR(10)),
       'Documento ' || FIN.ORIGEM || ' ' || FIN.FILORI || '-' || TRIM(FIN.SEQORI) || ': ' ||
       COALESCE(FIN.MSGERR, 'inconsistente')
  FROM TL_FIN FIN
 WHERE FIN.FLGEST = 'I';

-- ---------------------------------------------------------------------------
-- The views of each origin
-- ---------------------------------------------------------------------------
DO $$
DECLARE
  o TEXT;
BEGIN
  FOREACH o IN ARRAY ARRAY['REC', 'CCC', 'CHR', 'FIN', 'PTR', 'COM', 'DOP', 'PAG', 'TEF']
  LOOP
    EXECUTE format('CREATE OR REPLACE VIEW TV_RFIN_%s AS '
                   'SELECT ORIGEM, CODFIL, SEQUEN, NUMPAR, SUBPAR, FILCTA, SEQCTA, TIPCTA, FILCRT, SEQCRT, TIPCRT, '
                   'DATLAN, VLRLAN, VLRCRT, FILCLI, CODCLI, FLGFLX, TIPLAN, HISTOR, ATU_EM, NUMLAN '
                   'FROM TT_RFIN WHERE ORIGEM = %L', o, o);
  END LOOP;
END
$$;

-- ---------------------------------------------------------------------------
-- Labels
-- ---------------------------------------------------------------------------
-- A value as the store writes it: "1.234,50".
CREATE OR REPLACE FUNCTION nv_valor_br(v NUMERIC) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$
  SELECT TRANSLATE(TO_CHAR(v, 'FM999,999,999,990.00'), ',.', '.,')
$$;

-- An account's label: its number and title.
CREATE OR REPLACE FUNCTION COD_TITCTA(p_filial VARCHAR, p_sequen VARCHAR) RETURNS VARCHAR
LANGUAGE sql STABLE AS $$
  SELECT CAST(TRIM(CTA.SEQUEN) || ' - ' || COALESCE(CTA.TITCTA, CTA.DESCTA) AS VARCHAR(255))
    FROM TT_CTA CTA
   WHERE CTA.CODFIL = p_filial AND CTA.SEQUEN = p_sequen
   ORDER BY CTA.TIPCTA
   LIMIT 1
$$;

-- An account's place in the chart: the titles of its groups down to its own, " > " between them.
CREATE OR REPLACE FUNCTION EstruturaDeContas(p_filial VARCHAR, p_sequen VARCHAR) RETURNS VARCHAR
LANGUAGE sql STABLE AS $$
  WITH RECURSIVE SOBE (NIVEL, CODFIL, SEQUEN, TIPCTA, TITULO, FILPAI, SEQPAI, TIPPAI) AS (
    SELECT 0, CTA.CODFIL, CTA.SEQUEN, CTA.TIPCTA, COALESCE(CTA.TITCTA, CTA.DESCTA), CTA.FILPAI, CTA.SEQPAI, CTA.TIPPAI
      FROM TT_CTA CTA
     WHERE CTA.CODFIL = p_filial AND CTA.SEQUEN = p_sequen
       AND CTA.TIPCTA = (SELECT MIN(X.TIPCTA) FROM TT_CTA X WHERE X.CODFIL = p_filial AND X.SEQUEN = p_sequen)
    UNION ALL
    SELECT S.NIVEL + 1, PAI.CODFIL, PAI.SEQUEN, PAI.TIPCTA, COALESCE(PAI.TITCTA, PAI.DESCTA), PAI.FILPAI, PAI.SEQPAI,
           PAI.TIPPAI
      FROM SOBE S INNER JOIN TT_CTA PAI ON PAI.CODFIL = S.FILPAI AND PAI.SEQUEN = S.SEQPAI AND PAI.TIPCTA = S.TIPPAI
     WHERE S.NIVEL < 20)
  SELECT CAST(string_agg(TITULO, ' > ' ORDER BY NIVEL DESC) AS VARCHAR(255)) FROM SOBE
$$;

-- Texts of a document for the ledger dialog: mode 3 the document's number, mode 1 its
-- observation (the instalment's when one is given; the reason when its update failed).
CREATE OR REPLACE FUNCTION ComplementoDadosFinanceiros(p_origem VARCHAR, p_filial VARCHAR, p_sequen VARCHAR,
                                                       p_numpar VARCHAR, p_subpar VARCHAR, p_modo INTEGER)
RETURNS VARCHAR
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v TEXT;
  v_erro TEXT;
  v_par NUMERIC := CASE WHEN TRIM(COALESCE(p_numpar, '')) ~ '^[0-9]+$' THEN TRIM(p_numpar)::NUMERIC END;
BEGIN
  IF p_modo = 3 THEN
    CASE p_origem
      WHEN 'REC' THEN
        SELECT TRIM(VEN.SERNOT) || '/' || TRIM(VEN.NUMECF) || '-' || TRIM(VEN.NUMNOT) INTO v
          FROM TT_VEN VEN WHERE VEN.CODFIL = p_filial AND VEN.SEQUEN = p_sequen;
      WHEN 'CHR' THEN
        SELECT TRIM(CHR.NUMBCO) || '/' || TRIM(CHR.NUMAGE) || '/' || TRIM(CHR.NUMCHE) INTO v
          FROM TT_CHR CHR WHERE CHR.CODFIL = p_filial AND CHR.SEQUEN = p_sequen;
      WHEN 'PTR' THEN
        SELECT TRIM(TRC.NUMTIT) INTO v FROM TT_TRC TRC WHERE TRC.CODFIL = p_filial AND TRC.SEQUEN = p_sequen;
      WHEN 'COM', 'PAG' THEN
        SELECT TRIM(COALESCE(COM.CODSER, '')) || '-' || TRIM(COM.NUMNOT) INTO v
          FROM TT_COM COM WHERE COM.CODFIL = p_filial AND COM.SEQUEN = CAST(NULLIF(TRIM(p_sequen), '') AS NUMERIC);
      WHEN 'DOP' THEN
        SELECT COALESCE(DOP.DESDOC, TRIM(DOP.SEQUEN)) INTO v
          FROM TT_DOP DOP WHERE DOP.CODFIL = p_filial AND DOP.SEQUEN = p_sequen;
      WHEN 'TEF' THEN
        SELECT TRIM(TEF.CARTAO) || ' ' || TRIM(TEF.SEQREC) INTO v
          FROM TT_TEF TEF WHERE TEF.CODFIL = p_filial AND TEF.SEQUEN = p_sequen;
      ELSE v := NULL;
    END CASE;
    RETURN CAST(COALESCE(v, TRIM(p_filial) || '-' || TRIM(p_sequen)) AS VARCHAR(60));
  END IF;
  IF p_modo = 1 THEN
    CASE p_origem
      WHEN 'REC' THEN
        SELECT 'Venda ' || TRIM(VEN.SERNOT) || '/' || TRIM(VEN.NUMECF) || '-' || TRIM(VEN.NUMNOT) ||
               COALESCE(' de ' || TO_CHAR(VEN.DATHOR, 'DD/MM/YYYY'), '') ||
               COALESCE(', plano ' || TRIM(PLA.DESPGT), '') || '.' ||
               COALESCE((SELECT ' Parcela ' || REC.NUMPAR || '/' || TRIM(REC.SUBPAR) || ' de ' ||
                                nv_valor_br(REC.VLRPAR) || ', vencimento ' ||
                                TO_CHAR(REC.DATVEN, 'DD/MM/YYYY') ||
                                CASE WHEN REC.PAGAME IS NULL THEN ', em aberto.'
                                     ELSE ', paga em ' || TO_CHAR(REC.PAGAME, 'DD/MM/YYYY') || '.' END
                           FROM TT_REC REC
                          WHERE REC.CODFIL = VEN.CODFIL AND REC.SEQUEN = VEN.SEQUEN AND REC.NUMPAR = v_par
                            AND (TRIM(COALESCE(p_subpar, '')) = '' OR TRIM(REC.SUBPAR) = TRIM(p_subpar))
                          ORDER BY REC.SUBPAR LIMIT 1), '')
          INTO v
          FROM TT_VEN VEN LEFT JOIN TT_PLA PLA ON PLA.FILPGT = VEN.FILPGT AND PLA.CODPGT = VEN.CODPGT
         WHERE VEN.CODFIL = p_filial AND VEN.SEQUEN = p_sequen;
      WHEN 'CCC' THEN
        SELECT MCC.HISTOR INTO v FROM TT_MCC MCC WHERE MCC.CODFIL = p_filial AND MCC.SEQUEN = p_sequen;
      WHEN 'CHR' THEN
        SELECT 'Cheque ' || TRIM(CHR.NUMCHE) || ' do banco ' || TRIM(CHR.NUMBCO) || ', bom para ' ||
               COALESCE(TO_CHAR(CHR.DATVEN, 'DD/MM/YYYY'), '') || '.' ||
               CASE WHEN COALESCE(CHR.VLRTRO, 0) > 0
                    THEN ' Troco de ' || nv_valor_br(CHR.VLRTRO) || '.' ELSE '' END ||
               COALESCE(' ' || CHR.OBSERV, '')
          INTO v FROM TT_CHR CHR WHERE CHR.CODFIL = p_filial AND CHR.SEQUEN = p_sequen;
      WHEN 'FIN' THEN
        SELECT FIN.NUMDOC INTO v FROM TT_FIN FIN WHERE FIN.CODFIL = p_filial AND FIN.SEQUEN = p_sequen;
      WHEN 'PTR' THEN
        SELECT TRC.DESTIT INTO v FROM TT_TRC TRC WHERE TRC.CODFIL = p_filial AND TRC.SEQUEN = p_sequen;
      WHEN 'COM', 'PAG' THEN
        SELECT 'Compra ' || TRIM(COALESCE(COM.CODSER, '')) || '-' || TRIM(COM.NUMNOT) ||
               COALESCE(' de ' || TO_CHAR(COM.DATOPE, 'DD/MM/YYYY'), '') || '.'
          INTO v FROM TT_COM COM
         WHERE COM.CODFIL = p_filial AND COM.SEQUEN = CAST(NULLIF(TRIM(p_sequen), '') AS NUMERIC);
      WHEN 'DOP' THEN
        SELECT COALESCE(DOP.DESDOC, 'Documento') || COALESCE(', pago em ' || TO_CHAR(DOP.DATPGT, 'DD/MM/YYYY'), '') || '.'
          INTO v FROM TT_DOP DOP WHERE DOP.CODFIL = p_filial AND DOP.SEQUEN = p_sequen;
      WHEN 'TEF' THEN
        SELECT 'Cartão ' || COALESCE(TEF.CARTAO, '') || ', venda ' || TRIM(TEF.SEQREC) || ' parcela ' || TEF.NUMPAR ||
               COALESCE(', previsto para ' || TO_CHAR(TEF.DATPRE, 'DD/MM/YYYY'), '') || '.'
          INTO v FROM TT_TEF TEF WHERE TEF.CODFIL = p_filial AND TEF.SEQUEN = p_sequen;
      ELSE v := NULL;
    END CASE;
    SELECT FIN.MSGERR INTO v_erro FROM TL_FIN FIN
     WHERE FIN.ORIGEM = p_origem AND FIN.FILORI = p_filial AND FIN.SEQORI = p_sequen AND FIN.FLGEST = 'I';
    IF v_erro IS NOT NULL THEN
      v := COALESCE(v || ' ', '') || 'Atualização inconsistente: ' || v_erro;
    END IF;
    RETURN v;
  END IF;
  RETURN NULL;
END
$$;
