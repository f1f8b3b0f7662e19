/*
 * Checks the filters of two searches for additional services, builds their statements and runs
 * them: services sold on any kind of document, and stand-alone services only. Each Pesquisa goes
 * through the same steps: field checks, the demand for at least one filter, the statement, the
 * opened query and the test for an empty result. All steps share one TFiltrosSAV, and the checks
 * must come before the statement because they may fill in its final date. The message and the
 * field to focus travel back together in a TFalhaFiltro, while the column and order lists describe
 * what the statements return.
 */
#include "lookups/NVULCSAV.h"

#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVDLCSAV.h"
#include "lookups/NVDLCSERAVU.h"

namespace {

const QString kAviso = QStringLiteral("Aviso");

// The service columns of every row kind of the query of services sold.
const QString kColunasServico = QStringLiteral(
    "SAV.CODFIL, SAV.SEQUEN, SAV.DATINC, SAV.ATU_EM, SAV.FILPED, SAV.TIPPED, SAV.NUMPED, SAV.NUMITE, "
    "SAV.FILVEN, SAV.SEQVEN, SAV.NUMIVE, SAV.CODAVU, SAV.FILRTT, SAV.SEQRTT, SAV.TIPVAL, SAV.VALIDA, "
    "SAV.VALSAD, SAV.FLGEST, SAV.NUMSER, SAV.NUMSEQ, SAV.OBSERV, SAV.DATINI, SAV.DATFIM, SAV.CODSAD, "
    "SAV.VALSADORI, SAV.PERSADORI, SAV.SOMTOT");

// Starts a SELECT with the row's one-letter kind and its readable origin. The fixed casts give the
// branches of the union matching types, and the trailing comma means the caller must go on with
// more columns.
QString Origem(const char* Virtual, const char* Texto) {
    return QStringLiteral("    SELECT CAST('%1' AS CHAR(1)) AS VIRTUAL, CAST('%2' AS VARCHAR(25)) AS ORIGEM,")
        .arg(QLatin1String(Virtual), QString::fromUtf8(Texto));
}

// The checks both searches make of the inclusion date: a blank "Até" becomes today.
std::optional<TFalhaFiltro> VerificaPeriodo(TFiltrosSAV& f, const QDate& Hoje, const QString& SemInicio,
                                            const QString& Invertido) {
    if (!f.DataInclusao) return std::nullopt;
    // The final date is filled before the order test, so a start later than today is refused: with
    // Hoje on day 15, a start on day 10 searches 10 to 15, and one on day 20 returns Invertido.
    // Equal dates pass. The filled date stays in f for the statement.
    if (!f.Ate.isValid()) f.Ate = Hoje;
    if (!f.De.isValid()) return TFalhaFiltro{SemInicio, TCampoSAV::DataDe};
    if (f.Ate < f.De) return TFalhaFiltro{Invertido, TCampoSAV::DataAte};
    return std::nullopt;
}

// Only a ticked box demands a value; text made of blanks counts as missing.
bool Vazio(bool Caixa, const QString& Valor) {
    return Caixa && Valor.trimmed().isEmpty();
}

// Opens a search and tells what came of it; an empty result is closed with the warning.
TResultadoBusca Resultado(TDataSet& Query) {
    if (Query.IsEmpty()) {
        Query.Close();
        Mensagem(QStringLiteral("Nenhum registro satisfaz a condição."), kAviso, 1);
        return TResultadoBusca::Vazia;
    }
    return TResultadoBusca::Encontrada;
}

// A condition with its bound value, when the filter counts.
void Condicao(TComandoSQL& c, bool Conta, const char* Linha, const char* Nome, const QVariant& Valor) {
    // Text and parameter are added together or not at all, so a placeholder is not left without
    // its value. The value itself is evaluated by the caller even when Conta is false.
    if (!Conta) return;
    c.Add(QLatin1String(Linha));
    c.Parametro(QLatin1String(Nome), Valor);
}

// The filters both searches apply to the service itself.
void FiltrosDoServico(TComandoSQL& c, const TFiltrosSAV& f) {
    // The conditions use the alias SAV, which both statements give to their outermost source: the
    // union in one, the table TT_SAV in the other. A change of that alias breaks this sharing.
    Condicao(c, f.FiltraFilialCliente(), "   AND SAV.FILCLI = :FILCLI", "FILCLI", f.FilialCliente.trimmed());
    // The customer code is compared in a width of six filled with blanks on the left, so 42 is
    // bound as four blanks followed by 42.
    Condicao(c, f.FiltraCodigoCliente(), "   AND SAV.CODCLI = :CODCLI", "CODCLI",
             PreencheEsquerda(f.CodigoCliente, QLatin1Char(' '), 6));
    // The date condition arrives as ready text from ClausulaEntreDatas, so no parameter is added
    // here.
    if (f.FiltraPeriodo())
        c.Add(QStringLiteral("   AND ") + ClausulaEntreDatas(QStringLiteral("SAV.DATINC"), f.De, f.Ate));
    Condicao(c, f.FiltraTipo(), "   AND SAV.CODSAD = :CODSAD", "CODSAD", f.ValorTipo.trimmed());
    Condicao(c, f.FiltraNumSeq(), "   AND SAV.NUMSEQ = :NUMSEQ", "NUMSEQ", f.ValorNumSeq.trimmed());
}

} // namespace

