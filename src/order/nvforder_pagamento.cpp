// The order screen's payment: the plan totals rule on the screen's data sets, the plan choice
// and the recalculation of the plan figures, the entry, instalment value and count typed by the
// user against the plan's limits, the instalment rows and their due dates, the means of payment
// of each instalment, the order's discount and surcharge, the totals check and the save
// options. The calculations themselves are the plain rules of NVUTotaisPlano and NVUParcelas.

#include "order/nvforder.h"
#include "order/NVUDescontoPedido.h"
#include "order/NVUDialogosLucratividade.h"
#include "order/NVUEdicaoCampos.h"
#include "order/nvdplanoseproduto.h"
#include "order/nvfordertela.h"
#include "order/NVUParcelas.h"
#include "order/NVUTotaisPlano.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "order/NVUArredonda.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

#include <cmath>

namespace {

using EdicaoCampos::Define;
using EdicaoCampos::Edita;
using EdicaoCampos::Num;
using EdicaoCampos::Txt;

using Arredonda::R2;
using Arredonda::R4;
// The literals passed here include messages with accented letters, so they are decoded as UTF-8
// and not by the Latin-1 rule of QLatin1String.
QString S(const char* c) {
    return QString::fromUtf8(c);
}
double N(const TDataSet& ds, const char* c) {
    return Num(ds, S(c));
}
QString T(const TDataSet& ds, const char* c) {
    return Txt(ds, S(c));
}
// Only the letter T, spaces around it ignored, counts as yes; an empty text or any other letter
// counts as no.
bool Sim(const TDataSet& ds, const char* c) {
    return T(ds, c).trimmed() == QLatin1String("T");
}
// A closed or empty data set, an unknown field and a null value all come back as an invalid QDate,
// so callers test isValid() or compare dates instead of checking the field themselves.
QDate Data(const TDataSet& ds, const char* c) {
    const TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(S(c)) : nullptr;
    return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}
QDate Hoje() {
    return Clock().Now().date();
}
// Dates are stored at midnight, so that two values of the same day compare equal. An invalid date
// stays an invalid QDateTime.
QDateTime SemHora(const QDate& d) {
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}
bool EmEdicao(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}
// A parameter set may leave a destination field unnamed; the figure is then simply not written.
// The data set is put in edit mode before the value is set, so callers need no Edit of their own.
void Grava(TDataSet& ds, const QString& campo, const QVariant& v) {
    if (campo.isEmpty()) return;
    Edita(ds);
    Define(ds, campo, v);
}
// The numbers of the messages: up to 15 significant digits, no thousands separator.
QString Numero(double v) {
    return FloatToStr(v);
}
const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");
const QString kConfirmacao = QStringLiteral("Confirmação");
const QString kAviso = QStringLiteral("Aviso");

// The option remembered by the OK button fits the document type.
bool OpcaoServe(const QString& tipo, int opcao) {
    if (tipo == QLatin1String("O"))
        return (opcao >= 1 && opcao <= 4) || (opcao >= 11 && opcao <= 13) || opcao == 17;
    if (tipo == QLatin1String("S")) return (opcao >= 5 && opcao <= 7) || opcao == 14;
    if (tipo == QLatin1String("P")) return opcao == 8 || opcao == 9;
    // A blank type, or a letter other than these three, restricts nothing, so the remembered
    // option stands until a type is known.
    return true;
}

} // namespace

// ---- plan totals ----

namespace {

// Walks the lines from the first, returning to the current one afterwards (also when a step
// fails), its controls disabled meanwhile; the line a caller remembered stays remembered.
template <class F> void PercorreItens(TfrmOrder& f, F&& Passo) {
    TDataSet& itens = f.dm.qr_Item;
    if (!itens.Active()) return;
    TControlesDesligados desligados(itens);
    // GuardaItemAtual and RestauraItemAtual share FNumiteAtual. A caller such as CalculaPlano may
    // already hold a line there, so its value is copied first and put back after the walk.
    const int lembrada = f.FNumiteAtual;
    f.GuardaItemAtual();
    auto volta = [&] {
        f.RestauraItemAtual();
        f.FNumiteAtual = lembrada;
    };
    try {
        // A return inside the step only ends the work on that line; the walk goes on with the
        // next. The step must not move the data set itself, or lines would be skipped or visited
        // twice.
        for (itens.First(); !itens.Eof(); itens.Next())
            Passo(itens);
    } catch (...) {
        volta();
        throw;
    }
    volta();
}

} // namespace

namespace {

// The plan's limits as the header holds them.
TotaisPlano::TLimites Limites(const TDataSet& cab) {
    TotaisPlano::TLimites l;
    l.ENTVLR = Sim(cab, "PLA_ENTVLR");
    l.PRIMIN = N(cab, "PLA_PRIMIN");
    l.PRIMAX = N(cab, "PLA_PRIMAX");
    l.DE1MIN = N(cab, "PLA_DE1MIN");
    l.DE1MAX = N(cab, "PLA_DE1MAX");
    l.PARMIN = int(N(cab, "PLA_PARMIN"));
    l.PARMAX = int(N(cab, "PLA_PARMAX"));
    return l;
}

} // namespace

// Builds the parameters for the header as the target: the plan's ideal figures come from its PLA_
// copies, the results go to its own fields. CampoValor names the field that receives the discount
// or surcharge. The callers then adjust the mode flags, and sometimes the rate and count, before
// passing the set to CalculeTotaisPlano. DataSet is a pointer to the live header, not a copy.
TParametrosTotaisPlano TfrmOrder::ParametrosPlanoPedido(const QString& CampoValor) {
    TDataSet& cab = dm.qr_Pedido;
    TParametrosTotaisPlano p;
    p.DataSet = &cab;
    p.DiasPrimeiro = int(N(cab, "PLA_PRAIDE"));
    p.Parcelas = int(N(cab, "PLA_PARIDE"));
    p.Entrada = N(cab, "PLA_PRIIDE");
    p.Percentual = N(cab, "PLA_DE1IDE");
    p.JurosTotal = Sim(cab, "PLA_JURTOT");
    p.EntradaValor = Sim(cab, "PLA_ENTVLR");
    p.CampoQtdPar = S("QTDPAR");
    p.CampoSinal = S("SINAL");
    p.CampoDatPri = S("DATPRI");
    p.CampoVlrPar = S("VLRPAR");
    p.CampoVlrDes = CampoValor;
    p.CampoTaxDes = S("TAXDES");
    p.CampoVlrDesDesc = S("VLRDES_DESC");
    p.CampoVlrDesAcre = S("VLRDES_ACRE");
    return p;
}

// Gathers the order's figures into a plain input, lets TotaisPlano::Calcula decide, and writes the
// result into the fields named by the parameters. The target may be the header or a row of the
// plan list. FTotaisPlanoCalculados reflects the last call only, and GeraParcelas does nothing
// while it is false; CalculaPlano therefore calculates the plan rows first and the header last.
bool TfrmOrder::CalculeTotaisPlano(const TParametrosTotaisPlano& p) {
    GravaLogPedido(S("CalculeTotaisPlano"), S("1"));
    FTotaisPlanoCalculados = false;
    TDataSet& ds = *p.DataSet;
    TDataSet& cab = dm.qr_Pedido;

    // the signed field holds a discount negative; the rule counts it positive in discount mode
    const bool assinado = p.CampoVlrDes.compare(QLatin1String("VLRDES"), Qt::CaseInsensitive) == 0;
    // In discount mode a VLRDES of -50 is read as 50 for the rule, and a result of 50 is written
    // back as -50. Other fields, and surcharge mode, use the factor 1.
    const double sinal = p.Desconto && assinado ? -1 : 1;
    TotaisPlano::TEntrada e;
    e.Desconto = p.Desconto;
    e.DiasPrimeiro = p.DiasPrimeiro;
    e.Parcelas = p.Parcelas;
    e.Entrada = p.Entrada;
    e.Percentual = p.Percentual;
    e.ValorDigitado = p.ValorDigitado;
    e.JurosTotal = p.JurosTotal;
    e.EntradaValor = p.EntradaValor;
    e.Automatico = p.Automatico;
    e.UsaCalcJurosII = p.UsaCalcJurosII;
    e.GerandoParcelas = FGerandoParcelas;
    // The stored count is an input only when the figures stand as they are or while the rows are
    // being generated from a count the user typed. Otherwise the automatic calculation does not
    // receive it.
    if (!p.Automatico || FGerandoParcelas) e.QtdParAtual = int(Num(ds, p.CampoQtdPar));
    TTotaisItens t = p.Totais;
    // With TotaisDosItens off the caller's totals are used as given. This lets CalculaPlano walk
    // the lines once and use the same sums for every plan in the list.
    if (p.TotaisDosItens) {
        t = TotaisItens();
        if (p.RecalculaPromocoes) {
            double total = t.Itens;
            // The promotion totals are asked for under the payment condition of the data set being
            // filled, so they follow its FILPGT and CODPGT. The items total passes through a local
            // variable and is then stored back.
            TotaisProdutoPromocao(T(ds, "FILPGT"), T(ds, "CODPGT"), total, t.Promo, t.PromoSemDesconto, true);
            t.Itens = total;
        }
    }
    e.Itens = t.Itens;
    e.Sub = t.Sub;
    e.IPIFrete = t.IPIFrete;
    e.Promo = t.Promo;
    e.PromoSemDesconto = t.PromoSemDesconto;
    // VLRSAD and VLRFRE belong to the order, so they are read from the header even when the target
    // is a row of the plan list.
    e.VLRSAD = N(cab, "VLRSAD");
    e.VLRFRE = N(cab, "VLRFRE");
    e.IdealEntrada =
        TotaisPlano::EntradaIdeal(N(cab, "TOTITE") + N(cab, "TOTSUB") + N(cab, "TOTVLRIPIFRE"),
                                  N(cab, "PLA_PRIIDE"), N(cab, "PLA_PARIDE"), Sim(cab, "PLA_ENTVLR"), false);
    if (p.Automatico && (FAplInssComoDescOrd || FAplIrrfComoDescOrd)) e.Retencoes = TotalRetencoes();
    e.PlanoPRIIDE = N(dm.qr_Plano, "PRIIDE");
    e.PlanoPARIDE = N(dm.qr_Plano, "PARIDE");
    if (!p.CampoDatPri.isEmpty()) e.DatPriAtual = Data(ds, p.CampoDatPri.toLatin1().constData());
    // Without the automatic mode the rule starts from the entry, instalment value and discount
    // already in the header. In automatic mode these inputs are not filled, since the plan decides
    // them.
    if (!p.Automatico) {
        e.SinalAtual = Num(cab, p.CampoSinal);
        e.VlrParAtual = Num(cab, p.CampoVlrPar);
        e.VlrDesAtual = sinal * Num(cab, p.CampoVlrDes);
    }
    e.Hoje = Hoje();

    const TotaisPlano::TResultado r = TotaisPlano::Calcula(e);
    for (const char* b : {"bt_DescExplicacao", "bt_Desc2Explicacao", "bt_AcrExplicacao", "bt_Acr2Explicacao"})
        Tela.Mostra(S(b), r.MostraExplicacao);
    // This clearing comes before the test of r.Calculado, so the split discount and surcharge
    // fields are emptied even when no figures are produced.
    if (!r.TemDesconto) {
        Grava(ds, p.CampoVlrDesDesc, 0.0);
        Grava(ds, p.CampoVlrDesAcre, 0.0);
    }
    // the rule leaves the rate as it stands, but a value of 0 has none
    const double taxa = r.VlrDes == 0 || p.CampoTaxDes.isEmpty() ? 0 : Num(cab, p.CampoTaxDes);
    // Leaving here keeps the target's count, entry, dates and values untouched, and the flag stays
    // false, which stops GeraParcelas from building rows on figures that were not calculated.
    if (!r.Calculado) return false;
    Grava(ds, p.CampoQtdPar, r.QtdPar);
    Grava(ds, p.CampoSinal, r.Sinal);
    // a document without a first date (none stored, none from its plan) keeps none
    Grava(ds, p.CampoDatPri, r.DatPri.isValid() ? QVariant(SemHora(r.DatPri)) : QVariant());
    Grava(ds, p.CampoVlrPar, r.VlrPar);
    Grava(ds, p.CampoVlrDes, sinal * r.VlrDes);
    Grava(ds, p.CampoTaxDes, R2(taxa));
    FTotaisPlanoCalculados = true;
    GravaLogPedido(S("CalculeTotaisPlano"), S("2"));
    return true;
}

