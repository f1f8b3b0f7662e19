-- The order screen's periphery: the retained-prescription flag of the controlled-product lists.

ALTER TABLE TD_LPC ADD COLUMN IF NOT EXISTS TIPRCE CHAR(1) DEFAULT 'F'; -- "T": the prescription is retained
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'ck_dlpc_tiprce') THEN
        ALTER TABLE TD_LPC ADD CONSTRAINT CK_DLPC_TIPRCE CHECK (TIPRCE IN ('T', 'F'));
    END IF;
END $$;
