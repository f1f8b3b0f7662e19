// The order screen as a salesperson uses it: everything is typed into the window's boxes, lists
// and grid cells, with the keys and clicks of a user, and then read from the database.

#include "JanelaPedidoTeste.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "foundation/NVUFuncoes.h"
#include "lookups/NVDLCORD.h"
#include "lookups/NVFLCGRA.h"
#include "lookups/nvflcord.h"
#include "order/NVUDialogosItens.h"
#include "order/NVURegistroPedido.h"
#include "support/OrderFixture.h"

#include <QRegularExpression>

namespace {

// The window's state for a failed expectation.
std::string Estado(TJanelaPedido* j) {
    QWidget* f = QApplication::focusWidget();
    return "focus: " +
           (f ? f->objectName() + " (" + f->metaObject()->className() + ")" : QString("none")).toStdString() +
           " page: " + j->PaginaAtiva(QStringLiteral("Fichario")).toStdString();
}

} // namespace

// A quote as a salesperson keys it: F10 on the type the window opens with, the customer's code on "3 -
// Geral", three lines typed in the item grid (a reference, an EAN, the scale's weight label) with their
// quantities, the plan chosen in its list with an entry typed over, and "Salva DAV e Imprime" from
// the OK button's menu, the authorisation screen answered by typing. The rows in the database are
// what was typed.
TEST_F(JanelaPedidoTeste, ATypicalQuoteTypedIntoTheWindow) {
    NV_REQUIRE_DB();
    Ativa();
    menu->AbreTela(QStringLiteral("frmorder"));
    TJanelaPedido* j = janela();
    ASSERT_NE(j, nullptr);
    TDataSet& p = dm->qr_Pedido;

    // the window opens on the type DAV
    Clica(QStringLiteral("cbTipOrc"));
    ASSERT_EQ(j->Valor(QStringLiteral("cbTipOrc")), QStringLiteral("O")) << Estado(j);
    Tecla(Qt::Key_F10);
    ASSERT_EQ(p.State(), TDataSetState::dsInsert) << Mensagens().toStdString();

    // the customer, on "3 - Geral": its branch and its code
    DigitaCliente(QStringLiteral("12"));
    ASSERT_EQ(j->PaginaAtiva(QStringLiteral("Fichario")), QStringLiteral("FichaDados")) << Estado(j);
    EXPECT_EQ(p.FieldByName(QStringLiteral("CODCLI"))->AsString(), QStringLiteral("    12"));
    EXPECT_EQ(j->Texto(QStringLiteral("ed_NomeCliente")).trimmed(), QStringLiteral("MARIA DA SILVA"))
        << Mensagens().toStdString();

    // the lines, in the grid: the code, Enter up to the quantity, the quantity; Down for the next
    Tecla(Qt::Key_1, Qt::AltModifier);
    ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("REFPRO"));
    TwwDBGrid* g = j->Grade(QStringLiteral("gd_Item"));
    auto coluna = [&] { return g->Column(g->currentIndex().column()).FieldName; };
    auto linha = [&](const QString& codigo, const QString& quantidade) {
        EXPECT_EQ(coluna(), QStringLiteral("REFPRO")) << Estado(j);
        Escreve(codigo);
        Tecla(Qt::Key_Return);
        if (quantidade.isEmpty()) return;
        for (int i = 0; i < 6 && coluna() != QLatin1String("QTDITE"); ++i)
            Tecla(Qt::Key_Return);
        Escreve(quantidade);
        Tecla(Qt::Key_Return);
    };
    linha(QStringLiteral("ACR-BR-18"), QStringLiteral("3"));
    Tecla(Qt::Key_Down);
    linha(QStringLiteral("7891234567932"), QStringLiteral("2")); // the cement's EAN
    Tecla(Qt::Key_Down);
    linha(QStringLiteral("2100701025000"), QString()); // the scale's label: 2,500 kg of sand
    EXPECT_TRUE(dialogos.script.Messages.empty()) << Mensagens().toStdString();

    // the plan, chosen in its list on "4 - Parcelamentos", and the entry typed over the plan's
    Tecla(Qt::Key_4, Qt::AltModifier);
    Clica(QStringLiteral("cb_Plano"));
    Escreve(QStringLiteral("ENTRADA+"));
    EXPECT_EQ(p.FieldByName(QStringLiteral("FILCODPLA"))->AsString(), QStringLiteral("001 10"));
    Clica(QStringLiteral("ed_Entrada"));
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Escreve(QStringLiteral("100"));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(p.FieldByName(QStringLiteral("SINAL"))->AsFloat(), 100.0) << Mensagens().toStdString();

    // "Salva DAV e Imprime" > "Impressora Não-fiscal" from the OK button's menu (Alt+F12); the
    // seller keys the authorisation screen, the supervisor releases what needs him
    RegistraDialogosGravacao();
    const QString pdf = pasta.path() + QStringLiteral("/dav.pdf");
    DialogosGravacao().Imprime = [&](const TImpressaoPedido& i) { ImprimePedidoPdf(i, pdf); };
    struct Limpa {
        ~Limpa() { DialogosGravacao() = TDialogosGravacao{}; }
    } limpa;
    bool autorizacao = false;
    dialogos.script.OnModal = [&](QDialog* janela) {
        autorizacao = autorizacao || dynamic_cast<TfrmAutorizacao*>(janela);
        return DigitaAutorizacao(janela);
    };
    SalvaDAVEImprime();
    EXPECT_TRUE(autorizacao);

    // the save tells the number of the document it stored
    const QRegularExpressionMatch gravado =
        QRegularExpression(QStringLiteral("^DAV (\\d{8}) gravado\\.$")).match(Mensagens());
    ASSERT_TRUE(gravado.hasMatch()) << Mensagens().toStdString();
    const QString numero = gravado.captured(1);
    const std::vector<std::pair<QString, QVariant>> chave{{"C", "001"}, {"T", "O"}, {"N", numero}};
    const auto armazenado = [&](const char* sql) {
        return Db.SelectValue(QLatin1String(sql), chave).toString();
    };
    EXPECT_EQ(armazenado("SELECT CONCAT(FILPGT, CODPGT, '|', SINAL, '|', QTDPAR) FROM TT_ORC"
                         " WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"),
              QStringLiteral("001 10|100.00|2"));
    EXPECT_EQ(
        armazenado("SELECT STRING_AGG(CONCAT(TRIM(GRA.REFPRO), 'x', IOR.QTDITE), ' ' ORDER BY IOR.NUMITE)"
                   "  FROM TT_IOR IOR JOIN TT_GRA GRA USING (FILMAT, CODMAT, CODCOR, CODTAM)"
                   " WHERE IOR.CODFIL = :C AND IOR.TIPPED = :T AND IOR.NUMPED = :N"),
        QStringLiteral("ACR-BR-18x3.0000 CIMENTO-50x2.0000 00701x2.5000"));
    EXPECT_EQ(armazenado("SELECT CONCAT(COUNT(*), '|', SUM(P.VLRPAR) - MAX(O.VLRTOT)) FROM TT_POR P"
                         "  JOIN TT_ORC O USING (CODFIL, TIPPED, NUMPED)"
                         " WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"),
              QStringLiteral("3|0.00"))
        << "the entry and two instalments pay the whole";
    EXPECT_TRUE(QFile::exists(pdf)) << "the DAV printed";
}

