// "Manutenção de Notas" driven through its real window: the key typed and normalised, the
// search dialog for a shared number, the header with its computed columns, what may be
// corrected by right and state, the lines by kit choice, instalments with their cheques.

#include "AmbienteConsultaNota.h"

#include "foundation/NVDDB.h"
#include "foundation/NVFRVIEW.h"
#include "fulfilment/NVFCONNT.h"
#include "fulfilment/NVFLCNOT.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>
#include <gtest/gtest.h>

namespace {

using ManutencaoNota = AmbienteConsultaNota;
// Suites of their own: each saves into a database of its own.
using ManutencaoNotaCliente = AmbienteConsultaNota;
using ManutencaoNotaLayout = AmbienteConsultaNota;
using ManutencaoNotaQuantidades = AmbienteConsultaNota;

// Drags the right edge of a column's title, as the user widens it.
void Alarga(TwwDBGrid* g, int Coluna, int Pixels) {
    g->scrollTo(g->model()->index(0, Coluna));
    QHeaderView* h = g->horizontalHeader();
    const QPoint borda(h->sectionViewportPosition(Coluna) + h->sectionSize(Coluna) - 1, h->height() / 2);
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, borda);
    QTest::mouseMove(h->viewport(), borda + QPoint(Pixels / 2, 0));
    QTest::mouseMove(h->viewport(), borda + QPoint(Pixels, 0));
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, borda + QPoint(Pixels, 0));
}

} // namespace

// Every invoice of the store opens in the maintenance, but one of a series or business unit not
// registered (706 is such a one, below).
TEST_F(ManutencaoNota, EveryInvoiceOfTheStoreOpens) {
    NV_REQUIRE_DB();
    auto notas = AbreConsulta(
        &Db, {QStringLiteral("SELECT VEN.CODFIL, VEN.NUMECF, VEN.SERNOT, VEN.NUMNOT,"
                             " COALESCE(NULLIF(TRIM(VEN.CNT_RO), ''), '0') AS CNT_RO"
                             "  FROM TT_VEN VEN JOIN TD_SER SER ON SER.CODSER = VEN.SERNOT"
                             " WHERE VEN.CODFIL = '001' AND (VEN.CODCTR IS NULL OR EXISTS"
                             "       (SELECT 1 FROM TD_CTR CTR WHERE CTR.CODTAB = VEN.CODCTR))")});
    ASSERT_GT(notas->RecordCount(), 10);
    for (notas->First(); !notas->Eof(); notas->Next()) {
        const QString nota = notas->FieldByName(QStringLiteral("NUMNOT"))->AsString();
        EXPECT_TRUE(dm->AbreVenda(notas->FieldByName(QStringLiteral("CODFIL"))->AsString(),
                                  notas->FieldByName(QStringLiteral("NUMECF"))->AsString(),
                                  notas->FieldByName(QStringLiteral("SERNOT"))->AsString(), nota,
                                  notas->FieldByName(QStringLiteral("CNT_RO"))->AsString().toInt()))
            << nota.toStdString();
    }
}

