// The main window's session: the login loop and post-login set-up, the user change, the idle
// time-out and the saving of the session.

#include "shell/NVFPRINC.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUSQLAD.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "shell/NVFALTSENHA.h"
#include "shell/NVFSENHA.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTimer>

#include <limits>

namespace {

const QString Geral = QStringLiteral("GERAL");
// the module's code for the database copy of the ini file
const QString ModuloIni = QStringLiteral("OR");

// The user's activity: key releases, mouse moves and left or right button releases stop the
// idle timer; the next idle moment starts it again from zero.
class TGanchoOcioso : public QObject {
  public:
    TGanchoOcioso(QTimer* timer, QObject* dono) : QObject(dono), timer_(timer) {
        setObjectName(QStringLiteral("GanchoOcioso"));
        qApp->installEventFilter(this);
        if (auto* d = QAbstractEventDispatcher::instance())
            connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                // an interval of 0 never fires (a QTimer of 0 would fire at once)
                if (timer_->interval() > 0 && !timer_->isActive()) timer_->start();
            });
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyRelease:
        case QEvent::MouseMove:
            timer_->stop();
            break;
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
            if (b == Qt::LeftButton || b == Qt::RightButton) timer_->stop();
            break;
        }
        default:
            break;
        }
        return false;
    }

  private:
    QTimer* timer_;
};

// The text after the first "=" of a "Key=Value" line.
QString valorLinha(const QString& linha) {
    const int i = linha.indexOf(QLatin1Char('='));
    return i < 0 ? QString() : linha.mid(i + 1);
}

int estadoJanela(const QWidget* w) {
    if (w->isMinimized()) return 1;
    if (w->isMaximized()) return 2;
    return 0;
}

// A modal form shows the normal cursor, also under the hourglass of the first activation.
int mostraModal(QDialog* form) {
    const bool espera = QApplication::overrideCursor() != nullptr;
    if (espera) QApplication::setOverrideCursor(Qt::ArrowCursor);
    auto volta = qScopeGuard([espera] {
        if (espera) QApplication::restoreOverrideCursor();
    });
    return Dialogs().ShowModal(form);
}

} // namespace

// ---- login loop ----

bool TfrmMenu::ExecutaLogin() {
    // nobody is logged in while the login is asked: no time-out under the login dialog
    DesarmaTempoOcioso();
    while (Sessao->PedeLogin) {
        // a dialog closed any other way than by a login is no login
        Sessao->LoginEfetuado = false;
        {
            TfrmSenha frm(this);
            frm.AntesDoLogin = [this] {
                if (ConcluiPartida) ConcluiPartida();
            };
            mostraModal(&frm);
        }
        if (Sessao->LoginEfetuado) {
            TfrmAlterarSenha alt(this);
            const QString senha = Sessao->SenhaBanco.trimmed();
            const bool mostra =
                PerguntaAlterarSenha ? PerguntaAlterarSenha(alt, senha) : alt.AbreAlterarSenha(senha);
            if (mostra) {
                // a change only proposed (no motive shown), made or not, keeps the session; a
                // forced one that was cancelled logs the user out
                const bool proposta = alt.gb_Motivo && alt.gb_Motivo->isHidden();
                mostraModal(&alt);
                if (proposta) Sessao->LoginEfetuado = true;
            }
        } else {
            Sessao->PedeLogin = false;
        }
        if (Sessao->LoginEfetuado) break;
    }

    bool tabelaCriada = false;
    if (Sessao->LoginEfetuado && ConcluiPartida) ConcluiPartida();
    if (Sessao->LoginEfetuado && Sessao->PedeLogin) {
        Sessao->PedeLogin = false;
        TIniFile ini(ArquivoIni());
        const QString erro = CarregaIniDoBanco(ini, Sessao->ApelidoUsuario, Sessao->FilialUsuario,
                                               Sessao->CodigoUsuario, ModuloIni);
        if (!erro.isEmpty()) {
            Mensagem(QStringLiteral("Falha na leitura do arquivo de inicialização. ") + erro,
                     QStringLiteral("Erro"), 0);
        } else {
            LeIniFile();
            AplicaPreferencias();
            MontaMenuColunas();
            LeIniLayout();
            LeIniBarras();
        }

        // the screens of the user's last logout, or of "DEFAULT" for a user without any
        QStringList telas = ini.ReadSectionValues(Sessao->ApelidoUsuario);
        if (telas.isEmpty()) telas = ini.ReadSectionValues(QStringLiteral("DEFAULT"));
        for (int i = 0; i + 1 < telas.size(); i += 2) {
            const QString nome = valorLinha(telas[i]).trimmed();
            if (nome.isEmpty()) continue;
            const QString estado = valorLinha(telas[i + 1]).trimmed().left(1);
            // a screen that fails to open does not keep the others closed
            Protegido(this, [&] { ReabreTela(nome, estado); });
        }
        OrganizaIcones();

        AplicaPermissoesUsuario();
        tabelaCriada = CriaTabelaSessao();
    }

    if (!Sessao->LoginEfetuado) {
        if (ConcluiJanela) ConcluiJanela();
        FechaJanela();
        return tabelaCriada;
    }
    HabilitaConsultasBI();
    ArmaTempoOcioso();
    return tabelaCriada;
}

