// The main window's menus, toolbars and actions, the tree menu and the two layouts.

#include "foundation/NVFAUBLO.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVFckaut.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUVersao.h"
#include "foundation/Uteclas.h"
#include "platform/Application.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "shell/BIObject.h"
#include "shell/NVFALTSENHA.h"
#include "shell/NVFPRINC.h"
#include "shell/NVFSOBRE.h"

#include <QAction>
#include <QCursor>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QMenuBar>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

const QString Aviso = QStringLiteral("Aviso");
const QString EmBreve = QStringLiteral("Disponível em breve");
const QString EnderecoSitePadrao = QStringLiteral("https://www.norvel.com.br");

// The vendor's web site (a setting).
QString EnderecoSite() {
    return QSettings().value(QStringLiteral("Documentacao/Site"), EnderecoSitePadrao).toString();
}

// Gives 0 both for a null object and for one without a "Tag" property, because an invalid QVariant
// converts to 0. The guard tests only tags above 0, so 0 means that no permission number is asked
// for.
int tagDe(const QObject* o) {
    return o ? o->property("Tag").toInt() : 0;
}

// One entry of the tree menu: caption, level, picture of the 16-pixel main list, component run.
struct TEntradaArvore {
    // UTF-8 text: MontaArvoreMenu converts it with fromUtf8, which the accented captions need.
    const char* texto;
    // 0 makes a root of the tree; n hangs the entry below the latest entry of level n - 1.
    // MontaArvoreMenu clamps it to 0..5.
    int nivel;
    // A negative value leaves the entry without an icon.
    int imagem;
    // Object name of the QAction that a click runs, either an action from CriaAcoes or a menu item
    // from CriaMenuPrincipal or CriaMenuAjuda. An empty string marks a heading, which expands but
    // runs nothing.
    const char* componente;
};
// The order matters twice: a level 1 entry belongs to the nearest level 0 entry above it, and a
// node finds its way back here by its position in the table. Captions can't serve as keys, since
// "Histórico" stands under both Parceiro and Produtos. A child moved past another heading changes
// its parent.
const TEntradaArvore entradasArvore[] = {
    {"Parceiro", 0, FiguraPrincipal::Parceiro, ""},
    {"Cadastro", 1, FiguraPrincipal::Parceiro, "acParceiro"},
    {"Histórico", 1, FiguraPrincipal::HistoricoParceiro, "acHistPar"},
    {"Resumo de Débitos", 1, FiguraPrincipal::Debitos, "acDebitos"},
    {"Consulta de Serviços Adicionais", 1, -1, "ac_ConsultaServicosAdicionais"},
    {"Produtos", 0, FiguraPrincipal::Produtos, ""},
    {"Histórico", 1, FiguraPrincipal::HistoricoProduto, "acHistPro"},
    {"Saldo", 1, FiguraPrincipal::Saldo, "acSaldo"},
    {"Saldo Por Grade", 1, FiguraPrincipal::Saldo, "acSaldoPorGrade"},
    {"Separação de Mercadorias", 1, FiguraPrincipal::Separacao, "acSepMe"},
    {"Etiquetas", 1, FiguraPrincipal::Etiquetas, "acEtiquetas"},
    {"Relatório de Separação", 1, -1, "ac_impsep"},
    {"Conferência de Mercadorias", 1, -1, "ConfernciadeMercadorias1"},
    {"Movimentação", 1, FiguraPrincipal::Movimentacao, "acMovimentacao"},
    {"DAV/Pré-Venda", 0, -1, "acOrder"},
    {"Venda de Serviços Adicionais Avulsos", 0, -1, "ac_ServicosAvulsos"},
    {"Vendas Perdidas", 0, -1, "acVenPer"},
    {"Simulação de Recebimentos", 0, -1, "acSilRec"},
    {"Movimentação de DAV", 0, -1, "HistricodeOramentos1"},
    {"Controle de Vendas no E-Commerce", 0, -1, "ac_ContVenECommerce"},
    {"Bônus", 0, -1, ""},
    {"Resgate", 1, -1, "acResgateBonus"},
    {"A Receber", 0, -1, ""},
    {"Renegociação", 1, -1, "acReneg"},
    {"Atualização Financeira", 1, -1, "acAtuFin"},
    {"Vendas\\Títulos", 0, FiguraPrincipal::VendasTitulos, ""},
    {"Manutenção", 1, FiguraPrincipal::Manutencao, "acConNot"},
    {"Entrega Futura", 1, FiguraPrincipal::EntregaFutura, "acEntFutura"},
    {"Alteração de Senha", 0, -1, "acAltera"},
    {"Acesso", 0, -1, "acAcesso"},
    {"Redução Z", 1, -1, "ReduoZ1"},
    {"DAV Emitidos", 1, -1, "DAVEmitidos1"},
    {"Menu Clássico", 0, -1, "AlterarMenu1"},
    {"Ajuda", 0, FiguraPrincipal::Ajuda, ""},
    {"Ajuda do Norvel Order", 1, -1, "AjudadoNorvelOrder1"},
    {"Teclas Rápidas", 1, -1, "TeclasRpidas1"},
    {"Sobre o Norvel Order", 1, -1, "miSobre"},
    {"Fechar", 0, FiguraPrincipal::Fechar, "acFechar"},
};

// The toolbars and their "Visualizar" items, with the [BARRAS] keys.
struct TBarraVisivel {
    // Object name of the checkable item in "Visualizar"; its check mark holds the user's choice
    // for the toolbar.
    const char* item;
    const char* chave;
};
// CriaBarras and MostraBarras walk this table by index beside their own arrays of toolbars and
// captions, so the order must stay the same in all of them. Indices 0 to 4 are the TTBToolbar
// bars; index 5 is the link panel TBDock1, a plain QToolBar that is handled apart.
const TBarraVisivel barrasVisiveis[] = {
    {"miVerParceiros", "Parceiro"}, {"miVerProdutos", "Produto"}, {"miVerOrder", "Order"},
    {"miVerVendas", "Vendas"},      {"miVerGeral", "Geral"},      {"miVerLink", "Link"},
};

