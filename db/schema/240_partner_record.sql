-- The partner record of the partner registry: the columns of TT_CLI, the credit-bureau data
-- (TT_SPC), the contacts (TT_CON) and the addresses (TT_END) that the order's partner data
-- (200_partners.sql) does not already add, the table rights (TT_IED) and the custom attributes
-- (TP_CLI, TP_END). With those files TT_CLI holds the 117 columns the registry writes.
-- Tables are created only when missing; every file adds its own columns with
-- ALTER TABLE ... ADD COLUMN IF NOT EXISTS.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- TT_CLI: the partner row
-- ---------------------------------------------------------------------------
-- key and status
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ATU_EM  TIMESTAMP(0);    -- last save (server clock)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DATOPE  TIMESTAMP(0);    -- registration date
-- person
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NOMCLI  VARCHAR(94);     -- name or corporate name
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ULTNOM  VARCHAR(60);     -- surname or trade name
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DATNAS  TIMESTAMP(0);    -- birth or foundation date
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS HOMPGE  VARCHAR(100);    -- home page
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NOMIMG  VARCHAR(254);    -- picture file
-- nationality
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODPAI  VARCHAR(4);      -- country (TD_PAI; 1058 Brazil)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ESTRAN  CHAR(1);         -- "T": foreign partner
-- documents
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NUMDOC  VARCHAR(20);     -- CPF, CNPJ or a foreign document
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS INSEST  VARCHAR(20);     -- state registration or second document
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ID_DAT  TIMESTAMP(0);    -- issue date
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODCRC  VARCHAR(20);     -- accountant registration
-- taxes
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CONTRIBUINTE CHAR(1) DEFAULT 'T'; -- ICMS taxpayer
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS REGMEI  CHAR(1);         -- MEI regime
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ICM_CF  CHAR(1);         -- reprint the fiscal coupon on the invoice
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS POREMP  CHAR(1);         -- company size P, M, N
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS TIPEMP  CHAR(1);         -- company kind L, S, R
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODNAE  VARCHAR(10);     -- CNAE activity (TT_NAE)
-- spouse or contact person
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DOCCON  VARCHAR(20);     -- spouse CPF
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS SEXCON  NUMERIC(1);      -- 0 Indefinido 1 Masculino 2 Feminino
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NASCON  TIMESTAMP(0);    -- spouse's birth date
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS E_MCON  VARCHAR(254);    -- e-mail
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DDCCON  VARCHAR(4);      -- mobile: area code
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CELCON  VARCHAR(20);     --   number
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FILCON  VARCHAR(3);      -- spouse as a partner: branch
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODCON  VARCHAR(6);      --   code
-- classification
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DATA01  TIMESTAMP(0);    -- free dates (captions in TT_CFG.DATA1..DATA3)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DATA02  TIMESTAMP(0);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DATA03  TIMESTAMP(0);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CLASS1  NUMERIC(4);      -- product classes (TD_CL1..TD_CL4)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CLASS2  NUMERIC(4);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CLASS3  NUMERIC(4);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CLASS4  NUMERIC(4);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DEPART  NUMERIC(4);      -- department (TD_DEP)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODFID  NUMERIC(4);      -- loyalty programme (TD_FID)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODINA  NUMERIC(4);      -- reason of inactivation (TD_INA)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CALL_C  CHAR(1);         -- accepts telephone contact
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS OBSOUT  VARCHAR(254);    -- note shown at checkout
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS OBSFOR  VARCHAR(4000);   -- supplier observations
-- credit and collection
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS VALLIM  TIMESTAMP(0);    -- validity of the limit
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS EDICRE  CHAR(1);         -- "T": limit set by hand
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DATCRE  TIMESTAMP(0);    -- last credit analysis
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS LIMCHE  NUMERIC(14,2);   -- cheque limit
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ISECHE  CHAR(1);         -- exempt from the cheque-exchange fee
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NAODIV  CHAR(1);         -- not subject to restrictions
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NAOSPC  CHAR(1);         -- not collected through the credit bureau
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DENEGA  NUMERIC(1);      -- denied: 1 Não 2 Sim 3 Sim, permitir vendas
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS TIPCOB  CHAR(1);         -- default carrier: kind (TD_COB)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PORPAD  NUMERIC(4);      --   code
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CCCPRE  NUMERIC(4);      -- preferred current-account type (TD_CCC)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS GLOBAL  CHAR(1);         -- billing: G grouped on the link, I individual
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CONBOL  NUMERIC(3);      -- contact (TT_CON.NUMCON) that receives bank slips
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS E_MFIN  VARCHAR(254);    -- e-mail of the finance department
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODCUS  NUMERIC(4);      -- cost centre (TD_CUS)
-- statistics (read only for the registry)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS MAIATR  NUMERIC(7);      -- largest delay in days
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ULTCOM  TIMESTAMP(0);    -- last purchase
-- sales terms
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DESCON  NUMERIC(7,4);    -- discount (-) or surcharge (+) rate
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS TIPDES  NUMERIC(4);      -- its kind (TD_DES)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PARPED  NUMERIC(3);      -- instalments of a purchase order
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PREENT  NUMERIC(4);      -- days to delivery
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PRIPAR  NUMERIC(4);      -- days to the first instalment
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PERIOD  NUMERIC(4);      -- days between instalments
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS VLRMIN_PEDCOM NUMERIC(14,2); -- minimum purchase-order value
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS MAXBON  NUMERIC(12,2);   -- maximum bonus quantity
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS VENBON  NUMERIC(14,2);   -- sales value per bonus (read only here)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PERVDD  NUMERIC(5,2);    -- commission of the main seller
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CMSIND  NUMERIC(5,2);    -- commission of the indicator
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS REPASE  NUMERIC(1);      -- pass-through: 0 none 1 before 2 after
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS USAREF  CHAR(1);         -- uses the supplier's reference
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PEDELE  CHAR(1);         -- electronic ordering
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ATUCUS  CHAR(1);         -- updates costs
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODFRE  NUMERIC(4);      -- default freight policy (TD_FRE)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODFRE_ENC NUMERIC(4);   -- freight policy of special orders
-- links
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FILFIA  VARCHAR(3);      -- guarantor: branch
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODFIA  VARCHAR(6);      --   code
-- prospection
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PP_FLG  CHAR(1);         -- in prospection
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PP_INI  TIMESTAMP(0);    -- period
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PP_FIM  TIMESTAMP(0);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PP_FIL  VARCHAR(3);      -- responsible user: branch
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS PP_COD  VARCHAR(3);      --   code
-- other
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS IMPRIM  CHAR(1);
-- printed on the registration record as stored
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CENCUS  VARCHAR(40);     -- cost centre as written on the record
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DUMMY   VARCHAR(1);      -- written by every rewrite of the row

