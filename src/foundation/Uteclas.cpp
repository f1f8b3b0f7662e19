/*
 * Shows the shortcut help dialog, with a page of keys chosen to suit the screen the user came
 * from. The constructor builds every page once in Notebook, and below it the keys common to all
 * screens. Mostra calls FormShow, which looks at the active window and screen and selects a page
 * by name, and then runs the dialog modally. ContextoTeclas is shared state whose functions, when
 * set, tell FormShow which window and screen are active. The order page holds the tabs of
 * tcPedidos, which the previous and next buttons step through.
 */
#include "foundation/Uteclas.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

TFormTeclas* FormTeclas = nullptr;

namespace {

using Linhas = std::initializer_list<std::pair<const char*, const char*>>;

// The dotted leader between a key and its meaning.
class Pontilhado : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        const int y = height() - fontMetrics().descent() - 2;
        p.drawLine(2, y, width() - 2, y);
    }
};

// Makes one row per key and meaning pair. The stretch at the end keeps the rows together at the
// top when the box is taller than they need, and the constructor relies on it being the last item
// when it inserts gbMenu.
QGroupBox* grupo(const QString& titulo, Linhas linhas, QWidget* pai) {
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(6, 4, 6, 4);
    l->setSpacing(0);
    for (const auto& [tecla, significado] : linhas)
        l->addWidget(new TLinhaTecla(QString::fromUtf8(tecla), QString::fromUtf8(significado), g));
    l->addStretch();
    return g;
}

// The object name given here is the key by which SetPagina finds the page, so it must be unique
// within Notebook. The groups may arrive with another parent or none; they are moved under the
// page.
QWidget* pagina(const QString& nome, std::initializer_list<QGroupBox*> grupos, QWidget* pai) {
    auto* w = new QWidget(pai);
    w->setObjectName(nome);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QGroupBox* g : grupos) {
        g->setParent(w);
        l->addWidget(g);
    }
    return w;
}

// A null widget matches no name, so callers need not test for one first.
bool mesmoNome(const QWidget* w, const char* nome) {
    return w && w->objectName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

// Index of the pharmacy tab in tcPedidos, counted from 0. It depends on the order of the addTab
// calls, so a tab inserted before it means changing this number too.
constexpr int kAbaFarmacia = 3;

} // namespace

// The single instance is created on the first call and lasts until the program ends, so what a
// caller sets stays in force for later showings.
TContextoTeclas& ContextoTeclas() {
    static TContextoTeclas c;
    return c;
}

// The two texts are kept as well as shown, because Linhas reads them back from the row.
TLinhaTecla::TLinhaTecla(const QString& tecla, const QString& significado, QWidget* parent)
    : QWidget(parent), tecla_(tecla), significado_(significado) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* k = new QLabel(tecla, this);
    QFont negrito = k->font();
    negrito.setBold(true);
    k->setFont(negrito);
    l->addWidget(k);
    l->addWidget(new Pontilhado(this), 1);
    l->addWidget(new QLabel(significado, this));
}

