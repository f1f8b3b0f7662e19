/*
 * Reads equipment and the tree of equipment types for a search. The exact lookup and the filtered
 * search share qr_buseqp and return the same columns, so each one replaces the other's text and
 * rows. The type tree and the customer's name are read through queries of their own and leave that
 * result alone. A type picked from the tree supplies the two key parts that the search filters by.
 */
#include "lookups/NVDLCEQP.h"

#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVULookup.h"
#include "platform/SysUtils.h"

TdmBusEqui* dmBusEqui = nullptr;

TdmBusEqui::TdmBusEqui(TCustomConnection* Db) : db_(Db) {
    qr_buseqp.Name = QStringLiteral("qr_buseqp");
}

TCustomConnection* TdmBusEqui::Conexao() const {
    return ConexaoBDE(db_);
}

bool TdmBusEqui::AbreEquipamento(const QString& CodFil, const QString& Sequen) {
    qr_buseqp.Close();
    // The text is assigned on every call because Pesquisa leaves its own in the same query, and it
    // must come before the parameters, which are found by the names in it. The INNER JOIN means
    // equipment whose type row is missing is reported as not found.
    qr_buseqp.SQL.Assign(QStringList{
        QStringLiteral("SELECT EQP.CODFIL, EQP.SEQUEN,"), QStringLiteral("EQP.DESEQP, EQP.NUMSER,"),
        QStringLiteral("EQP.OBSERV, TEQ.DESTIP, TEQ.IMGEQP"),
        QStringLiteral("FROM TT_EQP EQP INNER JOIN TT_TEQ TEQ ON TEQ.CODFIL = EQP.FILTEQ"),
        QStringLiteral("AND TEQ.SEQUEN = EQP.SEQTEQ"), QStringLiteral(" WHERE EQP.CODFIL = :CODFIL"),
        QStringLiteral("AND EQP.SEQUEN = :SEQUEN")});
    qr_buseqp.SetConnection(Conexao());
    qr_buseqp.ParamByName(QStringLiteral("CODFIL"))->SetValue(CodFil);
    qr_buseqp.ParamByName(QStringLiteral("SEQUEN"))->SetValue(Sequen);
    qr_buseqp.Open();
    // The result stays open even when it is empty, whereas Pesquisa closes it in that case.
    return !qr_buseqp.IsEmpty();
}

void TdmBusEqui::Filhos(const QString& FilTeq, const QString& SeqTeq, std::vector<TTipoEquipamento>& Nos) {
    // A null branch, not merely an empty one, asks for the roots.
    const bool raiz = FilTeq.isNull();
    QStringList sql{QStringLiteral("SELECT TEQ.CODFIL, TEQ.SEQUEN, TEQ.DESTIP, TEQ.IMGEQP"),
                    QStringLiteral("FROM TT_TEQ TEQ")};
    TValoresSQL valores;
    if (raiz) {
        // The roots need IS NULL: in SQL a comparison with = never matches a null parent.
        sql << QStringLiteral(" WHERE TEQ.FILTEQ IS NULL AND TEQ.SEQTEQ IS NULL");
    } else {
        sql << QStringLiteral(" WHERE TEQ.FILTEQ = :FILTEQ AND TEQ.SEQTEQ = :SEQTEQ");
        valores = {{QStringLiteral("FILTEQ"), FilTeq}, {QStringLiteral("SEQTEQ"), SeqTeq}};
    }
    sql << QStringLiteral(" ORDER BY TEQ.DESTIP");
    auto q = AbreConsulta(Conexao(), sql, valores);
    for (q->First(); !q->Eof(); q->Next()) {
        TTipoEquipamento no;
        no.CodFil = q->FieldByName(QStringLiteral("CODFIL"))->AsString();
        no.Sequen = q->FieldByName(QStringLiteral("SEQUEN"))->AsString();
        no.DesTip = q->FieldByName(QStringLiteral("DESTIP"))->AsString();
        TField* img = q->FieldByName(QStringLiteral("IMGEQP"));
        // -1 marks a type without an image, which keeps it apart from image 0.
        no.ImgEqp = img->IsNull() ? -1 : img->AsInteger();
        Nos.push_back(no);
    }
    // The result is released before going down a level, so however deep the tree is, one result at
    // a time is held.
    q.reset();
    // depth first, in description order
    for (TTipoEquipamento& no : Nos)
        Filhos(no.CodFil, no.Sequen, no.Filhos);
}

std::vector<TTipoEquipamento> TdmBusEqui::TiposEquipamento() {
    std::vector<TTipoEquipamento> raizes;
    Filhos(QString(), QString(), raizes);
    return raizes;
}

