-- What the order screen reads when it loads, starts, copies and checks documents.

-- Separation rows reached through the sale line that invoiced a document's line.
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS FILIVE VARCHAR(3);     -- sale line: branch
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS SEQIVE VARCHAR(10);    --   sale
ALTER TABLE TT_IVO ADD COLUMN IF NOT EXISTS NUMIVE NUMERIC(4);     --   line
CREATE INDEX IF NOT EXISTS IX_IVO_PEDIDO ON TT_IVO (FILPED, TIPPED, NUMPED);
CREATE INDEX IF NOT EXISTS IX_IVO_IVE ON TT_IVO (FILIVE, SEQIVE, NUMIVE);
