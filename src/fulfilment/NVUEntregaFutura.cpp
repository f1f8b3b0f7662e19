/*
 * Computes and checks the quantities of a future delivery, then supplies the formats and
 * proportions for splitting an item. The quantity functions work on plain values and keep no
 * state; those that compare against limits first turn the doubles into scaled integers. The
 * dataset functions act on the caller's open dataset, and the bulk changes all go through
 * PercorreLinhas, which edits and posts row by row and returns to the starting row. A TField
 * always reads the row the cursor is on, so values to be copied are taken before the walk begins.
 */
#include "fulfilment/NVUEntregaFutura.h"

#include "foundation/NVUFuncoes.h"
#include "platform/DB.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kFutura = QStringLiteral("5");

// quantities compared in ten-thousandths, as the screen shows them
qint64 DezMilesimos(double v) {
    // 2.5 becomes 25000, and a residue such as 0.00001 becomes 0, so floating-point noise cannot
    // decide a comparison.
    return qint64(std::llround(ArredondaDecimais(v * 10000.0, 0)));
}

// a bound of a refusal, as the grid writes quantities: four decimals after a comma
QString Quatro(double v) {
    return QString::number(ArredondaDecimais(v, 4), 'f', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// With 10 sold, 2 delivered, 3 separated and 4 released, type "5" gives 4 future and 4 pending.
// Another type gives 1 future and 3 pending, the 4 released having left for the new type.
TQuantidadesCalculadas RecalculaQuantidades(const TQuantidadesEntrega& Q) {
    TQuantidadesCalculadas r;
    r.Entregar = Q.Entregar > 0 ? Q.Entregar : 0;
    const bool futura = Q.TipEnt.trimmed() == kFutura;
    // For type "5" both terms are zero: the released quantity stays on this item as pending
    // instead of moving away.
    const double s = futura ? 0 : Q.QtdSep;
    const double e = futura ? 0 : r.Entregar;
    // more released than is left is refused by the confirmation; meanwhile no quantity is
    // held as future below none
    r.QtdFut = std::max(0.0, Q.QtdMov - Q.QtdJaEnt - s - r.Entregar);
    r.QtdPen = Q.QtdMov - r.QtdFut - Q.QtdJaEnt - e;
    // Releasing all 10 of an untouched item to another type leaves nothing here and sets this
    // flag; under type "5" the 10 remain pending, so it stays false.
    r.CancelaOriginal = r.QtdFut == 0 && r.QtdPen == 0 && Q.QtdSep == 0 && Q.QtdJaEnt == 0;
    return r;
}

bool MultiploAceito(double Entregar, double QtdMul) {
    // Leaving here for tiny multiples also keeps the later division away from a meaningless
    // divisor.
    if (QtdMul < 0.005 || Entregar <= 0) return true;
    if (QtdMul > Entregar) return false;
    // Rounding comes before the truncation because 1.15 * 100 is slightly below 115 in a double
    // and would otherwise be cut to 114.
    const qint64 q = qint64(std::trunc(ArredondaDecimais(Entregar * 100.0, 0)));
    const qint64 m = qint64(std::trunc(ArredondaDecimais(QtdMul * 100.0, 0)));
    // A multiple of 2.5 accepts 7.5 (750 % 250 is 0) and refuses 8 (800 % 250 is 50). The test on
    // m prevents a modulo by zero.
    return m <= 0 || q % m == 0;
}

QString MensagemMultiplo(double QtdMul) {
    return QStringLiteral("A quantidade inserida deve ser um número múltiplo do número: ") +
           QString::number(QtdMul, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char('.');
}

// The checks run in order and the first failure is returned, so the later ones may rely on a type
// being present.
QString ConfereLinhaEntrega(const TLinhaConferida& L) {
    const QString item = L.Docume.trimmed() + QLatin1Char('-') + QString::number(L.NumIte);
    const QString tipo = L.TipEnt.trimmed();
    const bool mudouTipo = tipo != L.OldTipEnt.trimmed();
    if (tipo.isEmpty())
        return QStringLiteral("Tipo de entrega não informado para o item ") + item + QLatin1Char('!');
    if (mudouTipo && DezMilesimos(L.Entregar) == 0)
        return QStringLiteral("É necessário informar quantidade a entregar para o item ") + item +
               QStringLiteral(" com o novo tipo de entrega!");
    double inferior = 0, superior = 0;
    // With 10 sold, 2 delivered and 3 separated, type "5" accepts 3 to 8, as the release must
    // cover what is separated. Other types accept 0 to 5, since the separated part cannot move.
    if (tipo == kFutura) {
        inferior = L.QtdSep;
        superior = L.QtdMov - L.QtdJaEnt;
    } else {
        superior = L.QtdMov - (L.QtdJaEnt + L.QtdSep);
    }
    const qint64 inf = DezMilesimos(inferior), sup = DezMilesimos(superior), qtd = DezMilesimos(L.Entregar);
    // Tested before the range, which would otherwise answer with limits that are both zero.
    if (sup == 0)
        return QStringLiteral("É permitido apenas alterar o endereço do item ") + item +
               QStringLiteral(" porque ele já foi totalmente separado!");
    if (qtd < inf || qtd > sup)
        return QStringLiteral("A quantidade a ser entregue para o item ") + item +
               QStringLiteral(" deve variar entre ") + Quatro(inferior) + QStringLiteral(" e ") +
               Quatro(superior) + QLatin1Char('!');
    // A changed type is exempt, because the address then goes with the newly released part and not
    // with what was delivered.
    if (L.EnderecoAlterado && !mudouTipo && L.QtdJaEnt > 0)
        return QStringLiteral("Para alterar o endereço de entrega do item ") + item +
               QStringLiteral(
                   " informe um novo tipo de entrega. Este item já foi separado e possui nota de remessa!");
    if (tipo != QLatin1String("7") && L.NumLot.trimmed().isEmpty() && L.UsaLote)
        return QStringLiteral("É obrigatório informar o número de lote, para produtos que usam lote ") +
               item + QLatin1Char('!');
    // a split divides by these: a zero would leave the values undefined
    if (mudouTipo &&
        (DezMilesimos(L.QtdMov) == 0 || DezMilesimos(L.QtdIte) == 0 || DezMilesimos(L.FatCon) == 0))
        return QStringLiteral("Não é possível dividir o item ") + item +
               QStringLiteral(
                   ": a quantidade do item, a quantidade do orçamento ou o fator de conversão é zero!");
    return QString();
}

// With 2 decimals and 12 digits, 12345678901.239 has 11 integer digits, leaving room for one
// decimal: "12345678901.2". Integer digits are not cut, even when they exceed Digitos.
QString TextoNumero(double Valor, int Decimais, int Digitos) {
    const double a = std::fabs(Valor);
    // Below 1 the logarithm is negative, or infinite at 0, so the single leading zero is counted
    // directly.
    const int inteiros = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    const int casas = std::max(0, std::min(Decimais, Digitos - inteiros));
    QString t = QString::number(ArredondaDecimais(Valor, casas), 'f', casas);
    // A small negative value can round to "-0.00"; the sign is dropped so that zero has one
    // spelling.
    if (t.startsWith(QLatin1Char('-')) && DezMilesimos(t.toDouble()) == 0) t.remove(0, 1);
    return t;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<TFormatoValor>& ValoresItemDivididos() {
    static const std::vector<TFormatoValor> v = [] {
        std::vector<TFormatoValor> r;
        const auto grupo = [&r](std::initializer_list<const char*> nomes, int d, int g) {
            for (const char* n : nomes)
                r.push_back({n, d, g});
        };
        grupo({"VLRDES",    "BASICM",    "BASIPI",    "VLRICM",     "VLRIPI",    "BASISS",    "BASPIS",
               "VLRPIS",    "BASCOF",    "VLRCOF",    "BASUBS",     "SUBSTT",    "OUTTAX",    "VLRSIM",
               "QTDMPB",    "VLRLIQRAT", "VLRIBP",    "DESRAT",     "VLRFRE",    "VLRSEG",    "VLRSOC",
               "VLROPE",    "VLROPEFIX", "VLRLUC",    "SUBSTT_FUT", "ISEICM",    "OUTICM",    "DESICM",
               "VLRFLX",    "VLRABA",    "VLRIBPFED", "VLRIBPEST",  "VLRIBPMUN", "VLRCOMSUG", "BASIPICAL",
               "VLRIPICAL", "VLRICMFCP", "VLRICMDES", "VLRICMORI",  "BASICMDES", "BAS_II",    "VLR_II",
               "VLRADU",    "VLRPISCRE", "VLRCOFCRE", "VLRANT",     "VLRAFR",    "VLRDIF",    "VLRPISRET",
               "VLRCOFRET", "VLRSOCRET", "BASCOFRET", "BASEFE",     "VLREFE"},
              2, 12);
        grupo({"VLRMOV", "BASFCP", "VLRFCP", "BASFCP_ST", "VLRFCP_ST", "BASFCP_RET", "VLRFCP_RET",
               "VLRICM_COM"},
              2, 14);
        grupo({"ALICOFVLR", "ALIPISVLR"}, 2, 16);
        grupo({"COMISS", "VLR001", "VLR002", "VLRIRR", "VLRISS", "COMIND"}, 2, 9);
        grupo({"SUBFRE"}, 2, 5);
        grupo({"BAS_ST_COM", "VLR_ST_COM", "CUSREP_FREFIS", "CUSMED_FIS", "CUSSIM"}, 4, 14);
        grupo({"VLRFILDES"}, 4, 12);
        grupo({"REDSUB"}, 4, 7);
        grupo({"ICMINT"}, 4, 6);
        return r;
    }();
    return v;
}

// Formats belong to this list alone: VLRIRR has 12 digits here but 9 in the sold item's list, so
// the two cannot be merged by column name.
const std::vector<TFormatoValor>& ValoresLinhaDivididos() {
    static const std::vector<TFormatoValor> v = [] {
        std::vector<TFormatoValor> r;
        for (const char* n :
             {"BASICM", "VLRICM",    "BASSUB",    "VLRSUB", "ISEICM",    "DESRAT", "VLRSEG", "BASIPI",
              "VLRIPI", "VLRIPIFRE", "VLRFREORI", "VLRABA", "BASPIS",    "BASCOF", "VLRPIS", "VLRCOF",
              "VLRIRR", "VLRSOC",    "VLRCOM",    "VLROPE", "VLROPEFIX", "VLRLUC", "DESICM", "DESCON"})
            r.push_back({n, 2, 12});
        for (const char* n : {"BASSTC", "VLRSTC", "VLRMCP", "VLRMCO"})
            r.push_back({n, 4, 14});
        r.push_back({"QTDORI", 4, 12});
        r.push_back({"PERMCP", 4, 12});
        r.push_back({"PERMCO", 4, 7});
        return r;
    }();
    return v;
}

// A value of 100 on 8 sold gives 25 for 2 released. QtdMov must not be zero; ConfereLinhaEntrega
// refuses such a row when its type changes.
double ParteItem(double Valor, double QtdMov, double Entregar) {
    return Valor / QtdMov * Entregar;
}

// Entregar is first converted by the factor: 100 on 4 quoted, factor 2 and 6 released gives 3 * 25
// = 75. Both divisors must be nonzero.
double ParteLinha(double Valor, double QtdIte, double FatCon, double Entregar) {
    return (Entregar / FatCon) * (Valor / QtdIte);
}

void MarcaLinhas(TDataSet& Linhas, const QString& Campo, TMarcacao Modo) {
    TField* f = Linhas.FieldByName(Campo);
    PercorreLinhas(Linhas, nullptr, [f, Modo](TDataSet&) {
        // When inverting, anything other than "T" counts as unmarked, a blank included, and
        // becomes "T".
        const bool marcado = Modo == TMarcacao::Marca      ? true
                             : Modo == TMarcacao::Desmarca ? false
                                                           : f->AsString() != QLatin1String("T");
        f->SetAsString(marcado ? QStringLiteral("T") : QStringLiteral("F"));
    });
}

void AlternaMarcaLinha(TDataSet& Linhas, const QString& Campo) {
    if (!Linhas.Active() || Linhas.IsEmpty()) return;
    TField* f = Linhas.FieldByName(Campo);
    if (f->ReadOnly) return;
    // A row already being edited or inserted is not put in edit again; the Post below then saves
    // its other pending changes along with the mark.
    if (Linhas.State() == TDataSetState::dsBrowse) Linhas.Edit();
    f->SetAsString(f->AsString() == QLatin1String("T") ? QStringLiteral("F") : QStringLiteral("T"));
    Linhas.Post();
}

// Acao must leave the row in edit and the cursor in place, since the Post and the Next that follow
// depend on both.
void PercorreLinhas(TDataSet& Linhas, const std::function<bool(TDataSet&)>& Aceita,
                    const std::function<void(TDataSet&)>& Acao) {
    if (!Linhas.Active()) return;
    // A pending edit is settled before the bookmark is taken and the cursor moves.
    Linhas.CheckBrowseMode();
    Linhas.DisableControls();
    const TBookmark atual = Linhas.GetBookmark();
    try {
        for (Linhas.First(); !Linhas.Eof(); Linhas.Next()) {
            if (Aceita && !Aceita(Linhas)) continue;
            Linhas.Edit();
            Acao(Linhas);
            Linhas.Post();
        }
    } catch (...) {
        // On failure the open edit is dropped, the position and controls are restored, and the
        // exception goes on to the caller. Rows posted before it keep their new values.
        if (Linhas.State() != TDataSetState::dsBrowse) Linhas.Cancel();
        if (Linhas.BookmarkValid(atual)) Linhas.GotoBookmark(atual);
        Linhas.EnableControls();
        throw;
    }
    // The bookmark is tested again because posting may have left it without a row to return to.
    if (Linhas.BookmarkValid(atual)) Linhas.GotoBookmark(atual);
    Linhas.EnableControls();
}

// A null field is accepted and answers false, so callers need no check of their own; types not
// listed are refused.
bool CampoReplicavel(const TField* Campo) {
    if (!Campo || Campo->ReadOnly || Campo->Calculated()) return false;
    switch (Campo->DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftBoolean:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftFMTBcd:
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
        return true;
    default:
        return false;
    }
}

bool ReplicaValor(TDataSet& Linhas, TField* Campo, bool Todos, const QString& Marca) {
    if (!CampoReplicavel(Campo) || !Linhas.Active() || Linhas.IsEmpty()) return false;
    Linhas.CheckBrowseMode();
    // Read after the pending edit is settled and kept as a copy, because Campo follows the cursor
    // during the walk.
    const QVariant valor = Campo->Value();
    // A null marca stands for "all rows" in the filter below.
    TField* marca = Todos ? nullptr : Linhas.FieldByName(Marca);
    PercorreLinhas(
        Linhas, [marca](TDataSet&) { return !marca || marca->AsString() == QLatin1String("T"); },
        [Campo, &valor](TDataSet&) { Campo->SetValue(valor); });
    // True means the copy ran, even if no row was marked.
    return true;
}

void IgualaLinhasDaChave(TDataSet& Linhas, const QStringList& Chave, const QStringList& Campos) {
    if (!Linhas.Active() || Linhas.IsEmpty()) return;
    // Key and values of the current row are captured here as field and value pairs, so each
    // visited row can be compared with them.
    std::vector<std::pair<TField*, QVariant>> chave, valores;
    for (const QString& c : Chave) {
        TField* f = Linhas.FieldByName(c);
        chave.emplace_back(f, f->Value());
    }
    for (const QString& c : Campos) {
        TField* f = Linhas.FieldByName(c);
        valores.emplace_back(f, f->Value());
    }
    // An empty list compares as equal: without key fields every row matches, and without Campos
    // nothing is changed.
    const auto iguais = [](const std::vector<std::pair<TField*, QVariant>>& l) {
        for (const auto& [f, v] : l)
            if (f->Value() != v) return false;
        return true;
    };
    // The starting row equals its own values, so it is skipped and not posted again.
    PercorreLinhas(
        Linhas, [&](TDataSet&) { return iguais(chave) && !iguais(valores); },
        [&](TDataSet&) {
            for (const auto& [f, v] : valores)
                if (f->Value() != v) f->SetValue(v);
        });
}
