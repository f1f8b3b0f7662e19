-- Demonstration store: one branch, its users and their rights, the permission
-- catalogue and the data dictionary of the core tables.
-- Runs once, after the schema scripts, on an empty database.

SET client_encoding = 'UTF8';

-- ---------------------------------------------------------------------------
-- Branch 001
-- ---------------------------------------------------------------------------
INSERT INTO TD_FIL (CODFIL, NOMFIL, RAZSOC, CGCFIL, IE_FIL, FILATI,
                    ENDERE, NUMERO, COMPLE, BAIRRO, UFLOJA, DDDFIL, FONFIL,
                    PATPED, PREVEN, DAVFIS, DAVNFS, PAFECF, DIGITACAO_ATACADO, TIPCOM,
                    REGTRI, TRISIM, TIPLUC, REGESP, SUBSTITUTA, BASICM_MAJ, RED_CF,
                    DESIPI, DESIPITRA, PERCRE, ALISIM_ICMS, VENPIS, VENCOF, PERSOC,
                    PEROPE, PEROPEFIX, RE8020, SERRPS,
                    MUL_TIPENT0, MUL_TIPENT1, MUL_TIPENT2, MUL_TIPENT3, MUL_TIPENT4,
                    MUL_TIPENT5, MUL_TIPENT7)
VALUES ('001', 'NORVEL TINTAS E MATERIAIS', 'NORVEL TINTAS E MATERIAIS DE CONSTRUCAO LTDA',
        '47326581000110', '110042490114', 'T',
        'AVENIDA DAS TINTAS', '1500', 'LOJA 1', 'CENTRO', 'SP', '11', '32145600',
        'C:\NORVEL\PEDIDOS\', 'T', 'T', 'T', 'F', 'F', 'V',
        'N', NULL, 'P', 0, 'T', 'F', 'T',
        'F', 'F', 'T', 0, 0.65, 3.00, 9.00,
        12.00, 8.00, 'F', 'U',
        0, 0, 0, 0, 0,
        0, 0);

-- ---------------------------------------------------------------------------
-- Users: the master user (login equal to the schema owner), a seller and a
-- supervisor. Passwords are kept as the upper-case MD5 of the password.
-- ---------------------------------------------------------------------------
INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, NOMUSU, CODEXT, CSENHA, SENHA1, SENHA2,
                    VALSEN, NIVUSU, SIGNAT, FILATV, E_MAIL, PERCOM, SUPMAX, LIMCRE,
                    CFGINI, USANDB)
VALUES ('001', '  1', 'NORVEL', 'ADMINISTRADOR NORVEL', NULL, UPPER(MD5('norvel')), NULL, NULL,
        NULL, 0, 2, NULL, 'admin@norveltintas.com.br', 0, 0, 0,
        'F', 'F'),
       ('001', '  2', 'VENDEDOR', 'VENDEDOR DE DEMONSTRAÇÃO', '0000000002', UPPER(MD5('vendedor')), NULL, NULL,
        NULL, 2, 2, '001', 'vendedor@norveltintas.com.br', 1.5, 5, 0,
        'F', 'F'),
       ('001', '  3', 'SUPERVISOR', 'SUPERVISOR DE DEMONSTRAÇÃO', '0000000003', UPPER(MD5('supervisor')), NULL, NULL,
        NULL, 0, 2, NULL, 'supervisor@norveltintas.com.br', 0.5, 0, 5000,
        'F', 'F');

