// The order screen's pricing: the totals of the document, the price of a line from its price
// table and promotions, re-pricing after a plan or price-table change, the quantities that
// promotions count, commercial agreements, substitution, expenses and costs. The rules that
// need no data set live in NVUTotaisPedido, NVUPrecoLinha and NVUConsultasPreco; the taxes in
// nvforder_impostos.cpp.

#include "order/nvforder.h"
#include "order/NVULeiturasJuntas.h"
#include "order/NVUEdicaoCampos.h"

#include "business/NVUItensVendidos.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVDLCDXC.h"
#include "order/NVUConsultasPedido.h"
#include "order/NVUConsultasPreco.h"
#include "order/NVUPrecoLinha.h"
#include "order/NVUTotaisPedido.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

#include <QHash>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>
#include <cmath>

namespace {

using EdicaoCampos::Define;
using EdicaoCampos::Edita;

// Rounding to four decimals before a comparison keeps floating-point noise out of the decisions: a
// difference of 0.00003 becomes 0 and counts as none. The tests here for "is there a discount",
// "is there a limit" and "is the price zero" mostly rest on this.
double R4(double v) {
    return ArredondaDecimais(v, 4);
}

// A field's value, 0 or empty when the data set has no such field or it is null.
double Num(const TDataSet& ds, const char* campo) {
    // A closed data set and one without rows also read as 0, so the caller cannot tell a missing
    // value from a real zero. Where that difference matters, as with PRECOP or a lot, the code
    // asks Nulo first.
    const TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QLatin1String(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0;
}
// The text comes back untrimmed. Callers that compare codes or test for blanks trim it themselves,
// because stored codes may be padded with spaces.
QString Txt(const TDataSet& ds, const char* campo) {
    const TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QLatin1String(campo)) : nullptr;
    return f ? f->AsString() : QString();
}
// Text made only of spaces counts as null too, while a stored 0 does not. A lot is therefore
// present only when FILLOT and SEQLOT both hold something visible.
bool Nulo(const TDataSet& ds, const char* campo) {
    const TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QLatin1String(campo)) : nullptr;
    return !f || f->IsNull() || f->AsString().trimmed().isEmpty();
}
// The comparison is exact, with no trimming. An empty PROMOC is not equal to "N", so a test
// written as !Igual(..., "N") treats a line whose PROMOC was never filled like a promotional one.
bool Igual(const QString& a, const char* b) {
    return a == QLatin1String(b);
}
// The customer takes the goods: no delivery type, "0" or "3".
bool ClienteRetira(const QString& tipent) {
    const QString t = tipent.trimmed();
    return t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("3");
}
// The four codes form the key under which quantities are added up and looked up again.
// QuantidadesPorProduto and QuantidadeGrade must build it in the same way, or a line would not
// find its own total.
QString ChaveGrade(const TDataSet& ds) {
    return TItensVendidosHelper::MontaChave(Txt(ds, "FILMAT"), Txt(ds, "CODMAT"), int(Num(ds, "CODCOR")),
                                            int(Num(ds, "CODTAM")));
}
const QString CRLF = QStringLiteral("\r\n");

} // namespace

// The current line remembered by GuardaItemAtual, kept here so that the operations run on the
// way, which remember lines of their own, do not lose it.
class TLinhaLembrada {
  public:
    explicit TLinhaLembrada(TfrmOrder& f) : f_(f) {
        // GuardaItemAtual leaves the line's number in a field of the form, which the next nested
        // operation overwrites. The number is therefore copied into this object at once.
        f_.GuardaItemAtual();
        numite_ = f_.FNumiteAtual;
    }
    // There is no destructor that does this: whoever creates the object must call Volta on the
    // normal path and in the catch block as well. The number goes back into the form first,
    // because RestauraItemAtual takes no argument and a nested operation may have left another one
    // there.
    void Volta() {
        f_.FNumiteAtual = numite_;
        f_.RestauraItemAtual();
    }

  private:
    // Held by reference, so the object must not outlive the form. It is meant as a local variable
    // around one walk over the lines.
    TfrmOrder& f_;
    int numite_ = 0;
};

// ---- totals ----

void TfrmOrder::CalculeTotal(const QString& Referencia, bool& Repetida) {
    // The lines are copied into plain structures, TotaisPedido::SomaLinhas adds them up without
    // touching a data set, and the sums are then written to the header. TotalGeralPedido later
    // starts from these header fields, so it depends on this method having run after the last
    // change to a line.
    TPassosLog passos(dm.Log(), QStringLiteral("CalculeTotal"));
    Repetida = false;
    TDataSet& itens = dm.qr_Item;
    std::vector<TotaisPedido::TLinha> linhas;
    if (itens.Active()) {
        // The controls are switched off before the cursor moves and come back when this object
        // leaves scope. Since Volta runs inside the same scope, the current line is restored
        // before the screen follows the data set again.
        TControlesDesligados desligados(itens);
        TLinhaLembrada lembrada(*this);
        try {
            for (itens.First(); !itens.Eof(); itens.Next()) {
                TotaisPedido::TLinha l;
                l.FLGEST = Txt(itens, "FLGEST");
                l.QTDITE = Num(itens, "QTDITE");
                l.VLRITE = Num(itens, "VLRITE");
                l.VLRENT = Num(itens, "VLRENT");
                l.ISEICM = Num(itens, "ISEICM");
                l.VLRCUS = Num(itens, "VLRCUS");
                l.TOTDES = Num(itens, "TOTDES");
                l.PROMOC = Txt(itens, "PROMOC");
                l.TEMDES = Txt(itens, "TEMDES");
                l.PESLIQ = Num(itens, "PESLIQ");
                l.PESBRU = Num(itens, "PESBRU");
                l.TIPENT = Txt(itens, "TIPENT");
                // Any visible content in TIPDET marks a line with detail rows. One such line is
                // enough to have the detail data set read below; without one that read is skipped.
                l.TemDetalhe = !Nulo(itens, "TIPDET");
                l.VLRMCP = Num(itens, "VLRMCP");
                l.PRE_PRECOV = Num(itens, "PRE_PRECOV");
                l.REFPRO = Txt(itens, "REFPRO");
                linhas.push_back(l);
            }
        } catch (...) {
            lembrada.Volta();
            throw;
        }
        lembrada.Volta();
    }
    std::vector<TotaisPedido::TDetalhe> detalhes;
    const bool temDetalhe =
        std::any_of(linhas.begin(), linhas.end(), [](const TotaisPedido::TLinha& l) { return l.TemDetalhe; });
    TDataSet& det = dm.qr_IORXDET;
    if (temDetalhe && det.Active()) {
        TControlesDesligados desligados(det);
        // The filter comes off so that the detail rows of all lines are read, not just those of
        // the line the filter was set for.
        det.SetFiltered(false);
        for (det.First(); !det.Eof(); det.Next())
            detalhes.push_back({Num(det, "VLRMCP"), Num(det, "PRE_PRECOV"), Num(det, "QTDITE")});
    }
    // The duplicate check comes out of the same pass: SomaLinhas receives Referencia and reports
    // through Repetida whether it is repeated. The result goes both to the caller's variable and
    // to the form's ReferenciaRepetida.
    const TotaisPedido::TSomaLinhas s = TotaisPedido::SomaLinhas(
        linhas, detalhes, EntidadeIsentaICMS, CampoPedido(QStringLiteral("CFG_DESCPMORD")), Referencia);
    Repetida = s.Repetida;
    ReferenciaRepetida = s.Repetida;
    TDataSet& cab = dm.qr_Pedido;
    // Without a header row the sums are not stored, but the form's own total and the footers below
    // are still refreshed.
    if (cab.Active() && !cab.IsEmpty()) {
        Edita(cab);
        Define(cab, "TOTITE", s.TOTITE);
        Define(cab, "TOTDESITE", s.TOTDESITE);
        Define(cab, "TOTENTITE", s.TOTENTITE);
        Define(cab, "TOTPRM", s.TOTPRM);
        Define(cab, "TOTPRMSEMDES", s.TOTPRMSEMDES);
        Define(cab, "PESLIQ", s.PESLIQ);
        Define(cab, "PESBRU", s.PESBRU);
        Define(cab, "PESBRU_ENT", s.PESBRU_ENT);
        Define(cab, "TOTQTDITE", s.TOTQTDITE);
        Define(cab, "PERMCPTOT", s.PERMCPTOT);
        Define(cab, "VLRMCPTOT", s.VLRMCPTOT);
    }
    // At this stage the form's total is the sum of the items alone. TotalGeralPedido replaces it
    // with VLRTOT. The calls that follow take no arguments, so the field has to be set before
    // them.
    FValorTotalPedido = s.TOTITE;
    CalculaValorTotalSemDesconto();
    CalculaQuantidadeTotal();
    UpdateFooterItem();
    UpdateFooterParcelas();
}

void TfrmOrder::TotalGeralPedido() {
    TPassosLog passos(dm.Log(), QStringLiteral("TotalGeralPedido"));
    TDataSet& cab = dm.qr_Pedido;
    if (!cab.Active() || cab.IsEmpty()) return;
    // The instalments are summed before the header is edited, because their total and interest are
    // inputs of the calculation below.
    const TTotalParcelas parcelas = SomaParcelas();
    TotaisPedido::TCabecalho c;
    c.TOTITE = Num(cab, "TOTITE");
    c.TOTSUB = Num(cab, "TOTSUB");
    c.TOTVLRIPIFRE = Num(cab, "TOTVLRIPIFRE");
    c.VLRFRE = Num(cab, "VLRFRE");
    c.VLRDES = Num(cab, "VLRDES");
    c.VLRSAD = Num(cab, "VLRSAD");
    c.PLA_DE1IDE = Num(cab, "PLA_DE1IDE");
    c.TOTPRMSEMDES = Num(cab, "TOTPRMSEMDES");
    c.TotalParcelas = parcelas.Total;
    c.JurosParcelas = parcelas.Juros;
    // Servicos stays unset when services are not shown, which is different from a sum of zero: the
    // edServicos text further down is written only when a value was set here.
    if (FMostraServicos) c.Servicos = SomaServicos();
    // The ideal down payment is worked out only when the header carries a discount. A VLRDES of
    // 0.00004 rounds to 0 and skips it.
    if (R4(c.VLRDES) != 0) c.EntradaIdeal = EntradaIdeal();
    c.TAXDES_ACRE = Num(cab, "TAXDES_ACRE");
    c.TAXDES_DESC = Num(cab, "TAXDES_DESC");
    c.VLRDES_ACRE = Num(cab, "VLRDES_ACRE");
    c.VLRDES_DESC = Num(cab, "VLRDES_DESC");
    const TotaisPedido::TTotalGeral t = TotaisPedido::TotalGeral(c);
    Edita(cab);
    Define(cab, "JURPAR", t.JURPAR);
    Define(cab, "VLRTOT", t.VLRTOT);
    Define(cab, "VLRTOT_BRU", t.VLRTOT_BRU);
    Define(cab, "VLRTOTPAR", t.VLRTOTPAR);
    if (c.Servicos)
        Tela.DefineTexto(QStringLiteral("edServicos"),
                         FormatFloat(QStringLiteral("#,###,##0.00"), *c.Servicos));
    // A rate that could not be determined is stored as null, not as 0. OLD_TAXDES is left alone in
    // that case and keeps the last rate that was known.
    Define(cab, "TAXDES", t.TAXDES ? QVariant(*t.TAXDES) : QVariant());
    if (t.TAXDES) Define(cab, "OLD_TAXDES", *t.TAXDES);
    Define(cab, "TAXDES_ACRE", t.TAXDES_ACRE);
    Define(cab, "TAXDES_DESC", t.TAXDES_DESC);
    Define(cab, "VLRDES_ACRE", t.VLRDES_ACRE);
    Define(cab, "VLRDES_DESC", t.VLRDES_DESC);
    // From here on the form's total is the full document total and no longer the items' sum set by
    // CalculeTotal. The footers read it next, so this assignment has to precede them.
    FValorTotalPedido = t.VLRTOT;
    CalculaValorTotalSemDesconto();
    CalculaQuantidadeTotal();
    UpdateFooterItem();
    UpdateFooterParcelas();
}

// ---- line price ----

