#pragma once
// The current-account limits of a partner and the carrier of each limit per branch, over the
// cached data sets of TdmParceiro (qrlim, qr_limxfil): the rights of the grid's buttons, a new
// limit with its defaults, the type fixed once stored, plan, billing address and carrier, the
// surcharge bounds, deleting a limit (refused while its account exists or carriers remain) and a
// carrier, each queued for the save, the carriers of the current limit, the carrier check the
// save runs first and the billing form that needs a linked partner.

#include "partners/NVDCDPAR.h"

#include <QString>
#include <functional>
#include <vector>

// The refusal of the limit grid's "Inclui"/"Exclui" by rights (45 first, then 159); empty when
// the user holds both.
QString RecusaDireitosLimite(bool Permissao45, bool Permissao159);

// The texts the carrier check names a row by: the branch and the carrier as the grid's editors
// show them. Without them the stored values are named.
struct TTextosPortador {
    std::function<QString(const QString& CODFIL)> Filial;
    std::function<QString(const QVariant& CODCOB)> Portador;
};

// The carriers per branch of the partner (FILCLI, CODCLI), walked with the carrier filter off:
// an empty message when they are valid, else every fault found (a branch or carrier missing, a
// branch taken twice, a stored row moved to another branch). Rows of another partner, also one
// of another branch with the same code, take no part. The limit grid is left on the limit of the
// last faulty row.
QString ValidaPortadores(TdmParceiro& dm, const QString& FILCLI, const QString& CODCLI,
                         const TTextosPortador& Textos = {});

class TLimitesParceiro {
  public:
    // The queues are the form's: the save deletes what they hold inside its transaction.
    TLimitesParceiro(TdmParceiro& dm, std::vector<TChavePortador>& Limites,
                     std::vector<TChaveItemPortador>& Itens);
    ~TLimitesParceiro();
    TLimitesParceiro(const TLimitesParceiro&) = delete;
    TLimitesParceiro& operator=(const TLimitesParceiro&) = delete;

    // The current limit row has its partner key and its type.
    bool LimiteIdentificado() const;

    // "Inclui": a new limit row (the data set open) with its defaults.
    void IncluiLimite();
    // "Exclui": false (after the message) while the limit still shows carriers, or when its
    // account exists; otherwise the row goes and its key is queued.
    bool ExcluiLimite();

    // A type chosen for the current row: refused on a stored row ("Este campo não pode ser
    // alterado!", the row's edit cancelled, false).
    bool EscolheTipo(int CODTAB, const QString& DESCCC);
    // Plan, billing address and carrier chosen for the current row (in edit or insert).
    void EscolhePlano(const QString& FILPGT, const QString& CODPGT, const QString& APEPGT);
    void EscolheEndereco(const QString& CODFIL, int NUMEND, const QString& DESEND, const QVariant& TIPEND);
    void EscolhePortador(const QString& TIPCOB, int CODTAB, const QString& DESCOB);
    // The surcharge or discount within -99.99..99.99: outside, the message and 0.
    void ConfereDesconto();

    // The carriers shown: those of the current limit (all values quoted in the filter).
    void FiltraPortadores();
    // "Inclui" and "Exclui" of the carrier grid; a new row takes the current limit's key.
    void IncluiPortador();
    void ExcluiPortador();

    // The billing form chosen: "G" needs a linked partner (FILVIN and CODVIN); without one the
    // message and "I". False when it fell back.
    bool EscolheFaturamento(const QString& GLOBAL);

  private:
    void NovoLimite();
    void AntesExcluirLimite();
    void NovoPortador();
    void AntesExcluirPortador();
    TdmParceiro& dm_;
    std::vector<TChavePortador>& limites_;
    std::vector<TChaveItemPortador>& itens_;
};
