// The partner form's contacts and relatives grid, the digit filter of its numeric edits, the
// prospecting user, the deactivation reasons and the lines added to the observation.
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVUEventosControle.h"
#include "partners/NVUFiltroDigitos.h"
#include "partners/NVUProspeccaoParceiro.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The edits of the form that take digits only.
const char* const EditoresNumericos[] = {"DBNUMDOC", "DBCODCEPCLI", "DBNUMFON", "DBDDDCEL", "DBNUMCEL",
                                         "DBDDTCON", "DBTELCON2",   "DBDDCCON", "DBCELCON", "cd_CodCon"};

} // namespace

// Connects the controls to their handlers. The controls must already exist, since the numeric
// edits and the observation button are found by object name, and the grid must already have its
// model: Qt gives a view a new selection model with each setModel, and the connection made here
// would stay on the old one.
void TfrmParceiro::LigaContatos() {
    auto* filtro = new TFiltroDigitos(this);
    FiltroDigitos = filtro;
    for (const char* nome : EditoresNumericos)
        filtro->Instala(findChild<QWidget*>(QString::fromLatin1(nome)));

    connect(btIncluiParentes, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btIncluiParentesClick(); }); });
    connect(btExcluiParentes, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btExcluiParentesClick(); }); });
    connect(lcgrau, &QComboBox::activated, this, [this] { Protegido(this, [this] { lcgrauCloseUp(); }); });
    lcgrau->show();
    connect(gdParentes->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { gdParentesCellChanged(); });
    // without permission 032 the grid is walked, not edited: Down moves right, any key but the
    // arrows moves to the next control
    TAoTeclar::Instala(this, gdParentes, [this](QKeyEvent* e) {
        // Asked at each key, not once at installation, so the answer follows the permission as it
        // stands. False leaves the key to the grid, true means it has been dealt with here.
        if (Permissao(32)) return false;
        switch (e->key()) {
        case Qt::Key_Down: {
            // The Down key is replaced by a Right sent to the same grid. If that Right comes back
            // through this handler it takes the Key_Right case and goes on to the grid, so the two
            // do not loop.
            QKeyEvent direita(QEvent::KeyPress, Qt::Key_Right, e->modifiers());
            QCoreApplication::sendEvent(gdParentes, &direita);
            return true;
        }
        case Qt::Key_Left:
        case Qt::Key_Right:
            return false;
        default:
            focusNextChild();
            return true;
        }
    });
    gdParentes->OnCalcCellColors = [this](TwwDBGrid*, TField* f, int, QColor& texto, QColor& fundo, QFont&) {
        gdParentesCalcCellColors(f, texto, fundo);
    };

    // Runs without Protegido, as the handler only enables and paints controls and touches no
    // dataset.
    connect(ch_FlgPP, &QCheckBox::clicked, this, [this] { ch_FlgPPClick(); });
    connect(cb_UsuPP, &QComboBox::activated, this,
            [this] { Protegido(this, [this] { cb_UsuPPCloseUp(); }); });
    TAoSair::Instala(this, cb_UsuPP, [this] { Protegido(this, [this] { cb_UsuPPExit(); }); });
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btAdicionaObs")))
        connect(b, &QPushButton::clicked, this, [this] { Protegido(this, [this] { btnAddObsClick(); }); });
}

// ---- contacts ----

void TfrmParceiro::btIncluiParentesClick() {
    if (dm_->Parentes.Active()) dm_->Parentes.Append();
}

void TfrmParceiro::btExcluiParentesClick() {
    TQuery& p = dm_->Parentes;
    if (!p.Active() || p.IsEmpty()) return;
    // The contact cannot be deleted while ContatoRecebeBoleto holds; the user is taken to the
    // field to change first.
    if (dm_->ContatoRecebeBoleto()) {
        Mensagem(QStringLiteral("Altere ou exclua seu contato para envio de boleto."), QStringLiteral("Erro"),
                 0);
        // The page is switched before the focus is tried, because a control on a hidden page is
        // not visible and the test below would fail.
        Fichario->setCurrentWidget(Ficha3);
        if (dbCONBOL->isVisible() && dbCONBOL->isEnabled()) dbCONBOL->setFocus();
        return;
    }
    p.Delete();
}

