-- Stock per branch and warehouse, stock and cost movements, kits, lots, pending orders,
-- characteristics of products and customers, custom fields of the data dictionary and the
-- server functions the stock statements call.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- Products and grade items: the columns the stock and label statements read
-- ---------------------------------------------------------------------------
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS DESMAT  VARCHAR(60);     -- description
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS REFBAS  VARCHAR(20);     -- base reference (all items of the product)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS ESPMAT  VARCHAR(60);     -- especificação do material
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODDEP  NUMERIC(4);      -- department (TD_DEP)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODCL1  NUMERIC(4);      -- class 1 (TD_CL1)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODCL2  NUMERIC(4);      -- class 2 (TD_CL2)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODCL3  NUMERIC(4);      -- class 3 (TD_CL3)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODCL4  NUMERIC(4);      -- class 4 (TD_CL4)

ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS REFPRO  VARCHAR(20);     -- reference of the item
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS CODFIL  VARCHAR(3);      -- branch the item was registered at
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS LOCALI  VARCHAR(40);     -- default location in the store
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS ITEDIV  VARCHAR(40);     -- division
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS ITESUB  VARCHAR(40);     -- subdivision
CREATE INDEX IF NOT EXISTS IX_GRA_REFPRO ON TT_GRA (REFPRO);

CREATE TABLE IF NOT EXISTS TT_EAN (
    CODEAN              VARCHAR(14)     NOT NULL,   -- barcode
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    CONSTRAINT PK_EAN PRIMARY KEY (CODEAN),
    CONSTRAINT FK_EAN_GRA FOREIGN KEY (FILMAT, CODMAT, CODCOR, CODTAM) REFERENCES TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM)
);
COMMENT ON TABLE TT_EAN IS 'Códigos de barras dos itens';

-- The item view the stock statements join.
CREATE OR REPLACE VIEW TV_VAR AS
SELECT GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, GRA.REFPRO, PRO.DESMAT, PRO.REFBAS
  FROM TT_GRA GRA
       INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT;

-- Classification of every grade item (department, classes, descriptions).
CREATE OR REPLACE VIEW TV_IPR AS
SELECT GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, GRA.REFPRO,
       PRO.DESMAT, PRO.ESPMAT, GRA.ITEDIV, GRA.ITESUB,
       DEP.DESDEP AS DEPART, CL1.CLASS1, CL2.CLASS2, CL3.CLASS3, CL4.CLASS4
  FROM TT_GRA GRA
       INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT
       LEFT OUTER JOIN TD_DEP DEP ON DEP.CODTAB = PRO.CODDEP
       LEFT OUTER JOIN TD_CL1 CL1 ON CL1.CODTAB = PRO.CODCL1
       LEFT OUTER JOIN TD_CL2 CL2 ON CL2.CODTAB = PRO.CODCL2
       LEFT OUTER JOIN TD_CL3 CL3 ON CL3.CODTAB = PRO.CODCL3
       LEFT OUTER JOIN TD_CL4 CL4 ON CL4.CODTAB = PRO.CODCL4;

-- ---------------------------------------------------------------------------
-- Size sub-units: a size sold in a sub-unit of the stock size
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_SUB (
    CODTAB              NUMERIC(4)      NOT NULL,   -- sub-unit code
    DESSUB              VARCHAR(40),
    CODSAL              NUMERIC(5),                 -- size whose balance the sub-unit draws on
    CONSTRAINT PK_DSUB PRIMARY KEY (CODTAB)
);
COMMENT ON TABLE TD_SUB IS 'Subunidades de Estoque';

CREATE TABLE IF NOT EXISTS TT_SUB (
    CODITE              NUMERIC(5)      NOT NULL,   -- size sold in the sub-unit
    CODSUB              NUMERIC(4)      NOT NULL,   -- the sub-unit (TD_SUB)
    FATCON              NUMERIC(15,6)   DEFAULT 1,  -- sub-units per stock unit
    CONSTRAINT PK_SUB PRIMARY KEY (CODITE, CODSUB),
    CONSTRAINT FK_SUB_DSUB FOREIGN KEY (CODSUB) REFERENCES TD_SUB (CODTAB)
);
COMMENT ON TABLE TT_SUB IS 'Tamanhos em Subunidades';

-- ---------------------------------------------------------------------------
-- TT_SAL: stock per branch, grade item and warehouse
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_SAL (
    CODFIL              VARCHAR(3)      NOT NULL,
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    CODMUL              NUMERIC(4)      NOT NULL,   -- warehouse (TD_MUL; 0 the main one)
    CONSTRAINT PK_SAL PRIMARY KEY (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL)
);
ALTER TABLE TT_SAL ADD COLUMN IF NOT EXISTS QTDEST  NUMERIC(15,4) DEFAULT 0; -- quantity
ALTER TABLE TT_SAL ADD COLUMN IF NOT EXISTS RESERV  NUMERIC(15,4) DEFAULT 0; -- reserved
ALTER TABLE TT_SAL ADD COLUMN IF NOT EXISTS PRECMP  NUMERIC(15,4);           -- unit purchase cost
ALTER TABLE TT_SAL ADD COLUMN IF NOT EXISTS REPCMP  NUMERIC(15,4);           -- unit replacement cost
ALTER TABLE TT_SAL ADD COLUMN IF NOT EXISTS FRECMP  NUMERIC(15,4);           -- unit freight cost
ALTER TABLE TT_SAL ADD COLUMN IF NOT EXISTS LOCALI  VARCHAR(40);             -- location in this warehouse
COMMENT ON TABLE TT_SAL IS 'Saldos de Estoque';

