#pragma once
// What the screens of the look-ups need around them in a test: a fresh database with its UniDAC
// connection, the domain combos on it, a session of branch 001, a clock standing at
// 20/03/2026 15:30, a private temporary folder and scripted dialogs.

#include "support/GuiApp.h"
#include "support/TestDb.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"

#include <QTemporaryDir>

class AmbienteTela : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        EnsureApp();
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        DefinePastaTemporaria(pasta.path() + "/");
        database_->Configure(uni);
        uni.Connect();
        Db.Connect();
        dominioAnterior = dmDominio;
        dmDominio = &dominio;
        sessaoAnterior = Sessao;
        sessao.FilialAtual = "001";
        Sessao = &sessao;
        relogioAnterior = SetClock(&relogio);
    }
    void TearDown() override {
        SetClock(relogioAnterior);
        Sessao = sessaoAnterior;
        dmDominio = dominioAnterior;
        DefinePastaTemporaria(QString());
    }
    // The texts of the messages shown so far.
    QStringList Textos() const {
        QStringList r;
        for (const auto& m : d.script.Messages)
            r << m.text;
        return r;
    }

    QTemporaryDir pasta;
    TUniConnection uni{"Db"};
    TdmDominio dominio{&uni};
    TdmDominio* dominioAnterior = nullptr;
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    TManualClock relogio{QDateTime(QDate(2026, 3, 20), QTime(15, 30))};
    TClock* relogioAnterior = nullptr;
    TScopedDialogs d;
};
