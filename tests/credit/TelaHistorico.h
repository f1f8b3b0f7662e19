#pragma once
// The partner history offscreen on the test's own connections, the demo's data and a clock the
// test advances; the helpers type, choose and click as the user does.

#include "support/GuiApp.h"
#include "support/TestDb.h"

#include "credit/Nvfhipar.h"
#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDLCGRA.h"
#include "lookups/NVDLCPAR.h"
#include "lookups/NVFLCGRA.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLookup.h"
#include "platform/Clock.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class TelaHistorico : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        if (IsSkipped()) return;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        DefinePastaTemporaria(pasta.path() + "/");
        database_->Configure(geral);
        geral.Connect();
        database_->Configure(dmg.Db);
        dmg.Db.ProviderName = "PostgreSQL";
        dmg.Db.Connect();
        Db.Connect();
        dominioAnterior = dmDominio;
        dmDominio = &dominio;
        sessaoAnterior = Sessao;
        sessao.ApelidoUsuario = "VENDEDOR";
        sessao.FilialAtual = "001";
        sessao.SenhaOperacao = "0";
        sessao.Permissoes.fill(true);
        sessao.DataInicialPadrao = QDate(2026, 1, 1);
        sessao.DataFinalPadrao = QDate(2026, 12, 31);
        Sessao = &sessao;
        relogioAnterior = SetClock(&relogio);
    }
    void TearDown() override {
        tela.reset();
        // the process-wide searches stand on this test's connections: they go with them
        delete frmAchaPar;
        delete dmAchaPar;
        delete frmAchaGra;
        delete dmAchaGra;
        SetClock(relogioAnterior);
        Sessao = sessaoAnterior;
        dmDominio = dominioAnterior;
        DefinePastaTemporaria(QString());
    }
    TfrmHistParc& Abre() {
        tela = std::make_unique<TfrmHistParc>(&dm);
        tela->show();
        tela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        return *tela;
    }
    // Types the partner's branch and code, and Enter, as the user does.
    void Parceiro(const QString& filial, const QString& codigo) {
        tela->edParFil->setFocus();
        QTest::keyClicks(tela->edParFil, filial);
        tela->ComboParCod->setFocus();
        tela->ComboParCod->selectAll();
        QTest::keyClicks(tela->ComboParCod, codigo);
        QTest::keyClick(tela->ComboParCod, Qt::Key_Return);
    }
    // Chooses the kind in its combo with the keyboard (the first item, then down to it).
    void Tipo(int codigo) {
        tela->ComboEvento->setFocus();
        QTest::keyClick(tela->ComboEvento, Qt::Key_Home);
        for (int i = 0; i < IndiceComboEvento(codigo); ++i)
            QTest::keyClick(tela->ComboEvento, Qt::Key_Down);
        ASSERT_EQ(tela->TipoEscolhido(), codigo);
    }
    // Ticks or unticks a check box by a click on its box.
    static void Clica(QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }
    // A double click on the event grid's current row, as the mouse makes it.
    void DuploClique() {
        const QPoint p = tela->grdEventos->visualRect(tela->grdEventos->currentIndex()).center();
        QTest::mouseClick(tela->grdEventos->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(tela->grdEventos->viewport(), Qt::LeftButton, {}, p);
    }
    // Types a date into a date box, day first, as the user does.
    static void Digita(TDataFiltro* e, const QString& data) {
        e->setFocus();
        e->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(e, data);
    }
    void Pesquisa() { QTest::mouseClick(tela->btPesquisar, Qt::LeftButton); }
    QStringList Textos() const {
        QStringList r;
        for (const auto& m : d.script.Messages)
            r << m.text;
        return r;
    }
    QStringList Coluna(TDataSet& q, const char* campo) {
        QStringList r;
        if (!q.Active()) return r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(campo)->AsString().trimmed();
        q.First();
        return r;
    }
    // Moves the event grid's cursor to the first event of the type, with the keyboard.
    void VaiPara(const QString& tipo, const QString& chave = QString()) {
        tela->grdEventos->setFocus();
        TDataSet& e = dm.DimEventos;
        QTest::keyClick(tela->grdEventos, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < e.RecordCount(); ++i) {
            if (e.FieldByName("TIPEVE")->AsString() == tipo &&
                (chave.isEmpty() || e.FieldByName("CHVEVE")->AsString().trimmed() == chave))
                return;
            QTest::keyClick(tela->grdEventos, Qt::Key_Down);
        }
        ADD_FAILURE() << "no event " << tipo.toStdString();
    }

    QTemporaryDir pasta;
    TDatabase geral{"DBGeral"};
    TdmGeral dmg;
    TUniConnection uni{"Uni"};
    TdmDominio dominio{&dmg.Db};
    TdmDominio* dominioAnterior = nullptr;
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    TManualClock relogio{QDateTime(QDate(2026, 12, 15), QTime(10, 0))};
    TClock* relogioAnterior = nullptr;
    TScopedDialogs d;
    TdmHistParc dm{&geral};
    std::unique_ptr<TfrmHistParc> tela;
};
