/*
 * Lists the stock lines still waiting to be picked, from invoices and from orders, narrowed by the
 * ticked filter groups. ValidaFiltrosSeparacao reports blank values first, using the class names
 * that NomesClasses reads. CriaSeparacao refreshes the separation rows in its own transaction;
 * Pesquisa only reads them, so a caller that wants new documents listed runs CriaSeparacao
 * beforehand. Pesquisa appends its conditions to one fixed UNION statement and opens the result in
 * qr_ivo. Each query is closed and given its connection again through Conexao before it opens.
 */
#include "fulfilment/NVDIMPSEP.h"

#include "foundation/NVUFuncoes.h"

TdmIMPSEP* dmIMPSEP = nullptr;

// Collects every missing value instead of stopping at the first one. A ticked invoice group with
// only its number filled gives three messages: branch, series and ECF. Groups left unticked are
// not looked at, whatever their fields hold.
QStringList ValidaFiltrosSeparacao(const TFiltrosSeparacao& f, const QStringList& NomesClasses) {
    QStringList m;
    // A value made only of spaces counts as blank. The texts go through fromUtf8 because they are
    // plain char literals with accented letters.
    const auto exige = [&m](bool Marcado, const QString& Valor, const char* Texto) {
        if (Marcado && Valor.trimmed().isEmpty()) m << QString::fromUtf8(Texto);
    };
    exige(f.Orcamento, f.FilOrc, "Informe a filial do Orçamento!");
    exige(f.Orcamento, f.NumOrc, "Informe o número do Orçamento!");
    exige(f.Nota, f.FilDoc, "Informe a filial da Nota Fiscal!");
    exige(f.Nota, f.SerDoc, "Informe a série  da Nota Fiscal!");
    exige(f.Nota, f.EcfDoc, "Informe o número do ECF da Nota Fiscal!");
    exige(f.Nota, f.NumDoc, "Informe o número da Nota Fiscal!");
    exige(f.Parceiro, f.FilPar, "Informe a filial do Parceiro!");
    exige(f.Parceiro, f.CodPar, "Informe o código do Parceiro!");
    if (f.Periodo && !f.DatIni.isValid()) m << QStringLiteral("Informe a Data Inicial!");
    if (f.Periodo && !f.DatFim.isValid()) m << QStringLiteral("Informe a Data Final!");
    // NomesClasses is indexed like Classe, so entry 0 names CLASS1. value(i) gives an empty string
    // past the end of the list, so a short list costs only the name in the message.
    for (int i = 0; i < 4; ++i)
        if (f.Classe[size_t(i)] && f.ValorClasse[size_t(i)].trimmed().isEmpty())
            m << QStringLiteral("Informe ") + NomesClasses.value(i).trimmed() + QLatin1Char('!');
    exige(f.Departamento, f.Depart, "Informe o departamento!");
    exige(f.TipoEntrega, f.TipEnt, "Informe o tipo de entrega!");
    return m;
}

TdmIMPSEP::TdmIMPSEP(TCustomConnection* Db) : db_(Db) {
    qr_cfg.Name = QStringLiteral("qr_cfg");
    qr_cfg.SQL.Assign(QStringList{QStringLiteral("SELECT CLASS1, CLASS2, CLASS3, CLASS4 FROM TT_CFG")});
    qr_ivo.Name = QStringLiteral("qr_ivo");
    qr_par.Name = QStringLiteral("qr_par");
    qr_par.SQL.Assign(QStringList{QStringLiteral("SELECT NOMCLI||' '||ULTNOM AS NOMCLI FROM TT_CLI"),
                                  QStringLiteral(" WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI")});
}

// The global is cleared only when it points to this object, so destroying a second instance leaves
// the registered one in place.
TdmIMPSEP::~TdmIMPSEP() {
    if (dmIMPSEP == this) dmIMPSEP = nullptr;
}

