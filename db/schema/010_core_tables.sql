-- Core tables of the NVORDER schema: branches, users and their rights,
-- per-user ini copy, code counters and the data dictionary.
--
-- Naming rules kept by every script of the schema:
--   * identifiers are never quoted, so PostgreSQL folds them to lower case;
--   * constraints are named <kind>_<table code>[_<column or referenced code>],
--     kind PK, FK, CK, NN, AK or UQ; the table code is the table name without
--     "TT_" (TD_ tables keep the D: TD_FIL -> DFIL). The database-error dialog
--     decodes these names through TT_ARQ/TT_LAY into friendly messages, so a
--     required column is declared with a named NN_ check instead of NOT NULL
--     (PostgreSQL reports a plain NOT NULL violation without a constraint name);
--   * codes are right-aligned texts, flags are one character "T"/"F" (a few
--     "S"/"N"), money and percentages are numeric.

SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- TD_FIL: branches (stores, depots) of the installation
-- ---------------------------------------------------------------------------
CREATE TABLE TD_FIL (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch code
    NOMFIL              VARCHAR(40),                -- short name shown in lists
    RAZSOC              VARCHAR(60),                -- company name printed on documents
    CGCFIL              VARCHAR(14),                -- CNPJ, 14 digits without punctuation
    IE_FIL              VARCHAR(20),                -- state registration
    FILATI              CHAR(1)         DEFAULT 'T',-- "T" active, "F" deactivated
    ENDERE              VARCHAR(60),                -- street
    NUMERO              VARCHAR(10),                -- street number
    COMPLE              VARCHAR(40),                -- complement
    BAIRRO              VARCHAR(40),                -- district
    CODCID              VARCHAR(7),                 -- city (TT_MUN.CODIGO)
    UFLOJA              VARCHAR(2),                 -- state of the branch
    DDDFIL              VARCHAR(4),                 -- phone area code
    FONFIL              VARCHAR(20),                -- phone number
    IMGFIL              VARCHAR(254),               -- default product picture of the branch
    CODDEP              VARCHAR(3),                 -- stock depot branch (NULL: the branch itself)
    PATPED              VARCHAR(254),               -- folder of the exported order text files
    PREVEN              CHAR(1)         DEFAULT 'F',-- pre-sales allowed
    DAVFIS              CHAR(1)         DEFAULT 'F',-- DAV issued on the fiscal printer
    DAVNFS              CHAR(1)         DEFAULT 'F',-- DAV issued on a non-fiscal printer
    PAFECF              CHAR(1)         DEFAULT 'F',-- branch bound to the PAF-ECF rules
    DIGITACAO_ATACADO   CHAR(1)         DEFAULT 'F',-- lines keyed through the wholesale grid
    TIPCOM              CHAR(1)         DEFAULT 'V',-- kind of trade: "V" retail, "A" wholesale
    SERVID              VARCHAR(100),               -- database server for the direct connection
    DATBAS              VARCHAR(100),               -- database (PostgreSQL) or service name (Oracle)
    PORTA_DB            NUMERIC(5),                 -- database port of the direct connection
    REGTRI              CHAR(1),                    -- tax regime: "S" Simples Nacional, "N" normal
    TRISIM              CHAR(1),                    -- Simples taxation: "N", "O", "S"
    TIPLUC              CHAR(1),                    -- profit regime: "R" real, "P" presumed
    REGESP              NUMERIC(1)      DEFAULT 0,  -- special ICMS regime (TT_IUF.REGESP)
    SUBSTITUTA          CHAR(1)         DEFAULT 'F',-- substitute taxpayer (ICMS-ST)
    BASICM_MAJ          CHAR(1)         DEFAULT 'F',-- increased ICMS base
    RED_CF              CHAR(1)         DEFAULT 'T',-- base reduction for final consumers
    DESIPI              CHAR(1)         DEFAULT 'F',-- sale prices include IPI / IPI taxpayer
    DESIPITRA           CHAR(1)         DEFAULT 'F',-- IPI shown on transfers
    PERCRE              CHAR(1)         DEFAULT 'T',-- Simples credit allowed
    ALISIM_ICMS         NUMERIC(7,4),               -- Simples ICMS credit rate
    VENPIS              NUMERIC(7,4),               -- PIS rate on sales
    VENCOF              NUMERIC(7,4),               -- COFINS rate on sales
    PERSOC              NUMERIC(7,4),               -- CSLL rate
    PEROPE              NUMERIC(7,4),               -- variable operating expense %
    PEROPEFIX           NUMERIC(7,4),               -- fixed operating expense %
    RE8020              CHAR(1)         DEFAULT 'F',-- special 80/20 regime used by the profitability
    OBS_DES_ST          VARCHAR(254),               -- remark printed for ICMS-ST
    SERRPS              VARCHAR(2),                 -- series of the service receipts (RPS)
    MUL_TIPENT0         NUMERIC(4),                 -- stock location (TD_MUL) per delivery type 0
    MUL_TIPENT1         NUMERIC(4),                 -- ... delivery type 1
    MUL_TIPENT2         NUMERIC(4),                 -- ... delivery type 2
    MUL_TIPENT3         NUMERIC(4),                 -- ... delivery type 3
    MUL_TIPENT4         NUMERIC(4),                 -- ... delivery type 4
    MUL_TIPENT5         NUMERIC(4),                 -- ... delivery type 5
    MUL_TIPENT7         NUMERIC(4),                 -- ... delivery type 7
    TESFIL              VARCHAR(3),                 -- treasury account (TT_CTA): branch
    TESSEQ              VARCHAR(10),                --   number
    TESTIP              CHAR(1),                    --   type
    FIL_CT              VARCHAR(3),                 -- change-cheque account (TT_CTA): branch
    SEQ_CT              VARCHAR(10),                --   number
    TIP_CT              CHAR(1),                    --   type
    CONSTRAINT PK_DFIL PRIMARY KEY (CODFIL),
    CONSTRAINT NN_DFIL_NOMFIL CHECK (NOMFIL IS NOT NULL),
    CONSTRAINT FK_DFIL_DFIL FOREIGN KEY (CODDEP) REFERENCES TD_FIL (CODFIL),
    CONSTRAINT CK_DFIL_FILATI CHECK (FILATI IN ('T', 'F')),
    CONSTRAINT CK_DFIL_PREVEN CHECK (PREVEN IN ('T', 'F')),
    CONSTRAINT CK_DFIL_DAVFIS CHECK (DAVFIS IN ('T', 'F')),
    CONSTRAINT CK_DFIL_DAVNFS CHECK (DAVNFS IN ('T', 'F')),
    CONSTRAINT CK_DFIL_PAFECF CHECK (PAFECF IN ('T', 'F')),
    CONSTRAINT CK_DFIL_DIGITACAO_ATACADO CHECK (DIGITACAO_ATACADO IN ('T', 'F')),
    CONSTRAINT CK_DFIL_TIPCOM CHECK (TIPCOM IN ('V', 'A')),
    CONSTRAINT CK_DFIL_SUBSTITUTA CHECK (SUBSTITUTA IN ('T', 'F')),
    CONSTRAINT CK_DFIL_BASICM_MAJ CHECK (BASICM_MAJ IN ('T', 'F')),
    CONSTRAINT CK_DFIL_RED_CF CHECK (RED_CF IN ('T', 'F')),
    CONSTRAINT CK_DFIL_DESIPI CHECK (DESIPI IN ('T', 'F')),
    CONSTRAINT CK_DFIL_DESIPITRA CHECK (DESIPITRA IN ('T', 'F')),
    CONSTRAINT CK_DFIL_PERCRE CHECK (PERCRE IN ('T', 'F')),
    CONSTRAINT CK_DFIL_RE8020 CHECK (RE8020 IN ('T', 'F')),
    CONSTRAINT CK_DFIL_PORTA_DB CHECK (PORTA_DB BETWEEN 1 AND 65535)
);
COMMENT ON TABLE TD_FIL IS 'Filiais: lojas e depósitos da instalação, com dados fiscais, conexão direta e parâmetros de venda';

