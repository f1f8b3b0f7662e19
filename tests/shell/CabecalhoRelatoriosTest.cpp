/*
 * Checks that a report window prints the company, user and filter texts of the shared header
 * queries, and that its warnings and errors go through the application's message routine.
 * DefineCabecalho supplies the company and user, opening a window supplies the filter, and the
 * report's template reads both by data set name. The queries of DUMMYCabecalho and the hooks of
 * TFRMRELATORIOS outlive a test, so SetUp connects them and TearDown puts them back.
 */
#include "foundation/NVDCabecalhoRelatorio.h"
#include "foundation/NVUMensagens.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ReportPreview.h"
#include "platform/ReportRender.h"
#include "shell/NVORDER.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A report whose page header prints the company and user of the header query and the filter line.
class FormCabecalho : public TReportForm {
  public:
    // The report and designer names must be the ones Abre passes, and the template finds the
    // header queries by the names IDFCFG and qrFiltros. The filter field wraps and stretches
    // because its text can have several lines.
    FormCabecalho() : TReportForm(QStringLiteral("frmRelCabecalho")) {
        TReport* r = AddReport(QStringLiteral("rpCabecalho"));
        r->Template.LoadFromText(QStringLiteral(R"({"pageHeader": {"elements": [
          {"type": "field", "dataSet": "IDFCFG", "field": "NOMEMP", "width": 100},
          {"type": "field", "dataSet": "IDFCFG", "field": "APEUSU", "y": 6, "width": 100},
          {"type": "field", "dataSet": "qrFiltros", "field": "FILTROS", "y": 12, "width": 100, "wrap": true,
           "stretch": true}]}})"));
        AddDesigner(QStringLiteral("dsCabecalho"), r);
    }
};

class CabecalhoRelatorios : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        if (IsSkipped()) return;
        DefinePastaTemporaria(tmp.path() + QStringLiteral("/"));
        database_->Configure(uni);
        uni.Connect();
        DUMMYCabecalho().IDFCFG->SetConnection(&uni);
        DUMMYCabecalho().qrFiltros->SetConnection(&uni);
        // Copied before LigaCabecalhoRelatorios runs, so that TearDown can restore the hooks as
        // they were.
        ganchos = TFRMRELATORIOS::Hooks();
        LigaCabecalhoRelatorios();
    }
    void TearDown() override {
        // A skipped test never filled ganchos, and restoring it would replace the real hooks with
        // default ones.
        if (IsSkipped()) return;
        TFRMRELATORIOS::Hooks() = ganchos;
        DUMMYCabecalho().IDFCFG->Close();
        DUMMYCabecalho().qrFiltros->Close();
        // uni is destroyed with the fixture while the queries stay, so they are closed and
        // detached first.
        DUMMYCabecalho().IDFCFG->SetConnection(nullptr);
        DUMMYCabecalho().qrFiltros->SetConnection(nullptr);
        DefinePastaTemporaria(QString());
    }
    // Opens a window on a FormCabecalho made by the factory. A permissao text makes Editar refuse
    // and name that permission; an empty one lets it go on to the folder check.
    std::unique_ptr<TFRMRELATORIOS> Abre(const QString& filtro, const QString& permissao = QString()) {
        TReportForm* form = nullptr;
        return std::make_unique<TFRMRELATORIOS>(
            nullptr, [] { return std::make_unique<FormCabecalho>(); }, form, QStringLiteral("rpCabecalho"),
            QStringLiteral("dsCabecalho"), QString(), filtro, QString(), QString(), QString(), QString(),
            QString(), true, true, permissao);
    }
    QTemporaryDir tmp;
    TUniConnection uni;
    TFRMRELATORIOS::THooks ganchos;
    TScopedDialogs dialogos;
};

} // namespace

TEST_F(CabecalhoRelatorios, TheHeaderQueriesReachEveryReport) {
    NV_REQUIRE_DB();
    DUMMYCabecalho().DefineCabecalho("68/PostgreSQL-5", "68", "PostgreSQL-5", "NORVEL TINTAS E MATERIAIS",
                                     "VENDEDOR", "001");
    auto w = Abre(QString::fromUtf8("Filial: 001\r\nVendedor: D'Ávila"));
    // The CR LF between the two filters arrives as a lone CR, and the apostrophe comes through
    // unchanged. The rendered report then breaks the line at that CR.
    EXPECT_EQ(DUMMYCabecalho().qrFiltros->FieldByName("FILTROS")->AsString(),
              QString::fromUtf8("Filial: 001\rVendedor: D'Ávila"));
    EXPECT_EQ(ReportDocumentText(*w->Report()->Generate(true)).trimmed(),
              QString::fromUtf8("NORVEL TINTAS E MATERIAIS\nVENDEDOR\n\nFilial: 001\nVendedor: D'Ávila"));
}

TEST_F(CabecalhoRelatorios, TheWindowsMessagesGoThroughTheMessageRoutine) {
    NV_REQUIRE_DB();
    auto w = Abre(QString(), QStringLiteral("418 - Acessar a edição de Report de DAV"));
    w->Editar();
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(
        dialogos.script.Messages[0].text,
        "Usuário sem permissão para editar relatório.\nPermissão: 418 - Acessar a edição de Report de DAV.");
    EXPECT_EQ(dialogos.script.Messages[0].title, "Aviso");

    // a report folder that does not exist is an error: shown and logged
    TFRMRELATORIOS::Hooks().PastaRelatorios = [this] { return tmp.path() + QStringLiteral("/nao-existe"); };
    // A new window without a permission text, so that Editar gets as far as the missing folder.
    // The script still holds the first message, hence a total of two.
    w = Abre(QString());
    w->Editar();
    ASSERT_EQ(dialogos.script.Messages.size(), 2u);
    const QString texto =
        "Diretório configurado para o Report Builder (" + tmp.path() + "/nao-existe) não existe.";
    EXPECT_EQ(dialogos.script.Messages[1].text, texto);
    EXPECT_EQ(dialogos.script.Messages[1].type, TMsgDlgType::mtError);
    QFile log(ArquivoLogErro());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(texto));
}
