/*
 * Finds users in TT_USU, checks their passwords, unpacks permission texts and reads the owner name
 * of the database. AutenticaUsuario compares an MD5 when CSENHA is filled, and otherwise the pair
 * of older digests that CodificaSenha computes. DonoBanco keeps the owner in cacheDono, the state
 * held here between calls, and fills it through LeDonoBanco, which falls back on DonoBancoPadrao.
 */
#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUMensagens.h"
#include "platform/CodePage.h"
#include "platform/Query.h"

#include <QCoreApplication>
#include <cmath>

namespace {

bool ehInteiro(const QString& s) {
    bool ok = false;
    s.toInt(&ok);
    return ok;
}

// Empty means not read yet.
QString cacheDono;

} // namespace

// A number is looked up in CODEXT, padded to ten digits ("42" becomes "0000000042"), other text in
// APEUSU in upper case. A null SIGNAT counts as 0 and passes; a negative one hides the user. The
// outputs are not touched when nothing is found.
bool LocalizaUsuario(const QString& identificacao, QString& filialUsuario, QString& codigoUsuario) {
    QString id = identificacao.trimmed();
    auto q = CriaConsulta(Session().FirstDatabase(), {});
    if (ehInteiro(id)) {
        q->SQL.SetText(QStringLiteral(
            "SELECT CODUSU, FILUSU  FROM TT_USU WHERE CODEXT = :VALOR AND coalesce(SIGNAT,0) >= 0"));
        q->ParamByName(QStringLiteral("VALOR"))->SetAsString(id.rightJustified(10, QLatin1Char('0')));
    } else {
        q->SQL.SetText(QStringLiteral(
            "SELECT CODUSU, FILUSU  FROM TT_USU WHERE APEUSU = :VALOR AND coalesce(SIGNAT,0) >= 0"));
        q->ParamByName(QStringLiteral("VALOR"))->SetAsString(id.toUpper());
    }
    q->Open();
    if (q->IsEmpty()) return false;
    filialUsuario = q->FieldByName(QStringLiteral("FILUSU"))->AsString();
    codigoUsuario = q->FieldByName(QStringLiteral("CODUSU"))->AsString();
    return true;
}

QString CodificaSenha(const QString& filial, const QString& codigo, std::uint8_t variante,
                      const QString& senha) {
    // the scheme's two constants
    constexpr long double kDivisor = 7919.0L;
    constexpr long double kEscala = 9999999999.0L;
    if (senha.trimmed().isEmpty() || filial.trimmed().isEmpty() || codigo.trimmed().isEmpty())
        return QString();
    QByteArray s = ToWin1252(filial + senha.trimmed());
    // Each byte is added with its position, counted from 1: filial "1" and password "AB" give (49
    // + 1) + (65 + 2) + (66 + 3) = 186.
    long double a = 0;
    for (int i = 0; i < s.size(); ++i)
        a += static_cast<unsigned char>(s[i]) + (i + 1);
    bool ok = false;
    qlonglong cod = codigo.trimmed().toLongLong(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(codigo));
    // The digests depend on the exact floating-point steps from here on. Another type or order of
    // operations can change the last digits, and stored SENHA1 and SENHA2 values would then stop
    // matching.
    long double r = std::sqrt(static_cast<long double>(cod));
    long double t = std::exp(static_cast<long double>(variante)) * r * a;
    long double v = std::sqrt(a) + t;
    long double q = v / kDivisor;
    long double frac = q - std::floor(q);
    // The fraction is below 1, so the digest has at most ten digits; it is written without leading
    // zeros.
    auto digest = static_cast<unsigned long long>(std::floor(frac * kEscala));
    return QString::number(digest);
}

// identificacao goes into the query as given, without the trimming, padding and upper case that
// LocalizaUsuario applies, so the caller must pass the stored form. The outputs are written after
// the last check, and a refusal leaves them as they were.
bool AutenticaUsuario(const QString& identificacao, const QString& senha, QString& filialUsuario,
                      QString& codigoUsuario, QString& permissoes) {
    const QString coluna = ehInteiro(identificacao) ? QStringLiteral("CODEXT") : QStringLiteral("APEUSU");
    auto q = CriaConsulta(Session().FirstDatabase(), {});
    // an inactive user is refused: the supervisor prompt relies on this check alone
    QString base =
        QStringLiteral(
            "SELECT FILUSU,CODUSU,cast(PERMISSOESUSUARIO(FILUSU, CODUSU) as varchar (1000)) AS PERMIS,"
            "CSENHA FROM TT_USU WHERE %1 = :VALOR AND coalesce(SIGNAT,0) >= 0")
            .arg(coluna);
    q->SQL.SetText(base);
    q->ParamByName(QStringLiteral("VALOR"))->SetAsString(identificacao);
    q->Open();
    if (q->IsEmpty()) return false;
    QString csenha = q->FieldByName(QStringLiteral("CSENHA"))->AsString();
    // A filled CSENHA decides alone: when it does not match, the older digests are not tried.
    if (!csenha.isEmpty()) {
        if (MD5Hexa(senha.trimmed()) != csenha) return false;
    } else {
        QString fil = q->FieldByName(QStringLiteral("FILUSU"))->AsString();
        QString cod = q->FieldByName(QStringLiteral("CODUSU"))->AsString();
        QString d1 = CodificaSenha(fil, cod, 1, senha);
        if (d1.isEmpty()) return false;
        QString d2 = CodificaSenha(fil, cod, 2, senha);
        if (d2.isEmpty()) return false;
        q->Close();
        // The first statement is still in SQL, so this narrows it and returns the same columns;
        // the reads at the end serve both paths.
        q->SQL.Add(QStringLiteral(" AND SENHA1 = :SENHA1 AND SENHA2 = :SENHA2"));
        q->ParamByName(QStringLiteral("VALOR"))->SetAsString(identificacao);
        q->ParamByName(QStringLiteral("SENHA1"))->SetAsSecret(d1);
        q->ParamByName(QStringLiteral("SENHA2"))->SetAsSecret(d2);
        q->Open();
        if (q->IsEmpty()) return false;
    }
    filialUsuario = q->FieldByName(QStringLiteral("FILUSU"))->AsString();
    codigoUsuario = q->FieldByName(QStringLiteral("CODUSU"))->AsString();
    permissoes = q->FieldByName(QStringLiteral("PERMIS"))->AsString();
    return true;
}