// Answers for the plan on which qr_Plano is currently placed, so the caller must have located the
// plan first.
int TfrmOrder::FazDivide(int Parcelas) {
    GravaLogPedido(S("FazDivide"), S("1"));
    return TotaisPlano::FazDivide(Parcelas, N(dm.qr_Plano, "PRIIDE"), N(dm.qr_Plano, "PARIDE"));
}

// Both results are computed in one call: the rule's first argument selects the first instalment or
// the following ones. The unnamed parameters play no part in the result.
void TfrmOrder::CalcJuros(bool /*Primeiro*/, double Total, double D, double /*PromoSemDesconto*/,
                          int Parcelas, bool /*JurosTotal*/, bool EntradaValor, double Entrada,
                          double& Primeira, double& Segunda) {
    GravaLogPedido(S("CalcJuros"), S("1"));
    Primeira = TotaisPlano::CalcJuros(true, Total, D, Parcelas, EntradaValor, Entrada, false);
    Segunda = TotaisPlano::CalcJuros(false, Total, D, Parcelas, EntradaValor, Entrada, false);
}

// The same pair of results as CalcJuros, with the rule's last argument switched to its second form
// of calculation.
void TfrmOrder::CalcJuros_II(bool /*Primeiro*/, double Total, double D, double /*PromoSemDesconto*/,
                             int Parcelas, bool /*JurosTotal*/, bool EntradaValor, double Entrada,
                             double& Primeira, double& Segunda) {
    GravaLogPedido(S("CalcJuros_II"), S("1"));
    Primeira = TotaisPlano::CalcJuros(true, Total, D, Parcelas, EntradaValor, Entrada, true);
    Segunda = TotaisPlano::CalcJuros(false, Total, D, Parcelas, EntradaValor, Entrada, true);
}

// Sums the order's lines into nested totals: PromoSemDesconto is part of Promo, and Promo is part
// of Itens. Substitution and IPI with freight are summed apart. Lines whose FLGEST is C are left
// out of everything.
TTotaisItens TfrmOrder::TotaisItens() {
    TTotaisItens t;
    const bool semDescontoX = T(dm.qr_Pedido, "CFG_DESCPMORD").trimmed() == QLatin1String("F");
    PercorreItens(*this, [&](TDataSet& itens) {
        if (T(itens, "FLGEST") == QLatin1String("C")) return;
        // Each line is rounded to cents before it is added, so the sum is that of the rounded
        // lines. For example, 3 units at 10.50 with 1.50 of ISEICM give 30.00 when the entity is
        // exempt and 31.50 otherwise.
        const double lv =
            R2(N(itens, "QTDITE") * N(itens, "VLRITE") - (EntidadeIsentaICMS ? N(itens, "ISEICM") : 0));
        t.Itens += lv;
        t.Sub += N(itens, "VLRSUB");
        t.IPIFrete += N(itens, "VLRIPIFRE");
        const QString promoc = T(itens, "PROMOC").trimmed();
        if (promoc.isEmpty() || promoc == QLatin1String("N")) return;
        t.Promo += lv;
        const QString temdes = T(itens, "TEMDES").trimmed();
        // TEMDES F excludes the line from discounts by itself; X does so only when the order's
        // CFG_DESCPMORD is F. Any other mark leaves the promotional line open to discount.
        if (temdes == QLatin1String("F") || (temdes == QLatin1String("X") && semDescontoX))
            t.PromoSemDesconto += lv;
    });
    return t;
}

// ---- plan choice and recalculation ----

namespace {
// Puts the plan list on the given plan. False means that the list is closed or empty, or that it
// does not hold the plan; callers that go on to read plan fields rely on this positioning.
bool PosicionaPlano(TDataSet& plano, const QString& chave) {
    return plano.Active() && !plano.IsEmpty() && plano.Locate(QStringLiteral("FILCODPLA"), chave);
}
} // namespace

// Recalculates in a fixed order: item totals, the figures of each plan in the list, the header's
// figures, the due dates and rows, and last the grand total. It runs only when FRecalcularPlano
// was raised, as DoMudouPlano does, and lowers it at the end. The flexible interest warning is
// rearmed even when there is nothing to recalculate.
void TfrmOrder::CalculaPlano() {
    FAvisoJurosFlexiveis = false;
    if (!FRecalcularPlano) return;
    TPassosLog passos(dm.Log(), S("CalculaPlano"));
    TDataSet& cab = dm.qr_Pedido;
    try {
        bool repetida = false;
        passos.Passo(S("2"));
        // The item totals must be fresh before the comparison below, which decides from TOTITE
        // whether a stored document has changed.
        CalculeTotal(QString(), repetida);
        // lines or plan changed on a stored document: its instalments no longer pay it, so the
        // figures follow the plan from now on, as on a new document
        if (FFigurasArmazenadas && !FRecalculaPedido && cab.Active() && !cab.IsEmpty() &&
            (R2(N(cab, "TOTITE")) != FTotalItensArmazenado || T(cab, "FILCODPLA") != FPlanoArmazenado)) {
            FRecalculaPedido = true;
            FFigurasArmazenadas = false;
        }
        TDataSet& plano = dm.qr_Plano;
        if (plano.Active()) {
            passos.Passo(S("3"));
            TControlesDesligados semPlano(plano);
            TControlesDesligados semItens(dm.qr_Item);
            const int lembrada = FNumiteAtual;
            GuardaItemAtual();
            // The line found by GuardaItemAtual is kept in a local, because the calculations in
            // the loop may use FNumiteAtual as well. It is put back just before RestauraItemAtual,
            // and then the caller's own value returns.
            const int numite = FNumiteAtual;
            const TTotaisItens totais = TotaisItens();
            for (plano.First(); !plano.Eof(); plano.Next()) {
                TParametrosTotaisPlano p;
                p.DataSet = &plano;
                p.RecalculaPromocoes = true;
                p.DiasPrimeiro = int(N(plano, "PRAIDE"));
                p.Parcelas = int(N(plano, "PARIDE"));
                p.Entrada = N(plano, "PRIIDE");
                p.Percentual = N(plano, "DE1IDE");
                p.JurosTotal = Sim(plano, "JURTOT");
                p.EntradaValor = Sim(plano, "ENTVLR");
                p.CampoQtdPar = S("PED_QTDPAR");
                p.CampoSinal = S("PED_VLRENT");
                p.CampoDatPri = S("PED_DATPRI");
                p.CampoVlrPar = S("PED_VLRPAR");
                p.Automatico = true;
                p.UsaCalcJurosII = true;
                p.TotaisDosItens = false;
                p.Totais = totais;
                // Each row is edited and posted on its own, so the list shows the count, entry,
                // first date and instalment value this order would have under that plan.
                plano.Edit();
                CalculeTotaisPlano(p);
                plano.Post();
            }
            FNumiteAtual = numite;
            RestauraItemAtual();
            FNumiteAtual = lembrada;
        }
        passos.Passo(S("4"));
        // The loop has left the list past its last row. It must return to the order's plan,
        // because the calculation and the generation of rows read PRIIDE, PARIDE and PERIOD from
        // the current row.
        PosicionaPlano(plano, T(cab, "FILCODPLA"));
        if (cab.Active() && !cab.IsEmpty()) {
            passos.Passo(S("5"));
            // Read before CalculeTotaisPlano, which may write a new DATPRI; the comparison further
            // down needs the former date.
            const QDate datpri = Data(cab, "DATPRI");
            TParametrosTotaisPlano p = ParametrosPlanoPedido(S("VLRDES"));
            p.RecalculaPromocoes = true;
            // When this is false, as for a stored document whose figures still hold, the header's
            // own entry, count and values are fed back into the rule instead of being derived from
            // the plan.
            p.Automatico = FRecalculaPedido && !FAlteraFaturado;
            p.UsaCalcJurosII = false;
            p.TotaisDosItens = true;
            // a discount or surcharge the seller typed stays as typed over the new totals
            if (T(cab, "TIPDIG") == QLatin1String("P"))
                p.Percentual = N(cab, "TAXDIG");
            else if (T(cab, "TIPDIG") == QLatin1String("V"))
                p.ValorDigitado = R2(N(cab, "VLRDES"));
            CalculeTotaisPlano(p);
            passos.Passo(S("6"));
            // The OLD_ fields are the baseline against which the exit handlers detect typing.
            // Without this refresh, leaving a box after a recalculation would look like a change
            // made by the user.
            Edita(cab);
            Define(cab, "OLD_SINAL", N(cab, "SINAL"));
            Define(cab, "OLD_QTDPAR", N(cab, "QTDPAR"));
            Define(cab, "OLD_QTDPARENT", N(cab, "QTDPARENT"));
            Define(cab, "OLD_VLRPAR", R2(N(cab, "VLRPAR")));
            Define(cab, "OLD_VLRDES", N(cab, "VLRDES"));
            Define(cab, "OLD_TAXDES", N(cab, "TAXDES"));
            passos.Passo(S("7"));
            const double vlrdes = N(cab, "VLRDES");
            // A positive VLRDES is a surcharge, a negative one a discount kept positive in its own
            // field: -30 gives VLRDES_DESC 30 and VLRDES_ACRE 0. The rate of the opposite side is
            // cleared too, and zero changes none of these fields.
            if (R4(vlrdes) > 0) {
                Define(cab, "VLRDES_ACRE", vlrdes);
                Define(cab, "VLRDES_DESC", 0.0);
                Define(cab, "TAXDES_DESC", 0.0);
            } else if (R4(vlrdes) < 0) {
                Define(cab, "VLRDES_DESC", -vlrdes);
                Define(cab, "VLRDES_ACRE", 0.0);
                Define(cab, "TAXDES_ACRE", 0.0);
            }
            passos.Passo(S("8"));
            // a new first due date moves the second to the due date after it
            DefaultDatseg(Data(cab, "DATPRI") != datpri, false, SemHora(Data(cab, "DATPRI")));
            // FGerandoParcelas breaks a cycle: GeraParcelas can call AtualizaPlano, which comes
            // back here through DoMudouPlano. In that case the outer call builds the rows once
            // this recalculation is done.
            GeraParcelas(FRecalculaPedido && !FAlteraFaturado && !FGerandoParcelas, false, false, false,
                         true);
        }
    } catch (...) {
        // A failed run also lowers the request, so it is not repeated by the next call, and the
        // grand total is brought up to date before the error goes on to the caller.
        FRecalcularPlano = false;
        TotalGeralPedido();
        throw;
    }
    passos.Passo(S("9"));
    TotalGeralPedido();
    FRecalcularPlano = false;
    passos.Passo(S("10"));
}

