#pragma once
// The credit of a partner over TdmParceiro: the credit limit's editing rule of the finance
// page, the credit-score page (points by group, suggestions, the committed debt and what is
// still available), the credit marked as set by hand, the score's limits stored after a save
// and the credit-bureau flags normalised when their page is shown.

#include "partners/NVDCDPAR.h"

#include <QString>
#include <optional>
#include <vector>

// A number as the credit cells show it: two decimals, decimal comma, no thousands ("1234,50").
QString FormataValorCredito(double Valor);
// The number a credit cell shows; nullopt for a blank or a text that is no number.
std::optional<double> LeValorCredito(const QString& Texto);

// One row of the partner's points (tv_cre_pon): a group header (NIVEL 0) or an item.
struct TLinhaPontos {
    int NIVEL = 0;
    QString DESCRI;
    int PONTOS = 0;
};
// A group of the points tree as shown: its text (with its total, but for the purchase history)
// and its items ("DESCRI (PONTOS)").
struct TGrupoPontos {
    QString Texto;
    int Total = 0;
    QStringList Itens;
};
// The tree of the rows in their order; items before any group have no group and are left out.
std::vector<TGrupoPontos> MontaPontos(const std::vector<TLinhaPontos>& Linhas);

// What the limit field of the finance page's "Geral" group becomes when the page is shown.
struct TEstadoLimiteCredito {
    bool Altera = false;       // the rule decided the enabled state (not for the branch's own partner)
    bool Habilita = false;     // limit, validity and "Não sujeito à cobrança (SPC)" enabled
    bool Desabilitado = false; // limit and validity painted as disabled
};
TEstadoLimiteCredito RegraLimiteCredito(bool Codigo0, bool Permissao378, bool SomaLimites, bool PodeAlterar,
                                        bool Permissao1);

// What the credit-score page shows.
struct TCreditScore {
    std::vector<TGrupoPontos> Grupos;
    QString Sugestoes;
    QString Comprometido; // empty when the document number is blank
    double Divida = 0;
};

class TCreditoParceiro {
  public:
    explicit TCreditoParceiro(TdmParceiro& dm) : dm_(dm) {}

    // Fills the page for the loaded partner (a natural person with the score in use): a null
    // EDICRE becomes "F"; no points rows and a blank document number are told ("Erro").
    TCreditScore CarregaCreditScore(bool UsaCreditScore);
    // The points of a partner as stored, in their order.
    std::vector<TLinhaPontos> LinhasPontos(const QString& FILCLI, const QString& CODCLI);
    // The committed debt of a document number (0 when it owes nothing).
    double Divida(const QString& NUMDOC);
    // "Disponível" of a row: the field's value less the committed cell, when both cells show
    // text and the committed one is a number.
    static std::optional<QString> Disponivel(const QString& TextoMaximo, const QString& TextoComprometido,
                                             double ValorCampo);

    // Typing in a maximum cell (enabled) marks the credit as set by hand, with the score on and
    // the partner being edited. True when marked.
    bool MarcaManual(bool EditorHabilitado, bool UsaCreditScore);
    // Leaving the finance page's limit while the score page is visible: a new partner's limit, or
    // a changed one, marks the credit as set by hand when the box may be changed.
    void LimiteDeixado(bool Valor1Habilitado, bool EdicreHabilitado);

    // The credit-bureau flags of the SPC page: an unknown cheque book is "F", every other flag
    // outside "T"/"F" is "F".
    void NormalizaSPC();

  private:
    TdmParceiro& dm_;
};

// The score's value of one kind ('LIMMAX', 'PREMAX') for a partner; none or negative: 0.
double ValorCreditScore(TdmParceiro& dm, const QString& FILCLI, const QString& CODCLI, const QString& Tipo);
// After a save, within its transaction: a partner whose credit comes from the score (Manual
// false) gets the score's LIMMAX as limit and PREMAX as maximum instalment.
void AtualizaLimiteCreditScore(TdmParceiro& dm, const QString& FILCLI, const QString& CODCLI, bool Manual);
// The stored credit of a partner is set by hand (EDICRE "T"); an unknown partner or a null
// flag counts as taken from the score.
bool CreditoManualGravado(TdmParceiro& dm, const QString& FILCLI, const QString& CODCLI);