namespace {

// Gives a query a statement the screen uses again and again (every line of a re-pricing): each
// text is split into its lines once, and a query that has it already keeps it (and its
// parameters) as it is.
void DefineSQL(TCustomQuery& q, const QString& texto) {
    // The cache belongs to the thread, so it needs no lock. It is emptied when it reaches 64
    // texts, before the new one is inserted, which keeps the iterator returned by insert valid for
    // the comparison below.
    thread_local QHash<QString, QStringList> linhas;
    auto it = linhas.constFind(texto);
    if (it == linhas.constEnd()) {
        if (linhas.size() >= 64) linhas.clear();
        TStrings l;
        l.SetText(texto);
        it = linhas.insert(texto, l.Lines());
    }
    // Assigning the same text again would make the query rebuild its parameters, so equal lines
    // are left in place. The values of the previous call then stay as well, and the caller has to
    // bind each parameter of the statement anew.
    if (q.SQL.Lines() != *it) q.SQL.Assign(*it);
}

// Fills a price query: the statement the options call for and every value bound.
void PreparaConsultaPreco(bool Promocao, const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                          const QString& FILPRE, const QString& CODPRE, const QString& FILPGT,
                          const QString& CODPGT, const QString& FILLOT, const QString& SEQLOT,
                          TDataSet* Consulta, const QString& CODFIL, const QString& TIPENT,
                          double Quantidade) {
    // The data set arrives as the general type. A null pointer or a data set that is no query
    // fails this cast and ends in the exception instead of a crash further on.
    auto* q = dynamic_cast<TCustomQuery*>(Consulta);
    if (!q) throw EDatabaseError(QStringLiteral("Consulta de preço inválida."));
    ConsultasPreco::TOpcoes o;
    // The lot condition needs both halves of the key. With FILLOT filled and SEQLOT blank the
    // statement is built without any lot, and the two lot parameters are not bound.
    o.Lote = !FILLOT.trimmed().isEmpty() && !SEQLOT.trimmed().isEmpty();
    // A quantity of 0 means "do not look at quantities": the condition is left out of the
    // statement. AtualizaPrecoItemAtual passes 0 for this, while the passes over all lines give
    // the product's total.
    o.Quantidade = Quantidade > 0;
    o.Retira = ClienteRetira(TIPENT);
    q->Close();
    // the few texts the options make, each built once
    thread_local QString textos[16];
    // Each option is one bit of the index, so the 16 places cover all combinations. A promotion
    // with a lot and a quantity, not taken by the customer, is 1 + 2 + 4 = 7; all four options
    // together give 15. A new option needs another bit and twice the places.
    QString& texto =
        textos[(Promocao ? 1 : 0) | (o.Lote ? 2 : 0) | (o.Quantidade ? 4 : 0) | (o.Retira ? 8 : 0)];
    if (texto.isEmpty()) texto = ConsultasPreco::Preco(Promocao, o);
    DefineSQL(*q, texto);
    auto p = [&](const char* nome, const QVariant& v) { q->ParamByName(QLatin1String(nome))->SetValue(v); };
    p("FILMAT", FILMAT);
    p("CODMAT", CODMAT);
    p("CODCOR", CODCOR);
    p("CODTAM", CODTAM);
    p("FILPRE", FILPRE);
    // The table code is bound as a number. Padding is trimmed first, and text that is not a number
    // becomes 0.
    p("CODPRE", CODPRE.trimmed().toInt());
    p("FILPGT", FILPGT);
    p("CODPGT", CODPGT);
    // FILPRO is the branch the session works in, which may differ from the document's CODFIL.
    // Without a session the document's branch stands in for it.
    p("FILPRO", Sessao ? Sessao->FilialAtual : CODFIL);
    p("CODFIL", CODFIL);
    // These parameters exist only in the texts built with the matching option, so they are bound
    // under the same conditions that chose the text. The query is left closed: the caller opens it
    // or takes its statement to send ahead.
    if (o.Lote) {
        p("FILLOT", FILLOT);
        p("SEQLOT", SEQLOT);
    }
    if (o.Quantidade) p("QUANTIDADE", Quantidade);
}

PrecoLinha::TPrecoTabela LePrecoTabela(const TDataSet& P) {
    PrecoLinha::TPrecoTabela r;
    // A closed or empty query gives the default result, with Encontrado still false. The price
    // rules can then tell "no price found" from a price of zero.
    if (!P.Active() || P.IsEmpty()) return r;
    r.Encontrado = true;
    r.PRECOV = Num(P, "PRECOV");
    r.PRECOP = Num(P, "PRECOP");
    r.PROMOC = Txt(P, "PROMOC");
    r.QTDCPM = Num(P, "QTDCPM");
    // The lot is that of the promotion found, not the line's. It later decides whether the
    // quantity already sold is counted for the lot or for the whole product.
    r.PromocaoDeLote = !Nulo(P, "FILLOT") && !Nulo(P, "SEQLOT");
    return r;
}

// Copies the promotion applied from the price query into the line.
void CopiaMarcasPromocao(TDataSet& Linha, const TDataSet& P) {
    // When the query has no row, or lacks one of these fields, null is written. The marks of an
    // earlier promotion therefore do not survive on the line.
    for (const char* c : {"FILCPM", "SEQCPM", "CLILEV", "TEMDES"}) {
        const TField* f = P.Active() && !P.IsEmpty() ? P.FindField(QLatin1String(c)) : nullptr;
        Define(Linha, c, f ? f->Value() : QVariant());
    }
}

// The question put to the agreements: values and classes come from the line, branch and plan from
// the header. The check before a save, the reads sent ahead and AplicaAcordoComercial all build it
// here, so their values agree and an answer read ahead can be matched by key.
TLinhaAcordo LinhaAcordo(const TDataSet& Cab, const TDataSet& Linha) {
    TLinhaAcordo l;
    l.ValorUnitario = R4(Num(Linha, "VLRENT"));
    l.ValorTotal = R4(Num(Linha, "VLRCUS"));
    l.FilMat = Txt(Linha, "FILMAT");
    l.CodMat = Txt(Linha, "CODMAT");
    l.CodCor = int(Num(Linha, "CODCOR"));
    l.CodTam = int(Num(Linha, "CODTAM"));
    l.Class1 = Txt(Linha, "CLASS1");
    l.Class2 = Txt(Linha, "CLASS2");
    l.Class3 = Txt(Linha, "CLASS3");
    l.Class4 = Txt(Linha, "CLASS4");
    l.FilVen = Txt(Cab, "CODFIL");
    l.FilPgt = Txt(Cab, "FILPGT");
    l.CodPgt = Txt(Cab, "CODPGT");
    return l;
}

} // namespace

bool TfrmOrder::ExisteAcordoItem() {
    TLinhaAcordo linha;
    // Without a customer, or with one known to have no agreements, the answer is no and the
    // database is not asked.
    if (!PerguntaAcordoItem(linha)) return false;
    const QString filcli = CampoPedido(QStringLiteral("FILCLI")),
                  codcli = CampoPedido(QStringLiteral("CODCLI"));
    // answered with the other lines of the save's checks, while the line is as it was then
    if (FAcordosLidos) {
        // The key is made from the customer and the line's question, so a line whose price or plan
        // changed since the answers were read misses here and is asked again below.
        const auto lida = FAcordosLidos->constFind(ChaveAcordo(filcli, codcli, linha));
        if (lida != FAcordosLidos->constEnd()) return *lida;
    }
    return ExisteAcordoComercial(Conexao(), filcli, codcli, linha);
}

bool TfrmOrder::PerguntaAcordoItem(TLinhaAcordo& Linha) const {
    // On false the caller's Linha is left as it was and must not be used. FClienteSemAcordos is
    // set by AntecipaLeiturasPrecos and holds just for the pass over the lines that asked for it.
    if (CampoPedido(QStringLiteral("FILCLI")).trimmed().isEmpty() || FClienteSemAcordos) return false;
    Linha = LinhaAcordo(dm.qr_Pedido, dm.qr_Item);
    return true;
}

namespace {
// An agreement statement of the header's customer, sent ahead with the other reads.
void AntecipaConsultaAcordo(TLeiturasJuntas& Juntas, TCustomConnection* Conexao, const TComandoSQL& Comando) {
    // The query object is made here and handed over with its parameters filled in. From the move
    // on, Juntas owns it.
    auto q = std::make_unique<TUniQuery>();
    q->SetConnection(Conexao);
    Comando.AplicaEm(*q);
    Juntas.Acrescenta(std::move(q));
}
} // namespace

void TfrmOrder::AntecipaAcordosItens(TLeiturasJuntas& Juntas, const std::vector<TLinhaAcordo>& Linhas) {
    // Without lines there is nothing to ask, and no statement is built from an empty list.
    if (Linhas.empty()) return;
    AntecipaConsultaAcordo(Juntas, Conexao(),
                           MontaConsultaAcordos(CampoPedido(QStringLiteral("FILCLI")),
                                                CampoPedido(QStringLiteral("CODCLI")), Linhas));
}

QHash<QString, bool> TfrmOrder::AcordosItens(const std::vector<TLinhaAcordo>& Linhas) {
    return AcordosDasLinhas(Conexao(), CampoPedido(QStringLiteral("FILCLI")),
                            CampoPedido(QStringLiteral("CODCLI")), Linhas);
}

void TfrmOrder::AntecipaAcordoItem(TLeiturasJuntas& Juntas) {
    TLinhaAcordo linha;
    // The same gate as in ExisteAcordoItem: where that method would answer without the database,
    // no statement is sent ahead either, and where it would ask, both build the same question.
    if (!PerguntaAcordoItem(linha)) return;
    AntecipaConsultaAcordo(Juntas, Conexao(),
                           MontaConsultaAcordo(CampoPedido(QStringLiteral("FILCLI")),
                                               CampoPedido(QStringLiteral("CODCLI")), linha));
}

bool TfrmOrder::PedidoFechadoPrecos() const {
    // Prices are fixed once an online-shop document has a payment received, and for a bonus order
    // at any time. An online-shop document without a payment can still be re-priced. The methods
    // that re-price or read prices ahead test this before they touch a line.
    return (FDocumentoLojaOnline && FPossuiRecebimentoLojaOnline) || FPedidoBonus;
}

void TfrmOrder::CarregaQueryPromocao(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                     const QString& FILPRE, const QString& CODPRE, const QString& FILPGT,
                                     const QString& CODPGT, const QString& FILLOT, const QString& SEQLOT,
                                     TDataSet* Consulta, const QString& CODFIL, const QString& TIPENT,
                                     double Quantidade) {
    // This fills the query but does not open it, so the caller must call Open before reading a
    // price. CarregaQueryPrecoVenda works the same way and differs in the flag that selects the
    // statement.
    GravaLogPedido(QStringLiteral("CarregaQueryPromocao "), QStringLiteral("1"));
    PreparaConsultaPreco(true, FILMAT, CODMAT, CODCOR, CODTAM, FILPRE, CODPRE, FILPGT, CODPGT, FILLOT, SEQLOT,
                         Consulta, CODFIL, TIPENT, Quantidade);
}

void TfrmOrder::CarregaQueryPrecoVenda(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                       const QString& FILPRE, const QString& CODPRE, const QString& FILPGT,
                                       const QString& CODPGT, const QString& FILLOT, const QString& SEQLOT,
                                       TDataSet* Consulta, const QString& CODFIL, const QString& TIPENT,
                                       double Quantidade) {
    GravaLogPedido(QStringLiteral("CarregaQueryPrecoVenda "), QStringLiteral("1"));
    PreparaConsultaPreco(false, FILMAT, CODMAT, CODCOR, CODTAM, FILPRE, CODPRE, FILPGT, CODPGT, FILLOT,
                         SEQLOT, Consulta, CODFIL, TIPENT, Quantidade);
}

void TfrmOrder::AtualizaPreco(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                              const QString& FILPRE, const QString& CODPRE, const QString& FILPGT,
                              const QString& CODPGT, const QString& CODFIL, const QString& TIPENT,
                              double PrecoBase, const QString& PROMOC, const QString& FILLOT,
                              const QString& SEQLOT, double DESIDE, double PLA_INDDES, bool AvisaLote,
                              const QString& FILTIN, const QString& SEQTIN, bool PrecoInformado,
                              double Quantidade) {
    // The test comes before the line goes into edit mode, so a closed document is not even marked
    // as being changed.
    if (PedidoFechadoPrecos()) {
        GravaLogPedido(QStringLiteral("AtualizaPreco"), QStringLiteral("1"));
        return;
    }
    TPassosLog passos(dm.Log(), QStringLiteral("AtualizaPreco"));
    TDataSet& linha = dm.qr_Item;
    TDataSet& cab = dm.qr_Pedido;
    Edita(linha);
    // This is asked before any price is written, because the question is built from the line's
    // VLRENT and VLRCUS. Asked later, it would be about the new price.
    const bool acordo = ExisteAcordoItem();
    TDataSet& P = dm.qr_Promocao;
    if (EhProdutoTinta(FILMAT, CODMAT, CODCOR, CODTAM)) {
        const TDadosTinta tinta = CarregaDadosTinta(FILTIN, SEQTIN, FILPRE, CODPRE);
        // With PrecoInformado the line keeps the price passed in as PrecoBase, while VLRENT and
        // OLD_VLRITE take the price of the table. Without it all three are the same.
        Define(linha, "VLRITE", PrecoInformado ? PrecoBase : tinta.PrecoVenda);
        Define(linha, "VLRENT", tinta.PrecoVenda);
        Define(linha, "OLD_VLRITE", tinta.PrecoVenda);
        LimpaPromocaoItem(&linha);
    } else {
        P.Close();
        CarregaQueryPromocao(FILMAT, CODMAT, CODCOR, CODTAM, FILPRE, CODPRE, FILPGT, CODPGT, FILLOT, SEQLOT,
                             &P, CODFIL, TIPENT, Quantidade);
        // The query stays open after the price is read, since the promotion's marks and the margin
        // are taken from the same row further down.
        P.Open();
        const PrecoLinha::TPrecoTabela preco = LePrecoTabela(P);
        PrecoLinha::TLinha l;
        // The line is copied into a plain structure so that PrecoLinha::Calcula can decide without
        // a data set. PROMOC is the parameter, not the field, so the caller controls which state
        // the rule starts from.
        l.TIPPRO = Txt(linha, "TIPPRO").trimmed();
        l.PrecoInformado = Igual(Txt(linha, "PRECOINF"), "T");
        l.FLGEST = Txt(linha, "FLGEST");
        l.QTDITE = Num(linha, "QTDITE");
        l.TEMDES = Txt(linha, "TEMDES");
        l.PROMOC = PROMOC;
        l.TemAcordo = acordo;
        PrecoLinha::TCabecalho c{CampoPedido(QStringLiteral("EXPIROU")),
                                 CampoPedido(QStringLiteral("CFG_DESCPMORD"))};
        // Sales are counted only for a promotion with a limit. The line's own quantity is added to
        // what the query returns: with 7 returned and 3 on this line, 10 are held against QTDCPM.
        double vendido = 0;
        if (preco.PROMOC != QLatin1String("N") && R4(preco.QTDCPM) > 0)
            vendido =
                QuantidadeVendidaPromocao(FILMAT, CODMAT, CODCOR, CODTAM, FILLOT, SEQLOT,
                                          Txt(linha, "CODFIL"), Txt(linha, "TIPPED"), Txt(linha, "NUMPED"),
                                          P.FieldByName(QStringLiteral("DATCPM"))->AsDateTime(),
                                          int(Num(linha, "NUMITE")), preco.PromocaoDeLote) +
                l.QTDITE;
        const PrecoLinha::TResultado r =
            PrecoLinha::Calcula(preco, l, c, PrecoBase, DESIDE, PLA_INDDES, vendido);
        // With MantemPreco the price and the marks stay as they are, but the margin, the agreement
        // and the lot reduction below are still worked out for the line.
        if (!r.MantemPreco) {
            // The message needs the caller's consent as well. AtualizaTodosPrecos passes false for
            // AvisaLote, so a long document does not stop at a dialog for each line.
            if (r.AvisoLote && AvisaLote && preco.Encontrado)
                Mensagem(
                    QStringLiteral("Lote informado está em promoção. Será utilizado o preço promocional."),
                    QStringLiteral("Aviso"), 2);
            Define(linha, "VLRITE", r.VLRITE);
            Define(linha, "VLRENT", r.VLRENT);
            // There is a third outcome besides these two: when Marcas is neither Limpa nor
            // Promocao, the marks on the line are left untouched.
            if (r.Marcas == PrecoLinha::TMarcas::Limpa) LimpaPromocaoItem(&linha);
            if (r.Marcas == PrecoLinha::TMarcas::Promocao) CopiaMarcasPromocao(linha, P);
            if (r.DefinePROMOC) Define(linha, "PROMOC", r.PROMOC);
            if (r.Reserva) Define(linha, "FLGEST", QStringLiteral("R"));
        }
    }
    CalculaMargemContribuicao(&linha, P.Active() ? &P : nullptr);
    // The field is read again here because the step above may have rewritten PROMOC. A line under
    // a promotion gets no agreement on top of it.
    if (Igual(Txt(linha, "PROMOC"), "N")) AplicaAcordoComercial(&cab, &linha);
    CalculaCalcFields();
    // The lot reduction comes last, so it works on the price left by the promotion or the
    // agreement. Placed earlier, it would be overwritten by them.
    Define(linha, "VLRITE",
           PrecoLinha::AplicaAbatimentoLote(Num(linha, "VLRITE"), Num(linha, "VLRENT"),
                                            Num(linha, "UNI_VLRABA")));
    CalculaPlan1Plan2();
}

