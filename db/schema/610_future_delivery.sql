-- Future-delivery fulfilment: the value and tax columns of the sold items (TT_IVE) and of the
-- DAV lines (TT_IOR) that a release splits pro rata, the orders placed for a sold item
-- (TT_IVEXIPE), the sale multiple of a grade, the sales view's document text, the pending
-- quantity of a sold item and the optional features the fulfilment asks for.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- TT_IVE: values (2 decimals), costs (4 decimals), rates and codes of a sold item
-- ---------------------------------------------------------------------------
DO $$
DECLARE
  c text;
BEGIN
  FOREACH c IN ARRAY ARRAY[
    'VLRDES', 'BASICM', 'BASIPI', 'VLRICM', 'VLRIPI', 'BASISS', 'BASPIS', 'VLRPIS', 'BASCOF', 'VLRCOF',
    'BASUBS', 'SUBSTT', 'OUTTAX', 'VLRSIM', 'QTDMPB', 'VLRLIQRAT', 'VLRIBP', 'DESRAT', 'VLRFRE', 'VLRSEG',
    'VLRSOC', 'VLROPE', 'VLROPEFIX', 'VLRLUC', 'SUBSTT_FUT', 'ISEICM', 'OUTICM', 'DESICM', 'VLRFLX',
    'VLRABA', 'VLRIBPFED', 'VLRIBPEST', 'VLRIBPMUN', 'VLRCOMSUG', 'BASIPICAL', 'VLRIPICAL', 'VLRICMFCP',
    'VLRICMDES', 'VLRICMORI', 'BASICMDES', 'BAS_II', 'VLR_II', 'VLRADU', 'VLRPISCRE', 'VLRCOFCRE',
    'VLRANT', 'VLRAFR', 'VLRDIF', 'VLRPISRET', 'VLRCOFRET', 'VLRSOCRET', 'BASCOFRET', 'BASEFE', 'VLREFE',
    'VLRMOV', 'BASFCP', 'VLRFCP', 'BASFCP_ST', 'VLRFCP_ST', 'BASFCP_RET', 'VLRFCP_RET', 'VLRICM_COM',
    'ALICOFVLR', 'ALIPISVLR', 'COMISS', 'VLR001', 'VLR002', 'VLRIRR', 'VLRISS', 'COMIND'] LOOP
    EXECUTE format('ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS %s NUMERIC(15,2) DEFAULT 0', c);
  END LOOP;
  FOREACH c IN ARRAY ARRAY[
    'BAS_ST_COM', 'VLR_ST_COM', 'CUSMED_FIS', 'CUSSIM', 'VLRFILDES', 'CUSPRO', 'CUSMAR', 'VLRUNI'] LOOP
    EXECUTE format('ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS %s NUMERIC(15,4) DEFAULT 0', c);
  END LOOP;
  FOREACH c IN ARRAY ARRAY[
    'SUBFRE', 'REDSUB', 'ICMINT', 'TAXIRR', 'PERPIS', 'PERCOF', 'TAXICM', 'TAXIPI', 'TAXISS', 'TAX001',
    'TAX002', 'ALISIM', 'PERLUC', 'IPITRA', 'PERFCPDES', 'PERPARICM', 'ICMINTDES', 'TAXICMDES',
    'TAXIPICAL', 'PERPISCRE', 'PERCOFCRE', 'PERDIF', 'TAXPISRET', 'TAXCOFRET', 'TAXSOCRET', 'PERFCP',
    'PERCON_ST', 'PERFCP_ST', 'PERFCP_RET', 'REDEFE', 'PEREFE', 'REDITE', 'MVAVEN'] LOOP
    EXECUTE format('ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS %s NUMERIC(7,4) DEFAULT 0', c);
  END LOOP;
END $$;
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS VLRORI   NUMERIC(15,4);  -- original unit value
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS SITPIS   VARCHAR(3);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS SITCOF   VARCHAR(3);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CODCST   VARCHAR(4);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS SITIPI   VARCHAR(3);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS INDREP   CHAR(1);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CODORI   VARCHAR(3);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS NUMORI   VARCHAR(10);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS SIGNAT   NUMERIC(5);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS FLGFUT   CHAR(1);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS DUMMY    VARCHAR(1);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS ICMTIP   VARCHAR(2);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS NATFIS   VARCHAR(5);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS TIP001   VARCHAR(2);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS FILVDD   VARCHAR(3);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CODVDD   VARCHAR(3);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CALSUB   CHAR(1);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS PENATU   CHAR(1);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS ITEFIS   NUMERIC(4);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS FRMPRE   VARCHAR(2);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CODCES   VARCHAR(7);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CODENQ   VARCHAR(3);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS TRAIMP   CHAR(1);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS FILOIP   VARCHAR(3);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS SEQOIP   VARCHAR(10);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS NUMADI   VARCHAR(12);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS SEQMER   NUMERIC(4);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CODFCI   VARCHAR(36);
COMMENT ON COLUMN TT_IVE.FLGFUT IS '"E": handled by the future-delivery fulfilment (no longer offered there)';

-- ---------------------------------------------------------------------------
-- TT_IOR: the line columns the split divides or copies that other screens do not add
-- ---------------------------------------------------------------------------
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS DESICM  NUMERIC(15,2) DEFAULT 0;  -- ICMS relief
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS DESCON  NUMERIC(15,2) DEFAULT 0;  -- agreement discount
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS GARANT  VARCHAR(20);              -- warranty
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CODTER  VARCHAR(10);              -- terminal
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS COOVEN  VARCHAR(9);               -- fiscal coupon of the sale

