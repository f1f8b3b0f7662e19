/*
 * Prepares the data sets through which an order is edited and looked up, and composes the
 * statements that write them back. Small helpers turn lists of column names into insert, update
 * and delete texts, so a column added to a list reaches the statements built from it. The
 * constructor gives each data set its name, connection and SQL through Prepara and ties the
 * editable ones to an update object, but opens none. Reabre later binds values and opens a query.
 * SIGNAT, a row version, links the update texts, the header's overwrite check and ProximoSignat,
 * which share one counting rule.
 */
#include "order/nvdorder.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERDicionario.h"
#include "foundation/NVUFuncoes.h"
#include "order/NVUConsultasPedido.h"

// The constructor does not set this pointer; the destructor clears it when it refers to the module
// being destroyed.
TdmOrder* dmOrder = nullptr;

namespace {

using Colunas = std::vector<std::pair<const char*, const char*>>; // column, parameter (null: the same)

// A parameter carries the name of the data set field that supplies the value, which can differ
// from the column: RESERV is fed by ESTA_RESERVADO, while CODFIL, with a null second name, is fed
// by CODFIL.
QString Parametro(const std::pair<const char*, const char*>& c) {
    return QLatin1String(c.second ? c.second : c.first);
}

// Names and values are collected in the same pass, so their positions match. The columns CODFIL
// and RESERV give "INSERT INTO TT_ORC (CODFIL, RESERV)" with "VALUES (:CODFIL, :ESTA_RESERVADO)".
QString MontaInsert(const char* tabela, const Colunas& colunas) {
    QStringList nomes, valores;
    for (const auto& c : colunas) {
        nomes << QLatin1String(c.first);
        // a row without a version starts at 2
        valores << (qstrcmp(c.first, "SIGNAT") == 0 ? QStringLiteral("COALESCE(:SIGNAT, 2)")
                                                    : QLatin1Char(':') + Parametro(c));
    }
    // The table, the names and the values go in by one arg call, so a percent sign in an inserted
    // text could not be taken for a further placeholder.
    return QStringLiteral("INSERT INTO %1 (%2)\nVALUES (%3)")
        .arg(QLatin1String(tabela), nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

// The row by its key as it was read (OLD_ values) or, with Atual, as it is now.
QString Condicao(const QStringList& chave, bool Atual = false) {
    // The key columns can be among the columns an update sets, so the row must be found by the
    // values it had when read: CODFIL and NUMPED give "WHERE CODFIL = :OLD_CODFIL AND NUMPED =
    // :OLD_NUMPED". With Atual the same keys are compared with :CODFIL and :NUMPED. An empty key
    // list would leave a bare WHERE, so callers pass at least one column.
    QStringList c;
    for (const QString& k : chave)
        c << (Atual ? QStringLiteral("%1 = :%1") : QStringLiteral("%1 = :OLD_%1")).arg(k);
    return QStringLiteral("\n WHERE ") + c.join(QStringLiteral("\n   AND "));
}

// An update of the columns given; SIGNAT, when among them, stores the row's version advanced by one.
QString MontaUpdate(const char* tabela, const Colunas& colunas, const QStringList& chave,
                    bool Atual = false) {
    // For VLRTOT and RESERV the SET part reads "VLRTOT = :VLRTOT, RESERV = :ESTA_RESERVADO". The
    // version is advanced from the value held in the data set, not from the stored column: 41
    // becomes 42, null becomes 1 and 99999 wraps to 0. Leaving SIGNAT out of the list gives an
    // update that keeps the stored version.
    QStringList s;
    for (const auto& c : colunas) {
        const QString col = QLatin1String(c.first);
        s << (col == QLatin1String("SIGNAT")
                  ? QStringLiteral("SIGNAT = MOD(COALESCE(:SIGNAT, 0) + 1, 100000)")
                  : QStringLiteral("%1 = :%2").arg(col, Parametro(c)));
    }
    return QStringLiteral("UPDATE %1\n   SET ").arg(QLatin1String(tabela)) +
           s.join(QStringLiteral(",\n       ")) + Condicao(chave, Atual);
}

// Deletes by the key as read, so a key edited in memory before the deletion still finds the stored
// row.
QString MontaDelete(const char* tabela, const QStringList& chave) {
    return QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)) + Condicao(chave);
}

// Builds a list in which each column is fed by the field of the same name; the null second name is
// what Parametro tests.
Colunas Lista(std::initializer_list<const char*> nomes) {
    Colunas c;
    for (const char* n : nomes)
        c.push_back({n, nullptr});
    return c;
}

// Compares the column name, not the parameter name, and keeps the order of what remains. A name in
// fora that the list does not hold has no effect, so a misspelt one passes unnoticed.
Colunas Sem(const Colunas& colunas, std::initializer_list<const char*> fora) {
    Colunas c;
    for (const auto& col : colunas) {
        bool manter = true;
        for (const char* f : fora)
            if (qstrcmp(col.first, f) == 0) manter = false;
        if (manter) c.push_back(col);
    }
    return c;
}

// Sets the three texts together; an empty text, as the delete of upCSC, means there is no
// statement for that kind of change.
void Define(TUniUpdateSQL& up, const QString& insert, const QString& modify, const QString& del) {
    up.InsertSQL.SetText(insert);
    up.ModifySQL.SetText(modify);
    up.DeleteSQL.SetText(del);
}

// The data sets whose update object writes nothing, and the kinds of change a table never takes.
void NaoGrava(TDataSet& ds, std::initializer_list<TUpdateKind> tipos) {
    std::vector<TUpdateKind> t(tipos);
    // The kinds are copied into a vector the handler owns: it runs long after this call, when the
    // elements behind an initializer_list are gone. A listed kind is answered with uaSkip and any
    // other with uaFail.
    ds.OnUpdateRecord = [t](TDataSet*, TUpdateKind kind, TUpdateAction& action) {
        action =
            std::find(t.begin(), t.end(), kind) != t.end() ? TUpdateAction::uaSkip : TUpdateAction::uaFail;
    };
}

// The link is made in both directions, from the query to its update object and back. With cached
// updates the edits stay in memory until they are applied, so the screen can change several rows
// before anything is written.
void Liga(TUniQuery& q, TUniUpdateSQL& up) {
    q.CachedUpdates = true;
    q.SetUpdateObject(&up);
    up.SetDataSet(&q);
}

// Chooses the setter by the variant's own type so that numbers and dates reach the server typed,
// not as text. An invalid or null variant clears the parameter, which also removes the value of an
// earlier run. In Qt 6 a variant holding a null QString is not itself null, so it takes the string
// branch.
void DefineParametro(TParam* p, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        p->Clear();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        p->SetAsInteger(v.toLongLong());
        break;
    case QMetaType::Double:
        p->SetAsFloat(v.toDouble());
        break;
    // Date with time and plain date are kept apart: sending a QDateTime through the date setter
    // would lose the hour that comparisons with a moment need.
    case QMetaType::QDateTime:
        p->SetAsDateTime(v.toDateTime());
        break;
    case QMetaType::QDate:
        p->SetAsDate(v.toDate());
        break;
    // Types without a case of their own go as text; a bool, for example, becomes "true" or
    // "false", so a column that stores 'T' or 'F' needs the caller to pass that string.
    default:
        p->SetAsString(v.toString());
    }
}

// ---- statements of the written data sets ----

const Colunas kColunasPedido = {{"CODFIL", nullptr},
                                {"TIPPED", nullptr},
                                {"NUMPED", nullptr},
                                {"FILCLI", nullptr},
                                {"CODCLI", nullptr},
                                {"PED_EM", nullptr},
                                {"DATENT", nullptr},
                                {"FLGEST", nullptr},
                                {"NUMECF", nullptr},
                                {"CUPFIS", nullptr},
                                {"ATU_EM", nullptr},
                                {"DATVAL", nullptr},
                                {"VLRTOT", nullptr},
                                {"NUMBLO", nullptr},
                                {"MARCAS", nullptr},
                                {"VLRSEG", nullptr},
                                {"VLRFRE", nullptr},
                                {"PESBRU", nullptr},
                                {"PESLIQ", nullptr},
                                {"ESPECI", nullptr},
                                {"NUMNOT", nullptr},
                                {"NUMLOT", nullptr},
                                {"LOJORI", nullptr},
                                {"NUMORI", nullptr},
                                {"CODPGT", nullptr},
                                {"SINALP", nullptr},
                                {"EMIDES", nullptr},
                                {"FILPGT", nullptr},
                                {"SINAL", nullptr},
                                {"VLRPAR", nullptr},
                                {"TIPENT", nullptr},
                                {"QTDPAR", nullptr},
                                {"VLRDES", nullptr},
                                {"DATPRI", nullptr},
                                {"DATSEG", nullptr},
                                {"NATURE", nullptr},
                                {"CODFIN", nullptr},
                                {"FILPRE", nullptr},
                                {"CODPRE", nullptr},
                                {"LABORI", nullptr},
                                {"NUMLOR", nullptr},
                                {"FILVEN", nullptr},
                                {"CODVEN", nullptr},
                                {"FILUSU", nullptr},
                                {"CODUSU", nullptr},
                                {"OBSERV", nullptr},
                                {"OBSORC", nullptr},
                                {"NUMAUT", nullptr},
                                {"NUMRES", nullptr},
                                {"TIPOBS", nullptr},
                                {"RESERV", "ESTA_RESERVADO"},
                                {"SIGNAT", nullptr},
                                {"FILENT", nullptr},
                                {"NUMENT", nullptr},
                                {"NUMFAT", nullptr},
                                {"NUMCOB", nullptr},
                                {"FILFAT", nullptr},
                                {"FILCOB", nullptr},
                                {"NUMSER", nullptr},
                                {"FILALC", nullptr},
                                {"ABATIM", nullptr},
                                {"CODEXT", nullptr},
                                {"APROVA", nullptr},
                                {"CHVAPR", nullptr},
                                {"APRCLI", nullptr},
                                {"CODVPE", nullptr},
                                {"MSGVPE", nullptr},
                                {"PLACAS", nullptr},
                                {"QTD_KM", nullptr},
                                {"SEPARA", nullptr},
                                {"FILGUI", nullptr},
                                {"CODGUI", nullptr},
                                {"TELEVE", nullptr},
                                {"CODSER", nullptr},
                                {"DOCNFP", nullptr},
                                {"PREDAV", nullptr},
                                {"NOMCLI", "CLI_SEM_CADASTRO"},
                                {"DDDCLI", nullptr},
                                {"TELCLI", nullptr},
                                {"VLRADI", nullptr},
                                {"VLRSAD", nullptr},
                                {"CODVEI", nullptr},
                                {"FILTRA", nullptr},
                                {"CODTRA", nullptr},
                                {"CODFRE", nullptr},
                                {"PESBRU_ENT", nullptr},
                                {"JURPAR", nullptr},
                                {"NUMVOL", nullptr},
                                {"DESVOL", nullptr},
                                {"PLACAT", nullptr},
                                {"PERMCPTOT", nullptr},
                                {"VLRMCPTOT", nullptr},
                                {"PERMCOTOT", nullptr},
                                {"VLRMCOTOT", nullptr},
                                {"PERLUCTOT", nullptr},
                                {"VLRLUCTOT", nullptr},
                                {"EMAILC", nullptr},
                                {"TIPPAG", nullptr},
                                {"CODCCC", nullptr},
                                {"FILCUP", nullptr},
                                {"SEQCUP", nullptr},
                                {"NUMPEDCOM", nullptr},
                                {"ORIVEN", nullptr},
                                {"TIPDIG", nullptr},
                                {"TAXDIG", nullptr}};

