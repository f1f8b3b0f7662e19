/*
 * Holds the queries behind the DAV search and opens each on request. AbrePesquisa runs a statement
 * built by its caller; AbreItens then takes the key from the result's current row to load that
 * document's lines, so a search has to come first. UsaPlaca, BuscaGrade and AbreAprovacao do not
 * depend on the result. Apart from Reabre, each opening closes the query first and looks the
 * connection up anew through Prepara.
 */
#include "lookups/NVDLCORD.h"

#include "foundation/NVUFuncoesBanco.h"
#include "platform/SysUtils.h"

TdmAchaOrd* dmAchaOrd = nullptr;

TdmAchaOrd::TdmAchaOrd(TCustomConnection* Db) : db_(Db) {
    qrDin_Pes.Name = QStringLiteral("qrDin_Pes");
    qr_Item.Name = QStringLiteral("qr_Item");
    // The FLGEST test on TT_BSC sits in the join condition because in the WHERE it would drop the
    // document lines that have no TT_BSC row. Where a joined row has FILTIN, the name is built
    // from TT_TIN as DESMAT, a blank and ESPMAT, with COALESCE keeping a null ESPMAT from turning
    // the whole name null. Other lines show NOMPRO.
    qr_Item.SQL.Assign(QStringList{
        QStringLiteral("SELECT IPR.REFPRO,"),
        QStringLiteral(
            "       CASE WHEN BSC.FILTIN IS NOT NULL THEN TIN.DESMAT||' '||COALESCE(TIN.ESPMAT,'')"),
        QStringLiteral("            ELSE IPR.NOMPRO END AS NOMPRO,"),
        QStringLiteral("       IOR.NUMITE, IOR.QTDITE, IOR.VLRITE, IOR.FLGEST"),
        QStringLiteral("  FROM TT_IOR IOR"),
        QStringLiteral(
            "       INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IOR.FILMAT AND IPR.CODMAT = IOR.CODMAT"),
        QStringLiteral(
            "                                 AND IPR.CODCOR = IOR.CODCOR AND IPR.CODTAM = IOR.CODTAM"),
        QStringLiteral("       LEFT JOIN TT_BSC BSC ON BSC.FILPED = IOR.CODFIL AND BSC.TIPPED = IOR.TIPPED"),
        QStringLiteral("                           AND BSC.NUMPED = IOR.NUMPED AND BSC.ITEPED = IOR.NUMITE"),
        QStringLiteral("                           AND BSC.FLGEST <> 'C'"),
        QStringLiteral("       LEFT JOIN TT_TIN TIN ON TIN.CODFIL = BSC.FILTIN AND TIN.SEQUEN = BSC.SEQTIN"),
        QStringLiteral(" WHERE IOR.CODFIL = :CODFIL"), QStringLiteral("   AND IOR.NUMPED = :NUMPED"),
        QStringLiteral("   AND IOR.TIPPED = :TIPPED"), QStringLiteral(" ORDER BY IOR.NUMITE")});
    qrBusGrade.Name = QStringLiteral("qrBusGrade");
    // The left joins keep the grade item when its TT_MAR, TT_REL or TT_CLI row is missing, so
    // BuscaGrade's answer depends on REFPRO alone.
    qrBusGrade.SQL.Assign(QStringList{
        QStringLiteral(
            "SELECT IPR.REFPRO, IPR.DESMAT, IPR.ESPMAT, IPR.ITEDIV AS DIVISAO, IPR.ITESUB AS SUBDIVISAO,"),
        QStringLiteral(
            "       MAR.DESMAR, CLI.NOMCLI AS NOMPRD, IPR.FILMAT, IPR.CODMAT, IPR.CODCOR, IPR.CODTAM"),
        QStringLiteral("  FROM TV_IPR_FAST IPR"),
        QStringLiteral("       LEFT JOIN TT_MAR MAR ON MAR.FILMAR = IPR.FILMAR AND MAR.CODMAR = IPR.CODMAR"),
        QStringLiteral("                           AND MAR.ITEMAR = IPR.ITEMAR"),
        QStringLiteral("       LEFT JOIN TT_REL REL ON REL.FILPAR = IPR.FILMAR AND REL.CODPAR = IPR.CODMAR"),
        QStringLiteral("                           AND REL.TIPPAR = 'M'"),
        QStringLiteral("       LEFT JOIN TT_CLI CLI ON CLI.FILCLI = REL.FILPAR AND CLI.CODCLI = REL.CODPAR"),
        QStringLiteral(" WHERE IPR.REFPRO = :REFPRO")});
    qr_Aprovacao.Name = QStringLiteral("qr_Aprovacao");
    qr_Cfg.Name = QStringLiteral("qr_Cfg");
    qr_Cfg.SQL.Assign(
        QStringList{QStringLiteral("SELECT USA_PLACA_ORCAMENTO "), QStringLiteral("  FROM TT_CFG")});
}