// One criterion is enough. The order and sale filters count as groups, and the two value limits
// count separately.
bool TFiltrosSAV::TemFiltro() const {
    return FiltraNumSeq() || FiltraCodAvu() || FiltraPeriodo() || FiltraTipo() || FiltraDAV() ||
           FiltraVenda() || FiltraFilialCliente() || FiltraCodigoCliente() || FiltraNumSer() ||
           FiltraValorDe() || FiltraValorAte();
}

// The list matches the conditions MontaSQLServicosAvulsos applies. Serial number, values and
// document filters are left out because that statement ignores them, and counting them would let
// an unrestricted search through. A condition added there belongs here too.
bool TFiltrosSAV::TemFiltroAvulso() const {
    return FiltraNumSeq() || FiltraCodAvu() || FiltraPeriodo() || FiltraTipo() || FiltraFilialCliente() ||
           FiltraCodigoCliente();
}

// Stops at the first failure, in the order written, and returns its message with the field to
// correct; nullopt means the filters can be used. The filters are not const because the period
// check may fill the final date.
std::optional<TFalhaFiltro> VerificaFiltrosSAV(TFiltrosSAV& f, const QDate& Hoje) {
    using C = TCampoSAV;
    if (Vazio(f.Cliente, f.FilialCliente))
        return TFalhaFiltro{"Selecione a filial do parceiro.", C::FilialCliente};
    if (Vazio(f.Cliente, f.CodigoCliente))
        return TFalhaFiltro{"Informe o código do parceiro.", C::CodigoCliente};
    if (Vazio(f.DAV, f.FilialDAV)) return TFalhaFiltro{"Informe a filial do DAV.", C::FilialDAV};
    if (Vazio(f.DAV, f.NumeroDAV)) return TFalhaFiltro{"Informe o código do DAV.", C::NumeroDAV};
    if (Vazio(f.CodAvu, f.ValorCodAvu)) return TFalhaFiltro{"Informe o código avulso.", C::CodigoAvulso};
    if (auto falha = VerificaPeriodo(
            f, Hoje, QStringLiteral("Selecione a data inicial do campo \"Data de Inclusão\"!"),
            QStringLiteral("Data inicial do campo \"Data de Inclusão\" não pode ser maior que a final!")))
        return falha;
    if (Vazio(f.Tipo, f.ValorTipo)) return TFalhaFiltro{"Informe o tipo do serviço adicional.", C::Tipo};
    if (Vazio(f.NumSer, f.ValorNumSer))
        return TFalhaFiltro{"Informe o número de série do produto vinculado.", C::NumeroSerie};
    if (Vazio(f.NumSeq, f.ValorNumSeq))
        return TFalhaFiltro{"Informe o número sequencial do contrato.", C::NumeroSequencial};
    // The upper limit is required and the lower one optional: up to 50 alone passes, 100 to 50 is
    // refused, and 50 to 50 passes.
    if (f.Valor) {
        if (!f.ValorAte) return TFalhaFiltro{"Informe o valor do seguro final.", C::ValorAte};
        if (f.ValorDe && *f.ValorAte < *f.ValorDe)
            return TFalhaFiltro{"O valor do seguro inicial não pode ser maior que o final.", C::ValorDe};
    }
    return std::nullopt;
}