-- ---------------------------------------------------------------------------
-- TT_ICO: purchase items (costs of the movements)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_ICO (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              NUMERIC(10)     NOT NULL,   -- purchase
    NUMITE              NUMERIC(4)      NOT NULL,   -- item of the purchase
    CONSTRAINT PK_ICO PRIMARY KEY (CODFIL, SEQUEN, NUMITE)
);
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS FILMAT  VARCHAR(3);
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS CODMAT  VARCHAR(5);
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS CODCOR  NUMERIC(5);
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS CODTAM  NUMERIC(5);
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS QTDMOV  NUMERIC(15,4);   -- quantity bought
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS VLRMOV  NUMERIC(15,2);   -- value of the item
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS CUSREP  NUMERIC(15,4);   -- unit replacement cost
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS CUSFRE  NUMERIC(15,4);   -- unit freight cost
COMMENT ON TABLE TT_ICO IS 'Itens de Compra';

-- ---------------------------------------------------------------------------
-- TR_MOV: stock movements, one row per item, warehouse and moment; the balance after
-- a row is SALANT - QTDVEN + QTDCOM + QTDOUT - VENFIS
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TR_MOV (
    CODFIL              VARCHAR(3)      NOT NULL,
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    CODMUL              NUMERIC(4)      NOT NULL,
    DATMOV              TIMESTAMP(0)    NOT NULL,
    CONSTRAINT PK_MOV PRIMARY KEY (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, DATMOV)
);
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS SALANT  NUMERIC(15,4) DEFAULT 0; -- balance before
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS QTDVEN  NUMERIC(15,4) DEFAULT 0; -- sold
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS QTDCOM  NUMERIC(15,4) DEFAULT 0; -- bought
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS QTDOUT  NUMERIC(15,4) DEFAULT 0; -- other (signed)
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS VENFIS  NUMERIC(15,4) DEFAULT 0; -- fiscal sales
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS FILICO  VARCHAR(3);              -- purchase item
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS SEQICO  NUMERIC(10);
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS NUMICO  NUMERIC(4);
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS FILFRE  VARCHAR(3);              -- freight item
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS SEQFRE  NUMERIC(10);
ALTER TABLE TR_MOV ADD COLUMN IF NOT EXISTS NUMFRE  NUMERIC(4);
CREATE INDEX IF NOT EXISTS IX_MOV_DATMOV ON TR_MOV (DATMOV);
COMMENT ON TABLE TR_MOV IS 'Movimentos de Estoque';

-- ---------------------------------------------------------------------------
-- TT_KIT: components of a kit (a product sold as a set of other items)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_KIT (
    FILMAT              VARCHAR(3)      NOT NULL,   -- the kit
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    FILITE              VARCHAR(3)      NOT NULL,   -- the component
    CODITE              VARCHAR(5)      NOT NULL,
    CORITE              NUMERIC(5)      NOT NULL,
    TAMITE              NUMERIC(5)      NOT NULL,
    QTDITE              NUMERIC(15,4)   DEFAULT 1,  -- component quantity per kit
    CONSTRAINT PK_KIT PRIMARY KEY (FILMAT, CODMAT, CODCOR, CODTAM, FILITE, CODITE, CORITE, TAMITE),
    CONSTRAINT FK_KIT_GRA FOREIGN KEY (FILMAT, CODMAT, CODCOR, CODTAM) REFERENCES TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM),
    CONSTRAINT CK_KIT_QTDITE CHECK (QTDITE > 0)
);
COMMENT ON TABLE TT_KIT IS 'Componentes de Kits';

-- ---------------------------------------------------------------------------
-- TT_SLO: stock per lot
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_SLO (
    CODFIL              VARCHAR(3)      NOT NULL,
    FILLOT              VARCHAR(3)      NOT NULL,   -- lot key: branch part
    SEQLOT              VARCHAR(10)     NOT NULL,   -- lot key: sequence
    CODMUL              NUMERIC(4)      NOT NULL,
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    CODLOT              VARCHAR(20),                -- lot number printed on the goods
    QTDEST              NUMERIC(15,4)   DEFAULT 0,
    RESERV              NUMERIC(15,4)   DEFAULT 0,
    CONSTRAINT PK_SLO PRIMARY KEY (CODFIL, FILLOT, SEQLOT, CODMUL)
);
COMMENT ON TABLE TT_SLO IS 'Saldos por Lote';

