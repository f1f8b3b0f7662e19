-- Price tables as the main window chooses them for the order screen: the category columns of a
-- table (a table with categories is not a general one) and the branches a table is exclusive to.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS CATEG1 VARCHAR(10);  -- partner category the table is for (NULL: any)
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS CATEG2 VARCHAR(10);
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS CATEG3 VARCHAR(10);

-- ---------------------------------------------------------------------------
-- TT_TPRXFIL: branches a price table is exclusive to
-- ---------------------------------------------------------------------------
COMMENT ON TABLE TT_TPRXFIL IS 'Filiais exclusivas das Tabelas de Preço';