// Covers only the filters the stand-alone statement uses, with its own wording of the messages,
// and fills a blank final date in the same way.
std::optional<TFalhaFiltro> VerificaFiltrosAvulsos(TFiltrosSAV& f, const QDate& Hoje) {
    using C = TCampoSAV;
    if (Vazio(f.Cliente, f.FilialCliente))
        return TFalhaFiltro{"Selecione a Filial do Parceiro.", C::FilialCliente};
    if (Vazio(f.Cliente, f.CodigoCliente))
        return TFalhaFiltro{"Informe o Código do Parceiro.", C::CodigoCliente};
    if (Vazio(f.CodAvu, f.ValorCodAvu)) return TFalhaFiltro{"Informe o Código Avulso.", C::CodigoAvulso};
    if (auto falha = VerificaPeriodo(
            f, Hoje, QStringLiteral("Selecione a Data Inicial do campo \"Data de Inclusão\"."),
            QStringLiteral("Data Inicial do campo \"Data de Inclusão\" não pode ser maior que a Final.")))
        return falha;
    if (Vazio(f.Tipo, f.ValorTipo)) return TFalhaFiltro{"Informe o tipo do Serviço Adicional.", C::Tipo};
    if (Vazio(f.NumSeq, f.ValorNumSeq))
        return TFalhaFiltro{"Informe o Número Sequencial do Contrato.", C::NumeroSequencial};
    return std::nullopt;
}

