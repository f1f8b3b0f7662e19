-- Partners as the sales document reads them: the partner row with the columns the order
-- uses, its roles, its addresses with their types, the credit registration, the relation of
-- a contact, credit restrictions and the partner views. The partner registry adds the rest of
-- its columns and tables (municipalities, vehicles, current accounts, debts ...), with the
-- same types.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- TT_CLI: the partner row (key FILCLI, CODCLI; CODCLI right-aligned with blanks to 6)
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS SIGNAT  NUMERIC(5);      -- sign: active (+) / inactive (-); magnitude: change counter
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FLGTIP  NUMERIC(1);      -- 0 Física 1 Jurídica 2 Entidade 3 Especial 4 M.E. 5 Filial
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NOMTRA  VARCHAR(20);     -- form of address
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODSEX  NUMERIC(1);      -- 1 Masculino 2 Feminino 0 not given
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ESTCIV  NUMERIC(1);      -- marital status 0..6
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS TIPDOC  VARCHAR(2);      -- document type (TD_DOC)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ID_ORG  VARCHAR(6);      -- identity: issuing body
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ID_EST  VARCHAR(2);      --   issuing state
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS SUFRAM  VARCHAR(15);     -- SUFRAMA registration
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ISENTO  CHAR(1);         -- "T" final consumer, "F" resale
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS SIMPLE  CHAR(1);         -- Simples regime
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS REGESP  CHAR(1);         -- special regime
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DETTIP  CHAR(1);         -- entity type
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS ENTISE  CHAR(1);         -- entity exempt from tax
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CONJUG  VARCHAR(60);     -- spouse, or contact of a company
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS DDTCON  VARCHAR(4);      -- contact phone: area code
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS TELCON  VARCHAR(20);     --   number
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CATEG1  NUMERIC(4);      -- categories TD_CT1..TD_CT3 (filter tables and plans)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CATEG2  NUMERIC(4);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CATEG3  NUMERIC(4);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS OBSERV  VARCHAR(4000);   -- observations
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS VALOR1  NUMERIC(14,2);   -- credit limit
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS LIMPAR  NUMERIC(14,2);   -- largest instalment
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS TOTPAR  NUMERIC(7);      -- instalments paid (statistics)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS TOTATR  NUMERIC(9);      -- days of delay in all (statistics)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FILEND  VARCHAR(3);      -- main address: branch
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS NUMEND  NUMERIC(5);      --   number
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FILPLA  VARCHAR(3);      -- default payment plan
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODPLA  VARCHAR(3);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FILVEN  VARCHAR(3);      -- default seller (TT_USU)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODVEN  VARCHAR(3);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS COD_RNTC VARCHAR(20);    -- road-carrier registration
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CLISER  VARCHAR(3);      -- default invoice series (TD_SER)
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FILVIN  VARCHAR(3);      -- linked partner
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODVIN  VARCHAR(6);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS FILGUI  VARCHAR(3);      -- referring partner
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODGUI  VARCHAR(6);
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS CODEXT  VARCHAR(20);     -- alternative code, unique when given
COMMENT ON TABLE TT_CLI IS 'Parceiros: clientes, fornecedores e demais pessoas da instalação';

-- ---------------------------------------------------------------------------
-- TT_REL: the roles of a partner (F supplier, T carrier, I sale indicator, N/X technician ...)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_REL (
    FILPAR              VARCHAR(3)      NOT NULL,   -- partner: branch
    CODPAR              VARCHAR(6)      NOT NULL,   --   code
    TIPPAR              CHAR(1)         NOT NULL,   -- role: F M T I R N X O A C
    CONSTRAINT PK_REL PRIMARY KEY (FILPAR, CODPAR, TIPPAR)
);
COMMENT ON TABLE TT_REL IS 'Papéis dos parceiros';

-- ---------------------------------------------------------------------------
-- TD_END: address types; TD_REG: regions by postal code
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TD_END (
    CODTAB              NUMERIC(4)      NOT NULL,
    DESEND              VARCHAR(40),
    USOEND              VARCHAR(3),                 -- use (TT_DOM DEND/USOEND)
    DUPEND              CHAR(1)         DEFAULT 'T',-- "F": a partner may not have two of the type
    ENDATV              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_DEND PRIMARY KEY (CODTAB),
    CONSTRAINT NN_DEND_DESEND CHECK (DESEND IS NOT NULL),
    CONSTRAINT CK_DEND_DUPEND CHECK (DUPEND IN ('T', 'F')),
    CONSTRAINT CK_DEND_ENDATV CHECK (ENDATV IN ('T', 'F'))
);
COMMENT ON TABLE TD_END IS 'Tipos de Endereço';

ALTER TABLE TD_REG ADD COLUMN IF NOT EXISTS CEPINI VARCHAR(8);
ALTER TABLE TD_REG ADD COLUMN IF NOT EXISTS CEPFIM VARCHAR(8);

