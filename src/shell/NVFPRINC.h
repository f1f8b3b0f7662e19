#pragma once
// The main window: the MDI frame every screen opens in, with the form opener, the "Janela" and
// "Editar" menus, the status bar and the background picture; the process-wide session `Sessao`
// that every screen reads; and the data components the window lends to every screen (the BDE
// database DBGeral, the scratch query, the configuration, installation and counter queries and
// the session's temporary table).

#include "foundation/NVUFNGERUsuario.h"
#include "platform/Connection.h"
#include "platform/Query.h"
#include "shell/NVURegistroTelas.h"

#include <QDate>
#include <QMainWindow>
#include <QPixmap>
#include <QStringList>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class TwwDBGrid;

// Who is logged in, where, with which rights, on which database, under which branch
// configuration and with which preferences; written by the login, the settings and the
// preferences, read by every screen.
struct TSessao {
    // login, user and connection
    bool LoginEfetuado = false;
    bool PedeLogin = true;
    bool PodeGravarPreferencias = false;
    QString ApelidoUsuario;
    QString FilialUsuario, CodigoUsuario;
    QString FilialFixaUsuario;
    QString FilialVendedor, CodigoVendedor;
    int NivelUsuario = 0;
    TPermissoes Permissoes{};
    bool UsaBI = false;
    QString DiretorioConsultas;
    QString UsuarioAutorizado;
    QString UsuarioBanco, SenhaBanco;
    QString ServidorBanco;
    QString ServidorDigitado;
    QString UltimoTipoBanco = QStringLiteral("0");
    bool UsaPostgreSQL = false;
    QString AliasBanco;
    QString ServidorConexaoDireta, BancoConexaoDireta;

    // branch and configuration
    QString FilialAtual;
    QString LojaInstalacao;
    QString DepositoFilial;
    int ValidadeOrcamento = 0;
    QString FilialClienteConsumidor, CodigoClienteConsumidor;
    QString FilialPlanoConsumidor, CodigoPlanoConsumidor;
    bool UsaFarmacia = false, ValidaClienteExterno = false, ValidaEstoqueExterno = false;
    bool ValidaEstoqueOrder = true;
    bool MultiplosVendedores = false, UsaTIPSOFT = false, UsaPAPHOTO = false;
    int TamanhoCodigoLote = 0, SemEstoqueLote = 0;
    QString UFFilial;
    bool PermitePreVenda = false;
    bool EmiteDAVNaoFiscal = false, EmitePreVenda = false;
    bool ExigePAF = false;

    // per-user preferences (read and written by the preferences of the main window)
    QString Modulo;
    QString OperacoesDisp;
    bool PossuiDAVOS = false;
    QString UltimaFilial, DiretorioPedidos, LocalRela80, MensagemBanner;
    QString FilialPreco, CodigoPreco, SenhaFilial, FilialUsuarioPreco, CodigoUsuarioPreco, DataAlteracao,
        HoraAlteracao;
    bool ConfiguracaoPrecoAlterada = false;
    QString SenhaOperacao;
    bool FilialReserva = false, ControlaAprovacaoCliente = false;
    QString Transportadora, PlanoPagamento1, PlanoPagamento2;
    bool SempreReserva = false, SempreReservaExcetoApenasOrcamento = false, VandaConsumidor = false,
         HorarioEntrega = false;
    int CorLetra = 0, CorFundo = 0, CorLetraCodMul = 0, CorFundoCodMul = 0; // Windows colour numbers
    QString PosicaoPainel;
    bool Tabela = false, ConfManual = false, TipoPagamento = false, OcultarComandas = false,
         ProdutoDuplicado = false;
    bool GravaLogAtivo = false, FreteApenasOrcamento = false, ApenasEstoquesAtivos = false,
         SugereDescricaoItem = false;
    int Separa = 0;
    QString ImpressaoAutomatica;
    QStringList CamposCbProdutos, CamposDisponiveis;
    bool UsaBalanca = false;
    QString BalancaModelo, BalancaPorta, BalancaBaudRate, BalancaDataBits;
    int BalancaParity = 0, BalancaStopBits = 0, BalancaHandshaking = 0;
    QStringList CodigosESCP;
    bool UsoSimultaneo = false, AbreComanda = false;

    // main window
    bool SemGravarPreferencias = false;
    QStringList ArquivosTemporarios;
    QString ImagemLogo;
    QWidget* FormPedidoAtivo = nullptr;
    QDate InicioMes, DataHoje;
};

extern TSessao* Sessao;
// The unit's start: the session with its initial values and, from [GERAL] of the per-user ini
// file, the last login's user, server and database kind and the background picture's file.
void AlocaSessao();
// The unit's end: writes the background picture's file back to [GERAL] and frees the session.
void LiberaSessao();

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

class TfrmMenu : public QMainWindow {
  public:
    explicit TfrmMenu(QWidget* parent = nullptr);
    ~TfrmMenu() override;

    // ---- data components lent to every screen ----
    TDatabase DBGeral{QStringLiteral("DBGeral")};
    TwwQuery UsoGeral;
    TwwQuery Configuracao;
    TDataSource SrcConfiguracao;
    TwwQuery FilialCorrente;
    TwwQuery CodigoNovo;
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
    // Every activation of the window. The first one runs the login loop (the login is a later
    // part of the program: for now it only frees the splash when that is still active).
    void FormActivate();
    bool PrimeiraAtivacaoFeita() const { return ativado_; }
    // Restores the window when minimised and brings it forward (asked by a second instance).
    void TrazParaFrente();

    // ---- login loop, user change, idle time-out and shutdown (NVFPRINCSessao.cpp) ----
    // The login loop: the login dialog until a login or a cancel, the password change, the
    // user's settings, screens and permissions; true when the session's temporary table exists.
    bool ExecutaLogin();
    void ReabreTela(const QString& Nome, const QString& Estado);
    void SalvaSessao();
    void ArmaTempoOcioso();
    void TrocadeUsuarioClick();
    void acFecharExecute();
    void tmLiberaSessaoTimer();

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

  protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void FormCreate();
    void CriaMenus();
    void CriaBarraStatus();
    QMdiArea* area_ = nullptr;
    bool ativado_ = false;
    bool ativando_ = false;
};

extern TfrmMenu* frmMenu;