// Joins three kinds of row with UNION ALL: order lines, sale lines and receipts. Each branch must
// list the same columns in the same order, or values land under the wrong names. A service linked
// to both an order and a sale yields two rows, one of each kind.
TComandoSQL MontaSQLServicosVendidos(const TFiltrosSAV& f) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT SAV.CODFIL, SAV.SEQUEN, SAV.DATINC, SAV.VALSAD, SAV.NUMSER, SAV.NUMSEQ,"));
    c.Add(QStringLiteral(
        "       CAST(DSAD.DESSAD AS VARCHAR(40)) AS DESSAD, SAV.ORIGEM, SAV.CHAVE, CLI.NOMCLI,"));
    c.Add(QStringLiteral(
        "       DescricaoDominio('SAV', 'FLGEST', SAV.FLGEST) AS SITUACAO, SAV.VLRCAN, SAV.DATCAN,"));
    c.Add(QStringLiteral("       SAV.CDIMEI,"));
    // The observation is turned from RTF into text, its line breaks become blanks and it is cut at
    // 254 characters, so it fits one grid cell; a null becomes empty text first.
    c.Add(QStringLiteral(
        "       CAST(SUBSTR(REPLACE(REPLACE(TRIM(COALESCE(Rtf2txt(SAV.OBSERV), '')), CHR(13), ' '),"));
    c.Add(QStringLiteral("                           CHR(10), ' '), 1, 254) AS VARCHAR(254)) AS OBSERV"));
    c.Add(QStringLiteral("  FROM ("));
    // DAV lines
    c.Add(Origem("O", "Orçamento"));
    c.Add(QStringLiteral("           ") + kColunasServico +
          QStringLiteral(", SAV.VLRCAN, SAV.DATCAN, SAV.CDIMEI,"));
    // The key is built as branch/number-item: branch 01, order 123 and item 2 give 01/123-2. The
    // sale branch uses the note number and NUMIVE instead, and the receipt branch has no item
    // part.
    c.Add(QStringLiteral(
        "           CAST(SAV.FILPED || '/' || SAV.NUMPED || '-' || SAV.NUMITE AS VARCHAR(20)) AS CHAVE,"));
    c.Add(QStringLiteral("           ORC.FILCLI, ORC.CODCLI"));
    c.Add(QStringLiteral("      FROM TT_SAV SAV"));
    c.Add(QStringLiteral(
        "           INNER JOIN TT_ORC ORC ON SAV.FILPED = ORC.CODFIL AND SAV.TIPPED = ORC.TIPPED"));
    c.Add(QStringLiteral("                                AND SAV.NUMPED = ORC.NUMPED"));
    // The constant condition lets every optional one start with AND, whichever of them are
    // present.
    c.Add(QStringLiteral("     WHERE 1 = 1"));
    // These conditions narrow the order branch alone. The other branches still deliver their rows,
    // which the VIRTUAL conditions of the outer query then remove.
    Condicao(c, f.FiltraFilialDAV(), "       AND ORC.CODFIL = :DAV_CODFIL", "DAV_CODFIL",
             f.FilialDAV.trimmed());
    Condicao(c, f.FiltraNumeroDAV(), "       AND ORC.NUMPED = :DAV_NUMPED", "DAV_NUMPED",
             f.NumeroDAV.trimmed());
    // sale lines
    c.Add(QStringLiteral("    UNION ALL"));
    c.Add(Origem("V", "Venda"));
    c.Add(QStringLiteral("           ") + kColunasServico +
          QStringLiteral(", SAV.VLRCAN, SAV.DATCAN, SAV.CDIMEI,"));
    c.Add(QStringLiteral(
        "           CAST(VEN.CODFIL || '/' || VEN.NUMNOT || '-' || SAV.NUMIVE AS VARCHAR(20)) AS CHAVE,"));
    // The customer is taken from the sale, as the order branch takes it from the order, so the
    // outer customer filter tests the document's customer for these rows.
    c.Add(QStringLiteral("           VEN.FILCLI, VEN.CODCLI"));
    c.Add(QStringLiteral("      FROM TT_SAV SAV"));
    c.Add(QStringLiteral(
        "           INNER JOIN TT_VEN VEN ON SAV.FILVEN = VEN.CODFIL AND SAV.SEQVEN = VEN.SEQUEN"));
    c.Add(QStringLiteral("     WHERE 1 = 1"));
    Condicao(c, f.FiltraFilialVenda(), "       AND VEN.CODFIL = :VEN_CODFIL", "VEN_CODFIL",
             f.FilialVenda.trimmed());
    Condicao(c, f.FiltraSerie(), "       AND VEN.SERNOT = :CODSER", "CODSER", f.Serie.trimmed());
    Condicao(c, f.FiltraECF(), "       AND VEN.NUMECF = :NUMECF", "NUMECF", f.ECF.trimmed());
    // numbers are kept zero-padded: compared without their leading zeros and blanks
    Condicao(c, f.FiltraNumeroNota(), "       AND LTRIM(VEN.NUMNOT, '0 ') = LTRIM(:NUMNOT, '0 ')", "NUMNOT",
             f.NumeroNota);
    // receipts of stand-alone services: the customer is the service's own
    c.Add(QStringLiteral("    UNION ALL"));
    c.Add(Origem("R", "Recebimento de Terceiros"));
    c.Add(QStringLiteral("           ") + kColunasServico +
          QStringLiteral(", SAV.VLRCAN, SAV.DATCAN, SAV.CDIMEI,"));
    c.Add(QStringLiteral("           CAST(RTT.CODFIL || '/' || RTT.CODAVU AS VARCHAR(20)) AS CHAVE,"));
    c.Add(QStringLiteral("           SAV.FILCLI, SAV.CODCLI"));
    c.Add(QStringLiteral("      FROM TT_SAV SAV"));
    c.Add(QStringLiteral(
        "           INNER JOIN TT_RTT RTT ON SAV.FILRTT = RTT.CODFIL AND SAV.SEQRTT = RTT.SEQUEN"));
    c.Add(QStringLiteral("     WHERE 1 = 1"));
    Condicao(c, f.FiltraCodAvu(), "       AND RTT.CODAVU = :CODAVU", "CODAVU", f.ValorCodAvu.trimmed());
    c.Add(QStringLiteral("       ) SAV"));
    // A service whose type is missing from TD_SAD drops out of the result, whereas one without a
    // matching customer stays, with a null name.
    c.Add(QStringLiteral("       INNER JOIN TD_SAD DSAD ON SAV.CODSAD = DSAD.CODTAB"));
    c.Add(
        QStringLiteral("       LEFT JOIN TT_CLI CLI ON CLI.FILCLI = SAV.FILCLI AND CLI.CODCLI = SAV.CODCLI"));
    c.Add(QStringLiteral(" WHERE 1 = 1"));
    FiltrosDoServico(c, f);
    Condicao(c, f.FiltraNumSer(), "   AND SAV.NUMSER = :NUMSER", "NUMSER", f.ValorNumSer.trimmed());
    // The test has to stay outside Condicao: the argument is dereferenced before the call, and an
    // empty optional must not be.
    if (f.FiltraValorDe()) Condicao(c, true, "   AND SAV.VALSAD >= :VALOR1", "VALOR1", *f.ValorDe);
    if (f.FiltraValorAte()) Condicao(c, true, "   AND SAV.VALSAD <= :VALOR2", "VALOR2", *f.ValorAte);
    // each group of document filters keeps its own kind of row: several at once give none
    c.AddIf(QStringLiteral("   AND SAV.VIRTUAL = 'O'"), f.FiltraDAV());
    c.AddIf(QStringLiteral("   AND SAV.VIRTUAL = 'V'"), f.FiltraVenda());
    c.AddIf(QStringLiteral("   AND SAV.VIRTUAL = 'R'"), f.FiltraCodAvu());
    // The numbers follow the positions in OrdensSAV; 0 and any unknown value fall to the inclusion
    // date, newest first.
    switch (f.Ordem) {
    case 1:
        c.Add(QStringLiteral(" ORDER BY SAV.ATU_EM DESC"));
        break;
    case 2:
        c.Add(QStringLiteral(" ORDER BY SAV.CODFIL, SAV.CODSAD, SAV.DATINC DESC"));
        break;
    case 3:
        c.Add(QStringLiteral(" ORDER BY SAV.CODFIL, SAV.CODSAD, SAV.ATU_EM DESC"));
        break;
    default:
        c.Add(QStringLiteral(" ORDER BY SAV.DATINC DESC"));
        break;
    }
    return c;
}

