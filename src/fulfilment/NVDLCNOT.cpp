/*
 * Finds invoices by any mix of ticked filters and answers small questions about them.
 * ValidaFiltrosNota comes first, since it completes the period and refuses values that
 * ComandoPesquisa later uses without checking again. For the nature filter the caller turns the
 * chosen name into a code with CodigoNatureza and hands it to Pesquisa. ComandoPesquisa builds the
 * text and the list of values without touching the database, and Pesquisa binds them and opens
 * qr_DinLocalizaNF. ContaNotas works apart from the search, on one complete document key.
 */
#include "fulfilment/NVDLCNOT.h"

#include "foundation/NVUFuncoes.h"
#include "platform/SysUtils.h"

TdmLocalizaNF* dmLocalizaNF = nullptr;

// CRO is not part of the test, because ContaNotas is what fills it in.
bool TChaveNotaFiscal::Completa() const {
    for (const QString* p : {&Filial, &Serie, &ECF, &Nota})
        if (p->trimmed().isEmpty()) return false;
    return true;
}

// Not the opposite of Completa: a key with only some of its parts filled is neither complete nor
// empty.
bool TChaveNotaFiscal::Vazia() const {
    return (Filial + Serie + ECF + Nota).trimmed().isEmpty();
}

// Looks at the ticks only, not at the values behind them. A new filter has to be added here as
// well as in ValidaFiltrosNota and ComandoPesquisa.
bool TFiltrosNota::AlgumMarcado() const {
    return Cliente || Documento || Periodo || Vendedor || Natureza || Valor || AvulsoIniCom || AvulsoContem ||
           CartaCorrecao || TipoEmissao || SerieSat || NumeroSat || Sefaz;
}

