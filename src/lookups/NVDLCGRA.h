#pragma once
// Data of the grade search: the result (its statement rebuilt by every search), the scratch
// query of the direct resolutions, the configuration (class names, zero prices), the names of
// the producer and supplier filters, the stock panel, a scratch query for small look-ups and
// the vehicle applications of one grade item. Every value reaches the database bound.

#include "lookups/NVULookup.h"
#include "platform/Query.h"

class TdmAchaGra {
  public:
    // The queries run on Db (null: the shared connection dmGeral->Db at each use).
    explicit TdmAchaGra(TCustomConnection* Db = nullptr);
    ~TdmAchaGra();
    TdmAchaGra(const TdmAchaGra&) = delete;
    TdmAchaGra& operator=(const TdmAchaGra&) = delete;

    TCustomConnection* Conexao() const;
    // The connection given at construction (null: the shared one, found at each use).
    TCustomConnection* ConexaoDada() const { return db_; }

    TUniQuery qrDin_Grade; // the result; ticks and quantities typed in the grid stay in the cache
    TDataSource SrcGrade{&qrDin_Grade};
    TUniQuery qrBuscas; // rows of the last direct resolution
    TUniQuery CFG;      // CLASS1..4, TAMCL1..4, PREZER
    TDataSource SrcCFG{&CFG};
    TUniQuery Marca; // NOMCLI of the producer filter
    TDataSource SrcMarca{&Marca};
    TUniQuery Fornecedor; // NOMCLI, ULTNOM of the supplier filter
    TDataSource dsFornecedor{&Fornecedor};
    TUniQuery qr_SaldoEstoque; // the stock panel
    TDataSource ds_SaldoEstoque{&qr_SaldoEstoque};
    TUniQuery qrUsoGeral;      // scratch
    TUniQuery qr_GradeXModelo; // vehicle applications of one grade item
    TDataSource ds_GradeXModelo{&qr_GradeXModelo};

    // Opens the query with the statement (closing it first).
    void Abre(TUniQuery& Query, const TComandoSQL& Comando);
    // The first value of a one-column look-up on the scratch query; empty when no row.
    QString Valor(const TComandoSQL& Comando);

    void AbreConfiguracao();
    // The length of the name of class level 1..4 (0: the level is not configured).
    int TamanhoClasse(int Nivel);
    QString NomeClasse(int Nivel);
    bool PermitePrecoZero();
    // The promotional price takes the working branch: the database has the feature "FILPRO_FPP".
    bool PromocaoPorFilial();

    void AbreMarca(const QString& Filial, const QString& Codigo);
    void AbreFornecedor(const QString& Filial, const QString& Codigo);
    // The vehicle applications of a grade item.
    void AbreAplicacoes(const QString& FilMat, const QString& CodMat, int CodCor, int CodTam);
    // The options of the filter combos' domain kinds (branches, department, classes, controlled
    // lists, vehicle data), as they stand now, read together in one round trip: kind -> items
    // ("description<TAB>code", as ItensDominio gives them).
    QHash<int, QStringList> ListasFiltros(const std::vector<int>& Tipos);

  private:
    TCustomConnection* db_;
};

extern TdmAchaGra* dmAchaGra;
