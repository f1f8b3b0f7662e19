/*
 * Builds the order window from the ControlesPedido table and stands between its Qt widgets and
 * TfrmOrder, which holds the rules. Monta creates the widgets, binds them to the data sources of
 * TdmOrder and registers them by name in controles_; Liga and its group methods then connect
 * signals to operations of TfrmOrder. Focus changes, keys and tab clicks arrive through
 * eventFilter, which hands them to the group handlers. In the other direction TfrmOrder reaches
 * the screen by control name, through methods that look the name up with Exige and adapt to the
 * widget's type. The widgets must exist before TfrmOrder is created, and the connections before
 * FormCreate runs.
 */
#include "order/nvforderjanela.h"

#include "foundation/NVFDUMMY.h"
#include "platform/Application.h"
#include "lookups/NVFLookup.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "shell/RBPOPMEN.h"

#include <QAbstractItemDelegate>
#include <QStyledItemDelegate>
#include <memory>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <utility>

namespace {

using T = TTipoControle;

// The first control of a page, in the tab order, that a user can type into or choose in.
void FocaPrimeiroDe(QWidget* Pagina) {
    // Walks Qt's focus chain, which is circular, so coming back to Pagina ends the search. When no
    // control qualifies the focus stays where it was.
    for (QWidget* w = Pagina->nextInFocusChain(); w && w != Pagina; w = w->nextInFocusChain()) {
        // The chain runs through the whole window, so a widget outside the page is skipped and
        // does not end the walk. One with a focus proxy is passed over as well, because setFocus
        // on it would land on another widget.
        if (!Pagina->isAncestorOf(w) || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus) ||
            !w->isVisible() || !w->isEnabled())
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly()) continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

// Names of dynamic properties that keep a control's state on the object itself. A property that
// was never set reads as an invalid QVariant: the boolean marks then count as false, and Cor and
// CorFonte fall back to clWindow and clBlack.
const char* const PropCor = "NVCor";
const char* const PropCorFonte = "NVCorFonte";
const char* const PropSomenteLeitura = "NVSomenteLeitura";
const char* const PropColunas = "NVColunas";
const char* const PropEditorCelula = "NVEditorCelula"; // the control is a grid's cell editor

// A container's layout, and how a control is added to it.
struct TConteiner {
    QWidget* Widget = nullptr;
    // NovoLayout fills either Caixa or Formulario, and Monta chooses between addWidget and addRow
    // by the one that is set. The pointers own nothing: a layout belongs to the widget it is
    // installed on.
    QBoxLayout* Caixa = nullptr;
    QFormLayout* Formulario = nullptr;
};

// These types have no caption of their own, so Monta puts the row's text in a separate QLabel.
// Buttons, check boxes and titled panels show the text themselves and must stay out of this list,
// or it would appear twice.
bool LevaRotulo(T tipo) {
    return tipo == T::Edicao || tipo == T::Combo || tipo == T::Memo || tipo == T::Imagem || tipo == T::Grade;
}

// 'F' gives a form, 'H' a row from left to right, and any other letter a column. Passing w to the
// layout's constructor installs it at once, so w must not have a layout yet.
QLayout* NovoLayout(QWidget* w, char disposicao, TConteiner& c) {
    if (disposicao == 'F') {
        c.Formulario = new QFormLayout(w);
        return c.Formulario;
    }
    c.Caixa = new QBoxLayout(disposicao == 'H' ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, w);
    return c.Caixa;
}

// The data sources of the order data module the controls show, by the names of the table.
TDataSource* FonteDe(TdmOrder& dm, const QString& nome) {
    // The table is rebuilt at each call because it holds addresses inside dm. The comparison is
    // case-sensitive, and an unknown name gives nullptr, which CriaControle treats like a row
    // without a source. The controls keep pointers into dm, so dm must outlive their binding.
    const std::pair<const char*, TDataSource*> fontes[] = {{"ds_Pedido", &dm.ds_Pedido},
                                                           {"ds_Item", &dm.ds_Item},
                                                           {"ds_Parcelas", &dm.ds_Parcelas},
                                                           {"ds_SrvAdicionais", &dm.ds_SrvAdicionais},
                                                           {"ds_Servicos", &dm.ds_Servicos},
                                                           {"ds_Log", &dm.ds_Log},
                                                           {"dsSaldoSugestao", &dm.dsSaldoSugestao},
                                                           {"ds_Plano", &dm.ds_Plano},
                                                           {"ds_Estoque", &dm.ds_Estoque},
                                                           {"ds_amb", &dm.ds_amb},
                                                           {"dsEnderecos", &dm.dsEnderecos},
                                                           {"ds_Serie", &dm.ds_Serie},
                                                           {"ds_ESP", &dm.ds_ESP},
                                                           {"ds_Cliente", &dm.ds_Cliente}};
    for (const auto& [n, f] : fontes)
        if (nome == QLatin1String(n)) return f;
    return nullptr;
}

// The control of a row of the table: bound to its field when the row names one.
QWidget* CriaControle(TdmOrder& dm, const TControlePedido& c) {
    // A null source selects the plain Qt widget for edits, memos and check boxes, and an unbound
    // TMapListCombo for combos. A grid is given the source as it is, null included.
    TDataSource* fonte = c.Fonte.isEmpty() ? nullptr : FonteDe(dm, c.Fonte);
    switch (c.Tipo) {
    case T::Edicao: {
        if (!fonte) {
            auto* e = new QLineEdit;
            e->setReadOnly(c.SoLeitura);
            SelecionaTudoAoClicar(e);
            return e;
        }
        auto* e = new TDBEdit;
        e->SetDataSource(fonte);
        e->SetDataField(c.Campo);
        e->SetReadOnly(c.SoLeitura);
        return e;
    }
    case T::Memo: {
        if (!fonte) {
            auto* m = new QPlainTextEdit;
            m->setReadOnly(c.SoLeitura);
            return m;
        }
        auto* m = new TDBMemo;
        m->SetDataSource(fonte);
        m->SetDataField(c.Campo);
        m->SetReadOnly(c.SoLeitura);
        return m;
    }
    case T::Combo: {
        TMapListCombo* combo = nullptr;
        if (!fonte) {
            combo = new TMapListCombo;
        } else {
            TDBComboBox* d = nullptr;
            // A row that names a list source gets the lookup combo; the others get the plain bound
            // one. Both are held as TDBComboBox, so the field binding below is written once for
            // the two.
            if (!c.FonteLista.isEmpty()) {
                auto* l = new TDBLookupComboBox;
                l->SetListSource(FonteDe(dm, c.FonteLista), c.ChaveLista, c.MostraLista);
                d = l;
            } else {
                d = new TDBComboBox;
            }
            d->SetDataSource(fonte);
            d->SetDataField(c.Campo);
            d->SetReadOnly(c.SoLeitura);
            combo = d;
        }
        // Fixed items are applied last, to bound and unbound combos alike. An empty Itens is not
        // passed on, so it cannot wipe the list a lookup combo takes from its source.
        if (!c.Itens.isEmpty()) combo->SetItems(c.Itens);
        return combo;
    }
    case T::Marcacao: {
        // The name prefix decides here: a row whose name starts with "rb" becomes a radio button
        // and is never bound to a field, even if it names a source. SoLeitura has no effect in
        // this case; Monta records it as a property that eventFilter checks.
        if (c.Nome.startsWith(QLatin1String("rb"))) return new QRadioButton(c.Texto);
        if (!fonte) return new QCheckBox(c.Texto);
        auto* k = new TDBCheckBox;
        k->setText(c.Texto);
        k->SetDataSource(fonte);
        k->SetDataField(c.Campo);
        return k;
    }
    case T::Grade: {
        auto* g = new TwwDBGrid;
        g->SetDataSource(fonte);
        // Assign only replaces the column definitions, and ApplySelected makes the grid take them
        // over. Without initial columns both are skipped and the grid keeps its own.
        if (const QStringList colunas = ColunasIniciais(c.Nome); !colunas.isEmpty()) {
            g->Selected.Assign(colunas);
            g->ApplySelected();
        }
        g->SetCheckColumn(QStringLiteral("REPLICAR")); // the lines marked for a replicated value
        return g;
    }
    default:
        // Monta uses the result at once without a null check, so a type added to its group of
        // cases that call CriaControle needs a branch here too.
        return nullptr;
    }
}

} // namespace

// The order of the steps matters. Monta fills controles_ before TfrmOrder receives this object as
// its screen, since a lookup of an unregistered name throws. Liga and the grid callbacks follow,
// because their lambdas use pedido_ when they run. FormCreate comes last, so that whatever it
// changes on the screen already meets the connected handlers and the formatting hooks.
TJanelaPedido::TJanelaPedido(TdmOrder& dm, QWidget* parent) : TFormulario<QWidget>(parent) {
    setObjectName(QStringLiteral("frmOrder"));
    setWindowTitle(QStringLiteral("DAV/Pré-Venda"));
    resize(980, 640);
    Monta(dm);
    pedido_ = std::make_unique<TfrmOrder>(dm, *this);
    Liga();
    // Registers this window as the active order screen. The closing event and the destructor clear
    // the pointer only while it still points here, so a window registered later is not wiped out.
    // The menu callbacks below capture this, which is why the destructor resets them.
    if (Sessao) Sessao->FormPedidoAtivo = this;
    if (frmMenu) {
        frmMenu->AplicaConfiguracaoPedido = [this] { pedido_->AplicaConfiguracao(); };
        frmMenu->ConfigPosicaoPedido = [this](const QString& item) { pedido_->ConfigPosicao(item); };
        frmMenu->HabilitaColunasPedido = [this] { pedido_->HabilitaColunas(); };
    }
    if (TwwDBGrid* g = Grade(QStringLiteral("gd_Item")))
        g->OnFieldChanged = [this](TwwDBGrid*, TField* f) {
            if (pedido_->CampoAlteradoDesligado == 0)
                Protegido(this, [&] { pedido_->gd_ItemFieldChanged(f); });
        };
    // another current cell: leaving and entering a column, the row-change rules for another line,
    // then the cell's own rules; never re-entered through their own moves
    if (TwwDBGrid* g = Grade(QStringLiteral("gd_Item")); g && g->selectionModel())
        QObject::connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this,
                         [this](const QModelIndex& atual, const QModelIndex&) {
                             // the cell the user sees: a grid that shows its rows again on the
                             // same cell has not moved
                             if (!atual.isValid()) return;
                             // The move is judged against the stored cell, not the signal's
                             // previous index. From row 2, column 3 to row 4, column 3 the row and
                             // cell rules run without the column ones; from row 2, column 3 to row
                             // 2, column 5 column 3 is left, column 5 is entered and the cell rule
                             // follows, with no row change.
                             const bool linha = atual.row() != celulaItem_.first;
                             const bool coluna = atual.column() != celulaItem_.second;
                             if (trocandoLinha_ || (!linha && !coluna)) return;
                             // A negative stored row means that no cell was current before, so
                             // there is no column to leave and only the entering rule runs. This
                             // must be read before the next statement overwrites celulaItem_.
                             const bool tinhaCelula = celulaItem_.first >= 0;
                             celulaItem_ = {atual.row(), atual.column()};
                             // Raised while the rules run, because they may move the current cell
                             // themselves, for instance through DefineColunaAtual. Such a move
                             // emits currentChanged again and is turned away by the test above
                             // instead of starting a second round.
                             trocandoLinha_ = true;
                             const QString grade = QStringLiteral("gd_Item");
                             if (coluna)
                                 Protegido(this, [&] {
                                     if (tinhaCelula) pedido_->gd_ItemColExit(grade);
                                     pedido_->gd_ItemColEnter(grade);
                                 });
                             Protegido(this, [&] {
                                 if (linha) pedido_->gd_ItemRowChanged(grade);
                                 pedido_->gd_ItemCellChanged(grade);
                             });
                             trocandoLinha_ = false;
                         });
    if (TwwDBGrid* g = Grade(QStringLiteral("gd_Item")))
        g->OnCalcCellColors = [this](TwwDBGrid*, TField* f, int linha, QColor& fonte, QColor& fundo, QFont&) {
            // the screen's rules decide the colours; a colour they leave as it came stays the grid's
            const TColor fundoGrade = fundo.isValid() ? CorWindows(fundo) : clWindow;
            const TColor fonteGrade = fonte.isValid() ? CorWindows(fonte) : clBlack;
            TColor corFundo = fundoGrade, corFonte = fonteGrade;
            pedido_->CoresCelulaItem(linha, f, false, corFundo, corFonte);
            if (corFundo != fundoGrade) fundo = CorQt(corFundo, fundo);
            if (corFonte != fonteGrade) fonte = CorQt(corFonte, fonte);
        };
    // the state, promotion and gift-list columns show their icons instead of their text
    if (TwwDBGrid* g = Grade(QStringLiteral("gd_Item")))
        g->OnCalcCellIcon = [this](TwwDBGrid*, TField* f, int linha) {
            // Called for the cells of every column, so columns without pictures are turned away by
            // field name before the rule is asked. A negative index from the rule also means no
            // icon.
            if (!f) return QIcon();
            const QString campo = f->FieldName.toUpper();
            if (campo != QLatin1String("FLGEST") && campo != QLatin1String("PROMOC") &&
                campo != QLatin1String("ITEM_PRESENTE"))
                return QIcon();
            const int indice = pedido_->gd_ItemDrawDataCell(f, linha);
            return indice < 0 ? QIcon() : DUMMY().img_forms_cor_16.Icon(indice);
        };
    // the display formats of the lines run with the grid's field-changed event detached
    dm.AntesFormatarItens = [this] { ++pedido_->CampoAlteradoDesligado; };
    // CampoAlteradoDesligado is a counter and not a flag, so that formatting passes may nest: 0,
    // 1, 2, 1, 0 keeps gd_ItemFieldChanged off until the outermost pass has ended. Each increment
    // needs its decrement, or the field rules of the item grid would stay off.
    dm.DepoisFormatarItens = [this] { --pedido_->CampoAlteradoDesligado; };
    pedido_->FormCreate();
}

