/*
 * Shows the caller's component dataset in a read-only grid that the user can only look at and
 * close. The constructor sets up the columns, binds the grid through ds_ and ends in FormShow,
 * which decides from the current record whether the dispense column appears. Only a reference to
 * the dataset is kept, so it must outlive the dialog.
 */
#include "order/NVFDETKIT.h"

#include "platform/DBGrid.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDetKit::TfrmDetKit(TDataSet& Componentes, const QString& Titulo, QWidget* parent)
    : TFormulario<QDialog>(parent), componentes_(Componentes), ds_(&Componentes) {
    setObjectName(QStringLiteral("frmDetKit"));
    setWindowTitle(QStringLiteral("Detalhe do Kit"));
    pnKit = new QLabel(Titulo, this);
    pnKit->setObjectName(QStringLiteral("pnKit"));
    pnKit->setFrameShape(QFrame::Panel);
    pnKit->setAlignment(Qt::AlignCenter);
    QFont f = pnKit->font();
    f.setBold(true);
    pnKit->setFont(f);
    grdKITXPRO = new TwwDBGrid(this);
    grdKITXPRO->setObjectName(QStringLiteral("grdKITXPRO"));
    grdKITXPRO->SetReadOnly(true);
    grdKITXPRO->SetTitleLines(2);
    // Each line starts with field name, width and title, parted by tabs: the first gives REFPRO a
    // width of 20 under "Referência".
    for (const char* c :
         {"REFPRO\t20\tReferência\tT", "QTDITE\t12\tQtde Unitária\tT", "QTDTOT\t12\tQtde Total\tT",
          "QTDDPS\t12\tQtde Dispensa\tT", "DESMAT\t35\tDescrição\tT", "ESPMAT\t30\tEspecificação\tT",
          "ESTOQUE\t10\tSaldo Real\tT", "QTDEST\t10\tSaldo\tT", "RESERV\t10\tReserva Atual\tT",
          "ITEDIV\t10\tDivisão\tT", "ITESUB\t10\tSubdivisão\tT", "REFBAS\t15\tRef. Básica\tT"})
        grdKITXPRO->Selected.Add(QString::fromUtf8(c));
    grdKITXPRO->ApplySelected();
    grdKITXPRO->SetDataSource(&ds_);
    btnVoltar = new QPushButton(QStringLiteral("   &Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnVoltar->setToolTip(QStringLiteral("Voltar. Via teclado use ESC"));
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pnKit);
    v->addWidget(grdKITXPRO, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnVoltar);
    v->addLayout(botoes);
    resize(900, 400);
    FormShow();
}

TfrmDetKit::~TfrmDetKit() {
    // ds_ dies with this class's members, before the base destructor deletes the child grid, so
    // the grid must let go of it first.
    grdKITXPRO->SetDataSource(nullptr);
}

void TfrmDetKit::FormShow() {
    TField* dispensa = componentes_.FindField(QStringLiteral("QTDDPS"));
    const TField* codigo = componentes_.FindField(QStringLiteral("CODEXT"));
    if (dispensa) {
        // Visible belongs to the dataset's field and outlasts the dialog, so it is set both ways.
        // A missing CODEXT hides the column just as a blank one does.
        dispensa->Visible = codigo && !codigo->AsString().trimmed().isEmpty();
        grdKITXPRO->UpdateHidden();
    }
}

void TfrmDetKit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}
