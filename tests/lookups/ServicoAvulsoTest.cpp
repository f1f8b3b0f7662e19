// The stand-alone additional-service sale: validity texts and days, the checks of a save (the
// kind's discount and surcharge limits, permission 363, the customer), a new service written in
// one transaction on its own connection, a failure that leaves TT_SAV as it was, the consumer
// customer refused, and the payment slip's barcode, typeable line and printed page.

#include "support/GuiApp.h"
#include "support/TestDb.h"

#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDSERAVU.h"
#include "lookups/NVRSERAVU.h"
#include "lookups/NVUSERAVU.h"
#include "platform/Dialogs.h"
#include "platform/ReportBarcode.h"
#include "platform/ReportRender.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A service the checks pass: kind 6 of the demo (100.00, discount down to 10 %, surcharge up to 5 %).
TDadosServicoAvulso Valido(double Valor) {
    TDadosServicoAvulso d;
    d.CODAVU = "77";
    d.FLGEST = "A";
    d.CODFIL = "001";
    d.SOMTOT = "T";
    d.FILCLI = "001";
    d.CODCLI = "12";
    d.TIPVAL = 2;
    d.VALIDA = 1;
    d.CODSAD = 6;
    d.DATINI = QDate(2026, 3, 1);
    d.DATFIM = QDate(2026, 3, 31);
    d.VALSAD = Valor;
    d.VALSADORI = 100.00;
    d.DESMIN = 10;
    d.ACRMAX = 5;
    return d;
}

class ServicoAvulso : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        database_->Configure(uni);
        uni.Connect();
        Db.Connect();
    }
    int Servicos() { return Db.SelectValue("SELECT COUNT(*) FROM TT_SAV").toInt(); }
    TUniConnection uni{"Db"};
    TScopedDialogs d;
    TdmSERAVU dm{&uni};
    TServicoAvulso regras{dm};
};

} // namespace

TEST(ServicoAvulsoRegras, ValidityTextAndDays) {
    struct {
        int tipval, valida;
        const char* texto;
        int dias;
    } casos[] = {{2, 1, "1 mes", 30},  {2, 12, "12 meses", 360}, {0, 5, "Sem Garantia", 0},
                 {1, 1, "1 dia", 1},   {1, 30, "30 dias", 30},   {3, 1, "1 ano", 365},
                 {3, 2, "2 anos", 730}};
    for (const auto& c : casos) {
        EXPECT_EQ(TextoValidade(c.tipval, c.valida), QString::fromUtf8(c.texto))
            << c.tipval << "/" << c.valida;
        EXPECT_EQ(DiasValidade(c.tipval, c.valida), c.dias) << c.tipval << "/" << c.valida;
    }
}