void TfrmMenu::ReabreTela(const QString& Nome, const QString& Estado) {
    AbreTela(Nome);
    auto* tela = qobject_cast<QWidget*>(BuscaTela(Nome));
    if (!tela) return;
    auto* sub = qobject_cast<QMdiSubWindow*>(tela->parentWidget());
    QWidget* janela = sub ? static_cast<QWidget*>(sub) : tela;
    Qt::WindowStates estado = janela->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (Estado == QLatin1String("1"))
        estado |= Qt::WindowMinimized;
    else if (Estado == QLatin1String("2"))
        estado |= Qt::WindowMaximized;
    else if (Estado != QLatin1String("0"))
        return;
    if (!sub) {
        janela->setWindowState(estado); // a hidden form stays hidden
    } else if (estado & Qt::WindowMinimized) {
        sub->showMinimized();
    } else if (estado & Qt::WindowMaximized) {
        sub->showMaximized();
    } else {
        sub->showNormal();
    }
}

// ---- saving the session ----

void TfrmMenu::SalvaSessao(bool FechaTelas) {
    const QString arquivo = ArquivoIni();
    TIniFile ini(arquivo);
    ini.WriteString(Geral, QStringLiteral("ULTIMO_USUARIO"), Sessao->ApelidoUsuario);
    ini.WriteString(Geral, QStringLiteral("ULTIMO_SERVIDOR"), Sessao->ServidorBanco);
    ini.WriteString(Geral, QStringLiteral("ULTIMO_TIPO_BANCO"), Sessao->UltimoTipoBanco);
    if (Sessao->UsaPostgreSQL) {
        ini.WriteString(Geral, QStringLiteral("PG_CON_SERVIDOR"), Sessao->ServidorConexaoDireta);
        ini.WriteString(Geral, QStringLiteral("PG_CON_DATABASE"), Sessao->BancoConexaoDireta);
    } else {
        ini.WriteString(Geral, QStringLiteral("ORA_CON_SERVIDOR"), Sessao->ServidorConexaoDireta);
        ini.WriteString(Geral, QStringLiteral("ORA_CON_SID"), Sessao->BancoConexaoDireta);
    }

    // the open screens, bottom first, so that the next login leaves the same one on top
    const QString secao = Sessao->ApelidoUsuario;
    ini.EraseSection(secao);
    int n = 0;
    for (QMdiSubWindow* s : AreaMDI()->subWindowList(QMdiArea::StackingOrder)) {
        if (s->isHidden() || !s->widget()) continue;
        ini.WriteString(secao, QStringLiteral("tela%1").arg(n), s->widget()->objectName());
        ini.WriteInteger(secao, QStringLiteral("status%1").arg(n), estadoJanela(s));
        ++n;
    }
    if (n == 0) {
        ini.WriteString(secao, QStringLiteral("tela0"), QString());
        ini.WriteInteger(secao, QStringLiteral("status0"), 0);
    }

    if (FechaTelas) FechaTodas();

    const bool conectado = DBGeral.Connected();
    if (!conectado) {
        try {
            DBGeral.Connect();
        } catch (const std::exception&) {
            return; // no database: the local file keeps the settings
        }
    }
    auto volta = qScopeGuard([&] {
        if (!conectado && DBGeral.Connected()) DBGeral.Disconnect();
    });
    TTransactionGuard transacao(&DBGeral);
    // the copy leaves only the workstation's sections in the file: when it fails, the file
    // gets back what was just saved, or the user's settings would be lost in both places
    const QStringList local = ReadTextLines(arquivo);
    const QString erro = GravaIniNoBanco(arquivo, Sessao->ApelidoUsuario, Sessao->FilialUsuario,
                                         Sessao->CodigoUsuario, ModuloIni);
    if (!erro.isEmpty()) {
        transacao.Rollback();
        WriteTextLines(arquivo, local);
        Mensagem(QStringLiteral("Falha na gravação do arquivo de inicialização. ") + erro,
                 QStringLiteral("Erro"), 0);
    } else {
        transacao.Commit();
    }
}