// Undoes the links that point to this object from outside. The focus connection goes first, since
// destroying the child widgets can move the focus and would call the handler on a window already
// half gone. The hooks on the data module are cleared through pedido_, which still exists here
// because members are destroyed after the destructor's body.
TJanelaPedido::~TJanelaPedido() {
    QObject::disconnect(focoGrade_);
    if (Sessao && Sessao->FormPedidoAtivo == this) Sessao->FormPedidoAtivo = nullptr;
    if (frmMenu) {
        frmMenu->AplicaConfiguracaoPedido = nullptr;
        frmMenu->ConfigPosicaoPedido = nullptr;
        frmMenu->HabilitaColunasPedido = nullptr;
    }
    pedido_->dm.AntesFormatarItens = nullptr;
    pedido_->dm.DepoisFormatarItens = nullptr;
    // the grids leave the data module's sources before the data module is used by anyone else
    for (TwwDBGrid* g : findChildren<TwwDBGrid*>())
        g->SetDataSource(nullptr);
}

// ---- building ----

void TJanelaPedido::Monta(TdmOrder& dm) {
    // Holds the layouts by container name while the table is read. Each row looks up its parent by
    // name when it is created, so in ControlesPedido a container, tab widget or menu must come
    // before the rows placed in it.
    QHash<QString, TConteiner> conteineres;
    TConteiner raiz;
    raiz.Widget = this;
    raiz.Caixa = new QVBoxLayout(this);
    // Collected in a pass of its own, because a menu row must know when it is created whether
    // others hang under it: an entry with children is made with addMenu, one without with
    // addAction.
    QHash<QString, bool> temFilhos;
    for (const TControlePedido& c : ControlesPedido())
        if (c.Tipo == T::Menu) temFilhos[c.Pai] = true;

    for (const TControlePedido& c : ControlesPedido()) {
        QObject* obj = nullptr;
        QWidget* w = nullptr;
        switch (c.Tipo) {
        case T::Botao: {
            auto* b = new QPushButton(c.Texto);
            b->setAutoDefault(false);
            // the item toolbar's buttons leave the focus where it is, in the grid or the code box
            if (c.Pai == QLatin1String("tbItens")) b->setFocusPolicy(Qt::NoFocus);
            w = b;
            break;
        }
        case T::Rotulo:
            w = new QLabel(c.Texto);
            break;
        case T::Edicao:
        case T::Memo:
        case T::Combo:
        case T::Marcacao:
        case T::Grade:
            w = CriaControle(dm, c);
            // The mark is set for all five types, although edits and memos are also made read-only
            // directly. For combos and check boxes it is what SomenteLeitura reads and what makes
            // eventFilter swallow mouse input.
            if (c.SoLeitura) w->setProperty(PropSomenteLeitura, true);
            // Largura counts characters, measured by the width of the digit 0, plus 16 pixels for
            // the frame and inner space. With digits 7 pixels wide, a Largura of 10 gives a
            // minimum of 7 * 10 + 16 = 86 pixels. Zero leaves the width to the layout.
            if (c.Largura > 0)
                w->setMinimumWidth(w->fontMetrics().horizontalAdvance(QLatin1Char('0')) * c.Largura + 16);
            break;
        case T::Imagem: {
            auto* l = new QLabel;
            l->setAlignment(Qt::AlignCenter);
            w = l;
            break;
        }
        case T::Painel: {
            w = c.Texto.isEmpty() ? new QWidget : new QGroupBox(c.Texto);
            TConteiner cont;
            cont.Widget = w;
            // The container is stored by value, so NovoLayout has to fill it before the insert.
            // The other way round the hash would hold a copy without a layout, and the panel's
            // children would not be placed.
            NovoLayout(w, c.Disposicao, cont)->setContentsMargins(2, 2, 2, 2);
            conteineres.insert(c.Nome, cont);
            break;
        }
        case T::Paginas:
            w = new QTabWidget;
            break;
        case T::Pagina: {
            w = new QWidget;
            TConteiner cont;
            cont.Widget = w;
            NovoLayout(w, c.Disposicao, cont);
            conteineres.insert(c.Nome, cont);
            // A page registers itself and skips the common steps below, since the tab widget and
            // not a layout places it. Its parent must be a tab widget from an earlier row; the
            // pointer is used without a check.
            w->setObjectName(c.Nome);
            auto* abas = qobject_cast<QTabWidget*>(controles_.value(c.Pai));
            abas->addTab(w, c.Texto);
            controles_.insert(c.Nome, w);
            continue;
        }
        case T::Menu: {
            if (c.Nome == QLatin1String("PopupMenuPrincipal")) {
                auto* m = new TRBPopupMenu(this);
                if (frmMenu) m->SetDataSource(&frmMenu->SrcConfiguracao, QStringLiteral("RBPATH"));
                m->setObjectName(c.Nome);
                controles_.insert(c.Nome, m);
                continue;
            }
            // The parent is either the popup menu itself or an entry registered as a QAction. If
            // entry A has child B, temFilhos made A with addMenu and its menuAction was
            // registered, so B finds A here as an action and adds itself to A's submenu.
            QObject* pai = controles_.value(c.Pai);
            QMenu* menu = qobject_cast<QMenu*>(pai);
            if (!menu)
                if (auto* a = qobject_cast<QAction*>(pai)) menu = a->menu();
            QAction* a = nullptr;
            if (temFilhos.value(c.Nome))
                a = menu->addMenu(c.Texto)->menuAction();
            else
                a = menu->addAction(c.Texto);
            a->setObjectName(c.Nome);
            controles_.insert(c.Nome, a);
            continue;
        }
        case T::Temporizador: {
            auto* t = new QTimer(this);
            t->setObjectName(c.Nome);
            // The timer ticks once a second but is created stopped. Habilita starts and stops it
            // like any other control that is switched on or off.
            t->setInterval(1000);
            controles_.insert(c.Nome, t);
            continue;
        }
        }
        // Only widgets placed by a layout reach this point; pages, menu entries and timers have
        // registered themselves and continued with the next row.
        obj = w;
        w->setObjectName(c.Nome);
        controles_.insert(c.Nome, obj);

        // into its container
        QWidget* rotulo = nullptr;
        if (LevaRotulo(c.Tipo) && !c.Texto.isEmpty()) {
            auto* l = new QLabel(c.Texto);
            // A label is registered under its own name only if the row gives it one, which lets
            // the rules address it directly. rotulos_ keeps it under the control's name in both
            // cases, so that Mostra can show and hide the two together.
            if (!c.NomeRotulo.isEmpty()) {
                l->setObjectName(c.NomeRotulo);
                controles_.insert(c.NomeRotulo, l);
            }
            l->setBuddy(w);
            rotulos_.insert(c.Nome, l);
            rotulo = l;
        }
        // Rows without a parent are stacked in the window's own column. A tab widget takes the
        // spare height there, while the others keep their preferred height.
        if (c.Pai.isEmpty()) {
            if (rotulo) raiz.Caixa->addWidget(rotulo);
            raiz.Caixa->addWidget(w, c.Tipo == T::Paginas ? 1 : 0);
            continue;
        }
        if (auto* abas = qobject_cast<QTabWidget*>(controles_.value(c.Pai)); abas && c.Tipo != T::Pagina) {
            // a page control holds only pages
            continue;
        }
        const TConteiner& cont = conteineres[c.Pai];
        // A form puts the label and the control side by side in one row, and a control without a
        // label spans both columns. In a box the label is simply an item placed before its
        // control.
        if (cont.Formulario) {
            if (rotulo)
                cont.Formulario->addRow(rotulo, w);
            else
                cont.Formulario->addRow(w);
        } else if (cont.Caixa) {
            if (rotulo) cont.Caixa->addWidget(rotulo);
            // Grids, tab widgets, memos and the item area take up the spare space of their box.
            // The other controls get no stretch and stay at their preferred size along the box.
            const bool estica = c.Tipo == T::Grade || c.Tipo == T::Paginas || c.Tipo == T::Memo ||
                                c.Nome == QLatin1String("pnAreaItens");
            cont.Caixa->addWidget(w, estica ? 1 : 0);
        }
    }
    // the cell editors: each shows itself in its grid's cells while one of its column is edited
    for (const TControlePedido& c : ControlesPedido()) {
        // This needs a second pass because the grid of an editor may come after it in the table.
        // The editor mark is set even when the row names no column; it makes Saiu ignore the
        // control's focus changes, whose exit then runs when the grid closes the editor.
        if (c.Grade.isEmpty()) continue;
        auto* w = qobject_cast<QWidget*>(controles_.value(c.Nome));
        TwwDBGrid* g = Grade(c.Grade);
        if (!w || !g) continue;
        w->setProperty(PropEditorCelula, true);
        if (!c.ColunaGrade.isEmpty()) g->SetColumnEditor(c.ColunaGrade, w);
    }
    // PosicionaPainelItens turns this box between a row and a column. The row of pnAreaItens
    // therefore needs a box disposition: with a form, Caixa would be null.
    areaItens_ = conteineres.value(QStringLiteral("pnAreaItens")).Caixa;
    // The trailing stretch takes the unused space, so the controls of these panels sit together at
    // the start instead of spreading out. A name without a box layout gives a null Caixa and is
    // skipped.
    for (const char* n : {"tbPrincipal", "tbItens", "tb_Parcelamentos", "pnCabecalho"})
        if (QBoxLayout* l = conteineres.value(QLatin1String(n)).Caixa) l->addStretch(1);
    // the item buttons keep their whole captions: the bar scrolls sideways when the window is narrow
    if (auto* barra = qobject_cast<QWidget*>(controles_.value(QStringLiteral("tbItens")));
        barra && barra->parentWidget() && barra->parentWidget()->layout()) {
        // The minimum widths are what makes the bar scroll. With setWidgetResizable the scroll
        // area fits the bar to its viewport, but not below the bar's minimum, so the buttons would
        // otherwise be squeezed.
        for (QPushButton* b : barra->findChildren<QPushButton*>())
            b->setMinimumWidth(b->sizeHint().width());
        auto* rolagem = new QScrollArea;
        rolagem->setObjectName(QStringLiteral("tbItensRolagem"));
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setWidgetResizable(true);
        rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The height covers the bar and a horizontal scroll bar together, so the buttons are not
        // cut off when the scroll bar appears.
        rolagem->setFixedHeight(barra->sizeHint().height() +
                                rolagem->horizontalScrollBar()->sizeHint().height());
        // replaceWidget hands back the layout item of the replaced widget, and the caller must
        // delete it; the bar itself is not deleted. This has to come before setWidget, which moves
        // the bar into the scroll area, after which parentWidget() would no longer lead to this
        // layout.
        delete barra->parentWidget()->layout()->replaceWidget(barra, rolagem);
        rolagem->setWidget(barra);
    }
    // the amounts of the general page keep the height their boxes need: on a low display the
    // address and observation texts give way down to two lines and scroll
    if (auto* valores = qobject_cast<QWidget*>(controles_.value(QStringLiteral("pnValores"))))
        valores->setSizePolicy(valores->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    // the five totals stand close together, as high as the four rows of the groups beside them
    if (QFormLayout* totais = conteineres.value(QStringLiteral("grpTotais")).Formulario)
        totais->setVerticalSpacing(1);
    // Two text lines plus 8 pixels for frame and margins: with a font 16 pixels high the minimum
    // is 16 * 2 + 8 = 40 pixels.
    for (const char* n : {"DBENDENT", "DBENDCOB", "DBENDFAT", "meObs", "meObsOrc", "meObsCliente",
                          "re_ObservacoesItensGeral"})
        if (auto* texto = qobject_cast<QWidget*>(controles_.value(QLatin1String(n))))
            texto->setMinimumHeight(texto->fontMetrics().height() * 2 + 8);
    // the cell editors live inside the grids' cells; the panels only keep them
    for (const char* n : {"pnEditoresItem", "pnEditoresParcelas"})
        if (auto* w = qobject_cast<QWidget*>(controles_.value(QLatin1String(n)))) w->setVisible(false);
    // Done at the end because findChildren sees only the widgets that exist now. It also reaches
    // inner parts such as the tab bar of Fichario, on which EventoCampanhas depends. A widget
    // created later is not filtered. The window filters itself too, to receive keys while no
    // control has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    installEventFilter(this);
}

// Connects the controls to the operations of TfrmOrder. A control that is missing or of another
// type is skipped without an error; ControlesAusentes is the way to find names that were not
// created. The lambdas use pedido_ at the time of the event, not now.
void TJanelaPedido::Liga() {
    // The name and the member pointer are captured by value because the connection outlives this
    // call. Passing the name on lets one operation serve several controls, as btnOkClick does for
    // the button and the menu entries.
    auto clique = [this](const char* nome, void (TfrmOrder::*acao)(const QString&)) {
        const QString n = QLatin1String(nome);
        if (auto* b = Controle<QAbstractButton>(n))
            connect(b, &QAbstractButton::clicked, this,
                    [this, n, acao] { Protegido(this, [&] { ((*pedido_).*acao)(n); }); });
    };
    clique("btnBusca", &TfrmOrder::btnBuscaClick);
    clique("BtnNovo", &TfrmOrder::BtnNovoClick);
    clique("BtnDesfaz", &TfrmOrder::BtnDesfazClick);
    clique("btnCopia", &TfrmOrder::btnCopiaClick);
    clique("btnCupom", &TfrmOrder::btnCupomClick);
    clique("btnBuscaHistoricoVendaSimplificado", &TfrmOrder::btnBuscaHistoricoVendaSimplificadoClick);
    if (auto* ok = Controle<QAbstractButton>(QStringLiteral("btnOk")))
        connect(ok, &QAbstractButton::clicked, this, [this] {
            const TCursorEspera espera; // the save takes seconds; its dialogs show the usual cursor
            Protegido(this, [&] { pedido_->btnOkClick(QStringLiteral("btnOk")); });
        });
    clique("btnDETKIT", &TfrmOrder::btnDETKITClick);
    clique("btnInserirTinta", &TfrmOrder::btnInserirTintaClick);
    clique("BtnSelfColor", &TfrmOrder::BtnSelfColorClick);
    if (auto* menu = Controle<QMenu>(QStringLiteral("PopupMenuPrincipal"))) {
        connect(menu, &QMenu::aboutToShow, this,
                [this] { Protegido(this, [&] { pedido_->PopupMenuPrincipalPopup(); }); });
        for (QAction* a : menu->findChildren<QAction*>()) {
            // The search also returns entries of submenus. One that opens a submenu performs
            // nothing itself, and one without a name could not tell btnOkClick which kind of save
            // was chosen, so both are passed over.
            if (a->menu() || a->objectName().isEmpty()) continue;
            const QString n = a->objectName();
            connect(a, &QAction::triggered, this, [this, n] {
                const TCursorEspera espera; // the save takes seconds; its dialogs show the usual cursor
                Protegido(this, [&] {
                    if (n == QLatin1String("MenuItemAlterarFormatoDav"))
                        pedido_->MenuItemAlterarFormatoDavClick(n);
                    else
                        pedido_->btnOkClick(n);
                });
            });
        }
        // a template item runs the save as "the item it hangs under|its file"
        if (auto* rb = dynamic_cast<TRBPopupMenu*>(menu))
            rb->OnRBEventItem = [this](TRBMenuItem* item) {
                // A template item may lie several submenus deep, so the walk climbs until it meets
                // a menu whose action has a name. Submenus without a name are stepped over.
                QString pai;
                for (auto* m = qobject_cast<QMenu*>(item->parent()); m && pai.isEmpty();
                     m = qobject_cast<QMenu*>(m->parent()))
                    pai = m->menuAction()->objectName();
                // Under MenuItemSalvaDAVImprime, an item with the text "Modelo" and the extension
                // ".abc" gives "MenuItemSalvaDAVImprime|Modelo.abc". btnOkClick receives this in
                // the place of a control name.
                const QString modelo = pai + QLatin1Char('|') + item->text() + item->Extensao;
                Protegido(this, [&] { pedido_->btnOkClick(modelo); });
            };
    }
    if (auto* t = Controle<QTimer>(QStringLiteral("TmrPisca")))
        connect(t, &QTimer::timeout, this, [this] { Protegido(this, [&] { pedido_->TmrPiscaTimer(); }); });
    LigaItens();
    LigaCarga();
    LigaPagamento();
    LigaCampanhas();
    LigaServicos();
    LigaCampos();
}

namespace {

using TAcaoPedido = void (TfrmOrder::*)(const QString&);
using TAcoesPedido = std::vector<std::pair<const char*, TAcaoPedido>>;

// Each button's click runs its operation with the button's name.
void LigaCliques(TJanelaPedido* j, const TAcoesPedido& Acoes) {
    // The pairs are copied before they are captured: Acoes is usually a temporary built for the
    // call, and references into it would dangle at the first click.
    for (const auto& [nome, acao] : Acoes) {
        const QString n = QLatin1String(nome);
        const TAcaoPedido a = acao;
        if (auto* b = j->Controle<QAbstractButton>(n))
            QObject::connect(b, &QAbstractButton::clicked, j,
                             [j, n, a] { Protegido(j, [&] { ((j->Pedido()).*a)(n); }); });
    }
}

// Each combo's choice runs its operation with the combo's name.
void LigaListas(TJanelaPedido* j, const TAcoesPedido& Acoes) {
    // QComboBox::activated is emitted for the user's choice, even of the item already selected,
    // and not when code changes the selection. An operation can therefore set the combo without
    // calling itself. A name may be listed twice; Qt then runs its operations in the order of the
    // list.
    for (const auto& [nome, acao] : Acoes) {
        const QString n = QLatin1String(nome);
        const TAcaoPedido a = acao;
        if (auto* c = j->Controle<QComboBox>(n))
            QObject::connect(c, &QComboBox::activated, j,
                             [j, n, a] { Protegido(j, [&] { ((j->Pedido()).*a)(n); }); });
    }
}

// The focus moved between controls of the screen: not to or from the list a field opened, nor
// because another window (a dialog, another program) took or gave back the activation.
bool EntreControles(QEvent* e) {
    // The cast holds only for focus events, so callers must check the type of the event first, as
    // Saiu and Entrou do.
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason;
}

// Leaving a field: the focus went to another control, not into the field's own parts (a grid's
// cell editor, a combo's text).
bool Saiu(QObject* o, QEvent* e) {
    if (e->type() != QEvent::FocusOut || !EntreControles(e)) return false;
    // a cell editor is left when its grid closes it (TJanelaPedido::SaidaDoControle)
    if (o->property(PropEditorCelula).toBool()) return false;
    // When FocusOut arrives, QApplication::focusWidget() already names the new holder. If it lies
    // inside the control, as the inner editor of a grid does, the control has not been left. If
    // there is no new holder, it counts as left.
    auto* w = qobject_cast<QWidget*>(o);
    QWidget* novo = QApplication::focusWidget();
    return !(w && novo && w->isAncestorOf(novo));
}

// Entering a field from another control.
bool Entrou(QEvent* e) {
    return e->type() == QEvent::FocusIn && EntreControles(e);
}

// The operation of the control the event came to, when it is one of Acoes.
void Despacha(TJanelaPedido* j, const TAcoesPedido& Acoes, QObject* o) {
    // The first entry with the object's name runs and the search ends; a control that is not in
    // the list is ignored. Within one table a second entry for the same name would therefore never
    // run.
    const QString nome = o->objectName();
    for (const auto& [controle, acao] : Acoes)
        if (nome == QLatin1String(controle)) {
            const TAcaoPedido a = acao;
            Protegido(j, [&] { ((j->Pedido()).*a)(nome); });
            return;
        }
}

// The loading group's field handlers: leaving a field, entering one.
const TAcoesPedido SaidasCarga = {
    {"EditCodigo", &TfrmOrder::EditCodigoExit},  {"edNumBlo", &TfrmOrder::EditCodigoExit},
    {"ed_Placas", &TfrmOrder::ed_PlacasExit},    {"CB_SERIE", &TfrmOrder::CB_SERIEExit},
    {"DBCODGUI", &TfrmOrder::DBCODGUIExit},      {"DBFILGUI", &TfrmOrder::DBFILGUIExit},
    {"cb_OrigemVenda", &TfrmOrder::DBFILGUIExit}};
// Entering cb_CodCli is handled here, while leaving it belongs to SaidasCampos. Each focus event
// is offered to both groups, so this works, but a name placed in the exit tables of two groups
// would run both exits.
const TAcoesPedido EntradasCarga = {{"cb_CodCli", &TfrmOrder::cb_CodCliEnter},
                                    {"cb_FilCli", &TfrmOrder::cb_FilCliEnter}};

} // namespace

// The item toolbar's buttons and the notices beside the quantity and the invoice data: each click
// runs the same operation as its key.
void TJanelaPedido::LigaItens() {
    LigaCliques(this, {{"BtnInserir", &TfrmOrder::BtnInserirClick},
                       {"bt_MarcarTodos", &TfrmOrder::bt_MarcarTodosClick},
                       {"bt_DesmarcarTodos", &TfrmOrder::bt_DesmarcarTodosClick},
                       {"bt_InverteSelecao", &TfrmOrder::bt_InverteSelecaoClick},
                       {"bt_Replicar", &TfrmOrder::bt_ReplicarClick},
                       {"BtnCancela", &TfrmOrder::BtnCancelaClick},
                       {"BtnHistorico", &TfrmOrder::BtnHistoricoClick},
                       {"BtnRef", &TfrmOrder::BtnRefClick},
                       {"BtnSugPro", &TfrmOrder::BtnSugProClick},
                       {"BtnLuc", &TfrmOrder::BtnLucClick},
                       {"btnObservacao", &TfrmOrder::btnObservacaoClick},
                       {"btPlano", &TfrmOrder::btPlanoClick},
                       {"btAlteraEntrega", &TfrmOrder::btAlteraEntregaClick},
                       {"btnInserirItemListaPresente", &TfrmOrder::btnInserirItemListaPresenteClick},
                       {"bt_AvisaDivergenciaEstado", &TfrmOrder::bt_AvisaDivergenciaEstadoClick},
                       {"bt_AvisaDivergenciaEstado2", &TfrmOrder::bt_AvisaDivergenciaEstadoClick},
                       {"bt_frete_explicacao", &TfrmOrder::bt_frete_explicacaoClick}});
    // a cell editor closed by its grid (Tab, Enter, a click elsewhere) is the control left;
    // Down on the last line appends one as the insert button does, and the new line starts at
    // its code
    for (const char* nome : {"gd_Item", "gd_Parcelas"})
        if (TwwDBGrid* g = Grade(QLatin1String(nome)))
            g->OnCellEditorClosed = [this](TwwDBGrid*, const QString&, QWidget* editor) {
                // The editor must be the very object registered under its name, which leaves out
                // editors that the grid made for itself. As Saiu ignores marked cell editors, this
                // call is what runs their exit operations.
                if (editor && controles_.value(editor->objectName()) == editor) SaidaDoControle(editor);
            };
    if (TwwDBGrid* g = Grade(QStringLiteral("gd_Item"))) {
        g->KeyOptions |= dgAllowInsert;
        g->OnAppendRow = [this](TwwDBGrid*) {
            if (!pedido_->InsercaoItensPermitida) return; // the last line still waits for its quantity
            Protegido(this, [&] {
                // Both steps share one Protegido call, so an exception in the insertion also skips
                // the column change. The column comes second because DefineColunaAtual keeps
                // whatever row is current when it runs.
                pedido_->BtnInserirClick(QStringLiteral("gd_Item"));
                DefineColunaAtual(QStringLiteral("gd_Item"), QStringLiteral("REFPRO"));
            });
        };
    }
}

// The loading group's events: clicks, choices in lists, the page change, leaving and entering
// fields (eventFilter) and the keys of the digits-only fields (Tecla).
void TJanelaPedido::LigaCarga() {
    LigaCliques(this, {{"rbEnviar", &TfrmOrder::rbEnviarClick},
                       {"rbNaoEnviar", &TfrmOrder::rbNaoEnviarClick},
                       {"ch_AltSit", &TfrmOrder::ch_AltSitClick}});
    LigaListas(this, {{"lc_Estoque", &TfrmOrder::lc_EstoqueCloseUp},
                      {"lc_ambiente", &TfrmOrder::lc_ambienteCloseUp},
                      {"DBCHVEND", &TfrmOrder::DBCHVENDCloseUp},
                      {"cb_FilCli", &TfrmOrder::cb_FilCliCloseUp},
                      {"cbTipOrc", &TfrmOrder::cbTipOrcCloseUp}});
    // leaving the items tab runs its exit before the page change; showing it runs its enter after
    if (auto* f = Controle<QTabWidget>(QStringLiteral("Fichario"))) {
        // currentChanged reports only the new page, so the name of the one shown before is
        // remembered here, starting with the page shown now.
        paginaAnterior_ = f->currentWidget() ? f->currentWidget()->objectName() : QString();
        connect(f, &QTabWidget::currentChanged, this, [this, f] {
            const QString itens = QStringLiteral("FichaItens");
            const QString atual = f->currentWidget() ? f->currentWidget()->objectName() : QString();
            // The stored page is replaced before any operation runs, so if one of them changes the
            // page again, the nested call sees the right predecessor. Going from FichaItens to
            // another page runs FichaItensExit and then FicharioChange; coming back runs
            // FicharioChange and then FichaItensEnter.
            const QString anterior = std::exchange(paginaAnterior_, atual);
            if (anterior == itens && atual != itens) Protegido(this, [&] { pedido_->FichaItensExit(itens); });
            Protegido(this, [&] { pedido_->FicharioChange(QStringLiteral("Fichario")); });
            if (atual == itens && anterior != itens)
                Protegido(this, [&] { pedido_->FichaItensEnter(itens); });
            // a page shown from the keyboard is typed into at once: when no control of the screen
            // kept the focus it goes to the page's first control that takes it
            if (QWidget* pagina = f->currentWidget(); pagina && QApplication::focusWidget() == this)
                FocaPrimeiroDe(pagina);
        });
    }
}

// Runs the operations tied to a focus change and returns false, so the event goes on to the other
// groups and to the control itself. The busy cursor lives until the end of the block, which covers
// the whole exit operation.
bool TJanelaPedido::EventoCarga(QObject* o, QEvent* e) {
    if (Saiu(o, e)) {
        // a document opened by its number takes seconds on a loaded machine: the busy cursor says so
        TCursorEspera espera;
        Despacha(this, SaidasCarga, o);
    }
    if (Entrou(e)) Despacha(this, EntradasCarga, o);
    return false;
}

namespace {

// The payment group's field handlers: leaving a field.
const TAcoesPedido SaidasPagamento = {{"ed_Entrada", &TfrmOrder::ed_EntradaExit},
                                      {"ed_Vezes", &TfrmOrder::ed_VezesExit},
                                      {"ed_Saldo", &TfrmOrder::ed_SaldoExit},
                                      {"ed_QtdParEnt", &TfrmOrder::ed_QtdParEntExit},
                                      {"ed_PriPar", &TfrmOrder::ed_PriParExit},
                                      {"ed_SegPar", &TfrmOrder::ed_SegParExit},
                                      {"ed_Desconto", &TfrmOrder::ed_DescontoExit},
                                      {"ed_Desconto2", &TfrmOrder::ed_DescontoExit},
                                      {"ed_DescontoPer", &TfrmOrder::ed_DescontoPerExit},
                                      {"ed_DescontoPer2", &TfrmOrder::ed_DescontoPerExit},
                                      {"ed_Acrescimo", &TfrmOrder::ed_AcrescimoExit},
                                      {"ed_Acrescimo2", &TfrmOrder::ed_AcrescimoExit},
                                      {"ed_AcrescimoPer", &TfrmOrder::ed_AcrescimoPerExit},
                                      {"ed_AcrescimoPer2", &TfrmOrder::ed_AcrescimoPerExit}};

} // namespace

// The payment group's events: the plan and means-of-payment combos, the buttons of the
// instalment page and of the discount boxes, the instalment grid and leaving the payment fields.
void TJanelaPedido::LigaPagamento() {
    // The four explanation buttons share one operation, which receives the name of the button
    // clicked.
    LigaCliques(this, {{"bt_DescExplicacao", &TfrmOrder::bt_DescExplicacaoClick},
                       {"bt_Desc2Explicacao", &TfrmOrder::bt_DescExplicacaoClick},
                       {"bt_AcrExplicacao", &TfrmOrder::bt_DescExplicacaoClick},
                       {"bt_Acr2Explicacao", &TfrmOrder::bt_DescExplicacaoClick},
                       {"bt_MarcarTodosParcelamentos", &TfrmOrder::bt_MarcarTodosParcelamentosClick},
                       {"bt_DesmarcarTodosParcelamentos", &TfrmOrder::bt_DesmarcarTodosParcelamentosClick},
                       {"bt_InverteSelecaoParcelamentos", &TfrmOrder::bt_InverteSelecaoParcelamentosClick},
                       {"bt_ReplicarParcelamentos", &TfrmOrder::bt_ReplicarParcelamentosClick}});
    LigaListas(this, {{"cb_Plano", &TfrmOrder::cb_PlanoCloseUp}, {"DBTIPMEI", &TfrmOrder::DBTIPMEICloseUp}});
    // Unlike the item grid, this one does not look at CampoAlteradoDesligado, so the formatting of
    // the item lines has no influence on its field rules.
    if (TwwDBGrid* g = Grade(QStringLiteral("gd_Parcelas")))
        g->OnFieldChanged = [this](TwwDBGrid*, TField* f) {
            Protegido(this, [&] { pedido_->gd_ParcelasFieldChanged(f); });
        };
}

bool TJanelaPedido::EventoPagamento(QObject* o, QEvent* e) {
    if (Saiu(o, e)) Despacha(this, SaidasPagamento, o);
    return false;
}

void TJanelaPedido::LigaCampanhas() {
    LigaCliques(this, {{"bt_InsSrv", &TfrmOrder::bt_InsSrvClick}});
    // the line's observation: "Salvar e Sair" (Ctrl+Enter, or in the editor's menu) keeps the
    // text in the line and goes back to the item grid
    if (auto* obs = Controle<QPlainTextEdit>(QStringLiteral("re_Observ"))) {
        auto* salva = new QAction(QStringLiteral("Salvar e Sair"), obs);
        salva->setObjectName(QStringLiteral("re_ObservMenuSaveAndExit"));
        salva->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
        // With the widget context the keys work only while the text box itself has the focus, so
        // Ctrl+Enter elsewhere does not end the observation. Adding the action to the box is what
        // makes its shortcuts active; the main and the keypad Enter are separate keys and both are
        // listed.
        salva->setShortcutContext(Qt::WidgetShortcut);
        obs->addAction(salva);
        connect(salva, &QAction::triggered, this, [this] {
            Protegido(this, [&] { pedido_->re_ObservMenuSaveAndExitClick(QStringLiteral("re_Observ")); });
            if (TwwDBGrid* g = Grade(QStringLiteral("gd_Item"))) g->setFocus();
        });
        obs->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(obs, &QWidget::customContextMenuRequested, this, [obs, salva](const QPoint& p) {
            // createStandardContextMenu gives the menu to the caller, hence the unique_ptr; exec
            // blocks, so the menu lives until it closes. The added action belongs to the text box
            // and not to the menu, and so survives for the next time.
            std::unique_ptr<QMenu> menu(obs->createStandardContextMenu());
            menu->addSeparator();
            menu->addAction(salva);
            menu->exec(obs->mapToGlobal(p));
        });
    }
    // the user's choice only: the combo also follows the line when the grid moves
    LigaListas(this,
               {{"cb_TIPPAG", &TfrmOrder::cb_TIPPAGCloseUp}, {"cbTecnico", &TfrmOrder::cbTecnicoChange}});
}

void TJanelaPedido::LigaServicos() {
    LigaCliques(this, {{"bt_DelSrv", &TfrmOrder::bt_DelSrvClick},
                       {"bt_SrvAdicional", &TfrmOrder::bt_SrvAdicionalClick},
                       {"bt_ExcluirSrvAdicional", &TfrmOrder::bt_ExcluirSrvAdicionalClick}});
    if (TwwDBGrid* g = Grade(QStringLiteral("gd_SrvAdicionais"))) {
        g->OnFieldChanged = [this](TwwDBGrid*, TField* f) {
            Protegido(this, [&] { pedido_->gd_SrvAdicionaisFieldChanged(f); });
        };
        // another current row: the cancel button and the editable columns follow the row's state
        if (g->selectionModel()) {
            const QString nome = g->objectName();
            // A move to another row emits both signals, so the row rule and the cell rule both
            // run. A move within the row runs the cell rule alone.
            connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this, nome] { Protegido(this, [&] { pedido_->gd_SrvAdicionaisRowChanged(nome); }); });
            connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this,
                    [this, nome] { Protegido(this, [&] { pedido_->gd_SrvAdicionaisCellChanged(nome); }); });
        }
        g->OnCalcCellColors = [this](TwwDBGrid*, TField* f, int linha, QColor& fonte, QColor& fundo, QFont&) {
            // Each cell starts from black on the window colour, and both results are written back.
            // The colours the grid proposed serve only as the second argument of CorQt, unlike in
            // the item grid, where an unchanged colour is left alone.
            TColor corFundo = clWindow, corFonte = clBlack;
            pedido_->gd_SrvAdicionaisCalcCellColors(f, false, corFundo, corFonte, linha);
            fundo = CorQt(corFundo, fundo);
            fonte = CorQt(corFonte, fonte);
        };
        // the state column shows its picture instead of its letter
        g->OnCalcCellIcon = [this](TwwDBGrid*, TField* f, int linha) {
            // There is no filter by field name here, so the rule itself must answer with a
            // negative index for each column that shows no picture.
            const int indice = pedido_->gd_SrvAdicionaisDrawDataCell(f, linha);
            return indice < 0 ? QIcon() : DUMMY().img_forms_cor_16.Icon(indice);
        };
    }
}

