// What the partner save reads from the database beside the partner's own data sets.
#include "partners/NVDCDPAR.h"

// Answers single questions with one SELECT each: the partner's usable bonus balance, whether an
// external code or a document already belongs to another partner, and the description of an ARC
// code. Nothing is cached or changed, so each call reflects the database at that moment.
double TdmParceiro::SaldoBonus(const QString& FILCLI, const QString& CODCLI) {
    // A bonus counts if DATRES is null, its date is not before DATA_BONUS, and its date plus
    // DIAS_BONUS has not passed. With DIAS_BONUS at 30, a bonus of 1 March still counts on 31
    // March and drops out on 1 April. A null DIAS_BONUS means 0 days, a null DATA_BONUS sets the
    // start at 1900, and no matching rows give 0.
    return db_
        ->SelectValue(
            QStringLiteral(
                "SELECT COALESCE(SUM( BON.VLRLAN ), 0.00 ) AS SALDO\n"
                "  FROM TT_BON BON\n"
                " WHERE BON.FILCLI = :FILCLI\n"
                "   AND BON.CODCLI = :CODCLI\n"
                "   AND ( ADD_DAY(CAST(BON.DATOPE AS DATE), (SELECT COALESCE(CFG.DIAS_BONUS, 0) FROM TT_CFG "
                "CFG))\n"
                "         >= CAST(AGORA() AS DATE) )\n"
                "   AND ( CAST(BON.DATOPE AS DATE) >= (SELECT COALESCE(CFG.DATA_BONUS,\n"
                "         TO_DATE('01/01/1900 00:00:00', 'DD/MM/YYYY HH24:MI:SS')) FROM TT_CFG CFG) )\n"
                "   AND BON.DATRES IS NULL"),
            {{QStringLiteral("FILCLI"), FILCLI}, {QStringLiteral("CODCLI"), CODCLI}})
        .toDouble();
}

bool TdmParceiro::CodigoExternoUsado(const QString& Codigo, const QString& FILCLI, const QString& CODCLI) {
    // The partner itself is excluded by both key columns together, so a row with the same CODCLI
    // under another FILCLI still counts as someone else.
    return db_
        ->SelectValue(QStringLiteral("SELECT CODEXT FROM TT_CLI\n"
                                     " WHERE CODEXT = :CODEXT\n"
                                     "   AND NOT (FILCLI = :FILCLI AND CODCLI = :CODCLI)"),
                      {{QStringLiteral("CODEXT"), Codigo},
                       {QStringLiteral("FILCLI"), FILCLI},
                       {QStringLiteral("CODCLI"), CODCLI}})
        .isValid();
}

std::optional<QString> TdmParceiro::DocumentoDeOutroParceiro(const QString& Documento, const QString& FILCLI,
                                                             const QString& CODCLI) {
    const QVariant v = db_->SelectValue(QStringLiteral("SELECT NUMDOC FROM TT_CLI\n"
                                                       " WHERE NUMDOC = :NUMDOC\n"
                                                       "   AND NOT (FILCLI = :FILCLI AND CODCLI = :CODCLI)"),
                                        {{QStringLiteral("NUMDOC"), Documento},
                                         {QStringLiteral("FILCLI"), FILCLI},
                                         {QStringLiteral("CODCLI"), CODCLI}});
    // No row found becomes nullopt, which keeps "nobody has it" apart from a document that was
    // found.
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

QString TdmParceiro::DescricaoARC(const QString& Codigo) {
    // Text that is not a number converts to 0, so the lookup then runs for code 0.
    return db_
        ->SelectValue(QStringLiteral("SELECT DESARC FROM TD_ARC WHERE CODTAB = :CODTAB"),
                      {{QStringLiteral("CODTAB"), Codigo.trimmed().toInt()}})
        .toString();
}