-- ---------------------------------------------------------------------------
-- Permission catalogue
-- ---------------------------------------------------------------------------
INSERT INTO TD_PRM (NUMPRM, DESPRM) VALUES
    (  1, 'Cadastrar parceiro'),
    (  2, 'Definir fornecedor, transportador, produtor, indicador, indicador de venda e representante'),
    (  3, 'Acessar informações dos produtos'),
    ( 25, 'Supervisionar DAV/Pré-Venda'),
    ( 29, 'Acessar a tela de DAV/Pré-Venda'),
    ( 31, 'Liberar cliente com restrição de crédito'),
    ( 32, 'Alterar contato em cliente'),
    ( 38, 'Consultar vendas'),
    ( 40, 'Saldo de Estoque'),
    ( 45, 'Altera Limite de C/C'),
    ( 75, 'Reservar mercadoria sem supervisor'),
    ( 83, 'Separação'),
    (112, 'Visualizar lucratividade'),
    (116, 'Acessar o sistema em mais de uma estação ao mesmo tempo'),
    (124, 'Vender com tabela de preço diferente da estação'),
    (139, 'Simulação de Recebimentos'),
    (141, 'Renegociar contas a receber'),
    (142, 'Definir credit score'),
    (147, 'Ver pagamentos a funcionários'),
    (148, 'Ativar/Desativar Parceiro'),
    (150, 'Recalcular saldo'),
    (151, 'Autorizar desconto acima do máximo do produto'),
    (152, 'Definir parceiro especial'),
    (155, 'Definir vínculo'),
    (156, 'Definir código alternativo único'),
    (157, 'Visualizar Endereços de Parceiros Especiais'),
    (158, 'Visualizar Dados Financeiros e de Conta Corrente'),
    (159, 'Alterar Dados Financeiros e de Conta Corrente'),
    (160, 'Alterar categorias'),
    (161, 'Gerar Cobrança'),
    (164, 'Definir prospecção'),
    (165, 'Define plano padrão'),
    (166, 'Define portador padrão'),
    (167, 'Define vendedor padrão'),
    (168, 'Acessar DAV de outra filial'),
    (169, 'Autorizar venda sem estoque'),
    (176, 'Conferência com visualização da quantidade contada'),
    (180, 'Alterar tabela de preço do DAV'),
    (191, 'Alterar endereço preferencial'),
    (192, 'Alterar desconto por valor de compra'),
    (193, 'Cadastrar veículos'),
    (194, 'Alterar configurações da estação'),
    (195, 'Alterar cliente da nota fiscal'),
    (196, 'Alterar o tipo de um lançamento de C/C'),
    (197, 'Mudar o valor de um lançamento de C/C, registrando a diferença para o usuário do caixa'),
    (198, 'Alterar bônus'),
    (201, 'Visualizar Dados de Produtos'),
    (203, 'Relatório de Separação'),
    (208, 'Vender produto controlado'),
    (213, 'Aceitar venda fora do plano'),
    (214, 'Pesquisar e copiar DAV'),
    (218, 'Concluir item de OS'),
    (222, 'Alterar cliente venda ao consumidor'),
    (235, 'Imprimir etiquetas de produtos'),
    (237, 'Autorizar desconto ou acréscimo fora do plano'),
    (251, 'Autorizar Venda sob Encomenda'),
    (255, 'Alterar plano padrão do cliente'),
    (258, 'Logar em filial desativada'),
    (260, 'Realizar troca de vendedor'),
    (261, 'Desativar endereço'),
    (262, 'Abrir orçamentos de outros vendedores'),
    (265, 'Selecionar filial para reserva'),
    (280, 'Cadastro de parceiro'),
    (286, 'Resumo de Débitos'),
    (306, 'Conferência de Mercadorias'),
    (309, 'Vendas Perdidas'),
    (310, 'Acesso ao Norvel Vantis Order'),
    (312, 'Acessar produtos similares'),
    (323, 'Consultar Histórico de Parceiro'),
    (324, 'Acesso a Movimentação de DAV'),
    (331, 'Alterar indicador da venda'),
    (333, 'Autorizar série não permitida para os produtos'),
    (345, 'Controle de Vendas no E-Commerce'),
    (363, 'Modificar termos dos serviços adicionais ao vender'),
    (364, 'Acessar tela de venda de serviços adicionais avulsos'),
    (365, 'Acessar tela de consulta de serviços adicionais pós-venda'),
    (369, 'Vender produto sob encomenda com outro tipo de entrega'),
    (370, 'Acessar referências de crédito'),
    (371, 'Acessar histórico de vendas simplificado'),
    (372, 'Autorizar venda do produto em DAV como encomenda'),
    (373, 'Autorizar venda de lote ponta de estoque'),
    (374, 'Resgatar Bônus'),
    (375, 'Autorizar lançamento avulso de bônus'),
    (378, 'Alterar limite de crédito'),
    (391, 'Autorizar venda sem estoque do lote'),
    (393, 'Editar Observação de Parceiro'),
    (398, 'Informar quantidade maior que 1 na digitação rápida'),
    (399, 'Alterar Tipo de Entrega de Venda Sob Encomenda para Apenas Orçamento'),
    (418, 'Acessar a edição de Report de DAV'),
    (421, 'Alterar Contato para Retirar Produtos na Loja'),
    (424, 'Autorizar desconto acima do ideal do produto'),
    (428, 'Saldo Por Grade'),
    (431, 'Autorizar Conferência de Separações com Diferença no Delivery'),
    (433, 'Alterar valor de frete'),
    (454, 'Permite editar preço de campanhas, para maior'),
    (455, 'Permite editar preço de campanhas, para menor');

