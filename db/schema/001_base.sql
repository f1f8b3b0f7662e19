-- Oracle-style base the statements of the program rely on. The owner role's search_path is
-- "public, oracle, pg_catalog", so the functions here come before orafce's and the catalog's.
SET search_path = public, oracle, pg_catalog;

-- A one-row table from which single values are selected.
CREATE TABLE dual (dummy varchar(1) NOT NULL CONSTRAINT ck_dual_dummy CHECK (dummy = 'X'));
INSERT INTO dual VALUES ('X');
CREATE UNIQUE INDEX uq_dual_one ON dual ((1));

-- Identifier sequence.
CREATE SEQUENCE squid START 1;

-- TO_DATE keeps the time of day (PostgreSQL's own returns a date, so a range ending at
-- 23:59:59 would lose its last day). Oracle's HH24/MI/SS patterns are PostgreSQL's too.
CREATE FUNCTION to_date(texto text, formato text) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT pg_catalog.to_timestamp(texto, formato)::timestamp
$$;

CREATE FUNCTION to_date(texto text) RETURNS timestamp
LANGUAGE sql STABLE STRICT AS $$
  SELECT texto::timestamp
$$;

-- TRUNC of a date-time: the day at 00:00.
CREATE FUNCTION trunc(valor timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT date_trunc('day', valor)
$$;

CREATE FUNCTION trunc(valor timestamptz) RETURNS timestamp
LANGUAGE sql STABLE STRICT AS $$
  SELECT date_trunc('day', valor::timestamp)
$$;

-- One-argument TO_CHAR, as Oracle's: dates in day/month/year with the time when there is one.
CREATE FUNCTION to_char(valor timestamp) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT CASE WHEN valor = date_trunc('day', valor)
              THEN pg_catalog.to_char(valor, 'DD/MM/YYYY')
              ELSE pg_catalog.to_char(valor, 'DD/MM/YYYY HH24:MI:SS') END
$$;

CREATE FUNCTION to_char(valor numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT valor::text
$$;

CREATE FUNCTION to_char(valor integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT valor::text
$$;

CREATE FUNCTION to_char(valor bigint) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT valor::text
$$;

CREATE FUNCTION to_char(valor text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT valor
$$;

-- USERENV('SESSIONID'): the number of the connection's database session (its backend pid).
CREATE FUNCTION userenv(parametro text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  CASE upper(parametro)
    WHEN 'SESSIONID' THEN RETURN pg_backend_pid()::text;
    WHEN 'TERMINAL' THEN RETURN coalesce(inet_client_addr()::text, 'local');
    WHEN 'LANGUAGE' THEN RETURN 'BRAZILIAN PORTUGUESE_BRAZIL.WE8MSWIN1252';
    WHEN 'CLIENT_INFO' THEN RETURN current_setting('application_name');
    ELSE RETURN NULL;
  END CASE;
END
$$;

-- The server clock: the current local date and time, without time zone, to the second. On a
-- cluster started for tests (its cluster_name "nvorder-testes", which only the server's command
-- line or configuration can give) a session may stand the clock still at the time of its setting
-- nvorder.agora, so that "today" follows the tests' clock.
CREATE FUNCTION agora() RETURNS timestamp
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  relogio text := current_setting('nvorder.agora', true);
BEGIN
  IF relogio IS NOT NULL AND relogio <> '' AND current_setting('cluster_name') = 'nvorder-testes' THEN
    RETURN date_trunc('second', relogio::timestamp);
  END IF;
  RETURN date_trunc('second', clock_timestamp())::timestamp;
END
$$;

-- A date plus whole days.
CREATE FUNCTION add_day(data timestamp, dias numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$
  SELECT data + make_interval(days => trunc(coalesce(dias, 0))::integer)
$$;

-- The schema owner, as PostgreSQL stores the name, and its "tablespaces".
CREATE FUNCTION qualdono() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT pg_get_userbyid(datdba)::text FROM pg_database WHERE datname = current_database()
$$;

CREATE FUNCTION localdado() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT spcname::text FROM pg_tablespace t JOIN pg_database d ON d.dattablespace = t.oid
                    WHERE d.datname = current_database()), 'pg_default')
$$;

CREATE FUNCTION localindice() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce(nullif(current_setting('default_tablespace'), ''), localdado())
$$;

-- Application errors reach the program as "PG-<n> <message>", n above 20000 (Oracle: "ORA-<n>: ...").
CREATE FUNCTION raise_application_error(numero integer, mensagem text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF abs(numero) <= 20000 THEN
    RAISE EXCEPTION 'raise_application_error: número % fora da faixa (acima de 20000)', numero;
  END IF;
  RAISE EXCEPTION USING MESSAGE = 'PG-' || abs(numero) || ' ' || coalesce(mensagem, ''),
                        ERRCODE = 'P0001';
END
$$;

-- The database's active sessions.
CREATE VIEW tv_pg_stat_activity AS
  SELECT pid AS sessionid, usename AS username, application_name AS program, client_addr AS machine,
         backend_start AS logon_time, state AS status
    FROM pg_stat_activity
   WHERE datname = current_database();
