-- Goods separation, the save: the columns a split of a partly separated line writes (the new
-- order or replenishment line points at the line it came from), the folder of the orders'
-- exported text files, and the two server routines of the pending-separation report.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

-- An order line split by the separation: FILORI, TIPORI, NUMORI, ITEORI name the source line;
-- FLGIVO is the separation state the new line starts with.
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FLGIVO    CHAR(1);

-- Replenishment lines: the values a split shares out pro rata and the source line of a split.
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS QTDENT    NUMERIC(15,4) DEFAULT 0; -- delivered
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS ICMITE    NUMERIC(7,4);    -- ICMS rate
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS BASICM    NUMERIC(15,2);   -- ICMS base
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS VLRICM    NUMERIC(15,2);   -- ICMS value
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS OUTICM    NUMERIC(15,2);   -- ICMS: other
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS ISEICM    NUMERIC(15,2);   -- ICMS: exempt
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS IPIITE    NUMERIC(7,4);    -- IPI rate
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS VLRDES    NUMERIC(15,2);   -- discount
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS VLRVEN    NUMERIC(15,4);   -- sale price
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS CODMOE    NUMERIC(3);      -- currency
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS UNICOM    VARCHAR(3);      -- purchase unit
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS UNIVEN    VARCHAR(3);      -- sale unit
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS CODBUS    VARCHAR(20);     -- supplier's code
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS FILIVE    VARCHAR(3);      -- sale line it serves
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS SEQIVE    VARCHAR(10);
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS NUMIVE    NUMERIC(4);
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS FILORI    VARCHAR(3);      -- source line of a split
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS PEDORI    VARCHAR(8);
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS ITEORI    NUMERIC(4);
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS ATU_EM    TIMESTAMP(0);

-- The control code of a price table: its orders' text files go to the sub-folder
-- "UNIDAD" followed by it.
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS CODCTR    VARCHAR(10);

-- ---------------------------------------------------------------------------
-- QTD_A_SEPARAR: what a separation row's line still needs, the line's quantity less what its
-- rows counted or found missing (an invoice line when FILIVE is given, else an order line).
-- ---------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION QTD_A_SEPARAR(p_filive VARCHAR, p_seqive VARCHAR, p_numive NUMERIC,
                                         p_filped VARCHAR, p_tipped VARCHAR, p_numped VARCHAR,
                                         p_numite NUMERIC)
RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p_filive IS NOT NULL AND p_filive <> '' THEN
           (SELECT CASE WHEN IVE.EMBORI IS NULL THEN IVE.QTDMOV ELSE IVE.EMBQTD END
              FROM TT_IVE IVE
             WHERE IVE.CODFIL = p_filive AND IVE.SEQUEN = p_seqive AND IVE.NUMITE = p_numive)
           - (SELECT COALESCE(SUM(COALESCE(IVO.CONTEM, 0) + COALESCE(IVO.QTDFAL, 0)), 0)
                FROM TT_IVO IVO
               WHERE IVO.FILIVE = p_filive AND IVO.SEQIVE = p_seqive AND IVO.NUMIVE = p_numive)
         ELSE
           (SELECT CASE WHEN IOR.QTDENT > 0 THEN IOR.QTDENT ELSE IOR.QTDITE END
              FROM TT_IOR IOR
             WHERE IOR.CODFIL = p_filped AND IOR.TIPPED = p_tipped AND IOR.NUMPED = p_numped
               AND IOR.NUMITE = p_numite)
           - (SELECT COALESCE(SUM(COALESCE(IVO.CONTEM, 0) + COALESCE(IVO.QTDFAL, 0)), 0)
                FROM TT_IVO IVO
               WHERE IVO.FILPED = p_filped AND IVO.TIPPED = p_tipped AND IVO.NUMPED = p_numped
                 AND IVO.NUMITE = p_numite)
         END
$$;

