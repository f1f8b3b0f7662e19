-- Services on the order: the warranty of a product (the start of an additional service that begins
-- when the product's own warranty ends).
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS TIPVAL  NUMERIC(1) DEFAULT 0;   -- warranty unit: 0 none, 1 days, 2 months, other years
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS VALIDA  NUMERIC(4) DEFAULT 0;   -- warranty in that unit
