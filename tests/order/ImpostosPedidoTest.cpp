// The order's taxes through the tax service: a document inside the branch's state and one
// delivered to another state give, line by line, the figures the service computes for the
// demo's tax data; a document of services only; the engine's failure path; the INSS of a
// service line and the destination refresh.

#include "TelaPedidoTeste.h"

#include "business/NVUImpostos.h"
#include "foundation/NVUFuncoes.h"

namespace {

struct ImpostosPedidoTeste : TelaPedidoTeste {
    TChavePedido Abre(const TDocumentoTeste& d, const QString& endereco = QString()) {
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        if (!endereco.isEmpty())
            exec(QStringLiteral("UPDATE TT_ORC SET NUMENT = %1, NUMFAT = %1, NUMCOB = %1 WHERE CODFIL = '%2'"
                                " AND TIPPED = '%3' AND NUMPED = '%4'")
                     .arg(endereco, k.CODFIL, k.TIPPED, k.NUMPED));
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
        dm->qr_Pedido.Edit();
        return k;
    }
    double Num(const QString& sql) { return valor(sql).toDouble(); }
    QString Campo(TDataSet& ds, const char* c) { return ds.FieldByName(QLatin1String(c))->AsString(); }
    double NumCampo(TDataSet& ds, const char* c) { return ds.FieldByName(QLatin1String(c))->AsFloat(); }

