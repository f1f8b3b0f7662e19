/*
 * Builds the statement for a product's stock per size, with one row per branch, division and
 * colour, and holds the queries that supply the product, its sizes and the settings. A product
 * opened by reference or by key carries a grade code; AbreTamanhos turns such a code into a size
 * list, and MontaSQLSaldoGrade turns a size list into groups of balance and price columns. The SQL
 * fragments are correlated subqueries that rely on the aliases GRA and SAL, so they work only
 * inside that statement. The module's open methods close their query and set its connection before
 * opening it again.
 */
#include "lookups/NVDSLGRA.h"

#include "foundation/NVDDB.h"
#include "platform/SysUtils.h"

namespace {

// The pending entries (E) or exits (S) of a balance row, in the row's packs, when the
// installation counts them in the real balance.
QString Pendentes(const QString& Sentido) {
    const QString parametro = Sentido == QLatin1String("E") ? QStringLiteral("CONSID_ENTPEN_SALREA")
                                                            : QStringLiteral("CONSID_SAIPEN_SALREA");
    // The divisor is 1 when the row has no CODSAL, otherwise FATCON, with a null FATCON taken as
    // 1. With FATCON 12, 24 pending units become 2; without CODSAL they stay 24. A null result
    // counts as 0, so it cannot turn the whole balance null.
    return QStringLiteral(
               "CASE WHEN LeParametroBoo('%1','', '', '', '') = 'T' THEN "
               "COALESCE(PedidoPendente(SAL.CODFIL, SAL.FILMAT, SAL.CODMAT, SAL.CODCOR, SAL.CODTAM, "
               "'R', 'F', '%2', :CODMUL, 'F') / CASE WHEN GRA.CODSAL IS NULL THEN 1 ELSE "
               "COALESCE(GRA.FATCON,1) END, 0) ELSE 0 END")
        .arg(parametro, Sentido);
}

// Tail of a subselect, starting at FROM. The terms placed before it may use SAL, which is why the
// Pendentes expressions must stand inside the same subselect.
QString Balanco(const QString& Tamanho) {
    return QStringLiteral("FROM TT_SAL SAL WHERE SAL.CODFIL = GRA.CODFIL AND SAL.FILMAT = GRA.FILMAT "
                          "AND SAL.CODMAT = GRA.CODMAT AND SAL.CODCOR = GRA.CODCOR AND SAL.CODTAM = %1 "
                          "AND SAL.CODMUL = :CODMUL")
        .arg(Tamanho);
}

// Tabela is a placeholder name such as :TABVAR, whose value must be the table's FILPRE and CODPRE
// joined together. A table with a null FILDES serves all branches, and one with FILDES set serves
// just that branch. The highest price wins if several rows match, and no match gives 0.00.
QString Preco(const QString& Tamanho, const QString& Tabela) {
    return QStringLiteral(
               "COALESCE((SELECT MAX(PRE.PRECOV) FROM TT_PRE PRE INNER JOIN TT_TPR TPR ON TPR.CODFIL = "
               "PRE.FILPRE AND TPR.CODPRE = PRE.CODPRE WHERE PRE.FILMAT = GRA.FILMAT AND PRE.CODMAT = "
               "GRA.CODMAT AND PRE.CODCOR = GRA.CODCOR AND PRE.CODTAM = %1 AND ((TPR.FILDES IS NULL) OR "
               "(TPR.FILDES = GRA.CODFIL)) AND PRE.FILPRE || PRE.CODPRE = %2), 0.00)")
        .arg(Tamanho, Tabela);
}

} // namespace

// A minus sign is not valid in an unquoted column name, so code -5 gives _5 and the column SLD_5.
// The alias and the total both use this function and must keep agreeing.
QString SufixoTamanho(int Codigo) {
    return QString::number(Codigo).replace(QLatin1Char('-'), QLatin1Char('_'));
}

