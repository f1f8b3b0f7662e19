-- Postal base of the demo store's city, São Paulo, with the streets of the demo addresses (and
-- those of the building company in São Bernardo do Campo and Rio de Janeiro), of Santa
-- Bárbara d'Oeste, of Belo Horizonte and Contagem (MG: companies of Minas Gerais are registered
-- from the order) and of Salvador; the IBGE municipalities the address page offers.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_MUN (CODIGO, NOMCID, SIGEST, CODIBG, CEPINI, CODCEP) VALUES
    (3545803, 'SANTA BÁRBARA D''OESTE', 'SP', 3545803, '13450000', '13459999'),
    (3106200, 'BELO HORIZONTE', 'MG', 3106200, '30000000', '31999999'),
    (3118601, 'CONTAGEM', 'MG', 3118601, '32000000', '32399999')
ON CONFLICT DO NOTHING;

INSERT INTO TT_IBG (CODIBG, NOMMUN) VALUES
    (3550308, 'São Paulo'), (3548708, 'São Bernardo do Campo'), (3545803, 'Santa Bárbara d''Oeste'),
    (3509502, 'Campinas'), (3304557, 'Rio de Janeiro'), (3303302, 'Niterói'), (3106200, 'Belo Horizonte'),
    (3118601, 'Contagem'), (2927408, 'Salvador')
ON CONFLICT DO NOTHING;

INSERT INTO TT_BAI (CODBAI, CODMUN, NOMBAI) VALUES
    (1, 3550308, 'CENTRO'), (2, 3550308, 'BELA VISTA'), (3, 3550308, 'JARDIM PAULISTA'),
    (4, 3550308, 'VILA MARIANA'), (5, 3550308, 'JARDIM ANGELA'), (6, 3550308, 'MOEMA'),
    (7, 3550308, 'JARAGUÁ'), (8, 3550308, 'MOOCA'), (9, 3550308, 'SANTA IFIGÊNIA'),
    (10, 3548708, 'RUDGE RAMOS'), (11, 3548708, 'CENTRO'), (12, 3304557, 'CENTRO'),
    (13, 3545803, 'CENTRO'), (14, 3545803, 'JARDIM SÃO FRANCISCO'),
    (15, 3106200, 'CENTRO'), (16, 3106200, 'SAVASSI'), (17, 3118601, 'CENTRO'), (18, 3118601, 'ELDORADO'),
    (19, 2927408, 'CENTRO')
ON CONFLICT DO NOTHING;

INSERT INTO TT_LOG (CODCEP, TIPLOG, NOMLOG, CODBAI, COMPLE) VALUES
    ('01310100', 'AVENIDA', 'AVENIDA DAS TINTAS', 1, 'ATE 1998 - LADO PAR'),
    ('01310200', 'AVENIDA', 'AVENIDA DAS TINTAS', 1, 'DE 2000 AO FIM - LADO PAR'),
    ('01310300', 'RUA', 'RUA DA CARIDADE', 2, NULL),
    ('01423001', 'RUA', 'RUA DAS FLORES', 3, 'ATE 600'),
    ('04101300', 'RUA', 'RUA DO CANTEIRO', 4, NULL),
    ('04905021', 'ESTRADA', 'ESTRADA DO M''BOI MIRIM', 5, 'DE 3001 A 4000'),
    ('04077020', 'RUA', 'RUA DA OBRA', 6, NULL),
    ('05275000', 'RODOVIA', 'RODOVIA ANHANGUERA', 7, NULL),
    ('03101000', 'RUA', 'RUA VELHA', 8, NULL),
    ('01032000', 'AVENIDA', 'AVENIDA SAO JOAO', 9, 'ATE 600 - LADO PAR'),
    ('01035000', 'AVENIDA', 'AVENIDA SAO JOAO', 9, 'DE 601 AO FIM'),
    ('01034001', 'LARGO', 'LARGO DO PAISSANDU', 9, NULL),
    ('09606000', 'AVENIDA', 'AVENIDA INDUSTRIAL', 10, NULL),
    ('09600500', 'RUA', 'RUA MARECHAL DEODORO', 11, NULL),
    ('20040004', 'AVENIDA', 'AVENIDA RIO BRANCO', 12, 'DE 1 A 150'),
    ('13450001', 'RUA', 'RUA DONA MARGARIDA', 13, NULL),
    ('13456120', 'RUA', 'RUA SAO FRANCISCO DE ASSIS', 14, NULL),
    ('30130001', 'AVENIDA', 'AVENIDA AFONSO PENA', 15, 'ATE 1000 - LADO IMPAR'),
    ('30160010', 'RUA', 'RUA DOS CARIJOS', 15, NULL),
    ('30140071', 'RUA', 'RUA PERNAMBUCO', 16, NULL),
    ('32010000', 'AVENIDA', 'AVENIDA JOAO CESAR DE OLIVEIRA', 17, NULL),
    ('32310000', 'AVENIDA', 'AVENIDA JOSE FARIA DA ROCHA', 18, NULL),
    ('40060001', 'AVENIDA', 'AVENIDA SETE DE SETEMBRO', 19, 'ATE 1500')
