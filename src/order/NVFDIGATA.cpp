/*
 * Takes quantities in a grid of colours by sizes while a side panel follows the current cell. The
 * column's field name yields the size and the row's CODCOR the colour; together they locate the
 * item whose texts MostraItem displays. Edits pass through CampoAlterado, which keeps cells
 * without an item empty, and Confirma flushes the pending edit before atacado_ decides the result.
 * The dialog must be opened with Mostra, which applies the columns and connects the cursor
 * tracking.
 */
#include "order/NVFDIGATA.h"

#include "order/NVFBotoesDialogo.h"
#include "order/NVUDigitacaoAtacado.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDigitacaoAtacado::TfrmDigitacaoAtacado(TDigitacaoAtacado& Atacado, QWidget* parent)
    : TFormulario<QDialog>(parent), atacado_(Atacado), dsGrid_(&Atacado.Grade()) {
    setObjectName(QStringLiteral("frmDigitacaoAtacado"));
    setWindowTitle(QStringLiteral("Digitação Para Atacado"));
    auto* tudo = new QVBoxLayout(this);

    auto* produto = new QFormLayout;
    edDescricao = new QLineEdit(atacado_.Descricao, this);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setReadOnly(true);
    edEspecificacao = new QLineEdit(atacado_.Especificacao, this);
    edEspecificacao->setObjectName(QStringLiteral("edEspecificacao"));
    edEspecificacao->setReadOnly(true);
    produto->addRow(QStringLiteral("Descrição:"), edDescricao);
    produto->addRow(QStringLiteral("Especificação:"), edEspecificacao);
    tudo->addLayout(produto);

    auto* meio = new QHBoxLayout;
    gd_Referencia = new TwwDBGrid(this);
    gd_Referencia->setObjectName(QStringLiteral("gd_Referencia"));
    gd_Referencia->SetTitleLines(2);
    // The columns depend on the product, so the rules supply them as lines of text; they are only
    // stored here and take effect in Mostra.
    gd_Referencia->Selected.SetText(atacado_.ColunasGrade().join(QLatin1Char('\n')));
    gd_Referencia->SetDataSource(&dsGrid_);
    meio->addWidget(gd_Referencia, 1);

    pn_Saldo = new QWidget(this);
    pn_Saldo->setObjectName(QStringLiteral("pn_Saldo"));
    auto* ls = new QFormLayout(pn_Saldo);
    // The labels start as children of the form; addRow then moves each to the widget that owns the
    // layout.
    auto rotulo = [this](const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    lbReferencia = rotulo("lbReferencia");
    lbPromocional = rotulo("lbPromocional");
    lbPreco = rotulo("lbPreco");
    ls->addRow(QStringLiteral("Referência:"), lbReferencia);
    ls->addRow(QStringLiteral("Promocional:"), lbPromocional);
    ls->addRow(QStringLiteral("Preço:"), lbPreco);
    auto* saldo = new QGroupBox(QStringLiteral("Saldo"), pn_Saldo);
    auto* lg = new QFormLayout(saldo);
    lbSaldoEstoque = rotulo("lbSaldoEstoque");
    lbReservado = rotulo("lbReservado");
    lbSaldoReal = rotulo("lbSaldoReal");
    lg->addRow(QStringLiteral("Saldo Estoque:"), lbSaldoEstoque);
    lg->addRow(QStringLiteral("Reservado:"), lbReservado);
    lg->addRow(QStringLiteral("Saldo Real:"), lbSaldoReal);
    lbEmbalagens = new QLabel(QStringLiteral("(Embalagens)"), saldo);
    lbEmbalagens->setObjectName(QStringLiteral("lbEmbalagens"));
    lbEmbalagens->hide();
    lg->addRow(lbEmbalagens);
    ls->addRow(saldo);
    meio->addWidget(pn_Saldo);
    tudo->addLayout(meio, 1);

    const TBotoesDialogo b =
        CriaBotoesDialogo(this, tudo, QStringLiteral("Cancela edição do registro. Via teclado use Esc"),
                          QStringLiteral("  O&K"), QStringLiteral("Grava o registro. Via teclado use F12"),
                          [this] { Confirma(); });
    btnCancelar = b.Cancelar;
    btnOK = b.OK;
    gd_Referencia->OnFieldChanged = [this](TwwDBGrid*, TField* f) { CampoAlterado(f); };
    // empty cells (no grade item) in the button-face colour with black text
    gd_Referencia->OnCalcCellColors = [this](TwwDBGrid*, TField* f, int linha, QColor& texto, QColor& fundo,
                                             QFont&) {
        int tam = 0;
        // Columns that stand for no size keep their normal colours.
        if (!f || !TDigitacaoAtacado::TamanhoDaColuna(f->FieldName, tam)) return;
        // The value is read by the row being painted, which need not be the current record. The
        // null test stays valid during editing because CampoAlterado writes 0, not null, into a
        // cleared item.
        if (atacado_.Grade().ValueAt(linha, f).isNull()) {
            fundo = palette().color(QPalette::Button);
            texto = Qt::black;
        }
    };
    resize(900, 420);
}

TfrmDigitacaoAtacado::~TfrmDigitacaoAtacado() {
    // The grid is a child and outlives this class's members during destruction; without its
    // callbacks it can no longer reach them.
    gd_Referencia->OnFieldChanged = nullptr;
    gd_Referencia->OnCalcCellColors = nullptr;
}

bool TfrmDigitacaoAtacado::Mostra() {
    // The columns are applied before tracking is connected, so cursor moves made while they are
    // built do not reach CelulaAtual through this connection.
    gd_Referencia->ApplySelected();
    connect(gd_Referencia->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { CelulaAtual(); });
    return Dialogs().ShowModal(this) == QDialog::Accepted;
}

// The grade item of the cell under the cursor: its price and stock in the panel.
void TfrmDigitacaoAtacado::CelulaAtual() {
    const QModelIndex i = gd_Referencia->currentIndex();
    if (!i.isValid()) return; // the table is being refreshed: the panel keeps the last cell
    int tam = 0;
    // The bound is tested first because Column() is called with the same index. A column that is
    // no size blanks the panel.
    if (i.column() >= gd_Referencia->ColumnCount() ||
        !TDigitacaoAtacado::TamanhoDaColuna(gd_Referencia->Column(i.column()).FieldName, tam)) {
        MostraItem(false);
        return;
    }
    const TDataSet& g = atacado_.Grade();
    // Reading by row index keeps the result independent of where the dataset's own cursor stands.
    const int cor = g.ValueAt(i.row(), g.FindField(QStringLiteral("CODCOR"))).toInt();
    MostraItem(atacado_.LocalizaItem(cor, tam));
}

void TfrmDigitacaoAtacado::MostraItem(bool Existe) {
    const TDataSet& i = atacado_.Item();
    // With Existe false, or a field not found, the text is empty, so the same calls below also
    // clear the panel.
    const auto texto = [&](const char* c) {
        const TField* f = Existe ? i.FindField(QLatin1String(c)) : nullptr;
        return f ? f->DisplayText() : QString();
    };
    lbReferencia->setText(texto("REFPRO"));
    lbPromocional->setText(texto("PROMOC"));
    lbPreco->setText(texto("PRECOV"));
    lbSaldoEstoque->setText(texto("QTDEST"));
    lbReservado->setText(texto("RESERV"));
    lbSaldoReal->setText(texto("SALREA"));
    lbEmbalagens->setVisible(Existe && texto("EMBTEM") == QLatin1String("T"));
}

// A cell with no grade item (empty as the table was built) takes no quantity; a cleared cell of
// an item is 0.
void TfrmDigitacaoAtacado::CampoAlterado(TField* Campo) {
    int tam = 0;
    // Clear and SetAsFloat change the field again; alterando_ keeps such a change from re-entering
    // this method.
    if (alterando_ || !Campo || !TDigitacaoAtacado::TamanhoDaColuna(Campo->FieldName, tam)) return;
    alterando_ = true;
    // The old value tells whether the cell has an item. Old null and 5 typed: back to null. Old 3
    // and the cell cleared: 0. Old 3 and 7 typed: the 7 stays.
    if (Campo->OldValue().isNull())
        Campo->Clear();
    else if (Campo->IsNull())
        Campo->SetAsFloat(0);
    alterando_ = false;
}

void TfrmDigitacaoAtacado::Confirma() {
    // Writes the cell still being edited to the dataset; otherwise the last quantity typed could
    // be missed by the rules.
    gd_Referencia->UpdateRecord();
    // The dialog closes either way; a false result makes Mostra return false.
    if (atacado_.Confirma())
        accept();
    else
        reject();
}

void TfrmDigitacaoAtacado::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F12) {
        // F12 is consumed even when OK is disabled, so it never reaches QDialog.
        if (btnOK->isEnabled()) Confirma();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}
