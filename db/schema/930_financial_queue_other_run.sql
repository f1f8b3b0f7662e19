-- A run of the financial queue sees whether another workstation's run is working the queue: each
-- run holds a shared mark for its transaction, and the screen's run learns whether another session
-- held the mark when it started. A run that finds every queued document taken by the other books
-- nothing, and the screen says so where it would otherwise report a success.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- Takes the mark of a queue run for the rest of the transaction; true when another session of
-- this database holds it too.
CREATE OR REPLACE FUNCTION nv_marca_fila_financeira() RETURNS BOOLEAN
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pg_advisory_xact_lock_shared(930, 1);
  RETURN EXISTS (SELECT 1
                   FROM pg_locks L
                  WHERE L.locktype = 'advisory' AND L.granted
                    AND L.database = (SELECT oid FROM pg_database WHERE datname = current_database())
                    AND L.classid = 930 AND L.objid = 1 AND L.objsubid = 2
                    AND L.pid <> pg_backend_pid());
END
$$;

-- Works off the whole queue. Returns the number of documents updated.
CREATE OR REPLACE FUNCTION AtualizaFinanceiro() RETURNS INTEGER
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM nv_marca_fila_financeira();
  RETURN nv_atualiza_fila_financeira(1000);
END
$$;

-- The run of the financial update screen: the documents it updated, and whether another
-- workstation's run was working the queue when it started.
CREATE OR REPLACE FUNCTION AtualizaFinanceiroEstacao(OUT ATUALIZADOS INTEGER, OUT OUTRA_ESTACAO BOOLEAN)
LANGUAGE plpgsql AS $$
BEGIN
  OUTRA_ESTACAO := nv_marca_fila_financeira();
  ATUALIZADOS := nv_atualiza_fila_financeira(1000);
END
$$;
