-- The save of a sales document: lost sales tied to their document, the reservation rule of a
-- branch, the special-order procedures and the customer's indicators printed on the DAV.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- TT_VPE: the lost sales of a refused document (FILPED, TIPPED, NUMPED); STATUS "R" once the
-- document was approved after all (realised)
-- ---------------------------------------------------------------------------
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS FILPED  VARCHAR(3);
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS TIPPED  CHAR(1);
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS NUMPED  VARCHAR(8);
ALTER TABLE TT_VPE ADD COLUMN IF NOT EXISTS STATUS  CHAR(1);
CREATE INDEX IF NOT EXISTS IX_VPE_PED ON TT_VPE (FILPED, TIPPED, NUMPED);

-- ---------------------------------------------------------------------------
-- TT_RXF: RESERV "T" makes the lines of the rule reserved when a document is saved
-- ---------------------------------------------------------------------------
ALTER TABLE TT_RXF ADD COLUMN IF NOT EXISTS RESERV  CHAR(1) DEFAULT 'F';

-- ---------------------------------------------------------------------------
-- Special orders of the lines sold on order (TT_IVEXIPE): PROCESSA_ENCOMENDA opens the link of
-- a line for its quantity when it has no open one; ALTERA_ENCOMENDA_PEDIDO carries a new
-- quantity to the open links of the line. Both run inside the save's transaction.
-- ---------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION processa_encomenda(p_codfil VARCHAR, p_filped VARCHAR, p_tipped VARCHAR,
                                              p_numped VARCHAR, p_numite NUMERIC)
RETURNS VOID AS $$
DECLARE
  v_qtd NUMERIC;
BEGIN
  SELECT QTDITE INTO v_qtd FROM TT_IOR
   WHERE CODFIL = p_filped AND TIPPED = p_tipped AND NUMPED = p_numped AND NUMITE = p_numite;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Item % do pedido %/%/% não encontrado.', p_numite, p_filped, p_tipped, p_numped;
  END IF;
  IF EXISTS (SELECT 1 FROM TT_IVEXIPE
              WHERE FILPED = p_filped AND TIPPED = p_tipped AND NUMPED = p_numped
                AND NUMITE = p_numite AND FLGEST <> 'C') THEN
    RETURN;
  END IF;
  INSERT INTO TT_IVEXIPE (FILPED, TIPPED, NUMPED, NUMITE, SEQUEN, QTDVIN, FLGEST)
  SELECT p_filped, p_tipped, p_numped, p_numite, COALESCE(MAX(SEQUEN), 0) + 1, v_qtd, 'A'
    FROM TT_IVEXIPE
   WHERE FILPED = p_filped AND TIPPED = p_tipped AND NUMPED = p_numped AND NUMITE = p_numite;
END;
$$ LANGUAGE plpgsql;

CREATE OR REPLACE FUNCTION altera_encomenda_pedido(p_codfil VARCHAR, p_filped VARCHAR, p_tipped VARCHAR,
                                                   p_numped VARCHAR, p_numite NUMERIC, p_qtdite NUMERIC)
RETURNS VOID AS $$
BEGIN
  UPDATE TT_IVEXIPE SET QTDVIN = p_qtdite
   WHERE FILPED = p_filped AND TIPPED = p_tipped AND NUMPED = p_numped
     AND NUMITE = p_numite AND FLGEST = 'A';
END;
$$ LANGUAGE plpgsql;

-- ---------------------------------------------------------------------------
-- TV_IND_CLI: the partner who refers a customer, as the DAV prints it
-- ---------------------------------------------------------------------------
CREATE OR REPLACE VIEW TV_IND_CLI AS
SELECT CLI.FILCLI, CLI.CODCLI, GUI.FILCLI AS FILIND, GUI.CODCLI AS CODIND,
       TRIM(CONCAT(GUI.NOMCLI, ' ', GUI.ULTNOM)) AS NOMIND
  FROM TT_CLI CLI
 INNER JOIN TT_CLI GUI ON GUI.FILCLI = CLI.FILGUI AND GUI.CODCLI = CLI.CODGUI;
COMMENT ON VIEW TV_IND_CLI IS 'Indicadores dos Clientes';
