// The order screen's shell: creation, showing, closing, keys, the item grid's columns, the main
// window's preferences and the banner.

#include "order/nvforder.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUParamCfgSistema.h"
#include "order/NVUConsultasPedido.h"
#include "order/NVULeiturasJuntas.h"
#include "platform/Balanca.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

namespace {

// Besides naming the grid for Tela, this text is compared with Tela.ControleAtivo() in
// FormKeyDown, so F4, Escape and the arrow keys depend on it as much as the column code does.
const QString Grade = QStringLiteral("gd_Item");
const QString Config = QStringLiteral("Config");

// The item grid's columns as the screen is drawn; the user's own layout replaces them when the
// screen opens.
QStringList ColunasItemPadrao() {
    // Each entry is field, width, title and a flag, split by tabs; AplicaConfiguracao relies on
    // that order when it rewrites the fourth part of DESCRI. DESMAT and DESCRI share the title
    // "Descrição" because HabilitaColunas shows at most one of the two at a time. FormCreate adds
    // further columns to this list later on.
    return {
        QStringLiteral("FLGEST\t3\tSit.\tF"),
        QStringLiteral("ORDITE\t4\tItem\tF"),
        QStringLiteral("REFPRO\t15\tReferência\tF"),
        QStringLiteral("DESMAT\t35\tDescrição\tF"),
        QStringLiteral("DESCRI\t35\tDescrição\tF"),
        QStringLiteral("DESFON\t35\tDescrição fonética\tF"),
        QStringLiteral("QTDITE\t8\tQuantidade\tF"),
        QStringLiteral("UNIMED\t3\tUn.\tF"),
        QStringLiteral("VLRENT\t10\tPreço~Tabela\tF"),
        QStringLiteral("VLRITE\t10\tPreço~Unitário\tF"),
        QStringLiteral("TAXDES\t7\tDesconto~(%)\tF"),
        QStringLiteral("TOTDES\t9\tTotal~Desconto\tF"),
        QStringLiteral("VLRPGT\t10\tTotal~Tabela\tF"),
        QStringLiteral("VLRCUS\t10\tTotal\tF"),
        QStringLiteral("PROMOC\t5\tPromo.\tF"),
        QStringLiteral("MONTAR\t4\tMontar\tF"),
        QStringLiteral("FILRES\t4\tFilial~Reserva\tF"),
        QStringLiteral("DESMUL\t12\tEstoque\tF"),
        QStringLiteral("TIPENT\t14\tTipo de~Entrega\tF"),
        QStringLiteral("PERENT\t10\tPeríodo de~Entrega\tF"),
        QStringLiteral("NUMFOR\t10\tNum. Externo\tF"),
        QStringLiteral("QTDEMB\t8\tConteúdo~Embalagem\tF"),
        QStringLiteral("QTDENT\t8\tQuantidade~Entregue\tF"),
        QStringLiteral("QTDMUL\t8\tMúltiplo~de Venda\tF"),
        QStringLiteral("CLSABC\t4\tABC\tF"),
        QStringLiteral("LOCALI\t12\tLocalização\tF"),
        QStringLiteral("DESAMB\t12\tAmbiente\tF"),
        QStringLiteral("NOMITDIV\t12\tCor\tF"),
        QStringLiteral("NOMITSUB\t12\tTamanho\tF"),
        QStringLiteral("ESPMAT\t20\tEspecificação\tF"),
        QStringLiteral("OBSERV_ITEM\t30\tObservação\tF"),
        QStringLiteral("DESMAR\t12\tMarca\tF"),
        QStringLiteral("DATINC\t10\tData da~Inclusão\tF"),
        QStringLiteral("CHVEND\t20\tEndereço de~Entrega\tF"),
        QStringLiteral("REFBAS\t15\tRef. Básica\tF"),
        QStringLiteral("DESGRA\t30\tDescrição da Grade\tF"),
        QStringLiteral("VLRFRE\t9\tFrete\tF"),
        QStringLiteral("DESFRE\t7\tFrete~(%)\tF"),
        QStringLiteral("SUBFRE\t7\tSubs. Frete~(%)\tF"),
        QStringLiteral("VLRFREORI\t9\tFrete~Original\tF"),
        QStringLiteral("SUBTSF\t7\tSubs.~(%)\tF"),
        QStringLiteral("VLRPGT1\t10\tPlano 1\tF"),
        QStringLiteral("DES_VLRPGT1\t7\tDesconto(%)~Plano 1\tF"),
        QStringLiteral("VLRPGT2\t10\tPlano 2\tF"),
        QStringLiteral("DES_VLRPGT2\t7\tDesconto(%)~Plano 2\tF"),
        QStringLiteral("PERIPI\t6\tIPI~(%)\tF"),
        QStringLiteral("MARKUP\t8\t% Markup\tF"),
        QStringLiteral("COMISS\t8\tComissão\tF"),
        QStringLiteral("NOMDOU\t20\tMédico\tF"),
        QStringLiteral("CODCRM\t10\tCRM\tF"),
        QStringLiteral("NUMRCT\t10\tReceita\tF"),
        QStringLiteral("NOMPAC\t20\tPaciente\tF"),
        QStringLiteral("QTDPRE\t8\tQtd.~Prescrita\tF"),
        QStringLiteral("APLICACAO\t10\tAplicação\tF"),
        QStringLiteral("EMBALAGEM\t10\tEmbalagem\tF"),
        QStringLiteral("APLICA\t6\tAplica\tF"),
        QStringLiteral("REPETE\t6\tRepete\tF"),
        QStringLiteral("PERIOD\t8\tPeríodo\tF"),
        QStringLiteral("DIADUR\t6\tDuração~(dias)\tF"),
        QStringLiteral("CODEQP\t8\tEquipamento\tF"),
        QStringLiteral("DESEQP\t20\tDescrição do~Equipamento\tF"),
        QStringLiteral("SEREQP\t12\tSérie do~Equipamento\tF"),
        QStringLiteral("TECEQP\t12\tTécnico\tF"),
        QStringLiteral("TIPPGT\t10\tTipo de~Pagamento\tF"),
        QStringLiteral("COBRARVIR\t7\tHoras~Cobradas\tF"),
        QStringLiteral("TARPREVIR\t7\tHoras~Previstas\tF"),
        QStringLiteral("FLGSIT\t10\tSituação da~Tarefa\tF"),
        QStringLiteral("ISEICM\t9\tIsenção~ICMS\tF"),
    };
}

// The fields that follow their own key of "Colunas" (default true).
const char* const ColunasComuns[] = {"FLGEST",   "VLRENT", "VLRPGT", "PROMOC", "UNIMED", "FILRES", "NUMFOR",
                                     "QTDITE",   "REFPRO", "VLRITE", "TAXDES", "TOTDES", "VLRCUS", "ORDITE",
                                     "QTDEMB",   "QTDENT", "QTDMUL", "CLSABC", "LOCALI", "DESAMB", "NOMITDIV",
                                     "NOMITSUB", "ESPMAT", "DATINC", "DESMAR", "CHVEND"};
// A pharmacy column needs two conditions in HabilitaColunas: its own key in "Colunas" (true when
// absent) and the session's UsaFarmacia. Moving a name to ColunasComuns would drop the second
// condition.
const char* const ColunasFarmacia[] = {"NOMDOU", "DIADUR", "APLICACAO", "EMBALAGEM", "CODCRM", "APLICA",
                                       "REPETE", "PERIOD", "NUMRCT",    "QTDPRE",    "NOMPAC"};
// Shown when the column's own key allows it and MostraInformacoesOS() is true, which is asked once
// per pass of HabilitaColunas.
const char* const ColunasOS[] = {"CODEQP", "DESEQP",    "SEREQP",    "TECEQP",
                                 "TIPPGT", "COBRARVIR", "TARPREVIR", "FLGSIT"};
// Visibility keys play no part for these: FormCreate removes them from the grid's list and appends
// them again only when FPermiteEdtIssOrd is on. The position in this array picks the title in
// TitulosImpostosServico, so both arrays must change together and in the same order.
const char* const ColunasImpostosServico[] = {"BASINSS", "PERINSS", "VLRINSS",   "BASIRRF",   "PERIRRF",
                                              "VLRIRRF", "SITISS",  "PERREDISS", "PERDEDISS", "VLRDEDISS",
                                              "BASISS",  "PERISS",  "VLRISS",    "VLRISSRET"};
// Entry i is the title of ColunasImpostosServico[i]: index 0 pairs BASINSS with "Serviço~Base
// INSS", index 13 pairs VLRISSRET with the last title. The loop in FormCreate takes its limit from
// the other array, so a title missing here would make it read past the end.
const char* const TitulosImpostosServico[] = {
    "Serviço~Base INSS",     "Serviço~% INSS",          "Serviço~Vlr. INSS", "Serviço~Base IRRF",
    "Serviço~% IRRF",        "Serviço~Vlr. IRRF",       "Serviço~Sit. ISS",  "Serviço~% Redução ISS",
    "Serviço~% Dedução ISS", "Serviço~Vlr Dedução ISS", "Serviço~Base ISS",  "Serviço~% ISS",
    "Serviço~Vlr. ISS",      "Serviço~Vlr. ISS Retido"};

// The back-office program where delivery types are kept.
const QString ProgramaRetaguarda = QStringLiteral("Norvel Retaguarda");

// Only a capital T counts, with or without blanks around it. Blank text is false, so a flag read
// through TextoCampo from a closed or empty data set turns its feature off.
bool Ativo(const QString& valor) {
    return valor.trimmed() == QLatin1String("T");
}

// A plan of the comparison preferences: neither blank nor "0".
bool PlanoComparacao(const QString& plano) {
    // Both tests trim first: " 0 " is no plan, while "00" is one. FormCreate uses this to title
    // the comparison columns and HabilitaColunas to show them, so a column without a plan title
    // stays hidden.
    return !plano.trimmed().isEmpty() && plano.trimmed() != QLatin1String("0");
}

// A field the data set lacks is passed over silently. The column lists can therefore name fields
// that the current item query does not bring, but a misspelt name goes unnoticed too.
void MostraCampo(TDataSet& ds, const QString& campo, bool visivel) {
    if (TField* f = ds.FindField(campo)) f->Visible = visivel;
}

// A closed data set, an empty one and an unknown field give the same blank text as a blank value.
// Callers cannot tell these cases apart, so a configuration data set has to be open before its
// flags are read through here.
QString TextoCampo(const TDataSet& ds, const char* campo) {
    if (!ds.Active() || ds.IsEmpty()) return QString();
    TField* f = ds.FindField(QLatin1String(campo));
    return f ? f->AsString() : QString();
}

// The column lines of the product description combo, by the names the preference lists.
QString ColunaCombo(const QString& nome) {
    // Titles are matched exactly, including case, accents and dots: "Ref.Prod." finds REFPRO,
    // "ref.prod." finds nothing. They are decoded as UTF-8, so the source must stay in that
    // encoding for the accented names to match.
    static const std::pair<const char*, const char*> colunas[] = {
        {"Descrição", "DESMAT\t40\tDescrição\tF"},
        {"Especificação", "ESPMAT\t40\tEspecificação\tF"},
        {"Ref.Bás.", "REFBAS\t15\tRef.Bás.\tF"},
        {"Ref.Prod.", "REFPRO\t20\tRef.Prod.\tF"},
        {"Marca", "DESMAR\t12\tMarca\tF"},
        {"Preço", "PRECO\t9\tPreço\tF"},
        {"Promocional", "PROMOC\t12\tPromocional\tF"},
        {"Desc.Grade", "DESGRA\t120\tDescrição da Grade\tF"},
        {"Saldo Estoque", "SALDO\t12\tSaldo Estoque\tF"},
    };
    for (const auto& [titulo, linha] : colunas)
        if (nome == QString::fromUtf8(titulo)) return QString::fromUtf8(linha);
    // The empty result marks an unknown name; AplicaConfiguracao leaves such names out of the
    // combo instead of adding a blank column.
    return QString();
}

} // namespace

