-- Price tables as the main window chooses them for the order screen: the category columns of a
-- table (a table with categories is not a general one) and the branches a table is exclusive to.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS CATEG1 VARCHAR(10);  -- partner category the table is for (NULL: any)
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS CATEG2 VARCHAR(10);
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS CATEG3 VARCHAR(10);

-- ---------------------------------------------------------------------------
-- TT_TPRXFIL: branches a price table is exclusive to
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_TPRXFIL (
    FILPRE              VARCHAR(3) NOT NULL,             -- price table key: branch
    CODPRE              NUMERIC(5) NOT NULL,             -- price table key: code
    CODFIL              VARCHAR(3) NOT NULL,             -- branch that uses the table
    CONSTRAINT PK_TPRXFIL PRIMARY KEY (FILPRE, CODPRE, CODFIL),
    CONSTRAINT FK_TPRXFIL_TPR FOREIGN KEY (FILPRE, CODPRE) REFERENCES TT_TPR (CODFIL, CODPRE) ON DELETE CASCADE,
    CONSTRAINT FK_TPRXFIL_DFIL FOREIGN KEY (CODFIL) REFERENCES TD_FIL (CODFIL)
);
COMMENT ON TABLE TT_TPRXFIL IS 'Filiais exclusivas das Tabelas de Preço';
