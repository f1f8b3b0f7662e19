/*
 * Gathers the data for an invoice's second copy and hands it to the report engine by name. The
 * constructor loads the built-in template, runs its queries with the keys of the data module's
 * sale, and registers each result under the name a template uses to reach it. ComandoItens only
 * composes the SQL of the product lines; the constructor runs it. Instalments, the amount in words
 * and the logo pass through in-memory tables, since they are rearranged or computed here and not
 * read as they print. The queries run once, during construction, so printing another sale takes
 * another form.
 */
#include "fulfilment/NVRCONNT.h"

#include "foundation/NVUFNGERExtenso.h"
#include "fulfilment/NVDCONNT.h"
#include "platform/Paths.h"
#include "shell/NVUSessao.h"

#include <QFile>
#include <QFileInfo>

namespace {

// An ECF at or above "400" and the "000" of invoices without printer change what a line's value
// holds; a "CF" series keeps the line discount out of its unit price and total.
const QString kSemPrinter = QStringLiteral("VEN.NUMECF = '000'");
// The comparison is between texts, not numbers, so it orders correctly only for codes of three
// digits: '050' stays below '400', but '50' would count as above it.
const QString kEcf400 = QStringLiteral("VEN.NUMECF >= '400'");
// TRIM lets a series stored with padding, such as 'CF ', match as well.
const QString kCupom = QStringLiteral("TRIM(VEN.SERNOT) = 'CF'");

} // namespace

