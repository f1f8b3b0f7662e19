-- Products as the sales document reads them: product and grade columns, brands, rooms,
-- lots, the state and municipal tax parameters of a product, tint formulas and their
-- components, doctors and prescriptions, customer equipment and its crews, projects,
-- additional-service terms, gift lists, product suggestions, product rules, substitution
-- shares, and the product view TV_IPR_FAST.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- TT_PRO: products
-- ---------------------------------------------------------------------------
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS NOMPRO  VARCHAR(60);     -- commercial name
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS DESECF  VARCHAR(40);     -- short description of the fiscal coupon
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS DECIMA  NUMERIC(1) DEFAULT 0; -- decimals of the quantity
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODNCM  VARCHAR(8);      -- NCM (TT_NCM)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS NUMEXT  VARCHAR(20);     -- external number
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS BRINDE  CHAR(1) DEFAULT 'F'; -- gift
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS VALCON  NUMERIC(5);      -- days of validity after opening
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS MINQTD  NUMERIC(15,4);   -- least quantity per sale
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS QTDMUL  NUMERIC(15,4);   -- sale multiple
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS PTOQTD  NUMERIC(15,4);   -- reorder point
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CONTRA  CHAR(1) DEFAULT 'F'; -- sold under contract
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CONTRO  CHAR(1) DEFAULT 'F'; -- controlled product
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS UNIDAD  VARCHAR(6);      -- unit of sale (TD_MED)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS UNIAPL  VARCHAR(6);      -- unit of application
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS UNIEMB  VARCHAR(6);      -- unit of packing
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS UNIFOR  VARCHAR(6);      -- unit of the supplier
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CONAPL  NUMERIC(15,4);   -- application units per unit
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS QTDEMB  NUMERIC(15,4);   -- units per package
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS FLGSER  CHAR(1) DEFAULT 'F'; -- "E": service that creates a task
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS VALEST  CHAR(1) DEFAULT 'T'; -- stock validated on sale
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS USALOT  CHAR(1) DEFAULT 'F'; -- sold by lot
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS DESMAX  NUMERIC(7,4);    -- largest discount %
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS PERCOM  NUMERIC(7,4);    -- commission %
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS NOMIMG  VARCHAR(254);    -- picture file
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS OBSERV  TEXT;            -- observation (rich text)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS MONTAR  CHAR(1) DEFAULT 'F'; -- may be assembled
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS RESIRR  NUMERIC(4);      -- income tax code (TD_IRR)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS RESIPI  NUMERIC(4);      -- IPI code (TD_IPI)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODTRI  NUMERIC(4);      -- tax kind (TD_TRI)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS FILMAR  VARCHAR(3);      -- brand (TT_MAR)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODMAR  VARCHAR(6);      -- producer (partner code)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS ITEMAR  NUMERIC(4);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS LOCALI  VARCHAR(40);     -- location in the store
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS PESLIQ  NUMERIC(12,4);   -- net weight
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS PESBRU  NUMERIC(12,4);   -- gross weight
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS PERSER  NUMERIC(7,4);    -- service share of a line's value
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS SUGSER  CHAR(1) DEFAULT 'F'; -- service suggested with products
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS PROCON  CHAR(1) DEFAULT 'F'; -- consigned product
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS OBIMEI  CHAR(1) DEFAULT 'F'; -- IMEI required on services
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS TIPDOC  VARCHAR(3);      -- document kind (series allowed)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODGRA  NUMERIC(4) DEFAULT 0; -- grade kind (TD_GRA), 0 none
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS PROATI  CHAR(1) DEFAULT 'T'; -- active
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS ISEPIS  CHAR(1) DEFAULT 'F'; -- federal tax parameters
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS SUBFED  CHAR(1) DEFAULT 'F';
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS RETCOF  CHAR(1) DEFAULT 'F';
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS COD_EX  VARCHAR(3);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS SITIPI  VARCHAR(2);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS SITPIS  VARCHAR(2);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS VLRPIS  NUMERIC(15,4);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS VLRCOF  NUMERIC(15,4);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS TIPMPB  CHAR(1);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS LOTONL  CHAR(1) DEFAULT 'F';
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS FOR060  CHAR(1) DEFAULT 'F';
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS VENPIS  NUMERIC(7,4);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS VENCOF  NUMERIC(7,4);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS VENPISIMP NUMERIC(7,4);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS VENCOFIMP NUMERIC(7,4);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODENQ  VARCHAR(3);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS IIPTPR  NUMERIC(7,4);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODCES  VARCHAR(7);