CREATE INDEX IF NOT EXISTS I_CLI_NUMDOC ON TT_CLI (NUMDOC);
CREATE UNIQUE INDEX IF NOT EXISTS AK_CLI_CODEXT ON TT_CLI (CODEXT) WHERE CODEXT IS NOT NULL;
COMMENT ON TABLE TT_CLI IS 'Parceiros: clientes, fornecedores e demais pessoas da instalação';

-- ---------------------------------------------------------------------------
-- TT_SPC: credit-bureau data of a natural person, one row per partner
-- ---------------------------------------------------------------------------
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NACION  VARCHAR(30);     -- nationality
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CIDNAS  VARCHAR(35);     -- city of birth
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CARPRO  VARCHAR(15);     -- work card number
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS SERCAR  VARCHAR(10);     --   series
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NOMSUP  VARCHAR(40);     -- superior
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS ATUMES  NUMERIC(4);      -- months in the job
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS FIRANT  VARCHAR(60);     -- previous employer
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS ALUFIN  NUMERIC(14,2);   -- rent or instalment
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CONSPC  CHAR(1);         -- consulted: credit bureau
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CON_TC  CHAR(1);         --   cheque book
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CON_LT  CHAR(1);         --   workplace
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CON_LR  CHAR(1);         --   residence
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS ORIRED  VARCHAR(40);     -- other income: origin
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS VLRRED  NUMERIC(14,2);   --   value
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NUMDEP  NUMERIC(2);      -- dependants
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NOMLO1  VARCHAR(40);     -- stores where the person buys on credit
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS ENDLO1  VARCHAR(60);
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NOMLO2  VARCHAR(40);
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS ENDLO2  VARCHAR(60);
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CARPRC  VARCHAR(15);     -- spouse: work card
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS SERCAC  VARCHAR(10);     --   series
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS RGCONJ  VARCHAR(20);     --   identity
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS ANTMES  NUMERIC(4);      --   months in the job
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CASMES  NUMERIC(4);      -- months married
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CANMES  NUMERIC(4);