-- ---------------------------------------------------------------------------
-- CRIA_SEPARACAO: the open separation rows of the documents still to pick, made as the
-- separation screen makes them at a first load: a row per stock line without one of every open
-- order, and of every invoice not cancelled whose lines have no row yet and did not come from an
-- order line that has its own; a line of no quantity or a returned one (below 0) is not picked.
-- The rows belong to the document's branch; no user is known.
-- ---------------------------------------------------------------------------
CREATE OR REPLACE PROCEDURE CRIA_SEPARACAO()
LANGUAGE sql AS $$
  INSERT INTO TT_IVO (FILVOL, FILPED, TIPPED, NUMPED, NUMITE, FLGEST)
  SELECT IOR.CODFIL, IOR.CODFIL, IOR.TIPPED, IOR.NUMPED, IOR.NUMITE, 'A'
    FROM TT_IOR IOR
   INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL AND ORC.TIPPED = IOR.TIPPED AND ORC.NUMPED = IOR.NUMPED
   INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IOR.FILMAT AND IPR.CODMAT = IOR.CODMAT
                             AND IPR.CODCOR = IOR.CODCOR AND IPR.CODTAM = IOR.CODTAM
   WHERE ORC.FLGEST = 'A' AND IPR.TIPPRO = '0' AND IOR.QTDITE > 0
     AND NOT EXISTS (SELECT 1 FROM TT_IVO IVO
                      WHERE IVO.FILPED = IOR.CODFIL AND IVO.TIPPED = IOR.TIPPED
                        AND IVO.NUMPED = IOR.NUMPED AND IVO.NUMITE = IOR.NUMITE);

  INSERT INTO TT_IVO (FILVOL, FILIVE, SEQIVE, NUMIVE, FLGEST)
  SELECT IVE.CODFIL, IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE, 'A'
    FROM TT_IVE IVE
   INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN
   INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IVE.FILMAT AND IPR.CODMAT = IVE.CODMAT
                             AND IPR.CODCOR = IVE.CODCOR
                             AND (CASE WHEN IVE.EMBORI IS NULL THEN IVE.CODTAM ELSE IVE.EMBORI END) = IPR.CODTAM
   WHERE COALESCE(VEN.FLGEST, 'A') <> 'C' AND IPR.TIPPRO = '0'
     AND (CASE WHEN IVE.EMBORI IS NULL THEN IVE.QTDMOV ELSE IVE.EMBQTD END) > 0
     AND NOT EXISTS (SELECT 1 FROM TT_IVO IVO WHERE IVO.FILIVE = IVE.CODFIL AND IVO.SEQIVE = IVE.SEQUEN)
     AND NOT EXISTS (SELECT 1 FROM TT_IOR IOR
                      INNER JOIN TT_IVO IVO ON IVO.FILPED = IOR.CODFIL AND IVO.TIPPED = IOR.TIPPED
                                           AND IVO.NUMPED = IOR.NUMPED AND IVO.NUMITE = IOR.NUMITE
                      WHERE IOR.FILIVE = IVE.CODFIL AND IOR.SEQIVE = IVE.SEQUEN AND IOR.NUMIVE = IVE.NUMITE);
$$;

-- ---------------------------------------------------------------------------
-- DIVIDE_ITENS_PEDIDO: the splits of one separation save of an order, in one call. Each element
-- i takes p_qtds[i] off line p_itens[i] into a new line (the next line number and position;
-- delivery and update time now; open; cost and paid value pro rata; FILORI..ITEORI the source
-- line; FLGIVO "A"), the source line keeping the rest (its QTDITE and, when above 0, its QTDENT);
-- a split that would leave a line at nothing or below raises. p_lidas[i] is the line's quantity
-- as the screen read it: a line another workstation changed meanwhile refuses the whole save.
-- The order's header is locked first, so two saves of one order run one after the other.
-- Returns the new line numbers, in order.
-- ---------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION DIVIDE_ITENS_PEDIDO(p_filped VARCHAR, p_tipped VARCHAR, p_numped VARCHAR,
                                               p_itens NUMERIC[], p_qtds NUMERIC[], p_lidas NUMERIC[])
RETURNS NUMERIC[]
LANGUAGE plpgsql AS $$
DECLARE
  v_novos NUMERIC[] := '{}';
  v_atual  NUMERIC;
  v_item   NUMERIC;
  v_ordem  NUMERIC;
  v_qtdite NUMERIC;
