/*
 * Searches doctors by name and hands the chosen one back through LocalizaMedico. A search fills
 * achados_, and MostraResultado copies it to the grid in the same order; the grid's current row
 * later serves as the index into achados_, so the two must change together. When nothing is found
 * the user may register a doctor, whose name then feeds a second search. Buttons, keys and the
 * double click share the same click methods.
 */
#include "order/NVFLCDOU.h"

#include "foundation/NVUMensagens.h"
#include "lookups/NVFLCSAV.h"
#include "order/NVFCADDOU.h"
#include "order/NVUMedicos.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A search box: what is typed turns into upper case, at most the search's length.
QLineEdit* CaixaPesquisa(const char* Nome) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(Nome));
    e->setMaxLength(Medicos::kTamanhoPesquisa);
    // textEdited fires for typing but not for setText, so the rewrite does not trigger itself.
    // setText sends the cursor to the end, hence the restore: "b" typed inside "AC" gives "AbC"
    // with the cursor at 2, which setText would leave at 3.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t == t.toUpper()) return;
        const int cursor = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(cursor);
    });
    return e;
}

} // namespace

Tfrmlcdou::Tfrmlcdou(TCustomConnection* Conexao, QWidget* parent)
    : TFormulario<QDialog>(parent), conexao_(Conexao) {
    setObjectName(QStringLiteral("frmlcdou"));
    setWindowTitle(QStringLiteral("Pesquisa Médicos"));
    auto* layout = new QVBoxLayout(this);
    auto* filtros = new QGridLayout;
    edInicia = CaixaPesquisa("edInicia");
    edContem = CaixaPesquisa("edContem");
    btPesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    btPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    btPesquisar->setToolTip(
        QStringLiteral("Localiza Médicos conforme os dados informados. Via teclado use F4."));
    filtros->addWidget(new QLabel(QStringLiteral("Inicia com")), 0, 0);
    filtros->addWidget(edInicia, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Contém")), 1, 0);
    filtros->addWidget(edContem, 1, 1);
    filtros->addWidget(btPesquisar, 0, 2, 2, 1);
    layout->addLayout(filtros);
    gd = new QTableWidget(0, 2);
    gd->setObjectName(QStringLiteral("gd"));
    gd->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Médico")});
    gd->horizontalHeader()->setStretchLastSection(true);
    gd->verticalHeader()->hide();
    gd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gd->setSelectionBehavior(QAbstractItemView::SelectRows);
    gd->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid stays disabled until a search finds something.
    gd->setEnabled(false);
    layout->addWidget(gd, 1);
    auto* botoes = new QHBoxLayout;
    btOK = new QPushButton(QStringLiteral("    O&K"));
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setToolTip(QStringLiteral("Escolhe o Médico. Via teclado use F12."));
    botoes->addStretch();
    botoes->addWidget(btOK);
    layout->addLayout(botoes);
    // With autoDefault on, Enter in a search box could click a button instead of reaching
    // EnterProximoControle.
    for (QPushButton* b : {btPesquisar, btOK})
        b->setAutoDefault(false);
    connect(btPesquisar, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btPesquisarClick(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { Protegido(this, [this] { btOKClick(); }); });
    connect(gd, &QTableWidget::cellDoubleClicked, this, [this] { gdDblClick(); });
    // The filter sees keys before the boxes and the grid do, which lets F12 mean "search" in a box
    // and "OK" elsewhere.
    for (QObject* o : std::initializer_list<QObject*>{edInicia, edContem, gd})
        o->installEventFilter(this);
    resize(520, 360);
}

bool Tfrmlcdou::LocalizaMedico(TMedicoEscolhido& Medico) {
    edInicia->setFocus();
    if (Dialogs().ShowModal(this) != mrOk) return false;
    const int linha = gd->currentRow();
    // Covers an accepted dialog without a usable row; Medico is left untouched whenever the result
    // is false.
    if (linha < 0 || linha >= int(achados_.size())) return false;
    Medico = achados_[size_t(linha)];
    return true;
}

void Tfrmlcdou::btPesquisarClick() {
    focusNextChild();
    // Two blank boxes stop here, before the query, so the previous result stays in achados_ and in
    // the grid.
    if (edInicia->text().trimmed().isEmpty() && edContem->text().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Selecione pelo menos uma condição!"), QStringLiteral("Aviso"), 1);
        return;
    }
    achados_ = Medicos::Pesquisa(conexao_, edInicia->text(), edContem->text());
    MostraResultado();
    if (achados_.empty()) {
        if (Mensagem(QStringLiteral(
                         "Nenhum médico satisfaz a condição de pesquisa!\rDeseja incluir um novo registro?"),
                     QStringLiteral("Aviso"), 3) != mrYes)
            return;
        QString nome;
        if (!CadastraMedico(nome)) return;
        // An old "Contém" text could exclude the new doctor, so only the name is searched. A name
        // longer than the box is cut to its maximum length, which still matches as a start. If the
        // second search finds nothing either, the question is asked again.
        edContem->clear();
        edInicia->setText(nome.toUpper());
        btPesquisarClick();
        return;
    }
    gd->setFocus();
}

bool Tfrmlcdou::CadastraMedico(QString& Nome) {
    Tfrmcaddou registro(conexao_, this);
    registro.DefineModoNovo(true);
    // Nome is overwritten even when nothing was saved, and is then empty.
    Nome = registro.Cadastra();
    return !Nome.isEmpty();
}

void Tfrmlcdou::MostraResultado() {
    // Going through zero rows deletes the old items; setItem gives the new ones to the table.
    gd->setRowCount(0);
    gd->setRowCount(int(achados_.size()));
    for (int i = 0; i < int(achados_.size()); ++i) {
        gd->setItem(i, 0, new QTableWidgetItem(achados_[size_t(i)].CODCRM));
        gd->setItem(i, 1, new QTableWidgetItem(achados_[size_t(i)].NOMDOU));
    }
    gd->setEnabled(!achados_.empty());
    // Makes the first row current, so OK or Enter can take it without a click.
    if (!achados_.empty()) gd->selectRow(0);
}

void Tfrmlcdou::btOKClick() {
    // OK without a result counts as giving up: LocalizaMedico returns false.
    if (achados_.empty()) {
        reject();
        return;
    }
    gdDblClick();
}

void Tfrmlcdou::gdDblClick() {
    // Without a current row the dialog stays open.
    if (gd->currentRow() >= 0) accept();
}

void Tfrmlcdou::keyPressEvent(QKeyEvent* e) {
    // Combinations with Ctrl or Alt skip these shortcuts; otherwise Alt+F4 would start a search.
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        switch (e->key()) {
        case Qt::Key_F12:
            if (btOK->isEnabled()) Protegido(this, [this] { btOKClick(); });
            return;
        case Qt::Key_F4:
            Protegido(this, [this] { btPesquisarClick(); });
            return;
        case Qt::Key_Escape:
            reject();
            return;
        default:
            if (EnterProximoControle(this, e)) return;
        }
    }
    QDialog::keyPressEvent(e);
}

bool Tfrmlcdou::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // Returning true keeps the key from going on to keyPressEvent, where F4 would search a
        // second time and F12 would run OK.
        if ((o == edInicia || o == edContem) && (tecla == Qt::Key_F4 || tecla == Qt::Key_F12)) {
            Protegido(this, [this] { btPesquisarClick(); });
            return true;
        }
        // On the grid Enter takes the row; keyPressEvent would treat it as a move to the next
        // control.
        if (o == gd && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            Protegido(this, [this] { btOKClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