QString TdmBusEqui::ValidaCliente(const QString& FilCli, const QString& CodCli) {
    QString r;
    // The two checks are independent, so with both parts blank the text carries both messages,
    // branch first.
    if (FilCli.trimmed().isEmpty()) r += QStringLiteral("Informe a Filial do Cliente.\r");
    if (CodCli.trimmed().isEmpty()) r += QStringLiteral("Informe o Código do Cliente.\r");
    return r;
}

bool TdmBusEqui::Pesquisa(const TFiltrosEquipamento& F) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT EQP.CODFIL, EQP.SEQUEN,"));
    c.Add(QStringLiteral("EQP.DESEQP, EQP.NUMSER,"));
    c.Add(QStringLiteral("EQP.OBSERV, TEQ.DESTIP,"));
    c.Add(QStringLiteral("TEQ.IMGEQP"));
    c.Add(QStringLiteral("FROM TT_EQP EQP INNER JOIN TT_TEQ TEQ ON TEQ.CODFIL = EQP.FILTEQ"));
    c.Add(QStringLiteral("AND TEQ.SEQUEN = EQP.SEQTEQ"));
    // The condition that is always true lets every filter below start with AND, whichever of them
    // are present.
    c.Add(QStringLiteral(" WHERE 1 = 1"));
    // Both parts are needed: a branch or a code alone does not filter, and the search then covers
    // all customers.
    if (!F.FilCli.trimmed().isEmpty() && !F.CodCli.trimmed().isEmpty()) {
        c.Add(QStringLiteral("AND EQP.FILCLI = :FILCLI"));
        c.Add(QStringLiteral("AND EQP.CODCLI = :CODCLI"));
        c.Parametro(QStringLiteral("FILCLI"), F.FilCli);
        c.Parametro(QStringLiteral("CODCLI"), F.CodCli);
    }
    // Tipo switched on without a key does not filter either.
    if (F.Tipo && !(F.FilTeq + F.SeqTeq).trimmed().isEmpty()) {
        if (F.Componentes) {
            // the type and every type below it; the key is one of the tree's own, quoted as a value
            const bool oracle = ObtemTipoBanco() == TTipoBanco::tbOracle;
            // The tree is matched on branch and number joined together, so "01" and "25" become
            // '0125' on both sides of the IN. The first argument takes a leading comma on Oracle
            // and a blank elsewhere.
            const QString arvore =
                MontaSQLArvore(oracle ? QStringLiteral(",CODFIL||SEQUEN") : QStringLiteral(" CODFIL||SEQUEN"),
                               QStringLiteral("TT_TEQ"), QStringLiteral("CODFIL||SEQUEN"),
                               QStringLiteral("FILTEQ||SEQTEQ"), QuotedStr(F.FilTeq + F.SeqTeq), true);
            c.Add(QStringLiteral("AND EQP.FILTEQ||EQP.SEQTEQ IN (SELECT codigo FROM (") + arvore +
                  QStringLiteral(") TAB)"));
        } else {
            c.Add(QStringLiteral("AND EQP.FILTEQ = :FILTEQ"));
            c.Add(QStringLiteral("AND EQP.SEQTEQ = :SEQTEQ"));
            c.Parametro(QStringLiteral("FILTEQ"), F.FilTeq);
            c.Parametro(QStringLiteral("SEQTEQ"), F.SeqTeq);
        }
    }
    qr_buseqp.Close();
    qr_buseqp.SetConnection(Conexao());
    c.AplicaEm(qr_buseqp);
    qr_buseqp.Open();
    // An empty search closes the query, so true is the sign that there are rows open to show.
    if (qr_buseqp.IsEmpty()) {
        qr_buseqp.Close();
        return false;
    }
    return true;
}

bool TdmBusEqui::NomeCliente(const QString& FilCli, const QString& CodCli, QString& Nome) {
    auto q =
        AbreConsulta(Conexao(),
                     {QStringLiteral("SELECT FILCLI, CODCLI, NOMCLI"), QStringLiteral("FROM TT_CLI"),
                      QStringLiteral(" WHERE FILCLI  = :FILCLI"), QStringLiteral("AND CODCLI  = :CODCLI")},
                     {{QStringLiteral("FILCLI"), FilCli}, {QStringLiteral("CODCLI"), CodCli}});
    // Nome keeps the value it came with when the customer is not found.
    if (q->IsEmpty()) return false;
    Nome = q->FieldByName(QStringLiteral("NOMCLI"))->AsString();
    return true;
}