// Applies the plan chosen in FILCODPLA: checks its validity, copies its terms into the header and,
// unless SemRecalculo is set, recalculates. It returns false only when the user declines an
// expired plan; an empty header or a plan absent from the list returns true with nothing applied.
bool TfrmOrder::AtualizaPlano(bool SemRecalculo, bool RecalculaPrecos) {
    FAvisoJurosFlexiveis = false;
    TDataSet& cab = dm.qr_Pedido;
    const QString chave = CampoPedido(S("FILCODPLA"));
    GravaLogPedido(S("AtualizaPlano: ") + chave, S("1"));
    TDataSet& plano = dm.qr_Plano;
    const bool achou = PosicionaPlano(plano, chave);
    if (!cab.Active() || cab.IsEmpty()) return true;
    const double calculado = R4(N(cab, "PLA_TOTITE_CALC"));
    // The same plan over the same item total was already applied, so the work is skipped. A
    // PLA_TOTITE_CALC of zero means no calculation was recorded. Orders with a NUMLOT or NUMBLO,
    // and a generation of rows in progress, always go through.
    if (calculado != 0 && T(cab, "PLA_CODIGO_CALC") == chave && calculado == R4(N(cab, "TOTITE")) &&
        T(cab, "NUMLOT").trimmed().isEmpty() && T(cab, "NUMBLO").trimmed().isEmpty() && !FGerandoParcelas)
        return true;
    if (!achou) return true;
    if (chave != T(cab, "PLA_CODIGO_CALC")) {
        // an empty validity reads as the earliest date: a plan without an end has expired
        const QDate hoje = Hoje(), minimo = Data(plano, "DATMIN"), maximo = Data(plano, "DATMAX");
        // Both ends of the validity are inclusive, so a plan whose last day is today is still
        // valid. An empty start sets no limit.
        const bool valido = (!minimo.isValid() || hoje >= minimo) && maximo.isValid() && hoje <= maximo;
        if (!valido && Mensagem(S("Este plano expirou, Continuar?"), kConfirmacao, 3) != mrYes) {
            // Declining restores the plan applied last in both places, the header and the list
            // position, so that later reads of the plan row match the header again.
            Edita(cab);
            Define(cab, "FILCODPLA", T(cab, "OLD_FILCODPLA"));
            PosicionaPlano(plano, T(cab, "OLD_FILCODPLA"));
            return false;
        }
    }
    Edita(cab);
    Define(cab, "FILPGT", T(plano, "FILPGT"));
    Define(cab, "CODPGT", T(plano, "CODPGT"));
    for (int i = 1; i <= 3; ++i)
        Define(cab, QStringLiteral("PLACT%1").arg(i),
               plano.FieldByName(QStringLiteral("CATEG%1").arg(i))->Value());
    // The header keeps its own copy of the plan's terms under the PLA_ prefix. The checks of
    // entry, discount and count read these copies and do not depend on where the plan list stands.
    // A column the list does not have is skipped.
    for (const char* c :
         {"DESPGT", "PRAIDE", "PARIDE", "PRIIDE", "DE1IDE", "JURTOT", "PREINF", "FLGESP", "ENTVLR",
          "PRIMIN", "PRIMAX", "PARMIN", "PARMAX", "DE1MIN", "DE1MAX", "VLRMIN", "VLRMAX", "DATMIN",
          "DATMAX", "PRAMIN", "PRAMAX", "PZOMAX", "PZOMIN", "JURFLX", "INDDES"})
        if (const TField* f = plano.FindField(S(c))) Define(cab, S("PLA_") + S(c), f->Value());
    if (Sim(cab, "TELEVE") && FObrigaTipPgtTeleve && !FMeioPgtOrcDesk) {
        const bool contaCorrente = Sim(plano, "USA_CONTACORRENTE");
        const QString tipccc = T(plano, "TIPCCC").trimmed();
        // The current account has precedence and sets TIPPAG to C, along with its code when the
        // plan names one.
        if (contaCorrente) {
            Define(cab, "TIPPAG", S("C"));
            if (!tipccc.isEmpty()) Define(cab, "CODCCC", tipccc);
        }
        // Reached without a current account, or with one that names no code. In the latter case C
        // gives way to B or P if the plan accepts them, and remains when it accepts neither.
        if (!contaCorrente || tipccc.isEmpty()) {
            if (Sim(plano, "USA_BOLETO"))
                Define(cab, "TIPPAG", S("B"));
            else if (Sim(plano, "USA_PARCELAABERTA"))
                Define(cab, "TIPPAG", S("P"));
        }
        HabilitaContaCorrente();
    }
    if (!SemRecalculo) {
        // Prices come before the recalculation, since the item totals that feed the plan figures
        // are made of them.
        if (RecalculaPrecos) AtualizaTodosPrecos(S("VLRITE"), true, true);
        DoMudouPlano();
    }
    Edita(cab);
    // The plan and total just used are recorded for the shortcut at the top. A zero total is not
    // recorded, because there zero stands for no calculation.
    if (R4(N(cab, "TOTITE")) != 0) {
        Define(cab, "PLA_CODIGO_CALC", chave);
        Define(cab, "PLA_TOTITE_CALC", N(cab, "TOTITE"));
    }
    // From here on this is the plan applied last: cb_PlanoCloseUp compares the choice with it, and
    // a declined plan falls back to it.
    Define(cab, "OLD_FILCODPLA", chave);
    return true;
}

// Adjusts the screen to the applied plan and then recalculates. It reads FILPGT, CODPGT and
// PLA_FLGESP from the header, so AtualizaPlano must have copied the plan's terms before.
void TfrmOrder::DoMudouPlano() {
    TPassosLog passos(dm.Log(), S("DoMudouPlano"));
    TDataSet& cab = dm.qr_Pedido;
    TDataSet& cfg = dm.qr_CFG;
    // The payment condition is compared as one text, branch plus code. The finance box shows only
    // for a condition other than the configured one, and only when it has something to offer.
    const QString consumidor = T(cfg, "VC_FILPGT") + T(cfg, "VC_CODPGT");
    const bool financeira =
        T(cab, "FILPGT") + T(cab, "CODPGT") != consumidor && !Tela.Itens(S("cb_Financeira")).isEmpty();
    Tela.Mostra(S("lb_Financeira"), financeira);
    Tela.Mostra(S("cb_Financeira"), financeira);
    const bool faturado = T(cab, "FLGEST") == QLatin1String("E");
    const bool especial = Sim(cab, "PLA_FLGESP");
    Tela.Habilita(S("ed_Entrada"), !faturado);
    // The count, the instalment value and the rows can be typed only under a plan marked FLGESP;
    // under the others they follow the plan. An order whose FLGEST is E keeps them closed in
    // either case.
    for (const char* c : {"ed_QtdParEnt", "ed_Vezes", "ed_Saldo"})
        Tela.Habilita(S(c), !faturado && especial);
    Tela.Habilita(S("grpCondicoes"), !faturado);
    Tela.DefineSomenteLeitura(S("gd_Parcelas"), faturado || !especial);
    for (const char* c : {"ed_DescontoPer2", "ed_Desconto2", "ed_AcrescimoPer2", "ed_Acrescimo2", "ed_Total"})
        Tela.Habilita(S(c), !faturado);
    if (faturado) Tela.Habilita(S("ed_Frete"), false);
    // CalculaPlano returns at once unless this flag is up, so it has to be raised immediately
    // before the call.
    FRecalcularPlano = true;
    CalculaPlano();
}

void TfrmOrder::cb_PlanoCloseUp(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), S("cb_PlanoCloseUp"));
    TDataSet& cab = dm.qr_Pedido;
    dm.qr_Cliente.Close();
    dm.qr_Cliente.ParamByName(S("FILPAR"))->SetAsString(T(cab, "FILCLI"));
    dm.qr_Cliente.ParamByName(S("CODPAR"))->SetAsString(T(cab, "CODCLI"));
    dm.qr_Cliente.Open();
    // the choice changed when the plan differs from the one applied last
    if (T(cab, "FILCODPLA") == T(cab, "OLD_FILCODPLA")) return;
    AtualizaPlano(false, false);
    FPedidoAlterado = true;
    // The taxes follow the plan because they are calculated from the header and lines as the plan
    // has left them. The means of payment come after it too, since they are filtered by the FILPGT
    // and CODPGT it copied.
    CalculaImpostosComTotais(&dm.qr_Pedido, &dm.qr_Item, true, &dm.qr_Plano);
    CarregaMeiosPagamentoPlano();
}

void TfrmOrder::cb_PlanoKeyDown(int& Key, Qt::KeyboardModifiers /*Shift*/) {
    GravaLogPedido(S("cb_PlanoKeyDown: ") + QString::number(Key), S("1"));
}

void TfrmOrder::cb_PlanoBeforeDropDown(const QString& /*Sender*/) {
    GravaLogPedido(S("cb_PlanoBeforeDropDown"), S("1"));
}

// Only an order paid in instalments has an ideal entry: a cash order is paid whole, as the plan
// totals rule takes it.
double TfrmOrder::EntradaIdeal() {
    const TDataSet& cab = dm.qr_Pedido;
    if (N(cab, "QTDPAR") <= 0) return 0;
    return TotaisPlano::EntradaIdeal(N(cab, "TOTITE") + N(cab, "TOTSUB") + N(cab, "TOTVLRIPIFRE"),
                                     N(cab, "PLA_PRIIDE"), N(cab, "PLA_PARIDE"), Sim(cab, "PLA_ENTVLR"),
                                     Sim(cab, "PLA_JURTOT"));
}

// Records the entry, instalment value, discount and rate as the accepted ones. RestauraValores
// brings back exactly these four, so the two must stay in step; the instalment counts are not
// among them.
void TfrmOrder::GuardaValoresPlano() {
    TDataSet& cab = dm.qr_Pedido;
    if (!cab.Active() || cab.IsEmpty()) return;
    Edita(cab);
    Define(cab, "OLD_SINAL", N(cab, "SINAL"));
    Define(cab, "OLD_VLRPAR", R2(N(cab, "VLRPAR")));
    Define(cab, "OLD_VLRDES", N(cab, "VLRDES"));
    Define(cab, "OLD_TAXDES", N(cab, "TAXDES"));
}

namespace {

// The current line's product under the order's price table, with its tint.
TProdutoPlanos ProdutoDaLinha(TfrmOrder& f) {
    const TDataSet& itens = f.dm.qr_Item;
    const TDataSet& cab = f.dm.qr_Pedido;
    TProdutoPlanos produto;
    produto.REFPRO = T(itens, "REFPRO").trimmed();
    produto.FILPRE = T(cab, "FILPRE");
    produto.CODPRE = T(cab, "CODPRE");
    produto.Pedido = true;
    // The tint test uses the trimmed reference. The customer categories are left unset here;
    // btPlanoClick adds them for its window.
    produto.Tinta = f.EhReferenciaTinta(produto.REFPRO);
    produto.FILTIN = T(itens, "FILTIN");
    produto.SEQTIN = T(itens, "SEQTIN");
    return produto;
}

} // namespace

// The line's total and the plan's percentage under each comparison plan: one unit of the line's
// product priced under every plan, the plans read for this line alone.
void TfrmOrder::CalculaPlan1Plan2() {
    GravaLogPedido(S("CalculaPlan1Plan2"), S("1"));
    if (!Sessao) return;
    const auto comparacao = [](const QString& p) {
        return !p.trimmed().isEmpty() && p.trimmed() != QLatin1String("0");
    };
    // A comparison plan that is blank or "0" is not configured. With neither configured, the
    // products and plans are not opened at all.
    if (!comparacao(Sessao->PlanoPagamento1) && !comparacao(Sessao->PlanoPagamento2)) return;
    TDataSet& itens = dm.qr_Item;
    if (!itens.Active() || itens.IsEmpty()) return;
    const TProdutoPlanos produto = ProdutoDaLinha(*this);
    TdmPlanoseProduto planos(Conexao());
    if (!planos.AbreProduto(produto, Sessao->FilialAtual)) return;
    const QStringList colunas = Tela.Colunas(S("gd_Item"));
    const TResultadoPlanos r = planos.CalculeTotal(
        true, produto.Tinta, produto.FILTIN, produto.SEQTIN, TituloColuna(colunas, S("VLRPGT1")),
        TituloColuna(colunas, S("VLRPGT2")), [this, &produto](const QString& FILTIN, const QString& SEQTIN) {
            return CarregaDadosTinta(FILTIN, SEQTIN, produto.FILPRE, produto.CODPRE).PrecoVenda;
        });
    // The line is posted only if this method opened the edit. When the user is in the middle of
    // editing it, the edit stays open and the new values join it.
    const bool editava = itens.State() != TDataSetState::dsBrowse;
    Edita(itens);
    Define(itens, "VLRPGT1", r.TotalPlano1);
    Define(itens, "VLRPGT2", r.TotalPlano2);
    Define(itens, "DES_VLRPGT1", r.PercentualPlano1);
    Define(itens, "DES_VLRPGT2", r.PercentualPlano2);
    if (!editava) itens.Post();
}

// The plans of the current line's product, in a window of its own.
void TfrmOrder::btPlanoClick(const QString& /*Sender*/) {
    GravaLogPedido(S("btPlanoClick"), S("1"));
    if (!dm.qr_Item.Active() || dm.qr_Item.IsEmpty()) return;
    TProdutoPlanos produto = ProdutoDaLinha(*this);
    const TDataSet& cab = dm.qr_Pedido;
    produto.CATEG1 = T(cab, "CATEG1");
    produto.CATEG2 = T(cab, "CATEG2");
    produto.CATEG3 = T(cab, "CATEG3");
    if (const auto& d = DialogosLucratividade().PlanosProduto) d(produto);
}

// ---- entry, instalment count and plan limits ----

bool TfrmOrder::CheckEntrada(double Valor) {
    // Only answers whether the entry is within the plan's limits. The exit handlers use the answer
    // to ask the user, who may still accept a value outside them.
    GravaLogPedido(S("CheckEntrada"), S("1"));
    const TDataSet& cab = dm.qr_Pedido;
    return TotaisPlano::EntradaNosLimites(Limites(cab), Valor, N(cab, "VLRTOT"), N(cab, "VLRTOTPAR"));
}