BEGIN
  PERFORM 1 FROM TT_ORC WHERE CODFIL = p_filped AND TIPPED = p_tipped AND NUMPED = p_numped FOR UPDATE;
  FOR i IN 1 .. COALESCE(array_length(p_itens, 1), 0) LOOP
    SELECT CASE WHEN QTDENT > 0 THEN QTDENT ELSE QTDITE END INTO v_atual
      FROM TT_IOR
     WHERE CODFIL = p_filped AND TIPPED = p_tipped AND NUMPED = p_numped AND NUMITE = p_itens[i]
       FOR UPDATE;
    -- a line split twice in one call is judged at its first split
    IF NOT FOUND OR (ROUND(v_atual, 4) <> ROUND(p_lidas[i], 4) AND NOT p_itens[i] = ANY (p_itens[1:i - 1])) THEN
      RAISE EXCEPTION 'O item % do pedido foi alterado em outra estação!', p_itens[i];
    END IF;
    SELECT MAX(NUMITE) + 1, MAX(ORDITE) + 1 INTO v_item, v_ordem
      FROM TT_IOR WHERE CODFIL = p_filped AND TIPPED = p_tipped AND NUMPED = p_numped;
    INSERT INTO TT_IOR (CODFIL, TIPPED, NUMPED, NUMITE, ORDITE, ENTREG, QTDITE, QTDENT, ATU_EM, QTDPRE, FLGEST,
                        VLRCUS, VLRPGT, FILORI, TIPORI, NUMORI, ITEORI, FLGIVO,
                        FILIVE, SEQIVE, NUMIVE, TIPENT, FILEND, NUMEND, FILRES, FILMAT, CODMAT, CODCOR, CODTAM,
                        PERIPI, VLRITE, FILFOR, CODFOR, PREUNI, RESULT, VLRENT, NUMFOR, MONTAR, PHOMAR, PHOTIP,
                        PHOISO, PHOOUT, PROMOC, FILPAR, CODPAR, TIPPAR, FILUSU, CODUSU, APLICA, REPETE, PERIOD,
                        DIADUR, CODMUL, CODAMB, FILDOU, SEQDOU, FILEQP, SEQEQP, TIPPGT, FILRCT, SEQRCT)
    SELECT CODFIL, TIPPED, NUMPED, v_item, v_ordem, Agora(), p_qtds[i], 0, Agora(), NULL, 'A',
           (VLRCUS / QTDITE) * p_qtds[i], (VLRPGT / QTDITE) * p_qtds[i], CODFIL, TIPPED, NUMPED, NUMITE, 'A',
           FILIVE, SEQIVE, NUMIVE, TIPENT, FILEND, NUMEND, FILRES, FILMAT, CODMAT, CODCOR, CODTAM,
           PERIPI, VLRITE, FILFOR, CODFOR, PREUNI, RESULT, VLRENT, NUMFOR, MONTAR, PHOMAR, PHOTIP,
           PHOISO, PHOOUT, PROMOC, FILPAR, CODPAR, TIPPAR, FILUSU, CODUSU, APLICA, REPETE, PERIOD,
           DIADUR, CODMUL, CODAMB, FILDOU, SEQDOU, FILEQP, SEQEQP, TIPPGT, FILRCT, SEQRCT
      FROM TT_IOR
     WHERE CODFIL = p_filped AND TIPPED = p_tipped AND NUMPED = p_numped AND NUMITE = p_itens[i];
    -- a line to deliver (QTDENT above 0) is read by its delivered quantity: both fall, as in the
    -- future-delivery split, so the next save finds the line as this one left it
    UPDATE TT_IOR
       SET VLRCUS = VLRCUS - ((VLRCUS / QTDITE) * p_qtds[i]),
           VLRPGT = VLRPGT - ((VLRPGT / QTDITE) * p_qtds[i]),
           QTDENT = CASE WHEN QTDENT > 0 THEN QTDENT - p_qtds[i] ELSE QTDENT END,
           QTDITE = QTDITE - p_qtds[i]
     WHERE CODFIL = p_filped AND TIPPED = p_tipped AND NUMPED = p_numped AND NUMITE = p_itens[i]
    RETURNING QTDITE INTO v_qtdite;
    IF p_qtds[i] <= 0 OR ROUND(p_qtds[i], 4) >= ROUND(v_atual, 4) OR ROUND(v_qtdite, 4) <= 0 THEN
      RAISE EXCEPTION 'O item % do pedido não pode ser dividido em %!', p_itens[i], ROUND(p_qtds[i], 4);
    END IF;
    v_novos := v_novos || v_item;
  END LOOP;
  RETURN v_novos;
