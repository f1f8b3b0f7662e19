-- Bonus redemption: the bonus ledger's columns, the configuration of the redemption, the
-- partner's current-account entries, the financial movement and the accounts it is booked on.
SET search_path = public, oracle, pg_catalog;

-- ---------------------------------------------------------------------------
-- TT_BON: the bonus ledger (one row per grant or adjustment; SEQUEN by the row trigger)
-- ---------------------------------------------------------------------------
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS FILUSU VARCHAR(3);       -- user who wrote the row
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS CODUSU VARCHAR(3);
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS DUMMY  CHAR(1);          -- "B": consumed by a redemption
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS FILCCC VARCHAR(3);       -- the current-account credit that consumed it
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS SEQCCC VARCHAR(10);
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS HISTOR VARCHAR(254);     -- history of the grant
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS FILVEN VARCHAR(3);       -- sale of the grant
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS SEQVEN VARCHAR(10);
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS FILREC VARCHAR(3);       -- receivable of the grant
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS SEQREC VARCHAR(10);
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS NUMPAR NUMERIC(3);
ALTER TABLE TT_BON ADD COLUMN IF NOT EXISTS SUBPAR VARCHAR(2);
CREATE INDEX IF NOT EXISTS IX_BON_DISPONIVEL ON TT_BON (FILCLI, CODCLI, DATOPE) WHERE DATRES IS NULL;

-- ---------------------------------------------------------------------------
-- Configuration of the redemption (TT_CFG: DIAS_BONUS, DATA_BONUS, VC_FILPGT/VC_CODPGT,
-- FILPRE/CODPRE and ARREDONDAM exist already)
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS VALOR_BON NUMERIC(12,4); -- money value of one bonus unit

-- ---------------------------------------------------------------------------
-- TT_CCC: entries of the partners' current accounts, one per credit or debit, keyed by the
-- branch that wrote it and its sequence; the partner's account is FILCLI, CODCLI, TIPCCC.
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqccc START 1;
ALTER TABLE TT_CCC ADD COLUMN IF NOT EXISTS CODFIL VARCHAR(3);       -- branch that wrote the entry
ALTER TABLE TT_CCC ADD COLUMN IF NOT EXISTS SEQUEN VARCHAR(10) DEFAULT LPAD(NEXTVAL('sqccc')::TEXT, 10, ' ');
ALTER TABLE TT_CCC ADD COLUMN IF NOT EXISTS FILUSU VARCHAR(3);
ALTER TABLE TT_CCC ADD COLUMN IF NOT EXISTS CODUSU VARCHAR(3);
ALTER TABLE TT_CCC ADD COLUMN IF NOT EXISTS NUMDOC VARCHAR(20);      -- document of the entry
ALTER TABLE TT_CCC ADD COLUMN IF NOT EXISTS DATOPE TIMESTAMP(0);
ALTER TABLE TT_CCC ADD COLUMN IF NOT EXISTS VLRLAN NUMERIC(14,2);    -- value of the entry
ALTER TABLE TT_CCC ADD COLUMN IF NOT EXISTS DATFIS DATE;             -- fiscal date
ALTER TABLE TT_CCC ADD COLUMN IF NOT EXISTS PORORI NUMERIC(4);       -- carrier of origin
ALTER TABLE TT_CCC ADD COLUMN IF NOT EXISTS TIPLAN CHAR(1);          -- kind of entry
ALTER TABLE TT_CCC ADD COLUMN IF NOT EXISTS STATUS CHAR(1);          -- "P" pending
ALTER TABLE TT_CCC ADD COLUMN IF NOT EXISTS NUMECF VARCHAR(3);       -- register
-- an entry written without its branch belongs to the partner's branch
CREATE OR REPLACE FUNCTION nv_ccc_filial() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.codfil IS NULL THEN
    NEW.codfil := NEW.filcli;
  END IF;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TG_CCC_CODFIL ON TT_CCC;