TEST_F(ManutencaoNota, KeyNormalisedMissingRowsAndControlsByRightAndState) {
    NV_REQUIRE_DB();
    Abre();
    EXPECT_FALSE(tela->btOk->isEnabled());
    // ECF "1" and series "s": the SAT coupon 4521, found without the dialog
    Digita(QStringLiteral("1"), QStringLiteral("s"), QStringLiteral("4521"));
    EXPECT_TRUE(dialogos.script.Messages.empty());
    ASSERT_TRUE(tela->Carregada());
    EXPECT_EQ(tela->EdECF->text(), QStringLiteral("001"));
    EXPECT_EQ(tela->cb_Serie->currentText(), QStringLiteral("S "));
    EXPECT_EQ(tela->Ednota->text(), QStringLiteral("  4521"));
    EXPECT_TRUE(tela->DBCHVCAN->isEnabled());  // model 59
    EXPECT_FALSE(tela->DBFLGNFE->isEnabled()); // not cancelled
    EXPECT_TRUE(tela->ck_docnfp->isChecked()); // zeros: not exported
    EXPECT_FALSE(tela->ed_docnfp->isEnabled());
    EXPECT_FALSE(tela->Maskcli->isEnabled());   // no right 195
    EXPECT_FALSE(tela->cb_apeven->isEnabled()); // no right 260
    EXPECT_EQ(dm->Campo("TIPOVENDA"), QStringLiteral("S"));

    // the invoice without its business unit cannot be loaded
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("706"));
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages.back().text, QStringLiteral("Esta nota não existe!"));
    EXPECT_FALSE(tela->Carregada());
    EXPECT_FALSE(tela->btOk->isEnabled());

    // a cancelled invoice, with the rights to change customer, sellers and indicator
    sessao.Permissoes[194] = sessao.Permissoes[259] = sessao.Permissoes[330] = true;
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("702"));
    ASSERT_TRUE(tela->Carregada());
    EXPECT_EQ(tela->EdECF->text(), QStringLiteral("000"));
    EXPECT_EQ(tela->Ednota->text(), QStringLiteral("   702"));
    EXPECT_TRUE(tela->DBFLGNFE->isEnabled());
    EXPECT_TRUE(tela->Maskcli->isEnabled());
    EXPECT_TRUE(tela->cb_apeven->isEnabled());
    EXPECT_FALSE(tela->cd_Indicador->isEnabled()); // no financial entries yet
    EXPECT_TRUE(tela->ed_docnfp->isEnabled());     // model 55
    EXPECT_FALSE(tela->DBCHVCAN->isEnabled());

    // a page chosen by its key takes what is typed next: the notes, not the print switch
    const bool imprimir = tela->CB_IMPRIM->isChecked();
    QTest::keyClick(tela->Ednota, Qt::Key_4, Qt::AltModifier);
    ASSERT_EQ(tela->PageControl1->currentIndex(), 3);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Conferido"));
    EXPECT_TRUE(tela->rtObs->toPlainText().endsWith(QStringLiteral(" Conferido")));
    EXPECT_EQ(tela->CB_IMPRIM->isChecked(), imprimir);
}

TEST_F(ManutencaoNota, SharedNumberKitLinesRelatedNoteAndBilledSales) {
    NV_REQUIRE_DB();
    sessao.Permissoes[330] = true;
    Abre();
    int janelas = 0;
    dialogos.script.OnModal = [&](QDialog* d) {
        ++janelas;
        auto* f = static_cast<TfrmLocalizaNF*>(d);
        d->setResult(QDialog::Rejected);
        d->show();
        QApplication::setActiveWindow(d);
        f->gd_NF->setFocus();
        QTest::keyClick(f->gd_NF, Qt::Key_Down); // the older of the two: counter 0
        QTest::keyClick(f->gd_NF, Qt::Key_Return);
        d->hide();
        QApplication::setActiveWindow(tela.get());
        return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("701"));
    EXPECT_EQ(janelas, 1);
    ASSERT_TRUE(tela->Carregada());
    EXPECT_EQ(dm->Campo("CRO"), QStringLiteral("0"));
    EXPECT_EQ(dm->Venda.FieldByName(QStringLiteral("DESCONTO_VAL"))->AsFloat(), -12.5);
    EXPECT_EQ(dm->Venda.FieldByName(QStringLiteral("DESCONTO_PER"))->AsFloat(), -5.0);
    EXPECT_TRUE(tela->cd_Indicador->isEnabled()); // right 331 and financial entries made
    EXPECT_EQ(tela->ed_NomInd->text().trimmed(), QStringLiteral("CONSTRUTORA HORIZONTE LTDA"));
    EXPECT_FALSE(tela->DB_GUA_MSG->isHidden()) << "shown on its page";
    EXPECT_EQ(tela->rtObs->toPlainText(),
              QStringLiteral("Entregar pela manhã.\nNota Fiscal 000 - CC/   705 emitida na filial 001 está "
                             "relacionada a esta"));
    // the kit's components, then its header
    EXPECT_EQ(Coluna(dm->qrDin_Itens, "Item"), (QStringList{"2", "3", "4"}));
    QTest::mouseClick(tela->rgKit[1], Qt::LeftButton);
    EXPECT_EQ(Coluna(dm->qrDin_Itens, "Item"), (QStringList{"1", "4"}));
    // as printed: the components are not, so their header is
    QTest::mouseClick(tela->rgKit[2], Qt::LeftButton);
    EXPECT_EQ(Coluna(dm->qrDin_Itens, "Item"), (QStringList{"1", "4"}));
    QTest::mouseClick(tela->rgKit[0], Qt::LeftButton);
    EXPECT_EQ(tela->PageControl1->indexOf(tela->tsVendasFaturadas), -1);
    // instalments on the account: their entries below, and a double click says they are no cheque
    EXPECT_EQ(dm->qrDin_Parcelas.RecordCount(), 2);
    EXPECT_FALSE(tela->pnParcelas->isHidden());
    tela->PageControl1->setCurrentIndex(3);
    QTest::mouseDClick(tela->grdParcelas->viewport(), Qt::LeftButton, {}, QPoint(30, 8));
    ASSERT_FALSE(dialogos.script.Messages.empty());
    EXPECT_EQ(dialogos.script.Messages.back().text, QStringLiteral("Meio de Pagamento não é cheque!"));

    // the "CC" invoice lists the sale it bills
    Digita(QStringLiteral("0"), QStringLiteral("CC"), QStringLiteral("705"));
    ASSERT_TRUE(tela->Carregada()) << dialogos.script.Messages.back().text.toStdString();
    EXPECT_GE(tela->PageControl1->indexOf(tela->tsVendasFaturadas), 0);
    EXPECT_EQ(Coluna(dm->qrVendasFaturadas, "NUMNOT"), QStringList{"701"});
}

