-- The partner history's financial pages: the monthly sales and purchases of the chart (TV_CMP
-- with the purchase's state, value and date), the purchases with their payables (TV_COM,
-- CALCPAGATU), the payables and receivables summaries of a partner (TV_RFF, TV_RFC), the
-- payment indicators (TV_IND_PGT) and the debts registered under a document (TV_CLI_DIV).
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- A sale counts in the financial history once it is posted ("T"), as it is when written. The
-- renegotiation's schema may have made the column already, without its default.
ALTER TABLE TT_VEN ADD COLUMN IF NOT EXISTS LANVEN CHAR(1) DEFAULT 'T';
ALTER TABLE TT_VEN ALTER COLUMN LANVEN SET DEFAULT 'T';

-- Purchases as the chart reads them: its state, net value and date appended.
CREATE OR REPLACE VIEW TV_CMP AS
SELECT COM.CODFIL, COM.SEQUEN, COM.FILFOR, COM.CODFOR, COM.CODSER, COM.SUBSER, COM.NUMNOT, COM.CHAVEA,
       COM.FINNFE, COM.DATOPE,
       CAST(LPAD(COALESCE(COM.SEQFAT, COM.SEQUEN)::TEXT, 10, ' ') AS VARCHAR(10)) AS SEQFAT,
       COM.FLGEST, COM.VLRTOT AS VLRLIQ, COM.DATOPE AS DATCMP
  FROM TT_COM COM;

-- Purchases as the history prints them: the supplier's main address and the payment terms
-- (the number of payables, "À vista" for one).
CREATE OR REPLACE VIEW TV_COM AS
SELECT COM.CODFIL, COM.SEQUEN, COM.FILFOR, COM.CODFOR, COM.CODSER, COM.SUBSER, COM.NUMNOT, COM.DATOPE,
       COM.VLRTOT AS VLRLIQ, COM.FLGEST, COM.FILUSU, COM.CODUSU, FORN.FILEND, FORN.NUMEND,
       CAST(CASE WHEN COALESCE(PAR.QTD, 0) <= 1 THEN 'À vista' ELSE PAR.QTD || ' parcelas' END AS VARCHAR(20))
           AS CONPGT
  FROM TT_COM COM
       LEFT JOIN TT_CLI FORN ON FORN.FILCLI = COM.FILFOR AND FORN.CODCLI = COM.CODFOR
       LEFT JOIN LATERAL (SELECT COUNT(*) AS QTD FROM TT_PAG PAG
                           WHERE PAG.CODFIL = COM.CODFIL AND PAG.SEQUEN = COM.SEQUEN) PAR ON TRUE;

-- The value of an open payable on a date: payables carry no late charges, so its face value.
CREATE OR REPLACE FUNCTION CALCPAGATU(p_codfil VARCHAR, p_sequen NUMERIC, p_numpar NUMERIC, p_subpar VARCHAR,
                                      p_carencia NUMERIC) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
  SELECT PAG.VLRPAR FROM TT_PAG PAG
   WHERE PAG.CODFIL = p_codfil AND PAG.SEQUEN = p_sequen AND PAG.NUMPAR = p_numpar AND PAG.SUBPAR = p_subpar
$$;

-- What the store owes a partner (payables of its purchases): overdue, not yet due, paid.
CREATE OR REPLACE VIEW TV_RFF AS
SELECT COM.FILFOR AS FILCLI, COM.CODFOR AS CODCLI,
       CAST(SUM(CASE WHEN PAG.FLGEST IN ('A', '1', '2') AND PAG.DATVEN < TRUNC(AGORA()) THEN PAG.VLRPAR ELSE 0 END)
            AS NUMERIC(14,2)) AS VLRVEN,
       CAST(SUM(CASE WHEN PAG.FLGEST IN ('A', '1', '2') AND PAG.DATVEN >= TRUNC(AGORA()) THEN PAG.VLRPAR ELSE 0 END)
            AS NUMERIC(14,2)) AS VLRAVE,
       CAST(SUM(CASE WHEN PAG.FLGEST = 'P' THEN COALESCE(PAG.VLRPGT, PAG.VLRPAR) ELSE 0 END) AS NUMERIC(14,2))
           AS VLRPGT
  FROM TT_PAG PAG INNER JOIN TT_COM COM ON COM.CODFIL = PAG.CODFIL AND COM.SEQUEN = PAG.SEQUEN
 WHERE COM.FLGEST <> 'D'
 GROUP BY COM.FILFOR, COM.CODFOR;

