-- What the partner save reads beside the partner's own tables: the bonus launches of a partner
-- (the open balance the bonus ceiling may not fall below) and the period the balance counts.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

CREATE SEQUENCE IF NOT EXISTS sqbon START 1;
CREATE TABLE IF NOT EXISTS TT_BON (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch that launched it
    SEQUEN              NUMERIC(10)     NOT NULL,
    CONSTRAINT PK_BON PRIMARY KEY (CODFIL, SEQUEN)
);
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS FILCLI VARCHAR(3);       -- partner
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS CODCLI VARCHAR(6);
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS DATOPE TIMESTAMP(0);     -- launched on
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS VLRLAN NUMERIC(14,2);    -- bonus quantity (redemptions negative)
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS DATRES TIMESTAMP(0);     -- redeemed on
DROP TRIGGER IF EXISTS TG_BON_SEQUEN ON TT_BON;
CREATE TRIGGER TG_BON_SEQUEN BEFORE INSERT ON TT_BON
    FOR EACH ROW EXECUTE FUNCTION nv_sequen_padrao('sqbon');
CREATE INDEX IF NOT EXISTS IX_BON_CLI ON TT_BON (FILCLI, CODCLI);
COMMENT ON TABLE TT_BON IS 'Lançamentos de bônus dos parceiros';

ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS DIAS_BONUS NUMERIC(5);   -- days a bonus launch stays valid
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS DATA_BONUS TIMESTAMP(0); -- launches before it never count
