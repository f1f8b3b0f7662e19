// The pending-separation report offscreen, driven through its real window: filter groups ticked
// and typed into, F4 and the buttons, what the grid lists after the server brought the
// separation rows up to date, the refusals, and the printed report read back from its PDF.

#include "AmbienteSeparacao.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoesBanco.h"
#include "fulfilment/NVFIMPSEP.h"
#include "lookups/NVDLCPAR.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLookup.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/ReportEngine.h"
#include "platform/ReportPreview.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class RelatorioSeparacao : public AmbienteComBuscas {
  protected:
    void SetUp() override {
        AmbienteComBuscas::SetUp();
        if (IsSkipped()) return;
        dm = std::make_unique<TdmIMPSEP>(&Db);
        tela = std::make_unique<TfrmIMPSEP>(dm.get());
        tela->show();
        QApplication::setActiveWindow(tela.get());
    }
    void TearDown() override {
        tela.reset();
        dm.reset();
        AmbienteComBuscas::TearDown();
    }
    void Pesquisa() {
        QTest::keyClick(tela->bt_pesquisa, Qt::Key_F4);
        QCoreApplication::processEvents();
    }
    void Cancela() { QTest::mouseClick(tela->bt_cancela, Qt::LeftButton); }
    // Ticks or unticks a group's box from the keyboard.
    void Marca(QCheckBox* Caixa) {
        Caixa->setFocus();
        QTest::keyClick(Caixa, Qt::Key_Space);
    }
    // The documents and references listed, in order.
    QStringList Listados() {
        QStringList l;
        TDataSet& q = dm->qr_ivo;
        if (!q.Active()) return l;
        for (q.First(); !q.Eof(); q.Next())
            l << q.FieldByName(QStringLiteral("DOCUME"))->AsString() + QLatin1Char(' ') +
                     q.FieldByName(QStringLiteral("REFPRO"))->AsString() + QLatin1Char(' ') +
                     QString::number(q.FieldByName(QStringLiteral("QTDSEP"))->AsFloat());
        return l;
    }
    // An open order of customer 101 with a line of two rollers included at that time.
    QString Pedido(const QString& Numero, const QString& Inclusao) {
        Db.ExecSQL(QStringLiteral(
                       "INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, FLGEST, SIGNAT)"
                       " VALUES ('001', 'O', :N, '001', '   101', LOCALTIMESTAMP(0), 'A', 2)"),
                   {{QStringLiteral("N"), Numero}});
        Db.ExecSQL(QStringLiteral(
                       "INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR,"
                       " CODTAM, QTDITE, QTDENT, FLGEST, VLRITE, TIPENT, DATINC)"
                       " VALUES ('001', :N, 'O', 1, 1, '001', '  201', 0, 0, 2, 0, 'A', 19.95, 1,"
                       " CAST(:D AS TIMESTAMP))"),
                   {{QStringLiteral("N"), Numero}, {QStringLiteral("D"), Inclusao}});
        return QStringLiteral("PED 001/") + Numero;
    }

    std::unique_ptr<TdmIMPSEP> dm;
    std::unique_ptr<TfrmIMPSEP> tela;
};

} // namespace

