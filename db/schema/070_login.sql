-- The login: the consumer-sale customer and plan that the session reads after every login.
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS VC_FILCLI VARCHAR(3);   -- consumer-sale customer: branch
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS VC_CODCLI VARCHAR(6);   --   code
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS VC_FILPGT VARCHAR(3);   -- consumer-sale payment plan: branch
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS VC_CODPGT VARCHAR(3);   --   code
