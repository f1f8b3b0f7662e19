-- Product label searches of purchases: the running promotions of the first price table are read
-- once for all the rows found, from the promotions of that table not yet ended.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

CREATE INDEX IF NOT EXISTS IX_CPM_TABELA_VALIDADE ON TT_CPM (FILPRE, CODPRE, DATVAL);