END
$$;

-- ---------------------------------------------------------------------------
-- DIVIDE_ITENS_REPOSICAO: the same for the lines of a replenishment order: the new line takes
-- its quantity, its value, its ICMS values and its ordered quantity pro rata (unit value = value
-- / ordered quantity), nothing cancelled or delivered, FILORI, PEDORI, ITEORI the source line.
-- ---------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION DIVIDE_ITENS_REPOSICAO(p_filipe VARCHAR, p_numipe VARCHAR, p_itens NUMERIC[],
                                                  p_qtds NUMERIC[], p_lidas NUMERIC[])
RETURNS NUMERIC[]
LANGUAGE plpgsql AS $$
DECLARE
  v_novos NUMERIC[] := '{}';
  v_atual NUMERIC;
  v_item  NUMERIC;
BEGIN
  PERFORM 1 FROM TT_PED WHERE CODFIL = p_filipe AND NUMPED = p_numipe FOR UPDATE;
  FOR i IN 1 .. COALESCE(array_length(p_itens, 1), 0) LOOP
    SELECT QTDITE INTO v_atual FROM TT_IPE
     WHERE CODFIL = p_filipe AND NUMPED = p_numipe AND NUMITE = p_itens[i] FOR UPDATE;
    IF NOT FOUND OR (ROUND(v_atual, 4) <> ROUND(p_lidas[i], 4) AND NOT p_itens[i] = ANY (p_itens[1:i - 1])) THEN
      RAISE EXCEPTION 'O item % do pedido de reposição foi alterado em outra estação!', p_itens[i];
    END IF;
    SELECT MAX(NUMITE) + 1 INTO v_item FROM TT_IPE WHERE CODFIL = p_filipe AND NUMPED = p_numipe;
    INSERT INTO TT_IPE (CODFIL, NUMPED, NUMITE, FLGEST, FILENT, FILMAT, CODMAT, CODCOR, CODTAM, CODMOE, UNICOM,
                        UNIVEN, IPIITE, VLRVEN, FILICO, SEQICO, ICMITE, VLRDES, CODBUS, CODMUL, VALCON, DATREB,
                        FILIVE, SEQIVE, NUMIVE, VLRITE, QTDITE, FILORI, PEDORI, ITEORI, QTDCAN, QTDENT,
                        BASICM, VLRICM, OUTICM, ISEICM, ATU_EM, QTDPED, VLRUNI)
    SELECT TAB.*, CASE WHEN TAB.QTDPED = 0 THEN NULL ELSE TAB.VLRITE / TAB.QTDPED END
      FROM (SELECT CODFIL, NUMPED, v_item, FLGEST, FILENT, FILMAT, CODMAT, CODCOR, CODTAM, CODMOE, UNICOM,
                   UNIVEN, IPIITE, VLRVEN, FILICO, SEQICO, ICMITE, VLRDES, CODBUS, CODMUL, VALCON, DATREB,
                   FILIVE, SEQIVE, NUMIVE, (VLRITE / QTDITE) * p_qtds[i] AS VLRITE, p_qtds[i] AS QTDITE,
                   CODFIL AS FILORI, NUMPED AS PEDORI, NUMITE AS ITEORI, 0 AS QTDCAN, 0 AS QTDENT,
                   (BASICM / QTDITE) * p_qtds[i] AS BASICM,
                   ((BASICM / QTDITE) * p_qtds[i]) * (ICMITE / 100) AS VLRICM,
                   (OUTICM / QTDITE) * p_qtds[i] AS OUTICM, (ISEICM / QTDITE) * p_qtds[i] AS ISEICM,
                   Agora() AS ATU_EM, (QTDPED * p_qtds[i]) / QTDITE AS QTDPED
              FROM TT_IPE
             WHERE CODFIL = p_filipe AND NUMPED = p_numipe AND NUMITE = p_itens[i]) TAB;
    UPDATE TT_IPE
       SET VLRITE = VLRITE - ((VLRITE / QTDITE) * p_qtds[i]),
           BASICM = BASICM - ((BASICM / QTDITE) * p_qtds[i]),
           OUTICM = OUTICM - ((OUTICM / QTDITE) * p_qtds[i]),
           ISEICM = ISEICM - ((ISEICM / QTDITE) * p_qtds[i]),
           VLRICM = (BASICM - (BASICM / QTDITE) * p_qtds[i]) * (ICMITE / 100),
           QTDITE = QTDITE - p_qtds[i],
           QTDPED = QTDPED - ((QTDPED * p_qtds[i]) / QTDITE)
     WHERE CODFIL = p_filipe AND NUMPED = p_numipe AND NUMITE = p_itens[i];
    v_novos := v_novos || v_item;
  END LOOP;
  RETURN v_novos;
