-- The idle time-out of the main window: minutes without input after which the session ends
-- and the login is asked again (whole minutes count; 0, empty or negative: never).
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS LIBERASESSAOMIN NUMERIC(7,2);
