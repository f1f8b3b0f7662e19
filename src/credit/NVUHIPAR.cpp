/*
 * Turns the choices of the partner history into SQL text and the selected event into a plan for
 * its detail grids, without running a query itself. Fixed tables drive it: an event kind's code
 * gives the alias and view to read, and a filter branch gives the state codes of its ticked
 * children. MontaSQLEventos joins these into the event command, while PlanoDetalhes and
 * RegistroEvento translate an event's type, branch and key into table conditions. The remainder
 * checks access, keeps the window's state per user in an INI file, and remembers the last partner
 * for the whole process.
 */
#include "credit/NVUHIPAR.h"

#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "platform/IniFiles.h"
#include "platform/SysUtils.h"

#include <algorithm>

// ---- event kinds ----

const std::vector<TTipoEvento>& TiposEvento() {
    // The code of a kind is its position plus one, and TipoEvento relies on that. A new kind goes
    // at the end with the next number, and also needs a place in OrdemCombo, or the combo will not
    // offer it.
    static const std::vector<TTipoEvento> t{
        {1, QStringLiteral("Todos os Eventos"), QStringLiteral("EVE")},
        {2, QStringLiteral("Vendas"), QStringLiteral("EVE_VEN")},
        {3, QStringLiteral("Recebimentos"), QStringLiteral("EVE_REC")},
        {4, QStringLiteral("Cheque Clientes"), QStringLiteral("EVE_CHR")},
        {5, QStringLiteral("Documentos Pagos"), QStringLiteral("EVE_DOP")},
        {6, QStringLiteral("Cadastros"), QStringLiteral("EVE_LOG")},
        {7, QStringLiteral("DAV"), QStringLiteral("EVE_ORC")},
        {8, QStringLiteral("DAV-OS"), QStringLiteral("EVE_OS")},
        {9, QStringLiteral("Compras e Títulos a Pagar"), QStringLiteral("EVE_COM")},
        {10, QStringLiteral("Pagamentos"), QStringLiteral("EVE_PAG")},
        {11, QStringLiteral("Pedidos"), QStringLiteral("EVE_PED")},
        {12, QStringLiteral("Financeiros"), QStringLiteral("EVE_FIN")},
        {13, QStringLiteral("Questionários"), QStringLiteral("EVE_RES")},
        {14, QStringLiteral("E- Mail"), QStringLiteral("EVE_MAI")},
        {15, QStringLiteral("SAC"), QStringLiteral("EVE_SUP")},
        {16, QStringLiteral("WorkFlow"), QStringLiteral("EVE_WOR")},
        {17, QStringLiteral("Bônus"), QStringLiteral("EVE_BON")},
        {18, QStringLiteral("Registro de Clientes"), QStringLiteral("EVE_REG")},
        {19, QStringLiteral("Títulos a Receber"), QStringLiteral("EVE_TRC")},
        {20, QStringLiteral("Conta Corrente"), QStringLiteral("EVE_CCC")},
        {21, QStringLiteral("Recebimento Produtos"), QStringLiteral("EVE_LRCP")},
        {22, QStringLiteral("Recebimento Títulos"), QStringLiteral("EVE_PTR")},
        {23, QStringLiteral("Entrega (Romaneio)"), QStringLiteral("EVE_IRO")},
        {24, QStringLiteral("Montagem"), QStringLiteral("EVE_MON")},
        {25, QStringLiteral("Devedores"), QStringLiteral("EVE_DEV")},
        {26, QStringLiteral("Cobranças"), QStringLiteral("EVE_COB")},
        {27, QStringLiteral("Correspondências"), QStringLiteral("EVE_COR")},
        {28, QStringLiteral("Renegociação"), QStringLiteral("EVE_REN")},
        {29, QStringLiteral("Pré-Venda"), QStringLiteral("EVE_PRE")}};
    return t;
}

// Looks the kind up by position, so code 17 reads element 16, "Bônus". Codes outside 1 to 29 give
// a null pointer, which callers have to test.
const TTipoEvento* TipoEvento(int Codigo) {
    const auto& t = TiposEvento();
    return Codigo >= 1 && Codigo <= int(t.size()) ? &t[size_t(Codigo - 1)] : nullptr;
}

namespace {
// The kinds in the order of their captions, as the sorted combo lists them (accents and
// punctuation weigh less than letters: "Bônus" first, "E- Mail" before "Entrega").
const std::vector<int>& OrdemCombo() {
    // Holds each of the 29 codes once. ItensComboEvento uses the looked-up kind without a null
    // test, so a code placed here must exist in TiposEvento.
    static const std::vector<int> o{17, 6,  4,  26, 9,  20, 27, 7,  8,  25, 5,  14, 23, 12, 24,
                                    10, 11, 29, 13, 21, 22, 3,  18, 28, 15, 19, 1,  2,  16};
    return o;
}
} // namespace

