/*
 * Describes the order screen as data and simulates it without widgets. One static table has a row
 * per control with its kind, container, caption, data binding, fixed items and grid column. A name
 * index and the page and column helpers are derived from it, so a control added to the table is
 * known to them all. TTelaPedidoMemoria keeps what changes at run time (text, flags, selected
 * codes, active pages, columns, footers and focus) in maps, and checks names and kinds against the
 * table before touching them. A control's state is created from its row on first use, while the
 * first page of each page control and the known grid columns are set in the constructor.
 */
#include "order/nvfordertela.h"

#include "platform/SysUtils.h"

#include <QHash>

namespace {

using T = TTipoControle;

// One control of the table.
TControlePedido C(const char* nome, T tipo, const char* pai, const char* texto, char disposicao = 'F',
                  const char* rotulo = "") {
    // The literals are decoded as UTF-8, so this source must stay saved in that encoding or the
    // accented captions come out wrong. Fields not set here keep the defaults of TControlePedido
    // until a chained call such as Liga or Leitura fills them in.
    TControlePedido c;
    c.Nome = QString::fromUtf8(nome);
    c.Tipo = tipo;
    c.Pai = QString::fromUtf8(pai);
    c.Texto = QString::fromUtf8(texto);
    c.Disposicao = disposicao;
    c.NomeRotulo = QString::fromUtf8(rotulo);
    return c;
}

// The screen, container by container. A container's controls follow it; the texts are the
// screen's own captions and labels.
const std::vector<TControlePedido>& Tabela() {
    // Built once, on the first call, and constant afterwards. Row order carries meaning: PaginasDe
    // lists pages in this order, the first page of each page control starts active, and
    // ProximoControle moves the focus row by row. Pai must be empty or the exact name of another
    // row, because PodeFocar climbs from a control to its containers through it. Names must be
    // unique, since PorNome keeps a single entry for each.
    static const std::vector<TControlePedido> t{
        // ---- header strip ----
        C("pnCabecalho", T::Painel, "", "", 'H'),
        C("cb_TabPre", T::Combo, "pnCabecalho", "Tabela de Preços:"),
        C("cbTipOrc", T::Combo, "pnCabecalho", "Tipo:")
            .ItensFixos(
                {QStringLiteral("DAV\tO"), QStringLiteral("DAV-OS\tS"), QStringLiteral("Pré-Venda\tP")}),
        C("edNumBlo", T::Edicao, "pnCabecalho", "Comanda:", 'F', "lbNumBlo").Caracteres(8),
        C("FlagPed", T::Imagem, "pnCabecalho", "Nro:"),
        C("EditFilial", T::Combo, "pnCabecalho", ""),
        C("EditCodigo", T::Edicao, "pnCabecalho", "").Caracteres(8),
        // ---- toolbar and the save menu ----
        C("tbPrincipal", T::Painel, "", "", 'H'),
        C("btnBusca", T::Botao, "tbPrincipal", "&Busca F4"),
        C("BtnNovo", T::Botao, "tbPrincipal", "&Novo F10"),
        C("BtnDesfaz", T::Botao, "tbPrincipal", "&Desfaz Esc"),
        C("btnCopia", T::Botao, "tbPrincipal", "&Cópia F2"),
        C("btnCupom", T::Botao, "tbPrincipal", "Cu&pom"),
        C("btnBuscaHistoricoVendaSimplificado", T::Botao, "tbPrincipal", "&Histórico"),
        C("btnOk", T::Botao, "tbPrincipal", "O&K F12"),
        C("PopupMenuPrincipal", T::Menu, "btnOk", ""),
        C("MenuItemSalvaDAV", T::Menu, "PopupMenuPrincipal", "Salva DAV"),
        C("MenuItemSalvaDAVImprime", T::Menu, "PopupMenuPrincipal", "Salva DAV e Imprime"),
        C("MenuItemDAVNaoFiscal", T::Menu, "MenuItemSalvaDAVImprime", "Impressora Não-fiscal"),
        C("MenuItemSalvaDAVImprimeDiretamente", T::Menu, "PopupMenuPrincipal",
          "Salva DAV e Imprime Diretamente"),
        C("MenuItemSomenteImprimirDAV", T::Menu, "PopupMenuPrincipal", "Somente Imprimir DAV"),
        C("MenuItemSomenteImprimirNaoFiscal", T::Menu, "MenuItemSomenteImprimirDAV", "Impressora Não-fiscal"),
        C("MenuItemSalvaDAVOS", T::Menu, "PopupMenuPrincipal", "Salva DAV-OS"),
        C("MenuItemSalvaDAVOSImprime", T::Menu, "PopupMenuPrincipal", "Salva DAV-OS e Imprime"),
        C("MenuItemDAVOSNaoFiscal", T::Menu, "MenuItemSalvaDAVOSImprime", "Impressora Não-fiscal"),
        C("MenuItemSomenteImprimirDAVOS", T::Menu, "PopupMenuPrincipal", "Somente Imprimir DAV-OS"),
        C("MenuItemSomenteImprimirDAVOSNaoFiscal", T::Menu, "MenuItemSomenteImprimirDAVOS",
          "Impressora Não-fiscal"),
        C("MenuItemSalvaPreVenda", T::Menu, "PopupMenuPrincipal", "Salva Pré-Venda"),
        C("MenuItemSalvaPreVendaImprime", T::Menu, "PopupMenuPrincipal", "Salva Pré-Venda e Imprime"),
        C("MenuItemSalvareEnviarDAV", T::Menu, "PopupMenuPrincipal", "Salvar em Arquivo ou Enviar DAV"),
        C("MenuItemSalvareEnviarPadrao", T::Menu, "MenuItemSalvareEnviarDAV",
          "Salvar ou Enviar formato Padrão"),
        C("MenuItemSalvaImprimeOrdemTingimento", T::Menu, "PopupMenuPrincipal",
          "Salva e Imprimir Ordem de Tingimento"),
        C("MenuItemImprimeOrdemTingimento", T::Menu, "PopupMenuPrincipal",
          "Somente Imprimir Ordem de Tingimento"),
        C("MenuItemAlterarFormatoDav", T::Menu, "PopupMenuPrincipal",
          "Alterar Formato de DAV para Impressora Não Fiscal"),
        C("TmrPisca", T::Temporizador, "", ""),
        // ---- the pages ----
        C("Fichario", T::Paginas, "", ""),
        // items
        C("FichaItens", T::Pagina, "Fichario", "&1 - Itens (Alt + 1)", 'V'),
        C("tbItens", T::Painel, "FichaItens", "", 'H'),
        C("BtnInserir", T::Botao, "tbItens", "Inserir"),
        C("bt_MarcarTodos", T::Botao, "tbItens", "Marcar todos"),
        C("bt_DesmarcarTodos", T::Botao, "tbItens", "Desmarcar todos"),
        C("bt_InverteSelecao", T::Botao, "tbItens", "Inverter seleção"),
        C("bt_Replicar", T::Botao, "tbItens", "Replicar"),
        C("BtnCancela", T::Botao, "tbItens", "Cancelar item"),
        C("BtnHistorico", T::Botao, "tbItens", "Histórico"),
        C("BtnRef", T::Botao, "tbItens", "Código/Referência"),
        C("BtnSugPro", T::Botao, "tbItens", "Sugestão"),
        C("BtnSelfColor", T::Botao, "tbItens", "Fabricações"),
        C("BtnLuc", T::Botao, "tbItens", "Lucratividade"),
        C("btnObservacao", T::Botao, "tbItens", "Observação"),
        C("btPlano", T::Botao, "tbItens", "Planos"),
        C("btAlteraEntrega", T::Botao, "tbItens", "Alterar entrega"),
        C("bt_SrvAdicional", T::Botao, "tbItens", "Serviços adicionais"),
        C("btnDETKIT", T::Botao, "tbItens", "Itens do KIT"),
        C("btnInserirTinta", T::Botao, "tbItens", "Incluir tinta"),
        C("btnInserirItemListaPresente", T::Botao, "tbItens", "Lista de presente"),
        C("pnAreaItens", T::Painel, "FichaItens", "", 'V'),
        C("gd_Item", T::Grade, "pnAreaItens", "").Liga("ds_Item", ""),
        C("pnItens", T::Painel, "pnAreaItens", "", 'H'),
        C("pnImage", T::Painel, "pnItens", "", 'V'),
        C("IMGPRO", T::Imagem, "pnImage", ""),
        C("pnReferencia", T::Painel, "pnItens", "", 'F'),
        C("edReferencia", T::Edicao, "pnReferencia", "Referência:"),
        C("DBTOTITESUB", T::Edicao, "pnReferencia", "Total:").Liga("ds_Pedido", "TOTITESUB").Leitura(),
        C("pnEnt", T::Painel, "pnItens", "&Entrega", 'F'),
        C("cb_Transpor", T::Combo, "pnEnt", "Como", 'F', "lbComo").Liga("ds_Pedido", "TIPENT"),
        C("ed_Entrega", T::Edicao, "pnEnt", "Previsão").Liga("ds_Pedido", "DATENT"),
        C("ck_Televendas", T::Marcacao, "pnEnt", "Televendas").Liga("ds_Pedido", "TELEVE"),
        C("dt_HORENT", T::Edicao, "pnEnt", "Horário", 'F', "lbHorario"),
        C("pnSaldo", T::Painel, "pnItens", "", 'V'),
        C("gd_Saldo", T::Grade, "pnSaldo", "").Liga("dsSaldoSugestao", ""),
        C("pnQuantidade", T::Painel, "FichaItens", "", 'H'),
        C("qtdItems", T::Edicao, "pnQuantidade", "Quantidade total:"),
        C("DBTOTQTDITE", T::Edicao, "pnQuantidade", "Quantidade total:")
            .Liga("ds_Pedido", "TOTQTDITE")
            .Leitura(),
        C("lb_EstadoFaturamentoDiferenteDestino", T::Rotulo, "pnQuantidade",
          "Estado Destino e Faturamento divergentes. Verifique \"?\""),
        C("bt_AvisaDivergenciaEstado", T::Botao, "pnQuantidade", "?"),
        C("pnlFarmacia", T::Painel, "FichaItens", "Farmácia", 'H'),
        C("dbQTDITE", T::Edicao, "pnlFarmacia", "Quantidade:").Liga("ds_Item", "QTDITE").Caracteres(8),
        C("dbAPLICA", T::Edicao, "pnlFarmacia", "Aplicação:").Liga("ds_Item", "APLICA").Caracteres(8),
        C("dbREPETE", T::Edicao, "pnlFarmacia", "Aplicações por período:")
            .Liga("ds_Item", "REPETE")
            .Caracteres(5),
        C("dbPeriod2", T::Combo, "pnlFarmacia", "Período:")
            .Liga("ds_Item", "PERIOD")
            .ItensFixos(
                {QStringLiteral("Diário\tD"), QStringLiteral("Semanal\tS"), QStringLiteral("Mensal\tM")}),
        C("dbDIADUR", T::Edicao, "pnlFarmacia", "Duração (dias):")
            .Liga("ds_Item", "DIADUR")
            .Leitura()
            .Caracteres(5),
        C("sp_Servicos", T::Painel, "FichaItens", "", 'H'),
        C("pn_Servicos", T::Painel, "FichaItens", "", 'H'),
        C("gd_Servicos", T::Grade, "pn_Servicos", "").Liga("ds_Servicos", ""),
        C("bt_InsSrv", T::Botao, "pn_Servicos", "+"),
        C("bt_DelSrv", T::Botao, "pn_Servicos", "-"),
        C("pn_Banner", T::Painel, "FichaItens", "", 'V'),
        C("ShapeBanner", T::Painel, "pn_Banner", "", 'V'),
        C("lb_Produto", T::Rotulo, "ShapeBanner", ""),
        // the item grid's cell editors (shown by the grid inside a cell)
        C("pnEditoresItem", T::Painel, "FichaItens", "", 'F'),
        C("cb_PesDescricao", T::Combo, "pnEditoresItem", "Descrição:").EditaColuna("gd_Item", "DESMAT"),
        C("ed_Codigo", T::Edicao, "pnEditoresItem", "Código:")
            .Liga("ds_Item", "REFPRO")
            .EditaColuna("gd_Item"),
        C("cb_Filres", T::Combo, "pnEditoresItem", "Filial de reserva:")
            .Liga("ds_Item", "FILRES")
            .EditaColuna("gd_Item"),
        C("lc_Estoque", T::Combo, "pnEditoresItem", "Estoque:")
            .Liga("ds_Item", "CODMUL")
            .Lista("ds_Estoque", "CODTAB", "DESMUL")
            .EditaColuna("gd_Item", "DESMUL"),
        C("lc_ambiente", T::Combo, "pnEditoresItem", "Ambiente:")
            .Liga("ds_Item", "CODAMB")
            .Lista("ds_amb", "CODTAB", "DESAMB")
            .EditaColuna("gd_Item", "DESAMB"),
        C("cb_IorTipent", T::Combo, "pnEditoresItem", "Tipo de entrega:")
            .Liga("ds_Item", "TIPENT")
            .EditaColuna("gd_Item"),
        C("cb_PERENT", T::Combo, "pnEditoresItem", "Período de entrega:")
            .Liga("ds_Item", "PERENT")
            .EditaColuna("gd_Item"),
        C("dbENTREG", T::Edicao, "pnEditoresItem", "Data de entrega:")
            .Liga("ds_Item", "ENTREG")
            .EditaColuna("gd_Item"),
        C("DBCHVEND", T::Combo, "pnEditoresItem", "Endereço:")
            .Liga("ds_Item", "CHVEND")
            .Lista("dsEnderecos", "CHVEND", "CHVEND")
            .EditaColuna("gd_Item"),
        C("db_NUMLOT", T::Edicao, "pnEditoresItem", "Lote:").Liga("ds_Item", "NUMLOT").EditaColuna("gd_Item"),
        C("cbTipPgt", T::Combo, "pnEditoresItem", "Tipo de pagamento:")
            .Liga("ds_Item", "TIPPGT")
            .ItensFixos({QStringLiteral("Contrato\tC"), QStringLiteral("Faturamento\tF")})
            .EditaColuna("gd_Item"),
        C("cbTecnico", T::Combo, "pnEditoresItem", "Técnico:")
            .Liga("ds_Item", "TECEQP")
            .EditaColuna("gd_Item"),
        C("edHorPre", T::Edicao, "pnEditoresItem", "Horas previstas:")
            .Liga("ds_Item", "TARPREVIR")
            .EditaColuna("gd_Item"),
        C("edHorCob", T::Edicao, "pnEditoresItem", "Horas cobradas:")
            .Liga("ds_Item", "COBRARVIR")
            .EditaColuna("gd_Item"),
        C("cdEquipamento", T::Edicao, "pnEditoresItem", "Equipamento:")
            .Liga("ds_Item", "CODEQP")
            .EditaColuna("gd_Item"),
        C("cbSitTar", T::Combo, "pnEditoresItem", "Situação da tarefa:")
            .Liga("ds_Item", "FLGSIT")
            .EditaColuna("gd_Item"),
        C("DBIORSITISS", T::Combo, "pnEditoresItem", "Situação do ISS:")
            .Liga("ds_Item", "SITISS")
            .EditaColuna("gd_Item"),
        C("db_SUBTRI", T::Combo, "pnEditoresItem", "Substituição tributária:")
            .Liga("ds_Item", "SUBTRI")
            .EditaColuna("gd_Item"),
        C("DBMONTAR", T::Combo, "pnEditoresItem", "Montagem:")
            .Liga("ds_Item", "MONTAR")
            .ItensFixos({QStringLiteral("Sem montagem\tF"), QStringLiteral("Montagem na entrega\tT"),
                         QStringLiteral("Montagem interna\tI")})
            .EditaColuna("gd_Item"),
        C("dbDESFON", T::Edicao, "pnEditoresItem", "Descrição fonética:")
            .Liga("ds_Item", "DESFON")
            .EditaColuna("gd_Item"),
        C("dbCODCRM", T::Edicao, "pnEditoresItem", "Médico:")
            .Liga("ds_Item", "CODCRM")
            .EditaColuna("gd_Item"),
        C("dbNUMRCT", T::Edicao, "pnEditoresItem", "Receita:")
            .Liga("ds_Item", "NUMRCT")
            .EditaColuna("gd_Item"),
        C("re_Observ", T::Memo, "pnEditoresItem", "Observação:")
            .Liga("ds_Item", "OBSERV_ITEM")
            .EditaColuna("gd_Item", "OBSERV_ITEM"),
        // additional services
        C("ts_SrvAdicionais", T::Pagina, "Fichario", "&2 - Serviços Adicionais (Alt + 2)", 'V'),
        C("gd_SrvAdicionais", T::Grade, "ts_SrvAdicionais", "").Liga("ds_SrvAdicionais", ""),
        C("bt_ExcluirSrvAdicional", T::Botao, "ts_SrvAdicionais", "Cancela Serviço Adicional"),
        C("re_OBSERV_SRV", T::Memo, "ts_SrvAdicionais", "").Liga("ds_SrvAdicionais", "OBSERV"),
        // general
        C("FichaDados", T::Pagina, "Fichario", "&3 - Geral (Alt + 3)", 'V'),
        C("pnGeral", T::Painel, "FichaDados", "", 'H'),
        C("DBDATINC", T::Edicao, "pnGeral", "Inclusão:").Liga("ds_Pedido", "PED_EM").Leitura(),
        C("CB_SERIE", T::Combo, "pnGeral", "Série:")
            .Liga("ds_Pedido", "CODSER")
            .Lista("ds_Serie", "CODSER", "NOMSER"),
        C("grpCliente", T::Painel, "FichaDados", "C&liente", 'H'),
        C("cb_FilCli", T::Combo, "grpCliente", "Filial:").Liga("ds_Pedido", "FILCLI"),
        C("cb_CodCli", T::Edicao, "grpCliente", "Código:").Liga("ds_Pedido", "CODCLI").Caracteres(8),
        C("ed_NomeCliente", T::Edicao, "grpCliente", "Nome:").Liga("ds_Pedido", "NOMCLI").Leitura(),
        C("ed_SobrenomeCliente", T::Edicao, "grpCliente", "Sobrenome:").Liga("ds_Pedido", "ULTNOM").Leitura(),
        C("lb_spc", T::Rotulo, "grpCliente", "Registro no \"SPC\""),
        C("grpNFP", T::Painel, "FichaDados", "Documento para Nota Fiscal Paulista", 'H'),
        C("rbEnviar", T::Marcacao, "grpNFP", "Enviar"),
        C("rbNaoEnviar", T::Marcacao, "grpNFP", "Não enviar"),
        C("DBDOCNFP", T::Edicao, "grpNFP", "Documento:").Liga("ds_Pedido", "DOCNFP"),
        C("pgEndereco", T::Paginas, "FichaDados", ""),
        C("FichaDestino", T::Pagina, "pgEndereco", "&5 - Destino (Alt + 5)"),
        C("cb_EndDestino", T::Combo, "FichaDestino", "Endereço:"),
        C("DBENDENT", T::Memo, "FichaDestino", ""),
        C("lblRegiaoTexto", T::Rotulo, "FichaDestino", "Região:"),
        C("FichaCobranca", T::Pagina, "pgEndereco", "&6 - Cobrança (Alt + 6)"),
        C("cb_EndCobranca", T::Combo, "FichaCobranca", "Endereço:"),
        C("DBENDCOB", T::Memo, "FichaCobranca", ""),
        C("lblRegiao2Texto", T::Rotulo, "FichaCobranca", "Região:"),
        C("FichaFatura", T::Pagina, "pgEndereco", "&7 - Fatura (Alt + 7)"),
        C("cb_EndFatura", T::Combo, "FichaFatura", "Endereço:"),
        C("DBENDFAT", T::Memo, "FichaFatura", ""),
        C("lblRegiao3Texto", T::Rotulo, "FichaFatura", "Região:"),
        C("lb_EstadoFaturamentoDiferenteDestino2", T::Rotulo, "FichaFatura",
          "Estado Destino e Faturamento divergentes. Verifique \"?\""),
        C("bt_AvisaDivergenciaEstado2", T::Botao, "FichaFatura", "?"),
        C("ts_Veiculo", T::Pagina, "pgEndereco", "&8 - Veículo (Alt + 8)"),
        C("ed_Placas", T::Edicao, "ts_Veiculo", "Placa:").Liga("ds_Pedido", "PLACAS").Caracteres(8),
        C("ed_KM", T::Edicao, "ts_Veiculo", "Quilometragem:").Liga("ds_Pedido", "QTD_KM").Caracteres(10),
        C("pnValores", T::Painel, "FichaDados", "", 'H'),
        C("grpTotais", T::Painel, "pnValores", "Totais", 'F'),
        C("DBTOTITE", T::Edicao, "grpTotais", "Valor Original")
            .Liga("ds_Pedido", "TOTITE")
            .Leitura()
            .Caracteres(12),
        C("DBDESACR", T::Edicao, "grpTotais", "Desc/Acrés")
            .Liga("ds_Pedido", "VLRDES")
            .Leitura()
            .Caracteres(12),
        C("DBTOTAL", T::Edicao, "grpTotais", "Total").Liga("ds_Pedido", "VLRTOT").Leitura().Caracteres(12),
        C("DBTOTSUB", T::Edicao, "grpTotais", "Subs. Tributária")
            .Liga("ds_Pedido", "TOTSUB")
            .Leitura()
            .Caracteres(12),
        C("DBTOTVLRIPIFRE", T::Edicao, "grpTotais", "IPI do Frete")
            .Liga("ds_Pedido", "TOTVLRIPIFRE")
            .Leitura()
            .Caracteres(12),
        C("GroupBox13", T::Painel, "pnValores", "Desconto", 'F'),
        C("ed_Desconto", T::Edicao, "GroupBox13", "Valor:").Liga("ds_Pedido", "VLRDES_DESC"),
        C("ed_DescontoPer", T::Edicao, "GroupBox13", "%:").Liga("ds_Pedido", "TAXDES_DESC"),
        C("bt_DescExplicacao", T::Botao, "GroupBox13", "?"),
        C("GroupBox14", T::Painel, "pnValores", "Acréscimo", 'F'),
        C("ed_Acrescimo", T::Edicao, "GroupBox14", "Valor:").Liga("ds_Pedido", "VLRDES_ACRE"),
        C("ed_AcrescimoPer", T::Edicao, "GroupBox14", "%:").Liga("ds_Pedido", "TAXDES_ACRE"),
        C("bt_AcrExplicacao", T::Botao, "GroupBox14", "?"),
        C("grpTotalGeral", T::Painel, "pnValores", "", 'F'),
        C("ed_Total", T::Edicao, "grpTotalGeral", "Total:").Liga("ds_Pedido", "VLRTOTPAR").Caracteres(12),
        C("DBJURPAR", T::Edicao, "grpTotalGeral", "Juros das parcelas:")
            .Liga("ds_Pedido", "JURPAR")
            .Leitura()
            .Caracteres(12),
        C("edServicos", T::Edicao, "grpTotalGeral", "Serviços:", 'F', "lbServicos").Leitura(),
        C("ed_Frete", T::Edicao, "grpTotalGeral", "Frete:", 'F', "lbFrete").Liga("ds_Pedido", "VLRFRE"),
        C("bt_frete_explicacao", T::Botao, "grpTotalGeral", "?"),
        C("ed_Adiantamento", T::Edicao, "grpTotalGeral", "Adiantamento:", 'F', "lbAdiantamento")
            .Liga("ds_Pedido", "VLRADI"),
        C("DBVLRSAD", T::Edicao, "grpTotalGeral", "Serviços Adicionais (Valor):")
            .Liga("ds_Pedido", "VLRSAD")
            .Leitura()
            .Caracteres(12),
        C("pcObservacoes", T::Paginas, "FichaDados", ""),
        C("tsObsVenda", T::Pagina, "pcObservacoes", "&9 - Observação de Venda (Alt + 9)", 'V'),
        C("meObs", T::Memo, "tsObsVenda", "").Liga("ds_Pedido", "OBSERV"),
        C("atObsOrc", T::Pagina, "pcObservacoes", "1&0 - Observação (Alt + 0)", 'V'),
        C("meObsOrc", T::Memo, "atObsOrc", "").Liga("ds_Pedido", "OBSORC"),
        C("tsObsCliente", T::Pagina, "pcObservacoes", "11 - Observação do Cliente (Alt + &X)", 'V'),
        C("meObsCliente", T::Memo, "tsObsCliente", "").Liga("ds_Cliente", "OBSCLI").Leitura(),
        C("tsObsItens", T::Pagina, "pcObservacoes", "12 - Observações dos Itens", 'V'),
        C("re_ObservacoesItensGeral", T::Memo, "tsObsItens", "").Leitura(),
        // instalments
        C("FichaParcelas", T::Pagina, "Fichario", "&4 - Parcelamentos (Alt + 4)", 'V'),
        C("tb_Parcelamentos", T::Painel, "FichaParcelas", "", 'H'),
        C("bt_MarcarTodosParcelamentos", T::Botao, "tb_Parcelamentos", "Marcar todos"),
        C("bt_DesmarcarTodosParcelamentos", T::Botao, "tb_Parcelamentos", "Desmarcar todos"),
        C("bt_InverteSelecaoParcelamentos", T::Botao, "tb_Parcelamentos", "Inverter seleção"),
        C("bt_ReplicarParcelamentos", T::Botao, "tb_Parcelamentos", "Replicar"),
        C("gd_Parcelas", T::Grade, "FichaParcelas", "").Liga("ds_Parcelas", ""),
        C("pnEditoresParcelas", T::Painel, "FichaParcelas", "", 'F'),
        C("DBTIPMEI", T::Combo, "pnEditoresParcelas", "Meio de Pagamento:")
            .Liga("ds_Parcelas", "TIPMEI")
            .EditaColuna("gd_Parcelas"),
        C("pnCondicoes", T::Painel, "FichaParcelas", "", 'H'),
        C("grpCondicoes", T::Painel, "pnCondicoes", "Condições de Paga&mento", 'F'),
        C("cb_Plano", T::Combo, "grpCondicoes", "Plano:")
            .Liga("ds_Pedido", "FILCODPLA")
            .Lista("ds_Plano", "FILCODPLA", "APEPGT,DESPGT"),
        C("cb_Financeira", T::Combo, "grpCondicoes", "Financeira", 'F', "lb_Financeira")
            .Liga("ds_Pedido", "CODFIN"),
        C("ed_PriPar", T::Edicao, "grpCondicoes", "1º Vencto.").Liga("ds_Pedido", "DATPRI"),
        C("ed_SegPar", T::Edicao, "grpCondicoes", "2º Vencto.").Liga("ds_Pedido", "DATSEG"),
        C("grpParcelas", T::Painel, "pnCondicoes", "Pa&rcelas", 'F'),
        C("ed_Entrada", T::Edicao, "grpParcelas", "Entrada").Liga("ds_Pedido", "SINAL"),
        C("ed_Vezes", T::Edicao, "grpParcelas", "Nº Parc.").Liga("ds_Pedido", "QTDPAR").Caracteres(3),
        C("ed_Saldo", T::Edicao, "grpParcelas", "Parcela").Liga("ds_Pedido", "VLRPAR"),
        C("ed_QtdParEnt", T::Edicao, "grpParcelas", "Qtd. entrada")
            .Liga("ds_Pedido", "QTDPARENT")
            .Caracteres(3),
        C("grpValoresParcelas", T::Painel, "pnCondicoes", "", 'F'),
        C("DBJURPAR2", T::Edicao, "grpValoresParcelas", "Juros:").Liga("ds_Pedido", "JURPAR").Leitura(),
        C("ed_Desconto2", T::Edicao, "grpValoresParcelas", "Desconto:").Liga("ds_Pedido", "VLRDES_DESC"),
        C("ed_DescontoPer2", T::Edicao, "grpValoresParcelas", "Desconto (%):")
            .Liga("ds_Pedido", "TAXDES_DESC"),
        C("bt_Desc2Explicacao", T::Botao, "grpValoresParcelas", "?"),
        C("ed_Acrescimo2", T::Edicao, "grpValoresParcelas", "Acréscimo:").Liga("ds_Pedido", "VLRDES_ACRE"),
        C("ed_AcrescimoPer2", T::Edicao, "grpValoresParcelas", "Acréscimo (%):")
            .Liga("ds_Pedido", "TAXDES_ACRE"),
        C("bt_Acr2Explicacao", T::Botao, "grpValoresParcelas", "?"),
        C("ed_TotalParcelas", T::Edicao, "grpValoresParcelas", "Total:")
            .Liga("ds_Pedido", "VLRTOTPAR")
            .Leitura(),
        C("grpTipoPagamento", T::Painel, "pnCondicoes", "", 'F'),
        C("cb_TIPPAG", T::Combo, "grpTipoPagamento", "Tipo de Pagamento:")
            .Liga("ds_Pedido", "TIPPAG")
            .ItensFixos({QStringLiteral("Boleto\tB"), QStringLiteral("Conta Corrente\tC"),
                         QStringLiteral("Parcela em Aberto\tP")}),
        C("db_CODCCC", T::Combo, "grpTipoPagamento", "Conta Corrente:").Liga("ds_Pedido", "CODCCC"),
        // other data
        C("FichaOutros", T::Pagina, "Fichario", "&Outros dados (Alt + O)", 'V'),
        C("pnOutros", T::Painel, "FichaOutros", "", 'H'),
        C("grpNaoRegistrado", T::Painel, "pnOutros", "Cliente não registrado", 'F'),
        C("DBFILGUI", T::Combo, "grpNaoRegistrado", "Indicação:").Liga("ds_Pedido", "FILGUI"),
        C("DBCODGUI", T::Edicao, "grpNaoRegistrado", "").Liga("ds_Pedido", "CODGUI"),
        C("ed_NOMGUI", T::Edicao, "grpNaoRegistrado", "").Leitura(),
        C("DBNOMCLI", T::Edicao, "grpNaoRegistrado", "Nome:").Liga("ds_Pedido", "CLI_SEM_CADASTRO"),
        C("DBDDDCLI", T::Edicao, "grpNaoRegistrado", "DDD:").Liga("ds_Pedido", "DDDCLI"),
        C("DBTELCLI", T::Edicao, "grpNaoRegistrado", "Telefone:").Liga("ds_Pedido", "TELCLI"),
        C("DB_EMAILC", T::Edicao, "grpNaoRegistrado", "E-mail:").Liga("ds_Pedido", "EMAILC"),
        C("grpQuantidades", T::Painel, "pnOutros", "", 'F'),
        C("DBTOTQTD", T::Edicao, "grpQuantidades", "Quantidade total de itens")
            .Liga("ds_Pedido", "TOTQTDITE")
            .Leitura(),
        C("DBPESLIQ", T::Edicao, "grpQuantidades", "Peso total líquido")
            .Liga("ds_Pedido", "PESLIQ")
            .Leitura(),
        C("DBPESBRU", T::Edicao, "grpQuantidades", "Peso total bruto").Liga("ds_Pedido", "PESBRU").Leitura(),
        C("grpFrete", T::Painel, "pnOutros", "Dados para Frete", 'F'),
        C("DBCODVEI", T::Combo, "grpFrete", "Veículo de referência:").Liga("ds_Pedido", "CODVEI"),
        C("DBPESMAX", T::Edicao, "grpFrete", "Peso máximo:").Liga("ds_Pedido", "PESMAX").Leitura(),
        C("DBQTDENT", T::Edicao, "grpFrete", "Nº de entregas:").Liga("ds_Pedido", "QTDENT").Leitura(),
        C("DBCODFRE", T::Combo, "grpFrete", "Política de frete:").Liga("ds_Pedido", "CODFRE"),
        C("DBPESBRU_ENT", T::Edicao, "grpFrete", "Peso bruto a entregar:")
            .Liga("ds_Pedido", "PESBRU_ENT")
            .Leitura(),
        C("ck_FreteManual", T::Marcacao, "grpFrete", "Frete Manual"),
        C("pnOutros2", T::Painel, "FichaOutros", "", 'H'),
        C("grpTransportadora", T::Painel, "pnOutros2", "Dados para Transportadora", 'F'),
        C("DBFILTRA", T::Combo, "grpTransportadora", "Transportadora:").Liga("ds_Pedido", "FILTRA"),
        C("DBCODTRA", T::Edicao, "grpTransportadora", "").Liga("ds_Pedido", "CODTRA"),
        C("ed_NOMTRA", T::Edicao, "grpTransportadora", "").Leitura(),
        C("DBNUMVOL", T::Edicao, "grpTransportadora", "Volumes:").Liga("ds_Pedido", "NUMVOL"),
        C("DBMARCA", T::Edicao, "grpTransportadora", "Marca:").Liga("ds_Pedido", "MARCAS"),
        C("DBESPVOL", T::Combo, "grpTransportadora", "Espécie:")
            .Liga("ds_Pedido", "ESPECI")
            .Lista("ds_ESP", "ESPECI", "ESPECI"),
        C("DBNUMERACAO", T::Edicao, "grpTransportadora", "Numeração:").Liga("ds_Pedido", "DESVOL"),
        C("DBPLACAT", T::Edicao, "grpTransportadora", "Placa:").Liga("ds_Pedido", "PLACAT"),
        C("grpPedidoCliente", T::Painel, "pnOutros2", "Dados do Pedido do Cliente", 'F'),
        C("db_NUMPEDCOM", T::Edicao, "grpPedidoCliente", "").Liga("ds_Pedido", "NUMPEDCOM").Caracteres(20),
        C("grpOrigem", T::Painel, "pnOutros2", "Origem da Venda", 'F'),
        C("cb_OrigemVenda", T::Combo, "grpOrigem", "").Liga("ds_Pedido", "ORIVEN"),
        // changes
        C("ts_Alteracoes", T::Pagina, "Fichario", "Alterações", 'V'),
        C("grpVendaPerdida", T::Painel, "ts_Alteracoes", "Venda Perdida", 'F'),
        C("DBCODVPE", T::Combo, "grpVendaPerdida", "Motivo:").Liga("ds_Pedido", "CODVPE"),
        C("DBMSGVPE", T::Memo, "grpVendaPerdida", "Texto:").Liga("ds_Pedido", "MSGVPE"),
        C("ch_AltSit", T::Marcacao, "ts_Alteracoes", "Somente alterações de situação"),
        C("gd_Log", T::Grade, "ts_Alteracoes", "").Liga("ds_Log", ""),
        C("meLog", T::Memo, "ts_Alteracoes", "").Liga("ds_Log", "MSGLOG").Leitura(),
    };
    // The reference stays valid until the program ends, so callers may keep pointers to the rows.
    return t;
}

// The controls by name, the labels that have a name of their own included.
const QHash<QString, TControlePedido>& PorNome() {
    // The lambda fills the index once, on the first call. It holds copies of the rows, which makes
    // a lookup by name a hash access instead of a scan of the whole table. QHash::insert replaces
    // an existing key, so of two rows with the same name the later one would win here, while the
    // table would still list both.
    static const QHash<QString, TControlePedido> h = [] {
        QHash<QString, TControlePedido> r;
        for (const TControlePedido& c : Tabela()) {
            // Each row goes in under its own name, whether or not it also has a named label.
            r.insert(c.Nome, c);
            // Only a row with NomeRotulo gets a second entry. The caption of any other control
            // cannot be addressed separately, and asking for it by name ends in the exception of
            // Confere.
            if (c.NomeRotulo.isEmpty()) continue;
            // The label starts as a copy of its control, so it inherits the container, the caption
            // and also the data binding. For example, cb_Transpor with the label lbComo gives a
            // second entry lbComo of kind Rotulo, inside pnEnt, with the text "Como".
            TControlePedido rotulo = c;
            rotulo.Nome = c.NomeRotulo;
            rotulo.Tipo = T::Rotulo;
            rotulo.NomeRotulo.clear();
            // Labels exist in this index only. ControlePedido and Confere find them, but loops
            // over the table, such as ProximoControle, do not meet them.
            r.insert(rotulo.Nome, rotulo);
        }
        // Clearing NomeRotulo above keeps a label from pointing to a label of its own.
        return r;
    }();
    // The hash is never changed after this point, which is what allows ControlePedido to hand out
    // pointers into it.
    return h;
}

// Takes the code out of a combo item, which is written as the shown text, a tab and the code:
// "Boleto\tB" gives "B". An item without a tab is its own code, so plain lists work without
// special treatment.
QString Codigo(const QString& item) {
    // The first tab is the separator, so the shown text cannot contain one, while anything after
    // it, further tabs included, belongs to the code.
    const int tab = item.indexOf(QLatin1Char('\t'));
    return tab < 0 ? item : item.mid(tab + 1);
}

} // namespace

