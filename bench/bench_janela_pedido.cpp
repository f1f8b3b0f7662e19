// The DAV road as a salesperson walks it, through the real order window (offscreen) opened from
// the main window, on a database of the benchmark's own with a store's amounts of data: 100,000
// customers, 20,000 products in two grade items each priced in every table, 100,000 stored
// DAVs of two lines and one of 200 lines. Every step is a key or a click as the user makes it,
// timed from the event to the window's answer (the events it posted handled), with the
// statements and round trips it sent over every connection of the program.
//
// The road is walked NV_BENCH_VOLTAS times (default 5) before the figures are reported: each step
// is one benchmark whose repetitions are the walks (manual time), its median the figure. Beside
// each step: its goal (counter "meta_ms") and its floor (counter "piso_ms"): its round trips,
// each at the cost of a bare round trip to the same server measured in the same run.

#include "BancoBench.h"
#include "foundation/NVDDB.h"
#include "order/NVULogPedido.h"
#include "order/NVURegistroPedido.h"
#include "order/nvdorder.h"
#include "order/nvforderjanela.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"
#include "shell/NVUSessao.h"
#include "support/OrderFixture.h"
#include "support/UsuarioJanela.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

const QString kBanco = QStringLiteral("nvorder_bench_janela_%1").arg(QCoreApplication::applicationPid());
const QString kNumero200 = QStringLiteral("89990200");
constexpr int kLinhasGrandes = 200;

void PopulaLoja(TCustomConnection& c) {
    std::fprintf(stderr, "generating the store's data...\n");
    c.ExecSQL(QStringLiteral("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, SIGNAT) "
                             "SELECT '001', 'B' || LPAD(N::TEXT, 5, '0'), 'CLIENTE ' || N, 'BENCH', 0, 1 "
                             "  FROM GENERATE_SERIES(0, 99999) N"));
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, ESPMAT, REFBAS, CODDEP, CODCL1, "
                       "CODGRA, TIPPRO, QTDMUL, SIGNAT) "
                       "SELECT 'BNC', LPAD(G::TEXT, 5, ' '), 'PRODUTO DE LOJA ' || G, 'LINHA ' || (G % 97),"
                       "       'BNC-' || G, 1 + G % 3, 1 + G % 2, 0, '0', 1, 2 "
                       "  FROM GENERATE_SERIES(0, 19999) G"));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL, ITEDIV, ITESUB, DESGRA, SIGNAT) "
        "SELECT PRO.FILMAT, PRO.CODMAT, COR, 0, 'BNC-' || TRIM(PRO.CODMAT) || '-' || COR, '001', "
        "       'COR ' || COR, '', 'COR ' || COR, 1 "
        "  FROM TT_PRO PRO CROSS JOIN GENERATE_SERIES(1, 2) COR WHERE PRO.FILMAT = 'BNC'"));
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, FLGEST) "
                       "SELECT CFG.FILPRE, CFG.CODPRE, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, "
                       "       10 + LENGTH(GRA.REFPRO), 'A' "
                       "  FROM TT_GRA GRA CROSS JOIN TT_CFG CFG WHERE GRA.FILMAT = 'BNC'"));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, FLGEST, VLRTOT, VLRDES,"
        "                    SINAL, QTDPAR, VLRPAR, FILPGT, CODPGT, FILVEN, CODVEN, SIGNAT) "
        "SELECT '001', 'O', (10000000 + N)::TEXT, '001', 'B' || LPAD((N % 100000)::TEXT, 5, '0'),"
        "       TIMESTAMP '2025-01-01 08:00:00' + N * INTERVAL '5 minutes',"
        "       'E', 100, 0, 0, 1, 100, '001', '  1', '001', '  2', 2 "
        "  FROM GENERATE_SERIES(0, 99999) N"));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE,"
        "                    QTDENT, FLGEST, VLRITE, VLRENT, CODMUL, TIPENT, SIGNAT) "
        "SELECT '001', (10000000 + N)::TEXT, 'O', I, I, '001', '  201', 0, 0, 2, 0, 'E', 25, 25, 0, 0, 2 "
        "  FROM GENERATE_SERIES(0, 99999) N CROSS JOIN GENERATE_SERIES(1, 2) I"));
    TDocumentoTeste d;
    d.Itens = kLinhasGrandes;
    d.NUMPED = kNumero200;
    CriaDocumentoTeste(c, d);
    // paid in one instalment, as a stored DAV is
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATORI, DATVEN, VLRPAR, JURPAR) "
                       "SELECT CODFIL, TIPPED, NUMPED, '1', CURRENT_DATE, CURRENT_DATE, VLRTOT, 0 "
                       "  FROM TT_ORC WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = :N"),
        {{"N", kNumero200}});
    c.ExecSQL(QStringLiteral("VACUUM ANALYZE TT_CLI, TT_PRO, TT_GRA, TT_PRE, TT_ORC, TT_IOR"));
}

