// What the window sends to the database for a step the user takes: a bounded number of statements
// that does not grow with the document's lines (no round trip per line). Counted over every
// connection of the program, on a stored DAV of few lines and on one of many.

#include "JanelaPedidoTeste.h"
#include "lookups/NVFLCGRA.h"

#include <QRegularExpression>
#include <QScopeGuard>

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
    quint64 IdasEVoltas() const {
        quint64 n = 0;
        for (const TCustomConnection* c : Conexoes)
            n += c->Estatisticas().IdasEVoltas;
        return n;
    }
};

// The statements of the steps taken on one stored DAV.
struct TInstrucoesPassos {
    quint64 Abre = 0, AbreIdas = 0, Quantidade = 0, Grava = 0, GravaIdas = 0, LinhasEscritas = 0;
    // F12 after the quantity typed: the plan recalculated and shown, then F12 again
    quint64 GravaRecalculada = 0, GravaRecalculadaIdas = 0;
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
        d.Grades = {{"001", "  501", 0, 0}, {"001", "  601", 0, 0}}; // products saved without a batch
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        TInstrucoesPassos r;
        contador.Zera();
        AbrePorNumeroDigitado(k);
        r.Abre = contador.Total();
        r.AbreIdas = contador.IdasEVoltas();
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
        // F12 (again when the save asks to look at what it recalculated); then the saved DAV opened
        // again, another quantity and F12: only the changed line is written
        const auto grava = [&] {
            dialogos.script.Messages.clear();
            for (int i = 0; i < 2 && !Mensagens().contains(QStringLiteral("gravado")); ++i) {
                dialogos.script.Messages.clear();
                Tecla(Qt::Key_F12);
            }
            EXPECT_TRUE(Mensagens().contains(QStringLiteral("DAV %1 gravado.").arg(k.NUMPED)))
                << Mensagens().toStdString();
        };
        contador.Zera();
        grava();
        r.GravaRecalculada = contador.Total();
        r.GravaRecalculadaIdas = contador.IdasEVoltas();
        AbrePorNumeroDigitado(k);
        Tecla(Qt::Key_1, Qt::AltModifier);
        ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("QTDITE"));
        Escreve(QStringLiteral("3"));
        Tecla(Qt::Key_Return);
        contador.Zera();
        for (TCustomConnection* c : contador.Conexoes)
            c->OnTrace = [&](const QString& sql) {
                if (sql.simplified().toUpper().startsWith(QLatin1String("UPDATE TT_IOR ")))
                    ++r.LinhasEscritas;
            };
        grava();
        r.Grava = contador.Total();
        r.GravaIdas = contador.IdasEVoltas();
        for (TCustomConnection* c : contador.Conexoes)
            c->OnTrace = nullptr;
        // the line written holds the quantity typed, the others what they held
        EXPECT_EQ(
            Db.SelectValue(QStringLiteral("SELECT STRING_AGG(CONCAT(NUMITE, ':', TRUNC(QTDITE)), ' '"
                                          " ORDER BY NUMITE) FROM TT_IOR WHERE CODFIL = :F AND TIPPED = :T"
                                          " AND NUMPED = :N AND NUMITE <= 2"),
                           {{QStringLiteral("F"), k.CODFIL},
                            {QStringLiteral("T"), k.TIPPED},
                            {QStringLiteral("N"), k.NUMPED}})
                .toString(),
            QStringLiteral("1:3 2:3"));
        deixa();
        return r;
    };

    passos(2); // the first opening of the session reads what every later one finds ready
    const TInstrucoesPassos poucas = passos(3);
    const TInstrucoesPassos muitas = passos(50);
    EXPECT_EQ(muitas.Abre, poucas.Abre) << "opening a DAV by its number";
    EXPECT_EQ(muitas.AbreIdas, poucas.AbreIdas) << "opening a DAV by its number";
    EXPECT_EQ(muitas.Quantidade, poucas.Quantidade) << "a line's quantity typed in the grid";
    // F12 after one line changed writes that line, and on the long document only the few lines
    // whose stored amounts the change moves, never every line
    EXPECT_EQ(poucas.LinhasEscritas, 1u);
    EXPECT_LT(muitas.LinhasEscritas, 10u);
    EXPECT_LT(muitas.Grava, poucas.Grava + 5 * muitas.LinhasEscritas);
    // F12 on the long document sends one write more: its total asks for an authorisation request
    EXPECT_LE(muitas.GravaIdas, poucas.GravaIdas + 1) << "F12 after one line changed";
    EXPECT_LE(muitas.GravaRecalculadaIdas, poucas.GravaRecalculadaIdas + 1)
        << "F12 twice, the plan recalculated";
    // F12 pressed twice, the plan recalculated and shown by the first: the first opens no
    // transaction (it reads the customer, the table's kind and the recalculated totals), the
    // second locks the header once, and the saved document and its sellers are read together
    EXPECT_LE(poucas.Grava, 43u);
    EXPECT_LE(poucas.GravaIdas, 23u);
    EXPECT_LE(poucas.GravaRecalculadaIdas, 23u);
    EXPECT_LE(poucas.Abre, 60u);
    // its reads go to the server together: before the header, after it, and the promotional
    // totals of the lines read
    EXPECT_LE(poucas.AbreIdas, 4u) << poucas.AbreIdas;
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
        quint64 Ean = 0, Busca = 0, BuscaIdas = 0, Plano = 0;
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
        r.BuscaIdas = contador.IdasEVoltas();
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
    EXPECT_EQ(muitas.BuscaIdas, poucas.BuscaIdas) << "a line from the grade search";
    // the grade search reads its filter lists each time it shows (6 statements in one round trip)
    EXPECT_LE(poucas.Busca, 41u);
    // the item chosen: whether it is a kit, its classes' substitution percentage and operational
    // expenses read together once its product's data is read
    EXPECT_LE(poucas.BuscaIdas, 28u);
    EXPECT_LE(poucas.Plano, 10u);
}

