-- The characterisation catalogue of partners and addresses (groups, typed attributes and the
-- values of list attributes), the type copied into each stored value, and the catalogue view of
-- table columns through which the registry finds an installation's custom fields.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

CREATE TABLE IF NOT EXISTS TD_DET (
    CODTAB              NUMERIC(5)      NOT NULL,   -- group
    CONSTRAINT PK_DDET PRIMARY KEY (CODTAB)
);
ALTER TABLE TD_DET ADD COLUMN IF NOT EXISTS PAIDET NUMERIC(5);       -- parent group (NULL: a root)
ALTER TABLE TD_DET ADD COLUMN IF NOT EXISTS DESDET VARCHAR(60);      -- caption
ALTER TABLE TD_DET ADD COLUMN IF NOT EXISTS USODET CHAR(1);          -- "C" partner, "E" address, "P", "G"
ALTER TABLE TD_DET ADD COLUMN IF NOT EXISTS ORDDET NUMERIC(4) DEFAULT 0;
COMMENT ON TABLE TD_DET IS 'Grupos de Características';

ALTER TABLE TD_CRT ADD COLUMN IF NOT EXISTS CODDET NUMERIC(5);       -- group (TD_DET)
ALTER TABLE TD_CRT ADD COLUMN IF NOT EXISTS MINCRT VARCHAR(20);      -- minimum, as text ("1.5", "01/01/2000")
ALTER TABLE TD_CRT ADD COLUMN IF NOT EXISTS MAXCRT VARCHAR(20);      -- maximum
ALTER TABLE TD_CRT ADD COLUMN IF NOT EXISTS DECCRT NUMERIC(2);       -- decimals of a number
ALTER TABLE TD_CRT ADD COLUMN IF NOT EXISTS NN_CRT CHAR(1) DEFAULT 'F'; -- "T": required
ALTER TABLE TD_CRT ADD COLUMN IF NOT EXISTS TIPCRT CHAR(1);          -- L yes/no, N number, C list, D date, S ranged text

CREATE TABLE IF NOT EXISTS TD_LCR (
    CODCRT              NUMERIC(5)      NOT NULL,   -- list attribute (TD_CRT)
    ORDLIS              NUMERIC(4)      NOT NULL,   -- order
    CONSTRAINT PK_DLCR PRIMARY KEY (CODCRT, ORDLIS)
);
ALTER TABLE TD_LCR ADD COLUMN IF NOT EXISTS DESLES VARCHAR(60);      -- the value offered
COMMENT ON TABLE TD_LCR IS 'Valores das Características de Lista';

ALTER TABLE TT_CRTXCLI ADD COLUMN IF NOT EXISTS TIPCRT CHAR(1);
ALTER TABLE TT_CRTXEND ADD COLUMN IF NOT EXISTS TIPCRT CHAR(1);

-- The columns of the tables and views, as the Oracle catalogue lists them.
CREATE OR REPLACE VIEW ALL_TAB_COLUMNS AS
SELECT UPPER(pg_get_userbyid(TAB.relowner))::VARCHAR(128)        AS OWNER,
       TAB.relname::VARCHAR(128)                                  AS TABLE_NAME,
       ATT.attname::VARCHAR(128)                                  AS COLUMN_NAME,
       format_type(ATT.atttypid, ATT.atttypmod)::VARCHAR(106)     AS DATA_TYPE,
       (CASE WHEN ATT.attnotnull THEN 'N' ELSE 'Y' END)::VARCHAR(1) AS NULLABLE,
       ATT.attnum::NUMERIC                                        AS COLUMN_ID
  FROM pg_class TAB
 INNER JOIN pg_namespace NSP ON NSP.oid = TAB.relnamespace
 INNER JOIN pg_attribute ATT ON ATT.attrelid = TAB.oid AND ATT.attnum > 0 AND NOT ATT.attisdropped
 WHERE TAB.relkind IN ('r', 'v', 'p')
   AND NSP.nspname NOT IN ('pg_catalog', 'information_schema')
   AND NSP.nspname NOT LIKE 'pg\_%';
