-- What prices and pays a sales document: price tables and their prices, promotional
-- campaigns, coupons, payment plans with their limits and branches, approval reasons,
-- freight policies by region and weight, operating expenses, the configuration switches,
-- the state and nature tax rows the order reads, and the small server functions the order
-- statements call (NVLZ, RETORNAFLAG, DESPESAOPERACIONAL).
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- Price tables (TT_TPR) and prices (TT_PRE)
-- ---------------------------------------------------------------------------
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS TOTQTD CHAR(1) DEFAULT 'F'; -- "T": a total quantity is required

CREATE TABLE IF NOT EXISTS TT_PRE (
    FILPRE              VARCHAR(3)      NOT NULL,   -- price table (TT_TPR.CODFIL, CODPRE)
    CODPRE              NUMERIC(5)      NOT NULL,
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    PRECOV              NUMERIC(15,4),              -- sale price without IPI
    PRECUS              NUMERIC(15,4),              -- cost of the price
    DESMAX              NUMERIC(7,4),               -- largest discount % (0 or null: the product's)
    DESIDE              NUMERIC(7,4),               -- ideal discount %
    CODMOE              NUMERIC(4),                 -- currency (TD_MOE)
    FLGEST              CHAR(1)         DEFAULT 'T',-- "T" on sale, "F" deactivated in the table
    PERLUC              NUMERIC(7,4),               -- profitability parameters
    PEROPEFIX           NUMERIC(7,4),
    DESFIX              NUMERIC(7,4),
    LUCPRJ              NUMERIC(15,4),
    PERLUCPRJ           NUMERIC(7,4),
    ATU_EM              TIMESTAMP(0),
    CONSTRAINT PK_PRE PRIMARY KEY (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM),
    CONSTRAINT FK_PRE_TPR FOREIGN KEY (FILPRE, CODPRE) REFERENCES TT_TPR (CODFIL, CODPRE),
    CONSTRAINT FK_PRE_GRA FOREIGN KEY (FILMAT, CODMAT, CODCOR, CODTAM) REFERENCES TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM)
);
CREATE INDEX IF NOT EXISTS IX_PRE_GRA ON TT_PRE (FILMAT, CODMAT, CODCOR, CODTAM);
COMMENT ON TABLE TT_PRE IS 'Preços';
-- a database made when the rows on sale were marked "A" (and blocked ones "I") keeps them
ALTER TABLE TT_PRE ALTER COLUMN FLGEST SET DEFAULT 'T';
UPDATE TT_PRE SET FLGEST = CASE FLGEST WHEN 'I' THEN 'F' ELSE 'T' END WHERE FLGEST IN ('A', 'I');

-- Promotional campaigns: a price of a grade in a price table until a day, for one plan or all.
CREATE TABLE IF NOT EXISTS TT_CPM (
    FILCPM              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    DESCPM              VARCHAR(60),
    FILPRE              VARCHAR(3),
    CODPRE              NUMERIC(5),
    FILMAT              VARCHAR(3),
    CODMAT              VARCHAR(5),
    CODCOR              NUMERIC(5),
    CODTAM              NUMERIC(5),
    PRECOP              NUMERIC(15,4),              -- promotional price without IPI
    DATINI              TIMESTAMP(0),
    DATVAL              TIMESTAMP(0),               -- last day
    FILPGT              VARCHAR(3),                 -- plan (null: every plan)
    CODPGT              VARCHAR(3),
    FILPRO              VARCHAR(3),                 -- branch (null: every branch)
    QTDMAX              NUMERIC(15,4),              -- quantity the campaign sells at most
    CLILEV              CHAR(1)         DEFAULT 'F',-- "T": the customer takes the gift
    TEMDES              CHAR(1)         DEFAULT 'F',-- "T": a discount is allowed on top
    CONSTRAINT PK_CPM PRIMARY KEY (FILCPM, SEQUEN)
);
CREATE INDEX IF NOT EXISTS IX_CPM_GRA ON TT_CPM (FILMAT, CODMAT, CODCOR, CODTAM);
COMMENT ON TABLE TT_CPM IS 'Campanhas Promocionais';