// Each item is the caption, a tab and the code in two digits, such as "Bônus", tab, "17" for the
// first and "Cadastros", tab, "06" for the second. CodigoItemEvento reads the code back from this
// form, so the two must change together.
QStringList ItensComboEvento() {
    QStringList r;
    for (int codigo : OrdemCombo())
        r << TipoEvento(codigo)->Legenda + QLatin1Char('\t') +
                 QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0'));
    return r;
}

// Takes the text after the last tab, so a tab within the caption would do no harm: "Vendas", tab,
// "02" gives 2. A missing tab, a text that is not a number and an unknown code all give 0, which
// is no valid kind.
int CodigoItemEvento(const QString& Item) {
    const int tab = Item.lastIndexOf(QLatin1Char('\t'));
    if (tab < 0) return 0;
    bool ok = false;
    const int codigo = Item.mid(tab + 1).trimmed().toInt(&ok);
    return ok && TipoEvento(codigo) ? codigo : 0;
}

// Gives the zero-based row in the combo, which is not the code: kind 17 is row 0 and kind 1 is row
// 26. An unknown code gives -1, the usual index for no selection.
int IndiceComboEvento(int Codigo) {
    const auto& o = OrdemCombo();
    const auto it = std::find(o.begin(), o.end(), Codigo);
    return it == o.end() ? -1 : int(it - o.begin());
}

// ---- the filter tree ----

const std::vector<TRamoFiltro>& RamosFiltro() {
    auto f = [](const char* legenda, QStringList codigos) {
        return TFilhoRamo{QString::fromUtf8(legenda), std::move(codigos)};
    };
    // An open instalment may carry any of three states, so one tick on "Em Aberto" under Pagar or
    // Receber has to match them all.
    const QStringList aberto{QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2")};
    // The branches are indexed by their TRamo value, so their order here must follow that
    // enumeration. The order of the children matters as well: ticks are matched to them by
    // position, and MontaSQLEventos finds "Sem Pagto." as child 3 of Venda and child 4 of Receber.
    // Compra has no event types of its own and takes them from the alias of the chosen kind.
    static const std::vector<TRamoFiltro> r{
        {QStringLiteral("Cheques"),
         QStringLiteral("ch_Root"),
         QStringLiteral("ch_"),
         {QStringLiteral("CHR")},
         {f("A Depositar", {"A"}), f("Cancelados", {"X"}), f("Cobrados", {"B"}), f("Compensados", {"C"}),
          f("Depositados", {"D"}), f("Devolvidos", {"V"}), f("Pré-Descontados", {"P"}),
          f("Substituídos", {"S"})}},
        {QStringLiteral("Compra"),
         QStringLiteral("cm_Root"),
         QStringLiteral("cm_"),
         {},
         {f("Devolvidas", {"D"}), f("Em Aberto", {"A"}), f("Quitadas", {"Q"})}},
        {QStringLiteral("Venda"),
         QStringLiteral("ve_Root"),
         QStringLiteral("ve_"),
         {QStringLiteral("VEN")},
         {f("Canceladas", {"C"}), f("Em Aberto", {"A"}), f("Quitadas", {"Q"}), f("Sem Pagto.", {"A"})}},
        {QStringLiteral("Entrega (Romaneio)"),
         QStringLiteral("ro_Root"),
         QStringLiteral("ro_"),
         {QStringLiteral("IRO")},
         {f("Canceladas", {"C"}), f("Em Aberto", {"A"}), f("Executadas", {"E"})}},
        {QStringLiteral("Montagem"),
         QStringLiteral("mo_Root"),
         QStringLiteral("mo_"),
         {QStringLiteral("MON")},
         {f("Canceladas", {"C"}), f("Em Aberto", {"A"}), f("Executadas", {"E"})}},
        {QStringLiteral("DAVs / Pedidos / DAVs-OS / Pré-Vendas"),
         QStringLiteral("or_Root"),
         QStringLiteral("or_"),
         {QStringLiteral("ORC"), QStringLiteral("PED"), QStringLiteral("DOS"), QStringLiteral("PRE")},
         {f("Autorizados", {"2"}), f("Cancelados", {"C"}), f("Em Aberto", {"A"}),
          f("Entregues / Concluídos", {"E"}), f("Reprovados", {"0"})}},
        {QStringLiteral("Pagar"),
         QStringLiteral("pg_Root"),
         QStringLiteral("pg_"),
         {QStringLiteral("PAG"), QStringLiteral("PTR")},
         {f("Canceladas", {"C"}), f("Em Aberto", aberto), f("Estornadas", {"X"}), f("Pagas", {"P"})}},
        {QStringLiteral("Receber"),
         QStringLiteral("re_Root"),
         QStringLiteral("re_"),
         {QStringLiteral("REC"), QStringLiteral("PTR")},
         {f("Canceladas", {"C"}), f("Em Aberto", aberto), f("Estornadas", {"X"}), f("Pagas", {"P"}),
          f("Sem Pagto.", aberto)}},
        {QStringLiteral("Workflow / SAC"),
         QStringLiteral("wo_Root"),
         QStringLiteral("wo_"),
         {QStringLiteral("WOR"), QStringLiteral("SUP")},
         {f("Abertos", {"A"}), f("Cancelados", {"C"}), f("Em Espera", {"E"}), f("Executados", {"X"}),
          f("Revisados e Aprovados / Resolvidos", {"1", "R"}), f("Revisados com Erros", {"2"}),
          f("Suspensos / Não Lidos", {"S", "N"})}},
        {QStringLiteral("Correspondências"),
         QStringLiteral("co_Root"),
         QStringLiteral("co_"),
         {QStringLiteral("COR")},
         {f("Outros", {"O"}), f("1ª Cobrança", {"1"}), f("2ª Cobrança", {"2"})}}};
    return r;
}

// Several kinds share a branch, as 7, 8, 11 and 29 share the DAV states. Kinds without states to
// filter, such as 6 or 14, give an empty list, as do unknown codes.
std::vector<TRamo> RamosDoTipo(int Codigo) {
    switch (Codigo) {
    case 1:
        return {rmCheques, rmCompra, rmVenda,   rmEntrega,  rmMontagem,
                rmDAVs,    rmPagar,  rmReceber, rmWorkflow, rmCorrespondencias};
    case 2:
        return {rmVenda};
    case 3:
    case 22:
        return {rmReceber};
    case 4:
    case 5:
        return {rmCheques};
    case 7:
    case 8:
    case 11:
    case 29:
        return {rmDAVs};
    case 9:
    case 19:
        return {rmCompra};
    case 10:
        return {rmPagar};
    case 12:
        return {rmCheques, rmCompra, rmVenda, rmPagar, rmReceber};
    case 15:
    case 16:
        return {rmWorkflow};
    case 23:
        return {rmEntrega};
    case 24:
        return {rmMontagem};
    case 27:
        return {rmCorrespondencias};
    default:
        return {};
    }
}

// The caption must match exactly, including case and accents. The result rmQuantidade means not
// found and must not be used as an index into the branches.
TRamo RamoDaLegenda(const QString& Legenda) {
    const auto& r = RamosFiltro();
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i].Legenda == Legenda) return TRamo(i);
    return rmQuantidade;
}