-- What a partner owes the store and what it paid: open instalments of its sales (overdue, not
-- yet due, by card still to settle), its cheques still to clear, what it paid by card and cheque
-- and in cash and other, and the balance of its current accounts.
CREATE OR REPLACE VIEW TV_RFC AS
SELECT X.FILCLI, X.CODCLI,
       CAST(SUM(X.VLRVEN) AS NUMERIC(14,2)) AS VLRVEN, CAST(SUM(X.VLRAVE) AS NUMERIC(14,2)) AS VLRAVE,
       CAST(SUM(X.VLRCAR) AS NUMERIC(14,2)) AS VLRCAR, CAST(SUM(X.VLRCHE) AS NUMERIC(14,2)) AS VLRCHE,
       CAST(SUM(X.VLRCCH) AS NUMERIC(14,2)) AS VLRCCH, CAST(SUM(X.VLRPGT) AS NUMERIC(14,2)) AS VLRPGT,
       CAST(SUM(X.VLRCCC) AS NUMERIC(14,2)) AS VLRCCC
  FROM (SELECT VEN.FILCLI, VEN.CODCLI,
               CASE WHEN REC.FLGEST IN ('A', '1', '2') AND REC.CARTAO IS NULL AND REC.SEQCHE IS NULL
                         AND REC.DATVEN < TRUNC(AGORA()) THEN REC.VLRPAR ELSE 0 END AS VLRVEN,
               CASE WHEN REC.FLGEST IN ('A', '1', '2') AND REC.CARTAO IS NULL AND REC.SEQCHE IS NULL
                         AND REC.DATVEN >= TRUNC(AGORA()) THEN REC.VLRPAR ELSE 0 END AS VLRAVE,
               CASE WHEN REC.FLGEST IN ('A', '1', '2') AND REC.CARTAO IS NOT NULL THEN REC.VLRPAR ELSE 0 END
                   AS VLRCAR,
               0 AS VLRCHE,
               CASE WHEN REC.FLGEST = 'P' AND (REC.CARTAO IS NOT NULL OR REC.SEQCHE IS NOT NULL)
                    THEN COALESCE(REC.VLRPGT, REC.VLRPAR) ELSE 0 END AS VLRCCH,
               CASE WHEN REC.FLGEST = 'P' AND REC.CARTAO IS NULL AND REC.SEQCHE IS NULL
                    THEN COALESCE(REC.VLRPGT, REC.VLRPAR) ELSE 0 END AS VLRPGT,
               0 AS VLRCCC
          FROM TT_REC REC INNER JOIN TT_VEN VEN ON VEN.CODFIL = REC.CODFIL AND VEN.SEQUEN = REC.SEQUEN
         WHERE VEN.FLGEST <> 'C'
        UNION ALL
        SELECT CHR.FILCLI, CHR.CODCLI, 0, 0, 0, CHR.VLRCHE, 0, 0, 0
          FROM TT_CHR CHR
         WHERE CHR.FLGEST IN ('A', 'D')
        UNION ALL
        SELECT CCC.FILCLI, CCC.CODCLI, 0, 0, 0, 0, 0, 0, COALESCE(CCC.SALDO, 0)
          FROM TT_CCC CCC) X
 GROUP BY X.FILCLI, X.CODCLI;

-- How a customer pays its instalments (instalments of its sales that are not paid by card or
-- cheque): settled on time and late, open with payment started on time and late, open without
-- payment on time and late, and closed by a renegotiation.
CREATE OR REPLACE VIEW TV_IND_PGT AS
SELECT VEN.FILCLI, VEN.CODCLI,
       COUNT(*) FILTER (WHERE REC.FLGEST = 'P' AND TRUNC(REC.PAGAME) <= TRUNC(REC.DATVEN)) AS QUIT_P,
       COUNT(*) FILTER (WHERE REC.FLGEST = 'P' AND TRUNC(REC.PAGAME) > TRUNC(REC.DATVEN)) AS QUIT_A,
       COUNT(*) FILTER (WHERE REC.FLGEST IN ('A', '1', '2') AND COALESCE(REC.VLRPGT, 0) > 0
                          AND REC.DATVEN >= TRUNC(AGORA())) AS ABER_P,
       COUNT(*) FILTER (WHERE REC.FLGEST IN ('A', '1', '2') AND COALESCE(REC.VLRPGT, 0) > 0
                          AND REC.DATVEN < TRUNC(AGORA())) AS ABER_A,
       COUNT(*) FILTER (WHERE REC.FLGEST IN ('A', '1', '2') AND COALESCE(REC.VLRPGT, 0) = 0
                          AND REC.DATVEN >= TRUNC(AGORA())) AS ABER_F,
       COUNT(*) FILTER (WHERE REC.FLGEST IN ('A', '1', '2') AND COALESCE(REC.VLRPGT, 0) = 0
                          AND REC.DATVEN < TRUNC(AGORA())) AS ABER_S,
       COUNT(*) FILTER (WHERE REC.FLGEST = 'C') AS RENEGO
  FROM TT_REC REC INNER JOIN TT_VEN VEN ON VEN.CODFIL = REC.CODFIL AND VEN.SEQUEN = REC.SEQUEN
 WHERE REC.CARTAO IS NULL AND REC.SEQCHE IS NULL AND VEN.FLGEST <> 'C'
 GROUP BY VEN.FILCLI, VEN.CODCLI;
