/*
 * Shows a message with an icon and up to four buttons in a dialog that closes with the number of
 * the button pressed. The constructor builds the parts, hands their layout rules to the panel and
 * reads the saved message font. AjustaTamanho then fits the form to the text and the visible
 * buttons, so text and button visibility have to be set before it is called. FormShow loads the
 * remaining icons and places the focus. A menu on the panel changes the message font and colour,
 * which are kept in the INI file for later dialogs. PodeFechar guards the ways out other than the
 * buttons.
 */
#include "foundation/nvfBigMessage.h"
#include "foundation/LOPanel.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGERControles.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDataStream>
#include <QIODevice>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

// The first dialog built registers itself here, and its destructor clears the pointer; further
// instances leave it alone.
TFrmBigMessage* FrmBigMessage = nullptr;

namespace {

// LeFonte and FonteDaMensagem must use the same section, or a saved font is not found again.
const QString kSecao = QStringLiteral("_ConfigBigMessage");
constexpr int kEspaco = 6;

struct CorNomeada {
    const char* nome;
    QRgb rgb;
};
// Serves three uses: names for saving a colour, names accepted when reading one, and the entries
// of the font dialog's colour list, in this order.
const CorNomeada kCores[] = {{"clBlack", qRgb(0, 0, 0)},
                             {"clMaroon", qRgb(128, 0, 0)},
                             {"clGreen", qRgb(0, 128, 0)},
                             {"clOlive", qRgb(128, 128, 0)},
                             {"clNavy", qRgb(0, 0, 128)},
                             {"clPurple", qRgb(128, 0, 128)},
                             {"clTeal", qRgb(0, 128, 128)},
                             {"clGray", qRgb(128, 128, 128)},
                             {"clSilver", qRgb(192, 192, 192)},
                             {"clRed", qRgb(255, 0, 0)},
                             {"clLime", qRgb(0, 255, 0)},
                             {"clYellow", qRgb(255, 255, 0)},
                             {"clBlue", qRgb(0, 0, 255)},
                             {"clFuchsia", qRgb(255, 0, 255)},
                             {"clAqua", qRgb(0, 255, 255)},
                             {"clWhite", qRgb(255, 255, 255)},
                             {"clMoneyGreen", qRgb(192, 220, 192)},
                             {"clSkyBlue", qRgb(166, 202, 240)},
                             {"clCream", qRgb(255, 251, 240)},
                             {"clMedGray", qRgb(160, 160, 164)}};

// The stored metrics of the panel: the icons and the message keep their designed bounds;
// sb1 keeps its left and size with its bottom 6 pixels above the panel's bottom; sb2 to sb4
// follow, each 6 pixels after the previous one, on the same line.
QByteArray metricasPadrao() {
    QByteArray b;
    QDataStream ds(&b, QIODevice::WriteOnly);
    // The stream version is fixed so that the bytes do not change with the Qt release in use.
    ds.setVersion(QDataStream::Qt_6_0);
    // Writes one anchor as six integers. A control has four of them after its name, then four
    // zeros; the order is part of the format.
    auto ancora = [&](qint32 rel, qint32 propria, qint32 relativa, qint32 tipo, qint32 valor) {
        ds << rel << propria << qint32(0) << relativa << tipo << valor;
    };
    auto mantem = [&](const QString& nome) {
        ds << nome;
        ancora(-1, leLeft, leLeft, lkDesigned, 0);
        ancora(-1, leTop, leTop, lkDesigned, 0);
        ancora(-1, leWidth, leLeft, lkDesigned, 0);
        ancora(-1, leHeight, leTop, lkDesigned, 0);
        ds << qint32(0) << qint32(0) << qint32(0) << qint32(0);
    };
    ds << qint32(-10) << qint32(6);
    mantem(QStringLiteral("nbIcones"));
    for (int i = 1; i <= 4; ++i) {
        ds << QStringLiteral("sb%1").arg(i);
        if (i == 1)
            ancora(-1, leLeft, leLeft, lkDesigned, 0);
        else
            ancora(i - 1, leLeft, leRight, lkAfter, kEspaco);
        ancora(-1, leBottom, leBottom, lkBefore, 5);
        ancora(-1, leWidth, leLeft, lkDesigned, 0);
        ancora(-1, leHeight, leTop, lkDesigned, 0);
        ds << qint32(0) << qint32(0) << qint32(0) << qint32(0);
    }
    mantem(QStringLiteral("lbMensagem"));
    return b;
}

// WindowText is the role FonteDaMensagem reads back, so the label's palette itself keeps the
// chosen colour.
void corDoRotulo(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

} // namespace

QString ColorToString(const QColor& c) {
    for (const CorNomeada& n : kCores)
        if (c.rgb() == n.rgb) return QString::fromLatin1(n.nome);
    // Colours without a name are written with blue first and red last, as Delphi does: red 255,
    // green 128, blue 0 gives "$000080FF".
    return QStringLiteral("$00%1%2%3")
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Reverses ColorToString, taking names in either case. In "$000080FF" the lowest byte, FF, is red,
// 80 is green and 00 is blue. An empty text, an unknown name or bad hexadecimal gives padrao.
QColor StringToColor(const QString& s, const QColor& padrao) {
    for (const CorNomeada& n : kCores)
        if (s.compare(QLatin1String(n.nome), Qt::CaseInsensitive) == 0) return QColor::fromRgb(n.rgb);
    if (s.startsWith(QLatin1Char('$'))) {
        bool ok = false;
        const uint v = s.mid(1).toUInt(&ok, 16);
        if (ok) return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    }
    return padrao;
}

TFontDialog::TFontDialog(QWidget* parent) : QFontDialog(parent) {
    // The colour list is added to the dialog's own Qt layout, and a native dialog would not show
    // it.
    setOption(QFontDialog::DontUseNativeDialog);
    cor_ = new QComboBox(this);
    cor_->setObjectName(QStringLiteral("cbCor"));
    for (const CorNomeada& n : kCores)
        cor_->addItem(QString::fromLatin1(n.nome), QColor::fromRgb(n.rgb));
    if (auto* g = qobject_cast<QGridLayout*>(layout())) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(QStringLiteral("Cor:"), this));
        linha->addWidget(cor_, 1);
        // Goes below the existing rows and spans their whole width. If the layout is not a grid
        // the row is left out, but cor_ still exists, so Color and SetColor keep working.
        g->addLayout(linha, g->rowCount(), 0, 1, g->columnCount());
    }
}

