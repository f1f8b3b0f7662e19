-- Partners as the sales document reads them: the partner row with the columns the order
-- uses, its roles, its addresses with their types, regions and municipalities, the credit
-- registration, vehicles, current-account limits, debts and restrictions, and the partner
-- views. The partner registry adds the rest of its columns to these tables.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- TT_CLI: the partner row (key FILCLI, CODCLI; CODCLI right-aligned with blanks to 6)
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS SIGNAT  NUMERIC(5);      -- status: sign active/inactive, magnitude a counter
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FLGTIP  NUMERIC(1) DEFAULT 0; -- 0 Física, 1 Jurídica, 2 Entidade, 3 Especial, 4 M.E., 5 Filial
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NOMTRA  VARCHAR(20);     -- form of address
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODSEX  NUMERIC(1) DEFAULT 0; -- 0 not given, 1 male, 2 female
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ESTCIV  NUMERIC(1) DEFAULT 0; -- marital status 0..6
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS TIPDOC  VARCHAR(2);      -- document type (TD_DOC)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ID_ORG  VARCHAR(6);      -- issuing body of the identity
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ID_EST  VARCHAR(2);      -- issuing state of the identity
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS SUFRAM  VARCHAR(9);      -- SUFRAMA registration
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ISENTO  CHAR(1) DEFAULT 'T'; -- "T" final consumer, "F" resale
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS SIMPLE  CHAR(1) DEFAULT 'F'; -- Simples regime
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DETTIP  VARCHAR(1);      -- entity type (entities only)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ENTISE  CHAR(1) DEFAULT 'F'; -- entity exempt from ICMS
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CONJUG  VARCHAR(60);     -- spouse, or contact of a company
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DDTCON  VARCHAR(4);      -- contact phone: area code
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS TELCON  VARCHAR(20);     --   number
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CATEG1  NUMERIC(4);      -- categories TD_CT1..TD_CT3 (filter tables and plans)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CATEG2  NUMERIC(4);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CATEG3  NUMERIC(4);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS VALOR1  NUMERIC(15,2);   -- credit limit
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS LIMPAR  NUMERIC(15,2);   -- largest instalment
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS TOTPAR  NUMERIC(7);      -- instalments paid (statistics)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS TOTATR  NUMERIC(7);      -- days of delay (statistics)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FILPLA  VARCHAR(3);      -- default payment plan
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODPLA  VARCHAR(3);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FILVEN  VARCHAR(3);      -- default seller (TT_USU)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODVEN  VARCHAR(3);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FILVIN  VARCHAR(3);      -- linked partner
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODVIN  VARCHAR(6);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FILGUI  VARCHAR(3);      -- referring partner
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODGUI  VARCHAR(6);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FILEND  VARCHAR(3);      -- main address
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NUMEND  NUMERIC(5);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS OBSERV  VARCHAR(4000);   -- observations
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODEXT  VARCHAR(20);     -- alternative unique code
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS COD_RNTC VARCHAR(20);    -- road-carrier registration
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CLISER  VARCHAR(3);      -- default invoice series (TD_SER)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS REGESP  NUMERIC(1) DEFAULT 0; -- special tax regime
COMMENT ON TABLE TT_CLI IS 'Parceiros: clientes, fornecedores e demais pessoas da instalação';

DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'ck_cli_flgtip') THEN
    ALTER TABLE TT_CLI ADD CONSTRAINT CK_CLI_FLGTIP CHECK (FLGTIP BETWEEN 0 AND 5);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'ck_cli_isento') THEN
    ALTER TABLE TT_CLI ADD CONSTRAINT CK_CLI_ISENTO CHECK (ISENTO IN ('T', 'F'));
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'nn_cli_nomcli') THEN
    ALTER TABLE TT_CLI ADD CONSTRAINT NN_CLI_NOMCLI CHECK (NOMCLI IS NOT NULL);
  END IF;
END $$;

-- ---------------------------------------------------------------------------
-- TT_REL: roles of a partner (F supplier, T carrier, I sale indicator, N/X technician ...)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_REL (
    FILPAR              VARCHAR(3)      NOT NULL,   -- partner: branch
    CODPAR              VARCHAR(6)      NOT NULL,   --   code
    TIPPAR              CHAR(1)         NOT NULL,   -- role letter
    CONSTRAINT PK_REL PRIMARY KEY (FILPAR, CODPAR, TIPPAR),
    CONSTRAINT FK_REL_CLI FOREIGN KEY (FILPAR, CODPAR) REFERENCES TT_CLI (FILCLI, CODCLI),
    CONSTRAINT CK_REL_TIPPAR CHECK (TIPPAR IN ('F', 'M', 'T', 'I', 'R', 'N', 'X', 'O', 'A', 'C'))
);
COMMENT ON TABLE TT_REL IS 'Papéis dos parceiros';

