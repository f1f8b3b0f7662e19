/*
 * Runs the colour-by-size grid dialog that resolves a product reference to one grade item and, for
 * products sold by batch, to a ticked batch and balance. LocalizaReferencia hands the search to
 * regras_, which comes back through the MostraDialogo callback to Dialogo when the user has to
 * choose. Dialogo builds the columns from the open queries and runs modally; from then on cell
 * changes flow through CelulaAtual, which updates the detail, the OK button and the batches frame.
 * Ticks bypass normal grid editing: eventFilter catches the mouse press and MarcaLote applies it.
 * The queries in dm_ must already be filled when Dialogo starts.
 */
#include "lookups/nvflcref.h"

#include "lookups/NVFLOTPSQ.h"
#include "platform/DBGrid.h"
#include "shell/NVURegistroTelas.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

// Set by the first instance constructed and cleared only by that same instance, so a second dialog
// neither replaces it nor resets it on destruction.
TfrmAchaRef* frmAchaRef = nullptr;

TfrmAchaRef::TfrmAchaRef(TdmAchaRef* Dm, TCustomConnection* Db, QWidget* parent)
    : TfrmLookup(parent), dm_(Dm), regras_(*Dm) {
    if (!frmAchaRef) frmAchaRef = this;
    setObjectName(QStringLiteral("frmAchaRef"));
    setWindowTitle(QStringLiteral("Pesquisa Grades"));
    setMinimumSize(580, 356);

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QFormLayout;
    eddesc = new QLineEdit;
    eddesc->setObjectName(QStringLiteral("eddesc"));
    eddesc->setReadOnly(true);
    edesp = new QLineEdit;
    edesp->setObjectName(QStringLiteral("edesp"));
    edesp->setReadOnly(true);
    topo->addRow(QStringLiteral("Descrição:"), eddesc);
    topo->addRow(QStringLiteral("Especificação:"), edesp);
    layout->addLayout(topo);

    auto rotulo = [](const char* nome) {
        auto* l = new QLabel;
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    pnDetalhe = new QWidget;
    pnDetalhe->setObjectName(QStringLiteral("pnDetalhe"));
    auto* detalhe = new QHBoxLayout(pnDetalhe);
    auto* item = new QFormLayout;
    lbREFPRO = rotulo("lbREFPRO");
    lbPROMOC = rotulo("lbPROMOC");
    item->addRow(QStringLiteral("Referência:"), lbREFPRO);
    item->addRow(QStringLiteral("Promocional:"), lbPROMOC);
    detalhe->addLayout(item);
    auto* saldo = new QGroupBox(QStringLiteral("Saldo"));
    auto* saldos = new QFormLayout(saldo);
    lbQTDEST = rotulo("lbQTDEST");
    lbRESERV = rotulo("lbRESERV");
    lbSALREA = rotulo("lbSALREA");
    lbEmbalagens = rotulo("lbEmbalagens");
    lbEmbalagens->setText(QStringLiteral("(Embalagens)"));
    saldos->addRow(QStringLiteral("Saldo Estoque:"), lbQTDEST);
    saldos->addRow(QStringLiteral("Reservado:"), lbRESERV);
    saldos->addRow(QStringLiteral("Saldo Real:"), lbSALREA);
    saldos->addRow(lbEmbalagens);
    detalhe->addWidget(saldo);
    layout->addWidget(pnDetalhe);

    auto* divisor = new QSplitter(Qt::Vertical);
    gd_Referencia = new TwwDBGrid;
    gd_Referencia->setObjectName(QStringLiteral("gd_Referencia"));
    gd_Referencia->SetDataSource(&Dm->SrcGrid);
    gd_Referencia->SetReadOnly(true);
    gd_Referencia->SetTitleLines(2);
    divisor->addWidget(gd_Referencia);
    pnLotes = new QWidget;
    pnLotes->setObjectName(QStringLiteral("pnLotes"));
    freLotes1 = new TfreLotes(Db, pnLotes);
    freLotes1->setObjectName(QStringLiteral("freLotes1"));
    auto* lotes = new QVBoxLayout(pnLotes);
    lotes->setContentsMargins(0, 0, 0, 0);
    lotes->addWidget(freLotes1);
    divisor->addWidget(pnLotes);
    layout->addWidget(divisor, 1);
    // The rules keep a bare pointer into the frame's data module. The frame is a child widget,
    // deleted by the base destructor after regras_ is gone, so the pointer holds for as long as
    // regras_ lives.
    regras_.Lotes = &freLotes1->Dm();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btCancelar->setToolTip(QStringLiteral("Cancela edição do registro. Via teclado use Esc"));
    btOK = new QPushButton(QStringLiteral("O&K"));
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setToolTip(QStringLiteral("Grava o registro. Via teclado use F12"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    btOK->setAutoDefault(false);
    btCancelar->setAutoDefault(false);
    botoes->addWidget(btCancelar);
    botoes->addWidget(btOK);
    layout->addLayout(botoes);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btOK, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });

    DefineGradeResultado(gd_Referencia);
    // Bound to the selection model the grid has at this point; giving the view another model would
    // replace that object and lose the notifications. emDialogo_ holds the handler back while
    // Dialogo is still preparing the grid.
    connect(gd_Referencia->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex&) {
                if (emDialogo_) Executa([this] { CelulaAtual(true); });
            });
    // a new current batch reloads its balances, whose ticks start again
    freLotes1->GridLotesRowChanged = [this] {
        freLotes1->AbreSaldosLote(freLotes1->Dm().SoEstoquesAtivos());
        LiberaMarcas();
    };
    // Item views receive mouse events on their viewport, so a filter on the grid itself would not
    // see the clicks.
    for (TwwDBGrid* g : {freLotes1->GridLotes, freLotes1->GridSaldo})
        g->viewport()->installEventFilter(this);
    regras_.MostraDialogo = [this] { return Dialogo(); };
}

