/*
 * Runs a modal folder picker: the user walks the folder tree through a list or jumps to another
 * drive with a combo, and the caller gets the folder back as text. Each change of folder goes
 * through SetDiretorio, which looks for an existing folder, stores it in diretorio_ and has
 * Preenche redraw the label and the list from it. Abre only works out the next folder and hands it
 * on. The constructor opens the working folder, so there is a current folder even when Localiza
 * gets an empty one.
 */
#include "foundation/NVFLCDIR.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUFNGERControles.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The list entry for the parent folder. No real folder clashes with it, as Preenche leaves "." and
// ".." out of the listing.
const QString kAcima = QStringLiteral("..");
}

TfrmDir::TfrmDir(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("frmDir"));
    setWindowTitle(QStringLiteral("Localiza Diretório"));
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    for (const QFileInfo& d : QDir::drives())
        DriveComboBox1->addItem(QDir::toNativeSeparators(d.absoluteFilePath()));
    lbDiretorio = new QLabel(this);
    lbDiretorio->setObjectName(QStringLiteral("lbDiretorio"));
    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    sbOk = new QPushButton(QStringLiteral("O&K"), this);
    sbOk->setObjectName(QStringLiteral("sbOk"));
    sbOk->setToolTip(QStringLiteral("Checa o nome do usuário e senha para prosseguir"));
    sbSair = new QPushButton(QStringLiteral("&Sair"), this);
    sbSair->setObjectName(QStringLiteral("sbSair"));
    sbSair->setToolTip(QStringLiteral("Abandona o Norvel"));
    CarregaGlifo(sbOk, Glifo::Ok, 16);
    CarregaGlifo(sbSair, Glifo::Sair, 16);
    // Otherwise Enter in the list could press a button besides opening the highlighted folder.
    for (QPushButton* b : {sbOk, sbSair})
        b->setAutoDefault(false);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(sbOk);
    botoes->addWidget(sbSair);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DriveComboBox1);
    l->addWidget(lbDiretorio);
    l->addWidget(DirectoryListBox1, 1);
    l->addLayout(botoes);
    resize(320, 360);

    connect(DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* i) { Abre(i); });
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int i) { SetDiretorio(DriveComboBox1->itemText(i)); });
    connect(sbOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(sbSair, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    SetDiretorio(QDir::currentPath());
}

void TfrmDir::SetDiretorio(const QString& pasta) {
    QString p = QDir::fromNativeSeparators(QString(pasta).replace(QLatin1Char('\\'), QLatin1Char('/')));
    QDir d(p.isEmpty() ? QDir::currentPath() : p);
    if (!p.isEmpty() && QDir::isRelativePath(p)) d.setPath(QDir::current().absoluteFilePath(p));
    // cdUp gives false when it cannot move; the break then keeps the loop from running forever.
    while (!d.exists() && !d.isRoot())
        if (!d.cdUp()) break;
    if (!d.exists()) d = QDir::current();
    diretorio_ = QDir::toNativeSeparators(d.canonicalPath().isEmpty() ? d.absolutePath() : d.canonicalPath());
    Preenche();
}

// Moves the combo alone: setCurrentIndex does not emit activated, so Localiza must call
// SetDiretorio itself. The blank it passes for an empty folder matches no drive.
void TfrmDir::SetDrive(QChar letra) {
    for (int i = 0; i < DriveComboBox1->count(); ++i)
        if (DriveComboBox1->itemText(i).startsWith(letra, Qt::CaseInsensitive)) {
            DriveComboBox1->setCurrentIndex(i);
            return;
        }
}

void TfrmDir::Preenche() {
    lbDiretorio->setText(diretorio_);
    DirectoryListBox1->clear();
    QDir d(diretorio_);
    if (!d.isRoot()) DirectoryListBox1->addItem(kAcima);
    for (const QString& s : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        DirectoryListBox1->addItem(s);
}

void TfrmDir::Abre(QListWidgetItem* item) {
    if (!item) return;
    QDir d(diretorio_);
    if (item->text() == kAcima)
        d.cdUp();
    else
        d.cd(item->text());
    // This refills the list and so deletes item; its text has to be read before.
    SetDiretorio(d.absolutePath());
}

void TfrmDir::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F12 && sbOk->isEnabled())
        sbOk->click();
    else if (e->key() == Qt::Key_Escape) {
        // With the button disabled Escape does nothing, since it is not passed on to QDialog,
        // which would close.
        if (sbSair->isEnabled()) sbSair->click();
    } else
        QDialog::keyPressEvent(e);
}

bool TfrmDir::Localiza(QString& Pasta) {
    Pasta = Pasta.trimmed();
    TfrmDir f;
    f.SetDrive(Pasta.isEmpty() ? QLatin1Char(' ') : Pasta.at(0));
    if (!Pasta.isEmpty()) f.SetDiretorio(Pasta);
    if (Dialogs().ShowModal(&f) != mrOk) return false;
    Pasta = f.Diretorio();
    return true;
}