-- ---------------------------------------------------------------------------
-- Rights. The master user holds every permission by being the schema owner
-- and needs no rows here.
-- ---------------------------------------------------------------------------
-- Seller: log in, issue DAVs and consult what a sale needs.
INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT)
SELECT '001', '  2', NUMPRM, 'S'
  FROM TD_PRM
 WHERE NUMPRM IN (1, 3, 29, 32, 40, 201, 214, 309, 310, 312, 323, 371, 428);

-- Supervisor: everything in the catalogue except logging in twice and
-- editing the DAV report templates.
INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT)
SELECT '001', '  3', NUMPRM, 'S'
  FROM TD_PRM
 WHERE NUMPRM NOT IN (116, 418);

-- ---------------------------------------------------------------------------
-- Data dictionary of the core tables
-- ---------------------------------------------------------------------------
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('DFIL', 'Filiais',                  'TD_FIL'),
    ('USU',  'Usuários',                 'TT_USU'),
    ('DPRM', 'Permissões',               'TD_PRM'),
    ('PUS',  'Permissões de Usuário',    'TT_PUS'),
    ('INI',  'Configurações de Usuário', 'TT_INI'),
    ('COD',  'Contadores',               'TT_COD'),
    ('ARQ',  'Tabelas do Sistema',       'TT_ARQ'),
    ('LAY',  'Campos das Tabelas',       'TT_LAY');

-- Column titles; type, size, decimals and order are taken from the catalogue
-- so that they always match the tables as created.
CREATE TEMPORARY TABLE TMP_TITULOS (CODTAB VARCHAR(15), NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));

