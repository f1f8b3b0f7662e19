// The order screen's periphery on the demo database: the summary of the lines' notes, the
// exempt-entity notice, the header's discount and freight values, and the pharmacy data of a
// line (how long the medicine lasts, the prescription's validity).

#include "TelaPedidoTeste.h"
#include "lookups/NVUListasPedido.h"

#include "order/NVUDialogosPeriferia.h"
#include "order/NVUFarmaciaPedido.h"
#include "order/NVUMedicos.h"

#include <optional>

struct PeriferiaTeste : TelaPedidoTeste {
    TChavePedido chave;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        if (IsSkipped()) return;
        DesfazNoFim();
    }
    void Abre(int Itens) {
        Cria();
        TDocumentoTeste d;
        d.Itens = Itens;
        chave = CriaDocumentoTeste(Db, d);
        Reabre();
    }
    void Reabre() {
        dm->AbreQueryPedido(chave.CODFIL, chave.TIPPED, chave.NUMPED);
        dm->AbreQueryItens(chave.CODFIL, chave.TIPPED, chave.NUMPED, "001", "1", chave.CODFIL);
    }
    QString Onde() const {
        return " WHERE CODFIL = '" + chave.CODFIL + "' AND TIPPED = '" + chave.TIPPED + "' AND NUMPED = '" +
               chave.NUMPED + "'";
    }
    void Poe(TDataSet& ds, const char* c, const QVariant& v) {
        if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
        TField* f = ds.FieldByName(QLatin1String(c));
        f->ReadOnly = false;
        f->SetValue(v);
    }
};

