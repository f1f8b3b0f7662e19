// The tinting order of a stored document (its data and its print) and the DAV format editing
// of the save menu.

#include "TelaPedidoTeste.h"

#include "order/NVRORDEMTINGIMENTO.h"
#include "order/NVUDialogosComponentes.h"
#include "order/NVUDialogosGravacao.h"
#include "platform/ReportEngine.h"

#include <QFile>

namespace {

// Exercises the tinting order of a stored document and the DAV format option against the database,
// with the clock and the dialogs replaced. SetUp installs a handler that collects each print
// request instead of printing it, and TearDown takes the handlers out again. The tests call
// DocumentoComTintas first, which stores a document whose lines share one tint formula. They then
// read its rows through the data module, print them to a text file, or open the document on the
// screen and run a save option, checking which handler received the request.
struct OrdemTingimentoTeste : TelaPedidoTeste {
    TManualClock relogio;
    TClock* relogioAnterior = nullptr;
    std::vector<TImpressaoPedido> impressos;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        // A skip raised in the base SetUp only returns from that call, so it has to be tested here
        // before anything else is prepared.
        if (IsSkipped()) return;
        // The previous clock is kept because relogio is a member: it dies with the fixture and
        // must not stay installed.
        relogioAnterior = SetClock(&relogio);
        DesfazNoFim();
        TSessao& s = *Sessao;
        s.FilialPlanoConsumidor = QStringLiteral("001");
        s.CodigoPlanoConsumidor = QStringLiteral("  1");
        s.FilialClienteConsumidor = QStringLiteral("001");
        s.CodigoClienteConsumidor = QStringLiteral("     1");
        s.OperacoesDisp = QStringLiteral("OSP");
        s.ValidadeOrcamento = 10;
        // Start from empty handlers, then set only the one being recorded, so nothing installed by
        // an earlier test answers here.
        DialogosGravacao() = TDialogosGravacao{};
        DialogosGravacao().Imprime = [this](const TImpressaoPedido& i) { impressos.push_back(i); };
        DialogosComponentes() = TDialogosComponentes{};
    }
    void TearDown() override {
        // The print handler captures this, and a test's handler may capture its locals, so both
        // sets are cleared before those objects can be used after their end.
        DialogosGravacao() = TDialogosGravacao{};
        DialogosComponentes() = TDialogosComponentes{};
        TelaPedidoTeste::TearDown();
        // Comes last, so the base tear-down still runs under the manual clock.
        SetClock(relogioAnterior);
    }
    // A stored document of three paint lines (quantities 2, 3 and 4), the third one cancelled;
    // every line has a base of a SelfColor formula: a base 2.5, colorants 0.5 and 0.05 per unit.
    TChavePedido DocumentoComTintas(const QString& Aprova = QString()) {
        TDocumentoTeste d;
        d.Grades = {{"001", "  101", 1, 2}};
        d.Itens = 3;
        d.APROVA = Aprova;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        // A single instalment due in 30 days takes its value from the header's VLRTOT, so the
        // payment equals the order total.
        Db.ExecSQL("INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATORI, DATVEN, VLRPAR, JURPAR)"
                   " SELECT CODFIL, TIPPED, NUMPED, '1', TRUNC(AGORA()) + 30, TRUNC(AGORA()) + 30, VLRTOT, 0"
                   "   FROM TT_ORC WHERE CODFIL = :C AND TIPPED = :T AND NUMPED = :N",
                   {{"C", k.CODFIL}, {"T", k.TIPPED}, {"N", k.NUMPED}});
        ExecutaSQL(Db, "UPDATE TT_IOR SET FLGEST = 'C' WHERE NUMITE = 3 AND CODFIL = '" + k.CODFIL +
                           "' AND TIPPED = '" + k.TIPPED + "' AND NUMPED = '" + k.NUMPED + "'");
        // The stock entries that the formula's components point to through ID_CXS: OTB is the
        // base, OTC and OTD the colorants.
        ExecutaSQL(Db, "INSERT INTO TT_GRAXSC (CODFIL, ID, FILMAT, CODMAT, CODCOR, CODTAM, COD_BASE) VALUES "
                       "('001', 'OTB', '001', '  401', 0, 0, 3), ('001', 'OTC', '001', '  601', 0, 0, 0), "
                       "('001', 'OTD', '001', '  201', 0, 0, 0)");
        ExecutaSQL(Db, "INSERT INTO TT_TIN (CODFIL, SEQUEN, DESMAT, ESPMAT, SISTIN, CODEXT) VALUES "
                       "('001', 'OT1', 'TINTA PREPARADA', 'VERDE MUSGO', 0, 'EXT-9')");
        // The base is deliberately second in NUMITE order, so a result with bases first proves the
        // sorting. The fourth component is inactive; its quantity of 9 would stand out if it were
        // counted.
        ExecutaSQL(
            Db,
            "INSERT INTO TT_ITI (CODFIL, SEQUEN, NUMITE, QTDITE, TIPITI, FILCXS, ID_CXS, FLGATI) VALUES "
            "('001', 'OT1', 1, 0.5, 'C', '001', 'OTC', 'T'), ('001', 'OT1', 2, 2.5, 'B', '001', 'OTB', 'T'), "
            "('001', 'OT1', 3, 0.05, 'C', '001', 'OTD', 'T'), ('001', 'OT1', 4, 9, 'C', '001', 'OTD', 'F')");
        // ITEPED follows the line numbers 1 to 3, and each link has its own ID (OT1 to OT3) while
        // SEQTIN stays OT1, so the three lines share one formula.
        for (int n = 1; n <= 3; ++n)
            ExecutaSQL(
                Db, QStringLiteral("INSERT INTO TT_BSC (CODFIL, ID, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, "
                                   "FILPED, TIPPED, NUMPED, ITEPED, FLGEST, FLGORI, FILTIN, SEQTIN) VALUES "
                                   "('001', 'OT%1', '001', '  401', 0, 0, 1, '%2', '%3', '%4', %1, 'A', 'O', "
                                   "'001', 'OT1')")
                        .arg(n)
                        .arg(k.CODFIL, k.TIPPED, k.NUMPED));
        return k;
    }
};

} // namespace

