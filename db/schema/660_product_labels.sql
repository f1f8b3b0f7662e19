-- Product labels: the server functions the label searches call and the columns they read.

-- "T" when a text is empty or null, else "F".
CREATE OR REPLACE FUNCTION ISNULL(p_texto TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_texto IS NULL OR TRIM(p_texto) = '' THEN 'T' ELSE 'F' END
$$;

-- The smaller of two numbers (a null counts as nothing to compare with).
CREATE OR REPLACE FUNCTION GETMIN(p_a NUMERIC, p_b NUMERIC) RETURNS NUMERIC
LANGUAGE sql IMMUTABLE AS $$
    SELECT LEAST(p_a, p_b)
$$;

-- The texts of a group joined by line breaks.
CREATE OR REPLACE FUNCTION AGREGATXT_PASSO(p_acumulado TEXT, p_texto TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_texto IS NULL THEN p_acumulado
                WHEN p_acumulado IS NULL THEN p_texto
                ELSE p_acumulado || CHR(13) || CHR(10) || p_texto END
$$;
DROP AGGREGATE IF EXISTS AGREGATXT(TEXT);
CREATE AGGREGATE AGREGATXT(TEXT) (SFUNC = AGREGATXT_PASSO, STYPE = TEXT);

-- The warehouse of a purchase line (0 the main one): its stock row.
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS CODMUL NUMERIC(4) DEFAULT 0;
-- A purchase's stock state ("C" cancelled).
ALTER TABLE TT_COM ADD COLUMN IF NOT EXISTS FLGEST CHAR(1) DEFAULT 'A';
-- (the purchases view TV_CMP, with the purchase's state, is defined with the financial history)
-- The label layout of a product (TD_ETI).
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS ETIQUE NUMERIC(4);