// Opening the DAV window from the main window, F10 on it and F10 again after leaving that
// document send a bounded number of statements and round trips: as many with twenty more
// branches, payment plans and price tables (what the screen lists in its combos and reads for
// each new document) as with forty more, each under its bound.
TEST_F(JanelaPedidoTeste, OpeningAndNewDocumentSendRoundTripsIndependentOfTheListedRows) {
    NV_REQUIRE_DB();
    Ativa();
    TContadorInstrucoes contador{{&Db, &geral->Db, &menu->DBGeral}};
    struct TPassoMedido {
        quint64 Instrucoes = 0, IdasEVoltas = 0;
        bool operator==(const TPassoMedido&) const = default;
    };
    struct TAberturaENovos {
        TPassoMedido Abre, Novo, NovoDeNovo;
    };
    auto medido = [&](const std::function<void()>& Acao) {
        contador.Zera();
        Acao();
        return TPassoMedido{contador.Total(), contador.IdasEVoltas()};
    };
    auto passos = [&] {
        TAberturaENovos r;
        r.Abre = medido([&] { menu->AbreTela(QStringLiteral("frmorder")); });
        TJanelaPedido* j = janela();
        EXPECT_NE(j, nullptr);
        if (!j) return r;
        j->Pedido().CarregaComboTipped();
        j->DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
        r.Novo = medido([&] { Tecla(Qt::Key_F10); });
        EXPECT_EQ(dm->qr_Pedido.State(), TDataSetState::dsInsert) << Mensagens().toStdString();
        dialogos.script.Answers = {mrYes}; // leave the new document
        Tecla(Qt::Key_Escape);
        r.NovoDeNovo = medido([&] { Tecla(Qt::Key_F10); });
        EXPECT_EQ(dm->qr_Pedido.State(), TDataSetState::dsInsert) << Mensagens().toStdString();
        dialogos.script.Answers = {mrYes, mrNo, mrNo};
        Tecla(Qt::Key_Escape);
        dialogos.script.Answers = {mrNo};
        menu->FechaTodas();
        descarta();
        dialogos.script.Answers.clear();
        dialogos.script.Messages.clear();
        EXPECT_EQ(janela(), nullptr);
        return r;
    };

    // more of each row the screen lists: copies of one of its rows under new keys, removed at the
    // end (the suite's other tests share the database)
    struct TCopias {
        QString Tabela, Origem, Chave, Remove;
        int Primeira;
    };
    const TCopias copiadas[] = {
        {QStringLiteral("TD_FIL"), QStringLiteral("CODFIL = '001'"), QStringLiteral("CODFIL = 'Z%1'"),
         QStringLiteral("CODFIL LIKE 'Z%'"), 10},
        {QStringLiteral("TT_PLA"), QStringLiteral("FILPGT = '001'"), QStringLiteral("CODPGT = '%1'"),
         QStringLiteral("CODPGT >= '900' AND CODPGT < '999'"), 900},
        {QStringLiteral("TT_TPR"), QStringLiteral("CODFIL = '001'"), QStringLiteral("CODPRE = %1"),
         QStringLiteral("CODPRE >= 900 AND CODPRE < 999"), 900}};
    const auto remove = qScopeGuard([&] {
        for (const TCopias& c : copiadas)
            exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(c.Tabela, c.Remove));
    });
    auto copias = [&](const QString& Tabela, const QString& Origem, const QString& Chave, int Primeira) {
        const int antes = Db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM ") + Tabela).toInt();
        exec(QStringLiteral("CREATE TEMP TABLE NV_COPIA AS SELECT * FROM %1 WHERE %2 LIMIT 1")
                 .arg(Tabela, Origem));
        for (int k = Primeira; k < Primeira + 20; ++k) {
            exec(QStringLiteral("UPDATE NV_COPIA SET %1").arg(Chave.arg(k)));
            exec(QStringLiteral("INSERT INTO %1 SELECT * FROM NV_COPIA").arg(Tabela));
        }
        exec(QStringLiteral("DROP TABLE NV_COPIA"));
        EXPECT_EQ(Db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM ") + Tabela).toInt(), antes + 20)
            << Tabela.toStdString();
    };
    // twenty more of each, then forty more: a round trip per listed row would tell them apart
    auto acrescenta = [&](int Desde) {
        for (const TCopias& c : copiadas)
            copias(c.Tabela, c.Origem, c.Chave, c.Primeira + Desde);
    };
    acrescenta(0);
    passos(); // the first of the session reads what every later one finds ready
    const TAberturaENovos poucas = passos();
    acrescenta(20);
    const TAberturaENovos muitas = passos();
    EXPECT_EQ(muitas.Abre, poucas.Abre) << "opening the window";
    EXPECT_EQ(muitas.Novo, poucas.Novo) << "F10";
    EXPECT_EQ(muitas.NovoDeNovo, poucas.NovoDeNovo) << "F10 again";
    EXPECT_LE(poucas.Abre.Instrucoes, 45u);
    EXPECT_LE(poucas.Abre.IdasEVoltas, 15u);
    for (const TPassoMedido& novo : {poucas.Novo, poucas.NovoDeNovo}) {
        EXPECT_LE(novo.Instrucoes, 40u);
        EXPECT_LE(novo.IdasEVoltas, 20u);
    }
}