CREATE OR REPLACE VIEW TV_SLT AS
SELECT CODFIL, FILLOT, SEQLOT, CODMUL, FILMAT, CODMAT, CODCOR, CODTAM, CODLOT, QTDEST, RESERV
  FROM TT_SLO;

-- Real balance of an item (quantity less reserved), without and with lots.
CREATE OR REPLACE VIEW TV_SLE AS
SELECT CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODTAM AS TAMORI, CODMUL,
       COALESCE(QTDEST, 0) - COALESCE(RESERV, 0) AS SALREA
  FROM TT_SAL;

CREATE OR REPLACE VIEW TV_SLE_EXT AS
SELECT CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODTAM AS TAMORI, CODMUL, CODLOT,
       COALESCE(QTDEST, 0) - COALESCE(RESERV, 0) AS SALREA
  FROM TT_SLO;

-- ---------------------------------------------------------------------------
-- TT_IOR: DAV lines (the columns the stock functions read)
-- FLGEST: A open, T in progress, R reserved, E invoiced, O concluded, C cancelled.
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_IOR (
    CODFIL              VARCHAR(3)      NOT NULL,
    NUMPED              VARCHAR(8)      NOT NULL,
    TIPPED              CHAR(1)         NOT NULL,
    NUMITE              NUMERIC(4)      NOT NULL,
    CONSTRAINT PK_IOR PRIMARY KEY (CODFIL, NUMPED, TIPPED, NUMITE)
);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILMAT  VARCHAR(3);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CODMAT  VARCHAR(5);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CODCOR  NUMERIC(5);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CODTAM  NUMERIC(5);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS QTDITE  NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS QTDENT  NUMERIC(15,4) DEFAULT 0; -- delivered
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FLGEST  CHAR(1) DEFAULT 'A';
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILRES  VARCHAR(3);              -- branch whose stock serves the line
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CODMUL  NUMERIC(4);              -- warehouse that serves the line
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS TIPENT  NUMERIC(1);              -- delivery kind (5 future delivery)
COMMENT ON TABLE TT_IOR IS 'Itens de DAV';

-- ---------------------------------------------------------------------------
-- TT_IPE: purchase-order items
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_IPE (
    CODFIL              VARCHAR(3)      NOT NULL,
    NUMPED              VARCHAR(8)      NOT NULL,
    NUMITE              NUMERIC(4)      NOT NULL,
    CONSTRAINT PK_IPE PRIMARY KEY (CODFIL, NUMPED, NUMITE)
);
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS FILMAT  VARCHAR(3);
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS CODMAT  VARCHAR(5);
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS CODCOR  NUMERIC(5);
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS CODTAM  NUMERIC(5);
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS CODMUL  NUMERIC(4) DEFAULT 0;  -- receiving warehouse
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS QTDPED  NUMERIC(15,4);         -- ordered
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS QTDREC  NUMERIC(15,4) DEFAULT 0; -- received
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS SITIPE  CHAR(1) DEFAULT 'A';    -- "A" open, "C" cancelled
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS FILICO  VARCHAR(3);             -- purchase item that received it
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS SEQICO  NUMERIC(10);
ALTER TABLE TT_IPE ADD COLUMN IF NOT EXISTS NUMICO  NUMERIC(4);
COMMENT ON TABLE TT_IPE IS 'Itens de Pedido de Compra';

-- ---------------------------------------------------------------------------
-- TT_TRF: transfers between branches; in transit until received (DATREC)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_TRF (
    CODFIL              VARCHAR(3)      NOT NULL,   -- sending branch
    SEQUEN              NUMERIC(10)     NOT NULL,
    NUMITE              NUMERIC(4)      NOT NULL,
    FILDES              VARCHAR(3)      NOT NULL,   -- receiving branch
    MULDES              NUMERIC(4)      DEFAULT 0,  -- receiving warehouse
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    QTDTRF              NUMERIC(15,4)   DEFAULT 0,
    DATENV              TIMESTAMP(0),               -- sent
    DATREC              TIMESTAMP(0),               -- received (null: in transit)
    CONSTRAINT PK_TRF PRIMARY KEY (CODFIL, SEQUEN, NUMITE)
);
COMMENT ON TABLE TT_TRF IS 'Transferências entre Filiais';

-- ---------------------------------------------------------------------------
-- TT_CMD: average-cost movements of a grade item in a branch, in order ORD_CM; each row
-- keeps the balance (SAL_CM) and the managerial and fiscal financial values after it
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_CMD (
    CODFIL              VARCHAR(3)      NOT NULL,
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    ORD_CM              NUMERIC(10)     NOT NULL,   -- order of the movement (negative: reversal)
    DATMOV              TIMESTAMP(0)    NOT NULL,
    DATFIS              TIMESTAMP(0),               -- fiscal date (coupons may be issued later)
    NATURE              VARCHAR(40),                -- "ENTRADA", "VENDA" ...
    DOCUME              VARCHAR(30),
    CODSER              VARCHAR(3),                 -- series; "CF" and "TK" fiscal coupons
    TIPMOV              CHAR(1),                    -- "E" in, "V" out, "A" cost adjustment
    QTDMOV              NUMERIC(15,4)   DEFAULT 0,
    VLRMOV              NUMERIC(15,2),
    GER_CUSTO           NUMERIC(15,4)   DEFAULT 0,  -- managerial cost of the movement
    FIS_CUSTO           NUMERIC(15,4)   DEFAULT 0,  -- fiscal cost of the movement
    SAL_CM              NUMERIC(15,4)   DEFAULT 0,
    GER_FINANC          NUMERIC(15,4)   DEFAULT 0,
    FIS_FINANC          NUMERIC(15,4)   DEFAULT 0,
    CONSTRAINT PK_CMD PRIMARY KEY (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, ORD_CM)
);
CREATE INDEX IF NOT EXISTS IX_CMD_DATMOV ON TT_CMD (DATMOV);
COMMENT ON TABLE TT_CMD IS 'Movimentos de Custo Médio';

