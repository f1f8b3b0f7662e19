/*
 * Keeps the enabled state and the colour of sibling controls in step, and offers smaller helpers
 * for key filtering, pictures, toolbars and windows. State travels in dynamic properties on the
 * widgets: "Tag" and "HelpContext" are read to choose what to paint, "NVCor" records the colour
 * given and "NVField" ties an editor to its field. Enabling and painting are separate steps:
 * HabilitaControles changes no colour, so PintaControles has to follow it, while HabilitaPorTag
 * does both.
 */
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVFDUMMY.h"
#include "platform/DB.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QApplication>
#include <QWidget>

const QColor CorObrigatorio(0xFF, 0xFF, 0xE1);
const QColor CorJanela(Qt::white);
const QColor CorDesabilitado(0xF0, 0xF0, 0xF0);

namespace {

// Direct children only; functions that must go deeper call themselves on each child.
QList<QWidget*> filhos(QWidget* w) {
    return w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}
bool ehRotulo(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) != nullptr;
}
bool ehCheck(const QWidget* w) {
    return qobject_cast<const QCheckBox*>(w) != nullptr;
}
int tag(const QObject* o) {
    return o->property("Tag").toInt();
}
int helpContext(const QObject* o) {
    return o->property("HelpContext").toInt();
}

// Sets both palette roles, since some widgets fill their background from Base and others from
// Window. The property lets CorControle return this exact colour instead of asking the palette.
void pinta(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setProperty("NVCor", c);
}

// Disabled comes first: a required control that is disabled gets the disabled colour.
QColor corPorEstado(const QWidget* w) {
    if (!w->isEnabled()) return CorDesabilitado;
    return helpContext(w) != 0 ? CorObrigatorio : CorJanela;
}

} // namespace

void PintaControle(QWidget* w, const QColor& cor) {
    pinta(w, cor);
}

QColor CorControle(const QWidget* w) {
    QVariant v = w->property("NVCor");
    return v.isValid() ? v.value<QColor>() : w->palette().color(QPalette::Base);
}

// incluiRotulos holds for the direct children alone, as the recursion passes false, so labels
// inside nested containers keep their state. The inner parts of buttons are not visited.
void HabilitaControles(QWidget* container, bool habilita, bool incluiRotulos) {
    for (QWidget* c : filhos(container)) {
        if (!ehRotulo(c) || incluiRotulos) c->setEnabled(habilita);
        if (!filhos(c).isEmpty() && !qobject_cast<QAbstractButton*>(c)) HabilitaControles(c, habilita, false);
    }
    // When disabling, no handler runs. When enabling, nested containers have already run theirs in
    // the recursion, and the outer check boxes come last.
    if (!habilita) return;
    // check boxes run their click handlers so dependent controls follow their state
    for (QWidget* c : filhos(container))
        if (auto* cb = qobject_cast<QCheckBox*>(c)) Q_EMIT cb->clicked(cb->isChecked());
}

// Each child that is neither label nor check box makes its tagged siblings in the same state be
// painted: an enabled one the enabled siblings, a disabled one the disabled. A group holding only
// labels and check boxes is left unpainted.
void PintaControles(QWidget* container) {
    const QList<QWidget*> fs = filhos(container);
    for (QWidget* c : fs) {
        if (ehRotulo(c) || ehCheck(c)) continue;
        if (c->isEnabled()) {
            for (QWidget* o : fs)
                if (tag(o) != 0 && o->isEnabled() && !ehCheck(o)) pinta(o, corPorEstado(o));
        } else {
            for (QWidget* o : fs)
                if (tag(o) != 0 && !o->isEnabled()) pinta(o, CorDesabilitado);
        }
    }
    for (QWidget* c : fs)
        if (!filhos(c).isEmpty()) PintaControles(c);
}

void HabilitaPorTag(QWidget* container, int t, bool habilita) {
    // 0 is what an untagged control reads as, so accepting it would switch all of those at once.
    if (t == 0) return;
    for (QWidget* c : filhos(container)) {
        if (tag(c) != t || ehCheck(c)) continue;
        c->setEnabled(habilita);
        pinta(c, corPorEstado(c));
    }
}

// Stores the bare address as a number; the editor neither owns the field nor notices its end, so
// the link must be reset before the field is destroyed. A missing property reads back as null.
void DefineCampoDoEditor(QObject* editor, TField* campo) {
    editor->setProperty("NVField", QVariant::fromValue(reinterpret_cast<quintptr>(campo)));
}

