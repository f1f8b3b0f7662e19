-- Demonstration stock: a paint in two sizes and a colour, a roller, a painting kit made of
-- both, their stock in the warehouses of branch 001, movements, a purchase order, a transfer,
-- average-cost movements, characteristics and the currency names of amounts in words.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, REFBAS, ESPMAT, CODDEP, CODCL1, CODCL2, CODCL3, CODCL4) VALUES
    ('001', '  101', 'TINTA ACRÍLICA FOSCA', 'ACR-FOSCA', 'ACRÍLICA PREMIUM PARA PAREDES', 1, 1, 1, 1, 1),
    ('001', '  201', 'ROLO DE LÃ 23CM', 'ROLO-23', 'ROLO DE LÃ DE CARNEIRO', 3, 2, NULL, NULL, 2),
    ('001', '  900', 'KIT PINTURA', 'KIT-PINTURA', 'TINTA 18L E DOIS ROLOS', 1, 1, 1, 1, 1)
ON CONFLICT (FILMAT, CODMAT) DO NOTHING;

INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL, LOCALI, ITEDIV, ITESUB) VALUES
    ('001', '  101', 1, 1, 'ACR-BR-18', '001', 'CORREDOR 1', 'TINTAS', 'ACRÍLICAS'),
    ('001', '  101', 1, 2, 'ACR-BR-36', '001', 'CORREDOR 1', 'TINTAS', 'ACRÍLICAS'),
    ('001', '  101', 2, 1, 'ACR-AZ-18', '001', 'CORREDOR 2', 'TINTAS', 'ACRÍLICAS'),
    ('001', '  201', 0, 0, 'ROLO-23', '001', 'CORREDOR 5', 'FERRAMENTAS', 'ROLOS'),
    ('001', '  900', 0, 0, 'KIT-PINTURA', '001', 'BALCÃO', 'TINTAS', 'KITS')
ON CONFLICT (FILMAT, CODMAT, CODCOR, CODTAM) DO NOTHING;

INSERT INTO TT_EAN (CODEAN, FILMAT, CODMAT, CODCOR, CODTAM) VALUES
    ('7891234567895', '001', '  101', 1, 1),
    ('7891234567901', '001', '  201', 0, 0);

INSERT INTO TT_KIT (FILMAT, CODMAT, CODCOR, CODTAM, FILITE, CODITE, CORITE, TAMITE, QTDITE) VALUES
    ('001', '  900', 0, 0, '001', '  101', 1, 1, 1),
    ('001', '  900', 0, 0, '001', '  201', 0, 0, 2);

-- Stock of branch 001: warehouses 0 LOJA, 1 DEPÓSITO, 2 MOSTRUÁRIO, 3 AVARIAS (inactive).
INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV, PRECMP, REPCMP, FRECMP, LOCALI) VALUES
    ('001', '001', '  101', 1, 1, 0,  40, 5, 50.00, 52.00, 1.50, 'GÔNDOLA 3'),
    ('001', '001', '  101', 1, 1, 1, 100, 0, 50.00, 52.00, 1.50, 'PORTA-PALETE B'),
    ('001', '001', '  101', 1, 1, 2,   2, 0, 50.00, 52.00, 1.50, NULL),
    ('001', '001', '  101', 1, 1, 3,   3, 0, 50.00, 52.00, 1.50, NULL),
    ('001', '001', '  201', 0, 0, 0,   9, 0, 12.00, 12.50, 0.30, NULL),
    ('001', '001', '  900', 0, 0, 0,   0, 1, NULL, NULL, NULL, NULL);

-- Movements that lead to the balances above (balance after = SALANT - QTDVEN + QTDCOM + QTDOUT - VENFIS).
INSERT INTO TT_ICO (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, VLRMOV, CUSREP, CUSFRE) VALUES
    ('001', 1, 1, '001', '  101', 1, 1,  50, 2500.00, 52.00, 1.50),
    ('001', 1, 2, '001', '  201', 0, 0,   9,  108.00, 12.50, 0.30),
    ('001', 2, 1, '001', '  101', 1, 1, 100, 5000.00, 52.00, 1.50);

