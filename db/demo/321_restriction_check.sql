-- The external customer register of the demo: a customer not yet in the partner registry, one
-- with a restriction, and the joinery already imported under its external code.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TX_CLI (CODEXT, NOMCLI, ULTNOM, NUMDOC, FLGTIP, CODSEX, ESTCIV, TIPDOC, VALOR1, ENDERE, NUMERO, COMPLE,
                    BAIRRO, CODCEP, CODDDD, NUMFON, NOMCID, SIGEST, REGIAO) VALUES
    ('7001', 'ANA CAROLINA', 'SOUZA', '52998224725', 0, 2, 1, 'RG', 1500, 'RUA DAS ACÁCIAS', '15', 'CASA 2',
     'VILA MARIANA', '04101000', '11', '988776655', 'SAO PAULO', 'SP', 3),
    ('7002', 'PEDRO', 'ALMEIDA', '39053344705', 0, 1, 2, 'RG', 800, 'RUA DOS PINHEIROS', '300', NULL,
     'PINHEIROS', '05422000', '11', NULL, 'SAO PAULO', 'SP', 5)
ON CONFLICT DO NOTHING;
INSERT INTO TX_RES (CODEXT, SEQUEN, MOTIVO) VALUES
    ('7002', 1, 'CHEQUE DEVOLVIDO EM 10/2026')
ON CONFLICT DO NOTHING;
UPDATE TT_CLI SET CODEXT = '7105' WHERE FILCLI = '001' AND CODCLI = '   105' AND CODEXT IS NULL;

INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES ('XCL', 'Clientes do cadastro externo', 'TX_CLI'),
    ('XRE', 'Restrições do cadastro externo', 'TX_RES')
ON CONFLICT (CODTAB) DO NOTHING;
