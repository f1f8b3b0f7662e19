-- The postal base the address page and the postal-code search read: streets with their
-- neighbourhood and complement, the neighbourhoods of each municipality, and the regions'
-- postal-code ranges compared in binary order.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS TT_BAI (
    CODBAI              NUMERIC(8)      NOT NULL,   -- neighbourhood
    CONSTRAINT PK_BAI PRIMARY KEY (CODBAI)
);
ALTER TABLE TT_BAI ADD COLUMN IF NOT EXISTS CODMUN NUMERIC(7);       -- municipality (TT_MUN.CODIGO)
ALTER TABLE TT_BAI ADD COLUMN IF NOT EXISTS NOMBAI VARCHAR(60);      -- name
CREATE INDEX IF NOT EXISTS I_BAI_MUN ON TT_BAI (CODMUN);
COMMENT ON TABLE TT_BAI IS 'Bairros';

ALTER TABLE TT_LOG ADD COLUMN IF NOT EXISTS NOMLOG VARCHAR(100);     -- street name
ALTER TABLE TT_LOG ADD COLUMN IF NOT EXISTS CODBAI NUMERIC(8);       -- neighbourhood (TT_BAI)
ALTER TABLE TT_LOG ADD COLUMN IF NOT EXISTS COMPLE VARCHAR(100);     -- street complement (side, range)
CREATE INDEX IF NOT EXISTS I_LOG_BAI ON TT_LOG (CODBAI);

-- postal codes are digit texts: their ranges are compared byte by byte, whatever the locale
CREATE INDEX IF NOT EXISTS I_LOG_CODCEP ON TT_LOG (CODCEP COLLATE "C" varchar_pattern_ops);
