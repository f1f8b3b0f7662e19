// The query of additional services sold and the stand-alone search: the checks in screen order,
// which filters count, the slow-search question, the kinds of rows the document filters keep,
// the order, and the stand-alone codes the search offers; on the demo store's services.

#include "support/TestDb.h"

#include "lookups/NVDLCSAV.h"
#include "lookups/NVDLCSERAVU.h"
#include "lookups/NVULCSAV.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {

const QDate kHoje(2026, 3, 20);

class ServicosAdicionais : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        Db.Connect();
    }
    // Origin and document of the rows found, in their order.
    QStringList Linhas(TDataSet& q) {
        QStringList r;
        if (!q.Active()) return r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName("ORIGEM")->AsString().trimmed() + " " +
                     q.FieldByName("CHAVE")->AsString().trimmed();
        q.First();
        return r;
    }
    QString CodigoAvulsoDe(const char* codcli) {
        return Db
            .SelectValue("SELECT CODAVU FROM TT_SAV WHERE CODAVU IS NOT NULL AND CODCLI = :C",
                         {{"C", codcli}})
            .toString();
    }
    TScopedDialogs d;
    TdmConsultaServicosAdicionais dm{&Db};
    TConsultaSAV regras{dm};
};

} // namespace

TEST(FiltrosSAV, ChecksInScreenOrderWithTheFieldTheyFocus) {
    using C = TCampoSAV;
    struct Caso {
        const char* nome;
        std::function<void(TFiltrosSAV&)> filtro;
        const char* texto; // empty: passes
        C campo;
    } casos[] = {
        {"customer without branch", [](TFiltrosSAV& f) { f.Cliente = true, f.CodigoCliente = "12"; },
         "Selecione a filial do parceiro.", C::FilialCliente},
        {"customer without code", [](TFiltrosSAV& f) { f.Cliente = true, f.FilialCliente = "001"; },
         "Informe o código do parceiro.", C::CodigoCliente},
        {"DAV without branch, before the stand-alone code",
         [](TFiltrosSAV& f) { f.DAV = true, f.NumeroDAV = "00000003", f.CodAvu = true; },
         "Informe a filial do DAV.", C::FilialDAV},
        {"DAV without number", [](TFiltrosSAV& f) { f.DAV = true, f.FilialDAV = "001"; },
         "Informe o código do DAV.", C::NumeroDAV},
        {"blank stand-alone code", [](TFiltrosSAV& f) { f.CodAvu = true, f.ValorCodAvu = "  "; },
         "Informe o código avulso.", C::CodigoAvulso},
        {"date without start", [](TFiltrosSAV& f) { f.DataInclusao = true; },
         "Selecione a data inicial do campo \"Data de Inclusão\"!", C::DataDe},
        {"dates reversed",
         [](TFiltrosSAV& f) { f.DataInclusao = true, f.De = QDate(2026, 3, 2), f.Ate = QDate(2026, 3, 1); },
         "Data inicial do campo \"Data de Inclusão\" não pode ser maior que a final!", C::DataAte},
        {"type", [](TFiltrosSAV& f) { f.Tipo = true; }, "Informe o tipo do serviço adicional.", C::Tipo},
        {"serial number", [](TFiltrosSAV& f) { f.NumSer = true; },
         "Informe o número de série do produto vinculado.", C::NumeroSerie},
        {"contract", [](TFiltrosSAV& f) { f.NumSeq = true; }, "Informe o número sequencial do contrato.",
         C::NumeroSequencial},
        {"value without its end", [](TFiltrosSAV& f) { f.Valor = true, f.ValorDe = 10; },
         "Informe o valor do seguro final.", C::ValorAte},
        {"values reversed", [](TFiltrosSAV& f) { f.Valor = true, f.ValorDe = 10, f.ValorAte = 9.99; },
         "O valor do seguro inicial não pode ser maior que o final.", C::ValorDe},
        {"a sale group ticked empty is no error", [](TFiltrosSAV& f) { f.Venda = true; }, "", C::Nenhum},
    };
    for (const Caso& c : casos) {
        TFiltrosSAV f;
        c.filtro(f);
        const auto falha = VerificaFiltrosSAV(f, kHoje);
        EXPECT_EQ(falha ? falha->Texto : QString(), QString::fromUtf8(c.texto)) << c.nome;
        EXPECT_EQ(falha ? falha->Campo : C::Nenhum, c.campo) << c.nome;
    }
    // a blank "Até" becomes today before the dates are compared
    TFiltrosSAV f;
    f.DataInclusao = true;
    f.De = QDate(2026, 3, 1);
    EXPECT_FALSE(VerificaFiltrosSAV(f, kHoje));
    EXPECT_EQ(f.Ate, kHoje);
    EXPECT_TRUE(f.FiltraPeriodo());
    // the stand-alone search has its own words
    TFiltrosSAV a;
    a.Cliente = true;
    a.FilialCliente = "001";
    EXPECT_EQ(VerificaFiltrosAvulsos(a, kHoje)->Texto, "Informe o Código do Parceiro.");
}

