#include "order/nvfordertela.h"

#include "platform/SysUtils.h"

#include <QHash>

namespace {

using T = TTipoControle;

// One control of the table.
TControlePedido C(const char* nome, T tipo, const char* pai, const char* texto, char disposicao = 'F',
                  const char* rotulo = "") {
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
    static const std::vector<TControlePedido> t{
        // ---- header strip ----
        C("pnCabecalho", T::Painel, "", "", 'H'),
        C("cb_TabPre", T::Combo, "pnCabecalho", "Tabela de Preços:"),
        C("cbTipOrc", T::Combo, "pnCabecalho", "Tipo:"),
        C("edNumBlo", T::Edicao, "pnCabecalho", "Comanda:", 'F', "lbNumBlo"),
        C("FlagPed", T::Imagem, "pnCabecalho", "Nro:"),
        C("EditFilial", T::Combo, "pnCabecalho", ""),
        C("EditCodigo", T::Edicao, "pnCabecalho", ""),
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
        C("gd_Item", T::Grade, "pnAreaItens", ""),
        C("pnItens", T::Painel, "pnAreaItens", "", 'H'),
        C("pnImage", T::Painel, "pnItens", "", 'V'),
        C("IMGPRO", T::Imagem, "pnImage", ""),
        C("pnReferencia", T::Painel, "pnItens", "", 'F'),
        C("edReferencia", T::Edicao, "pnReferencia", "Referência:"),
        C("DBTOTITESUB", T::Edicao, "pnReferencia", "Total:"),
        C("pnEnt", T::Painel, "pnItens", "&Entrega", 'F'),
        C("cb_Transpor", T::Combo, "pnEnt", "Como", 'F', "lbComo"),
        C("ed_Entrega", T::Edicao, "pnEnt", "Previsão"),
        C("ck_Televendas", T::Marcacao, "pnEnt", "Televendas"),
        C("dt_HORENT", T::Edicao, "pnEnt", "Horário", 'F', "lbHorario"),
        C("pnSaldo", T::Painel, "pnItens", "", 'V'),
        C("gd_Saldo", T::Grade, "pnSaldo", ""),
        C("pnQuantidade", T::Painel, "FichaItens", "", 'H'),
        C("qtdItems", T::Edicao, "pnQuantidade", "Quantidade total:"),
        C("DBTOTQTDITE", T::Edicao, "pnQuantidade", ""),
        C("lb_EstadoFaturamentoDiferenteDestino", T::Rotulo, "pnQuantidade",
          "Estado Destino e Faturamento divergentes. Verifique \"?\""),
        C("bt_AvisaDivergenciaEstado", T::Botao, "pnQuantidade", "?"),
        C("pnlFarmacia", T::Painel, "FichaItens", "Farmácia", 'H'),
        C("dbQTDITE", T::Edicao, "pnlFarmacia", "Quantidade:"),
        C("dbAPLICA", T::Edicao, "pnlFarmacia", "Aplicações por período:"),
        C("dbREPETE", T::Edicao, "pnlFarmacia", "Duração:"),
        C("sp_Servicos", T::Painel, "FichaItens", "", 'H'),
        C("pn_Servicos", T::Painel, "FichaItens", "", 'H'),
        C("gd_Servicos", T::Grade, "pn_Servicos", ""),
        C("bt_InsSrv", T::Botao, "pn_Servicos", "+"),
        C("bt_DelSrv", T::Botao, "pn_Servicos", "-"),
        C("pn_Banner", T::Painel, "FichaItens", "", 'V'),
        C("ShapeBanner", T::Painel, "pn_Banner", "", 'V'),
        C("lb_Produto", T::Rotulo, "ShapeBanner", ""),
        // the item grid's cell editors (shown by the grid inside a cell)
        C("pnEditoresItem", T::Painel, "FichaItens", "", 'F'),
        C("cb_PesDescricao", T::Combo, "pnEditoresItem", "Descrição:"),
        C("ed_Codigo", T::Edicao, "pnEditoresItem", "Código:"),
        C("cb_Filres", T::Combo, "pnEditoresItem", "Filial de reserva:"),
        C("lc_Estoque", T::Combo, "pnEditoresItem", "Estoque:"),
        C("lc_ambiente", T::Combo, "pnEditoresItem", "Ambiente:"),
        C("cb_IorTipent", T::Combo, "pnEditoresItem", "Tipo de entrega:"),
        C("cb_PERENT", T::Combo, "pnEditoresItem", "Período de entrega:"),
        C("dbENTREG", T::Edicao, "pnEditoresItem", "Data de entrega:"),
        C("DBCHVEND", T::Combo, "pnEditoresItem", "Endereço:"),
        C("db_NUMLOT", T::Edicao, "pnEditoresItem", "Lote:"),
        C("cbTipPgt", T::Combo, "pnEditoresItem", "Tipo de pagamento:"),
        C("cbTecnico", T::Combo, "pnEditoresItem", "Técnico:"),
        C("edHorPre", T::Edicao, "pnEditoresItem", "Horas previstas:"),
        C("edHorCob", T::Edicao, "pnEditoresItem", "Horas cobradas:"),
        C("cdEquipamento", T::Edicao, "pnEditoresItem", "Equipamento:"),
        C("cbSitTar", T::Combo, "pnEditoresItem", "Situação da tarefa:"),
        C("DBIORSITISS", T::Combo, "pnEditoresItem", "Situação do ISS:"),
        C("db_SUBTRI", T::Combo, "pnEditoresItem", "Substituição tributária:"),
        C("DBMONTAR", T::Marcacao, "pnEditoresItem", "Montagem"),
        C("dbDESFON", T::Edicao, "pnEditoresItem", "Descrição fonética:"),
        C("dbCODCRM", T::Edicao, "pnEditoresItem", "Médico:"),
        C("dbNUMRCT", T::Edicao, "pnEditoresItem", "Receita:"),
        C("dbPeriod2", T::Edicao, "pnEditoresItem", "Período:"),
        C("re_Observ", T::Memo, "pnEditoresItem", "Observação:"),
        // additional services
        C("ts_SrvAdicionais", T::Pagina, "Fichario", "&2 - Serviços Adicionais (Alt + 2)", 'V'),
        C("gd_SrvAdicionais", T::Grade, "ts_SrvAdicionais", ""),
        C("bt_ExcluirSrvAdicional", T::Botao, "ts_SrvAdicionais", "Cancela Serviço Adicional"),
        C("re_OBSERV_SRV", T::Memo, "ts_SrvAdicionais", ""),
        // general
        C("FichaDados", T::Pagina, "Fichario", "&3 - Geral (Alt + 3)", 'V'),
        C("pnGeral", T::Painel, "FichaDados", "", 'H'),
        C("DBDATINC", T::Edicao, "pnGeral", "Inclusão:"),
        C("CB_SERIE", T::Combo, "pnGeral", "Série:"),
        C("grpCliente", T::Painel, "FichaDados", "C&liente", 'H'),
        C("cb_FilCli", T::Combo, "grpCliente", "Filial:"),
        C("cb_CodCli", T::Edicao, "grpCliente", "Código:"),
        C("ed_NomeCliente", T::Edicao, "grpCliente", "Nome:"),
        C("ed_SobrenomeCliente", T::Edicao, "grpCliente", "Sobrenome:"),
        C("lb_spc", T::Rotulo, "grpCliente", "Registro no \"SPC\""),
        C("grpNFP", T::Painel, "FichaDados", "Documento para Nota Fiscal Paulista", 'H'),
        C("rbEnviar", T::Marcacao, "grpNFP", "Enviar"),
        C("rbNaoEnviar", T::Marcacao, "grpNFP", "Não enviar"),
        C("DBDOCNFP", T::Edicao, "grpNFP", "Documento:"),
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
        C("ed_Placas", T::Edicao, "ts_Veiculo", "Placa:"),
        C("ed_KM", T::Edicao, "ts_Veiculo", "Quilometragem:"),
        C("pnValores", T::Painel, "FichaDados", "", 'H'),
        C("grpTotais", T::Painel, "pnValores", "Totais", 'F'),
        C("DBTOTITE", T::Edicao, "grpTotais", "Valor Original"),
        C("DBDESACR", T::Edicao, "grpTotais", "Desc/Acrés"),
        C("DBTOTAL", T::Edicao, "grpTotais", "Total"),
        C("DBTOTSUB", T::Edicao, "grpTotais", "Subs. Tributária"),
        C("DBTOTVLRIPIFRE", T::Edicao, "grpTotais", "IPI do Frete"),
        C("GroupBox13", T::Painel, "pnValores", "Desconto", 'F'),
        C("ed_Desconto", T::Edicao, "GroupBox13", "Valor:"),
        C("ed_DescontoPer", T::Edicao, "GroupBox13", "%:"),
        C("bt_DescExplicacao", T::Botao, "GroupBox13", "?"),
        C("GroupBox14", T::Painel, "pnValores", "Acréscimo", 'F'),
        C("ed_Acrescimo", T::Edicao, "GroupBox14", "Valor:"),
        C("ed_AcrescimoPer", T::Edicao, "GroupBox14", "%:"),
        C("bt_AcrExplicacao", T::Botao, "GroupBox14", "?"),
        C("grpTotalGeral", T::Painel, "pnValores", "", 'F'),
        C("ed_Total", T::Edicao, "grpTotalGeral", "Total:"),
        C("DBJURPAR", T::Edicao, "grpTotalGeral", "Juros das parcelas:"),
        C("edServicos", T::Edicao, "grpTotalGeral", "Serviços:", 'F', "lbServicos"),
        C("ed_Frete", T::Edicao, "grpTotalGeral", "Frete:", 'F', "lbFrete"),
        C("bt_frete_explicacao", T::Botao, "grpTotalGeral", "?"),
        C("ed_Adiantamento", T::Edicao, "grpTotalGeral", "Adiantamento:", 'F', "lbAdiantamento"),
        C("DBVLRSAD", T::Edicao, "grpTotalGeral", "Serviços Adicionais (Valor):"),
        C("pcObservacoes", T::Paginas, "FichaDados", ""),
        C("tsObsVenda", T::Pagina, "pcObservacoes", "&9 - Observação de Venda (Alt + 9)", 'V'),
        C("meObs", T::Memo, "tsObsVenda", ""),
        C("atObsOrc", T::Pagina, "pcObservacoes", "1&0 - Observação (Alt + 0)", 'V'),
        C("meObsOrc", T::Memo, "atObsOrc", ""),
        C("tsObsCliente", T::Pagina, "pcObservacoes", "11 - Observação do Cliente (Alt + &X)", 'V'),
        C("meObsCliente", T::Memo, "tsObsCliente", ""),
        C("tsObsItens", T::Pagina, "pcObservacoes", "12 - Observações dos Itens", 'V'),
        C("re_ObservacoesItensGeral", T::Memo, "tsObsItens", ""),
        // instalments
        C("FichaParcelas", T::Pagina, "Fichario", "&4 - Parcelamentos (Alt + 4)", 'V'),
        C("tb_Parcelamentos", T::Painel, "FichaParcelas", "", 'H'),
        C("bt_MarcarTodosParcelamentos", T::Botao, "tb_Parcelamentos", "Marcar todos"),
        C("bt_DesmarcarTodosParcelamentos", T::Botao, "tb_Parcelamentos", "Desmarcar todos"),
        C("bt_InverteSelecaoParcelamentos", T::Botao, "tb_Parcelamentos", "Inverter seleção"),
        C("bt_ReplicarParcelamentos", T::Botao, "tb_Parcelamentos", "Replicar"),
        C("gd_Parcelas", T::Grade, "FichaParcelas", ""),
        C("pnEditoresParcelas", T::Painel, "FichaParcelas", "", 'F'),
        C("DBTIPMEI", T::Combo, "pnEditoresParcelas", "Meio de Pagamento:"),
        C("pnCondicoes", T::Painel, "FichaParcelas", "", 'H'),
        C("grpCondicoes", T::Painel, "pnCondicoes", "Condições de Paga&mento", 'F'),
        C("cb_Plano", T::Combo, "grpCondicoes", "Plano:"),
        C("cb_Financeira", T::Combo, "grpCondicoes", "Financeira", 'F', "lb_Financeira"),
        C("ed_PriPar", T::Edicao, "grpCondicoes", "1º Vencto."),
        C("ed_SegPar", T::Edicao, "grpCondicoes", "2º Vencto."),
        C("grpParcelas", T::Painel, "pnCondicoes", "Pa&rcelas", 'F'),
        C("ed_Entrada", T::Edicao, "grpParcelas", "Entrada"),
        C("ed_Vezes", T::Edicao, "grpParcelas", "Nº Parc."),
        C("ed_Saldo", T::Edicao, "grpParcelas", "Parcela"),
        C("ed_QtdParEnt", T::Edicao, "grpParcelas", "Qtd. entrada"),
        C("grpValoresParcelas", T::Painel, "pnCondicoes", "", 'F'),
        C("DBJURPAR2", T::Edicao, "grpValoresParcelas", "Juros:"),
        C("ed_Desconto2", T::Edicao, "grpValoresParcelas", "Desconto:"),
        C("ed_DescontoPer2", T::Edicao, "grpValoresParcelas", "Desconto (%):"),
        C("bt_Desc2Explicacao", T::Botao, "grpValoresParcelas", "?"),
        C("ed_Acrescimo2", T::Edicao, "grpValoresParcelas", "Acréscimo:"),
        C("ed_AcrescimoPer2", T::Edicao, "grpValoresParcelas", "Acréscimo (%):"),
        C("bt_Acr2Explicacao", T::Botao, "grpValoresParcelas", "?"),
        C("ed_TotalParcelas", T::Edicao, "grpValoresParcelas", "Total:"),
        C("grpTipoPagamento", T::Painel, "pnCondicoes", "", 'F'),
        C("cb_TIPPAG", T::Combo, "grpTipoPagamento", "Tipo de Pagamento:"),
        C("db_CODCCC", T::Combo, "grpTipoPagamento", "Conta Corrente:"),
        // other data
        C("FichaOutros", T::Pagina, "Fichario", "&Outros dados (Alt + O)", 'V'),
        C("pnOutros", T::Painel, "FichaOutros", "", 'H'),
        C("grpNaoRegistrado", T::Painel, "pnOutros", "Cliente não registrado", 'F'),
        C("DBFILGUI", T::Combo, "grpNaoRegistrado", "Indicação:"),
        C("DBCODGUI", T::Edicao, "grpNaoRegistrado", ""),
        C("ed_NOMGUI", T::Edicao, "grpNaoRegistrado", ""),
        C("DBNOMCLI", T::Edicao, "grpNaoRegistrado", "Nome:"),
        C("DBDDDCLI", T::Edicao, "grpNaoRegistrado", "DDD:"),
        C("DBTELCLI", T::Edicao, "grpNaoRegistrado", "Telefone:"),
        C("DB_EMAILC", T::Edicao, "grpNaoRegistrado", "E-mail:"),
        C("grpQuantidades", T::Painel, "pnOutros", "", 'F'),
        C("DBTOTQTD", T::Edicao, "grpQuantidades", "Quantidade total de itens"),
        C("DBPESLIQ", T::Edicao, "grpQuantidades", "Peso total líquido"),
        C("DBPESBRU", T::Edicao, "grpQuantidades", "Peso total bruto"),
        C("grpFrete", T::Painel, "pnOutros", "Dados para Frete", 'F'),
        C("DBCODVEI", T::Combo, "grpFrete", "Veículo de referência:"),
        C("DBPESMAX", T::Edicao, "grpFrete", "Peso máximo:"),
        C("DBQTDENT", T::Edicao, "grpFrete", "Nº de entregas:"),
        C("DBCODFRE", T::Combo, "grpFrete", "Política de frete:"),
        C("DBPESBRU_ENT", T::Edicao, "grpFrete", "Peso bruto a entregar:"),
        C("ck_FreteManual", T::Marcacao, "grpFrete", "Frete Manual"),
        C("pnOutros2", T::Painel, "FichaOutros", "", 'H'),
        C("grpTransportadora", T::Painel, "pnOutros2", "Dados para Transportadora", 'F'),
        C("DBFILTRA", T::Combo, "grpTransportadora", "Transportadora:"),
        C("DBCODTRA", T::Edicao, "grpTransportadora", ""),
        C("ed_NOMTRA", T::Edicao, "grpTransportadora", ""),
        C("DBNUMVOL", T::Edicao, "grpTransportadora", "Volumes:"),
        C("DBMARCA", T::Edicao, "grpTransportadora", "Marca:"),
        C("DBESPVOL", T::Combo, "grpTransportadora", "Espécie:"),
        C("DBNUMERACAO", T::Edicao, "grpTransportadora", "Numeração:"),
        C("DBPLACAT", T::Edicao, "grpTransportadora", "Placa:"),
        C("grpPedidoCliente", T::Painel, "pnOutros2", "Dados do Pedido do Cliente", 'F'),
        C("db_NUMPEDCOM", T::Edicao, "grpPedidoCliente", ""),
        C("grpOrigem", T::Painel, "pnOutros2", "Origem da Venda", 'F'),
        C("cb_OrigemVenda", T::Combo, "grpOrigem", ""),
        // changes
        C("ts_Alteracoes", T::Pagina, "Fichario", "Alterações", 'V'),
        C("grpVendaPerdida", T::Painel, "ts_Alteracoes", "Venda Perdida", 'F'),
        C("DBCODVPE", T::Combo, "grpVendaPerdida", "Motivo:"),
        C("DBMSGVPE", T::Memo, "grpVendaPerdida", "Texto:"),
        C("ch_AltSit", T::Marcacao, "ts_Alteracoes", "Somente alterações de situação"),
        C("gd_Log", T::Grade, "ts_Alteracoes", ""),
        C("meLog", T::Memo, "ts_Alteracoes", ""),
    };
    return t;
}

// The controls by name, the labels that have a name of their own included.
const QHash<QString, TControlePedido>& PorNome() {
    static const QHash<QString, TControlePedido> h = [] {
        QHash<QString, TControlePedido> r;
        for (const TControlePedido& c : Tabela()) {
            r.insert(c.Nome, c);
            if (c.NomeRotulo.isEmpty()) continue;
            TControlePedido rotulo = c;
            rotulo.Nome = c.NomeRotulo;
            rotulo.Tipo = T::Rotulo;
            rotulo.NomeRotulo.clear();
            r.insert(rotulo.Nome, rotulo);
        }
        return r;
    }();
    return h;
}

QString Codigo(const QString& item) {
    const int tab = item.indexOf(QLatin1Char('\t'));
    return tab < 0 ? item : item.mid(tab + 1);
}

} // namespace

