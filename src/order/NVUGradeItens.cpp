/*
 * Decides how the order grid shows and replicates its cells, from plain values and with no state
 * of its own. CoresCelula works as a chain in which later rules paint over earlier ones, so the
 * order of its steps is the priority of the rules; two early returns stand above the chain. The
 * other functions answer single questions about a column, a line or a pair of states.
 */
#include "order/NVUGradeItens.h"

#include "foundation/NVUFuncoes.h"

#include <cmath>

namespace GradeItens {

namespace {

// The comparison is case-sensitive, so a field name in lower case matches none of the lists here
// and falls through to the asking rule's default.
bool Um(const QString& nome, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes)
        if (nome == QLatin1String(n)) return true;
    return false;
}

// Fields shown for information only.
bool CampoInformativo(const QString& c) {
    return Um(c, {"DESCRI",  "NOMITDIV", "NOMITSUB",    "VLRENT",      "VLRPGT",    "PROMOC", "NOMDOU",
                  "NOMPAC",  "UNIVEND",  "QTDEMB",      "DIADUR",      "UNIAPL",    "QTDENT", "QTDMUL",
                  "MARKUP",  "CLSABC",   "COMISS",      "ESPMAT",      "LOCALI",    "FLGSIT", "SEREQP",
                  "DESEQP",  "PERIPI",   "IPI_RESIPI",  "APLICACAO",   "EMBALAGEM", "DESMAR", "DATINC",
                  "VLRPGT1", "VLRPGT2",  "DES_VLRPGT1", "DES_VLRPGT2", "ESTOQUE"});
}

// Fields of stock, lot, freight and taxes, computed by the program.
bool CampoCalculado(const QString& c) {
    return Um(c, {"QTDEST", "LOT_FILFOR", "LOT_CODFOR", "LOT_NOMFOR", "LOT_ULTNOM", "LOT_QTDEST",
                  "RESERV", "QTDENT_PEN", "QTDSAI_PEN", "VLRFRE",     "PESBRU",     "DESFRE",
                  "SUBFRE", "BASICM",     "VLRICM",     "IPI_RESIPI", "BASIPI",     "VLRIPI",
                  "BASSUB", "VLRSUB",     "VLRIPIFRE",  "BASSTC",     "VLRSTC",     "MVAVEN",
                  "DESRAT", "VLRSEG",     "TAXICM",     "TAXSUB",     "REDICM",     "ICMTIP",
                  "REDSUB", "VLRABA",     "PROSUG",     "VLRFREORI",  "SUBTSF",     "REFBAS",
                  "DESGRA", "BASINSS",    "VLRINSS",    "BASIRRF",    "VLRIRRF",    "BASISS",
                  "VLRISS", "VLRISSRET"});
}

} // namespace