-- Coupons of the discount campaigns.
CREATE TABLE IF NOT EXISTS TT_CUP (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    NUMERO              VARCHAR(30),                -- the coupon's number
    FILCPR              VARCHAR(3),                 -- campaign
    SEQCPR              VARCHAR(10),
    DATVAL              TIMESTAMP(0),
    FLGEST              CHAR(1)         DEFAULT 'A',
    CONSTRAINT PK_CUP PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_CUP IS 'Cupons de Desconto';

-- ---------------------------------------------------------------------------
-- Payment plans: limits, ideal values, categories, the branches that may use them
-- ---------------------------------------------------------------------------
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PRAIDE NUMERIC(4);      -- ideal term (days)
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PARIDE NUMERIC(3);      -- ideal number of instalments
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PRIIDE NUMERIC(7,4);    -- ideal down payment %
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS DE1IDE NUMERIC(7,4);    -- ideal discount %
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS JURTOT CHAR(1) DEFAULT 'F'; -- interest over the total
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PREINF CHAR(1) DEFAULT 'F'; -- typed price
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS FLGESP CHAR(1) DEFAULT 'F'; -- special plan
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS ENTVLR CHAR(1) DEFAULT 'F'; -- down payment as a value
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PRIMIN NUMERIC(7,4);    -- down payment % limits
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PRIMAX NUMERIC(7,4);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PARMIN NUMERIC(3);      -- instalment count limits
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PARMAX NUMERIC(3);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS DE1MIN NUMERIC(7,4);    -- discount (-) / surcharge limits %
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS DE1MAX NUMERIC(7,4);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS VLRMIN NUMERIC(15,2);   -- value limits of a sale
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS VLRMAX NUMERIC(15,2);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS DATMIN TIMESTAMP(0);    -- validity of the plan
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS DATMAX TIMESTAMP(0);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PRAMIN NUMERIC(4);      -- first due date limits (days)
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PRAMAX NUMERIC(4);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PZOMIN NUMERIC(4);      -- average term limits (days)
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PZOMAX NUMERIC(4);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS JURFLX CHAR(1) DEFAULT 'F'; -- flexible interest
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS INDDES NUMERIC(7,4);    -- discount index
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PERENT NUMERIC(7,4);    -- down payment % of the plan
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS PERCOM NUMERIC(7,4);    -- commission %
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS NIVUSU NUMERIC(1) DEFAULT 2; -- lowest user level that may use it
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS FORMUL NUMERIC(1);      -- commission formula (TT_DOM PLA/FORMUL)
DO $$
BEGIN
  -- a database made when the column was text keeps its numbers
  IF EXISTS (SELECT 1 FROM information_schema.columns
              WHERE table_name = 'tt_pla' AND column_name = 'formul' AND data_type <> 'numeric') THEN
    ALTER TABLE TT_PLA ALTER COLUMN FORMUL TYPE NUMERIC(1) USING NULLIF(TRIM(FORMUL), '')::NUMERIC(1);
  END IF;
END
$$;
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS CATEG1 NUMERIC(4);     -- customer categories of the plan
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS CATEG2 NUMERIC(4);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS CATEG3 NUMERIC(4);
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS TIPCCC NUMERIC(4);      -- current-account type (TD_CCC)

CREATE TABLE IF NOT EXISTS TT_FILXPLA (
    FILPGT              VARCHAR(3)      NOT NULL,
    CODPGT              VARCHAR(3)      NOT NULL,
    CODFIL              VARCHAR(3)      NOT NULL,   -- a branch the plan is restricted to
    CONSTRAINT PK_FILXPLA PRIMARY KEY (FILPGT, CODPGT, CODFIL),
    CONSTRAINT FK_FILXPLA_PLA FOREIGN KEY (FILPGT, CODPGT) REFERENCES TT_PLA (FILPGT, CODPGT),
    CONSTRAINT FK_FILXPLA_DFIL FOREIGN KEY (CODFIL) REFERENCES TD_FIL (CODFIL)
);
COMMENT ON TABLE TT_FILXPLA IS 'Filiais dos Planos de Pagamento';

-- ---------------------------------------------------------------------------
-- Approval reasons of a document (APROVA "A" approved, "R" refused, "E" awaiting)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_APR (
    APROVA              CHAR(1)         NOT NULL,
    CODTAB              NUMERIC(4)      NOT NULL,
    DESAPR              VARCHAR(60),
    APRATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DAPR PRIMARY KEY (APROVA, CODTAB),
    CONSTRAINT NN_DAPR_DESAPR CHECK (DESAPR IS NOT NULL),
    CONSTRAINT CK_DAPR_APROVA CHECK (APROVA IN ('A', 'R', 'E'))
);
COMMENT ON TABLE TD_APR IS 'Motivos de Aprovação';

-- ---------------------------------------------------------------------------
-- Freight: policies (TD_FRE), weight bands (TD_PES), prices per region and band (TT_FRP)
-- ---------------------------------------------------------------------------
ALTER TABLE TD_FRE ADD COLUMN IF NOT EXISTS TIPCOB CHAR(1);          -- "R": priced by region and weight
ALTER TABLE TD_PES ADD COLUMN IF NOT EXISTS PESINI NUMERIC(15,3);
ALTER TABLE TD_PES ADD COLUMN IF NOT EXISTS PESFIM NUMERIC(15,3);

CREATE TABLE IF NOT EXISTS TT_FRP (
    CODFRE              NUMERIC(4)      NOT NULL,   -- policy (TD_FRE)
    REGIAO              NUMERIC(4)      NOT NULL,   -- region (TD_REG)
    CODPES              NUMERIC(4)      NOT NULL,   -- weight band (TD_PES)
    VLRFRE              NUMERIC(15,2)   DEFAULT 0,
    CONSTRAINT PK_FRP PRIMARY KEY (CODFRE, REGIAO, CODPES)
);
COMMENT ON TABLE TT_FRP IS 'Preços de Frete por Região';

-- ---------------------------------------------------------------------------
-- Operating expenses per price table, classification and branch
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_DPO (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              NUMERIC(6)      NOT NULL,
    FILPRE              VARCHAR(3),                 -- null: any price table
    CODPRE              NUMERIC(5),
    CLASS1              NUMERIC(4),                 -- null: any
    CLASS2              NUMERIC(4),
    CLASS3              NUMERIC(4),
    CLASS4              NUMERIC(4),
    DEPART              NUMERIC(4),
    PERFIX              NUMERIC(7,4)    DEFAULT 0,  -- fixed expense %
    PERVAR              NUMERIC(7,4)    DEFAULT 0,  -- variable expense %
    CONSTRAINT PK_DPO PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_DPO IS 'Despesas Operacionais';

-- ---------------------------------------------------------------------------
-- Configuration switches the order reads
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS ENVIAR_ENTREGA CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS TRANSPICM NUMERIC(7,4);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS PERPARICM NUMERIC(7,4);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS PERIPITRA NUMERIC(7,4);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS PERIPIATA NUMERIC(7,4);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CLIREVSEMIE CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CKPACONSFI CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS DESCPMORD CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS NATVEN NUMERIC(4);          -- sales nature (TD_NAT)
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS PERIR NUMERIC(7,4);         -- income tax % of services
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS RESTRICAO_VINCULO CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS TAMANHO_OBSERVACAO VARCHAR(3); -- series whose observation size applies
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS USA_PLACA_ORCAMENTO CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS VINCULO_PLACA_ORCAMENTO CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS VALORTRANSFERENCIA VARCHAR(1); -- "M" or "G": transfers valued at the average cost (cost modes 3 and 5)
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS SUGERE_SERVICOS CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS IMPEDE_ORC_MAIOR_LIMITE CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS FILPRJ VARCHAR(3);          -- project of the service-order tasks
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS SEQPRJ NUMERIC(10);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CKPAPREDEC NUMERIC(1);      -- decimals of unit prices
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS MAXDIAREC NUMERIC(4);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS ALTERA_PRECO_ORC_SEPARADO CHAR(1) DEFAULT 'T';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS ENTREGA_CF CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS VEI_ORC NUMERIC(4);         -- reference vehicle (TD_VEI)
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS ARREDONDAM CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS SEPARAR_ENTREGA CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS BLQ_CF_RETIRA_DEPOSITO CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS TIPSUGPRO NUMERIC(1) DEFAULT 0;
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CUSTO_LUCRO_MARKUP VARCHAR(1) DEFAULT '0';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS BASE_MARKUP VARCHAR(1) DEFAULT '0';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS IMPPREVENT CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS FILMAT_TIN VARCHAR(3);      -- the tint product
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CODMAT_TIN VARCHAR(5);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CODCOR_TIN NUMERIC(5);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CODTAM_TIN NUMERIC(5);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS FILMAT_AUX VARCHAR(3);      -- the auxiliary product
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CODMAT_AUX VARCHAR(5);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CARENCIAMEDICAMENTO NUMERIC(4) DEFAULT 0;

-- ---------------------------------------------------------------------------
-- State tax rows and natures of operation
-- ---------------------------------------------------------------------------
ALTER TABLE TD_EST ADD COLUMN IF NOT EXISTS PERICM NUMERIC(7,4);     -- internal ICMS rate
ALTER TABLE TD_EST ADD COLUMN IF NOT EXISTS ICMINT NUMERIC(7,4);     -- interstate rate
ALTER TABLE TD_EST ADD COLUMN IF NOT EXISTS NORINT NUMERIC(7,4);     -- interstate rate, north/north-east
ALTER TABLE TD_EST ADD COLUMN IF NOT EXISTS ICMIMP NUMERIC(7,4);     -- rate of imported goods
ALTER TABLE TD_EST ADD COLUMN IF NOT EXISTS BASMAR CHAR(1) DEFAULT 'F'; -- increased base

ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS TRIBUT CHAR(1) DEFAULT 'T';
ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS SERVIN CHAR(1) DEFAULT 'F';
ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS CSTNOR VARCHAR(3);
ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS CST_ST VARCHAR(3);
ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS NATDEN VARCHAR(4);       -- CFOP inside the state
ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS NATFOR VARCHAR(4);       -- CFOP to other states
ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS FINANC CHAR(1) DEFAULT 'T';
ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS CONLOC CHAR(1) DEFAULT 'F';

-- ---------------------------------------------------------------------------
-- Server functions
-- ---------------------------------------------------------------------------

-- The second value when the first is null or zero, else the first.
CREATE OR REPLACE FUNCTION nvlz(p_valor numeric, p_alternativa numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_valor IS NULL OR p_valor = 0 THEN p_alternativa ELSE p_valor END
$$;

-- A one-character flag from a text: its first character in upper case; null for an empty text.
CREATE OR REPLACE FUNCTION retornaflag(p_flag varchar) RETURNS char(1)
LANGUAGE sql IMMUTABLE AS $$
  SELECT NULLIF(UPPER(SUBSTR(TRIM(p_flag), 1, 1)), '')::char(1)
$$;

-- The fixed and variable operating expense % for a price table, a product classification and a
-- branch: the most specific row of TT_DPO that matches, else the branch's own percentages
-- (PEROPEFIX, PEROPE), else 0. Always one row; a plain SQL function returning a table, so a
-- statement that joins it runs it inside its own plan.
CREATE OR REPLACE FUNCTION despesasoperacionais(p_filpre varchar, p_codpre numeric,
                                                p_class1 numeric, p_class2 numeric, p_class3 numeric,
                                                p_class4 numeric, p_depart numeric, p_codfil varchar)
RETURNS TABLE (perfix numeric, pervar numeric)
LANGUAGE sql STABLE AS $$
  SELECT COALESCE(DPO.PERFIX, FIL.PEROPEFIX, 0), COALESCE(DPO.PERVAR, FIL.PEROPE, 0)
    FROM (SELECT 1) UM
    LEFT JOIN LATERAL (
      SELECT D.PERFIX, D.PERVAR
        FROM TT_DPO D
       WHERE D.CODFIL = p_codfil
         AND (D.FILPRE IS NULL OR (D.FILPRE = p_filpre AND D.CODPRE = p_codpre))
         AND (D.CLASS1 IS NULL OR D.CLASS1 = p_class1)
         AND (D.CLASS2 IS NULL OR D.CLASS2 = p_class2)
         AND (D.CLASS3 IS NULL OR D.CLASS3 = p_class3)
         AND (D.CLASS4 IS NULL OR D.CLASS4 = p_class4)
         AND (D.DEPART IS NULL OR D.DEPART = p_depart)
       ORDER BY (CASE WHEN D.FILPRE IS NULL THEN 0 ELSE 32 END)
                + (CASE WHEN D.DEPART IS NULL THEN 0 ELSE 16 END)
                + (CASE WHEN D.CLASS1 IS NULL THEN 0 ELSE 8 END)
                + (CASE WHEN D.CLASS2 IS NULL THEN 0 ELSE 4 END)
                + (CASE WHEN D.CLASS3 IS NULL THEN 0 ELSE 2 END)
                + (CASE WHEN D.CLASS4 IS NULL THEN 0 ELSE 1 END) DESC,
                D.SEQUEN
       LIMIT 1) DPO ON TRUE
    LEFT JOIN TD_FIL FIL ON FIL.CODFIL = p_codfil
$$;

-- The operating expense % of a kind ("F" fixed, anything else variable).
CREATE OR REPLACE FUNCTION despesaoperacional(p_tipo varchar, p_filpre varchar, p_codpre numeric,
                                              p_class1 numeric, p_class2 numeric, p_class3 numeric,
                                              p_class4 numeric, p_depart numeric, p_codfil varchar)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN UPPER(p_tipo) = 'F' THEN D.PERFIX ELSE D.PERVAR END
    FROM despesasoperacionais(p_filpre, p_codpre, p_class1, p_class2, p_class3, p_class4, p_depart,
                              p_codfil) D
$$;
