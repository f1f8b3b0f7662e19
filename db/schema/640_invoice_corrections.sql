-- "Manutenção de Notas": the electronic document of an invoice, its change log, the
-- authorisations given to it and to its DAVs, its additional sellers, its correction letters,
-- the commissions its corrections reopen, and what its second copy prints.

-- The electronic document of the sale: protocols and dates at the SEFAZ, the NFS-e number and
-- the SAT cancellation.
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS PROAUT  VARCHAR(20);     -- authorisation protocol
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS DATAUT  TIMESTAMP(0);    --   and its date
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS PROCAN  VARCHAR(20);     -- cancellation protocol
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS DATCAN  TIMESTAMP(0);    --   and its date
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS NUMNFS  VARCHAR(15);     -- NFS-e number given by the city
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CHVCAN  VARCHAR(44);     -- SAT: key of the cancellation
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS SATCAN  VARCHAR(6);      -- SAT: CF-e number of the cancellation
-- What the second copy prints of the transport.
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FILTRA  VARCHAR(3);      -- carrier (TV_TRA)
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CODTRA  VARCHAR(6);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS NUMVOL  NUMERIC(6);      -- volumes
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS ESPECI  VARCHAR(20);     --   their kind,
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS MARCAS  VARCHAR(20);     --   mark
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS NUMCON  VARCHAR(20);     --   and numbering
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS PESBRU  NUMERIC(12,3);   -- gross weight
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS PESLIQ  NUMERIC(12,3);   -- net weight

-- The line's own discount or surcharge as a percentage (the second copy's tax base).
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS DESCON  NUMERIC(7,4);

-- Change log of a sale: one row per change, with the access that made it.
CREATE SEQUENCE IF NOT EXISTS sqlven START 1;
CREATE TABLE IF NOT EXISTS TL_VEN (
    FILVEN              VARCHAR(3)      NOT NULL,   -- the sale (TT_VEN.CODFIL, SEQUEN)
    SEQVEN              VARCHAR(10)     NOT NULL,
    SEQUEN              NUMERIC(10)     NOT NULL DEFAULT NEXTVAL('sqlven'),
    DATOPE              TIMESTAMP(0),
    FILUSU              VARCHAR(3),                 -- who changed it (TT_USU)
    CODUSU              VARCHAR(3),
    CODUID              NUMERIC(10),                -- the access (TT_UID)
    MSGLOG              TEXT,                       -- what changed
    CONSTRAINT PK_LVEN PRIMARY KEY (FILVEN, SEQVEN, SEQUEN)
);
COMMENT ON TABLE TL_VEN IS 'Alterações das vendas';

-- An authorisation given to a sale itself (its own key), besides those given to a DAV.
ALTER TABLE TT_AUT ADD COLUMN IF NOT EXISTS SEQVEN  VARCHAR(10);     -- the sale (CODFIL, SEQVEN)
CREATE INDEX IF NOT EXISTS I_AUT_VEN ON TT_AUT (CODFIL, SEQVEN);

-- Additional sellers of a sale. The DAV's sellers (TT_VDD) name the seller FILVEN/CODVEN; here
-- FILVEN/SEQVEN name the sale and FILVDD/CODVDD the seller. A row added by the screen gets its
-- number and the type "O" from the defaults, so the sale lists it again.
CREATE SEQUENCE IF NOT EXISTS sqvdv START 1;
CREATE TABLE IF NOT EXISTS TT_VDV (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch that added the row
    SEQUEN              VARCHAR(10)     NOT NULL DEFAULT LPAD(NEXTVAL('sqvdv')::TEXT, 10, ' '),
    FILPED              VARCHAR(3),                 -- the DAV it came from, if any
    TIPPED              CHAR(1),
    NUMPED              VARCHAR(8),
    FILVEN              VARCHAR(3),                 -- the sale (TT_VEN.CODFIL, SEQUEN)
    SEQVEN              VARCHAR(10),
    DATINC              TIMESTAMP(0)    DEFAULT LOCALTIMESTAMP(0),
    FILVDD              VARCHAR(3),                 -- the seller (TT_USU)
    CODVDD              VARCHAR(6),
    TIPVDD              CHAR(1)         DEFAULT 'O',
    CONSTRAINT PK_VDV PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_VDV_VEN ON TT_VDV (FILVEN, SEQVEN);
COMMENT ON TABLE TT_VDV IS 'Vendedores adicionais das vendas';

-- Commissions of a sale's sellers and indicator: A open, 2 authorised, P paid, C cancelled
-- (a cancelled one is computed again by the commission screen).
CREATE SEQUENCE IF NOT EXISTS sqcms START 1;
CREATE TABLE IF NOT EXISTS TT_CMS (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL DEFAULT LPAD(NEXTVAL('sqcms')::TEXT, 10, ' '),
    FILREC              VARCHAR(3),                 -- the sale (TT_VEN.CODFIL, SEQUEN)
    SEQREC              VARCHAR(10),
    FILVEN              VARCHAR(3),                 -- the seller (TT_USU) or
    CODVEN              VARCHAR(6),
    FILGUI              VARCHAR(3),                 -- the indicator (TT_CLI)
    CODGUI              VARCHAR(6),
    VLRCMS              NUMERIC(14,2),
    DATOPE              TIMESTAMP(0),
    FLGEST              CHAR(1)         DEFAULT 'A',
    CONSTRAINT PK_CMS PRIMARY KEY (CODFIL, SEQUEN),
    CONSTRAINT CK_CMS_FLGEST CHECK (FLGEST IN ('A', '2', 'P', 'C'))
);
CREATE INDEX IF NOT EXISTS I_CMS_REC ON TT_CMS (FILREC, SEQREC);
COMMENT ON TABLE TT_CMS IS 'Comissões das vendas';

-- What a correction letter also keeps: the branch that wrote it, who issued it ("S" SEFAZ, "R"
-- Receita Federal), when the SEFAZ received it and its protocol.
ALTER TABLE TT_CEE ADD COLUMN IF NOT EXISTS CODFIL  VARCHAR(3);
ALTER TABLE TT_CEE ADD COLUMN IF NOT EXISTS INDEMI  CHAR(1) DEFAULT 'S';
ALTER TABLE TT_CEE ADD COLUMN IF NOT EXISTS DATREG  TIMESTAMP(0);
ALTER TABLE TT_CEE ADD COLUMN IF NOT EXISTS PROTOC  VARCHAR(20);

-- The additional services sold with a sale's lines, by the sale.
CREATE OR REPLACE VIEW TV_SAV AS
SELECT SAV.*, SAD.DESSAD, IVE.CODFIL AS VEN_CODFIL, IVE.SEQUEN AS VEN_SEQUEN, IVE.NUMITE AS VEN_NUMITE
  FROM TT_SAV SAV
 INNER JOIN TT_IOR IOR ON IOR.CODFIL = SAV.FILPED AND IOR.TIPPED = SAV.TIPPED AND IOR.NUMPED = SAV.NUMPED
                      AND IOR.NUMITE = SAV.NUMITE
 INNER JOIN TT_IVE IVE ON IVE.CODFIL = IOR.FILIVE AND IVE.SEQUEN = IOR.SEQIVE AND IVE.NUMITE = IOR.NUMIVE
  LEFT JOIN TD_SAD SAD ON SAD.CODTAB = SAV.CODSAD;
COMMENT ON VIEW TV_SAV IS 'Serviços adicionais vendidos';