TEST_F(ManutencaoNota, ChequesReturnsAndQuantities) {
    NV_REQUIRE_DB();
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    ASSERT_TRUE(tela->Carregada());
    EXPECT_EQ(tela->lb_Devolucao->text(), QStringLiteral("Devolvida parcialmente"));
    EXPECT_EQ(Coluna(dm->qrDin_Itens, "Qtde~Devolvida"), (QStringList{"1", "2,5"}));
    EXPECT_EQ(Coluna(dm->qrDin_Itens, "VINCULOS"), (QStringList{"001-000/1    704", "001-000/1    704"}));
    // a cheque per instalment: the second instalment shows only its cheque
    EXPECT_FALSE(tela->pnParcelas->isHidden());
    EXPECT_EQ(Coluna(dm->qrCheques, "NUMCHE"), QStringList{"000451"});
    tela->PageControl1->setCurrentIndex(3);
    tela->grdParcelas->setFocus();
    QTest::keyClick(tela->grdParcelas, Qt::Key_Down);
    EXPECT_EQ(Coluna(dm->qrCheques, "NUMCHE"), QStringList{"000452"});
    EXPECT_EQ(Coluna(dm->qr_Ope, "TIPOPE").value(0), QStringLiteral("Recebimento em cheque"));

    // the return shows the sale it gives back
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("704"));
    ASSERT_TRUE(tela->Carregada());
    EXPECT_EQ(Coluna(dm->qrDin_Itens, "VINCULOS"), (QStringList{"001-000/1    703", "001-000/1    703"}));
    EXPECT_EQ(dm->Campo("TIPOVENDA"), QStringLiteral("E"));

    // every roller of 707 came back
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("707"));
    ASSERT_TRUE(tela->Carregada());
    EXPECT_EQ(tela->lb_Devolucao->text(), QStringLiteral("Devolvida totalmente"));
}

