#include "platform/Application.h"
#include "platform/BibliotecaTardia.h"
#include "platform/Dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <libpq-fe.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

// a library loaded in the background and asked for functions from several threads at once: each
// one gets the library's own function
TEST(BibliotecaTardia, LoadsOnceAndGivesTheLibrarysFunctions) {
    TBibliotecaTardia m("libm.so.6");
    EXPECT_FALSE(m.Carregada());
    m.CarregaAoFundo();
    std::vector<std::thread> linhas;
    std::vector<double> resultados(8, 0);
    for (size_t i = 0; i < resultados.size(); ++i)
        linhas.emplace_back([&m, &resultados, i] {
            auto* raiz = reinterpret_cast<double (*)(double)>(m.Simbolo("sqrt"));
            resultados[i] = raiz(double(i * i));
        });
    for (auto& l : linhas)
        l.join();
    EXPECT_TRUE(m.Carregada());
    for (size_t i = 0; i < resultados.size(); ++i)
        EXPECT_EQ(resultados[i], double(i));
}

// the database client's functions reach libpq: a connection that cannot be made reports libpq's
// own message
TEST(BibliotecaTardia, DatabaseClientForwardsToLibpq) {
    PGconn* c = PQconnectdb("host=/nonexistent-nvorder-dir port=1 connect_timeout=1");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(ClienteBanco().Carregada());
    EXPECT_EQ(PQstatus(c), CONNECTION_BAD);
    EXPECT_NE(QByteArray(PQerrorMessage(c)).indexOf("nonexistent-nvorder-dir"), -1) << PQerrorMessage(c);
    PQfinish(c);
}

// A library that cannot be loaded raises a message naming it, every time it is asked for (nothing
// is kept: a library installed meanwhile loads on the next use). A background load that fails ends
// nothing.
TEST(BibliotecaTardia, AMissingLibraryRaisesAMessageNamingIt) {
    static TBibliotecaTardia biblioteca("libnvorder-inexistente.so.9"); // outlives its loading thread
    biblioteca.CarregaAoFundo();
    for (int vez = 0; vez < 2; ++vez) {
        try {
            biblioteca.Simbolo("f");
            ADD_FAILURE() << "no exception";
        } catch (const EBibliotecaAusente& e) {
            EXPECT_TRUE(
                e.Message.startsWith("Não foi possível carregar a biblioteca libnvorder-inexistente.so.9 ("))
                << e.Message.toStdString();
            EXPECT_TRUE(e.Message.endsWith("A operação não foi concluída.")) << e.Message.toStdString();
        }
        EXPECT_FALSE(biblioteca.Carregada());
    }
    // a library that loads but lacks the function
    TBibliotecaTardia m("libm.so.6");
    try {
        m.Simbolo("nvorder_nao_existe");
        ADD_FAILURE() << "no exception";
    } catch (const EBibliotecaAusente& e) {
        EXPECT_EQ(e.Message, "A biblioteca libm.so.6 não tem a função nvorder_nao_existe. A operação não foi "
                             "concluída.");
    }
    EXPECT_TRUE(m.Carregada());
}

namespace {
// The session of the test below, in its own process: ends with 0 when everything held.
[[noreturn]] void SessaoSemBiblioteca() {
    static int argc = 1;
    static char nome[] = "nvtest";
    static char* argv[] = {nome, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    TScopedDialogs dialogos;
    TBibliotecaTardia falta("libnvorder-inexistente.so.9");
    QWidget janela;
    auto* documento = new QLineEdit(&janela);
    auto* imprime = new QPushButton(QStringLiteral("Imprimir"), &janela);
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(documento);
    layout->addWidget(imprime);
    int tentativas = 0;
    QObject::connect(imprime, &QPushButton::clicked, [&] {
        ++tentativas;
        falta.Simbolo("imprime");
    });
    janela.show();
    QTest::keyClicks(documento, QStringLiteral("DAV 00000012 sem gravar"));
    QTest::mouseClick(imprime, Qt::LeftButton);
    QTest::mouseClick(imprime, Qt::LeftButton);
    const auto& m = dialogos.script.Messages;
    bool certo = tentativas == 2 && m.size() == 2 && m[0].type == TMsgDlgType::mtError &&
                 m[0].text.startsWith("Não foi possível carregar a biblioteca libnvorder-inexistente.so.9") &&
                 janela.isVisible() && documento->text() == "DAV 00000012 sem gravar";
    // the rest of the session: another library still loads and works
    TBibliotecaTardia libm("libm.so.6");
    certo = certo && reinterpret_cast<double (*)(double)>(libm.Simbolo("sqrt"))(16.0) == 4.0;
    if (!certo)
        std::fprintf(stderr, "tentativas %d, mensagens %zu: %s\n", tentativas, m.size(),
                     m.empty() ? "" : qPrintable(m[0].text));
    std::fflush(nullptr);
    std::_Exit(certo ? 0 : 1);
}
} // namespace

// In the program: a click whose work needs a library that is missing ends in the error dialog
// with the message; the window and what was typed in it stay, the same click tries again, and
// other work goes on. Run in a process of its own with the program's application object: the
// process ends normally (before, it ended with abort()).
TEST(BibliotecaTardia, AMissingLibraryFailsTheOperationAndTheSessionGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SessaoSemBiblioteca(), ::testing::ExitedWithCode(0), "");
}