bool TfrmOrder::CheckDesconto(double Percentual) {
    GravaLogPedido(S("CheckDesconto"), S("1"));
    const TDataSet& cab = dm.qr_Pedido;
    // The base is the items less substitution, plus VLRSAD, less the promotional lines that admit
    // no discount.
    const double base = N(cab, "TOTITE") - N(cab, "TOTSUB") + N(cab, "VLRSAD") - N(cab, "TOTPRMSEMDES");
    return TotaisPlano::DescontoNosLimites(Limites(cab), Percentual, base);
}

double TfrmOrder::ValorSemJuros() {
    // The flexible interest in JURPAR belongs to single instalments, so it is taken off before the
    // total is split between the entry and the instalments.
    return N(dm.qr_Pedido, "VLRTOT") - N(dm.qr_Pedido, "JURPAR");
}

namespace {

// The signed value and rate split into their surcharge and discount parts; 0 changes neither.
void Separa(TDataSet& cab, const char* campo, const char* acre, const char* desc) {
    const double v = N(cab, campo);
    Edita(cab);
    if (R4(v) > 0) {
        Define(cab, acre, v);
        Define(cab, desc, 0.0);
    } else if (R4(v) < 0) {
        Define(cab, desc, -v);
        Define(cab, acre, 0.0);
    }
}
void SeparaValor(TDataSet& cab) {
    Separa(cab, "VLRDES", "VLRDES_ACRE", "VLRDES_DESC");
}
void SeparaTaxa(TDataSet& cab) {
    Separa(cab, "TAXDES", "TAXDES_ACRE", "TAXDES_DESC");
}

// With the manual calculation the typed figures stand and the difference becomes the
// discount (negative) or surcharge.
double DiferencaManual(const TDataSet& cab, int Parcelas) {
    // For example, 3 instalments of 100 plus an entry of 50 make 350. Against items of 330 and
    // freight of 10, without substitution, the result is 10, a surcharge; with instalments of 90
    // it is -20, a discount.
    return R4(R2(N(cab, "VLRPAR")) * Parcelas + N(cab, "SINAL") - (N(cab, "VLRFRE") + N(cab, "TOTITE")) -
              N(cab, "TOTSUB"));
}

// The previous entry, instalment value, discount and rate come back.
void RestauraValores(TDataSet& cab) {
    Edita(cab);
    Define(cab, "SINAL", N(cab, "OLD_SINAL"));
    Define(cab, "VLRPAR", R2(N(cab, "OLD_VLRPAR")));
    Define(cab, "VLRDES", N(cab, "OLD_VLRDES"));
    Define(cab, "TAXDES", N(cab, "OLD_TAXDES"));
}

// The discount percentage of the header's VLRDES on the items less substitution, services and
// promotional lines.
double PercentualDesconto(const TDataSet& cab, int Decimais) {
    const double d = N(cab, "TOTITE") - N(cab, "TOTSUB") + N(cab, "VLRSAD") - N(cab, "TOTPRM");
    const double v = N(cab, "VLRDES");
    // The result keeps the sign of VLRDES: a discount of -80 on a base of 800 gives -10. A zero
    // value or a zero base gives 0, which also avoids the division by zero.
    return R4(v) != 0 && R4(d) != 0 ? ArredondaDecimais(v * 100 / d, Decimais) : 0;
}

} // namespace

// A new entry keeps the total and spreads the rest over the instalments. With the manual
// calculation the typed figures stand and the difference goes to the discount. An entry the plan
// does not foresee needs the user's consent.
void TfrmOrder::ed_EntradaExit(const QString& /*Sender*/) {
    TDataSet& cab = dm.qr_Pedido;
    // A difference of up to 0.001 is not a change. Without this test, merely passing through the
    // box would calculate everything again.
    if (!EmEdicao(cab) || R4(std::fabs(N(cab, "OLD_SINAL") - N(cab, "SINAL"))) <= 0.001) return;
    TPassosLog passos(dm.Log(), S("ed_EntradaExit"));
    const double sinal = N(cab, "SINAL");
    // The entry must lie between zero and the total without interest. Outside this range it is
    // refused without a question, since the plan's limits are checked only for an entry that
    // passes.
    bool aceito = R4(sinal) <= R4(ValorSemJuros() + 0.001) && R4(sinal) >= 0;
    if (aceito && !CheckEntrada(sinal))
        aceito =
            Mensagem(S("O valor da entrada está fora") + CR + S("dos limites para este plano, Continuar?"),
                     kConfirmacao, 3) == mrYes;
    if (aceito) {
        const int qtd = int(N(cab, "QTDPAR"));
        if (Sessao && Sessao->ConfManual) {
            Define(cab, "VLRDES", DiferencaManual(cab, qtd));
            Define(cab, "VLRTOTPAR", R2(N(cab, "TOTITE") - N(cab, "TOTSUB") + N(cab, "VLRDES")));
        } else {
            const double resto = ValorSemJuros() - sinal;
            // The instalment is rounded and the entry absorbs the leftover cents. With a total of
            // 1000, an entry of 100 and 7 instalments, 900 / 7 gives 128.57, and the entry becomes
            // 1000 - 899.99 = 100.01. With no instalments the entry becomes the whole total.
            const double parcela = resto != 0 && qtd != 0 ? R2(resto / qtd) : 0;
            Define(cab, "VLRPAR", parcela);
            Define(cab, "SINAL", R2(ValorSemJuros() - qtd * parcela));
        }
        if (!CheckDesconto(PercentualDesconto(cab, 4)))
            aceito = Mensagem(PerguntaDescontoForaDosLimites, kConfirmacao, 3) == mrYes;
        if (aceito)
            GuardaValoresPlano();
        else
            RestauraValores(cab);
        SeparaValor(cab);
        // The third argument asks for new values on the existing rows, so the due dates the user
        // arranged are kept while the number of rows still matches.
        GeraParcelas(true, false, true, false, false);
        // Taken again after the rows, so the next comparison starts from whatever the header holds
        // at this point.
        GuardaValoresPlano();
        SeparaTaxa(cab);
    } else {
        Define(cab, "SINAL", N(cab, "OLD_SINAL"));
    }
    TotalGeralPedido();
}

// The mirror of ed_EntradaExit: here the instalment value is typed and the entry is what remains
// of the total. Splitting the signed discount and updating the grand total happen even when the
// value did not change.
void TfrmOrder::ed_SaldoExit(const QString& /*Sender*/) {
    TDataSet& cab = dm.qr_Pedido;
    if (!EmEdicao(cab)) return;
    TPassosLog passos(dm.Log(), S("ed_SaldoExit"));
    if (R4(std::fabs(N(cab, "OLD_VLRPAR") - N(cab, "VLRPAR"))) > 0.001) {
        const int qtd = int(N(cab, "QTDPAR"));
        bool aceito = true;
        if (Sessao && Sessao->ConfManual) {
            Define(cab, "VLRDES", DiferencaManual(cab, qtd));
            Define(cab, "VLRTOTPAR", R2(N(cab, "VLRDES") + N(cab, "TOTITE")));
        } else {
            const double semJuros = ValorSemJuros();
            // With a total of 1000 and 3 instalments of 300 the entry becomes 100. Instalments of
            // 340 would need an entry of -20, so the value is refused and the previous one
            // returns.
            const double entrada = R2(semJuros - qtd * N(cab, "VLRPAR"));
            if (qtd == 0 || R4(entrada) > R4(semJuros + 0.001) || R4(entrada) < 0)
                aceito = false;
            else if (N(cab, "PLA_PRIMIN") > 0 && !CheckEntrada(entrada))
                aceito = Mensagem(S("Com esta Alteração, o valor da  entrada") + CR +
                                      S("fica fora dos limites para este plano"),
                                  kConfirmacao, 3) == mrYes;
            if (aceito)
                Define(cab, "SINAL", entrada);
            else
                Define(cab, "VLRPAR", R2(N(cab, "OLD_VLRPAR")));
        }
        if (aceito && !CheckDesconto(PercentualDesconto(cab, 2)))
            aceito = Mensagem(PerguntaDescontoForaDosLimites, kConfirmacao, 3) == mrYes;
        if (aceito) {
            GuardaValoresPlano();
            GeraParcelas(true, false, true, false, false);
            GuardaValoresPlano();
        } else {
            // Reached by every refusal, also when the user declines the discount after the entry
            // was already rewritten, so the whole set of figures returns and not just the typed
            // one.
            RestauraValores(cab);
        }
    }
    SeparaValor(cab);
    SeparaTaxa(cab);
    TotalGeralPedido();
}

// Serves both counts, QTDPAR and QTDPARENT, since ed_QtdParEntExit passes through here. A new
// count is checked against the plan, the figures are split again and the rows are rebuilt.
void TfrmOrder::ed_VezesExit(const QString& /*Sender*/) {
    TDataSet& cab = dm.qr_Pedido;
    if (!EmEdicao(cab)) return;
    TPassosLog passos(dm.Log(), S("ed_VezesExit"));
    // An emptied box means no instalments; zero is stored so that the comparison and the rest of
    // the method work with a number.
    if (cab.FieldByName(S("QTDPAR"))->IsNull()) Define(cab, "QTDPAR", 0);
    const bool mudou = R4(std::fabs(N(cab, "OLD_QTDPAR") - N(cab, "QTDPAR"))) > 0.001 ||
                       R4(std::fabs(N(cab, "OLD_QTDPARENT") - N(cab, "QTDPARENT"))) > 0.001;
    if (mudou) {
        const int qtd = int(N(cab, "QTDPAR"));
        bool aceito = qtd >= 0;
        if (aceito && !TotaisPlano::ParcelasNosLimites(Limites(cab), qtd))
            aceito = Mensagem(S("O número de parcelas está fora") + CR +
                                  S("dos limites para este plano, Continuar?"),
                              kConfirmacao, 3) == mrYes;
        if (aceito) {
            double sinal = N(cab, "SINAL"), parcela = R2(N(cab, "VLRPAR"));
            // Without instalments the whole total is due as entry.
            if (qtd == 0) {
                sinal = N(cab, "VLRTOT");
                parcela = 0;
            } else if (Sessao && Sessao->ConfManual) {
                Define(cab, "VLRDES", DiferencaManual(cab, qtd));
                Define(cab, "OLD_VLRDES", N(cab, "VLRDES"));
                Define(cab, "OLD_TAXDES", N(cab, "TAXDES"));
                Define(cab, "VLRTOTPAR", R2(N(cab, "VLRDES") + N(cab, "TOTITE")));
            } else {
                const double resto = ValorSemJuros() - sinal;
                // For example, a total of 500 with an entry of 50 over 4 instalments gives 112.50
                // each, and the entry stays at 50. As in ed_EntradaExit, cents lost in rounding go
                // to the entry.
                parcela = R4(resto) != 0 ? R2(resto / qtd) : 0;
                sinal = R2(ValorSemJuros() - qtd * parcela);
            }
            Define(cab, "VLRPAR", parcela);
            // The accepted baseline moves together with the values, so leaving the entry or
            // instalment boxes afterwards does not see this change as typing.
            Define(cab, "OLD_VLRPAR", parcela);
            Define(cab, "SINAL", sinal);
            Define(cab, "OLD_SINAL", sinal);
            // The fourth argument has the plan recalculated first, with the typed count as its
            // input, and the rows are then built from the header it produces.
            GeraParcelas(true, false, false, true, false);
        }
        // This runs for both answers. After a refusal it brings the previous counts back. After an
        // accepted count, CalculaPlano, reached through GeraParcelas, has already written the
        // settled counts to the OLD_ fields, so the header keeps them.
        Edita(cab);
        Define(cab, "QTDPAR", N(cab, "OLD_QTDPAR"));
        Define(cab, "QTDPARENT", N(cab, "OLD_QTDPARENT"));
    }
    SeparaValor(cab);
    SeparaTaxa(cab);
    TotalGeralPedido();
}

void TfrmOrder::ed_QtdParEntExit(const QString& Sender) {
    ed_VezesExit(Sender);
}

// ---- instalments and due dates ----

