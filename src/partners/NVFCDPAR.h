#pragma once
// "Cadastro de Parceiros": one partner at a time over the partner data module, keyed by branch
// and code, on a page control of identification, addresses, finance, credit bureau, relatives,
// vehicles, observations, current account, custom attributes, bonus, agreements, credit score
// and per-branch codes. The form is either browsing (no partner open, or one shown after a save
// or an undo) or editing (a partner loaded or a new one).
//
// The form is declared here whole; its operations are written by concern, one source file per
// group (NVFCDPAR*.cpp). Operations of groups not built yet stand in NVFCDPARPendentes.cpp with
// their contract.

#include "partners/NVDCDPAR.h"
#include "partners/NVFLCFarmacia.h"
#include "partners/NVUBuscaCep.h"
#include "partners/NVUCreditoParceiro.h"
#include "partners/NVULimitesParceiro.h"
#include "partners/NVUTermosParceiro.h"
#include "partners/NVUVinculosParceiro.h"
#include "partners/NVURegrasGravacaoParceiro.h"
#include "partners/NVURegrasParceiro.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class TDBCheckBox;
class TDBComboBox;
class TDBDateEdit;
class TDBEdit;
class TDBMemo;
class TMapListCombo;
class TUniConnection;
class TdmValidaDocumento;
class TwwDBGrid;
class TwwRecordViewPanel;
class TfcTreeCombo;
class TfrmCaraterizacaoCadastro;

