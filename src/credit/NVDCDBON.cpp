#include "credit/NVDCDBON.h"

#include "credit/NVURegrasBonus.h"
#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUProximoCodigo.h"
#include "platform/Connection.h"

#include <cmath>

TdmResgateBonus* dmResgateBonus = nullptr;

namespace {

// Insert of the columns and, when Alteradas is given, the update of those columns for the row of
// the old key (and the extra condition).
void DefineAtualizacao(TUniUpdateSQL& u, const QString& Tabela, const QStringList& Inseridas,
                       const QStringList& Alteradas = {}, const QStringList& Chave = {},
                       const QString& Condicao = QString()) {
    QStringList valores;
    for (const QString& c : Inseridas)
        valores << QLatin1Char(':') + c;
    u.InsertSQL.SetText(
        QStringLiteral("INSERT INTO %1 (%2)\nVALUES (%3)")
            .arg(Tabela, Inseridas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
    if (Alteradas.isEmpty()) return;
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

QStringList Colunas(const char* texto) {
    return QString::fromLatin1(texto).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void Reabre(TCustomQuery& q, const TValoresSQL& valores) {
    q.Close();
    for (const auto& [nome, valor] : valores)
        q.ParamByName(nome)->SetValue(valor);
    q.Open();
}

} // namespace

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
    qrEndereco.SQL.SetText(QStringLiteral("SELECT ENDE.*, DEND.DESEND, DARC.DESARC\n"
                                          "  FROM TT_END ENDE\n"
                                          "  LEFT OUTER JOIN TD_END DEND ON DEND.CODTAB = ENDE.TIPEND\n"
                                          "  LEFT OUTER JOIN TD_ARC DARC ON DARC.CODTAB = ENDE.CODARC\n"
                                          " WHERE ENDE.FILCLI = :FILCLI\n   AND ENDE.CODCLI = :CODCLI\n"
                                          "   AND ENDE.USA_NF = 'T'\n ORDER BY ENDE.NUMEND"));
    qrSaldoBonus.Name = QStringLiteral("qrSaldoBonus");
    qrBonus.Name = QStringLiteral("qrBonus");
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

    qrResgateCC.Name = QStringLiteral("qrResgateCC");
    FormataCampoNumerico(qrResgateCC.AddField(QStringLiteral("QTDUTILIZADA"), TFieldType::ftFMTBcd), 12, 2);
    FormataCampoNumerico(qrResgateCC.AddField(QStringLiteral("VLRCREDITO"), TFieldType::ftFMTBcd), 12, 2);

    qrResgateCCC.Name = QStringLiteral("qrResgateCCC");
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

    dsParceiro.SetDataSet(&qrParceiro);
    dsBonus.SetDataSet(&qrBonus);
    dsResgateCC.SetDataSet(&qrResgateCC);
}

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
    Liga(qrCFG);
    qrCFG.Close();
    qrCFG.Open();
    Liga(qrFilial);
    Reabre(qrFilial, {{QStringLiteral("CODFIL"), FilialAtual}});
}

Currency TdmResgateBonus::ValorBonus() const {
    return qrCFG.Active() && !qrCFG.IsEmpty() ? ValorCampo(qrCFG, "VALOR_BON") : Currency();
}

std::optional<int> TdmResgateBonus::DiasBonus() const {
    if (!qrCFG.Active() || qrCFG.IsEmpty()) return std::nullopt;
    const TField* f = qrCFG.FieldByName(QStringLiteral("DIAS_BONUS"));
    return f->IsNull() ? std::nullopt : std::optional<int>(f->AsInteger());
}

QDate TdmResgateBonus::DataBonus() const {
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
    Liga(qrEndereco);
    Reabre(qrEndereco, {{QStringLiteral("FILCLI"), Filial}, {QStringLiteral("CODCLI"), Codigo}});
}

std::optional<Currency> TdmResgateBonus::LimiteBonus() const {
    if (!qrParceiro.Active() || qrParceiro.IsEmpty()) return std::nullopt;
    const TField* f = qrParceiro.FieldByName(QStringLiteral("MAXBON"));
    if (f->IsNull()) return std::nullopt;
    return Currency::FromDouble(f->AsFloat());
}

// ---- balance and bonus rows ----

Currency TdmResgateBonus::AtualizaSaldoBonus(const QString& Filial, const QString& Codigo) {
    qrSaldoBonus.Close();
    Liga(qrSaldoBonus);
    QStringList sql{QStringLiteral("SELECT COALESCE(SUM( BON.VLRLAN ), 0.00 ) AS SALDO"),
                    QStringLiteral("FROM TT_BON BON"), QStringLiteral("WHERE  BON.FILCLI = :FILCLI"),
                    QStringLiteral("AND BON.CODCLI = :CODCLI")};
    sql << CondicaoValidadeBonus() << QStringLiteral("AND BON.DATRES IS NULL");
    qrSaldoBonus.SQL.SetText(sql.join(QLatin1Char('\n')));
    Reabre(qrSaldoBonus, {{QStringLiteral("FILCLI"), Filial}, {QStringLiteral("CODCLI"), Codigo}});
    FormataCampoNumerico(qrSaldoBonus.FieldByName(QStringLiteral("SALDO")), 12, 2);
    return Saldo();
}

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
    if (Vazio) sql << QStringLiteral("AND 1 = 0");
    sql << QStringLiteral("ORDER BY BON.DATOPE, BON.CODFIL, BON.SEQUEN");
    qrBonus.SQL.SetText(sql.join(QLatin1Char('\n')));
    Reabre(qrBonus, {{QStringLiteral("FILCLI"), Filial}, {QStringLiteral("CODCLI"), Codigo}});
    FormataCampoNumerico(qrBonus.FieldByName(QStringLiteral("VLRLAN")), 12, 2, true);
}

void TdmResgateBonus::NovoLancamentoBonus(const TAutorBonus& Autor, const QString& Filial,
                                          const QString& Codigo, const QDate& Hoje) {
    qrBonus.Append();
    qrBonus.FieldByName(QStringLiteral("CODFIL"))->SetAsString(Autor.FilialAtual);
    qrBonus.FieldByName(QStringLiteral("FILUSU"))->SetAsString(Autor.FilialUsuario);
    qrBonus.FieldByName(QStringLiteral("CODUSU"))->SetAsString(Autor.CodigoUsuario);
    qrBonus.FieldByName(QStringLiteral("FILCLI"))->SetAsString(Filial);
    qrBonus.FieldByName(QStringLiteral("CODCLI"))->SetAsString(Codigo);
    qrBonus.FieldByName(QStringLiteral("DATOPE"))->SetAsDateTime(QDateTime(Hoje, QTime(0, 0)));
    qrBonus.FieldByName(QStringLiteral("VLRLAN"))->SetAsFloat(0);
}

void TdmResgateBonus::AbreResgateCC() {
    qrResgateCC.Close();
    qrResgateCC.Open();
    qrResgateCC.Append();
    qrResgateCC.FieldByName(QStringLiteral("QTDUTILIZADA"))->SetAsFloat(0);
    qrResgateCC.FieldByName(QStringLiteral("VLRCREDITO"))->SetAsFloat(0);
}

QDateTime TdmResgateBonus::Agora() {
    return DataHoraServidor(Conexao());
}

// ---- writes ----

Currency TdmResgateBonus::GravaCredito(const TAutorBonus& Autor, const QString& Filial, const QString& Codigo,
                                       Currency Quantidade) {
    const Currency credito = ValorCreditoBonus(Quantidade, ValorBonus());
    TTransactionGuard guarda(Conexao());
    try {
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

        qrResgateCCC.ApplyUpdates();
        qrBonus.ApplyUpdates();
        qrFinanceiro.ApplyUpdates();
        guarda.Commit();
    } catch (...) {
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
        TField* data = qrBonus.FieldByName(QStringLiteral("DATOPE"));
        if (qrBonus.State() == TDataSetState::dsBrowse) qrBonus.Edit();
        data->SetAsDateTime(QDateTime(data->AsDateTime().date(), Agora.time()));
        qrBonus.Post();
        qrBonus.ApplyUpdates();
        guarda.Commit();
    } catch (...) {
        qrBonus.CancelUpdates();
        throw;
    }
}

void TdmResgateBonus::FechaConsultas(bool Todos) {
    qrSaldoBonus.Close();
    if (qrBonus.Active()) qrBonus.CancelUpdates();
    qrBonus.Close();
    for (TDataSet* ds : {static_cast<TDataSet*>(&qrResgateCC), static_cast<TDataSet*>(&qrFinanceiro),
                         static_cast<TDataSet*>(&qrResgateCCC)}) {
        if (!ds->Active()) continue;
        if (ds->State() != TDataSetState::dsBrowse) ds->Cancel();
        if (ds->CachedUpdates) ds->CancelUpdates();
        ds->Close();
    }
    qrUsoGeral.Close();
    if (Todos)
        for (TDataSet* ds : {static_cast<TDataSet*>(&qrEndereco), static_cast<TDataSet*>(&qrParceiro),
                             static_cast<TDataSet*>(&qrCFG), static_cast<TDataSet*>(&qrFilial)})
            ds->Close();
}
