#pragma once
// The calling protocol every look-up dialog follows, and what look-ups share: a caller hands
// its current key; a key that names exactly one record returns at once, without a window;
// otherwise the dialog runs modally and OK writes the chosen key back. Also the statement
// builder with bound values, the search form of typed texts and the per-user ini state of a
// dialog's filter groups. No widgets here: the dialogs plug in through callbacks.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

// The key of a grade item (product, colour, size), as the searches hand it to their callers.
struct TChaveGrade {
    QString FilMat, CodMat;
    int CodCor = 0, CodTam = 0;
    bool Vazia() const { return FilMat.isEmpty() && CodMat.isEmpty(); }
};

class TCustomConnection;
class TCustomQuery;
class TDataSet;
class TIniFile;

// The connection a data module's queries run on: its own when given, else the shared UniDAC
// connection dmGeral->Db (ConexaoUniDAC) or the BDE session's first database (ConexaoBDE);
// raises when there is none.
TCustomConnection* ConexaoUniDAC(TCustomConnection* Db);
TCustomConnection* ConexaoBDE(TCustomConnection* Db);

// The texts a dialog shows for the kind of record sought.
struct TTextosLookup {
    QString Titulo;          // the dialog's caption
    QString NadaSelecionado; // OK with no record chosen
    QString NadaEncontrado;  // a search that found nothing
    QString SemFiltro;       // a search with no filter filled
    QString DicaOK;          // hint of the OK button
    QString DicaPesquisar;   // hint of the search button
};

class TLookup {
  public:
    virtual ~TLookup() = default;

    // The protocol. Chave holds the caller's key (one text per key part); true when a record
    // was found directly or chosen in the dialog, and then Chave holds its key. False leaves
    // Chave as it was.
    bool Localiza(QStringList& Chave);

    // Shows the dialog modally; true when it closed with OK. Installed by the dialog.
    std::function<bool()> MostraDialogo;

    TTextosLookup Textos;

    // The key of the record under the cursor of the result; empty when none.
    const QStringList& ChaveEscolhida() const { return escolhida_; }
    void DefineChaveEscolhida(const QStringList& Chave) { escolhida_ = Chave; }
    void LimpaChaveEscolhida() { escolhida_.clear(); }
    bool TemEscolha() const;
    // The key given by the caller of the running call.
    const QStringList& ChaveInicial() const { return inicial_; }

    // OK inside the dialog: true when a record is chosen; otherwise the kind's
    // nothing-selected error is shown and the dialog must stay open.
    bool ConfirmaEscolha() const;
    // The three errors of the kind, titled "Erro".
    void MostraNadaSelecionado() const;
    void MostraNadaEncontrado() const;
    void MostraSemFiltro() const;

  protected:
    // True when the key, as given, names exactly the record sought; the dialog's filters play
    // no part. Called only with a complete key.
    virtual bool AcertoDireto(const QStringList& Chave) = 0;
    // A key can give a direct hit only when every part holds more than blanks.
    virtual bool ChaveCompleta(const QStringList& Chave) const;

  private:
    QStringList escolhida_;
    QStringList inicial_;
};

// ---- statements ----

// A statement built line by line with its values bound by name (never written into the text).
struct TComandoSQL {
    QStringList Linhas;
    std::vector<std::pair<QString, QVariant>> Parametros;

    void Add(const QString& Linha) { Linhas << Linha; }
    // Adds the line when the condition holds.
    void AddIf(const QString& Linha, bool Condicao) {
        if (Condicao) Linhas << Linha;
    }
    void Parametro(const QString& Nome, const QVariant& Valor);
    QVariant ValorParametro(const QString& Nome) const;
    QString Texto() const { return Linhas.join(QLatin1Char('\n')); }
    // Puts the statement and its values into the query (which must be closed).
    void AplicaEm(TCustomQuery& Query) const;
};

// The login name of the user whose screen layouts the user follows (his template user); empty
// when he has none or the query fails.
QString ApelidoUsuarioModelo(TCustomConnection* Db, const QString& Apelido, const QString& FilialUsuario,
                             const QString& CodigoUsuario);

// Runs Linha on each row of the open data set whose VIRTUAL is "T", in order, after posting a
// pending edit; the current row stays current and the grids are not repainted meanwhile.
void PercorreMarcadas(TDataSet& Dados, const std::function<void()>& Linha);

// ---- typed texts ----

// The search form of a text, as the search columns of the views keep it: accents and cedilla
// dropped, "ß" written "SS", upper case. The server function BuscaTexto gives the same.
QString FormaBusca(const QString& Texto);
// A typed text taken as it stands inside a LIKE pattern: its backslash, "%" and "_" are escaped
// with a backslash, the escape character the statement names after the pattern (EscapeLike). Curinga keeps
// the "%" the user typed as a wildcard, where a box offers it as one.
QString LiteralLike(const QString& Texto, bool Curinga = false);
// What follows a LIKE whose pattern holds a typed text: the ESCAPE clause naming the backslash.
QString EscapeLike();
// Patterns of the filter pairs "Inicia com" (text followed by "%") and "Contém" ("%", text, "%"),
// the text taken as it stands (LiteralLike).
QString PadraoIniciaCom(const QString& Texto);
QString PadraoContem(const QString& Texto);
// The text has a letter or a digit (a word made only of symbols restricts no search).
bool TemLetraOuDigito(const QString& Texto);
// The text up to its first blank.
QString PrimeiraPalavra(const QString& Texto);

// ---- filter groups kept in the per-user ini file ----

// One child control of a group: a check box (Marcado) or a date picker (Data; a null date is
// the empty picker).
struct TItemGrupo {
    enum TTipo { tiCaixa, tiData } Tipo = tiCaixa;
    QString Nome; // the control's name: the key in the section
    bool Marcado = false;
    QDate Data;
};

// Section of a group: the form name, the login name and the group's name joined.
QString SecaoGrupo(const QString& Form, const QString& Apelido, const QString& Grupo);
// Erases the section, then writes "True" for each ticked box and "DD/MM/YYYY" for each date.
void GravaGrupoIni(TIniFile& Ini, const QString& Secao, const std::vector<TItemGrupo>& Itens);
// Reads each item's key: a date takes a valid date; a box is ticked by "True". Other values,
// and missing keys, leave the item as it was (a restore never unticks a box).
void LeGrupoIni(const TIniFile& Ini, const QString& Secao, std::vector<TItemGrupo>& Itens);