TEST_F(ManutencaoNotaQuantidades, LineWithoutQuantityShowsZerosWithoutAskingTheQuantityFunctions) {
    NV_REQUIRE_DB();
    // in this suite's own database the quantity functions refuse to be called
    ExecutaSQL(&Db, {QStringLiteral(
                        "DO $$ DECLARE f RECORD; BEGIN FOR f IN SELECT P.PRONAME, "
                        "PG_GET_FUNCTION_ARGUMENTS(P.OID) AS ARGS FROM PG_PROC P WHERE P.PRONAME IN "
                        "('qtdconvertida', 'qtdpendente', 'qtdentregue', 'qtddevolvida') LOOP EXECUTE "
                        "FORMAT('CREATE OR REPLACE FUNCTION %s(%s) RETURNS NUMERIC LANGUAGE plpgsql AS "
                        "$f$ BEGIN RAISE EXCEPTION ''%s chamada''; END $f$', f.PRONAME, f.ARGS, f.PRONAME); "
                        "END LOOP; END $$")});
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("709"));
    ASSERT_TRUE(tela->Carregada()) << Mensagens().join(QLatin1Char('|')).toStdString();
    for (const char* c : {"Qtde~Conv.", "Qtde~Pendente", "Qtde~Entregue", "Qtde~Devolvida", "Valor~Unitário"})
        EXPECT_EQ(Coluna(dm->qrDin_Itens, c), QStringList{"0"}) << c;
    // a line with a quantity does ask them: the load stops with the function's refusal
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("707"));
    EXPECT_FALSE(tela->Carregada());
    EXPECT_TRUE(Mensagens().join(QLatin1Char('|')).contains(QStringLiteral("chamada")))
        << Mensagens().join(QLatin1Char('|')).toStdString();
}

TEST_F(ManutencaoNota, CurrentAccountEntriesFollowTheInstalmentRightsAndState) {
    NV_REQUIRE_DB();
    // may correct value and document, not the type; may change the customer
    sessao.Permissoes[194] = sessao.Permissoes[196] = true;
    Abre();
    dialogos.script.OnModal = [&](QDialog* d) {
        auto* f = static_cast<TfrmLocalizaNF*>(d);
        d->setResult(QDialog::Rejected);
        d->show();
        QApplication::setActiveWindow(d);
        f->gd_NF->setFocus();
        QTest::keyClick(f->gd_NF, Qt::Key_Down); // counter 0
        QTest::keyClick(f->gd_NF, Qt::Key_Return);
        d->hide();
        QApplication::setActiveWindow(tela.get());
        return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("701"));
    ASSERT_TRUE(tela->Carregada());
    // one of the sale's entries is paid: the customer stays
    EXPECT_FALSE(tela->Maskcli->isEnabled());
    EXPECT_FALSE(tela->pnParcelas->isHidden());
    EXPECT_EQ(tela->nbParcelas->currentIndex(), 1);
    TDataSet& l = dm->qrLanca;
    // the first instalment: its paid entry and the sale's delivery charge, neither to correct
    EXPECT_EQ(Coluna(l, "COMPLE"), (QStringList{"Parcela 1 da nota 701", "Taxa de entrega"}));
    l.First();
    EXPECT_TRUE(l.FieldByName(QStringLiteral("VLRLAN"))->ReadOnly);

    tela->PageControl1->setCurrentIndex(3);
    tela->grdParcelas->setFocus();
    QTest::keyClick(tela->grdParcelas, Qt::Key_Down);
    EXPECT_EQ(Coluna(l, "COMPLE"), (QStringList{"Parcela 2 da nota 701", "Taxa de entrega"}));
    l.First();
    EXPECT_FALSE(l.FieldByName(QStringLiteral("VLRLAN"))->ReadOnly);
    EXPECT_FALSE(l.FieldByName(QStringLiteral("NUMDOC"))->ReadOnly);
    EXPECT_TRUE(l.FieldByName(QStringLiteral("TIPCCC"))->ReadOnly); // the type needs 196
    EXPECT_TRUE(l.FieldByName(QStringLiteral("SITUACAO"))->ReadOnly);

    // the value typed into its cell stays among the corrections to save
    TwwDBGrid* g = tela->gdLanca;
    const QModelIndex celula = g->model()->index(0, g->ColumnIndex(QStringLiteral("VLRLAN")));
    g->setFocus();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celula).center());
    // each key goes where the focus is: the first one opens the cell's editor
    for (QChar c : QStringLiteral("120,50"))
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(l.FieldByName(QStringLiteral("VLRLAN"))->AsFloat(), 120.5);
    EXPECT_TRUE(l.Modified() || l.UpdatesPending());
    // the type column takes no typing
    const QModelIndex tipo = g->model()->index(0, g->ColumnIndex(QStringLiteral("TIPCCC")));
    EXPECT_FALSE(g->model()->flags(tipo) & Qt::ItemIsEditable);

    // a sale paid otherwise has nothing under its instalments
    Digita(QStringLiteral("1"), QStringLiteral("S"), QStringLiteral("4521"));
    ASSERT_TRUE(tela->Carregada());
    EXPECT_TRUE(tela->pnParcelas->isHidden());
}

