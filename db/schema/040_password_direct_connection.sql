-- Password expiry, the partner data the password rules look into, and the direct connection
-- features. Tables are created only when missing and get only the columns used here; other
-- scripts add their own columns with ALTER TABLE ... ADD COLUMN IF NOT EXISTS.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- Days a password stays valid. NULL: passwords do not expire; 0: no expiry check, new
-- passwords get today's date; 1 or more: expiry is checked at login.
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS EXPIRAR_SENHA NUMERIC(4);

-- ---------------------------------------------------------------------------
-- TT_CLI: partners (customers, suppliers, users' own records)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_CLI (
    FILCLI              VARCHAR(3)      NOT NULL,   -- partner key: branch part
    CODCLI              VARCHAR(6)      NOT NULL,   -- partner key: code, right-aligned with blanks
    CONSTRAINT PK_CLI PRIMARY KEY (FILCLI, CODCLI)
);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NOMCLI  VARCHAR(94);     -- name or corporate name
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ULTNOM  VARCHAR(60);     -- previous name
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NUMDOC  VARCHAR(20);     -- CPF or CNPJ, digits only
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS INSEST  VARCHAR(20);     -- state registration
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DATNAS  TIMESTAMP(0);    -- birth (or foundation) date
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NASCON  TIMESTAMP(0);    -- spouse's birth date
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ID_DAT  TIMESTAMP(0);    -- identity document date
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DATOPE  TIMESTAMP(0);    -- registration date
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ATU_EM  TIMESTAMP(0);    -- last update
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ULTCOM  TIMESTAMP(0);    -- last purchase
COMMENT ON TABLE TT_CLI IS 'Parceiros: clientes, fornecedores e demais pessoas da instalação';

-- ---------------------------------------------------------------------------
-- TT_CON: contacts of a partner
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_CON (
    FILCLI              VARCHAR(3)      NOT NULL,   -- partner key: branch part
    CODCLI              VARCHAR(6)      NOT NULL    -- partner key: code
);
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS CONTAT  VARCHAR(40);     -- contact's name
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS TELCON  VARCHAR(20);     -- phone
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS CELCON  VARCHAR(20);     -- mobile phone
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS NUMFAX  VARCHAR(20);     -- fax
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS NOMTRA  VARCHAR(40);     -- workplace
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS DATNAS  TIMESTAMP(0);    -- birth date
CREATE INDEX IF NOT EXISTS I_CON_CLI ON TT_CON (FILCLI, CODCLI);
COMMENT ON TABLE TT_CON IS 'Contatos: pessoas de contato de cada parceiro';

-- The database supports the direct connection, and TD_FIL.PORTA_DB exists.
INSERT INTO TT_FUN (NOMFUN) VALUES ('SEM_BDE'), ('PORTA_DB') ON CONFLICT DO NOTHING;