// Window events the layout follows: shown and resized.
class TObservadorJanela : public QObject {
  public:
    // The menu window is also the parent, so the filter is destroyed together with the window it
    // points to.
    explicit TObservadorJanela(TfrmMenu* menu) : QObject(menu), menu_(menu) {}
    // Serves the objects CriaLayoutNovo installs it on: the window, the tree, the two link buttons
    // and the header band. Only Enter in the tree is swallowed; other events go on to the normal
    // handling after the reaction here.
    bool eventFilter(QObject* o, QEvent* e) override {
        // the header band takes the window's width only after the window's own resize
        const bool janelaOuTopo = o == menu_ || (menu_->bt_link && o == menu_->bt_link->parentWidget());
        if (janelaOuTopo && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
            menu_->PosicionaControles();
        // the link buttons show their labels while the mouse is over them
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            // One handler covers both directions: Enter gives true and shows the label, Leave
            // gives false and hides it.
            const bool dentro = e->type() == QEvent::Enter;
            if (o == menu_->bt_link) menu_->lb_link2->setVisible(dentro);
            if (o == menu_->bt_site) menu_->lb_site->setVisible(dentro);
        }
        // Return and the keypad's Enter run the selected entry just as a mouse click does.
        // Returning true keeps the key from reaching the tree view as well.
        if (o == menu_->TreeMenu && e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                Protegido(menu_, [this] { menu_->TreeMenuClick(); });
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

  private:
    TfrmMenu* menu_;
};

// A label that reacts to the mouse: hover in and out, click.
class TRotuloLink : public QLabel {
  public:
    using QLabel::QLabel;
    // Called with true when the mouse enters and false when it leaves; an unset callback is
    // skipped.
    std::function<void(bool)> OnHover;
    std::function<void()> OnClick;

  protected:
    void enterEvent(QEnterEvent*) override {
        if (OnHover) OnHover(true);
    }
    void leaveEvent(QEvent*) override {
        if (OnHover) OnHover(false);
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (OnClick) OnClick();
    }
};

} // namespace

// ---- commands and the permission guard ----

QAction* TfrmMenu::Componente(const QString& Nome) const {
    // The early return matters: given a null name, findChild would match any action at all. The
    // search goes down through menus and toolbars, so action names must be unique in the whole
    // window; a duplicate would make the result depend on the search order.
    if (Nome.isEmpty()) return nullptr;
    return findChild<QAction*>(Nome);
}

// Permissions are numbered from 1 while the list starts at 0: number 323 reads Permissoes[322] and
// needs at least 323 entries. Without a session, or with a number outside the list, the answer is
// a refusal.
bool TfrmMenu::TemPermissao(int Numero) const {
    return Sessao && Numero >= 1 && Numero <= int(Sessao->Permissoes.size()) &&
           Sessao->Permissoes[Numero - 1];
}

bool TfrmMenu::ExecutaComponente(const QString& Nome) {
    return ExecutaComponente(Componente(Nome));
}

// The guard that menu items, toolbar buttons and shortcuts go through. It finds the action behind
// the item by the "Acao" property, checks permissions, and then runs the handler stored in
// execucoes_. The result is false for a null item, a refusal or a missing handler, and otherwise
// whatever Protegido reports.
bool TfrmMenu::ExecutaComponente(QAction* Item) {
    if (!Item) return false;
    QAction* acao = Item;
    // An item without a linked action stays its own action, because an empty or unknown name finds
    // nothing here.
    if (QAction* a = Componente(Item->property("Acao").toString())) acao = a;
    // Both tags are tested, since an item may carry a number of its own that differs from its
    // action's. The first one lacking stops the call before any handler runs.
    for (const QAction* c : {Item, acao}) {
        const int tag = tagDe(c);
        if (tag > 0 && !TemPermissao(tag)) {
            // the action's own refusal where it has one
            const QString recusa = acao->property("Recusa").toString();
            // The number in the general message is the tag that failed, which may be the item's
            // rather than the action's.
            Mensagem(recusa.isEmpty() ? QStringLiteral("Usuário sem a permissão: ") + QString::number(tag)
                                      : recusa,
                     Aviso, 1);
            return false;
        }
    }
    // The action's handler has precedence; the item's own name is tried next. An unknown name
    // yields an empty function from value(), without adding an entry to the map.
    std::function<void()> f = execucoes_.value(acao->objectName());
    if (!f) f = execucoes_.value(Item->objectName());
    if (!f) return false;
    return Protegido(this, f);
}

// The screen an entry opens, for the entries of subsystems still to come.
static QString telaDe(const TfrmMenu* menu, const QAction* item) {
    // The item's own "Tela" wins over the one of its action. An empty result means that the entry
    // depends on no registered screen, as with acFechar.
    QString tela = item->property("Tela").toString();
    if (tela.isEmpty())
        if (const QAction* a = menu->Componente(item->property("Acao").toString()))
            tela = a->property("Tela").toString();
    return tela;
}

// Sets the enabled state and hint of menu items and toolbar buttons from two facts: whether their
// screen is registered and whether the user holds the permission. It can run repeatedly, since
// both are worked out afresh each time; the menus call it whenever they are about to open.
void TfrmMenu::AtualizaTelasDisponiveis() {
    for (QAction* a : findChildren<QAction*>()) {
        // Entries without a screen are left as they are, so their state comes from elsewhere, for
        // instance from AplicaPermissoesMenu.
        const QString tela = telaDe(this, a);
        if (tela.isEmpty() || a->parent() == this)
            continue; // the actions themselves stay on: the guard decides
        const bool existe = TelaRegistrada(tela) != nullptr;
        // A toolbar button is judged here only by its screen. The emptiness test must come first,
        // because constFirst() needs a non-empty list.
        const bool emBarra = !a->associatedObjects().isEmpty() &&
                             qobject_cast<QToolBar*>(a->associatedObjects().constFirst()) != nullptr;
        const int tag = tagDe(a);
        const bool permitido = emBarra || tag <= 0 || TemPermissao(tag);
        // Both conditions must hold: a menu item with tag 83 stays off for a user without
        // permission 83 even when its screen is registered.
        a->setEnabled(existe && permitido);
        // The normal hint comes back from "Dica", not from the tooltip, which may hold the
        // "Disponível em breve" text of an earlier pass. Code that changes a tooltip must
        // therefore change "Dica" too.
        a->setToolTip(existe ? a->property("Dica").toString() : EmBreve);
    }
}

// The lambda keeps the name and looks the action up at each key press, so a shortcut may be
// created before its item exists. It goes through ExecutaComponente and meets the same permission
// checks as a click.
void TfrmMenu::NovoAtalho(const QString& Tecla, const QString& Nome) {
    auto* s = new QShortcut(QKeySequence(Tecla), this);
    s->setObjectName(QStringLiteral("atalho_") + Nome);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, [this, Nome] { ExecutaComponente(Nome); });
}

// Builds a menu item, filling caption, tag, hint and key from the action named by Acao wherever
// the caller gives none. CriaAcoes must have run before, otherwise there is nothing to inherit.
// With an empty Acao, the caller supplies the name and caption, and the handler is found in
// execucoes_ under the item's name.
QAction* TfrmMenu::NovoItem(QMenu* Menu, const QString& Acao, const QString& Nome, int Tag,
                            const QString& Atalho, const QString& Texto) {
    QAction* acao = Componente(Acao);
    QAction* item = Menu->addAction(Texto.isEmpty() && acao ? acao->text() : Texto);
    // The default name is "mi" plus the action's name, so acParceiro becomes miacParceiro. The
    // prefix keeps it distinct from the action, which Componente must still find by its plain
    // name.
    item->setObjectName(Nome.isEmpty() ? QStringLiteral("mi") + Acao : Nome);
    item->setProperty("Acao", Acao);
    // an item without a Tag of its own carries its action's, so that it is disabled with it
    item->setProperty("Tag", Tag > 0 ? Tag : tagDe(acao));
    const QString dica = acao ? acao->property("Dica").toString() : QString();
    item->setProperty("Dica", dica);
    item->setToolTip(dica);
    item->setStatusTip(dica);
    // A key passed by the caller replaces the action's key in the caption. An empty Atalho falls
    // back to the action's, so the item for acSaldo shows Alt+S.
    const QString tecla = Atalho.isEmpty() && acao ? acao->property("Atalho").toString() : Atalho;
    if (!tecla.isEmpty()) {
        // one key, one owner: the window's shortcut runs the item through the guard; the menu only
        // shows the key beside the caption (a shortcut of the item's own would make the key
        // ambiguous once the menu has been opened)
        item->setText(item->text() + QLatin1Char('\t') +
                      QKeySequence(tecla).toString(QKeySequence::NativeText));
        item->setProperty("Atalho", tecla);
        // Only a key given for this item gets a shortcut here. An inherited one was already
        // created by CriaAcoes, and a second QShortcut on the same sequence would make it
        // ambiguous, so that neither fires activated.
        if (!Atalho.isEmpty()) NovoAtalho(Atalho, item->objectName());
    }
    // The item itself is passed, not its action, so that the guard can check the tags of both.
    connect(item, &QAction::triggered, this, [this, item] { ExecutaComponente(item); });
    return item;
}

