-- The main window's configuration query: the switches of the configuration row that the
-- session reads after every login.
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS NOMEMP               VARCHAR(60);  -- company name
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS VLDORC               NUMERIC(4);   -- days a quote stays valid
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS USADOC               CHAR(1);      -- "T": uses document control
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS TIPPOS               CHAR(1);      -- point-of-sale kind
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS TIPFAR               CHAR(1);      -- "T": pharmacy
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS VLDCLIEXT            CHAR(1);      -- "T": checks customers in an external register
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS VLDESTEXT            CHAR(1);      -- "T": checks stock in an external register
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS VALIDA_ESTOQUE_ORDER CHAR(1);      -- "T": the order screen checks stock
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS MULT_VENDEDORES      CHAR(1);      -- "T": several sellers per document
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS TIPSOFT              CHAR(1);      -- "T": service orders in use
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS PAPHOTO              CHAR(1);      -- "T": photo products
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS TAMCODLOTE           NUMERIC(3);   -- length of lot codes
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS SEMESTLOTE           NUMERIC(1);   -- sale of lots without stock