-- ---------------------------------------------------------------------------
-- TT_USU: system users (sellers, supervisors, operators)
-- ---------------------------------------------------------------------------
CREATE TABLE TT_USU (
    FILUSU              VARCHAR(3)      NOT NULL,   -- user key: branch part
    CODUSU              VARCHAR(3)      NOT NULL,   -- user key: code, right-aligned with blanks
    APEUSU              VARCHAR(10),                -- login name (upper case)
    NOMUSU              VARCHAR(40),                -- full name
    CODEXT              VARCHAR(10),                -- external code, 10 digits left-filled with "0"
    CSENHA              VARCHAR(32),                -- MD5 of the password, 32 upper-case hex digits
    SENHA1              VARCHAR(10),                -- older numeric digest, variant 1
    SENHA2              VARCHAR(10),                -- older numeric digest, variant 2
    VALSEN              TIMESTAMP(0),               -- password valid until (NULL: never set)
    NIVUSU              NUMERIC(2),                 -- level: 0 administrator, 1 operator, 2 seller
    SIGNAT              NUMERIC(5),                 -- active sign: >= 0 (or NULL) active, < 0 inactive
    FILATV              VARCHAR(3),                 -- branch the user is bound to (NULL: any)
    FILCLI              VARCHAR(3),                 -- the user's own partner record (TT_CLI): branch
    CODCLI              VARCHAR(6),                 --   code
    E_MAIL              VARCHAR(254),               -- sender address of the queued e-mails
    PERCOM              NUMERIC(7,4),               -- seller's commission %
    SUPMAX              NUMERIC(7,4),               -- largest discount % the user may release (0: no limit)
    LIMCRE              NUMERIC(15,2),              -- credit excess the user may release
    CODCTR              NUMERIC(4),                 -- business unit (TD_CTR)
    CFGINI              CHAR(1)         DEFAULT 'F',-- "T": per-user ini kept in TT_INI
    FILINI              VARCHAR(3),                 -- template user whose ini copy is used: branch
    CODINI              VARCHAR(3),                 --   code
    USANDB              CHAR(1)         DEFAULT 'F',-- "T": user of the business-intelligence module
    PATNDB              VARCHAR(254),               -- folder of the business-intelligence queries
    CONSTRAINT PK_USU PRIMARY KEY (FILUSU, CODUSU),
    CONSTRAINT NN_USU_APEUSU CHECK (APEUSU IS NOT NULL),
    CONSTRAINT FK_USU_DFIL FOREIGN KEY (FILUSU) REFERENCES TD_FIL (CODFIL),
    CONSTRAINT CK_USU_CFGINI CHECK (CFGINI IN ('T', 'F')),
    CONSTRAINT CK_USU_USANDB CHECK (USANDB IN ('T', 'F')),
    CONSTRAINT CK_USU_NIVUSU CHECK (NIVUSU >= 0)
);
-- The login compares UPPER(APEUSU): two names differing only in case would be ambiguous.
CREATE UNIQUE INDEX AK_USU_APEUSU ON TT_USU (UPPER(APEUSU));
-- External codes identify a user at the supervisor prompts; blank means none.
CREATE UNIQUE INDEX UQ_USU_CODEXT ON TT_USU (CODEXT) WHERE TRIM(CODEXT) <> '';
COMMENT ON TABLE TT_USU IS 'Usuários do sistema: apelido de acesso, senha, nível, vínculo com filial e preferências';

