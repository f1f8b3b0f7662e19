-- The partner history: the source records of a partner's events (cheques, payables, purchase
-- order instalments, collection calls and their instalment links, the registration log,
-- deliveries, assemblies, correspondence, receivable titles and their receipts, current-account
-- entries, goods received, ticket messages), the event views TV_EVE_<kind> over them and
-- TV_EVE over all of them, and the data dictionary of the tables whose records the history
-- shows in detail.
-- Every event view returns the same columns, in the same order and types:
--   TIPEVE (event type), DESEVE (description), CODFIL (branch), EVE_ID (identification shown),
--   DATOPE (date), SITEVE (situation text), VLREVE (value), FLGEST (state code the filters
--   test), CHVEVE (key of the source record, text), FILCLI/CODCLI (the partner),
--   FILUSU/CODUSU (the user who made it), COREVE (above 0: shown in blue), CODPGT (plan),
--   MSGEVE (long text), DATVEN (due date), PAGAME (paid on), DESPGT (plan description).
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- Columns of existing tables
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS COB_FIL_GERENTE VARCHAR(3); -- collection manager (a user): branch
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS COB_COD_GERENTE VARCHAR(3); --   code

ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS CARTAO  VARCHAR(20);    -- paid by card (never renegotiated)
ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS SEQCHE  VARCHAR(10);    -- paid by cheque (TT_CHR.SEQUEN)
ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS FILUSU  VARCHAR(3);     -- user who received it
ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS CODUSU  VARCHAR(3);

ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS QTDREN  NUMERIC(3) DEFAULT 0; -- renegotiations of the sale
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS DATREN  TIMESTAMP(0);          -- last renegotiation

ALTER TABLE TT_COM ADD COLUMN IF NOT EXISTS FLGEST  CHAR(1) DEFAULT 'A'; -- A open, Q settled, D returned
ALTER TABLE TT_COM ADD COLUMN IF NOT EXISTS VLRTOT  NUMERIC(14,2);
ALTER TABLE TT_COM ADD COLUMN IF NOT EXISTS FILUSU  VARCHAR(3);
ALTER TABLE TT_COM ADD COLUMN IF NOT EXISTS CODUSU  VARCHAR(3);
CREATE INDEX IF NOT EXISTS I_COM_FOR ON TT_COM (FILFOR, CODFOR);

ALTER TABLE TT_PED ADD COLUMN IF NOT EXISTS VLRTOT  NUMERIC(14,2);
ALTER TABLE TT_PED ADD COLUMN IF NOT EXISTS FILUSU  VARCHAR(3);
ALTER TABLE TT_PED ADD COLUMN IF NOT EXISTS CODUSU  VARCHAR(3);
CREATE INDEX IF NOT EXISTS I_PED_FOR ON TT_PED (FILFOR, CODFOR);

ALTER TABLE TT_DEV ADD COLUMN IF NOT EXISTS VLRDEV  NUMERIC(14,2);  -- value registered with the bureau
ALTER TABLE TT_DEV ADD COLUMN IF NOT EXISTS MOTIVO  VARCHAR(254);
ALTER TABLE TT_DEV ADD COLUMN IF NOT EXISTS FILUSU  VARCHAR(3);
ALTER TABLE TT_DEV ADD COLUMN IF NOT EXISTS CODUSU  VARCHAR(3);

CREATE INDEX IF NOT EXISTS I_MAI_CLI ON TT_MAI (FILCLI, CODCLI);
CREATE INDEX IF NOT EXISTS I_WOR_CLI ON TT_WOR (FILCLI, CODCLI);
CREATE INDEX IF NOT EXISTS I_COB_REC_ANX ON TT_ANX (CODFIL, SEQMAI);