INSERT INTO TR_MOV (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, DATMOV,
                    SALANT, QTDVEN, QTDCOM, QTDOUT, VENFIS, FILICO, SEQICO, NUMICO) VALUES
    ('001', '001', '  101', 1, 1, 0, TIMESTAMP '2026-11-01 10:00:00',  0,  0,  50, 0, 0, '001', 1, 1),
    ('001', '001', '  101', 1, 1, 0, TIMESTAMP '2026-11-10 15:00:00', 50, 10,   0, 0, 0, NULL, NULL, NULL),
    ('001', '001', '  101', 1, 1, 1, TIMESTAMP '2026-11-02 09:00:00',  0,  0, 100, 0, 0, '001', 2, 1),
    ('001', '001', '  101', 1, 1, 2, TIMESTAMP '2026-11-03 09:00:00',  0,  0,   0, 2, 0, NULL, NULL, NULL),
    ('001', '001', '  101', 1, 1, 3, TIMESTAMP '2026-11-03 09:30:00',  0,  0,   0, 3, 0, NULL, NULL, NULL),
    ('001', '001', '  201', 0, 0, 0, TIMESTAMP '2026-11-01 10:00:00',  0,  0,   9, 0, 0, '001', 1, 2);

-- A purchase order. The DAV lines the pending balances count come with their documents
-- in the demo documents (210_orders.sql).
INSERT INTO TT_IPE (CODFIL, NUMPED, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDPED, QTDREC, SITIPE) VALUES
    ('001', '00000001', 1, '001', '  101', 1, 1, 0, 20, 8, 'A'),
    ('001', '00000002', 1, '001', '  101', 1, 1, 0, 50, 0, 'C');

-- A transfer to branch 001 on its way.
INSERT INTO TT_TRF (CODFIL, SEQUEN, NUMITE, FILDES, MULDES, FILMAT, CODMAT, CODCOR, CODTAM, QTDTRF, DATENV, DATREC) VALUES
    ('001', 1, 1, '001', 0, '001', '  101', 1, 1, 6, TIMESTAMP '2026-11-20 08:00:00', NULL);

-- The switches of the real balance (pending purchase orders and DAV lines), off unless
-- the installation turns them on.
INSERT INTO TT_PCS (ID_PCS, NOMPCS, TIPPCS, PCSATI, PCSGER, PCSFIL, PCSECF, PCSSER, DESPCS)
SELECT 1001, 'CONSID_ENTPEN_SALREA', 'B', 'T', 'T', 'T', 'F', 'F', 'Considera entradas pendentes no saldo real'
 WHERE NOT EXISTS (SELECT 1 FROM TT_PCS WHERE NOMPCS = 'CONSID_ENTPEN_SALREA');
INSERT INTO TT_PCS (ID_PCS, NOMPCS, TIPPCS, PCSATI, PCSGER, PCSFIL, PCSECF, PCSSER, DESPCS)
SELECT 1002, 'CONSID_SAIPEN_SALREA', 'B', 'T', 'T', 'T', 'F', 'F', 'Considera saídas pendentes no saldo real'
 WHERE NOT EXISTS (SELECT 1 FROM TT_PCS WHERE NOMPCS = 'CONSID_SAIPEN_SALREA');
INSERT INTO TT_IPC (ID_IPC, ID_PCS, IPCATI, VLRBOO)
SELECT 1000 + ROW_NUMBER() OVER (ORDER BY PCS.ID_PCS), PCS.ID_PCS, 'T', 'F'
  FROM TT_PCS PCS
 WHERE PCS.NOMPCS IN ('CONSID_ENTPEN_SALREA', 'CONSID_SAIPEN_SALREA')
   AND NOT EXISTS (SELECT 1 FROM TT_IPC IPC
                    WHERE IPC.ID_PCS = PCS.ID_PCS AND IPC.FILIPC IS NULL AND IPC.FILECF IS NULL
                      AND IPC.NUMECF IS NULL AND IPC.CODSER IS NULL);

-- Average-cost movements of the white 18 l paint in November 2026; the coupon of the
-- 1st of December belongs fiscally to the 30th of November.
INSERT INTO TT_CMD (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, ORD_CM, DATMOV, DATFIS, NATURE, DOCUME, CODSER, TIPMOV,
                    QTDMOV, VLRMOV, GER_CUSTO, FIS_CUSTO, SAL_CM, GER_FINANC, FIS_FINANC) VALUES
    ('001', '001', '  101', 1, 1, 1, TIMESTAMP '2026-11-01 10:00:00', NULL, 'ENTRADA POR COMPRA', 'NF 1001', '1', 'E',
     50, 2500.00, 2500, 2300, 50, 2500, 2300),
    ('001', '001', '  101', 1, 1, 2, TIMESTAMP '2026-11-10 15:00:00', NULL, 'VENDA', 'NF 2001', '1', 'V',
     10, 790.00, 500, 460, 40, 2000, 1840),
    ('001', '001', '  101', 1, 1, 3, TIMESTAMP '2026-11-20 11:00:00', NULL, 'AJUSTE DE CUSTO', 'AJ 7', NULL, 'A',
     0, NULL, 40, 0, 40, 2040, 1840),
    ('001', '001', '  101', 1, 1, 4, TIMESTAMP '2026-11-30 18:00:00', TIMESTAMP '2026-11-30 00:00:00', 'VENDA', 'CF 3001', 'CF', 'V',
     5, 395.00, 255, 230, 35, 1785, 1610),
    ('001', '001', '  101', 1, 1, 5, TIMESTAMP '2026-12-01 09:00:00', TIMESTAMP '2026-11-30 00:00:00', 'VENDA', 'CF 3002', 'CF', 'V',
     2, 158.00, 102, 92, 33, 1683, 1518);