// ---- the event query ----

QString Codigos(const TRamoMarcado& m) {
    // Produces the inside of an SQL IN list from the ticked children: "Em Aberto" of Receber gives
    // 'A','1','2'. The loop stops at the shorter of the two lists, so a missing tick counts as
    // unticked. Children sharing a code may repeat it, which an IN list tolerates. Nothing ticked
    // gives an empty text, by which MontaSQLEventos leaves the branch out.
    const TRamoFiltro& ramo = RamosFiltro()[size_t(m.Ramo)];
    QStringList r;
    for (size_t i = 0; i < m.Marcados.size() && i < ramo.Filhos.size(); ++i)
        if (m.Marcados[i])
            for (const QString& c : ramo.Filhos[i].Codigos)
                r << QuotedStr(c);
    return r.join(QLatin1Char(','));
}

namespace {

// A position beyond the end of the ticks counts as unticked, so a short list is accepted here just
// as in Codigos.
bool Marcado(const TRamoMarcado& m, size_t i) {
    return i < m.Marcados.size() && m.Marcados[i];
}

// The "Sem Pagto." test of a sale or receivable: an open instalment paid neither by card nor by
// cheque. Outro: another child of the branch is ticked too (OR), else the group closes first.
void TesteSemPagamento(TComandoSQL& c, const QString& A, bool Outro, bool Parcela) {
    // Both forms leave exactly one parenthesis open for the caller's closing line. The OR form
    // continues inside the group already open, while the AND form closes that group and opens its
    // own. Changing either text alone would unbalance the whole command.
    c.Add(
        Outro
            ? QStringLiteral("    OR  %1.FLGEST = 'A' AND                                         ").arg(A)
            : QStringLiteral("  ) AND (%1.FLGEST = 'A' AND                                        ").arg(A));
    // The event key starts with the ten characters of the document number, which together with the
    // branch finds its instalments. For a sale all its instalments are searched, and one that
    // matches is enough.
    c.Add(QStringLiteral("       (SELECT COUNT(*) FROM TT_REC REC WHERE REC.CODFIL = %1.CODFIL  ").arg(A));
    c.Add(QStringLiteral("                         AND REC.SEQUEN = SUBSTR(%1.CHVEVE,1,10)      ").arg(A));
    if (Parcela) {
        // the instalment's number is numeric: the key's text is compared as a number
        c.Add(QStringLiteral("                         AND REC.NUMPAR = TO_NUMBER(SUBSTR(%1.CHVEVE,11,2))")
                  .arg(A));
        c.Add(
            QStringLiteral("                         AND REC.SUBPAR = SUBSTR(%1.CHVEVE,13,2)      ").arg(A));
    }
    c.Add(QStringLiteral(
        "                         AND REC.FLGEST = 'A' AND REC.CARTAO IS NULL AND REC.SEQCHE IS NULL) > 0"));
}

} // namespace

