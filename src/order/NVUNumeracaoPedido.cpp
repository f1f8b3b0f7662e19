#include "order/NVUNumeracaoPedido.h"

#include "foundation/NVUProximoCodigo.h"

QString TNumeracaoPedido::TipoContador(const QString& TIPPED) {
    const QString t = TIPPED.trimmed().toUpper();
    if (t == QLatin1String("O")) return QStringLiteral("ORC");
    if (t == QLatin1String("P")) return QStringLiteral("PRE");
    if (t == QLatin1String("S")) return QStringLiteral("DOS");
    return QString();
}

qint64 TNumeracaoPedido::ProximoNumero(const QString& TIPPED, const QString& Filial,
                                       TCustomUniDataSet* Cabecalho) {
    const QString contador = TipoContador(TIPPED);
    if (contador.isEmpty() || Filial.trimmed().isEmpty()) return 0;
    // The counter service starts its row afresh when it fails; it works on a row of its own so
    // that the header on screen keeps what was keyed whatever happens.
    TUniQuery rascunho;
    rascunho.SetConnection(conexao_);
    rascunho.SQL.Add(QStringLiteral("SELECT CODFIL, NUMPED, SIGNAT FROM TT_ORC WHERE 1 = 0"));
    // A failed draw rolls back only what it did itself: its own transaction, or its savepoint
    // inside the caller's.
    TTransactionGuard guarda(conexao_, TTransactionGuard::TMode::Savepoint);
    try {
        rascunho.Open();
        rascunho.Insert();
        const qint64 numero = ProximoCodigoUni(false, contador, QStringLiteral("DAV/Pré-Venda"), &rascunho,
                                               QStringLiteral("CODFIL"), QStringLiteral("NUMPED"), Filial, 8,
                                               true, QStringLiteral("TT_ORC"),
                                               static_cast<TUniConnection*>(nullptr), QLatin1Char('0'));
        if (numero <= 0) {
            guarda.Rollback();
            return 0;
        }
        guarda.Commit();
        if (Cabecalho)
            Cabecalho->FieldByName(QStringLiteral("SIGNAT"))
                ->SetValue(rascunho.FieldByName(QStringLiteral("SIGNAT"))->Value());
        return numero;
    } catch (const std::exception&) {
        guarda.Rollback();
        return 0;
    }
}

qint64 TNumeracaoPedido::ProximoNSU(const QString& Filial) {
    TTransactionGuard guarda(conexao_);
    TUniQuery q;
    q.SetConnection(conexao_);
    // One statement: the first NSU of a branch is created and a later one advanced under the
    // counter row's lock, so concurrent savers queue instead of meeting the key.
    q.SQL.Add(QStringLiteral("INSERT INTO TT_COD (CODTAB, FILCOD, ULTCOD) VALUES ('NSU', :pCODFIL, 1)"));
    q.SQL.Add(
        QStringLiteral("ON CONFLICT ON CONSTRAINT UQ_COD_CODTAB DO UPDATE SET ULTCOD = TT_COD.ULTCOD + 1"));
    q.SQL.Add(QStringLiteral("RETURNING ULTCOD"));
    q.ParamByName(QStringLiteral("pCODFIL"))->SetAsString(Filial);
    q.Open();
    const qint64 nsu = q.FieldByName(QStringLiteral("ULTCOD"))->AsLargeInt();
    q.Close();
    guarda.Commit();
    return nsu;
}

QDateTime TNumeracaoPedido::DataHoraServidor() {
    return ::DataHoraServidor(conexao_);
}