// The columns of an order line, shared by the insert and the update of upItem and by
// CamposGravadosItem. A lambda builds the list because one entry needs a different parameter name
// after Lista has made them uniform. A column added here is therefore written in both statements
// and must exist as a field of qr_Item.
const Colunas kColunasItem = [] {
    Colunas c = Lista(
        {"CODFIL",  "TIPPED",  "NUMPED",    "NUMITE",    "FILMAT",    "CODMAT",    "CODCOR",    "CODTAM",
         "FLGEST",  "ATU_EM",  "QTDITE",    "VLRITE",    "FILFOR",    "CODFOR",    "QTDENT",    "PREUNI",
         "ENTREG",  "RESULT",  "VLRENT",    "NUMFOR",    "VLRCUS",    "VLRPGT",    "MONTAR",    "PHOMAR",
         "PHOTIP",  "PHOISO",  "PHOOUT",    "FILRES",    "SEQIVE",    "NUMIVE",    "FILIVE",    "FILPAR",
         "CODPAR",  "TIPPAR",  "FILUSU",    "CODUSU",    "PROMOC",    "ORDITE",    "APLICA",    "REPETE",
         "PERIOD",  "DIADUR",  "CODMUL",    "CODAMB",    "FILDOU",    "SEQDOU",    "FILEQP",    "SEQEQP",
         "FILORI",  "TIPORI",  "NUMORI",    "ITEORI",    "TIPPGT",    "FILRCT",    "SEQRCT",    "QTDPRE",
         "PERIPI",  "TIPENT",  "PERENT",    "FILEND",    "NUMEND",    "FLGENC",    "QTDORI",    "CONCLU",
         "OBSERV",  "ISEICM",  "VLRFRE",    "SUBFRE",    "ICMTIP",    "BASICM",    "VLRICM",    "BASIPI",
         "VLRIPI",  "BASSUB",  "VLRSUB",    "BASSTC",    "VLRSTC",    "MVAVEN",    "DESRAT",    "VLRSEG",
         "TAXICM",  "TAXSUB",  "REDICM",    "REDSUB",    "VLRIPIFRE", "VLRFREORI", "VLRABA",    "PROSUG",
         "FILILI",  "SEQILI",  "NUMILI",    "CUSPRO",    "BASPIS",    "BASCOF",    "VLRPIS",    "VLRCOF",
         "VLRIRR",  "VLRSOC",  "VLRCOM",    "VLROPE",    "VLROPEFIX", "VLRLUC",    "PERLUC",    "CUSMAR",
         "TIPDET",  "SUBTSF",  "PEROPEFIX", "PERMCP",    "VLRMCP",    "PERMCO",    "VLRMCO",    "FILCPM",
         "SEQCPM",  "SIGNAT",  "NUMPEDCOM", "ITEPEDCOM", "CLSABC",    "FILLOT",    "SEQLOT",    "BASINSS",
         "PERINSS", "VLRINSS", "BASIRRF",   "PERIRRF",   "VLRIRRF",   "PERREDISS", "PERDEDISS", "VLRDEDISS",
         "SITISS",  "BASISS",  "PERISS",    "VLRISS",    "VLRISSRET", "PREORICAM", "PREMANCAM"});
    // The result is "OBSERV = :OBSERV_ITEM" in the update, and the column OBSERV with the value
    // :OBSERV_ITEM in the insert.
    for (auto& col : c)
        if (qstrcmp(col.first, "OBSERV") == 0) col.second = "OBSERV_ITEM"; // the line's own note
    return c;
}();

// Services are stored in TT_IOR like the ordinary lines but with a shorter list, told apart by
// SERITE. SIGNAT is not in it, so writing a service through up_Servicos does not touch the row's
// version.
const Colunas kColunasServico = Lista(
    {"CODFIL",    "TIPPED", "NUMPED", "NUMITE", "FLGEST",  "PROMOC",   "FILMAT",  "FILRES",    "CODMAT",
     "QTDENT",    "QTDITE", "VLRCUS", "VLRENT", "VLRITE",  "VLRPGT",   "ORDITE",  "CODTAM",    "MONTAR",
     "CODMUL",    "CODCOR", "SERITE", "ATU_EM", "BASINSS", "PERINSS",  "VLRINSS", "PERREDISS", "PERDEDISS",
     "VLRDEDISS", "SITISS", "BASISS", "PERISS", "VLRISS",  "VLRISSRET"});

// The order of this list matters: the update of up_IORXDET takes the columns from QTDITE onwards.
// A column that identifies the row or its product belongs before QTDITE, and a value that may
// change belongs after it.
const Colunas kColunasIORXDET =
    Lista({"CODFIL",    "SEQUEN", "FILPED", "NUMPED", "TIPPED", "ITEPED", "FILTIN",    "SEQTIN", "ITETIN",
           "FILKIT",    "SEQKIT", "FILMAT", "CODMAT", "CODCOR", "CODTAM", "QTDITE",    "VLRUNI", "VLRTOT",
           "VLRDES",    "DESRAT", "DATINC", "ATU_EM", "ICMTIP", "CUSPRO", "REDICM",    "BASICM", "TAXICM",
           "VLRICM",    "REDSUB", "MVAVEN", "BASSUB", "TAXSUB", "VLRSUB", "BASIPI",    "VLRIPI", "BASCOF",
           "VLRCOF",    "BASPIS", "VLRPIS", "VLRIRR", "VLRSOC", "VLRCOM", "BASSTC",    "VLRSTC", "VLROPE",
           "VLROPEFIX", "VLRLUC", "PERLUC", "CUSMAR", "VLRFRE", "VLRSEG", "VLRIPIFRE", "FILUSU", "CODUSU",
           "PEROPEFIX", "PERMCP", "VLRMCP", "PERMCO", "VLRMCO"});

} // namespace

// The fields whose values the update of a stored line writes (its version aside).
QStringList CamposGravadosItem() {
    // Returns field names, not column names: the line's note appears as OBSERV_ITEM. The list
    // follows kColunasItem, so a new column shows up here without a change, while DUMMY, which is
    // added to the update text alone, does not.
    QStringList l;
    for (const auto& [coluna, campo] : kColunasItem)
        if (qstrcmp(coluna, "SIGNAT") != 0) l << QLatin1String(campo ? campo : coluna);
    return l;
}