// Builds the command in a fixed sequence: the partner condition, the state groups, the period, the
// product and the order. The alias is inserted into the text because SQL cannot bind a table name,
// while the partner, branch and product values are bound as parameters. An unknown kind falls back
// to EVE, the view of all events.
TComandoSQL MontaSQLEventos(const TParametrosEventos& P) {
    const TTipoEvento* tipo = TipoEvento(P.Tipo);
    const QString A = tipo ? tipo->Alias : QStringLiteral("EVE");
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT %1.*, USU.APEUSU, USU.NOMUSU").arg(A));
    c.Add(QStringLiteral(
              "  FROM TV_%1 %1 LEFT OUTER JOIN TT_USU USU ON  USU.CODUSU = %1.CODUSU AND USU.FILUSU = "
              "%1.FILUSU  ")
              .arg(A));
    c.Add(QStringLiteral(" WHERE "));
    c.Add(QStringLiteral("   %1.FILCLI = :FILPAR").arg(A));
    c.Add(QStringLiteral("   AND %1.CODCLI = :CODPAR").arg(A));
    c.Parametro(QStringLiteral("FILPAR"), P.FilPar.trimmed());
    c.Parametro(QStringLiteral("CODPAR"), PreencheEsquerda(P.CodPar, QLatin1Char(' '), 6));
    // A blank branch filter adds neither the condition nor its parameter, so the events of every
    // branch are listed.
    if (!P.FilFil.trimmed().isEmpty()) {
        c.Add(QStringLiteral("   AND %1.CODFIL = :FILFIL").arg(A));
        c.Parametro(QStringLiteral("FILFIL"), P.FilFil.trimmed());
    }

    // the state groups of the named roots (kind 01 never has any: its tree is rebuilt unnamed)
    const std::vector<TRamo> ordem{rmVenda,    rmCompra,           rmPagar,   rmReceber, rmDAVs, rmCheques,
                                   rmWorkflow, rmCorrespondencias, rmEntrega, rmMontagem};
    std::vector<const TRamoMarcado*> grupos;
    for (TRamo r : ordem)
        for (const TRamoMarcado& m : P.Ramos)
            if (m.Ramo == r && !Codigos(m).isEmpty()) {
                // The first entry with ticks stands for its branch and later ones of the same
                // branch are ignored. The pointer refers into P.Ramos, which stays unchanged for
                // the length of this call.
                grupos.push_back(&m);
                break;
            }
    const bool varios = grupos.size() > 1;
    for (size_t g = 0; g < grupos.size(); ++g) {
        const TRamoMarcado& m = *grupos[g];
        const TRamoFiltro& ramo = RamosFiltro()[size_t(m.Ramo)];
        // Several groups get one more enclosing parenthesis: two of them become AND (((x)) OR
        // ((y))), where x and y each join states and types. Without it the OR would escape the
        // partner condition and bring in events of other partners. A single group needs just AND
        // ((x)).
        const QString abre = !varios  ? QStringLiteral("   AND ((")
                             : g == 0 ? QStringLiteral("   AND (((")
                                      : QStringLiteral("    OR ((");
        c.Add(abre + QStringLiteral(" %1.FLGEST IN (%2)").arg(A, Codigos(m)));
        // For a branch without types the event type is cut from the alias after "EVE_": kind 9 has
        // EVE_COM and gives COM, kind 19 has EVE_TRC and gives TRC.
        const QStringList tipos = ramo.TiposEvento.isEmpty() ? QStringList{A.mid(4, 3)} : ramo.TiposEvento;
        QStringList quoted;
        for (const QString& t : tipos)
            quoted << QuotedStr(t);
        c.Add(QStringLiteral("        AND %1.TIPEVE IN (%2))").arg(A, quoted.join(QLatin1Char(','))));
        // The numbers are positions in RamosFiltro: child 3 is "Sem Pagto." of the sales and child
        // 4 that of the receivables. A receivable's key also names its instalment, so the last
        // argument narrows the search to that one.
        if (m.Ramo == rmVenda && Marcado(m, 3))
            TesteSemPagamento(c, A, Marcado(m, 0) || Marcado(m, 1) || Marcado(m, 2), false);
        else if (m.Ramo == rmReceber && Marcado(m, 4))
            TesteSemPagamento(c, A, Marcado(m, 0) || Marcado(m, 1) || Marcado(m, 2) || Marcado(m, 3), true);
        c.Add(QStringLiteral(" )"));
    }
    // Closes the extra parenthesis that the first of several groups opened.
    if (varios) c.Add(QStringLiteral(" )"));

    if (P.Periodo)
        c.Add(QStringLiteral("   AND %1 ")
                  .arg(ClausulaEntreDatas(A + QStringLiteral(".DATOPE"), P.Inicial, P.Final)));

    // The product filter is limited to kind 2 because its text names the alias EVE_VEN, which the
    // other kinds do not have in their FROM. EXISTS keeps a sale to one row even when the product
    // is on several of its lines.
    if (P.FiltraProduto && P.Tipo == 2) {
        c.Add(QStringLiteral("   AND EXISTS                                                              "));
        c.Add(QStringLiteral("      (SELECT 1 AS OK                                                      "));
        c.Add(QStringLiteral("         FROM TT_IVE IVE            "));
        c.Add(QStringLiteral("        WHERE IVE.FILMAT = :FILMAT   "));
        c.Add(QStringLiteral("          AND IVE.CODMAT = :CODMAT   "));
        c.Add(QStringLiteral("          AND IVE.CODCOR = :CODCOR       "));
        c.Add(QStringLiteral("          AND IVE.CODTAM = :CODTAM       "));
        c.Add(QStringLiteral("          AND EVE_VEN.CODFIL = IVE.CODFIL        "));
        c.Add(QStringLiteral("          AND EVE_VEN.CHVEVE = IVE.SEQUEN        "));
        c.Add(QStringLiteral("    )   "));
        c.Parametro(QStringLiteral("FILMAT"), P.FilMat);
        c.Parametro(QStringLiteral("CODMAT"), P.CodMat);
        c.Parametro(QStringLiteral("CODCOR"), P.CodCor);
        c.Parametro(QStringLiteral("CODTAM"), P.CodTam);
    }

    c.Add(QStringLiteral(" ORDER BY"));
    // Orders 1 to 4 are the known choices, and any other value, including -1 from an unreadable
    // setting, lists the oldest event first.
    switch (P.Ordem) {
    case 1:
        c.Add(QStringLiteral("%1.DATOPE DESC").arg(A));
        break;
    case 2:
        c.Add(QStringLiteral("%1.DESEVE, %1.DATOPE").arg(A));
        break;
    case 3:
        c.Add(QStringLiteral("%1.DESEVE, %1.EVE_ID").arg(A));
        break;
    case 4:
        c.Add(QStringLiteral("%1.EVE_ID").arg(A));
        break;
    default:
        c.Add(QStringLiteral("%1.DATOPE").arg(A));
        break;
    }
    return c;
}