// On a stored DAV opened by its number, the header's steps of the road: another customer's code
// typed and Tab (his own plan declined), the discount typed and Tab (beyond the plan's, the seller
// goes on) and a line's reference typed and Enter on a new line. Each sends as many statements and
// round trips for 3 lines as for 50, under its bound.
TEST_F(JanelaPedidoTeste, CustomerDiscountAndReferenceSendRoundTripsIndependentOfTheNumberOfLines) {
    NV_REQUIRE_DB();
    Ativa();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    TContadorInstrucoes contador{{&Db, &geral->Db, &menu->DBGeral}};
    TDataSet& p = dm->qr_Pedido;
    TDataSet& itens = dm->qr_Item;
    struct TPassoMedido {
        quint64 Instrucoes = 0, IdasEVoltas = 0;
        bool operator==(const TPassoMedido&) const = default;
    };
    struct TPassosCabecalho {
        TPassoMedido Cliente, Desconto, Referencia;
    };
    auto medido = [&](const std::function<void()>& Acao) {
        contador.Zera();
        Acao();
        return TPassoMedido{contador.Total(), contador.IdasEVoltas()};
    };
    auto passos = [&](int Linhas) {
        TDocumentoTeste d;
        d.Itens = Linhas;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        TPassosCabecalho r;
        AbrePorNumeroDigitado(k);
        EXPECT_EQ(p.FieldByName(QStringLiteral("NUMPED"))->AsString(), k.NUMPED) << Mensagens().toStdString();

        Tecla(Qt::Key_3, Qt::AltModifier);
        Clica(QStringLiteral("cb_FilCli"));
        Tecla(Qt::Key_A, Qt::ControlModifier);
        Escreve(QStringLiteral("001"));
        Clica(QStringLiteral("cb_CodCli"));
        Tecla(Qt::Key_A, Qt::ControlModifier);
        dialogos.script.Answers = {mrNo}; // not the customer's own plan
        r.Cliente = medido([&] {
            Escreve(QStringLiteral("107"));
            Tecla(Qt::Key_Tab);
        });
        EXPECT_EQ(p.FieldByName(QStringLiteral("CODCLI"))->AsString().trimmed(), QStringLiteral("107"))
            << Mensagens().toStdString();
        dialogos.script.Messages.clear();

        // on the plan that takes an entry, the discount typed beyond its own
        Tecla(Qt::Key_4, Qt::AltModifier);
        Clica(QStringLiteral("cb_Plano"));
        Escreve(QStringLiteral("ENTRADA+"));
        Tecla(Qt::Key_Tab);
        Clica(QStringLiteral("ed_DescontoPer2"));
        Tecla(Qt::Key_A, Qt::ControlModifier);
        dialogos.script.Answers = {mrYes}; // beyond the plan's own discount: the seller goes on
        r.Desconto = medido([&] {
            Escreve(QStringLiteral("5"));
            Tecla(Qt::Key_Tab);
        });
        EXPECT_GT(p.FieldByName(QStringLiteral("VLRDES_DESC"))->AsFloat(), 0) << Mensagens().toStdString();
        dialogos.script.Answers.clear();
        dialogos.script.Messages.clear();

        Tecla(Qt::Key_1, Qt::AltModifier);
        ClicaCelula(QStringLiteral("gd_Item"), Linhas - 1, QStringLiteral("REFPRO"));
        Tecla(Qt::Key_Down);
        r.Referencia = medido([&] {
            Escreve(QStringLiteral("CIMENTO-50"));
            Tecla(Qt::Key_Return);
        });
        EXPECT_EQ(itens.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed(),
                  QStringLiteral("CIMENTO-50"))
            << Mensagens().toStdString();
        EXPECT_EQ(itens.RecordCount(), Linhas + 1);

        j = DeixaEReabre();
        EXPECT_NE(j, nullptr);
        return r;
    };

    passos(2); // the first of the session reads what every later one finds ready
    const TPassosCabecalho poucas = passos(3);
    const TPassosCabecalho muitas = passos(50);
    EXPECT_EQ(muitas.Cliente, poucas.Cliente) << "the customer's code typed";
    EXPECT_EQ(muitas.Desconto, poucas.Desconto) << "the discount typed";
    EXPECT_EQ(muitas.Referencia, poucas.Referencia) << "a reference typed on a new line";
    EXPECT_LE(poucas.Cliente.Instrucoes, 26u);
    EXPECT_LE(poucas.Cliente.IdasEVoltas, 24u);
    EXPECT_LE(poucas.Desconto.Instrucoes, 2u); // worked out on the screen
    EXPECT_LE(poucas.Referencia.Instrucoes, 16u);
    EXPECT_LE(poucas.Referencia.IdasEVoltas, 16u);
}

