/*
 * Builds the single SELECT behind a partner's printed registration record and opens it for one
 * partner. The statement is gathered line by line in a TSqlAdd, applied to the query and then
 * given its key. Abre closes the query, has the text written again and opens it, so the same
 * object can serve one partner after another.
 */
#include "partners/NVDFichaCadastral.h"
#include "foundation/NVUSQLAD.h"

namespace {

// The partner columns printed as they are stored.
const char* const ColunasCliente =
    "CLI.FILCLI, CLI.CODCLI, CLI.DATOPE, CLI.CODSEX, CLI.ESTCIV, CLI.FLGTIP, CLI.SEXCON, CLI.SIGNAT, "
    "CLI.TIPDOC, CLI.CODPLA, CLI.CODVEN, CLI.FILPLA, CLI.FILVEN, CLI.FILVIN, CLI.CODVIN, CLI.CODEXT, "
    "CLI.NUMDOC, CLI.ATU_EM, CLI.DATA01, CLI.DATA02, CLI.DATA03, CLI.DATNAS, CLI.ULTCOM, CLI.CATEG1, "
    "CLI.CATEG2, CLI.CATEG3, CLI.IMPRIM, CLI.MAIATR, CLI.PORPAD, CLI.TOTATR, CLI.TOTPAR, CLI.SALBON, "
    "CLI.VALOR1, CLI.VALLIM, CLI.INSEST, CLI.ULTNOM, CLI.HOMPGE, CLI.CONJUG, CLI.NOMIMG, CLI.OBSERV, "
    "CLI.ICM_CF, CLI.CALL_C, CLI.TIPCOB, CLI.OBSOUT, CLI.CODFID, CLI.CONBOL, CLI.DDTCON, CLI.TELCON, "
    "CLI.DDCCON, CLI.CELCON, CLI.E_MCON, CLI.NOMTRA, CLI.ID_ORG, CLI.ID_EST, CLI.ID_DAT, CLI.LIMPAR, "
    "CLI.EDICRE, CLI.GLOBAL, CLI.PP_FLG, CLI.PP_INI, CLI.PP_FIM, CLI.PP_FIL, CLI.PP_COD, CLI.CODINA, "
    "CLI.SIMPLE, CLI.DUMMY, CLI.NAOSPC, CLI.ATUCUS, CLI.FILCON, CLI.CODCON, CLI.CENCUS, CLI.CCCPRE, "
    "CLI.POREMP, CLI.TIPEMP, CLI.PEDELE, CLI.USAREF, CLI.REGESP, CLI.DENEGA, CLI.REPASE, CLI.COD_RNTC, "
    "CLI.REGMEI, CLI.FILFIA, CLI.CODFIA";

// The address columns printed as they are stored.
const char* const ColunasEndereco =
    "ENDE.CODFIL, ENDE.NUMEND, ENDE.ENDCOB, ENDE.ENDCOR, ENDE.FLGNAC, ENDE.CODLOG, ENDE.CODDDD, ENDE.CODCID, "
    "ENDE.NUMFAX, ENDE.NUMFON, ENDE.REGIAO, ENDE.CODCEP, ENDE.NUMERO, ENDE.BAIRRO, ENDE.COMPLE, ENDE.CONTAT, "
    "ENDE.LOCTRA, ENDE.ENDERE, ENDE.NOMCID, ENDE.SIGEST, ENDE.DDDFAX, ENDE.USA_NF, ENDE.CODARC, ENDE.TIPARC, "
    "ENDE.TIPEND, ENDE.OLDCID, ENDE.INSMUN";

// The credit-bureau columns printed as they are stored.
const char* const ColunasSPC =
    "SPC.TIPRES, SPC.ALUFIN, SPC.SALBAC, SPC.SALBAS, SPC.ANTMES, SPC.ATUMES, SPC.CANMES, SPC.MORMES, "
    "SPC.NUMCOC, SPC.NUMCOD, SPC.CIDNAS, SPC.CARPRC, SPC.CARPRO, SPC.SERCAC, SPC.SERCAR, SPC.NUMCEL, "
    "SPC.NUMTEL, SPC.NOMLO1, SPC.NOMLO2, SPC.RGCONJ, SPC.NACION, SPC.ENDCO1, SPC.ENDCO2, SPC.FIRANT, "
    "SPC.FIRATU, SPC.FIRCON, SPC.NOMSUP, SPC.ENDLO1, SPC.ENDLO2, SPC.E_MAIL, SPC.VLRRED, SPC.ORIRED, "
    "SPC.NUMDEP, SPC.CASMES, SPC.DDDCEL, SPC.CODOCU, SPC.CONOCU";

// The credit-bureau marks printed as "Sim" or "Não".
const char* const MarcasSPC[] = {"CONSPC", "CON_TC", "CON_LT", "CON_LR",
                                 "TEM_TC", "TEM_CC", "CARLOJ", "TEMAUT"};

} // namespace

