#pragma once
// The write of a checked partner: the spouse links, the partner row, its roles and every detail
// list of TdmParceiro, with the queued deletes of limits and carriers, in one transaction of
// the module's connection. A failure rolls everything back and leaves every cached edit in
// place, so that the user can correct it and save again; only the commit marks the rows saved.

#include "partners/NVDCDPAR.h"

#include <functional>
#include <vector>

struct TPapelGravacao {
    QChar Letra;  // TT_REL.TIPPAR
    bool Marcado; // the role's box is ticked
};

struct TOpcoesGravacao {
    bool PessoaFisica = false;          // person type "0"
    std::vector<TPapelGravacao> Papeis; // in the order they are written
    bool SomaLimites = false;           // TT_CFG.LIMCREDITO_SOMALIM: VALOR1 is the sum of the limits
    // The credit score in use for a natural person: the limits of the partner and of its spouse
    // whose credit comes from the score are stored from it.
    bool CreditScore = false;
    // queued deletes; emptied by a successful save
    std::vector<TChavePortador>* PortadoresExcluidos = nullptr;
    std::vector<TChaveItemPortador>* ItensPortadorExcluidos = nullptr;
    // A role that cannot be written is reported here and the rest of the save goes on.
    std::function<void(const QString& Mensagem)> AoFalharPapel;
};

// What the session may write of a partner: the whole partner (permission 001), only the spouse
// and contact data of an existing one (permission 032), or nothing.
enum class TDireitoGravacao { Nenhum, SomenteContato, Completo };
TDireitoGravacao DireitoGravacaoParceiro(bool Novo);
extern const QString MsgSemPermissaoCadastro;

class TGravacaoParceiro {
  public:
    explicit TGravacaoParceiro(TdmParceiro& dm) : dm_(dm) {}

    // Writes and commits; raises the first error after rolling back. A session without the
    // right to write the partner is refused (TNorvelException) before anything is written.
    void Grava(const TOpcoesGravacao& o);

  private:
    void DesvinculaConjuges();
    void GravaTipoCliente(QChar Letra, bool Marcado, const TOpcoesGravacao& o);
    void ApagaExcluidos(const TOpcoesGravacao& o);
    TdmParceiro& dm_;
};