TComandoSQL MontaSQLSaldoGrade(const TFiltroSaldoGrade& Filtro, const std::vector<TTamanhoGrade>& Tamanhos) {
    QStringList soma;
    // The pointers refer to elements of Tamanhos, which stays unchanged during the call.
    std::vector<const TTamanhoGrade*> saldo;
    for (const TTamanhoGrade& t : Tamanhos)
        if (t.Saldo()) {
            saldo.push_back(&t);
            soma << QStringLiteral("SLD") + SufixoTamanho(t.Codigo);
        }
    TComandoSQL c;
    // Without a size that has a balance the sum would be empty and the SQL invalid, so the command
    // goes back with no lines; check for that before opening it.
    if (saldo.empty()) return c;

    // The total needs an outer SELECT because the SLD names are aliases created in the inner one.
    // Codes 1 and -2 give SLD1+SLD_2.
    c.Add(QStringLiteral("SELECT TAB.*, ( %1 ) AS SLDTOT").arg(soma.join(QLatin1Char('+'))));
    c.Add(QStringLiteral("FROM ("));
    c.Add(QStringLiteral("SELECT "));
    for (const TTamanhoGrade* t : saldo) {
        const QString tam = QString::number(t->Codigo);
        const QString s = SufixoTamanho(t->Codigo);
        QString sld;
        if (Filtro.Historico) {
            // the closing balance of the last movement day on or before the date
            sld =
                QStringLiteral(
                    "(SELECT COALESCE(RMOV.SALANT,0) - COALESCE(RMOV.QTDVEN,0) + COALESCE(RMOV.QTDCOM,0) + "
                    "COALESCE(RMOV.QTDOUT,0) - COALESCE(RMOV.VENFIS,0) FROM TR_MOV RMOV WHERE RMOV.CODFIL = "
                    "GRA.CODFIL AND RMOV.FILMAT = GRA.FILMAT AND RMOV.CODMAT = GRA.CODMAT AND RMOV.CODCOR = "
                    "GRA.CODCOR AND RMOV.CODTAM = %1 AND RMOV.CODMUL = :CODMUL AND RMOV.DATMOV = (SELECT "
                    "MAX(M2.DATMOV) FROM TR_MOV M2 WHERE M2.CODFIL = GRA.CODFIL AND M2.FILMAT = GRA.FILMAT "
                    "AND "
                    "M2.CODMAT = GRA.CODMAT AND M2.CODCOR = GRA.CODCOR AND M2.CODTAM = %1 AND M2.CODMUL = "
                    ":CODMUL AND M2.DATMOV <= :FIMDIA))")
                    .arg(tam);
        } else {
            // With 10 in stock, 2 reserved, 3 pending entries and 1 pending exit, the result is 10
            // - 2 + 3 - 1 = 10. Without a TT_SAL row the subselect is null, and the COALESCE
            // around the finished column makes it 0.
            const QString real =
                QStringLiteral("(SELECT COALESCE(SAL.QTDEST,0) - COALESCE(SAL.RESERV,0) + %1 - %2 %3)")
                    .arg(Pendentes(QStringLiteral("E")), Pendentes(QStringLiteral("S")), Balanco(tam));
            // a kit: what its components make up, less what is reserved of it, with the
            // pending terms signed as for any item
            const QString kit =
                QStringLiteral(
                    "COALESCE(TRUNC(SALDOKIT(:DATA, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, %1, GRA.CODFIL, "
                    ":CODMUL)), 0) - COALESCE((SELECT COALESCE(SAL.RESERV,0) - %2 + %3 %4), 0)")
                    .arg(tam, Pendentes(QStringLiteral("E")), Pendentes(QStringLiteral("S")), Balanco(tam));
            // For a kit whose components make up 5, with 2 reserved, 3 entries and 1 exit, the
            // result is 5 - (2 - 3 + 1) = 5. With no TT_SAL row for the kit, the subtracted part
            // is 0 and the 5 stands.
            sld = QStringLiteral("CASE WHEN GRA.PROKIT = 'T' THEN %1 ELSE %2 END").arg(kit, real);
        }
        // The size columns end in a comma, so the fixed GRA columns must follow them. The COALESCE
        // also keeps one null size from making SLDTOT null.
        c.Add(QStringLiteral("COALESCE(%1, 0) AS SLD%2,").arg(sld, s));
        c.Add(Preco(tam, QStringLiteral(":TABVAR")) + QStringLiteral(" AS VAR") + s + QLatin1Char(','));
        c.Add(Preco(tam, QStringLiteral(":TABATA")) + QStringLiteral(" AS ATA") + s + QLatin1Char(','));
    }
    c.Add(
        QStringLiteral("GRA.CODFIL, GRA.FILIAL, GRA.ITEDIV, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODSAL, "
                       "GRA.FATCON"));
    c.Add(
        QStringLiteral("FROM (SELECT IPR.FILMAT, IPR.CODMAT, IPR.REFBAS, IPR.REFPRO, IPR.DESMAT, IPR.ESPMAT, "
                       "IPR.CODCOR, IPR.NOMDIV, IPR.ITEDIV, DFIL.CODFIL,"));
    c.Add(QStringLiteral("             CAST(DFIL.CODFIL || ' - ' || DFIL.NOMFIL AS VARCHAR(50)) AS FILIAL, "
                         "IPR.CODSAL, IPR.FATCON,"));
    c.Add(QStringLiteral(
        "             CASE WHEN EXISTS (SELECT 1 FROM TT_KIT KIT WHERE KIT.FILMAT = IPR.FILMAT AND "
        "KIT.CODMAT = IPR.CODMAT AND KIT.CODCOR = IPR.CODCOR AND KIT.CODTAM = IPR.CODTAM) THEN 'T' "
        "ELSE 'F' END AS PROKIT"));
    // The cross join pairs the items with the active branches, so a branch without stock still
    // gets its row, with zeros.
    c.Add(QStringLiteral("        FROM TD_FIL DFIL CROSS JOIN TV_IPR_FAST IPR"));
    c.Add(QStringLiteral("       WHERE DFIL.FILATI = 'T'"));
    c.AddIf(QStringLiteral("         AND DFIL.CODFIL = :FILIAL"), !Filtro.Filial.isEmpty());
    // Keeps items that hold their own balance. With CODSAL 1, size 1 stays and size 2 is dropped.
    c.Add(QStringLiteral("         AND ((IPR.CODSAL IS NULL) OR (IPR.CODSAL = IPR.CODTAM))) GRA"));
    c.Add(QStringLiteral("WHERE GRA.FILMAT = :FILMAT"));
    c.Add(QStringLiteral("AND GRA.CODMAT = :CODMAT"));
    // Folds the sizes of a colour into one row. PROKIT, CODSAL and FATCON must be grouped because
    // the column expressions read them from GRA.
    c.Add(QStringLiteral(
        "GROUP BY GRA.CODFIL, GRA.FILIAL, GRA.ITEDIV, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.PROKIT, "
        "GRA.CODSAL, GRA.FATCON"));
    c.Add(QStringLiteral(") TAB"));
    c.Add(QStringLiteral("ORDER BY TAB.FILIAL, TAB.ITEDIV, TAB.CODCOR"));

    c.Parametro(QStringLiteral("FILMAT"), Filtro.FilMat);
    c.Parametro(QStringLiteral("CODMAT"), Filtro.CodMat);
    // Blank or non-numeric text becomes stock location 0.
    c.Parametro(QStringLiteral("CODMUL"), Filtro.Estoque.trimmed().toInt());
    c.Parametro(QStringLiteral("TABVAR"), Filtro.TabelaVarejo);
    c.Parametro(QStringLiteral("TABATA"), Filtro.TabelaAtacado);
    // Bound under the same test that adds the :FILIAL condition, so text and parameters match.
    if (!Filtro.Filial.isEmpty()) c.Parametro(QStringLiteral("FILIAL"), Filtro.Filial);
    // :FIMDIA appears just in the historical form and :DATA just in the current one. The time
    // 23:59:59 lets movements stamped during the chosen day count.
    if (Filtro.Historico)
        c.Parametro(QStringLiteral("FIMDIA"), QDateTime(Filtro.Data, QTime(23, 59, 59)));
    else
        c.Parametro(QStringLiteral("DATA"), Filtro.Data);
    return c;
}