TEST_F(ManutencaoNota, ItemCellsSellerByRightCestByNcmDeactivatedRefused) {
    NV_REQUIRE_DB();
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    ASSERT_TRUE(tela->Carregada());
    tela->PageControl1->setCurrentIndex(1);
    TwwDBGrid* g = tela->grdItens;
    const auto celula = [g](int linha, const char* campo) {
        return g->model()->index(linha, g->ColumnIndex(QLatin1String(campo)));
    };
    const auto editavel = [g](const QModelIndex& i) {
        return bool(g->model()->flags(i) & Qt::ItemIsEditable);
    };
    // without right 260 the seller stays; the framework may be corrected; the CEST only on the
    // line with its NCM
    g->setFocus();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celula(0, "CODCES")).center());
    EXPECT_FALSE(editavel(celula(0, "USUVDD")));
    EXPECT_TRUE(editavel(celula(0, "CODENQ")));
    EXPECT_TRUE(editavel(celula(0, "CODCES")));
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_FALSE(editavel(celula(1, "CODCES"))) << "the roller has no NCM";
    QTest::keyClick(g, Qt::Key_Up);

    // the paint's list: the codes of its NCM, the deactivated one marked; choosing it is refused
    g->edit(celula(0, "CODCES"));
    ASSERT_EQ(g->CellEditor(), tela->DBCODCES);
    tela->DBCODCES->showPopup();
    QStringList itens;
    for (int i = 0; i < tela->DBCODCES->count(); ++i)
        itens << tela->DBCODCES->itemText(i);
    EXPECT_EQ(itens.size(), 2) << itens.join(" | ").toStdString();
    const int desativado = itens.indexOf(QRegularExpression(QStringLiteral(".*--> Desativado")));
    ASSERT_GE(desativado, 0);
    tela->DBCODCES->setCurrentIndex(desativado);
    emit tela->DBCODCES->activated(desativado);
    tela->DBCODCES->hidePopup();
    ASSERT_FALSE(dialogos.script.Messages.empty());
    EXPECT_EQ(dialogos.script.Messages.back().text, QStringLiteral("Este código está desativado!"));
    EXPECT_TRUE(dm->qrDin_Itens.FieldByName(QStringLiteral("CODCES"))->IsNull());
    // an active code of its NCM stays
    const int ativo = 1 - desativado;
    tela->DBCODCES->showPopup();
    tela->DBCODCES->setCurrentIndex(ativo);
    emit tela->DBCODCES->activated(ativo);
    tela->DBCODCES->hidePopup();
    g->FinishEditing();
    EXPECT_EQ(dm->qrDin_Itens.FieldByName(QStringLiteral("CODCES"))->AsString(), QStringLiteral("2400100"));

    // with right 260 the seller is chosen from the users, kept as branch and code
    sessao.Permissoes[259] = true;
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    ASSERT_TRUE(tela->Carregada());
    EXPECT_TRUE(editavel(celula(0, "USUVDD")));
    g->setCurrentIndex(celula(0, "USUVDD"));
    g->edit(celula(0, "USUVDD"));
    ASSERT_EQ(g->CellEditor(), tela->cb_apevdd);
    const int caixa = tela->cb_apevdd->findText(QStringLiteral("CAIXA"));
    ASSERT_GE(caixa, 0);
    tela->cb_apevdd->setCurrentIndex(caixa);
    emit tela->cb_apevdd->activated(caixa);
    g->FinishEditing();
    const QString codigo = tela->cb_apevdd->Codigo(caixa);
    EXPECT_EQ(dm->qrDin_Itens.FieldByName(QStringLiteral("FILVDD"))->AsString(), codigo.left(3));
    EXPECT_EQ(dm->qrDin_Itens.FieldByName(QStringLiteral("CODVDD"))->AsString(), codigo.mid(3));
}

