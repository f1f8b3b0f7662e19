// The partner's vehicles: plate and year rules, blank rows, plates taken over from other
// partners and written by the save, the checks before a plate leaves its vehicle and the
// marking of the flag columns.
#include "partners/NVDCDPAR.h"
#include "partners/NVDGravaParceiro.h"
#include "ApoioParceiro.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

class VeiculosParceiro : public ParceiroDbTest {
  protected:
    void abreParceiro(const QString& cod) {
        abre(dm->Clientes, "001", cod);
        abre(dm->Veiculo, "001", cod);
    }
    TField* vei(const char* c) { return campo(dm->Veiculo, c); }
    // A new vehicle row with the plate typed into the grid.
    TResultadoVeiculo digitaPlaca(const QString& placa) {
        dm->Veiculo.Append();
        vei("PLACAS")->SetAsString(placa);
        return dm->VeiculoAlterado("PLACAS");
    }
    QString ultimaMensagem() const {
        return dlg.script.Messages.empty() ? QString() : dlg.script.Messages.back().text;
    }
    // The owner of a plate as stored.
    QString dono(const QString& placa) {
        return Db.SelectValue("SELECT FILCLI || CODCLI FROM TT_VEI WHERE PLACAS = :P", {{"P", placa}})
            .toString();
    }
    TScopedDialogs dlg;
};

TEST_F(VeiculosParceiro, ThePlateAndTheYearFollowTheirRules) {
    NV_REQUIRE_DB();
    // typed in lower case, the partner's own plate
    abreParceiro("   615");
    EXPECT_EQ(digitaPlaca("abc1d23"), TResultadoVeiculo::Aceito);
    EXPECT_EQ(vei("PLACAS")->AsString(), "ABC1D23");
    dm->Veiculo.Cancel();
    abreParceiro("    20");
    EXPECT_EQ(digitaPlaca("qwe1r23"), TResultadoVeiculo::Aceito);
    EXPECT_EQ(vei("PLACAS")->AsString(), "QWE1R23");
    EXPECT_TRUE(dlg.script.Messages.empty());
    dm->Veiculo.Post();

    for (const char* recusada : {"AB12345", "ABC12345", "ABCD123", "1BC1234"}) {
        EXPECT_EQ(digitaPlaca(recusada), TResultadoVeiculo::PlacaRecusada) << recusada;
        EXPECT_TRUE(vei("PLACAS")->IsNull()) << recusada; // a new row's plate was empty
        EXPECT_TRUE(ultimaMensagem().startsWith("Placa fora do formato nacional. ")) << recusada;
        dm->Veiculo.Cancel();
    }
    // a stored vehicle gets its loaded plate back
    ASSERT_TRUE(dm->Veiculo.Locate("PLACAS", "FRT4B21"));
    dm->Veiculo.Edit();
    vei("PLACAS")->SetAsString("FRT-4B21");
    EXPECT_EQ(dm->VeiculoAlterado("PLACAS"), TResultadoVeiculo::PlacaRecusada);
    EXPECT_EQ(vei("PLACAS")->AsString(), "FRT4B21");
    dm->Veiculo.Cancel();

    // a foreign plate is free text
    dm->Veiculo.Append();
    vei("NACION")->SetAsString("F");
    vei("PLACAS")->SetAsString("ab 123 cd");
    EXPECT_EQ(dm->VeiculoAlterado("PLACAS"), TResultadoVeiculo::Aceito);
    EXPECT_EQ(vei("PLACAS")->AsString(), "AB 123 CD");

    const int proximo = dm->DataHoraServidor().date().year() + 1;
    struct Caso {
        int ano;
        bool aceito;
    } anos[] = {{1899, false}, {proximo + 1, false}, {1900, true}, {proximo, true}, {0, true}};
    for (const Caso& c : anos) {
        dlg.script.Messages.clear();
        vei("ANOVEI")->SetAsInteger(c.ano);
        EXPECT_EQ(dm->VeiculoAlterado("ANOVEI"),
                  c.aceito ? TResultadoVeiculo::Aceito : TResultadoVeiculo::AnoRecusado)
            << c.ano;
        EXPECT_EQ(vei("ANOVEI")->IsNull(), !c.aceito) << c.ano;
        if (!c.aceito) {
            EXPECT_EQ(ultimaMensagem(),
                      QStringLiteral("O ano digitado para o veículo placas AB 123 CD é inválido. "
                                     "Deve estar entre 1900 e %1!")
                          .arg(proximo));
        }
    }
    vei("PLACAS")->Clear();
    vei("ANOVEI")->SetAsInteger(1850);
    dm->VeiculoAlterado("ANOVEI");
    EXPECT_EQ(
        ultimaMensagem(),
        QStringLiteral("É permitido o cadastro de veículos apenas entre os anos de 1900 e %1!").arg(proximo));
}

TEST_F(VeiculosParceiro, ANewRowTakesTheDefaultsAndGoesAwayWhenPostedBlank) {
    NV_REQUIRE_DB();
    abreParceiro("    20");
    const int antes = dm->Veiculo.RecordCount();
    dm->Veiculo.Append();
    EXPECT_EQ(vei("TRAFEG")->AsString() + vei("NACION")->AsString() + vei("CODTIP")->AsString() +
                  vei("CODCOR")->AsString() + vei("CODCLI")->AsString(),
              "FT11    20");
    dm->Veiculo.Post();
    EXPECT_EQ(dm->Veiculo.RecordCount(), antes);
    // "Inclui" twice: the first blank row is posted away, one new row stays
    dm->Veiculo.Append();
    dm->Veiculo.Append();
    vei("MODVEI")->SetAsString("UNO");
    dm->Veiculo.Post();
    EXPECT_EQ(dm->Veiculo.RecordCount(), antes + 1);
}

