-- The range searches compare texts in byte order (COLLATE "C"), whatever the collation the database
-- was made with: under a language's collation blanks, hyphens and apostrophes weigh little, and the
-- texts that start with a prefix do not lie together ("JOAOA" sorts between "JOAO A" and "JOAO B"
-- in pt_BR). Each range is read in an index of the same order; a LIKE of a fixed prefix reads it too.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- Partner search, "Inicia com": the search form of the name, surname, form of address, spouse and
-- contact (the columns BUSCA1..BUSCA3 of TV_PES)
CREATE INDEX IF NOT EXISTS I_CLI_BUSNOMC ON TT_CLI ((COALESCE(BUSNOM, NOMCLI)) COLLATE "C");
CREATE INDEX IF NOT EXISTS I_CLI_BUSULTC ON TT_CLI ((COALESCE(BUSULT, ULTNOM)) COLLATE "C");
CREATE INDEX IF NOT EXISTS I_CLI_BUSCA3C ON TT_CLI ((BuscaTexto(NOMTRA)) COLLATE "C");
CREATE INDEX IF NOT EXISTS I_CLI_BUSCONC ON TT_CLI ((BuscaTexto(CONJUG)) COLLATE "C") WHERE CONJUG IS NOT NULL;
CREATE INDEX IF NOT EXISTS I_CON_BUSCAC ON TT_CON ((BuscaTexto(CONTAT)) COLLATE "C") WHERE CONTAT IS NOT NULL;
-- the indexes in the database's own order that these replace (no search reads them any more)
DROP INDEX IF EXISTS I_CLI_BUSNOMP;
DROP INDEX IF EXISTS I_CLI_BUSULTP;
DROP INDEX IF EXISTS I_CLI_BUSCA3P;
DROP INDEX IF EXISTS I_CLI_BUSCONP;
DROP INDEX IF EXISTS I_CON_BUSCAP;
-- the document typed in the partner search: a prefix (the plain index serves the equalities)
CREATE INDEX IF NOT EXISTS I_CLI_NUMDOCC ON TT_CLI (NUMDOC COLLATE "C");

-- Credit restrictions of a company: every document of its CNPJ root, a range of digit texts
CREATE INDEX IF NOT EXISTS I_RES_NUMDOCC ON TT_RES (NUMDOC COLLATE "C");

-- Municipalities by postal code: the municipality whose range holds it
CREATE INDEX IF NOT EXISTS I_MUN_CODCEPC ON TT_MUN (CODCEP COLLATE "C");
