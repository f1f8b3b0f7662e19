/*
 * Puts a button in the corner of a form's grids and serves its clicks. The horizontal position of
 * the click decides between a record view, prepared from the grid's current columns, and an export
 * menu. The menu entries differ only in the filters, name, type and options they hand to one
 * shared routine, which asks for a file, exports and opens the result. That routine resets the
 * global NomeExportacao when it ends, so a caller with its own name must set it before each
 * export.
 */
#include "foundation/NVUEditorGrades.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERGrades.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"

#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QToolButton>

QString NomeExportacao = QStringLiteral("Exporta");

namespace {

const QString Dica = QStringLiteral("Norvel Vantis (Editor)");

// The corner button; it remembers where the mouse released it.
class TBotaoEditorGrade : public QToolButton {
  public:
    explicit TBotaoEditorGrade(QWidget* pai) : QToolButton(pai) {}
    // -1 means that no release has been recorded since the last click was handled.
    int UltimoX = -1;

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Stored before the base handler runs, because that handler emits clicked and the
        // connected code reads UltimoX.
        UltimoX = int(e->position().x());
        QToolButton::mouseReleaseEvent(e);
    }
};

void instala(TwwDBGrid* g) {
    // Grids that already have a button are skipped, so the same form can be passed again after
    // grids were added.
    if (g->IndicatorButton()) return;
    auto* b = new TBotaoEditorGrade(g);
    b->setObjectName(QStringLiteral("btEditor") + g->objectName());
    // EditorGradeClick ignores a button with a negative Tag, so this property can switch it off.
    b->setProperty("Tag", 0);
    // One title line gives a height of 13 + 9 = 22 pixels, two give 35. The width of 22 puts the
    // middle at 11, the limit that EditorGradeClick tests.
    b->setFixedSize(22, 13 * g->TitleLines() + 9);
    b->setIcon(DUMMY().img_forms_cor_16.Icon(Glifo::EditorGrade));
    b->setToolTip(Dica);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QToolButton::clicked, b, [b] {
        // A click without a mouse release, such as one made by click(), uses the cursor's position
        // instead.
        const int x = b->UltimoX >= 0 ? b->UltimoX : b->mapFromGlobal(QCursor::pos()).x();
        b->UltimoX = -1;
        Protegido(b, [&] { EditorGradeClick(b, x); });
    });
    g->SetIndicatorButton(b);
}

// Whether the rows of the data set can be changed and written: a live or cached BDE query, a
// UniDAC query with cached updates or an update object, an in-memory table.
bool editavel(TDataSet* ds) {
    if (auto* q = dynamic_cast<TQuery*>(ds)) return q->RequestLive || q->CachedUpdates;
    if (auto* u = dynamic_cast<TCustomUniDataSet*>(ds)) return u->CachedUpdates || u->UpdateObject();
    if (dynamic_cast<TVirtualTable*>(ds)) return true;
    return ds->CachedUpdates;
}

// "(*.html)|*.html|(*.htm)|*.htm" as the file dialog's filters.
QStringList filtros(const QString& filtro, QStringList* extensoes) {
    const QStringList p = filtro.split(QLatin1Char('|'));
    QStringList r;
    // Works in pairs of caption and pattern; a last piece without a partner is ignored.
    // "Texto|*.TXT" gives "Texto (*.txt)" and the extension "txt", while a caption that contains
    // "(" stays as it is.
    for (int i = 0; i + 1 < p.size(); i += 2) {
        const QString padrao = p[i + 1].toLower();
        r << (p[i].contains(QLatin1Char('(')) ? p[i]
                                              : p[i] + QStringLiteral(" (") + padrao + QLatin1Char(')'));
        if (extensoes) *extensoes << padrao.section(QLatin1Char('.'), -1);
    }
    return r;
}

struct Exportacao {
    const char* filtro;
    const char* sufixo;
    TwwGridExportType tipo;
    int opcoes;
};

