-- The freight policies of the demo store: free delivery in the city (value of the sale, nothing
-- charged), freight by region and weight band, and freight by weight with a minimum and a
-- discount on large freights; a motorbike courier without a policy (typed freight); a joinery
-- with three addresses; vehicles of the carrier.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

UPDATE TD_FRE SET DFRE_TIPCOB = 'V', DFRE_PERVEN = 1 WHERE CODTAB = 1 AND DFRE_TIPCOB IS NULL;
UPDATE TD_FRE SET DFRE_TIPCOB = 'R' WHERE CODTAB = 2 AND DFRE_TIPCOB IS NULL;
UPDATE TD_FRE SET DFRE_TIPCOB = 'P', DFRE_VALPES = 0.35, DFRE_FREMIN = 30, DFRE_PERDES = 10, DFRE_MINDES = 500
 WHERE CODTAB = 3 AND DFRE_TIPCOB IS NULL;
INSERT INTO TD_VEI (CODTAB, DESVEI, VEIATI, PLACAS, CODMTD, CODFRE, PESMAX) VALUES
    (5, 'MOTO ENTREGADOR', 'T', 'MNO3P45', NULL, NULL, 50)
ON CONFLICT DO NOTHING;

-- A joinery with three addresses whose main one is not the lowest-numbered: billing office (1),
-- head office and main address (2), and a building site not used on invoices (3, region 2).
INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, NUMDOC, INSEST, TIPDOC, CODSEX, ESTCIV, DATNAS,
                    ISENTO, CONTRIBUINTE, SIMPLE, ENTISE, DETTIP, CONJUG, DDTCON, TELCON, E_MCON, CATEG1,
                    VALOR1, LIMPAR, TOTPAR, TOTATR, FILPLA, CODPLA, FILVEN, CODVEN, FILGUI, CODGUI,
                    FILEND, NUMEND, COD_RNTC, CLISER, SIGNAT, DATOPE, ATU_EM, CODPAI, ESTRAN)
VALUES
    ('001', '   105', 'MARCENARIA BOA VISTA LTDA', 'BOA VISTA', 1, '45987321000190', '110998877110', 'ID', 0, 0,
     NULL, 'F', 'T', 'T', 'F', NULL, 'JOSÉ PRADO', '11', '29998877', 'compras@boavista.com.br', NULL,
     8000, 2000, 0, 0, '001', '  3', '001', '  2', NULL, NULL,
     '001', 2, NULL, '1', 2, TIMESTAMP '2025-02-10 10:00:00', TIMESTAMP '2025-02-10 10:00:00', '1058', 'F')
ON CONFLICT (FILCLI, CODCLI) DO NOTHING;
INSERT INTO TT_END (FILCLI, CODCLI, CODFIL, NUMEND, TIPEND, ENDCOB, ENDCOR, USA_NF, NUMDOC, INSEST,
                    ENDERE, NUMERO, COMPLE, BAIRRO, CODCEP, CODLOG, CODCID, NOMCID, SIGEST, REGIAO,
                    CODDDD, NUMFON, NUMFAX, LOCTRA, CONTAT, FLGNAC, ESTRAN, SIGNAT)
VALUES
    ('001', '   105', '001', 1, 5, 'T', 'F', 'T', '45987321000190', '110998877110',
     'RUA DO COMÉRCIO', '45', 'SALA 2', 'CENTRO', '01013', '001', 3550308, 'SAO PAULO', 'SP', 1,
     '11', '29998877', NULL, NULL, 'FINANCEIRO', 'F', NULL, 0),
    ('001', '   105', '001', 2, 1, 'F', 'T', 'T', '45987321000190', '110998877110',
     'AVENIDA DOS MÓVEIS', '900', 'GALPÃO', 'LIMÃO', '02710', '010', 3550308, 'SAO PAULO', 'SP', 2,
     '11', '29998800', NULL, NULL, 'RECEPÇÃO', 'F', NULL, 0),
    ('001', '   105', '001', 3, 6, 'F', 'F', 'F', '45987321000190', '110998877110',
     'RUA DA OBRA NOVA', '12', NULL, 'SANTANA', '02013', '050', 3550308, 'SAO PAULO', 'SP', 2,
     '11', '29990000', NULL, 'PORTÃO AZUL', 'MESTRE DE OBRAS', 'F', NULL, -1)
ON CONFLICT (FILCLI, CODCLI, CODFIL, NUMEND) DO NOTHING;

-- Vehicles of the carrier: one registered in its state, one still without a state.
INSERT INTO TT_VEI (PLACAS, FILCLI, CODCLI, NACION, CODTIP, CODCOR, MODVEI, MARVEI, ANOVEI, TRAFEG, VEIATI, SIGEST)
VALUES ('RAP1A23', '001', '   103', 'T', 3, 1, 'CARGO 816', 'FORD', 2020, 'F', 'T', 'SP'),
       ('RAP2B34', '001', '   103', 'T', 3, 1, 'DELIVERY 9.170', 'VOLKSWAGEN', 2022, 'F', 'T', NULL)
ON CONFLICT DO NOTHING;
