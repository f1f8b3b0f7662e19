-- What "Manutenção de Notas" shows of each invoice line besides its quantities and main taxes:
-- the external number, the export mark, the kind of link and of product, and the import
-- declaration the line came in with.

ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS NUMEXT  VARCHAR(20);     -- number of the line outside the store
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS EXPORT  CHAR(1) DEFAULT 'F'; -- "T": goes to the exports
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS VINCUL  CHAR(1);         -- link of the line (TT_DOM IVE/VINCUL)
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS TIPPRO  CHAR(1);         -- kind of product (TT_DOM IVE/TIPPRO)

-- Import declarations of the goods bought abroad.
CREATE TABLE IF NOT EXISTS TT_OIP (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    DOCIMP              VARCHAR(20),                -- number of the declaration
    DATOPE              TIMESTAMP(0),               -- registered on
    TIPDOC              CHAR(1),                    -- kind of document (TT_DOM OIP/TIPDOC)
    CONSTRAINT PK_OIP PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_OIP IS 'Declarações de importação';

-- The descriptions the line grid shows for its coded columns.
INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODCHR, CODINT, DESDOM) VALUES
    ('IVE', 'ICMTIP', 'T', 'T', NULL, 'TRIBUTADO'),
    ('IVE', 'ICMTIP', 'I', 'I', NULL, 'ISENTO'),
    ('IVE', 'ICMTIP', 'N', 'N', NULL, 'NÃO TRIBUTADO'),
    ('IVE', 'ICMTIP', 'F', 'F', NULL, 'SUBSTITUIÇÃO TRIBUTÁRIA'),
    ('IVE', 'VINCUL', 'N', 'N', NULL, 'SEM VÍNCULO'),
    ('IVE', 'VINCUL', 'D', 'D', NULL, 'DEVOLUÇÃO'),
    ('IVE', 'VINCUL', 'T', 'T', NULL, 'TROCA'),
    ('IVE', 'SITKIT', '1', '1', NULL, 'CABEÇALHO DO KIT'),
    ('IVE', 'SITKIT', '2', '2', NULL, 'ITEM NORMAL'),
    ('IVE', 'SITKIT', '3', '3', NULL, 'COMPONENTE DO KIT'),
    ('IVE', 'SITMOV', 'N', 'N', NULL, 'NORMAL'),
    ('IVE', 'SITMOV', 'C', 'C', NULL, 'CANCELADO'),
    ('IVE', 'LANEST', 'S', 'S', NULL, 'SAIU DO ESTOQUE'),
    ('IVE', 'LANEST', 'R', 'R', NULL, 'RESERVADO'),
    ('IVE', 'LANEST', 'C', 'C', NULL, 'CONSUMIDO'),
    ('IVE', 'LANEST', 'N', 'N', NULL, 'NÃO MOVIMENTA'),
    ('IVE', 'TIPPRO', 'P', 'P', NULL, 'PRODUTO'),
    ('IVE', 'TIPPRO', 'S', 'S', NULL, 'SERVIÇO'),
    ('IVE', 'TIP001', 'M', 'M', NULL, 'MERCADORIA (ICMS)'),
    ('IVE', 'TIP001', 'S', 'S', NULL, 'SERVIÇO (ISS)'),
    ('IVE', 'TRAIMP', '0', '0', NULL, 'SEM TRÂNSITO'),
    ('IVE', 'TRAIMP', '1', '1', NULL, 'EM TRÂNSITO'),
    ('IVE', 'TRAIMP', '2', '2', NULL, 'DESEMBARAÇADO'),
    ('OIP', 'TIPDOC', '0', '0', NULL, 'DECLARAÇÃO DE IMPORTAÇÃO'),
    ('OIP', 'TIPDOC', '1', '1', NULL, 'DECLARAÇÃO SIMPLIFICADA')
ON CONFLICT DO NOTHING;
