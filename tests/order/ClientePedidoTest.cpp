// The customer on the document: a typed customer applied with its data, plan question, price
// table and addresses; the refusal while lines carry a payment kind; the re-pricing under a
// commercial agreement; the consumer-sale buyer's fields; the address lists and their defaults.

#include "ClienteTeste.h"

namespace {

struct ClientePedidoTeste : ClienteTeste {
    void Abre(int Itens = 2) { AbreDocumento(Itens, false); }
    void Digita(const QString& Codigo) {
        tela.DefineValor(QStringLiteral("cb_FilCli"), QStringLiteral("001"));
        tela.DefineTexto(QStringLiteral("cb_CodCli"), Codigo);
        // the field is bound to the header: what is typed is the header's code until it is applied
        dm->qr_Pedido.FieldByName(QStringLiteral("FILCLI"))->SetAsString(QStringLiteral("001"));
        dm->qr_Pedido.FieldByName(QStringLiteral("CODCLI"))->SetAsString(Codigo);
        pedido->cb_CodCliExit(QStringLiteral("cb_CodCli"));
    }
};

const QString kPlanoPadrao = QStringLiteral("Deseja usar o plano padrão do cliente?");

} // namespace

// A code typed as "105" is the partner "   105": its data reach the header, the default-plan
// question is answered by script, and the three addresses take their defaults (the main address
// for delivery although it is not the lowest-numbered; the lowest billing and invoice ones).
TEST_F(ClientePedidoTeste, ClienteDigitadoAplicado) {
    NV_REQUIRE_DB();
    Abre();
    dialogos.script.Answers = {mrYes};
    Digita(QStringLiteral("105"));
    EXPECT_EQ(Cab("CODCLI"), QStringLiteral("   105"));
    EXPECT_EQ(Cab("ORC_CHAVEPARCEIRO"), QStringLiteral("001   105"));
    EXPECT_EQ(Cab("NOMCLI"), QStringLiteral("MARCENARIA BOA VISTA LTDA"));
    EXPECT_EQ(Cab("NOME_COMPLETO"), QStringLiteral("MARCENARIA BOA VISTA LTDA"));
    EXPECT_EQ(Cab("CLI_NUMDOC"), QStringLiteral("45987321000190"));
    EXPECT_EQ(Cab("TEM_ACORDO"), QStringLiteral("F"));
    EXPECT_EQ(Cab("VEND_APEUSU"), valor("SELECT APEUSU FROM TT_USU WHERE FILUSU = '001' AND CODUSU = '  2'"));
    EXPECT_TRUE(Mensagens().contains(kPlanoPadrao));
    EXPECT_EQ(Cab("FILCODPLA"), QStringLiteral("001  3"));

    EXPECT_EQ(Cab("ENDENT"), QStringLiteral("0012"));
    EXPECT_EQ(Cab("ENDCOB"), QStringLiteral("0011"));
    EXPECT_EQ(Cab("ENDFAT"), QStringLiteral("0011"));
    EXPECT_EQ(Cab("EENT_ENDERE"), QStringLiteral("AVENIDA DOS MÓVEIS"));
    EXPECT_EQ(Cab("EENT_REGIAO"), QStringLiteral("2"));
    EXPECT_EQ(Cab("EENT_CIDEST"), QStringLiteral("SAO PAULO - SP"));
    EXPECT_EQ(Cab("ECOB_ENDERE"), QStringLiteral("RUA DO COMÉRCIO"));
    EXPECT_EQ(Cab("EFAT_ENDERE"), QStringLiteral("RUA DO COMÉRCIO"));
    for (const char* c : {"cb_EndDestino", "cb_EndCobranca", "cb_EndFatura"}) {
        EXPECT_TRUE(tela.Habilitado(QLatin1String(c))) << c;
        EXPECT_EQ(tela.Cor(QLatin1String(c)), clWindow) << c;
    }
    // the building site is not for invoices: the delivery list leaves it out
    EXPECT_EQ(CodigosItens(tela.Itens(QStringLiteral("cb_EndDestino"))),
              (QSet<QString>{QStringLiteral("0011"), QStringLiteral("0012")}));
    EXPECT_TRUE(Rodou(QStringLiteral("CalculeFrete")));

    // leaving the field again without a change runs nothing
    LimpaRastro();
    pedido->cb_CodCliExit(QStringLiteral("cb_CodCli"));
    EXPECT_FALSE(Rodou(QStringLiteral("ConfirmaParceiro")));
}

// "No" keeps the document's plan.
TEST_F(ClientePedidoTeste, PlanoPadraoRecusado) {
    NV_REQUIRE_DB();
    Abre();
    dialogos.script.Answers = {mrNo};
    Digita(QStringLiteral("105"));
    EXPECT_TRUE(Mensagens().contains(kPlanoPadrao));
    EXPECT_EQ(Cab("FILCODPLA"), QStringLiteral("001  1"));
}