// ---- creation ----

void TfrmOrder::FormCreate() {
    TPassosLog passos(dm.Log(), QStringLiteral("FormCreate"));
    TSessao& s = *Sessao;
    const QString ini = ArquivoIni();
    Tela.Mostra(QStringLiteral("BtnHistorico"), true);
    // the state-divergence warning shows only once a document's destination and billing states differ
    for (const char* c : {"lb_EstadoFaturamentoDiferenteDestino", "lb_EstadoFaturamentoDiferenteDestino2",
                          "bt_AvisaDivergenciaEstado", "bt_AvisaDivergenciaEstado2"})
        Tela.Mostra(QLatin1String(c), false);

    FUltimaImagemBanner.clear();
    FNavegandoPorSetas = false;
    FDocumentoLojaOnline = FPossuiRecebimentoLojaOnline = FPedidoBonus = false;
    FPedidoEditavel = FNovoPedido = FPedidoLido = false;
    FServicosItem.clear();
    // The latest screen created owns this global pointer. FormClose compares it with its own
    // address before the shared clean-up, so an older screen closing later does not clear the
    // newer one's registration.
    frmOrder = this;
    SequenciaItem = TSequence(0);
    SequenciaOrdem = TSequence(0);
    FTituloDocumento = QStringLiteral("DAV/Pré-Venda");
    Tela.DefineTitulo(FTituloDocumento);

    // the look-ups below go ahead together; one made twice (the branches of five combos) is read once
    TRespostasAntecipadas respostas(Conexao(), true);
    TdmDominio& dominio = Dominio();
    // Session module "S" is the only one without the counter's controls. The same flag decides
    // whether domain 46 is asked for in the batch and whether cb_Financeira is filled from it
    // further down, so the two places must keep the same condition.
    const bool balcao = s.Modulo != QLatin1String("S");
    const QString tiposAtivos =
        QStringLiteral(" (TIPENT IN ('0','1','2','3','5','6','7')) AND (ENTATI='T') ");
    // the domain combos: the combo, its kind and filter
    const std::vector<std::tuple<const char*, int, QString>> combos{
        {"EditFilial", 31, QString()},
        {"DBFILGUI", 31, QString()},
        {"cb_FilCli", 31, QString()},
        {"cb_Filres", 31, QString()},
        {"DBFILTRA", 31, QString()},
        {"cbTecnico", 39, QString()},
        {"db_CODCCC", 73, QString()},
        {"cbSitTar", 77, QString()},
        {"cb_Transpor", 82, tiposAtivos},
        {"cb_IorTipent", 82, tiposAtivos},
        {"DBCODFRE", 129, QString()},
        {"DBCODVEI", 131, QString()},
        {"db_SUBTRI", 132, QString()},
        {"DBIORSITISS", 155, QStringLiteral("CODARQ = 'IOR' AND NOMCPO = 'SITISS'")},
        {"cb_PERENT", 160, QString()},
        {"DBTIPMEI", 187, QString()},
        {"cb_OrigemVenda", 188, QString()}};
    {
        // This batch lists ahead the reads that the rest of the method makes, with the same
        // parameter values: FILCLI and CODCLI blank, CODFIL and FILSEL as the current branch. When
        // an Open below changes its parameters, or a new one is added, the matching entry here
        // should follow. The block ends the batch, while the answers stay in respostas until the
        // method returns.
        TLeiturasJuntas juntas(Conexao());
        juntas.Textos(dm.Enderecos,
                      {{QStringLiteral("FILCLI"), QString()}, {QStringLiteral("CODCLI"), QString()}});
        // Asked for only under the same condition as the Open further down; qr_Estoque and qr_amb
        // are treated alike. These data sets may still be open from before, and then nothing reads
        // them again here.
        if (!dm.qr_CFG.Active()) juntas.Textos(dm.qr_CFG);
        juntas.Textos(dm.qr_fil, {{QStringLiteral("CODFIL"), s.FilialAtual}});
        juntas.Textos(dm.qr_Plano, {{QStringLiteral("FILSEL"), s.FilialAtual}});
        juntas.Textos(dm.qu_Serie);
        if (!dm.qr_Estoque.Active()) juntas.Textos(dm.qr_Estoque);
        if (!dm.qr_amb.Active()) juntas.Textos(dm.qr_amb);
        juntas.Textos(dm.qr_MultVendedor, {{QStringLiteral("FILPED"), QString()},
                                           {QStringLiteral("TIPPED"), QString()},
                                           {QStringLiteral("NUMPED"), QString()}});
        juntas.Linhas(ConsultaTiposEntrega());
        // the empty document: header, lines and tasks
        juntas.Comando(ConsultasPedido::Cabecalho(true));
        juntas.Formatos(dm, QStringLiteral("ORC"));
        // The blank document key and the price table and branch of the session are the same
        // arguments that AbreQueryItens receives below, so the batch asks for the empty item list
        // which that call opens.
        juntas.Itens(dm, QString(), QString(), QString(), s.FilialPreco, s.CodigoPreco, s.FilialAtual,
                     QStringLiteral("IOR.NUMITE"), false);
        juntas.Valores(dm.qr_SrvAdicionais, {{QStringLiteral("FILPED"), QString()},
                                             {QStringLiteral("TIPPED"), QString()},
                                             {QStringLiteral("NUMPED"), QString()}});
        juntas.Comando(ConsultasPedido::Tarefas(true));
        std::vector<std::pair<int, QString>> dominios;
        if (balcao) dominios.emplace_back(46, QString());
        for (const auto& [combo, tipo, filtro] : combos)
            dominios.emplace_back(tipo, filtro);
        // Takes kind and filter from the very table that fills the combos later, so a combo added
        // to combos is read ahead without another change here. Domain 46 is the exception: it is
        // added by hand because its combo is filled separately.
        juntas.Acrescenta(dominio.ConsultasItens(dominios, Conexao()));
        // the branch's parameters, for the branch the screen opens on
        juntas.Acrescenta(
            TFabricaParamCfgSistema::ConsultasLeitura(Conexao(), NomesParametrosFilial(), s.FilialAtual));
        juntas.Envia();
    }

    dm.Enderecos.Close();
    dm.Enderecos.ParamByName(QStringLiteral("FILCLI"))->SetAsString(QString());
    dm.Enderecos.ParamByName(QStringLiteral("CODCLI"))->SetAsString(QString());
    dm.Enderecos.Open();
    // Has to be open before the delivery flags are read near the end of this method; TextoCampo
    // gives blank text for a closed data set, and both flags would come out false.
    if (!dm.qr_CFG.Active()) dm.qr_CFG.Open();
    dm.qr_fil.Close();
    dm.qr_fil.ParamByName(QStringLiteral("CODFIL"))->SetAsString(s.FilialAtual);
    dm.qr_fil.Open();

    // Starts the list that the later steps refine. Each of them takes a copy with Tela.Colunas,
    // edits it and hands it back with DefineColunas; an edit that is not handed back has no effect
    // on the grid.
    Tela.DefineColunas(Grade, ColunasItemPadrao());
    AbreQueryPedidoSimples();
    AbreQueryItens(QString(), QString(), QString(), s.FilialPreco, s.CodigoPreco, s.FilialAtual);
    AbreQuerySrvAdicionais();
    HabilitaFarmacia(s.UsaFarmacia);

    dm.qr_Plano.Close();
    dm.qr_Plano.ParamByName(QStringLiteral("FILSEL"))->SetAsString(s.FilialAtual);
    // Leaves in view only plans with none of the three categories set. Filter and Filtered are set
    // before Open, so the First that follows lands on a plan that passes the filter. FormShow
    // filters the price tables in the same way.
    dm.qr_Plano.SetFilter(QStringLiteral("CATEG1 IS NULL AND CATEG2 IS NULL AND CATEG3 IS NULL"));
    dm.qr_Plano.SetFiltered(true);
    dm.qr_Plano.Open();
    dm.qr_Plano.First();
    dm.qu_Serie.Close();
    dm.qu_Serie.Open();
    if (!dm.qr_Estoque.Active()) dm.qr_Estoque.Open();
    if (!dm.qr_amb.Active()) dm.qr_amb.Open();
    AbreQueryTarefas(QString(), QString(), QString());
    dm.qr_MultVendedor.Close();
    for (const char* p : {"FILPED", "TIPPED", "NUMPED"})
        dm.qr_MultVendedor.ParamByName(QLatin1String(p))->SetAsString(QString());
    dm.qr_MultVendedor.Open();

    auto preenche = [&](const QString& combo, int tipo, const QString& filtro = QString()) {
        Tela.DefineItens(combo, dominio.ItensDominio(tipo, filtro, {}, Conexao()));
    };
    for (const char* c : {"lbComo", "cb_Transpor"})
        Tela.Mostra(QLatin1String(c), balcao);
    if (balcao) {
        preenche(QStringLiteral("cb_Financeira"), 46);
        // An empty domain 46 hides both the combo and its label, so the user is not offered a
        // choice without entries.
        const bool financeiras = !Tela.Itens(QStringLiteral("cb_Financeira")).isEmpty();
        Tela.Mostra(QStringLiteral("cb_Financeira"), financeiras);
        Tela.Mostra(QStringLiteral("lb_Financeira"), financeiras);
    } else {
        Tela.Mostra(QStringLiteral("cb_Financeira"), false);
        Tela.Mostra(QStringLiteral("lb_Financeira"), false);
    }
    Tela.Mostra(QStringLiteral("lbHorario"), s.HorarioEntrega);
    Tela.Mostra(QStringLiteral("dt_HORENT"), s.HorarioEntrega);

    QStringList colunas = Tela.Colunas(Grade);
    if (s.UsaPAPHOTO) {
        PoeColuna(colunas, QStringLiteral("CONCLU\t5\tServiço Concluído"), 8);
        PoeColuna(colunas, QStringLiteral("QTDORI\t10\tQtd. Original"), 7);
    } else {
        RemoveColuna(colunas, QStringLiteral("CONCLU"));
        RemoveColuna(colunas, QStringLiteral("QTDORI"));
    }
    Tela.DefineColunas(Grade, colunas);

    // the domain combos
    for (const auto& [combo, tipo, filtro] : combos)
        preenche(QLatin1String(combo), tipo, filtro);
    // The combo was filled with the tiposAtivos filter, so an empty list means that no active
    // delivery type of the listed codes came back. The problem is logged and shown, and creation
    // then goes on with the combo empty.
    if (Tela.Itens(QStringLiteral("cb_IorTipent")).isEmpty()) {
        const QString erro = QStringLiteral("Não existe nenhum tipo de entrega ativo. Favor Verificar em ") +
                             ProgramaRetaguarda + QStringLiteral(" -> Tabelas -> Tipos de Entrega.");
        GravaLogPedido(erro, QStringLiteral("1"));
        Mensagem(erro, QStringLiteral("Erro"), 0);
    }

    Tela.Habilita(QStringLiteral("db_SUBTRI"), true);
    Tela.DefineSomenteLeitura(QStringLiteral("db_SUBTRI"), true);
    Tela.DefineCor(QStringLiteral("db_SUBTRI"), clBtnFace);
    Tela.DefineMaximoCaracteres(QStringLiteral("EditCodigo"), 8);
    Tela.DefineMaximoCaracteres(QStringLiteral("edNumBlo"), 8);
    // Set after the domain combos have been filled, so the branch code finds its entry in the list
    // of EditFilial.
    Tela.DefineValor(QStringLiteral("EditFilial"), s.FilialAtual);
    FClienteImportado = false;

    // Without an ini file the five session settings keep the values they had. With one, they are
    // all overwritten, and a key missing from "Config" becomes false.
    if (!ini.isEmpty()) {
        const TIniFile f(ini);
        s.FilialReserva = f.ReadBool(Config, QStringLiteral("FilialReserva"), false);
        s.ControlaAprovacaoCliente = f.ReadBool(Config, QStringLiteral("ControlaAprovacaoCliente"), false);
        s.Tabela = f.ReadBool(Config, QStringLiteral("Tabela"), false);
        s.ConfManual = f.ReadBool(Config, QStringLiteral("ConfManual"), false);
        s.TipoPagamento = f.ReadBool(Config, QStringLiteral("TipoPagamento"), false);
    }
    // Remembers the price table the session had when the screen was created. FormClose writes it
    // back, so a table changed while working on a document does not carry over to the next screen.
    FTabelaInicial = {s.FilialPreco, s.CodigoPreco};
    FEnviarEntrega = Ativo(TextoCampo(dm.qr_CFG, "ENVIAR_ENTREGA"));
    FSepararEntrega = Ativo(TextoCampo(dm.qr_CFG, "SEPARAR_ENTREGA"));
    FRecalcularPlano = false;
    FInserindoSugestao = false;
    FValidadeRecusada = false;

    colunas = Tela.Colunas(Grade);
    const std::pair<QString, int> planos[] = {{s.PlanoPagamento1, 1}, {s.PlanoPagamento2, 2}};
    // Puts the plan's own description in the titles of its two columns. With plan 1 described as
    // "30 dias", VLRPGT1 is titled "30 dias" and DES_VLRPGT1 "Desconto(%)~30 dias". A blank or "0"
    // plan is skipped and its columns keep the default titles, hidden later by HabilitaColunas.
    for (const auto& [plano, n] : planos) {
        if (!PlanoComparacao(plano)) continue;
        const QString titulo = LocalizaDescricaoPlano(plano.trimmed());
        DefineTituloColuna(colunas, QStringLiteral("VLRPGT%1").arg(n), titulo);
        DefineTituloColuna(colunas, QStringLiteral("DES_VLRPGT%1").arg(n),
                           QStringLiteral("Desconto(%)~") + titulo);
    }
    Tela.DefineColunas(Grade, colunas);

    CarregaProdutoTinta();
    CarregaTiposEntrega();
    CarregaParametrosFilial();

    colunas = Tela.Colunas(Grade);
    // Both variants name the same field and width; only the title differs, with "( + )" for
    // pending entries when FConsideraEntradaPendente is on and "( - )" for pending exits when
    // FConsideraSaidaPendente is on. The flags are read once here, so a later change of them does
    // not alter the titles.
    PoeColuna(colunas,
              FConsideraEntradaPendente ? QStringLiteral("QTDENT_PEN\t10\t( + )~Entradas Pendentes")
                                        : QStringLiteral("QTDENT_PEN\t10\tEntradas Pendentes"),
              12);
    PoeColuna(colunas,
              FConsideraSaidaPendente ? QStringLiteral("QTDSAI_PEN\t10\t( - )~Saídas Pendentes")
                                      : QStringLiteral("QTDSAI_PEN\t10\tSaídas Pendentes"),
              12);
    // The removal comes before the append so that a list which already holds these columns does
    // not get them twice, and so that they disappear when FPermiteEdtIssOrd is off. The appended
    // lines have just three parts, such as "PERISS", "10" and "Serviço~% ISS", without the fourth
    // flag.
    for (const char* c : ColunasImpostosServico)
        RemoveColuna(colunas, QLatin1String(c));
    if (FPermiteEdtIssOrd)
        for (size_t i = 0; i < std::size(ColunasImpostosServico); ++i)
            colunas << QStringLiteral("%1\t10\t%2")
                           .arg(QLatin1String(ColunasImpostosServico[i]),
                                QString::fromUtf8(TitulosImpostosServico[i]));
    Tela.DefineColunas(Grade, colunas);

    FBalanca = std::make_unique<TBalanca>();
}