// The group has a single field with an exit, so its name is compared directly instead of through a
// table. SaidaDoControle repeats the call for the time the field serves as a cell editor.
bool TJanelaPedido::EventoServicos(QObject* o, QEvent* e) {
    if (Saiu(o, e) && o->objectName() == QLatin1String("cdEquipamento"))
        Protegido(this, [&] { pedido_->cdEquipamentoExit(QStringLiteral("cdEquipamento")); });
    return false;
}

// Handles three unrelated events: leaving the purchase order field, the showing of two observation
// pages, and a request for another page of Fichario. It returns true only in the last case, where
// the tab bar must not act on the event itself.
bool TJanelaPedido::EventoCampanhas(QObject* o, QEvent* e) {
    if (Saiu(o, e) && o->objectName() == QLatin1String("db_NUMPEDCOM")) {
        Protegido(this, [&] { pedido_->db_NUMPEDCOMExit(QStringLiteral("db_NUMPEDCOM")); });
        return false;
    }
    if (e->type() == QEvent::Show) {
        if (o->objectName() == QLatin1String("tsObsVenda"))
            Protegido(this, [&] { pedido_->tsObsVendaShow(QStringLiteral("tsObsVenda")); });
        else if (o->objectName() == QLatin1String("atObsOrc"))
            Protegido(this, [&] { pedido_->atObsOrcShow(QStringLiteral("atObsOrc")); });
        return false;
    }
    // the tab widget changes its page without asking: a click on another tab of the page
    // control is put to the items tab's check first, and a refused change never shows the page
    auto* fichario = Controle<QTabWidget>(QStringLiteral("Fichario"));
    // Events of the tab bar arrive here because Monta put the filter on inner widgets too. Only
    // Fichario is guarded; other tab widgets change their pages freely.
    if (!fichario || o != fichario->tabBar()) return false;
    int aba = -1;
    if (e->type() == QEvent::MouseButtonPress)
        aba = fichario->tabBar()->tabAt(static_cast<QMouseEvent*>(e)->position().toPoint());
    else if (e->type() == QEvent::Shortcut) // a tab's Alt shortcut
        for (int i = 0; i < fichario->count(); ++i)
            if (QKeySequence::mnemonic(fichario->tabText(i)) == static_cast<QShortcutEvent*>(e)->key())
                aba = i;
    // A click beside the tabs leaves aba at -1, and one on the current tab asks for no change;
    // both go on to the tab bar. Otherwise the event is swallowed whatever the answer, because the
    // bar would change the page on its own and a refusal would have no effect.
    if (aba >= 0 && aba != fichario->currentIndex()) {
        bool permite = true;
        Protegido(this, [&] { pedido_->FicharioChanging(permite); });
        // the check may have shown or hidden tabs: the page clicked is shown by its index
        if (permite) fichario->setCurrentIndex(aba);
        return true;
    }
    return false;
}

