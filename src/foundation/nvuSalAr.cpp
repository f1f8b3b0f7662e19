/*
 * Copies a local file into the public archive folder and hands back the path it got there. A store
 * checks the fields, settles the root, creates the folders, appends the file name and writes the
 * bytes under the first free name. CaminhoPublico and Caminho carry the state between these steps:
 * CriaPastas resets Caminho to the folder part, and GravaExclusivo replaces it with the name
 * really taken. Salva can read the root from the database, whereas SalvaCriptografado needs it set
 * beforehand.
 */
#include "foundation/nvuSalAr.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUSEGURDLL.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Paths.h"
#include "platform/Segredos.h"
#include "platform/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSep = QStringLiteral("\\");
const QString kCps = QStringLiteral(".cps");

QString SemDelimitadorFinal(QString s) {
    // A loop, because a typed path may end in several delimiters and callers add exactly one of
    // their own.
    while (!s.isEmpty() && IsPathDelimiter(s.back()))
        s.chop(1);
    return s;
}

// The path with "\" between its parts and no delimiter at either end.
QString ParteRelativa(const QString& s) {
    QString r = s.trimmed();
    // Converted before the leading delimiters are stripped, so the single test on "\" catches both
    // kinds: " /notas/2024/ " becomes "notas\2024".
    r.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (r.startsWith(kSep))
        r.remove(0, 1);
    return SemDelimitadorFinal(r);
}

QString Junta(const QString& pasta, const QString& nome) {
    // An empty folder part adds no separator, so a file stored directly in the root gets no
    // leading "\" in its stored path.
    return pasta.isEmpty() ? nome : pasta + kSep + nome;
}

QString UltimoComponente(const QString& caminho) {
    const QString n = NormalizePath(caminho);
    // Without a separator lastIndexOf gives -1, so mid(0) returns the whole name.
    return n.mid(n.lastIndexOf(QLatin1Char('/')) + 1);
}

// Splits the last extension of the path's last component off: ("a\Relatorio", ".pdf").
std::pair<QString, QString> SeparaExtensao(const QString& caminho) {
    const int barra = std::max(caminho.lastIndexOf(QLatin1Char('\\')), caminho.lastIndexOf(QLatin1Char('/')));
    const int ponto = caminho.lastIndexOf(QLatin1Char('.'));
    // The dot must lie in the last component and not be its first character. In "a.b\dados" the
    // dot is at 1 and the separator at 3, so there is no extension; in "a\.env" the dot at 2 is
    // not beyond 1 + 1, so the name stays whole as well.
    if (ponto <= barra + 1) return {caminho, QString()}; // no extension (or a leading-dot name)
    return {caminho.left(ponto), caminho.mid(ponto)};
}

QByteArray LeArquivo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler o arquivo. Arquivo: \r\n") + arquivo);
    QByteArray dados = f.readAll();
    // readAll has no way to report a failure, and an empty result is also what an empty file
    // gives; only the error state tells them apart. Without this check a truncated copy could be
    // archived.
    if (f.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Não foi possível ler o arquivo. Arquivo: \r\n") + arquivo);
    return dados;
}

} // namespace

// Both ways of making an encrypted copy take the phrase from here. Copies made under one phrase
// need that same phrase to be opened, so changing the setting does not carry earlier copies over.
QString FraseArquivosServidor() {
    return Segredo(QStringLiteral("FraseArquivosServidor"),
                   QStringLiteral("Q3K8W2M7R9T4B6N1V5X0C8L2P7H3J9D"));
}

TnvSalvaArqServidor::TnvSalvaArqServidor(QCoreApplication* application, TSession* session,
                                         const QString& arquivo, const QString& subPasta, bool criptografa,
                                         bool pastasData)
    : SubPasta(subPasta), Arquivo(arquivo), Criptografa(criptografa), PastasData(pastasData),
      Application(application), Session(session) {}

TnvSalvaArqServidor TnvSalvaArqServidor::CreateCriptografado(const QString& pastaOrigem,
                                                             const QString& nomeArquivo,
                                                             const QString& subPasta,
                                                             const QString& caminhoPublico,
                                                             const QString& nomeCopia) {
    // Fixes encryption and date folders to true; the root and the copy's name have no constructor
    // parameter and are set afterwards.
    TnvSalvaArqServidor a(QCoreApplication::instance(), &::Session(),
                          WithTrailingDelimiter(NormalizePath(pastaOrigem)) + nomeArquivo, subPasta, true,
                          true);
    a.CaminhoPublico = caminhoPublico;
    a.NomeCopia = nomeCopia;
    return a;
}

QString TnvSalvaArqServidor::LeCaminhoArquivos() {
    TDatabase* db = Session ? Session->FirstDatabase() : nullptr;
    if (!db) throw Exception(QStringLiteral("Informe um objeto Session."));
    const QVariant v =
        db->SelectValue(QStringLiteral("SELECT LTRIM(RTRIM(PATH_ARQUIVOS)) as PATH from TT_CFG "));
    // A null column becomes an empty text, which Valida then reports as a missing path instead of
    // going on with it.
    return v.isNull() ? QString() : v.toString();
}