// The code cell of a new line: a code that names no product is answered and its line goes; a
// code left with Esc looks nothing up; F4 on the cell (not being edited) opens the product search.
TEST_F(JanelaPedidoTeste, TheCodeCellAnswersWhatIsTypedIntoIt) {
    NV_REQUIRE_DB();
    Ativa();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    Tecla(Qt::Key_F10);
    TDataSet& itens = dm->qr_Item;
    Tecla(Qt::Key_1, Qt::AltModifier);
    ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("REFPRO"));
    Escreve(QStringLiteral("NAO-EXISTE-99"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Mensagens(), QStringLiteral("Nenhum produto foi encontrado com este código!"));
    EXPECT_TRUE(itens.IsEmpty() ||
                itens.FieldByName(QStringLiteral("CODMAT"))->AsString().trimmed().isEmpty());

    dialogos.script.Messages.clear();
    if (j->Grade(QStringLiteral("gd_Item"))->model()->rowCount() == 0) Tecla(Qt::Key_Down);
    ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("REFPRO"));
    Escreve(QStringLiteral("CIMENTO-50"));
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(dialogos.script.Messages.empty()) << Mensagens().toStdString();
    EXPECT_TRUE(itens.FieldByName(QStringLiteral("CODMAT"))->AsString().trimmed().isEmpty())
        << "a code left with Esc brings no product";

    // F4 on the code cell (not being edited) opens the line's product search
    rastro = true;
    QFile::remove(TLogPedido::ArquivoLog(Clock().Now().date()));
    Tecla(Qt::Key_F4);
    rastro = false;
    EXPECT_TRUE(Rodou(PassosDoRastro(), QStringLiteral("ed_CodigoCustomDlg"))) << Estado(j);
}

// The discount typed on "4 - Parcelamentos": 5 in "Desconto (%)" gives the value, then 10,00 in
// "Desconto" gives the percentage; the totals follow, and the stored document carries them.
TEST_F(JanelaPedidoTeste, TheDiscountTypedInPercentThenInValue) {
    NV_REQUIRE_DB();
    Ativa();
    TJanelaPedido* j = NovoComUmaLinha(QStringLiteral("ACR-BR-18"), QStringLiteral("2"));
    ASSERT_NE(j, nullptr);
    TDataSet& p = dm->qr_Pedido;
    ASSERT_TRUE(dialogos.script.Messages.empty()) << Mensagens().toStdString();

    Tecla(Qt::Key_4, Qt::AltModifier);
    Clica(QStringLiteral("cb_Plano"));
    Escreve(QStringLiteral("A VISTA"));
    ASSERT_EQ(p.FieldByName(QStringLiteral("FILCODPLA"))->AsString(), QStringLiteral("001  1"));
    const double produtos = p.FieldByName(QStringLiteral("TOTITE"))->AsFloat();
    ASSERT_GT(produtos, 0);
    auto digita = [&](const char* caixa, const char* texto) {
        Clica(QLatin1String(caixa));
        Tecla(Qt::Key_A, Qt::ControlModifier);
        Escreve(QLatin1String(texto));
        Tecla(Qt::Key_Tab);
    };
    digita("ed_DescontoPer2", "5");
    EXPECT_NEAR(p.FieldByName(QStringLiteral("VLRDES_DESC"))->AsFloat(), produtos * 0.05, 0.005)
        << Mensagens().toStdString();
    EXPECT_EQ(j->Texto(QStringLiteral("ed_DescontoPer")), j->Texto(QStringLiteral("ed_DescontoPer2")))
        << "both pages show the one field";
    dialogos.script.Answers = {mrYes}; // beyond the plan's own discount: the seller goes on
    digita("ed_Desconto2", "10,00");
    EXPECT_DOUBLE_EQ(p.FieldByName(QStringLiteral("VLRDES_DESC"))->AsFloat(), 10.0);
    EXPECT_NEAR(p.FieldByName(QStringLiteral("TAXDES_DESC"))->AsFloat(), 10.0 / produtos * 100, 0.0001);
    EXPECT_NEAR(p.FieldByName(QStringLiteral("VLRTOT"))->AsFloat(), produtos - 10.0, 0.005);
    dialogos.script.Messages.clear();

    Tecla(Qt::Key_F12);
    const QRegularExpressionMatch gravado =
        QRegularExpression(QStringLiteral("DAV (\\d{8}) gravado\\.")).match(Mensagens());
    ASSERT_TRUE(gravado.hasMatch()) << Mensagens().toStdString();
    const std::vector<std::pair<QString, QVariant>> chave{{QStringLiteral("N"), gravado.captured(1)},
                                                          {QStringLiteral("P"), produtos - 10}};
    EXPECT_EQ(Db.SelectValue(QStringLiteral("SELECT CONCAT(VLRDES, '|', ROUND(VLRTOT - :P, 2)) FROM TT_ORC"
                                            " WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = :N"),
                             chave)
                  .toString(),
              QStringLiteral("-10.00|0.00"));
}