void TfrmOrder::AtualizaPrecoItemAtual(bool AvisaLote) {
    TPassosLog passos(dm.Log(), QStringLiteral("AtualizaPrecoItemAtual"));
    const TDataSet& l = dm.qr_Item;
    // The base is the table price PRECOV and the quantity is 0, so the promotion is looked up
    // without a quantity condition. Promotions that depend on the product's total quantity are
    // handled by Aplica_PromocaoQuantidadeMinima when the items tab is left.
    AtualizaPreco(Txt(l, "FILMAT"), Txt(l, "CODMAT"), int(Num(l, "CODCOR")), int(Num(l, "CODTAM")),
                  CampoPedido(QStringLiteral("FILPRE")), CampoPedido(QStringLiteral("CODPRE")),
                  CampoPedido(QStringLiteral("FILPGT")), CampoPedido(QStringLiteral("CODPGT")),
                  CampoPedido(QStringLiteral("CODFIL")), Txt(l, "TIPENT"), Num(l, "PRECOV"), Txt(l, "PROMOC"),
                  Txt(l, "FILLOT"), Txt(l, "SEQLOT"), Num(l, "DESIDE"), Num(dm.qr_Pedido, "PLA_INDDES"),
                  AvisaLote, Txt(l, "FILTIN"), Txt(l, "SEQTIN"), false, 0);
    // The local variable just receives the answer. CalculeTotal overwrites it at once and updates
    // ReferenciaRepetida by itself.
    bool repetida = ReferenciaRepetida;
    CalculeTotal(QString(), repetida);
}

double TfrmOrder::DescontoMaximoItem() {
    const TDataSet& l = dm.qr_Item;
    return PrecoLinha::DescontoMaximo(Num(l, "LOT_PERABA"), Num(l, "DESMAX"), Num(l, "PERDXC"));
}

QString TfrmOrder::VerificaPrecosOrcamento() {
    GravaLogPedido(QStringLiteral("VerificaPrecosOrcamento"), QStringLiteral("1"));
    const TDataSet& l = dm.qr_Item;
    // Checks the current line against what the payment plan allows. The returned text is empty
    // when the line may stay as it is. Otherwise it is the warning for the user, and by then the
    // earlier price table has been put back in use.
    const bool tinta =
        EhProdutoTinta(Txt(l, "FILMAT"), Txt(l, "CODMAT"), int(Num(l, "CODCOR")), int(Num(l, "CODTAM")));
    double precoTinta = 0;
    if (tinta) {
        // The reference price of such a product comes from the table in use, not from the line's
        // PRECOV, so it is looked up before the comparison below.
        const TTabelaPreco t = TabelaUtilizada();
        precoTinta = CarregaDadosTinta(Txt(l, "FILTIN"), Txt(l, "SEQTIN"), t.Filial, t.Codigo).PrecoVenda;
    }
    QString mensagem;
    const QString politica = CampoPedido(QStringLiteral("PLA_PREINF"));
    if (politica == QLatin1String("M") && R4(Num(l, "TAXDES") - Num(l, "LOT_PERABA")) < 0)
        mensagem =
            QStringLiteral("Este plano não aceita descontos, os valores foram alterados para seus preços "
                           "originais.");
    if (politica == QLatin1String("F") && Igual(Txt(l, "PROMOC"), "N")) {
        // The lot reduction is added back before comparing, so that it does not count as a price
        // change: a VLRITE of 95 with a UNI_VLRABA of 5 gives 100 and matches a PRECOV of 100.
        // Other lines are compared when TIPPRO is "1" and the table price is above zero.
        const double v = R4(Num(l, "VLRITE") + Num(l, "UNI_VLRABA"));
        if ((!tinta && v != R4(Num(l, "PRECOV")) && Txt(l, "TIPPRO").trimmed() == QLatin1String("1") &&
             Num(l, "PRECOV") > 0) ||
            (tinta && v != R4(precoTinta)))
            mensagem +=
                QStringLiteral("Este plano não aceita mudanças no preço, os valores foram alterados para "
                               "seus preços originais.");
    }
    if (!mensagem.isEmpty()) {
        // DoAlteraTabela finds the table by the text in cb_TabPre, so the text must be set before
        // it is called. When no earlier table is known, the text stays and the call works with the
        // table already shown.
        if (!FTabelaPrecoAnterior.Filial.trimmed().isEmpty() &&
            !FTabelaPrecoAnterior.Codigo.trimmed().isEmpty())
            Tela.DefineTexto(QStringLiteral("cb_TabPre"),
                             TabelaPrecos(FTabelaPrecoAnterior.Filial, FTabelaPrecoAnterior.Codigo));
        DoAlteraTabela(false);
    }
    return mensagem;
}

// ---- re-pricing and price-table change ----

namespace {
// A row of the price-table list.
struct TLinhaTabela {
    // Holds a copy of the row because the list's cursor does not stay put: TabelaUtilizada walks
    // the same data set. The categories are kept as variants so that a null reaches the header as
    // null and not as 0.
    bool Encontrada = false;
    QString CODFIL, CODPRE, DESPRE, TOTQTD;
    QVariant CATEG1, CATEG2, CATEG3;
};
TLinhaTabela LeTabela(const TDataSet& t) {
    TLinhaTabela r;
    // The last part catches a data set that is open and has rows but stands on none of them.
    if (!t.Active() || t.IsEmpty() || (t.Eof() && t.RecNo() == 0)) return r;
    r.Encontrada = true;
    r.CODFIL = Txt(t, "CODFIL");
    r.CODPRE = Txt(t, "CODPRE");
    r.DESPRE = Txt(t, "DESPRE");
    r.TOTQTD = Txt(t, "TOTQTD");
    r.CATEG1 = t.FieldByName(QStringLiteral("CATEG1"))->Value();
    r.CATEG2 = t.FieldByName(QStringLiteral("CATEG2"))->Value();
    r.CATEG3 = t.FieldByName(QStringLiteral("CATEG3"))->Value();
    return r;
}
bool MesmaTabela(const QString& f1, const QString& c1, const QString& f2, const QString& c2) {
    // Both codes have to match. Padding is ignored, so "1 " and "1" are the same table.
    return f1.trimmed() == f2.trimmed() && c1.trimmed() == c2.trimmed();
}
} // namespace

TTabelaPreco TfrmOrder::TabelaUtilizada() {
    TPassosLog passos(dm.Log(), QStringLiteral("TabelaUtilizada"));
    // Once an order has been read, its own table counts; before that, the session's. The choice is
    // then checked against the list, and FTabelaInicial is used when the table is not there or a
    // code is blank.
    const TTabelaPreco candidata =
        FPedidoLido
            ? TTabelaPreco{CampoPedido(QStringLiteral("FILPRE")), CampoPedido(QStringLiteral("CODPRE"))}
            : (Sessao ? TTabelaPreco{Sessao->FilialPreco, Sessao->CodigoPreco} : TTabelaPreco{});
    TDataSet& t = dm.qr_TabPre;
    bool existe = false;
    if (t.Active() && !candidata.Filial.trimmed().isEmpty() && !candidata.Codigo.trimmed().isEmpty()) {
        TControlesDesligados desligados(t);
        // The filter is lifted for the search, because a table hidden by it still exists and may
        // be in use by an older order. It is put back as it was found.
        const bool filtrada = t.Filtered();
        t.SetFiltered(false);
        for (t.First(); !t.Eof() && !existe; t.Next())
            existe = MesmaTabela(Txt(t, "CODFIL"), Txt(t, "CODPRE"), candidata.Filial, candidata.Codigo);
        t.SetFiltered(filtrada);
    }
    return existe ? candidata : FTabelaInicial;
}

void TfrmOrder::cb_TabPreCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_TabPreCloseUp"), QStringLiteral("1"));
    // True marks a choice made by the user in the list, which also recalculates the discount
    // campaigns. The calls that put an earlier table back pass false.
    DoAlteraTabela(true);
}

void TfrmOrder::DoAlteraTabela(bool Combo) {
    GravaLogPedido(QStringLiteral("DoAlteraTabela"), QStringLiteral("1"));
    TDataSet& lista = dm.qr_TabPre;
    if (!lista.Active() || !Sessao) return;
    // The text shown in cb_TabPre is the input of this method: the table is looked up by its
    // description. A caller that wants another table sets the text first.
    const QString texto = Tela.Texto(QStringLiteral("cb_TabPre"));
    bool achou = false;
    if (!texto.isEmpty()) {
        // The row is remembered so that a failed search leaves the list where it was. That row is
        // then the one read by LeTabela below.
        const TBookmark atual = lista.GetBookmark();
        for (lista.First(); !lista.Eof() && !achou; lista.Next())
            if (Txt(lista, "DESPRE") == texto) {
                // The break is needed besides the flag: without it the loop would step to the next
                // row before testing the condition, and LeTabela would read the wrong table.
                achou = true;
                break;
            }
        if (!achou && lista.BookmarkValid(atual)) lista.GotoBookmark(atual);
    }
    if (!achou) Tela.DefineTexto(QStringLiteral("cb_TabPre"), QString());
    const TLinhaTabela tabela = LeTabela(lista);
    if (!tabela.Encontrada) return;
    TSessao& s = *Sessao;
    TDataSet& cab = dm.qr_Pedido;
    // While an order is being undone the header must not be written, so the session changes table
    // and the header is left alone.
    const bool cabecalho = cab.Active() && !cab.IsEmpty() && !DesfazendoPedido;
    if (MesmaTabela(tabela.CODFIL, tabela.CODPRE, s.FilialPreco, s.CodigoPreco) &&
        CampoPedido(QStringLiteral("CODPRE")).trimmed() == s.CodigoPreco.trimmed()) {
        // The table is the same in the session and in the header, so the codes are just confirmed
        // and no line is re-priced. Both are tested because an order just opened can carry another
        // table than the session's.
        if (cabecalho) {
            Edita(cab);
            Define(cab, "FILPRE", tabela.CODFIL);
            Define(cab, "CODPRE", tabela.CODPRE);
        }
        FTabelaAlterada = false;
    } else {
        // The table being left is noted before the session is overwritten. It is what TrocaTabela,
        // AtualizaTodosPrecos and VerificaPrecosOrcamento return to when the new table is not
        // kept.
        FTabelaPrecoAnterior = {s.FilialPreco, s.CodigoPreco};
        s.FilialPreco = tabela.CODFIL;
        s.CodigoPreco = tabela.CODPRE.trimmed();
        QuantidadeTotalObrigatoria = tabela.TOTQTD == QLatin1String("T");
        FTabelaAlterada = true;
        if (cabecalho) {
            // The table's three categories travel with its codes, so that the header does not
            // combine the new table with the categories of the former one.
            Edita(cab);
            Define(cab, "FILPRE", tabela.CODFIL);
            Define(cab, "CODPRE", tabela.CODPRE);
            Define(cab, "TPRCT1", tabela.CATEG1);
            Define(cab, "TPRCT2", tabela.CATEG2);
            Define(cab, "TPRCT3", tabela.CATEG3);
        }
    }
    if (dm.qr_Item.Active() && !dm.qr_Item.IsEmpty() && FTabelaAlterada && !DesfazendoPedido) {
        Mensagem(
            QStringLiteral("A tabela de preços foi alterada. Os valores serão recalculados de acordo com a "
                           "nova tabela."),
            QStringLiteral("Aviso"), 1);
        // TrocaTabela can call this method again, with false, when the user does not accept the
        // new table. The copy in tabela and the fields set above therefore have to be complete
        // before this call.
        TrocaTabela(tabela.CODFIL, tabela.CODPRE);
        RecalculaSrvAdicionais(true);
        if (Combo) {
            FRecalcularCampanhas = true;
            CalculaCampanhaDeDescontos();
        }
    }
    QuantidadeTotalObrigatoria = tabela.TOTQTD == QLatin1String("T");
    // one "Quantidade total:" below the items: typed when the table asks for it, else the lines' sum
    Tela.Mostra(QStringLiteral("qtdItems"), QuantidadeTotalObrigatoria);
    Tela.Mostra(QStringLiteral("DBTOTQTDITE"), !QuantidadeTotalObrigatoria);
}

std::unique_ptr<TItensVendidosList> TfrmOrder::QuantidadesPorProduto(TDataSet* Linhas) {
    auto lista = std::make_unique<TItensVendidosList>();
    // A null or closed data set gives an empty list, not a null pointer, so callers can use the
    // result without testing it.
    if (!Linhas || !Linhas->Active()) return lista;
    // The edit state is noted before the walk and taken up again after the return to the line, so
    // a caller in the middle of an edit finds the line as it left it.
    const bool editando = Linhas->State() == TDataSetState::dsEdit;
    TControlesDesligados desligados(*Linhas);
    const TBookmark atual = Linhas->GetBookmark();
    for (Linhas->First(); !Linhas->Eof(); Linhas->Next()) {
        // Lines of the same product are gathered under one key: two lines with 2 and 3 pieces are
        // looked up later as 5. That is how a promotion by quantity can be reached by several
        // small lines together.
        auto* item = new TItensVendidos(ChaveGrade(*Linhas));
        item->Quantidade = Num(*Linhas, "QTDITE");
        lista->Acumula(item);
    }
    if (Linhas->BookmarkValid(atual)) Linhas->GotoBookmark(atual);
    if (editando) Linhas->Edit();
    return lista;
}

namespace {
// A product that is not in the list has quantity 0, which makes the price query leave out its
// quantity condition.
double QuantidadeGrade(const TItensVendidosList& lista, const TDataSet& linha) {
    const TItensVendidos* i = lista.Localiza(ChaveGrade(linha));
    return i ? i->Quantidade : 0;
}
} // namespace

void TfrmOrder::AtualizaEstadoLinhaPromocao(const TDataSet& P) {
    TDataSet& linha = dm.qr_Item;
    // Prepares a line's state before its price is set again and must run while the line still has
    // its old PROMOC. A reserved line stays reserved only if it had no promotion and the price
    // just read brings one with a limit; otherwise it is opened, and the caller reserves it again
    // if the limit allows.
    const QString estado = Txt(linha, "FLGEST");
    const QString estadoPedido = CampoPedido(QStringLiteral("FLGEST"));
    if (estadoPedido == QLatin1String("C") || estadoPedido == QLatin1String("X") ||
        estado == QLatin1String("C"))
        return;
    // only a reserved line goes back to open; the promotion reserves it again when it still applies
    if (estado == QLatin1String("R") &&
        (!Igual(Txt(linha, "PROMOC"), "N") || !(R4(Num(P, "QTDCPM")) > 0 && !Igual(Txt(P, "PROMOC"), "N"))))
        Define(linha, "FLGEST", QStringLiteral("A"));
}