// A quote only of a customer whose addresses are all kept off invoices still gets addresses,
// from the lists without that condition; any other document gets none and disabled combos.
TEST_F(ClientePedidoTeste, ApenasOrcamentoUsaEnderecosSemNota) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    exec(QStringLiteral("UPDATE TT_END SET USA_NF = 'F' WHERE FILCLI = '001' AND CODCLI = '   105'"));
    for (const char* tipo : {"6", "2"}) {
        SCOPED_TRACE(tipo);
        Abre();
        dm->qr_Pedido.FieldByName(QStringLiteral("TIPENT"))->SetAsString(QLatin1String(tipo));
        tela.DefineValor(QStringLiteral("cb_Transpor"), QLatin1String(tipo));
        dialogos.script.Answers = {mrNo};
        Digita(QStringLiteral("105"));
        const bool orcamento = QLatin1String(tipo) == QLatin1String("6");
        // the main address first, as in the list for invoices
        EXPECT_EQ(Cab("ENDENT"), orcamento ? QStringLiteral("0012") : QString());
        EXPECT_EQ(Cab("EENT_ENDERE"), orcamento ? QStringLiteral("AVENIDA DOS MÓVEIS") : QString());
        EXPECT_EQ(Cab("ENDFAT"), orcamento ? QStringLiteral("0011") : QString());
        EXPECT_EQ(tela.Habilitado(QStringLiteral("cb_EndDestino")), orcamento);
        EXPECT_EQ(tela.Cor(QStringLiteral("cb_EndFatura")), orcamento ? clWindow : clBtnFace);
        if (orcamento) {
            // the site's negative version marks it as disabled in its description
            bool desativado = false;
            for (const QString& i : tela.Itens(QStringLiteral("cb_EndDestino")))
                desativado = desativado || i.contains(QStringLiteral(" - DESATIVADO"));
            EXPECT_TRUE(desativado);
        }
        dm->qr_Pedido.Cancel();
    }
}

// A loaded document keeps the addresses it has; only empty ones take the defaults.
TEST_F(ClientePedidoTeste, EnderecosDoDocumentoMantidos) {
    NV_REQUIRE_DB();
    Abre();
    dm->qr_Pedido.FieldByName(QStringLiteral("FILCLI"))->SetAsString(QStringLiteral("001"));
    dm->qr_Pedido.FieldByName(QStringLiteral("CODCLI"))->SetAsString(QStringLiteral("   105"));
    dm->qr_Pedido.FieldByName(QStringLiteral("ENDENT"))->SetAsString(QStringLiteral("0011"));
    dm->qr_Pedido.FieldByName(QStringLiteral("ENDCOB"))->Clear();
    dm->qr_Pedido.FieldByName(QStringLiteral("ENDFAT"))->Clear();
    pedido->DoMudouCliente();
    EXPECT_EQ(Cab("ENDENT"), QStringLiteral("0011"));
    EXPECT_EQ(Cab("EENT_ENDERE"), QStringLiteral("RUA DO COMÉRCIO"));
    EXPECT_EQ(Cab("ENDFAT"), QStringLiteral("0011"));

    // clearing the billing combo clears its address but keeps the list's key
    tela.DefineValor(QStringLiteral("cb_EndCobranca"), QString());
    pedido->cb_EndCobrancaExit(QStringLiteral("cb_EndCobranca"));
    EXPECT_EQ(Cab("ENDCOB"), QStringLiteral("0011"));
    EXPECT_EQ(Cab("ECOB_ENDERE"), QString());
    EXPECT_EQ(Cab("ECOB_CIDEST"), QString());
}

// While a line has a payment kind the customer cannot change: the warning, and the key the
// user found on entering the field comes back.
TEST_F(ClientePedidoTeste, ClienteRecusadoRestauraChave) {
    NV_REQUIRE_DB();
    Abre();
    pedido->FChaveParceiroAnterior = QStringLiteral("001    12");
    dm->qr_Item.Last();
    dm->qr_Item.Edit();
    dm->qr_Item.FieldByName(QStringLiteral("TIPPGT"))->SetAsString(QStringLiteral("f"));
    dm->qr_Item.Post();
    dm->qr_Pedido.FieldByName(QStringLiteral("CODCLI"))->SetAsString(QStringLiteral("   105"));
    Digita(QStringLiteral("105"));
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("Não se pode alterar o cliente de um orçamento "
                                                    "que\n\rcontém itens com meio de pagamento definido.")));
    EXPECT_EQ(Cab("FILCLI"), QStringLiteral("001"));
    EXPECT_EQ(Cab("CODCLI"), QStringLiteral("    12"));
    EXPECT_EQ(tela.Texto(QStringLiteral("cb_CodCli")), QStringLiteral("    12"));
    EXPECT_FALSE(Rodou(QStringLiteral("AtualizaParceiro")));
}