// A stored DAV reopened by typing its number in the number box, and again from the DAV search (F4):
// its lines show in the grid.
TEST_F(JanelaPedidoTeste, AStoredDavReopensByItsNumberAndFromTheSearch) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 2;
    d.CODCLI = QStringLiteral("    20");
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    TdmAchaOrd dmBusca(&geral->Db);
    TfrmAchaOrd busca(&dmBusca);
    RegistraBuscasPedido();
    Ativa();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    TDataSet& p = dm->qr_Pedido;
    TwwDBGrid* g = j->Grade(QStringLiteral("gd_Item"));

    // the number typed as the seller reads it: without its zeros
    // the first number typed on this workstation asks to regenerate its price settings: Yes
    dialogos.script.Answers = {mrYes};
    Clica(QStringLiteral("EditCodigo"));
    Escreve(k.NUMPED.mid(k.NUMPED.indexOf(QRegularExpression(QStringLiteral("[1-9]")))));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(p.FieldByName(QStringLiteral("NUMPED"))->AsString(), k.NUMPED) << Mensagens().toStdString();
    EXPECT_EQ(j->Texto(QStringLiteral("EditCodigo")), k.NUMPED);
    EXPECT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(dialogos.script.Messages.size(), 1u) << Mensagens().toStdString();
    dialogos.script.Messages.clear();

    // Esc leaves it (the question's safe answer is No); F4 finds it again among the day's
    dialogos.script.Answers = {mrYes};
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(p.IsEmpty() || p.FieldByName(QStringLiteral("NUMPED"))->AsString().isEmpty())
        << Mensagens().toStdString();
    bool mostrou = false;
    dialogos.script.OnModal = [&](QDialog* janela) {
        auto* f = dynamic_cast<TfrmAchaOrd*>(janela);
        if (!f) return int(mrCancel);
        mostrou = true;
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        QTest::mouseClick(f->btPesquisar, Qt::LeftButton);
        // the day's documents are listed: a click on the one wanted, F12
        TwwDBGrid* lista = f->gdPedido;
        const int coluna = lista->ColumnIndex(QStringLiteral("LPNPED"));
        int linha = -1;
        for (int r = 0; r < lista->model()->rowCount() && coluna >= 0; ++r)
            if (lista->model()->index(r, coluna).data().toString() == QStringLiteral("00") + k.NUMPED)
                linha = r;
        EXPECT_GE(linha, 0) << "the stored DAV is among the day's";
        if (linha >= 0) {
            const QModelIndex i = lista->model()->index(linha, coluna);
            lista->scrollTo(i);
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier,
                              lista->visualRect(i).center());
        }
        Tecla(Qt::Key_F12);
        return f->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    Tecla(Qt::Key_F4);
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(p.FieldByName(QStringLiteral("NUMPED"))->AsString(), k.NUMPED) << Mensagens().toStdString();
    EXPECT_EQ(g->model()->rowCount(), 2);
}

namespace {

// A box of the window, the page that shows it, what the user types and what its field then holds.
struct TCaixaDigitada {
    const char* Controle;
    Qt::Key Pagina; // Alt and this key show the page
    const char* Texto;
    const char* Campo;
    const char* Esperado;
    bool NaLinha = false; // the field is the current item line's
};

// The boxes the seller types into, with a value each takes as typed.
const TCaixaDigitada kCaixas[] = {
    {"re_Observ", Qt::Key_1, "Lata amassada", "OBSERV_ITEM", "Lata amassada", true},
    {"DBDOCNFP", Qt::Key_3, "12345678909", "DOCNFP", "12345678909"},
    {"meObs", Qt::Key_9, "Entregar pela manhã", "OBSERV", "Entregar pela manhã"},
    {"meObsOrc", Qt::Key_0, "Cliente volta na sexta", "OBSORC", "Cliente volta na sexta"},
    {"ed_Acrescimo", Qt::Key_3, "5,00", "VLRDES_ACRE", "5"},
    {"ed_Desconto", Qt::Key_3, "2,00", "VLRDES_DESC", "2"},
    {"ed_PriPar", Qt::Key_4, "30/01/2027", "DATPRI", "30/01/2027"},
    {"ed_SegPar", Qt::Key_4, "28/02/2027", "DATSEG", "28/02/2027"},
    {"ed_Vezes", Qt::Key_4, "3", "QTDPAR", "3"},
    {"DBNOMCLI", Qt::Key_O, "JOÃO COMPRADOR", "CLI_SEM_CADASTRO", "JOÃO COMPRADOR"},
    {"DBDDDCLI", Qt::Key_O, "11", "DDDCLI", "11"},
    {"DBTELCLI", Qt::Key_O, "999998888", "TELCLI", "999998888"},
    {"DB_EMAILC", Qt::Key_O, "joao@exemplo.com", "EMAILC", "joao@exemplo.com"},
    {"DBNUMVOL", Qt::Key_O, "3", "NUMVOL", "3"},
    {"DBMARCA", Qt::Key_O, "NORVEL", "MARCAS", "NORVEL"},
    {"DBNUMERACAO", Qt::Key_O, "1 A 3", "DESVOL", "1 A 3"},
    {"db_NUMPEDCOM", Qt::Key_O, "PC-4455", "NUMPEDCOM", "PC-4455"},
};

// The typing boxes bound to a field that this table leaves out, and why: each has its own test
// or is hidden on the demo's configuration.
const std::map<QString, const char*> kCaixasFora = {
    {"cb_CodCli", "the customer's code (the typical quote)"},
    {"ed_DescontoPer", "the discount's percentage (its own test)"},
    {"ed_DescontoPer2", "the discount's percentage (its own test)"},
    {"ed_Desconto2", "the discount (its own test)"},
    {"ed_AcrescimoPer", "the percentages follow the values"},
    {"ed_AcrescimoPer2", "the percentages follow the values"},
    {"ed_Acrescimo2", "the same field as ed_Acrescimo"},
    {"ed_Saldo", "the instalment value follows the count"},
    {"ed_QtdParEnt", "the entry instalments: plans with instalments in the entry only"},
    {"ed_Total", "the total follows the document"},
    {"ed_Placas", "the plate is checked against its owner (its own test)"},
    {"ed_KM", "vehicle stores only"},
    {"ed_Entrada", "the entry takes the instalments' rounding (the payment tests)"},
    {"ed_Frete", "shown when the store's menu preference uses freight"},
    {"ed_Entrega", "the delivery forecast follows the delivery type"},
    {"ed_Adiantamento", "shown only for PAF photo stores"},
    {"DBCODGUI", "a key confirmed by its search"},
    {"DBCODTRA", "a key confirmed by its search"},
    {"DBPLACAT", "a plate confirmed by its search"},
    {"DBMSGVPE", "the lost-sale group is hidden"},
    {"re_OBSERV_SRV", "an additional service's note: with an additional service only"},
    {"dbQTDITE", "the pharmacy panel: pharmacies only"},
    {"dbAPLICA", "the pharmacy panel: pharmacies only"},
    {"dbREPETE", "the pharmacy panel: pharmacies only"},
};

} // namespace