void TfrmOrder::TrocaTabela(const QString& Filial, const QString& Codigo) {
    // Each line is priced anew from the given table. The user may then drop the lines without a
    // price or go back to the former table, and plan and taxes follow at the end. Nothing happens
    // on a document whose prices are closed.
    if (PedidoFechadoPrecos()) return;
    TPassosLog passos(dm.Log(), QStringLiteral("TrocaTabela"));
    Tela.DefineTexto(QStringLiteral("cb_TabPre"), TabelaPrecos(Filial, Codigo));
    QString semPreco;
    QSet<QString> referencias;
    TDataSet& itens = dm.qr_Item;
    TDataSet& P = dm.qr_PrecoVenda;
    // The totals for each product are taken before the main walk, because collecting them moves
    // the cursor of the same data set.
    const std::unique_ptr<TItensVendidosList> quantidades = QuantidadesPorProduto(&itens);
    {
        TControlesDesligados desligados(itens);
        TLinhaLembrada lembrada(*this);
        // the lines' reads go ahead together; the look-ups that repeat go once
        TRespostasAntecipadas respostas(FLeiturasAntecipadas ? Conexao() : nullptr, true);
        // The flag is set by AntecipaLeiturasPrecos below and holds for this walk alone. The guard
        // clears it when an exception ends the walk too; left set, a later question about another
        // customer's agreements would be answered with no.
        const auto semAcordos = qScopeGuard([this] { FClienteSemAcordos = false; });
        try {
            // The arguments have to match what the loop reads: no product data, the sale price and
            // the expenses, and cancelled lines included.
            AntecipaLeiturasPrecos({Filial, Codigo}, false, *quantidades, true);
            for (itens.First(); !itens.Eof(); itens.Next()) {
                // a line still waiting for its product has no price to take in any table
                if (Txt(itens, "CODMAT").trimmed().isEmpty()) continue;
                // The reactions to field changes are off while one line is filled, since many
                // fields that depend on each other are written in turn. They return at the end of
                // each pass.
                TCampoAlteradoDesligado semRegras(*this);
                Edita(itens);
                if (EhReferenciaTinta(Txt(itens, "REFPRO"))) {
                    const TDadosTinta tinta =
                        CarregaDadosTinta(Txt(itens, "FILTIN"), Txt(itens, "SEQTIN"), Filial, Codigo);
                    for (const char* c : {"VLRITE", "VLRENT", "OLD_VLRITE", "PRECOV", "PRECOP"})
                        Define(itens, c, tinta.PrecoVenda);
                    LimpaPromocaoItem(&itens);
                } else {
                    // The quantity given is the product's total over the document, not the line's,
                    // so the promotion found is the one that total reaches.
                    CarregaQueryPrecoVenda(Txt(itens, "FILMAT"), Txt(itens, "CODMAT"),
                                           int(Num(itens, "CODCOR")), int(Num(itens, "CODTAM")), Filial,
                                           Codigo, CampoPedido(QStringLiteral("FILPGT")),
                                           CampoPedido(QStringLiteral("CODPGT")), Txt(itens, "FILLOT"),
                                           Txt(itens, "SEQLOT"), &P, CampoPedido(QStringLiteral("CODFIL")),
                                           Txt(itens, "TIPENT"), QuantidadeGrade(*quantidades, itens));
                    P.Open();
                    // For TIPPRO "1" a row without a positive price is no price at all. The line
                    // is passed over before any field is written and keeps its former values.
                    if (Txt(itens, "TIPPRO").trimmed() == QLatin1String("1") &&
                        (!(Num(P, "VLRITE") > 0) || !(Num(P, "PRECOV") > 0)))
                        continue;
                    // Has to come before PROMOC is overwritten below, because the decision looks
                    // at the promotion the line had until now.
                    AtualizaEstadoLinhaPromocao(P);
                    // The discount percentage goes from the gross price to the line: with a price
                    // of 200 and vp of 10, VLRITE is 180 and VLRDES 20. For 3 pieces TOTDES is 60.
                    const double vp = ValorPercentual(Num(P, "INDDES"), Num(P, "DESIDE"));
                    const double preco = Num(P, "VLRITE");
                    Define(itens, "VLRITE", R4(preco * (1 - vp / 100)));
                    Define(itens, "OLD_VLRITE", R4(preco * (1 - vp / 100)));
                    Define(itens, "VLRENT", preco);
                    Define(itens, "DESIDE", Num(P, "DESIDE"));
                    Define(itens, "TAXDES", vp);
                    Define(itens, "VLRDES", R4(preco * vp / 100));
                    // The discount of one piece is rounded before it is multiplied, so that TOTDES
                    // equals the VLRDES stored on the line times the quantity.
                    Define(itens, "TOTDES", R4(Num(itens, "QTDITE") * R4(preco * vp / 100)));
                    Define(itens, "PROMOC", Txt(P, "PROMOC"));
                    Define(itens, "DESMAX", Num(P, "DESMAX"));
                    if (Igual(Txt(itens, "PROMOC"), "N")) {
                        Define(itens, "PRECOV", Num(P, "PRECOV"));
                        // A table without a promotional price stores null in PRECOP, so that it is
                        // not taken for a price of zero.
                        Define(itens, "PRECOP", Nulo(P, "PRECOP") ? QVariant() : QVariant(Num(P, "PRECOP")));
                        LimpaPromocaoItem(&itens);
                    } else {
                        const bool porLote = !Nulo(P, "FILLOT") && !Nulo(P, "SEQLOT");
                        double vendido = 0;
                        // DATCPM is read only when there is a limit. The sold quantity counts from
                        // that start and gets this line's own quantity added.
                        if (R4(Num(P, "QTDCPM")) > 0)
                            vendido =
                                QuantidadeVendidaPromocao(
                                    Txt(itens, "FILMAT"), Txt(itens, "CODMAT"), int(Num(itens, "CODCOR")),
                                    int(Num(itens, "CODTAM")), Txt(itens, "FILLOT"), Txt(itens, "SEQLOT"),
                                    Txt(itens, "CODFIL"), Txt(itens, "TIPPED"), Txt(itens, "NUMPED"),
                                    P.FieldByName(QStringLiteral("DATCPM"))->AsDateTime(),
                                    int(Num(itens, "NUMITE")), porLote) +
                                Num(itens, "QTDITE");
                        if (!PrecoLinha::DentroDoLimite(Num(P, "QTDCPM"), Num(itens, "QTDITE"), vendido)) {
                            // The limit would be passed, so the promotion is not granted and all
                            // four price fields fall back to PRECOV. LimpaPromocaoItem then
                            // removes the marks the line still has from a promotion.
                            for (const char* c : {"PRECOV", "PRECOP", "VLRITE", "VLRENT"})
                                Define(itens, c, Num(P, "PRECOV"));
                            LimpaPromocaoItem(&itens);
                        } else {
                            Define(itens, "PRECOV", Num(P, "PRECOV"));
                            Define(itens, "PRECOP", Num(P, "PRECOP"));
                            CopiaMarcasPromocao(itens, P);
                            // A promotion with a limit reserves the line. This restores the state
                            // that AtualizaEstadoLinhaPromocao may have opened just before; a
                            // cancelled line stays cancelled.
                            if (R4(Num(P, "QTDCPM")) > 0 && !Igual(Txt(itens, "FLGEST"), "C"))
                                Define(itens, "FLGEST", QStringLiteral("R"));
                        }
                        // Clears the discount written further up for all lines: a promotional
                        // price carries none. The branch without a promotion keeps it.
                        for (const char* c : {"TAXDES", "VLRDES", "TOTDES"})
                            Define(itens, c, 0.0);
                    }
                }
                CalculaMargemContribuicao(&itens, P.Active() ? &P : nullptr);
                double fixo = 0, variavel = 0;
                CalculaDespesaOperacional(Filial, Codigo, Txt(itens, "CLASS1"), Txt(itens, "CLASS2"),
                                          Txt(itens, "CLASS3"), Txt(itens, "CLASS4"), Txt(itens, "DEPART"),
                                          Tela.Valor(QStringLiteral("EditFilial")), fixo, variavel);
                Define(itens, "PEROPEFIX", fixo);
                Define(itens, "PERFIX", fixo);
                Define(itens, "PERVAR", variavel);
                // Runs after the expenses and the price are in place, and the calculated fields
                // follow it, since an agreement may still change VLRITE.
                if (Igual(Txt(itens, "PROMOC"), "N")) AplicaAcordoComercial(&dm.qr_Pedido, &itens);
                CalculaCalcFields();
                // The test stands at the end because an agreement may have given the line a price
                // of its own. What is still zero here is listed for the question asked after the
                // walk.
                if (Num(itens, "VLRITE") == 0) {
                    semPreco += Txt(itens, "DESCRI") + QStringLiteral("  (") + Txt(itens, "REFPRO") +
                                QStringLiteral(")\n\r");
                    referencias.insert(Txt(itens, "REFPRO"));
                }
            }
        } catch (...) {
            lembrada.Volta();
            throw;
        }
        lembrada.Volta();
    }
    // The reactions were off during the walk, so the rule for VLRENT is run once by hand for the
    // line the user returns to.
    if (itens.Active() && !itens.IsEmpty() && !Igual(Txt(itens, "FLGEST"), "C"))
        gd_ItemFieldChanged(itens.FieldByName(QStringLiteral("VLRENT")));
    FTabelaAlterada = true;
    if (!semPreco.isEmpty()) {
        if (Mensagem(QStringLiteral("Os produtos abaixo não possuem preço definido na tabela selecionada: ") +
                         QStringLiteral("\n\r") + semPreco +
                         QStringLiteral("Deseja removê-los do orçamento?"),
                     QStringLiteral("Aviso"), 3) == mrYes) {
            // The lines are chosen by REFPRO, so another line with the same reference is removed
            // along with the one that had no price.
            ExcluiLinhas([&] { return referencias.contains(Txt(itens, "REFPRO")); });
            itens.First();
        } else {
            // Refusing the removal means refusing the table: the flag sends the method into the
            // block below, which returns to the table used before.
            FTabelaAlterada = false;
        }
    }
    if (!FTabelaAlterada) {
        Tela.DefineTexto(QStringLiteral("cb_TabPre"),
                         TabelaPrecos(FTabelaPrecoAnterior.Filial, FTabelaPrecoAnterior.Codigo));
        DoAlteraTabela(false);
    }
    // The plan is worked out again on the new prices before the taxes, which come last because
    // they also take the plan's data set.
    FRecalcularPlano = true;
    CalculaPlano();
    FPedidoAlterado = true;
    CalculaImpostosComTotais(&dm.qr_Pedido, &dm.qr_Item, true, &dm.qr_Plano);
}

// Remover takes no argument: it judges the line the data set stands on. It must not move the
// cursor, since DoExcluiItem then acts on that same line.
void TfrmOrder::ExcluiLinhas(const std::function<bool()>& Remover) {
    TDataSet& itens = dm.qr_Item;
    itens.First();
    while (itens.Active() && !itens.Eof()) {
        if (!Remover()) {
            itens.Next();
            continue;
        }
        // Number and row count are noted to notice a removal that did not take place. If both are
        // unchanged afterwards the walk has to step on by itself, or it would stay on this line
        // forever.
        const int numite = int(Num(itens, "NUMITE"));
        const int antes = itens.RecordCount();
        DoExcluiItem();
        // the walk goes on with the line that followed the removed one
        if (itens.RecordCount() == antes && itens.Active() && !itens.Eof() &&
            int(Num(itens, "NUMITE")) == numite)
            itens.Next();
    }
}

