-- Issued invoices: the search by key or filters and "Manutenção de Notas" (header, items,
-- instalments, cheques, operations, billed sales).
--
-- The series is kept as typed (SERNOT, trimmed); the screens pad it to two characters and bind
-- it trimmed. The reduction counter CNT_RO is kept as text; the screens read it as an integer
-- (empty as 0).

-- Two invoices of one printer may share a number when the printer's reduction counter moved on:
-- the number is unique per counter.
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'pk_ven' AND conrelid = 'tt_ven'::regclass) THEN
        ALTER TABLE TT_VEN DROP CONSTRAINT PK_VEN;
    END IF;
END
$$;
CREATE UNIQUE INDEX IF NOT EXISTS UQ_VEN_NOTA ON TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, (COALESCE(CNT_RO, '')));

ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FLGNFE  VARCHAR(2);      -- situation at the SEFAZ (TT_DOM VEN/FLGNFE)
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CODAVU  VARCHAR(20);     -- stand-alone bill code
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FLGEXT  CHAR(1) DEFAULT 'F'; -- "T": imported from an XML
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS SATSER  NUMERIC(9);      -- SAT series
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS SATCFE  NUMERIC(9);      -- CF-e number of the SAT
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS MODNOT  VARCHAR(2);      -- fiscal model ("59" SAT)
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS EMAILC  VARCHAR(80);     -- e-mail of the customer
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS VLRSEG  NUMERIC(14,2);   -- insurance
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS OUTTAX  NUMERIC(14,2);   -- other charges
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS VLRFRE  NUMERIC(14,2);   -- freight
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS SUBSTT  NUMERIC(14,2);   -- tax substitution value
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS BASUBS  NUMERIC(14,2);   --   and its base
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS DESCON  NUMERIC(14,2);   -- discount
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS DESESP  NUMERIC(14,2);   -- special discount
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS VLRSAD  NUMERIC(14,2);   -- additional services
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS VLRIBP  NUMERIC(14,2);   -- tax burden
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS VLRADU  NUMERIC(14,2);   -- customs
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CMSIND  NUMERIC(14,2);   -- indicator's commission
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FILGUI  VARCHAR(3);      -- indicator (TT_CLI)
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CODGUI  VARCHAR(6);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FILVDP  VARCHAR(3);      -- main seller (TT_USU)
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CODVDP  VARCHAR(3);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS DOCNFP  VARCHAR(14);     -- consumer document for the state programmes
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FINANC  CHAR(1) DEFAULT 'F'; -- "T": financial entries made
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS IMPRIM  CHAR(1) DEFAULT 'T'; -- available for printing
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS OBSERV  TEXT;            -- note
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS OBSFIS  TEXT;            -- fiscal note
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS CODCTR  NUMERIC(4);      -- business unit (TD_CTR)
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS EMIDES  CHAR(1) DEFAULT 'T'; -- "T": freight paid by the issuer
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS UFLOJA  CHAR(1) DEFAULT 'T'; -- "T": customer in the store's state
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS IMPEST  CHAR(1);         -- reversal: "P" not printed, "I" printed
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FILENT  VARCHAR(3);      -- delivery address
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS ENDENT  NUMERIC(5);
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS FILFAT  VARCHAR(3);      -- billing address
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS ENDFAT  NUMERIC(5);
CREATE INDEX IF NOT EXISTS I_VEN_NOTA ON TT_VEN (NUMNOT, CODFIL);

ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS NATDEN VARCHAR(5);       -- CFOP inside the state
ALTER TABLE TD_NAT ADD COLUMN IF NOT EXISTS NATFOR VARCHAR(5);       -- CFOP to other states

-- Electronic correction letters of an invoice.
CREATE TABLE IF NOT EXISTS TT_CEE (
    FILVEN              VARCHAR(3)      NOT NULL,   -- the sale (TT_VEN.CODFIL, SEQUEN)
    SEQVEN              VARCHAR(10)     NOT NULL,
    NUMSEQ              NUMERIC(3)      NOT NULL,   -- letter of the invoice
    DATCEE              TIMESTAMP(0),
    TEXCEE              TEXT,                       -- the correction
    CONSTRAINT PK_CEE PRIMARY KEY (FILVEN, SEQVEN, NUMSEQ)
);
COMMENT ON TABLE TT_CEE IS 'Cartas de Correção Eletrônicas';