// Every box of the window that a seller types into takes the typed text into its field.
TEST_F(JanelaPedidoTeste, EveryBoxTakesWhatIsTypedIntoIt) {
    NV_REQUIRE_DB();
    // every editable box bound to a field is in the table or among those left out with a reason
    for (const TControlePedido& c : ControlesPedido()) {
        if ((c.Tipo != TTipoControle::Edicao && c.Tipo != TTipoControle::Memo) || c.Fonte.isEmpty() ||
            c.SoLeitura || !c.Grade.isEmpty())
            continue;
        const bool naTabela =
            std::any_of(std::begin(kCaixas), std::end(kCaixas),
                        [&](const TCaixaDigitada& x) { return c.Nome == QLatin1String(x.Controle); });
        EXPECT_TRUE(naTabela || kCaixasFora.count(c.Nome)) << c.Nome.toStdString();
    }

    Ativa();
    TJanelaPedido* j = NovoComUmaLinha(QStringLiteral("ACR-BR-18"), QStringLiteral("2"));
    ASSERT_NE(j, nullptr);
    TDataSet& p = dm->qr_Pedido;
    Tecla(Qt::Key_4, Qt::AltModifier);
    Clica(QStringLiteral("cb_Plano"));
    Escreve(QStringLiteral("ESPECIAL")); // instalments typed freely
    ASSERT_EQ(p.FieldByName(QStringLiteral("FILCODPLA"))->AsString(), QStringLiteral("001 13"));
    dialogos.script.Messages.clear();

    for (const TCaixaDigitada& c : kCaixas) {
        Tecla(c.Pagina, Qt::AltModifier);
        auto* w = j->Controle<QWidget>(QLatin1String(c.Controle));
        ASSERT_NE(w, nullptr) << c.Controle;
        if (!c.NaLinha) {
            EXPECT_TRUE(w->isVisible() && w->isEnabled()) << c.Controle;
        }
        if (c.NaLinha) {
            ClicaCelula(QStringLiteral("gd_Item"), 0, QLatin1String(c.Campo));
        } else {
            Clica(QLatin1String(c.Controle));
        }
        Tecla(Qt::Key_A, Qt::ControlModifier);
        dialogos.script.Answers = {mrYes, mrYes}; // beyond a plan's limits: the seller goes on
        Escreve(QString::fromUtf8(c.Texto));
        Tecla(Qt::Key_Tab);
        TField* f = (c.NaLinha ? dm->qr_Item : p).FieldByName(QLatin1String(c.Campo));
        const QString valor = f->DataType == TFieldType::ftDate || f->DataType == TFieldType::ftDateTime
                                  ? f->AsDateTime().toString(QStringLiteral("dd/MM/yyyy"))
                                  : f->AsString().trimmed();
        EXPECT_EQ(valor, QString::fromUtf8(c.Esperado)) << c.Controle << ": " << Mensagens().toStdString();
        dialogos.script.Messages.clear();
    }
}