namespace {

// The fields' exit and enter handlers not of another group.
const TAcoesPedido SaidasCampos = {{"cb_CodCli", &TfrmOrder::cb_CodCliExit},
                                   {"cb_EndDestino", &TfrmOrder::cb_EndDestinoExit},
                                   {"cb_EndCobranca", &TfrmOrder::cb_EndCobrancaExit},
                                   {"cb_EndFatura", &TfrmOrder::cb_EndFaturaExit},
                                   {"ed_Frete", &TfrmOrder::ed_FreteExit},
                                   {"DBCODVEI", &TfrmOrder::DBCODVEIExit},
                                   {"DBFILTRA", &TfrmOrder::DBFILTRAExit},
                                   {"DBCODTRA", &TfrmOrder::DBCODTRAExit},
                                   {"DBPLACAT", &TfrmOrder::DBPLACATExit},
                                   {"ed_Codigo", &TfrmOrder::ed_CodigoExit},
                                   {"cb_PesDescricao", &TfrmOrder::cb_PesDescricaoExit},
                                   {"edReferencia", &TfrmOrder::edReferenciaExit},
                                   {"cb_IorTipent", &TfrmOrder::cb_IorTipentExit},
                                   {"cbTipPgt", &TfrmOrder::cbTipPgtExit},
                                   {"dbQTDITE", &TfrmOrder::CalculaDuracaoDoRemedio},
                                   {"dbAPLICA", &TfrmOrder::CalculaDuracaoDoRemedio},
                                   {"dbREPETE", &TfrmOrder::CalculaDuracaoDoRemedio},
                                   {"dbPeriod2", &TfrmOrder::CalculaDuracaoDoRemedio},
                                   {"meObs", &TfrmOrder::meObsExit},
                                   {"meObsOrc", &TfrmOrder::meObsOrcExit}};
const TAcoesPedido EntradasCampos = {{"cb_PesDescricao", &TfrmOrder::cb_PesDescricaoEnter}};

// The search buttons of the edit boxes.
const TAcoesPedido BuscasCampos = {
    {"cb_CodCli", &TfrmOrder::cb_CodCliCustomDlg}, {"DBCODGUI", &TfrmOrder::DBCODGUICustomDlg},
    {"DBCODTRA", &TfrmOrder::DBCODTRACustomDlg},   {"DBPLACAT", &TfrmOrder::DBPLACATCustomDlg},
    {"dbDESFON", &TfrmOrder::dbDESFONCustomDlg},   {"ed_Codigo", &TfrmOrder::ed_CodigoCustomDlg},
    {"db_NUMLOT", &TfrmOrder::db_NUMLOTCustomDlg}, {"dbCODCRM", &TfrmOrder::dbCODCRMCustomDlg},
    {"dbNUMRCT", &TfrmOrder::dbNUMRCTCustomDlg},   {"cdEquipamento", &TfrmOrder::cdEquipamentoCustomDlg}};

// The lists refilled before they open.
const TAcoesPedido AberturasCampos = {{"cb_Transpor", &TfrmOrder::cb_TransporDropDown},
                                      {"cb_IorTipent", &TfrmOrder::cb_IorTipentDropDown},
                                      {"cb_Plano", &TfrmOrder::cb_PlanoBeforeDropDown},
                                      {"cb_PesDescricao", &TfrmOrder::cb_PesDescricaoBeforeDropDown}};

// The fields' own key-down handlers, after the form's.
using TTeclaPedido = void (TfrmOrder::*)(int&, Qt::KeyboardModifiers);
// These handlers take the key by reference: one that sets it to 0 marks it as used, and Tecla then
// keeps it from the control.
const std::vector<std::pair<const char*, TTeclaPedido>> TeclasCampos = {
    {"ed_Codigo", &TfrmOrder::ed_CodigoKeyDown},
    {"cb_PesDescricao", &TfrmOrder::cb_PesDescricaoKeyDown},
    {"cb_Plano", &TfrmOrder::cb_PlanoKeyDown}};

// Called after FormKeyDown and only if that left the key standing, so the form's shortcuts take
// precedence over those of the field.
void TeclaCampo(TfrmOrder& Pedido, const QString& Nome, int& Tecla, Qt::KeyboardModifiers Estado) {
    for (const auto& [controle, acao] : TeclasCampos)
        if (Nome == QLatin1String(controle)) (Pedido.*acao)(Tecla, Estado);
}

// The three dots of an edit box's search button.
QIcon IconeBusca() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("..."));
    return QIcon(p);
}

} // namespace