// ---- the data module ----

TdmSaldoGrade::TdmSaldoGrade(TCustomConnection* Uni) : uni_(Uni) {
    qrPesquisa.Name = QStringLiteral("qrPesquisa");
    qrCFG.Name = QStringLiteral("qrCFG");
    qrCFG.SQL.Assign(QStringList{QStringLiteral("SELECT CFG.CLASS1, CFG.CLASS2, CFG.CLASS3, CFG.CLASS4,"),
                                 QStringLiteral("       CFG.FILPRE||CFG.CODPRE AS PREVAR"),
                                 QStringLiteral("  FROM TT_CFG CFG")});
    qrProduto.Name = QStringLiteral("qrProduto");
    qrSubDivisoes.Name = QStringLiteral("qrSubDivisoes");
    // ORDER BY 5,1 goes by column position, ORDSUB and then NOMEXT, so reordering the SELECT list
    // changes the order of the sizes.
    qrSubDivisoes.SQL.Assign(QStringList{
        QStringLiteral("SELECT SUB.NOMEXT, GRA.GRAATI, SUB.CODITE, GRA.CODTAB, SUB.ORDSUB, DSUB.CODSAL"),
        QStringLiteral("  FROM TD_GRA GRA"),
        QStringLiteral("       INNER JOIN TT_SUB SUB ON SUB.CODSUB = GRA.CODSUB"),
        QStringLiteral("       INNER JOIN TD_SUB DSUB ON SUB.CODSUB = DSUB.CODTAB"),
        QStringLiteral(" WHERE GRA.CODTAB = :CODGRA"), QStringLiteral(" ORDER BY 5,1")});
    for (TDataSet* ds : DataSets())
        ds->ReadOnly = true;
    for (TUniQuery* q : {&qrPesquisa, &qrCFG, &qrProduto, &qrSubDivisoes})
        q->SpecificOptions << QStringLiteral("PostgreSQL.UnknownAsString=True");
}

