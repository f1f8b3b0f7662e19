#pragma once
// What the goods separation needs around it in a test: a fresh database (the demonstration's
// documents and separators) on the connection `Db`, a session of branch 001 whose user holds
// right 176 (the counted quantities shown), a private temporary folder for the per-user ini
// file, scripted dialogs and counted sounds.

#include "support/GuiApp.h"
#include "support/TestDb.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDLCPAR.h"
#include "lookups/NVFLCPAR.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Sons.h"
#include "shell/NVUSessao.h"

#include <QTemporaryDir>

class AmbienteSeparacao : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        if (IsSkipped()) return;
        Db.Connect();
        DefinePastaTemporaria(pasta.path() + QStringLiteral("/"));
        sessaoAnterior = Sessao;
        sessao.FilialAtual = QStringLiteral("001");
        sessao.FilialUsuario = QStringLiteral("001");
        sessao.CodigoUsuario = QStringLiteral("  2");
        sessao.ApelidoUsuario = QStringLiteral("VENDEDOR");
        sessao.Permissoes[175] = true;
        Sessao = &sessao;
    }
    void TearDown() override {
        Sessao = sessaoAnterior;
        DefinePastaTemporaria(QString());
    }

    // The texts of the messages shown, in order.
    QStringList Mensagens() const {
        QStringList l;
        for (const auto& m : dialogos.script.Messages)
            l << m.text;
        return l;
    }
    // The rows of a data set: the given fields as shown, joined with blanks.
    static QStringList LinhasDe(TDataSet& q, std::initializer_list<const char*> Campos) {
        QStringList l;
        if (!q.Active()) return l;
        for (int i = 0; i < q.RecordCount(); ++i) {
            QStringList c;
            for (const char* n : Campos)
                c << q.DisplayTextAt(i, q.FieldByName(QLatin1String(n))).trimmed();
            l << c.join(QLatin1Char(' '));
        }
        return l;
    }

    QTemporaryDir pasta;
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    TScopedDialogs dialogos;
    TSonsContados sons;
};

// The same with the domain lists the screens' combos read, on a second connection to the same
// database.
class AmbienteComDominios : public AmbienteSeparacao {
  protected:
    void SetUp() override {
        AmbienteSeparacao::SetUp();
        if (IsSkipped()) return;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(uni);
        uni.Connect();
        dominioAnterior = dmDominio;
        dmDominio = &dominio;
    }
    void TearDown() override {
        dmDominio = dominioAnterior;
        AmbienteSeparacao::TearDown();
    }

    TUniConnection uni{QStringLiteral("Db")};
    TdmDominio dominio{&uni};
    TdmDominio* dominioAnterior = nullptr;
};

// The same with what a filter screen looks up: the domain lists and the partner search.
class AmbienteComBuscas : public AmbienteComDominios {
  protected:
    void SetUp() override {
        AmbienteComDominios::SetUp();
        if (IsSkipped()) return;
        dmPar = std::make_unique<TdmAchaPar>(&uni);
        acha = std::make_unique<TfrmAchaPar>(dmPar.get());
    }
    void TearDown() override {
        acha.reset();
        dmPar.reset();
        AmbienteComDominios::TearDown();
    }

    std::unique_ptr<TdmAchaPar> dmPar;
    std::unique_ptr<TfrmAchaPar> acha;
};