-- ---------------------------------------------------------------------------
-- TT_END: addresses of a partner (key FILCLI, CODCLI, CODFIL, NUMEND)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_END (
    FILCLI              VARCHAR(3)      NOT NULL,   -- partner: branch
    CODCLI              VARCHAR(6)      NOT NULL,   --   code
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch that created the address
    NUMEND              NUMERIC(5)      NOT NULL,   -- number within the partner and branch
    CONSTRAINT PK_END PRIMARY KEY (FILCLI, CODCLI, CODFIL, NUMEND)
);
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS TIPEND  NUMERIC(4);      -- address type (TD_END)
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS ENDCOB  CHAR(1);         -- billing address
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS ENDCOR  CHAR(1);         -- mail address
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS USA_NF  CHAR(1);         -- used on invoices
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS NUMDOC  VARCHAR(20);     -- document of the address
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS INSEST  VARCHAR(20);     -- state registration
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS ENDERE  VARCHAR(60);     -- street
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS NUMERO  VARCHAR(10);     -- number
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS COMPLE  VARCHAR(40);     -- complement
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS BAIRRO  VARCHAR(40);     -- neighbourhood
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS CODCEP  VARCHAR(5);      -- postal code: first 5 digits
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS CODLOG  VARCHAR(3);      --   last 3 digits
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS CODCID  NUMERIC(7);      -- municipality (TT_MUN)
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS NOMCID  VARCHAR(35);     -- city, upper case without accents
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS SIGEST  CHAR(2);         -- state
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS REGIAO  NUMERIC(4);      -- region (TD_REG)
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS CODDDD  VARCHAR(4);      -- phone: area code
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS NUMFON  VARCHAR(20);     --   number
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS NUMFAX  VARCHAR(20);     -- fax
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS LOCTRA  VARCHAR(60);     -- reference point
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS CONTAT  VARCHAR(40);     -- contact
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS FLGNAC  CHAR(1);         -- "T": foreign address
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS ESTRAN  VARCHAR(60);     -- foreign address text
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS CODARC  NUMERIC(4);      -- return mark (TD_ARC)
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS TIPARC  CHAR(1);         --   its kind
ALTER TABLE TT_END ADD COLUMN IF NOT EXISTS SIGNAT  NUMERIC(5);      -- 0 or empty active, -1 deactivated
COMMENT ON TABLE TT_END IS 'Endereços dos parceiros';

-- ---------------------------------------------------------------------------
-- TT_SPC: credit registration of a natural person; TT_CON: relation of a contact
-- ---------------------------------------------------------------------------
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS FIRATU  VARCHAR(60);     -- current employer
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS ENDERE  VARCHAR(60);     --   address
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS COMPLE  VARCHAR(40);     --   complement
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NUMCOD  VARCHAR(4);      --   phone area code
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NUMTEL  VARCHAR(20);     --   phone
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS SALBAS  NUMERIC(14,2);   -- base salary
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CODOCU  NUMERIC(4);      -- occupation (TD_OCU)
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS TIPRES  NUMERIC(1);      -- residence 0..5
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS MORMES  NUMERIC(4);      -- months at the residence
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS TEM_TC  CHAR(1);         -- cheque book
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS TEM_CC  CHAR(1);         -- credit card
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CARLOJ  CHAR(1);         -- store card
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS TEMAUT  CHAR(1);         -- car
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS FIRCON  VARCHAR(60);     -- spouse: employer
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS ENDCO1  VARCHAR(60);     --   employer's address
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS ENDCO2  VARCHAR(60);
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NUMCOC  VARCHAR(4);      --   phone area code
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS TELCON  VARCHAR(20);     --   phone
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS SALBAC  NUMERIC(14,2);   --   base salary
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS CONOCU  NUMERIC(4);      --   occupation
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS DDDCEL  VARCHAR(4);      -- partner's mobile: area code
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS NUMCEL  VARCHAR(20);     --   number
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS CODREL  NUMERIC(4);      -- relation of the contact (TD_CON)

-- ---------------------------------------------------------------------------
-- TT_RES: credit restrictions of a document number
-- ---------------------------------------------------------------------------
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
SELECT CLI.FILCLI, CLI.CODCLI, CLI.NOMCLI, CLI.ULTNOM, CLI.FLGTIP, CLI.NUMDOC, CLI.SIGNAT, CLI.CODEXT,
       CLI.FILCLI AS FILPAR, CLI.CODCLI AS CODPAR
  FROM TT_CLI CLI;

-- The suppliers (role "F").
CREATE OR REPLACE VIEW TV_FOR AS
SELECT CLI.FILCLI, CLI.CODCLI, CLI.NOMCLI, CLI.ULTNOM, CLI.FLGTIP, CLI.NUMDOC
  FROM TT_CLI CLI
 WHERE EXISTS (SELECT 1 FROM TT_REL REL
                WHERE REL.FILPAR = CLI.FILCLI AND REL.CODPAR = CLI.CODCLI AND REL.TIPPAR = 'F');

-- An address as one text: type, street, number, complement, district, city and state.
-- Null when the address does not exist, so never called for a missing key (a DAV's lines mostly
-- have no address of their own, and each call costs far more than the rest of the line).
CREATE OR REPLACE FUNCTION enderecocompleto(p_filcli varchar, p_codcli varchar, p_codfil varchar,
                                            p_numend numeric) RETURNS varchar
LANGUAGE sql STABLE STRICT AS $$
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
