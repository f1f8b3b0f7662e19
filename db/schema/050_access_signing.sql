-- Access registration: one signed row per database connection of a user session, the view
-- of live sessions that closes the rows of dead ones, and the installation's minimum version
-- of the record-signing service.
-- The session table TMP_UID (CODUID, APEUSU, ASSINS) does not belong to the schema: each
-- registration creates it as a temporary table private to its database session.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- TT_UID: access rows, one per registered connection
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_UID (
    CODUID              NUMERIC(10)     NOT NULL,   -- access code (server counter TT_UID, series 001)
    CONSTRAINT PK_UID PRIMARY KEY (CODUID)
);
ALTER TABLE TT_UID ADD COLUMN IF NOT EXISTS USEROS     VARCHAR(50);          -- workstation's operating-system user
ALTER TABLE TT_UID ADD COLUMN IF NOT EXISTS DATOPE     TIMESTAMP(0);         -- server time of the registration
ALTER TABLE TT_UID ADD COLUMN IF NOT EXISTS NOMMAQ     VARCHAR(50);          -- computer name
ALTER TABLE TT_UID ADD COLUMN IF NOT EXISTS VERBAS     NUMERIC(5);           -- database version (TT_IDF.VERBAS)
ALTER TABLE TT_UID ADD COLUMN IF NOT EXISTS VERSIS     VARCHAR(20);          -- program version
ALTER TABLE TT_UID ADD COLUMN IF NOT EXISTS NOMSIS     VARCHAR(30);          -- system name
ALTER TABLE TT_UID ADD COLUMN IF NOT EXISTS SESSION_ID NUMERIC(10);          -- database session (USERENV('SESSIONID'))
ALTER TABLE TT_UID ADD COLUMN IF NOT EXISTS ASSINA     VARCHAR(255);         -- signature of the row
ALTER TABLE TT_UID ADD COLUMN IF NOT EXISTS ASSINS     CHAR(1);              -- 'T' where the feature ASSINS exists
ALTER TABLE TT_UID ADD COLUMN IF NOT EXISTS TERMIN     CHAR(1) DEFAULT 'F';  -- 'T' once the session has ended
CREATE INDEX IF NOT EXISTS I_UID_SESSAO ON TT_UID (SESSION_ID, TERMIN);
COMMENT ON TABLE TT_UID IS 'Acessos: uma linha assinada por conexão de sessão de usuário';

-- The database's active sessions; PROCPID is the session number the access rows keep.
CREATE OR REPLACE VIEW tv_pg_stat_activity AS
  SELECT pid AS sessionid, usename AS username, application_name AS program, client_addr AS machine,
         backend_start AS logon_time, state AS status, pid AS procpid
    FROM pg_stat_activity
   WHERE datname = current_database();

-- The installation row, when there is none yet: the signing service version this program
-- ships is the minimum the installation requires.
INSERT INTO TT_IDF (VERSEG, MANUT)
SELECT '7', 'F'
 WHERE NOT EXISTS (SELECT 1 FROM TT_IDF);
UPDATE TT_IDF SET VERSEG = '7' WHERE VERSEG IS NULL;
