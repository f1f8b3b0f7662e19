-- Domain tables: the short lists behind the choice lists of the screens (classes,
-- departments, series, delivery types, payment plans, states, the value lists of
-- TT_DOM ...). Every table has its key, its description and, as a rule, an active flag
-- ("T" active; anything else shows the entry as deactivated).
--
-- Several of these tables are read and extended by other parts of the system: they are
-- created only when missing, and the columns the look-ups read are added when missing, so
-- that a script applied earlier may already hold them.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- TD_CL1: Classe 1 de Produtos
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CL1 (
    CODTAB              NUMERIC(4) NOT NULL,
    CLASS1              VARCHAR(30),
    CL1ATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCL1 PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCL1_CLASS1 CHECK (CLASS1 IS NOT NULL),
    CONSTRAINT CK_DCL1_CL1ATI CHECK (CL1ATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CL1 IS 'Classe 1 de Produtos';

-- ---------------------------------------------------------------------------
-- TD_CL2: Classe 2 de Produtos
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CL2 (
    CODTAB              NUMERIC(4) NOT NULL,
    CLASS2              VARCHAR(30),
    CL2ATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCL2 PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCL2_CLASS2 CHECK (CLASS2 IS NOT NULL),
    CONSTRAINT CK_DCL2_CL2ATI CHECK (CL2ATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CL2 IS 'Classe 2 de Produtos';

-- ---------------------------------------------------------------------------
-- TD_CL3: Classe 3 de Produtos
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CL3 (
    CODTAB              NUMERIC(4) NOT NULL,
    CLASS3              VARCHAR(30),
    CL3ATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCL3 PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCL3_CLASS3 CHECK (CLASS3 IS NOT NULL),
    CONSTRAINT CK_DCL3_CL3ATI CHECK (CL3ATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CL3 IS 'Classe 3 de Produtos';

-- ---------------------------------------------------------------------------
-- TD_CL4: Classe 4 de Produtos
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CL4 (
    CODTAB              NUMERIC(4) NOT NULL,
    CLASS4              VARCHAR(30),
    CL4ATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCL4 PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCL4_CLASS4 CHECK (CLASS4 IS NOT NULL),
    CONSTRAINT CK_DCL4_CL4ATI CHECK (CL4ATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CL4 IS 'Classe 4 de Produtos';

-- ---------------------------------------------------------------------------
-- TD_DEP: Departamentos
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_DEP (
    CODTAB              NUMERIC(4) NOT NULL,
    DESDEP              VARCHAR(40),
    DEPATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DDEP PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DDEP_DESDEP CHECK (DESDEP IS NOT NULL),
    CONSTRAINT CK_DDEP_DEPATI CHECK (DEPATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_DEP IS 'Departamentos';

-- ---------------------------------------------------------------------------
-- TD_ETI: Modelos de Etiqueta
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_ETI (
    CODTAB              NUMERIC(4) NOT NULL,
    DESETI              VARCHAR(40),
    ETIATI              CHAR(1)         DEFAULT 'T',
    RBFILE              VARCHAR(254),                    -- layout of the label (report template)
    CONSTRAINT PK_DETI PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DETI_DESETI CHECK (DESETI IS NOT NULL),
    CONSTRAINT CK_DETI_ETIATI CHECK (ETIATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_ETI IS 'Modelos de Etiqueta';

-- ---------------------------------------------------------------------------
-- TD_SAZ: Sazonalidades
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_SAZ (
    CODTAB              NUMERIC(4) NOT NULL,
    DESSAZ              VARCHAR(40),
    SAZATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DSAZ PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DSAZ_DESSAZ CHECK (DESSAZ IS NOT NULL),
    CONSTRAINT CK_DSAZ_SAZATI CHECK (SAZATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_SAZ IS 'Sazonalidades';

-- ---------------------------------------------------------------------------
-- TD_MED: Unidades de Medida
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_MED (
    CODTAB              VARCHAR(6) NOT NULL,
    DESMED              VARCHAR(40),
    MEDATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DMED PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DMED_DESMED CHECK (DESMED IS NOT NULL),
    CONSTRAINT CK_DMED_MEDATI CHECK (MEDATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_MED IS 'Unidades de Medida';

-- ---------------------------------------------------------------------------
-- TD_ICM: Alíquotas de ICMS
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_ICM (
    CODTAB              NUMERIC(4) NOT NULL,
    DESICM              VARCHAR(40),
    ICMATI              CHAR(1)         DEFAULT 'T',
    RESICM              NUMERIC(7,4),                    -- rate %
    CONSTRAINT PK_DICM PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DICM_DESICM CHECK (DESICM IS NOT NULL),
    CONSTRAINT CK_DICM_ICMATI CHECK (ICMATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_ICM IS 'Alíquotas de ICMS';

-- ---------------------------------------------------------------------------
-- TD_IPI: Alíquotas de IPI
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_IPI (
    CODTAB              NUMERIC(4) NOT NULL,
    DESIPI              VARCHAR(40),
    IPIATI              CHAR(1)         DEFAULT 'T',
    RESIPI              NUMERIC(7,4),                    -- rate %
    CONSTRAINT PK_DIPI PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DIPI_DESIPI CHECK (DESIPI IS NOT NULL),
    CONSTRAINT CK_DIPI_IPIATI CHECK (IPIATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_IPI IS 'Alíquotas de IPI';

-- ---------------------------------------------------------------------------
-- TD_ISS: Alíquotas de ISS
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_ISS (
    CODTAB              NUMERIC(4) NOT NULL,
    DESISS              VARCHAR(40),
    ISSATI              CHAR(1)         DEFAULT 'T',
    RESISS              NUMERIC(7,4),                    -- rate %
    CONSTRAINT PK_DISS PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DISS_DESISS CHECK (DESISS IS NOT NULL),
    CONSTRAINT CK_DISS_ISSATI CHECK (ISSATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_ISS IS 'Alíquotas de ISS';

-- ---------------------------------------------------------------------------
-- TD_IRR: Alíquotas de IRRF
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_IRR (
    CODTAB              NUMERIC(4) NOT NULL,
    DESIRR              VARCHAR(40),
    IRRATI              CHAR(1)         DEFAULT 'T',
    RESIRR              NUMERIC(7,4),                    -- rate %
    CONSTRAINT PK_DIRR PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DIRR_DESIRR CHECK (DESIRR IS NOT NULL),
    CONSTRAINT CK_DIRR_IRRATI CHECK (IRRATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_IRR IS 'Alíquotas de IRRF';

-- ---------------------------------------------------------------------------
-- TD_IES: ICMS Consumidor Estadual
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_IES (
    CODTAB              NUMERIC(4) NOT NULL,
    DESIES              VARCHAR(40),
    IESATI              CHAR(1)         DEFAULT 'T',
    RESIES              NUMERIC(7,4),                    -- rate %
    CONSTRAINT PK_DIES PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DIES_DESIES CHECK (DESIES IS NOT NULL),
    CONSTRAINT CK_DIES_IESATI CHECK (IESATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_IES IS 'ICMS Consumidor Estadual';

-- ---------------------------------------------------------------------------
-- TD_IME: ICMS Microempresa
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_IME (
    CODTAB              NUMERIC(4) NOT NULL,
    DESIME              VARCHAR(40),
    IMEATI              CHAR(1)         DEFAULT 'T',
    RESIME              NUMERIC(7,4),                    -- rate %
    CONSTRAINT PK_DIME PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DIME_DESIME CHECK (DESIME IS NOT NULL),
    CONSTRAINT CK_DIME_IMEATI CHECK (IMEATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_IME IS 'ICMS Microempresa';

-- ---------------------------------------------------------------------------
-- TD_IRE: Reduções de Base do ICMS
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_IRE (
    CODTAB              NUMERIC(4) NOT NULL,
    DESIRE              VARCHAR(40),
    IREATI              CHAR(1)         DEFAULT 'T',
    PERRED              NUMERIC(7,4),                    -- base reduction %
    APLCON              CHAR(1),                         -- where the reduction applies: F, D, O
    CONSTRAINT PK_DIRE PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DIRE_DESIRE CHECK (DESIRE IS NOT NULL),
    CONSTRAINT CK_DIRE_IREATI CHECK (IREATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_IRE IS 'Reduções de Base do ICMS';

-- ---------------------------------------------------------------------------
-- TD_IR1: Reduções de ICMS 7%
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_IR1 (
    CODTAB              NUMERIC(4) NOT NULL,
    DESIR1              VARCHAR(40),
    IR1ATI              CHAR(1)         DEFAULT 'T',
    PERIR1              NUMERIC(7,4),                    -- base reduction %
    CONSTRAINT PK_DIR1 PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DIR1_DESIR1 CHECK (DESIR1 IS NOT NULL),
    CONSTRAINT CK_DIR1_IR1ATI CHECK (IR1ATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_IR1 IS 'Reduções de ICMS 7%';

-- ---------------------------------------------------------------------------
-- TD_IR2: Reduções de ICMS 12%
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_IR2 (
    CODTAB              NUMERIC(4) NOT NULL,
    DESIR2              VARCHAR(40),
    IR2ATI              CHAR(1)         DEFAULT 'T',
    PERIR2              NUMERIC(7,4),                    -- base reduction %
    CONSTRAINT PK_DIR2 PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DIR2_DESIR2 CHECK (DESIR2 IS NOT NULL),
    CONSTRAINT CK_DIR2_IR2ATI CHECK (IR2ATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_IR2 IS 'Reduções de ICMS 12%';

-- ---------------------------------------------------------------------------
-- TD_TRI: Situações Tributárias
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_TRI (
    CODTAB              NUMERIC(4) NOT NULL,
    DESTRI              VARCHAR(40),
    TRIATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DTRI PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DTRI_DESTRI CHECK (DESTRI IS NOT NULL),
    CONSTRAINT CK_DTRI_TRIATI CHECK (TRIATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_TRI IS 'Situações Tributárias';

-- ---------------------------------------------------------------------------
-- TD_FIS: Classificações Fiscais
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_FIS (
    CODTAB              NUMERIC(4) NOT NULL,
    DESFIS              VARCHAR(40),
    FISATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DFIS PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DFIS_DESFIS CHECK (DESFIS IS NOT NULL),
    CONSTRAINT CK_DFIS_FISATI CHECK (FISATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_FIS IS 'Classificações Fiscais';

-- ---------------------------------------------------------------------------
-- TD_COB: Portadores
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_COB (
    TIPCOB              CHAR(1) NOT NULL,                -- kind of billing: B bank, P portfolio, L, O ...
    CODTAB              NUMERIC(4) NOT NULL,
    DESCOB              VARCHAR(40),
    COBATI              CHAR(1)         DEFAULT 'T',
    GERTIT              CHAR(1)         DEFAULT 'F',     -- "T": the billing generates receivable titles
    CONSTRAINT PK_DCOB PRIMARY KEY (TIPCOB, CODTAB),
    CONSTRAINT NN_DCOB_DESCOB CHECK (DESCOB IS NOT NULL),
    CONSTRAINT CK_DCOB_COBATI CHECK (COBATI IN ('T', 'F')),
    CONSTRAINT CK_DCOB_GERTIT CHECK (GERTIT IN ('T', 'F'))
);
ALTER TABLE TD_COB ADD COLUMN IF NOT EXISTS DESCOB VARCHAR(40);
ALTER TABLE TD_COB ADD COLUMN IF NOT EXISTS COBATI CHAR(1) DEFAULT 'T';
ALTER TABLE TD_COB ADD COLUMN IF NOT EXISTS GERTIT CHAR(1) DEFAULT 'F';
COMMENT ON TABLE TD_COB IS 'Portadores';

-- ---------------------------------------------------------------------------
-- TD_MOE: Moedas
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_MOE (
    CODTAB              NUMERIC(4) NOT NULL,
    DESMOE              VARCHAR(20),
    MOEATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DMOE PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DMOE_DESMOE CHECK (DESMOE IS NOT NULL),
    CONSTRAINT CK_DMOE_MOEATI CHECK (MOEATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_MOE IS 'Moedas';

-- ---------------------------------------------------------------------------
-- TD_GRA: Grades
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_GRA (
    CODTAB              NUMERIC(4) NOT NULL,
    DESGRA              VARCHAR(40),
    GRAATI              CHAR(1)         DEFAULT 'T',
    TIPGRA              CHAR(1),                         -- D division (colour), S subdivision (size)
    CONSTRAINT PK_DGRA PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DGRA_DESGRA CHECK (DESGRA IS NOT NULL),
    CONSTRAINT CK_DGRA_GRAATI CHECK (GRAATI IN ('T', 'F')),
    CONSTRAINT CK_DGRA_TIPGRA CHECK (TIPGRA IN ('D', 'S'))
);
COMMENT ON TABLE TD_GRA IS 'Grades';

-- ---------------------------------------------------------------------------
-- TD_CT1: Categoria 1 de Parceiros
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CT1 (
    CODTAB              NUMERIC(4) NOT NULL,
    NOMCT1              VARCHAR(60),
    CT1ATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCT1 PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCT1_NOMCT1 CHECK (NOMCT1 IS NOT NULL),
    CONSTRAINT CK_DCT1_CT1ATI CHECK (CT1ATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CT1 IS 'Categoria 1 de Parceiros';

-- ---------------------------------------------------------------------------
-- TD_SET: Setores
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_SET (
    CODTAB              NUMERIC(4) NOT NULL,
    DESSET              VARCHAR(40),
    SETATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DSET PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DSET_DESSET CHECK (DESSET IS NOT NULL),
    CONSTRAINT CK_DSET_SETATI CHECK (SETATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_SET IS 'Setores';

-- ---------------------------------------------------------------------------
-- TD_CT2: Categoria 2 de Parceiros
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CT2 (
    CODTAB              NUMERIC(4) NOT NULL,
    NOMCT2              VARCHAR(60),
    CT2ATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCT2 PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCT2_NOMCT2 CHECK (NOMCT2 IS NOT NULL),
    CONSTRAINT CK_DCT2_CT2ATI CHECK (CT2ATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CT2 IS 'Categoria 2 de Parceiros';

-- ---------------------------------------------------------------------------
-- TD_CT3: Categoria 3 de Parceiros
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CT3 (
    CODTAB              NUMERIC(4) NOT NULL,
    NOMCT3              VARCHAR(60),
    CT3ATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCT3 PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCT3_NOMCT3 CHECK (NOMCT3 IS NOT NULL),
    CONSTRAINT CK_DCT3_CT3ATI CHECK (CT3ATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CT3 IS 'Categoria 3 de Parceiros';

-- ---------------------------------------------------------------------------
-- TD_CUS: Centros de Custo
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CUS (
    CODTAB              NUMERIC(4) NOT NULL,
    CENCUS              VARCHAR(40),
    CUSATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCUS PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCUS_CENCUS CHECK (CENCUS IS NOT NULL),
    CONSTRAINT CK_DCUS_CUSATI CHECK (CUSATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CUS IS 'Centros de Custo';

-- ---------------------------------------------------------------------------
-- TD_SER: Séries de Documentos
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_SER (
    CODSER              VARCHAR(3) NOT NULL,             -- series code
    DESSER              VARCHAR(40),
    SERATI              CHAR(1)         DEFAULT 'T',
    SERORD              CHAR(1)         DEFAULT 'F',     -- "T": usable on sales documents
    TITAVU              CHAR(1)         DEFAULT 'F',     -- "T": usable on stand-alone receivables
    MODNOT              VARCHAR(2),                      -- fiscal document model
    SERDOC              VARCHAR(3),                      -- series printed on the document
    OBSLIN              NUMERIC(3),                      -- observation lines
    OBSCOL              NUMERIC(3),                      -- observation columns
    CONSTRAINT PK_DSER PRIMARY KEY (CODSER),
    CONSTRAINT NN_DSER_DESSER CHECK (DESSER IS NOT NULL),
    CONSTRAINT CK_DSER_SERATI CHECK (SERATI IN ('T', 'F')),
    CONSTRAINT CK_DSER_SERORD CHECK (SERORD IN ('T', 'F')),
    CONSTRAINT CK_DSER_TITAVU CHECK (TITAVU IN ('T', 'F'))
);
ALTER TABLE TD_SER ADD COLUMN IF NOT EXISTS DESSER VARCHAR(40);
ALTER TABLE TD_SER ADD COLUMN IF NOT EXISTS SERATI CHAR(1) DEFAULT 'T';
ALTER TABLE TD_SER ADD COLUMN IF NOT EXISTS SERORD CHAR(1) DEFAULT 'F';
ALTER TABLE TD_SER ADD COLUMN IF NOT EXISTS TITAVU CHAR(1) DEFAULT 'F';
ALTER TABLE TD_SER ADD COLUMN IF NOT EXISTS MODNOT VARCHAR(2);
ALTER TABLE TD_SER ADD COLUMN IF NOT EXISTS SERDOC VARCHAR(3);
ALTER TABLE TD_SER ADD COLUMN IF NOT EXISTS OBSLIN NUMERIC(3);
ALTER TABLE TD_SER ADD COLUMN IF NOT EXISTS OBSCOL NUMERIC(3);
COMMENT ON TABLE TD_SER IS 'Séries de Documentos';

-- ---------------------------------------------------------------------------
-- TD_LAN: Tipos de Lançamento
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_LAN (
    CODTAB              NUMERIC(4) NOT NULL,
    DESLAN              VARCHAR(40),
    LANATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DLAN PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DLAN_DESLAN CHECK (DESLAN IS NOT NULL),
    CONSTRAINT CK_DLAN_LANATI CHECK (LANATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_LAN IS 'Tipos de Lançamento';

-- ---------------------------------------------------------------------------
-- TD_CAR: Cartões
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CAR (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCAR              VARCHAR(40),
    CARATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCAR PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCAR_DESCAR CHECK (DESCAR IS NOT NULL),
    CONSTRAINT CK_DCAR_CARATI CHECK (CARATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CAR IS 'Cartões';

-- ---------------------------------------------------------------------------
-- TD_CNC: Concorrentes
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CNC (
    CODTAB              NUMERIC(4) NOT NULL,
    NOMCNC              VARCHAR(40),
    CNCATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCNC PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCNC_NOMCNC CHECK (NOMCNC IS NOT NULL),
    CONSTRAINT CK_DCNC_CNCATI CHECK (CNCATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CNC IS 'Concorrentes';

-- ---------------------------------------------------------------------------
-- TD_ROS: Resultados de Ordem de Serviço
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_ROS (
    CODTAB              NUMERIC(4) NOT NULL,
    DESROS              VARCHAR(40),
    ROSATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DROS PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DROS_DESROS CHECK (DESROS IS NOT NULL),
    CONSTRAINT CK_DROS_ROSATI CHECK (ROSATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_ROS IS 'Resultados de Ordem de Serviço';

-- ---------------------------------------------------------------------------
-- TD_DOC: Tipos de Documento
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_DOC (
    TIPDOC              VARCHAR(2) NOT NULL,             -- document type (IE, RG, ID ...)
    DESDOC              VARCHAR(40),
    DOCATV              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DDOC PRIMARY KEY (TIPDOC),
    CONSTRAINT NN_DDOC_DESDOC CHECK (DESDOC IS NOT NULL),
    CONSTRAINT CK_DDOC_DOCATV CHECK (DOCATV IN ('T', 'F'))
);
COMMENT ON TABLE TD_DOC IS 'Tipos de Documento';

-- ---------------------------------------------------------------------------
-- TD_GRU: Grupos
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_GRU (
    CODTAB              NUMERIC(4) NOT NULL,
    DESGRU              VARCHAR(40),
    GRUATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DGRU PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DGRU_DESGRU CHECK (DESGRU IS NOT NULL),
    CONSTRAINT CK_DGRU_GRUATI CHECK (GRUATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_GRU IS 'Grupos';

-- ---------------------------------------------------------------------------
-- TD_CTR: Unidades de Negócio
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CTR (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCTR              VARCHAR(40),
    CTRATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCTR PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCTR_DESCTR CHECK (DESCTR IS NOT NULL),
    CONSTRAINT CK_DCTR_CTRATI CHECK (CTRATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CTR IS 'Unidades de Negócio';

-- ---------------------------------------------------------------------------
-- TD_COL: Coletores
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_COL (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCOL              VARCHAR(40),
    COLATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCOL PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCOL_DESCOL CHECK (DESCOL IS NOT NULL),
    CONSTRAINT CK_DCOL_COLATI CHECK (COLATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_COL IS 'Coletores';

-- ---------------------------------------------------------------------------
-- TD_DOP: Documentos a Pagar
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_DOP (
    CODTAB              NUMERIC(4) NOT NULL,
    DESDOP              VARCHAR(40),
    DOPATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DDOP PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DDOP_DESDOP CHECK (DESDOP IS NOT NULL),
    CONSTRAINT CK_DDOP_DOPATI CHECK (DOPATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_DOP IS 'Documentos a Pagar';

-- ---------------------------------------------------------------------------
-- TD_CLT: Classificações de Atraso
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CLT (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCLT              VARCHAR(40),
    CLTATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCLT PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCLT_DESCLT CHECK (DESCLT IS NOT NULL),
    CONSTRAINT CK_DCLT_CLTATI CHECK (CLTATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CLT IS 'Classificações de Atraso';

-- ---------------------------------------------------------------------------
-- TD_JUS: Justificativas de Atraso
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_JUS (
    CODTAB              NUMERIC(4) NOT NULL,
    DESJUS              VARCHAR(40),
    JUSATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DJUS PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DJUS_DESJUS CHECK (DESJUS IS NOT NULL),
    CONSTRAINT CK_DJUS_JUSATI CHECK (JUSATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_JUS IS 'Justificativas de Atraso';

-- ---------------------------------------------------------------------------
-- TD_MOD: Módulos
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_MOD (
    CODTAB              NUMERIC(4) NOT NULL,
    DESMOD              VARCHAR(40),
    MODATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DMOD PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DMOD_DESMOD CHECK (DESMOD IS NOT NULL),
    CONSTRAINT CK_DMOD_MODATI CHECK (MODATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_MOD IS 'Módulos';

-- ---------------------------------------------------------------------------
-- TD_FIN: Financeiras
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_FIN (
    CODTAB              NUMERIC(4) NOT NULL,
    DESFIN              VARCHAR(40),
    FINATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DFIN PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DFIN_DESFIN CHECK (DESFIN IS NOT NULL),
    CONSTRAINT CK_DFIN_FINATI CHECK (FINATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_FIN IS 'Financeiras';

-- ---------------------------------------------------------------------------
-- TT_CTA: Contas
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_CTA (
    CODFIL              VARCHAR(3) NOT NULL,             -- branch of the account
    NUMCTA              VARCHAR(10) NOT NULL,            -- account number
    TIPCTA              CHAR(1) NOT NULL,                -- account type: B bank, C cash, G managerial
    DESCTA              VARCHAR(40),
    CTAATI              CHAR(1)         DEFAULT 'T',
    USOCTA              CHAR(1),                         -- use of the account (domain CTA/USOCTA)
    CONSTRAINT PK_CTA PRIMARY KEY (CODFIL, NUMCTA, TIPCTA),
    CONSTRAINT NN_CTA_DESCTA CHECK (DESCTA IS NOT NULL),
    CONSTRAINT CK_CTA_CTAATI CHECK (CTAATI IN ('T', 'F')),
    CONSTRAINT FK_CTA_DFIL FOREIGN KEY (CODFIL) REFERENCES TD_FIL (CODFIL)
);
COMMENT ON TABLE TT_CTA IS 'Contas';

-- ---------------------------------------------------------------------------
-- TD_CON: Graus de Relacionamento
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CON (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCON              VARCHAR(40),
    CONATI              CHAR(1)         DEFAULT 'T',
    CLACON              CHAR(1),                         -- P personal, F family reference, D dependant
    TIPCON              CHAR(1),                         -- kind of contact
    CONSTRAINT PK_DCON PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCON_DESCON CHECK (DESCON IS NOT NULL),
    CONSTRAINT CK_DCON_CONATI CHECK (CONATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CON IS 'Graus de Relacionamento';

-- ---------------------------------------------------------------------------
-- TD_VTP: Tipos de Veículo
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_VTP (
    CODTAB              NUMERIC(4) NOT NULL,
    DESVTP              VARCHAR(40),
    VTPATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DVTP PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DVTP_DESVTP CHECK (DESVTP IS NOT NULL),
    CONSTRAINT CK_DVTP_VTPATI CHECK (VTPATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_VTP IS 'Tipos de Veículo';

-- ---------------------------------------------------------------------------
-- TD_VCR: Cores de Veículo
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_VCR (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCOR              VARCHAR(30),
    CORATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DVCR PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DVCR_DESCOR CHECK (DESCOR IS NOT NULL),
    CONSTRAINT CK_DVCR_CORATI CHECK (CORATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_VCR IS 'Cores de Veículo';

-- ---------------------------------------------------------------------------
-- TD_DES: Tipos de Desconto
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_DES (
    CODTAB              NUMERIC(4) NOT NULL,
    TIPDES              VARCHAR(40),
    CONSTRAINT PK_DDES PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DDES_TIPDES CHECK (TIPDES IS NOT NULL)
);
COMMENT ON TABLE TD_DES IS 'Tipos de Desconto';

-- ---------------------------------------------------------------------------
-- TD_LIB: Liberações
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_LIB (
    CODTAB              NUMERIC(4) NOT NULL,
    DESLIB              VARCHAR(40),
    LIBATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DLIB PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DLIB_DESLIB CHECK (DESLIB IS NOT NULL),
    CONSTRAINT CK_DLIB_LIBATI CHECK (LIBATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_LIB IS 'Liberações';

-- ---------------------------------------------------------------------------
-- TD_EST: Estados
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_EST (
    ESTADO              CHAR(2) NOT NULL,                -- state code (UF)
    NOMEST              VARCHAR(40),
    ESTATI              CHAR(1)         DEFAULT 'T',
    PERREP              NUMERIC(7,4),                    -- representative's commission %
    ESTIBG              NUMERIC(2),                      -- the state's IBGE number
    CONSTRAINT PK_DEST PRIMARY KEY (ESTADO),
    CONSTRAINT NN_DEST_NOMEST CHECK (NOMEST IS NOT NULL),
    CONSTRAINT CK_DEST_ESTATI CHECK (ESTATI IN ('T', 'F'))
);
ALTER TABLE TD_EST ADD COLUMN IF NOT EXISTS NOMEST VARCHAR(40);
ALTER TABLE TD_EST ADD COLUMN IF NOT EXISTS ESTATI CHAR(1) DEFAULT 'T';
ALTER TABLE TD_EST ADD COLUMN IF NOT EXISTS PERREP NUMERIC(7,4);
ALTER TABLE TD_EST ADD COLUMN IF NOT EXISTS ESTIBG NUMERIC(2);
COMMENT ON TABLE TD_EST IS 'Estados';

-- ---------------------------------------------------------------------------
-- TD_VPE: Motivos de Venda Perdida
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_VPE (
    CODTAB              NUMERIC(4) NOT NULL,
    MOTVPE              VARCHAR(40),
    VPEATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DVPE PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DVPE_MOTVPE CHECK (MOTVPE IS NOT NULL),
    CONSTRAINT CK_DVPE_VPEATI CHECK (VPEATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_VPE IS 'Motivos de Venda Perdida';

-- ---------------------------------------------------------------------------
-- TD_HOM: Homologações
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_HOM (
    CODTAB              NUMERIC(4) NOT NULL,
    DESHOM              VARCHAR(40),
    HOMATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DHOM PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DHOM_DESHOM CHECK (DESHOM IS NOT NULL),
    CONSTRAINT CK_DHOM_HOMATI CHECK (HOMATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_HOM IS 'Homologações';

-- ---------------------------------------------------------------------------
-- TD_NAT: Naturezas de Operação
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_NAT (
    CODTAB              NUMERIC(4) NOT NULL,
    NATURE              VARCHAR(40),
    NATATI              CHAR(1)         DEFAULT 'T',
    TIPNAT              CHAR(1),                         -- kind of nature (P, C, D, M, E ...)
    CONSTRAINT PK_DNAT PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DNAT_NATURE CHECK (NATURE IS NOT NULL),
    CONSTRAINT CK_DNAT_NATATI CHECK (NATATI IN ('T', 'F'))
);
ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS NATURE VARCHAR(40);
ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS NATATI CHAR(1) DEFAULT 'T';
ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS TIPNAT CHAR(1);
COMMENT ON TABLE TD_NAT IS 'Naturezas de Operação';

-- ---------------------------------------------------------------------------
-- TD_BCO: Bancos
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_BCO (
    CODTAB              NUMERIC(4) NOT NULL,
    NOMBCO              VARCHAR(40),
    BCOATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DBCO PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DBCO_NOMBCO CHECK (NOMBCO IS NOT NULL),
    CONSTRAINT CK_DBCO_BCOATI CHECK (BCOATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_BCO IS 'Bancos';

-- ---------------------------------------------------------------------------
-- TD_CCB: Carteiras de Cobrança
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CCB (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCCB              VARCHAR(40),
    CCBATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCCB PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCCB_DESCCB CHECK (DESCCB IS NOT NULL),
    CONSTRAINT CK_DCCB_CCBATI CHECK (CCBATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CCB IS 'Carteiras de Cobrança';

-- ---------------------------------------------------------------------------
-- TT_CRB: Carteiras dos Bancos
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_CRB (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCRB              VARCHAR(40),
    CRBATI              CHAR(1)         DEFAULT 'T',
    CODBCO              NUMERIC(4),                      -- bank (TD_BCO)
    CONSTRAINT PK_CRB PRIMARY KEY (CODTAB),
    CONSTRAINT NN_CRB_DESCRB CHECK (DESCRB IS NOT NULL),
    CONSTRAINT CK_CRB_CRBATI CHECK (CRBATI IN ('T', 'F')),
    CONSTRAINT FK_CRB_DBCO FOREIGN KEY (CODBCO) REFERENCES TD_BCO (CODTAB)
);
COMMENT ON TABLE TT_CRB IS 'Carteiras dos Bancos';

-- ---------------------------------------------------------------------------
-- TD_ECB: Espécies de Cobrança
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_ECB (
    CODTAB              NUMERIC(4) NOT NULL,
    DESECB              VARCHAR(40),
    ECBATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DECB PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DECB_DESECB CHECK (DESECB IS NOT NULL),
    CONSTRAINT CK_DECB_ECBATI CHECK (ECBATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_ECB IS 'Espécies de Cobrança';

-- ---------------------------------------------------------------------------
-- TD_INS: Instruções de Cobrança
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_INS (
    CODTAB              NUMERIC(4) NOT NULL,
    DESINS              VARCHAR(40),
    INSATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DINS PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DINS_DESINS CHECK (DESINS IS NOT NULL),
    CONSTRAINT CK_DINS_INSATI CHECK (INSATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_INS IS 'Instruções de Cobrança';

-- ---------------------------------------------------------------------------
-- TD_MUL: Locais de Estoque
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_MUL (
    CODTAB              NUMERIC(4) NOT NULL,
    DESMUL              VARCHAR(40),
    MULATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DMUL PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DMUL_DESMUL CHECK (DESMUL IS NOT NULL),
    CONSTRAINT CK_DMUL_MULATI CHECK (MULATI IN ('T', 'F'))
);
ALTER TABLE TD_MUL ADD COLUMN IF NOT EXISTS DESMUL VARCHAR(40);
ALTER TABLE TD_MUL ADD COLUMN IF NOT EXISTS MULATI CHAR(1) DEFAULT 'T';
COMMENT ON TABLE TD_MUL IS 'Locais de Estoque';

-- ---------------------------------------------------------------------------
-- TD_PRI: Severidades
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_PRI (
    CODTAB              NUMERIC(4) NOT NULL,
    DESPRI              VARCHAR(40),
    PRIATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DPRI PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DPRI_DESPRI CHECK (DESPRI IS NOT NULL),
    CONSTRAINT CK_DPRI_PRIATI CHECK (PRIATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_PRI IS 'Severidades';

-- ---------------------------------------------------------------------------
-- TD_FUN: Funcionalidades de Chamado
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_FUN (
    CODTAB              NUMERIC(4) NOT NULL,
    DESFUN              VARCHAR(40),
    FUNATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DFUN PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DFUN_DESFUN CHECK (DESFUN IS NOT NULL),
    CONSTRAINT CK_DFUN_FUNATI CHECK (FUNATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_FUN IS 'Funcionalidades de Chamado';

-- ---------------------------------------------------------------------------
-- TD_CWS: Classificações de Chamado e Workflow
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CWS (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCWS              VARCHAR(40),
    CWSATI              CHAR(1)         DEFAULT 'T',
    TIPCWS              CHAR(1),                         -- C support call, W workflow
    CONSTRAINT PK_DCWS PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCWS_DESCWS CHECK (DESCWS IS NOT NULL),
    CONSTRAINT CK_DCWS_CWSATI CHECK (CWSATI IN ('T', 'F')),
    CONSTRAINT CK_DCWS_TIPCWS CHECK (TIPCWS IN ('C', 'W'))
);
COMMENT ON TABLE TD_CWS IS 'Classificações de Chamado e Workflow';

-- ---------------------------------------------------------------------------
-- TD_CCC: Tipos de Conta Corrente
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CCC (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCCC              VARCHAR(40),
    CCCATI              CHAR(1)         DEFAULT 'T',
    PENCCC              CHAR(1)         DEFAULT 'F',     -- "T": the type takes pending items
    CONSTRAINT PK_DCCC PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCCC_DESCCC CHECK (DESCCC IS NOT NULL),
    CONSTRAINT CK_DCCC_CCCATI CHECK (CCCATI IN ('T', 'F')),
    CONSTRAINT CK_DCCC_PENCCC CHECK (PENCCC IN ('T', 'F'))
);
COMMENT ON TABLE TD_CCC IS 'Tipos de Conta Corrente';

-- ---------------------------------------------------------------------------
-- TD_BIC: Bicos
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_BIC (
    CODTAB              NUMERIC(4) NOT NULL,
    DESBIC              VARCHAR(40),
    BICATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DBIC PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DBIC_DESBIC CHECK (DESBIC IS NOT NULL),
    CONSTRAINT CK_DBIC_BICATI CHECK (BICATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_BIC IS 'Bicos';

-- ---------------------------------------------------------------------------
-- TD_ECF: Impressoras Fiscais
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_ECF (
    CODTAB              NUMERIC(4) NOT NULL,
    DESECF              VARCHAR(40),
    ECFATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DECF PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DECF_DESECF CHECK (DESECF IS NOT NULL),
    CONSTRAINT CK_DECF_ECFATI CHECK (ECFATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_ECF IS 'Impressoras Fiscais';

-- ---------------------------------------------------------------------------
-- TD_CFP: Classificações Fiscais de Prestação
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CFP (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCFP              VARCHAR(40),
    CFPATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCFP PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCFP_DESCFP CHECK (DESCFP IS NOT NULL),
    CONSTRAINT CK_DCFP_CFPATI CHECK (CFPATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CFP IS 'Classificações Fiscais de Prestação';

-- ---------------------------------------------------------------------------
-- TD_SIT: Situações de Tarefa
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_SIT (
    CODTAB              NUMERIC(4) NOT NULL,
    DESSIT              VARCHAR(40),
    SITATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DSIT PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DSIT_DESSIT CHECK (DESSIT IS NOT NULL),
    CONSTRAINT CK_DSIT_SITATI CHECK (SITATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_SIT IS 'Situações de Tarefa';

-- ---------------------------------------------------------------------------
-- TD_CFO: Códigos Fiscais de Operação
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CFO (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCFO              VARCHAR(60),
    CFOATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCFO PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCFO_DESCFO CHECK (DESCFO IS NOT NULL),
    CONSTRAINT CK_DCFO_CFOATI CHECK (CFOATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CFO IS 'Códigos Fiscais de Operação';

-- ---------------------------------------------------------------------------
-- TD_LPC: Listas de Produtos Controlados
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_LPC (
    CODTAB              NUMERIC(4) NOT NULL,
    DESLPC              VARCHAR(40),
    LPCATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DLPC PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DLPC_DESLPC CHECK (DESLPC IS NOT NULL),
    CONSTRAINT CK_DLPC_LPCATI CHECK (LPCATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_LPC IS 'Listas de Produtos Controlados';

-- ---------------------------------------------------------------------------
-- TD_ENT: Tipos de Entrega
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_ENT (
    TIPENT              CHAR(1) NOT NULL,                -- delivery type: 0..7, 9
    DESENT              VARCHAR(40),
    ENTATI              CHAR(1)         DEFAULT 'T',
    PRZENT              NUMERIC(4),                      -- lead time in days
    ENTFIL              NUMERIC(1),                      -- reserve branch: 0 the line's, 1 the document's, 2 the depot
    CONSTRAINT PK_DENT PRIMARY KEY (TIPENT),
    CONSTRAINT NN_DENT_DESENT CHECK (DESENT IS NOT NULL),
    CONSTRAINT CK_DENT_ENTATI CHECK (ENTATI IN ('T', 'F'))
);
ALTER TABLE TD_ENT ADD COLUMN IF NOT EXISTS DESENT VARCHAR(40);
ALTER TABLE TD_ENT ADD COLUMN IF NOT EXISTS ENTATI CHAR(1) DEFAULT 'T';
ALTER TABLE TD_ENT ADD COLUMN IF NOT EXISTS PRZENT NUMERIC(4);
ALTER TABLE TD_ENT ADD COLUMN IF NOT EXISTS ENTFIL NUMERIC(1);
COMMENT ON TABLE TD_ENT IS 'Tipos de Entrega';

-- ---------------------------------------------------------------------------
-- TD_REG: Regiões
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_REG (
    CODTAB              NUMERIC(4) NOT NULL,
    REGIAO              VARCHAR(40),
    REGATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DREG PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DREG_REGIAO CHECK (REGIAO IS NOT NULL),
    CONSTRAINT CK_DREG_REGATI CHECK (REGATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_REG IS 'Regiões';

-- ---------------------------------------------------------------------------
-- TT_PLA: Planos de Pagamento
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_PLA (
    FILPGT              VARCHAR(3) NOT NULL,             -- plan key: branch part
    CODPGT              VARCHAR(3) NOT NULL,             -- plan key: code, right-aligned with blanks
    DESPGT              VARCHAR(40),
    APEPGT              VARCHAR(15),                     -- short name, the order of the lists
    SIGNAT              NUMERIC(5),                      -- active sign: >= 0 (or NULL) active, < 0 inactive
    APLICA              NUMERIC(1),                      -- use: 0 sales, 1 purchases, 2 both, 4 current account, 5 order only
    PROPOR              CHAR(1),                         -- "T": proportional plan
    RENEGO              CHAR(1)         DEFAULT 'F',     -- "T": renegotiation plan
    TIPCOB              CHAR(1),                         -- billing kind (TD_COB)
    CODCOB              NUMERIC(4),                      -- billing code (TD_COB; -1 card plans)
    USADIN              CHAR(1)         DEFAULT 'F',     -- takes cash
    USACAM              CHAR(1)         DEFAULT 'F',     -- takes debit card
    USACRE              CHAR(1)         DEFAULT 'F',     -- takes credit card
    USACHE              CHAR(1)         DEFAULT 'F',     -- takes cheques
    USATEF              CHAR(1)         DEFAULT 'F',     -- takes cards through TEF
    USAC_C              CHAR(1)         DEFAULT 'F',     -- takes the current account
    USAOUT              CHAR(1)         DEFAULT 'F',     -- takes other means
    CARONL              CHAR(1)         DEFAULT 'F',     -- "T": online card
    CONSTRAINT PK_PLA PRIMARY KEY (FILPGT, CODPGT),
    CONSTRAINT NN_PLA_DESPGT CHECK (DESPGT IS NOT NULL),
    CONSTRAINT CK_PLA_RENEGO CHECK (RENEGO IN ('T', 'F')),
    CONSTRAINT CK_PLA_USADIN CHECK (USADIN IN ('T', 'F')),
    CONSTRAINT CK_PLA_USACAM CHECK (USACAM IN ('T', 'F')),
    CONSTRAINT CK_PLA_USACRE CHECK (USACRE IN ('T', 'F')),
    CONSTRAINT CK_PLA_USACHE CHECK (USACHE IN ('T', 'F')),
    CONSTRAINT CK_PLA_USATEF CHECK (USATEF IN ('T', 'F')),
    CONSTRAINT CK_PLA_USAC_C CHECK (USAC_C IN ('T', 'F')),
    CONSTRAINT CK_PLA_USAOUT CHECK (USAOUT IN ('T', 'F')),
    CONSTRAINT CK_PLA_CARONL CHECK (CARONL IN ('T', 'F')),
    CONSTRAINT CK_PLA_PROPOR CHECK (PROPOR IN ('T', 'F')),
    CONSTRAINT FK_PLA_DFIL FOREIGN KEY (FILPGT) REFERENCES TD_FIL (CODFIL)
);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS DESPGT VARCHAR(40);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS APEPGT VARCHAR(15);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS SIGNAT NUMERIC(5);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS APLICA NUMERIC(1);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PROPOR CHAR(1);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS RENEGO CHAR(1) DEFAULT 'F';
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS TIPCOB CHAR(1);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS CODCOB NUMERIC(4);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS USADIN CHAR(1) DEFAULT 'F';
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS USACAM CHAR(1) DEFAULT 'F';
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS USACRE CHAR(1) DEFAULT 'F';
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS USACHE CHAR(1) DEFAULT 'F';
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS USATEF CHAR(1) DEFAULT 'F';
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS USAC_C CHAR(1) DEFAULT 'F';
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS USAOUT CHAR(1) DEFAULT 'F';
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS CARONL CHAR(1) DEFAULT 'F';
COMMENT ON TABLE TT_PLA IS 'Planos de Pagamento';

-- ---------------------------------------------------------------------------
-- TD_MON: Tipos de Montagem
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_MON (
    CODTAB              NUMERIC(4) NOT NULL,
    DESMON              VARCHAR(40),
    MONATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DMON PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DMON_DESMON CHECK (DESMON IS NOT NULL),
    CONSTRAINT CK_DMON_MONATI CHECK (MONATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_MON IS 'Tipos de Montagem';

-- ---------------------------------------------------------------------------
-- TD_TED: Tipos de TED
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_TED (
    CODTAB              NUMERIC(4) NOT NULL,
    DESTED              VARCHAR(40),
    TEDATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DTED PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DTED_DESTED CHECK (DESTED IS NOT NULL),
    CONSTRAINT CK_DTED_TEDATI CHECK (TEDATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_TED IS 'Tipos de TED';

-- ---------------------------------------------------------------------------
-- TT_NAE: Atividades Econômicas (CNAE)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_NAE (
    SECNAE              NUMERIC(6) NOT NULL,             -- sequence
    CODNAE              VARCHAR(10),                     -- CNAE code
    NOMNAE              VARCHAR(254),
    NIVNAE              NUMERIC(1),                      -- level in the CNAE tree (1 section ... 5 subclass)
    CONSTRAINT PK_NAE PRIMARY KEY (SECNAE),
    CONSTRAINT NN_NAE_CODNAE CHECK (CODNAE IS NOT NULL),
    CONSTRAINT NN_NAE_NOMNAE CHECK (NOMNAE IS NOT NULL)
);
COMMENT ON TABLE TT_NAE IS 'Atividades Econômicas (CNAE)';

-- ---------------------------------------------------------------------------
-- TT_NCM: NCM
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_NCM (
    CODNCM              VARCHAR(8) NOT NULL,             -- NCM code, 8 digits
    DESNCM              VARCHAR(254),
    NCMATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_NCM PRIMARY KEY (CODNCM),
    CONSTRAINT NN_NCM_DESNCM CHECK (DESNCM IS NOT NULL),
    CONSTRAINT CK_NCM_NCMATI CHECK (NCMATI IN ('T', 'F'))
);
ALTER TABLE TT_NCM ADD COLUMN IF NOT EXISTS DESNCM VARCHAR(254);
ALTER TABLE TT_NCM ADD COLUMN IF NOT EXISTS NCMATI CHAR(1) DEFAULT 'T';
COMMENT ON TABLE TT_NCM IS 'NCM';

-- ---------------------------------------------------------------------------
-- TT_SRV: Serviços da Lista Municipal
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_SRV (
    CODSRV              VARCHAR(5) NOT NULL,             -- service item (99.99)
    DESSRV              VARCHAR(254),
    CONSTRAINT PK_SRV PRIMARY KEY (CODSRV),
    CONSTRAINT NN_SRV_DESSRV CHECK (DESSRV IS NOT NULL)
);
COMMENT ON TABLE TT_SRV IS 'Serviços da Lista Municipal';

-- ---------------------------------------------------------------------------
-- TD_BOM: Bombas de Combustível
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_BOM (
    CODTAB              NUMERIC(4) NOT NULL,
    DESBOM              VARCHAR(40),
    BOMATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DBOM PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DBOM_DESBOM CHECK (DESBOM IS NOT NULL),
    CONSTRAINT CK_DBOM_BOMATI CHECK (BOMATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_BOM IS 'Bombas de Combustível';

-- ---------------------------------------------------------------------------
-- TD_FCE: Fichas de Conteúdo de Exportação
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_FCE (
    CODTAB              NUMERIC(4) NOT NULL,
    DESFCE              VARCHAR(40),
    FCEATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DFCE PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DFCE_DESFCE CHECK (DESFCE IS NOT NULL),
    CONSTRAINT CK_DFCE_FCEATI CHECK (FCEATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_FCE IS 'Fichas de Conteúdo de Exportação';

-- ---------------------------------------------------------------------------
-- TD_PAI: Países
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_PAI (
    CODPAI              VARCHAR(4) NOT NULL,             -- country code (BACEN)
    DESPAI              VARCHAR(60),
    CONSTRAINT PK_DPAI PRIMARY KEY (CODPAI),
    CONSTRAINT NN_DPAI_DESPAI CHECK (DESPAI IS NOT NULL)
);
COMMENT ON TABLE TD_PAI IS 'Países';

-- ---------------------------------------------------------------------------
-- TD_FPS: Formas de Prestação de Serviço
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_FPS (
    CODTAB              NUMERIC(4) NOT NULL,
    DESFPS              VARCHAR(40),
    FPSATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DFPS PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DFPS_DESFPS CHECK (DESFPS IS NOT NULL),
    CONSTRAINT CK_DFPS_FPSATI CHECK (FPSATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_FPS IS 'Formas de Prestação de Serviço';

-- ---------------------------------------------------------------------------
-- TD_MNF: Modelos de Nota Fiscal
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_MNF (
    CODTAB              NUMERIC(4) NOT NULL,
    DESMNF              VARCHAR(40),
    MNFATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DMNF PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DMNF_DESMNF CHECK (DESMNF IS NOT NULL),
    CONSTRAINT CK_DMNF_MNFATI CHECK (MNFATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_MNF IS 'Modelos de Nota Fiscal';

-- ---------------------------------------------------------------------------
-- TT_ANP: Produtos da ANP
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_ANP (
    CODANP              VARCHAR(9) NOT NULL,             -- ANP product code
    DESANP              VARCHAR(254),
    CONSTRAINT PK_ANP PRIMARY KEY (CODANP),
    CONSTRAINT NN_ANP_DESANP CHECK (DESANP IS NOT NULL)
);
COMMENT ON TABLE TT_ANP IS 'Produtos da ANP';

-- ---------------------------------------------------------------------------
-- TT_WOR: Tarefas
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_WOR (
    CODFIL              VARCHAR(3) NOT NULL,             -- task key: branch
    SEQUEN              NUMERIC(10) NOT NULL,            -- task key: sequence
    TITWOR              VARCHAR(60),                     -- title
    FLGMOD              CHAR(1)         DEFAULT 'F',     -- "T": a model task copied into service orders
    FILPED              VARCHAR(3),                      -- document of the task: branch
    TIPPED              CHAR(1),                         -- document type
    NUMPED              VARCHAR(8),                      -- document number
    ITEPED              NUMERIC(4),                      -- document line
    FLGSIT              NUMERIC(4),                      -- situation (TD_SIT)
    CONSTRAINT PK_WOR PRIMARY KEY (CODFIL, SEQUEN),
    CONSTRAINT NN_WOR_TITWOR CHECK (TITWOR IS NOT NULL),
    CONSTRAINT CK_WOR_FLGMOD CHECK (FLGMOD IN ('T', 'F')),
    CONSTRAINT FK_WOR_DFIL FOREIGN KEY (CODFIL) REFERENCES TD_FIL (CODFIL)
);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS TITWOR VARCHAR(60);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS FLGMOD CHAR(1) DEFAULT 'F';
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS FILPED VARCHAR(3);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS TIPPED CHAR(1);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS NUMPED VARCHAR(8);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS ITEPED NUMERIC(4);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS FLGSIT NUMERIC(4);
COMMENT ON TABLE TT_WOR IS 'Tarefas';

-- ---------------------------------------------------------------------------
-- TD_RTT: Regras de Tributação
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_RTT (
    CODTAB              NUMERIC(4) NOT NULL,
    DESRTT              VARCHAR(40),
    RTTATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DRTT PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DRTT_DESRTT CHECK (DESRTT IS NOT NULL),
    CONSTRAINT CK_DRTT_RTTATI CHECK (RTTATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_RTT IS 'Regras de Tributação';

-- ---------------------------------------------------------------------------
-- TD_OUT: Outros Cadastros
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_OUT (
    TIPOUT              VARCHAR(10) NOT NULL,            -- kind of entry (MEIO_ESTAC ...)
    CODTAB              NUMERIC(4) NOT NULL,
    DESOUT              VARCHAR(40),
    OUTATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DOUT PRIMARY KEY (TIPOUT, CODTAB),
    CONSTRAINT NN_DOUT_DESOUT CHECK (DESOUT IS NOT NULL),
    CONSTRAINT CK_DOUT_OUTATI CHECK (OUTATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_OUT IS 'Outros Cadastros';

-- ---------------------------------------------------------------------------
-- TD_SAD: Tipos de Serviço Adicional
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_SAD (
    CODTAB              NUMERIC(4) NOT NULL,
    DESSAD              VARCHAR(40),
    SADATI              CHAR(1)         DEFAULT 'T',
    SUGORC              CHAR(1)         DEFAULT 'F',     -- "T": offered on sales documents
    TIPVAL              NUMERIC(1),                      -- validity unit: 0 none, 1 days, 2 months, 3 years
    VALIDA              NUMERIC(4),                      -- validity in that unit
    CONSTRAINT PK_DSAD PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DSAD_DESSAD CHECK (DESSAD IS NOT NULL),
    CONSTRAINT CK_DSAD_SADATI CHECK (SADATI IN ('T', 'F')),
    CONSTRAINT CK_DSAD_SUGORC CHECK (SUGORC IN ('T', 'F'))
);
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS DESSAD VARCHAR(40);
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS SADATI CHAR(1) DEFAULT 'T';
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS SUGORC CHAR(1) DEFAULT 'F';
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS TIPVAL NUMERIC(1);
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS VALIDA NUMERIC(4);
COMMENT ON TABLE TD_SAD IS 'Tipos de Serviço Adicional';

-- ---------------------------------------------------------------------------
-- TD_STF: Situações Tributárias Federais
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_STF (
    CODTAB              NUMERIC(4) NOT NULL,
    DESSTF              VARCHAR(40),
    STFATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DSTF PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DSTF_DESSTF CHECK (DESSTF IS NOT NULL),
    CONSTRAINT CK_DSTF_STFATI CHECK (STFATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_STF IS 'Situações Tributárias Federais';

-- ---------------------------------------------------------------------------
-- TD_RGC: Regimes de Comercialização
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_RGC (
    CODTAB              NUMERIC(4) NOT NULL,
    DESRGC              VARCHAR(40),
    RGCATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DRGC PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DRGC_DESRGC CHECK (DESRGC IS NOT NULL),
    CONSTRAINT CK_DRGC_RGCATI CHECK (RGCATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_RGC IS 'Regimes de Comercialização';

-- ---------------------------------------------------------------------------
-- TD_FRE: Políticas de Frete
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_FRE (
    CODTAB              NUMERIC(4) NOT NULL,
    DESFRE              VARCHAR(40),
    FREATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DFRE PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DFRE_DESFRE CHECK (DESFRE IS NOT NULL),
    CONSTRAINT CK_DFRE_FREATI CHECK (FREATI IN ('T', 'F'))
);
ALTER TABLE TD_FRE ADD COLUMN IF NOT EXISTS DESFRE VARCHAR(40);
ALTER TABLE TD_FRE ADD COLUMN IF NOT EXISTS FREATI CHAR(1) DEFAULT 'T';
COMMENT ON TABLE TD_FRE IS 'Políticas de Frete';

-- ---------------------------------------------------------------------------
-- TD_PES: Tipos de Pesagem
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_PES (
    CODTAB              NUMERIC(4) NOT NULL,
    DESPES              VARCHAR(40),
    PESATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DPES PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DPES_DESPES CHECK (DESPES IS NOT NULL),
    CONSTRAINT CK_DPES_PESATI CHECK (PESATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_PES IS 'Tipos de Pesagem';

-- ---------------------------------------------------------------------------
-- TD_MTD: Montadoras
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_MTD (
    CODTAB              NUMERIC(4) NOT NULL,
    DESMTD              VARCHAR(40),
    MTDATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DMTD PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DMTD_DESMTD CHECK (DESMTD IS NOT NULL),
    CONSTRAINT CK_DMTD_MTDATI CHECK (MTDATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_MTD IS 'Montadoras';

-- ---------------------------------------------------------------------------
-- TD_VEI: Veículos
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_VEI (
    CODTAB              NUMERIC(4) NOT NULL,
    DESVEI              VARCHAR(40),
    VEIATI              CHAR(1)         DEFAULT 'T',
    PLACAS              VARCHAR(7),                      -- plate
    CODMTD              NUMERIC(4),                      -- manufacturer (TD_MTD)
    CODFRE              NUMERIC(4),                      -- freight policy (TD_FRE)
    PESMAX              NUMERIC(15,3),                   -- weight one load carries
    CONSTRAINT PK_DVEI PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DVEI_DESVEI CHECK (DESVEI IS NOT NULL),
    CONSTRAINT CK_DVEI_VEIATI CHECK (VEIATI IN ('T', 'F')),
    CONSTRAINT FK_DVEI_DMTD FOREIGN KEY (CODMTD) REFERENCES TD_MTD (CODTAB),
    CONSTRAINT FK_DVEI_DFRE FOREIGN KEY (CODFRE) REFERENCES TD_FRE (CODTAB)
);
ALTER TABLE TD_VEI ADD COLUMN IF NOT EXISTS DESVEI VARCHAR(40);
ALTER TABLE TD_VEI ADD COLUMN IF NOT EXISTS VEIATI CHAR(1) DEFAULT 'T';
ALTER TABLE TD_VEI ADD COLUMN IF NOT EXISTS PLACAS VARCHAR(7);
ALTER TABLE TD_VEI ADD COLUMN IF NOT EXISTS CODMTD NUMERIC(4);
ALTER TABLE TD_VEI ADD COLUMN IF NOT EXISTS CODFRE NUMERIC(4);
ALTER TABLE TD_VEI ADD COLUMN IF NOT EXISTS PESMAX NUMERIC(15,3);
COMMENT ON TABLE TD_VEI IS 'Veículos';

-- ---------------------------------------------------------------------------
-- TD_NIV: Níveis
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_NIV (
    CODTAB              NUMERIC(4) NOT NULL,
    DESNIV              VARCHAR(40),
    NIVATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DNIV PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DNIV_DESNIV CHECK (DESNIV IS NOT NULL),
    CONSTRAINT CK_DNIV_NIVATI CHECK (NIVATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_NIV IS 'Níveis';

-- ---------------------------------------------------------------------------
-- TD_CAI: Sangrias e Reforços de Caixa
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CAI (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCAI              VARCHAR(40),
    CAIATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCAI PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCAI_DESCAI CHECK (DESCAI IS NOT NULL),
    CONSTRAINT CK_DCAI_CAIATI CHECK (CAIATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CAI IS 'Sangrias e Reforços de Caixa';

-- ---------------------------------------------------------------------------
-- TD_IMG: Grupos de Imagem
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_IMG (
    CODTAB              NUMERIC(4) NOT NULL,
    DESIMG              VARCHAR(40),
    IMGATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DIMG PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DIMG_DESIMG CHECK (DESIMG IS NOT NULL),
    CONSTRAINT CK_DIMG_IMGATI CHECK (IMGATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_IMG IS 'Grupos de Imagem';

-- ---------------------------------------------------------------------------
-- TT_TPR: Tabelas de Preço
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_TPR (
    CODFIL              VARCHAR(3) NOT NULL,             -- price table key: branch
    CODPRE              NUMERIC(5) NOT NULL,             -- price table key: code
    DESPRE              VARCHAR(40),
    SIGNAT              NUMERIC(5),                      -- active sign: >= 0 (or NULL) active, < 0 inactive
    VAREJO              NUMERIC(1),                      -- purpose: 0 retail, 1 wholesale, 2 both, 3 resale, 4 cash and carry
    FILDES              VARCHAR(3),                      -- the only branch that uses it (NULL: any)
    ATU_EM              TIMESTAMP(0),                    -- last change
    CONSTRAINT PK_TPR PRIMARY KEY (CODFIL, CODPRE),
    CONSTRAINT NN_TPR_DESPRE CHECK (DESPRE IS NOT NULL),
    CONSTRAINT FK_TPR_DFIL FOREIGN KEY (CODFIL) REFERENCES TD_FIL (CODFIL)
);
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS DESPRE VARCHAR(40);
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS SIGNAT NUMERIC(5);
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS VAREJO NUMERIC(1);
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS FILDES VARCHAR(3);
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS ATU_EM TIMESTAMP(0);
COMMENT ON TABLE TT_TPR IS 'Tabelas de Preço';

-- ---------------------------------------------------------------------------
-- TT_ENQ: Enquadramentos Legais do IPI
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_ENQ (
    CODENQ              VARCHAR(3) NOT NULL,             -- code
    DESENQ              VARCHAR(254),
    CONSTRAINT PK_ENQ PRIMARY KEY (CODENQ),
    CONSTRAINT NN_ENQ_DESENQ CHECK (DESENQ IS NOT NULL)
);
COMMENT ON TABLE TT_ENQ IS 'Enquadramentos Legais do IPI';

-- ---------------------------------------------------------------------------
-- TT_CES: CEST
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_CES (
    CODCES              VARCHAR(7) NOT NULL,             -- CEST code, 7 digits
    DESCES              VARCHAR(254),
    CESATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_CES PRIMARY KEY (CODCES),
    CONSTRAINT NN_CES_DESCES CHECK (DESCES IS NOT NULL),
    CONSTRAINT CK_CES_CESATI CHECK (CESATI IN ('T', 'F'))
);
COMMENT ON TABLE TT_CES IS 'CEST';

-- ---------------------------------------------------------------------------
-- TT_CESXNCM: CEST por NCM
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_CESXNCM (
    CODCES              VARCHAR(7) NOT NULL,             -- CEST
    CODNCM              VARCHAR(8) NOT NULL,             -- NCM
    CONSTRAINT PK_CESXNCM PRIMARY KEY (CODCES, CODNCM),
    CONSTRAINT FK_CESXNCM_CES FOREIGN KEY (CODCES) REFERENCES TT_CES (CODCES),
    CONSTRAINT FK_CESXNCM_NCM FOREIGN KEY (CODNCM) REFERENCES TT_NCM (CODNCM)
);
COMMENT ON TABLE TT_CESXNCM IS 'CEST por NCM';

-- ---------------------------------------------------------------------------
-- TD_MDV: Modelos de Veículo
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_MDV (
    CODTAB              NUMERIC(4) NOT NULL,
    DESMDV              VARCHAR(40),
    MDVATI              CHAR(1)         DEFAULT 'T',
    CODVEI              NUMERIC(4),                      -- vehicle (TD_VEI)
    CONSTRAINT PK_DMDV PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DMDV_DESMDV CHECK (DESMDV IS NOT NULL),
    CONSTRAINT CK_DMDV_MDVATI CHECK (MDVATI IN ('T', 'F')),
    CONSTRAINT FK_DMDV_DVEI FOREIGN KEY (CODVEI) REFERENCES TD_VEI (CODTAB)
);
COMMENT ON TABLE TD_MDV IS 'Modelos de Veículo';

-- ---------------------------------------------------------------------------
-- TD_MOT: Motores
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_MOT (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCMO              VARCHAR(40),
    MTOATI              CHAR(1)         DEFAULT 'T',
    CILIND              VARCHAR(10),                     -- displacement
    CONSTRAINT PK_DMOT PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DMOT_DESCMO CHECK (DESCMO IS NOT NULL),
    CONSTRAINT CK_DMOT_MTOATI CHECK (MTOATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_MOT IS 'Motores';

-- ---------------------------------------------------------------------------
-- TD_CORVEI: Cores de Veículo da Grade
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_CORVEI (
    CODTAB              NUMERIC(4) NOT NULL,
    DESCOR              VARCHAR(30),
    CORATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DCORVEI PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DCORVEI_DESCOR CHECK (DESCOR IS NOT NULL),
    CONSTRAINT CK_DCORVEI_CORATI CHECK (CORATI IN ('T', 'F'))
);
COMMENT ON TABLE TD_CORVEI IS 'Cores de Veículo da Grade';

-- ---------------------------------------------------------------------------
-- TD_ORI: Origens de Venda
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_ORI (
    CODTAB              NUMERIC(4) NOT NULL,
    ORIVEN              VARCHAR(40),
    CONSTRAINT PK_DORI PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DORI_ORIVEN CHECK (ORIVEN IS NOT NULL)
);
COMMENT ON TABLE TD_ORI IS 'Origens de Venda';

-- ---------------------------------------------------------------------------
-- TT_DOM: Domínios
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_DOM (
    CODARQ              VARCHAR(10) NOT NULL,            -- table code of the column (ORC, IOR, CLI ...)
    NOMCPO              VARCHAR(30) NOT NULL,            -- column
    CODSTR              VARCHAR(10) NOT NULL,            -- the code as text
    CODCHR              VARCHAR(3),                      -- character code
    CODINT              NUMERIC(10),                     -- integer code
    DESDOM              VARCHAR(60),
    CONSTRAINT PK_DOM PRIMARY KEY (CODARQ, NOMCPO, CODSTR),
    CONSTRAINT NN_DOM_DESDOM CHECK (DESDOM IS NOT NULL)
);
ALTER TABLE TT_DOM ADD COLUMN IF NOT EXISTS CODCHR VARCHAR(3);
ALTER TABLE TT_DOM ADD COLUMN IF NOT EXISTS CODINT NUMERIC(10);
ALTER TABLE TT_DOM ADD COLUMN IF NOT EXISTS DESDOM VARCHAR(60);
COMMENT ON TABLE TT_DOM IS 'Domínios';

-- ---------------------------------------------------------------------------
-- TV_MEIOS_PAGAMENTO_DISPONIVEIS: the means of payment each plan offers, one row
-- per plan and means; LetraMeio is the code of the means (Q, H, O, B, N, T, D, C ...).
-- ---------------------------------------------------------------------------
CREATE OR REPLACE VIEW TV_MEIOS_PAGAMENTO_DISPONIVEIS AS
SELECT PLA.FILPGT, PLA.CODPGT, M.LetraMeio, M.DescricaoMeio
  FROM TT_PLA PLA
       CROSS JOIN LATERAL (VALUES
           ('R', 'Moeda Corrente',  PLA.USADIN = 'T'),
           ('H', 'Cheque',          PLA.USACHE = 'T'),
           ('D', 'Cartão Débito',   PLA.USACAM = 'T'),
           ('C', 'Cartão Crédito',  PLA.USACRE = 'T'),
           ('T', 'TEFs',            PLA.USATEF = 'T'),
           ('F', 'Conta Corrente',  PLA.USAC_C = 'T'),
           ('O', 'Outros',          PLA.USAOUT = 'T'),
           ('B', 'Boleto',          PLA.TIPCOB = 'B'),
           ('N', 'Carteira/Carnê',  PLA.TIPCOB = 'P')
       ) AS M (LetraMeio, DescricaoMeio, Oferece)
 WHERE M.Oferece
   AND COALESCE(PLA.SIGNAT, 0) >= 0;