void TJanelaPedido::LigaCampos() {
    LigaCliques(this, {{"ck_Televendas", &TfrmOrder::ck_TelevendasClick},
                       {"ck_FreteManual", &TfrmOrder::ck_FreteManualClick}});
    // a choice in the header's delivery types is its change, then its close-up
    LigaListas(this, {{"cb_TabPre", &TfrmOrder::cb_TabPreCloseUp},
                      {"cb_Transpor", &TfrmOrder::cb_TransporChange},
                      {"cb_Transpor", &TfrmOrder::cb_TransporCloseUp},
                      {"cb_IorTipent", &TfrmOrder::cb_IorTipentCloseUp},
                      {"cbTipPgt", &TfrmOrder::cbTipPgtCloseUp},
                      {"DBCODVEI", &TfrmOrder::DBCODVEICloseUp},
                      {"cb_EndDestino", &TfrmOrder::cb_EndDestinoCloseUp},
                      {"cb_EndCobranca", &TfrmOrder::cb_EndCobrancaCloseUp},
                      {"cb_EndFatura", &TfrmOrder::cb_EndFaturaCloseUp}});
    for (const auto& [nome, acao] : BuscasCampos) {
        const QString n = QLatin1String(nome);
        const TAcaoPedido a = acao;
        auto* caixa = Controle<QLineEdit>(n);
        if (!caixa) continue;
        QAction* busca = caixa->addAction(IconeBusca(), QLineEdit::TrailingPosition);
        // The search action is named after its box, so cb_CodCli gets cb_CodCliBusca. It is not
        // entered in controles_, so the methods that take a control name do not find it; the
        // operation receives the name of the box.
        busca->setObjectName(n + QStringLiteral("Busca"));
        connect(busca, &QAction::triggered, this,
                [this, n, a] { Protegido(this, [&] { ((*pedido_).*a)(n); }); });
    }
    for (const auto& [nome, acao] : AberturasCampos) {
        const QString n = QLatin1String(nome);
        const TAcaoPedido a = acao;
        // OnDropDown holds a single callback, so a second entry for the same combo in
        // AberturasCampos would replace the first, unlike the entries of LigaListas, which add up.
        if (auto* c = Controle<TMapListCombo>(n))
            c->OnDropDown = [this, n, a] { Protegido(this, [&] { ((*pedido_).*a)(n); }); };
    }
    // the number of instalments as it is typed
    if (auto* vezes = Controle<QLineEdit>(QStringLiteral("ed_Vezes")))
        connect(vezes, &QLineEdit::textEdited, this,
                [this] { Protegido(this, [&] { pedido_->ed_VezesChange(QStringLiteral("ed_Vezes")); }); });
    // the first due date once typed: the box has written it into the document by then
    if (auto* primeira = Controle<QLineEdit>(QStringLiteral("ed_PriPar"))) {
        // editingFinished comes on Enter and again when the focus leaves, even if nothing was
        // typed. The flag is raised by typing and taken down by the first run: typing a date,
        // pressing Enter and then Tab calls ed_PriParChange once. Both lambdas outlive this
        // method, so they share the flag through a shared_ptr.
        auto digitada = std::make_shared<bool>(false);
        connect(primeira, &QLineEdit::textEdited, this, [digitada] { *digitada = true; });
        connect(primeira, &QLineEdit::editingFinished, this, [this, digitada] {
            if (!std::exchange(*digitada, false)) return;
            Protegido(this, [&] { pedido_->ed_PriParChange(QStringLiteral("ed_PriPar")); });
        });
    }
    if (TwwDBGrid* g = Grade(QStringLiteral("gd_Parcelas")); g && g->selectionModel())
        connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
            Protegido(this, [&] { pedido_->gd_ParcelasCellChanged(QStringLiteral("gd_Parcelas")); });
        });
    // the item grid is left when the focus goes from it, or from its cell editor, to another control
    focoGrade_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* anterior, QWidget* atual) {
        // A change with no widget on one side, as when the window loses the activation, is not a
        // move between controls. A target outside this window, such as a dialog, does not count
        // either, and after closing nothing runs any more. Moving from the grid into its own cell
        // editor is not leaving it.
        if (!anterior || !atual || fechada_ || !isAncestorOf(atual)) return;
        auto* grade = Grade(QStringLiteral("gd_Item"));
        const auto dentro = [grade](QWidget* w) { return w == grade || grade->isAncestorOf(w); };
        if (!grade || !dentro(anterior) || dentro(atual)) return;
        Protegido(this, [&] { pedido_->gd_ItemExit(QStringLiteral("gd_Item")); });
    });
}

