#pragma once
// Data of the partner registry: the partner being edited (TT_CLI) with its roles, credit-bureau
// data, addresses, contacts, vehicles, current-account limits, commercial terms, bank accounts,
// references, pharmacy data and custom attributes, each in a cached data set whose changes
// reach the database only when the save applies them; the look-up data sets the form offers;
// the status rule of registry records and the duplicate check of the detail grids.
//
// The data sets are declared here whole; their statements are written by concern, one source
// file per group (NVDCDPAR*.cpp). Every query runs on the connection the module is given.

#include "foundation/NVUUpSQL.h"
#include "platform/Query.h"

#include <QStringList>
#include <functional>
#include <map>
#include <optional>

// The 117 columns of TT_CLI the partner save writes, in the order of its update statement:
// the eleven spouse and contact columns first, then the others.
const QStringList& ColunasContatoCliente();
const QStringList& ColunasCliente();

// Advances or flips the status value held in the field (its data set in edit or insert):
// a null or 0 becomes 2; without Alteracao the value is negated; with Alteracao the counter
// advances keeping its sign within 2..98 (-2..-98).
void AtualizaSIGNAT(bool Alteracao, TField* CampoSIGNAT);

// The update object of the custom-attribute data sets: its statements name the table's own
// columns as parameters, and each value follows the attribute rules: a text that is empty
// after trimming is stored as NULL, except in a text column, which stores a single blank.
class TUpdateSQLPersonalizado : public TNORVELUpdateSQL {
  public:
    void SetParams(TUpdateKind kind, bool postgreSQL) override;
    // Parameter name (upper case) -> field; "K" parameters take the row's key as it holds it.
    std::map<QString, QString> Campos;
};

// The partner row's update object: an update that finds no row (another workstation changed
// the row since it was read) fails with MsgParceiroAlterado, so the save rolls back.
class TUpdateSQLCliente : public TNORVELUpdateSQL {
  public:
    void ExecSQL(TUpdateKind kind) override;
};
extern const QString MsgParceiroAlterado;

// The key of a deleted current-account limit and of a deleted carrier row, queued until the save.
struct TChavePortador {
    QString FILCLI, CODCLI;
    int TIPCCC = 0;
};
struct TChaveItemPortador {
    QString CODFIL, SEQUEN;
};

// What a change in the vehicle grid came to: kept, or the plate or the year refused (restored
// or cleared; the grid goes back to that column).
enum class TResultadoVeiculo { Aceito, PlacaRecusada, AnoRecusado };
// The marking of a flag column of every vehicle.
enum class TMarcacaoVeiculo { Inverte, Marca, Desmarca };
// A plate taken over from another partner: the other owner's row, deleted by the save.
struct TPlacaTransferida {
    QString PLACAS, FILCLI, CODCLI;
};

// A table whose foreign key refers to a partner's role (TT_REL): its branch, code and role columns.
class TdmPesquisaFarmacia;

struct TDependenciaPapel {
    QString Tabela, ColunaFilial, ColunaCodigo, ColunaTipo;
};

class TdmParceiro {
  public:
    explicit TdmParceiro(TCustomConnection* Db);
    ~TdmParceiro();
    TdmParceiro(const TdmParceiro&) = delete;
    TdmParceiro& operator=(const TdmParceiro&) = delete;

    TCustomConnection* Conexao() const { return db_; }

    // ---- the partner being edited (cached) ----
    TQuery Clientes; // TT_CLI with its computed columns
    TUpdateSQLCliente UpdateCliente;
    TQuery SPC; // TT_SPC with the months split into years and months
    TNORVELUpdateSQL updspc;
    TQuery Rel; // TT_REL: one role (FILPAR, CODPAR, TIPPAR)
    TNORVELUpdateSQL UpdateRel;
    TQuery ClienteTP; // TP_CLI: custom attributes of the partner
    TUpdateSQLPersonalizado updClienteTP;
    TQuery EnderecoTP; // TP_END: custom attributes of the addresses
    TUpdateSQLPersonalizado updTPend;