// Creates the window's actions and fills execucoes_, which the guard searches by object name. It
// has to run before the menus and toolbars are built, because they copy caption, tag, hint and key
// from these actions.
void TfrmMenu::CriaAcoes() {
    auto acao = [this](const char* nome, const QString& texto, const QString& dica, int tag,
                       const char* atalho, const char* tela, std::function<void()> executa = {}) {
        auto* a = new QAction(texto, this);
        const QString n = QString::fromLatin1(nome);
        // The name is the key that ties everything together: the "Acao" property of items and
        // buttons, the entry in execucoes_, the tree table and the shortcuts all refer to it.
        a->setObjectName(n);
        a->setProperty("Tag", tag);
        a->setProperty("Dica", dica.isEmpty() ? texto : dica);
        a->setToolTip(dica.isEmpty() ? texto : dica);
        a->setProperty("Atalho", QString::fromLatin1(atalho));
        a->setProperty("Tela", QString::fromLatin1(tela));
        const QString t = QString::fromLatin1(tela);
        // Without a handler of its own, the action simply opens the screen named in tela. The name
        // is captured by value, since the lambda outlives this call.
        execucoes_[n] = executa ? std::move(executa) : std::function<void()>([this, t] { AbreTela(t); });
        connect(a, &QAction::triggered, this, [this, a] { ExecutaComponente(a); });
        // Tests the first character: an empty string means that the action has no key. Keys such
        // as Alt+H for acHistPar are given only on the menu item, in CriaMenuPrincipal.
        if (*atalho) NovoAtalho(QString::fromLatin1(atalho), n);
        return a;
    };
    // Tag 0 lets this through the guard because two different permissions open the registry, which
    // a single tag can't express. acParceiroExecute makes the check itself.
    acao("acParceiro", QStringLiteral("Cadastro"), QStringLiteral("Cadastro de Parceiros"), 0, "Shift+F5",
         "frmParceiro", [this] { acParceiroExecute(); });
    acao("acHistPar", QStringLiteral("Histórico"), QStringLiteral("Histórico de Parceiros"), 323, "",
         "frmHistParc");
    acao("acHistPro", QStringLiteral("Histórico"), QStringLiteral("Histórico de Produtos"), 201, "",
         "frmHisPro");
    acao("acDebitos", QStringLiteral("Resumo de Débitos"), QString(), 286, "", "frmDebitos");
    acao("acSaldo", QStringLiteral("Saldo"), QStringLiteral("Saldo de Estoque"), 40, "Alt+S", "frmSalEst",
         [this] { acSaldoExecute(); });
    // The same screen serves the checking mode as well: false asks for Separação, and the item
    // ConfernciadeMercadorias1 passes true.
    acao("acSepMe", QStringLiteral("Separação de Mercadorias"), QString(), 83, "Ctrl+M", "frmSeparacaoMer",
         [this] { SeparacaoMercadorias(false); });
    acao("acOrder", QStringLiteral("DAV/Pré-Venda"), QString(), 29, "Ctrl+O", "frmOrder",
         [this] { MenuPedidoClick(); });
    acao("acVenPer", QStringLiteral("Vendas Perdidas"), QString(), 309, "", "frmVendasPerdidas", [] {
        const TTelaRegistrada* t = TelaRegistrada(QStringLiteral("frmVendasPerdidas"));
        if (!t || !t->Fabrica) return;
        // The unique_ptr owns the screen for the length of the modal call and destroys it
        // afterwards, also when the factory returned something that is not a QDialog and nothing
        // was shown.
        std::unique_ptr<QWidget> tela(t->Fabrica());
        if (auto* d = qobject_cast<QDialog*>(tela.get())) Dialogs().ShowModal(d);
    });
    acao("acSilRec", QStringLiteral("Simulação de Recebimentos"), QString(), 139, "", "FrmSimulaRec");
    acao("acAltera", QStringLiteral("Alteração de Senha"), QString(), 0, "", "", [this] {
        TfrmAlterarSenha tela(this);
        Dialogs().ShowModal(&tela);
    });
    acao("acAcesso", QStringLiteral("Acesso"), QStringLiteral("Bloqueia Acesso"), 0, "", "",
         [this] { acAcessoExecute(); });
    acao("acFechar", QStringLiteral("Fechar"), QStringLiteral("Sair do Sistema"), 0, "", "",
         [this] { acFecharExecute(); });
    acao("acEtiquetas", QStringLiteral("Etiquetas"), QStringLiteral("Imprime Etiquetas de Produtos"), 235, "",
         "frmetiquetasprod");
    acao("ac_impsep", QStringLiteral("Relatório de Separação"), QString(), 203, "", "frmimpsep");
    // the permission of these two is checked by the guard as the others' (their Tag)
    acao("ac_ContVenECommerce", QStringLiteral("Controle de Vendas no E-Commerce"), QString(), 345, "",
         "frmVendasECommerce");
    acao("ac_IntRDStation", QStringLiteral("Integração RD Station Marketing"), QString(), 0, "",
         "frmIntegracaoRDSM");
    acao("ac_ConsultaServicosAdicionais", QStringLiteral("Consulta de Serviços Adicionais Pós-Venda"),
         QString(), 365, "", "frmConsultaServicosAdicionais");
    acao("ac_ServicosAvulsos", QStringLiteral("Serviços Avulsos"),
         QStringLiteral("Venda de Serviços Avulsos"), 364, "", "frmSERAVU");
    acao("acResgateBonus", QStringLiteral("Resgate"), QStringLiteral("Resgate de Bônus"), 374, "",
         "frmResgateBonus");
    acao("acReneg", QStringLiteral("Renegociação"), QString(), 141, "", "frmRenegocia");
    // the financial update of every pending document: the start-up dialog, shown modally
    acao("acAtuFin", QStringLiteral("Atualização Financeira"),
         QStringLiteral("Atualiza os lançamentos financeiros dos documentos pendentes"), 0, "",
         "frmAtualizaFinanc", [] {
             const TTelaRegistrada* t = TelaRegistrada(QStringLiteral("frmAtualizaFinanc"));
             if (!t || !t->Fabrica) return;
             if (auto* d = qobject_cast<QDialog*>(t->Fabrica())) Dialogs().ShowModal(d);
         });
    acao("acMovimentacao", QStringLiteral("Movimentação"), QStringLiteral("Movimentação de Produtos"), 201,
         "", "frmHisMov");
    acao("acConNot", QStringLiteral("Consulta"), QStringLiteral("Consulta de Notas Fiscais"), 38, "",
         "frmConNot");
    acao("acSaldoPorGrade", QStringLiteral("Saldo Por Grade"), QString(), 428, "Alt+G", "frmSaldoGrade");

    // the refusals of the actions that have words of their own
    const std::pair<const char*, const char*> recusas[] = {
        {"acHistPar", "Usuário sem permissão 323 - Consultar Histórico de Parceiro."},
        {"acHistPro", "Usuário sem permissão 201 - Visualizar Dados de Produtos."},
        {"acOrder", "Usuário não tem permissão para acessar a tela de DAV/Pré-Venda!"},
        {"acVenPer", "Usuário não tem permissão para acessar a tela de Vendas Perdidas!"},
        {"acSilRec", "Usuário não tem permissão para acessar a tela de Simulação de Recebimentos!"},
        {"ac_ContVenECommerce", "Usuário sem permissão 345 - Controle de Vendas no E-Commerce."},
        {"ac_ConsultaServicosAdicionais",
         "Usuário sem permissão 365 - Acessar tela de consulta de serviços adicionais pós-venda."},
        {"ac_ServicosAvulsos",
         "Usuário sem permissão 364 - Acessar tela de venda de serviços adicionais avulsos."},
        {"acResgateBonus", "Usuário não tem permissão para Resgatar Bônus!"},
        {"acReneg", "Usuário sem permissão 141 - Renegociar contas a receber."},
        {"acSaldoPorGrade", "Usuário não tem permissão para acessar Saldo Por Grade!"},
    };
    // The guard reads "Recusa" when a tag fails and shows it in place of the general message with
    // the number. A name without an action is passed over.
    for (const auto& [nome, texto] : recusas)
        if (QAction* a = Componente(QString::fromLatin1(nome)))
            a->setProperty("Recusa", QString::fromUtf8(texto));

    // the handlers of the menu items without an action
    execucoes_[QStringLiteral("ConfernciadeMercadorias1")] = [this] { SeparacaoMercadorias(true); };
    execucoes_[QStringLiteral("HistricodeOramentos1")] = [this] { MovimentacaoDAVClick(); };
    // This name belongs to a menu item, not to an action created above, so the guard reaches the
    // handler through its fallback to the item's name.
    execucoes_[QStringLiteral("acEntFutura")] = [this] {
        AbreTela(QStringLiteral("frmEfetivaEntregaFutura"));
    };
    execucoes_[QStringLiteral("AlterarMenu1")] = [this] { AlterarMenuClick(); };
    execucoes_[QStringLiteral("AjudadoNorvelOrder1")] = [this] { AjudaClick(); };
    execucoes_[QStringLiteral("TeclasRpidas1")] = [this] { TeclasRapidasClick(); };
    execucoes_[QStringLiteral("miSobre")] = [this] { SobreClick(); };
}

