#pragma once
// Data of "Manutenção de Notas": the invoice header with its computed columns, its lines with
// their quantities and taxes, its instalments (from the dictionary layout "REC"), the cheques and
// operations that paid it, the sales a "CC" invoice bills, and the lists of the screen. Created at
// start-up and kept until exit; every statement runs on the main database, every value bound.

#include "platform/Query.h"
#include "platform/SysUtils.h"

#include <QString>
#include <QStringList>

// How kit lines are listed: the components, the headers, or as printed on the invoice.
enum class TExibeKit { Itens = 0, Headers = 1, Impresso = 2 };

// Corrections the save refuses before writing anything; the message says why.
class ECorrecaoRecusada : public Exception {
  public:
    using Exception::Exception;
};

// The sale was corrected on another workstation after this one read it.
class ENotaAlterada : public ECorrecaoRecusada {
  public:
    using ECorrecaoRecusada::ECorrecaoRecusada;
};

class TDmConsultaNota {
  public:
    explicit TDmConsultaNota(TCustomConnection* Db = nullptr);
    ~TDmConsultaNota();
    TDmConsultaNota(const TDmConsultaNota&) = delete;
    TDmConsultaNota& operator=(const TDmConsultaNota&) = delete;

    TCustomConnection* Conexao() const;

    TQuery Venda, qrDin_Itens, qrDin_Parcelas, qrCheques, qrLanca, qr_Ope, qrVendasFaturadas, qr_Parceiro,
        qrNotaTP, qr_Nota, qrEndEnt, qrEndFat, qrEndCob, qrDin_Detalhes, qrVendedores, qr_Log, qr_Aut,
        qrCartaConsulta, qrBusca;
    TDataSource dsVenda{&Venda}, dsItens{&qrDin_Itens}, dsParcelas{&qrDin_Parcelas}, dsCheques{&qrCheques},
        dsLanca{&qrLanca}, ds_Ope{&qr_Ope}, dsVendasFaturadas{&qrVendasFaturadas}, ds_Parceiro{&qr_Parceiro},
        dsNotaTP{&qrNotaTP}, dsDetalhes{&qrDin_Detalhes}, dsVendedores{&qrVendedores}, ds_Log{&qr_Log},
        ds_Aut{&qr_Aut}, dsCartaConsulta{&qrCartaConsulta};
    // The corrections of the current-account entries (document, value, type, complement, plates);
    // an appended or deleted entry writes nothing.
    TUniUpdateSQL upLanca;
    // The header's corrections (addresses, sellers, indicator, document, notes, electronic
    // document), the lines' seller, IPI framework and CEST, and the additional sellers.
    TUniUpdateSQL upVenda, up_ive, upVendedores;

    // Opens the header of the invoice with this key; false when no row (or a row missing one of
    // its operator, seller, plan, customer, nature, series or business unit) carries it.
    bool AbreVenda(const QString& Filial, const QString& ECF, const QString& Serie, const QString& Nota,
                   int CRO);
    // The lines of the open sale, kit lines as asked.
    void AbreItens(TExibeKit Kit);
    static QStringList ComandoItens(TExibeKit Kit);
    // The note that another invoice billed this sale ("Nota Fiscal ... está relacionada a esta"),
    // empty when none.
    QString NotaRelacionada();
    // Instalments, cheques, operations and (series "CC") the billed sales of the open sale.
    void AbreParcelas();
    void AbreCheques();
    // Every column of one cheque (TT_CHR), titled by the dictionary.
    void AbreDetalheCheque(const QString& Filial, const QString& Sequen);
    // The current-account entries the sale generated, kept for correction until the save; true
    // when one of them is already paid ("P").
    bool AbreLancamentos();
    void AbreOperacoes();
    void AbreVendasFaturadas();
    void AbreParceiro(const QString& Filial, const QString& Codigo);
    // The customer of this key (FILCLI, CODCLI, NOMCLI, ULTNOM); false when none has it.
    bool AbreCliente(const QString& Filial, const QString& Codigo);
    // The addresses of the customer (qrEndEnt, qrEndFat or qrEndCob), each named by city, kind,
    // branch, document and state, a deactivated one marked so.
    void AbreEnderecos(TQuery& q, const QString& Filial, const QString& Codigo);
    // The custom fields of the open sale (columns of TP_VEN the installation added).
    void AbreCamposPersonalizados();
    // The change log, the authorisations of the sale and of the DAVs it invoiced, the additional
    // sellers and the correction letters of the open sale.
    void AbreLog();
    void AbreAutorizacoes();
    void AbreVendedores();
    void AbreCartas();
    // "T" in the configuration: a sale has additional sellers.
    bool MultiplosVendedores();
    // The RPS series of a branch (blank: none).
    QString SerieRPS(const QString& Filial);
    // The sale's commissions already paid or authorised.
    int ComissoesPagas();
    // Writes every correction of the open sale in one transaction: with ReabreComissoes its
    // commissions not yet cancelled are cancelled first, to be computed again. A failure rolls
    // all of it back and leaves the corrections in the data sets for another try. Refused
    // before anything is written (ECorrecaoRecusada): a change of customer without right 195 or
    // of sellers without right 260, whatever the screen let through; and (ENotaAlterada) a
    // sale whose corrections another workstation saved after this one read it: every save of
    // corrections moves the sale's signature (SIGNAT) on.
    void GravaCorrecoes(bool ReabreComissoes);
    // The data sets hold corrections not yet saved.
    bool Alterada() const;
    void FechaTudo();

    // Text of the open sale's field (empty when closed).
    QString Campo(const char* Nome) const;
    // Series of the invoice key list, the SEFAZ situations (description<TAB>code).
    QStringList Series();
    // The values of a coded line field ("code - description<TAB>code"), ordered by code; the code
    // is the text code (CODSTR) or the character code (CODCHR).
    QStringList ValoresDominio(const QString& Arquivo, const QString& Campo, bool CodigoTexto);

  private:
    void Prepara(TQuery& q);
    // the rights a change of customer or sellers needs, held by the session
    void ConfereDireitos();
    TCustomConnection* db_;
};

extern TDmConsultaNota* DmConsultaNota;