CREATE OR REPLACE VIEW TV_CUSMED AS
SELECT CMD.NATURE, CMD.DOCUME, CMD.QTDMOV, CMD.GER_CUSTO, CMD.FIS_CUSTO,
       CASE WHEN CMD.QTDMOV = 0 THEN 0 ELSE ROUND(CMD.GER_CUSTO / CMD.QTDMOV, 4) END AS GER_CUSTO_UNI,
       CASE WHEN CMD.QTDMOV = 0 THEN 0 ELSE ROUND(CMD.FIS_CUSTO / CMD.QTDMOV, 4) END AS FIS_CUSTO_UNI,
       CMD.TIPMOV, CMD.CODFIL, CMD.FILMAT, CMD.CODMAT, CMD.CODCOR, CMD.CODTAM,
       CMD.DATMOV, CMD.ORD_CM, CMD.VLRMOV, CMD.SAL_CM, CMD.GER_FINANC, CMD.FIS_FINANC,
       CMD.CODSER, COALESCE(CMD.DATFIS, CMD.DATMOV) AS DATFIS
  FROM TT_CMD CMD;

-- The movements of each month grouped by nature, kind and series; balance and financial
-- values are those after the group's last movement.
CREATE OR REPLACE VIEW TV_CUSMEDGRU AS
SELECT C.NATURE, NULL::VARCHAR(30) AS DOCUME, SUM(C.QTDMOV) AS QTDMOV,
       SUM(C.GER_CUSTO) AS GER_CUSTO, SUM(C.FIS_CUSTO) AS FIS_CUSTO,
       CASE WHEN SUM(C.QTDMOV) = 0 THEN 0 ELSE ROUND(SUM(C.GER_CUSTO) / SUM(C.QTDMOV), 4) END AS GER_CUSTO_UNI,
       CASE WHEN SUM(C.QTDMOV) = 0 THEN 0 ELSE ROUND(SUM(C.FIS_CUSTO) / SUM(C.QTDMOV), 4) END AS FIS_CUSTO_UNI,
       C.TIPMOV, C.CODFIL, C.FILMAT, C.CODMAT, C.CODCOR, C.CODTAM,
       MAX(C.DATMOV) AS DATMOV, MAX(C.ORD_CM) AS ORD_CM, SUM(C.VLRMOV) AS VLRMOV,
       MAX(C.SAL_CM) FILTER (WHERE C.RN = 1) AS SAL_CM,
       MAX(C.GER_FINANC) FILTER (WHERE C.RN = 1) AS GER_FINANC,
       MAX(C.FIS_FINANC) FILTER (WHERE C.RN = 1) AS FIS_FINANC,
       C.CODSER, MAX(C.DATFIS_) AS DATFIS,
       C.DATINI, (C.DATINI + INTERVAL '1 month' - INTERVAL '1 day')::TIMESTAMP(0) AS DATFIM
  FROM (SELECT CMD.*, COALESCE(CMD.DATFIS, CMD.DATMOV) AS DATFIS_,
               DATE_TRUNC('month', CMD.DATMOV)::TIMESTAMP(0) AS DATINI,
               ROW_NUMBER() OVER (PARTITION BY CMD.CODFIL, CMD.FILMAT, CMD.CODMAT, CMD.CODCOR, CMD.CODTAM,
                                               CMD.NATURE, CMD.TIPMOV, CMD.CODSER, DATE_TRUNC('month', CMD.DATMOV)
                                  ORDER BY CMD.DATMOV DESC, ABS(CMD.ORD_CM) DESC) AS RN
          FROM TT_CMD CMD) C
 GROUP BY C.NATURE, C.TIPMOV, C.CODSER, C.CODFIL, C.FILMAT, C.CODMAT, C.CODCOR, C.CODTAM, C.DATINI;

-- ---------------------------------------------------------------------------
-- Characteristics of products, grade items, customers and addresses
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CRT (
    CODTAB              NUMERIC(5)      NOT NULL,   -- characteristic code
    DESCRT              VARCHAR(60),                -- description (the column name on labels)
    USODET              CHAR(1)         NOT NULL,   -- "P" product, "G" grade item, "C" customer, "E" address
    ORDCRT              NUMERIC(4)      DEFAULT 0,  -- display order
    CONSTRAINT PK_DCRT PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCRT_DESCRT CHECK (DESCRT IS NOT NULL),
    CONSTRAINT CK_DCRT_USODET CHECK (USODET IN ('P', 'G', 'C', 'E'))
);
COMMENT ON TABLE TD_CRT IS 'Características';

