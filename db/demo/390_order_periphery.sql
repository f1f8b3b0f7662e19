-- Pharmacy data of the order screen: a list of medicines whose prescription is retained, a few
-- doctors for the doctors' search, and an exempt entity among the customers.
INSERT INTO TD_LPC (CODTAB, DESLPC, LPCATI, TIPRCE) VALUES
    (3, 'MEDICAMENTOS DE RECEITA RETIDA', 'T', 'T')
ON CONFLICT DO NOTHING;

INSERT INTO TT_DOU (CODFIL, NOMDOU, CODCRM, UF_CRM)
SELECT v.CODFIL, v.NOMDOU, v.CODCRM, v.UF_CRM
  FROM (VALUES ('001', 'ANTONIO CARLOS PEREIRA', '104233', 'SP'),
               ('001', 'MARIA HELENA SOUZA', '87120', 'SP'),
               ('001', 'ROBERTO ALVES LIMA', '52311', 'RJ')) AS v (CODFIL, NOMDOU, CODCRM, UF_CRM)
 WHERE NOT EXISTS (SELECT 1 FROM TT_DOU DOU WHERE DOU.NOMDOU = v.NOMDOU);
