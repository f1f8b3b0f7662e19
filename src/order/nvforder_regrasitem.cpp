// The order screen's item rules: the one handler every edit of a line runs through (guards,
// the rules of the field, the derived values and the recalculations), the quantity rules, the
// price and discount rules, and the derived value fields of a line. The calculations are plain
// rules in NVURegrasQuantidade and NVURegrasPreco; this file reads the line into them, asks
// what they ask and writes the outcome back.

#include "order/NVURegrasPreco.h"
#include "order/NVURegrasQuantidade.h"
#include "order/NVUCamposPedido.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVULogPedido.h"
#include "order/nvforder.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGEREstoque.h"
#include "foundation/NVUFNGERExtenso.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"
#include "shell/NVUSessao.h"

#include <set>

namespace {

const QString kAviso = QStringLiteral("Aviso");

using CamposPedido::Edita;
using CamposPedido::Numero;
using CamposPedido::Texto;
using EdicaoCampos::Define;

// Returns null both for a closed dataset and for a field the dataset lacks, so callers test the
// pointer before using it.
TField* Campo(const TDataSet& ds, const char* nome) {
    return ds.Active() ? ds.FindField(QLatin1String(nome)) : nullptr;
}
// The conversion cuts the fraction off instead of rounding: 2.9 becomes 2. It suits keys and codes
// such as NUMITE or CODCOR, not quantities.
int Inteiro(const TDataSet& ds, const char* nome) {
    return int(Numero(ds, QLatin1String(nome)));
}
bool Editando(const TDataSet& ds) {
    return CamposPedido::EmEdicao(ds);
}
// Two decimals, the precision at which campaign prices are compared and the ISS deduction is
// stored.
double R2(double v) {
    return ArredondaDecimais(v, 2);
}
// Four decimals, the precision for comparing quantities and prices. Comparing rounded values keeps
// floating-point residue from counting as a change: a quantity of 0.00004 is treated as zero.
double R4(double v) {
    return ArredondaDecimais(v, 4);
}
// Exact, case-sensitive match against a short list. Field names reach it in upper case because
// gd_ItemFieldChanged converts them first, so the literals in the lists must be upper case too.
bool Um(const QString& nome, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes)
        if (nome == QLatin1String(n)) return true;
    return false;
}

// Takes a snapshot of the line for the price rules. The rules change the copy, and the row stays
// as it was until GravaValores runs. QTDITE, VLRENT, LOT_PERABA, VLRABA, UNI_VLRABA, PRECOINF and
// FIXDXC are inputs here that GravaValores does not write back.
RegrasPreco::TValores LeValores(const TDataSet& it) {
    RegrasPreco::TValores v;
    v.QTDITE = Numero(it, "QTDITE");
    v.VLRENT = Numero(it, "VLRENT");
    v.VLRITE = Numero(it, "VLRITE");
    v.TAXDES = Numero(it, "TAXDES");
    v.VLRDES = Numero(it, "VLRDES");
    v.VLRDES_DESC = Numero(it, "VLRDES_DESC");
    v.VLRDES_ACRE = Numero(it, "VLRDES_ACRE");
    v.TOTDES = Numero(it, "TOTDES");
    v.VLRCUS = Numero(it, "VLRCUS");
    v.VLRPGT = Numero(it, "VLRPGT");
    v.LOT_PERABA = Numero(it, "LOT_PERABA");
    v.VLRABA = Numero(it, "VLRABA");
    v.UNI_VLRABA = Numero(it, "UNI_VLRABA");
    v.PRECOINF = Texto(it, "PRECOINF");
    v.PERDXC = Numero(it, "PERDXC");
    v.VLRDXC = Numero(it, "VLRDXC");
    v.FIXDXC = Numero(it, "FIXDXC");
    return v;
}

// Writes the fields whose value differs from the line's.
void GravaValores(TDataSet& it, const RegrasPreco::TValores& v) {
    // The fields a price rule may change on the row. A rule that starts to change another member
    // of TValores needs an entry here, or its result is lost with the snapshot.
    const std::pair<const char*, double> campos[] = {
        {"VLRITE", v.VLRITE},           {"TAXDES", v.TAXDES},
        {"VLRDES", v.VLRDES},           {"VLRDES_DESC", v.VLRDES_DESC},
        {"VLRDES_ACRE", v.VLRDES_ACRE}, {"TOTDES", v.TOTDES},
        {"VLRCUS", v.VLRCUS},           {"VLRPGT", v.VLRPGT},
        {"PERDXC", v.PERDXC},           {"VLRDXC", v.VLRDXC}};
    for (const auto& [nome, valor] : campos) {
        const TField* f = Campo(it, nome);
        // A null field is written even when the new value is 0, since AsFloat reads null as 0 and
        // the comparison alone would leave it null. The comparison is exact, without rounding.
        if (f && (f->IsNull() || f->AsFloat() != valor)) Define(it, nome, valor);
    }
}

// Ends a run of the handler early: the refusal was shown and the row's change undone.
struct TFimRegras {};

// One run of the field handler on the current line: the steps in their order; a refusal
// throws TFimRegras.
class TRegrasCampo {
  public:
    // Binds to the item dataset, not to a row: when a step moves to another line, as creating a
    // new item can, the following steps work on that line.
    TRegrasCampo(TfrmOrder& f, const QString& nome) : f_(f), it_(f.dm.qr_Item), nome_(nome) {}

    void Executa();
    // Set by PrimeiraQuantidade and read by gd_ItemFieldChanged after the run, when the grid's
    // controls are back on.
    bool AbreObservacao = false;

  private:
    TfrmOrder& f_;
    TDataSet& it_;
    const QString nome_;
    // The softer of the two ways to refuse. ConfereValor and OutrosCampos leave a text here and
    // return, and Executa then calls Rejeita instead of Final. Recusa, by contrast, throws and
    // skips the remaining steps.
    QString rejeicao_;

    bool E(std::initializer_list<const char*> nomes) const { return Um(nome_, nomes); }
    // Marked noreturn because it ends in a throw, so code after a call to it can rely on the
    // refused condition being false.
    [[noreturn]] void Recusa(const QString& texto, int tipo);
    void Desfaz();
    void Guardas();
    void Valores();
    void PrecoDigitado();
    void Quantidade();
    void Multiplo(bool& comMultiplo);
    void Estoque();
    bool FaltaEstoque(const QString& Filial);
    void QuantidadeAlterada();
    void PrimeiraQuantidade();
    void RegraPreco(bool PreVenda);
    void RegrasValor();
    void ConfereValor();
    void OutrosCampos();
    void Rejeita();
    void Final();
};