-- Characteristics
INSERT INTO TD_CRT (CODTAB, DESCRT, USODET, ORDCRT) VALUES
    (1, 'Família de Cor', 'P', 1),
    (2, 'Acabamento', 'P', 2),
    (3, 'Rendimento', 'G', 1),
    (4, 'Segmento', 'C', 1),
    (5, 'Ponto de Referência', 'E', 1);
INSERT INTO TT_CRTXPRO (FILMAT, CODMAT, CODCRT, USODET, DESCRT) VALUES
    ('001', '  101', 1, 'P', 'Branco e Neutros'),
    ('001', '  101', 2, 'P', 'Fosco');
INSERT INTO TT_CRTXGRA (FILMAT, CODMAT, CODCOR, CODTAM, CODCRT, USODET, DESCRT) VALUES
    ('001', '  101', 1, 1, 3, 'G', '380 m²');

-- Currency names of the amounts in words
UPDATE TT_CFG SET SINGULINT = 'Real', PLURALINT = 'Reais', SINGULDEC = 'Centavo', PLURALDEC = 'Centavos';
INSERT INTO TT_CFG (SINGULINT, PLURALINT, SINGULDEC, PLURALDEC)
SELECT 'Real', 'Reais', 'Centavo', 'Centavos' WHERE NOT EXISTS (SELECT 1 FROM TT_CFG);

-- ---------------------------------------------------------------------------
-- Data dictionary of the tables filled here
-- ---------------------------------------------------------------------------
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('PRO', 'Produtos', 'TT_PRO'),
    ('GRA', 'Grades de Produtos', 'TT_GRA'),
    ('EAN', 'Códigos de Barras', 'TT_EAN'),
    ('KIT', 'Componentes de Kits', 'TT_KIT'),
    ('SAL', 'Saldos de Estoque', 'TT_SAL'),
    ('ICO', 'Itens de Compra', 'TT_ICO'),
    ('MOV', 'Movimentos de Estoque', 'TR_MOV'),
    ('IOR', 'Itens de DAV', 'TT_IOR'),
    ('IPE', 'Itens de Pedido de Compra', 'TT_IPE'),
    ('TRF', 'Transferências entre Filiais', 'TT_TRF'),
    ('PCS', 'Parâmetros de Configuração', 'TT_PCS'),
    ('IPC', 'Valores dos Parâmetros', 'TT_IPC'),
    ('CMD', 'Movimentos de Custo Médio', 'TT_CMD'),
    ('DCRT', 'Características', 'TD_CRT'),
    ('CRTXPRO', 'Características dos Produtos', 'TT_CRTXPRO'),
    ('CRTXGRA', 'Características das Grades', 'TT_CRTXGRA'),
    ('CFG', 'Configuração', 'TT_CFG')
