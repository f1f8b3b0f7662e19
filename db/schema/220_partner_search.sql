-- The partner search: the person view TV_PES (partners, their spouses and contacts, with the
-- search form of names, surnames and forms of address), the five kind views and the indexes
-- that keep searches by a name fragment fast. Tables of the partner registry are created only
-- when missing and get only the columns used here.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- What the views below read of the partner registry (its own files, applied later, define the
-- rest; the columns here are theirs, with the same types).
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS SIGNAT  NUMERIC(5);      -- sign: active (+) / inactive (-)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FLGTIP  NUMERIC(1);      -- 0 Física 1 Jurídica 2 Entidade 3 Especial 4 M.E. 5 Filial
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NOMTRA  VARCHAR(20);     -- form of address
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CONJUG  VARCHAR(60);     -- spouse, or contact of a company
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CATEG1  NUMERIC(4);      -- categories (TD_CT1..TD_CT3)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CATEG2  NUMERIC(4);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CATEG3  NUMERIC(4);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PP_FLG  CHAR(1);         -- in prospection
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODEXT  VARCHAR(20);     -- alternative code

-- TT_REL: the roles of a partner (M producer, F supplier, T carrier, A customer carrier,
-- R representative, I sale indicator, O driver, N own technician, X outsourced technician,
-- C card administrator); the kind views read it.
CREATE INDEX IF NOT EXISTS I_REL_TIPPAR ON TT_REL (TIPPAR, FILPAR, CODPAR);

-- TT_VEN: the sales of the partners, as the partner registry keys them; the search's sales
-- period reads DATHOR, the date and time of the sale.
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FILCLI  VARCHAR(3);      -- customer: branch
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CODCLI  VARCHAR(6);      --   code
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS DATHOR  TIMESTAMP(0);    -- date and time of the sale
CREATE INDEX IF NOT EXISTS I_VEN_CLI_DATHOR ON TT_VEN (FILCLI, CODCLI, DATHOR);

-- Configuration: names searched over name and surname together, the captions of the three
-- partner categories.
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS UNE_NOME_SOBRENOME  CHAR(1);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CATEG1  VARCHAR(30);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CATEG2  VARCHAR(30);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CATEG3  VARCHAR(30);