CREATE TABLE IF NOT EXISTS TT_CRTXPRO (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCRT              NUMERIC(5)      NOT NULL,
    USODET              CHAR(1)         DEFAULT 'P',
    DESCRT              VARCHAR(254),               -- the value
    CONSTRAINT PK_CRTXPRO PRIMARY KEY (FILMAT, CODMAT, CODCRT),
    CONSTRAINT FK_CRTXPRO_DCRT FOREIGN KEY (CODCRT) REFERENCES TD_CRT (CODTAB)
);
COMMENT ON TABLE TT_CRTXPRO IS 'Características dos Produtos';

CREATE TABLE IF NOT EXISTS TT_CRTXGRA (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    CODCRT              NUMERIC(5)      NOT NULL,
    USODET              CHAR(1)         DEFAULT 'G',
    DESCRT              VARCHAR(254),
    CONSTRAINT PK_CRTXGRA PRIMARY KEY (FILMAT, CODMAT, CODCOR, CODTAM, CODCRT),
    CONSTRAINT FK_CRTXGRA_DCRT FOREIGN KEY (CODCRT) REFERENCES TD_CRT (CODTAB)
);
COMMENT ON TABLE TT_CRTXGRA IS 'Características das Grades';

CREATE TABLE IF NOT EXISTS TT_CRTXCLI (
    FILCLI              VARCHAR(3)      NOT NULL,
    CODCLI              VARCHAR(6)      NOT NULL,
    CODCRT              NUMERIC(5)      NOT NULL,
    USODET              CHAR(1)         DEFAULT 'C',
    DESCRT              VARCHAR(254),
    CONSTRAINT PK_CRTXCLI PRIMARY KEY (FILCLI, CODCLI, CODCRT),
    CONSTRAINT FK_CRTXCLI_DCRT FOREIGN KEY (CODCRT) REFERENCES TD_CRT (CODTAB)
);
COMMENT ON TABLE TT_CRTXCLI IS 'Características dos Parceiros';

CREATE TABLE IF NOT EXISTS TT_CRTXEND (
    FILCLI              VARCHAR(3)      NOT NULL,
    CODCLI              VARCHAR(6)      NOT NULL,
    FILEND              VARCHAR(3)      NOT NULL,
    NUMEND              NUMERIC(5)      NOT NULL,
    CODCRT              NUMERIC(5)      NOT NULL,
    USODET              CHAR(1)         DEFAULT 'E',
    DESCRT              VARCHAR(254),
    CONSTRAINT PK_CRTXEND PRIMARY KEY (FILCLI, CODCLI, FILEND, NUMEND, CODCRT),
    CONSTRAINT FK_CRTXEND_DCRT FOREIGN KEY (CODCRT) REFERENCES TD_CRT (CODTAB)
);
COMMENT ON TABLE TT_CRTXEND IS 'Características dos Endereços';

-- ---------------------------------------------------------------------------
-- TP_LAY: custom fields of a table (shown in the record panels)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TP_LAY (
    CODTAB              VARCHAR(15)     NOT NULL,   -- table code (TT_ARQ)
    NOMCPO              VARCHAR(30)     NOT NULL,   -- column name
    NOMUSU              VARCHAR(60),                -- label
    TIPCPO              CHAR(1),                    -- "C" text, "F" number, "D" date, "Y" yes/no
    TIPFIL              CHAR(1),                    -- "L" a check box for a "Y" field
    DESCPO              VARCHAR(254),               -- caption in the record panel
    PODNUL              CHAR(1)         DEFAULT 'T',-- "F": not nullable
    CONSTRAINT PK_PLAY PRIMARY KEY (CODTAB, NOMCPO)
);
COMMENT ON TABLE TP_LAY IS 'Campos Personalizados';

-- ---------------------------------------------------------------------------
-- Currency names of amounts in words
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS SINGULINT VARCHAR(20);  -- "real"
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS PLURALINT VARCHAR(20);  -- "reais"
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS SINGULDEC VARCHAR(20);  -- "centavo"
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS PLURALDEC VARCHAR(20);  -- "centavos"

-- ---------------------------------------------------------------------------
-- Server functions
-- ---------------------------------------------------------------------------