// A refusal: the message, the row's change undone, the handler ends. A row being inserted is
// not thrown away with its change: its quantity and price go back to the accepted ones.
void TRegrasCampo::Recusa(const QString& texto, int tipo) {
    Mensagem(texto, kAviso, tipo);
    Desfaz();
    throw TFimRegras{};
}

// On an inserted row Cancel would remove the line itself, so quantity and price are put back from
// AUX_QTDITE and OLD_VLRITE and the derived values are worked out again from them. On an existing
// row Cancel drops the pending changes of the whole row, not just the edited field.
void TRegrasCampo::Desfaz() {
    if (it_.State() == TDataSetState::dsInsert) {
        Define(it_, "QTDITE", Numero(it_, "AUX_QTDITE"));
        Define(it_, "VLRITE", Numero(it_, "OLD_VLRITE"));
        f_.CalculaCalcFields();
    } else
        it_.Cancel();
}

// Runs the steps for one edited field. Guardas comes first so that a locked line is refused before
// a step writes to it. Valores and PrecoDigitado prepare the row, Quantidade handles QTDITE, and
// then either RegrasValor or OutrosCampos applies the field's rule. The rejection text they may
// leave decides between Rejeita and Final.
void TRegrasCampo::Executa() {
    Guardas();
    // delivery address cleared: its key goes too
    if (nome_ == QLatin1String("CHVEND") && Editando(it_) && Texto(it_, "CHVEND").trimmed().isEmpty()) {
        Define(it_, "FILEND", QVariant());
        Define(it_, "NUMEND", QVariant());
    }
    // Replication is switched off again when the document's own FLGEST is "C".
    if (nome_ == QLatin1String("REPLICAR") &&
        f_.CampoPedido(QStringLiteral("FLGEST")) == QLatin1String("C")) {
        Edita(it_);
        Define(it_, "REPLICAR", QStringLiteral("F"));
    }
    // Not tied to the edited field: under this session setting, an edit of a line with CONCLU "F"
    // and TIPPRO other than "0" moves its delivery type to "6". It precedes the rules, so those
    // that read TIPENT see the new type.
    if (Sessao && Sessao->UsaPAPHOTO && Texto(it_, "CONCLU") == QLatin1String("F") &&
        Texto(it_, "TIPPRO") != QLatin1String("0") && Texto(it_, "TIPENT") != QLatin1String("6")) {
        Edita(it_);
        Define(it_, "TIPENT", QStringLiteral("6"));
    }
    Valores();
    PrecoDigitado();
    if (nome_ == QLatin1String("QTDITE")) Quantidade();
    // These fields need a quantity to work with. The test comes after Quantidade and leaves QTDITE
    // out of the list, so typing the quantity itself is not refused here. Values already written
    // by the earlier steps are undone by Recusa.
    if (E({"TAXDES", "VLRDES", "VLRITE", "VLRCUS", "TOTDES", "MONTAR", "FILRES", "TARPREVIR", "COBRARVIR",
           "VLRDES_DESC", "VLRDES_ACRE", "NUMLOT"}) &&
        R4(Numero(it_, "QTDITE")) == 0)
        Recusa(QStringLiteral("É necessário informar primeiramente a quantidade do item."), 2);
    // A delivery type change counts as a value change once the line has a quantity, because it may
    // re-price the line. Without one it falls to OutrosCampos, which has no branch for it. QTDITE
    // also goes there without effect, its work being done in Quantidade.
    if (E({"TAXDES", "VLRDES", "TOTDES", "VLRCUS", "VLRITE", "VLRDES_DESC", "VLRDES_ACRE", "NUMLOT"}) ||
        (nome_ == QLatin1String("TIPENT") && Numero(it_, "QTDITE") > 0)) {
        Edita(it_);
        RegrasValor();
    } else
        OutrosCampos();
    // One or the other: Final would accept the new price and quantity as the values to go back to,
    // which must not happen to a rejected change.
    if (!rejeicao_.isEmpty())
        Rejeita();
    else
        Final();
    // Keeps the first 15 characters of NUMPEDCOM and the first 6 of ITEPEDCOM. A text within the
    // limit is not rewritten.
    if (nome_ == QLatin1String("NUMPEDCOM") || nome_ == QLatin1String("ITEPEDCOM")) {
        const int maximo = nome_ == QLatin1String("NUMPEDCOM") ? 15 : 6;
        const QString t = Texto(it_, nome_ == QLatin1String("NUMPEDCOM") ? "NUMPEDCOM" : "ITEPEDCOM");
        if (t.size() > maximo) {
            Edita(it_);
            Define(it_, nome_ == QLatin1String("NUMPEDCOM") ? "NUMPEDCOM" : "ITEPEDCOM", t.left(maximo));
        }
    }
    // Also reached after Rejeita, which returns normally, so the profitability columns follow the
    // restored price. A thrown refusal skips it. The permission is asked last, just for the fields
    // listed.
    if (E({"TAXDES", "VLRDES", "VLRITE", "VLRCUS", "TOTDES", "QTDITE", "FILRES", "TARPREVIR", "COBRARVIR",
           "VLRDES_DESC", "VLRDES_ACRE", "NUMLOT"}) &&
        f_.VerificaPermissaoLucratividade())
        f_.BuscarColunasLucratividade();
}

// The line may be changed at all: separation, received special order, cancelled line, printed
// quote, document with invoiced lines.
void TRegrasCampo::Guardas() {
    // The separation lookup runs only while the configuration is open and holds "F"; with another
    // setting a separated line passes this guard.
    if (f_.dm.qr_CFG.Active() && Texto(f_.dm.qr_CFG, "ALTERA_PRECO_ORC_SEPARADO") == QLatin1String("F") &&
        f_.VerRegSepara(Texto(it_, "CODFIL"), Texto(it_, "NUMPED"), Texto(it_, "TIPPED"),
                        Texto(it_, "NUMITE")))
        Recusa(QStringLiteral("Não é permitido alterar um item com separação."), 1);
    if (Texto(it_, "VINCULO_COMPRA") == QLatin1String("T"))
        Recusa(QStringLiteral(
                   "Não é permitido alterar um item com encomenda recebida. Apenas é permitido cancela-lo."),
               1);
    if (Texto(it_, "FLGEST") == QLatin1String("C"))
        Recusa(QStringLiteral("Não é permitido alterar um item cancelado."), 1);
    // This and the next guard depend on the state of the document rather than the line, so they
    // lock its lines alike.
    if (f_.OrcamentoImpresso) Recusa(QStringLiteral("Não é permitido alterar um item já impresso."), 1);
    if (!f_.FPedidoEditavel)
        Recusa(QStringLiteral("Não é permitido alterar orçamento que contenha algum item Faturado/Vendido."),
               1);
}

