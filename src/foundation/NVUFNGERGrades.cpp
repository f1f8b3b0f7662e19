/*
 * Loads and keeps the column layouts of a form's grids and limits how small its splitter panes can
 * get. ConfigSalvaGrid gives each qualifying grid its ini section and then calls
 * AtualizaLayoutGrade, which copies the settings of fields and columns, has the grid read the file
 * and puts those settings back. The two column functions edit a copy of the grid's Selected lines
 * and hand it back through Assign and ApplySelected.
 */
#include "foundation/NVUFNGERGrades.h"
#include "foundation/NVUArquivoIni.h"
#include "platform/DBGrid.h"

#include <QSplitter>
#include <vector>

namespace {
QString ate99(const QString& t) {
    return t.left(99);
}
} // namespace

void ConfigSalvaGrid(QWidget* Form, const QString& Apelido, TAoMoverColuna AoMoverColuna,
                     TAoMudarLargura AoMudarLargura) {
    if (!Form) return;
    for (TwwDBGrid* g : Form->findChildren<TwwDBGrid*>()) {
        if (!(g->Options() & dgColumnResize)) continue;
        // Tags 1, 10..19, 100 ... keep a grid out; 0 and negative Tags do not
        if (QString::number(g->Tag()).startsWith(QLatin1Char('1'))) continue;
        g->IniAttributes.Enabled = true;
        g->IniAttributes.CheckNewFields = true;
        g->IniAttributes.FileName = ArquivoIni();
        g->IniAttributes.SectionName = QLatin1Char('_') + Form->objectName() + g->objectName() + Apelido;
        g->OnColumnMoved = AoMoverColuna;
        g->OnColWidthChanged = AoMudarLargura;
        // Comes after the section is set, because the layout is loaded from there. The try sits
        // inside the loop, so one grid's failure does not stop the next.
        try {
            AtualizaLayoutGrade(g, false);
        } catch (...) {
            // a damaged or missing section leaves the designed layout
        }
    }
}

void AtualizaLayoutGrade(TwwDBGrid* Grade, bool Salvar) {
    if (!Grade || !Grade->DataSource() || !Grade->DataSet()) return;
    TDataSet* ds = Grade->DataSet();
    struct Campo {
        QString nome;
        bool visivel, somenteLeitura;
        QString rotulo;
    };
    struct Coluna {
        QString campo;
        bool somenteLeitura;
        QString titulo;
    };
    // Copied by value and keyed by name before the load, because the load can change or reorder
    // the live fields and columns.
    std::vector<Campo> campos;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TField* f = ds->Fields(i);
        campos.push_back({f->FieldName, f->Visible, f->ReadOnly, f->DisplayLabel});
    }
    std::vector<Coluna> colunas;
    for (int i = 0; i < Grade->ColumnCount(); ++i)
        colunas.push_back({Grade->Column(i).FieldName, Grade->Column(i).ReadOnly, Grade->Column(i).Title});

    // Saving must come first: a load would replace the user's current layout with the stored one
    // before it was written.
    if (Salvar) Grade->SaveToIniFile();
    Grade->LoadFromIniFile();

    // Each item has its own try, so one that refuses a setting does not keep the rest from being
    // restored.
    for (const Campo& c : campos) {
        try {
            if (TField* f = ds->FindField(c.nome)) {
                f->Visible = c.visivel;
                f->ReadOnly = c.somenteLeitura;
                f->DisplayLabel = ate99(c.rotulo);
            }
        } catch (...) {
        }
    }
    for (const Coluna& c : colunas) {
        try {
            if (Grade->ColumnIndex(c.campo) < 0) continue;
            Grade->SetColumnReadOnly(c.campo, c.somenteLeitura);
            Grade->SetColumnTitle(c.campo, ate99(c.titulo));
        } catch (...) {
        }
    }
    Grade->UpdateHidden();
}

void IncluiColunaGrade(TwwDBGrid* Grade, const QString& Campo, const QString& Linha, int Posicao) {
    if (!Grade) return;
    QStringList linhas = Grade->Selected.Lines();
    // a plain text search: a field whose name lies inside another line counts as present
    for (const QString& l : linhas)
        if (l.contains(Campo)) return;
    // With three lines, 1 inserts before the second, while -1, 3 or more append.
    if (Posicao < 0 || Posicao >= linhas.size())
        linhas.append(Linha);
    else
        linhas.insert(Posicao, Linha);
    Grade->Selected.Assign(linhas);
    Grade->ApplySelected();
}

void RemoveColunaGrade(TwwDBGrid* Grade, const QString& Campo) {
    if (!Grade) return;
    const QString campo = Campo.trimmed();
    QStringList linhas = Grade->Selected.Lines();
    for (int i = 0; i < linhas.size(); ++i) {
        // only the line of this very field: "CODFIL" never takes the line of "FILCODFIL"
        if (linhas[i].section(QLatin1Char('\t'), 0, 0).trimmed().compare(campo, Qt::CaseInsensitive) != 0)
            continue;
        // Leaves at the first match, as removeAt has shifted the lines after it. Without a match
        // the grid is not touched.
        linhas.removeAt(i);
        Grade->Selected.Assign(linhas);
        Grade->ApplySelected();
        return;
    }
}

void SetaTamanhoSplitter(QWidget* Form, int Tamanho) {
    if (!Form) return;
    for (QSplitter* s : Form->findChildren<QSplitter*>()) {
        // A collapsible pane can still be dragged to zero size in spite of its minimum, so
        // collapsing is switched off as well.
        s->setChildrenCollapsible(false);
        s->setProperty("MinSize", Tamanho);
        for (int i = 0; i < s->count(); ++i) {
            // A horizontal splitter sets its panes side by side, so the limit falls on their
            // width.
            if (s->orientation() == Qt::Horizontal)
                s->widget(i)->setMinimumWidth(Tamanho);
            else
                s->widget(i)->setMinimumHeight(Tamanho);
        }
    }
}
