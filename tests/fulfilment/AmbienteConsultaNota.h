#pragma once
// "Manutenção de Notas" in a test: the demonstration's invoices on a fresh database, the
// invoice search and the screen's data module, the screen opened and an invoice key typed.

#include "AmbienteSeparacao.h"

#include "foundation/NVDDB.h"
#include "fulfilment/NVFCONNT.h"
#include "fulfilment/NVFLCNOT.h"
#include "lookups/NVFLCPAR.h"
#include "platform/MapListCombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

class AmbienteConsultaNota : public AmbienteComBuscas {
  protected:
    void SetUp() override {
        AmbienteComBuscas::SetUp();
        if (IsSkipped()) return;
        // the dictionary's layouts are read on the session's database
        database_->Configure(geral);
        geral.Connect();
        // the store's own fields are titled by the dictionary on the main connection
        database_->Configure(dmg.Db);
        dmg.Db.ProviderName = QStringLiteral("PostgreSQL");
        dmg.Db.Connect();
        dmBusca = std::make_unique<TdmLocalizaNF>(&Db);
        busca = std::make_unique<TfrmLocalizaNF>(dmBusca.get());
        dm = std::make_unique<TDmConsultaNota>(&Db);
    }
    void TearDown() override {
        tela.reset();
        dm.reset();
        busca.reset();
        dmBusca.reset();
        AmbienteComBuscas::TearDown();
    }
    void Abre() {
        tela = std::make_unique<TFrmConNot>(dm.get());
        tela->show();
        QApplication::setActiveWindow(tela.get());
    }
    // Types the key and leaves the number with Enter.
    void Digita(const QString& Ecf, const QString& Serie, const QString& Nota) {
        tela->Edfilial->SetValue(QStringLiteral("001"));
        tela->EdECF->setFocus();
        tela->EdECF->selectAll();
        QTest::keyClicks(tela->EdECF, Ecf);
        QTest::keyClick(tela->EdECF, Qt::Key_Tab);
        tela->cb_Serie->setFocus();
        tela->cb_Serie->lineEdit()->selectAll();
        QTest::keyClicks(tela->cb_Serie, Serie);
        tela->Ednota->setFocus();
        tela->Ednota->selectAll();
        QTest::keyClicks(tela->Ednota, Nota);
        QTest::keyClick(tela->Ednota, Qt::Key_Return);
    }
    // The partner search runs what the step puts in naBusca (counted, its title kept); the
    // other dialogs go to Outros.
    void RoteiroBusca(std::function<int(QDialog*)> Outros = nullptr) {
        dialogos.script.OnModal = [this, Outros](QDialog* d) {
            auto* b = dynamic_cast<TfrmAchaPar*>(d);
            if (!b) return Outros ? Outros(d) : int(mrCancel);
            ++buscas;
            tituloBusca = b->windowTitle();
            b->setResult(QDialog::Rejected);
            b->show();
            QApplication::setActiveWindow(b);
            if (naBusca) naBusca(b);
            b->hide();
            QApplication::setActiveWindow(tela.get());
            return b->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        };
    }
    QStringList Coluna(TDataSet& q, const char* Campo) {
        QStringList l;
        if (!q.Active()) return l;
        for (q.First(); !q.Eof(); q.Next())
            l << q.FieldByName(QString::fromUtf8(Campo))->AsString().trimmed();
        return l;
    }

    TDatabase geral{"DBGeral"};
    TdmGeral dmg;
    std::unique_ptr<TdmLocalizaNF> dmBusca;
    std::unique_ptr<TfrmLocalizaNF> busca;
    std::unique_ptr<TDmConsultaNota> dm;
    std::unique_ptr<TFrmConNot> tela;
    std::function<void(TfrmAchaPar*)> naBusca;
    int buscas = 0;
    QString tituloBusca;
};