// ---- showing ----

void TfrmOrder::FormShow() {
    TPassosLog passos(dm.Log(), QStringLiteral("FormShow"));
    TSessao& s = *Sessao;
    HabilitaCor(true);
    HabilitaDados(false, false);
    // the document types of the workstation, one of them chosen: a number typed at once opens it
    CarregaComboTipped();
    CarregaObservacaoPadrao();
    if (s.UsaFarmacia) Tela.Mostra(QStringLiteral("pnlFarmacia"), true);

    QStringList colunas = Tela.Colunas(Grade);
    // One field serves two uses: the title says "Lote" when the session validates external stock
    // and "Num. Externo" otherwise. Setting it in both cases keeps an earlier title from staying
    // behind.
    DefineTituloColuna(colunas, QStringLiteral("NUMFOR"),
                       s.ValidaEstoqueExterno ? QStringLiteral("Lote") : QStringLiteral("Num. Externo"));
    Tela.DefineColunas(Grade, colunas);

    // FormClose closes this data set, so it may have to be opened again before the plate and
    // service flags are read from it below.
    if (!dm.qr_CFG.Active()) dm.qr_CFG.Open();
    Tela.Habilita(QStringLiteral("EditFilial"), TemPermissao(168));
    HabilitaColunas();
    if (!dm.qr_Esp.Active()) dm.qr_Esp.Open();
    Tela.Mostra(QStringLiteral("lb_spc"), false);

    // Enabled unless the value is exactly "F", so a blank or absent setting leaves plate and
    // mileage open for typing. SUGERE_SERVICOS just below has the opposite default: it needs an
    // explicit "T".
    const bool placa = TextoCampo(dm.qr_CFG, "USA_PLACA_ORCAMENTO") != QLatin1String("F");
    for (const char* c : {"ed_Placas", "ed_KM"}) {
        Tela.Habilita(QLatin1String(c), placa);
        Tela.DefineCor(QLatin1String(c), placa ? clWindow : clBtnFace);
    }

    FMostraServicos = Ativo(TextoCampo(dm.qr_CFG, "SUGERE_SERVICOS"));
    for (const char* c : {"sp_Servicos", "pn_Servicos", "edServicos"})
        Tela.Mostra(QLatin1String(c), FMostraServicos);
    Tela.Mostra(QStringLiteral("ed_Adiantamento"), s.UsaPAPHOTO);

    dm.qr_TabPre.Close();
    dm.qr_TabPre.ParamByName(QStringLiteral("CODFIL"))->SetAsString(s.FilialAtual);
    dm.qr_TabPre.SetFilter(QStringLiteral("(CATEG1 IS NULL) AND (CATEG2 IS NULL) AND (CATEG3 IS NULL)"));
    dm.qr_TabPre.SetFiltered(true);
    dm.qr_TabPre.Open();
    QStringList tabelas;
    // Each combo entry is the description, a tab and the table's key FILCODPRE. The loop walks the
    // filtered data set, so price tables with a category do not reach the list.
    for (dm.qr_TabPre.First(); !dm.qr_TabPre.Eof(); dm.qr_TabPre.Next())
        tabelas << dm.qr_TabPre.FieldByName(QStringLiteral("DESPRE"))->AsString() + QLatin1Char('\t') +
                       dm.qr_TabPre.FieldByName(QStringLiteral("FILCODPRE"))->AsString();
    Tela.DefineItens(QStringLiteral("cb_TabPre"), tabelas);
    FDigitacaoAtacado = Ativo(TextoCampo(dm.qr_fil, "DIGITACAO_ATACADO"));
    // the document of the consumer-invoice programme of the state of Sao Paulo
    Tela.Mostra(QStringLiteral("grpNFP"), TextoCampo(dm.qr_fil, "UFLOJA").trimmed() == QLatin1String("SP"));
    dm.qr_UsoGeral.Close();
    dm.qr_UsoGeral2.Close();

    // Comes after the combo has its entries. The session's code is then kept as the default price,
    // and the combo is left disabled when the screen opens.
    Tela.DefineTexto(QStringLiteral("cb_TabPre"), TabelaPrecos(s.FilialPreco, s.CodigoPreco));
    FCodigoPrecoPadrao = s.CodigoPreco;
    DoAlteraTabela(false);
    Tela.Habilita(QStringLiteral("cb_TabPre"), false);
    // None of the lists in HabilitaColunas names ISEICM, so the column that the default layout
    // includes has to be hidden by its own line.
    MostraCampo(dm.qr_Item, QStringLiteral("ISEICM"), false);

    // the template lists of the save menu: only a branch that prints DAVs on a non-fiscal
    // printer and lets the user pick their layout lists them
    Tela.AtualizaMenuSalvar(s.EmiteDAVNaoFiscal && Tela.Preferencia(QStringLiteral("miDavConfiguravel")));
}

