// The main window's branch configuration and per-user preferences.

#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUSQLAD.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "shell/NVFPRINC.h"
#include "shell/NVUPerfilPAFECF.h"
#include "shell/nvfConfi.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QColorDialog>
#include <QMenu>
#include <memory>

namespace {

// Section that holds the switches and texts. With `chave` it also forms the lookup keys of
// IniLido, such as "Config/Frete".
const QString Config = QStringLiteral("Config");
// Section of the grid columns. These switches bypass IniLido: MontaMenuColunas reads them straight
// from the ini file and GravaIniColunas writes them there.
const QString Colunas = QStringLiteral("COLUNAS");
// The Windows application-workspace system colour.
constexpr int clAppWorkSpace = int(0xFF00000Cu);

// Builds the IniLido key. The section is part of it so that equal names in two sections stay
// apart: "Preco" and "FilialUsuario" give "Preco/FilialUsuario". LeIniFile stores and
// AplicaPreferencias looks up through this same function.
QString chave(const QString& secao, const QString& nome) {
    return secao + QLatin1Char('/') + nome;
}

// The "Config" keys held in a preference item: key, item, caption, default.
struct TItemConfig {
    const char* chave;
    // Object name of the QAction. ItemPreferencia searches for it and its callers use the result
    // without a null test, so a row needs a matching item in CriaMenusPreferencias.
    const char* item;
    // The accented captions are decoded as UTF-8, unlike the plain ASCII keys and names, which go
    // through fromLatin1.
    const char* titulo;
    // Used twice: when the ini file lacks the key, and when IniLido has not been filled with it
    // yet.
    bool padrao;
};
// Drives reading, applying and saving of these switches, and supplies the captions of their menu
// items. A new row is read and saved by the loops, but its menu item still has to be added by hand
// in CriaMenusPreferencias.
const TItemConfig ItensConfig[] = {
    {"BuscaDescricao", "miPesquisaDescricao", "Pesquisa por descrição", false},
    {"BuscaPalavra", "miPesquisaPalavra", "Pesquisa por palavra", false},
    {"Montagem", "miUsaMontagem", "Usa montagem", false},
    {"Bloco", "miUsaBloco", "Usa Bloco", false},
    {"Frete", "miUsaFrete", "Usa frete", false},
    {"Imagem", "miUsaImagem", "Usa Imagem", false},
    {"Banner", "miUsaBanner", "Usa banner", false},
    {"Saldo", "miUsaSaldo", "Usa Saldo", false},
    {"Entrega", "miPermiteEntrega", "Permite entrega", false},
    {"Localizacao", "miLocalizacao", "Ordenar itens por \"Localização\" ao imprimir o DAV", false},
    {"ObservItem", "miObservItem", "Abrir campo observação ao inserir Item", false},
    {"DavConfiguravel", "miDavConfiguravel", "Personalizar Formato de DAV em Impressora não Fiscal", false},
    {"UsoSimultaneo", "miUsoSimultaneo", "Uso simultâneo de telas (Cad. Parceiros, Saldo, Dav/Pré-Venda)",
     false},
    {"Comanda", "miComanda", "Abrir orçamento por número de comanda", true},
};

// The order-grid columns: group, key, caption, default. Pharmacy keys count only with the
// pharmacy switch, service-order keys only when service orders are offered.
struct TColuna {
    // Must equal, accents included, one of the captions in the group list of
    // CriaMenusPreferencias; the submenu is looked up by this text and the result is used without
    // a null test.
    const char* grupo;
    // Ini key in the COLUNAS section, also kept as the item's "Campo" property. It may repeat, and
    // repeated rows share one stored value.
    const char* chave;
    const char* titulo;
    bool padrao;
};
// Row order is the order of the items within their submenu. QTDEMB stands under both "Básicos" and
// "Farmácia": two menu items, one ini key, and the first row is the one whose item gets saved.
const TColuna ColunasPedido[] = {
    {"Básicos", "DESCRI", "Descrição", true},
    {"Básicos", "FLGEST", "Estoque", true},
    {"Básicos", "UNIMED", "Unidade", true},
    {"Básicos", "QTDITE", "Quantidade", true},
    {"Básicos", "ORDITE", "Ordem do Item", true},
    {"Básicos", "FILRES", "Filial de Reserva", true},
    {"Básicos", "MONTAR", "Montagem", true},
    {"Básicos", "QTDENT", "Quantidade Entregue", true},
    {"Básicos", "LOCALI", "Localização", true},
    {"Básicos", "DESAMB", "Ambiente", true},
    {"Básicos", "QTDEMB", "Conteúdo da Embalagem", true},
    {"Básicos", "DATINC", "Data da Inclusão", true},
    {"Básicos", "NUMRCT", "Número da Receita", true},
    {"Básicos", "NOMPAC", "Paciente", true},
    {"Básicos", "QTDPRE", "Quantidade Prescrita", true},
    {"Básicos", "CHVEND", "Chave de Venda", true},
    {"Farmácia", "NOMDOU", "Médico", true},
    {"Farmácia", "DIADUR", "Dias de Duração", true},
    {"Farmácia", "APLICACAO", "Aplicação", true},
    {"Farmácia", "EMBALAGEM", "Embalagem", true},
    {"Farmácia", "QTDEMB", "Conteúdo Embalagem", true},
    {"Farmácia", "CODCRM", "CRM", true},
    {"Farmácia", "APLICA", "Aplica", true},
    {"Farmácia", "REPETE", "Repete", true},
    {"Farmácia", "PERIOD", "Período", true},
    {"Produtos", "REFBAS", "Referência Básica", false},
    {"Produtos", "REFPRO", "Referência do Produto", true},
    {"Produtos", "NUMFOR", "Número do Fornecedor", true},
    {"Produtos", "DESMUL", "Estoque Múltiplo", false},
    {"Produtos", "NOMITDIV", "Divisão", true},
    {"Produtos", "NOMITSUB", "Subdivisão", true},
    {"Produtos", "ESPMAT", "Especificação", true},
    {"Produtos", "DESGRA", "Grade", false},
    {"Valores", "VLRENT", "Valor de Entrada", true},
    {"Valores", "VLRPGT", "Valor de Pagamento", true},
    {"Valores", "PROMOC", "Promoção", true},
    {"Valores", "VLRITE", "Valor Unitário", true},
    {"Valores", "TAXDES", "% Desconto", true},
    {"Valores", "VLRDES", "Valor do Desconto", true},
    {"Valores", "TOTDES", "Total com Desconto", true},
    {"Valores", "VLRCUS", "Custo", true},
    {"Valores", "PERIPI", "% IPI", true},
    {"Ordem de Serviço", "CODEQP", "Código do Equipamento", true},
    {"Ordem de Serviço", "DESEQP", "Equipamento", true},
    {"Ordem de Serviço", "SEREQP", "Número de Série", true},
    {"Ordem de Serviço", "TECEQP", "Técnico", true},
    {"Ordem de Serviço", "TIPPGT", "Tipo de Pagamento", true},
    {"Ordem de Serviço", "COBRARVIR", "Cobrar", true},
    {"Ordem de Serviço", "TARPREVIR", "Tarifa Prevista", true},
    {"Ordem de Serviço", "FLGSIT", "Situação", true},
};

// True for columns whose value is forced off without UsaFarmacia. QTDEMB is not in the list
// although the pharmacy group shows it too, so its value does not depend on that switch.
bool colunaFarmacia(const QString& k) {
    static const QStringList l = {"NOMDOU", "DIADUR", "APLICACAO", "EMBALAGEM",
                                  "CODCRM", "APLICA", "REPETE",    "PERIOD"};
    return l.contains(k);
}
// True for columns that depend on PossuiDAVOS. The list repeats the keys of the "Ordem de Serviço"
// group, so a column added to that group must be added here as well.
bool colunaOS(const QString& k) {
    static const QStringList l = {"CODEQP", "DESEQP",    "SEREQP",    "TECEQP",
                                  "TIPPGT", "COBRARVIR", "TARPREVIR", "FLGSIT"};
    return l.contains(k);
}

// Parallel to PadroesESCP and to Sessao->CodigosESCP: index i means the same printer code in all
// three. The loops over them run to a fixed 6.
const char* const ChavesESCP[] = {"ONExpandido",   "OFFExpandido", "ONComprimido",
                                  "OFFComprimido", "ONOitavos",    "ONSextos"};
// Kept and saved as plain text; the chr(...) expressions are not evaluated here.
const char* const PadroesESCP[] = {"chr(27)||'W1'", "chr(27)||'W0'", "chr(27)||chr(15)",
                                   "chr(18)",       "chr(27)||'0'",  "chr(27)||'2'"};

// A switch column: "T", "t", "Y" or "y" first is true.
bool chaveLigada(TDataSet& ds, const char* campo) {
    // Reads the current row, so the dataset must be open. Only the first character counts: "True"
    // and "yes" are on, while "1", " T" and an empty field are off.
    const QString v = ds.FieldByName(QString::fromLatin1(campo))->AsString();
    return !v.isEmpty() && QStringLiteral("TtYy").contains(v[0]);
}

// The state whose profile failure was last shown: the flags are asked at every activation,
// and a message box that came back at each of them would never let the user go.
QString& estadoComFalhaMostrada() {
    // Lives as long as the program, so the memory of a shown failure survives from one call to the
    // next. It holds a single entry, state and option together.
    static QString e;
    return e;
}

// Asks the state's profile about one option for the branch in Sessao->UFFilial, which must
// therefore be loaded first. Only an exact "T" counts as yes. An exception does not leave this
// function: the caller gets seFalhar, the answer chosen for that option when the profile cannot be
// read.
bool perfil(const char* opcao, bool seFalhar) {
    try {
        QString resposta;
        TPerfilPAFECF().Aplica(QString::fromLatin1(opcao), Sessao->UFFilial, resposta);
        return resposta == QLatin1String("T");
    } catch (const std::exception& e) {
        // State and option together, for example "SP/EXIGEPAF", so a failure of another option or
        // in another state still gets its own message. The entry is stored before the box is
        // shown, so an activation caused by closing the box finds it already there.
        const QString estado = Sessao->UFFilial + QLatin1Char('/') + QString::fromLatin1(opcao);
        if (estadoComFalhaMostrada() != estado) {
            estadoComFalhaMostrada() = estado;
            Mensagem(QStringLiteral("Erro ao consultar perfil do estado: \r") + QString::fromUtf8(e.what()),
                     QStringLiteral("Erro"), 0);
        }
        return seFalhar;
    }
}

// Turns a Windows colour number, with red in the lowest byte, into a QColor. Negative numbers mark
// system colours, as clAppWorkSpace does through its high bit, and these yield the colour passed
// in `sistema`. Example: 33023 is 0x0080FF, which gives red 255, green 128, blue 0.
QColor corWindows(int cor, const QColor& sistema) {
    if (cor < 0) return sistema;
    return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
}

// Inverse of corWindows for real colours: red 255, green 128, blue 0 give 255 + 128 * 256 = 33023.
// The result lies between 0 and 0xFFFFFF, so a picked colour is never taken for a system one.
// Transparency is dropped.
int corParaWindows(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

// ---- branch configuration ----

void TfrmMenu::CarregaConfiguracoesFilial() {
    // Loads what depends on the working branch into the session, then reapplies the preferences
    // and adjusts the menus. The order matters: the state before the profile questions, and the
    // permissions before AplicaPreferencias, which builds the list of operations from them.
    TSessao& s = *Sessao;
    // Without a working branch there is nothing to look up; the session and the menus stay as they
    // were.
    if (s.FilialAtual.isEmpty()) return;
    // Closed first so that the values are fetched anew rather than taken from an earlier opening.
    Configuracao.Close();
    Configuracao.Open();
    s.ValidadeOrcamento = Configuracao.FieldByName(QStringLiteral("VLDORC"))->AsInteger();
    s.UsaFarmacia = chaveLigada(Configuracao, "TIPFAR");
    s.ValidaClienteExterno = chaveLigada(Configuracao, "VLDCLIEXT");
    s.ValidaEstoqueExterno = chaveLigada(Configuracao, "VLDESTEXT");
    s.ValidaEstoqueOrder = chaveLigada(Configuracao, "VALIDA_ESTOQUE_ORDER");
    s.MultiplosVendedores = chaveLigada(Configuracao, "MULT_VENDEDORES");
    s.UsaTIPSOFT = chaveLigada(Configuracao, "TIPSOFT");
    s.UsaPAPHOTO = chaveLigada(Configuracao, "PAPHOTO");
    s.TamanhoCodigoLote = Configuracao.FieldByName(QStringLiteral("TAMCODLOTE"))->AsInteger();
    s.SemEstoqueLote = Configuracao.FieldByName(QStringLiteral("SEMESTLOTE"))->AsInteger();
    Configuracao.Close();

    // the active branches follow the PAF-ECF rules
    try {
        // A failure here is reported but does not stop the load: the branch data and menus below
        // are still brought up to date.
        dmMenu.MarcaFiliaisPAFECF();
    } catch (const std::exception&) {
        Mensagem(QStringLiteral("Não foi possível definir filiais como sendo PAFECF."),
                 QStringLiteral("Erro"), 1);
    }

    const TdmMenu::TDadosFilial filial = dmMenu.DadosFilial(s.FilialAtual);
    // Must precede the Perfil... calls below, since `perfil` asks about the state held here.
    s.UFFilial = filial.UF;
    s.PermitePreVenda = !filial.PreVenda.isEmpty() && QStringLiteral("TtYy").contains(filial.PreVenda[0]);
    const int impressoras = filial.ImpressorasFiscais;
    // The printer count is tested first, so a branch without fiscal printers neither consults the
    // profile nor shows its error message. With printers, a failed consultation counts as PAF
    // required.
    s.ExigePAF = impressoras > 0 && PerfilExigePAF();
    s.EmiteDAVNaoFiscal = PerfilEmiteDAVNaoFiscal();

    // Runs after the flags above because MontaOperacoesDisp, called at its end, reads
    // EmiteDAVNaoFiscal, UsaTIPSOFT and PermitePreVenda. It also creates the menus if they do not
    // exist yet.
    AplicaPreferencias();

    if (!MenuPreferencias) CriaMenusPreferencias();
    if (QMenu* farmacia = MenuColunas->findChild<QMenu*>(QStringLiteral("mcFarmacia")))
        farmacia->menuAction()->setVisible(s.UsaFarmacia);
    // Visibility has an effect beyond display: the item's click handler turns AbreComanda on only
    // while the item is visible.
    ItemPreferencia(QStringLiteral("miComanda"))->setVisible(s.UsaFarmacia || s.PermitePreVenda);
    // Needs PossuiDAVOS, which AplicaPreferencias has just recomputed, to show or hide the
    // service-order columns.
    MontaMenuColunas();
    ItemPreferencia(QStringLiteral("miDavConfiguravel"))->setVisible(s.EmiteDAVNaoFiscal);
}

// A profile that cannot be read counts as not permitted.
bool TfrmMenu::PerfilEmitePreVenda() {
    return perfil("EMITIRPREVENDA", false);
}

// A profile that cannot be read counts as permitted, so the "O" operation remains available during
// a failure.
bool TfrmMenu::PerfilEmiteDAVNaoFiscal() {
    return perfil("EMITIRDAVNAOFISCAL", true);
}

// A profile that cannot be read counts as required, the stricter answer.
bool TfrmMenu::PerfilExigePAF() {
    return perfil("EXIGEPAF", true);
}

// Builds the comma-ended list of operations the user may open, keeping a letter when the branch
// permits it and the saved list does not exclude it. With everything permitted, a saved "O,P,"
// gives "O,P,", and an empty saved text gives "O,S,P,".
void TfrmMenu::MontaOperacoesDisp() {
    TSessao& s = *Sessao;
    const QString arquivo = ArquivoIni();
    // Read from the file and not from IniLido: during LeIniFile this method runs before the
    // OperacoesDisp key has been stored there.
    const QString gravado =
        arquivo.isEmpty() ? QString()
                          : TIniFile(arquivo).ReadString(Config, QStringLiteral("OperacoesDisp"), QString());
    s.OperacoesDisp.clear();
    // Order of the letters in the result. "S" needs both the non-fiscal DAV permission and the
    // TIPSOFT switch, so it cannot appear without "O" being permitted too.
    const std::pair<QChar, bool> candidatos[] = {
        {QLatin1Char('O'), s.EmiteDAVNaoFiscal},
        {QLatin1Char('S'), s.EmiteDAVNaoFiscal && s.UsaTIPSOFT},
        {QLatin1Char('P'), s.PermitePreVenda},
    };
    for (const auto& [letra, permitida] : candidatos) {
        // An empty saved text means no restriction, not that nothing is allowed.
        if (!gravado.isEmpty() && !gravado.contains(letra)) continue;
        if (permitida && !s.OperacoesDisp.contains(letra)) s.OperacoesDisp += letra + QLatin1Char(',');
    }
    // Taken from the finished list, so a saved list without "S" switches service orders off, and
    // with them their columns, even where the branch permits them.
    s.PossuiDAVOS = s.OperacoesDisp.contains(QLatin1Char('S'));
}

// ---- per-user preferences ----

void TfrmMenu::LeIniFile() {
    // Copies the ini file into IniLido, with a default for each missing key. The session fields
    // and check marks follow only when AplicaPreferencias runs, so a caller that wants the whole
    // file in effect calls it afterwards, as GeraConfiguracaoPreco does.
    TIniFile f(ArquivoIni());
    auto lb = [&](const QString& secao, const QString& k, bool padrao) {
        // Stored with its type, bool here and text or number in the next two helpers. A second
        // read replaces the earlier value.
        IniLido[chave(secao, k)] = f.ReadBool(secao, k, padrao);
    };
    auto ls = [&](const QString& secao, const QString& k, const QString& padrao) {
        IniLido[chave(secao, k)] = f.ReadString(secao, k, padrao);
    };
    auto li = [&](const QString& secao, const QString& k, int padrao) {
        IniLido[chave(secao, k)] = f.ReadInteger(secao, k, padrao);
    };
    lb(Config, QStringLiteral("Pesquisa"), false);
    for (const TItemConfig& i : ItensConfig)
        lb(Config, QString::fromLatin1(i.chave), i.padrao);
    ls(Config, QStringLiteral("Diretorio"), QString());
    ls(Config, QStringLiteral("SenhaOperacao"), QStringLiteral("0"));
    ls(Config, QStringLiteral("PosicaoPainel"), QString());
    li(Config, QStringLiteral("CorFundoCodMul"), clAppWorkSpace);
    li(Config, QStringLiteral("CorLetraCodMul"), 0);
    li(Config, QStringLiteral("CorFundo"), clAppWorkSpace);
    li(Config, QStringLiteral("CorLetra"), 0);
    li(Config, QStringLiteral("Separa"), 0);
    for (auto [k, padrao] :
         {std::pair{"Tabela", false}, std::pair{"ControlaAprovacaoCliente", false},
          std::pair{"ConfManual", true}, std::pair{"OcultarComandas", true},
          std::pair{"ProdutoDuplicado", true}, std::pair{"GravaLog", false},
          std::pair{"FreteApenasOrcamento", false}, std::pair{"FilialReserva", false},
          std::pair{"SempreReserva", false}, std::pair{"SempreReservaExcetoApenasOrcamento", false},
          std::pair{"VandaConsumidor", false}, std::pair{"HorarioEntrega", false},
          std::pair{"ApenasEstoquesAtivos", false}, std::pair{"SugereDescricaoItem", false},
          std::pair{"24", true}})
        lb(Config, QString::fromLatin1(k), padrao);
    for (const char* k : {"Transportadora", "PlanoPagamento1", "PlanoPagamento2"})
        ls(Config, QString::fromLatin1(k), QStringLiteral("0"));
    for (int i = 0; i < 6; ++i)
        ls(Config, QString::fromLatin1(ChavesESCP[i]), QString::fromLatin1(PadroesESCP[i]));
    ls(QStringLiteral("IMP"), QStringLiteral("LocalRela80"), QStringLiteral("lpt1:"));
    ls(QStringLiteral("Banner"), QStringLiteral("Mensagem"), QStringLiteral("Norvel Order"));
    const QString preco = QStringLiteral("Preco");
    // The defaults of this section repeat those in AplicaPreferencias. When the section is
    // missing, the check there runs over these filler texts, with the default password "0" and
    // module "O": "XXX1XXXXXX0XX/XX/XXXXXX:XX:XXO".
    ls(preco, QStringLiteral("CodigoPreco"), QStringLiteral("1"));
    ls(preco, QStringLiteral("FilialPreco"), QStringLiteral("XXX"));
    ls(preco, QStringLiteral("SenhaFilial"), QStringLiteral("XXXXXXXXXXXX"));
    ls(preco, QStringLiteral("FilialUsuario"), QStringLiteral("XXX"));
    ls(preco, QStringLiteral("CodigoUsuario"), QStringLiteral("XXX"));
    ls(preco, QStringLiteral("DataAlteracao"), QStringLiteral("XX/XX/XXXX"));
    ls(preco, QStringLiteral("HoraAlteracao"), QStringLiteral("XX:XX:XX"));

    // Runs in the middle of the read because it calls AplicaPreferencias, which needs the keys
    // loaded so far. The keys below are not yet refreshed at that moment; on a first read they are
    // applied with their defaults until AplicaPreferencias runs again.
    if (DBGeral.Connected()) CarregaConfiguracoesFilial();

    ls(Config, QStringLiteral("UltFilial"), QString());
    ls(Config, QStringLiteral("OperacoesDisp"), QString());
    // Stored as a string list, not as text: AplicaPreferencias takes it out with toStringList, and
    // GravaIniOrder joins it again with ListaParaTextoVirgula.
    IniLido[chave(Config, QStringLiteral("CamposCbProdutos"))] =
        TextoVirgulaParaLista(f.ReadString(Config, QStringLiteral("CamposCbProdutos"), QString()));
    IniLido[chave(Config, QStringLiteral("CamposDisponiveis"))] =
        TextoVirgulaParaLista(f.ReadString(Config, QStringLiteral("CamposDisponiveis"), QString()));
    lb(Config, QStringLiteral("UsaBalanca"), false);
    ls(Config, QStringLiteral("BalancaModelo"), QString());
    ls(Config, QStringLiteral("BalancaPorta"), QStringLiteral("COM1"));
    // The key is spelled "BalancaBaundRate" in reading, applying and saving alike. Changing it in
    // one place only would lose the saved speed; existing ini files also carry this spelling.
    ls(Config, QStringLiteral("BalancaBaundRate"), QStringLiteral("2400"));
    ls(Config, QStringLiteral("BalancaDataBits"), QStringLiteral("5"));
    li(Config, QStringLiteral("BalancaParity"), 0);
    li(Config, QStringLiteral("BalancaStopBits"), 0);
    li(Config, QStringLiteral("BalancaHandshaking"), 0);
    ls(Config, QStringLiteral("ImpressaoAutomatica"), QString());
}

// Carries IniLido into the session and the check marks, then derives what depends on several keys:
// comandas, panel position, price check and operations. IniLido is the source, so a change made in
// the session or a menu since the last LeIniFile is overwritten here.
void TfrmMenu::AplicaPreferencias() {
    // ItemPreferencia returns null until the menus exist, and the lines below use its result
    // directly.
    if (!MenuPreferencias) CriaMenusPreferencias();
    TSessao& s = *Sessao;
    // These three helpers carry defaults of their own, for keys that IniLido does not hold yet.
    auto b = [this](const char* k, bool padrao = false) {
        return IniLido.value(chave(Config, QString::fromLatin1(k)), padrao).toBool();
    };
    auto t = [this](const QString& secao, const char* k, const QString& padrao = QString()) {
        return IniLido.value(chave(secao, QString::fromLatin1(k)), padrao).toString();
    };
    auto n = [this](const char* k, int padrao) {
        return IniLido.value(chave(Config, QString::fromLatin1(k)), padrao).toInt();
    };

    // setChecked does not emit `triggered`, so none of the click handlers runs here and the order
    // screen is not notified item by item.
    for (const TItemConfig& i : ItensConfig)
        ItemPreferencia(QString::fromLatin1(i.item))->setChecked(b(i.chave, i.padrao));
    s.OcultarComandas = b("OcultarComandas", true);
    // Hiding comandas wins over opening by comanda. With both keys missing, Comanda and
    // OcultarComandas are true, so AbreComanda ends up false.
    s.AbreComanda = b("Comanda", true) && !s.OcultarComandas;
    // Corrects the mark the loop above set from the raw Comanda key, so it has to come after the
    // loop.
    ItemPreferencia(QStringLiteral("miComanda"))->setChecked(s.AbreComanda);
    s.UsoSimultaneo = b("UsoSimultaneo");

    s.DiretorioPedidos = t(Config, "Diretorio");
    s.SenhaOperacao = t(Config, "SenhaOperacao", QStringLiteral("0"));
    s.PosicaoPainel = t(Config, "PosicaoPainel");
    // An empty position becomes "I", the lower panel, and is saved as "I" from then on.
    if (s.PosicaoPainel.isEmpty()) s.PosicaoPainel = QStringLiteral("I");
    s.CorFundoCodMul = n("CorFundoCodMul", clAppWorkSpace);
    s.CorLetraCodMul = n("CorLetraCodMul", 0);
    s.CorFundo = n("CorFundo", clAppWorkSpace);
    s.CorLetra = n("CorLetra", 0);
    s.Separa = n("Separa", 0);
    s.Tabela = b("Tabela");
    s.ControlaAprovacaoCliente = b("ControlaAprovacaoCliente");
    s.ConfManual = b("ConfManual", true);
    s.ProdutoDuplicado = b("ProdutoDuplicado", true);
    s.GravaLogAtivo = b("GravaLog");
    s.FreteApenasOrcamento = b("FreteApenasOrcamento");
    s.FilialReserva = b("FilialReserva");
    s.Transportadora = t(Config, "Transportadora", QStringLiteral("0"));
    s.PlanoPagamento1 = t(Config, "PlanoPagamento1", QStringLiteral("0"));
    s.PlanoPagamento2 = t(Config, "PlanoPagamento2", QStringLiteral("0"));
    s.SempreReserva = b("SempreReserva");
    s.SempreReservaExcetoApenasOrcamento = b("SempreReservaExcetoApenasOrcamento");
    s.VandaConsumidor = b("VandaConsumidor");
    s.HorarioEntrega = b("HorarioEntrega");
    s.ApenasEstoquesAtivos = b("ApenasEstoquesAtivos");
    s.SugereDescricaoItem = b("SugereDescricaoItem");
    // The method runs more than once per session. Without the clear, new codes would be appended
    // after the old six, and readers by index would go on seeing the old ones.
    s.CodigosESCP.clear();
    for (int i = 0; i < 6; ++i)
        s.CodigosESCP << t(Config, ChavesESCP[i], QString::fromLatin1(PadroesESCP[i]));
    s.UltimaFilial = t(Config, "UltFilial");
    s.CamposCbProdutos = IniLido.value(chave(Config, QStringLiteral("CamposCbProdutos"))).toStringList();
    s.CamposDisponiveis = IniLido.value(chave(Config, QStringLiteral("CamposDisponiveis"))).toStringList();
    s.UsaBalanca = b("UsaBalanca");
    s.BalancaModelo = t(Config, "BalancaModelo");
    s.BalancaPorta = t(Config, "BalancaPorta", QStringLiteral("COM1"));
    s.BalancaBaudRate = t(Config, "BalancaBaundRate", QStringLiteral("2400"));
    s.BalancaDataBits = t(Config, "BalancaDataBits", QStringLiteral("5"));
    s.BalancaParity = n("BalancaParity", 0);
    s.BalancaStopBits = n("BalancaStopBits", 0);
    s.BalancaHandshaking = n("BalancaHandshaking", 0);
    s.ImpressaoAutomatica = t(Config, "ImpressaoAutomatica");
    s.LocalRela80 = t(QStringLiteral("IMP"), "LocalRela80", QStringLiteral("lpt1:"));
    s.MensagemBanner = t(QStringLiteral("Banner"), "Mensagem", QStringLiteral("Norvel Order"));
    const QString preco = QStringLiteral("Preco");
    s.CodigoPreco = t(preco, "CodigoPreco", QStringLiteral("1"));
    s.FilialPreco = t(preco, "FilialPreco", QStringLiteral("XXX"));
    s.SenhaFilial = t(preco, "SenhaFilial", QStringLiteral("XXXXXXXXXXXX"));
    s.FilialUsuarioPreco = t(preco, "FilialUsuario", QStringLiteral("XXX"));
    s.CodigoUsuarioPreco = t(preco, "CodigoUsuario", QStringLiteral("XXX"));
    s.DataAlteracao = t(preco, "DataAlteracao", QStringLiteral("XX/XX/XXXX"));
    s.HoraAlteracao = t(preco, "HoraAlteracao", QStringLiteral("XX:XX:XX"));
    s.TipoPagamento = false;
    // Part of the text checked below, so it must be set before the comparison.
    s.Modulo = QStringLiteral("O");
    if (auto* pedido = findChild<QAction*>(QStringLiteral("acOrder")))
        pedido->setText(QStringLiteral("DAV/Pré-Venda"));

    // Exactly one of the three panel items ends up checked: a letter other than "N" or "D" falls
    // to the lower panel.
    ItemPreferencia(QStringLiteral("miPainelNaoUsa"))->setChecked(s.PosicaoPainel == QLatin1String("N"));
    ItemPreferencia(QStringLiteral("miPainelDireita"))->setChecked(s.PosicaoPainel == QLatin1String("D"));
    ItemPreferencia(QStringLiteral("miPainelInferior"))
        ->setChecked(s.PosicaoPainel != QLatin1String("N") && s.PosicaoPainel != QLatin1String("D"));

    // Recomputes the check over the price fields and compares it with the stored SenhaFilial. The
    // order of the pieces is part of the check and must match the one used when stamping. If
    // CodigoPreco is changed from "1" to "2" in the file, the text checked differs from the one
    // that was stamped; on a mismatch MenuPedidoClick offers to regenerate the configuration.
    s.ConfiguracaoPrecoAlterada =
        s.SenhaFilial !=
        ChecagemConfiguracao(s.FilialPreco + s.CodigoPreco + s.FilialUsuarioPreco + s.CodigoUsuarioPreco +
                             s.SenhaOperacao + s.DataAlteracao + s.HoraAlteracao + s.Modulo);
    MontaOperacoesDisp();
    // The hook is called last so that an open order screen sees the finished session, operations
    // included.
    if (s.FormPedidoAtivo && AplicaConfiguracaoPedido) AplicaConfiguracaoPedido();
}

// Writes the session and the check marks back to the ini file, under the keys LeIniFile reads. The
// ItensConfig switches come from the menu marks and nearly everything else from Sessao. IniLido is
// not updated, so a later AplicaPreferencias still uses the values of the last LeIniFile.
void TfrmMenu::GravaIniOrder() {
    if (!MenuPreferencias) CriaMenusPreferencias();
    const QString arquivo = ArquivoIni();
    // Without a file path nothing is saved, and the user is not told.
    if (arquivo.isEmpty()) return;
    TIniFile f(arquivo);
    f.BeginUpdate(); // some sixty keys: the file read and written once
    const TSessao& s = *Sessao;
    auto marcado = [this](const char* item) {
        return ItemPreferencia(QString::fromLatin1(item))->isChecked();
    };
    for (const TItemConfig& i : ItensConfig) {
        bool valor = marcado(i.item);
        // While comandas are hidden the key is saved as off, whatever the item shows.
        if (QLatin1String(i.chave) == QLatin1String("Comanda")) valor = valor && !s.OcultarComandas;
        f.WriteBool(Config, QString::fromLatin1(i.chave), valor);
    }
    // Follows the same item as BuscaDescricao, so the two keys are saved with equal values.
    f.WriteBool(Config, QStringLiteral("Pesquisa"), marcado("miPesquisaDescricao"));
    // the folder is kept as it is
    f.WriteString(Config, QStringLiteral("Diretorio"), s.DiretorioPedidos);
    f.WriteString(Config, QStringLiteral("SenhaOperacao"), s.SenhaOperacao);
    f.WriteString(Config, QStringLiteral("PosicaoPainel"), s.PosicaoPainel);
    f.WriteInteger(Config, QStringLiteral("CorFundoCodMul"), s.CorFundoCodMul);
    f.WriteInteger(Config, QStringLiteral("CorLetraCodMul"), s.CorLetraCodMul);
    f.WriteInteger(Config, QStringLiteral("CorFundo"), s.CorFundo);
    f.WriteInteger(Config, QStringLiteral("CorLetra"), s.CorLetra);
    f.WriteInteger(Config, QStringLiteral("Separa"), s.Separa);
    const std::pair<const char*, bool> chaves[] = {
        {"Tabela", s.Tabela},
        {"ControlaAprovacaoCliente", s.ControlaAprovacaoCliente},
        {"ConfManual", s.ConfManual},
        {"OcultarComandas", s.OcultarComandas},
        {"ProdutoDuplicado", s.ProdutoDuplicado},
        {"GravaLog", s.GravaLogAtivo},
        {"FreteApenasOrcamento", s.FreteApenasOrcamento},
        {"FilialReserva", s.FilialReserva},
        {"SempreReserva", s.SempreReserva},
        {"SempreReservaExcetoApenasOrcamento", s.SempreReservaExcetoApenasOrcamento},
        {"VandaConsumidor", s.VandaConsumidor},
        {"HorarioEntrega", s.HorarioEntrega},
        {"ApenasEstoquesAtivos", s.ApenasEstoquesAtivos},
        {"SugereDescricaoItem", s.SugereDescricaoItem},
        {"UsaBalanca", s.UsaBalanca},
        {"TipoPagamento", s.TipoPagamento},
        {"GravacaoConcomitante", false},
    };
    for (const auto& [k, v] : chaves)
        f.WriteBool(Config, QString::fromLatin1(k), v);
    f.WriteString(Config, QStringLiteral("Transportadora"), s.Transportadora);
    f.WriteString(Config, QStringLiteral("PlanoPagamento1"), s.PlanoPagamento1);
    f.WriteString(Config, QStringLiteral("PlanoPagamento2"), s.PlanoPagamento2);
    // Six codes are written in any case: positions the session list does not reach get their
    // default. With four codes in the list, indexes 4 and 5 are saved as "chr(27)||'0'" and
    // "chr(27)||'2'".
    for (int i = 0; i < 6; ++i)
        f.WriteString(Config, QString::fromLatin1(ChavesESCP[i]),
                      i < s.CodigosESCP.size() ? s.CodigosESCP[i] : QString::fromLatin1(PadroesESCP[i]));
    f.WriteString(Config, QStringLiteral("UltFilial"), s.UltimaFilial);
    // This is the list already reduced by the branch's permissions, and MontaOperacoesDisp uses
    // the saved text as its filter next time. An empty list is read back as no restriction.
    f.WriteString(Config, QStringLiteral("OperacoesDisp"), s.OperacoesDisp);
    f.WriteString(Config, QStringLiteral("CamposCbProdutos"), ListaParaTextoVirgula(s.CamposCbProdutos));
    f.WriteString(Config, QStringLiteral("CamposDisponiveis"), ListaParaTextoVirgula(s.CamposDisponiveis));
    f.WriteString(Config, QStringLiteral("BalancaModelo"), s.BalancaModelo);
    f.WriteString(Config, QStringLiteral("BalancaPorta"), s.BalancaPorta);
    f.WriteString(Config, QStringLiteral("BalancaBaundRate"), s.BalancaBaudRate);
    f.WriteString(Config, QStringLiteral("BalancaDataBits"), s.BalancaDataBits);
    f.WriteInteger(Config, QStringLiteral("BalancaParity"), s.BalancaParity);
    f.WriteInteger(Config, QStringLiteral("BalancaStopBits"), s.BalancaStopBits);
    f.WriteInteger(Config, QStringLiteral("BalancaHandshaking"), s.BalancaHandshaking);
    f.WriteString(Config, QStringLiteral("ImpressaoAutomatica"), s.ImpressaoAutomatica);
    f.WriteString(Config, QStringLiteral("Modulo"), s.Modulo);
    // One key stands for the pair of delivery terms: true is 24h, false is 48h.
    f.WriteBool(Config, QStringLiteral("24"), marcado("mi24h"));
    f.WriteString(QStringLiteral("IMP"), QStringLiteral("LocalRela80"), s.LocalRela80);
    f.WriteString(QStringLiteral("Banner"), QStringLiteral("Mensagem"), s.MensagemBanner);
    const QString preco = QStringLiteral("Preco");
    // Branch and table code identify the price table only together. If either is empty, both keys
    // keep what the file already has.
    if (!s.FilialPreco.isEmpty() && !s.CodigoPreco.isEmpty()) {
        f.WriteString(preco, QStringLiteral("FilialPreco"), s.FilialPreco);
        f.WriteString(preco, QStringLiteral("CodigoPreco"), s.CodigoPreco);
    }
    // Written as the session holds it, not recomputed. Code that changes a field covered by the
    // check, SenhaOperacao included, must stamp SenhaFilial anew before saving, or the next load
    // reports the configuration as altered.
    f.WriteString(preco, QStringLiteral("SenhaFilial"), s.SenhaFilial);
    f.WriteString(preco, QStringLiteral("FilialUsuario"), s.FilialUsuarioPreco);
    f.WriteString(preco, QStringLiteral("CodigoUsuario"), s.CodigoUsuarioPreco);
    f.WriteString(preco, QStringLiteral("DataAlteracao"), s.DataAlteracao);
    f.WriteString(preco, QStringLiteral("HoraAlteracao"), s.HoraAlteracao);
    // Closes the BeginUpdate above; a new early return between the two would skip it.
    f.EndUpdate();
}

// Saves the check marks of the grid columns, then reloads them from the file, so that the menu
// shows what was really stored once the pharmacy and service-order rules are applied.
void TfrmMenu::GravaIniColunas() {
    if (!MenuPreferencias) CriaMenusPreferencias();
    const QString arquivo = ArquivoIni();
    if (!arquivo.isEmpty()) {
        TIniFile f(arquivo);
        const TSessao& s = *Sessao;
        QStringList gravadas;
        for (const TColuna& c : ColunasPedido) {
            const QString k = QString::fromLatin1(c.chave);
            // QTDEMB occurs twice in the table; the second row is skipped. Its twin item must
            // therefore be copied to the first before this method runs, as the click handler does.
            if (gravadas.contains(k)) continue;
            gravadas << k;
            // Without service orders the key is left untouched, so the user's earlier choice
            // returns when they are offered again. Pharmacy columns differ: without the pharmacy
            // switch they are written as off.
            if (colunaOS(k) && !s.PossuiDAVOS) continue;
            // "mc" plus the key is the name of the first item for that key; a repeated one ends in
            // "2" and is not found here.
            bool valor = ItemPreferencia(QStringLiteral("mc") + k)->isChecked();
            if (colunaFarmacia(k)) valor = valor && s.UsaFarmacia;
            f.WriteBool(Colunas, k, valor);
        }
    }
    MontaMenuColunas();
}

// Brings the column marks, the two conditional submenus and the delivery term in line with the ini
// file. UsaFarmacia and PossuiDAVOS must be current in the session before the call.
void TfrmMenu::MontaMenuColunas() {
    if (!MenuPreferencias) CriaMenusPreferencias();
    const TSessao& s = *Sessao;
    if (QMenu* m = MenuColunas->findChild<QMenu*>(QStringLiteral("mcFarmacia")))
        m->menuAction()->setVisible(s.UsaFarmacia);
    if (QMenu* m = MenuColunas->findChild<QMenu*>(QStringLiteral("mcOrdemServico")))
        m->menuAction()->setVisible(s.PossuiDAVOS);
    TIniFile f(ArquivoIni());
    // The search descends into the submenus. It also finds actions that are not columns, such as
    // the submenus' own entries; these have no "Campo" and are skipped.
    for (QAction* a : MenuColunas->findChildren<QAction*>()) {
        const QString k = a->property("Campo").toString();
        if (k.isEmpty()) continue;
        // Read from the file itself, so what GravaIniColunas or the configuration dialog has just
        // saved shows at once. A missing key takes the default stored on the item.
        bool valor = f.ReadBool(Colunas, k, a->property("Padrao").toBool());
        if (colunaFarmacia(k)) valor = valor && s.UsaFarmacia;
        if (colunaOS(k)) valor = valor && s.PossuiDAVOS;
        a->setChecked(valor);
    }
    const bool h24 = f.ReadBool(Config, QStringLiteral("24"), true);
    ItemPreferencia(QStringLiteral("mi24h"))->setChecked(h24);
    // The opposite of the 24h item, so exactly one of the two is checked after loading.
    ItemPreferencia(QStringLiteral("mi48h"))->setChecked(!h24);
}

// Finds an item by object name at any depth of the preferences menu. Returns null before
// CriaMenusPreferencias has run or for an unknown name, so callers that use the result directly
// create the menus first.
QAction* TfrmMenu::ItemPreferencia(const QString& Nome) const {
    return MenuPreferencias ? MenuPreferencias->findChild<QAction*>(Nome) : nullptr;
}

void TfrmMenu::AbreConfiguracoes() {
    {
        // the opener's hourglass is not the dialog's
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        // Restores the cursor even if the dialog throws. Declared before `tela`, it runs after the
        // dialog has been destroyed.
        auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        std::unique_ptr<TfrmConfigura> tela(new TfrmConfigura(this));
        Dialogs().ShowModal(tela.get());
    }
    // Runs however the dialog was closed, since its result is not examined; the marks are simply
    // read again from the file.
    MontaMenuColunas();
}

// Builds the preferences menu and wires its clicks. The object names set here are what
// ItemPreferencia and the loading and saving methods search for, so renaming an item means
// changing those places too. Items start with defaults or unchecked; AplicaPreferencias and
// MontaMenuColunas set the stored values later.
void TfrmMenu::CriaMenusPreferencias() {
    // Lets several methods call this on demand: a second call changes nothing.
    if (MenuPreferencias) return;
    MenuPreferencias = new QMenu(QStringLiteral("Preferê&ncias"), this);
    MenuPreferencias->setObjectName(QStringLiteral("MenuPreferencias"));
    // Tells an open order screen which item was clicked, then has it reapply its configuration.
    // Without an order screen only the check mark changes, and it is saved by the next
    // GravaIniOrder.
    auto avisaPedido = [this](const QString& nome) {
        if (!Sessao->FormPedidoAtivo) return;
        if (ConfigPosicaoPedido) ConfigPosicaoPedido(nome);
        if (AplicaConfiguracaoPedido) AplicaConfiguracaoPedido();
    };
    auto aplicaPedido = [this] {
        if (Sessao->FormPedidoAtivo && AplicaConfiguracaoPedido) AplicaConfiguracaoPedido();
    };
    // Creates one item and wraps its handler in Protegido. Qt has already toggled a checkable item
    // when `triggered` arrives, so handlers see the new state. With a null `f` the item just holds
    // its mark.
    auto item = [this](QMenu* m, const char* nome, const QString& titulo, std::function<void(QAction*)> f,
                       bool marcavel = true) {
        QAction* a = m->addAction(titulo);
        a->setObjectName(QString::fromLatin1(nome));
        a->setCheckable(marcavel);
        if (f) connect(a, &QAction::triggered, this, [this, a, f] { Protegido(this, [&] { f(a); }); });
        return a;
    };
    auto configItem = [](const char* nome) -> const TItemConfig& {
        for (const TItemConfig& i : ItensConfig)
            if (qstrcmp(i.item, nome) == 0) return i;
        // An unknown name gets the first row, and so the caption of the description search,
        // instead of failing. The names passed here must exist in ItensConfig.
        return ItensConfig[0];
    };
    auto titulo = [&](const char* nome) { return QString::fromUtf8(configItem(nome).titulo); };

    // the two search modes exclude each other
    auto busca = [this, avisaPedido](QAction* a) {
        const QString outro = a->objectName() == QLatin1String("miPesquisaDescricao")
                                  ? QStringLiteral("miPesquisaPalavra")
                                  : QStringLiteral("miPesquisaDescricao");
        // Only switching one mode on clears the other, so both can be off. The setChecked does not
        // trigger the other item's handler, so the two do not call each other.
        if (a->isChecked()) ItemPreferencia(outro)->setChecked(false);
        avisaPedido(a->objectName());
    };
    item(MenuPreferencias, "miPesquisaDescricao", titulo("miPesquisaDescricao"), busca);
    item(MenuPreferencias, "miPesquisaPalavra", titulo("miPesquisaPalavra"), busca);
    MenuPreferencias->addSeparator();
    for (const char* nome :
         {"miUsaMontagem", "miUsaBloco", "miUsaFrete", "miUsaImagem", "miUsaBanner", "miUsaSaldo"})
        item(MenuPreferencias, nome, titulo(nome),
             [avisaPedido](QAction* a) { avisaPedido(a->objectName()); });
    QMenu* painel = MenuPreferencias->addMenu(QStringLiteral("Painel"));
    painel->setObjectName(QStringLiteral("mnPainel"));
    for (auto [nome, texto, letra] :
         {std::tuple{"miPainelDireita", "Direita", "D"}, std::tuple{"miPainelInferior", "Inferior", "I"},
          std::tuple{"miPainelNaoUsa", "Não Usa", "N"}}) {
        const QString posicao = QString::fromLatin1(letra);
        item(painel, nome, QString::fromUtf8(texto), [this, painel, posicao, avisaPedido](QAction* a) {
            // Stored before the order screen is told, as it reapplies its configuration during
            // avisaPedido.
            Sessao->PosicaoPainel = posicao;
            // Makes the three act as radio buttons. Clicking the item already checked switches it
            // off first, and this loop switches it back on, so one position stays chosen.
            for (QAction* outro : painel->actions())
                outro->setChecked(outro == a);
            avisaPedido(a->objectName());
        });
    }
    MenuPreferencias->addSeparator();
    for (const char* nome : {"miPermiteEntrega", "miLocalizacao"})
        item(MenuPreferencias, nome, titulo(nome), [aplicaPedido](QAction*) { aplicaPedido(); });
    // No handler: their state is read from the check mark when it is needed, as GravaIniOrder does
    // when saving.
    for (const char* nome : {"miObservItem", "miDavConfiguravel"})
        item(MenuPreferencias, nome, titulo(nome), nullptr);
    item(MenuPreferencias, "miUsoSimultaneo", titulo("miUsoSimultaneo"),
         [](QAction* a) { Sessao->UsoSimultaneo = a->isChecked(); });
    item(MenuPreferencias, "miComanda", titulo("miComanda"), [aplicaPedido](QAction* a) {
        // The click has already checked the item, so the refusal has to undo the mark as well as
        // the session flag before explaining why.
        if (Sessao->OcultarComandas) {
            a->setChecked(false);
            Sessao->AbreComanda = false;
            Mensagem(QStringLiteral(
                         "Não é permitido marcar esta opção quando Ocultar Comandas está ativa (Tela de "
                         "Configurações)"),
                     QStringLiteral("Aviso"), 1);
            return;
        }
        Sessao->AbreComanda = a->isChecked() && a->isVisible();
        aplicaPedido();
    });
    MenuPreferencias->addSeparator();
    // Makes a click handler for one colour field of the session, given as a pointer to member, so
    // four menu items share one dialog routine. The field is read at the moment of the click, not
    // when the menu is built.
    auto cor = [this, aplicaPedido](int TSessao::*campo) {
        return [this, campo, aplicaPedido](QAction*) {
            // A negative stored colour, such as the default clAppWorkSpace, opens the dialog on
            // the palette's Dark colour.
            QColorDialog dialogo(corWindows(Sessao->*campo, palette().color(QPalette::Dark)), this);
            // Leaving without OK keeps the stored number, so a system colour stays one.
            if (Dialogs().ShowModal(&dialogo) != mrOk) return;
            Sessao->*campo = corParaWindows(dialogo.currentColor());
            aplicaPedido();
        };
    };
    QMenu* banner = MenuPreferencias->addMenu(QStringLiteral("Cores do banner"));
    banner->setObjectName(QStringLiteral("mnCoresBanner"));
    item(banner, "miCorFundo", QStringLiteral("Cor de Fundo..."), cor(&TSessao::CorFundo), false);
    item(banner, "miCorLetras", QStringLiteral("Cor das Letras..."), cor(&TSessao::CorLetra), false);
    QMenu* estoque = MenuPreferencias->addMenu(QStringLiteral("Estoque diferente do padrão"));
    estoque->setObjectName(QStringLiteral("mnEstoqueDiferente"));
    item(estoque, "miCorFundoCodMul", QStringLiteral("Cor de fundo"), cor(&TSessao::CorFundoCodMul), false);
    item(estoque, "miCorLetraCodMul", QStringLiteral("Cor das letras"), cor(&TSessao::CorLetraCodMul), false);
    QMenu* prazo = MenuPreferencias->addMenu(QStringLiteral("Prazo de Entrega"));
    prazo->setObjectName(QStringLiteral("mnPrazoEntrega"));
    auto troca = [this](QAction* a) {
        const QString outro =
            a->objectName() == QLatin1String("mi24h") ? QStringLiteral("mi48h") : QStringLiteral("mi24h");
        // Keeps exactly one term checked, whichever way the click went: clicking the checked 24h
        // item switches it off and 48h on.
        ItemPreferencia(outro)->setChecked(!a->isChecked());
    };
    item(prazo, "mi24h", QStringLiteral("24h"), troca)->setChecked(true);
    item(prazo, "mi48h", QStringLiteral("48h"), troca);

    MenuColunas = MenuPreferencias->addMenu(QStringLiteral("Apresentação de colunas"));
    MenuColunas->setObjectName(QStringLiteral("MenuColunas"));
    QHash<QString, QMenu*> grupos;
    // The captions are the lookup keys for the column table below, and the object names are those
    // MontaMenuColunas uses to hide the pharmacy and service-order groups.
    for (auto [grupo, nome] : {std::pair{"Básicos", "mcBasicos"}, std::pair{"Farmácia", "mcFarmacia"},
                               std::pair{"Produtos", "mcProdutos"}, std::pair{"Valores", "mcValores"},
                               std::pair{"Ordem de Serviço", "mcOrdemServico"}}) {
        QMenu* m = MenuColunas->addMenu(QString::fromUtf8(grupo));
        m->setObjectName(QString::fromLatin1(nome));
        grupos.insert(QString::fromUtf8(grupo), m);
    }
    for (const TColuna& c : ColunasPedido) {
        const QString k = QString::fromLatin1(c.chave);
        // a key shown in two groups: the second item gets its own name and follows the first
        const bool repetida = MenuColunas->findChild<QAction*>(QStringLiteral("mc") + k) != nullptr;
        // Created without a name, since the final one depends on whether the key was already used:
        // QTDEMB gives "mcQTDEMB" under "Básicos" and "mcQTDEMB2" under "Farmácia".
        QAction* a = item(grupos.value(QString::fromUtf8(c.grupo)), "", QString::fromUtf8(c.titulo), nullptr);
        a->setObjectName(QStringLiteral("mc") + k + (repetida ? QStringLiteral("2") : QString()));
        // The plain key, without prefix or "2", links both twins to the same ini value.
        a->setProperty("Campo", k);
        a->setProperty("Padrao", c.padrao);
        a->setChecked(c.padrao);
        connect(a, &QAction::triggered, this, [this, a, k] {
            Protegido(this, [&] {
                // The twin is brought into step before saving. GravaIniColunas looks only at the
                // first item of a key, so a click on the second would otherwise be lost and undone
                // by the reload.
                for (QAction* outro : MenuColunas->findChildren<QAction*>())
                    if (outro != a && outro->property("Campo").toString() == k)
                        outro->setChecked(a->isChecked());
                GravaIniColunas();
                // The columns are refreshed only on a visible order screen, and after saving, so
                // the file and the marks are already up to date by then.
                if (Sessao->FormPedidoAtivo && Sessao->FormPedidoAtivo->isVisible() && HabilitaColunasPedido)
                    HabilitaColunasPedido();
            });
        });
    }
    MenuPreferencias->addSeparator();
    QAction* configuracoes = item(
        MenuPreferencias, "miConfiguracoes", QStringLiteral("Configurações..."),
        [this](QAction*) { AbreTela(QStringLiteral("frmConfigura")); }, false);
    configuracoes->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
}
