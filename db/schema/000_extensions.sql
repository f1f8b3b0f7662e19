-- Extensions the schema relies on (installed by the cluster's superuser).
-- orafce: Oracle-style built-ins (NVL, DECODE, ADD_MONTHS ...) in schema "oracle";
-- tablefunc: connectby, for the hierarchical selects.
CREATE EXTENSION IF NOT EXISTS orafce;
CREATE EXTENSION IF NOT EXISTS tablefunc;
GRANT USAGE ON SCHEMA oracle TO PUBLIC;