namespace {

// False for text such as "12a", for a number too large for 64 bits and for blank text; the callers
// test for blank first so that it gets a message of its own.
bool Inteiro(const QString& Texto) {
    bool ok = false;
    Texto.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// Returns the message of the first failed check, so the order of the checks decides what the user
// sees first; an empty string means the filters can be used. f is changed when the period has no
// end date, so the search must receive this same object.
QString ValidaFiltrosNota(TFiltrosNota& f, const QDate& Hoje) {
    if (f.Periodo) {
        // Filled in before the comparison below, so a start date later than Hoje is refused even
        // when the end was left blank.
        if (!f.PerFim.isValid()) f.PerFim = Hoje;
        if (!f.PerIni.isValid()) return QStringLiteral("Selecione a data inicial do campo período!");
        if (f.PerIni > f.PerFim)
            return QStringLiteral("Data inicial do campo período não pode ser maior que a final!");
    }
    if (f.Vendedor && f.ChaveVendedor.trimmed().isEmpty()) return QStringLiteral("Selecione um vendedor.");
    const bool ini = !f.CodAvuIniCom.trimmed().isEmpty(), contem = !f.CodAvuContem.trimmed().isEmpty();
    // With both code filters ticked, one filled value is enough, and ComandoPesquisa leaves out
    // the blank one. With a single one ticked, its own value is required.
    if ((f.AvulsoIniCom && f.AvulsoContem && !ini && !contem) ||
        (f.AvulsoIniCom && !f.AvulsoContem && !ini) || (f.AvulsoContem && !f.AvulsoIniCom && !contem))
        return QStringLiteral("Informe o código do Título Avulso!");
    if (f.SerieSat) {
        if (f.SatSer.trimmed().isEmpty()) return QStringLiteral("Informe a série do SAT.");
        if (!Inteiro(f.SatSer)) return QStringLiteral("Série do SAT deve conter apenas números.");
    }
    if (f.NumeroSat) {
        if (f.SatCfe.trimmed().isEmpty()) return QStringLiteral("Informe o número do CF-e-SAT.");
        if (!Inteiro(f.SatCfe)) return QStringLiteral("Número do CF-e-SAT deve conter apenas números.");
    }
    if (f.Valor) {
        double ini = 0, fim = 0;
        // ComandoPesquisa converts these same texts again and ignores the result, so text that is
        // not a number has to be stopped here.
        if (!TryStrToFloat(f.ValIni.trimmed(), ini) || !TryStrToFloat(f.ValFim.trimmed(), fim))
            return QStringLiteral("Preencha corretamente os valores!");
        if (ini > fim) return QStringLiteral("O Valor inicial não pode ser maior que o final!");
    }
    if (f.Natureza && f.Nature.trimmed().isEmpty()) return QStringLiteral("Selecione uma natureza.");
    // A negative Emissao means nothing chosen; ComandoPesquisa turns 1 into "T" and any other
    // value into "F".
    if (f.TipoEmissao && f.Emissao < 0) return QStringLiteral("Selecione o tipo de emissão.");
    if (f.Sefaz && f.FlgNfe.isEmpty()) return QStringLiteral("Selecione uma das Situaçãos no SEFAZ.");
    return QString();
}

// True when branch, series and ECF are given without a number, which asks for every invoice of
// that series. The other filters are not considered, even if they would narrow the result.
bool PesquisaDemorada(const TFiltrosNota& f) {
    return f.Documento && !f.FilDoc.trimmed().isEmpty() && !f.SerDoc.trimmed().isEmpty() &&
           !f.EcfDoc.trimmed().isEmpty() && f.NumDoc.trimmed().isEmpty();
}

TdmLocalizaNF::TdmLocalizaNF(TCustomConnection* Db) : db_(Db) {
    qr_DinLocalizaNF.Name = QStringLiteral("qr_DinLocalizaNF");
    qr_Parceiro.Name = QStringLiteral("qr_Parceiro");
    qr_Parceiro.SQL.Assign(
        QStringList{QStringLiteral("SELECT DISTINCT FILCLI, CODCLI, NOMCLI, ULTNOM FROM TT_CLI"),
                    QStringLiteral(" WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI")});
    qr_Natureza.Name = QStringLiteral("qr_Natureza");
    qr_Conta.Name = QStringLiteral("qr_Conta");
    // CNT_RO is stored as text: a blank one becomes null through NULLIF, then '0', then the
    // integer 0. With no GROUP BY the statement returns one row even when no invoice matches, so
    // ContaNotas can read QUANTI without testing for an empty result.
    qr_Conta.SQL.Assign(QStringList{
        QStringLiteral("SELECT MIN(CAST(COALESCE(NULLIF(TRIM(CNT_RO), ''), '0') AS INTEGER)) AS CNT_RO,"
                       " COUNT(*) AS QUANTI"),
        QStringLiteral("  FROM TT_VEN"),
        QStringLiteral(
            " WHERE CODFIL = :CODFIL AND SERNOT = :CODSER AND NUMECF = :NUMECF AND NUMNOT = :NUMNOT")});
}

TdmLocalizaNF::~TdmLocalizaNF() {
    if (dmLocalizaNF == this) dmLocalizaNF = nullptr;
}

TCustomConnection* TdmLocalizaNF::Conexao() const {
    if (db_) return db_;
    if (TDatabase* d = Session().FirstDatabase()) return d;
    throw Exception(QStringLiteral("Não há conexão com o banco de dados."));
}

// An incomplete key gives 0 without running the query, the same answer as a key that matches
// nothing.
int TdmLocalizaNF::ContaNotas(TChaveNotaFiscal& Chave) {
    if (!Chave.Completa()) return 0;
    qr_Conta.Close();
    qr_Conta.SetConnection(Conexao());
    qr_Conta.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Chave.Filial);
    qr_Conta.ParamByName(QStringLiteral("CODSER"))->SetAsString(Chave.Serie.trimmed());
    qr_Conta.ParamByName(QStringLiteral("NUMECF"))->SetAsString(Chave.ECF);
    qr_Conta.ParamByName(QStringLiteral("NUMNOT"))->SetAsString(Chave.Nota);
    qr_Conta.Open();
    const int n = qr_Conta.FieldByName(QStringLiteral("QUANTI"))->AsInteger();
    // CRO is taken only from a single match. With several, MIN would pick one of them arbitrarily,
    // so Chave stays as it was and the caller has to decide from the count.
    if (n == 1) Chave.CRO = qr_Conta.FieldByName(QStringLiteral("CNT_RO"))->AsInteger();
    qr_Conta.Close();
    return n;
}

QString TdmLocalizaNF::CodigoNatureza(const QString& Nature) {
    qr_Natureza.Close();
    qr_Natureza.SetConnection(Conexao());
    qr_Natureza.SQL.Assign(QStringList{QStringLiteral("SELECT CODTAB FROM TD_NAT WHERE NATURE = :NATURE")});
    qr_Natureza.ParamByName(QStringLiteral("NATURE"))->SetAsString(Nature);
    qr_Natureza.Open();
    // Raising here keeps an unknown name from reaching the search as an empty code, which the
    // numeric cast there could not use.
    if (qr_Natureza.IsEmpty()) throw Exception(QStringLiteral("Natureza não encontrada: ") + Nature);
    const QString codigo = qr_Natureza.FieldByName(QStringLiteral("CODTAB"))->AsString();
    qr_Natureza.Close();
    return codigo;
}

// CodNat matters only while the nature filter is ticked. Valores may be null when just the text is
// wanted. The joins are inner, so an invoice whose seller, client or nature has no row is not
// listed.
QStringList TdmLocalizaNF::ComandoPesquisa(const TFiltrosNota& f, const QString& CodNat,
                                           std::vector<std::pair<QString, QString>>* Valores) {
    QStringList sql{
        QStringLiteral(
            "SELECT VEN.CODFIL, VEN.SEQUEN, VEN.NUMECF, RPAD(VEN.SERNOT, 2) AS CODSER, VEN.NUMNOT,"),
        QStringLiteral(
            "       CAST(COALESCE(NULLIF(TRIM(VEN.CNT_RO), ''), '0') AS INTEGER) AS CNT_RO, VEN.DATHOR,"),
        QStringLiteral(
            "       VEN.VLRLIQ, VEN.VLRNOT, VEN.FLGEST, VEN.FILCLI, VEN.CODCLI, VEN.FILVEN, VEN.CODVEN,"),
        QStringLiteral(
            "       CAST(DescricaoDominio('VEN','FLGNFE', VEN.FLGNFE) AS VARCHAR(30)) AS SITUACAO, "),
        QStringLiteral("       USU.APEUSU, CLI.NOMCLI, NAT.NATURE "),
        QStringLiteral("  FROM TT_VEN VEN"),
        QStringLiteral(" INNER JOIN TT_USU USU ON USU.FILUSU = VEN.FILVEN AND USU.CODUSU = VEN.CODVEN"),
        QStringLiteral(" INNER JOIN TT_CLI CLI ON CLI.FILCLI = VEN.FILCLI AND CLI.CODCLI = VEN.CODCLI"),
        QStringLiteral(" INNER JOIN TD_NAT NAT ON NAT.CODTAB = VEN.NATURE"),
        QStringLiteral(" WHERE 1=1           ")};
    std::vector<std::pair<QString, QString>> v;
    // Keeps text and value in step: a condition left out also leaves out its parameter, so
    // Pesquisa never binds a name the statement lacks.
    const auto cond = [&](bool Marcado, const QString& Linha, const char* Nome, const QString& Valor) {
        if (!Marcado) return;
        sql << Linha;
        v.push_back({QLatin1String(Nome), Valor});
    };
    // Each part of the document key counts on its own, so branch and number alone are a valid
    // search.
    if (f.Documento) {
        cond(!f.FilDoc.trimmed().isEmpty(), QStringLiteral("   AND VEN.CODFIL = :FILDOC"), "FILDOC",
             f.FilDoc);
        cond(!f.SerDoc.trimmed().isEmpty(), QStringLiteral("   AND VEN.SERNOT = :SERDOC"), "SERDOC",
             f.SerDoc.trimmed());
        // ECF is stored with zeros and the number with spaces on the left: "1" is searched as
        // "001", and "123" as three spaces and "123".
        cond(!f.EcfDoc.trimmed().isEmpty(), QStringLiteral("   AND VEN.NUMECF = :ECFDOC"), "ECFDOC",
             PreencheEsquerda(f.EcfDoc.trimmed(), QLatin1Char('0'), 3));
        cond(!f.NumDoc.trimmed().isEmpty(), QStringLiteral("   AND VEN.NUMNOT = :NUMDOC"), "NUMDOC",
             PreencheEsquerda(f.NumDoc.trimmed(), QLatin1Char(' '), 6));
    }
    if (f.Periodo) {
        sql << QStringLiteral(
            "   AND VEN.DATHOR BETWEEN CAST(:PERINI AS TIMESTAMP) AND CAST(:PERFIM AS TIMESTAMP)");
        // The zeros, nines and colons are not date format codes and are copied as they stand. From
        // 3 to 5 May the limits become 00:00:00 of day 3 and 23:59:59 of day 5, so sales made
        // during the last day are included.
        v.push_back({QStringLiteral("PERINI"), f.PerIni.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))});
        v.push_back({QStringLiteral("PERFIM"), f.PerFim.toString(QStringLiteral("yyyy-MM-dd 23:59:59"))});
    }
    cond(f.TipoEmissao, QStringLiteral("   AND VEN.FLGEXT = :FLGEXT"), "FLGEXT",
         f.Emissao == 1 ? QStringLiteral("T") : QStringLiteral("F"));
    cond(f.Natureza, QStringLiteral("   AND VEN.NATURE = CAST(:CODNAT AS NUMERIC)"), "CODNAT", CodNat);
    cond(f.Sefaz, QStringLiteral("   AND VEN.FLGNFE = :FLGNFE"), "FLGNFE", f.FlgNfe);
    // The seller key is cut by position, so it must keep its full width: "001023" gives branch
    // "001" and code "023".
    cond(f.Vendedor, QStringLiteral("   AND VEN.FILVEN = :FILVEN"), "FILVEN", f.ChaveVendedor.left(3));
    cond(f.Vendedor, QStringLiteral("   AND VEN.CODVEN = :CODVEN"), "CODVEN", f.ChaveVendedor.mid(3, 3));
    // A ticked client with only one half of its key adds no condition at all, and no message
    // refuses it.
    const bool cliente = f.Cliente && !f.FilCli.trimmed().isEmpty() && !f.CodCli.trimmed().isEmpty();
    cond(cliente, QStringLiteral("   AND VEN.FILCLI = :FILCLI"), "FILCLI", f.FilCli);
    cond(cliente, QStringLiteral("   AND VEN.CODCLI = :CODCLI"), "CODCLI",
         PreencheEsquerda(f.CodCli.trimmed(), QLatin1Char(' '), 6));
    if (f.Valor) {
        double ini = 0, fim = 0;
        TryStrToFloat(f.ValIni.trimmed(), ini);
        TryStrToFloat(f.ValFim.trimmed(), fim);
        // QString::number writes a point as the decimal mark whatever the locale, which is what
        // the SQL cast expects: 10.5 is bound as "10.50".
        cond(true, QStringLiteral("   AND VEN.VLRLIQ >= CAST(:VALINI AS NUMERIC)"), "VALINI",
             QString::number(ini, 'f', 2));
        cond(true, QStringLiteral("   AND VEN.VLRLIQ <= CAST(:VALFIM AS NUMERIC)"), "VALFIM",
             QString::number(fim, 'f', 2));
    }
    // The typed code is turned to upper case but the column is not, so this matches codes stored
    // in upper case: "ab1" is searched as "AB1%".
    cond(f.AvulsoIniCom && !f.CodAvuIniCom.trimmed().isEmpty(),
         QStringLiteral("   AND VEN.CODAVU LIKE :AVUINI"), "AVUINI",
         f.CodAvuIniCom.trimmed().toUpper() + QLatin1Char('%'));
    cond(f.AvulsoContem && !f.CodAvuContem.trimmed().isEmpty(),
         QStringLiteral("   AND VEN.CODAVU LIKE :AVUCON"), "AVUCON",
         QLatin1Char('%') + f.CodAvuContem.trimmed().toUpper() + QLatin1Char('%'));
    // Fixes FLGNFE to '1' itself, so combined with the Sefaz filter on another state it finds
    // nothing. EXISTS keeps an invoice with several rows in TT_CEE from being listed more than
    // once.
    if (f.CartaCorrecao)
        sql << QStringLiteral("   AND VEN.FLGNFE = '1' AND EXISTS (SELECT 1 FROM TT_CEE CEE"
                              " WHERE CEE.FILVEN = VEN.CODFIL AND CEE.SEQVEN = VEN.SEQUEN)");
    cond(f.SerieSat, QStringLiteral("   AND VEN.SATSER = CAST(:SATSER AS NUMERIC)"), "SATSER",
         f.SatSer.trimmed());
    cond(f.NumeroSat, QStringLiteral("   AND VEN.SATCFE = CAST(:SATCFE AS NUMERIC)"), "SATCFE",
         f.SatCfe.trimmed());
    // Added once, whether one or both of the SAT filters are ticked.
    if (f.SerieSat || f.NumeroSat) sql << QStringLiteral("   AND VEN.MODNOT = '59'");
    // a complete order: the rows come page by page
    sql << (f.Ordem == 1
                ? QStringLiteral(" ORDER BY VEN.CODFIL, VEN.NUMECF, VEN.SERNOT, VEN.NUMNOT, VEN.SEQUEN")
                : QStringLiteral(" ORDER BY VEN.DATHOR DESC, VEN.CODFIL, VEN.SEQUEN"));
    if (Valores) *Valores = v;
    return sql;
}

