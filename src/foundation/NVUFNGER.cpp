/*
 * Gathers independent helpers that format numeric fields, search text, prepare folders and files,
 * wait without freezing the program, and read small facts from the database. Most work only on
 * their arguments; the exceptions share four file-level texts, written by one function and read
 * later by another, so the writer must run first. Database look-ups take the session's first
 * database, except the one that receives its connection from the caller. Expected failures such as
 * a missing folder or an empty result come back as false, 0 or an empty text.
 */
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoesUniDAC.h"
#include "foundation/NVUMensagens.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Query.h"
#include "platform/RtfText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <cmath>

#include <pwd.h>
#include <unistd.h>

namespace {
// One slot per value for the whole process: a later write replaces the earlier one, and reading
// doesn't clear it. Until something is written they are empty.
QString parametroTela, filialParceiro, codigoParceiro, pastaPrivadaBDE;
} // namespace

// ---- numeric fields ----

void FormataCampoNumerico(TField* Campo, std::uint8_t Precisao, std::uint8_t Escala, bool PermiteNegativo,
                          std::uint8_t EscalaExibicao) {
    if (Precisao == 0 || !Campo) return;
    QString formato;
    // Builds the pattern from the highest digit down. Precisao 5 with Escala 2 gives "###,#0.#0":
    // a comma follows digit 3, and digit 1 is the obligatory 0.
    for (int n = Precisao; n >= 1; --n) {
        formato += n == 1 ? QLatin1Char('0') : QLatin1Char('#');
        if (n > 1 && n % 3 == 0) formato += QLatin1Char(',');
    }
    if (Escala > 0) {
        formato += QLatin1Char('.') + QString(Escala - 1, QLatin1Char('#')) + QLatin1Char('0');
        // Extra display decimals are optional digits: Escala 2 with EscalaExibicao 4 ends in
        // ".#0##".
        if (EscalaExibicao > Escala) formato += QString(EscalaExibicao - Escala, QLatin1Char('#'));
    }
    if (PermiteNegativo) formato = formato + QStringLiteral(";-") + formato;
    Campo->DisplayFormat = formato;

    // k is the number of digits left for the integer part. With Precisao 5 and Escala 2 it is 3,
    // so an integer field is capped at 1000 - 1 = 999 and a decimal one at 1000 - 0.01 = 999.99.
    const int k = Precisao - Escala;
    double maximo;
    switch (Campo->DataType) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        maximo = std::pow(10.0, k) - 1;
        break;
    case TFieldType::ftFMTBcd: // a currency value: four decimals
        maximo = std::round((std::pow(10.0, k) - std::pow(10.0, -Escala)) * 10000.0) / 10000.0;
        break;
    default:
        maximo = std::pow(10.0, k) - std::pow(10.0, -Escala);
        break;
    }
    Campo->MaxValue = maximo;
    Campo->MinValue = -maximo;
}

// ---- text ----

QString SubstituiTudo(const QString& Texto, const QString& Antigo, const QString& Novo, bool IgnoraCaixa) {
    // An empty search text matches at every position, so without this exit the loop below would
    // never end.
    if (Antigo.isEmpty()) return Texto;
    QString r = Texto;
    const Qt::CaseSensitivity cs = IgnoraCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The search resumes after the inserted text, so the loop ends even when Novo contains Antigo.
    // Replacing "aa" by "a" in "aaa" gives "aa": the pair formed by the replacement is not
    // replaced again.
    for (qsizetype p = r.indexOf(Antigo, 0, cs); p >= 0; p = r.indexOf(Antigo, p, cs)) {
        r.replace(p, Antigo.size(), Novo);
        p += Novo.size(); // the inserted text is never scanned again
    }
    return r;
}

// Pads but never cuts: 42 with Tamanho 5 gives "00042", and 12345 with Tamanho 3 stays "12345".
QString ZerosEsquerda(std::uint32_t Numero, int Tamanho) {
    QString s = QString::number(Numero);
    return s.size() >= Tamanho ? s : QString(Tamanho - s.size(), QLatin1Char('0')) + s;
}