// Builds the "Principal" and "Consultas" menus and the popup version of the latter. The object
// names given here are also used from outside: the tree table runs items such as
// HistricodeOramentos1 by name, so renaming one breaks its entry and its handler in execucoes_.
void TfrmMenu::CriaMenuPrincipal() {
    MenuPrincipal = menuBar()->addMenu(QStringLiteral("Principal"));
    MenuPrincipal->setObjectName(QStringLiteral("Principal"));
    QMenu* m = MenuPrincipal->addMenu(QStringLiteral("&Parceiros"));
    m->setObjectName(QStringLiteral("Parceiros1"));
    NovoItem(m, QStringLiteral("acParceiro"), {});
    NovoItem(m, QStringLiteral("acHistPar"), {}, 323, QStringLiteral("Alt+H"));
    NovoItem(m, QStringLiteral("acDebitos"), {}, 286, QStringLiteral("Alt+R"));
    NovoItem(m, QStringLiteral("ac_ConsultaServicosAdicionais"), {}, 365);
    m = MenuPrincipal->addMenu(QStringLiteral("P&rodutos"));
    m->setObjectName(QStringLiteral("Produtos1"));
    NovoItem(m, QStringLiteral("acHistPro"), {}, 0, QStringLiteral("Ctrl+H"));
    NovoItem(m, QStringLiteral("acSaldo"), {}, 40);
    NovoItem(m, QStringLiteral("acSaldoPorGrade"), {});
    NovoItem(m, QStringLiteral("acSepMe"), {}, 83);
    NovoItem(m, QStringLiteral("acEtiquetas"), {}, 235, QStringLiteral("Ctrl+E"));
    NovoItem(m, QStringLiteral("ac_impsep"), {}, 203, QStringLiteral("Ctrl+T"));
    // There is no action to inherit from, so tag, key and caption are all passed. "Tela" is set
    // afterwards, as telaDe would otherwise find no screen and AtualizaTelasDisponiveis would skip
    // the item.
    NovoItem(m, {}, QStringLiteral("ConfernciadeMercadorias1"), 306, QStringLiteral("Ctrl+I"),
             QStringLiteral("Conferência de Mercadorias"))
        ->setProperty("Tela", QStringLiteral("frmSeparacaoMer"));
    NovoItem(m, QStringLiteral("acMovimentacao"), {}, 201, QStringLiteral("Ctrl+B"));
    MenuPrincipal->addSeparator();
    NovoItem(MenuPrincipal, QStringLiteral("acOrder"), {}, 29);
    NovoItem(MenuPrincipal, QStringLiteral("ac_ServicosAvulsos"), {}, 364, {},
             QStringLiteral("Venda de Serviços Adicionais Avulsos"));
    NovoItem(MenuPrincipal, QStringLiteral("acVenPer"), {}, 309, QStringLiteral("Ctrl+P"));
    NovoItem(MenuPrincipal, QStringLiteral("acSilRec"), {}, 139, QStringLiteral("Ctrl+R"));
    NovoItem(MenuPrincipal, {}, QStringLiteral("HistricodeOramentos1"), 324, QStringLiteral("Ctrl+D"),
             QStringLiteral("Movimentação de DAV"))
        ->setProperty("Tela", QStringLiteral("frmhistoricoorcamento"));
    NovoItem(MenuPrincipal, QStringLiteral("ac_ContVenECommerce"), {}, 345, QStringLiteral("Ctrl+N"));
    NovoItem(MenuPrincipal, QStringLiteral("ac_IntRDStation"), {});
    m = MenuPrincipal->addMenu(QStringLiteral("Bônus"));
    m->setObjectName(QStringLiteral("Bonus1"));
    NovoItem(m, QStringLiteral("acResgateBonus"), {}, 374);
    m = MenuPrincipal->addMenu(QStringLiteral("A Receber"));
    m->setObjectName(QStringLiteral("AReceber1"));
    NovoItem(m, QStringLiteral("acReneg"), {}, 141);
    NovoItem(m, QStringLiteral("acAtuFin"), {});
    m = MenuPrincipal->addMenu(QStringLiteral("Vendas\\Títulos"));
    m->setObjectName(QStringLiteral("VendasTitulos1"));
    // Reuses acConNot under another caption. The hint is replaced in "Dica" as well as in the
    // tooltip, because AtualizaTelasDisponiveis rewrites the tooltip from "Dica" and would bring
    // back the action's text.
    QAction* manutencao = NovoItem(m, QStringLiteral("acConNot"), {}, 38, QStringLiteral("Ctrl+K"),
                                   QStringLiteral("Manutenção"));
    manutencao->setProperty("Dica", QStringLiteral("Manutenção de Notas Fiscais"));
    manutencao->setToolTip(QStringLiteral("Manutenção de Notas Fiscais"));
    NovoItem(m, {}, QStringLiteral("acEntFutura"), 0, {}, QStringLiteral("Efetivação de Entrega Futura"))
        ->setProperty("Tela", QStringLiteral("frmEfetivaEntregaFutura"));
    MenuPrincipal->addSeparator();
    NovoItem(MenuPrincipal, QStringLiteral("acAltera"), {}, 0, QStringLiteral("Ctrl+S"));
    NovoItem(MenuPrincipal, QStringLiteral("acAcesso"), {}, 0, QStringLiteral("Ctrl+A"));
    MenuPrincipal->addSeparator();
    NovoItem(MenuPrincipal, {}, QStringLiteral("AlterarMenu1"), 0, QStringLiteral("Ctrl+U"),
             QStringLiteral("Alterar Menu"));
    MenuPrincipal->addSeparator();
    NovoItem(MenuPrincipal, QStringLiteral("acFechar"), {}, 0, QStringLiteral("Ctrl+F"));
    // screens registered after start-up switch their entries on
    for (QMenu* sub : MenuPrincipal->findChildren<QMenu*>())
        connect(sub, &QMenu::aboutToShow, this, [this] { AtualizaTelasDisponiveis(); });
    connect(MenuPrincipal, &QMenu::aboutToShow, this, [this] { AtualizaTelasDisponiveis(); });

    // "Consultas": the business-intelligence queries
    MenuConsultas = menuBar()->addMenu(QStringLiteral("&Consultas"));
    MenuConsultas->setObjectName(QStringLiteral("Consultas"));
    MenuListar = MenuConsultas->addMenu(QStringLiteral("Listar"));
    MenuListar->setObjectName(QStringLiteral("Listar"));
    QAction* geral = MenuConsultas->addAction(QStringLiteral("Geral"));
    geral->setObjectName(QStringLiteral("miConsultasGeral"));
    connect(geral, &QAction::triggered, this, [this] { ConsultasGeralClick(); });
    // The new layout hides the menu bar, so its "Consultas" button needs a menu of its own. Listar
    // exists twice for this reason, and HabilitaConsultasBI gives each copy its own bridge.
    pm_MenuConsulta = new QMenu(this);
    pm_MenuConsulta->setObjectName(QStringLiteral("pm_MenuConsulta"));
    QMenu* bi = pm_MenuConsulta->addMenu(QStringLiteral("BI     "));
    bi->setObjectName(QStringLiteral("miBI"));
    PopupListar = bi->addMenu(QStringLiteral("Listar"));
    PopupListar->setObjectName(QStringLiteral("PopupListar"));
    QAction* geral2 = bi->addAction(QStringLiteral("Geral"));
    geral2->setObjectName(QStringLiteral("miBIGeral"));
    connect(geral2, &QAction::triggered, this, [this] { ConsultasGeralClick(); });
    // the bridges come with the first login of a user flagged for the queries
    auto aoAbrir = [this](QMenu* menu, bool popup) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu, popup] {
            // The bridge is read when the menu opens, not when the connection is made, because
            // both pointers are still null until HabilitaConsultasBI creates them.
            TNorvelBI* ponte = popup ? NorvelBI2 : NorvelBI;
            // NVConsultando is set while the code below reopens the menu. Reopening can raise
            // aboutToShow again, and this test ends that second round at once.
            if (!ponte || property("NVConsultando").toBool()) return;
            // Foresees whether ConsultasClick will have to prompt, so the condition must match the
            // one there. With SenhaOperacao "0" and a known user there is no prompt; with any
            // other value, or an empty user, there is one until the queries have been authorised.
            const bool pergunta = !consultasAutorizadas_ && !(Sessao->SenhaOperacao == QLatin1String("0") &&
                                                              !Sessao->UsuarioAutorizado.isEmpty());
            if (!pergunta) {
                // With no prompt to show, the queries are prepared directly, before the menu
                // appears on the screen.
                Protegido(this, [&] { ConsultasClick(ponte); });
                return;
            }
            // the prompt runs after the menu has closed; the menu opens again when authorised
            QTimer::singleShot(0, menu, &QMenu::hide);
            // Queued after the hide, so it runs second once control is back in the event loop. A
            // prompt that is cancelled leaves consultasAutorizadas_ false, and the menu stays
            // closed.
            QTimer::singleShot(0, this, [this, popup, ponte] {
                Protegido(this, [&] { ConsultasClick(ponte); });
                if (!consultasAutorizadas_) return;
                setProperty("NVConsultando", true);
                // Each copy reopens in its own way: the classic one through the menu bar, provided
                // the bar is visible, and the popup at the mouse position.
                if (!popup && menuBar()->isVisible())
                    menuBar()->setActiveAction(MenuConsultas->menuAction());
                else if (popup)
                    pm_MenuConsulta->popup(QCursor::pos());
                setProperty("NVConsultando", false);
            });
        });
    };
    aoAbrir(MenuConsultas, false);
    aoAbrir(bi, true);
}

