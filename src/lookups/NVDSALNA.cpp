/*
 * Prepares two stock enquiries on a grade item: future deliveries by branch and nature, with a
 * column per active location, and the documents that hold reservations. The free functions only
 * write the SQL and bind the item's key; the two classes run it. TSaldoNatureza has to read the
 * locations first, since both its final SQL and its column titles are built from them, whereas
 * TOrigemReservas needs nothing but the key.
 */
#include "lookups/NVDSALNA.h"

#include "foundation/NVUMensagens.h"
#include "platform/SysUtils.h"

namespace {

// These names must match the markers in both SQL builders below.
void ChaveGrade(TComandoSQL& c, const TChaveGrade& Chave) {
    c.Parametro(QStringLiteral("FILMAT"), Chave.FilMat);
    c.Parametro(QStringLiteral("CODMAT"), Chave.CodMat);
    c.Parametro(QStringLiteral("CODCOR"), Chave.CodCor);
    c.Parametro(QStringLiteral("CODTAM"), Chave.CodTam);
}

} // namespace

// A minus sign is not allowed in an unquoted column name, so it becomes an underscore: 3 gives T_3
// and -3 gives T__3, which also keeps the two apart.
QString SufixoLocal(int Codigo) {
    QString s = QString::number(Codigo);
    if (s.startsWith(QLatin1Char('-'))) s[0] = QLatin1Char('_');
    return s;
}

// For locations 1 and -2 the columns are T_1 and T__2, and the outer condition reads 1=0 OR T_1 >0
// OR T__2 >0, so a row stays when at least one location has a positive balance.
TComandoSQL MontaSQLSaldoNatureza(const TChaveGrade& Chave, const std::vector<TLocalEstoque>& Locais) {
    QString colunas, condicoes;
    for (const TLocalEstoque& local : Locais) {
        const QString s = SufixoLocal(local.Codigo);
        // The code is written into the text as a plain integer, while the item's key stays in
        // parameters. The two-argument arg fills %1 and %2 in one pass.
        colunas +=
            QStringLiteral(
                ",SALDOVINCULOFUTURO(FIL.CODFIL,NAT.CODTAB,:FILMAT,:CODMAT,:CODCOR,:CODTAM,%1) AS T_%2")
                .arg(QString::number(local.Codigo), s);
        condicoes += QStringLiteral(" OR T_") + s + QStringLiteral(" >0 ");
    }
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT INT.*"));
    c.Add(QStringLiteral("FROM (SELECT FIL.CODFIL,NAT.NATURE AS NATUREZA"));
    c.AddIf(colunas, !colunas.isEmpty());
    // With no join condition, each branch is paired with each nature that has a NATFUD.
    c.Add(QStringLiteral("FROM TD_NAT NAT, TD_FIL FIL"));
    c.Add(QStringLiteral("WHERE NAT.NATFUD IS NOT NULL"));
    c.Add(QStringLiteral(") INT"));
    // The false start lets each location add its own OR. It also keeps the SQL valid without
    // locations, giving no rows but still the two fixed columns.
    c.Add(QStringLiteral("WHERE  1=0"));
    c.AddIf(condicoes, !condicoes.isEmpty());
    c.Add(QStringLiteral("ORDER BY CODFIL,NATUREZA"));
    // Without locations the SQL has no key markers, so there is nothing to bind.
    if (!Locais.empty()) ChaveGrade(c, Chave);
    return c;
}

