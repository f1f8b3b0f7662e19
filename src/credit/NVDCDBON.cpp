/*
 * Redeems a partner's bonus balance either as a current-account credit or as products on a DAV.
 * The bonus rows must already be open in qrBonus, because both redemptions spend the rows held
 * there. GravaCredito and GravaResgateProdutos each work in one transaction: BaixaBonus spends
 * rows in the cache, the related records are prepared or written, and the bonus rows are sent near
 * the end, where a row redeemed meanwhile by another workstation makes everything fail.
 * GravaAjuste saves a single bonus entry through the same dataset, and FechaConsultas drops
 * whatever is still pending.
 */
#include "credit/NVDCDBON.h"

#include "credit/NVURegrasBonus.h"
#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUProximoCodigo.h"
#include "order/NVUConsultasPedido.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVUImpostosPedido.h"
#include "order/NVUNumeracaoPedido.h"
#include "platform/Connection.h"
#include "shell/NVUSessao.h"

#include <cmath>
#include <functional>

TdmResgateBonus* dmResgateBonus = nullptr;

namespace {

// Insert of the columns and, when Alteradas is given, the update of those columns for the row of
// the old key (and the extra condition).
void DefineAtualizacao(TUniUpdateSQL& u, const QString& Tabela, const QStringList& Inseridas,
                       const QStringList& Alteradas = {}, const QStringList& Chave = {},
                       const QString& Condicao = QString()) {
    // Each parameter bears its column's name, so CODFIL and SEQUEN give (CODFIL, SEQUEN) VALUES
    // (:CODFIL, :SEQUEN). The names go into the SQL text as they stand and must be fixed column
    // names.
    QStringList valores;
    for (const QString& c : Inseridas)
        valores << QLatin1Char(':') + c;
    u.InsertSQL.SetText(
        QStringLiteral("INSERT INTO %1 (%2)\nVALUES (%3)")
            .arg(Tabela, Inseridas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
    // Without columns to change no update statement is set, which is enough for the credit and
    // financial datasets: this code only appends to them.
    if (Alteradas.isEmpty()) return;
    // The key is compared with its value as read, not as edited. For TT_BON the condition comes to
    // CODFIL = :OLD_CODFIL AND SEQUEN = :OLD_SEQUEN AND DATRES IS NULL.
    QStringList sets, onde;
    for (const QString& c : Alteradas)
        sets << c + QStringLiteral(" = :") + c;
    for (const QString& c : Chave)
        onde << c + QStringLiteral(" = :OLD_") + c;
    if (!Condicao.isEmpty()) onde << Condicao;
    u.ModifySQL.SetText(
        QStringLiteral("UPDATE %1 SET %2\n WHERE %3")
            .arg(Tabela, sets.join(QStringLiteral(", ")), onde.join(QStringLiteral(" AND "))));
}

// Skipping empty parts means a doubled or trailing blank in a list does not produce an empty
// column name, which would break the generated SQL.
QStringList Colunas(const char* texto) {
    return QString::fromLatin1(texto).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Closing first makes Open run the query again with the new values. The SQL text has to be set
// before the call, because the parameters are looked up by name in it.
void Reabre(TCustomQuery& q, const TValoresSQL& valores) {
    q.Close();
    for (const auto& [nome, valor] : valores)
        q.ParamByName(nome)->SetValue(valor);
    q.Open();
}

// The bonus rows go back only as they were read: when another workstation spent or changed them
// in between, no row matches and the user is told so in place of the update's own failure.
void GravaLinhasBonus(TDataSet& qrBonus) {
    try {
        qrBonus.ApplyUpdates();
    } catch (const EConflitoEscrita&) {
        // The callers' catch blocks still see an exception and undo the rest of the work; only the
        // type and the text change. Other errors pass through as they are.
        throw EBonusOutraEstacao();
    }
}

} // namespace

// The text says the balance was read again, but raising the exception rereads nothing: whoever
// catches it has to call AtualizaSaldoBonus before showing it.
EBonusOutraEstacao::EBonusOutraEstacao()
    : Exception(
          QStringLiteral("Outra estação utilizou o bônus deste parceiro; nada foi gravado nesta. O saldo "
                         "foi lido novamente.")) {}

// Only describes the datasets: names, SQL, fields and update statements. No connection is set
// here, so the object can be built before there is a database; Liga attaches one when a query is
// about to be opened.
TdmResgateBonus::TdmResgateBonus(TCustomConnection* Db) : db_(Db) {
    qrCFG.Name = QStringLiteral("qrCFG");
    qrCFG.SQL.SetText(
        QStringLiteral("SELECT DIAS_BONUS, DATA_BONUS, VALOR_BON, VC_CODPGT, VC_FILPGT, CODPRE, "
                       "FILPRE, ARREDONDAM\n  FROM TT_CFG"));
    qrFilial.Name = QStringLiteral("qrFilial");
    qrFilial.SQL.SetText(QStringLiteral("SELECT UFLOJA FROM TD_FIL WHERE CODFIL = :CODFIL"));
    qrParceiro.Name = QStringLiteral("qrParceiro");
    qrParceiro.SQL.SetText(
        QStringLiteral("SELECT NOMCLI, ULTNOM, NUMDOC, FILCLI, CODCLI, MAXBON, CCCPRE, FLGTIP, "
                       "SIMPLE, SIGNAT, INSEST, FILGUI, CODGUI,\n"
                       "       FILVEN, CODVEN, ISENTO, TIPDOC, DETTIP, ENTISE\n"
                       "  FROM TT_CLI\n WHERE FILCLI = :FILPAR\n   AND CODCLI = :CODPAR"));
    qrEndereco.Name = QStringLiteral("qrEndereco");
    // The order by NUMEND matters beyond display: SomaTotaisDAV takes the customer's state from
    // the first row. The outer joins keep an address whose type or area code has no entry in the
    // lookup tables.
    qrEndereco.SQL.SetText(QStringLiteral("SELECT ENDE.*, DEND.DESEND, DARC.DESARC\n"
                                          "  FROM TT_END ENDE\n"
                                          "  LEFT OUTER JOIN TD_END DEND ON DEND.CODTAB = ENDE.TIPEND\n"
                                          "  LEFT OUTER JOIN TD_ARC DARC ON DARC.CODTAB = ENDE.CODARC\n"
                                          " WHERE ENDE.FILCLI = :FILCLI\n   AND ENDE.CODCLI = :CODCLI\n"
                                          "   AND ENDE.USA_NF = 'T'\n ORDER BY ENDE.NUMEND"));
    // Neither this query nor qrBonus gets its SQL here: AtualizaSaldoBonus and AbreBonus build the
    // text at each opening, with the validity condition as it stands then.
    qrSaldoBonus.Name = QStringLiteral("qrSaldoBonus");
    qrBonus.Name = QStringLiteral("qrBonus");
    // Changes wait in the cache until ApplyUpdates, so a redemption that spends several rows can
    // still be dropped with CancelUpdates. The insert list has no SEQUEN, so a new row does not
    // send one, and the update leaves HISTOR, FILVEN and SEQVEN as they were.
    qrBonus.CachedUpdates = true;
    qrBonus.SetUpdateObject(&UpdateBonus);
    // a row is consumed only while still unredeemed: another workstation's redemption makes the
    // update touch no row, and the whole operation fails
    DefineAtualizacao(
        UpdateBonus, QStringLiteral("TT_BON"),
        Colunas("CODFIL CODUSU FILCLI FILUSU CODCLI DATOPE VLRLAN FILREC SEQREC NUMPAR SUBPAR DUMMY "
                "DATRES FILCCC SEQCCC HISTOR FILVEN SEQVEN"),
        Colunas("CODUSU FILCLI FILUSU CODCLI DATOPE VLRLAN FILREC SEQREC NUMPAR SUBPAR DUMMY DATRES "
                "FILCCC SEQCCC"),
        Colunas("CODFIL SEQUEN"), QStringLiteral("DATRES IS NULL"));

    // Has fields but no SQL and no connection: it only holds the two amounts being typed, and
    // nothing in it is written to a table.
    qrResgateCC.Name = QStringLiteral("qrResgateCC");
    // a value the user types wrong is named by the caption the user reads
    TField* quantidade = qrResgateCC.AddField(QStringLiteral("QTDUTILIZADA"), TFieldType::ftFMTBcd);
    quantidade->DisplayLabel = QStringLiteral("Quantidade a utilizar");
    FormataCampoNumerico(quantidade, 12, 2);
    TField* credito = qrResgateCC.AddField(QStringLiteral("VLRCREDITO"), TFieldType::ftFMTBcd);
    credito->DisplayLabel = QStringLiteral("Valor do crédito");
    FormataCampoNumerico(credito, 12, 2);

    qrResgateCCC.Name = QStringLiteral("qrResgateCCC");
    // The condition 1 = 0 brings the columns of the table without any row, which is all an append
    // needs; qrFinanceiro is opened the same way.
    qrResgateCCC.SQL.SetText(QStringLiteral("SELECT *\n  FROM TT_CCC\n WHERE 1 = 0"));
    qrResgateCCC.CachedUpdates = true;
    qrResgateCCC.SetUpdateObject(&UpdateResgateCCC);
    DefineAtualizacao(
        UpdateResgateCCC, QStringLiteral("TT_CCC"),
        Colunas("CODFIL SEQUEN FILUSU CODUSU FILCLI CODCLI NUMDOC DATOPE VLRLAN DATFIS PORORI TIPLAN "
                "TIPCCC STATUS NUMECF"));
    qrFinanceiro.Name = QStringLiteral("qrFinanceiro");
    qrFinanceiro.SQL.SetText(QStringLiteral("SELECT *\n  FROM TT_FIN\n WHERE 1=0"));
    qrFinanceiro.CachedUpdates = true;
    qrFinanceiro.SetUpdateObject(&UpdateFinanceiro);
    DefineAtualizacao(
        UpdateFinanceiro, QStringLiteral("TT_FIN"),
        Colunas("CODFIL SEQUEN FILNUM SEQNUM TIPNUM FILUSU CODUSU FILGER SEQGER TIPGER DATOPE VLRMOV "
                "CODCTR NUMDOC FLGFIN DATFIS ORILAN NUMECF"));
    qrUsoGeral.Name = QStringLiteral("qrUsoGeral");

    // Also held only in memory. Its field names have to equal those of the view read by
    // qrReferencia, because CopiaReferencia copies by name: a field renamed here would stop being
    // filled without any error. ProdutosResgate reads them by name too.
    qrResgateProduto.Name = QStringLiteral("qrResgateProduto");
    const std::pair<const char*, int> textos[] = {{"FILMAT", 3},  {"CODMAT", 5},  {"REFPRO", 20},
                                                  {"REFBAS", 15}, {"DESMAT", 30}, {"ESPMAT", 30},
                                                  {"ICMTIP", 1},  {"PROMOC", 1}};
    for (const auto& [nome, tamanho] : textos)
        qrResgateProduto.AddField(QLatin1String(nome), TFieldType::ftString, tamanho);
    for (const char* nome : {"CODCOR", "CODTAM", "CODMUL"})
        qrResgateProduto.AddField(QLatin1String(nome), TFieldType::ftInteger);
    for (const char* nome : {"QTDBON", "QTDREG", "QTDMUL", "TOTBON", "PRECOM", "PESLIQ", "PESBRU"})
        qrResgateProduto.AddField(QLatin1String(nome), TFieldType::ftFMTBcd);
    qrReferencia.Name = QStringLiteral("qrReferencia");
    // only grades released for bonus are found
    qrReferencia.SQL.SetText(QStringLiteral("SELECT IPR.*, DEP.DESDEP\n"
                                            "  FROM TV_IPR_FAST IPR\n"
                                            "  LEFT OUTER JOIN TD_DEP DEP ON DEP.CODTAB = IPR.DEPART\n"
                                            " WHERE IPR.REFPRO = :REFPRO\n"
                                            "   AND IPR.USABON = 'T'"));
    qrDAV.Name = QStringLiteral("qrDAV");
    qrDAV.CachedUpdates = true; // the taxes and totals are worked out here and written by statement
    qrItemDAV.Name = QStringLiteral("qrItemDAV");
    qrItemDAV.CachedUpdates = true;

    dsResgateProduto.SetDataSet(&qrResgateProduto);
    dsParceiro.SetDataSet(&qrParceiro);
    dsBonus.SetDataSet(&qrBonus);
    dsResgateCC.SetDataSet(&qrResgateCC);
}

// The connection given to the constructor wins, then the one of dmGeral. With neither it raises
// instead of returning null, so the callers use the result without testing it.
TCustomConnection* TdmResgateBonus::Conexao() const {
    if (db_) return db_;
    if (dmGeral) return &dmGeral->Db;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

void TdmResgateBonus::Liga(TCustomQuery& q) {
    q.SetConnection(Conexao());
}

// ---- configuration and partner ----

void TdmResgateBonus::AbreConfiguracao(const QString& FilialAtual) {
    LeConfiguracao();
    Liga(qrFilial);
    Reabre(qrFilial, {{QStringLiteral("CODFIL"), FilialAtual}});
}

// Closing before opening forces a new read, so a value changed in TT_CFG since the last call is
// picked up.
void TdmResgateBonus::LeConfiguracao() {
    Liga(qrCFG);
    qrCFG.Close();
    qrCFG.Open();
}

// Gives zero while the configuration is closed or empty. GravaCredito works out the credit from
// this value, so LeConfiguracao must have run before a credit is written.
Currency TdmResgateBonus::ValorBonus() const {
    return qrCFG.Active() && !qrCFG.IsEmpty() ? ValorCampo(qrCFG, "VALOR_BON") : Currency();
}

std::optional<int> TdmResgateBonus::DiasBonus() const {
    if (!qrCFG.Active() || qrCFG.IsEmpty()) return std::nullopt;
    const TField* f = qrCFG.FieldByName(QStringLiteral("DIAS_BONUS"));
    // No value means the configuration is closed, empty or null in this column, which keeps a
    // configured 0 days distinct from nothing configured.
    return f->IsNull() ? std::nullopt : std::optional<int>(f->AsInteger());
}

QDate TdmResgateBonus::DataBonus() const {
    // Without a configuration row the answer is an invalid QDate, which the caller can recognise
    // with isValid.
    if (!qrCFG.Active() || qrCFG.IsEmpty()) return QDate();
    return qrCFG.FieldByName(QStringLiteral("DATA_BONUS"))->AsDateTime().date();
}

bool TdmResgateBonus::Arredonda() const {
    return qrCFG.Active() && !qrCFG.IsEmpty() &&
           qrCFG.FieldByName(QStringLiteral("ARREDONDAM"))->AsString() == QLatin1String("T");
}

void TdmResgateBonus::AbreParceiro(const QString& Filial, const QString& Codigo) {
    Liga(qrParceiro);
    Reabre(qrParceiro, {{QStringLiteral("FILPAR"), Filial}, {QStringLiteral("CODPAR"), Codigo}});
    FormataCampoNumerico(qrParceiro.FieldByName(QStringLiteral("MAXBON")), 12, 2);
    // The addresses stay open after this call because SomaTotaisDAV later prefers their state to
    // the one in the DAV header. The partner opened here must therefore be the one the DAV is made
    // for.
    Liga(qrEndereco);
    Reabre(qrEndereco, {{QStringLiteral("FILCLI"), Filial}, {QStringLiteral("CODCLI"), Codigo}});
}

std::optional<Currency> TdmResgateBonus::LimiteBonus() const {
    if (!qrParceiro.Active() || qrParceiro.IsEmpty()) return std::nullopt;
    const TField* f = qrParceiro.FieldByName(QStringLiteral("MAXBON"));
    // A null MAXBON means that no limit is recorded and gives no value, while a stored 0 comes
    // back as a limit of 0.
    if (f->IsNull()) return std::nullopt;
    return Currency::FromDouble(f->AsFloat());
}

// ---- balance and bonus rows ----

Currency TdmResgateBonus::AtualizaSaldoBonus(const QString& Filial, const QString& Codigo) {
    qrSaldoBonus.Close();
    Liga(qrSaldoBonus);
    // SUM over no rows is null in SQL; COALESCE turns it into 0.00, so a partner without bonus
    // gets a zero balance and not a null one.
    QStringList sql{QStringLiteral("SELECT COALESCE(SUM( BON.VLRLAN ), 0.00 ) AS SALDO"),
                    QStringLiteral("FROM TT_BON BON"), QStringLiteral("WHERE  BON.FILCLI = :FILCLI"),
                    QStringLiteral("AND BON.CODCLI = :CODCLI")};
    // The balance shares the validity and redemption conditions with AbreBonus, and the two must
    // stay in step. It has no test on the sign of VLRLAN, though: open entries of 100 and -30 give
    // 70 here, while AbreBonus lists only the 100.
    sql << CondicaoValidadeBonus() << QStringLiteral("AND BON.DATRES IS NULL");
    qrSaldoBonus.SQL.SetText(sql.join(QLatin1Char('\n')));
    Reabre(qrSaldoBonus, {{QStringLiteral("FILCLI"), Filial}, {QStringLiteral("CODCLI"), Codigo}});
    FormataCampoNumerico(qrSaldoBonus.FieldByName(QStringLiteral("SALDO")), 12, 2);
    return Saldo();
}

// Reads the last balance fetched without going to the database, and gives zero when none is open.
// After a write, AtualizaSaldoBonus has to run for it to change.
Currency TdmResgateBonus::Saldo() const {
    return qrSaldoBonus.Active() && !qrSaldoBonus.IsEmpty() ? ValorCampo(qrSaldoBonus, "SALDO") : Currency();
}

void TdmResgateBonus::AbreBonus(const QString& Filial, const QString& Codigo, bool Vazio) {
    qrBonus.Close();
    Liga(qrBonus);
    QStringList sql{QStringLiteral("SELECT BON.*"), QStringLiteral("FROM TT_BON BON"),
                    QStringLiteral("WHERE BON.FILCLI = :FILCLI"), QStringLiteral("AND BON.CODCLI = :CODCLI")};
    sql << CondicaoValidadeBonus() << QStringLiteral("AND BON.DATRES IS NULL")
        << QStringLiteral("AND BON.VLRLAN > 0");
    // With Vazio the dataset opens with its columns but no rows, so a new entry can be appended
    // without loading the existing ones.
    if (Vazio) sql << QStringLiteral("AND 1 = 0");
    // The bonus is spent oldest first, so this order decides which rows are consumed. CODFIL and
    // SEQUEN settle entries of the same DATOPE, which keeps the choice the same from one run to
    // the next.
    sql << QStringLiteral("ORDER BY BON.DATOPE, BON.CODFIL, BON.SEQUEN");
    qrBonus.SQL.SetText(sql.join(QLatin1Char('\n')));
    Reabre(qrBonus, {{QStringLiteral("FILCLI"), Filial}, {QStringLiteral("CODCLI"), Codigo}});
    FormataCampoNumerico(qrBonus.FieldByName(QStringLiteral("VLRLAN")), 12, 2, true);
    qrBonus.FieldByName(QStringLiteral("VLRLAN"))->DisplayLabel = QStringLiteral("Quantidade de bônus");
    qrBonus.FieldByName(QStringLiteral("DATOPE"))->DisplayLabel = QStringLiteral("Data da operação");
}

void TdmResgateBonus::NovoLancamentoBonus(const TAutorBonus& Autor, const QString& Filial,
                                          const QString& Codigo, const QDate& Hoje) {
    // The row is left in insert state, not posted, so its amount, 0 for now, can still be set.
    // Both redemptions hand this method to BaixaBonus as a callback for adding a row. qrBonus has
    // to be open before the call.
    qrBonus.Append();
    qrBonus.FieldByName(QStringLiteral("CODFIL"))->SetAsString(Autor.FilialAtual);
    qrBonus.FieldByName(QStringLiteral("FILUSU"))->SetAsString(Autor.FilialUsuario);
    qrBonus.FieldByName(QStringLiteral("CODUSU"))->SetAsString(Autor.CodigoUsuario);
    qrBonus.FieldByName(QStringLiteral("FILCLI"))->SetAsString(Filial);
    qrBonus.FieldByName(QStringLiteral("CODCLI"))->SetAsString(Codigo);
    // The entry starts at midnight of the given day; when it is saved by GravaAjuste, the time of
    // day is added there.
    qrBonus.FieldByName(QStringLiteral("DATOPE"))->SetAsDateTime(QDateTime(Hoje, QTime(0, 0)));
    qrBonus.FieldByName(QStringLiteral("VLRLAN"))->SetAsFloat(0);
}

// Starts over with a single unposted row of zeros. GravaCredito does not read this dataset: the
// quantity typed here has to be passed to it as an argument.
void TdmResgateBonus::AbreResgateCC() {
    qrResgateCC.Close();
    qrResgateCC.Open();
    qrResgateCC.Append();
    qrResgateCC.FieldByName(QStringLiteral("QTDUTILIZADA"))->SetAsFloat(0);
    qrResgateCC.FieldByName(QStringLiteral("VLRCREDITO"))->SetAsFloat(0);
}

// The time comes from the database server, so records written at different workstations do not
// depend on each workstation's own clock.
QDateTime TdmResgateBonus::Agora() {
    return DataHoraServidor(Conexao());
}

// ---- writes ----

Currency TdmResgateBonus::GravaCredito(const TAutorBonus& Autor, const QString& Filial, const QString& Codigo,
                                       Currency Quantidade) {
    // Two units are in play: Quantidade counts bonus and is what BaixaBonus spends, while credito
    // is its value in money and goes to the credit and to the financial movement.
    const Currency credito = ValorCreditoBonus(Quantidade, ValorBonus());
    // The guard lives outside the try block, so the catch block empties the caches first and the
    // transaction is undone when the method is left without Commit.
    TTransactionGuard guarda(Conexao());
    try {
        // One reading of the clock serves the credit, the movement and the redemption, so the
        // records of one operation bear the same moment.
        const QDateTime agora = Agora();
        const QString filCCC = Autor.FilialAtual;
        // the current-account credit
        const QString seqCCC =
            PreencheEsquerda(AbreConsulta(Conexao(), {MontaSQLProximaSequencia(QStringLiteral("sqCCC"))})
                                 ->FieldByName(QStringLiteral("SEQUEN"))
                                 ->AsString(),
                             QLatin1Char(' '), 10);
        Liga(qrResgateCCC);
        qrResgateCCC.Close();
        qrResgateCCC.Open();
        qrResgateCCC.Append();
        auto ccc = [this](const char* c) { return qrResgateCCC.FieldByName(QLatin1String(c)); };
        ccc("CODFIL")->SetAsString(filCCC);
        // The sequence is text of ten characters filled with blanks on the left: 1234 becomes six
        // blanks and 1234. BaixaBonus receives this same text, so the link stored in the bonus
        // rows equals the key of the credit.
        ccc("SEQUEN")->SetAsString(seqCCC);
        ccc("FILUSU")->SetAsString(Autor.FilialUsuario);
        ccc("CODUSU")->SetAsString(Autor.CodigoUsuario);
        ccc("FILCLI")->SetAsString(Filial);
        ccc("CODCLI")->SetAsString(Codigo);
        ccc("NUMDOC")->SetAsString(QStringLiteral("RESGATE BÔNUS"));
        ccc("DATOPE")->SetAsDateTime(agora);
        ccc("DATFIS")->SetValue(agora.date());
        ccc("STATUS")->SetAsString(QStringLiteral("P"));
        ccc("NUMECF")->SetAsString(QStringLiteral("000"));
        ccc("PORORI")->SetAsInteger(0);
        ccc("TIPCCC")->SetAsInteger(0);
        ccc("TIPLAN")->SetAsString(QStringLiteral("D"));
        ccc("VLRLAN")->SetAsFloat(credito.ToDouble());
        qrResgateCCC.Post();

        // the financial movement, from the register's cash account to the managerial account
        const QString seqFin =
            PreencheEsquerda(AbreConsulta(Conexao(), {MontaSQLProximoSQUID(-1, false)},
                                          {{QStringLiteral("NOME"), QStringLiteral("TT_FIN")}})
                                 ->FieldByName(QStringLiteral("NEXTVAL"))
                                 ->AsString(),
                             QLatin1Char(' '), 10);
        Liga(qrUsoGeral);
        qrUsoGeral.Close();
        // Brings both accounts of the movement in one row. The cross join pairs the managerial
        // account marked RESGATE_BONUS with the branch's register 000, and TD_COB leads from the
        // register to its cash account. Only the first row is used, so when several match the
        // ORDER BY decides which accounts are taken.
        qrUsoGeral.SQL.SetText(QStringLiteral("SELECT DCTA.FILCTA AS CTA_FILCTA,\n"
                                              "DCTA.SEQCTA AS CTA_SEQCTA,\n"
                                              "DCTA.TIPCTA AS CTA_TIPCTA,\n"
                                              "CTAECF.CODFIL AS ECF_FILCTA,\n"
                                              "CTAECF.SEQUEN AS ECF_SEQCTA,\n"
                                              "CTAECF.TIPCTA AS ECF_TIPCTA\n"
                                              "FROM TD_CTA DCTA CROSS JOIN TD_ECF ECF\n"
                                              "INNER JOIN TD_COB COB ON ECF.PORECF = COB.CODTAB\n"
                                              "INNER JOIN TT_CTA CTAECF ON COB.FILCTA = CTAECF.CODFIL\n"
                                              "AND COB.SEQCTA = CTAECF.SEQUEN\n"
                                              "WHERE DCTA.CFGCOL = 'RESGATE_BONUS'\n"
                                              "AND ECF.FILECF = :FILECF\n"
                                              "AND ECF.NUMECF = :NUMECF\n"
                                              "ORDER BY DCTA.CODTAB, COB.TIPCOB"));
        Reabre(qrUsoGeral, {{QStringLiteral("FILECF"), Autor.FilialAtual},
                            {QStringLiteral("NUMECF"), QStringLiteral("000")}});
        // Tested before the movement is appended, since without this row it would have no accounts
        // to refer to. Raising here abandons the credit prepared above as well.
        if (qrUsoGeral.IsEmpty())
            throw Exception(QStringLiteral("Dados de contas numerária e gerencial não encontradas."));
        Liga(qrFinanceiro);
        qrFinanceiro.Close();
        qrFinanceiro.Open();
        qrFinanceiro.Append();
        auto fin = [this](const char* c) { return qrFinanceiro.FieldByName(QLatin1String(c)); };
        auto conta = [this](const char* c) { return qrUsoGeral.FieldByName(QLatin1String(c))->Value(); };
        fin("CODFIL")->SetAsString(Autor.FilialAtual);
        fin("SEQUEN")->SetAsString(seqFin);
        fin("FILUSU")->SetAsString(Autor.FilialUsuario);
        fin("CODUSU")->SetAsString(Autor.CodigoUsuario);
        fin("FILGER")->SetValue(conta("CTA_FILCTA"));
        fin("SEQGER")->SetValue(conta("CTA_SEQCTA"));
        fin("TIPGER")->SetValue(conta("CTA_TIPCTA"));
        fin("FILNUM")->SetValue(conta("ECF_FILCTA"));
        fin("SEQNUM")->SetValue(conta("ECF_SEQCTA"));
        fin("TIPNUM")->SetValue(conta("ECF_TIPCTA"));
        fin("DATOPE")->SetAsDateTime(agora);
        // The movement takes money out of the cash account, so the sign is forced to minus
        // whatever the sign of credito: a credit of 50.00 is 50.00 in TT_CCC and -50.00 here.
        fin("VLRMOV")->SetAsFloat(-std::fabs(credito.ToDouble()));
        fin("CODCTR")->SetAsInteger(0);
        fin("NUMDOC")->SetAsString(QStringLiteral("RESGATE DE BÔNUS"));
        fin("FLGFIN")->SetAsString(QStringLiteral("S"));
        fin("DATFIS")->SetValue(agora.date());
        fin("ORILAN")->SetAsString(QStringLiteral("B"));
        fin("NUMECF")->SetAsString(QStringLiteral("000"));
        qrFinanceiro.Post();
        qrUsoGeral.Close();

        // the bonus rows, linked to the credit
        if (!BaixaBonus(qrBonus, seqCCC, filCCC, Quantidade, agora,
                        [&] { NovoLancamentoBonus(Autor, Filial, Codigo, agora.date()); }))
            throw Exception(QStringLiteral("Quantidade a utilizar excede o saldo disponível!"));

        // Up to this point the credit, the movement and the spent bonus exist only in the caches.
        // The credit is sent first because the bonus rows refer to it through FILCCC and SEQCCC. A
        // conflict on the bonus rows stops the sequence before the movement is sent and before
        // Commit.
        qrResgateCCC.ApplyUpdates();
        GravaLinhasBonus(qrBonus);
        qrFinanceiro.ApplyUpdates();
        guarda.Commit();
    } catch (...) {
        // The caches are not part of the transaction: without these calls the spent rows and the
        // unsent records would stay in memory after the rollback and could go out with a later
        // ApplyUpdates. The Active tests cover a failure that came before those two datasets were
        // opened.
        qrBonus.CancelUpdates();
        if (qrResgateCCC.Active()) qrResgateCCC.CancelUpdates();
        if (qrFinanceiro.Active()) qrFinanceiro.CancelUpdates();
        throw;
    }
    return credito;
}

void TdmResgateBonus::GravaAjuste(const QDateTime& Agora) {
    TTransactionGuard guarda(Conexao());
    try {
        // The permission is tested at the write itself, whatever the screen has already checked.
        // It sits inside the try block so that a refusal also drops the pending entry from the
        // cache.
        if (!SessaoPermite(375))
            throw Exception(QStringLiteral("Usuário não tem permissão para lançamento avulso de bônus."));
        TField* data = qrBonus.FieldByName(QStringLiteral("DATOPE"));
        // An entry still being typed is already in insert or edit state and is left so; one
        // already posted to the cache has to be reopened before its date can be set.
        if (qrBonus.State() == TDataSetState::dsBrowse) qrBonus.Edit();
        // Keeps the day of the entry and takes only the time from Agora: an entry of 10 March at
        // 00:00 saved at 14:30 becomes 10 March 14:30. Entries of the same day thus keep the order
        // in which they were made when sorted by DATOPE.
        data->SetAsDateTime(QDateTime(data->AsDateTime().date(), Agora.time()));
        qrBonus.Post();
        qrBonus.ApplyUpdates();
        guarda.Commit();
    } catch (...) {
        qrBonus.CancelUpdates();
        throw;
    }
}

// ---- redemption as products ----

namespace {

using EdicaoCampos::Define;
using EdicaoCampos::Edita;

using EdicaoCampos::Num;
using EdicaoCampos::Txt;

// The tax columns of a bonus DAV's line, as the taxes leave them.
const char* const kImpostosLinha[] = {"REDICM", "REDSUB", "BASSTC", "VLRSTC",   "MVAVEN", "DESRAT",
                                      "VLRSEG", "TAXICM", "TAXSUB", "BASICM",   "VLRICM", "BASIPI",
                                      "VLRIPI", "BASSUB", "VLRSUB", "VLRIPIFRE"};

} // namespace

void TdmResgateBonus::AbreResgateProduto() {
    qrResgateProduto.Close();
    qrResgateProduto.Open();
    // Ends with a blank row in insert state, ready for typing. Such a row needs no Post to count,
    // because ProdutosResgate reads it as well.
    qrResgateProduto.Append();
}

bool TdmResgateBonus::ExisteReferencia(const QString& RefPro, const QString& FilialAtual) {
    Q_UNUSED(FilialAtual);
    Liga(qrReferencia);
    // Besides giving the answer, this leaves qrReferencia open on the product found, and
    // CopiaReferencia depends on that. The reference is trimmed so that blanks typed around it do
    // not prevent a match.
    Reabre(qrReferencia, {{QStringLiteral("REFPRO"), RefPro.trimmed()}});
    return !qrReferencia.IsEmpty();
}

// Call it after ExisteReferencia has found the product; with nothing found it does nothing. It
// goes through the fields of the grid row and takes the value of the view's column with the same
// name, and a field without a namesake keeps what it had.
void TdmResgateBonus::CopiaReferencia() {
    if (!qrReferencia.Active() || qrReferencia.IsEmpty()) return;
    Edita(qrResgateProduto);
    for (int i = 0; i < qrResgateProduto.FieldCount(); ++i) {
        TField* f = qrResgateProduto.Fields(i);
        if (const TField* de = qrReferencia.FindField(f->FieldName))
            Define(qrResgateProduto, f->FieldName, de->Value());
    }
}

std::vector<TProdutoBonus> TdmResgateBonus::ProdutosResgate() {
    std::vector<TProdutoBonus> r;
    TDataSet& p = qrResgateProduto;
    if (!p.Active()) return r;
    // read in place: the cursor and a row being typed stay as they are
    auto linha = [&](const std::function<QVariant(const char*)>& valor) {
        // The same reading serves two sources: valor hides whether a value comes from a stored row
        // or from the row being typed, so both are filtered and converted alike.
        TProdutoBonus l;
        l.RefPro = valor("REFPRO").toString();
        if (l.RefPro.trimmed().isEmpty()) return; // a row without reference is no product
        l.DesMat = valor("DESMAT").toString();
        l.QtdBon = valor("QTDBON").toDouble();
        l.QtdReg = valor("QTDREG").toDouble();
        l.QtdMul = valor("QTDMUL").toDouble();
        l.PreCom = valor("PRECOM").toDouble();
        l.FilMat = valor("FILMAT").toString();
        l.CodMat = valor("CODMAT").toString();
        l.CodCor = valor("CODCOR").toInt();
        l.CodTam = valor("CODTAM").toInt();
        r.push_back(l);
    };
    const int n = p.RecordCount();
    for (int i = 0; i < n; ++i)
        linha([&](const char* c) { return p.ValueAt(i, p.FieldByName(QLatin1String(c))); });
    // A row still being inserted is not among the stored ones read above, so it is taken from the
    // current field values. Without this step the last product typed would be missing from the
    // redemption until it was posted.
    if (p.State() == TDataSetState::dsInsert)
        linha([&](const char* c) { return p.FieldByName(QLatin1String(c))->Value(); });
    return r;
}

void TdmResgateBonus::AbreDAV(const QString& Filial, const QString& Numero) {
    Liga(qrDAV);
    qrDAV.Close();
    qrDAV.SQL.SetText(ConsultasPedido::Cabecalho(false));
    Reabre(qrDAV, {{QStringLiteral("CODFIL"), Filial},
                   {QStringLiteral("TIPPED"), QStringLiteral("O")},
                   {QStringLiteral("NUMPED"), Numero}});
    if (qrDAV.IsEmpty()) throw Exception(QStringLiteral("O DAV Bônus %1 não foi encontrado.").arg(Numero));
    Liga(qrItemDAV);
    qrItemDAV.Close();
    qrItemDAV.SQL.SetText(ConsultasPedido::Itens(ConsultasPedido::TOpcoesItens{}));
    // The price table and the delivery state are parameters of the lines query and come from the
    // header, which is why the header is opened and tested for emptiness first.
    Reabre(qrItemDAV, {{QStringLiteral("CODFIL"), Filial},
                       {QStringLiteral("TIPPED"), QStringLiteral("O")},
                       {QStringLiteral("NUMPED"), Numero},
                       {QStringLiteral("FILPRE"), Txt(qrDAV, "FILPRE")},
                       {QStringLiteral("CODPRE"), int(Num(qrDAV, "CODPRE"))},
                       {QStringLiteral("DCODFIL"), Filial},
                       {QStringLiteral("UFCLIENTE"), Txt(qrDAV, "EENT_SIGEST")}});
}

// Works on the rows that AbreDAV opened and leaves the taxes in their cached fields; nothing
// reaches the tables until GravaImpostosTotais. Any exception from here makes GravaResgateProdutos
// undo the whole redemption.
void TdmResgateBonus::CalculaImpostosBonus() {
    TDataSet& cab = qrDAV;
    TDataSet& itens = qrItemDAV;
    if (Txt(cab, "CFG_CHAVEPARCEIRO").trimmed().isEmpty())
        throw Exception(
            QStringLiteral("Informe o código do cliente destinado para Venda Ao Consumidor no NVConfig."));
    if (Txt(cab, "DNAT_TIPNAT").trimmed().isEmpty())
        throw Exception(QStringLiteral("Informe a natureza de Venda Ao Consumidor no NVConfig."));
    const QString entrega = Txt(cab, "EENT_SIGEST").trimmed();
    // An empty delivery state counts as the branch's own and goes on to the calculation. With a
    // branch in SP, delivery in RJ takes the lines through the zeroing below, while delivery in SP
    // does not.
    if (!entrega.isEmpty() && Txt(cab, "DFIL_UFLOJA").trimmed() != entrega) {
        // delivered in another state: no tax on the DAV
        for (itens.First(); !itens.Eof(); itens.Next()) {
            Edita(itens);
            for (const char* c : kImpostosLinha)
                Define(itens, c, 0);
            // VLRITESUB is the item value with substitution tax and the freight's IPI added; with
            // both at zero it is just VLRITE.
            Define(itens, "VLRITESUB", Num(itens, "VLRITE"));
            itens.Post();
        }
        itens.First();
        return;
    }
    const ImpostosPedido::TResultado r = ImpostosPedido::Calcula(
        cab, itens, ImpostosPedido::TOpcoes{}, [](TDataSet& l, TImpostosItemDocumento* i) {
            // A line that comes without tax data keeps the values it was read with.
            if (!i) return;
            // The taxes are stored in the line first because the next statement reads them back
            // from it: VLRITE 100, VLRSUB 8 and VLRIPIFRE 2 give a VLRITESUB of 110.
            ImpostosPedido::GravaImpostosItem(l, *i);
            Define(l, "VLRITESUB", Num(l, "VLRITE") + Num(l, "VLRSUB") + Num(l, "VLRIPIFRE"));
        });
    // The calculation reports its problems in the result instead of raising. They become
    // exceptions here so that the DAV is not saved with taxes half done.
    if (r.Situacao == ImpostosPedido::TSituacao::Inconsistente) throw Exception(r.Mensagem);
    if (r.Situacao == ImpostosPedido::TSituacao::Erro)
        throw Exception(
            QStringLiteral("Os impostos não serão mais calculados, erro ao calcular impostos: \n") +
            r.Mensagem);
}

// Runs for customers without the exemption too, because VLRCUS is set here in both cases. It
// changes only the cached lines and returns to the first one.
void TdmResgateBonus::AtualizaIsencaoICMS(bool Isento) {
    TDataSet& cab = qrDAV;
    TDataSet& itens = qrItemDAV;
    if (!itens.Active() || itens.IsEmpty()) return;
    const bool redCF = Txt(cab, "DFIL_RED_CF").trimmed() == QLatin1String("T");
    const QString ufLoja = Txt(cab, "DFIL_UFLOJA"), ufEntrega = Txt(cab, "EENT_SIGEST");
    // These are the header's amounts before SomaTotaisDAV works out the new VLRTOT.
    // GravaResgateProdutos inserts the header with VLRTOT and VLRDES at 0.
    const double vlrTot = Num(cab, "VLRTOT"), vlrDes = Num(cab, "VLRDES"), vlrFre = Num(cab, "VLRFRE");
    // Only with EMIDES equal to F does a line receive a share of the freight; otherwise its share
    // is 0.
    const bool rateiaFrete = Txt(cab, "EMIDES").trimmed() == QLatin1String("F");
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const double q = Num(itens, "QTDITE"), v = Num(itens, "VLRITE");
        TIsencaoLinha l;
        // Lines with FLGEST C are kept out of the exemption: they are worked out as not exempt,
        // with no reduced base, rate or shares, and SomaTotaisDAV leaves them out of the totals.
        if (Txt(itens, "FLGEST") != QLatin1String("C")) {
            // The gross value of the line is its weight in the sharing: 2 units at 50 weigh 100.
            // RateioLinha is called with the discount as the amount to share and then with the
            // freight, both against the same header figures.
            const double g = q * v;
            const double basred =
                BaseReduzidaIsencao(redCF, Txt(itens, "IRE_APLCON"), Num(itens, "IRE_REDCON"),
                                    Num(itens, "IRE_ICMSRE"), ufLoja, ufEntrega);
            l = IsencaoICMSLinha(Isento, q, v, basred, Num(itens, "ICM_RESICM"),
                                 RateioLinha(g, vlrDes, vlrTot, vlrDes, vlrFre),
                                 rateiaFrete ? RateioLinha(g, vlrFre, vlrTot, vlrDes, vlrFre) : 0);
        } else {
            l = IsencaoICMSLinha(false, q, v, 0, 0, 0, 0);
        }
        Edita(itens);
        Define(itens, "ISEICM", l.IseIcm);
        Define(itens, "VLRCUS", l.VlrCus);
        itens.Post();
    }
    itens.First();
}

// Needs the taxes already in the lines, so it runs after CalculaImpostosBonus. The lines are
// copied into plain records and added up by SomaTotaisDAVBonus, and the results go back to the
// cached header.
void TdmResgateBonus::SomaTotaisDAV() {
    TDataSet& cab = qrDAV;
    TDataSet& itens = qrItemDAV;
    // an exempt public customer of the branch's state: the first invoicing address tells
    const QString estado =
        qrEndereco.Active() && !qrEndereco.IsEmpty() ? Txt(qrEndereco, "SIGEST") : Txt(cab, "EFAT_SIGEST");
    const bool isento = ClienteIsentoPublico(Txt(cab, "CLI_FLGTIP"), Txt(cab, "CLI_DETTIP"),
                                             Txt(cab, "CLI_ENTISE"), estado, Txt(cab, "DFIL_UFLOJA"));
    // Has to come before the loop, which reads the ISEICM and VLRCUS that this call sets.
    AtualizaIsencaoICMS(isento);
    std::vector<TLinhaDAVBonus> linhas;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        if (Txt(itens, "FLGEST") == QLatin1String("C")) continue;
        TLinhaDAVBonus l;
        l.QtdIte = Num(itens, "QTDITE");
        l.VlrIte = Num(itens, "VLRITE");
        l.VlrEnt = Num(itens, "VLRENT");
        l.IseIcm = Num(itens, "ISEICM");
        l.VlrCus = Num(itens, "VLRCUS");
        l.VlrSub = Num(itens, "VLRSUB");
        l.VlrIpiFre = Num(itens, "VLRIPIFRE");
        l.TotDes = Num(itens, "TOTDES");
        l.PesLiq = Num(itens, "PESLIQ");
        l.PesBru = Num(itens, "PESBRU");
        l.TipEnt = Txt(itens, "TIPENT");
        l.Promoc = Txt(itens, "PROMOC");
        linhas.push_back(l);
    }
    itens.First();
    const TTotaisDAVBonus t = SomaTotaisDAVBonus(linhas, isento, Num(cab, "JURPAR"), Num(cab, "VLRFRE"),
                                                 Num(cab, "VLRDES"), Num(cab, "VLRSAD"));
    Edita(cab);
    Define(cab, "TOTITE", t.TotIte);
    Define(cab, "TOTSUB", t.TotSub);
    Define(cab, "TOTVLRIPIFRE", t.TotVlrIpiFre);
    Define(cab, "TOTITESUB", t.TotIteSub);
    Define(cab, "TOTDESITE", t.TotDesIte);
    Define(cab, "TOTENTITE", t.TotEntIte);
    Define(cab, "TOTPRM", t.TotPrm);
    Define(cab, "PESLIQ", t.PesLiq);
    Define(cab, "PESBRU", t.PesBru);
    Define(cab, "PESBRU_ENT", t.PesBruEnt);
    Define(cab, "TOTQTDITE", t.TotQtdIte);
    Define(cab, "VLRTOT", t.VlrTot);
    // SINAL takes the whole total, so a VLRTOT of 250.00 leaves SINAL at 250.00 as well.
    Define(cab, "SINAL", t.VlrTot);
    // Post only reaches the cache. Of the fields set above, GravaImpostosTotais saves VLRTOT,
    // SINAL and the three weights; the others serve whoever reads qrDAV while it is open.
    cab.Post();
}

// Saves what the two previous steps left in the caches. Plain statements are used because qrDAV
// and qrItemDAV hold joined columns; the caches themselves are not applied.
void TdmResgateBonus::GravaImpostosTotais() {
    TDataSet& cab = qrDAV;
    TDataSet& itens = qrItemDAV;
    const QString filial = Txt(cab, "CODFIL"), numero = Txt(cab, "NUMPED");
    if (!itens.IsEmpty()) {
        // every line in one statement: the columns go as arrays
        QStringList colunas{QStringLiteral("NUMITE")}, tipos{QStringLiteral("NUMERIC")};
        for (const char* c : kImpostosLinha) {
            colunas << QLatin1String(c);
            tipos << QStringLiteral("NUMERIC");
        }
        // Each column added needs its type added at the same position in tipos, because the casts
        // below pair the two lists by index.
        colunas << QStringLiteral("ISEICM") << QStringLiteral("VLRCUS") << QStringLiteral("ICMTIP");
        tipos << QStringLiteral("NUMERIC") << QStringLiteral("NUMERIC") << QStringLiteral("VARCHAR(1)");
        std::vector<QVariantList> valores(colunas.size());
        for (itens.First(); !itens.Eof(); itens.Next())
            for (int i = 0; i < colunas.size(); ++i) {
                // A null is added to the list, not skipped. The lists are matched by position, so
                // leaving one out would move the values of the following lines up to the wrong
                // items.
                const TField* f = itens.FieldByName(colunas[i]);
                valores[i] << (f->IsNull() ? QVariant() : f->Value());
            }
        itens.First();
        QStringList arrays, sets;
        TValoresSQL parametros{{QStringLiteral("CODFIL"), filial}, {QStringLiteral("NUMPED"), numero}};
        for (int i = 0; i < colunas.size(); ++i) {
            // Builds one typed array for each column, such as CAST(:VLRICM AS NUMERIC[]), and
            // UNNEST turns the arrays back into one row per line.
            arrays << QStringLiteral("CAST(:%1 AS %2[])").arg(colunas[i], tipos[i]);
            // Index 0 is NUMITE, which only identifies the line in the WHERE clause. The others
            // give assignments such as VLRICM = L.VLRICM.
            if (i) sets << QStringLiteral("%1 = L.%1").arg(colunas[i]);
            parametros.emplace_back(colunas[i], valores[i]);
        }
        Conexao()->ExecSQL(
            QStringLiteral("UPDATE TT_IOR IOR SET %1\n"
                           "  FROM UNNEST(%2) AS L (%3)\n"
                           " WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = 'O' AND IOR.NUMPED = :NUMPED\n"
                           "   AND IOR.NUMITE = L.NUMITE")
                .arg(sets.join(QStringLiteral(", ")), arrays.join(QStringLiteral(", ")),
                     colunas.join(QStringLiteral(", "))),
            parametros);
    }
    Conexao()->ExecSQL(QStringLiteral("UPDATE TT_ORC SET VLRTOT = :VLRTOT, SINAL = :SINAL, PESLIQ = :PESLIQ,"
                                      " PESBRU = :PESBRU, PESBRU_ENT = :PESBRU_ENT\n"
                                      " WHERE CODFIL = :CODFIL AND TIPPED = 'O' AND NUMPED = :NUMPED"),
                       {{QStringLiteral("VLRTOT"), Num(cab, "VLRTOT")},
                        {QStringLiteral("SINAL"), Num(cab, "SINAL")},
                        {QStringLiteral("PESLIQ"), Num(cab, "PESLIQ")},
                        {QStringLiteral("PESBRU"), Num(cab, "PESBRU")},
                        {QStringLiteral("PESBRU_ENT"), Num(cab, "PESBRU_ENT")},
                        {QStringLiteral("CODFIL"), filial},
                        {QStringLiteral("NUMPED"), numero}});
}

// Returns the number of the new DAV. Total is the quantity of bonus to spend and is taken as
// given, while the value of the DAV is added up from the lines, so the caller has to make sure
// that Total belongs to these products.
QString TdmResgateBonus::GravaResgateProdutos(const TAutorBonus& Autor, const QString& Filial,
                                              const QString& Codigo,
                                              const std::vector<TProdutoBonus>& Produtos, Currency Total,
                                              int ValidadeOrcamento) {
    TCustomConnection* c = Conexao();
    TTransactionGuard guarda(c);
    try {
        // The bonus is spent next, in the cache only, so an insufficient balance ends the work
        // before a number is taken. The link to a current-account credit is passed empty because
        // this kind of redemption creates none.
        const QDateTime agora = Agora();
        // the bonus, oldest first
        if (!BaixaBonus(qrBonus, QString(), QString(), Total, agora,
                        [&] { NovoLancamentoBonus(Autor, Filial, Codigo, agora.date()); }))
            throw Exception(QStringLiteral("Quantidade a utilizar excede o saldo disponível!"));

        // the number and the NSU, both taken inside this transaction
        TNumeracaoPedido numeracao(c);
        const qint64 contador = numeracao.ProximoNumero(QStringLiteral("O"), Autor.FilialAtual, nullptr);
        if (contador <= 0) throw Exception(QStringLiteral("Não foi possível gerar o número do DAV Bônus."));
        QString numero, erro;
        // The counter still has to become the text form of a bonus DAV number; when it cannot, the
        // reason comes back in erro and the redemption stops.
        if (!NumeroDAVBonus(contador, numero, erro)) throw Exception(erro);
        const qint64 nsu = numeracao.ProximoNSU(Autor.FilialAtual);

        // the header, with the configuration's plan and price table
        c->ExecSQL(
            QStringLiteral("INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, CODSEQ, PREDAV, FLGBON, FLGEST, "
                           "APROVA, CHVAPR,\n"
                           "  FILPGT, CODPGT, FILPRE, CODPRE, FILCLI, CODCLI, FILENT, NUMENT, FILCOB, "
                           "NUMCOB, FILFAT, NUMFAT,\n"
                           "  FILUSU, CODUSU, FILVEN, CODVEN, PED_EM, ATU_EM, DATENT, DATPRI, DATVAL, "
                           "TIPENT, CODFIN, QTDPAR,\n"
                           "  VLRTOT, VLRDES, VLRPAR, JURPAR, SINAL, PESBRU, PESLIQ, PESBRU_ENT, SIGNAT)\n"
                           "SELECT :CODFIL, 'O', :NUMPED, :CODSEQ, 'D', 'T', 'A', 'A', 0,\n"
                           "       CFG.VC_FILPGT, CFG.VC_CODPGT, CFG.FILPRE, CFG.CODPRE, :FILCLI, :CODCLI, "
                           ":FILCLI, 1, :FILCLI, 1,\n"
                           "       :FILCLI, 1, :FILUSU, :CODUSU, :FILUSU, :CODUSU, :AGORA, :AGORA, :HOJE, "
                           ":HOJE, :DATVAL, 0, 0, 0,\n"
                           "       0, 0, 0, 0, 0, 0, 0, 0, 2\n"
                           "  FROM TT_CFG CFG"),
            {{QStringLiteral("CODFIL"), Autor.FilialAtual},
             {QStringLiteral("NUMPED"), numero},
             {QStringLiteral("CODSEQ"), nsu},
             {QStringLiteral("FILCLI"), Filial},
             {QStringLiteral("CODCLI"), Codigo},
             {QStringLiteral("FILUSU"), Autor.FilialUsuario},
             {QStringLiteral("CODUSU"), Autor.CodigoUsuario},
             {QStringLiteral("AGORA"), agora},
             {QStringLiteral("HOJE"), QDateTime(agora.date(), QTime(0, 0))},
             {QStringLiteral("DATVAL"), QDateTime(agora.date().addDays(ValidadeOrcamento), QTime(0, 0))}});

        // the lines in grid order, numbered from 1, priced at the purchase price
        QVariantList filmat, codmat, codcor, codtam, qtdite, precom;
        // The six lists must grow together, since the insert pairs them by position. That is why a
        // product without reference is skipped before anything is added to any of them.
        for (const TProdutoBonus& p : Produtos) {
            if (p.RefPro.trimmed().isEmpty()) continue;
            filmat << p.FilMat;
            codmat << p.CodMat;
            codcor << p.CodCor;
            codtam << p.CodTam;
            // The quantity of the line is QtdReg, not QtdBon or QtdMul. With QtdReg 3 and PreCom
            // 10 the insert gives QTDITE 3, VLRITE 10 and a VLRCUS and VLRPGT of 30.
            qtdite << p.QtdReg;
            precom << p.PreCom;
        }
        // WITH ORDINALITY supplies the array position as N, which becomes NUMITE and ORDITE. The
        // inner join on TT_PRO drops a product that is not registered, while the outer joins keep
        // one that has no IPI entry or no tax data for the branch's state.
        const int escritas = c->ExecSQL(
            QStringLiteral(
                "INSERT INTO TT_IOR (CODFIL, TIPPED, NUMPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR, "
                "CODTAM,\n"
                "  QTDITE, VLRITE, VLRENT, VLRCUS, VLRPGT, FILRES, FLGENC, FLGEST, PROMOC,\n"
                "  ATU_EM, QTDENT, CODMUL, TIPENT, ICMTIP, MONTAR, PERIPI, MVAVEN)\n"
                "SELECT FIL.CODFIL, 'O', :NUMPED, L.N, L.N, L.FILMAT, L.CODMAT, L.CODCOR, L.CODTAM,\n"
                "       L.QTDITE, L.PRECOM, L.PRECOM, L.QTDITE * L.PRECOM, L.QTDITE * L.PRECOM, FIL.CODFIL, "
                "'F', 'A',\n"
                "       'N', :AGORA, 0, 0, 0, IUF.SUBTRI, PRO.MONTAR, IPI.RESIPI, IUF.MVAVEN\n"
                "  FROM UNNEST(CAST(:FILMAT AS VARCHAR(3)[]), CAST(:CODMAT AS VARCHAR(5)[]),"
                " CAST(:CODCOR AS NUMERIC[]), CAST(:CODTAM AS NUMERIC[]), CAST(:QTDITE AS NUMERIC[]),"
                " CAST(:PRECOM AS NUMERIC[])) WITH ORDINALITY AS L (FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, "
                "PRECOM, N)\n"
                " INNER JOIN TT_PRO PRO ON PRO.FILMAT = L.FILMAT AND PRO.CODMAT = L.CODMAT\n"
                " INNER JOIN TD_FIL FIL ON FIL.CODFIL = :CODFIL\n"
                "  LEFT OUTER JOIN TD_IPI IPI ON IPI.CODTAB = PRO.RESIPI\n"
                "  LEFT OUTER JOIN TT_IUF IUF ON IUF.FILMAT = L.FILMAT AND IUF.CODMAT = L.CODMAT\n"
                "       AND IUF.ESTADO = FIL.UFLOJA AND IUF.REGESP = COALESCE(FIL.REGESP, 0)"),
            {{QStringLiteral("CODFIL"), Autor.FilialAtual},
             {QStringLiteral("NUMPED"), numero},
             {QStringLiteral("AGORA"), agora},
             {QStringLiteral("FILMAT"), filmat},
             {QStringLiteral("CODMAT"), codmat},
             {QStringLiteral("CODCOR"), codcor},
             {QStringLiteral("CODTAM"), codtam},
             {QStringLiteral("QTDITE"), qtdite},
             {QStringLiteral("PRECOM"), precom}});
        // The count shows what the joins did: three products with one unknown write 2 lines
        // against 3 expected. Without this test the customer would pay the bonus and silently lose
        // the missing item.
        if (escritas != filmat.size())
            throw Exception(QStringLiteral("Produto do resgate não encontrado no cadastro."));

        // read back with every joined column, then taxes, the exemption, the sums and the total
        AbreDAV(Autor.FilialAtual, numero);
        // The header went in with zero totals, so these three calls complete the DAV, and their
        // order matters: the sums read the taxes of the lines, and the last call saves the results
        // of the first two.
        CalculaImpostosBonus();
        SomaTotaisDAV();
        GravaImpostosTotais();
        // The bonus rows go out last, just before Commit. If another workstation has redeemed one
        // of them, the exception also undoes the DAV inserted above.
        GravaLinhasBonus(qrBonus);
        guarda.Commit();
        return numero;
    } catch (...) {
        // The transaction is undone before the datasets are tidied. qrDAV and qrItemDAV are then
        // closed because they may show a DAV that no longer exists, while qrBonus stays open with
        // its pending changes dropped.
        guarda.Rollback();
        if (qrBonus.Active()) qrBonus.CancelUpdates();
        for (TDataSet* ds : {static_cast<TDataSet*>(&qrDAV), static_cast<TDataSet*>(&qrItemDAV)}) {
            if (ds->Active()) ds->CancelUpdates();
            ds->Close();
        }
        throw;
    }
}

void TdmResgateBonus::FechaConsultas(bool Todos) {
    qrSaldoBonus.Close();
    // A row still being typed is cancelled first, so the dataset is back in browse state when it
    // is closed.
    if (qrResgateProduto.Active() && qrResgateProduto.State() != TDataSetState::dsBrowse)
        qrResgateProduto.Cancel();
    for (TDataSet* ds : {static_cast<TDataSet*>(&qrResgateProduto), static_cast<TDataSet*>(&qrReferencia),
                         static_cast<TDataSet*>(&qrDAV), static_cast<TDataSet*>(&qrItemDAV)}) {
        if (ds->Active() && ds->CachedUpdates) ds->CancelUpdates();
        ds->Close();
    }
    // Spent rows that were never sent are dropped here, so an abandoned redemption leaves nothing
    // to be applied later.
    if (qrBonus.Active()) qrBonus.CancelUpdates();
    qrBonus.Close();
    for (TDataSet* ds : {static_cast<TDataSet*>(&qrResgateCC), static_cast<TDataSet*>(&qrFinanceiro),
                         static_cast<TDataSet*>(&qrResgateCCC)}) {
        if (!ds->Active()) continue;
        // Cancel ends the row being typed and CancelUpdates then empties the cache of rows already
        // posted; each covers what the other does not.
        if (ds->State() != TDataSetState::dsBrowse) ds->Cancel();
        if (ds->CachedUpdates) ds->CancelUpdates();
        ds->Close();
    }
    qrUsoGeral.Close();
    // After this, ValorBonus gives zero and LimiteBonus no value, so AbreConfiguracao and
    // AbreParceiro have to run again before the next redemption.
    if (Todos)
        for (TDataSet* ds : {static_cast<TDataSet*>(&qrEndereco), static_cast<TDataSet*>(&qrParceiro),
                             static_cast<TDataSet*>(&qrCFG), static_cast<TDataSet*>(&qrFilial)})
            ds->Close();
}
