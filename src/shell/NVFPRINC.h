#pragma once
// The main window: the MDI frame every screen opens in, with the form opener, the "Janela" and
// "Editar" menus, the status bar and the background picture; the process-wide session `Sessao`
// that every screen reads; and the data components the window lends to every screen (the BDE
// database DBGeral, the scratch query, the configuration, installation and counter queries and
// the session's temporary table).

#include "foundation/NVUFNGERUsuario.h"
#include "platform/Connection.h"
#include "platform/Query.h"
#include "shell/NVDPRINC.h"
#include "shell/NVURegistroTelas.h"
#include "shell/NVUSessao.h"
#include "platform/Formulario.h"

#include <QDate>
#include <QHash>
#include <QVariant>
#include <QMainWindow>
#include <QPixmap>
#include <QStringList>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class TfrmAlterarSenha;
class TwwDBGrid;

// The picture behind the screens: the size of the MDI area, its picture drawn at the top.
class TImagemFundo {
  public:
    QPixmap Picture;
    int Width() const;
    int Height() const;
    // Loads a picture file; false (and the picture unchanged) when it cannot be read.
    bool LoadFromFile(const QString& arquivo);

  private:
    friend class TfrmMenu;
    QWidget* area_ = nullptr;
};

class TfrmMenu : public TFormulario<QMainWindow> {
  public:
    explicit TfrmMenu(QWidget* parent = nullptr);
    // The window whose menus, toolbars, status bar and background come later (CompletaMontagem):
    // the start-up brings the login dialog over it first. Hidden until then.
    struct TMontagemAdiada {};
    explicit TfrmMenu(TMontagemAdiada, QWidget* parent = nullptr);
    ~TfrmMenu() override;
    // The menus, toolbars, status bar and background of a window made with TMontagemAdiada
    // (nothing when they are there already).
    void CompletaMontagem();
    bool MontagemCompleta() const { return montada_; }

    // ---- data components lent to every screen ----
    TDatabase DBGeral{QStringLiteral("DBGeral")};
    TwwQuery UsoGeral;
    TdmMenu dmMenu{&DBGeral}; // the statements of the window
    TwwQuery& Configuracao = dmMenu.Configuracao;
    TDataSource SrcConfiguracao;
    TwwQuery& FilialCorrente = dmMenu.FilialCorrente;
    TwwQuery& CodigoNovo = dmMenu.CodigoNovo;
    TVirtualTable TmpDados;
    TDataSource dsDados;
    // (Re)creates the session's temporary table: open, with its one record inserted.
    bool CriaTabelaSessao();

    // ---- visual components ----
    TImagemFundo ImagemFundo;
    QMdiArea* AreaMDI() const { return area_; }
    QLabel *pnCaps, *pnNum, *pnOver, *pnScr, *pnDate, *pnComputer, *pnFil, *pnUsuario, *pnEmpresa, *pnVersao,
        *pnHint;
    QMenu* MenuEditar = nullptr;
    QMenu* MenuJanela = nullptr;
    QMenu* MenuAjuda = nullptr;

    // ---- form opener ----
    // Opens the screen of that name (any letter case) or brings the open one to the front, and
    // applies the user's grid and splitter settings to it. An unknown name opens nothing.
    void AbreTela(const QString& Nome);
    // Creates a process-wide form and binds its grids as a screen's.
    QWidget* CriaForm(const TFabricaTela& Fabrica);
    template <class T> T* CriaForm(T*& Referencia) {
        Referencia = new T();
        ConfigSalvaGridLocal(Referencia, true);
        return Referencia;
    }
    // The per-user layout of the form's grids and, with EditorGrade, their editor button.
    void ConfigSalvaGridLocal(QWidget* Form, bool EditorGrade);
    // The form's splitters: no snapping, 20 pixels at least.
    void SetaTamanhoSplitterLocal(QWidget* Form);
    // An open screen (MDI child) or a process-wide form or data module of that name.
    QObject* BuscaTela(const QString& Nome) const;
    QList<QMdiSubWindow*> FilhosMDI() const;
    // The grid handlers: a moved column or a changed width saves and reloads the layout.
    void GradeColunaMovida(TwwDBGrid* Grade, int De, int Para);
    void GradeLarguraAlterada(TwwDBGrid* Grade, int Coluna);

    // ---- "Janela" and "Editar" ----
    void Cascata();
    void OrganizaIcones();
    void MinimizaAtual();
    void MinimizaTodas();
    void FechaAtual();
    void FechaTodas();
    void Recortar();
    void Copiar();
    void Colar();
    void Apagar();
    void SelecionarTudo();

    // ---- events ----
    // Every activation of the window. The first one frees the splash, runs the login loop,
    // loads the branch configuration and builds the tree menu; every one reads the pre-sale flag.
    void FormActivate();
    bool PrimeiraAtivacaoFeita() const { return ativado_; }
    // Restores the window when minimised and brings it forward (asked by a second instance).
    void TrazParaFrente();