    // The tax service's own figures for the document on screen, from the demo's tax rows read
    // here: the branch, the customer, the sale nature, both states and each product's rows.
    std::unique_ptr<TImpostos> Esperado(const QString& ufDestino) {
        auto imp = std::make_unique<TImpostos>();
        TImpostosValidacao* v = imp->ImpostosValidacao();
        TDataSet& cab = dm->qr_Pedido;
        auto* cfg = new TImpostosConfiguracoes(v);
        cfg->SetChaveParceiroVendaAoConsumidor(
            valor(QStringLiteral("SELECT VC_FILCLI || VC_CODCLI FROM TT_CFG")));
        imp->SetConfiguracoes(cfg);
        auto* doc = new TImpostosDocumento(v);
        imp->SetDocumento(doc);
        auto* fil = new TImpostosFilial(v);
        fil->UF = QStringLiteral("SP");
        fil->RegimeTributario = 1;
        fil->ReducaoConsumidorFinal = false;
        fil->ContribuinteIPI = valor(QStringLiteral("SELECT DESIPI FROM TD_FIL WHERE CODFIL = '001'")) == "T";
        fil->AliquotaPIS =
            Currency::FromDouble(Num(QStringLiteral("SELECT VENPIS FROM TD_FIL WHERE CODFIL = '001'")));
        fil->AliquotaCOFINS =
            Currency::FromDouble(Num(QStringLiteral("SELECT VENCOF FROM TD_FIL WHERE CODFIL = '001'")));
        fil->PercentualDespesaVariavel =
            Num(QStringLiteral("SELECT PEROPE FROM TD_FIL WHERE CODFIL = '001'"));
        fil->PercentualDespesaFixa = Num(QStringLiteral("SELECT PEROPEFIX FROM TD_FIL WHERE CODFIL = '001'"));
        fil->PermiteCreditoSimples = false;
        fil->CNPJ = valor(QStringLiteral("SELECT CGCFIL FROM TD_FIL WHERE CODFIL = '001'"));
        doc->SetFilial(fil);
        auto* par = new TImpostosParceiro(v);
        const QString cli = Campo(cab, "FILCLI") + Campo(cab, "CODCLI");
        par->SetChaveParceiro(cli);
        const QString onde = QStringLiteral(" FROM TT_CLI WHERE FILCLI || CODCLI = '%1'").arg(cli);
        par->Contribuinte = valor(QStringLiteral("SELECT CONTRIBUINTE") + onde) == "T";
        par->Isento = valor(QStringLiteral("SELECT ISENTO") + onde) == "T";
        par->OptanteSimples = valor(QStringLiteral("SELECT SIMPLE") + onde) == "T";
        par->InscricaoEstadual = valor(QStringLiteral("SELECT INSEST") + onde);
        par->TipoPessoa = TEnum::TipoPessoaDoCodigo(valor(QStringLiteral("SELECT FLGTIP") + onde).toInt());
        par->TipoDocumento = TEnum::TipoDocumentoDoCodigo(valor(QStringLiteral("SELECT TIPDOC") + onde));
        par->TipoEntidade = TEnum::TipoEntidadeDoCodigo(valor(QStringLiteral("SELECT DETTIP") + onde));
        par->NumeroDocumento = valor(QStringLiteral("SELECT NUMDOC") + onde);
        doc->SetParceiro(par);
        auto* nat = new TImpostosNatureza(v);
        nat->Tipo = TEnumTipoNatureza::V;
        nat->CSTNormal = QStringLiteral("000");
        nat->CSTSubstituicao = QStringLiteral("060");
        nat->CFOPInterno = QStringLiteral("5102");
        nat->CFOPInterestadual = QStringLiteral("6102");
        nat->Financeira = true;
        doc->SetNatureza(nat);
        auto uf = [&](const QString& sigla) {
            auto* u = new TImpostosUF(v);
            u->SetSiglaUF(sigla);
            const QString w = QStringLiteral(" FROM TD_EST WHERE ESTADO = '%1'").arg(sigla);
            u->AliquotaInterna = Num(QStringLiteral("SELECT PERICM") + w);
            u->AliquotaInterestadual = Num(QStringLiteral("SELECT ICMINT") + w);
            u->AliquotaImportados = Num(QStringLiteral("SELECT ICMIMP") + w);
            u->NormaInterna = Num(QStringLiteral("SELECT NORINT") + w) != 0;
            return u;
        };
        doc->SetUFOrigem(uf(QStringLiteral("SP")));
        TImpostosUF* destino = uf(ufDestino);
        destino->BaseMajorada = false;
        doc->SetUFDestino(destino);
        TDataSet& it = dm->qr_Item;
        for (it.First(); !it.Eof(); it.Next()) {
            if (Campo(it, "TIPPRO").trimmed() != "0") continue;
            const QString prod = QStringLiteral("FILMAT = '%1' AND CODMAT = '%2'")
                                     .arg(Campo(it, "FILMAT"), Campo(it, "CODMAT"));
            auto estaduais = [&](const QString& sigla) {
                auto* e = new TImpostosEstaduais(v);
                e->AliquotaICMS =
                    Num(QStringLiteral("SELECT ICM.RESICM FROM TT_IUF IUF JOIN TD_ICM ICM ON "
                                       "ICM.CODTAB = IUF.RESICM WHERE IUF.%1 AND IUF.ESTADO = '%2'")
                            .arg(prod, sigla));
                e->AliquotaFCP = Num(
                    QStringLiteral("SELECT PERFCP FROM TT_IUF WHERE %1 AND ESTADO = '%2'").arg(prod, sigla));
                return e;
            };
            auto* p = new TImpostosProduto(v);
            p->SetEstaduaisOrigem(estaduais(QStringLiteral("SP")));
            p->SetEstaduaisDestino(estaduais(ufDestino));
            auto* fed = new TImpostosFederais;
            fed->AliquotaIPI =
                Num(QStringLiteral("SELECT IPI.RESIPI FROM TT_PRO PRO JOIN TD_IPI IPI ON IPI.CODTAB ="
                                   " PRO.RESIPI WHERE PRO.%1")
                        .arg(prod));
            fed->AliquotaPIS = fil->AliquotaPIS.ToDouble();
            fed->AliquotaCOFINS = fil->AliquotaCOFINS.ToDouble();
            fed->RetemCOFINS = false;
            p->SetFederais(fed);
            auto* i = new TImpostosItemDocumento(v);
            i->SetImpostosProdutoServico(p);
            i->Chave = QString::number(it.FieldByName(QStringLiteral("NUMITE"))->AsInteger());
            i->SetPrecoVenda(NumCampo(it, "VLRCUS"));
            i->SetQuantidadeVendida(NumCampo(it, "QTDITE"));
            i->SetPrecoUnitarioSemVariacoes(NumCampo(it, "VLRENT"));
            i->ValorItem = NumCampo(it, "VLRITE");
            i->TipoEntrega = TEnumTipoEntrega::ClienteLeva;
            i->TestaNatureza = true;
            doc->Itens()->Add(i);
        }
        imp->Calcula();
        return imp;
    }

