-- Stock inquiries: the balance per branch and stock location (today's and at an earlier day's
-- end), the stock by grade, the movements of a grade item and what the frames around them read:
-- the documents that reserve an item, the future deliveries per sales nature, the purchase
-- orders still to be delivered; and the server functions that rebuild a balance from the
-- movements and give the balance at the end of a day.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- Sizes of a grade and their balance size
-- ---------------------------------------------------------------------------
-- A grade (TD_GRA) lists the sizes of one size group (TD_SUB, its sizes in TT_SUB). A group
-- with a balance size (TD_SUB.CODSAL) keeps the stock of all its sizes under that size; the
-- other sizes are packs of FATCON units of it.
ALTER TABLE TD_GRA ADD COLUMN IF NOT EXISTS CODSUB  NUMERIC(4);      -- size group of the grade (TD_SUB)
ALTER TABLE TT_SUB ADD COLUMN IF NOT EXISTS NOMEXT  VARCHAR(40);     -- name of the size
ALTER TABLE TT_SUB ADD COLUMN IF NOT EXISTS ORDSUB  NUMERIC(4) DEFAULT 0; -- order of the size in its group

-- ---------------------------------------------------------------------------
-- Configuration: the installation's retail price table and the day before which reservations
-- are no longer listed
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS FILPRE  VARCHAR(3);      -- retail price table (TT_TPR): branch
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CODPRE  NUMERIC(5);      --   code
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS IGNORA_RESERVA TIMESTAMP(0); -- reservations up to then are not listed

-- Sales natures whose goods may be delivered later name the nature of that delivery.
ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS NATFUD  NUMERIC(4);      -- nature of the future delivery (TD_NAT)

-- ---------------------------------------------------------------------------
-- TT_PED: purchase orders (their items are TT_IPE)
-- FLGEST: A open, 2 authorised, E received, C cancelled.
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_PED (
    CODFIL              VARCHAR(3)      NOT NULL,
    NUMPED              VARCHAR(8)      NOT NULL,
    CONSTRAINT PK_PED PRIMARY KEY (CODFIL, NUMPED)
);
ALTER TABLE TT_PED ADD COLUMN IF NOT EXISTS DATPED  TIMESTAMP(0);    -- ordered on
ALTER TABLE TT_PED ADD COLUMN IF NOT EXISTS DATENT  TIMESTAMP(0);    -- delivery expected on
ALTER TABLE TT_PED ADD COLUMN IF NOT EXISTS FILFOR  VARCHAR(3);      -- supplier (TT_CLI)
ALTER TABLE TT_PED ADD COLUMN IF NOT EXISTS CODFOR  VARCHAR(6);
ALTER TABLE TT_PED ADD COLUMN IF NOT EXISTS FLGEST  CHAR(1) DEFAULT 'A';
COMMENT ON TABLE TT_PED IS 'Pedidos de Compra';
CREATE INDEX IF NOT EXISTS IX_IPE_GRADE ON TT_IPE (FILMAT, CODMAT, CODCOR, CODTAM);

-- ---------------------------------------------------------------------------
-- Sale lines that reserve stock or wait for a future delivery
-- LANEST: "S" the sale moved the stock, "C" it moved it and was cancelled, "R" reserved only.
-- SITMOV: "N" normal, "C" cancelled.
-- ---------------------------------------------------------------------------
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS FILRES  VARCHAR(3);      -- branch whose stock serves the line
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CODMUL  NUMERIC(4) DEFAULT 0; -- stock location that serves it
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS LANEST  CHAR(1) DEFAULT 'S';
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS SITMOV  CHAR(1) DEFAULT 'N';
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS QTDPEN  NUMERIC(15,4) DEFAULT 0; -- still to leave the store
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS QTDFUT  NUMERIC(15,4) DEFAULT 0; -- of it, held for a future delivery
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS VEN_DATHOR TIMESTAMP(0);       -- date and time of the sale
CREATE INDEX IF NOT EXISTS IX_IVE_GRADE ON TT_IVE (FILMAT, CODMAT, CODCOR, CODTAM);

-- ---------------------------------------------------------------------------
-- TT_MVE: the stock movements one by one (what the daily rows of TR_MOV add up).
-- QTDMOV is signed: entries positive, exits negative. TIPMOV: "E" entry, "S" exit.
-- LANEST: "S" or "C" the movement moves the stock, anything else it does not.
-- SITMOV: "N" normal, "C" cancelled.
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqmve START 1;
CREATE TABLE IF NOT EXISTS TT_MVE (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              NUMERIC(10)     DEFAULT NEXTVAL('sqmve') NOT NULL,
    CONSTRAINT PK_MVE PRIMARY KEY (CODFIL, SEQUEN)
);
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS FILMAT  VARCHAR(3);
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS CODMAT  VARCHAR(5);
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS CODCOR  NUMERIC(5);
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS CODTAM  NUMERIC(5);
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS CODMUL  NUMERIC(4) DEFAULT 0;
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS DATMOV  TIMESTAMP(0);
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS CODNAT  NUMERIC(4);      -- nature (TD_NAT)
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS TIPMOV  CHAR(1);
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS QTDMOV  NUMERIC(15,4) DEFAULT 0;
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS VLRMOV  NUMERIC(15,2);
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS DOCUME  VARCHAR(30);
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS FILUSU  VARCHAR(3);      -- user who moved it
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS CODUSU  VARCHAR(3);
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS FILCLI  VARCHAR(3);      -- partner of the document
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS CODCLI  VARCHAR(6);
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS LANEST  CHAR(1) DEFAULT 'S';
ALTER TABLE TT_MVE ADD COLUMN IF NOT EXISTS SITMOV  CHAR(1) DEFAULT 'N';
CREATE INDEX IF NOT EXISTS IX_MVE_GRADE ON TT_MVE (FILMAT, CODMAT, CODCOR, CODTAM, CODFIL, CODMUL, DATMOV);
COMMENT ON TABLE TT_MVE IS 'Movimentações de Estoque';

