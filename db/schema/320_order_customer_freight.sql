-- Freight of the order screen: the figures of a freight policy the freight calculator needs
-- beside its kind (TD_FRE.DFRE_TIPCOB, with TD_FRE.TIPCOB as the older kind column).
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

ALTER TABLE TD_FRE ADD COLUMN IF NOT EXISTS DFRE_TIPCOB CHAR(1);        -- V, E, P, Q or R
ALTER TABLE TD_FRE ADD COLUMN IF NOT EXISTS DFRE_VALPES NUMERIC(15,4);  -- value per unit of gross weight
ALTER TABLE TD_FRE ADD COLUMN IF NOT EXISTS DFRE_MINDES NUMERIC(15,2);  -- freight from which the discount applies
ALTER TABLE TD_FRE ADD COLUMN IF NOT EXISTS DFRE_VALQTD NUMERIC(15,4);  -- value per unit of item quantity
ALTER TABLE TD_FRE ADD COLUMN IF NOT EXISTS DFRE_PERVEN NUMERIC(7,4);   -- percentage of the sale
ALTER TABLE TD_FRE ADD COLUMN IF NOT EXISTS DFRE_VALENT NUMERIC(15,2);  -- value per vehicle load
ALTER TABLE TD_FRE ADD COLUMN IF NOT EXISTS DFRE_PERDES NUMERIC(7,4);   -- discount on the freight
ALTER TABLE TD_FRE ADD COLUMN IF NOT EXISTS DFRE_FREMIN NUMERIC(15,2);  -- minimum freight