namespace {

// The number of an instalment as the screen shows it: right-aligned in two characters.
QString NumeroParcela(int n) {
    // For example, 3 gives a space and "3", and 12 gives "12". The fixed width matters to
    // MeioPagamentoGuardado, which searches by prefix: the key of instalment 1 cannot match the
    // entry of instalment 12.
    return QStringLiteral("%1").arg(n, 2);
}

// The rows of qr_Parcelas in their order; the position is kept.
std::vector<Parcelas::TParcela> LeParcelas(TDataSet& ds) {
    std::vector<Parcelas::TParcela> r;
    if (!ds.Active()) return r;
    const TBookmark atual = ds.GetBookmark();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        Parcelas::TParcela p;
        // A number that is not numeric reads as 0. The vector follows the order of the data set,
        // and GeraParcelas and RedistribuiParcelas rely on that when they write results back by
        // position.
        p.NUMPAR = T(ds, "NUMPAR").trimmed().toInt();
        p.DATORI = Data(ds, "DATORI");
        p.DATVEN = Data(ds, "DATVEN");
        p.VLRPAR = N(ds, "VLRPAR");
        p.JURPAR = N(ds, "JURPAR");
        r.push_back(p);
    }
    if (ds.BookmarkValid(atual)) ds.GotoBookmark(atual);
    return r;
}

} // namespace

namespace {

// The header's payment figures and the plan's period.
Parcelas::TCondicoes Condicoes(TfrmOrder& f) {
    const TDataSet& cab = f.dm.qr_Pedido;
    Parcelas::TCondicoes c;
    c.SINAL = N(cab, "SINAL");
    c.QTDPARENT = int(N(cab, "QTDPARENT"));
    c.QTDPAR = int(N(cab, "QTDPAR"));
    c.VLRPAR = N(cab, "VLRPAR");
    c.DATPRI = Data(cab, "DATPRI");
    // Rows need a starting date, so an order without a first due date starts from today. DATSEG
    // may remain invalid.
    if (!c.DATPRI.isValid()) c.DATPRI = Hoje();
    c.DATSEG = Data(cab, "DATSEG");
    c.PERIOD = int(N(f.dm.qr_Plano, "PERIOD"));
    // The interest in JURPAR is not part of this total; VLRDES enters with its sign, so a discount
    // reduces it.
    c.Total = R2(N(cab, "TOTITE") + N(cab, "TOTSUB") + N(cab, "TOTVLRIPIFRE") + N(cab, "VLRFRE") +
                 N(cab, "VLRDES") + N(cab, "VLRSAD"));
    return c;
}

// The plan's flexible interest, percent a day (0 when the plan charges none).
double TaxaJurosFlexiveis(TfrmOrder& f) {
    TDataSet& plano = f.dm.qr_Plano;
    // This also leaves the list on the order's plan, and CalculaJurosFlexiveis reads DE1IDE from
    // that row afterwards.
    if (!PosicionaPlano(plano, f.CampoPedido(S("FILCODPLA")))) return 0;
    return Sim(plano, "JURFLX") ? N(plano, "TAXFLX") : 0;
}

} // namespace

void TfrmOrder::AbreQueryParcelas() {
    dm.AbreQueryParcelas(CampoPedido(S("CODFIL")), CampoPedido(S("TIPPED")), CampoPedido(S("NUMPED")));
    FormataCamposParcelas();
    HabilitarMeioPagamento();
    UpdateFooterParcelas();
}

void TfrmOrder::FormataCamposParcelas() {
    for (const char* c : {"VLRPAR", "JURPAR"})
        if (TField* f = dm.qr_Parcelas.FindField(S(c))) FormataCampoNumerico(f, 14, 2, false);
}

void TfrmOrder::ProtegeParcelas(bool Protege) {
    // Protection applies only to plans without FLGESP; under a special plan the rows stay writable
    // whatever is asked. Passing false opens them for any plan.
    dm.qr_Parcelas.ReadOnly = Protege && !Sim(dm.qr_Pedido, "PLA_FLGESP");
}

void TfrmOrder::ApagaParcelas() {
    TDataSet& ds = dm.qr_Parcelas;
    if (ds.Active()) {
        ds.First();
        // Each deletion brings another row into place, so the loop ends when the set is empty and
        // not at its end mark. The rows must be writable here, which GeraParcelas ensures
        // beforehand.
        while (!ds.IsEmpty())
            ds.Delete();
    }
    FormataCamposParcelas();
}

void TfrmOrder::InsereParcela(const QString& CODFIL, const QString& TIPPED, double JURPAR, double VLRPAR,
                              const QDateTime& DATORI, const QDateTime& DATVEN, const QString& NUMPAR,
                              const QString& NUMPED) {
    TDataSet& ds = dm.qr_Parcelas;
    // Days are counted from today, so a due date in the past gives a negative number.
    const int dias = int(Hoje().daysTo(DATVEN.date()));
    ds.Append();
    Define(ds, "CODFIL", CODFIL);
    Define(ds, "TIPPED", TIPPED);
    Define(ds, "NUMPED", NUMPED);
    Define(ds, "NUMPAR", NUMPAR.trimmed().toInt());
    Define(ds, "DATORI", SemHora(DATORI.date()));
    Define(ds, "DATVEN", SemHora(DATVEN.date()));
    // ORI_ keeps the generated date and days, the reference for the plan's limit of flexible days.
    // OLD_ keeps the last accepted ones and moves with ConfirmaVencimento. Both start equal to the
    // row's own values.
    Define(ds, "ORI_DATVEN", SemHora(DATVEN.date()));
    Define(ds, "OLD_DATVEN", SemHora(DATVEN.date()));
    Define(ds, "DIAS", dias);
    Define(ds, "OLD_DIAS", dias);
    Define(ds, "ORI_DIAS", dias);
    Define(ds, "VLRPAR", VLRPAR);
    Define(ds, "JURPAR", JURPAR);
    Define(ds, "OLD_VLRPAR", VLRPAR);
    Define(ds, "OLD_JURPAR", JURPAR);
    Define(ds, "REPLICAR", S("F"));
    // The means of payment chosen before the rows were rebuilt is looked up by instalment number;
    // null is stored when there was none or when it is no longer offered.
    const QString meio = MeioPagamentoGuardado(NumeroParcela(NUMPAR.trimmed().toInt()));
    Define(ds, "TIPMEI", meio.isEmpty() ? QVariant() : QVariant(meio));
    ds.Post();
}

// Works in one of three ways: Redata changes only the dates of the existing rows, Revaloriza
// changes only their values, and otherwise the rows are deleted and built again. Nothing happens
// when Gera is false, the rows are closed or the last plan calculation gave no figures.
void TfrmOrder::GeraParcelas(bool Gera, bool Redata, bool Revaloriza, bool AtualizaPlanoAntes,
                             bool RecalculaPrecos) {
    TPassosLog passos(dm.Log(), S("GeraParcelas"));
    TDataSet& ds = dm.qr_Parcelas;
    if (!ds.Active() || !FTotaisPlanoCalculados || !Gera) return;
    PosicionaPlano(dm.qr_Plano, CampoPedido(S("FILCODPLA")));
    ProtegeParcelas(false);
    ds.DisableControls();
    // Runs after success and after an error alike, so the rows never stay unprotected or the grid
    // frozen when a step throws.
    auto fim = [&] {
        ProtegeParcelas(true);
        UpdateFooterParcelas();
        ds.EnableControls();
    };
    try {
        Parcelas::TCondicoes c = Condicoes(*this);
        std::vector<Parcelas::TParcela> linhas = LeParcelas(ds);
        const int entrada = Parcelas::LinhasEntrada(c);
        if (Redata && !linhas.empty()) {
            Parcelas::Redata(linhas, c);
            size_t i = 0;
            for (ds.First(); !ds.Eof() && i < linhas.size(); ds.Next(), ++i) {
                // Only the date and the days derived from it are written; a value the user typed
                // in the row survives.
                ds.Edit();
                Define(ds, "DATVEN", SemHora(linhas[i].DATVEN));
                Define(ds, "DIAS", int(Hoje().daysTo(linhas[i].DATVEN)));
                ds.Post();
            }
        } else if (Revaloriza && !linhas.empty() && int(linhas.size()) == entrada + std::max(0, c.QTDPAR)) {
            // the same rows with new values; other rows are built again below
            Parcelas::Revaloriza(linhas, c);
            size_t i = 0;
            for (ds.First(); !ds.Eof() && i < linhas.size(); ds.Next(), ++i) {
                ds.Edit();
                Define(ds, "VLRPAR", linhas[i].VLRPAR);
                // Earlier interest is cleared before the flexible interest is calculated on the
                // new value. Otherwise the calculation would take off interest that this value
                // does not contain.
                Define(ds, "JURPAR", 0.0);
                CalculaJurosFlexiveis();
                // CalculaJurosFlexiveis returns by several paths, so the row is posted only if it
                // is still being edited.
                if (EmEdicao(ds)) ds.Post();
            }
        } else {
            if (AtualizaPlanoAntes) {
                // While this is set, AtualizaPlano ignores its shortcut, the plan rule receives
                // the typed count, and the inner CalculaPlano leaves the rows to this method. It
                // is lowered on failure too, or later recalculations would stop generating rows.
                FGerandoParcelas = true;
                try {
                    AtualizaPlano(false, RecalculaPrecos);
                } catch (...) {
                    FGerandoParcelas = false;
                    throw;
                }
                FGerandoParcelas = false;
                // The recalculation has rewritten the header, so the conditions read at the start
                // are out of date.
                c = Condicoes(*this);
            }
            // The means of payment are saved before the rows are deleted, because InsereParcela
            // takes them from that list for the new rows.
            GuardaMeiosPagamento();
            ApagaParcelas();
            const QString codfil = CampoPedido(S("CODFIL")), tipped = CampoPedido(S("TIPPED")),
                          numped = CampoPedido(S("NUMPED"));
            for (const Parcelas::TParcela& p : Parcelas::Gera(c))
                InsereParcela(codfil, tipped, 0, p.VLRPAR, SemHora(p.DATORI), SemHora(p.DATVEN),
                              NumeroParcela(p.NUMPAR), numped);
        }
        ds.First();
        TotalGeralPedido();
    } catch (...) {
        fim();
        throw;
    }
    fim();
}

// Applies the period of the order's plan to the given day. It moves the plan list to that plan as
// a side effect.
QDateTime TfrmOrder::ProximoVencimento(const QDateTime& Dia) {
    GravaLogPedido(S("ProximoVencimento"), S("1"));
    PosicionaPlano(dm.qr_Plano, CampoPedido(S("FILCODPLA")));
    return SemHora(Parcelas::ProximoVencimento(Dia.date(), int(N(dm.qr_Plano, "PERIOD"))));
}

// Keeps the second due date consistent with the number of instalments. ForcaSegunda replaces a
// date already there; Redata also moves the rows and then records both dates as accepted.
void TfrmOrder::DefaultDatseg(bool ForcaSegunda, bool Redata, const QDateTime& Dia) {
    TPassosLog passos(dm.Log(), S("DefaultDatseg"));
    TDataSet& cab = dm.qr_Pedido;
    bool ok = false;
    // The text in the box has priority, since this also runs while the count is being typed; the
    // header's count serves when the text is not a number.
    const int n = Tela.Texto(S("ed_Vezes")).trimmed().toInt(&ok);
    const int vezes = ok ? n : int(N(cab, "QTDPAR"));
    Tela.Habilita(S("ed_SegPar"), vezes > 0);
    if (!EmEdicao(cab)) return;
    // With no instalments there is no second due date, so the stored one is cleared.
    if (vezes < 1) {
        Define(cab, "DATSEG", QVariant());
        return;
    }
    if (cab.FieldByName(S("DATSEG"))->IsNull() || ForcaSegunda) Define(cab, "DATSEG", ProximoVencimento(Dia));
    if (Redata) {
        GeraParcelas(true, true, false, false, false);
        Edita(cab);
        Define(cab, "OLD_DATPRI", cab.FieldByName(S("DATPRI"))->Value());
        Define(cab, "OLD_DATSEG", cab.FieldByName(S("DATSEG"))->Value());
    }
}

void TfrmOrder::ed_VezesChange(const QString& /*Sender*/) {
    GravaLogPedido(S("ed_VezesChange"), S("1"));
    DefaultDatseg(false, false, SemHora(Data(dm.qr_Pedido, "DATPRI")));
}

void TfrmOrder::ed_PriParChange(const QString& /*Sender*/) {
    GravaLogPedido(S("ed_PriParChange"), S("1"));
    // A new first date always replaces the second one and moves the rows, while a new count, in
    // ed_VezesChange, only fills a missing second date.
    DefaultDatseg(true, true, SemHora(Data(dm.qr_Pedido, "DATPRI")));
}

