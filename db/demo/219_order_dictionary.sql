-- Data dictionary of the product, price and document tables filled by the demo
-- scripts 200 to 210: the table names and the titles, types and sizes of their columns.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('RES', 'Restrições de Crédito', 'TT_RES'),
    ('MAR', 'Marcas', 'TT_MAR'),
    ('DAMB', 'Ambientes', 'TD_AMB'),
    ('LOT', 'Lotes', 'TT_LOT'),
    ('SLO', 'Saldos por Lote', 'TT_SLO'),
    ('IUF', 'Impostos dos Produtos por Estado', 'TT_IUF'),
    ('IMU', 'Impostos Municipais dos Produtos', 'TT_IMU'),
    ('SAD', 'Serviços Adicionais dos Produtos', 'TT_SAD'),
    ('PRE', 'Preços', 'TT_PRE'),
    ('CPM', 'Campanhas Promocionais', 'TT_CPM'),
    ('FILXPLA', 'Filiais dos Planos de Pagamento', 'TT_FILXPLA'),
    ('DAPR', 'Motivos de Aprovação', 'TD_APR'),
    ('FRP', 'Preços de Frete por Região', 'TT_FRP'),
    ('DPO', 'Despesas Operacionais', 'TT_DPO'),
    ('PRJ', 'Projetos', 'TT_PRJ'),
    ('ORC', 'DAV/Pré-Venda', 'TT_ORC'),
    ('POR', 'Parcelas do DAV', 'TT_POR'),
    ('SAV', 'Serviços Adicionais Vendidos', 'TT_SAV'),
    ('WOR', 'Tarefas', 'TT_WOR'),
    ('IORXDET', 'Detalhes dos Itens de DAV', 'TT_IORXDET'),
    ('IORXCPR', 'Campanhas de Desconto dos Itens', 'TT_IORXCPR'),
    ('VDD', 'Vendedores do DAV', 'TT_VDD'),
    ('VEN', 'Vendas', 'TT_VEN'),
    ('IVE', 'Itens de Venda', 'TT_IVE'),
    ('LORC', 'Histórico de Alterações do DAV', 'TL_ORC'),
    ('AUT', 'Solicitações de Autorização', 'TT_AUT'),
    ('DESP', 'Espécies de Volumes', 'TD_ESP')
