#pragma once
// The order screen without its window, for the tests of every group of its operations: a fresh
// demo database, a private temporary folder (per-user ini file, trace log), the session of a
// seller of branch 001 with price table 001/1, the order data module on the test's connection,
// the screen's controls in memory (TTelaPedidoMemoria) and the screen itself (TfrmOrder),
// not yet created: call Cria() for FormCreate, or prepare the ini file and the session first.

#include "order/NVULogPedido.h"
#include "order/nvforder.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "shell/NVUSessao.h"
#include "foundation/NVUArquivoIni.h"
#include "support/OrderFixture.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <memory>

struct TelaPedidoTeste : DbTest {
    QTemporaryDir pasta;
    TScopedDialogs dialogos;
    std::unique_ptr<TLogPedido> log;
    std::unique_ptr<TdmOrder> dm;
    TTelaPedidoMemoria tela;
    std::unique_ptr<TfrmOrder> pedido;

    void SetUp() override {
        DbTest::SetUp();
        DefinePastaTemporaria(pasta.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(pasta.path() + QStringLiteral("/bin/"));
        AlocaSessao();
        TSessao& s = *Sessao;
        s.ApelidoUsuario = QStringLiteral("VENDEDOR");
        s.FilialUsuario = QStringLiteral("001");
        s.CodigoUsuario = QStringLiteral("  2");
        s.FilialAtual = QStringLiteral("001");
        s.FilialPreco = QStringLiteral("001");
        s.CodigoPreco = QStringLiteral("1");
        s.PosicaoPainel = QStringLiteral("I");
        s.Permissoes.fill(true);
        log = std::make_unique<TLogPedido>([] { return Sessao && Sessao->GravaLogAtivo; });
        dm = std::make_unique<TdmOrder>(&Db, log.get());
        pedido = std::make_unique<TfrmOrder>(*dm, tela);
    }
    void TearDown() override {
        pedido.reset();
        dm.reset();
        LiberaSessao();
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
    }
    // The per-user ini file (created on first use).
    TIniFile Ini() const { return TIniFile(ArquivoIni()); }
    // The screen's creation, as the window runs it.
    void Cria() { pedido->FormCreate(); }
    // The texts of the messages shown so far.
    QStringList Mensagens() const {
        QStringList r;
        for (const auto& m : dialogos.script.Messages)
            r << m.text;
        return r;
    }
};
