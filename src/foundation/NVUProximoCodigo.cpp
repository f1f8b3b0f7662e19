#include "foundation/NVUProximoCodigo.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUFuncoesUniDAC.h"
#include "foundation/NVUMensagens.h"
#include "platform/Clock.h"

#include <algorithm>
#include <functional>

namespace {

const int Passos = 5;

TCustomConnection* conexaoDe(TCustomConnection* c) {
    if (!c) throw EDatabaseError(QStringLiteral("Conexão não definida para o próximo código"));
    return c;
}

QString id(const char* nome) {
    return AjustaCaixaIdentificador(QLatin1String(nome));
}

QString tabelaNumerada(const QString& Tabela, const QString& NomeTabela) {
    if (!NomeTabela.trimmed().isEmpty()) return NomeTabela;
    if (Tabela.trimmed().compare(QLatin1String("SAN"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("TT_FIN");
    return QStringLiteral("TT_") + Tabela;
}

qint64 comoNumero(const TField* f) {
    if (f->IsNull()) return 0;
    const QString s = f->AsString().trimmed();
    if (s.isEmpty()) return 0;
    bool ok = false;
    qint64 n = s.toLongLong(&ok);
    if (ok) return n;
    double d = 0;
    if (TryStrToFloat(s, d)) return qint64(d);
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(s));
}

qint64 maior(TCustomQuery* q, const QString& primeiraLinha, const QString& tabela,
             const QString& colunaFilial, const QString& colunaSerie, const QString& filial,
             const QString& serie) {
    const bool comSerie = !colunaSerie.trimmed().isEmpty();
    q->Close();
    q->SQL.BeginUpdate();
    q->SQL.Clear();
    q->SQL.Add(primeiraLinha);
    q->SQL.Add(QStringLiteral("  FROM ") + tabela);
    q->SQL.Add(QStringLiteral(" WHERE ") + colunaFilial + QStringLiteral(" = :FIL"));
    if (comSerie) q->SQL.Add(QStringLiteral("   AND ") + colunaSerie + QStringLiteral(" = :SER"));
    q->SQL.EndUpdate();
    q->ParamByName(QStringLiteral("FIL"))->SetAsString(filial);
    if (comSerie) q->ParamByName(QStringLiteral("SER"))->SetAsString(serie);
    q->Open();
    qint64 n = comoNumero(q->FieldByName(QStringLiteral("MAIOR")));
    q->Close();
    return n;
}

QString primeiraLinhaBDE(const QString& tabela, const QString& coluna, int tamanho) {
    const QString t = tabela.trimmed().toUpper();
    if (t == QLatin1String("TT_OPE") || t == QLatin1String("TT_LID"))
        return QStringLiteral("SELECT COALESCE(MAX(LPAD(ABS(") + coluna + QStringLiteral("),") +
               QString::number(tamanho) + QStringLiteral(",'0')),'0') AS MAIOR ");
    if (t == QLatin1String("TT_TPR"))
        return QStringLiteral("SELECT COALESCE(MAX(") + coluna + QStringLiteral("),0) AS MAIOR ");
    return QStringLiteral("SELECT COALESCE(MAX(") + coluna + QStringLiteral("),'0') AS MAIOR ");
}

// The statement that writes the counter; a failure makes the pass end without a code.
// Inside a transaction the caller owns, it runs under a savepoint, so that a failed
// statement does not abort the caller's work.
void grava(TCustomConnection* c, bool protege, const std::function<void()>& escrita) {
    if (!protege) {
        escrita();
        return;
    }
    const QString ponto = QStringLiteral("nv_proximo_codigo");
    c->Savepoint(ponto);
    try {
        escrita();
    } catch (...) {
        c->RollbackToSavepoint(ponto);
        c->ReleaseSavepoint(ponto);
        throw;
    }
    c->ReleaseSavepoint(ponto);
}

// Counter row of the branch, table and series.
struct Contador {
    TCustomConnection* c;
    QString tabela, filial, serie;
    bool comSerie;

    void abre(TCustomQuery& q, bool paraAtualizar) const {
        q.SetConnection(c);
        q.Close();
        q.SQL.BeginUpdate();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("SELECT * FROM ") + id("TT_COD") + QStringLiteral(" "));
        q.SQL.Add(QStringLiteral(" WHERE ") + id("FILCOD") + QStringLiteral(" = :FIL "));
        q.SQL.Add(QStringLiteral("   AND ") + id("CODTAB") + QStringLiteral(" = :TAB"));
        if (comSerie) q.SQL.Add(QStringLiteral("   AND ") + id("CODSER") + QStringLiteral(" = :SER"));
        if (paraAtualizar) q.SQL.Add(QStringLiteral("FOR UPDATE"));
        q.SQL.EndUpdate();
        q.ParamByName(QStringLiteral("FIL"))->SetAsString(filial);
        q.ParamByName(QStringLiteral("TAB"))->SetAsString(tabela);
        if (comSerie) q.ParamByName(QStringLiteral("SER"))->SetAsString(serie);
        q.Open();
    }

    void cria(qint64 ultimo) const {
        QString sql =
            QStringLiteral("INSERT INTO ") + id("TT_COD") + QStringLiteral(" (CODTAB, FILCOD, ULTCOD");
        if (comSerie) sql += QStringLiteral(" , CODSER");
        sql += QStringLiteral(" ) VALUES (:TAB, :FIL, :ULT");
        if (comSerie) sql += QStringLiteral(" , :SER");
        sql += QStringLiteral(" )");
        std::vector<std::pair<QString, QVariant>> p{{QStringLiteral("TAB"), tabela},
                                                    {QStringLiteral("FIL"), filial},
                                                    {QStringLiteral("ULT"), ultimo}};
        if (comSerie) p.push_back({QStringLiteral("SER"), serie});
        c->ExecSQL(sql, p);
    }

    // Writes ULTCOD in the row read (its series as read); with `anterior`, only while the row
    // still holds that value.
    void atualiza(const TCustomQuery& linha, qint64 ultimo, const qint64* anterior) const {
        const TField* ser = linha.FindField(QStringLiteral("CODSER"));
        const bool serieNula = !ser || ser->IsNull();
        QString sql =
            QStringLiteral("UPDATE ") + id("TT_COD") + QStringLiteral(" SET ULTCOD = :ULT") +
            QStringLiteral(" WHERE FILCOD = :FIL AND CODTAB = :TAB") +
            (serieNula ? QStringLiteral(" AND CODSER IS NULL") : QStringLiteral(" AND CODSER = :SER"));
        std::vector<std::pair<QString, QVariant>> p{{QStringLiteral("ULT"), ultimo},
                                                    {QStringLiteral("FIL"), filial},
                                                    {QStringLiteral("TAB"), tabela}};
        if (!serieNula) p.push_back({QStringLiteral("SER"), ser->AsString()});
        if (anterior) {
            sql += QStringLiteral(" AND ULTCOD = :ANT");
            p.push_back({QStringLiteral("ANT"), *anterior});
        }
        if (c->ExecSQL(sql, p) != 1)
            throw EDatabaseError(
                QStringLiteral("O contador de %1 foi alterado por outra estação").arg(tabela));
    }
};

// Whether the candidate code is in use: through the caller's data set (its parameters named
// after the columns) when the function runs its own transaction, else by a query of its own.
bool emUso(bool usaTransacao, TCustomQuery* dataSet, TCustomQuery& consulta, const QString& tabela,
           const QString& colunaFilial, const QString& colunaCodigo, const QString& colunaSerie,
           const QString& filial, const QString& codigo, const QString& serie) {
    const bool comSerie = !colunaSerie.trimmed().isEmpty();
    if (usaTransacao) {
        dataSet->Close();
        dataSet->ParamByName(colunaFilial)->SetAsString(filial);
        dataSet->ParamByName(colunaCodigo)->SetAsString(codigo);
        if (comSerie) dataSet->ParamByName(colunaSerie)->SetAsString(serie);
        dataSet->Open();
        return !dataSet->IsEmpty();
    }
    consulta.Close();
    consulta.SQL.BeginUpdate();
    consulta.SQL.Clear();
    consulta.SQL.Add(QStringLiteral("SELECT * "));
    consulta.SQL.Add(QStringLiteral("  FROM ") + tabela);
    consulta.SQL.Add(QStringLiteral(" WHERE ") + colunaFilial + QStringLiteral(" = :FIL"));
    consulta.SQL.Add(QStringLiteral("   AND ") + colunaCodigo + QStringLiteral(" = :COD"));
    if (comSerie) consulta.SQL.Add(QStringLiteral("   AND ") + colunaSerie + QStringLiteral(" = :SER"));
    consulta.SQL.EndUpdate();
    consulta.ParamByName(QStringLiteral("FIL"))->SetAsString(filial);
    consulta.ParamByName(QStringLiteral("COD"))->SetAsString(codigo);
    if (comSerie) consulta.ParamByName(QStringLiteral("SER"))->SetAsString(serie);
    consulta.Open();
    bool usado = !consulta.IsEmpty();
    consulta.Close();
    return usado;
}

// The end common to both families: the failure message and a fresh insert, or the record's key.
qint64 conclui(qint64 n, bool usaTransacao, const QString& descricao, TDataSet* dataSet, bool mostra,
               bool preencheCampos, const QString& colunaFilial, const QString& colunaCodigo,
               const QString& colunaSerie, const QString& filial, const QString& serie,
               const QString& codigo) {
    if (n < 1) {
        if (mostra)
            Mensagem(QStringLiteral("Não foi possível encontrar o próximo código para ") + descricao,
                     QStringLiteral("Erro nº ") + QString::number(n), 0);
        if (!usaTransacao && dataSet->Active()) {
            dataSet->Cancel();
            dataSet->Insert();
        }
        return n;
    }
    if (!usaTransacao && preencheCampos) {
        dataSet->FieldByName(colunaCodigo)->SetAsString(codigo);
        if (TField* s = dataSet->FindField(QStringLiteral("SIGNAT"))) s->SetAsInteger(2);
        dataSet->FieldByName(colunaFilial)->SetAsString(filial);
        if (!colunaSerie.trimmed().isEmpty()) dataSet->FieldByName(colunaSerie)->SetAsString(serie);
    }
    return n;
}

} // namespace

qint64 MaiorCodigo(TCustomQuery* Consulta, const QString& Tabela, const QString& ColunaFilial,
                   const QString& ColunaCodigo, const QString& ColunaSerie, const QString& Filial,
                   const QString& Serie, int Tamanho) {
    return maior(Consulta, primeiraLinhaBDE(Tabela, ColunaCodigo, Tamanho), Tabela, ColunaFilial, ColunaSerie,
                 Filial, Serie);
}

qint64 MaiorCodigoUni(TCustomQuery* Consulta, const QString& Tabela, const QString& ColunaFilial,
                      const QString& ColunaCodigo, const QString& ColunaSerie, const QString& Filial,
                      const QString& Serie, int Tamanho) {
    const QString t = Tabela.trimmed().toUpper();
    QString linha;
    if (t == QLatin1String("TT_FIN"))
        linha = QStringLiteral("SELECT CAST(SUBSTR(COALESCE(MAX(") + ColunaCodigo +
                QStringLiteral("),'0000000'),1,7) AS NUMERIC) AS MAIOR ");
    else if (t == QLatin1String("TT_ORC") || t == QLatin1String("TT_PRO") || t == QLatin1String("TT_SLI"))
        linha = QStringLiteral("SELECT CAST(COALESCE(MAX(") + ColunaCodigo +
                QStringLiteral("),'0') AS NUMERIC) AS MAIOR ");
    else
        linha = primeiraLinhaBDE(Tabela, ColunaCodigo, Tamanho);
    return maior(Consulta, linha, Tabela, ColunaFilial, ColunaSerie, Filial, Serie);
}

qint64 ProximoCodigoSerie(bool UsaTransacao, const QString& Tabela, const QString& Descricao, TQuery* DataSet,
                          const QString& ColunaFilial, const QString& ColunaCodigo,
                          const QString& ColunaSerie, const QString& Filial, const QString& Serie,
                          int Tamanho, bool Mostra, const QString& NomeTabela) {
    TCustomConnection* c = conexaoDe(DataSet->Connection());
    const QString tabela = tabelaNumerada(Tabela, NomeTabela);
    const Contador contador{c, Tabela, Filial, Serie, !ColunaSerie.trimmed().isEmpty()};
    qint64 n = 0;
    if (UsaTransacao && c->InTransaction()) {
        n = -1;
    } else {
        TQuery linha, consulta;
        linha.RequestLive = true;
        consulta.SetConnection(c);
        bool entregue = false;
        const bool protege = !UsaTransacao && c->InTransaction();
        for (int passo = 0; passo < Passos; ++passo) {
            bool outroPasso = false;
            if (UsaTransacao) c->StartTransaction();
            try {
                contador.abre(linha, false);
                std::function<void()> escrita;
                if (linha.IsEmpty()) {
                    n = MaiorCodigo(&consulta, tabela, ColunaFilial, ColunaCodigo, ColunaSerie, Filial, Serie,
                                    Tamanho);
                    escrita = [&, ultimo = n] { contador.cria(ultimo); };
                    outroPasso = true;
                } else {
                    const qint64 anterior = comoNumero(linha.FieldByName(QStringLiteral("ULTCOD")));
                    n = anterior + 1;
                    const QString candidato = PreencheEsquerda(QString::number(n), QLatin1Char(' '), Tamanho);
                    if (emUso(UsaTransacao, DataSet, consulta, tabela, ColunaFilial, ColunaCodigo,
                              ColunaSerie, Filial, candidato, Serie)) {
                        n = MaiorCodigo(&consulta, tabela, ColunaFilial, ColunaCodigo, ColunaSerie, Filial,
                                        Serie, Tamanho);
                        outroPasso = true;
                    }
                    escrita = [&, ultimo = n, anterior] { contador.atualiza(linha, ultimo, &anterior); };
                }
                try {
                    grava(c, protege, escrita);
                    if (UsaTransacao) c->Commit();
                    if (!outroPasso) entregue = true;
                } catch (const std::exception&) {
                    if (UsaTransacao) c->Rollback();
                    outroPasso = true;
                }
            } catch (...) {
                if (UsaTransacao && c->InTransaction()) c->Rollback();
                throw;
            }
            if (!outroPasso) break;
        }
        // a last pass that ended on a code in use, or without writing the counter, hands out nothing
        if (!entregue && n >= 1) n = -2;
    }
    return conclui(n, UsaTransacao, Descricao, DataSet, Mostra, true, ColunaFilial, ColunaCodigo, ColunaSerie,
                   Filial, Serie, PreencheEsquerda(QString::number(n), QLatin1Char(' '), Tamanho));
}

qint64 ProximoCodigo(bool UsaTransacao, const QString& Tabela, const QString& Descricao, TQuery* DataSet,
                     const QString& ColunaFilial, const QString& ColunaCodigo, const QString& Filial,
                     int Tamanho, bool Mostra, const QString& NomeTabela) {
    return ProximoCodigoSerie(UsaTransacao, Tabela, Descricao, DataSet, ColunaFilial, ColunaCodigo, QString(),
                              Filial, QString(), Tamanho, Mostra, NomeTabela);
}

qint64 ProximoCodigoSerieUni(bool UsaTransacao, const QString& Tabela, const QString& Descricao,
                             TCustomUniDataSet* DataSet, const QString& ColunaFilial,
                             const QString& ColunaCodigo, const QString& ColunaSerie, const QString& Filial,
                             const QString& Serie, int Tamanho, bool Mostra, const QString& NomeTabela,
                             TUniConnection* Conexao, QChar Caractere) {
    TCustomConnection* c =
        conexaoDe(Conexao ? static_cast<TCustomConnection*>(Conexao) : DataSet->Connection());
    const QString tabela = tabelaNumerada(Tabela, NomeTabela);
    const bool san = Tabela.trimmed().compare(QLatin1String("SAN"), Qt::CaseInsensitive) == 0;
    const Contador contador{c, Tabela, Filial, Serie, !ColunaSerie.trimmed().isEmpty()};
    qint64 n = -2;
    if (UsaTransacao && c->InTransaction()) {
        n = -1;
    } else {
        auto linha = TFuncoesUniDAC::CriaQuery(nullptr);
        auto consulta = TFuncoesUniDAC::CriaQuery(nullptr);
        consulta->SetConnection(c);
        const bool protege = !UsaTransacao && c->InTransaction();
        bool calculado = false, criou = false, entregue = false;
        for (int passo = 0; passo < Passos; ++passo) {
            bool outroPasso = false;
            if (UsaTransacao) c->StartTransaction();
            try {
                contador.abre(*linha, true);
                if (linha->IsEmpty()) {
                    n = MaiorCodigoUni(consulta.get(), tabela, ColunaFilial, ColunaCodigo, ColunaSerie,
                                       Filial, Serie, Tamanho);
                    calculado = true;
                    outroPasso = true;
                    try {
                        grava(c, protege, [&] { contador.cria(n + 1); });
                        if (UsaTransacao) c->Commit();
                        criou = true;
                    } catch (const std::exception&) {
                        if (UsaTransacao) c->Rollback();
                        criou = false;
                    }
                } else {
                    const qint64 ultimo = comoNumero(linha->FieldByName(QStringLiteral("ULTCOD")));
                    // after creating the counter the next number is the one it was created with;
                    // otherwise never below what the counter already handed out
                    if (!calculado)
                        n = ultimo + 1;
                    else if (criou)
                        n = n + 1;
                    else
                        n = std::max(n + 1, ultimo + 1);
                    calculado = true;
                    criou = false;
                    const QString candidato = PreencheEsquerda(QString::number(n), Caractere, Tamanho);
                    const QString chave = san ? candidato + Filial + QStringLiteral("000") : candidato;
                    if (emUso(UsaTransacao, DataSet, *consulta, tabela, ColunaFilial, ColunaCodigo,
                              ColunaSerie, Filial, chave, Serie)) {
                        n = MaiorCodigoUni(consulta.get(), tabela, ColunaFilial, ColunaCodigo, ColunaSerie,
                                           Filial, Serie, Tamanho);
                        outroPasso = true;
                        if (UsaTransacao) c->Rollback();
                    } else {
                        try {
                            grava(c, protege, [&] { contador.atualiza(*linha, n, nullptr); });
                            if (UsaTransacao) c->Commit();
                            entregue = true;
                        } catch (const std::exception&) {
                            if (UsaTransacao) c->Rollback();
                            outroPasso = true;
                        }
                    }
                }
            } catch (...) {
                if (UsaTransacao && c->InTransaction()) c->Rollback();
                throw;
            }
            if (!outroPasso) break;
        }
        if (!entregue && !(calculado && n < 1)) n = -2;
    }
    return conclui(n, UsaTransacao, Descricao, DataSet, Mostra, !san, ColunaFilial, ColunaCodigo, ColunaSerie,
                   Filial, Serie, PreencheEsquerda(QString::number(n), Caractere, Tamanho));
}

qint64 ProximoCodigoUni(bool UsaTransacao, const QString& Tabela, const QString& Descricao,
                        TCustomUniDataSet* DataSet, const QString& ColunaFilial, const QString& ColunaCodigo,
                        const QString& Filial, int Tamanho, bool Mostra, const QString& NomeTabela,
                        TUniConnection* Conexao, QChar Caractere) {
    return ProximoCodigoSerieUni(UsaTransacao, Tabela, Descricao, DataSet, ColunaFilial, ColunaCodigo,
                                 QString(), Filial, QString(), Tamanho, Mostra, NomeTabela, Conexao,
                                 Caractere);
}

QString ProximoSQUID(const QString& Nome, const QString& Serie, TUniConnection* Conexao, int TipoBanco) {
    std::unique_ptr<TCustomQuery> q;
    if (Conexao)
        q = TFuncoesUniDAC::CriaQuery(Conexao);
    else {
        q = std::make_unique<TQuery>();
        q->SetConnection(Session().FirstDatabase());
    }
    q->SQL.SetText(MontaSQLProximoSQUID(TipoBanco, !Serie.isEmpty()));
    if (TParam* p = q->FindParam(QStringLiteral("NOME"))) p->SetAsString(Nome);
    if (TParam* p = q->FindParam(QStringLiteral("SERIE"))) p->SetAsString(Serie);
    q->Open();
    return q->FieldByName(QStringLiteral("NEXTVAL"))->AsString();
}

QDateTime DataHoraServidor() {
    try {
        if (TDatabase* db = Session().FirstDatabase()) {
            TQuery q;
            q.SetConnection(db);
            q.SQL.Add(QStringLiteral("SELECT Agora() AS DATHOR FROM DUAL"));
            q.Open();
            const QDateTime dt = q.FieldByName(QStringLiteral("DATHOR"))->AsDateTime();
            if (dt.isValid()) return dt;
        }
    } catch (...) {
        // the server cannot be asked: the workstation's clock stands in
    }
    return Clock().Now();
}
