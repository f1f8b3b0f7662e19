// The DAV road as a salesperson walks it, through the real order window (offscreen) opened from
// the main window, on a database of the benchmark's own with a store's amounts of data: 100,000
// customers, 20,000 products in two grade items each priced in every price table of the branch,
// with stock and taxes, 100,000 stored DAVs of two lines and one of 200 lines of 200 distinct
// items. Every step is a key or a click as the user makes it, timed from the event until the
// window is idle again (no event posted and no timer due left), with the statements and round
// trips it sent over every connection of the program.
//
// The road is walked NV_BENCH_VOLTAS times (default 5) before the figures are reported: each step
// is one benchmark whose repetitions are the walks (manual time), its median the figure. Beside
// each step: its goal (counter "meta_ms") and its first walk (counter "primeira_ms"), when the
// session's caches and the server's are cold, held to the same goal.

#include "BancoBench.h"
#include "ReleTcp.h"
#include "foundation/NVDDB.h"
#include "lookups/NVFLCGRA.h"
#include "order/NVFAUTORIZACAO.h"
#include "order/NVULogPedido.h"
#include "order/NVURegistroPedido.h"
#include "order/nvdorder.h"
#include "order/nvforderjanela.h"
#include "platform/Application.h"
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
#include <QLineEdit>
#include <QMap>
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
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace {

// Turns callgrind's counting on or off (nothing outside valgrind, or without its header).
void PerfilLiga() {
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

// Paint events counted by the widget's class and name while a step is traced.
class TContaPinturas : public QObject {
  public:
    TContaPinturas() { qApp->installEventFilter(this); }
    ~TContaPinturas() override { qApp->removeEventFilter(this); }
    TContaPinturas(const TContaPinturas&) = delete;
    TContaPinturas& operator=(const TContaPinturas&) = delete;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType()) {
            QString nome = QString::fromLatin1(o->metaObject()->className());
            if (!o->objectName().isEmpty()) nome += QLatin1Char(' ') + o->objectName();
            // a viewport is named by the view it belongs to
            else if (o->parent() && !o->parent()->objectName().isEmpty())
                nome += QStringLiteral(" in ") + o->parent()->objectName();
            ++contagem_[nome];
        }
        return false;
    }
    void Lista() const {
        for (auto it = contagem_.cbegin(); it != contagem_.cend(); ++it)
            std::fprintf(stderr, "      painted %dx %s\n", it.value(), it.key().toUtf8().constData());
    }

  private:
    QMap<QString, int> contagem_;
};

// Handles events until a pass delivers none: nothing posted and no timer due is left, the window
// is idle. Returns the passes made (a pass that never ends stops after a thousand, which the
// caller reports).
class TAteOcioso : public QObject {
  public:
    static int Espera() {
        TAteOcioso contador;
        qApp->installEventFilter(&contador);
        int passes = 0;
        do {
            contador.eventos_ = 0;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            ++passes;
        } while (contador.eventos_ > 0 && passes < 1000);
        qApp->removeEventFilter(&contador);
        return passes;
    }
    bool eventFilter(QObject*, QEvent*) override {
        ++eventos_;
        return false;
    }

  private:
    long eventos_ = 0;
};

const QString kBanco = QStringLiteral("nvorder_bench_janela_%1").arg(QCoreApplication::applicationPid());
const QString kNumero200 = QStringLiteral("89990200");
const QString kNomeBusca = QStringLiteral("ROLO DE"); // the roller, among the store's 40,000 items
constexpr int kLinhasGrandes = 200;

