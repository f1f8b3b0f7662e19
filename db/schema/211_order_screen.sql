-- The order screen: the products weighed on a scale when they are sold.
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS BALSIM CHAR(1) DEFAULT 'F'; -- sold by weight: the quantity comes from the scale
UPDATE TT_PRO SET BALSIM = 'F' WHERE BALSIM IS NULL;
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'ck_pro_balsim') THEN
        ALTER TABLE TT_PRO ADD CONSTRAINT CK_PRO_BALSIM CHECK (BALSIM IN ('T', 'F'));
    END IF;
END $$;