namespace {
// The initial date of the instalment numbered n; invalid when there is none.
QDate DataInicial(TDataSet& ds, int n) {
    // The date returned is DATORI, the initial one, and not the current due date, so repeated
    // small changes are all measured from the same point.
    for (const Parcelas::TParcela& p : LeParcelas(ds))
        if (p.NUMPAR == n) return p.DATORI;
    return {};
}
} // namespace

void TfrmOrder::ed_PriParExit(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), S("ed_PriParExit"));
    TDataSet& cab = dm.qr_Pedido;
    const QDate inicial = DataInicial(dm.qr_Parcelas, 1);
    const QDate datpri = Data(cab, "DATPRI");
    if (datpri == Data(cab, "OLD_DATPRI")) return;
    PosicionaPlano(dm.qr_Plano, CampoPedido(S("FILCODPLA")));
    const int flex = int(N(dm.qr_Plano, "DIAFLX"));
    // A DIAFLX of zero sets no limit. With 5 days and an initial date on the 10th, the 15th and
    // the 5th are accepted, and the 16th goes back to the previous date. An order without a first
    // row is not limited.
    if (flex > 0 && inicial.isValid() && std::abs(inicial.daysTo(datpri)) > flex) {
        Mensagem(
            S("O vencimento da 1ª parcela ultrapassou o máximo de dias de antecipação/prorrogação definido "
              "para o plano."),
            kAviso, 1);
        Edita(cab);
        Define(cab, "DATPRI", cab.FieldByName(S("OLD_DATPRI"))->Value());
    }
    GeraParcelas(true, true, false, false, false);
    Edita(cab);
    Define(cab, "OLD_DATPRI", cab.FieldByName(S("DATPRI"))->Value());
}

void TfrmOrder::ed_SegParExit(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), S("ed_SegParExit"));
    TDataSet& cab = dm.qr_Pedido;
    PosicionaPlano(dm.qr_Plano, CampoPedido(S("FILCODPLA")));
    const int flex = int(N(dm.qr_Plano, "DIAFLX"));
    // The rule tells which row carries the second due date, since its number depends on the
    // payment conditions; the limit is measured on that row.
    const int segunda = Parcelas::NumeroSegundoVencimento(Condicoes(*this));
    if (flex > 0) {
        const QDate inicial = DataInicial(dm.qr_Parcelas, segunda);
        if (inicial.isValid() && std::abs(inicial.daysTo(Data(cab, "DATSEG"))) > flex) {
            Mensagem(S("O vencimento da 2ª parcela ultrapassou o máximo de dias de antecipação/prorrogação "
                       "definido para o plano."),
                     kAviso, 1);
            Edita(cab);
            Define(cab, "DATSEG", cab.FieldByName(S("OLD_DATSEG"))->Value());
        }
    }
    // The rows are redated only if the second date really differs from the accepted one, including
    // after a refusal that has just restored it.
    DefaultDatseg(false, Data(cab, "OLD_DATSEG") != Data(cab, "DATSEG"), SemHora(Data(cab, "DATPRI")));
}

// Carries a change in one cell through the rest: date and days are kept in step, the flexible
// interest is recalculated, the header's first and second dates follow their rows, a typed value
// is redistributed, and the header's interest and grand total are updated last.
void TfrmOrder::gd_ParcelasFieldChanged(TField* Field) {
    if (!Field) return;
    TDataSet& ds = dm.qr_Parcelas;
    TDataSet& cab = dm.qr_Pedido;
    const QString campo = Field->FieldName.toUpper();
    TPassosLog passos(dm.Log(), S("gd_ParcelasFieldChanged: ") + campo);
    TControlesDesligados desligados(ds);
    PosicionaPlano(dm.qr_Plano, CampoPedido(S("FILCODPLA")));
    const int flex = int(N(dm.qr_Plano, "DIAFLX"));
    const QDate hoje = Hoje();
    Edita(ds);
    if (campo == QLatin1String("DATVEN")) {
        // The limit is measured from the generated date, so several changes in a row cannot add up
        // to more than the plan allows.
        const QDate original = Data(ds, "ORI_DATVEN");
        if (flex > 0 && original.isValid() && std::abs(original.daysTo(Data(ds, "DATVEN"))) > flex) {
            Mensagem(
                S("O vencimento da parcela ultrapassou o máximo de dias de antecipação/prorrogação definido "
                  "para o plano."),
                kAviso, 1);
            Define(ds, "DATVEN", SemHora(original));
        }
        Define(ds, "DIAS", int(hoje.daysTo(Data(ds, "DATVEN"))));
        CalculaJurosFlexiveis();
    } else if (campo == QLatin1String("DIAS")) {
        const int original = int(N(ds, "ORI_DIAS"));
        if (flex > 0) {
            if (int(N(ds, "DIAS")) - original > flex) {
                Mensagem(
                    S("O vencimento da parcela ultrapassou o máximo de dias de prorrogação definido para o "
                      "plano."),
                    kAviso, 1);
                Define(ds, "DIAS", original);
            }
            // If the first test has just restored the days, the difference is zero here, so at
            // most one of the two warnings appears.
            if (original - int(N(ds, "DIAS")) > flex) {
                Mensagem(
                    S("O vencimento da parcela ultrapassou o máximo de dias de antecipação definido para o "
                      "plano."),
                    kAviso, 1);
                Define(ds, "DIAS", original);
            }
        }
        // The typed days rule and the date follows: with today on 1 March, 5 days give 6 March. In
        // the other branch the date rules and the days follow.
        Define(ds, "DATVEN", SemHora(hoje.addDays(int(N(ds, "DIAS")))));
        CalculaJurosFlexiveis();
    }
    // The dates are copied to the header only after the interest calculation, which may have
    // refused the change and put the previous date back.
    const int numero = T(ds, "NUMPAR").trimmed().toInt();
    const int segunda = Parcelas::NumeroSegundoVencimento(Condicoes(*this));
    if (numero != 1 && numero == segunda) {
        Edita(cab);
        Define(cab, "DATSEG", SemHora(Data(ds, "DATVEN")));
    } else if (numero == 1) {
        Edita(cab);
        Define(cab, "DATPRI", SemHora(Data(ds, "DATVEN")));
    }
    if (campo == QLatin1String("VLRPAR")) RedistribuiParcelas(campo);
    // The row is posted before the sum, because SomaParcelas reads the rows from the data set.
    if (EmEdicao(ds)) ds.Post();
    Edita(cab);
    Define(cab, "JURPAR", SomaParcelas().Juros);
    TotalGeralPedido();
}

void TfrmOrder::RedistribuiParcelas(const QString& Campo) {
    if (Campo.toUpper() != QLatin1String("VLRPAR")) return;
    TDataSet& ds = dm.qr_Parcelas;
    // The typed value has to be posted first, or reading the rows would not be sure to include it.
    if (EmEdicao(ds)) ds.Post();
    const TBookmark atual = ds.GetBookmark();
    std::vector<double> valores;
    int indice = -1;
    const int numero = T(ds, "NUMPAR").trimmed().toInt();
    const std::vector<Parcelas::TParcela> linhas = LeParcelas(ds);
    for (size_t i = 0; i < linhas.size(); ++i) {
        valores.push_back(linhas[i].VLRPAR);
        if (linhas[i].NUMPAR == numero) indice = int(i);
    }
    Parcelas::Redistribui(valores, indice, N(dm.qr_Pedido, "VLRTOTPAR"));
    // Only rows after the edited one are rewritten, so the earlier instalments and the typed value
    // stand. Rows already equal in cents are left alone.
    size_t i = 0;
    for (ds.First(); !ds.Eof() && i < valores.size(); ds.Next(), ++i)
        if (int(i) > indice && R2(N(ds, "VLRPAR")) != valores[i]) {
            ds.Edit();
            Define(ds, "VLRPAR", valores[i]);
            ds.Post();
        }
    if (ds.BookmarkValid(atual)) ds.GotoBookmark(atual);
}

// Revalues the current row for a due date moved away from its initial date. The new value and date
// are either accepted together or the former ones come back, through ConfirmaVencimento. The row
// is normally left in edit mode for the caller to post.
void TfrmOrder::CalculaJurosFlexiveis() {
    TDataSet& ds = dm.qr_Parcelas;
    TDataSet& cab = dm.qr_Pedido;
    // Once the substitution warning has been shown, further rows are skipped silently until a plan
    // recalculation rearms it. Without this the message would repeat for each row.
    if (FAvisoJurosFlexiveis || R2(N(ds, "VLRPAR")) == 0) return;
    const double taxa = TaxaJurosFlexiveis(*this);
    if (R4(N(cab, "TOTSUB")) > 0 && R4(taxa) > 0) {
        Mensagem(
            S("Não é possível calcular juros flexíveis em orçamentos que tenham substituição tributária. "
              "Será mantido o valor original da parcela."),
            kAviso, 1);
        FAvisoJurosFlexiveis = true;
        return;
    }
    const QDate vencimento = Data(ds, "DATVEN"), inicial = Data(ds, "DATORI");
    // The interest already in the row is passed along, so that the calculation can start from the
    // value without it and postponing twice does not charge interest on interest.
    const Parcelas::TJuros j =
        Parcelas::JurosFlexiveis(N(ds, "VLRPAR"), N(ds, "JURPAR"), vencimento, inicial, taxa);
    if (R4(j.Valor) <= 0) {
        Mensagem(S("Valor calculado da parcela deve ser maior que zero.") + CRLF + S("Calculado: ") +
                     FormatFloat(S(",0.00"), j.Valor) + CRLF + S("Utilize outra data!"),
                 kAviso, 1);
        ConfirmaVencimento(false);
        return;
    }
    Edita(ds);
    // Kept before the value is overwritten, since the test of the anticipation limit below may
    // have to bring both figures back.
    Define(ds, "OLD_VLRPAR", R2(N(ds, "VLRPAR")));
    Define(ds, "OLD_JURPAR", N(ds, "JURPAR"));
    const int de1ide = int(N(dm.qr_Plano, "DE1IDE"));
    if (vencimento < inicial && de1ide <= 0) {
        // anticipation without interest: the value without any earlier postponement's interest
        Define(ds, "VLRPAR", j.Base);
        Define(ds, "JURPAR", 0.0);
        ConfirmaVencimento(true);
        return;
    }
    Define(ds, "VLRPAR", R2(j.Valor));
    Define(ds, "JURPAR", j.Juros);
    double soma = 0;
    {
        const TBookmark atual = ds.GetBookmark();
        // The new value must be posted to count in the sum. Afterwards the position is restored
        // and the row reopened, because the lines below still write to it.
        ds.Post();
        for (ds.First(); !ds.Eof(); ds.Next())
            soma = R2(soma + N(ds, "VLRPAR"));
        if (ds.BookmarkValid(atual)) ds.GotoBookmark(atual);
        ds.Edit();
    }
    // With a plan rate above zero, anticipation may not bring the sum of the instalments below
    // VLRTOT_BRU: for 1000.00, a sum of 999.90 undoes the value, the interest and the date.
    if (R4(soma) < R4(N(cab, "VLRTOT_BRU")) && de1ide > 0) {
        Mensagem(S("O limite de antecipação da parcela foi atingido."), kAviso, 1);
        Define(ds, "VLRPAR", R2(N(ds, "OLD_VLRPAR")));
        Define(ds, "JURPAR", N(ds, "OLD_JURPAR"));
        ConfirmaVencimento(false);
    } else {
        ConfirmaVencimento(true);
    }
}

// An accepted date becomes the one to fall back on; a refused one gives way to the last accepted.
// Date and days always move together, and the ORI_ fields are not touched.
void TfrmOrder::ConfirmaVencimento(bool Aceita) {
    TDataSet& ds = dm.qr_Parcelas;
    Edita(ds);
    if (Aceita) {
        Define(ds, "OLD_DATVEN", ds.FieldByName(S("DATVEN"))->Value());
        Define(ds, "OLD_DIAS", ds.FieldByName(S("DIAS"))->Value());
    } else {
        Define(ds, "DATVEN", ds.FieldByName(S("OLD_DATVEN"))->Value());
        Define(ds, "DIAS", ds.FieldByName(S("OLD_DIAS"))->Value());
    }
}