// A value of the line changed: the document is to be recalculated.
void TRegrasCampo::Valores() {
    // QTDITE is in this list, so the flags below are raised before the quantity or price has been
    // checked, and they stay raised if the edit is refused later.
    if (!E({"QTDITE", "VLRITE", "TAXDES", "VLRDES_DESC", "VLRDES_ACRE", "TOTDES", "VLRCUS"})) return;
    f_.FRecalcularPlano = true;
    f_.FPedidoAlterado = true;
    f_.FRecalcularCampanhas = true;
    f_.FRecalcularPromocoes = true;
    Edita(it_);
    // Reset first; PrecoDigitado sets it to "T" again when an authorised change of a campaign
    // price is accepted. Swapping the two steps would lose that mark.
    Define(it_, "PREMANCAM", QStringLiteral("F"));
    // A service line, TIPPRO "1", that lacks VLRENT or PRECOV has no complete reference price, so
    // its values are evened out by IgualaValoresItem and QTDENT follows the quantity.
    if (Texto(it_, "TIPPRO") == QLatin1String("1") &&
        !(Numero(it_, "VLRENT") > 0 && Numero(it_, "PRECOV") > 0)) {
        f_.IgualaValoresItem();
        Define(it_, "QTDENT", Numero(it_, "QTDITE"));
    }
}

// A typed price under the typed-price parameter, and the permissions of a campaign price.
void TRegrasCampo::PrecoDigitado() {
    if (E({"VLRITE", "VLRCUS"}) && f_.FPrecoInformado) {
        Edita(it_);
        // A typed total is turned into a unit price: 100 for a quantity of 4 gives 25. With a zero
        // quantity the division is skipped, and the quantity check in Executa refuses the edit
        // afterwards.
        if (nome_ == QLatin1String("VLRCUS") && R4(Numero(it_, "QTDITE")) != 0)
            Define(it_, "VLRITE", Numero(it_, "VLRCUS") / Numero(it_, "QTDITE"));
        f_.IgualaValoresItem();
        Define(it_, "PRECOINF", QStringLiteral("T"));
    }
    if (nome_ == QLatin1String("VLRITE") && Texto(it_, "TEMDES") == QLatin1String("X")) {
        // Compared at two decimals, so going from 10.00 to 10.004 is no change and asks for no
        // permission.
        const double antes = R2(Numero(it_, "OLD_VLRITE")), agora = R2(Numero(it_, "VLRITE"));
        if (antes == agora) return;
        const bool maior = antes < agora;
        // Raising and lowering a campaign price are separate permissions: 12.00 to 12.50 needs
        // 454, 12.50 to 12.00 needs 455.
        if (!f_.TemPermissao(maior ? 454 : 455)) Recusa(RegrasPreco::RecusaPrecoCampanha(maior), 1);
        Edita(it_);
        Define(it_, "PREMANCAM", QStringLiteral("T"));
    }
}

// ---- quantity ----

void TRegrasCampo::Quantidade() {
    f_.FTemItemTinta = f_.ExisteItemTinta();
    // FTemItemTinta has just been refreshed from the document, so this refusal applies to a
    // quantity change on whichever line is edited, as long as the document holds a paint item.
    if (f_.FTemItemTinta && f_.FTintasJaFabricadas)
        Recusa(
            QStringLiteral("Não é permitido alterar a quantidade de tintas quando as tintas do DAV já foram "
                           "enviadas para Fila de Dispensa."),
            1);
    // Stays false when the line has no sale multiple. When Multiplo sets it, the limits and the
    // stock question below are skipped.
    bool comMultiplo = false;
    Multiplo(comMultiplo);
    if (!comMultiplo) {
        // Collects what the limit rules need into plain values. DECIMA counts as allowing
        // fractions unless it is "F", so an empty field allows them.
        RegrasQuantidade::TLimites l;
        l.REFPRO = Texto(it_, "REFPRO");
        l.Decimal = Texto(it_, "DECIMA") != QLatin1String("F");
        l.QTDITE = Numero(it_, "QTDITE");
        l.LoteIndividual = Texto(it_, "PRO_LOTONL") == QLatin1String("T");
        l.VLRITE = Numero(it_, "VLRITE");
        l.Servico = Texto(it_, "TIPPRO") == QLatin1String("1");
        const QString limite = RegrasQuantidade::VerificaLimites(l);
        if (!limite.isEmpty()) Recusa(limite, 2);
        Estoque();
    }
    // OLD_QTDITE is filled by PrimeiraQuantidade, so zero here means the line has not had an
    // accepted quantity yet. AUX_QTDITE is a different mark: it moves with each accepted quantity
    // and is what a refusal returns to.
    if (R4(Numero(it_, "OLD_QTDITE")) != 0)
        QuantidadeAlterada();
    else
        PrimeiraQuantidade();
    f_.SugereSrvAdicionaisItem();
}

// The sale multiple. A quantity below it, or a suggestion declined, becomes the multiple and
// the line goes on with it as with any accepted quantity.
void TRegrasCampo::Multiplo(bool& comMultiplo) {
    using A = RegrasQuantidade::TMultiplo::TAcao;
    const double qtdmul = Numero(it_, "QTDMUL");
    const bool arredonda = f_.dm.qr_CFG.Active() && Texto(f_.dm.qr_CFG, "ARREDONDAM") == QLatin1String("T");
    // The rule only classifies the quantity and may propose another; asking the user and writing
    // to the row are done here.
    const auto m = RegrasQuantidade::VerificaMultiplo(Numero(it_, "QTDITE"), qtdmul, arredonda);
    if (m.Acao == A::SemMultiplo) return;
    comMultiplo = true;
    if (m.Acao == A::Insuficiente) {
        Mensagem(RegrasQuantidade::TextoInsuficiente(qtdmul), kAviso, 1);
        Edita(it_);
        Define(it_, "QTDITE", qtdmul);
    } else if (m.Acao == A::Sugere) {
        // The typed number is not kept in either case. With a multiple of 6 and a suggestion of
        // 12, yes stores 12 and no stores 6.
        const bool aceita =
            Mensagem(RegrasQuantidade::PerguntaSugestao(qtdmul, m.Sugestao), kAviso, 3) == mrYes;
        Edita(it_);
        Define(it_, "QTDITE", aceita ? m.Sugestao : qtdmul);
    }
    // Reads QTDITE from the row again, so the individual-lot rule judges the quantity after the
    // replacement above, not the one typed.
    const QString lote = RegrasQuantidade::RecusaLoteIndividualMultiplo(
        Numero(it_, "QTDITE"), qtdmul, Texto(it_, "PRO_LOTONL") == QLatin1String("T"));
    if (!lote.isEmpty()) Recusa(lote, 2);
}