// The customer at his credit limit keyed into the window with keys only: "Sim" to his default plan brings his
// instalment plan without a request; the save stops at the credit restriction and the
// authorisation screen lists it; the supervisor's code and password typed there release it, the
// seller stays the document's, and TT_AUT keeps the release.
TEST_F(JanelaPedidoTeste, TheCreditLimitCustomerIsReleasedByTheSupervisorsPasswordTypedIn) {
    NV_REQUIRE_DB();
    Sessao->FilialUsuario = QStringLiteral("001"); // the seller logged in, as the login makes him
    Sessao->CodigoUsuario = QStringLiteral("  2");
    Ativa();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    TDataSet& p = dm->qr_Pedido;
    Tecla(Qt::Key_F10);
    ASSERT_EQ(p.State(), TDataSetState::dsInsert) << Mensagens().toStdString();

    // keys only: Alt+3 shows "3 - Geral" with its first control focused, Tab up to the code
    Tecla(Qt::Key_3, Qt::AltModifier);
    ASSERT_NE(Foco(), nullptr);
    EXPECT_EQ(Foco()->objectName(), QStringLiteral("CB_SERIE")) << Estado(j);
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco()->objectName(), QStringLiteral("cb_CodCli")) << Estado(j);
    dialogos.script.Answers = {mrYes}; // his own plan
    Escreve(QStringLiteral("107"));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Mensagens(), QStringLiteral("Deseja usar o plano padrão do cliente?"));
    EXPECT_EQ(p.FieldByName(QStringLiteral("FILCODPLA"))->AsString(), QStringLiteral("001 12"));
    dialogos.script.Messages.clear();

    // Alt+1 puts the focus in the grid; the code typed goes into the waiting line's code cell,
    // and the quantity typed on the description (which cannot be edited) into the quantity
    Tecla(Qt::Key_1, Qt::AltModifier);
    Escreve(QStringLiteral("CIMENTO-50"));
    Tecla(Qt::Key_Return);
    Escreve(QStringLiteral("3"));
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(dialogos.script.Messages.empty()) << Mensagens().toStdString();
    EXPECT_EQ(dm->qr_Item.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed(),
              QStringLiteral("CIMENTO-50"));
    EXPECT_EQ(dm->qr_Item.FieldByName(QStringLiteral("QTDITE"))->AsFloat(), 3.0);
    const QString numero = p.FieldByName(QStringLiteral("NUMPED"))->AsString();
    ASSERT_FALSE(numero.isEmpty());

    RegistraDialogosGravacao();
    struct Limpa {
        ~Limpa() { DialogosGravacao() = TDialogosGravacao{}; }
    } limpa;
    QStringList pedidos;
    bool supervisorVisivel = false;
    dialogos.script.OnModal = [&](QDialog* janela) {
        auto* f = dynamic_cast<TfrmAutorizacao*>(janela);
        if (!f) return int(mrCancel);
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        TDataSet& a = j->Pedido().dmAutorizacao().qrAUT;
        for (a.First(); !a.Eof(); a.Next())
            pedidos << a.FieldByName(QStringLiteral("TIPAUT"))->AsString() + QLatin1Char('|') +
                           a.FieldByName(QStringLiteral("COMPLE"))->AsString();
        // the seller is offered; the screen opens on the supervisor, Enter goes past his name to
        // the password
        EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("edVendedor"))->text(), QStringLiteral("VENDEDOR"));
        supervisorVisivel = f->findChild<QLineEdit*>(QStringLiteral("edSupervisor"))->isVisible();
        auto digita = [&](const char* caixa, const char* texto) {
            EXPECT_EQ(Foco() ? Foco()->objectName() : QString(), QLatin1String(caixa));
            Escreve(QLatin1String(texto));
            Tecla(Qt::Key_Return);
        };
        digita("edSupervisor", "SUPERVISOR");
        digita("edSenha", "supervisor");
        Tecla(Qt::Key_F10);
        return f->result();
    };
    // the first F12 brings the instalments and taxes of his plan up to date and asks to check them
    Tecla(Qt::Key_F12);
    EXPECT_EQ(Mensagens(),
              QStringLiteral("Os dados do Plano de Pagamento e Impostos estavam desatualizados e foram "
                             "recalculados. Confira se estão corretos e grave novamente."));
    EXPECT_TRUE(pedidos.isEmpty());
    dialogos.script.Messages.clear();
    Tecla(Qt::Key_F12);
    ASSERT_EQ(pedidos.size(), 1) << Mensagens().toStdString();
    // the amounts written the Brazilian way by the server
    EXPECT_TRUE(pedidos[0].startsWith(QStringLiteral(
        "12|LIMITE DE CRÉDITO EXCEDIDO. Limite: 1.000,00. Dívida atual: 950,00. Novo valor: 1.0")))
        << pedidos[0].toStdString();
    EXPECT_TRUE(supervisorVisivel);
    EXPECT_EQ(Mensagens(), QStringLiteral("DAV %1 gravado.").arg(numero));
    const std::vector<std::pair<QString, QVariant>> chave{{"C", "001"}, {"T", "O"}, {"N", numero}};
    EXPECT_EQ(Db.SelectValue(
                    QStringLiteral("SELECT STRING_AGG(CONCAT(TIPAUT, '|', FLGEST, '|', FILUSU, CODUSU, '|',"
                                   "                        DATAUT = DATOPE), ',')"
                                   "  FROM TT_AUT WHERE FILPED = :C AND TIPPED = :T AND NUMPED = :N"),
                    chave)
                  .toString(),
              QStringLiteral("12|A|001  3|t"))
        << "released by the supervisor, when it was saved";
    EXPECT_EQ(
        Db.SelectValue(QStringLiteral("SELECT CONCAT(APROVA, '|', FILVEN, CODVEN, '|', CODPGT) FROM TT_ORC"
                                      " WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N"),
                       chave)
            .toString(),
        QStringLiteral("A|001  2| 12"));
}

// The line's observation typed in its cell and kept with "Salvar e Sair" (Ctrl+Enter): the text
// goes into the line and the focus back to the item grid; Ctrl+Enter again changes nothing.
TEST_F(JanelaPedidoTeste, TheLineObservationIsKeptWithSaveAndExit) {
    NV_REQUIRE_DB();
    Ativa();
    TJanelaPedido* j = NovoComUmaLinha(QStringLiteral("ACR-BR-18"), QStringLiteral("2"));
    ASSERT_NE(j, nullptr);
    ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("OBSERV_ITEM"));
    Escreve(QStringLiteral("Cor conferida"));
    ASSERT_NE(Foco(), nullptr);
    EXPECT_EQ(Foco()->objectName(), QStringLiteral("re_Observ"));
    Tecla(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dm->qr_Item.FieldByName(QStringLiteral("OBSERV_ITEM"))->AsString(),
              QStringLiteral("Cor conferida"))
        << Mensagens().toStdString();
    ASSERT_NE(Foco(), nullptr);
    EXPECT_EQ(Foco()->objectName(), QStringLiteral("gd_Item"));
    EXPECT_TRUE(dialogos.script.Messages.empty()) << Mensagens().toStdString();
}

// Down on the item grid's last line appends a line only once that line has its quantity: a code
// typed and left without quantity keeps the grid at one line; the quantity typed, Down appends.
TEST_F(JanelaPedidoTeste, DownAppendsALineOnlyAfterTheLastOneHasItsQuantity) {
    NV_REQUIRE_DB();
    Ativa();
    TJanelaPedido* j = NovoNaCelulaDoCodigo();
    ASSERT_NE(j, nullptr);
    TwwDBGrid* g = j->Grade(QStringLiteral("gd_Item"));
    ASSERT_NE(g, nullptr);
    auto coluna = [&] { return g->Column(g->currentIndex().column()).FieldName; };
    Escreve(QStringLiteral("ACR-BR-18"));
    Tecla(Qt::Key_Return);
    for (int i = 0; i < 6 && coluna() != QLatin1String("QTDITE"); ++i)
        Tecla(Qt::Key_Return);
    ASSERT_EQ(coluna(), QStringLiteral("QTDITE")) << Estado(j);
    Tecla(Qt::Key_Down);
    EXPECT_EQ(g->model()->rowCount(), 1) << "no new line while the last one has no quantity";
    ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("QTDITE"));
    Escreve(QStringLiteral("2"));
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Down);
    EXPECT_EQ(g->model()->rowCount(), 2) << Mensagens().toStdString();
}