// Each activation of the screen: the save options follow the session again and the preferences apply.
void TfrmOrder::FormActivate() {
    TPassosLog passos(dm.Log(), QStringLiteral("FormActivate "));
    HabilitaOpcoesMenuSalvar(true);
    AplicaConfiguracao();
}

// ---- closing ----

bool TfrmOrder::FormCloseQuery() {
    TPassosLog passos(dm.Log(), QStringLiteral("FormCloseQuery"));
    bool pode = true;
    // Text left in the reference entry turns the first attempt to close into a clearing of that
    // entry. When there is no save question to ask, the screen stays open and a second attempt
    // closes it.
    if (!Tela.Texto(QStringLiteral("edReferencia")).isEmpty()) {
        Tela.DefineTexto(QStringLiteral("edReferencia"), QString());
        pode = false;
    }
    // Three kinds of unsaved work count: a record being edited, a record being inserted, and
    // changes already posted but still waiting to be applied. Checking the state alone would miss
    // a finished line that has not been saved yet.
    auto alterado = [](const TDataSet& ds) {
        return ds.Active() && (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert ||
                               ds.UpdatesPending());
    };
    // a bonus DAV is never changed here: what its load worked out is no change of the user's
    const bool bonus = FPedidoBonus && !FNovoPedido;
    if (!bonus && (alterado(dm.qr_Pedido) || alterado(dm.qr_Item)) &&
        Tela.Habilitado(QStringLiteral("btnOk"))) {
        Tela.AtivaPagina(QStringLiteral("FichaItens"));
        const int resposta = Mensagem(
            QStringLiteral(
                "Foram alterados dados do pedido. Deseja gravar as alterações antes de sair da tela?"),
            QStringLiteral("Aviso"), 4, mbCancel); // Enter keeps the screen and what was typed
        // Cleared just before the save, because a refusal left over from an earlier attempt would
        // otherwise keep the screen open after a good one. "No" closes without saving, Cancel
        // stays, and "Yes" closes unless btnOkClick raised this flag.
        GravacaoRecusada = false;
        if (resposta == mrYes) btnOkClick(QStringLiteral("btnOk"));
        // a save stopped on a check keeps the screen, so that nothing typed is lost
        pode = resposta != mrCancel && !(resposta == mrYes && GravacaoRecusada);
    }
    // The notes are emptied only once the close is certain; a cancelled close or a refused save
    // leaves what was typed in them.
    if (pode) {
        Tela.DefineTexto(QStringLiteral("meObs"), QString());
        Tela.DefineTexto(QStringLiteral("meObsOrc"), QString());
    }
    return pode;
}

