-- Demonstration rows of the domain tables that the screens list, and the data
-- dictionary of every domain table. Runs after the schema and the store.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

-- Product classes, departments and label layouts
INSERT INTO TD_CL1 (CODTAB, CLASS1, CL1ATI) VALUES
    (1, 'TINTAS', 'T'), (2, 'FERRAGENS', 'T'), (3, 'HIDRÁULICA', 'T'), (4, 'ELÉTRICA', 'T'), (9, 'DIVERSOS', 'F');
INSERT INTO TD_CL2 (CODTAB, CLASS2, CL2ATI) VALUES
    (1, 'ACRÍLICA', 'T'), (2, 'ESMALTE', 'T'), (3, 'VERNIZ', 'T'), (4, 'MASSA', 'T');
INSERT INTO TD_CL3 (CODTAB, CLASS3, CL3ATI) VALUES
    (1, 'FOSCO', 'T'), (2, 'ACETINADO', 'T'), (3, 'BRILHANTE', 'T');
INSERT INTO TD_CL4 (CODTAB, CLASS4, CL4ATI) VALUES
    (1, 'LINHA PREMIUM', 'T'), (2, 'LINHA STANDARD', 'T'), (3, 'LINHA ECONÔMICA', 'T');
INSERT INTO TD_DEP (CODTAB, DESDEP, DEPATI) VALUES
    (1, 'TINTAS E VERNIZES', 'T'), (2, 'MATERIAIS DE CONSTRUÇÃO', 'T'), (3, 'FERRAMENTAS', 'T'),
    (4, 'JARDINAGEM', 'F');
INSERT INTO TD_ETI (CODTAB, DESETI, ETIATI, RBFILE) VALUES
    (1, 'GÔNDOLA 3 COLUNAS', 'T', 'GONDOLA3.RTM'),
    (2, 'PRATELEIRA COM CÓDIGO DE BARRAS', 'T', 'PRATELEIRA.RTM'),
    (3, 'ETIQUETA ANTIGA 2 COLUNAS', 'F', 'ANTIGA2.RTM');

-- Partner categories, cost centres, business units, financing companies
INSERT INTO TD_CT1 (CODTAB, NOMCT1, CT1ATI) VALUES
    (1, 'CONSUMIDOR FINAL', 'T'), (2, 'CONSTRUTORA', 'T'), (3, 'PINTOR PROFISSIONAL', 'T'), (4, 'REVENDA', 'F');
INSERT INTO TD_CT2 (CODTAB, NOMCT2, CT2ATI) VALUES
    (1, 'CAPITAL', 'T'), (2, 'INTERIOR', 'T');
INSERT INTO TD_CT3 (CODTAB, NOMCT3, CT3ATI) VALUES
    (1, 'CLIENTE OURO', 'T'), (2, 'CLIENTE PRATA', 'T'), (3, 'CLIENTE BRONZE', 'T');
INSERT INTO TD_CUS (CODTAB, CENCUS, CUSATI) VALUES
    (1, 'LOJA', 'T'), (2, 'ADMINISTRAÇÃO', 'T'), (3, 'DEPÓSITO', 'T'), (4, 'FILIAL FECHADA', 'F');
INSERT INTO TD_CTR (CODTAB, DESCTR, CTRATI) VALUES
    (1, 'VAREJO', 'T'), (2, 'OBRAS', 'T'), (3, 'TELEVENDAS', 'T'), (4, 'REPRESENTAÇÃO', 'F');
INSERT INTO TD_FIN (CODTAB, DESFIN, FINATI) VALUES
    (1, 'FINANCEIRA BRASIL', 'T'), (2, 'CRÉDITO FÁCIL', 'T');

-- Document series and document types
INSERT INTO TD_SER (CODSER, DESSER, SERATI, SERORD, TITAVU, MODNOT, SERDOC, OBSLIN, OBSCOL) VALUES
    ('1',  'NOTA FISCAL ELETRÔNICA', 'T', 'T', 'F', '55', '1', 6, 80),
    ('2',  'NOTA FISCAL DE CONSUMIDOR', 'T', 'T', 'F', '65', '2', 4, 60),
    ('RC', 'RECIBO AVULSO', 'T', 'F', 'T', NULL, 'RC', 4, 60),
    ('D1', 'SÉRIE D (DESATIVADA)', 'F', 'F', 'F', '02', 'D1', 4, 60);
INSERT INTO TD_DOC (TIPDOC, DESDOC, DOCATV) VALUES
    ('ID', 'CPF/CNPJ', 'T'), ('IE', 'INSCRIÇÃO ESTADUAL', 'T'), ('RG', 'REGISTRO GERAL', 'T'),
    ('PP', 'PASSAPORTE', 'T'), ('CT', 'CARTEIRA DE TRABALHO', 'F');

-- Vehicles of the partners, discount kinds, states, lost-sale reasons
INSERT INTO TD_VTP (CODTAB, DESVTP, VTPATI) VALUES
    (1, 'AUTOMÓVEL', 'T'), (2, 'CAMINHONETE', 'T'), (3, 'CAMINHÃO', 'T'), (4, 'MOTOCICLETA', 'T');
INSERT INTO TD_VCR (CODTAB, DESCOR, CORATI) VALUES
    (1, 'BRANCO', 'T'), (2, 'PRATA', 'T'), (3, 'PRETO', 'T'), (4, 'VERMELHO', 'T');
INSERT INTO TD_DES (CODTAB, TIPDES) VALUES
    (1, 'DESCONTO À VISTA'), (2, 'DESCONTO POR QUANTIDADE'), (3, 'DESCONTO DE CAMPANHA');
INSERT INTO TD_EST (ESTADO, NOMEST, ESTATI, PERREP, ESTIBG) VALUES
    ('AC', 'ACRE', 'T', 0, 12), ('AL', 'ALAGOAS', 'T', 0, 27), ('AM', 'AMAZONAS', 'T', 0, 13),
    ('AP', 'AMAPÁ', 'T', 0, 16), ('BA', 'BAHIA', 'T', 0, 29), ('CE', 'CEARÁ', 'T', 0, 23),
    ('DF', 'DISTRITO FEDERAL', 'T', 0, 53), ('ES', 'ESPÍRITO SANTO', 'T', 0, 32), ('GO', 'GOIÁS', 'T', 0, 52),
    ('MA', 'MARANHÃO', 'T', 0, 21), ('MG', 'MINAS GERAIS', 'T', 3, 31), ('MS', 'MATO GROSSO DO SUL', 'T', 0, 50),
    ('MT', 'MATO GROSSO', 'T', 0, 51), ('PA', 'PARÁ', 'T', 0, 15), ('PB', 'PARAÍBA', 'T', 0, 25),
    ('PE', 'PERNAMBUCO', 'T', 0, 26), ('PI', 'PIAUÍ', 'T', 0, 22), ('PR', 'PARANÁ', 'T', 3, 41),
    ('RJ', 'RIO DE JANEIRO', 'T', 3, 33), ('RN', 'RIO GRANDE DO NORTE', 'T', 0, 24), ('RO', 'RONDÔNIA', 'T', 0, 11),
    ('RR', 'RORAIMA', 'T', 0, 14), ('RS', 'RIO GRANDE DO SUL', 'T', 0, 43), ('SC', 'SANTA CATARINA', 'T', 0, 42),
    ('SE', 'SERGIPE', 'T', 0, 28), ('SP', 'SÃO PAULO', 'T', 5, 35), ('TO', 'TOCANTINS', 'T', 0, 17),
    ('EX', 'EXTERIOR', 'T', 0, NULL);