TEST_F(ManutencaoNota, TitlesFitAddressesCustomFieldsAndChequeDetail) {
    NV_REQUIRE_DB();
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    ASSERT_TRUE(tela->Carregada()) << (dialogos.script.Messages.empty()
                                           ? std::string()
                                           : dialogos.script.Messages.back().text.toStdString());
    // every title line of the instalment and item grids fits its column
    for (TwwDBGrid* g : {tela->grdParcelas, tela->grdItens}) {
        ASSERT_GT(g->ColumnCount(), 0);
        const QFontMetrics fm = g->horizontalHeader()->fontMetrics();
        for (int i = 0; i < g->ColumnCount(); ++i)
            for (const QString& linha : g->Column(i).Title.split(QLatin1Char('~')))
                EXPECT_LE(fm.horizontalAdvance(linha.trimmed()), g->CharsToPixels(g->Column(i).Width))
                    << g->objectName().toStdString() << ": " << linha.toStdString();
    }
    EXPECT_TRUE(tela->grdParcelas->Column(0).Title.contains(QLatin1Char('~')) ||
                tela->grdParcelas->Column(0).Title.size() <= 10);
    // the line's external number, IPI situation by name and import declaration
    TDataSet& i = dm->qrDin_Itens;
    i.First();
    EXPECT_EQ(i.FieldByName(QStringLiteral("Núm.~Externo"))->AsString(), QStringLiteral("PED-WEB-3301"));
    EXPECT_EQ(i.FieldByName(QStringLiteral("SITIPI"))->DisplayText(), QStringLiteral("50 - Saída tributada"));
    EXPECT_EQ(i.FieldByName(QStringLiteral("DECIMP"))->AsString(),
              QStringLiteral("26/1234567-8 - 02/10/2026 - 0-DECLARAÇÃO DE IMPORTAÇÃO"));
    EXPECT_EQ(i.FieldByName(QStringLiteral("Estoque~Multiplo"))->AsString(), QStringLiteral("LOJA"));
    EXPECT_GE(tela->grdItens->ColumnIndex(QStringLiteral("VLRPISCRE")), 0);
    // the sale's own addresses among the customer's, the deactivated one marked
    EXPECT_TRUE(tela->cb_EndEnt->isEnabled());
    EXPECT_TRUE(tela->cb_EndEnt->currentText().startsWith(QStringLiteral("SAO BERNARDO DO CAMPO/")));
    EXPECT_TRUE(tela->cb_EndFat->currentText().startsWith(QStringLiteral("RIO DE JANEIRO/")));
    EXPECT_EQ(tela->cb_EndCob->currentText(), tela->cb_EndEnt->currentText());
    EXPECT_TRUE(tela->cb_EndEnt->itemText(2).endsWith(QStringLiteral(" - DESATIVADO")));
    // the store's own fields of the sale
    auto* obra = qobject_cast<QLineEdit*>(tela->RecView->Editor(QStringLiteral("OBRA")));
    ASSERT_NE(obra, nullptr);
    EXPECT_EQ(obra->text(), QStringLiteral("Edifício Aurora, bloco B"));
    EXPECT_NE(tela->PageControl1->currentWidget(), tela->RecView);
    EXPECT_FALSE(tela->RecView->isVisible()) << "its page is not the current one";
    // a double click on a cheque instalment shows that cheque
    QString titulo, cheque;
    dialogos.script.OnModal = [&](QDialog* d) {
        titulo = d->windowTitle();
        TDataSet& q = dm->qrDin_Detalhes;
        for (int c = 0; c < q.FieldCount() && !q.IsEmpty(); ++c)
            if (q.Fields(c)->AsString().trimmed().startsWith(QStringLiteral("00045")))
                cheque = q.Fields(c)->AsString();
        return int(mrOk);
    };
    tela->PageControl1->setCurrentIndex(3);
    QTest::mouseDClick(tela->grdParcelas->viewport(), Qt::LeftButton, {}, QPoint(30, 8));
    EXPECT_EQ(titulo, QStringLiteral("Detalhes do Cheque"));
    EXPECT_EQ(cheque, QStringLiteral("000451"));
    // an invoice not found empties the addresses
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("706"));
    EXPECT_FALSE(tela->Carregada());
    EXPECT_EQ(tela->cb_EndEnt->count(), 0);
    EXPECT_FALSE(tela->cb_EndEnt->isEnabled());
}

