// NVORDER: the sales desktop client. main() hands the program to its main block (single
// instance, splash, main window, process-wide forms and data modules, message loop). Each
// subsystem registers its screens and start-up units with the shell before the main block runs.

#include "foundation/NVUFNGER.h"
#include "platform/Application.h"
#include "platform/BibliotecaTardia.h"
#include "platform/Memoria.h"
#include "platform/ReportPreview.h"
#include "shell/NVFPRINC.h"
#include "shell/NVFSENHA.h"
#include "shell/NVUSessao.h"
#include "shell/NVORDER.h"
#include "shell/NVUPassosTela.h"
#include "app/NVURegistroAtualizacaoImpostos.h"
#include "lookups/NVURegistroLookups.h"
#include "partners/NVURegistroParceiros.h"
#include "credit/NVURegistroCredito.h"
#include "fulfilment/NVURegistroExpedicao.h"
#include "shell/nvfConfi.h"
#include "shell/nvfreeml.h"
#include "order/NVURegistroPedido.h"
#include "order/nvforder.h"
#include "partners/NVUPedidoParceiro.h"

#include <QBuffer>
#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QImageReader>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// NV_SAIR_AO_EXIBIR=login|principal: the program ends as soon as the login dialog, or the main
// window of an open session, has been painted (the start-up benchmark times the whole process).
class TSaidaAoExibir : public QObject {
  public:
    TSaidaAoExibir(bool Login, QObject* Dono) : QObject(Dono), login_(Login) {}
    bool eventFilter(QObject* Alvo, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(Alvo);
        if (e->type() != QEvent::Paint || !w) return false;
        QWidget* janela = w->window();
        // the main window counts once the session is open (it is painted under the login too)
        const bool pronta = login_ ? dynamic_cast<TfrmSenha*>(janela) != nullptr
                                   : dynamic_cast<TfrmMenu*>(janela) != nullptr && Sessao &&
                                         Sessao->LoginEfetuado && !QApplication::activeModalWidget();
        if (pronta)
            QTimer::singleShot(0, qApp, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        return false;
    }

  private:
    bool login_;
};

// What the first window needs that the start-up would otherwise do on its way to it, done on
// threads of the global pool meanwhile: the font database (fontconfig reads its configuration,
// the fonts are listed), which the first text measured waits for, and the image plug-ins, which
// the first picture read (an icon of the login dialog, the Fusion style's frame of its group box)
// asks one by one whether they read the file before Qt's own PNG reader does.
void PreparaPrimeiraJanelaAoFundo() {
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
    QThreadPool::globalInstance()->start([] {
        // a format no plug-in claims goes through all of them (the device is empty: nothing is read)
        QBuffer vazio;
        vazio.open(QIODevice::ReadOnly);
        QImageReader(&vazio, QByteArrayLiteral("png")).canRead();
    });
}

// --verifica-instalacao: loads every library that the program loads on first use and says which
// could not be loaded (an installation's check); 0 when every one loaded.
int VerificaInstalacao() {
    int faltam = 0;
    for (TBibliotecaTardia* b : {&ClienteBanco(), &EscritorPlanilhas()}) {
        try {
            b->Carrega();
            std::printf("ok %s\n", b->Nome());
        } catch (const EBibliotecaAusente& e) {
            ++faltam;
            std::printf("%s\n", e.what());
        }
    }
    return faltam == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--verifica-instalacao") == 0) return VerificaInstalacao();
    GuardaMemoriaLiberada();
    TApplication app(argc, argv);
    PreparaPrimeiraJanelaAoFundo();
    QApplication::setApplicationName(QStringLiteral("NVORDER"));
    const QString sairAoExibir = qEnvironmentVariable("NV_SAIR_AO_EXIBIR");
    if (sairAoExibir == QLatin1String("login"))
        app.installEventFilter(new TSaidaAoExibir(true, &app));
    else if (sairAoExibir == QLatin1String("principal"))
        app.installEventFilter(new TSaidaAoExibir(false, &app));
    RegistraFilaEmails(); // the report window's "&Enviar" queues the PDF by e-mail
    // the report window's file dialogs start in the installation's report folder (TT_CFG.RBPATH)
    TFRMRELATORIOS::Hooks().PastaRelatorios = [] { return PastaRelatorios(); };

    TOpcoesInicio opcoes;
    // NV_SCREENSHOT=file.png: saves a picture of the main window and quits (documentation, checks).
    // NV_SCREENSHOT_PASSOS lists the steps that open a screen or dialog first (shell/NVUPassosTela.h;
    // NV_SCREENSHOT_TELA=name is the step "tela:name"); NV_SCREENSHOT_AREA=tela takes the whole
    // display, window manager's frames included, instead of the main window alone.
    if (QString shot = qEnvironmentVariable("NV_SCREENSHOT"); !shot.isEmpty())
        opcoes.AoExibir = [shot] {
            QStringList passos = PassosTela(qEnvironmentVariable("NV_SCREENSHOT_PASSOS"));
            if (const QString tela = qEnvironmentVariable("NV_SCREENSHOT_TELA"); !tela.isEmpty())
                passos.prepend(QStringLiteral("tela:") + tela);
            const bool inteira = qEnvironmentVariable("NV_SCREENSHOT_AREA") == QLatin1String("tela");
            auto tira = [shot, inteira] {
                QScreen* monitor = frmMenu ? frmMenu->screen() : QGuiApplication::primaryScreen();
                if (inteira && monitor)
                    monitor->grabWindow(0).save(shot);
                else if (frmMenu)
                    frmMenu->grab().save(shot);
                // the picture is taken: the program ends at once, without the questions that
                // closing a screen with typed data would ask (its database is a throw-away one)
                std::fflush(nullptr);
                std::_Exit(0);
            };
            // each step a moment after the one before (a step that opens a modal dialog returns
            // only when it closes: the later steps and the picture run inside its loop)
            int espera = 1500;
            for (const QString& p : passos) {
                QTimer::singleShot(espera, qApp, [p] {
                    if (frmMenu && !ExecutaPassoTela(*frmMenu, p))
                        qWarning("NV_SCREENSHOT_PASSOS: step not done: %s", qPrintable(p));
                });
                espera += 1500;
            }
            QTimer::singleShot(espera + 500, qApp, tira);
        };
    RegistraTelasAtualizacaoImpostos();
    RegistraParceiros();         // the partner registry and its data
    RegistraTelasPedido();       // the order screen and its data module
    RegistraTelasPreferencias(); // the terminal settings screen
    RegistraLookups();           // the look-up dialogs and their data modules
    RegistraCredito();           // the partner history and the payment promise
    RegistraExpedicao();         // the goods separation and its data module
    // the first DAV of the session opens on a connection readied while the main window waits
    opcoes.AoExibir = [aoExibir = opcoes.AoExibir] {
        if (aoExibir) aoExibir();
        AgendaPreparoPedido();
    };
    int resultado = 0;
    {
        TInicioNVORDER inicio(opcoes);
        resultado = inicio.Executa();
    }
    // the work started in the background (fonts, image plug-ins, the window's handle written) ends
    // while the application still stands: a second start ends at once, and the fonts read by a
    // pool thread while the application's platform goes away could hang it
    QThreadPool::globalInstance()->waitForDone();
    return resultado;
}