TCores CoresCelula(const QString& Campo, bool SomenteLeitura, bool ColunaFixa, const TLinhaGrade& L,
                   const TDocumentoGrade& D, TCores Cores) {
    auto cinza = [&] {
        Cores.Fundo = clBtnFace;
        Cores.Fonte = clBlack;
    };
    // The one rule that also makes the cell read-only; it returns before the others, so a blocked
    // line is grey even when it has a CODMUL colour.
    if (D.LinhasBloqueadas) {
        Cores.SomenteLeitura = true;
        cinza();
        return Cores;
    }
    // The CODMUL colours replace the selection's too, and none of the rules below runs for such a
    // line.
    if (L.CODMUL != 0) {
        Cores.Fundo = D.CorFundoCodMul;
        Cores.Fonte = D.CorLetraCodMul;
        return Cores;
    }
    if (Campo == QLatin1String("DESMAX") && !ColunaFixa) {
        Cores.Fundo = clSilver;
        Cores.Fonte = clBlack;
    }
    // The document's or line's state greys the cell provisionally: the payment, equipment,
    // quantity, lot and branch rules below may still repaint it.
    if (L.ComCarga || D.FLGEST == QLatin1String("E") || D.FLGEST == QLatin1String("C") ||
        L.EncomendaRecebida || D.DavOsExistente)
        cinza();
    if (D.TIPPGTSomenteLeitura && Campo == QLatin1String("TIPPGT")) cinza();
    bool ateDez = false;
    // A line with a payment type leaves just TIPPGT white, replacing what the steps above chose,
    // and ateDez then keeps the equipment rule from running.
    if (L.ComTipoPagamento) {
        Cores.Fundo = Campo == QLatin1String("TIPPGT") ? clWindow : clBtnFace;
        Cores.Fonte = clBlack;
        ateDez = true;
    } else if (CampoInformativo(Campo)) {
        cinza();
    } else if (CampoCalculado(Campo) || SomenteLeitura || L.FLGEST == QLatin1String("E")) {
        cinza();
    }
    if (!ateDez && Um(Campo, {"CODEQP", "TECEQP", "COBRARVIR", "TARPREVIR"})) {
        Cores.Fundo = L.FLGSER == QLatin1String("E") ? clWindow : clBtnFace;
        Cores.Fonte = clBlack;
    }
    if (Campo == QLatin1String("TIPPGT") && L.FLGEST == QLatin1String("E") && L.TIPPGT.isEmpty()) cinza();
    if ((Campo == QLatin1String("QTDORI") && D.UsaPAPHOTO) ||
        (Campo == QLatin1String("CONCLU") && L.TIPPRO == QLatin1String("0") && D.UsaPAPHOTO) ||
        (Campo == QLatin1String("ISEICM") && D.ISEICMVisivel))
        cinza();
    const bool servico = L.TIPPRO == QLatin1String("1");
    // These tax fields are grey on a line that is not a service. On a service with SITISS "I" the
    // four ISS reduction, deduction and rate fields turn grey, while PERINSS, PERIRRF and SITISS
    // keep their colour.
    if ((!servico &&
         Um(Campo, {"PERINSS", "PERIRRF", "SITISS", "PERREDISS", "PERDEDISS", "VLRDEDISS", "PERISS"})) ||
        (servico && L.SITISS == QLatin1String("I") &&
         Um(Campo, {"PERREDISS", "PERDEDISS", "VLRDEDISS", "PERISS"})))
        cinza();
    // Rounding to four decimals makes 0.00001 count as zero. Green here overrides grey, though the
    // NUMLOT and FILRES rules below replace it in their columns.
    if (ArredondaDecimais(L.QTDITE, 4) == 0 && !L.REFPRO.isEmpty()) {
        Cores.Fundo = clMoneyGreen;
        Cores.Fonte = clBlack;
    }
    if (Campo == QLatin1String("NUMLOT")) {
        // The quantity is rounded to a whole number here, so 0.4 counts as none and the cell is
        // grey, while 0.6 with the other conditions met marks it as needing a lot.
        const bool exige = L.USALOT != QLatin1String("F") && !Um(L.FLGEST, {"C", "E"}) &&
                           std::nearbyint(L.QTDITE) != 0 && L.TIPENT != QLatin1String("7");
        Cores.Fundo = exige ? clInfoBk : clBtnFace;
        Cores.Fonte = clBlack;
    }
    if (Campo == QLatin1String("FILRES")) {
        Cores.Fundo = L.FilialPeloTipoEntrega ? clBtnFace : clWindow;
        Cores.Fonte = clBlack;
    }
    const bool promocao = Um(L.PROMOC, {"E", "Q"});
    if (!L.PROMOC.isEmpty()) Cores.Fonte = promocao ? clGreen : clBlack;
    // The background is still the selection's only when no rule above replaced it; such a cell
    // turns green for PROMOC "E" or "Q" and sky blue otherwise.
    if (Cores.Fundo == clHighlight || Cores.Fundo == clHighlightText)
        Cores.Fundo = promocao ? clMoneyGreen : clSkyBlue;
    return Cores;
}

bool ColunaDeValor(const QString& Campo) {
    return Um(Campo,
              {"DESMAT", "NOMITDIV", "NOMITSUB", "QTDITE", "VLRITE", "TAXDES", "TAXDES_DESC", "TAXDES_ACRE",
               "VLRDES_DESC", "VLRDES_ACRE", "TOTDES", "VLRCUS", "MONTAR", "UNIMED", "DESGRA"});
}