// ---- details of an event ----

namespace {

// "T.COLUNA='value'" with the value quoted.
QString Igual(const QString& Prefixo, const char* Coluna, const QString& Valor) {
    return Prefixo + QLatin1Char('.') + QLatin1String(Coluna) + QLatin1Char('=') + QuotedStr(Valor);
}
// The common key condition "T.CODFIL='F' AND T.<Coluna>='K'".
QString Chave(const QString& Prefixo, const char* Coluna, const QString& F, const QString& K) {
    // For the prefix IVE, column SEQUEN, branch 01 and key 123 this gives IVE.CODFIL='01' AND
    // IVE.SEQUEN='123'. The branch is part of the key, as a number alone does not tell the records
    // of two branches apart.
    return Igual(Prefixo, "CODFIL", F) + QStringLiteral(" AND ") + Igual(Prefixo, Coluna, K);
}
// Describes a load without performing it: the caller receives the table and the condition and has
// to query them.
TDetalheGrade Carrega(const QString& Tabela, const QString& Condicao) {
    return {TAcaoDetalhe::Carrega, Tabela, Condicao};
}
TDetalheGrade Esconde() {
    return {TAcaoDetalhe::Esconde, QString(), QString()};
}

} // namespace

// Decides what the two detail grids show for an event of type T with branch F and key K. Apart
// from sales, the answer depends on the focus: the events grid sets both details, the items grid
// at most the instalments, and with neither focused the plan keeps its defaults. A grid that is
// not assigned here also keeps its default action.
TPlanoDetalhes PlanoDetalhes(const QString& T, const QString& F, const QString& K, bool FocoEventos,
                             bool FocoItens) {
    TPlanoDetalhes p;
    // In SQL a null compared with '3' is neither true nor false, so without COALESCE the lines
    // lacking a kit mark would disappear from the list.
    if (T == QLatin1String("VEN")) {
        // a sale's lines (kit components left out; an ordinary line may have no kit mark) and
        // instalments, whatever has the focus
        p.Itens =
            Carrega(QStringLiteral("IVE"), Chave(QStringLiteral("IVE"), "SEQUEN", F, K) +
                                               QStringLiteral(" AND COALESCE(IVE.SITKIT, ' ') <> '3' "));
        p.Parcelas = Carrega(QStringLiteral("REC"), Chave(QStringLiteral("REC"), "SEQUEN", F, K));
        p.TextoLongo = false;
        return p;
    }
    const bool parcelas = FocoEventos || FocoItens;
    // These three types have a second detail, placed in the instalments grid: attachments for MAI,
    // CPE rows for PED and PAG rows for COM. They are loaded with the focus on either grid, hence
    // before the return below.
    if (T == QLatin1String("MAI") || T == QLatin1String("PED") || T == QLatin1String("COM")) {
        if (parcelas) {
            if (T == QLatin1String("MAI"))
                p.Parcelas = Carrega(QStringLiteral("ANX"), Chave(QStringLiteral("ANX"), "SEQMAI", F, K));
            else if (T == QLatin1String("PED"))
                p.Parcelas = Carrega(QStringLiteral("CPE"), Chave(QStringLiteral("CPE"), "NUMPED", F, K));
            else
                p.Parcelas = Carrega(QStringLiteral("PAG"), Chave(QStringLiteral("PAG"), "SEQUEN", F, K));
        }
    }
    // From here on the items grid itself is decided, so a focus on the items alone leaves it as it
    // is.
    if (!FocoEventos) return p;

    p.TextoLongo = false;
    // For these types the detail table bears the name of the event type, so T serves as both table
    // and prefix.
    if (T == QLatin1String("MAI") || T == QLatin1String("IRO") || T == QLatin1String("MON") ||
        T == QLatin1String("DEV") || T == QLatin1String("COB") || T == QLatin1String("COR"))
        p.Itens = Carrega(T, Chave(T, "SEQUEN", F, K));
    else if (T == QLatin1String("PED"))
        p.Itens = Carrega(QStringLiteral("IPE"), Chave(QStringLiteral("IPE"), "NUMPED", F, K));
    else if (T == QLatin1String("COM"))
        p.Itens = Carrega(QStringLiteral("ICO"), Chave(QStringLiteral("ICO"), "SEQUEN", F, K));
    else if (T == QLatin1String("ORC") || T == QLatin1String("PRE") || T == QLatin1String("DOS")) {
        // The three kinds of DAV keep their lines in the one table IOR, so the type joins the
        // condition: for PRE it begins with IOR.TIPPED='P' and goes on with branch and number.
        const QString tipo = T == QLatin1String("ORC")   ? QStringLiteral("O")
                             : T == QLatin1String("PRE") ? QStringLiteral("P")
                                                         : QStringLiteral("S");
        p.Parcelas = Esconde();
        p.Itens = Carrega(QStringLiteral("IOR"), Igual(QStringLiteral("IOR"), "TIPPED", tipo) +
                                                     QStringLiteral(" AND ") +
                                                     Chave(QStringLiteral("IOR"), "NUMPED", F, K));
    } else if (QStringList{QStringLiteral("LOG"), QStringLiteral("WOR"), QStringLiteral("RES"),
                           QStringLiteral("CCC"), QStringLiteral("COS"), QStringLiteral("FIN"),
                           QStringLiteral("RCP"), QStringLiteral("CHR")}
                   .contains(T)) {
        // These types have no detail rows to load, so both grids give way to the long text.
        p.Itens = Esconde();
        p.Parcelas = Esconde();
        p.TextoLongo = true;
    } else if (T == QLatin1String("SUP")) {
        p.Itens = Carrega(QStringLiteral("MSG"), Chave(QStringLiteral("MSG"), "SEQUEN", F, K));
        p.Parcelas = Esconde();
    } else if (T == QLatin1String("TRC")) {
        p.Itens = Carrega(QStringLiteral("PTR"), Chave(QStringLiteral("PTR"), "SEQUEN", F, K));
        p.Parcelas = Esconde();
    } else {
        // Other types, REC and PAG among them, hide both grids and show no long text either.
        p.Itens = Esconde();
        p.Parcelas = Esconde();
    }
    return p;
}