END
$$;

-- ---------------------------------------------------------------------------
-- PROXIMA_ASSINATURA: the signature (SIGNAT) a row takes when it is written, as the program
-- moves it on: none or 0 becomes 2; an active row (above 0) counts 3, 4 ... 98 and then 2
-- again, an inactive one (below 0) -3 ... -98 and -2 again. Writes that must not go over
-- another workstation's compare it with the one they read.
-- ---------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION PROXIMA_ASSINATURA(p_signat NUMERIC)
RETURNS NUMERIC
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN COALESCE(p_signat, 0) = 0 THEN 2
              WHEN p_signat > 0 THEN CASE WHEN p_signat < 98 THEN p_signat + 1 ELSE 2 END
              ELSE CASE WHEN p_signat > -98 THEN p_signat - 1 ELSE -2 END END
$$;

-- ---------------------------------------------------------------------------
-- CONFERE_VERSOES_SEPARACAO: the first step of a separation save. Locks the documents' headers
-- (orders, replenishment orders: in the order the splits lock them) and then the given
-- separation rows, and tells whether each still holds the signature (SIGNAT) the screen holds;
-- false when a row is gone or another workstation wrote it meanwhile. Every write of the
-- separation moves the signature of its row on (PROXIMA_ASSINATURA).
-- ---------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION CONFERE_VERSOES_SEPARACAO(p_filvol VARCHAR[], p_sequen VARCHAR[],
                                                     p_versoes NUMERIC[])
RETURNS BOOLEAN
LANGUAGE plpgsql AS $$
DECLARE
  v_iguais INTEGER;
BEGIN
  PERFORM 1 FROM TT_ORC ORC
   WHERE (ORC.CODFIL, ORC.TIPPED, ORC.NUMPED) IN
         (SELECT IVO.FILPED, IVO.TIPPED, IVO.NUMPED
            FROM TT_IVO IVO
            JOIN UNNEST(p_filvol, p_sequen) AS L(FILVOL, SEQUEN)
              ON IVO.FILVOL = L.FILVOL AND IVO.SEQUEN = L.SEQUEN)
   ORDER BY ORC.CODFIL, ORC.TIPPED, ORC.NUMPED
     FOR UPDATE;
  PERFORM 1 FROM TT_PED PED
   WHERE (PED.CODFIL, PED.NUMPED) IN
         (SELECT IVO.FILIPE, IVO.NUMIPE
            FROM TT_IVO IVO
            JOIN UNNEST(p_filvol, p_sequen) AS L(FILVOL, SEQUEN)
              ON IVO.FILVOL = L.FILVOL AND IVO.SEQUEN = L.SEQUEN)
   ORDER BY PED.CODFIL, PED.NUMPED
     FOR UPDATE;
  -- a row written by another transaction while this one waited is judged as that one left it
  SELECT COUNT(*) INTO v_iguais
    FROM (SELECT 1
            FROM TT_IVO IVO
            JOIN UNNEST(p_filvol, p_sequen, p_versoes) AS L(FILVOL, SEQUEN, VERSAO)
              ON IVO.FILVOL = L.FILVOL AND IVO.SEQUEN = L.SEQUEN
           WHERE COALESCE(IVO.SIGNAT, 0) = L.VERSAO
           ORDER BY IVO.FILVOL, IVO.SEQUEN
             FOR UPDATE OF IVO) X;
  RETURN v_iguais = COALESCE(array_length(p_filvol, 1), 0);
END
$$;
