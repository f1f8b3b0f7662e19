-- The delivery types as the DAV search shows them, and the comanda mark of the demo documents.
SET client_encoding = 'UTF8';

INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODCHR, CODINT, DESDOM) VALUES
    ('ORC', 'TIPENT', '0', '0', 0, 'Cliente Leva'),
    ('ORC', 'TIPENT', '1', '1', 1, 'Entrega Direta'),
    ('ORC', 'TIPENT', '2', '2', 2, 'Loja Entrega'),
    ('ORC', 'TIPENT', '3', '3', 3, 'Retira no Depósito'),
    ('ORC', 'TIPENT', '4', '4', 4, 'Em Outra Loja'),
    ('ORC', 'TIPENT', '5', '5', 5, 'Entrega Futura'),
    ('ORC', 'TIPENT', '6', '6', 6, 'Apenas Orçamento'),
    ('ORC', 'TIPENT', '7', '7', 7, 'Venda sob Encomenda')
ON CONFLICT DO NOTHING;

UPDATE TT_ORC SET COMAND = CASE WHEN NUMBLO IS NULL THEN 'F' ELSE 'T' END WHERE COMAND IS NULL OR NUMBLO IS NOT NULL;
