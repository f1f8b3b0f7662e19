/*
 * Settles an entry in one of the discount or surcharge boxes of a document header. The entry is
 * checked, turned into a percentage of its base, and held against the plan's limits, with a
 * question to the user when it falls outside. The plan, instalments, totals and taxes are then
 * worked out through r_, in that order, because each step reads header fields left by the ones
 * before. The boxes hold positive figures, while VLRDES, TAXDES and the OLD_ fields carry a sign,
 * negative for a discount.
 */
#include "order/NVUDescontoPedido.h"

#include "foundation/NVUMensagens.h"
#include "order/NVUArredonda.h"
#include "order/NVUEdicaoCampos.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <cmath>

namespace {

using Arredonda::R2;
using Arredonda::R4;
using EdicaoCampos::Define;
using EdicaoCampos::Edita;
using EdicaoCampos::N;

// One box: a discount or a surcharge, typed as a value or as a percentage.
struct TLado {
    bool Desconto;
    bool Percentual;
    const char* Valor; // VLRDES_DESC or VLRDES_ACRE
    const char* Taxa;  // TAXDES_DESC or TAXDES_ACRE
    // The same two fields on the opposite side, cleared when this side takes effect.
    const char* OutroValor;
    const char* OutraTaxa;
    // Turns a box figure into its signed form and back: a discount of 50 is stored as -50, and -50
    // times -1 is 50 again.
    double Sinal() const { return Desconto ? -1 : 1; }
    const char* Digitado() const { return Percentual ? Taxa : Valor; }
    const char* Companheiro() const { return Percentual ? Valor : Taxa; }
    const char* Assinado() const { return Percentual ? "TAXDES" : "VLRDES"; }
    const char* Outro() const { return Percentual ? OutraTaxa : OutroValor; }
};

// Maps the box to its field names, so the rest of the code treats discount and surcharge, value
// and percentage, in one way.
TLado Lado(TCaixaDesconto c) {
    const bool desconto = c == TCaixaDesconto::Desconto || c == TCaixaDesconto::DescontoPercentual;
    const bool percentual =
        c == TCaixaDesconto::DescontoPercentual || c == TCaixaDesconto::AcrescimoPercentual;
    return desconto ? TLado{true, percentual, "VLRDES_DESC", "TAXDES_DESC", "VLRDES_ACRE", "TAXDES_ACRE"}
                    : TLado{false, percentual, "VLRDES_ACRE", "TAXDES_ACRE", "VLRDES_DESC", "TAXDES_DESC"};
}

const QString kPromocaoSemDesconto = QStringLiteral("Produto em Promoção não aceita desconto.");
} // namespace

const QString PerguntaDescontoForaDosLimites =
    QStringLiteral("O valor do desconto/acréscimo (incluindo itens) \r\n"
                   "está fora dos limites para este plano\r\nContinuar?");