-- ---------------------------------------------------------------------------
-- TT_IVEXIPE: an order placed for a sold item, keyed by CODFIL and SEQUEN, with the quantity
-- ordered (QTDENC) and its state ("A" to order, "E" ordered, "R" received, "S" separated,
-- "C" cancelled)
-- ---------------------------------------------------------------------------
ALTER TABLE TT_IVEXIPE ADD COLUMN IF NOT EXISTS CODFIL  VARCHAR(3);
ALTER TABLE TT_IVEXIPE ADD COLUMN IF NOT EXISTS FILIVE  VARCHAR(3);           -- the sold item (TT_IVE)
ALTER TABLE TT_IVEXIPE ADD COLUMN IF NOT EXISTS SEQIVE  VARCHAR(10);
ALTER TABLE TT_IVEXIPE ADD COLUMN IF NOT EXISTS NUMIVE  NUMERIC(4);
ALTER TABLE TT_IVEXIPE ADD COLUMN IF NOT EXISTS QTDENC  NUMERIC(15,4) DEFAULT 0;
CREATE UNIQUE INDEX IF NOT EXISTS UK_IVEXIPE_CODFIL ON TT_IVEXIPE (CODFIL, SEQUEN) WHERE CODFIL IS NOT NULL;
CREATE INDEX IF NOT EXISTS IX_IVEXIPE_IVE ON TT_IVEXIPE (FILIVE, SEQIVE, NUMIVE);

-- the sale multiple of a grade (0 or empty: any quantity)
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS QTDMUL NUMERIC(15,4) DEFAULT 0;

-- a volume already passed on to another document of the separation
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS FILIMP VARCHAR(3);

CREATE INDEX IF NOT EXISTS IX_IOR_IVE ON TT_IOR (FILIVE, SEQIVE, NUMIVE);
CREATE INDEX IF NOT EXISTS IX_IVO_IVE ON TT_IVO (FILIVE, SEQIVE, NUMIVE);
-- the sold items still to deliver, as the future-delivery search filters them: a sale's few pending
-- items are found without reading its delivered ones
CREATE INDEX IF NOT EXISTS IX_IVE_PENDENTE ON TT_IVE (CODFIL, SEQUEN)
    WHERE QTDPEN > 0 AND COALESCE(FLGFUT, ' ') <> 'E' AND COALESCE(SITMOV, ' ') <> 'C';

-- ---------------------------------------------------------------------------
-- The sales view: the document as the screens show it and whether the customer is in the
-- branch's state
-- ---------------------------------------------------------------------------
CREATE OR REPLACE VIEW TV_VEN AS
SELECT VEN.CODFIL, VEN.SEQUEN, VEN.NUMECF, VEN.SERNOT AS CODSER, VEN.NUMNOT, VEN.DATHOR, VEN.DATVEN,
       VEN.NATURE AS CODNAT, VEN.FILCLI, VEN.CODCLI, VEN.FILVEN, VEN.CODVEN, VEN.FILPGT, VEN.CODPGT,
       VEN.VLRLIQ, VEN.VLRNOT, VEN.CHAVEA, VEN.FLGEST,
       CAST(VEN.CODFIL || '/' || TRIM(VEN.SERNOT) || '-' || TRIM(VEN.NUMNOT) AS VARCHAR(20)) AS DOCUME,
       CAST(CASE WHEN COALESCE((SELECT ENDE.SIGEST FROM TT_END ENDE
                                 WHERE ENDE.FILCLI = VEN.FILCLI AND ENDE.CODCLI = VEN.CODCLI
                                 ORDER BY ENDE.CODFIL, ENDE.NUMEND LIMIT 1),
                                (SELECT FIL.UFLOJA FROM TD_FIL FIL WHERE FIL.CODFIL = VEN.CODFIL))
                       = (SELECT FIL.UFLOJA FROM TD_FIL FIL WHERE FIL.CODFIL = VEN.CODFIL)
                 THEN 'T' ELSE 'F' END AS CHAR(1)) AS UFLOJA
  FROM TT_VEN VEN;

-- The quantity of a sold item released for delivery and not delivered yet: what is still to
-- deliver (QTDPEN) less what is still held for the future (QTDFUT), never below 0 nor above
-- the quantity sold.
CREATE OR REPLACE FUNCTION qtdpendente(p_codfil varchar, p_sequen varchar, p_numite numeric, p_qtdmov numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT GREATEST(LEAST(COALESCE(IVE.QTDPEN, 0), COALESCE(p_qtdmov, IVE.QTDMOV, 0)) - COALESCE(IVE.QTDFUT, 0), 0)
    FROM TT_IVE IVE
   WHERE IVE.CODFIL = p_codfil AND IVE.SEQUEN = p_sequen AND IVE.NUMITE = p_numite
$$;

-- The delivery types as the descriptions of the domain DENT/TIPENT
INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODCHR, CODINT, DESDOM)
SELECT 'DENT', 'TIPENT', ENT.TIPENT::text, ENT.TIPENT::text, ENT.TIPENT, ENT.DESENT
  FROM (VALUES (0, 'Cliente Leva'), (1, 'Entrega Direta'), (2, 'Loja Entrega'), (3, 'Retira no Depósito'),
               (4, 'Em Outra Loja'), (5, 'Entrega Futura'), (6, 'Apenas Orçamento'),
               (7, 'Venda sob Encomenda')) ENT (TIPENT, DESENT)
ON CONFLICT DO NOTHING;

-- the columns above are present: the features that depend on them are on
INSERT INTO TT_FUN (NOMFUN) VALUES ('SUBSTT_FUT'), ('ICMSEFET'), ('ALT_EMBQTD') ON CONFLICT DO NOTHING;