void TfrmOrder::FormClose() {
    TPassosLog passos(dm.Log(), QStringLiteral("FormClose"));
    LiberaProducoesNaoGravadas();
    FBalanca.reset();
    Tela.Mostra(QStringLiteral("lb_spc"), false);
    // Undoes any change of price table made during the screen's life, using the pair kept by
    // FormCreate.
    if (Sessao) {
        Sessao->FilialPreco = FTabelaInicial.Filial;
        Sessao->CodigoPreco = FTabelaInicial.Codigo;
    }
    // Only the screen still registered as the current one resets the main window and closes the
    // look-ups. If another one has been created since, frmOrder points to it, and closing these
    // data sets could take them away from a screen in use.
    if (frmOrder == this) {
        frmOrder = nullptr;
        Tela.HabilitaItemPrincipal(QStringLiteral("miConfiguracoes"), true);
        DefineParametroTela(QString());
        DefineParceiroSelecionado(QString(), QString());
        // FormCreate opens qr_CFG, qr_Estoque and qr_amb only when it finds them closed. Closing
        // them here is what makes the next screen read them again instead of working with old
        // rows.
        for (TDataSet* ds : {static_cast<TDataSet*>(&dm.qr_Estoque), static_cast<TDataSet*>(&dm.qr_amb),
                             static_cast<TDataSet*>(&dm.qr_CFG), static_cast<TDataSet*>(&dm.qr_Servicos),
                             static_cast<TDataSet*>(&dm.qr_TabPre), static_cast<TDataSet*>(&dm.qr_fil)})
            ds->Close();
    }
    GravaObservacaoPadrao();
    FServicosItem.clear();
}

// ---- keys ----