    // Compares every line written by the screen with the service's figures.
    void ConfereLinhas(TImpostos& esperado) {
        TDataSet& it = dm->qr_Item;
        int conferidas = 0;
        for (it.First(); !it.Eof(); it.Next()) {
            TImpostosItemDocumento* i = esperado.Documento()->LocalizaItem(
                QString::number(it.FieldByName(QStringLiteral("NUMITE"))->AsInteger()));
            if (!i) continue;
            ++conferidas;
            const std::string linha = Campo(it, "NUMITE").toStdString();
            EXPECT_NEAR(NumCampo(it, "BASICM"), i->BaseICMS, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "VLRICM"), i->ValorICMS, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "TAXICM"), i->AliquotaICMSAplicada, 0.00005) << linha;
            EXPECT_NEAR(NumCampo(it, "BASIPI"), i->BaseIPI, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "VLRIPI"), i->ValorIPI, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "BASSUB"), i->BaseICMSST, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "VLRSUB"), i->ValorICMSST, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "VLRPIS"), i->ValorPIS, 0.005) << linha;
            EXPECT_NEAR(NumCampo(it, "VLRCOF"), i->ValorCOFINS, 0.005) << linha;
        }
        EXPECT_EQ(conferidas, esperado.Documento()->Itens()->Count());
        EXPECT_GT(conferidas, 0);
    }
};

} // namespace

TEST_F(ImpostosPedidoTeste, MesmoEstadoConfereComOServico) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 3; // cement, putty, 3.6 l paint: SP rows at 18%, IPI 0% and 5%
    d.CODCLI = QStringLiteral("    13");
    Abre(d);
    pedido->FPedidoAlterado = true;
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(pedido->FPedidoAlterado);
    const auto esperado = Esperado(QStringLiteral("SP"));
    ConfereLinhas(*esperado);
    EXPECT_GT(NumCampo(dm->qr_Pedido, "TOTITESUB"), 0);
    // a second call without an edit does nothing
    dm->qr_Item.First();
    dm->qr_Item.Edit();
    dm->qr_Item.FieldByName(QStringLiteral("VLRICM"))->ReadOnly = false;
    dm->qr_Item.FieldByName(QStringLiteral("VLRICM"))->SetAsFloat(-1);
    dm->qr_Item.Post();
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    dm->qr_Item.First();
    EXPECT_EQ(NumCampo(dm->qr_Item, "VLRICM"), -1);
}

TEST_F(ImpostosPedidoTeste, OutroEstadoConfereComOServico) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 3;
    d.CODCLI = QStringLiteral("   101"); // the building company, invoiced in Rio de Janeiro
    Abre(d, QStringLiteral("2"));
    ASSERT_EQ(Campo(dm->qr_Pedido, "EENT_SIGEST"), QStringLiteral("RJ"));
    pedido->FPedidoAlterado = true;
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    const auto esperado = Esperado(QStringLiteral("RJ"));
    ConfereLinhas(*esperado);
    // the interstate rate, not the branch's internal one
    dm->qr_Item.First();
    EXPECT_NEAR(NumCampo(dm->qr_Item, "TAXICM"), 12, 0.0001);
}