TfrmAchaRef::~TfrmAchaRef() {
    if (frmAchaRef == this) frmAchaRef = nullptr;
}

int TfrmAchaRef::LocalizaReferencia(QString& RefPro, QString& NomeImagem, QString& NumeroLote,
                                    QString& FilialFornecedorLote, QString& CodigoFornecedorLote,
                                    QString& FilialReserva, double Quantidade, const QString& FilialEstoque,
                                    const QString& FilPre, int CodPre, const QString& FilPgt,
                                    const QString& CodPgt, bool IgnoraValidacoes, bool AvisaNaoEncontrado) {
    pnDetalhe->setVisible(true);
    return regras_.LocalizaReferencia(RefPro, NomeImagem, NumeroLote, FilialFornecedorLote,
                                      CodigoFornecedorLote, FilialReserva, Quantidade, FilialEstoque, FilPre,
                                      CodPre, FilPgt, CodPgt, IgnoraValidacoes, AvisaNaoEncontrado);
}

// Returns 1 when the modal run ends with OK and 0 otherwise. The fields of qrDin_Busca and
// qrTitulo are read without checking that the queries are open.
int TfrmAchaRef::Dialogo() {
    TQuery& busca = dm_->qrDin_Busca;
    eddesc->setText(busca.FieldByName(QStringLiteral("DESMAT"))->AsString());
    edesp->setText(busca.FieldByName(QStringLiteral("ESPMAT"))->AsString());
    // the colour column, then one column per size titled with its name and factor
    QStringList linhas{QStringLiteral("ITEDIV\t20\t \tT")};
    TQuery& titulo = dm_->qrTitulo;
    // Rows are read by index, so the cursor of qrTitulo is not moved. A row with CODTAM 3, ITESUB
    // "G" and FATCON shown as "1" gives the column T_3, width 25, titled "G~Fator: 1". CelulaAtual
    // later gets the size back from that field name.
    for (int i = 0; i < titulo.RecordCount(); ++i) {
        const QString tam = titulo.ValueAt(i, titulo.FieldByName(QStringLiteral("CODTAM"))).toString();
        const QString fator = titulo.DisplayTextAt(i, titulo.FieldByName(QStringLiteral("FATCON")));
        linhas << QStringLiteral("T_%1\t25\t%2~Fator: %3\tT")
                      .arg(tam, titulo.ValueAt(i, titulo.FieldByName(QStringLiteral("ITESUB"))).toString(),
                           fator);
    }
    gd_Referencia->Selected.Assign(linhas);
    gd_Referencia->ApplySelected();
    Detalhe(false);
    const bool lotes = regras_.UsaLote();
    pnLotes->setVisible(lotes);
    // Drops the cell left from an earlier search, so that clicking any cell, even the same one,
    // counts as a change.
    gd_Referencia->setCurrentIndex(QModelIndex());
    if (lotes) {
        freLotes1->Dm().qr_Lote.Close();
        freLotes1->Dm().qr_SaldoLote.Close();
        // the first size of the first colour is the current cell, taken as chosen once
        if (titulo.RecordCount() > 0 && !dm_->qrDin_Grid.IsEmpty())
            gd_Referencia->setCurrentIndex(gd_Referencia->model()->index(0, 1));
        // Called directly because emDialogo_ is still false and the selection handler ignored the
        // move above. With no size or no colour there is no current cell, and the call returns
        // without opening batches.
        CelulaAtual(true);
    }
    emDialogo_ = true;
    // Resets the flag on every way out, including an exception thrown from the modal run.
    struct TFim {
        bool& b;
        ~TFim() { b = false; }
    } fim{emDialogo_};
    return ExecutaModal() ? 1 : 0;
}