// Positions count from 1, so the -1 of a failed search becomes 0. An empty Procura also gives 0,
// where indexOf alone would lead to 1.
int PosicaoTexto(const QString& Texto, const QString& Procura) {
    if (Procura.isEmpty()) return 0;
    return int(Texto.indexOf(Procura)) + 1;
}

int PosicaoAPartirDe(const QString& Texto, const QString& Procura, int Inicio) {
    if (Procura.isEmpty()) return 0;
    if (Inicio > 0) return int(Texto.indexOf(Procura, Inicio - 1)) + 1;
    // Inicio 0 starts one place beyond the last position where Procura fits, which can't match,
    // and -1 starts exactly there; each further step down skips one more position. For "abc" in
    // "abcabc", Inicio 0 starts at 5 and finds 4, while -2 starts at 3 and finds 1.
    for (int s = int(Texto.size() - Procura.size()) + 2 + Inicio; s >= 1; --s)
        if (QStringView(Texto).mid(s - 1).startsWith(Procura)) return s;
    return 0;
}

bool InteiroNaLista(std::initializer_list<int> Lista, int Valor) {
    for (int v : Lista)
        if (v == Valor) return true;
    return false;
}

// ---- folders, files and the operating system ----

bool CriaDiretorios(const QString& Caminho) {
    if (Caminho.trimmed().isEmpty()) return false;
    const QString p = NormalizePath(Caminho);
    QString atual = p.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    bool resultado = true;
    // mkdir creates a single level, so the parents must come first. If one level can't be created,
    // the levels below it fail as well and the result stays false.
    for (const QString& parte : p.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        atual += parte + QLatin1Char('/');
        if (!QFileInfo(atual).isDir()) resultado = QDir().mkdir(atual);
    }
    return resultado;
}

bool ConfiguraDiretorioPrivadoBDE() {
    const QString temp = PastaTemporaria();
    if (temp.isEmpty()) return false;
    QString nome = ExecutableName();
    // Drops only the last extension, so "loja.v2.exe" becomes "loja.v2". A name without a dot, or
    // with its only dot in front, is kept whole.
    if (int ponto = nome.lastIndexOf(QLatin1Char('.')); ponto > 0) nome.truncate(ponto);
    // The parts are joined without a separator, so this relies on PastaTemporaria ending in one.
    const QString pasta = temp + QStringLiteral("Paradox/") + nome + QLatin1Char('/');
    if (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta)) return false;
    QDir dir(pasta);
    // the leftovers of an earlier run (a folder without files, the usual case, is not matched
    // against their names)
    if (!dir.isEmpty(QDir::Files | QDir::Hidden)) {
        // QDir name filters ignore case unless told otherwise, so lower-case leftovers match too.
        // Hidden is needed because entryList otherwise omits hidden files.
        const QStringList restos = dir.entryList(
            {QStringLiteral("PARADOX.LCK"), QStringLiteral("PDOXUSRS.LCK"), QStringLiteral("SQL*.LOG"),
             QStringLiteral("BDES*.*"), QStringLiteral("DEL*.MB"), QStringLiteral("DEL*.DB")},
            QDir::Files | QDir::Hidden);
        for (const QString& f : restos)
            dir.remove(f);
    }
    // Set only once the folder exists; the earlier failure exits leave the previous value in
    // place.
    pastaPrivadaBDE = pasta;
    return true;
}

QString PastaPrivadaBDE() {
    return pastaPrivadaBDE;
}