// Reads TT_SAV directly, without the union, since the code CODAVU on the service already marks the
// stand-alone ones. The VIRTUAL and ORIGEM columns carry the same values as the receipt rows of
// the other search.
TComandoSQL MontaSQLServicosAvulsos(const TFiltrosSAV& f) {
    TComandoSQL c;
    // Only the indentation changes: Origem writes its SELECT for use inside the union, and here it
    // is the outermost one.
    c.Add(Origem("R", "Recebimento de Terceiros")
              .replace(QStringLiteral("    SELECT"), QStringLiteral("SELECT")));
    c.Add(QStringLiteral("       ") + kColunasServico + QStringLiteral(","));
    c.Add(QStringLiteral("       DSAD.DESSAD, CLI.NOMCLI"));
    c.Add(QStringLiteral("  FROM TT_SAV SAV"));
    c.Add(QStringLiteral("       INNER JOIN TD_SAD DSAD ON SAV.CODSAD = DSAD.CODTAB"));
    c.Add(
        QStringLiteral("       LEFT JOIN TT_CLI CLI ON SAV.FILCLI = CLI.FILCLI AND SAV.CODCLI = CLI.CODCLI"));
    // services of documents carry no stand-alone code and are never offered
    c.Add(QStringLiteral(" WHERE SAV.CODAVU IS NOT NULL"));
    Condicao(c, f.FiltraCodAvu(), "   AND SAV.CODAVU = :CODAVU", "CODAVU", f.ValorCodAvu.trimmed());
    FiltrosDoServico(c, f);
    c.Add(QStringLiteral(" ORDER BY SAV.CODAVU"));
    return c;
}

// The position of each text is the value tested in MontaSQLServicosVendidos, so a new order needs
// an entry here and a case there at the same number.
QStringList OrdensSAV() {
    return {QStringLiteral("Sem Ordenação"), QStringLiteral("Data de atualização"),
            QStringLiteral("Filial + Tipo + Data de Inclusão"),
            QStringLiteral("Filial + Tipo + Data de Atualização")};
}

// Entries are tab-separated and start with a field name, which must exist in the outer SELECT of
// MontaSQLServicosVendidos. Renaming an alias such as CHAVE or SITUACAO there requires the same
// change here.
QStringList ColunasServicosVendidos() {
    return {QStringLiteral("CODFIL\t4\tFilial\tF"),
            QStringLiteral("ORIGEM\t20\tOrigem do ~ Serviço Adicional\tF"),
            QStringLiteral("CHAVE\t18\tDocumento\tF"),
            QStringLiteral("SITUACAO\t12\tSituação\tF"),
            QStringLiteral("DESSAD\t30\tTipo de Serviço\tF"),
            QStringLiteral("NOMCLI\t30\tCliente\tF"),
            QStringLiteral("VALSAD\t12\tValor do Serviço\tF"),
            QStringLiteral("DATINC\t18\tData de ~ Inclusão\tF"),
            QStringLiteral("NUMSER\t20\tNúmero de Série ~ do Produto Vinculado\tF"),
            QStringLiteral("NUMSEQ\t12\tNúmero Sequencial ~ do Contrato\tF"),
            QStringLiteral("DATCAN\t18\tData do ~ cancelamento\tF"),
            QStringLiteral("VLRCAN\t12\tValor restituído\tF"),
            QStringLiteral("CDIMEI\t16\tIMEI do produto\tF"),
            QStringLiteral("OBSERV\t40\tObservação\tF")};
}

