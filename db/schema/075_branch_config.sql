-- Branch configuration, PAF-ECF switches and the terminal settings screen.

-- Fiscal printers: the branch each one serves and its software version (a printer counts
-- for the PAF-ECF rules only when active and with a version).
ALTER TABLE TD_ECF ADD COLUMN IF NOT EXISTS FILECF VARCHAR(3);   -- branch of the printer
ALTER TABLE TD_ECF ADD COLUMN IF NOT EXISTS VSWECF VARCHAR(20);  -- software version of the printer

-- The fiscal-printer table is described column by column, every column titled, before the
-- demo's dictionary checks run (the demo keeps titles already given).
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES ('DECF', 'Impressoras Fiscais', 'TD_ECF')
ON CONFLICT (CODTAB) DO NOTHING;
INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT ARQ.CODTAB,
       UPPER(COL.COLUMN_NAME),
       TIT.NOMUSU,
       UPPER(COL.COLUMN_NAME),
       'N',
       CASE WHEN COL.DATA_TYPE = 'numeric' THEN 'F' ELSE 'C' END,
       'F',
       1,
       COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION),
       COALESCE(COL.NUMERIC_SCALE, 0)
  FROM TT_ARQ ARQ
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
              AND COL.TABLE_NAME = 'td_ecf'
       INNER JOIN (VALUES ('CODTAB', 'Código'), ('DESECF', 'Descrição'), ('ECFATI', 'Ativo'),
                          ('FILECF', 'Filial'), ('VSWECF', 'Versão do Software')) AS TIT (NOMCPO, NOMUSU)
               ON TIT.NOMCPO = UPPER(COL.COLUMN_NAME)
 WHERE ARQ.CODTAB = 'DECF'
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

-- Price tables by category are not offered to a workstation.
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS CATEG1 VARCHAR(10);  -- partner category 1 of the table
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS CATEG2 VARCHAR(10);  -- partner category 2
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS CATEG3 VARCHAR(10);  -- partner category 3

-- ---------------------------------------------------------------------------
-- TT_TPRXFIL: branches a price table is exclusive to (none: every branch)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_TPRXFIL (
    FILPRE              VARCHAR(3)      NOT NULL,   -- price table key: branch
    CODPRE              NUMERIC(5)      NOT NULL,   -- price table key: code
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch that may use the table
    CONSTRAINT PK_TPRXFIL PRIMARY KEY (FILPRE, CODPRE, CODFIL),
    CONSTRAINT FK_TPRXFIL_TPR FOREIGN KEY (FILPRE, CODPRE) REFERENCES TT_TPR (CODFIL, CODPRE) ON DELETE CASCADE,
    CONSTRAINT FK_TPRXFIL_DFIL FOREIGN KEY (CODFIL) REFERENCES TD_FIL (CODFIL)
);
ALTER TABLE TT_TPRXFIL ADD COLUMN IF NOT EXISTS FILPRE VARCHAR(3);
ALTER TABLE TT_TPRXFIL ADD COLUMN IF NOT EXISTS CODPRE NUMERIC(5);
ALTER TABLE TT_TPRXFIL ADD COLUMN IF NOT EXISTS CODFIL VARCHAR(3);
COMMENT ON TABLE TT_TPRXFIL IS 'Tabelas de Preço exclusivas de filiais';