// Handles the remaining fields and the click on the picture, which is a plain label without a
// clicked signal and so has to be watched through its mouse release. The result is false, leaving
// the event to the control.
bool TJanelaPedido::EventoCampos(QObject* o, QEvent* e) {
    if (Saiu(o, e)) Despacha(this, SaidasCampos, o);
    if (Entrou(e)) Despacha(this, EntradasCampos, o);
    // a click on the product's picture searches a document, as the search button does
    if (e->type() == QEvent::MouseButtonRelease && o->objectName() == QLatin1String("IMGPRO") &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        Protegido(this, [&] { pedido_->btnBuscaClick(QStringLiteral("IMGPRO")); });
    return false;
}

// Runs the exit operation of a cell editor that its grid has closed. The tables are the ones the
// focus handlers use, so an exit table added for another group must be listed here as well if its
// fields can be edited in a cell.
void TJanelaPedido::SaidaDoControle(QObject* o) {
    Despacha(this, SaidasCarga, o);
    Despacha(this, SaidasPagamento, o);
    Despacha(this, SaidasCampos, o);
    if (o->objectName() == QLatin1String("cdEquipamento"))
        Protegido(this, [&] { pedido_->cdEquipamentoExit(QStringLiteral("cdEquipamento")); });
}

// Writes the text of a bound edit or memo to its field. Controls of other kinds have nothing
// pending and give true. A false result means that Protegido reported a failure, and eventFilter
// then does not run the exit operations, which would read a field without the new text.
bool TJanelaPedido::GravaPendente(QObject* o) {
    auto* e = dynamic_cast<TDBEdit*>(o);
    auto* m = dynamic_cast<TDBMemo*>(o);
    if (!e && !m) return true;
    return Protegido(this, [&] {
        if (e) e->UpdateRecord();
        if (m) m->UpdateRecord();
    });
}

void TJanelaPedido::FechaEdicaoCelula() {
    for (const char* nome : {"gd_Item", "gd_Parcelas", "gd_SrvAdicionais"})
        if (TwwDBGrid* g = Grade(QLatin1String(nome)); g && g->CellEditor()) {
            // Read before FinishEditing, since closing the editor takes the focus away from it.
            // The focus goes back to the grid only if the editor had it, so that finishing a cell
            // does not pull the focus from another control.
            const bool tinhaFoco = g->CellEditor()->hasFocus();
            g->FinishEditing();
            if (tinhaFoco) g->setFocus(Qt::OtherFocusReason);
        }
}

// A key released at the control that has the focus: the form's key-up, then the control's own.
bool TJanelaPedido::TeclaSolta(QObject* o, QKeyEvent* e) {
    QWidget* foco = QApplication::focusWidget();
    // A key event that a control does not accept goes on to its parents, each of which has this
    // filter. The test lets it count once, at the focused control, or at the window when nothing
    // has the focus. Repeats of a key held down are ignored.
    if (e->isAutoRepeat() || (o != foco && !(foco == nullptr && o == this))) return false;
    const int tecla = e->key();
    Protegido(this, [&] {
        pedido_->FormKeyUp(tecla, e->modifiers());
        if (o->objectName() == QLatin1String("DBCODVEI")) pedido_->DBCODVEIKeyUp(tecla);
        if (o->objectName() == QLatin1String("DBTIPMEI")) pedido_->DBTIPMEIKeyUp(tecla);
    });
    return false;
}

// ---- finding controls ----

QObject* TJanelaPedido::Controle(const QString& Nome) const {
    return controles_.value(Nome);
}

TwwDBGrid* TJanelaPedido::Grade(const QString& Nome) const {
    return Controle<TwwDBGrid>(Nome);
}

// Lists the names of the table that Monta did not register, including those of labels. A label
// name on a row without a caption, or of a type that takes no separate label, is reported too. An
// empty list means that each name in the table can be looked up.
QStringList TJanelaPedido::ControlesAusentes() const {
    QStringList r;
    for (const TControlePedido& c : ControlesPedido()) {
        if (!controles_.contains(c.Nome)) r << c.Nome;
        if (!c.NomeRotulo.isEmpty() && !controles_.contains(c.NomeRotulo)) r << c.NomeRotulo;
    }
    return r;
}

// Turns an unknown name into an exception with that name in its text, so the methods below use the
// result without a null check. Controle, by contrast, returns null and suits controls that may be
// absent.
QObject* TJanelaPedido::Exige(const QString& Nome) const {
    QObject* o = controles_.value(Nome);
    if (!o) throw Exception(QStringLiteral("Controle desconhecido na tela do pedido: %1").arg(Nome));
    return o;
}

// Size, maximised state and closing belong to the outer frame: the sub-window when the screen sits
// in the main window, otherwise the screen itself.
QWidget* TJanelaPedido::Janela() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<TJanelaPedido*>(this);
}

namespace {

// The tab of a page, or -1 when the object is not a page.
int Aba(QObject* o, QTabWidget** abas) {
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the grandparent
    // of a page. A control placed on a page has other ancestors at that level and gives -1. abas
    // is written only when a tab widget was found, so callers check the result before using it.
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->parentWidget()) return -1;
    // a page sits in the tab widget's stack
    auto* t = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
    if (!t) return -1;
    *abas = t;
    return t->indexOf(w);
}

} // namespace

// ---- ITelaPedido ----

bool TJanelaPedido::Habilitado(const QString& Controle) const {
    QObject* o = Exige(Controle);
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
    if (auto* t = qobject_cast<QTimer*>(o)) return t->isActive();
    if (auto* m = qobject_cast<QMenu*>(o)) return m->isEnabled();
    auto* w = qobject_cast<QWidget*>(o);
    // Asks for the control's own setting rather than isEnabled(), which is also false when a
    // parent is disabled. A box that was never switched off still counts as enabled inside a
    // disabled panel.
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

// A timer is started or stopped, and an action switched directly. For a page both the tab and the
// page widget are changed; other widgets go straight to setEnabled.
void TJanelaPedido::Habilita(const QString& Controle, bool Sim) {
    QObject* o = Exige(Controle);
    if (auto* a = qobject_cast<QAction*>(o)) return a->setEnabled(Sim);
    if (auto* t = qobject_cast<QTimer*>(o)) return Sim ? t->start() : t->stop();
    QTabWidget* abas = nullptr;
    // a tab bar lays its tabs out again at each change it is given: only a change is given
    if (int i = Aba(o, &abas); i >= 0 && abas->isTabEnabled(i) != Sim) abas->setTabEnabled(i, Sim);
    if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(Sim);
}

bool TJanelaPedido::Visivel(const QString& Controle) const {
    QObject* o = Exige(Controle);
    if (auto* a = qobject_cast<QAction*>(o)) return a->isVisible();
    if (qobject_cast<QTimer*>(o) || qobject_cast<QMenu*>(o)) return true;
    QTabWidget* abas = nullptr;
    if (int i = Aba(o, &abas); i >= 0) return abas->isTabVisible(i);
    // isHidden tells whether the control itself was hidden. A box on a page that is not in front
    // still counts as visible here, while isVisible would say no; PodeFocar uses isVisible for
    // that reason.
    return !qobject_cast<QWidget*>(o)->isHidden();
}

void TJanelaPedido::Mostra(const QString& Controle, bool Sim) {
    QObject* o = Exige(Controle);
    if (auto* a = qobject_cast<QAction*>(o)) return a->setVisible(Sim);
    if (qobject_cast<QTimer*>(o) || qobject_cast<QMenu*>(o)) return;
    QTabWidget* abas = nullptr;
    if (int i = Aba(o, &abas); i >= 0) {
        // A page is shown or hidden through its tab, and the method returns without touching the
        // page widget, whose visibility the tab widget controls as pages change. Timers and menus
        // have no such state and are ignored above.
        if (abas->isTabVisible(i) != Sim) abas->setTabVisible(i, Sim);
        return;
    }
    qobject_cast<QWidget*>(o)->setVisible(Sim);
    // a control's label goes with it
    if (QLabel* l = rotulos_.value(Controle)) l->setVisible(Sim);
}

bool TJanelaPedido::SomenteLeitura(const QString& Controle) const {
    QObject* o = Exige(Controle);
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->isReadOnly();
    if (auto* m = qobject_cast<QPlainTextEdit*>(o)) return m->isReadOnly();
    if (auto* g = qobject_cast<TwwDBGrid*>(o)) return g->ReadOnly();
    return o->property(PropSomenteLeitura).toBool();
}

// A bound edit goes through its own SetReadOnly, so TDBEdit is tested before the plain QLineEdit.
// The property is written for each type, including combos and buttons, which have no read-only
// state in Qt.
void TJanelaPedido::DefineSomenteLeitura(const QString& Controle, bool Sim) {
    QObject* o = Exige(Controle);
    if (auto* e = dynamic_cast<TDBEdit*>(o))
        e->SetReadOnly(Sim);
    else if (auto* l = qobject_cast<QLineEdit*>(o))
        l->setReadOnly(Sim);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(o))
        m->setReadOnly(Sim);
    else if (auto* g = qobject_cast<TwwDBGrid*>(o))
        g->SetReadOnly(Sim);
    // combos and check boxes keep the mark; the key and mouse filter honours it
    o->setProperty(PropSomenteLeitura, Sim);
}

// Returns the colour last given to DefineCor, not the one in the palette, so a rule reads back the
// exact value it set. A control that was never coloured answers clWindow, whatever it shows.
TColor TJanelaPedido::Cor(const QString& Controle) const {
    const QVariant v = Exige(Controle)->property(PropCor);
    return v.isValid() ? v.toInt() : clWindow;
}

void TJanelaPedido::DefineCor(const QString& Controle, TColor Cor) {
    QObject* o = Exige(Controle);
    o->setProperty(PropCor, Cor);
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return;
    QPalette p = w->palette();
    const QColor c = CorQt(Cor, p.color(QPalette::Base));
    // Text boxes paint their background with Base, labels and panels with Window, so both roles
    // are set and the caller need not know the type.
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    // Labels, group boxes and plain widgets do not fill their background by default, and the
    // colour would not be seen. Comparing the meta-object picks exact QWidget instances only,
    // which are the panels and pages made by Monta, and not the classes derived from it.
    if (qobject_cast<QLabel*>(w) || w->metaObject() == &QWidget::staticMetaObject ||
        qobject_cast<QGroupBox*>(w))
        w->setAutoFillBackground(true);
}

TColor TJanelaPedido::CorFonte(const QString& Controle) const {
    const QVariant v = Exige(Controle)->property(PropCorFonte);
    return v.isValid() ? v.toInt() : clBlack;
}

void TJanelaPedido::DefineCorFonte(const QString& Controle, TColor Cor) {
    QObject* o = Exige(Controle);
    o->setProperty(PropCorFonte, Cor);
    if (auto* w = qobject_cast<QWidget*>(o)) {
        QPalette p = w->palette();
        const QColor c = CorQt(Cor, p.color(QPalette::WindowText));
        // Labels draw with WindowText, text boxes with Text and buttons with ButtonText; setting
        // the three roles makes one call work for each of them.
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::Text, c);
        p.setColor(QPalette::ButtonText, c);
        w->setPalette(p);
    }
}

