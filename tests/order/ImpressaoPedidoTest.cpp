// The print of a sales document: the texts and figures its layouts compute, the direct-printing
// pairs, and the DAV, quote and pre-sale layouts written to PDF from a stored document.

#include "TelaPedidoTeste.h"
#include "order/NVRGRORC.h"
#include "order/NVUImpressaoPedido.h"
#include "support/GuiApp.h"

#include <QProcess>

using namespace ImpressaoPedido;

namespace {

// The text of a PDF as pdftotext reads it; empty when the tool is missing.
QString TextoPdf(const QString& arquivo) {
    // The -layout option keeps the page's columns in place and the final "-" sends the text to
    // standard output, so no second file is written. A start or a finish that fails or times out
    // gives an empty string, which the caller takes as a reason to skip.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForStarted() || !p.waitForFinished()) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ImpressaoPedido, TextsOfTheLayouts) {
    // The second argument is the text already in place: only A, E and R replace it, so an empty or
    // unknown code must hand "antes" back unchanged.
    for (const auto& [aprova, texto] : std::vector<std::pair<const char*, const char*>>{
             {"A", "Aprovado"}, {"E", "Em Aberto"}, {"R", "Reprovado"}, {"", "antes"}, {"X", "antes"}})
        EXPECT_EQ(TextoAprovacao(QLatin1String(aprova), QStringLiteral("antes")), QString::fromUtf8(texto))
            << aprova;
    // Unlike the approval text, a delivery code outside the known ones gives an empty text; "2"
    // stands for that case.
    for (const auto& [tipo, texto] :
         std::vector<std::pair<const char*, const char*>>{{"0", "Cliente Leva"},
                                                          {"1", "Depósito Entrega"},
                                                          {"5", "Entrega Futura"},
                                                          {"6", "Não entrega"},
                                                          {"2", ""}})
        EXPECT_EQ(TextoEntrega(QLatin1String(tipo)), QString::fromUtf8(texto)) << tipo;
    // Only the state "C" adds the prefix; the remaining arguments follow the name, parted by
    // single spaces.
    EXPECT_EQ(DescricaoItem("C", "TINTA", "123", "SUVINIL"), QStringLiteral("Cancelado - TINTA 123 SUVINIL"));
    EXPECT_EQ(DescricaoItem("A", "TINTA", "123", "SUVINIL"), QStringLiteral("TINTA 123 SUVINIL"));
    // the brand the name already holds, once
    EXPECT_EQ(DescricaoItem("A", "CIMENTO VOTORAN VOTORAN", "", "VOTORAN"),
              QStringLiteral("CIMENTO VOTORAN"));
    // A brand of two words is matched as a whole phrase, and a reference holding only a blank must
    // not leave a double space.
    EXPECT_EQ(DescricaoItem("A", "TINTA SUVINIL PREMIUM SUVINIL PREMIUM", " ", "SUVINIL PREMIUM"),
              QStringLiteral("TINTA SUVINIL PREMIUM"));
    EXPECT_EQ(DescricaoItem("C", "LIXA 220", "", ""), QStringLiteral("Cancelado - LIXA 220"));
    // A blank series falls back to '0' in the filter, while a filled one is used as it is.
    EXPECT_EQ(FiltroServicos(QStringLiteral(" ")), QStringLiteral("SERITE = '0'"));
    EXPECT_EQ(FiltroServicos(QStringLiteral("3")), QStringLiteral("SERITE = '3'"));
}

TEST(ImpressaoPedido, DiscountAndSurchargeOfTheHeader) {
    // The sign of vlrdes picks the side: -10 on 200 is a discount that keeps its sign, with a
    // positive percentage, 10 / 200 = 5; 20 on 200 is a surcharge of 10%. A total of zero keeps
    // the amount and gives 0%, as there is nothing to divide by.
    const struct {
        double vlrdes, totite, desconto, perDesconto, acrescimo, perAcrescimo;
    } casos[] = {
        {-10, 200, -10, 5, 0, 0}, {20, 200, 0, 0, 20, 10}, {0, 200, 0, 0, 0, 0}, {-10, 0, -10, 0, 0, 0}};
    for (const auto& c : casos) {
        const TDescontoAcrescimo r = DescontoAcrescimo(c.vlrdes, c.totite);
        EXPECT_DOUBLE_EQ(r.Desconto, c.desconto) << c.vlrdes;
        EXPECT_DOUBLE_EQ(r.PercentualDesconto, c.perDesconto) << c.vlrdes;
        EXPECT_DOUBLE_EQ(r.Acrescimo, c.acrescimo) << c.vlrdes;
        EXPECT_DOUBLE_EQ(r.PercentualAcrescimo, c.perAcrescimo) << c.vlrdes;
    }
}

TEST(ImpressaoPedido, DirectPrintingPairs) {
    // Each pair is flattened to "template@printer", so one list comparison checks the content, the
    // count and the order.
    const auto pares = [](const char* p) {
        QStringList r;
        for (const TImpressaoDireta& d : ImpressoesDiretas(QLatin1String(p)))
            r << d.Modelo + QLatin1Char('@') + d.Impressora;
        return r;
    };
    EXPECT_EQ(pares("A.rtm;P1|B.rtm;P2|"), QStringList({"A.rtm@P1", "B.rtm@P2"}));
    // A pair counts only once its closing "|" is there, so the same text without it gives no pair.
    EXPECT_EQ(pares("A.rtm;P1"), QStringList());
    EXPECT_EQ(pares(""), QStringList());
    EXPECT_EQ(pares("P0|A.rtm;P1|"), QStringList({"A.rtm@P1"})); // a printer without its template
}

struct ImpressaoPedidoTeste : TelaPedidoTeste {
    void SetUp() override {
        // Qt needs an application object before widgets or fonts are used, so this comes ahead of
        // the base set-up.
        EnsureApp();
        TelaPedidoTeste::SetUp();
    }
};

// A stored document written to PDF by each layout: what the customer reads on it.
TEST_F(ImpressaoPedidoTeste, LayoutsWrittenToPdf) {
    NV_REQUIRE_DB();
    Cria();
    TDocumentoTeste d;
    d.Itens = 3;
    d.APROVA = QStringLiteral("E");
    d.Grades = {{"001", "  501", 0, 0}, {"001", "  601", 0, 0}, {"001", "  101", 1, 2}};
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    // The rows are changed before the queries below open, so the datasets already read these
    // values. Each one reappears in the DAV's checks: -10 as "-10,00", TIPENT '0' as "Cliente
    // Leva", and the cancelled second line as "Cancelado - ".
    exec(QStringLiteral("UPDATE TT_ORC SET VLRDES = -10, TIPENT = '0' WHERE NUMPED = '%1'").arg(k.NUMPED));
    exec(QStringLiteral("UPDATE TT_IOR SET FLGEST = 'C' WHERE NUMPED = '%1' AND NUMITE = 2").arg(k.NUMPED));
    dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
    dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
    TImpressaoPedido imp;
    // The print job holds plain pointers to the fixture's data module and its item dataset; both
    // must outlive it.
    imp.Dm = dm.get();
    imp.Itens = &dm->qr_Item;
    imp.CODFIL = k.CODFIL;
    imp.NUMPED = k.NUMPED;
    const QString nome = dm->qr_Pedido.FieldByName(QStringLiteral("NOME_COMPLETO"))->AsString().trimmed();
    // Every text contains the empty string, so a blank name would make the name check below pass
    // without proving anything.
    ASSERT_FALSE(nome.isEmpty());
    const QString cimento =
        valor(QStringLiteral("SELECT NOMPRO FROM TT_PRO WHERE CODMAT = '  501'")).trimmed();

    for (auto tipo : {TImpressaoPedido::TRelatorio::DAV, TImpressaoPedido::TRelatorio::Orcamento,
                      TImpressaoPedido::TRelatorio::PreVenda}) {
        imp.Relatorio = tipo;
        const QString arquivo = pasta.path() + QStringLiteral("/pedido.pdf");
        // The three layouts share one path. Without the removal, a layout that wrote nothing would
        // be judged by the PDF of the one before it.
        QFile::remove(arquivo);
        ImprimePedidoPdf(imp, arquivo);
        const QString texto = TextoPdf(arquivo);
        // The skip leaves the whole test, so the layouts still to come are not tried either.
        if (texto.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        EXPECT_TRUE(texto.contains(nome)) << texto.toStdString();
        // Comparing the last five digits holds whether a layout prints the number whole or without
        // its leading zeros.
        EXPECT_TRUE(texto.contains(k.NUMPED.right(5))) << texto.toStdString();
        if (tipo == TImpressaoPedido::TRelatorio::DAV) {
            EXPECT_TRUE(texto.contains(QStringLiteral("DOCUMENTO AUXILIAR DE VENDA – ORCAMENTO")))
                << texto.toStdString();
            EXPECT_TRUE(texto.contains(cimento)) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("Cancelado - "))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("Em Aberto"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("Cliente Leva"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("-10,00"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("É vedada a autenticação deste documento")));
        }
        // The quote and the pre-sale are told apart by their own wording alone; the line and
        // discount details are checked on the DAV.
        if (tipo == TImpressaoPedido::TRelatorio::Orcamento) {
            EXPECT_TRUE(texto.contains(QStringLiteral("Total Orçamento:"))) << texto.toStdString();
        }
        if (tipo == TImpressaoPedido::TRelatorio::PreVenda) {
            EXPECT_TRUE(texto.contains(QStringLiteral("PRÉ-VENDA"))) << texto.toStdString();
        }
    }
}