// Finds the record behind an event, with the caption of its details window. Most types come from
// the table below; REC and PAG are handled after it because their key has to be cut into parts. No
// query is run here.
TRegistroEvento RegistroEvento(const QString& T, const QString& F, const QString& K) {
    struct TLinha {
        const char* Tipo;
        const char* Tabela;
        const char* Coluna;
        const char* TipoDAV; // the DAV type the condition adds
        const char* Legenda;
    };
    static const TLinha linhas[] = {
        {"MAI", "MAI", "SEQUEN", nullptr, "Detalhes do E-Mail"},
        {"PED", "PED", "NUMPED", nullptr, "Detalhes do Pedido"},
        {"COM", "COM", "SEQUEN", nullptr, "Detalhes da Compra"},
        {"IRO", "IRO", "SEQUEN", nullptr, "Detalhes da Entrega (Romaneio)"},
        {"MON", "MON", "SEQUEN", nullptr, "Detalhes da Montagem"},
        {"DEV", "DEV", "SEQUEN", nullptr, "Detalhes dos Devedores(Registro no SPC)"},
        {"COB", "COB", "SEQUEN", nullptr, "Detalhes das Cobranças"},
        {"COR", "COR", "SEQUEN", nullptr, "Detalhes das Correspondências"},
        {"ORC", "ORC", "NUMPED", "O", "Detalhes do DAV"},
        // pre-sales and service orders are DAVs of their own type
        {"PRE", "ORC", "NUMPED", "P", "Detalhes da Pré-Venda"},
        {"DOS", "ORC", "NUMPED", "S", "Detalhes do DAV-OS"},
        {"VEN", "VEN", "SEQUEN", nullptr, "Detalhes da Venda"},
        {"CHR", "CHR", "SEQUEN", nullptr, "Detalhes do Cheque de Cliente"},
    };
    for (const TLinha& l : linhas) {
        if (T != QLatin1String(l.Tipo)) continue;
        const QString tabela = QLatin1String(l.Tabela);
        QString condicao = Chave(tabela, l.Coluna, F, K);
        // Type PRE with branch 01 and key 123 reads table ORC with ORC.CODFIL='01' AND
        // ORC.NUMPED='123' AND ORC.TIPPED='P'. Without the last part a DAV of another type with
        // the same number would match too.
        if (l.TipoDAV)
            condicao += QStringLiteral(" AND ") + Igual(tabela, "TIPPED", QLatin1String(l.TipoDAV));
        // The captions have accents and are decoded as UTF-8, while table and column names are
        // plain ASCII, for which Latin-1 is enough.
        return {tabela, condicao, QString::fromUtf8(l.Legenda)};
    }
    // The key 00000012340201 gives document 0000001234, instalment 02 and sub-instalment 01. Qt
    // counts from 0 where SUBSTR counts from 1, so these cuts are the ones TesteSemPagamento makes
    // at 1, 11 and 13.
    if (T == QLatin1String("REC") || T == QLatin1String("PAG")) {
        // the key holds the document (1-10), the instalment (11-12) and the sub-instalment (13-14)
        const QString condicao = Igual(T, "CODFIL", F) + QStringLiteral(" AND ") +
                                 Igual(T, "SEQUEN", K.mid(0, 10)) + QStringLiteral(" AND ") +
                                 Igual(T, "NUMPAR", K.mid(10, 2)) + QStringLiteral(" AND ") +
                                 Igual(T, "SUBPAR", K.mid(12, 2));
        return {T, condicao,
                T == QLatin1String("REC") ? QStringLiteral("Detalhes do Recebimento")
                                          : QStringLiteral("Detalhes do Pagamento")};
    }
    // An empty table name tells the caller that this type has no record to open.
    return {};
}