QString CriaTabelaTemporaria() {
    const QString pasta = PastaTemporaria();
    if (!pasta.isEmpty()) {
        // Up to 501 random names are tried. NewOnly makes the opening fail if the file already
        // exists, so testing and creating are one step and another program's file is never
        // overwritten. The message below appears when there is no temporary folder or every
        // attempt failed.
        for (int tentativa = 0; tentativa < 501; ++tentativa) {
            const QString nome = pasta + QLatin1Char('$') +
                                 QString::number(QRandomGenerator::global()->bounded(9999999)) +
                                 QStringLiteral(".DB");
            QFile f(nome);
            if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                f.close();
                return nome;
            }
        }
    }
    Mensagem(QStringLiteral("Não foi possível criar a tabela Temporária!"), QStringLiteral("Aviso"), 2);
    return QString();
}

QString PastaRelatorios() {
    try {
        if (TDatabase* db = Session().FirstDatabase()) {
            TQuery q;
            q.SetConnection(db);
            q.SQL.Add(QStringLiteral("SELECT TT_CFG.RBPATH FROM TT_CFG"));
            q.Open();
            const QString pasta =
                q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("RBPATH"))->AsString();
            // A blank path, an empty table and a missing database all fall through to the
            // executable's folder.
            if (!pasta.trimmed().isEmpty()) return NormalizePath(pasta);
        }
    } catch (const std::exception&) {
        // the executable's folder stands in for an unreadable configuration
    }
    return PastaExecutavel();
}

QString CaminhoRelatorio(const QString& Entrada, const QString& Escolhido) {
    if (!Escolhido.trimmed().isEmpty()) return Escolhido;
    QString raiz = PastaRelatorios();
    if (!raiz.isEmpty() && IsPathDelimiter(raiz.back())) {
        raiz.chop(1);
        // Without "=" indexOf gives -1, so mid(0) takes the whole Entrada. With root "/srv/rel/"
        // and "rel=vendas" the delimiter is cut and put back once, giving "/srv/rel/vendas"; a
        // sub-folder that brings its own delimiter doesn't get a second one.
        const QString sub = Entrada.mid(Entrada.indexOf(QLatin1Char('=')) + 1);
        if (sub.isEmpty() || !IsPathDelimiter(sub[0])) raiz += QLatin1Char('/');
        raiz += sub;
    }
    return IncluiBarra(NormalizePath(raiz));
}

void AbreArquivo(const QString& Arquivo, QWidget*) {
    // A text with "://" is an address and not a file path, so it is passed on without path
    // normalisation.
    AbreNoDesktop(Arquivo.contains(QLatin1String("://")) ? Arquivo : NormalizePath(Arquivo));
}

QString RTFParaTexto(const QString& Texto, QWidget*) {
    if (Texto.trimmed().isEmpty()) return Texto;
    QStringList linhas = RtfToPlainText(Texto).split(QLatin1Char('\n'));
    // A final line break leaves an empty last element, which would add a blank line: "A\nB\n" must
    // give two lines, not three. A single empty line is kept and becomes one CR LF.
    if (linhas.size() > 1 && linhas.last().isEmpty()) linhas.removeLast();
    QString r;
    for (const QString& l : linhas)
        r += l + QStringLiteral("\r\n");
    return r;
}