// Resolved at each call and not stored, so a module built without a connection follows whatever
// database the session lists first at that moment.
TCustomConnection* TdmIMPSEP::Conexao() const {
    if (db_) return db_;
    if (TDatabase* d = Session().FirstDatabase()) return d;
    throw Exception(QStringLiteral("Não há conexão com o banco de dados."));
}

// Returns four entries even when TT_CFG has no row; they are then empty strings. The position is
// what links a name to its class filter, so a blank name must keep its place in the list.
QStringList TdmIMPSEP::NomesClasses() {
    qr_cfg.Close();
    qr_cfg.SetConnection(Conexao());
    qr_cfg.Open();
    QStringList nomes;
    for (const char* c : {"CLASS1", "CLASS2", "CLASS3", "CLASS4"})
        nomes << (qr_cfg.IsEmpty() ? QString() : qr_cfg.FieldByName(QLatin1String(c))->AsString().trimmed());
    return nomes;
}

// If the procedure raises, Commit is not reached and the guard undoes the work when it goes out of
// scope.
void TdmIMPSEP::CriaSeparacao() {
    TTransactionGuard guarda(Conexao());
    ExecutaSQL(Conexao(), {QStringLiteral("CALL CRIA_SEPARACAO()")});
    guarda.Commit();
}

