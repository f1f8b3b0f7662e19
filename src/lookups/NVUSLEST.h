#pragma once
// The stock balance screen's rules, without widgets: the checks of a search, the choice between
// today's balance and the balance at an earlier day's end (by the server's date), the result's
// formats and footer totals, the product's details, promotions, price and pending purchases,
// the branch remembered per user, and the supervisor's recalculation of the balances from the
// movements. The form shows what they leave in the data module and in Layout() and Rodapes().

#include "lookups/NVDSLEST.h"

#include <map>

class TCustomConnection;

enum class TCampoSaldo { Nenhum, Produto, Data };

class TConsultaSaldoEstoque {
  public:
    explicit TConsultaSaldoEstoque(TdmSalEst& Dm);

    enum class TResultado { Parada, Vazia, Encontrada };

    // Pending entries and exits count in the real balance (the two boolean parameters of the
    // installation, read on Uni).
    bool FConsideraEntradasPendentes = false;
    bool FConsideraSaidasPendentes = false;
    // Branch of the balance row last selected; each search stands on it.
    QString FUltimaFilial;

    void LeParametros(TCustomConnection* Uni);
    // The active stock locations, the empty result and the first layout.
    void Prepara();

    // The search of a product text (as typed) at the end of Data. A failed check shows its
    // message and names in Campo the field to focus.
    TResultado Pesquisa(const QString& Texto, const QDate& Data, TCampoSaldo* Campo = nullptr);
    // The recalculation, after the supervisor's prompt gave his permission string: refused
    // without permission 150; otherwise every balance row of the result, in every active
    // location, is rebuilt from its movements in one transaction (a failure rolls all of them
    // back and reaches the caller), and the result is read again with its totals.
    bool Recalcula(const QString& Permissoes);
    // Closes the result and everything shown with it.
    void Cancela();

    // The row's branch became the current one (the grid moved).
    void LinhaAtual();

    const std::vector<TLocalEstoque>& Locais() const { return locais_; }
    const QStringList& Layout() const { return layout_; }
    // Footer texts of the totalled columns (upper-case field name -> text).
    const std::map<QString, QString>& Rodapes() const { return rodapes_; }
    bool Kit() const { return kit_; }
    bool Historico() const { return historico_; }
    const TChaveGrade& Chave() const { return chave_; }
    bool MostraPromocoes() const { return promocoes_; }
    double PrecoVarejo() const { return preco_; }

    TdmSalEst& Dm() const { return dm_; }

  private:
    void Formata();
    void Totaliza();
    void Posiciona();

    TdmSalEst& dm_;
    std::vector<TLocalEstoque> locais_;
    QStringList layout_;
    std::map<QString, QString> rodapes_;
    bool kit_ = false;
    bool historico_ = false;
    bool promocoes_ = false;
    double preco_ = 0;
    TChaveGrade chave_;
};

// The per-user ini file's remembered branch (section "_frmSalEst" + login name, key "Filial"):
// without the section, an empty text; with it, the key's value or else FilialAtual.
QString LeFilialIni(const QString& Apelido, const QString& FilialAtual);
void GravaFilialIni(const QString& Apelido, const QString& Filial);
