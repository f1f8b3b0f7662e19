/*
 * Keeps the calculated supplier taxes in TT_IFC up to date from a queue of changes in TM_IFC. An
 * entry, made of an origin and a key, is claimed with MarcaFila and turned by ProcessaRegistro
 * into a select on qr_IFC; its rows lead either to queued inserts or to a tax calculation that
 * queues an update. ProcessaListas runs the deletes, then the inserts, calculating each new row,
 * and last the updates. Inicia empties the lists for a new round and LimpaFila removes the claimed
 * entries. The steps share the data module's queries, so their open state and current row matter
 * between calls.
 */
#include "business/NVUAtualizaIFC.h"

#include "business/NVDATUIFC.h"
#include "business/NVUImpostos.h"
#include "foundation/NVUEnumeradores.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUParamCfgSistema.h"
#include "platform/Connection.h"
#include "platform/SysUtils.h"

namespace {

// The 1-based slice of a key, untrimmed (shorter or empty past its end).
QString Fatia(const QString& s, int posicao, int tamanho) {
    // Position 4 with size 5 becomes mid(3, 5), so characters 4 to 8. A key that stops at 8 gives
    // an empty slice at position 9, which Inteiro reads as 0.
    return s.mid(posicao - 1, tamanho);
}

// An integer slice or code; blank is 0. False when the text is not an integer.
bool Inteiro(const QString& texto, qint64& valor) {
    QString t = texto.trimmed();
    if (t.isEmpty()) {
        valor = 0;
        return true;
    }
    bool ok = false;
    // Digits beyond the 64-bit range fail as well, and valor is then 0.
    valor = t.toLongLong(&ok);
    return ok;
}

QString TextoErro(const std::exception& e) {
    // An Exception carries its text as a QString, taken as it is; other exceptions give only
    // bytes, read as UTF-8.
    if (auto* ex = dynamic_cast<const Exception*>(&e)) return ex->Message;
    return QString::fromUtf8(e.what());
}

bool Verdadeiro(const TField* f) {
    // A lower-case t, a blank or any other text counts as false.
    return f->AsString() == QLatin1String("T");
}

// Decimal text of a computed value: up to 15 significant digits, "." as separator whatever the locale.
QVariant ValorDecimal(double v) {
    // Fifteen digits drop the binary tail of a double: 0.1 + 0.2 becomes 0.3 and not
    // 0.30000000000000004. Very small values take the exponent form, such as 1e-05 for 0.00001.
    return QString::number(v, 'g', 15);
}

const char* const ColunasValores[] = {"OUTTAX", "VLRFRE", "VLRSEG", "BASIPI", "VLRIPI", "VLRIPIFRE", "BASICM",
                                      "VLRICM", "BAS_ST", "VLR_ST", "PERICM", "LUCMVA", "DESRAT"};

} // namespace

QString TextoErroIFC(const std::exception& e) {
    return TextoErro(e);
}

TAtualizacaoIFC::TAtualizacaoIFC(TdmAtualizaIFC* modulo) : dm(modulo) {}

TAtualizacaoIFC::~TAtualizacaoIFC() = default;

// ListaInserts and ListaChaves are paired by index, so they have to be emptied together; a key
// left behind would make ProcessaListas calculate the wrong row after an insert.
void TAtualizacaoIFC::Inicia() {
    ListaUpdates.clear();
    ListaInserts.clear();
    ListaDeletes.clear();
    ListaChaves.clear();
}

// Frees a calculation left over when an exception leaves CalculaImpostosLinha before its own
// reset.
void TAtualizacaoIFC::Descarta() {
    FImpostos.reset();
}

// Counts the waiting entries with a query of its own, so the data module's open queries are not
// disturbed. A database error is thrown again with a prefix.
int TAtualizacaoIFC::PendentesIFC(TCustomConnection* Db) {
    try {
        TUniQuery q;
        q.SetConnection(Db);
        q.SQL.Assign(QStringList{QStringLiteral("SELECT CFG.FPV_PRECO_SIMULADO FROM TT_CFG CFG")});
        q.Open();
        // Without a configuration row, or with FPV_PRECO_SIMULADO other than T, the answer is 0
        // even when the queue has rows.
        if (q.IsEmpty() || !Verdadeiro(q.FieldByName(QStringLiteral("FPV_PRECO_SIMULADO")))) return 0;
        q.Close();
        // Repeated changes count once: three new rows with the same ORIGEM and REGIST add 1 to
        // QTD.
        q.SQL.Assign(QStringList{QStringLiteral("SELECT COUNT(*) AS QTD"),
                                 QStringLiteral("  FROM (SELECT DISTINCT ORIGEM, REGIST"),
                                 QStringLiteral("          FROM TM_IFC"),
                                 QStringLiteral("         WHERE FLGEST = 'N'"),
                                 QStringLiteral("         GROUP BY ORIGEM, REGIST) PEN")});
        q.Open();
        return q.FieldByName(QStringLiteral("QTD"))->AsInteger();
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Erro verificando número de atualizações. Erro: ") + TextoErro(e));
    }
}
// Leaves qr_MIFC open with one row for each pair of ORIGEM and REGIST; FLGEST is the same
// throughout the selection, so it adds no rows to the DISTINCT.
void TAtualizacaoIFC::AbreFila() {
    try {
        TUniQuery& q = dm->qr_MIFC;
        q.Close();
        q.SQL.Assign(QStringList{QStringLiteral("SELECT DISTINCT ORIGEM, REGIST, FLGEST"),
                                 QStringLiteral("  FROM TM_IFC"), QStringLiteral(" WHERE FLGEST = 'N'")});
        q.Open();
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Erro verificando número de atualizações. Erro: ") + TextoErro(e));
    }
}