namespace {

// The pending rows of invoices and of orders, in the same columns: as the separation screen
// sees them, the rows of stock products (a service is never picked) with something still to
// separate (a line counted or boxed whole has nothing).
const QStringList kPendentes{
    QStringLiteral("SELECT TAB.* FROM ("),
    QStringLiteral("SELECT IVO.FLGEST, IPR.REFPRO, IPR.DESMAT AS NOMPRO, CLI.NOMCLI,"),
    QStringLiteral("       QTD_A_SEPARAR(IVO.FILIVE, IVO.SEQIVE, IVO.NUMIVE, IVO.FILPED, IVO.TIPPED,"),
    QStringLiteral("       IVO.NUMPED, IVO.NUMITE) AS QTDSEP,"),
    QStringLiteral("       'NF '||VEN.CODFIL||'/'||TRIM(VEN.SERNOT)||'-'||TRIM(VEN.NUMNOT) AS DOCUME,"),
    QStringLiteral("       CAST(NULL AS VARCHAR(3)) AS FILORC, CAST(NULL AS VARCHAR(8)) AS NUMORC,"),
    QStringLiteral(
        "       VEN.CODFIL AS FILVEN, VEN.SERNOT AS SERVEN, VEN.NUMNOT AS DOCVEN, VEN.NUMECF AS ECFVEN,"),
    QStringLiteral("       IPR.CLASS1, IPR.CLASS2, IPR.CLASS3, IPR.CLASS4, IOR.TIPENT, IPR.DEPART,"),
    QStringLiteral("       CLI.FILCLI, CLI.CODCLI, CLI.ULTNOM, IVE.VEN_DATHOR AS DATTAB"),
    QStringLiteral("  FROM TT_IVO IVO"),
    QStringLiteral(" INNER JOIN TT_IVE IVE ON IVE.CODFIL = IVO.FILIVE AND IVE.SEQUEN = IVO.SEQIVE"
                   " AND IVE.NUMITE = IVO.NUMIVE"),
    QStringLiteral(" INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN"),
    // a line sold in a package is picked as the package
    QStringLiteral(" INNER JOIN TV_IPR IPR ON IPR.FILMAT = IVE.FILMAT AND IPR.CODMAT = IVE.CODMAT"
                   " AND IPR.CODCOR = IVE.CODCOR"
                   " AND IPR.CODTAM = (CASE WHEN IVE.EMBORI IS NULL THEN IVE.CODTAM ELSE IVE.EMBORI END)"),
    QStringLiteral(" INNER JOIN TT_CLI CLI ON CLI.FILCLI = VEN.FILCLI AND CLI.CODCLI = VEN.CODCLI"),
    QStringLiteral("  LEFT OUTER JOIN TT_IOR IOR ON IOR.FILIVE = IVE.CODFIL AND IOR.SEQIVE = IVE.SEQUEN"
                   " AND IOR.NUMIVE = IVE.NUMITE"),
    QStringLiteral(" WHERE IVO.FLGEST = 'A'"),
    QStringLiteral(
        "   AND EXISTS (SELECT 1 FROM TT_PRO PRO WHERE PRO.FILMAT = IPR.FILMAT AND PRO.CODMAT = IPR.CODMAT"
        " AND PRO.TIPPRO = '0')"),
    QStringLiteral("UNION ALL"),
    QStringLiteral("SELECT IVO.FLGEST, IPR.REFPRO, IPR.DESMAT AS NOMPRO, CLI.NOMCLI,"),
    QStringLiteral("       QTD_A_SEPARAR(IVO.FILIVE, IVO.SEQIVE, IVO.NUMIVE, IVO.FILPED, IVO.TIPPED,"),
    QStringLiteral("       IVO.NUMPED, IVO.NUMITE) AS QTDSEP,"),
    QStringLiteral(
        "       'PED '||ORC.CODFIL||'/'||ORC.NUMPED AS DOCUME, ORC.CODFIL AS FILORC, ORC.NUMPED AS NUMORC,"),
    QStringLiteral("       CAST(NULL AS VARCHAR(3)) AS FILVEN, CAST(NULL AS VARCHAR(3)) AS SERVEN,"),
    QStringLiteral("       CAST(NULL AS VARCHAR(6)) AS DOCVEN, CAST(NULL AS VARCHAR(3)) AS ECFVEN,"),
    QStringLiteral("       IPR.CLASS1, IPR.CLASS2, IPR.CLASS3, IPR.CLASS4, IOR.TIPENT, IPR.DEPART,"),
    QStringLiteral("       CLI.FILCLI, CLI.CODCLI, CLI.ULTNOM, IOR.DATINC AS DATTAB"),
    QStringLiteral("  FROM TT_IVO IVO"),
    QStringLiteral(" INNER JOIN TT_IOR IOR ON IOR.CODFIL = IVO.FILPED AND IOR.TIPPED = IVO.TIPPED"
                   " AND IOR.NUMPED = IVO.NUMPED AND IOR.NUMITE = IVO.NUMITE"),
    QStringLiteral(" INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL AND ORC.TIPPED = IOR.TIPPED"
                   " AND ORC.NUMPED = IOR.NUMPED"),
    QStringLiteral(" INNER JOIN TV_IPR IPR ON IPR.FILMAT = IOR.FILMAT AND IPR.CODMAT = IOR.CODMAT"
                   " AND IPR.CODCOR = IOR.CODCOR AND IPR.CODTAM = IOR.CODTAM"),
    QStringLiteral(" INNER JOIN TT_CLI CLI ON CLI.FILCLI = ORC.FILCLI AND CLI.CODCLI = ORC.CODCLI"),
    QStringLiteral(" WHERE IVO.FLGEST = 'A'"),
    QStringLiteral(
        "   AND EXISTS (SELECT 1 FROM TT_PRO PRO WHERE PRO.FILMAT = IPR.FILMAT AND PRO.CODMAT = IPR.CODMAT"
        " AND PRO.TIPPRO = '0')"),
    QStringLiteral(") TAB"),
    QStringLiteral("WHERE TAB.FLGEST = 'A' AND TAB.QTDSEP > 0"),
};

} // namespace

