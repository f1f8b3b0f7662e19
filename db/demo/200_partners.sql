-- Demonstration partners the sales documents need beside those of the partner registry
-- (240_partners.sql: the consumer-sale partner 1, the couple 12 and 13, the building company
-- 20, the inactive partner 40): a building company invoiced in another state, an entity
-- exempt from ICMS, a carrier with its road-carrier registration, the paint industry that
-- supplies the lots, consumers who live in Rio de Janeiro and in Salvador (Bahia) and a customer
-- at his credit limit who buys on the store's instalment plan; their addresses, roles and current-account limit;
-- the municipalities of the branches and the credit restrictions.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_MUN (CODIGO, NOMCID, SIGEST, CODIBG, CEPINI, CODCEP) VALUES
    (3550308, 'SAO PAULO', 'SP', 3550308, '01000000', '05999999'),
    (3548708, 'SAO BERNARDO DO CAMPO', 'SP', 3548708, '09600000', '09899999'),
    (3304557, 'RIO DE JANEIRO', 'RJ', 3304557, '20000000', '23799999'),
    (2927408, 'SALVADOR', 'BA', 2927408, '40000000', '42599999')
ON CONFLICT DO NOTHING;
UPDATE TD_FIL SET CODCID = '3550308' WHERE CODFIL IN ('001', '002', '003') AND CODCID IS NULL;
UPDATE TD_FIL SET ENDERE = 'RUA DOS PINTORES', NUMERO = '300', BAIRRO = 'VILA MARIANA', DDDFIL = '11',
                  FONFIL = '55443322'
 WHERE CODFIL = '002' AND ENDERE IS NULL;

UPDATE TD_REG SET CEPINI = '01000000', CEPFIM = '01599999' WHERE CODTAB = 1;
UPDATE TD_REG SET CEPINI = '02000000', CEPFIM = '02999999' WHERE CODTAB = 2;
UPDATE TD_REG SET CEPINI = '04000000', CEPFIM = '04999999' WHERE CODTAB = 3;

-- Partners (address types of the registry: 1 SEDE, 5 COBRANÇA, 6 ENTREGA).
INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, NUMDOC, INSEST, TIPDOC, CODSEX, ESTCIV, DATNAS,
                    ISENTO, CONTRIBUINTE, SIMPLE, ENTISE, DETTIP, CONJUG, DDTCON, TELCON, E_MCON, CATEG1,
                    VALOR1, LIMPAR, TOTPAR, TOTATR, FILPLA, CODPLA, FILVEN, CODVEN, FILGUI, CODGUI,
                    FILEND, NUMEND, COD_RNTC, CLISER, SIGNAT, DATOPE, ATU_EM, CODPAI, ESTRAN)
