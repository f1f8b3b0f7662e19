/*
 * Builds a frameless, fixed-size box of labels in code and fills in the system name and version.
 * The constructor makes the labels first and then calls FormShow, which writes into two of them,
 * so that order must hold. The version line comes from TextoVersao, which needs no instance. The
 * box closes through its link or Esc, both by reject(), while the site link goes to the desktop.
 */
#include "shell/NVFSOBRE.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUVersao.h"
#include "foundation/QKUFNGER.h"
#include "platform/Desktop.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSettings>

TfrmSobre::TfrmSobre(QWidget* parent) : TFormulario<QDialog>(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("frmSobre"));
    setFixedSize(460, 260);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x79));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    auto rotulo = [this](const char* nome, const QString& texto, QRect r) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setGeometry(r);
        return l;
    };
    lbEmpresa = rotulo("lbEmpresa", QStringLiteral("Norvel Sistemas"), QRect(20, 16, 420, 22));
    lbSistema = rotulo("lbSistema", QString(), QRect(20, 60, 420, 30));
    QFont f = lbSistema->font();
    f.setPixelSize(20);
    f.setBold(true);
    lbSistema->setFont(f);
    lbSistema->setTextFormat(Qt::PlainText);
    lbDescricao = rotulo("lbDescricao", QStringLiteral("é um sistema para Automação Comercial"),
                         QRect(20, 92, 420, 20));
    lbVersao = rotulo("lbVersao", QString(), QRect(20, 130, 420, 20));
    lbSair = rotulo("lbSair", QStringLiteral("Clique         para sair ou pressione a tecla Esc."),
                    QRect(20, 200, 420, 20));
    // Lies over the gap of spaces left in lbSair: same row, starting 44 pixels further right.
    // Changing that text, its font or either rectangle means realigning the two.
    lbAqui = rotulo("lbAqui", QStringLiteral("<a href=\"sair\" style=\"color:#FFD24D\">aqui</a>"),
                    QRect(64, 200, 40, 20));
    lbSite = rotulo("lbSite", QString(), QRect(20, 226, 420, 20));
    const QString site =
        QSettings()
            .value(QStringLiteral("Documentacao/Site"), QStringLiteral("https://www.norvel.com.br"))
            .toString();
    // The address comes from the settings, so it is escaped for both the attribute and the shown
    // text; a quote in it would otherwise end the href early.
    lbSite->setText(
        QStringLiteral("<a href=\"%1\" style=\"color:#FFD24D\">%2</a>")
            .arg(site.toHtmlEscaped(), QString(site).remove(QStringLiteral("https://")).toHtmlEscaped()));
    connect(lbAqui, &QLabel::linkActivated, this, [this] { reject(); });
    connect(lbSite, &QLabel::linkActivated, this, [](const QString& link) { AbreNoDesktop(link); });
    FormShow();
    if (QScreen* s = screen()) move(s->geometry().center() - rect().center());
}

QString TfrmSobre::TextoVersao() {
    const QString completa = VersaoCompilacao.trimmed();
    if (!completa.isEmpty()) return QStringLiteral("Versão: ") + completa;
    QString menor = VersaoCompacta.mid(1);
    if (menor.isEmpty()) menor = QStringLiteral("0");
    QString personalizada = VersaoPersonalizada;
    // A one-digit minor part gets a separator: "75" with "2" gives 7.5_2, while "712" with "2"
    // gives 7.122.
    if (VersaoCompacta.mid(1).size() == 1 && !personalizada.isEmpty())
        personalizada.prepend(QLatin1Char('_'));
    // One arg() call with all the values replaces them in a single pass, so a "%1" inside a value
    // stays as text.
    return QStringLiteral("Versão: %1 %2.%3%4 %5 %6 %7")
        .arg(DetalheVersao, VersaoCompacta.left(1), menor, personalizada, VersaoRelease(), VersaoBuild(),
             TextoBase());
}

void TfrmSobre::FormShow() {
    setWindowTitle(QStringLiteral("Sobre o ") + TituloSistema);
    // a plain-text label shows "&" as it is
    lbSistema->setText(QStringLiteral("\"O ") + TituloSistema + QLatin1Char('"'));
    lbVersao->setText(TextoVersao());
}

void TfrmSobre::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}