// The fixed statement ends inside its outer WHERE, so each filter is one more "AND" line over the
// columns of TAB. Invoice rows carry null FILORC and NUMORC, and order rows null FILVEN to ECFVEN,
// so the order filter drops all invoice rows, the invoice filter drops all order rows, and ticking
// both leaves nothing.
void TdmIMPSEP::Pesquisa(const TFiltrosSeparacao& f) {
    QStringList sql = kPendentes;
    TValoresSQL v;
    // Adds the line and its value together, so every name in v has its placeholder in the text
    // when the parameters are filled below.
    const auto condicao = [&](bool Marcado, const QString& Linha, const char* Nome, const QVariant& Valor) {
        if (!Marcado) return;
        sql << Linha;
        v.push_back({QLatin1String(Nome), Valor});
    };
    condicao(f.Orcamento, QStringLiteral("AND TAB.FILORC = :FILORC"), "FILORC", f.FilOrc);
    condicao(f.Orcamento, QStringLiteral("AND TAB.NUMORC = :NUMORC"), "NUMORC", f.NumOrc);
    condicao(f.Nota, QStringLiteral("AND TAB.FILVEN = :FILVEN"), "FILVEN", f.FilDoc);
    // Series and ECF are trimmed on both sides of the comparison, so padding in the column or in
    // the typed text does not matter.
    condicao(f.Nota, QStringLiteral("AND RTRIM(TAB.SERVEN) = :SERVEN"), "SERVEN", f.SerDoc.trimmed());
    condicao(f.Nota, QStringLiteral("AND TRIM(TAB.ECFVEN) = :ECFVEN"), "ECFVEN", f.EcfDoc.trimmed());
    // The number is compared in its stored width of six, filled on the left with spaces: "1234"
    // becomes two spaces and "1234".
    condicao(f.Nota, QStringLiteral("AND TAB.DOCVEN = :DOCVEN"), "DOCVEN",
             PreencheEsquerda(f.NumDoc, QLatin1Char(' '), 6));
    // One name serves as column, parameter and key in v: i = 0 gives "AND TAB.CLASS1 = :CLASS1".
    for (int i = 0; i < 4; ++i) {
        const QString nome = QStringLiteral("CLASS%1").arg(i + 1);
        if (!f.Classe[size_t(i)]) continue;
        sql << QStringLiteral("AND TAB.%1 = :%1").arg(nome);
        v.push_back({nome, f.ValorClasse[size_t(i)]});
    }
    condicao(f.Departamento, QStringLiteral("AND TAB.DEPART = :DEPART"), "DEPART", f.Depart);
    // Parameters are bound as text, hence the cast. For invoices TIPENT comes from an outer join
    // to the order line, so an invoice line without one has a null here and this filter drops it.
    condicao(f.TipoEntrega, QStringLiteral("AND TAB.TIPENT = CAST(:TIPENT AS NUMERIC)"), "TIPENT", f.TipEnt);
    condicao(f.Parceiro, QStringLiteral("AND TAB.FILCLI = :FILCLI"), "FILCLI", f.FilPar);
    condicao(f.Parceiro, QStringLiteral("AND TAB.CODCLI = :CODCLI"), "CODCLI",
             PreencheEsquerda(f.CodPar, QLatin1Char(' '), 6));
    // The period adds text only and nothing to v. DATTAB is the sale time on invoice rows and the
    // inclusion date of the item on order rows.
    if (f.Periodo)
        sql << QStringLiteral("AND ") + ClausulaEntreDatas(QStringLiteral("TAB.DATTAB"), f.DatIni, f.DatFim);
    // Must stay after the last condition, since anything appended later would fall behind the
    // ORDER BY.
    sql << QStringLiteral("ORDER BY TAB.DOCUME, TAB.REFPRO");
    qr_ivo.Close();
    qr_ivo.SetConnection(Conexao());
    qr_ivo.SQL.Assign(sql);
    // Runs after SQL.Assign because the parameters belong to the statement just built, which
    // changes with the ticked filters.
    for (const auto& [nome, valor] : v)
        qr_ivo.ParamByName(nome)->SetAsString(valor.toString());
    qr_ivo.Open();
}

// Both keys are bound exactly as given, so the caller passes them in the form TT_CLI stores. An
// unknown partner raises nothing here: qr_par is simply open and empty.
void TdmIMPSEP::AbreParceiro(const QString& FilCli, const QString& CodCli) {
    qr_par.Close();
    qr_par.SetConnection(Conexao());
    qr_par.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FilCli);
    qr_par.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CodCli);
    qr_par.Open();
}