CREATE OR REPLACE VIEW TV_MOV AS
SELECT MVE.CODFIL, MVE.SEQUEN, MVE.FILMAT, MVE.CODMAT, MVE.CODCOR, MVE.CODTAM, MVE.CODMUL, MVE.DATMOV,
       MVE.TIPMOV, MVE.QTDMOV, MVE.VLRMOV, MVE.DOCUME, MVE.CODNAT, NAT.NATURE, MVE.FILUSU, MVE.CODUSU,
       MVE.FILCLI, MVE.CODCLI, MVE.LANEST, MVE.SITMOV
  FROM TT_MVE MVE
       LEFT OUTER JOIN TD_NAT NAT ON NAT.CODTAB = MVE.CODNAT;
COMMENT ON VIEW TV_MOV IS 'Movimentações de Estoque';

-- ---------------------------------------------------------------------------
-- Server functions
-- ---------------------------------------------------------------------------

-- The balance of a grade item in a branch and stock location at the end of a day: after its
-- last movement day up to then (an item that never moved: its current quantity).
CREATE OR REPLACE FUNCTION saldodafilial(p_data timestamp, p_filmat varchar, p_codmat varchar, p_codcor numeric,
                                         p_codtam numeric, p_codfil varchar, p_codmul numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT saldodata(p_codfil, p_filmat, p_codmat, p_codcor, p_codtam, p_codmul, p_data)
$$;

-- Rebuilds the quantity of a balance row (TT_SAL) from the closing balance of its last
-- movement day (TR_MOV); the reserved quantity is kept. A missing balance row is created; an
-- item without movements keeps its quantity. Returns the quantity.
CREATE OR REPLACE FUNCTION atualizamov(p_codfil varchar, p_filmat varchar, p_codmat varchar, p_codcor numeric,
                                       p_codtam numeric, p_codmul numeric) RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  v_saldo numeric;
BEGIN
  SELECT COALESCE(MOV.SALANT,0) - COALESCE(MOV.QTDVEN,0) + COALESCE(MOV.QTDCOM,0)
         + COALESCE(MOV.QTDOUT,0) - COALESCE(MOV.VENFIS,0)
    INTO v_saldo
    FROM TR_MOV MOV
   WHERE MOV.CODFIL = p_codfil AND MOV.FILMAT = p_filmat AND MOV.CODMAT = p_codmat
     AND MOV.CODCOR = p_codcor AND MOV.CODTAM = p_codtam AND MOV.CODMUL = p_codmul
   ORDER BY MOV.DATMOV DESC
   LIMIT 1;
  IF NOT FOUND THEN
    SELECT SAL.QTDEST INTO v_saldo
      FROM TT_SAL SAL
     WHERE SAL.CODFIL = p_codfil AND SAL.FILMAT = p_filmat AND SAL.CODMAT = p_codmat
       AND SAL.CODCOR = p_codcor AND SAL.CODTAM = p_codtam AND SAL.CODMUL = p_codmul;
    RETURN COALESCE(v_saldo, 0);
  END IF;
  UPDATE TT_SAL SET QTDEST = v_saldo
   WHERE CODFIL = p_codfil AND FILMAT = p_filmat AND CODMAT = p_codmat
     AND CODCOR = p_codcor AND CODTAM = p_codtam AND CODMUL = p_codmul;
  IF NOT FOUND THEN
    INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV)
    VALUES (p_codfil, p_filmat, p_codmat, p_codcor, p_codtam, p_codmul, v_saldo, 0);
  END IF;
  RETURN v_saldo;
END
$$;

-- Quantity of a grade item sold under a sales nature and still held for a future delivery,
-- served by the branch and stock location.
CREATE OR REPLACE FUNCTION saldovinculofuturo(p_codfil varchar, p_codnat numeric, p_filmat varchar, p_codmat varchar,
                                              p_codcor numeric, p_codtam numeric, p_codmul numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT COALESCE(SUM(COALESCE(IVE.QTDFUT, 0)), 0)
    FROM TT_IVE IVE
         INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN
   WHERE COALESCE(IVE.FILRES, IVE.CODFIL) = p_codfil
     AND VEN.NATURE = p_codnat
     AND IVE.FILMAT = p_filmat AND IVE.CODMAT = p_codmat
     AND IVE.CODCOR = p_codcor AND IVE.CODTAM = p_codtam
     AND COALESCE(IVE.CODMUL, 0) = COALESCE(p_codmul, 0)
     AND COALESCE(IVE.SITMOV, 'N') <> 'C'
$$;

-- Quantity of a grade item sent between branches and not yet received, whatever the branch
-- and stock location it goes to.
CREATE OR REPLACE FUNCTION saldoemtransito(p_filmat varchar, p_codmat varchar, p_codcor numeric, p_codtam numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT COALESCE(SUM(TRF.QTDTRF), 0)
    FROM TT_TRF TRF
   WHERE TRF.FILMAT = p_filmat AND TRF.CODMAT = p_codmat
     AND TRF.CODCOR = p_codcor AND TRF.CODTAM = p_codtam
     AND TRF.DATREC IS NULL
$$;