// Consulta should be closed when it comes in, as Abre sees to. Apply goes before the ParamByName
// calls, because the parameters are named in the text it hands over.
void MontaSQLFichaCadastral(TQuery& Consulta, const QString& Filial, const QString& Codigo) {
    TSqlAdd s(&Consulta);
    s.Add(QStringLiteral("SELECT ") + QString::fromLatin1(ColunasCliente) + QLatin1Char(','));
    s.Add(QStringLiteral("       SUBSTR(CLI.NOMCLI, 1, 94) AS NOMCLI,"));
    // Anything but T prints as Não, a null included.
    s.Add(QStringLiteral("       CASE WHEN CLI.ESTRAN = 'T' THEN 'Sim' ELSE 'Não' END AS ESTRAN,"));
    // The CODSEX list of TT_DOM is read twice, once for CLI.CODSEX and once for CLI.SEXCON, which
    // is why it needs two aliases and two result names.
    s.Add(QStringLiteral("       DSEX.DESDOM AS DESSEX, DSEXC.DESDOM AS DESSEXCON, DTIP.DESDOM AS DESTIP,"));
    s.Add(QStringLiteral("       DCIV.DESDOM AS DESCIV, DDOC.DESDOC,"));
    s.Add(QStringLiteral(
        "       SUBSTR(CT1.NOMCT1, 1, 254) AS CATEGORIA1, SUBSTR(CT2.NOMCT2, 1, 254) AS CATEGORIA2,"));
    s.Add(QStringLiteral("       SUBSTR(CT3.NOMCT3, 1, 254) AS CATEGORIA3,"));
    s.Add(QStringLiteral("       DREG.REGIAO AS DESREG, DOCU.DESOCU, DRES.DESDOM AS DESRES,"));
    s.Add(QStringLiteral("       ") + QString::fromLatin1(ColunasEndereco) + QLatin1Char(','));
    s.Add(QStringLiteral("       ENDE.CODDDD || ' ' || ENDE.NUMFON AS TELEFONE,"));
    // TT_LOG holds the postal code whole, while the address keeps it in two parts: 01310 and 100
    // are joined to find 01310100. MIN reduces several matches to one value, as a subquery in the
    // column list must not return more than one row; with no match it gives null.
    s.Add(QStringLiteral("       (SELECT MIN(LOG.TIPLOG) FROM TT_LOG LOG"));
    s.Add(QStringLiteral("         WHERE LOG.CODCEP = ENDE.CODCEP || ENDE.CODLOG) AS TIPLOG,"));
    // Both %1 marks take the same name, so CONSPC yields CASE WHEN SPC.CONSPC = 'T' ... AS CONSPC.
    // A partner without a TT_SPC row has nulls here and prints Não.
    for (const char* m : MarcasSPC)
        s.Add(QStringLiteral("       CASE WHEN SPC.%1 = 'T' THEN 'Sim' ELSE 'Não' END AS %1,")
                  .arg(QLatin1String(m)));
    s.Add(QStringLiteral("       ") + QString::fromLatin1(ColunasSPC) + QLatin1Char(','));
    // ENDERE and COMPLE already come from the address columns, so the ones of TT_SPC need names of
    // their own.
    s.Add(QStringLiteral("       SPC.ENDERE AS FIREND, SPC.COMPLE AS FIRCOM,"));
    s.Add(QStringLiteral("       FIA.NOMCLI || ' ' || FIA.ULTNOM AS NOMCLI_FIA,"));
    s.Add(QStringLiteral(
        "       (SELECT MIN(LOG.TIPLOG) FROM TT_LOG LOG WHERE LOG.CODCEP = FEND.CODCEP || FEND.CODLOG)"));
    s.Add(QStringLiteral(
        "       || ' ' || FEND.ENDERE || ' ' || FEND.NUMERO || ' - ' || FEND.BAIRRO AS ENDERECO_FIA,"));
    s.Add(QStringLiteral(
        "       FEND.NOMCID || ' - ' || FEND.SIGEST || ' CEP: ' || FEND.CODCEP || '-' || FEND.CODLOG"));
    s.Add(QStringLiteral("       AS LOCAL_FIA,"));
    // The document stored with the guarantor's address wins, and the one on the guarantor's own
    // row is used when the address has null. INSEST below follows the same rule.
    s.Add(QStringLiteral("       SUBSTR(COALESCE(FEND.NUMDOC, FIA.NUMDOC), 1, 254) AS NUMDOC_FIA,"));
    s.Add(QStringLiteral("       SUBSTR(COALESCE(FEND.INSEST, FIA.INSEST), 1, 254) AS INSEST_FIA,"));
    // Puts the date together as day, month name and year. The first letter of the month stays as
    // NOMEMES gives it and the next eight are lowered, so MARÇO would become Março. A nine-letter
    // month makes 2 + 4 + 9 + 4 + 4 = 23 characters, within the 25 kept.
    s.Add(QStringLiteral("       SUBSTR(TO_CHAR(AGORA(), 'DD') || ' de ' || SUBSTR(NOMEMES(EXTRACT(MONTH "
                         "FROM AGORA()), 9), 1, 1)"));
    s.Add(QStringLiteral("       || LOWER(SUBSTR(NOMEMES(EXTRACT(MONTH FROM AGORA()), 9), 2, 8)) || ' de '"));
    s.Add(QStringLiteral("       || TO_CHAR(AGORA(), 'YYYY'), 1, 25) AS DATA_EXTENSO,"));
    s.Add(QStringLiteral("       SUBSTR(EXTENSO(CLI.VALOR1), 1, 254) AS VALOR1_EXTENSO"));
    s.Add(QStringLiteral("  FROM TT_CLI CLI"));
    // This is the one inner join: a partner without an address returns no rows at all. The joins
    // after it are left joins, so a missing code, credit-bureau row or guarantor leaves nulls and
    // keeps the partner.
    s.Add(QStringLiteral(" INNER JOIN TT_END ENDE ON ENDE.FILCLI = CLI.FILCLI AND ENDE.CODCLI = CLI.CODCLI"));
    s.Add(QStringLiteral("  LEFT JOIN TT_SPC SPC ON SPC.FILCLI = CLI.FILCLI AND SPC.CODCLI = CLI.CODCLI"));
    // TT_DOM keeps many code lists in one table. CODARQ and NOMCPO pick the list and CODINT the
    // entry, so leaving out either constant would match entries of other lists and multiply the
    // rows.
    s.Add(QStringLiteral("  LEFT JOIN TT_DOM DSEX ON DSEX.CODARQ = 'CLI' AND DSEX.NOMCPO = 'CODSEX' AND "
                         "DSEX.CODINT = CLI.CODSEX"));
    s.Add(QStringLiteral("  LEFT JOIN TT_DOM DSEXC ON DSEXC.CODARQ = 'CLI' AND DSEXC.NOMCPO = 'CODSEX'"));
    s.Add(QStringLiteral("                        AND DSEXC.CODINT = CLI.SEXCON"));
    s.Add(QStringLiteral("  LEFT JOIN TT_DOM DTIP ON DTIP.CODARQ = 'CLI' AND DTIP.NOMCPO = 'FLGTIP' AND "
                         "DTIP.CODINT = CLI.FLGTIP"));
    s.Add(QStringLiteral("  LEFT JOIN TT_DOM DCIV ON DCIV.CODARQ = 'CLI' AND DCIV.NOMCPO = 'ESTCIV' AND "
                         "DCIV.CODINT = CLI.ESTCIV"));
    // The list is filed under SPC here because TIPRES is a column of TT_SPC, not of TT_CLI.
    s.Add(QStringLiteral("  LEFT JOIN TT_DOM DRES ON DRES.CODARQ = 'SPC' AND DRES.NOMCPO = 'TIPRES' AND "
                         "DRES.CODINT = SPC.TIPRES"));
    s.Add(QStringLiteral("  LEFT JOIN TD_DOC DDOC ON DDOC.TIPDOC = CLI.TIPDOC"));
    s.Add(QStringLiteral("  LEFT JOIN TD_CT1 CT1 ON CT1.CODTAB = CLI.CATEG1"));
    s.Add(QStringLiteral("  LEFT JOIN TD_CT2 CT2 ON CT2.CODTAB = CLI.CATEG2"));
    s.Add(QStringLiteral("  LEFT JOIN TD_CT3 CT3 ON CT3.CODTAB = CLI.CATEG3"));
    s.Add(QStringLiteral("  LEFT JOIN TD_REG DREG ON DREG.CODTAB = ENDE.REGIAO"));
    s.Add(QStringLiteral("  LEFT JOIN TD_OCU DOCU ON DOCU.CODTAB = SPC.CODOCU"));
    s.Add(QStringLiteral("  LEFT JOIN TT_CLI FIA ON FIA.FILCLI = CLI.FILFIA AND FIA.CODCLI = CLI.CODFIA"));
    // Each partner address is paired with each guarantor address: two of the first and three of
    // the second give six rows.
    s.Add(QStringLiteral("  LEFT JOIN TT_END FEND ON FEND.FILCLI = FIA.FILCLI AND FEND.CODCLI = FIA.CODCLI"));
    s.Add(QStringLiteral(" WHERE CLI.FILCLI = :FILCLI"));
    s.Add(QStringLiteral("   AND CLI.CODCLI = :CODCLI"));
    // Keeps the rows of one partner address together, with the guarantor's addresses in order
    // inside it; a report that groups by address relies on that.
    s.Add(QStringLiteral(" ORDER BY ENDE.CODFIL, ENDE.NUMEND, FEND.CODFIL, FEND.NUMEND"));
    s.Apply();
    Consulta.ParamByName(QStringLiteral("FILCLI"))->SetAsString(Filial);
    // Code 123 is bound as three spaces followed by 123. A code longer than six characters is not
    // cut, and the branch is bound exactly as received.
    Consulta.ParamByName(QStringLiteral("CODCLI"))
        ->SetAsString(Codigo.trimmed().rightJustified(6, QLatin1Char(' ')));
}

TdmFichaCadastral::TdmFichaCadastral(TCustomConnection* Db) {
    DimHistorico.Name = QStringLiteral("DimHistorico");
    DimHistorico.SetConnection(Db);
}

// The old result is closed before its statement is replaced, and the key is bound before Open runs
// the new one.
void TdmFichaCadastral::Abre(const QString& Filial, const QString& Codigo) {
    DimHistorico.Close();
    MontaSQLFichaCadastral(DimHistorico, Filial, Codigo);
    DimHistorico.Open();
}