void TfrmOrder::AtualizaTodosPrecos(const QString& CampoPreco, bool VerificaPlano, bool MudouPlano) {
    TPassosLog passos(dm.Log(), QStringLiteral("AtualizaTodosPrecos"));
    QString aviso;
    bool restauraTabela = false;
    // The table is settled once before the walk, so all lines are priced from the same one even if
    // a check along the way puts another table in the header.
    const TTabelaPreco tabela = TabelaUtilizada();
    TDataSet& itens = dm.qr_Item;
    TDataSet& cab = dm.qr_Pedido;
    if (!itens.Active()) return;
    const std::unique_ptr<TItensVendidosList> quantidades = QuantidadesPorProduto(&itens);
    TControlesDesligados desligados(itens);
    TLinhaLembrada lembrada(*this);
    // the lines' reads go ahead together; the look-ups that repeat go once
    TRespostasAntecipadas respostas(FLeiturasAntecipadas ? Conexao() : nullptr, true);
    // What was read ahead belongs to this pass. Clearing it on every way out keeps later
    // single-line changes from using product data or percentages that have grown old.
    const auto semAcordos = qScopeGuard([this] {
        FClienteSemAcordos = false;
        FDadosPrecoLinhas.reset();
        FSubstituicoesLidas.clear();
    });
    try {
        // The product data is needed only when the plan has not changed, which is also the
        // condition for AtualizaDadosProdutoItem in the loop. With a new plan just the prices are
        // read ahead.
        AntecipaLeiturasPrecos(tabela, !MudouPlano, *quantidades);
        itens.First();
        while (!itens.Eof()) {
            // a cancelled line keeps its price; a line still waiting for its product has none
            if (Igual(Txt(itens, "FLGEST"), "C") || Txt(itens, "CODMAT").trimmed().isEmpty()) {
                itens.Next();
                continue;
            }
            // The field that gives the base price is chosen anew for each line. The tests below
            // are in order of strength: a later one replaces the choice of an earlier one.
            QString campo = CampoPreco;
            const bool tinta = EhReferenciaTinta(Txt(itens, "REFPRO"));
            if (VerificaPlano) {
                // A message means the plan does not accept the line's price, so the base returns
                // to the original one: VLRENT for a tinta product, PRECOV for the others. The
                // table is restored after the walk.
                const QString m = VerificaPrecosOrcamento();
                if (!m.isEmpty()) {
                    aviso = m;
                    campo = tinta ? QStringLiteral("VLRENT") : QStringLiteral("PRECOV");
                    restauraTabela = true;
                } else if (tinta) {
                    campo = QStringLiteral("VLRITE");
                }
            }
            // With a product discount and a plan that works with such discounts, the calculation
            // starts from the table price, not from a price that may already contain the discount
            // of the former plan.
            if (MudouPlano && Num(itens, "DESIDE") > 0 && Num(cab, "PLA_INDDES") > 0)
                campo = QStringLiteral("PRECOV");
            if (!FPedidoLido &&
                !MesmaTabela(CampoPedido(QStringLiteral("FILPRE")), CampoPedido(QStringLiteral("CODPRE")),
                             tabela.Filial, tabela.Codigo))
                LimpaPromocaoItem(&itens);
            // A promotion marked "X" in TEMDES is taken off first, so that AtualizaPreco decides
            // afresh whether one applies.
            if (!Igual(Txt(itens, "PROMOC"), "N") && Igual(Txt(itens, "TEMDES"), "X"))
                LimpaPromocaoItem(&itens);
            if (Igual(Txt(itens, "PROMOC"), "E")) {
                // A promotion of type "E" belonged to the former plan, so it is removed and the
                // line returns to PRECOV.
                campo = QStringLiteral("PRECOV");
                aviso =
                    QStringLiteral("O plano anterior era promocional. Os valores serão alterados para seus "
                                   "preços originais.");
                LimpaPromocaoItem(&itens);
            }
            // The base is read after the promotion was cleared above, since that may have changed
            // the line. A missing or null field counts as 0.
            const TField* base = itens.FindField(campo);
            // MudouPlano is passed as PrecoInformado: after a change of plan a tinta line keeps
            // the base price given here and does not take the table's.
            AtualizaPreco(Txt(itens, "FILMAT"), Txt(itens, "CODMAT"), int(Num(itens, "CODCOR")),
                          int(Num(itens, "CODTAM")), tabela.Filial, tabela.Codigo,
                          CampoPedido(QStringLiteral("FILPGT")), CampoPedido(QStringLiteral("CODPGT")),
                          CampoPedido(QStringLiteral("CODFIL")), Txt(itens, "TIPENT"),
                          base && !base->IsNull() ? base->AsFloat() : 0, Txt(itens, "PROMOC"),
                          Txt(itens, "FILLOT"), Txt(itens, "SEQLOT"), Num(itens, "DESIDE"),
                          Num(cab, "PLA_INDDES"), false, Txt(itens, "FILTIN"), Txt(itens, "SEQTIN"),
                          MudouPlano, QuantidadeGrade(*quantidades, itens));
            if (!MudouPlano) AtualizaDadosProdutoItem(tabela);
            // Anything that rounds to zero at four decimals has no price, and the line leaves the
            // document. The loop does not step on afterwards, because the following line has moved
            // into this place.
            if (R4(Num(itens, "VLRITE")) == 0) {
                aviso += QStringLiteral("A referência ") + Txt(itens, "REFPRO") +
                         QStringLiteral(" está com preço zerado e foi removida do orçamento") + CRLF;
                // As in ExcluiLinhas, an unchanged number and count show that the line is still
                // there. A pending edit is then cancelled, so that moving on does not store the
                // zero price.
                const int numite = int(Num(itens, "NUMITE"));
                const int antes = itens.RecordCount();
                DoExcluiItem();
                if (itens.RecordCount() == antes && !itens.Eof() && int(Num(itens, "NUMITE")) == numite) {
                    if (itens.State() == TDataSetState::dsEdit) itens.Cancel();
                    itens.Next();
                }
                continue;
            }
            // Written at the end, so that the price the calculation arrived at becomes the
            // reference for later changes made by the user.
            Define(itens, "OLD_VLRITE", Num(itens, "VLRITE"));
            if (itens.State() == TDataSetState::dsEdit) itens.Post();
            itens.Next();
        }
    } catch (...) {
        lembrada.Volta();
        throw;
    }
    // The table goes back only after the walk, because DoAlteraTabela may itself re-price all the
    // lines. It is skipped when the session already uses the former table.
    if (restauraTabela && !FTabelaPrecoAnterior.Filial.trimmed().isEmpty() &&
        !MesmaTabela(FTabelaPrecoAnterior.Filial, FTabelaPrecoAnterior.Codigo, Sessao->FilialPreco,
                     Sessao->CodigoPreco)) {
        Tela.DefineTexto(QStringLiteral("cb_TabPre"),
                         TabelaPrecos(FTabelaPrecoAnterior.Filial, FTabelaPrecoAnterior.Codigo));
        DoAlteraTabela(false);
    }
    // The remarks are gathered and shown once, after the walk, with no dialog in the middle of it.
    if (!aviso.isEmpty()) Mensagem(aviso, QStringLiteral("Aviso"), 1);
    bool repetida = ReferenciaRepetida;
    // CalculeTotal remembers and restores a line of its own, overwriting the number kept in the
    // form. The line the user was on comes back through lembrada just after.
    CalculeTotal(QString(), repetida);
    lembrada.Volta();
}

// The product data of the current line under the table in use: tax parameters, substitution,
// detail lines.
void TfrmOrder::AtualizaDadosProdutoItem(const TTabelaPreco& Tabela) {
    TDataSet& itens = dm.qr_Item;
    const QString filial = Tela.Valor(QStringLiteral("EditFilial"));
    // the line's product among the data read ahead for all lines, or read alone
    TDataSet* lida = FDadosPrecoLinhas
                         ? FDadosPrecoLinhas->Localiza(Txt(itens, "FILMAT"), Txt(itens, "CODMAT"),
                                                       int(Num(itens, "CODCOR")), int(Num(itens, "CODTAM")),
                                                       int(Num(itens, "CODMUL")))
                         : nullptr;
    if (!lida) {
        dm.AbreQueryDetalhePreco(filial, Tabela.Filial, Tabela.Codigo, int(Num(itens, "CODMUL")),
                                 CampoPedido(QStringLiteral("FILPGT")), CampoPedido(QStringLiteral("CODPGT")),
                                 Txt(itens, "FILMAT"), Txt(itens, "CODMAT"), int(Num(itens, "CODCOR")),
                                 int(Num(itens, "CODTAM")), filial,
                                 CampoPedido(QStringLiteral("EFAT_SIGEST")));
        // A product that is not found leaves the line exactly as it was, tax parameters included.
        if (dm.qr_DetalhePreco.IsEmpty()) return;
        lida = &dm.qr_DetalhePreco;
    }
    TDataSet& det = *lida;
    CopiaParametrosFiscaisItem(&itens, &det);
    Edita(itens);
    // The classes come from the product as just read, not from the line, because they may have
    // changed since the line was entered. The categories and the branch are the header's.
    const QString classes[] = {Txt(det, "CLASS1"),
                               Txt(det, "CLASS2"),
                               Txt(det, "CLASS3"),
                               Txt(det, "CLASS4"),
                               Txt(det, "DEPART"),
                               CampoPedido(QStringLiteral("CATEG1")),
                               CampoPedido(QStringLiteral("CATEG2")),
                               CampoPedido(QStringLiteral("CATEG3")),
                               CampoPedido(QStringLiteral("CODFIL"))};
    // Wrapped in a function so that the query runs only where no stored percentage is found.
    const auto substituicao = [&] {
        return PercentualSubstituicao(classes[0], classes[1], classes[2], classes[3], classes[4], classes[5],
                                      classes[6], classes[7], classes[8]);
    };
    double percentual;
    if (FDadosPrecoLinhas) { // read ahead: once for each set of classes
        // The separator is a control character that codes do not contain. Without it the classes
        // "1" and "23" would give the same key as "12" and "3".
        const QString chave = QStringList(std::begin(classes), std::end(classes)).join(QLatin1Char('\x1f'));
        auto guardado = FSubstituicoesLidas.constFind(chave);
        percentual = guardado != FSubstituicoesLidas.constEnd()
                         ? *guardado
                         : *FSubstituicoesLidas.insert(chave, substituicao());
    } else {
        percentual = substituicao();
    }
    Define(itens, "SUBTSF", percentual);
    // Only a line with detail rows passes its values on to them. It happens after the line's own
    // data is up to date.
    if (!Nulo(itens, "TIPDET"))
        ModificaDetalheItem(
            Txt(itens, "CODFIL"), Txt(itens, "NUMPED"), Txt(itens, "TIPPED"), int(Num(itens, "NUMITE")),
            Txt(itens, "FILMAT"), Txt(itens, "CODMAT"), int(Num(itens, "CODCOR")), int(Num(itens, "CODTAM")),
            Txt(itens, "FILTIN"), Txt(itens, "SEQTIN"), Num(itens, "VLRDES"), Num(itens, "DESRAT"),
            Num(itens, "VLRFRE"), Num(itens, "VLRSEG"), Num(itens, "VLRCUS"), Num(itens, "VLRENT"));
}

// ---- promotion quantities and limits ----

double TfrmOrder::QuantidadeVendidaPromocao(const QString& FILMAT, const QString& CODMAT, int CODCOR,
                                            int CODTAM, const QString& FILLOT, const QString& SEQLOT,
                                            const QString& CODFIL, const QString& TIPPED,
                                            const QString& NUMPED, const QDateTime& Inicio, int NUMITE,
                                            bool PorLote) {
    // The count is limited to the lot when the promotion was made for one and the line names it
    // fully. Otherwise all sales of the product count.
    const bool lote = PorLote && !FILLOT.trimmed().isEmpty() && !SEQLOT.trimmed().isEmpty();
    // The order and line parameters exist in the statement only when the order already has a
    // number, so they are bound under this same condition further down.
    const bool linha = !NUMPED.trimmed().isEmpty();
    TDataSet& q = dm.qr_TotVndCpm;
    auto& consulta = static_cast<TCustomQuery&>(q);
    consulta.Close();
    consulta.SQL.SetText(ConsultasPreco::QuantidadeVendidaPromocao(lote, linha));
    auto p = [&](const char* nome, const QVariant& v) {
        consulta.ParamByName(QLatin1String(nome))->SetValue(v);
    };
    p("FILMAT", FILMAT);
    p("CODMAT", CODMAT);
    p("CODCOR", CODCOR);
    p("CODTAM", CODTAM);
    // to the second, as the promotion's start is kept
    p("INICIO",
      QDateTime(Inicio.date(), QTime(Inicio.time().hour(), Inicio.time().minute(), Inicio.time().second())));
    if (lote) {
        p("FILLOT", FILLOT);
        p("SEQLOT", SEQLOT);
    }
    if (linha) {
        p("CODFIL", CODFIL);
        p("NUMPED", NUMPED);
        p("TIPPED", TIPPED);
        p("NUMITE", NUMITE);
    }
    consulta.Open();
    // No row and an empty sum both give 0. The line being priced is not added here; callers add
    // its quantity themselves.
    const double r = consulta.IsEmpty() ? 0 : Num(consulta, "QTDMOV");
    consulta.Close();
    return r;
}

double TfrmOrder::QuantidadeVendidaClienteMes(const QString& FILMAT, const QString& CODMAT, int CODCOR,
                                              int CODTAM, const QString& NUMPED, const QString& TIPPED,
                                              int NUMITE) {
    // Today's date is asked of the server, so a workstation with a wrong clock does not count the
    // sales of another month.
    const QDate hoje = AbreConsulta(Conexao(), {QStringLiteral("SELECT AGORA() AS DATHOR FROM DUAL")})
                           ->FieldByName(QStringLiteral("DATHOR"))
                           ->AsDateTime()
                           .date();
    const bool linha = !NUMPED.trimmed().isEmpty();
    TCustomQuery& q = dm.qr_UsoGeral;
    q.Close();
    q.SQL.SetText(ConsultasPreco::QuantidadeVendidaClienteMes(linha));
    auto p = [&](const char* nome, const QVariant& v) { q.ParamByName(QLatin1String(nome))->SetValue(v); };
    // The month runs from its first day to its last, both bound at 00:00. The number of days comes
    // from the calendar, so February needs no special case.
    p("INICIO", QDateTime(QDate(hoje.year(), hoje.month(), 1), QTime(0, 0)));
    p("FIM", QDateTime(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()), QTime(0, 0)));
    p("FILMAT", FILMAT);
    p("CODMAT", CODMAT);
    p("CODCOR", CODCOR);
    p("CODTAM", CODTAM);
    p("CODFIL", CampoPedido(QStringLiteral("CODFIL")));
    p("FILCLI", CampoPedido(QStringLiteral("FILCLI")));
    p("CODCLI", CampoPedido(QStringLiteral("CODCLI")));
    if (linha) {
        p("NUMPED", NUMPED);
        p("NUMITE", NUMITE);
    }
    Q_UNUSED(TIPPED);
    q.Open();
    const double r = q.IsEmpty() ? 0 : R4(Num(q, "QTDVENDA"));
    q.Close();
    return r;
}

void TfrmOrder::FichaItensExit(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("FichaItensExit"));
    // Runs when the user leaves the items tab, as by then the quantities of all lines are known.
    // With the grid disabled or the order in state "E" the prices are not touched.
    if (Tela.Habilitado(QStringLiteral("gd_Item")) &&
        CampoPedido(QStringLiteral("FLGEST")) != QLatin1String("E"))
        Aplica_PromocaoQuantidadeMinima();
}