void TfrmOrder::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    // The modifiers are compared as a whole, so a combination such as Ctrl+Alt or Shift with a
    // function key matches none of the three and ends at the plain-key check below.
    const bool nenhum = Shift == Qt::NoModifier;
    const bool alt = Shift == Qt::AltModifier;
    const bool ctrl = Shift == Qt::ControlModifier;
    const QString ativo = Tela.ControleAtivo();
    auto habilitado = [this](const char* c) { return Tela.Habilitado(QLatin1String(c)); };
    auto paginaItens = [this] {
        return Tela.PaginaAtiva(QStringLiteral("Fichario")) == QLatin1String("FichaItens");
    };
    const int tecla = Key;
    // Writes zero through the caller's reference to mark the key as used. Branches that do not
    // call it leave Key as it came, so a shortcut whose button is disabled is not swallowed. The
    // switch works on the copy in tecla, which this does not change.
    auto consome = [&Key] { Key = 0; };

    // Returns whether or not a shortcut matched, so the plain-key actions do not run with Alt
    // held: Alt+F4 does not start the F4 search. The Ctrl block ends in the same way.
    if (alt) {
        if (tecla == Qt::Key_F12 && habilitado("btnOk")) {
            Tela.MostraMenuSalvar();
            consome();
        }
        return;
    }
    if (ctrl) {
        if (tecla == Qt::Key_F3) {
            BtnLucClick(QStringLiteral("BtnLuc"));
            consome();
        } else if (tecla == Qt::Key_F7 && habilitado("BtnRef") && paginaItens()) {
            BtnRefClick(QStringLiteral("BtnRef"));
            consome();
        } else if (tecla == Qt::Key_H && habilitado("BtnHistorico")) {
            BtnHistoricoClick(QStringLiteral("BtnHistorico"));
            consome();
        }
        return;
    }
    if (!nenhum) return;

    switch (tecla) {
    case Qt::Key_F2:
        if (habilitado("btnCopia")) {
            btnCopiaClick(QStringLiteral("btnCopia"));
            consome();
        }
        break;
    case Qt::Key_F3: {
        // the next visible page; the focus goes back to the control of the previous F3
        const QString anterior = FControleAnterior;
        // Stores the control that had the focus when the key arrived; ativo was read before any
        // page change. Two presses of F3 can thus bring the user back to the field they left,
        // provided it can take the focus.
        FControleAnterior = ativo;
        QStringList paginas;
        for (const QString& p : PaginasDe(QStringLiteral("Fichario")))
            if (Tela.Visivel(p)) paginas << p;
        if (!paginas.isEmpty()) {
            // With three visible pages and the last one active, (2 + 1) % 3 gives 0 and the first
            // page comes up. If the active page is not among the visible ones, indexOf gives -1
            // and the result is again the first page.
            const int atual = int(paginas.indexOf(Tela.PaginaAtiva(QStringLiteral("Fichario"))));
            Tela.AtivaPagina(paginas[(atual + 1) % paginas.size()]);
        }
        // Checked after the page has changed, since whether the earlier control can take the focus
        // may depend on which page is showing. On the first F3 there is no earlier control and the
        // focus is left alone.
        if (!anterior.isEmpty() && Tela.PodeFocar(anterior)) Tela.Foca(anterior);
        consome();
        break;
    }
    // An enabled btnBusca wins over everything else. Otherwise the focus decides: the REFPRO
    // column of the grid opens the product dialog, the customer field the partner search, and the
    // reference entry the multiple choice. Anywhere else the key is not used.
    case Qt::Key_F4:
        if (habilitado("btnBusca")) {
            btnBuscaClick(QStringLiteral("btnBusca"));
            consome();
        } else if (ativo == Grade &&
                   Tela.ColunaAtual(Grade).compare(AjustaCaixaIdentificador(QStringLiteral("REFPRO")),
                                                   Qt::CaseInsensitive) == 0) {
            ed_CodigoCustomDlg(QStringLiteral("ed_Codigo"));
            consome();
        } else if (ativo == QLatin1String("cb_CodCli")) {
            ConfirmaParceiro(QString(), QString());
            consome();
        } else if (ativo == QLatin1String("edReferencia")) {
            consome();
            EscolhaMultiplaProdutos();
        }
        break;
    case Qt::Key_F5:
        // While the session validates customers externally, F5 is left untouched. Otherwise it is
        // consumed on every page, although the partner search opens only from FichaDados with the
        // customer field enabled.
        if (!Sessao->ValidaClienteExterno) {
            consome();
            if (Tela.PaginaAtiva(QStringLiteral("Fichario")) == QLatin1String("FichaDados") &&
                habilitado("cb_CodCli"))
                ConfirmaParceiro(QString(), QString());
        }
        break;
    case Qt::Key_F6:
        if (habilitado("btnInserirItemListaPresente")) {
            btnInserirItemListaPresenteClick(QStringLiteral("btnInserirItemListaPresente"));
            consome();
        }
        break;
    case Qt::Key_F7:
        if (dm.qr_Item.Active() && !dm.qr_Item.IsEmpty() && habilitado("btPlano")) {
            btPlanoClick(QStringLiteral("btPlano"));
            consome();
        }
        break;
    case Qt::Key_F9:
        // Needs the item data set open but not filled; BtnSugProClick copes with an empty grid by
        // itself, as it takes a blank NUMITE for zero.
        if (dm.qr_Item.Active()) {
            consome();
            BtnSugProClick(QStringLiteral("BtnSugPro"));
        }
        break;
    case Qt::Key_F10:
        if (habilitado("BtnNovo")) {
            BtnNovoClick(QStringLiteral("BtnNovo"));
            consome();
        }
        break;
    case Qt::Key_F11:
        if (habilitado("btnObservacao") && paginaItens()) {
            btnObservacaoClick(QStringLiteral("btnObservacao"));
            consome();
        }
        break;
    case Qt::Key_F12:
        if (habilitado("btnOk")) {
            btnOkClick(QStringLiteral("btnOk"));
            consome();
        }
        break;
    case Qt::Key_Escape: {
        // never from the code cell or the description, nor from a line being edited in the grid
        const bool editandoLinha =
            ativo == Grade && dm.qr_Item.Active() && dm.qr_Item.State() != TDataSetState::dsBrowse;
        // Leaves without consuming the key, so the entry field or the grid can still use Escape to
        // drop what is being typed. Elsewhere Escape undoes the document when BtnDesfaz is enabled
        // and closes the screen when it is not.
        if (ativo == QLatin1String("ed_Codigo") || ativo == QLatin1String("cb_PesDescricao") || editandoLinha)
            break;
        consome();
        if (habilitado("BtnDesfaz"))
            BtnDesfazClick(QStringLiteral("BtnDesfaz"));
        else
            Tela.Fecha();
        break;
    }
    case Qt::Key_Down:
    case Qt::Key_Up:
        // The key is not consumed, so the arrow still moves the cursor. The flag makes Banner skip
        // the picture, sparing an image load for each line passed.
        if (ativo == Grade || ativo == QLatin1String("ed_Codigo") ||
            ativo == QLatin1String("cb_PesDescricao"))
            FNavegandoPorSetas = true;
        break;
    default:
        break;
    }
}

// Makes Enter move to the next control. Memos and grids are left out because Enter has a meaning
// of its own there; a control that ControlePedido does not know still moves on. The character is
// cleared afterwards so that the field does not receive it as well.
void TfrmOrder::FormKeyPress(QChar& Key) {
    if (Key != QLatin1Char('\r')) return;
    const TControlePedido* c = ControlePedido(Tela.ControleAtivo());
    if (c && (c->Tipo == TTipoControle::Memo || c->Tipo == TTipoControle::Grade)) return;
    Tela.ProximoControle();
    Key = QChar();
}