// Ties the control to a data source and a field. Grids pass an empty field because they are bound
// to the source as a whole. Like the other chained setters it returns the row itself, so the calls
// can be strung together while the row is still a temporary; the table copies the finished row.
TControlePedido& TControlePedido::Liga(const char* fonte, const char* campo) {
    Fonte = QString::fromUtf8(fonte);
    // EditaColuna reads Campo when it gets no column, so in a chain Liga has to come before it.
    Campo = QString::fromUtf8(campo);
    return *this;
}

// Gives a combo its lookup source: the field that holds the code and the fields to show. Several
// shown fields are separated by commas, as in cb_Plano, where "APEPGT,DESPGT" becomes a list of
// two names.
TControlePedido& TControlePedido::Lista(const char* fonte, const char* chave, const char* mostra) {
    FonteLista = QString::fromUtf8(fonte);
    ChaveLista = QString::fromUtf8(chave);
    // Empty parts are dropped, so an empty string gives an empty list and not a list with one
    // blank name. Spaces are not trimmed, so the names must be written without any around the
    // commas.
    MostraLista = QString::fromUtf8(mostra).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return *this;
}

// Marks the row as read-only from the start. This is only the initial value: EstadoInicial copies
// it into the state, and DefineSomenteLeitura can change that state later without touching the
// row.
TControlePedido& TControlePedido::Leitura() {
    SoLeitura = true;
    return *this;
}

