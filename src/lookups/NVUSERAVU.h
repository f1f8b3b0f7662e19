#pragma once
// The rules of the stand-alone additional-service sale: opening a service by its stand-alone
// code, a new service, the customer (never the consumer-sale customer), the kind with its
// validity, value and IOF, the end of the validity, the checks of a save (discount and
// surcharge limits of the kind, permission 363 to change the value) and the save itself.
// The screen (lookups/NVFSERAVU.h) lays its controls out after each step.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class TdmSERAVU;

// What the checks of a save read of the service row and of its kind.
struct TDadosServicoAvulso {
    QString CODAVU, FLGEST, CODFIL, SOMTOT, FILCLI, CODCLI;
    std::optional<int> TIPVAL, VALIDA, CODSAD;
    QDate DATINI, DATFIM;
    std::optional<double> VALSAD, VALSADORI;
    double DESMIN = 0, ACRMAX = 0; // of the chosen kind (%)
};

// The messages of a save, in order, each followed by a line break; empty: the service may be
// written.
QStringList ValidaServicoAvulso(const TDadosServicoAvulso& Dados, bool Permissao363);
// A number as the messages write it: "," for decimals, only the decimals it needs.
QString NumeroMensagem(double Valor);
// The 47 digits of a slip's typeable line in its printed groups
// ("00000.00000 00000.000000 00000.000000 0 00000000000000"); other texts come back unchanged.
QString FormataLinhaDigitavel(const QString& Linha);

class TServicoAvulso {
  public:
    explicit TServicoAvulso(TdmSERAVU& Dm) : dm_(Dm) {}

    enum class TAbertura { NaoCadastrado, Aberto, Faturado, SoLeitura };
    // Opens the service of a code (the row put in edit for an open or invoiced one, with the
    // validity of its kind); a code that does not exist is warned of.
    TAbertura Abre(const QString& CodigoAvulso);

    // A new service of the working branch with the next stand-alone code; empty when no code
    // could be drawn (nothing started).
    QString Novo(const QString& FilialAtual, int TipoBanco);

    enum class TCliente { NaoEncontrado, Consumidor, Valido };
    // The customer of the key (code right-aligned to 6): copied into the service when it exists
    // and is not the consumer-sale customer (warned of); the kind is cleared.
    TCliente ValidaCliente(const QString& Filial, const QString& Codigo);
    // Clears the service's customer (an empty code).
    void LimpaCliente();

    // The kind under the type list's cursor chosen: validity, value, start (server day), IOF
    // and end of the validity.
    void EscolheTipo();
    // The end of the validity from the start, while the service is being edited.
    void CalculaDataFim();
    // The IOF value of the total at P %.
    void CalculaIOF(double Percentual);
    // The IOF % of the kind under the type list's cursor.
    double PercentualIOFTipo() const;

    TDadosServicoAvulso Dados();
    // The checks and, when they pass, the save in one transaction; a database failure rolls it
    // back and is shown as an internal error with the row kept in edit. True when written.
    bool Grava(bool Permissao363);

  private:
    TdmSERAVU& dm_;
};