void exporta(TwwDBGrid* g, const Exportacao& e) {
    // Resets the name on every way out, including a cancelled dialog and an exception.
    auto fim = qScopeGuard([] { NomeExportacao = QStringLiteral("Exporta"); });
    QFileDialog dlg(g->window());
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // Accepts a name that does not exist yet; it is needed because existing files are refused
    // below.
    dlg.setFileMode(QFileDialog::AnyFile);
    QStringList extensoes;
    dlg.setNameFilters(filtros(QString::fromUtf8(e.filtro), &extensoes));
    dlg.setDefaultSuffix(extensoes.value(0));
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, extensoes, &e](const QString& f) {
        // Filters and extensions share their order: "(*.xls)" is at position 1 of the spreadsheet
        // list, so the suffix becomes "xls".
        const int i = filtros(QString::fromUtf8(e.filtro), nullptr).indexOf(f);
        if (i >= 0) dlg.setDefaultSuffix(extensoes.value(i));
    });
    dlg.selectFile(NomeExportacao + QString::fromUtf8(e.sufixo));
    if (Dialogs().ShowModal(&dlg) != mrOk) return;
    const QString arquivo = dlg.selectedFiles().value(0);
    if (arquivo.isEmpty()) return;
    if (QFileInfo::exists(arquivo)) {
        Mensagem(QStringLiteral("Já existe um arquivo com o mesmo nome."), QStringLiteral("Aviso."), 1);
        return;
    }
    TwwGridExportType tipo = e.tipo;
    // the spreadsheet menu writes SYLK for the old extensions, a workbook otherwise
    if (tipo == TwwGridExportType::wwgetXLSX) {
        const QString ext = QFileInfo(arquivo).suffix().toLower();
        if (ext == QLatin1String("xls") || ext == QLatin1String("slk")) tipo = TwwGridExportType::wwgetSYLK;
    }
    g->ExportOptions.ExportType = tipo;
    g->ExportOptions.FileName = arquivo;
    g->ExportOptions.Delimiter = QString();
    g->ExportOptions.Options = e.opcoes;
    g->Export();
    AbreArquivo(arquivo, g);
}

// The base for every format but CSV, which asks for the header and footer alone.
const int OpcoesComuns = esoShowHeader | esoShowFooter | esoDynamicColors | esoShowTitle | esoShowAlternating;

} // namespace

void InstalaEditorGrades(QWidget* Form) {
    if (!Form) return;
    for (TwwDBGrid* g : Form->findChildren<TwwDBGrid*>())
        if (g->Tag() >= 0) instala(g);
}

TwwRecordViewDialog* PreparaEditorGrade(TwwDBGrid* Grade) {
    QWidget* form = Grade->window();
    const QString nome = QStringLiteral("RecView_") + Grade->objectName();
    // Found by name, so later clicks reuse the view; two grids on one form need different names to
    // have separate views.
    auto* rv = form->findChild<TwwRecordViewDialog*>(nome);
    if (!rv) {
        rv = new TwwRecordViewDialog(form);
        rv->setObjectName(nome);
        rv->setWindowTitle(Dica);
        rv->Options |= rvoEnterToTab;
    }
    rv->DataSource = Grade->DataSource();
    Grade->UpdateRecord();
    if (Grade->IniAttributes.Enabled) AtualizaLayoutGrade(Grade, true);

    TDataSet* ds = Grade->DataSet();
    // A line holds field, width, title, read-only mark and an optional group, separated by tabs.
    // If the grid has no columns, the visible fields of the data set are added with a width of 10.
    QStringList linhas = Grade->Selected.Lines();
    if (Grade->ColumnCount() == 0)
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible)
                linhas << ds->Fields(i)->FieldName + QStringLiteral("\t10\t") + ds->Fields(i)->DisplayLabel +
                              QStringLiteral("\tF");
    // Any one of these conditions locks the whole view: it sets the mark of every column and takes
    // away the buttons that change data.
    const bool somenteLeitura = Grade->ReadOnly() || (Grade->Options() & dgRowSelect) ||
                                !(Grade->Options() & dgEditing) || !editavel(ds);
    // Goes backwards so that removeAt does not shift the lines still to be visited.
    for (int i = linhas.size() - 1; i >= 0; --i) {
        QStringList p = linhas[i].split(QLatin1Char('\t'));
        // Fills short lines so that p[2] and p[3] exist; the group at index 4 may be missing, and
        // value(4) then gives an empty text.
        while (p.size() < 4)
            p << QString();
        const QString grupo = p.value(4);
        // a grouped column shows its group above its title
        if (!grupo.trimmed().isEmpty()) p[2] = grupo + QLatin1Char('~') + p[2];
        p[3] = somenteLeitura ? QStringLiteral("T") : QStringLiteral("F");
        // Only four parts are kept, as the group is now in the title: "CID", "10", "Nome", "F",
        // "Local" becomes "CID", "10", "Local~Nome", "F" when the grid can be edited.
        linhas[i] = QStringList{p[0], p[1], p[2], p[3]}.join(QLatin1Char('\t'));
        // only the grid's own fields (the names compared in the database's identifier case)
        const QString campo = AjustaCaixaIdentificador(p[0].trimmed());
        bool existe = false;
        for (int c = 0; c < ds->FieldCount() && !existe; ++c)
            existe = AjustaCaixaIdentificador(ds->Fields(c)->FieldName) == campo;
        if (!existe) linhas.removeAt(i);
    }
    rv->Selected.Assign(linhas);
    if (somenteLeitura) {
        rv->OKCancelOptions = 0;
        rv->NavigatorButtons = nbFirst | nbPrior | nbNext | nbLast | nbSaveBookmark | nbRestoreBookmark;
    } else {
        rv->OKCancelOptions = rvokShowOKCancel;
        rv->NavigatorButtons =
            nbFirst | nbPrior | nbNext | nbLast | nbPost | nbCancel | nbSaveBookmark | nbRestoreBookmark;
        if (Grade->KeyOptions & dgAllowInsert) rv->NavigatorButtons |= nbInsert;
        if (Grade->KeyOptions & dgAllowDelete) rv->NavigatorButtons |= nbDelete;
    }
    return rv;
}

