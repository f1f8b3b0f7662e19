-- What prices an order line beyond the price table: the promotions' registration time, lot,
-- minimum quantity (their quantity limit is QTDMAX), the lot of a sale line, and the server
-- functions the pricing calls: the quantity sold to a customer in a period (TOTALVENDA) and
-- the cost of a grade item at a date (CUSTODATA).
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

ALTER TABLE TT_CPM ADD COLUMN IF NOT EXISTS DATINC TIMESTAMP(0) DEFAULT LOCALTIMESTAMP(0); -- registered
ALTER TABLE TT_CPM ADD COLUMN IF NOT EXISTS FILLOT VARCHAR(3);    -- lot (TT_LOT); null: any lot
ALTER TABLE TT_CPM ADD COLUMN IF NOT EXISTS SEQLOT VARCHAR(10);
ALTER TABLE TT_CPM ADD COLUMN IF NOT EXISTS QTDMIN NUMERIC(15,4); -- minimum quantity of the order (0 or null: none)

ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS FILLOT VARCHAR(3);    -- lot sold (TT_LOT)
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS SEQLOT VARCHAR(10);

-- The quantity of a grade item sold between two days (both included) by a branch (null: any)
-- to a customer (null: any): the lines of posted sales ("E" invoiced, "R" reserved) less the
-- lines of returns. The four further arguments (seller, plan, price table, series) narrow
-- the sales when given.
CREATE OR REPLACE FUNCTION totalvenda(p_inicio timestamp, p_fim timestamp, p_filmat varchar, p_codmat varchar,
                                      p_codcor numeric, p_codtam numeric, p_codfil varchar,
                                      p_filven varchar, p_codven varchar, p_filpgt varchar, p_codpgt varchar,
                                      p_filcli varchar, p_codcli varchar) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT COALESCE(SUM(CASE WHEN NAT.TIPNAT = 'D' THEN -1 ELSE 1 END * COALESCE(IVE.QTDMOV, IVE.QTDITE)), 0)
    FROM TT_IVE IVE
   INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN
    LEFT OUTER JOIN TD_NAT NAT ON NAT.CODTAB = VEN.NATURE
   WHERE IVE.FILMAT = p_filmat AND IVE.CODMAT = p_codmat AND IVE.CODCOR = p_codcor AND IVE.CODTAM = p_codtam
     AND VEN.DATVEN >= TRUNC(p_inicio) AND VEN.DATVEN < TRUNC(p_fim) + INTERVAL '1 day'
     AND (VEN.FLGEST IN ('E', 'R') OR NAT.TIPNAT = 'D')
     AND (p_codfil IS NULL OR VEN.CODFIL = p_codfil)
     AND (p_filcli IS NULL OR (VEN.FILCLI = p_filcli AND VEN.CODCLI = p_codcli))
     AND (p_filven IS NULL OR (VEN.FILVEN = p_filven AND VEN.CODVEN = p_codven))
     AND (p_filpgt IS NULL OR (VEN.FILPGT = p_filpgt AND VEN.CODPGT = p_codpgt)));
END
$$;

-- The unit cost of a grade item in a branch at a moment, by kind: "1" the managerial average
-- cost, "2" the fiscal average cost, anything else the replacement cost of the last purchase
-- of the item entered by then (0 when there is none).
CREATE OR REPLACE FUNCTION custodata(p_tipo varchar, p_data timestamp, p_filmat varchar, p_codmat varchar,
                                     p_codcor numeric, p_codtam numeric, p_codfil varchar, p_modo numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_tipo = '1' THEN
    RETURN customedio(p_codfil, p_filmat, p_codmat, p_codcor, p_codtam, 2, p_data);
  ELSIF p_tipo = '2' THEN
    RETURN customedio(p_codfil, p_filmat, p_codmat, p_codcor, p_codtam, 4, p_data);
  END IF;
  RETURN COALESCE((SELECT ICO.CUSREP FROM TT_ICO ICO
                    WHERE ICO.FILMAT = p_filmat AND ICO.CODMAT = p_codmat
                      AND ICO.CODCOR = p_codcor AND ICO.CODTAM = p_codtam
                    ORDER BY ICO.CODFIL = p_codfil DESC, ICO.SEQUEN DESC, ICO.NUMITE DESC
                    LIMIT 1), 0);
END
$$;

