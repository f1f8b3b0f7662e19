#pragma once
// Date filters of the search screens: one summary row per filter ("Emissão", "Vencimento" ...)
// with two child rows holding the lower and the upper bound, and the SQL condition of each row.

#include "foundation/nvcItemFiltroData.h"

#include <QStringList>
#include <QTreeWidget>

class TStrings;

class TnvFiltroData : public QTreeWidget {
    Q_OBJECT
  public:
    explicit TnvFiltroData(QWidget* parent = nullptr);

    // Adds a filter row whose bounds are the two panels given (the control takes them over and
    // frees them with itself). Returns the row's index.
    int AdicionaFiltro(const QString& titulo, TnvItemFiltroData* de, TnvItemFiltroData* ate,
                       const QString& tituloDe = QStringLiteral("Desde"),
                       const QString& tituloAte = QStringLiteral("Até"));
    // Adds a filter row with two new bounds on the column expression.
    int AdicionaFiltro(const QString& titulo, const QString& expressao);

    int QuantidadeFiltros() const { return topLevelItemCount(); }
    QString Titulo(int linha) const;
    // The summary line: the range in words, "Igual a Nulo" or "<Sem Filtro>".
    QString Resumo(int linha) const;
    TnvItemFiltroData* De(int linha) const;
    TnvItemFiltroData* Ate(int linha) const;

    // Appends one condition per row with a bound switched on. Bounds out of order raise
    // Exception before anything of that row is appended.
    void MontaCondicoes(QStringList& condicoes) const;
    void MontaCondicoes(TStrings& condicoes) const;

  protected:
    void keyPressEvent(QKeyEvent* evento) override;

  private:
    void AtualizaResumo(QTreeWidgetItem* linha);
    TnvItemFiltroData* Limite(const QTreeWidgetItem* linha, int filho) const;
    QString Condicao(int linha) const;
};