// Sets the width of the control in characters. It is separate from the typing limit kept by
// DefineMaximoCaracteres, which does not take its starting value from here.
TControlePedido& TControlePedido::Caracteres(int n) {
    Largura = n;
    return *this;
}

// Fixed items use the text, tab, code form that Codigo splits. The list is taken by value and
// moved in, and it replaces the items given by an earlier call.
TControlePedido& TControlePedido::ItensFixos(QStringList itens) {
    Itens = std::move(itens);
    return *this;
}

// Makes the control the editor of a column of the given grid. The column needs naming only when it
// differs from the bound field: lc_Estoque stores CODMUL but is shown in the column DESMUL,
// whereas db_NUMLOT leaves it out and gets NUMLOT from its binding.
TControlePedido& TControlePedido::EditaColuna(const char* grade, const char* coluna) {
    Grade = QString::fromUtf8(grade);
    // The first character is read to tell whether a column was given, so coluna may be empty but
    // not null. With an empty column and no earlier Liga, the column name would be left empty too.
    ColunaGrade = *coluna ? QString::fromUtf8(coluna) : Campo;
    return *this;
}

// Starting column lines of the grids whose layout is fixed here. The parts of a line are separated
// by tabs; the functions below read the field name from the first and the title from the third, so
// "DIAS\t5\tDias\tF" is the field DIAS titled "Dias".
QStringList ColunasIniciais(const QString& Grade) {
    static const QHash<QString, QStringList> colunas{
        {QStringLiteral("gd_Parcelas"),
         {QStringLiteral("NUMPAR\t4\tNº\tT"), QStringLiteral("REPLICAR\t4\tSel.\tF"),
          QStringLiteral("DATVEN\t11\tVencimento\tF"), QStringLiteral("DIAS\t5\tDias\tF"),
          QStringLiteral("VLRPAR\t12\tValor\tF"), QStringLiteral("TIPMEI\t22\tMeio de Pagamento\tF")}},
        {QStringLiteral("gd_Servicos"),
         {QStringLiteral("DESMAT\t30\tServiço\tT"),
          QStringLiteral("PERSER\t14\tPercentagem do~Valor do Item\tT"),
          QStringLiteral("VLRCUS\t12\tValor Serviço\tT")}},
        {QStringLiteral("gd_SrvAdicionais"),
         {QStringLiteral("FLGEST\t4\tSit.\tT"), QStringLiteral("VALIDADE\t30\tServiço - Validade\tT"),
          QStringLiteral("VALSAD\t10\tValor~total\tF"), QStringLiteral("VALSADORI\t10\tValor~do Serviço\tT"),
          QStringLiteral("PERSADORI\t8\t%~do Serviço\tT"), QStringLiteral("PERIOF\t6\t%~de IOF\tT"),
          QStringLiteral("VLRIOF\t8\tValor~do IOF\tT"), QStringLiteral("NUMSER\t15\tNúmero~de série\tF"),
          QStringLiteral("CDIMEI\t16\tCódigo IMEI\tF"), QStringLiteral("OBSERV\t25\tObservação\tF"),
          QStringLiteral("NUMITE\t7\tItem a que~se refere\tT"),
          QStringLiteral("NUMSEQ\t10\tNúmero~Seq. Contrato\tT"),
          QStringLiteral("DOM_FLGPES\t12\tTipo de ~Pessoa\tT")}},
        {QStringLiteral("gd_Log"),
         {QStringLiteral("APEUSU\t12\tUsuário\tT"), QStringLiteral("DATOPE\t18\tData\tT"),
          QStringLiteral("MSGLOG\t50\tAlteração\tT"), QStringLiteral("NOMMAQ\t15\tEstação\tT"),
          QStringLiteral("NOMSIS\t10\tMódulo\tT"), QStringLiteral("USEROS\t12\tUsuário do SO\tT"),
          QStringLiteral("VERBAS\t10\tVersão da~Base de Dados\tT"),
          QStringLiteral("VERSIS\t10\tVersão do~Sistema\tT")}},
    };
    // A grid that is not listed, such as gd_Item or gd_Saldo, gets an empty list and no error. The
    // constructor of the in-memory screen relies on this to leave those grids without columns
    // until DefineColunas is called.
    return colunas.value(Grade);
}