namespace {

// A box that shows a value, what is typed into it after a click at its left, middle and right,
// and what its field holds after each.
struct TCaixaClicada {
    const char* Controle;
    Qt::Key Pagina; // Alt and this key show the page
    const char* Campo;
    const char* Textos[3];
    const char* Esperados[3];
    TModalResult Resposta; // to the questions the change asks
};

const TCaixaClicada kCaixasClicadas[] = {
    // the consumer customer "     1" that F10 puts on the document, then the customers typed
    // (108: the consumer of Bahia)
    {"cb_CodCli", Qt::Key_3, "CODCLI", {"12", "108", "12"}, {"12", "108", "12"}, mrNo},
    {"ed_DescontoPer2", Qt::Key_4, "TAXDES_DESC", {"5", "3", "7"}, {"5", "3", "7"}, mrYes},
    {"ed_Desconto2", Qt::Key_4, "VLRDES_DESC", {"4", "6", "2"}, {"4", "6", "2"}, mrYes},
    {"ed_DescontoPer", Qt::Key_3, "TAXDES_DESC", {"5", "3", "7"}, {"5", "3", "7"}, mrYes},
    {"ed_Desconto", Qt::Key_3, "VLRDES_DESC", {"4", "6", "2"}, {"4", "6", "2"}, mrYes},
};

} // namespace

// A code or number box that shows a value (the codes right-aligned with blanks), clicked anywhere
// and typed into, takes what was typed, not the value with the typing added to it or dropped.
TEST_F(JanelaPedidoTeste, ABoxWithAValueClickedAnywhereTakesWhatIsTyped) {
    NV_REQUIRE_DB();
    Ativa();
    TJanelaPedido* j = NovoComUmaLinha(QStringLiteral("ACR-BR-18"), QStringLiteral("2"));
    ASSERT_NE(j, nullptr);
    TDataSet& p = dm->qr_Pedido;
    ASSERT_EQ(p.FieldByName(QStringLiteral("CODCLI"))->AsString(), QStringLiteral("     1"));
    Tecla(Qt::Key_4, Qt::AltModifier);
    Clica(QStringLiteral("cb_Plano"));
    Escreve(QStringLiteral("A VISTA"));
    dialogos.script.Messages.clear();

    for (const TCaixaClicada& c : kCaixasClicadas) {
        for (int i = 0; i < 3; ++i) {
            Tecla(c.Pagina, Qt::AltModifier);
            auto* w = j->Controle<QLineEdit>(QLatin1String(c.Controle));
            ASSERT_NE(w, nullptr) << c.Controle;
            ASSERT_FALSE(w->text().isEmpty()) << c.Controle << " shows a value";
            const int x[] = {2, w->width() / 2, w->width() - 4};
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(x[i], w->height() / 2));
            ASSERT_TRUE(w->hasFocus()) << c.Controle;
            dialogos.script.Answers = {c.Resposta, c.Resposta, c.Resposta};
            Escreve(QLatin1String(c.Textos[i]));
            Tecla(Qt::Key_Tab);
            TField* f = p.FieldByName(QLatin1String(c.Campo));
            const QString valor = f->DataType == TFieldType::ftString
                                      ? f->AsString().trimmed()
                                      : QString::number(ArredondaDecimais(f->AsFloat(), 1));
            EXPECT_EQ(valor, QLatin1String(c.Esperados[i]))
                << c.Controle << " clicked at " << x[i] << ": " << Mensagens().toStdString();
            dialogos.script.Messages.clear();
        }
    }
    // a box that has the focus already (the program gave it: a page shown, a message closed),
    // clicked and typed into: the typing replaces its value
    Tecla(Qt::Key_4, Qt::AltModifier);
    auto* percentual = j->Controle<QLineEdit>(QStringLiteral("ed_DescontoPer2"));
    ASSERT_NE(percentual, nullptr);
    percentual->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(percentual->hasFocus());
    QTest::mouseClick(percentual, Qt::LeftButton, Qt::NoModifier,
                      QPoint(percentual->width() / 2, percentual->height() / 2));
    dialogos.script.Answers = {mrYes, mrYes, mrYes};
    Escreve(QStringLiteral("4"));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(QString::number(ArredondaDecimais(p.FieldByName(QStringLiteral("TAXDES_DESC"))->AsFloat(), 1)),
              QStringLiteral("4"))
        << Mensagens().toStdString();
    EXPECT_EQ(p.FieldByName(QStringLiteral("CODCLI"))->AsString(), QStringLiteral("    12"))
        << "the stored code stays right-aligned";
    EXPECT_EQ(j->Texto(QStringLiteral("ed_NomeCliente")).trimmed(), QStringLiteral("MARIA DA SILVA"));
}

