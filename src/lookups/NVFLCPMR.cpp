/*
 * Lets the user pick one of the grade items that match a supplier's reference. EscolheItem opens
 * the list through the data module, runs the dialog and then reads the answer from the rows:
 * Confirma has Marca write T into the VIRTUAL field of the current row, and EscolheItem looks for
 * that T. The query must therefore stay open until the scan is over. Multiplo decides how a choice
 * is judged complete and whether the dialog may be cancelled.
 */
#include "lookups/NVFLCPMR.h"

#include "foundation/NVUMensagens.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrmBuscaProdRef::TFrmBuscaProdRef(TdmBuscaProdRef* Dm, QWidget* parent)
    : TFormulario<QDialog>(parent), dm_(Dm) {
    setObjectName(QStringLiteral("FrmBuscaProdRef"));
    setWindowTitle(QStringLiteral("Pesquisa de itens pela referência do fornecedor"));
    resize(640, 320);
    auto* layout = new QVBoxLayout(this);
    gd_Produtos = new TwwDBGrid;
    gd_Produtos->setObjectName(QStringLiteral("gd_Produtos"));
    gd_Produtos->SetDataSource(&Dm->ds_Produto);
    gd_Produtos->SetReadOnly(true);
    gd_Produtos->SetOptions(gd_Produtos->Options() | dgRowSelect);
    gd_Produtos->Selected.Assign(QStringList{
        QStringLiteral("CODMAT\t6\tCódigo\tT\tProduto"), QStringLiteral("DESMAT\t30\tDescrição\tT\tProduto"),
        QStringLiteral("REFPRO\t10\tReferência\tT\tItem"), QStringLiteral("DESDIV\t13\tDivisão\tT\tItem"),
        QStringLiteral("DESSUB\t13\tSubdivisão\tT\tItem")});
    gd_Produtos->ApplySelected();
    // Key presses arrive at the grid itself but mouse events at its viewport, so eventFilter has
    // to sit on both.
    gd_Produtos->installEventFilter(this);
    gd_Produtos->viewport()->installEventFilter(this);
    layout->addWidget(gd_Produtos, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btCancelar->setToolTip(QStringLiteral("Cancela. Via teclado use Esc"));
    btOK = new QPushButton(QStringLiteral("   &OK"));
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setToolTip(QStringLiteral("Confirma. Via teclado use F12"));
    for (QPushButton* b : {btCancelar, btOK}) {
        // A focused button without autoDefault ignores Enter, which then reaches keyPressEvent and
        // confirms.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    // Goes straight to the base reject, because the override does nothing in single mode.
    connect(btCancelar, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(btOK, &QPushButton::clicked, this, [this] { Confirma(); });
}

void TFrmBuscaProdRef::Modo() {
    btCancelar->setVisible(Multiplo);
    // Changing a window flag hides a window already on screen, so this has to run before
    // ShowModal.
    setWindowFlag(Qt::WindowCloseButtonHint, Multiplo);
    if (Multiplo) {
        QStringList linhas = gd_Produtos->Selected.Lines();
        if (!linhas.value(0).startsWith(QLatin1String("VIRTUAL")))
            linhas.prepend(QStringLiteral("VIRTUAL\t3\tSel.\tF"));
        gd_Produtos->Selected.Assign(linhas);
        gd_Produtos->ApplySelected();
    }
    marcados_ = desmarcados_ = 0;
}

// Writes to the current row and counts calls, not rows: tick, untick, tick leaves 2 against 1,
// while a tick taken back leaves 1 against 1. A closed or empty query changes nothing.
void TFrmBuscaProdRef::Marca(bool Valor) {
    TDataSet& q = dm_->qr_Produto;
    if (!q.Active() || q.IsEmpty()) return;
    q.Edit();
    q.FieldByName(QStringLiteral("VIRTUAL"))->SetAsString(Valor ? QStringLiteral("T") : QStringLiteral("F"));
    q.Post();
    ++(Valor ? marcados_ : desmarcados_);
}

void TFrmBuscaProdRef::Confirma() {
    TDataSet& q = dm_->qr_Produto;
    if (!Multiplo) {
        if (!q.Active() || q.IsEmpty()) return;
        Marca(true);
        accept();
        return;
    }
    const bool marcaNaPrimeira =
        gd_Produtos->ColumnCount() > 0 &&
        gd_Produtos->Column(0).FieldName.compare(QLatin1String("VIRTUAL"), Qt::CaseInsensitive) == 0;
    bool ok = !marcaNaPrimeira || marcados_ > desmarcados_;
    // Without a tick column the current row is the choice, so two or more rows need a valid
    // current index; a single row needs none.
    if (ok && !marcaNaPrimeira && q.RecordCount() >= 2) ok = gd_Produtos->currentIndex().isValid();
    if (!ok) {
        Mensagem(QStringLiteral("Selecione o produto a ser considerado."), QStringLiteral("Informação"), 2);
        return;
    }
    accept();
}

bool TFrmBuscaProdRef::EscolheItem(const QString& FilFor, const QString& CodFor, const QString& RefFor,
                                   QString& RefPro) {
    Multiplo = false;
    if (dm_->AbreItens(FilFor, CodFor, RefFor) == 0) {
        dm_->qr_Produto.Close();
        return false;
    }
    Modo();
    // The dialog can run more than once, so the result of an earlier run is cleared first.
    setResult(QDialog::Rejected);
    const bool ok = Dialogs().ShowModal(this) == mrOk;
    TDataSet& q = dm_->qr_Produto;
    bool achou = false;
    // Stops at the first row holding T. If there is none, RefPro keeps the caller's value and the
    // result is false.
    if (ok)
        for (int i = 0; i < q.RecordCount() && !achou; ++i)
            if (q.ValueAt(i, q.FieldByName(QStringLiteral("VIRTUAL"))).toString() == QLatin1String("T")) {
                RefPro = q.ValueAt(i, q.FieldByName(QStringLiteral("REFPRO"))).toString();
                achou = true;
            }
    q.Close();
    return achou;
}

// Qt sends both Esc and a window close request through here, so ignoring the call keeps the single
// mode dialog open.
void TFrmBuscaProdRef::reject() {
    // single mode has no cancel
    if (Multiplo) QDialog::reject();
}

void TFrmBuscaProdRef::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F12:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Confirma();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool TFrmBuscaProdRef::eventFilter(QObject* o, QEvent* e) {
    if (o == gd_Produtos && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Taken before the grid can use these keys for itself; returning true ends their handling
        // here.
        if (k->key() == Qt::Key_F12 || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
            k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
    }
    if (o == gd_Produtos->viewport() && e->type() == QEvent::MouseButtonDblClick && !Multiplo) {
        Confirma();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
