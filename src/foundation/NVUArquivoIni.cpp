/*
 * Moves a user's preferences between the local ini file and one text field of TT_INI. Saving sets
 * the two workstation sections aside, packs the other lines into one text and writes it to the
 * user's row; loading unpacks the text and puts the local sections back behind it. Both first read
 * the user's settings, which decide between the user's own row, a template user's row and neither.
 * Both return exceptions as a text, so the caller must check the result.
 */
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUUpSQL.h"
#include "platform/Paths.h"
#include "platform/Query.h"

#include <QFile>

namespace {

const QString Geral = QStringLiteral("GERAL");
const QString Imp = QStringLiteral("IMP");

QString nomeIni() {
    // Only the last extension is cut: "A.B.EXE" gives "A.B.INI". A dot in the first position is
    // not cut, as that would leave no name.
    QString nome = ExecutableName();
    if (int ponto = nome.lastIndexOf(QLatin1Char('.')); ponto > 0) nome.truncate(ponto);
    return nome + QStringLiteral(".INI");
}

// Throws instead of returning null, so callers use the result unchecked; both call it inside their
// try.
TDatabase* banco() {
    TDatabase* db = Session().FirstDatabase();
    if (!db) throw Exception(QStringLiteral("Banco de dados da sessão não definido"));
    return db;
}

// Closes the query on every path, so that no data set outlives a pending transaction.
struct Fecha {
    TDataSet& ds;
    ~Fecha() { ds.Close(); }
};

// The two tests differ for a half-filled template. With filini "01" and codini blank, usaModelo()
// is true and GravaIniNoBanco stores nothing, while temModelo() is false and CarregaIniDoBanco
// turns to the user's own row if cfgini is "T".
struct Usuario {
    QString filini, codini, cfgini;
    bool usaModelo() const { return !filini.trimmed().isEmpty() || !codini.trimmed().isEmpty(); }
    bool temModelo() const { return !filini.trimmed().isEmpty() && !codini.trimmed().isEmpty(); }
};

// The join can give one row for each module of the user; reading the first is enough, since the
// columns used come from TT_USU. An unknown user gives three empty texts, so neither the template
// nor "T" applies.
Usuario leUsuario(TDatabase* db, const QString& apelido, const QString& filial, const QString& codigo) {
    TQuery q;
    Fecha fecha{q};
    q.SetConnection(db);
    q.SQL.Add(QStringLiteral("SELECT USU.FILUSU,USU.CODUSU,USU.APEUSU,USU.FILINI,USU.CODINI,USU.CFGINI"));
    q.SQL.Add(QStringLiteral("  FROM TT_USU USU LEFT OUTER JOIN TT_INI INI ON USU.FILUSU = INI.FILUSU AND "
                             "USU.CODUSU = INI.CODUSU"));
    q.SQL.Add(QStringLiteral(" WHERE USU.APEUSU = :APEUSU"));
    q.SQL.Add(QStringLiteral("   AND USU.FILUSU = :FILUSU"));
    q.SQL.Add(QStringLiteral("   AND USU.CODUSU = :CODUSU"));
    q.ParamByName(QStringLiteral("APEUSU"))->SetAsString(apelido);
    q.ParamByName(QStringLiteral("FILUSU"))->SetAsString(filial);
    q.ParamByName(QStringLiteral("CODUSU"))->SetAsString(codigo);
    q.Open();
    Usuario u;
    if (!q.IsEmpty()) {
        u.filini = q.FieldByName(QStringLiteral("FILINI"))->AsString();
        u.codini = q.FieldByName(QStringLiteral("CODINI"))->AsString();
        u.cfgini = q.FieldByName(QStringLiteral("CFGINI"))->AsString();
    }
    return u;
}

// The user's own row of TT_INI for the module.
void abreLinhaIni(TQuery& q, TDatabase* db, const QString& apelido, const QString& filial,
                  const QString& codigo, const QString& modulo) {
    // The query stays open for the caller, which reads or edits the row and closes it through its
    // own Fecha.
    q.SetConnection(db);
    q.SQL.Add(QStringLiteral("SELECT INI.FILUSU,INI.CODUSU,INI.MODULO,INI.REGINI"));
    q.SQL.Add(QStringLiteral("  FROM TT_INI INI LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = INI.FILUSU AND "
                             "USU.CODUSU = INI.CODUSU"));
    q.SQL.Add(QStringLiteral(" WHERE USU.APEUSU = :APEUSU"));
    q.SQL.Add(QStringLiteral("   AND USU.FILUSU = :FILUSU"));
    q.SQL.Add(QStringLiteral("   AND USU.CODUSU = :CODUSU"));
    q.SQL.Add(QStringLiteral("   AND INI.MODULO = :MODULO"));
    q.ParamByName(QStringLiteral("APEUSU"))->SetAsString(apelido);
    q.ParamByName(QStringLiteral("FILUSU"))->SetAsString(filial);
    q.ParamByName(QStringLiteral("CODUSU"))->SetAsString(codigo);
    q.ParamByName(QStringLiteral("MODULO"))->SetAsString(modulo);
    q.Open();
}

// The section as its header line and its key=value lines; nothing when it does not exist.
QStringList linhasSecao(const TIniFile& ini, const QString& secao) {
    // A missing section must not give a bare header, which would create an empty section when the
    // lines are written back.
    if (!ini.SectionExists(secao)) return {};
    return QStringList{QLatin1Char('[') + secao + QLatin1Char(']')} + ini.ReadSectionValues(secao);
}

// The stored text back as lines: double quotes become single quotes; CR, LF or CR LF end a line.
QStringList linhasGuardadas(QString texto) {
    texto.replace(QLatin1Char('"'), QLatin1Char('\''));
    // CR LF must be replaced first: "A" CR LF "B" would otherwise become three lines, with an
    // empty one in the middle.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    // The stored text ends its last line too, so "A" CR "B" CR splits into "A", "B" and an empty
    // piece, removed here. An empty text also splits into one empty piece and so ends as no lines.
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

QString erro(const std::exception& e) {
    return QStringLiteral("Erro: ") + QString::fromUtf8(e.what());
}

bool letraOuDigito(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// QString::toUpper() on the whole text can lengthen it, as "ß" becomes "SS", and SubstituiPalavra
// cuts the original text at positions found in this copy.
QString maiusculas(const QString& s) {
    QString r = s;
    for (QChar& c : r)
        c = c.toUpper(); // one character for one, so positions stay the same
    return r;
}

} // namespace

QString ArquivoIni() {
    const QString pasta = PastaTemporaria();
    if (pasta.isEmpty()) return QString(); // never a file of a fixed name in a shared folder
    const QString nome = nomeIni();
    // The parts are joined without a separator, so both folder texts must already end in one.
    const QString destino = pasta + nome;
    const QString origem = ExecutableDir() + nome;
    if (QFile::exists(origem) && !QFile::exists(destino))
        QFile::copy(origem, destino); // a failed copy is ignored
    return destino;
}

void MantemSecoesIni(bool Geral_, bool Imp_, const QString& Arquivo) {
    const QString arquivo = Arquivo.isEmpty() ? ArquivoIni() : Arquivo;
    TIniFile ini(arquivo);
    QStringList linhas;
    // Both sections are read before the file is rewritten. If neither is asked for or present, the
    // file ends up without lines.
    if (Geral_) linhas << linhasSecao(ini, Geral);
    if (Imp_) linhas << linhasSecao(ini, Imp);
    WriteTextLines(arquivo, linhas);
}

// Inside the body the first parameter hides the function ArquivoIni(): each use means the path
// passed in.
QString GravaIniNoBanco(const QString& ArquivoIni, const QString& Apelido, const QString& FilialUsuario,
                        const QString& CodigoUsuario, const QString& Modulo) {
    try {
        TDatabase* db = banco();
        const Usuario u = leUsuario(db, Apelido, FilialUsuario, CodigoUsuario);
        if (u.cfgini != QLatin1String("T")) return QString();
        if (u.usaModelo()) {
            // the template's sections come back at the next login: only the workstation's stay
            MantemSecoesIni(true, true, ArquivoIni);
            return QString();
        }

        TQuery q;
        Fecha fecha{q};
        TNORVELUpdateSQL atualiza;
        q.RequestLive = true;
        // With cached updates Post only records the change; ApplyUpdates then sends it through the
        // insert, update or delete statement below.
        q.CachedUpdates = true;
        atualiza.InsertSQL().Assign(QStringList{
            QStringLiteral("insert into TT_INI"), QStringLiteral("  (FILUSU, CODUSU, MODULO, REGINI)"),
            QStringLiteral("values"), QStringLiteral("  (:FILUSU, :CODUSU, :MODULO, :REGINI)")});
        atualiza.ModifySQL().Assign(QStringList{
            QStringLiteral("update TT_INI"), QStringLiteral("set"),
            QStringLiteral("  FILUSU = :FILUSU, CODUSU = :CODUSU, MODULO = :MODULO, REGINI = :REGINI"),
            QStringLiteral("where"),
            QStringLiteral("  FILUSU = :OLD_FILUSU and CODUSU = :OLD_CODUSU and MODULO = :OLD_MODULO")});
        atualiza.DeleteSQL().Assign(QStringList{
            QStringLiteral("delete from TT_INI"), QStringLiteral("where"),
            QStringLiteral("  FILUSU = :OLD_FILUSU and CODUSU = :OLD_CODUSU and MODULO = :OLD_MODULO")});
        q.SetUpdateObject(&atualiza);
        abreLinhaIni(q, db, Apelido, FilialUsuario, CodigoUsuario, Modulo);

        // "GERAL" and "IMP" aside; the rest of the file is the text to store
        TIniFile ini(ArquivoIni);
        // Read before the erasures, which leave only the sections to store in the file for
        // ReadTextLines.
        const QStringList locais = linhasSecao(ini, Geral) + linhasSecao(ini, Imp);
        ini.EraseSection(Geral);
        ini.EraseSection(Imp);
        QString texto;
        // Every line, the last included, ends in a single CR: "[A]" and "X=1" become "[A]" CR
        // "X=1" CR, which linhasGuardadas splits again.
        for (const QString& linha : ReadTextLines(ArquivoIni))
            texto += linha + QLatin1Char('\r');
        WriteTextLines(ArquivoIni, locais);
        // other workstations read the stored text with its single quotes kept as double quotes
        texto.replace(QLatin1Char('\''), QLatin1Char('"'));

        // A file that holds only the local sections leaves an existing row as it was instead of
        // emptying it.
        if (!texto.trimmed().isEmpty()) {
            if (q.IsEmpty()) {
                q.Insert();
                q.FieldByName(QStringLiteral("FILUSU"))->SetAsString(FilialUsuario);
                q.FieldByName(QStringLiteral("CODUSU"))->SetAsString(CodigoUsuario);
                q.FieldByName(QStringLiteral("MODULO"))->SetAsString(Modulo);
            } else {
                q.Edit();
            }
            q.FieldByName(QStringLiteral("REGINI"))->SetAsString(texto);
            q.Post();
            q.ApplyUpdates();
        }
        MantemSecoesIni(true, true, ArquivoIni);
        return QString();
    } catch (const std::exception& e) {
        return erro(e);
    }
}

QString CarregaIniDoBanco(TIniFile& Ini, const QString& Apelido, const QString& FilialUsuario,
                          const QString& CodigoUsuario, const QString& Modulo) {
    try {
        TDatabase* db = banco();
        const Usuario u = leUsuario(db, Apelido, FilialUsuario, CodigoUsuario);
        // A complete template takes precedence over the user's own row, whatever cfgini holds.
        if (u.temModelo()) {
            TQuery q;
            Fecha fecha{q};
            q.SetConnection(db);
            q.SQL.Add(QStringLiteral("SELECT INI.FILUSU,INI.CODUSU,INI.MODULO,INI.REGINI,USU.APEUSU"));
            q.SQL.Add(QStringLiteral("  FROM TT_INI INI LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = "
                                     "INI.FILUSU AND USU.CODUSU = INI.CODUSU"));
            q.SQL.Add(QStringLiteral(" WHERE USU.FILUSU = :FILINI"));
            q.SQL.Add(QStringLiteral("   AND USU.CODUSU = :CODINI"));
            q.SQL.Add(QStringLiteral("   AND INI.MODULO = :MODULO"));
            q.ParamByName(QStringLiteral("FILINI"))->SetAsString(u.filini);
            q.ParamByName(QStringLiteral("CODINI"))->SetAsString(u.codini);
            q.ParamByName(QStringLiteral("MODULO"))->SetAsString(Modulo);
            q.Open();
            const QString guardado =
                q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("REGINI"))->AsString();
            const QString apelidoModelo =
                q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("APEUSU"))->AsString();
            // Must be taken before the file is rewritten, because these lines are appended again
            // behind the stored ones.
            const QStringList locais = linhasSecao(Ini, Geral) + linhasSecao(Ini, Imp);
            MantemSecoesIni(true, true, Ini.FileName());
            QStringList linhas;
            for (const QString& linha : linhasGuardadas(guardado))
                linhas << SubstituiPalavra(linha, apelidoModelo, Apelido);
            // Written even when the template has no row: the stored part is then empty and only
            // the local sections remain.
            WriteTextLines(Ini.FileName(), linhas + locais);
        } else if (u.cfgini == QLatin1String("T")) {
            TQuery q;
            Fecha fecha{q};
            abreLinhaIni(q, db, Apelido, FilialUsuario, CodigoUsuario, Modulo);
            const QString guardado =
                q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("REGINI"))->AsString();
            const QStringList locais = linhasSecao(Ini, Geral) + linhasSecao(Ini, Imp);
            MantemSecoesIni(true, true, Ini.FileName());
            if (!guardado.isEmpty()) WriteTextLines(Ini.FileName(), linhasGuardadas(guardado) + locais);
        }
        Ini.UpdateFile();
        return QString();
    } catch (const std::exception& e) {
        return erro(e);
    }
}

// Searches upper-case copies but cuts from the original, so the rest keeps its case. With
// "ANA=1;BANANA=2", "ana" and "rui", the match at 0 is replaced; the one at 7 lies between "B" and
// "N" and stays, giving "rui=1;BANANA=2".
QString SubstituiPalavra(const QString& Texto, const QString& Palavra, const QString& Novo) {
    // An empty word would match at the same position again and again, and the loop would never
    // end.
    if (Palavra.isEmpty()) return Texto;
    const QString texto = maiusculas(Texto);
    const QString palavra = maiusculas(Palavra);
    QString r;
    qsizetype de = 0;
    for (qsizetype p = texto.indexOf(palavra); p >= 0; p = texto.indexOf(palavra, de)) {
        r += QStringView(Texto).mid(de, p - de);
        const qsizetype fim = p + palavra.size();
        // One free side is enough for a replacement: "ANA1" at the start of the text becomes
        // "rui1".
        const bool dentroDePalavra =
            p > 0 && fim < texto.size() && letraOuDigito(texto[p - 1]) && letraOuDigito(texto[fim]);
        r += dentroDePalavra ? Texto.mid(p, palavra.size()) : Novo;
        de = fim;
    }
    r += QStringView(Texto).mid(de);
    return r;
}
