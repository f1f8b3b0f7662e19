#include "order/NVUPrecoLinha.h"

#include "foundation/NVUFuncoes.h"

#include <cmath>

namespace PrecoLinha {
namespace {
double R4(double v) {
    return ArredondaDecimais(v, 4);
}
} // namespace

double PercentualPlano(double DESIDE, double PLA_INDDES) {
    return R4(DESIDE * PLA_INDDES / 100);
}

double PrecoComDescontoPlano(double Base, double DESIDE, double PLA_INDDES) {
    return R4(Base * (1 - PercentualPlano(DESIDE, PLA_INDDES) / 100));
}

bool DentroDoLimite(double QTDCPM, double QTDITE, double Vendido) {
    const double limite = R4(QTDCPM);
    if (limite == 0) return true;
    const double vendido = R4(Vendido), quantidade = R4(QTDITE);
    if (vendido == limite && quantidade == 0) return false;
    return quantidade <= limite && vendido <= limite;
}

TResultado Calcula(const TPrecoTabela& P, const TLinha& l, const TCabecalho& c, double PrecoBase,
                   double DESIDE, double PLA_INDDES, double Vendido) {
    TResultado r;
    if ((P.PRECOV == 0 && l.TIPPRO == QLatin1String("1")) || l.PrecoInformado) {
        r.MantemPreco = true;
        return r;
    }
    const bool precosMantidos = c.EXPIROU == QLatin1String("F");
    if (P.PROMOC != QLatin1String("N")) {
        if (!DentroDoLimite(P.QTDCPM, l.QTDITE, R4(P.QTDCPM) > 0 ? Vendido : 0)) {
            r.VLRITE = r.VLRENT = P.PRECOV;
            r.Marcas = TMarcas::Limpa;
            return r;
        }
        r.AvisoLote = true;
        r.VLRITE = r.VLRENT = P.PRECOP;
        r.DefinePROMOC = true;
        if (l.FLGEST == QLatin1String("E")) {
            r.PROMOC = l.PROMOC;
            return r;
        }
        r.PROMOC = precosMantidos ? l.PROMOC : P.PROMOC;
        r.Marcas = TMarcas::Promocao;
        if (R4(P.QTDCPM) > 0) {
            r.PROMOC = P.PROMOC;
            r.Reserva = true;
        }
        return r;
    }
    if (l.TEMDES == QLatin1String("X") && c.CFG_DESCPMORD != QLatin1String("T")) {
        r.MantemPreco = true;
        return r;
    }
    if (l.FLGEST != QLatin1String("E") && !precosMantidos) {
        r.VLRITE = PLA_INDDES > 0 && !l.TemAcordo ? PrecoComDescontoPlano(PrecoBase, DESIDE, PLA_INDDES)
                                                  : R4(P.PRECOV);
        r.VLRENT = P.PRECOV;
        r.Marcas = TMarcas::Limpa;
        return r;
    }
    r.VLRITE = PrecoComDescontoPlano(PrecoBase, DESIDE, PLA_INDDES);
    r.VLRENT = P.PRECOV;
    r.DefinePROMOC = true;
    r.PROMOC = l.PROMOC;
    return r;
}

double AplicaAbatimentoLote(double VLRITE, double VLRENT, double UNI_VLRABA) {
    if (R4(UNI_VLRABA) > 0 && R4(VLRENT - VLRITE) < R4(UNI_VLRABA)) return VLRITE - UNI_VLRABA;
    return VLRITE;
}

double DescontoMaximo(double LOT_PERABA, double DESMAX, double PERDXC) {
    return R4(LOT_PERABA + DESMAX + (PERDXC < 0 ? std::fabs(PERDXC) : 0));
}

} // namespace PrecoLinha