QString TnvSalvaArqServidor::Raiz() const {
    return SemDelimitadorFinal(NormalizePath(CaminhoPublico));
}

void TnvSalvaArqServidor::CriaPastas() {
    CaminhoPublico = SemDelimitadorFinal(CaminhoPublico);
    // The root may have several missing levels, so it is made with CriaDiretorios; the folders
    // below it are then tested relative to it.
    const QString raiz = Raiz();
    if (!QFileInfo(raiz).isDir() && !CriaDiretorios(raiz))
        throw Exception(
            QStringLiteral("Erro ao criar o diretório público para os Arquivos. Caminho Atual: \r\n") +
            CaminhoPublico);
    const auto existeOuCria = [&raiz](const QString& relativo) {
        const QString local = raiz + QLatin1Char('/') + NormalizePath(relativo);
        // mkdir makes one level and needs the parent to exist, which is why year, month and day
        // are created in that order.
        return QFileInfo(local).isDir() || QDir().mkdir(local);
    };

    // Cleared so that a second store on the same object does not build on the file path left by
    // the first.
    Caminho.clear();
    const QString sub = ParteRelativa(SubPasta);
    if (!sub.isEmpty()) {
        Caminho = sub;
        // The sub-folder may itself have several levels ("notas\entrada"), where a plain mkdir
        // fails if "notas" is missing; the second attempt creates the whole chain.
        if (!existeOuCria(Caminho) && !CriaDiretorios(raiz + QLatin1Char('/') + NormalizePath(Caminho)))
            throw Exception(QStringLiteral("Erro ao criar o diretório público \"") + SubPasta +
                            QStringLiteral("\" para os Arquivos. Caminho Atual: \r\n") + Caminho);
    }
    if (PastasData) {
        // The date is taken once, so the three folders belong to the same day even if midnight
        // passes meanwhile. With the sub-folder "notas", 7 March 2024 gives "notas\2024\03\07".
        const QDate hoje = Clock().Now().date();
        Caminho = Junta(Caminho, QString::number(hoje.year()).rightJustified(4, QLatin1Char('0')));
        if (!existeOuCria(Caminho))
            throw Exception(
                QStringLiteral(
                    "Erro ao criar o diretório público de ano para os Arquivos. Caminho Atual: \r\n") +
                Caminho);
        Caminho = Junta(Caminho, QString::number(hoje.month()).rightJustified(2, QLatin1Char('0')));
        if (!existeOuCria(Caminho))
            throw Exception(
                QStringLiteral(
                    "Erro ao criar o diretório público de mes para os Arquivos. Caminho Atual: \r\n") +
                Caminho);
        Caminho = Junta(Caminho, QString::number(hoje.day()).rightJustified(2, QLatin1Char('0')));
        if (!existeOuCria(Caminho))
            throw Exception(
                QStringLiteral(
                    "Erro ao criar o diretório público de dia para os Arquivos. Caminho Atual: \r\n") +
                CaminhoPublico + kSep + Caminho);
    }
}

void TnvSalvaArqServidor::Valida() {
    if (!Application) throw Exception(QStringLiteral("Informe um objeto Application."));
    if (!Session) throw Exception(QStringLiteral("Informe um objeto Session."));
    if (Arquivo.isEmpty()) throw Exception(QStringLiteral("Informe um arquivo para a copia."));
    // The source is checked before the folders are made, so a wrong file name leaves no new
    // folders in the archive.
    if (!QFileInfo(NormalizePath(Arquivo)).isFile())
        throw Exception(QStringLiteral("Arquivo inexistente. Arquivo: \r\n") + Arquivo);
    if (CaminhoPublico.isEmpty()) CaminhoPublico = LeCaminhoArquivos();
    // Trimmed after the possible database read, so a root of blanks fails the next test whether it
    // came from the caller or from the table.
    CaminhoPublico = CaminhoPublico.trimmed();
    if (CaminhoPublico.isEmpty())
        throw Exception(QStringLiteral("Informe um caminho público em TT_CFG.PATH_ARQUIVOS."));
    CaminhoPublico = SemDelimitadorFinal(CaminhoPublico);
    CriaPastas();
    // Must follow CriaPastas, which leaves only the folder part in Caminho.
    Caminho = Junta(Caminho, UltimoComponente(Arquivo));
}

QString TnvSalvaArqServidor::NumeraArquivo(const QString& caminho, int numero) {
    if (numero == 0) return caminho;
    const auto [base, ext] = SeparaExtensao(caminho);
    return base + QString::number(numero) + ext;
}

