-- What a partner's role may have been used by: the catalogue views of the foreign keys, in the
-- shape the program reads on both database kinds, the function that puts a literal in the
-- catalogue's case, and a table that refers to a partner's role.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- The schema owner whose tables the program looks into.
ALTER TABLE TT_IDF ADD COLUMN IF NOT EXISTS USUADM  VARCHAR(30);     -- schema owner (database user)

-- A name or code in the case the catalogue keeps: PostgreSQL folds names to lower case.
CREATE OR REPLACE FUNCTION CapsLock(p_texto VARCHAR) RETURNS VARCHAR
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    RETURN LOWER(p_texto);
END
$$;

-- Constraints of the tables of ordinary schemas: type "p" primary key, "r" foreign key (with the
-- key it refers to), "u" unique, "c" check. OWNER is the table owner's user name in capitals.
CREATE OR REPLACE VIEW USER_CONSTRAINTS AS
SELECT UPPER(pg_get_userbyid(TAB.relowner))::VARCHAR(128)  AS OWNER,
       CON.conname::VARCHAR(128)                           AS CONSTRAINT_NAME,
       (CASE CON.contype WHEN 'f' THEN 'r' ELSE CON.contype::TEXT END)::VARCHAR(1) AS CONSTRAINT_TYPE,
       TAB.relname::VARCHAR(128)                           AS TABLE_NAME,
       UPPER(pg_get_userbyid(REFTAB.relowner))::VARCHAR(128) AS R_OWNER,
       REFCON.conname::VARCHAR(128)                        AS R_CONSTRAINT_NAME
  FROM pg_constraint CON
 INNER JOIN pg_class TAB ON TAB.oid = CON.conrelid
 INNER JOIN pg_namespace NSP ON NSP.oid = TAB.relnamespace
  LEFT JOIN pg_class REFTAB ON REFTAB.oid = CON.confrelid
  LEFT JOIN pg_constraint REFCON ON REFCON.conrelid = CON.confrelid AND REFCON.conindid = CON.conindid
                                AND REFCON.contype IN ('p', 'u')
 WHERE NSP.nspname NOT IN ('pg_catalog', 'information_schema')
   AND NSP.nspname NOT LIKE 'pg\_%'
   AND CON.contype IN ('p', 'f', 'u', 'c');

-- The columns of those constraints, numbered from 1 in the key's order.
CREATE OR REPLACE VIEW USER_CONS_COLUMNS AS
SELECT UPPER(pg_get_userbyid(TAB.relowner))::VARCHAR(128) AS OWNER,
       CON.conname::VARCHAR(128)                          AS CONSTRAINT_NAME,
       TAB.relname::VARCHAR(128)                          AS TABLE_NAME,
       ATT.attname::VARCHAR(128)                          AS COLUMN_NAME,
       CHAVE.ORDEM::NUMERIC                               AS POSITION
  FROM pg_constraint CON
 INNER JOIN pg_class TAB ON TAB.oid = CON.conrelid
 INNER JOIN pg_namespace NSP ON NSP.oid = TAB.relnamespace
 CROSS JOIN LATERAL unnest(CON.conkey) WITH ORDINALITY AS CHAVE(NUMCOL, ORDEM)
 INNER JOIN pg_attribute ATT ON ATT.attrelid = CON.conrelid AND ATT.attnum = CHAVE.NUMCOL
 WHERE NSP.nspname NOT IN ('pg_catalog', 'information_schema')
   AND NSP.nspname NOT LIKE 'pg\_%'
   AND CON.contype IN ('p', 'f', 'u', 'c');

-- Products bought from a supplier: a row names the partner in its supplier role.
CREATE TABLE IF NOT EXISTS TT_PROXFOR (
    FILFOR              VARCHAR(3)      NOT NULL,   -- supplier: branch
    CODFOR              VARCHAR(6)      NOT NULL,   --   code
    TIPFOR              CHAR(1)         NOT NULL DEFAULT 'F', -- the role: always "F"
    FILMAT              VARCHAR(3)      NOT NULL,   -- product
    CODMAT              VARCHAR(5)      NOT NULL,
    CONSTRAINT PK_PROXFOR PRIMARY KEY (FILFOR, CODFOR, FILMAT, CODMAT),
    CONSTRAINT CK_PROXFOR_TIPFOR CHECK (TIPFOR = 'F'),
    CONSTRAINT FK_PROXFOR_REL FOREIGN KEY (FILFOR, CODFOR, TIPFOR) REFERENCES TT_REL (FILPAR, CODPAR, TIPPAR),
    CONSTRAINT FK_PROXFOR_PRO FOREIGN KEY (FILMAT, CODMAT) REFERENCES TT_PRO (FILMAT, CODMAT)
);
ALTER TABLE TT_PROXFOR ADD COLUMN IF NOT EXISTS REFFOR  VARCHAR(20);     -- the supplier's reference
COMMENT ON TABLE TT_PROXFOR IS 'Produtos por fornecedor';
