// The restriction check of the external customer register: a restricted customer and its
// release, the import under the branch's next code (also on a branch without customers), an
// unknown code rolled back, the completeness question, and a card swipe read on the test clock.

#include "TelaPedidoTeste.h"
#include "support/GuiApp.h"

#include "order/NVUVerificaRestricao.h"
#include "order/nvfres.h"

#include <QLineEdit>
#include <QTest>

namespace {

struct VerificaRestricaoTeste : TelaPedidoTeste {
    int Clientes(const QString& Filial) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM TT_CLI WHERE FILCLI = '%1'").arg(Filial)).toInt();
    }
};

} // namespace

// A fresh branch imports "     1" then "     2"; the address comes along and the data can be
// completed; an unknown code leaves nothing behind.
TEST_F(VerificaRestricaoTeste, ImportaNaFilialSemClientes) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    exec(QStringLiteral(
        "INSERT INTO TX_CLI (CODEXT, NOMCLI, ULTNOM, FLGTIP, ENDERE, COMPLE, CODCEP, CODDDD, NUMFON)"
        " VALUES ('7003', 'LUCAS', 'MENDES', 0, 'RUA A', 'CASA', '01310100', '11', '33334444')"));
    TVerificaRestricao v(&Db, QStringLiteral("003"));
    ASSERT_EQ(Clientes(QStringLiteral("003")), 0);
    EXPECT_EQ(v.ProximoCodigo(), QStringLiteral("     1"));
    int completar = 0;
    v.CompletaCadastro = [&](const QString&, const QString&) { ++completar; };

    dialogos.script.Answers = {mrYes};
    ASSERT_TRUE(v.Confirma(QStringLiteral("7001")));
    EXPECT_EQ(v.Resultado.Filial, QStringLiteral("003"));
    EXPECT_EQ(v.Resultado.Codigo, QStringLiteral("     1"));
    EXPECT_EQ(v.Resultado.Nome, QStringLiteral("ANA CAROLINA"));
    EXPECT_EQ(v.Resultado.Sobrenome, QStringLiteral("SOUZA"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CODEXT FROM TT_CLI WHERE FILCLI = '003' AND CODCLI = '     1'")),
              QStringLiteral("7001"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT ENDERE || '|' || CODCID FROM TT_END WHERE FILCLI = '003' AND CODCLI = "
                             "'     1' AND CODFIL = '003' AND NUMEND = 1")),
        QStringLiteral("RUA DAS ACÁCIAS|3550308"));
    // a complete address asks nothing
    EXPECT_EQ(completar, 0);
    EXPECT_FALSE(v.ClienteImportado);

    // the complete customer asks nothing; the one without a phone asks, and Yes opens the registry
    ASSERT_TRUE(v.Confirma(QStringLiteral("7003")));
    EXPECT_EQ(v.Resultado.Codigo, QStringLiteral("     2"));
    EXPECT_FALSE(Mensagens().contains(QStringLiteral("Completar dados cadastrais?")));

    // a code already imported is accepted at once
    const int antes = Clientes(QStringLiteral("003"));
    ASSERT_TRUE(v.Confirma(QStringLiteral("7001")));
    EXPECT_EQ(v.Resultado.Codigo, QStringLiteral("     1"));
    EXPECT_EQ(Clientes(QStringLiteral("003")), antes);

    // an unknown code: the message, and nothing written
    EXPECT_FALSE(v.Confirma(QStringLiteral("9999")));
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("Este Código não existe!")));
    EXPECT_EQ(Clientes(QStringLiteral("003")), antes);
    EXPECT_FALSE(v.Confirma(QStringLiteral("  ")));
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("Preencha o Código!")));
}

// A restricted customer shows its reason first; without the supervisor's release the dialog
// stays on the code; with it the import goes on, and a missing phone asks to complete the data.
TEST_F(VerificaRestricaoTeste, ClienteComRestricao) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    TVerificaRestricao v(&Db, QStringLiteral("001"));
    QList<int> pedidas;
    bool libera = false;
    v.Autoriza = [&](int p) {
        pedidas << p;
        return libera;
    };
    EXPECT_FALSE(v.Confirma(QStringLiteral("7002")));
    EXPECT_TRUE(v.FocaCodigo);
    EXPECT_EQ(Mensagens().value(0), QStringLiteral("Cliente c/ restrições!\r\nCHEQUE DEVOLVIDO EM 10/2026"));
    EXPECT_EQ(pedidas, QList<int>{31});

    libera = true;
    QString aberto;
    v.CompletaCadastro = [&](const QString& f, const QString& c) { aberto = f + c; };
    dialogos.script.Answers = {mrYes};
    ASSERT_TRUE(v.Confirma(QStringLiteral("7002")));
    const QString proximo = v.Resultado.Codigo;
    EXPECT_EQ(proximo.size(), 6);
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("Completar dados cadastrais?")));
    EXPECT_EQ(aberto, QStringLiteral("001") + proximo);
    EXPECT_TRUE(v.ClienteImportado);
}

