// The availability grid of the current address, the bank accounts of the finance page and the
// partner's codes per branch: the controls over the rules of NVUDetalhesParceiro.h.
#include "foundation/NVUMensagens.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVUDetalhesParceiro.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

// Quarter hours of the week, "M" where the address takes deliveries.
void TfrmParceiro::CarregaDisponibilidade() {
    // Emptied before the checks on the address, so with no saved address the grid stays blank
    // instead of keeping the previous one's marks. clear() also drops the header labels, which is
    // why both are set again on each load.
    gdHoras->clear();
    gdHoras->setColumnCount(7);
    // 24 hours of four quarters make 96 rows, one column per day from Sunday.
    gdHoras->setRowCount(96);
    gdHoras->setHorizontalHeaderLabels(
        {QStringLiteral(" Dom"), QStringLiteral(" Seg"), QStringLiteral(" Ter"), QStringLiteral(" Qua"),
         QStringLiteral(" Qui"), QStringLiteral(" Sex"), QStringLiteral(" Sáb")});
    gdHoras->setVerticalHeaderLabels(RotulosDisponibilidade());
    gdHoras->verticalHeader()->setMinimumWidth(70);
    gdHoras->setCornerButtonEnabled(false);
    TQuery& e = dm_->Enderecos;
    if (!e.Active() || e.IsEmpty()) return;
    const QString codfil = e.FieldByName(QStringLiteral("CODFIL"))->AsString();
    const TField* numend = e.FieldByName(QStringLiteral("NUMEND"));
    // Intervals are looked up by the address key, so a row still without CODFIL or NUMEND has none
    // to show.
    if (codfil.isEmpty() || numend->IsNull()) return;
    // The key typed on the form comes first; branch and code each fall back, separately, to the
    // address row's own when the edit is empty.
    const QString filial = EditFilial->Value().isEmpty() ? e.FieldByName(QStringLiteral("FILCLI"))->AsString()
                                                         : EditFilial->Value();
    const QString codigo = EditCodigo->text().trimmed().isEmpty()
                               ? e.FieldByName(QStringLiteral("CODCLI"))->AsString()
                               : EditCodigo->text();
    const auto intervalos = IntervalosEndereco(*dm_, filial, codigo, codfil, numend->AsInteger());
    for (const auto& [linha, coluna] : CelulasDisponibilidade(intervalos)) {
        auto* item = new QTableWidgetItem(QStringLiteral("M"));
        item->setBackground(QColor(0xC0, 0xDC, 0xC0));
        // The cells come numbered from 1 and the table counts from 0: the pair (1, 1) is painted
        // at row 0, column 0, the first quarter of Sunday. The table takes ownership of the item.
        gdHoras->setItem(linha - 1, coluna - 1, item);
    }
}

void TfrmParceiro::gdHorasDblClick() {
    Mensagem(QStringLiteral(
                 "As disponibilidades devem ser marcadas em Principal -> Parceiro -> Disponibilidade de "
                 "Entrega."),
             QStringLiteral("Aviso"), 1);
}

void TfrmParceiro::bt_incluirClick() {
    if (dm_->qr_cbp.Active()) dm_->qr_cbp.Append();
}

void TfrmParceiro::bt_excluirClick() {
    if (dm_->qr_cbp.Active() && !dm_->qr_cbp.IsEmpty()) dm_->qr_cbp.Delete();
}

void TfrmParceiro::CarregaEnderecosConta() {
    TQuery& q = dm_->qr_end;
    QStringList itens;
    // With the query closed the list stays empty, and the combo loses the addresses of the partner
    // shown before.
    if (q.Active())
        for (int r = 0; r < q.RecordCount(); ++r)
            itens << q.ValueAt(r, q.FieldByName(QStringLiteral("DESEND"))).toString() + QLatin1Char('\t') +
                         q.ValueAt(r, q.FieldByName(QStringLiteral("CHVEND"))).toString();
    // Held to the end of the method, so that refilling the list and clearing the choice send no
    // signal as if the user had picked an address.
    const QSignalBlocker bloqueio(cb_end);
    cb_end->SetItems(itens);
    cb_end->setCurrentIndex(-1);
}

void TfrmParceiro::cb_endCloseUp() {
    EscolheEnderecoConta(*dm_, cb_end->Value());
}

// The bank accounts need the partner's addresses saved first.
void TfrmParceiro::pg_finChange() {
    if (pg_fin->currentWidget() != tsContas) return;
    if (!ContasBancariasLiberadas(*dm_)) {
        Mensagem(QStringLiteral(
                     "Para informar uma conta bancária cadastre os endereços e confirme as alterações."),
                 QStringLiteral("Aviso"), 1);
        // The return to the general page is made with the signals of pg_fin blocked, so it does
        // not announce another page change.
        const QSignalBlocker bloqueio(pg_fin);
        pg_fin->setCurrentWidget(tsGeral);
        return;
    }
    // Reloaded on each entry to the accounts page, so addresses saved meanwhile are offered.
    CarregaEnderecosConta();
}

void TfrmParceiro::bt_incClick() {
    if (dm_->qr_clixfil.Active()) dm_->qr_clixfil.Append();
}

void TfrmParceiro::bt_delClick() {
    if (dm_->qr_clixfil.Active() && !dm_->qr_clixfil.IsEmpty()) dm_->qr_clixfil.Delete();
}