-- ---------------------------------------------------------------------------
-- TT_GRA: grade items
-- ---------------------------------------------------------------------------
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS DESGRA  VARCHAR(60);     -- description of the item
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS PESLIQ  NUMERIC(12,4);
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS GRAATI  CHAR(1) DEFAULT 'T';
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS NOMEXT  VARCHAR(40);     -- name of colour and size outside
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS FILCOM  VARCHAR(3);      -- last purchase item (TT_ICO)
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS SEQCOM  NUMERIC(10);
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS ITECOM  NUMERIC(4);

-- Stock: the three location texts of a balance; the last purchase item's taxes per unit.
ALTER TABLE TT_SAL ADD COLUMN IF NOT EXISTS LOCAL1  VARCHAR(20);
ALTER TABLE TT_SAL ADD COLUMN IF NOT EXISTS LOCAL2  VARCHAR(20);
ALTER TABLE TT_SAL ADD COLUMN IF NOT EXISTS LOCAL3  VARCHAR(20);
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS BASSUBDIF NUMERIC(15,2); -- substitution base of the difference
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS VLR_STDIF NUMERIC(15,2);
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS VLRICMDIF NUMERIC(15,2);
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS BASIPI  NUMERIC(15,2);
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS VLRIPI  NUMERIC(15,2);
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS VLRFRE  NUMERIC(15,2);
ALTER TABLE TT_ICO ADD COLUMN IF NOT EXISTS IPIFRE  NUMERIC(15,2);
ALTER TABLE TD_DEP ADD COLUMN IF NOT EXISTS IMGDEP  VARCHAR(254);    -- default picture of the department's products

-- Species of volumes of a transport.
CREATE TABLE IF NOT EXISTS TD_ESP (
    CODTAB              NUMERIC(4)      NOT NULL,
    ESPECI              VARCHAR(20),
    ESPATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DESP PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DESP_ESPECI CHECK (ESPECI IS NOT NULL)
);
COMMENT ON TABLE TD_ESP IS 'Espécies de Volumes';

-- ---------------------------------------------------------------------------
-- TT_NCM, brands, rooms
-- ---------------------------------------------------------------------------
ALTER TABLE TT_NCM ADD COLUMN IF NOT EXISTS QTDLIM_PJ NUMERIC(15,4); -- monthly limit per company
ALTER TABLE TT_NCM ADD COLUMN IF NOT EXISTS QTDLIM_PF NUMERIC(15,4); -- monthly limit per person

CREATE TABLE IF NOT EXISTS TT_MAR (
    FILMAR              VARCHAR(3)      NOT NULL,
    CODMAR              VARCHAR(6)      NOT NULL,
    ITEMAR              NUMERIC(4)      NOT NULL,
    DESMAR              VARCHAR(40),
    MARATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_MAR PRIMARY KEY (FILMAR, CODMAR, ITEMAR),
    CONSTRAINT NN_MAR_DESMAR CHECK (DESMAR IS NOT NULL)
);
COMMENT ON TABLE TT_MAR IS 'Marcas';