void TfrmOrder::Aplica_PromocaoQuantidadeMinima() {
    TDataSet& itens = dm.qr_Item;
    // Without a change to the items there is nothing to decide again, so leaving the tab
    // repeatedly costs no queries.
    if (!FItensAlterados || PedidoFechadoPrecos() || !itens.Active()) return;
    TPassosLog passos(dm.Log(), QStringLiteral("Aplica_PromocaoQuantidadeMinima"));
    bool alterou = false;
    TDataSet& P = dm.qr_PrecoVenda;
    // Quantities are added up by product over the whole document, so that two lines of 5 can
    // together reach a promotion that asks for 10.
    const std::unique_ptr<TItensVendidosList> quantidades = QuantidadesPorProduto(&itens);
    {
        TControlesDesligados desligados(itens);
        TLinhaLembrada lembrada(*this);
        try {
            for (itens.First(); !itens.Eof(); itens.Next()) {
                // A tinta line without a promotion has its price from another source, and lines in
                // state "E" are not re-priced. Both are passed over before any query runs.
                if ((EhReferenciaTinta(Txt(itens, "REFPRO")) && Igual(Txt(itens, "PROMOC"), "N")) ||
                    Igual(Txt(itens, "FLGEST"), "E"))
                    continue;
                CarregaQueryPrecoVenda(Txt(itens, "FILMAT"), Txt(itens, "CODMAT"), int(Num(itens, "CODCOR")),
                                       int(Num(itens, "CODTAM")), CampoPedido(QStringLiteral("FILPRE")),
                                       CampoPedido(QStringLiteral("CODPRE")),
                                       CampoPedido(QStringLiteral("FILPGT")),
                                       CampoPedido(QStringLiteral("CODPGT")), Txt(itens, "FILLOT"),
                                       Txt(itens, "SEQLOT"), &P, CampoPedido(QStringLiteral("CODFIL")),
                                       Txt(itens, "TIPENT"), QuantidadeGrade(*quantidades, itens));
                P.Open();
                Edita(itens);
                // Like in TrocaTabela, this has to see the line's old PROMOC, so it precedes the
                // branches that rewrite it.
                AtualizaEstadoLinhaPromocao(P);
                TCampoAlteradoDesligado semRegras(*this);
                // A line marked "X" keeps price and promotion unless the setting is "T". Only its
                // margin and calculated fields are worked out again.
                const bool mantem = Igual(Txt(itens, "TEMDES"), "X") &&
                                    CampoPedido(QStringLiteral("CFG_DESCPMORD")) != QLatin1String("T");
                // The line had a promotion and the price read for the present quantity has none,
                // for instance after pieces were taken off. It goes back to the table price with
                // the table's discount.
                if (!mantem && !Igual(Txt(itens, "PROMOC"), "N") && Igual(Txt(P, "PROMOC"), "N")) {
                    alterou = true;
                    // With a PREORICAM above zero the price fields are left alone. The line still
                    // counts as changed, so the plan is calculated again.
                    if (!(Num(itens, "PREORICAM") > 0)) {
                        const double vp = ValorPercentual(Num(P, "INDDES"), Num(P, "DESIDE"));
                        const double preco = Num(P, "VLRITE");
                        Define(itens, "PROMOC", Txt(P, "PROMOC"));
                        Define(itens, "VLRITE", R4(preco * (1 - vp / 100)));
                        Define(itens, "OLD_VLRITE", R4(preco * (1 - vp / 100)));
                        Define(itens, "VLRENT", preco);
                        Define(itens, "DESIDE", Num(P, "DESIDE"));
                        Define(itens, "TAXDES", vp);
                        Define(itens, "VLRDES", R4(preco * vp / 100));
                        Define(itens, "TOTDES", R4(Num(itens, "QTDITE") * R4(preco * vp / 100)));
                        Define(itens, "PRECOV", Num(P, "PRECOV"));
                        Define(itens, "PRECOP", Nulo(P, "PRECOP") ? QVariant() : QVariant(Num(P, "PRECOP")));
                        LimpaPromocaoItem(&itens);
                    }
                } else if (!mantem) {
                    for (const char* c : {"TAXDES", "VLRDES", "TOTDES"})
                        Define(itens, c, 0.0);
                    double vendido = 0;
                    // The same count as in the other two pricing routines: what was sold since the
                    // promotion began, plus this line.
                    if (R4(Num(P, "QTDCPM")) > 0)
                        vendido = QuantidadeVendidaPromocao(
                                      Txt(itens, "FILMAT"), Txt(itens, "CODMAT"), int(Num(itens, "CODCOR")),
                                      int(Num(itens, "CODTAM")), Txt(itens, "FILLOT"), Txt(itens, "SEQLOT"),
                                      Txt(itens, "CODFIL"), Txt(itens, "TIPPED"), Txt(itens, "NUMPED"),
                                      P.FieldByName(QStringLiteral("DATCPM"))->AsDateTime(),
                                      int(Num(itens, "NUMITE")), !Nulo(P, "FILLOT") && !Nulo(P, "SEQLOT")) +
                                  Num(itens, "QTDITE");
                    if (!PrecoLinha::DentroDoLimite(Num(P, "QTDCPM"), Num(itens, "QTDITE"), vendido)) {
                        alterou = true;
                        // Above the limit the sale is made at the normal price, so the four price
                        // fields take PRECOV and the promotion marks are cleared.
                        for (const char* c : {"PRECOV", "PRECOP", "VLRITE", "VLRENT"})
                            Define(itens, c, Num(P, "PRECOV"));
                        Define(itens, "OLD_VLRITE", Num(P, "VLRITE"));
                        LimpaPromocaoItem(&itens);
                    } else if (!Igual(Txt(P, "PROMOC"), "N")) {
                        // A campaign is identified by FILCPM and SEQCPM together. A line that
                        // already has this same campaign keeps its price.
                        const bool mesma = Txt(itens, "FILCPM") == Txt(P, "FILCPM") &&
                                           Txt(itens, "SEQCPM") == Txt(P, "SEQCPM");
                        // The prices are compared as displayed, so a difference in decimals the
                        // user cannot see does not count as a change and does not set off a new
                        // plan calculation.
                        if (!mesma && itens.FieldByName(QStringLiteral("VLRITE"))->DisplayText() !=
                                          P.FieldByName(QStringLiteral("VLRITE"))->DisplayText()) {
                            alterou = true;
                            for (const char* c : {"VLRITE", "OLD_VLRITE", "VLRENT"})
                                Define(itens, c, Num(P, "VLRITE"));
                            Define(itens, "PROMOC", Txt(P, "PROMOC"));
                            Define(itens, "PRECOV", Num(P, "PRECOV"));
                            Define(itens, "PRECOP", Num(P, "PRECOP"));
                            CopiaMarcasPromocao(itens, P);
                        }
                        // Placed outside the price test on purpose of the state: even a line whose
                        // price stays was possibly opened by AtualizaEstadoLinhaPromocao and has
                        // to be reserved again.
                        if (R4(Num(P, "QTDCPM")) > 0 && !Igual(Txt(itens, "FLGEST"), "C"))
                            Define(itens, "FLGEST", QStringLiteral("R"));
                    } else {
                        LimpaPromocaoItem(&itens);
                    }
                }
                // Done for each line that was queried, also for those that keep their price,
                // because the margin depends on the quantity, which may have changed.
                CalculaMargemContribuicao(&itens, &P);
                CalculaCalcFields();
            }
        } catch (...) {
            lembrada.Volta();
            throw;
        }
        lembrada.Volta();
    }
    bool repetida = ReferenciaRepetida;
    // The totals are renewed in any case; the plan only if a price or promotion changed. The taxes
    // come last, when the totals and the plan are settled.
    CalculeTotal(QString(), repetida);
    if (alterou) {
        FPedidoAlterado = true;
        FRecalcularPlano = true;
        CalculaPlano();
    }
    CalculaImpostosComTotais(&dm.qr_Pedido, &dm.qr_Item, true, &dm.qr_Plano);
}

namespace {
// The order's lines as the promotional totals read them, kept across calls until a caller asks
// for them again (the lines may have changed).
struct TLinhaPromocao {
    QString FILMAT, CODMAT;
    int CODCOR = 0, CODTAM = 0;
    // VLRDES is not the line's field of that name but VLRITE minus VLRENT for one piece, so a
    // discount is negative: 90 against 100 gives -10.
    double QTDITE = 0, VLRDES = 0;
};
// These two live outside the form and outlast a single call or screen. After any change to the
// lines, the next call has to pass LimpaCache as true, or the old lines are counted.
std::vector<TLinhaPromocao> CacheItensPromocao;
TValoresSQL UltimosValoresSomaPmc;
} // namespace

void TfrmOrder::TotaisProdutoPromocao() {
    // The three results are dropped. What this overload leaves behind is the open qr_SomaPmc with
    // the sums for the order's present plan, on lines read afresh.
    double total = 0, promocao = 0, semDesconto = 0;
    TotaisProdutoPromocao(CampoPedido(QStringLiteral("FILPGT")), CampoPedido(QStringLiteral("CODPGT")), total,
                          promocao, semDesconto, true);
}

void TfrmOrder::TotaisProdutoPromocao(const QString& FILPGT, const QString& CODPGT, double& Total,
                                      double& Promocao, double& PromocaoSemDesconto, bool LimpaCache) {
    GravaLogPedido(QStringLiteral("TotaisProdutoPromocao"), QStringLiteral("1"));
    if (LimpaCache) CacheItensPromocao.clear();
    Promocao = PromocaoSemDesconto = 0;
    TDataSet& itens = dm.qr_Item;
    const bool semLinhas = !itens.Active() || itens.IsEmpty();
    if (CacheItensPromocao.empty() && !semLinhas) {
        TControlesDesligados desligados(itens);
        const TBookmark atual = itens.GetBookmark();
        for (itens.First(); !itens.Eof(); itens.Next()) {
            // Lines without a product and cancelled ones stay out of the sums.
            if (Txt(itens, "FILMAT").trimmed().isEmpty() || Igual(Txt(itens, "FLGEST"), "C")) continue;
            CacheItensPromocao.push_back(
                {Txt(itens, "FILMAT"), Txt(itens, "CODMAT"), int(Num(itens, "CODCOR")),
                 int(Num(itens, "CODTAM")), Num(itens, "QTDITE"),
                 Nulo(itens, "VLRDES") ? 0 : Num(itens, "VLRITE") - Num(itens, "VLRENT")});
        }
        if (itens.BookmarkValid(atual)) itens.GotoBookmark(atual);
    }
    if (semLinhas) {
        Total = 0;
        return;
    }
    // All lines were skipped, so there is nothing to send, and the promotional totals stay at the
    // 0 set above.
    if (CacheItensPromocao.empty()) return;
    const TTabelaPreco tabela = TabelaUtilizada();
    // the lines go as arrays: one text whatever the number of lines
    QVariantList filmat, codmat, codcor, codtam, qtdite, vlrdes;
    for (const TLinhaPromocao& l : CacheItensPromocao) {
        filmat << l.FILMAT;
        codmat << l.CODMAT;
        codcor << l.CODCOR;
        codtam << l.CODTAM;
        qtdite << l.QTDITE;
        vlrdes << l.VLRDES;
    }
    // The same list binds the parameters and serves to recognise a repeated question, so each
    // value that affects the result has to be in it.
    const TValoresSQL valores{{QStringLiteral("FILPRE"), tabela.Filial},
                              {QStringLiteral("CODPRE"), tabela.Codigo.trimmed().toInt()},
                              {QStringLiteral("FILPGT"), FILPGT},
                              {QStringLiteral("CODPGT"), CODPGT},
                              {QStringLiteral("FILPRO"), Sessao ? Sessao->FilialAtual : QString()},
                              {QStringLiteral("FILMAT"), filmat},
                              {QStringLiteral("CODMAT"), codmat},
                              {QStringLiteral("CODCOR"), codcor},
                              {QStringLiteral("CODTAM"), codtam},
                              {QStringLiteral("QTDITE"), qtdite},
                              {QStringLiteral("VLRDES"), vlrdes}};
    // Several campaigns can match one line, and the grouping joins them into one row with the
    // lowest promotional price. Without a campaign the minimum is null, the test "> 0" fails and
    // the normal price is used.
    const QString m = QStringLiteral("MIN(CPM.PRECOP)");
    // Price plus the IPI percentage, times the quantity, rounded to cents for each line: with 80,
    // 5 percent and 3 pieces, (80 + 4) * 3 = 252.
    const QString promocional =
        QStringLiteral("ROUND((%1 + %1 * COALESCE(IPI.RESIPI, 0) / 100) * ITE.QTDITE, 2)").arg(m);
    // The inner select gives one row per line. WITH ORDINALITY numbers the lines, so two equal
    // lines are not merged by the grouping. A line outside a promotion takes the table price plus
    // IPI and the unit difference: 100 with 10 percent, 2 pieces and -10 gives 220 - 20 = 200.
    // Products missing from the price table drop out through the inner join.
    const QStringList sql{
        QStringLiteral(
            "SELECT SUM(T.VLRTOT) AS VLRTOT, SUM(T.TOTPMC) AS TOTPMC, SUM(T.TOTPMCSEMDES) AS TOTPMCSEMDES"),
        QStringLiteral("  FROM (SELECT CASE WHEN %1 > 0 THEN %2").arg(m, promocional),
        QStringLiteral("               ELSE ROUND(((PRE.PRECOV + PRE.PRECOV * COALESCE(IPI.RESIPI, 0) / 100)"
                       " * ITE.QTDITE) + (ITE.VLRDES * ITE.QTDITE), 2) END AS VLRTOT,"),
        QStringLiteral("               CASE WHEN %1 > 0 THEN %2 END AS TOTPMC,").arg(m, promocional),
        QStringLiteral("               CASE WHEN %1 > 0 AND (MIN(CPM.TEMDES) = 'F' OR (MIN(CPM.TEMDES) = 'X'"
                       " AND MIN(CFG.DESCPMORD) = 'F')) THEN %2 END AS TOTPMCSEMDES")
            .arg(m, promocional),
        QStringLiteral("          FROM UNNEST(CAST(:FILMAT AS VARCHAR(3)[]), CAST(:CODMAT AS VARCHAR(5)[]),"
                       " CAST(:CODCOR AS NUMERIC[]), CAST(:CODTAM AS NUMERIC[]), CAST(:QTDITE AS NUMERIC[]),"
                       " CAST(:VLRDES AS NUMERIC[])) WITH ORDINALITY"
                       " AS ITE (FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRDES, NROITE)"),
        QStringLiteral("         INNER JOIN TT_PRE PRE ON PRE.FILMAT = ITE.FILMAT AND PRE.CODMAT = ITE.CODMAT"
                       " AND PRE.CODCOR = ITE.CODCOR AND PRE.CODTAM = ITE.CODTAM"),
        QStringLiteral("               AND PRE.FILPRE = :FILPRE AND PRE.CODPRE = :CODPRE"),
        QStringLiteral(
            "          LEFT OUTER JOIN TT_CPM CPM ON CPM.FILPRE = PRE.FILPRE AND CPM.CODPRE = PRE.CODPRE"
            " AND CPM.FILMAT = PRE.FILMAT AND CPM.CODMAT = PRE.CODMAT AND CPM.CODCOR = PRE.CODCOR"
            " AND CPM.CODTAM = PRE.CODTAM"),
        QStringLiteral("               AND (CPM.FILPRO IS NULL OR CPM.FILPRO = :FILPRO)"),
        QStringLiteral(
            "               AND ((CPM.FILPGT = :FILPGT AND CPM.CODPGT = :CODPGT) OR CPM.FILPGT IS NULL)"),
        QStringLiteral("               AND ") + ConsultasPreco::CampanhaEmVigor(),
        QStringLiteral("         INNER JOIN TT_GRA GRA ON GRA.FILMAT = PRE.FILMAT AND GRA.CODMAT = PRE.CODMAT"
                       " AND GRA.CODCOR = PRE.CODCOR AND GRA.CODTAM = PRE.CODTAM"),
        QStringLiteral(
            "         INNER JOIN TT_PRO PRO ON PRO.FILMAT = PRE.FILMAT AND PRO.CODMAT = PRE.CODMAT"),
        QStringLiteral("          LEFT OUTER JOIN TD_IPI IPI ON IPI.CODTAB = PRO.RESIPI"),
        QStringLiteral("         CROSS JOIN TT_CFG CFG"),
        QStringLiteral("         GROUP BY ITE.NROITE, ITE.QTDITE, PRE.PRECOV, ITE.VLRDES, IPI.RESIPI) T")};
    TCustomQuery& q = dm.qr_SomaPmc;
    // planned once: the lines go by their keys whatever their number, and planning it took
    // longer than running it
    q.PlanoUnico = true;
    // an unchanged statement with unchanged values is not run again
    if (!q.Active() || q.SQL.Text() != sql.join(QLatin1Char('\n')) || UltimosValoresSomaPmc != valores) {
        q.Close();
        q.SQL.SetText(sql.join(QLatin1Char('\n')));
        for (const auto& [nome, valor] : valores)
            q.ParamByName(nome)->SetValue(valor);
        q.Open();
        // Stored after the query has opened, so values whose statement failed are not taken for an
        // answer that is already at hand.
        UltimosValoresSomaPmc = valores;
    }
    Promocao = R4(Num(q, "TOTPMC"));
    PromocaoSemDesconto = R4(Num(q, "TOTPMCSEMDES"));
}