// Creates the toolbars, the link panel and the "Visualizar" menu. The object names matter beyond
// lookup: saveState and restoreState identify toolbars by them.
void TfrmMenu::CriaBarras() {
    auto barra = [this](const char* nome, const QString& texto) {
        auto* b = new TTBToolbar(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        addToolBar(Qt::TopToolBarArea, b);
        return b;
    };
    auto botao = [this](QToolBar* b, const QString& acao, const QString& nome, int tag = 0,
                        const QString& texto = QString(), const QString& dica = QString()) {
        // The action must exist, as its text and hint are read without a null test; CriaAcoes
        // therefore has to come first.
        QAction* a = Componente(acao);
        // Each button is a separate QAction owned by its toolbar, linked by "Acao". Caption, hint
        // and enabled state can thus differ from those of the action and of the menu item.
        auto* item = new QAction(texto.isEmpty() ? a->text() : texto, b);
        item->setObjectName(nome.isEmpty() ? QStringLiteral("tb") + acao : nome);
        item->setProperty("Acao", acao);
        item->setProperty("Tag", tag > 0 ? tag : tagDe(a));
        const QString d = dica.isEmpty() ? a->property("Dica").toString() : dica;
        item->setProperty("Dica", d);
        item->setToolTip(d);
        b->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { ExecutaComponente(item); });
        return item;
    };
    TBParceiro = barra("TBParceiro", QStringLiteral("Parceiros"));
    botao(TBParceiro, QStringLiteral("acParceiro"), {});
    botao(TBParceiro, QStringLiteral("acHistPar"), {});
    botao(TBParceiro, QStringLiteral("acDebitos"), {}, 286, {}, QStringLiteral("Resumo de Débitos"));
    TBProduto = barra("TBProduto", QStringLiteral("Produtos"));
    botao(TBProduto, QStringLiteral("acHistPro"), {});
    botao(TBProduto, QStringLiteral("acSaldo"), {}, 40);
    botao(TBProduto, QStringLiteral("acSepMe"), {}, 83);
    botao(TBProduto, QStringLiteral("acMovimentacao"), {}, 201);
    botao(TBProduto, QStringLiteral("acSaldoPorGrade"), {});
    TBOrder = barra("TBOrder", QStringLiteral("Orçamento"));
    botao(TBOrder, QStringLiteral("acOrder"), QStringLiteral("tbDAVPreVenda"), 0,
          QStringLiteral("DAV/Pré-Venda"));
    botao(TBOrder, QStringLiteral("ac_ServicosAvulsos"), QStringLiteral("tbServicosAvulsos"), 0,
          QStringLiteral("Serviços Adicionais Avulsos"));
    TBVendas = barra("TBVendas", QStringLiteral("Vendas"));
    botao(TBVendas, QStringLiteral("acVenPer"), {});
    botao(TBVendas, QStringLiteral("acSilRec"), {}, 0, QStringLiteral("Simulação de Recebimentos"));
    botao(TBVendas, QStringLiteral("ac_ContVenECommerce"), {}, 0,
          QStringLiteral("Controle de Vendas no E-Commerce"));
    botao(TBVendas, QStringLiteral("acConNot"), {}, 38, QStringLiteral("Manutenção"),
          QStringLiteral("Manutenção de Notas Fiscais"));
    TBGeral = barra("TBGeral", QStringLiteral("Geral"));
    botao(TBGeral, QStringLiteral("acAltera"), {});
    botao(TBGeral, QStringLiteral("acAcesso"), {});
    botao(TBGeral, QStringLiteral("acFechar"), {});

    // the classic link panel below the toolbars
    addToolBarBreak(Qt::TopToolBarArea);
    TBDock1 = new QToolBar(QStringLiteral("Novidades"), this);
    TBDock1->setObjectName(QStringLiteral("TBDock1"));
    TBDock1->setMovable(false);
    TBDock1->setFixedHeight(23);
    auto* link = new TRotuloLink(QStringLiteral("Novidades"), TBDock1);
    link->setObjectName(QStringLiteral("lb_link"));
    link->setToolTip(QStringLiteral("Novidades da versão"));
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(
        QStringLiteral("color: blue; font-weight: bold; text-decoration: underline; font-size: 12px;"));
    // The whole style sheet is replaced on each change; %1 is the only part that differs, red
    // under the mouse and blue otherwise.
    link->OnHover = [link](bool dentro) {
        link->setStyleSheet(
            QStringLiteral("color: %1; font-weight: bold; text-decoration: underline; font-size: 12px;")
                .arg(dentro ? QStringLiteral("red") : QStringLiteral("blue")));
    };
    link->OnClick = [this] { AbreNotasDaVersao(this); };
    lb_link = link;
    // the link sits at the right end of the panel
    auto* espaco = new QWidget(TBDock1);
    espaco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    TBDock1->addWidget(espaco);
    TBDock1->addWidget(link);
    addToolBar(Qt::TopToolBarArea, TBDock1);

    // "Visualizar": which toolbars the classic layout shows
    MenuVisualizar = menuBar()->addMenu(QStringLiteral("Visualizar"));
    MenuVisualizar->setObjectName(QStringLiteral("Visualizar"));
    // Same order as barrasVisiveis, one caption for each of its six rows.
    const QStringList textos{QStringLiteral("Parceiros"),     QStringLiteral("Produtos"),
                             QStringLiteral("DAV/Pré-venda"), QStringLiteral("Vendas"),
                             QStringLiteral("Geral"),         QStringLiteral("Link de Novidades")};
    TTBToolbar* barras[] = {TBParceiro, TBProduto, TBOrder, TBVendas, TBGeral};
    for (int i = 0; i < 6; ++i) {
        QAction* v = MenuVisualizar->addAction(textos[i]);
        v->setObjectName(QString::fromLatin1(barrasVisiveis[i].item));
        v->setCheckable(true);
        v->setChecked(true);
        // triggered comes from the user's action, not from setChecked. That lets LeIniBarras set
        // the check marks one after another and apply them once at the end.
        connect(v, &QAction::triggered, this, [this] { MostraBarras(); });
        // The sixth item, for the link panel, has no TTBToolbar and hence no close handling;
        // MostraBarras applies it separately.
        if (i < 5) {
            TTBToolbar* b = barras[i];
            // a toolbar left without a visible button closes: its item is unchecked
            b->OnClose = [this, v](QObject*) {
                v->setChecked(false);
                MostraBarras();
            };
            // the toolbar's own close (the window's toolbar menu) does the same
            connect(b->toggleViewAction(), &QAction::triggered, this, [this, v](bool mostra) {
                // The check mark has to follow before MostraBarras runs, because that method sets
                // the visibility from the marks and would undo the user's choice.
                v->setChecked(mostra);
                MostraBarras();
            });
        }
    }
}

// The working entries have no action behind them; the guard finds their handlers in execucoes_ by
// the names given here. The three captions in the loop are only shown, permanently disabled.
void TfrmMenu::CriaMenuAjuda() {
    MenuAjuda = menuBar()->addMenu(QStringLiteral("Aj&uda"));
    MenuAjuda->setObjectName(QStringLiteral("Ajuda"));
    NovoItem(MenuAjuda, {}, QStringLiteral("AjudadoNorvelOrder1"), 0, QStringLiteral("F1"),
             QStringLiteral("Ajuda do Norvel Order"));
    for (const QString& t :
         {QStringLiteral("Conteudo"), QStringLiteral("Procurar por..."), QStringLiteral("Como usar")})
        MenuAjuda->addAction(t)->setEnabled(false);
    NovoItem(MenuAjuda, {}, QStringLiteral("TeclasRpidas1"), 0, QStringLiteral("Ctrl+F1"),
             QStringLiteral("&Teclas Rápidas"));
    MenuAjuda->addSeparator();
    NovoItem(MenuAjuda, {}, QStringLiteral("miSobre"), 0, {}, QStringLiteral("Sobre o ") + TituloSistema);
}

