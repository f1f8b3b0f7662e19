#pragma once
// Data of the bonus redemption: the configuration, the partner with its addresses and the branch
// state, the bonus balance, the bonus rows available for consumption (cached, written through
// UpdateBonus), the credit entry, the current-account credit (TT_CCC) and the financial movement
// (TT_FIN). Each operation writes in one transaction on the module's connection: everything or
// nothing. A bonus row is consumed only while still unredeemed, so two workstations never spend
// the same bonus.

#include "business/Currency.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

#include <QDateTime>
#include <optional>
#include <vector>

struct TProdutoBonus;

// Another workstation spent or changed the bonus rows this one had read: nothing was written.
class EBonusOutraEstacao : public Exception {
  public:
    EBonusOutraEstacao();
};

// Who writes and where: the working branch and the session's user.
struct TAutorBonus {
    QString FilialAtual;
    QString FilialUsuario, CodigoUsuario;
};

class TdmResgateBonus {
  public:
    // Db: the connection of every query (null: the shared connection dmGeral->Db).
    explicit TdmResgateBonus(TCustomConnection* Db = nullptr);
    TdmResgateBonus(const TdmResgateBonus&) = delete;
    TdmResgateBonus& operator=(const TdmResgateBonus&) = delete;

    TCustomConnection* Conexao() const;

    TUniQuery qrCFG, qrParceiro, qrEndereco, qrFilial;
    TUniQuery qrSaldoBonus;
    TUniQuery qrBonus;
    TUniUpdateSQL UpdateBonus;
    TVirtualTable qrResgateCC; // QTDUTILIZADA, VLRCREDITO: the credit being typed
    TUniQuery qrResgateCCC;
    TUniUpdateSQL UpdateResgateCCC;
    TUniQuery qrFinanceiro;
    TUniUpdateSQL UpdateFinanceiro;
    TUniQuery qrUsoGeral;
    TVirtualTable qrResgateProduto; // the products being redeemed, never written as they are
    TUniQuery qrReferencia;         // a grade released for bonus, by its reference
    TUniQuery qrDAV, qrItemDAV;     // the bonus DAV and its lines as read back
    TDataSource dsParceiro, dsBonus, dsResgateCC, dsResgateProduto;

    // The configuration row and the working branch's state.
    void AbreConfiguracao(const QString& FilialAtual);
    // Reads the bonus configuration again: the operations judge by the settings of their own time,
    // not of the screen's opening.
    void LeConfiguracao();
    Currency ValorBonus() const;
    std::optional<int> DiasBonus() const;
    QDate DataBonus() const;
    bool Arredonda() const;

    // The partner and its invoicing addresses.
    void AbreParceiro(const QString& Filial, const QString& Codigo);
    // The partner's limit (null or 0: none).
    std::optional<Currency> LimiteBonus() const;

    // The available balance (reads qrSaldoBonus again).
    Currency AtualizaSaldoBonus(const QString& Filial, const QString& Codigo);
    Currency Saldo() const;

    // The bonus rows offered for consumption, oldest first; Vazio opens it without rows (an
    // adjustment starts from an empty data set).
    void AbreBonus(const QString& Filial, const QString& Codigo, bool Vazio);
    // Appends a new bonus row of the partner, dated today without time.
    void NovoLancamentoBonus(const TAutorBonus& Autor, const QString& Filial, const QString& Codigo,
                             const QDate& Hoje);

    // The credit entry, one row in edit.
    void AbreResgateCC();

    // The server's date and time.
    QDateTime Agora();

    // ---- redemption as products ----
    // The product rows, opened with one blank row.
    void AbreResgateProduto();
    // Reads the grade released for bonus with the reference, with its stock at the branch;
    // true when there is one (qrReferencia then holds it).
    bool ExisteReferencia(const QString& RefPro, const QString& FilialAtual);
    // Copies into the current product row every column of the same name in qrReferencia.
    void CopiaReferencia();
    // The product rows as the checks and the DAV read them, in grid order.
    std::vector<TProdutoBonus> ProdutosResgate();
    // Redeems Total of bonus as the products: consumes the bonus rows oldest first, numbers the
    // bonus DAV (type "O", FLGBON "T") with its NSU, writes its header and lines, reads them back,
    // taxes them and writes the taxes and totals, all in one transaction on the module's
    // connection. Returns the DAV number; raises with nothing written on any failure.
    QString GravaResgateProdutos(const TAutorBonus& Autor, const QString& Filial, const QString& Codigo,
                                 const std::vector<TProdutoBonus>& Produtos, Currency Total,
                                 int ValidadeOrcamento);

    // Turns Quantidade of bonus into a current-account credit of the partner: the TT_CCC credit,
    // its TT_FIN movement and the consumed bonus rows linked to it, in one transaction. Raises
    // on any failure with nothing written; the bonus rows offered must cover Quantidade.
    // Returns the credit's value.
    Currency GravaCredito(const TAutorBonus& Autor, const QString& Filial, const QString& Codigo,
                          Currency Quantidade);
    // Writes the adjustment row being edited with the time of day of Agora, in one transaction;
    // refused (nothing written) for a user without right 375.
    void GravaAjuste(const QDateTime& Agora);

    // Closes the working data sets, dropping their pending changes; Todos also the partner, the
    // addresses, the configuration and the branch.
    void FechaConsultas(bool Todos);

  private:
    TCustomConnection* db_;
    void Liga(TCustomQuery& q);
    void AbreDAV(const QString& Filial, const QString& Numero);
    void CalculaImpostosBonus();
    void AtualizaIsencaoICMS(bool Isento);
    void SomaTotaisDAV();
    void GravaImpostosTotais();
};

extern TdmResgateBonus* dmResgateBonus;