// The stock at the reserve branch; a shortfall the user does not accept puts the accepted
// quantity back.
void TRegrasCampo::Estoque() {
    TSessao* s = Sessao;
    // Service lines have no stock to check, and without a session there are no settings to check
    // by.
    if (!s || Texto(it_, "TIPPRO") == QLatin1String("1")) return;
    if (s->ValidaEstoqueExterno && Texto(it_, "NUMFOR").trimmed().isEmpty()) return;
    // When this returns true the line's own stock is not tested. The call comes ahead of the
    // ValidaEstoqueOrder test, so it happens even with stock validation switched off.
    if (f_.CarregaComponentesItem(Texto(it_, "FILMAT"), Texto(it_, "CODMAT"), Inteiro(it_, "CODCOR"),
                                  Inteiro(it_, "CODTAM"), Texto(it_, "SEQTIN"), Texto(it_, "FILTIN"), true))
        return;
    if (!s->ValidaEstoqueOrder || Texto(it_, "VALEST") != QLatin1String("T") ||
        Texto(it_, "TIPENT") == QLatin1String("7"))
        return;
    // Enough stock ends the check silently, even when the reserve branch is blank; the branch is
    // only demanded once a shortfall is found.
    if (!FaltaEstoque(Texto(it_, "FILRES"))) return;
    Edita(it_);
    bool rejeita = false;
    if (Texto(it_, "FILRES").trimmed().isEmpty()) {
        Mensagem(
            QStringLiteral("É necessário escolher a filial de reserva para realizar o cálculo do estoque."),
            kAviso, 2);
        // Without a reserve branch there is no question to answer, so the quantity is rejected
        // outright. In the two cases below the user decides, and just an explicit mrNo rejects.
        rejeita = true;
    } else if (Inteiro(it_, "CODMUL") != 0)
        rejeita =
            Mensagem(QStringLiteral("Não existe estoque suficiente para esta quantidade neste produto em ") +
                         Texto(it_, "DESMUL") + QStringLiteral(". Continuar?"),
                     QStringLiteral("Confirmação"), 3) == mrNo;
    else
        rejeita = Mensagem(QStringLiteral("Não existe estoque suficiente para esta quantidade neste produto. "
                                          "Saldo Real: ") +
                               FormatFloat(QStringLiteral("###,##0.0000"), Numero(it_, "ESTOQUE")) +
                               QStringLiteral(". Continuar?"),
                           QStringLiteral("Confirmação"), 3) == mrNo;
    if (!rejeita) return;
    // Only the quantity goes back here, unlike Recusa, which undoes the row. No further message is
    // needed because the user has already been told.
    Define(it_, "QTDITE", Numero(it_, "AUX_QTDITE"));
    throw TFimRegras{};
}

// The stock of the line's product at the branch lacks for the document's demand of it.
bool TRegrasCampo::FaltaEstoque(const QString& Filial) {
    // Gathers three figures for the rule: what is pending, what the document asks of this product
    // at the branch, and the balance there. The rule takes them in the order balance, demand,
    // pending. They are all doubles, so the compiler would not notice a swap.
    const double pendente =
        RegrasQuantidade::Pendente(Numero(it_, "QTDENT_PEN"), Numero(it_, "QTDSAI_PEN"),
                                   f_.FConsideraEntradaPendente, f_.FConsideraSaidaPendente);
    // The quantity now on the row is passed in together with its line number, so the demand can
    // take the edit into account before the row is posted.
    const double demanda = f_.QuantidadeMesmoProduto(
        Texto(it_, "FILMAT"), Texto(it_, "CODMAT"), Inteiro(it_, "CODCOR"), Inteiro(it_, "CODTAM"), QString(),
        QString(), Numero(it_, "QTDITE"), Inteiro(it_, "NUMITE"), Inteiro(it_, "CODMUL"), Filial);
    // The document's own key goes along with the product and branch, so the balance is asked for
    // in the context of this order.
    const double saldo = SaldoDisponivelItem(
        f_.Conexao(), Texto(it_, "FILMAT"), Texto(it_, "CODMAT"), Inteiro(it_, "CODCOR"),
        Inteiro(it_, "CODMUL"), Inteiro(it_, "CODTAM"), Filial, Texto(it_, "NUMFOR"),
        f_.CampoPedido(QStringLiteral("CODFIL")), f_.CampoPedido(QStringLiteral("NUMPED")),
        f_.CampoPedido(QStringLiteral("TIPPED")), Sessao && Sessao->ValidaEstoqueExterno, false);
    return RegrasQuantidade::FaltaEstoque(saldo, demanda, pendente);
}

// Re-prices the line after its quantity changed.
void TRegrasCampo::RegraPreco(bool PreVenda) {
    // Lot lines settle the lot before the price, by the dialog or by a balance check, and are
    // re-priced with true. Other lines, and lot lines with delivery type "7", are re-priced with
    // false, unless the document is in state "C" or "X" or the line is cancelled.
    if (Texto(it_, "USALOT") == QLatin1String("T") && Texto(it_, "TIPENT") != QLatin1String("7")) {
        Edita(it_);
        if (PreVenda)
            f_.db_NUMLOTCustomDlg(QStringLiteral("db_NUMLOT"));
        else
            f_.VerificaSaldoLote(false);
        f_.AtualizaPrecoItemAtual(true);
    } else if (!Um(f_.CampoPedido(QStringLiteral("FLGEST")), {"C", "X"}) &&
               Texto(it_, "FLGEST") != QLatin1String("C"))
        f_.AtualizaPrecoItemAtual(false);
}

