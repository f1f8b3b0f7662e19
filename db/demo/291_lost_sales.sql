-- Lost sales reported at the demo store: a product the store has, at a price the customer
-- refused, and products it does not sell (described by the seller).
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_VPE (CODFIL, SEQUEN, FILMAT, CODMAT, CODCOR, CODTAM, COMPLE, QTDPER, CODVPE, FILCLI, CODCLI, FILVDD,
                    CODVDD, DATVPE, OBSERV, CODCTR)
SELECT '001', NULL, V.FILMAT, V.CODMAT, V.CODCOR, V.CODTAM, V.COMPLE, V.QTDPER, V.CODVPE, '001', V.CODCLI, '001',
       '  2', V.DATVPE, V.OBSERV, V.CODCTR
  FROM (VALUES ('001', '  101', 2, 1, NULL, 3.0, 1, '    12', TIMESTAMP '2026-03-03 00:00:00',
                'Achou mais barato na concorrência.', 1),
               (NULL, NULL, NULL, NULL, 'TINTA EPÓXI PARA PISO CINZA 18L', 2.0, 2, '     1',
                TIMESTAMP '2026-03-04 00:00:00', NULL, 1),
               (NULL, NULL, NULL, NULL, 'TELHA TERMOACÚSTICA 3M', 40.0, 2, '    20', TIMESTAMP '2026-03-06 00:00:00',
                'Obra da Rua Bahia; voltar a oferecer quando chegar.', 2))
       V (FILMAT, CODMAT, CODCOR, CODTAM, COMPLE, QTDPER, CODVPE, CODCLI, DATVPE, OBSERV, CODCTR)
 WHERE NOT EXISTS (SELECT 1 FROM TT_VPE);

INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES ('VPE', 'Vendas Perdidas', 'TT_VPE') ON CONFLICT (CODTAB) DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_VPE (NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_VPE (NOMCPO, NOMUSU) VALUES
    ('CODFIL', 'Filial'), ('SEQUEN', 'Sequência'), ('FILMAT', 'Filial do Produto'), ('CODMAT', 'Produto'),
    ('CODCOR', 'Cor'), ('CODTAM', 'Tamanho'), ('COMPLE', 'Complemento'), ('QTDPER', 'Quantidade Perdida'),
    ('CODVPE', 'Motivo'), ('FILCLI', 'Filial do Cliente'), ('CODCLI', 'Cliente'), ('FILVDD', 'Filial do Usuário'),
    ('CODVDD', 'Usuário'), ('DATVPE', 'Data'), ('OBSERV', 'Observações'), ('CODCTR', 'Unidade de Negócios');
INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT 'VPE', TIT.NOMCPO, TIT.NOMUSU, TIT.NOMCPO, 'N',
       CASE
         WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
         WHEN COL.DATA_TYPE LIKE 'timestamp%' OR COL.DATA_TYPE = 'date' THEN 'D'
         ELSE 'C'
       END,
       'F', 1, COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION), COALESCE(COL.NUMERIC_SCALE, 0)
  FROM INFORMATION_SCHEMA.COLUMNS COL
       INNER JOIN TMP_TITULOS_VPE TIT ON TIT.NOMCPO = UPPER(COL.COLUMN_NAME)
 WHERE COL.TABLE_SCHEMA = CURRENT_SCHEMA() AND COL.TABLE_NAME = 'tt_vpe'
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;
DROP TABLE TMP_TITULOS_VPE;