TTotalParcelas TfrmOrder::SomaParcelas() {
    TTotalParcelas t;
    // Closed rows give a total with its default values, so callers need no check of their own.
    if (!dm.qr_Parcelas.Active()) return t;
    const Parcelas::TSoma s = Parcelas::Soma(LeParcelas(dm.qr_Parcelas));
    t.SemJuros = s.SemJuros;
    t.SemPrimeira = s.SemPrimeira;
    t.Total = s.Total;
    t.Juros = s.Juros;
    return t;
}

void TfrmOrder::UpdateFooterParcelas() {
    GravaLogPedido(S("UpdateFooterParcelas"), S("1"));
    Tela.DefineRodape(S("gd_Parcelas"), S("VLRPAR"), FormatFloat(S(",0.00"), SomaParcelas().Total));
}

double TfrmOrder::PrazoMedio() {
    GravaLogPedido(S("PrazoMedio"), S("1"));
    if (!dm.qr_Parcelas.Active()) return 0;
    return Parcelas::PrazoMedio(LeParcelas(dm.qr_Parcelas), Hoje());
}

// Closed rows count as valid. On failure the data set is left on the first invalid row, so the
// user finds the cursor where the correction is needed.
bool TfrmOrder::ParcelasValidas() {
    TDataSet& ds = dm.qr_Parcelas;
    if (!ds.Active()) return true;
    const int i = Parcelas::PrimeiraInvalida(LeParcelas(ds), Hoje());
    if (i < 0) return true;
    ds.First();
    // The index refers to the order in which LeParcelas read the rows, so the same number of steps
    // from the first reaches the row.
    for (int k = 0; k < i && !ds.Eof(); ++k)
        ds.Next();
    return false;
}

// ---- means of payment ----

namespace {
// The instalments writable for the program's own change, whatever the plan lets the user do.
class TParcelasGravaveis {
  public:
    // The previous state is remembered instead of being assumed, so the guards can be nested. The
    // destructor puts it back also when an error leaves the block.
    explicit TParcelasGravaveis(TDataSet& ds) : ds_(ds), somenteLeitura_(ds.ReadOnly) {
        ds_.ReadOnly = false;
    }
    ~TParcelasGravaveis() { ds_.ReadOnly = somenteLeitura_; }
    TParcelasGravaveis(const TParcelasGravaveis&) = delete;
    TParcelasGravaveis& operator=(const TParcelasGravaveis&) = delete;

  private:
    TDataSet& ds_;
    bool somenteLeitura_;
};
} // namespace

bool TfrmOrder::checaPagamento(const QString& FILPGT, const QString& CODPGT, bool SoContaCorrente) {
    TPassosLog passos(dm.Log(), S("checaPagamento"));
    return TotaisPlano::VendaAPrazo(dm.MeiosPlano(FILPGT, CODPGT), SoContaCorrente);
}

void TfrmOrder::HabilitarMeioPagamento() {
    GravaLogPedido(S("HabilitarMeioPagamento"), S("1"));
    if (!dm.qr_Parcelas.Active()) return;
    // The column of the means of payment exists in the rows in any case; this only decides whether
    // the grid shows it.
    if (TField* f = dm.qr_Parcelas.FindField(S("TIPMEI"))) f->Visible = FMeioPgtOrcDesk;
    Tela.AtualizaGrade(S("gd_Parcelas"));
}

void TfrmOrder::CarregaMeiosPagamentoPlano() {
    if (!FMeioPgtOrcDesk) return;
    const QString filial = CampoPedido(S("FILPGT")), codigo = CampoPedido(S("CODPGT"));
    QString filtro;
    TValoresFiltro valores;
    // Without a complete payment condition the filter stays empty and the list is not narrowed to
    // one condition.
    if (!filial.trimmed().isEmpty() && !codigo.trimmed().isEmpty()) {
        filtro = S("FILPGT = :FILPGT AND CODPGT = :CODPGT");
        valores = {{S("FILPGT"), filial}, {S("CODPGT"), codigo}};
    }
    Tela.DefineItens(S("DBTIPMEI"), Dominio().ItensDominio(187, filtro, valores, Conexao()));
    // Must follow the new list, because each row's choice is checked against the items now
    // offered.
    LimpaMeiosPagamentoInvalidos();
}

void TfrmOrder::LimpaMeiosPagamentoInvalidos() {
    TDataSet& ds = dm.qr_Parcelas;
    if (!ds.Active()) return;
    TControlesDesligados desligados(ds);
    TParcelasGravaveis gravaveis(ds);
    const TBookmark atual = ds.GetBookmark();
    for (ds.First(); !ds.Eof(); ds.Next())
        if (!T(ds, "TIPMEI").trimmed().isEmpty() && !MeioPagamentoNaLista(T(ds, "TIPMEI").trimmed())) {
            ds.Edit();
            Define(ds, "TIPMEI", QVariant());
            ds.Post();
        }
    if (ds.BookmarkValid(atual)) ds.GotoBookmark(atual);
}

bool TfrmOrder::MeioPagamentoNaLista(const QString& Codigo) {
    const QString procura = QLatin1Char('\t') + Codigo;
    for (const QString& item : Tela.Itens(S("DBTIPMEI")))
        if (item.contains(procura)) return true;
    return false;
}

void TfrmOrder::GuardaMeiosPagamento() {
    if (!FMeioPgtOrcDesk) return;
    FMeiosPagamentoParcelas.clear();
    TDataSet& ds = dm.qr_Parcelas;
    if (!ds.Active()) return;
    const TBookmark atual = ds.GetBookmark();
    // Each entry is the two-character number followed by the code, such as a space, "2" and then
    // the code. A row without a choice leaves only its number.
    for (ds.First(); !ds.Eof(); ds.Next())
        FMeiosPagamentoParcelas << NumeroParcela(T(ds, "NUMPAR").trimmed().toInt()) +
                                       T(ds, "TIPMEI").trimmed();
    if (ds.BookmarkValid(atual)) ds.GotoBookmark(atual);
}

QString TfrmOrder::MeioPagamentoGuardado(const QString& Numero) {
    if (!FMeioPgtOrcDesk) return QString();
    for (const QString& l : FMeiosPagamentoParcelas)
        if (l.startsWith(Numero)) {
            const QString codigo = l.mid(Numero.size());
            // A saved choice that the current list no longer offers is dropped, so a rebuilt row
            // does not carry a means the new plan rejects.
            return !codigo.isEmpty() && MeioPagamentoNaLista(codigo) ? codigo : QString();
        }
    return QString();
}

void TfrmOrder::GuardaParcelaAtual() {
    // "0" stands for no row to return to: closed rows or a row without a number.
    // RestauraParcelaAtual then goes to the first row.
    FParcelaAtual = dm.qr_Parcelas.Active() ? T(dm.qr_Parcelas, "NUMPAR").trimmed() : S("0");
    if (FParcelaAtual.isEmpty()) FParcelaAtual = S("0");
}

void TfrmOrder::RestauraParcelaAtual() {
    TDataSet& ds = dm.qr_Parcelas;
    if (FParcelaAtual != QLatin1String("0") && ds.Active())
        ds.Locate(S("NUMPAR"), FParcelaAtual.toInt());
    else if (ds.Active())
        ds.First();
    FParcelaAtual = S("0");
}

namespace {

enum class TMarca { Todos, Nenhum, Inverte };

// Every instalment marked, unmarked or the mark inverted, the current one kept.
void Marca(TfrmOrder& f, TMarca m) {
    TDataSet& ds = f.dm.qr_Parcelas;
    if (!ds.Active()) return;
    TControlesDesligados desligados(ds);
    f.GuardaParcelaAtual();
    {
        TParcelasGravaveis gravaveis(ds);
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // When inverting, anything other than F counts as marked, so a row with an empty mark
            // becomes F.
            const QString v = m == TMarca::Todos ? S("T")
                              : m == TMarca::Nenhum
                                  ? S("F")
                                  : (T(ds, "REPLICAR") != QLatin1String("F") ? S("F") : S("T"));
            ds.Edit();
            Define(ds, "REPLICAR", v);
            ds.Post();
        }
    }
    f.RestauraParcelaAtual();
}

} // namespace

void TfrmOrder::bt_MarcarTodosParcelamentosClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), S("bt_MarcarTodosParcelamentosClick"));
    Marca(*this, TMarca::Todos);
}

void TfrmOrder::bt_DesmarcarTodosParcelamentosClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), S("bt_DesmarcarTodosParcelamentosClick"));
    Marca(*this, TMarca::Nenhum);
}

void TfrmOrder::bt_InverteSelecaoParcelamentosClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), S("bt_InverteSelecaoParcelamentosClick"));
    Marca(*this, TMarca::Inverte);
}

void TfrmOrder::bt_ReplicarParcelamentosClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), S("bt_ReplicarParcelamentosClick"));
    TDataSet& ds = dm.qr_Parcelas;
    if (!ds.Active()) return;
    const QString campo = Tela.ColunaAtual(S("gd_Parcelas")).toUpper();
    const bool meio = campo == QLatin1String("TIPMEI");
    // Read before the walk, since the source is the row the cursor is on and the loop moves away
    // from it.
    const QString valor = meio ? T(ds, "TIPMEI") : QString();
    TField* f = ds.FindField(campo);
    {
        TControlesDesligados desligados(ds);
        TParcelasGravaveis gravaveis(ds);
        const TBookmark atual = ds.GetBookmark();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            if (T(ds, "REPLICAR") != QLatin1String("T")) continue;
            ds.Edit();
            if (meio) Define(ds, "TIPMEI", valor.isEmpty() ? QVariant() : QVariant(valor));
            if (f) gd_ParcelasFieldChanged(f);
            // The change handler normally posts the row itself, so it is posted here only if the
            // edit is still open.
            if (EmEdicao(ds)) ds.Post();
        }
        if (ds.BookmarkValid(atual)) ds.GotoBookmark(atual);
    }
    // The grid is refreshed after the inner block ends, when its controls are enabled again and
    // the protection of the rows is back.
    Tela.AtualizaGrade(S("gd_Parcelas"));
    Tela.Foca(S("gd_Parcelas"));
}

void TfrmOrder::gd_ParcelasCellChanged(const QString& /*Sender*/) {
    const QString campo = Tela.ColunaAtual(S("gd_Parcelas"));
    GravaLogPedido(S("gd_ParcelasCellChanged: ") + campo, S("1"));
    // Replicating is offered only while the cursor is in the means of payment column and that
    // feature is on.
    Tela.Habilita(S("bt_ReplicarParcelamentos"),
                  campo == AjustaCaixaIdentificador(S("TIPMEI")) && FMeioPgtOrcDesk);
}

void TfrmOrder::DBTIPMEICloseUp(const QString& /*Sender*/) {
    TDataSet& ds = dm.qr_Parcelas;
    if (!ds.Active() || ds.IsEmpty()) return;
    const QString v = Tela.Valor(S("DBTIPMEI"));
    TParcelasGravaveis gravaveis(ds);
    Edita(ds);
    // An empty choice is stored as null and not as an empty text, the same form InsereParcela and
    // the cleaning of invalid choices use.
    Define(ds, "TIPMEI", v.isEmpty() ? QVariant() : QVariant(v));
    ds.Post();
}

void TfrmOrder::DBTIPMEIKeyUp(int Key) {
    if (Key == Qt::Key_Delete || Key == Qt::Key_Escape) DBTIPMEICloseUp(QString());
}

// ---- order discount and surcharge ----

