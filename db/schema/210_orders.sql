-- The sales document ("DAV"): header TT_ORC, lines TT_IOR, instalments TT_POR, additional
-- services TT_SAV, service-order tasks TT_WOR, detail lines of kits and tints TT_IORXDET,
-- campaign links TT_IORXCPR, tint bases TT_BSC and colorants TT_CSC, further sellers TT_VDD,
-- online-store payments TT_RDV, special-order links TT_IVEXIPE, goods separation TT_IVO with
-- its loads TT_ROM, the sales that invoiced the lines (TT_VEN, TT_IVE), the change log TL_ORC
-- and the authorisation requests TT_AUT.
--
-- Key of a document: CODFIL (branch), TIPPED ("O" DAV, "S" DAV-OS, "P" pre-sale) and NUMPED
-- (8 digits, zero-padded); a line adds NUMITE. The tables that hang off a document refer to
-- the header by foreign keys that are checked at commit (DEFERRABLE INITIALLY DEFERRED) and
-- never cascade: a save that renumbers a document moves the header's key first and the rows
-- that hang off it afterwards, in the same transaction.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- TT_ORC: the header
-- FLGEST: A open, R reserved, E invoiced, C withdrawn, O concluded, X/Y withdrawal steps.
-- APROVA: A approved, R refused, E awaiting approval. SIGNAT: version, (n + 1) mod 100000.
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_ORC (
    CODFIL              VARCHAR(3)      NOT NULL,
    TIPPED              CHAR(1)         NOT NULL,
    NUMPED              VARCHAR(8)      NOT NULL,
    FILCLI              VARCHAR(3),                 -- customer
    CODCLI              VARCHAR(6),
    PED_EM              TIMESTAMP(0),               -- inclusion
    DATENT              TIMESTAMP(0),               -- delivery forecast
    FLGEST              CHAR(1)         DEFAULT 'A',
    NUMECF              VARCHAR(3),
    CUPFIS              VARCHAR(10),
    ATU_EM              TIMESTAMP(0),               -- last change
    DATAPR              TIMESTAMP(0),               -- approval
    DATVAL              TIMESTAMP(0),               -- last day of validity
    VLRTOT              NUMERIC(15,2)   DEFAULT 0,
    NUMBLO              VARCHAR(8),                 -- comanda number
    MARCAS              VARCHAR(60),
    VLRSEG              NUMERIC(15,2)   DEFAULT 0,
    VLRFRE              NUMERIC(15,2)   DEFAULT 0,
    PESBRU              NUMERIC(15,4)   DEFAULT 0,
    PESLIQ              NUMERIC(15,4)   DEFAULT 0,
    ESPECI              VARCHAR(20),
    NUMNOT              VARCHAR(10),
    NUMLOT              VARCHAR(20),
    LOJORI              VARCHAR(3),
    NUMORI              VARCHAR(8),
    CODPGT              VARCHAR(3),                 -- payment plan
    SINALP              NUMERIC(15,2),
    EMIDES              CHAR(1)         DEFAULT 'F',
    FILPGT              VARCHAR(3),
    SINAL               NUMERIC(15,2)   DEFAULT 0,  -- entry
    VLRPAR              NUMERIC(15,2)   DEFAULT 0,  -- instalment value
    TIPENT              NUMERIC(1),                 -- delivery type
    QTDPAR              NUMERIC(3)      DEFAULT 0,
    VLRDES              NUMERIC(15,2)   DEFAULT 0,  -- surcharge minus discount
    DATPRI              TIMESTAMP(0),
    DATSEG              TIMESTAMP(0),
    NATURE              NUMERIC(4),
    CODFIN              NUMERIC(4),                 -- financing company (TD_FIN)
    FILPRE              VARCHAR(3),                 -- price table
    CODPRE              NUMERIC(5),
    LABORI              VARCHAR(20),
    NUMLOR              VARCHAR(20),
    FILVEN              VARCHAR(3),                 -- seller (TT_USU)
    CODVEN              VARCHAR(3),
    FILUSU              VARCHAR(3),                 -- user who keyed the document
    CODUSU              VARCHAR(3),
    OBSERV              TEXT,                       -- sale observation
    OBSORC              TEXT,                       -- quote observation
    NUMAUT              VARCHAR(20),
    NUMRES              VARCHAR(20),
    TIPOBS              VARCHAR(1),
    RESERV              CHAR(1)         DEFAULT 'F',-- a line holds a reservation
    SIGNAT              NUMERIC(5)      DEFAULT 2,
    FILENT              VARCHAR(3),                 -- delivery address (TT_END)
    NUMENT              NUMERIC(5),
    FILFAT              VARCHAR(3),                 -- invoicing address
    NUMFAT              NUMERIC(5),
    FILCOB              VARCHAR(3),                 -- charging address
    NUMCOB              NUMERIC(5),
    NUMSER              VARCHAR(20),
    FILALC              VARCHAR(3),
    ABATIM              NUMERIC(15,2),
    CODEXT              VARCHAR(20),
    APROVA              CHAR(1),
    CHVAPR              NUMERIC(4),                 -- approval reason (TD_APR)
    APRCLI              CHAR(1),
    CODVPE              NUMERIC(4),                 -- lost-sale reason (TD_VPE)
    MSGVPE              VARCHAR(254),
    PLACAS              VARCHAR(7),
    QTD_KM              NUMERIC(10),
    SEPARA              VARCHAR(1),
    FILGUI              VARCHAR(3),                 -- referring partner
    CODGUI              VARCHAR(6),
    TELEVE              CHAR(1)         DEFAULT 'F',
    CODSER              VARCHAR(3),                 -- fiscal series (TD_SER)
    DOCNFP              VARCHAR(14),
    PREDAV              CHAR(1),                    -- issued as "D" DAV or "P" pre-sale
    NOMCLI              VARCHAR(94),                -- customer without registration
    DDDCLI              VARCHAR(7),
    TELCLI              VARCHAR(20),
    VLRADI              NUMERIC(15,2)   DEFAULT 0,  -- advance payment
    VLRSAD              NUMERIC(15,2)   DEFAULT 0,  -- additional services adding to the total
    CODVEI              NUMERIC(4),                 -- reference vehicle (TD_VEI)
    FILTRA              VARCHAR(3),                 -- transporter
    CODTRA              VARCHAR(6),
    CODFRE              NUMERIC(4),                 -- freight policy (TD_FRE)
    PESBRU_ENT          NUMERIC(15,4),
    JURPAR              NUMERIC(15,2)   DEFAULT 0,
    NUMVOL              NUMERIC(9),
    DESVOL              VARCHAR(20),
    PLACAT              VARCHAR(7),
    PERMCPTOT           NUMERIC(15,4),
    VLRMCPTOT           NUMERIC(15,2),
    PERMCOTOT           NUMERIC(15,4),
    VLRMCOTOT           NUMERIC(15,2),
    PERLUCTOT           NUMERIC(15,4),
    VLRLUCTOT           NUMERIC(15,2),
    EMAILC              VARCHAR(254),
    TIPPAG              CHAR(1),                    -- B boleto, C current account, P open instalment
    CODCCC              NUMERIC(4),                 -- current-account type (TD_CCC)
    FILCUP              VARCHAR(3),                 -- discount coupon (TT_CUP)
    SEQCUP              VARCHAR(10),
    NUMPEDCOM           VARCHAR(20),                -- customer's purchase order
    ORIVEN              NUMERIC(4),                 -- origin of the sale (TD_ORI)
    FLGECO              CHAR(1),                    -- set for documents of the online store
    FILADI              VARCHAR(3),                 -- paid advance
    SEQADI              VARCHAR(10),
    FLGBON              CHAR(1)         DEFAULT 'F',-- bonus-redemption document
    CODSEQ              NUMERIC(10),                -- sequential code (NSU)
    ORCIMP              CHAR(1)         DEFAULT 'F',-- quote printed
    CONSTRAINT PK_ORC PRIMARY KEY (CODFIL, TIPPED, NUMPED),
    CONSTRAINT CK_ORC_TIPPED CHECK (TIPPED IN ('O', 'S', 'P')),
    CONSTRAINT CK_ORC_FLGEST CHECK (FLGEST IN ('A', 'R', 'E', 'C', 'O', 'X', 'Y')),
    CONSTRAINT CK_ORC_APROVA CHECK (APROVA IN ('A', 'R', 'E')),
    CONSTRAINT CK_ORC_TELEVE CHECK (TELEVE IN ('T', 'F')),
    CONSTRAINT CK_ORC_EMIDES CHECK (EMIDES IN ('T', 'F')),
    CONSTRAINT NN_ORC_FLGEST CHECK (FLGEST IS NOT NULL)
);
CREATE INDEX IF NOT EXISTS IX_ORC_CLI ON TT_ORC (FILCLI, CODCLI);
CREATE INDEX IF NOT EXISTS IX_ORC_NUMBLO ON TT_ORC (NUMBLO);
COMMENT ON TABLE TT_ORC IS 'DAV/Pré-Venda';

