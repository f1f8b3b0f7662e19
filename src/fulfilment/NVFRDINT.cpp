/*
 * Shows sales in a grid where the user marks, replicates, schedules and saves their integration
 * state. The window is in one of two states, switched by HabilitaEdicao: filters open with the
 * list closed, or list editable with the search blocked. A search turns the filter controls into
 * one TFiltrosRDInt, has it validated and passes it to the data module, whose qr_integracao feeds
 * the grid and holds the edits until Grava or Fecha. Actions on the list first call FinishEditing,
 * so that the value in the open cell editor is counted too. Buttons and shortcut keys run the same
 * handlers, which is why these test the enabled state themselves.
 */
#include "fulfilment/NVFRDINT.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "fulfilment/NVFControles.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLookup.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "shell/NVUSessao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each entry is split by tabs: field, width, title, a T/F flag and, optionally, the group title
// shared by neighbouring columns. The flag is F just for VIRTUAL and RDSINT, the two columns
// CaixaDeMarcar recognises; a new tick column has to be added in both places.
const QStringList kColunas{
    QStringLiteral("VIRTUAL\t7\tReplicar\tF"),
    QStringLiteral("CODFIL\t5\tFilial\tT"),
    QStringLiteral("RDSINT\t8\tIntegrar?\tF\tIntegração"),
    QStringLiteral("RDSENV\t14\tSituação\tT\tIntegração"),
    QStringLiteral("RDSDTI\t15\tData Agendada\tT\tIntegração"),
    QStringLiteral("NUMNOT\t10\tNota Fiscal\tT\tNota Fiscal"),
    QStringLiteral("FLGEST\t10\tSituação\tT\tNota Fiscal"),
    QStringLiteral("TIPNOT\t10\tTipo da Nota\tT\tNota Fiscal"),
    QStringLiteral("NOMCLI\t28\tParceiro\tT\tPedido"),
    QStringLiteral("NUMPED\t12\tNº DAV/Pré-Venda\tT\tPedido"),
    QStringLiteral("PED_EM\t15\tPedido Em\tT\tPedido"),
    QStringLiteral("VLRPAR\t11\tVal. Parcela\tT\tRecebimento"),
    QStringLiteral("VLRTOT\t11\tVal. Total\tT\tRecebimento"),
    QStringLiteral("VLRDES\t11\tVal. Desconto\tT\tRecebimento"),
    QStringLiteral("APEUSU\t12\tUsuario\tT"),
};