QStringList ColunasLogSAV() {
    return {QStringLiteral("DATOPE\t18\tData\tF"), QStringLiteral("NOMUSU\t30\tNome do Usuário\tF"),
            QStringLiteral("MSGLOG\t80\tMudança\tF")};
}

// The field names must match the columns of MontaSQLServicosAvulsos, which has no CHAVE or
// SITUACAO to show.
QStringList ColunasServicosAvulsos() {
    return {QStringLiteral("CODFIL\t4\tFilial\tF"),
            QStringLiteral("CODAVU\t10\tCódigo Avulso\tF"),
            QStringLiteral("DESSAD\t30\tTipo de Serviço\tF"),
            QStringLiteral("NOMCLI\t30\tCliente\tF"),
            QStringLiteral("VALSAD\t12\tValor do Serviço\tF"),
            QStringLiteral("DATINC\t18\tData de ~ Inclusão\tF"),
            QStringLiteral("NUMSEQ\t12\tNúmero Sequencial ~ do Contrato\tF")};
}

// Turns 123 into 00000123. The order condition compares for plain equality and only trims its
// value, so the padding has to be in the filter before the statement is built.
QString NormalizaNumeroDAV(const QString& Numero) {
    return PreencheEsquerda(Numero.trimmed(), QLatin1Char('0'), 8);
}

// Turns 123 into three blanks and 123. The padding does not affect the search, because the sale
// condition strips leading zeros and blanks from both sides: 000123 still matches.
QString NormalizaNumeroNota(const QString& Numero) {
    return PreencheEsquerda(Numero.trimmed(), QLatin1Char(' '), 6);
}

// ---- the searches ----

TResultadoBusca TConsultaSAV::Pesquisa(TFiltrosSAV& f, const QDate& Hoje, TCampoSAV& Foco) {
    // Reset first, so a stop that concerns no single field does not send the focus to the one from
    // an earlier attempt.
    Foco = TCampoSAV::Nenhum;
    if (auto falha = VerificaFiltrosSAV(f, Hoje)) {
        Mensagem(falha->Texto, kAviso, 1);
        Foco = falha->Campo;
        return TResultadoBusca::Parada;
    }
    // Catches a search in which every check passed only because nothing was filled in.
    if (!f.TemFiltro()) {
        Mensagem(QStringLiteral("É necessário pelo menos um filtro para a pesquisa."), kAviso, 1);
        return TResultadoBusca::Parada;
    }
    // The question appears only for a slow search, and any answer but 6 stops before the query is
    // opened.
    if (f.BuscaDemorada() &&
        Mensagem(QStringLiteral("Essa pesquisa fará uma busca demorada. Deseja continuar?"), kAviso, 3) != 6)
        return TResultadoBusca::Parada;
    dm_.AbrePesquisa(MontaSQLServicosVendidos(f));
    const TResultadoBusca r = Resultado(dm_.qrDin_ConsultaSAV);
    // The log is opened only when there are rows; after an empty result the main query is already
    // closed.
    if (r == TResultadoBusca::Encontrada) dm_.AbreLog();
    return r;
}

// Follows the same steps as the search of services sold, but without the question about a slow
// search and without a log. When rows are found the query stays open for the caller.
TResultadoBusca TConsultaAvulsos::Pesquisa(TFiltrosSAV& f, const QDate& Hoje, TCampoSAV& Foco) {
    Foco = TCampoSAV::Nenhum;
    if (auto falha = VerificaFiltrosAvulsos(f, Hoje)) {
        Mensagem(falha->Texto, kAviso, 1);
        Foco = falha->Campo;
        return TResultadoBusca::Parada;
    }
    if (!f.TemFiltroAvulso()) {
        Mensagem(QStringLiteral("É necessário pelo menos um filtro para a pesquisa."), kAviso, 1);
        return TResultadoBusca::Parada;
    }
    dm_.AbrePesquisa(MontaSQLServicosAvulsos(f));
    return Resultado(dm_.qrDin_ConsultaSERAVU);
}