void PopulaLoja(TCustomConnection& c) {
    std::fprintf(stderr, "generating the store's data...\n");
    c.ExecSQL(QStringLiteral("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, SIGNAT) "
                             "SELECT '001', 'B' || LPAD(N::TEXT, 5, '0'), 'CLIENTE ' || N, 'BENCH', 0, 1 "
                             "  FROM GENERATE_SERIES(0, 99999) N"));
    PopulaCatalogoLoja(c);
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
    // the long DAV: 200 distinct items of the catalogue, spread over it
    TDocumentoTeste d;
    d.Itens = kLinhasGrandes;
    d.NUMPED = kNumero200;
    for (int i = 0; i < kLinhasGrandes; ++i)
        d.Grades.push_back({QStringLiteral("BNC"),
                            QString::number(i * 97).rightJustified(5, QLatin1Char(' ')), 1 + i % 2, 0});
    CriaDocumentoTeste(c, d);
    // the paint the road sells has no stock: its save needs a supervisor's release
    c.ExecSQL(QStringLiteral("UPDATE TT_SAL SET QTDEST = 0, RESERV = 0"
                             " WHERE FILMAT = '001' AND CODMAT = '  101' AND CODCOR = 1 AND CODTAM = 1"));
    // paid in one instalment, as a stored DAV is
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_POR (CODFIL, TIPPED, NUMPED, NUMPAR, DATORI, DATVEN, VLRPAR, JURPAR) "
                       "SELECT CODFIL, TIPPED, NUMPED, '1', CURRENT_DATE, CURRENT_DATE, VLRTOT, 0 "
                       "  FROM TT_ORC WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = :N"),
        {{"N", kNumero200}});
    c.ExecSQL(
        QStringLiteral("VACUUM ANALYZE TT_CLI, TT_PRO, TT_GRA, TT_PRE, TT_SAL, TT_IUF, TT_ORC, TT_IOR"));
}

// One step of the road: its name, its goal and what each walk measured.
struct TPasso {
    TPasso(const char* Nome_, double MetaMs_) : Nome(Nome_), MetaMs(MetaMs_) {}
    const char* Nome;
    double MetaMs;
    std::string NomeCompleto; // the name shown, when not Nome
    std::vector<double> Ms, Instrucoes, IdasEVoltas;
    QString Recusa; // the window's answer when it was not the one the step waits for
};

