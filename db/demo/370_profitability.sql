-- Profitability and plans: the financial rate of the store, the commission base and formula of
-- the plans with their descriptions and the cash plan's external code.
SET client_encoding = 'UTF8';

UPDATE TT_CFG SET TAXFIN = 2.5, PRAFIN = 30;

INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODCHR, CODINT, DESDOM) VALUES
    ('PLA', 'COMSOB', '0', '0', 0, 'Valor Vendido'),
    ('PLA', 'COMSOB', '1', '1', 1, 'Valor Recebido'),
    ('PLA', 'COMSOB', '2', '2', 2, 'Lucro Bruto'),
    ('PLA', 'FORMUL', '0', '0', 0, 'Percentual do Produto'),
    ('PLA', 'FORMUL', '1', '1', 1, 'Percentual do Vendedor'),
    ('PLA', 'FORMUL', '2', '2', 2, 'Percentual do Plano'),
    ('PLA', 'FORMUL', '3', '3', 3, 'Percentual do Vendedor x Plano'),
    ('PLA', 'FORMUL', '4', '4', 4, 'Tabela de Comissão do Vendedor'),
    ('PLA', 'FORMUL', '5', '5', 5, 'Percentual da Classe'),
    ('PLA', 'FORMUL', '6', '6', 6, 'Faixa de Desconto do Vendedor')
ON CONFLICT DO NOTHING;

-- the commission of every plan: on the value sold, at the product's percentage (plan 3 is kept
-- to customers of category 1 = 2)
UPDATE TT_PLA SET COMSOB = 0, FORMUL = 0 WHERE FORMUL IS NULL;
UPDATE TT_PLA SET CODEXT = '0000000001' WHERE FILPGT = '001' AND CODPGT = '  1';