// Two halves joined by UNION ALL: budget items first, then sale items. Their columns match by
// position, so a column added to one half must be added to the other at the same place.
TComandoSQL MontaSQLOrigemReservas(const TChaveGrade& Chave) {
    // Used in both halves. COALESCE keeps a null ULTNOM from turning the whole joined name into
    // null.
    const QString cliente = QStringLiteral("       CAST(CASE WHEN CLI.FLGTIP = 0 THEN CLI.NOMCLI || ' ' || "
                                           "COALESCE(CLI.ULTNOM,'') ELSE CLI.NOMCLI END "
                                           "AS VARCHAR(95)) AS CLIENTE");
    // Reservations dated at or before this cut-off are left out; a null setting falls back to
    // 1980. TT_CFG is cross-joined to supply it, so the query counts on exactly one row there: a
    // second would repeat each document and none would empty the list.
    const QString corte =
        QStringLiteral("COALESCE( CFG.IGNORA_RESERVA, TO_DATE('01/01/1980','DD/MM/YYYY') )");
    TComandoSQL c;
    // The reserving branch FILRES is shown when set, otherwise the document's own branch.
    c.Add(QStringLiteral("SELECT COALESCE(IOR.FILRES, IOR.CODFIL) AS FILIAL, ORC.PED_EM AS RESERVADO,"));
    c.Add(QStringLiteral("       CAST(ORC.CODFIL || '/' || ORC.NUMPED AS VARCHAR(20)) AS DOCUMENTO,"));
    c.Add(QStringLiteral("       CAST('Orçamento' AS VARCHAR(40)) AS TIPO, IOR.QTDITE AS QUANTIDADE,"));
    c.Add(cliente);
    c.Add(QStringLiteral("  FROM TT_IOR IOR"));
    c.Add(QStringLiteral("       INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL AND ORC.TIPPED = IOR.TIPPED"
                         " AND ORC.NUMPED = IOR.NUMPED"));
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = ORC.FILVEN AND USU.CODUSU = ORC.CODVEN"));
    c.Add(QStringLiteral(
        "       INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IOR.FILMAT AND IPR.CODMAT = IOR.CODMAT"
        " AND IPR.CODCOR = IOR.CODCOR AND IPR.CODTAM = IOR.CODTAM"));
    // A left join, so a document without a matching customer is still listed, with a null CLIENTE.
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = ORC.FILCLI AND CLI.CODCLI = ORC.CODCLI"));
    c.Add(QStringLiteral("       CROSS JOIN TT_CFG CFG"));
    c.Add(QStringLiteral(" WHERE IOR.FLGEST = 'R'"));
    c.Add(QStringLiteral("   AND IOR.FILMAT = :FILMAT AND IOR.CODMAT = :CODMAT"));
    c.Add(QStringLiteral("   AND IOR.CODCOR = :CODCOR AND IOR.CODTAM = :CODTAM"));
    c.Add(QStringLiteral("   AND ORC.PED_EM > ") + corte);
    c.Add(QStringLiteral("UNION ALL"));
    c.Add(QStringLiteral("SELECT COALESCE(RES.FILRES, RES.CODFIL) AS FILIAL, VEN.DATHOR AS RESERVADO,"));
    c.Add(QStringLiteral("       CAST(VEN.CODFIL || '/' || VEN.SERNOT || '-' || TRIM(VEN.NUMECF) || '-' || "
                         "TRIM(VEN.NUMNOT) AS VARCHAR(20)) AS DOCUMENTO,"));
    c.Add(QStringLiteral("       NAT.NATURE AS TIPO,"));
    // The part meant for future delivery is taken off: 10 pending with 4 future shows 6.
    c.Add(QStringLiteral("       COALESCE(RES.QTDPEN,0) - COALESCE(RES.QTDFUT,0) AS QUANTIDADE,"));
    c.Add(cliente);
    c.Add(QStringLiteral("  FROM TT_IVE RES"));
    c.Add(QStringLiteral(
        "       INNER JOIN TT_VEN VEN ON VEN.CODFIL = RES.CODFIL AND VEN.SEQUEN = RES.SEQUEN"));
    c.Add(QStringLiteral("       LEFT OUTER JOIN TD_NAT NAT ON NAT.CODTAB = VEN.NATURE"));
    c.Add(QStringLiteral(
        "       INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = RES.FILMAT AND IPR.CODMAT = RES.CODMAT"
        " AND IPR.CODCOR = RES.CODCOR AND IPR.CODTAM = RES.CODTAM"));
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = VEN.FILCLI AND CLI.CODCLI = VEN.CODCLI"));
    c.Add(QStringLiteral("       CROSS JOIN TT_CFG CFG"));
    c.Add(QStringLiteral(" WHERE RES.LANEST = 'R' AND RES.SITMOV = 'N'"));
    c.Add(QStringLiteral("   AND RES.FILMAT = :FILMAT AND RES.CODMAT = :CODMAT"));
    c.Add(QStringLiteral("   AND RES.CODCOR = :CODCOR AND RES.CODTAM = :CODTAM"));
    c.Add(QStringLiteral("   AND COALESCE(RES.QTDPEN,0) > 0"));
    c.Add(QStringLiteral("   AND RES.VEN_DATHOR > ") + corte);
    // Sorts the whole union by position: FILIAL, RESERVADO, DOCUMENTO.
    c.Add(QStringLiteral(" ORDER BY 1, 2, 3"));
    ChaveGrade(c, Chave);
    return c;
}

