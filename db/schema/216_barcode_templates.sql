-- Barcode templates of the order screen's reference entry: a code is read by the first template
-- whose length range holds it and whose fixed prefix starts it. ESTRUR has one character per
-- code position: the prefix, then the field letters ("R" reference, "V" value, "Q" quantity; in
-- lower case the decimal places of the field) and, last, an optional check-digit letter ("D"
-- GTIN or modulo 11, "0" modulo 10, "7" modulo 11 with weights 7 to 2).
SET search_path = public, oracle, pg_catalog;

CREATE TABLE IF NOT EXISTS TT_GAB (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              NUMERIC(4)      NOT NULL,
    TIPGAB              CHAR(1),                    -- kind of label ("B" scale, "P" price, "E" product)
    DESGAB              VARCHAR(40),
    TAMMIN              NUMERIC(3)      NOT NULL,   -- shortest code accepted
    TAMMAX              NUMERIC(3)      NOT NULL,   -- longest code accepted
    TAMPRE              NUMERIC(3)      DEFAULT 0,  -- length of the fixed prefix
    ESTRUR              VARCHAR(40)     NOT NULL,   -- structure mask
    SIGNAT              NUMERIC(10)     DEFAULT 0,  -- below 0: not used
    CONSTRAINT PK_GAB PRIMARY KEY (CODFIL, SEQUEN),
    CONSTRAINT CK_GAB_TAMANHOS CHECK (TAMMIN > 0 AND TAMMIN <= TAMMAX AND TAMPRE >= 0 AND TAMPRE <= TAMMIN)
);
COMMENT ON TABLE TT_GAB IS 'Gabaritos de Códigos de Barras';

-- The note of one grade item, shown with its product's note by the order screen's notes key (F11).
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS OBSERV TEXT;
