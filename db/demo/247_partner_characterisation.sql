-- Characterisation of the demo store's partners and addresses: the customer profile (segment,
-- usual size of the works, customer since, offers) and the delivery site (loading gate, vehicle
-- height, reference point); the building company's profile; the custom fields the store added
-- to partners and addresses.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TD_DET (CODTAB, PAIDET, DESDET, USODET, ORDDET) VALUES
    (1, NULL, 'Perfil do Cliente', 'C', 1),
    (2, 1, 'Obras', 'C', 2),
    (3, NULL, 'Local de Entrega', 'E', 1)
ON CONFLICT DO NOTHING;

UPDATE TD_CRT SET CODDET = 1, TIPCRT = 'C', NN_CRT = 'T' WHERE CODTAB = 4;
UPDATE TD_CRT SET CODDET = 3, TIPCRT = 'T', NN_CRT = 'F' WHERE CODTAB = 5;
INSERT INTO TD_CRT (CODTAB, DESCRT, USODET, ORDCRT, CODDET, MINCRT, MAXCRT, DECCRT, NN_CRT, TIPCRT) VALUES
    (21, 'Área média das obras (m²)', 'C', 3, 2, '1.5', '10000', 2, 'F', 'N'),
    (22, 'Cliente desde', 'C', 2, 1, '01/01/1950', NULL, 0, 'F', 'D'),
    (23, 'Recebe ofertas', 'C', 4, 1, NULL, NULL, 0, 'F', 'L'),
    (24, 'Portão de carga', 'E', 2, 3, NULL, NULL, 0, 'F', 'L'),
    (25, 'Altura máxima do veículo (m)', 'E', 3, 3, '1', '4.5', 1, 'F', 'N')
ON CONFLICT DO NOTHING;

INSERT INTO TD_LCR (CODCRT, ORDLIS, DESLES) VALUES
    (4, 1, 'Residencial'), (4, 2, 'Construtora'), (4, 3, 'Revenda'), (4, 4, 'Pintor profissional')
ON CONFLICT DO NOTHING;

INSERT INTO TT_CRTXCLI (FILCLI, CODCLI, CODCRT, USODET, DESCRT, TIPCRT) VALUES
    ('001', '    20', 4, 'C', 'Construtora', 'C'),
    ('001', '    20', 21, 'C', '850', 'N')
ON CONFLICT DO NOTHING;
INSERT INTO TT_CRTXEND (FILCLI, CODCLI, FILEND, NUMEND, CODCRT, USODET, DESCRT, TIPCRT) VALUES
    ('001', '    20', '001', 2, 24, 'E', 'T', 'L'),
    ('001', '    20', '001', 2, 25, 'E', '3,8', 'N')
ON CONFLICT DO NOTHING;

-- the store's own fields of partners and addresses
ALTER TABLE TP_CLI ADD COLUMN IF NOT EXISTS TIME_FUTEBOL VARCHAR(30);
ALTER TABLE TP_CLI ADD COLUMN IF NOT EXISTS INDICADO_POR VARCHAR(40);
ALTER TABLE TP_END ADD COLUMN IF NOT EXISTS PORTARIA_24H CHAR(1);
INSERT INTO TP_LAY (CODTAB, NOMCPO, NOMUSU, TIPCPO, TIPFIL, DESCPO, PODNUL) VALUES
    ('PCLI', 'TIME_FUTEBOL', 'Time de futebol', 'C', NULL, 'Time de futebol', 'T'),
    ('PCLI', 'INDICADO_POR', 'Indicado por', 'C', NULL, 'Indicado por', 'T'),
    ('PEND', 'PORTARIA_24H', 'Portaria 24h', 'Y', 'L', 'Portaria 24 horas', 'T')
ON CONFLICT DO NOTHING;

INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('DDET', 'Grupos de Características', 'TD_DET'),
    ('DLCR', 'Valores das Características de Lista', 'TD_LCR'),
    ('CRTXCLI', 'Características dos Parceiros', 'TT_CRTXCLI'),
    ('CRTXEND', 'Características dos Endereços', 'TT_CRTXEND')
ON CONFLICT (CODTAB) DO NOTHING;
INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC) VALUES
    ('DDET', 'CODTAB', 'Código', 'CODTAB', 'N', 'F', 'F', 1, 1, 5, 0),
    ('DDET', 'DESDET', 'Grupo', 'DESDET', 'N', 'C', 'F', 1, 2, 60, 0),
    ('DLCR', 'CODCRT', 'Característica', 'CODCRT', 'N', 'F', 'F', 1, 1, 5, 0),
    ('DLCR', 'DESLES', 'Valor', 'DESLES', 'N', 'C', 'F', 1, 2, 60, 0),
    ('CRTXCLI', 'CODCRT', 'Característica', 'CODCRT', 'N', 'F', 'F', 1, 1, 5, 0),
    ('CRTXCLI', 'DESCRT', 'Valor', 'DESCRT', 'N', 'C', 'F', 1, 2, 254, 0),
    ('CRTXEND', 'CODCRT', 'Característica', 'CODCRT', 'N', 'F', 'F', 1, 1, 5, 0),
    ('CRTXEND', 'DESCRT', 'Valor', 'DESCRT', 'N', 'C', 'F', 1, 2, 254, 0)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