-- What the fiscal service answered about an invoice.
CREATE TABLE IF NOT EXISTS TT_GUARDA (
    GUA_CODFIL          VARCHAR(3)      NOT NULL,
    GUA_NUMECF          VARCHAR(3)      NOT NULL,
    GUA_CODSER          VARCHAR(3)      NOT NULL,
    GUA_NUMNOT          VARCHAR(10)     NOT NULL,
    GUA_MSG             VARCHAR(500),
    CONSTRAINT PK_GUARDA PRIMARY KEY (GUA_CODFIL, GUA_NUMECF, GUA_CODSER, GUA_NUMNOT)
);
COMMENT ON TABLE TT_GUARDA IS 'Mensagens do SEFAZ das notas';

-- Custom fields of a sale (the installation adds its columns).
CREATE TABLE IF NOT EXISTS TP_VEN (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    CONSTRAINT PK_PVEN PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TP_VEN IS 'Campos personalizados das vendas';

-- The vehicle of a sale.
ALTER TABLE TT_VXP ADD COLUMN IF NOT EXISTS QTD_KM  NUMERIC(9);      -- odometer

-- What the cheques received (TT_CHR) also keep: the deposit and its return, the CMC7 line, the
-- values and the bearer.
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS SERCHE  VARCHAR(5);      -- series of the cheque
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS NUMDOC  VARCHAR(20);     -- document
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS ATU_EM  TIMESTAMP(0);    -- last change
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS PAGAME  TIMESTAMP(0);    -- paid (collected or cleared) on
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS NUMDEP  VARCHAR(10);     -- deposit
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS ALINEA  VARCHAR(3);      -- reason of a return
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS AUTORI  VARCHAR(20);     -- authorisation of the check service
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS CDCMC7  VARCHAR(34);     -- CMC7 line
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS VLRDIF  NUMERIC(14,2);   -- difference
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS VLRORI  NUMERIC(14,2);   -- value at origin
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS PLACAS  VARCHAR(10);     -- vehicle plates
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS TIPCOB  CHAR(1);         -- bearer (TD_COB)
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS PORTAD  NUMERIC(4);

-- The cheque that paid an instalment.
ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS FILREC  VARCHAR(3);      -- branch of the cheque
ALTER TABLE TT_REC ADD COLUMN IF NOT EXISTS SEQCHE  VARCHAR(10);     -- the cheque (TT_CHR)

-- Payment operations of the cashier.
CREATE TABLE IF NOT EXISTS TT_OPE (
    CODFIL              VARCHAR(3)      NOT NULL,
    NUMECF              VARCHAR(3)      NOT NULL,
    TRN_ID              VARCHAR(20)     NOT NULL,   -- transaction
    NUMITE              NUMERIC(4)      NOT NULL,
    CUPFIS              VARCHAR(10),                -- fiscal coupon
    VLROPE              NUMERIC(16,2),
    DATOPE              TIMESTAMP(0),
    TIPOPE              TEXT,                       -- kind of operation (rich text)
    DOCUME              TEXT,                       -- documentation (rich text)
    FILREC              VARCHAR(3),                 -- the sale (TT_VEN.CODFIL, SEQUEN)
    SEQREC              VARCHAR(10),
    FILCLI              VARCHAR(3),
    CODCLI              VARCHAR(6),
    CONSTRAINT PK_OPE PRIMARY KEY (CODFIL, NUMECF, TRN_ID, NUMITE)
);
CREATE INDEX IF NOT EXISTS I_OPE_REC ON TT_OPE (FILREC, SEQREC);
COMMENT ON TABLE TT_OPE IS 'Operações de caixa';

CREATE OR REPLACE VIEW TV_OPE AS
SELECT OPE.CODFIL, OPE.NUMECF, OPE.TRN_ID, OPE.NUMITE, OPE.CUPFIS, OPE.VLROPE, OPE.DATOPE, OPE.TIPOPE,
       OPE.DOCUME, OPE.FILREC, OPE.SEQREC, OPE.FILCLI, OPE.CODCLI
  FROM TT_OPE OPE;

-- "+" when every moved quantity of the sale goes out, "-" when every one comes back, "*" mixed
-- or none.
CREATE OR REPLACE FUNCTION TipoVenda(p_codfil VARCHAR, p_sequen VARCHAR) RETURNS CHAR
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN COUNT(*) FILTER (WHERE IVE.QTDMOV > 0) > 0 AND COUNT(*) FILTER (WHERE IVE.QTDMOV < 0) = 0 THEN '+'
              WHEN COUNT(*) FILTER (WHERE IVE.QTDMOV < 0) > 0 AND COUNT(*) FILTER (WHERE IVE.QTDMOV > 0) = 0 THEN '-'
              ELSE '*' END
    FROM TT_IVE IVE
   WHERE IVE.CODFIL = p_codfil AND IVE.SEQUEN = p_sequen AND COALESCE(IVE.SITMOV, 'N') <> 'C'
$$;

-- The second text when the first equals the test value, else the third.
CREATE OR REPLACE FUNCTION IIF_CHAR_CHAR(p_valor VARCHAR, p_teste VARCHAR, p_sim VARCHAR, p_nao VARCHAR)
RETURNS VARCHAR LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_valor = p_teste THEN p_sim ELSE p_nao END
$$;

-- What the maintenance reads and corrects on the lines: seller, IPI framework, CEST, taxes.
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS FILVDD  VARCHAR(3);      -- seller of the line (TT_USU)
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CODVDD  VARCHAR(6);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CODENQ  VARCHAR(3);      -- IPI legal framework (TT_ENQ)
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CODCES  VARCHAR(7);      -- CEST (TT_CES)
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS CODNCM  VARCHAR(8);      -- NCM of the line
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS SITIPI  VARCHAR(2);      -- IPI situation
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS ICMTIP  CHAR(1);         -- kind of ICMS taxation
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS TIP001  CHAR(1);         -- "M" goods (ICMS), "S" service (ISS)
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS VLR001  NUMERIC(14,2);   -- ICMS of the line
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS TAX002  NUMERIC(14,2);   -- IPI of the line
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS TAXICM  NUMERIC(7,4);    -- ICMS rate
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS TAXISS  NUMERIC(7,4);    -- ISS rate
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS VLRISS  NUMERIC(14,2);
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS NATFIS  VARCHAR(6);      -- CFOP of the line
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS VLRDES  NUMERIC(14,2);   -- discount or surcharge of the line
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS SUBSTT  NUMERIC(14,2);   -- tax substitution of the line
ALTER TABLE TT_IVE ADD COLUMN IF NOT EXISTS IMPKIT  CHAR(1);         -- "T": the kit's lines printed
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS SEQFAT  VARCHAR(10);     -- the invoice that billed this sale

-- Quantity in the sold sub-unit.
CREATE OR REPLACE FUNCTION QTDCONVERTIDA(p_codtam NUMERIC, p_qtdmov NUMERIC) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT p_qtdmov * COALESCE((SELECT MIN(SUB.FATCON) FROM TT_SUB SUB WHERE SUB.CODITE = p_codtam), 1)
$$;

-- The pending quantity of a sold line (QTDPENDENTE) is the future delivery's (610).

-- Quantity of a sold line given back by returns.
CREATE OR REPLACE FUNCTION QTDDEVOLVIDA(p_codfil VARCHAR, p_sequen VARCHAR, p_numite NUMERIC) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT COALESCE(ABS(SUM(DEV.QTDMOV)), 0)
    FROM TT_IVE DEV
   WHERE DEV.FILORI = p_codfil AND DEV.NUMORI = p_sequen AND DEV.ITEORI = p_numite
     AND DEV.QTDMOV < 0 AND COALESCE(DEV.SITMOV, 'N') <> 'C'
$$;
CREATE INDEX IF NOT EXISTS I_IVE_ORIGEM ON TT_IVE (FILORI, NUMORI, ITEORI);

-- Quantity of a sold line that left the store.
CREATE OR REPLACE FUNCTION QTDENTREGUE(p_codfil VARCHAR, p_sequen VARCHAR, p_numite NUMERIC) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT GREATEST(COALESCE(MAX(IVE.QTDMOV), 0) - COALESCE(MAX(IVE.QTDPEN), 0), 0)
    FROM TT_IVE IVE
   WHERE IVE.CODFIL = p_codfil AND IVE.SEQUEN = p_sequen AND IVE.NUMITE = p_numite
$$;

-- CFOP of a line: inside or outside the store's state; a line under tax substitution of
-- goods takes the substitution CFOP (5405 / 6404).
CREATE OR REPLACE FUNCTION NaturezaVenda(p_ufloja VARCHAR, p_icmtip VARCHAR, p_natden VARCHAR, p_natfor VARCHAR,
                                         p_substt NUMERIC) RETURNS VARCHAR
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_icmtip = 'F' AND COALESCE(p_substt, 0) > 0
              THEN CASE WHEN p_ufloja = 'T' THEN '5405' ELSE '6404' END
              WHEN p_ufloja = 'T' THEN p_natden ELSE p_natfor END
$$;

-- The invoices that give back a sold line, one a line: branch-ECF/series number.
CREATE OR REPLACE FUNCTION NotasVinculadas(p_codfil VARCHAR, p_sequen VARCHAR, p_numite NUMERIC) RETURNS TEXT
LANGUAGE sql STABLE AS $$
  SELECT STRING_AGG(VEN.CODFIL || '-' || VEN.NUMECF || '/' || RPAD(VEN.SERNOT, 2) || VEN.NUMNOT, CHR(10)
                    ORDER BY VEN.DATHOR)
    FROM TT_IVE DEV
   INNER JOIN TT_VEN VEN ON VEN.CODFIL = DEV.CODFIL AND VEN.SEQUEN = DEV.SEQUEN
   WHERE DEV.FILORI = p_codfil AND DEV.NUMORI = p_sequen AND DEV.ITEORI = p_numite
$$;

-- The electronic-document messaging of the installation.
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS SISDFE  VARCHAR(2);

-- The entries of a customer's current account that a sale generated: the sale, the instalment
-- they stand for (none: the whole sale), their state and what the cashier noted on them, and
-- the "CC" invoice that billed them.
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS CODVEN  VARCHAR(3);      -- the sale (TT_VEN.CODFIL, SEQUEN)
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS SEQVEN  VARCHAR(10);
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS NUMPAR  NUMERIC(3);      -- its instalment (TT_REC), if any
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS SUBPAR  VARCHAR(2);
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS STATUS  CHAR(1) DEFAULT 'A'; -- TT_DOM MCC/STATUS: A open, P paid, C cancelled
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS NUMDOC  VARCHAR(20);     -- document
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS COMPLE  VARCHAR(60);     -- complement
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS PLACAS  VARCHAR(10);     -- vehicle plates
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS NUMECF  VARCHAR(3);      -- fiscal printer of the sale
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS CHKFAT  CHAR(1) DEFAULT 'F'; -- "T": to be billed
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS FILFAT  VARCHAR(3);      -- the invoice that billed it (TT_VEN)
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS SEQFAT  VARCHAR(10);
CREATE INDEX IF NOT EXISTS I_MCC_VEN ON TT_MCC (CODVEN, SEQVEN);
CREATE INDEX IF NOT EXISTS I_MCC_FAT ON TT_MCC (FILFAT, SEQFAT);

-- Titles of the columns above in the data dictionary.
CREATE TEMPORARY TABLE TMP_TITULOS_NOTA (CODTAB VARCHAR(15), NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_NOTA (CODTAB, NOMCPO, NOMUSU) VALUES
    ('CHR', 'SERCHE', 'Série do Cheque'), ('CHR', 'NUMDOC', 'Documento'), ('CHR', 'ATU_EM', 'Atualizado Em'),
    ('CHR', 'PAGAME', 'Data Pagamento'), ('CHR', 'NUMDEP', 'Nº Depósito'), ('CHR', 'ALINEA', 'Alínea'),
    ('CHR', 'AUTORI', 'Autorização'), ('CHR', 'CDCMC7', 'Código CMC7'), ('CHR', 'VLRDIF', 'Valor Diferença'),
    ('CHR', 'VLRORI', 'Valor Origem'), ('CHR', 'PLACAS', 'Placas'), ('CHR', 'TIPCOB', 'Tipo de Cobrança'),
    ('CHR', 'PORTAD', 'Portador'),
    ('MCC', 'CODVEN', 'Filial da Venda'), ('MCC', 'SEQVEN', 'Número Seq. Venda'), ('MCC', 'NUMPAR', 'Parcela'),
    ('MCC', 'SUBPAR', 'Sub-Parcela'), ('MCC', 'STATUS', 'Situação'), ('MCC', 'NUMDOC', 'Documento'),
    ('MCC', 'COMPLE', 'Complemento'), ('MCC', 'PLACAS', 'Placas'), ('MCC', 'NUMECF', 'ECF'),
    ('MCC', 'CHKFAT', 'Faturar?'), ('MCC', 'FILFAT', 'Filial da Fatura'), ('MCC', 'SEQFAT', 'Fatura');

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT TIT.CODTAB, TIT.NOMCPO, TIT.NOMUSU, TIT.NOMCPO, 'N',
       CASE
         WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
         WHEN COL.DATA_TYPE LIKE 'timestamp%' OR COL.DATA_TYPE = 'date' THEN 'D'
         WHEN COL.DATA_TYPE = 'text' THEN 'M'
         ELSE 'C'
       END,
       'F', 1, COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION), COALESCE(COL.NUMERIC_SCALE, 0)
  FROM TMP_TITULOS_NOTA TIT
       INNER JOIN TT_ARQ ARQ ON ARQ.CODTAB = TIT.CODTAB
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
              AND COL.TABLE_NAME = LOWER(ARQ.PATH)
              AND COL.COLUMN_NAME = LOWER(TIT.NOMCPO)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
DROP TABLE TMP_TITULOS_NOTA;