// Expects filters that ValidaFiltrosNota has accepted. The statement is assigned before the values
// because its parameters differ from one search to the next.
void TdmLocalizaNF::Pesquisa(const TFiltrosNota& f, const QString& CodNat) {
    std::vector<std::pair<QString, QString>> v;
    const QStringList sql = ComandoPesquisa(f, CodNat, &v);
    qr_DinLocalizaNF.Close();
    qr_DinLocalizaNF.SetConnection(Conexao());
    qr_DinLocalizaNF.SQL.Assign(sql);
    qr_DinLocalizaNF.LinhasPorPagina = 100;
    for (const auto& [nome, valor] : v)
        qr_DinLocalizaNF.ParamByName(nome)->SetAsString(valor);
    qr_DinLocalizaNF.Open();
}

// The code is bound without the padding that ComandoPesquisa applies, so it must come in its
// stored form.
void TdmLocalizaNF::AbreParceiro(const QString& FilCli, const QString& CodCli) {
    qr_Parceiro.Close();
    qr_Parceiro.SetConnection(Conexao());
    qr_Parceiro.ParamByName(QStringLiteral("FILCLI"))->SetAsString(FilCli);
    qr_Parceiro.ParamByName(QStringLiteral("CODCLI"))->SetAsString(CodCli);
    qr_Parceiro.Open();
}