CREATE TABLE IF NOT EXISTS TD_AMB (
    CODTAB              NUMERIC(4)      NOT NULL,
    DESAMB              VARCHAR(40),
    AMBATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DAMB PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DAMB_DESAMB CHECK (DESAMB IS NOT NULL),
    CONSTRAINT CK_DAMB_AMBATI CHECK (AMBATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_AMB IS 'Ambientes';

-- ---------------------------------------------------------------------------
-- TT_LOT: lots (stock per lot in TT_SLO / TV_SLT)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_LOT (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,   -- right-aligned with blanks
    NUMLOT              VARCHAR(20),                -- lot number printed on the goods
    FILMAT              VARCHAR(3),
    CODMAT              VARCHAR(5),
    CODCOR              NUMERIC(5),
    CODTAM              NUMERIC(5),
    FILFOR              VARCHAR(3),                 -- supplier
    CODFOR              VARCHAR(6),
    DATFAB              TIMESTAMP(0),
    DATVAL              TIMESTAMP(0),
    PERABA              NUMERIC(7,4)    DEFAULT 0,  -- rebate % of a lot on sale
    FLGPON              CHAR(1)         DEFAULT 'F',-- "T": end of stock
    LOTATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_LOT PRIMARY KEY (CODFIL, SEQUEN),
    CONSTRAINT CK_LOT_LOTATI CHECK (LOTATI IN ('T', 'F'))
);
COMMENT ON TABLE TT_LOT IS 'Lotes';

-- ---------------------------------------------------------------------------
-- Tax parameters of a product per state (TT_IUF) and per municipality (TT_IMU)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_IUF (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    ESTADO              CHAR(2)         NOT NULL,
    REGESP              NUMERIC(1)      NOT NULL DEFAULT 0, -- special regime of the branch
    CODTRI              NUMERIC(4),                 -- tax kind (TD_TRI)
    RESICM              NUMERIC(4),                 -- ICMS rate (TD_ICM)
    CODFIS              NUMERIC(4),                 -- fiscal classification (TD_FIS)
    REDESP              NUMERIC(4),                 -- special reduction (TD_IES)
    REDUME              NUMERIC(4),                 -- reduction of small companies (TD_IME)
    REDALI              NUMERIC(4),                 -- rate reduction (TD_IRE)
    REDUC1              NUMERIC(4),                 -- reductions 1 and 2 (TD_IR1, TD_IR2)
    REDUC2              NUMERIC(4),
    CODCFP              NUMERIC(4),                 -- CFOP rule (TD_CFP)
    SUBTRI              CHAR(1)         DEFAULT '0',-- taxation kind (TT_DOM IUF/SUBTRI): 0 taxed ... 3 substitution
    CALSUB              CHAR(1),                    -- substitution calculation: "D" or none
    LUCSUB              NUMERIC(7,4),
    MVAVEN              NUMERIC(7,4),
    MVAC07              NUMERIC(7,4),
    MVAC12              NUMERIC(7,4),
    REDSIM              NUMERIC(7,4),
    FLGRED              CHAR(1)         DEFAULT 'F',
    PERSRV              NUMERIC(7,4),
    INSAGR              CHAR(1)         DEFAULT 'F',
    ICMISE              CHAR(1)         DEFAULT 'F',
    REDICM              NUMERIC(7,4),
    REGESPIMP           NUMERIC(1),
    REDINT              NUMERIC(7,4),
    PERFCP              NUMERIC(7,4),
    CONSTRAINT PK_IUF PRIMARY KEY (FILMAT, CODMAT, ESTADO, REGESP),
    CONSTRAINT FK_IUF_PRO FOREIGN KEY (FILMAT, CODMAT) REFERENCES TT_PRO (FILMAT, CODMAT)
);
COMMENT ON TABLE TT_IUF IS 'Impostos dos Produtos por Estado';
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'ck_iuf_subtri') THEN
    ALTER TABLE TT_IUF ADD CONSTRAINT CK_IUF_SUBTRI CHECK (SUBTRI IN ('0', '1', '2', '3', '4'));
  END IF;
END
$$;

ALTER TABLE TD_CFP ADD COLUMN IF NOT EXISTS VENCON VARCHAR(4);     -- CFOP of sales to consumers
ALTER TABLE TD_CFP ADD COLUMN IF NOT EXISTS VENREV VARCHAR(4);     -- CFOP of sales for resale
ALTER TABLE TD_IRE ADD COLUMN IF NOT EXISTS REDCON NUMERIC(7,4);   -- reduction for consumers

CREATE TABLE IF NOT EXISTS TT_IMU (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCID              VARCHAR(7)      NOT NULL,   -- municipality (TT_MUN)
    RESISS              NUMERIC(4),                 -- ISS rate (TD_ISS)
    SITTRI              VARCHAR(2),                 -- tax situation of the service
    CONSTRAINT PK_IMU PRIMARY KEY (FILMAT, CODMAT, CODCID),
    CONSTRAINT FK_IMU_PRO FOREIGN KEY (FILMAT, CODMAT) REFERENCES TT_PRO (FILMAT, CODMAT)
);
COMMENT ON TABLE TT_IMU IS 'Impostos Municipais dos Produtos';

-- ---------------------------------------------------------------------------
-- Tint formulas (TT_TIN), their components (TT_ITI) and the component products (TT_GRAXSC)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_GRAXSC (
    CODFIL              VARCHAR(3)      NOT NULL,
    ID                  VARCHAR(10)     NOT NULL,
    FILMAT              VARCHAR(3),
    CODMAT              VARCHAR(5),
    CODCOR              NUMERIC(5),
    CODTAM              NUMERIC(5),
    COD_BASE            NUMERIC(5)      DEFAULT 0,  -- above 0: a base
    PRECO_MIN           NUMERIC(15,4),              -- least sale price of a paint on the base
    CONSTRAINT PK_GRAXSC PRIMARY KEY (CODFIL, ID)
);
COMMENT ON TABLE TT_GRAXSC IS 'Produtos dos Componentes de Tintas';

CREATE TABLE IF NOT EXISTS TT_TIN (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    DESMAT              VARCHAR(60),
    ESPMAT              VARCHAR(60),
    SISTIN              NUMERIC(1)      DEFAULT 0,  -- 0 SelfColor, 1 ShotColor
    DESCRI              VARCHAR(60),                -- name of the formula
    NOMCOR              VARCHAR(60),                -- colour name
    DESEMB              VARCHAR(40),                -- packing
    CODEXT              VARCHAR(20),                -- code of the dispensing system
    FLGEST              CHAR(1)         DEFAULT 'A',
    CONSTRAINT PK_TIN PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_TIN IS 'Fórmulas de Tintas';

CREATE TABLE IF NOT EXISTS TT_ITI (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    NUMITE              NUMERIC(4)      NOT NULL,
    QTDITE              NUMERIC(15,6),              -- quantity per unit of paint
    TIPITI              CHAR(1),                    -- "B" base, "C" colorant
    FILCXS              VARCHAR(3),                 -- component product (TT_GRAXSC)
    ID_CXS              VARCHAR(10),
    FLGATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_ITI PRIMARY KEY (CODFIL, SEQUEN, NUMITE),
    CONSTRAINT FK_ITI_TIN FOREIGN KEY (CODFIL, SEQUEN) REFERENCES TT_TIN (CODFIL, SEQUEN),
    CONSTRAINT CK_ITI_TIPITI CHECK (TIPITI IN ('B', 'C'))
);
COMMENT ON TABLE TT_ITI IS 'Componentes das Fórmulas de Tintas';

-- ---------------------------------------------------------------------------
-- Doctors (TT_DOU) and prescriptions (TT_RCT); SEQUEN given by the database
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqdou START 1;
CREATE TABLE IF NOT EXISTS TT_DOU (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL DEFAULT LPAD(NEXTVAL('sqdou')::text, 10),
    NOMDOU              VARCHAR(60),
    CODCRM              VARCHAR(10),                -- registration number
    UF_CRM              VARCHAR(2),
    CONSTRAINT PK_DOU PRIMARY KEY (CODFIL, SEQUEN),
    CONSTRAINT NN_DOU_NOMDOU CHECK (NOMDOU IS NOT NULL)
);
COMMENT ON TABLE TT_DOU IS 'Médicos';

CREATE SEQUENCE IF NOT EXISTS sqrct START 1;
CREATE TABLE IF NOT EXISTS TT_RCT (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL DEFAULT LPAD(NEXTVAL('sqrct')::text, 10),
    NUMRCT              VARCHAR(20),                -- prescription number
    NOMPAC              VARCHAR(60),                -- patient
    DATRCT              TIMESTAMP(0),
    FILDOU              VARCHAR(3),
    SEQDOU              VARCHAR(10),
    FILCLI              VARCHAR(3),
    CODCLI              VARCHAR(6),
    CONSTRAINT PK_RCT PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_RCT IS 'Receitas';

-- ---------------------------------------------------------------------------
-- Customer equipment (TT_EQP), crews (TT_TEQ) and projects (TT_PRJ) of service orders
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_TEQ (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    DESTEQ              VARCHAR(40),
    FILUSU              VARCHAR(3),                 -- technician (TT_USU)
    CODUSU              VARCHAR(3),
    CONSTRAINT PK_TEQ PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_TEQ IS 'Equipes Técnicas';

CREATE TABLE IF NOT EXISTS TT_EQP (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    NUMSER              VARCHAR(40),                -- serial number
    DESEQP              VARCHAR(60),
    FILCLI              VARCHAR(3),                 -- owner
    CODCLI              VARCHAR(6),
    FILTEQ              VARCHAR(3),                 -- crew
    SEQTEQ              VARCHAR(10),
    FLGEST              CHAR(1)         DEFAULT 'A',
    CONSTRAINT PK_EQP PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_EQP IS 'Equipamentos dos Clientes';

CREATE TABLE IF NOT EXISTS TT_PRJ (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              NUMERIC(10)     NOT NULL,
    NOMPRJ              VARCHAR(60),
    CONSTRAINT PK_PRJ PRIMARY KEY (CODFIL, SEQUEN),
    CONSTRAINT NN_PRJ_NOMPRJ CHECK (NOMPRJ IS NOT NULL)
);
COMMENT ON TABLE TT_PRJ IS 'Projetos';

-- ---------------------------------------------------------------------------
-- Additional services: kinds (TD_SAD) and the terms a grade may carry (TT_SAD)
-- ---------------------------------------------------------------------------
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS ACRMAX NUMERIC(7,4) DEFAULT 0; -- largest surcharge %
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS DESMIN NUMERIC(7,4) DEFAULT 0; -- largest discount %
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS PERIOF NUMERIC(7,4) DEFAULT 0; -- IOF % in the value
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS SOMGAR CHAR(1) DEFAULT 'F';    -- starts after the product's warranty
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS FLGPES CHAR(1);                -- person kind allowed (TT_DOM DSAD/FLGPES)
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS PERCOM_DSAD NUMERIC(7,4) DEFAULT 0; -- commission %
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS CODSEG NUMERIC(4);             -- insurer

CREATE TABLE IF NOT EXISTS TT_SAD (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    FILMAT              VARCHAR(3),
    CODMAT              VARCHAR(5),
    CODCOR              NUMERIC(5),
    CODTAM              NUMERIC(5),
    CODSAD              NUMERIC(4),                 -- kind (TD_SAD)
    VALSAD              NUMERIC(15,2),              -- fixed value per unit
    PERSAD              NUMERIC(7,4),               -- or percentage of the product's price
    CODSEG              NUMERIC(4),
    SIGNAT              NUMERIC(5)      DEFAULT 0,
    CONSTRAINT PK_SAD PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_SAD IS 'Serviços Adicionais dos Produtos';

-- ---------------------------------------------------------------------------
-- Gift lists (TT_LIS) and their lines (TT_ILI)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_LIS (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    DESLIS              VARCHAR(60),
    FILCLI              VARCHAR(3),
    CODCLI              VARCHAR(6),
    DATEVE              TIMESTAMP(0),
    FLGEST              CHAR(1)         DEFAULT 'A',
    CONSTRAINT PK_LIS PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_LIS IS 'Listas de Presentes';

CREATE TABLE IF NOT EXISTS TT_ILI (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    NUMITE              NUMERIC(4)      NOT NULL,
    FILMAT              VARCHAR(3),
    CODMAT              VARCHAR(5),
    CODCOR              NUMERIC(5),
    CODTAM              NUMERIC(5),
    QTDITE              NUMERIC(15,4),
    QTDVEN              NUMERIC(15,4)   DEFAULT 0,
    CONSTRAINT PK_ILI PRIMARY KEY (CODFIL, SEQUEN, NUMITE),
    CONSTRAINT FK_ILI_LIS FOREIGN KEY (CODFIL, SEQUEN) REFERENCES TT_LIS (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_ILI IS 'Itens das Listas de Presentes';

-- ---------------------------------------------------------------------------
-- Product suggestions: TT_CXG the cross-selling pairs, TR_CXG the work list of the dialog
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_CXG (
    FILMAT              VARCHAR(3)      NOT NULL,   -- the product sold
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    FILSUG              VARCHAR(3)      NOT NULL,   -- the product suggested with it
    CODSUG              VARCHAR(5)      NOT NULL,
    CORSUG              NUMERIC(5)      NOT NULL,
    TAMSUG              NUMERIC(5)      NOT NULL,
    CONSTRAINT PK_CXG PRIMARY KEY (FILMAT, CODMAT, CODCOR, CODTAM, FILSUG, CODSUG, CORSUG, TAMSUG)
);
COMMENT ON TABLE TT_CXG IS 'Sugestões de Venda Cruzada';

CREATE TABLE IF NOT EXISTS TR_CXG (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    CONSTRAINT PK_RCXG PRIMARY KEY (FILMAT, CODMAT, CODCOR, CODTAM)
);
COMMENT ON TABLE TR_CXG IS 'Produtos Sugeridos';

-- ---------------------------------------------------------------------------
-- Product rules per branch (TT_RXF) and substitution shares per classification (TT_TSF)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_RXF (
    CODFIL              VARCHAR(3)      NOT NULL,
    CODRGC              NUMERIC(4)      NOT NULL,   -- product rule (TD_RGC)
    SEQUEN              NUMERIC(4)      NOT NULL,
    FLGENC              CHAR(1)         DEFAULT 'F',-- products of the rule are sold on order
    DESRXF              VARCHAR(254),
    CONSTRAINT PK_RXF PRIMARY KEY (CODFIL, CODRGC, SEQUEN)
);
COMMENT ON TABLE TT_RXF IS 'Regras dos Produtos por Filial';

ALTER TABLE TD_RGC ADD COLUMN IF NOT EXISTS FLGENC CHAR(1) DEFAULT 'F';

CREATE TABLE IF NOT EXISTS TT_TSF (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              NUMERIC(6)      NOT NULL,
    CLASS1              NUMERIC(4),
    CLASS2              NUMERIC(4),
    CLASS3              NUMERIC(4),
    CLASS4              NUMERIC(4),
    DEPART              NUMERIC(4),
    CATEG1              NUMERIC(4),
    CATEG2              NUMERIC(4),
    CATEG3              NUMERIC(4),
    PERSUB              NUMERIC(7,4)    DEFAULT 0,  -- substitution percentage
    CONSTRAINT PK_TSF PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_TSF IS 'Percentuais de Substituição Tributária';

-- ---------------------------------------------------------------------------
-- TV_IPR_FAST: every grade item with its product's columns, brand, units and stock size
-- ---------------------------------------------------------------------------
CREATE OR REPLACE VIEW TV_IPR_FAST AS
SELECT GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, GRA.REFPRO, GRA.DESGRA,
       GRA.CODCOR AS CODDIV, GRA.CODTAM AS CODSUB, GRA.ITEDIV, GRA.ITESUB,
       GRA.ITEDIV AS NOMDIV, GRA.ITESUB AS NOMSUB, GRA.NOMEXT,
       COALESCE(GRA.GRAATI, 'T') AS GRAATI, COALESCE(PRO.PROATI, 'T') AS PROATI,
       PRO.DESMAT, PRO.ESPMAT, PRO.NOMPRO, PRO.DESECF, PRO.REFBAS, PRO.DECIMA, PRO.CODNCM,
       PRO.NUMEXT, PRO.BRINDE, PRO.TIPPRO, PRO.VALCON, PRO.MINQTD, PRO.QTDMUL, PRO.CONTRA, PRO.CONTRO,
       PRO.UNIDAD, PRO.UNIAPL, PRO.UNIEMB, PRO.UNIFOR, PRO.CONAPL, PRO.QTDEMB, PRO.FLGSER, PRO.VALEST,
       PRO.USALOT, PRO.DESFRE, PRO.SUBFRE, PRO.CODRGC, PRO.DESMAX, PRO.PERCOM, PRO.NOMIMG,
       PRO.MONTAR, PRO.RESIRR, PRO.RESIPI, PRO.CODTRI, PRO.FILMAR, PRO.CODMAR, PRO.ITEMAR,
       PRO.SIGNAT, PRO.PERSER, PRO.SUGSER, PRO.PROCON, PRO.OBIMEI, PRO.CODGRA, PRO.OBSERV,
       PRO.CODCL1 AS CLASS1, PRO.CODCL2 AS CLASS2, PRO.CODCL3 AS CLASS3, PRO.CODCL4 AS CLASS4,
       PRO.CODDEP AS DEPART,
       COALESCE(GRA.PESLIQ, PRO.PESLIQ) AS PESLIQ, COALESCE(GRA.PESBRU, PRO.PESBRU) AS PESBRU,
       COALESCE(NULLIF(TRIM(GRA.LOCALI), ''), PRO.LOCALI) AS LOCALI,
       GRA.FILCOM, GRA.SEQCOM, GRA.ITECOM,
       (SELECT ICO.CUSREP FROM TT_ICO ICO
         WHERE ICO.CODFIL = GRA.FILCOM AND ICO.SEQUEN = GRA.SEQCOM AND ICO.NUMITE = GRA.ITECOM) AS CUSREP,
       (SELECT ICO.VLRMOV / NULLIF(ICO.QTDMOV, 0) FROM TT_ICO ICO
         WHERE ICO.CODFIL = GRA.FILCOM AND ICO.SEQUEN = GRA.SEQCOM AND ICO.NUMITE = GRA.ITECOM) AS PRECOM,
       (SELECT MIN(DSUB.CODSAL) FROM TT_SUB SUB INNER JOIN TD_SUB DSUB ON DSUB.CODTAB = SUB.CODSUB
         WHERE SUB.CODITE = GRA.CODTAM) AS CODSAL,
       (SELECT MIN(SUB.FATCON) FROM TT_SUB SUB INNER JOIN TD_SUB DSUB ON DSUB.CODTAB = SUB.CODSUB
         WHERE SUB.CODITE = GRA.CODTAM AND DSUB.CODSAL IS NOT NULL) AS FATCON,
       PRO.PTOQTD
  FROM TT_GRA GRA
       INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT;

-- ---------------------------------------------------------------------------
-- Server functions about products
-- ---------------------------------------------------------------------------

-- The plain text of an RTF value: control words, groups of the header and braces removed,
-- paragraph marks as line breaks.
CREATE OR REPLACE FUNCTION rtf2txt_rtf(p_texto text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  t text := p_texto;
  c text;
BEGIN
  -- header groups that carry no text
  t := REGEXP_REPLACE(t, '\{\\(fonttbl|colortbl|stylesheet|info|\*)[^{}]*(\{[^{}]*\}[^{}]*)*\}', '', 'g');
  t := REGEXP_REPLACE(t, '\\(par|line)\y ?', E'\n', 'g');
  t := REGEXP_REPLACE(t, '\\tab\y ?', E'\t', 'g');
  -- \'hh: a character by its code
  LOOP
    c := SUBSTRING(t FROM '\\''([0-9a-fA-F]{2})');
    EXIT WHEN c IS NULL;
    t := REPLACE(t, '\''' || c, CHR(('x' || LPAD(c, 8, '0'))::bit(32)::int));
  END LOOP;
  t := REGEXP_REPLACE(t, '\\[a-zA-Z]+-?[0-9]* ?', '', 'g');
  t := REPLACE(REPLACE(REPLACE(t, '\{', chr(1)), '\}', chr(2)), '\\', chr(3));
  t := REPLACE(REPLACE(t, '{', ''), '}', '');
  t := REPLACE(REPLACE(REPLACE(t, chr(1), '{'), chr(2), '}'), chr(3), '\');
  RETURN BTRIM(t, E' \r\n');
END
$$;

-- The plain text of a rich-text value; a text that is not RTF (or none) comes back unchanged.
-- Written in SQL so that a query inlines it: the lines of a document read their notes, mostly
-- empty or plain, without a call for each.
CREATE OR REPLACE FUNCTION rtf2txt(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN LEFT(LTRIM(p_texto), 5) = '{\rtf' THEN rtf2txt_rtf(p_texto) ELSE p_texto END
$$;

-- The full name of a grade item: the coupon's description (else the product's), the
-- product details, the grade's description and the names of colour and size (the outside
-- names when given), joined by " - "; codes 0 add no name.
CREATE OR REPLACE FUNCTION nomeproduto(p_desecf varchar, p_desmat varchar, p_codcor numeric, p_nomcor varchar,
                                       p_codtam numeric, p_nomtam varchar, p_espmat varchar, p_desgra varchar,
                                       p_extcor varchar, p_exttam varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
  SELECT SUBSTR(CONCAT_WS(' - ',
           COALESCE(NULLIF(TRIM(p_desecf), ''), NULLIF(TRIM(p_desmat), '')),
           NULLIF(TRIM(p_espmat), ''),
           NULLIF(TRIM(p_desgra), ''),
           CASE WHEN COALESCE(p_codcor, 0) <> 0
                THEN COALESCE(NULLIF(TRIM(p_extcor), ''), NULLIF(TRIM(p_nomcor), '')) END,
           CASE WHEN COALESCE(p_codtam, 0) <> 0
                THEN COALESCE(NULLIF(TRIM(p_exttam), ''), NULLIF(TRIM(p_nomtam), '')) END), 1, 254)
$$;
