/*
 * Shows date ranges in a two-column tree and turns them into SQL text. A filter is a top-level row
 * with two children, child 0 for the lower bound and child 1 for the upper, each carrying a panel
 * in the value column. When a panel signals a change, the row's summary is written again from both
 * panels. The SQL is not stored: it is built from the panels when MontaCondicoes is called, so it
 * follows their present state. Rows are addressed by the index that AdicionaFiltro returns.
 */
#include "foundation/nvcFiltroData.h"
#include "platform/Classes.h"
#include "platform/SysUtils.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

constexpr int ColunaTitulo = 0;
constexpr int ColunaValor = 1;

// Midnight counts as "no time given", so typing 00:00:00 gives the same condition as choosing only
// a day.
bool TemHora(const QDateTime& d) {
    return d.time() != QTime(0, 0);
}

// Dates inside SQL are always day/month/year with "/" and ":", whatever the workstation uses.
QString TextoData(const QDateTime& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
QString TextoDataHora(const QDateTime& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

TnvFiltroData::TnvFiltroData(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setHeaderHidden(true);
    setIndentation(13);
    setColumnWidth(ColunaTitulo, 72);
    header()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setBackgroundRole(QPalette::Button);
    resize(230, 225);
}

int TnvFiltroData::AdicionaFiltro(const QString& titulo, TnvItemFiltroData* de, TnvItemFiltroData* ate,
                                  const QString& tituloDe, const QString& tituloAte) {
    // A null panel is replaced by a new one, whose Expressao stays empty until the caller sets it
    // through De() or Ate().
    if (!de) de = new TnvItemFiltroData;
    if (!ate) ate = new TnvItemFiltroData;
    auto* linha = new QTreeWidgetItem(this, {titulo, QString()});
    linha->setForeground(ColunaTitulo, palette().highlight());
    const std::pair<TnvItemFiltroData*, QString> limites[] = {{de, tituloDe}, {ate, tituloAte}};
    for (const auto& [limite, rotulo] : limites) {
        auto* filho = new QTreeWidgetItem(linha, {rotulo, QString()});
        filho->setForeground(ColunaTitulo, palette().highlight());
        filho->setSizeHint(ColunaValor, QSize(limite->width(), std::max(16, limite->height())));
        setItemWidget(filho, ColunaValor, limite); // the view now owns the panel
        connect(limite, &TnvItemFiltroData::Alterado, this, [this, linha] { AtualizaResumo(linha); });
    }
    linha->setExpanded(true);
    // The first summary has to be asked for, since adding the panels emits no Alterado. It must
    // come after the loop, because AtualizaResumo returns early until both children have their
    // panels.
    AtualizaResumo(linha);
    return indexOfTopLevelItem(linha);
}

int TnvFiltroData::AdicionaFiltro(const QString& titulo, const QString& expressao) {
    auto* de = new TnvItemFiltroData;
    auto* ate = new TnvItemFiltroData;
    de->Expressao = expressao;
    ate->Expressao = expressao;
    return AdicionaFiltro(titulo, de, ate);
}

QString TnvFiltroData::Titulo(int linha) const {
    const QTreeWidgetItem* item = topLevelItem(linha);
    return item ? item->text(ColunaTitulo) : QString();
}

QString TnvFiltroData::Resumo(int linha) const {
    const QTreeWidgetItem* item = topLevelItem(linha);
    return item ? item->text(ColunaValor) : QString();
}

TnvItemFiltroData* TnvFiltroData::Limite(const QTreeWidgetItem* linha, int filho) const {
    // topLevelItem gives null for an index out of range, and that ends here as a null panel.
    // Condicao relies on this and checks the panels instead of the index.
    if (!linha || filho >= linha->childCount()) return nullptr;
    return qobject_cast<TnvItemFiltroData*>(itemWidget(linha->child(filho), ColunaValor));
}

TnvItemFiltroData* TnvFiltroData::De(int linha) const {
    return Limite(topLevelItem(linha), 0);
}

TnvItemFiltroData* TnvFiltroData::Ate(int linha) const {
    return Limite(topLevelItem(linha), 1);
}

void TnvFiltroData::AtualizaResumo(QTreeWidgetItem* linha) {
    TnvItemFiltroData* de = Limite(linha, 0);
    TnvItemFiltroData* ate = Limite(linha, 1);
    if (!de || !ate) return;
    QString resumo;
    bool nulo = false;
    // A lower bound that reads as null settles the row, and the upper one is then skipped. With
    // the default titles and format, two dates read "Desde 01/03/2024 00:00:00 Até 10/03/2024
    // 00:00:00".
    if (de->Checked()) {
        if (de->Data().isValid())
            resumo += linha->child(0)->text(ColunaTitulo) + QLatin1Char(' ') + de->DataFormatada() +
                      QLatin1Char(' ');
        else
            nulo = de->AceitaNulo;
    }
    if (ate->Checked() && !nulo) {
        if (ate->Data().isValid())
            resumo += linha->child(1)->text(ColunaTitulo) + QLatin1Char(' ') + ate->DataFormatada();
        else
            nulo = ate->AceitaNulo;
    }
    if (nulo)
        resumo = QStringLiteral("Igual a Nulo");
    else if (resumo.isEmpty())
        resumo = QStringLiteral("<Sem Filtro>");
    linha->setText(ColunaValor, resumo);
    viewport()->update();
}

QString TnvFiltroData::Condicao(int linha) const {
    const TnvItemFiltroData* de = De(linha);
    const TnvItemFiltroData* ate = Ate(linha);
    if (!de || !ate) return QString();
    const QDateTime inicio = de->Data();
    const QDateTime fim = ate->Data();
    // Only the days are compared, because an upper bound without a time runs to the end of its
    // day: 10/03/2024 14:00 up to 10/03/2024 is a valid range although the upper value is
    // midnight.
    if (de->Checked() && ate->Checked() && inicio.isValid() && fim.isValid() && fim.date() < inicio.date())
        throw Exception(QStringLiteral("As datas devem estar em ordem cronológica em ") + Titulo(linha));

    QString condicao;
    bool nulo = false;
    if (de->Checked()) {
        if (inicio.isValid()) {
            // The text and the mask must change together. 01/03/2024 alone gives >=
            // TO_DATE('01/03/2024','DD/MM/YYYY'), the start of that day.
            const bool hora = TemHora(inicio);
            condicao = de->Expressao + QStringLiteral(" >= TO_DATE('") +
                       (hora ? TextoDataHora(inicio) : TextoData(inicio)) + QStringLiteral("','") +
                       (hora ? QStringLiteral("DD/MM/YYYY HH24:MI:SS") : QStringLiteral("DD/MM/YYYY")) +
                       QStringLiteral("')");
        } else {
            nulo = true;
        }
    }
    if (ate->Checked() && !nulo) {
        if (fim.isValid()) {
            if (!condicao.isEmpty()) condicao += QStringLiteral(" AND ");
            // Without a time the last second of the day is added, so "up to 10/03/2024" becomes
            // '10/03/2024 23:59:59' and rows stamped during that day are still found. The mask
            // therefore always has a time part.
            condicao += ate->Expressao + QStringLiteral(" <= TO_DATE('") +
                        (TemHora(fim) ? TextoDataHora(fim) : TextoData(fim) + QStringLiteral(" 23:59:59")) +
                        QStringLiteral("','DD/MM/YYYY HH24:MI:SS')");
        } else {
            nulo = true;
        }
    }
    // a bound switched on without a date asks for rows without a date
    if (nulo)
        condicao = (de->Expressao.isEmpty() ? ate->Expressao : de->Expressao) + QStringLiteral(" IS NULL ");
    return condicao;
}

void TnvFiltroData::MontaCondicoes(QStringList& condicoes) const {
    // Each entry is the whole condition of one row; joining the entries is left to the caller. If
    // a later row raises its exception, the conditions of the rows before it are already in the
    // list.
    for (int i = 0; i < QuantidadeFiltros(); ++i)
        if (QString c = Condicao(i); !c.isEmpty()) condicoes << c;
}

void TnvFiltroData::MontaCondicoes(TStrings& condicoes) const {
    for (int i = 0; i < QuantidadeFiltros(); ++i)
        if (QString c = Condicao(i); !c.isEmpty()) condicoes.Add(c);
}

void TnvFiltroData::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter) {
        QTreeWidget::keyPressEvent(evento);
        return;
    }
    // Enter moves to the next row, into its bound when it has one
    QTreeWidgetItem* atual = currentItem();
    // The current item need not be the row being edited, so the row is found from the widget with
    // the focus, which is either a panel or something inside one.
    if (QWidget* foco = QApplication::focusWidget()) {
        for (QTreeWidgetItemIterator it(this); *it; ++it)
            if (QWidget* w = itemWidget(*it, ColunaValor); w && (w == foco || w->isAncestorOf(foco)))
                atual = *it;
    }
    // itemBelow follows the rows as displayed, so the children of a collapsed filter are passed
    // over. After the last row it gives null and Enter leaves everything as it is.
    QTreeWidgetItem* proxima = atual ? itemBelow(atual) : topLevelItem(0);
    if (!proxima) return;
    setCurrentItem(proxima);
    if (auto* limite = qobject_cast<TnvItemFiltroData*>(itemWidget(proxima, ColunaValor))) {
        // The picker of a switched-off bound is disabled and cannot take the focus. The panel
        // takes it instead, and Space there switches the bound on.
        if (limite->Seletor()->isEnabled())
            limite->Seletor()->setFocus();
        else
            limite->setFocus();
    } else {
        setFocus();
    }
}
