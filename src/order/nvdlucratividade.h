#pragma once
// The profitability dialog's data: the rows of the order's stored lines with their price, taxes,
// costs, commission, profit and markup, the totals of the footer and the texts of the variables
// the formulas use. Rows are read on the connection given and never written back.

#include "platform/Query.h"

#include <QDateTime>
#include <QString>
#include <functional>

class TDataSet;

struct TTotaisLucratividade {
    double PRECO = 0, IMPVEN = 0, CUSFIN = 0, IMPFED = 0, CUSMAR = 0, CUSOPE = 0, CUSPRO = 0, LUCRO = 0,
           COMISS = 0, VLRMKP = 0;
    double MARKUP = 0, PLUCRO = 0; // of the order's VLRTOT; 0 when it is 0
};

// The texts of the group "Variáveis".
struct TVariaveisLucratividade {
    QString CustoProduto = QStringLiteral("(CP) Custo do Produto");
    QString CustoFinanceiro = QStringLiteral("(CF) Custo Financeiro");
    QString CustoOperacional = QStringLiteral("(CO) Custo Operacional");
    QString BaseMarkup = QStringLiteral("(CB) Custo Base de Markup");
    QString Comissao = QStringLiteral("(C) Comissão");
};

class TdmLucratividade {
  public:
    explicit TdmLucratividade(TCustomConnection* Conexao);

    TQuery qrDinLuc;   // the rows
    TQuery qrDinBusca; // scratch statements of the labels
    TQuery qr_dfil;    // the branch's operating cost

    // The description of a tint line (FILTIN, SEQTIN); empty keeps the product's.
    using TDescricaoTinta = std::function<QString(const QString& FILTIN, const QString& SEQTIN)>;
    // Reads the labels, the rows and the totals of the order whose header is Pedido, with the
    // parameters of the branch FilialAtual, at the server's time Agora.
    void Carrega(const TDataSet& Pedido, const QString& FilialAtual, const QDateTime& Agora,
                 const TDescricaoTinta& DescricaoTinta = {});
    void Fecha() { qrDinLuc.Close(); }

    TVariaveisLucratividade Variaveis;
    TTotaisLucratividade Totais;
    double PrazoMedio = 0;

    // The footer text of a column (empty for a column without a total).
    QString Rodape(const QString& Campo) const;

    // The grid's columns: field, width, title ("~" starts a new title line).
    struct TColuna {
        const char* Campo;
        int Largura;
        const char* Titulo;
    };
    static const std::vector<TColuna>& Colunas();
    static QStringList Formulas();

  private:
    TCustomConnection* conexao_;
    void CarregaVariaveis(const TDataSet& Pedido, const QString& FilialAtual, const QDateTime& Agora);
};
