-- Profitability of the order's lines: the view of the stored lines with their tax, commission and
-- operating values (TV_IOR_LUC), the financial cost of a line (CUSTO_FINANCEIRO), the financial rate
-- of the configuration, and the plan columns the profitability dialog and the plans-by-product
-- dialog read (commission base, external code).
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS TAXFIN NUMERIC(7,4);   -- financial rate % per period
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS PRAFIN NUMERIC(4);     -- the period of TAXFIN in days

ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS COMSOB NUMERIC(2);     -- commission base (TT_DOM PLA/COMSOB)
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS CODEXT VARCHAR(10);    -- external code; '0000000001' the cash plan

-- ---------------------------------------------------------------------------
-- TV_IOR_LUC: the stored lines of the orders with the values the profitability reads, a missing
-- value as 0.
-- ---------------------------------------------------------------------------
CREATE OR REPLACE VIEW TV_IOR_LUC AS
SELECT IOR.CODFIL, IOR.TIPPED, IOR.NUMPED, IOR.NUMITE, IOR.ORDITE, IOR.FLGEST,
       IOR.FILMAT, IOR.CODMAT, IOR.CODCOR, IOR.CODTAM,
       COALESCE(IOR.QTDITE, 0) AS QTDITE, COALESCE(IOR.VLRITE, 0) AS VLRITE,
       COALESCE(IOR.VLRCUS, 0) AS VLRCUS, COALESCE(IOR.DESRAT, 0) AS DESRAT,
       COALESCE(IOR.VLRFRE, 0) AS VLRFRE, COALESCE(IOR.VLRSEG, 0) AS VLRSEG,
       COALESCE(IOR.CUSPRO, 0) AS CUSPRO, COALESCE(IOR.CUSMAR, 0) AS CUSMAR,
       COALESCE(IOR.VLRPIS, 0) AS VLRPIS, COALESCE(IOR.VLRCOF, 0) AS VLRCOF,
       COALESCE(IOR.VLRSOC, 0) AS VLRSOC, COALESCE(IOR.VLRIRR, 0) AS VLRIRR,
       COALESCE(IOR.VLRIPI, 0) AS VLRIPI, COALESCE(IOR.VLRICM, 0) AS VLRICM,
       COALESCE(IOR.VLRCOM, 0) AS VLRCOM,
       COALESCE(IOR.VLROPE, 0) AS VLROPE, COALESCE(IOR.VLROPEFIX, 0) AS VLROPEFIX
  FROM TT_IOR IOR;

-- ---------------------------------------------------------------------------
-- CUSTO_FINANCEIRO: the financial cost of one unit of a line.
--   VLRLIQ  net total of the order (what the customer pays)
--   VLRNOT  total of the goods (without freight and the order's discount or surcharge)
--   VLRUNI  the line's value of one unit
--   PRAMED  the order's average term in days
--   TAXFIN  financial rate % per PRAFIN days
--   PRAFIN  the period of the rate in days
-- The unit's share of what the customer pays, VLRUNI x VLRLIQ / VLRNOT, bears simple interest of
-- TAXFIN % per PRAFIN days over PRAMED days; 4 decimals. A zero divisor, or a missing value,
-- gives 0.
-- ---------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION CUSTO_FINANCEIRO(VLRLIQ NUMERIC, VLRNOT NUMERIC, VLRUNI NUMERIC, PRAMED NUMERIC,
                                            TAXFIN NUMERIC, PRAFIN NUMERIC)
RETURNS NUMERIC AS $$
BEGIN
    IF COALESCE(VLRNOT, 0) = 0 OR COALESCE(PRAFIN, 0) = 0 THEN
        RETURN 0;
    END IF;
    RETURN ROUND(COALESCE(VLRUNI, 0) * COALESCE(VLRLIQ, 0) / VLRNOT
                 * COALESCE(TAXFIN, 0) / 100 * COALESCE(PRAMED, 0) / PRAFIN, 4);
END $$ LANGUAGE plpgsql IMMUTABLE;
