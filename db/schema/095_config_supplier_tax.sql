-- Typed configuration parameters and the supplier-tax simulation (queue, calculated taxes and
-- the source data they are computed from).
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- TT_PCS: declared configuration parameters
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_PCS (
    ID_PCS              NUMERIC(10)     NOT NULL,   -- key
    NOMPCS              VARCHAR(30)     NOT NULL,   -- parameter name
    TIPPCS              CHAR(1)         NOT NULL,   -- "T" text, "N" numeric, "I" integer, "B" boolean, "D" date
    PCSATI              CHAR(1)         DEFAULT 'T',-- active
    PCSGER              CHAR(1)         DEFAULT 'T',-- may have a general value
    PCSFIL              CHAR(1)         DEFAULT 'F',-- may have a value per branch
    PCSECF              CHAR(1)         DEFAULT 'F',-- may have a value per fiscal printer
    PCSSER              CHAR(1)         DEFAULT 'F',-- may have a value per series
    DESPCS              VARCHAR(100),               -- description
    CONSTRAINT PK_PCS PRIMARY KEY (ID_PCS),
    CONSTRAINT CK_PCS_TIPPCS CHECK (TIPPCS IN ('T', 'N', 'I', 'B', 'D'))
);
COMMENT ON TABLE TT_PCS IS 'Parâmetros de configuração do sistema';

-- ---------------------------------------------------------------------------
-- TT_IPC: values of the configuration parameters, one per level
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_IPC (
    ID_IPC              NUMERIC(10)     NOT NULL,   -- key
    ID_PCS              NUMERIC(10)     NOT NULL,   -- the parameter
    IPCATI              CHAR(1)         DEFAULT 'T',-- active
    FILIPC              VARCHAR(3),                 -- branch, or null
    FILECF              VARCHAR(3),                 -- fiscal printer's branch, or null
    NUMECF              VARCHAR(3),                 -- fiscal printer's number, or null
    CODSER              VARCHAR(3),                 -- series, or null
    VLRTXT              VARCHAR(254),               -- text value
    VLRNUM              NUMERIC(18,4),              -- numeric value
    VLRINT              NUMERIC(10),                -- integer value
    VLRBOO              CHAR(1),                    -- boolean value ("T" true)
    VLRDAT              TIMESTAMP(0),               -- date value
    CONSTRAINT PK_IPC PRIMARY KEY (ID_IPC),
    CONSTRAINT FK_IPC_PCS FOREIGN KEY (ID_PCS) REFERENCES TT_PCS (ID_PCS)
);
CREATE INDEX IF NOT EXISTS IX_IPC_PCS ON TT_IPC (ID_PCS);
COMMENT ON TABLE TT_IPC IS 'Valores dos parâmetros de configuração';

-- ---------------------------------------------------------------------------
-- Configuration switches of the purchase simulation
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS FILCMP             VARCHAR(3);          -- purchasing branch
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS FPV_PRECO_SIMULADO CHAR(1) DEFAULT 'F'; -- purchase simulation on

-- ---------------------------------------------------------------------------
-- Products, grades, tax rules and partners: the columns the simulation reads
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_PRO (
    FILMAT              VARCHAR(3)      NOT NULL,   -- product key: branch part
    CODMAT              VARCHAR(5)      NOT NULL,   -- product key: code
    CONSTRAINT PK_PRO PRIMARY KEY (FILMAT, CODMAT)
);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS DESMAT  VARCHAR(60);     -- description
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS ORIPRO  NUMERIC(1);      -- origin of the goods
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS TIPPRO  CHAR(1);         -- kind of product
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS SUBFRE  CHAR(1);         -- freight under tax substitution
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS DESFRE  CHAR(1);         -- freight shown apart
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS SIGNAT  NUMERIC(5);      -- record signature (negative: inactive)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODRGC  NUMERIC(4);      -- tax rule (TD_RGC)
COMMENT ON TABLE TT_PRO IS 'Produtos';

CREATE TABLE IF NOT EXISTS TT_GRA (
    FILMAT              VARCHAR(3)      NOT NULL,   -- product key: branch part
    CODMAT              VARCHAR(5)      NOT NULL,   -- product key: code
    CODCOR              NUMERIC(5)      NOT NULL,   -- colour
    CODTAM              NUMERIC(5)      NOT NULL,   -- size
    CONSTRAINT PK_GRA PRIMARY KEY (FILMAT, CODMAT, CODCOR, CODTAM)
);
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS PESBRU  NUMERIC(12,4);   -- gross weight
COMMENT ON TABLE TT_GRA IS 'Grades de produtos (cor e tamanho)';

ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DESCON       NUMERIC(7,4);  -- supplier's discount %
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODFRE       NUMERIC(4);    -- freight table
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODFRE_ENC   NUMERIC(4);    -- freight table of charges
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CONTRIBUINTE CHAR(1) DEFAULT 'T'; -- ICMS taxpayer

