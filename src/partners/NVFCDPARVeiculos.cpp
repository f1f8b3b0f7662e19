// The partner form's vehicles page: the grid's rules run in the data module; the form adds and
// removes rows, returns to a refused column and offers the marking menus of the flag columns.
#include "partners/NVFCDPAR.h"
#include "partners/NVUEventosControle.h"
#include "platform/Application.h"
#include "platform/DBGrid.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {

// One flag column of the grid: Titulo is UTF-8 text for the menu, Coluna the plain field name
// handed to the data module.
struct TItemMarcacao {
    const char* Titulo;
    const char* Coluna;
};
// The order here is the order of the entries in each of the three menus.
const TItemMarcacao ColunasMarcadas[] = {
    {"Nacional", "NACION"}, {"Rastrear Tráfego", "TRAFEG"}, {"Ativo", "VEIATI"}};

} // namespace

// Meant to run once, when the grid and the toolbar already exist: a second call would add three
// more buttons and double the connections. The add and remove buttons are looked up by name and
// skipped when absent.
void TfrmParceiro::LigaVeiculos() {
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btIncluiVeiculo")))
        connect(b, &QPushButton::clicked, this,
                [this] { Protegido(this, [this] { btIncluiVeiculoClick(); }); });
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btExcluiVeiculo")))
        connect(b, &QPushButton::clicked, this,
                [this] { Protegido(this, [this] { btExcluiVeiculoClick(); }); });
    // A change that comes without a field is ignored; the others go on by field name, which is
    // what the data module's rules take.
    grVeiculo->OnFieldChanged = [this](TwwDBGrid*, TField* f) {
        if (f) Protegido(this, [this, f] { grVeiculoFieldChanged(f->FieldName); });
    };
    // without permission 193 no vehicle row is added from the keyboard
    TAoTeclar::Instala(this, grVeiculo,
                       [this](QKeyEvent* e) { return e->key() == Qt::Key_Down && !Permissao(193); });
    // The handler listens to every move of the current cell, between rows as well as columns,
    // because grVeiculoColEnter tells by itself whether there is a column to return to.
    connect(grVeiculo->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { grVeiculoColEnter(); });

    // the three toolbar buttons open the menu of their three columns
    const struct {
        const char* Nome;
        const char* Botao;
        const char* Acao;
        TMarcacaoVeiculo Modo;
    } menus[] = {{"bt_Inverter", "Inverter seleção", "Inverter", TMarcacaoVeiculo::Inverte},
                 {"bt_Marca", "Marcar todos", "Marcar todos na", TMarcacaoVeiculo::Marca},
                 {"bt_Desmar", "Desmarcar todos", "Desmarcar todos na", TMarcacaoVeiculo::Desmarca}};
    auto* barra = qobject_cast<QHBoxLayout*>(tbgrade->layout());
    for (const auto& m : menus) {
        auto* botao = new QPushButton(QString::fromUtf8(m.Botao), tbgrade);
        botao->setObjectName(QString::fromLatin1(m.Nome));
        auto* menu = new QMenu(botao);
        for (const TItemMarcacao& c : ColunasMarcadas) {
            QAction* a = menu->addAction(QString::fromUtf8(m.Acao) + QStringLiteral(" coluna '") +
                                         QString::fromUtf8(c.Titulo) + QLatin1Char('\''));
            // Column and mode are copied into locals and captured by value, since the action fires
            // long after the loop variables are gone.
            const QString coluna = QString::fromLatin1(c.Coluna);
            const TMarcacaoVeiculo modo = m.Modo;
            connect(a, &QAction::triggered, this,
                    [this, coluna, modo] { Protegido(this, [&] { MarcaColunaVeiculos(coluna, modo); }); });
        }
        connect(botao, &QPushButton::clicked, this, [menu] { menu->popup(QCursor::pos()); });
        // Inserting at count - 1 keeps the toolbar's last item last: with 3 items the first button
        // goes to index 2, the next to index 3, so the buttons also keep their order.
        if (barra) barra->insertWidget(barra->count() - 1, botao);
    }
}

void TfrmParceiro::btIncluiVeiculoClick() {
    if (dm_->Veiculo.Active()) dm_->Veiculo.Append();
}

// The row is removed through the data module by the plate of the current vehicle, not deleted from
// the grid directly.
void TfrmParceiro::btExcluiVeiculoClick() {
    TQuery& v = dm_->Veiculo;
    if (!v.Active() || v.IsEmpty()) return;
    dm_->ExcluiVeiculo(v.FieldByName(QStringLiteral("PLACAS"))->AsString());
}

// First half of the return to a refused column: the name is only noted here, and grVeiculoColEnter
// moves the cell later. Only a refused plate names a column; another refusal clears the note and
// just puts the focus back on the grid.
void TfrmParceiro::grVeiculoFieldChanged(const QString& Campo) {
    const TResultadoVeiculo r = dm_->VeiculoAlterado(Campo);
    if (r == TResultadoVeiculo::Aceito) return;
    // the refused column is selected again when the user enters another one
    colunaRecusadaVeiculo_ = r == TResultadoVeiculo::PlacaRecusada ? QStringLiteral("PLACAS") : QString();
    grVeiculo->setFocus();
}

void TfrmParceiro::grVeiculoColEnter() {
    if (colunaRecusadaVeiculo_.isEmpty()) return;
    const int coluna = grVeiculo->ColumnIndex(colunaRecusadaVeiculo_);
    // Cleared before the cell is moved, because setCurrentIndex raises currentChanged and enters
    // this method again; the nested call finds the name empty and stops.
    colunaRecusadaVeiculo_.clear();
    if (coluna >= 0)
        grVeiculo->setCurrentIndex(grVeiculo->model()->index(grVeiculo->currentIndex().row(), coluna));
}

// The marking walks every vehicle; the wait cursor shows but while "Rastrear Tráfego" is inverted.
void TfrmParceiro::MarcaColunaVeiculos(const QString& Coluna, TMarcacaoVeiculo Modo) {
    const bool espera = !(Modo == TMarcacaoVeiculo::Inverte && Coluna == QLatin1String("TRAFEG"));
    if (espera) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        dm_->MarcaColunaVeiculos(Coluna, Modo);
    } catch (...) {
        // Override cursors stack, so each one set needs exactly one restore, on the failing path
        // too. The exception is thrown on for the menu handler's Protegido to deal with.
        if (espera) QGuiApplication::restoreOverrideCursor();
        throw;
    }
    if (espera) QGuiApplication::restoreOverrideCursor();
}