// ---- agreements, substitution, expenses and costs ----

bool TfrmOrder::AplicaAcordoComercial(TDataSet* Cabecalho, TDataSet* Linha) {
    // Without a quantity there is nothing to apply an agreement to, and the line is left
    // untouched, including the values of an earlier agreement.
    if (!(Num(*Linha, "QTDITE") > 0)) return false;
    TdmAchaAcordoComercial local(Conexao());
    // The shared search object is used when it exists; otherwise the local one serves for this
    // call.
    TdmAchaAcordoComercial& acordos = dmAchaAcordoComercial ? *dmAchaAcordoComercial : local;
    TAcordo acordo;
    const TLinhaAcordo linhaAcordo = LinhaAcordo(*Cabecalho, *Linha);
    // a customer without any agreement finds none (a missing customer or price is still told)
    const bool semAcordos = FClienteSemAcordos && !Txt(*Cabecalho, "FILCLI").trimmed().isEmpty() &&
                            !Txt(*Cabecalho, "CODCLI").trimmed().isEmpty() && linhaAcordo.ValorUnitario >= 0;
    // For a customer known to have no agreements the search is skipped and its "none" result is
    // used directly, which saves a query on each line of a re-pricing.
    const int status = semAcordos ? int(saNenhum)
                                  : acordos.EscolheAcordo(Txt(*Cabecalho, "FILCLI"),
                                                          Txt(*Cabecalho, "CODCLI"), linhaAcordo, acordo);
    Edita(*Linha);
    // The three agreement fields are cleared before the outcome is looked at, so that an agreement
    // that no longer applies does not remain on the line.
    for (const char* c : {"PERDXC", "VLRDXC", "FIXDXC"})
        Define(*Linha, c, 0.0);
    if (status != saAplicado) return false;
    Edita(*Cabecalho);
    // The header is marked as soon as an agreement is found, even if the quantity below does not
    // reach it. The method returns true in that case as well.
    Define(*Cabecalho, "TEM_ACORDO", QStringLiteral("T"));
    // The minimum is compared with the quantity: with a VlrVen of 10, a line of 5 pieces keeps its
    // price.
    if (Num(*Linha, "QTDITE") >= acordo.VlrVen) {
        const double a = R4(acordo.Acordo);
        // Runs the rule of the changed field by hand, so that the price and the other discount
        // fields follow. Callers may have the automatic reactions switched off, so simply writing
        // the field is not enough.
        auto regra = [&](const char* campo) {
            gd_ItemFieldChanged(Linha->FieldByName(QLatin1String(campo)));
        };
        if (acordo.TipAco == QLatin1String("P")) {
            Define(*Linha, "PERDXC", a);
            Define(*Linha, "TAXDES", a);
            regra("TAXDES");
        } else if (acordo.TipAco == QLatin1String("V")) {
            // The sign of the amount chooses the field: 5 goes to VLRDES_ACRE as 5, while -5 goes
            // to VLRDES_DESC as 5. The field written must be the one whose rule is run.
            Define(*Linha, "VLRDXC", a);
            if (a > 0) {
                Define(*Linha, "VLRDES_ACRE", a);
                regra("VLRDES_ACRE");
            } else {
                Define(*Linha, "VLRDES_DESC", -a);
                regra("VLRDES_DESC");
            }
        } else if (acordo.TipAco == QLatin1String("F")) {
            Define(*Linha, "FIXDXC", a);
            // Type "F" sets the price itself, so it is written to VLRITE and the discount follows
            // from that field's rule.
            Define(*Linha, "VLRITE", a);
            regra("VLRITE");
        }
        // The agreement's plan is offered only while the header has none. The question comes up at
        // the first line that qualifies; once accepted, FILPGT is filled and the next lines do not
        // ask.
        if (!acordo.FilPgtAcordo.trimmed().isEmpty() && !acordo.CodPgtAcordo.trimmed().isEmpty() &&
            Txt(*Cabecalho, "FILPGT").trimmed().isEmpty() &&
            Mensagem(QStringLiteral("Deseja informar o Plano do Acordo Comercial?"),
                     QStringLiteral("Confirmação"), 3) == mrYes) {
            Edita(*Cabecalho);
            Define(*Cabecalho, "FILCODPLA", acordo.FilPgtAcordo + acordo.CodPgtAcordo);
            Define(*Cabecalho, "FILPGT", acordo.FilPgtAcordo);
            Define(*Cabecalho, "CODPGT", acordo.CodPgtAcordo);
            Define(*Cabecalho, "EXPIROU", QStringLiteral("T"));
            // The plan is loaded after its codes are in the header, because the call itself does
            // not receive them.
            AtualizaPlano(false, true);
        }
    }
    return true;
}

namespace {
// The operational expense percentage of a product's classes under a price table at the branch:
// fixed (Tipo "F") or variable ("V").
std::unique_ptr<TQuery> ConsultaDespesa(TCustomConnection* Conexao, const QString& Tipo,
                                        const QString& FILPRE, const QString& CODPRE, const QString& CLASS1,
                                        const QString& CLASS2, const QString& CLASS3, const QString& CLASS4,
                                        const QString& DEPART, const QString& Filial) {
    // A blank code is passed as null and not as 0, so the database function can tell a missing
    // class from a class numbered zero.
    auto inteiro = [](const QString& t) {
        return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed().toInt());
    };
    // The query is created but not opened. CalculaDespesaOperacional opens it, while the reads
    // sent ahead take only its statement; both must have the same text and values to be matched.
    return CriaConsulta(Conexao,
                        {QStringLiteral("SELECT DespesaOperacional(:TIPO, :FILPRE, :CODPRE, :CLASS1, :CLASS2,"
                                        " :CLASS3, :CLASS4, :DEPART, :FILIAL) AS PERCEN FROM DUAL")},
                        {{QStringLiteral("TIPO"), Tipo},
                         {QStringLiteral("FILPRE"), FILPRE},
                         {QStringLiteral("CODPRE"), inteiro(CODPRE)},
                         {QStringLiteral("CLASS1"), inteiro(CLASS1)},
                         {QStringLiteral("CLASS2"), inteiro(CLASS2)},
                         {QStringLiteral("CLASS3"), inteiro(CLASS3)},
                         {QStringLiteral("CLASS4"), inteiro(CLASS4)},
                         {QStringLiteral("DEPART"), inteiro(DEPART)},
                         {QStringLiteral("FILIAL"), Filial}});
}

// The highest substitution percentage among the product's classifications and the customer's
// categories at the branch: one select per classification and category.
std::unique_ptr<TQuery> ConsultaSubstituicao(TCustomConnection* Conexao, const QString& CLASS1,
                                             const QString& CLASS2, const QString& CLASS3,
                                             const QString& CLASS4, const QString& DEPART,
                                             const QString& CATEG1, const QString& CATEG2,
                                             const QString& CATEG3, const QString& Filial) {
    // The order of this list sets the parameter numbers: CLASS1 is COD1 and CATEG3 is COD8. The
    // parameter names and the codes below must keep the same order, and a new column has to be
    // added to all three and to the loop's bound.
    const char* const colunas[] = {"CLASS1", "CLASS2", "CLASS3", "CLASS4",
                                   "DEPART", "CATEG1", "CATEG2", "CATEG3"};
    // one text for every line: built once
    static const QStringList texto = [&colunas] {
        QStringList partes;
        int n = 0;
        for (const char* coluna : colunas)
            partes << QStringLiteral(
                          "SELECT TSF.PERSUB FROM TT_TSF TSF WHERE TSF.%1 = :COD%2 AND TSF.CODFIL = :CODFIL")
                          .arg(QLatin1String(coluna))
                          .arg(++n);
        // UNION ALL is enough, since repeated percentages do not alter a maximum and the server is
        // spared the removal of duplicates.
        return QStringList{QStringLiteral("SELECT MAX(TAB.PERSUB) AS PERSUB "),
                           QStringLiteral("  FROM ( ") + partes.join(QStringLiteral(" UNION ALL ")),
                           QStringLiteral("       ) TAB ")};
    }();
    static const QString parametros[] = {
        QStringLiteral("COD1"), QStringLiteral("COD2"), QStringLiteral("COD3"), QStringLiteral("COD4"),
        QStringLiteral("COD5"), QStringLiteral("COD6"), QStringLiteral("COD7"), QStringLiteral("COD8")};
    const QString* codigos[] = {&CLASS1, &CLASS2, &CLASS3, &CLASS4, &DEPART, &CATEG1, &CATEG2, &CATEG3};
    TValoresSQL valores{{QStringLiteral("CODFIL"), Filial}};
    // Here a blank code becomes 0, unlike in ConsultaDespesa, where it becomes null.
    for (int n = 0; n < 8; ++n)
        valores.push_back({parametros[n], codigos[n]->trimmed().toInt()});
    return CriaConsulta(Conexao, texto, valores);
}
} // namespace

void TfrmOrder::AntecipaSubstituicao(TLeiturasJuntas& Juntas, const QString& CLASS1, const QString& CLASS2,
                                     const QString& CLASS3, const QString& CLASS4, const QString& DEPART,
                                     const QString& CATEG1, const QString& CATEG2, const QString& CATEG3,
                                     const QString& Filial) {
    // Sends the statement that PercentualSubstituicao opens later. Both take it from the same
    // function, so the question sent ahead is the one asked.
    Juntas.Acrescenta(ConsultaSubstituicao(Conexao(), CLASS1, CLASS2, CLASS3, CLASS4, DEPART, CATEG1, CATEG2,
                                           CATEG3, Filial));
}

double TfrmOrder::PercentualSubstituicao(const QString& CLASS1, const QString& CLASS2, const QString& CLASS3,
                                         const QString& CLASS4, const QString& DEPART, const QString& CATEG1,
                                         const QString& CATEG2, const QString& CATEG3,
                                         const QString& Filial) {
    auto q = ConsultaSubstituicao(Conexao(), CLASS1, CLASS2, CLASS3, CLASS4, DEPART, CATEG1, CATEG2, CATEG3,
                                  Filial);
    q->Open();
    // MAX returns a row even when nothing matches, with a null in it, and Num turns that into 0.
    // The result is then "no substitution".
    return q->IsEmpty() ? 0 : Num(*q, "PERSUB");
}

namespace {
// The least lines of each part when a document's reads go in parts.
constexpr size_t kLinhasPorParteLeituras = 10;
} // namespace