QString UsuarioWindows() {
    // Uses the effective user of the process. The record belongs to the C library and may be
    // overwritten by a later call, so the name is copied at once.
    if (const passwd* pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString NomeComputador() {
    return QSysInfo::machineHostName();
}

void Aguarda(unsigned Milissegundos) {
    const QDateTime fim = Clock().Now().addMSecs(Milissegundos);
    // Events are processed inside the wait, so other handlers can run before the caller continues
    // and may change its state. Each pause lasts at most 10 ms and is cut to the time left, so 3
    // ms remaining means a 3 ms sleep.
    for (QDateTime agora = Clock().Now(); agora < fim; agora = Clock().Now()) {
        if (QCoreApplication::instance()) {
            if (QCoreApplication::closingDown()) return;
            QCoreApplication::processEvents();
        }
        Clock().Sleep(int(std::min<qint64>(10, agora.msecsTo(fim))));
    }
}

// ---- values handed to the next screen ----

void DefineParametroTela(const QString& Texto) {
    parametroTela = Texto;
}
QString LeParametroTela() {
    return parametroTela;
}

// Both halves are set in one call so that the branch and the code read later belong to the same
// partner.
void DefineParceiroSelecionado(const QString& Filial, const QString& Codigo) {
    filialParceiro = Filial;
    codigoParceiro = Codigo;
}
QString FilialParceiroSelecionado() {
    return filialParceiro;
}
QString CodigoParceiroSelecionado() {
    return codigoParceiro;
}

QString FilialNotaSelecionada() {
    return QString();
}
QString SerieNotaSelecionada() {
    return QString();
}
QString ECFNotaSelecionada() {
    return QString();
}
QString NumeroNotaSelecionada() {
    return QString();
}

// ---- database look-ups ----

bool ExisteFuncionalidade(const QString& Nome) {
    TQuery q;
    q.SetConnection(Session().FirstDatabase());
    q.SQL.Add(QStringLiteral("SELECT COUNT(*) AS EXISTE FROM TT_FUN"));
    // The cast to CHAR(10) pads the trimmed name with blanks to the fixed length used for the
    // comparison.
    q.SQL.Add(QStringLiteral("  WHERE NOMFUN = CAST(TRIM(:NOMFUN) AS CHAR(10))"));
    q.ParamByName(QStringLiteral("NOMFUN"))->SetAsString(Nome);
    q.Open();
    // COUNT without grouping yields one row even when nothing matches, so the field can be read
    // without an IsEmpty test.
    return q.FieldByName(QStringLiteral("EXISTE"))->AsInteger() > 0;
}

int ReleaseBase() {
    TDatabase* db = Session().FirstDatabase();
    // Without an open database the answer is 0, the same as for an empty table. A failing query is
    // not caught here.
    if (!db || !db->Connected()) return 0;
    TQuery q;
    q.SetConnection(db);
    q.SQL.Add(QStringLiteral("SELECT RELEASE "));
    q.SQL.Add(QStringLiteral("  FROM TT_IDF            "));
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("RELEASE"))->AsInteger();
}

QString TextoBase() {
    return QStringLiteral("base ") + QString::number(ReleaseBase());
}

bool BancoDisponivel() {
    // Tells only that the session has a database, not that it is connected; ReleaseBase tests
    // both.
    return Session().FirstDatabase() != nullptr;
}

int CodigoParceiroLivre(TUniConnection* Conexao, const QString& Filial) {
    auto q = TFuncoesUniDAC::CriaQuery(Conexao);
    q->SQL.Add(
        QStringLiteral("SELECT BuscaCodigoParceiroNaoUsado(:FILIAL) AS PROXIMOCODCLIDISPONIVEL FROM DUAL"));
    q->ParamByName(QStringLiteral("FILIAL"))->SetAsString(Filial);
    q->Open();
    return q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("PROXIMOCODCLIDISPONIVEL"))->AsInteger();
}

// ---- datasets and combos ----

QStringList ListaCamposRegistro(TDataSet* DataSet) {
    QStringList linhas;
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        TField* f = DataSet->Fields(i);
        // A writable field NOME holding ANA gives "NOME;ANA;F;". The value goes in unescaped.
        linhas << f->FieldName + QLatin1Char(';') + f->AsString() + QLatin1Char(';') +
                      (f->ReadOnly ? QLatin1Char('T') : QLatin1Char('F')) + QLatin1Char(';');
    }
    return linhas;
}

QString DescricaoItemCombo(const QString& Codigo, const QStringList& Itens) {
    for (const QString& item : Itens) {
        const QString t = item.trimmed();
        // The code follows the last tab, so a description may itself contain tabs. "Caixa\t12"
        // with Codigo "12" gives "Caixa"; the first match wins, and an item without a tab is
        // skipped.
        const qsizetype tab = t.lastIndexOf(QLatin1Char('\t'));
        if (tab >= 0 && t.mid(tab + 1) == Codigo) return t.left(tab);
    }
    return QString();
}