// The multiple product choice of the reference entry: the grade search's choice, one line each.
void TfrmOrder::EscolhaMultiplaProdutos() {
    TPassosLog passos(dm.Log(), QStringLiteral("EscolhaMultiplaProdutos"));
    QString quantidade, preco, referencia, desconto;
    InterpretaDigitacaoRapida(Tela.Texto(QStringLiteral("edReferencia")), quantidade, preco, referencia,
                              desconto);
    double padrao = 1;
    // The quantity typed in front of the reference becomes the default offered in the choice. The
    // second assignment covers a failed conversion: whatever the attempt left in padrao, text that
    // is not a number counts as 1.
    if (!quantidade.trimmed().isEmpty() && !TryStrToFloat(quantidade, padrao)) padrao = 1;
    const TTabelaPreco tabela = TabelaUtilizada();
    QStringList referencias, quantidades;
    if (SelecionaItensGrade(padrao, tabela, Obtem_FilRes(Tela.Valor(QStringLiteral("cb_Transpor"))),
                            CampoPedido(QStringLiteral("FILCODPLA")), referencias, quantidades)) {
        for (qsizetype i = 0; i < referencias.size(); ++i) {
            dm.qr_Item.Append();
            if (NumeroPedidoPendente) PreencheNumPed();
            IniciaItem();
            // value(i) gives blank text when there are fewer quantities than references, so a
            // missing quantity is treated like a blank one. Blank, "0" and text that is not a
            // number all become 1.
            const QString q = quantidades.value(i).trimmed();
            double qtd = 1;
            if (!q.isEmpty() && q != QLatin1String("0") && !TryStrToFloat(q, qtd)) qtd = 1;
            // A product that is not accepted ends only its own turn: the lot question is skipped
            // and the loop goes on with the next reference.
            if (!AtualizaGridItens(referencias[i], QString(), QString(), 0, 0, tabela.Filial, tabela.Codigo,
                                   qtd))
                continue;
            if (CampoItem(QStringLiteral("USALOT")) == QLatin1String("T") &&
                CampoItem(QStringLiteral("TIPENT")) != QLatin1String("7")) {
                // Held to the end of this block, so it covers both the lot dialog and the price
                // update that follows it. The price is worked out again only after the lot has
                // been chosen.
                TCampoAlteradoDesligado desligado(*this);
                db_NUMLOTCustomDlg(QStringLiteral("db_NUMLOT"));
                AtualizaPrecoItemAtual(false);
            }
        }
        // The plan is calculated once, after the last line, instead of for each product added. It
        // is skipped when the document has no lines.
        if (dm.qr_Item.Active() && !dm.qr_Item.IsEmpty()) CalculaPlano();
    }
    // Runs after a cancelled choice too. Text left in this entry would also make FormCloseQuery
    // hold back the next attempt to close.
    Tela.DefineTexto(QStringLiteral("edReferencia"), QString());
}

// ---- the item grid's columns ----

void TfrmOrder::HabilitaColunas() {
    TPassosLog passos(dm.Log(), QStringLiteral("HabilitaColunas"));
    TSessao& s = *Sessao;
    const QString ini = ArquivoIni();
    // The default passed in applies both when there is no ini file and when the file lacks the
    // key, so each caller decides whether its column is shown until the user says otherwise.
    auto chave = [&ini](const QString& campo, bool padrao) {
        return ini.isEmpty() ? padrao : TIniFile(ini).ReadBool(QStringLiteral("Colunas"), campo, padrao);
    };
    // This one key governs three fields. With it on and miPesquisaDescricao on, DESMAT shows and
    // DESCRI hides; with the preference off it is the other way round. DESFON also needs
    // miPesquisaPalavra. With the key off, none of the three shows.
    const bool descricao = chave(QStringLiteral("DESCRI"), true);
    const bool pesquisaDescricao = Tela.Preferencia(QStringLiteral("miPesquisaDescricao"));
    const bool os = MostraInformacoesOS();
    TDataSet& itens = dm.qr_Item;
    {
        // Keeps the grid from reacting to each of the many visibility changes. The inner block
        // ends this before the footer steps and before AtualizaGrade, which then redraws the grid
        // once with the final set.
        TControlesDesligados desligados(itens);
        MostraCampo(itens, QStringLiteral("DESMAT"), descricao && pesquisaDescricao);
        MostraCampo(itens, QStringLiteral("DESCRI"), descricao && !pesquisaDescricao);
        MostraCampo(itens, QStringLiteral("DESFON"),
                    descricao && Tela.Preferencia(QStringLiteral("miPesquisaPalavra")));
        for (const char* c : ColunasFarmacia)
            MostraCampo(itens, QLatin1String(c), chave(QLatin1String(c), true) && s.UsaFarmacia);
        for (const char* c : ColunasOS)
            MostraCampo(itens, QLatin1String(c), chave(QLatin1String(c), true) && os);
        for (const char* c : {"CONCLU", "QTDORI"})
            MostraCampo(itens, QLatin1String(c), chave(QLatin1String(c), true) && s.UsaPAPHOTO);
        // Unlike the other keyed columns, these default to false: they appear only when the ini
        // file asks for them.
        for (const char* c : {"REFBAS", "DESMUL", "DESGRA"})
            MostraCampo(itens, QLatin1String(c), chave(QLatin1String(c), false));
        const bool entrega = Tela.Preferencia(QStringLiteral("miPermiteEntrega"));
        for (const char* c : {"TIPENT", "PERENT"})
            MostraCampo(itens, QLatin1String(c), entrega);
        const bool frete = Tela.Preferencia(QStringLiteral("miUsaFrete"));
        for (const char* c : {"VLRFRE", "DESFRE", "SUBFRE", "VLRFREORI", "SUBTSF"})
            MostraCampo(itens, QLatin1String(c), frete);
        for (const char* c : {"VLRPGT1", "DES_VLRPGT1"})
            MostraCampo(itens, QLatin1String(c), PlanoComparacao(s.PlanoPagamento1));
        for (const char* c : {"VLRPGT2", "DES_VLRPGT2"})
            MostraCampo(itens, QLatin1String(c), PlanoComparacao(s.PlanoPagamento2));
        // Hidden for everybody first. The step for users with the profitability permission runs at
        // the end of the method, after this, so its result is not overwritten here.
        for (const char* c : {"PERIPI", "MARKUP", "COMISS"})
            MostraCampo(itens, QLatin1String(c), false);
        for (const char* c : ColunasComuns)
            MostraCampo(itens, QLatin1String(c), chave(QLatin1String(c), true));
    }
    Tela.MostraItemPrincipal(QStringLiteral("mcOrdemServico"), os);
    HabilitarMeioPagamento();
    if (VerificaPermissaoLucratividade()) ManipulaColunasLucratividade();
    Tela.AtualizaGrade(Grade);
}

// ---- preferences ----

