-- More partners for the partner search, beside the partner registry's own: customers (one
-- with an apostrophe in its name, one with a spouse), producers, suppliers, a carrier,
-- indicators, the other roles and two more deactivated partners; codes 601-617.
SET client_encoding = 'UTF8';

UPDATE TT_CFG SET UNE_NOME_SOBRENOME = 'F', CATEG1 = 'Perfil', CATEG2 = 'Região', CATEG3 = 'Classe';

INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, NOMTRA, NUMDOC, DATNAS, FLGTIP, SIGNAT, PP_FLG,
                    CATEG1, CATEG2, CATEG3, CODEXT, TELCON, CELCON, CONJUG, NASCON, DATOPE)
VALUES
    ('001', '   601', 'JOÃO', 'DA SILVA', 'SEU JOÃO', '93541134780', '1975-04-12', '0', 2, 'F',
     3, 1, 1, 'EXT-0601', '1133334444', '11988887777', 'MARIA APARECIDA DA SILVA', '1978-09-30', '2024-02-01'),
    ('001', '   602', 'JOAO DAMASCENO', 'PEREIRA', NULL, '98765432100', '1982-11-03', '0', 2, 'F',
     1, 2, 3, NULL, '1932221111', NULL, NULL, NULL, '2024-03-15'),
    ('001', '   604', 'ANTONIO D''AVILA', 'NETO', 'SR. ANTONIO', '15350946056', '1960-01-25', '0', 2, 'F',
     1, 2, 2, NULL, NULL, '19997776655', NULL, NULL, '2024-05-02'),
    ('001', '   605', 'TINTAS CORAL S/A', 'CORAL', NULL, '33444555000100', '1954-03-01', '1', 2, 'F',
     NULL, NULL, NULL, 'FOR-0001', '1140041000', NULL, NULL, NULL, '2020-01-10'),
    ('001', '   606', 'SUVINIL INDÚSTRIA DE TINTAS LTDA', 'SUVINIL', NULL, '44555666000111', '1962-08-15', '1', 2,
     'F', NULL, NULL, NULL, 'FOR-0002', '1140052000', NULL, NULL, NULL, '2020-01-10'),
    ('001', '   607', 'TRANSPORTES RÁPIDO SUL LTDA', 'RÁPIDO SUL', NULL, '55666777000122', '1995-10-05', '1', 2,
     'F', NULL, NULL, NULL, NULL, '1135556677', NULL, NULL, NULL, '2021-07-19'),
    ('001', '   608', 'PEDRO ALVES', 'INDICAÇÕES', NULL, '07068093868', '1988-02-14', '0', 2, 'F',
     NULL, NULL, NULL, NULL, NULL, '11977776666', NULL, NULL, '2022-09-01'),
    ('001', '   609', 'MARIA OLIVEIRA', 'SANTOS', 'DONA MARIA', '39053344705', '1970-12-24', '0', -2, 'F',
     1, 1, 3, NULL, '1136667788', NULL, NULL, NULL, '2019-04-04'),
    ('001', '   610', 'CONSTRUTORA HORIZONTE LTDA', 'HORIZONTE', NULL, '66777888000133', '2005-05-05', '1', -4,
     'F', 2, 2, 2, NULL, NULL, NULL, NULL, NULL, '2018-02-20'),
    ('001', '   611', 'CREDICARD ADMINISTRADORA DE CARTÕES', 'CREDICARD', NULL, '77888999000144', '1990-01-01',
     '1', 2, 'F', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2020-06-01'),
    ('001', '   612', 'CARLOS REPRESENTAÇÕES LTDA', 'CARLOS REPRESENTAÇÕES', NULL, '88999000000155', '2010-03-03',
     '4', 2, 'F', NULL, NULL, NULL, NULL, '1137778899', NULL, NULL, NULL, '2021-01-15'),
    ('001', '   613', 'ANDRÉ LUIZ', 'TÉCNICO', NULL, '74682489070', '1991-07-07', '0', 2, 'F',
     NULL, NULL, NULL, NULL, NULL, '11966665555', NULL, NULL, '2022-02-02'),
    ('001', '   614', 'PINTURAS SILVA ME', 'PINTURAS SILVA', NULL, '99000111000166', '2015-09-09', '4', 2, 'F',
     3, 1, 2, NULL, NULL, NULL, NULL, NULL, '2022-03-03'),
    ('001', '   615', 'JOSÉ CARLOS', 'FERREIRA', NULL, '86288366757', '1979-05-18', '0', 2, 'T',
     1, 1, 3, 'EXT-0615', NULL, '11955554444', NULL, NULL, '2025-10-01'),
    ('001', '   616', 'ROBERTO VENDEDOR', 'NUNES', NULL, '42153215604', '1985-06-06', '0', 2, 'F',
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2023-01-01'),
    ('002', '   617', 'MADEIREIRA BOA VISTA LTDA', 'BOA VISTA', NULL, '10111222000177', '1999-12-12', '1', 2, 'F',
     2, 2, 1, NULL, '1938889900', NULL, NULL, NULL, '2024-08-08')
ON CONFLICT DO NOTHING;

-- Roles: producers and suppliers, a carrier (also a driver), indicators, the other roles.
INSERT INTO TT_REL (FILPAR, CODPAR, TIPPAR) VALUES
    ('001', '   605', 'M'), ('001', '   605', 'F'),
    ('001', '   606', 'M'), ('001', '   606', 'F'),
    ('001', '   607', 'T'), ('001', '   607', 'O'),
    ('001', '   608', 'I'),
    ('001', '   610', 'A'),
    ('001', '   611', 'C'),
    ('001', '   612', 'R'), ('001', '   612', 'I'),
    ('001', '   613', 'N'),
    ('001', '   614', 'X'),
    ('002', '   617', 'F')
ON CONFLICT DO NOTHING;

-- Addresses, each with its document and phones.
INSERT INTO TT_END (FILCLI, CODCLI, CODFIL, NUMEND, NUMDOC, CODDDD, NUMFON, NUMFAX) VALUES
    ('001', '   601', '001', 1, '93541134780', '11', '1133334444', '1133334445'),
    ('001', '   605', '001', 1, '33444555000100', '11', '1140041000', NULL)
ON CONFLICT DO NOTHING;

-- A vehicle, and sales of two customers.
INSERT INTO TT_VEI (FILCLI, CODCLI, PLACAS) VALUES ('001', '   615', 'ABC1D23') ON CONFLICT DO NOTHING;
INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, FILCLI, CODCLI, DATVEN, DATHOR) VALUES
    ('001', '000', '1', '0000000501', '001', '   601', '2026-01-15 10:20:00', '2026-01-15 10:20:00'),
    ('001', '000', '1', '0000000502', '001', '    20', '2026-02-03 16:45:00', '2026-02-03 16:45:00'),
    ('001', '000', '1', '0000000503', '001', '   601', '2026-03-02 09:05:00', '2026-03-02 09:05:00')
ON CONFLICT DO NOTHING;
-- the registry's sales carry their date and time too
UPDATE TT_VEN SET DATHOR = DATVEN WHERE DATHOR IS NULL;

-- The demo seller's own partner record.
UPDATE TT_USU SET FILCLI = '001', CODCLI = '   616'
 WHERE FILUSU = '001' AND CODUSU = '  2' AND FILCLI IS NULL;

-- Data dictionary of the tables filled here.
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES ('VEN', 'Vendas', 'TT_VEN') ON CONFLICT DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_PARCEIROS (CODTAB VARCHAR(15), NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_PARCEIROS (CODTAB, NOMCPO, NOMUSU) VALUES
    ('CLI', 'NUMDOC', 'CPF/CNPJ'),
    ('CLI', 'DATNAS', 'Nascimento/Fundação'),
    ('CLI', 'FLGTIP', 'Tipo Pessoa'),
    ('CLI', 'SIGNAT', 'Situação'),
    ('CLI', 'PP_FLG', 'Em Prospecção'),
    ('CLI', 'CATEG1', 'Categoria 1'),
    ('CLI', 'CATEG2', 'Categoria 2'),
    ('CLI', 'CATEG3', 'Categoria 3'),
    ('CLI', 'CODEXT', 'Código Externo'),
    ('CLI', 'TELCON', 'Telefone'),
    ('CLI', 'CELCON', 'Celular'),
    ('CLI', 'NASCON', 'Nascimento do Cônjuge'),
    ('VEN', 'CODFIL', 'Filial'),
    ('VEN', 'NUMECF', 'ECF'),
    ('VEN', 'SERNOT', 'Série'),
    ('VEN', 'NUMNOT', 'Nota Fiscal'),
    ('VEN', 'FILCLI', 'Filial do Cliente'),
    ('VEN', 'CODCLI', 'Código do Cliente'),
    ('VEN', 'DATHOR', 'Data da Venda');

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
  FROM TMP_TITULOS_PARCEIROS TIT
       INNER JOIN TT_ARQ ARQ ON ARQ.CODTAB = TIT.CODTAB
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
              AND COL.TABLE_NAME = LOWER(ARQ.PATH)
              AND COL.COLUMN_NAME = LOWER(TIT.NOMCPO)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

DROP TABLE TMP_TITULOS_PARCEIROS;