-- ---------------------------------------------------------------------------
-- Address types, return marks, municipalities
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_END (
    CODTAB              NUMERIC(4)      NOT NULL,
    DESEND              VARCHAR(40),
    USOEND              CHAR(1),                    -- "F" natural persons only, "J" legal persons only
    DUPEND              CHAR(1)         DEFAULT 'T',-- "F": one address of the type per partner
    ENDATV              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DEND PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DEND_DESEND CHECK (DESEND IS NOT NULL)
);
COMMENT ON TABLE TD_END IS 'Tipos de Endereço';

CREATE TABLE IF NOT EXISTS TD_ARC (
    CODTAB              NUMERIC(4)      NOT NULL,
    DESARC              VARCHAR(40),
    TIPARC              CHAR(1),
    ARCATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DARC PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DARC_DESARC CHECK (DESARC IS NOT NULL)
);
COMMENT ON TABLE TD_ARC IS 'Avisos de Retorno de Correspondência';

CREATE TABLE IF NOT EXISTS TT_MUN (
    CODIGO              VARCHAR(7)      NOT NULL,   -- municipality code
    NOMCID              VARCHAR(60),
    SIGEST              CHAR(2),
    CODIBG              VARCHAR(7),                 -- IBGE code
    CEPINI              VARCHAR(8),
    CODCEP              VARCHAR(8),
    CONSTRAINT PK_MUN PRIMARY KEY (CODIGO),
    CONSTRAINT NN_MUN_NOMCID CHECK (NOMCID IS NOT NULL)
);
COMMENT ON TABLE TT_MUN IS 'Municípios';

ALTER TABLE TD_REG ADD COLUMN IF NOT EXISTS CEPINI VARCHAR(8);
ALTER TABLE TD_REG ADD COLUMN IF NOT EXISTS CEPFIM VARCHAR(8);

-- ---------------------------------------------------------------------------
-- TT_END: addresses of a partner (key FILCLI, CODCLI, CODFIL, NUMEND)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_END (
    FILCLI              VARCHAR(3)      NOT NULL,
    CODCLI              VARCHAR(6)      NOT NULL,
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch that created the address
    NUMEND              NUMERIC(5)      NOT NULL,
    TIPEND              NUMERIC(4),                 -- address type (TD_END)
    ENDCOB              CHAR(1)         DEFAULT 'F',-- billing address
    ENDCOR              CHAR(1)         DEFAULT 'F',-- mail address
    USA_NF              CHAR(1)         DEFAULT 'T',-- used on invoices
    NUMDOC              VARCHAR(20),
    INSEST              VARCHAR(20),
    INSMUN              VARCHAR(20),
    ENDERE              VARCHAR(60),
    NUMERO              VARCHAR(10),
    COMPLE              VARCHAR(40),
    BAIRRO              VARCHAR(40),
    CODCEP              VARCHAR(5),
    CODLOG              VARCHAR(3),
    CODCID              VARCHAR(7),                 -- municipality (TT_MUN)
    NOMCID              VARCHAR(60),
    SIGEST              CHAR(2),
    CODIBG              VARCHAR(7),
    REGIAO              NUMERIC(4),                 -- region (TD_REG)
    CODDDD              VARCHAR(4),
    NUMFON              VARCHAR(20),
    DDDFAX              VARCHAR(4),
    NUMFAX              VARCHAR(20),
    CODDDI              VARCHAR(4),
    LOCTRA              VARCHAR(60),                -- reference point
    CONTAT              VARCHAR(40),
    NOMREC              VARCHAR(40),
    FLGNAC              CHAR(1)         DEFAULT 'F',-- "T" address abroad
    ESTRAN              VARCHAR(254),
    CODPAI              VARCHAR(4),
    CODARC              NUMERIC(4),                 -- return mark (TD_ARC)
    TIPARC              CHAR(1),
    SIGNAT              NUMERIC(5)      DEFAULT 0,  -- 0 or null active, negative deactivated
    CONSTRAINT PK_END PRIMARY KEY (FILCLI, CODCLI, CODFIL, NUMEND),
    CONSTRAINT FK_END_CLI FOREIGN KEY (FILCLI, CODCLI) REFERENCES TT_CLI (FILCLI, CODCLI),
    CONSTRAINT CK_END_ENDCOB CHECK (ENDCOB IN ('T', 'F')),
    CONSTRAINT CK_END_ENDCOR CHECK (ENDCOR IN ('T', 'F')),
    CONSTRAINT CK_END_USA_NF CHECK (USA_NF IN ('T', 'F'))
);
COMMENT ON TABLE TT_END IS 'Endereços dos parceiros';