QColor TFontDialog::Color() const {
    return cor_->currentData().value<QColor>();
}

void TFontDialog::SetColor(const QColor& c) {
    for (int i = 0; i < cor_->count(); ++i)
        if (cor_->itemData(i).value<QColor>().rgb() == c.rgb()) {
            cor_->setCurrentIndex(i);
            return;
        }
    // A colour outside the list is added under its "$00..." text, so that accepting the dialog
    // unchanged gives back exactly the same colour.
    cor_->addItem(ColorToString(c), c);
    cor_->setCurrentIndex(cor_->count() - 1);
}

TFrmBigMessage::TFrmBigMessage(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("FrmBigMessage"));
    setWindowTitle(QStringLiteral("BigMessage"));
    pnMensagem = new TLayoutPanel(this);
    pnMensagem->setObjectName(QStringLiteral("pnMensagem"));

    // children in the order of the stored metrics
    nbIcones = new QStackedWidget(pnMensagem);
    nbIcones->setObjectName(QStringLiteral("nbIcones"));
    // SetIcone and FormShow find the pages by these names. The first page gets its picture from
    // the style just below; the other three are filled in FormShow.
    for (const char* nome : {"Error", "Information", "Confirmation", "Exclamation"}) {
        auto* l = new QLabel(nbIcones);
        l->setObjectName(QString::fromLatin1(nome));
        nbIcones->addWidget(l);
    }
    static_cast<QLabel*>(nbIcones->widget(0))
        ->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    nbIcones->setGeometry(8, 8, 32, 32);
    for (int i = 1; i <= 4; ++i) {
        auto* b = new QPushButton(pnMensagem);
        b->setObjectName(QStringLiteral("sb%1").arg(i));
        b->setAutoDefault(false);
        b->setGeometry(8, 64, 75, 25);
        // PodeFechar is set before done, so that closeEvent and reject no longer hold the dialog.
        // The button's number, 1 to 4, becomes the dialog's result.
        connect(b, &QPushButton::clicked, this, [this, i] {
            PodeFechar = true;
            done(i);
        });
        (i == 1 ? sb1 : i == 2 ? sb2 : i == 3 ? sb3 : sb4) = b;
    }
    lbMensagem = new QLabel(pnMensagem);
    lbMensagem->setObjectName(QStringLiteral("lbMensagem"));
    lbMensagem->setGeometry(48, 8, 280, 40);
    lbMensagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    corDoRotulo(lbMensagem, Qt::black);
    pnMensagem->setGeometry(0, 0, 340, 100);
    resize(340, 100);
    // Comes after the controls have their bounds, since most anchors refer to the designed
    // position or size. The controls must have been created in the order of the metrics: icons,
    // buttons, message.
    pnMensagem->LoadChildMetrics(metricasPadrao());

    pmFonte = new QMenu(this);
    miFonte = pmFonte->addAction(QStringLiteral("Fonte da Mensagem"));
    pnMensagem->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnMensagem, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmFonte->popup(pnMensagem->mapToGlobal(p)); });
    connect(miFonte, &QAction::triggered, this, [this] { Protegido(this, [this] { FonteDaMensagem(); }); });
    FontDialog1 = new TFontDialog(this);
    // Needs lbMensagem and replaces the black set above when a colour was saved.
    LeFonte();
    if (!FrmBigMessage) FrmBigMessage = this;
}

