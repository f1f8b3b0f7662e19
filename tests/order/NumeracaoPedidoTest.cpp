// Numbers of new documents and the branch's NSU: counters per document type, pending numbers,
// failures that keep nothing, and two workstations drawing at once.

#include "TelaPedidoTeste.h"
#include "order/NVUNumeracaoPedido.h"

#include <thread>

namespace {

qint64 Contador(TCustomConnection& Db, const QString& Tipo, const QString& Filial) {
    const QString v =
        ValorSQL(Db, QStringLiteral("SELECT COALESCE(MAX(ULTCOD), 0) FROM TT_COD WHERE CODTAB = '%1' "
                                    "AND FILCOD = '%2' AND CODSER IS NULL")
                         .arg(Tipo, Filial));
    return v.toLongLong();
}

QString Numero(qint64 n) {
    return QString::number(n).rightJustified(8, QLatin1Char('0'));
}

} // namespace

TEST(NumeracaoPedido, CounterKindOfEachDocumentType) {
    const struct {
        const char* tipo;
        const char* contador;
    } casos[] = {{"O", "ORC"}, {"P", "PRE"}, {"S", "DOS"}, {"s", "DOS"}, {"X", ""}, {"", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(TNumeracaoPedido::TipoContador(QLatin1String(c.tipo)), QLatin1String(c.contador)) << c.tipo;
}

struct NumeracaoPedidoTeste : TelaPedidoTeste {
    // An empty header in insert state of the given type, as a new document stands before its
    // first line; the branch field shows 002.
    void NovoCabecalho(const QString& Tipo) {
        dm->AbreQueryPedido(QStringLiteral("002"), Tipo, QStringLiteral("--------"));
        dm->qr_Pedido.Insert();
        dm->qr_Pedido.FieldByName(QStringLiteral("TIPPED"))->SetAsString(Tipo);
        tela.DefineValor(QStringLiteral("EditFilial"), QStringLiteral("002"));
        pedido->NumeroPedidoPendente = true;
    }
    QString Campo(const char* Nome) { return dm->qr_Pedido.FieldByName(QLatin1String(Nome))->AsString(); }
};

TEST_F(NumeracaoPedidoTeste, FirstLineNumbersTheDocumentFromTheCounterOfItsType) {
    NV_REQUIRE_DB();
    Cria();
    auto contadores = [&] {
        return QList<qint64>{Contador(Db, QStringLiteral("ORC"), QStringLiteral("002")),
                             Contador(Db, QStringLiteral("DOS"), QStringLiteral("002")),
                             Contador(Db, QStringLiteral("PRE"), QStringLiteral("002"))};
    };
    const QList<qint64> antes = contadores();

    // abandoned before its first line: no number used
    NovoCabecalho(QStringLiteral("O"));
    dm->qr_Pedido.Cancel();
    EXPECT_EQ(contadores(), antes);

    NovoCabecalho(QStringLiteral("O"));
    pedido->PreencheNumPed();
    const QList<qint64> dav = contadores();
    EXPECT_GT(dav[0], antes[0]);
    EXPECT_EQ(dav.mid(1), antes.mid(1)); // the other types' counters stay
    const QString numero = Numero(dav[0]);
    EXPECT_EQ(Campo("NUMPED"), numero);
    EXPECT_EQ(Campo("CODFIL"), QStringLiteral("002"));
    EXPECT_EQ(Campo("SIGNAT"), QStringLiteral("2"));
    EXPECT_FALSE(dm->qr_Pedido.FieldByName(QStringLiteral("PED_EM"))->IsNull());
    EXPECT_EQ(tela.Texto(QStringLiteral("EditCodigo")), numero);
    EXPECT_FALSE(pedido->NumeroPedidoPendente);
    EXPECT_FALSE(Db.InTransaction()); // the counter advance is kept at once
    EXPECT_TRUE(Rodou(QStringLiteral("CarregaDadosFiscaisPedido")));

    // a header that is not being inserted draws nothing
    dm->qr_Pedido.Cancel();
    pedido->PreencheNumPed();
    EXPECT_EQ(contadores(), dav);

    // each type draws from its own counter at the branch
    NovoCabecalho(QStringLiteral("S"));
    pedido->PreencheNumPed();
    const QList<qint64> dos = contadores();
    EXPECT_EQ(Campo("NUMPED"), Numero(dos[1]));
    EXPECT_EQ((QList<qint64>{dos[0], dos[2]}), (QList<qint64>{dav[0], dav[2]}));
    dm->qr_Pedido.Cancel();
    NovoCabecalho(QStringLiteral("P"));
    pedido->PreencheNumPed();
    const QList<qint64> pre = contadores();
    EXPECT_EQ(Campo("NUMPED"), Numero(pre[2]));
    EXPECT_EQ(pre.mid(0, 2), dos.mid(0, 2));
    dm->qr_Pedido.Cancel();
}

// A counter that cannot be written leaves the document pending, keeps nothing and leaves the
// caller's transaction open; once the counter works again the next line numbers the document.
TEST_F(NumeracaoPedidoTeste, CounterFailureKeepsTheDocumentPendingForTheNextTry) {
    NV_REQUIRE_DB();
    Cria();
    TTransactionGuard desfaz(&Db);
    exec(QStringLiteral(
        "ALTER TABLE TT_COD ADD CONSTRAINT CK_COD_TESTE CHECK (CODTAB <> 'ORC' OR FILCOD <> '002') "
        "NOT VALID"));
    const qint64 dav = Contador(Db, QStringLiteral("ORC"), QStringLiteral("002"));
    dialogos.script.Answers = {mrOk, mrOk, mrOk};
    NovoCabecalho(QStringLiteral("O"));
    pedido->PreencheNumPed();
    EXPECT_TRUE(pedido->NumeroPedidoPendente);
    EXPECT_TRUE(Campo("NUMPED").trimmed().isEmpty());
    EXPECT_EQ(Campo("TIPPED"), QStringLiteral("O")); // the header keeps what it had
    EXPECT_TRUE(Db.InTransaction());
    EXPECT_EQ(Contador(Db, QStringLiteral("ORC"), QStringLiteral("002")), dav);
    EXPECT_EQ(Mensagens(),
              QStringList{QStringLiteral("Não foi possível encontrar o próximo código para DAV/Pré-Venda")});

    exec(QStringLiteral("ALTER TABLE TT_COD DROP CONSTRAINT CK_COD_TESTE"));
    pedido->PreencheNumPed();
    EXPECT_FALSE(pedido->NumeroPedidoPendente);
    EXPECT_EQ(Campo("NUMPED"), Numero(Contador(Db, QStringLiteral("ORC"), QStringLiteral("002"))));
    EXPECT_GT(Contador(Db, QStringLiteral("ORC"), QStringLiteral("002")), dav);
    EXPECT_TRUE(Db.InTransaction()); // still the caller's to end
}

TEST_F(NumeracaoPedidoTeste, NsuStartsAtOneAndAdvancesPerBranch) {
    NV_REQUIRE_DB();
    exec(QStringLiteral("DELETE FROM TT_COD WHERE CODTAB = 'NSU' AND FILCOD IN ('002', '003')"));
    EXPECT_EQ(pedido->ProximoNSU(QStringLiteral("002")), 1);
    EXPECT_EQ(pedido->ProximoNSU(QStringLiteral("002")), 2);
    EXPECT_EQ(pedido->ProximoNSU(QStringLiteral("003")), 1);
    EXPECT_EQ(Contador(Db, QStringLiteral("NSU"), QStringLiteral("002")), 2);
    // inside the caller's transaction the value goes with it
    {
        TTransactionGuard desfaz(&Db);
        EXPECT_EQ(pedido->ProximoNSU(QStringLiteral("002")), 3);
    }
    EXPECT_EQ(pedido->ProximoNSU(QStringLiteral("002")), 3);
}

// Two workstations saving the first documents of a branch at once: the second waits for the
// first's counter row and both get an NSU, never the same one.
TEST_F(NumeracaoPedidoTeste, TwoWorkstationsDrawTheFirstNsuAtOnce) {
    NV_REQUIRE_DB();
    exec(QStringLiteral("DELETE FROM TT_COD WHERE CODTAB = 'NSU' AND FILCOD = '003'"));
    TCustomConnection outra{QStringLiteral("Outra")};
    database_->Configure(outra);
    outra.Connect();
    TTransactionGuard primeira(&Db);
    const qint64 a = TNumeracaoPedido(&Db).ProximoNSU(QStringLiteral("003"));
    qint64 b = 0;
    QString erro;
    std::thread segunda([&] {
        try {
            b = TNumeracaoPedido(&outra).ProximoNSU(QStringLiteral("003"));
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    });
    // let the second workstation reach the counter row before the first commits
    for (int i = 0;
         i < 2000 && valor(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted")) == "0"; ++i) {
    }
    primeira.Commit();
    segunda.join();
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

// Defaults of a new header: type from the combo, validity from the configuration, the
// invoice-programme document, approval, and the reservation by the user's preferences.
TEST_F(NumeracaoPedidoTeste, NewHeaderDefaults) {
    NV_REQUIRE_DB();
    Cria();
    Sessao->ValidadeOrcamento = 10;
    Sessao->SempreReserva = true;
    Sessao->SempreReservaExcetoApenasOrcamento = true;
    const struct {
        const char* tipent;
        const char* reservado;
    } casos[] = {{"6", "F"}, {"1", "T"}};
    for (const auto& c : casos) {
        dm->AbreQueryPedido(QStringLiteral("001"), QStringLiteral("O"), QStringLiteral("--------"));
        dm->qr_Pedido.Insert();
        dm->qr_Pedido.FieldByName(QStringLiteral("TIPENT"))->SetAsString(QLatin1String(c.tipent));
        tela.DefineItens(QStringLiteral("cbTipOrc"), {QStringLiteral("DAV\tO"), QStringLiteral("DAV-OS\tS"),
                                                      QStringLiteral("Pré-Venda\tP")});
        tela.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
        tela.Marca(QStringLiteral("rbNaoEnviar"), true);
        pedido->IniciaDav();
        EXPECT_EQ(Campo("TIPPED"), QStringLiteral("O"));
        EXPECT_EQ(Campo("CODFIL"), QStringLiteral("001"));
        EXPECT_EQ(Campo("DAV_GRAVAR"), QStringLiteral("T"));
        EXPECT_EQ(Campo("DOCNFP"), QStringLiteral("00000000000000"));
        EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("DATVAL"))->AsDateTime().date(),
                  Clock().Now().date().addDays(10));
        EXPECT_EQ(Campo("APROVA"), QStringLiteral("E"));
        EXPECT_EQ(Campo("SEPARA"), QStringLiteral("F"));
        EXPECT_EQ(Campo("CODFIN"), QStringLiteral("0"));
        EXPECT_EQ(Campo("CODVEN"), QStringLiteral("  2"));
        EXPECT_EQ(Campo("ESTA_RESERVADO"), QLatin1String(c.reservado)) << c.tipent;
        EXPECT_TRUE(pedido->NumeroPedidoPendente);
        EXPECT_EQ(dm->qr_Item.State(), TDataSetState::dsInsert);
        dm->qr_Item.Cancel();
        dm->qr_Pedido.Cancel();
    }
}