    // ---- addresses (NVDCDPAREnderecos.cpp) ----
    TQuery Enderecos; // TT_END of the partner with the type and the address key
    TNORVELUpdateSQL upEnderecos;
    TQuery qrEndPref; // TT_ENP: preferred addresses per branch
    TNORVELUpdateSQL upEndPref;
    TQuery qr_cbp; // TT_CBP: bank accounts
    TNORVELUpdateSQL up_cbp;
    TQuery qr_hre; // TT_HRE: availability of one address (read only)
    TNORVELUpdateSQL up_hre;
    TQuery qr_clixfil; // TT_CLIXFIL: the partner's codes per branch
    TNORVELUpdateSQL up_clixfil;
    TQuery EnderecoLim; // empty TT_END result the limits tab fills as its address list
    TNORVELUpdateSQL upEnderecoLim;
    TVirtualTable vtEnderecoPrincipal; // addresses offered as main address
    TQuery qrLEndPref;                 // the partner's addresses with their type
    TQuery qr_end;                     // the partner's addresses as CHVEND, FILEND, NUMEND, DESEND
    TQuery Tipo_Endereco;              // TD_END with use, duplicity and status texts
    TQuery BuscaEnd;                   // USOEND, DUPEND of one type (CODTAB)
    TQuery Municipios;                 // TT_MUN of a postal code (CEP)
    TQuery qr_IBG;                     // IBGE municipalities with their state
    TQuery qrAR;                       // address restriction kinds, "<Endereço OK>" first

    // ---- contacts, vehicles, pharmacy (NVDCDPARContatos.cpp) ----
    TQuery Parentes; // TT_CON with the relation's description and class
    TNORVELUpdateSQL upparentes;
    TQuery Veiculo; // TT_VEI of the partner
    TNORVELUpdateSQL upVeiculo;
    TQuery qrDinVei; // a plate of any partner, to take it over (statement set at run time)
    TNORVELUpdateSQL updvei;
    TQuery qrdoe; // TT_DOE: chronic diseases
    TNORVELUpdateSQL updoe;
    TQuery qrdru; // TT_DRU: drugs in use
    TNORVELUpdateSQL updru;
    TQuery qrcid;       // TT_CID
    TQuery qrdro;       // TT_DRO
    TQuery TabParCli;   // TD_CON with GRAU and CLASSIFICACAO
    TQuery qr_VerCon;   // partners that name a partner as their spouse
    TQuery qr_DadosCon; // a partner whose data are taken over as spouse data

    // ---- contact rows (NVDCDPARParentes.cpp) ----
    // The highest contact number of the partner: set when the contacts open, advanced by each
    // new contact that stays after the duplicate check.
    int ContadorContato = 0;
    void ParentesAfterOpen(TDataSet* DataSet);
    void ParentesBeforeInsert(TDataSet* DataSet);
    void ParentesAfterInsert(TDataSet* DataSet);
    void ParentesBeforePost(TDataSet* DataSet);
    void ParentesAfterPost(TDataSet* DataSet);
    // The relation (TD_CON code and class) chosen for the current contact; false, after the
    // message, when the contact has no name yet.
    bool EscolheGrauContato(const QVariant& CODTAB, const QString& Classificacao);
    // The current contact is the one the partner's bank slips go to (CONBOL).
    bool ContatoRecebeBoleto();

    // ---- vehicle rows (NVDCDPARVeiculos.cpp) ----
    void VeiculoAfterOpen(TDataSet* DataSet);
    void VeiculoBeforeInsert(TDataSet* DataSet);
    void VeiculoAfterInsert(TDataSet* DataSet);
    void VeiculoAfterPost(TDataSet* DataSet);
    void VeiculoBeforeDelete(TDataSet* DataSet);
    // The current vehicle holds exactly the defaults of a new row.
    bool VeiculoEmBranco();
    // A plate may leave its vehicle: false, after the warning, with notices to its driver; with
    // traffic records only when the user answers Yes.
    bool VerificaPlacaLiberada(const QString& Placa);
    // "Exclui": the current vehicle is deleted unless load manifests list the plate (false after
    // the message listing them).
    bool ExcluiVeiculo(const QString& Placa);
    // A field of the current vehicle changed in the grid: the plate upper-cased and checked, the
    // year checked, and a plate of another partner offered for transfer.
    TResultadoVeiculo VeiculoAlterado(const QString& Campo);
    // The plate just typed belongs to another partner: taken over after the checks and the question.
    void SalvaVeiculos();
    // Plates taken from other partners since the vehicles were read.
    std::vector<TPlacaTransferida> PlacasTransferidas;
    // In the save's transaction: the other owners' rows of the taken plates a vehicle here still holds.
    void ApagaPlacasTransferidas();
    void MarcaColunaVeiculos(const QString& Coluna, TMarcacaoVeiculo Modo);