TEST_F(ManutencaoNotaCliente, CustomerTypedOrSearchedTakesItsAddressesAndIsSaved) {
    NV_REQUIRE_DB();
    sessao.Permissoes[194] = true;
    Abre();
    RoteiroBusca();
    const auto digitaCliente = [this](const QString& codigo) {
        tela->Maskcli->setFocus();
        tela->Maskcli->selectAll();
        QTest::keyClicks(tela->Maskcli, codigo);
        QTest::keyClick(tela->Maskcli, Qt::Key_Tab);
    };
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    ASSERT_TRUE(tela->Carregada());
    ASSERT_TRUE(tela->Maskcli->isEnabled());
    EXPECT_TRUE(tela->btMaskcli->isVisibleTo(tela.get()));

    // the sale's own customer typed again: nothing changes
    digitaCliente(QStringLiteral("101"));
    EXPECT_EQ(buscas, 0);
    EXPECT_EQ(dm->Campo("CODCLI"), QStringLiteral("   101"));
    EXPECT_EQ(tela->cb_EndEnt->count(), 3);

    // another customer's code: its name, and its one address in the three combos
    digitaCliente(QStringLiteral("12"));
    EXPECT_EQ(buscas, 0);
    EXPECT_EQ(tela->Maskcli->text().trimmed(), QStringLiteral("12"));
    EXPECT_EQ(tela->Ednomecli->text().trimmed(), QStringLiteral("MARIA DA SILVA"));
    for (TMapListCombo* c : {tela->cb_EndEnt, tela->cb_EndCob, tela->cb_EndFat}) {
        EXPECT_EQ(c->count(), 1) << c->objectName().toStdString();
        EXPECT_TRUE(c->currentText().startsWith(QStringLiteral("SAO PAULO/")))
            << c->objectName().toStdString();
    }

    // a code nobody has: the partner search; left without a choice, the customer stays
    naBusca = [](TfrmAchaPar* b) { QTest::keyClick(b->edNomeInicia, Qt::Key_Escape); };
    digitaCliente(QStringLiteral("99999"));
    EXPECT_EQ(buscas, 1);
    EXPECT_EQ(tituloBusca, QStringLiteral("Pesquisa Parceiro"));
    EXPECT_EQ(tela->Maskcli->text().trimmed(), QStringLiteral("12"));
    EXPECT_EQ(dm->Campo("CODCLI"), QStringLiteral("    12"));

    // the save writes the customer and its addresses
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_FALSE(tela->Carregada()) << (dialogos.script.Messages.empty()
                                            ? std::string()
                                            : dialogos.script.Messages.back().text.toStdString());
    auto q = AbreConsulta(
        &Db, {QStringLiteral("SELECT FILCLI||CODCLI||'/'||FILENT||ENDENT||'/'||FILFAT||ENDFAT||'/'"
                             "||FILCOB||ENDCOB FROM TT_VEN WHERE CODFIL = '001' AND NUMNOT = "
                             "'   703' AND SERNOT = '1'")});
    EXPECT_EQ(q->Fields(0)->AsString(), QStringLiteral("001    12/0011/0011/0011"));

    // the button opens the search at once; the customer chosen there takes the sale
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    naBusca = [](TfrmAchaPar* b) {
        b->edNomeInicia->setFocus();
        QTest::keyClicks(b->edNomeInicia, QStringLiteral("JOAO DA"));
        QTest::keyClick(b->edNomeInicia, Qt::Key_F4);
        QTest::keyClick(b->GridParceiros, Qt::Key_Return);
    };
    QTest::mouseClick(tela->btMaskcli, Qt::LeftButton);
    EXPECT_EQ(buscas, 2);
    EXPECT_EQ(tela->Maskcli->text().trimmed(), QStringLiteral("602"));
    EXPECT_EQ(tela->Ednomecli->text().trimmed(), QStringLiteral("JOAO DAMASCENO"));
}

