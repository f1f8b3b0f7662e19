-- Goods separation: the separation rows (TT_IVO) of an order, an invoice or a replenishment
-- order, what the separation screen reads of the documents it loads (the packed invoice lines,
-- the replenishment lines' state) and the edit mask of the product locations.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- TT_IVO: one row per document line to pick (or per part of a split line), keyed by the
-- separation's branch FILVOL and SEQUEN, which the database assigns.
-- FLGEST: A open, P partly separated, E separated, F missing (O, D, C set elsewhere).
-- ---------------------------------------------------------------------------
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS FILIPE    VARCHAR(3);      -- replenishment line: branch
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS NUMIPE    VARCHAR(8);      --   order
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS ITEIPE    NUMERIC(4);      --   line
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS CONTEM    NUMERIC(15,4);   -- picked (NULL for none)
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS CONFERIDO NUMERIC(15,4);   -- checked (NULL for none)
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS QTDFAL    NUMERIC(15,4) DEFAULT 0; -- declared missing
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS FILUSU    VARCHAR(3);      -- user of the row (TT_USU)
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS CODUSU    VARCHAR(3);
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS SIGNAT    NUMERIC(5);      -- version; 0 on a split's copy
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS SEQVOL    VARCHAR(10);     -- volume (box) the row was packed into
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS SEQIMP    VARCHAR(10);     -- further reference, copied with the row
CREATE INDEX IF NOT EXISTS IX_IVO_IPE ON TT_IVO (FILIPE, NUMIPE, ITEIPE);

-- A count of zero is no count: the picked and checked quantities are kept as NULL then.
CREATE OR REPLACE FUNCTION tg_ivo_contagens() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.contem = 0 THEN
    NEW.contem := NULL;
  END IF;
  IF NEW.conferido = 0 THEN
    NEW.conferido := NULL;
  END IF;
  NEW.qtdfal := COALESCE(NEW.qtdfal, 0);
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TG_IVO_CONTAGENS ON TT_IVO;
CREATE TRIGGER TG_IVO_CONTAGENS BEFORE INSERT OR UPDATE ON TT_IVO
  FOR EACH ROW EXECUTE FUNCTION tg_ivo_contagens();

-- ---------------------------------------------------------------------------
-- Sale lines sold in a package: EMBORI is the size of the package (the grade item that is
-- picked) and EMBQTD the quantity of packages.
-- ---------------------------------------------------------------------------
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS EMBORI    NUMERIC(5);

-- ---------------------------------------------------------------------------
-- Replenishment orders are the purchase orders of the supplier "     0"; a line delivered
-- (FLGEST "E") is no longer picked.
-- ---------------------------------------------------------------------------
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS FLGEST    CHAR(1) DEFAULT 'A';

-- The edit mask of the product locations shown by the separation screen (empty: none).
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS MASK_LOCALI VARCHAR(40);