    // ---- pharmacy rows (NVDCDPARFarmacia.cpp) ----
    // A new disease or drug row: the working branch, the partner and the user who adds it.
    void FarmaciaAfterInsert(TDataSet* DataSet);
    void qrdoeAfterPost(TDataSet* DataSet);
    void qrdruAfterPost(TDataSet* DataSet);
    // The code typed for the current row (qrdoe or qrdru, in edit) looked up with its picker:
    // the code and its description written, or, after "Código não existe!", the code cleared
    // (false). Any text is looked up as a value, a drug code that is no number exists nowhere.
    bool ConfereCodigoFarmacia(TDataSet& Lista, TdmPesquisaFarmacia& Pesquisa, const QString& Codigo);
    // The picker's choice written into the current row (a new one when the list is empty).
    void EscolheFarmacia(TDataSet& Lista, const TdmPesquisaFarmacia& Pesquisa);

    // ---- finance (NVDCDPARFinanceiro.cpp) ----
    TQuery qrlim; // TT_LIM: current-account limits
    TNORVELUpdateSQL uplim;
    TQuery qr_limxfil; // TT_LIMXFIL: carriers per branch of the partner's limits
    TNORVELUpdateSQL upLimXFil;
    TQuery qrccc; // TT_CCC of the current limit
    TQuery qrfxc; // TT_FXC: last invoice per account type
    TQuery qrdxc; // TT_DXC: due-date rules
    TNORVELUpdateSQL updxc;
    TQuery qrBonus; // TT_BONXCLI: bonus rules
    TNORVELUpdateSQL updBonus;
    TQuery qrDesCon; // TT_DESXCLI: commercial agreements
    TNORVELUpdateSQL upDesCon;
    TQuery qr_RFC; // TT_RFC: credit references
    TNORVELUpdateSQL up_RFC;
    TQuery qrdccc;       // TD_CCC
    TQuery qrDin_Pontos; // statements set at run time by the credit score
    TQuery qrDin_Funcoes;
    TQuery qrSugestoes;    // CreditScoreCadastro of the partner as VALORES
    TQuery qrAtuValor1;    // stores VALOR1 and LIMPAR of one partner
    TQuery QryApagaLimite; // deletes a TT_LIM row by its old key
    TQuery QrApagaItem;    // deletes the TT_LIMXFIL rows of a limit by its old key
    TQuery QrApagaItemChv; // deletes one TT_LIMXFIL row (CODFIL, SEQUEN)

    // ---- look-ups (NVDCDPARConsultas.cpp) ----
    TQuery Cfg;          // the configuration row TT_CFG
    TQuery Planos;       // plans for sales and accounts (APLICA 0, 2, 4)
    TQuery qrPlanoVenda; // plans for sales (APLICA 0, 1)
    TQuery qr_pgt;       // every plan with its status
    TQuery Vendedor;     // users, as sellers
    TQuery Usuario;      // users whose own partner record is the partner
    TQuery Permissao;    // the permission text of one user
    TQuery Portador;     // active carriers, by description
    TQuery qrCOB;        // active carriers
    TQuery Categ1, Categ2, Categ3, Regiao;
    TQuery Parceiros, qrIndica, qrFiador; // NOMCLI, FLGTIP of one partner of TV_PAR
    TQuery qrEstrangeiro;                 // the stored foreign flag of a partner (pfilcli, pcodcli)
    TQuery Fidelizacao;                   // active loyalty programmes with their picture paths
    TQuery qrClienteVendas;               // ACHOU = 1 when the partner has a sale not cancelled
    TQuery Ocupacoes;                     // TD_OCU
    TQuery Desativa;                      // reasons of inactivation offered for partners
    TQuery qr_Dev;                        // CONTAR: open credit-bureau registrations of the partner
    TQuery qr_IED;                        // table rights of the partner registry
    TQuery qr_Serie;                      // active invoice series of sales documents
    TQuery qrConsumidor; // the consumer-sale partner and the partner whose document is locked
    TQuery qrAgora;      // DATA_ATUAL: the server's clock
    TQuery qrNAE;        // NOMNAE of a CNAE code

    TDataSource dsClientes{&Clientes};
    TDataSource dsSPC{&SPC};
    TDataSource dsOcupacoes{&Ocupacoes};
    TDataSource SrcEnderecos{&Enderecos};
    TDataSource dsParentes{&Parentes};
    TDataSource dsVeiculo{&Veiculo};
    TDataSource dslim{&qrlim};
    TDataSource dslimxfil{&qr_limxfil};
    TDataSource dsdxc{&qrdxc};
    TDataSource dsfxc{&qrfxc};
    TDataSource dsBonus{&qrBonus};
    TDataSource dsDesCon{&qrDesCon};
    TDataSource dsEndPref{&qrEndPref};
    TDataSource ds_clixfil{&qr_clixfil};
    TDataSource ds_cbp{&qr_cbp};
    TDataSource ds_RFC{&qr_RFC};
    TDataSource dsdoe{&qrdoe};
    TDataSource dsdru{&qrdru};
    TDataSource dsClienteTP{&ClienteTP};
    TDataSource dsEnderecoTP{&EnderecoTP};