TField* CampoDoEditor(const QObject* editor) {
    return reinterpret_cast<TField*>(editor->property("NVField").value<quintptr>());
}

void FiltraTeclaNumericaFormato(QChar& tecla, const QString& formato, const QString& texto) {
    if (formato.isEmpty() || !tecla.isDigit()) return;
    QString g = formato;
    g.remove(QLatin1Char(','));
    int p = g.indexOf(QLatin1Char('.')) + 1; // 1-based position of the point
    // Format "#,##0.00" loses its comma and becomes "###0.00", with the point at 5. After "1234"
    // another digit gives character 7, since a decimal comma must come first; after "1234,56",
    // seven characters, it gives character 0. The format uses a point, the typed text a comma.
    if (p > 0) {
        if (texto.size() >= p - 1) {
            if (texto.contains(QLatin1Char(','))) {
                if (texto.size() >= g.size()) tecla = QChar(0);
            } else
                tecla = QChar(7);
        }
    } else if (texto.size() >= g.size())
        tecla = QChar(0);
}

void FiltraTeclaNumerica(QChar& tecla, QObject* sender) {
    if (!sender) return;
    QString formato, texto;
    // A linked field takes precedence over an input mask, and a field of a non-numeric type ends
    // the filtering.
    if (TField* f = CampoDoEditor(sender)) {
        switch (f->DataType) {
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
            break;
        default:
            return;
        }
        formato = f->DisplayFormat;
        auto* ed = qobject_cast<QLineEdit*>(sender);
        // The line edit's own text is preferred because it holds what is being typed.
        texto = ed ? ed->text() : f->Text();
    } else if (auto* ed = qobject_cast<QLineEdit*>(sender); ed && !ed->inputMask().isEmpty()) {
        // In a Qt mask the part after the semicolon names the blank character, so "9999;_" counts
        // as four places.
        formato = ed->inputMask().section(QLatin1Char(';'), 0, 0);
        texto = ed->text();
    } else
        return;
    FiltraTeclaNumericaFormato(tecla, formato, texto);
}

void CarregaImagem(QLabel* imagem, int indice, int tamanho) {
    // Any size other than 16 takes the 24 list; CarregaGlifo chooses the same way.
    const TImageList& l = tamanho == 16 ? DUMMY().img_forms_cor_16 : DUMMY().img_forms_cor_24;
    imagem->setPixmap(l.Pixmap(indice));
}

void CarregaGlifo(QAbstractButton* botao, int indice, int tamanho) {
    const TImageList& l = tamanho == 16 ? DUMMY().img_forms_cor_16 : DUMMY().img_forms_cor_24;
    botao->setIcon(l.Icon(indice));
}

void VerificaBarraVazia(TTBToolbar* barra) {
    int ocultos = 0;
    const QList<QAction*> itens = barra->actions();
    for (QAction* a : itens)
        if (!a->isVisible()) ++ocultos;
    // A toolbar without any action also counts as empty, 0 hidden of 0.
    if (ocultos == itens.size() && barra->OnClose) barra->OnClose(barra);
}

void HabilitaFechar(QWidget* form, bool habilita) {
    QWidget* janela = form;
    // Inside an MDI area the close button belongs to the subwindow, so the flag goes there, while
    // the property stays on the form.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) janela = sub;
    bool visivel = janela->isVisible();
    janela->setWindowFlag(Qt::WindowCloseButtonHint, habilita);
    form->setProperty("NVFecharHabilitado", habilita);
    // Changing a window flag hides the widget in Qt, so one that was visible before must be shown
    // again.
    if (visivel) janela->show();
}

bool AtivaFormMDI(QWidget* form) {
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!sub || !sub->mdiArea()) return false;
    if (sub->isMinimized()) sub->showNormal();
    return true;
}

QObject* BuscaComponente(QCoreApplication* Aplicacao, const QString& Nome) {
    if (!Aplicacao) return nullptr;
    // Names are compared without case and the application's direct children win over top-level
    // windows with the same name.
    for (QObject* o : Aplicacao->children())
        if (o->objectName().compare(Nome, Qt::CaseInsensitive) == 0) return o;
    if (qobject_cast<QApplication*>(Aplicacao))
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().compare(Nome, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}