-- ---------------------------------------------------------------------------
-- TT_SPC: credit registration of a natural person; TD_OCU occupations
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_OCU (
    CODTAB              NUMERIC(4)      NOT NULL,
    DESOCU              VARCHAR(40),
    OCUATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DOCU PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DOCU_DESOCU CHECK (DESOCU IS NOT NULL)
);
COMMENT ON TABLE TD_OCU IS 'Ocupações';

ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS CODREL  NUMERIC(4);      -- relation of the contact (TD_CON)

ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS FIRATU  VARCHAR(60);     -- current employer
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS ENDERE  VARCHAR(60);     --   its address
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS COMPLE  VARCHAR(40);
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NUMCOD  VARCHAR(4);      --   phone area code
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NUMTEL  VARCHAR(20);     --   phone
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS SALBAS  NUMERIC(15,2);   -- salary
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CODOCU  NUMERIC(4);      -- occupation (TD_OCU)
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS TIPRES  NUMERIC(1);      -- residence 0..5
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS MORMES  NUMERIC(4);      -- months at the residence
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS TEM_TC  CHAR(1) DEFAULT 'F'; -- cheque book
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS TEM_CC  CHAR(1) DEFAULT 'F'; -- credit card
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CARLOJ  CHAR(1) DEFAULT 'F'; -- store card
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS TEMAUT  CHAR(1) DEFAULT 'F'; -- car
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS FIRCON  VARCHAR(60);     -- spouse's employer
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS ENDCO1  VARCHAR(60);
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS ENDCO2  VARCHAR(60);
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NUMCOC  VARCHAR(4);      -- spouse's work phone area code
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS TELCON  VARCHAR(20);     --   phone
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS SALBAC  NUMERIC(15,2);   -- spouse's salary
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CONOCU  NUMERIC(4);      -- spouse's occupation (TD_OCU)
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS DDDCEL  VARCHAR(4);      -- mobile: area code
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NUMCEL  VARCHAR(20);     --   number

-- ---------------------------------------------------------------------------
-- TT_VEI: vehicles of the customers (plates typed on a document)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_VEI (
    FILCLI              VARCHAR(3)      NOT NULL,
    CODCLI              VARCHAR(6)      NOT NULL,
    PLACAS              VARCHAR(7)      NOT NULL,
    DESVEI              VARCHAR(60),
    CODMDV              NUMERIC(4),                 -- model (TD_MDV)
    ANOFAB              NUMERIC(4),
    ANOMOD              NUMERIC(4),
    VEIATI              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_VEI PRIMARY KEY (FILCLI, CODCLI, PLACAS),
    CONSTRAINT FK_VEI_CLI FOREIGN KEY (FILCLI, CODCLI) REFERENCES TT_CLI (FILCLI, CODCLI),
    CONSTRAINT CK_VEI_VEIATI CHECK (VEIATI IN ('T', 'F'))
);
COMMENT ON TABLE TT_VEI IS 'Veículos dos Clientes';

-- ---------------------------------------------------------------------------
-- TT_LIM: current-account limits and balances of a customer per account type
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_LIM (
    FILCLI              VARCHAR(3)      NOT NULL,
    CODCLI              VARCHAR(6)      NOT NULL,
    TIPCCC              NUMERIC(4)      NOT NULL,   -- account type (TD_CCC)
    LIMITE              NUMERIC(15,2)   DEFAULT 0,
    SALDO               NUMERIC(15,2)   DEFAULT 0,
    CONSTRAINT PK_LIM PRIMARY KEY (FILCLI, CODCLI, TIPCCC),
    CONSTRAINT FK_LIM_CLI FOREIGN KEY (FILCLI, CODCLI) REFERENCES TT_CLI (FILCLI, CODCLI)
);
COMMENT ON TABLE TT_LIM IS 'Limites de Conta Corrente';

