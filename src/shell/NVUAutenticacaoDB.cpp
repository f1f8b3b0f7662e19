/*
 * Keeps one database user and password as a JSON object, enciphered into a single line of a key
 * file beside the executable. Reading and writing mirror each other: Grava builds the object
 * "db_conn", enciphers it and replaces the file, and Carrega deciphers the text and takes the same
 * two names back out. The format is shared by both, so a change to one side needs the same change
 * to the other.
 */
#include "shell/NVUAutenticacaoDB.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUJSONUtil.h"
#include "foundation/nvusegur.h"
#include "platform/SysUtils.h"

#include <QFile>
#include <QSaveFile>

namespace {

// The saved value exactly as stored: no character is dropped on the way back.
QString textoExato(const TJSONValue* objeto, const QString& nome) {
    // A value of another JSON type, such as a number, reads as empty instead of raising.
    const TJSONValue* v = TJSONUtil::LeValor(objeto, nome);
    return v && v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString();
}

} // namespace

QString TAutenticacaoDB::NomeArquivo() {
    return IncluiBarra(PastaExecutavel()) + QStringLiteral("db_conn_norvel.key");
}

TDadosConexao TAutenticacaoDB::Carrega() {
    TDadosConexao r;
    QFile arquivo(NomeArquivo());
    if (!arquivo.exists()) return r;
    try {
        if (!arquivo.open(QIODevice::ReadOnly)) throw Exception(arquivo.errorString());
        // Line breaks are taken out wherever they stand, so a text wrapped over several lines
        // deciphers as one.
        QString texto = QString::fromLatin1(arquivo.readAll()).remove(QStringLiteral("\r\n"));
        if (texto.trimmed().isEmpty()) return r;
        // a text the service cannot decipher comes back as its failure message: not JSON
        const TJSONValue json = TJSONUtil::Interpreta(Descriptografa(texto));
        if (json.is_discarded() || !json.is_object()) return r;
        const TJSONValue* conexao = TJSONUtil::LeObjeto(&json, QStringLiteral("db_conn"));
        if (!conexao) return r;
        r.Usuario = textoExato(conexao, QStringLiteral("user"));
        r.Senha = textoExato(conexao, QStringLiteral("pass"));
        // Set once the object is there, even when the user or password inside it is missing and
        // reads as empty.
        r.Encontrado = true;
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Ocorreu um erro ao carregar os dados de conexão: ") +
                        QString::fromUtf8(e.what()));
    }
    return r;
}

void TAutenticacaoDB::Grava(const QString& Usuario, const QString& Senha) {
    try {
        // values are stored exactly; non-ASCII characters travel as \u escapes
        TJSONValue conexao = TJSONUtil::NovoObjeto();
        TJSONUtil::AdicionaPar(conexao, QStringLiteral("user"), TJSONValue(Usuario.toStdString()));
        TJSONUtil::AdicionaPar(conexao, QStringLiteral("pass"), TJSONValue(Senha.toStdString()));
        TJSONValue json = TJSONUtil::NovoObjeto();
        TJSONUtil::AdicionaPar(json, QStringLiteral("db_conn"), conexao);
        const QString linha = Criptografa(TJSONUtil::Gera(json, true)) + QStringLiteral("\r\n");

        // QSaveFile writes to a temporary file and commit() puts it in place, so a failed write
        // leaves the previous credentials intact.
        QSaveFile arquivo(NomeArquivo());
        if (!arquivo.open(QIODevice::WriteOnly)) throw Exception(arquivo.errorString());
        arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        arquivo.write(linha.toLatin1());
        if (!arquivo.commit()) throw Exception(arquivo.errorString());
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Ocorreu um erro ao salvar os dados de conexão: ") +
                        QString::fromUtf8(e.what()));
    }
}