const std::vector<TControlePedido>& ControlesPedido() {
    return Tabela();
}

const TControlePedido* ControlePedido(const QString& Nome) {
    auto it = PorNome().find(Nome);
    return it == PorNome().end() ? nullptr : &it.value();
}

QStringList PaginasDe(const QString& PageControl) {
    QStringList r;
    for (const TControlePedido& c : Tabela())
        if (c.Tipo == T::Pagina && c.Pai == PageControl) r << c.Nome;
    return r;
}

// ---- column lines ----

QString CampoDaColuna(const QString& Linha) {
    return Linha.section(QLatin1Char('\t'), 0, 0).trimmed();
}

int PosicaoColuna(const QStringList& Linhas, const QString& Campo) {
    for (int i = 0; i < Linhas.size(); ++i)
        if (CampoDaColuna(Linhas[i]).compare(Campo, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void RemoveColuna(QStringList& Linhas, const QString& Campo) {
    for (int i = Linhas.size() - 1; i >= 0; --i)
        if (CampoDaColuna(Linhas[i]).compare(Campo, Qt::CaseInsensitive) == 0) Linhas.removeAt(i);
}

void PoeColuna(QStringList& Linhas, const QString& Linha, int Posicao) {
    RemoveColuna(Linhas, CampoDaColuna(Linha));
    Linhas.insert(qBound(0, Posicao, int(Linhas.size())), Linha);
}

QString TituloColuna(const QStringList& Linhas, const QString& Campo) {
    const int i = PosicaoColuna(Linhas, Campo);
    return i < 0 ? QString() : Linhas[i].section(QLatin1Char('\t'), 2, 2);
}

void DefineTituloColuna(QStringList& Linhas, const QString& Campo, const QString& Titulo) {
    const int i = PosicaoColuna(Linhas, Campo);
    if (i < 0) return;
    QStringList partes = Linhas[i].split(QLatin1Char('\t'));
    while (partes.size() < 3)
        partes << QString();
    partes[2] = Titulo;
    Linhas[i] = partes.join(QLatin1Char('\t'));
}

// ---- the screen in memory ----

TTelaPedidoMemoria::TTelaPedidoMemoria() {
    for (const TControlePedido& c : Tabela())
        if (c.Tipo == T::Paginas) {
            const QStringList p = PaginasDe(c.Nome);
            if (!p.isEmpty()) paginas_[c.Nome] = p.first();
        }
}

const TControlePedido& TTelaPedidoMemoria::Confere(const QString& Controle,
                                                   std::initializer_list<TTipoControle> Tipos) const {
    const TControlePedido* c = ControlePedido(Controle);
    if (!c) throw Exception(QStringLiteral("Controle desconhecido na tela do pedido: %1").arg(Controle));
    if (Tipos.size() && std::find(Tipos.begin(), Tipos.end(), c->Tipo) == Tipos.end())
        throw Exception(QStringLiteral("O controle %1 da tela do pedido não é deste tipo.").arg(Controle));
    return *c;
}

namespace {
// A control's starting state: a caption where the control shows one.
TTelaPedidoMemoria::TEstado EstadoInicial(const TControlePedido& c) {
    TTelaPedidoMemoria::TEstado e;
    if (c.Tipo != T::Edicao && c.Tipo != T::Memo && c.Tipo != T::Combo) e.Texto = c.Texto;
    return e;
}
} // namespace

TTelaPedidoMemoria::TEstado& TTelaPedidoMemoria::Estado(const QString& Controle) {
    const TControlePedido& c = Confere(Controle);
    auto it = estados_.find(Controle);
    if (it == estados_.end()) it = estados_.emplace(Controle, EstadoInicial(c)).first;
    return it->second;
}

const TTelaPedidoMemoria::TEstado& TTelaPedidoMemoria::Estado(const QString& Controle) const {
    return const_cast<TTelaPedidoMemoria*>(this)->Estado(Controle); // a first reading creates the state
}

bool TTelaPedidoMemoria::Habilitado(const QString& Controle) const {
    return Estado(Controle).Habilitado;
}
void TTelaPedidoMemoria::Habilita(const QString& Controle, bool Sim) {
    Estado(Controle).Habilitado = Sim;
}
bool TTelaPedidoMemoria::Visivel(const QString& Controle) const {
    return Estado(Controle).Visivel;
}
void TTelaPedidoMemoria::Mostra(const QString& Controle, bool Sim) {
    Estado(Controle).Visivel = Sim;
}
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
QString TTelaPedidoMemoria::Texto(const QString& Controle) const {
    return Estado(Controle).Texto;
}
void TTelaPedidoMemoria::DefineTexto(const QString& Controle, const QString& Texto) {
    Estado(Controle).Texto = Texto;
}
QString TTelaPedidoMemoria::Dica(const QString& Controle) const {
    return Estado(Controle).Dica;
}
void TTelaPedidoMemoria::DefineDica(const QString& Controle, const QString& Dica) {
    Estado(Controle).Dica = Dica;
}
bool TTelaPedidoMemoria::Marcado(const QString& Controle) const {
    return Estado(Controle).Marcado;
}
void TTelaPedidoMemoria::Marca(const QString& Controle, bool Sim) {
    Estado(Controle).Marcado = Sim;
}
int TTelaPedidoMemoria::MaximoCaracteres(const QString& Controle) const {
    return Estado(Controle).MaximoCaracteres;
}
void TTelaPedidoMemoria::DefineMaximoCaracteres(const QString& Controle, int Maximo) {
    Estado(Controle).MaximoCaracteres = Maximo;
}

QStringList TTelaPedidoMemoria::Itens(const QString& Combo) const {
    Confere(Combo, {T::Combo});
    return Estado(Combo).Itens;
}
void TTelaPedidoMemoria::DefineItens(const QString& Combo, const QStringList& Itens) {
    Confere(Combo, {T::Combo});
    TEstado& e = Estado(Combo);
    e.Itens = Itens;
    e.Valor.clear();
    e.Texto.clear();
}
QString TTelaPedidoMemoria::Valor(const QString& Combo) const {
    Confere(Combo, {T::Combo});
    return Estado(Combo).Valor;
}
void TTelaPedidoMemoria::DefineValor(const QString& Combo, const QString& Codigo) {
    Confere(Combo, {T::Combo});
    TEstado& e = Estado(Combo);
    e.Valor.clear();
    e.Texto.clear();
    for (const QString& item : e.Itens)
        if (::Codigo(item) == Codigo) {
            e.Valor = Codigo;
            e.Texto = item.section(QLatin1Char('\t'), 0, 0);
            return;
        }
}

QString TTelaPedidoMemoria::PaginaAtiva(const QString& PageControl) const {
    Confere(PageControl, {T::Paginas});
    auto it = paginas_.find(PageControl);
    return it == paginas_.end() ? QString() : it->second;
}
void TTelaPedidoMemoria::AtivaPagina(const QString& Pagina) {
    const TControlePedido& c = Confere(Pagina, {T::Pagina});
    paginas_[c.Pai] = Pagina;
}

bool TTelaPedidoMemoria::PodeFocar(const QString& Controle) const {
    const TControlePedido& c = Confere(Controle);
    if (c.Tipo == T::Rotulo || c.Tipo == T::Painel || c.Tipo == T::Imagem || c.Tipo == T::Menu ||
        c.Tipo == T::Temporizador || c.Tipo == T::Pagina)
        return false;
    // the control and every container up to the screen must be enabled and visible, and a
    // control on a page only while its page is the active one
    for (const TControlePedido* p = &c; p; p = p->Pai.isEmpty() ? nullptr : ControlePedido(p->Pai)) {
        if (!Habilitado(p->Nome) || !Visivel(p->Nome)) return false;
        if (p->Tipo == T::Pagina && PaginaAtiva(p->Pai) != p->Nome) return false;
    }
    return true;
}
void TTelaPedidoMemoria::Foca(const QString& Controle) {
    if (Controle.isEmpty())
        Foco.clear();
    else if (PodeFocar(Controle))
        Foco = Controle;
}
void TTelaPedidoMemoria::ProximoControle() {
    const std::vector<TControlePedido>& t = Tabela();
    int atual = -1;
    for (int i = 0; i < int(t.size()); ++i)
        if (t[size_t(i)].Nome == Foco) atual = i;
    for (int n = 1; n <= int(t.size()); ++n) {
        const QString& nome = t[size_t((atual + n) % int(t.size()))].Nome;
        if (PodeFocar(nome)) {
            Foco = nome;
            return;
        }
    }
}

QStringList TTelaPedidoMemoria::Colunas(const QString& Grade) const {
    Confere(Grade, {T::Grade, T::Combo});
    auto it = colunas_.find(Grade);
    return it == colunas_.end() ? QStringList() : it->second;
}
void TTelaPedidoMemoria::DefineColunas(const QString& Grade, const QStringList& Linhas) {
    Confere(Grade, {T::Grade, T::Combo});
    colunas_[Grade] = Linhas;
}
QString TTelaPedidoMemoria::ColunaAtual(const QString& Grade) const {
    Confere(Grade, {T::Grade});
    auto it = colunaAtual_.find(Grade);
    return it == colunaAtual_.end() ? QString() : it->second;
}
void TTelaPedidoMemoria::DefineColunaAtual(const QString& Grade, const QString& Campo) {
    Confere(Grade, {T::Grade});
    colunaAtual_[Grade] = Campo;
}
QString TTelaPedidoMemoria::Rodape(const QString& Grade, const QString& Campo) const {
    Confere(Grade, {T::Grade});
    auto it = rodapes_.find(Grade + QLatin1Char('.') + Campo.toUpper());
    return it == rodapes_.end() ? QString() : it->second;
}
void TTelaPedidoMemoria::DefineRodape(const QString& Grade, const QString& Campo, const QString& Texto) {
    Confere(Grade, {T::Grade});
    rodapes_[Grade + QLatin1Char('.') + Campo.toUpper()] = Texto;
}
void TTelaPedidoMemoria::AtualizaGrade(const QString& Grade) {
    Confere(Grade, {T::Grade});
}

bool TTelaPedidoMemoria::CarregaImagem(const QString& Arquivo) {
    if (!ImagensExistentes.contains(Arquivo)) return false;
    Imagem = Arquivo;
    return true;
}