namespace {

// Uses a query of its own, so filling a list does not disturb the data sets of the module. A null
// Codigo gives the text alone; otherwise text and code are joined by a tab, the text trimmed and
// the code left as read.
QStringList Linhas(TCustomConnection* Db, const QString& Sql, const char* Texto, const char* Codigo) {
    TQuery q;
    q.SetConnection(Db);
    q.SQL.Assign(QStringList{Sql});
    q.Open();
    QStringList l;
    for (q.First(); !q.Eof(); q.Next()) {
        QString item = q.FieldByName(QLatin1String(Texto))->AsString().trimmed();
        if (Codigo) item += QLatin1Char('\t') + q.FieldByName(QLatin1String(Codigo))->AsString();
        l << item;
    }
    return l;
}

} // namespace

// The part after the tab is the value FlgNfe needs, since ComandoPesquisa compares it directly
// with VEN.FLGNFE.
QStringList TdmLocalizaNF::SituacoesSefaz() {
    return Linhas(
        Conexao(),
        QStringLiteral("SELECT DESDOM, CODCHR FROM TT_DOM WHERE CODARQ = 'VEN' AND NOMCPO = 'FLGNFE'"
                       " ORDER BY CODCHR"),
        "DESDOM", "CODCHR");
}

// Only the names are returned; CodigoNatureza later finds the code for the chosen one.
QStringList TdmLocalizaNF::Naturezas() {
    return Linhas(Conexao(), QStringLiteral("SELECT CODTAB, NATURE FROM TD_NAT ORDER BY NATURE"), "NATURE",
                  nullptr);
}
