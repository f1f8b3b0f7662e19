#include "platform/BibliotecaTardia.h"

#include <libpq-fe.h>
#include <gtest/gtest.h>

#include <cmath>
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

// a module is the file of its name in the executable's own folder, whatever folder that is
TEST(BibliotecaTardia, AModuleIsTheFileBesideTheExecutable) {
    const struct {
        const char *executavel, *modulo, *arquivo;
    } casos[] = {
        {"/opt/nvorder/bin/NVORDER", "libnvrede.so", "/opt/nvorder/bin/libnvrede.so"},
        {"/home/loja/NVORDER", "libnvgraficos.so", "/home/loja/libnvgraficos.so"},
        {"/NVORDER", "libnvimpressao.so", "/libnvimpressao.so"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CaminhoModulo(c.executavel, c.modulo), c.arquivo) << c.executavel;
}
