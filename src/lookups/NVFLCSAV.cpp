/*
 * Builds the filter panel for additional services, the consultation screen around it, and two
 * helpers for grid colours and the Enter key. Each filter is a check box tied by Liga to the
 * controls it governs. A search copies the controls into a TFiltrosSAV and passes it to a
 * callback; on failure the panel focuses the field the callback named, on success it locks itself
 * until Desfaz. The screen supplies that callback from its rules object, and its services grid
 * reloads the log whenever the current row changes. The combos are filled on the first show,
 * before a search can be made.
 */
#include "lookups/NVFLCSAV.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoes.h"
#include "lookups/NVDLCORD.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLookup.h"
#include "lookups/nvflcord.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Returns the same pointer with its own type, so a widget can be created, named and stored in a
// single expression.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

QLineEdit* Edicao(const char* nome, int tamanho, const char* mascara = nullptr, bool maiusculas = false) {
    auto* e = Nomeado(new QLineEdit, nome);
    e->setMaxLength(tamanho);
    if (mascara)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(mascara)), e));
    // textEdited is emitted for typing only, not for setText, so rewriting the text in capitals
    // inside the handler does not call it again.
    if (maiusculas)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) e->setText(t.toUpper());
        });
    return e;
}

// A group of the panel: its check box above its fields.
QGridLayout* Grupo(QVBoxLayout* painel, QCheckBox* caixa) {
    auto* g = new QGroupBox;
    auto* l = new QGridLayout(g);
    l->setContentsMargins(6, 4, 6, 4);
    // The check box fills row 0 across four columns, so callers place their fields from row 1 on
    // and have columns 0 to 3 to share.
    l->addWidget(caixa, 0, 0, 1, 4);
    painel->addWidget(g);
    return l;
}

} // namespace

// ---- the filter panel ----