VALUES
    ('001', '   101', 'CONSTRUTORA HORIZONTE LTDA', 'HORIZONTE', 1, '11444777000161', '110042490114', 'ID', 0, 0,
     TIMESTAMP '2005-08-01 00:00:00', 'F', 'T', 'F', 'F', NULL, 'RENATA MOURA', '21', '32105500',
     'compras@horizonte.com.br', 2, 50000, 10000, 60, 0, '001', '  3', '001', '  2', '001', '    12',
     '001', 1, NULL, '1', 6, TIMESTAMP '2024-03-05 14:00:00', TIMESTAMP '2026-09-15 11:00:00', '1058', 'F'),
    ('001', '   102', 'ASSOCIACAO BENEFICENTE SAO VICENTE', 'SAO VICENTE', 2, '33000167000101', 'ISENTO', 'ID', 0,
     0, TIMESTAMP '1962-01-15 00:00:00', 'T', 'F', 'F', 'T', 'E', 'IRMÃ CLARA', '11', '31117788',
     'contato@saovicente.org.br', 1, 3000, 1000, 0, 0, '001', '  1', NULL, NULL, NULL, NULL,
     '001', 1, NULL, '1', 2, TIMESTAMP '2024-04-01 09:00:00', TIMESTAMP '2024-04-01 09:00:00', '1058', 'F'),
    ('001', '   103', 'TRANSPORTADORA RAPIDA LTDA', 'RAPIDA', 1, '04252011000110', '110230440112', 'ID', 0, 0,
     NULL, 'F', 'T', 'F', 'F', NULL, 'PAULO NUNES', '11', '40028922', 'frota@rapida.com.br', NULL,
     0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL,
     '001', 1, '00012345', '1', 2, TIMESTAMP '2024-01-20 08:00:00', TIMESTAMP '2024-01-20 08:00:00', '1058', 'F'),
    ('001', '   104', 'TINTAS SUPREMA INDUSTRIA LTDA', 'SUPREMA', 1, '61585865000151', '114422330110', 'ID', 0, 0,
     NULL, 'F', 'T', 'F', 'F', NULL, NULL, NULL, NULL, 'vendas@suprema.com.br', NULL,
     0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL,
     '001', 1, NULL, '1', 2, TIMESTAMP '2024-01-05 08:00:00', TIMESTAMP '2024-01-05 08:00:00', '1058', 'F'),
    ('001', '   106', 'ANA BEATRIZ COSTA', 'COSTA', 0, '16899535009', NULL, 'RG', 2, 1,
     TIMESTAMP '1988-07-14 00:00:00', 'T', 'F', 'F', 'F', NULL, NULL, '21', '987654321',
     'ana.costa@email.com.br', NULL, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL,
     '001', 1, NULL, '1', 2, TIMESTAMP '2025-02-10 10:00:00', TIMESTAMP '2025-02-10 10:00:00', '1058', 'F'),
    ('001', '   107', 'CARLOS ALBERTO PRADO', 'PRADO', 0, '71428793860', NULL, 'RG', 1, 2,
     TIMESTAMP '1969-03-02 00:00:00', 'T', 'F', 'F', 'F', NULL, NULL, '11', '981234567',
     'carlos.prado@email.com.br', NULL, 1000, 1000, 950, 0, '001', ' 12', NULL, NULL, NULL, NULL,
     '001', 1, NULL, '1', 2, TIMESTAMP '2024-11-05 09:30:00', TIMESTAMP '2026-01-20 16:00:00', '1058', 'F'),
    -- a consumer of Bahia: the interstate sale to a final consumer (DIFAL and FCP)
    ('001', '   108', 'RAIMUNDO NONATO BISPO', 'BISPO', 0, '84720163904', NULL, 'RG', 1, 1,
     TIMESTAMP '1975-10-02 00:00:00', 'T', 'F', 'F', 'F', NULL, NULL, '71', '998761234',
     'raimundo.bispo@email.com.br', NULL, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL,
     '001', 1, NULL, '1', 2, TIMESTAMP '2025-09-01 10:00:00', TIMESTAMP '2025-09-01 10:00:00', '1058', 'F')
ON CONFLICT (FILCLI, CODCLI) DO NOTHING;

INSERT INTO TT_REL (FILPAR, CODPAR, TIPPAR) VALUES
    ('001', '   103', 'T'), ('001', '   104', 'F')
ON CONFLICT DO NOTHING;

-- The building company is delivered to in São Bernardo and charged and invoiced in Rio de Janeiro.
INSERT INTO TT_END (FILCLI, CODCLI, CODFIL, NUMEND, TIPEND, ENDCOB, ENDCOR, USA_NF, NUMDOC, INSEST,
                    ENDERE, NUMERO, COMPLE, BAIRRO, CODCEP, CODLOG, CODCID, NOMCID, SIGEST, REGIAO,
                    CODDDD, NUMFON, NUMFAX, LOCTRA, CONTAT, FLGNAC, ESTRAN, SIGNAT)