void TRegrasCampo::QuantidadeAlterada() {
    // Another line is still waiting for its quantity. This must stay ahead of the guard object
    // below, otherwise the refused quantity would be stored as accepted on the way out.
    if (!f_.ItemSemQuantidade.isEmpty())
        Recusa(QStringLiteral("É necessário informar primeiramente a quantidade do item: ") +
                   f_.ItemSemQuantidade,
               2);
    // the accepted quantity moves forward whatever happens below
    struct TAceita {
        // A scope guard: its destructor runs on a normal return as well as when TFimRegras is
        // thrown. Paths that call Desfaz restore the quantity first, so the restored number is
        // what gets stored. It acts on the row current at that moment, which after CriaNovoItem
        // can be the new line.
        TDataSet& it;
        ~TAceita() {
            // Desfaz may have cancelled the row, so an empty dataset has to be expected here.
            if (!it.Active() || it.IsEmpty()) return;
            Edita(it);
            Define(it, "AUX_QTDITE", Numero(it, "QTDITE"));
        }
    } aceita{it_};
    Edita(it_);
    // Promotion and campaign marks belong to the former quantity. They are cleared before the line
    // is re-priced and the campaigns are calculated again.
    Define(it_, "TEMDES", QStringLiteral("F"));
    Define(it_, "PROMOC", QStringLiteral("N"));
    const TRetChecaTinta tinta = f_.ChecaTinta(Texto(it_, "CODFIL"), Texto(it_, "NUMPED"),
                                               Inteiro(it_, "NUMITE"), Texto(it_, "TIPPED"));
    // A line whose paint production carries FLGORI "S" keeps its quantity: the change is undone
    // and the run ends, before services, totals or production are touched.
    if (tinta.Encontrado && tinta.FLGORI == QLatin1String("S")) {
        Mensagem(
            QStringLiteral("Item vinculado a uma produção de tinta. Não é permitido modificar a quantidade."),
            kAviso, 1);
        Desfaz();
        throw TFimRegras{};
    }
    f_.FTemItemTinta = f_.ExisteItemTinta();
    // The order matters: the derived fields are brought up to date first, since the tax
    // calculation receives this same row. Both lambdas capture by reference and so work on the
    // line current when they are called.
    auto totais = [&] {
        f_.CalculaCalcFields();
        f_.CalculaImpostosComTotais(&f_.dm.qr_Pedido, &it_, true, &f_.dm.qr_Plano);
        f_.FRecalcularPlano = true;
        f_.Renumera();
    };
    auto campanhas = [&] {
        f_.FRecalcularCampanhas = true;
        f_.CalculaCampanhaDeDescontos();
    };
    // With cbTipOrc other than "P" the line is changed in place: its additional services are
    // cancelled and summed again, totals and linked paint production follow the new quantity, and
    // then come price and campaigns. With "P" the line is replaced by a new one further down.
    if (f_.Tela.Valor(QStringLiteral("cbTipOrc")) != QLatin1String("P")) {
        f_.CancelaSrvAdicionalItem(Inteiro(it_, "NUMITE"), QString());
        f_.SomaSrvAdicionais();
        totais();
        if (tinta.Encontrado) f_.ModificaTinta(tinta.CODFIL, tinta.ID, Numero(it_, "QTDITE"));
        RegraPreco(false);
        campanhas();
        return;
    }
    if (Mensagem(QStringLiteral(
                     "Não é permitido alterar a quantidade deste item.\n\rEste item será cancelado e um "
                     "novo item será criado com esta quantidade."),
                 QStringLiteral("Confirmação"), 3) != mrYes) {
        // Declining does not throw. The method returns normally, so Executa goes on to its closing
        // steps with the quantity already restored.
        Desfaz();
        return;
    }
    Edita(it_);
    Define(it_, "REPLICAR", QStringLiteral("F"));
    // Must come before CriaNovoItem, while NUMITE still identifies the line being replaced.
    f_.CancelaSrvAdicionalItem(Inteiro(it_, "NUMITE"), QString());
    f_.SomaSrvAdicionais();
    f_.CriaNovoItem();
    totais();
    // For a paint reference a production record is inserted for the new item, with the paint data
    // read under the price table in use.
    if (f_.EhReferenciaTinta(Texto(it_, "REFPRO"))) {
        const TTabelaPreco tabela = f_.TabelaUtilizada();
        f_.InsereProducaoTinta(
            f_.CarregaDadosTinta(Texto(it_, "FILTIN"), Texto(it_, "SEQTIN"), tabela.Filial, tabela.Codigo));
    }
    RegraPreco(true);
    campanhas();
}

void TRegrasCampo::PrimeiraQuantidade() {
    Edita(it_);
    // Both marks start at the first quantity. From here on a nonzero OLD_QTDITE sends later edits
    // to QuantidadeAlterada, and AUX_QTDITE is the number a refusal returns to.
    Define(it_, "OLD_QTDITE", Numero(it_, "QTDITE"));
    Define(it_, "AUX_QTDITE", Numero(it_, "QTDITE"));
    Define(it_, "REPLICAR", QStringLiteral("F"));
    // The order number may still be pending while the line has no quantity, so it is settled
    // before the item is initialised and the totals are calculated.
    if (f_.NumeroPedidoPendente) f_.PreencheNumPed();
    f_.IniciaItem();
    f_.CalculaCalcFields();
    f_.CalculaImpostosComTotais(&f_.dm.qr_Pedido, &it_, true, &f_.dm.qr_Plano);
    f_.FRecalcularPlano = true;
    f_.Renumera();
    AbreObservacao = true;
    const bool porLote = Texto(it_, "USALOT") == QLatin1String("T");
    // A lot remembered by the screen is applied to the line without asking for it again.
    if (porLote && !f_.FLoteReferencia.trimmed().isEmpty()) {
        Edita(it_);
        Define(it_, "NUMLOT", f_.FLoteReferencia);
        Define(it_, "LOT_FILFOR", f_.FLoteFilFor);
        Define(it_, "LOT_CODFOR", f_.FLoteCodFor);
        const TTipoEntrega* t = f_.FTiposEntrega.Localiza(Texto(it_, "TIPENT"));
        // The lot's reserve branch is used only when the delivery type is known and does not fix a
        // branch itself. Where EntregaFilial is nonzero, SeguimentoTipoEntrega sets FILRES by the
        // type.
        if (t && t->EntregaFilial == 0 && !f_.FLoteFilRes.trimmed().isEmpty())
            Define(it_, "FILRES", f_.FLoteFilRes);
        f_.db_NUMLOTCustomDlg(QStringLiteral("gd_Item"));
    }
    if (porLote && Texto(it_, "TIPENT") != QLatin1String("7")) {
        // Opens the lot choice only when no lot was remembered; otherwise the dialog handler has
        // already run in the block above.
        if (f_.FLoteReferencia.trimmed().isEmpty()) f_.db_NUMLOTCustomDlg(QStringLiteral("db_NUMLOT"));
        f_.AtualizaPrecoItemAtual(true);
    } else if (!Um(f_.CampoPedido(QStringLiteral("FLGEST")), {"C", "X"}) &&
               Texto(it_, "FLGEST") != QLatin1String("C"))
        f_.AtualizaPrecoItemAtual(false);
    // The campaigns come after the pricing above, so they work on the price the line ended up
    // with.
    f_.FRecalcularCampanhas = true;
    f_.CalculaCampanhaDeDescontos();
    // The line is complete: new items may be inserted again and no line is waiting for a quantity.
    // The remembered lot is cleared so that the next line does not inherit it.
    f_.InsercaoItensPermitida = true;
    f_.ItemSemQuantidade.clear();
    f_.FLoteReferencia.clear();
    f_.FLoteFilFor.clear();
    f_.FLoteCodFor.clear();
    f_.FLoteFilRes.clear();
}