bool TAtualizacaoIFC::MarcaFila(const QString& origem, const QString& registro) {
    // Claims the new rows of one entry for this session; rows another session holds are skipped,
    // so the set processed is the set claimed.
    const QString sql = MontaSQLReservaLinhas(
        QStringLiteral("TM_IFC"), QStringLiteral("FLGEST = 'P', USERID = USERENV('SESSIONID')"),
        QStringLiteral("FLGEST = 'N' AND ORIGEM = :ORIGEM AND ") +
            ComparaTextoOpcional(QStringLiteral("REGIST"), QStringLiteral(":REGIST")));
    // False when no row was claimed, for instance because another session took the entry after
    // AbreFila listed it; the entry is then not this session's to process.
    return dm->Db()->ExecSQL(sql,
                             {{QStringLiteral("ORIGEM"), origem}, {QStringLiteral("REGIST"), registro}}) > 0;
}

// Deletes by state and session, not by key, so a change queued again with FLGEST 'N' while its
// earlier row was being processed survives for the next round.
void TAtualizacaoIFC::LimpaFila() {
    dm->Db()->ExecSQL(
        QStringLiteral("DELETE FROM TM_IFC WHERE FLGEST = 'P' AND USERID = USERENV('SESSIONID')"));
}

// Translates one queue entry into conditions on the select of qr_IFC, then acts on the rows found.
// It only fills the lists and writes nothing to TT_IFC; ProcessaListas does that, and calls back
// here with origin IFC for each insert it runs. An unknown origin, or a key whose numbers can't be
// read, ends it without an error.
void TAtualizacaoIFC::ProcessaRegistro(const QString& origem, const QString& registro) {
    // A blank key is dropped for CFG too, although CFG takes no condition from it.
    if (registro.trimmed().isEmpty()) return;
    try {
        // Product keys have fixed columns: 1-3 FILMAT, 4-8 CODMAT, 9-13 colour, 14-18 size, 19-21
        // FILFOR, 22-27 CODFOR, 28-29 UF_ORI, 30-32 FILCMP. A shorter key ends earlier, and a
        // missing colour or size is 0.
        qint64 cor = 0, tam = 0;
        // A supplier's key ends at position 9 and carries no colour or size, and a supplier's tax
        // data reaches every grade of the product (the last digits of its SEQUEN are no colour);
        // a colour or size that is not a number selects nothing.
        const bool todasGrades = origem == QLatin1String("IFO");
        if (origem != QLatin1String("CLI") && !todasGrades &&
            (!Inteiro(Fatia(registro, 9, 5), cor) || !Inteiro(Fatia(registro, 14, 5), tam)))
            return;

        // COR and TAM are bound whatever the origin, since the select falls back on them for the
        // grade even where the grade filter is taken out.
        std::vector<std::pair<QString, QVariant>> params{{QStringLiteral("COR"), cor},
                                                         {QStringLiteral("TAM"), tam}};
        QStringList where;
        // Adds the condition and its value in one step, so that no placeholder is left unbound.
        // The K_ prefix keeps these names apart from COR and TAM.
        auto condicao = [&](const QString& coluna, const QString& nome, const QVariant& valor) {
            where << coluna + QStringLiteral(" = :") + nome;
            params.emplace_back(nome, valor);
        };
        TUniQuery& aux = dm->qr_Auxiliar;
        QString cfgFilcmp;
        if (origem == QLatin1String("DFIL")) {
            // A condition on a column of IFC also drops products with no calculated row, because
            // the outer join leaves null there; a branch change therefore only recalculates.
            condicao(QStringLiteral("IFC.FILCMP"), QStringLiteral("K_FILCMP"), Fatia(registro, 1, 3));
        } else if (origem == QLatin1String("IFO")) {
            // This key holds CODFIL in 1-3 and SEQUEN in 4-13: 0010000000123 gives 001 and 123.
            // Position 9 lies inside the sequence here.
            qint64 sequen = 0;
            if (!Inteiro(Fatia(registro, 4, 10), sequen)) return;
            // qr_Auxiliar stays open on this row until InsereGrades is called further down with
            // the product, supplier and branch taken from it.
            aux.Close();
            aux.SQL.Assign(QStringList{
                QStringLiteral("SELECT IFO.FILMAT, IFO.CODMAT, IFO.FILFOR, IFO.CODFOR, IFO.UF_ORI,"),
                QStringLiteral(
                    "       COALESCE(CFG.FILCMP, IDF.CODLOJ) AS FILCMP, PRO.SIGNAT AS PRO_SIGNAT,"),
                QStringLiteral("       0 AS CODCOR, 0 AS CODTAM"), QStringLiteral("  FROM TT_IFO IFO"),
                QStringLiteral(
                    " INNER JOIN TT_PRO PRO ON PRO.FILMAT = IFO.FILMAT AND PRO.CODMAT = IFO.CODMAT"),
                QStringLiteral(" CROSS JOIN TT_CFG CFG"), QStringLiteral(" CROSS JOIN TT_IDF IDF"),
                QStringLiteral(" WHERE IFO.CODFIL = :CODFIL"),
                QStringLiteral("   AND IFO.SEQUEN = :SEQUEN")});
            aux.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Fatia(registro, 1, 3));
            aux.ParamByName(QStringLiteral("SEQUEN"))->SetAsInteger(sequen);
            aux.Open();
            // Also empty when TT_CFG or TT_IDF has no row, because a cross join with an empty
            // table returns nothing.
            if (aux.IsEmpty()) return;
            for (const char* c : {"FILMAT", "CODMAT", "FILFOR", "CODFOR", "UF_ORI"})
                condicao(QStringLiteral("IFO.") + QLatin1String(c), QStringLiteral("K_") + QLatin1String(c),
                         aux.FieldByName(QLatin1String(c))->AsString());
            where << QStringLiteral("IFC.FILMAT IS NOT NULL"); // the rows already calculated
        } else if (origem == QLatin1String("PRO") || origem == QLatin1String("GRA")) {
            // Colour and size, when the key has them, act through the join on COR and TAM and not
            // through a condition here, so a grade not yet calculated still yields a row.
            condicao(QStringLiteral("IFO.FILMAT"), QStringLiteral("K_FILMAT"), Fatia(registro, 1, 3));
            condicao(QStringLiteral("IFO.CODMAT"), QStringLiteral("K_CODMAT"), Fatia(registro, 4, 5));
        } else if (origem == QLatin1String("PXF")) {
            // All four conditions are on IFO and none on IFC, so a product without a calculated
            // row is still found and can be inserted.
            condicao(QStringLiteral("IFO.FILMAT"), QStringLiteral("K_FILMAT"), Fatia(registro, 1, 3));
            condicao(QStringLiteral("IFO.CODMAT"), QStringLiteral("K_CODMAT"), Fatia(registro, 4, 5));
            condicao(QStringLiteral("IFO.FILFOR"), QStringLiteral("K_FILFOR"), Fatia(registro, 19, 3));
            condicao(QStringLiteral("IFO.CODFOR"), QStringLiteral("K_CODFOR"), Fatia(registro, 22, 6));
        } else if (origem == QLatin1String("CLI")) {
            condicao(QStringLiteral("IFO.FILFOR"), QStringLiteral("K_FILFOR"), Fatia(registro, 1, 3));
            condicao(QStringLiteral("IFO.CODFOR"), QStringLiteral("K_CODFOR"), Fatia(registro, 4, 6));
        } else if (origem == QLatin1String("IFC")) {
            // The full 32-character key, as ListaChaves builds it. The conditions on IFC limit the
            // select to a row that exists, so this origin recalculates and does not insert.
            condicao(QStringLiteral("IFO.FILMAT"), QStringLiteral("K_FILMAT"), Fatia(registro, 1, 3));
            condicao(QStringLiteral("IFO.CODMAT"), QStringLiteral("K_CODMAT"), Fatia(registro, 4, 5));
            condicao(QStringLiteral("IFC.CODCOR"), QStringLiteral("K_CODCOR"), cor);
            condicao(QStringLiteral("IFC.CODTAM"), QStringLiteral("K_CODTAM"), tam);
            condicao(QStringLiteral("IFO.FILFOR"), QStringLiteral("K_FILFOR"), Fatia(registro, 19, 3));
            condicao(QStringLiteral("IFO.CODFOR"), QStringLiteral("K_CODFOR"), Fatia(registro, 22, 6));
            condicao(QStringLiteral("IFO.UF_ORI"), QStringLiteral("K_UF_ORI"), Fatia(registro, 28, 2));
            condicao(QStringLiteral("IFC.FILCMP"), QStringLiteral("K_FILCMP"), Fatia(registro, 30, 3));
        } else if (origem == QLatin1String("CFG")) {
            // No condition is added: the selected rows are rebuilt for the configured branch,
            // which is read here and used after the select.
            aux.Close();
            aux.SQL.Assign(QStringList{QStringLiteral("SELECT FILCMP FROM TT_CFG")});
            aux.Open();
            cfgFilcmp = aux.IsEmpty() ? QString() : aux.FieldByName(QStringLiteral("FILCMP"))->AsString();
        } else if (origem == QLatin1String("DFRE") || origem == QLatin1String("DRGC")) {
            // The whole key is one number here. K_CODIGO appears twice in the DFRE condition and
            // is bound once by name.
            qint64 codigo = 0;
            if (!Inteiro(registro, codigo)) return;
            params.emplace_back(QStringLiteral("K_CODIGO"), codigo);
            where << (origem == QLatin1String("DFRE")
                          ? QStringLiteral("(CLI.CODFRE = :K_CODIGO OR CLI.CODFRE_ENC = :K_CODIGO)")
                          : QStringLiteral("PRO.CODRGC = :K_CODIGO"));
        } else {
            return;
        }

        TUniQuery& sel = dm->qr_IFC;
        sel.Close();
        // Kept in a variable because the same text is looked up again to remove it when all grades
        // are wanted.
        const QString linhaGrade = QStringLiteral("        AND IFC.CODCOR = :COR AND IFC.CODTAM = :TAM");
        // TT_IFC is an outer join, so supplier data without a calculated row still appears, with
        // EXISTE_IFC 'F', the grade of the key and the configured branch. Supplier, product and
        // TD_RGC are inner joins: if one is missing, so is the row. DFIL_REGTRILUC condenses the
        // branch's regime: REGTRI 'S' gives 'E' when TRISIM is 'O' and 'S' when it is anything
        // else or null; otherwise TIPLUC 'R' gives 'R' and the rest 'P'.
        QStringList sql{
            QStringLiteral("SELECT IFO.FILMAT, IFO.CODMAT,"),
            QStringLiteral(
                "       COALESCE(IFC.CODCOR, :COR) AS CODCOR, COALESCE(IFC.CODTAM, :TAM) AS CODTAM,"),
            QStringLiteral("       CASE WHEN IFC.FILMAT IS NULL THEN 'F' ELSE 'T' END AS EXISTE_IFC,"),
            QStringLiteral("       IFC.OUTTAX, IFC.VLRFRE, IFC.VLRSEG, IFC.BASIPI, IFC.VLRIPI, "
                           "IFC.VLRIPIFRE, IFC.BASICM,"),
            QStringLiteral("       IFC.VLRICM, IFC.BAS_ST, IFC.VLR_ST, IFC.PERICM, IFC.LUCMVA, IFC.DESRAT,"),
            QStringLiteral("       DFIL.CODFIL AS FILCMP,"),
            QStringLiteral("       IFO.FILFOR, IFO.CODFOR, IFO.UF_ORI, IFO.FLGSUB, IFO.ICMTIP, IFO.PERIPI,"),
            QStringLiteral(
                "       IFO.PERICM_INT_ORIG, IFO.PERICM_INT_DEST, IFO.PERICM_FOR_DEST, IFO.REDICM,"),
            QStringLiteral("       IFO.FLGRED_ICM_P_ST, IFO.PERMVA, IFO.ORIPRO,"),
            QStringLiteral(
                "       DFIL.REGTRI AS DFIL_REGTRI, DFIL.IE_FIL AS DFIL_IE_FIL, DFIL.UFLOJA AS DFIL_UFLOJA,"),
            QStringLiteral(
                "       CASE WHEN DFIL.REGTRI = 'S' AND COALESCE(DFIL.TRISIM, 'X') = 'O' THEN 'E'"),
            QStringLiteral("            WHEN DFIL.REGTRI = 'S' THEN 'S'"),
            QStringLiteral("            WHEN DFIL.TIPLUC = 'R' THEN 'R'"),
            QStringLiteral("            ELSE 'P' END AS DFIL_REGTRILUC,"),
            QStringLiteral(
                "       DFIL.DESIPI AS DFIL_DESIPI, CAST(DFIL.CODFIL || '0' AS CHAR(4)) AS CHAVE_FIL,"),
            QStringLiteral(
                "       PRO.ORIPRO AS PRO_ORIPRO, PRO.TIPPRO AS PRO_TIPPRO, PRO.SUBFRE AS PRO_SUBFRE,"),
            QStringLiteral(
                "       PRO.DESFRE AS PRO_DESFRE, PRO.DESMAT AS PRO_DESMAT, PRO.SIGNAT AS PRO_SIGNAT,"),
            QStringLiteral("       GRA.PESBRU AS GRA_PESBRU,"),
            QStringLiteral("       CLI.DESCON AS FOR_DESCON, CLI.CODFRE AS CLI_CODFRE, CLI.CODFRE_ENC AS "
                           "CLI_CODFRE_ENC,"),
            QStringLiteral("       CLI.NOMCLI AS CLI_NOMCLI, CLI.ULTNOM AS CLI_ULTNOM, CLI.CONTRIBUINTE,"),
            QStringLiteral("       CAST(NULL AS CHAR(1)) AS DRGC_FLGENC"), // read by no calculation
            QStringLiteral("  FROM TT_IFO IFO"),
            QStringLiteral("  LEFT JOIN TT_IFC IFC ON IFC.FILMAT = IFO.FILMAT AND IFC.CODMAT = IFO.CODMAT"),
            QStringLiteral("        AND IFC.FILFOR = IFO.FILFOR AND IFC.CODFOR = IFO.CODFOR AND IFC.UF_ORI = "
                           "IFO.UF_ORI"),
            linhaGrade,
            QStringLiteral(" INNER JOIN TT_CLI CLI ON CLI.FILCLI = IFO.FILFOR AND CLI.CODCLI = IFO.CODFOR"),
            QStringLiteral("  LEFT JOIN TT_GRA GRA ON GRA.FILMAT = IFC.FILMAT AND GRA.CODMAT = IFC.CODMAT"),
            QStringLiteral("        AND GRA.CODCOR = IFC.CODCOR AND GRA.CODTAM = IFC.CODTAM"),
            QStringLiteral(" INNER JOIN TT_PRO PRO ON PRO.FILMAT = IFO.FILMAT AND PRO.CODMAT = IFO.CODMAT"),
            QStringLiteral(" INNER JOIN TD_RGC DRGC ON DRGC.CODTAB = PRO.CODRGC"),
            QStringLiteral("  LEFT JOIN TD_FIL DFIL ON DFIL.CODFIL = COALESCE(IFC.FILCMP,"),
            QStringLiteral(
                "        (SELECT COALESCE(CFG.FILCMP, IDF.CODLOJ) FROM TT_CFG CFG CROSS JOIN TT_IDF IDF))")};
        // Without this line the join matches calculated rows of all colours and sizes, instead of
        // only those equal to COR and TAM, which are both 0 for this origin.
        if (todasGrades) sql.removeOne(linhaGrade);
        if (!where.isEmpty()) sql << QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        sel.SQL.Assign(sql);
        for (const auto& [nome, valor] : params)
            sel.ParamByName(nome)->SetValue(valor);
        sel.Open();

        // An empty select counts as existing: RecalculaLinhas then finds no row to visit, whereas
        // the insert path would read its key from a row that isn't there.
        bool existe =
            sel.IsEmpty() || sel.FieldByName(QStringLiteral("EXISTE_IFC"))->AsString() != QLatin1String("F");
        if (todasGrades) {
            // every calculated row of the product is recalculated, and the grades still without a row
            // for the configured purchasing branch are inserted and calculated
            RecalculaLinhas(false, QString());
            // The values are read into QStrings before InsereGrades starts, which is necessary
            // because it closes and reuses qr_Auxiliar. RecalculaLinhas, called with false, leaves
            // that query alone.
            auto t = [&](const char* c) { return aux.FieldByName(QLatin1String(c))->AsString(); };
            InsereGrades(t("FILMAT"), t("CODMAT"), 0, 0, t("FILFOR"), t("CODFOR"), t("UF_ORI"), t("FILCMP"),
                         origem);
        } else if (existe) {
            // Only CFG rebuilds the table; if its branch is blank nothing is queued and the
            // present rows stay.
            if (origem != QLatin1String("CFG"))
                RecalculaLinhas(false, QString());
            else if (!cfgFilcmp.trimmed().isEmpty())
                RecalculaLinhas(true, cfgFilcmp);
        } else {
            // The new row is only queued here. Its taxes are calculated after the insert, when
            // ProcessaListas processes the key with origin IFC.
            auto t = [&](const char* c) { return sel.FieldByName(QLatin1String(c))->AsString(); };
            auto i = [&](const char* c) { return sel.FieldByName(QLatin1String(c))->AsLargeInt(); };
            InsereGrades(t("FILMAT"), t("CODMAT"), i("CODCOR"), i("CODTAM"), t("FILFOR"), t("CODFOR"),
                         t("UF_ORI"), t("FILCMP"), origem);
        }
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Erro ao processar registro. Erro: ") + TextoErro(e));
    }
}