// ---- access, state and the last partner ----

bool VerificaAcessoHistorico(const QString& SenhaOperacao, bool Permissao1, bool Permissao32,
                             const std::function<int(QString& Permissoes)>& Solicita) {
    // There are two ways to gain access, chosen by SenhaOperacao: with "0" the two flags passed in
    // decide, and with any other value a user is asked for through Solicita. Permission 1 or
    // permission 32 is enough in both.
    bool concedido = false;
    if (SenhaOperacao != QLatin1String("0")) {
        QString permissoes;
        // A missing callback counts as a cancelled request, like any result other than 0.
        if (!Solicita || Solicita(permissoes) != 0) return false; // cancelled: no message
        // The permissions are one character each, so numbers 1 and 32 sit at positions 0 and 31.
        // On a shorter text mid gives an empty string, which counts as not granted.
        concedido = permissoes.mid(0, 1) == QLatin1String("S") || permissoes.mid(31, 1) == QLatin1String("S");
    } else {
        concedido = Permissao1 || Permissao32;
    }
    if (!concedido)
        Mensagem(QStringLiteral("Usuário não tem permissão para acessar as informações dos clientes!"),
                 QStringLiteral("Aviso"), 1);
    return concedido;
}

// The user's nickname is part of the section name, so each user keeps a separate state in the same
// file. Reading and writing both go through here and so cannot drift apart.
QString SecaoHistParc(const QString& Apelido) {
    return QStringLiteral("_frmHistParc") + Apelido;
}

