-- Discount campaigns of the head office (TT_CPR) and the validity of their coupons (TT_CUP): the
-- order asks the head-office middleware for the campaign values only when some active campaign
-- may apply to its branch, price table, channel and value; a coupon is checked before it is sent.
SET client_encoding = 'UTF8';

CREATE TABLE IF NOT EXISTS TT_CPR (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    DESCPR              VARCHAR(60),                -- description
    CPRATI              CHAR(1)         DEFAULT 'T',-- "T" active
    DATINI              TIMESTAMP(0),               -- first day (null: no start)
    DATFIM              TIMESTAMP(0),               -- last day (null: no end)
    CANAPL              CHAR(1)         DEFAULT 'T',-- sales channel: T all, L store, O online
    FILAPL              VARCHAR(3),                 -- branch it applies to (null: every branch)
    FILPRE              VARCHAR(3),                 -- price table (null: every table)
    CODPRE              NUMERIC(4),
    VLRMIN              NUMERIC(15,2),              -- minimum order value (null: none)
    CONSTRAINT PK_CPR PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_CPR IS 'Campanhas de Desconto';

ALTER TABLE TT_CUP ADD COLUMN IF NOT EXISTS CUPATI CHAR(1) DEFAULT 'T';  -- "F" inactive
ALTER TABLE TT_CUP ADD COLUMN IF NOT EXISTS DATINI TIMESTAMP(0);        -- first day of use
ALTER TABLE TT_CUP ADD COLUMN IF NOT EXISTS DATFIM TIMESTAMP(0);        -- last day of use
CREATE INDEX IF NOT EXISTS IX_CUP_NUMERO ON TT_CUP (NUMERO);