-- ---------------------------------------------------------------------------
-- TT_CON: contacts and relatives of a partner
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS SEXCON  NUMERIC(1);      -- 0 Masculino 1 Feminino
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS CODDDI  VARCHAR(4);      -- phone: country code
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS DDDCON  VARCHAR(4);      --   area code
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS DDDCEL  VARCHAR(4);      -- mobile: area code
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS DDDFAX  VARCHAR(4);      -- fax: area code
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS DOCCON  VARCHAR(20);     -- document
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS RETPRO  CHAR(1);         -- "T": may collect products in the store

-- ---------------------------------------------------------------------------
-- TT_END: addresses of a partner (the table is the order's partner data)
-- ---------------------------------------------------------------------------
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS INSMUN  VARCHAR(20);     -- municipal registration
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS CODIBG  NUMERIC(7);      -- IBGE municipality
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS DDDFAX  VARCHAR(4);      -- fax: area code
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS CODDDI  VARCHAR(4);      -- international dialling code
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS NOMREC  VARCHAR(40);     -- receiver
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS CODPAI  VARCHAR(4);      -- country (TD_PAI)
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS OLDCID  NUMERIC(7);      -- municipality before the postal base was loaded
CREATE INDEX IF NOT EXISTS I_END_NUMDOC ON TT_END (NUMDOC);

-- ---------------------------------------------------------------------------
-- TT_IED: table rights of the registries, one row per table
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_IED (
    TABELA              VARCHAR(10)     NOT NULL,   -- registry ('CLI' partners ...)
    INCLUI              CHAR(1)         DEFAULT 'T',-- "T": new records allowed
    ALTERA              CHAR(1)         DEFAULT 'T',-- "T": changes allowed
    EXCLUI              CHAR(1)         DEFAULT 'T',-- "T": deactivation allowed
    CONSTRAINT PK_IED PRIMARY KEY (TABELA),
    CONSTRAINT CK_IED_INCLUI CHECK (INCLUI IN ('T', 'F')),
    CONSTRAINT CK_IED_ALTERA CHECK (ALTERA IN ('T', 'F')),
    CONSTRAINT CK_IED_EXCLUI CHECK (EXCLUI IN ('T', 'F'))
);
COMMENT ON TABLE TT_IED IS 'Direitos de inclusão, alteração e exclusão dos cadastros';

-- ---------------------------------------------------------------------------
-- Custom attributes: the installation adds its own columns after the key
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TP_CLI (
    FILCLI              VARCHAR(3)      NOT NULL,
    CODCLI              VARCHAR(6)      NOT NULL,
    CONSTRAINT PK_PCLI PRIMARY KEY (FILCLI, CODCLI)
);
COMMENT ON TABLE TP_CLI IS 'Atributos personalizados dos parceiros';
CREATE TABLE IF NOT EXISTS TP_END (
    FILCLI              VARCHAR(3)      NOT NULL,
    CODCLI              VARCHAR(6)      NOT NULL,
    CODFIL              VARCHAR(3)      NOT NULL,
    NUMEND              NUMERIC(5)      NOT NULL,
    CONSTRAINT PK_PEND PRIMARY KEY (FILCLI, CODCLI, CODFIL, NUMEND)
);
COMMENT ON TABLE TP_END IS 'Atributos personalizados dos endereços dos parceiros';
