// What the window sends to the database for a step the user takes: a bounded number of statements
// that does not grow with the document's lines (no round trip per line). Counted over every
// connection of the program, on a stored DAV of few lines and on one of many.

#include "JanelaPedidoTeste.h"
#include "lookups/NVFLCGRA.h"

#include <QRegularExpression>

namespace {

// The statements sent by every connection of the window's program.
struct TContadorInstrucoes {
    std::vector<TCustomConnection*> Conexoes;
    void Zera() {
        for (TCustomConnection* c : Conexoes)
            c->ZeraEstatisticas();
    }
    quint64 Total() const {
        quint64 n = 0;
        for (const TCustomConnection* c : Conexoes)
            n += c->Estatisticas().Instrucoes;
        return n;
    }
};

// The statements of the steps taken on one stored DAV.
struct TInstrucoesPassos {
    quint64 Abre = 0, Quantidade = 0;
};

} // namespace

// A stored DAV opened by typing its number and a line's quantity typed in the grid send the same
// number of statements for 3 lines as for 50, each under its bound.
TEST_F(JanelaPedidoTeste, StepsSendStatementsIndependentOfTheNumberOfLines) {
    NV_REQUIRE_DB();
    Ativa();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    TContadorInstrucoes contador{{&Db, &geral->Db, &menu->DBGeral}};
    TDataSet& p = dm->qr_Pedido;
    TDataSet& itens = dm->qr_Item;

    // the window closed with its document left, and opened again
    auto deixa = [&] {
        j = DeixaEReabre();
        ASSERT_NE(j, nullptr);
    };
    auto passos = [&](int Linhas) {
        TDocumentoTeste d;
        d.Itens = Linhas;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        TInstrucoesPassos r;
        contador.Zera();
        AbrePorNumeroDigitado(k);
        r.Abre = contador.Total();
        EXPECT_EQ(p.FieldByName(QStringLiteral("NUMPED"))->AsString(), k.NUMPED) << Mensagens().toStdString();
        EXPECT_EQ(itens.RecordCount(), Linhas);
        Tecla(Qt::Key_1, Qt::AltModifier);
        ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("QTDITE"));
        const double antes = itens.FieldByName(QStringLiteral("QTDITE"))->AsFloat();
        contador.Zera();
        Escreve(antes == 4 ? QStringLiteral("5") : QStringLiteral("4"));
        Tecla(Qt::Key_Return);
        r.Quantidade = contador.Total();
        EXPECT_NE(itens.FieldByName(QStringLiteral("QTDITE"))->AsFloat(), antes) << Mensagens().toStdString();
        deixa();
        return r;
    };

    passos(2); // the first opening of the session reads what every later one finds ready
    const TInstrucoesPassos poucas = passos(3);
    const TInstrucoesPassos muitas = passos(50);
    EXPECT_EQ(muitas.Abre, poucas.Abre) << "opening a DAV by its number";
    EXPECT_EQ(muitas.Quantidade, poucas.Quantidade) << "a line's quantity typed in the grid";
    EXPECT_LE(poucas.Abre, 60u);
    EXPECT_LE(poucas.Quantidade, 10u);
}

