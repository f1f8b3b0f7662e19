/*
 * Builds the program's title, names and version texts as constants at start-up. VersaoCompacta
 * packs the version number without its point, and both the displayed version and the release notes
 * address are cut back out of that text. Its first character is taken as the major number, so the
 * major must stay one digit.
 */
#include "foundation/NVUVersao.h"
#include "platform/Desktop.h"

#include <QSettings>

namespace {
// 6.8 becomes "6.8" and then "68"; the fixed single decimal makes 7 give "70".
QString compacta(double numero, const QString& sufixo) {
    QString s = QString::number(numero, 'f', 1);
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char(','));
    return s + sufixo;
}
QString semBrancos(QString s) {
    return s.remove(QLatin1Char(' '));
}
QString modulo(QString titulo) {
    return titulo.replace(QLatin1String("Norvel Vantis"), QString()).trimmed();
}
} // namespace

const QString TituloSistema = QStringLiteral("Norvel Vantis Order");
// Initialised in order of definition, so each source constant must stay above those computed from
// it.
const QString NomeModulo = modulo(TituloSistema);
const QString NomeSistema = semBrancos(TituloSistema);
const double NumeroVersao = 6.8;
const QString SufixoVersao;
const QString VersaoCompacta = compacta(NumeroVersao, SufixoVersao);
const int ReleaseSistema = 4;
const QString VersaoBase = QStringLiteral("255");
const QString DetalheVersao;
const QString VersaoPersonalizada;
const QString VersaoCompilacao = QStringLiteral("6.8r03-12-gc283a96df");

QString MontaVersaoSistema(const QString& c, int release) {
    QString menor = c.mid(1, 3);
    return c.left(1) + QLatin1Char('.') + (menor.isEmpty() ? QStringLiteral("0") : menor) +
           QStringLiteral("-R") + QString::number(release);
}

QString VersaoSistema() {
    return MontaVersaoSistema(VersaoCompacta, ReleaseSistema);
}

QString EnderecoNotasVersao(const QString& c) {
    QSettings cfg;
    QString base = cfg.value(QStringLiteral("Documentacao/Endereco"),
                             QStringLiteral("https://documentacao.norvel.com.br"))
                       .toString();
    // A suffix belongs to the minor part: "68a" gives "6.8A" here.
    QString menor = c.mid(1, 3);
    return base + QStringLiteral("/wiki/index.php/Documento_de_Libera%C3%A7%C3%A3o_da_Vers%C3%A3o_") +
           c.left(1) + QLatin1Char('.') + (menor.isEmpty() ? QStringLiteral("0") : menor).toUpper();
}

void AbreNotasDaVersao(QWidget*) {
    AbreNoDesktop(EnderecoNotasVersao(VersaoCompacta));
}