QString TnvSalvaArqServidor::NumeraArquivoCriptografado(const QString& caminho, int numero) {
    // The ".cps" is set aside first, otherwise the number would land after the inner extension:
    // "Relatorio.pdf1.cps" instead of "Relatorio1.pdf.cps". The suffix is put back in the case it
    // had.
    if (!caminho.endsWith(kCps, Qt::CaseInsensitive)) return NumeraArquivo(caminho, numero);
    const QString cps = caminho.right(kCps.size());
    return NumeraArquivo(caminho.left(caminho.size() - cps.size()), numero) + cps;
}

void TnvSalvaArqServidor::GravaExclusivo(const QByteArray& dados, bool cifrado) {
    const QString raiz = Raiz();
    // Each number is applied to the name first asked for, so the sequence is Relatorio1,
    // Relatorio2 and not Relatorio12.
    const QString pedido = Caminho;
    for (int n = 0;; ++n) {
        const QString candidato = cifrado ? NumeraArquivoCriptografado(pedido, n) : NumeraArquivo(pedido, n);
        const QString local = raiz + QLatin1Char('/') + NormalizePath(candidato);
        // an encrypted copy also keeps clear of a plain file of the same name
        if (cifrado && QFileInfo::exists(local.left(local.size() - kCps.size()))) continue;
        QFile f(local);
        // NewOnly makes the test and the creation one step: when two stations want the same name,
        // one open succeeds and the other fails and moves on.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (Numera && QFileInfo::exists(local)) continue; // taken: try the next number
            // Reached when numbering is off, or when the open failed although no such file exists,
            // as with a missing permission. Trying further numbers in that second case would loop
            // without end.
            throw Exception(QStringLiteral("Erro ao gravar o arquivo no diretório público. Arquivo: \r\n") +
                            CaminhoPublico + kSep + candidato + QStringLiteral("\r\n") + f.errorString());
        }
        // The flush brings out write errors that would otherwise wait in the buffer. The error
        // text is taken before close, which can reset the error state.
        const bool ok = f.write(dados) == dados.size() && f.flush();
        const QString erro = f.errorString();
        f.close();
        if (!ok || f.error() != QFileDevice::NoError) {
            // This call created the file, so removing the partial copy cannot destroy someone
            // else's.
            QFile::remove(local);
            throw Exception(QStringLiteral("Erro ao gravar o arquivo no diretório público. Arquivo: \r\n") +
                            CaminhoPublico + kSep + candidato + QStringLiteral("\r\n") + erro);
        }
        // Set only after a complete write, so ArquivoGravado names a finished copy and Caminho the
        // numbered name.
        Caminho = candidato;
        gravado_ = local;
        return;
    }
}

QString TnvSalvaArqServidor::Salva(bool caminhoCompleto) {
    // Emptied first, so after a failed store the caller does not undo the previous one.
    gravado_.clear();
    Valida();
    // the source is read once; the archive gets that snapshot (encrypted when asked)
    const QByteArray dados = LeArquivo(NormalizePath(Arquivo));
    if (Criptografa) {
        // Added before the write, because GravaExclusivo cuts this suffix off to look for the
        // plain file.
        Caminho += kCps;
        GravaExclusivo(CifraAES(dados, FraseArquivosServidor()), true);
    } else {
        GravaExclusivo(dados, false);
    }
    return caminhoCompleto ? CaminhoPublico + kSep + Caminho : Caminho;
}

QString TnvSalvaArqServidor::SalvaCriptografado() {
    gravado_.clear();
    if (!QFileInfo(NormalizePath(Arquivo)).isFile())
        throw Exception(QStringLiteral("Arquivo inexistente. Arquivo: \r\n") + Arquivo);
    // Valida is not used on this path, so the root is not looked up in TT_CFG and an empty one is
    // an error.
    CaminhoPublico = SemDelimitadorFinal(CaminhoPublico.trimmed());
    if (CaminhoPublico.isEmpty())
        throw Exception(QStringLiteral("Informe um caminho público em TT_CFG.PATH_ARQUIVOS."));
    CriaPastas();
    Caminho = Junta(Caminho, (NomeCopia.isEmpty() ? UltimoComponente(Arquivo) : NomeCopia) + kCps);
    GravaExclusivo(CifraAES(LeArquivo(NormalizePath(Arquivo)), FraseArquivosServidor()), true);
    return Caminho;
}

QString SalvaArquivoCriptografado(const QString& pastaTemp, const QString& nomeArquivo,
                                  const QString& caminhoPublico, const QString& subPasta,
                                  const QString& nomeCopia, const QString& exclui) {
    try {
        TnvSalvaArqServidor a = TnvSalvaArqServidor::CreateCriptografado(pastaTemp, nomeArquivo, subPasta,
                                                                         caminhoPublico, nomeCopia);
        const QString caminho = a.SalvaCriptografado();
        // The source is deleted only once the copy is stored, and only for an exact "T". The
        // result of the deletion is not examined, so the path is returned even if the file stays.
        if (exclui == QLatin1String("T")) QFile::remove(a.Arquivo);
        return caminho;
    } catch (...) {
        return QString();
    }
}