-- ---------------------------------------------------------------------------
-- TD_PRM: catalogue of the numbered permissions
-- ---------------------------------------------------------------------------
CREATE TABLE TD_PRM (
    NUMPRM              NUMERIC(4)      NOT NULL,   -- permission number (1..1000)
    DESPRM              VARCHAR(100),               -- title, as shown in "NNN - title" messages
    CONSTRAINT PK_DPRM PRIMARY KEY (NUMPRM),
    CONSTRAINT NN_DPRM_DESPRM CHECK (DESPRM IS NOT NULL),
    CONSTRAINT CK_DPRM_NUMPRM CHECK (NUMPRM BETWEEN 1 AND 1000)
);
COMMENT ON TABLE TD_PRM IS 'Permissões: catálogo das permissões numeradas (posição N do texto de PERMISSOESUSUARIO)';

-- ---------------------------------------------------------------------------
-- TT_PUS: permissions granted to each user
-- ---------------------------------------------------------------------------
-- A user's permission text (server function PERMISSOESUSUARIO) has "S" at
-- position N when his row for NUMPRM = N has PERMIT "S"; a missing row or
-- "N" denies it.
CREATE TABLE TT_PUS (
    FILUSU              VARCHAR(3)      NOT NULL,   -- user key: branch part
    CODUSU              VARCHAR(3)      NOT NULL,   -- user key: code
    NUMPRM              NUMERIC(4)      NOT NULL,   -- permission (TD_PRM)
    PERMIT              CHAR(1)         DEFAULT 'S',-- "S" granted, "N" denied
    CONSTRAINT PK_PUS PRIMARY KEY (FILUSU, CODUSU, NUMPRM),
    CONSTRAINT FK_PUS_USU FOREIGN KEY (FILUSU, CODUSU) REFERENCES TT_USU (FILUSU, CODUSU) ON DELETE CASCADE,
    CONSTRAINT FK_PUS_DPRM FOREIGN KEY (NUMPRM) REFERENCES TD_PRM (NUMPRM),
    CONSTRAINT NN_PUS_PERMIT CHECK (PERMIT IS NOT NULL),
    CONSTRAINT CK_PUS_PERMIT CHECK (PERMIT IN ('S', 'N'))
);
CREATE INDEX I_PUS_NUMPRM ON TT_PUS (NUMPRM);
COMMENT ON TABLE TT_PUS IS 'Permissões de usuário: permissões concedidas (S) ou negadas (N) a cada usuário';