// Decides which columns are drawn as tick boxes and are barred from replication; the key and mouse
// handling receives it too. Case is ignored, so the spelling of the field name in the dataset does
// not matter.
bool CaixaDeMarcar(const QString& Campo) {
    return Campo.compare(QLatin1String("VIRTUAL"), Qt::CaseInsensitive) == 0 ||
           Campo.compare(QLatin1String("RDSINT"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Asks for a date and a time and returns them as one text, "dd/MM/yyyy HH:mm:ss", with zeros
// filled in (five past nine gives "09:05:00"). An empty text means the user gave up.
// bt_AgendamentoClick parses the result with the same format, so both must change together.
QString PerguntaDataHora(const QString& Titulo, const QString& Rotulo) {
    QDialog d(QApplication::activeWindow());
    d.setObjectName(QStringLiteral("frmPerguntaDataHora"));
    d.setWindowTitle(Titulo);
    // The widgets are created without a parent; adding them to this layout hands them to the
    // dialog, which deletes them when it leaves scope.
    auto* l = new QGridLayout(&d);
    l->setContentsMargins(18, 15, 18, 13);
    auto* rotulo = Nomeado(new QLabel(Rotulo), "lbRotulo");
    rotulo->setWordWrap(true);
    rotulo->setMaximumWidth(285);
    auto* data = Nomeado(new QDateEdit(QDate::currentDate()), "dtData");
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setCalendarPopup(true);
    auto* hora = Nomeado(new QTimeEdit(QTime::currentTime()), "dtHora");
    hora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    for (QWidget* w : std::initializer_list<QWidget*>{data, hora})
        w->setFixedWidth(100);
    auto* ok = Nomeado(new QPushButton(QStringLiteral("OK")), "btOK");
    auto* cancela = Nomeado(new QPushButton(QStringLiteral("Cancela")), "btCancela");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancela, &QPushButton::clicked, &d, &QDialog::reject);
    l->addWidget(rotulo, 0, 0, 1, 2);
    l->addWidget(data, 1, 0);
    l->addWidget(hora, 1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(ok);
    botoes->addWidget(cancela);
    l->addLayout(botoes, 2, 0, 1, 2);
    d.setFixedWidth(300);
    // Esc and the window's close button end as a rejection, just like "Cancela", so each of them
    // gives the empty text.
    if (Dialogs().ShowModal(&d) != mrOk) return QString();
    return data->date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
           hora->time().toString(QStringLiteral("HH:mm:ss"));
}

// Without a dm the global dmRDInt is used. The check comes before MontaTela because the grid is
// bound to dm_->ds_integracao there, and HabilitaEdicao comes last because it touches controls
// that MontaTela creates.
TfrmIntegracaoRDSM::TfrmIntegracaoRDSM(TdmRDInt* dm, QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(dm ? dm : dmRDInt) {
    if (!dm_)
        throw Exception(QStringLiteral("O módulo das integrações RD Station Marketing não foi criado."));
    setObjectName(QStringLiteral("frmIntegracaoRDSM"));
    setWindowTitle(QStringLiteral("Controle de Integrações RD Station Marketing"));
    MontaTela();
    HabilitaEdicao(false);
}

// The data module is not owned, just closed, so it must outlive the window. After a normal close
// this is a second Fecha, following the one in closeEvent.
TfrmIntegracaoRDSM::~TfrmIntegracaoRDSM() {
    dm_->Fecha();
}

// Builds the filters, the buttons, the grid and the replication bar, in that order, and then
// installs the event filter on the finished tree.
void TfrmIntegracaoRDSM::MontaTela() {
    resize(1344, 618);
    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);

    const TPainelFiltros filtros = CriaPainelFiltros(330);
    const auto grupo = [&filtros](const QString& titulo) { return GrupoFiltro(filtros, titulo); };
    // Takes the member pointers by reference and fills them before calling Liga, which stores
    // their values; calling Liga earlier would register uninitialised pointers.
    const auto combo = [&](const QString& titulo, QCheckBox*& caixa, const char* nomeCaixa, TMapListCombo*& c,
                           const char* nome) {
        auto* l = grupo(titulo);
        caixa = Nomeado(new QCheckBox, nomeCaixa);
        c = Nomeado(new TMapListCombo, nome);
        c->SetMapList(true);
        l->addWidget(caixa, 0, 0);
        l->addWidget(c, 0, 1);
        l->setColumnStretch(1, 1);
        Liga(caixa, {c});
    };
    combo(QStringLiteral("Filial:"), ck_Filial, "ck_Filial", cb_Filial, "cb_Filial");
    combo(QStringLiteral("Natureza:"), ck_Natureza, "ck_Natureza", cb_Natureza, "cb_Natureza");

    auto* lPer = grupo(QStringLiteral("Período:"));
    ck_PeriodoVenda = Nomeado(new QCheckBox(QStringLiteral("Filtrar:")), "ck_PeriodoVenda");
    dt_VendaDe = Nomeado(new TDataFiltro, "dt_VendaDe");
    dt_VendaAte = Nomeado(new TDataFiltro, "dt_VendaAte");
    lPer->addWidget(ck_PeriodoVenda, 0, 0, 1, 2);
    lPer->addWidget(new QLabel(QStringLiteral("De:")), 1, 0);
    lPer->addWidget(dt_VendaDe, 1, 1);
    lPer->addWidget(new QLabel(QStringLiteral("Até:")), 2, 0);
    lPer->addWidget(dt_VendaAte, 2, 1);
    lPer->setColumnStretch(1, 1);
    Liga(ck_PeriodoVenda, {dt_VendaDe, dt_VendaAte});

    combo(QStringLiteral("Origem da Venda"), ck_OrigemVenda, "ck_OrigemVenda", cb_OrigemVenda,
          "cb_OrigemVenda");

    auto* lPar = grupo(QStringLiteral("Parceiro"));
    ck_Parceiro = Nomeado(new QCheckBox, "ck_Parceiro");
    // Blanks are accepted besides digits because partner codes are padded on the left with blanks
    // to 6 positions.
    cb_Parceiro = Edicao("cb_Parceiro", 6, "[0-9 ]*");
    bt_Parceiro = Nomeado(new QPushButton(QStringLiteral("...")), "bt_Parceiro");
    bt_Parceiro->setFixedWidth(28);
    // Without focus, a click here does not take it from cb_Parceiro, so editingFinished does not
    // start a search of its own just before the one the button asks for.
    bt_Parceiro->setFocusPolicy(Qt::NoFocus);
    db_NOMCLI = Nomeado(new QLineEdit, "db_NOMCLI");
    db_ULTNOM = Nomeado(new QLineEdit, "db_ULTNOM");
    for (QLineEdit* e : {db_NOMCLI, db_ULTNOM}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    lPar->addWidget(ck_Parceiro, 0, 0);
    lPar->addWidget(cb_Parceiro, 0, 1);
    lPar->addWidget(bt_Parceiro, 0, 2);
    lPar->addWidget(db_NOMCLI, 1, 0, 1, 3);
    lPar->addWidget(db_ULTNOM, 2, 0, 1, 3);
    lPar->setColumnStretch(1, 1);
    Liga(ck_Parceiro, {cb_Parceiro, bt_Parceiro});
    connect(bt_Parceiro, &QPushButton::clicked, this, [this] { BuscaParceiro(QString(), QString()); });
    // Runs on Enter and when the field loses focus. An empty field searches nothing; otherwise the
    // code is brought to 6 positions, so "123" becomes three blanks and "123".
    connect(cb_Parceiro, &QLineEdit::editingFinished, this, [this] {
        if (cb_Parceiro->text().trimmed().isEmpty()) return;
        BuscaParceiro(cb_Filial->Value(),
                      PreencheEsquerda(cb_Parceiro->text().trimmed(), QLatin1Char(' '), 6));
    });
    // A typed change makes the branch of the partner found before stale. textEdited fires for the
    // user's typing but not for setText, so BuscaParceiro can fill the field without losing the
    // branch.
    connect(cb_Parceiro, &QLineEdit::textEdited, this, [this] { filPar_.clear(); });

    auto* lSta = grupo(QStringLiteral("Status do Envio"));
    ck_Status = Nomeado(new QCheckBox, "ck_Status");
    cb_Status = Nomeado(new QComboBox, "cb_Status");
    // The item's data carries the code and its text is for reading only. The empty code is a
    // choice in its own right, not the absence of one.
    for (const char* codigo : {"", "E", "T", "TC"})
        cb_Status->addItem(TextoSituacaoRDS(QLatin1String(codigo)), QString::fromLatin1(codigo));
    // Qt selects the first item added to an empty combo; -1 undoes that, so no situation is chosen
    // until the user picks one.
    cb_Status->setCurrentIndex(-1);
    lSta->addWidget(ck_Status, 0, 0);
    lSta->addWidget(cb_Status, 0, 1);
    lSta->setColumnStretch(1, 1);
    Liga(ck_Status, {cb_Status});

    auto* lOrd = grupo(QStringLiteral("Ordenação:"));
    cb_Ordenacao = Nomeado(new QComboBox, "cb_Ordenacao");
    cb_Ordenacao->addItem(QStringLiteral("Pedido Em"));
    lOrd->addWidget(cb_Ordenacao, 0, 0);
    filtros.Grupos->addStretch(1);

    bt_Pesquisar = Nomeado(new QPushButton(QStringLiteral("&Pesquisar")), "bt_Pesquisar");
    bt_Cancelar = Nomeado(new QPushButton(QStringLiteral("&Cancelar")), "bt_Cancelar");
    bt_Confirmar = Nomeado(new QPushButton(QStringLiteral("  &OK")), "bt_Confirmar");
    bt_Agendamento = Nomeado(new QPushButton(QStringLiteral("Agendamento  ")), "bt_Agendamento");
    bt_Pesquisar->setToolTip(QStringLiteral("Pesquisar (F4)"));
    bt_Cancelar->setToolTip(QStringLiteral("Cancelar (Esc)"));
    bt_Confirmar->setToolTip(QStringLiteral("Salvar (F12)"));
    auto* botoes = new QGridLayout;
    botoes->addWidget(bt_Pesquisar, 0, 0);
    botoes->addWidget(bt_Cancelar, 0, 1);
    botoes->addWidget(bt_Agendamento, 1, 0);
    botoes->addWidget(bt_Confirmar, 1, 1);
    for (QPushButton* b : {bt_Pesquisar, bt_Cancelar, bt_Confirmar, bt_Agendamento})
        b->setAutoDefault(false);
    filtros.Coluna->addLayout(botoes);
    connect(bt_Pesquisar, &QPushButton::clicked, this, [this] { bt_PesquisarClick(); });
    connect(bt_Cancelar, &QPushButton::clicked, this, [this] { bt_CancelarClick(); });
    connect(bt_Confirmar, &QPushButton::clicked, this, [this] { bt_ConfirmarClick(); });
    connect(bt_Agendamento, &QPushButton::clicked, this, [this] { bt_AgendamentoClick(); });
    raiz->addWidget(filtros.Painel);

    gr_Integracao = Nomeado(new TwwDBGrid, "gr_Integracao");
    gr_Integracao->SetDataSource(&dm_->ds_integracao);
    gr_Integracao->SetTitleLines(2);
    gr_Integracao->SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgAlwaysShowSelection);
    gr_Integracao->Selected.Assign(kColunas);
    gr_Integracao->ApplySelected();
    gr_Integracao->SetCheckColumn(QStringLiteral("VIRTUAL"));
    // Later tests override earlier ones. A row with RDSINT "F" and RDSENV "T" is first set to grey
    // and ends green; one with RDSINT "T" and RDSENV empty keeps the background it came with. The
    // VIRTUAL cell leaves early and stays white whatever the row's state.
    gr_Integracao->OnCalcCellColors = [](TwwDBGrid* g, TField* f, int row, QColor& cor, QColor& fundo,
                                         QFont&) {
        cor = Qt::black;
        if (f->FieldName.compare(QLatin1String("VIRTUAL"), Qt::CaseInsensitive) == 0) {
            fundo = Qt::white;
            return;
        }
        TDataSet* ds = g->DataSet();
        // Values are read by the row being painted, not from the current record, so each line gets
        // its own colour.
        const QString integrar =
            ds->ValueAt(row, ds->FieldByName(QStringLiteral("RDSINT"))).toString().trimmed();
        const QString env = ds->ValueAt(row, ds->FieldByName(QStringLiteral("RDSENV"))).toString().trimmed();
        if (integrar.isEmpty() || integrar == QLatin1String("F")) fundo = QColor(240, 240, 240); // clBtnFace
        if (env == QLatin1String("T") || env == QLatin1String("TC"))
            fundo = QColor(192, 220, 192); // clMoneyGreen
        else if (env == QLatin1String("E") || env == QLatin1String("C"))
            fundo = QColor(166, 202, 240); // clSkyBlue
    };
    // Just an exact "T" counts as ticked; "F", blank and null are all treated as unticked.
    gr_Integracao->OnCalcCellIcon = [](TwwDBGrid* g, TField* f, int row) -> QIcon {
        if (!CaixaDeMarcar(f->FieldName)) return QIcon();
        return CaixaMarcacao(g->DataSet()->ValueAt(row, f).toString() == QLatin1String("T"));
    };
    // Item views get their mouse events on the viewport, not on the grid itself. The loop at the
    // end reaches it again, but Qt keeps a single registration of the same filter, so events are
    // not handled twice.
    gr_Integracao->viewport()->installEventFilter(this);
    // Tied to the present selection model: a later setModel on the grid would replace it and leave
    // bt_Replicar no longer following the column.
    connect(gr_Integracao->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { gr_IntegracaoColEnter(); });
    raiz->addWidget(gr_Integracao, 1);

    barra_ = CriaBarraReplicar(
        this,
        [this](TMarcacao Modo) {
            // The open cell is closed before marking, and the viewport is repainted afterwards
            // because the marks change in the data module, not through the grid.
            gr_Integracao->FinishEditing();
            dm_->Marca(Modo);
            gr_Integracao->viewport()->update();
        },
        [this](bool Todos) { BotaoReplicarClick(Todos); });
    bt_MarcaTodos = barra_.MarcaTodos;
    bt_DesmarcaTodos = barra_.DesmarcaTodos;
    bt_InvSelecao = barra_.InvSelecao;
    bt_Replicar = barra_.Replicar;
    pm_Replicar = barra_.Menu;
    mi_ReplicarSitTodos = barra_.Todos;
    mi_ReplicarSitmarcados = barra_.Marcados;
    barra_.Botoes->addStretch(1);
    raiz->addWidget(barra_.Barra);

    // Has to stay last: findChildren returns just what already hangs from the window, and a
    // control added afterwards would not pass its keys through eventFilter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Each filter box must be registered here: grupos_ is what HabilitaEdicao uses to switch the
// filters, and one left out would not follow the state of the window.
void TfrmIntegracaoRDSM::Liga(QCheckBox* Caixa, const std::vector<QWidget*>& Controles) {
    grupos_.push_back({Caixa, Controles});
    LigaCaixaFiltro(Caixa, Controles);
}

// Ativo true means a list is open for editing, false means filters are being chosen. The two sides
// are exclusive, so a new search requires leaving the current list first.
void TfrmIntegracaoRDSM::HabilitaEdicao(bool Ativo) {
    // Turned off in both states; gr_IntegracaoColEnter alone turns it on, when the current column
    // allows it.
    bt_Replicar->setEnabled(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{bt_Confirmar, bt_Cancelar, bt_Agendamento, bt_MarcaTodos,
                                         bt_DesmarcaTodos, bt_InvSelecao, gr_Integracao})
        w->setEnabled(Ativo);
    bt_Pesquisar->setEnabled(!Ativo);
    cb_Ordenacao->setEnabled(!Ativo);
    HabilitaFiltros(grupos_, Ativo);
}

// Qt sends this event again each time the window reappears. mostrado_ limits FormShow to the first
// time; otherwise the chosen branch and dates would be reset. It is set before the call so that a
// nested show does not repeat it.
void TfrmIntegracaoRDSM::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

// The branch combo is loaded before the session's branch is set in it; without a session it gets
// no preset. Both dates start as today, giving a period of one day, but no filter box is ticked
// here.
void TfrmIntegracaoRDSM::FormShow() {
    CarregaComboDominio(*cb_Filial, 31);
    CarregaComboDominio(*cb_OrigemVenda, 188);
    CarregaComboDominio(*cb_Natureza, 60);
    if (Sessao) cb_Filial->SetValue(Sessao->FilialAtual);
    dt_VendaDe->DefineData(QDate::currentDate());
    dt_VendaAte->DefineData(QDate::currentDate());
    ck_Filial->setFocus();
}

// Copies values even from unticked filters; the boolean beside each tells whether it applies.
// FilPar comes from the last partner lookup, not from a control, and is empty once the code has
// been retyped.
TFiltrosRDInt TfrmIntegracaoRDSM::Filtros() const {
    TFiltrosRDInt f;
    f.Filial = ck_Filial->isChecked();
    f.CodFil = cb_Filial->Value();
    f.Natureza = ck_Natureza->isChecked();
    f.CodNat = cb_Natureza->Value();
    f.Periodo = ck_PeriodoVenda->isChecked();
    f.De = dt_VendaDe->Data();
    f.Ate = dt_VendaAte->Data();
    f.Origem = ck_OrigemVenda->isChecked();
    f.CodOri = cb_OrigemVenda->Value();
    f.Parceiro = ck_Parceiro->isChecked();
    f.CodPar = cb_Parceiro->text();
    f.FilPar = filPar_;
    f.Status = ck_Status->isChecked();
    // With nothing selected RdsEnv keeps its default.
    if (cb_Status->currentIndex() >= 0) f.RdsEnv = cb_Status->currentData().toString();
    return f;
}

void TfrmIntegracaoRDSM::bt_PesquisarClick() {
    if (!bt_Pesquisar->isEnabled()) return;
    // Takes the focus from the field being typed in. With F4 nothing else would, and a partner
    // code still being typed would reach Filtros() before its lookup had run.
    cb_Ordenacao->setFocus();
    if (const TRecusaFiltro r = ValidaFiltrosRDInt(Filtros()); !r.Mensagem.isEmpty()) {
        Mensagem(r.Mensagem, QStringLiteral("Aviso"), r.Controle.isEmpty() ? 1 : 2);
        // The refusal names its control by object name, so the names given in MontaTela must match
        // those used by the validation. An unknown name gives null and the focus stays where it
        // is.
        if (auto* w = r.Controle.isEmpty() ? nullptr : findChild<QWidget*>(r.Controle)) w->setFocus();
        return;
    }
    bool achou = false;
    {
        // The inner block ends the wait cursor before any message appears.
        TCursorEspera espera;
        achou = dm_->Pesquisa(Filtros());
    }
    if (!achou) {
        Mensagem(QStringLiteral("Nenhuma venda satisfaz a condição."), QStringLiteral("Aviso"), 2);
        ck_Filial->setFocus();
        return;
    }
    // Must precede the next two steps: a disabled grid cannot take the focus, and changing the
    // current cell runs gr_IntegracaoColEnter, which tests whether bt_Confirmar is enabled.
    HabilitaEdicao(true);
    gr_Integracao->setFocus();
    // Starts at the first row on the RDSINT tick. That is a tick column, so bt_Replicar stays off
    // until the user moves to another one.
    gr_Integracao->setCurrentIndex(
        gr_Integracao->model()->index(0, gr_Integracao->ColumnIndex(QStringLiteral("RDSINT"))));
}

// Saves without leaving edit mode: after success or failure the list stays open and bt_Cancelar is
// the way back to the filters.
void TfrmIntegracaoRDSM::bt_ConfirmarClick() {
    if (!bt_Confirmar->isEnabled()) return;
    gr_Integracao->FinishEditing();
    try {
        dm_->Grava();
    } catch (const EAbort&) {
        // An abort goes on to the caller instead of being shown as a save error; this handler has
        // to stay ahead of the general one.
        throw;
    } catch (const std::exception& e) {
        // the changes stay in the list for another try
        Mensagem(QStringLiteral("Não foi possível salvar as alterações: ") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
    }
    gr_Integracao->viewport()->update();
}

// Gives one date and time to the records the data module selects, and reports how many it changed.
// It stops without changes when Integrados() is zero or the prompt is cancelled.
void TfrmIntegracaoRDSM::bt_AgendamentoClick() {
    if (!bt_Agendamento->isEnabled()) return;
    // Done before counting, so a tick still in the cell editor is included.
    gr_Integracao->FinishEditing();
    if (dm_->Integrados() == 0) {
        Mensagem(QStringLiteral(" Selecione os Registros a serem agendados."), QStringLiteral("Aviso"), 2);
        return;
    }
    const QString resposta =
        PerguntaDataHora(QStringLiteral("Selecione a data do agendamento"), QStringLiteral("Data: "));
    if (resposta.isEmpty()) return;
    const QDateTime quando = QDateTime::fromString(resposta, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const int n = dm_->Agenda(quando);
    gr_Integracao->viewport()->update();
    Mensagem(QString::number(n) + QStringLiteral(" Registros agendados para integração"),
             QStringLiteral("Aviso"), 2);
}

void TfrmIntegracaoRDSM::bt_CancelarClick() {
    if (!bt_Cancelar->isEnabled()) return;
    gr_Integracao->FinishEditing();
    dm_->Fecha();
    // Comes before the focus is chosen, since it settles whether cb_Filial is enabled; if it is
    // not, the focus goes to its tick box.
    HabilitaEdicao(false);
    (cb_Filial->isEnabled() ? static_cast<QWidget*>(cb_Filial) : ck_Filial)->setFocus();
}

// Runs at each change of current cell and decides whether bt_Replicar may act on that column.
void TfrmIntegracaoRDSM::gr_IntegracaoColEnter() {
    const QModelIndex i = gr_Integracao->currentIndex();
    TDataSet& l = dm_->qr_integracao;
    // An invalid index or a column beyond the configured ones gives an empty name, which the test
    // below treats as not replicable. That test checks the name and the open list before
    // FieldByName, so no field is looked up in a closed list.
    const QString campo = i.isValid() && i.column() < gr_Integracao->ColumnCount()
                              ? gr_Integracao->Column(i.column()).FieldName
                              : QString();
    // never on the marks, the key or the computed texts: in this list nothing else can change
    const bool pode = bt_Confirmar->isEnabled() && !campo.isEmpty() && !CaixaDeMarcar(campo) && l.Active() &&
                      CampoReplicavel(l.FieldByName(campo));
    bt_Replicar->setEnabled(pode);
    if (!pode) return;
    // The button's captions carry the column's title, so the user sees which value will be copied.
    LegendaReplicar(barra_, gr_Integracao->ColumnTitle(campo));
}

void TfrmIntegracaoRDSM::BotaoReplicarClick(bool Todos) {
    gr_Integracao->FinishEditing();
    const QModelIndex i = gr_Integracao->currentIndex();
    TDataSet& l = dm_->qr_integracao;
    if (!i.isValid() || i.column() >= gr_Integracao->ColumnCount() || !l.Active()) return;
    const QString campo = gr_Integracao->Column(i.column()).FieldName;
    if (CaixaDeMarcar(campo) || l.FieldByName(campo)->ReadOnly) return;
    // A false result means the field's type is refused, and the user is told so.
    if (!ReplicaValor(l, l.FieldByName(campo), Todos, QStringLiteral("VIRTUAL")))
        Mensagem(QStringLiteral("Este tipo de dado não pode ser replicado!"), QStringLiteral("Aviso"), 1);
    gr_Integracao->viewport()->update();
}

// Flips the tick of the given field on the current record. It is handed to the list's key and
// mouse handling, and repaints because the change goes straight to the dataset.
void TfrmIntegracaoRDSM::AlternaMarca(const QString& Campo) {
    AlternaMarcaLinha(dm_->qr_integracao, Campo);
    gr_Integracao->viewport()->update();
}

// Filial and Codigo are copies that serve as input and then hold the key of the partner found.
// Both empty, as the button sends them, start an open search. If the lookup is abandoned, the
// previous partner stays untouched.
void TfrmIntegracaoRDSM::BuscaParceiro(QString Filial, QString Codigo) {
    if (!AchaPar().LocalizaParceiro(Filial, Codigo, false)) return;
    cb_Parceiro->setText(Codigo);
    filPar_ = Filial;
    dm_->AbreParceiro(Filial, Codigo);
    // When the partner's record does not open with data, both names are blanked, so those of the
    // previous partner do not stay beside the new code.
    const bool vazio = dm_->qr_Parceiro.IsEmpty();
    db_NOMCLI->setText(vazio ? QString()
                             : dm_->qr_Parceiro.FieldByName(QStringLiteral("NOMCLI"))->AsString());
    db_ULTNOM->setText(vazio ? QString()
                             : dm_->qr_Parceiro.FieldByName(QStringLiteral("ULTNOM"))->AsString());
}

void TfrmIntegracaoRDSM::closeEvent(QCloseEvent* e) {
    // closing in edit mode cancels first: what was not saved is lost
    gr_Integracao->FinishEditing();
    // The cell editor is finished first because after this there is no open record for it to write
    // to.
    dm_->Fecha();
    QWidget::closeEvent(e);
}

// Sees the events of every control present when MontaTela ended, so the shortcuts work wherever
// the focus is. The list's values are positional and must follow the order of the fields in
// TTeclasLista. A true result consumes the event; the rest goes on to QWidget.
bool TfrmIntegracaoRDSM::eventFilter(QObject* o, QEvent* e) {
    const TTeclasLista teclas{this,
                              gr_Integracao,
                              bt_Pesquisar,
                              bt_Cancelar,
                              bt_Confirmar,
                              cb_Ordenacao,
                              ck_Filial,
                              CaixaDeMarcar,
                              [this](const QString& Campo) { AlternaMarca(Campo); },
                              [this] { bt_PesquisarClick(); },
                              [this] { bt_ConfirmarClick(); },
                              [this] { bt_CancelarClick(); },
                              [this] { focusNextChild(); }};
    return TrataEventoLista(teclas, o, e) || QWidget::eventFilter(o, e);
}