ON CONFLICT (CODTAB) DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_EST (NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_EST (NOMCPO, NOMUSU) VALUES
    ('FILMAT', 'Filial do Produto'), ('CODMAT', 'Produto'), ('CODCOR', 'Cor'), ('CODTAM', 'Tamanho'),
    ('DESMAT', 'Descrição'), ('REFBAS', 'Referência Base'), ('ESPMAT', 'Especificação'),
    ('CODDEP', 'Departamento'), ('CODCL1', 'Classe 1'), ('CODCL2', 'Classe 2'), ('CODCL3', 'Classe 3'),
    ('CODCL4', 'Classe 4'), ('REFPRO', 'Referência'), ('CODFIL', 'Filial'), ('LOCALI', 'Localização'),
    ('ITEDIV', 'Divisão'), ('ITESUB', 'Subdivisão'), ('CODEAN', 'Código de Barras'),
    ('FILITE', 'Filial do Componente'), ('CODITE', 'Componente'), ('CORITE', 'Cor do Componente'),
    ('TAMITE', 'Tamanho do Componente'), ('QTDITE', 'Quantidade'), ('CODMUL', 'Local de Estoque'),
    ('QTDEST', 'Saldo'), ('RESERV', 'Reservado'), ('PRECMP', 'Custo de Compra'),
    ('REPCMP', 'Custo de Reposição'), ('FRECMP', 'Custo do Frete'), ('SEQUEN', 'Sequência'),
    ('NUMITE', 'Item'), ('QTDMOV', 'Quantidade'), ('VLRMOV', 'Valor'), ('CUSREP', 'Custo de Reposição'),
    ('CUSFRE', 'Custo do Frete'), ('DATMOV', 'Data'), ('SALANT', 'Saldo Anterior'), ('QTDVEN', 'Vendido'),
    ('QTDCOM', 'Comprado'), ('QTDOUT', 'Outras'), ('VENFIS', 'Venda Fiscal'), ('FILICO', 'Filial da Compra'),
    ('SEQICO', 'Compra'), ('NUMICO', 'Item da Compra'), ('FILFRE', 'Filial do Frete'), ('SEQFRE', 'Frete'),
    ('NUMFRE', 'Item do Frete'), ('NUMPED', 'Pedido'), ('TIPPED', 'Operação'), ('QTDENT', 'Entregue'),
    ('FLGEST', 'Situação'), ('FILRES', 'Filial do Estoque'), ('TIPENT', 'Tipo de Entrega'),
    ('QTDPED', 'Pedido'), ('QTDREC', 'Recebido'), ('SITIPE', 'Situação'), ('FILDES', 'Filial de Destino'),
    ('MULDES', 'Local de Destino'), ('QTDTRF', 'Transferido'), ('DATENV', 'Envio'), ('DATREC', 'Recebimento'),
    ('ID_PCS', 'Parâmetro'), ('NOMPCS', 'Nome'), ('TIPPCS', 'Tipo'), ('PCSATI', 'Ativo'),
    ('PCSGER', 'Valor Geral'), ('PCSFIL', 'Valor por Filial'), ('PCSECF', 'Valor por ECF'),
    ('PCSSER', 'Valor por Série'), ('DESPCS', 'Descrição'), ('ID_IPC', 'Valor'), ('IPCATI', 'Ativo'),
    ('FILIPC', 'Filial'), ('FILECF', 'Filial do ECF'), ('NUMECF', 'ECF'), ('CODSER', 'Série'),
    ('VLRTXT', 'Texto'), ('VLRNUM', 'Número'), ('VLRINT', 'Inteiro'), ('VLRBOO', 'Sim/Não'),
    ('VLRDAT', 'Data'), ('ORD_CM', 'Ordem'), ('DATFIS', 'Data Fiscal'), ('NATURE', 'Natureza'),
    ('DOCUME', 'Documento'), ('TIPMOV', 'Tipo'), ('GER_CUSTO', 'Custo Gerencial'),
    ('FIS_CUSTO', 'Custo Fiscal'), ('SAL_CM', 'Saldo'), ('GER_FINANC', 'Financeiro Gerencial'),
    ('FIS_FINANC', 'Financeiro Fiscal'), ('CODTAB', 'Código'), ('DESCRT', 'Descrição'),
    ('USODET', 'Uso'), ('ORDCRT', 'Ordem'), ('CODCRT', 'Característica'),
    ('SINGULINT', 'Moeda no Singular'), ('PLURALINT', 'Moeda no Plural'),
    ('SINGULDEC', 'Centavo no Singular'), ('PLURALDEC', 'Centavo no Plural');

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT ARQ.CODTAB, TIT.NOMCPO, TIT.NOMUSU, TIT.NOMCPO, 'N',
       CASE
         WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
         WHEN COL.DATA_TYPE LIKE 'timestamp%' OR COL.DATA_TYPE = 'date' THEN 'D'
         WHEN COL.DATA_TYPE = 'text' THEN 'M'
         ELSE 'C'
       END,
       'F', 1, COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION), COALESCE(COL.NUMERIC_SCALE, 0)
  FROM TT_ARQ ARQ
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA() AND COL.TABLE_NAME = LOWER(ARQ.PATH)
       INNER JOIN TMP_TITULOS_EST TIT ON TIT.NOMCPO = UPPER(COL.COLUMN_NAME)
 WHERE ARQ.CODTAB IN ('PRO', 'GRA', 'EAN', 'KIT', 'SAL', 'ICO', 'MOV', 'IOR', 'IPE', 'TRF', 'PCS', 'IPC',
                      'CMD', 'DCRT', 'CRTXPRO', 'CRTXGRA', 'CFG')
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

DROP TABLE TMP_TITULOS_EST;