// With false, the texts are blanked without reading qrDin_Consulta. The enabled state of btOK set
// here is also what PodeEscolher answers with.
void TfrmAchaRef::Detalhe(bool Habilitado) {
    pnDetalhe->setEnabled(Habilitado);
    btOK->setEnabled(Habilitado);
    TQuery& item = dm_->qrDin_Consulta;
    auto texto = [&](const char* campo) {
        return Habilitado ? item.FieldByName(QLatin1String(campo))->DisplayText() : QString();
    };
    lbREFPRO->setText(texto("REFPRO"));
    lbPROMOC->setText(texto("PROMOC"));
    lbQTDEST->setText(texto("QTDEST"));
    lbRESERV->setText(texto("RESERV"));
    lbSALREA->setText(texto("SALREA"));
    lbEmbalagens->setVisible(Habilitado && item.FieldByName(QStringLiteral("EMBTEM"))->AsString() == "T");
}

void TfrmAchaRef::CelulaAtual(bool Real) {
    TDataSet& grade = dm_->qrDin_Grid;
    if (!grade.Active() || !dm_->qrDin_Consulta.Active()) return;
    const QModelIndex atual = gd_Referencia->currentIndex();
    TField* campo = atual.isValid() ? gd_Referencia->Model()->FieldAt(atual.column()) : nullptr;
    int tam = 0;
    // A column that is not a size leaves here, before Detalhe, so the detail and the OK button
    // stay as they were.
    if (!campo || !TAchaRef::TamanhoDaColuna(campo->FieldName, tam)) return;
    // The colour comes from the current record of the grid's dataset, the size from the column
    // name. With CODCOR 5 and size 3, AbreLotes below receives "5" and "3".
    const int cor = grade.FieldByName(QStringLiteral("CODCOR"))->AsInteger();
    const bool item = regras_.EscolheCelula(cor, campo->FieldName);
    Detalhe(item);
    // Escolher passes false so that confirming does not reopen the batches and lose the ticks
    // already made.
    if (!Real || !regras_.UsaLote()) return;
    freLotes1->AbreLotes(regras_.FilMat(), regras_.CodMat(), QString::number(cor), QString::number(tam),
                         false);
    LiberaMarcas();
}

