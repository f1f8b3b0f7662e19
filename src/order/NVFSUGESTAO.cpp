/*
 * Lets the user edit the list of suggested plans of an order. The grid shows the order's own
 * dataset qrSug, while regras_ carries out the inserting, removing and choosing of plans that the
 * buttons and the combo ask for. MostraSugestaoPlanos calls FormShow to prepare the rules and the
 * combo before it starts the modal loop. OK, Cancel, the keys and the window's close button all
 * end in done, which closes the rules first.
 */
#include "order/NVFSUGESTAO.h"

#include "order/nvforder.h"
#include "platform/DBGrid.h"
#include "shell/NVUSessao.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

TfrmSugestao::TfrmSugestao(TfrmOrder& Pedido, QWidget* parent)
    : TFormulario<QDialog>(parent), pedido_(Pedido), regras_(Pedido), ds_(&Pedido.dm.qrSug) {
    setObjectName(QStringLiteral("frmSugestao"));
    setWindowTitle(QStringLiteral("Sugestão de Planos"));
    const auto botao = [this](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setToolTip(dica);
        return b;
    };
    BtnInserir = botao("BtnInserir", QStringLiteral("+"), QStringLiteral("Inclui um item"));
    BtnExcluir = botao("BtnExcluir", QStringLiteral("-"), QStringLiteral("Exclui um item"));
    BtnCancela =
        botao("BtnCancela", QStringLiteral("&Cancelar"), QStringLiteral("Cancela. Via teclado use Esc"));
    BtnOk = botao("BtnOk", QStringLiteral("   &OK"), QStringLiteral("Confirma. Via teclado use F12"));
    cbPlano = new QComboBox(this);
    cbPlano->setObjectName(QStringLiteral("cbPlano"));
    gdsugestao = new TwwDBGrid(this);
    gdsugestao->setObjectName(QStringLiteral("gdsugestao"));
    gdsugestao->SetReadOnly(true);
    gdsugestao->Selected.Add(QStringLiteral("APEPGT\t10\tPlano\tT"));
    gdsugestao->Selected.Add(QStringLiteral("DESPGT\t35\tDescrição\tT"));
    gdsugestao->Selected.Add(QStringLiteral("PED_DATPRI\t18\t1a Parcela\tT"));
    gdsugestao->Selected.Add(QStringLiteral("PED_QTDPAR\t10\tTotal de Parcelas\tT"));
    gdsugestao->Selected.Add(QStringLiteral("PED_VLRPAR\t10\tVlr Parcelas\tT"));
    gdsugestao->Selected.Add(QStringLiteral("PED_VLRENT\t10\tVlr Entrada\tT"));
    gdsugestao->SetDataSource(&ds_);
    auto* barra = new QHBoxLayout;
    // The casts give the braced list a single element type; the buttons and the combo are
    // different pointer types.
    for (QWidget* w : {static_cast<QWidget*>(BtnInserir), static_cast<QWidget*>(BtnExcluir),
                       static_cast<QWidget*>(cbPlano)})
        barra->addWidget(w);
    barra->addStretch(1);
    barra->addWidget(BtnCancela);
    barra->addWidget(BtnOk);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(barra);
    tudo->addWidget(gdsugestao, 1);
    resize(760, 320);
    connect(BtnInserir, &QToolButton::clicked, this, [this] { regras_.Insere(); });
    connect(BtnExcluir, &QToolButton::clicked, this, [this] { regras_.Exclui(); });
    connect(BtnCancela, &QToolButton::clicked, this, &QDialog::reject);
    connect(BtnOk, &QToolButton::clicked, this, &QDialog::accept);
    // The signal activated comes from the user's choice only, so the resets to -1 made in code do
    // not call cbPlanoCloseUp again.
    connect(cbPlano, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { cbPlanoCloseUp(i); });
}

// The rules are started before qr_Plano is read. The loop moves the cursor of the order's own
// dataset and leaves it past the last row.
void TfrmSugestao::FormShow() {
    regras_.FormShow();
    cbPlano->clear();
    TDataSet& plano = pedido_.dm.qr_Plano;
    // Each entry shows "APEPGT - DESPGT" but carries the pair FILPGT, CODPGT, in that order, which
    // cbPlanoCloseUp hands to the rules.
    for (plano.First(); !plano.Eof(); plano.Next())
        cbPlano->addItem(plano.FieldByName(QStringLiteral("APEPGT"))->AsString() + QStringLiteral(" - ") +
                             plano.FieldByName(QStringLiteral("DESPGT"))->AsString(),
                         QStringList{plano.FieldByName(QStringLiteral("FILPGT"))->AsString(),
                                     plano.FieldByName(QStringLiteral("CODPGT"))->AsString()});
    // Qt selects the first entry added to an empty combo; -1 undoes that, so no plan looks chosen.
    cbPlano->setCurrentIndex(-1);
    gdsugestao->ApplySelected();
}

// The combo works as a picker, not as a display: it goes blank after each choice, ready for the
// next row. An entry without its two-part key chooses nothing.
void TfrmSugestao::cbPlanoCloseUp(int Indice) {
    if (Indice < 0) return;
    const QStringList chave = cbPlano->itemData(Indice).toStringList();
    if (chave.size() == 2) regras_.EscolhePlano(chave.at(0), chave.at(1));
    cbPlano->setCurrentIndex(-1);
}

void TfrmSugestao::keyPressEvent(QKeyEvent* Evento) {
    if (Evento->key() == Qt::Key_F12) {
        accept();
        return;
    }
    if (Evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(Evento);
}

// Fecha gets no result code, so it runs the same way for OK and for Cancel, and it runs while the
// dialog is still open.
void TfrmSugestao::done(int Resultado) {
    regras_.Fecha();
    QDialog::done(Resultado);
}

void MostraSugestaoPlanos(TfrmOrder& Pedido) {
    // exec runs its own event loop, through which the command could be given again; the flag makes
    // that second call return at once.
    static bool mostrando = false;
    if (mostrando) return;
    mostrando = true;
    TfrmSugestao dialogo(Pedido, Sessao ? Sessao->FormPedidoAtivo : nullptr);
    dialogo.FormShow();
    dialogo.exec();
    mostrando = false;
}