// The relations the contacts' relation combo offers, as the relation kinds stand.
void TfrmParceiro::CarregaGrausContato() {
    // An open query is walked as it is, without being read again. Each item is the relation's
    // text, a tab and its CODTAB; lcgrauCloseUp gets that code back through Value() and finds the
    // row by it.
    TQuery& t = dm_->TabParCli;
    if (!t.Active()) t.Open();
    QStringList itens;
    for (t.First(); !t.Eof(); t.Next())
        itens << t.FieldByName(QStringLiteral("GRAU"))->AsString() + QLatin1Char('\t') +
                     t.FieldByName(QStringLiteral("CODTAB"))->AsString();
    lcgrau->SetItems(itens);
}

void TfrmParceiro::lcgrauCloseUp() {
    const QString codigo = lcgrau->Value();
    if (codigo.isEmpty() || !dm_->Parentes.Active()) return;
    TQuery& t = dm_->TabParCli;
    if (!t.Active()) t.Open();
    // Locate leaves TabParCli on the chosen relation, and the two fields passed on below are read
    // from that row. An unknown code changes nothing in the contact.
    if (!t.Locate(QStringLiteral("CODTAB"), codigo.toInt())) return;
    dm_->EscolheGrauContato(t.FieldByName(QStringLiteral("CODTAB"))->Value(),
                            t.FieldByName(QStringLiteral("CLASSIFICACAO"))->AsString());
}

// The document and the pick-up mark follow the user's pick-up right.
void TfrmParceiro::gdParentesCellChanged() {
    // ReadOnly belongs to the field, not to one cell, so it holds for the whole column. It is set
    // again at each move of the current cell, and a field missing from the query is skipped.
    TQuery& p = dm_->Parentes;
    if (!p.Active()) return;
    const bool pode = PodeAlterarRetiraProduto();
    for (const char* c : {"DOCCON", "RETPRO"})
        if (TField* f = p.FindField(QString::fromLatin1(c))) f->ReadOnly = !pode;
}

// Called for each cell with the colours to change in place; what is not assigned stays as it came.
// The order matters: the first two cases return, and the mandatory colours at the end may replace
// the read-only background.
void TfrmParceiro::gdParentesCalcCellColors(TField* Campo, QColor& Texto, QColor& Fundo) {
    if (!Campo) return;
    const QString nome = Campo->FieldName.toUpper();
    if (nome == QLatin1String("CLASSIFICACAO")) {
        Fundo = CorDesabilitado;
        Texto = Qt::black;
        return;
    }
    if (nome == QLatin1String("DOCCON") || nome == QLatin1String("RETPRO")) {
        // The same right that gdParentesCellChanged turns into ReadOnly, so the colour and the
        // lock agree.
        if (!PodeAlterarRetiraProduto()) {
            Fundo = CorDesabilitado;
            Texto = Qt::black;
        }
        return;
    }
    if (Campo->ReadOnly) Fundo = CorDesabilitado;
    // Mandatory fields are marked only for users who can fill them in: those with permission 032,
    // or anyone on a new partner.
    if (!Permissao(32) && !NovoParceiro) return;
    // CLI_CONJUG is tested first and hides CLI_CONTAT. With "T" only CONTAT is marked and the
    // other columns keep their background. Otherwise CLI_CONTAT decides: with "T", TELCON is
    // mandatory while CONTAT gets the plain window colour; with another value every column
    // reaching this point is plain.
    if (Cfg(QStringLiteral("CLI_CONJUG")) == QLatin1String("T")) {
        if (nome == QLatin1String("CONTAT")) Fundo = CorObrigatorio;
    } else if (Cfg(QStringLiteral("CLI_CONTAT")) != QLatin1String("T"))
        Fundo = CorJanela;
    else
        Fundo = (nome == QLatin1String("DDDCON") || nome == QLatin1String("SEXCON") ||
                 nome == QLatin1String("TELCON") || nome == QLatin1String("E_MAIL"))
                    ? CorObrigatorio
                    : CorJanela;
}

void TfrmParceiro::AtualizaCaptionContatos() {
    if (!grbParentes) return;
    if (DBFLGTIP->currentIndex() != 0)
        grbParentes->setTitle(QStringLiteral("Demais Contatos"));
    else
        grbParentes->setTitle(grbConjuge->isHidden() ? QStringLiteral("Parentes")
                                                     : QStringLiteral("Outros Parentes"));
}

// ---- prospecting ----

