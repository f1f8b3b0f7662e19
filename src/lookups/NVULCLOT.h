#pragma once
// The batch search's rules: the entry that turns a grade item and a typed batch number into a
// batch (at once when the number names one active batch of the item, or one of the caller's
// supplier), the search with its checks and messages, the batch chosen in the result, OK, and
// the filters kept in the per-user ini file. No widgets: the dialog plugs in through callbacks.

#include "lookups/NVDLCLOT.h"

#include <functional>

// The batch the dialog remembers: the current row of the result.
struct TLoteEscolhido {
    QString CodFil, Sequen, FilFor, CodFor, NomFor, UltNomFor, RefPro, NumLot, FlgPon;
    double PerAba = 0;
};

// The caller's arguments: in, the grade key (colour and size as texts of integers), the typed
// batch number and optionally the batch's supplier; out, the batch.
struct TArgumentosLote {
    QString CodFil, Sequen, FilFor, CodFor, NomFor, UltNomFor, FilMat, CodMat, NumLot, CodCor, CodTam, FlgPon;
    double PerAba = 0;
    void Limpa() { *this = TArgumentosLote(); }
};

class TAchaLot {
  public:
    explicit TAchaLot(TdmAchaLot& Dm) : dm_(Dm) {}

    // True with the batch in A; false with every argument cleared (the key and number too).
    bool LocalizaLote(TArgumentosLote& A, bool AbreSemLote, bool SoEstoquesAtivos);

    // The filters of the dialog (the dialog copies its controls in before a search and shows
    // them again when FiltrosAlterados is called).
    TFiltrosLote Filtros;
    // The stock-holding item's descriptions and the supplier's names shown beside the filters.
    QString DesMat, EspMat, NomDiv, NomSub, NomFor, UltNom;
    // Set by the caller before the entry: "Trazer lotes inativos" may be ticked.
    bool PermiteLotesInativos = false;

    // "&Pesquisar": checks the filters, lists the batches and clears the choice; true when
    // batches were found. Its messages are shown here.
    bool Pesquisa();
    // The grid's row: the current batch becomes the choice and its balances are loaded.
    void LinhaAtual();
    // OK: true (and confirmed) with a complete batch; otherwise its error.
    bool Confirma();
    // Every filter box off and its fields empty, the result closed (order and the two balance
    // boxes stay).
    void LimpaFiltros();
    // The reference's exit rule and the supplier's: the grade or supplier search, then the
    // names beside the fields; false when nothing was chosen.
    bool SelecionaReferencia(const QString& RefPro);
    bool SelecionaFornecedor(const QString& FilFor, const QString& CodFor);
    // The per-user ini file: the order, the two balance boxes, validity and reference.
    void CarregaIni();
    void SalvaIni() const;

    const TLoteEscolhido& Escolhido() const { return escolhido_; }
    bool Confirmado() const { return confirmado_; }
    bool AbreSemLote() const { return abreSemLote_; }
    bool SoEstoquesAtivos() const { return soAtivos_; }

    std::function<bool()> MostraDialogo;    // modal; true when it closed with OK
    std::function<void()> FiltrosAlterados; // the rule changed Filtros or the names
    std::function<bool(QString& RefPro)> LocalizaGrade;
    std::function<bool(QString& Filial, QString& Codigo)> LocalizaFornecedor;

  private:
    void Escolhe(const TLoteEscolhido& L) { escolhido_ = L; }
    void Avisa() {
        if (FiltrosAlterados) FiltrosAlterados();
    }
    QString Secao() const;

    TdmAchaLot& dm_;
    TLoteEscolhido escolhido_;
    bool iniCarregado_ = false, confirmado_ = false, abreSemLote_ = false, soAtivos_ = false;
};
