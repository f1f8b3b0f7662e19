-- What the product history and the simplified sales history read: the grade item's brand and
-- division names, price rows with their change log and the competitors' prices, the
-- registration change logs, purchases with their view, purchase orders, the values of the
-- stock movements, sales with their view, lines and instalments, the control of the
-- average-cost recalculation and the server functions the history statements call.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- Price rows: an identifier per branch of the table, the change log (TL_PRE) and the
-- prices of the competitors collected for a price row (TT_CNC, competitors in TD_CNC)
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqpre START 1;
ALTER TABLE TT_PRE ADD COLUMN IF NOT EXISTS SEQUEN NUMERIC(10) DEFAULT NEXTVAL('sqpre'); -- the row's identifier
CREATE UNIQUE INDEX IF NOT EXISTS AK_PRE_SEQUEN ON TT_PRE (FILPRE, SEQUEN);

CREATE SEQUENCE IF NOT EXISTS sqlpre START 1;
CREATE TABLE IF NOT EXISTS TL_PRE (
    FILPRE              VARCHAR(3)      NOT NULL,   -- the price row (TT_PRE.FILPRE, SEQUEN)
    SEQPRE              NUMERIC(10)     NOT NULL,
    SEQUEN              NUMERIC(10)     NOT NULL DEFAULT NEXTVAL('sqlpre'),
    DATOPE              TIMESTAMP(0)    DEFAULT LOCALTIMESTAMP(0),
    FILUSU              VARCHAR(3),                 -- who changed it
    CODUSU              VARCHAR(3),
    CODUID              NUMERIC(10),                -- access (TT_UID)
    MSGLOG              VARCHAR(4000),
    CONSTRAINT PK_LPRE PRIMARY KEY (FILPRE, SEQPRE, SEQUEN)
);
COMMENT ON TABLE TL_PRE IS 'Histórico de Alterações de Preços';

CREATE TABLE IF NOT EXISTS TT_CNC (
    CODFIL              VARCHAR(3)      NOT NULL,   -- the price row compared (TT_PRE.FILPRE, SEQUEN)
    SEQUEN              NUMERIC(10)     NOT NULL,
    CODCNC              NUMERIC(4)      NOT NULL,   -- the competitor (TD_CNC)
    PREATU              NUMERIC(15,4),              -- price of the last collection
    DATATU              TIMESTAMP(0),
    PREANT              NUMERIC(15,4),              -- price of the collection before
    DATANT              TIMESTAMP(0),
    CONSTRAINT PK_CNC PRIMARY KEY (CODFIL, SEQUEN, CODCNC),
    CONSTRAINT FK_CNC_DCNC FOREIGN KEY (CODCNC) REFERENCES TD_CNC (CODTAB)
);
COMMENT ON TABLE TT_CNC IS 'Preços da Concorrência';

-- ---------------------------------------------------------------------------
-- Change logs of the product (TL_PRO) and of the grade item (TL_GRA)
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqlpro START 1;
CREATE TABLE IF NOT EXISTS TL_PRO (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    SEQUEN              NUMERIC(10)     NOT NULL DEFAULT NEXTVAL('sqlpro'),
    DATOPE              TIMESTAMP(0)    DEFAULT LOCALTIMESTAMP(0),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CODUID              NUMERIC(10),                -- access (TT_UID)
    MSGLOG              VARCHAR(4000),              -- what was done (may be rich text)
    CONSTRAINT PK_LPRO PRIMARY KEY (FILMAT, CODMAT, SEQUEN)
);
COMMENT ON TABLE TL_PRO IS 'Histórico de Alterações de Produtos';

CREATE SEQUENCE IF NOT EXISTS sqlgra START 1;
CREATE TABLE IF NOT EXISTS TL_GRA (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    SEQUEN              NUMERIC(10)     NOT NULL DEFAULT NEXTVAL('sqlgra'),
    DATOPE              TIMESTAMP(0)    DEFAULT LOCALTIMESTAMP(0),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CODUID              NUMERIC(10),
    MSGLOG              VARCHAR(4000),
    CONSTRAINT PK_LGRA PRIMARY KEY (FILMAT, CODMAT, CODCOR, CODTAM, SEQUEN)
);
COMMENT ON TABLE TL_GRA IS 'Histórico de Alterações de Grades';

