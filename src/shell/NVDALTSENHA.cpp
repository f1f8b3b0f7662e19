/*
 * Looks up one user's password columns through a query kept as a member, and reads the server's
 * date through a temporary one. The SQL text is set once at construction; afterwards only the
 * connection and the :APEUSU parameter change, so a connection must be set before either lookup
 * runs.
 */
#include "shell/NVDALTSENHA.h"

TdmAlterarSenha::TdmAlterarSenha(TCustomConnection* Db) : conexao_(Db) {
    qr_Usuario.Name = QStringLiteral("qr_Usuario");
    qr_Usuario.SQL.Assign(
        QStringList{QStringLiteral("SELECT CODUSU, "), QStringLiteral("FILUSU, "), QStringLiteral("APEUSU, "),
                    QStringLiteral("SENHA1, "), QStringLiteral("SENHA2, "), QStringLiteral("CSENHA, "),
                    QStringLiteral("VALSEN,"), QStringLiteral("NIVUSU"), QStringLiteral("  FROM TT_USU"),
                    QStringLiteral(" WHERE APEUSU = :APEUSU ")});
    qr_Usuario.SetConnection(Db);
}

void TdmAlterarSenha::SetConexao(TCustomConnection* Db) {
    conexao_ = Db;
    qr_Usuario.SetConnection(Db);
}

void TdmAlterarSenha::AbreUsuario(const QString& Apelido) {
    // Closed first so that Open runs the statement again with the new name instead of keeping rows
    // fetched for the previous one.
    qr_Usuario.Close();
    qr_Usuario.ParamByName(QStringLiteral("APEUSU"))->SetAsString(Apelido);
    qr_Usuario.Open();
}

QDateTime TdmAlterarSenha::DataHoje() {
    auto q = AbreConsulta(conexao_, {QStringLiteral("SELECT TRUNC(AGORA()) AS DATA_HOJE FROM DUAL")});
    return q->FieldByName(QStringLiteral("DATA_HOJE"))->AsDateTime();
}