bool ColunaInformativaPagamento(const QString& Campo) {
    return Um(Campo,
              {"DESCRI",    "NOMITDIV", "NOMITSUB",   "QTDENT",    "QTDMUL", "MARKUP",    "CLSABC", "COMISS",
               "ESPMAT",    "VLRENT",   "VLRPGT",     "PROMOC",    "NOMDOU", "DIADUR",    "QTDEMB", "SEREQP",
               "DESEQP",    "PERIPI",   "FLGSIT",     "APLICACAO", "DESMAR", "EMBALAGEM", "LOCALI", "VLRFRE",
               "PESBRU",    "ICMTIP",   "BASICM",     "VLRICM",    "BASIPI", "VLRIPI",    "BASSUB", "VLRSUB",
               "VLRIPIFRE", "BASSTC",   "VLRSTC",     "MVAVEN",    "DESRAT", "VLRSEG",    "TAXICM", "TAXSUB",
               "REDICM",    "REDSUB",   "IPI_RESIPI", "VLRFREORI", "SUBTSF", "DESGRA"});
}

int IconeCelula(const QString& Campo, const TLinhaGrade& L, const QString& FLGBON) {
    if (Campo == QLatin1String("FLGEST")) {
        // The load is tested first, so a line with a load shows 102 whatever its state, even
        // cancelled.
        if (L.ComCarga) return 102;
        if (L.FLGEST == QLatin1String("C")) return 9;
        if (L.FLGEST == QLatin1String("O")) return 50;
        if (L.FLGEST == QLatin1String("A")) return FLGBON == QLatin1String("T") ? 106 : 24;
        if (L.FLGEST == QLatin1String("T")) return 23;
        if (L.FLGEST == QLatin1String("E")) return 55;
        if (L.FLGEST == QLatin1String("R")) return 52;
        return -1;
    }
    if (Campo == QLatin1String("PROMOC")) {
        if (L.PROMOC == QLatin1String("E")) return 83;
        if (L.PROMOC == QLatin1String("Q")) return 92;
        // An empty PROMOC also gets an icon, so this column never shows its text.
        return 91;
    }
    if (Campo == QLatin1String("ITEM_PRESENTE")) return L.ITEM_PRESENTE == QLatin1String("T") ? 108 : -1;
    return -1;
}

bool ColunaReplicavel(const QString& Campo) {
    return Um(Campo, {"TOTDES", "VLRDES_DESC", "VLRDES_ACRE", "DESMUL", "TIPENT", "FILRES", "TAXDES"});
}

QString PerguntaReplicacao(const QString& Campo) {
    return Campo == QLatin1String("VLRDES_DESC")
               ? QStringLiteral("Replicar o valor do campo selecionado?")
               : QStringLiteral("Replicar o valor do campo selecionado para os itens marcados?");
}

bool ParticipaReplicacao(const QString& Campo, const QString& FLGEST, const QString& REPLICAR) {
    // Decided before the state and the mark are looked at, so this column ignores both;
    // PerguntaReplicacao words its question to match.
    if (Campo == QLatin1String("VLRDES_DESC")) return true;
    return FLGEST != QLatin1String("C") && REPLICAR == QLatin1String("T");
}

QString TipoEntregaReplicado(const QString& Valor, const QString& TransportadoraUsuario, bool Permissao399) {
    // Swaps only when all three conditions hold: value "6" with the user's default "2" stays "6".
    if (Valor == QLatin1String("6") && TransportadoraUsuario == QLatin1String("7") && !Permissao399)
        return QStringLiteral("7");
    return Valor;
}

bool EstadosDivergentes(const QString& Entrega, const QString& Faturamento) {
    const QString e = Entrega.trimmed(), f = Faturamento.trimmed();
    // A blank state counts as unknown and raises no warning: "SP" against "" is false, "SP"
    // against "RJ" is true.
    return !e.isEmpty() && !f.isEmpty() && e != f;
}

} // namespace GradeItens
