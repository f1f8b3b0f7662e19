-- Extensions the schema relies on (installed by the cluster's superuser).
-- orafce: Oracle-style built-ins (NVL, DECODE, ADD_MONTHS ...) in schema "oracle";
-- tablefunc: connectby, for the hierarchical selects.
CREATE EXTENSION IF NOT EXISTS orafce;
CREATE EXTENSION IF NOT EXISTS tablefunc;
GRANT USAGE ON SCHEMA oracle TO PUBLIC;
-- pg_trgm: trigram indexes, so that searches by a fragment of a name stay fast at scale.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
