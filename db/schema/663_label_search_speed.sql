-- Product label searches on large registers: the divisions a label lists for a grade are those of
-- the grades of its product and size, found through this index rather than through every grade
-- of the product.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

CREATE INDEX IF NOT EXISTS IX_GRA_TAMANHO ON TT_GRA (FILMAT, CODMAT, CODTAM);
