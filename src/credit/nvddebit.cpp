/*
 * Builds the debt picture of one customer: several lists and the totals drawn from them.
 * AbreCliente has to find the customer first, because his row decides, through Criterio and
 * CondicaoCliente, how the lists other than the cash sales are narrowed. Pesquisa then composes
 * the SQL of each list, opens it through Abre, adds it up with Soma and leaves the query open for
 * display. MostraItens follows the current invoice to its debits, and FechaResultados drops the
 * lists but keeps the customer. Values travel beside the SQL text in a TValoresSQL and are bound
 * by name.
 */
#include "credit/nvddebit.h"

#include "foundation/NVUFNGER.h"
#include "platform/SysUtils.h"

TdmDebitos* dmDebitos = nullptr;

namespace {

// The conditions of a date filter: one per row that has a bound on, its bounds joined by AND,
// the rows by OR, as " AND (...)"; the dates go bound.
QString CondicaoDatas(const std::vector<TFaixaDatas>& Filtro, const QString& Prefixo, TValoresSQL& Valores) {
    // A row on DATHOR from 1 to 31 January with prefix FAT gives " AND ((DATHOR >= :FAT1 AND
    // DATHOR <= :FAT2))". The counter runs on through all rows, so no parameter name repeats, and
    // the prefix keeps them apart from the CLI_ names of CondicaoCliente.
    QStringList linhas;
    int n = 0;
    for (const TFaixaDatas& f : Filtro) {
        if (!f.UsaDe && !f.UsaAte) continue;
        // A bound counts only when it is switched on and its date is valid. With one valid and one
        // invalid date the row keeps just the valid bound.
        const bool temDe = f.UsaDe && f.De.isValid();
        const bool temAte = f.UsaAte && f.Ate.isValid();
        QDateTime ate = f.Ate;
        // An end date with a time of its own is left as given; only midnight is stretched to
        // 23:59:59. Without this, sales made during the last day would fall outside.
        if (temAte && ate.time() == QTime(0, 0)) ate.setTime(QTime(23, 59, 59)); // the whole last day
        // Compared after the stretch, so a range that starts at 08:00 and ends on the same day at
        // midnight is still in order.
        if (temDe && temAte && ate < f.De)
            throw Exception(QStringLiteral("As datas devem estar em ordem cronológica em ") + f.Titulo);
        QStringList partes;
        if (temDe) {
            const QString p = QStringLiteral("%1%2").arg(Prefixo).arg(++n);
            partes << f.Expressao + QStringLiteral(" >= :") + p;
            Valores.emplace_back(p, f.De);
        }
        if (temAte) {
            const QString p = QStringLiteral("%1%2").arg(Prefixo).arg(++n);
            partes << f.Expressao + QStringLiteral(" <= :") + p;
            Valores.emplace_back(p, ate);
        }
        // Reached when a bound is on but no date is valid: the row then asks for records whose
        // column is empty.
        if (partes.isEmpty()) partes << f.Expressao + QStringLiteral(" IS NULL");
        linhas << QLatin1Char('(') + partes.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    // No row with a bound on means no condition at all; an empty pair of parentheses would be
    // invalid SQL.
    if (linhas.isEmpty()) return QString();
    return QStringLiteral(" AND (") + linhas.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Adds up a column over the whole list, or over the rows for which Conta, called with the cursor
// on the row, answers true. It ends on the first row, and Pesquisa relies on that: the MostraItens
// call that follows shows the debits of the first invoice. A closed query gives 0.
double Soma(TQuery& q, const char* Campo, const std::function<bool()>& Conta = {}) {
    double s = 0;
    if (!q.Active()) return s;
    q.DisableControls();
    for (q.First(); !q.Eof(); q.Next())
        if (!Conta || Conta()) s += q.FieldByName(QLatin1String(Campo))->AsFloat();
    q.First();
    q.EnableControls();
    return s;
}

QString SoDigitos(const QString& s) {
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}

} // namespace

// Only the customer and the two detail queries have fixed SQL, the details sharing one text. The
// other lists get theirs in Pesquisa, since it depends on the customer and the filters.
TdmDebitos::TdmDebitos(TCustomConnection* Db) : db_(Db) {
    for (const char* l : {"SELECT FILCLI,CODCLI,NOMCLI,ULTNOM, ESTRAN,", "SUBSTR(NUMDOC,1,8) AS NUMDOC_PAR,",
                          "NUMDOC", "FROM TT_CLI", "WHERE FILCLI = :FILCLI", "AND CODCLI = :CODCLI"})
        qr_Cliente.SQL.Add(QLatin1String(l));
    for (TQuery* q : {&qr_DetFatPago, &qr_DetFatAbertos})
        for (const char* l :
             {"select deb.datope,", "       deb.placas,", "       deb.nommot,", "       deb.qtdlit,",
              "       deb.qtd_km,", "       deb.vlrlan,", "       deb.origem,", "       deb.destin,",
              "       deb.nomfil,", "       deb.cupfis,", "       deb.tipdeb", "from tv_deb_ccc  deb",
              "where deb.filfat = :codfil", "and deb.seqfat =  :sequen", "order by datope"})
            q->SQL.Add(QLatin1String(l));
    // The cast holds because DataSets returns nothing but TQuery members; a data set of another
    // type added there would break this loop.
    for (TDataSet* d : DataSets()) {
        auto* q = static_cast<TQuery*>(d);
        q->DatabaseName = QStringLiteral("Geral");
        q->SetConnection(Conexao());
    }
}

TCustomConnection* TdmDebitos::Conexao() const {
    return db_ ? db_ : Session().FirstDatabase();
}

std::vector<TDataSet*> TdmDebitos::DataSets() {
    return {&qr_Cliente,  &qr_FatPago, &qr_FatAberto, &qr_NaoFat,     &qr_AVista_A,     &qr_AVista_Q,
            &qr_AVista_C, &qr_Cheques, &qr_Limite,    &qr_DetFatPago, &qr_DetFatAbertos};
}

// A customer not found leaves the query closed, and Pesquisa takes the closed query as its sign to
// return zero totals.
bool TdmDebitos::AbreCliente(const QString& Filial, const QString& Codigo) {
    qr_Cliente.Close();
    qr_Cliente.SetConnection(Conexao());
    qr_Cliente.ParamByName(QStringLiteral("FILCLI"))->SetAsString(Filial);
    qr_Cliente.ParamByName(QStringLiteral("CODCLI"))->SetAsString(Codigo);
    qr_Cliente.Open();
    if (qr_Cliente.IsEmpty()) {
        qr_Cliente.Close();
        return false;
    }
    return true;
}

void TdmDebitos::FechaCliente() {
    qr_Cliente.Close();
}

// Tests for 'T' alone, so an ESTRAN with some other value is not foreign here, although Criterio
// matches such a customer by key as well.
bool TdmDebitos::Estrangeiro() const {
    return qr_Cliente.Active() &&
           qr_Cliente.FieldByName(QStringLiteral("ESTRAN"))->AsString().trimmed() == QLatin1String("T");
}

// Needs qr_Cliente open. Anything but ESTRAN 'F' with a document falls back to the partner key,
// the one match that does not rely on the document.
TdmDebitos::TCriterio TdmDebitos::Criterio(bool SoEsteDocumento) const {
    const QString estran = qr_Cliente.FieldByName(QStringLiteral("ESTRAN"))->AsString().trimmed();
    const QString documento = qr_Cliente.FieldByName(QStringLiteral("NUMDOC"))->AsString().trimmed();
    if (estran != QLatin1String("F") || documento.isEmpty()) return TCriterio::Chave;
    if (SoEsteDocumento) return TCriterio::Documento;
    // only a company's CNPJ has a root shared by its branches; a CPF is a person's whole number
    const QString digitos = SoDigitos(documento);
    // The document must be 14 bare digits. One stored with punctuation has 14 digits too but
    // differs from its digits, so it is matched whole: its first eight characters, as NUMDOC_PAR
    // cuts them, would not be the root.
    return digitos.size() == 14 && digitos == documento ? TCriterio::Raiz : TCriterio::Documento;
}

// Returns the text and adds the matching values to Valores, so the caller must use both in the
// same query. For a company whose document starts with 11222333 the condition is NUMDOC LIKE with
// the value "11222333%", which takes in its branches. Onde chooses the joining word: true for a
// query that has no WHERE yet.
QString TdmDebitos::CondicaoCliente(bool Onde, bool SoEsteDocumento, TValoresSQL& Valores) const {
    const QString juncao = Onde ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    switch (Criterio(SoEsteDocumento)) {
    case TCriterio::Chave:
        Valores.emplace_back(QStringLiteral("CLI_FIL"),
                             qr_Cliente.FieldByName(QStringLiteral("FILCLI"))->AsString());
        Valores.emplace_back(QStringLiteral("CLI_COD"),
                             qr_Cliente.FieldByName(QStringLiteral("CODCLI"))->AsString());
        return juncao + QStringLiteral("FILCLI = :CLI_FIL AND CODCLI = :CLI_COD");
    case TCriterio::Raiz:
        Valores.emplace_back(QStringLiteral("CLI_DOC"),
                             qr_Cliente.FieldByName(QStringLiteral("NUMDOC_PAR"))->AsString().trimmed() +
                                 QLatin1Char('%'));
        return juncao + QStringLiteral("NUMDOC LIKE :CLI_DOC");
    case TCriterio::Documento:
        break;
    }
    Valores.emplace_back(QStringLiteral("CLI_DOC"),
                         qr_Cliente.FieldByName(QStringLiteral("NUMDOC"))->AsString().trimmed());
    return juncao + QStringLiteral("NUMDOC = :CLI_DOC");
}

// Replaces the SQL of q, binds by name and opens. The lowercase valores are the parameters, while
// Valores names the money columns to format; each of those must be in the SELECT. Formatting waits
// for Open because it looks the columns up in the new result.
void TdmDebitos::Abre(TQuery& q, const QStringList& sql, const TValoresSQL& valores,
                      std::initializer_list<const char*> Valores) {
    q.Close();
    q.SetConnection(Conexao());
    q.SQL.Clear();
    for (const QString& l : sql)
        q.SQL.Add(l);
    for (const auto& [nome, valor] : valores)
        q.ParamByName(nome)->SetValue(valor);
    q.Open();
    for (const char* c : Valores)
        FormataCampoNumerico(q.FieldByName(QLatin1String(c)), 12, 2, true);
}

// The date filters reach only paid invoices and settled or cancelled cash sales. None of these
// enters TTotaisDebito::Total, so changing a filter does not change the debt. A row with its dates
// out of order raises midway, after earlier lists may have been reopened.
TTotaisDebito TdmDebitos::Pesquisa(const TPesquisaDebitos& P) {
    TTotaisDebito t;
    if (!qr_Cliente.Active()) return t;
    const QString ordemFatura = P.PorTipo ? QStringLiteral(" ORDER BY TIPO, DATHOR, CODFIL, SEQUEN, DOCUME")
                                          : QStringLiteral(" ORDER BY DATHOR, CODFIL, SEQUEN, DOCUME");
    const QString colunasFatura = QStringLiteral(
        "SELECT CODFIL, SEQUEN, DOCUME, DATHOR, VLRLAN, DATVEN, STATUS, PAGAME, TIPO, MEIOPG, VLRFAT, "
        "APEUSU, NUMDOC");
    // 1. paid invoices
    {
        TValoresSQL v;
        QStringList sql{colunasFatura + QStringLiteral(", VLRPGT, COMPLE"), QStringLiteral("FROM TV_DEB_FAT"),
                        QStringLiteral("WHERE TRIM(STATUS)='PAGO'")};
        sql << CondicaoCliente(false, P.SoEsteDocumento, v)
            << CondicaoDatas(P.FiltroFaturados, QStringLiteral("FAT"), v) << ordemFatura;
        Abre(qr_FatPago, sql, v, {"VLRLAN", "VLRFAT", "VLRPGT"});
        t.FatPago = Soma(qr_FatPago, "VLRPGT");
        MostraItens(qr_FatPago, qr_DetFatPago);
    }
    // 2. open invoices
    {
        TValoresSQL v;
        QStringList sql{colunasFatura + QStringLiteral(", COMPLE"), QStringLiteral("FROM TV_DEB_FAT"),
                        QStringLiteral("WHERE TRIM(STATUS)<>'PAGO'")};
        sql << CondicaoCliente(false, P.SoEsteDocumento, v) << ordemFatura;
        Abre(qr_FatAberto, sql, v, {"VLRLAN", "VLRFAT"});
        // The sign is turned so that a debit stored as -150 counts as 150 in the total; the debits
        // not invoiced are treated the same way.
        t.FatAbe = -Soma(qr_FatAberto, "VLRLAN");
        MostraItens(qr_FatAberto, qr_DetFatAbertos);
    }
    // 3. debits not invoiced
    {
        TValoresSQL v;
        QStringList sql{
            QStringLiteral("SELECT DATOPE, PLACAS, NOMMOT, QTDLIT, QTD_KM, VLRLAN, ORIGEM, DESTIN, NOMFIL, "
                           "CUPFIS, TIPDEB, PRXFAT, COMPLE, STATUS, NUMDOC"),
            QStringLiteral("FROM TV_DEB_CCC"), QStringLiteral("WHERE FILFAT IS NULL")};
        sql << CondicaoCliente(false, P.SoEsteDocumento, v)
            << (P.PorTipo ? QStringLiteral(" ORDER BY TIPDEB,DATOPE") : QStringLiteral(" ORDER BY DATOPE"));
        Abre(qr_NaoFat, sql, v, {"VLRLAN"});
        t.NaoFat = -Soma(qr_NaoFat, "VLRLAN");
    }
    // 4. cash sales, by the partner key
    {
        // The three lists differ only in state, use of the date filter and total, so one loop
        // serves them. Each entry points straight into t. Open sales skip the filter because they
        // are part of the debt.
        const struct {
            TQuery* q;
            const char* estado;
            bool datas;
            double* total;
        } vendas[] = {{&qr_AVista_A, "A", false, &t.VenAbe},
                      {&qr_AVista_Q, "Q", true, &t.VenQui},
                      {&qr_AVista_C, "C", true, &t.VenCan}};
        for (const auto& x : vendas) {
            TValoresSQL v{
                {QStringLiteral("FILCLI"), qr_Cliente.FieldByName(QStringLiteral("FILCLI"))->AsString()},
                {QStringLiteral("CODCLI"), qr_Cliente.FieldByName(QStringLiteral("CODCLI"))->AsString()}};
            QStringList sql{
                QStringLiteral(
                    "SELECT DATHOR, PLACAS, QTDLIT, VLRLAN, QTD_KM, CUPFIS, STATUS, NOMFIL, MEIOPG"),
                QStringLiteral("FROM TV_NAO_CCC"), QStringLiteral("WHERE FILCLI = :FILCLI"),
                QStringLiteral("AND CODCLI = :CODCLI"),
                QStringLiteral("AND FLGEST = '%1'").arg(QLatin1String(x.estado))};
            if (x.datas) sql << CondicaoDatas(P.FiltroAVista, QStringLiteral("AVI"), v);
            sql << QStringLiteral("ORDER BY DATHOR DESC, CUPFIS");
            Abre(*x.q, sql, v, {"VLRLAN"});
            *x.total = Soma(*x.q, "VLRLAN");
        }
    }
    // 5. cheques, one row per cheque; none for a foreign customer
    {
        TValoresSQL v;
        // MIN with GROUP BY folds the rows of a cheque into one, so its value counts once: a
        // cheque of 500 that appears on three rows adds 500 and not 1500.
        QStringList sql{QStringLiteral("SELECT MIN(FLGEST) AS FLGEST,"), QStringLiteral("CHEQUE,"),
                        QStringLiteral("MIN(NUMDOC) AS NUMDOC, MIN(DATVEN) AS DATVEN, MIN(VLRCHE) AS VLRCHE, "
                                       "MIN(PORTAD) AS PORTAD, MIN(DATOPE) AS DATOPE, MIN(NUMDEP) AS NUMDEP, "
                                       "MIN(ALINEA) AS ALINEA, MIN(FILIAL) AS FILIAL, MIN(NUMECF) AS NUMECF, "
                                       "MIN(PAGAME) AS PAGAME"),
                        QStringLiteral("FROM TV_CHR_PEN")};
        // A condition that is never true still opens the query with all its columns, so the
        // formatting and the two sums below work on an empty list.
        sql << (Estrangeiro() ? QStringLiteral("WHERE 1 = 0") : CondicaoCliente(true, P.SoEsteDocumento, v))
            << QStringLiteral("GROUP BY CHEQUE") << QStringLiteral("ORDER BY MIN(DATVEN), CHEQUE");
        Abre(qr_Cheques, sql, v, {"VLRCHE"});
        auto devolvido = [this] {
            return qr_Cheques.FieldByName(QStringLiteral("FLGEST"))->AsString().trimmed() ==
                   QLatin1String("Devolvido");
        };
        t.CheDev = Soma(qr_Cheques, "VLRCHE", devolvido);
        // Whatever is not 'Devolvido' counts as pending, so the two sums together cover every
        // cheque listed, with none counted twice.
        t.ChePend = Soma(qr_Cheques, "VLRCHE", [&] { return !devolvido(); });
    }
    // 6. limits
    {
        TValoresSQL v;
        QStringList sql{
            QStringLiteral("SELECT DESCCC, LIMCCC, VSALDO, PLANO, PROFAT, PORTAD, CARENC, DESCON, OBSERV, "
                           "NUMDOC, NOMCLI"),
            QStringLiteral("FROM TV_LIM_CLI")};
        sql << CondicaoCliente(true, P.SoEsteDocumento, v) << QStringLiteral("ORDER BY NUMDOC, DESCCC");
        Abre(qr_Limite, sql, v, {"LIMCCC", "VSALDO"});
        // Sums the balance VSALDO, not the limit itself; it goes to a footer and stays out of the
        // debt.
        t.Limite = Soma(qr_Limite, "VSALDO");
    }
    return t;
}

// Reads the key from the row Fatura stands on, so it has to run again when that row changes. The
// invoice's CODFIL and SEQUEN are matched against filfat and seqfat of the debits. If Fatura is
// closed, Itens keeps what it had.
void TdmDebitos::MostraItens(TQuery& Fatura, TQuery& Itens) {
    if (!Fatura.Active()) return;
    Itens.Close();
    Itens.SetConnection(Conexao());
    Itens.ParamByName(QStringLiteral("codfil"))
        ->SetAsString(Fatura.FieldByName(QStringLiteral("CODFIL"))->AsString());
    Itens.ParamByName(QStringLiteral("sequen"))
        ->SetAsString(Fatura.FieldByName(QStringLiteral("SEQUEN"))->AsString());
    Itens.Open();
    FormataCampoNumerico(Itens.FieldByName(QStringLiteral("VLRLAN")), 12, 2, true);
}

// Leaves the customer open, so another Pesquisa can follow without AbreCliente.
void TdmDebitos::FechaResultados() {
    for (TDataSet* d : DataSets())
        if (d != &qr_Cliente) d->Close();
}
