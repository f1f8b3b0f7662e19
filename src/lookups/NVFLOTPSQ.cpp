/*
 * Stacks two read-only grids, batches above and their balances below, over a data module that the
 * frame owns. A data change on the batch source that names no field reloads the balances through
 * GridLotesRowChanged, and toggling the box runs ck_SomenteSaldoPositivoClick, which refilters the
 * open batch query. Both reactions sit in replaceable function members. While AbreLotes runs,
 * abrindo_ mutes the first path, so the balances are not loaded a second time.
 */
#include "lookups/NVFLOTPSQ.h"

#include "platform/DBGrid.h"
#include "shell/NVURegistroTelas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QSplitter>
#include <QVBoxLayout>

TfreLotes::TfreLotes(TCustomConnection* Db, QWidget* parent) : TFormulario<QWidget>(parent), dm_(Db) {
    setObjectName(QStringLiteral("freLotes"));
    RegistraDataSets(this, {&dm_.qr_Lote, &dm_.qr_SaldoLote});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ck_SomenteSaldoPositivo =
        new QCheckBox(QStringLiteral("Desconsiderar lotes com saldo zerado ou negativo"));
    ck_SomenteSaldoPositivo->setObjectName(QStringLiteral("ck_SomenteSaldoPositivo"));
    ck_SomenteSaldoPositivo->setChecked(true);
    layout->addWidget(ck_SomenteSaldoPositivo);

    auto* divisor = new QSplitter(Qt::Vertical);
    gbLote = new QGroupBox(QStringLiteral("&1 - Lote"));
    gbLote->setObjectName(QStringLiteral("gbLote"));
    GridLotes = new TwwDBGrid;
    GridLotes->setObjectName(QStringLiteral("GridLotes"));
    GridLotes->SetDataSource(&dm_.ds_Lote);
    GridLotes->SetReadOnly(true);
    GridLotes->SetTitleLines(2);
    // An entry holds field, width, title and a flag, split by tabs: NUMLOT is 20 wide. The ~
    // inside a title goes with the two title lines set above.
    GridLotes->Selected.Assign(QStringList{
        QStringLiteral("VIRTUAL\t3\tSel.\tF"), QStringLiteral("NUMLOT\t20\tNúmero do lote\tF"),
        QStringLiteral("TONALI\t20\tTonalidade\tF"), QStringLiteral("TAMANH\t20\tTamanho\tF"),
        QStringLiteral("DATVAL\t18\tData de validade\tF"), QStringLiteral("FILFOR\t4\tFilial~Fornecedor\tF"),
        QStringLiteral("CODFOR\t6\tCódigo~Fornecedor\tF"), QStringLiteral("NOMCLI\t23\tNome/Razão Social\tF"),
        QStringLiteral("ULTNOM\t23\tSobrenome/Nome fantasia\tF"),
        QStringLiteral("FLGPON\t1\tPonta de Estoque\tF")});
    GridLotes->ApplySelected();
    (new QVBoxLayout(gbLote))->addWidget(GridLotes);
    gbSaldo = new QGroupBox(QStringLiteral("&2 - Saldo do Lote"));
    gbSaldo->setObjectName(QStringLiteral("gbSaldo"));
    GridSaldo = new TwwDBGrid;
    GridSaldo->setObjectName(QStringLiteral("GridSaldo"));
    GridSaldo->SetDataSource(&dm_.ds_SaldoLote);
    GridSaldo->SetReadOnly(true);
    GridSaldo->Selected.Assign(
        QStringList{QStringLiteral("VIRTUAL\t3\tSel.\tF"), QStringLiteral("CODFIL\t10\tFilial\tF"),
                    QStringLiteral("DESMUL\t20\tSubestoque\tF"), QStringLiteral("QTDEST\t20\tSaldo\tF"),
                    QStringLiteral("RESERV\t20\tReserva\tF")});
    GridSaldo->ApplySelected();
    (new QVBoxLayout(gbSaldo))->addWidget(GridSaldo);
    divisor->addWidget(gbLote);
    divisor->addWidget(gbSaldo);
    layout->addWidget(divisor, 1);

    // the default events: the balances follow the batch; the box filters without a new query
    GridLotesRowChanged = [this] { dm_.AbreSaldosLote(dm_.SoEstoquesAtivos()); };
    // The box can be toggled before a batch query is open. Nothing is lost then, because AbreLotes
    // reads the box when it opens.
    ck_SomenteSaldoPositivoClick = [this] {
        if (dm_.qr_Lote.Active()) dm_.FiltraPositivos(ck_SomenteSaldoPositivo->isChecked());
    };
    // A null campo means that the record as a whole changed; a change to a single field must not
    // reload the balances. Setting GridLotesRowChanged to an empty function switches the reload
    // off.
    dm_.ds_Lote.OnDataChange = [this](TDataSource*, TField* campo) {
        if (!campo && !abrindo_ && GridLotesRowChanged) GridLotesRowChanged();
    };
    // The member is looked up at each toggle, so a function assigned after construction takes
    // effect without connecting again.
    connect(ck_SomenteSaldoPositivo, &QCheckBox::toggled, this, [this] {
        if (ck_SomenteSaldoPositivoClick) ck_SomenteSaldoPositivoClick();
    });
}

// The handler captures this and works on dm_. Members are destroyed after this body, so a data
// change raised during their teardown would otherwise call into a half-destroyed frame.
TfreLotes::~TfreLotes() {
    dm_.ds_Lote.OnDataChange = nullptr;
}

void TfreLotes::AbreLotes(const QString& FilMat, const QString& CodMat, const QString& CodCor,
                          const QString& CodTam, bool SoEstoquesAtivos) {
    // the open loads the balances itself
    abrindo_ = true;
    // Clears the flag on leaving the scope, also when the open throws. If it stayed true, the
    // balances would stop following the batch.
    struct TFim {
        bool& b;
        ~TFim() { b = false; }
    } fim{abrindo_};
    dm_.AbreLotes(FilMat, CodMat, CodCor, CodTam, SoEstoquesAtivos, ck_SomenteSaldoPositivo->isChecked());
    GridLotes->UpdateHidden();
    GridSaldo->UpdateHidden();
}

// The default row handler calls the data module directly; this method also runs UpdateHidden on
// the balance grid.
void TfreLotes::AbreSaldosLote(bool SoEstoquesAtivos) {
    dm_.AbreSaldosLote(SoEstoquesAtivos);
    GridSaldo->UpdateHidden();
}
