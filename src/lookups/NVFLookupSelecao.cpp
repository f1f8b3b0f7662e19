/*
 * Ticks the rows of a result grid by writing "T" or "F" into the field VIRTUAL of its data set. A
 * derived dialog hands over grid, data set and quantity field through DefineGradeSelecao and calls
 * PreparaSelecao after each opening; until then dados_ is null and the row actions return without
 * effect. Keys and double clicks come in through eventFilter, the buttons through their signals,
 * and both end in AlternaLinha, MarcaAtual or MarcaLinhas. The cell colours are read from the same
 * field at painting, so there is no second list of ticks to keep in step.
 */
#include "lookups/NVFLookupSelecao.h"

#include "foundation/NVFDUMMY.h"
#include "foundation/NVUFNGERControles.h"
#include "platform/DB.h"
#include "platform/DBGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

QToolButton* BotaoSelecao(const char* Nome, const QString& Dica, int Imagem) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(Nome));
    b->setToolTip(Dica);
    CarregaGlifo(b, Imagem, 16);
    return b;
}

} // namespace

TfrmLookupSelecao::TfrmLookupSelecao(QWidget* parent) : TfrmLookup(parent) {
    bt_InvSelecao = BotaoSelecao("bt_InvSelecao", QStringLiteral("Inverte a seleção das compras na grade."),
                                 Glifo::Inverter);
    bt_MarcaTodos = BotaoSelecao("bt_MarcaTodos", QStringLiteral("Marca todas as compras  na grade."),
                                 Glifo::MarcarTodos);
    bt_DesmarcaTodos =
        BotaoSelecao("bt_DesmarcaTodos", QStringLiteral("Desmarca todas as compras selecionadas na grade."),
                     Glifo::DesmarcarTodos);
    connect(bt_InvSelecao, &QToolButton::clicked, this, [this] { Executa([this] { MarcaLinhas(0); }); });
    connect(bt_MarcaTodos, &QToolButton::clicked, this, [this] { Executa([this] { MarcaLinhas(1); }); });
    connect(bt_DesmarcaTodos, &QToolButton::clicked, this, [this] { Executa([this] { MarcaLinhas(2); }); });
}

void TfrmLookupSelecao::DefineGradeSelecao(TwwDBGrid* Grade, TDataSet* Dados,
                                           const QString& CampoQuantidade) {
    grade_ = Grade;
    dados_ = Dados;
    quantidade_ = CampoQuantidade;
    DefineGradeResultado(Grade);
    // The painted row l is read with ValueAt, so the colours do not depend on which row is
    // current. With "T" in VIRTUAL the quantity cell gets CorObrigatorio and the row's other cells
    // CorDesabilitado; with "F" or null the whole row gets CorDesabilitado.
    Grade->OnCalcCellColors = [this](TwwDBGrid*, TField* f, int l, QColor& texto, QColor& fundo, QFont&) {
        if (!f || !dados_ || !dados_->Active()) return;
        const TField* v = dados_->FindField(QStringLiteral("VIRTUAL"));
        const bool marcada = v && dados_->ValueAt(l, v).toString() == QLatin1String("T");
        fundo = marcada && f->FieldName.compare(quantidade_, Qt::CaseInsensitive) == 0 ? CorObrigatorio
                                                                                       : CorDesabilitado;
        texto = Qt::black;
    };
}

void TfrmLookupSelecao::PreparaSelecao() {
    if (!dados_ || !dados_->Active()) return;
    // The handler hangs on the field object, so it has to be set again once the fields are new. A
    // quantity of 5 stays, 0 or -1 cancels, and a cleared one stays because null is tested first.
    // A tick posted earlier by AlternaLinha survives the Cancel.
    if (TField* qtd = dados_->FindField(quantidade_))
        qtd->OnChange = [](TField* campo) {
            // a quantity of zero or below undoes the row's edit
            if (!campo->IsNull() && campo->AsFloat() <= 0) campo->DataSet()->Cancel();
        };
}

void TfrmLookupSelecao::AlternaLinha() {
    if (!dados_ || !dados_->Active() || dados_->IsEmpty()) return;
    TField* v = dados_->FieldByName(QStringLiteral("VIRTUAL"));
    // A row already in edit is not put in edit again: a quantity typed but not yet posted goes out
    // with the tick in the one Post below.
    if (dados_->State() == TDataSetState::dsBrowse) dados_->Edit();
    v->SetAsString(v->AsString() == QLatin1String("T") ? QStringLiteral("F") : QStringLiteral("T"));
    dados_->Post();
}

void TfrmLookupSelecao::MarcaAtual() {
    if (!dados_ || !dados_->Active() || dados_->IsEmpty()) return;
    // A row already ticked is left alone, so choosing it by Enter or double click cannot untick
    // it.
    if (dados_->FieldByName(QStringLiteral("VIRTUAL"))->AsString() != QLatin1String("T")) AlternaLinha();
}

void TfrmLookupSelecao::MarcaLinhas(int Como) {
    if (!dados_ || !dados_->Active() || dados_->IsEmpty()) return;
    // A pending edit is posted first, because the walk below leaves the row; the bookmark then
    // brings the user back to it, and the disabled controls spare the grid from following every
    // step.
    if (dados_->State() != TDataSetState::dsBrowse) dados_->Post();
    dados_->DisableControls();
    const TBookmark marca = dados_->GetBookmark();
    TField* v = dados_->FieldByName(QStringLiteral("VIRTUAL"));
    for (dados_->First(); !dados_->Eof(); dados_->Next()) {
        const bool marcada = v->AsString() == QLatin1String("T");
        // For a row holding "T", Como 0 gives "F", 1 gives "T" and 2 gives "F"; for a row holding
        // "F" or null they give "T", "T" and "F".
        const bool nova = Como == 0 ? !marcada : Como == 1;
        dados_->Edit();
        v->SetAsString(nova ? QStringLiteral("T") : QStringLiteral("F"));
        dados_->Post();
    }
    dados_->GotoBookmark(marca);
    dados_->EnableControls();
}

// Takes its keys before the base class sees them; returning true ends the event there. Enter while
// PodeEscolher is false, and Space with a modifier, fall through to TfrmLookup.
bool TfrmLookupSelecao::eventFilter(QObject* o, QEvent* e) {
    if (grade_ && o == grade_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier) {
            Executa([this] { AlternaLinha(); });
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && PodeEscolher()) {
            Executa([this] {
                if (EnterMarca) MarcaAtual();
                Escolher();
            });
            return true;
        }
    }
    // Mouse events of a Qt item view arrive at its viewport and key events at the view itself,
    // hence the two different objects compared here and above.
    if (grade_ && o == grade_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        Executa([this] {
            MarcaAtual();
            Escolher();
        });
        return true;
    }
    return TfrmLookup::eventFilter(o, e);
}

// Creates both buttons and hands them back through the reference parameters. They get their parent
// when the caller puts the returned row into a dialog's layout.
QHBoxLayout* BotoesPesquisaOk(QPushButton*& Pesquisar, const char* NomePesquisar, QPushButton*& Ok,
                              const char* NomeOk) {
    auto* botoes = new QHBoxLayout;
    Pesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    Pesquisar->setObjectName(QLatin1String(NomePesquisar));
    Ok = new QPushButton(QStringLiteral("   O&K"));
    Ok->setObjectName(QLatin1String(NomeOk));
    botoes->addStretch();
    for (QPushButton* b : {Pesquisar, Ok}) {
        // Inside a QDialog push buttons are auto-default, and Enter would press one of them
        // instead of moving to the next control.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    return botoes;
}