// Visits the rows selected by ProcessaRegistro. With apagaTudo they serve as a list of grades to
// insert again for filcmp, after one delete of the whole table; otherwise each priced row is
// calculated in place.
void TAtualizacaoIFC::RecalculaLinhas(bool apagaTudo, const QString& filcmp) {
    // One delete is enough for the round, however many CFG entries are processed.
    if (apagaTudo && ListaDeletes.empty()) ListaDeletes.push_back({QStringLiteral("DELETE FROM TT_IFC"), {}});
    TUniQuery& sel = dm->qr_IFC;
    sel.DisableControls();
    // The destructor switches the controls on again even when an exception leaves the loop, for
    // example over a missing rate in CalculaImpostosLinha.
    struct Reabilita {
        TUniQuery& q;
        ~Reabilita() { q.EnableControls(); }
    } reabilita{sel};
    sel.First();
    while (!sel.Eof()) {
        auto t = [&](const char* c) { return sel.FieldByName(QLatin1String(c))->AsString(); };
        qint64 cor = sel.FieldByName(QStringLiteral("CODCOR"))->AsLargeInt();
        qint64 tam = sel.FieldByName(QStringLiteral("CODTAM"))->AsLargeInt();
        // Inserts can be queued inside the loop because InsereGrades works on qr_Auxiliar, so
        // qr_IFC keeps its place; the empty origin limits it to this colour and size. In the other
        // mode, a row with no price record, or with PRESIM not above 0, gets no update and keeps
        // its values.
        if (apagaTudo)
            InsereGrades(t("FILMAT"), t("CODMAT"), cor, tam, t("FILFOR"), t("CODFOR"), t("UF_ORI"), filcmp,
                         QString());
        else if (AbrePXF(t("FILMAT"), t("CODMAT"), cor, tam, t("FILFOR"), t("CODFOR")) &&
                 dm->qr_PXF.FieldByName(QStringLiteral("PRESIM"))->AsFloat() > 0)
            CalculaImpostosLinha();
        sel.Next();
    }
}

