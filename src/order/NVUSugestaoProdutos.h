#pragma once
// The product suggestion of the order screen ("Sugestão de produtos complementares"): for the
// products on the document, the rules of TT_CXG propose complementary products priced in the
// document's price table; the seller types quantities for those the customer takes, and OK
// turns them into ordinary lines marked PROSUG.
//
// TSugestaoProdutos holds the rules; the list lives in the order data module (qrPro). The window
// (TfrmSugPro, NVFSUGPRO.h) is reached through DialogosPeriferia().MostraSugestao: it shows the
// list, hands each typed quantity to QuantidadeAlterada and OK to Confirma. Without a window
// installed nothing is shown and nothing chosen.

#include <QString>

#include <memory>

class TDataSet;
class TfrmOrder;
class TQuery;

namespace SugestaoProdutos {

// The price a suggested row takes from its promotion: Quantidade typed, Limite the promotion's
// quantity limit (QTDCPM), Vendido what was sold under it since it began; PRECOV, PRECOP and
// PROMOC of the promotion query; the row's current price and mark.
struct TPreco {
    double VLRITE = 0;
    QString PROMOC;
};
TPreco PrecoPromocao(double Quantidade, double Limite, double Vendido, double PRECOV, double PRECOP,
                     const QString& PROMOCConsulta, double VLRITE, const QString& PROMOC);

// What a typed quantity meets: accepted, refused with Mensagem, or a multiple proposed (the
// question Mensagem, the quantity Proposta).
struct TQuantidade {
    enum class TAcao { Aceita, Recusa, Propoe };
    TAcao Acao = TAcao::Aceita;
    QString Mensagem;
    double Proposta = 0;
};
// Quantidade against the product's sale multiple (QTDMUL; ARREDONDAM "T": Arredonda), its
// decimals (DECIMA "F": Decimais false) and the row's unit price.
TQuantidade AnalisaQuantidade(double Quantidade, double QTDMUL, bool Arredonda, bool Decimais, double VLRITE);

// The text of the radio group's item for a line: NUMITE + " - " + DESMAT, 35 characters at most.
QString TextoItemLinha(const QString& NUMITE, const QString& DESMAT);

} // namespace SugestaoProdutos

// True when the stored lines of the document on screen (line NUMITE only, when above 0) have
// at least one suggestion rule; false at once when the screen has no lines.
bool TemSugestaoProdutos(TfrmOrder& Pedido, int NUMITE);
// Its read, with the values it reads with (null: nothing to read), to be sent ahead.
std::unique_ptr<TQuery> ConsultaTemSugestaoProdutos(TfrmOrder& Pedido, int NUMITE);

class TSugestaoProdutos {
  public:
    explicit TSugestaoProdutos(TfrmOrder& Pedido);
    TSugestaoProdutos(const TSugestaoProdutos&) = delete;
    TSugestaoProdutos& operator=(const TSugestaoProdutos&) = delete;

    // Opens the suggestion: Modo above 0 for that line, 0 for the whole document, below 0 for
    // the whole document without the filter panel (the save). True when it closed with OK.
    bool Abre(int Modo);

    // ---- what the window shows and does ----
    TfrmOrder& Pedido() const { return f_; }
    TDataSet& Lista() const; // the suggestions (qrPro): one row per product
    bool FiltroVisivel() const { return filtroVisivel_; }
    int ItemFiltro() const { return itemFiltro_; } // 0 the whole document, 1 the line
    QString TextoItemLinha() const { return textoItem_; }
    // The radio group's click: the list again for the line (1) or the whole document (0).
    void TrocaFiltro(int Item);
    // The window must close (the user declined the whole document's list).
    bool FecharJanela() const { return fechar_; }
    // A quantity typed in the current row (the row is in edit): accepted, the row is repriced
    // and its total written; refused, the edit is cancelled. True when it was accepted.
    bool QuantidadeAlterada();
    // "Exclui um item": the current suggestion leaves the list.
    void Exclui();
    // OK: every row with a quantity becomes a line of the document, in list order.
    void Confirma();
    // Prices the current row of the list (in edit).
    void PrecoSugestao();

  private:
    void MontaLista(int Linha);

    TfrmOrder& f_;
    int modo_ = 0;
    bool mostrando_ = false;
    bool filtroVisivel_ = true;
    int itemFiltro_ = 0;
    QString textoItem_;
    bool fechar_ = false;
};
