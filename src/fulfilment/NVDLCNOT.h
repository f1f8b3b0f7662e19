#pragma once
// Data of the issued-invoice search: the result of the ticked filters, the customer's name beside
// the customer filter, the editable value range and the count of the invoices that carry one
// key. Created at start-up and kept until exit; every statement runs on the main database given
// at creation, every typed value bound.

#include "platform/Query.h"

#include <QDate>
#include <QString>

// The key of an issued invoice: branch, series (two characters, blank-filled on the right),
// fiscal printer (three digits), number (six characters, right-aligned) and reduction counter.
struct TChaveNotaFiscal {
    QString Filial, Serie, ECF, Nota;
    int CRO = 0;
    // branch, series, ECF and number all filled
    bool Completa() const;
    // branch, series, ECF and number joined are blank
    bool Vazia() const;
};

// The filter groups of the search; a group counts only while ticked.
struct TFiltrosNota {
    bool Cliente = false;
    QString FilCli, CodCli;
    bool Documento = false;
    QString FilDoc, SerDoc, EcfDoc, NumDoc;
    bool Periodo = false;
    QDate PerIni, PerFim;
    bool Vendedor = false;
    QString ChaveVendedor; // user key: branch (3) and code (3)
    bool Natureza = false;
    QString Nature; // the nature's name as chosen
    bool Valor = false;
    QString ValIni, ValFim; // as typed
    int Ordem = 0;          // 0 "Data da Venda", 1 "Documento"
    bool AvulsoIniCom = false, AvulsoContem = false;
    QString CodAvuIniCom, CodAvuContem;
    bool CartaCorrecao = false;
    bool TipoEmissao = false;
    int Emissao = -1; // 0 internal, 1 imported from an XML
    bool SerieSat = false, NumeroSat = false;
    QString SatSer, SatCfe;
    bool Sefaz = false;
    QString FlgNfe;

    bool AlgumMarcado() const;
};

// What the search says of the filters before running: the first refusal (warning) in the order
// the dialog checks them; empty when they may run. No ticked filter is not a refusal here.
QString ValidaFiltrosNota(TFiltrosNota& Filtros, const QDate& Hoje);
// Branch, series and ECF given without a number: the slow search the user must confirm.
bool PesquisaDemorada(const TFiltrosNota& Filtros);

class TdmLocalizaNF {
  public:
    explicit TdmLocalizaNF(TCustomConnection* Db = nullptr);
    ~TdmLocalizaNF();
    TdmLocalizaNF(const TdmLocalizaNF&) = delete;
    TdmLocalizaNF& operator=(const TdmLocalizaNF&) = delete;

    TCustomConnection* Conexao() const;

    TQuery qr_DinLocalizaNF, qr_Parceiro, qr_Natureza, qr_Conta;
    TDataSource ds_LocalizaNF{&qr_DinLocalizaNF}, ds_Parceiro{&qr_Parceiro};

    // How many invoices carry the key's branch, series, ECF and number, and the lowest of their
    // counters in Chave.CRO; 0 when a part is blank.
    int ContaNotas(TChaveNotaFiscal& Chave);
    // The code of the nature named so; raises when the name is unknown.
    QString CodigoNatureza(const QString& Nature);
    // Opens the invoices the ticked filters keep (CodNat: the chosen nature's code).
    void Pesquisa(const TFiltrosNota& Filtros, const QString& CodNat);
    // The statement and its values a search runs (tests read them).
    static QStringList ComandoPesquisa(const TFiltrosNota& Filtros, const QString& CodNat,
                                       std::vector<std::pair<QString, QString>>* Valores = nullptr);
    void AbreParceiro(const QString& FilCli, const QString& CodCli);
    // The SEFAZ situations (description<TAB>code) and the natures' names.
    QStringList SituacoesSefaz();
    QStringList Naturezas();

  private:
    TCustomConnection* db_;
};

extern TdmLocalizaNF* dmLocalizaNF;
