// The order screen as a salesperson uses it: everything is typed into the window's boxes, lists
// and grid cells, with the keys and clicks of a user, and then read from the database.

#include "JanelaPedidoTeste.h"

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

// A quote as a salesperson keys it: the type and F10, the customer's code on "3 - Geral", three
// lines typed in the item grid (a reference, an EAN, the scale's weight label) with their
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

    Clica(QStringLiteral("cbTipOrc"));
    Tecla(Qt::Key_Down);
    ASSERT_EQ(j->Valor(QStringLiteral("cbTipOrc")), QStringLiteral("O")) << Estado(j);
    Tecla(Qt::Key_F10);
    ASSERT_EQ(p.State(), TDataSetState::dsInsert) << Mensagens().toStdString();

    // the customer, on "3 - Geral": its branch and its code
    Tecla(Qt::Key_3, Qt::AltModifier);
    ASSERT_EQ(j->PaginaAtiva(QStringLiteral("Fichario")), QStringLiteral("FichaDados")) << Estado(j);
    Clica(QStringLiteral("cb_FilCli"));
    Escreve(QStringLiteral("001"));
    Clica(QStringLiteral("cb_CodCli"));
    dialogos.script.Answers = {mrNo}; // not the customer's own plan
    Escreve(QStringLiteral("12"));
    Tecla(Qt::Key_Tab);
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
        auto* f = dynamic_cast<TfrmAutorizacao*>(janela);
        if (!f) return int(mrCancel);
        autorizacao = true;
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        auto digita = [&](const char* caixa, const char* texto) {
            f->findChild<QLineEdit*>(QLatin1String(caixa))->setFocus();
            Escreve(QLatin1String(texto));
            Tecla(Qt::Key_Return);
        };
        digita("edVendedor", "VENDEDOR");
        auto* supervisor = f->findChild<QLineEdit*>(QStringLiteral("edSupervisor"));
        const bool comSupervisor = supervisor && supervisor->isVisible();
        if (comSupervisor) digita("edSupervisor", "SUPERVISOR");
        digita("edSenha", comSupervisor ? "supervisor" : "vendedor");
        Tecla(Qt::Key_F10);
        return f->result();
    };
    Tecla(Qt::Key_F12, Qt::AltModifier);
    QWidget* menuOk = QApplication::activePopupWidget();
    ASSERT_NE(menuOk, nullptr) << "the save menu opens";
    QTest::keyClick(menuOk, Qt::Key_Down); // Salva DAV
    QTest::keyClick(menuOk, Qt::Key_Down); // Salva DAV e Imprime
    QTest::keyClick(menuOk, Qt::Key_Right);
    QWidget* impressora = QApplication::activePopupWidget();
    ASSERT_NE(impressora, nullptr);
    QTest::keyClick(impressora, Qt::Key_Return); // Impressora Não-fiscal
    QCoreApplication::processEvents();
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