-- ---------------------------------------------------------------------------
-- BuscaTexto: the search form of a text (accents and cedilla dropped, "ß" written "SS", upper
-- case), the same the program gives a typed text. Plain SQL, so that the planner inlines it and
-- the indexes on it serve the views' search columns. A text of plain ASCII letters (as many bytes
-- as characters in the UTF-8 database) has nothing to translate: it skips the character-by-
-- character TRANSLATE, which is most of the cost of checking a search's rows.
-- ---------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION BuscaTexto(Texto TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN OCTET_LENGTH(Texto) = CHAR_LENGTH(Texto) THEN UPPER(Texto)
                ELSE UPPER(REPLACE(TRANSLATE(Texto,
                                   'áàâãäåéèêëíìîïóòôõöúùûüçñýÿÁÀÂÃÄÅÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑÝ',
                                   'aaaaaaeeeeiiiiooooouuuucnyyAAAAAAEEEEIIIIOOOOOUUUUCNY'),
                         'ß', 'ss')) END
$$;

-- BUSNOM, BUSULT: the search form of the name and of the surname where it differs from the
-- text itself (accents, lower case), kept by the server whenever a partner is written (and
-- worked out for the partners already there when the columns come); COALESCE(BUSNOM, NOMCLI)
-- is the search form of the name. A search by a fragment found in many names rechecks each row
-- the trigram index gives against the stored form, instead of running BuscaTexto again on every
-- one of them before its first page; a name already in its search form (upper case, no accents)
-- stores nothing, so that the rows stay as narrow as they were for the searches that read many
-- of them. A change to BuscaTexto must rewrite them: UPDATE TT_CLI SET NOMCLI = NOMCLI.
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS BUSNOM  TEXT
    GENERATED ALWAYS AS (NULLIF(BuscaTexto(NOMCLI), NOMCLI)) STORED;
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS BUSULT  TEXT
    GENERATED ALWAYS AS (NULLIF(BuscaTexto(ULTNOM), ULTNOM)) STORED;
-- the indexes on the search form worked out at each read, which those columns replace
DROP INDEX IF EXISTS I_CLI_BUSCA1;
DROP INDEX IF EXISTS I_CLI_BUSCA1P;
DROP INDEX IF EXISTS I_CLI_BUSCA2;
DROP INDEX IF EXISTS I_CLI_BUSCA2P;
DROP INDEX IF EXISTS I_CLI_BUSCA12;

-- Trigram indexes serve "Contém" and "Inicia com" alike; the plain ones short prefixes.
CREATE INDEX IF NOT EXISTS I_CLI_BUSNOM ON TT_CLI USING gin (COALESCE(BUSNOM, NOMCLI) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS I_CLI_BUSNOMP ON TT_CLI (COALESCE(BUSNOM, NOMCLI));
CREATE INDEX IF NOT EXISTS I_CLI_BUSULT ON TT_CLI USING gin (COALESCE(BUSULT, ULTNOM) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS I_CLI_BUSCA3 ON TT_CLI USING gin (BuscaTexto(NOMTRA) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS I_CLI_BUSNOMULT ON TT_CLI
    USING gin ((COALESCE(COALESCE(BUSNOM, NOMCLI), '') || ' ' || COALESCE(COALESCE(BUSULT, ULTNOM), ''))
               gin_trgm_ops);
CREATE INDEX IF NOT EXISTS I_CLI_BUSCON ON TT_CLI USING gin (BuscaTexto(CONJUG) gin_trgm_ops);
-- "Inicia com" reads the range of the texts with the prefix in these plain ones (the server's
-- collation is C: a prefix's texts lie together in byte order)
CREATE INDEX IF NOT EXISTS I_CLI_BUSULTP ON TT_CLI (COALESCE(BUSULT, ULTNOM));
CREATE INDEX IF NOT EXISTS I_CLI_BUSCA3P ON TT_CLI (BuscaTexto(NOMTRA));
CREATE INDEX IF NOT EXISTS I_CLI_BUSCONP ON TT_CLI (BuscaTexto(CONJUG)) WHERE CONJUG IS NOT NULL;
CREATE INDEX IF NOT EXISTS I_CON_BUSCAP ON TT_CON (BuscaTexto(CONTAT)) WHERE CONTAT IS NOT NULL;
CREATE INDEX IF NOT EXISTS I_CON_BUSCA ON TT_CON USING gin (BuscaTexto(CONTAT) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS I_CLI_NUMDOC ON TT_CLI (NUMDOC);
CREATE INDEX IF NOT EXISTS I_CLI_CODEXT ON TT_CLI USING gin (CODEXT gin_trgm_ops);

-- ---------------------------------------------------------------------------
-- TV_PES: the persons a partner search finds, each under its partner's key: the partner
-- itself, its spouse ("Conjuge de:" in the name) and its contacts ("Contato de:").
-- BUSCA1..BUSCA3: search form of name, surname (both as stored) and form of address.
-- ---------------------------------------------------------------------------
CREATE OR REPLACE VIEW TV_PES AS
SELECT CLI.FILCLI, CLI.CODCLI, CLI.NOMCLI, CLI.ULTNOM, CLI.NOMTRA, CLI.NUMDOC, CLI.DATNAS,
       COALESCE(CLI.SIGNAT, 0) AS SIGNAT,
       COALESCE(CLI.BUSNOM, CLI.NOMCLI) AS BUSCA1, COALESCE(CLI.BUSULT, CLI.ULTNOM) AS BUSCA2,
       BuscaTexto(CLI.NOMTRA) AS BUSCA3
  FROM TT_CLI CLI
UNION ALL
SELECT CLI.FILCLI, CLI.CODCLI,
       CAST(CLI.CONJUG || ' (Conjuge de: ' || COALESCE(CLI.NOMCLI, '') || ')' AS VARCHAR(140)),
       NULL, NULL, NULL, CLI.NASCON,
       COALESCE(CLI.SIGNAT, 0),
       BuscaTexto(CLI.CONJUG), NULL, NULL
  FROM TT_CLI CLI
 WHERE CLI.CONJUG IS NOT NULL
UNION ALL
SELECT CON.FILCLI, CON.CODCLI,
       CAST(CON.CONTAT || ' (Contato de: ' || COALESCE(CLI.NOMCLI, '') || ')' AS VARCHAR(140)),
       NULL, NULL, NULL, CON.DATNAS,
       COALESCE(CLI.SIGNAT, 0),
       BuscaTexto(CON.CONTAT), NULL, NULL
  FROM TT_CON CON
       INNER JOIN TT_CLI CLI ON CLI.FILCLI = CON.FILCLI AND CLI.CODCLI = CON.CODCLI
 WHERE CON.CONTAT IS NOT NULL;
COMMENT ON VIEW TV_PES IS 'Pessoas da pesquisa de parceiros: parceiros, cônjuges e contatos';

-- ---------------------------------------------------------------------------
-- The kinds of partner: all of them, and those of one role each. The columns of the order
-- statements come first (FILPAR/CODPAR repeat the key); the search's own follow.
-- ---------------------------------------------------------------------------
CREATE OR REPLACE VIEW TV_PAR AS
SELECT CLI.FILCLI, CLI.CODCLI, CLI.NOMCLI, CLI.ULTNOM, CLI.FLGTIP, CLI.NUMDOC, CLI.SIGNAT, CLI.CODEXT,
       CLI.FILCLI AS FILPAR, CLI.CODCLI AS CODPAR,
       CLI.PP_FLG, CLI.CATEG1, CLI.CATEG2, CLI.CATEG3
  FROM TT_CLI CLI;
COMMENT ON VIEW TV_PAR IS 'Parceiros';

CREATE OR REPLACE VIEW TV_MAR AS
SELECT PAR.* FROM TV_PAR PAR
 WHERE EXISTS (SELECT 1 FROM TT_REL REL
                WHERE REL.FILPAR = PAR.FILCLI AND REL.CODPAR = PAR.CODCLI AND REL.TIPPAR = 'M');
COMMENT ON VIEW TV_MAR IS 'Produtores';

CREATE OR REPLACE VIEW TV_FOR AS
SELECT PAR.* FROM TV_PAR PAR
 WHERE EXISTS (SELECT 1 FROM TT_REL REL
                WHERE REL.FILPAR = PAR.FILCLI AND REL.CODPAR = PAR.CODCLI AND REL.TIPPAR = 'F');
COMMENT ON VIEW TV_FOR IS 'Fornecedores';

CREATE OR REPLACE VIEW TV_TRA AS
SELECT PAR.* FROM TV_PAR PAR
 WHERE EXISTS (SELECT 1 FROM TT_REL REL
                WHERE REL.FILPAR = PAR.FILCLI AND REL.CODPAR = PAR.CODCLI AND REL.TIPPAR = 'T');
COMMENT ON VIEW TV_TRA IS 'Transportadoras';

CREATE OR REPLACE VIEW TV_IND AS
SELECT PAR.* FROM TV_PAR PAR
 WHERE EXISTS (SELECT 1 FROM TT_REL REL
                WHERE REL.FILPAR = PAR.FILCLI AND REL.CODPAR = PAR.CODCLI AND REL.TIPPAR = 'I');
COMMENT ON VIEW TV_IND IS 'Indicadores de venda';