-- ---------------------------------------------------------------------------
-- Purchases (TT_COM, view TV_CMP) and the purchase-item columns of the history
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_COM (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch that bought
    SEQUEN              NUMERIC(10)     NOT NULL,   -- purchase (TT_ICO.SEQUEN)
    FILFOR              VARCHAR(3),                 -- supplier ("     0": none registered)
    CODFOR              VARCHAR(6),
    CODSER              VARCHAR(3),                 -- invoice series, sub-series and number
    SUBSER              VARCHAR(3),
    NUMNOT              VARCHAR(10),
    CHAVEA              VARCHAR(44),                -- NF-e access key
    FINNFE              CHAR(1),                    -- NF-e purpose: 1 normal, 2 complementary, 3 adjustment, 4 return
    DATOPE              TIMESTAMP(0),               -- entry of the goods
    CONSTRAINT PK_COM PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_COM IS 'Compras';

CREATE OR REPLACE VIEW TV_CMP AS
SELECT COM.CODFIL, COM.SEQUEN, COM.FILFOR, COM.CODFOR, COM.CODSER, COM.SUBSER, COM.NUMNOT, COM.CHAVEA,
       COM.FINNFE, COM.DATOPE
  FROM TT_COM COM;

ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS SITMOV     CHAR(1) DEFAULT 'N'; -- "N" normal, "C" cancelled
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS COM_DATOPE TIMESTAMP(0);        -- the purchase's entry date
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS VLR_CM     NUMERIC(15,2);       -- value for the fiscal average cost
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS QTD_CM     NUMERIC(15,4);       -- quantity for the average costs
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS VLRCMG     NUMERIC(15,2);       -- value for the managerial average cost
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS FREFIS     NUMERIC(15,4);       -- fiscal unit freight cost
CREATE INDEX IF NOT EXISTS IX_ICO_GRA_DATOPE ON TT_ICO (FILMAT, CODMAT, CODCOR, CODTAM, COM_DATOPE);

-- ---------------------------------------------------------------------------
-- Purchase orders (TT_PED) and the purchase-order item columns of the history
-- ---------------------------------------------------------------------------
COMMENT ON TABLE TT_PED IS 'Pedidos de Compra';

ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS VLRUNI  NUMERIC(15,4);   -- unit price
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS VLRITE  NUMERIC(15,2);   -- total of the item
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS VALCON  NUMERIC(15,6);   -- conversion factor of the supplier's unit
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS QTDITE  NUMERIC(15,4);   -- quantity in stock units
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS FILENT  VARCHAR(3);      -- branch that receives it
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS QTDCAN  NUMERIC(15,4) DEFAULT 0; -- cancelled
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS DATREB  TIMESTAMP(0);    -- received on
CREATE INDEX IF NOT EXISTS IX_IPE_GRA ON TT_IPE (FILMAT, CODMAT, CODCOR, CODTAM);

-- ---------------------------------------------------------------------------
-- Values of the stock movements and the index of the history's charts
-- ---------------------------------------------------------------------------
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS VLRVEN  NUMERIC(15,2) DEFAULT 0; -- value sold
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS VLRCOM  NUMERIC(15,2) DEFAULT 0; -- value bought
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS VLROUT  NUMERIC(15,2) DEFAULT 0; -- value of the other movements (signed)
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS VENFIN  NUMERIC(15,2) DEFAULT 0; -- value of the fiscal sales
CREATE INDEX IF NOT EXISTS IX_MOV_GRA_DATMOV ON TR_MOV (FILMAT, CODMAT, CODCOR, CODTAM, DATMOV);

-- ---------------------------------------------------------------------------
-- Sales: the columns of the history, the view TV_VEN, the line columns and the
-- instalments (TT_REC)
-- ---------------------------------------------------------------------------
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CNT_RO  VARCHAR(3);      -- restart counter of the fiscal printer
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS VLRLIQ  NUMERIC(14,2);   -- net value
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS VLRNOT  NUMERIC(14,2);   -- value of the invoice
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FILUSU  VARCHAR(3);      -- who issued it
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CODUSU  VARCHAR(3);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FILVEN  VARCHAR(3);      -- seller (TT_USU)
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CODVEN  VARCHAR(3);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FILPGT  VARCHAR(3);      -- payment plan (TT_PLA)
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CODPGT  VARCHAR(3);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CHAVEA  VARCHAR(44);     -- NF-e access key
CREATE INDEX IF NOT EXISTS I_VEN_DATHOR ON TT_VEN (DATHOR);
CREATE INDEX IF NOT EXISTS I_VEN_VENDEDOR ON TT_VEN (FILVEN, CODVEN, DATHOR);

-- The sales as the history reads them: the series as CODSER, the nature as CODNAT.
CREATE OR REPLACE VIEW TV_VEN AS
SELECT VEN.CODFIL, VEN.SEQUEN, VEN.NUMECF, VEN.SERNOT AS CODSER, VEN.NUMNOT, VEN.DATHOR, VEN.DATVEN,
       VEN.NATURE AS CODNAT, VEN.FILCLI, VEN.CODCLI, VEN.FILVEN, VEN.CODVEN, VEN.FILPGT, VEN.CODPGT,
       VEN.VLRLIQ, VEN.VLRNOT, VEN.CHAVEA, VEN.FLGEST
  FROM TT_VEN VEN;

-- A sale line's movement: quantity (negative for goods coming in) and total value, the
-- kit marks, its state, the sale's moment, the future-delivery and pending quantities, the
-- values of the average costs and the line it gives back (a return points at the sale line).
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS QTDMOV        NUMERIC(15,4);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS VLRMOV        NUMERIC(15,2);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CODEAN        VARCHAR(14);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS SITKIT        CHAR(1);       -- "1" kit header, "2" component, "3" component not printed
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS SITMOV        CHAR(1) DEFAULT 'N'; -- "N" normal, "C" cancelled
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS VEN_DATHOR    TIMESTAMP(0);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS QTDFUT        NUMERIC(15,4) DEFAULT 0; -- for future delivery
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS QTDPEN        NUMERIC(15,4) DEFAULT 0; -- still to deliver
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS ESTPEN        NUMERIC(15,4) DEFAULT 0; -- reversal pending
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS EMBQTD        NUMERIC(15,4);           -- quantity in the original package
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS VLR_CM        NUMERIC(15,2);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS QTD_CM        NUMERIC(15,4);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS VLRCMG        NUMERIC(15,2);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CUSREP_FREFIS NUMERIC(15,4);           -- replacement cost with fiscal freight
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS FILORI        VARCHAR(3);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS NUMORI        VARCHAR(10);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS ITEORI        NUMERIC(4);
CREATE INDEX IF NOT EXISTS IX_IVE_GRA_DATHOR ON TT_IVE (FILMAT, CODMAT, CODCOR, CODTAM, VEN_DATHOR);
CREATE INDEX IF NOT EXISTS IX_IVE_ORIGEM ON TT_IVE (FILORI, NUMORI, ITEORI);

CREATE TABLE IF NOT EXISTS TT_REC (
    CODFIL              VARCHAR(3)      NOT NULL,   -- the sale (TT_VEN.CODFIL, SEQUEN)
    SEQUEN              VARCHAR(10)     NOT NULL,
    NUMPAR              NUMERIC(3)      NOT NULL,   -- instalment
    SUBPAR              VARCHAR(2)      NOT NULL DEFAULT ' 0', -- sub-instalment (" 0": none)
    DATVEN              TIMESTAMP(0),               -- due date
    PAGAME              TIMESTAMP(0),               -- paid on
    VLRPAR              NUMERIC(14,2),
    VLRPGT              NUMERIC(14,2),
    FLGEST              CHAR(1)         DEFAULT 'A',-- TT_DOM REC/FLGEST
    TIPCOB              CHAR(1),                    -- carrier (TD_COB)
    PORTAD              NUMERIC(4),
    CONSTRAINT PK_REC PRIMARY KEY (CODFIL, SEQUEN, NUMPAR, SUBPAR),
    CONSTRAINT FK_REC_VEN FOREIGN KEY (CODFIL, SEQUEN) REFERENCES TT_VEN (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_REC IS 'Contas a Receber';

-- ---------------------------------------------------------------------------
-- TT_CMC: when the average-cost movements of an item in a branch were last rebuilt
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_CMC (
    CODFIL              VARCHAR(3)      NOT NULL,
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    DATCAL              TIMESTAMP(0),               -- last recalculation
    QTDCAL              NUMERIC(10)     DEFAULT 0,  -- recalculations so far
    CONSTRAINT PK_CMC PRIMARY KEY (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM)
);
COMMENT ON TABLE TT_CMC IS 'Recálculos de Custo Médio';

-- ---------------------------------------------------------------------------
-- Server functions
-- ---------------------------------------------------------------------------

-- The chart statements group millions of movements: the functions they call only read, so
-- the server may share the work among parallel workers.
ALTER FUNCTION add_day(timestamp, numeric) PARALLEL SAFE;
ALTER FUNCTION saldodata(varchar, varchar, varchar, numeric, numeric, numeric, timestamp) PARALLEL SAFE;

-- A number written as text (blanks around it allowed); null for a blank text.
CREATE OR REPLACE FUNCTION to_number(p_texto text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CAST(NULLIF(TRIM(p_texto), '') AS numeric)
$$;

-- The description of a domain value (TT_DOM) of a column of a table code.
CREATE OR REPLACE FUNCTION descricaodominio(p_codarq varchar, p_nomcpo varchar, p_valor varchar) RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT DOM.DESDOM
    FROM TT_DOM DOM
   WHERE DOM.CODARQ = p_codarq AND DOM.NOMCPO = p_nomcpo
     AND (DOM.CODSTR = TRIM(p_valor) OR DOM.CODCHR = p_valor)
   ORDER BY CASE WHEN DOM.CODSTR = TRIM(p_valor) THEN 0 ELSE 1 END
   LIMIT 1
$$;

-- Days to add to a date to reach the Sunday its week starts on (weeks as TO_CHAR 'D' counts
-- them: Sunday 1 ... Saturday 7). The days of one week share that Sunday, so the Sunday's year
-- and week of the year ('YYYYWW') tell the weeks apart, also across the turn of a year.
CREATE OR REPLACE FUNCTION primeirodiaano(p_data timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT 1 - TO_NUMBER(TO_CHAR(p_data, 'D'))
$$;

-- "FEV/2026": the month in Portuguese (three letters) and the year of a date.
CREATE OR REPLACE FUNCTION mesano(p_data timestamp) RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT (ARRAY['JAN','FEV','MAR','ABR','MAI','JUN','JUL','AGO','SET','OUT','NOV','DEZ'])
           [EXTRACT(MONTH FROM p_data)::int] || TO_CHAR(p_data, '/YYYY')
$$;

-- Balance of a grade item in a branch at the end of a day, in one warehouse or, without
-- one, over every warehouse.
CREATE OR REPLACE FUNCTION saldodafilial(p_data timestamp, p_filmat varchar, p_codmat varchar, p_codcor numeric,
                                         p_codtam numeric, p_codfil varchar, p_codmul numeric) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT saldodata(p_codfil, p_filmat, p_codmat, p_codcor, p_codtam, p_codmul, p_data)
$$;

CREATE OR REPLACE FUNCTION saldodafilial(p_data timestamp, p_filmat varchar, p_codmat varchar, p_codcor numeric,
                                         p_codtam numeric, p_codfil varchar) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT COALESCE(SUM(saldodata(p_codfil, p_filmat, p_codmat, p_codcor, p_codtam, MUL.CODTAB, p_data)), 0)
    FROM TD_MUL MUL
$$;

-- Stock turnover of a grade item between two days (whole days): the quantity sold over the
-- average of the balances before the first day and at the end of the last, in one branch or,
-- without one, in every branch; 0 when there was no stock on average.
CREATE OR REPLACE FUNCTION giroestoque(p_inicio timestamp, p_fim timestamp, p_filmat varchar, p_codmat varchar,
                                       p_codcor numeric, p_codtam numeric, p_codfil varchar) RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  ini timestamp := date_trunc('day', p_inicio);
  fim timestamp := date_trunc('day', p_fim) + INTERVAL '1 day';
  vendido numeric;
BEGIN
  SELECT COALESCE(SUM(COALESCE(MOV.QTDVEN, 0) + COALESCE(MOV.VENFIS, 0)), 0) INTO vendido
    FROM TR_MOV MOV
   WHERE MOV.FILMAT = p_filmat AND MOV.CODMAT = p_codmat AND MOV.CODCOR = p_codcor AND MOV.CODTAM = p_codtam
     AND MOV.DATMOV >= ini AND MOV.DATMOV < fim
     AND (p_codfil IS NULL OR MOV.CODFIL = p_codfil);
  RETURN giroestoquevendido(vendido, ini, fim, p_filmat, p_codmat, p_codcor, p_codtam, p_codfil);
END
$$;

-- The turnover of what was sold between the first moments of two days (see giroestoque).
CREATE OR REPLACE FUNCTION giroestoquevendido(p_vendido numeric, p_ini timestamp, p_fim timestamp, p_filmat varchar,
                                              p_codmat varchar, p_codcor numeric, p_codtam numeric,
                                              p_codfil varchar) RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  saldos numeric;
BEGIN
  SELECT COALESCE(SUM(saldodafilial(p_ini - INTERVAL '1 day', p_filmat, p_codmat, p_codcor, p_codtam, FIL.CODFIL)
                      + saldodafilial(p_fim - INTERVAL '1 day', p_filmat, p_codmat, p_codcor, p_codtam, FIL.CODFIL)), 0)
    INTO saldos
    FROM TD_FIL FIL
   WHERE p_codfil IS NULL OR FIL.CODFIL = p_codfil;
  IF saldos <= 0 THEN
    RETURN 0;
  END IF;
  RETURN ROUND(p_vendido / (saldos / 2), 4);
END
$$;

-- Quantity of a sale line handed to the customer: what it moved less what is still to deliver.
CREATE OR REPLACE FUNCTION qtdentregue(p_codfil varchar, p_sequen varchar, p_numite numeric) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT GREATEST(ABS(COALESCE(IVE.QTDMOV, 0)) - COALESCE(IVE.QTDPEN, 0), 0)
    FROM TT_IVE IVE
   WHERE IVE.CODFIL = p_codfil AND IVE.SEQUEN = p_sequen AND IVE.NUMITE = p_numite
$$;

-- Quantity of a sale line given back: the lines of other sales that point at it as their
-- origin and bring goods back (negative quantity), cancelled lines left out.
CREATE OR REPLACE FUNCTION qtddevolvida(p_codfil varchar, p_sequen varchar, p_numite numeric) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT COALESCE(SUM(ABS(DEV.QTDMOV)), 0)
    FROM TT_IVE DEV
   WHERE DEV.FILORI = p_codfil AND DEV.NUMORI = p_sequen AND DEV.ITEORI = p_numite
     AND DEV.QTDMOV < 0 AND COALESCE(DEV.SITMOV, 'N') <> 'C'
$$;

-- Rebuilds the average-cost movements (TT_CMD) of a grade item in a branch from its stock
-- movements, in time order over every warehouse, after an opening row with what the
-- warehouses held before their first movements: purchases enter at the purchase item's
-- costs for the average (fiscal VLR_CM, managerial VLRCMG, each over QTD_CM; without them the
-- item's value and replacement cost), other movements and sales move at the running average.
-- Quantities and costs are signed (sales negative); once the balance has gone negative the
-- following movements keep a negative order (ORD_CM): their stock is not valid. Notes the
-- recalculation in TT_CMC. Colour and size come as texts. Returns the movements written.
CREATE OR REPLACE FUNCTION calculacustomedio(p_codfil varchar, p_filmat varchar, p_codmat varchar,
                                             p_codcor varchar, p_codtam varchar) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
  v_cor numeric := to_number(p_codcor);
  v_tam numeric := to_number(p_codtam);
  saldo numeric := 0;
  ger numeric := 0;
  fis numeric := 0;
  ordem integer := 0;
  invalido boolean := false;
  m record;
  uni_ger numeric;
  uni_fis numeric;
  inicio timestamp;
BEGIN
  IF v_cor IS NULL OR v_tam IS NULL THEN
    RAISE EXCEPTION 'Cor e tamanho do item são obrigatórios para o cálculo do custo médio.';
  END IF;
  DELETE FROM TT_CMD
   WHERE CODFIL = p_codfil AND FILMAT = p_filmat AND CODMAT = p_codmat AND CODCOR = v_cor AND CODTAM = v_tam;
  -- the opening balance: what each warehouse held before its first movement, at the branch's
  -- purchase (fiscal) and replacement (managerial) unit costs
  SELECT COALESCE(SUM(PRIM.SALANT), 0), MIN(PRIM.DATMOV) INTO saldo, inicio
    FROM (SELECT DISTINCT ON (MOV.CODMUL) MOV.CODMUL, MOV.SALANT, MOV.DATMOV
            FROM TR_MOV MOV
           WHERE MOV.CODFIL = p_codfil AND MOV.FILMAT = p_filmat AND MOV.CODMAT = p_codmat
             AND MOV.CODCOR = v_cor AND MOV.CODTAM = v_tam
           ORDER BY MOV.CODMUL, MOV.DATMOV) PRIM;
  IF saldo <> 0 THEN
    SELECT COALESCE(MAX(SAL.PRECMP), 0), COALESCE(MAX(SAL.REPCMP), MAX(SAL.PRECMP), 0) INTO uni_fis, uni_ger
      FROM TT_SAL SAL
     WHERE SAL.CODFIL = p_codfil AND SAL.FILMAT = p_filmat AND SAL.CODMAT = p_codmat
       AND SAL.CODCOR = v_cor AND SAL.CODTAM = v_tam;
    ger := CASE WHEN saldo > 0 THEN ROUND(saldo * uni_ger, 4) ELSE 0 END;
    fis := CASE WHEN saldo > 0 THEN ROUND(saldo * uni_fis, 4) ELSE 0 END;
    invalido := saldo < 0;
    ordem := 1;
    INSERT INTO TT_CMD (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, ORD_CM, DATMOV, NATURE, TIPMOV, QTDMOV,
                        GER_CUSTO, FIS_CUSTO, SAL_CM, GER_FINANC, FIS_FINANC)
    VALUES (p_codfil, p_filmat, p_codmat, v_cor, v_tam, CASE WHEN invalido THEN -1 ELSE 1 END, inicio,
            'SALDO INICIAL', 'S', saldo, ger, fis, saldo, ger, fis);
  END IF;
  -- each movement as its parts: the purchase, the other movements, the sales (in that order)
  FOR m IN
    SELECT MOV.DATMOV, PARTE.TIPMOV, PARTE.QTD, MOV.VLRCOM,
           ICO.QTDMOV AS ICO_QTDMOV, ICO.VLRMOV AS ICO_VLRMOV, ICO.VLR_CM, ICO.QTD_CM, ICO.VLRCMG, ICO.CUSREP,
           COM.CODSER, COM.NUMNOT
      FROM TR_MOV MOV
           CROSS JOIN LATERAL (VALUES (1, 'C', COALESCE(MOV.QTDCOM, 0)),
                                      (2, 'A', COALESCE(MOV.QTDOUT, 0)),
                                      (3, 'V', -(COALESCE(MOV.QTDVEN, 0) + COALESCE(MOV.VENFIS, 0))))
                        AS PARTE (ORDEM, TIPMOV, QTD)
           LEFT OUTER JOIN TT_ICO ICO ON ICO.CODFIL = MOV.FILICO AND ICO.SEQUEN = MOV.SEQICO AND ICO.NUMITE = MOV.NUMICO
           LEFT OUTER JOIN TT_COM COM ON COM.CODFIL = ICO.CODFIL AND COM.SEQUEN = ICO.SEQUEN
     WHERE MOV.CODFIL = p_codfil AND MOV.FILMAT = p_filmat AND MOV.CODMAT = p_codmat
       AND MOV.CODCOR = v_cor AND MOV.CODTAM = v_tam AND PARTE.QTD <> 0
     ORDER BY MOV.DATMOV, MOV.CODMUL, PARTE.ORDEM
  LOOP
    IF m.TIPMOV = 'C' THEN
      uni_fis := COALESCE(m.VLR_CM / NULLIF(m.QTD_CM, 0), m.ICO_VLRMOV / NULLIF(m.ICO_QTDMOV, 0),
                          m.VLRCOM / m.QTD, 0);
      uni_ger := COALESCE(m.VLRCMG / NULLIF(m.QTD_CM, 0), m.CUSREP, uni_fis);
    ELSE
      uni_ger := CASE WHEN saldo > 0 THEN ger / saldo ELSE 0 END;
      uni_fis := CASE WHEN saldo > 0 THEN fis / saldo ELSE 0 END;
    END IF;
    saldo := saldo + m.QTD;
    ger := ger + ROUND(m.QTD * uni_ger, 4);
    fis := fis + ROUND(m.QTD * uni_fis, 4);
    IF saldo <= 0 THEN
      ger := 0;
      fis := 0;
    END IF;
    invalido := invalido OR saldo < 0;
    ordem := ordem + 1;
    INSERT INTO TT_CMD (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, ORD_CM, DATMOV, DATFIS, NATURE, DOCUME, CODSER,
                        TIPMOV, QTDMOV, VLRMOV, GER_CUSTO, FIS_CUSTO, SAL_CM, GER_FINANC, FIS_FINANC)
    VALUES (p_codfil, p_filmat, p_codmat, v_cor, v_tam, CASE WHEN invalido THEN -ordem ELSE ordem END, m.DATMOV,
            NULL, CASE m.TIPMOV WHEN 'C' THEN 'COMPRA' WHEN 'A' THEN 'AJUSTE DE ESTOQUE' ELSE 'VENDA' END,
            CASE WHEN m.TIPMOV = 'C' AND m.NUMNOT IS NOT NULL THEN 'NF ' || TRIM(m.NUMNOT) END,
            CASE WHEN m.TIPMOV = 'C' THEN m.CODSER END, m.TIPMOV, m.QTD,
            CASE WHEN m.TIPMOV = 'C' THEN ROUND(m.QTD * uni_fis, 2) END,
            ROUND(m.QTD * uni_ger, 4), ROUND(m.QTD * uni_fis, 4), saldo, ger, fis);
  END LOOP;
  INSERT INTO TT_CMC (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, DATCAL, QTDCAL)
  VALUES (p_codfil, p_filmat, p_codmat, v_cor, v_tam, LOCALTIMESTAMP(0), 1)
  ON CONFLICT (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM)
  DO UPDATE SET DATCAL = EXCLUDED.DATCAL, QTDCAL = TT_CMC.QTDCAL + 1;
  RETURN ordem;
END
$$;