// Looked up at each call, not stored, so without a connection of its own the module follows the
// current dmGeral. It throws when there is neither.
TCustomConnection* TdmSaldoGrade::Conexao() const {
    if (uni_) return uni_;
    if (dmGeral) return &dmGeral->Db;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

void TdmSaldoGrade::Prepara(TUniQuery& q) {
    q.Close();
    q.SetConnection(Conexao());
}

void TdmSaldoGrade::AbreConfiguracao() {
    Prepara(qrCFG);
    qrCFG.Open();
}

namespace {
// Has no WHERE, which the callers append. The outer joins keep a product whose class or department
// is missing.
QStringList SqlProduto() {
    return {QStringLiteral("SELECT PRO.FILMAT, PRO.CODMAT, PRO.REFBAS, PRO.DESMAT, PRO.ESPMAT, PRO.CODGRA,"),
            QStringLiteral("       CL1.CLASS1, CL2.CLASS2, CL3.CLASS3, CL4.CLASS4, DEP.DESDEP"),
            QStringLiteral("  FROM TT_PRO PRO"),
            QStringLiteral("       LEFT OUTER JOIN TD_CL1 CL1 ON CL1.CODTAB = PRO.CODCL1"),
            QStringLiteral("       LEFT OUTER JOIN TD_CL2 CL2 ON CL2.CODTAB = PRO.CODCL2"),
            QStringLiteral("       LEFT OUTER JOIN TD_CL3 CL3 ON CL3.CODTAB = PRO.CODCL3"),
            QStringLiteral("       LEFT OUTER JOIN TD_CL4 CL4 ON CL4.CODTAB = PRO.CODCL4"),
            QStringLiteral("       LEFT OUTER JOIN TD_DEP DEP ON DEP.CODTAB = PRO.CODDEP")};
}
} // namespace

bool TdmSaldoGrade::AbreProdutoReferencia(const QString& RefBas) {
    Prepara(qrProduto);
    TComandoSQL c;
    c.Linhas = SqlProduto();
    c.Add(QStringLiteral(" WHERE PRO.REFBAS = :REFBAS"));
    c.Parametro(QStringLiteral("REFBAS"), RefBas);
    c.AplicaEm(qrProduto);
    qrProduto.Open();
    return !qrProduto.IsEmpty();
}

// Shares qrProduto with AbreProdutoReferencia, so each call replaces the product the other one
// opened.
bool TdmSaldoGrade::AbreProdutoChave(const QString& FilMat, const QString& CodMat) {
    Prepara(qrProduto);
    TComandoSQL c;
    c.Linhas = SqlProduto();
    c.Add(QStringLiteral(" WHERE PRO.FILMAT = :FILMAT"));
    c.Add(QStringLiteral("   AND PRO.CODMAT = :CODMAT"));
    c.Parametro(QStringLiteral("FILMAT"), FilMat);
    c.Parametro(QStringLiteral("CODMAT"), CodMat);
    c.AplicaEm(qrProduto);
    qrProduto.Open();
    return !qrProduto.IsEmpty();
}

std::vector<TTamanhoGrade> TdmSaldoGrade::AbreTamanhos(int CodGra) {
    Prepara(qrSubDivisoes);
    qrSubDivisoes.ParamByName(QStringLiteral("CODGRA"))->SetAsInteger(CodGra);
    qrSubDivisoes.Open();
    std::vector<TTamanhoGrade> r;
    for (qrSubDivisoes.First(); !qrSubDivisoes.Eof(); qrSubDivisoes.Next()) {
        TTamanhoGrade t;
        t.Codigo = qrSubDivisoes.FieldByName(QStringLiteral("CODITE"))->AsInteger();
        t.Nome = qrSubDivisoes.FieldByName(QStringLiteral("NOMEXT"))->AsString().trimmed();
        TField* sal = qrSubDivisoes.FieldByName(QStringLiteral("CODSAL"));
        // Kept apart from the number so that a null CODSAL is not confused with a real code 0.
        t.TemCodSal = !sal->IsNull();
        t.CodSal = sal->AsInteger();
        r.push_back(t);
    }
    // The loop leaves the query at its end, so it goes back to the first row for whoever reads it
    // next.
    qrSubDivisoes.First();
    return r;
}

QDate TdmSaldoGrade::DataServidor() {
    return Conexao()->SelectValue(QStringLiteral("SELECT Agora() AS DATHOR FROM DUAL")).toDateTime().date();
}
