/*
 * Shows a colour legend as a fixed-size dialog with two pages, one for picking and one for
 * checking. The constructor builds both through Pagina and Grupo, and Mostra flips between them,
 * so the caller chooses the page without rebuilding anything.
 */
#include "fulfilment/NVFSEPLEG.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct TItemLegenda {
    QColor Cor;
    const char* Texto;
};

// Makes a titled box with one row per item: a 16-pixel square in the item's colour, then its text.
// QColor::name gives the style sheet its value, so navy (0, 0, 128) becomes "#000080".
QGroupBox* Grupo(const char* titulo, std::initializer_list<TItemLegenda> itens) {
    auto* g = new QGroupBox(QString::fromUtf8(titulo));
    auto* l = new QVBoxLayout(g);
    for (const TItemLegenda& i : itens) {
        auto* linha = new QHBoxLayout;
        auto* quadrado = new QLabel;
        quadrado->setFixedSize(16, 16);
        quadrado->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid #808080;").arg(i.Cor.name()));
        linha->addWidget(quadrado);
        linha->addWidget(new QLabel(QString::fromUtf8(i.Texto)), 1);
        l->addLayout(linha);
    }
    // The stretch takes the spare height, which keeps the rows together at the top when the
    // neighbouring box has more of them.
    l->addStretch();
    return g;
}

QWidget* Pagina(const char* nome, QGroupBox* fonte, QGroupBox* linha) {
    auto* p = new QWidget;
    p->setObjectName(QLatin1String(nome));
    auto* l = new QHBoxLayout(p);
    l->addWidget(fonte);
    l->addWidget(linha);
    return p;
}

} // namespace

TfrmSepLeg::TfrmSepLeg(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("frmSepLeg"));
    setWindowTitle(QStringLiteral("Legendas da Separação de Mercadorias"));
    const QColor navy(0, 0, 128), olive(128, 128, 0), verdeDinheiro(0xc0, 0xdc, 0xc0), creme(255, 251, 240);
    // The colour for "Não Separado" follows the palette's base colour, while the others are fixed
    // values.
    const QColor janela = palette().color(QPalette::Base), info(0xff, 0xff, 0xe1);
    nbPrincipal = new QStackedWidget;
    nbPrincipal->setObjectName(QStringLiteral("nbPrincipal"));
    // The order of the two addWidget calls sets the indexes Mostra relies on: "Default" is 0 and
    // "Conferencia" is 1.
    nbPrincipal->addWidget(Pagina(
        "Default",
        Grupo("Fonte",
              {{navy, "Contém Nulo"}, {olive, "Contém < Quantidade"}, {Qt::black, "Contém = Quantidade"}}),
        Grupo("Linha",
              {{janela, "Não Separado"}, {info, "Parcialmente Separado"}, {verdeDinheiro, "Separado"}})));
    nbPrincipal->addWidget(
        Pagina("Conferencia",
               Grupo("Fonte", {{Qt::red, "Conferido com Erros"}, {Qt::black, "Conferência incompleta"}}),
               Grupo("Linha", {{creme, "Não Conferido"}, {verdeDinheiro, "Conferido"}})));
    bt_ok = new QToolButton;
    bt_ok->setObjectName(QStringLiteral("bt_ok"));
    bt_ok->setText(QStringLiteral("O&K"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(nbPrincipal, 1);
    l->addWidget(bt_ok, 0, Qt::AlignRight);
    setFixedSize(470, 200);
    connect(bt_ok, &QToolButton::clicked, this, &QDialog::accept);
}

void TfrmSepLeg::Mostra(bool Conferencia) {
    nbPrincipal->setCurrentIndex(Conferencia ? 1 : 0);
}

void TfrmSepLeg::keyPressEvent(QKeyEvent* e) {
    // Esc ends the dialog with the same accepted result as the button, instead of QDialog's
    // reject.
    if (e->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