CREATE TRIGGER TG_CCC_CODFIL BEFORE INSERT ON TT_CCC FOR EACH ROW EXECUTE FUNCTION nv_ccc_filial();
UPDATE TT_CCC SET CODFIL = FILCLI WHERE CODFIL IS NULL;
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1
                   FROM pg_constraint c
                   JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = ANY (c.conkey)
                  WHERE c.conname = 'pk_ccc' AND a.attname = 'sequen') THEN
    ALTER TABLE TT_CCC DROP CONSTRAINT IF EXISTS PK_CCC;
    ALTER TABLE TT_CCC ALTER COLUMN CODFIL SET NOT NULL;
    ALTER TABLE TT_CCC ALTER COLUMN SEQUEN SET NOT NULL;
    ALTER TABLE TT_CCC ALTER COLUMN TIPCCC DROP NOT NULL;
    ALTER TABLE TT_CCC ADD CONSTRAINT PK_CCC PRIMARY KEY (CODFIL, SEQUEN);
  END IF;
END
$$;
CREATE INDEX IF NOT EXISTS I_CCC_CLI ON TT_CCC (FILCLI, CODCLI, TIPCCC);
COMMENT ON TABLE TT_CCC IS 'Lançamentos das contas correntes dos parceiros';

-- ---------------------------------------------------------------------------
-- Accounts: TT_CTA by its sequence, the carrier's account, the register's carrier, and the
-- accounts configured for an operation (TD_CTA by CFGCOL)
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CTA ADD COLUMN IF NOT EXISTS SEQUEN VARCHAR(10);      -- identifier of the account
CREATE UNIQUE INDEX IF NOT EXISTS UQ_CTA_SEQUEN ON TT_CTA (CODFIL, SEQUEN);
ALTER TABLE TD_COB ADD COLUMN IF NOT EXISTS FILCTA VARCHAR(3);       -- account of the carrier
ALTER TABLE TD_COB ADD COLUMN IF NOT EXISTS SEQCTA VARCHAR(10);
ALTER TABLE TD_ECF ADD COLUMN IF NOT EXISTS NUMECF VARCHAR(3);       -- number of the register at its branch
ALTER TABLE TD_ECF ADD COLUMN IF NOT EXISTS PORECF NUMERIC(4);       -- carrier of its cash (TD_COB)

CREATE TABLE IF NOT EXISTS TD_CTA (
    CODTAB              NUMERIC(4)      NOT NULL,
    CONSTRAINT PK_DCTA PRIMARY KEY (CODTAB)
);
ALTER TABLE TD_CTA ADD COLUMN IF NOT EXISTS DESCTA VARCHAR(40);
ALTER TABLE TD_CTA ADD COLUMN IF NOT EXISTS CFGCOL VARCHAR(30);      -- the operation the account is for
ALTER TABLE TD_CTA ADD COLUMN IF NOT EXISTS FILCTA VARCHAR(3);       -- the account (TT_CTA)
ALTER TABLE TD_CTA ADD COLUMN IF NOT EXISTS SEQCTA VARCHAR(10);
ALTER TABLE TD_CTA ADD COLUMN IF NOT EXISTS TIPCTA CHAR(1);
COMMENT ON TABLE TD_CTA IS 'Contas das operações configuradas';

-- The new columns of the dictionary's tables get their titles (the fiscal printers are described
-- before the demo's dictionary checks run; the other tables' titles come with the demo).
CREATE OR REPLACE FUNCTION nv_titulos_colunas(p_codtab TEXT, p_tabela TEXT, p_titulos TEXT[][])
RETURNS VOID LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
  SELECT ARQ.CODTAB, UPPER(COL.COLUMN_NAME), TIT.NOMUSU, UPPER(COL.COLUMN_NAME), 'N',
         CASE WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
              WHEN COL.DATA_TYPE LIKE 'timestamp%' OR COL.DATA_TYPE = 'date' THEN 'D'
              ELSE 'C' END,
         'F', 1, COL.ORDINAL_POSITION,
         COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION), COALESCE(COL.NUMERIC_SCALE, 0)
    FROM TT_ARQ ARQ
         INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
                 ON COL.TABLE_SCHEMA = CURRENT_SCHEMA() AND COL.TABLE_NAME = LOWER(p_tabela)
         INNER JOIN (SELECT p_titulos[i][1] AS NOMCPO, p_titulos[i][2] AS NOMUSU
                       FROM generate_subscripts(p_titulos, 1) AS i) TIT
                 ON TIT.NOMCPO = UPPER(COL.COLUMN_NAME)
   WHERE ARQ.CODTAB = p_codtab
  ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
END
$$;
SELECT nv_titulos_colunas('DECF', 'TD_ECF', ARRAY[['NUMECF', 'Número do ECF'], ['PORECF', 'Portador']]);