TFrmBigMessage::~TFrmBigMessage() {
    if (FrmBigMessage == this) FrmBigMessage = nullptr;
}

QPushButton* TFrmBigMessage::Botao(int n) const {
    switch (n) {
    case 1:
        return sb1;
    case 2:
        return sb2;
    case 3:
        return sb3;
    case 4:
        return sb4;
    default:
        return nullptr;
    }
}

void TFrmBigMessage::SetIcone(const QString& pagina) {
    // A name that matches no page leaves the current icon showing.
    for (int i = 0; i < nbIcones->count(); ++i)
        if (nbIcones->widget(i)->objectName() == pagina) nbIcones->setCurrentIndex(i);
}

void TFrmBigMessage::FormShow() {
    const std::pair<const char*, int> figuras[] = {
        {"Information", 35}, {"Confirmation", 2}, {"Exclamation", 97}};
    for (const auto& [pagina, indice] : figuras)
        if (auto* l = nbIcones->findChild<QLabel*>(QString::fromLatin1(pagina))) CarregaImagem(l, indice, 24);
    // Buttons 2 to 4 take the focus only when not hidden, and a number outside 1 to 4 leaves the
    // focus alone.
    if (BotaoPadrao == 1)
        sb1->setFocus();
    else if (QPushButton* b = Botao(BotaoPadrao); b && !b->isHidden())
        b->setFocus();
}

void TFrmBigMessage::AjustaTamanho() {
    // Counting stops at the first hidden button, so the visible ones must run from sb1 without a
    // gap. Two buttons of 75 need 6 + 81 + 81 = 168 pixels.
    auto larguraBotoes = [this] {
        int w = kEspaco;
        for (int n = 1; n <= 4; ++n) {
            QPushButton* b = Botao(n);
            if (b->isHidden()) break;
            w += b->width() + kEspaco;
        }
        return w;
    };
    auto larguraForm = [&] {
        const int botoes = larguraBotoes();
        const int rotulo = lbMensagem->x() + lbMensagem->width() + 15;
        return quint16(botoes) > quint16(rotulo) ? botoes : rotulo;
    };
    // The width is settled first, because the height of wrapped text depends on it. A label at 48
    // that is 280 wide asks for 343, more than the 168 of two buttons.
    resize(larguraForm(), height());
    lbMensagem->setWordWrap(true);
    // The label takes the width up to 6 pixels from the edge: 343 - 48 - 6 = 289. heightForWidth
    // then gives the height of the wrapped text.
    const int largura = std::max(1, width() - lbMensagem->x() - kEspaco);
    lbMensagem->resize(largura, lbMensagem->heightForWidth(largura));
    // The label is now wider, so the form's width is worked out again: 48 + 289 + 15 = 352. The 40
    // pixels under the text hold the button row.
    resize(larguraForm(), lbMensagem->y() + lbMensagem->height() + 40);
    // The panel is sized here and not left to resizeEvent, which Qt delays while the dialog is
    // hidden. PosicionaBotoes needs the new width at once.
    pnMensagem->setGeometry(rect());
    PosicionaBotoes();
}

