-- The disease classification as the pharmacy page and its search read it.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

CREATE OR REPLACE VIEW TV_CID AS
SELECT CODCID, DESCID FROM TT_CID;