void TfrmParceiro::ch_FlgPPClick() {
    const bool marcado = ch_FlgPP->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cb_UsuPP, dt_DePP, dt_AtePP}) {
        w->setEnabled(marcado);
        Pinta(w, marcado ? TCorPapel::Janela : TCorPapel::Desabilitado);
    }
}

void TfrmParceiro::cb_UsuPPCloseUp() {
    if (ClientesAberto()) DefineUsuarioProspeccao(*dm_, cb_UsuPP->currentText().trimmed());
}

// Handles only a combo left blank, which clears the user; a choice from the list is recorded by
// cb_UsuPPCloseUp.
void TfrmParceiro::cb_UsuPPExit() {
    if (ClientesAberto() && cb_UsuPP->currentText().trimmed().isEmpty()) LimpaUsuarioProspeccao(*dm_);
}

// The user responsible for the prospection.
void TfrmParceiro::MostraUsuarioProspeccao() {
    if (!ClientesAberto()) return;
    const QString filial = dm_->Clientes.FieldByName(QStringLiteral("PP_FIL"))->AsString();
    const QString codigo = dm_->Clientes.FieldByName(QStringLiteral("PP_COD"))->AsString();
    // Branch and code are measured together: "01" with "123" gives 5 characters and counts as no
    // user, "01" with "1234" gives 6 and is looked up.
    if ((filial + codigo).size() <= 5) {
        cb_UsuPP->setCurrentIndex(-1);
        return;
    }
    const std::optional<QString> login = LoginUsuario(*dm_, filial, codigo);
    if (!login) return; // no such user: the combo stays as it is
    const int i = cb_UsuPP->IndexOfCodigo(*login);
    // Setting the index by code does not send activated, so showing the user does not write it
    // back to the row.
    cb_UsuPP->setCurrentIndex(i >= 0 ? i : (cb_UsuPP->count() > 0 ? 0 : -1));
}

// ---- deactivation ----

// The reasons of deactivation as the menu of the deactivation button.
void TfrmParceiro::MontaMenuDesativa() {
    pm_Desativa->clear();
    TQuery& q = dm_->Desativa;
    // Closed and reopened to read the reasons afresh, as the menu is rebuilt from nothing. The
    // query is needed only while the menu is built.
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        // Copied into each action's handler, because by the time an item is chosen the query has
        // moved on and is closed. Reason 3 gives the action miMotivo3.
        const int motivo = q.FieldByName(QStringLiteral("CODTAB"))->AsInteger();
        QAction* a = pm_Desativa->addAction(q.FieldByName(QStringLiteral("DESINA"))->AsString());
        a->setObjectName(QStringLiteral("miMotivo%1").arg(motivo));
        connect(a, &QAction::triggered, this,
                [this, motivo] { Protegido(this, [&] { DesativaParceiro(motivo); }); });
    }
    q.Close();
}

void TfrmParceiro::DesativaParceiro(int Motivo) {
    if (!ClientesAberto()) return;
    // The reason goes into the open row and nothing is posted here; the button is then refreshed
    // from the new state.
    AplicaMotivoDesativacao(dm_->Clientes, Motivo);
    AtualizaBotaoAtivacao();
}

void TfrmParceiro::ReativaParceiro() {
    if (!ClientesAberto()) return;
    // A null reason takes the same path as a deactivation and marks the partner as active again.
    AplicaMotivoDesativacao(dm_->Clientes, QVariant());
    AtualizaBotaoAtivacao();
}

// ---- observation ----

// A line added at the end of the observation, for users who may not edit it.
void TfrmParceiro::btnAddObsClick() {
    if (!ClientesAberto()) return;
    QInputDialog caixa(this);
    caixa.setWindowTitle(QStringLiteral("Nova linha de Observação do Parceiro"));
    caixa.setLabelText(QString());
    caixa.setTextValue(QString());
    if (Dialogs().ShowModal(&caixa) != mrOk) return;
    const QString linha = caixa.textValue();
    // Blank text is dropped, as is a cancelled dialog, before the row enters edit state, so
    // neither leaves a change pending. The trim is only for this test; the line is added as typed.
    if (linha.trimmed().isEmpty()) return;
    TQuery& c = dm_->Clientes;
    // Edit is called only from browse: a row already being edited or inserted goes on as it is,
    // with its other changes.
    if (c.State() == TDataSetState::dsBrowse) c.Edit();
    TField* obs = c.FieldByName(QStringLiteral("OBSERV"));
    obs->SetAsString(AcrescentaLinhaObservacao(obs->AsString(), linha));
}