// ---- future deliveries per nature ----

TSaldoNatureza::TSaldoNatureza(TCustomConnection* Geral) : geral_(Geral) {
    qr_Item.Name = QStringLiteral("qr_Item");
    qr_Item.SQL.Assign(QStringList{
        QStringLiteral("SELECT PRO.DESMAT, PRO.ESPMAT, GRA.REFPRO,"),
        QStringLiteral("       SALDOEMTRANSITO(GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM) AS TRANSITO"),
        QStringLiteral(
            "  FROM TT_GRA GRA INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT"),
        QStringLiteral(" WHERE GRA.REFPRO = :ParRefPro")});
    qr_PrimeiraDimensao.Name = QStringLiteral("qr_PrimeiraDimensao");
    // The cross join repeats the active locations for each grade item of the reference. The CASE
    // brings code 0 to the front: -2, 0, 5 come as 0, -2, 5, and the columns of the final query
    // follow that order.
    qr_PrimeiraDimensao.SQL.Assign(
        QStringList{QStringLiteral("SELECT GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, MUL.*"),
                    QStringLiteral("  FROM TT_GRA GRA CROSS JOIN TD_MUL MUL"),
                    QStringLiteral(" WHERE GRA.REFPRO = :ParRefPro AND MUL.MULATI = 'T'"),
                    QStringLiteral(" ORDER BY GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM,"),
                    QStringLiteral("          CASE MUL.CODTAB WHEN 0 THEN -99999 ELSE MUL.CODTAB END")});
    qr_ConsultaFinal.Name = QStringLiteral("qr_ConsultaFinal");
    for (TDataSet* ds : DataSets())
        ds->ReadOnly = true;
}

TCustomConnection* TSaldoNatureza::Conexao() const {
    return ConexaoPrincipal(geral_);
}

void TSaldoNatureza::Fecha() {
    qr_ConsultaFinal.Close();
    qr_Item.Close();
    qr_PrimeiraDimensao.Close();
    // The titles describe the columns of the result just closed, so they go with it.
    titulos_.clear();
}