// Sets up the data sets without running a query, so their parameters have to be bound before
// opening. Db is stored in the initializer list because Prepara hands db_ to each query in the
// body. Log may be null; Trace then does nothing.
TdmOrder::TdmOrder(TCustomConnection* Db, TLogPedido* Log) : db_(Db), log_(Log) {
    using namespace ConsultasPedido;
    // ---- the document ----
    Prepara(qr_Pedido, QStringLiteral("qr_Pedido"), Cabecalho(true));
    // the header joins some thirty tables: it takes longer to plan than to run
    qr_Pedido.PlanoUnico = true;
    Liga(qr_Pedido, upPedido);
    // The document key; the keys of lines, services and instalments extend it, so the order of its
    // parts also runs through their WHERE clauses.
    const QStringList chavePedido{QStringLiteral("CODFIL"), QStringLiteral("TIPPED"),
                                  QStringLiteral("NUMPED")};
    // Ends in a version test besides the key. If the header was read with SIGNAT 7, the update
    // sets 8 where the stored value is still 7; when another workstation has already stored 8, no
    // row matches and nothing is overwritten. COALESCE on both sides lets a header without a
    // version match as 0.
    Define(upPedido, MontaInsert("TT_ORC", kColunasPedido),
           MontaUpdate(
               "TT_ORC",
               [] {
                   // PREDAV is written when the header is inserted and left as stored by later
                   // updates; DATAPR is the opposite, absent from the insert and written by the
                   // update.
                   Colunas c = Sem(kColunasPedido, {"PREDAV"});
                   c.push_back({"DATAPR", nullptr});
                   return c;
               }(),
               chavePedido) +
               // a header another workstation saved since it was read is not overwritten
               QStringLiteral("\n   AND COALESCE(SIGNAT, 0) = COALESCE(:OLD_SIGNAT, 0)"),
           MontaDelete("TT_ORC", chavePedido));
    // A second update object over the same data set. qr_Pedido keeps upPedido as its own, since
    // SetUpdateObject is not called here, so applying its cached changes does not use this
    // statement; it has to be executed on purpose.
    upValoresPedido.SetDataSet(&qr_Pedido);
    upValoresPedido.ModifySQL.SetText(MontaUpdate(
        "TT_ORC",
        [] {
            // Without SIGNAT and without the key columns the statement neither advances nor
            // compares the version, and it cannot move the header to another key. Its condition
            // uses the current key (:CODFIL, not :OLD_CODFIL) because Atual is true, so it also
            // finds a header whose key was assigned after the read.
            Colunas c = Sem(kColunasPedido, {"PREDAV", "SIGNAT", "CODFIL", "TIPPED", "NUMPED"});
            c.push_back({"DATAPR", nullptr});
            return c;
        }(),
        chavePedido, true));

    Prepara(qr_Item, QStringLiteral("qr_Item"),
            Itens({true, true, false, false, QStringLiteral("IOR.NUMITE")}));
    Liga(qr_Item, upItem);
    // NUMITE completes the key of a line within its document.
    const QStringList chaveItem = chavePedido + QStringList{QStringLiteral("NUMITE")};
    // Unlike the header's, this update is matched by the key alone; the line's SIGNAT is advanced
    // but is not compared.
    Define(upItem, MontaInsert("TT_IOR", kColunasItem),
           MontaUpdate(
               "TT_IOR",
               [] {
                   Colunas c = kColunasItem;
                   // DUMMY goes into the copy used for the update; the insert keeps the plain
                   // list, so a new line leaves that column to the table.
                   c.push_back({"DUMMY", nullptr});
                   return c;
               }(),
               chaveItem),
           MontaDelete("TT_IOR", chaveItem));

    Prepara(qr_Servicos, QStringLiteral("qr_Servicos"), Servicos());
    Liga(qr_Servicos, up_Servicos);
    // SERITE is needed on top of the line key, because services live in the same table and an
    // update or delete by line alone could reach rows that are not the service meant.
    const QStringList chaveServico = chaveItem + QStringList{QStringLiteral("SERITE")};
    Define(up_Servicos, MontaInsert("TT_IOR", kColunasServico),
           MontaUpdate("TT_IOR", kColunasServico, chaveServico), MontaDelete("TT_IOR", chaveServico));

    // DIAS is the distance from today's date to the due date: a DATVEN ten days ahead gives 10,
    // one three days past gives -3. The columns named OLD_DATVEN, OLD_DIAS, OLD_VLRPAR and
    // OLD_JURPAR are ordinary selected values, kept for comparison after an edit; they do not
    // collide with the parameters of the update, whose OLD_ names are those of the key.
    Prepara(
        qr_Parcelas, QStringLiteral("qr_Parcelas"),
        QStringLiteral("SELECT POR.CODFIL, POR.TIPPED, POR.NUMPED, POR.NUMPAR, POR.DATORI, POR.DATVEN,\n"
                       "       POR.VLRPAR, POR.JURPAR, POR.TIPMEI,\n"
                       "       CAST('F' AS VARCHAR(1)) AS REPLICAR,\n"
                       "       CAST(DATE_PART('day', POR.DATVEN - TRUNC(AGORA())) AS INTEGER) AS DIAS,\n"
                       "       POR.DATORI AS ORI_DATVEN,\n"
                       "       CAST(DATE_PART('day', POR.DATORI - TRUNC(AGORA())) AS INTEGER) AS ORI_DIAS,\n"
                       "       POR.DATVEN AS OLD_DATVEN,\n"
                       "       CAST(DATE_PART('day', POR.DATVEN - TRUNC(AGORA())) AS INTEGER) AS OLD_DIAS,\n"
                       "       POR.VLRPAR AS OLD_VLRPAR, POR.JURPAR AS OLD_JURPAR\n"
                       "  FROM TT_POR POR\n"
                       " WHERE POR.CODFIL = :CODFIL AND POR.TIPPED = :TIPPED AND POR.NUMPED = :NUMPED\n"
                       " ORDER BY POR.NUMPAR"));
    Liga(qr_Parcelas, upParcelas);
    // Leaves out what the query computes, such as REPLICAR, DIAS and the OLD_ copies: they are no
    // columns of TT_POR and would break the insert.
    const Colunas colunasParcela =
        Lista({"CODFIL", "TIPPED", "NUMPED", "NUMPAR", "DATORI", "DATVEN", "VLRPAR", "JURPAR", "TIPMEI"});
    const QStringList chaveParcela = chavePedido + QStringList{QStringLiteral("NUMPAR")};
    Define(upParcelas, MontaInsert("TT_POR", colunasParcela),
           MontaUpdate("TT_POR", colunasParcela, chaveParcela), MontaDelete("TT_POR", chaveParcela));

    // VALIDADE joins the description with the term: TIPVAL 0 gives 'Sem Garantia', VALIDA 12 with
    // TIPVAL 2 gives '12 mês(es)', and values other than 0, 1 and 2, null included, end in '
    // ano(s)'. ULT_VALSAD and OLD_FLGEST repeat VALSAD and FLGEST as read, so an edit can be
    // compared with the stored state.
    Prepara(qr_SrvAdicionais, QStringLiteral("qr_SrvAdicionais"),
            QStringLiteral(
                "SELECT SAV.*,\n"
                "       CAST(CONCAT(DSAD.DESSAD, ' - ', CASE WHEN SAV.TIPVAL = 0 THEN 'Sem Garantia'\n"
                "            ELSE CONCAT(SAV.VALIDA, CASE SAV.TIPVAL WHEN 1 THEN ' dia(s)' WHEN 2 THEN ' "
                "mês(es)'\n"
                "            ELSE ' ano(s)' END) END) AS VARCHAR(80)) AS VALIDADE,\n"
                "       DOM.DESDOM AS DOM_FLGPES, DSAD.DESMIN, DSAD.ACRMAX, DSAD.PERCOM_DSAD, DSAD.FLGPES,\n"
                "       PRO.OBIMEI, DSAD.CODSEG AS DSAD_CODSEG, SAV.VALSAD AS ULT_VALSAD, SAV.FLGEST AS "
                "OLD_FLGEST\n"
                "  FROM TT_SAV SAV\n"
                "  LEFT OUTER JOIN TD_SAD DSAD ON DSAD.CODTAB = SAV.CODSAD\n"
                "  LEFT OUTER JOIN TT_DOM DOM ON DOM.CODARQ = 'DSAD' AND DOM.NOMCPO = 'FLGPES'\n"
                "                            AND DOM.CODSTR = DSAD.FLGPES\n"
                "  LEFT OUTER JOIN TT_SAD TSAD ON TSAD.CODFIL = SAV.FILSAD AND TSAD.SEQUEN = SAV.SEQSAD\n"
                "  LEFT OUTER JOIN TT_PRO PRO ON PRO.FILMAT = TSAD.FILMAT AND PRO.CODMAT = TSAD.CODMAT\n"
                " WHERE SAV.FILPED = :FILPED AND SAV.NUMPED = :NUMPED AND SAV.TIPPED = :TIPPED\n"
                "   AND SAV.SOMTOT = 'T'\n"
                " ORDER BY SAV.NUMITE"));
    Liga(qr_SrvAdicionais, up_SrvAdicionais);
    // The two-part key shared by the additional services, the tasks and the line details, each in
    // its own table.
    const QStringList chaveSequen{QStringLiteral("CODFIL"), QStringLiteral("SEQUEN")};
    // The insert stores the whole row, while the update is limited to twelve columns. The document
    // reference, the dates and the term (VALIDA, TIPVAL) therefore stay as inserted, even when
    // their fields are edited in memory.
    Define(up_SrvAdicionais,
           MontaInsert("TT_SAV",
                       Lista({"CODFIL", "SEQUEN", "FILPED",    "NUMPED",    "TIPPED", "VALSAD", "TIPVAL",
                              "VALIDA", "FLGEST", "DATINI",    "DATFIM",    "NUMSER", "OBSERV", "NUMITE",
                              "NUMSEQ", "CODSAD", "VALSADORI", "PERSADORI", "PERIOF", "VLRIOF", "FILSAD",
                              "SEQSAD", "VLRCOM", "CDIMEI",    "CODSEG",    "SOMTOT"})),
           MontaUpdate("TT_SAV",
                       Lista({"VALSAD", "NUMSER", "OBSERV", "FLGEST", "SOMTOT", "PERIOF", "VLRIOF", "FILSAD",
                              "SEQSAD", "VLRCOM", "CDIMEI", "CODSEG"}),
                       chaveSequen),
           MontaDelete("TT_SAV", chaveSequen));
    // The query already selects SOMTOT 'T'; the local filter is for what happens after the read. A
    // row whose SOMTOT is changed to another value in memory disappears from the view at once,
    // without a new query.
    qr_SrvAdicionais.SetFilter(QStringLiteral("SOMTOT = 'T'"));
    qr_SrvAdicionais.SetFiltered(true);

    Prepara(qr_Tarefas, QStringLiteral("qr_Tarefas"), Tarefas(true));
    Liga(qr_Tarefas, up_Tarefas);
    // The same list serves insert and update, so the task's key is among the columns set and its
    // old value is the one searched for.
    const Colunas colunasTarefa =
        Lista({"CODFIL", "SEQUEN", "FATURA", "CODREG", "FILPRJ", "FILREG", "VERSAO", "SEQPRJ", "DATREG",
               "PRIORI", "CONCLU", "MODULO", "TIPTAR", "COBRAR", "TARPRE", "DESTAR", "CODRES", "CODTST",
               "FILCLI", "FILRES", "FILTST", "CODCLI", "CLATAR", "TAREFA", "PRICLI", "FLGSIT", "FILPED",
               "TIPPED", "NUMPED", "ITEPED", "TIPCWS", "TARREA", "TSTPRE", "TSTREA"});
    Define(up_Tarefas, MontaInsert("TT_WOR", colunasTarefa),
           MontaUpdate("TT_WOR", colunasTarefa, chaveSequen), MontaDelete("TT_WOR", chaveSequen));

    Prepara(qr_IORXDET, QStringLiteral("qr_IORXDET"), DetalhesItens());
    // The statement keeps a single plan for its later runs, as the header's does.
    qr_IORXDET.PlanoUnico = true;
    Liga(qr_IORXDET, up_IORXDET);
    // The insert writes the full list; the update is cut down by the lambda so that a detail row
    // cannot be moved to another document, line or product by an edit.
    Define(up_IORXDET, MontaInsert("TT_IORXDET", kColunasIORXDET),
           MontaUpdate(
               "TT_IORXDET",
               [] {
                   // Walks the list and starts to copy at QTDITE, which is itself included:
                   // CODMAT, before it, is skipped, and VLRUNI, after it, is kept. DATINC and
                   // ATU_EM follow QTDITE too and have to be excluded by name, so an update leaves
                   // both as stored.
                   Colunas c;
                   bool depois = false;
                   for (const auto& col : kColunasIORXDET) {
                       if (qstrcmp(col.first, "QTDITE") == 0) depois = true;
                       if (depois && qstrcmp(col.first, "DATINC") != 0 && qstrcmp(col.first, "ATU_EM") != 0)
                           c.push_back(col);
                   }
                   return c;
               }(),
               chaveSequen),
           MontaDelete("TT_IORXDET", chaveSequen));

    // The parameters are named CODFIL, TIPPED and NUMPED although the columns are FILIOR, TIPIOR
    // and NUMIOR, so code that binds a document key by those names works here as well.
    Prepara(qr_IORXCPR, QStringLiteral("qr_IORXCPR"),
            QStringLiteral("SELECT OXC.ID_OXC, OXC.FILIOR, OXC.TIPIOR, OXC.NUMIOR, OXC.ITEIOR, OXC.FILCPR,\n"
                           "       OXC.SEQCPR, OXC.FILCUP, OXC.SEQCUP, OXC.QTDMOV, OXC.VLRMOV\n"
                           "  FROM TT_IORXCPR OXC\n"
                           " WHERE OXC.FILIOR = :CODFIL AND OXC.TIPIOR = :TIPPED AND OXC.NUMIOR = :NUMPED\n"
                           " ORDER BY OXC.ITEIOR, OXC.ID_OXC"));
    Liga(qr_IORXCPR, up_IORXCPR);
    const QStringList chaveOXC{QStringLiteral("ID_OXC")};
    // ID_OXC alone identifies the link. The update leaves out the line it belongs to, so pointing
    // it at another line takes a delete and an insert.
    Define(up_IORXCPR,
           MontaInsert("TT_IORXCPR", Lista({"ID_OXC", "FILIOR", "TIPIOR", "NUMIOR", "ITEIOR", "FILCPR",
                                            "SEQCPR", "FILCUP", "SEQCUP", "QTDMOV", "VLRMOV"})),
           MontaUpdate("TT_IORXCPR", Lista({"FILCPR", "SEQCPR", "FILCUP", "SEQCUP", "QTDMOV", "VLRMOV"}),
                       chaveOXC),
           MontaDelete("TT_IORXCPR", chaveOXC));

    // The document is bound through FILPED, not CODFIL: CODFIL here is the branch part of the
    // row's own key. SISTIN comes from the formula by an outer join and is null for a row without
    // one.
    Prepara(
        qr_BSC, QStringLiteral("qr_BSC"),
        QStringLiteral("SELECT BSC.*, TIN.SISTIN\n"
                       "  FROM TT_BSC BSC\n"
                       "  LEFT OUTER JOIN TT_TIN TIN ON TIN.CODFIL = BSC.FILTIN AND TIN.SEQUEN = BSC.SEQTIN\n"
                       " WHERE BSC.FILPED = :FILPED AND BSC.TIPPED = :TIPPED AND BSC.NUMPED = :NUMPED\n"
                       " ORDER BY BSC.ITEPED, BSC.ID"));
    Liga(qr_BSC, upBSC);
    const QStringList chaveBSC{QStringLiteral("CODFIL"), QStringLiteral("ID")};
    // Once inserted, a row changes its state, value and quantity; the product, the formula and the
    // document line it refers to are not in the update.
    Define(upBSC,
           MontaInsert("TT_BSC",
                       Lista({"CODFIL",      "ID",     "FILUSU", "CODUSU",        "VLRMOV",        "QTDMOV",
                              "FILMAT",      "CODMAT", "CODCOR", "CODTAM",        "PRECOV",        "FILPED",
                              "TIPPED",      "NUMPED", "ITEPED", "DAT_ORCAMENTO", "COD_ORCAMENTO", "FLGEST",
                              "TIP_FORMULA", "FLGORI", "FILTIN", "SEQTIN"})),
           MontaUpdate("TT_BSC", Lista({"FLGEST", "VLRMOV", "QTDMOV"}), chaveBSC),
           MontaDelete("TT_BSC", chaveBSC));

    // MAXITE is the highest NUMITE stored for the same CODFIL and ID. With items 1, 2 and 5 each
    // of the rows shows 5. It is computed when the query runs, so rows added in memory do not
    // raise it.
    Prepara(
        qr_CSC, QStringLiteral("qr_CSC"),
        QStringLiteral("SELECT CSC.*,\n"
                       "       COALESCE((SELECT MAX(C2.NUMITE) FROM TT_CSC C2\n"
                       "                  WHERE C2.CODFIL = CSC.CODFIL AND C2.ID = CSC.ID), 0) AS MAXITE\n"
                       "  FROM TT_CSC CSC\n"
                       " WHERE CSC.FILPED = :FILPED AND CSC.TIPPED = :TIPPED AND CSC.NUMPED = :NUMPED\n"
                       " ORDER BY CSC.CODFIL, CSC.ID, CSC.NUMITE"));
    Liga(qr_CSC, upCSC);
    const QStringList chaveCSC = chaveBSC + QStringList{QStringLiteral("NUMITE")};
    // The key is that of the TT_BSC row plus NUMITE. The delete text is empty, and the handler set
    // below answers a deletion with uaSkip so that the missing statement is not needed.
    Define(upCSC,
           MontaInsert("TT_CSC",
                       Lista({"CODFIL", "ID", "NUMITE", "QTDITE", "FILMAT", "CODMAT", "CODCOR", "CODTAM",
                              "PRECOV", "FILPED", "TIPPED", "NUMPED", "ITEPED", "COD_COLOR"})),
           MontaUpdate("TT_CSC", Lista({"PRECOV", "QTDITE"}), chaveCSC), QString());
    NaoGrava(qr_CSC, {TUpdateKind::ukDelete}); // colorant rows are only inserted and modified

    // The impossible condition returns no rows but still describes the fields, which gives an
    // empty grid to be filled in memory. QTDITE is a typed constant, not a column of TR_CXG, and
    // is therefore absent from the lists below.
    Prepara(qrPro, QStringLiteral("qrPro"),
            QStringLiteral(
                "SELECT CXG.FILMAT, CXG.CODMAT, CXG.CODCOR, CXG.CODTAM, V.DESMAT, V.ESPMAT, V.ITEDIV,\n"
                "       V.ITESUB, V.REFPRO, CAST(0 AS NUMERIC(15,2)) AS QTDITE\n"
                "  FROM TR_CXG CXG\n"
                " INNER JOIN TV_IPR_FAST V ON V.FILMAT = CXG.FILMAT AND V.CODMAT = CXG.CODMAT\n"
                "                         AND V.CODCOR = CXG.CODCOR AND V.CODTAM = CXG.CODTAM\n"
                " WHERE 1 = 0"));
    Liga(qrPro, upPro);
    // These four columns are both the whole row and the whole key, so an update replaces one
    // product key by another.
    const Colunas colunasGrade = Lista({"FILMAT", "CODMAT", "CODCOR", "CODTAM"});
    const QStringList chaveGrade{QStringLiteral("FILMAT"), QStringLiteral("CODMAT"), QStringLiteral("CODCOR"),
                                 QStringLiteral("CODTAM")};
    Define(upPro, MontaInsert("TR_CXG", colunasGrade), MontaUpdate("TR_CXG", colunasGrade, chaveGrade),
           MontaDelete("TR_CXG", chaveGrade));

    // Gives one editable row not taken from a stored record: the casts fix the type and width of
    // each field, and the first due date starts at today. FILPGT and CODPGT hold three blanks, not
    // an empty text.
    Prepara(qrSug, QStringLiteral("qrSug"),
            QStringLiteral(
                "SELECT CAST('   ' AS VARCHAR(3)) AS FILPGT, CAST('   ' AS VARCHAR(3)) AS CODPGT,\n"
                "       CAST('' AS VARCHAR(10)) AS APEPGT, CAST('' AS VARCHAR(35)) AS DESPGT,\n"
                "       TRUNC(AGORA()) AS PED_DATPRI, CAST(0 AS NUMERIC(15,2)) AS PED_QTDPAR,\n"
                "       CAST(0 AS NUMERIC(15,2)) AS PED_VLRPAR, CAST(0 AS NUMERIC(15,2)) AS PED_VLRENT\n"
                "  FROM DUAL"));
    Liga(qrSug, upSug);
    // Lists the plans open to the branch FILSEL. A plan without rows in TT_FILXPLA is open to any
    // branch; with rows, the branch has to be among them. A null PROPOR is accepted while a null
    // RENEGO is not, since only the first goes through COALESCE. USA_PARCELAABERTA is 'T' for
    // GERTIT 'F' with PRAIDE 30, and 'F' when PRAIDE is 0. The PED_ columns are constants to be
    // filled in memory.
    Prepara(qr_Plano, QStringLiteral("qr_Plano"),
            QStringLiteral(
                "SELECT PLA.*, CAST(CONCAT(PLA.FILPGT, PLA.CODPGT) AS VARCHAR(6)) AS FILCODPLA,\n"
                "       CAST(CASE PLA.NIVUSU WHEN 0 THEN 'Administrador' WHEN 1 THEN 'Operador'\n"
                "            WHEN 2 THEN 'Vendedor' END AS VARCHAR(20)) AS DES_NIVUSU,\n"
                "       COB.GERTIT AS USA_BOLETO, PLA.USAC_C AS USA_CONTACORRENTE,\n"
                "       CAST(CASE WHEN COALESCE(COB.GERTIT, 'F') = 'F' AND COALESCE(PLA.PRAIDE, 0) > 0\n"
                "            THEN 'T' ELSE 'F' END AS VARCHAR(1)) AS USA_PARCELAABERTA,\n"
                "       CCC.DESCCC, TRUNC(AGORA()) AS PED_DATPRI, CAST(0 AS NUMERIC(15,2)) AS PED_QTDPAR,\n"
                "       CAST(0 AS NUMERIC(15,2)) AS PED_VLRPAR, CAST(0 AS NUMERIC(15,2)) AS PED_VLRENT\n"
                "  FROM TT_PLA PLA\n"
                " INNER JOIN TD_COB COB ON COB.TIPCOB = PLA.TIPCOB AND COB.CODTAB = PLA.CODCOB\n"
                "  LEFT OUTER JOIN TD_CCC CCC ON CCC.CODTAB = PLA.TIPCCC\n"
                " WHERE COALESCE(PLA.SIGNAT, 0) >= 0\n"
                "   AND PLA.APLICA IN (0, 2, 5)\n"
                "   AND COALESCE(PLA.PROPOR, 'F') <> 'T'\n"
                "   AND PLA.RENEGO = 'F'\n"
                "   AND (NOT EXISTS (SELECT 1 FROM TT_FILXPLA X WHERE X.FILPGT = PLA.FILPGT AND X.CODPGT = "
                "PLA.CODPGT)\n"
                "        OR EXISTS (SELECT 1 FROM TT_FILXPLA X WHERE X.FILPGT = PLA.FILPGT AND X.CODPGT = "
                "PLA.CODPGT\n"
                "                      AND X.CODFIL = :FILSEL))\n"
                " ORDER BY PLA.APEPGT"));
    Liga(qr_Plano, upPlano);
    // Adds the balance to the limit: a LIMCCC of 1000 with a VSALDO of -250 gives 750. A customer
    // without a record for the TIPCCC gives no row, not a zero, so the reader must test for an
    // empty result.
    Prepara(qr_Lim, QStringLiteral("qr_Lim"),
            QStringLiteral("SELECT COALESCE(LIM.LIMCCC, 0) + COALESCE(LIM.VSALDO, 0) AS LIM_LIMITE\n"
                           "  FROM TT_LIM LIM\n"
                           " WHERE LIM.FILCLI = :FILCLI AND LIM.CODCLI = :CODCLI AND LIM.TIPCCC = :TIPCCC"));
    Liga(qr_Lim, up_ProxLid);
    // These three are edited in memory only as working values, so each kind of change is answered
    // with uaSkip. The casts give the list one element type, because the three members are passed
    // on as TDataSet references.
    for (TDataSet* ds :
         {static_cast<TDataSet*>(&qrSug), static_cast<TDataSet*>(&qr_Plano), static_cast<TDataSet*>(&qr_Lim)})
        NaoGrava(*ds, {TUpdateKind::ukInsert, TUpdateKind::ukModify, TUpdateKind::ukDelete});

    // ---- reference data sets ----
    Prepara(
        qr_TabPre, QStringLiteral("qr_TabPre"),
        QStringLiteral(
            "SELECT TPR.CODFIL, TPR.CODPRE, TPR.DESPRE, TPR.VAREJO, TPR.TOTQTD, TPR.CATEG1,\n"
            "       TPR.CATEG2, TPR.CATEG3,\n"
            "       CAST(RPAD(TPR.CODFIL, 3) || LPAD(TO_CHAR(TPR.CODPRE), 5) AS VARCHAR(8)) AS FILCODPRE\n"
            "  FROM TT_TPR TPR\n"
            " WHERE COALESCE(TPR.SIGNAT, 0) >= 0\n"
            "   AND (TPR.CODFIL = :CODFIL\n"
            "        OR EXISTS (SELECT 1 FROM TT_TPRXFIL X WHERE X.FILPRE = TPR.CODFIL\n"
            "                      AND X.CODPRE = TPR.CODPRE AND X.CODFIL = :CODFIL))\n"
            " ORDER BY TPR.DESPRE"));
    // Takes no parameters and has no WHERE: the settings are read from TT_CFG as it stands.
    // CKPAPREDEC falls back to 4 when it is null, zero or negative, so readers get a positive
    // value. The size of the notes and the vehicle data come by outer joins and are null when the
    // setting is empty.
    Prepara(
        qr_CFG, QStringLiteral("qr_CFG"),
        QStringLiteral(
            "SELECT CFG.RESTRICAO_VINCULO, SER.OBSLIN, SER.OBSCOL, CFG.VC_FILCLI, CFG.VC_CODCLI,\n"
            "       CAST(CONCAT(CFG.VC_FILCLI, CFG.VC_CODCLI) AS VARCHAR(9)) AS VC_CLIENTE, CFG.VC_FILPGT,\n"
            "       CFG.VC_CODPGT, CFG.USA_PLACA_ORCAMENTO, CFG.VINCULO_PLACA_ORCAMENTO, "
            "CFG.VALORTRANSFERENCIA,\n"
            "       CFG.SUGERE_SERVICOS, CFG.IMPEDE_ORC_MAIOR_LIMITE, CFG.FILPRJ, CFG.SEQPRJ,\n"
            "       CASE WHEN COALESCE(CFG.CKPAPREDEC, 0) > 0 THEN CFG.CKPAPREDEC ELSE 4 END AS CKPAPREDEC,\n"
            "       CFG.MAXDIAREC, CFG.ENVIAR_ENTREGA, CFG.ALTERA_PRECO_ORC_SEPARADO, CFG.ENTREGA_CF, "
            "CFG.RBPATH,\n"
            "       CFG.VEI_ORC, VEI.CODFRE AS DVEI_CODFRE, VEI.PESMAX AS DVEI_PESMAX, CFG.ARREDONDAM,\n"
            "       CFG.SEPARAR_ENTREGA, CFG.BLQ_CF_RETIRA_DEPOSITO, CFG.TAMCODLOTE, CFG.SEMESTLOTE, "
            "CFG.TIPSUGPRO,\n"
            "       CFG.CUSTO_LUCRO_MARKUP, CFG.BASE_MARKUP, CFG.IMPPREVENT, CFG.DESCPMORD, CFG.FILMAT_TIN,\n"
            "       CFG.CODMAT_TIN, CFG.CODCOR_TIN, CFG.CODTAM_TIN, CFG.FILMAT_AUX, CFG.CODMAT_AUX\n"
            "  FROM TT_CFG CFG\n"
            "  LEFT OUTER JOIN TD_SER SER ON SER.CODSER = CFG.TAMANHO_OBSERVACAO\n"
            "  LEFT OUTER JOIN TD_VEI VEI ON VEI.CODTAB = CFG.VEI_ORC"));
    Prepara(qr_fil, QStringLiteral("qr_fil"),
            QStringLiteral("SELECT FIL.* FROM TD_FIL FIL WHERE FIL.CODFIL = :CODFIL"));
    Prepara(
        qu_Serie, QStringLiteral("qu_Serie"),
        QStringLiteral("SELECT SER.CODSER, SER.MODNOT, CAST(SER.CODSER || ' - ' || SER.DESSER AS VARCHAR(50))"
                       " AS NOMSER, SER.SERDOC\n"
                       "  FROM TD_SER SER\n"
                       " WHERE SER.SERATI = 'T' AND SER.SERORD = 'T'\n"
                       " ORDER BY SER.CODSER"));
    Prepara(qr_Estoque, QStringLiteral("qr_Estoque"),
            QStringLiteral(
                "SELECT MUL.CODTAB, MUL.DESMUL FROM TD_MUL MUL WHERE MUL.MULATI = 'T' ORDER BY MUL.CODTAB"));
    Prepara(qr_amb, QStringLiteral("qr_amb"),
            QStringLiteral(
                "SELECT AMB.CODTAB, AMB.DESAMB FROM TD_AMB AMB WHERE AMB.AMBATI = 'T' ORDER BY AMB.DESAMB"));
    Prepara(qr_Esp, QStringLiteral("qr_Esp"),
            QStringLiteral("SELECT ESP.CODTAB, ESP.ESPECI FROM TD_ESP ESP ORDER BY ESP.ESPECI"));
    // Searches by the partner key (FILPAR, CODPAR) and follows TV_PAR to the customer, so FILCLI
    // and CODCLI in the result can differ from the key bound. The name is the partner's. A
    // customer without its own document shows that of the customer it is linked to by FILVIN and
    // CODVIN; CLI_NUMDOC repeats it under a second name.
    Prepara(
        qr_Cliente, QStringLiteral("qr_Cliente"),
        QStringLiteral(
            "SELECT CLI.FILCLI, CLI.CODCLI, PAR.NOMCLI, CLI.ULTNOM, CLI.FLGTIP, CLI.SIMPLE,\n"
            "       COALESCE(CLI.NUMDOC, VIN.NUMDOC) AS NUMDOC, COALESCE(CLI.NUMDOC, VIN.NUMDOC) AS "
            "CLI_NUMDOC,\n"
            "       CLI.SIGNAT, CAST(CONCAT(CLI.FILPLA, CLI.CODPLA) AS VARCHAR(6)) AS PLANO, CLI.FILPLA,\n"
            "       CLI.CODPLA, CLI.INSEST, CLI.FILGUI, CLI.CODGUI, GUI.NOMCLI AS NOMGUI, CLI.CATEG1, "
            "CLI.CATEG2,\n"
            "       CLI.CATEG3, RTF2TXT(CLI.OBSERV) AS OBSCLI, CLI.FILVEN, CLI.CODVEN, CLI.ISENTO, "
            "CLI.TIPDOC,\n"
            "       CLI.DETTIP, CLI.ENTISE, CLI.SUFRAM, CLI.CONTRIBUINTE, CLI.CLISER AS CODSER\n"
            "  FROM TV_PAR PAR\n"
            " INNER JOIN TT_CLI CLI ON CLI.FILCLI = PAR.FILCLI AND CLI.CODCLI = PAR.CODCLI\n"
            "  LEFT OUTER JOIN TT_CLI VIN ON VIN.FILCLI = CLI.FILVIN AND VIN.CODCLI = CLI.CODVIN\n"
            "  LEFT OUTER JOIN TT_CLI GUI ON GUI.FILCLI = CLI.FILGUI AND GUI.CODCLI = CLI.CODGUI\n"
            " WHERE PAR.FILPAR = :FILPAR AND PAR.CODPAR = :CODPAR"));
    // Keyed by the customer, with the address text composed by the database function
    // ENDERECOCOMPLETO, so a layout change is made there and not here.
    Prepara(Enderecos, QStringLiteral("Enderecos"),
            QStringLiteral("SELECT ENDE.FILCLI, ENDE.CODCLI, ENDE.CODFIL, ENDE.NUMEND,\n"
                           "       CAST(ENDERECOCOMPLETO(ENDE.FILCLI, ENDE.CODCLI, ENDE.CODFIL, ENDE.NUMEND)"
                           " AS VARCHAR(255)) AS CHVEND\n"
                           "  FROM TT_END ENDE\n"
                           " WHERE ENDE.FILCLI = :FILCLI AND ENDE.CODCLI = :CODCLI\n"
                           " ORDER BY ENDE.CODFIL, ENDE.NUMEND"));
    // the address lists: Principal puts the partner's main address first; Condicao selects
    const auto enderecos = [](bool principal, bool cobranca, const QString& condicao) {
        // The common columns of the six address lists. An address with a negative SIGNAT is not
        // filtered out: it stays in the list with ' - DESATIVADO' after its description, so an old
        // order that refers to it can still show it.
        QString s = QStringLiteral(
            "SELECT ENDE.*, CAST(CONCAT(ENDE.CODFIL, ENDE.NUMEND) AS VARCHAR(7)) AS FILCODEND,\n"
            "       CAST(CONCAT(ENDE.CODCEP, '-', ENDE.CODLOG) AS VARCHAR(10)) AS CEPLOG,\n"
            "       CAST(CONCAT('Fone: ', ENDE.CODDDD, ' ', ENDE.NUMFON, ' / Fax: ', ENDE.NUMFAX) AS "
            "VARCHAR(80))"
            " AS FONFAX,\n"
            "       CAST(CONCAT(ENDE.NOMCID, ' - ', ENDE.SIGEST) AS VARCHAR(70)) AS CIDEST, ARC.DESARC,\n"
            "       CAST(CONCAT(DEND.DESEND, CASE WHEN ENDE.SIGNAT < 0 THEN ' - DESATIVADO' END) AS "
            "VARCHAR(60))"
            " AS DESEND,\n"
            "       REG.REGIAO AS DESREG");
        // Adds a 'T' or 'F' column that marks the address to which the customer record points, the
        // same test that the sorting below uses.
        if (principal)
            s += QStringLiteral(
                ",\n       CAST(CASE WHEN CLI.FILEND = ENDE.CODFIL AND CLI.NUMEND = ENDE.NUMEND"
                " THEN 'T' ELSE 'F' END AS VARCHAR(1)) AS NUMENDPRI");
        // The text is cut to 92 characters because the cast has that width; both numbers have to
        // change together.
        if (cobranca)
            s += QStringLiteral(
                ",\n       CAST(SUBSTR(CONCAT(ENDE.NOMCID, '/', DEND.DESEND, '/', ENDE.CODFIL, '/',"
                " ENDE.NUMDOC, '/', ENDE.SIGEST, CASE WHEN ENDE.SIGNAT < 0 THEN ' - DESATIVADO' END),"
                " 1, 92) AS VARCHAR(92)) AS ENDERECO");
        // The condition is appended straight after the WHERE clause, so it must be empty or begin
        // with a line break and AND.
        s +=
            QStringLiteral("\n  FROM TT_END ENDE\n"
                           " INNER JOIN TT_CLI CLI ON CLI.FILCLI = ENDE.FILCLI AND CLI.CODCLI = ENDE.CODCLI\n"
                           "  LEFT OUTER JOIN TD_ARC ARC ON ARC.CODTAB = ENDE.CODARC\n"
                           "  LEFT OUTER JOIN TD_END DEND ON DEND.CODTAB = ENDE.TIPEND\n"
                           "  LEFT OUTER JOIN TD_REG REG ON REG.CODTAB = ENDE.REGIAO\n"
                           " WHERE ENDE.FILCLI = :FILCLI AND ENDE.CODCLI = :CODCLI") +
            condicao;
        // The sort puts the main address first and leaves the rest by number: with addresses 1, 2
        // and 3 of which 3 is the main one, the order is 3, 1, 2.
        s += principal ? QStringLiteral(
                             "\n ORDER BY CASE WHEN CLI.FILEND = ENDE.CODFIL AND CLI.NUMEND = ENDE.NUMEND"
                             " THEN 0 ELSE 1 END, ENDE.NUMEND, ENDE.CODFIL")
                       : QStringLiteral("\n ORDER BY ENDE.NUMEND, ENDE.CODFIL");
        return s;
    };
    const QString usaNF = QStringLiteral("\n   AND ENDE.USA_NF = 'T'");
    // Accepts the addresses flagged for billing. For the customer named by VC_FILCLI and VC_CODCLI
    // in the configuration the EXISTS is true, so its addresses qualify without the flag.
    const QString cobranca = QStringLiteral(
        "\n   AND (ENDE.ENDCOB = 'T' OR EXISTS (SELECT 1 FROM TT_CFG CFG WHERE CFG.VC_FILCLI = ENDE.FILCLI"
        " AND CFG.VC_CODCLI = ENDE.CODCLI))");
    // Of the six lists, the first three demand USA_NF 'T' and the next three, with the same
    // columns and order, do not. Both groups bind FILCLI and CODCLI, so one can replace the other
    // without a change in the binding.
    Prepara(qr_Endereco, QStringLiteral("qr_Endereco"), enderecos(true, false, usaNF));
    Prepara(qr_endcob, QStringLiteral("qr_endcob"), enderecos(false, true, usaNF + cobranca));
    Prepara(qr_EndFat, QStringLiteral("qr_EndFat"), enderecos(false, false, usaNF));
    Prepara(qr_Endereco_sem_usa_nf, QStringLiteral("qr_Endereco_sem_usa_nf"),
            enderecos(true, false, QString()));
    // With an empty condition this list drops the billing test together with the USA_NF test; it
    // keeps the ENDERECO column of qr_endcob.
    Prepara(qr_EndCob_sem_Usa_Nf, QStringLiteral("qr_EndCob_sem_Usa_Nf"), enderecos(false, true, QString()));
    Prepara(qr_EndFat_sem_Usa_Nf, QStringLiteral("qr_EndFat_sem_Usa_Nf"), enderecos(false, false, QString()));

    Prepara(qr_MultVendedor, QStringLiteral("qr_MultVendedor"),
            QStringLiteral(
                "SELECT VDD.FILPED, VDD.TIPPED, VDD.NUMPED, VDD.FILVEN, VDD.CODVEN, VDD.TIPVDD, VDD.PERCOM,\n"
                "       USU.APEUSU, USU.NOMUSU\n"
                "  FROM TT_VDD VDD\n"
                "  LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = VDD.FILVEN AND USU.CODUSU = VDD.CODVEN\n"
                " WHERE VDD.FILPED = :FILPED AND VDD.TIPPED = :TIPPED AND VDD.NUMPED = :NUMPED\n"
                " ORDER BY USU.APEUSU"));
    // Newest entry first, with SEQUEN deciding between entries of the same moment. User and
    // workstation come by outer joins, so an entry whose user is no longer registered is still
    // listed.
    Prepara(qr_Log, QStringLiteral("qr_Log"),
            QStringLiteral(
                "SELECT LOG.CODFIL, LOG.TIPPED, LOG.NUMPED, LOG.SEQUEN, LOG.DATOPE, LOG.TIPLOG, LOG.MSGLOG,\n"
                "       LOG.FILUSU, LOG.CODUSU, USU.APEUSU, USU.NOMUSU, UID.NOMMAQ, UID.NOMSIS,\n"
                "       UID.USEROS, UID.VERBAS, UID.VERSIS\n"
                "  FROM TL_ORC LOG\n"
                "  LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = LOG.FILUSU AND USU.CODUSU = LOG.CODUSU\n"
                "  LEFT OUTER JOIN TT_UID UID ON UID.CODUID = LOG.CODUID\n"
                " WHERE LOG.CODFIL = :CODFIL AND LOG.TIPPED = :TIPPED AND LOG.NUMPED = :NUMPED\n"
                " ORDER BY LOG.DATOPE DESC, LOG.SEQUEN DESC"));
    // line 13 of the text is the placeholder its callers replace with a further condition
    Prepara(
        qr_DocFis, QStringLiteral("qr_DocFis"),
        QStringList{
            QStringLiteral("SELECT DISTINCT"), QStringLiteral("       VEN.NUMNOT,"),
            QStringLiteral("       VEN.SERNOT AS CODSER,"), QStringLiteral("       VEN.NUMECF"),
            QStringLiteral("  FROM TT_ORC ORC"),
            QStringLiteral(" INNER JOIN TT_IOR IOR ON IOR.CODFIL = ORC.CODFIL AND IOR.TIPPED = ORC.TIPPED"
                           " AND IOR.NUMPED = ORC.NUMPED"),
            QStringLiteral(" INNER JOIN TT_IVE IVE ON IVE.CODFIL = IOR.FILIVE AND IVE.SEQUEN = IOR.SEQIVE"
                           " AND IVE.NUMITE = IOR.NUMIVE"),
            QStringLiteral(" INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN"),
            QStringLiteral(" WHERE ORC.CODFIL = :CODFIL"), QStringLiteral("   AND ORC.TIPPED = :TIPPED"),
            QStringLiteral("   AND ORC.NUMPED = :NUMPED"), QStringLiteral("   AND VEN.FLGEST <> 'C'"),
            QStringLiteral(" AND 1=1"), QStringLiteral(" ORDER BY VEN.NUMNOT")}
            .join(QLatin1Char('\n')));
    // The campaigns valid now for a price row. The tests belong in the ON clause: in the WHERE
    // they would drop a product without a campaign instead of returning its normal price. DATVAL
    // is compared with today's midnight, so a campaign ending today still counts at 15:00. A null
    // FILPRO or a null plan pair means no restriction; otherwise the value must equal the one
    // bound.
    const QString campanha = QStringLiteral(
        "  LEFT OUTER JOIN TT_CPM CPM ON CPM.FILPRE = PRE.FILPRE AND CPM.CODPRE = PRE.CODPRE\n"
        "                            AND CPM.FILMAT = PRE.FILMAT AND CPM.CODMAT = PRE.CODMAT\n"
        "                            AND CPM.CODCOR = PRE.CODCOR AND CPM.CODTAM = PRE.CODTAM\n"
        "                            AND CPM.DATVAL >= TRUNC(AGORA())\n"
        "                            AND COALESCE(CPM.DATINI, TRUNC(AGORA())) <= AGORA()\n"
        "                            AND (CPM.FILPRO IS NULL OR CPM.FILPRO = :FILPRO)\n"
        "                            AND ((CPM.FILPGT IS NULL AND CPM.CODPGT IS NULL)\n"
        "                                 OR (CPM.FILPGT = :FILPGT AND CPM.CODPGT = :CODPGT))\n");
    // Goes before the campaign join, which refers to PRE. The IPI rate is joined loosely, so a
    // product without a rate keeps its price row.
    const QString precoDe =
        QStringLiteral("  FROM TT_PRE PRE\n"
                       " INNER JOIN TT_GRA GRA ON GRA.FILMAT = PRE.FILMAT AND GRA.CODMAT = PRE.CODMAT AND "
                       "GRA.CODCOR = PRE.CODCOR\n"
                       "                      AND GRA.CODTAM = PRE.CODTAM\n"
                       " INNER JOIN TT_PRO PRO ON PRO.FILMAT = PRE.FILMAT AND PRO.CODMAT = PRE.CODMAT\n"
                       "  LEFT OUTER JOIN TD_IPI IPI ON IPI.CODTAB = PRO.RESIPI\n");
    // The full price key, table plus product, colour and size; it leaves one price per statement
    // provided TT_PRE holds one row per key.
    const QString precoOnde = QStringLiteral(" WHERE PRE.FILPRE = :FILPRE AND PRE.CODPRE = :CODPRE AND "
                                             "PRE.FILMAT = :FILMAT AND PRE.CODMAT = :CODMAT\n"
                                             "   AND PRE.CODCOR = :CODCOR AND PRE.CODTAM = :CODTAM");
    // Adds the IPI percentage to a price; arg fills both places of %1. A price of 100 with a
    // RESIPI of 5 gives 105, a missing rate adds nothing, and a null price stays null, which the
    // COALESCE in qr_PrecoVenda relies on. The expression has no brackets of its own, so it is
    // used as a whole column or argument.
    const QString comIPI = QStringLiteral("%1 + %1 * COALESCE(IPI.RESIPI, 0) / 100");
    // 'N' when no campaign matched, 'Q' when one did without naming a plan, 'E' when it is tied to
    // a plan. The first argument must be null exactly when the join found nothing, hence the
    // campaign's SEQUEN.
    const QString promoc =
        QStringLiteral("CAST(CASE WHEN %1 IS NULL THEN 'N' WHEN %2 IS NULL THEN 'Q' ELSE 'E' END"
                       " AS VARCHAR(1)) AS PROMOC");
    // Gives one row per matching campaign, the cheapest first, so the first row is the price to
    // offer. With PRECOV 100, PRECOP 90 and 10% IPI the row shows 110, 99 and a VLRITE of 99;
    // without a campaign PRECOP is null and VLRITE is 110. FILCPM and SEQCPM tell which campaign
    // gave the price.
    Prepara(qr_PrecoVenda, QStringLiteral("qr_PrecoVenda"),
            QStringLiteral("SELECT ") + comIPI.arg(QStringLiteral("PRE.PRECOV")) +
                QStringLiteral(" AS PRECOV,\n       ") + comIPI.arg(QStringLiteral("CPM.PRECOP")) +
                QStringLiteral(" AS PRECOP,\n       COALESCE(") + comIPI.arg(QStringLiteral("CPM.PRECOP")) +
                QStringLiteral(", ") + comIPI.arg(QStringLiteral("PRE.PRECOV")) +
                QStringLiteral(") AS VLRITE,\n       ") +
                promoc.arg(QStringLiteral("CPM.SEQUEN"), QStringLiteral("CPM.FILPGT")) +
                QStringLiteral(",\n       CPM.FILCPM, CPM.SEQUEN AS SEQCPM\n") + precoDe + campanha +
                precoOnde + QStringLiteral("\n ORDER BY CPM.PRECOP"));
    // The same joins folded into a single row: MIN takes the lowest campaign price, and MAX serves
    // merely to see whether any value is there. If one of two matching campaigns names a plan,
    // PROMOC is 'E' even when the lowest price belongs to the other. The columns used outside an
    // aggregate, PRECOV and RESIPI, have to stay in the GROUP BY.
    Prepara(qr_Promocao, QStringLiteral("qr_Promocao"),
            QStringLiteral("SELECT ") +
                promoc.arg(QStringLiteral("MAX(CPM.SEQUEN)"), QStringLiteral("MAX(CPM.FILPGT)")) +
                QStringLiteral(",\n       ") + comIPI.arg(QStringLiteral("PRE.PRECOV")) +
                QStringLiteral(" AS PRECOV,\n       ") + comIPI.arg(QStringLiteral("MIN(CPM.PRECOP)")) +
                QStringLiteral(" AS PRECOP\n") + precoDe + campanha + precoOnde +
                QStringLiteral(
                    "\n GROUP BY PRE.FILPRE, PRE.CODPRE, PRE.FILMAT, PRE.CODMAT, PRE.CODCOR, PRE.CODTAM,"
                    " PRE.PRECOV, IPI.RESIPI"));
    // Adds order lines with FLGEST 'R' and a promotion to the invoiced campaign lines since
    // DATCPM, with those of TIPNAT 'D' subtracted: 10 on orders, 25 sold and 3 returned give 32.
    // Each sum has its own COALESCE, because a null on one side would make the total null. DATCPM
    // is bound as text in the form DD/MM/YYYY.
    Prepara(
        qr_TotVndCpm, QStringLiteral("qr_TotVndCpm"),
        QStringLiteral(
            "SELECT COALESCE((SELECT SUM(IOR.QTDITE) FROM TT_IOR IOR\n"
            "                  WHERE IOR.FILMAT = :FILMAT AND IOR.CODMAT = :CODMAT AND IOR.CODCOR = :CODCOR\n"
            "                    AND IOR.CODTAM = :CODTAM AND IOR.FLGEST = 'R' AND COALESCE(IOR.PROMOC, 'N') "
            "<> 'N'\n"
            "                    AND IOR.DATINC >= TO_DATE(:DATCPM, 'DD/MM/YYYY')), 0)\n"
            "     + COALESCE((SELECT SUM(CASE WHEN NAT.TIPNAT = 'D' THEN -IVE.QTDITE ELSE IVE.QTDITE END)\n"
            "                   FROM TT_IVE IVE\n"
            "                  INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN\n"
            "                   LEFT OUTER JOIN TD_NAT NAT ON NAT.CODTAB = VEN.NATURE\n"
            "                  WHERE IVE.FILMAT = :FILMAT AND IVE.CODMAT = :CODMAT AND IVE.CODCOR = :CODCOR\n"
            "                    AND IVE.CODTAM = :CODTAM AND IVE.FILCPM IS NOT NULL\n"
            "                    AND (VEN.FLGEST IN ('E', 'R') OR NAT.TIPNAT = 'D')\n"
            "                    AND VEN.DATVEN >= TO_DATE(:DATCPM, 'DD/MM/YYYY')), 0) AS QTDVEN\n"
            "  FROM DUAL"));
    // Multiplies each component by the quantity sold: 2 per kit with a QTDVEN of 5 gives a QTDTOT
    // of 10. The quantity is a parameter, so a different one needs the query reopened. QTDDPS and
    // CODEXT are typed constants with no value from the kit.
    Prepara(
        qr_KITXGRA, QStringLiteral("qr_KITXGRA"),
        QStringLiteral("SELECT KIT.FILMAT, KIT.FILITE, KIT.CODITE, KIT.CORITE, KIT.TAMITE, KIT.QTDITE,\n"
                       "       V.DESMAT, V.ESPMAT, V.REFPRO, CAST(:QTDVEN AS NUMERIC(15,4)) AS QTDVEN,\n"
                       "       KIT.QTDITE * :QTDVEN AS QTDTOT, CAST(0 AS NUMERIC(15,4)) AS QTDDPS,\n"
                       "       CAST(NULL AS VARCHAR(20)) AS CODEXT\n"
                       "  FROM TT_KIT KIT\n"
                       "  LEFT OUTER JOIN TV_IPR_FAST V ON V.FILMAT = KIT.FILITE AND V.CODMAT = KIT.CODITE\n"
                       "                              AND V.CODCOR = KIT.CORITE AND V.CODTAM = KIT.TAMITE\n"
                       " WHERE KIT.FILMAT = :FILMAT AND KIT.CODMAT = :CODMAT AND KIT.CODCOR = :CODCOR\n"
                       "   AND KIT.CODTAM = :CODTAM\n"
                       " ORDER BY V.DESMAT"));
    // The active components of one formula, in their stored order. The inner join drops a
    // component whose TT_GRAXSC row does not exist.
    Prepara(qr_ITIXGRAXSC, QStringLiteral("qr_ITIXGRAXSC"),
            QStringLiteral(
                "SELECT ITI.CODFIL, ITI.SEQUEN, ITI.NUMITE, ITI.QTDITE, ITI.TIPITI, ITI.FILCXS, ITI.ID_CXS,\n"
                "       CXS.FILMAT, CXS.CODMAT, CXS.CODCOR, CXS.CODTAM, CXS.COD_BASE, CXS.PRECO_MIN\n"
                "  FROM TT_ITI ITI\n"
                " INNER JOIN TT_GRAXSC CXS ON CXS.CODFIL = ITI.FILCXS AND CXS.ID = ITI.ID_CXS\n"
                " WHERE ITI.CODFIL = :CODFIL AND ITI.SEQUEN = :SEQUEN AND ITI.FLGATI = 'T'\n"
                " ORDER BY ITI.NUMITE"));
    Prepara(qr_Detalhe, QStringLiteral("qr_Detalhe"), DetalheProduto());
    // a grade's data by its key: it takes far longer to plan than to run, and its one plan (key
    // lookups and small tables) is the one every grade gets
    qr_Detalhe.PlanoUnico = true;
    Prepara(qr_DetalhePreco, QStringLiteral("qr_DetalhePreco"), DadosPrecoProduto());
    // No text is passed, so Prepara sets just the name, connection and options; a statement must
    // be assigned before it is opened.
    Prepara(qr_PesquisaDes, QStringLiteral("qr_PesquisaDes"));
    // Lists the products of the document together with the components of its kits. UNION removes
    // repeats within each origin, but a product that is both a line and a component appears twice,
    // as 'I' and as 'K', because ORIGEM differs. The price comes from the price table of the
    // header and the taxes from the state and regime of the branch; these are outer joins, so a
    // product lacking them is still listed.
    Prepara(qr_Produtos_Orcamentos, QStringLiteral("qr_Produtos_Orcamentos"),
            QStringLiteral(
                "SELECT P.FILMAT, P.CODMAT, P.CODCOR, P.CODTAM, P.ORIGEM, V.DESMAT, V.REFPRO, V.TIPPRO,\n"
                "       PRE.PRECOV, PRO.RESIPI, PRO.CODNCM, PRO.ORIPRO, IUF.CODTRI, IUF.RESICM, IUF.SUBTRI, "
                "IUF.MVAVEN\n"
                "  FROM (SELECT IOR.FILMAT, IOR.CODMAT, IOR.CODCOR, IOR.CODTAM, CAST('I' AS VARCHAR(1)) AS "
                "ORIGEM\n"
                "          FROM TT_IOR IOR\n"
                "         WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED\n"
                "        UNION\n"
                "        SELECT KIT.FILITE, KIT.CODITE, KIT.CORITE, KIT.TAMITE, CAST('K' AS VARCHAR(1))\n"
                "          FROM TT_IOR IOR\n"
                "         INNER JOIN TT_KIT KIT ON KIT.FILMAT = IOR.FILMAT AND KIT.CODMAT = IOR.CODMAT\n"
                "                              AND KIT.CODCOR = IOR.CODCOR AND KIT.CODTAM = IOR.CODTAM\n"
                "         WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED) P\n"
                "  LEFT OUTER JOIN TV_IPR_FAST V ON V.FILMAT = P.FILMAT AND V.CODMAT = P.CODMAT AND V.CODCOR "
                "= P.CODCOR\n"
                "                              AND V.CODTAM = P.CODTAM\n"
                "  LEFT OUTER JOIN TT_PRO PRO ON PRO.FILMAT = P.FILMAT AND PRO.CODMAT = P.CODMAT\n"
                "  LEFT OUTER JOIN TT_ORC ORC ON ORC.CODFIL = :CODFIL AND ORC.TIPPED = :TIPPED AND "
                "ORC.NUMPED = :NUMPED\n"
                "  LEFT OUTER JOIN TT_PRE PRE ON PRE.FILPRE = ORC.FILPRE AND PRE.CODPRE = ORC.CODPRE\n"
                "                          AND PRE.FILMAT = P.FILMAT AND PRE.CODMAT = P.CODMAT\n"
                "                          AND PRE.CODCOR = P.CODCOR AND PRE.CODTAM = P.CODTAM\n"
                "  LEFT OUTER JOIN TD_FIL FIL ON FIL.CODFIL = :CODFIL\n"
                "  LEFT OUTER JOIN TT_IUF IUF ON IUF.FILMAT = P.FILMAT AND IUF.CODMAT = P.CODMAT\n"
                "                          AND IUF.ESTADO = FIL.UFLOJA AND IUF.REGESP = FIL.REGESP\n"
                " ORDER BY P.ORIGEM, P.FILMAT, P.CODMAT, P.CODCOR, P.CODTAM"));
    // Builds a product key as one text of fixed width: 001, 12345, 01 and 02 give "00112345-01-02"
    // followed by seven blanks, 21 characters in all. Code that searches by it has to pad its own
    // key in the same way.
    const QString chaveKit = QStringLiteral("RPAD(CONCAT(KIT.%1, KIT.%2, '-', KIT.%3, '-', KIT.%4), 21)");
    // CHAVEMAT is the kit and CHAVEKIT its component, both made by the same pattern so that they
    // can be compared with each other. The EXISTS limits the result to kits on the document
    // without repeating them when a kit stands on two lines.
    Prepara(qr_Kit, QStringLiteral("qr_Kit"),
            QStringLiteral("SELECT CAST(") +
                chaveKit.arg(QStringLiteral("FILMAT"), QStringLiteral("CODMAT"), QStringLiteral("CODCOR"),
                             QStringLiteral("CODTAM")) +
                QStringLiteral(" AS VARCHAR(21)) AS CHAVEMAT,\n       CAST(") +
                chaveKit.arg(QStringLiteral("FILITE"), QStringLiteral("CODITE"), QStringLiteral("CORITE"),
                             QStringLiteral("TAMITE")) +
                QStringLiteral(" AS VARCHAR(21)) AS CHAVEKIT,\n       KIT.QTDITE\n"
                               "  FROM TT_KIT KIT\n"
                               " WHERE EXISTS (SELECT 1 FROM TT_IOR IOR WHERE IOR.CODFIL = :CODFIL AND "
                               "IOR.TIPPED = :TIPPED\n"
                               "                  AND IOR.NUMPED = :NUMPED AND IOR.FILMAT = KIT.FILMAT\n"
                               "                  AND IOR.CODMAT = KIT.CODMAT AND IOR.CODCOR = KIT.CODCOR\n"
                               "                  AND IOR.CODTAM = KIT.CODTAM)\n"
                               " ORDER BY 1, 2"));
    // the operation that opens it writes the grade condition in place of COLUNASVIRTUAIS
    Prepara(
        qrDuracao, QStringLiteral("qrDuracao"),
        QStringLiteral(
            "SELECT CAST(CONCAT('Este cliente possui o produto \"', CONCAT_WS(' - ', V.DESMAT, V.ESPMAT,\n"
            "       NULLIF(V.ITEDIV, ''), NULLIF(V.ITESUB, '')), '\" para mais ',\n"
            "       CAST(EXTRACT(DAY FROM MAX(TRUNC(ORC.PED_EM) + IOR.DIADUR * INTERVAL '1 day')\n"
            "                             - TRUNC(AGORA())) AS INTEGER), ' dias.')\n"
            "       AS VARCHAR(254)) AS MENSAGEM, IOR.FILMAT, IOR.CODMAT, IOR.CODCOR, IOR.CODTAM\n"
            "  FROM TT_ORC ORC\n"
            " INNER JOIN TT_IOR IOR ON IOR.CODFIL = ORC.CODFIL AND IOR.TIPPED = ORC.TIPPED AND IOR.NUMPED = "
            "ORC.NUMPED\n"
            " INNER JOIN TV_IPR_FAST V ON V.FILMAT = IOR.FILMAT AND V.CODMAT = IOR.CODMAT AND V.CODCOR = "
            "IOR.CODCOR\n"
            "                         AND V.CODTAM = IOR.CODTAM\n"
            "  LEFT OUTER JOIN TT_CFG CFG ON 1 = 1\n"
            " WHERE ORC.FILCLI = :FILIALCLI AND ORC.CODCLI = :CODIGOCLI AND COALESCE(IOR.FLGEST, 'A') <> "
            "'C'\n"
            "   AND COALESCE(IOR.DIADUR, 0) > 0\n"
            "   AND COLUNASVIRTUAIS\n"
            " GROUP BY IOR.FILMAT, IOR.CODMAT, IOR.CODCOR, IOR.CODTAM, V.DESMAT, V.ESPMAT, V.ITEDIV, "
            "V.ITESUB,\n"
            "          CFG.CARENCIAMEDICAMENTO\n"
            "HAVING MAX(ORC.PED_EM + IOR.DIADUR * INTERVAL '1 day')\n"
            "       > TRUNC(AGORA()) + COALESCE(CFG.CARENCIAMEDICAMENTO, 0) * INTERVAL '1 day'"));
    // With FLGTIP 0 the whole document number must match; otherwise its first eight characters do,
    // which in an unpunctuated CNPJ are common to a company's establishments. A restriction of
    // TIPRES 1 appears when the order would pass the limit: a limit of 1000 with a debt of 800 is
    // reported for an order of 300 but not for one of 200, as the comparison is strict. Other
    // types are reported whatever the amount.
    Prepara(qrDin_Situacao, QStringLiteral("qrDin_Situacao"),
            QStringLiteral("SELECT CAST(CONCAT(RES.RESTRI, '. Limite: ', RES.LIMITE, '. Divida: ', "
                           "RES.DIVIDA) AS VARCHAR(254))"
                           " AS RESTRI\n"
                           "  FROM TV_RES RES\n"
                           " WHERE ((CAST(:FLGTIP AS INTEGER) = 0 AND RES.NUMDOC = :NUMDOC)\n"
                           "        OR (CAST(:FLGTIP AS INTEGER) <> 0 AND SUBSTR(RES.NUMDOC, 1, 8) = "
                           "SUBSTR(:NUMDOC, 1, 8)))\n"
                           "   AND (COALESCE(RES.TIPRES, 0) <> 1 OR RES.LIMITE < RES.DIVIDA + :VLRTOT)"));
    // The inner join leaves out a vehicle whose owner is not registered, so an empty result means
    // either that or that no active vehicle has the plate.
    Prepara(qr_ValidaPlaca, QStringLiteral("qr_ValidaPlaca"),
            QStringLiteral("SELECT VEI.*, CLI.NOMCLI AS NOME\n"
                           "  FROM TT_VEI VEI\n"
                           " INNER JOIN TT_CLI CLI ON CLI.FILCLI = VEI.FILCLI AND CLI.CODCLI = VEI.CODCLI\n"
                           " WHERE VEI.PLACAS = :PLACAS AND VEI.VEIATI = 'T'"));
    // Takes the state and regime from the branch itself, so the answer holds for a sale within the
    // branch's own state.
    Prepara(qr_IUF, QStringLiteral("qr_IUF"),
            QStringLiteral("SELECT IUF.RESICM, IUF.SUBTRI\n"
                           "  FROM TT_IUF IUF\n"
                           " INNER JOIN TD_FIL FIL ON FIL.UFLOJA = IUF.ESTADO AND FIL.REGESP = IUF.REGESP\n"
                           " WHERE FIL.CODFIL = :CODFIL AND IUF.FILMAT = :FILMAT AND IUF.CODMAT = :CODMAT"));
    // Shares the header's discount and freight among the lines by VLRCUS: a discount of 10 over
    // lines of 30 and 70 gives 3.00 and 7.00. NULLIF turns a zero sum into null and COALESCE then
    // gives 0 instead of a division error. The window sum sees only the rows the WHERE keeps, so
    // lines with the excluded FLGEST take no share. Freight is shared when EMIDES is 'F'. For a
    // destination outside the branch's state the regime searched for is 0.
    Prepara(qr_Upiseicm, QStringLiteral("qr_Upiseicm"),
            QStringLiteral(
                "SELECT IOR.NUMITE, ICM.RESICM,\n"
                "       CAST(CASE WHEN COALESCE(IRE.PERRED, 0) > 0 THEN 'T' ELSE 'F' END AS VARCHAR(1)) AS "
                "BASRED,\n"
                "       ROUND(COALESCE(ORC.VLRDES * IOR.VLRCUS / NULLIF(SUM(IOR.VLRCUS) OVER (), 0), 0), 2) "
                "AS DESRAT,\n"
                "       CASE WHEN ORC.EMIDES = 'F'\n"
                "            THEN ROUND(COALESCE(ORC.VLRFRE * IOR.VLRCUS / NULLIF(SUM(IOR.VLRCUS) OVER (), "
                "0), 0), 2)\n"
                "            ELSE 0 END AS FRTRAT\n"
                "  FROM TT_ORC ORC\n"
                " INNER JOIN TT_IOR IOR ON IOR.CODFIL = ORC.CODFIL AND IOR.TIPPED = ORC.TIPPED AND "
                "IOR.NUMPED = ORC.NUMPED\n"
                "  LEFT OUTER JOIN TT_PRO PRO ON PRO.FILMAT = IOR.FILMAT AND PRO.CODMAT = IOR.CODMAT\n"
                "  LEFT OUTER JOIN TD_FIL FIL ON FIL.CODFIL = ORC.CODFIL\n"
                "  LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = ORC.FILCLI AND CLI.CODCLI = ORC.CODCLI\n"
                "  LEFT OUTER JOIN TT_END ENDE ON ENDE.FILCLI = ORC.FILCLI AND ENDE.CODCLI = ORC.CODCLI\n"
                "                            AND ENDE.CODFIL = ORC.FILFAT AND ENDE.NUMEND = ORC.NUMFAT\n"
                "  LEFT OUTER JOIN TT_IUF IUF ON IUF.FILMAT = IOR.FILMAT AND IUF.CODMAT = IOR.CODMAT\n"
                "                            AND IUF.ESTADO = COALESCE(ENDE.SIGEST, FIL.UFLOJA)\n"
                "                            AND IUF.REGESP = CASE WHEN COALESCE(ENDE.SIGEST, FIL.UFLOJA) = "
                "FIL.UFLOJA\n"
                "                                                  THEN FIL.REGESP ELSE 0 END\n"
                "  LEFT OUTER JOIN TD_ICM ICM ON ICM.CODTAB = IUF.RESICM\n"
                "  LEFT OUTER JOIN TD_IRE IRE ON IRE.CODTAB = IUF.REDALI\n"
                " WHERE ORC.CODFIL = :CODFIL AND ORC.TIPPED = :TIPPED AND ORC.NUMPED = :NUMPED\n"
                "   AND COALESCE(IOR.FLGEST, 'A') <> :FLGEST\n"
                " ORDER BY IOR.NUMITE"));
    Prepara(qr_RXF, QStringLiteral("qr_RXF"),
            QStringLiteral("SELECT RXF.* FROM TT_RXF RXF WHERE RXF.CODFIL = :CODFIL AND RXF.CODRGC = :CODRGC"
                           " ORDER BY RXF.SEQUEN"));
    // CODIGO must be passed as one text, number, hyphen and state, such as 12345-SP, because the
    // columns are joined before they are compared.
    Prepara(
        qrDou, QStringLiteral("qrDou"),
        QStringLiteral("SELECT DOU.* FROM TT_DOU DOU WHERE CONCAT(DOU.CODCRM, '-', DOU.UF_CRM) = :CODIGO"));
    // Reads the last number used without advancing it, and its parameter is called pCODFIL, unlike
    // the other queries.
    Prepara(qrNSU, QStringLiteral("qrNSU"),
            QStringLiteral(
                "SELECT COD.ULTCOD FROM TT_COD COD WHERE COD.CODTAB = 'NSU' AND COD.FILCOD = :pCODFIL"));
    // One text for two data sets, so the two partners can be open at the same time with different
    // keys.
    const QString nomeParceiro = QStringLiteral(
        "SELECT PAR.NOMCLI, PAR.FLGTIP FROM TV_PAR PAR WHERE PAR.FILCLI = :FILCLI AND PAR.CODCLI = :CODCLI");
    Prepara(qrIndica, QStringLiteral("qrIndica"), nomeParceiro);
    Prepara(qr_Transp, QStringLiteral("qr_Transp"), nomeParceiro);
    // DFRE_TIPCOB prefers the column of that name and falls back to TIPCOB, so readers need to
    // look at one field only.
    Prepara(qr_Dfre, QStringLiteral("qr_Dfre"),
            QStringLiteral("SELECT FRE.CODTAB, FRE.DESFRE, FRE.FREATI, COALESCE(FRE.DFRE_TIPCOB, FRE.TIPCOB)"
                           " AS DFRE_TIPCOB,\n"
                           "       FRE.DFRE_VALPES, FRE.DFRE_MINDES, FRE.DFRE_VALQTD, FRE.DFRE_PERVEN,"
                           " FRE.DFRE_VALENT,\n"
                           "       FRE.DFRE_PERDES, FRE.DFRE_FREMIN\n"
                           "  FROM TD_FRE FRE WHERE FRE.CODTAB = :CODTAB"));
    // Finds the freight for a region, a freight type and a weight. BETWEEN includes both ends, so
    // a weight of 10 fits a band from 5 to 10 and also one that starts at 10. Rows with a zero
    // price are ignored, which makes an unpriced band look like no band.
    Prepara(qr_FRP, QStringLiteral("qr_FRP"),
            QStringLiteral("SELECT FRP.CODFRE, FRP.REGIAO, FRP.CODPES, FRP.VLRFRE\n"
                           "  FROM TT_FRP FRP\n"
                           " INNER JOIN TD_FRE FRE ON FRE.CODTAB = FRP.CODFRE\n"
                           " INNER JOIN TD_REG REG ON REG.CODTAB = FRP.REGIAO\n"
                           " INNER JOIN TD_PES PES ON PES.CODTAB = FRP.CODPES\n"
                           " WHERE FRP.REGIAO = :REGIAO AND FRP.CODFRE = :CODFRE\n"
                           "   AND :PESO BETWEEN PES.PESINI AND PES.PESFIM AND FRP.VLRFRE > 0"));
    Prepara(qrImagem, QStringLiteral("qrImagem"),
            QStringLiteral(
                "SELECT PRO.NOMIMG FROM TT_PRO PRO WHERE PRO.FILMAT = :FILMAT AND PRO.CODMAT = :CODMAT"));
    // CODEQP shows the branch and the trimmed sequence, for example 001/25.
    Prepara(qrEquip, QStringLiteral("qrEquip"),
            QStringLiteral(
                "SELECT CAST(CASE WHEN EQP.CODFIL IS NOT NULL THEN EQP.CODFIL || '/' || TRIM(EQP.SEQUEN)\n"
                "            ELSE TRIM(EQP.SEQUEN) END AS VARCHAR(20)) AS CODEQP,\n"
                "       EQP.NUMSER AS SEREQP, EQP.DESEQP, EQP.FILCLI, EQP.CODCLI, USU.APEUSU,\n"
                "       RETORNAFLAG('A') AS FLGABE\n"
                "  FROM TT_EQP EQP\n"
                "  LEFT OUTER JOIN TT_TEQ TEQ ON TEQ.CODFIL = EQP.FILTEQ AND TEQ.SEQUEN = EQP.SEQTEQ\n"
                "  LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = TEQ.FILUSU AND USU.CODUSU = TEQ.CODUSU\n"
                " WHERE EQP.CODFIL = :CODFIL AND EQP.SEQUEN = :SEQUEN"));
    // Searches by product and not by line number, so it can return several rows when the product
    // is repeated in the document.
    Prepara(qr_ItemOrigem, QStringLiteral("qr_ItemOrigem"),
            QStringLiteral("SELECT IOR.CODMUL FROM TT_IOR IOR\n"
                           " WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED\n"
                           "   AND IOR.FILMAT = :FILMAT AND IOR.CODMAT = :CODMAT AND IOR.CODCOR = :CODCOR\n"
                           "   AND IOR.CODTAM = :CODTAM"));
    // A pattern with two openings: %1 is the kind of join to the contacts and %2 a further
    // condition, placed before the ORDER BY and therefore beginning with a line break and AND.
    const QString contatos =
        QStringLiteral("SELECT CON.FILCLI, CON.CODCLI, CON.NUMCON, CON.CONTAT, CON.TELCON, CON.CELCON, "
                       "CON.NUMFAX, CON.E_MAIL,\n"
                       "       CON.DATNAS, CON.CODREL, DCON.DESCON AS GRAU, DCON.CLACON\n"
                       "  FROM TT_CLI CLI\n"
                       "  %1 JOIN TT_CON CON ON CON.FILCLI = CLI.FILCLI AND CON.CODCLI = CLI.CODCLI\n"
                       "  LEFT OUTER JOIN TD_CON DCON ON DCON.CODTAB = CON.CODREL\n"
                       " WHERE CLI.FILCLI = :FILCLI AND CLI.CODCLI = :CODCLI%2\n"
                       " ORDER BY CON.CONTAT");
    // The outer join starts from the customer, so one without contacts still gives a row, with the
    // contact columns null. The COALESCE is needed for that row and for contacts without a class:
    // a null compared with 'F' would drop them.
    Prepara(qrContatos, QStringLiteral("qrContatos"),
            contatos.arg(QStringLiteral("LEFT OUTER"),
                         QStringLiteral("\n   AND COALESCE(DCON.CLACON, ' ') <> 'F'")));
    // The other half of the same list: contacts of class 'F'. With the inner join, a customer
    // without any gives an empty result here, not a row of nulls.
    Prepara(qrParentes, QStringLiteral("qrParentes"),
            contatos.arg(QStringLiteral("INNER"), QStringLiteral("\n   AND DCON.CLACON = 'F'")));

    // scratch queries
    for (auto [q, nome] :
         std::initializer_list<std::pair<TUniQuery*, const char*>>{{&qr_UsoGeral, "qr_UsoGeral"},
                                                                   {&qr_UsoGeral2, "qr_UsoGeral2"},
                                                                   {&qrGeral, "qrGeral"},
                                                                   {&qrSaldoSugestao, "qrSaldoSugestao"},
                                                                   {&qr_SomaPmc, "qr_SomaPmc"},
                                                                   {&qr_ind_cli, "qr_ind_cli"},
                                                                   {&qr_rct, "qr_rct"},
                                                                   {&qr_Luc, "qr_Luc"}})
        Prepara(*q, QLatin1String(nome));
    // Rows edited in these two stay in memory. No update object is tied to them here, so whoever
    // needs the changes stored must provide for it.
    qr_UsoGeral.CachedUpdates = true;
    qr_UsoGeral2.CachedUpdates = true;
}

