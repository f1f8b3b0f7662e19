#pragma once
// The login: from the dialog's entries it connects the BDE database, registers and signs the
// access, opens and cross-checks the direct connection, checks the program's version, the user,
// the password and the branch, and fills the session. It runs without widgets: the dialog's
// side (entries, focus, the branch combo, closing) is the small interface ILoginTela.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class TCustomConnection;
class TMapListCombo;

// Texts of the login that other screens read.
extern QString NomeEmpresa;
extern QString NomeFilial;
extern QString CNPJFilial;
// All six command-line parameters were given: the login runs at once, without questions.
extern bool LoginAutomatico;

// ---- BDE aliases ----

// A named database of the workstation, as the BDE aliases named them.
struct TAliasBDE {
    QString Nome;
    QString Driver; // "PostgreSQL" or "Oracle"
    QString Servidor;
    QString Banco;
    int Porta = 5432;
};
// The workstation's aliases, in the file's order: the sections of "aliases.ini" in the
// executable's folder (keys DRIVER, SERVER, PORT, DATABASE); without that file, one alias
// "NORVEL_POSTGRESQL" on NV_PGHOST, NV_PGPORT and NV_PGDATABASE (127.0.0.1, 5432, nvorder).
QList<TAliasBDE> AliasesBDE();
// Fixes the list (tests); an empty list restores the default.
void DefineAliasesBDE(const QList<TAliasBDE>& Aliases);
// Points a connection at the alias (name ignoring case); an unknown alias is left without
// server and database, so that connecting fails.
void AplicaAliasBDE(TCustomConnection& Conexao, const QString& Alias);

// ---- command line ----

// The six positional parameters: database user, server, database password, system password,
// branch, system user. Passwords may come from NVORDER_SENHA_BANCO and NVORDER_SENHA instead
// (command lines are visible to every user of the machine). Each value is cut to its field.
struct TParametrosLogin {
    QString UsuarioDB, Servidor, SenhaDB, SenhaNorvel, Filial, UsuarioNorvel;
    // all six are filled
    bool Completo() const;
};
// Field widths of the dialog, which the command line never exceeds.
namespace TamanhoCampoLogin {
constexpr int UsuarioDB = 30;
constexpr int Servidor = 100;
constexpr int SenhaDB = 30;
constexpr int SenhaNorvel = 30;
constexpr int Filial = 3;
constexpr int UsuarioNorvel = 10;
} // namespace TamanhoCampoLogin
// Arguments without the program's name.
TParametrosLogin LeParametrosLogin(const QStringList& Argumentos);

// ---- the login ----

enum class TCampoLogin { UsuarioDB, SenhaDB, Servidor, Alias, UsuarioNorvel, SenhaNorvel, Filial };

struct TEntradasLogin {
    QString UsuarioDB, SenhaDB;
    bool Oracle = false;
    QString Servidor; // Oracle server
    QString Alias;    // PostgreSQL alias
    QString UsuarioNorvel, SenhaNorvel;
};

// What the login asks of its dialog.
class ILoginTela {
  public:
    virtual ~ILoginTela() = default;
    virtual TEntradasLogin Entradas() const = 0;
    // The branch combo: its edit text is the branch typed, its items the branches loaded.
    virtual TMapListCombo& ComboFilial() = 0;
    virtual void Foco(TCampoLogin Campo) = 0;
    virtual bool AutenticacaoBancoVisivel() const = 0;
    virtual void MostraAutenticacaoBanco() = 0;
    // Saves the typed database user and password for the workstation.
    virtual void GravaDadosConexao() = 0;
    virtual void HabilitaOK(bool Habilita) = 0;
    // Leaves without a login: LoginEfetuado false, the dialog closes.
    virtual void CancelaLogin() = 0;
    // Leaves with the login done.
    virtual void Conclui() = 0;
    // The installation requires a newer signing module: the program ends at once.
    virtual void EncerraPrograma() = 0;
};

class TLogin {
  public:
    explicit TLogin(ILoginTela& Tela) : tela_(Tela) {}
    // Each activation of the dialog: the branch list is not loaded, nothing is remembered.
    void Reinicia();
    // The OK action. Its outcome is Sessao->LoginEfetuado and the filled session; a refusal
    // shows its message and leaves the dialog open. Errors no step expects reach the caller.
    void Executa();

    bool ListaFilialCarregada() const { return listaCarregada_; }
    // The branch typed or chosen: the chosen entry's code, else the typed text (3 characters).
    QString TextoFilial() const;

    static const QString Sujeira; // "##SUJEIRA##"

  private:
    bool Passo();
    bool Conecta(const TEntradasLogin& e);
    bool Registra();
    bool ConfereVersao();
    bool AbreControle(const TEntradasLogin& e);
    bool ConfereUsuario(const TEntradasLogin& e);
    bool EscolheFilial(const TEntradasLogin& e);
    bool PreencheSessao(const TEntradasLogin& e);
    std::array<QString, 5> Entradas5(const TEntradasLogin& e) const;

    ILoginTela& tela_;
    bool listaCarregada_ = false;
    std::array<QString, 5> lembradas_{Sujeira, Sujeira, Sujeira, Sujeira, Sujeira};
    // values of the pass that reached the branch choice, reused by the next press
    QString verbas_;
    QString apelido_, filusu_, codusu_, filatv_, permis_, usandb_, patndb_;
    QString csenha_, senha1_, senha2_;
    int nivusu_ = 0, signat_ = 0;
    bool temUsuario_ = false;
};
