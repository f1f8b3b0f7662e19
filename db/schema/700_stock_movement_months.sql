-- The stock movements summed per grade item, branch, warehouse and month (TR_MVM), kept by the
-- movements' own statement triggers: the product history's monthly chart and turnover read whole
-- months here and only the days at the edges of their period from TR_MOV.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

CREATE TABLE IF NOT EXISTS TR_MVM (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    CODFIL              VARCHAR(3)      NOT NULL,
    CODMUL              NUMERIC(4)      NOT NULL,
    MESMOV              TIMESTAMP(0)    NOT NULL,   -- the month's first moment
    MINDAT              TIMESTAMP(0)    NOT NULL,   -- first and last movement of the month
    MAXDAT              TIMESTAMP(0)    NOT NULL,
    QTDREG              BIGINT          NOT NULL,   -- movements summed
    QTDVEN              NUMERIC         NOT NULL,   -- sums of the movements' columns (a null counts 0)
    VLRVEN              NUMERIC         NOT NULL,
    QTDCOM              NUMERIC         NOT NULL,
    VLRCOM              NUMERIC         NOT NULL,
    QTDOUT              NUMERIC         NOT NULL,
    VLROUT              NUMERIC         NOT NULL,
    VENFIS              NUMERIC         NOT NULL,
    VENFIN              NUMERIC         NOT NULL,
    CONSTRAINT PK_MVM PRIMARY KEY (FILMAT, CODMAT, CODCOR, CODTAM, CODFIL, CODMUL, MESMOV)
);
COMMENT ON TABLE TR_MVM IS 'Movimentos de Estoque por Mês';

-- Inserted movements add to their months.
CREATE OR REPLACE FUNCTION tr_mvm_soma() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO TR_MVM AS RES (FILMAT, CODMAT, CODCOR, CODTAM, CODFIL, CODMUL, MESMOV, MINDAT, MAXDAT, QTDREG,
                             QTDVEN, VLRVEN, QTDCOM, VLRCOM, QTDOUT, VLROUT, VENFIS, VENFIN)
  SELECT N.FILMAT, N.CODMAT, N.CODCOR, N.CODTAM, N.CODFIL, N.CODMUL, date_trunc('month', N.DATMOV),
         MIN(N.DATMOV), MAX(N.DATMOV), COUNT(*),
         SUM(COALESCE(N.QTDVEN, 0)), SUM(COALESCE(N.VLRVEN, 0)), SUM(COALESCE(N.QTDCOM, 0)),
         SUM(COALESCE(N.VLRCOM, 0)), SUM(COALESCE(N.QTDOUT, 0)), SUM(COALESCE(N.VLROUT, 0)),
         SUM(COALESCE(N.VENFIS, 0)), SUM(COALESCE(N.VENFIN, 0))
    FROM novos N
   GROUP BY N.FILMAT, N.CODMAT, N.CODCOR, N.CODTAM, N.CODFIL, N.CODMUL, date_trunc('month', N.DATMOV)
  ON CONFLICT ON CONSTRAINT PK_MVM DO UPDATE
     SET MINDAT = LEAST(RES.MINDAT, EXCLUDED.MINDAT), MAXDAT = GREATEST(RES.MAXDAT, EXCLUDED.MAXDAT),
         QTDREG = RES.QTDREG + EXCLUDED.QTDREG,
         QTDVEN = RES.QTDVEN + EXCLUDED.QTDVEN, VLRVEN = RES.VLRVEN + EXCLUDED.VLRVEN,
         QTDCOM = RES.QTDCOM + EXCLUDED.QTDCOM, VLRCOM = RES.VLRCOM + EXCLUDED.VLRCOM,
         QTDOUT = RES.QTDOUT + EXCLUDED.QTDOUT, VLROUT = RES.VLROUT + EXCLUDED.VLROUT,
         VENFIS = RES.VENFIS + EXCLUDED.VENFIS, VENFIN = RES.VENFIN + EXCLUDED.VENFIN;
  RETURN NULL;
END
$$;

