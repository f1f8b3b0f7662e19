#pragma once
// The bridge to the ad-hoc query module (business intelligence): a shared library loaded at run
// time that opens the user's query files in its own window. The bridge builds, under a menu, the
// tree of query files of the user's folder and the module's option items, connects the library
// to the database on first use and hands it the chosen query.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

enum class TBancoDados : unsigned char {
    bdOracle = 0,
    bdInterBase = 1,
    bdSQLServer = 2,
    bdPostgreSQL = 3,
    bdNenhum = 4
};

// Options of the query window (a set of these bits).
enum TndOpcao : int {
    ndoAjustarPalavra = 1 << 0,
    ndoDifMaiusculaDeMinuscula = 1 << 1,
    ndoVerOpcoesEmMenu = 1 << 2,
    ndoTotaisColVirtual = 1 << 3,
    ndoSepararPalavrasPorLinhas = 1 << 4,
    ndoCancelarConsultas = 1 << 5,
};
using TndOpcoes = int;

class TNorvelBI : public QObject {
  public:
    // Loads the library (one warning when it is missing or of another version).
    explicit TNorvelBI(QObject* owner = nullptr);
    ~TNorvelBI() override;

    QMenu* MenuItem() const { return menuItem_; }
    // The menu the tree is built under; the items it holds now stay untouched by rebuilds.
    void SetMenuItem(QMenu* m);
    QMenu* MenuSobre = nullptr; // receives a separator and the about item
    QString DirConsulta;
    QString Modulo;
    QString Usuario;
    QString BCOAlias, BCOServidor, BCOUsuario, BCOSenha;
    TBancoDados BCOTipo = TBancoDados::bdOracle;
    TndOpcoes Opcoes = ndoDifMaiusculaDeMinuscula | ndoVerOpcoesEmMenu | ndoCancelarConsultas;
    bool DirPorModulo = true;
    QString NomeProduto() const { return nomeProduto_; }
    void SetNomeProduto(const QString& nome);
    // The window whose geometry the query window takes (the owner's window when not set).
    QWidget* Janela = nullptr;

    // The first failing check's message; empty when everything needed is set.
    QString Valida() const;
    // Rebuilds the query tree and the option items; raises the validation message.
    void MontaMenu();
    // No effect; called before rebuilding and on destruction.
    void Desconecta() {}
    // What a click on MenuItem does (the missing-structure error, when the tree could not be built).
    void MenuItemClick();
    // Runs the query of a tree item.
    void ExecutaConsulta(QAction* item);
    // The option flags passed with a query (4, 8, 16, 32, 64 summed).
    int FlagsOpcoes() const;

    // True when a library of the accepted version is loaded.
    static bool Compativel();
    static bool Carregada();
    // The library's file: the setting NorvelBI/Biblioteca (default "NorvelBI"), a relative name
    // beside the executable.
    static QString ArquivoBiblioteca();
    // The library's preferences file (beside the executable, named by the library).
    static QString ArquivoPreferencias();
    // Checks that the session is registered before the library connects (tests replace it).
    static std::function<void()>& VerificaSessao();

  private:
    void Carrega();
    bool MontaPasta(QMenu* menu, const QString& pasta, bool topo);
    void MontaOpcoes();
    void GravaOpcoes();
    QAction* NovaOpcao(const QString& nome, const QString& texto, int flag);
    QMenu* menuItem_ = nullptr;
    int fixos_ = 0;
    QString nomeProduto_;
    QString erroEstrutura_;
    QList<QPointer<QAction>> sobre_; // the menu may go first
    void* biblioteca_ = nullptr;     // this instance's QLibrary
};