// The comparison keeps the pointer intact when another instance has taken its place, so destroying
// an older module does not take the current one away.
TdmOrder::~TdmOrder() {
    if (dmOrder == this) dmOrder = nullptr;
}

// Tells in C++ the version that the SQL of MontaUpdate stores: 41 gives 42 and 99999 gives 0. The
// two formulas must change together, or the version held in memory would no longer equal the
// stored one and the header's next update would match no row.
int TdmOrder::ProximoSignat(int Valor) {
    return (Valor + 1) % 100000;
}

// The common setup of the module's queries. It relies on db_ being set already and does not open
// the query. The name is the member's own, so messages and logs that show it lead back to the
// declaration.
void TdmOrder::Prepara(TUniQuery& q, const QString& nome, const QString& sql) {
    q.Name = nome;
    q.SetConnection(db_);
    SetOptionValue(q.SpecificOptions, QStringLiteral("PostgreSQL.UnknownAsString"), QStringLiteral("True"));
    SetOptionValue(q.SpecificOptions, QStringLiteral("PostgreSQL.ExtendedFieldsInfo"),
                   QStringLiteral("False"));
    SetOptionValue(q.SpecificOptions, QStringLiteral("Oracle.FetchAll"), QStringLiteral("True"));
    // Fields that come from joins or expressions are to be editable in memory as well, and a row
    // may be posted before its mandatory columns are filled; what reaches the table is decided by
    // the column lists of the update objects.
    q.Options.SetFieldsReadOnly = false;
    q.Options.RequiredFields = false;
    // Without a text the query keeps what it has, which lets scratch queries go through the same
    // setup.
    if (!sql.isEmpty()) q.SQL.SetText(sql);
}