// Builds the header band and the tree panel, both hidden until AplicaLayout decides. It needs
// TBParceiro from CriaBarras as the insertion point and pm_MenuConsulta from CriaMenuPrincipal.
// MontaArvoreMenu fills the tree separately.
void TfrmMenu::CriaLayoutNovo() {
    // the header band of the new layout
    pn_layoutTopo = new QToolBar(QStringLiteral("Topo"), this);
    pn_layoutTopo->setObjectName(QStringLiteral("pn_layoutTopo"));
    pn_layoutTopo->setMovable(false);
    pn_layoutTopo->setFloatable(false);
    // Takes the band out of the window's toolbar menu, so that the user can't switch off the only
    // access to the menus in the new layout.
    pn_layoutTopo->toggleViewAction()->setVisible(false);
    auto* topo = new QWidget(pn_layoutTopo);
    topo->setObjectName(QStringLiteral("pnTopo"));
    topo->setFixedHeight(71);
    // PosicionaControles uses the same minimum when it computes the positions of the links from
    // the right edge.
    topo->setMinimumWidth(400);
    // the band spans the window, so its links at the right end are always in it
    topo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    topo->setAutoFillBackground(true);
    QPalette pal = topo->palette();
    pal.setColor(QPalette::Window, QColor(0x99, 0xB3, 0xCA));
    topo->setPalette(pal);
    // the program's title: the module name is only its key in the settings
    auto* logo = new QLabel(TituloSistema, topo);
    logo->setObjectName(QStringLiteral("imgTopo"));
    logo->setGeometry(70, 8, 300, 36);
    QFont f = logo->font();
    f.setPixelSize(24);
    f.setBold(true);
    logo->setFont(f);
    auto botao = [topo](const char* nome, const QString& texto) {
        auto* b = new QToolButton(topo);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    ImgMenuCom = botao("ImgMenuCom", QStringLiteral("Menu ▼"));
    ImgMenuSem = botao("ImgMenuSem", QStringLiteral("Menu ▲"));
    // Both buttons take the same place; AbreMenuArvore and FechaMenuArvore show one and hide the
    // other.
    for (QToolButton* b : {ImgMenuCom, ImgMenuSem})
        b->setGeometry(-2, 48, 65, 23);
    ImgMenuSem->hide();
    connect(ImgMenuCom, &QToolButton::clicked, this, [this] { AbreMenuArvore(); });
    connect(ImgMenuSem, &QToolButton::clicked, this, [this] { FechaMenuArvore(); });
    bt_link = botao("bt_link", QString());
    bt_site = botao("bt_site", QString());
    bt_link->setToolTip(QStringLiteral("Novidades"));
    bt_site->setToolTip(EnderecoSite());
    for (auto [b, figura] : {std::pair{bt_link, int(FiguraPrincipal::Novidades)},
                             std::pair{bt_site, int(FiguraPrincipal::Site)}}) {
        b->setIcon(DUMMY().img_principais_cor_32.Icon(figura));
        b->setIconSize(QSize(32, 32));
    }
    lb_link2 = new QLabel(QStringLiteral("Novidades"), topo);
    lb_link2->setObjectName(QStringLiteral("lb_link2"));
    lb_link2->hide();
    lb_site = new QLabel(QStringLiteral("www.norvel.com.br"), topo);
    lb_site->setObjectName(QStringLiteral("lb_site"));
    lb_site->hide();
    connect(bt_link, &QToolButton::clicked, this, [this] { AbreNotasDaVersao(this); });
    connect(bt_site, &QToolButton::clicked, this, [] { AbreNoDesktop(EnderecoSite()); });
    // the small toolbars with the preferences and the queries
    tbConsultas = new QToolBar(topo);
    tbConsultas->setObjectName(QStringLiteral("tbConsultas"));
    auto* pref = new QToolButton(tbConsultas);
    pref->setObjectName(QStringLiteral("btPreferencias"));
    pref->setText(QStringLiteral("Preferê&ncias"));
    pref->setPopupMode(QToolButton::InstantPopup);
    // Without a preferences menu at this point, the button remains but opens nothing.
    if (MenuPreferencias) pref->setMenu(MenuPreferencias);
    tbConsultas->addWidget(pref);
    auto* consultas = new QToolButton(tbConsultas);
    consultas->setObjectName(QStringLiteral("tlb1"));
    consultas->setText(QStringLiteral("Consultas"));
    consultas->setPopupMode(QToolButton::InstantPopup);
    consultas->setMenu(pm_MenuConsulta);
    tbConsultas->addWidget(consultas);
    tbConsultas->setGeometry(70, 46, 260, 25);
    pn_layoutTopo->addWidget(topo);
    // The band goes in front of TBParceiro, and the break before TBParceiro then pushes the
    // classic toolbars to the next row, leaving the band a row to itself.
    insertToolBar(TBParceiro, pn_layoutTopo);
    insertToolBarBreak(TBParceiro);
    pn_layoutTopo->hide();

    // the slide-out tree menu
    pn_menu = new QWidget(this);
    pn_menu->setObjectName(QStringLiteral("pn_menu"));
    pn_menu->setAutoFillBackground(true);
    pn_menu->setPalette(pal);
    auto* interno = new QWidget(pn_menu);
    interno->setObjectName(QStringLiteral("pnMenuInterno"));
    auto* caixa = new QVBoxLayout(interno);
    caixa->setContentsMargins(0, 0, 0, 0);
    TreeMenu = new QTreeWidget(interno);
    TreeMenu->setObjectName(QStringLiteral("TreeMenu"));
    TreeMenu->setHeaderHidden(true);
    TreeMenu->setRootIsDecorated(false);
    TreeMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeMenu->setCursor(Qt::PointingHandCursor);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    TreeMenu->setFont(arial);
    TreeMenu->setStyleSheet(
        QStringLiteral("QTreeWidget { background: #99B3CA; border: none; }"
                       "QTreeWidget::item:selected { background: #BBC7FD; color: black; }"));
    caixa->addWidget(TreeMenu);
    pn_menu->hide();
    // Selecting and running are separate: a change of the current item only records its component
    // in entradaArvore_, and the click then runs what was recorded. Moving with the arrow keys
    // thus opens no screen.
    connect(TreeMenu, &QTreeWidget::currentItemChanged, this, [this] { TreeMenuChange(); });
    connect(TreeMenu, &QTreeWidget::itemClicked, this,
            [this] { Protegido(this, [this] { TreeMenuClick(); }); });
    // Installed last, when the buttons and labels that the filter uses exist.
    observadorJanela_ = new TObservadorJanela(this);
    for (QObject* o : std::initializer_list<QObject*>{this, TreeMenu, bt_link, bt_site, topo})
        o->installEventFilter(observadorJanela_);
}

// ---- toolbars ----

void TfrmMenu::MostraBarras() {
    if (layoutNovo_ && pn_layoutTopo && pn_layoutTopo->isVisible()) return;
    TTBToolbar* barras[] = {TBParceiro, TBProduto, TBOrder, TBVendas, TBGeral};
    for (int i = 0; i < 5; ++i)
        if (QAction* v = Componente(QString::fromLatin1(barrasVisiveis[i].item)))
            barras[i]->setVisible(v->isChecked());
    if (QAction* v = Componente(QStringLiteral("miVerLink"))) TBDock1->setVisible(v->isChecked());
}

// Loads the check marks, then the saved toolbar positions, then applies the visibility that fits
// the layout. Without an ini file nothing changes; a missing key counts as visible.
void TfrmMenu::LeIniBarras() {
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    const TIniFile ini(arquivo);
    for (const TBarraVisivel& b : barrasVisiveis)
        if (QAction* v = Componente(QString::fromLatin1(b.item)))
            v->setChecked(ini.ReadBool(QStringLiteral("BARRAS"), QString::fromLatin1(b.chave), true));
    const QByteArray estado = QByteArray::fromBase64(
        ini.ReadString(QStringLiteral("POSICOES"), QStringLiteral("Estado"), QString()).toLatin1());
    if (!estado.isEmpty()) {
        // restoreState also brings back the visibility each toolbar had when the state was saved,
        // the header included. The header belongs to the layout, so its visibility is noted before
        // and put back after.
        const bool topo = pn_layoutTopo->isVisible();
        restoreState(estado);
        pn_layoutTopo->setVisible(topo);
    }
    // The final word comes after restoreState: the check marks decide in the classic layout, and
    // in the new one the six bars are hidden again in case the saved state showed them.
    if (!layoutNovo_)
        MostraBarras();
    else
        for (QToolBar* b :
             std::initializer_list<QToolBar*>{TBParceiro, TBProduto, TBOrder, TBVendas, TBGeral, TBDock1})
            b->hide();
}

// Saves the check marks rather than the actual visibility. In the new layout all these bars are
// hidden, and storing that would lose the user's choice for the classic one.
void TfrmMenu::GravaIniBarras() {
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    TIniFile ini(arquivo);
    for (const TBarraVisivel& b : barrasVisiveis)
        if (QAction* v = Componente(QString::fromLatin1(b.item)))
            ini.WriteBool(QStringLiteral("BARRAS"), QString::fromLatin1(b.chave), v->isChecked());
    // saveState returns binary data; Base64 turns it into plain text for the ini value, and
    // LeIniBarras decodes it.
    ini.WriteString(QStringLiteral("POSICOES"), QStringLiteral("Estado"),
                    QString::fromLatin1(saveState().toBase64()));
}

// ---- layouts ----

void TfrmMenu::LeIniLayout() {
    const QString arquivo = ArquivoIni();
    bool novo = true;
    if (!arquivo.isEmpty())
        novo = TIniFile(arquivo).ReadBool(QStringLiteral("MENU"), QStringLiteral("LayoutNovo"), true);
    AplicaLayout(novo);
}

void TfrmMenu::GravaIniLayout() {
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    TIniFile(arquivo).WriteBool(QStringLiteral("MENU"), QStringLiteral("LayoutNovo"), layoutNovo_);
}

// Switches between the classic menu bar with toolbars and the header band with the tree menu. Both
// directions set every part explicitly, so it also works at start-up and when the same layout is
// applied twice. It reads Sessao in the new layout, which must exist by then.
void TfrmMenu::AplicaLayout(bool Novo) {
    // Set before anything else, because MostraBarras, called below for the classic layout, tests
    // it.
    layoutNovo_ = Novo;
    const QList<QMenu*> menus{MenuPrincipal, MenuConsultas,  MenuEditar,      MenuJanela,
                              MenuAjuda,     MenuVisualizar, MenuPreferencias};
    // Some of these menus may not exist, hence the null test.
    for (QMenu* m : menus)
        if (m) m->menuAction()->setVisible(!Novo);
    menuBar()->setVisible(!Novo);
    pn_layoutTopo->setVisible(Novo);
    ImgMenuCom->setVisible(Novo);
    ImgMenuSem->setVisible(false);
    pn_menu->hide();
    if (Novo) {
        for (QToolBar* b :
             std::initializer_list<QToolBar*>{TBParceiro, TBProduto, TBOrder, TBVendas, TBGeral, TBDock1})
            b->hide();
        // the program's own picture steps aside for the header; a logo file of the user stays
        const QString logo = NormalizePath(Sessao->ImagemLogo.trimmed());
        // An empty name stays empty and an absolute path stays as it is; a relative one is taken
        // from the program's folder. Prefixing the empty name would give the folder itself.
        const QString caminho =
            logo.isEmpty() || QFileInfo(logo).isAbsolute() ? logo : ExecutableDir() + logo;
        // The picture is put away only if there is one. Applying the new layout a second time
        // finds it already null and so doesn't overwrite FundoGuardado with an empty picture.
        if ((caminho.isEmpty() || !QFileInfo(caminho).isFile()) && !ImagemFundo.Picture.isNull()) {
            FundoGuardado = ImagemFundo.Picture;
            ImagemFundo.Picture = QPixmap();
            AreaMDI()->viewport()->update();
        }
    } else {
        MostraBarras();
        // Restores the picture put away above and empties the store. If the user's own logo was in
        // use, nothing was stored and the background stays untouched.
        if (!FundoGuardado.isNull()) {
            ImagemFundo.Picture = FundoGuardado;
            FundoGuardado = QPixmap();
            AreaMDI()->viewport()->update();
        }
    }
    PosicionaControles();
}

// Switches to the other layout for the running program; GravaIniLayout is what writes the choice
// to the ini file.
void TfrmMenu::AlterarMenuClick() {
    MinimizaTodas();
    AplicaLayout(!layoutNovo_);
}

// Places the controls that no layout manages: the links in the header and the tree panel. The
// window filter calls it on show and resize, which can happen before CriaLayoutNovo has run, hence
// the first test.
void TfrmMenu::PosicionaControles() {
    if (!pn_layoutTopo) return;
    // the links sit at the right end of the header band (the band, not the window: the toolbar's
    // margins and handle take their share of the window's width)
    const QWidget* topo = bt_link->parentWidget();
    // Positions count back from the right edge: with a band 1000 wide, bt_link starts at 909 and
    // bt_site at 849, each 40 wide. A band narrower than its minimum of 400 is treated as 400,
    // putting them at 309 and 249.
    const int w = std::max(topo->width(), topo->minimumWidth());
    bt_link->setGeometry(w - 91, 4, 40, 40);
    lb_link2->setGeometry(w - 102, 46, 70, 18);
    lb_site->setGeometry(w - 170, 46, 120, 18);
    bt_site->setGeometry(w - 151, 4, 40, 40);
    const int altura = height() - 155;
    // pn_menu is a child of the window, so the button's position has to be converted from the
    // header's coordinates. The panel starts 25 pixels below the button's top edge, just under its
    // 23 pixels of height.
    const QPoint base = ImgMenuCom->mapTo(this, QPoint(0, 0));
    pn_menu->move(2, base.y() + 25);
    // A window 600 high gives a panel of 445 and an inner area of 285. The lower bound of 0 covers
    // windows too low for either.
    pn_menu->resize(200, std::max(0, altura));
    if (QWidget* interno = pn_menu->findChild<QWidget*>(QStringLiteral("pnMenuInterno")))
        interno->setGeometry(0, 0, 200, std::max(0, altura - 160));
}

// ---- tree menu ----

void TfrmMenu::MontaArvoreMenu() {
    TreeMenu->clear();
    QTreeWidgetItem* ultimos[6] = {};
    int indice = 0;
    for (const TEntradaArvore& e : entradasArvore) {
        const int nivel = std::clamp(e.nivel, 0, 5);
        // A node whose level above has no node yet becomes a root instead of being lost.
        QTreeWidgetItem* no = nivel == 0 || !ultimos[nivel - 1] ? new QTreeWidgetItem(TreeMenu)
                                                                : new QTreeWidgetItem(ultimos[nivel - 1]);
        no->setText(0, QString::fromUtf8(e.texto));
        // Stores the position in entradasArvore, from which TreeMenuChange gets the component's
        // name.
        no->setData(0, Qt::UserRole, indice++);
        if (e.imagem >= 0) no->setIcon(0, DUMMY().img_principais_cor_16.Icon(e.imagem));
        ultimos[nivel] = no;
    }
    entradaArvore_.clear();
}

// Records the component of the current node in entradaArvore_ and expands the node. The old name
// is cleared first, so that no current item, or an index outside the table, can't leave an earlier
// entry ready to run.
void TfrmMenu::TreeMenuChange() {
    QTreeWidgetItem* no = TreeMenu->currentItem();
    entradaArvore_.clear();
    if (!no) return;
    no->setExpanded(true);
    const int i = no->data(0, Qt::UserRole).toInt();
    if (i >= 0 && i < int(std::size(entradasArvore)))
        entradaArvore_ = QString::fromLatin1(entradasArvore[i].componente);
}

// Runs the entry that TreeMenuChange recorded. A heading has an empty name and leaves the panel
// open; for the others the panel closes first, even if the permission is then refused.
void TfrmMenu::TreeMenuClick() {
    if (entradaArvore_.isEmpty()) return;
    const QString nome = entradaArvore_;
    FechaMenuArvore();
    // entries naming no component of the window do nothing more; the tree checks the Tag itself
    QAction* c = Componente(nome);
    if (!c) return;
    // This test comes before the guard's, so the tree shows the general message even for actions
    // with a refusal text of their own: without permission 323, acHistPar gives only the number
    // here.
    const int tag = tagDe(c);
    if (tag > 0 && !TemPermissao(tag)) {
        Mensagem(QStringLiteral("Usuário sem a permissão: ") + QString::number(tag), Aviso, 1);
        return;
    }
    ExecutaComponente(c);
}

// Opens the panel with the tree collapsed at its first entry and nothing ready to run, so Enter
// does nothing until the user has chosen an entry.
void TfrmMenu::AbreMenuArvore() {
    ImgMenuSem->show();
    ImgMenuCom->hide();
    const int limite = height() - 155;
    int altura = 0;
    // Rounds up to the first multiple of 50 above the limit: a window 700 high has a limit of 545
    // and gets 550. With a negative limit the loop doesn't run and the height stays 0.
    while (altura <= limite)
        altura += 50;
    // Has to come before the resize, since it sets its own height for the panel. The inner area
    // keeps the height given there.
    PosicionaControles();
    pn_menu->resize(pn_menu->width(), altura);
    pn_menu->show();
    pn_menu->raise();
    TreeMenu->setFocus();
    if (QTreeWidgetItem* primeiro = TreeMenu->topLevelItem(0)) {
        // Changing the current item calls TreeMenuChange, which expands the node and records its
        // component. Hence the collapse right after it and the clearing at the end.
        TreeMenu->setCurrentItem(primeiro);
        primeiro->setExpanded(false);
    }
    entradaArvore_.clear();
}

void TfrmMenu::FechaMenuArvore() {
    ImgMenuCom->show();
    ImgMenuSem->hide();
    pn_menu->hide();
}

// ---- permissions and the business-intelligence queries after login ----

void TfrmMenu::AplicaPermissoesUsuario() {
    AplicaPermissoesMenu(MenuPrincipal, Sessao->Permissoes);
    for (TTBToolbar* b : {TBParceiro, TBProduto, TBOrder, TBVendas, TBGeral})
        AplicaPermissoesBarra(b, Sessao->Permissoes);
    for (TTBToolbar* b : {TBParceiro, TBProduto, TBOrder, TBVendas, TBGeral})
        VerificaBarraVazia(b);
    AplicaPermissoesMenu(MenuPrincipal, Sessao->Permissoes);
    AtualizaTelasDisponiveis();
}

// Called with the data of the current login. The two bridges are created once, on the first login
// with UsaBI, and kept; each later login with usable queries only renews their connection data.
void TfrmMenu::HabilitaConsultasBI() {
    if (Sessao->UsaBI && !NorvelBI) {
        // loading warns once when the library is missing or of another version
        NorvelBI = new TNorvelBI(this);
        NorvelBI->setObjectName(QStringLiteral("NorvelBI"));
        NorvelBI->MenuSobre = MenuAjuda;
        NorvelBI2 = new TNorvelBI(this);
        NorvelBI2->setObjectName(QStringLiteral("NorvelBI2"));
        NorvelBI->SetMenuItem(MenuListar);
        NorvelBI2->SetMenuItem(PopupListar);
    }
    // without a usable library the queries stay off
    const bool usa = Sessao->UsaBI && TNorvelBI::Compativel();
    MenuConsultas->menuAction()->setEnabled(usa);
    // only the queries' button: the preferences beside it stay on
    if (auto* b = tbConsultas->findChild<QToolButton*>(QStringLiteral("tlb1"))) b->setEnabled(usa);
    if (!usa) return;
    // Both pointers are valid here: usa requires UsaBI, and with it the block above has created
    // the bridges if they were missing.
    for (TNorvelBI* p : {NorvelBI, NorvelBI2}) {
        p->BCOTipo = Sessao->UsaPostgreSQL ? TBancoDados::bdPostgreSQL : TBancoDados::bdOracle;
        p->BCOUsuario = Sessao->UsuarioBanco;
        p->BCOAlias = Sessao->AliasBanco;
        p->BCOServidor = Sessao->ServidorDigitado;
        p->BCOSenha = Sessao->SenhaBanco;
        p->Modulo = NomeModulo;
        p->Janela = this;
    }
}

// Authorises the queries, once, and then prepares the given bridge for the authorised user.
// consultasAutorizadas_ remembers the authorisation and consultasAtualizar_ asks for one refresh,
// so later openings of the menu return quickly without a prompt.
void TfrmMenu::ConsultasClick(TNorvelBI* Ponte) {
    if (!Ponte) return;
    if (!consultasAutorizadas_) {
        if (Sessao->SenhaOperacao == QLatin1String("0") && !Sessao->UsuarioAutorizado.isEmpty()) {
            consultasAutorizadas_ = true;
        } else {
            TfrmAutoriza prompt(this);
            prompt.Label1->setText(QStringLiteral("Usuário"));
            QString filial, codigo, permissoes;
            // Any result other than 0 leaves both flags untouched, and the next opening asks
            // again.
            if (prompt.Solicita(filial, codigo, false, permissoes) != 0) return;
            // The name comes from the global UsuarioAutorizado, not from the session member of the
            // same name; the leading :: makes the difference visible.
            Sessao->UsuarioAutorizado = ::UsuarioAutorizado.trimmed();
            consultasAutorizadas_ = true;
        }
        consultasAtualizar_ = true;
    }
    if (!consultasAtualizar_) return;
    // Cleared before the work, so that a failure below isn't repeated with its message at each
    // opening of the menu.
    consultasAtualizar_ = false;
    const QString usuario = Sessao->UsuarioAutorizado;
    // The menu already belongs to this user and isn't built again; only the connection is dropped.
    if (Ponte->Usuario == usuario) {
        Ponte->Desconecta();
        return;
    }
    try {
        // The folder and the user are set before MontaMenu, which builds the menu for them. If the
        // folder lookup throws, the bridge keeps its previous user.
        Sessao->DiretorioConsultas = dmMenu.DiretorioConsultasUsuario(usuario);
        Ponte->DirConsulta = Sessao->DiretorioConsultas;
        Ponte->Usuario = usuario;
        Ponte->Desconecta();
        Ponte->MontaMenu();
    } catch (const std::exception& e) {
        UsoGeral.Close();
        Mensagem(QStringLiteral("Não foi possível acionar o Norvel BI\n") + QString::fromUtf8(e.what()),
                 Aviso, 1);
    }
}

// ---- handlers ----

void TfrmMenu::AbreAoLado(const QString& Nome, QWidget*& Tela) {
    // A window that is still visible, enabled and on top is kept, so a repeated command creates no
    // second one.
    if (Tela && Tela->isVisible() && Tela->isEnabled() && (Tela->windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    delete Tela; // one that can no longer take the focus makes way
    Tela = nullptr;
    const TTelaRegistrada* t = TelaRegistrada(Nome);
    if (!t || !t->Fabrica) return;
    QWidget* w = t->Fabrica();
    if (!w) return;
    if (w->objectName().isEmpty()) w->setObjectName(Nome);
    // Closing the window deletes it, which fires the destroyed handler below and clears the
    // caller's pointer; otherwise the test above would read a dead object.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Set before show(), because changing window flags on a visible widget hides it.
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Tela = w;
    // The lambda keeps the address of the caller's pointer, so Tela must be a member of this
    // window and never a local variable. Having this window as context ends the connection when
    // the window goes.
    QWidget** ref = &Tela;
    connect(w, &QObject::destroyed, this, [ref, w] {
        // Compares first, so the end of an old window can't clear a pointer that already holds a
        // newer one.
        if (*ref == w) *ref = nullptr;
    });
    w->show();
}

void TfrmMenu::acParceiroExecute() {
    // the permission holds also for the registry beside the order screen
    if (!TemPermissao(1) && !TemPermissao(280)) {
        Mensagem(QStringLiteral("Usuário não tem permissão para acessar o Cadastro de Parceiros!"), Aviso, 1);
        return;
    }
    // The side window is used only with an active order screen and simultaneous use allowed; in
    // the other cases the screen opens in the normal way.
    if (!Sessao->FormPedidoAtivo || !Sessao->UsoSimultaneo)
        AbreTela(QStringLiteral("frmParceiro"));
    else
        AbreAoLado(QStringLiteral("frmParceiro"), parceiroAoLado_);
}

// Chooses the window as acParceiroExecute does, but needs no check of its own: the tag 40 of
// acSaldo has been tested by the guard.
void TfrmMenu::acSaldoExecute() {
    if (!Sessao->FormPedidoAtivo || !Sessao->UsoSimultaneo)
        AbreTela(QStringLiteral("frmSalEst"));
    else
        AbreAoLado(QStringLiteral("frmSalEst"), saldoAoLado_);
}

// Separação and Conferência share one screen, and the window title tells which mode is open.
// Asking for the mode already open changes nothing; asking for the other one replaces the screen
// after a confirmation.
void TfrmMenu::SeparacaoMercadorias(bool Conferencia) {
    const QString titulo = Conferencia ? QStringLiteral("Conferência de Mercadorias")
                                       : QStringLiteral("Separação de Mercadorias");
    const QString nome = QStringLiteral("frmSeparacaoMer");
    if (auto* tela = qobject_cast<QWidget*>(BuscaTela(nome))) {
        if (tela->windowTitle() == titulo) return;
        const QString pergunta =
            Conferencia
                ? QStringLiteral("Existe uma tela de Separação ativa no momento. Fechar e abrir a tela de "
                                 "Conferência de Mercadorias?")
                : QStringLiteral("Existe uma tela de Conferência ativa no momento. Fechar e abrir a tela de "
                                 "Separação de Mercadorias?");
        // Only the answer 1 goes ahead; any other keeps the open screen and its mode.
        if (Mensagem(pergunta, QStringLiteral("Aviso."), 5) != 1) return;
        // Deleted at once rather than through deleteLater, so that the old screen is gone before
        // AbreTela is asked for the same name.
        delete tela;
    }
    AbreTela(nome);
    // Looked up again, because the screen may not have opened; in that case there is no title or
    // mode to set.
    auto* tela = qobject_cast<QWidget*>(BuscaTela(nome));
    if (!tela) return;
    tela->setWindowTitle(titulo);
    // The mode is set through a hook that may be empty, in which case only the title tells the two
    // apart.
    if (DefineModoSeparacao) DefineModoSeparacao(tela, Conferencia);
}

// The guard has already tested the item's tag 324 for the logged-in user. Unless SenhaOperacao is
// "0", a user must also identify himself in the prompt, and the permission of that user is then
// tested.
void TfrmMenu::MovimentacaoDAVClick() {
    if (Sessao->SenhaOperacao != QLatin1String("0")) {
        TfrmAutoriza prompt(this);
        prompt.Label1->setText(QStringLiteral("Usuário"));
        QString filial, codigo, permissoes;
        if (prompt.Solicita(filial, codigo, false, permissoes) != 0) return;
        // The prompt returns the permissions as text with one character per number, "S" meaning
        // granted. Number 324 sits at index 323, and the length test keeps at() within a shorter
        // text.
        if (permissoes.size() < 324 || permissoes.at(323) != QLatin1Char('S')) {
            Mensagem(QStringLiteral("Usuário sem permissão 324 - Acesso a Movimentação de DAV ."), Aviso, 1);
            return;
        }
    }
    AbreTela(QStringLiteral("frmhistoricoorcamento"));
}

void TfrmMenu::acAcessoExecute() {
    // A program that is already locked isn't locked a second time.
    if (ProgramaBloqueado()) return;
    QString usuario, chave;
    // ImpedeAcesso fills in usuario and chave, and the release takes the same pair; it is
    // attempted only if the lock reports success.
    if (TfrmBloqueio::ImpedeAcesso(usuario, chave)) TfrmBloqueio::LiberaAcesso(usuario, chave);
    usuario.clear();
    chave.clear();
}

void TfrmMenu::AjudaClick() {
    // the help document is a setting; by default the one beside the executable
    QString doc = QSettings()
                      .value(QStringLiteral("Ajuda/Documento"), QStringLiteral("Order.pdf"))
                      .toString()
                      .trimmed();
    doc = NormalizePath(doc);
    // A relative name is taken from the program's folder, not from the current directory: the
    // default becomes ExecutableDir() followed by Order.pdf.
    if (!QFileInfo(doc).isAbsolute()) doc = ExecutableDir() + doc;
    // isFile also turns down a folder, so a setting that names one ends in the message with the
    // path tried.
    if (!QFileInfo(doc).isFile()) {
        Mensagem(QStringLiteral("Arquivo de ajuda não encontrado: ") + doc, Aviso, 1);
        return;
    }
    AbreNoDesktop(doc);
}

void TfrmMenu::TeclasRapidasClick() {
    TFormTeclas teclas(this);
    teclas.Mostra();
}

void TfrmMenu::SobreClick() {
    TfrmSobre sobre(this);
    Dialogs().ShowModal(&sobre);
}
