-- Payment plans of the demo store for the order's payment: every active plan valid from 2020 on,
-- and the plans that show the payment rules: an entry of a third plus two instalments, an entry
-- of one instalment's value, flexible interest on moved due dates, a special plan whose
-- instalments the seller edits, and an expired plan.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

UPDATE TT_PLA SET DATMIN = TIMESTAMP '2020-01-01 00:00:00', DATMAX = TIMESTAMP '2099-12-31 00:00:00'
 WHERE DATMAX IS NULL AND COALESCE(SIGNAT, 0) >= 0;
-- the cash plan: the whole order as entry, one payment
UPDATE TT_PLA SET PARMIN = 1, PARMAX = 1 WHERE FILPGT = '001' AND CODPGT = '  1';

INSERT INTO TT_PLA (FILPGT, CODPGT, DESPGT, APEPGT, SIGNAT, APLICA, PROPOR, RENEGO, TIPCOB, CODCOB,
                    USADIN, USACAM, USACRE, USACHE, USATEF, USAC_C, USAOUT, CARONL,
                    PRAIDE, PARIDE, PRIIDE, DE1IDE, JURTOT, PREINF, FLGESP, ENTVLR, PRIMIN, PRIMAX,
                    PARMIN, PARMAX, DE1MIN, DE1MAX, VLRMIN, VLRMAX, DATMIN, DATMAX, PRAMIN, PRAMAX,
                    PZOMIN, PZOMAX, JURFLX, INDDES, PERENT, PERCOM, NIVUSU, PERIOD, DIAFLX, TAXFLX) VALUES
    ('001', ' 10', 'ENTRADA + 2X (1/3 DE ENTRADA)', 'ENTRADA+2X', 0, 0, 'F', 'F', 'P', 1,
     'T', 'F', 'F', 'T', 'F', 'F', 'F', 'F',
     0, 3, 33, 0, 'F', 'F', 'F', 'F', 20, 50, 2, 3, -5, 0, 0, 999999,
     TIMESTAMP '2020-01-01 00:00:00', TIMESTAMP '2099-12-31 00:00:00', 0, 5, 15, 45, 'F', 0, 33, 0, 2, 0, 0, 0),
    ('001', ' 11', 'ENTRADA IGUAL À PARCELA + 4X', 'ENTRADA=PARC', 0, 0, 'F', 'F', 'P', 1,
     'T', 'F', 'F', 'T', 'F', 'F', 'F', 'F',
     0, 4, -1, 0, 'F', 'F', 'F', 'F', 0, 100, 1, 5, 0, 0, 0, 999999,
     TIMESTAMP '2020-01-01 00:00:00', TIMESTAMP '2099-12-31 00:00:00', 0, 5, 30, 120, 'F', 0, 20, 0, 2, 0, 0, 0),
    ('001', ' 12', 'CREDIÁRIO 3X JUROS FLEXÍVEIS', 'FLEXIVEL 3X', 0, 0, 'F', 'F', 'P', 1,
     'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F',
     30, 3, 0, 2, 'F', 'F', 'T', 'F', 0, 0, 1, 4, 0, 5, 0, 999999,
     TIMESTAMP '2020-01-01 00:00:00', TIMESTAMP '2099-12-31 00:00:00', 20, 40, 30, 90, 'T', 0, 0, 0, 2, 30, 10, 1),
    ('001', ' 13', 'ESPECIAL (PARCELAS LIVRES)', 'ESPECIAL', 0, 0, 'F', 'F', 'B', 1,
     'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F',
     30, 6, 0, 0, 'T', 'F', 'T', 'F', 0, 100, 1, 12, -10, 10, 0, 999999,
     TIMESTAMP '2020-01-01 00:00:00', TIMESTAMP '2099-12-31 00:00:00', 0, 90, 0, 360, 'F', 0, 0, 0, 1, 0, 0, 0),
    ('001', ' 14', 'PROMOÇÃO DE VERÃO 2025 (VENCIDO)', 'VERAO 2025', 0, 0, 'F', 'F', 'P', 1,
     'T', 'F', 'F', 'F', 'F', 'F', 'F', 'F',
     0, 0, 100, -5, 'T', 'F', 'F', 'F', 0, 100, 1, 1, -5, 0, 0, 999999,
     TIMESTAMP '2025-01-01 00:00:00', TIMESTAMP '2025-03-31 00:00:00', 0, 0, 0, 0, 'F', 0, 100, 0, 2, 0, 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT 'PLA', V.NOMCPO, V.NOMUSU, V.NOMCPO, 'N', 'F', 'F', 1, COL.ORDINAL_POSITION, COL.NUMERIC_PRECISION,
       COALESCE(COL.NUMERIC_SCALE, 0)
  FROM (VALUES ('PERIOD', 'Período entre Parcelas'), ('DIAFLX', 'Dias de Flexibilidade'),
               ('TAXFLX', 'Juros Flexíveis (% ao dia)')) V (NOMCPO, NOMUSU)
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA() AND COL.TABLE_NAME = 'tt_pla'
              AND UPPER(COL.COLUMN_NAME) = V.NOMCPO
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
