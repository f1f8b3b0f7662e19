/*
 * Validates a change of delivery type and quantity for one order line, and reads single columns of
 * a user's record. Confirma stores the choice in the object when it passes; the caller must set
 * FTipoEntrega to the current type beforehand, after any LimpaEscolha.
 */
#include "order/NVUAlteraEntrega.h"

#include "foundation/NVUFuncoes.h"
#include "platform/Query.h"

void TAlteraEntrega::LimpaEscolha() {
    FTipoEntrega.clear();
    FQuantidade = 0;
    FConfirmado = false;
}

QString TAlteraEntrega::Confirma(const QString& TipoEscolhido, double NovaQuantidade,
                                 const QString& Disponivel, const QString& TipoAtual) {
    const QString quantidadeInvalida =
        QStringLiteral("\n\r") +
        QStringLiteral("A nova quantidade de entrega deve ser maior que ZERO e, menor ou "
                       "igual a quantidade disponível");
    QString erro;
    FConfirmado = false;
    // FTipoEntrega still holds the current type here. The two checks add up, so an unchanged type
    // with quantity 0 reports both errors.
    if (TipoEscolhido == FTipoEntrega)
        erro = QStringLiteral("O novo tipo de entrega deve ser diferente de ") + TipoAtual;
    if (NovaQuantidade > 0) {
        QString texto = Disponivel;
        const int ponto = texto.indexOf(QLatin1Char('.'));
        if (ponto >= 0) texto[ponto] = QLatin1Char(',');
        double disponivel = 0;
        // Text that is not a number counts as 0 available, which rejects the quantity.
        if (!TryStrToFloat(texto, disponivel)) disponivel = 0;
        // Both sides are rounded to 4 decimals first: with 10 available, 10.00004 passes as 10 and
        // 10.0001 is refused.
        if (!(ArredondaDecimais(disponivel, 4) >= ArredondaDecimais(NovaQuantidade, 4)))
            erro += quantidadeInvalida;
    } else {
        erro += quantidadeInvalida;
    }
    if (!erro.isEmpty()) return erro;
    FTipoEntrega = TipoEscolhido;
    FQuantidade = ArredondaDecimais(NovaQuantidade, 4);
    FConfirmado = true;
    return QString();
}

QStringList SQLCampoUsuario(const QString& Coluna) {
    // the columns of the user's record a caller may read
    static const QStringList colunas{
        QStringLiteral("FILUSU"), QStringLiteral("CODUSU"), QStringLiteral("APEUSU"),
        QStringLiteral("NOMUSU"), QStringLiteral("CODEXT"), QStringLiteral("VALSEN"),
        QStringLiteral("NIVUSU"), QStringLiteral("SIGNAT"), QStringLiteral("FILATV"),
        QStringLiteral("FILCLI"), QStringLiteral("CODCLI"), QStringLiteral("E_MAIL"),
        QStringLiteral("PERCOM"), QStringLiteral("SUPMAX"), QStringLiteral("LIMCRE"),
        QStringLiteral("CODCTR"), QStringLiteral("CFGINI"), QStringLiteral("FILINI"),
        QStringLiteral("CODINI"), QStringLiteral("USANDB")};
    const QString coluna = Coluna.trimmed().toUpper();
    // The column name is joined into the SQL text because a parameter cannot stand for a column,
    // so it must match this list exactly, after trimming and upper-casing.
    if (!colunas.contains(coluna))
        throw EDatabaseError(QStringLiteral("Campo de usuário desconhecido: ") + Coluna);
    return {QStringLiteral("SELECT ") + coluna + QStringLiteral("  FROM TT_USU"),
            QStringLiteral(" WHERE FILUSU = :FILUSU"), QStringLiteral("   AND CODUSU = :CODUSU")};
}

QString LeCampoUsuario(TCustomConnection* Db, const QString& FILUSU, const QString& CODUSU,
                       const QString& Coluna) {
    TQuery q;
    q.SetConnection(Db);
    q.SQL.Assign(SQLCampoUsuario(Coluna));
    q.ParamByName(QStringLiteral("FILUSU"))->SetAsString(FILUSU);
    q.ParamByName(QStringLiteral("CODUSU"))->SetAsString(CODUSU);
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0)->AsString();
}
