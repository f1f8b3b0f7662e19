#pragma once
// The order screen without its window, for the tests of every group of its operations: a fresh
// demo database, a private temporary folder (per-user ini file, trace log), the session of a
// seller of branch 001 with price table 001/1 and every document type, the order data module on the test's
// connection, the screen's controls in memory (TTelaPedidoMemoria) and the screen itself (TfrmOrder), not yet
// created: call Cria() for FormCreate, or prepare the ini file and the session first. The trace log is on, so
// that a test can tell which operations ran (Rodou), stand-ins included.

#include "order/NVULogPedido.h"
#include "order/NVUPesquisasCliente.h"
#include "order/nvforder.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/Query.h"
#include "shell/NVUSessao.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFuncoesBanco.h"
#include "support/OrderFixture.h"
#include "support/TestDb.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

// One statement on the test's connection; the first column of its first row.
inline void ExecutaSQL(TCustomConnection& Db, const QString& Sql) {
    TQuery q;
    q.SetConnection(&Db);
    q.SQL.Add(Sql);
    q.ExecSQL();
}
inline QString ValorSQL(TCustomConnection& Db, const QString& Sql) {
    TQuery q;
    q.SetConnection(&Db);
    q.SQL.Add(Sql);
    q.Open();
    return q.Fields(0)->AsString();
}

// The codes of a combo's items ("description<TAB>code").
inline QSet<QString> CodigosItens(const QStringList& Itens) {
    QSet<QString> r;
    for (const QString& i : Itens)
        r.insert(i.section(QLatin1Char('\t'), 1));
    return r;
}

struct TelaPedidoTeste : DbTest {
    QTemporaryDir pasta;
    TScopedDialogs dialogos;
    std::unique_ptr<TLogPedido> log;
    std::unique_ptr<TdmOrder> dm;
    TTelaPedidoMemoria tela;
    std::unique_ptr<TfrmOrder> pedido;
    std::unique_ptr<TTransactionGuard> desfaz; // see DesfazNoFim
    TTipoBanco tipoAnterior = TipoBancoAtual;

    void SetUp() override {
        DbTest::SetUp();
        // the statements of the PostgreSQL test database, as after a login
        tipoAnterior = TipoBancoAtual;
        TipoBancoAtual = TTipoBanco::tbPostgreSQL;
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
        s.OperacoesDisp = QStringLiteral("O,S,P"); // every document type offered,
        s.EmiteDAVNaoFiscal = true;                // and the branch's state issues DAVs
        s.Permissoes.fill(true);
        s.GravaLogAtivo = true;
        log = std::make_unique<TLogPedido>([] { return Sessao && Sessao->GravaLogAtivo; });
        dm = std::make_unique<TdmOrder>(&Db, log.get());
        pedido = std::make_unique<TfrmOrder>(*dm, tela);
        // the window's registration installs the look-up dialogs for the whole process
        PesquisasCliente() = TPesquisasCliente{};
    }
    void TearDown() override {
        pedido.reset();
        desfaz.reset();
        dm.reset();
        LiberaSessao();
        TipoBancoAtual = tipoAnterior;
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
    }
    // Everything the test writes from here on is undone when it ends: the suite's database keeps
    // none of it.
    void DesfazNoFim() { desfaz = std::make_unique<TTransactionGuard>(&Db); }
    // The per-user ini file (created on first use).
    TIniFile Ini() const { return TIniFile(ArquivoIni()); }
    // The screen's creation, as the window runs it.
    void Cria() { pedido->FormCreate(); }
    // Creates the screen and opens a stored document as a user does: branch, type and number
    // typed, the number's exit run.
    void AbreArmazenado(const TChavePedido& k) {
        Cria();
        pedido->CarregaComboTipped();
        pedido->FormShow();
        tela.DefineValor(QStringLiteral("EditFilial"), k.CODFIL);
        tela.DefineValor(QStringLiteral("cbTipOrc"), k.TIPPED);
        tela.DefineTexto(QStringLiteral("EditCodigo"), k.NUMPED);
        pedido->EditCodigoExit(QStringLiteral("EditCodigo"));
    }
    // The operations written to the trace log so far, in order.
    QStringList Rastro() const {
        QStringList r;
        for (const QString& l : ReadTextLines(TLogPedido::ArquivoLog(Clock().Now().date()))) {
            const QString resto = l.section(QStringLiteral(" - "), 1);
            r << resto.section(QLatin1Char(' '), 0, -2);
        }
        return r;
    }
    bool Rodou(const QString& Metodo) const { return Rastro().contains(Metodo); }
    // How many times an operation started (its first step) since the trace was emptied.
    int Chamadas(const QString& Metodo) const {
        int n = 0;
        for (const QString& l : ReadTextLines(TLogPedido::ArquivoLog(Clock().Now().date()))) {
            const QString resto = l.section(QStringLiteral(" - "), 1);
            if (resto.section(QLatin1Char(' '), 0, -2) == Metodo &&
                resto.section(QLatin1Char(' '), -1) == QLatin1String("1"))
                ++n;
        }
        return n;
    }
    void LimpaRastro() { QFile::remove(TLogPedido::ArquivoLog(Clock().Now().date())); }
    void exec(const QString& Sql) { ExecutaSQL(Db, Sql); }
    QString valor(const QString& Sql) { return ValorSQL(Db, Sql); }
    // The texts of the messages shown so far.
    QStringList Mensagens() const {
        QStringList r;
        for (const auto& m : dialogos.script.Messages)
            r << m.text;
        return r;
    }
};