INSERT INTO TD_VPE (CODTAB, MOTVPE, VPEATI) VALUES
    (1, 'PREÇO ALTO', 'T'), (2, 'SEM ESTOQUE', 'T'), (3, 'PRAZO DE ENTREGA', 'T'), (4, 'CLIENTE DESISTIU', 'T'),
    (5, 'PRODUTO FORA DE LINHA', 'F');

-- Operation natures, carriers, stock locations, current-account types, task states
INSERT INTO TD_NAT (CODTAB, NATURE, NATATI, TIPNAT) VALUES
    (1, 'VENDA DE MERCADORIA', 'T', 'V'), (2, 'VENDA PARA ENTREGA FUTURA', 'T', 'V'),
    (3, 'DEVOLUÇÃO DE VENDA', 'T', 'D'), (4, 'TRANSFERÊNCIA ENTRE FILIAIS', 'T', 'F'),
    (5, 'REMESSA PARA CONSERTO', 'F', 'R');
INSERT INTO TD_COB (TIPCOB, CODTAB, DESCOB, COBATI, GERTIT) VALUES
    ('B', 1, 'BANCO DO BRASIL', 'T', 'T'), ('B', 2, 'ITAÚ', 'T', 'T'),
    ('P', 1, 'CARTEIRA DA LOJA', 'T', 'F'), ('O', 1, 'CARTÃO DE CRÉDITO', 'T', 'F'),
    ('B', 3, 'BANCO ANTIGO', 'F', 'T');
INSERT INTO TD_MUL (CODTAB, DESMUL, MULATI) VALUES
    (0, 'LOJA', 'T'), (1, 'DEPÓSITO', 'T'), (2, 'MOSTRUÁRIO', 'T'), (3, 'AVARIAS', 'F');
INSERT INTO TD_CCC (CODTAB, DESCCC, CCCATI, PENCCC) VALUES
    (1, 'CONTA CORRENTE DO CLIENTE', 'T', 'F'), (2, 'CRÉDITO DE DEVOLUÇÃO', 'T', 'T'),
    (3, 'CONVÊNIO EMPRESA', 'T', 'F'), (4, 'CONTA ANTIGA', 'F', 'F');
INSERT INTO TD_SIT (CODTAB, DESSIT, SITATI) VALUES
    (1, 'ABERTA', 'T'), (2, 'EM EXECUÇÃO', 'T'), (3, 'AGUARDANDO PEÇAS', 'T'), (4, 'CONCLUÍDA', 'T'),
    (5, 'CANCELADA', 'T');
INSERT INTO TD_LPC (CODTAB, DESLPC, LPCATI) VALUES
    (1, 'SOLVENTES CONTROLADOS', 'T'), (2, 'PRODUTOS QUÍMICOS (POLÍCIA FEDERAL)', 'T');

-- Delivery types (codes of the order screen), regions, origins of sale
INSERT INTO TD_ENT (TIPENT, DESENT, ENTATI, PRZENT, ENTFIL) VALUES
    ('0', 'Cliente Leva', 'T', 0, 0), ('1', 'Entrega Direta', 'T', 2, 2), ('2', 'Loja Entrega', 'T', 1, 1),
    ('3', 'Retira no Depósito', 'T', 0, 2), ('4', 'Em Outra Loja', 'T', 0, 0), ('5', 'Entrega Futura', 'T', 30, 1),
    ('6', 'Apenas Orçamento', 'T', 0, 1), ('7', 'Venda sob Encomenda', 'F', 15, 1);
INSERT INTO TD_REG (CODTAB, REGIAO, REGATI) VALUES
    (1, 'CENTRO', 'T'), (2, 'ZONA NORTE', 'T'), (3, 'ZONA SUL', 'T'), (4, 'ZONA LESTE', 'T'), (5, 'ZONA OESTE', 'T');
INSERT INTO TD_ORI (CODTAB, ORIVEN) VALUES
    (1, 'BALCÃO'), (2, 'TELEFONE'), (3, 'SITE'), (4, 'WHATSAPP'), (5, 'INDICAÇÃO');

