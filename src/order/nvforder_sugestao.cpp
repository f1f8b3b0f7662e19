// The order screen's product suggestion: the suggestion button (F9), the blinking while the
// document has suggestions, and the suggestion the save offers after each stored line or for
// the whole document (TT_CFG.TIPSUGPRO 1 or 2). The rules are TSugestaoProdutos'.

#include "order/NVUEdicaoCampos.h"
#include "order/NVULeiturasJuntas.h"
#include "order/NVUSugestaoProdutos.h"
#include "order/nvforder.h"

namespace {
constexpr auto Txt = &EdicaoCampos::Texto;

// Brings the grid back to a line after work that moved it (the line entry keeps its own memory
// of the current line, so this one is kept apart); a line that is gone leaves the grid where it is.
class TVoltaLinha {
  public:
    explicit TVoltaLinha(TDataSet& Itens) : it_(Itens) {
        const TField* f = it_.Active() && !it_.IsEmpty() ? it_.FindField(QStringLiteral("NUMITE")) : nullptr;
        numite_ = f && !f->IsNull() ? f->AsInteger() : 0;
    }
    ~TVoltaLinha() {
        try {
            if (numite_ == 0 || !it_.Active()) return;
            it_.CheckBrowseMode();
            it_.Locate(QStringLiteral("NUMITE"), numite_);
        } catch (...) {
            // the grid stays where the work left it
        }
    }
    TVoltaLinha(const TVoltaLinha&) = delete;
    TVoltaLinha& operator=(const TVoltaLinha&) = delete;

  private:
    TDataSet& it_;
    int numite_ = 0;
};

// Totals, plan and taxes after the suggestion added lines.
void RecalculaDocumento(TfrmOrder& f) {
    TDataSet& it = f.dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    it.CheckBrowseMode();
    bool repetida = false;
    f.CalculeTotal(QString(), repetida);
    f.CalculaPlano();
    f.FPedidoAlterado = true;
    f.CalculaImpostosComTotais(&f.dm.qr_Pedido, &it, true, &f.dm.qr_Plano);
}
} // namespace

bool TfrmOrder::TemSugestao(int NUMITE) {
    return TemSugestaoProdutos(*this, NUMITE);
}

bool TfrmOrder::AbreSugestao(int Modo) {
    TSugestaoProdutos sugestao(*this);
    return sugestao.Abre(Modo);
}

void TfrmOrder::AtualizaPiscaSugestao() {
    if (TemSugestao(0)) {
        Tela.Habilita(QStringLiteral("TmrPisca"), true);
        return;
    }
    Tela.Habilita(QStringLiteral("TmrPisca"), false);
    Tela.Marca(QStringLiteral("BtnSugPro"), false);
}

int TfrmOrder::TipoSugestaoProdutos() {
    if (!dm.qr_CFG.Active()) dm.qr_CFG.Open();
    return int(EdicaoCampos::N(dm.qr_CFG, "TIPSUGPRO"));
}

void TfrmOrder::BtnSugProClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("BtnSugProClick"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active()) return;
    Tela.Habilita(QStringLiteral("TmrPisca"), false);
    Tela.Marca(QStringLiteral("BtnSugPro"), false);
    it.CheckBrowseMode();
    TVoltaLinha volta(it);
    AbreSugestao(CampoItem(QStringLiteral("NUMITE")).trimmed().toInt());
    RecalculaDocumento(*this);
    if (TemSugestao(0)) Tela.Habilita(QStringLiteral("TmrPisca"), true);
}

bool TfrmOrder::SugereLinhasGravadas(const std::vector<int>& Linhas) {
    TDataSet& it = dm.qr_Item;
    if (Linhas.empty() || !it.Active()) return false;
    const int tipo = TipoSugestaoProdutos();
    bool adicionou = false;
    TVoltaLinha volta(it);
    // the questions of the lines written (which they see) sent together, their answers kept
    // until the next write (a suggestion taken writes its lines: the next lines ask again)
    TRespostasAntecipadas respostas(FLeiturasAntecipadas ? Conexao() : nullptr);
    {
        TLeiturasJuntas juntas(Conexao());
        juntas.Acrescenta(ConsultaTemSugestaoProdutos(*this, 0));
        if (tipo == 1)
            for (const int numite : Linhas)
                juntas.Acrescenta(ConsultaTemSugestaoProdutos(*this, numite));
        juntas.Envia();
    }
    for (const int numite : Linhas) {
        it.CheckBrowseMode();
        if (!it.Locate(QStringLiteral("NUMITE"), numite)) continue;
        const bool sugerida = Txt(it, "PROSUG") == QLatin1String("T");
        if (!sugerida && tipo == 1 && TemSugestao(numite)) {
            if (AbreSugestao(numite)) adicionou = true;
            it.CheckBrowseMode();
        }
        if (!sugerida || Tela.Habilitado(QStringLiteral("TmrPisca"))) AtualizaPiscaSugestao();
    }
    return adicionou;
}

void TfrmOrder::SugereNaGravacao() {
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || TipoSugestaoProdutos() != 2 || !TemSugestao(0)) return;
    TVoltaLinha volta(it);
    try {
        if (AbreSugestao(-1)) RecalculaDocumento(*this);
    } catch (...) {
        FInserindoSugestao = false;
        throw;
    }
    // the dialog leaves the flag set for the save: the lines are priced and totalled by now
    FInserindoSugestao = false;
}