// The lines typed on a new document are numbered from 1 as they are stored, and the item page shows
// one "Quantidade total:", their sum, once it has lines.
TEST_F(JanelaPedidoTeste, TypedLinesAreNumberedAsStoredAndTheQuantityKeepsItsCaption) {
    NV_REQUIRE_DB();
    Ativa();
    TJanelaPedido* j = NovoComUmaLinha(QStringLiteral("ACR-BR-18"), QStringLiteral("1"));
    ASSERT_NE(j, nullptr);
    Tecla(Qt::Key_Down);
    DigitaLinha(QStringLiteral("CIMENTO-50"), QStringLiteral("1"));
    Tecla(Qt::Key_Down);
    DigitaLinha(QStringLiteral("CREPE-48"), QStringLiteral("1"));
    Tecla(Qt::Key_4, Qt::AltModifier);
    Tecla(Qt::Key_1, Qt::AltModifier);
    QStringList numeros;
    TDataSet& it = dm->qr_Item;
    for (it.First(); !it.Eof(); it.Next())
        numeros << it.FieldByName(QStringLiteral("NUMITE"))->AsString() + QLatin1Char(':') +
                       it.FieldByName(QStringLiteral("ORDITE"))->AsString();
    EXPECT_EQ(numeros, (QStringList{"1:1", "2:2", "3:3"}));
    TwwDBGrid* g = j->Grade(QStringLiteral("gd_Item"));
    QStringList mostrados;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        mostrados << g->model()->headerData(r, Qt::Vertical).toString();
    EXPECT_TRUE(mostrados.isEmpty() || mostrados == (QStringList{"1", "2", "3"}))
        << mostrados.join(',').toStdString();
    // one caption, the lines' sum beside it (a table that asks for the total typed shows that box)
    QStringList legendas;
    for (QLabel* l : j->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Quantidade total")) && l->isVisible())
            legendas << l->buddy()->objectName();
    EXPECT_EQ(legendas, QStringList{QStringLiteral("DBTOTQTDITE")});
    EXPECT_EQ(j->Texto(QStringLiteral("DBTOTQTDITE")), QStringLiteral("3,0000"));
}

// The customer chosen first on "3 - Geral", then the lines typed on "1 - Itens": the waiting line
// takes the first product, and the lines are numbered from 1 on the screen as they are stored.
TEST_F(JanelaPedidoTeste, LinesTypedAfterTheCustomerAreNumberedFromOne) {
    NV_REQUIRE_DB();
    Ativa();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    Tecla(Qt::Key_F10);
    DigitaCliente(QStringLiteral("12"));
    ASSERT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("CODCLI"))->AsString(), QStringLiteral("    12"))
        << Mensagens().toStdString();
    Tecla(Qt::Key_1, Qt::AltModifier);
    ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("REFPRO"));
    DigitaLinha(QStringLiteral("ACR-BR-18"), QStringLiteral("1"));
    Tecla(Qt::Key_Down);
    DigitaLinha(QStringLiteral("CIMENTO-50"), QStringLiteral("1"));
    QStringList linhas;
    TDataSet& it = dm->qr_Item;
    for (it.First(); !it.Eof(); it.Next())
        linhas << it.FieldByName(QStringLiteral("NUMITE"))->AsString() + QLatin1Char(':') +
                      it.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed();
    EXPECT_EQ(linhas, (QStringList{"1:ACR-BR-18", "2:CIMENTO-50"})) << Mensagens().toStdString();
    TwwDBGrid* g = j->Grade(QStringLiteral("gd_Item"));
    QStringList mostrados;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        mostrados
            << g->model()->data(g->model()->index(r, g->ColumnIndex(QStringLiteral("ORDITE")))).toString() +
                   QLatin1Char(':') +
                   g->model()
                       ->data(g->model()->index(r, g->ColumnIndex(QStringLiteral("REFPRO"))))
                       .toString()
                       .trimmed();
    EXPECT_EQ(mostrados, (QStringList{"1:ACR-BR-18", "2:CIMENTO-50"}));
}

// Products taken from the grade search (F4 in the code cell of a new document's waiting line): the
// waiting line takes the first, the lines are numbered 1 and 2, and "Total:" below the grid follows.
TEST_F(JanelaPedidoTeste, LinesFromTheGradeSearchTakeTheWaitingLineAndTheTotalFollows) {
    NV_REQUIRE_DB();
    const TDialogosItens anteriores = DialogosItens();
    struct Volta {
        TDialogosItens a;
        ~Volta() { DialogosItens() = a; }
    } volta{anteriores};
    DialogosItens().SelecionaItens = [](const TPedidoGrade&, QStringList& r, QStringList& q) {
        r = {QStringLiteral("ACR-BR-18"), QStringLiteral("CIMENTO-50")};
        q = {QStringLiteral("1"), QStringLiteral("2")};
        return true;
    };
    Ativa();
    TJanelaPedido* j = NovoNaCelulaDoCodigo();
    ASSERT_NE(j, nullptr);
    j->Pedido().ConfirmaGra(QString(), 1); // what F4 in the cell runs once the search answered
    QStringList linhas;
    double total = 0;
    TDataSet& it = dm->qr_Item;
    for (it.First(); !it.Eof(); it.Next()) {
        linhas << it.FieldByName(QStringLiteral("NUMITE"))->AsString() + QLatin1Char(':') +
                      it.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed();
        total += it.FieldByName(QStringLiteral("VLRCUS"))->AsFloat();
    }
    EXPECT_EQ(linhas, (QStringList{"1:ACR-BR-18", "2:CIMENTO-50"})) << Mensagens().toStdString();
    EXPECT_EQ(j->Texto(QStringLiteral("DBTOTITESUB")).trimmed(),
              FormatFloat(QStringLiteral("#,##0.00"), total));
}

// F4 in the code cell of a new line opens "Pesquisa grade" ready for the product's name: typed at
// once, without a click, it goes into the name's "Inicia com"; F4 searches and Enter brings the
// item to the line. Opened again on the next line, the name typed replaces the last search's.
TEST_F(JanelaPedidoTeste, TheGradeSearchOpensWithTheNameBoxReadyForTyping) {
    NV_REQUIRE_DB();
    RegistraDialogosItens(); // the grade search the program opens on F4
    Ativa();
    TJanelaPedido* j = NovoNaCelulaDoCodigo();
    ASSERT_NE(j, nullptr);
    if (j->Grade(QStringLiteral("gd_Item"))->model()->rowCount() == 0) Tecla(Qt::Key_Down);
    struct TBusca {
        QString Foco, Nome;
    };
    std::vector<TBusca> buscas;
    auto busca = [&](const QString& Nome) {
        dialogos.script.OnModal = [&, Nome](QDialog* janela) {
            auto* f = dynamic_cast<TfrmAchaGra*>(janela);
            if (!f) return int(mrCancel);
            janela->show();
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClicks(foco ? foco : f, Nome);
            buscas.push_back({foco ? foco->objectName() : QStringLiteral("none"), f->edGradeInicia->text()});
            TeclaNoFoco(f, Qt::Key_F4);
            TeclaNoFoco(f, Qt::Key_Return);
            return f->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        };
        Tecla(Qt::Key_F4);
        dialogos.script.OnModal = nullptr;
        // the search closed: the desktop gives the main window back its activation
        if (QApplication::activeWindow() != menu.get()) QApplication::setActiveWindow(menu.get());
        return dm->qr_Item.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed();
    };
    EXPECT_EQ(busca(QStringLiteral("ROLO DE")), QStringLiteral("ROLO-23")) << Mensagens().toStdString();
    Tecla(Qt::Key_Down);
    EXPECT_EQ(busca(QStringLiteral("CIMENTO")), QStringLiteral("CIMENTO-50")) << Mensagens().toStdString();
    ASSERT_EQ(buscas.size(), 2u);
    for (const TBusca& b : buscas)
        EXPECT_EQ(b.Foco, QStringLiteral("edGradeInicia"));
    EXPECT_EQ(buscas[0].Nome, QStringLiteral("ROLO DE"));
    EXPECT_EQ(buscas[1].Nome, QStringLiteral("CIMENTO"));
    EXPECT_EQ(dm->qr_Item.RecordCount(), 2);
}

