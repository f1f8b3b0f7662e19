#pragma once
// The DAV search's rules: its filters, which of them apply, the statement they give, the lines
// of the current document and the 10-second refresh while documents awaiting approval are
// listed. The dialog (lookups/nvflcord.h) reads its controls into TFiltrosDAV.

#include "lookups/NVULookup.h"

#include <QDate>
#include <functional>
#include <memory>
#include <optional>

class TdmAchaOrd;
class TTimer;

struct TFiltrosDAV {
    bool Situacao = false;
    QString ValorSituacao; // "A" open, "C" withdrawn, "E" sold
    bool UnidadeNegocio = false;
    int IndiceUnidade = -1; // the first item is no business unit
    QString CodigoUnidade;
    bool SituacaoItem = false;
    bool ExcetoSituacao = false; // "Exceto Situação": lines not in the situation
    QString ValorSituacaoItem;
    bool Tipo = false;
    QString ValorTipo; // "O", "S", "P"
    bool Filial = false;
    QString ValorFilial;
    bool Vendedor = false;
    QString ValorVendedor; // seller branch (3) and code (3)
    bool Cliente = false;
    QString FilialCliente, CodigoCliente; // as shown
    bool Produto = false;
    QString Referencia;
    QString FILMAT, CODMAT; // the chosen grade item
    int CODCOR = 0, CODTAM = 0;
    QDate De, Ate;
    QString NumeroBloco, NumeroReserva, Placas, Km;
    bool AprovacaoCredito = false;
    QString ValorAprovacao;     // "A", "R", "E"
    bool MotivoVisivel = false; // the reason list is shown (not for "E")
    QString CodigoMotivo;       // CODTAB of the chosen reason
    bool NaoEntrega = false;    // "Não Entrega (Apenas Orçamento)" considered
    bool AprovacaoCliente = false;
    QString ValorAprovacaoCliente; // "A", "1", "2"
    bool Tarefas = false;
    QString TipoTarefa;     // "0" with tasks, "1" without
    QString SituacaoTarefa; // TD_SIT code

    // Which filters apply.
    bool FiltraSituacao() const { return Situacao && !ValorSituacao.isEmpty(); }
    bool FiltraUnidade() const { return UnidadeNegocio && IndiceUnidade > 0 && !CodigoUnidade.isEmpty(); }
    bool FiltraSituacaoItem() const { return SituacaoItem && !ValorSituacaoItem.isEmpty(); }
    bool FiltraTipo() const { return Tipo && !ValorTipo.isEmpty(); }
    bool FiltraFilial() const { return Filial && !ValorFilial.isEmpty(); }
    bool FiltraVendedor() const { return Vendedor && !ValorVendedor.isEmpty(); }
    bool FiltraCliente() const {
        return Cliente && !FilialCliente.trimmed().isEmpty() && !CodigoCliente.trimmed().isEmpty();
    }
    bool FiltraProduto() const { return Produto && !Referencia.trimmed().isEmpty() && !FILMAT.isEmpty(); }
    bool FiltraBloco() const { return !NumeroBloco.trimmed().isEmpty(); }
    // The kilometres typed, when they are a whole number (the box takes digits only).
    std::optional<qlonglong> Quilometragem() const;
    bool FiltraPeriodo() const { return De.isValid() && Ate.isValid() && !FiltraBloco(); }
    bool FiltraTarefas() const {
        return ValorTipo == QLatin1String("S") && Tarefas && !TipoTarefa.isEmpty() &&
               !SituacaoTarefa.isEmpty();
    }
    // Some filter that narrows the documents is given (product, line situation, tasks and
    // business unit alone are not enough).
    bool TemCondicao() const;
};

// The statement of a search (all three types unless the type filter applies).
TComandoSQL MontaSQLDAV(const TFiltrosDAV& Filtros, bool OcultarComandas);
// The result grid's columns; with UsaPlaca the vehicle's columns too.
QStringList ColunasDAV(bool UsaPlaca);
// The types a call offers, in the order "DAV", "DAV-OS", "Pré-Venda", as "description<TAB>letter".
QStringList TiposOferecidos(const QString& Operacoes);

class TAchaOrd {
  public:
    explicit TAchaOrd(TdmAchaOrd& Dm);
    ~TAchaOrd();

    enum class TResultado { Parada, Vazia, Encontrada };

    // "&Pesquisar": the period check, the statement, the open; starts the refresh timer.
    TResultado Pesquisa(const TFiltrosDAV& Filtros, bool OcultarComandas);
    // The 10-second refresh: with "Em Aprovação" ticked reopens the result with the same
    // statement and beeps; otherwise stops. The dialog tells what its filters hold now.
    std::function<bool()> EmAprovacao;
    void AtualizaResultado();
    // Stops the refresh (the dialog closes).
    void Para();
    TTimer& Timer() const { return *timer_; }

    // The types letters of the last call (kept until the program ends).
    QString Operacoes;

  private:
    TdmAchaOrd& dm_;
    std::unique_ptr<TTimer> timer_;
};