// On a stored DAV opened by its number, what the seller adds to it: a line by its EAN, a line from
// the grade search (F4 on a new line's code, a name typed, F4 to search, Enter on the item found)
// and another plan typed in the plan box. Each sends the same number of statements for 3 lines as
// for 50, under its bound.
TEST_F(JanelaPedidoTeste, LinesAddedAndPlanChosenSendStatementsIndependentOfTheNumberOfLines) {
    NV_REQUIRE_DB();
    RegistraDialogosItens(); // the grade search the program opens on F4
    Ativa();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    TContadorInstrucoes contador{{&Db, &geral->Db, &menu->DBGeral}};
    TDataSet& p = dm->qr_Pedido;
    TDataSet& itens = dm->qr_Item;
    struct TInstrucoesAcrescimos {
        quint64 Ean = 0, Busca = 0, Plano = 0;
    };
    auto medido = [&](const std::function<void()>& Acao) {
        contador.Zera();
        Acao();
        return contador.Total();
    };
    auto passos = [&](int Linhas) {
        TDocumentoTeste d;
        d.Itens = Linhas;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        TInstrucoesAcrescimos r;
        AbrePorNumeroDigitado(k);
        EXPECT_EQ(p.FieldByName(QStringLiteral("NUMPED"))->AsString(), k.NUMPED) << Mensagens().toStdString();
        Tecla(Qt::Key_1, Qt::AltModifier);
        ClicaCelula(QStringLiteral("gd_Item"), Linhas - 1, QStringLiteral("REFPRO"));
        Tecla(Qt::Key_Down);
        r.Ean = medido([&] {
            Escreve(QStringLiteral("7891234567895")); // the paint's EAN
            Tecla(Qt::Key_Return);
        });
        EXPECT_EQ(itens.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed(),
                  QStringLiteral("ACR-BR-18"))
            << Mensagens().toStdString();
        TwwDBGrid* g = j->Grade(QStringLiteral("gd_Item"));
        for (int i = 0; i < 6 && g->Column(g->currentIndex().column()).FieldName != QLatin1String("QTDITE");
             ++i)
            Tecla(Qt::Key_Return);
        Escreve(QStringLiteral("1"));
        Tecla(Qt::Key_Return);

        Tecla(Qt::Key_Down);
        dialogos.script.OnModal = [&](QDialog* janela) {
            auto* f = dynamic_cast<TfrmAchaGra*>(janela);
            if (!f) return int(mrCancel);
            janela->show();
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
            QTest::mouseClick(f->edGradeInicia, Qt::LeftButton);               // "Nome do produto"
            QTest::keyClick(f->edGradeInicia, Qt::Key_A, Qt::ControlModifier); // over the last name
            EscreveNoFoco(QStringLiteral("ROLO DE"), f);
            TeclaNoFoco(f, Qt::Key_F4);
            QTest::keyClick(f->GridItens, Qt::Key_Return);
            return f->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        };
        r.Busca = medido([&] { Tecla(Qt::Key_F4); });
        dialogos.script.OnModal = nullptr;
        // the search closed: the desktop gives the main window back its activation
        if (QApplication::activeWindow() != menu.get()) QApplication::setActiveWindow(menu.get());
        EXPECT_EQ(itens.RecordCount(), Linhas + 2) << Mensagens().toStdString();
        EXPECT_EQ(itens.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed(),
                  QStringLiteral("ROLO-23"))
            << Mensagens().toStdString();

        Tecla(Qt::Key_4, Qt::AltModifier);
        Clica(QStringLiteral("cb_Plano"));
        r.Plano = medido([&] {
            Escreve(QStringLiteral("ENTRADA+"));
            Tecla(Qt::Key_Tab);
        });
        EXPECT_EQ(p.FieldByName(QStringLiteral("FILCODPLA"))->AsString(), QStringLiteral("001 10"))
            << Mensagens().toStdString();

        j = DeixaEReabre();
        EXPECT_NE(j, nullptr);
        return r;
    };

    passos(2); // the first of the session reads what every later one finds ready
    const TInstrucoesAcrescimos poucas = passos(3);
    const TInstrucoesAcrescimos muitas = passos(50);
    EXPECT_EQ(muitas.Ean, poucas.Ean) << "a line by its EAN";
    EXPECT_EQ(muitas.Busca, poucas.Busca) << "a line from the grade search";
    EXPECT_EQ(muitas.Plano, poucas.Plano) << "a plan typed in its box";
    EXPECT_LE(poucas.Ean, 25u);
    EXPECT_LE(poucas.Busca, 36u);
    EXPECT_LE(poucas.Plano, 10u);
}