VALUES
    ('001', '   101', '001', 1, 1, 'F', 'T', 'T', '11444777000161', '110042490114',
     'AVENIDA INDUSTRIAL', '2000', 'GALPÃO 3', 'RUDGE RAMOS', '09606', '000', 3548708, 'SAO BERNARDO DO CAMPO',
     'SP', NULL, '11', '43320000', '43320001', NULL, 'ALMOXARIFADO', 'F', NULL, 0),
    ('001', '   101', '001', 2, 5, 'T', 'F', 'T', '11444777000242', '86123450',
     'AVENIDA RIO BRANCO', '110', 'SALA 1201', 'CENTRO', '20040', '004', 3304557, 'RIO DE JANEIRO',
     'RJ', NULL, '21', '32105500', NULL, NULL, 'FINANCEIRO', 'F', NULL, 0),
    ('001', '   101', '001', 3, 6, 'F', 'F', 'F', '11444777000161', '110042490114',
     'RUA DA OBRA', '1', NULL, 'MOEMA', '04077', '020', 3550308, 'SAO PAULO', 'SP', 3,
     '11', '50440000', NULL, 'PORTÃO 2', 'MESTRE DE OBRAS', 'F', NULL, -1),
    ('001', '   102', '001', 1, 1, 'T', 'T', 'T', '33000167000101', 'ISENTO',
     'RUA DA CARIDADE', '77', NULL, 'BELA VISTA', '01310', '100', 3550308, 'SAO PAULO', 'SP', 1,
     '11', '31117788', NULL, NULL, 'IRMÃ CLARA', 'F', NULL, 0),
    ('001', '   103', '001', 1, 1, 'T', 'T', 'T', '04252011000110', '110230440112',
     'RODOVIA ANHANGUERA', 'KM 15', NULL, 'JARAGUÁ', '05275', '000', 3550308, 'SAO PAULO', 'SP', 5,
     '11', '40028922', NULL, NULL, NULL, 'F', NULL, 0),
    ('001', '   104', '001', 1, 1, 'T', 'T', 'T', '61585865000151', '114422330110',
     'ESTRADA DAS INDÚSTRIAS', '500', NULL, 'DISTRITO INDUSTRIAL', '09600', '500', 3548708,
     'SAO BERNARDO DO CAMPO', 'SP', NULL, '11', '41230000', NULL, NULL, NULL, 'F', NULL, 0),
    ('001', '   106', '001', 1, 1, 'T', 'T', 'T', '16899535009', NULL,
     'RUA VOLUNTÁRIOS DA PÁTRIA', '190', 'APTO 504', 'BOTAFOGO', '22270', '010', 3304557, 'RIO DE JANEIRO',
     'RJ', NULL, '21', '987654321', NULL, NULL, NULL, 'F', NULL, 0),
    ('001', '   107', '001', 1, 1, 'T', 'T', 'T', '71428793860', NULL,
     'RUA DOS MARCENEIROS', '48', NULL, 'MOOCA', '03104', '020', 3550308, 'SAO PAULO',
     'SP', 3, '11', '981234567', NULL, NULL, NULL, 'F', NULL, 0),
    ('001', '   108', '001', 1, 1, 'T', 'T', 'T', '84720163904', NULL,
     'AVENIDA SETE DE SETEMBRO', '1200', 'APTO 302', 'CENTRO', '40060', '001', 2927408, 'SALVADOR',
     'BA', NULL, '71', '998761234', NULL, NULL, NULL, 'F', NULL, 0)
ON CONFLICT (FILCLI, CODCLI, CODFIL, NUMEND) DO NOTHING;

INSERT INTO TT_LIM (FILCLI, CODCLI, TIPCCC, LIMCCC, VSALDO) VALUES
    ('001', '   101', 1, 20000.00, -3500.00)
ON CONFLICT DO NOTHING;

-- The restriction of the inactive partner's CPF, and the credit limit of the customer who buys on
-- the store's own instalment plan: 1.000,00, of which 950,00 are already owed.
INSERT INTO TT_RES (NUMDOC, SEQUEN, FLGTIP, TIPRES, RESTRI, LIMITE, DIVIDA) VALUES
    ('11144477735', 1, 0, 0, 'CHEQUE SEM FUNDOS', 0, 480.00),
    ('71428793860', 1, 0, 1, 'LIMITE DE CRÉDITO EXCEDIDO', 1000.00, 950.00)
ON CONFLICT DO NOTHING;

-- The plan of the consumer sales.
UPDATE TT_CFG SET VC_FILPGT = '001', VC_CODPGT = '  1';