// Has to run again after the batches or balances are opened, since ReadOnly depends on whether
// rows came back. eventFilter relies on that flag to refuse ticks.
void TfrmAchaRef::LiberaMarcas() {
    // the tick column is shown, and editable only when its grid has rows
    for (TwwDBGrid* g : {freLotes1->GridLotes, freLotes1->GridSaldo}) {
        TDataSet* ds = g->DataSet();
        if (!ds || !ds->Active()) continue;
        TField* v = ds->FieldByName(QStringLiteral("VIRTUAL"));
        v->Visible = true;
        v->ReadOnly = ds->IsEmpty();
        g->UpdateHidden();
    }
}

void TfrmAchaRef::MarcaLote(bool Saldo, bool Valor) {
    TDataSet& ds = Saldo ? freLotes1->Dm().qr_SaldoLote : freLotes1->Dm().qr_Lote;
    if (!ds.Active() || ds.IsEmpty()) return;
    if (Saldo) {
        TAchaRef::Marca(ds, Valor);
        return;
    }
    // ticking a batch does not reload its balances
    auto evento = freLotes1->GridLotesRowChanged;
    // Marking may move through the rows, and the row handler would reopen the balances and restart
    // their ticks. The handler is put back on both the normal and the exception path; otherwise
    // later batch changes would no longer load balances.
    freLotes1->GridLotesRowChanged = nullptr;
    try {
        TAchaRef::Marca(ds, Valor);
    } catch (...) {
        freLotes1->GridLotesRowChanged = evento;
        throw;
    }
    freLotes1->GridLotesRowChanged = evento;
}

bool TfrmAchaRef::PodeEscolher() const {
    return btOK->isEnabled();
}

void TfrmAchaRef::Escolher() {
    // Evaluates the current cell again, so the choice rests on where the cursor is now; the dialog
    // stays open when it yields no item.
    CelulaAtual(false);
    if (regras_.CelulaEscolhida()) accept();
}

bool TfrmAchaRef::eventFilter(QObject* o, QEvent* e) {
    // For products sold by batch the double click is swallowed here, so it cannot act as a choice
    // before a batch has been ticked.
    if (e->type() == QEvent::MouseButtonDblClick && o == gd_Referencia->viewport() && regras_.UsaLote())
        return true;
    for (TwwDBGrid* g : {freLotes1->GridLotes, freLotes1->GridSaldo}) {
        if (o != g->viewport() || e->type() != QEvent::MouseButtonPress) continue;
        const QModelIndex i = g->indexAt(static_cast<QMouseEvent*>(e)->pos());
        TField* campo = i.isValid() ? g->Model()->FieldAt(i.column()) : nullptr;
        // Presses outside the tick column, or on a read-only one, follow the normal grid
        // behaviour.
        if (!campo || campo->FieldName.compare(QLatin1String("VIRTUAL"), Qt::CaseInsensitive) != 0 ||
            campo->ReadOnly)
            return TfrmLookup::eventFilter(o, e);
        // The clicked row must become current first: both the value read below and the marking
        // work on the current record.
        g->setCurrentIndex(i);
        const bool saldo = g == freLotes1->GridSaldo;
        // Toggles the tick: "T" becomes false, anything else becomes true. Returning true
        // afterwards keeps the grid from handling the same press.
        Executa([&] { MarcaLote(saldo, campo->AsString() != QLatin1String("T")); });
        return true;
    }
    return TfrmLookup::eventFilter(o, e);
}

TfrmAchaRef& AchaRef() {
    if (!frmAchaRef) {
        if (!dmAchaRef) dmAchaRef = new TdmAchaRef;
        // The result is not stored because the constructor registers itself in frmAchaRef, which
        // is still null here.
        new TfrmAchaRef(dmAchaRef);
    }
    return *frmAchaRef;
}