// ---- values ----

void TRegrasCampo::RegrasValor() {
    // Picks how the price is renewed: a lot or delivery type change has the form price the line
    // again, while a typed value goes through the plain price rules on a snapshot. ConfereValor
    // then checks the result in each case.
    if (nome_ == QLatin1String("NUMLOT")) {
        f_.db_NUMLOTCustomDlg(QStringLiteral("gd_Item"));
        // Lives until the end of this branch, so it covers the re-pricing but not the lot dialog,
        // which has run before it.
        TCampoAlteradoDesligado desligado(f_);
        f_.AtualizaPrecoItemAtual(true);
        f_.FRecalcularPlano = true;
    } else if (nome_ == QLatin1String("TIPENT")) {
        // A delivery type change re-prices the line only when the document's CFG_DESCPMORD is "T";
        // otherwise the present price is just checked.
        if (f_.CampoPedido(QStringLiteral("CFG_DESCPMORD")) == QLatin1String("T")) {
            TCampoAlteradoDesligado desligado(f_);
            f_.AtualizaPrecoItemAtual(false);
            f_.FRecalcularPlano = true;
        }
    } else {
        RegrasPreco::TValores v = LeValores(it_);
        // Taken from the row, because v may be changed by the rule below. Just its sign is used:
        // -5 passes false to AjustaAcordo, 0 and 5 pass true. For fields other than VLRDES_DESC
        // the amount read is VLRDES_ACRE.
        const double digitado =
            Numero(it_, nome_ == QLatin1String("VLRDES_DESC") ? "VLRDES_DESC" : "VLRDES_ACRE");
        RegrasPreco::AplicaCampo(nome_, v, f_.FTabelaAlterada);
        // The flag makes ConfereValor skip the payment plan's price policy for this run;
        // gd_ItemFieldChanged clears it at the start of the next one.
        if (RegrasPreco::AjustaAcordo(nome_, v, R4(digitado) >= 0)) f_.FAcordoAjustado = true;
        GravaValores(it_, v);
    }
    ConfereValor();
}

// The checks of the new price; a failed one leaves the rejection text.
void TRegrasCampo::ConfereValor() {
    const TDataSet& cab = f_.dm.qr_Pedido;
    const bool acordo = f_.ExisteAcordoItem();
    const QString promoc = Texto(it_, "PROMOC"), politica = Texto(cab, "PLA_PREINF");
    const QString temdes = Texto(it_, "TEMDES");
    // The checks form one chain, so a line gets the first that applies. A line outside promotion
    // under policy "M" or "F" ends here, even when the policy test inside is skipped.
    if (promoc == QLatin1String("N") && Um(politica, {"M", "F"})) {
        if (!f_.FAcordoAjustado && !f_.FDigitacaoRapida) {
            double referencia = Numero(it_, "PRECOV");
            // Paint is measured against the price of its own mixture under the current price table
            // instead of PRECOV.
            if (f_.EhProdutoTinta(Texto(it_, "FILMAT"), Texto(it_, "CODMAT"), Inteiro(it_, "CODCOR"),
                                  Inteiro(it_, "CODTAM"))) {
                const TTabelaPreco t = f_.TabelaUtilizada();
                referencia =
                    f_.CarregaDadosTinta(Texto(it_, "FILTIN"), Texto(it_, "SEQTIN"), t.Filial, t.Codigo)
                        .PrecoVenda;
            }
            rejeicao_ = RegrasPreco::PoliticaPlano(politica, Numero(it_, "VLRITE"), Numero(it_, "UNI_VLRABA"),
                                                   referencia);
        }
    } else if (promoc != QLatin1String("N") &&
               (temdes == QLatin1String("F") ||
                (temdes == QLatin1String("X") && Texto(cab, "CFG_DESCPMORD") == QLatin1String("F") &&
                 !f_.TemPermissao(455)))) {
        // Reached for a line in promotion whose TEMDES is "F", or is "X" while CFG_DESCPMORD is
        // "F" and the user lacks permission 455, the one for lowering a campaign price.
        rejeicao_ = RegrasPreco::RecusaPromocao(Numero(it_, "TAXDES"));
    } else if (R4(Numero(it_, "VLRITE")) <= 0) {
        rejeicao_ = QStringLiteral("Preço menor,ou igual a zero.");
    } else if (R4(Numero(it_, "VLRENT")) != 0) {
        // a line without a reference price has no discount to measure
        const double inddes = R4(Numero(cab, "PLA_INDDES"));
        // The maximum and the ideal discount are both adjusted by the plan's PLA_INDDES, so they
        // are measured on the same scale.
        const double maximo = f_.ValorPercentual(R4(f_.DescontoMaximoItem()), inddes);
        const double ideal = f_.ValorPercentual(R4(Numero(it_, "DESIDE")), inddes);
        // A zero rate may just mean that it was not worked out, so it is derived from the price
        // before its sign is tested.
        if (R4(Numero(it_, "TAXDES")) == 0) Define(it_, "TAXDES", RegrasPreco::TaxaDoPreco(LeValores(it_)));
        // A negative rate is a discount. Zero or a surcharge needs no confirmation, nor does a
        // line covered by an agreement.
        if (R4(Numero(it_, "TAXDES")) < 0 && !acordo) {
            const QString pergunta =
                RegrasPreco::PerguntaDesconto(Numero(it_, "VLRITE"), Numero(it_, "VLRENT"), maximo, ideal);
            // An empty question means there is nothing to confirm. Otherwise an answer other than
            // yes rejects the price.
            if (!pergunta.isEmpty() && Mensagem(pergunta, QStringLiteral("Aviso."), 3) != mrYes)
                rejeicao_ = QStringLiteral("Alteração de valor será cancelada.");
        }
    }
    f_.CalculaCalcFields();
    // Taxes are left alone for a rejected price, because Rejeita is about to put the accepted one
    // back.
    if (rejeicao_.isEmpty()) f_.CalculaImpostosComTotais(&f_.dm.qr_Pedido, &it_, true, &f_.dm.qr_Plano);
}

// ---- other fields ----

