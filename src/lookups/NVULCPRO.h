#pragma once
// The product search's rules (no widgets): the direct hit by product key, the filters, the
// search's checks and the statement, every typed value bound. The dialog
// (lookups/NVFLCPRO.h) reads its controls into TFiltrosProduto.

#include "lookups/NVDLCPRO.h"
#include "lookups/NVULookup.h"

#include <array>

struct TFiltrosProduto {
    bool RefBasica = false;
    QString RefBas;
    QString NomeInicia, NomeContem, EspIni, EspCon, MarIni, MarCon;
    enum TSituacao { Todos = 0, Ativos = 1, Desativados = 2 } Situacao = Todos;
    bool Produtor = false;
    QString FilMar, CodMar;
    bool Depto = false;
    QString Departamento;
    std::array<bool, 4> Classe{};
    std::array<QString, 4> CodigoClasse;
    std::array<QString, 4> NomeClasse; // captions of the class labels
    bool Classificacao = false;
    QString FilCla, SeqCla;
    bool Lpc = false;
    QString CodLpc;
    bool EstoquePositivo = false;
    bool RefGrade = false;
    QString Referencia;
    bool RefVenda = false;
    QString RefEAN;
    QString DesGraIni, DesGraCon, Palavras, Divisao, Subdivisao;
    bool IgnoraGrafia = true, IgnoraConcatenacao = false, MostraConcatenacao = false;
    bool Fornecedor = false;
    QString FilFor, CodFor;

    bool PorReferencia() const { return RefGrade || RefVenda; }
};

struct TContextoProduto {
    bool ExcetoTipo1 = false, SoTipo1 = false;
    bool Oracle = false;
    QString FilialAtual; // the branch whose stock "Estoque Positivo" looks at
};

TComandoSQL MontaSQLProduto(const TFiltrosProduto& Filtros, const TContextoProduto& Contexto);

// Where a stopped search sends the user.
struct TParadaProduto {
    QString Pagina; // "ts_Geral", "ts_Outros", "ts_Grade" or empty
    QString Campo;
};

class TAchaProduto : public TLookup {
  public:
    explicit TAchaProduto(TdmAchaPro& Dm);

    // True when both parts are given and name a product other than the auxiliary one.
    bool ExisteProduto(const QString& FilMat, const QString& CodMat);
    // The entry: direct hit, else the dialog; true with the chosen key.
    bool Localiza(QString& FilMat, QString& CodMat, bool ExcetoTipo1, bool SoTipo1);

    enum class TResultado { Parada, Vazia, Encontrada };
    TResultado Pesquisa(const TFiltrosProduto& Filtros, TParadaProduto* Parada = nullptr);
    void AtualizaEscolha();
    // The grade reference of the current product for the stock panel; empty when none.
    QString ReferenciaEstoque();

    TContextoProduto Contexto;
    TdmAchaPro& Dm() const { return dm_; }

  protected:
    bool AcertoDireto(const QStringList& Chave) override;

  private:
    TdmAchaPro& dm_;
};