TEST(ServicoAvulsoRegras, LimitsOfTheKindAndPermission363) {
    const QString permissao =
        "É necessário permissão \"363 - Modificar termos dos serviços adicionais ao vender\" "
        "para alterar o valor total do serviço.\n";
    struct {
        double valor;
        bool permissao363;
        QStringList mensagens;
    } casos[] = {
        {100.00, false, {}},
        {90.00, true, {}},
        {89.99, true, {"Desconto máximo de 10% (R$ 90) excedido.\n"}},
        {105.00, true, {}},
        {105.01, true, {"Acréscimo máximo de 5% (R$105) excedido.\n"}},
        {95.00, false, {permissao}},
        {89.99, false, {"Desconto máximo de 10% (R$ 90) excedido.\n", permissao}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaServicoAvulso(Valido(c.valor), c.permissao363), c.mensagens) << c.valor;

    // a missing customer code, and the required data, each on its own line in order
    TDadosServicoAvulso d = Valido(100);
    d.CODCLI.clear();
    EXPECT_EQ(ValidaServicoAvulso(d, true), QStringList{"Cliente deve ser informado.\n"});
    EXPECT_EQ(ValidaServicoAvulso(TDadosServicoAvulso{}, true),
              (QStringList{
                  "Código avulso deve ser informado.\n", "Situação do serviço avulso deve ser informado.\n",
                  "Código de Filial deve ser informado.\n", "Soma totais deve ser informado.\n",
                  "Cliente deve ser informado.\n", "Tempo de validade do serviço deve ser informado.\n",
                  "Código do Serviço Adicional deve ser informado.\n",
                  "Período de validade do serviço adicional deve ser informado.\n",
                  "Valor do serviço adicional deve ser informado.\n",
                  "Valor Total do serviço adicional deve ser informado.\n"}));
    EXPECT_EQ(NumeroMensagem(89.5), "89,5");
    EXPECT_EQ(FormataLinhaDigitavel("00090000190000500000500123400004913810000015000"),
              "00090.00019 00005.000005 00123.400004 9 13810000015000");
}

TEST_F(ServicoAvulso, ANewServiceIsWrittenWithItsKindCustomerAndLog) {
    NV_REQUIRE_DB();
    dm.AbreServico(QString());
    dm.AbreTipos();
    const QString codigo = regras.Novo("001", int(TTipoBanco::tbPostgreSQL));
    ASSERT_FALSE(codigo.isEmpty());

    // the consumer-sale customer is refused and leaves the service without a customer
    EXPECT_EQ(regras.ValidaCliente("001", "1"), TServicoAvulso::TCliente::Consumidor);
    EXPECT_EQ(d.script.Messages.back().text, "Não é permitida venda de serviço avulso ao consumidor");
    EXPECT_TRUE(dm.qr_ServicoAdicional.FieldByName("FILCLI")->IsNull());
    EXPECT_EQ(regras.ValidaCliente("001", "999"), TServicoAvulso::TCliente::NaoEncontrado);
    ASSERT_EQ(regras.ValidaCliente("001", "12"), TServicoAvulso::TCliente::Valido);
    EXPECT_EQ(dm.qr_ServicoAdicional.FieldByName("CODCLI")->AsString(), "    12");
    EXPECT_EQ(dm.qr_ServicoAdicional.FieldByName("NOMCLI")->AsString(), "MARIA DA SILVA");

    // the monthly protection: one month from the server's day, IOF of its value
    ASSERT_TRUE(dm.PosicionaTipo(6));
    EXPECT_EQ(dm.qr_TDSAD.FieldByName("DESCRICAO")->AsString(),
              QStringLiteral("SEGURO PROTEÇÃO MENSAL - 1 mes"));
    regras.EscolheTipo();
    TDataSet& s = dm.qr_ServicoAdicional;
    const QDate hoje = Db.SelectValue("SELECT AGORA()").toDateTime().date();
    EXPECT_EQ(s.FieldByName("DATINI")->AsDateTime().date(), hoje);
    EXPECT_EQ(s.FieldByName("DATFIM")->AsDateTime().date(), hoje.addDays(30));
    EXPECT_EQ(s.FieldByName("VALIDADE")->AsString(), "1 mes");
    EXPECT_DOUBLE_EQ(s.FieldByName("VLRIOF")->AsFloat(), 7.38);
    s.FieldByName("VALSAD")->SetAsFloat(92.50);
    regras.CalculaIOF(regras.PercentualIOFTipo());
    EXPECT_DOUBLE_EQ(s.FieldByName("VLRIOF")->AsFloat(), 6.83); // 92.50 x 7.38 % = 6.8265

    // without permission 363 the changed value is refused, nothing written
    const int antes = Servicos();
    EXPECT_FALSE(regras.Grava(false));
    EXPECT_EQ(Servicos(), antes);
    ASSERT_TRUE(regras.Grava(true));
    EXPECT_FALSE(uni.InTransaction());
    EXPECT_EQ(Servicos(), antes + 1);
    const auto linha =
        Db.ExecuteNamed("SELECT SEQUEN, NUMSEQ, DATINC, VALSAD, VALSADORI, FLGEST, CODSAD, FILCLI, "
                        "CODCLI, SOMTOT FROM TT_SAV WHERE CODAVU = :C",
                        {{"C", codigo}});
    ASSERT_EQ(linha->Rows(), 1);
    EXPECT_FALSE(linha->IsNull(0, 0));
    EXPECT_FALSE(linha->IsNull(0, 1));
    EXPECT_FALSE(linha->IsNull(0, 2));
    EXPECT_EQ(linha->Value(0, 3).toDouble(), 92.50);
    EXPECT_EQ(linha->Value(0, 4).toDouble(), 100.00);
    EXPECT_EQ(linha->Value(0, 5).toString(), "A");
    EXPECT_EQ(linha->Value(0, 8).toString(), "    12");
    EXPECT_EQ(
        Db.SelectValue("SELECT MSGLOG FROM TL_SAV WHERE SEQSAV = :S", {{"S", linha->Value(0, 0)}}).toString(),
        QStringLiteral("Inclusão do serviço SEGURO PROTEÇÃO MENSAL no valor de 92,50."));

    // opened again: in edit on its kind, with the validity of its kind
    EXPECT_EQ(regras.Abre(codigo), TServicoAvulso::TAbertura::Aberto);
    EXPECT_EQ(s.State(), TDataSetState::dsEdit);
    EXPECT_FALSE(dm.TemAlteracoes());
    EXPECT_EQ(s.FieldByName("VALIDADE")->AsString(), "1 mes");
    EXPECT_EQ(regras.Abre("9999999"), TServicoAvulso::TAbertura::NaoCadastrado);
    EXPECT_EQ(d.script.Messages.back().text, "Código Avulso não cadastrado.");
}

TEST_F(ServicoAvulso, ADatabaseFailureLeavesTheTableAsItWas) {
    NV_REQUIRE_DB();
    Db.ExecSQL(
        "CREATE FUNCTION pg_temp.recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
        "'gravação recusada'; END $$");
    Db.ExecSQL(
        "CREATE TRIGGER tg_recusa AFTER INSERT ON TT_SAV FOR EACH ROW EXECUTE FUNCTION pg_temp.recusa()");
    dm.AbreServico(QString());
    dm.AbreTipos();
    const QString codigo = regras.Novo("001", int(TTipoBanco::tbPostgreSQL));
    ASSERT_EQ(regras.ValidaCliente("001", "20"), TServicoAvulso::TCliente::Valido);
    ASSERT_TRUE(dm.PosicionaTipo(5));
    regras.EscolheTipo();
    const int antes = Servicos();
    const int logs = Db.SelectValue("SELECT COUNT(*) FROM TL_SAV").toInt();
    EXPECT_FALSE(regras.Grava(true));
    Db.ExecSQL("DROP TRIGGER tg_recusa ON TT_SAV");
    EXPECT_EQ(Servicos(), antes);
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TL_SAV").toInt(), logs);
    EXPECT_FALSE(uni.InTransaction());
    ASSERT_FALSE(d.script.Messages.empty());
    EXPECT_TRUE(d.script.Messages.back().text.startsWith("Ocorreu um erro interno, comunique o suporte: "));
    EXPECT_TRUE(d.script.Messages.back().text.contains("gravação recusada"));
    // the row stays in edit, and a second try writes it
    EXPECT_EQ(dm.qr_ServicoAdicional.State(), TDataSetState::dsEdit);
    EXPECT_TRUE(regras.Grava(true));
    EXPECT_EQ(Servicos(), antes + 1);
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_SAV WHERE CODAVU = :C", {{"C", codigo}}).toInt(), 1);
}

TEST_F(ServicoAvulso, ThePaymentSlipsBarcodeTypeableLineAndPage) {
    NV_REQUIRE_DB();
    EnsureApp();
    // kind 5 (receipt kind 1) of 150.00, stand-alone code 1234, included on 10/03/2026
    Db.ExecSQL(
        "INSERT INTO TT_SAV (CODFIL, SEQUEN, CODAVU, FLGEST, CODSAD, VALSAD, VALSADORI, TIPVAL, VALIDA, "
        "DATINI, "
        "DATFIM, FILCLI, CODCLI, SOMTOT, DATINC) VALUES ('001', NULL, '1234', 'A', 5, 150.00, 150.00, 1, 30, "
        "DATE '2026-03-10', DATE '2026-04-09', '001', '    12', 'T', TIMESTAMP '2026-03-10 10:00:00')");
    dm.AbreServico("1234");
    TDataSet& s = dm.qr_ServicoAdicional;
    ASSERT_EQ(s.RecordCount(), 1);
    // by hand: bank 000, currency 9, factor of 10/03/2026 = 10381 days after 07/10/1997, restarted
    // at 1000 after 9999: 1381; value 0000015000; free field: receipt kind 00001, kind 00005,
    // document 00000001234, instalment 00, portfolio 00. Modulo 11 of the 43 digits: 9.
    EXPECT_EQ(s.FieldByName("COD_BARRAS")->AsString(), "00099138100000150000000100005000000012340000");
    // fields: 0009 00001 and its modulo-10 digit 9; 0000500000 and 5; 0012340000 and 4; the
    // general digit 9; factor and value 13810000015000
    EXPECT_EQ(s.FieldByName("LIN_DIGITAVEL")->AsString(), "00090000190000500000500123400004913810000015000");

    // the slip as printed: the typeable line in its groups, the customer and the barcode
    TfrmRelatorioSERAVU relatorio(&s);
    auto doc = relatorio.rpSERAVU->Generate();
    ASSERT_EQ(doc->PageCount(), 1);
    QStringList textos;
    const TReportBarcodeShape* barras = nullptr;
    for (const TReportItem& i : doc->Pages[0].Items) {
        if (i.Kind == TReportItemKind::Text) textos << i.Text;
        if (i.Kind == TReportItemKind::Barcode) barras = i.Barcode.get();
    }
    EXPECT_TRUE(textos.contains("00090.00019 00005.000005 00123.400004 9 13810000015000"));
    EXPECT_TRUE(textos.contains("MARIA DA SILVA SANTOS"));
    EXPECT_TRUE(textos.contains("Somente na Loja"));
    EXPECT_TRUE(textos.contains("150,00"));
    EXPECT_TRUE(textos.contains("10/03/2026"));
    ASSERT_TRUE(barras);
    EXPECT_TRUE(barras->Error.isEmpty()) << barras->Error.toStdString();
    EXPECT_EQ(barras->Data, "00099138100000150000000100005000000012340000");
    // NV_DOCS_DIR=folder: the picture of the slip that the user guide shows is taken here
    if (const QString docs = qEnvironmentVariable("NV_DOCS_DIR"); !docs.isEmpty())
        EXPECT_TRUE(RenderReportPage(*doc, 0, 80).save(docs + QStringLiteral("/servico-avulso-boleto.png")));

    // the layout shipped in the report folder is the built-in one
    QFile f(QStringLiteral(NV_SOURCE_DIR "/reports/SERVICOAVULSO/ServicosAvulsos.RTM"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), ModeloServicosAvulsos());
}
