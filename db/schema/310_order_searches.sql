-- What the order screen's searches read beyond the grade catalogue: the equipment type tree
-- (TT_TEQ: roots keep NULL parents, an empty parent key is refused) with its description and
-- picture, the equipment's observation, the purchase items' link to the batch they brought,
-- and indexes of the batch search by number and of the balances by batch.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- Equipment types: a tree through FILTEQ/SEQTEQ (the parent type)
-- ---------------------------------------------------------------------------
ALTER TABLE TT_TEQ ADD COLUMN IF NOT EXISTS FILTEQ  VARCHAR(3);      -- parent type (NULL: a root)
ALTER TABLE TT_TEQ ADD COLUMN IF NOT EXISTS SEQTEQ  VARCHAR(10);
ALTER TABLE TT_TEQ ADD COLUMN IF NOT EXISTS DESTIP  VARCHAR(40);     -- description of the type
ALTER TABLE TT_TEQ ADD COLUMN IF NOT EXISTS IMGEQP  NUMERIC(4);      -- picture of the shared image list
ALTER TABLE TT_TEQ DROP CONSTRAINT IF EXISTS CK_TEQ_PAI;
ALTER TABLE TT_TEQ ADD CONSTRAINT CK_TEQ_PAI
    CHECK (FILTEQ <> '' AND SEQTEQ <> '' AND ((FILTEQ IS NULL) = (SEQTEQ IS NULL)));
CREATE INDEX IF NOT EXISTS IX_TEQ_PAI ON TT_TEQ (FILTEQ, SEQTEQ);
COMMENT ON TABLE TT_TEQ IS 'Tipos de Equipamento';

ALTER TABLE TT_EQP ADD COLUMN IF NOT EXISTS OBSERV  TEXT;            -- observation (rich text)
CREATE INDEX IF NOT EXISTS IX_EQP_CLI ON TT_EQP (FILCLI, CODCLI);
CREATE INDEX IF NOT EXISTS IX_EQP_TEQ ON TT_EQP (FILTEQ, SEQTEQ);
COMMENT ON TABLE TT_EQP IS 'Equipamentos dos Clientes';

-- ---------------------------------------------------------------------------
-- Batches: the purchase item that brought a batch, and the searches' indexes
-- ---------------------------------------------------------------------------
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS FILLOT  VARCHAR(3);      -- batch (TT_LOT)
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS SEQLOT  VARCHAR(10);
CREATE INDEX IF NOT EXISTS IX_ICO_LOT ON TT_ICO (FILLOT, SEQLOT);
CREATE INDEX IF NOT EXISTS IX_LOT_GRA ON TT_LOT (FILMAT, CODMAT, CODCOR, CODTAM, NUMLOT);
CREATE INDEX IF NOT EXISTS IX_LOT_NUMLOT ON TT_LOT (NUMLOT);
CREATE INDEX IF NOT EXISTS IX_SLO_LOT ON TT_SLO (FILLOT, SEQLOT);
