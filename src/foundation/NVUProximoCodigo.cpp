#include "foundation/NVUProximoCodigo.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUFuncoesUniDAC.h"
#include "foundation/NVUMensagens.h"
#include "platform/Clock.h"

#include <QRandomGenerator>
#include <algorithm>
#include <functional>

namespace {

// Passes of the algorithm (counter created, candidate taken, write refused) ...
const int Passos = 5;
// ... and, besides them, passes lost to another workstation that wrote the counter first.
const int CorridasPerdidas = 60;

// The counter changed (or was created) by another workstation between its read and its write.
class ECorridaPerdida : public EDatabaseError {
  public:
    using EDatabaseError::EDatabaseError;
};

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
        try {
            c->ExecSQL(sql, p);
        } catch (const EDBError& e) {
            // another workstation created it at the same time
            if (e.SQLState == QLatin1String("23505")) throw ECorridaPerdida(e.Message);
            throw;
        }
    }

    // Writes ULTCOD in the row read (its series as read), only while the row still holds the value
    // read (a UniDAC read holds the row locked, so only its own transaction could have moved it).
    void atualiza(const TCustomQuery& linha, qint64 ultimo, qint64 anterior) const {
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
        sql += QStringLiteral(" AND ULTCOD = :ANT");
        p.push_back({QStringLiteral("ANT"), anterior});
        if (c->ExecSQL(sql, p) != 1)
            throw ECorridaPerdida(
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

// What a call asks for.
struct Pedido {
    Pedido(bool uni_, bool usaTransacao_, TCustomConnection* conexao_, TCustomQuery* dataSet_,
           const QString& tabelaCodigo_, const QString& nomeTabela, const QString& colunaFilial_,
           const QString& colunaCodigo_, const QString& colunaSerie_, const QString& filial_,
           const QString& serie_, int tamanho_, QChar caractere_)
        : uni(uni_), usaTransacao(usaTransacao_), conexao(conexao_), dataSet(dataSet_),
          tabelaCodigo(tabelaCodigo_), tabela(tabelaNumerada(tabelaCodigo_, nomeTabela)),
          colunaFilial(colunaFilial_), colunaCodigo(colunaCodigo_), colunaSerie(colunaSerie_),
          filial(filial_), serie(serie_), tamanho(tamanho_), caractere(caractere_),
          san(uni_ && tabelaCodigo_.trimmed().compare(QLatin1String("SAN"), Qt::CaseInsensitive) == 0) {}
    bool uni; // UniDAC: the counter row is locked when read and created one ahead
    bool usaTransacao;
    TCustomConnection* conexao;
    TCustomQuery* dataSet;
    QString tabelaCodigo, tabela, colunaFilial, colunaCodigo, colunaSerie, filial, serie;
    int tamanho;
    QChar caractere;
    bool san; // financial entries (UniDAC): the key is the number, the branch and "000"
};

// The loop common to both families. Each pass reads and writes the counter inside a transaction:
// its own when none is open (committed at the end of the pass; so the row lock of the UniDAC read
// holds until the write is done), else the caller's, where the write runs under a savepoint.
// A pass lost to another workstation is tried again after a short random pause; the other passes
// (counter created, candidate taken, write refused) count against the five passes.
qint64 sorteia(const Pedido& p) {
    TCustomConnection* c = p.conexao;
    if (p.usaTransacao && c->InTransaction()) return -1;
    const Contador contador{c, p.tabelaCodigo, p.filial, p.serie, !p.colunaSerie.trimmed().isEmpty()};
    std::unique_ptr<TCustomQuery> linha, consulta;
    if (p.uni) {
        linha = TFuncoesUniDAC::CriaQuery(nullptr);
        consulta = TFuncoesUniDAC::CriaQuery(nullptr);
    } else {
        linha = std::make_unique<TQuery>();
        consulta = std::make_unique<TQuery>();
    }
    consulta->SetConnection(c);
    auto maiorCodigo = [&] {
        return p.uni ? MaiorCodigoUni(consulta.get(), p.tabela, p.colunaFilial, p.colunaCodigo, p.colunaSerie,
                                      p.filial, p.serie, p.tamanho)
                     : MaiorCodigo(consulta.get(), p.tabela, p.colunaFilial, p.colunaCodigo, p.colunaSerie,
                                   p.filial, p.serie, p.tamanho);
    };

    qint64 n = p.uni ? -2 : 0;
    bool entregue = false;
    qint64 criado = -1;         // the counter value this call created in the previous pass
    bool depoisDoMaior = false; // UniDAC: the previous pass found its candidate taken
    int passos = 0, corridas = 0;
    while (!entregue && passos < Passos && corridas < CorridasPerdidas) {
        bool perdeu = false;
        {
            TTransactionGuard tx(c);
            contador.abre(*linha, p.uni);
            std::function<void()> escrita;
            bool outroPasso = true;
            qint64 criando = -1;
            if (linha->IsEmpty()) {
                n = maiorCodigo();
                criando = p.uni ? n + 1 : n;
                escrita = [&] { contador.cria(criando); };
            } else {
                const qint64 ultimo = comoNumero(linha->FieldByName(QStringLiteral("ULTCOD")));
                if (criado >= 0 && ultimo == criado && p.uni)
                    n = ultimo; // the number kept when the counter was made, untouched since
                else if (depoisDoMaior)
                    n = std::max(n + 1, ultimo + 1);
                else
                    n = ultimo + 1;
                criado = -1;
                depoisDoMaior = false;
                const QString candidato = PreencheEsquerda(QString::number(n), p.caractere, p.tamanho);
                const QString chave = p.san ? candidato + p.filial + QStringLiteral("000") : candidato;
                outroPasso = emUso(p.usaTransacao, p.dataSet, *consulta, p.tabela, p.colunaFilial,
                                   p.colunaCodigo, p.colunaSerie, p.filial, chave, p.serie);
                if (outroPasso) {
                    // UniDAC takes the number after the largest in the next pass; BDE moves the
                    // counter to the largest now (never backwards) and takes the next one then
                    n = std::max(maiorCodigo(), p.uni ? qint64(0) : ultimo);
                    depoisDoMaior = p.uni;
                }
                if (!outroPasso || !p.uni)
                    escrita = [&, ultimo, valor = n] { contador.atualiza(*linha, valor, ultimo); };
            }
            if (escrita) {
                try {
                    {
                        // inside the caller's transaction the write runs under a savepoint, so that
                        // a failed write does not abort the caller's work
                        TTransactionGuard gravacao(c, TTransactionGuard::TMode::Savepoint);
                        escrita();
                        gravacao.Commit();
                    }
                    tx.Commit();
                    criado = criando;
                } catch (const ECorridaPerdida&) {
                    perdeu = true;
                } catch (const EDatabaseError&) {
                    outroPasso = true; // the write or the commit failed: the next pass
                }
            }
            entregue = !outroPasso && !perdeu;
        }
        if (perdeu) {
            ++corridas;
            Clock().Sleep(1 + int(QRandomGenerator::global()->bounded(2 + 2 * std::min(corridas, 10))));
        } else if (!entregue) {
            ++passos;
        }
    }
    // a last pass that ended on a code in use, or without writing the counter, hands out nothing
    if (!entregue && n >= 1) n = -2;
    return n;
}

// The end common to both families: the failure message and a fresh insert, or the record's key.
qint64 conclui(qint64 n, const Pedido& p, const QString& descricao, bool mostra) {
    if (n < 1) {
        if (mostra)
            Mensagem(QStringLiteral("Não foi possível encontrar o próximo código para ") + descricao,
                     QStringLiteral("Erro nº ") + QString::number(n), 0);
        if (!p.usaTransacao && p.dataSet->Active()) {
            p.dataSet->Cancel();
            p.dataSet->Insert();
        }
        return n;
    }
    if (!p.usaTransacao && !p.san) {
        p.dataSet->FieldByName(p.colunaCodigo)
            ->SetAsString(PreencheEsquerda(QString::number(n), p.caractere, p.tamanho));
        if (TField* s = p.dataSet->FindField(QStringLiteral("SIGNAT"))) s->SetAsInteger(2);
        p.dataSet->FieldByName(p.colunaFilial)->SetAsString(p.filial);
        if (!p.colunaSerie.trimmed().isEmpty()) p.dataSet->FieldByName(p.colunaSerie)->SetAsString(p.serie);
    }
    return n;
}

qint64 proximo(const Pedido& p, const QString& descricao, bool mostra) {
    return conclui(sorteia(p), p, descricao, mostra);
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
    const Pedido p(false, UsaTransacao, conexaoDe(DataSet->Connection()), DataSet, Tabela, NomeTabela,
                   ColunaFilial, ColunaCodigo, ColunaSerie, Filial, Serie, Tamanho, QLatin1Char(' '));
    return proximo(p, Descricao, Mostra);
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
    const Pedido p(true, UsaTransacao,
                   conexaoDe(Conexao ? static_cast<TCustomConnection*>(Conexao) : DataSet->Connection()),
                   DataSet, Tabela, NomeTabela, ColunaFilial, ColunaCodigo, ColunaSerie, Filial, Serie,
                   Tamanho, Caractere);
    return proximo(p, Descricao, Mostra);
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

QDateTime DataHoraServidor(TCustomConnection* Conexao) {
    try {
        if (Conexao) {
            TQuery q;
            q.SetConnection(Conexao);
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

QDateTime DataHoraServidor() {
    return DataHoraServidor(Session().FirstDatabase());
}