// Opens qr_PXF for one product, grade and supplier, and leaves it on the row from which
// CalculaImpostosLinha takes PRESIM, DACSIM and FRESIM. False when there is no such row.
bool TAtualizacaoIFC::AbrePXF(const QString& filmat, const QString& codmat, qint64 codcor, qint64 codtam,
                              const QString& filfor, const QString& codfor) {
    TUniQuery& q = dm->qr_PXF;
    q.Close();
    q.ParamByName(QStringLiteral("FILMAT"))->SetAsString(filmat);
    q.ParamByName(QStringLiteral("CODMAT"))->SetAsString(codmat);
    q.ParamByName(QStringLiteral("CODCOR"))->SetAsInteger(codcor);
    q.ParamByName(QStringLiteral("CODTAM"))->SetAsInteger(codtam);
    q.ParamByName(QStringLiteral("FILFOR"))->SetAsString(filfor);
    q.ParamByName(QStringLiteral("CODFOR"))->SetAsString(codfor);
    q.ParamByName(QStringLiteral("TIPFOR"))->SetAsString(QStringLiteral("F"));
    q.Open();
    return !q.IsEmpty();
}

// Queues one insert per grade found in TT_GRA, so a colour and size without a grade record gets
// none. Only origin IFO widens the search to all grades; supplier, state and branch then also
// filter the grades, while otherwise they just go into the new row.
void TAtualizacaoIFC::InsereGrades(const QString& filmat, const QString& codmat, qint64 codcor, qint64 codtam,
                                   const QString& filfor, const QString& codfor, const QString& ufOri,
                                   const QString& filcmp, const QString& origem) {
    try {
        TUniQuery& q = dm->qr_Auxiliar;
        q.Close();
        QStringList sql{QStringLiteral("SELECT GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM"),
                        QStringLiteral("  FROM TT_GRA GRA"), QStringLiteral(" WHERE GRA.FILMAT = :FILMAT"),
                        QStringLiteral("   AND GRA.CODMAT = :CODMAT")};
        // a supplier's tax data: every grade of the product that has no row for the branch yet
        bool todas = origem == QLatin1String("IFO");
        if (!todas)
            sql << QStringLiteral("   AND GRA.CODCOR = :CODCOR")
                << QStringLiteral("   AND GRA.CODTAM = :CODTAM");
        else
            sql << QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM TT_IFC SUB")
                << QStringLiteral("        WHERE SUB.FILMAT = GRA.FILMAT AND SUB.CODMAT = GRA.CODMAT")
                << QStringLiteral("          AND SUB.CODCOR = GRA.CODCOR AND SUB.CODTAM = GRA.CODTAM")
                << QStringLiteral("          AND SUB.FILFOR = :FILFOR AND SUB.CODFOR = :CODFOR")
                << QStringLiteral("          AND SUB.UF_ORI = :UF_ORI AND SUB.FILCMP = :FILCMP)");
        q.SQL.Assign(sql);
        q.ParamByName(QStringLiteral("FILMAT"))->SetAsString(filmat);
        q.ParamByName(QStringLiteral("CODMAT"))->SetAsString(codmat);
        // Each side binds just the placeholders that its version of the SQL contains.
        if (!todas) {
            q.ParamByName(QStringLiteral("CODCOR"))->SetAsInteger(codcor);
            q.ParamByName(QStringLiteral("CODTAM"))->SetAsInteger(codtam);
        } else {
            q.ParamByName(QStringLiteral("FILFOR"))->SetAsString(filfor);
            q.ParamByName(QStringLiteral("CODFOR"))->SetAsString(codfor);
            q.ParamByName(QStringLiteral("UF_ORI"))->SetAsString(ufOri);
            q.ParamByName(QStringLiteral("FILCMP"))->SetAsString(filcmp);
        }
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            qint64 c = q.FieldByName(QStringLiteral("CODCOR"))->AsLargeInt();
            qint64 t = q.FieldByName(QStringLiteral("CODTAM"))->AsLargeInt();
            // The insert checks for the row again when it runs, because two entries of one round
            // can queue the same key before either insert is executed; the second then adds
            // nothing. Only the key columns are written, and the tax columns wait for the update.
            ListaInserts.push_back(
                {QStringLiteral(
                     "INSERT INTO TT_IFC (FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR, UF_ORI, FILCMP)"
                     " SELECT CAST(:FILMAT AS VARCHAR(3)), CAST(:CODMAT AS VARCHAR(5)),"
                     " CAST(:CODCOR AS INTEGER), CAST(:CODTAM AS INTEGER),"
                     " CAST(:FILFOR AS VARCHAR(3)), CAST(:CODFOR AS VARCHAR(6)),"
                     " CAST(:UF_ORI AS VARCHAR(2)), CAST(:FILCMP AS VARCHAR(3)) FROM DUAL"
                     " WHERE NOT EXISTS (SELECT 1 AS OK FROM TT_IFC SUB"
                     " WHERE SUB.FILMAT = :FILMAT AND SUB.CODMAT = :CODMAT AND SUB.CODCOR = :CODCOR"
                     " AND SUB.CODTAM = :CODTAM AND SUB.FILFOR = :FILFOR AND SUB.CODFOR = :CODFOR"
                     " AND SUB.UF_ORI = :UF_ORI AND SUB.FILCMP = :FILCMP)"),
                 {{QStringLiteral("FILMAT"), filmat},
                  {QStringLiteral("CODMAT"), codmat},
                  {QStringLiteral("CODCOR"), c},
                  {QStringLiteral("CODTAM"), t},
                  {QStringLiteral("FILFOR"), filfor},
                  {QStringLiteral("CODFOR"), codfor},
                  {QStringLiteral("UF_ORI"), ufOri},
                  {QStringLiteral("FILCMP"), filcmp}}});
            // Must keep the layout that ProcessaRegistro cuts apart, and be appended once per
            // insert to stay in step with ListaInserts. Colour 3 takes four trailing spaces and
            // size 12 three, so after 001 and 00042 the supplier starts at position 19 and, with
            // 001, 000077 and SP, the branch at 30.
            ListaChaves.append(filmat + codmat + PreencheDireita(QString::number(c), QLatin1Char(' '), 5) +
                               PreencheDireita(QString::number(t), QLatin1Char(' '), 5) + filfor + codfor +
                               ufOri + filcmp);
        }
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Erro ao inserir Impostos de Fornecedor Calculado. Erro: ") +
                        TextoErro(e));
    }
}