TEST_F(OrdemTingimentoTeste, RowsPerComponentOfEveryTintLine) {
    NV_REQUIRE_DB();
    const TChavePedido k = DocumentoComTintas();
    TdmImpressaoOrdemTingimento d(&Db);
    d.AbreOrdemTingimento(k.CODFIL, k.TIPPED, k.NUMPED);
    TDataSet& q = d.qr_ItemXItemTinta;
    QStringList linhas;
    for (q.First(); !q.Eof(); q.Next())
        linhas << QStringLiteral("%1 %2 %3 %4")
                      .arg(q.FieldByName("NUMITE")->AsString(), q.FieldByName("TIPITE")->AsString(),
                           q.FieldByName("REFITI")->AsString(),
                           QString::number(q.FieldByName("QTDDPS")->AsFloat()));
    // the cancelled line and the inactive component are left out; bases first; 0.5 / 0.154
    // dispenses 3 and 0.05 / 0.154 dispenses 0 (whole numbers)
    EXPECT_EQ(linhas, (QStringList{"1 Base MASSA-25 1", "1 Pigmento PINCEL-2 3", "1 Pigmento ROLO-23 0",
                                   "2 Base MASSA-25 1", "2 Pigmento PINCEL-2 3", "2 Pigmento ROLO-23 0"}));
    q.First();
    EXPECT_EQ(q.FieldByName("PRODUTO")->AsString(), QStringLiteral("TINTA PREPARADA - VERDE MUSGO"));
    EXPECT_EQ(q.FieldByName("CODIGOCLIENTE")->AsString(), QStringLiteral("001/    12"));
    EXPECT_EQ(q.FieldByName("CODIGOVENDEDOR")->AsString(), QStringLiteral("001/  2"));
    EXPECT_EQ(q.FieldByName("ITI")->AsString(), QStringLiteral("MASSA CORRIDA 25KG - PVA PARA INTERIORES"));
    EXPECT_EQ(q.FieldByName("QTDTOT")->AsFloat(), 5.0); // 2.5 per unit x 2
}