ON CONFLICT DO NOTHING;

INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('LOG', 'Logradouros', 'TT_LOG'),
    ('BAI', 'Bairros', 'TT_BAI'),
    ('MUN', 'Municípios', 'TT_MUN'),
    ('IBG', 'Municípios do IBGE', 'TT_IBG')
ON CONFLICT (CODTAB) DO NOTHING;

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC) VALUES
    ('LOG', 'CODCEP', 'CEP', 'CODCEP', 'N', 'C', 'F', 1, 1, 8, 0),
    ('LOG', 'TIPLOG', 'Tipo', 'TIPLOG', 'N', 'C', 'F', 1, 2, 10, 0),
    ('LOG', 'NOMLOG', 'Logradouro', 'NOMLOG', 'N', 'C', 'F', 1, 3, 100, 0),
    ('LOG', 'CODBAI', 'Bairro', 'CODBAI', 'N', 'F', 'F', 1, 4, 8, 0),
    ('LOG', 'COMPLE', 'Complemento', 'COMPLE', 'N', 'C', 'F', 1, 5, 100, 0),
    ('BAI', 'CODBAI', 'Código', 'CODBAI', 'N', 'F', 'F', 1, 1, 8, 0),
    ('BAI', 'CODMUN', 'Município', 'CODMUN', 'N', 'F', 'F', 1, 2, 7, 0),
    ('BAI', 'NOMBAI', 'Bairro', 'NOMBAI', 'N', 'C', 'F', 1, 3, 60, 0),
    ('MUN', 'CODIGO', 'Código', 'CODIGO', 'N', 'F', 'F', 1, 1, 7, 0),
    ('MUN', 'NOMCID', 'Cidade', 'NOMCID', 'N', 'C', 'F', 1, 2, 35, 0),
    ('MUN', 'SIGEST', 'Estado', 'SIGEST', 'N', 'C', 'F', 1, 3, 2, 0),
    ('MUN', 'CODIBG', 'Código IBGE', 'CODIBG', 'N', 'F', 'F', 1, 4, 7, 0),
    ('MUN', 'CEPINI', 'CEP Inicial', 'CEPINI', 'N', 'C', 'F', 1, 5, 8, 0),
    ('MUN', 'CODCEP', 'CEP Final', 'CODCEP', 'N', 'C', 'F', 1, 6, 8, 0),
    ('IBG', 'CODIBG', 'Código IBGE', 'CODIBG', 'N', 'F', 'F', 1, 1, 7, 0),
    ('IBG', 'NOMMUN', 'Município', 'NOMMUN', 'N', 'C', 'F', 1, 2, 60, 0)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
