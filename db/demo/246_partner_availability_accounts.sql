-- The building company's delivery availability at its head office (working days in two shifts
-- and Saturday morning), its bank account, and the paint industry's code at branch 001 for
-- electronic orders.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_HRE (CODFIL, SEQUEN, FILCLI, CODCLI, FILEND, NUMEND, DIASEM, HORINI, HORFIM)
SELECT '001', 900 + D.DIA * 2 + T.TURNO, '001', '    20', '001', 1, D.DIA,
       CASE T.TURNO WHEN 0 THEN 480 ELSE 780 END, CASE T.TURNO WHEN 0 THEN 719 ELSE 1079 END
  FROM (VALUES (1), (2), (3), (4), (5)) AS D (DIA) CROSS JOIN (VALUES (0), (1)) AS T (TURNO)
ON CONFLICT DO NOTHING;
INSERT INTO TT_HRE (CODFIL, SEQUEN, FILCLI, CODCLI, FILEND, NUMEND, DIASEM, HORINI, HORFIM) VALUES
    ('001', 920, '001', '    20', '001', 1, 6, 480, 659)
ON CONFLICT DO NOTHING;

INSERT INTO TT_CBP (CODFIL, SEQUEN, FILCLI, CODCLI, FILEND, NUMEND, CODBCO, NUMAGE, DIGAGE, CTACRR, DIGCRR,
                    DATINC, TIPCON, CONJUN) VALUES
    ('001', 900, '001', '    20', '001', 1, 341, '0912', NULL, '45120', '7', TIMESTAMP '2024-02-01 10:00:00',
     'C', 'F')
ON CONFLICT DO NOTHING;

INSERT INTO TT_CLIXFIL (FILCLI, CODCLI, CODFIL, MEUCOD, ENDFTP, USUFTP, SENFTP, MASNOT, MASPED, MASRET) VALUES
    ('001', '   104', '001', 'NORVEL001', 'ftp.suprema.com.br', 'norvel', 'pedidos-norvel', '*.xml',
     '/pedidos/entrada', '*.ret')
ON CONFLICT DO NOTHING;

INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('HRE', 'Disponibilidade de Entrega', 'TT_HRE'),
    ('CBP', 'Contas Bancárias dos Parceiros', 'TT_CBP'),
    ('CLIXFIL', 'Códigos do Parceiro por Filial', 'TT_CLIXFIL')
ON CONFLICT (CODTAB) DO NOTHING;

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC) VALUES
    ('HRE', 'DIASEM', 'Dia da Semana', 'DIASEM', 'N', 'F', 'F', 1, 1, 1, 0),
    ('HRE', 'HORINI', 'Início', 'HORINI', 'N', 'F', 'F', 1, 2, 4, 0),
    ('HRE', 'HORFIM', 'Fim', 'HORFIM', 'N', 'F', 'F', 1, 3, 4, 0),
    ('CBP', 'CODBCO', 'Banco', 'CODBCO', 'N', 'F', 'F', 1, 1, 4, 0),
    ('CBP', 'NUMAGE', 'Agência', 'NUMAGE', 'N', 'C', 'F', 1, 2, 6, 0),
    ('CBP', 'CTACRR', 'Conta', 'CTACRR', 'N', 'C', 'F', 1, 3, 15, 0),
    ('CBP', 'TIPCON', 'Tipo de Conta', 'TIPCON', 'N', 'C', 'F', 1, 4, 1, 0),
    ('CLIXFIL', 'CODFIL', 'Filial', 'CODFIL', 'N', 'C', 'F', 1, 1, 3, 0),
    ('CLIXFIL', 'MEUCOD', 'Meu Código', 'MEUCOD', 'N', 'C', 'F', 1, 2, 20, 0),
    ('CLIXFIL', 'ENDFTP', 'Endereço FTP', 'ENDFTP', 'N', 'C', 'F', 1, 3, 100, 0)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
