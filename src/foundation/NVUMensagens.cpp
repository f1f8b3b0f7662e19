/*
 * Shows the program's messages and keeps the error log. Both forms of Mensagem end in
 * MostraMensagem, which picks icon and buttons by kind, asks the dialog service and, for kind 0,
 * then hands the same text to GravaLogErro. MensagemErroOriginal enters by the same path.
 * ArquivoLogErro gives the log's path, or an empty text when there is no temporary folder, which
 * GravaLogErro turns into an Exception. MostraMensagem swallows log failures, but direct callers
 * of GravaLogErro receive them.
 */
#include "foundation/NVUMensagens.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"

#include <QFile>

namespace {
int MostraMensagem(const QString& Texto, const QString& Titulo, int Tipo, const QString& Detalhe,
                   int BotaoPadrao) {
    // The log gets this cut text as well, not the full one.
    const QString texto = Texto.left(4096);
    // The error icon with a lone OK serves kind 0 and every kind the switch does not list.
    TMsgDlgType icone = TMsgDlgType::mtError;
    int botoes = mbOK;
    switch (Tipo) {
    case 1:
        icone = TMsgDlgType::mtWarning;
        break;
    case 2:
        icone = TMsgDlgType::mtInformation;
        break;
    case 3:
        icone = TMsgDlgType::mtConfirmation;
        botoes = mbYes | mbNo;
        break;
    case 4:
        icone = TMsgDlgType::mtConfirmation;
        botoes = mbYes | mbNo | mbCancel;
        break;
    case 5:
        icone = TMsgDlgType::mtConfirmation;
        botoes = mbOK | mbCancel;
        break;
    default:
        break;
    }
    // Zero means that the caller named no default button.
    const int resposta = BotaoPadrao ? Dialogs().MessageDlgPadrao(texto, Titulo, icone, botoes, BotaoPadrao)
                                     : Dialogs().MessageDlg(texto, Titulo, icone, botoes);
    // Only kind 0 itself is logged; an unlisted kind looks like an error but leaves no entry.
    if (Tipo == 0) {
        try {
            GravaLogErro(texto, Titulo, Detalhe);
        } catch (...) {
            // the message was shown; an unwritable log must not turn it into a new error
        }
    }
    return resposta;
}
} // namespace

int Mensagem(const QString& Texto, const QString& Titulo, int Tipo, const QString& Detalhe) {
    return MostraMensagem(Texto, Titulo, Tipo, Detalhe, 0);
}

int Mensagem(const QString& Texto, const QString& Titulo, int Tipo, int BotaoPadrao) {
    return MostraMensagem(Texto, Titulo, Tipo, QString(), BotaoPadrao);
}

void MensagemErroOriginal(const QString& Texto, const QString& TextoServidor) {
    // The program's words come first, so a long server text is what the 4096-character cut
    // shortens.
    Mensagem(Texto + QStringLiteral("\r\r*** Mensagem original:\r") + TextoServidor, QStringLiteral("Erro"),
             0);
}

QString ArquivoLogErro() {
    QString pasta = PastaTemporaria();
    if (pasta.isEmpty()) return QString();
    QString nome = ExecutableName();
    int ponto = nome.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "app.exe" gives "app.LOG". A dot in first position is kept, so
    // the name never becomes empty.
    if (ponto > 0) nome.truncate(ponto);
    // Folder and name are joined without a separator, so the folder text has to end in one.
    return pasta + nome + QStringLiteral(".LOG");
}

void GravaLogErro(const QString& Mensagem, const QString& Titulo, const QString& Detalhe) {
    const QString arquivo = ArquivoLogErro();
    if (arquivo.isEmpty())
        throw Exception(QStringLiteral("Pasta temporária indisponível para o log de erros"));
    QFile f(arquivo);
    // Append mode creates the file when it does not exist and keeps earlier entries.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Exception(
            QStringLiteral("Não foi possível gravar o log de erros %1: %2").arg(arquivo, f.errorString()));
    const QString entrada = QStringLiteral("\r\n") + DateTimeToStr(Clock().Now()) + QLatin1Char('-') +
                            Titulo + QLatin1Char('-') + Detalhe + QStringLiteral("\r\n") + Mensagem +
                            QStringLiteral("\r\n");
    const QByteArray dados = entrada.toUtf8();
    // A short write counts as a failure too, compared in UTF-8 bytes rather than characters.
    if (f.write(dados) != dados.size())
        throw Exception(
            QStringLiteral("Não foi possível gravar o log de erros %1: %2").arg(arquivo, f.errorString()));
}