void TRegrasCampo::OutrosCampos() {
    if (nome_ == QLatin1String("MONTAR")) {
        if (!f_.Tela.Preferencia(QStringLiteral("miUsaMontagem"))) return;
        // Goes on only when assembly was chosen ("T" or "I") for a product whose PODEMT is "F".
        if (!Um(Texto(it_, "MONTAR"), {"T", "I"}) || Texto(it_, "PODEMT") != QLatin1String("F")) return;
        rejeicao_ = QStringLiteral("Este Produto não aceita montagem.");
        Edita(it_);
        Define(it_, "MONTAR", QStringLiteral("F"));
        // The box on the screen is cleared along with the field, so the two agree after the
        // rejection.
        f_.Tela.Marca(QStringLiteral("DBMONTAR"), false);
    } else if (nome_ == QLatin1String("FILRES")) {
        const QString filres = Texto(it_, "FILRES");
        if (!f_.TemPermissao(265) && filres != f_.Obtem_FilRes(Texto(it_, "TIPENT")))
            Mensagem(
                QStringLiteral("Usuário sem permissão [265] para selecionar filial para reserva.\n\rCaso "
                               "necessite alterar, será necessário a autorização do supervisor com esta "
                               "permissão."),
                kAviso, 2);
        if (filres != Texto(f_.dm.qr_fil, "CODFIL")) {
            // The document's own branch is not looked up. For a different one TIPCOM is read, and
            // "A", a wholesale branch, is refused with the row's change undone.
            auto q = AbreConsulta(f_.Conexao(),
                                  {QStringLiteral("SELECT TIPCOM FROM TD_FIL WHERE CODFIL = :CODFIL")},
                                  {{QStringLiteral("CODFIL"), filres}});
            if (!q->IsEmpty() && q->Fields(0)->AsString() == QLatin1String("A"))
                Recusa(
                    QStringLiteral("Não é possível selecionar uma Filial Atacadista como Filial de Reserva."),
                    2);
        }
        TSessao* s = Sessao;
        if (s && s->ValidaEstoqueOrder && Texto(it_, "VALEST") == QLatin1String("T") &&
            Texto(it_, "TIPENT") != QLatin1String("7") &&
            !f_.CarregaComponentesItem(Texto(it_, "FILMAT"), Texto(it_, "CODMAT"), Inteiro(it_, "CODCOR"),
                                       Inteiro(it_, "CODTAM"), Texto(it_, "SEQTIN"), Texto(it_, "FILTIN"),
                                       true)) {
            // Unlike the check made for a quantity, a shortfall here is only reported; the chosen
            // branch stays.
            if (FaltaEstoque(filres))
                Mensagem(
                    QStringLiteral("Não existe estoque suficiente para este produto nesta filial (filial "
                                   "reserva)."),
                    kAviso, 2);
        }
        f_.VerificaSaldoLote(false);
    } else if (nome_ == QLatin1String("TARPREVIR") || nome_ == QLatin1String("COBRARVIR")) {
        const bool prevista = nome_ == QLatin1String("TARPREVIR");
        const QString hora = Texto(it_, prevista ? "TARPREVIR" : "COBRARVIR").trimmed();
        // An empty hour is not invalid: nothing is converted or rejected.
        if (hora.isEmpty()) return;
        Edita(it_);
        if (MinutosValidos(hora)) {
            // The tidied text and the minutes derived from it are written together, TARPREVIR with
            // TARPRE and COBRARVIR with COBRAR, both from the same trimmed input.
            Define(it_, prevista ? "TARPREVIR" : "COBRARVIR", NormalizaHora(hora));
            Define(it_, prevista ? "TARPRE" : "COBRAR", HoraParaMinutos(hora));
            // An INSTAR of "T" is kept; another value becomes "U" once hours are entered or,
            // further down, TECEQP changes.
            if (Texto(it_, "INSTAR") != QLatin1String("T")) Define(it_, "INSTAR", QStringLiteral("U"));
        } else {
            rejeicao_ = prevista ? QStringLiteral("Hora inválida no campo Horas Previstas.")
                                 : QStringLiteral("Hora inválida no campo Horas Cobradas.");
            // Clears the text so the invalid hour does not stay on the line. The rejection text
            // then leads Executa to Rejeita.
            Define(it_, prevista ? "TARPREVIR" : "COBRARVIR", QString());
        }
    } else if (nome_ == QLatin1String("TECEQP")) {
        Edita(it_);
        if (Texto(it_, "INSTAR") != QLatin1String("T")) Define(it_, "INSTAR", QStringLiteral("U"));
    }
}

// The rejection text: shown, and the line goes back to its accepted quantity and price.
void TRegrasCampo::Rejeita() {
    Dialogs().MessageDlg(rejeicao_, QString(), TMsgDlgType::mtInformation, mbOK);
    // The restored values must be in place before CalculaCalcFields, which derives the other
    // fields from them. The row stays in edit rather than being cancelled, so changes to its other
    // fields survive.
    Edita(it_);
    Define(it_, "QTDITE", Numero(it_, "AUX_QTDITE"));
    Define(it_, "VLRITE", Numero(it_, "OLD_VLRITE"));
    f_.CalculaCalcFields();
    f_.Tela.AtualizaGrade(QStringLiteral("gd_Item"));
    f_.FRecalcularPlano = true;
}

// The service-tax fields, and the common recalculation of a changed quantity or price.
void TRegrasCampo::Final() {
    // A tax field ends in its own calculation only. The general recalculation at the end of the
    // chain is for the remaining fields, and only if price or quantity really moved.
    if (E({"PERINSS", "BASINSS"})) {
        f_.CalculaINSSItem();
    } else if (E({"PERIRRF", "BASIRRF"})) {
        f_.CalculaIRRFItem();
    } else if (nome_ == QLatin1String("PERDEDISS")) {
        Edita(it_);
        // The percentage gives the amount: 15 percent of a price of 200 is 30. With SITISS "I"
        // there is no deduction and both fields go to zero.
        if (Texto(it_, "SITISS") != QLatin1String("I"))
            Define(it_, "VLRDEDISS", R2(Numero(it_, "VLRITE") * Numero(it_, "PERDEDISS") / 100));
        else {
            Define(it_, "PERDEDISS", 0.0);
            Define(it_, "VLRDEDISS", 0.0);
        }
        f_.CalculaISSItem();
    } else if (nome_ == QLatin1String("VLRDEDISS")) {
        Edita(it_);
        // The reverse way: 30 on a price of 200 gives 15 percent. Requiring a price above zero
        // also protects the division; without one both fields are zeroed.
        if (Texto(it_, "SITISS") != QLatin1String("I") && Numero(it_, "VLRITE") > 0)
            Define(it_, "PERDEDISS", R2(Numero(it_, "VLRDEDISS") / Numero(it_, "VLRITE") * 100));
        else {
            Define(it_, "PERDEDISS", 0.0);
            Define(it_, "VLRDEDISS", 0.0);
        }
        f_.CalculaISSItem();
    } else if (E({"SITISS", "PERREDISS", "PERISS"})) {
        f_.CalculaISSItem();
    } else if (R4(Numero(it_, "VLRITE")) != R4(Numero(it_, "OLD_VLRITE")) ||
               R4(Numero(it_, "QTDITE")) != R4(Numero(it_, "AUX_QTDITE"))) {
        // Reached when price or quantity differs from the accepted value at four decimals, so
        // 10.00004 against 10 causes no recalculation.
        if (f_.FMostraServicos) f_.AjustaServicos(Inteiro(it_, "NUMITE"), true);
        Edita(it_);
        // The change is accepted here: these two fields become the values Recusa and Rejeita go
        // back to from now on.
        Define(it_, "AUX_QTDITE", Numero(it_, "QTDITE"));
        Define(it_, "OLD_VLRITE", Numero(it_, "VLRITE"));
        // For services the unit price is the base of both taxes, so it has to be written before
        // the INSS calculation below.
        if (Texto(it_, "TIPPRO") == QLatin1String("1")) {
            Define(it_, "BASINSS", Numero(it_, "VLRITE"));
            Define(it_, "BASIRRF", Numero(it_, "VLRITE"));
        }
        f_.CalculaINSSItem();
        f_.CalculaISSItem();
        f_.CalculaCalcFields();
        bool repetido = false;
        f_.CalculeTotal(QString(), repetido);
        f_.Tela.AtualizaGrade(QStringLiteral("gd_Item"));
        f_.FRecalcularPlano = true;
    }
}