TPainelFiltrosSAV::TPainelFiltrosSAV(bool Completo, TDataSource* Valores,
                                     std::function<QString(const QString&, const QString&)> AbreCliente,
                                     QWidget* parent)
    : QWidget(parent), abreCliente_(std::move(AbreCliente)) {
    setObjectName(QStringLiteral("pn_Filtros"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);

    ck_NUMSEQ = Nomeado(new QCheckBox(QStringLiteral("Número Sequencial do Contrato")), "ck_NUMSEQ");
    ed_NUMSEQ = Edicao("ed_NUMSEQ", 10, "[0-9]*");
    Grupo(l, ck_NUMSEQ)->addWidget(ed_NUMSEQ, 1, 0, 1, 4);
    Liga(ck_NUMSEQ, {ed_NUMSEQ});

    ck_CODAVU = Nomeado(new QCheckBox(QStringLiteral("Código Avulso")), "ck_CODAVU");
    ed_CODAVU = Edicao("ed_CODAVU", 10);
    Grupo(l, ck_CODAVU)->addWidget(ed_CODAVU, 1, 0, 1, 4);
    Liga(ck_CODAVU, {ed_CODAVU});

    ck_DataInclusao = Nomeado(new QCheckBox(QStringLiteral("Data de Inclusão")), "ck_DataInclusao");
    cb_DataIncDe = Nomeado(new TDataFiltro, "cb_DataIncDe");
    cb_DataIncAte = Nomeado(new TDataFiltro, "cb_DataIncAte");
    {
        QGridLayout* g = Grupo(l, ck_DataInclusao);
        g->addWidget(new QLabel(QStringLiteral("De")), 1, 0);
        g->addWidget(cb_DataIncDe, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Até")), 1, 2);
        g->addWidget(cb_DataIncAte, 1, 3);
    }
    Liga(ck_DataInclusao, {cb_DataIncDe, cb_DataIncAte});

    ck_Tipo = Nomeado(new QCheckBox(QStringLiteral("Tipo do Serviço Adicional")), "ck_Tipo");
    cb_Tipo = Nomeado(new TMapListCombo, "cb_Tipo");
    Grupo(l, ck_Tipo)->addWidget(cb_Tipo, 1, 0, 1, 4);
    Liga(ck_Tipo, {cb_Tipo});

    // The DAV, sale, serial number and value groups exist in the full panel only. Filtros takes a
    // non-null ck_DAV as proof that all four are there, so they have to be created under the same
    // condition.
    if (Completo) {
        ck_DAV = Nomeado(new QCheckBox(QStringLiteral("DAV")), "ck_DAV");
        cb_DAV_CODFIL = Nomeado(new TMapListCombo, "cb_DAV_CODFIL");
        cd_DAV_NUMPED = Edicao("cd_DAV_NUMPED", 8, "[0-9]*");
        bt_DAV = Nomeado(new QPushButton(QStringLiteral("...")), "bt_DAV");
        QGridLayout* g = Grupo(l, ck_DAV);
        g->addWidget(cb_DAV_CODFIL, 1, 0, 1, 2);
        g->addWidget(cd_DAV_NUMPED, 1, 2);
        g->addWidget(bt_DAV, 1, 3);
        Liga(ck_DAV, {cb_DAV_CODFIL, cd_DAV_NUMPED, bt_DAV});

        ck_Documento = Nomeado(new QCheckBox(QStringLiteral("Venda")), "ck_Documento");
        cb_CODFIL = Nomeado(new TMapListCombo, "cb_CODFIL");
        cb_CODFIL->CharCase = TEditCharCase::ecUpperCase;
        ed_CODSER = Edicao("ed_CODSER", 2, nullptr, true);
        ed_NUMECF = Edicao("ed_NUMECF", 3, "[0-9]*");
        ed_NUMNOT = Edicao("ed_NUMNOT", 8, "[0-9 ]*");
        g = Grupo(l, ck_Documento);
        g->addWidget(new QLabel(QStringLiteral("Filial")), 1, 0);
        g->addWidget(cb_CODFIL, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Série")), 1, 2);
        g->addWidget(ed_CODSER, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("ECF")), 2, 0);
        g->addWidget(ed_NUMECF, 2, 1);
        g->addWidget(new QLabel(QStringLiteral("Número")), 2, 2);
        g->addWidget(ed_NUMNOT, 2, 3);
        Liga(ck_Documento, {cb_CODFIL, ed_CODSER, ed_NUMECF, ed_NUMNOT});
    }

    ck_Cliente = Nomeado(new QCheckBox(QStringLiteral("Código")), "ck_Cliente");
    cb_FILCLI = Nomeado(new TMapListCombo, "cb_FILCLI");
    cb_FILCLI->CharCase = TEditCharCase::ecUpperCase;
    cd_CODCLI = Edicao("cd_CODCLI", 6);
    bt_Cliente = Nomeado(new QPushButton(QStringLiteral("...")), "bt_Cliente");
    ed_NOMCLI = Nomeado(new QLineEdit, "NOMCLI");
    ed_NOMCLI->setReadOnly(true);
    // The name is output only, filled by MostraCliente. It is not handed to Liga, so ticking the
    // partner box leaves it grey and out of the tab order.
    ed_NOMCLI->setFocusPolicy(Qt::NoFocus);
    PintaHabilitado(ed_NOMCLI, true);
    PintaControle(ed_NOMCLI, CorDesabilitado);
    {
        auto* g = new QGroupBox(QStringLiteral("Parceiro"));
        auto* gl = new QGridLayout(g);
        gl->setContentsMargins(6, 4, 6, 4);
        gl->addWidget(ck_Cliente, 0, 0);
        gl->addWidget(cb_FILCLI, 0, 1);
        gl->addWidget(cd_CODCLI, 0, 2);
        gl->addWidget(bt_Cliente, 0, 3);
        gl->addWidget(ed_NOMCLI, 1, 0, 1, 4);
        l->addWidget(g);
    }
    Liga(ck_Cliente, {cb_FILCLI, cd_CODCLI, bt_Cliente});

    if (Completo) {
        ck_NUMSER =
            Nomeado(new QCheckBox(QStringLiteral("Número de Série do Produto Vinculado")), "ck_NUMSER");
        ed_NUMSER = Edicao("ed_NUMSER", 40);
        Grupo(l, ck_NUMSER)->addWidget(ed_NUMSER, 1, 0, 1, 4);
        Liga(ck_NUMSER, {ed_NUMSER});

        ck_VALSAD = Nomeado(new QCheckBox(QStringLiteral("Valor do Seguro (R$)")), "ck_VALSAD");
        ed_ValorDe = Nomeado(new TDBEdit, "ed_ValorDe");
        ed_ValorAte = Nomeado(new TDBEdit, "ed_ValorAte");
        // The two amounts live in fields VALOR1 and VALOR2 of the caller's data source, not in the
        // edits; Filtros reads them from there.
        ed_ValorDe->SetDataSource(Valores);
        ed_ValorDe->SetDataField(QStringLiteral("VALOR1"));
        ed_ValorAte->SetDataSource(Valores);
        ed_ValorAte->SetDataField(QStringLiteral("VALOR2"));
        QGridLayout* g = Grupo(l, ck_VALSAD);
        g->addWidget(new QLabel(QStringLiteral("De")), 1, 0);
        g->addWidget(ed_ValorDe, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Até")), 1, 2);
        g->addWidget(ed_ValorAte, 1, 3);
        Liga(ck_VALSAD, {ed_ValorDe, ed_ValorAte});
    }

    cb_ordem = Nomeado(new QComboBox, "cb_ordem");
    // Filtros passes on the position in this list, not the text, so the order of the items is part
    // of the contract with the search: the first one is 0.
    cb_ordem->addItems(OrdensSAV());
    {
        auto* g = new QGroupBox(QStringLiteral("Ordenação"));
        auto* gl = new QVBoxLayout(g);
        gl->addWidget(cb_ordem);
        l->addWidget(g);
    }
    l->addStretch();

    // Leaving this box triggers the partner lookup through eventFilter. The DAV and note number
    // boxes get the same treatment below, where the panel has them.
    cd_CODCLI->installEventFilter(this);
    connect(bt_Cliente, &QPushButton::clicked, this, [this] { Protegido(this, [this] { ClienteBotao(); }); });
    if (Completo) {
        cd_DAV_NUMPED->installEventFilter(this);
        ed_NUMNOT->installEventFilter(this);
        connect(bt_DAV, &QPushButton::clicked, this, [this] { Protegido(this, [this] { DAVBotao(); }); });
    }
    // Liga only registers the groups; this first pass gives the controls the state that matches
    // their check boxes.
    Pinta();
}

// Records the group for Pinta and repaints on each tick. The lambda goes through all the groups
// again, so it needs no knowledge of which box changed.
void TPainelFiltrosSAV::Liga(QCheckBox* Caixa, std::vector<QWidget*> Controles) {
    grupos_.emplace_back(Caixa, Controles);
    connect(Caixa, &QCheckBox::toggled, this, [this] { Pinta(); });
}

void TPainelFiltrosSAV::Pinta() {
    for (const auto& [caixa, controles] : grupos_)
        for (QWidget* w : controles) {
            w->setEnabled(caixa->isChecked());
            // The colour follows isEnabled and not the check box: a widget inside a disabled panel
            // reports itself disabled, so a ticked group also turns grey while a search result is
            // open.
            PintaControle(w, w->isEnabled() ? CorJanela : CorDesabilitado);
        }
}

void TPainelFiltrosSAV::Habilita(bool Habilitado) {
    // Has to come before Pinta, which reads the effective enabled state of the controls to pick
    // their colours.
    setEnabled(Habilitado);
    Pinta();
}

bool TPainelFiltrosSAV::Pesquisa(
    const std::function<TResultadoBusca(TFiltrosSAV&, const QDate&, TCampoSAV&)>& Busca) {
    TFiltrosSAV f = Filtros();
    TCampoSAV foco = TCampoSAV::Nenhum;
    // The callback receives the filters by reference and may alter them; it also gets today's date
    // from the application clock and reports in foco the field to return to.
    const TResultadoBusca r = Busca(f, Clock().Now().date(), foco);
    MostraFiltros(f);
    if (r != TResultadoBusca::Encontrada) {
        // The panel is still enabled at this point, so the field can take the focus; locking
        // happens only after a successful search.
        Foca(foco);
        return false;
    }
    Habilita(false);
    return true;
}

void TPainelFiltrosSAV::CarregaCombos() {
    // The short panel has no DAV or sale combo, and those null pointers are skipped. The chosen
    // value is saved before the list is reloaded and put back afterwards, so a reload does not
    // lose the user's choice.
    for (TMapListCombo* c : {cb_FILCLI, cb_DAV_CODFIL, cb_CODFIL})
        if (c) {
            const QString valor = c->Value();
            CarregaComboDominio(*c, 31);
            c->SetValue(valor);
        }
    const QString tipo = cb_Tipo->Value();
    CarregaComboDominio(*cb_Tipo, 124);
    cb_Tipo->SetValue(tipo);
}

TFiltrosSAV TPainelFiltrosSAV::Filtros() const {
    TFiltrosSAV f;
    f.NumSeq = ck_NUMSEQ->isChecked();
    f.ValorNumSeq = ed_NUMSEQ->text();
    f.CodAvu = ck_CODAVU->isChecked();
    f.ValorCodAvu = ed_CODAVU->text();
    f.DataInclusao = ck_DataInclusao->isChecked();
    f.De = cb_DataIncDe->Data();
    f.Ate = cb_DataIncAte->Data();
    f.Tipo = ck_Tipo->isChecked();
    f.ValorTipo = cb_Tipo->Value();
    f.Cliente = ck_Cliente->isChecked();
    f.FilialCliente = cb_FILCLI->Value();
    f.CodigoCliente = cd_CODCLI->text();
    f.Ordem = cb_ordem->currentIndex();
    // On the short panel this block is skipped, and the fields it would fill keep the defaults of
    // TFiltrosSAV.
    if (ck_DAV) {
        f.DAV = ck_DAV->isChecked();
        f.FilialDAV = cb_DAV_CODFIL->Value();
        f.NumeroDAV = cd_DAV_NUMPED->text();
        f.Venda = ck_Documento->isChecked();
        f.FilialVenda = cb_CODFIL->Value();
        f.Serie = ed_CODSER->text();
        f.ECF = ed_NUMECF->text();
        f.NumeroNota = ed_NUMNOT->text();
        f.NumSer = ck_NUMSER->isChecked();
        f.ValorNumSer = ed_NUMSER->text();
        f.Valor = ck_VALSAD->isChecked();
        // Text still being typed has not reached the field yet. If 1500 is in the box and the
        // focus never left it, the field would hold the former amount without this push.
        for (TDBEdit* e : {ed_ValorDe, ed_ValorAte})
            if (e->TextModified()) e->UpdateRecord();
        // A missing or null field gives no value instead of 0, so an empty limit stays distinct
        // from a typed zero.
        const auto valor = [](const TDBEdit* e) -> std::optional<double> {
            const TField* c = e->Field();
            if (!c || c->IsNull()) return std::nullopt;
            return c->AsFloat();
        };
        f.ValorDe = valor(ed_ValorDe);
        f.ValorAte = valor(ed_ValorAte);
    }
    return f;
}

void TPainelFiltrosSAV::MostraFiltros(const TFiltrosSAV& f) {
    // Of whatever the search changed in the filters, only the end date is written back to the
    // screen; a callback that adjusts another filter would not show it.
    cb_DataIncAte->DefineData(f.Ate);
}

void TPainelFiltrosSAV::Foca(TCampoSAV Campo) {
    QWidget* w = nullptr;
    switch (Campo) {
    case TCampoSAV::FilialCliente:
        w = cb_FILCLI;
        break;
    case TCampoSAV::CodigoCliente:
        w = cd_CODCLI;
        break;
    case TCampoSAV::FilialDAV:
        w = cb_DAV_CODFIL;
        break;
    case TCampoSAV::NumeroDAV:
        w = cd_DAV_NUMPED;
        break;
    case TCampoSAV::CodigoAvulso:
        w = ed_CODAVU;
        break;
    case TCampoSAV::DataDe:
        w = cb_DataIncDe;
        break;
    case TCampoSAV::DataAte:
        w = cb_DataIncAte;
        break;
    case TCampoSAV::Tipo:
        w = cb_Tipo;
        break;
    case TCampoSAV::NumeroSerie:
        w = ed_NUMSER;
        break;
    case TCampoSAV::NumeroSequencial:
        w = ed_NUMSEQ;
        break;
    case TCampoSAV::ValorDe:
        w = ed_ValorDe;
        break;
    case TCampoSAV::ValorAte:
        w = ed_ValorAte;
        break;
    case TCampoSAV::Nenhum:
        break;
    }
    // The pointer is null for Nenhum and for fields the short panel lacks, and a control whose
    // group is unticked cannot take the focus; in those cases the focus stays where it is.
    if (w && w->isEnabled()) w->setFocus();
}

void TPainelFiltrosSAV::MostraCliente(const QString& Filial, const QString& Codigo) {
    cb_FILCLI->SetValue(Filial);
    cd_CODCLI->setText(Codigo);
    // The name comes from the callback given to the constructor; without one, the branch and code
    // are still shown and the name is left empty.
    ed_NOMCLI->setText(abreCliente_ ? abreCliente_(Filial, Codigo) : QString());
}

void TPainelFiltrosSAV::ClienteBotao() {
    // Starts with blank keys whatever the boxes hold, unlike ClienteSaida, which looks up what was
    // typed.
    QString filial, codigo;
    if (AchaPar().LocalizaParceiro(filial, codigo, false)) MostraCliente(filial, codigo);
}

void TPainelFiltrosSAV::ClienteSaida() {
    if (cd_CODCLI->text().trimmed().isEmpty()) {
        ed_NOMCLI->clear();
        return;
    }
    QString filial = cb_FILCLI->Value();
    // The lookup gets the code padded with blanks to six characters, the same length the box
    // admits.
    QString codigo = PreencheEsquerda(cd_CODCLI->text(), QLatin1Char(' '), 6);
    // On success the boxes are rewritten with the key the lookup handed back. On failure only the
    // name is cleared, and the typed code stays for correction.
    if (AchaPar().LocalizaParceiro(filial, codigo, false))
        MostraCliente(filial, codigo);
    else
        ed_NOMCLI->clear();
}

void TPainelFiltrosSAV::DAVBotao() {
    if (!AchaOrd().Mostra()) return;
    TDataSet& r = AchaOrd().Dm().qrDin_Pes;
    if (r.Active() && !r.IsEmpty()) {
        cb_DAV_CODFIL->SetValue(r.FieldByName(QStringLiteral("CODFIL"))->AsString());
        cd_DAV_NUMPED->setText(r.FieldByName(QStringLiteral("NUMPED"))->AsString());
    }
    // The order dialog's result is still open when Mostra returns true, so it is closed here,
    // after both key fields have been copied out.
    r.Close();
}

void TPainelFiltrosSAV::DAVSaida() {
    // The number is normalised only once a branch is chosen; without one it stays exactly as
    // typed.
    if (!cb_DAV_CODFIL->Value().trimmed().isEmpty())
        cd_DAV_NUMPED->setText(NormalizaNumeroDAV(cd_DAV_NUMPED->text()));
}

void TPainelFiltrosSAV::NotaSaida() {
    if (!ed_NUMNOT->text().trimmed().isEmpty()) ed_NUMNOT->setText(NormalizaNumeroNota(ed_NUMNOT->text()));
}

bool TPainelFiltrosSAV::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (o == cd_CODCLI) Protegido(this, [this] { ClienteSaida(); });
        if (o == cd_DAV_NUMPED) Protegido(this, [this] { DAVSaida(); });
        if (o == ed_NUMNOT) Protegido(this, [this] { NotaSaida(); });
    }
    // The event is passed on after the handlers run, so the edit still does its own focus-out
    // work. On the short panel the DAV and note comparisons are against null and never match.
    return QWidget::eventFilter(o, e);
}

// ---- shared helpers ----

void PintaGradeSomenteLeitura(TwwDBGrid* Grade) {
    Grade->SetReadOnly(true);
    // Called for each cell drawn. Cells without a field, or in columns the grid does not report as
    // read-only, keep the colours they came with.
    Grade->OnCalcCellColors = [](TwwDBGrid* g, TField* f, int, QColor& texto, QColor& fundo, QFont&) {
        if (f && g->ColumnReadOnly(f->FieldName)) {
            texto = Qt::black;
            fundo = CorDesabilitado;
        }
    };
}

bool EnterProximoControle(QWidget* Form, QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QWidget* foco = Form->focusWidget();
    // Multi-line editors and item views have their own use for Enter, so the key is reported as
    // not handled and goes on to them.
    if (qobject_cast<QTextEdit*>(foco) || qobject_cast<QPlainTextEdit*>(foco) ||
        qobject_cast<QAbstractItemView*>(foco))
        return false;
    // the next control of the tab order that takes the focus
    QWidget* inicio = foco ? foco : Form;
    // The focus chain is a ring that covers the whole window, hence the stop on coming back to the
    // start and the test that the candidate lies inside Form. Enter counts as handled even when no
    // other control qualifies.
    for (QWidget* w = inicio->nextInFocusChain(); w && w != inicio; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(Form) &&
            Form->isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    return true;
}

// ---- the screen ----

TfrmConsultaServicosAdicionais::TfrmConsultaServicosAdicionais(TdmConsultaServicosAdicionais* Dm,
                                                               QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(Dm ? Dm : dmConsultaServicosAdicionais) {
    // The module passed in comes first, then the global one; only when both are null does the
    // screen create and own one.
    if (!dm_) {
        proprio_ = std::make_unique<TdmConsultaServicosAdicionais>();
        dm_ = proprio_.get();
    }
    // The rules keep working on the module chosen above, so they can be built only after dm_ is
    // settled.
    regras_ = std::make_unique<TConsultaSAV>(*dm_);
    setObjectName(QStringLiteral("frmConsultaServicosAdicionais"));
    setWindowTitle(QStringLiteral("Consulta de Serviços Adicionais"));

    auto* l = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    pn_Filtros =
        new TPainelFiltrosSAV(true, &dm_->ds_ValorSeguro, [this](const QString& f, const QString& c) {
            dm_->AbreCliente(f, c);
            return dm_->qr_Cliente.IsEmpty()
                       ? QString()
                       : dm_->qr_Cliente.FieldByName(QStringLiteral("NOMCLI"))->AsString();
        });
    // the filters keep their height: on a low display they scroll
    auto* rolagem = Nomeado(new QScrollArea, "sb_Filtros");
    rolagem->setWidget(pn_Filtros);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal bar is off, so the width must hold the panel plus the vertical bar; otherwise
    // the right edge of the fields would be cut off with no way to scroll to it.
    rolagem->setMinimumWidth(pn_Filtros->sizeHint().width() +
                             rolagem->verticalScrollBar()->sizeHint().width());
    esquerda->addWidget(rolagem, 1);
    auto* botoes = new QHBoxLayout;
    bt_Pesquisar = Nomeado(new QPushButton(QStringLiteral("&Pesquisar")), "bt_Pesquisar");
    bt_Pesquisar->setToolTip(QStringLiteral("Pesquisa os serviços adicionais. Via teclado use F4."));
    bt_Desfaz = Nomeado(new QPushButton(QStringLiteral("&Desfaz")), "bt_Desfaz");
    bt_Desfaz->setToolTip(QStringLiteral("Desfaz a pesquisa. Via teclado use ESC."));
    botoes->addWidget(bt_Pesquisar);
    botoes->addWidget(bt_Desfaz);
    esquerda->addLayout(botoes);
    l->addLayout(esquerda);

    auto* divisor = new QSplitter(Qt::Vertical);
    gd_ConsultaSAV = Nomeado(new TwwDBGrid, "gd_ConsultaSAV");
    gd_ConsultaSAV->SetDataSource(&dm_->ds_ConsultaSAV);
    gd_ConsultaSAV->SetOptions(gd_ConsultaSAV->Options() | dgRowSelect);
    gd_ConsultaSAV->SetTitleLines(2);
    gd_ConsultaSAV->Selected.Assign(ColunasServicosVendidos());
    gd_ConsultaSAV->ApplySelected();
    PintaGradeSomenteLeitura(gd_ConsultaSAV);
    gd_LogSAV = Nomeado(new TwwDBGrid, "gd_LogSAV");
    gd_LogSAV->SetDataSource(&dm_->ds_LogSAV);
    gd_LogSAV->Selected.Assign(ColunasLogSAV());
    gd_LogSAV->ApplySelected();
    PintaGradeSomenteLeitura(gd_LogSAV);
    divisor->addWidget(gd_ConsultaSAV);
    divisor->addWidget(gd_LogSAV);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 1);
    l->addWidget(divisor, 1);

    // the log follows the service under the cursor
    dm_->ds_ConsultaSAV.OnDataChange = [this](TDataSource*, TField* campo) {
        // Closing the query also raises this event; the Active test keeps Desfaz from reopening
        // the log while it clears the screen.
        if (!campo && dm_->qrDin_ConsultaSAV.Active()) Protegido(this, [this] { dm_->AbreLog(); });
    };
    connect(bt_Pesquisar, &QPushButton::clicked, this, [this] { Protegido(this, [this] { Pesquisar(); }); });
    connect(bt_Desfaz, &QPushButton::clicked, this, [this] { Protegido(this, [this] { Desfaz(); }); });
    resize(1100, 640);
}

TfrmConsultaServicosAdicionais::~TfrmConsultaServicosAdicionais() {
    // The handler captures this form, and a shared module can outlive it. A module owned through
    // proprio_ still exists here, since members are destroyed after this body.
    dm_->ds_ConsultaSAV.OnDataChange = nullptr;
}

void TfrmConsultaServicosAdicionais::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Qt sends a show event each time the window reappears. Running FormShow again would unlock
    // the panel over an open result.
    if (mostrado_) return;
    mostrado_ = true;
    Protegido(this, [this] { FormShow(); });
}

void TfrmConsultaServicosAdicionais::FormShow() {
    pn_Filtros->CarregaCombos();
    bt_Pesquisar->setEnabled(true);
    bt_Desfaz->setEnabled(false);
    pn_Filtros->Habilita(true);
    dm_->AbreValores();
}

void TfrmConsultaServicosAdicionais::Pesquisar() {
    // The focus-out this causes runs the panel's eventFilter, so the partner lookup and the number
    // normalising are done before the filters are read.
    focusNextChild(); // a field being typed is left
    if (!pn_Filtros->Pesquisa([this](TFiltrosSAV& f, const QDate& hoje, TCampoSAV& foco) {
            return regras_->Pesquisa(f, hoje, foco);
        }))
        return;
    // From here to Desfaz the buttons are the reverse of their starting state, and keyPressEvent
    // uses them to decide what F4 and Esc do.
    bt_Pesquisar->setEnabled(false);
    bt_Desfaz->setEnabled(true);
    gd_ConsultaSAV->setFocus();
}

void TfrmConsultaServicosAdicionais::Desfaz() {
    // Only the lock is lifted: the filters keep their values, so a search can be refined without
    // typing it all again.
    pn_Filtros->Habilita(true);
    bt_Pesquisar->setEnabled(true);
    bt_Desfaz->setEnabled(false);
    dm_->qrDin_ConsultaSAV.Close();
    dm_->qr_LogSAV.Close();
}

void TfrmConsultaServicosAdicionais::keyPressEvent(QKeyEvent* e) {
    // Combinations with Ctrl or Alt go to the default handling first; otherwise Alt+F4 would match
    // the F4 case and start a search.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_F4:
        if (bt_Pesquisar->isEnabled()) Protegido(this, [this] { Pesquisar(); });
        return;
    case Qt::Key_Escape:
        // Esc works in two steps: with a result open the first press undoes the search, and the
        // next one closes the screen.
        if (bt_Desfaz->isEnabled())
            Protegido(this, [this] { Desfaz(); });
        else
            close();
        return;
    default:
        if (!EnterProximoControle(this, e)) QWidget::keyPressEvent(e);
    }
}

void TfrmConsultaServicosAdicionais::closeEvent(QCloseEvent* e) {
    // Dropping the focus runs the pending focus-out handlers while the datasets are still open,
    // before Fecha.
    if (QWidget* f = focusWidget()) f->clearFocus();
    dm_->Fecha();
    QWidget::closeEvent(e);
}