bool ValidaSenhaUsuario(const QString& identificacao, const QString& senha) {
    QString f, c, p;
    return AutenticaUsuario(identificacao, senha, f, c, p);
}

void DonoBancoPadrao(QString& dono, QString& localDado, QString& localIndice) {
    dono = QStringLiteral("NORVEL");
    localDado = QStringLiteral("NORVEL_DATA");
    localIndice = QStringLiteral("NORVEL_INDEX");
}

void LeDonoBanco(QString& dono, QString& localDado, QString& localIndice) {
    // During shutdown the outputs stay as passed in, without even the default. DonoBanco then
    // caches an empty text and asks again on its next call.
    if (QCoreApplication::closingDown()) return;
    try {
        auto q = CriaConsulta(Session().FirstDatabase(), {});
        q->SQL.SetText(QStringLiteral(
            "SELECT QUALDONO() as QUALDONO,LOCALDADO() as LOCALDADO,LOCALINDICE() as LOCALINDICE FROM DUAL"));
        q->Open();
        if (!q->IsEmpty()) {
            dono = q->FieldByName(QStringLiteral("QUALDONO"))->AsString();
            localDado = q->FieldByName(QStringLiteral("LOCALDADO"))->AsString();
            localIndice = q->FieldByName(QStringLiteral("LOCALINDICE"))->AsString();
            return;
        }
    } catch (const std::exception& e) {
        // the default owner stands in, and the failure is kept in the error log
        try {
            GravaLogErro(QString::fromUtf8(e.what()), QStringLiteral("ERRO"), QStringLiteral("LeDonoBanco"));
        } catch (...) {
        }
    }
    // Reached by an empty answer as well as by an exception, and it overwrites all three outputs,
    // even those already filled.
    DonoBancoPadrao(dono, localDado, localIndice);
}

QString DonoBanco(bool atualiza) {
    // The default name from a failed read is cached too, and stays until a call with atualiza set.
    if (atualiza || cacheDono.isEmpty()) {
        QString d, ld, li;
        LeDonoBanco(d, ld, li);
        cacheDono = d;
    }
    return cacheDono;
}

TPermissoes MontaPermissoes(const QString& texto, bool usuarioMestre) {
    TPermissoes p{};
    // Character n of the text governs flag n - 1: "SNS" sets flags 0 and 2. Positions past the end
    // of the text give false, unless usuarioMestre sets them all.
    for (int n = 1; n <= 1000; ++n)
        p[n - 1] = usuarioMestre || (n <= texto.size() && texto[n - 1] == QLatin1Char('S'));
    return p;
}

// The result tells whether an active user was found, so Nivel alone is not enough: -1 with true
// means a user whose NIVUSU is null, -1 with false means no such user.
bool NivelUsuarioAtivo(TCustomConnection* Db, const QString& Filial, const QString& Codigo, int& Nivel) {
    auto q =
        AbreConsulta(Db,
                     {QStringLiteral("SELECT NIVUSU"), QStringLiteral("  FROM TT_USU"),
                      QStringLiteral(" WHERE COALESCE(SIGNAT,0) >= 0"),
                      QStringLiteral("   AND FILUSU = :FILUSU"), QStringLiteral("   AND CODUSU = :CODUSU")},
                     {{QStringLiteral("FILUSU"), Filial}, {QStringLiteral("CODUSU"), Codigo}});
    Nivel = -1;
    if (q->IsEmpty()) return false;
    const TField* nivel = q->FieldByName(QStringLiteral("NIVUSU"));
    if (!nivel->IsNull()) Nivel = nivel->AsInteger();
    return true;
}

// Leaves Consulta open for the caller to read and to test for emptiness. SIGNAT is not filtered
// here, so inactive users are found too.
void AbreUsuarioPorApelido(TQuery& Consulta, TCustomConnection* Db, const QString& Apelido) {
    Consulta.Close();
    Consulta.SetConnection(Db);
    Consulta.SQL.SetText(QStringLiteral("SELECT FILUSU,CODUSU,PERMISSOESUSUARIO(FILUSU,CODUSU) AS "
                                        "PERMIS FROM TT_USU WHERE APEUSU = :APEUSU"));
    Consulta.ParamByName(QStringLiteral("APEUSU"))->SetAsString(Apelido);
    Consulta.Open();
}

// CodExt must have the stored form, as no zeros are added here the way LocalizaUsuario does. An
// unknown code gives an empty text.
QString ApelidoPorCodigoExterno(TCustomConnection* Db, const QString& CodExt) {
    auto q = AbreConsulta(Db, {QStringLiteral("SELECT APEUSU FROM TT_USU WHERE CODEXT = :CODEXT")},
                          {{QStringLiteral("CODEXT"), CodExt}});
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("APEUSU"))->AsString();
}