-- ---------------------------------------------------------------------------
-- TT_IFO: supplier tax data of a product, per supplier and origin state
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_IFO (
    CODFIL              VARCHAR(3)      NOT NULL,   -- own key: branch part
    SEQUEN              NUMERIC(10)     NOT NULL,   -- own key: sequence
    FILMAT              VARCHAR(3)      NOT NULL,   -- product
    CODMAT              VARCHAR(5)      NOT NULL,
    FILFOR              VARCHAR(3)      NOT NULL,   -- supplier
    CODFOR              VARCHAR(6)      NOT NULL,
    UF_ORI              VARCHAR(2)      NOT NULL,   -- supplier's origin state
    FLGSUB              CHAR(1)         DEFAULT 'F',-- tax substitution ("D" by the buyer)
    ICMTIP              CHAR(1)         DEFAULT '0',-- ICMS taxation type
    PERIPI              NUMERIC(7,4)    DEFAULT 0,  -- IPI %
    PERICM_INT_ORIG     NUMERIC(7,4)    DEFAULT 0,  -- internal ICMS % at origin
    PERICM_INT_DEST     NUMERIC(7,4)    DEFAULT 0,  -- internal ICMS % at destination
    PERICM_FOR_DEST     NUMERIC(7,4)    DEFAULT 0,  -- interstate ICMS % to the destination
    REDICM              NUMERIC(7,4)    DEFAULT 0,  -- ICMS base reduction %
    FLGRED_ICM_P_ST     CHAR(1)         DEFAULT 'F',-- reduction also on the ST base
    PERMVA              NUMERIC(7,4)    DEFAULT 0,  -- MVA %
    ORIPRO              NUMERIC(1)      DEFAULT 0,  -- origin of the goods
    CONSTRAINT PK_IFO PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS IX_IFO_MAT ON TT_IFO (FILMAT, CODMAT);
CREATE INDEX IF NOT EXISTS IX_IFO_FOR ON TT_IFO (FILFOR, CODFOR);
COMMENT ON TABLE TT_IFO IS 'Impostos de fornecedores por produto';

-- ---------------------------------------------------------------------------
-- TT_PXF: simulated purchase of a product grade from a supplier
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_PXF (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    FILFOR              VARCHAR(3)      NOT NULL,
    CODFOR              VARCHAR(6)      NOT NULL,
    TIPFOR              CHAR(1)         NOT NULL,   -- "F" supplier
    PRESIM              NUMERIC(15,4)   DEFAULT 0,  -- simulated price
    DACSIM              NUMERIC(7,4)    DEFAULT 0,  -- surcharge %
    FRESIM              NUMERIC(15,4)   DEFAULT 0,  -- freight
    CONSTRAINT PK_PXF PRIMARY KEY (FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR, TIPFOR)
);
COMMENT ON TABLE TT_PXF IS 'Simulação de compra por fornecedor';

-- ---------------------------------------------------------------------------
-- TT_IFC: calculated supplier taxes
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_IFC (
    FILMAT              VARCHAR(3)      NOT NULL,   -- product
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              INTEGER         NOT NULL,   -- colour
    CODTAM              INTEGER         NOT NULL,   -- size
    FILFOR              VARCHAR(3)      NOT NULL,   -- supplier
    CODFOR              VARCHAR(6)      NOT NULL,
    UF_ORI              VARCHAR(2)      NOT NULL,   -- supplier's origin state
    FILCMP              VARCHAR(3)      NOT NULL,   -- purchasing branch
    OUTTAX              NUMERIC(15,4),
    VLRFRE              NUMERIC(15,4),
    VLRSEG              NUMERIC(15,4),
    BASIPI              NUMERIC(15,4),
    VLRIPI              NUMERIC(15,4),
    VLRIPIFRE           NUMERIC(15,4),
    BASICM              NUMERIC(15,4),
    VLRICM              NUMERIC(15,4),
    BAS_ST              NUMERIC(15,4),
    VLR_ST              NUMERIC(15,4),
    PERICM              NUMERIC(15,4),
    LUCMVA              NUMERIC(15,4),
    DESRAT              NUMERIC(15,4),
    REDICM              NUMERIC(15,4),
    CONSTRAINT PK_IFC PRIMARY KEY (FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR, UF_ORI, FILCMP)
);
COMMENT ON TABLE TT_IFC IS 'Impostos de fornecedores calculados';

-- ---------------------------------------------------------------------------
-- TM_IFC: queue of changes that affect the calculated supplier taxes
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TM_IFC (
    ORIGEM              VARCHAR(10)     NOT NULL,   -- origin code (DFIL, IFO, PRO, PXF, CLI, IFC, CFG, DFRE, GRA, DRGC)
    REGIST              VARCHAR(60),                -- key of what changed, laid out by origin
    FLGEST              CHAR(1)         DEFAULT 'N',-- "N" new, "P" taken by a run
    USERID              VARCHAR(20)                 -- database session that took the row
);
CREATE INDEX IF NOT EXISTS IX_MIFC_FLGEST ON TM_IFC (FLGEST);
COMMENT ON TABLE TM_IFC IS 'Fila de atualização de impostos de fornecedores';
