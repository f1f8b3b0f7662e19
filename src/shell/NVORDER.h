#pragma once
// The program's main block: one instance per user (a second start brings the running one
// forward and ends), the splash, the main window and the process-wide forms and data modules
// created in a fixed order, the database-error hooks on their data sets, the running instance's
// window handle in the registry-backed ini, and the message loop.

#include "shell/NVURegistroTelas.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;
class TTravaArquivo;
class TfrmEspera;
class TfrmMenu;

// The program's named lock: a per-user lock file in the private temporary folder and a
// local socket beside it, through which a second instance asks the first to come forward (on
// Unix a Unix-domain socket watched by the message loop, so the start needs no Qt Network).
class TInstanciaUnica : public QObject {
  public:
    explicit TInstanciaUnica(const QString& Nome);
    ~TInstanciaUnica() override;
    // True when no other instance holds the lock (it is then held until this object goes).
    bool Adquire();
    const QString& Nome() const { return nome_; }
    // In the first instance: a second one asks for the window of that handle.
    std::function<void(qint64 Handle)> AoPedirAtivacao;
    // From a second instance: asks the running one to bring the window forward; false when
    // nobody answered within the wait.
    static bool PedeAtivacao(const QString& Nome, qint64 Handle, int EsperaMs = 2000);
    static QString ArquivoTrava(const QString& Nome);
    static QString NomeServidor(const QString& Nome);

  private:
    QString nome_;
#ifdef Q_OS_WIN
    std::unique_ptr<QLockFile> trava_;
    QLocalServer* servidor_ = nullptr;
#else
    // A connection of a second instance: the bytes read so far, until its line is whole.
    void AtendeConexao(int Fd);
    std::unique_ptr<TTravaArquivo> trava_;
    int servidor_ = -1;
    QString caminhoSocket_;
#endif
};

// The registry-backed ini "NORVEL2000.INI", value "Handle" of the module's section.
qint64 LeHandleRegistro();
void GravaHandleRegistro(qint64 Handle);

struct TOpcoesInicio {
    // Whether a usable default printer exists (the three chart print forms need one).
    std::function<bool()> ExisteImpressora;
    // Runs once the main window shows (Executa: under the login dialog, in the message loop).
    std::function<void()> AoExibir;
};

// The creation sequence, by class name: the forms and data modules after the main window
// (the chart print forms among them), the three chart print forms, and the dialogs created
// through the main window. Each subsystem registers its classes (NVURegistroTelas).
const QStringList& SequenciaCriacao();
const QStringList& FormasImpressao();
const QStringList& DialogosIniciais();
// Registers the start-up's own units of the lower layers (the shared connection, the image
// lists, the database-error dialog).
void RegistraCriacaoShell();
// The report header source of DUMMY serves every report: its queries IDFCFG and qrFiltros are the
// report engine's shared data sets, the report window fills qrFiltros and shows its messages
// through Mensagem (errors logged). Part of the creation of DUMMY at start-up.
void LigaCabecalhoRelatorios();

class TInicioNVORDER {
  public:
    explicit TInicioNVORDER(TOpcoesInicio Opcoes = {});
    ~TInicioNVORDER();
    TInicioNVORDER(const TInicioNVORDER&) = delete;
    TInicioNVORDER& operator=(const TInicioNVORDER&) = delete;

    // The single-instance rule: false when another instance runs (it was asked to come
    // forward, or the message was shown); the program then ends with exit code 0.
    bool VerificaInstancia();
    // The splash, the main window, the forms and data modules, the dialogs, the error hooks and
    // the handle.
    void Inicia();
    // The start-up, then the message loop; the exit code. The login dialog comes first, over a
    // main window still hidden and without its menus; once the dialog has been painted the
    // splash shows under it, the window is completed and shown, then the forms, data modules and
    // dialogs are made one at a time and the splash goes; whatever of them is still missing is
    // made before the login goes to the database (and the window, before the program ends for a
    // login dialog left).
    int Executa();

    TfrmMenu* Menu() const { return menu_; }
    const QList<QPointer<QObject>>& Criados() const { return criados_; }
    // Whether a default printer was found (asked only when a printing form is registered).
    bool ExisteImpressora() const { return impressora_; }
    qint64 Handle() const { return handle_; }
    TInstanciaUnica& Instancia() { return instancia_; }

  private:
    // The splash, the main window and its handle; what is still to make is listed.
    void IniciaJanela();
    // The default printer (when a printing form is registered) and the list of what is to make.
    void PreparaCriacao();
    // Executa: the main window completed and shown under the login dialog, the rest listed.
    void MostraJanela();
    // The next form, data module or dialog still to make; after the last, the error hooks.
    void CriaProximo();
    // Everything still to make, then the error hooks (and the handle, when not written yet).
    void ConcluiPartida();
    void ConectaErrosBanco();
    QList<std::function<void()>> pendentes_;
    bool concluida_ = false;
    bool janelaMostrada_ = false;
    bool handleAoFundo_ = false; // the handle written by a thread of its own (Executa)
    TOpcoesInicio opcoes_;
    TInstanciaUnica instancia_;
    QPointer<TfrmEspera> espera_;
    TfrmMenu* menu_ = nullptr;
    QList<QPointer<QObject>> criados_;
    bool impressora_ = false;
    qint64 handle_ = 0;
};