-- ---------------------------------------------------------------------------
-- TT_INI: database copy of the per-user ini file, per user and module
-- ---------------------------------------------------------------------------
CREATE TABLE TT_INI (
    FILUSU              VARCHAR(3)      NOT NULL,   -- user key: branch part
    CODUSU              VARCHAR(3)      NOT NULL,   -- user key: code
    MODULO              VARCHAR(30)     NOT NULL,   -- program module ("Order")
    REGINI              TEXT,                       -- the stored sections, lines ended by CR,
                                                    -- single quotes kept as double quotes
    CONSTRAINT PK_INI PRIMARY KEY (FILUSU, CODUSU, MODULO),
    CONSTRAINT FK_INI_USU FOREIGN KEY (FILUSU, CODUSU) REFERENCES TT_USU (FILUSU, CODUSU) ON DELETE CASCADE
);
COMMENT ON TABLE TT_INI IS 'Configurações de usuário: cópia do arquivo ini do usuário por módulo do sistema';

-- ---------------------------------------------------------------------------
-- TT_COD: counters of registry codes and document numbers
-- ---------------------------------------------------------------------------
-- One row per counter, branch and (for series-numbered documents) series;
-- CODSER is NULL on the rows of counters without series, hence the unique
-- key treats NULLs as equal.
CREATE TABLE TT_COD (
    CODTAB              VARCHAR(30),                -- counter: table short code (CLI, ORC, VEN, SAN, NSU ...)
    FILCOD              VARCHAR(3),                 -- branch
    CODSER              VARCHAR(5),                 -- series (NULL when the counter has none)
    ULTCOD              NUMERIC(15)     DEFAULT 0,  -- last number handed out
    CONSTRAINT UQ_COD_CODTAB UNIQUE NULLS NOT DISTINCT (CODTAB, FILCOD, CODSER),
    CONSTRAINT NN_COD_CODTAB CHECK (CODTAB IS NOT NULL),
    CONSTRAINT NN_COD_ULTCOD CHECK (ULTCOD IS NOT NULL)
);
COMMENT ON TABLE TT_COD IS 'Contadores: último código ou número emitido por tabela, filial e série';

-- ---------------------------------------------------------------------------
-- TT_ARQ: data dictionary, one row per table code
-- ---------------------------------------------------------------------------
CREATE TABLE TT_ARQ (
    CODTAB              VARCHAR(15)     NOT NULL,   -- table code (CLI, USU; DFIL for TD_FIL)
    NOMTAB              VARCHAR(60),                -- name shown to users
    PATH                VARCHAR(30),                -- physical table or view name
    CONSTRAINT PK_ARQ PRIMARY KEY (CODTAB),
    CONSTRAINT NN_ARQ_NOMTAB CHECK (NOMTAB IS NOT NULL),
    CONSTRAINT NN_ARQ_PATH CHECK (PATH IS NOT NULL)
);
COMMENT ON TABLE TT_ARQ IS 'Tabelas do sistema: dicionário de dados com o nome de cada tabela para o usuário';

-- ---------------------------------------------------------------------------
-- TT_LAY: data dictionary, one row per column of a table code
-- ---------------------------------------------------------------------------
CREATE TABLE TT_LAY (
    CODTAB              VARCHAR(15)     NOT NULL,   -- table code (TT_ARQ)
    NOMCPO              VARCHAR(30)     NOT NULL,   -- column name
    NOMUSU              VARCHAR(60),                -- label shown to users (blank: not a user column)
    EXPRES              VARCHAR(254),               -- column expression (the name for a plain column)
    TIPFIL              CHAR(1),                    -- "D" domain value, "V" value joined from ARQLIS
    TIPCPO              CHAR(1),                    -- "C" text, "F" number, "D" date, "M" memo, "S" small domain code
    OUJOIN              CHAR(1)         DEFAULT 'F',-- "T": the join of a "V" column is an outer join
    NUMDOM              NUMERIC(3),                 -- characters of a domain description shown
    ARQLIS              VARCHAR(15),                -- table code joined by a "V" column
    CODLIS              VARCHAR(254),               -- join condition of a "V" column
    DESLIS              VARCHAR(254),               -- shown expression of a "V" column
    CODGRU              NUMERIC(3)      DEFAULT 1,  -- column group (display order)
    SEQUEN              NUMERIC(4),                 -- order inside the group
    TAMCPO              NUMERIC(4),                 -- total digits (numbers) or length (texts)
    NUMDEC              NUMERIC(2)      DEFAULT 0,  -- decimal places of a number
    CONSTRAINT PK_LAY PRIMARY KEY (CODTAB, NOMCPO),
    CONSTRAINT FK_LAY_ARQ FOREIGN KEY (CODTAB) REFERENCES TT_ARQ (CODTAB) ON DELETE CASCADE,
    CONSTRAINT CK_LAY_OUJOIN CHECK (OUJOIN IN ('T', 'F'))
);
COMMENT ON TABLE TT_LAY IS 'Campos das tabelas: dicionário de dados com título, tipo, tamanho e junções de cada coluna';
