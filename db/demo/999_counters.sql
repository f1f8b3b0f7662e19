-- Every counter past the rows the demonstration wrote itself, so that the first number the
-- program hands out is never one of them: the document numbers of each branch and type, the
-- NSU of each branch, the partner codes, the shared identifier sequence and every sequence that
-- numbers a table. Keep this file the last one of db/demo.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

-- Document numbers (DAV "ORC", pre-sale "PRE", DAV-OS "DOS") and the NSU, per branch.
INSERT INTO TT_COD (CODTAB, FILCOD, CODSER, ULTCOD)
SELECT CASE ORC.TIPPED WHEN 'O' THEN 'ORC' WHEN 'P' THEN 'PRE' ELSE 'DOS' END, ORC.CODFIL, NULL,
       MAX(CAST(ORC.NUMPED AS NUMERIC))
  FROM TT_ORC ORC
 WHERE ORC.TIPPED IN ('O', 'P', 'S') AND TRIM(ORC.NUMPED) ~ '^[0-9]+$'
 GROUP BY ORC.TIPPED, ORC.CODFIL
ON CONFLICT ON CONSTRAINT UQ_COD_CODTAB DO UPDATE SET ULTCOD = GREATEST(TT_COD.ULTCOD, EXCLUDED.ULTCOD);

INSERT INTO TT_COD (CODTAB, FILCOD, CODSER, ULTCOD)
SELECT 'NSU', CODFIL, NULL, MAX(CODSEQ)
  FROM TT_ORC
 WHERE CODSEQ IS NOT NULL
 GROUP BY CODFIL
ON CONFLICT ON CONSTRAINT UQ_COD_CODTAB DO UPDATE SET ULTCOD = GREATEST(TT_COD.ULTCOD, EXCLUDED.ULTCOD);

-- Sale numbers, per branch and series (the renegotiation's new sales).
INSERT INTO TT_COD (CODTAB, FILCOD, CODSER, ULTCOD)
SELECT 'VEN', CODFIL, SERNOT, MAX(CAST(TRIM(NUMNOT) AS NUMERIC))
  FROM TT_VEN
 WHERE TRIM(NUMNOT) ~ '^[0-9]+$'
 GROUP BY CODFIL, SERNOT
ON CONFLICT ON CONSTRAINT UQ_COD_CODTAB DO UPDATE SET ULTCOD = GREATEST(TT_COD.ULTCOD, EXCLUDED.ULTCOD);

-- Partner codes, per branch.
INSERT INTO TT_COD (CODTAB, FILCOD, CODSER, ULTCOD)
SELECT 'CLI', FILCLI, NULL, MAX(CAST(TRIM(CODCLI) AS NUMERIC))
  FROM TT_CLI
 WHERE TRIM(CODCLI) ~ '^[0-9]+$'
 GROUP BY FILCLI
ON CONFLICT ON CONSTRAINT UQ_COD_CODTAB DO UPDATE SET ULTCOD = GREATEST(TT_COD.ULTCOD, EXCLUDED.ULTCOD);

-- The identifier sequence: access records and the codes of stand-alone additional services.
SELECT SETVAL('squid', GREATEST(
    (SELECT last_value FROM squid),
    (SELECT COALESCE(MAX(CAST(TRIM(CAST(CODUID AS TEXT)) AS NUMERIC)), 1) FROM TT_UID
      WHERE TRIM(CAST(CODUID AS TEXT)) ~ '^[0-9]+$'),
    (SELECT COALESCE(MAX(CAST(TRIM(CODAVU) AS NUMERIC)), 1) FROM TT_SAV WHERE TRIM(CODAVU) ~ '^[0-9]+$'),
    (SELECT COALESCE(MAX(CAST(TRIM(CODAVU) AS NUMERIC)), 1) FROM TT_RTT WHERE TRIM(CODAVU) ~ '^[0-9]+$')
)::BIGINT);

-- Every sequence that numbers a column, by the column's default or by the row trigger that
-- takes a sequence's name as its first argument (the key SEQUEN), and the two sequences the
-- additional services' and work orders' triggers name themselves.
DO $$
DECLARE
    r RECORD;
    maior NUMERIC;
    atual BIGINT;
BEGIN
    FOR r IN
        SELECT c.relname AS tabela, a.attname AS coluna,
               substring(pg_get_expr(d.adbin, d.adrelid) FROM 'nextval\(''([^'']+)''') AS sequencia
          FROM pg_attrdef d
          JOIN pg_class c ON c.oid = d.adrelid
          JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = 'public'
          JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum
         WHERE pg_get_expr(d.adbin, d.adrelid) ~ 'nextval\('
        UNION
        SELECT c.relname, 'sequen', lower(split_part(encode(t.tgargs, 'escape'), '\000', 1))
          FROM pg_trigger t
          JOIN pg_class c ON c.oid = t.tgrelid
          JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = 'public'
         WHERE NOT t.tgisinternal AND t.tgnargs > 0
           AND EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attname = 'sequen')
        UNION
        SELECT * FROM (VALUES ('tt_sav', 'sequen', 'sqsav'), ('tt_sav', 'numseq', 'sqsav_numseq'),
                              ('tt_wor', 'sequen', 'sqwor')) v (tabela, coluna, sequencia)
    LOOP
        CONTINUE WHEN r.sequencia IS NULL
                   OR NOT EXISTS (SELECT 1 FROM pg_class s WHERE s.relkind = 'S' AND s.relname = r.sequencia);
        EXECUTE format('SELECT MAX(CAST(TRIM(CAST(%I AS TEXT)) AS NUMERIC)) FROM %I'
                       ' WHERE TRIM(CAST(%I AS TEXT)) ~ ''^[0-9]+$''', r.coluna, r.tabela, r.coluna)
           INTO maior;
        EXECUTE format('SELECT last_value FROM %I', r.sequencia) INTO atual;
        IF maior IS NOT NULL AND maior >= atual THEN
            PERFORM setval(r.sequencia, maior::BIGINT);
        END IF;
    END LOOP;
END
$$;