-- A boolean configuration parameter: "T" when its most specific active value (series, then
-- fiscal printer, then branch, then the general one) is "T", "F" otherwise. PL/pgSQL keeps the
-- plan of its read for the session (a SQL function planned it again in every statement).
CREATE OR REPLACE FUNCTION leparametroboo(p_nome varchar, p_filial varchar, p_filecf varchar,
                                          p_numecf varchar, p_serie varchar) RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN COALESCE((
    SELECT CASE WHEN IPC.VLRBOO = 'T' THEN 'T' ELSE 'F' END
      FROM TT_IPC IPC INNER JOIN TT_PCS PCS ON PCS.ID_PCS = IPC.ID_PCS
     WHERE PCS.NOMPCS = TRIM(p_nome) AND PCS.PCSATI = 'T' AND IPC.IPCATI = 'T'
       AND ((PCS.PCSGER = 'T' AND IPC.FILIPC IS NULL AND IPC.FILECF IS NULL AND IPC.NUMECF IS NULL
             AND IPC.CODSER IS NULL)
         OR (PCS.PCSFIL = 'T' AND NULLIF(TRIM(p_filial), '') IS NOT NULL AND IPC.FILIPC = p_filial)
         OR (PCS.PCSECF = 'T' AND NULLIF(TRIM(p_filecf), '') IS NOT NULL AND NULLIF(TRIM(p_numecf), '') IS NOT NULL
             AND IPC.FILECF = p_filecf AND IPC.NUMECF = p_numecf)
         OR (PCS.PCSSER = 'T' AND NULLIF(TRIM(p_serie), '') IS NOT NULL AND IPC.CODSER = p_serie))
     ORDER BY CASE WHEN IPC.CODSER IS NOT NULL THEN 1
                   WHEN IPC.FILECF IS NOT NULL THEN 2
                   WHEN IPC.FILIPC IS NOT NULL THEN 3
                   ELSE 4 END
     LIMIT 1), 'F');
END
$$;

-- Balance of an item in a branch and warehouse at the end of a day: after its last stock
-- movement up to then; an item that never moved has its current quantity.
CREATE OR REPLACE FUNCTION saldodata(p_codfil varchar, p_filmat varchar, p_codmat varchar, p_codcor numeric,
                                     p_codtam numeric, p_codmul numeric, p_data timestamp) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v numeric;
BEGIN
  SELECT COALESCE(MOV.SALANT,0) - COALESCE(MOV.QTDVEN,0) + COALESCE(MOV.QTDCOM,0)
         + COALESCE(MOV.QTDOUT,0) - COALESCE(MOV.VENFIS,0)
    INTO v
    FROM TR_MOV MOV
   WHERE MOV.CODFIL = p_codfil AND MOV.FILMAT = p_filmat AND MOV.CODMAT = p_codmat
     AND MOV.CODCOR = p_codcor AND MOV.CODTAM = p_codtam AND MOV.CODMUL = p_codmul
     AND MOV.DATMOV < date_trunc('day', p_data) + INTERVAL '1 day'
   ORDER BY MOV.DATMOV DESC
   LIMIT 1;
  IF FOUND THEN
    RETURN v;
  END IF;
  IF EXISTS (SELECT 1 FROM TR_MOV MOV
              WHERE MOV.CODFIL = p_codfil AND MOV.FILMAT = p_filmat AND MOV.CODMAT = p_codmat
                AND MOV.CODCOR = p_codcor AND MOV.CODTAM = p_codtam AND MOV.CODMUL = p_codmul) THEN
    RETURN 0; -- it moved only later
  END IF;
  SELECT COALESCE(SAL.QTDEST, 0) INTO v
    FROM TT_SAL SAL
   WHERE SAL.CODFIL = p_codfil AND SAL.FILMAT = p_filmat AND SAL.CODMAT = p_codmat
     AND SAL.CODCOR = p_codcor AND SAL.CODTAM = p_codtam AND SAL.CODMUL = p_codmul;
  RETURN COALESCE(v, 0);
END
$$;

-- How many whole kits the components in stock make up in a branch and warehouse at a date
-- (today or later: the current quantities; before: the balances of that day). Null when the
-- item is not a kit.
CREATE OR REPLACE FUNCTION saldokit(p_data timestamp, p_filmat varchar, p_codmat varchar, p_codcor numeric,
                                    p_codtam numeric, p_codfil varchar, p_codmul numeric) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v numeric;
BEGIN
  SELECT MIN(TRUNC(GREATEST(
           CASE WHEN p_data >= date_trunc('day', agora())
                THEN COALESCE((SELECT SAL.QTDEST FROM TT_SAL SAL
                                WHERE SAL.CODFIL = p_codfil AND SAL.FILMAT = KIT.FILITE
                                  AND SAL.CODMAT = KIT.CODITE AND SAL.CODCOR = KIT.CORITE
                                  AND SAL.CODTAM = KIT.TAMITE AND SAL.CODMUL = p_codmul), 0)
                ELSE saldodata(p_codfil, KIT.FILITE, KIT.CODITE, KIT.CORITE, KIT.TAMITE, p_codmul, p_data)
           END, 0) / KIT.QTDITE))
    INTO v
    FROM TT_KIT KIT
   WHERE KIT.FILMAT = p_filmat AND KIT.CODMAT = p_codmat AND KIT.CODCOR = p_codcor AND KIT.CODTAM = p_codtam;
  RETURN v;
END
$$;