-- ---------------------------------------------------------------------------
-- TT_DEV: debts of a customer registered at the credit bureau; TT_RES restrictions
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_DEV (
    FILCLI              VARCHAR(3)      NOT NULL,
    CODCLI              VARCHAR(6)      NOT NULL,
    SEQUEN              NUMERIC(10)     NOT NULL,
    VLRDEV              NUMERIC(15,2),
    DATREG              TIMESTAMP(0),
    REGEXC              TIMESTAMP(0),               -- when the registration was removed
    CONSTRAINT PK_DEV PRIMARY KEY (FILCLI, CODCLI, SEQUEN),
    CONSTRAINT FK_DEV_CLI FOREIGN KEY (FILCLI, CODCLI) REFERENCES TT_CLI (FILCLI, CODCLI)
);
COMMENT ON TABLE TT_DEV IS 'Débitos registrados';

CREATE TABLE IF NOT EXISTS TT_RES (
    NUMDOC              VARCHAR(20)     NOT NULL,   -- CPF or CNPJ the restriction is about
    SEQUEN              NUMERIC(10)     NOT NULL,
    FLGTIP              NUMERIC(1),                 -- kind of person
    TIPRES              NUMERIC(1)      DEFAULT 0,  -- 1: counts only when the limit is exceeded
    RESTRI              VARCHAR(254),               -- text of the restriction
    LIMITE              NUMERIC(15,2)   DEFAULT 0,
    DIVIDA              NUMERIC(15,2)   DEFAULT 0,
    CONSTRAINT PK_RES PRIMARY KEY (NUMDOC, SEQUEN)
);
COMMENT ON TABLE TT_RES IS 'Restrições de crédito';

CREATE OR REPLACE VIEW TV_RES AS
SELECT RES.NUMDOC, RES.SEQUEN, RES.FLGTIP, RES.TIPRES, RES.RESTRI, RES.LIMITE, RES.DIVIDA
  FROM TT_RES RES;

-- ---------------------------------------------------------------------------
-- Partner views
-- ---------------------------------------------------------------------------
-- Every partner with its name and kind; FILPAR/CODPAR repeat the key for the statements
-- that join by those names.
CREATE OR REPLACE VIEW TV_PAR AS
SELECT CLI.FILCLI, CLI.CODCLI, CLI.FILCLI AS FILPAR, CLI.CODCLI AS CODPAR, CLI.NOMCLI, CLI.ULTNOM,
       CLI.FLGTIP, CLI.NUMDOC, CLI.SIGNAT
  FROM TT_CLI CLI;

-- The suppliers (role "F").
CREATE OR REPLACE VIEW TV_FOR AS
SELECT CLI.FILCLI, CLI.CODCLI, CLI.NOMCLI, CLI.ULTNOM, CLI.FLGTIP, CLI.NUMDOC
  FROM TT_CLI CLI
 WHERE EXISTS (SELECT 1 FROM TT_REL REL
                WHERE REL.FILPAR = CLI.FILCLI AND REL.CODPAR = CLI.CODCLI AND REL.TIPPAR = 'F');

-- An address as one text: type, street, number, complement, district, city and state.
-- Null when the address does not exist.
CREATE OR REPLACE FUNCTION enderecocompleto(p_filcli varchar, p_codcli varchar, p_codfil varchar,
                                            p_numend numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT SUBSTR(
           CONCAT_WS(' - ',
             NULLIF(TRIM(DEND.DESEND), ''),
             CONCAT_WS(', ', NULLIF(TRIM(ENDE.ENDERE), ''), NULLIF(TRIM(ENDE.NUMERO), ''),
                       NULLIF(TRIM(ENDE.COMPLE), '')),
             NULLIF(TRIM(ENDE.BAIRRO), ''),
             CONCAT_WS('/', NULLIF(TRIM(ENDE.NOMCID), ''), NULLIF(TRIM(ENDE.SIGEST), ''))),
           1, 255)
    FROM TT_END ENDE
         LEFT OUTER JOIN TD_END DEND ON DEND.CODTAB = ENDE.TIPEND
   WHERE ENDE.FILCLI = p_filcli AND ENDE.CODCLI = p_codcli
     AND ENDE.CODFIL = p_codfil AND ENDE.NUMEND = p_numend
$$;
