#pragma once
// The authorisation screen "Autorização" without its widgets: the salesman identifies himself with
// his password, a supervisor releases the pending requests his rights cover, the credit and customer
// approval, reservation, block and reservation numbers, allocation branch, further sellers and the
// tints' dispatch are chosen, or the document is withdrawn. The save shows it inside its transaction;
// the window (TfrmAutorizacao, order/NVFAUTORIZACAO.h) implements IAutorizacaoTela and hands every
// event to TAutorizacao. The header's APROVA, CHVAPR, APRCLI and SEPARA are edited through controls
// bound to the order header; everything else goes through the interface.

#include "order/nvdautorizacao.h"

#include <QString>
#include <QStringList>
#include <functional>

class TfrmOrder;

// What the screen asks of its window. Controls are named as on the screen (edVendedor, edSenha,
// ckRes, gbAloca, BtnOk ...).
class IAutorizacaoTela {
  public:
    virtual ~IAutorizacaoTela() = default;
    virtual QString Texto(const QString& Controle) const = 0;
    virtual void DefineTexto(const QString& Controle, const QString& Texto) = 0;
    virtual bool Visivel(const QString& Controle) const = 0;
    virtual void Mostra(const QString& Controle, bool Sim) = 0;
    virtual bool Habilitado(const QString& Controle) const = 0;
    virtual void Habilita(const QString& Controle, bool Sim) = 0;
    virtual bool Marcado(const QString& Controle) const = 0;
    // Ticks a box without running its click handler.
    virtual void Marca(const QString& Controle, bool Sim) = 0;
    virtual void Foca(const QString& Controle) = 0;
    // The choices of a combo: the sellers of cb_Vdd ("login<TAB>key"), the reasons of lcDescAprov
    // ("description<TAB>code").
    virtual void DefineItens(const QString& Controle, const QStringList& Itens) = 0;
    virtual void DefineTamanho(int Largura, int Altura) = 0;
    // Ends the modal run with the result (1 OK, 2 back, 3 withdrawal).
    virtual void Fecha(int Resultado) = 0;
};

// What the save tells the screen before it is shown.
struct TParametrosAutorizacao {
    bool TemItemTinta = false;       // the document holds the tint product
    bool TintasJaFabricadas = false; // its tints were sent to the dispensing queue before
    bool PodeGravar = true;          // the document is editable
    bool SempreReservaTelevendas = false;
};

class TAutorizacao {
  public:
    enum TOrigem { Ok, Remota, Desistencia };
    enum TResultado { Nenhum = 0, Confirmado = 1, Voltar = 2, Desistir = 3 };

    TAutorizacao(TfrmOrder& Pedido, IAutorizacaoTela& Tela);

    // Before each showing.
    void Prepara(const TParametrosAutorizacao& Parametros);
    void FormShow();
    void FormClose();
    // Keys of the screen: F2 withdrawal, F10 OK, F3 remote request (each while its button is
    // enabled), Esc back. A handled key becomes 0.
    void FormKeyDown(int& Key);

    // Leaving the fields.
    void edVendedorExit();
    void edSupervisorExit();
    void edSenhaExit();
    // The approval box changed to Valor (the header's APROVA already holds it).
    void cbAprovaChange(const QString& Valor);
    void ckResClick();

    // The buttons.
    void BtnOkClick();
    void BtnCancelarClick();
    void BtnCancelarPedidoClick();
    void bt_SolicitacaoRemotaClick();
    void bt_IncluirVddClick();
    void bt_ExcluirVddClick();
    // A seller chosen in cb_Vdd for the current row: his key (branch, code and "T" or "F" for an
    // active or a deactivated seller); an empty key drops the row.
    void cb_VddEscolhe(const QString& Chave);

    // Shows the supervisor's field when a supervisor is needed (Aprova: the approval state).
    void HabilitaSupervisor(const QString& Aprova);
    // The supervisor's rights release the pending requests they cover.
    void LiberaAutorizacoes();
    // The confirmation of OK, the remote request and the withdrawal.
    void Confirma(TOrigem Origem);

    // What the save reads after the screen closed.
    int Resultado = Nenhum;
    bool FSolicitaRemota = false;
    bool FEnviarTintas = false;
    bool FPodeGravar = true;
    bool FSempreReservaTelevendas = false;
    bool FPendencias = false;
    bool FDescontoNoLimite = true;
    bool SenhaAceita() const { return senhaAceita_; }
    // The login of the master user (the schema owner); read from the database when empty.
    QString Dono;

  private:
    TfrmOrder& f_;
    IAutorizacaoTela& tela_;
    TdmAutorizacao& d_;
    bool senhaAceita_ = false;
    bool fechado_ = false;
    QString tipoEntrega_;

    TDataSet& Pedido() const;
    QString Aprova() const;
    bool Mestre(const TUsuarioAutorizacao& u);
    bool CarregaUsuario(const QString& Texto, TUsuarioAutorizacao& Conjunto);
    QList<int> Codigos() const;
    bool HaPendencias() const;
    bool ConfirmaVendedoresInativos();
    void AjustaVendedores();
    void LimpaSupervisor();
    // The reasons of an approval state, also offered by the reason's combo.
    void AbreAprovacao(const QString& Aprova);
    void Fecha(int Resultado);
};

// The authorisation screen is showing.
bool AutorizacaoEmExibicao();
// Runs Mostra (the screen's modal showing) and gives its result; while the screen is already
// showing, a save that asks for it again is refused (Voltar), never taken as confirmed.
int ExibeAutorizacao(const std::function<int()>& Mostra);