// Gives access to the table in its original order. The named labels are not in it, because they
// are created only in the index by name.
const std::vector<TControlePedido>& ControlesPedido() {
    return Tabela();
}

// Looks a control or a named label up by its exact name, upper and lower case included. The
// pointer refers to the static index and stays valid; it is null for an unknown name, which
// callers must check.
const TControlePedido* ControlePedido(const QString& Nome) {
    auto it = PorNome().find(Nome);
    // The value is a copy of the table row, so its address differs from that of the same row in
    // ControlesPedido. Compare controls by Nome, not by pointer.
    return it == PorNome().end() ? nullptr : &it.value();
}

// Lists the direct pages of a page control in table order. Pages of a nested page control are left
// out, since their Pai is the inner one: asking for Fichario gives FichaDados but not
// FichaDestino, which belongs to pgEndereco. A name that is not a page control gives an empty
// list.
QStringList PaginasDe(const QString& PageControl) {
    QStringList r;
    for (const TControlePedido& c : Tabela())
        if (c.Tipo == T::Pagina && c.Pai == PageControl) r << c.Nome;
    return r;
}

// ---- column lines ----

QString CampoDaColuna(const QString& Linha) {
    // The field name is trimmed, so blanks around it do not keep a column from being found. A line
    // without tabs is taken whole as the name.
    return Linha.section(QLatin1Char('\t'), 0, 0).trimmed();
}