INSERT INTO TMP_TITULOS (CODTAB, NOMCPO, NOMUSU) VALUES
    ('DFIL', 'CODFIL', 'Filial'),
    ('DFIL', 'NOMFIL', 'Nome da Filial'),
    ('DFIL', 'RAZSOC', 'Razão Social'),
    ('DFIL', 'CGCFIL', 'CNPJ'),
    ('DFIL', 'IE_FIL', 'Inscrição Estadual'),
    ('DFIL', 'FILATI', 'Ativa'),
    ('DFIL', 'ENDERE', 'Endereço'),
    ('DFIL', 'NUMERO', 'Número'),
    ('DFIL', 'COMPLE', 'Complemento'),
    ('DFIL', 'BAIRRO', 'Bairro'),
    ('DFIL', 'CODCID', 'Município'),
    ('DFIL', 'UFLOJA', 'UF'),
    ('DFIL', 'DDDFIL', 'DDD'),
    ('DFIL', 'FONFIL', 'Telefone'),
    ('DFIL', 'IMGFIL', 'Imagem Padrão'),
    ('DFIL', 'CODDEP', 'Depósito'),
    ('DFIL', 'PATPED', 'Diretório de Integração com o CheckOut'),
    ('DFIL', 'PREVEN', 'Permite Pré-Venda'),
    ('DFIL', 'DAVFIS', 'Emite DAV Fiscal'),
    ('DFIL', 'DAVNFS', 'Emite DAV Não Fiscal'),
    ('DFIL', 'PAFECF', 'Filial PAF-ECF'),
    ('DFIL', 'DIGITACAO_ATACADO', 'Digitação Atacado'),
    ('DFIL', 'TIPCOM', 'Tipo de Comércio'),
    ('DFIL', 'SERVID', 'Servidor do Banco'),
    ('DFIL', 'DATBAS', 'Banco de Dados'),
    ('DFIL', 'PORTA_DB', 'Porta do Banco'),
    ('DFIL', 'REGTRI', 'Regime Tributário'),
    ('DFIL', 'TRISIM', 'Tributação Simples'),
    ('DFIL', 'TIPLUC', 'Tipo de Lucro'),
    ('DFIL', 'REGESP', 'Regime Especial'),
    ('DFIL', 'SUBSTITUTA', 'Substituto Tributário'),
    ('DFIL', 'BASICM_MAJ', 'Base de ICMS Majorada'),
    ('DFIL', 'RED_CF', 'Redução Consumidor Final'),
    ('DFIL', 'DESIPI', 'Destaca IPI'),
    ('DFIL', 'DESIPITRA', 'Destaca IPI na Transferência'),
    ('DFIL', 'PERCRE', 'Permite Crédito Simples'),
    ('DFIL', 'ALISIM_ICMS', 'Alíquota Crédito Simples'),
    ('DFIL', 'VENPIS', 'Alíquota PIS'),
    ('DFIL', 'VENCOF', 'Alíquota COFINS'),
    ('DFIL', 'PERSOC', 'Alíquota CSLL'),
    ('DFIL', 'PEROPE', '% Despesa Variável'),
    ('DFIL', 'PEROPEFIX', '% Despesa Fixa'),
    ('DFIL', 'RE8020', 'Regime 80/20'),
    ('DFIL', 'OBS_DES_ST', 'Observação ICMS-ST'),
    ('DFIL', 'SERRPS', 'Série RPS'),
    ('DFIL', 'MUL_TIPENT0', 'Estoque Cliente Leva'),
    ('DFIL', 'MUL_TIPENT1', 'Estoque Entrega Direta'),
    ('DFIL', 'MUL_TIPENT2', 'Estoque Loja Entrega'),
    ('DFIL', 'MUL_TIPENT3', 'Estoque Retira no Depósito'),
    ('DFIL', 'MUL_TIPENT4', 'Estoque Em Outra Loja'),
    ('DFIL', 'MUL_TIPENT5', 'Estoque Entrega Futura'),
    ('DFIL', 'MUL_TIPENT7', 'Estoque Venda sob Encomenda'),
    ('DFIL', 'TESFIL', 'Filial da Conta Tesouraria'),
    ('DFIL', 'TESSEQ', 'Conta Tesouraria'),
    ('DFIL', 'TESTIP', 'Tipo da Conta Tesouraria'),
    ('DFIL', 'FIL_CT', 'Filial da Conta Cheque-Troco'),
    ('DFIL', 'SEQ_CT', 'Conta Cheque-Troco'),
    ('DFIL', 'TIP_CT', 'Tipo da Conta Cheque-Troco'),

    ('USU', 'FILUSU', 'Filial do Usuário'),
    ('USU', 'CODUSU', 'Código do Usuário'),
    ('USU', 'APEUSU', 'Apelido'),
    ('USU', 'NOMUSU', 'Nome do Usuário'),
    ('USU', 'CODEXT', 'Código Externo'),
    ('USU', 'CSENHA', 'Senha'),
    ('USU', 'SENHA1', 'Senha Anterior 1'),
    ('USU', 'SENHA2', 'Senha Anterior 2'),
    ('USU', 'VALSEN', 'Validade da Senha'),
    ('USU', 'NIVUSU', 'Nível'),
    ('USU', 'SIGNAT', 'Assinatura'),
    ('USU', 'FILATV', 'Filial de Trabalho'),
    ('USU', 'FILCLI', 'Filial do Parceiro'),
    ('USU', 'CODCLI', 'Parceiro'),
    ('USU', 'E_MAIL', 'E-mail'),
    ('USU', 'PERCOM', '% Comissão'),
    ('USU', 'SUPMAX', '% Desconto Máximo'),
    ('USU', 'LIMCRE', 'Limite de Liberação de Crédito'),
    ('USU', 'CODCTR', 'Unidade de Negócios'),
    ('USU', 'CFGINI', 'Configuração no Banco'),
    ('USU', 'FILINI', 'Filial do Usuário Modelo'),
    ('USU', 'CODINI', 'Usuário Modelo'),
    ('USU', 'USANDB', 'Usuário do Norvel BI'),
    ('USU', 'PATNDB', 'Diretório de Consultas'),

    ('DPRM', 'NUMPRM', 'Permissão'),
    ('DPRM', 'DESPRM', 'Descrição da Permissão'),

    ('PUS', 'FILUSU', 'Filial do Usuário'),
    ('PUS', 'CODUSU', 'Código do Usuário'),
    ('PUS', 'NUMPRM', 'Permissão'),
    ('PUS', 'PERMIT', 'Permitido'),

    ('INI', 'FILUSU', 'Filial do Usuário'),
    ('INI', 'CODUSU', 'Código do Usuário'),
    ('INI', 'MODULO', 'Módulo'),
    ('INI', 'REGINI', 'Configuração'),

    ('COD', 'CODTAB', 'Tabela'),
    ('COD', 'FILCOD', 'Filial'),
    ('COD', 'CODSER', 'Série'),
    ('COD', 'ULTCOD', 'Último Código'),

    ('ARQ', 'CODTAB', 'Código da Tabela'),
    ('ARQ', 'NOMTAB', 'Nome da Tabela'),
    ('ARQ', 'PATH', 'Nome Físico'),

    ('LAY', 'CODTAB', 'Código da Tabela'),
    ('LAY', 'NOMCPO', 'Nome do Campo'),
    ('LAY', 'NOMUSU', 'Título do Campo'),
    ('LAY', 'EXPRES', 'Expressão'),
    ('LAY', 'TIPFIL', 'Tipo de Filtro'),
    ('LAY', 'TIPCPO', 'Tipo do Campo'),
    ('LAY', 'OUJOIN', 'Junção Externa'),
    ('LAY', 'NUMDOM', 'Tamanho do Domínio'),
    ('LAY', 'ARQLIS', 'Tabela da Lista'),
    ('LAY', 'CODLIS', 'Junção da Lista'),
    ('LAY', 'DESLIS', 'Descrição da Lista'),
    ('LAY', 'CODGRU', 'Grupo'),
    ('LAY', 'SEQUEN', 'Sequência'),
    ('LAY', 'TAMCPO', 'Tamanho'),
    ('LAY', 'NUMDEC', 'Decimais');

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN,
                    CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT TIT.CODTAB,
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
  FROM TMP_TITULOS TIT
       INNER JOIN TT_ARQ ARQ ON ARQ.CODTAB = TIT.CODTAB
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
              AND COL.TABLE_NAME = LOWER(ARQ.PATH)
              AND COL.COLUMN_NAME = LOWER(TIT.NOMCPO);

