-- Open instalments valued at a date (CalcRecAtu: face value plus the plan's fine and interest
-- after the due date), the cash operation of an instalment (OperacaoCaixa), and what a customer
-- owes: current-account invoices and their instalments, current-account debits (fleet sales:
-- plate, driver, litres, kilometres), sales outside the current account, cheques still pending
-- and the limits per current-account kind (TV_DEB_FAT, TV_DEB_CCC, TV_NAO_CCC, TV_CHR_PEN,
-- TV_LIM_CLI). Each debt carries NUMDOC, the document (CPF or CNPJ) of the customer it belongs to.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- Late charges of a plan
-- ---------------------------------------------------------------------------
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS JURATR NUMERIC(7,4) DEFAULT 0; -- interest after due date, % a month
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS MULATR NUMERIC(7,4) DEFAULT 0; -- fine after due date, %
ALTER TABLE TT_PLA ADD COLUMN IF NOT EXISTS DESANT NUMERIC(7,4) DEFAULT 0; -- discount for paying early, %

-- The value of an open instalment on a date (none: today): the face value, plus the plan's fine
-- and its interest pro rata for each day after the due date once more than Carencia days are
-- past it.
CREATE OR REPLACE FUNCTION CalcRecAtu(p_codfil VARCHAR, p_sequen VARCHAR, p_numpar NUMERIC, p_subpar VARCHAR,
                                      p_carencia NUMERIC, p_data TIMESTAMP) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT CAST(REC.VLRPAR +
              CASE WHEN X.DIAS > COALESCE(p_carencia, 0)
                   THEN ROUND(REC.VLRPAR * COALESCE(PLA.MULATR, 0) / 100, 2) +
                        ROUND(REC.VLRPAR * COALESCE(PLA.JURATR, 0) / 100 / 30 * X.DIAS, 2)
                   ELSE 0 END AS NUMERIC(14,2))
    FROM TT_REC REC
         INNER JOIN TT_VEN VEN ON VEN.CODFIL = REC.CODFIL AND VEN.SEQUEN = REC.SEQUEN
         LEFT JOIN TT_PLA PLA ON PLA.FILPGT = VEN.FILPGT AND PLA.CODPGT = VEN.CODPGT
         CROSS JOIN LATERAL (SELECT CAST(TRUNC(COALESCE(p_data, AGORA())) AS DATE) - CAST(TRUNC(REC.DATVEN) AS DATE)
                                    AS DIAS) X
   WHERE REC.CODFIL = p_codfil AND REC.SEQUEN = p_sequen AND REC.NUMPAR = p_numpar AND REC.SUBPAR = p_subpar
$$;

-- How the cash desk takes or took an instalment: received (and when), or the carrier that
-- collects it, with the date the customer promised to pay when there is one.
CREATE OR REPLACE FUNCTION OperacaoCaixa(p_origem VARCHAR, p_codfil VARCHAR, p_sequen VARCHAR, p_numpar NUMERIC,
                                         p_subpar VARCHAR) RETURNS VARCHAR
LANGUAGE sql STABLE AS $$
  SELECT CAST(CASE
           WHEN p_origem <> 'REC' THEN NULL
           WHEN REC.PAGAME IS NOT NULL THEN 'Recebida em ' || TO_CHAR(REC.PAGAME, 'DD/MM/YYYY')
           ELSE COALESCE(TRIM(COB.DESCOB), 'Carteira') ||
                COALESCE(' - promessa para ' ||
                         (SELECT TO_CHAR(MAX(SUP.DATPRO), 'DD/MM/YYYY')
                            FROM TT_COB LIG INNER JOIN TT_SUP SUP ON SUP.CODFIL = LIG.FILSUP AND SUP.SEQUEN = LIG.SEQSUP
                           WHERE LIG.FILREC = REC.CODFIL AND LIG.SEQREC = REC.SEQUEN AND LIG.NUMPAR = REC.NUMPAR
                             AND LIG.SUBPAR = REC.SUBPAR AND SUP.SITUAC IN ('A', 'N')), '')
         END AS VARCHAR(60))
    FROM TT_REC REC LEFT JOIN TD_COB COB ON COB.TIPCOB = REC.TIPCOB AND COB.CODTAB = REC.PORTAD
   WHERE REC.CODFIL = p_codfil AND REC.SEQUEN = p_sequen AND REC.NUMPAR = p_numpar AND REC.SUBPAR = p_subpar
