#pragma once
// The credit screens offscreen on the test's own connection, inside a transaction rolled back
// at the end, with the server's and the program's clock at 15/12/2026 10:00.

#include "support/GuiApp.h"
#include "support/TestDb.h"

#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDLCPAR.h"
#include "lookups/NVFLCPAR.h"
#include "platform/Clock.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class TelaCredito : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        if (IsSkipped()) return;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        DefinePastaTemporaria(pasta.path() + "/");
        database_->Configure(geral);
        geral.Connect();
        geral.StartTransaction(); // every test leaves the suite's database as it found it
        geral.SelectValue("SELECT set_config('nvorder.agora', '2026-12-15 10:00:00', false)");
        database_->Configure(dmg.Db);
        dmg.Db.ProviderName = "PostgreSQL";
        dmg.Db.Connect();
        dominioAnterior = dmDominio;
        dmDominio = &dominio;
        sessaoAnterior = Sessao;
        sessao.ApelidoUsuario = "VENDEDOR";
        sessao.FilialAtual = "001";
        sessao.SenhaOperacao = "0";
        sessao.Permissoes.fill(true);
        Sessao = &sessao;
        relogioAnterior = SetClock(&relogio);
    }
    void TearDown() override {
        if (geral.InTransaction()) geral.Rollback();
        SetClock(relogioAnterior);
        Sessao = sessaoAnterior;
        dmDominio = dominioAnterior;
        DefinePastaTemporaria(QString());
    }
    QStringList Textos() const {
        QStringList r;
        for (const auto& m : d.script.Messages)
            r << m.text;
        return r;
    }
    // The texts of a grid's column as the user reads them.
    static QStringList Coluna(TwwDBGrid* g, int coluna) {
        QStringList r;
        for (int i = 0; i < g->model()->rowCount(); ++i)
            r << g->model()->index(i, coluna).data().toString().trimmed();
        return r;
    }
    // Types a branch and a partner code, then Enter, as the user does.
    static void Parceiro(TMapListCombo* filial, QLineEdit* codigo, const QString& f, const QString& c) {
        if (filial->Value().trimmed() != f) {
            filial->setFocus();
            QTest::keyClicks(filial, f);
        }
        codigo->setFocus();
        codigo->selectAll();
        QTest::keyClicks(codigo, c);
        QTest::keyClick(codigo, Qt::Key_Return);
    }
    // A partner search that answers a typed key at once (the one the look-up dialog gives).
    std::function<bool(QString&, QString&)> Busca() {
        return [this](QString& f, QString& c) {
            return geral
                       .SelectValue("SELECT COUNT(*) FROM TT_CLI WHERE FILCLI = :F AND CODCLI = :C",
                                    {{"F", f}, {"C", c}})
                       .toInt() > 0;
        };
    }

    QTemporaryDir pasta;
    TDatabase geral{"DBGeral"};
    TdmGeral dmg;
    TdmDominio dominio{&dmg.Db};
    TdmDominio* dominioAnterior = nullptr;
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    TManualClock relogio{QDateTime(QDate(2026, 12, 15), QTime(10, 0))};
    TClock* relogioAnterior = nullptr;
    TScopedDialogs d;
};