// Calculates the taxes of the current qr_IFC row as a one-item purchase at the simulated price,
// then queues the update. It needs qr_PXF open on the matching price, which RecalculaLinhas
// ensures through AbrePXF. The document is built part by part, validated, given its item,
// calculated, read by MontaUpdate and freed.
void TAtualizacaoIFC::CalculaImpostosLinha() {
    TUniQuery& sel = dm->qr_IFC;
    TUniQuery& pxf = dm->qr_PXF;
    auto t = [&](const char* c) { return sel.FieldByName(QLatin1String(c))->AsString(); };
    auto f = [&](const char* c) { return sel.FieldByName(QLatin1String(c))->AsFloat(); };
    // A product with a negative SIGNAT is skipped without a message, and its row keeps its values.
    if (sel.FieldByName(QStringLiteral("PRO_SIGNAT"))->AsLargeInt() < 0) return;

    const QString contexto = QStringLiteral("Produto %1/%2 %3. UF %4. Fornecedor %5/%6 %7 %8.")
                                 .arg(t("FILMAT"), t("CODMAT"), t("PRO_DESMAT"), t("UF_ORI"), t("FILFOR"),
                                      t("CODFOR"), t("CLI_NOMCLI"), t("CLI_ULTNOM"));
    const QString guia = QStringLiteral("Guia Impostos de Fornecedores do Cadastro de Produtos.");
    // The rate is rounded to two decimals first, so 0.004 counts as missing. The exception ends
    // the whole entry, not just this row, and its text names product, state and supplier so that
    // the record can be found.
    auto exige = [&](const char* coluna, const QString& texto) {
        if (!(ArredondaDecimais(f(coluna), 2) > 0))
            throw Exception(texto + QLatin1Char(' ') + guia + QLatin1Char(' ') + contexto);
    };
    const QString origem = QStringLiteral("% ICMS Interno na Origem não informado.");
    const QString destino = QStringLiteral("% ICMS Interno no Destino não informado.");
    const QString interestadual = QStringLiteral("% ICMS Interestadual no Destino não informado.");
    const bool mesmaUF = t("UF_ORI") == t("DFIL_UFLOJA");
    const TEnumTipoTributacao tributacao = TEnum::TipoTributacaoDoCodigo(t("ICMTIP"));
    // Only these two types are checked; others may come without rates. Within one state the
    // origin's internal rate is needed, between states the destination's. Tipo3 needs the
    // interstate rate as well, even within one state.
    if (tributacao == TEnumTipoTributacao::Tipo0 || tributacao == TEnumTipoTributacao::Tipo3) {
        if (mesmaUF)
            exige("PERICM_INT_ORIG", origem);
        else
            exige("PERICM_INT_DEST", destino);
        if (tributacao == TEnumTipoTributacao::Tipo3) exige("PERICM_FOR_DEST", interestadual);
    }

    const double freteSimulado = pxf.FieldByName(QStringLiteral("FRESIM"))->AsFloat();
    const double presim = pxf.FieldByName(QStringLiteral("PRESIM"))->AsFloat();
    // DACSIM is a percentage on the simulated price: 200 with 10 gives 220, and with -5 gives 190.
    const double preco = presim + presim * pxf.FieldByName(QStringLiteral("DACSIM"))->AsFloat() / 100;
    const QString regime = t("DFIL_REGTRILUC");

    FImpostos = std::make_unique<TImpostos>();
    TImpostosValidacao* val = FImpostos->ImpostosValidacao();
    auto* cfg = new TImpostosConfiguracoes(val);
    FImpostos->SetConfiguracoes(cfg);
    cfg->SetChaveParceiroVendaAoConsumidor(QStringLiteral("0"));
    cfg->UsaImpostosUFDestino = true;
    // Read on each call for the supplier's FILFOR, so rows with different FILFOR can follow
    // different settings.
    auto parametro =
        TFabricaParamCfgSistema::CriaBoo(dm->Db(), QStringLiteral("DESC_REG_ALIQICMS"), t("FILFOR"));
    cfg->IgnoraRegiaoAliquota = parametro->Valor;

    auto* doc = new TImpostosDocumento(val);
    FImpostos->SetDocumento(doc);
    doc->Frete = freteSimulado;
    doc->FretePorItem = false;
    doc->DescontoAcrescimo = 0;
    doc->OutrasDespesas = 0;
    doc->Seguro = 0;

    auto* filial = new TImpostosFilial(val); // the supplier
    filial->UF = t("UF_ORI");
    filial->SubstitutoTributario = t("FLGSUB") == QLatin1String("T");
    // Translates the letter computed in the select: S is 0, E is 3, R is 2 and the remaining P is
    // 1.
    filial->RegimeTributario = regime == QLatin1String("S")   ? 0
                               : regime == QLatin1String("E") ? 3
                               : regime == QLatin1String("R") ? 2
                                                              : 1;
    filial->BaseICMSMajorada = false;
    filial->ContribuinteIPI = false;
    filial->ReducaoConsumidorFinal = true;
    doc->SetFilial(filial);

    auto* parceiro = new TImpostosParceiro(val); // the purchasing branch
    // E does not count here, though the select derives it from the same REGTRI 'S'.
    parceiro->OptanteSimples = regime == QLatin1String("S");
    parceiro->InscricaoEstadual = t("DFIL_IE_FIL");
    // CHAVE_FIL is the branch code followed by a zero, so 002 gives 0020.
    parceiro->SetChaveParceiro(t("CHAVE_FIL"));
    parceiro->Contribuinte = t("CONTRIBUINTE") == QLatin1String("T");
    parceiro->TipoDocumento = TEnumTipoDocumento::IE;
    parceiro->TipoPessoa = TEnumTipoPessoa::Tipo1;
    parceiro->Isento = false;
    doc->SetParceiro(parceiro);

    auto* natureza = new TImpostosNatureza(val);
    natureza->Tributada = true;
    natureza->TextoServin.clear();
    natureza->Tipo = TEnumTipoNatureza::V; // type 9
    doc->SetNatureza(natureza);

    auto* ufOrigem = new TImpostosUF(val);
    ufOrigem->AliquotaInterestadual = 0;
    ufOrigem->AliquotaInterna = 0;
    ufOrigem->AliquotaImportados = 0;
    ufOrigem->NormaInterna = false;
    ufOrigem->SetSiglaUF(t("UF_ORI"));
    doc->SetUFOrigem(ufOrigem);

    // With PERICM_INT_DEST 18 and PERICM_FOR_DEST 12, a purchase within the state uses 18 and one
    // from another state 12. The same figure goes into all three rates of the destination.
    const double aliquotaDestino = mesmaUF ? f("PERICM_INT_DEST") : f("PERICM_FOR_DEST");
    auto* ufDestino = new TImpostosUF(val);
    ufDestino->AliquotaInterestadual = aliquotaDestino;
    ufDestino->AliquotaInterna = aliquotaDestino;
    ufDestino->AliquotaImportados = aliquotaDestino;
    ufDestino->NormaInterna = false;
    ufDestino->SetSiglaUF(t("DFIL_UFLOJA"));
    doc->SetUFDestino(ufDestino);

    // An invalid document warns the user and skips only this row: no update is queued and the loop
    // in RecalculaLinhas goes on to the next one, unlike after a missing rate.
    if (!doc->Valida()) {
        Mensagem(QStringLiteral("Houve inconsistência no cálculo de impostos |FImpostos.Documento.Valida|."),
                 QStringLiteral("Aviso"), 1);
        FImpostos.reset();
        return;
    }

    auto* item = new TImpostosItemDocumento(val);
    // Colour and size are joined without padding, so 1 with 12 and 11 with 2 give the same text.
    // The document holds a single item, so MontaUpdate still finds the right one.
    item->Chave = t("FILMAT") + t("CODMAT") + t("CODCOR") + t("CODTAM");
    item->ChaveProduto = t("FILMAT") + QLatin1Char('/') + t("CODMAT");
    item->SetPrecoVenda(preco);
    item->SetPrecoUnitarioSemVariacoes(preco);
    // With quantity 1 the amounts stored are per unit, and the whole simulated freight falls on
    // this item.
    item->SetQuantidadeVendida(1);
    item->FreteRateado = freteSimulado;

    auto* produto = new TImpostosProduto(val);
    produto->Origem = TEnum::OrigemProdutoDoCodigo(sel.FieldByName(QStringLiteral("ORIPRO"))->AsInteger());
    produto->BaseICMSSTRetido = 0;
    produto->ValorICMSSTRetido = 0;
    produto->BaseIPIEntrada = 0;
    produto->ValorIPIEntrada = 0;
    produto->FreteEntrada = 0;
    produto->ValorICMSEntrada = 0;
    auto* estOrigem = new TImpostosEstaduais(val);
    auto* estDestino = new TImpostosEstaduais(val);
    // Type, substitution and margin are common to both sides; rates and reductions are set
    // separately below.
    for (TImpostosEstaduais* e : {estOrigem, estDestino}) {
        e->TipoTributacao = tributacao;
        e->CalculoSubstituicao = TEnum::CalculoSubstituicaoDoCodigo(t("FLGSUB"));
        e->PercentualMVA = f("PERMVA");
    }
    // The origin takes its internal rate within one state and the interstate rate otherwise, while
    // the destination keeps its internal one. With 17 internal at origin, 18 internal at
    // destination and 12 interstate, the same state gives 17 and 18, another state 12 and 18.
    estOrigem->AliquotaICMS = mesmaUF ? f("PERICM_INT_ORIG") : f("PERICM_FOR_DEST");
    estDestino->AliquotaICMS = f("PERICM_INT_DEST");
    // One percentage from TT_IFO fills all the destination's reductions; the origin side is given
    // none.
    const double reducao = f("REDICM");
    estDestino->PercentualReducao = reducao;
    estDestino->PercentualReducao7 = reducao;
    estDestino->PercentualReducao12 = reducao;
    estDestino->PercentualReducaoMVASimples = reducao;
    estDestino->PercentualReducaoConsumidor = reducao;
    estDestino->ReduzBaseST = t("FLGRED_ICM_P_ST") == QLatin1String("T");
    produto->SetEstaduaisOrigem(estOrigem);
    produto->SetEstaduaisDestino(estDestino);
    auto* federais = new TImpostosFederais;
    federais->AliquotaIPI = f("PERIPI");
    federais->RetemCOFINS = false;
    produto->SetFederais(federais);
    item->SetImpostosProdutoServico(produto);
    doc->Itens()->Add(item);

    // MontaUpdate reads the results out of FImpostos, so it has to run after Calcula and before
    // the reset.
    FImpostos->Calcula();
    MontaUpdate(item->Chave);
    FImpostos.reset();
}