TEST_F(VeiculosParceiro, PlatesOfOtherPartnersAreTakenOverUnlessOwedAndTheSaveDeletesTheirRows) {
    NV_REQUIRE_DB();
    abreParceiro("   102");
    // the building company's pick-up still owes its current-account entry
    EXPECT_EQ(digitaPlaca("hzt4d56"), TResultadoVeiculo::Aceito);
    EXPECT_TRUE(vei("PLACAS")->IsNull());
    EXPECT_EQ(ultimaMensagem(),
              "Existe débito para este veículo!\n\rSomente é possível trocar o proprietário do "
              "veículo\n\rapós o débito ser saldo!");
    dm->Veiculo.Cancel();

    // "Não" keeps the plate where it is
    dlg.script.Answers = {mrNo};
    digitaPlaca("BRA2E19");
    EXPECT_EQ(ultimaMensagem(),
              "Este veículo já esta cadastrado para outro parceiro (001/13 - JOSE CARLOS)\n\r"
              "Deseja transferí-lo para o parceiro atual?");
    EXPECT_TRUE(vei("PLACAS")->IsNull());
    dm->Veiculo.Cancel();

    // two plates taken in one edit, the second leaves the first queued
    dlg.script.Answers = {mrYes, mrYes};
    digitaPlaca("BRA2E19");
    EXPECT_EQ(vei("MODVEI")->AsString() + "/" + vei("CODCLI")->AsString(), "STRADA/   102");
    dm->Veiculo.Post();
    digitaPlaca("FRT4B21");
    dm->Veiculo.Post();
    // a third taken and then deleted before the save: its owner keeps it
    dlg.script.Answers = {mrYes};
    digitaPlaca("SUP1A23");
    dm->Veiculo.Post();
    dm->Veiculo.Delete();
    ASSERT_EQ(dm->PlacasTransferidas.size(), 3u);

    {
        TTransactionGuard tx(&Db);
        dm->ApagaPlacasTransferidas();
        dm->Veiculo.ApplyUpdates();
        tx.Commit();
    }
    EXPECT_EQ(dono("BRA2E19"), "001   102");
    EXPECT_EQ(dono("FRT4B21"), "001   102");
    EXPECT_EQ(dono("SUP1A23"), "001   104");
}

TEST_F(VeiculosParceiro, NoticesRefuseTrafficRecordsAskAndManifestsKeepAVehicle) {
    NV_REQUIRE_DB();
    abreParceiro("   104");
    // a driver's notice: neither deleted nor transferred
    ASSERT_TRUE(dm->Veiculo.Locate("PLACAS", "SUP2B34"));
    EXPECT_THROW(dm->Veiculo.Delete(), EAbort);
    EXPECT_EQ(ultimaMensagem(), "A placa SUP2B34 não pode ser excluída ou transferida porque possui aviso(s) "
                                "lançado(s) para o motorista");
    EXPECT_TRUE(dm->Veiculo.Locate("PLACAS", "SUP2B34"));
    // traffic records ask; "Não" keeps the vehicle, "Sim" deletes it
    ASSERT_TRUE(dm->Veiculo.Locate("PLACAS", "SUP3C45"));
    dlg.script.Answers = {mrNo, mrYes};
    EXPECT_THROW(dm->ExcluiVeiculo("sup3c45"), EAbort);
    EXPECT_EQ(ultimaMensagem(),
              "A placa SUP3C45 possui registro(s) de tráfego de veículos. Deseja transferí-la mesmo assim?");
    EXPECT_TRUE(dm->ExcluiVeiculo("sup3c45"));
    EXPECT_FALSE(dm->Veiculo.Locate("PLACAS", "SUP3C45"));
    // a load manifest lists the plate
    ASSERT_TRUE(dm->Veiculo.Locate("PLACAS", "SUP1A23"));
    EXPECT_FALSE(dm->ExcluiVeiculo(" sup1a23 "));
    EXPECT_EQ(dlg.script.Messages.back().title, "Não é possível excluir");
    EXPECT_EQ(ultimaMensagem(),
              "Veículo registrado no(s) romaneio(s) de carga:\n\r001/0000000041, 002/0000000007, ");
    EXPECT_TRUE(dm->Veiculo.Locate("PLACAS", "SUP1A23"));

    // another partner cannot take the notice's plate either
    abreParceiro("   102");
    EXPECT_EQ(digitaPlaca("SUP2B34"), TResultadoVeiculo::Aceito);
    EXPECT_TRUE(vei("PLACAS")->IsNull());
}

TEST_F(VeiculosParceiro, TheFlagColumnsAreMarkedUnmarkedAndInverted) {
    NV_REQUIRE_DB();
    abreParceiro("   104");
    const auto coluna = [&](const char* c) {
        QString r;
        for (dm->Veiculo.First(); !dm->Veiculo.Eof(); dm->Veiculo.Next())
            r += vei(c)->AsString();
        return r;
    };
    dm->Veiculo.First();
    dm->Veiculo.Edit();
    vei("VEIATI")->SetAsString("F");
    dm->Veiculo.Post();
    const int n = dm->Veiculo.RecordCount();
    dm->MarcaColunaVeiculos("VEIATI", TMarcacaoVeiculo::Inverte);
    EXPECT_EQ(coluna("VEIATI"), "T" + QString(n - 1, QLatin1Char('F')));
    dm->MarcaColunaVeiculos("TRAFEG", TMarcacaoVeiculo::Desmarca);
    EXPECT_EQ(coluna("TRAFEG"), QString(n, QLatin1Char('F')));
    dm->MarcaColunaVeiculos("NACION", TMarcacaoVeiculo::Marca);
    EXPECT_EQ(coluna("NACION"), QString(n, QLatin1Char('T')));
}
