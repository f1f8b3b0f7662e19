-- The grade catalogue the grade, product, similar-product, classification and agreement
-- searches read: grade activity, bonus and e-commerce flags, scale and own-production marks,
-- colours and sizes with their order, supplier references, similar items, classifications,
-- vehicle applications, supplier price lists, the default price table and the auxiliary
-- product of the configuration; the views TV_IPR_FAST and TV_IPR with the columns the
-- searches show; and the server functions produtos_nomes (words and sound-alike words),
-- PrecoPromocional, FormataLocalizacao and DescricaoDominio.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;
SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- Grade items and products
-- ---------------------------------------------------------------------------
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS SIGNAT  NUMERIC(5)    DEFAULT 1;   -- negative: inactive item
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS USABON  CHAR(1)       DEFAULT 'F'; -- offered in bonus redemption
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS QTDBON  NUMERIC(15,4) DEFAULT 0;   -- bonus points of one unit
ALTER TABLE TT_GRA ADD COLUMN IF NOT EXISTS ENVECO  CHAR(1)       DEFAULT 'F'; -- sent to the e-commerce

ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS BALSIM  CHAR(1)       DEFAULT 'F'; -- sold by weight on the scale
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS PROPRI  CHAR(1)       DEFAULT 'T'; -- "P" own production, "T" third party
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS FILCLA  VARCHAR(3);                -- classification (TT_CLA)
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS SEQCLA  VARCHAR(10);
ALTER TABLE TT_PRO ADD COLUMN IF NOT EXISTS CODLPC  NUMERIC(4);                -- controlled-product list (TD_LPC)

-- Grade kinds: the kind's name shown by the product search and the stock size group.
ALTER TABLE TD_GRA ADD COLUMN IF NOT EXISTS NOMGRA  VARCHAR(40);
ALTER TABLE TD_GRA ADD COLUMN IF NOT EXISTS CODSUB  NUMERIC(4);                -- size group (TD_SUB)

-- Tone and size of a batch (paints, tiles).
ALTER TABLE TT_LOT ADD COLUMN IF NOT EXISTS TONALI  VARCHAR(20);
ALTER TABLE TT_LOT ADD COLUMN IF NOT EXISTS TAMANH  VARCHAR(20);

-- Names of colours (TT_DIV) and sizes (TT_SUB) outside the store, and their list order.
CREATE TABLE IF NOT EXISTS TT_DIV (
    CODITE              NUMERIC(5)      NOT NULL,   -- colour code of the grade items
    NOMEXT              VARCHAR(40),
    ORDDIV              NUMERIC(5),
    CONSTRAINT PK_DIV PRIMARY KEY (CODITE)
);
COMMENT ON TABLE TT_DIV IS 'Divisões da Grade';
ALTER TABLE TT_SUB ADD COLUMN IF NOT EXISTS NOMEXT  VARCHAR(40);
ALTER TABLE TT_SUB ADD COLUMN IF NOT EXISTS ORDSUB  NUMERIC(5);

-- Supplier references of a grade item.
CREATE TABLE IF NOT EXISTS TT_REF (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    FILFOR              VARCHAR(3)      NOT NULL,
    CODFOR              VARCHAR(6)      NOT NULL,
    REFFOR              VARCHAR(30)     NOT NULL,   -- the supplier's own code of the item
    CONSTRAINT PK_REF PRIMARY KEY (FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR, REFFOR),
    CONSTRAINT FK_REF_GRA FOREIGN KEY (FILMAT, CODMAT, CODCOR, CODTAM) REFERENCES TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM)
);
CREATE INDEX IF NOT EXISTS IX_REF_REFFOR ON TT_REF (REFFOR);
COMMENT ON TABLE TT_REF IS 'Referências dos Fornecedores';

-- Similar grade items.
CREATE TABLE IF NOT EXISTS TT_SIM (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    FILSIM              VARCHAR(3)      NOT NULL,
    CODSIM              VARCHAR(5)      NOT NULL,
    CORSIM              NUMERIC(5)      NOT NULL,
    TAMSIM              NUMERIC(5)      NOT NULL,
    CONSTRAINT PK_SIM PRIMARY KEY (FILMAT, CODMAT, CODCOR, CODTAM, FILSIM, CODSIM, CORSIM, TAMSIM),
    CONSTRAINT FK_SIM_GRA FOREIGN KEY (FILMAT, CODMAT, CODCOR, CODTAM) REFERENCES TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM),
    CONSTRAINT FK_SIM_GRASIM FOREIGN KEY (FILSIM, CODSIM, CORSIM, TAMSIM) REFERENCES TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM)
);
COMMENT ON TABLE TT_SIM IS 'Produtos Similares';