// Turns the calculated item into an UPDATE of the current qr_IFC row, which must still be the row
// that was calculated. If the item is not found nothing is queued.
void TAtualizacaoIFC::MontaUpdate(const QString& chaveItem) {
    TImpostosItemDocumento* item = FImpostos->Documento()->LocalizaItem(chaveItem);
    if (!item) return;
    TUniQuery& sel = dm->qr_IFC;
    auto t = [&](const char* c) { return QVariant(sel.FieldByName(QLatin1String(c))->AsString()); };
    // Each name serves both as column and as parameter, so the two can't drift apart. REDICM
    // stores the item's percentage after the calculation, not the REDICM read from TT_IFO.
    const std::pair<const char*, double> valores[] = {{"OUTTAX", item->OutrasDespesasRateadas},
                                                      {"VLRFRE", item->FreteRateado},
                                                      {"VLRSEG", item->SeguroRateado},
                                                      {"BASIPI", item->BaseIPIInformativo},
                                                      {"VLRIPI", item->ValorIPIInformativo},
                                                      {"VLRIPIFRE", item->ValorIPIFrete},
                                                      {"REDICM", item->PercentualReducaoBaseICMS},
                                                      {"BASICM", item->BaseICMS},
                                                      {"PERICM", item->AliquotaICMS},
                                                      {"VLRICM", item->ValorICMS},
                                                      {"BAS_ST", item->BaseICMSST},
                                                      {"VLR_ST", item->ValorICMSST},
                                                      {"DESRAT", item->DescontoAcrescimoRateado},
                                                      {"LUCMVA", item->PercentualMVA}};
    TComandoIFC cmd;
    QStringList sets;
    // The first two pairs give "OUTTAX = :OUTTAX, VLRFRE = :VLRFRE", and the values travel as text
    // from ValorDecimal.
    for (const auto& [coluna, valor] : valores) {
        sets << QLatin1String(coluna) + QStringLiteral(" = :") + QLatin1String(coluna);
        cmd.Parametros.emplace_back(QLatin1String(coluna), ValorDecimal(valor));
    }
    // All eight key columns are needed, or the update would also reach other grades, suppliers,
    // states or branches of the product. The K_ prefix separates the key parameters from the
    // values.
    cmd.SQL = QStringLiteral("UPDATE TT_IFC SET ") + sets.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE FILMAT = :K_FILMAT AND CODMAT = :K_CODMAT AND FILFOR = :K_FILFOR"
                             " AND CODFOR = :K_CODFOR AND UF_ORI = :K_UF_ORI AND FILCMP = :K_FILCMP"
                             " AND CODCOR = :K_CODCOR AND CODTAM = :K_CODTAM");
    for (const char* c : {"FILMAT", "CODMAT", "FILFOR", "CODFOR", "UF_ORI", "FILCMP"})
        cmd.Parametros.emplace_back(QStringLiteral("K_") + QLatin1String(c), t(c));
    cmd.Parametros.emplace_back(QStringLiteral("K_CODCOR"),
                                sel.FieldByName(QStringLiteral("CODCOR"))->AsLargeInt());
    cmd.Parametros.emplace_back(QStringLiteral("K_CODTAM"),
                                sel.FieldByName(QStringLiteral("CODTAM"))->AsLargeInt());
    ListaUpdates.push_back(std::move(cmd));
}