// Page "3 - Geral" shows the document's amounts as money ("1.234,56"); page "4 - Parcelamentos"
// offers the finance companies, the payment types and the current accounts to choose from. (The
// boxes' room at 1366x768 is checked by the layout test of the screens.)
TEST_F(JanelaPedidoTeste, TheGeneralPageShowsItsAmountsAsMoneyAndThePaymentListsAreFilled) {
    NV_REQUIRE_DB();
    Ativa();
    TJanelaPedido* j = NovoComUmaLinha(QStringLiteral("ACR-BR-18"), QStringLiteral("3"));
    ASSERT_NE(j, nullptr);
    Tecla(Qt::Key_3, Qt::AltModifier);
    const QRegularExpression moeda(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    for (const char* n : {"DBTOTITE", "DBDESACR", "DBTOTAL", "ed_Total", "DBJURPAR"}) {
        auto* e = j->Controle<QLineEdit>(QLatin1String(n));
        ASSERT_NE(e, nullptr) << n;
        EXPECT_TRUE(moeda.match(e->text()).hasMatch()) << n << ": " << e->text().toStdString();
    }
    EXPECT_EQ(j->Texto(QStringLiteral("DBTOTAL")),
              FormatFloat(QStringLiteral("#,##0.00"),
                          dm->qr_Pedido.FieldByName(QStringLiteral("VLRTOT"))->AsFloat()));
    Tecla(Qt::Key_4, Qt::AltModifier);
    for (const char* n : {"cb_Financeira", "cb_TIPPAG", "db_CODCCC"})
        EXPECT_GE(j->Itens(QLatin1String(n)).size(), 2) << n;
}

// A customer's commercial agreement prices the line as it is typed, and the save's checks find the
// agreement again (all lines' agreements are asked together): the price below the table's is no
// request for the supervisor.
TEST_F(JanelaPedidoTeste, AnAgreementPriceIsSavedWithoutARequestForTheTypedPrice) {
    NV_REQUIRE_DB();
    Ativa();
    ASSERT_NE(AbreComTipo(QStringLiteral("O")), nullptr);
    TDataSet& p = dm->qr_Pedido;
    Tecla(Qt::Key_F10);
    ASSERT_EQ(p.State(), TDataSetState::dsInsert) << Mensagens().toStdString();
    DigitaCliente(QStringLiteral("12"));
    ASSERT_EQ(p.FieldByName(QStringLiteral("CODCLI"))->AsString(), QStringLiteral("    12"));
    // one gallon of the white paint: the customer's -15,00 on it is the only agreement that applies
    Tecla(Qt::Key_1, Qt::AltModifier);
    ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("REFPRO"));
    DigitaLinha(QStringLiteral("ACR-BR-18"), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(dm->qr_Item.FieldByName(QStringLiteral("VLRITE"))->AsFloat(), 74.90)
        << Mensagens().toStdString();
    dialogos.script.Messages.clear();
    Tecla(Qt::Key_4, Qt::AltModifier);
    Clica(QStringLiteral("cb_Plano"));
    Escreve(QStringLiteral("A VISTA"));
    ASSERT_EQ(p.FieldByName(QStringLiteral("FILCODPLA"))->AsString(), QStringLiteral("001  1"));
    Tecla(Qt::Key_Tab);

    RegistraDialogosGravacao();
    struct Limpa {
        ~Limpa() { DialogosGravacao() = TDialogosGravacao{}; }
    } limpa;
    dialogos.script.OnModal = [&](QDialog* janela) { return DigitaAutorizacao(janela); };
    // the first F12 may bring the plan and taxes up to date and ask for a check
    Tecla(Qt::Key_F12);
    if (Mensagens().contains(QStringLiteral("desatualizados"))) {
        dialogos.script.Messages.clear();
        Tecla(Qt::Key_F12);
    }
    const QRegularExpressionMatch gravado =
        QRegularExpression(QStringLiteral("DAV (\\d{8}) gravado\\.")).match(Mensagens());
    ASSERT_TRUE(gravado.hasMatch()) << Mensagens().toStdString();
    const std::vector<std::pair<QString, QVariant>> chave{{QStringLiteral("N"), gravado.captured(1)}};
    EXPECT_EQ(
        Db.SelectValue(QStringLiteral("SELECT CONCAT(IOR.VLRITE, '|', COUNT(AUT.SEQUEN))"
                                      "  FROM TT_IOR IOR LEFT JOIN TT_AUT AUT ON AUT.FILPED = IOR.CODFIL"
                                      " AND AUT.TIPPED = IOR.TIPPED AND AUT.NUMPED = IOR.NUMPED"
                                      " AND AUT.COMPLE LIKE '%preço informado%'"
                                      " WHERE IOR.CODFIL = '001' AND IOR.TIPPED = 'O' AND IOR.NUMPED = :N"
                                      " GROUP BY IOR.VLRITE"),
                       chave)
            .toString(),
        QStringLiteral("74.9000|0"));
}
