-- The demo's invoices carry what the register writes with every sale: the user who issued it, its
-- seller, its payment plan, its nature and its business unit. Invoices written above for another
-- screen's sake left some of these out; the invoice maintenance opens only a complete invoice.
UPDATE TT_VEN
   SET FILUSU = CASE WHEN NULLIF(TRIM(CODUSU), '') IS NULL THEN '001' ELSE FILUSU END,
       CODUSU = CASE WHEN NULLIF(TRIM(CODUSU), '') IS NULL THEN '  2' ELSE CODUSU END,
       FILVEN = CASE WHEN NULLIF(TRIM(CODVEN), '') IS NULL THEN '001' ELSE FILVEN END,
       CODVEN = CASE WHEN NULLIF(TRIM(CODVEN), '') IS NULL THEN '  2' ELSE CODVEN END,
       FILPGT = CASE WHEN NULLIF(TRIM(CODPGT), '') IS NULL THEN '001' ELSE FILPGT END,
       CODPGT = CASE WHEN NULLIF(TRIM(CODPGT), '') IS NULL THEN '  1' ELSE CODPGT END,
       NATURE = COALESCE(NATURE, 1),
       CODCTR = COALESCE(CODCTR, 1)
 WHERE NULLIF(TRIM(CODUSU), '') IS NULL OR NULLIF(TRIM(CODVEN), '') IS NULL
    OR NULLIF(TRIM(CODPGT), '') IS NULL OR NATURE IS NULL OR CODCTR IS NULL;
