-- What the partner registry's contacts and vehicles check besides their own tables: the contact
-- number unique within a partner, the load manifests that carry a plate, the notices to drivers
-- and the traffic records of a plate.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- a contact's number names it within its partner (the bank slips go to one by number)
CREATE UNIQUE INDEX IF NOT EXISTS U_CON_NUMCON ON TT_CON (FILCLI, CODCLI, NUMCON);

-- the vehicle of a load manifest
ALTER TABLE TT_ROM ADD COLUMN IF NOT EXISTS PLACAS VARCHAR(10);
CREATE INDEX IF NOT EXISTS I_ROM_PLACAS ON TT_ROM (UPPER(PLACAS));

CREATE SEQUENCE IF NOT EXISTS sqavi START 1;
CREATE TABLE IF NOT EXISTS TT_AVI (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch that wrote the notice
    SEQUEN              NUMERIC(10)     NOT NULL,
    CONSTRAINT PK_AVI PRIMARY KEY (CODFIL, SEQUEN)
);
ALTER TABLE TT_AVI ADD COLUMN IF NOT EXISTS PLACAS  VARCHAR(10);     -- vehicle whose driver is told
ALTER TABLE TT_AVI ADD COLUMN IF NOT EXISTS DATAVI  TIMESTAMP(0);    -- when
ALTER TABLE TT_AVI ADD COLUMN IF NOT EXISTS TEXAVI  VARCHAR(254);    -- the notice
CREATE INDEX IF NOT EXISTS I_AVI_PLACAS ON TT_AVI (PLACAS);
DROP TRIGGER IF EXISTS TG_AVI_SEQUEN ON TT_AVI;
CREATE TRIGGER TG_AVI_SEQUEN BEFORE INSERT ON TT_AVI
    FOR EACH ROW EXECUTE FUNCTION nv_sequen_padrao('sqavi');
COMMENT ON TABLE TT_AVI IS 'Avisos aos motoristas';

CREATE SEQUENCE IF NOT EXISTS sqvxp START 1;
CREATE TABLE IF NOT EXISTS TT_VXP (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch where the vehicle passed
    SEQUEN              NUMERIC(10)     NOT NULL,
    CONSTRAINT PK_VXP PRIMARY KEY (CODFIL, SEQUEN)
);
ALTER TABLE TT_VXP ADD COLUMN IF NOT EXISTS PLACAS  VARCHAR(10);
ALTER TABLE TT_VXP ADD COLUMN IF NOT EXISTS DATENT  TIMESTAMP(0);    -- came in
ALTER TABLE TT_VXP ADD COLUMN IF NOT EXISTS DATSAI  TIMESTAMP(0);    -- went out
CREATE INDEX IF NOT EXISTS I_VXP_PLACAS ON TT_VXP (PLACAS);
DROP TRIGGER IF EXISTS TG_VXP_SEQUEN ON TT_VXP;
CREATE TRIGGER TG_VXP_SEQUEN BEFORE INSERT ON TT_VXP
    FOR EACH ROW EXECUTE FUNCTION nv_sequen_padrao('sqvxp');
COMMENT ON TABLE TT_VXP IS 'Tráfego de veículos';
