// The order screen's entry and the price-table configuration of the per-user ini file.

#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "platform/Clock.h"
#include "platform/IniFiles.h"
#include "shell/NVFPRINC.h"
#include "shell/nvfConfi.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace {
const QString Aviso = QStringLiteral("Aviso");

// The digits a user types while a question waits for his answer: he typed the number of the
// document he opened the window for. Kept (the question has no use for them) and handed to the
// window's focused box once it is open.
class TDigitosAntecipados : public QObject {
  public:
    TDigitosAntecipados() { qApp->installEventFilter(this); }
    ~TDigitosAntecipados() override { qApp->removeEventFilter(this); }
    QString Digitos;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            if (t.size() == 1 && t.at(0).isDigit() &&
                !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                Digitos += t;
                return true;
            }
        }
        return false;
    }
};

// The digits typed where the focus is, as the keys would have been.
void EntregaDigitos(const QString& Digitos) {
    if (Digitos.isEmpty()) return;
    QTimer::singleShot(0, qApp, [Digitos] {
        QPointer<QWidget> alvo = QApplication::focusWidget();
        for (const QChar c : Digitos) {
            if (!alvo) return;
            const auto tecla = Qt::Key(Qt::Key_0 + c.digitValue());
            QKeyEvent pressiona(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(alvo, &pressiona);
            QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
            if (alvo) QCoreApplication::sendEvent(alvo, &solta);
        }
    });
}

} // namespace

void TfrmMenu::MenuPedidoClick() {
    QString digitos;
    if (Sessao->ConfiguracaoPrecoAlterada) {
        const QString pergunta = QStringLiteral(
            "O arquivo de configuração não foi encontrado ou foi alterado.\n\n"
            "O sistema pode gerar um novo arquivo de configuração com base nas informações do banco "
            "de dados.\n\nConfirma a geração do arquivo?");
        TDigitosAntecipados antecipados;
        const int resposta = Mensagem(pergunta, Aviso, 3);
        digitos = antecipados.Digitos;
        if (resposta != 6) {
            Mensagem(QStringLiteral("Nesse caso, será necessário realizar a configuração de forma manual."),
                     Aviso, 2);
            AbreConfiguracoes();
            return;
        }
        // without a usable table or a restored file the order screen has nothing to price with
        if (!GeraConfiguracaoPreco()) return;
    } else {
        const int qtd = dmMenu.TabelasPrecoAtivas();
        if (qtd == 0) {
            Mensagem(QStringLiteral(
                         "É necessário ter configurado na base ao menos uma tabela de preço ativa e sem "
                         "categoria definida!"),
                     Aviso, 1);
            return;
        }
    }
    AbreTela(QStringLiteral("frmOrder"));
    EntregaDigitos(digitos);
}

bool TfrmMenu::GeraConfiguracaoPreco() {
    Sessao->Modulo = QStringLiteral("O");
    // the newest active table of the working branch, or of no branch at all; a table without
    // a change date never beats a dated one
    const QString codigo = dmMenu.TabelaPrecoMaisRecente(Sessao->FilialAtual);
    const bool achou = !codigo.isEmpty();
    if (!achou)
        Mensagem(QStringLiteral("É necessário ter configurado na base ao menos uma tabela de preço ativa!"),
                 Aviso, 1);

    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return false;
    {
        TIniFile ini(arquivo);
        if (!CarregaIniDoBanco(ini, Sessao->ApelidoUsuario, Sessao->FilialUsuario, Sessao->CodigoUsuario,
                               QStringLiteral("OR"))
                 .isEmpty())
            return false;
    }
    LeIniFile();
    AplicaPreferencias();
    TSessao& s = *Sessao;
    if (achou) s.CodigoPreco = codigo;
    s.FilialPreco = s.FilialAtual;
    s.FilialUsuarioPreco = s.FilialAtual;
    s.CodigoUsuarioPreco = s.CodigoUsuario;
    s.SenhaOperacao = QStringLiteral("0");
    const QDateTime agora = Clock().Now();
    s.DataAlteracao = agora.toString(QStringLiteral("dd/MM/yyyy"));
    s.HoraAlteracao = agora.toString(QStringLiteral("HH:mm:ss"));
    s.FilialReserva = false;
    if (QAction* montagem = ItemPreferencia(QStringLiteral("miUsaMontagem"))) montagem->setChecked(false);
    s.SenhaFilial = ChecagemConfiguracao(s.FilialPreco + s.CodigoPreco + s.FilialUsuarioPreco +
                                         s.CodigoUsuarioPreco.trimmed() + s.SenhaOperacao + s.DataAlteracao +
                                         s.HoraAlteracao + s.Modulo);
    // the section just stamped matches its check: the next order opened does not ask again
    s.ConfiguracaoPrecoAlterada = false;
    GravaIniOrder();
    // the order screen that asked for the regeneration goes on with its document: closing it
    // under its own operation would lose the document and the screen
    SalvaSessao(false);
    return achou;
}
