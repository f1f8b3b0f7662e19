// What the window sends to the database for a step the user takes: a bounded number of statements
// that does not grow with the document's lines (no round trip per line). Counted over every
// connection of the program, on a stored DAV of few lines and on one of many.

#include "JanelaPedidoTeste.h"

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

    auto abre = [&](const TChavePedido& k) {
        Clica(QStringLiteral("EditCodigo"));
        Tecla(Qt::Key_A, Qt::ControlModifier);
        dialogos.script.Answers = {mrYes}; // the workstation's price settings, when asked
        Escreve(k.NUMPED.mid(k.NUMPED.indexOf(QRegularExpression(QStringLiteral("[1-9]")))));
        Tecla(Qt::Key_Return);
        dialogos.script.Answers.clear();
    };
    // the window closed with its document left, and opened again
    auto deixa = [&] {
        dialogos.script.Answers = {mrNo}; // not saved
        menu->FechaTodas();
        descarta();
        dialogos.script.Answers.clear();
        dialogos.script.Messages.clear();
        EXPECT_EQ(janela(), nullptr);
        j = AbreComTipo(QStringLiteral("O"));
        ASSERT_NE(j, nullptr);
    };
    auto passos = [&](int Linhas) {
        TDocumentoTeste d;
        d.Itens = Linhas;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        TInstrucoesPassos r;
        contador.Zera();
        abre(k);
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
