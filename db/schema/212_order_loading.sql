-- What the order screen reads when it loads, starts, copies and checks documents.

-- Separation rows reached through the sale line that invoiced a document's line.
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS FILIVE VARCHAR(3);     -- sale line: branch
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS SEQIVE VARCHAR(10);    --   sale
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS NUMIVE NUMERIC(4);     --   line
CREATE INDEX IF NOT EXISTS IX_IVO_PEDIDO ON TT_IVO (FILPED, TIPPED, NUMPED);
CREATE INDEX IF NOT EXISTS IX_IVO_IVE ON TT_IVO (FILIVE, SEQIVE, NUMIVE);

-- The lines a document shows (a line's services, SERITE, are shown under it, not as lines).
-- Declared as returning a long document's lines: the order screen's one plan for every document
-- then hashes the small tables it joins once instead of scanning them again for each line.
CREATE OR REPLACE FUNCTION LINHASDOCUMENTO(P_CODFIL VARCHAR, P_TIPPED CHAR, P_NUMPED VARCHAR)
RETURNS SETOF TT_IOR LANGUAGE plpgsql STABLE ROWS 50 AS $$
BEGIN
  RETURN QUERY SELECT * FROM TT_IOR
                WHERE CODFIL = P_CODFIL AND TIPPED = P_TIPPED AND NUMPED = P_NUMPED AND SERITE IS NULL;
END $$;