TEST(FiltrosSAV, OnlyTickedNonBlankFiltersCount) {
    TFiltrosSAV f;
    // dates left in an unticked group, a ticked group with blanks: no filter
    f.De = QDate(2026, 1, 1);
    f.Ate = QDate(2026, 1, 31);
    f.Venda = true;
    f.CodAvu = false;
    f.ValorCodAvu = "5";
    EXPECT_FALSE(f.TemFiltro());
    EXPECT_FALSE(f.TemFiltroAvulso());
    f.DataInclusao = true;
    EXPECT_TRUE(f.TemFiltro());

    // a slow search: branch, series and ECF of a sale without its number
    TFiltrosSAV v;
    v.Venda = true;
    v.FilialVenda = "001";
    v.Serie = "1";
    v.ECF = "000";
    EXPECT_TRUE(v.BuscaDemorada());
    v.NumeroNota = "   123";
    EXPECT_FALSE(v.BuscaDemorada());
    v.NumeroNota.clear();
    v.ECF.clear();
    EXPECT_FALSE(v.BuscaDemorada());

    EXPECT_EQ(NormalizaNumeroDAV(" 3"), "00000003");
    EXPECT_EQ(NormalizaNumeroDAV(""), "00000000");
    EXPECT_EQ(NormalizaNumeroNota("123 "), "   123");
}

TEST_F(ServicosAdicionais, DocumentFiltersKeepTheirOwnRowsAndSeveralGiveNone) {
    NV_REQUIRE_DB();
    TCampoSAV foco;
    // the paint's warranty of DAV 3 was invoiced by sale 123: it is a DAV row and a sale row
    TFiltrosSAV dav;
    dav.DAV = true;
    dav.FilialDAV = "001";
    dav.NumeroDAV = "00000003";
    EXPECT_EQ(regras.Pesquisa(dav, kHoje, foco), TResultadoBusca::Encontrada);
    EXPECT_EQ(Linhas(dm.qrDin_ConsultaSAV), QStringList{"Orçamento 001/00000003-1"});
    EXPECT_EQ(dm.qrDin_ConsultaSAV.FieldByName("SITUACAO")->AsString(), "Aberto");
    EXPECT_EQ(dm.qrDin_ConsultaSAV.FieldByName("NOMCLI")->AsString(), "MARIA DA SILVA");
    EXPECT_EQ(dm.qrDin_ConsultaSAV.FieldByName("VALSAD")->DisplayText(), "28,76");

    TFiltrosSAV venda;
    venda.Venda = true;
    venda.FilialVenda = "001";
    venda.NumeroNota = "   123";
    EXPECT_EQ(regras.Pesquisa(venda, kHoje, foco), TResultadoBusca::Encontrada);
    EXPECT_EQ(Linhas(dm.qrDin_ConsultaSAV), QStringList{"Venda 001/0000000123-1"});

    TFiltrosSAV ambos = dav;
    ambos.Venda = true;
    ambos.FilialVenda = "001";
    ambos.NumeroNota = "   123";
    EXPECT_EQ(regras.Pesquisa(ambos, kHoje, foco), TResultadoBusca::Vazia);
    EXPECT_FALSE(dm.qrDin_ConsultaSAV.Active());
    EXPECT_EQ(d.script.Messages.back().text, "Nenhum registro satisfaz a condição.");

    // the receipt of a stand-alone service, by its code
    TFiltrosSAV avulso;
    avulso.CodAvu = true;
    avulso.ValorCodAvu = CodigoAvulsoDe("    12");
    EXPECT_EQ(regras.Pesquisa(avulso, kHoje, foco), TResultadoBusca::Encontrada);
    EXPECT_EQ(Linhas(dm.qrDin_ConsultaSAV),
              QStringList{"Recebimento de Terceiros 001/" + avulso.ValorCodAvu});
    EXPECT_EQ(dm.qrDin_ConsultaSAV.FieldByName("SITUACAO")->AsString(), "Faturado");
    // the service's notes as plain text on one line
    EXPECT_EQ(dm.qrDin_ConsultaSAV.FieldByName("OBSERV")->AsString(), "Imóvel da Rua das Acácias, 120.");
}

