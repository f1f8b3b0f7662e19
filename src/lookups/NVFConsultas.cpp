/*
 * Builds the pieces the inquiry screens have in common and returns them for the screen to fill.
 * MontaPainelConsulta comes first, as it gives the form its layout and the splitter; the screen
 * then adds its groups to Condicoes and its result to Divisor. FiltraEventos belongs after the
 * last control is created, and DesligaControles before the data sources go away.
 */
#include "lookups/NVFConsultas.h"

#include "foundation/NVSpliter.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The conditions panel: as wide as its fields need, so that none is cut; only its height scrolls.
class TPainelCondicoes : public QScrollArea {
  public:
    QSize minimumSizeHint() const override { return {Largura(), QScrollArea::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {Largura(), QScrollArea::sizeHint().height()}; }

  private:
    // The vertical bar's width is counted even while it is hidden, so its appearance does not cut
    // the fields. Content of 200, a frame of 1 and a bar of 17 ask for 200 + 2 + 17 = 219.
    int Largura() const {
        const int conteudo = widget() ? widget()->sizeHint().width() : 0;
        return conteudo + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    }
};

} // namespace

TPainelConsulta MontaPainelConsulta(QWidget* Form, const char* Divisor, bool Titulo) {
    auto* principal = new QHBoxLayout(Form);
    principal->setContentsMargins(2, 2, 2, 2);
    TPainelConsulta p;
    p.Divisor = new TnvSplitter(TAlign::alLeft, Form);
    p.Divisor->setObjectName(QLatin1String(Divisor));
    principal->addWidget(p.Divisor);
    p.Painel = new TPainelCondicoes;
    p.Painel->setObjectName(QStringLiteral("pnlEsq"));
    p.Painel->setWidgetResizable(true);
    p.Painel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    // Its layout is set before that, as QScrollArea requires.
    auto* conteudo = new QWidget;
    p.Condicoes = new QVBoxLayout(conteudo);
    if (Titulo) {
        auto* titulo = new QLabel(QStringLiteral("Condições de Busca"));
        QFont negrito = titulo->font();
        negrito.setBold(true);
        titulo->setFont(negrito);
        p.Condicoes->addWidget(titulo);
    }
    p.Painel->setWidget(conteudo);
    p.Divisor->addWidget(p.Painel);
    return p;
}

TDBEdit* CampoConsulta(const char* Nome, TDataSource* Fonte, const char* Campo) {
    auto* e = new TDBEdit;
    e->setObjectName(QLatin1String(Nome));
    e->SetDataSource(Fonte);
    e->SetDataField(QLatin1String(Campo));
    e->SetReadOnly(true);
    // Tab skips these read-only fields, yet a click still lets the user select and copy the text.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

QPushButton* BotaoConsulta(const char* Nome, const QString& Texto, const QString& Dica) {
    auto* b = new QPushButton(Texto);
    b->setObjectName(QLatin1String(Nome));
    b->setToolTip(Dica);
    b->setAutoDefault(false);
    return b;
}

QGroupBox* GrupoClasses(TDataSource* Fonte, const char* PrefixoRotulo, const char* PrefixoCampo,
                        std::array<QLabel*, 4>& Rotulos, std::array<TDBEdit*, 4>& Campos) {
    auto* g = new QGroupBox(QStringLiteral("Classes"));
    g->setObjectName(QStringLiteral("gbClasses"));
    auto* l = new QFormLayout(g);
    for (int i = 0; i < 4; ++i) {
        // Names and fields count from 1 while the arrays count from 0: i = 0 gives the suffix "1"
        // and the field CLASS1.
        const QByteArray n = QByteArray::number(i + 1);
        Rotulos[i] = new QLabel;
        Rotulos[i]->setObjectName(QString::fromLatin1(PrefixoRotulo + n));
        Campos[i] = CampoConsulta((PrefixoCampo + n).constData(), Fonte, ("CLASS" + n).constData());
        l->addRow(Rotulos[i], Campos[i]);
    }
    return g;
}

bool SaidaDoCampo(const QEvent* e) {
    if (e->type() != QEvent::FocusOut) return false;
    const auto razao = static_cast<const QFocusEvent*>(e)->reason();
    // Opening a combo's list or switching to another window also takes the focus away, and neither
    // may trigger the checks made on leaving a field.
    return razao != Qt::PopupFocusReason && razao != Qt::ActiveWindowFocusReason;
}

void FiltraEventos(QWidget* Form) {
    // Covers the controls that exist at this moment; one created later sends nothing to the form.
    for (QWidget* w : Form->findChildren<QWidget*>())
        w->installEventFilter(Form);
}

void DesligaControles(QWidget* Form) {
    for (TwwDBGrid* g : Form->findChildren<TwwDBGrid*>())
        g->SetDataSource(nullptr);
    // the data-aware edits are line edits without a meta-object of their own
    for (QLineEdit* l : Form->findChildren<QLineEdit*>())
        if (auto* e = dynamic_cast<TDBEdit*>(l)) e->SetDataSource(nullptr);
}