    // ---- login loop, user change, idle time-out and shutdown (NVFPRINCSessao.cpp) ----
    // The login loop: the login dialog until a login or a cancel, the password change, the
    // user's settings, screens and permissions; true when the session's temporary table exists.
    // Leaving the login dialog closes the window.
    bool ExecutaLogin();
    // Opens a screen of the last logout and gives it its window state ("0" normal, "1"
    // minimised, "2" maximised; any other digit leaves the state as it is).
    void ReabreTela(const QString& Nome, const QString& Estado);
    // Stores the session's [GERAL] values and the open screens in the per-user ini file, closes
    // the screens and copies the file to TT_INI (users who keep it there). FechaTelas false keeps
    // the screens open: the price configuration is regenerated while a screen is working.
    void SalvaSessao(bool FechaTelas = true);
    // Arms the idle timer from TT_CFG.LIBERASESSAOMIN (whole minutes; 0 or less: never).
    void ArmaTempoOcioso();
    // Saves the user's settings, logs him out and asks for the login again; a screen that
    // refuses to close keeps him logged in.
    void TrocadeUsuarioClick();
    // "Fechar": disconnects and changes user.
    void acFecharExecute();
    // The idle time-out: the screens close and the login is asked again, nothing saved.
    void tmLiberaSessaoTimer();
    // After each login: whether the password-change screen is to be shown; by default the
    // screen's own AbreAlterarSenha. Tests answer in its place.
    std::function<bool(TfrmAlterarSenha& Tela, const QString& Senha)> PerguntaAlterarSenha;
    // What the start-up still has to make behind the login dialog: run (it then clears itself)
    // before a login goes to the database and before the session opens.
    std::function<void()> ConcluiPartida;
    // The start-up's making and showing of this window when it comes after the login dialog: run
    // (it then clears itself) before the window closes for a login dialog left without a login.
    std::function<void()> ConcluiJanela;

  private:
    // The idle timer (interval 0 until armed) and the input hook that restarts it.
    QTimer* tmLiberaSessao = nullptr;
    QObject* ganchoOcioso_ = nullptr;
    bool fechando_ = false;
    QTimer* TimerLiberaSessao();
    void DesarmaTempoOcioso();
    // An MDI child still open (not closed nor on its way out).
    bool TelasAbertas() const;
    // Closes the window, or lets the close in progress go on.
    void FechaJanela();

  public:
    // ---- branch configuration and per-user preferences (NVFPRINCPreferencias.cpp) ----
    void CarregaConfiguracoesFilial();
    bool PerfilEmitePreVenda();
    bool PerfilEmiteDAVNaoFiscal();
    bool PerfilExigePAF();
    void MontaOperacoesDisp();
    void LeIniFile();
    void AplicaPreferencias();
    void GravaIniOrder();
    void GravaIniColunas();
    void MontaMenuColunas();
    // Builds the "Preferências" menu (MenuPreferencias) with its sub-menus and the column menu
    // "Apresentação de colunas" (MenuColunas); the menu bar places them.
    void CriaMenusPreferencias();
    QMenu* MenuPreferencias = nullptr;
    QMenu* MenuColunas = nullptr;
    // A preference or column item by its object name (null when there is none).
    QAction* ItemPreferencia(const QString& Nome) const;
    // The per-user ini values last read by LeIniFile, by "Section/Key".
    QHash<QString, QVariant> IniLido;
    // Opens the terminal settings screen modally, then rebuilds the column menu.
    void AbreConfiguracoes();
    // Set by the order screen while it is open: it applies the preferences, takes a changed
    // preference item by name, and shows or hides its columns.
    std::function<void()> AplicaConfiguracaoPedido;
    std::function<void(const QString&)> ConfigPosicaoPedido;
    std::function<void()> HabilitaColunasPedido;

    // ---- menus, toolbars, actions, tree menu and layouts (NVFPRINCMenus.cpp) ----
    // [BARRAS] and [POSICOES] of the per-user ini: the toolbars shown and where they sit.
    void LeIniBarras();
    void GravaIniBarras();
    // [MENU] "LayoutNovo": the new or the classic layout.
    void LeIniLayout();
    void GravaIniLayout();
    // (Re)builds the tree menu of the new layout.
    void MontaArvoreMenu();
    // The user's permissions on the main menu and the five toolbars (empty toolbars close).
    void AplicaPermissoesUsuario();
    // The business-intelligence queries: "Consultas" and its toolbar follow UsaBI.
    void HabilitaConsultasBI();