TEST_F(ServicosAdicionais, CustomerPeriodValueAndOrder) {
    NV_REQUIRE_DB();
    TCampoSAV foco;
    // the customer's services of every origin, the stand-alone receipt included; newest first
    // (the warranty of DAV 3 and of its sale are one service: they tie)
    TFiltrosSAV f;
    f.Cliente = true;
    f.FilialCliente = "001";
    f.CodigoCliente = "12";
    const QString avulso = "Recebimento de Terceiros 001/" + CodigoAvulsoDe("    12");
    for (int ordem : {0, 2}) { // "Sem Ordenação"; "Filial + Tipo + Data de Inclusão" (kind 1 before 7)
        f.Ordem = ordem;
        ASSERT_EQ(regras.Pesquisa(f, kHoje, foco), TResultadoBusca::Encontrada);
        QStringList linhas = Linhas(dm.qrDin_ConsultaSAV);
        ASSERT_EQ(linhas.size(), 3);
        EXPECT_EQ(linhas.takeLast(), avulso) << ordem;
        linhas.sort();
        EXPECT_EQ(linhas, (QStringList{"Orçamento 001/00000003-1", "Venda 001/0000000123-1"})) << ordem;
        EXPECT_EQ(dm.qrDin_ConsultaSAV.FieldByName("DESSAD")->AsString(), "GARANTIA ESTENDIDA");
    }

    // a period and a range of values
    TFiltrosSAV p;
    p.DataInclusao = true;
    p.De = QDate(2026, 1, 1);
    p.Ate = QDate(2026, 2, 28);
    p.Valor = true;
    p.ValorDe = 10;
    p.ValorAte = 100;
    ASSERT_EQ(regras.Pesquisa(p, kHoje, foco), TResultadoBusca::Encontrada);
    EXPECT_EQ(Linhas(dm.qrDin_ConsultaSAV),
              (QStringList{"Venda 001/0000000502-1", "Venda 001/0000000501-1"}));
    EXPECT_EQ(dm.qrDin_ConsultaSAV.FieldByName("SITUACAO")->AsString(), "Cancelado");
    EXPECT_EQ(dm.qrDin_ConsultaSAV.FieldByName("VLRCAN")->DisplayText(), "48,00");

    // the log of the service under the cursor, newest change first
    dm.AbreLog();
    ASSERT_EQ(dm.qr_LogSAV.RecordCount(), 2);
    EXPECT_EQ(dm.qr_LogSAV.FieldByName("NOMUSU")->AsString().isEmpty(), false);
    EXPECT_TRUE(
        dm.qr_LogSAV.FieldByName("MSGLOG")->AsString().startsWith("Situação alterada de Faturado para "
                                                                  "Cancelado."));
}

