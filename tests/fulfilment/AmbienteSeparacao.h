#pragma once
// What the goods separation needs around it in a test: a fresh database (the demonstration's
// documents and separators) on the connection `Db`, a session of branch 001 whose user holds
// right 176 (the counted quantities shown), a private temporary folder for the per-user ini
// file, scripted dialogs and counted sounds.

#include "support/GuiApp.h"
#include "support/TestDb.h"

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

    QTemporaryDir pasta;
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    TScopedDialogs dialogos;
    TSonsContados sons;
};