// F12 on a new DAV typed line by line, through the authorisation screen (the seller, the
// supervisor releasing what needs him, the password and F10) up to "DAV ... gravado.": as many
// round trips for 4 lines of 4 grade items as for 2 lines, and statements more only by the
// lines' own writes (held, they travel together).
TEST_F(JanelaPedidoTeste, SavingANewDavSendsRoundTripsIndependentOfTheNumberOfLines) {
    NV_REQUIRE_DB();
    RegistraDialogosGravacao();
    struct Limpa {
        ~Limpa() { DialogosGravacao() = TDialogosGravacao{}; }
    } limpa;
    Ativa();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    TContadorInstrucoes contador{{&Db, &geral->Db, &menu->DBGeral}};
    TDataSet& p = dm->qr_Pedido;
    struct TGravacao {
        quint64 Instrucoes = 0, IdasEVoltas = 0, LinhasEscritas = 0;
    };
    bool autorizou = false;
    dialogos.script.OnModal = [&](QDialog* janela) {
        auto* f = dynamic_cast<TfrmAutorizacao*>(janela);
        if (!f) return int(mrCancel);
        autorizou = true;
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        auto digita = [&](const char* caixa, const char* texto) {
            auto* c = f->findChild<QLineEdit*>(QLatin1String(caixa));
            c->setFocus();
            QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier); // over what the box offers
            EscreveNoFoco(QLatin1String(texto), f);
            TeclaNoFoco(f, Qt::Key_Return);
        };
        digita("edVendedor", "VENDEDOR");
        auto* supervisor = f->findChild<QLineEdit*>(QStringLiteral("edSupervisor"));
        const bool comSupervisor = supervisor && supervisor->isVisible();
        if (comSupervisor) digita("edSupervisor", "SUPERVISOR");
        digita("edSenha", comSupervisor ? "supervisor" : "vendedor");
        TeclaNoFoco(f, Qt::Key_F10);
        return f->result();
    };
    auto grava = [&](const QStringList& Referencias) {
        Tecla(Qt::Key_F10);
        EXPECT_EQ(p.State(), TDataSetState::dsInsert) << Mensagens().toStdString();
        Tecla(Qt::Key_3, Qt::AltModifier);
        Clica(QStringLiteral("cb_FilCli"));
        Escreve(QStringLiteral("001"));
        Clica(QStringLiteral("cb_CodCli"));
        dialogos.script.Answers = {mrNo}; // not the customer's own plan
        Escreve(QStringLiteral("12"));
        Tecla(Qt::Key_Tab);
        dialogos.script.Answers.clear();
        Tecla(Qt::Key_1, Qt::AltModifier);
        ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("REFPRO"));
        for (int k = 0; k < Referencias.size(); ++k) {
            if (k) {
                ClicaCelula(QStringLiteral("gd_Item"), k - 1, QStringLiteral("REFPRO"));
                Tecla(Qt::Key_Down);
            }
            DigitaLinha(Referencias[k], QStringLiteral("2"));
        }
        EXPECT_EQ(dm->qr_Item.RecordCount(), Referencias.size()) << Mensagens().toStdString();
        // the plan chosen in its box on "4 - Parcelamentos"
        Tecla(Qt::Key_4, Qt::AltModifier);
        Clica(QStringLiteral("cb_Plano"));
        Escreve(QStringLiteral("ENTRADA+"));
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(p.FieldByName(QStringLiteral("FILCODPLA"))->AsString(), QStringLiteral("001 10"))
            << Mensagens().toStdString();
        dialogos.script.Messages.clear();
        autorizou = false;
        TGravacao r;
        contador.Zera();
        for (TCustomConnection* c : contador.Conexoes)
            c->OnTrace = [&](const QString& sql) {
                if (sql.simplified().toUpper().startsWith(QLatin1String("INSERT INTO TT_IOR ")))
                    ++r.LinhasEscritas;
            };
        // F12; again when the save brought the plan and taxes up to date and asks to check them
        for (int i = 0; i < 2 && !Mensagens().contains(QStringLiteral("gravado")); ++i) {
            dialogos.script.Messages.clear();
            Tecla(Qt::Key_F12);
        }
        r.Instrucoes = contador.Total();
        r.IdasEVoltas = contador.IdasEVoltas();
        for (TCustomConnection* c : contador.Conexoes)
            c->OnTrace = nullptr;
        if (QApplication::activeWindow() != menu.get()) QApplication::setActiveWindow(menu.get());
        const QRegularExpressionMatch gravado =
            QRegularExpression(QStringLiteral("^DAV (\\d{8}) gravado\\.$")).match(Mensagens());
        EXPECT_TRUE(gravado.hasMatch()) << Mensagens().toStdString();
        EXPECT_TRUE(autorizou);
        // every line typed is stored
        EXPECT_EQ(Db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM TT_IOR WHERE CODFIL = '001'"
                                                " AND TIPPED = 'O' AND NUMPED = :N"),
                                 {{QStringLiteral("N"), gravado.captured(1)}})
                      .toInt(),
                  Referencias.size());
        j = DeixaEReabre();
        EXPECT_NE(j, nullptr);
        return r;
    };

    const QStringList poucas{QStringLiteral("ACR-BR-18"), QStringLiteral("CIMENTO-50")};
    // grade items with stock (the blue paint and the small can given some, taken back at the end:
    // the suite's other tests share the database): the seller alone releases both saves, on the
    // same screen
    exec(QStringLiteral(
        "INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV)"
        " VALUES ('001', '001', '  101', 2, 1, 0, 100, 0), ('001', '001', '  101', 1, 2, 0, 100, 0)"));
    const auto semEstoque = qScopeGuard([&] {
        exec(QStringLiteral(
            "DELETE FROM TT_SAL WHERE CODFIL = '001' AND FILMAT = '001' AND CODMAT = '  101'"
            " AND CODMUL = 0 AND ((CODCOR = 2 AND CODTAM = 1) OR (CODCOR = 1 AND CODTAM = 2))"));
    });
    const QStringList muitas = poucas + QStringList{QStringLiteral("ACR-AZ-18"), QStringLiteral("ACR-BR-36")};
    grava(muitas); // the first of the session reads what every later one finds ready
    const TGravacao duas = grava(poucas);
    const TGravacao quatro = grava(muitas);
    dialogos.script.OnModal = nullptr;
    EXPECT_EQ(duas.LinhasEscritas, 2u);
    EXPECT_EQ(quatro.LinhasEscritas, 4u);
    EXPECT_EQ(quatro.IdasEVoltas, duas.IdasEVoltas) << "round trips of F12";
    EXPECT_LE(quatro.Instrucoes, duas.Instrucoes + (quatro.LinhasEscritas - duas.LinhasEscritas))
        << "statements of F12";
    EXPECT_LE(duas.Instrucoes, 50u);
    EXPECT_LE(duas.IdasEVoltas, 31u);
}
