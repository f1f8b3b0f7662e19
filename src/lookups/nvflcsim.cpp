/*
 * Lets the user pick one of the products registered as similar to a given one, in a read-only grid
 * with an OK button. AchaSimilar hands out the shared dialog, LocalizaSimilar loads the list and
 * runs it modally, and the data source's change event copies the current row's reference into
 * escolhida_ as the user moves. OK passes through Escolher, which refuses an empty choice. Leaving
 * closes the data set, so the answer has to live in escolhida_ and not in the row.
 */
#include "lookups/nvflcsim.h"

#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "platform/DBGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAchaSimilar* FrmAchaSimilar = nullptr;

TFrmAchaSimilar::TFrmAchaSimilar(TdmAchaSimilar* Dm, QWidget* parent) : TfrmLookup(parent), dm_(Dm) {
    setObjectName(QStringLiteral("FrmAchaSimilar"));
    setWindowTitle(QStringLiteral("Pesquisa de Produtos Similares"));
    // The first instance becomes the shared one; a later one leaves it in place.
    if (!FrmAchaSimilar) FrmAchaSimilar = this;
    auto* layout = new QVBoxLayout(this);
    gdSimilares = new TwwDBGrid;
    gdSimilares->setObjectName(QStringLiteral("gdSimilares"));
    gdSimilares->SetDataSource(&dm_->SrcSimilares);
    gdSimilares->SetOptions(gdSimilares->Options() | dgRowSelect);
    gdSimilares->SetReadOnly(true);
    gdSimilares->SetTitleLines(2);
    gdSimilares->Selected.Assign(QStringList{
        QStringLiteral("SIMREFPRO\t20\tReferência\tF"), QStringLiteral("SIMDESMAT\t30\tDescrição\tF"),
        QStringLiteral("SIMESPMAT\t30\tEspecificação\tF"), QStringLiteral("SIMITEDIV\t10\tDivisão\tF"),
        QStringLiteral("SIMITESUB\t10\tSubDivisão\tF"), QStringLiteral("SIMUNIDAD\t10\tUnidade de Venda\tF"),
        QStringLiteral("SIMPRECOV\t10\tPreço de Varejo\tF")});
    gdSimilares->ApplySelected();
    DefineGradeResultado(gdSimilares);
    layout->addWidget(gdSimilares, 1);
    auto* barra = new QHBoxLayout;
    btOK = new QPushButton(QStringLiteral("O&K"));
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setToolTip(QStringLiteral("Escolhe o produto. Via teclado use F12"));
    CarregaGlifo(btOK, 50, 16);
    barra->addStretch();
    barra->addWidget(btOK);
    layout->addLayout(barra);
    // the choice follows the current row
    dm_->SrcSimilares.OnDataChange = [this](TDataSource*, TField*) {
        if (dm_->Similares.Active()) escolhida_ = dm_->ReferenciaAtual(); // closing keeps the choice
    };
    connect(btOK, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    resize(760, 360);
}

TFrmAchaSimilar::~TFrmAchaSimilar() {
    // The handler captures this, and the data module can outlive the dialog.
    dm_->SrcSimilares.OnDataChange = nullptr;
    if (FrmAchaSimilar == this) FrmAchaSimilar = nullptr;
}

bool TFrmAchaSimilar::LocalizaSimilar(const QString& RefPro, QString& RefProSimilar) {
    escolhida_.clear();
    dm_->Abre(RefPro);
    // Read straight after opening, so the first row counts as chosen even when the user presses OK
    // without moving.
    escolhida_ = dm_->ReferenciaAtual();
    gdSimilares->setFocus();
    if (!ExecutaModal()) return false;
    // On cancel the caller's RefProSimilar is left as it was.
    RefProSimilar = escolhida_;
    return true;
}

void TFrmAchaSimilar::Escolher() {
    if (escolhida_.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Nenhum item de grade foi selecionado"), QStringLiteral("Erro"), 0);
        return;
    }
    accept();
}

bool TFrmAchaSimilar::PodeEscolher() const {
    return btOK->isEnabled();
}

void TFrmAchaSimilar::AoFechar() {
    dm_->Fecha();
}

TFrmAchaSimilar& AchaSimilar(TCustomConnection* Db) {
    // The constructor stores itself in FrmAchaSimilar, so the pointer is not kept here. Db matters
    // on the first call alone.
    if (!FrmAchaSimilar) new TFrmAchaSimilar(new TdmAchaSimilar(Db));
    return *FrmAchaSimilar;
}