void TFrmBigMessage::PosicionaBotoes() {
    int visiveis = 0;
    // isHidden tells whether a button was hidden on purpose. isVisible would be false for all of
    // them until the dialog is on screen.
    for (int n = 1; n <= 4; ++n)
        if (!Botao(n)->isHidden()) ++visiveis;
    const int total = visiveis * sb1->width() + std::max(0, visiveis - 1) * kEspaco;
    // Only sb1 is moved; AlignControls places the others after it and sets the line. In a panel
    // 352 wide, two buttons take 156 pixels, so sb1 starts at 176 - 78 = 98 and sb2 at 98 + 75 + 6
    // = 179.
    sb1->move(pnMensagem->width() / 2 - total / 2, sb1->y());
    pnMensagem->AlignControls();
}

void TFrmBigMessage::FonteDaMensagem() {
    FontDialog1->setCurrentFont(lbMensagem->font());
    FontDialog1->SetColor(lbMensagem->palette().color(QPalette::WindowText));
    // Leaving the dialog any other way changes neither the label nor the INI file.
    if (Dialogs().ShowModal(FontDialog1) != mrOk) return;
    const QFont f = FontDialog1->currentFont();
    const QColor cor = FontDialog1->Color();
    lbMensagem->setFont(f);
    corDoRotulo(lbMensagem, cor);
    // Wrapping is turned off so that adjustSize gives the natural width of the text, which
    // AjustaTamanho starts from. With wrapping still on, the old width would influence the new
    // one.
    lbMensagem->setWordWrap(false);
    lbMensagem->adjustSize();
    AjustaTamanho();
    TIniFile ini(ArquivoIni());
    ini.WriteString(kSecao, QStringLiteral("Fonte"), f.family());
    ini.WriteInteger(kSecao, QStringLiteral("Tamanho"), f.pointSize());
    ini.WriteBool(kSecao, QStringLiteral("Negrito"), f.bold());
    ini.WriteBool(kSecao, QStringLiteral("Italico"), f.italic());
    ini.WriteBool(kSecao, QStringLiteral("Sublinhado"), f.underline());
    ini.WriteBool(kSecao, QStringLiteral("Riscado"), f.strikeOut());
    ini.WriteString(kSecao, QStringLiteral("Cor"), ColorToString(cor));
}

// The font kept by a previous choice.
void TFrmBigMessage::LeFonte() {
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    const TIniFile ini(arquivo);
    // Without a saved section the label keeps its own font. Reading on would reset bold, italic
    // and the other styles to false.
    if (!ini.SectionExists(kSecao)) return;
    QFont f = lbMensagem->font();
    const QString familia = ini.ReadString(kSecao, QStringLiteral("Fonte"), QString());
    if (!familia.isEmpty()) f.setFamily(familia);
    const int tamanho = ini.ReadInteger(kSecao, QStringLiteral("Tamanho"), 0);
    // A font sized in pixels reports -1 points and is saved that way; such a value is passed over
    // and the present size stays.
    if (tamanho > 0) f.setPointSize(tamanho);
    f.setBold(ini.ReadBool(kSecao, QStringLiteral("Negrito"), false));
    f.setItalic(ini.ReadBool(kSecao, QStringLiteral("Italico"), false));
    f.setUnderline(ini.ReadBool(kSecao, QStringLiteral("Sublinhado"), false));
    f.setStrikeOut(ini.ReadBool(kSecao, QStringLiteral("Riscado"), false));
    lbMensagem->setFont(f);
    corDoRotulo(lbMensagem,
                StringToColor(ini.ReadString(kSecao, QStringLiteral("Cor"), QString()), Qt::black));
}

void TFrmBigMessage::closeEvent(QCloseEvent* e) {
    // Refuses the window's close button until PodeFechar is set, so the caller gets an answer from
    // one of the buttons.
    if (!PodeFechar) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFrmBigMessage::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    pnMensagem->setGeometry(rect());
}

void TFrmBigMessage::reject() {
    // QDialog calls reject for Esc, so the same rule is applied here.
    if (PodeFechar) QDialog::reject();
}