// Services stay out of the engine; their value still reaches the header's total with taxes.
TEST_F(ImpostosPedidoTeste, SoServicos) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 2;
    d.CODCLI = QStringLiteral("    13");
    d.Grades = {{"001", "  301", 0, 0}};
    Abre(d);
    double total = 0;
    for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next()) {
        ASSERT_EQ(Campo(dm->qr_Item, "TIPPRO").trimmed(), QStringLiteral("1"));
        total += ArredondaDecimais(NumCampo(dm->qr_Item, "QTDITE") * NumCampo(dm->qr_Item, "VLRITE"), 2);
    }
    pedido->FPedidoAlterado = true;
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    EXPECT_TRUE(Mensagens().isEmpty());
    EXPECT_NEAR(NumCampo(dm->qr_Pedido, "TOTITESUB"), total, 0.001);
    EXPECT_EQ(NumCampo(dm->qr_Pedido, "TOTSUB"), 0);
    for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next())
        EXPECT_EQ(NumCampo(dm->qr_Item, "VLRICM"), 0);
}

// The engine's failure: its report is shown, nothing is written to the header, and the request
// is answered all the same.
TEST_F(ImpostosPedidoTeste, ErroDoMotorMostraORelatorio) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 2;
    d.CODCLI = QStringLiteral("    13");
    Abre(d);
    dm->qr_Item.First();
    dm->qr_Item.Edit();
    dm->qr_Item.FieldByName(QStringLiteral("VLRCUS"))->SetAsFloat(0); // a line without a sale value
    dm->qr_Item.Post();
    const QVariant totsub = dm->qr_Pedido.FieldByName(QStringLiteral("TOTSUB"))->Value();
    const QVariant totitesub = dm->qr_Pedido.FieldByName(QStringLiteral("TOTITESUB"))->Value();
    const QVariant permco = dm->qr_Pedido.FieldByName(QStringLiteral("PERMCOTOT"))->Value();
    pedido->FPedidoAlterado = true;
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    const QStringList m = Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(
        m[0].startsWith(QStringLiteral("Os impostos não serão mais calculados, erro ao calcular impostos: "
                                       "\r\n")));
    EXPECT_TRUE(m[0].contains(QStringLiteral("É obrigatório informar o Preço de Venda.")));
    EXPECT_EQ(dialogos.script.Messages[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("TOTSUB"))->Value(), totsub);
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("TOTITESUB"))->Value(), totitesub);
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("PERMCOTOT"))->Value(), permco);
    EXPECT_FALSE(pedido->FPedidoAlterado);
}

// Without the consumer-sale customer or nature the calculation stops: with a warning for a
// numbered document with lines.
TEST_F(ImpostosPedidoTeste, ConfiguracaoIncompleta) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 1;
    Abre(d);
    dm->qr_Pedido.FieldByName(QStringLiteral("CFG_CHAVEPARCEIRO"))->Clear();
    dm->qr_Pedido.FieldByName(QStringLiteral("DNAT_TIPNAT"))->Clear();
    pedido->FPedidoAlterado = true;
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    EXPECT_EQ(Mensagens(),
              (QStringList{QStringLiteral("Informe o código do cliente destinado para Venda Ao Consumidor no "
                                          "NVConfig."),
                           QStringLiteral("Informe a natureza de Venda Ao Consumidor no NVConfig.")}));
    EXPECT_TRUE(pedido->FPedidoAlterado); // nothing was tried
}

TEST_F(ImpostosPedidoTeste, INSSDoServico) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 1;
    d.Grades = {{"001", "  301", 0, 0}};
    Abre(d);
    pedido->FAplInssComoDescOrd = true;
    TDataSet& l = dm->qr_Item;
    l.Edit();
    for (auto [c, v] : {std::pair{"PERINSS", 10.0}, {"BASINSS", 100.0}, {"VLRINSS", 5.0}, {"DESRAT", 3.0}}) {
        l.FieldByName(QLatin1String(c))->ReadOnly = false;
        l.FieldByName(QLatin1String(c))->SetAsFloat(v);
    }
    l.FieldByName(QStringLiteral("BASINSS"))->SetAsFloat(150);
    pedido->CalculaINSSItem();
    EXPECT_DOUBLE_EQ(NumCampo(l, "VLRINSS"), 15.00);
    EXPECT_DOUBLE_EQ(NumCampo(l, "DESRAT"), 13.00); // follows the INSS: 15 + (3 - 5)
}