-- The months of the given keys (distinct, as rows of FILMAT ... CODMUL, MESMOV) summed again from
-- TR_MOV; a month left without movements loses its row. Each statement reads what is committed
-- when it starts, so a transaction changing the same months meanwhile is not undone.
CREATE OR REPLACE FUNCTION tr_mvm_refaz(p_chaves jsonb) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO TR_MVM (FILMAT, CODMAT, CODCOR, CODTAM, CODFIL, CODMUL, MESMOV, MINDAT, MAXDAT, QTDREG,
                      QTDVEN, VLRVEN, QTDCOM, VLRCOM, QTDOUT, VLROUT, VENFIS, VENFIN)
  SELECT K.FILMAT, K.CODMAT, K.CODCOR, K.CODTAM, K.CODFIL, K.CODMUL, K.MESMOV,
         MIN(M.DATMOV), MAX(M.DATMOV), COUNT(*),
         SUM(COALESCE(M.QTDVEN, 0)), SUM(COALESCE(M.VLRVEN, 0)), SUM(COALESCE(M.QTDCOM, 0)),
         SUM(COALESCE(M.VLRCOM, 0)), SUM(COALESCE(M.QTDOUT, 0)), SUM(COALESCE(M.VLROUT, 0)),
         SUM(COALESCE(M.VENFIS, 0)), SUM(COALESCE(M.VENFIN, 0))
    FROM jsonb_to_recordset(p_chaves)
         AS K(FILMAT VARCHAR(3), CODMAT VARCHAR(5), CODCOR NUMERIC(5), CODTAM NUMERIC(5), CODFIL VARCHAR(3),
              CODMUL NUMERIC(4), MESMOV TIMESTAMP(0))
         INNER JOIN TR_MOV M
            ON M.CODFIL = K.CODFIL AND M.FILMAT = K.FILMAT AND M.CODMAT = K.CODMAT AND M.CODCOR = K.CODCOR
           AND M.CODTAM = K.CODTAM AND M.CODMUL = K.CODMUL
           AND M.DATMOV >= K.MESMOV AND M.DATMOV < K.MESMOV + INTERVAL '1 month'
   GROUP BY K.FILMAT, K.CODMAT, K.CODCOR, K.CODTAM, K.CODFIL, K.CODMUL, K.MESMOV
  ON CONFLICT ON CONSTRAINT PK_MVM DO UPDATE
     SET MINDAT = EXCLUDED.MINDAT, MAXDAT = EXCLUDED.MAXDAT, QTDREG = EXCLUDED.QTDREG,
         QTDVEN = EXCLUDED.QTDVEN, VLRVEN = EXCLUDED.VLRVEN, QTDCOM = EXCLUDED.QTDCOM,
         VLRCOM = EXCLUDED.VLRCOM, QTDOUT = EXCLUDED.QTDOUT, VLROUT = EXCLUDED.VLROUT,
         VENFIS = EXCLUDED.VENFIS, VENFIN = EXCLUDED.VENFIN;
  DELETE FROM TR_MVM RES
   USING jsonb_to_recordset(p_chaves)
         AS K(FILMAT VARCHAR(3), CODMAT VARCHAR(5), CODCOR NUMERIC(5), CODTAM NUMERIC(5), CODFIL VARCHAR(3),
              CODMUL NUMERIC(4), MESMOV TIMESTAMP(0))
   WHERE RES.FILMAT = K.FILMAT AND RES.CODMAT = K.CODMAT AND RES.CODCOR = K.CODCOR AND RES.CODTAM = K.CODTAM
     AND RES.CODFIL = K.CODFIL AND RES.CODMUL = K.CODMUL AND RES.MESMOV = K.MESMOV
     AND NOT EXISTS (SELECT 1
                       FROM TR_MOV M
                      WHERE M.CODFIL = K.CODFIL AND M.FILMAT = K.FILMAT AND M.CODMAT = K.CODMAT
                        AND M.CODCOR = K.CODCOR AND M.CODTAM = K.CODTAM AND M.CODMUL = K.CODMUL
                        AND M.DATMOV >= K.MESMOV AND M.DATMOV < K.MESMOV + INTERVAL '1 month');
END
$$;

-- Changed and deleted movements: the months they left and the months they went to are summed again.
CREATE OR REPLACE FUNCTION tr_mvm_refaz_meses() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  chaves jsonb;
BEGIN
  IF TG_OP = 'UPDATE' THEN
    SELECT jsonb_agg(K) INTO chaves
      FROM (SELECT FILMAT, CODMAT, CODCOR, CODTAM, CODFIL, CODMUL, date_trunc('month', DATMOV) AS MESMOV
              FROM antigos
            UNION
            SELECT FILMAT, CODMAT, CODCOR, CODTAM, CODFIL, CODMUL, date_trunc('month', DATMOV) FROM novos) K;
  ELSE
    SELECT jsonb_agg(K) INTO chaves
      FROM (SELECT DISTINCT FILMAT, CODMAT, CODCOR, CODTAM, CODFIL, CODMUL, date_trunc('month', DATMOV) AS MESMOV
              FROM antigos) K;
  END IF;
  IF chaves IS NOT NULL THEN
    PERFORM tr_mvm_refaz(chaves);
  END IF;
  RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION tr_mvm_esvazia() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  TRUNCATE TR_MVM;
  RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS TG_MOV_MVM_INS ON TR_MOV;
