-- The searches that hand lists to the order screen: ready-made paints (TT_TIN, TT_ITI,
-- TT_GRAXSC), the tinting machine's productions (TT_BSC, TT_CSC), gift lists (TT_LIS, TT_ILI,
-- TV_LIS_SAL) and prescriptions (TT_RCT, sqNUMRCT); and PreencheSequen, the trigger function
-- that gives a row without SEQUEN the next value of its table's sequence.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- PreencheSequen(sequence [, width]): a BEFORE INSERT trigger function. A NULL or blank
-- SEQUEN becomes the sequence's next value right-aligned with blanks to the width (10 when
-- not given). The update objects send every column, NULL included, which a DEFAULT does not
-- replace; a given SEQUEN is kept.
-- ---------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION PreencheSequen() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_largura INTEGER := 10;
BEGIN
    IF TG_NARGS > 1 THEN
        v_largura := TG_ARGV[1]::INTEGER;
    END IF;
    IF NEW.SEQUEN IS NULL OR TRIM(NEW.SEQUEN) = '' THEN
        NEW.SEQUEN := LPAD(NEXTVAL(TG_ARGV[0])::TEXT, v_largura);
    END IF;
    RETURN NEW;
END;
$$;

-- ---------------------------------------------------------------------------
-- Paints: the texts of the formula the paint search filters on.
-- ---------------------------------------------------------------------------
ALTER TABLE TT_TIN ADD COLUMN IF NOT EXISTS DESGRU VARCHAR(40);   -- group of the formula
ALTER TABLE TT_TIN ADD COLUMN IF NOT EXISTS DESCOR VARCHAR(60);   -- description of the colour
ALTER TABLE TT_TIN ADD COLUMN IF NOT EXISTS DESBAS VARCHAR(20);   -- base

-- ---------------------------------------------------------------------------
-- Tinting-machine productions: who made them, when, under which price table and formula.
-- ---------------------------------------------------------------------------
ALTER TABLE TT_BSC ADD COLUMN IF NOT EXISTS DATINC        TIMESTAMP(0);
ALTER TABLE TT_BSC ADD COLUMN IF NOT EXISTS ATU_EM        TIMESTAMP(0);
ALTER TABLE TT_BSC ADD COLUMN IF NOT EXISTS FILPRE        VARCHAR(3);
ALTER TABLE TT_BSC ADD COLUMN IF NOT EXISTS CODPRE        NUMERIC(5);
ALTER TABLE TT_BSC ADD COLUMN IF NOT EXISTS COD_EMBALAGEM NUMERIC(10);
ALTER TABLE TT_BSC ADD COLUMN IF NOT EXISTS COD_BASE      NUMERIC(10);
ALTER TABLE TT_BSC ADD COLUMN IF NOT EXISTS COD_GRUPO     NUMERIC(10);
ALTER TABLE TT_BSC ADD COLUMN IF NOT EXISTS COD_PRODUTO   NUMERIC(10);
ALTER TABLE TT_BSC ADD COLUMN IF NOT EXISTS COD_FORMULA   VARCHAR(20);
CREATE INDEX IF NOT EXISTS IX_BSC_LIVRE ON TT_BSC (CODFIL, DATINC) WHERE NUMPED IS NULL;

-- ---------------------------------------------------------------------------
-- Gift lists: validity and external codes; items with their reserved quantity and state
-- (SITMOV "N" normal, "C" cancelled).
-- ---------------------------------------------------------------------------
ALTER TABLE TT_LIS ADD COLUMN IF NOT EXISTS CODEXT VARCHAR(20);
ALTER TABLE TT_LIS ADD COLUMN IF NOT EXISTS DATVAL TIMESTAMP(0);
ALTER TABLE TT_ILI ADD COLUMN IF NOT EXISTS CODEXT VARCHAR(20);
ALTER TABLE TT_ILI ADD COLUMN IF NOT EXISTS QTDRES NUMERIC(15,4) DEFAULT 0;
ALTER TABLE TT_ILI ADD COLUMN IF NOT EXISTS SITMOV CHAR(1) DEFAULT 'N';
CREATE INDEX IF NOT EXISTS IX_IOR_ILI ON TT_IOR (FILILI, SEQILI, NUMILI) WHERE FILILI IS NOT NULL;

-- TV_LIS_SAL: every gift-list item with SALDO, the quantity still available: the wanted
-- quantity less the quantities of the document lines linked to the item that are not
-- cancelled.
CREATE OR REPLACE VIEW TV_LIS_SAL AS
SELECT ILI.CODFIL, ILI.SEQUEN, ILI.NUMITE, ILI.CODEXT, ILI.FILMAT, ILI.CODMAT, ILI.CODCOR, ILI.CODTAM,
       ILI.QTDITE, COALESCE(ILI.QTDRES, 0) AS QTDRES, ILI.SITMOV,
       COALESCE(ILI.QTDITE, 0) - COALESCE((SELECT SUM(IOR.QTDITE)
                                              FROM TT_IOR IOR
                                             WHERE IOR.FILILI = ILI.CODFIL
                                               AND IOR.SEQILI = ILI.SEQUEN
                                               AND IOR.NUMILI = ILI.NUMITE
                                               AND IOR.FLGEST <> 'C'), 0) AS SALDO
  FROM TT_ILI ILI;

-- ---------------------------------------------------------------------------
-- Prescriptions: the patient's identity document; generated numbers ("RCE" + sqNUMRCT);
-- SEQUEN from sqrct also when the insert sends NULL.
-- ---------------------------------------------------------------------------
ALTER TABLE TT_RCT ADD COLUMN IF NOT EXISTS RG_PAC VARCHAR(20);
CREATE SEQUENCE IF NOT EXISTS sqNUMRCT START 1;
CREATE INDEX IF NOT EXISTS IX_RCT_NUMRCT ON TT_RCT (TRIM(NUMRCT));
CREATE OR REPLACE TRIGGER TG_RCT_SEQUEN BEFORE INSERT ON TT_RCT
    FOR EACH ROW EXECUTE FUNCTION PreencheSequen('sqrct', '10');
