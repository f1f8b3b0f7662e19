-- Renegotiation of open instalments: the plans' renegotiation columns, the renegotiation record
-- TT_REN, the marks an instalment and a sale get from a renegotiation, the columns of the new
-- sale that replaces the instalments, and the nature a renegotiated debt is sold under.
SET search_path = public, oracle, pg_catalog;

-- Plans: over the face value ("O") or the updated value, the share of interest forgiven and the
-- renegotiation's own surcharge.
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS RENSOB CHAR(1);          -- "O" face value, else updated
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS DESJUR NUMERIC(7,4);     -- percent of the interest forgiven
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS JURREN NUMERIC(7,4);     -- renegotiation surcharge percent

-- Instalments: the new ones carry their currency, state signature, printer, collector and
-- origin; the renegotiated ones the new sale that took them and the renegotiation count.
ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS CODMOE NUMERIC(2) DEFAULT 0;
ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS SIGNAT NUMERIC(5) DEFAULT 0;
ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS NUMECF VARCHAR(3);
ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS RENORI NUMERIC(3) DEFAULT 0;  -- instalment of a renegotiation
ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS RENEGO NUMERIC(3);            -- renegotiation of its sale (0: first)
ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS FILREN VARCHAR(3);            -- the new sale (TT_VEN)
ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS SEQREN VARCHAR(10);
CREATE INDEX IF NOT EXISTS I_REC_REN ON TT_REC (FILREN, SEQREN);

-- Sales: what the new sale of a renegotiation is written with.
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS SIGNAT NUMERIC(5);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FILCTA VARCHAR(3);            -- account of the sale (TT_CTA)
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS SEQCTA VARCHAR(10);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS TIPCTA CHAR(1);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FLGTIP NUMERIC(1);            -- the customer's kind
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FILPRE VARCHAR(3);            -- price table
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CODPRE NUMERIC(5);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CODNAT NUMERIC(4);            -- nature (TD_NAT)
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS COMSOB NUMERIC(2);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS AUTENT CHAR(1);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CONSFI CHAR(1);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS EXPORT CHAR(1);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS TRIBUT CHAR(1);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CODDEV NUMERIC(4);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS AVISTA CHAR(1);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS TITAVU CHAR(1);              -- "T": a receivable of its own
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS LANVEN CHAR(1);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS DUMMY CHAR(1);

-- The nature a renegotiated debt is sold under has a six-character code.
ALTER TABLE TD_NAT ALTER COLUMN NATDEN TYPE VARCHAR(6);

-- One row per renegotiation.
CREATE SEQUENCE IF NOT EXISTS sqren START 1;
CREATE TABLE IF NOT EXISTS TT_REN (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch that renegotiated
    SEQUEN              VARCHAR(10)     NOT NULL DEFAULT LPAD(NEXTVAL('sqren')::text, 10),
    FILCLI              VARCHAR(3),                 -- the customer
    CODCLI              VARCHAR(6),
    FILUSU              VARCHAR(3),                 -- the user
    CODUSU              VARCHAR(3),
    FILPGT              VARCHAR(3),                 -- the plan
    CODPGT              VARCHAR(3),
    VLRPRI              NUMERIC(14,2),              -- entry
    VLRPAR              NUMERIC(14,2),              -- instalment value
    QTDPAR              NUMERIC(3),                 -- instalments after the entry
    DATPRI              DATE,                       -- first due date
    DATSEQ              DATE,                       -- second due date
    DATOPE              TIMESTAMP(0),               -- server time of the renegotiation
    CONSTRAINT PK_REN PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_REN_CLI ON TT_REN (FILCLI, CODCLI);
COMMENT ON TABLE TT_REN IS 'Renegociações';