TEST(DuracaoRemedio, DiasDasEmbalagens) {
    using FarmaciaPedido::TDosagem;
    // 2 packages of 20 tablets, 1 tablet 3 times a period, CONAPL 1
    const struct {
        TDosagem d;
        std::optional<int> dias;
    } casos[] = {
        {{2, 20, 1, 1, 3, "D"}, 13},
        {{2, 20, 1, 1, 3, "S"}, 93},
        {{2, 20, 1, 1, 3, "M"}, 400},
        {{1000, 20, 1, 1, 3, "D"}, 999},
        {{2, 20, 1, 0, 3, "D"}, 0},           // no conversion: none
        {{2, 20, 1, 0.00004, 3, "D"}, 0},     // a conversion that rounds to nothing
        {{2, 20, 1, 1, 3, ""}, std::nullopt}, // no period: the line keeps its duration
        {{2, 20, 1, 1, 3, "X"}, std::nullopt},
        {{2, 20, 0, 1, 3, "D"}, std::nullopt}, // no amount: no daily use
        {{2, 20, 1, 1, 0, "D"}, std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FarmaciaPedido::Duracao(c.d), c.dias) << c.d.Pacotes << " " << c.d.Periodo.toStdString();
}

// The line gets the duration of its dosage; a dosage without a period leaves it alone.
TEST_F(PeriferiaTeste, DuracaoDoRemedioNaLinha) {
    NV_REQUIRE_DB();
    Abre(1);
    TDataSet& it = dm->qr_Item;
    Poe(it, "QTDITE", 2);
    Poe(it, "QTDEMB", 20);
    Poe(it, "APLICA", 1);
    Poe(it, "CONAPL", 1);
    Poe(it, "REPETE", 3);
    Poe(it, "PERIOD", "S");
    Poe(it, "DIADUR", 5);
    pedido->CalculaDuracaoDoRemedio();
    EXPECT_EQ(it.FieldByName("DIADUR")->AsInteger(), 93);
    Poe(it, "PERIOD", "");
    Poe(it, "DIADUR", 5);
    pedido->CalculaDuracaoDoRemedio();
    EXPECT_EQ(it.FieldByName("DIADUR")->AsInteger(), 5);
    EXPECT_TRUE(Rodou("CalculaDuracaoDoRemedio"));
}

// The validity ends MAXDIAREC days after the prescription's date (no setting: on its date).
TEST_F(PeriferiaTeste, DataMaximaDaReceita) {
    NV_REQUIRE_DB();
    Cria();
    exec("INSERT INTO TT_RCT (CODFIL, SEQUEN, NUMRCT, NOMPAC, DATRCT) VALUES "
         "('001', '      9901', 'R-77', 'PACIENTE', TIMESTAMP '2026-03-10 00:00:00')");
    for (const auto& [dias, esperada] :
         {std::pair<QString, QString>{"30", "2026-04-09"}, {"NULL", "2026-03-10"}}) {
        exec("UPDATE TT_CFG SET MAXDIAREC = " + dias);
        dm->qr_CFG.Close();
        dm->qr_CFG.Open();
        EXPECT_EQ(pedido->DataMaximaReceita("001", "      9901").date().toString(Qt::ISODate), esperada)
            << dias.toStdString();
    }
    EXPECT_FALSE(pedido->DataMaximaReceita("001", "      9999").isValid());
}

// Cancelled lines and notes that are only blanks or formatting give no paragraph.
TEST_F(PeriferiaTeste, ObservacoesDosItens) {
    NV_REQUIRE_DB();
    Abre(4);
    exec("UPDATE TT_IOR SET OBSERV = 'Entregar pela manhã' " + Onde() + " AND NUMITE = 1");
    exec("UPDATE TT_IOR SET OBSERV = 'Nota cancelada', FLGEST = 'C' " + Onde() + " AND NUMITE = 2");
    exec("UPDATE TT_IOR SET OBSERV = '{\\rtf1\\ansi\\deff0 {\\fonttbl{\\f0 Arial;}}\\f0\\fs20   \\par }' " +
         Onde() + " AND NUMITE = 3");
    exec("UPDATE TT_IOR SET OBSERV = '   ' " + Onde() + " AND NUMITE = 4");
    Reabre();
    dm->qr_Item.Locate("NUMITE", 3);
    pedido->PreencheObservacoesItens();
    EXPECT_EQ(dm->qr_Item.FieldByName("NUMITE")->AsInteger(), 3); // back on the line it was on
    dm->qr_Item.Locate("NUMITE", 1);
    const QString ref = dm->qr_Item.FieldByName("REFPRO")->AsString();
    const QString des = dm->qr_Item.FieldByName("DESMAT")->AsString();
    EXPECT_EQ(tela.Texto("re_ObservacoesItensGeral"),
              "Item 1 (ref. " + ref + " - " + des + "):\r\nEntregar pela manhã\r\n");
}

// An exempt entity delivered in the store's state is announced; in another state it is not.
TEST_F(PeriferiaTeste, EntidadeIsentaNoEstadoDaLoja) {
    NV_REQUIRE_DB();
    Cria();
    exec("UPDATE TT_CLI SET FLGTIP = 2, DETTIP = 'E', ENTISE = 'T' WHERE FILCLI = '001' AND CODCLI = '   "
         "101'");
    dm->AbreCliente("001", "   101");
    dm->AbreQueryEndereco("001", "   101");
    for (const QString uf : {"SP", "RJ"}) {
        ASSERT_TRUE(dm->qr_Endereco.Locate("SIGEST", uf));
        pedido->ChecaEntidade();
        const bool sp = uf == "SP";
        EXPECT_EQ(pedido->EntidadeIsentaICMS, sp) << uf.toStdString();
        EXPECT_EQ(tela.Visivel("lb_spc"), sp);
        EXPECT_EQ(tela.Texto("lb_spc"), sp ? "Entidade com Isenção de ICMS" : "Registro no \"SPC\"");
        EXPECT_EQ(tela.CorFonte("lb_spc"), sp ? clBlue : clRed);
    }
    exec("UPDATE TT_CLI SET ENTISE = 'F' WHERE FILCLI = '001' AND CODCLI = '   101'");
    dm->AbreCliente("001", "   101");
    ASSERT_TRUE(dm->qr_Endereco.Locate("SIGEST", "SP"));
    pedido->ChecaEntidade();
    EXPECT_FALSE(pedido->EntidadeIsentaICMS);
}

// Discount 10.00 and surcharge 4.00 give VLRDES -6.00; an empty total leaves VLRTOT alone.
TEST_F(PeriferiaTeste, ValoresDoCabecalho) {
    NV_REQUIRE_DB();
    Abre(1);
    TDataSet& cab = dm->qr_Pedido;
    const double total = cab.FieldByName("VLRTOT")->AsFloat();
    Poe(cab, "VLRDES_DESC", 10.0);
    Poe(cab, "VLRDES_ACRE", 4.0);
    Poe(cab, "VLRFRE", 7.5);
    Poe(cab, "VLRTOTPAR", QVariant());
    pedido->AtualizaCamposOrc();
    EXPECT_DOUBLE_EQ(cab.FieldByName("VLRDES")->AsFloat(), -6.0);
    EXPECT_DOUBLE_EQ(cab.FieldByName("VLRFRE")->AsFloat(), 7.5);
    EXPECT_DOUBLE_EQ(cab.FieldByName("VLRTOT")->AsFloat(), total);
    Poe(cab, "VLRTOTPAR", 123.45);
    pedido->AtualizaCamposOrc();
    EXPECT_DOUBLE_EQ(cab.FieldByName("VLRTOT")->AsFloat(), 123.45);
}

// ---- gift lists ----

struct ListaPresenteTeste : PeriferiaTeste {
    QStringList escolhidos;
    void SetUp() override {
        PeriferiaTeste::SetUp();
        DialogosPeriferia().SelecionaItensLista = [this] { return escolhidos; };
    }
    void TearDown() override {
        DialogosPeriferia() = {};
        PeriferiaTeste::TearDown();
    }
    // One chosen item as the gift-list search hands it over.
    static QString E(const QString& RefPro, const QString& CodFil, const QString& Sequen,
                     const QString& NumIte, double Quantidade) {
        return ListasPedido::EscreveItemLista({RefPro, CodFil, Sequen, NumIte, Quantidade});
    }
    QString Referencia(int numite) {
        EXPECT_TRUE(dm->qr_Item.Locate("NUMITE", numite));
        return dm->qr_Item.FieldByName("REFPRO")->AsString();
    }
    TDataSet& Linha(int numite) {
        EXPECT_TRUE(dm->qr_Item.Locate("NUMITE", numite));
        return dm->qr_Item;
    }
    QString Ligacao(TDataSet& it) {
        return it.FieldByName("ITEM_PRESENTE")->AsString() + "|" + it.FieldByName("FILILI")->AsString() +
               "|" + it.FieldByName("SEQILI")->AsString() + "|" + it.FieldByName("NUMILI")->AsString();
    }
};

// Two items of a product not on the document: two linked lines with the list's quantities (0 gives 1).
TEST_F(ListaPresenteTeste, ItensNovosViramLinhasLigadas) {
    NV_REQUIRE_DB();
    Abre(3);
    const QString ref = Referencia(3);
    exec("DELETE FROM TT_IOR" + Onde() + " AND NUMITE = 3");
    Reabre();
    escolhidos = {E(" " + ref, " 001", " 12", " 007", 2), E(ref, "001", "12", "8", 0)};
    pedido->btnInserirItemListaPresenteClick();
    TDataSet& it = dm->qr_Item;
    ASSERT_EQ(it.RecordCount(), 4) << ref.toStdString() << " " << Mensagens().join("|").toStdString();
    QStringList ligacoes, quantidades;
    for (it.First(); !it.Eof(); it.Next())
        if (it.FieldByName("REFPRO")->AsString() == ref) {
            ligacoes << Ligacao(it);
            quantidades << it.FieldByName("QTDITE")->AsString();
        }
    EXPECT_EQ(ligacoes, (QStringList{"T|001|        12|7", "T|001|        12|8"}));
    EXPECT_EQ(quantidades, (QStringList{"2", "1"}));
    EXPECT_TRUE(dialogos.script.Messages.empty() || !Mensagens().join(" ").contains("vincular"));
}

// A product on an unlinked line: the question names that line and Yes links it (the current line
// of another product stays unlinked); No adds a linked line; linked or cancelled lines ask nothing.
TEST_F(ListaPresenteTeste, LinhaSemLigacaoPerguntaAntes) {
    NV_REQUIRE_DB();
    Abre(3);
    exec("UPDATE TT_IOR SET FLGEST = 'C'" + Onde() + " AND NUMITE = 3");
    Reabre();
    const QString ref1 = Referencia(1), ref2 = Referencia(2), ref3 = Referencia(3);
    const QString desc1 =
        Linha(1).FieldByName("DESGRA")->AsString().trimmed().isEmpty()
            ? Linha(1).FieldByName("DESMAT")->AsString() + " " + Linha(1).FieldByName("ESPMAT")->AsString()
            : Linha(1).FieldByName("DESGRA")->AsString();
    Linha(2);
    escolhidos = {E(ref1, "001", "5", "1", 3)};
    dialogos.script.Answers = {mrYes};
    pedido->btnInserirItemListaPresenteClick();
    ASSERT_EQ(Mensagens().size(), 1u);
    EXPECT_TRUE(Mensagens()[0].startsWith("Produto " + ref1 + " - " + desc1 + "\r\n já foi adicionado"))
        << Mensagens()[0].toStdString();
    EXPECT_EQ(dm->qr_Item.RecordCount(), 3);
    EXPECT_EQ(Ligacao(Linha(1)), "T|001|         5|1");
    EXPECT_EQ(Ligacao(Linha(2)), "F|||");

    // the line is linked now, line 3 is cancelled: no question, a new line each
    dialogos.script.Messages.clear();
    escolhidos = {E(ref1, "001", "5", "2", 1), E(ref3, "001", "5", "3", 1)};
    pedido->btnInserirItemListaPresenteClick();
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join("|").toStdString();
    EXPECT_EQ(dm->qr_Item.RecordCount(), 5);

    // No: a new linked line, the unlinked one stays as it was
    escolhidos = {E(ref2, "001", "5", "4", 1)};
    dialogos.script.Answers = {mrNo};
    pedido->btnInserirItemListaPresenteClick();
    EXPECT_EQ(Mensagens().size(), 1u);
    EXPECT_EQ(dm->qr_Item.RecordCount(), 6);
    EXPECT_EQ(Ligacao(Linha(2)), "F|||");
    dm->qr_Item.Last();
    EXPECT_EQ(Ligacao(dm->qr_Item), "T|001|         5|4");
}

// The button is offered while at least one gift list exists; nothing chosen adds nothing.
TEST_F(ListaPresenteTeste, ListasExistentes) {
    NV_REQUIRE_DB();
    Abre(1);
    exec("DELETE FROM TT_ILI");
    exec("DELETE FROM TT_LIS");
    EXPECT_FALSE(pedido->UsaListaPresente());
    exec("INSERT INTO TT_LIS (CODFIL, SEQUEN, DESLIS) VALUES ('001', '        12', 'CASAMENTO')");
    EXPECT_TRUE(pedido->UsaListaPresente());
    pedido->btnInserirItemListaPresenteClick();
    EXPECT_EQ(dm->qr_Item.RecordCount(), 1);
}

// ---- doctor and prescription of a line ----

// The chosen doctor goes on the line; a cancelled search leaves the line's doctor.
TEST_F(PeriferiaTeste, MedicoDaLinha) {
    NV_REQUIRE_DB();
    Abre(1);
    bool escolhe = true;
    DialogosPeriferia().LocalizaMedico = [&](TMedicoEscolhido& m) {
        m = {"12345-SP", "DR. JOSE", "         7", "001"};
        return escolhe;
    };
    pedido->dbCODCRMCustomDlg();
    TDataSet& it = dm->qr_Item;
    auto medico = [&] {
        return it.FieldByName("CODCRM")->AsString() + "|" + it.FieldByName("NOMDOU")->AsString() + "|" +
               it.FieldByName("FILDOU")->AsString() + "|" + it.FieldByName("SEQDOU")->AsString();
    };
    EXPECT_EQ(medico(), "12345-SP|DR. JOSE|001|         7");
    escolhe = false;
    DialogosPeriferia().LocalizaMedico = [&](TMedicoEscolhido& m) {
        m = {"999-RJ", "OUTRO", "         8", "001"};
        return false;
    };
    pedido->dbCODCRMCustomDlg();
    EXPECT_EQ(medico(), "12345-SP|DR. JOSE|001|         7");
    DialogosPeriferia() = {};
}

// A prescription past MAXDIAREC days is refused and cleared; one inside is kept; a second line
// with the same number copies the first one's without asking the register again.
TEST_F(PeriferiaTeste, ReceitaDaLinha) {
    NV_REQUIRE_DB();
    Abre(2);
    exec("UPDATE TT_CFG SET MAXDIAREC = 30");
    dm->qr_CFG.Close();
    dm->qr_CFG.Open();
    exec("INSERT INTO TT_RCT (CODFIL, SEQUEN, NUMRCT, NOMPAC, DATRCT) VALUES "
         "('001', '      9801', 'R-30', 'ANA', CURRENT_DATE - 30), ('001', '      9802', 'R-29', 'BIA', "
         "CURRENT_DATE - 29)");
    int chamadas = 0;
    bool retidaPedida = true;
    DialogosPeriferia().LocalizaReceita = [&](bool Retida, const QString& Numero) {
        ++chamadas;
        retidaPedida = Retida;
        return Numero == "R-30" ? TReceitaEscolhida{"R-30", "001", "      9801", "ANA"}
                                : TReceitaEscolhida{"R-29", "001", "      9802", "BIA"};
    };
    TDataSet& it = dm->qr_Item;
    auto receita = [&] {
        return it.FieldByName("NUMRCT")->AsString() + "|" + it.FieldByName("FILRCT")->AsString() + "|" +
               it.FieldByName("SEQRCT")->AsString() + "|" + it.FieldByName("NOMPAC")->AsString();
    };
    it.Locate("NUMITE", 1);
    tela.DefineTexto("dbNUMRCT", "R-30");
    pedido->dbNUMRCTCustomDlg();
    EXPECT_EQ(receita(), "|||");
    EXPECT_EQ(Mensagens(), QStringList{"A receita informada já passou da data máxima válida."});
    EXPECT_FALSE(retidaPedida);

    tela.DefineTexto("dbNUMRCT", "R-29");
    pedido->dbNUMRCTCustomDlg();
    EXPECT_EQ(receita(), "R-29|001|      9802|BIA");
    it.Post();
    it.Locate("NUMITE", 2);
    pedido->dbNUMRCTCustomDlg();
    EXPECT_EQ(receita(), "R-29|001|      9802|BIA");
    EXPECT_EQ(chamadas, 2);
    DialogosPeriferia() = {};
}

// The search by the start and by a part of the name (typed texts are values, "%" still a
// wildcard); a doctor registered after an empty search is found by its name.
TEST_F(PeriferiaTeste, PesquisaERegistroDeMedicos) {
    NV_REQUIRE_DB();
    auto nomes = [&](const QString& inicia, const QString& contem) {
        QStringList r;
        for (const TMedicoEscolhido& m : Medicos::Pesquisa(&Db, inicia, contem))
            r << m.NOMDOU + "/" + m.CODCRM;
        return r;
    };
    EXPECT_EQ(nomes("maria", ""), QStringList{"MARIA HELENA SOUZA/87120-SP"});
    EXPECT_EQ(nomes("", "alves"), QStringList{"ROBERTO ALVES LIMA/52311-RJ"});
    EXPECT_EQ(nomes("r", "alves"), QStringList{"ROBERTO ALVES LIMA/52311-RJ"});
    EXPECT_EQ(nomes("%helena", "").size(), 1);
    EXPECT_TRUE(nomes("x' OR '1'='1", "").isEmpty());
    EXPECT_THROW(Medicos::Pesquisa(&Db, "  ", ""), Exception);

    EXPECT_TRUE(nomes("CLARA", "").isEmpty());
    const Medicos::TNovoMedico incompleto{"001", "", "", "SP"};
    EXPECT_EQ(Medicos::Valida(incompleto), "Informe o nome\rInforme o CRM\r");
    const Medicos::TNovoMedico clara{"001", "CLARA NUNES", "55501", "MG"};
    EXPECT_TRUE(Medicos::Valida(clara).isEmpty());
    Medicos::Grava(&Db, clara);
    const auto achados = Medicos::Pesquisa(&Db, "CLARA", "");
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].CODCRM, "55501-MG");
    EXPECT_FALSE(achados[0].SEQUEN.trimmed().isEmpty());
}