TEST_F(RelatorioSeparacao, FiltersSearchAndRefusals) {
    NV_REQUIRE_DB();
    EXPECT_EQ(tela->ck_classe[0]->text(), QStringLiteral("Grupo:"));
    EXPECT_FALSE(tela->cb_codpar->isEnabled());
    EXPECT_FALSE(tela->bt_cancela->isEnabled());
    // the delivery types never offer type 4
    EXPECT_FALSE(tela->cb_tipent->Items().isEmpty());
    EXPECT_EQ(tela->cb_tipent->IndexOfCodigo(QStringLiteral("4")), -1);

    // ticked groups left blank: every message in one box, no search
    Marca(tela->ck_par);
    Marca(tela->ck_dep);
    EXPECT_TRUE(tela->cb_codpar->isEnabled());
    Pesquisa();
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages.back().text,
              QStringLiteral("Informe a filial do Parceiro!\nInforme o código do Parceiro!\n"
                             "Informe o departamento!\n"));
    EXPECT_TRUE(tela->bt_pesquisa->isEnabled());
    Marca(tela->ck_dep);

    // partner 123 typed as "101": the rows of customer "   101" only (the search creates the rows)
    const QString hoje =
        Pedido(QStringLiteral("00000801"), QDate::currentDate().toString(Qt::ISODate) + " 00:00:00");
    const QString ontem = Pedido(QStringLiteral("00000802"),
                                 QDate::currentDate().addDays(-1).toString(Qt::ISODate) + " 23:59:59");
    tela->cb_filpar->SetValue(QStringLiteral("001"));
    tela->cb_codpar->setFocus();
    QTest::keyClicks(tela->cb_codpar, QStringLiteral("101"));
    QTest::keyClick(tela->cb_codpar, Qt::Key_Return); // leaves the code: the partner is looked up
    EXPECT_EQ(tela->cb_codpar->text(), QStringLiteral("   101"));
    EXPECT_EQ(tela->ed_nomcli->text(), QStringLiteral("CONSTRUTORA HORIZONTE LTDA HORIZONTE"));
    Pesquisa();
    QStringList l = Listados();
    EXPECT_TRUE(l.contains(hoje + " ROLO-23 2"));
    EXPECT_TRUE(l.contains(ontem + " ROLO-23 2"));
    EXPECT_FALSE(l.contains(QStringLiteral("PED 001/00000301 ROLO-23 4"))); // customer 12's
    EXPECT_FALSE(tela->bt_pesquisa->isEnabled());
    EXPECT_FALSE(tela->ck_par->isEnabled());
    EXPECT_TRUE(tela->bt_imp->isEnabled());

    // whole days: today from 00:00:00 to 23:59:59
    QTest::keyClick(tela->gd_dados, Qt::Key_Escape);
    EXPECT_TRUE(tela->bt_pesquisa->isEnabled());
    EXPECT_FALSE(dm->qr_ivo.Active());
    Marca(tela->ck_per);
    tela->cb_datini->DefineData(QDate::currentDate());
    tela->cb_datfim->DefineData(QDate::currentDate());
    Pesquisa();
    l = Listados();
    EXPECT_TRUE(l.contains(hoje + " ROLO-23 2"));
    EXPECT_FALSE(l.contains(ontem + " ROLO-23 2"));
    Cancela();
    Marca(tela->ck_per);
    Marca(tela->ck_par);

    // an invoice line without an order line has no delivery type: a type filter leaves it out
    Marca(tela->ck_Doc);
    tela->cb_FilDoc->SetValue(QStringLiteral("001"));
    QTest::keyClicks(tela->ed_SerDoc, QStringLiteral("1"));
    QTest::keyClicks(tela->ed_EcfDoc, QStringLiteral("000"));
    QTest::keyClicks(tela->ed_NumDoc, QStringLiteral("301"));
    Pesquisa();
    EXPECT_EQ(Listados(), (QStringList{"NF 001/1-301 ACR-BR-18 2", "NF 001/1-301 ROLO-23 5"}));
    Cancela();
    Marca(tela->ck_tipent);
    tela->cb_tipent->SetValue(QStringLiteral("1"));
    const size_t avisos = dialogos.script.Messages.size();
    Pesquisa();
    ASSERT_EQ(dialogos.script.Messages.size(), avisos + 1);
    EXPECT_EQ(dialogos.script.Messages.back().text, QStringLiteral("Não existem dados para esta consulta!"));
    EXPECT_TRUE(tela->bt_pesquisa->isEnabled());
    // unticking the invoice group clears it
    Marca(tela->ck_Doc);
    EXPECT_TRUE(tela->ed_NumDoc->text().isEmpty());
}

TEST_F(RelatorioSeparacao, AFailingRowCreationStopsTheSearch) {
    NV_REQUIRE_DB();
    Pedido(QStringLiteral("00000803"), QStringLiteral("2026-01-02 10:00:00"));
    Db.ExecSQL(
        QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.recusa_ivo() RETURNS trigger LANGUAGE plpgsql"
                       " AS $$ BEGIN RAISE EXCEPTION 'linha recusada'; END $$"));
    Db.ExecSQL(QStringLiteral("CREATE TRIGGER TG_RECUSA_IVO BEFORE INSERT ON TT_IVO FOR EACH ROW"
                              " EXECUTE FUNCTION pg_temp.recusa_ivo()"));
    Pesquisa();
    Db.ExecSQL(QStringLiteral("DROP TRIGGER TG_RECUSA_IVO ON TT_IVO"));
    ASSERT_FALSE(dialogos.script.Messages.empty());
    EXPECT_TRUE(dialogos.script.Messages.back().text.startsWith(
        QStringLiteral("Erro ao executar função CRIA_SEPARACAO. Erro: ")));
    EXPECT_TRUE(tela->bt_pesquisa->isEnabled());
    EXPECT_FALSE(dm->qr_ivo.Active());
    EXPECT_FALSE(Db.InTransaction());
    EXPECT_EQ(Db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM TT_IVO WHERE NUMPED = '00000803'")).toInt(),
              0);
}

TEST_F(RelatorioSeparacao, ThePrintGroupsTheRowsByDocument) {
    NV_REQUIRE_DB();
    Pesquisa();
    ASSERT_TRUE(dm->qr_ivo.Active());
    QTemporaryDir pdf;
    const QString arquivo = pdf.filePath(QStringLiteral("separacao.pdf"));
    bool impresso = false;
    dialogos.script.OnModal = [&](QDialog* f) {
        auto* rel = dynamic_cast<TFRMRELATORIOS*>(f);
        if (!rel || !rel->Report()) return int(mrCancel);
        rel->Report()->DeviceType = QStringLiteral("PDFFile");
        rel->Report()->TextFileName = arquivo;
        impresso = rel->Report()->Print();
        return int(mrOk);
    };
    QTest::keyClick(tela->gd_dados, Qt::Key_F8);
    ASSERT_TRUE(impresso);
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!texto.waitForStarted()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_TRUE(texto.waitForFinished());
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    int pos = 0;
    for (const char* esperado :
         {"Relatório de Separação", "Documento:", "NF 001/1-301", "Referência", "Qtd. Separar", "ACR-BR-18",
          "ROLO-23", "Documento:", "PED 001/00000301", "ACR-BR-18", "6"}) {
        const int at = t.indexOf(QString::fromUtf8(esperado), pos);
        ASSERT_GE(at, 0) << esperado << " after " << pos << " in:\n" << t.toStdString();
        pos = at + int(qstrlen(esperado));
    }
}