TFormTeclas::TFormTeclas(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("FormTeclas"));
    setWindowTitle(QStringLiteral("Ajuda"));

    pnTitulo = new QLabel(QStringLiteral("Teclas Rápidas"), this);
    pnTitulo->setObjectName(QStringLiteral("pnTitulo"));
    pnTitulo->setFixedHeight(34);
    pnTitulo->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; padding-left: 8px; "
                                           "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                           "stop:0 #000080, stop:1 #1084d0); }"));

    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    Notebook->addWidget(pagina(QStringLiteral("Ficha"),
                               {grupo(QStringLiteral(" Teclas da tela de Cadastro de Cliente"),
                                      {{"F6", "Desativa o Cliente"},
                                       {"F4", "Ativa a tela de busca de Cliente"},
                                       {"F10", "Novo Cliente"}},
                                      this)},
                               Notebook));
    Notebook->addWidget(pagina(QStringLiteral("Busca"),
                               {grupo(QStringLiteral(" Teclas da tela de Busca de Cliente"),
                                      {{"F4", "Ativar a pesquisa"},
                                       {"F10", "Cadastrar novo cliente"},
                                       {"F7", "Editar dados do cliente"}},
                                      this)},
                               Notebook));

    tcPedidos = new QTabWidget;
    tcPedidos->setObjectName(QStringLiteral("tcPedidos"));
    tcPedidos->addTab(grupo(QString(),
                            {{"F2", "Cópia de Pedido ou Cancela Pedido (tela da senha)"},
                             {"F3", "Alternar entre a Ficha de Itens e Geral"},
                             {"F4", "Busca Produtos ou Busca Pedidos"},
                             {"F5", "Ativa a tela de busca de Cliente"},
                             {"F10", "Novo Pedido"},
                             {"Alt+F12", "Abre sub-menu com opções para gravação"}},
                            tcPedidos),
                      QStringLiteral("Tela Principal"));
    tcPedidos->addTab(grupo(QString(),
                            {{"Delete", "Exclui item do pedido"},
                             {"Seta p/ Baixo", "Inclui novo item"},
                             {"F7", "Exibe produtos e planos de pagamento"},
                             {"F9", "Sugestão de Produtos"},
                             {"F11", "Exibir Observação do produto"},
                             {"Ctrl+F3", "Exibe  Lucratividade"},
                             {"Ctrl+F7", "Alterna entrada de itens"},
                             {"Alt+seta p/ baixo", "Abre a pesquisa de descrição"}},
                            tcPedidos),
                      QStringLiteral("Itens de Grade"));
    tcPedidos->addTab(grupo(QString(),
                            {{"Alt+8", "Observação Vendas"},
                             {"Alt+9", "Observação Orçamento"},
                             {"Alt+M", "Posiciona o cursor no Plano de Pagamento"},
                             {"Alt+R", "Posiciona o cursor na Entrada"},
                             {"Alt+4", "Posiciona o cursor no Endereço Destino"},
                             {"Alt+5", "Posiciona o cursor no Endereço Cobrança"},
                             {"Alt+6", "Posiciona o cursor no Endereço Fatura"}},
                            tcPedidos),
                      QStringLiteral("Geral"));
    tcPedidos->addTab(grupo(QString(), {{"Alt+U", "Quantidade"}, {"Alt+L", "Aplicação"}}, tcPedidos),
                      QStringLiteral("Farmácias e Drogarias"));
    auto* gbPedidos = new QGroupBox(QStringLiteral("Tela de Orçamentos / Pedidos"));
    auto* lp = new QVBoxLayout(gbPedidos);
    lp->setContentsMargins(4, 4, 4, 4);
    lp->addWidget(tcPedidos);
    Notebook->addWidget(pagina(QStringLiteral("Pedidos"), {gbPedidos}, Notebook));

    Notebook->addWidget(pagina(QStringLiteral("Produtos"),
                               {grupo(QStringLiteral(" Teclas da tela de Busca de Produtos "),
                                      {{"F4", "Ativar a pesquisa"},
                                       {"Ctrl+Seta p/ esqueda", "Esconde a tela de filtro"},
                                       {"Ctrl+Seta p/ direita", "Esconde a tela de filtro"}},
                                      this)},
                               Notebook));
    Notebook->addWidget(pagina(QStringLiteral("BuscaPedidos"),
                               {grupo(QStringLiteral(" Teclas da tela de Busca de Pedidos"),
                                      {{"Esc", "Retorna"}, {"F4", "Ativar a pesquisa"}}, this),
                                grupo(QStringLiteral(" Teclas da tela de Busca de Cliente"),
                                      {{"F12", "Pesquisar/Editar dados de Cliente"}}, this)},
                               Notebook));
    Notebook->addWidget(pagina(QStringLiteral("Grade"),
                               {grupo(QStringLiteral("Teclas da Grade de Produtos"),
                                      {{"Esc", "Retorna"}, {"F12", "Confirma Item selecionado"}}, this)},
                               Notebook));
    // FormShow can return without choosing a page, and a new dialog then shows this one instead of
    // the first page added.
    SetPagina(QStringLiteral("Pedidos"));

    gbTodas = grupo(QStringLiteral(" Teclas para todas as telas "),
                    {{"Esc", "Retornar/Desfazer/Fechar"},
                     {"F12", "Confirmar (OK)"},
                     {"Tab ou Enter", "Próximo Campo"},
                     {"Shift+Tab ou Seta p/ esquerda", "Campo Anterior"},
                     {"Ctrl+F1", "Esta Tela"},
                     {"Ctrl+F", "Configurações"},
                     {"Alt+S", "Consulta Saldo Produtos"},
                     {"Alt+H", "Consulta Histórico Cliente"},
                     {"Ctrl+H", "Consulta Histórico Produto"},
                     {"Ctrl+E", "Etiquetas de Produtos"},
                     {"Ctrl+P", "Vendas Perdidas"},
                     {"Ctrl+R", "Simulação de Recebimentos"},
                     {"Ctrl+S", "Altera Senha"},
                     {"Ctrl+A", "Acesso"},
                     {"Ctrl+X", "Fechar"}},
                    this);
    gbTodas->setObjectName(QStringLiteral("gbTodas"));
    gbMenu = grupo(QStringLiteral("Menu Principal (Alt + )"),
                   {{"P", "Menu Principal"},
                    {"E", "Menu Editar"},
                    {"N", "Menu Preferências"},
                    {"A", "Menu Ajuda"},
                    {"J", "Menu Janela"}},
                   gbTodas);
    gbMenu->setObjectName(QStringLiteral("gbMenu"));
    gbMenu->setToolTip(QStringLiteral("Pressione a tecla Alt e solte, em seguida digite a letra"));
    // Inserts the menu box before the closing stretch: 15 key rows and the stretch make 16 items,
    // so it goes in at index 15, right under the last key.
    static_cast<QVBoxLayout*>(gbTodas->layout())->insertWidget(gbTodas->layout()->count() - 1, gbMenu);

    btnAnterior = new QPushButton(QStringLiteral("&Anterior"), this);
    btnProxima = new QPushButton(QStringLiteral("&Próxima"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto* barra = new QHBoxLayout;
    barra->addWidget(btnAnterior);
    barra->addWidget(btnProxima);
    barra->addStretch();
    barra->addWidget(btnFechar);
    // Buttons in a dialog are auto-default in Qt, so without this Enter could press one of them.
    for (QPushButton* b : {btnAnterior, btnProxima, btnFechar})
        b->setAutoDefault(false);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 4);
    l->setSpacing(2);
    l->addWidget(pnTitulo);
    l->addWidget(Notebook, 1);
    l->addWidget(gbTodas);
    l->addLayout(barra);
    // as large as its longest page and the keys of every screen need, never resized by hand
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnAnterior, &QPushButton::clicked, this, [this] { btnAnteriorClick(); });
    connect(btnProxima, &QPushButton::clicked, this, [this] { btnProximaClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    if (!FormTeclas) FormTeclas = this;
}

TFormTeclas::~TFormTeclas() {
    // Another instance may be the registered one, and its pointer must survive this destruction.
    if (FormTeclas == this) FormTeclas = nullptr;
}

QString TFormTeclas::Pagina() const {
    QWidget* w = Notebook->currentWidget();
    return w ? w->objectName() : QString();
}

// Needs the exact name, including case; an unknown name leaves the current page as it is.
void TFormTeclas::SetPagina(const QString& nome) {
    for (int i = 0; i < Notebook->count(); ++i)
        if (Notebook->widget(i)->objectName() == nome) Notebook->setCurrentIndex(i);
}

QStringList TFormTeclas::Paginas() const {
    QStringList r;
    for (int i = 0; i < Notebook->count(); ++i)
        r << Notebook->widget(i)->objectName();
    return r;
}

// Searches all levels below the widget, so a page, a group or the whole dialog can be passed. Each
// row becomes key, bar and meaning, such as "F6|Desativa o Cliente".
QStringList TFormTeclas::Linhas(const QWidget* w) {
    QStringList r;
    for (const QWidget* c : w->findChildren<QWidget*>())
        if (const auto* l = dynamic_cast<const TLinhaTecla*>(c))
            r << l->Tecla() + QLatin1Char('|') + l->Significado();
    return r;
}

QStringList TFormTeclas::AbasVisiveis() const {
    QStringList r;
    for (int i = 0; i < tcPedidos->count(); ++i)
        if (tcPedidos->isTabVisible(i)) r << tcPedidos->tabText(i);
    return r;
}

// Picks the page from the active window first and the screen second, so a customer or product
// search open over an order shows its own keys. When neither name is known, the page that was
// current stays.
void TFormTeclas::FormShow() {
    const TContextoTeclas& c = ContextoTeclas();
    QWidget* ativo = c.FormAtivo ? c.FormAtivo() : QApplication::activeWindow();
    QWidget* tela = c.TelaAtiva ? c.TelaAtiva() : nullptr;
    // The dialog itself says nothing about where the user came from, so it counts as no window.
    if (ativo == this) ativo = nullptr;
    const bool semForm = !ativo || mesmoNome(ativo, "frmMenu") || mesmoNome(ativo, "frmSenha");
    // With no window other than frmMenu or frmSenha, and no screen either, page and tabs stay as
    // they were.
    if (semForm && !tela) return;
    // Hidden first in each case, so that a tab left on by an earlier order cannot remain for
    // another screen.
    tcPedidos->setTabVisible(kAbaFarmacia, false);
    if (mesmoNome(ativo, "frmAchaPar"))
        SetPagina(QStringLiteral("Busca"));
    else if (mesmoNome(ativo, "frmAchaGra"))
        SetPagina(QStringLiteral("Produtos"));
    else if (mesmoNome(tela, "frmParceiro"))
        SetPagina(QStringLiteral("Ficha"));
    else if (mesmoNome(tela, "frmOrder")) {
        SetPagina(QStringLiteral("Pedidos"));
        const QWidget* farmacia = tela->findChild<QWidget*>(QStringLiteral("pnlFarmacia"));
        // isVisibleTo asks whether the panel would show if the screen itself were shown, so the
        // answer does not depend on the screen being visible at the moment. A screen without the
        // panel keeps the tab hidden.
        tcPedidos->setTabVisible(kAbaFarmacia, farmacia && farmacia->isVisibleTo(tela));
    }
}

void TFormTeclas::MoveAba(int passo) {
    // Steps over hidden tabs and does not wrap: from index 2 with the pharmacy tab hidden, a step
    // of 1 tries 3, runs out at 4 and leaves the tab unchanged.
    for (int i = tcPedidos->currentIndex() + passo; i >= 0 && i < tcPedidos->count(); i += passo)
        if (tcPedidos->isTabVisible(i)) {
            tcPedidos->setCurrentIndex(i);
            return;
        }
}

// Moves among the tabs of the order page, not among the pages of Notebook; the same holds for the
// next button.
void TFormTeclas::btnAnteriorClick() {
    MoveAba(-1);
}

void TFormTeclas::btnProximaClick() {
    MoveAba(1);
}

void TFormTeclas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        done(QDialog::Rejected);
    else
        QDialog::keyPressEvent(e);
}

// FormShow has to run before the dialog opens: once open, the dialog would itself be the active
// window, and the window the user came from could no longer be read from Qt.
int TFormTeclas::Mostra() {
    FormShow();
    return Dialogs().ShowModal(this);
}