-- Payment plans (branch 001) and the means each offers
INSERT INTO TT_PLA (FILPGT, CODPGT, DESPGT, APEPGT, SIGNAT, APLICA, PROPOR, RENEGO, TIPCOB, CODCOB,
                    USADIN, USACAM, USACRE, USACHE, USATEF, USAC_C, USAOUT, CARONL) VALUES
    ('001', '  1', 'À VISTA', 'A VISTA', 0, 0, 'F', 'F', 'P', 1, 'T', 'T', 'F', 'F', 'T', 'F', 'F', 'F'),
    ('001', '  2', 'CARTÃO DE CRÉDITO 3X', 'CARTAO 3X', 0, 0, 'F', 'F', 'O', -1, 'F', 'F', 'T', 'F', 'T', 'F', 'F', 'F'),
    ('001', '  3', 'BOLETO 30/60/90', 'BOLETO 3X', 0, 2, NULL, 'F', 'B', 1, 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F'),
    ('001', '  4', 'CHEQUE PRÉ 30 DIAS', 'CHEQUE 30', 0, 0, 'F', 'F', 'P', 1, 'F', 'F', 'F', 'T', 'F', 'F', 'F', 'F'),
    ('001', '  5', 'CONTA CORRENTE', 'CONTA CORRENTE', 0, 0, 'F', 'F', 'P', 1, 'F', 'F', 'F', 'F', 'F', 'T', 'F', 'F'),
    ('001', '  6', 'PLANO DESATIVADO', 'ANTIGO', -1, 0, 'F', 'F', 'P', 1, 'T', 'F', 'F', 'F', 'F', 'F', 'F', 'F'),
    ('001', '  7', 'RENEGOCIAÇÃO 10X', 'RENEGOCIACAO', 0, 0, 'F', 'T', 'P', 1, 'F', 'F', 'F', 'F', 'F', 'F', 'T', 'F'),
    ('001', '  8', 'COMPRA 28 DIAS', 'COMPRA 28', 0, 1, 'F', 'F', 'B', 2, 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F');

-- Price tables: 0 retail, 1 wholesale, 2 both, 3 resale. The retail table, which prices every
-- product of the store, is the one changed last: a new session takes it.
INSERT INTO TT_TPR (CODFIL, CODPRE, DESPRE, SIGNAT, VAREJO, FILDES, ATU_EM) VALUES
    ('001', 1,  'VAREJO', 0, 0, NULL, TIMESTAMP '2024-03-04 08:00:00'),
    ('001', 2,  'ATACADO', 0, 1, NULL, TIMESTAMP '2024-01-02 08:00:00'),
    ('001', 3,  'PROMOCIONAL', NULL, 2, '001', TIMESTAMP '2024-02-01 08:00:00'),
    ('001', 12, 'REVENDA', 0, 3, NULL, TIMESTAMP '2024-01-02 08:00:00'),
    ('001', 13, 'VAREJO 2022', -1, 0, NULL, TIMESTAMP '2022-01-03 08:00:00');

-- Economic activities (two levels), countries, NCM, CEST and IPI legal frames
INSERT INTO TT_NAE (SECNAE, CODNAE, NOMNAE, NIVNAE) VALUES
    -- five levels: division, group, class, class with check digit, subclass (7 digits)
    (1, '20', 'FABRICAÇÃO DE PRODUTOS QUÍMICOS', 1),
    (2, '203', 'FABRICAÇÃO DE TINTAS, VERNIZES, ESMALTES, LACAS E PRODUTOS AFINS', 2),
    (3, '2071', 'FABRICAÇÃO DE TINTAS, VERNIZES, ESMALTES E LACAS', 3),
    (4, '20711', 'FABRICAÇÃO DE TINTAS, VERNIZES, ESMALTES E LACAS', 4),
    (5, '2071100', 'FABRICAÇÃO DE TINTAS, VERNIZES, ESMALTES E LACAS', 5),
    (6, '43', 'SERVIÇOS ESPECIALIZADOS PARA CONSTRUÇÃO', 1),
    (7, '433', 'OBRAS DE ACABAMENTO', 2),
    (8, '4330', 'OBRAS DE ACABAMENTO', 3),
    (9, '43304', 'OBRAS DE ACABAMENTO', 4),
    (10, '4330404', 'SERVIÇOS DE PINTURA DE EDIFÍCIOS EM GERAL', 5),
    (11, '4330499', 'OUTRAS OBRAS DE ACABAMENTO DA CONSTRUÇÃO', 5),
    (12, '47', 'COMÉRCIO VAREJISTA', 1),
    (13, '474', 'COMÉRCIO VAREJISTA DE MATERIAL DE CONSTRUÇÃO', 2),
    (14, '4741', 'COMÉRCIO VAREJISTA DE TINTAS E MATERIAIS PARA PINTURA', 3),
    (15, '47415', 'COMÉRCIO VAREJISTA DE TINTAS E MATERIAIS PARA PINTURA', 4),
    (16, '4741500', 'COMÉRCIO VAREJISTA DE TINTAS E MATERIAIS PARA PINTURA', 5),
    (17, '4744', 'COMÉRCIO VAREJISTA DE FERRAGENS, MADEIRA E MATERIAIS DE CONSTRUÇÃO', 3),
    (18, '47440', 'COMÉRCIO VAREJISTA DE FERRAGENS, MADEIRA E MATERIAIS DE CONSTRUÇÃO', 4),
    (19, '4744001', 'COMÉRCIO VAREJISTA DE FERRAGENS E FERRAMENTAS', 5),
    (20, '4744099', 'COMÉRCIO VAREJISTA DE MATERIAIS DE CONSTRUÇÃO EM GERAL', 5);
INSERT INTO TD_PAI (CODPAI, DESPAI) VALUES
    ('1058', 'BRASIL'), ('0639', 'ARGENTINA'), ('5860', 'PARAGUAI'), ('8451', 'URUGUAI'),
    ('2496', 'ESTADOS UNIDOS');
INSERT INTO TT_NCM (CODNCM, DESNCM, NCMATI) VALUES
    ('32091010', 'TINTAS À BASE DE POLÍMEROS ACRÍLICOS OU VINÍLICOS', 'T'),
    ('32089010', 'VERNIZES', 'T'),
    ('38140000', 'SOLVENTES E DILUENTES ORGÂNICOS COMPOSTOS', 'T'),
    ('73181500', 'PARAFUSOS E PINOS DE FERRO OU AÇO', 'T');
INSERT INTO TT_CES (CODCES, DESCES, CESATI) VALUES
    ('2400100', 'TINTAS, VERNIZES E OUTROS, À BASE DE POLÍMEROS SINTÉTICOS', 'T'),
    ('2400200', 'VERNIZES, À BASE DE POLÍMEROS SINTÉTICOS', 'T'),
    ('2400500', 'SOLVENTES, DILUENTES E REMOVEDORES', 'T'),
    ('1000700', 'PARAFUSOS, PINOS E SIMILARES (DESATIVADO)', 'F');
INSERT INTO TT_CESXNCM (CODCES, CODNCM) VALUES
    ('2400100', '32091010'), ('2400200', '32089010'), ('2400500', '38140000'), ('1000700', '73181500');
INSERT INTO TT_ENQ (CODENQ, DESENQ) VALUES
    ('999', 'TRIBUTAÇÃO NORMAL IPI; OUTROS'),
    ('301', 'IMUNIDADE DE LIVROS, JORNAIS E PERIÓDICOS'),
    ('001', 'SUSPENSÃO - PRODUTOS COM DESTINO À ZONA FRANCA');

-- Additional services, freight policies, vehicles and their makers, models and engines
INSERT INTO TD_SAD (CODTAB, DESSAD, SADATI, SUGORC, TIPVAL, VALIDA) VALUES
    (1, 'GARANTIA ESTENDIDA', 'T', 'T', 3, 1), (2, 'SEGURO CONTRA ROUBO', 'T', 'T', 2, 12),
    (3, 'MONTAGEM', 'T', 'F', 0, 0), (4, 'GARANTIA ANTIGA', 'F', 'F', 1, 90);
INSERT INTO TD_FRE (CODTAB, DESFRE, FREATI) VALUES
    (1, 'FRETE GRÁTIS NA CIDADE', 'T'), (2, 'FRETE POR PESO', 'T'), (3, 'FRETE POR DISTÂNCIA', 'T'),
    (4, 'FRETE FIXO ANTIGO', 'F');
INSERT INTO TD_MTD (CODTAB, DESMTD, MTDATI) VALUES
    (1, 'VOLKSWAGEN', 'T'), (2, 'FIAT', 'T'), (3, 'FORD', 'T'), (4, 'MERCEDES-BENZ', 'T');
INSERT INTO TD_VEI (CODTAB, DESVEI, VEIATI, PLACAS, CODMTD, CODFRE, PESMAX) VALUES
    (1, 'CAMINHÃO BAÚ', 'T', 'ABC1D23', 4, 2, 8000),
    (2, 'FURGÃO', 'T', 'DEF4G56', 2, 1, 1500),
    (3, 'CAMINHONETE', 'T', 'GHI7J89', 3, 3, 1000),
    (4, 'CAMINHÃO VENDIDO', 'F', 'JKL0M12', 1, 2, 6000);
INSERT INTO TD_MDV (CODTAB, DESMDV, MDVATI, CODVEI) VALUES
    (1, 'ACCELO 815', 'T', 1), (2, 'DUCATO CARGO', 'T', 2), (3, 'RANGER XL', 'T', 3);
INSERT INTO TD_MOT (CODTAB, DESCMO, CILIND, MTOATI) VALUES
    (1, 'OM 924 LA', '4.8', 'T'), (2, 'MULTIJET', '2.3', 'T'), (3, 'DURATORQ', '3.2', 'T');

-- Tax tables and currencies the product lines refer to
INSERT INTO TD_ICM (CODTAB, DESICM, ICMATI, RESICM) VALUES
    (1, 'ICMS 18%', 'T', 18), (2, 'ICMS 12%', 'T', 12), (3, 'ICMS 7%', 'T', 7), (4, 'ISENTO', 'T', 0);
INSERT INTO TD_IPI (CODTAB, DESIPI, IPIATI, RESIPI) VALUES
    (1, 'IPI 0%', 'T', 0), (2, 'IPI 5%', 'T', 5), (3, 'IPI 10%', 'T', 10);
INSERT INTO TD_ISS (CODTAB, DESISS, ISSATI, RESISS) VALUES
    (1, 'ISS 2%', 'T', 2), (2, 'ISS 5%', 'T', 5);
INSERT INTO TD_TRI (CODTAB, DESTRI, TRIATI) VALUES
    (0, 'TRIBUTADA INTEGRALMENTE', 'T'), (10, 'TRIBUTADA COM COBRANÇA DE ICMS POR ST', 'T'),
    (40, 'ISENTA', 'T'), (60, 'ICMS COBRADO ANTERIORMENTE POR ST', 'T');
INSERT INTO TD_MOE (CODTAB, DESMOE, MOEATI) VALUES
    (1, 'REAL', 'T'), (2, 'DÓLAR', 'T');
INSERT INTO TD_MED (CODTAB, DESMED, MEDATI) VALUES
    ('UN', 'UNIDADE', 'T'), ('GL', 'GALÃO', 'T'), ('LT', 'LATA', 'T'), ('KG', 'QUILOGRAMA', 'T'),
    ('M2', 'METRO QUADRADO', 'T');
INSERT INTO TD_CON (CODTAB, DESCON, CONATI, CLACON, TIPCON) VALUES
    (1, 'CÔNJUGE', 'T', 'F', 'P'), (2, 'FILHO(A)', 'T', 'D', 'P'), (3, 'PAI/MÃE', 'T', 'F', 'P'),
    (4, 'REFERÊNCIA COMERCIAL', 'T', 'P', 'C'), (5, 'SÓCIO', 'F', 'O', 'C');

-- Value lists of coded columns (TT_DOM)
INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODCHR, CODINT, DESDOM) VALUES
    -- line states of a document
    ('IOR', 'FLGEST', 'A', 'A', NULL, 'Aberto'),
    ('IOR', 'FLGEST', 'F', 'F', NULL, 'Faturado'),
    ('IOR', 'FLGEST', 'C', 'C', NULL, 'Cancelado'),
    ('IOR', 'FLGEST', 'EA', 'EA', NULL, 'Em aprovação'),
    -- delivery periods of a line
    ('IOR', 'PERENT', 'M', 'M', NULL, 'Manhã'),
    ('IOR', 'PERENT', 'T', 'T', NULL, 'Tarde'),
    ('IOR', 'PERENT', 'N', 'N', NULL, 'Noite'),
    ('IOR', 'PERENT', 'C', 'C', NULL, 'Comercial'),
    -- ISS situations of a line
    ('IOR', 'SITISS', 'N', 'N', NULL, 'Normal'),
    ('IOR', 'SITISS', 'R', 'R', NULL, 'Retida'),
    ('IOR', 'SITISS', 'S', 'S', NULL, 'Substituta'),
    ('IOR', 'SITISS', 'I', 'I', NULL, 'Isenta'),
    -- separation states
    ('IVO', 'FLGEST', 'A', 'A', NULL, 'Aguardando separação'),
    ('IVO', 'FLGEST', 'S', 'S', NULL, 'Separado'),
    ('IVO', 'FLGEST', 'C', 'C', NULL, 'Conferido'),
    -- e-commerce situations of a document ("E": shipped, needs a tracking code)
    ('ORC', 'FLGECO', 'A', 'A', NULL, 'Aguardando pagamento'),
    ('ORC', 'FLGECO', 'P', 'P', NULL, 'Pagamento confirmado'),
    ('ORC', 'FLGECO', 'E', 'E', NULL, 'Enviado'),
    ('ORC', 'FLGECO', 'R', 'R', NULL, 'Recebido pelo cliente'),
    ('ORC', 'FLGECO', 'C', 'C', NULL, 'Cancelado'),
    -- receipt types of online sales
    ('RDV', 'TIPRDV', 'C', 'C', NULL, 'Cartão de crédito'),
    ('RDV', 'TIPRDV', 'B', 'B', NULL, 'Boleto bancário'),
    ('RDV', 'TIPRDV', 'P', 'P', NULL, 'PIX'),
    -- kinds of public entity of a partner
    ('CLI', 'DETTIP', 'E', 'E', NULL, 'Estadual'),
    ('CLI', 'DETTIP', 'F', 'F', NULL, 'Federal'),
    ('CLI', 'DETTIP', 'M', 'M', NULL, 'Municipal'),
    ('CLI', 'DETTIP', 'O', 'O', NULL, 'Outras'),
    -- person types of a partner
    ('CLI', 'FLGTIP', '0', NULL, 0, 'Física'),
    ('CLI', 'FLGTIP', '1', NULL, 1, 'Jurídica'),
    ('CLI', 'FLGTIP', '2', NULL, 2, 'Entidade'),
    ('CLI', 'FLGTIP', '3', NULL, 3, 'Especial'),
    ('CLI', 'FLGTIP', '4', NULL, 4, 'M.E.'),
    ('CLI', 'FLGTIP', '5', NULL, 5, 'Filial'),
    -- taxation kinds of the state rules, as the tax service reads them
    ('IUF', 'SUBTRI', '0', '0', NULL, 'Tributado'),
    ('IUF', 'SUBTRI', '1', '1', NULL, 'Não tributado'),
    ('IUF', 'SUBTRI', '2', '2', NULL, 'Isento'),
    ('IUF', 'SUBTRI', '3', '3', NULL, 'Substituição tributária'),
    ('IUF', 'SUBTRI', '4', '4', NULL, 'Isento nas operações internas'),
    -- tinting systems
    ('TIN', 'SISTIN', '0', NULL, 0, 'SelfColor'),
    ('TIN', 'SISTIN', '1', NULL, 1, 'ShotColor'),
    -- IPI situations of sale lines
    ('IVE', 'SITIPI', '50', '50', NULL, 'Saída tributada'),
    ('IVE', 'SITIPI', '51', '51', NULL, 'Saída tributada com alíquota zero'),
    ('IVE', 'SITIPI', '52', '52', NULL, 'Saída isenta'),
    ('IVE', 'SITIPI', '53', '53', NULL, 'Saída não-tributada'),
    ('IVE', 'SITIPI', '99', '99', NULL, 'Outras saídas'),
    -- product origins
    ('PRO', 'ORIPRO', '0', NULL, 0, 'Nacional'),
    ('PRO', 'ORIPRO', '1', NULL, 1, 'Estrangeira - importação direta'),
    ('PRO', 'ORIPRO', '2', NULL, 2, 'Estrangeira - adquirida no mercado interno'),
    ('PRO', 'ORIPRO', '3', NULL, 3, 'Nacional com conteúdo de importação superior a 40%'),
    ('PRO', 'ORIPRO', '8', NULL, 8, 'Nacional com conteúdo de importação superior a 70%'),
    -- kinds of trade of a branch
    ('FIL', 'TIPCOM', 'V', 'V', NULL, 'Varejo'),
    ('FIL', 'TIPCOM', 'A', 'A', NULL, 'Atacado'),
    -- purposes of a price table
    ('TPR', 'VAREJO', '0', NULL, 0, 'Varejo'),
    ('TPR', 'VAREJO', '1', NULL, 1, 'Atacado'),
    ('TPR', 'VAREJO', '2', NULL, 2, 'Varejo e atacado'),
    ('TPR', 'VAREJO', '3', NULL, 3, 'Revenda'),
    ('TPR', 'VAREJO', '4', NULL, 4, 'Atacarejo');

-- ---------------------------------------------------------------------------
-- Data dictionary of the domain tables (kept when an earlier script already
-- described a table)
-- ---------------------------------------------------------------------------
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('DCL1', 'Classe 1 de Produtos', 'TD_CL1'),
    ('DCL2', 'Classe 2 de Produtos', 'TD_CL2'),
    ('DCL3', 'Classe 3 de Produtos', 'TD_CL3'),
    ('DCL4', 'Classe 4 de Produtos', 'TD_CL4'),
    ('DDEP', 'Departamentos', 'TD_DEP'),
    ('DETI', 'Modelos de Etiqueta', 'TD_ETI'),
    ('DSAZ', 'Sazonalidades', 'TD_SAZ'),
    ('DMED', 'Unidades de Medida', 'TD_MED'),
    ('DICM', 'Alíquotas de ICMS', 'TD_ICM'),
    ('DIPI', 'Alíquotas de IPI', 'TD_IPI'),
    ('DISS', 'Alíquotas de ISS', 'TD_ISS'),
    ('DIRR', 'Alíquotas de IRRF', 'TD_IRR'),
    ('DIES', 'ICMS Consumidor Estadual', 'TD_IES'),
    ('DIME', 'ICMS Microempresa', 'TD_IME'),
    ('DIRE', 'Reduções de Base do ICMS', 'TD_IRE'),
    ('DIR1', 'Reduções de ICMS 7%', 'TD_IR1'),
    ('DIR2', 'Reduções de ICMS 12%', 'TD_IR2'),
    ('DTRI', 'Situações Tributárias', 'TD_TRI'),
    ('DFIS', 'Classificações Fiscais', 'TD_FIS'),
    ('DCOB', 'Portadores', 'TD_COB'),
    ('DMOE', 'Moedas', 'TD_MOE'),
    ('DGRA', 'Grades', 'TD_GRA'),
    ('DCT1', 'Categoria 1 de Parceiros', 'TD_CT1'),
    ('DSET', 'Setores', 'TD_SET'),
    ('DCT2', 'Categoria 2 de Parceiros', 'TD_CT2'),
    ('DCT3', 'Categoria 3 de Parceiros', 'TD_CT3'),
    ('DCUS', 'Centros de Custo', 'TD_CUS'),
    ('DSER', 'Séries de Documentos', 'TD_SER'),
    ('DLAN', 'Tipos de Lançamento', 'TD_LAN'),
    ('DCAR', 'Cartões', 'TD_CAR'),
    ('DCNC', 'Concorrentes', 'TD_CNC'),
    ('DROS', 'Resultados de Ordem de Serviço', 'TD_ROS'),
    ('DDOC', 'Tipos de Documento', 'TD_DOC'),
    ('DGRU', 'Grupos', 'TD_GRU'),
    ('DCTR', 'Unidades de Negócio', 'TD_CTR'),
    ('DCOL', 'Coletores', 'TD_COL'),
    ('DDOP', 'Documentos a Pagar', 'TD_DOP'),
    ('DCLT', 'Classificações de Atraso', 'TD_CLT'),
    ('DJUS', 'Justificativas de Atraso', 'TD_JUS'),
    ('DMOD', 'Módulos', 'TD_MOD'),
    ('DFIN', 'Financeiras', 'TD_FIN'),
    ('CTA', 'Contas', 'TT_CTA'),
    ('DCON', 'Graus de Relacionamento', 'TD_CON'),
    ('DVTP', 'Tipos de Veículo', 'TD_VTP'),
    ('DVCR', 'Cores de Veículo', 'TD_VCR'),
    ('DDES', 'Tipos de Desconto', 'TD_DES'),
    ('DLIB', 'Liberações', 'TD_LIB'),
    ('DEST', 'Estados', 'TD_EST'),
    ('DVPE', 'Motivos de Venda Perdida', 'TD_VPE'),
    ('DHOM', 'Homologações', 'TD_HOM'),
    ('DNAT', 'Naturezas de Operação', 'TD_NAT'),
    ('DBCO', 'Bancos', 'TD_BCO'),
    ('DCCB', 'Carteiras de Cobrança', 'TD_CCB'),
    ('CRB', 'Carteiras dos Bancos', 'TT_CRB'),
    ('DECB', 'Espécies de Cobrança', 'TD_ECB'),
    ('DINS', 'Instruções de Cobrança', 'TD_INS'),
    ('DMUL', 'Locais de Estoque', 'TD_MUL'),
    ('DPRI', 'Severidades', 'TD_PRI'),
    ('DFUN', 'Funcionalidades de Chamado', 'TD_FUN'),
    ('DCWS', 'Classificações de Chamado e Workflow', 'TD_CWS'),
    ('DCCC', 'Tipos de Conta Corrente', 'TD_CCC'),
    ('DBIC', 'Bicos', 'TD_BIC'),
    ('DECF', 'Impressoras Fiscais', 'TD_ECF'),
    ('DCFP', 'Classificações Fiscais de Prestação', 'TD_CFP'),
    ('DSIT', 'Situações de Tarefa', 'TD_SIT'),
    ('DCFO', 'Códigos Fiscais de Operação', 'TD_CFO'),
    ('DLPC', 'Listas de Produtos Controlados', 'TD_LPC'),
    ('DENT', 'Tipos de Entrega', 'TD_ENT'),
    ('DREG', 'Regiões', 'TD_REG'),
    ('PLA', 'Planos de Pagamento', 'TT_PLA'),
    ('DMON', 'Tipos de Montagem', 'TD_MON'),
    ('DTED', 'Tipos de TED', 'TD_TED'),
    ('NAE', 'Atividades Econômicas (CNAE)', 'TT_NAE'),
    ('NCM', 'NCM', 'TT_NCM'),
    ('SRV', 'Serviços da Lista Municipal', 'TT_SRV'),
    ('DBOM', 'Bombas de Combustível', 'TD_BOM'),
    ('DFCE', 'Fichas de Conteúdo de Exportação', 'TD_FCE'),
    ('DPAI', 'Países', 'TD_PAI'),
    ('DFPS', 'Formas de Prestação de Serviço', 'TD_FPS'),
    ('DMNF', 'Modelos de Nota Fiscal', 'TD_MNF'),
    ('ANP', 'Produtos da ANP', 'TT_ANP'),
    ('WOR', 'Tarefas', 'TT_WOR'),
    ('DRTT', 'Regras de Tributação', 'TD_RTT'),
    ('DOUT', 'Outros Cadastros', 'TD_OUT'),
    ('DSAD', 'Tipos de Serviço Adicional', 'TD_SAD'),
    ('DSTF', 'Situações Tributárias Federais', 'TD_STF'),
    ('DRGC', 'Regimes de Comercialização', 'TD_RGC'),
    ('DFRE', 'Políticas de Frete', 'TD_FRE'),
    ('DPES', 'Tipos de Pesagem', 'TD_PES'),
    ('DMTD', 'Montadoras', 'TD_MTD'),
    ('DVEI', 'Veículos', 'TD_VEI'),
    ('DNIV', 'Níveis', 'TD_NIV'),
    ('DCAI', 'Sangrias e Reforços de Caixa', 'TD_CAI'),
    ('DIMG', 'Grupos de Imagem', 'TD_IMG'),
    ('TPR', 'Tabelas de Preço', 'TT_TPR'),
    ('ENQ', 'Enquadramentos Legais do IPI', 'TT_ENQ'),
    ('CES', 'CEST', 'TT_CES'),
    ('CESXNCM', 'CEST por NCM', 'TT_CESXNCM'),
    ('DMDV', 'Modelos de Veículo', 'TD_MDV'),
    ('DMOT', 'Motores', 'TD_MOT'),
    ('DCORVEI', 'Cores de Veículo da Grade', 'TD_CORVEI'),
    ('DORI', 'Origens de Venda', 'TD_ORI'),
    ('DOM', 'Domínios', 'TT_DOM')
ON CONFLICT (CODTAB) DO NOTHING;

-- Column titles by column name; type, size, decimals and order come from the
-- catalogue, as for the core tables.
CREATE TEMPORARY TABLE TMP_TITULOS_DOM (NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_DOM (NOMCPO, NOMUSU) VALUES
    ('CODTAB', 'Código'),
    ('CLASS1', 'Descrição'),
    ('CL1ATI', 'Ativo'),
    ('CLASS2', 'Descrição'),
    ('CL2ATI', 'Ativo'),
    ('CLASS3', 'Descrição'),
    ('CL3ATI', 'Ativo'),
    ('CLASS4', 'Descrição'),
    ('CL4ATI', 'Ativo'),
    ('DESDEP', 'Descrição'),
    ('DEPATI', 'Ativo'),
    ('DESETI', 'Descrição'),
    ('ETIATI', 'Ativo'),
    ('RBFILE', 'Arquivo do Modelo'),
    ('DESSAZ', 'Descrição'),
    ('SAZATI', 'Ativo'),
    ('DESMED', 'Descrição'),
    ('MEDATI', 'Ativo'),
    ('DESICM', 'Descrição'),
    ('ICMATI', 'Ativo'),
    ('RESICM', 'Alíquota'),
    ('DESIPI', 'Descrição'),
    ('IPIATI', 'Ativo'),
    ('RESIPI', 'Alíquota'),
    ('DESISS', 'Descrição'),
    ('ISSATI', 'Ativo'),
    ('RESISS', 'Alíquota'),
    ('DESIRR', 'Descrição'),
    ('IRRATI', 'Ativo'),
    ('RESIRR', 'Alíquota'),
    ('DESIES', 'Descrição'),
    ('IESATI', 'Ativo'),
    ('RESIES', 'Alíquota'),
    ('DESIME', 'Descrição'),
    ('IMEATI', 'Ativo'),
    ('RESIME', 'Alíquota'),
    ('DESIRE', 'Descrição'),
    ('IREATI', 'Ativo'),
    ('PERRED', 'Percentual de Redução'),
    ('APLCON', 'Aplicação da Redução'),
    ('DESIR1', 'Descrição'),
    ('IR1ATI', 'Ativo'),
    ('PERIR1', 'Percentual de Redução'),
    ('DESIR2', 'Descrição'),
    ('IR2ATI', 'Ativo'),
    ('PERIR2', 'Percentual de Redução'),
    ('DESTRI', 'Descrição'),
    ('TRIATI', 'Ativo'),
    ('DESFIS', 'Descrição'),
    ('FISATI', 'Ativo'),
    ('TIPCOB', 'Tipo de Cobrança'),
    ('DESCOB', 'Descrição'),
    ('COBATI', 'Ativo'),
    ('GERTIT', 'Gera Título'),
    ('DESMOE', 'Descrição'),
    ('MOEATI', 'Ativo'),
    ('DESGRA', 'Descrição'), ('NOMGRA', 'Nome da Grade'), ('CODSUB', 'Subunidade de Estoque'),
    ('GRAATI', 'Ativo'),
    ('TIPGRA', 'Tipo de Grade'),
    ('CODSUB', 'Grupo de Tamanhos'),
    ('NOMCT1', 'Descrição'),
    ('CT1ATI', 'Ativo'),
    ('DESSET', 'Descrição'),
    ('SETATI', 'Ativo'),
    ('NOMCT2', 'Descrição'),
    ('CT2ATI', 'Ativo'),
    ('NOMCT3', 'Descrição'),
    ('CT3ATI', 'Ativo'),
    ('CENCUS', 'Descrição'),
    ('CUSATI', 'Ativo'),
    ('CODSER', 'Série'),
    ('DESSER', 'Descrição'),
    ('SERATI', 'Ativo'),
    ('SERORD', 'Usada em Pedidos'),
    ('TITAVU', 'Usada em Títulos Avulsos'),
    ('MODNOT', 'Modelo do Documento'),
    ('SERDOC', 'Série do Documento'),
    ('OBSLIN', 'Linhas da Observação'),
    ('OBSCOL', 'Colunas da Observação'),
    ('DESLAN', 'Descrição'),
    ('LANATI', 'Ativo'),
    ('DESCAR', 'Descrição'),
    ('CARATI', 'Ativo'),
    ('NOMCNC', 'Descrição'),
    ('CNCATI', 'Ativo'),
    ('DESROS', 'Descrição'),
    ('ROSATI', 'Ativo'),
    ('TIPDOC', 'Tipo de Documento'),
    ('DESDOC', 'Descrição'),
    ('DOCATV', 'Ativo'),
    ('DESGRU', 'Descrição'),
    ('GRUATI', 'Ativo'),
    ('DESCTR', 'Descrição'),
    ('CTRATI', 'Ativo'),
    ('DESCOL', 'Descrição'),
    ('COLATI', 'Ativo'),
    ('DESDOP', 'Descrição'),
    ('DOPATI', 'Ativo'),
    ('DESCLT', 'Descrição'),
    ('CLTATI', 'Ativo'),
    ('DESJUS', 'Descrição'),
    ('JUSATI', 'Ativo'),
    ('DESMOD', 'Descrição'),
    ('MODATI', 'Ativo'),
    ('DESFIN', 'Descrição'),
    ('FINATI', 'Ativo'),
    ('CODFIL', 'Filial'),
    ('NUMCTA', 'Número da Conta'),
    ('TIPCTA', 'Tipo da Conta'),
    ('DESCTA', 'Descrição'),
    ('CTAATI', 'Ativo'),
    ('USOCTA', 'Uso da Conta'),
    ('TITCTA', 'Título da Conta'),
    ('FILPAI', 'Filial da Conta Superior'),
    ('SEQPAI', 'Conta Superior'),
    ('TIPPAI', 'Tipo da Conta Superior'),
    ('DESCON', 'Descrição'),
    ('CONATI', 'Ativo'),
    ('CLACON', 'Classificação'),
    ('TIPCON', 'Tipo de Contato'),
    ('DESVTP', 'Descrição'),
    ('VTPATI', 'Ativo'),
    ('DESCOR', 'Descrição'),
    ('CORATI', 'Ativo'),
    ('TIPDES', 'Descrição'),
    ('DESLIB', 'Descrição'),
    ('LIBATI', 'Ativo'),
    ('ESTADO', 'UF'),
    ('NOMEST', 'Descrição'),
    ('ESTATI', 'Ativo'),
    ('PERREP', '% do Representante'),
    ('ESTIBG', 'Código IBGE'),
    ('MOTVPE', 'Motivo'),
    ('VPEATI', 'Ativo'),
    ('DESHOM', 'Descrição'),
    ('HOMATI', 'Ativo'),
    ('NATURE', 'Natureza'),
    ('NATATI', 'Ativo'),
    ('TIPNAT', 'Tipo de Natureza'),
    ('NOMBCO', 'Banco'),
    ('BCOATI', 'Ativo'),
    ('DESCCB', 'Descrição'),
    ('CCBATI', 'Ativo'),
    ('DESCRB', 'Descrição'),
    ('CRBATI', 'Ativo'),
    ('CODBCO', 'Banco'),
    ('DESECB', 'Descrição'),
    ('ECBATI', 'Ativo'),
    ('DESINS', 'Descrição'),
    ('INSATI', 'Ativo'),
    ('DESMUL', 'Descrição'),
    ('MULATI', 'Ativo'),
    ('DESPRI', 'Descrição'),
    ('PRIATI', 'Ativo'),
    ('DESFUN', 'Descrição'),
    ('FUNATI', 'Ativo'),
    ('DESCWS', 'Descrição'),
    ('CWSATI', 'Ativo'),
    ('TIPCWS', 'Tipo'),
    ('DESCCC', 'Descrição'),
    ('CCCATI', 'Ativo'),
    ('PENCCC', 'Aceita Pendências'),
    ('DESBIC', 'Descrição'),
    ('BICATI', 'Ativo'),
    ('DESECF', 'Descrição'),
    ('ECFATI', 'Ativo'),
    ('DESCFP', 'Descrição'),
    ('CFPATI', 'Ativo'),
    ('DESSIT', 'Descrição'),
    ('SITATI', 'Ativo'),
    ('DESCFO', 'Descrição'),
    ('CFOATI', 'Ativo'),
    ('DESLPC', 'Descrição'),
    ('LPCATI', 'Ativo'),
    ('TIPRCE', 'Receita Retida'),
    ('TIPENT', 'Tipo de Entrega'),
    ('DESENT', 'Descrição'),
    ('ENTATI', 'Ativo'),
    ('PRZENT', 'Prazo de Entrega'),
    ('ENTFIL', 'Filial da Reserva'),
    ('REGIAO', 'Região'),
    ('REGATI', 'Ativo'),
    ('FILPGT', 'Filial do Plano'),
    ('CODPGT', 'Plano'),
    ('DESPGT', 'Descrição'),
    ('APEPGT', 'Apelido'),
    ('SIGNAT', 'Assinatura'),
    ('APLICA', 'Aplicação'),
    ('PROPOR', 'Proporcional'),
    ('RENEGO', 'Renegociação'),
    ('CODCOB', 'Portador'),
    ('USADIN', 'Aceita Dinheiro'),
    ('USACAM', 'Aceita Cartão de Débito'),
    ('USACRE', 'Aceita Cartão de Crédito'),
    ('USACHE', 'Aceita Cheque'),
    ('USATEF', 'Aceita TEF'),
    ('USAC_C', 'Aceita Conta Corrente'),
    ('USAOUT', 'Aceita Outros Meios'),
    ('CARONL', 'Cartão On-line'),
    ('DESMON', 'Descrição'),
    ('MONATI', 'Ativo'),
    ('DESTED', 'Descrição'),
    ('TEDATI', 'Ativo'),
    ('SECNAE', 'Sequência'),
    ('CODNAE', 'CNAE'),
    ('NOMNAE', 'Descrição'),
    ('NIVNAE', 'Nível'),
    ('CODNCM', 'NCM'),
    ('DESNCM', 'Descrição'),
    ('NCMATI', 'Ativo'),
    ('CODSRV', 'Serviço'),
    ('DESSRV', 'Descrição'),
    ('DESBOM', 'Descrição'),
    ('BOMATI', 'Ativo'),
    ('DESFCE', 'Descrição'),
    ('FCEATI', 'Ativo'),
    ('CODPAI', 'País'),
    ('DESPAI', 'Descrição'),
    ('DESFPS', 'Descrição'),
    ('FPSATI', 'Ativo'),
    ('DESMNF', 'Descrição'),
    ('MNFATI', 'Ativo'),
    ('CODANP', 'Código ANP'),
    ('DESANP', 'Descrição'),
    ('SEQUEN', 'Sequência'),
    ('TITWOR', 'Título'),
    ('FLGMOD', 'Tarefa Modelo'),
    ('FILPED', 'Filial do Pedido'),
    ('TIPPED', 'Tipo do Pedido'),
    ('NUMPED', 'Número do Pedido'),
    ('ITEPED', 'Item do Pedido'),
    ('FLGSIT', 'Situação'),
    ('DESRTT', 'Descrição'),
    ('RTTATI', 'Ativo'),
    ('TIPOUT', 'Tipo de Cadastro'),
    ('DESOUT', 'Descrição'),
    ('OUTATI', 'Ativo'),
    ('DESSAD', 'Descrição'),
    ('SADATI', 'Ativo'),
    ('SUGORC', 'Sugerido no Orçamento'),
    ('TIPVAL', 'Unidade da Validade'),
    ('VALIDA', 'Validade'),
    ('DESSTF', 'Descrição'),
    ('STFATI', 'Ativo'),
    ('DESRGC', 'Descrição'),
    ('RGCATI', 'Ativo'),
    ('DESFRE', 'Descrição'),
    ('FREATI', 'Ativo'),
    ('DESPES', 'Descrição'),
    ('PESATI', 'Ativo'),
    ('DESMTD', 'Descrição'),
    ('MTDATI', 'Ativo'),
    ('DESVEI', 'Descrição'),
    ('VEIATI', 'Ativo'),
    ('PLACAS', 'Placa'),
    ('CODMTD', 'Montadora'),
    ('CODFRE', 'Política de Frete'),
    ('PESMAX', 'Peso Máximo'),
    ('DESNIV', 'Descrição'),
    ('NIVATI', 'Ativo'),
    ('DESCAI', 'Descrição'),
    ('CAIATI', 'Ativo'),
    ('DESIMG', 'Descrição'),
    ('IMGATI', 'Ativo'),
    ('CODPRE', 'Tabela'),
    ('DESPRE', 'Descrição'),
    ('VAREJO', 'Finalidade'),
    ('FILDES', 'Filial de Destino'),
    ('ATU_EM', 'Atualizado em'),
    ('CODENQ', 'Enquadramento'),
    ('DESENQ', 'Descrição'),
    ('CODCES', 'CEST'),
    ('DESCES', 'Descrição'),
    ('CESATI', 'Ativo'),
    ('DESMDV', 'Descrição'),
    ('MDVATI', 'Ativo'),
    ('CODVEI', 'Veículo'),
    ('DESCMO', 'Descrição'),
    ('MTOATI', 'Ativo'),
    ('CILIND', 'Cilindrada'),
    ('ORIVEN', 'Origem da Venda'),
    ('CODARQ', 'Tabela'),
    ('NOMCPO', 'Campo'),
    ('CODSTR', 'Código'),
    ('CODCHR', 'Código Caractere'),
    ('CODINT', 'Código Numérico'),
    ('DESDOM', 'Descrição');

-- The domain tables; COMPLETA marks those whose every column is described here (the
-- others are shared with other scripts, which describe their own columns).
CREATE TEMPORARY TABLE TMP_TABELAS_DOM (PATH VARCHAR(30), COMPLETA CHAR(1));
INSERT INTO TMP_TABELAS_DOM (PATH, COMPLETA) VALUES
    ('TD_CL1', 'T'), ('TD_CL2', 'T'), ('TD_CL3', 'T'), ('TD_CL4', 'T'), ('TD_DEP', 'F'), ('TD_ETI', 'T'),
    ('TD_SAZ', 'T'), ('TD_MED', 'T'), ('TD_ICM', 'T'), ('TD_IPI', 'T'), ('TD_ISS', 'T'), ('TD_IRR', 'T'),
    ('TD_IES', 'T'), ('TD_IME', 'T'), ('TD_IRE', 'F'), ('TD_IR1', 'T'), ('TD_IR2', 'T'), ('TD_TRI', 'T'),
    ('TD_FIS', 'T'), ('TD_COB', 'F'), ('TD_MOE', 'T'), ('TD_GRA', 'T'), ('TD_CT1', 'T'), ('TD_SET', 'T'),
    ('TD_CT2', 'T'), ('TD_CT3', 'T'), ('TD_CUS', 'T'), ('TD_SER', 'F'), ('TD_LAN', 'T'), ('TD_CAR', 'T'),
    ('TD_CNC', 'T'), ('TD_ROS', 'T'), ('TD_DOC', 'T'), ('TD_GRU', 'T'), ('TD_CTR', 'T'), ('TD_COL', 'T'),
    ('TD_DOP', 'T'), ('TD_CLT', 'T'), ('TD_JUS', 'T'), ('TD_MOD', 'T'), ('TD_FIN', 'T'), ('TT_CTA', 'T'),
    ('TD_CON', 'T'), ('TD_VTP', 'T'), ('TD_VCR', 'T'), ('TD_DES', 'T'), ('TD_LIB', 'T'), ('TD_EST', 'F'),
    ('TD_VPE', 'T'), ('TD_HOM', 'T'), ('TD_NAT', 'F'), ('TD_BCO', 'T'), ('TD_CCB', 'T'), ('TT_CRB', 'T'),
    ('TD_ECB', 'T'), ('TD_INS', 'T'), ('TD_MUL', 'F'), ('TD_PRI', 'T'), ('TD_FUN', 'T'), ('TD_CWS', 'T'),
    ('TD_CCC', 'T'), ('TD_BIC', 'T'), ('TD_ECF', 'T'), ('TD_CFP', 'F'), ('TD_SIT', 'T'), ('TD_CFO', 'T'),
    ('TD_LPC', 'T'), ('TD_ENT', 'F'), ('TD_REG', 'F'), ('TT_PLA', 'F'), ('TD_MON', 'T'), ('TD_TED', 'T'),
    ('TT_NAE', 'T'), ('TT_NCM', 'F'), ('TT_SRV', 'T'), ('TD_BOM', 'T'), ('TD_FCE', 'T'), ('TD_PAI', 'T'),
    ('TD_FPS', 'T'), ('TD_MNF', 'T'), ('TT_ANP', 'T'), ('TT_WOR', 'F'), ('TD_RTT', 'T'), ('TD_OUT', 'T'),
    ('TD_SAD', 'F'), ('TD_STF', 'T'), ('TD_RGC', 'F'), ('TD_FRE', 'F'), ('TD_PES', 'F'), ('TD_MTD', 'T'),
    ('TD_VEI', 'F'), ('TD_NIV', 'T'), ('TD_CAI', 'T'), ('TD_IMG', 'T'), ('TT_TPR', 'F'), ('TT_ENQ', 'T'),
    ('TT_CES', 'T'), ('TT_CESXNCM', 'T'), ('TD_MDV', 'T'), ('TD_MOT', 'T'), ('TD_CORVEI', 'T'), ('TD_ORI', 'T'),
    ('TT_DOM', 'F');

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN,
                    CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT ARQ.CODTAB,
       TIT.NOMCPO,
       TIT.NOMUSU,
       TIT.NOMCPO,
       'N',
       CASE
         WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
         WHEN COL.DATA_TYPE LIKE 'timestamp%' OR COL.DATA_TYPE = 'date' THEN 'D'
         WHEN COL.DATA_TYPE = 'text' THEN 'M'
         ELSE 'C'
       END,
       'F',
       1,
       COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION),
       COALESCE(COL.NUMERIC_SCALE, 0)
  FROM TMP_TABELAS_DOM TAB
       INNER JOIN TT_ARQ ARQ ON ARQ.PATH = TAB.PATH
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
              AND COL.TABLE_NAME = LOWER(TAB.PATH)
       INNER JOIN TMP_TITULOS_DOM TIT ON TIT.NOMCPO = UPPER(COL.COLUMN_NAME)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

-- Every column of the tables described here must have its title.
DO $$
DECLARE
    faltando TEXT;
BEGIN
    SELECT STRING_AGG(UPPER(COL.TABLE_NAME) || '.' || UPPER(COL.COLUMN_NAME), ', ')
      INTO faltando
      FROM TMP_TABELAS_DOM TAB
           INNER JOIN TT_ARQ ARQ ON ARQ.PATH = TAB.PATH
           INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
                   ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
                  AND COL.TABLE_NAME = LOWER(TAB.PATH)
     WHERE TAB.COMPLETA = 'T'
       AND NOT EXISTS (SELECT 1 FROM TT_LAY LAY
                        WHERE LAY.CODTAB = ARQ.CODTAB
                          AND LAY.NOMCPO = UPPER(COL.COLUMN_NAME));
    IF faltando IS NOT NULL THEN
        RAISE EXCEPTION 'Campos sem título no dicionário: %', faltando;
    END IF;
END
$$;

DROP TABLE TMP_TITULOS_DOM;
DROP TABLE TMP_TABELAS_DOM;
