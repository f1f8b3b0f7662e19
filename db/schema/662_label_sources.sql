-- Product label searches: the divisions a label lists for the grade's size, the product's custom
-- attributes, the purchase's address, and the index the purchase search reads by date.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- Divisions of the grades (colours, voltages ...): the name a label prints and whether the
-- division is still offered ("T"), which decides whether labels list it.
ALTER TABLE TT_DIV ADD COLUMN IF NOT EXISTS NOMITE VARCHAR(40);
CREATE TABLE IF NOT EXISTS TD_DIV (
    CODTAB              NUMERIC(5)      NOT NULL,   -- the division (TT_DIV.CODITE, TT_GRA.CODCOR)
    DESDIV              VARCHAR(40),
    DIVATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DDIV PRIMARY KEY (CODTAB),
    CONSTRAINT CK_DDIV_DIVATI CHECK (DIVATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_DIV IS 'Divisões';

-- Custom attributes of the products: the installation adds its own columns after the key.
CREATE TABLE IF NOT EXISTS TP_PRO (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CONSTRAINT PK_PPRO PRIMARY KEY (FILMAT, CODMAT)
);
COMMENT ON TABLE TP_PRO IS 'Atributos personalizados dos produtos';

-- The supplier's address a purchase was invoiced from (TT_END of FILFOR, CODFOR).
ALTER TABLE TT_COM ADD COLUMN IF NOT EXISTS FILEND VARCHAR(3);
ALTER TABLE TT_COM ADD COLUMN IF NOT EXISTS NUMEND NUMERIC(5);

-- The purchase search of the labels reads the purchase lines of a period.
CREATE INDEX IF NOT EXISTS IX_ICO_COM_DATOPE ON TT_ICO (COM_DATOPE);
