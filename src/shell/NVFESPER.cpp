/*
 * Draws and fills the start-up splash without needing a picture file: logo paints the background
 * and emblem in memory, and the constructor lays the text labels over them. The texts are read
 * once at construction, so a module name or version set later does not reach a splash already
 * created. frmEspera points to the first instance, and its destructor clears it again.
 */
#include "shell/NVFESPER.h"
#include "foundation/NVUVersao.h"
#include "foundation/QKUFNGER.h"
#include "platform/Clock.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TfrmEspera* frmEspera = nullptr;

namespace {

const QColor CorTexto(0x77, 0x7F, 0x8A);

QPixmap logo() {
    QPixmap p(500, 235);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 0, 235);
    fundo.setColorAt(0, QColor(0xFA, 0xFB, 0xFC));
    fundo.setColorAt(1, QColor(0xE4, 0xE9, 0xEF));
    // A new QPixmap has undefined contents, so the whole area is filled before anything is drawn
    // on it.
    g.fillRect(p.rect(), fundo);
    QLinearGradient marca(20, 60, 110, 170);
    marca.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    marca.setColorAt(1, QColor(0x4D, 0x7F, 0xAE));
    g.setPen(Qt::NoPen);
    g.setBrush(marca);
    g.drawRoundedRect(QRectF(22, 70, 88, 88), 16, 16);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPixelSize(54);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(22, 70, 88, 88), Qt::AlignCenter, QStringLiteral("N"));
    g.setPen(QColor(0x1F, 0x4E, 0x79));
    // The same font object is used again: only its size changes, so the name stays bold like the
    // letter.
    f.setPixelSize(30);
    g.setFont(f);
    g.drawText(QRect(124, 74, 360, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Norvel Vantis"));
    return p;
}

QLabel* rotulo(QWidget* pai, const char* nome, int topo, int pixels) {
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    QFont f = l->font();
    f.setPixelSize(pixels);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, CorTexto);
    l->setPalette(p);
    // The height follows the font: 16 pixels of text get a label 24 high. The left edge of 124
    // lines up with the name painted in the logo.
    l->setGeometry(124, topo, 370, pixels + 8);
    return l;
}

} // namespace

QString TfrmEspera::TextoVersao(const QString& VersaoCompleta) {
    if (!VersaoCompleta.isEmpty()) return VersaoCompleta;
    // The first character is the major number and up to three more are the minor one: "512" reads
    // 5.12, and "5" alone reads 5.0.
    const QString menor = VersaoCompacta.mid(1, 3);
    QString t;
    if (!DetalheVersao.isEmpty()) t += DetalheVersao + QLatin1Char(' ');
    t += VersaoCompacta.left(1) + QLatin1Char('.') + (menor.isEmpty() ? QStringLiteral("0") : menor);
    // The underscore keeps a one-digit minor number apart from the suffix: "51" with "3" gives
    // 5.1_3, which would otherwise read like 5.13.
    if (menor.size() == 1 && !VersaoPersonalizada.isEmpty()) t += QLatin1Char('_');
    t += VersaoPersonalizada + QLatin1Char(' ') + VersaoRelease(0, false);
    return t;
}

QString TfrmEspera::TextoAviso() {
    // In 2031 the text reads "1995-31".
    return QStringLiteral("Copyright © 1995-%1 Norvel Sistemas. Todos os direitos reservados.")
        .arg(Clock().Now().date().toString(QStringLiteral("yy")));
}

TfrmEspera::TfrmEspera(QWidget* parent)
    : TFormulario<QWidget>(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmEspera"));
    // A second splash leaves the pointer on the first one.
    if (!frmEspera) frmEspera = this;
    setFixedSize(502, 235);
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(0, 0, 500, 235);
    imgLogo->setPixmap(logo());
    imgLogo2 = new QLabel(this);
    imgLogo2->setObjectName(QStringLiteral("imgLogo2"));
    imgLogo2->setGeometry(0, 0, 502, 235);
    imgLogo2->hide();
    lb_Titulo = rotulo(this, "lb_Titulo", 121, 19);
    lb_Versao = rotulo(this, "lb_Versao", 145, 16);
    lb_Aviso = rotulo(this, "lb_Aviso", 179, 11);
    lb_Titulo->setTextFormat(Qt::PlainText); // an "&" of the module name shows as it is
    lb_Titulo->setText(NomeModulo);
    lb_Versao->setText(TextoVersao(VersaoCompilacao));
    lb_Aviso->setText(TextoAviso());
    // Puts the picture at the bottom of the stack, so that the labels stay readable over it.
    imgLogo->lower();
    // Without a screen the position is left to the window system.
    if (QScreen* tela = QGuiApplication::primaryScreen()) move(tela->geometry().center() - rect().center());
}

TfrmEspera::~TfrmEspera() {
    // Another instance going away must not clear the pointer to the registered one.
    if (frmEspera == this) frmEspera = nullptr;
}