-- Product classifications.
CREATE TABLE IF NOT EXISTS TT_CLA (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,   -- right-aligned with blanks
    DESCLA              VARCHAR(60),
    CODEXT              VARCHAR(20),                -- external code
    SIGNAT              NUMERIC(5)      DEFAULT 1,  -- negative: inactive
    CONSTRAINT PK_CLA PRIMARY KEY (CODFIL, SEQUEN),
    CONSTRAINT NN_CLA_DESCLA CHECK (DESCLA IS NOT NULL)
);
COMMENT ON TABLE TT_CLA IS 'Classificações de Produtos';

-- Vehicle applications of grade items: engine and vehicle model with year ranges.
CREATE TABLE IF NOT EXISTS TT_GRAXMDV (
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    CODMDV              NUMERIC(4)      NOT NULL,   -- vehicle model (TD_MDV)
    CODMOT              NUMERIC(4)      NOT NULL,   -- engine (TD_MOT)
    ANOINI              VARCHAR(4),                 -- first and last year of the application
    ANOFIM              VARCHAR(4),
    ANOINIPROD          VARCHAR(10),                -- production period of the vehicle
    ANOFIMPROD          VARCHAR(10),
    DATINC              TIMESTAMP(0)    DEFAULT LOCALTIMESTAMP(0),
    ATU_EM              TIMESTAMP(0),
    CONSTRAINT PK_GRAXMDV PRIMARY KEY (FILMAT, CODMAT, CODCOR, CODTAM, CODMDV, CODMOT),
    CONSTRAINT FK_GRAXMDV_GRA FOREIGN KEY (FILMAT, CODMAT, CODCOR, CODTAM) REFERENCES TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM),
    CONSTRAINT FK_GRAXMDV_DMDV FOREIGN KEY (CODMDV) REFERENCES TD_MDV (CODTAB),
    CONSTRAINT FK_GRAXMDV_DMOT FOREIGN KEY (CODMOT) REFERENCES TD_MOT (CODTAB)
);
COMMENT ON TABLE TT_GRAXMDV IS 'Aplicações da Grade em Veículos';

-- Supplier price lists (TT_TPF) and their grade items (TT_IPF).
CREATE SEQUENCE IF NOT EXISTS sqtpf START 1;
CREATE TABLE IF NOT EXISTS TT_TPF (
    ID_TPF              NUMERIC(10)     NOT NULL DEFAULT NEXTVAL('sqtpf'),
    FILFOR              VARCHAR(3)      NOT NULL,
    CODFOR              VARCHAR(6)      NOT NULL,
    DESTPF              VARCHAR(60),
    DATVAL              TIMESTAMP(0),
    CONSTRAINT PK_TPF PRIMARY KEY (ID_TPF)
);
CREATE INDEX IF NOT EXISTS IX_TPF_FOR ON TT_TPF (FILFOR, CODFOR);
COMMENT ON TABLE TT_TPF IS 'Tabelas de Preço dos Fornecedores';

CREATE TABLE IF NOT EXISTS TT_IPF (
    ID_TPF              NUMERIC(10)     NOT NULL,
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    PRECUS              NUMERIC(15,4),
    CONSTRAINT PK_IPF PRIMARY KEY (ID_TPF, FILMAT, CODMAT, CODCOR, CODTAM),
    CONSTRAINT FK_IPF_TPF FOREIGN KEY (ID_TPF) REFERENCES TT_TPF (ID_TPF),
    CONSTRAINT FK_IPF_GRA FOREIGN KEY (FILMAT, CODMAT, CODCOR, CODTAM) REFERENCES TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM)
);
COMMENT ON TABLE TT_IPF IS 'Itens das Tabelas de Preço dos Fornecedores';

-- The default price table, the rest of the auxiliary product's key, zero prices, the
-- classification's name.
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS FILPRE  VARCHAR(3);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CODPRE  NUMERIC(5);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CODCOR_AUX NUMERIC(5);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS CODTAM_AUX NUMERIC(5);
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS PREZER  CHAR(1) DEFAULT 'F';     -- "T": items without a price are offered
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS NOME_CLASSIFICACAO VARCHAR(40);