// Reads whatever the type shows as its text: content, caption, title or, for a page, the tab's
// label. Types without a text, such as grids and timers, give an empty string.
QString TJanelaPedido::Texto(const QString& Controle) const {
    QObject* o = Exige(Controle);
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(o)) return m->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(o)) return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
    if (auto* a = qobject_cast<QAction*>(o)) return a->text();
    QTabWidget* abas = nullptr;
    if (int i = Aba(o, &abas); i >= 0) return abas->tabText(i);
    return QString();
}

// Changes made here do not emit textEdited or activated, so the handlers meant for the user's
// input stay quiet and an operation can fill in fields without starting their rules.
void TJanelaPedido::DefineTexto(const QString& Controle, const QString& Texto) {
    QObject* o = Exige(Controle);
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->setText(Texto);
    if (auto* m = qobject_cast<QPlainTextEdit*>(o)) return m->setPlainText(Texto);
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        // An editable combo takes any text. In a fixed list the text must match an item: findText
        // gives -1 for one that is absent, and setCurrentIndex(-1) leaves nothing selected.
        if (c->isEditable()) return c->setEditText(Texto);
        return c->setCurrentIndex(c->findText(Texto));
    }
    if (auto* l = qobject_cast<QLabel*>(o)) return l->setText(Texto);
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->setText(Texto);
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->setTitle(Texto);
    if (auto* a = qobject_cast<QAction*>(o)) return a->setText(Texto);
    QTabWidget* abas = nullptr;
    if (int i = Aba(o, &abas); i >= 0) abas->setTabText(i, Texto);
}

QString TJanelaPedido::Dica(const QString& Controle) const {
    QObject* o = Exige(Controle);
    if (auto* a = qobject_cast<QAction*>(o)) return a->toolTip();
    if (auto* w = qobject_cast<QWidget*>(o)) return w->toolTip();
    return QString();
}

void TJanelaPedido::DefineDica(const QString& Controle, const QString& Dica) {
    QObject* o = Exige(Controle);
    if (auto* a = qobject_cast<QAction*>(o)) return a->setToolTip(Dica);
    if (auto* w = qobject_cast<QWidget*>(o)) w->setToolTip(Dica);
}

bool TJanelaPedido::Marcado(const QString& Controle) const {
    QObject* o = Exige(Controle);
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->isChecked();
    if (auto* a = qobject_cast<QAction*>(o)) return a->isChecked();
    return false;
}

// Qt ignores setChecked on something that is not checkable, so that is turned on first. setChecked
// emits neither clicked nor triggered, so the operation connected to the control does not run.
void TJanelaPedido::Marca(const QString& Controle, bool Sim) {
    QObject* o = Exige(Controle);
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        if (!b->isCheckable()) b->setCheckable(true);
        return b->setChecked(Sim);
    }
    if (auto* a = qobject_cast<QAction*>(o)) {
        if (!a->isCheckable()) a->setCheckable(true);
        a->setChecked(Sim);
    }
}

int TJanelaPedido::MaximoCaracteres(const QString& Controle) const {
    // 32767 is QLineEdit's default maximum and stands for no limit, reported as 0.
    // DefineMaximoCaracteres does the reverse: 0 is stored as 32767 and read back as 0, while 40
    // stays 40. Controls of other types answer 0.
    if (auto* e = qobject_cast<QLineEdit*>(Exige(Controle)))
        return e->maxLength() >= 32767 ? 0 : e->maxLength();
    return 0;
}

void TJanelaPedido::DefineMaximoCaracteres(const QString& Controle, int Maximo) {
    if (auto* e = qobject_cast<QLineEdit*>(Exige(Controle))) e->setMaxLength(Maximo > 0 ? Maximo : 32767);
}

// Like the three methods that follow, this works only on a TMapListCombo. Another registered
// control gives an empty result or ignores the change, while an unknown name throws in Exige.
QStringList TJanelaPedido::Itens(const QString& Combo) const {
    auto* c = dynamic_cast<TMapListCombo*>(Exige(Combo));
    return c ? c->Items() : QStringList();
}

void TJanelaPedido::DefineItens(const QString& Combo, const QStringList& Itens) {
    if (auto* c = dynamic_cast<TMapListCombo*>(Exige(Combo))) c->SetItems(Itens);
}

QString TJanelaPedido::Valor(const QString& Combo) const {
    auto* c = dynamic_cast<TMapListCombo*>(Exige(Combo));
    return c ? c->Value() : QString();
}

void TJanelaPedido::DefineValor(const QString& Combo, const QString& Codigo) {
    if (auto* c = dynamic_cast<TMapListCombo*>(Exige(Combo))) c->SetValue(Codigo);
}

QString TJanelaPedido::PaginaAtiva(const QString& PageControl) const {
    auto* t = qobject_cast<QTabWidget*>(Exige(PageControl));
    return t && t->currentWidget() ? t->currentWidget()->objectName() : QString();
}

// Changes the page directly, so FicharioChanging is not asked; that check belongs to the user's
// clicks and shortcuts. For Fichario, the currentChanged handler set up in LigaCarga still runs.
void TJanelaPedido::AtivaPagina(const QString& Pagina) {
    QTabWidget* abas = nullptr;
    if (int i = Aba(Exige(Pagina), &abas); i >= 0) abas->setCurrentIndex(i);
}

// Climbs from the widget with the focus to the first one registered under its own name. When the
// focus is in an unregistered inner part of a grid, the answer is therefore the grid. Comparing
// the pointer, and not just the name, keeps out an unrelated widget with the same name. The result
// is empty if the focus is nowhere or outside this window.
QString TJanelaPedido::ControleAtivo() const {
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
        if (controles_.value(w->objectName()) == w) return w->objectName();
    return QString();
}