// Clears the global pointer only when it names this object, so destroying another instance leaves
// the registered one reachable.
TdmAchaOrd::~TdmAchaOrd() {
    if (dmAchaOrd == this) dmAchaOrd = nullptr;
}

// An explicit connection wins over the session's first database. With neither, it throws instead
// of returning null, so callers need no null test.
TCustomConnection* TdmAchaOrd::Conexao() const {
    if (db_) return db_;
    if (TDatabase* d = Session().FirstDatabase()) return d;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

void TdmAchaOrd::Prepara(TCustomQuery& q) {
    q.SetConnection(Conexao());
}

void TdmAchaOrd::AbrePesquisa(const TComandoSQL& Comando) {
    qrDin_Pes.Close();
    Prepara(qrDin_Pes);
    Comando.AplicaEm(qrDin_Pes);
    qrDin_Pes.Open();
}

// Sets neither statement nor connection, so it relies on an earlier AbrePesquisa and repeats that
// search with the same parameters.
void TdmAchaOrd::Reabre() {
    qrDin_Pes.Close();
    qrDin_Pes.Open();
}

void TdmAchaOrd::AbreItens() {
    qr_Item.Close();
    // The lines were closed just above, so with no current document the grid stays empty instead
    // of showing the previous document's lines.
    if (!qrDin_Pes.Active() || qrDin_Pes.IsEmpty()) return;
    Prepara(qr_Item);
    qr_Item.ParamByName(QStringLiteral("CODFIL"))
        ->SetAsString(qrDin_Pes.FieldByName(QStringLiteral("CODFIL"))->AsString());
    qr_Item.ParamByName(QStringLiteral("NUMPED"))
        ->SetAsString(qrDin_Pes.FieldByName(QStringLiteral("NUMPED"))->AsString());
    qr_Item.ParamByName(QStringLiteral("TIPPED"))
        ->SetAsString(qrDin_Pes.FieldByName(QStringLiteral("TIPPED"))->AsString());
    qr_Item.Open();
    // Applied after each opening, to the field of the opened result: thousands are grouped and two
    // decimals are always shown, so zero still reads as a digit with two decimals.
    if (TField* f = qr_Item.FindField(QStringLiteral("VLRITE")))
        f->DisplayFormat = QStringLiteral("###,###,###,##0.00");
}

void TdmAchaOrd::AbreAprovacao(const QString& Aprova) {
    qr_Aprovacao.Close();
    Prepara(qr_Aprovacao);
    // The statement has to be assigned before the parameter is set, because ParamByName looks for
    // a parameter that comes from this text.
    qr_Aprovacao.SQL.Assign(
        QStringList{AjustaCaixaIdentificador(QStringLiteral("select codtab, desapr, aprova")),
                    AjustaCaixaIdentificador(QStringLiteral("  from td_apr")),
                    AjustaCaixaIdentificador(QStringLiteral(" where aprova = :aprova")),
                    AjustaCaixaIdentificador(QStringLiteral(" order by desapr"))});
    qr_Aprovacao.ParamByName(QStringLiteral("APROVA"))->SetAsString(Aprova);
    qr_Aprovacao.Open();
}

void TdmAchaOrd::FechaAprovacao() {
    qr_Aprovacao.Close();
}

bool TdmAchaOrd::UsaPlaca() {
    qr_Cfg.Close();
    Prepara(qr_Cfg);
    qr_Cfg.Open();
    // Only an exact "F" switches the vehicle data off. A configuration table without rows, or
    // another value such as "T", counts as on.
    const bool usa =
        qr_Cfg.IsEmpty() || qr_Cfg.FieldByName(QStringLiteral("USA_PLACA_ORCAMENTO"))->AsString() != "F";
    return usa;
}

// Leaves qrBusGrade open on the item found, so the caller can read the product columns after a
// true result.
bool TdmAchaOrd::BuscaGrade(const QString& Referencia) {
    qrBusGrade.Close();
    Prepara(qrBusGrade);
    qrBusGrade.ParamByName(QStringLiteral("REFPRO"))->SetAsString(Referencia);
    qrBusGrade.Open();
    return !qrBusGrade.IsEmpty();
}