// Reads the item and its locations, builds the final query from them, then the titles. An unknown
// reference gives no locations, and the final query opens without rows.
void TSaldoNatureza::CarregaSaldos(const QString& RefPro) {
    for (TQuery* q : {&qr_PrimeiraDimensao, &qr_Item}) {
        q->Close();
        q->SetConnection(Conexao());
        q->ParamByName(QStringLiteral("ParRefPro"))->SetAsString(RefPro);
        q->Open();
    }
    // one column per active location of the (first) grade item of the reference
    TChaveGrade chave;
    std::vector<TLocalEstoque> locais;
    TQuery& d = qr_PrimeiraDimensao;
    for (d.First(); !d.Eof(); d.Next()) {
        TChaveGrade linha;
        linha.FilMat = d.FieldByName(QStringLiteral("FILMAT"))->AsString();
        linha.CodMat = d.FieldByName(QStringLiteral("CODMAT"))->AsString();
        linha.CodCor = d.FieldByName(QStringLiteral("CODCOR"))->AsInteger();
        linha.CodTam = d.FieldByName(QStringLiteral("CODTAM"))->AsInteger();
        // The first row fixes the grade item, as the key is empty until then.
        if (chave.Vazia()) chave = linha;
        // A reference shared by several grade items brings the same locations once per item;
        // without this skip the final SQL would hold duplicate columns such as T_1 twice.
        if (linha.FilMat != chave.FilMat || linha.CodMat != chave.CodMat || linha.CodCor != chave.CodCor ||
            linha.CodTam != chave.CodTam)
            continue;
        locais.push_back({d.FieldByName(QStringLiteral("CODTAB"))->AsInteger(),
                          d.FieldByName(QStringLiteral("DESMUL"))->AsString()});
    }
    // The loop leaves the cursor at the end, and the dataset stays open for its readers.
    d.First();

    qr_ConsultaFinal.Close();
    qr_ConsultaFinal.SetConnection(Conexao());
    MontaSQLSaldoNatureza(chave, locais).AplicaEm(qr_ConsultaFinal);
    qr_ConsultaFinal.Open();

    titulos_.clear();
    // These names have to equal the aliases in MontaSQLSaldoNatureza; SufixoLocal is used on both
    // sides to keep them so.
    titulos_.emplace_back(QStringLiteral("CODFIL"), QStringLiteral("Filial"));
    titulos_.emplace_back(QStringLiteral("NATUREZA"), QStringLiteral("Natureza"));
    for (const TLocalEstoque& local : locais)
        titulos_.emplace_back(QStringLiteral("T_") + SufixoLocal(local.Codigo), local.Descricao);
}

std::vector<std::pair<QString, QString>> TSaldoNatureza::TitulosColunas() const {
    return titulos_;
}

// ---- documents that reserve an item ----

TOrigemReservas::TOrigemReservas(TCustomConnection* Geral) : geral_(Geral) {
    qr_Consulta.Name = QStringLiteral("qr_Consulta");
    qr_Consulta.ReadOnly = true;
}

TCustomConnection* TOrigemReservas::Conexao() const {
    return ConexaoPrincipal(geral_);
}

// A failure is shown here and reported as false, so callers test the result instead of catching an
// exception.
bool TOrigemReservas::CarregaReservas(const QString& FilMat, const QString& CodMat, const QString& CodCor,
                                      const QString& CodTam) {
    try {
        qr_Consulta.Close();
        qr_Consulta.SetConnection(Conexao());
        // Blank or non-numeric colour and size codes become 0.
        TChaveGrade chave{FilMat, CodMat, CodCor.trimmed().toInt(), CodTam.trimmed().toInt()};
        MontaSQLOrigemReservas(chave).AplicaEm(qr_Consulta);
        qr_Consulta.Open();
        return true;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Não foi possível abrir a consulta. Erro: ") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
        return false;
    }
}

// Each entry is split by tabs and starts with a column name, which must be an alias of
// MontaSQLOrigemReservas; renaming one there means renaming it here.
QStringList TOrigemReservas::Layout() {
    return {QStringLiteral("FILIAL\t6\tFilial\tT\t"),
            QStringLiteral("RESERVADO\t18\tReservado Desde\tT\t"),
            QStringLiteral("DOCUMENTO\t20\tDocumento\tT\t"),
            QStringLiteral("TIPO\t30\tTipo\tT\t"),
            QStringLiteral("QUANTIDADE\t10\tQuantidade\tT\t"),
            QStringLiteral("CLIENTE\t40\tCliente\tT\t")};
}
