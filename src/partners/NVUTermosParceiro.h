#pragma once
// The commercial terms of a partner over TdmParceiro: the sales defaults (plan, carrier,
// seller), the due-date rules of current-account invoicing, the bonus granted, the commercial
// agreements with their product and plan, and the purchase terms of a supplier. The row events
// of the three grids are installed on the data sets for the object's lifetime.

#include "partners/NVDCDPAR.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

// The titles of the product-class columns: the configured captions, or "Classe 1".."Classe 4".
std::array<QString, 4> TitulosClasses(const std::array<QString, 4>& Configurados);

// The day of the week of the due-date rules shown by its name ("Domingo" 1 .. "Sábado" 7, "0"
// none shown blank); a name typed (any case) is stored as its number, a blank as "0".
void DiaSemanaPorNome(TDataSet& Vencimentos);

class TTermosParceiro {
  public:
    TTermosParceiro(TdmParceiro& dm, const QString& FilialAtual);
    ~TTermosParceiro();
    TTermosParceiro(const TTermosParceiro&) = delete;
    TTermosParceiro& operator=(const TTermosParceiro&) = delete;

    // The working branch, which creates the due-date rules.
    QString FilialAtual;
    // The grade search of an agreement's product: Referencia in (as typed, or empty) and out.
    std::function<bool(QString& Referencia)> LocalizaGrade;

    // ---- sales defaults (the combos' text left empty clears their columns) ----
    void PlanoPadrao(bool Vazio, const QString& FILPGT, const QString& CODPGT);
    void PortadorPadrao(bool Vazio, const QString& TIPCOB);
    void VendedorPadrao(bool Vazio, const QString& FILUSU, const QString& CODUSU);

    // ---- due-date rules ----
    void IncluiVencimento();
    void ExcluiVencimento();
    // The type chosen for the current rule (being edited).
    void EscolheTipoVencimento(int CODTAB, const QString& DESCCC);
    // A rule has a day of the week or a day of the month: a day set clears the other.
    void VencimentoAlterado(const TField* Campo);

    // ---- bonus granted ----
    void IncluiBonus();
    void ExcluiBonus();
    // Quantities must be positive (0 accepted): a null or negative one is told and becomes 0;
    // a null kind of partner becomes "C".
    void BonusAlterado(const TField* Campo);

    // ---- commercial agreements ----
    void IncluiAcordo();
    // Deletes the current agreement; an empty list does nothing.
    void ExcluiAcordo();
    // The sale value is not negative; a percentage is at most 100, a fixed value not negative.
    void AcordoAlterado(const TField* Campo);
    // The product of the current agreement from the grade search; false when none was chosen.
    bool ConfirmaReferenciaAcordo(const QString& Referencia);
    // The plan chosen for the current agreement: a deactivated one is refused (the plan the row
    // was read with comes back). False when refused.
    bool EscolhePlanoAcordo(const QString& FILPGT, const QString& CODPGT, const QString& APEPGT,
                            const QString& STATUS);

    // ---- purchase terms ----
    // Leaving the purchase discount: true when it is not 0 (its kind is then required); 0 clears
    // the kind.
    bool DescontoCompraDeixado();

  private:
    void Padrao(bool Vazio, std::initializer_list<std::pair<const char*, QString>> Colunas,
                std::initializer_list<const char*> TambemLimpa);
    void NovoVencimento();
    void AntesIncluirBonus();
    void AntesIncluirAcordo();
    void AposGravarVazio(TDataSet& ds, const QStringList& Colunas);
    TdmParceiro& dm_;
    bool ajustandoDias_ = false;
};
