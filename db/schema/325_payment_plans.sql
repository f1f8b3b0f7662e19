-- Payment plans: what the instalments of an order need besides the plan's ideal figures and
-- limits (202): the days between instalments, how far a due date may move, and the flexible
-- interest charged on a moved due date.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PERIOD NUMERIC(4) DEFAULT 0;   -- days between instalments; 0 monthly
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS DIAFLX NUMERIC(4) DEFAULT 0;   -- days a due date may move; 0 no limit
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS TAXFLX NUMERIC(7,4) DEFAULT 0; -- flexible interest (JURFLX "T"), % a day