// After a change of the line's delivery type: the reserve state of a quote-only line, and the
// reserve branch a delivery type fixes.
void SeguimentoTipoEntrega(TfrmOrder& f) {
    // Runs after the rules have finished and their control guard is gone, which is why it creates
    // its own guards before writing.
    TDataSet& it = f.dm.qr_Item;
    const QString tipent = Texto(it, "TIPENT");
    if (tipent == QLatin1String("6") && Sessao && Sessao->SempreReserva &&
        Sessao->SempreReservaExcetoApenasOrcamento && Texto(it, "FLGEST") == QLatin1String("R")) {
        TControlesDesligados controles(it);
        Edita(it);
        // Both the state and its remembered copy change, so the two do not differ afterwards.
        Define(it, "FLGEST", QStringLiteral("A"));
        Define(it, "OLD_FLGEST", QStringLiteral("A"));
    }
    const TTipoEntrega* t = f.FTiposEntrega.Localiza(tipent);
    // An unknown delivery type, or one that fixes no branch, leaves the reserve branch as it is.
    if (!t || t->EntregaFilial == 0) return;
    TControlesDesligados controles(it);
    // The field and its combo are released first, because a read-only field would not take the
    // branch written below.
    if (TField* c = Campo(it, "FILRES")) c->ReadOnly = false;
    f.Tela.Habilita(QStringLiteral("cb_Filres"), true);
    Edita(it);
    Define(it, "FILRES", f.Obtem_FilRes(tipent));
}

} // namespace

// Entry point for an edit in the item grid: runs the rules once for the changed field, then does
// the follow-ups that must wait for the grid's controls to be back. A refused edit gets none of
// these.
void TfrmOrder::gd_ItemFieldChanged(TField* Field) {
    if (!Field) return;
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    // The rules compare names exactly against upper-case literals, so a name in another case would
    // match none of them.
    const QString nome = Field->FieldName.toUpper();
    GravaLogPedido(QStringLiteral("gd_ItemFieldChanged: ") + nome, QStringLiteral("1"));
    // Cleared per edit, or an agreement adjusted by an earlier edit would keep switching off the
    // plan's price policy in ConfereValor.
    FAcordoAjustado = false;
    // Declared outside the block below because AbreObservacao is read after the control guard has
    // been released.
    TRegrasCampo regras(*this, nome);
    {
        // the rules' own writes do not reach the grid's field-changed event again
        TControlesDesligados controles(it);
        try {
            regras.Executa();
        } catch (const TFimRegras&) {
            // The user has already been informed, so the exception stops here. The guard is
            // released on the way out, and the closing log entry "2" is not written.
            return;
        }
    }
    if (nome == QLatin1String("TIPENT")) SeguimentoTipoEntrega(*this);
    if (regras.AbreObservacao && Tela.Preferencia(QStringLiteral("miObservItem")))
        Tela.Foca(QStringLiteral("re_Observ"));
    GravaLogPedido(QStringLiteral("gd_ItemFieldChanged: ") + nome, QStringLiteral("2"));
}

// Derives the dependent values of the current line from its basic ones and stores what changed.
// The rules call it after writing a quantity or price; it puts the row in edit and leaves it so.
void TfrmOrder::CalculaCalcFields() {
    TPassosLog passos(dm.Log(), QStringLiteral("CalculaCalcFields"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    Edita(it);
    // Must precede the snapshot, so that allowance values it leaves on the row are included in the
    // derivation.
    CalculaAbatimentoLote();
    RegrasPreco::TValores v = LeValores(it);
    RegrasPreco::Deriva(v);
    GravaValores(it, v);
}

// Another line became current: the banner and the product history's reference follow it, the
// services panel shows its services, and the controls that depend on the line are set for it.
void TfrmOrder::gd_ItemRowChanged(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("gd_ItemRowChanged"));
    Banner();
    TDataSet& it = dm.qr_Item;
    // An empty dataset passes this test. Its texts then read as empty, and the services filter
    // below covers that case with "0".
    if (!it.Active()) return;
    DefineParametroTela(Texto(it, "REFPRO"));
    ReadOnlyTIPPGT(Texto(it, "TIPPGT"), Texto(it, "FLGEST"));
    if (FMostraServicos && dm.qr_Servicos.Active()) {
        const QString numite = Texto(it, "NUMITE").trimmed();
        // A line without a number filters on "0" instead of an empty text, so the panel does not
        // go on showing the services of the line left behind.
        dm.qr_Servicos.SetFilter(
            QStringLiteral("SERITE = '%1'").arg(numite.isEmpty() ? QStringLiteral("0") : numite));
        dm.qr_Servicos.SetFiltered(true);
    }
    // Changing the delivery is offered only for a line in state "E" with delivery type "5" or "7".
    Tela.Habilita(QStringLiteral("btAlteraEntrega"),
                  Texto(it, "FLGEST") == QLatin1String("E") && Um(Texto(it, "TIPENT"), {"5", "7"}));
    // ReadOnly belongs to the field and not to the row, so it has to be set again for each line
    // that becomes current.
    if (TField* conclu = it.FindField(QStringLiteral("CONCLU")))
        conclu->ReadOnly = Texto(it, "TIPPRO") == QLatin1String("0");
    passos.Passo(QStringLiteral("2"));
    SaldoEstoque();
    passos.Passo(QStringLiteral("3"));
}