// The order is fixed: the query is closed before its text changes, the values are bound once the
// parameters of the new text exist, and then it is opened. Parameters not in the list keep their
// earlier values when the text is the same.
void TdmOrder::Reabre(TUniQuery& q, const QString& sql,
                      const std::vector<std::pair<QString, QVariant>>& params) {
    q.Close();
    // An unchanged text is not assigned again, which spares the work of parsing it and setting up
    // its parameters anew.
    if (q.SQL.Text() != sql) q.SQL.SetText(sql);
    DefineParametros(q, params);
    q.Open();
}

// Meant for lists that fit the statement: DefineParametro uses the parameter returned without
// testing it, so each name has to exist in the text. For a list that may hold more names, use
// DefineParametrosUsados.
void TdmOrder::DefineParametros(TUniQuery& q, const std::vector<std::pair<QString, QVariant>>& params) {
    for (const auto& [nome, valor] : params)
        DefineParametro(q.ParamByName(nome), valor);
}

// Passes over names the statement does not have, so one list of values can serve statements that
// use different parts of it. A misspelt name is passed over too, and its parameter stays unbound.
void TdmOrder::DefineParametrosUsados(TUniQuery& q, const std::vector<std::pair<QString, QVariant>>& params) {
    for (const auto& [nome, valor] : params)
        if (TParam* p = q.FindParam(nome)) DefineParametro(p, valor);
}

// Callers need no test of their own: without a log the step is simply not recorded.
void TdmOrder::Trace(const QString& metodo, const QString& passo) {
    if (log_) log_->GravaLogPedido(metodo, passo);
}