// One step of the road: its name, its goal and what each walk measured.
struct TPasso {
    const char* Nome;
    double MetaMs;
    std::vector<double> Ms, Instrucoes, IdasEVoltas;
    QString Recusa; // the window's answer when it was not the one the step waits for
};

class TEstrada {
  public:
    explicit TEstrada(const QString& Banco) {
        pasta_.setAutoRemove(true);
        DefinePastaTemporaria(pasta_.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(pasta_.path() + QStringLiteral("/bin/"));
        TipoBancoAtual = TTipoBanco::tbPostgreSQL;
        if (!Sessao) AlocaSessao();
        LimpaRegistrosTelas();
        for (TCustomConnection* c : {static_cast<TCustomConnection*>(&db_)}) {
            ConfiguraConexaoBench(*c);
            c->Database = Banco;
            c->Connect();
        }
        menu_ = std::make_unique<TfrmMenu>();
        ConfiguraConexaoBench(menu_->DBGeral);
        menu_->DBGeral.Database = Banco;
        menu_->DBGeral.Connect();
        geral_ = std::make_unique<TdmGeral>();
        ConfiguraConexaoBench(geral_->Db);
        geral_->Db.Database = Banco;
        geral_->Db.ProviderName = QStringLiteral("PostgreSQL");
        geral_->Db.Connect();
        menu_->CriaMenusPreferencias();
        menu_->resize(1200, 800);
        menu_->show();
        TSessao& s = *Sessao;
        DefineSessaoVendedor(s);
        s.FilialUsuario = QStringLiteral("001");
        s.CodigoUsuario = QStringLiteral("  2");
        s.PedeLogin = false;
        s.LoginEfetuado = true;
        dm_ = std::make_unique<TdmOrder>(&db_, &log_);
        dmOrder = dm_.get();
        RegistraTelaPedido();
        menu_->activateWindow();
        QTest::qWaitForWindowActive(menu_.get());
        // a bare round trip to the server, for the floors
        std::vector<double> v;
        for (int i = 0; i < 50; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            db_.SelectValue(QStringLiteral("SELECT 1"));
            v.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(v.begin(), v.end());
        idaEVoltaMs_ = v[v.size() / 2];
    }
    ~TEstrada() {
        menu_->FechaTodas();
        Descarta();
        dmOrder = nullptr;
        menu_.reset();
        dm_.reset();
        geral_.reset();
        LiberaSessao();
        LimpaRegistrosTelas();
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
    }
    double IdaEVoltaMs() const { return idaEVoltaMs_; }
    std::vector<TPasso> Passos{
        // name, goal (ms)
        {"01 abre a tela de DAV", 300, {}, {}, {}},
        {"02 F10 (primeiro da janela)", 300, {}, {}, {}},
        {"03 F10 (de novo)", 300, {}, {}, {}},
        {"04 codigo do cliente + Tab", 100, {}, {}, {}},
        {"05 referencia + Enter", 100, {}, {}, {}},
        {"06 quantidade na grade + Enter", 100, {}, {}, {}},
        {"07 desconto + Tab", 100, {}, {}, {}},
        {"08 F12 ate \"gravado\"", 300, {}, {}, {}},
        {"09 DAV de 200 linhas pelo numero", 300, {}, {}, {}},
        {"10 quantidade de uma linha (200 linhas)", 100, {}, {}, {}},
        {"11 F12 do DAV de 200 linhas", 300, {}, {}, {}},
    };
    QString Falha; // the first step that did not get its answer

    // One walk of the road, each step measured; the window closed at its end.
    void Percorre() {
        if (!Falha.isEmpty()) return; // a road that stopped once would measure nothing true
        dialogos_.script.Messages.clear();
        Mede(0, [&] { menu_->AbreTela(QStringLiteral("frmorder")); });
        TJanelaPedido* j = Janela();
        if (!j) return Falhou(QStringLiteral("the DAV window did not open"));
        j->Pedido().CarregaComboTipped();
        j->DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
        TDataSet& p = dm_->qr_Pedido;
        Mede(1, [&] { Tecla(Qt::Key_F10); });
        if (p.State() != TDataSetState::dsInsert) return Falhou(QStringLiteral("F10: no new DAV"));
        dialogos_.script.Answers = {mrYes}; // leave the new document
        Tecla(Qt::Key_Escape);
        Mede(2, [&] { Tecla(Qt::Key_F10); });
        if (p.State() != TDataSetState::dsInsert) return Falhou(QStringLiteral("F10 again: no new DAV"));

        Tecla(Qt::Key_3, Qt::AltModifier);
        Clica(QStringLiteral("cb_FilCli"));
        Escreve(QStringLiteral("001"));
        Clica(QStringLiteral("cb_CodCli"));
        dialogos_.script.Answers = {mrNo}; // not the customer's own plan
        Mede(3, [&] {
            Escreve(QStringLiteral("12"));
            Tecla(Qt::Key_Tab);
        });
        if (p.FieldByName(QStringLiteral("CODCLI"))->AsString() != QLatin1String("    12"))
            return Falhou(QStringLiteral("the customer was not taken"));

        Tecla(Qt::Key_1, Qt::AltModifier);
        ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("REFPRO"));
        TwwDBGrid* g = j->Grade(QStringLiteral("gd_Item"));
        auto coluna = [&] { return g->Column(g->currentIndex().column()).FieldName; };
        Mede(4, [&] {
            Escreve(QStringLiteral("ACR-BR-18"));
            Tecla(Qt::Key_Return);
        });
        for (int i = 0; i < 6 && coluna() != QLatin1String("QTDITE"); ++i)
            Tecla(Qt::Key_Return);
        if (coluna() != QLatin1String("QTDITE")) return Falhou(QStringLiteral("no quantity cell"));
        Mede(5, [&] {
            Escreve(QStringLiteral("3"));
            Tecla(Qt::Key_Return);
        });
        if (dm_->qr_Item.FieldByName(QStringLiteral("QTDITE"))->AsFloat() != 3)
            return Falhou(QStringLiteral("the quantity was not taken: ") + Mensagens());

        Tecla(Qt::Key_4, Qt::AltModifier);
        Clica(QStringLiteral("cb_Plano"));
        Escreve(QStringLiteral("A VISTA"));
        Clica(QStringLiteral("ed_DescontoPer2"));
        Tecla(Qt::Key_A, Qt::ControlModifier);
        Mede(6, [&] {
            Escreve(QStringLiteral("5"));
            Tecla(Qt::Key_Tab);
        });
        if (p.FieldByName(QStringLiteral("VLRDES_DESC"))->AsFloat() <= 0)
            return Falhou(QStringLiteral("the discount was not taken: ") + Mensagens());

        dialogos_.script.Messages.clear();
        Mede(7, [&] { Tecla(Qt::Key_F12); });
        if (!Mensagens().contains(QRegularExpression(QStringLiteral("DAV \\d{8} gravado\\."))))
            return Falhou(QStringLiteral("F12: ") + Mensagens());
        dialogos_.script.Messages.clear();

        // the stored DAV of 200 lines, its number typed as the seller reads it
        Clica(QStringLiteral("EditCodigo"));
        Tecla(Qt::Key_A, Qt::ControlModifier); // over the number of the DAV just saved
        dialogos_.script.Answers = {mrYes};    // the price settings of the workstation, when asked
        Mede(8, [&] {
            Escreve(kNumero200.mid(kNumero200.indexOf(QRegularExpression(QStringLiteral("[1-9]")))));
            Tecla(Qt::Key_Return);
        });
        if (p.FieldByName(QStringLiteral("NUMPED"))->AsString() != kNumero200 ||
            dm_->qr_Item.RecordCount() != kLinhasGrandes)
            return Falhou(QStringLiteral("the stored DAV did not open (%1, %2 lines): ")
                              .arg(p.FieldByName(QStringLiteral("NUMPED"))->AsString())
                              .arg(dm_->qr_Item.RecordCount()) +
                          Mensagens());
        dialogos_.script.Messages.clear();
        dialogos_.script.Answers.clear();

        Tecla(Qt::Key_1, Qt::AltModifier);
        ClicaCelula(QStringLiteral("gd_Item"), 0, QStringLiteral("QTDITE"));
        const double antes = dm_->qr_Item.FieldByName(QStringLiteral("QTDITE"))->AsFloat();
        const QString nova = antes == 4 ? QStringLiteral("5") : QStringLiteral("4");
        Mede(9, [&] {
            Escreve(nova);
            Tecla(Qt::Key_Return);
        });
        if (dm_->qr_Item.FieldByName(QStringLiteral("QTDITE"))->AsFloat() == antes)
            return Falhou(QStringLiteral("the line's quantity was not taken: ") + Mensagens());
        Mede(10, [&] {
            Tecla(Qt::Key_F12);
            // the stored DAV's plan and taxes brought up to date by the save: the user saves again
            if (Mensagens().contains(QStringLiteral("desatualizados"))) {
                dialogos_.script.Messages.clear();
                Tecla(Qt::Key_F12);
            }
        });
        if (!Mensagens().contains(QStringLiteral("gravado")) && Passos[10].Recusa.isEmpty())
            Passos[10].Recusa = QStringLiteral("refused: ") + Mensagens();
        dialogos_.script.Messages.clear();
        Fecha();
        if (Janela()) Falhou(QStringLiteral("the DAV window did not close"));
    }

  private:
    QTemporaryDir pasta_;
    TScopedDialogs dialogos_;
    TLogPedido log_{[] { return false; }};
    TUniConnection db_;
    std::unique_ptr<TfrmMenu> menu_;
    std::unique_ptr<TdmGeral> geral_;
    std::unique_ptr<TdmOrder> dm_;
    double idaEVoltaMs_ = 0;

    std::vector<TCustomConnection*> Conexoes() { return {&db_, &menu_->DBGeral, &geral_->Db}; }
    void Falhou(const QString& Motivo) {
        if (Falha.isEmpty()) Falha = Motivo;
        Fecha();
    }
    // The document left (Esc, its questions answered Yes) and the window closed.
    void Fecha() {
        dialogos_.script.Answers = {mrYes, mrYes, mrYes};
        if (Janela()) Tecla(Qt::Key_Escape);
        dialogos_.script.Answers = {mrYes, mrYes, mrYes};
        menu_->FechaTodas();
        Descarta();
        dialogos_.script.Answers.clear();
        dialogos_.script.Messages.clear();
    }
    template <class F> void Mede(size_t Passo, F&& Acao) {
        for (TCustomConnection* c : Conexoes())
            c->ZeraEstatisticas();
        // NV_BENCH_TRACE=1: the statements of each step of the first walk, on the standard error
        const bool rastro = qEnvironmentVariableIntValue("NV_BENCH_TRACE") && Passos[Passo].Ms.empty();
        if (rastro) {
            std::fprintf(stderr, "---- %s\n", Passos[Passo].Nome);
            for (TCustomConnection* c : Conexoes())
                c->OnTrace = [](const QString& sql) {
                    std::fprintf(stderr, "  %s\n", sql.simplified().left(160).toUtf8().constData());
                };
        }
        const auto t0 = std::chrono::steady_clock::now();
        Acao();
        QCoreApplication::processEvents(); // what the window posted for itself is part of its answer
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (rastro)
            for (TCustomConnection* c : Conexoes())
                c->OnTrace = nullptr;
        double instrucoes = 0, idas = 0;
        for (TCustomConnection* c : Conexoes()) {
            instrucoes += double(c->Estatisticas().Instrucoes);
            idas += double(c->Estatisticas().IdasEVoltas);
        }
        TPasso& p = Passos[Passo];
        p.Ms.push_back(ms);
        p.Instrucoes.push_back(instrucoes);
        p.IdasEVoltas.push_back(idas);
    }
    static void Descarta() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    TJanelaPedido* Janela() const {
        for (QMdiSubWindow* s : menu_->FilhosMDI())
            if (auto* j = dynamic_cast<TJanelaPedido*>(s->widget())) return j;
        return nullptr;
    }
    void Escreve(const QString& Texto) { EscreveNoFoco(Texto, Janela()); }
    void Tecla(Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) { TeclaNoFoco(Janela(), Key, Mods); }
    void Clica(const QString& Controle) {
        if (!ClicaControle(Janela(), Controle)) Falhou(QStringLiteral("no control ") + Controle);
    }
    void ClicaCelula(const QString& Grade, int Linha, const QString& Campo) {
        if (!ClicaCelulaGrade(Janela(), Grade, Linha, Campo)) Falhou(QStringLiteral("no cell ") + Campo);
    }
    QString Mensagens() const {
        QStringList m;
        for (const auto& x : dialogos_.script.Messages)
            m << x.text;
        return m.join(QLatin1Char('\n'));
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CriaBancoBench(kBanco);
    int status = 0;
    {
        TCustomConnection c;
        ConfiguraConexaoBench(c);
        c.Database = kBanco;
        c.Connect();
        PopulaLoja(c);
    }
    {
        TEstrada estrada(kBanco);
        const int voltas = std::max(1, qEnvironmentVariableIntValue("NV_BENCH_VOLTAS"));
        for (int v = 0; v < (qEnvironmentVariableIsSet("NV_BENCH_VOLTAS") ? voltas : 5); ++v)
            estrada.Percorre();
        if (!estrada.Falha.isEmpty()) {
            std::fprintf(stderr, "the road stopped: %s\n", estrada.Falha.toUtf8().constData());
            status = 1;
        }
        const double idaEVolta = estrada.IdaEVoltaMs();
        for (const TPasso& passo : estrada.Passos) {
            if (passo.Ms.empty()) continue;
            benchmark::RegisterBenchmark(passo.Nome,
                                         [passo, idaEVolta](benchmark::State& state) {
                                             // each repetition reports the next walk
                                             static std::map<std::string, size_t> proxima;
                                             size_t& k = proxima[passo.Nome];
                                             const size_t n = std::min(k++, passo.Ms.size() - 1);
                                             if (!passo.Recusa.isEmpty()) {
                                                 state.SkipWithError(passo.Recusa.toStdString().c_str());
                                                 return;
                                             }
                                             for (auto _ : state)
                                                 state.SetIterationTime(passo.Ms[n] / 1000.0);
                                             state.counters["instrucoes"] = passo.Instrucoes[n];
                                             state.counters["idas_e_voltas"] = passo.IdasEVoltas[n];
                                             state.counters["piso_ms"] = passo.IdasEVoltas[n] * idaEVolta;
                                             state.counters["meta_ms"] = passo.MetaMs;
                                         })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(int(passo.Ms.size()))
                ->ReportAggregatesOnly(true);
        }
        benchmark::RunSpecifiedBenchmarks();
    }
    ApagaBancoBench(kBanco);
    benchmark::Shutdown();
    return status;
}