void TDescontoPedido::Sai(TCaixaDesconto Caixa) {
    TDataSet& cab = p_;
    // Outside edit or insert the header cannot be written, so nothing happens.
    if (cab.State() != TDataSetState::dsEdit && cab.State() != TDataSetState::dsInsert) return;
    const TLado l = Lado(Caixa);
    const double s = l.Sinal();
    auto zera = [&](std::initializer_list<const char*> campos) {
        for (const char* c : campos)
            Define(cab, c, 0.0);
    };
    // a discount must leave something to pay
    if (l.Desconto) {
        // Freight counts here though it is not in the percentage base below. With lines of 90 and
        // freight of 10, a discount of 100 is refused and 99.99 goes on. A document whose total is
        // still 0 skips the check.
        const double total = R4(N(cab, "TOTITE") + N(cab, "VLRFRE"));
        if (total != 0 && (R4(N(cab, "TAXDES_DESC")) >= 100 || R4(N(cab, "VLRDES_DESC")) >= total)) {
            zera({"TAXDES_DESC", "VLRDES_DESC"});
            Mensagem(QStringLiteral("Valor total menor, ou igual a zero."), QStringLiteral("Erro"), 0);
            return;
        }
    }
    // a negative or empty entry is none
    if (N(cab, l.Digitado()) < 0) zera({l.Digitado(), l.Companheiro()});
    // An empty box also clears the signed pair, while a negative entry clears just the two boxes
    // of its side.
    if (cab.FieldByName(QLatin1String(l.Digitado()))->IsNull()) {
        zera({l.Digitado(), l.Companheiro(), "VLRDES", "TAXDES"});
        Define(cab, l.Digitado(), 0.0);
    }
    // the entry accepted last
    const double antigo = N(cab, l.Percentual ? "OLD_TAXDES" : "OLD_VLRDES");
    // Leaving a box unchanged stops here and spares the whole recalculation: a discount of 50
    // against OLD_VLRDES -50 differs by 0.
    if (R4(std::fabs(antigo - s * N(cab, l.Digitado()))) <= 0.001) return;
    // neither side, or the other side stands
    if (R4(N(cab, l.Digitado())) == 0 && R4(N(cab, l.Outro())) == 0)
        zera({"VLRDES", "TAXDES", l.Percentual ? "VLRDES_DESC" : "TAXDES_ACRE",
              l.Percentual ? "VLRDES_ACRE" : "TAXDES_DESC"});
    if (R4(N(cab, l.Digitado())) != 0) Define(cab, l.Assinado(), s * N(cab, l.Digitado()));
    // An empty box on this side must not disturb an entry on the other one.
    if (R4(N(cab, l.Digitado())) == 0 && N(cab, l.Outro()) > 0) return;

    // the percentage on the base: the lines that take it, less the ideal entry where the plan
    // charges only above it (with instalments)
    const double ideal = r_.EntradaIdeal();
    // Promotional lines that refuse a discount leave the base for a discount but stay in it for a
    // surcharge. With TOTITE 1000, TOTPRMSEMDES 200 and no ideal entry, a discount of 80 is 10
    // percent of 800, while a surcharge of 80 is 8 percent of 1000.
    const double base =
        l.Desconto ? N(cab, "TOTITE") - N(cab, "TOTPRMSEMDES") - ideal : N(cab, "TOTITE") - ideal;
    const double digitado = N(cab, l.Digitado());
    double pct = 0;
    // The nonzero base guards the division. A discount typed as a value must also stay below the
    // base: 800 on a base of 800 is turned down.
    const bool temBase = R4(base) != 0 && (!l.Desconto || l.Percentual || R4(digitado) < R4(base));
    if (R4(digitado) != 0 && temBase) {
        pct = l.Percentual ? digitado : digitado / base * 100;
    } else {
        // A zero entry also gets here and is cleared without a message.
        if (R4(digitado) != 0) {
            if (l.Desconto && !l.Percentual)
                Mensagem(QStringLiteral("Desconto concedido ($") + FloatToStr(R2(digitado)) +
                             QStringLiteral(") é superior ao valor total dos produtos ($") +
                             FloatToStr(R2(base)) + QStringLiteral("). \r\n") +
                             QStringLiteral("Desconsiderando os produtos em promoção."),
                         QStringLiteral("Informação"), 1);
            else
                Mensagem(kPromocaoSemDesconto, QStringLiteral("Informação"), 1);
        }
        zera({"VLRDES", "TAXDES", l.Percentual ? "VLRDES_DESC" : "TAXDES_ACRE",
              l.Percentual ? "VLRDES_ACRE" : "TAXDES_DESC"});
        if (l.Percentual) zera({l.Taxa});
        pct = 0;
    }

    // the plan's limits, then the plan figures with the new value
    const bool aceito = r_.DentroDosLimites(s * pct) ||
                        Mensagem(PerguntaDescontoForaDosLimites, QStringLiteral("Confirmação"), 3) == mrYes;
    // Keeps the plan's sign and instalment value as they stand after a successful calculation, and
    // signs VLRDES again from the value box.
    auto lembraPlano = [&] {
        Edita(cab);
        Define(cab, "OLD_SINAL", N(cab, "SINAL"));
        Define(cab, "OLD_VLRPAR", R2(N(cab, "VLRPAR")));
        if (N(cab, l.Valor) != 0) Define(cab, "VLRDES", s * N(cab, l.Valor));
    };
    if (aceito) {
        if (l.Percentual) {
            if (N(cab, l.Taxa) != 0) Define(cab, l.OutraTaxa, 0.0);
        } else {
            // A typed value gets its percentage filled in, so 80 on a base of 800 shows 10.
            Define(cab, l.Taxa, pct);
        }
        // The additional services are summed before the plan is calculated.
        r_.SomaSrvAdicionais();
        if (r_.CalculaPlano(l.Desconto, pct, QLatin1String(l.Valor))) {
            lembraPlano();
            r_.TotalGeralPedido();
        } else {
            Edita(cab);
            // The plan could not be calculated, so the box returns to the last accepted entry,
            // with the sign taken off.
            Define(cab, l.Digitado(), s * antigo);
        }
        r_.GeraParcelas(false);
    } else if (N(cab, l.Companheiro()) != 0) {
        // The user declined. If the companion box holds a figure, the last accepted entry comes
        // back in both the box and its signed field; otherwise the box is emptied.
        Define(cab, l.Digitado(), s * antigo);
        Define(cab, l.Assinado(), antigo);
    } else {
        Define(cab, l.Digitado(), 0.0);
    }
    // one side only, and the accepted entry remembered
    Edita(cab);
    if (N(cab, l.Valor) != 0) {
        Define(cab, "VLRDES", s * N(cab, l.Valor));
        Define(cab, l.OutroValor, 0.0);
    }
    if (N(cab, l.Taxa) != 0) {
        Define(cab, "TAXDES", s * N(cab, l.Taxa));
        Define(cab, l.OutraTaxa, 0.0);
    }
    // A surcharge percentage that produced no value is dropped.
    if (!l.Desconto && l.Percentual && N(cab, l.Valor) == 0) Define(cab, l.Taxa, 0.0);
    if (aceito) {
        // Updated only on acceptance, so a declined entry never becomes the figure that the next
        // one is compared with.
        Define(cab, "OLD_VLRDES", s * N(cab, l.Valor));
        Define(cab, "OLD_TAXDES", s * N(cab, l.Taxa));
        // how it was typed, kept with the document: the plan recalculated later keeps it so
        const bool digitado = R4(N(cab, l.Valor)) != 0 || R4(N(cab, l.Taxa)) != 0;
        Define(cab, "TIPDIG",
               !digitado      ? QVariant()
               : l.Percentual ? QVariant(QStringLiteral("P"))
                              : QVariant(QStringLiteral("V")));
        // The percentage is kept only if it was the thing typed: a 10 percent discount stores "P"
        // and -10, while a value of 80 stores "V" and leaves TAXDIG empty.
        Define(cab, "TAXDIG", digitado && l.Percentual ? QVariant(s * N(cab, l.Taxa)) : QVariant());
    }

    // totals, the plan once more when the payments no longer match, taxes
    r_.AtualizaCamposOrc();
    Edita(cab);
    // Rebuilt from the two value boxes, so a discount of 80 with no surcharge gives -80 before the
    // totals are summed.
    Define(cab, "VLRDES", N(cab, "VLRDES_ACRE") - N(cab, "VLRDES_DESC"));
    r_.CalculeTotal();
    r_.TotalGeralPedido();
    // Both sides are rounded to cents, so a tiny floating-point difference does not trigger
    // another round of the plan.
    if (R2(N(cab, "VLRTOT")) != R2(N(cab, "VLRTOTPAR"))) {
        if (r_.CalculaPlano(l.Desconto, pct, QLatin1String(l.Valor))) lembraPlano();
        r_.GeraParcelas(true);
    }
    // Taxes come last because the totals and the plan may just have changed; a declined entry
    // passes through here as well.
    r_.CalculaImpostos();
}