    // The data sets of the partner's cached changes (the save applies them).
    std::vector<TDataSet*> DataSetsParceiro();
    // Every data set of the module.
    std::vector<TDataSet*> DataSets();

    // ---- record events ----
    // Told whether the partner has sales each time its record goes into edit (the form ticks
    // its "Cliente" box without running the box's click rule).
    std::function<void(bool TemVendas)> AoVerificarVendas;
    void ClientesAfterOpen(TDataSet* DataSet);
    void ClientesAfterEdit(TDataSet* DataSet);
    void ClientesAfterCancel(TDataSet* DataSet);
    void SPCAfterOpen(TDataSet* DataSet);
    void ClienteTPAfterInsert(TDataSet* DataSet);
    void EnderecoTPAfterInsert(TDataSet* DataSet);
    // Whether the partner has a sale not cancelled.
    bool PossuiVendas(const QString& FILCLI, const QString& CODCLI);

    // ---- statements written at save time ----
    // The update statement of UpdateCliente: the eleven spouse and contact columns and, when
    // Completo, the other 106. The row is found by its key and its eleven contact columns as
    // read (and, when Completo, its SIGNAT), so a row changed elsewhere is not overwritten.
    void MontaUpdateCliente(bool Completo);
    // The insert, update and delete statements of a custom-attribute data set ("tp_cli" or
    // "tp_end"): the table's columns (ATU_EM left out) as parameters, the key from the row.
    void PreencheUpdate(TUpdateSQLPersonalizado& ObjetoUpdate, TDataSet& Conjunto, const QString& NomeTabela);

    // ---- the duplicate check of the detail grids ----
    // False: the current row was dropped for an empty key or required value. True: the row
    // stays, or it was dropped as a duplicate of another row after the message.
    bool VerificaDuplicidade(TDataSet& DataSet, const QStringList& Chaves, const QStringList& Obrigatorios,
                             const QString& Assunto);

    // ---- role removal ----
    // The foreign keys of the schema owner's tables that refer to the key of TT_REL, read from
    // the catalogue views; raises when their columns do not come in threes.
    std::vector<TDependenciaPapel> CarregaDependencias();
    // Some row of those tables names the partner (branch, code) in the role.
    bool PapelMovimentado(const std::vector<TDependenciaPapel>& Dependencias, const QString& Filial,
                          const QString& Codigo, QChar Letra);

    // ---- small reads ----
    // The description of a CNAE code (empty when there is none).
    QString DescricaoCNAE(const QString& CodigoCNAE);
    // The description of a reason of inactivation (TD_INA).
    QString DescricaoMotivo(int Codigo);
    // The server's clock; the workstation's when the server cannot be asked.
    QDateTime DataHoraServidor();
    // The table rights row of the registry: true when there is one; its columns in qr_IED.
    bool AbreDireitos();

    // ---- reads of the save (NVDCDPARGravacao.cpp) ----
    // The partner's open bonus balance: launches still valid, from the configured start date,
    // not redeemed.
    double SaldoBonus(const QString& FILCLI, const QString& CODCLI);
    // Another partner than (FILCLI, CODCLI) holds the alternative code.
    bool CodigoExternoUsado(const QString& Codigo, const QString& FILCLI, const QString& CODCLI);
    // The identification as another partner than (FILCLI, CODCLI) holds it; none: nullopt.
    std::optional<QString> DocumentoDeOutroParceiro(const QString& Documento, const QString& FILCLI,
                                                    const QString& CODCLI);
    // The description of an address restriction mark (TD_ARC).
    QString DescricaoARC(const QString& Codigo);

  private:
    void MontaCliente();
    void MontaEnderecos();
    void MontaContatos();
    void MontaFinanceiro();
    void MontaConsultas();
    void MontaPersonalizados();
    TCustomConnection* db_;
    bool numerandoContato_ = false; // a new contact's number being written
    bool alterandoVeiculo_ = false; // the vehicle rules running (their own changes are not checked)
    TResultadoVeiculo RegrasVeiculo(const QString& Campo);
};

extern TdmParceiro* dmParceiro;
