/*
 * Runs the e-commerce sales screen as a cycle of two modes. In filter mode the panel's values are
 * gathered by Filtros, validated and passed to the data module's Pesquisa; when rows are found,
 * HabilitaEdicao switches the controls to edit mode and the grid works on the module's query. A
 * successful Grava, or a cancel, closes the query and returns to filter mode. The rows live in
 * dm_, which the form uses without owning, and the enabled state of the buttons is what tells the
 * handlers which mode is on.
 */
#include "fulfilment/NVFVENEC.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "fulfilment/NVFControles.h"
#include "lookups/NVFLookup.h"
#include "lookups/nvflcord.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "shell/NVUSessao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Shared by every instance and empty until something assigns it, so bt_HistoricoOrcClick tests it
// before the call.
std::function<void(const QString&)> TfrmVendasECommerce::AbreTela;

namespace {

// Each entry holds, separated by tabs, the field, the width, the title, the read-only flag and an
// optional group heading; "~" breaks a title into lines. The seven entries flagged F are the same
// fields that Branco paints white, so a column made editable here has to be added there too.
const QStringList kColunas{
    QStringLiteral("VIRTUAL\t7\tReplicar\tF"),
    QStringLiteral("CODFIL\t5\tFilial\tT\tPedido"),
    QStringLiteral("DESPED\t9\tTítulo\tT\tPedido"),
    QStringLiteral("NUMPED\t9\tDAV\tT\tPedido"),
    QStringLiteral("NOMCLI\t24\tCliente\tT\tPedido"),
    QStringLiteral("PED_EM\t15\tPedido em\tT\tPedido"),
    QStringLiteral("ENVECO\t13\tPendente Envio\tF\tPedido"),
    QStringLiteral("DATENV\t11\tData de Envio ~ ao Cliente\tF\tPedido"),
    QStringLiteral("PRZENT\t10\tNº de Dias ~para Entrega\tF\tPedido"),
    QStringLiteral("CODRAS\t15\tCód. de ~Rastreamento\tF\tPedido"),
    QStringLiteral("CODSVE\t13\tCód. do Serviço ~dos Correios\tF\tPedido"),
    QStringLiteral("DESECO\t20\tSituação ~da DAV\tF\tPedido"),
    QStringLiteral("DESEST\t11\tSituação\tT\tPedido"),
    QStringLiteral("DESPGT\t16\tPlano de ~Pagamento\tT\tPedido"),
    QStringLiteral("QTDPAR\t9\tQuantidade ~de Parcelas\tT\tPedido"),
    QStringLiteral("VLRPAR\t10\tValor das Parcelas\tT\tPedido"),
    QStringLiteral("VLRTOT\t10\tValor Total\tT\tPedido"),
    QStringLiteral("VLRDES\t10\tValor do Desconto\tT\tPedido"),
    QStringLiteral("DATENT\t11\tData de Entrega\tT\tPedido"),
    QStringLiteral("TIPRDV\t10\tTipo de Recebimento\tT\tRecebimento"),
    QStringLiteral("NUMDOC\t14\tNº do Documento\tT\tRecebimento"),
    QStringLiteral("DATVEN\t11\tData do Vencimento\tT\tRecebimento"),
    QStringLiteral("DATEMI\t15\tData e Hora da Emissão\tT\tRecebimento"),
    QStringLiteral("VLRDOC\t10\tValor do Documento\tT\tRecebimento"),
    QStringLiteral("QTDPAR_RDV\t8\tNº de Parcelas\tT\tRecebimento"),
    QStringLiteral("VLRJUR\t9\tValor de Juros\tT\tRecebimento"),
    QStringLiteral("DATPAG\t15\tData e Hora do Pagamento\tT\tRecebimento"),
    QStringLiteral("NUMAUT\t11\tNº de Autorização\tT\tRecebimento"),
    QStringLiteral("ID_TRN\t18\tNSU / Cód. de ~Identificação da Transacão\tT\tRecebimento"),
    QStringLiteral("NUMCPV\t11\tNº do ~Comprovante\tT\tRecebimento"),
    QStringLiteral("NUMTRN\t12\tTID / Nº da ~Transacao\tT\tRecebimento"),
    QStringLiteral("NUMCAR\t17\tNº do Cartão\tT\tRecebimento"),
    QStringLiteral("CODNAC\t12\tCód. da Nacionalidade ~do Emissor\tT\tRecebimento"),
    QStringLiteral("LOGREF\t8\tLogRef\tT\tRecebimento"),
    QStringLiteral("BANEMI\t10\tCód. do Banco ~do Emissor\tT\tRecebimento"),
    QStringLiteral("CIDTIT\t16\tCidade do Titular\tT\tRecebimento"),
    QStringLiteral("ENDTIT\t24\tEndereço do Titular\tT\tRecebimento"),
    QStringLiteral("CEPTIT\t9\tCEP do Titular\tT\tRecebimento"),
    QStringLiteral("ESTTIT\t8\tEstado do Titular\tT\tRecebimento"),
    QStringLiteral("NUMECF\t6\tECF da NF\tT\tNota Fiscal Emitida"),
    QStringLiteral("CODSER\t6\tSérie da NF\tT\tNota Fiscal Emitida"),
    QStringLiteral("NUMNOT\t9\tNº da NF\tT\tNota Fiscal Emitida"),
    QStringLiteral("APEUSU\t12\tVendedor\tT\tNota Fiscal Emitida"),
};

// The columns the replicate action may copy (the DAV's shipping data).
bool Replicavel(const QString& Campo) {
    for (const char* c : {"ENVECO", "DATENV", "PRZENT", "CODRAS", "CODSVE"})
        if (Campo.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Fields stored as "T" or another value and drawn as a tick box. The grid's icon callback and the
// event filter share this test, so what is drawn as a box is also what gets toggled.
bool CaixaDeMarcar(const QString& Campo) {
    return Campo.compare(QLatin1String("VIRTUAL"), Qt::CaseInsensitive) == 0 ||
           Campo.compare(QLatin1String("ENVECO"), Qt::CaseInsensitive) == 0;
}

// The editable columns: the tick boxes, the shipping data and the situation text.
bool Branco(const QString& Campo) {
    return CaixaDeMarcar(Campo) || Replicavel(Campo) ||
           Campo.compare(QLatin1String("DESECO"), Qt::CaseInsensitive) == 0;
}

} // namespace

TfrmVendasECommerce::TfrmVendasECommerce(TdmVenECo* dm, QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(dm ? dm : dmVenECo) {
    // dm_ falls back to the start-up module when the argument is null. With neither present the
    // form can't work, as MontaTela binds the grid to dm_ straight away.
    if (!dm_) throw Exception(QStringLiteral("O módulo do controle de vendas no e-commerce não foi criado."));
    setObjectName(QStringLiteral("frmVendasECommerce"));
    setWindowTitle(QStringLiteral("Controle de Vendas no E-Commerce"));
    MontaTela();
    HabilitaEdicao(false);
}

// Both callbacks capture this form, and the data module isn't destroyed with it, so they are
// detached first. Fecha comes last because closing the query may itself raise a data change, which
// would otherwise reach a form being destroyed.
TfrmVendasECommerce::~TfrmVendasECommerce() {
    gr_Vendas->OnFieldChanged = nullptr;
    dm_->ds_VenECo.OnDataChange = nullptr;
    dm_->Fecha();
}

void TfrmVendasECommerce::MontaTela() {
    resize(1344, 618);
    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);

    // ---- the filters ----
    const TPainelFiltros filtros = CriaPainelFiltros(330);
    const auto grupo = [&filtros](const QString& titulo) { return GrupoFiltro(filtros, titulo); };

    auto* lDav = grupo(QStringLiteral("DAV:"));
    ck_Codigo = Nomeado(new QCheckBox(QStringLiteral("Código")), "ck_Codigo");
    cb_CODFIL = Nomeado(new TMapListCombo, "cb_CODFIL");
    cb_CODFIL->SetMapList(true);
    cd_NUMPED = Edicao("cd_NUMPED", 10, "[0-9]*");
    bt_NUMPED = Nomeado(new QPushButton(QStringLiteral("...")), "bt_NUMPED");
    bt_NUMPED->setFixedWidth(28);
    // Without focus of its own, a click on this button does not move the focus out of cd_NUMPED
    // and so does not set off its exit handler by itself.
    bt_NUMPED->setFocusPolicy(Qt::NoFocus);
    lDav->addWidget(ck_Codigo, 0, 0, 1, 2);
    lDav->addWidget(cb_CODFIL, 1, 0, 1, 2);
    lDav->addWidget(cd_NUMPED, 2, 0);
    lDav->addWidget(bt_NUMPED, 2, 1);
    Liga(ck_Codigo, {cb_CODFIL, cd_NUMPED, bt_NUMPED});
    connect(bt_NUMPED, &QPushButton::clicked, this, [this] { cd_NUMPEDCustomDlg(); });
    connect(cd_NUMPED, &QLineEdit::editingFinished, this, [this] { cd_NUMPEDExit(); });

    auto* lRec = grupo(QStringLiteral("Tipo de Recebimento:"));
    ck_TipoRecebimento = Nomeado(new QCheckBox, "ck_TipoRecebimento");
    cb_TIPRDV = Nomeado(new TMapListCombo, "cb_TIPRDV");
    cb_TIPRDV->SetMapList(true);
    lRec->addWidget(ck_TipoRecebimento, 0, 0);
    lRec->addWidget(cb_TIPRDV, 0, 1);
    lRec->setColumnStretch(1, 1);
    Liga(ck_TipoRecebimento, {cb_TIPRDV});

    auto* lSit = grupo(QStringLiteral("Situação da DAV:"));
    ck_SituacaoDAV = Nomeado(new QCheckBox, "ck_SituacaoDAV");
    cb_FLGECO = Nomeado(new TMapListCombo, "cb_FLGECO");
    cb_FLGECO->SetMapList(true);
    lSit->addWidget(ck_SituacaoDAV, 0, 0);
    lSit->addWidget(cb_FLGECO, 0, 1);
    lSit->setColumnStretch(1, 1);
    Liga(ck_SituacaoDAV, {cb_FLGECO});

    // Builds one period filter. The pointers are taken by reference because the widgets are
    // created here and stored in the form's members; Liga then ties the two dates to their box.
    const auto periodo = [&](const QString& titulo, QCheckBox*& caixa, const char* nomeCaixa,
                             TDataFiltro*& de, const char* nomeDe, TDataFiltro*& ate, const char* nomeAte) {
        auto* l = grupo(titulo);
        caixa = Nomeado(new QCheckBox(QStringLiteral("Filtrar:")), nomeCaixa);
        de = Nomeado(new TDataFiltro, nomeDe);
        ate = Nomeado(new TDataFiltro, nomeAte);
        l->addWidget(caixa, 0, 0, 1, 2);
        l->addWidget(new QLabel(QStringLiteral("De:")), 1, 0);
        l->addWidget(de, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("Até:")), 2, 0);
        l->addWidget(ate, 2, 1);
        l->setColumnStretch(1, 1);
        Liga(caixa, {de, ate});
    };
    periodo(QStringLiteral("Pedido em"), ckFiltrarPedidoEm, "ckFiltrarPedidoEm", dt_dePedidoEm,
            "dt_dePedidoEm", dt_atePEdidoEm, "dt_atePEdidoEm");
    periodo(QStringLiteral("Enviado ao Cliente"), ckFiltrarEnviadoCliente, "ckFiltrarEnviadoCliente",
            dt_deEnviadoCliente, "dt_deEnviadoCliente", dt_ateEnviadoCliente, "dt_ateEnviadoCliente");

    auto* lOrd = grupo(QStringLiteral("Ordenação:"));
    cb_Ordenacao = Nomeado(new QComboBox, "cb_Ordenacao");
    // Items are added in the order of OrdensVenECo, since Filtros sends the combo's index as the
    // sort order: the first entry is 0, the second 1. Sorting or skipping items here would select
    // the wrong order.
    for (const TOrdemVenECo& o : OrdensVenECo())
        cb_Ordenacao->addItem(QString::fromUtf8(o.Titulo));
    lOrd->addWidget(cb_Ordenacao, 0, 0);
    filtros.Grupos->addStretch(1);

    bt_Pesquisar = Nomeado(new QPushButton(QStringLiteral("&Pesquisar")), "bt_Pesquisar");
    bt_cancelar = Nomeado(new QPushButton(QStringLiteral("&Cancelar")), "bt_cancelar");
    bt_confirmar = Nomeado(new QPushButton(QStringLiteral("  &OK")), "bt_confirmar");
    bt_Pesquisar->setToolTip(QStringLiteral("Pesquisar (F4)"));
    bt_cancelar->setToolTip(QStringLiteral("Cancelar (Esc)"));
    bt_confirmar->setToolTip(QStringLiteral("Salvar (F12)"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {bt_Pesquisar, bt_cancelar, bt_confirmar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    filtros.Coluna->addLayout(botoes);
    connect(bt_Pesquisar, &QPushButton::clicked, this, [this] { bt_PesquisarClick(); });
    connect(bt_cancelar, &QPushButton::clicked, this, [this] { bt_cancelarClick(); });
    connect(bt_confirmar, &QPushButton::clicked, this, [this] { bt_confirmarClick(); });
    raiz->addWidget(filtros.Painel);

    // ---- the list and its tool bar ----
    gr_Vendas = Nomeado(new TwwDBGrid, "gr_Vendas");
    gr_Vendas->SetDataSource(&dm_->ds_VenECo);
    gr_Vendas->SetTitleLines(3);
    gr_Vendas->SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgAlwaysShowSelection);
    gr_Vendas->Selected.Assign(kColunas);
    gr_Vendas->ApplySelected();
    gr_Vendas->SetCheckColumn(QStringLiteral("VIRTUAL"));
    // White tells the user a column can be edited, grey that it is read-only.
    gr_Vendas->OnCalcCellColors = [](TwwDBGrid*, TField* f, int, QColor& cor, QColor& fundo, QFont&) {
        fundo = Branco(f->FieldName) ? QColor(Qt::white) : QColor(240, 240, 240); // clBtnFace
        cor = Qt::black;
    };
    gr_Vendas->OnCalcCellIcon = [](TwwDBGrid* g, TField* f, int row) -> QIcon {
        if (!CaixaDeMarcar(f->FieldName)) return QIcon();
        // A value other than "T", an empty one included, is drawn unticked.
        return CaixaMarcacao(g->DataSet()->ValueAt(row, f).toString() == QLatin1String("T"));
    };
    // the situation chosen in its list brings its text along
    gr_Vendas->OnFieldChanged = [this](TwwDBGrid*, TField* f) {
        if (f->FieldName.compare(QLatin1String("FLGECO"), Qt::CaseInsensitive) == 0)
            dm_->EscolheSituacao(f->AsString());
    };
    // The editor sits on the DESECO column, which shows the text, but is bound to FLGECO, which
    // holds the code. Choosing an item therefore changes FLGECO, and the OnFieldChanged callback
    // above reacts to that field.
    DBFLGECO = Nomeado(new TDBLookupComboBox, "DBFLGECO");
    DBFLGECO->SetListSource(&dm_->ds_DomFLGECO, QStringLiteral("CODCHR"), {QStringLiteral("DESDOM")});
    DBFLGECO->SetDataSource(&dm_->ds_VenECo);
    DBFLGECO->SetDataField(QStringLiteral("FLGECO"));
    gr_Vendas->SetColumnEditor(QStringLiteral("DESECO"), DBFLGECO);
    gr_Vendas->viewport()->installEventFilter(this);
    // each row offers the situations its stored one may move to
    dm_->ds_VenECo.OnDataChange = [this](TDataSource*, TField* f) {
        // A null field stands for a change of the record as a whole, such as moving to another
        // row. Edits to a single field come with that field and leave the offered situations as
        // they are.
        if (!f) dm_->RestringeSituacoes();
    };
    connect(gr_Vendas->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { gr_VendasColEnter(); });
    raiz->addWidget(gr_Vendas, 1);

    // The mark callback finishes the open cell first, so that the edit in progress is settled
    // before Marca changes the rows.
    barra_ = CriaBarraReplicar(
        this,
        [this](TMarcacao Modo) {
            gr_Vendas->FinishEditing();
            dm_->Marca(Modo);
        },
        [this](bool Todos) { BotaoReplicarClick(Todos); });
    // The bar's widgets are also kept as members, so HabilitaEdicao and gr_VendasColEnter can
    // reach them directly.
    bt_MarcaTodos = barra_.MarcaTodos;
    bt_DesmarcaTodos = barra_.DesmarcaTodos;
    bt_InvSelecao = barra_.InvSelecao;
    bt_Replicar = barra_.Replicar;
    pm_Replicar = barra_.Menu;
    mi_ReplicarSitTodos = barra_.Todos;
    mi_ReplicarSitmarcados = barra_.Marcados;
    bt_HistoricoOrc = BotaoLateral("bt_HistoricoOrc", QStringLiteral("Histórico"),
                                   QStringLiteral("Mostra Histórico de Orçamentos"));
    connect(bt_HistoricoOrc, &QToolButton::clicked, this, [this] { bt_HistoricoOrcClick(); });
    barra_.Botoes->addWidget(bt_HistoricoOrc);
    barra_.Botoes->addStretch(1);
    raiz->addWidget(barra_.Barra);

    // This has to stay at the end: findChildren sees just the widgets that exist by now, and one
    // created later would not have its keys handled by eventFilter. The grid's viewport may get
    // the filter twice, which Qt treats as a single installation.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Ties the controls to their check box and records the group in grupos_, the list HabilitaEdicao
// passes to HabilitaFiltros. A filter set up without Liga would not follow the change of mode.
void TfrmVendasECommerce::Liga(QCheckBox* Caixa, const std::vector<QWidget*>& Controles) {
    grupos_.push_back({Caixa, Controles});
    LigaCaixaFiltro(Caixa, Controles);
}

// Switches between edit mode (true) and filter mode (false). The click handlers test their
// button's enabled state, because eventFilter calls them directly and a disabled button alone
// would not stop that call.
void TfrmVendasECommerce::HabilitaEdicao(bool Ativo) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{bt_confirmar, bt_cancelar, bt_MarcaTodos, bt_DesmarcaTodos,
                                         bt_InvSelecao, gr_Vendas, bt_HistoricoOrc})
        w->setEnabled(Ativo);
    // Replicating starts off in both modes; in edit mode gr_VendasColEnter then turns it on if the
    // current column allows it.
    bt_Replicar->setEnabled(false);
    bt_Pesquisar->setEnabled(!Ativo);
    cb_Ordenacao->setEnabled(!Ativo);
    HabilitaFiltros(grupos_, Ativo);
    if (Ativo) gr_VendasColEnter();
}

void TfrmVendasECommerce::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Show events come again whenever the form is hidden and reopened. Loading just once keeps the
    // filters the user has set from going back to their starting values.
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TfrmVendasECommerce::FormShow() {
    CarregaComboDominio(*cb_CODFIL, 31);
    CarregaComboDominio(*cb_FLGECO, 111);
    CarregaComboDominio(*cb_TIPRDV, 112);
    // The branch is chosen after the combo is filled, so that its value can be found in the list.
    // Without a session no branch is preset.
    if (Sessao) cb_CODFIL->SetValue(Sessao->FilialAtual);
    for (TDataFiltro* d : {dt_dePedidoEm, dt_atePEdidoEm, dt_deEnviadoCliente, dt_ateEnviadoCliente})
        d->DefineData(QDate::currentDate());
    ck_Codigo->setFocus();
}

// Copies the boxes and their values alike, so a value is present even when its filter is unticked;
// the flags Codigo, PedidoEm, Enviado, Situacao and TipoRecebimento say which ones count.
TFiltrosVenECo TfrmVendasECommerce::Filtros() const {
    TFiltrosVenECo f;
    f.Codigo = ck_Codigo->isChecked();
    f.CodFil = cb_CODFIL->Value();
    // the number as the exit of its box leaves it, also when F4 comes before the exit
    f.NumPed = cd_NUMPED->text().trimmed().isEmpty() ? QString() : NumeroDAVDigitado(cd_NUMPED->text());
    f.PedidoEm = ckFiltrarPedidoEm->isChecked();
    f.PedidoDe = dt_dePedidoEm->Data();
    f.PedidoAte = dt_atePEdidoEm->Data();
    f.Enviado = ckFiltrarEnviadoCliente->isChecked();
    f.EnviadoDe = dt_deEnviadoCliente->Data();
    f.EnviadoAte = dt_ateEnviadoCliente->Data();
    f.Situacao = ck_SituacaoDAV->isChecked();
    f.FlgEco = cb_FLGECO->Value();
    f.TipoRecebimento = ck_TipoRecebimento->isChecked();
    f.TipRdv = cb_TIPRDV->Value();
    f.Ordem = cb_Ordenacao->currentIndex();
    return f;
}

// Searches and, when something is found, enters edit mode. A refused filter or an empty result
// leaves the form in filter mode with a message.
void TfrmVendasECommerce::bt_PesquisarClick() {
    if (!bt_Pesquisar->isEnabled()) return;
    // the exit handlers of the field left run first
    if (focusWidget() == cd_NUMPED) cd_NUMPEDExit();
    // Moving the focus makes the field being left finish its edit before Filtros reads it. For
    // cd_NUMPED this can run the exit handler a second time, so NumeroDAVDigitado has to leave a
    // number it has already formatted unchanged.
    cb_Ordenacao->setFocus();
    const TFiltrosVenECo f = Filtros();
    // An empty message means the filters were accepted. Otherwise Controle, when filled, is the
    // object name of the control to correct, so the names given to Nomeado in MontaTela must match
    // those the validation returns.
    if (const TRecusaFiltro r = ValidaFiltrosVenECo(f); !r.Mensagem.isEmpty()) {
        if (r.Controle.isEmpty()) {
            Mensagem(r.Mensagem, QStringLiteral("Aviso"), 1);
        } else {
            Mensagem(r.Mensagem, QStringLiteral("Aviso"), 2);
            if (auto* w = findChild<QWidget*>(r.Controle)) w->setFocus();
        }
        return;
    }
    bool achou = false;
    {
        // The inner block ends the wait cursor's scope before the message below can open.
        TCursorEspera espera;
        achou = dm_->Pesquisa(f);
    }
    if (!achou) {
        Mensagem(QStringLiteral("Nenhuma Venda do E-Commerce satisfaz a condição"), QStringLiteral("Aviso"),
                 2);
        ck_Codigo->setFocus();
        return;
    }
    // The grid must be enabled before it can take the focus. The current cell then goes to NUMPED
    // in the first row, a column that can't be replicated, so bt_Replicar begins disabled.
    HabilitaEdicao(true);
    gr_Vendas->setFocus();
    gr_Vendas->setCurrentIndex(
        gr_Vendas->model()->index(0, gr_Vendas->ColumnIndex(QStringLiteral("NUMPED"))));
}

void TfrmVendasECommerce::bt_confirmarClick() {
    if (!bt_confirmar->isEnabled()) return;
    // Puts the value still open in the cell editor into the row; otherwise Grava would miss it.
    gr_Vendas->FinishEditing();
    TGravacaoVenECo r = TGravacaoVenECo::Recusado;
    try {
        r = dm_->Grava();
    } catch (const EAbort&) {
        // EAbort is the silent way to stop an operation, so it goes on without an error message.
        // Its handler must stand before the one for std::exception, as handlers are tried in
        // order.
        throw;
    } catch (const std::exception& e) {
        // the changes stay in the list for another try
        Mensagem(QStringLiteral("Não foi possível salvar as alterações: ") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
        return;
    }
    // After a refusal the query stays open and edit mode stays on, so the user can correct the
    // rows and save again.
    if (r == TGravacaoVenECo::Recusado) {
        gr_Vendas->setFocus();
        return;
    }
    dm_->Fecha();
    HabilitaEdicao(false);
    ck_Codigo->setFocus();
}

// Drops the pending changes by closing the query without Grava. The focus goes to the branch combo
// if it is enabled, else to its check box, because a disabled widget can't take it.
void TfrmVendasECommerce::bt_cancelarClick() {
    if (!bt_cancelar->isEnabled()) return;
    gr_Vendas->FinishEditing();
    dm_->Fecha();
    HabilitaEdicao(false);
    (cb_CODFIL->isEnabled() ? static_cast<QWidget*>(cb_CODFIL) : ck_Codigo)->setFocus();
}

void TfrmVendasECommerce::bt_HistoricoOrcClick() {
    if (!bt_HistoricoOrc->isEnabled()) return;
    gr_Vendas->FinishEditing();
    // Permissoes counts from zero: permission 324 of the message is index 323. Without a session
    // access is refused as well.
    if (!Sessao || !Sessao->Permissoes[323]) {
        Mensagem(QStringLiteral("Usuário sem permissão 324 - Acesso a Movimentação de DAV ."),
                 QStringLiteral("Aviso"), 1);
        return;
    }
    const QString chave = dm_->ChaveDAV();
    if (chave.isEmpty() || !AbreTela) return;
    // The key travels to the other screen through a shared parameter, which must be set before
    // AbreTela. It is cleared on the normal path and on an exception alike, so that a screen
    // opened later doesn't pick up this DAV.
    DefineParametroTela(chave);
    try {
        AbreTela(QStringLiteral("frmhistoricoorcamento"));
    } catch (...) {
        DefineParametroTela(QString());
        throw;
    }
    DefineParametroTela(QString());
}

// Runs at every change of the current cell, rows included, and enables bt_Replicar when the cell's
// column can be copied.
void TfrmVendasECommerce::gr_VendasColEnter() {
    const QModelIndex i = gr_Vendas->currentIndex();
    const QString campo = i.isValid() && i.column() < gr_Vendas->ColumnCount()
                              ? gr_Vendas->Column(i.column()).FieldName
                              : QString();
    // The order of the tests matters: with no valid cell campo is empty and Replicavel rejects it,
    // so FieldByName is reached with a known field on an open, non-empty query.
    const bool pode = bt_confirmar->isEnabled() && Replicavel(campo) && dm_->qr_VenECo.Active() &&
                      !dm_->qr_VenECo.IsEmpty() && CampoReplicavel(dm_->qr_VenECo.FieldByName(campo));
    bt_Replicar->setEnabled(pode);
    if (!pode) return;
    LegendaReplicar(barra_, gr_Vendas->ColumnTitle(campo));
}

void TfrmVendasECommerce::BotaoReplicarClick(bool Todos) {
    // Finishing the edit first makes the value just typed the one that Replica copies.
    gr_Vendas->FinishEditing();
    const QModelIndex i = gr_Vendas->currentIndex();
    if (!i.isValid() || i.column() >= gr_Vendas->ColumnCount()) return;
    const QString campo = gr_Vendas->Column(i.column()).FieldName;
    if (!Replicavel(campo)) return;
    TField* f = dm_->qr_VenECo.FieldByName(campo);
    if (f->ReadOnly) return;
    if (!dm_->Replica(campo, Todos)) {
        Mensagem(QStringLiteral("Este tipo de dado não pode ser replicado!"), QStringLiteral("Aviso"), 1);
        return;
    }
    // Replica may change rows other than the current one, so the whole visible area is repainted.
    gr_Vendas->viewport()->update();
    gr_Vendas->setFocus();
}

void TfrmVendasECommerce::AlternaMarca(const QString& Campo) {
    AlternaMarcaLinha(dm_->qr_VenECo, Campo);
}

void TfrmVendasECommerce::cd_NUMPEDExit() {
    // A blank box stays blank instead of being turned into a number.
    if (cd_NUMPED->text().trimmed().isEmpty()) return;
    cd_NUMPED->setText(NumeroDAVDigitado(cd_NUMPED->text()));
}

// Picks a DAV in the search dialog and fills in branch and number together, both taken from the
// row found. A cancelled dialog changes neither. The dialog's query is still open on return, so it
// is read first and closed here.
void TfrmVendasECommerce::cd_NUMPEDCustomDlg() {
    if (!AchaOrd().Mostra()) return;
    TDataSet& r = AchaOrd().Dm().qrDin_Pes;
    if (r.Active() && !r.IsEmpty()) {
        cb_CODFIL->SetValue(r.FieldByName(QStringLiteral("CODFIL"))->AsString());
        cd_NUMPED->setText(r.FieldByName(QStringLiteral("NUMPED"))->AsString());
    }
    r.Close();
}

void TfrmVendasECommerce::closeEvent(QCloseEvent* e) {
    // closing in edit mode cancels first: what was not saved is lost
    gr_Vendas->FinishEditing();
    dm_->Fecha();
    QWidget::closeEvent(e);
}

bool TfrmVendasECommerce::eventFilter(QObject* o, QEvent* e) {
    // The list is filled by position, so its order must match the fields of TTeclasLista. The
    // callbacks lead to the same handlers as the buttons, with the same checks. An event that
    // TrataEventoLista reports as handled goes no further.
    const TTeclasLista teclas{this,
                              gr_Vendas,
                              bt_Pesquisar,
                              bt_cancelar,
                              bt_confirmar,
                              cb_Ordenacao,
                              ck_Codigo,
                              CaixaDeMarcar,
                              [this](const QString& Campo) { AlternaMarca(Campo); },
                              [this] { bt_PesquisarClick(); },
                              [this] { bt_confirmarClick(); },
                              [this] { bt_cancelarClick(); },
                              [this] { focusNextChild(); }};
    return TrataEventoLista(teclas, o, e) || QWidget::eventFilter(o, e);
}