// ---- user change ----

void TfrmMenu::TrocadeUsuarioClick() {
    if (Sessao->SemGravarPreferencias) {
        Sessao->SemGravarPreferencias = false; // the idle time-out saves nothing
    } else if (Sessao->LoginEfetuado || Sessao->PodeGravarPreferencias) {
        GravaIniColunas();
        GravaIniBarras();
        GravaIniOrder();
        GravaIniLayout();
        SalvaSessao();
    }
    Sessao->UsuarioAutorizado.clear();
    QCoreApplication::processEvents();
    // a screen that refused to close keeps the user logged in
    if (TelasAbertas()) return;
    if (DBGeral.Connected()) DBGeral.Disconnect();

    Sessao->PedeLogin = true;
    ExecutaLogin();
    if (!Sessao->LoginEfetuado) return; // the login was left: the window is closing

    Sessao->EmitePreVenda = PerfilEmitePreVenda();
    if (DBGeral.Connected()) CarregaConfiguracoesFilial();
    MontaArvoreMenu();
    LeIniLayout();
}

void TfrmMenu::acFecharExecute() {
    if (DBGeral.Connected()) DBGeral.Disconnect();
    TrocadeUsuarioClick();
}

// ---- idle time-out ----

QTimer* TfrmMenu::TimerLiberaSessao() {
    if (!tmLiberaSessao) {
        tmLiberaSessao = new QTimer(this);
        tmLiberaSessao->setObjectName(QStringLiteral("tmLiberaSessao"));
        tmLiberaSessao->setInterval(0);
        connect(tmLiberaSessao, &QTimer::timeout, this,
                [this] { Protegido(this, [this] { tmLiberaSessaoTimer(); }); });
    }
    return tmLiberaSessao;
}

void TfrmMenu::DesarmaTempoOcioso() {
    QTimer* t = TimerLiberaSessao();
    t->stop();
    t->setInterval(0);
}

void TfrmMenu::ArmaTempoOcioso() {
    double minutos = 0;
    try {
        minutos = dmMenu.MinutosSessaoOciosa();
    } catch (const std::exception& e) {
        HandleException(this, e); // the session goes on without a time-out
        minutos = 0;
    }

    QTimer* t = TimerLiberaSessao();
    t->stop();
    if (minutos > 0) {
        if (!ganchoOcioso_) ganchoOcioso_ = new TGanchoOcioso(t, this);
        // whole minutes; a fraction is dropped, so less than one minute never fires
        const double ms = double(qint64(minutos)) * 60000.0;
        t->setInterval(ms >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                     : int(ms));
    } else {
        delete ganchoOcioso_;
        ganchoOcioso_ = nullptr;
        t->setInterval(0);
    }
}

void TfrmMenu::tmLiberaSessaoTimer() {
    if (TelasAbertas()) {
        if (DBGeral.Connected()) DBGeral.Disconnect();
        FechaTodas();
    }
    Sessao->SemGravarPreferencias = true;
    DesarmaTempoOcioso();
    if (DBGeral.Connected()) DBGeral.Disconnect();
    TrocadeUsuarioClick();
}

// ---- helpers ----

bool TfrmMenu::TelasAbertas() const {
    for (QMdiSubWindow* s : FilhosMDI())
        if (!s->isHidden()) return true;
    return false;
}

void TfrmMenu::FechaJanela() {
    if (!fechando_) close(); // inside the close itself, the close goes on by itself
}