void TfrmOrder::AplicaConfiguracao() {
    TPassosLog passos(dm.Log(), QStringLiteral("AplicaConfiguracao"));
    TSessao& s = *Sessao;
    auto preferencia = [this](const char* item) { return Tela.Preferencia(QLatin1String(item)); };

    if (preferencia("miLocalizacao"))
        FOrdemImpressaoItens = QStringLiteral("SITITE, LOCALI, NUMITE");
    else if (preferencia("miAmbiente"))
        FOrdemImpressaoItens = QStringLiteral("SITITE, CODAMB, NUMITE");
    else
        FOrdemImpressaoItens = QStringLiteral("SITITE, NUMITE");

    const bool frete = preferencia("miUsaFrete");
    for (const char* c : {"ed_Frete", "bt_frete_explicacao", "grpFrete"})
        Tela.Mostra(QLatin1String(c), frete);
    MostraCampo(dm.qr_Item, QStringLiteral("MONTAR"), preferencia("miUsaMontagem"));
    QStringList colunas = Tela.Colunas(Grade);
    // Sets the fourth part of the DESCRI line, turning the default "F" into "T". A line with fewer
    // parts is filled up with blanks first, since writing to partes[3] would otherwise go past the
    // end. A layout without DESCRI is left as it is.
    if (const int i = PosicaoColuna(colunas, QStringLiteral("DESCRI")); i >= 0) {
        QStringList partes = colunas[i].split(QLatin1Char('\t'));
        while (partes.size() < 4)
            partes << QString();
        partes[3] = QStringLiteral("T");
        colunas[i] = partes.join(QLatin1Char('\t'));
        Tela.DefineColunas(Grade, colunas);
    }
    HabilitaColunas();

    if (preferencia("miUsaBanner")) {
        Tela.Mostra(QStringLiteral("pn_Banner"), true);
        Tela.DefineCor(QStringLiteral("pn_Banner"), s.CorFundo);
        Tela.DefineCor(QStringLiteral("ShapeBanner"), s.CorFundo);
        Tela.DefineCorFonte(QStringLiteral("lb_Produto"), s.CorLetra);
        Tela.DefineTexto(QStringLiteral("lb_Produto"), s.MensagemBanner);
    } else {
        Tela.Mostra(QStringLiteral("pn_Banner"), false);
    }

    const bool entrega = preferencia("miPermiteEntrega");
    // Switching delivery off also clears the telesales mark; switching it on does not set the mark
    // again.
    if (!entrega) Tela.Marca(QStringLiteral("ck_Televendas"), false);

    TPainelItens painel;
    // A blank position means "N", no panel; "N" and "D" are kept, and any other text becomes "I".
    // With "N" the three content options are not set at all. The stock balance is possible only
    // with "I", so SaldoEstoque() is not called for a panel on "D".
    painel.Posicao = s.PosicaoPainel.isEmpty() ? QStringLiteral("N") : s.PosicaoPainel;
    if (painel.Posicao != QLatin1String("N") && painel.Posicao != QLatin1String("D"))
        painel.Posicao = QStringLiteral("I");
    if (painel.Posicao != QLatin1String("N")) {
        painel.Entrega = entrega;
        painel.Imagem = preferencia("miUsaImagem");
        painel.Saldo = painel.Posicao == QLatin1String("I") && preferencia("miUsaSaldo");
    }
    Tela.PosicionaPainelItens(painel);
    if (painel.Saldo) SaldoEstoque();

    CalculaValorTotalSemDesconto();
    CalculaQuantidadeTotal();
    UpdateFooterItem();
    UpdateFooterParcelas();

    UsaComanda = preferencia("miComanda");
    Tela.Mostra(QStringLiteral("edNumBlo"), UsaComanda);
    Tela.Mostra(QStringLiteral("lbNumBlo"), UsaComanda);
    // The width is adjusted only when the order-pad number and the pharmacy are both in use, and a
    // maximized window is left at its size.
    if (UsaComanda && s.UsaFarmacia && !Tela.Maximizada()) Tela.DefineLargura(873);

    CarregaComboTipped();

    // Turns the preference into column lines, in the order the user listed them. Quotes are
    // removed and names trimmed, so "Descrição", "Marca" gives the DESMAT and DESMAR lines. With
    // no preference the combo keeps the columns it has.
    if (!s.CamposCbProdutos.isEmpty()) {
        QString texto = s.CamposCbProdutos.join(QLatin1Char(','));
        texto.remove(QLatin1Char('"')).remove(QLatin1Char('\''));
        QStringList linhas;
        for (const QString& nome : texto.split(QLatin1Char(',')))
            if (const QString linha = ColunaCombo(nome.trimmed()); !linha.isEmpty()) linhas << linha;
        Tela.DefineColunas(QStringLiteral("cb_PesDescricao"), linhas);
    }
    Tela.GravaPreferencias();
}

// ---- banner ----

void TfrmOrder::Banner(const QString& Arquivo) {
    TPassosLog passos(dm.Log(), QStringLiteral("Banner"));
    const TDataSet& l = dm.qr_Item;
    // The grade description is used alone when there is one. Otherwise the text is put together:
    // DESMAT "Camisa" with colour "Azul" of code 3 and size "M" of code 0 gives "Camisa - Azul". A
    // specification goes on a second line.
    QString texto = TextoCampo(l, "DESGRA").trimmed();
    if (texto.isEmpty()) {
        texto = TextoCampo(l, "DESMAT").trimmed();
        const QString cor = TextoCampo(l, "NOMITDIV"), tamanho = TextoCampo(l, "NOMITSUB");
        // A colour name counts only with a code other than zero; a blank or non-numeric code
        // converts to 0 and leaves the name out. The size follows the same rule.
        if (!cor.isEmpty() && TextoCampo(l, "CODCOR").toInt() != 0) texto += QStringLiteral(" - ") + cor;
        if (!tamanho.isEmpty() && TextoCampo(l, "CODTAM").toInt() != 0)
            texto += QStringLiteral(" - ") + tamanho;
        if (const QString especificacao = TextoCampo(l, "ESPMAT"); !especificacao.isEmpty())
            texto += QLatin1Char('\n') + especificacao;
    }
    // With no item line, or a line without any description, the banner falls back to the session's
    // message.
    if (texto.trimmed().isEmpty()) texto = Sessao->MensagemBanner;
    Tela.DefineTexto(QStringLiteral("lb_Produto"), texto);

    const TPainelItens painel = Tela.PainelItens();
    // The text has been updated by now; only the picture is skipped when the panel is absent or
    // has no image area.
    if (painel.Posicao == QLatin1String("N") || !painel.Imagem) return;
    QString arquivo = Arquivo;
    const QString filmat = TextoCampo(l, "FILMAT"), codmat = TextoCampo(l, "CODMAT");
    // A file given by the caller takes precedence. The product's picture is looked up only when
    // both halves of its key, FILMAT and CODMAT, are filled.
    if (arquivo.isEmpty() && !filmat.trimmed().isEmpty() && !codmat.trimmed().isEmpty())
        arquivo = pegaImagem(filmat, codmat);
    // Moving by arrows leaves FUltimaImagemBanner as it was, so a later call with the flag off
    // still sees a different file and loads it. The second test avoids loading the same picture
    // again when the grid stays on the product.
    if (FNavegandoPorSetas || arquivo == FUltimaImagemBanner) return;
    // Recorded before the load, in the form the database has it. A picture that fails to load is
    // therefore not tried again, nor its notice repeated, until another file comes in between.
    FUltimaImagemBanner = arquivo;
    Tela.LimpaImagem();
    // paths kept in the database may use the other system's separator
    const QString caminho = QString(arquivo).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!caminho.isEmpty() && Tela.CarregaImagem(caminho)) return;
    // Reached when there is no path or the load failed. The notice is given only for a line with a
    // product description, so an empty grid just shows a blank picture.
    if (!TextoCampo(l, "DESMAT").trimmed().isEmpty()) Tela.AvisoImagemAusente();
}