QMenu* MenuExportacaoGrade(TwwDBGrid* Grade) {
    auto* menu = new QMenu(Grade);
    menu->setObjectName(QStringLiteral("MenuExportacao"));
    // The menu is deleted when it closes, so every click builds a new one and its pointer must not
    // be kept. If it is never shown, the grid deletes it as its parent.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    struct Item {
        const char* texto;
        void (*acao)(TwwDBGrid*);
    };
    static const Item itens[] = {{"HTML", ExportaGradeHTML},
                                 {"Excel", ExportaGradeExcel},
                                 {"Txt", ExportaGradeTexto},
                                 {"CSV", ExportaGradeCSV},
                                 {"PDF", ExportaGradePDF}};
    for (const Item& i : itens) {
        auto acao = i.acao;
        QObject::connect(menu->addAction(QString::fromLatin1(i.texto)), &QAction::triggered, Grade,
                         [Grade, acao] { Protegido(Grade, [&] { acao(Grade); }); });
    }
    return menu;
}

void EditorGradeClick(QAbstractButton* Botao, int X) {
    if (!Botao || Botao->property("Tag").toInt() < 0) return;
    // The button must be a direct child of the grid, as instala creates it. Without an open data
    // set there is nothing to show or export, so the click does nothing.
    auto* g = qobject_cast<TwwDBGrid*>(Botao->parentWidget());
    if (!g || !g->DataSource() || !g->DataSet() || !g->DataSet()->Active()) return;
    if (X > 11) {
        MenuExportacaoGrade(g)->popup(QCursor::pos());
        return;
    }
    PreparaEditorGrade(g)->Execute();
}

void ExportaGradeHTML(TwwDBGrid* Grade) {
    exporta(Grade,
            {"(*.html)|*.html|(*.htm)|*.htm", "Html.html", TwwGridExportType::wwgetHTML, OpcoesComuns});
}

void ExportaGradeExcel(TwwDBGrid* Grade) {
    exporta(Grade, {"(*.xlsx)|*.xlsx|(*.xls)|*.xls|(*.slk)|*.slk", "Excel.xlsx", TwwGridExportType::wwgetXLSX,
                    OpcoesComuns | esoDblQuoteFields | esoBestColFit | esoShowRecordNo | esoEmbedURL});
}

void ExportaGradeTexto(TwwDBGrid* Grade) {
    exporta(Grade, {"(*.txt)|*.TXT", "TxT.txt", TwwGridExportType::wwgetTxt, OpcoesComuns});
}

void ExportaGradeCSV(TwwDBGrid* Grade) {
    exporta(Grade, {"(*.csv)|*.csv", "Csv.csv", TwwGridExportType::wwgetCSV, esoShowHeader | esoShowFooter});
}

void ExportaGradePDF(TwwDBGrid* Grade) {
    exporta(Grade, {"(*.pdf)|*.pdf", "Pdf.pdf", TwwGridExportType::wwgetPDF, OpcoesComuns});
}
