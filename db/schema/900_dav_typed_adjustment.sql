-- The DAV's discount or surcharge as the seller typed it, so that a stored DAV opened again keeps
-- it when its lines or plan change: TIPDIG 'V' typed as a value (VLRDES is that value), 'P' typed
-- as a percentage (TAXDIG, negative a discount); NULL: none typed, the plan's own applies.
ALTER TABLE TT_ORC ADD COLUMN IF NOT EXISTS TIPDIG CHAR(1);
ALTER TABLE TT_ORC ADD COLUMN IF NOT EXISTS TAXDIG NUMERIC(15,4);
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'ck_orc_tipdig') THEN
    ALTER TABLE TT_ORC ADD CONSTRAINT CK_ORC_TIPDIG CHECK (TIPDIG IN ('V', 'P'));
  END IF;
END $$;
COMMENT ON COLUMN TT_ORC.TIPDIG IS 'Desconto/acréscimo digitado: V valor, P percentual';
COMMENT ON COLUMN TT_ORC.TAXDIG IS 'Percentual de desconto (negativo)/acréscimo digitado';
