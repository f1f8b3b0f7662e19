-- The partner's credit as the registry shows it: the points of a natural person's credit score
-- by group and the debt committed under a document number.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- The points of the credit score, in the groups and the order the registry shows them (ORDEM):
-- a group header (NIVEL 0, no points) followed by its items. They add up to what
-- CreditScore_Pontos counts before its floor at 0; the registration items come from the
-- credit-bureau data, the holdings only where the partner has them, and the purchase history
-- from the sales and the delays. Natural persons only.
CREATE OR REPLACE VIEW TV_CRE_PON AS
WITH CLI AS (
    SELECT C.FILCLI, C.CODCLI, COALESCE(C.MAIATR, 0) AS MAIATR, COALESCE(C.TOTPAR, 0) AS TOTPAR,
           COALESCE(C.TOTATR, 0) AS TOTATR,
           COALESCE(S.MORMES, 0) AS MORMES, COALESCE(S.ATUMES, 0) AS ATUMES, S.TIPRES,
           COALESCE(S.SALBAS, 0) AS SALBAS, S.TEMAUT, S.TEM_CC, S.TEM_TC, S.FILCLI AS SPC,
           (SELECT COUNT(*) FROM TT_VEN V
             WHERE V.FILCLI = C.FILCLI AND V.CODCLI = C.CODCLI AND COALESCE(V.FLGEST, ' ') <> 'C') AS COMPRAS
      FROM TT_CLI C
      LEFT JOIN TT_SPC S ON S.FILCLI = C.FILCLI AND S.CODCLI = C.CODCLI
     WHERE COALESCE(C.FLGTIP, 0) = 0
),
PON (FILCLI, CODCLI, ORDEM, NIVEL, DESCRI, PONTOS) AS (
    SELECT FILCLI, CODCLI, 10, 0, 'Dados cadastrais', 0 FROM CLI
    UNION ALL
    SELECT FILCLI, CODCLI, 11, 1, 'Tempo de residência',
           CASE WHEN MORMES >= 60 THEN 20 WHEN MORMES >= 24 THEN 10 ELSE 0 END
      FROM CLI WHERE SPC IS NOT NULL
    UNION ALL
    SELECT FILCLI, CODCLI, 12, 1, 'Tempo no emprego atual',
           CASE WHEN ATUMES >= 36 THEN 20 WHEN ATUMES >= 12 THEN 10 ELSE 0 END
      FROM CLI WHERE SPC IS NOT NULL
    UNION ALL
    SELECT FILCLI, CODCLI, 13, 1, 'Tipo de residência',
           CASE WHEN TIPRES = 2 THEN 15 WHEN TIPRES = 1 THEN 8 ELSE 0 END
      FROM CLI WHERE SPC IS NOT NULL
    UNION ALL
    SELECT FILCLI, CODCLI, 14, 1, 'Renda', LEAST(30, FLOOR(SALBAS / 200))::INTEGER
      FROM CLI WHERE SPC IS NOT NULL
    UNION ALL
    SELECT FILCLI, CODCLI, 20, 0, 'Patrimônio', 0 FROM CLI
    UNION ALL
    SELECT FILCLI, CODCLI, 21, 1, 'Automóvel', 5 FROM CLI WHERE TEMAUT = 'T'
    UNION ALL
    SELECT FILCLI, CODCLI, 22, 1, 'Cartão de crédito', 5 FROM CLI WHERE TEM_CC = 'T'
    UNION ALL
    SELECT FILCLI, CODCLI, 23, 1, 'Talão de cheques', 5 FROM CLI WHERE TEM_TC IN ('T', 'E')
    UNION ALL
    SELECT FILCLI, CODCLI, 30, 0, 'Histórico compras na empresa', 0 FROM CLI
    UNION ALL
    SELECT FILCLI, CODCLI, 31, 1, 'Compras realizadas', LEAST(20, 2 * COMPRAS)::INTEGER FROM CLI WHERE COMPRAS > 0
    UNION ALL
    SELECT FILCLI, CODCLI, 32, 1, 'Maior atraso', -LEAST(40, FLOOR(MAIATR / 5))::INTEGER FROM CLI WHERE MAIATR > 0
    UNION ALL
    SELECT FILCLI, CODCLI, 33, 1, 'Atraso médio por parcela', -LEAST(20, FLOOR(TOTATR / TOTPAR))::INTEGER
      FROM CLI WHERE TOTPAR > 0 AND TOTATR > 0
)
SELECT FILCLI, CODCLI, ORDEM, NIVEL, DESCRI, PONTOS FROM PON;

-- The debt committed under a document number: what is still open of the instalments of every
-- sale to a partner holding that number (instalments open or partly paid, sales not withdrawn).
-- Every partner's number has its row, 0 when it owes nothing. LIMITE is the largest credit limit
-- the number's restrictions register (TT_RES), NULL when none gives one.
CREATE OR REPLACE VIEW TV_RES_001 AS
SELECT CLI.NUMDOC,
       COALESCE(SUM(CASE WHEN REC.FLGEST IN ('A', 'P') THEN REC.VLRPAR - COALESCE(REC.VLRPGT, 0) END), 0)
           AS DIVIDA,
       (SELECT MAX(RES.LIMITE) FROM TT_RES RES WHERE RES.NUMDOC = CLI.NUMDOC AND RES.LIMITE > 0) AS LIMITE
  FROM TT_CLI CLI
  LEFT JOIN TT_VEN VEN ON VEN.FILCLI = CLI.FILCLI AND VEN.CODCLI = CLI.CODCLI
                      AND COALESCE(VEN.FLGEST, ' ') <> 'C'
  LEFT JOIN TT_REC REC ON REC.CODFIL = VEN.CODFIL AND REC.SEQUEN = VEN.SEQUEN
 WHERE CLI.NUMDOC IS NOT NULL
 GROUP BY CLI.NUMDOC;
