-- The validation of documents: the credit tolerance of the store, the titles of the request columns
-- the order screen writes.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

-- A user may release a credit excess up to his LIMCRE plus 10 %.
UPDATE TT_CFG SET LIM_TIPTOL = 'P', LIM_PERTOL = 10, LIM_VALTOL = 0,
                  SUP_APROVA_RESTRICAO = COALESCE(SUP_APROVA_RESTRICAO, 'F'),
                  RESERVA_ENT_FUT = COALESCE(RESERVA_ENT_FUT, 'F');

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT 'AUT', V.NOMCPO, V.NOMUSU, V.NOMCPO, 'N', V.TIPCPO, 'F', 1, V.SEQUEN, V.TAMCPO, V.NUMDEC
  FROM (VALUES ('FILCLI', 'Filial do Parceiro', 'C', 20, 3, 0),
               ('CODCLI', 'Parceiro', 'C', 21, 6, 0),
               ('TAXDES', '% Desconto', 'F', 22, 9, 4),
               ('DATOPE', 'Data da Solicitação', 'D', 23, 0, 0),
               ('MSGERR', 'Mensagem de Erro', 'C', 24, 4000, 0))
       V (NOMCPO, NOMUSU, TIPCPO, SEQUEN, TAMCPO, NUMDEC)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

-- The extended warranty sold on the open document carries the serial number of the product it covers.
UPDATE TT_SAV SET NUMSER = 'SN-ACR-0001'
 WHERE FILPED = '001' AND TIPPED = 'O' AND NUMPED = '00000002' AND NUMSER IS NULL;