// A swipe starting with "%" collects for two seconds on the program's clock; the code is
// characters 30 to 46 of what was read, counting the "@" that stands for the "%".
TEST_F(VerificaRestricaoTeste, LeituraDeCartao) {
    NV_REQUIRE_DB();
    TManualClock relogio;
    TClock* anterior = SetClock(&relogio);
    TVerificaRestricao v(&Db, QStringLiteral("001"));
    QString lido, nome;
    v.LeituraConcluida = [&](const QString& c, const QString& n) {
        lido = c;
        nome = n;
    };
    bool ok = false;
    EXPECT_FALSE(v.Tecla(QLatin1Char('%'), ok));
    // 28 characters before the code, then the code padded to 17, then the rest of the track
    const QString trilha = QString(28, QLatin1Char('X')) +
                           QStringLiteral("7105").leftJustified(17, QLatin1Char(' ')) +
                           QStringLiteral("?;1234");
    for (QChar c : trilha)
        EXPECT_TRUE(v.Tecla(c, ok));
    relogio.Advance(1999);
    EXPECT_TRUE(v.Lendo());
    relogio.Advance(1);
    EXPECT_FALSE(v.Lendo());
    EXPECT_EQ(lido.trimmed(), QStringLiteral("7105"));
    EXPECT_EQ(lido.size(), 17);
    EXPECT_EQ(nome, QStringLiteral("MARCENARIA BOA VISTA LTDA"));

    // Enter ends a swipe at once and is not typed; outside a swipe it presses OK
    EXPECT_FALSE(v.Tecla(QLatin1Char('@'), ok));
    EXPECT_TRUE(v.Tecla(QLatin1Char('7'), ok));
    EXPECT_FALSE(v.Tecla(QLatin1Char('\r'), ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(v.Lendo());
    EXPECT_FALSE(v.Tecla(QLatin1Char('\r'), ok));
    EXPECT_TRUE(ok);
    SetClock(anterior);
}

// The dialog: a known external code typed and Enter accepts its partner for the new document;
// an empty code keeps the dialog open with its message; Esc gives no customer.
TEST_F(VerificaRestricaoTeste, DialogoEntregaOClienteAceito) {
    NV_REQUIRE_DB();
    EnsureApp();
    ClienteVerificado() = {};
    QStringList vazios;
    dialogos.script.OnModal = [&](QDialog* d) {
        auto* f = dynamic_cast<Tfrmres*>(d);
        if (!f) return int(mrCancel);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Verificação de Restrições"));
        QTest::keyClick(f->mksequen, Qt::Key_Return); // nothing typed yet
        vazios = Mensagens();
        QTest::keyClicks(f->mksequen, QStringLiteral("7105"));
        QTest::keyClick(f->mksequen, Qt::Key_Return);
        return f->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    EXPECT_TRUE(ExecutaVerificacaoRestricoes(&Db, QStringLiteral("001"), nullptr, nullptr));
    EXPECT_EQ(vazios, QStringList{QStringLiteral("Preencha o Código!")});
    EXPECT_EQ(ClienteVerificado().Filial, QStringLiteral("001"));
    EXPECT_EQ(ClienteVerificado().Codigo, QStringLiteral("   105"));
    EXPECT_EQ(ClienteVerificado().Nome, QStringLiteral("MARCENARIA BOA VISTA LTDA"));
    EXPECT_FALSE(ClienteVerificado().Importado);

    dialogos.script.OnModal = [](QDialog* d) {
        d->setResult(QDialog::Rejected);
        if (auto* f = dynamic_cast<Tfrmres*>(d)) QTest::keyClick(f, Qt::Key_Escape);
        return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    EXPECT_FALSE(ExecutaVerificacaoRestricoes(&Db, QStringLiteral("001"), nullptr, nullptr));
}