    // The commands: every action, menu item, toolbar button and shortcut is a QAction (or a
    // QShortcut) named as its component, carrying its permission number in "Tag". One guard
    // runs them all: a permission the user lacks is refused with its warning.
    QAction* Componente(const QString& Nome) const;
    bool TemPermissao(int Numero) const;
    // Runs the command after the permission guard; false when refused or unknown.
    bool ExecutaComponente(QAction* Item);
    bool ExecutaComponente(const QString& Nome);
    // Entries whose screens are not registered yet are disabled with "Disponível em breve".
    void AtualizaTelasDisponiveis();
    QMenu* MenuPrincipal = nullptr; // "Principal"
    QMenu* MenuConsultas = nullptr; // "Consultas", with "Listar" (MenuListar) and "Geral"
    QMenu* MenuListar = nullptr;
    QMenu* MenuVisualizar = nullptr;
    QMenu* pm_MenuConsulta = nullptr; // popup of the "Consultas" button: "BI     " > "Listar"
    QMenu* PopupListar = nullptr;
    class TTBToolbar *TBParceiro = nullptr, *TBProduto = nullptr, *TBOrder = nullptr, *TBVendas = nullptr,
                     *TBGeral = nullptr;
    class QToolBar* tbConsultas = nullptr;
    class QToolBar* TBDock1 = nullptr;       // classic link panel
    class QToolBar* pn_layoutTopo = nullptr; // header of the new layout
    QLabel* lb_link = nullptr;
    QLabel* lb_link2 = nullptr;
    QLabel* lb_site = nullptr;
    class QToolButton *bt_link = nullptr, *bt_site = nullptr, *ImgMenuCom = nullptr, *ImgMenuSem = nullptr;
    QWidget* pn_menu = nullptr;
    class QTreeWidget* TreeMenu = nullptr;
    class TNorvelBI* NorvelBI = nullptr;  // "Consultas" > "Listar"
    class TNorvelBI* NorvelBI2 = nullptr; // the popup's "Listar"
    // The queries: authorisation, rebuilt tree, then the menu opens.
    void ConsultasClick(TNorvelBI* Ponte);
    bool ConsultasAutorizadas() const { return consultasAutorizadas_; }
    void ConsultasGeralClick() { consultasAutorizadas_ = false; }
    // The layouts: true shows the new one (header and tree), false the classic one.
    bool LayoutNovo() const { return layoutNovo_; }
    void AplicaLayout(bool Novo);
    void AlterarMenuClick();
    // The background picture kept while the new layout hides it.
    QPixmap FundoGuardado;
    // Tree menu: the slide-out panel and the entry chosen.
    void AbreMenuArvore();
    void FechaMenuArvore();
    void TreeMenuChange();
    void TreeMenuClick();
    QString EntradaArvore() const { return entradaArvore_; }
    void PosicionaControles();
    // Handlers of the actions.
    void acParceiroExecute();
    void MenuParceirosCadastroClick() {}
    void acSaldoExecute();
    void SeparacaoMercadorias(bool Conferencia);
    void MovimentacaoDAVClick();
    void acAcessoExecute();
    void AjudaClick();
    void TeclasRapidasClick();
    void SobreClick();
    // Order screen entry: the price-table configuration is checked (and regenerated) first.
    void MenuPedidoClick();
    // Regenerates the "Preco" section from the newest usable price table; false when none was
    // found or the user's file could not be restored from the database.
    bool GeraConfiguracaoPreco();
    // Switches the goods-separation screen to checking (true) or picking mode; set by the
    // fulfilment screens.
    std::function<void(QWidget* Tela, bool Conferencia)> DefineModoSeparacao;

  private:
    void CriaAcoes();
    void CriaMenuPrincipal();
    void CriaMenuAjuda();
    void CriaBarras();
    void CriaLayoutNovo();
    void MostraBarras();
    // A menu item running the action Acao (or its own handler under Nome); Atalho as "Ctrl+H".
    QAction* NovoItem(QMenu* Menu, const QString& Acao, const QString& Nome, int Tag = 0,
                      const QString& Atalho = QString(), const QString& Texto = QString());
    void NovoAtalho(const QString& Tecla, const QString& Componente);
    void AbreAoLado(const QString& Nome, QWidget*& Tela);
    QHash<QString, std::function<void()>> execucoes_;
    QWidget* parceiroAoLado_ = nullptr; // the stay-on-top screens beside the order screen
    QWidget* saldoAoLado_ = nullptr;
    bool consultasAutorizadas_ = false;
    bool consultasAtualizar_ = false;
    bool layoutNovo_ = true;
    QString entradaArvore_;
    QString pastaFundo_;

  public:
  protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void FormCreate();
    void CriaMenus();
    void CriaBarraStatus();
    QMdiArea* area_ = nullptr;
    QObject* observadorJanela_ = nullptr; // follows the window's and its buttons' events
    bool ativado_ = false;
    bool ativando_ = false;
    bool montada_ = false;
    QString tabelaSessao_; // the temporary file behind TmpDados
};

extern TfrmMenu* frmMenu;