COMMENT ON VIEW TV_IND_PGT IS 'Indicadores de pagamento dos clientes';

-- The debts of a partner, under its document (CPF or CNPJ): each overdue open instalment at its
-- updated value, and each returned cheque.
CREATE OR REPLACE VIEW TV_CLI_DIV AS
SELECT CLI.NUMDOC, CLI.FILCLI, CLI.CODCLI,
       CAST(VEN.CODFIL || '/' || TRIM(VEN.SERNOT) || '-' || TRIM(VEN.NUMNOT) || ' ' || REC.NUMPAR ||
            CASE WHEN REC.SUBPAR = ' 0' THEN '' ELSE '-' || TRIM(REC.SUBPAR) END AS VARCHAR(40)) AS DOCUME,
       REC.CODFIL,
       CAST(COALESCE(CALCRECATU(REC.CODFIL, REC.SEQUEN, REC.NUMPAR, REC.SUBPAR, 0, NULL), REC.VLRPAR)
            - COALESCE(REC.VLRPGT, 0) AS NUMERIC(14,2)) AS DIVIDA,
       CAST(0 AS NUMERIC(14,2)) AS CHEDEV,
       CAST(CAST(TRUNC(AGORA()) AS DATE) - CAST(TRUNC(REC.DATVEN) AS DATE) AS NUMERIC(10)) AS OCORRE,
       CAST('Parcela de venda em atraso' AS VARCHAR(60)) AS DESDIV,
       REC.DATVEN AS VENCIMENTO, VEN.DATHOR AS EMISSAO,
       CAST(COB.DESCOB AS VARCHAR(60)) AS PORTAD, CAST(PLA.DESPGT AS VARCHAR(60)) AS PLANO
  FROM TT_REC REC
       INNER JOIN TT_VEN VEN ON VEN.CODFIL = REC.CODFIL AND VEN.SEQUEN = REC.SEQUEN
       INNER JOIN TT_CLI CLI ON CLI.FILCLI = VEN.FILCLI AND CLI.CODCLI = VEN.CODCLI
       LEFT JOIN TT_PLA PLA ON PLA.FILPGT = VEN.FILPGT AND PLA.CODPGT = VEN.CODPGT
       LEFT JOIN TD_COB COB ON COB.TIPCOB = REC.TIPCOB AND COB.CODTAB = REC.PORTAD
 WHERE REC.FLGEST IN ('A', '1', '2') AND REC.CARTAO IS NULL AND REC.SEQCHE IS NULL
   AND VEN.FLGEST <> 'C' AND REC.DATVEN < TRUNC(AGORA())
UNION ALL
SELECT CLI.NUMDOC, CLI.FILCLI, CLI.CODCLI,
       CAST('Cheque ' || TRIM(CHR.NUMBCO) || '/' || TRIM(CHR.NUMAGE) || '/' || TRIM(CHR.NUMCHE) AS VARCHAR(40)),
       CHR.CODFIL, CAST(0 AS NUMERIC(14,2)), CAST(CHR.VLRCHE AS NUMERIC(14,2)),
       CAST(CAST(TRUNC(AGORA()) AS DATE) - CAST(TRUNC(CHR.DATVEN) AS DATE) AS NUMERIC(10)),
       CAST('Cheque devolvido' AS VARCHAR(60)), CHR.DATVEN, CHR.DATEMI, CAST(NULL AS VARCHAR(60)),
       CAST(NULL AS VARCHAR(60))
  FROM TT_CHR CHR INNER JOIN TT_CLI CLI ON CLI.FILCLI = CHR.FILCLI AND CLI.CODCLI = CHR.CODCLI
 WHERE CHR.FLGEST = 'V';
COMMENT ON VIEW TV_CLI_DIV IS 'Dívidas dos parceiros por documento';
CREATE INDEX IF NOT EXISTS I_CHR_FLGEST ON TT_CHR (FLGEST);