$$;

-- ---------------------------------------------------------------------------
-- Current-account invoices and debits
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqfcc START 1;
CREATE TABLE IF NOT EXISTS TT_FCC (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL DEFAULT LPAD(NEXTVAL('sqfcc')::TEXT, 10, ' '),
    FILCLI              VARCHAR(3),
    CODCLI              VARCHAR(6),
    TIPCCC              NUMERIC(4),                 -- current-account kind (TD_CCC)
    DATHOR              TIMESTAMP(0),               -- issued at
    VLRFAT              NUMERIC(14,2),
    TIPCOB              CHAR(1),                    -- carrier (TD_COB)
    CODCOB              NUMERIC(4),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    COMPLE              VARCHAR(254),               -- remarks
    CONSTRAINT PK_FCC PRIMARY KEY (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_FCC_CLI ON TT_FCC (FILCLI, CODCLI);
COMMENT ON TABLE TT_FCC IS 'Faturas de conta corrente';

CREATE TABLE IF NOT EXISTS TT_PCC (
    CODFIL              VARCHAR(3)      NOT NULL,   -- the invoice
    SEQUEN              VARCHAR(10)     NOT NULL,
    NUMPAR              NUMERIC(3)      NOT NULL,
    DATVEN              TIMESTAMP(0),
    VLRPAR              NUMERIC(14,2),
    PAGAME              TIMESTAMP(0),               -- paid on
    VLRPGT              NUMERIC(14,2),
    CONSTRAINT PK_PCC PRIMARY KEY (CODFIL, SEQUEN, NUMPAR),
    CONSTRAINT FK_PCC_FCC FOREIGN KEY (CODFIL, SEQUEN) REFERENCES TT_FCC (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_PCC IS 'Parcelas das faturas de conta corrente';

ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS PLACAS VARCHAR(8);      -- vehicle's plate
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS NOMMOT VARCHAR(40);     -- driver
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS QTDLIT NUMERIC(12,3);   -- litres
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS QTD_KM NUMERIC(10);     -- odometer
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS ORIGEM VARCHAR(40);     -- trip from
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS DESTIN VARCHAR(40);     --   to
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS CUPFIS VARCHAR(10);     -- receipt
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS COMPLE VARCHAR(254);    -- remarks
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS FILFAT VARCHAR(3);      -- the invoice that took it (TT_FCC)
ALTER TABLE TT_MCC ADD COLUMN IF NOT EXISTS SEQFAT VARCHAR(10);
CREATE INDEX IF NOT EXISTS I_MCC_FAT ON TT_MCC (FILFAT, SEQFAT);

ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS PORTAD NUMERIC(4);      -- carrier holding it (TD_COB "B")
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS DATDEP TIMESTAMP(0);    -- deposited on
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS NUMDEP VARCHAR(10);     -- deposit slip
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS ALINEA NUMERIC(2);      -- return reason
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS NUMECF VARCHAR(3);      -- fiscal printer of the sale
ALTER TABLE TT_CHR ADD COLUMN IF NOT EXISTS DATCOB TIMESTAMP(0);    -- sent to collection on

ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS PLACAS VARCHAR(8);      -- vehicle of a fleet sale
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS QTD_KM NUMERIC(10);

-- The titles of the new columns of tables the data dictionary describes.
INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT ARQ.CODTAB, T.NOMCPO, T.NOMUSU, T.NOMCPO, 'N',
       CASE WHEN COL.DATA_TYPE = 'numeric' THEN 'F' WHEN COL.DATA_TYPE LIKE 'timestamp%' THEN 'D' ELSE 'C' END,
       'F', 1, COL.ORDINAL_POSITION, COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION),
       COALESCE(COL.NUMERIC_SCALE, 0)
  FROM (VALUES ('TT_MCC', 'PLACAS', 'Placa'), ('TT_MCC', 'NOMMOT', 'Motorista'), ('TT_MCC', 'QTDLIT', 'Litros'),
               ('TT_MCC', 'QTD_KM', 'Quilômetros'), ('TT_MCC', 'ORIGEM', 'Origem'), ('TT_MCC', 'DESTIN', 'Destino'),
               ('TT_MCC', 'CUPFIS', 'Cupom'), ('TT_MCC', 'COMPLE', 'Observações'),
               ('TT_MCC', 'FILFAT', 'Filial da Fatura'), ('TT_MCC', 'SEQFAT', 'Fatura'),
               ('TT_CHR', 'PORTAD', 'Portador'), ('TT_CHR', 'DATDEP', 'Data de Depósito'),
               ('TT_CHR', 'NUMDEP', 'Nº Depósito'), ('TT_CHR', 'ALINEA', 'Alínea'), ('TT_CHR', 'NUMECF', 'ECF'),
               ('TT_CHR', 'DATCOB', 'Data Cobrança'), ('TT_VEN', 'PLACAS', 'Placa'),
               ('TT_VEN', 'QTD_KM', 'Quilômetros')) T (TABELA, NOMCPO, NOMUSU)
       INNER JOIN TT_ARQ ARQ ON ARQ.PATH = T.TABELA
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA() AND COL.TABLE_NAME = LOWER(T.TABELA)
              AND COL.COLUMN_NAME = LOWER(T.NOMCPO)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

-- The next invoicing of a customer's current account of a kind: the fixed day of its limit
-- from today on, else a month after its last invoice (or today).
CREATE OR REPLACE FUNCTION nv_proximo_faturamento(p_filcli VARCHAR, p_codcli VARCHAR, p_tipccc NUMERIC)
RETURNS TIMESTAMP
LANGUAGE sql STABLE AS $$
  SELECT CAST(CASE
           WHEN COALESCE(LIM.DIAFIX, 0) > 0 THEN
             CASE WHEN EXTRACT(DAY FROM TRUNC(AGORA())) <= LEAST(LIM.DIAFIX, 28)
                  THEN DATE_TRUNC('month', TRUNC(AGORA())) + (LEAST(LIM.DIAFIX, 28) - 1) * INTERVAL '1 day'
                  ELSE DATE_TRUNC('month', TRUNC(AGORA())) + INTERVAL '1 month' + (LEAST(LIM.DIAFIX, 28) - 1) * INTERVAL '1 day'
             END
           ELSE COALESCE((SELECT FXC.ULTFAT FROM TT_FXC FXC WHERE FXC.FILCLI = p_filcli AND FXC.CODCLI = p_codcli
                                                            AND FXC.TIPCCC = p_tipccc), TRUNC(AGORA())) + INTERVAL '30 days'
         END AS TIMESTAMP(0))
    FROM (SELECT 1) UM LEFT JOIN TT_LIM LIM ON LIM.FILCLI = p_filcli AND LIM.CODCLI = p_codcli AND LIM.TIPCCC = p_tipccc
$$;

-- ---------------------------------------------------------------------------
-- The debt views
-- ---------------------------------------------------------------------------
-- The debts of a company's CNPJ root are found by the document's first digits.
CREATE INDEX IF NOT EXISTS I_CLI_NUMDOC_PREFIXO ON TT_CLI (NUMDOC varchar_pattern_ops);

CREATE OR REPLACE VIEW TV_DEB_FAT AS
SELECT FCC.CODFIL, FCC.SEQUEN, CAST(TRIM(FCC.SEQUEN) || '/' || PCC.NUMPAR AS VARCHAR(20)) AS DOCUME,
       FCC.DATHOR, CAST(-PCC.VLRPAR AS NUMERIC(14,2)) AS VLRLAN, PCC.DATVEN,
       CAST(CASE WHEN PCC.PAGAME IS NOT NULL THEN 'PAGO'
                 WHEN PCC.DATVEN < TRUNC(AGORA()) THEN 'VENCIDO' ELSE 'ABERTO' END AS VARCHAR(10)) AS STATUS,
       PCC.PAGAME, CAST(CCC.DESCCC AS VARCHAR(40)) AS TIPO, CAST(COB.DESCOB AS VARCHAR(40)) AS MEIOPG, FCC.VLRFAT,
       CAST(USU.APEUSU AS VARCHAR(10)) AS APEUSU, CLI.NUMDOC, PCC.VLRPGT, FCC.COMPLE, FCC.FILCLI, FCC.CODCLI
  FROM TT_FCC FCC
       INNER JOIN TT_PCC PCC ON PCC.CODFIL = FCC.CODFIL AND PCC.SEQUEN = FCC.SEQUEN
       INNER JOIN TT_CLI CLI ON CLI.FILCLI = FCC.FILCLI AND CLI.CODCLI = FCC.CODCLI
       LEFT JOIN TD_CCC CCC ON CCC.CODTAB = FCC.TIPCCC
       LEFT JOIN TD_COB COB ON COB.TIPCOB = FCC.TIPCOB AND COB.CODTAB = FCC.CODCOB
       LEFT JOIN TT_USU USU ON USU.FILUSU = FCC.FILUSU AND USU.CODUSU = FCC.CODUSU;

CREATE OR REPLACE VIEW TV_DEB_CCC AS
SELECT MCC.DATOPE, MCC.PLACAS, MCC.NOMMOT, MCC.QTDLIT, MCC.QTD_KM, MCC.VLRLAN, MCC.ORIGEM, MCC.DESTIN,
       CAST(FIL.NOMFIL AS VARCHAR(40)) AS NOMFIL, MCC.CUPFIS, CAST(CCC.DESCCC AS VARCHAR(40)) AS TIPDEB,
       nv_proximo_faturamento(MCC.FILCLI, MCC.CODCLI, MCC.TIPCCC) AS PRXFAT, MCC.COMPLE,
       CAST(CASE WHEN MCC.FILFAT IS NULL THEN 'A FATURAR' ELSE 'FATURADO' END AS VARCHAR(10)) AS STATUS,
       CLI.NUMDOC, MCC.FILFAT, MCC.SEQFAT, MCC.FILCLI, MCC.CODCLI
  FROM TT_MCC MCC
       INNER JOIN TT_CLI CLI ON CLI.FILCLI = MCC.FILCLI AND CLI.CODCLI = MCC.CODCLI
       LEFT JOIN TD_FIL FIL ON FIL.CODFIL = MCC.CODFIL
       LEFT JOIN TD_CCC CCC ON CCC.CODTAB = MCC.TIPCCC
 WHERE MCC.VLRLAN < 0;

-- Sales whose plan is not the current account: open while an instalment is open.
CREATE OR REPLACE VIEW TV_NAO_CCC AS
SELECT VEN.DATHOR, VEN.PLACAS,
       CAST((SELECT SUM(IVE.QTDITE) FROM TT_IVE IVE WHERE IVE.CODFIL = VEN.CODFIL AND IVE.SEQUEN = VEN.SEQUEN)
            AS NUMERIC(12,3)) AS QTDLIT,
       CAST(COALESCE(VEN.VLRTOT, VEN.VLRNOT, VEN.VLRLIQ) AS NUMERIC(14,2)) AS VLRLAN, VEN.QTD_KM,
       CAST(TRIM(VEN.SERNOT) || '/' || TRIM(VEN.NUMECF) || '-' || TRIM(VEN.NUMNOT) AS VARCHAR(30)) AS CUPFIS,
       SITUACAOEVENTO('VEN', X.FLGEST) AS STATUS, CAST(FIL.NOMFIL AS VARCHAR(40)) AS NOMFIL,
       CAST(PLA.DESPGT AS VARCHAR(40)) AS MEIOPG, VEN.FILCLI, VEN.CODCLI, X.FLGEST
  FROM TT_VEN VEN
       LEFT JOIN TT_PLA PLA ON PLA.FILPGT = VEN.FILPGT AND PLA.CODPGT = VEN.CODPGT
       LEFT JOIN TD_FIL FIL ON FIL.CODFIL = VEN.CODFIL
       CROSS JOIN LATERAL (
         SELECT CAST(CASE WHEN VEN.FLGEST = 'C' THEN 'C'
                          WHEN EXISTS (SELECT 1 FROM TT_REC REC
                                        WHERE REC.CODFIL = VEN.CODFIL AND REC.SEQUEN = VEN.SEQUEN
                                          AND REC.PAGAME IS NULL AND COALESCE(REC.FLGEST, 'A') IN ('A', '1', '2'))
                          THEN 'A' ELSE 'Q' END AS CHAR(1)) AS FLGEST) X
 WHERE COALESCE(PLA.USAC_C, 'F') <> 'T' AND COALESCE(VEN.FLGEST, 'E') NOT IN ('R', 'Y');

-- Cheques not yet cleared: to deposit, deposited, pre-discounted or returned.
CREATE OR REPLACE VIEW TV_CHR_PEN AS
SELECT CAST(SITUACAOEVENTO('CHR', CHR.FLGEST) AS VARCHAR(30)) AS FLGEST,
       CAST(TRIM(CHR.NUMAGE) || '.' || TRIM(CHR.NUMBCO) || '.' || TRIM(CHR.NUMCTA) || '.' || TRIM(CHR.NUMCHE)
            AS VARCHAR(60)) AS CHEQUE,
       CLI.NUMDOC, CHR.DATVEN, CHR.VLRCHE, CAST(COB.DESCOB AS VARCHAR(40)) AS PORTAD, CHR.DATDEP AS DATOPE,
       CHR.NUMDEP, CHR.ALINEA, CHR.CODFIL AS FILIAL, CHR.NUMECF, CHR.DATCOB AS PAGAME, CHR.FILCLI, CHR.CODCLI
  FROM TT_CHR CHR
       INNER JOIN TT_CLI CLI ON CLI.FILCLI = CHR.FILCLI AND CLI.CODCLI = CHR.CODCLI
       LEFT JOIN TD_COB COB ON COB.TIPCOB = 'B' AND COB.CODTAB = CHR.PORTAD
 WHERE CHR.FLGEST IN ('A', 'D', 'P', 'V') AND CHR.FILDOP IS NULL;

CREATE OR REPLACE VIEW TV_LIM_CLI AS
SELECT CAST(CCC.DESCCC AS VARCHAR(40)) AS DESCCC, LIM.LIMCCC, LIM.VSALDO, CAST(PLA.DESPGT AS VARCHAR(40)) AS PLANO,
       nv_proximo_faturamento(LIM.FILCLI, LIM.CODCLI, LIM.TIPCCC) AS PROFAT,
       CAST(COB.DESCOB AS VARCHAR(40)) AS PORTAD, LIM.CARENC, LIM.DESCON, LIM.OBSERV, CLI.NOMCLI, CLI.NUMDOC,
       LIM.FILCLI, LIM.CODCLI
  FROM TT_LIM LIM
       INNER JOIN TT_CLI CLI ON CLI.FILCLI = LIM.FILCLI AND CLI.CODCLI = LIM.CODCLI
       LEFT JOIN TD_CCC CCC ON CCC.CODTAB = LIM.TIPCCC
       LEFT JOIN TT_PLA PLA ON PLA.FILPGT = LIM.FILPGT AND PLA.CODPGT = LIM.CODPGT
       LEFT JOIN TD_COB COB ON COB.TIPCOB = LIM.TIPCOB AND COB.CODTAB = LIM.CODCOB;