void TAtualizacaoIFC::Executa(const TComandoIFC& comando) {
    dm->Db()->ExecSQL(comando.SQL, comando.Parametros);
}

// Writes the round to the database. Deletes go first, because the NOT EXISTS of each insert would
// otherwise find the old rows and add nothing; updates go last, because processing the inserts
// adds to ListaUpdates. The lists are left filled, so Inicia must run before another round.
void TAtualizacaoIFC::ProcessaListas() {
    try {
        for (const TComandoIFC& c : ListaDeletes)
            Executa(c);
        const int n = int(ListaInserts.size());
        for (int i = 0; i < n; ++i) {
            TComandoIFC insert = ListaInserts[i]; // the list may grow while the row is computed
            Executa(insert);
            // The row has to exist by now, since origin IFC selects only rows present in TT_IFC.
            // The key at the same index names the row just inserted.
            ProcessaRegistro(QStringLiteral("IFC"), ListaChaves.at(i));
        }
        // Covers the updates queued by the loop above as well as those of rows recalculated before
        // this call.
        for (size_t i = 0; i < ListaUpdates.size(); ++i)
            Executa(ListaUpdates[i]);
    } catch (const std::exception& e) {
        throw Exception(
            QStringLiteral(
                "ProcessaListas: Erro ao processar registros de Impostos de Fornecedores Calculados.\r\n") +
            TextoErro(e));
    }
}