// The lines are re-priced after a customer change only when a commercial agreement applied.
TEST_F(ClientePedidoTeste, RepreçoSomenteComAcordo) {
    NV_REQUIRE_DB();
    for (const char* acordo : {"F", "T"}) {
        SCOPED_TRACE(acordo);
        Abre(3);
        dm->qr_Pedido.FieldByName(QStringLiteral("TEM_ACORDO"))->SetAsString(QLatin1String(acordo));
        dm->qr_Item.First();
        dm->qr_Item.Edit();
        dm->qr_Item.FieldByName(QStringLiteral("FLGEST"))->SetAsString(QStringLiteral("C"));
        dm->qr_Item.Post();
        LimpaRastro();
        dialogos.script.Answers = {mrNo};
        Digita(QStringLiteral("105"));
        EXPECT_EQ(Chamadas(QStringLiteral("AtualizaPrecoItemAtual")), acordo[0] == 'T' ? 2 : 0);
        EXPECT_EQ(pedido->CampoAlteradoDesligado, 0);
        EXPECT_TRUE(Rodou(QStringLiteral("CalculaCampanhaDeDescontos")));
        dm->qr_Pedido.Cancel();
    }
}

// The consumer-sale customer opens the unregistered buyer's fields and locks the line payment
// kind; any other customer empties and locks the fields and lets the kind be chosen.
TEST_F(ClientePedidoTeste, VendaConsumidor) {
    NV_REQUIRE_DB();
    Abre();
    dm->qr_Pedido.FieldByName(QStringLiteral("CLI_SEM_CADASTRO"))->SetAsString(QStringLiteral("MARIA"));
    Digita(QStringLiteral("1"));
    EXPECT_EQ(Cab("CODCLI"), QStringLiteral("     1"));
    EXPECT_TRUE(tela.Habilitado(QStringLiteral("DBNOMCLI")));
    EXPECT_EQ(tela.Texto(QStringLiteral("DBNOMCLI")), QStringLiteral("MARIA"));
    EXPECT_EQ(tela.Cor(QStringLiteral("DBTELCLI")), clWindow);
    EXPECT_TRUE(dm->qr_Item.FieldByName(QStringLiteral("TIPPGT"))->ReadOnly);
    EXPECT_FALSE(tela.Visivel(QStringLiteral("cbTipPgt")));
    // its document carries no addresses
    EXPECT_FALSE(tela.Habilitado(QStringLiteral("cb_EndDestino")));

    dialogos.script.Answers = {mrNo};
    Digita(QStringLiteral("105"));
    EXPECT_FALSE(tela.Habilitado(QStringLiteral("DBNOMCLI")));
    EXPECT_EQ(tela.Texto(QStringLiteral("DBNOMCLI")), QString());
    EXPECT_EQ(tela.Cor(QStringLiteral("DB_EMAILC")), clBtnFace);
    EXPECT_FALSE(dm->qr_Item.FieldByName(QStringLiteral("TIPPGT"))->ReadOnly);
    EXPECT_TRUE(tela.Visivel(QStringLiteral("cbTipPgt")));
}

// An unknown key opens the partner search; leaving it without a choice changes nothing; with
// the external restriction check on, the search is never offered.
TEST_F(ClientePedidoTeste, PesquisaParceiro) {
    NV_REQUIRE_DB();
    Abre();
    QStringList pedidas;
    PesquisasCliente().LocalizaParceiro = [&](QString& f, QString& c, bool novo) {
        pedidas << f + c + (novo ? QStringLiteral("+") : QString());
        if (c == QStringLiteral("   999")) return false;
        f = QStringLiteral("001");
        c = QStringLiteral("   105");
        return true;
    };
    Digita(QStringLiteral("999"));
    EXPECT_EQ(pedidas, QStringList{QStringLiteral("001   999+")});
    EXPECT_FALSE(Rodou(QStringLiteral("AtualizaParceiro")));

    dialogos.script.Answers = {mrNo};
    pedido->cb_CodCliCustomDlg(QStringLiteral("cb_CodCli"));
    EXPECT_EQ(pedidas.last(), QStringLiteral("+"));
    EXPECT_EQ(Cab("CODCLI"), QStringLiteral("   105"));

    Sessao->ValidaClienteExterno = true;
    pedidas.clear();
    pedido->ConfirmaParceiro(QString(), QString());
    EXPECT_TRUE(pedidas.isEmpty());
}