DROP TRIGGER IF EXISTS TG_MOV_MVM_UPD ON TR_MOV;
DROP TRIGGER IF EXISTS TG_MOV_MVM_DEL ON TR_MOV;
DROP TRIGGER IF EXISTS TG_MOV_MVM_TRU ON TR_MOV;
CREATE TRIGGER TG_MOV_MVM_INS AFTER INSERT ON TR_MOV REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION tr_mvm_soma();
CREATE TRIGGER TG_MOV_MVM_UPD AFTER UPDATE ON TR_MOV REFERENCING OLD TABLE AS antigos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION tr_mvm_refaz_meses();
CREATE TRIGGER TG_MOV_MVM_DEL AFTER DELETE ON TR_MOV REFERENCING OLD TABLE AS antigos
    FOR EACH STATEMENT EXECUTE FUNCTION tr_mvm_refaz_meses();
CREATE TRIGGER TG_MOV_MVM_TRU AFTER TRUNCATE ON TR_MOV
    FOR EACH STATEMENT EXECUTE FUNCTION tr_mvm_esvazia();

-- the months of the movements already there
TRUNCATE TR_MVM;
INSERT INTO TR_MVM (FILMAT, CODMAT, CODCOR, CODTAM, CODFIL, CODMUL, MESMOV, MINDAT, MAXDAT, QTDREG,
                    QTDVEN, VLRVEN, QTDCOM, VLRCOM, QTDOUT, VLROUT, VENFIS, VENFIN)
SELECT M.FILMAT, M.CODMAT, M.CODCOR, M.CODTAM, M.CODFIL, M.CODMUL, date_trunc('month', M.DATMOV),
       MIN(M.DATMOV), MAX(M.DATMOV), COUNT(*),
       SUM(COALESCE(M.QTDVEN, 0)), SUM(COALESCE(M.VLRVEN, 0)), SUM(COALESCE(M.QTDCOM, 0)),
       SUM(COALESCE(M.VLRCOM, 0)), SUM(COALESCE(M.QTDOUT, 0)), SUM(COALESCE(M.VLROUT, 0)),
       SUM(COALESCE(M.VENFIS, 0)), SUM(COALESCE(M.VENFIN, 0))
  FROM TR_MOV M
 GROUP BY M.FILMAT, M.CODMAT, M.CODCOR, M.CODTAM, M.CODFIL, M.CODMUL, date_trunc('month', M.DATMOV);

-- What a grade item sold between two moments (from the first, before the second), in one branch
-- or, without one, in every branch: whole months from the summary, the days around them from
-- the movements (p_resumo false: every day from the movements).
CREATE OR REPLACE FUNCTION vendidoperiodo(p_inicio timestamp, p_fim timestamp, p_filmat varchar, p_codmat varchar,
                                          p_codcor numeric, p_codtam numeric, p_codfil varchar,
                                          p_resumo boolean) RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  mesini timestamp := date_trunc('month', p_inicio);
  mesfim timestamp := date_trunc('month', p_fim);
  meses numeric := 0;
  bordas numeric;
BEGIN
  IF mesini < p_inicio THEN
    mesini := mesini + INTERVAL '1 month';
  END IF;
  IF mesini >= mesfim OR NOT p_resumo THEN
    mesini := p_inicio;
    mesfim := p_inicio;
  ELSE
    SELECT COALESCE(SUM(RES.QTDVEN + RES.VENFIS), 0) INTO meses
      FROM TR_MVM RES
     WHERE RES.FILMAT = p_filmat AND RES.CODMAT = p_codmat AND RES.CODCOR = p_codcor AND RES.CODTAM = p_codtam
       AND RES.MESMOV >= mesini AND RES.MESMOV < mesfim
       AND (p_codfil IS NULL OR RES.CODFIL = p_codfil);
  END IF;
  SELECT COALESCE(SUM(COALESCE(MOV.QTDVEN, 0) + COALESCE(MOV.VENFIS, 0)), 0) INTO bordas
    FROM TR_MOV MOV
   WHERE MOV.FILMAT = p_filmat AND MOV.CODMAT = p_codmat AND MOV.CODCOR = p_codcor AND MOV.CODTAM = p_codtam
     AND ((MOV.DATMOV >= p_inicio AND MOV.DATMOV < mesini) OR (MOV.DATMOV >= mesfim AND MOV.DATMOV < p_fim))
     AND (p_codfil IS NULL OR MOV.CODFIL = p_codfil);
  RETURN meses + bordas;
END
$$;

-- The stock turnover as giroestoque gives it, with what was sold read through vendidoperiodo.
CREATE OR REPLACE FUNCTION giroestoque(p_inicio timestamp, p_fim timestamp, p_filmat varchar, p_codmat varchar,
                                       p_codcor numeric, p_codtam numeric, p_codfil varchar,
                                       p_resumo boolean) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT giroestoquevendido(vendidoperiodo(D.INI, D.FIM, p_filmat, p_codmat, p_codcor, p_codtam, p_codfil, p_resumo),
                            D.INI, D.FIM, p_filmat, p_codmat, p_codcor, p_codtam, p_codfil)
    FROM (SELECT date_trunc('day', p_inicio) AS INI, date_trunc('day', p_fim) + INTERVAL '1 day' AS FIM) D
$$;
