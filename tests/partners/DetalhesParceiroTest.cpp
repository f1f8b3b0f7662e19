// The availability of an address as quarter hours of the week, the bank accounts' address
// choice and page access, and the per-branch password shown masked.
#include "partners/NVUDetalhesParceiro.h"
#include "ApoioParceiro.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The marked cells as "row:column" texts.
QStringList celulas(std::vector<TIntervaloEntrega> intervalos) {
    // Turns the cells into short texts, in the order they are returned, so a whole case can be
    // compared as one list.
    QStringList r;
    for (const auto& [linha, coluna] : CelulasDisponibilidade(intervalos))
        r << QStringLiteral("%1:%2").arg(linha).arg(coluna);
    return r;
}

} // namespace

TEST(Disponibilidade, IntervalsMarkTheirQuarterHoursAndStayInsideTheWeek) {
    const QStringList rotulos = RotulosDisponibilidade();
    // Four quarters in each of 24 hours give 96 labels. It stops the test on another size, because
    // index 40 is read next.
    ASSERT_EQ(rotulos.size(), 96);
    EXPECT_EQ(rotulos.first(), "0:00 - 0:15");
    EXPECT_EQ(rotulos[40], "10:00 - 10:15");
    EXPECT_EQ(rotulos.last(), "23:45 - 24:00");

    // Day 3 is column 4 and the rows count from 1, so the full day is "1:4" to "96:4".
    QStringList quarta;
    for (int linha = 1; linha <= 96; ++linha)
        quarta << QStringLiteral("%1:4").arg(linha);
    struct Caso {
        const char* nome;
        // Day, first minute and last minute. The row is the minute divided by 15, plus 1, and the
        // column is the day plus 1: day 1 from 600 to 614 gives 600 / 15 + 1 = 41 and column 2.
        // From 480 to 599 the rows run from 33 to 40.
        std::vector<TIntervaloEntrega> intervalos;
        QStringList esperado;
    } casos[] = {
        {"the whole Wednesday", {{3, 0, 1439}}, quarta},
        {"600 to 614: one quarter hour", {{1, 600, 614}}, {"41:2"}},
        {"600 to 600: none", {{1, 600, 600}}, {}},
        {"8:00 to 9:59", {{0, 480, 599}}, {"33:1", "34:1", "35:1", "36:1", "37:1", "38:1", "39:1", "40:1"}},
        {"past midnight is clipped", {{6, 1425, 2000}}, {"96:7"}},
        {"before midnight is clipped", {{6, -30, 10}}, {"1:7"}},
        {"a day outside the week marks nothing", {{7, 600, 700}, {-1, 600, 700}}, {}},
        {"overlapping intervals mark once", {{2, 600, 629}, {2, 615, 629}}, {"41:3", "42:3"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(celulas(c.intervalos), c.esperado) << c.nome;
}

class DetalhesParceiro : public ParceiroDbTest {};

TEST_F(DetalhesParceiro, TheAddressAvailabilityIsReadByPartnerAndAddress) {
    NV_REQUIRE_DB();
    // the code as typed (without its blanks) finds the partner
    const auto intervalos = IntervalosEndereco(*dm, "001", "20", "001", 1);
    ASSERT_EQ(intervalos.size(), 11u); // two shifts on working days, Saturday morning
    const auto celulasDemo = CelulasDisponibilidade(intervalos);
    // The two weekday shifts fill 16 and 20 quarter hours and Saturday 12, so 5 * 36 + 12 = 192
    // cells.
    EXPECT_EQ(celulasDemo.size(), 5u * (16 + 20) + 12u);
    EXPECT_TRUE(IntervalosEndereco(*dm, "001", "20", "001", 2).empty());
}

TEST_F(DetalhesParceiro, BankAccountsNeedSavedAddressesAndTakeTheKindOnTheFirstAddress) {
    NV_REQUIRE_DB();
    abre(dm->qr_end, "001", "   999");
    EXPECT_FALSE(ContasBancariasLiberadas(*dm));
    abre(dm->qr_end, "001", "    20");
    EXPECT_TRUE(ContasBancariasLiberadas(*dm));

    abre(dm->qr_cbp, "001", "    20");
    ASSERT_EQ(dm->qr_cbp.RecordCount(), 1);
    // The address choice below writes into the current row, so a new one must be open first.
    dm->qr_cbp.Append();
    // The text is the address branch followed by the number: "0012" is branch 001, address 2.
    EscolheEnderecoConta(*dm, "0012");
    const auto cbp = [&](const char* c) { return campo(dm->qr_cbp, c)->AsString(); };
    EXPECT_EQ(cbp("FILEND") + "/" + cbp("NUMEND") + "/" + cbp("TIPCON") + "/" + cbp("CONJUN"), "001/2/C/F");
    EXPECT_EQ(cbp("DESEND"), "End. 2/SAO PAULO - SP");
    campo(dm->qr_cbp, "TIPCON")->SetAsString("P");
    campo(dm->qr_cbp, "CONJUN")->SetAsString("T");
    // The user's P and T must survive a change of address; only a row without them receives C and
    // F.
    EscolheEnderecoConta(*dm, "0011");
    EXPECT_EQ(cbp("NUMEND") + "/" + cbp("TIPCON") + "/" + cbp("CONJUN"), "1/P/T");
}

TEST_F(DetalhesParceiro, TheFtpPasswordShowsMaskedAndStaysAsStored) {
    NV_REQUIRE_DB();
    abre(dm->qr_clixfil, "001", "   104");
    TField* senha = campo(dm->qr_clixfil, "SENFTP");
    EXPECT_EQ(senha->DisplayText(), "********");
    EXPECT_EQ(senha->AsString(), "pedidos-norvel");
    EXPECT_EQ(senha->Text(), "pedidos-norvel"); // what an editor gets
    dm->qr_clixfil.Edit();
    senha->Clear();
    // An emptied password shows no asterisks, so the mask also tells whether there is a password.
    EXPECT_EQ(senha->DisplayText(), "");
}

TEST_F(DetalhesParceiro, LoyaltyClassesShowTheirPictureOrThePlaceholder) {
    NV_REQUIRE_DB();
    // no folder configured: every class shows the placeholder
    Db.ExecSQL("UPDATE TT_CFG SET PATH_ARQUIVOS = NULL");
    TFidelidade f = ClassesFidelidade(*dm);
    ASSERT_EQ(f.Classes.size(), 2u);
    EXPECT_FALSE(f.PastaEncontrada);
    // Nothing after the slash means that no file was found, which stands for the placeholder.
    EXPECT_EQ(f.Classes[0].Descricao + "/" + f.Classes[0].Arquivo, "CLIENTE OURO/");
    EXPECT_TRUE(f.Classes[0].Percentual.startsWith("5")) << f.Classes[0].Percentual.toStdString();

    // a folder written with "\\" on another workstation, holding only the gold class's picture
    QTemporaryDir pasta;
    QDir(pasta.path()).mkpath("fidelidade");
    QFile imagem(pasta.path() + "/fidelidade/ouro.png");
    ASSERT_TRUE(imagem.open(QIODevice::WriteOnly));
    // The file stays empty: its presence is enough for the path to be returned.
    imagem.close();
    Db.ExecSQL("UPDATE TT_CFG SET PATH_ARQUIVOS = :P", {{"P", QString(pasta.path()).replace('/', '\\')}});
    f = ClassesFidelidade(*dm);
    EXPECT_TRUE(f.PastaEncontrada);
    // The stored backslashes must come back as "/", or the folder would not be found here.
    EXPECT_EQ(f.Pasta, pasta.path());
    EXPECT_EQ(f.Classes[0].Arquivo, pasta.path() + "/fidelidade/ouro.png");
    EXPECT_EQ(f.Classes[1].Descricao + "/" + f.Classes[1].Arquivo, "CLIENTE PRATA/");
    // The temporary folder disappears with this test, so its path must not stay in the
    // configuration.
    Db.ExecSQL("UPDATE TT_CFG SET PATH_ARQUIVOS = NULL");
}