namespace {

// The screen's recalculations, as the discount rule asks for them.
class TRecalculoDescontoPedido : public IRecalculoDesconto {
  public:
    // Connects the discount rule to the screen: the rule decides which recalculations it needs and
    // in what order, and each one is passed on to the form. Only a reference is held, so the form
    // must outlive the object.
    explicit TRecalculoDescontoPedido(TfrmOrder& f) : f_(f) {}
    double EntradaIdeal() override { return f_.EntradaIdeal(); }
    bool DentroDosLimites(double Percentual) override { return f_.CheckDesconto(Percentual); }
    bool CalculaPlano(bool Desconto, double Percentual, const QString& CampoValor) override {
        TDataSet& cab = f_.dm.qr_Pedido;
        // a stored document's discount changed: its instalments no longer pay it, so its figures
        // follow the plan from now on, as when its lines change
        if (f_.FFigurasArmazenadas && !f_.FRecalculaPedido) {
            f_.FRecalculaPedido = true;
            f_.FFigurasArmazenadas = false;
        }
        // Starts from the header's usual parameters and replaces the mode, rate and count by what
        // the rule asks for. The count comes from the order and not from the plan's ideal, so a
        // count the user chose survives a change of discount.
        TParametrosTotaisPlano p = f_.ParametrosPlanoPedido(CampoValor);
        p.Desconto = Desconto;
        p.RecalculaPromocoes = false;
        p.Parcelas = TotaisPlano::ParcelasComEntrada(int(N(cab, "QTDPAR")), N(cab, "PLA_PRIIDE"));
        p.Percentual = Percentual;
        p.Automatico = f_.FRecalculaPedido;
        p.UsaCalcJurosII = Desconto;
        p.TotaisDosItens = true;
        return f_.CalculeTotaisPlano(p);
    }
    void SomaSrvAdicionais() override { f_.SomaSrvAdicionais(); }
    void GeraParcelas(bool Reconstroi) override { f_.GeraParcelas(true, false, true, false, !Reconstroi); }
    void AtualizaCamposOrc() override { f_.AtualizaCamposOrc(); }
    void CalculeTotal() override {
        bool repetida = false;
        f_.CalculeTotal(QString(), repetida);
    }
    void TotalGeralPedido() override { f_.TotalGeralPedido(); }
    void CalculaImpostos() override {
        f_.FPedidoAlterado = true;
        f_.CalculaImpostosComTotais(&f_.dm.qr_Pedido, &f_.dm.qr_Item, true, &f_.dm.qr_Plano);
    }

  private:
    TfrmOrder& f_;
};

// The common exit of the four discount and surcharge boxes; Caixa tells the rule which one was
// left. Outside an edit there is nothing typed to apply. The recalculation object lives through
// the whole call, as the rule works on it.
void SaidaDesconto(TfrmOrder& f, TCaixaDesconto Caixa, const char* Nome) {
    if (!EmEdicao(f.dm.qr_Pedido)) return;
    TPassosLog passos(f.dm.Log(), S(Nome));
    TRecalculoDescontoPedido recalculo(f);
    TDescontoPedido(f.dm.qr_Pedido, recalculo).Sai(Caixa);
}

} // namespace

void TfrmOrder::ed_DescontoExit(const QString& /*Sender*/) {
    SaidaDesconto(*this, TCaixaDesconto::Desconto, "ed_DescontoExit");
}

void TfrmOrder::ed_DescontoPerExit(const QString& /*Sender*/) {
    SaidaDesconto(*this, TCaixaDesconto::DescontoPercentual, "ed_DescontoPerExit");
}

void TfrmOrder::ed_AcrescimoExit(const QString& /*Sender*/) {
    SaidaDesconto(*this, TCaixaDesconto::Acrescimo, "ed_AcrescimoExit");
}

void TfrmOrder::ed_AcrescimoPerExit(const QString& /*Sender*/) {
    SaidaDesconto(*this, TCaixaDesconto::AcrescimoPercentual, "ed_AcrescimoPerExit");
}

void TfrmOrder::bt_DescExplicacaoClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), S("bt_DescExplicacaoClick"));
    Mensagem(
        S("Plano de pagamento configurado para NÃO considerar juros sobre o total da nota. \r\n"
          "Desse modo, a entrada NÃO será considerado para efeitos de desconto/acréscimo, por exemplo:\r\n"
          "Total dos Produtos: R$1.000, em 3x, entrada seria de R$333,33 + 2x de R$333,33.\r\n"
          "Com desconto/acréscimo de 10%, o valor a ser considerado no cálculo seria R$66,66."),
        kAviso, 2);
}

void TfrmOrder::CalculaValorTotalSemDesconto() {
    GravaLogPedido(S("CalculaValorTotalSemDesconto"), S("1"));
    FValorTotalSemDesconto = 0;
    PercorreItens(*this, [&](TDataSet& itens) {
        // Lines whose FLGEST is C are left out, as in TotaisItens.
        if (T(itens, "FLGEST") != QLatin1String("C")) FValorTotalSemDesconto += N(itens, "VLRPGT");
    });
}

// ---- totals check, save options, document type, lock ----

bool TfrmOrder::ConfereTotais(QString& Texto) {
    GravaLogPedido(S("ConfereTotais"), S("1"));
    const TDataSet& cab = dm.qr_Pedido;
    const double parcelas = SomaParcelas().Total;
    const QString impede =
        CR + CR + S("Não será possível gravar o orçamento porque existe divergência entre os totais.");
    Texto.clear();
    bool ok = true;
    // The instalments must match to the cent: 100.00 against 99.99 already stops the save.
    if (R2(N(cab, "VLRTOTPAR")) != R2(parcelas)) {
        Texto = S("O valor total do orçamento (R$") + Numero(N(cab, "VLRTOTPAR")) +
                S(") não está igual ao valor total das parcelas (R$") + Numero(parcelas) + S(").") + impede;
        ok = false;
    }
    const double partes = R2(N(cab, "TOTITE") + N(cab, "TOTSUB") + N(cab, "JURPAR") + N(cab, "VLRFRE") +
                             N(cab, "VLRDES") + N(cab, "VLRSAD") + N(cab, "TOTVLRIPIFRE"));
    // Here one cent of rounding between the total and its parts is accepted; two cents are not.
    if (R4(std::fabs(R2(N(cab, "VLRTOT")) - partes)) > 0.01) {
        Texto = S("O valor total do orçamento (R$") + Numero(N(cab, "VLRTOT")) +
                S(") não confere com os valores que o compõe (R$") + Numero(partes) +
                S(") na aba \"3 - Geral\".") + impede;
        ok = false;
    }
    return ok;
}

void TfrmOrder::HabilitaOpcoesMenuSalvar(bool /*Novo*/) {
    GravaLogPedido(S("HabilitaOpcoesMenuSalvar"), S("1"));
    // All three kinds of document start as available and the tests below only switch them off, so
    // their order does not matter and one failed condition is enough.
    SalvaDAVDisponivel = SalvaDAVOSDisponivel = SalvaPreVendaDisponivel = true;
    const TDataSet& cab = dm.qr_Pedido;
    const QString tipo =
        cab.Active() && !cab.IsEmpty() ? T(cab, "TIPPED").trimmed() : Tela.Valor(S("cbTipOrc"));
    if (tipo == QLatin1String("O")) SalvaDAVOSDisponivel = SalvaPreVendaDisponivel = false;
    if (tipo == QLatin1String("S")) SalvaDAVDisponivel = SalvaPreVendaDisponivel = false;
    if (tipo == QLatin1String("P")) SalvaDAVDisponivel = SalvaDAVOSDisponivel = false;
    // A remembered option that belongs to another document type is forgotten, so the OK button
    // does not repeat an option that does not fit this one.
    if (!OpcaoServe(tipo, OpcaoSalvar)) OpcaoSalvar = 0;
    const QString operacoes = Sessao ? Sessao->OperacoesDisp : QString();
    const bool naoFiscal = Sessao && Sessao->EmiteDAVNaoFiscal;
    const bool emitePreVenda = Sessao && Sessao->EmitePreVenda;
    if (!operacoes.contains(QLatin1Char('O')) || !naoFiscal) SalvaDAVDisponivel = false;
    if (!operacoes.contains(QLatin1Char('S')) || !naoFiscal) SalvaDAVOSDisponivel = false;
    if (!operacoes.contains(QLatin1Char('P')) || T(dm.qr_fil, "PREVEN").trimmed() == QLatin1String("F"))
        SalvaPreVendaDisponivel = false;
    // A filled block number leaves only the pre-sale available.
    if (!Tela.Texto(S("edNumBlo")).trimmed().isEmpty()) SalvaDAVDisponivel = SalvaDAVOSDisponivel = false;
    for (const char* m : {"MenuItemSalvaDAV", "MenuItemSalvaDAVImprime", "MenuItemDAVNaoFiscal",
                          "MenuItemSomenteImprimirDAV", "MenuItemSomenteImprimirNaoFiscal"})
        Tela.Mostra(S(m), SalvaDAVDisponivel);
    Tela.Mostra(S("MenuItemSalvaDAVImprimeDiretamente"),
                SalvaDAVDisponivel && Sessao && !Sessao->ImpressaoAutomatica.isEmpty());
    for (const char* m : {"MenuItemSalvaDAVOS", "MenuItemSalvaDAVOSImprime", "MenuItemDAVOSNaoFiscal",
                          "MenuItemSomenteImprimirDAVOS", "MenuItemSomenteImprimirDAVOSNaoFiscal"})
        Tela.Mostra(S(m), SalvaDAVOSDisponivel);
    Tela.Mostra(S("MenuItemSalvaPreVenda"), SalvaPreVendaDisponivel);
    Tela.Mostra(S("MenuItemSalvaPreVendaImprime"), SalvaPreVendaDisponivel && emitePreVenda);
    if (SalvaPreVendaDisponivel) Tela.Mostra(S("MenuItemSalvareEnviarDAV"), emitePreVenda);
}

void TfrmOrder::CarregaComboTipped() {
    GravaLogPedido(S("CarregaComboTipped"), S("1"));
    const QString operacoes = Sessao ? Sessao->OperacoesDisp : QString();
    QStringList itens;
    if (operacoes.contains(QLatin1Char('O'))) itens << S("DAV\tO");
    if (operacoes.contains(QLatin1Char('S'))) itens << S("DAV-OS\tS");
    if (operacoes.contains(QLatin1Char('P'))) itens << QStringLiteral("Pré-Venda\tP");
    // Read before the items are replaced, so the user's choice can be put back into the new list.
    const QString anterior = Tela.Valor(S("cbTipOrc"));
    Tela.DefineItens(S("cbTipOrc"), itens);
    // With a single type on offer it is chosen and the box is locked. The code is the part of the
    // item after the tab.
    if (itens.size() == 1) {
        Tela.DefineValor(S("cbTipOrc"), itens.first().section(QLatin1Char('\t'), 1));
        Tela.Habilita(S("cbTipOrc"), false);
    } else {
        Tela.Habilita(S("cbTipOrc"), true);
        // never left blank: a number typed before any type is chosen opens a DAV (or the first
        // type the workstation offers)
        QString tipo = anterior;
        if (tipo.isEmpty() && !itens.isEmpty())
            tipo =
                operacoes.contains(QLatin1Char('O')) ? S("O") : itens.first().section(QLatin1Char('\t'), 1);
        if (!tipo.isEmpty()) Tela.DefineValor(S("cbTipOrc"), tipo);
    }
    const TDataSet& cab = dm.qr_Pedido;
    // The type of an open document prevails over the defaults and the previous choice.
    if (cab.Active() && !cab.IsEmpty() && !T(cab, "TIPPED").trimmed().isEmpty())
        Tela.DefineValor(S("cbTipOrc"), T(cab, "TIPPED").trimmed());
}

bool TfrmOrder::MostraInformacoesOS() {
    GravaLogPedido(S("MostraInformacoesOS"), S("1"));
    const QString tipo = Tela.Valor(S("cbTipOrc"));
    // A type not chosen yet also shows the service order data, since the document may still become
    // one.
    return Sessao && Sessao->PossuiDAVOS && (tipo.isEmpty() || tipo == QLatin1String("S"));
}

void TfrmOrder::BloqueiaOrcamento() {
    GravaLogPedido(S("BloqueiaOrcamento"), S("1"));
    HabilitaCor(false);
    HabilitaDados(true, true);
    Tela.Habilita(S("cb_TabPre"), false);
    Tela.Habilita(S("cb_PesDescricao"), false);
    // Set after HabilitaDados, so whatever that call does to the button, OK ends up enabled.
    Tela.Habilita(S("btnOk"), true);
    Tela.Habilita(S("btnCopia"), false);
    HabilitaOpcoesMenuSalvar(false);
}

// Runs after the price table's description is shown; nothing to do.
void TfrmOrder::AposExibirTabela() {
    GravaLogPedido(S("AposExibirTabela"), S("1"));
}

// The colours of the editable fields belong to the screen's helper rules, not built yet.
void TfrmOrder::HabilitaCor(bool /*Liga*/) {
    GravaLogPedido(S("HabilitaCor"), S("1"));
}

double TfrmOrder::ValorPercentual(double Percentual, double Valor) {
    // For example, 7.5 percent of 200 gives 15. Four decimals are kept, and rounding to cents is
    // left to the caller.
    return R4(Valor * Percentual / 100.0);
}
