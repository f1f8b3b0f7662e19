/*
 * Shows the commercial agreements that fit an order line so that one can be taken. The decisions
 * are the data module's: the form passes the customer and the line on and returns the module's
 * status unchanged. The module in turn runs the dialog through the MostraDialogo callback that the
 * constructor installs, so the form must exist before the module can ask for a choice.
 */
#include "lookups/NVFLCDXC.h"

#include "platform/DBGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Set by the first instance built and cleared by its destructor; AchaAcordoComercial builds a new
// one when it is null.
TfrmAchaAcordoComercial* frmAchaAcordoComercial = nullptr;

TfrmAchaAcordoComercial::TfrmAchaAcordoComercial(TdmAchaAcordoComercial* Dm, QWidget* parent)
    : TfrmLookup(parent), dm_(Dm) {
    setObjectName(QStringLiteral("frmAchaAcordoComercial"));
    setWindowTitle(QStringLiteral("Pesquisa Acordo Comercial"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    if (!frmAchaAcordoComercial) frmAchaAcordoComercial = this;
    // The callback captures this form, which is why the destructor has to remove it from the
    // module.
    dm_->MostraDialogo = [this] { return ExecutaModal(); };

    auto* layout = new QVBoxLayout(this);
    pnTop = new QWidget;
    pnTop->setObjectName(QStringLiteral("pnTop"));
    auto* lt = new QFormLayout(pnTop);
    edREFPRO = new QLineEdit;
    edREFPRO->setObjectName(QStringLiteral("edREFPRO"));
    edDESMAT = new QLineEdit;
    edDESMAT->setObjectName(QStringLiteral("edDESMAT"));
    edESPMAT = new QLineEdit;
    edESPMAT->setObjectName(QStringLiteral("edESPMAT"));
    for (QLineEdit* e : {edREFPRO, edDESMAT, edESPMAT})
        e->setReadOnly(true);
    lt->addRow(QStringLiteral("Referência:"), edREFPRO);
    lt->addRow(QStringLiteral("Descrição:"), edDESMAT);
    lt->addRow(QStringLiteral("Especificação:"), edESPMAT);
    // The product panel stays hidden until EscolheAcordo receives a product to show.
    pnTop->setVisible(false);
    layout->addWidget(pnTop);
    gdDXC = new TwwDBGrid;
    gdDXC->setObjectName(QStringLiteral("gdDXC"));
    gdDXC->SetDataSource(&dm_->dsDXC);
    gdDXC->SetOptions(gdDXC->Options() | dgRowSelect);
    gdDXC->SetReadOnly(true);
    gdDXC->Selected.Assign(QStringList{QStringLiteral("DESTIPACO\t30\tTipo de Acordo\tF"),
                                       QStringLiteral("ACORDO\t12\tValor do Acordado\tF"),
                                       QStringLiteral("DESPGT\t30\tPlano de Pagamento\tF")});
    gdDXC->ApplySelected();
    DefineGradeResultado(gdDXC);
    layout->addWidget(gdDXC, 1);
    auto* barra = new QHBoxLayout;
    btCancela = new QPushButton(QStringLiteral("&Cancelar"));
    btCancela->setObjectName(QStringLiteral("btCancela"));
    btCancela->setToolTip(QStringLiteral("Cancela Acordo. Via teclado use Esc"));
    btOk = new QPushButton(QStringLiteral("O&K"));
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setToolTip(QStringLiteral("Confirma Acordo. Via teclado use F12"));
    barra->addStretch();
    barra->addWidget(btCancela);
    barra->addWidget(btOk);
    layout->addLayout(barra);
    connect(btCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(btOk, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    resize(640, 320);
}

TfrmAchaAcordoComercial::~TfrmAchaAcordoComercial() {
    // The module is not destroyed with the form; without this reset it could still try to run a
    // dialog that is gone.
    dm_->MostraDialogo = nullptr;
    if (frmAchaAcordoComercial == this) frmAchaAcordoComercial = nullptr;
}

int TfrmAchaAcordoComercial::ExisteAcordo(const QString& FilCli, const QString& CodCli,
                                          const TLinhaAcordo& Linha) {
    return dm_->ExisteAcordo(FilCli, CodCli, Linha);
}

int TfrmAchaAcordoComercial::EscolheAcordo(const QString& FilCli, const QString& CodCli,
                                           const QString& RefPro, const QString& DesMat,
                                           const QString& EspMat, const TLinhaAcordo& Linha,
                                           TAcordo& Acordo) {
    // The panel needs both the reference and the description: "A1" with a blank description hides
    // it. Panel and texts are set before the module is called because the dialog may run inside
    // that call.
    pnTop->setVisible(!RefPro.trimmed().isEmpty() && !DesMat.trimmed().isEmpty());
    edREFPRO->setText(RefPro);
    edDESMAT->setText(DesMat);
    edESPMAT->setText(EspMat);
    return dm_->EscolheAcordo(FilCli, CodCli, Linha, Acordo);
}

void TfrmAchaAcordoComercial::Escolher() {
    // Ends the dialog and nothing more; the agreement reaches the caller through the Acordo
    // argument given to the module.
    accept();
}

bool TfrmAchaAcordoComercial::PodeEscolher() const {
    // Choosing is possible exactly while the OK button is enabled.
    return btOk->isEnabled();
}

TfrmAchaAcordoComercial& AchaAcordoComercial() {
    if (!frmAchaAcordoComercial) {
        // The module comes first because the form's constructor already uses it.
        if (!dmAchaAcordoComercial) dmAchaAcordoComercial = new TdmAchaAcordoComercial;
        new TfrmAchaAcordoComercial(dmAchaAcordoComercial);
    }
    return *frmAchaAcordoComercial;
}
