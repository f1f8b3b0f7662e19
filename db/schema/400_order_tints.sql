-- The paints of the order screen: the tint product of the configuration (TT_CFG.*_TIN), the
-- productions' numbers (sqbsc) and their links to a document.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS FILMAT_TIN VARCHAR(3);      -- the tint product
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CODMAT_TIN VARCHAR(5);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CODCOR_TIN NUMERIC(5);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CODTAM_TIN NUMERIC(5);

CREATE SEQUENCE IF NOT EXISTS sqbsc START 1;

-- A tinting machine's production is linked to a document line the moment the seller takes it,
-- so that no other document can take it, and a new document is first stored by its save: the
-- links of TT_BSC and TT_CSC may name a document whose header is not stored yet. The screen
-- frees them when such a document is undone or abandoned.
ALTER TABLE TT_BSC DROP CONSTRAINT IF EXISTS FK_BSC_ORC;
ALTER TABLE TT_CSC DROP CONSTRAINT IF EXISTS FK_CSC_ORC;
