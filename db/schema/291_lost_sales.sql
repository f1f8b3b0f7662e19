-- Sales that did not happen ("Vendas Não Efetivadas"): the product or a free description of
-- it, the customer, the quantity, the reason, the business unit and the user who reported it.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- TT_VPE: lost sales; SEQUEN from the database (also when an insert names it with NULL)
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqvpe START 1;
CREATE TABLE IF NOT EXISTS TT_VPE (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch where it was reported
    SEQUEN              NUMERIC(10)     NOT NULL,
    CONSTRAINT PK_VPE PRIMARY KEY (CODFIL, SEQUEN)
);
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS FILMAT  VARCHAR(3);      -- the grade item, when registered
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS CODMAT  VARCHAR(5);
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS CODCOR  NUMERIC(5);
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS CODTAM  NUMERIC(5);
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS COMPLE  VARCHAR(60);     -- free description of the product
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS QTDPER  NUMERIC(16,4);   -- quantity lost
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS CODVPE  NUMERIC(4);      -- reason (TD_VPE)
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS FILCLI  VARCHAR(3);      -- customer
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS CODCLI  VARCHAR(6);
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS FILVDD  VARCHAR(3);      -- the user who reported it (TT_USU)
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS CODVDD  VARCHAR(3);
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS DATVPE  TIMESTAMP(0);    -- day of the report
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS OBSERV  VARCHAR(2000);   -- notes
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS CODCTR  NUMERIC(4);      -- business unit (TD_CTR)
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'fk_vpe_dvpe') THEN
    ALTER TABLE TT_VPE ADD CONSTRAINT FK_VPE_DVPE FOREIGN KEY (CODVPE) REFERENCES TD_VPE (CODTAB);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'fk_vpe_dctr') THEN
    ALTER TABLE TT_VPE ADD CONSTRAINT FK_VPE_DCTR FOREIGN KEY (CODCTR) REFERENCES TD_CTR (CODTAB);
  END IF;
  -- a refused DAV records every one of its lines, a line left at quantity 0 included
  IF EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'ck_vpe_qtdper') THEN
    ALTER TABLE TT_VPE DROP CONSTRAINT CK_VPE_QTDPER;
  END IF;
  ALTER TABLE TT_VPE ADD CONSTRAINT CK_VPE_QTDPER CHECK (QTDPER >= 0);
END
$$;
CREATE INDEX IF NOT EXISTS IX_VPE_DATVPE ON TT_VPE (DATVPE);
CREATE INDEX IF NOT EXISTS IX_VPE_GRADE ON TT_VPE (FILMAT, CODMAT, CODCOR, CODTAM);
COMMENT ON TABLE TT_VPE IS 'Vendas Perdidas';

DROP TRIGGER IF EXISTS TG_VPE_SEQUEN ON TT_VPE;
CREATE TRIGGER TG_VPE_SEQUEN BEFORE INSERT ON TT_VPE
    FOR EACH ROW EXECUTE FUNCTION nv_sequen_padrao('sqvpe');