-- ---------------------------------------------------------------------------
-- Customers' cheques and the documents paid with them
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqchr START 1;
CREATE TABLE IF NOT EXISTS TT_CHR (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch that took the cheque
    SEQUEN              VARCHAR(10)     NOT NULL    -- running number, right-aligned
                        DEFAULT LPAD(NEXTVAL('sqchr')::TEXT, 10, ' '),
    FILCLI              VARCHAR(3),                 -- the customer who gave it
    CODCLI              VARCHAR(6),
    NUMBCO              VARCHAR(3),                 -- bank, agency, account and cheque number
    NUMAGE              VARCHAR(6),
    NUMCTA              VARCHAR(15),
    NUMCHE              VARCHAR(10),
    DATEMI              TIMESTAMP(0),               -- received on
    DATVEN              TIMESTAMP(0),               -- good for
    VLRCHE              NUMERIC(14,2),
    FLGEST              CHAR(1)         DEFAULT 'A',-- A to deposit, X cancelled, B collected, C cleared,
                                                    -- D deposited, V returned, P pre-discounted, S replaced
    FILDOP              VARCHAR(3),                 -- the document it paid (TT_DOP)
    SEQDOP              VARCHAR(10),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    OBSERV              VARCHAR(254),
    CONSTRAINT PK_CHR PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_CHR_CLI ON TT_CHR (FILCLI, CODCLI);

-- Documents paid by the store (the payee is a partner); a payable and cheques point to them.
CREATE SEQUENCE IF NOT EXISTS sqdop START 1;
CREATE TABLE IF NOT EXISTS TT_DOP (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL
                        DEFAULT LPAD(NEXTVAL('sqdop')::TEXT, 10, ' '),
    FILCLI              VARCHAR(3),                 -- payee
    CODCLI              VARCHAR(6),
    DATPGT              TIMESTAMP(0),               -- paid on
    VLRDOC              NUMERIC(14,2),
    DESDOC              VARCHAR(60),
    CONSTRAINT PK_DOP PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_DOP_CLI ON TT_DOP (FILCLI, CODCLI);
CREATE INDEX IF NOT EXISTS I_CHR_DOP ON TT_CHR (FILDOP, SEQDOP);

-- ---------------------------------------------------------------------------
-- Payables of purchases and instalments of purchase orders
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_PAG (
    CODFIL              VARCHAR(3)      NOT NULL,   -- the purchase (TT_COM.CODFIL, SEQUEN)
    SEQUEN              NUMERIC(10)     NOT NULL,
    NUMPAR              NUMERIC(3)      NOT NULL,   -- instalment
    SUBPAR              VARCHAR(2)      NOT NULL DEFAULT ' 0',
    DATVEN              TIMESTAMP(0),
    DATPGT              TIMESTAMP(0),               -- paid on
    VLRPAR              NUMERIC(14,2),
    VLRPGT              NUMERIC(14,2),
    FLGEST              CHAR(1)         DEFAULT 'A',-- A, 1, 2 open, C cancelled, X reversed, P paid
    FILDOP              VARCHAR(3),                 -- the payment document (TT_DOP)
    SEQDOP              VARCHAR(10),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CONSTRAINT PK_PAG PRIMARY KEY (CODFIL, SEQUEN, NUMPAR, SUBPAR)
);

CREATE TABLE IF NOT EXISTS TT_CPE (
    CODFIL              VARCHAR(3)      NOT NULL,   -- the purchase order (TT_PED.CODFIL, NUMPED)
    NUMPED              VARCHAR(8)      NOT NULL,
    NUMPAR              NUMERIC(3)      NOT NULL,
    DATVEN              TIMESTAMP(0),
    VLRPAR              NUMERIC(14,2),
    CONSTRAINT PK_CPE PRIMARY KEY (CODFIL, NUMPED, NUMPAR)
);

-- ---------------------------------------------------------------------------
-- Receivable titles not born of a sale, and their receipts
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqtrc START 1;
CREATE TABLE IF NOT EXISTS TT_TRC (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL
                        DEFAULT LPAD(NEXTVAL('sqtrc')::TEXT, 10, ' '),
    FILCLI              VARCHAR(3),
    CODCLI              VARCHAR(6),
    NUMTIT              VARCHAR(15),                -- the title's own number
    DATEMI              TIMESTAMP(0),
    DATVEN              TIMESTAMP(0),
    VLRTIT              NUMERIC(14,2),
    FLGEST              CHAR(1)         DEFAULT 'A',-- A open, Q settled, D returned
    DESTIT              VARCHAR(254),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CONSTRAINT PK_TRC PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_TRC_CLI ON TT_TRC (FILCLI, CODCLI);

CREATE TABLE IF NOT EXISTS TT_PTR (
    CODFIL              VARCHAR(3)      NOT NULL,   -- the title (TT_TRC.CODFIL, SEQUEN)
    SEQUEN              VARCHAR(10)     NOT NULL,
    NUMPTR              NUMERIC(3)      NOT NULL,   -- receipt of the title
    DATPGT              TIMESTAMP(0),
    VLRPGT              NUMERIC(14,2),
    FLGEST              CHAR(1)         DEFAULT 'P',-- P received, X reversed, C cancelled
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CONSTRAINT PK_PTR PRIMARY KEY (CODFIL, SEQUEN, NUMPTR)
);

-- ---------------------------------------------------------------------------
-- Collection and service calls, their messages, and the instalments linked to a call
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqsup START 1;
CREATE TABLE IF NOT EXISTS TT_SUP (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch that opened the call
    SEQUEN              NUMERIC(10)     NOT NULL DEFAULT NEXTVAL('sqsup'),
    FILCLI              VARCHAR(3),                 -- the partner
    CODCLI              VARCHAR(6),
    DATREG              TIMESTAMP(0),               -- opened at
    MODULO              NUMERIC(4),                 -- module that opened it (0: the sales client)
    VERSAO              VARCHAR(20),
    SITUAC              CHAR(1),                    -- A open, N not read, E waiting, S suspended,
                                                    -- X executed, R resolved, C cancelled, 1/2 reviewed
    FILRES              VARCHAR(3),                 -- user responsible
    CODRES              VARCHAR(3),
    FLGCOB              CHAR(1)         DEFAULT 'F',-- "S": a collection call
    CODPRI              NUMERIC(2),                 -- severity (TD_PRI)
    TIPSUP              NUMERIC(4),                 -- kind of call
    TIPCWS              CHAR(1),                    -- classification (TD_CWS)
    CODFUN              NUMERIC(4),                 -- functionality (TD_FUN)
    PERFIL              CHAR(1),                    -- C collection, S service
    DESSUP              VARCHAR(254),               -- title
    FILEND              VARCHAR(3),                 -- address to call at
    NUMEND              NUMERIC(5),
    DATPRO              TIMESTAMP(0),               -- payment promised for
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CONSTRAINT PK_SUP PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_SUP_CLI ON TT_SUP (FILCLI, CODCLI, PERFIL, SITUAC);

CREATE TABLE IF NOT EXISTS TT_MSG (
    CODFIL              VARCHAR(3)      NOT NULL,   -- the call (TT_SUP.CODFIL, SEQUEN)
    SEQUEN              NUMERIC(10)     NOT NULL,
    NUMMSG              NUMERIC(4)      NOT NULL,
    DATMSG              TIMESTAMP(0),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    MENSAG              TEXT,
    CONSTRAINT PK_MSG PRIMARY KEY (CODFIL, SEQUEN, NUMMSG)
);

CREATE SEQUENCE IF NOT EXISTS sqcob START 1;
CREATE TABLE IF NOT EXISTS TT_COB (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch that wrote the link
    SEQUEN              NUMERIC(10)     NOT NULL DEFAULT NEXTVAL('sqcob'),
    FILCLI              VARCHAR(3),                 -- the partner
    CODCLI              VARCHAR(6),
    FILREC              VARCHAR(3),                 -- the instalment (TT_REC)
    SEQREC              VARCHAR(10),
    NUMPAR              NUMERIC(3),
    SUBPAR              VARCHAR(2),
    DATVEN              TIMESTAMP(0),               -- its due date when linked
    FILSUP              VARCHAR(3),                 -- the call (TT_SUP)
    SEQSUP              NUMERIC(10),
    DATREG              TIMESTAMP(0)    DEFAULT AGORA(),
    CONSTRAINT PK_COB PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_COB_CLI ON TT_COB (FILCLI, CODCLI);
CREATE INDEX IF NOT EXISTS I_COB_REC ON TT_COB (FILREC, SEQREC, NUMPAR, SUBPAR);
CREATE INDEX IF NOT EXISTS I_COB_SUP ON TT_COB (FILSUP, SEQSUP);

-- ---------------------------------------------------------------------------
-- Registration log of the partners
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TL_CLI (
    FILCLI              VARCHAR(3)      NOT NULL,
    CODCLI              VARCHAR(6)      NOT NULL,
    SEQUEN              NUMERIC(10)     NOT NULL,
    DATOPE              TIMESTAMP(0),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CODUID              NUMERIC(10),                -- the access that made the change (TT_UID)
    MSGLOG              TEXT,
    CONSTRAINT PK_LCLI PRIMARY KEY (FILCLI, CODCLI, SEQUEN)
);

-- ---------------------------------------------------------------------------
-- Deliveries, assemblies, correspondence, current-account entries, goods received
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqiro START 1;
CREATE TABLE IF NOT EXISTS TT_IRO (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL
                        DEFAULT LPAD(NEXTVAL('sqiro')::TEXT, 10, ' '),
    FILROM              VARCHAR(3),                 -- the load list (TT_ROM)
    SEQROM              VARCHAR(10),
    FILCLI              VARCHAR(3),
    CODCLI              VARCHAR(6),
    FILPED              VARCHAR(3),                 -- the document delivered
    TIPPED              CHAR(1),
    NUMPED              VARCHAR(8),
    DATENT              TIMESTAMP(0),
    FLGEST              CHAR(1)         DEFAULT 'A',-- A open, E executed, C cancelled
    VLRENT              NUMERIC(14,2),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    OBSERV              VARCHAR(254),
    CONSTRAINT PK_IRO PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_IRO_CLI ON TT_IRO (FILCLI, CODCLI);

CREATE SEQUENCE IF NOT EXISTS sqmon START 1;
CREATE TABLE IF NOT EXISTS TT_MON (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL
                        DEFAULT LPAD(NEXTVAL('sqmon')::TEXT, 10, ' '),
    FILCLI              VARCHAR(3),
    CODCLI              VARCHAR(6),
    FILPED              VARCHAR(3),
    TIPPED              CHAR(1),
    NUMPED              VARCHAR(8),
    DATMON              TIMESTAMP(0),
    FLGEST              CHAR(1)         DEFAULT 'A',-- A open, E executed, C cancelled
    TIPMON              NUMERIC(4),                 -- kind of assembly (TD_MON)
    VLRMON              NUMERIC(14,2),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    OBSERV              VARCHAR(254),
    CONSTRAINT PK_MON PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_MON_CLI ON TT_MON (FILCLI, CODCLI);

CREATE SEQUENCE IF NOT EXISTS sqcor START 1;
CREATE TABLE IF NOT EXISTS TT_COR (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL
                        DEFAULT LPAD(NEXTVAL('sqcor')::TEXT, 10, ' '),
    FILCLI              VARCHAR(3),
    CODCLI              VARCHAR(6),
    DATENV              TIMESTAMP(0),
    TIPCOR              CHAR(1),                    -- O other, 1 first collection letter, 2 second
    ASSUNT              VARCHAR(254),
    TEXTOS              TEXT,
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CONSTRAINT PK_COR PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_COR_CLI ON TT_COR (FILCLI, CODCLI);

CREATE SEQUENCE IF NOT EXISTS sqmcc START 1;
CREATE TABLE IF NOT EXISTS TT_MCC (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL
                        DEFAULT LPAD(NEXTVAL('sqmcc')::TEXT, 10, ' '),
    FILCLI              VARCHAR(3),                 -- the account (TT_CCC)
    CODCLI              VARCHAR(6),
    TIPCCC              NUMERIC(4),
    DATOPE              TIMESTAMP(0),
    VLRLAN              NUMERIC(14,2),              -- negative: a debit
    HISTOR              VARCHAR(254),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CONSTRAINT PK_MCC PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_MCC_CLI ON TT_MCC (FILCLI, CODCLI);

CREATE SEQUENCE IF NOT EXISTS sqrcp START 1;
CREATE TABLE IF NOT EXISTS TT_RCP (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL
                        DEFAULT LPAD(NEXTVAL('sqrcp')::TEXT, 10, ' '),
    FILCLI              VARCHAR(3),
    CODCLI              VARCHAR(6),
    DATREC              TIMESTAMP(0),
    VLRTOT              NUMERIC(14,2),
    DESCRI              VARCHAR(254),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CONSTRAINT PK_RCP PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_RCP_CLI ON TT_RCP (FILCLI, CODCLI);

-- ---------------------------------------------------------------------------
-- The event views
-- ---------------------------------------------------------------------------
-- The situation texts of the state codes each kind of record uses.
CREATE OR REPLACE FUNCTION SITUACAOEVENTO(TIPO VARCHAR, ESTADO VARCHAR) RETURNS VARCHAR
LANGUAGE sql IMMUTABLE AS $$
  SELECT CAST(CASE TIPO
    WHEN 'VEN' THEN CASE ESTADO WHEN 'A' THEN 'Em Aberto' WHEN 'Q' THEN 'Quitada' WHEN 'C' THEN 'Cancelada'
                                WHEN 'Y' THEN 'Renegociada' WHEN 'E' THEN 'Emitida' WHEN 'R' THEN 'Reservada' END
    WHEN 'REC' THEN CASE ESTADO WHEN 'A' THEN 'Em Aberto' WHEN '1' THEN 'Em Aberto (1ª cobrança)'
                                WHEN '2' THEN 'Em Aberto (2ª cobrança)' WHEN 'C' THEN 'Cancelada'
                                WHEN 'X' THEN 'Estornada' WHEN 'P' THEN 'Paga' END
    WHEN 'CHR' THEN CASE ESTADO WHEN 'A' THEN 'A Depositar' WHEN 'X' THEN 'Cancelado' WHEN 'B' THEN 'Cobrado'
                                WHEN 'C' THEN 'Compensado' WHEN 'D' THEN 'Depositado' WHEN 'V' THEN 'Devolvido'
                                WHEN 'P' THEN 'Pré-Descontado' WHEN 'S' THEN 'Substituído' END
    WHEN 'ORC' THEN CASE ESTADO WHEN '2' THEN 'Autorizado' WHEN 'C' THEN 'Cancelado' WHEN 'A' THEN 'Em Aberto'
                                WHEN 'E' THEN 'Entregue / Concluído' WHEN '0' THEN 'Reprovado' END
    WHEN 'COM' THEN CASE ESTADO WHEN 'D' THEN 'Devolvida' WHEN 'A' THEN 'Em Aberto' WHEN 'Q' THEN 'Quitada' END
    WHEN 'ROM' THEN CASE ESTADO WHEN 'C' THEN 'Cancelada' WHEN 'A' THEN 'Em Aberto' WHEN 'E' THEN 'Executada' END
    WHEN 'SUP' THEN CASE ESTADO WHEN 'A' THEN 'Aberto' WHEN 'C' THEN 'Cancelado' WHEN 'E' THEN 'Em Espera'
                                WHEN 'X' THEN 'Executado' WHEN '1' THEN 'Revisado e Aprovado'
                                WHEN 'R' THEN 'Resolvido' WHEN '2' THEN 'Revisado com Erros'
                                WHEN 'S' THEN 'Suspenso' WHEN 'N' THEN 'Não Lido' END
    WHEN 'COR' THEN CASE ESTADO WHEN 'O' THEN 'Outros' WHEN '1' THEN '1ª Cobrança' WHEN '2' THEN '2ª Cobrança' END
  END AS VARCHAR(30))
$$;

CREATE OR REPLACE VIEW TV_EVE_VEN AS
SELECT CAST('VEN' AS CHAR(3)) AS TIPEVE, CAST('Venda' AS VARCHAR(40)) AS DESEVE, VEN.CODFIL,
       CAST(TRIM(VEN.SERNOT) || '/' || TRIM(VEN.NUMECF) || '-' || TRIM(VEN.NUMNOT) AS VARCHAR(30)) AS EVE_ID,
       CAST(COALESCE(VEN.DATHOR, VEN.DATVEN) AS TIMESTAMP(0)) AS DATOPE,
       SITUACAOEVENTO('VEN', VEN.FLGEST) AS SITEVE, CAST(VEN.VLRTOT AS NUMERIC(15,2)) AS VLREVE,
       CAST(VEN.FLGEST AS VARCHAR(1)) AS FLGEST, CAST(VEN.SEQUEN AS VARCHAR(20)) AS CHVEVE,
       VEN.FILCLI, VEN.CODCLI, VEN.FILUSU, VEN.CODUSU,
       CAST(CASE WHEN COALESCE(VEN.QTDREN, 0) > 0 THEN 1 ELSE 0 END AS NUMERIC(4)) AS COREVE,
       CAST(VEN.CODPGT AS VARCHAR(30)) AS CODPGT, CAST(NULL AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(PLA.DESPGT AS VARCHAR(40)) AS DESPGT
  FROM TT_VEN VEN LEFT OUTER JOIN TT_PLA PLA ON PLA.FILPGT = VEN.FILPGT AND PLA.CODPGT = VEN.CODPGT;

CREATE OR REPLACE VIEW TV_EVE_REN AS
SELECT CAST('REN' AS CHAR(3)) AS TIPEVE, CAST('Renegociação' AS VARCHAR(40)) AS DESEVE, VEN.CODFIL,
       CAST(TRIM(VEN.SERNOT) || '/' || TRIM(VEN.NUMECF) || '-' || TRIM(VEN.NUMNOT) AS VARCHAR(30)) AS EVE_ID,
       CAST(COALESCE(VEN.DATREN, VEN.DATHOR, VEN.DATVEN) AS TIMESTAMP(0)) AS DATOPE,
       CAST(VEN.QTDREN || 'ª renegociação' AS VARCHAR(30)) AS SITEVE, CAST(VEN.VLRTOT AS NUMERIC(15,2)) AS VLREVE,
       CAST(VEN.FLGEST AS VARCHAR(1)) AS FLGEST, CAST(VEN.SEQUEN AS VARCHAR(20)) AS CHVEVE,
       VEN.FILCLI, VEN.CODCLI, VEN.FILUSU, VEN.CODUSU, CAST(1 AS NUMERIC(4)) AS COREVE,
       CAST(VEN.CODPGT AS VARCHAR(30)) AS CODPGT, CAST(NULL AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_VEN VEN
 WHERE VEN.QTDREN > 0;

-- An instalment's key: the sale's number (10), the instalment (2) and the sub-instalment (2).
CREATE OR REPLACE VIEW TV_EVE_REC AS
SELECT CAST('REC' AS CHAR(3)) AS TIPEVE, CAST('Recebimento' AS VARCHAR(40)) AS DESEVE, REC.CODFIL,
       CAST(TRIM(VEN.SERNOT) || '/' || TRIM(VEN.NUMECF) || '-' || TRIM(VEN.NUMNOT) || ' ' || REC.NUMPAR ||
            CASE WHEN TRIM(REC.SUBPAR) IN ('', '0') THEN '' ELSE '-' || TRIM(REC.SUBPAR) END AS VARCHAR(30)) AS EVE_ID,
       CAST(COALESCE(REC.PAGAME, REC.DATVEN) AS TIMESTAMP(0)) AS DATOPE,
       SITUACAOEVENTO('REC', REC.FLGEST) AS SITEVE, CAST(REC.VLRPAR AS NUMERIC(15,2)) AS VLREVE,
       CAST(REC.FLGEST AS VARCHAR(1)) AS FLGEST,
       CAST(REC.SEQUEN || LPAD(REC.NUMPAR::TEXT, 2, ' ') || LPAD(REC.SUBPAR, 2, ' ') AS VARCHAR(20)) AS CHVEVE,
       VEN.FILCLI, VEN.CODCLI, REC.FILUSU, REC.CODUSU,
       CAST(CASE WHEN REC.FLGEST IN ('A', '1', '2') AND REC.DATVEN < TRUNC(AGORA()) THEN 1 ELSE 0 END
            AS NUMERIC(4)) AS COREVE,
       CAST(VEN.CODPGT AS VARCHAR(30)) AS CODPGT, CAST(NULL AS TEXT) AS MSGEVE,
       CAST(REC.DATVEN AS TIMESTAMP(0)) AS DATVEN, CAST(REC.PAGAME AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_VEN VEN INNER JOIN TT_REC REC ON REC.CODFIL = VEN.CODFIL AND REC.SEQUEN = VEN.SEQUEN;

CREATE OR REPLACE VIEW TV_EVE_CHR AS
SELECT CAST('CHR' AS CHAR(3)) AS TIPEVE, CAST('Cheque de Cliente' AS VARCHAR(40)) AS DESEVE, CHR.CODFIL,
       CAST(TRIM(CHR.NUMBCO) || '/' || TRIM(CHR.NUMCHE) AS VARCHAR(30)) AS EVE_ID,
       CAST(CHR.DATEMI AS TIMESTAMP(0)) AS DATOPE, SITUACAOEVENTO('CHR', CHR.FLGEST) AS SITEVE,
       CAST(CHR.VLRCHE AS NUMERIC(15,2)) AS VLREVE, CAST(CHR.FLGEST AS VARCHAR(1)) AS FLGEST,
       CAST(CHR.SEQUEN AS VARCHAR(20)) AS CHVEVE, CHR.FILCLI, CHR.CODCLI, CHR.FILUSU, CHR.CODUSU,
       CAST(CASE WHEN CHR.FLGEST = 'V' THEN 1 ELSE 0 END AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT,
       CAST('Banco ' || COALESCE(CHR.NUMBCO, '') || ', agência ' || COALESCE(CHR.NUMAGE, '') || ', conta ' ||
            COALESCE(CHR.NUMCTA, '') || ', cheque ' || COALESCE(CHR.NUMCHE, '') || ', bom para ' ||
            COALESCE(TO_CHAR(CHR.DATVEN, 'DD/MM/YYYY'), '') ||
            CASE WHEN CHR.OBSERV IS NULL THEN '' ELSE '. ' || CHR.OBSERV END AS TEXT) AS MSGEVE,
       CAST(CHR.DATVEN AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_CHR CHR;

-- Cheques the store passed on to pay a document of the partner (the payee).
CREATE OR REPLACE VIEW TV_EVE_DOP AS
SELECT CAST('CHR' AS CHAR(3)) AS TIPEVE, CAST('Documento Pago com Cheque' AS VARCHAR(40)) AS DESEVE, CHR.CODFIL,
       CAST(TRIM(CHR.NUMBCO) || '/' || TRIM(CHR.NUMCHE) AS VARCHAR(30)) AS EVE_ID,
       CAST(COALESCE(DOP.DATPGT, CHR.DATEMI) AS TIMESTAMP(0)) AS DATOPE,
       SITUACAOEVENTO('CHR', CHR.FLGEST) AS SITEVE, CAST(CHR.VLRCHE AS NUMERIC(15,2)) AS VLREVE,
       CAST(CHR.FLGEST AS VARCHAR(1)) AS FLGEST, CAST(CHR.SEQUEN AS VARCHAR(20)) AS CHVEVE,
       DOP.FILCLI, DOP.CODCLI, CHR.FILUSU, CHR.CODUSU, CAST(0 AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT,
       CAST(COALESCE(DOP.DESDOC, '') || ' (documento de ' || TO_CHAR(DOP.VLRDOC, 'FM999G999G990D00') || ')'
            AS TEXT) AS MSGEVE,
       CAST(CHR.DATVEN AS TIMESTAMP(0)) AS DATVEN, CAST(DOP.DATPGT AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_DOP DOP INNER JOIN TT_CHR CHR ON CHR.FILDOP = DOP.CODFIL AND CHR.SEQDOP = DOP.SEQUEN;

-- Changes of the registration, with the access that made them; never the consumer-sale partner.
CREATE OR REPLACE VIEW TV_EVE_LOG AS
SELECT CAST('LOG' AS CHAR(3)) AS TIPEVE, CAST('Cadastro' AS VARCHAR(40)) AS DESEVE, LOG.FILCLI AS CODFIL,
       CAST(LOG.FILCLI || '.' || LTRIM(LOG.CODCLI) AS VARCHAR(30)) AS EVE_ID,
       CAST(LOG.DATOPE AS TIMESTAMP(0)) AS DATOPE, CAST(' ' AS VARCHAR(30)) AS SITEVE,
       CAST(0.00 AS NUMERIC(15,2)) AS VLREVE, CAST(' ' AS VARCHAR(1)) AS FLGEST,
       CAST(' ' AS VARCHAR(20)) AS CHVEVE, LOG.FILCLI, LOG.CODCLI, LOG.FILUSU, LOG.CODUSU,
       CAST(0 AS NUMERIC(4)) AS COREVE, CAST(NULL AS VARCHAR(30)) AS CODPGT,
       CAST(COALESCE(LOG.MSGLOG, '') ||
            CASE WHEN UID.CODUID IS NULL THEN ''
                 ELSE ' [Usuarios SO: ' || COALESCE(UID.USEROS, '') || '] [Estação: ' || COALESCE(UID.NOMMAQ, '') ||
                      '] [Versão da Base de Dados: ' || COALESCE(UID.VERBAS::TEXT, '') ||
                      '] [Versão do Sistema: ' || COALESCE(UID.VERSIS, '') || '] [Módulo: ' ||
                      COALESCE(UID.NOMSIS, '') || ']'
            END AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TL_CLI LOG LEFT OUTER JOIN TT_UID UID ON UID.CODUID = LOG.CODUID
 WHERE NOT EXISTS (SELECT 1 FROM TT_CFG CFG WHERE CFG.VC_FILCLI = LOG.FILCLI AND CFG.VC_CODCLI = LOG.CODCLI);

-- DAVs of the three types, each kind its own view.
CREATE OR REPLACE FUNCTION nv_cria_eventos_dav() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v RECORD;
BEGIN
  FOR v IN SELECT * FROM (VALUES ('TV_EVE_ORC', 'O', 'ORC', 'DAV'), ('TV_EVE_OS', 'S', 'DOS', 'DAV-OS'),
                                 ('TV_EVE_PRE', 'P', 'PRE', 'Pré-Venda')) AS T (VISAO, TIPPED, TIPEVE, DESEVE)
  LOOP
    EXECUTE format($f$
      CREATE OR REPLACE VIEW %1$s AS
      SELECT CAST(%3$L AS CHAR(3)) AS TIPEVE, CAST(%4$L AS VARCHAR(40)) AS DESEVE, ORC.CODFIL,
             CAST(ORC.CODFIL || '/' || ORC.NUMPED AS VARCHAR(30)) AS EVE_ID,
             CAST(ORC.PED_EM AS TIMESTAMP(0)) AS DATOPE, SITUACAOEVENTO('ORC', ORC.FLGEST) AS SITEVE,
             CAST(ORC.VLRTOT AS NUMERIC(15,2)) AS VLREVE, CAST(ORC.FLGEST AS VARCHAR(1)) AS FLGEST,
             CAST(ORC.NUMPED AS VARCHAR(20)) AS CHVEVE, ORC.FILCLI, ORC.CODCLI, ORC.FILUSU, ORC.CODUSU,
             CAST(CASE WHEN ORC.FLGEST = '2' THEN 1 ELSE 0 END AS NUMERIC(4)) AS COREVE,
             CAST(ORC.CODPGT AS VARCHAR(30)) AS CODPGT, CAST(NULL AS TEXT) AS MSGEVE,
             CAST(ORC.DATVAL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
             CAST(PLA.DESPGT AS VARCHAR(40)) AS DESPGT
        FROM TT_ORC ORC LEFT OUTER JOIN TT_PLA PLA ON PLA.FILPGT = ORC.FILPGT AND PLA.CODPGT = ORC.CODPGT
       WHERE ORC.TIPPED = %2$L$f$, v.VISAO, v.TIPPED, v.TIPEVE, v.DESEVE);
  END LOOP;
END
$$;
SELECT nv_cria_eventos_dav();
DROP FUNCTION nv_cria_eventos_dav();

-- Purchases (the partner is the supplier); "Financeiros" lists them with type FIN.
CREATE OR REPLACE VIEW TV_EVE_COM AS
SELECT CAST('COM' AS CHAR(3)) AS TIPEVE, CAST('Compra' AS VARCHAR(40)) AS DESEVE, COM.CODFIL,
       CAST(TRIM(COALESCE(COM.CODSER, '')) || '/' || TRIM(COALESCE(COM.SUBSER, '')) || '-' ||
            TRIM(COALESCE(COM.NUMNOT, '')) AS VARCHAR(30)) AS EVE_ID,
       CAST(COM.DATOPE AS TIMESTAMP(0)) AS DATOPE, SITUACAOEVENTO('COM', COM.FLGEST) AS SITEVE,
       CAST(COM.VLRTOT AS NUMERIC(15,2)) AS VLREVE, CAST(COM.FLGEST AS VARCHAR(1)) AS FLGEST,
       CAST(LPAD(COM.SEQUEN::TEXT, 10, ' ') AS VARCHAR(20)) AS CHVEVE,
       COM.FILFOR AS FILCLI, COM.CODFOR AS CODCLI, COM.FILUSU, COM.CODUSU, CAST(0 AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT, CAST(NULL AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_COM COM;

-- Payables of the partner's purchases; the key is the purchase (10), instalment (2), sub (2).
CREATE OR REPLACE VIEW TV_EVE_PAG AS
SELECT CAST('PAG' AS CHAR(3)) AS TIPEVE, CAST('Pagamento' AS VARCHAR(40)) AS DESEVE, PAG.CODFIL,
       CAST(TRIM(COALESCE(COM.CODSER, '')) || '/' || TRIM(COALESCE(COM.SUBSER, '')) || '-' ||
            TRIM(COALESCE(COM.NUMNOT, '')) || ' ' || PAG.NUMPAR AS VARCHAR(30)) AS EVE_ID,
       CAST(COALESCE(PAG.DATPGT, PAG.DATVEN) AS TIMESTAMP(0)) AS DATOPE,
       SITUACAOEVENTO('REC', PAG.FLGEST) AS SITEVE, CAST(PAG.VLRPAR AS NUMERIC(15,2)) AS VLREVE,
       CAST(PAG.FLGEST AS VARCHAR(1)) AS FLGEST,
       CAST(LPAD(PAG.SEQUEN::TEXT, 10, ' ') || LPAD(PAG.NUMPAR::TEXT, 2, ' ') || LPAD(PAG.SUBPAR, 2, ' ')
            AS VARCHAR(20)) AS CHVEVE,
       COM.FILFOR AS FILCLI, COM.CODFOR AS CODCLI, PAG.FILUSU, PAG.CODUSU, CAST(0 AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT, CAST(NULL AS TEXT) AS MSGEVE,
       CAST(PAG.DATVEN AS TIMESTAMP(0)) AS DATVEN, CAST(PAG.DATPGT AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_COM COM INNER JOIN TT_PAG PAG ON PAG.CODFIL = COM.CODFIL AND PAG.SEQUEN = COM.SEQUEN;

CREATE OR REPLACE VIEW TV_EVE_PED AS
SELECT CAST('PED' AS CHAR(3)) AS TIPEVE, CAST('Pedido de Compra' AS VARCHAR(40)) AS DESEVE, PED.CODFIL,
       CAST(PED.CODFIL || '/' || PED.NUMPED AS VARCHAR(30)) AS EVE_ID,
       CAST(PED.DATPED AS TIMESTAMP(0)) AS DATOPE,
       CAST(COALESCE(DOM.DESDOM, PED.FLGEST) AS VARCHAR(30)) AS SITEVE,
       CAST(PED.VLRTOT AS NUMERIC(15,2)) AS VLREVE, CAST(PED.FLGEST AS VARCHAR(1)) AS FLGEST,
       CAST(PED.NUMPED AS VARCHAR(20)) AS CHVEVE, PED.FILFOR AS FILCLI, PED.CODFOR AS CODCLI,
       PED.FILUSU, PED.CODUSU, CAST(0 AS NUMERIC(4)) AS COREVE, CAST(NULL AS VARCHAR(30)) AS CODPGT,
       CAST(NULL AS TEXT) AS MSGEVE, CAST(PED.DATENT AS TIMESTAMP(0)) AS DATVEN,
       CAST(NULL AS TIMESTAMP(0)) AS PAGAME, CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_PED PED
       LEFT OUTER JOIN TT_DOM DOM ON DOM.CODARQ = 'PED' AND DOM.NOMCPO = 'FLGEST' AND DOM.CODSTR = PED.FLGEST;

CREATE OR REPLACE VIEW TV_EVE_RES AS
SELECT CAST('RES' AS CHAR(3)) AS TIPEVE, CAST('Questionário' AS VARCHAR(40)) AS DESEVE, RQU.CODFIL,
       CAST(RQU.FILQUE || '/' || LTRIM(RQU.CODQUE) AS VARCHAR(30)) AS EVE_ID,
       CAST(RQU.DATHOR AS TIMESTAMP(0)) AS DATOPE, CAST(' ' AS VARCHAR(30)) AS SITEVE,
       CAST(0.00 AS NUMERIC(15,2)) AS VLREVE, CAST(' ' AS VARCHAR(1)) AS FLGEST,
       CAST(RQU.SEQUEN::TEXT AS VARCHAR(20)) AS CHVEVE, RQU.FILCLI, RQU.CODCLI,
       CAST(NULL AS VARCHAR(3)) AS FILUSU, CAST(NULL AS VARCHAR(3)) AS CODUSU, CAST(0 AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT,
       CAST(COALESCE(QUE.TITQUE, '') || ': ' || COALESCE(PER.TITPER, '') || ' - ' ||
            COALESCE(OPC.NOMOPC, RQU.COMENT, '') AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_RQU RQU
       LEFT OUTER JOIN TT_QUE QUE ON QUE.FILQUE = RQU.FILQUE AND QUE.CODQUE = RQU.CODQUE
       LEFT OUTER JOIN TT_PER PER ON PER.FILPER = RQU.FILPER AND PER.CODPER = RQU.CODPER
       LEFT OUTER JOIN TT_OPC OPC ON OPC.FILPER = RQU.FILPER AND OPC.CODPER = RQU.CODPER AND OPC.CODOPC = RQU.CODOPC;

CREATE OR REPLACE VIEW TV_EVE_MAI AS
SELECT CAST('MAI' AS CHAR(3)) AS TIPEVE, CAST('E-Mail' AS VARCHAR(40)) AS DESEVE, MAI.CODFIL,
       CAST(LTRIM(MAI.SEQUEN) AS VARCHAR(30)) AS EVE_ID, CAST(MAI.DATSOL AS TIMESTAMP(0)) AS DATOPE,
       CAST(CASE WHEN MAI.DATENV IS NULL THEN 'Aguardando envio' ELSE 'Enviado' END AS VARCHAR(30)) AS SITEVE,
       CAST(0.00 AS NUMERIC(15,2)) AS VLREVE,
       CAST(CASE WHEN MAI.DATENV IS NULL THEN 'A' ELSE 'E' END AS VARCHAR(1)) AS FLGEST,
       CAST(MAI.SEQUEN AS VARCHAR(20)) AS CHVEVE, MAI.FILCLI, MAI.CODCLI, MAI.FILUSU, MAI.CODUSU,
       CAST(0 AS NUMERIC(4)) AS COREVE, CAST(NULL AS VARCHAR(30)) AS CODPGT,
       CAST(MAI.ASSUNT AS TEXT) AS MSGEVE, CAST(NULL AS TIMESTAMP(0)) AS DATVEN,
       CAST(MAI.DATENV AS TIMESTAMP(0)) AS PAGAME, CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_MAI MAI
 WHERE COALESCE(MAI.EXCLUI, 'F') <> 'T';

CREATE OR REPLACE VIEW TV_EVE_SUP AS
SELECT CAST('SUP' AS CHAR(3)) AS TIPEVE,
       CAST(CASE WHEN SUP.PERFIL = 'C' THEN 'SAC - Cobrança' ELSE 'SAC' END AS VARCHAR(40)) AS DESEVE, SUP.CODFIL,
       CAST(SUP.CODFIL || '/' || SUP.SEQUEN AS VARCHAR(30)) AS EVE_ID, CAST(SUP.DATREG AS TIMESTAMP(0)) AS DATOPE,
       SITUACAOEVENTO('SUP', SUP.SITUAC) AS SITEVE, CAST(0.00 AS NUMERIC(15,2)) AS VLREVE,
       CAST(SUP.SITUAC AS VARCHAR(1)) AS FLGEST, CAST(LPAD(SUP.SEQUEN::TEXT, 10, ' ') AS VARCHAR(20)) AS CHVEVE,
       SUP.FILCLI, SUP.CODCLI, SUP.FILUSU, SUP.CODUSU,
       CAST(CASE WHEN SUP.DATPRO IS NOT NULL THEN 1 ELSE 0 END AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT,
       CAST(COALESCE(SUP.DESSUP, '') ||
            CASE WHEN SUP.DATPRO IS NULL THEN '' ELSE ' (promessa para ' || TO_CHAR(SUP.DATPRO, 'DD/MM/YYYY') || ')' END
            AS TEXT) AS MSGEVE,
       CAST(SUP.DATPRO AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_SUP SUP;

CREATE OR REPLACE VIEW TV_EVE_WOR AS
SELECT CAST('WOR' AS CHAR(3)) AS TIPEVE, CAST('WorkFlow' AS VARCHAR(40)) AS DESEVE, WOR.CODFIL,
       CAST(WOR.CODFIL || '/' || WOR.SEQUEN AS VARCHAR(30)) AS EVE_ID, CAST(WOR.DATREG AS TIMESTAMP(0)) AS DATOPE,
       CAST(CASE WHEN WOR.CONCLU = 'T' THEN 'Executado' ELSE 'Aberto' END AS VARCHAR(30)) AS SITEVE,
       CAST(0.00 AS NUMERIC(15,2)) AS VLREVE,
       CAST(CASE WHEN WOR.CONCLU = 'T' THEN 'X' ELSE 'A' END AS VARCHAR(1)) AS FLGEST,
       CAST(LPAD(WOR.SEQUEN::TEXT, 10, ' ') AS VARCHAR(20)) AS CHVEVE, WOR.FILCLI, WOR.CODCLI,
       WOR.FILREG AS FILUSU, WOR.CODREG AS CODUSU, CAST(0 AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT,
       CAST(COALESCE(WOR.TITWOR, '') || CASE WHEN WOR.DESTAR IS NULL THEN '' ELSE ': ' || WOR.DESTAR END AS TEXT)
            AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_WOR WOR
 WHERE COALESCE(WOR.FLGMOD, 'F') <> 'T';

CREATE OR REPLACE VIEW TV_EVE_BON AS
SELECT CAST('BON' AS CHAR(3)) AS TIPEVE, CAST('Bônus' AS VARCHAR(40)) AS DESEVE, BON.CODFIL,
       CAST(BON.CODFIL || '/' || BON.SEQUEN AS VARCHAR(30)) AS EVE_ID, CAST(BON.DATOPE AS TIMESTAMP(0)) AS DATOPE,
       CAST(CASE WHEN BON.DATRES IS NULL THEN 'Disponível' ELSE 'Resgatado' END AS VARCHAR(30)) AS SITEVE,
       CAST(BON.VLRLAN AS NUMERIC(15,2)) AS VLREVE,
       CAST(CASE WHEN BON.DATRES IS NULL THEN 'A' ELSE 'R' END AS VARCHAR(1)) AS FLGEST,
       CAST(LPAD(BON.SEQUEN::TEXT, 10, ' ') AS VARCHAR(20)) AS CHVEVE, BON.FILCLI, BON.CODCLI,
       CAST(NULL AS VARCHAR(3)) AS FILUSU, CAST(NULL AS VARCHAR(3)) AS CODUSU,
       CAST(CASE WHEN BON.VLRLAN < 0 THEN 1 ELSE 0 END AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT, CAST(NULL AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(BON.DATRES AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_BON BON;

-- The registration itself: one event, on the day the partner was registered.
CREATE OR REPLACE VIEW TV_EVE_REG AS
SELECT CAST('REG' AS CHAR(3)) AS TIPEVE, CAST('Registro de Cliente' AS VARCHAR(40)) AS DESEVE,
       CLI.FILCLI AS CODFIL, CAST(CLI.FILCLI || '.' || LTRIM(CLI.CODCLI) AS VARCHAR(30)) AS EVE_ID,
       CAST(COALESCE(CLI.ID_DAT, CLI.DATOPE) AS TIMESTAMP(0)) AS DATOPE,
       CAST(CASE WHEN CLI.SIGNAT < 0 THEN 'Desativado' ELSE 'Ativo' END AS VARCHAR(30)) AS SITEVE,
       CAST(CLI.VALOR1 AS NUMERIC(15,2)) AS VLREVE, CAST(' ' AS VARCHAR(1)) AS FLGEST,
       CAST(CLI.FILCLI || CLI.CODCLI AS VARCHAR(20)) AS CHVEVE, CLI.FILCLI, CLI.CODCLI,
       CAST(NULL AS VARCHAR(3)) AS FILUSU, CAST(NULL AS VARCHAR(3)) AS CODUSU,
       CAST(CASE WHEN CLI.SIGNAT < 0 THEN 1 ELSE 0 END AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT,
       CAST('Limite de crédito ' || COALESCE(TO_CHAR(CLI.VALOR1, 'FM999G999G990D00'), '0,00') AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_CLI CLI;

-- Receivable titles (outside sales) and their receipts.
CREATE OR REPLACE VIEW TV_EVE_TRC AS
SELECT CAST('TRC' AS CHAR(3)) AS TIPEVE, CAST('Título a Receber' AS VARCHAR(40)) AS DESEVE, TRC.CODFIL,
       CAST(COALESCE(TRC.NUMTIT, LTRIM(TRC.SEQUEN)) AS VARCHAR(30)) AS EVE_ID,
       CAST(TRC.DATEMI AS TIMESTAMP(0)) AS DATOPE, SITUACAOEVENTO('COM', TRC.FLGEST) AS SITEVE,
       CAST(TRC.VLRTIT AS NUMERIC(15,2)) AS VLREVE, CAST(TRC.FLGEST AS VARCHAR(1)) AS FLGEST,
       CAST(TRC.SEQUEN AS VARCHAR(20)) AS CHVEVE, TRC.FILCLI, TRC.CODCLI, TRC.FILUSU, TRC.CODUSU,
       CAST(CASE WHEN TRC.FLGEST = 'A' AND TRC.DATVEN < TRUNC(AGORA()) THEN 1 ELSE 0 END AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT, CAST(TRC.DESTIT AS TEXT) AS MSGEVE,
       CAST(TRC.DATVEN AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_TRC TRC;

CREATE OR REPLACE VIEW TV_EVE_PTR AS
SELECT CAST('PTR' AS CHAR(3)) AS TIPEVE, CAST('Recebimento de Título' AS VARCHAR(40)) AS DESEVE, PTR.CODFIL,
       CAST(COALESCE(TRC.NUMTIT, LTRIM(TRC.SEQUEN)) || ' ' || PTR.NUMPTR AS VARCHAR(30)) AS EVE_ID,
       CAST(PTR.DATPGT AS TIMESTAMP(0)) AS DATOPE, SITUACAOEVENTO('REC', PTR.FLGEST) AS SITEVE,
       CAST(PTR.VLRPGT AS NUMERIC(15,2)) AS VLREVE, CAST(PTR.FLGEST AS VARCHAR(1)) AS FLGEST,
       CAST(PTR.SEQUEN || LPAD(PTR.NUMPTR::TEXT, 2, ' ') || ' 0' AS VARCHAR(20)) AS CHVEVE,
       TRC.FILCLI, TRC.CODCLI, PTR.FILUSU, PTR.CODUSU, CAST(0 AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT, CAST(TRC.DESTIT AS TEXT) AS MSGEVE,
       CAST(TRC.DATVEN AS TIMESTAMP(0)) AS DATVEN, CAST(PTR.DATPGT AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_TRC TRC INNER JOIN TT_PTR PTR ON PTR.CODFIL = TRC.CODFIL AND PTR.SEQUEN = TRC.SEQUEN;

CREATE OR REPLACE VIEW TV_EVE_CCC AS
SELECT CAST('CCC' AS CHAR(3)) AS TIPEVE, CAST('Conta Corrente' AS VARCHAR(40)) AS DESEVE, MCC.CODFIL,
       CAST(COALESCE(CCC.DESCCC, 'Conta ' || MCC.TIPCCC) AS VARCHAR(30)) AS EVE_ID,
       CAST(MCC.DATOPE AS TIMESTAMP(0)) AS DATOPE,
       CAST(CASE WHEN MCC.VLRLAN < 0 THEN 'Débito' ELSE 'Crédito' END AS VARCHAR(30)) AS SITEVE,
       CAST(MCC.VLRLAN AS NUMERIC(15,2)) AS VLREVE,
       CAST(CASE WHEN MCC.VLRLAN < 0 THEN 'D' ELSE 'C' END AS VARCHAR(1)) AS FLGEST,
       CAST(MCC.SEQUEN AS VARCHAR(20)) AS CHVEVE, MCC.FILCLI, MCC.CODCLI, MCC.FILUSU, MCC.CODUSU,
       CAST(CASE WHEN MCC.VLRLAN < 0 THEN 1 ELSE 0 END AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT, CAST(MCC.HISTOR AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_MCC MCC LEFT OUTER JOIN TD_CCC CCC ON CCC.CODTAB = MCC.TIPCCC;

CREATE OR REPLACE VIEW TV_EVE_LRCP AS
SELECT CAST('RCP' AS CHAR(3)) AS TIPEVE, CAST('Recebimento de Produtos' AS VARCHAR(40)) AS DESEVE, RCP.CODFIL,
       CAST(RCP.CODFIL || '/' || LTRIM(RCP.SEQUEN) AS VARCHAR(30)) AS EVE_ID,
       CAST(RCP.DATREC AS TIMESTAMP(0)) AS DATOPE, CAST('Recebido' AS VARCHAR(30)) AS SITEVE,
       CAST(RCP.VLRTOT AS NUMERIC(15,2)) AS VLREVE, CAST(' ' AS VARCHAR(1)) AS FLGEST,
       CAST(RCP.SEQUEN AS VARCHAR(20)) AS CHVEVE, RCP.FILCLI, RCP.CODCLI, RCP.FILUSU, RCP.CODUSU,
       CAST(0 AS NUMERIC(4)) AS COREVE, CAST(NULL AS VARCHAR(30)) AS CODPGT, CAST(RCP.DESCRI AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_RCP RCP;

CREATE OR REPLACE VIEW TV_EVE_IRO AS
SELECT CAST('IRO' AS CHAR(3)) AS TIPEVE, CAST('Entrega (Romaneio)' AS VARCHAR(40)) AS DESEVE, IRO.CODFIL,
       CAST(COALESCE(IRO.FILROM || '/' || LTRIM(IRO.SEQROM), IRO.CODFIL || '/' || LTRIM(IRO.SEQUEN))
            AS VARCHAR(30)) AS EVE_ID,
       CAST(IRO.DATENT AS TIMESTAMP(0)) AS DATOPE, SITUACAOEVENTO('ROM', IRO.FLGEST) AS SITEVE,
       CAST(IRO.VLRENT AS NUMERIC(15,2)) AS VLREVE, CAST(IRO.FLGEST AS VARCHAR(1)) AS FLGEST,
       CAST(IRO.SEQUEN AS VARCHAR(20)) AS CHVEVE, IRO.FILCLI, IRO.CODCLI, IRO.FILUSU, IRO.CODUSU,
       CAST(0 AS NUMERIC(4)) AS COREVE, CAST(NULL AS VARCHAR(30)) AS CODPGT, CAST(IRO.OBSERV AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_IRO IRO;

CREATE OR REPLACE VIEW TV_EVE_MON AS
SELECT CAST('MON' AS CHAR(3)) AS TIPEVE, CAST('Montagem' AS VARCHAR(40)) AS DESEVE, MON.CODFIL,
       CAST(MON.CODFIL || '/' || LTRIM(MON.SEQUEN) AS VARCHAR(30)) AS EVE_ID,
       CAST(MON.DATMON AS TIMESTAMP(0)) AS DATOPE, SITUACAOEVENTO('ROM', MON.FLGEST) AS SITEVE,
       CAST(MON.VLRMON AS NUMERIC(15,2)) AS VLREVE, CAST(MON.FLGEST AS VARCHAR(1)) AS FLGEST,
       CAST(MON.SEQUEN AS VARCHAR(20)) AS CHVEVE, MON.FILCLI, MON.CODCLI, MON.FILUSU, MON.CODUSU,
       CAST(0 AS NUMERIC(4)) AS COREVE, CAST(NULL AS VARCHAR(30)) AS CODPGT, CAST(MON.OBSERV AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_MON MON;

CREATE OR REPLACE VIEW TV_EVE_DEV AS
SELECT CAST('DEV' AS CHAR(3)) AS TIPEVE, CAST('Registro de Devedor (SPC)' AS VARCHAR(40)) AS DESEVE, DEV.CODFIL,
       CAST(DEV.CODFIL || '/' || DEV.SEQUEN AS VARCHAR(30)) AS EVE_ID, CAST(DEV.DATREG AS TIMESTAMP(0)) AS DATOPE,
       CAST(CASE WHEN DEV.REGEXC IS NULL THEN 'Registrado' ELSE 'Excluído' END AS VARCHAR(30)) AS SITEVE,
       CAST(DEV.VLRDEV AS NUMERIC(15,2)) AS VLREVE,
       CAST(CASE WHEN DEV.REGEXC IS NULL THEN 'A' ELSE 'X' END AS VARCHAR(1)) AS FLGEST,
       CAST(LPAD(DEV.SEQUEN::TEXT, 10, ' ') AS VARCHAR(20)) AS CHVEVE, DEV.FILCLI, DEV.CODCLI,
       DEV.FILUSU, DEV.CODUSU, CAST(CASE WHEN DEV.REGEXC IS NULL THEN 1 ELSE 0 END AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT, CAST(DEV.MOTIVO AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(DEV.REGEXC AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_DEV DEV;

-- Instalments put on a collection call.
CREATE OR REPLACE VIEW TV_EVE_COB AS
SELECT CAST('COB' AS CHAR(3)) AS TIPEVE, CAST('Cobrança' AS VARCHAR(40)) AS DESEVE, COB.CODFIL,
       CAST(TRIM(VEN.SERNOT) || '/' || TRIM(VEN.NUMECF) || '-' || TRIM(VEN.NUMNOT) || ' ' || COB.NUMPAR ||
            CASE WHEN TRIM(COB.SUBPAR) IN ('', '0') THEN '' ELSE '-' || TRIM(COB.SUBPAR) END AS VARCHAR(30)) AS EVE_ID,
       CAST(COB.DATREG AS TIMESTAMP(0)) AS DATOPE,
       CAST(CASE WHEN SUP.DATPRO IS NULL THEN SITUACAOEVENTO('SUP', SUP.SITUAC)
                 ELSE 'Promessa ' || TO_CHAR(SUP.DATPRO, 'DD/MM/YYYY') END AS VARCHAR(30)) AS SITEVE,
       CAST(REC.VLRPAR AS NUMERIC(15,2)) AS VLREVE, CAST(SUP.SITUAC AS VARCHAR(1)) AS FLGEST,
       CAST(LPAD(COB.SEQUEN::TEXT, 10, ' ') AS VARCHAR(20)) AS CHVEVE, COB.FILCLI, COB.CODCLI,
       SUP.FILUSU, SUP.CODUSU, CAST(CASE WHEN SUP.SITUAC IN ('A', 'N') THEN 1 ELSE 0 END AS NUMERIC(4)) AS COREVE,
       CAST(VEN.CODPGT AS VARCHAR(30)) AS CODPGT, CAST(SUP.DESSUP AS TEXT) AS MSGEVE,
       CAST(COB.DATVEN AS TIMESTAMP(0)) AS DATVEN, CAST(REC.PAGAME AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_COB COB
       LEFT OUTER JOIN TT_SUP SUP ON SUP.CODFIL = COB.FILSUP AND SUP.SEQUEN = COB.SEQSUP
       LEFT OUTER JOIN TT_REC REC ON REC.CODFIL = COB.FILREC AND REC.SEQUEN = COB.SEQREC
                                 AND REC.NUMPAR = COB.NUMPAR AND REC.SUBPAR = COB.SUBPAR
       LEFT OUTER JOIN TT_VEN VEN ON VEN.CODFIL = COB.FILREC AND VEN.SEQUEN = COB.SEQREC;

CREATE OR REPLACE VIEW TV_EVE_COR AS
SELECT CAST('COR' AS CHAR(3)) AS TIPEVE, CAST('Correspondência' AS VARCHAR(40)) AS DESEVE, COR.CODFIL,
       CAST(COR.CODFIL || '/' || LTRIM(COR.SEQUEN) AS VARCHAR(30)) AS EVE_ID,
       CAST(COR.DATENV AS TIMESTAMP(0)) AS DATOPE, SITUACAOEVENTO('COR', COR.TIPCOR) AS SITEVE,
       CAST(0.00 AS NUMERIC(15,2)) AS VLREVE, CAST(COR.TIPCOR AS VARCHAR(1)) AS FLGEST,
       CAST(COR.SEQUEN AS VARCHAR(20)) AS CHVEVE, COR.FILCLI, COR.CODCLI, COR.FILUSU, COR.CODUSU,
       CAST(CASE WHEN COR.TIPCOR IN ('1', '2') THEN 1 ELSE 0 END AS NUMERIC(4)) AS COREVE,
       CAST(NULL AS VARCHAR(30)) AS CODPGT, CAST(COR.ASSUNT AS TEXT) AS MSGEVE,
       CAST(NULL AS TIMESTAMP(0)) AS DATVEN, CAST(NULL AS TIMESTAMP(0)) AS PAGAME,
       CAST(NULL AS VARCHAR(40)) AS DESPGT
  FROM TT_COR COR;

-- "Financeiros": cheques, purchases (type FIN), sales, payables and receivables.
CREATE OR REPLACE VIEW TV_EVE_FIN AS
SELECT * FROM TV_EVE_CHR
UNION ALL
SELECT CAST('FIN' AS CHAR(3)) AS TIPEVE, CAST('Compra' AS VARCHAR(40)) AS DESEVE, CODFIL, EVE_ID, DATOPE, SITEVE,
       VLREVE, FLGEST, CHVEVE, FILCLI, CODCLI, FILUSU, CODUSU, COREVE, CODPGT,
       CAST('Compra ' || EVE_ID || ' (' || COALESCE(SITEVE, '') || ')' AS TEXT) AS MSGEVE, DATVEN, PAGAME, DESPGT
  FROM TV_EVE_COM
UNION ALL
SELECT * FROM TV_EVE_VEN
UNION ALL
SELECT * FROM TV_EVE_PAG
UNION ALL
SELECT * FROM TV_EVE_REC;

-- Every event of the partner.
CREATE OR REPLACE VIEW TV_EVE AS
SELECT * FROM TV_EVE_VEN  UNION ALL SELECT * FROM TV_EVE_REC  UNION ALL SELECT * FROM TV_EVE_CHR
UNION ALL SELECT * FROM TV_EVE_DOP  UNION ALL SELECT * FROM TV_EVE_LOG  UNION ALL SELECT * FROM TV_EVE_ORC
UNION ALL SELECT * FROM TV_EVE_OS   UNION ALL SELECT * FROM TV_EVE_PRE  UNION ALL SELECT * FROM TV_EVE_COM
UNION ALL SELECT * FROM TV_EVE_PAG  UNION ALL SELECT * FROM TV_EVE_PED  UNION ALL SELECT * FROM TV_EVE_RES
UNION ALL SELECT * FROM TV_EVE_MAI  UNION ALL SELECT * FROM TV_EVE_SUP  UNION ALL SELECT * FROM TV_EVE_WOR
UNION ALL SELECT * FROM TV_EVE_BON  UNION ALL SELECT * FROM TV_EVE_REG  UNION ALL SELECT * FROM TV_EVE_TRC
UNION ALL SELECT * FROM TV_EVE_CCC  UNION ALL SELECT * FROM TV_EVE_LRCP UNION ALL SELECT * FROM TV_EVE_PTR
UNION ALL SELECT * FROM TV_EVE_IRO  UNION ALL SELECT * FROM TV_EVE_MON  UNION ALL SELECT * FROM TV_EVE_DEV
UNION ALL SELECT * FROM TV_EVE_COB  UNION ALL SELECT * FROM TV_EVE_COR  UNION ALL SELECT * FROM TV_EVE_REN;

-- ---------------------------------------------------------------------------
-- Data dictionary of the records the history shows in detail
-- ---------------------------------------------------------------------------
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('MAI', 'E-mails', 'TT_MAI'),
    ('ANX', 'Anexos dos E-mails', 'TT_ANX'),
    ('CHR', 'Cheques de Clientes', 'TT_CHR'),
    ('DOP', 'Documentos Pagos', 'TT_DOP'),
    ('PAG', 'Contas a Pagar', 'TT_PAG'),
    ('CPE', 'Parcelas de Pedido de Compra', 'TT_CPE'),
    ('TRC', 'Títulos a Receber', 'TT_TRC'),
    ('PTR', 'Recebimentos de Títulos', 'TT_PTR'),
    ('SUP', 'Chamados', 'TT_SUP'),
    ('MSG', 'Mensagens dos Chamados', 'TT_MSG'),
    ('COB', 'Cobranças', 'TT_COB'),
    ('IRO', 'Entregas (Romaneio)', 'TT_IRO'),
    ('MON', 'Montagens', 'TT_MON'),
    ('COR', 'Correspondências', 'TT_COR'),
    ('MCC', 'Lançamentos de Conta Corrente', 'TT_MCC'),
    ('RCP', 'Recebimentos de Produtos', 'TT_RCP')
ON CONFLICT (CODTAB) DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_HIP (CODTAB VARCHAR(15), NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_HIP (CODTAB, NOMCPO, NOMUSU) VALUES
    ('MAI', 'CODFIL', 'Filial'), ('MAI', 'SEQUEN', 'Número'), ('MAI', 'DATSOL', 'Solicitado em'),
    ('MAI', 'DATENV', 'Enviado em'), ('MAI', 'MAI_FR', 'De'), ('MAI', 'MAI_TO', 'Para'), ('MAI', 'MAI_CC', 'Cópia'),
    ('MAI', 'ASSUNT', 'Assunto'), ('MAI', 'TEXTOS', 'Mensagem'),
    ('ANX', 'CODFIL', 'Filial'), ('ANX', 'SEQUEN', 'Anexo'), ('ANX', 'NOMANX', 'Nome do Arquivo'),
    ('ANX', 'ANEXO', 'Arquivo Guardado'),
    ('CHR', 'CODFIL', 'Filial'), ('CHR', 'SEQUEN', 'Sequência'), ('CHR', 'FILCLI', 'Filial do Cliente'),
    ('CHR', 'CODCLI', 'Cliente'), ('CHR', 'NUMBCO', 'Banco'), ('CHR', 'NUMAGE', 'Agência'), ('CHR', 'NUMCTA', 'Conta'),
    ('CHR', 'NUMCHE', 'Cheque'), ('CHR', 'DATEMI', 'Recebido em'), ('CHR', 'DATVEN', 'Bom para'),
    ('CHR', 'VLRCHE', 'Valor'), ('CHR', 'FLGEST', 'Situação'), ('CHR', 'OBSERV', 'Observação'),
    ('DOP', 'CODFIL', 'Filial'), ('DOP', 'SEQUEN', 'Documento'), ('DOP', 'DATPGT', 'Data do Documento'),
    ('DOP', 'VLRDOC', 'Valor'), ('DOP', 'DESDOC', 'Descrição'),
    ('PAG', 'CODFIL', 'Filial'), ('PAG', 'SEQUEN', 'Compra'), ('PAG', 'NUMPAR', 'Parcela'),
    ('PAG', 'SUBPAR', 'Sub-Parcela'), ('PAG', 'DATVEN', 'Vencimento'), ('PAG', 'DATPGT', 'Data de Pagamento'),
    ('PAG', 'VLRPAR', 'Valor Parcela'), ('PAG', 'VLRPGT', 'Valor Pago'), ('PAG', 'FLGEST', 'Situação'),
    ('CPE', 'CODFIL', 'Filial'), ('CPE', 'NUMPED', 'Pedido'), ('CPE', 'NUMPAR', 'Parcela'),
    ('CPE', 'DATVEN', 'Vencimento'), ('CPE', 'VLRPAR', 'Valor Parcela'),
    ('TRC', 'CODFIL', 'Filial'), ('TRC', 'SEQUEN', 'Sequência'), ('TRC', 'NUMTIT', 'Título'),
    ('TRC', 'DATEMI', 'Emissão'), ('TRC', 'DATVEN', 'Vencimento'), ('TRC', 'VLRTIT', 'Valor'),
    ('TRC', 'FLGEST', 'Situação'), ('TRC', 'DESTIT', 'Descrição'),
    ('PTR', 'CODFIL', 'Filial'), ('PTR', 'SEQUEN', 'Título'), ('PTR', 'NUMPTR', 'Recebimento'),
    ('PTR', 'DATPGT', 'Recebido em'), ('PTR', 'VLRPGT', 'Valor Recebido'), ('PTR', 'FLGEST', 'Situação'),
    ('SUP', 'CODFIL', 'Filial'), ('SUP', 'SEQUEN', 'Chamado'), ('SUP', 'DATREG', 'Aberto em'),
    ('SUP', 'SITUAC', 'Situação'), ('SUP', 'PERFIL', 'Perfil'), ('SUP', 'DESSUP', 'Assunto'),
    ('SUP', 'FILRES', 'Filial do Responsável'), ('SUP', 'CODRES', 'Responsável'),
    ('SUP', 'DATPRO', 'Promessa de Pagamento'),
    ('MSG', 'NUMMSG', 'Mensagem'), ('MSG', 'DATMSG', 'Data'), ('MSG', 'FILUSU', 'Filial do Usuário'),
    ('MSG', 'CODUSU', 'Usuário'), ('MSG', 'MENSAG', 'Texto'),
    ('COB', 'CODFIL', 'Filial'), ('COB', 'SEQUEN', 'Cobrança'), ('COB', 'FILREC', 'Filial da Venda'),
    ('COB', 'SEQREC', 'Número Seq. Venda'), ('COB', 'NUMPAR', 'Parcela'), ('COB', 'SUBPAR', 'Sub-Parcela'),
    ('COB', 'DATVEN', 'Vencimento'), ('COB', 'FILSUP', 'Filial do Chamado'), ('COB', 'SEQSUP', 'Chamado'),
    ('COB', 'DATREG', 'Registrada em'),
    ('IRO', 'CODFIL', 'Filial'), ('IRO', 'SEQUEN', 'Entrega'), ('IRO', 'FILROM', 'Filial do Romaneio'),
    ('IRO', 'SEQROM', 'Romaneio'), ('IRO', 'FILPED', 'Filial do DAV'), ('IRO', 'TIPPED', 'Tipo do DAV'),
    ('IRO', 'NUMPED', 'DAV'), ('IRO', 'DATENT', 'Entrega'), ('IRO', 'FLGEST', 'Situação'),
    ('IRO', 'VLRENT', 'Valor'), ('IRO', 'OBSERV', 'Observação'),
    ('MON', 'CODFIL', 'Filial'), ('MON', 'SEQUEN', 'Montagem'), ('MON', 'FILPED', 'Filial do DAV'),
    ('MON', 'TIPPED', 'Tipo do DAV'), ('MON', 'NUMPED', 'DAV'), ('MON', 'DATMON', 'Data da Montagem'),
    ('MON', 'FLGEST', 'Situação'), ('MON', 'VLRMON', 'Valor'), ('MON', 'OBSERV', 'Observação'),
    ('COR', 'CODFIL', 'Filial'), ('COR', 'SEQUEN', 'Correspondência'), ('COR', 'DATENV', 'Enviada em'),
    ('COR', 'TIPCOR', 'Tipo'), ('COR', 'ASSUNT', 'Assunto'), ('COR', 'TEXTOS', 'Texto'),
    ('MCC', 'CODFIL', 'Filial'), ('MCC', 'SEQUEN', 'Lançamento'), ('MCC', 'TIPCCC', 'Conta'),
    ('MCC', 'DATOPE', 'Data'), ('MCC', 'VLRLAN', 'Valor'), ('MCC', 'HISTOR', 'Histórico'),
    ('RCP', 'CODFIL', 'Filial'), ('RCP', 'SEQUEN', 'Recebimento'), ('RCP', 'DATREC', 'Recebido em'),
    ('RCP', 'VLRTOT', 'Valor'), ('RCP', 'DESCRI', 'Descrição'),
    ('MAI', 'EXCLUI', 'Excluir'), ('MAI', 'MAI_CB', 'Cópia Oculta'), ('MAI', 'ANEXOS', 'Lista de Anexos'), ('MAI', 'FILCLI', 'Filial do Parceiro'), ('MAI', 'CODCLI', 'Parceiro'), ('MAI', 'FILUSU', 'Filial do Usuário'), ('MAI', 'CODUSU', 'Usuário'), ('MAI', 'TIPMSG', 'Tipo de Mensagem'),
    ('ANX', 'SEQMAI', 'E-mail'),
    ('CHR', 'FILDOP', 'Filial do Documento Pago'), ('CHR', 'SEQDOP', 'Documento Pago'), ('CHR', 'FILUSU', 'Filial do Usuário'), ('CHR', 'CODUSU', 'Usuário'),
    ('DOP', 'FILCLI', 'Filial do Favorecido'), ('DOP', 'CODCLI', 'Favorecido'),
    ('PAG', 'FILDOP', 'Filial do Documento'), ('PAG', 'SEQDOP', 'Documento'), ('PAG', 'FILUSU', 'Filial do Usuário'), ('PAG', 'CODUSU', 'Usuário'),
    ('TRC', 'FILCLI', 'Filial do Cliente'), ('TRC', 'CODCLI', 'Cliente'), ('TRC', 'FILUSU', 'Filial do Usuário'), ('TRC', 'CODUSU', 'Usuário'),
    ('PTR', 'FILUSU', 'Filial do Usuário'), ('PTR', 'CODUSU', 'Usuário'),
    ('SUP', 'FILCLI', 'Filial do Parceiro'), ('SUP', 'CODCLI', 'Parceiro'), ('SUP', 'MODULO', 'Módulo'), ('SUP', 'VERSAO', 'Versão'), ('SUP', 'FLGCOB', 'Cobrança'), ('SUP', 'CODPRI', 'Severidade'), ('SUP', 'TIPSUP', 'Tipo'), ('SUP', 'TIPCWS', 'Classificação'), ('SUP', 'CODFUN', 'Funcionalidade'), ('SUP', 'FILEND', 'Filial do Endereço'), ('SUP', 'NUMEND', 'Endereço'), ('SUP', 'FILUSU', 'Filial do Usuário'), ('SUP', 'CODUSU', 'Usuário'),
    ('MSG', 'CODFIL', 'Filial'), ('MSG', 'SEQUEN', 'Chamado'),
    ('COB', 'FILCLI', 'Filial do Parceiro'), ('COB', 'CODCLI', 'Parceiro'),
    ('IRO', 'FILCLI', 'Filial do Cliente'), ('IRO', 'CODCLI', 'Cliente'), ('IRO', 'FILUSU', 'Filial do Usuário'), ('IRO', 'CODUSU', 'Usuário'),
    ('MON', 'FILCLI', 'Filial do Cliente'), ('MON', 'CODCLI', 'Cliente'), ('MON', 'TIPMON', 'Tipo de Montagem'), ('MON', 'FILUSU', 'Filial do Usuário'), ('MON', 'CODUSU', 'Usuário'),
    ('COR', 'FILCLI', 'Filial do Parceiro'), ('COR', 'CODCLI', 'Parceiro'), ('COR', 'FILUSU', 'Filial do Usuário'), ('COR', 'CODUSU', 'Usuário'),
    ('MCC', 'FILCLI', 'Filial do Parceiro'), ('MCC', 'CODCLI', 'Parceiro'), ('MCC', 'FILUSU', 'Filial do Usuário'), ('MCC', 'CODUSU', 'Usuário'),
    ('RCP', 'FILCLI', 'Filial do Parceiro'), ('RCP', 'CODCLI', 'Parceiro'), ('RCP', 'FILUSU', 'Filial do Usuário'), ('RCP', 'CODUSU', 'Usuário');

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT TIT.CODTAB, TIT.NOMCPO, TIT.NOMUSU, TIT.NOMCPO, 'N',
       CASE
         WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
         WHEN COL.DATA_TYPE LIKE 'timestamp%' OR COL.DATA_TYPE = 'date' THEN 'D'
         WHEN COL.DATA_TYPE = 'text' THEN 'M'
         ELSE 'C'
       END,
       'F', 1, COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION), COALESCE(COL.NUMERIC_SCALE, 0)
  FROM TMP_TITULOS_HIP TIT
       INNER JOIN TT_ARQ ARQ ON ARQ.CODTAB = TIT.CODTAB
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
              AND COL.TABLE_NAME = LOWER(ARQ.PATH)
              AND COL.COLUMN_NAME = LOWER(TIT.NOMCPO)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

DROP TABLE TMP_TITULOS_HIP;