-- Pending quantities of DAV and purchase-order lines of an item in a branch, both directions in
-- one row: ENTRADAS incoming (open purchase-order lines), SAIDAS outgoing (open DAV lines). A
-- plain SQL function returning a table, so a statement that joins it runs it inside its own plan.
--   p_ignora: lines of DAVs with this FLGEST are left out ("R": reserved lines, already in RESERV);
--   p_futura: "T" also counts lines of future delivery (TIPENT 5);
--   p_codmul: only lines of this warehouse (null: any);
--   p_todas: "T" every branch, otherwise only p_codfil.
-- DAV lines count while open, in progress or reserved (FLGEST A, T, R), for what is not delivered.
CREATE OR REPLACE FUNCTION pedidospendentes(p_codfil varchar, p_filmat varchar, p_codmat varchar,
                                            p_codcor numeric, p_codtam numeric, p_ignora varchar,
                                            p_futura varchar, p_codmul numeric, p_todas varchar)
RETURNS TABLE (entradas numeric, saidas numeric)
LANGUAGE sql STABLE AS $$
  SELECT (SELECT COALESCE(SUM(GREATEST(COALESCE(IPE.QTDPED,0) - COALESCE(IPE.QTDREC,0), 0)), 0)
            FROM TT_IPE IPE
           WHERE (p_todas = 'T' OR IPE.CODFIL = p_codfil)
             AND IPE.FILMAT = p_filmat AND IPE.CODMAT = p_codmat
             AND IPE.CODCOR = p_codcor AND IPE.CODTAM = p_codtam
             AND (p_codmul IS NULL OR COALESCE(IPE.CODMUL, 0) = p_codmul)
             AND COALESCE(IPE.SITIPE, 'A') <> 'C'),
         (SELECT COALESCE(SUM(GREATEST(COALESCE(IOR.QTDITE,0) - COALESCE(IOR.QTDENT,0), 0)), 0)
            FROM TT_IOR IOR
           WHERE (p_todas = 'T' OR COALESCE(IOR.FILRES, IOR.CODFIL) = p_codfil)
             AND IOR.FILMAT = p_filmat AND IOR.CODMAT = p_codmat
             AND IOR.CODCOR = p_codcor AND IOR.CODTAM = p_codtam
             AND (p_codmul IS NULL OR COALESCE(IOR.CODMUL, 0) = p_codmul)
             AND IOR.FLGEST IN ('A', 'T', 'R')
             AND (p_ignora IS NULL OR IOR.FLGEST <> p_ignora)
             AND (p_futura = 'T' OR COALESCE(IOR.TIPENT, 0) <> 5))
$$;

-- One direction of pedidospendentes: p_sentido "E" incoming, anything else outgoing.
CREATE OR REPLACE FUNCTION pedidopendente(p_codfil varchar, p_filmat varchar, p_codmat varchar, p_codcor numeric,
                                          p_codtam numeric, p_ignora varchar, p_futura varchar, p_sentido varchar,
                                          p_codmul numeric, p_todas varchar) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p_sentido = 'E' THEN P.ENTRADAS ELSE P.SAIDAS END
    FROM pedidospendentes(p_codfil, p_filmat, p_codmat, p_codcor, p_codtam, p_ignora, p_futura, p_codmul,
                          p_todas) P
$$;

