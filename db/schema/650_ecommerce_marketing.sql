-- Online-store sales control and marketing-integration flags: the shipping data and situation of
-- an online-store document (TT_ORC), its payment receipts (TT_RDV), the authorised electronic
-- document of a sale (TT_VEN.FLGNFE), and the flags another process reads to hand a sale to the
-- marketing platform (RDSINT, RDSENV, RDSDTI). The texts of the document's type, state and
-- online-store situation (TT_DOM, file "ORC") that the control's list joins.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

ALTER TABLE TT_ORC ADD COLUMN IF NOT EXISTS ENVECO  CHAR(1)       DEFAULT 'F'; -- "T": still to be shipped
ALTER TABLE TT_ORC ADD COLUMN IF NOT EXISTS DATENV  TIMESTAMP(0);              -- sent to the customer
ALTER TABLE TT_ORC ADD COLUMN IF NOT EXISTS PRZENT  NUMERIC(4);                -- days to delivery
ALTER TABLE TT_ORC ADD COLUMN IF NOT EXISTS CODRAS  VARCHAR(30);               -- tracking code
ALTER TABLE TT_ORC ADD COLUMN IF NOT EXISTS CODSVE  VARCHAR(10);               -- postal service code (up to 5)
ALTER TABLE TT_ORC ADD COLUMN IF NOT EXISTS RDSINT  CHAR(1)       DEFAULT 'F'; -- "T": hand to the marketing platform
ALTER TABLE TT_ORC ADD COLUMN IF NOT EXISTS RDSENV  VARCHAR(2);                -- empty not sent, E sent, T/TC finished
ALTER TABLE TT_ORC ADD COLUMN IF NOT EXISTS RDSDTI  TIMESTAMP(0);              -- scheduled for
ALTER TABLE TT_ORC ADD COLUMN IF NOT EXISTS ORIVEN  NUMERIC(4);                -- origin of the sale (TD_ORI)

-- the receipts of an online-store document, as the store's payment service reports them
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS TIPRDV  CHAR(1);                   -- kind (TT_DOM RDV/TIPRDV)
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS NUMDOC  VARCHAR(30);
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS DATVEN  TIMESTAMP(0);              -- due date
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS DATEMI  TIMESTAMP(0);              -- issued at
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS VLRDOC  NUMERIC(15,2);
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS QTDPAR  NUMERIC(3);
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS VLRJUR  NUMERIC(15,2);
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS DATPAG  TIMESTAMP(0);              -- paid at
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS NUMAUT  VARCHAR(20);
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS ID_TRN  VARCHAR(40);               -- NSU / transaction id
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS NUMCPV  VARCHAR(20);               -- voucher
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS NUMTRN  VARCHAR(40);               -- TID
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS NUMCAR  VARCHAR(20);               -- card (masked)
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS CODNAC  VARCHAR(3);                -- issuer's nationality
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS LOGREF  VARCHAR(20);
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS BANEMI  VARCHAR(3);                -- issuer's bank
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS CIDTIT  VARCHAR(40);               -- holder's city
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS ENDTIT  VARCHAR(80);               -- holder's address
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS CEPTIT  VARCHAR(8);
ALTER TABLE TT_RDV ADD COLUMN IF NOT EXISTS ESTTIT  VARCHAR(2);

ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FLGNFE  CHAR(1);                   -- electronic document: "1" authorised

INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODCHR, CODINT, DESDOM) VALUES
    ('ORC', 'TIPPED', 'O', 'O', NULL, 'DAV'),
    ('ORC', 'TIPPED', 'S', 'S', NULL, 'DAV-OS'),
    ('ORC', 'TIPPED', 'P', 'P', NULL, 'Pré-Venda'),
    ('ORC', 'FLGEST', 'A', 'A', NULL, 'Em Aberto'),
    ('ORC', 'FLGEST', 'R', 'R', NULL, 'Reservado'),
    ('ORC', 'FLGEST', 'E', 'E', NULL, 'Faturado'),
    ('ORC', 'FLGEST', 'C', 'C', NULL, 'Cancelado'),
    ('ORC', 'FLGEST', 'O', 'O', NULL, 'Concluído'),
    ('ORC', 'FLGEST', 'X', 'X', NULL, 'Em Retirada'),
    ('ORC', 'FLGEST', 'Y', 'Y', NULL, 'Retirada Concluída'),
    -- the online-store situations the control moves between (with P, E and R): awaiting the
    -- payment's approval, and invoiced waiting to be shipped
    ('ORC', 'FLGECO', 'T', 'T', NULL, 'Aguardando aprovação'),
    ('ORC', 'FLGECO', 'F', 'F', NULL, 'Faturado')
ON CONFLICT DO NOTHING;