// Needs the control to be really on screen and enabled, parents included. A box on a page that is
// not in front cannot take the focus, although Visivel reports it as visible.
bool TJanelaPedido::PodeFocar(const QString& Controle) const {
    auto* w = qobject_cast<QWidget*>(Exige(Controle));
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

void TJanelaPedido::Foca(const QString& Controle) {
    if (Controle.isEmpty())
        setFocus(); // no control keeps the focus: pending field edits end
    else if (auto* w = qobject_cast<QWidget*>(Exige(Controle)))
        w->setFocus();
}

void TJanelaPedido::ProximoControle() {
    focusNextChild();
}

QStringList TJanelaPedido::Colunas(const QString& Grade) const {
    QObject* o = Exige(Grade);
    if (auto* g = qobject_cast<TwwDBGrid*>(o)) return g->Selected.Lines();
    // a combo keeps the columns of its drop-down list for the list to show
    return o->property(PropColunas).toStringList();
}

void TJanelaPedido::DefineColunas(const QString& Grade, const QStringList& Linhas) {
    QObject* o = Exige(Grade);
    if (auto* g = qobject_cast<TwwDBGrid*>(o)) {
        g->Selected.Assign(Linhas);
        g->ApplySelected();
        return;
    }
    o->setProperty(PropColunas, Linhas);
}

QString TJanelaPedido::ColunaAtual(const QString& Grade) const {
    auto* g = qobject_cast<TwwDBGrid*>(Exige(Grade));
    if (!g) return QString();
    // An invalid current index has column -1, so a grid without a current cell gives an empty
    // name.
    const int c = g->currentIndex().column();
    return c >= 0 && c < g->ColumnCount() ? g->Column(c).FieldName : QString();
}

// Keeps the row and changes only the column; with no current cell the row is -1 and qMax turns it
// into 0. An unknown field leaves the grid as it is. On gd_Item the move emits currentChanged and
// so starts the column rules, unless they are already running.
void TJanelaPedido::DefineColunaAtual(const QString& Grade, const QString& Campo) {
    auto* g = qobject_cast<TwwDBGrid*>(Exige(Grade));
    if (!g || !g->model()) return;
    const int c = g->ColumnIndex(Campo);
    if (c < 0) return;
    const int linha = qMax(0, g->currentIndex().row());
    g->setCurrentIndex(g->model()->index(linha, c));
}

QString TJanelaPedido::Rodape(const QString& Grade, const QString& Campo) const {
    auto* g = qobject_cast<TwwDBGrid*>(Exige(Grade));
    return g ? g->ColumnFooter(Campo) : QString();
}

void TJanelaPedido::DefineRodape(const QString& Grade, const QString& Campo, const QString& Texto) {
    if (auto* g = qobject_cast<TwwDBGrid*>(Exige(Grade))) g->SetColumnFooter(Campo, Texto);
}

void TJanelaPedido::AtualizaGrade(const QString& Grade) {
    if (auto* g = qobject_cast<TwwDBGrid*>(Exige(Grade))) {
        g->UpdateHidden();
        g->viewport()->update();
    }
}

// Arranges the panel beside or below the item grid. "N" hides it, "D" makes a column on the right,
// and any other value a row at the bottom. It can be called again at any time to switch, so each
// arrangement has to undo the sizes set by the one before.
void TJanelaPedido::PosicionaPainelItens(const TPainelItens& Painel) {
    painel_ = Painel;
    auto* itens = Controle<QWidget>(QStringLiteral("pnItens"));
    auto* imagem = Controle<QWidget>(QStringLiteral("pnImage"));
    auto* referencia = Controle<QWidget>(QStringLiteral("pnReferencia"));
    auto* entrega = Controle<QWidget>(QStringLiteral("pnEnt"));
    auto* saldo = Controle<QWidget>(QStringLiteral("pnSaldo"));
    auto* figura = Controle<QWidget>(QStringLiteral("IMGPRO"));
    if (Painel.Posicao == QLatin1String("N")) {
        itens->setVisible(false);
        return;
    }
    auto* caixa = qobject_cast<QBoxLayout*>(itens->layout());
    for (QWidget* w : {imagem, referencia, entrega, saldo})
        caixa->removeWidget(w);
    itens->setVisible(true);
    imagem->setVisible(Painel.Imagem);
    entrega->setVisible(Painel.Entrega);
    referencia->setVisible(true);
    // setFixedWidth and setFixedHeight set both the minimum and the maximum. Without this reset, a
    // panel moved from the right to the bottom would keep the narrow width of the column.
    itens->setMinimumSize(0, 0);
    itens->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    figura->setFixedSize(170, 170);
    if (Painel.Posicao == QLatin1String("D")) {
        // a column on the right: the picture on top, the delivery group and the reference below
        areaItens_->setDirection(QBoxLayout::LeftToRight);
        caixa->setDirection(QBoxLayout::TopToBottom);
        caixa->addWidget(imagem);
        caixa->addStretch(0);
        caixa->addWidget(entrega);
        caixa->addWidget(referencia);
        referencia->setFixedSize(176, 100);
        // The height follows half of the group's preferred height: with a hint of 60 pixels it is
        // 65 + 30 = 95.
        entrega->setFixedSize(178, 65 + entrega->sizeHint().height() / 2);
        // The width is that of the delivery group plus both side margins, so with margins of 2
        // pixels the column is 178 + 4 = 182 wide.
        itens->setFixedWidth(178 + 2 * caixa->contentsMargins().left());
        saldo->setVisible(false);
        caixa->addWidget(saldo);
        return;
    }
    // a row at the bottom: picture and delivery group on the left, the reference on the right
    areaItens_->setDirection(QBoxLayout::TopToBottom);
    caixa->setDirection(QBoxLayout::LeftToRight);
    caixa->addWidget(imagem);
    caixa->addWidget(entrega);
    caixa->addWidget(saldo, 1);
    caixa->addWidget(referencia);
    // The column arrangement fixed both dimensions of this group, so both are released before the
    // width alone is fixed for the row. The reference panel below gets the same treatment, with
    // its height fixed instead.
    entrega->setMinimumSize(0, 0);
    entrega->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    entrega->setFixedWidth(170);
    referencia->setMinimumSize(0, 0);
    referencia->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    referencia->setFixedHeight(120);
    // With the picture the height is its 170 pixels plus the margins above and below, 174 with
    // margins of 2. Without it, 120 is enough, the fixed height of the reference panel.
    itens->setFixedHeight(Painel.Imagem ? 170 + 2 * caixa->contentsMargins().top() : 120);
    saldo->setVisible(Painel.Saldo);
}

bool TJanelaPedido::CarregaImagem(const QString& Arquivo) {
    QPixmap p;
    // A file that cannot be loaded gives false and leaves the present picture in place; the caller
    // decides whether to clear it or to call AvisoImagemAusente.
    if (!p.load(Arquivo)) return false;
    auto* l = Controle<QLabel>(QStringLiteral("IMGPRO"));
    // The picture is fitted inside the label without distortion: one of 340 by 170 pixels becomes
    // 170 by 85 in a label of 170 by 170.
    l->setPixmap(p.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void TJanelaPedido::LimpaImagem() {
    Controle<QLabel>(QStringLiteral("IMGPRO"))->clear();
}

void TJanelaPedido::AvisoImagemAusente() {
    auto* l = Controle<QLabel>(QStringLiteral("IMGPRO"));
    // At least 170 by 170, so the three lines have room even if the label has not yet received its
    // final size.
    QPixmap p(l->size().expandedTo(QSize(170, 170)));
    p.fill(Qt::white);
    QPainter g(&p);
    QPen caneta(Qt::black);
    caneta.setWidth(5);
    g.setPen(caneta);
    QFont fonte(QStringLiteral("Times New Roman"), 10);
    fonte.setBold(true);
    g.setFont(fonte);
    // drawText takes the y of the baseline, so the ascent is added to the top of each line, at 4,
    // 34 and 64 pixels.
    const int alto = g.fontMetrics().ascent();
    g.drawText(4, 4 + alto, QStringLiteral("Imagem não localizada. "));
    g.drawText(4, 34 + alto, QStringLiteral("Verifique o caminho."));
    g.setPen(QColor(Qt::darkGreen));
    g.drawText(4, 64 + alto, QStringLiteral("**Pode causar lentidão.**"));
    // Painting must end before the pixmap is handed to the label, since a pixmap should not be
    // copied while a painter is active on it.
    g.end();
    l->setPixmap(p);
}

void TJanelaPedido::DefineTitulo(const QString& Titulo) {
    setWindowTitle(Titulo);
}

bool TJanelaPedido::Maximizada() const {
    return Janela()->isMaximized();
}

void TJanelaPedido::DefineLargura(int Largura) {
    QWidget* j = Janela();
    j->resize(Largura, j->height());
}

// The window is the context object of the timer, so if it is destroyed before the event loop runs,
// the call is dropped. The close then passes through closeEvent, where FormCloseQuery can still
// refuse it.
void TJanelaPedido::Fecha() {
    // after the current event: the operation that asked goes on with the screen still alive
    QTimer::singleShot(0, Janela(), &QWidget::close);
}

void TJanelaPedido::MostraMenuSalvar() {
    auto* ok = Controle<QWidget>(QStringLiteral("btnOk"));
    auto* menu = Controle<QMenu>(QStringLiteral("PopupMenuPrincipal"));
    // The menu opens at the lower left corner of the button, or at the lower right one when the
    // layout runs from right to left. popup returns at once, and aboutToShow runs
    // PopupMenuPrincipalPopup before the menu is seen.
    QPoint p = ok->mapToGlobal(QPoint(0, ok->height()));
    if (menu->layoutDirection() == Qt::RightToLeft) p.rx() += ok->width();
    menu->popup(p);
}

void TJanelaPedido::AtualizaMenuSalvar(bool ListaModelos) {
    auto* menu = dynamic_cast<TRBPopupMenu*>(Controle(QStringLiteral("PopupMenuPrincipal")));
    if (!menu) return;
    // the DAV and DAV-OS print entries list the templates of their folders, or of none
    const std::pair<const char*, const char*> entradas[] = {{"MenuItemSalvaDAVImprime", "DAV"},
                                                            {"MenuItemSomenteImprimirDAV", "DAV"},
                                                            {"MenuItemSalvaDAVOSImprime", "DAVOS"},
                                                            {"MenuItemSomenteImprimirDAVOS", "DAVOS"}};
    // Each entry becomes a line "item=\folder". With ListaModelos the first is
    // "MenuItemSalvaDAVImprime=\DAV"; without it all four point to DIRETORIOINVALIDO, so that no
    // templates are listed. AtualizaMenu has to follow the Assign, as the menu is rebuilt from
    // RBList.
    QStringList linhas;
    for (const auto& [item, pasta] : entradas)
        linhas << QLatin1String(item) + QStringLiteral("=\\") +
                      (ListaModelos ? QLatin1String(pasta) : QLatin1String("DIRETORIOINVALIDO"));
    menu->RBList.Assign(linhas);
    menu->AtualizaMenu();
}

// The preferences live in the main window's menu. Without that window, or with an unknown item,
// the answer is false, and MarcaPreferencia does nothing.
bool TJanelaPedido::Preferencia(const QString& Item) const {
    QAction* a = frmMenu ? frmMenu->ItemPreferencia(Item) : nullptr;
    return a && a->isChecked();
}

void TJanelaPedido::MarcaPreferencia(const QString& Item, bool Sim) {
    if (QAction* a = frmMenu ? frmMenu->ItemPreferencia(Item) : nullptr) a->setChecked(Sim);
}

void TJanelaPedido::GravaPreferencias() {
    if (frmMenu) frmMenu->GravaIniOrder();
}

void TJanelaPedido::HabilitaItemPrincipal(const QString& Item, bool Sim) {
    if (!frmMenu) return;
    QAction* a = frmMenu->ItemPreferencia(Item);
    if (!a) a = frmMenu->Componente(Item);
    if (a) a->setEnabled(Sim);
}

void TJanelaPedido::MostraItemPrincipal(const QString& Item, bool Sim) {
    if (!frmMenu) return;
    QAction* a = frmMenu->ItemPreferencia(Item);
    if (!a) a = frmMenu->Componente(Item);
    // A submenu is a QMenu and is not returned as an action by the two lookups above, so it is
    // searched by name under the preferences and hidden through its menuAction.
    // HabilitaItemPrincipal has no such step and does not reach submenus this way.
    if (!a && frmMenu->MenuPreferencias)
        if (auto* m = frmMenu->MenuPreferencias->findChild<QMenu*>(Item)) a = m->menuAction();
    if (a) a->setVisible(Sim);
}

void TJanelaPedido::AbreTela(const QString& Nome) {
    if (frmMenu) frmMenu->AbreTela(Nome);
}

// ---- events ----

void TJanelaPedido::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Qt sends a show event each time the window reappears, but FormShow belongs to the first one.
    // Ativada ignores activations that came before it, which is why it is called here explicitly.
    if (mostrada_) return;
    mostrada_ = true;
    Protegido(this, [&] { pedido_->FormShow(); });
    Ativada();
}

// Inside the main window the screen is activated with its sub-window; on its own, with its window.
bool TJanelaPedido::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange) {
        // The connection to the former sub-window is dropped first, otherwise activating that one
        // would still run FormActivate here. With a parent that is not a sub-window no new
        // connection is made, and changeEvent takes over once the screen is a window of its own.
        QObject::disconnect(ativacao_);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            ativacao_ = connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { Ativada(); });
    }
    return QWidget::event(e);
}

void TJanelaPedido::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) Ativada();
}

// The common end of the two activation paths. Before the first show the screen is not ready, and
// after closing its rules must not run again, so both cases are ignored.
void TJanelaPedido::Ativada() {
    if (!mostrada_ || fechada_) return;
    Protegido(this, [&] { pedido_->FormActivate(); });
}

void TJanelaPedido::closeEvent(QCloseEvent* e) {
    if (!fechada_) {
        // Starts as false, so a query that fails halfway keeps the window open just as a refusal
        // does.
        bool pode = false;
        if (!Protegido(this, [&] { pode = pedido_->FormCloseQuery(); }) || !pode) {
            e->ignore();
            return;
        }
        // Set before FormClose so that a second close event is accepted without asking again, and
        // so that activations and focus changes caused by the closing no longer reach the rules.
        fechada_ = true;
        Protegido(this, [&] { pedido_->FormClose(); });
        if (Sessao && Sessao->FormPedidoAtivo == this) Sessao->FormPedidoAtivo = nullptr;
    }
    e->accept();
}

// Passes a key through three stages: the form's key-down, the field's own key-down and then the
// typed character. Each stage can use the key up by setting the code to 0 or the character to
// null. The result true keeps the key from the control.
bool TJanelaPedido::Tecla(QObject* o, QKeyEvent* e) {
    // the screen sees each key once, at the control that has the focus
    QWidget* foco = QApplication::focusWidget();
    // An unaccepted key event goes on to the parent widgets, which have this filter too. Without
    // the test one key press would run the rules once per level.
    if (o != foco && !(foco == nullptr && o == this)) return false;
    int tecla = e->key();
    // Only the four real modifiers are kept. Qt also reports the keypad as a modifier, and with it
    // a comparison with NoModifier would fail.
    const Qt::KeyboardModifiers estado =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    bool consumida = false;
    // the save takes what was typed into a cell, as leaving the cell would
    if (tecla == Qt::Key_F12) FechaEdicaoCelula();
    // a new document (F10) and the save (F12) take seconds on a loaded machine: the busy cursor
    // says so (the dialogs they open show the usual one)
    std::optional<TCursorEspera> espera;
    if ((tecla == Qt::Key_F10 || tecla == Qt::Key_F12) && estado == Qt::NoModifier) espera.emplace();
    Protegido(this, [&] {
        pedido_->FormKeyDown(tecla, estado);
        if (tecla != 0) TeclaCampo(*pedido_, o->objectName(), tecla, estado);
        if (tecla == 0) {
            consumida = true;
            return;
        }
        QChar c;
        // Both Enter keys are given as a carriage return, whatever text the event carries. Keys
        // without a single character, such as the arrows, leave c null; the lambda then returns
        // with consumida still false, and the control handles the key.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            c = QLatin1Char('\r');
        else if (e->text().size() == 1 && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab)
            c = e->text().at(0); // Tab moves between boxes and is no typed character
        if (c.isNull()) return;
        // The field's filter comes before the form's. If it nulls the character the key counts as
        // used and FormKeyPress does not see it. A character that is replaced but not nulled does
        // not reach the control, which still gets the original event.
        if (o->objectName() == QLatin1String("DBNUMVOL")) pedido_->DBNUMVOLKeyPress(c);
        if (o->objectName() == QLatin1String("DBDOCNFP")) pedido_->DBDOCNFPKeyPress(c);
        if (o->objectName() == QLatin1String("edHorCob") || o->objectName() == QLatin1String("edHorPre"))
            pedido_->edHorCobKeyPress(c);
        if (c.isNull()) {
            consumida = true;
            return;
        }
        pedido_->FormKeyPress(c);
        consumida = c.isNull();
    });
    return consumida;
}

// The order of the steps is part of the behaviour. A key press is decided by Tecla alone. On
// leaving a control its text is written first, then the groups run in turn until one returns true.
// Marked cell editors are not written here. If the writing fails, the exit operations are skipped,
// but the focus event still goes through.
bool TJanelaPedido::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) return Tecla(o, static_cast<QKeyEvent*>(e));
    // a box that is left writes its text before any exit operation reads its field
    if (e->type() == QEvent::FocusOut && !o->property(PropEditorCelula).toBool() && !GravaPendente(o))
        return false;
    if (e->type() == QEvent::KeyRelease) return TeclaSolta(o, static_cast<QKeyEvent*>(e));
    if (EventoCarga(o, e)) return true;
    if (EventoPagamento(o, e)) return true;
    if (EventoCampanhas(o, e)) return true;
    if (EventoServicos(o, e)) return true;
    if (EventoCampos(o, e)) return true;
    // a read-only combo or check box keeps its value
    if (o->property(PropSomenteLeitura).toBool() &&
        (qobject_cast<QComboBox*>(o) || qobject_cast<QAbstractButton*>(o)) &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick ||
         e->type() == QEvent::Wheel))
        return true;
    return QWidget::eventFilter(o, e);
}