ON CONFLICT (CODTAB) DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_ORC (NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_ORC (NOMCPO, NOMUSU) VALUES
    -- partners and addresses
    ('FILCLI', 'Filial do Parceiro'), ('CODCLI', 'Parceiro'), ('NOMCLI', 'Nome'), ('ULTNOM', 'Sobrenome'),
    ('FLGTIP', 'Tipo de Pessoa'), ('NUMDOC', 'Documento'), ('INSEST', 'Inscrição Estadual'),
    ('TIPDOC', 'Tipo de Documento'), ('CODSEX', 'Sexo'), ('ESTCIV', 'Estado Civil'), ('DATNAS', 'Nascimento'),
    ('ISENTO', 'Consumidor Final'), ('CONTRIBUINTE', 'Contribuinte'), ('SIMPLE', 'Simples'),
    ('ENTISE', 'Entidade Isenta'), ('CONJUG', 'Cônjuge/Contato'), ('E_MCON', 'E-mail'),
    ('CATEG1', 'Categoria 1'), ('CATEG2', 'Categoria 2'), ('CATEG3', 'Categoria 3'),
    ('VALOR1', 'Limite de Crédito'), ('LIMPAR', 'Parcela Máxima'), ('FILPLA', 'Filial do Plano'),
    ('CODPLA', 'Plano Padrão'), ('FILVEN', 'Filial do Vendedor'), ('CODVEN', 'Vendedor'),
    ('FILPAR', 'Filial do Parceiro'), ('CODPAR', 'Parceiro'), ('TIPPAR', 'Papel'),
    ('CODFIL', 'Filial'), ('NUMEND', 'Endereço'), ('TIPEND', 'Tipo de Endereço'), ('ENDCOB', 'Cobrança'),
    ('ENDCOR', 'Correspondência'), ('USA_NF', 'Usa NF'), ('ENDERE', 'Logradouro'), ('NUMERO', 'Número'),
    ('COMPLE', 'Complemento'), ('BAIRRO', 'Bairro'), ('CODCEP', 'CEP'), ('CODLOG', 'Código do Logradouro'),
    ('CODCID', 'Município'), ('NOMCID', 'Cidade'), ('SIGEST', 'Estado'), ('REGIAO', 'Região'),
    ('CODDDD', 'DDD'), ('NUMFON', 'Telefone'), ('NUMFAX', 'Fax'), ('CONTAT', 'Contato'), ('CODIGO', 'Código'),
    ('DESEND', 'Descrição'), ('DESARC', 'Descrição'), ('DESOCU', 'Ocupação'), ('PLACAS', 'Placa'),
    ('TIPCCC', 'Tipo de Conta'), ('LIMITE', 'Limite'), ('SALDO', 'Saldo'), ('VLRDEV', 'Valor do Débito'),
    ('RESTRI', 'Restrição'), ('DIVIDA', 'Dívida'), ('SALBAS', 'Salário'), ('SALBAC', 'Salário do Cônjuge'),
    -- products, prices, plans
    ('FILMAT', 'Filial do Produto'), ('CODMAT', 'Produto'), ('CODCOR', 'Cor'), ('CODTAM', 'Tamanho'),
    ('DESMAR', 'Marca'), ('DESAMB', 'Ambiente'), ('NUMLOT', 'Lote'), ('PERABA', '% Abatimento'),
    ('QTDEST', 'Saldo'), ('RESERV', 'Reservado'), ('ESTADO', 'Estado'), ('REDICM', '% Redução ICMS'),
    ('MVAVEN', 'MVA'), ('PERFCP', '% FCP'), ('FILPRE', 'Filial da Tabela'), ('CODPRE', 'Tabela de Preço'),
    ('PRECOV', 'Preço de Venda'), ('PRECUS', 'Custo'), ('DESMAX', '% Desconto Máximo'),
    ('PRECOP', 'Preço Promocional'), ('DATVAL', 'Validade'), ('FILPGT', 'Filial do Plano'),
    ('CODPGT', 'Plano'), ('APROVA', 'Aprovação'), ('DESAPR', 'Motivo'), ('CODFRE', 'Política de Frete'),
    ('CODPES', 'Faixa de Peso'), ('VLRFRE', 'Frete'), ('PERFIX', '% Despesa Fixa'),
    ('PERVAR', '% Despesa Variável'), ('NOMPRJ', 'Projeto'), ('VALSAD', 'Valor do Serviço'),
    ('PERSAD', '% do Serviço'), ('CODSAD', 'Serviço Adicional'), ('SEQUEN', 'Sequência'),
    -- documents
    ('TIPPED', 'Tipo'), ('NUMPED', 'Número'), ('PED_EM', 'Data de Inclusão'), ('DATENT', 'Previsão'),
    ('FLGEST', 'Situação'), ('ATU_EM', 'Alterado em'), ('DATAPR', 'Data de Aprovação'),
    ('VLRTOT', 'Valor Total'), ('VLRSEG', 'Seguro'), ('PESBRU', 'Peso Bruto'), ('PESLIQ', 'Peso Líquido'),
    ('SINAL', 'Entrada'), ('VLRPAR', 'Parcela'), ('QTDPAR', 'Nº Parc.'), ('VLRDES', 'Desconto/Acréscimo'),
    ('DATPRI', '1º Vencto.'), ('DATSEG', '2º Vencto.'), ('TIPENT', 'Tipo de Entrega'),
    ('OBSERV', 'Observação de Venda'), ('OBSORC', 'Observação'), ('SIGNAT', 'Versão'),
    ('VLRADI', 'Adiantamento'), ('VLRSAD', 'Serviços Adicionais (Valor)'), ('JURPAR', 'Juros'),
    ('PESBRU_ENT', 'Peso a Entregar'), ('NUMVOL', 'Volumes'), ('NUMBLO', 'Comanda'),
    ('PERMCPTOT', '% Margem de Contribuição'), ('VLRMCPTOT', 'Margem de Contribuição'),
    ('PERLUCTOT', '% Lucro'), ('VLRLUCTOT', 'Lucro'), ('NUMITE', 'Item'), ('ORDITE', 'Item'),
    ('QTDITE', 'Qtd.'), ('QTDENT', 'Entregue'), ('QTDORI', 'Quantidade Original'), ('QTDPRE', 'Qtd. Prescrita'),
    ('VLRITE', 'Valor Unitário'), ('VLRENT', 'Valor sem Desconto'), ('VLRPGT', 'Total sem Desconto'),
    ('VLRCUS', 'Valor Total'), ('DESRAT', 'Desconto Rateado'), ('VLRFREORI', 'Custo do Frete'),
    ('VLRABA', 'Abatimento'), ('BASICM', 'Base ICMS'), ('VLRICM', 'ICMS'), ('TAXICM', '% ICMS'),
    ('BASSUB', 'Base ST'), ('VLRSUB', 'ST'), ('TAXSUB', '% ST'), ('BASIPI', 'Base IPI'), ('VLRIPI', 'IPI'),
    ('PERIPI', '% IPI'), ('VLRIPIFRE', 'IPI do Frete'), ('BASSTC', 'Base ST Compra'), ('VLRSTC', 'ST Compra'),
    ('REDSUB', '% Redução ST'), ('CUSPRO', 'Custo'), ('VLRCOM', 'Comissão'), ('VLRLUC', 'Lucro'),
    ('PERLUC', '% Lucro'), ('PERMCP', '% Margem'), ('VLRMCP', 'Margem'), ('PERMCO', '% Margem Operacional'),
    ('VLRMCO', 'Margem Operacional'), ('NUMPAR', 'Parcela'), ('DATVEN', 'Vencimento'), ('TIPMEI', 'Meio'),
    ('VALIDA', 'Validade'), ('NUMSER', 'Número de Série'), ('NUMSEQ', 'Contrato'), ('SOMTOT', 'Soma no Total'),
    ('TARPRE', 'Minutos Previstos'), ('COBRAR', 'Minutos Cobrados'), ('TAREFA', 'Tarefa'), ('TITWOR', 'Título'),
    ('VLRUNI', 'Valor Unitário'), ('QTDMOV', 'Quantidade'), ('VLRMOV', 'Valor'), ('NUMNOT', 'Nota Fiscal'),
    ('CODSER', 'Série'), ('DATOPE', 'Data'), ('MSGLOG', 'Mensagem'), ('TIPLOG', 'Tipo'),
    ('TIPAUT', 'Autorização'), ('COMPLE', 'Complemento'),
    -- columns added to tables of other scripts
    ('IMGDEP', 'Imagem do Departamento'), ('REDCON', '% Redução Consumidor'), ('VENCON', 'CFOP Consumidor'),
    ('VENREV', 'CFOP Revenda'), ('CEPINI', 'CEP Inicial'), ('CEPFIM', 'CEP Final'), ('FLGENC', 'Encomenda'),
    ('PESINI', 'Peso Inicial'), ('PESFIM', 'Peso Final'), ('ESPECI', 'Espécie'), ('LOCAL1', 'Localização 1'),
    ('LOCAL2', 'Localização 2'), ('LOCAL3', 'Localização 3'), ('BASSUBDIF', 'Base ST Diferencial'),
    ('VLR_STDIF', 'ST Diferencial'), ('VLRICMDIF', 'ICMS Diferencial'), ('IPIFRE', 'IPI do Frete');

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
       INNER JOIN TMP_TITULOS_ORC TIT ON TIT.NOMCPO = UPPER(COL.COLUMN_NAME)
 WHERE ARQ.PATH IN ('TT_RES', 'TT_MAR', 'TD_AMB', 'TT_LOT', 'TT_SLO', 'TT_IUF', 'TT_IMU',
                    'TT_SAD', 'TT_PRE', 'TT_CPM', 'TT_FILXPLA', 'TD_APR', 'TT_FRP', 'TT_DPO', 'TT_PRJ', 'TT_ORC',
                    'TT_IOR', 'TT_POR', 'TT_SAV', 'TT_WOR', 'TT_IORXDET', 'TT_IORXCPR', 'TT_VDD', 'TT_VEN',
                    'TT_IVE', 'TL_ORC', 'TT_AUT', 'TD_ESP', 'TD_DEP', 'TD_IRE', 'TD_CFP', 'TD_REG', 'TD_RGC',
                    'TD_PES', 'TT_SAL', 'TT_ICO')
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

DROP TABLE TMP_TITULOS_ORC;
