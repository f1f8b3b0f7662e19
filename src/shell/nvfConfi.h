#pragma once
// The terminal settings screen: price table, document types, defaults of new documents, order
// screen options, printer codes, scale, product combo fields and automatic printing of this
// workstation, saved only after a supervisor's password.

#include "platform/MapListCombo.h"
#include "platform/Query.h"
#include "shell/nvdConfi.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class TwwDBGrid;

// The integrity value of the price-table configuration: the Windows-1252 character codes of
// the text summed and doubled, its square root over the divisor (a protected setting), in the
// general format, from its fifth character on.
QString ChecagemConfiguracao(const QString& Texto);
// Comma-delimited lists as the ini file keeps them: an item with a comma, a quote or a blank
// goes in double quotes, its quotes doubled.
QString ListaParaTextoVirgula(const QStringList& Lista);
QStringList TextoVirgulaParaLista(const QString& Texto);

class TfrmConfigura : public TFormulario<QDialog> {
  public:
    explicit TfrmConfigura(QWidget* parent = nullptr);
    ~TfrmConfigura() override;

    static QString ChecagemConfiguracao(const QString& Texto) { return ::ChecagemConfiguracao(Texto); }

    // ---- data ----
    TdmConfigura dm; // the statements, on the session's first database
    TwwQuery &qr_TabPreco = dm.qr_TabPreco, &qr_TabPrecoFil = dm.qr_TabPrecoFil, &qr_Usuario = dm.qr_Usuario,
             &qr_Filial = dm.qr_Filial, &qr_Ope = dm.qr_Ope;
    TVirtualTable vt_ImpressaoAutomatica;
    TDataSource ds_ImpressaoAutomatica;

    // ---- controls ----
    TMapListCombo* cbTabPreco;
    QLineEdit *edSupervisor, *edNomSup, *edSenhaSup;
    QComboBox* cbModulo;
    QComboBox* cb_OperacoesDisp;
    QLabel* dbt_DirCheckout;
    QLineEdit *edBanner, *edLocalRela80, *edMensagemVend;
    QComboBox* cb_Separa;
    TMapListCombo *cb_plano_1, *cb_plano_2, *cb_Transpor;
    QCheckBox *ch_SenhaOpe, *ch_UsaMontagem, *ch_FilReserva, *ch_AprovCliente, *ch_TabAtu, *ch_CalcMan,
        *ch_OcultarComandas, *ch_ProDup, *ck_GravaLog, *ck_FreteApenasOrcamento, *ck_ApenasEstoquesAtivos,
        *ck_SugereDescricaoItem, *ck_Reserva, *ck_exceto_apenas_orcamento, *ck_VendaConsumidor,
        *ck_MostraHorario, *chkUsaBalanca;
    QLineEdit *edONExpandido, *edOFFExpandido, *edONComprimido, *edOFFComprimido, *edONOitavos, *edONSextos;
    QListWidget *lstComboDescricao, *lstCampos;
    QComboBox *cbbBalanca, *cbbPortaSerial, *cbbBaudRate, *cbbDataBits, *cbbParity, *cbbStopBits,
        *cbbHandShaking;
    TwwDBGrid* grdImpressaoAutomatica;
    QPushButton *bt_Ok, *bt_Cancelar;

    // ---- behaviour ----
    void FormShow();
    // Each activation: the ini-backed boxes, the price table, the branch and its document types.
    void FormActivate();
    // Accepts the supervisor typed (level 0, schema owner or permission 194) or clears him.
    void edSupervisorExit();
    // True when the typed password is the supervisor's; otherwise "Senha inválida".
    bool edSenhaSupExit();
    void bt_OkClick();
    void ch_OcultarComandasClick();
    void chkUsaBalancaClick();
    // The operations list: the text of each item and whether it is checked.
    QStringList OperacoesListadas() const;
    void MarcaOperacao(const QString& Nome, bool Marcada);
    bool OperacaoMarcada(const QString& Nome) const;
    // The closed list's text: "N itens(s) selecionado(s)", empty when none.
    QString TextoOperacoes() const;
    // "Combo Descrição": ">" and "<" move the selected fields; Sobe/Desce move the current one.
    void MoveParaCombo();
    void MoveParaDisponiveis();
    void MoveCampo(int Direcao);

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void FormCreate();
    void Aviso(const QString& Texto, int Tipo);
    void RecontaOperacoes();
    bool SenhaConfere() const;
    QStandardItemModel* operacoes_ = nullptr;
    QString donoBanco_;
    bool donoLido_ = false;
    bool mostrado_ = false;
};

// Registers the settings screen under its form name: opening it shows it modally.
void RegistraTelasPreferencias();