void TfrmOrder::AntecipaLeiturasPrecos(const TTabelaPreco& Tabela, bool DadosProduto,
                                       const TItensVendidosList& Quantidades, bool TrocaDeTabela) {
    TCustomConnection* c = Conexao();
    TDataSet& itens = dm.qr_Item;
    // Reading ahead only saves time: when this returns early, the loops that follow read the same
    // things one by one.
    if (!c || !FLeiturasAntecipadas || PedidoFechadoPrecos() || !itens.Active()) return;
    const QString filial = Tela.Valor(QStringLiteral("EditFilial"));
    std::vector<std::unique_ptr<TCustomQuery>> consultas; // hold the values until they are sent
    std::vector<TCustomConnection::TInstrucao> leituras;
    // Keeps the ownership in consultas and gives back a plain pointer for filling in. The pointer
    // stays valid when the vector grows, because the object itself does not move.
    auto nova = [&]() {
        auto q = std::make_unique<TUniQuery>();
        q->SetConnection(c);
        TUniQuery* r = q.get();
        consultas.push_back(std::move(q));
        return r;
    };
    const QString filcli = CampoPedido(QStringLiteral("FILCLI")),
                  codcli = CampoPedido(QStringLiteral("CODCLI"));
    TCustomQuery* acordos = nullptr;
    // One question for the whole document: does this customer have any agreement? If not, the
    // search on each line is saved.
    if (!filcli.trimmed().isEmpty() && !codcli.trimmed().isEmpty()) {
        consultas.push_back(
            CriaConsulta(c,
                         {QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM TT_DESXCLI"
                                         " WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI)"
                                         " THEN 1 ELSE 0 END AS TEM FROM DUAL")},
                         {{QStringLiteral("FILCLI"), filcli}, {QStringLiteral("CODCLI"), codcli}}));
        acordos = consultas.back().get();
        leituras.push_back(acordos->Instrucao());
    }
    // a line read ahead: not cancelled (the change of table prices cancelled lines as well)
    // and with its product
    const auto lida = [&] {
        return (TrocaDeTabela || !Igual(Txt(itens, "FLGEST"), "C")) &&
               !Txt(itens, "CODMAT").trimmed().isEmpty();
    };
    QSet<QString> substituicoes; // the sets of classes whose substitution percentage goes ahead
    // The walk leaves the data set at its end. The callers hold the current line and start their
    // own loop from the first one.
    for (itens.First(); !itens.Eof(); itens.Next()) {
        if (!lida()) continue;
        const QString FILMAT = Txt(itens, "FILMAT"), CODMAT = Txt(itens, "CODMAT");
        const int CODCOR = int(Num(itens, "CODCOR")), CODTAM = int(Num(itens, "CODTAM"));
        if (TrocaDeTabela) {
            // A change of table also renews the expenses, so the fixed and the variable percentage
            // are requested for each line.
            for (const char* tipo : {"F", "V"}) {
                consultas.push_back(ConsultaDespesa(c, QLatin1String(tipo), Tabela.Filial, Tabela.Codigo,
                                                    Txt(itens, "CLASS1"), Txt(itens, "CLASS2"),
                                                    Txt(itens, "CLASS3"), Txt(itens, "CLASS4"),
                                                    Txt(itens, "DEPART"), filial));
                leituras.push_back(consultas.back()->Instrucao());
            }
        }
        // Each caller has its own test for tinta products, and the one used here is the same as in
        // the code that will read the price. A line of that kind needs no price query.
        if (TrocaDeTabela ? !EhReferenciaTinta(Txt(itens, "REFPRO"))
                          : !EhProdutoTinta(FILMAT, CODMAT, CODCOR, CODTAM)) {
            TUniQuery* p = nova();
            // the change of table reads the sale price, the re-pricing the promotion
            PreparaConsultaPreco(!TrocaDeTabela, FILMAT, CODMAT, CODCOR, CODTAM, Tabela.Filial, Tabela.Codigo,
                                 CampoPedido(QStringLiteral("FILPGT")), CampoPedido(QStringLiteral("CODPGT")),
                                 Txt(itens, "FILLOT"), Txt(itens, "SEQLOT"), p,
                                 CampoPedido(QStringLiteral("CODFIL")), Txt(itens, "TIPENT"),
                                 QuantidadeGrade(Quantidades, itens));
            leituras.push_back(p->Instrucao());
        }
        if (DadosProduto) {
            // the substitution percentage by the product's classes, which the line read from
            // the same product (in the same round trip: a product whose classes changed since
            // reads its own afterwards), once for each set of classes
            const QString classes[] = {Txt(itens, "CLASS1"), Txt(itens, "CLASS2"), Txt(itens, "CLASS3"),
                                       Txt(itens, "CLASS4"), Txt(itens, "DEPART")};
            const QString chave =
                QStringList(std::begin(classes), std::end(classes)).join(QLatin1Char('\x1f'));
            // Lines with the same classes need the same percentage, so a document of fifty lines
            // in two sets of classes sends two of these statements.
            if (!substituicoes.contains(chave)) {
                substituicoes.insert(chave);
                consultas.push_back(ConsultaSubstituicao(
                    c, classes[0], classes[1], classes[2], classes[3], classes[4],
                    CampoPedido(QStringLiteral("CATEG1")), CampoPedido(QStringLiteral("CATEG2")),
                    CampoPedido(QStringLiteral("CATEG3")), CampoPedido(QStringLiteral("CODFIL"))));
                leituras.push_back(consultas.back()->Instrucao());
            }
        }
    }
    // The product data, the longest read, goes in three parts when the document is long, the
    // first with every other read, each sent as soon as it is made: the server reads the first
    // lines while the next parts are made, and the first lines are priced while it reads the
    // next ones.
    if (DadosProduto) {
        auto dados = std::make_unique<TDadosPrecoLinhas>(c, filial, Tabela.Filial, Tabela.Codigo, filial,
                                                         CampoPedido(QStringLiteral("EFAT_SIGEST")));
        const int linhas = itens.RecordCount();
        // Three parts are worth their extra trips from 30 lines on, which is three times the
        // minimum of ten. A shorter document goes in one piece.
        const int partes = !TrocaDeTabela && size_t(linhas) >= 3 * kLinhasPorParteLeituras ? 3 : 1;
        int linha = 0, parte = 1;
        for (itens.First(); !itens.Eof(); itens.Next(), ++linha) {
            if (parte < partes && linha >= linhas * parte / partes) {
                // A part can be empty when all its lines were passed over, and then there is no
                // statement to add.
                if (auto i = dados->FechaParte()) leituras.push_back(*i);
                if (!leituras.empty()) c->Antecipa(leituras);
                // What has been sent is taken off the list, so that the next part does not send it
                // a second time. The first part thus carries the prices and percentages gathered
                // above.
                leituras.clear();
                ++parte;
            }
            if (lida())
                dados->Acrescenta(Txt(itens, "FILMAT"), Txt(itens, "CODMAT"), int(Num(itens, "CODCOR")),
                                  int(Num(itens, "CODTAM")), int(Num(itens, "CODMUL")));
        }
        if (auto i = dados->FechaParte()) leituras.push_back(*i);
        // The form keeps the data for AtualizaDadosProdutoItem, which searches it line by line.
        // The caller clears it when its pass ends.
        FDadosPrecoLinhas = std::move(dados);
    }
    if (!leituras.empty()) c->Antecipa(leituras);
    if (acordos) {
        // Opened after the sending, so that the answer comes with the others and does not cost a
        // trip of its own.
        acordos->Open();
        FClienteSemAcordos = Num(*acordos, "TEM") == 0;
        acordos->Close();
    }
}

void TfrmOrder::CalculaDespesaOperacional(const QString& FILPRE, const QString& CODPRE, const QString& CLASS1,
                                          const QString& CLASS2, const QString& CLASS3, const QString& CLASS4,
                                          const QString& DEPART, const QString& Filial,
                                          double& PercentualFixo, double& PercentualVariavel) {
    GravaLogPedido(QStringLiteral("CalculaDespesaOperacional"), QStringLiteral("1"));
    // Fixed and variable are two separate questions to the same function. A null answer becomes 0
    // percent.
    auto valor = [&](const char* tipo) {
        auto q = ConsultaDespesa(Conexao(), QLatin1String(tipo), FILPRE, CODPRE, CLASS1, CLASS2, CLASS3,
                                 CLASS4, DEPART, Filial);
        q->Open();
        return Num(*q, "PERCEN");
    };
    PercentualFixo = valor("F");
    PercentualVariavel = valor("V");
}

void TfrmOrder::AntecipaDespesaOperacional(TLeiturasJuntas& Juntas, const QString& FILPRE,
                                           const QString& CODPRE, const QString& CLASS1,
                                           const QString& CLASS2, const QString& CLASS3,
                                           const QString& CLASS4, const QString& DEPART,
                                           const QString& Filial) {
    // One statement for each kind, with the same arguments CalculaDespesaOperacional will use.
    for (const char* tipo : {"F", "V"})
        Juntas.Acrescenta(ConsultaDespesa(Conexao(), QLatin1String(tipo), FILPRE, CODPRE, CLASS1, CLASS2,
                                          CLASS3, CLASS4, DEPART, Filial));
}

void TfrmOrder::CopiaDadosPreco(TDataSet* Item, TDataSet* Preco) {
    // The line must already be in edit or insert mode. This method does not start an edit, so that
    // a line just being looked at is not changed.
    if (!Item || !Preco ||
        (Item->State() != TDataSetState::dsEdit && Item->State() != TDataSetState::dsInsert))
        return;
    // The only field with a different name on the two sides: the price's PRECOV is kept as
    // PRE_PRECOV, apart from the line's own PRECOV. The rest are copied under the same names.
    Define(*Item, "PRE_PRECOV", Num(*Preco, "PRECOV"));
    for (const char* c : {"PRE_PERLUC", "PRE_PERLUCPRJ", "PRE_PEROPEFIX", "PRE_DESFIX", "PRE_LUCPRJ"})
        Define(*Item, c, Num(*Preco, c));
}

void TfrmOrder::CopiaDadosPreco() {
    CopiaDadosPreco(&dm.qr_Item, &dm.qr_Promocao);
}

void TfrmOrder::CalculaMargemContribuicao(TDataSet* Item, TDataSet* Preco) {
    if (!Item || (Item->State() != TDataSetState::dsEdit && Item->State() != TDataSetState::dsInsert)) return;
    // Without an open price row, the PRE_ values already on the line are used. The margin can so
    // be renewed after a change of quantity without another query.
    if (Preco && Preco->Active() && !Preco->IsEmpty()) CopiaDadosPreco(Item, Preco);
    // The percentage is the sum of expense and projected profit: 12 and 8 give 20. It does not
    // depend on the quantity.
    Define(*Item, "PERMCP", Num(*Item, "PRE_PEROPEFIX") + Num(*Item, "PRE_PERLUCPRJ"));
    // The amount is the same pair in money times the quantity: a profit of 5 and an expense of 3
    // for 2 pieces give 16.
    Define(*Item, "VLRMCP", R4((Num(*Item, "PRE_LUCPRJ") + Num(*Item, "PRE_DESFIX")) * Num(*Item, "QTDITE")));
}

void TfrmOrder::CalculaMargemContribuicao() {
    CalculaMargemContribuicao(&dm.qr_Item, &dm.qr_Promocao);
}

void TfrmOrder::VerificaEmbalagem(int CODTAM, int& CodigoBase, double& Fator) {
    TPassosLog passos(dm.Log(), QStringLiteral("VerificaEmbalagem"));
    // the sizes of the domain table are read once per screen: every line asks for its size
    if (const auto e = FEmbalagens.find(CODTAM); e != FEmbalagens.end()) {
        CodigoBase = e->second.first;
        Fator = e->second.second;
        return;
    }
    auto q = AbreConsulta(Conexao(),
                          {QStringLiteral("SELECT DSUB.CODSAL, SUB.FATCON FROM TD_SUB DSUB"
                                          " INNER JOIN TT_SUB SUB ON SUB.CODSUB = DSUB.CODTAB"
                                          " WHERE SUB.CODITE = :CODTAM")},
                          {{QStringLiteral("CODTAM"), CODTAM}});
    // A size without a conversion, or one whose CODSAL is 0, is its own base with factor 1.
    // Callers can multiply by the factor in every case.
    if (q->IsEmpty() || Num(*q, "CODSAL") == 0) {
        CodigoBase = CODTAM;
        Fator = 1;
    } else {
        CodigoBase = int(Num(*q, "CODSAL"));
        Fator = Num(*q, "FATCON");
    }
    // The answer "no conversion" is stored too. Otherwise the sizes without one would be asked for
    // again on each line.
    FEmbalagens[CODTAM] = {CodigoBase, Fator};
}

double TfrmOrder::VerificaCustoMedio(const QString& FilialReserva, const QString& Modo, const QString& FILMAT,
                                     const QString& CODMAT, int CODCOR, int CODTAM) {
    TPassosLog passos(dm.Log(), QStringLiteral("VerificaCustoMedio"));
    int base = CODTAM;
    double fator = 1;
    // Costs are looked up for the base size, so the size and the factor have to be settled before
    // the query.
    VerificaEmbalagem(CODTAM, base, fator);
    passos.Passo(QStringLiteral("2"));
    auto q = AbreConsulta(Conexao(),
                          {QStringLiteral("SELECT CustoMedio(:FILIAL, :FILMAT, :CODMAT, :CODCOR, :CODTAM,"
                                          " CAST(:TIPO AS NUMERIC), AGORA()) AS CUSMED FROM DUAL")},
                          {{QStringLiteral("FILIAL"), FilialReserva},
                           {QStringLiteral("FILMAT"), FILMAT},
                           {QStringLiteral("CODMAT"), CODMAT},
                           {QStringLiteral("CODCOR"), CODCOR},
                           {QStringLiteral("CODTAM"), base},
                           {QStringLiteral("TIPO"), Modo.trimmed().toInt()}});
    // The base size's cost is multiplied up to the size sold: a cost of 2.50 with a factor of 12
    // gives 30. A product without a cost gives 0.
    const double r = Num(*q, "CUSMED") * fator;
    passos.Passo(QStringLiteral("3"));
    return r;
}

void TfrmOrder::AjustaCustoEmbalagem(TDataSet* Item, const QString& Filial, const QString& FILMAT,
                                     const QString& CODMAT, int CODCOR, int CODTAM, const QString& FILPRE,
                                     int CODPRE) {
    GravaLogPedido(QStringLiteral("AjustaCustoEmbalagem"), QStringLiteral("1"));
    if (!Item) return;
    int base = CODTAM;
    double fator = 1;
    VerificaEmbalagem(CODTAM, base, fator);
    // The size is its own base, so the costs already on the line are right and no query is needed.
    if (base == CODTAM) return;
    auto q = AbreConsulta(Conexao(), {ConsultasPedido::CustosGrade()},
                          {{QStringLiteral("CODFIL"), Filial},
                           {QStringLiteral("FILPRE"), FILPRE},
                           {QStringLiteral("CODPRE"), CODPRE},
                           {QStringLiteral("FILMAT"), FILMAT},
                           {QStringLiteral("CODMAT"), CODMAT},
                           {QStringLiteral("CODCOR"), CODCOR},
                           {QStringLiteral("CODTAM"), base}});
    Edita(*Item);
    Define(*Item, "CUSPRO", Num(*q, "CUSPRO") * fator);
    // CUSMAR is rounded to four decimals before the factor is applied, CUSPRO is not rounded at
    // all: 1.23456 becomes 1.2346 and, with a factor of 12, 14.8152.
    Define(*Item, "CUSMAR", R4(Num(*q, "CUSMAR")) * fator);
}

QStringList TfrmOrder::ConsultaTiposEntrega() {
    return {QStringLiteral("SELECT TIPENT, DESENT, PRZENT, ENTATI, ENTFIL "), QStringLiteral("FROM TD_ENT ")};
}

void TfrmOrder::CarregaTiposEntrega() {
    TPassosLog passos(dm.Log(), QStringLiteral("CarregaTiposEntrega"));
    // Emptied first, so that loading the types again does not add them twice.
    FTiposEntrega.Clear();
    auto q = AbreConsulta(Conexao(), ConsultaTiposEntrega());
    for (q->First(); !q->Eof(); q->Next()) {
        auto* t = new TTipoEntrega(Txt(*q, "TIPENT"));
        t->Codigo = Txt(*q, "TIPENT");
        t->Descricao = Txt(*q, "DESENT");
        t->Ativo = Txt(*q, "ENTATI") == QLatin1String("T");
        // The delivery time is kept as a number and as text. The number is 0 both for a missing
        // time and for a time of zero; the text is empty in the first case and tells them apart.
        t->PrazoEntrega = int(Num(*q, "PRZENT"));
        t->PrazoEntregaTexto = Txt(*q, "PRZENT").trimmed();
        t->EntregaFilial = TTipoEntrega::ConverteEntregaFilial(int(Num(*q, "ENTFIL")));
        // The list gets the object under its code, which is the key for finding it later.
        FTiposEntrega.Adiciona(t, t->Codigo);
    }
}

bool TfrmOrder::ProdutoRepetido(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                const QString& Lote, TDataSet* Linhas) {
    if (!Linhas || !Linhas->Active()) return false;
    TControlesDesligados desligados(*Linhas);
    // The line being entered is itself among the rows, so one match is normal and only the second
    // one means the product is repeated.
    int conta = 0;
    for (Linhas->First(); !Linhas->Eof(); Linhas->Next()) {
        // Without a lot to compare, no row counts and the answer is false: the same product may
        // stand on several lines.
        if (Lote.trimmed().isEmpty()) continue;
        if (Txt(*Linhas, "FILMAT") != FILMAT || Txt(*Linhas, "CODMAT") != CODMAT ||
            int(Num(*Linhas, "CODCOR")) != CODCOR || int(Num(*Linhas, "CODTAM")) != CODTAM)
            continue;
        const QString lote = Txt(*Linhas, "NUMLOT");
        // A row of the same product that has neither quantity nor lot yet counts as well, since it
        // is the line still being filled in. One such row and one with the lot make 2, and the
        // product is repeated.
        if (lote == Lote || (Num(*Linhas, "QTDITE") == 0 && lote.isEmpty())) ++conta;
        if (conta > 1) return true;
    }
    return false;
}
