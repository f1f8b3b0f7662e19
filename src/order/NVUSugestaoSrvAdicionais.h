#pragma once
// The additional services a line may carry, without widgets: the terms of a product grade offered
// on documents (TT_SAD with its kind TD_SAD), the choice of which and how many, and the typed record
// of each chosen term that the order screen inserts. The dialog "Sugestão de Serviços Adicionais"
// of the window's layer shows a TSugestaoSrvAdicionais and edits it through its operations; tests
// install a scripted one. While none is installed nothing is chosen.

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class TCustomConnection;

// One term of the grade as offered, and, once chosen, the record the screen inserts.
struct TTermoSrvAdicional {
    bool Selecionado = false; // VIRTUAL ("Selecionar")
    int QTDSAD = 0;           // quantity chosen
    int QTDSADORI = 0;        // largest quantity allowed: the line's whole units
    double VLRTOT = 0;        // total of the chosen quantity
    double PRECOV = 0;        // the product's sale price
    QVariant VALSAD, PERSAD;  // fixed value per unit or percentage of the price: one of them null
    int CODSAD = 0;
    int VALIDA = 0, TIPVAL = 0;
    QVariant DATINI, DATFIM; // dates of the validity period (null: none)
    QString VALIDADE, DESSAD;
    double ACRMAX = 0, DESMIN = 0, PERIOF = 0, PERCOM_DSAD = 0;
    QString CODFIL, SEQUEN; // the term (TT_SAD)
    QVariant CODSEG;
    QString FLGPES, DOM_FLGPES, OBIMEI;
};

struct TGradeServico {
    QString FILMAT, CODMAT;
    int CODCOR = 0, CODTAM = 0;
};

class TSugestaoSrvAdicionais {
  public:
    explicit TSugestaoSrvAdicionais(TCustomConnection* Conexao) : conexao_(Conexao) {}

    // The grade has a term of a kind offered on documents (active or not); false for a blank key.
    bool ExisteSugestao(const TGradeServico& Grade) const;
    // Reads the active terms of the grade offered on documents, ordered by the kind's
    // description, each with the line's whole units as quantity and limit.
    void Carrega(const TGradeServico& Grade, double QuantidadeItem);
    std::vector<TTermoSrvAdicional>& Termos() { return termos_; }
    const std::vector<TTermoSrvAdicional>& Termos() const { return termos_; }

    void Marca(int Linha, bool Sim);
    // Takes a typed quantity; above the limit it warns and the quantity goes back to the limit.
    void DefineQuantidade(int Linha, int Quantidade);
    // The ticked terms with a quantity above 0 (the records confirmed by OK).
    std::vector<TTermoSrvAdicional> Escolhidos() const;

  private:
    TCustomConnection* conexao_;
    std::vector<TTermoSrvAdicional> termos_;
};

// A service product offered with the products (TT_PRO.SUGSER "T"): its description in capitalised
// words and its key (FILMAT followed by CODMAT), which travels with the choice.
struct TServicoProduto {
    QString Servico, Chave;
};
std::vector<TServicoProduto> ServicosSugeridos(TCustomConnection* Conexao);

// Shows the terms modally; true when confirmed with OK.
using TDialogoSrvAdicionais = std::function<bool(TSugestaoSrvAdicionais& Sugestao)>;
TDialogoSrvAdicionais& DialogoSrvAdicionais();