-- ---------------------------------------------------------------------------
-- TT_IOR: the lines (created with the stock columns by the stock scripts)
-- FLGEST: A open, T in progress, R reserved, E invoiced, O concluded, C cancelled.
-- ---------------------------------------------------------------------------
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS ATU_EM    TIMESTAMP(0);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS DATINC    TIMESTAMP(0);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRITE    NUMERIC(15,4);   -- unit value
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILFOR    VARCHAR(3);      -- supplier
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CODFOR    VARCHAR(6);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PREUNI    NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS ENTREG    TIMESTAMP(0);    -- delivery forecast of the line
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS RESULT    VARCHAR(60);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRENT    NUMERIC(15,4);   -- unit value before discount
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS NUMFOR    VARCHAR(20);     -- external number
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRCUS    NUMERIC(15,2);   -- total
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRPGT    NUMERIC(15,2);   -- total before discount
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS MONTAR    CHAR(1) DEFAULT 'F'; -- F none, T on delivery, I in-house
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PHOMAR    VARCHAR(10);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PHOTIP    VARCHAR(10);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PHOISO    VARCHAR(10);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PHOOUT    VARCHAR(10);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SEQIVE    VARCHAR(10);     -- sale line that invoiced this one
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS NUMIVE    NUMERIC(4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILIVE    VARCHAR(3);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILPAR    VARCHAR(3);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CODPAR    VARCHAR(6);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS TIPPAR    CHAR(1);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILUSU    VARCHAR(3);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CODUSU    VARCHAR(3);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PROMOC    CHAR(1) DEFAULT 'N'; -- "N" no promotion
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS ORDITE    NUMERIC(4);      -- display order
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS APLICA    NUMERIC(4);      -- pharmacy: applications per period
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS REPETE    NUMERIC(4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PERIOD    CHAR(1);         -- D daily, S weekly, M monthly
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS DIADUR    NUMERIC(4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CODAMB    NUMERIC(4);      -- room (TD_AMB)
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILDOU    VARCHAR(3);      -- doctor
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SEQDOU    VARCHAR(10);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILEQP    VARCHAR(3);      -- equipment
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SEQEQP    VARCHAR(10);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILORI    VARCHAR(3);      -- origin line
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS TIPORI    CHAR(1);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS NUMORI    VARCHAR(8);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS ITEORI    NUMERIC(4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS ECFVEN    VARCHAR(3);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS TIPPGT    CHAR(1);         -- C contract, F invoicing
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILRCT    VARCHAR(3);      -- prescription
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SEQRCT    VARCHAR(10);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS QTDPRE    NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PERIPI    NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PERENT    VARCHAR(1);      -- delivery period (its letter in TT_DOM IOR/PERENT)
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILEND    VARCHAR(3);      -- delivery address of the line
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS NUMEND    NUMERIC(5);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FLGENC    CHAR(1) DEFAULT 'F'; -- tied to a special order
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS QTDORI    NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CONCLU    CHAR(1) DEFAULT 'F';
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS OBSERV    TEXT;
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS ISEICM    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRFRE    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SUBFRE    NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS ICMTIP    VARCHAR(3);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS BASICM    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRICM    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS BASIPI    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRIPI    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS BASSUB    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRSUB    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS BASSTC    NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRSTC    NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS MVAVEN    NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS DESRAT    NUMERIC(15,2);   -- apportioned document discount
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRSEG    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS TAXICM    NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS TAXSUB    NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS REDICM    NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS REDSUB    NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRIPIFRE NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRFREORI NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRABA    NUMERIC(15,2);   -- lot rebate
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PROSUG    CHAR(1) DEFAULT 'F';
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILILI    VARCHAR(3);      -- gift-list line
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SEQILI    VARCHAR(10);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS NUMILI    NUMERIC(4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CUSPRO    NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS BASPIS    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS BASCOF    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRPIS    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRCOF    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRIRR    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRSOC    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRCOM    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLROPE    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLROPEFIX NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRLUC    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PERLUC    NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CUSMAR    NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS TIPDET    CHAR(1);         -- kind of the detail lines (kit, tint)
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SUBTSF    NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PEROPEFIX NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PERMCP    NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRMCP    NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PERMCO    NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRMCO    NUMERIC(15,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILCPM    VARCHAR(3);      -- promotional campaign (TT_CPM)
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SEQCPM    VARCHAR(10);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SIGNAT    NUMERIC(5) DEFAULT 2; -- version, (n + 1) mod 100000
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS NUMPEDCOM VARCHAR(20);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS ITEPEDCOM NUMERIC(6);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS CLSABC    CHAR(1);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILLOT    VARCHAR(3);      -- lot (TT_LOT)
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SEQLOT    VARCHAR(10);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS BASINSS   NUMERIC(15,2);   -- retentions and ISS of services
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PERINSS   NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRINSS   NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS BASIRRF   NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PERIRRF   NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRIRRF   NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PERREDISS NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PERDEDISS NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRDEDISS NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SITISS    VARCHAR(2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS BASISS    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PERISS    NUMERIC(7,4);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRISS    NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS VLRISSRET NUMERIC(15,2);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PREORICAM NUMERIC(15,4);   -- campaign prices
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS PREMANCAM CHAR(1) DEFAULT 'F';
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS FILTIN    VARCHAR(3);      -- tint formula the line stands for
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SEQTIN    VARCHAR(10);
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS SERITE    NUMERIC(4);      -- service of the line NUMITE = SERITE
ALTER TABLE TT_IOR ADD COLUMN IF NOT EXISTS DUMMY     VARCHAR(1);      -- written by every rewrite of a line
CREATE INDEX IF NOT EXISTS IX_IOR_GRA ON TT_IOR (FILMAT, CODMAT, CODCOR, CODTAM);
-- The open lines of an item (pedidospendentes): a store keeps years of delivered lines of its best
-- sellers, and the open ones are a handful among them.
CREATE INDEX IF NOT EXISTS IX_IOR_PENDENTE ON TT_IOR (FILMAT, CODMAT, CODCOR, CODTAM)
  WHERE FLGEST IN ('A', 'T', 'R');

-- A foreign key to the header, checked at commit, that never cascades.
CREATE OR REPLACE PROCEDURE pg_temp.liga_ao_pedido(p_tabela text, p_nome text, p_colunas text)
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = lower(p_nome)) THEN
    EXECUTE format('ALTER TABLE %s ADD CONSTRAINT %s FOREIGN KEY (%s) REFERENCES TT_ORC (CODFIL, TIPPED, NUMPED) '
                   'ON UPDATE NO ACTION ON DELETE NO ACTION DEFERRABLE INITIALLY DEFERRED',
                   p_tabela, p_nome, p_colunas);
  END IF;
END
$$;

CALL pg_temp.liga_ao_pedido('TT_IOR', 'FK_IOR_ORC', 'CODFIL, TIPPED, NUMPED');

-- ---------------------------------------------------------------------------
-- TT_POR: instalments
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_POR (
    CODFIL              VARCHAR(3)      NOT NULL,
    TIPPED              CHAR(1)         NOT NULL,
    NUMPED              VARCHAR(8)      NOT NULL,
    NUMPAR              NUMERIC(3)      NOT NULL,   -- instalment number
    DATORI              TIMESTAMP(0),               -- first computed due date
    DATVEN              TIMESTAMP(0),               -- due date
    VLRPAR              NUMERIC(15,2),
    JURPAR              NUMERIC(15,2),              -- interest (or rebate) of the instalment
    TIPMEI              CHAR(1),                    -- means of payment (TV_MEIOS_PAGAMENTO_DISPONIVEIS)
    CONSTRAINT PK_POR PRIMARY KEY (CODFIL, TIPPED, NUMPED, NUMPAR)
);
COMMENT ON TABLE TT_POR IS 'Parcelas do DAV';
CALL pg_temp.liga_ao_pedido('TT_POR', 'FK_POR_ORC', 'CODFIL, TIPPED, NUMPED');

-- ---------------------------------------------------------------------------
-- TT_SAV: additional services sold with a line; SEQUEN and NUMSEQ come from the database
-- FLGEST: A open, F invoiced, C cancelled. SOMTOT "T": counts in the document's total.
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqsav START 1;
CREATE SEQUENCE IF NOT EXISTS sqsav_numseq START 1;
CREATE TABLE IF NOT EXISTS TT_SAV (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    FILPED              VARCHAR(3),
    TIPPED              CHAR(1),
    NUMPED              VARCHAR(8),
    NUMITE              NUMERIC(4),                 -- the line
    FLGEST              CHAR(1)         DEFAULT 'A',
    CODSAD              NUMERIC(4),                 -- kind (TD_SAD)
    FILSAD              VARCHAR(3),                 -- the term (TT_SAD)
    SEQSAD              VARCHAR(10),
    VALSAD              NUMERIC(15,2),              -- total value
    VALSADORI           NUMERIC(15,2),
    PERSADORI           NUMERIC(7,4),
    PERIOF              NUMERIC(7,4),
    VLRIOF              NUMERIC(15,2),
    VALIDA              NUMERIC(4),
    TIPVAL              NUMERIC(1),                 -- 0 none, 1 days, 2 months, other years
    DATINI              TIMESTAMP(0),
    DATFIM              TIMESTAMP(0),
    NUMSER              VARCHAR(40),
    CDIMEI              VARCHAR(20),
    NUMSEQ              NUMERIC(10),                -- contract sequence
    OBSERV              TEXT,
    VLRCOM              NUMERIC(15,2),
    CODSEG              NUMERIC(4),
    SOMTOT              CHAR(1)         DEFAULT 'T',
    CONSTRAINT PK_SAV PRIMARY KEY (CODFIL, SEQUEN),
    CONSTRAINT CK_SAV_FLGEST CHECK (FLGEST IN ('A', 'F', 'C')),
    CONSTRAINT CK_SAV_SOMTOT CHECK (SOMTOT IN ('T', 'F'))
);
CREATE INDEX IF NOT EXISTS IX_SAV_PED ON TT_SAV (FILPED, TIPPED, NUMPED);
COMMENT ON TABLE TT_SAV IS 'Serviços Adicionais Vendidos';
CALL pg_temp.liga_ao_pedido('TT_SAV', 'FK_SAV_ORC', 'FILPED, TIPPED, NUMPED');

CREATE OR REPLACE FUNCTION tg_sav_sequencias() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.SEQUEN IS NULL OR TRIM(NEW.SEQUEN) = '' THEN
    NEW.SEQUEN := LPAD(NEXTVAL('sqsav')::text, 10);
  END IF;
  IF NEW.NUMSEQ IS NULL THEN
    NEW.NUMSEQ := NEXTVAL('sqsav_numseq');
  END IF;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS tg_sav_sequencias ON TT_SAV;
CREATE TRIGGER tg_sav_sequencias BEFORE INSERT ON TT_SAV FOR EACH ROW EXECUTE FUNCTION tg_sav_sequencias();

-- ---------------------------------------------------------------------------
-- TT_WOR: service-order tasks (created by the domain scripts); SEQUEN from the database
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqwor START 1;
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS FATURA  CHAR(1) DEFAULT 'F';
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS FILREG  VARCHAR(3);      -- registering user
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS CODREG  VARCHAR(3);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS FILPRJ  VARCHAR(3);      -- project (TT_PRJ)
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS SEQPRJ  NUMERIC(10);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS VERSAO  VARCHAR(20);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS DATREG  TIMESTAMP(0);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS PRIORI  NUMERIC(2);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS CONCLU  CHAR(1) DEFAULT 'F';
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS MODULO  NUMERIC(4);      -- module (TD_MOD)
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS TIPTAR  NUMERIC(4);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS COBRAR  NUMERIC(10);     -- minutes charged
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS TARPRE  NUMERIC(10);     -- minutes foreseen
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS DESTAR  TEXT;
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS FILRES  VARCHAR(3);      -- responsible user
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS CODRES  VARCHAR(3);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS FILTST  VARCHAR(3);      -- tester
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS CODTST  VARCHAR(3);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS FILCLI  VARCHAR(3);      -- customer
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS CODCLI  VARCHAR(6);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS CLATAR  NUMERIC(4);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS TAREFA  TEXT;
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS PRICLI  NUMERIC(2);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS TIPCWS  CHAR(1);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS TARREA  NUMERIC(10);     -- minutes worked
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS TSTPRE  NUMERIC(10);
ALTER TABLE TT_WOR ADD COLUMN IF NOT EXISTS TSTREA  NUMERIC(10);
CALL pg_temp.liga_ao_pedido('TT_WOR', 'FK_WOR_ORC', 'FILPED, TIPPED, NUMPED');

-- A task written by the order screen has neither number nor title: the database gives both.
CREATE OR REPLACE FUNCTION tg_wor_sequencia() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.SEQUEN IS NULL THEN
    NEW.SEQUEN := NEXTVAL('sqwor');
  END IF;
  IF NEW.TITWOR IS NULL OR TRIM(NEW.TITWOR) = '' THEN
    NEW.TITWOR := COALESCE(NULLIF(SUBSTR(TRIM(SPLIT_PART(COALESCE(NEW.TAREFA, ''), E'\n', 1)), 1, 60), ''),
                           SUBSTR('Tarefa ' || COALESCE(NEW.TIPPED || ' ' || NEW.FILPED || '/' || NEW.NUMPED
                                                        || '-' || NEW.ITEPED, NEW.SEQUEN::text), 1, 60));
  END IF;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS tg_wor_sequencia ON TT_WOR;
CREATE TRIGGER tg_wor_sequencia BEFORE INSERT ON TT_WOR FOR EACH ROW EXECUTE FUNCTION tg_wor_sequencia();

-- ---------------------------------------------------------------------------
-- TT_IORXDET: detail lines (components) of kit and tint lines; SEQUEN from sqiorxdet
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqiorxdet START 1;
CREATE TABLE IF NOT EXISTS TT_IORXDET (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    FILPED              VARCHAR(3)      NOT NULL,
    NUMPED              VARCHAR(8)      NOT NULL,
    TIPPED              CHAR(1)         NOT NULL,
    ITEPED              NUMERIC(4)      NOT NULL,   -- the line
    FILTIN              VARCHAR(3),                 -- tint formula and component
    SEQTIN              VARCHAR(10),
    ITETIN              NUMERIC(4),
    FILKIT              VARCHAR(3),                 -- kit and component
    SEQKIT              VARCHAR(10),
    FILMAT              VARCHAR(3),
    CODMAT              VARCHAR(5),
    CODCOR              NUMERIC(5),
    CODTAM              NUMERIC(5),
    QTDITE              NUMERIC(15,4),
    VLRUNI              NUMERIC(15,4),
    VLRTOT              NUMERIC(15,2),
    VLRDES              NUMERIC(15,2),
    DESRAT              NUMERIC(15,2),
    DATINC              TIMESTAMP(0),
    ATU_EM              TIMESTAMP(0),
    ICMTIP              VARCHAR(3),
    REDICM              NUMERIC(7,4),
    BASICM              NUMERIC(15,2),
    TAXICM              NUMERIC(7,4),
    VLRICM              NUMERIC(15,2),
    REDSUB              NUMERIC(7,4),
    MVAVEN              NUMERIC(15,4),
    BASSUB              NUMERIC(15,2),
    TAXSUB              NUMERIC(7,4),
    VLRSUB              NUMERIC(15,2),
    BASIPI              NUMERIC(15,2),
    VLRIPI              NUMERIC(15,2),
    BASCOF              NUMERIC(15,2),
    VLRCOF              NUMERIC(15,2),
    BASPIS              NUMERIC(15,2),
    VLRPIS              NUMERIC(15,2),
    VLRIRR              NUMERIC(15,2),
    VLRSOC              NUMERIC(15,2),
    BASSTC              NUMERIC(15,4),
    VLRSTC              NUMERIC(15,4),
    VLRIPIFRE           NUMERIC(15,2),
    CUSPRO              NUMERIC(15,4),
    VLRCOM              NUMERIC(15,2),
    VLROPE              NUMERIC(15,2),
    VLROPEFIX           NUMERIC(15,2),
    VLRLUC              NUMERIC(15,2),
    PERLUC              NUMERIC(15,4),
    CUSMAR              NUMERIC(15,4),
    PEROPEFIX           NUMERIC(7,4),
    PERMCP              NUMERIC(15,4),
    VLRMCP              NUMERIC(15,4),
    PERMCO              NUMERIC(7,4),
    VLRMCO              NUMERIC(15,4),
    VLRFRE              NUMERIC(15,2),
    VLRSEG              NUMERIC(15,2),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CONSTRAINT PK_IORXDET PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS IX_IORXDET_PED ON TT_IORXDET (FILPED, TIPPED, NUMPED, ITEPED);
COMMENT ON TABLE TT_IORXDET IS 'Detalhes dos Itens de DAV';
CALL pg_temp.liga_ao_pedido('TT_IORXDET', 'FK_IORXDET_ORC', 'FILPED, TIPPED, NUMPED');

-- ---------------------------------------------------------------------------
-- TT_IORXCPR: lines x discount campaigns; ID_OXC from sqoxc
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqoxc START 1;
CREATE TABLE IF NOT EXISTS TT_IORXCPR (
    ID_OXC              VARCHAR(10)     NOT NULL,
    FILIOR              VARCHAR(3)      NOT NULL,
    TIPIOR              CHAR(1)         NOT NULL,
    NUMIOR              VARCHAR(8)      NOT NULL,
    ITEIOR              NUMERIC(4)      NOT NULL,
    FILCPR              VARCHAR(3),                 -- campaign
    SEQCPR              VARCHAR(10),
    FILCUP              VARCHAR(3),                 -- coupon
    SEQCUP              VARCHAR(10),
    QTDMOV              NUMERIC(15,4),
    VLRMOV              NUMERIC(15,2),
    CONSTRAINT PK_IORXCPR PRIMARY KEY (ID_OXC)
);
CREATE INDEX IF NOT EXISTS IX_IORXCPR_PED ON TT_IORXCPR (FILIOR, TIPIOR, NUMIOR);
COMMENT ON TABLE TT_IORXCPR IS 'Campanhas de Desconto dos Itens de DAV';
CALL pg_temp.liga_ao_pedido('TT_IORXCPR', 'FK_IORXCPR_ORC', 'FILIOR, TIPIOR, NUMIOR');

-- ---------------------------------------------------------------------------
-- Tint productions: bases TT_BSC (ID from sqbsc) and colorants TT_CSC
-- FLGEST of a base: A open, C cancelled, F mixed by the dispensing system. FLGORI: O, S.
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqbsc START 1;
CREATE TABLE IF NOT EXISTS TT_BSC (
    CODFIL              VARCHAR(3)      NOT NULL,
    ID                  VARCHAR(10)     NOT NULL,
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    FILMAT              VARCHAR(3),                 -- the base product
    CODMAT              VARCHAR(5),
    CODCOR              NUMERIC(5),
    CODTAM              NUMERIC(5),
    QTDMOV              NUMERIC(15,4),
    PRECOV              NUMERIC(15,4),
    VLRMOV              NUMERIC(15,2),
    FILPED              VARCHAR(3),                 -- the document and line (null while free)
    TIPPED              CHAR(1),
    NUMPED              VARCHAR(8),
    ITEPED              NUMERIC(4),
    FLGEST              CHAR(1)         DEFAULT 'A',
    TIP_FORMULA         CHAR(1),
    FLGORI              CHAR(1),
    FILTIN              VARCHAR(3),
    SEQTIN              VARCHAR(10),
    DAT_ORCAMENTO       TIMESTAMP(0),
    COD_ORCAMENTO       VARCHAR(20),
    CONSTRAINT PK_BSC PRIMARY KEY (CODFIL, ID),
    CONSTRAINT CK_BSC_FLGEST CHECK (FLGEST IN ('A', 'C', 'F')),
    CONSTRAINT CK_BSC_FLGORI CHECK (FLGORI IN ('O', 'S'))
);
CREATE INDEX IF NOT EXISTS IX_BSC_PED ON TT_BSC (FILPED, TIPPED, NUMPED, ITEPED);
COMMENT ON TABLE TT_BSC IS 'Bases das Produções de Tintas';
CALL pg_temp.liga_ao_pedido('TT_BSC', 'FK_BSC_ORC', 'FILPED, TIPPED, NUMPED');

CREATE TABLE IF NOT EXISTS TT_CSC (
    CODFIL              VARCHAR(3)      NOT NULL,
    ID                  VARCHAR(10)     NOT NULL,
    NUMITE              NUMERIC(4)      NOT NULL,
    FILMAT              VARCHAR(3),                 -- the colorant
    CODMAT              VARCHAR(5),
    CODCOR              NUMERIC(5),
    CODTAM              NUMERIC(5),
    QTDITE              NUMERIC(15,6),
    PRECOV              NUMERIC(15,4),
    FILPED              VARCHAR(3),
    TIPPED              CHAR(1),
    NUMPED              VARCHAR(8),
    ITEPED              NUMERIC(4),
    COD_COLOR           VARCHAR(20),
    CONSTRAINT PK_CSC PRIMARY KEY (CODFIL, ID, NUMITE),
    CONSTRAINT FK_CSC_BSC FOREIGN KEY (CODFIL, ID) REFERENCES TT_BSC (CODFIL, ID) DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IF NOT EXISTS IX_CSC_PED ON TT_CSC (FILPED, TIPPED, NUMPED);
COMMENT ON TABLE TT_CSC IS 'Corantes das Produções de Tintas';
CALL pg_temp.liga_ao_pedido('TT_CSC', 'FK_CSC_ORC', 'FILPED, TIPPED, NUMPED');

-- ---------------------------------------------------------------------------
-- Further sellers (TT_VDD), online-store payments (TT_RDV), special-order links (TT_IVEXIPE)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_VDD (
    FILPED              VARCHAR(3)      NOT NULL,
    TIPPED              CHAR(1)         NOT NULL,
    NUMPED              VARCHAR(8)      NOT NULL,
    FILVEN              VARCHAR(3)      NOT NULL,   -- seller (TT_USU)
    CODVEN              VARCHAR(3)      NOT NULL,
    TIPVDD              CHAR(1)         DEFAULT 'S',-- "P" main seller, "S" further seller
    PERCOM              NUMERIC(7,4),
    CONSTRAINT PK_VDD PRIMARY KEY (FILPED, TIPPED, NUMPED, FILVEN, CODVEN)
);
COMMENT ON TABLE TT_VDD IS 'Vendedores do DAV';
CALL pg_temp.liga_ao_pedido('TT_VDD', 'FK_VDD_ORC', 'FILPED, TIPPED, NUMPED');

CREATE TABLE IF NOT EXISTS TT_RDV (
    CODFIL              VARCHAR(3)      NOT NULL,
    TIPPED              CHAR(1)         NOT NULL,
    NUMPED              VARCHAR(8)      NOT NULL,
    SEQUEN              NUMERIC(4)      NOT NULL,
    DATREC              TIMESTAMP(0),
    VLRREC              NUMERIC(15,2),
    TIPMEI              CHAR(1),
    CONSTRAINT PK_RDV PRIMARY KEY (CODFIL, TIPPED, NUMPED, SEQUEN)
);
COMMENT ON TABLE TT_RDV IS 'Recebimentos da Loja Virtual';
CALL pg_temp.liga_ao_pedido('TT_RDV', 'FK_RDV_ORC', 'CODFIL, TIPPED, NUMPED');

CREATE TABLE IF NOT EXISTS TT_IVEXIPE (
    FILPED              VARCHAR(3)      NOT NULL,
    TIPPED              CHAR(1)         NOT NULL,
    NUMPED              VARCHAR(8)      NOT NULL,
    NUMITE              NUMERIC(4)      NOT NULL,
    SEQUEN              NUMERIC(4)      NOT NULL,
    FILIPE              VARCHAR(3),                 -- purchase-order item (TT_IPE)
    NUMIPE              VARCHAR(8),
    ITEIPE              NUMERIC(4),
    QTDVIN              NUMERIC(15,4),
    FLGEST              CHAR(1)         DEFAULT 'A',-- A open, R received, C cancelled
    CONSTRAINT PK_IVEXIPE PRIMARY KEY (FILPED, TIPPED, NUMPED, NUMITE, SEQUEN)
);
COMMENT ON TABLE TT_IVEXIPE IS 'Vínculos de Encomenda dos Itens de DAV';
CALL pg_temp.liga_ao_pedido('TT_IVEXIPE', 'FK_IVEXIPE_ORC', 'FILPED, TIPPED, NUMPED');

-- ---------------------------------------------------------------------------
-- Goods separation: loads (TT_ROM) and separated lines (TT_IVO)
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TT_ROM (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    DATROM              TIMESTAMP(0),
    FLGEST              CHAR(1)         DEFAULT 'A',-- "F": closed
    CONSTRAINT PK_ROM PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_ROM IS 'Romaneios de Carga';

CREATE SEQUENCE IF NOT EXISTS sqivo START 1;
CREATE TABLE IF NOT EXISTS TT_IVO (
    FILVOL              VARCHAR(3)      NOT NULL,   -- branch of the separation
    SEQUEN              VARCHAR(10)     NOT NULL DEFAULT LPAD(NEXTVAL('sqivo')::text, 10),
    FILPED              VARCHAR(3),
    TIPPED              CHAR(1),
    NUMPED              VARCHAR(8),
    NUMITE              NUMERIC(4),
    QTDSEP              NUMERIC(15,4),
    FILROM              VARCHAR(3),                 -- load
    SEQROM              VARCHAR(10),
    FLGEST              CHAR(1)         DEFAULT 'P',-- A open, P partly separated, E separated, F missing,
                                                    -- O checked, D delivered, C cancelled
    CONSTRAINT PK_IVO PRIMARY KEY (FILVOL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS IX_IVO_PED ON TT_IVO (FILPED, TIPPED, NUMPED, NUMITE);
COMMENT ON TABLE TT_IVO IS 'Separação de Mercadorias';
CALL pg_temp.liga_ao_pedido('TT_IVO', 'FK_IVO_ORC', 'FILPED, TIPPED, NUMPED');

-- ---------------------------------------------------------------------------
-- Sales (TT_VEN) and their lines (TT_IVE): what invoiced the document's lines
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqven START 1;
CREATE TABLE IF NOT EXISTS TT_VEN (
    CODFIL              VARCHAR(3)      NOT NULL,   -- branch of the sale
    NUMECF              VARCHAR(3)      NOT NULL,   -- fiscal printer ("000": none)
    SERNOT              VARCHAR(3)      NOT NULL,   -- series
    NUMNOT              VARCHAR(10)     NOT NULL,   -- invoice number
    SEQUEN              VARCHAR(10)     DEFAULT LPAD(NEXTVAL('sqven')::text, 10), -- the sale's number
    DATVEN              TIMESTAMP(0),
    NATURE              NUMERIC(4),                 -- nature (TD_NAT)
    FILCLI              VARCHAR(3),
    CODCLI              VARCHAR(6),
    FLGEST              CHAR(1),                    -- E invoiced, R reserved, C cancelled
    CONSTRAINT PK_VEN PRIMARY KEY (CODFIL, NUMECF, SERNOT, NUMNOT),
    CONSTRAINT AK_VEN_SEQUEN UNIQUE (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_VEN IS 'Vendas';

CREATE TABLE IF NOT EXISTS TT_IVE (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    NUMITE              NUMERIC(4)      NOT NULL,
    FILMAT              VARCHAR(3),
    CODMAT              VARCHAR(5),
    CODCOR              NUMERIC(5),
    CODTAM              NUMERIC(5),
    QTDITE              NUMERIC(15,4),
    VLRITE              NUMERIC(15,4),
    FILCPM              VARCHAR(3),                 -- campaign the line was sold under
    SEQCPM              VARCHAR(10),
    FILPED              VARCHAR(3),                 -- the document line it invoiced
    TIPPED              CHAR(1),
    NUMPED              VARCHAR(8),
    ITEPED              NUMERIC(4),
    CONSTRAINT PK_IVE PRIMARY KEY (CODFIL, SEQUEN, NUMITE),
    CONSTRAINT FK_IVE_VEN FOREIGN KEY (CODFIL, SEQUEN) REFERENCES TT_VEN (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_IVE IS 'Itens de Venda';

-- ---------------------------------------------------------------------------
-- TL_ORC: change log of a document (TIPLOG "F": state changes)
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqlorc START 1;
CREATE TABLE IF NOT EXISTS TL_ORC (
    CODFIL              VARCHAR(3)      NOT NULL,
    TIPPED              CHAR(1)         NOT NULL,
    NUMPED              VARCHAR(8)      NOT NULL,
    SEQUEN              NUMERIC(10)     NOT NULL DEFAULT NEXTVAL('sqlorc'),
    DATOPE              TIMESTAMP(0)    DEFAULT LOCALTIMESTAMP(0),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CODUID              NUMERIC(10),                -- access (TT_UID)
    TIPLOG              CHAR(1)         DEFAULT 'A',
    MSGLOG              VARCHAR(4000),
    CONSTRAINT PK_LORC PRIMARY KEY (CODFIL, TIPPED, NUMPED, SEQUEN)
);
COMMENT ON TABLE TL_ORC IS 'Histórico de Alterações do DAV';

-- ---------------------------------------------------------------------------
-- TT_AUT: authorisation requests of a document (FLGEST "P" pending, "A" released)
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqaut START 1;
CREATE TABLE IF NOT EXISTS TT_AUT (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              NUMERIC(10)     NOT NULL DEFAULT NEXTVAL('sqaut'),
    FILPED              VARCHAR(3),
    TIPPED              CHAR(1),
    NUMPED              VARCHAR(8),
    TIPAUT              NUMERIC(4),                 -- kind of request
    COMPLE              VARCHAR(4000),              -- text
    MODULO              VARCHAR(2),                 -- "OR" order
    FLGEST              CHAR(1)         DEFAULT 'P',
    FILMAT              VARCHAR(3),
    CODMAT              VARCHAR(5),
    CODCOR              NUMERIC(5),
    CODTAM              NUMERIC(5),
    FILUSU              VARCHAR(3),                 -- who released it
    CODUSU              VARCHAR(3),
    DATAUT              TIMESTAMP(0),               -- when it was released
    CONSTRAINT PK_AUT PRIMARY KEY (CODFIL, SEQUEN),
    CONSTRAINT CK_AUT_FLGEST CHECK (FLGEST IN ('P', 'A'))
);
CREATE INDEX IF NOT EXISTS IX_AUT_PED ON TT_AUT (FILPED, TIPPED, NUMPED);
COMMENT ON TABLE TT_AUT IS 'Solicitações de Autorização';
