-- The DAV search: the comanda mark of the documents it can hide and the indexes of its
-- filters by period and by approval.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

ALTER TABLE TT_ORC ADD COLUMN IF NOT EXISTS COMAND  CHAR(1) DEFAULT 'F';  -- "T": a comanda's document
CREATE INDEX IF NOT EXISTS I_ORC_PED_EM ON TT_ORC (PED_EM);
CREATE INDEX IF NOT EXISTS I_ORC_APROVA ON TT_ORC (APROVA) WHERE APROVA IS NOT NULL;
CREATE INDEX IF NOT EXISTS I_IOR_PRODUTO ON TT_IOR (FILMAT, CODMAT, CODCOR, CODTAM);