class TfrmParceiro : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    // The data module, the direct connection (free codes) and the pre-check's data: the
    // process-wide ones when not given.
    explicit TfrmParceiro(TdmParceiro* dm = nullptr, TUniConnection* Conexao = nullptr,
                          TdmValidaDocumento* dmDocumento = nullptr, QWidget* parent = nullptr);
    ~TfrmParceiro() override;

    TdmParceiro* dm() const { return dm_; }

    // ---- opening and loading (NVFCDPARCarga.cpp) ----
    void FormShow();
    // Other screens set EditFilial and EditCodigo and call it to open the partner.
    void EditCodigoExit();
    // Loads the partner named by the key fields, or inserts a new partner row with that key.
    void LeCliente(bool Novo);
    // The access check before a load (ApenasNovo false) or a new partner (true).
    bool Prossegue(bool ApenasNovo);

    // ---- new partner (NVFCDPARNovo.cpp) ----
    void BtnNovoClick();

    // ---- roles, activation, rights and colours (NVFCDPARPapeis.cpp) ----
    void LeTiposParceiro();
    void DireitosPapeis();
    void cBoxClienteClick();
    void cBoxUsuariosClick();
    void cBoxFornecedorClick();
    void cBoxTransportadorClick();
    // Asked when electronic orders go off with per-branch codes stored: "Sim" drops the codes.
    bool ConfirmaRemocaoMeuCodigo();
    void AtualizaBotaoAtivacao();
    void btnDesativaClick();
    void HabilitaEdicao(bool Editar);
    void PintaEstadoEdicao(bool Editar);
    void PintaSomenteLeitura();
    void PintaCamposObrigatorios();
    bool PodeAlterarParceiro() const;
    bool PodeAlterarRetiraProduto() const;
    void HabilitaObservacao(bool Permite);
    void MostraContribuinte();

    // ---- page rules (NVFCDPARAbas.cpp) ----
    void FicharioChange();

    // ---- CNAE (NVFCDPARCNAE.cpp) ----
    void bt_codcnaeClick();
    void ed_codcnaeExit();
    bool AplicaCNAESelecionado(const QString& Texto);
    void MostraDescricaoCNAE(const QString& CodigoCNAE);

    // ---- addresses (NVFCDPAREnderecos.cpp) ----
    void btIncluiEnderecoClick();
    void btExcluiEnderecoClick();
    void bt_desativaendClick();
    void gd_EnderecosRowChanged();
    void DBDESENDCloseUp();
    // Leaving the postal code: region, street type and municipality.
    void PreencheMunicipio();
    void DBCODLOGCliExit();
    void btnBuscaCEPCliClick();
    void BuscaEnderecoPorCep(bool LimpaCep);
    void cbUFChange();
    void cbUFExit();
    // The IBGE municipalities offered: those of a state, or all (empty state).
    void CarregaMunicipiosIBGE(const QString& Estado);
    void DBCODIBGBeforeDropDown();
    void DBCODIBGCloseUp();
    void DBCOMPLECliExit();
    void DBREGARCloseUp();
    void Ficha2Show();
    void DBENDPRIBeforeDropDown();
    void DBENDPRICloseUp();
    void btIncluiEndPrefClick();
    void btExcluiEndPrefClick();
    void cbFilEndPrefCloseUp();
    void cbEndPrefCloseUp();
    // The preferred-address combo offers the partner's saved addresses.
    void CarregaEnderecosPreferenciais();
    void DBCODPAI_ENDCloseUp();
    bool ExisteCidadeBairro(const QString& Tipo, const QString& Cidade, const QString& Estado,
                            const QString& Bairro);
    void AtualizaTiposEndereco();
    void CarregaComboARC();
    void MostraARCEndereco();
    void AtualizaBotaoDesativaEndereco();
    void MontaListaEnderecos();

    // ---- availability, bank accounts and per-branch codes (NVFCDPARContas.cpp) ----
    // The availability grid of the current address.
    void CarregaDisponibilidade();
    void gdHorasDblClick();
    void bt_incluirClick();
    void bt_excluirClick();
    void cb_endCloseUp();
    // The address choices of the bank accounts (the saved addresses).
    void CarregaEnderecosConta();
    void pg_finChange();
    void bt_incClick();
    void bt_delClick();

    // ---- custom fields and characterisation (NVFCDPARPersonalizado.cpp) ----
    // The custom pages shown and numbered (SoLayout), or the partner's characterisation loaded.
    void ConfiguraPersonalizado(bool SoLayout);
    // The address's custom fields and characterisation shown, or loaded (not SoLayout).
    void ConfiguraPersonalizadoEndereco(bool SoLayout);
    // The address custom-field rows filtered to the current address.
    void FiltraEnderecoTP();
    void FicharioEndChange();
    // The save's check of the required attributes of the loaded editors; false after the message.
    bool ConfereCaracterizacao();
    // The values of the loaded editors written (after the partner's commit).
    void GravaCaracterizacao();

    // The loyalty classes with their pictures (a missing one shows a placeholder).
    void PreencheComboIMG();
    void fcTreeComboChange();
    // The partner's picture: asked to be removed, or chosen from a file.
    void IMGCLIDblClick();

    // ---- credit, current account, commercial terms, links (NVFCDPARFinanceiro.cpp) ----
    // The finance pages' rules objects and the signals of their controls (once, at creation).
    void LigaFinanceiro();
    // The load of a partner: the queued deletes emptied, the confirmed links remembered, the
    // carrier grid on the current limit.
    void CarregaFinanceiro();
    void Ficha3Show();
    void CreditScoreShow();
    void CarregaCreditScore();
    void DBLIMMAXExit();
    void DBPREMAXExit();
    void DBLIMMAXChange();
    void DBPREMAXChange();
    void DBVALOR1Exit();
    void Ficha4Show();
    void TabContaCorrenteShow();
    void HabilitaLimites(bool Permite);
    bool LimiteIdentificado() const;
    void btIncluiLimiteClick();
    void btExcluiLimiteClick();
    void gdlimcccRowChanged();
    void gdlimcccFieldChanged(TField* Campo);
    void gdlimcccEnter();
    void lcTipoCloseUp();
    void lcplanopadraoCloseUp();
    void lcenderecoCloseUp();
    void lcPortadorCloseUp();
    void tbPortadIncluiClick();
    void tbExcluirPortadClick();
    void DBGLOBALCloseUp();
    // How the carrier check names a row: the texts of the carrier grid's branch and carrier.
    TTextosPortador TextosPortador() const;
    void cmbPlanosExit();
    void cmbPortadorExit();
    void cmbVendedorExit();
    void btIncluiFatClick();
    void btExcluiFatClick();
    void lctipodatasExit();
    void tbIncluiBonusClick();
    void tbExcluiBonusClick();
    void btAddDesClick();
    void btDelDesClick();
    void cdRefProDesExit();
    void cdRefProDesCustomDlg();
    void cb_pgtCloseUp();
    void TitulosClassesAcordo();
    void DBDESCONExit();
    void ck_pedeleClick();
    void edCodVinExit();
    void edCodguiExit();
    void cd_CodFiaExit();
    void edFilVinExit();
    // The search button of a link (0 linked partner, 1 indicator, 2 guarantor).
    void BuscaVinculo(int Tipo);
    void tb_NovoRFCClick();
    void tb_ExcluiRFCClick();
    void DBOBSERVExit();

    // ---- person type, names, documents and personal data (NVFCDPARIdentificacao.cpp) ----
    // Captions, visible fields and defaults of the person type shown (also run by the load).
    void DBFLGTIPChange();
    void DBFLGTIPCloseUp();
    void DBFLGTIPExit();
    // Leaving a name or a spouse field: the text without leading or trailing blanks.
    void DBNOMCLIExit(TDBEdit* Editor);
    void UnirNome(bool Unir);
    void DBESTCIVChange();
    void DBESTCIVCloseUp();
    void DBDATOPEExit();
    void DBCODPAIExit();
    void DBNAODIVClick();
    // Leaving the default-series combo after a change: CLISER takes the chosen series, or none.
    void cb_SeriePadraoExit();
    // The OK button's picture: saving only, or saving and printing the registration record.
    static constexpr int ImagemSalva = 50, ImagemSalvaImprime = 33;
    void DBSIMPLEClick();
    void DBNUMDOCExit();
    void DBNUMDOCENDExit();
    void EditDocChange();
    void cb_isentoChange();
    void cb_TipoEntidadeCloseUp();
    void VerificaCRC();
    void LimpaInscricaoEnderecos();
    void CopiaInscricaoEndereco();
    void DBE_MCONExit();
    QString tipoAplicado_; // the person type whose layout is shown

    // The address panel in the Brazilian or the foreign layout; a mode other than 2 also
    // records the choice in the current address.
    void Brasileira(int Modo, bool Nacional);

    // ---- operations of the other groups (NVFCDPARPendentes.cpp) ----
    void CarregaComboFidelizacao();
    void ConfiguraPaineisPersonalizados();
    void CarregaCamposPersonalizados();
    void TravaParceiroFilial(bool Trava);
    void AtualizaCaptionContatos();
    void MontaMenuDesativa();
    void MostraUsuarioProspeccao();
    void DesativaParceiro(int Motivo);
    void ReativaParceiro();
    void LayoutInicial();
    void btnHistoricoClick();

    // ---- partner search and spouse (NVFCDPARConjuge.cpp) ----
    void btnBuscaClick();
    // The partner search of F4 (the search dialog when not set): true with a partner chosen.
    std::function<bool(QString& Filial, QString& Codigo)> LocalizaParceiro;
    // Leaving a changed spouse code links the partner it names (the search opens otherwise).
    void cd_CodConExit();
    void VinculaConjuge(const QString& FilialConjuge, const QString& CodigoConjuge);
    void LimpaConjuge();

    // ---- contacts, prospecting, deactivation and observation lines (NVFCDPARContatos.cpp) ----
    void btIncluiParentesClick();
    // Refused, after the message, for the contact that receives the bank slips.
    void btExcluiParentesClick();
    void CarregaGrausContato();
    void lcgrauCloseUp();
    void gdParentesCellChanged();
    void gdParentesCalcCellColors(TField* Campo, QColor& Texto, QColor& Fundo);
    void ch_FlgPPClick();
    void cb_UsuPPCloseUp();
    void cb_UsuPPExit();
    void btnAddObsClick();
    QGroupBox* grbParentes = nullptr;
    QObject* FiltroDigitos = nullptr;

    // ---- vehicles (NVFCDPARVeiculos.cpp) ----
    void btIncluiVeiculoClick();
    void btExcluiVeiculoClick();
    void grVeiculoFieldChanged(const QString& Campo);
    void grVeiculoColEnter();
    void MarcaColunaVeiculos(const QString& Coluna, TMarcacaoVeiculo Modo);

    // ---- pharmacy (NVFCDPARFarmacia.cpp) ----
    // One list of the page: its code editor with the search button, grid and buttons.
    struct TListaFarmacia {
        TDBEdit* Codigo = nullptr;
        QPushButton *Pesquisa = nullptr, *Inclui = nullptr, *Exclui = nullptr;
        TwwDBGrid* Grade = nullptr;
    };
    TListaFarmacia doencas_, remedios_;
    void PesquisaFarmacia(TListaFarmacia& Lista, TQuery& Dados);
    void CodigoFarmaciaExit(TListaFarmacia& Lista, TQuery& Dados);
    TfrmPesquisaFarmacia& PesquisadorFarmacia(const TListaFarmacia& Lista);

    // ---- OK menu and registration record (NVFCDPARImpressao.cpp) ----
    void MenuItemSalvaClick();
    // Modelo: a template file of the report folder; empty: the layout "Padrão".
    void MenuPadraoClick(const QString& Modelo);
    void ImprimeFichaCadastral();
    QAction *MenuItemSalva = nullptr, *MenuItemSalvaImprime = nullptr, *MenuPadrao = nullptr;
    QString ModeloFicha; // the template chosen for the registration record (empty: "Padrão")

    // ---- save, undo and closing (NVFCDPARGrava.cpp) ----
    void BtnDesfazClick();
    void OKBtnClick();
    // False keeps the form open (the user cancelled, or chose to save and the save failed).
    bool FormCloseQuery();
    // A natural person's names in one field (Unidos) or as name and surname.
    void LayoutNomes(bool Unidos);
    // Some data set of the partner holds changes not saved (with the bank accounts: IncluiBancos).
    bool DadosAlterados(bool IncluiBancos) const;
    // The roles in their order, with the captions of their boxes.
    std::vector<TPapelCadastro> PapeisParceiro() const;
    // The partner row as the load left it, to tell the user's edits from the load's defaults.
    void GuardaLinhaCarregada();

    // ---- state ----
    bool FEmEdicao = false;
    bool FDocumentoBloqueado = false;
    bool FSomenteContato = false; // the save writes only the contact data
    std::vector<TChavePortador> PortadoresExcluidos;
    std::vector<TChaveItemPortador> ItensPortadorExcluidos;
    QString FILVIN, CODVIN, FILGUI, CODGUI, FILFIA, CODFIA;
    bool UsaCreditScore = false;
    bool NovoParceiro = false;
    bool NomesUnidos = false;
    bool AcessoSomenteContato = false;
    bool PermiteLimiteCC = false;
    QString TiposCarregados;
    QString DocumentoNovoParceiro;
    QString PaisNovoParceiro; // the country chosen in the pre-check
    bool PreConferenciaFeita = false;
    int UltimoNumeroEndereco = 0;
    bool UsuarioCarregado = false;
    bool CamposPersonalizadosCarregados = false;
    bool CamposPersonalizadosEnderecoCarregados = false;
    bool ImprimeAposGravar = false;
    // permissions read when the form is shown
    std::map<int, bool> PermissoesExibicao;

    // ---- controls: frame ----
    QWidget* pnlPai;
    QWidget* Panel10;
    QLabel *lblNome, *lblSobrenome, *lblNomTra;
    TDBEdit *DBNOMCLI, *DBULTNOM, *DBNOMTRA;
    QLabel* DesativadoCli;
    QLabel* lb_Desativa;
    QLabel* lb_aviso;
    QLabel* lb_spc;
    QTabWidget* Fichario;
    QWidget *Ficha1, *Ficha2, *Ficha3, *Ficha4, *Ficha6, *tsVeiculoCliente, *Ficha7, *TabContaCorrente,
        *Personalizado, *TabBonus, *tsDescontos, *CreditScore, *TabMeuCod;
    TMapListCombo* EditFilial;
    QLineEdit* EditCodigo;
    QWidget* tbBotoes;
    QPushButton *btnBusca, *BtnDesfaz, *btnProtege, *BtnNovo, *btnHistorico, *OkBtn;
    QToolButton* btnDesativa;
    QMenu* pm_Desativa;
    QMenu* PopupMenuPrincipal;

    // ---- identification ----
    QWidget* Pnlident;
    TDBComboBox* DBFLGTIP;
    TDBDateEdit *DBDATOPE, *DBDATNAS;
    QLabel* lblDATNAS;
    QLabel *lblCODSEX, *lblESTCIV;
    TDBComboBox *DBCODSEX, *DBESTCIV, *DBPOREMP, *DBTIPEMP;
    QLabel *lb_PorteEmpresa, *lb_TipoEmpresa;
    TDBComboBox* EditDoc;
    TDBEdit *DBNUMDOC, *DBINSEST, *DBCODCRC;
    QLabel *LBID_ORG, *LBID_EST, *lbID_DAT;
    TDBEdit *DBID_ORG, *DBID_EST;
    TDBDateEdit* DBID_DAT;
    TDBComboBox* cb_isento;
    TDBCheckBox* ck_CONTRIBUINTE;
    TDBComboBox* DBCODPAI;
    QPushButton* bt_ConsultaDocumento;
    QLabel* lb_TipoEntidade;
    TDBComboBox* cb_TipoEntidade;
    TDBCheckBox* ck_IMPISE;
    QGroupBox* GroupBox1; // roles
    QCheckBox *cBoxFornecedor, *cBoxProdutor, *cBoxTransportador, *cBoxIndicador, *cBoxRepresentante,
        *cBoxInterno, *cBoxExterno, *cBoxMotorista, *cBoxClientesTransp, *cBoxCartoes, *cBoxCliente,
        *cBoxUsuarios;
    TDBCheckBox *CB_ATUCUS, *DB_REGESP, *ck_pedele, *cb_usareferencia;
    QGroupBox* grbObsFornecedor;
    TDBMemo* DBOBSFOR;
    TDBEdit* DBCOD_RNTC;
    QGroupBox* grbVinculo;
    TMapListCombo* edFilVin;
    QLineEdit *edCodVin, *edNomVin;
    QGroupBox* grbCodAlternativoUnico;
    TDBEdit* edCodExt;
    QGroupBox* grbCategorias;
    TDBComboBox *DBCATEGORIA1, *DBCATEGORIA2, *DBCATEGORIA3;
    QGroupBox* grbOutrasDatas;
    QLabel *DBlblData1, *DBlblData2, *DBlblData3;
    TDBDateEdit *DBDATA01, *DBDATA02, *DBDATA03;
    QWidget* Panel19; // the photo
    QLabel* IMGCLI;
    TDBComboBox* cbRepas;
    TDBEdit* dbCONBOL;
    QGroupBox* gb_Prospect;
    TDBCheckBox* ch_FlgPP;
    TDBDateEdit *dt_DePP, *dt_AtePP;
    TMapListCombo* cb_UsuPP;
    TfcTreeCombo* fcTreeCombo; // the loyalty classes with their pictures
    QLineEdit* edPERFID;
    QLabel* mmCaminhoImagens;

    // ---- addresses ----
    TwwDBGrid* gd_Enderecos;
    QPushButton *btIncluiEndereco, *btExcluiEndereco, *bt_desativaend;
    TMapListCombo* DBENDPRI;
    TwwDBGrid* gdEndPref;
    QWidget* tbEndPref;
    TMapListCombo *cbFilEndPref, *cbEndPref;
    QPushButton *btIncluiEndPref, *btExcluiEndPref;
    TMapListCombo* DBDESEND;
    TDBEdit *DBCODCEPCLI, *DBCODLOGCli, *DBENDERECli, *DBNUMEROCli, *DBCOMPLECli, *DBBAIRROCli;
    QLineEdit* ed_TIPLOG;
    TDBComboBox* cbUF;
    TDBEdit* edNOMCID;
    TDBComboBox* DBCODIBG; // the IBGE municipality, by name
    TDBComboBox* DBCODPAI_END;
    TMapListCombo* DBREGAR;
    QLabel *lblNUMDOCEnd, *lblINSESTEnd, *lblINSMUNEnd;
    TDBEdit *DBNUMDOCEND, *DBINSESTEND, *DBINSMUNEND, *DBNUMFON;
    QLabel *lblEMail, *lblCelular;
    TDBEdit *DBEMAIL, *DBDDDCEL, *DBNUMCEL;
    TDBComboBox* DBSIGEST;
    QPushButton* btnBuscaCEPCli;
    TDBComboBox* DBREGIAO;
    QTabWidget* FicharioEnd;
    QWidget* tsDisponibilidade;
    QTableWidget* gdHoras;
    QWidget* tsPersonalizadoEnd;
    TwwRecordViewPanel* RecViewEnd;
    TfrmCaraterizacaoCadastro* frCaracterizacaoEndereco;
    bool CaracterizacaoEnderecoUsada = false;
    // the postal-code search bound to the address page's editors
    std::unique_ptr<TNVBuscaCep> BuscaCep;

    // ---- finance ----
    QTabWidget* pg_fin;
    QWidget *tsGeral, *tsContas;
    TwwDBGrid* gd_cbp;
    QPushButton *bt_incluir, *bt_excluir;
    TMapListCombo* cb_end;
    TDBComboBox* cb_tipcon;
    TDBCheckBox* ck_conjun;
    QWidget* PnlFinanceiro;
    TMapListCombo *cmbPlanos, *cmbPortador, *cmbVendedor;
    TMapListCombo* cb_SeriePadrao; // the default invoice series (qr_Serie)
    TDBEdit *DBVALOR1, *ed_limiteche;
    TDBDateEdit* DBVALLIM;
    TDBCheckBox *DBNAODIV, *DBISECHE, *DBNAOSPC, *DBSIMPLE, *DBREGMEI;
    TDBComboBox* cbTipoDesconto;
    TDBEdit* DBDESCON;
    QLineEdit* ed_codcnae;
    QLineEdit* ed_DescricaoCNAE;
    QPushButton* bt_codcnae;
    TMapListCombo *edFilgui, *cb_FilFia;
    QLineEdit *edCodGui, *edNomGui, *cd_CodFia, *ed_fiador;
    TwwDBGrid* gd_RefCredito;
    TDBMemo* DBOBSERV; // the note of the current credit reference
    QPushButton *tb_NovoRFC, *tb_ExcluiRFC;
    TDBComboBox *luPORTAD, *DBCODCUS, *cbDepto, *cb_FretePadrao, *cb_FreteEncomendas, *dbCLICCCPRE;
    std::array<TDBComboBox*, 4> cbClasse{};

    // ---- credit bureau ----
    QStackedWidget* pgSPC; // a natural person's groups (TelaSPC), or the notice for companies
    QWidget *TelaSPC, *tsSPCJuridica;
    QGroupBox* grbSPCConjuge;
    TDBEdit *DBORIRED, *DBVLRRED, *DBNUMDEP;

    // ---- spouse and relatives ----
    QGroupBox* grbConjuge;
    QWidget* PnlConjuge;
    TDBEdit *DBCONJUGCli, *DBDOCCON, *DBE_MCON, *DBDDTCON, *DBTELCON2, *DBDDCCON, *DBCELCON;
    TDBDateEdit* DBNASCONCli;
    TDBComboBox* DBSexCon;
    QGroupBox* gb_CodConjuge;
    TMapListCombo* cb_FilCon;
    QLineEdit* cd_CodCon;
    TwwDBGrid* gdParentes;
    QPushButton *btIncluiParentes, *btExcluiParentes;
    TMapListCombo* lcgrau;
    QComboBox* cbSexo;

    // ---- vehicles ----
    TwwDBGrid* grVeiculo;
    QWidget* tbgrade;
    TMapListCombo *cbTipo, *cbCor, *dbVEICCCPRE;

    // ---- observations ----
    TDBMemo* reOBSERV;
    QWidget* tbObs;

    // ---- current account ----
    QWidget* PnlContaCorrente;
    TwwDBGrid *gdlimccc, *grPortadorFil, *gddatas, *gdfxc;
    TMapListCombo *lcendereco, *DBLIMCODFIL;
    // the current limit's type, plan and carrier, the carrier of a branch, a due-date rule's type
    TMapListCombo *lcTipo, *lcplanopadrao, *lcPortador, *cbPortadorFil, *lctipodatas;
    QPushButton *btIncluiLimite, *btExcluiLimite, *tbPortadInclui, *tbExcluirPortad, *btIncluiFat,
        *btExcluiFat;
    TDBComboBox* DBGLOBAL;
    QGroupBox* gbDatas;

    // ---- custom, bonus, agreements, credit score, per-branch codes ----
    QTabWidget* pc_Personalizado;
    QWidget *tsFarmacia, *tsCampos, *tsCaracterizacao;
    TwwRecordViewPanel* RecViewCliente;
    TfrmCaraterizacaoCadastro* frCaracterizacaoCliente;
    bool CaracterizacaoClienteUsada = false;
    TwwDBGrid* gridBonus;
    QWidget* tbBonus;
    TMapListCombo* cbFilialBonus;
    std::array<TMapListCombo*, 4> cbBonusClasse{};
    TwwDBGrid* gdDesconto;
    QWidget* tbDescontos;
    TMapListCombo* cbFilDescon;
    std::array<TMapListCombo*, 4> cbClaDes{};
    QTreeWidget* tvPontos;
    QPlainTextEdit* DBSugestoes;
    TDBCheckBox* DBEDICRE;
    TDBEdit *DBLIMMAX, *DBPREMAX;
    // the committed and available cells of the limit table (written by the form)
    QLineEdit *DBLIMCOM, *DBLIMDIS, *DBPRECOM, *DBPREDIS;
    // agreements: the plan and the product reference of the current agreement
    TMapListCombo* cb_pgt;
    QLineEdit* cdRefProDes;
    QPushButton* btRefProDes;
    QPushButton *btBuscaVin, *btBuscaGui, *btBuscaFia;
    TwwDBGrid* gd_meucod;
    TMapListCombo* cb_codfil;
    QPushButton *bt_inc, *bt_del;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void FormCreate();
    void MontaIdentificacao();
    void MontaEnderecos();
    void MontaFinanceiro();
    void MontaContasBancarias();
    void MontaOutrasPaginas();
    void MontaSPC();
    void LigaContatos();
    void LigaVeiculos();
    void LigaFarmacia();
    void LigaImpressao();
    void LigaIdentificacao();
    TListaFarmacia MontaListaFarmacia(QWidget* Pai, const QString& Sufixo, const QString& Titulo,
                                      TDataSource* Fonte, const QStringList& Colunas);
    bool Permissao(int n) const;
    QString Cfg(const QString& Coluna) const;
    bool ClientesAberto() const;
    void Pinta(QWidget* w, TCorPapel Cor);
    void Pinta(const QString& Nome, TCorPapel Cor);
    void AplicaDecisao(const TDecisaoAba& d);

    std::unique_ptr<TLimitesParceiro> limites_;
    std::unique_ptr<TTermosParceiro> termos_;
    std::unique_ptr<TVinculosParceiro> vinculos_;
    std::unique_ptr<TReferenciasParceiro> referencias_;
    TdmParceiro* dm_;
    TUniConnection* conexao_;
    TdmValidaDocumento* dmDocumento_;
    bool mostrado_ = false;
    bool travado_ = false;
    bool travadoFilial_ = false;
    bool mudandoPagina_ = false;
    // permission 222 of the session before an operation password changed it (-1: untouched)
    int permissao222Original_ = -1;
    std::vector<QVariant> linhaCarregada_;
    QString colunaRecusadaVeiculo_; // the vehicle column to select again after a refusal
    std::unique_ptr<TfrmPesquisaFarmacia> lccid_, lcdro_; // the pharmacy searches, made on first use
};

// "Novo" (F10) of the partner search: leaves the pending key "NEW","NEW" and opens the registry
// as the main menu does.
void AbreNovoParceiro();