TEstadoHistParc LeEstadoHistParc(const TIniFile& Ini, const QString& Apelido) {
    const QString s = SecaoHistParc(Apelido);
    TEstadoHistParc e;
    bool ok = false;
    // A missing entry reads as "0" and selects 0, while a text that is no number becomes -1. The
    // flag is needed because toInt also returns 0 on failure.
    e.SelEve = Ini.ReadString(s, QStringLiteral("SelEve"), QStringLiteral("0")).trimmed().toInt(&ok);
    if (!ok) e.SelEve = -1;
    // An absent entry leaves the default of TEstadoHistParc in place, unlike an unreadable one,
    // which gives -1.
    if (Ini.ValueExists(s, QStringLiteral("ComboOrdena"))) {
        e.ComboOrdena = Ini.ReadString(s, QStringLiteral("ComboOrdena"), QString()).trimmed().toInt(&ok);
        if (!ok) e.ComboOrdena = -1;
    }
    // Positions and heights stay as text, and an empty one means that nothing was saved.
    e.EventosTop = Ini.ReadString(s, QStringLiteral("pn_EventosTop"), QString());
    e.ItensTop = Ini.ReadString(s, QStringLiteral("pn_ItensTop"), QString());
    e.ParcelasTop = Ini.ReadString(s, QStringLiteral("pn_ParcelasTop"), QString());
    e.EventosH = Ini.ReadString(s, QStringLiteral("pn_EventosH"), QString());
    e.ItensH = Ini.ReadString(s, QStringLiteral("pn_ItensH"), QString());
    e.ParcelasH = Ini.ReadString(s, QStringLiteral("pn_ParcelasH"), QString());
    return e;
}

void GravaEstadoHistParc(TIniFile& Ini, const QString& Apelido, const TEstadoHistParc& e) {
    const QString s = SecaoHistParc(Apelido);
    // The section is emptied first, so entries no longer in use do not linger. Every field must
    // then be written again, and one added to LeEstadoHistParc needs its line here as well.
    Ini.EraseSection(s);
    Ini.WriteString(s, QStringLiteral("SelEve"), QString::number(e.SelEve));
    Ini.WriteString(s, QStringLiteral("ComboOrdena"), QString::number(e.ComboOrdena));
    Ini.WriteString(s, QStringLiteral("pn_EventosTop"), e.EventosTop);
    Ini.WriteString(s, QStringLiteral("pn_ItensTop"), e.ItensTop);
    Ini.WriteString(s, QStringLiteral("pn_ParcelasTop"), e.ParcelasTop);
    Ini.WriteString(s, QStringLiteral("pn_EventosH"), e.EventosH);
    Ini.WriteString(s, QStringLiteral("pn_ItensH"), e.ItensH);
    Ini.WriteString(s, QStringLiteral("pn_ParcelasH"), e.ParcelasH);
}

namespace {
// The value lives in a static inside the function, created at the first call and kept until the
// program ends. It is empty until DefineParceiroHistorico sets it, and one partner is shared by
// all callers.
QString& FilialUltima() {
    static QString f;
    return f;
}
QString& CodigoUltimo() {
    static QString c;
    return c;
}
} // namespace

// Branch and code identify a partner together, so both are replaced in one call and the last call
// wins. Nothing is checked or trimmed.
void DefineParceiroHistorico(const QString& Filial, const QString& Codigo) {
    FilialUltima() = Filial;
    CodigoUltimo() = Codigo;
}

// Returns a copy, so a caller cannot change the remembered branch through it, and an empty text
// means that no partner was set.
QString FilialParceiroHistorico() {
    return FilialUltima();
}

QString CodigoParceiroHistorico() {
    return CodigoUltimo();
}