TEST_F(ManutencaoNotaLayout, GridColumnsFromTheDictionaryAndEachUsersOwnLayoutKept) {
    NV_REQUIRE_DB();
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    ASSERT_TRUE(tela->Carregada());
    // the instalments: the user columns of the dictionary's layout "REC" and the cheque's payment date
    TwwDBGrid* parcelas = tela->grdParcelas;
    for (const char* c : {"Parcela", "Vencimento", "Vlr. Parcela", "Vlr. Pago", "Data da Baixa"})
        EXPECT_GE(parcelas->ColumnIndex(QString::fromUtf8(c)), 0) << c;
    // the amounts show two decimals whatever the column's own scale
    for (const char* c : {"Vlr. Parcela", "Vlr. Pago"}) {
        const QModelIndex celula = parcelas->model()->index(0, parcelas->ColumnIndex(QString::fromUtf8(c)));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9.]+,[0-9]{2}$"))
                        .match(celula.data().toString())
                        .hasMatch())
            << c << " " << celula.data().toString().toStdString();
    }
    EXPECT_EQ(parcelas->ColumnIndex(QStringLiteral("SEQCHE")), -1) << "the cheque's key stays hidden";

    // the user widens a column of each grid; another invoice keeps the widths
    // the grids of the screen open now, and the width of a column (-1: no such column)
    const struct {
        TwwDBGrid* TFrmConNot::*grade;
        QString coluna;
    } grades[] = {{&TFrmConNot::grdParcelas, QStringLiteral("Vencimento")},
                  {&TFrmConNot::grdItens, QStringLiteral("Descrição")}};
    const auto largura = [this](TwwDBGrid* TFrmConNot::*grade, const QString& coluna) {
        TwwDBGrid* g = tela.get()->*grade;
        const int i = g->ColumnIndex(coluna);
        return i < 0 ? -1 : g->Column(i).Width;
    };
    std::map<QString, int> larguras;
    for (const auto& g : grades) {
        TwwDBGrid* grade = tela.get()->*g.grade;
        tela->PageControl1->setCurrentWidget(grade == tela->grdItens ? static_cast<QWidget*>(grade)
                                                                     : grade->parentWidget());
        const int coluna = grade->ColumnIndex(g.coluna);
        ASSERT_GE(coluna, 0) << g.coluna.toStdString();
        const int antes = grade->Column(coluna).Width;
        Alarga(grade, coluna, 120);
        larguras[g.coluna] = grade->Column(coluna).Width;
        EXPECT_GT(larguras[g.coluna], antes) << g.coluna.toStdString();
    }
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("704"));
    ASSERT_TRUE(tela->Carregada());
    for (const auto& g : grades)
        EXPECT_EQ(largura(g.grade, g.coluna), larguras[g.coluna]) << g.coluna.toStdString();

    // a column the dictionary gains later joins the user's layout; the screen opened again keeps
    // the widths
    ExecutaSQL(
        &Db, {QStringLiteral("INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, "
                             "CODGRU, SEQUEN, TAMCPO, NUMDEC) VALUES ('REC', 'NUMECF', 'ECF do Recebimento', "
                             "'NUMECF', 'N', 'C', 'F', 1, 12, 3, 0)")});
    tela.reset();
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    ASSERT_TRUE(tela->Carregada());
    for (const auto& g : grades)
        EXPECT_EQ(largura(g.grade, g.coluna), larguras[g.coluna]) << g.coluna.toStdString();
    EXPECT_GE(tela->grdParcelas->ColumnIndex(QStringLiteral("ECF do Recebimento")), 0);

    // another user meets the columns as built
    tela.reset();
    sessao.ApelidoUsuario = QStringLiteral("CAIXA");
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    ASSERT_TRUE(tela->Carregada());
    for (const auto& g : grades) {
        EXPECT_GT(largura(g.grade, g.coluna), 0) << g.coluna.toStdString();
        EXPECT_LT(largura(g.grade, g.coluna), larguras[g.coluna]) << g.coluna.toStdString();
    }
}