TEST_F(OrdemTingimentoTeste, PrintHasASectionPerTintLine) {
    NV_REQUIRE_DB();
    const TChavePedido k = DocumentoComTintas();
    TfrmImpressaoOrdemTingimento form(&Db);
    form.AbreOrdemTingimento(k.CODFIL, k.TIPPED, k.NUMPED);
    TReport* r = form.rpOrdemTingimento;
    // Fatal, because the pointer is used right after.
    ASSERT_TRUE(r);
    // Sends the report to a file in the test's folder instead of a printer; device and file name
    // must be set before Print.
    r->DeviceType = QStringLiteral("ReportTextFile");
    r->TextFileName = pasta.path() + QStringLiteral("/ordem.txt");
    r->Print();
    QFile f(r->TextFileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // Three lines have a tint but the third is cancelled, which leaves two sections.
    EXPECT_EQ(texto.count(QStringLiteral("Produto:")), 2) << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("Operador")), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("ORDEM DE TINGIMENTO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("3,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Tingido em:  _____ / _____ / __________")));
}

TEST_F(OrdemTingimentoTeste, TintingOrderOptionsPrintTheTintingOrderOnly) {
    NV_REQUIRE_DB();
    const TChavePedido k = DocumentoComTintas(QStringLiteral("A"));
    AbreArmazenado(k);
    QStringList chaves;
    // Stands in for the tinting order dialog and records the document key of each call, so a
    // repeated call would show as a second entry.
    DialogosComponentes().OrdemTingimento = [&](TCustomConnection*, const QString& c, const QString& t,
                                                const QString& n) { chaves << c + t + n; };
    pedido->OpcaoSalvar = 18;
    pedido->ImprimeOrcamento(false);
    EXPECT_EQ(chaves, QStringList{k.CODFIL + k.TIPPED + k.NUMPED});
    EXPECT_TRUE(impressos.empty()) << "no DAV with it";
}

TEST_F(OrdemTingimentoTeste, FormatEditingNeedsPermission418) {
    NV_REQUIRE_DB();
    const TChavePedido k = DocumentoComTintas(QStringLiteral("A"));
    AbreArmazenado(k);
    // Permissoes is indexed from zero: permission 418 of the message is position 417.
    Sessao->Permissoes[417] = false;
    dialogos.script.Messages.clear();
    pedido->MenuItemAlterarFormatoDavClick();
    EXPECT_EQ(Mensagens(),
              QStringList{QStringLiteral("Usuário sem permissão para alterar formato de DAV.\r\n"
                                         "Permissão: 418 - Acessar a edição de Report de DAV.")});
    // The refusal comes before the printing step is even reached, not just before the print
    // handler.
    EXPECT_FALSE(Rodou(QStringLiteral("SomenteImpressao")));
    EXPECT_TRUE(impressos.empty());

    Sessao->Permissoes[417] = true;
    // Drops the refusal text, so the messages shown if the next size check fails belong to the
    // second click.
    dialogos.script.Messages.clear();
    pedido->MenuItemAlterarFormatoDavClick();
    EXPECT_EQ(pedido->OpcaoSalvar, 12);
    // Fatal, because the first request is indexed below.
    ASSERT_EQ(impressos.size(), 1u) << Mensagens().join('|').toStdString();
    // The request is for the ordinary DAV report; this flag is what asks for its format to be
    // edited.
    EXPECT_TRUE(impressos[0].AlterarFormato);
    EXPECT_EQ(impressos[0].Relatorio, TImpressaoPedido::TRelatorio::DAV);
}