-- Open DAV lines of the item served by the branch, any warehouse.
CREATE OR REPLACE FUNCTION pedidopendente(p_codfil varchar, p_filmat varchar, p_codmat varchar, p_codcor numeric,
                                          p_codtam numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT pedidopendente(p_codfil, p_filmat, p_codmat, p_codcor, p_codtam, NULL, 'T', 'S', NULL, 'F')
$$;

-- p_sentido "E" incoming purchase orders, anything else outgoing DAV lines.
CREATE OR REPLACE FUNCTION pedidopendente(p_codfil varchar, p_filmat varchar, p_codmat varchar, p_codcor numeric,
                                          p_codtam numeric, p_sentido varchar) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT pedidopendente(p_codfil, p_filmat, p_codmat, p_codcor, p_codtam, NULL, 'T',
                        CASE WHEN p_sentido = 'E' THEN 'E' ELSE 'S' END, NULL, 'F')
$$;

-- Quantity sent to the branch and warehouse by other branches and not yet received.
CREATE OR REPLACE FUNCTION saldoemtransito(p_filmat varchar, p_codmat varchar, p_codcor numeric, p_codtam numeric,
                                           p_codmul numeric, p_codfil varchar) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT COALESCE(SUM(TRF.QTDTRF), 0)
    FROM TT_TRF TRF
   WHERE TRF.FILDES = p_codfil AND COALESCE(TRF.MULDES, 0) = COALESCE(p_codmul, 0)
     AND TRF.FILMAT = p_filmat AND TRF.CODMAT = p_codmat
     AND TRF.CODCOR = p_codcor AND TRF.CODTAM = p_codtam
     AND TRF.DATREC IS NULL
$$;

-- Quantity invoiced for future delivery and not yet delivered, served by the branch and
-- warehouse (of one DAV when p_numped is given).
CREATE OR REPLACE FUNCTION saldovinculofuturo(p_codfil varchar, p_numped varchar, p_filmat varchar, p_codmat varchar,
                                              p_codcor numeric, p_codtam numeric, p_codmul numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT COALESCE(SUM(GREATEST(COALESCE(IOR.QTDITE,0) - COALESCE(IOR.QTDENT,0), 0)), 0)
    FROM TT_IOR IOR
   WHERE COALESCE(IOR.FILRES, IOR.CODFIL) = p_codfil
     AND (p_numped IS NULL OR IOR.NUMPED = p_numped)
     AND IOR.FILMAT = p_filmat AND IOR.CODMAT = p_codmat
     AND IOR.CODCOR = p_codcor AND IOR.CODTAM = p_codtam
     AND COALESCE(IOR.CODMUL, 0) = COALESCE(p_codmul, 0)
     AND COALESCE(IOR.TIPENT, 0) = 5 AND IOR.FLGEST = 'E'
$$;

-- Average cost of a grade item in a branch after the movements up to a date:
--   1 balance, 2 managerial unit cost, 3 fiscal financial value, 4 fiscal unit cost,
--   5 managerial financial value.
-- p_todo_dia "T" counts the whole day of p_data, otherwise only what happened before that
-- moment; p_cupom_fiscal "T" places fiscal coupons (series CF, TK) at their fiscal date.
CREATE OR REPLACE FUNCTION customedio(p_codfil varchar, p_filmat varchar, p_codmat varchar, p_codcor numeric,
                                      p_codtam numeric, p_tipo numeric, p_data timestamp,
                                      p_todo_dia varchar, p_cupom_fiscal varchar) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  limite timestamp := CASE WHEN p_todo_dia = 'F' THEN p_data ELSE date_trunc('day', p_data) + INTERVAL '1 day' END;
  r record;
BEGIN
  SELECT CMD.SAL_CM, CMD.GER_FINANC, CMD.FIS_FINANC INTO r
    FROM TT_CMD CMD
   WHERE CMD.CODFIL = p_codfil AND CMD.FILMAT = p_filmat AND CMD.CODMAT = p_codmat
     AND CMD.CODCOR = p_codcor AND CMD.CODTAM = p_codtam
     AND CASE WHEN p_cupom_fiscal = 'T' AND CMD.CODSER IN ('CF', 'TK')
              THEN COALESCE(CMD.DATFIS, CMD.DATMOV) ELSE CMD.DATMOV END < limite
   ORDER BY CMD.DATMOV DESC, ABS(CMD.ORD_CM) DESC
   LIMIT 1;
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  RETURN CASE p_tipo
           WHEN 1 THEN r.SAL_CM
           WHEN 2 THEN CASE WHEN r.SAL_CM = 0 THEN 0 ELSE ROUND(r.GER_FINANC / r.SAL_CM, 4) END
           WHEN 3 THEN r.FIS_FINANC
           WHEN 4 THEN CASE WHEN r.SAL_CM = 0 THEN 0 ELSE ROUND(r.FIS_FINANC / r.SAL_CM, 4) END
           WHEN 5 THEN r.GER_FINANC
         END;
END
$$;

CREATE OR REPLACE FUNCTION customedio(p_codfil varchar, p_filmat varchar, p_codmat varchar, p_codcor numeric,
                                      p_codtam numeric, p_tipo numeric, p_data timestamp) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT customedio(p_codfil, p_filmat, p_codmat, p_codcor, p_codtam, p_tipo, p_data, 'T', 'F')
$$;

-- Location of an item in a warehouse of a branch, or the item's default location.
CREATE OR REPLACE FUNCTION buscalocalizacao(p_filmat varchar, p_codmat varchar, p_codcor numeric, p_codtam numeric,
                                            p_codfil varchar, p_codmul numeric, p_padrao varchar) RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT NULLIF(TRIM(SAL.LOCALI), '')
                     FROM TT_SAL SAL
                    WHERE SAL.CODFIL = p_codfil AND SAL.FILMAT = p_filmat AND SAL.CODMAT = p_codmat
                      AND SAL.CODCOR = p_codcor AND SAL.CODTAM = p_codtam AND SAL.CODMUL = p_codmul),
                  p_padrao)
$$;

-- Origin of a sale item: the DAV line it came from ("DAV 001/00000012-1"), or the bare
-- reference when that DAV is not here; null without an origin.
CREATE OR REPLACE FUNCTION getorigem(p_codfil varchar, p_numori varchar, p_iteori numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT CASE
           WHEN NULLIF(TRIM(p_numori), '') IS NULL THEN NULL
           ELSE COALESCE((SELECT CASE IOR.TIPPED WHEN 'O' THEN 'DAV ' WHEN 'S' THEN 'DAV-OS '
                                                 WHEN 'P' THEN 'Pré-Venda ' ELSE '' END
                            FROM TT_IOR IOR
                           WHERE IOR.CODFIL = p_codfil AND IOR.NUMPED = p_numori AND IOR.NUMITE = p_iteori
                           LIMIT 1), '')
                || p_codfil || '/' || TRIM(p_numori) || COALESCE('-' || p_iteori::text, '')
         END
$$;