// Gives the index of the first line for the field, or -1 when there is none. Field names are
// compared without regard to case, unlike control names, which must match exactly.
int PosicaoColuna(const QStringList& Linhas, const QString& Campo) {
    for (int i = 0; i < Linhas.size(); ++i)
        if (CampoDaColuna(Linhas[i]).compare(Campo, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Removes every line of the field, so duplicates go as well; a field that is not there leaves the
// list as it was.
void RemoveColuna(QStringList& Linhas, const QString& Campo) {
    // The loop runs backwards because removing a line shifts the ones after it. Going forwards,
    // the line that moved into the freed place would be skipped.
    for (int i = Linhas.size() - 1; i >= 0; --i)
        if (CampoDaColuna(Linhas[i]).compare(Campo, Qt::CaseInsensitive) == 0) Linhas.removeAt(i);
}

// Inserts a column, or moves it when the field already has one, so the field ends up with a single
// line. The new line replaces the old one entirely, title included.
void PoeColuna(QStringList& Linhas, const QString& Linha, int Posicao) {
    RemoveColuna(Linhas, CampoDaColuna(Linha));
    // The position counts in the list after the removal. With A, B, C, placing A at 2 first leaves
    // B, C and then gives B, C, A. A negative position means the front and one past the end means
    // the end, so callers can pass a large number to append.
    Linhas.insert(qBound(0, Posicao, int(Linhas.size())), Linha);
}

// Reads the third part of the line. The result is empty both when the column is missing and when
// its line has no title, so use PosicaoColuna to tell the two apart.
QString TituloColuna(const QStringList& Linhas, const QString& Campo) {
    const int i = PosicaoColuna(Linhas, Campo);
    return i < 0 ? QString() : Linhas[i].section(QLatin1Char('\t'), 2, 2);
}

// Changes only the title and keeps the other parts of the line as they were, including those after
// it.
void DefineTituloColuna(QStringList& Linhas, const QString& Campo, const QString& Titulo) {
    const int i = PosicaoColuna(Linhas, Campo);
    // A missing column is ignored, so a caller may set titles without checking first whether the
    // column is currently shown.
    if (i < 0) return;
    // The line may have fewer than three parts, so it is padded before the title is written.
    // "DIAS\t5" is split in two, gets an empty third part and becomes "DIAS\t5\tPrazo" for the
    // title "Prazo"; without the padding, index 2 would be out of range.
    QStringList partes = Linhas[i].split(QLatin1Char('\t'));
    while (partes.size() < 3)
        partes << QString();
    partes[2] = Titulo;
    Linhas[i] = partes.join(QLatin1Char('\t'));
}

// ---- the screen in memory ----

TTelaPedidoMemoria::TTelaPedidoMemoria() {
    // Only pages and columns are prepared here, because they have a starting value that differs
    // from empty. The states of the controls are left to Estado, which creates them when first
    // asked for.
    for (const TControlePedido& c : Tabela()) {
        if (c.Tipo == T::Paginas) {
            // The first page in the table becomes the active one: Fichario opens on FichaItens,
            // pgEndereco on FichaDestino and pcObservacoes on tsObsVenda. Moving page rows in the
            // table therefore changes the page that the screen starts on.
            const QStringList p = PaginasDe(c.Nome);
            if (!p.isEmpty()) paginas_[c.Nome] = p.first();
        }
        // Grids without initial columns get no entry at all, and Colunas reports an absent entry
        // as an empty list.
        if (c.Tipo == T::Grade && !ColunasIniciais(c.Nome).isEmpty())
            colunas_[c.Nome] = ColunasIniciais(c.Nome);
    }
}

// The check that guards access by name: it turns a misspelt control into an exception instead of a
// silent new entry in a map. The reference it returns points into the static index, so it outlives
// the call.
const TControlePedido& TTelaPedidoMemoria::Confere(const QString& Controle,
                                                   std::initializer_list<TTipoControle> Tipos) const {
    // The lookup goes through the index, so the named labels are accepted here just like the
    // controls.
    const TControlePedido* c = ControlePedido(Controle);
    if (!c) throw Exception(QStringLiteral("Controle desconhecido na tela do pedido: %1").arg(Controle));
    // An empty list of kinds means that any kind will do. Otherwise the control must be of one of
    // those given, which stops, for instance, items from being set on an edit box.
    if (Tipos.size() && std::find(Tipos.begin(), Tipos.end(), c->Tipo) == Tipos.end())
        throw Exception(QStringLiteral("O controle %1 da tela do pedido não é deste tipo.").arg(Controle));
    return *c;
}

namespace {
// A control's starting state: a caption where the control shows one.
TTelaPedidoMemoria::TEstado EstadoInicial(const TControlePedido& c) {
    // For an edit box, memo or combo the caption in the table is the label beside it, not its
    // content, so its text starts empty. Thus edNumBlo starts with "" while its label lbNumBlo
    // starts with "Comanda:". Other kinds, such as buttons, pages and check boxes, start with the
    // caption as their text.
    TTelaPedidoMemoria::TEstado e;
    if (c.Tipo != T::Edicao && c.Tipo != T::Memo && c.Tipo != T::Combo) e.Texto = c.Texto;
    // Fixed items are available from the start, but none is selected, so Valor stays empty until
    // DefineValor is called.
    e.Itens = c.Itens;
    e.SomenteLeitura = c.SoLeitura;
    return e;
}
} // namespace

// Finds the state of a control and creates it on first use. The getters and setters below go
// through here, so each of them throws for an unknown name.
TTelaPedidoMemoria::TEstado& TTelaPedidoMemoria::Estado(const QString& Controle) {
    // The check comes before the map is touched, so a wrong name never leaves an entry behind.
    const TControlePedido& c = Confere(Controle);
    auto it = estados_.find(Controle);
    // The starting state is taken from the row only once; after that the stored state rules,
    // whatever has been changed in it.
    if (it == estados_.end()) it = estados_.emplace(Controle, EstadoInicial(c)).first;
    return it->second;
}

const TTelaPedidoMemoria::TEstado& TTelaPedidoMemoria::Estado(const QString& Controle) const {
    // The cast selects the non-const overload, so that both share the same check and starting
    // state. Without it the call would resolve to this same function and recurse without end.
    return const_cast<TTelaPedidoMemoria*>(this)->Estado(Controle); // a first reading creates the state
}

// Reports the flag of the control itself. A control inside a disabled panel still answers true;
// only PodeFocar takes the containers into account.
bool TTelaPedidoMemoria::Habilitado(const QString& Controle) const {
    return Estado(Controle).Habilitado;
}
void TTelaPedidoMemoria::Habilita(const QString& Controle, bool Sim) {
    Estado(Controle).Habilitado = Sim;
}
// As with Habilitado, the containers and the active page are not considered: a control on a hidden
// page still counts as visible if its own flag says so.
bool TTelaPedidoMemoria::Visivel(const QString& Controle) const {
    return Estado(Controle).Visivel;
}
void TTelaPedidoMemoria::Mostra(const QString& Controle, bool Sim) {
    Estado(Controle).Visivel = Sim;
}
// Until it is set, this answers what Leitura put in the table row, so DBTOTAL is read-only from
// the first call.
bool TTelaPedidoMemoria::SomenteLeitura(const QString& Controle) const {
    return Estado(Controle).SomenteLeitura;
}
void TTelaPedidoMemoria::DefineSomenteLeitura(const QString& Controle, bool Sim) {
    Estado(Controle).SomenteLeitura = Sim;
}
TColor TTelaPedidoMemoria::Cor(const QString& Controle) const {
    return Estado(Controle).Cor;
}
void TTelaPedidoMemoria::DefineCor(const QString& Controle, TColor Cor) {
    Estado(Controle).Cor = Cor;
}
TColor TTelaPedidoMemoria::CorFonte(const QString& Controle) const {
    return Estado(Controle).CorFonte;
}
void TTelaPedidoMemoria::DefineCorFonte(const QString& Controle, TColor Cor) {
    Estado(Controle).CorFonte = Cor;
}
// For a combo this is the shown text of the selected item; its code comes from Valor.
QString TTelaPedidoMemoria::Texto(const QString& Controle) const {
    return Estado(Controle).Texto;
}
// On a combo this replaces the text alone. Valor keeps the earlier code and no item is searched
// for, so select an item with DefineValor to keep the two in step.
void TTelaPedidoMemoria::DefineTexto(const QString& Controle, const QString& Texto) {
    Estado(Controle).Texto = Texto;
}
QString TTelaPedidoMemoria::Dica(const QString& Controle) const {
    return Estado(Controle).Dica;
}
void TTelaPedidoMemoria::DefineDica(const QString& Controle, const QString& Dica) {
    Estado(Controle).Dica = Dica;
}
// The kind of control is not checked, so a control that is not a check box can be asked as well
// and has a flag of its own.
bool TTelaPedidoMemoria::Marcado(const QString& Controle) const {
    return Estado(Controle).Marcado;
}
// Each flag stands alone: marking rbEnviar does not unmark rbNaoEnviar, so a caller that wants one
// of the two must set both.
void TTelaPedidoMemoria::Marca(const QString& Controle, bool Sim) {
    Estado(Controle).Marcado = Sim;
}
int TTelaPedidoMemoria::MaximoCaracteres(const QString& Controle) const {
    return Estado(Controle).MaximoCaracteres;
}
// The limit is only remembered. DefineTexto neither cuts nor refuses a longer text.
void TTelaPedidoMemoria::DefineMaximoCaracteres(const QString& Controle, int Maximo) {
    Estado(Controle).MaximoCaracteres = Maximo;
}

// Confere comes first to require a combo; Estado by itself would accept a control of any kind.
QStringList TTelaPedidoMemoria::Itens(const QString& Combo) const {
    Confere(Combo, {T::Combo});
    return Estado(Combo).Itens;
}
// Replaces the list and drops the selection, even when the old code is also in the new list. To
// keep it, read Valor before this call and pass it to DefineValor afterwards.
void TTelaPedidoMemoria::DefineItens(const QString& Combo, const QStringList& Itens) {
    Confere(Combo, {T::Combo});
    TEstado& e = Estado(Combo);
    e.Itens = Itens;
    e.Valor.clear();
    e.Texto.clear();
}
// Gives the code of the selected item, or an empty string when nothing is selected.
QString TTelaPedidoMemoria::Valor(const QString& Combo) const {
    Confere(Combo, {T::Combo});
    return Estado(Combo).Valor;
}
// Selects the item that has the given code and takes its shown text along. On cbTipOrc, the code
// "S" matches "DAV-OS\tS", so Valor becomes "S" and Texto becomes "DAV-OS".
void TTelaPedidoMemoria::DefineValor(const QString& Combo, const QString& Codigo) {
    Confere(Combo, {T::Combo});
    TEstado& e = Estado(Combo);
    // The old selection is cleared before the search, so a code that is not in the list leaves the
    // combo empty instead of still showing the previous item.
    e.Valor.clear();
    e.Texto.clear();
    // The first match wins and the case must be the same, so "s" would not find "S". The function
    // is written ::Codigo because the parameter of the same name hides it here.
    for (const QString& item : e.Itens)
        if (::Codigo(item) == Codigo) {
            e.Valor = Codigo;
            e.Texto = item.section(QLatin1Char('\t'), 0, 0);
            return;
        }
}

// Page controls get their entry in the constructor, so the empty result is left for one that has
// no pages in the table.
QString TTelaPedidoMemoria::PaginaAtiva(const QString& PageControl) const {
    Confere(PageControl, {T::Paginas});
    auto it = paginas_.find(PageControl);
    return it == paginas_.end() ? QString() : it->second;
}
// The page knows its page control through Pai, so the caller names only the page. Outer page
// controls are not changed: activating FichaCobranca switches pgEndereco, but Fichario stays where
// it was, and FichaDados has to be activated separately for the controls there to accept focus.
void TTelaPedidoMemoria::AtivaPagina(const QString& Pagina) {
    const TControlePedido& c = Confere(Pagina, {T::Pagina});
    paginas_[c.Pai] = Pagina;
}

// Tells whether the focus could go to the control right now; the answer changes with the flags and
// the active pages. An unknown name throws.
bool TTelaPedidoMemoria::PodeFocar(const QString& Controle) const {
    const TControlePedido& c = Confere(Controle);
    // These kinds never take the focus themselves, whatever their flags. A page control is not
    // among them, so Fichario can be focused although its pages cannot.
    if (c.Tipo == T::Rotulo || c.Tipo == T::Painel || c.Tipo == T::Imagem || c.Tipo == T::Menu ||
        c.Tipo == T::Temporizador || c.Tipo == T::Pagina)
        return false;
    // the control and every container up to the screen must be enabled and visible, and a
    // control on a page only while its page is the active one
    for (const TControlePedido* p = &c; p; p = p->Pai.isEmpty() ? nullptr : ControlePedido(p->Pai)) {
        // The first round tests the control itself and the following ones its containers, so
        // hiding or disabling a panel rules out everything inside it without changing the flags of
        // the controls.
        if (!Habilitado(p->Nome) || !Visivel(p->Nome)) return false;
        // Nested pages must be active at every level. When the screen starts, cb_EndCobranca fails
        // because pgEndereco shows FichaDestino; after FichaCobranca is activated it still fails
        // until Fichario shows FichaDados.
        if (p->Tipo == T::Pagina && PaginaAtiva(p->Pai) != p->Nome) return false;
    }
    return true;
}
// An empty name takes the focus away. A control that cannot be focused is ignored and the focus
// stays where it was, so check ControleAtivo or PodeFocar when the result matters.
void TTelaPedidoMemoria::Foca(const QString& Controle) {
    if (Controle.isEmpty())
        Foco.clear();
    else if (PodeFocar(Controle))
        Foco = Controle;
}
// Moves the focus to the next control that can take it, in table order, going round from the last
// row to the first.
void TTelaPedidoMemoria::ProximoControle() {
    const std::vector<TControlePedido>& t = Tabela();
    // With no focus, or with the focus on a name outside the table, this stays at -1 and the
    // search begins at row 0. On a fresh screen it passes the panel pnCabecalho and stops at
    // cb_TabPre.
    int atual = -1;
    for (int i = 0; i < int(t.size()); ++i)
        if (t[size_t(i)].Nome == Foco) atual = i;
    // The steps run up to the size of the table, so each row is tried once and the current control
    // comes last. If it is the only candidate it keeps the focus, and if nothing can be focused,
    // Foco is left unchanged.
    for (int n = 1; n <= int(t.size()); ++n) {
        const QString& nome = t[size_t((atual + n) % int(t.size()))].Nome;
        if (PodeFocar(nome)) {
            Foco = nome;
            return;
        }
    }
}

// Combos are accepted as well as grids, because both can have a column list stored by
// DefineColunas. A control without one gives an empty list.
QStringList TTelaPedidoMemoria::Colunas(const QString& Grade) const {
    Confere(Grade, {T::Grade, T::Combo});
    auto it = colunas_.find(Grade);
    return it == colunas_.end() ? QStringList() : it->second;
}
// The whole list is replaced and its lines are stored as given, without checking their parts. To
// change a single column, read the list with Colunas, edit it with PoeColuna or RemoveColuna and
// write it back.
void TTelaPedidoMemoria::DefineColunas(const QString& Grade, const QStringList& Linhas) {
    Confere(Grade, {T::Grade, T::Combo});
    colunas_[Grade] = Linhas;
}
// Empty until DefineColunaAtual has been called for the grid; the first column is not assumed.
QString TTelaPedidoMemoria::ColunaAtual(const QString& Grade) const {
    Confere(Grade, {T::Grade});
    auto it = colunaAtual_.find(Grade);
    return it == colunaAtual_.end() ? QString() : it->second;
}
// The field is not compared with the columns of the grid, so a column that has been removed or
// never existed can be current.
void TTelaPedidoMemoria::DefineColunaAtual(const QString& Grade, const QString& Campo) {
    Confere(Grade, {T::Grade});
    colunaAtual_[Grade] = Campo;
}
// Footers are kept in one map for all grids, under the grid name, a dot and the field in upper
// case, such as "gd_Parcelas.VLRPAR". The field may therefore be given in either case, while
// Confere requires the exact grid name.
QString TTelaPedidoMemoria::Rodape(const QString& Grade, const QString& Campo) const {
    Confere(Grade, {T::Grade});
    auto it = rodapes_.find(Grade + QLatin1Char('.') + Campo.toUpper());
    return it == rodapes_.end() ? QString() : it->second;
}
// The key must be formed exactly as in Rodape, or the text written here would not be found again.
// An empty text reads the same as a footer that was never set.
void TTelaPedidoMemoria::DefineRodape(const QString& Grade, const QString& Campo, const QString& Texto) {
    Confere(Grade, {T::Grade});
    rodapes_[Grade + QLatin1Char('.') + Campo.toUpper()] = Texto;
}
// There is nothing to redraw in memory, but the check stays, so a wrong name or a control that is
// not a grid still throws.
void TTelaPedidoMemoria::AtualizaGrade(const QString& Grade) {
    Confere(Grade, {T::Grade});
}

// No file is opened: a picture exists if its name is in ImagensExistentes, compared as an exact
// string, so the path must be written the same way in both places.
bool TTelaPedidoMemoria::CarregaImagem(const QString& Arquivo) {
    if (!ImagensExistentes.contains(Arquivo)) return false;
    // Imagem changes only on success. After a false result it still holds the earlier picture, and
    // the caller decides whether to clear it.
    Imagem = Arquivo;
    return true;
}