// Returns the SELECT as a list of lines with the parameters :CODFIL and :SEQUEN left for the
// caller to bind. By name, the order is "ORDER BY 2", the second column (NOMPRO), so a column
// inserted before it would silently change the sort; NUMITE settles equal names. A null SITKIT
// counts as '2' and the line prints. The joins to TT_DOM and TT_IOR are outer, so a line without a
// match there still appears.
QStringList TfrmReportConNot::ComandoItens(bool Alfabetica) {
    // True only when none of the three cases applies, and then VLRDES is taken out of VLRMOV.
    // PRECOV and TOTITE share this condition, which keeps unit price times quantity equal to the
    // line total; change both together.
    const QString desconta =
        QStringLiteral("(NOT %1 AND NOT %2 AND NOT %3)").arg(kCupom, kSemPrinter, kEcf400);
    // Worked line: NUMECF '001', SERNOT '1', VLRMOV 90, VLRDES -10, QTDMOV 2. PRECOV is (90 + 10)
    // / 2 = 50, TOTITE 100, TOTITE_LIQUIDO 90 and DESCONTO -10 x 100 / 100 = -10. With NUMECF
    // '400' VLRDES stays in the price: PRECOV 45, TOTITE 90, TOTITE_LIQUIDO 80. A null or zero
    // quantity divides by 1, and a zero base for DESCONTO becomes 1, so neither division fails.
    // The placeholders of each piece are numbered on their own: %1 is not the same condition
    // everywhere.
    return QStringList{
        QStringLiteral("SELECT IPR.REFPRO, IPR.DESMAT AS NOMPRO, "
                       "IPR.UNIDAD AS MEDUNI,"),
        QStringLiteral("       (IVE.VLRMOV - CASE WHEN %1 THEN COALESCE(IVE.VLRDES,0) ELSE 0 END)"
                       " / CASE WHEN COALESCE(IVE.QTDMOV,0) = 0 THEN 1 ELSE IVE.QTDMOV END AS PRECOV,")
            .arg(desconta),
        QStringLiteral("       IVE.DESCON, IVE.QTDMOV,"),
        QStringLiteral("       CASE WHEN COALESCE(IVE.VLRDES,0) = 0 THEN 0 ELSE IVE.VLRDES * 100 /"),
        QStringLiteral(
            "            COALESCE(NULLIF(IVE.VLRMOV - CASE WHEN %1 THEN 0 WHEN %2 OR NOT %3 THEN IVE.VLRDES"
            " WHEN LeParametroBoo('DESTACA_DESC_ITEM', VEN.CODFIL, VEN.CODFIL, VEN.NUMECF, VEN.SERNOT)"
            " = 'F' THEN IVE.VLRDES ELSE 0 END, 0), 1) END AS DESCONTO,")
            .arg(kEcf400, kCupom, kSemPrinter),
        QStringLiteral("       IVE.CODCST, COALESCE(IVE.TAXICM,0) AS ICMS, DOM.DESDOM AS SITUACAO,"),
        QStringLiteral("       IVE.VLRMOV + CASE WHEN %1 OR %2 OR %3 THEN COALESCE(IVE.VLRDES,0) ELSE 0 END"
                       " AS TOTITE_LIQUIDO,")
            .arg(kEcf400, kSemPrinter, kCupom),
        QStringLiteral("       IVE.VLRMOV - CASE WHEN %1 THEN COALESCE(IVE.VLRDES,0) ELSE 0 END AS TOTITE,")
            .arg(desconta),
        QStringLiteral("       IOR.FILRES, IPR.DESMAT, IPR.ESPMAT, IVE.COMIND,"),
        QStringLiteral("       COALESCE(IVE.VLRIBP, COALESCE(IVE.VLRIBPFED,0) + COALESCE(IVE.VLRIBPEST,0)"
                       " + COALESCE(IVE.VLRIBPMUN,0)) AS VLRIBP,"),
        QStringLiteral("       IVE.SITIPI, IVE.CODNCM,"),
        QStringLiteral(
            "       SUBSTR(IVE.CODCES,1,2)||'.'||SUBSTR(IVE.CODCES,3,3)||'.'||SUBSTR(IVE.CODCES,6,2) AS "
            "CODCES,"),
        // one heading over every line
        QStringLiteral("       IVE.NUMITE, 1 AS GRUPO"), QStringLiteral("  FROM TT_IVE IVE"),
        QStringLiteral(" INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN"),
        QStringLiteral(" INNER JOIN TV_IPR IPR ON IPR.FILMAT = IVE.FILMAT AND IPR.CODMAT = IVE.CODMAT"
                       " AND IPR.CODCOR = IVE.CODCOR AND IPR.CODTAM = IVE.CODTAM"),
        QStringLiteral("  LEFT JOIN TT_DOM DOM ON DOM.CODARQ = 'IVE' AND DOM.NOMCPO = 'SITMOV' AND "
                       "DOM.CODCHR = IVE.SITMOV"),
        QStringLiteral(
            "  LEFT JOIN TT_IOR IOR ON IOR.FILIVE = IVE.CODFIL AND IOR.SEQIVE = IVE.SEQUEN AND IOR.NUMIVE = "
            "IVE.NUMITE"),
        QStringLiteral(" WHERE IVE.CODFIL = :CODFIL AND IVE.SEQUEN = :SEQUEN"),
        // the kit lines as printed on the invoice
        QStringLiteral("   AND COALESCE(IVE.SITKIT, '2') IN ('2', IIF_CHAR_CHAR(IVE.IMPKIT,'T','3','1'))"),
        Alfabetica ? QStringLiteral(" ORDER BY 2, IVE.NUMITE") : QStringLiteral(" ORDER BY IVE.NUMITE ASC")};
}