TEST_F(ServicosAdicionais, NoFilterAndTheSlowSearchQuestion) {
    NV_REQUIRE_DB();
    TCampoSAV foco;
    TFiltrosSAV f;
    f.De = QDate(2026, 1, 1); // a date left in an unticked group is no filter
    f.Ate = QDate(2026, 12, 31);
    EXPECT_EQ(regras.Pesquisa(f, kHoje, foco), TResultadoBusca::Parada);
    EXPECT_EQ(d.script.Messages.back().text, "É necessário pelo menos um filtro para a pesquisa.");
    EXPECT_FALSE(dm.qrDin_ConsultaSAV.Active());

    TFiltrosSAV v;
    v.Venda = true;
    v.FilialVenda = "001";
    v.Serie = "1";
    v.ECF = "000";
    d.script.Answers = {mrNo};
    EXPECT_EQ(regras.Pesquisa(v, kHoje, foco), TResultadoBusca::Parada);
    EXPECT_EQ(d.script.Messages.back().text, "Essa pesquisa fará uma busca demorada. Deseja continuar?");
    EXPECT_FALSE(dm.qrDin_ConsultaSAV.Active());
    d.script.Answers = {mrYes};
    EXPECT_EQ(regras.Pesquisa(v, kHoje, foco), TResultadoBusca::Encontrada);
    EXPECT_EQ(dm.qrDin_ConsultaSAV.RecordCount(), 3);
    // without the ECF nothing is asked
    const size_t perguntas = d.script.Messages.size();
    v.ECF.clear();
    EXPECT_EQ(regras.Pesquisa(v, kHoje, foco), TResultadoBusca::Encontrada);
    EXPECT_EQ(d.script.Messages.size(), perguntas);
}

TEST_F(ServicosAdicionais, TheStandAloneSearchOffersOnlyServicesWithACode) {
    NV_REQUIRE_DB();
    TdmConsultaServicosAdicionaisAvulsos da{&Db};
    TConsultaAvulsos avulsos{da};
    TCampoSAV foco;
    // every kind of service sold in a period: only the three stand-alone ones, by code
    TFiltrosSAV f;
    f.DataInclusao = true;
    f.De = QDate(2020, 1, 1);
    f.Ate = QDate(2030, 1, 1);
    ASSERT_EQ(avulsos.Pesquisa(f, kHoje, foco), TResultadoBusca::Encontrada);
    QStringList codigos;
    for (da.qrDin_ConsultaSERAVU.First(); !da.qrDin_ConsultaSERAVU.Eof(); da.qrDin_ConsultaSERAVU.Next())
        codigos << da.qrDin_ConsultaSERAVU.FieldByName("CODAVU")->AsString();
    QStringList esperados = {CodigoAvulsoDe("    12"), CodigoAvulsoDe("    20"), CodigoAvulsoDe("   601")};
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(codigos, esperados);

    // the code alone gives at most its own service
    TFiltrosSAV c;
    c.CodAvu = true;
    c.ValorCodAvu = CodigoAvulsoDe("    20");
    ASSERT_EQ(avulsos.Pesquisa(c, kHoje, foco), TResultadoBusca::Encontrada);
    EXPECT_EQ(da.qrDin_ConsultaSERAVU.RecordCount(), 1);
    EXPECT_EQ(da.qrDin_ConsultaSERAVU.FieldByName("NOMCLI")->AsString(), "CONSTRUTORA D'AVILA LTDA");
    EXPECT_EQ(da.qrDin_ConsultaSERAVU.FieldByName("DESSAD")->AsString(), "SEGURO PROTEÇÃO MENSAL");
    c.ValorCodAvu = "999999";
    EXPECT_EQ(avulsos.Pesquisa(c, kHoje, foco), TResultadoBusca::Vazia);
}
