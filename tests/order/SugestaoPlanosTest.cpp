// The user's plan suggestions: the stored list read and written back, a plan picked twice, the
// rows the DAV print lists, and the dialog storing the list whichever way it closes.

#include "TelaPedidoTeste.h"
#include "order/NVFSUGESTAO.h"
#include "order/NVRGRORC.h"
#include "order/NVUDialogosGravacao.h"
#include "order/NVUSugestaoPlanos.h"
#include "support/GuiApp.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcess>

struct SugestaoPlanosTeste : TelaPedidoTeste {
    // A stored document of two lines (plan '  1') opened as a user opens it, its plans listed.
    TChavePedido Abre() {
        TDocumentoTeste d;
        d.Grades = {{"001", "  501", 0, 0}, {"001", "  601", 0, 0}};
        d.Itens = 2;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        AbreArmazenado(k);
        TUniQuery& plano = dm->qr_Plano;
        plano.Close();
        plano.ParamByName(QStringLiteral("FILSEL"))->SetAsString(QStringLiteral("001"));
        plano.Open();
        dm->qrSug.Close();
        dm->qrSug.Open();
        return k;
    }
    void Guarda(const std::vector<std::pair<int, QString>>& Planos) {
        TIniFile ini = Ini();
        for (const auto& [n, codigo] : Planos) {
            ini.WriteString(QStringLiteral("Sugestao"), QStringLiteral("FILPGT%1").arg(n),
                            QStringLiteral("001"));
            ini.WriteString(QStringLiteral("Sugestao"), QStringLiteral("CODPGT%1").arg(n), codigo);
        }
    }
    QStringList Guardados() {
        const TIniFile ini = Ini();
        QStringList r;
        for (int n = 1; n <= 5; ++n) {
            const QString c =
                ini.ReadString(QStringLiteral("Sugestao"), QStringLiteral("CODPGT%1").arg(n), QString());
            if (!c.isEmpty()) r << QStringLiteral("%1:%2").arg(n).arg(c.trimmed());
        }
        return r;
    }
    QStringList Linhas() {
        QStringList r;
        TDataSet& s = dm->qrSug;
        for (s.First(); !s.Eof(); s.Next())
            r << s.FieldByName(QStringLiteral("CODPGT"))->AsString() + QLatin1Char('/') +
                     s.FieldByName(QStringLiteral("APEPGT"))->AsString().trimmed();
        return r;
    }
};

// No stored list: the one empty row; a plan picked in it becomes the first suggestion, priced for
// the order; the print lists it.
TEST_F(SugestaoPlanosTeste, FirstSuggestion) {
    NV_REQUIRE_DB();
    Abre();
    TSugestaoPlanos s(*pedido);
    s.FormShow();
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral("   /")});
    s.EscolhePlano(QStringLiteral("001"), QStringLiteral(" 11"));
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral(" 11/ENTRADA=PARC")});
    // an entry and instalments of the order's total
    const double entrada = dm->qrSug.FieldByName(QStringLiteral("PED_VLRENT"))->AsFloat();
    const double parcela = dm->qrSug.FieldByName(QStringLiteral("PED_VLRPAR"))->AsFloat();
    const double parcelas = dm->qrSug.FieldByName(QStringLiteral("PED_QTDPAR"))->AsFloat();
    EXPECT_GT(parcelas, 0);
    EXPECT_NEAR(entrada + parcela * parcelas, dm->qr_Pedido.FieldByName(QStringLiteral("VLRTOT"))->AsFloat(),
                0.011);
    s.Fecha();
    EXPECT_EQ(Guardados(), QStringList{QStringLiteral("1:11")});
    EXPECT_EQ(dm->qrSug.RecordCount(), 1);
}

// Keys 1, 2 and 4: only 1 and 2 are read, stored before the empty row; the close stores them as
// 1 and 2 and drops 4. The order's own plan is stored but not printed.
TEST_F(SugestaoPlanosTeste, StoredListIsReadUpToItsFirstGap) {
    NV_REQUIRE_DB();
    Abre();
    Guarda({{1, QStringLiteral("  1")}, {2, QStringLiteral(" 10")}, {4, QStringLiteral(" 11")}});
    TSugestaoPlanos s(*pedido);
    s.FormShow();
    EXPECT_EQ(Linhas(), (QStringList{QStringLiteral("  1/A VISTA"), QStringLiteral(" 10/ENTRADA+2X"),
                                     QStringLiteral("   /")}));
    s.Fecha();
    EXPECT_EQ(Guardados(), (QStringList{QStringLiteral("1:1"), QStringLiteral("2:10")}));
    // the print: the suggestions other than the order's plan
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral(" 10/ENTRADA+2X")});
}

// A plan another row holds: the message, and the row where it was picked goes. Picking again the
// plan of the row being edited keeps it.
TEST_F(SugestaoPlanosTeste, PlanPickedTwice) {
    NV_REQUIRE_DB();
    Abre();
    Guarda({{1, QStringLiteral(" 10")}});
    TSugestaoPlanos s(*pedido);
    s.FormShow();
    dm->qrSug.First();
    s.EscolhePlano(QStringLiteral("001"), QStringLiteral(" 10"));
    EXPECT_TRUE(dialogos.script.Messages.empty());
    dm->qrSug.Last();
    s.EscolhePlano(QStringLiteral("001"), QStringLiteral(" 10"));
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Esta sugestão já existe!")});
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral(" 10/ENTRADA+2X")});
    // a stored plan no longer listed is dropped at the close
    Guarda({{1, QStringLiteral("  6")}, {2, QStringLiteral(" 13")}});
    s.FormShow();
    s.Fecha();
    EXPECT_EQ(Guardados(), QStringList{QStringLiteral("1:13")});
}

// Cancel and Esc store the list exactly as OK does.
TEST_F(SugestaoPlanosTeste, CancelStoresLikeOk) {
    NV_REQUIRE_DB();
    EnsureApp();
    Abre();
    for (const int tecla : {int(Qt::Key_Escape), int(Qt::Key_F12)}) {
        Ini().EraseSection(QStringLiteral("Sugestao"));
        TfrmSugestao dialogo(*pedido);
        dialogo.FormShow();
        dialogo.Regras().EscolhePlano(QStringLiteral("001"), QStringLiteral(" 11"));
        QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialogo, &k);
        EXPECT_EQ(Guardados(), QStringList{QStringLiteral("1:11")}) << tecla;
        EXPECT_EQ(dialogo.result(), tecla == Qt::Key_F12 ? QDialog::Accepted : QDialog::Rejected);
    }
}

// The DAV written to PDF lists the suggestions left for the print.
TEST_F(SugestaoPlanosTeste, DavListsTheSuggestions) {
    NV_REQUIRE_DB();
    EnsureApp();
    const TChavePedido k = Abre();
    Guarda({{1, QStringLiteral("  1")}, {2, QStringLiteral(" 10")}});
    TSugestaoPlanos s(*pedido);
    s.FormShow();
    s.Fecha();
    TImpressaoPedido imp;
    imp.Dm = dm.get();
    imp.Itens = &dm->qr_Item;
    imp.CODFIL = k.CODFIL;
    imp.NUMPED = k.NUMPED;
    const QString arquivo = pasta.path() + QStringLiteral("/sugestoes.pdf");
    ImprimePedidoPdf(imp, arquivo);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForStarted() || !p.waitForFinished())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("Outras sugestões de pagamentos"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ENTRADA + 2X (1/3 DE ENTRADA)"))) << texto.toStdString();
}
