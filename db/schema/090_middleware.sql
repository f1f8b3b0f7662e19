-- Address of the head-office middleware, in the integration settings row GX_CFG (one row,
-- shared with the other integrations, which add their own columns).
SET client_encoding = 'UTF8';

CREATE TABLE IF NOT EXISTS GX_CFG (
    GX_CFGID            NUMERIC(10)     NOT NULL,   -- key (a single row)
    CONSTRAINT PK_GX_CFG PRIMARY KEY (GX_CFGID)
);
COMMENT ON TABLE GX_CFG IS 'Configurações de integração';

ALTER TABLE GX_CFG ADD COLUMN IF NOT EXISTS GX_CFGMIDDLEWARE_HOST VARCHAR(100);  -- host name or address
ALTER TABLE GX_CFG ADD COLUMN IF NOT EXISTS GX_CFGMIDDLEWARE_PORT VARCHAR(10);   -- TCP port
COMMENT ON COLUMN GX_CFG.GX_CFGMIDDLEWARE_HOST IS 'Endereço do Middleware da Matriz';
COMMENT ON COLUMN GX_CFG.GX_CFGMIDDLEWARE_PORT IS 'Porta do Middleware da Matriz';