-- ---------------------------------------------------------------------------
-- Indexes of the searches by a fragment of a name
-- ---------------------------------------------------------------------------
CREATE INDEX IF NOT EXISTS I_PRO_DESMAT_TRGM ON TT_PRO USING gin (DESMAT gin_trgm_ops);
-- "Inicia com": a name prefix walks the names in order
CREATE INDEX IF NOT EXISTS I_PRO_DESMAT_PREFIXO ON TT_PRO (DESMAT varchar_pattern_ops);
CREATE INDEX IF NOT EXISTS I_PRO_DESESP_TRGM ON TT_PRO
    USING gin ((RTRIM(LTRIM(COALESCE(DESMAT, ''))) || RTRIM(LTRIM(COALESCE(ESPMAT, '')))) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS I_PRO_REFBAS ON TT_PRO (REFBAS varchar_pattern_ops);
CREATE INDEX IF NOT EXISTS I_GRA_DESGRA_TRGM ON TT_GRA USING gin (DESGRA gin_trgm_ops);
CREATE INDEX IF NOT EXISTS I_EAN_GRA ON TT_EAN (FILMAT, CODMAT, CODCOR, CODTAM);
CREATE INDEX IF NOT EXISTS I_EAN_CODEAN ON TT_EAN (CODEAN varchar_pattern_ops);

-- ---------------------------------------------------------------------------
-- TV_IPR_FAST: the columns of before, then activity of the item, bonus, list order of
-- colour and size, e-commerce, own production and the brand's partner role.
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
       -- an item is inactive when it or its product is
       CASE WHEN COALESCE(GRA.SIGNAT, 0) < 0 THEN GRA.SIGNAT ELSE PRO.SIGNAT END::NUMERIC(5) AS SIGNAT,
       PRO.PERSER, PRO.SUGSER, PRO.PROCON, PRO.OBIMEI, PRO.CODGRA, PRO.OBSERV,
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
       PRO.PTOQTD,
       COALESCE(GRA.USABON, 'F')::CHAR(1) AS USABON, COALESCE(GRA.QTDBON, 0) AS QTDBON,
       COALESCE((SELECT DIV.ORDDIV FROM TT_DIV DIV WHERE DIV.CODITE = GRA.CODCOR), GRA.CODCOR) AS ORDDIV,
       COALESCE((SELECT MIN(SUB.ORDSUB) FROM TT_SUB SUB WHERE SUB.CODITE = GRA.CODTAM), GRA.CODTAM) AS ORDSUB,
       COALESCE(GRA.ENVECO, 'F')::CHAR(1) AS ENVECO,
       COALESCE(PRO.PROPRI, 'T')::CHAR(1) AS IIPTPR,
       'M'::CHAR(1) AS TIPMAR
  FROM TT_GRA GRA
       INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT;

-- TV_IPR: the classification columns of before, then unit, price of the default table,
-- colour and size names (division and subdivision), base reference, activity and the brand.
CREATE OR REPLACE VIEW TV_IPR AS
SELECT GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, GRA.REFPRO,
       PRO.DESMAT, PRO.ESPMAT, GRA.ITEDIV, GRA.ITESUB,
       DEP.DESDEP AS DEPART, CL1.CLASS1, CL2.CLASS2, CL3.CLASS3, CL4.CLASS4,
       PRO.UNIDAD,
       (SELECT PRE.PRECOV FROM TT_PRE PRE CROSS JOIN TT_CFG CFG
         WHERE PRE.FILPRE = CFG.FILPRE AND PRE.CODPRE = CFG.CODPRE
           AND PRE.FILMAT = GRA.FILMAT AND PRE.CODMAT = GRA.CODMAT
           AND PRE.CODCOR = GRA.CODCOR AND PRE.CODTAM = GRA.CODTAM
         LIMIT 1) AS PRECOV,
       COALESCE((SELECT DIV.NOMEXT FROM TT_DIV DIV WHERE DIV.CODITE = GRA.CODCOR), GRA.ITEDIV) AS NOMDIV,
       COALESCE((SELECT MIN(SUB.NOMEXT) FROM TT_SUB SUB WHERE SUB.CODITE = GRA.CODTAM), GRA.ITESUB) AS NOMSUB,
       PRO.REFBAS,
       CASE WHEN COALESCE(GRA.SIGNAT, 0) < 0 THEN GRA.SIGNAT ELSE PRO.SIGNAT END::NUMERIC(5) AS SIGNAT,
       PRO.FILMAR, PRO.CODMAR, PRO.ITEMAR
  FROM TT_GRA GRA
       INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT
       LEFT OUTER JOIN TD_DEP DEP ON DEP.CODTAB = PRO.CODDEP
       LEFT OUTER JOIN TD_CL1 CL1 ON CL1.CODTAB = PRO.CODCL1
       LEFT OUTER JOIN TD_CL2 CL2 ON CL2.CODTAB = PRO.CODCL2
       LEFT OUTER JOIN TD_CL3 CL3 ON CL3.CODTAB = PRO.CODCL3
       LEFT OUTER JOIN TD_CL4 CL4 ON CL4.CODTAB = PRO.CODCL4;

-- ---------------------------------------------------------------------------
-- Server functions
-- ---------------------------------------------------------------------------

-- The sound of a word as the searches compare it: search form (no accents, upper case),
-- then letters that sound alike made one (PH/F, Y/I, W/V, CH/SH/X, LH/L, NH/N, soft C/S,
-- Z/S, QU/K/hard C, soft G/J), silent H dropped and doubled letters made single.
CREATE OR REPLACE FUNCTION fonetica(p_texto TEXT) RETURNS TEXT
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  t TEXT := BuscaTexto(COALESCE(p_texto, ''));
BEGIN
  t := REGEXP_REPLACE(t, '[^A-Z0-9 ]', '', 'g');
  t := REPLACE(t, 'PH', 'F');
  t := REPLACE(t, 'Y', 'I');
  t := REPLACE(t, 'W', 'V');
  t := REPLACE(REPLACE(t, 'CH', 'X'), 'SH', 'X');
  t := REPLACE(REPLACE(t, 'LH', 'L'), 'NH', 'N');
  t := REGEXP_REPLACE(t, 'C([EI])', 'S\1', 'g');
  t := REGEXP_REPLACE(t, 'G([EI])', 'J\1', 'g');
  t := REPLACE(t, 'QU', 'K');
  t := REPLACE(REPLACE(t, 'C', 'K'), 'Q', 'K');
  t := REPLACE(t, 'Z', 'S');
  t := REPLACE(t, 'H', '');
  t := REGEXP_REPLACE(t, '([A-Z])\1+', '\1', 'g');
  RETURN t;
END
$$;

-- A text taken as it stands inside a LIKE pattern whose escape character is the backslash.
CREATE OR REPLACE FUNCTION LiteralLike(Texto TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT REPLACE(REPLACE(REPLACE(Texto, '\', '\\'), '%', '\%'), '_', '\_')
$$;

-- The grade items whose words (product name, product details, grade description, division and
-- subdivision) hold every word typed. p_grafia 1 compares the sound of the words (spelling
-- ignored); p_concatenacao 0 also accepts a number and the word after it written together
-- ("1 KG" finds "1KG"), 1 searches every word on its own.
CREATE OR REPLACE FUNCTION produtos_nomes(p_grafia INTEGER, p_palavras TEXT, p_concatenacao INTEGER)
RETURNS TABLE (filmat VARCHAR, codmat VARCHAR, codcor NUMERIC, codtam NUMERIC)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  palavras TEXT[];
  n INTEGER;
  i INTEGER;
  conds TEXT := '';
  cond TEXT;
  col TEXT;
  w TEXT;
  j TEXT;
BEGIN
  -- a word of symbols only restricts nothing; the others are taken as typed ("%" and "_" too)
  palavras := ARRAY(SELECT x FROM REGEXP_SPLIT_TO_TABLE(BuscaTexto(TRIM(COALESCE(p_palavras, ''))), '\s+') x
                     WHERE x ~ '[[:alnum:]]');
  n := COALESCE(ARRAY_LENGTH(palavras, 1), 0);
  IF n = 0 THEN
    RETURN;
  END IF;
  col := CASE WHEN p_grafia = 1 THEN 'fonetica(T.TEXTO)' ELSE 'T.TEXTO' END;
  i := 1;
  WHILE i <= n LOOP
    w := CASE WHEN p_grafia = 1 THEN fonetica(palavras[i]) ELSE palavras[i] END;
    cond := col || ' LIKE ' || QUOTE_LITERAL('%' || LiteralLike(w) || '%') || ' ESCAPE ''\''';
    IF COALESCE(p_concatenacao, 0) = 0 AND palavras[i] ~ '^[0-9]+([.,][0-9]+)?$' AND i < n THEN
      j := palavras[i] || palavras[i + 1];
      IF p_grafia = 1 THEN
        j := fonetica(j);
      END IF;
      cond := '((' || cond || ' AND ' || col || ' LIKE '
              || QUOTE_LITERAL('%' || LiteralLike(CASE WHEN p_grafia = 1 THEN fonetica(palavras[i + 1])
                                                       ELSE palavras[i + 1] END) || '%')
              || ' ESCAPE ''\'') OR ' || col || ' LIKE ' || QUOTE_LITERAL('%' || LiteralLike(j) || '%')
              || ' ESCAPE ''\'')';
      i := i + 1;
    END IF;
    conds := conds || ' AND ' || cond;
    i := i + 1;
  END LOOP;
  RETURN QUERY EXECUTE
    'SELECT T.FILMAT, T.CODMAT, T.CODCOR, T.CODTAM FROM (SELECT GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, '
    || 'BuscaTexto(CONCAT_WS('' '', PRO.DESMAT, PRO.ESPMAT, GRA.DESGRA, GRA.ITEDIV, GRA.ITESUB)) AS TEXTO '
    || 'FROM TT_GRA GRA INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT) T '
    || 'WHERE 1=1' || conds;
END
$$;

-- The promotional price of a grade item in a price table for a plan at a moment: the lowest
-- price of the campaigns running then for that table (any plan, or that plan; any branch, or
-- p_filpro when given); null when none runs.
CREATE OR REPLACE FUNCTION PrecoPromocional(p_filmat VARCHAR, p_codmat VARCHAR, p_codcor NUMERIC, p_codtam NUMERIC,
                                            p_filpgt VARCHAR, p_codpgt VARCHAR, p_filpre VARCHAR, p_codpre NUMERIC,
                                            p_data TIMESTAMP, p_filpro VARCHAR DEFAULT NULL)
RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT MIN(CPM.PRECOP)
    FROM TT_CPM CPM
   WHERE CPM.FILMAT = p_filmat AND CPM.CODMAT = p_codmat
     AND CPM.CODCOR = p_codcor AND CPM.CODTAM = p_codtam
     AND CPM.FILPRE = p_filpre AND CPM.CODPRE = p_codpre
     AND (CPM.DATINI IS NULL OR CPM.DATINI <= p_data)
     AND (CPM.DATVAL IS NULL OR DATE_TRUNC('day', CPM.DATVAL) >= DATE_TRUNC('day', p_data))
     AND (CPM.FILPGT IS NULL OR (CPM.FILPGT = p_filpgt AND CPM.CODPGT = p_codpgt))
     AND (p_filpro IS NULL OR CPM.FILPRO IS NULL OR CPM.FILPRO = p_filpro)
$$;

-- The location of a balance: its three location texts joined by " - ", or the item's own
-- location when the balance has none.
CREATE OR REPLACE FUNCTION FormataLocalizacao(p_local1 VARCHAR, p_local2 VARCHAR, p_local3 VARCHAR, p_locali VARCHAR)
RETURNS VARCHAR
LANGUAGE sql IMMUTABLE AS $$
  SELECT COALESCE(NULLIF(CONCAT_WS(' - ', NULLIF(TRIM(p_local1), ''), NULLIF(TRIM(p_local2), ''),
                                   NULLIF(TRIM(p_local3), '')), ''),
                  NULLIF(TRIM(p_locali), ''), '')
$$;

-- The description of a coded value of a column (TT_DOM): by its character code, else its
-- text code; null when the value is not listed.
CREATE OR REPLACE FUNCTION DescricaoDominio(p_codarq VARCHAR, p_nomcpo VARCHAR, p_valor VARCHAR)
RETURNS VARCHAR
LANGUAGE sql STABLE AS $$
  SELECT DOM.DESDOM
    FROM TT_DOM DOM
   WHERE DOM.CODARQ = p_codarq AND DOM.NOMCPO = p_nomcpo
     AND (DOM.CODCHR = p_valor OR DOM.CODSTR = p_valor)
   ORDER BY CASE WHEN DOM.CODCHR = p_valor THEN 0 ELSE 1 END
   LIMIT 1
$$;