-- Every column of the dictionary's tables must have its title, and every
-- title must name an existing column.
DO $$
DECLARE
    faltando TEXT;
BEGIN
    SELECT STRING_AGG(UPPER(COL.TABLE_NAME) || '.' || UPPER(COL.COLUMN_NAME), ', ')
      INTO faltando
      FROM TT_ARQ ARQ
           INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
                   ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
                  AND COL.TABLE_NAME = LOWER(ARQ.PATH)
     WHERE NOT EXISTS (SELECT 1 FROM TT_LAY LAY
                        WHERE LAY.CODTAB = ARQ.CODTAB
                          AND LAY.NOMCPO = UPPER(COL.COLUMN_NAME));
    IF faltando IS NOT NULL THEN
        RAISE EXCEPTION 'Campos sem título no dicionário: %', faltando;
    END IF;

    SELECT STRING_AGG(TIT.CODTAB || '.' || TIT.NOMCPO, ', ')
      INTO faltando
      FROM TMP_TITULOS TIT
     WHERE NOT EXISTS (SELECT 1 FROM TT_LAY LAY
                        WHERE LAY.CODTAB = TIT.CODTAB
                          AND LAY.NOMCPO = TIT.NOMCPO);
    IF faltando IS NOT NULL THEN
        RAISE EXCEPTION 'Títulos de campos inexistentes: %', faltando;
    END IF;
END
$$;

DROP TABLE TMP_TITULOS;