class TEstrada {
  public:
    // Porta: the server's port, or a relay's in front of it (Rele: whether it is a relay's, whose
    // goals are the steps' goals over a wide-area link).
    TEstrada(const QString& Banco, int Porta, bool Rele) {
        pasta_.setAutoRemove(true);
        DefinePastaTemporaria(pasta_.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(pasta_.path() + QStringLiteral("/bin/"));
        TipoBancoAtual = TTipoBanco::tbPostgreSQL;
        if (Rele)
            for (size_t i = 0; i < Passos.size(); ++i)
                Passos[i].MetaMs = kMetasRele[i];
        if (!Sessao) AlocaSessao();
        LimpaRegistrosTelas();
        const auto conecta = [&](TCustomConnection& c) {
            ConfiguraConexaoBench(c);
            c.Database = Banco;
            if (Rele) c.Server = QStringLiteral("127.0.0.1");
            c.Port = Porta;
            c.ProviderName = QStringLiteral("PostgreSQL");
            c.Connect();
        };
        conecta(db_);
        menu_ = std::make_unique<TfrmMenu>();
        conecta(menu_->DBGeral);
        geral_ = std::make_unique<TdmGeral>();
        conecta(geral_->Db);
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
        // the order screen with its searches and dialogs, as the program registers them
        RegistraTelaPedido();
        RegistraBuscasPedido();
        RegistraDialogosItens();
        RegistraDialogosGravacao();
        menu_->activateWindow();
        // not waited on further: a key that does not reach the window fails its step
        (void)QTest::qWaitForWindowActive(menu_.get());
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
    // name, goal (ms) on the server's own machine
    std::vector<TPasso> Passos{
        {"01 abre a tela de DAV", 300},
        {"02 F10 (primeiro da janela)", 300},
        {"03 F10 (de novo)", 300},
        {"04 codigo do cliente + Tab", 100},
        {"05 referencia + Enter", 100},
        {"06 quantidade na grade + Enter", 100},
        {"07 EAN + Enter", 100},
        {"08 F4 busca de grade: nome + F4 + Enter na escolhida", 100},
        {"09 plano escolhido + Tab", 100},
        {"10 desconto + Tab", 100},
        {"11 F12 pela autorizacao ate \"gravado\"", 300},
        {"12 DAV de 200 linhas pelo numero", 300},
        {"13 quantidade de uma linha (200 linhas)", 100},
        {"14 F12 do DAV de 200 linhas", 300},
    };
    // the goals through a wide-area link of 10 ms a round trip: a typed step 150 ms; opening the
    // screen, F10, the grade search's item and opening the long DAV 250 ms; F12 of a new DAV through
    // the authorisation screen 300 ms, of the long DAV 400 ms
    static constexpr double kMetasRele[] = {250, 250, 250, 150, 150, 150, 150,
                                            250, 150, 150, 300, 250, 150, 400};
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

        // the cement by its EAN, in a new line
        Tecla(Qt::Key_Down);
        Mede(6, [&] {
            Escreve(QStringLiteral("7891234567932"));
            Tecla(Qt::Key_Return);
        });
        if (dm_->qr_Item.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed() !=
            QLatin1String("CIMENTO-50"))
            return Falhou(QStringLiteral("the EAN brought no cement: ") + Mensagens());
        for (int i = 0; i < 6 && coluna() != QLatin1String("QTDITE"); ++i)
            Tecla(Qt::Key_Return);
        Escreve(QStringLiteral("2"));
        Tecla(Qt::Key_Return);

        // F4 on a new line's code: the grade search, a product's name typed, F4 to search and
        // Enter on the one found
        Tecla(Qt::Key_Down);
        dialogos_.script.OnModal = [&](QDialog* janela) {
            auto* f = dynamic_cast<TfrmAchaGra*>(janela);
            if (!f) return int(mrCancel);
            if (!AtivaJanela(janela)) return int(mrCancel);
            QTest::mouseClick(f->edGradeInicia, Qt::LeftButton);               // "Nome do produto"
            QTest::keyClick(f->edGradeInicia, Qt::Key_A, Qt::ControlModifier); // over the last name
            EscreveNoFoco(kNomeBusca, f);
            TeclaNoFoco(f, Qt::Key_F4);
            QTest::keyClick(f->GridItens, Qt::Key_Return);
            return f->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        };
        const int linhas = dm_->qr_Item.RecordCount();
        Mede(7, [&] { Tecla(Qt::Key_F4); });
        dialogos_.script.OnModal = nullptr;
        // the search closed: the desktop gives the main window back its activation
        if (QApplication::activeWindow() != menu_.get()) QApplication::setActiveWindow(menu_.get());
        if (dm_->qr_Item.RecordCount() <= linhas ||
            dm_->qr_Item.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed() !=
                QLatin1String("ROLO-23"))
            return Falhou(QStringLiteral("the grade search brought nothing: ") + Mensagens());

        // the plan chosen in its box on "4 - Parcelamentos"
        Tecla(Qt::Key_4, Qt::AltModifier);
        Clica(QStringLiteral("cb_Plano"));
        Mede(8, [&] {
            Escreve(QStringLiteral("ENTRADA+"));
            Tecla(Qt::Key_Tab);
        });
        if (p.FieldByName(QStringLiteral("FILCODPLA"))->AsString() != QLatin1String("001 10"))
            return Falhou(QStringLiteral("the plan was not taken (%1): ")
                              .arg(p.FieldByName(QStringLiteral("FILCODPLA"))->AsString()) +
                          Mensagens());
        Clica(QStringLiteral("ed_DescontoPer2"));
        Tecla(Qt::Key_A, Qt::ControlModifier);
        dialogos_.script.Answers = {mrYes}; // beyond the plan's own discount: the seller goes on
        Mede(9, [&] {
            Escreve(QStringLiteral("5"));
            Tecla(Qt::Key_Tab);
        });
        dialogos_.script.Answers.clear();
        if (p.FieldByName(QStringLiteral("VLRDES_DESC"))->AsFloat() <= 0)
            return Falhou(QStringLiteral("the discount was not taken: ") + Mensagens());

        // the paint has no stock: the supervisor releases it on the authorisation screen
        dialogos_.script.Messages.clear();
        autorizou_ = false;
        dialogos_.script.OnModal = [this](QDialog* janela) { return Autoriza(janela); };
        Mede(10, [&] { Grava(); });
        dialogos_.script.OnModal = nullptr;
        if (QApplication::activeWindow() != menu_.get()) QApplication::setActiveWindow(menu_.get());
        if (!Mensagens().contains(QRegularExpression(QStringLiteral("DAV \\d{8} gravado\\."))))
            return Falhou(QStringLiteral("F12: ") + Mensagens());
        if (!autorizou_) return Falhou(QStringLiteral("F12 saved without the authorisation screen"));
        dialogos_.script.Messages.clear();

        // the stored DAV of 200 lines, its number typed as the seller reads it
        Clica(QStringLiteral("EditCodigo"));
        Tecla(Qt::Key_A, Qt::ControlModifier); // over the number of the DAV just saved
        dialogos_.script.Answers = {mrYes};    // the price settings of the workstation, when asked
        Mede(11, [&] {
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
        Mede(12, [&] {
            Escreve(nova);
            Tecla(Qt::Key_Return);
        });
        if (dm_->qr_Item.FieldByName(QStringLiteral("QTDITE"))->AsFloat() == antes)
            return Falhou(QStringLiteral("the line's quantity was not taken: ") + Mensagens());
        dialogos_.script.OnModal = [this](QDialog* janela) { return Autoriza(janela); };
        Mede(13, [&] { Grava(); });
        dialogos_.script.OnModal = nullptr;
        if (QApplication::activeWindow() != menu_.get()) QApplication::setActiveWindow(menu_.get());
        if (!Mensagens().contains(QStringLiteral("gravado")) && Passos[13].Recusa.isEmpty())
            Passos[13].Recusa = QStringLiteral("refused: ") + Mensagens();
        dialogos_.script.Messages.clear();
        Fecha();
        if (Janela()) Falhou(QStringLiteral("the DAV window did not close"));
    }

  private:
    // The authorisation screen as the seller and the supervisor key it: the seller, the supervisor
    // when a request needs him, the password and F10.
    int Autoriza(QDialog* janela) {
        auto* f = dynamic_cast<TfrmAutorizacao*>(janela);
        if (!f) return int(mrCancel);
        autorizou_ = true;
        if (!AtivaJanela(janela)) return int(mrCancel);
        auto digita = [&](const char* caixa, const char* texto) {
            // over what the box offers
            if (auto* c = f->findChild<QLineEdit*>(QLatin1String(caixa))) {
                c->setFocus();
                QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
            }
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
    }
    // F12; when the save brought the plan and taxes up to date and asks to check them, F12 again.
    void Grava() {
        Tecla(Qt::Key_F12);
        if (Mensagens().contains(QStringLiteral("desatualizados"))) {
            dialogos_.script.Messages.clear();
            Tecla(Qt::Key_F12);
        }
    }
    QTemporaryDir pasta_;
    TScopedDialogs dialogos_;
    TLogPedido log_{[] { return false; }};
    TUniConnection db_;
    std::unique_ptr<TfrmMenu> menu_;
    std::unique_ptr<TdmGeral> geral_;
    std::unique_ptr<TdmOrder> dm_;
    bool autorizou_ = false; // the authorisation screen was keyed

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
        // NV_BENCH_TRACE=N: the statements of each step of the N-th walk (1: the first), on the
        // standard error
        const int voltaRastreada = qEnvironmentVariableIntValue("NV_BENCH_TRACE");
        const bool rastro = voltaRastreada > 0 && int(Passos[Passo].Ms.size()) == voltaRastreada - 1;
        if (rastro) {
            std::fprintf(stderr, "---- %s\n", Passos[Passo].Nome);
            const auto inicio = std::chrono::steady_clock::now();
            for (TCustomConnection* c : Conexoes())
                // each statement after the milliseconds since the step began and the number of
                // round trips the connection had made before it
                c->OnTrace = [c, inicio](const QString& sql) {
                    const double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
                            .count();
                    std::fprintf(stderr, "  %6.1f %3llu %s\n", ms,
                                 (unsigned long long)c->Estatisticas().IdasEVoltas,
                                 sql.simplified().left(150).toUtf8().constData());
                };
        }
        // with the trace, the widgets painted in the step: how often and how many of each
        std::unique_ptr<TContaPinturas> pinturas;
        if (rastro) pinturas = std::make_unique<TContaPinturas>();
        const long voltasRele = TReleTcp::Voltas().load();
        timespec cpu0{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
        // NV_BENCH_CALLGRIND=S: under valgrind --tool=callgrind --collect-atstart=no, step S of
        // each walk but the first (the session's first reads and settings) is the only code counted
        const bool perfil =
            qEnvironmentVariableIntValue("NV_BENCH_CALLGRIND") == int(Passo) + 1 && !Passos[Passo].Ms.empty();
        if (perfil) PerfilLiga();
        const auto t0 = std::chrono::steady_clock::now();
        Acao();
        // what the window posted for itself and the timers it set due meanwhile are its answer
        const int passes = TAteOcioso::Espera();
        if (perfil) PerfilLiga();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const long voltasDoPasso = TReleTcp::Voltas().load() - voltasRele;
        timespec cpu1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
        const double cpuMs = (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
        if (passes >= 1000) std::fprintf(stderr, "%s: the window never went idle\n", Passos[Passo].Nome);
        if (rastro) {
            const TCustomConnection::TEstatisticas* lenta = nullptr;
            for (TCustomConnection* c : Conexoes())
                if (!lenta || c->Estatisticas().MaisLentaMs > lenta->MaisLentaMs) lenta = &c->Estatisticas();
            std::fprintf(stderr,
                         "  (%.1f ms, %.1f ms of the program's processor time, %d passes of events to idle;"
                         " the slowest statement %.1f ms: %s; turns through the relay: %ld)\n",
                         ms, cpuMs, passes, lenta->MaisLentaMs,
                         lenta->MaisLenta.simplified().left(300).toUtf8().constData(), voltasDoPasso);
        }
        if (pinturas) pinturas->Lista();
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
    PreparaFonteAplicacao(); // as the program's application object does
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
    // the road straight to the server, then through a relay that adds 10 ms to each round trip
    // (5 ms each way), as a store reaching its head-office database over a wide-area link, held to
    // the goals of such a link (TEstrada::kMetasRele)
    const int porta = VariavelBench("NV_PGPORT", "5432").toInt();
    constexpr int kReleMs = 10;
    std::vector<TPasso> passos;
    for (const bool rele : {false, true}) {
        // NV_BENCH_SEM_RELE=1: the road straight to the server only
        if (rele && qEnvironmentVariableIntValue("NV_BENCH_SEM_RELE")) continue;
        std::unique_ptr<TReleTcp> r;
        if (rele) r = std::make_unique<TReleTcp>(porta, kReleMs / 2);
        TEstrada estrada(kBanco, rele ? r->Porta() : porta, rele);
        const int padrao = 5;
        const int voltas =
            qEnvironmentVariableIsSet(rele ? "NV_BENCH_VOLTAS_RELE" : "NV_BENCH_VOLTAS")
                ? std::max(1, qEnvironmentVariableIntValue(rele ? "NV_BENCH_VOLTAS_RELE" : "NV_BENCH_VOLTAS"))
                : padrao;
        for (int v = 0; v < voltas; ++v)
            estrada.Percorre();
        if (!estrada.Falha.isEmpty()) {
            std::fprintf(stderr, "the road%s stopped: %s\n", rele ? " through the relay" : "",
                         estrada.Falha.toUtf8().constData());
            status = 1;
        }
        for (TPasso passo : estrada.Passos) {
            if (passo.Ms.empty()) continue;
            if (rele) passo.NomeCompleto = std::string(passo.Nome) + " (rele 10 ms)";
            passos.push_back(std::move(passo));
        }
    }
    for (const TPasso& passo : passos) {
        const std::string nome = passo.NomeCompleto.empty() ? std::string(passo.Nome) : passo.NomeCompleto;
        benchmark::RegisterBenchmark(nome.c_str(),
                                     [passo, nome](benchmark::State& state) {
                                         // each repetition reports the next walk
                                         static std::map<std::string, size_t> proxima;
                                         size_t& k = proxima[nome];
                                         const size_t n = std::min(k++, passo.Ms.size() - 1);
                                         if (!passo.Recusa.isEmpty()) {
                                             state.SkipWithError(passo.Recusa.toStdString().c_str());
                                             return;
                                         }
                                         for (auto _ : state)
                                             state.SetIterationTime(passo.Ms[n] / 1000.0);
                                         state.counters["instrucoes"] = passo.Instrucoes[n];
                                         state.counters["idas_e_voltas"] = passo.IdasEVoltas[n];
                                         // the first walk, cold, beside every walk's figure
                                         state.counters["primeira_ms"] = passo.Ms.front();
                                         state.counters["meta_ms"] = passo.MetaMs;
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(int(passo.Ms.size()))
            ->ReportAggregatesOnly(true);
    }
    benchmark::RunSpecifiedBenchmarks();
    ApagaBancoBench(kBanco);
    benchmark::Shutdown();
    return status;
}
