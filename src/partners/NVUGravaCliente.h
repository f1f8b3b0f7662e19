#pragma once
// The save of the partner form, whole: the checks in their order (the partner's own fields, the
// limits and due dates, the configured fields, the addresses and the detail lists, the roles),
// the confirmations (optional fields, identification, address documents, bank accounts), the
// write in one transaction and what follows the commit. It works on the data sets of
// TdmParceiro and asks the form, through a small interface, only for what lives in controls.

#include "partners/NVDGravaParceiro.h"
#include "partners/NVULimitesParceiro.h"
#include "partners/NVURegrasGravacaoParceiro.h"

#include <QString>
#include <vector>

// The partner row's names joined into NOMCLI (Unir: NOMCLI, a blank and ULTNOM; ULTNOM emptied)
// or split into first names (NOMCLI) and last name (ULTNOM); a name that does not split stays
// whole in NOMCLI.
void UneNomesParceiro(TDataSet& Clientes, bool Unir);

// What the save needs of the form.
class IFormularioGravacao {
  public:
    virtual ~IFormularioGravacao() = default;
    // The controls as the save reads them (names, identification, person type, roles ...).
    virtual TEstadoGravacao LeEstado() = 0;
    // Brings a page (object name) to the front and focuses a control (object name; empty: none).
    virtual void MostraControle(const QString& Pagina, const QString& Controle) = 0;
    // A natural person's names shown joined in one field (true) or as name and surname.
    virtual void LayoutNomes(bool Unidos) = 0;
    // After the commit: the data sets read again and the form browsing.
    virtual void AposGravar() = 0;
};

// The address walk's answer on the postal code of the address it is on (true: confirmed): the
// form's postal-code search over the address page. Without one, every code typed whole passes.
using TConfereCep = std::function<bool(TDataSet& Endereco)>;

class TGravaCliente {
  public:
    TGravaCliente(TdmParceiro& dm, IFormularioGravacao& Form) : dm_(dm), form_(Form) {}

    std::vector<TChavePortador>* PortadoresExcluidos = nullptr;
    std::vector<TChaveItemPortador>* ItensPortadorExcluidos = nullptr;
    TConfereCep ConfereCep;
    // How the carrier check names a carrier row (the carrier grid's editors).
    TTextosPortador TextosPortador;
    // After the commit, when no external partner check is configured: the open order takes the
    // saved partner (branch, code).
    std::function<void(const QString& Filial, const QString& Codigo)> AtualizaPedido;
    // The required attributes of the characterisation in use (false: shown, the save stops) and,
    // after the commit, the write of its values.
    std::function<bool()> ConfereCaracterizacao;
    std::function<void()> GravaCaracterizacao;
    // After the commit: the registration record printed (when the form asks for it) and the
    // registration questionnaire of the saved partner (branch, code).
    std::function<void()> ImprimeFicha;
    std::function<void(const QString& Filial, const QString& Codigo)> AbreQuestionario;

    // True only when the partner was written and committed. A check that fails shows its
    // message and keeps every edit; a failed write rolls back whole and raises its error.
    bool Executa();

    // ---- the checks, each usable alone ----
    // D1-D11 on the partner row.
    void PadroesCliente(const TEstadoGravacao& e);
    // R1-R4: the current-account limits and the due-date rules.
    void RegrasLimites(TResultadoValidacao& r);
    // R5, R10-R12: the alternative code's need, the discount type and the bonus ceiling.
    void RegrasFinanceiro(const TEstadoGravacao& e, TResultadoValidacao& r);
    // S1: an alternative code used by another partner stops the save (false).
    bool CodigoAlternativo(const TEstadoGravacao& e);
    // C1-C18 and, after the address walk, C19-C20.
    void CamposConfigurados(const TEstadoGravacao& e, TResultadoValidacao& r);
    void LimitesObservacao(TResultadoValidacao& r);
    // A1-A4: the address walk; false when it stopped the save.
    bool RegrasEnderecos(const TEstadoGravacao& e, TResultadoValidacao& r);
    // A5-A6: repeated address documents and the rules of each active address.
    void RegrasDocumentosEnderecos(const TEstadoGravacao& e, TResultadoValidacao& r);
    // L2-L5: vehicles, bonus rules, preferred addresses and agreements (the first fault of each).
    void RegrasListas(TResultadoValidacao& r);
    // A9: the address documents; false when not confirmed.
    bool ConfirmaDocumentosEnderecos(const TEstadoGravacao& e);
    // A10: the bank accounts complete; false (after the message) when not.
    bool RegrasContasBancarias(const TEstadoGravacao& e);

    // The partner row's names joined into NOMCLI (Unir) or split into NOMCLI and ULTNOM.
    void UnirNome(bool Unir);

  private:
    QString Cfg(const char* Coluna) const;
    TField* cli(const char* Campo) const;
    void Mostra(const QString& Pagina, const QString& Controle = QString());
    TdmParceiro& dm_;
    IFormularioGravacao& form_;
};
