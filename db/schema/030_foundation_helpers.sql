-- Tables and server functions read by the general helpers: optional database features,
-- the installation row, the configuration row and the free partner code.
-- The tables are created only when missing and get only the columns used here; other
-- scripts add their own columns with ALTER TABLE ... ADD COLUMN IF NOT EXISTS.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- TT_FUN: optional database features, one row per feature name
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_FUN (
    NOMFUN              VARCHAR(10)     NOT NULL,   -- feature name ('ASSINS', 'SEM_BDE', 'PORTA_DB' ...)
    CONSTRAINT PK_FUN PRIMARY KEY (NOMFUN)
);
COMMENT ON TABLE TT_FUN IS 'Funcionalidades: recursos opcionais presentes no banco de dados';

-- ---------------------------------------------------------------------------
-- TT_IDF: the installation's identity and versions (one row)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_IDF (
    CODLOJ              VARCHAR(3)                  -- the installation's own branch
);
ALTER TABLE TT_IDF ADD COLUMN IF NOT EXISTS VERBAS  NUMERIC(5);      -- database layout version
ALTER TABLE TT_IDF ADD COLUMN IF NOT EXISTS VERSEG  VARCHAR(10);     -- minimum record-signing version
ALTER TABLE TT_IDF ADD COLUMN IF NOT EXISTS MANUT   CHAR(1) DEFAULT 'F'; -- "T" while in maintenance
ALTER TABLE TT_IDF ADD COLUMN IF NOT EXISTS VERDET  VARCHAR(20);     -- version detail
ALTER TABLE TT_IDF ADD COLUMN IF NOT EXISTS VERPER  VARCHAR(20);     -- custom version
ALTER TABLE TT_IDF ADD COLUMN IF NOT EXISTS RELEASE NUMERIC(5);      -- release of the database
COMMENT ON TABLE TT_IDF IS 'Identificação da instalação: loja, versões da base e modo de manutenção';

-- ---------------------------------------------------------------------------
-- TT_CFG: the configuration row
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_CFG (
    RBPATH              VARCHAR(254)                -- root folder of the report templates
);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS RBPATH VARCHAR(254);
COMMENT ON TABLE TT_CFG IS 'Configuração geral do sistema';

-- The next partner code of the branch not in use: the smallest number above 0 that no
-- partner of the branch has as its (blank-padded) code.
CREATE OR REPLACE FUNCTION buscacodigoparceironaousado(p_filial varchar) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v numeric;
BEGIN
  SELECT min(c.n) INTO v
    FROM (SELECT 1::numeric AS n
          UNION ALL
          SELECT CASE WHEN btrim(cli.codcli) ~ '^[0-9]+$' THEN btrim(cli.codcli)::numeric + 1 END
            FROM tt_cli cli
           WHERE cli.filcli = p_filial) c
   WHERE c.n IS NOT NULL
     AND NOT EXISTS (SELECT 1
                       FROM tt_cli x
                      WHERE x.filcli = p_filial
                        AND CASE WHEN btrim(x.codcli) ~ '^[0-9]+$' THEN btrim(x.codcli)::numeric END = c.n);
  RETURN v;
END
$$;