// Dm is used without a null check and has to hold the sale to print, because every key below comes
// from its fields. The form is ready to print when the constructor returns.
TfrmReportConNot::TfrmReportConNot(TDmConsultaNota* Dm, bool Alfabetica)
    : TReportForm(QStringLiteral("frmReportConNot")) {
    rpConNot = AddReport(QStringLiteral("rpConNot"));
    dsConNot = AddDesigner(QStringLiteral("dsConNot"), rpConNot);
    QFile f(QStringLiteral(":/relatorios/SEGVIA/SegundaVia.RTM"));
    // A missing resource ends the construction with an exception, before any query runs, so no
    // form exists without a layout.
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Modelo do relatório não encontrado."));
    rpConNot->Template.LoadFromText(QString::fromUtf8(f.readAll()), QStringLiteral("SegundaVia.RTM"));
    rpConNot->Template.FileName = QStringLiteral("SegundaVia.RTM");
    rpConNot->TextFileName = QStringLiteral("SegundaVia");

    TCustomConnection* c = Dm->Conexao();
    // These two keys identify the sale and serve the queries of the instalments, the ICMS base,
    // the items and the additional services. The recipient, the carrier and the branch have keys
    // of their own. In the recipient query, the outer join keeps a customer without an address,
    // and the order with LIMIT 1 keeps a customer with several from giving more than one row.
    const TValoresSQL venda{{QStringLiteral("CODFIL"), Dm->Campo("CODFIL")},
                            {QStringLiteral("SEQUEN"), Dm->Campo("SEQUEN")}};
    // the recipient and its first address
    cliente_ = AbreConsulta(
        c,
        {QStringLiteral("SELECT CLI.*, CASE WHEN CLI.FLGTIP = 0 THEN TRIM(CLI.NOMCLI)||' "
                        "'||TRIM(COALESCE(CLI.ULTNOM,''))"
                        " ELSE CLI.NOMCLI END AS NOME,"),
         QStringLiteral("       CASE WHEN TRIM(ENDC.ENDERE) IS NULL OR TRIM(ENDC.ENDERE) = '' THEN NULL ELSE"
                        " ENDC.ENDERE||', '||COALESCE(ENDC.NUMERO,'')||' - '||COALESCE(ENDC.COMPLE,'') END "
                        "AS ENDERECO,"),
         QStringLiteral("       ENDC.BAIRRO, ENDC.NOMCID, ENDC.SIGEST, ENDC.CODCEP||'-'||ENDC.CODLOG AS CEP,"
                        " ENDC.NUMDOC AS DOCEND, ENDC.INSEST, ENDC.CODDDD, ENDC.NUMFON"),
         QStringLiteral("  FROM TT_CLI CLI"),
         QStringLiteral("  LEFT JOIN TT_END ENDC ON ENDC.FILCLI = CLI.FILCLI AND ENDC.CODCLI = CLI.CODCLI"),
         QStringLiteral(" WHERE CLI.FILCLI = :FILCLI AND CLI.CODCLI = :CODCLI"),
         QStringLiteral(" ORDER BY ENDC.CODFIL, ENDC.NUMEND LIMIT 1")},
        {{QStringLiteral("FILCLI"), Dm->Campo("FILCLI")}, {QStringLiteral("CODCLI"), Dm->Campo("CODCLI")}});
    // the instalments not cancelled, three to a row
    auto rec = AbreConsulta(
        c,
        {QStringLiteral("SELECT LPAD(TRIM(CAST(REC.NUMPAR AS VARCHAR)),2,'0') AS NUMPAR, REC.VLRPAR,"
                        " TO_CHAR(REC.DATVEN,'DD/MM/YYYY') AS DATVEN, TRIM(REC.SUBPAR) AS SUBPAR"),
         QStringLiteral("  FROM TT_REC REC INNER JOIN TT_VEN VEN ON VEN.CODFIL = REC.CODFIL AND VEN.SEQUEN = "
                        "REC.SEQUEN"),
         QStringLiteral(" WHERE REC.CODFIL = :CODFIL AND REC.SEQUEN = :SEQUEN AND REC.FLGEST <> 'C'"),
         QStringLiteral(" ORDER BY REC.NUMPAR ASC, REC.SUBPAR")},
        venda);
    // GRUPO holds 1 in every row, so that a template can group on it and print one heading above
    // all the instalments.
    parcelas_.AddField(QStringLiteral("GRUPO"), TFieldType::ftInteger);
    // The fields are numbered 1 to 3, one set for each printed column, and the loop below builds
    // the same names from coluna. DATVEN is text of 10 characters because the query already
    // formats it as DD/MM/YYYY.
    for (int i = 1; i <= 3; ++i) {
        parcelas_.AddField(QStringLiteral("NUMPAR%1").arg(i), TFieldType::ftString, 8);
        parcelas_.AddField(QStringLiteral("DATVEN%1").arg(i), TFieldType::ftString, 10);
        parcelas_.AddField(QStringLiteral("VLRPAR%1").arg(i), TFieldType::ftFloat);
    }
    parcelas_.Open();
    // Starting at 3, as if a row had just been filled, makes the first instalment open a row. Four
    // instalments give two rows: 1, 2 and 3 in the first, 4 in the second with columns 2 and 3
    // left unset.
    int coluna = 3;
    for (rec->First(); !rec->Eof(); rec->Next()) {
        if (coluna == 3) {
            // The full row is posted before the next one is appended; on the first pass there is
            // no row in insertion yet, so nothing is posted.
            if (parcelas_.State() == TDataSetState::dsInsert) parcelas_.Post();
            parcelas_.Append();
            parcelas_.FieldByName(QStringLiteral("GRUPO"))->SetValue(1);
            coluna = 0;
        }
        ++coluna;
        const QString sub = rec->FieldByName(QStringLiteral("SUBPAR"))->AsString();
        // The number joins the instalment and its subdivision: instalment 1 prints "01-0" when
        // SUBPAR is empty and "01-A" when it is A.
        parcelas_.FieldByName(QStringLiteral("NUMPAR%1").arg(coluna))
            ->SetAsString(rec->FieldByName(QStringLiteral("NUMPAR"))->AsString() + QLatin1Char('-') +
                          (sub.isEmpty() ? QStringLiteral("0") : sub));
        parcelas_.FieldByName(QStringLiteral("DATVEN%1").arg(coluna))
            ->SetAsString(rec->FieldByName(QStringLiteral("DATVEN"))->AsString());
        parcelas_.FieldByName(QStringLiteral("VLRPAR%1").arg(coluna))
            ->SetValue(rec->FieldByName(QStringLiteral("VLRPAR"))->AsFloat());
    }
    // Posts the last row, whether full or partly filled. A sale without instalments never entered
    // insertion, so the table stays empty.
    if (parcelas_.State() == TDataSetState::dsInsert) parcelas_.Post();
    // Each line is reduced by REDITE percent, then adjusted by DESCON percent of what is left, and
    // rounded to cents before the sum. VLRMOV 200 with REDITE 10 and DESCON -5 gives 180 - 9 =
    // 171. Lines with ICMTIP '3' or SITKIT '3' do not count, and a sale with no line left gives 0,
    // not null.
    baseICMS_ = AbreConsulta(
        c,
        {QStringLiteral(
             "SELECT COALESCE(SUM(ROUND(IVE.VLRMOV - IVE.VLRMOV * COALESCE(IVE.REDITE,0) / 100 + (IVE.VLRMOV"
             " - IVE.VLRMOV * COALESCE(IVE.REDITE,0) / 100) * COALESCE(IVE.DESCON,0) / 100, 2)), 0) AS "
             "BASICM"),
         QStringLiteral("  FROM TT_IVE IVE WHERE IVE.CODFIL = :CODFIL AND IVE.SEQUEN = :SEQUEN"),
         QStringLiteral("   AND COALESCE(IVE.ICMTIP,'') <> '3' AND COALESCE(IVE.SITKIT,'2') <> '3'")},
        venda);
    // The parameters keep the customer names FILCLI and CODCLI but receive the sale's carrier
    // keys, FILTRA and CODTRA. If they match no carrier the set is empty. As with the recipient,
    // only the first address is used.
    transportadora_ = AbreConsulta(
        c,
        {QStringLiteral(
             "SELECT TRA.NUMDOC, ENDC.INSEST, TRIM(TRA.NOMCLI)||' '||TRIM(COALESCE(TRA.ULTNOM,'')) AS NOME,"),
         QStringLiteral(
             "       ENDC.ENDERE||', '||COALESCE(ENDC.NUMERO,'') AS ENDERECO, ENDC.NOMCID, ENDC.SIGEST"),
         QStringLiteral("  FROM TV_TRA TRA"),
         QStringLiteral("  LEFT JOIN TT_END ENDC ON ENDC.FILCLI = TRA.FILCLI AND ENDC.CODCLI = TRA.CODCLI"),
         QStringLiteral(" WHERE TRA.FILCLI = :FILCLI AND TRA.CODCLI = :CODCLI"),
         QStringLiteral(" ORDER BY ENDC.CODFIL, ENDC.NUMEND LIMIT 1")},
        {{QStringLiteral("FILCLI"), Dm->Campo("FILTRA")}, {QStringLiteral("CODCLI"), Dm->Campo("CODTRA")}});
    itens_ = AbreConsulta(c, ComandoItens(Alfabetica), venda);
    // the issuing branch
    filial_ = AbreConsulta(
        c,
        {QStringLiteral(
             "SELECT FIL.RAZSOC, FIL.CGCFIL, FIL.ENDERE||', '||COALESCE(FIL.NUMERO,'') AS ENDERECO,"
             " FIL.BAIRRO, FIL.IE_FIL AS INSEST, FIL.DDDFIL AS CODDDD, FIL.FONFIL AS NUMFON,"
             " FIL.UFLOJA AS SIGEST, FIL.SERRPS, MUN.NOMCID, MUN.CEPINI AS CEP"),
         QStringLiteral("  FROM TD_FIL FIL"),
         QStringLiteral("  LEFT JOIN TT_MUN MUN ON CAST(MUN.CODIGO AS VARCHAR) = TRIM(FIL.CODCID)"),
         QStringLiteral(" WHERE FIL.CODFIL = :FILIAL")},
        {{QStringLiteral("FILIAL"), Dm->Campo("CODFIL")}});
    // The service view prefixes its sale keys with VEN_, but the same pair of parameters feeds it.
    servicos_ = AbreConsulta(
        c, {QStringLiteral("SELECT * FROM TV_SAV WHERE VEN_CODFIL = :CODFIL AND VEN_SEQUEN = :SEQUEN")},
        venda);

    // the amount in words, in upper case, and the logo of the installation
    cabecalho_.AddField(QStringLiteral("EXTENSO"), TFieldType::ftString, 400);
    // The path is kept as text, not the picture itself; it is empty when there is no logo to show.
    cabecalho_.AddField(QStringLiteral("LOGO"), TFieldType::ftString, 400);
    cabecalho_.Open();
    // The table holds exactly one row, so its values can be read from any band of the page.
    cabecalho_.Append();
    const double liquido = Dm->Venda.FieldByName(QStringLiteral("VLRLIQ"))->AsFloat();
    // The amount is passed as text with two decimals and a comma: 1234.5 becomes "1234,50".
    // QString::number always writes a point, whatever the locale, which is why the replacement is
    // needed.
    cabecalho_.FieldByName(QStringLiteral("EXTENSO"))
        ->SetAsString(
            ValorPorExtenso(QString::number(liquido, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
                            true, true)
                .toUpper());
    // Without a session, with a blank setting or with a file that no longer exists, LOGO is left
    // empty and the rest of the page is unaffected.
    const QString logo = Sessao ? NormalizePath(Sessao->ImagemLogo.trimmed()) : QString();
    cabecalho_.FieldByName(QStringLiteral("LOGO"))
        ->SetAsString(!logo.isEmpty() && QFileInfo::exists(logo) ? logo : QString());
    cabecalho_.Post();

    // The names are the contract with the templates, including those of the second-copy folder:
    // renaming one breaks any layout that refers to it. plVenda is the module's own data set,
    // passed by address, so the module has to outlive the report; the sets built above belong to
    // this form.
    rpConNot->RegisterDataSet(QStringLiteral("plVenda"), &Dm->Venda);
    rpConNot->RegisterDataSet(QStringLiteral("plNota"), &cabecalho_);
    rpConNot->RegisterDataSet(QStringLiteral("plCliente"), cliente_.get());
    rpConNot->RegisterDataSet(QStringLiteral("plParcelas"), &parcelas_);
    rpConNot->RegisterDataSet(QStringLiteral("BaseICMS"), baseICMS_.get());
    rpConNot->RegisterDataSet(QStringLiteral("plTransportadora"), transportadora_.get());
    rpConNot->RegisterDataSet(QStringLiteral("ItensPedido"), itens_.get());
    rpConNot->RegisterDataSet(QStringLiteral("pl_fil"), filial_.get());
    rpConNot->RegisterDataSet(QStringLiteral("plServicosAdicionaisVendidos"), servicos_.get());
    // This shared set is optional; when none is found, plIDFCFG is simply not registered.
    if (TDataSet* idf = FindSharedReportDataSet(QStringLiteral("IDFCFG")))
        rpConNot->RegisterDataSet(QStringLiteral("plIDFCFG"), idf);
}
