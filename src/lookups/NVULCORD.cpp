/*
 * Searches orders and quotes by many optional filters and keeps the result fresh while approvals
 * are being watched. TAchaOrd::Pesquisa checks the filters, opens the statement written by
 * MontaSQLDAV and switches on a timer. Each tick goes to AtualizaResultado, which reopens the
 * query or, once EmAprovacao no longer holds, stops the timer through Para. ColunasDAV and
 * TiposOferecidos supply the grid's columns and the type choices, and must stay in step with the
 * fields and type letters of the statement.
 */
#include "lookups/NVULCORD.h"

#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVDLCORD.h"
#include "platform/Dialogs.h"
#include "platform/Timer.h"

// Says whether the filters are enough to start a search. The item situation, product, task and
// unit filters are not tested here: they narrow the statement, but Pesquisa refuses a search that
// has nothing else.
bool TFiltrosDAV::TemCondicao() const {
    return FiltraSituacao() || FiltraTipo() || FiltraFilial() || FiltraVendedor() || FiltraCliente() ||
           !NumeroReserva.trimmed().isEmpty() || FiltraBloco() || FiltraPeriodo() ||
           !Placas.trimmed().isEmpty() || Quilometragem() || AprovacaoCredito || AprovacaoCliente;
}

// Gives a number only for plain digits: " 12000 " is 12000, while "12.000", "-5" and an empty text
// give none. A number too large for qlonglong gives none as well, since toLongLong clears ok. Zero
// is a value, so "0" counts as a filter.
std::optional<qlonglong> TFiltrosDAV::Quilometragem() const {
    const QString t = Km.trimmed();
    bool ok = !t.isEmpty();
    // isDigit also accepts the digits of other scripts; the limit of 128 keeps 0 to 9 alone.
    for (QChar c : t)
        ok = ok && c.isDigit() && c.unicode() < 128;
    const qlonglong n = ok ? t.toLongLong(&ok) : 0;
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// Each condition and its parameters are added under the same test, so no placeholder is left
// unbound. The first condition, on TIPPED, is always written, which is why the later ones can all
// begin with AND.
TComandoSQL MontaSQLDAV(const TFiltrosDAV& f, bool OcultarComandas) {
    TComandoSQL c;
    c.Add(QStringLiteral("    SELECT ORC.CODFIL, ORC.TIPPED, ORC.NUMPED,"));
    // Pads the number with zeros to ten places for the grid: 123 shows as 0000000123.
    c.Add(QStringLiteral("          CAST(LPAD(NUMPED, 10, '0') AS VARCHAR(10)) AS LPNPED,"));
    c.Add(QStringLiteral("          TO_CHAR(ORC.PED_EM, 'DD/MM/YYYY HH24:MI:SS') AS PED_EM,"));
    c.Add(QStringLiteral("          ORC.DATENT, ORC.VLRTOT, ORC.PLACAS, ORC.QTD_KM,"));
    c.Add(QStringLiteral("          ORC.FILCLI||'/'||TRIM(ORC.CODCLI) AS CODCLI,"));
    c.Add(QStringLiteral("          CLI.NOMCLI||' '||COALESCE(CLI.ULTNOM,'') AS NOMCLI,"));
    c.Add(QStringLiteral("          DOM.DESDOM AS DESENT, ORC.FLGEST, USU.APEUSU, ORC.APRCLI, ORC.PREDAV,"));
    c.Add(QStringLiteral(
        "          CASE ORC.PREDAV WHEN 'D' THEN 'DAV' WHEN 'P' THEN 'Pré-Venda' ELSE '' END AS "
        "DESPREDAV,"));
    c.Add(QStringLiteral("          CASE ORC.TIPPED WHEN 'O' THEN 'DAV' WHEN 'S' THEN 'DAV-OS' WHEN 'P' THEN "
                         "'Pré-Venda' ELSE '' END AS DES_TIPPED,"));
    c.Add(QStringLiteral("          ORC.NUMBLO, ORC.FLGBON"));
    // An inner join: an order whose customer isn't found is not listed. The seller and the
    // delivery type are left joins and may be missing.
    c.Add(QStringLiteral("      FROM TT_ORC ORC INNER JOIN TT_CLI CLI ON CLI.FILCLI = ORC.FILCLI"));
    c.Add(QStringLiteral("AND CLI.CODCLI = ORC.CODCLI"));
    c.Add(QStringLiteral("LEFT JOIN TT_USU USU ON USU.FILUSU = ORC.FILVEN"));
    c.Add(QStringLiteral("AND USU.CODUSU = ORC.CODVEN"));
    c.Add(QStringLiteral("LEFT JOIN TT_DOM DOM ON DOM.CODARQ = 'ORC'"));
    // the delivery type is a number: compared as the domain's character code
    c.Add(QStringLiteral("AND DOM.CODCHR = CAST(ORC.TIPENT AS VARCHAR(3)) AND DOM.NOMCPO = 'TIPENT'"));
    // the type letters come from the program's own list
    const QString tipo =
        f.FiltraTipo() && QStringLiteral("OSP").contains(f.ValorTipo) && f.ValorTipo.size() == 1
            ? QLatin1Char('\'') + f.ValorTipo + QLatin1Char('\'')
            : QStringLiteral("'O','S','P'");
    // The letter goes into the text itself instead of being bound, so it must be exactly one of O,
    // S or P. Both tests above are needed: "OS" and an empty text are also contained in "OSP", but
    // their size isn't 1, so they give all three types.
    c.Add(QStringLiteral("     WHERE TIPPED IN (") + tipo + QLatin1Char(')'));
    if (f.FiltraSituacao()) {
        c.Add(QStringLiteral("       AND FLGEST = :FLGEST"));
        c.Parametro(QStringLiteral("FLGEST"), f.ValorSituacao);
    } else {
        // Without a situation filter the list is still limited to situations A and C.
        c.Add(QStringLiteral("       AND FLGEST IN ('A','C')"));
    }
    c.AddIf(QStringLiteral("       AND TIPENT <> '6'"), f.AprovacaoCredito && !f.NaoEntrega);
    // One matching item is enough to list the order. With ExcetoSituacao and the value A, an order
    // with items in A and C is still listed, through its item in C.
    if (f.FiltraSituacaoItem()) {
        c.Add(QStringLiteral("       AND (CODFIL,TIPPED,NUMPED) IN (SELECT CODFIL,TIPPED,NUMPED"));
        c.Add(QStringLiteral("FROM TT_IOR"));
        c.Add(f.ExcetoSituacao ? QStringLiteral("WHERE FLGEST <> :FLGITE)")
                               : QStringLiteral("WHERE FLGEST = :FLGITE)"));
        c.Parametro(QStringLiteral("FLGITE"), f.ValorSituacaoItem);
    }
    if (f.FiltraFilial()) {
        c.Add(QStringLiteral("       AND ORC.CODFIL = :CODFIL"));
        c.Parametro(QStringLiteral("CODFIL"), f.ValorFilial);
    }
    if (f.FiltraPeriodo())
        c.Add(QStringLiteral("       AND ") + ClausulaEntreDatas(QStringLiteral("ped_em"), f.De, f.Ate));
    if (f.FiltraCliente()) {
        c.Add(QStringLiteral("       AND ORC.FILCLI = :FILCLI"));
        c.Add(QStringLiteral("       AND ORC.CODCLI = :CODCLI"));
        c.Parametro(QStringLiteral("FILCLI"), f.FilialCliente);
        c.Parametro(QStringLiteral("CODCLI"), f.CodigoCliente);
    }
    // The block number is compared in eight places, filled with zeros on the left: 123 is searched
    // as 00000123. Only without a block filter does hiding the comandas demand an empty NUMBLO,
    // since the two conditions together would match nothing.
    if (f.FiltraBloco()) {
        c.Add(QStringLiteral("       AND ORC.NUMBLO = :NUMBLO"));
        c.Parametro(QStringLiteral("NUMBLO"), PreencheEsquerda(f.NumeroBloco, QLatin1Char('0'), 8));
    } else {
        c.AddIf(QStringLiteral("       AND ORC.NUMBLO IS NULL"), OcultarComandas);
    }
    if (!f.NumeroReserva.trimmed().isEmpty()) {
        c.Add(QStringLiteral("       AND ORC.NUMRES = :NUMRES"));
        c.Parametro(QStringLiteral("NUMRES"), f.NumeroReserva);
    }
    if (f.FiltraVendedor()) {
        c.Add(QStringLiteral("       AND ORC.FILVEN = :FILVEN"));
        c.Add(QStringLiteral("       AND ORC.CODVEN = :CODVEN"));
        // The seller's value joins branch and code, three characters each: 001045 gives branch 001
        // and code 045.
        c.Parametro(QStringLiteral("FILVEN"), f.ValorVendedor.mid(0, 3));
        c.Parametro(QStringLiteral("CODVEN"), f.ValorVendedor.mid(3, 3));
    }
    if (!f.Placas.trimmed().isEmpty()) {
        c.Add(QStringLiteral("       AND ORC.PLACAS = :PLACAS"));
        c.Parametro(QStringLiteral("PLACAS"), f.Placas);
    }
    // Tests whether a number is present, not its value, so zero filters too.
    if (const std::optional<qlonglong> km = f.Quilometragem()) {
        c.Add(QStringLiteral("       AND ORC.QTD_KM = :QTD_KM"));
        c.Parametro(QStringLiteral("QTD_KM"), *km);
    }
    if (f.FiltraProduto()) {
        // The four parts of the product key are compared in one subquery, so they must match on
        // the same item of the order.
        c.Add(QStringLiteral("       AND (CODFIL,TIPPED,NUMPED) IN (SELECT CODFIL,TIPPED,NUMPED"));
        c.Add(QStringLiteral("FROM TT_IOR"));
        c.Add(QStringLiteral("WHERE FILMAT = :FILMAT"));
        c.Add(QStringLiteral("AND CODMAT = :CODMAT"));
        c.Add(QStringLiteral("AND CODCOR = :CODCOR"));
        c.Add(QStringLiteral("AND CODTAM = :CODTAM)"));
        c.Parametro(QStringLiteral("FILMAT"), f.FILMAT);
        c.Parametro(QStringLiteral("CODMAT"), f.CODMAT);
        c.Parametro(QStringLiteral("CODCOR"), f.CODCOR);
        c.Parametro(QStringLiteral("CODTAM"), f.CODTAM);
    }
    if (f.AprovacaoCredito) {
        c.Add(QStringLiteral("       AND ORC.APROVA = :APROVA"));
        c.Parametro(QStringLiteral("APROVA"), f.ValorAprovacao);
    }
    if (f.AprovacaoCliente) {
        c.Add(QStringLiteral("       AND ORC.APRCLI = :APRCLI"));
        c.Parametro(QStringLiteral("APRCLI"), f.ValorAprovacaoCliente);
    }
    // The reason counts only together with the credit approval filter and while its field is
    // visible; a code left in a hidden field is ignored.
    if (f.AprovacaoCredito && f.MotivoVisivel && !f.CodigoMotivo.isEmpty()) {
        c.Add(QStringLiteral("       AND ORC.CHVAPR = :CHVAPR"));
        c.Parametro(QStringLiteral("CHVAPR"), f.CodigoMotivo);
    }
    if (f.FiltraTarefas()) {
        // Type "0" lists orders with at least one task in the given situation; any other type
        // lists those with none, including orders that have no task at all.
        c.Add(f.TipoTarefa == QLatin1String("0") ? QStringLiteral("       AND EXISTS")
                                                 : QStringLiteral("       AND NOT EXISTS"));
        c.Add(QStringLiteral("(SELECT 1 AS OK"));
        c.Add(QStringLiteral("FROM TT_IOR IOR INNER JOIN TT_WOR WOR ON IOR.CODFIL=WOR.FILPED"));
        c.Add(QStringLiteral("AND IOR.TIPPED=WOR.TIPPED"));
        c.Add(QStringLiteral("AND IOR.NUMPED=WOR.NUMPED"));
        c.Add(QStringLiteral("AND IOR.NUMITE=WOR.ITEPED"));
        c.Add(QStringLiteral("WHERE IOR.CODFIL = ORC.CODFIL"));
        c.Add(QStringLiteral("AND IOR.TIPPED = ORC.TIPPED"));
        c.Add(QStringLiteral("AND IOR.NUMPED = ORC.NUMPED"));
        c.Add(QStringLiteral("AND WOR.FLGSIT = :FLGSIT)"));
        c.Parametro(QStringLiteral("FLGSIT"), f.SituacaoTarefa);
    }
    if (f.FiltraUnidade()) {
        // A condition on a left-joined table: orders whose seller isn't found drop out here.
        c.Add(QStringLiteral("               AND USU.CODCTR = :CODCTR"));
        c.Parametro(QStringLiteral("CODCTR"), f.CodigoUnidade);
    }
    // Applies with or without a block filter, unlike the NUMBLO test above.
    c.AddIf(QStringLiteral("       AND COMAND = 'F'"), OcultarComandas);
    c.Add(QStringLiteral("     ORDER BY NUMPED"));
    return c;
}

QStringList ColunasDAV(bool UsaPlaca) {
    // Each entry holds the field, the width, the title and a flag, separated by tabs. The field
    // must be a column name or alias from the SELECT of MontaSQLDAV.
    QStringList c{QStringLiteral("FLGEST\t3\tSit.\tF"),
                  QStringLiteral("CODFIL\t3\tFilial\tF"),
                  QStringLiteral("DES_TIPPED\t15\tTipo\tF"),
                  QStringLiteral("LPNPED\t10\tNúmero\tF"),
                  QStringLiteral("APRCLI\t3\tAprovação ~de Cliente\tF"),
                  QStringLiteral("PED_EM\t18\tData\tF"),
                  QStringLiteral("DATENT\t10\tEntrega\tF"),
                  QStringLiteral("DESENT\t30\tTipo de Entrega\tF"),
                  QStringLiteral("VLRTOT\t10\tValor Total\tF"),
                  QStringLiteral("CODCLI\t10\tCódigo Cliente\tF"),
                  QStringLiteral("NOMCLI\t50\tNome Cliente\tF"),
                  QStringLiteral("APEUSU\t50\tVendedor\tF")};
    // Added before the block number so that NUMBLO stays the last column.
    if (UsaPlaca) c << QStringLiteral("PLACAS\t10\tPlacas\tF") << QStringLiteral("QTD_KM\t10\tQtd. Km\tF");
    c << QStringLiteral("NUMBLO\t10\tNº de Bloco\tF");
    return c;
}

QStringList TiposOferecidos(const QString& Operacoes) {
    QStringList r;
    // The choices follow the order of this list, not that of Operacoes: "PO" gives DAV and then
    // Pré-Venda. The letters are the ones MontaSQLDAV accepts.
    const std::pair<const char*, char> tipos[] = {{"DAV", 'O'}, {"DAV-OS", 'S'}, {"Pré-Venda", 'P'}};
    for (const auto& [nome, letra] : tipos)
        if (Operacoes.contains(QLatin1Char(letra)))
            r << QString::fromUtf8(nome) + QLatin1Char('\t') + QLatin1Char(letra);
    return r;
}

// ---- the rules ----

TAchaOrd::TAchaOrd(TdmAchaOrd& Dm) : dm_(Dm), timer_(std::make_unique<TTimer>()) {
    timer_->SetInterval(10000);
    // The callback keeps a pointer to this object. The object owns the timer, so the timer is
    // destroyed along with it.
    timer_->OnTimer = [this] { AtualizaResultado(); };
}

// Defined here, where TTimer is a complete type, as the owning pointer needs in order to delete
// it.
TAchaOrd::~TAchaOrd() = default;

TAchaOrd::TResultado TAchaOrd::Pesquisa(const TFiltrosDAV& f, bool OcultarComandas) {
    const QString aviso = QStringLiteral("Aviso");
    // Compared only when both dates are valid; a period open at one end passes, and so does a
    // single day.
    if (f.De.isValid() && f.Ate.isValid() && f.Ate < f.De) {
        Mensagem(QStringLiteral("Data inicial maior que data final."), aviso, 1);
        return TResultado::Parada;
    }
    if (!f.TemCondicao()) {
        Mensagem(QStringLiteral("Selecione pelo menos uma condição!"), aviso, 1);
        return TResultado::Parada;
    }
    dm_.AbrePesquisa(MontaSQLDAV(f, OcultarComandas));
    // Switched on before the result is examined, so it runs after an empty search too. A search
    // stopped by the checks above leaves the timer as it was.
    timer_->SetEnabled(true);
    // The emptiness has to be read before Close, while the result is still open.
    if (dm_.qrDin_Pes.IsEmpty()) {
        dm_.qrDin_Pes.Close();
        Mensagem(QStringLiteral("Nenhum Pedido satisfaz a condição de pesquisa!"), aviso, 1);
        return TResultado::Vazia;
    }
    return TResultado::Encontrada;
}

void TAchaOrd::AtualizaResultado() {
    // With no callback plugged in, or once it answers false, the first tick switches the timer
    // off, so an ordinary search is not reopened.
    if (!EmAprovacao || !EmAprovacao()) {
        Para();
        return;
    }
    dm_.Reabre();
    Dialogs().Beep();
}

// Not final: the next search that gets past its checks switches the timer on again.
void TAchaOrd::Para() {
    timer_->SetEnabled(false);
}
