#pragma once
// The window of the order screen ("frmOrder", an MDI child of the main window): it builds the
// controls of ControlesPedido, implements ITelaPedido on them and hands its events to the
// operations of TfrmOrder, which hold every rule. Nothing here decides anything about a
// document.

#include "order/nvforder.h"
#include "platform/Formulario.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QBoxLayout;
class QLabel;
class QMenu;
class QTabWidget;
class TwwDBGrid;

class TJanelaPedido : public TFormulario<QWidget>, public ITelaPedido {
  public:
    // Builds the screen on the order data module and runs its creation (TfrmOrder::FormCreate).
    explicit TJanelaPedido(TdmOrder& dm, QWidget* parent = nullptr);
    ~TJanelaPedido() override;

    TfrmOrder& Pedido() { return *pedido_; }
    // A control of the screen by name (a widget, a menu item or the timer); null when none.
    QObject* Controle(const QString& Nome) const;
    template <class W> W* Controle(const QString& Nome) const { return dynamic_cast<W*>(Controle(Nome)); }
    TwwDBGrid* Grade(const QString& Nome) const;
    // The controls of ControlesPedido this window lacks (none, when the screen is whole).
    QStringList ControlesAusentes() const;

    // ---- ITelaPedido ----
    bool Habilitado(const QString& Controle) const override;
    void Habilita(const QString& Controle, bool Sim) override;
    bool Visivel(const QString& Controle) const override;
    void Mostra(const QString& Controle, bool Sim) override;
    bool SomenteLeitura(const QString& Controle) const override;
    void DefineSomenteLeitura(const QString& Controle, bool Sim) override;
    TColor Cor(const QString& Controle) const override;
    void DefineCor(const QString& Controle, TColor Cor) override;
    TColor CorFonte(const QString& Controle) const override;
    void DefineCorFonte(const QString& Controle, TColor Cor) override;
    QString Texto(const QString& Controle) const override;
    void DefineTexto(const QString& Controle, const QString& Texto) override;
    QString Dica(const QString& Controle) const override;
    void DefineDica(const QString& Controle, const QString& Dica) override;
    bool Marcado(const QString& Controle) const override;
    void Marca(const QString& Controle, bool Sim) override;
    int MaximoCaracteres(const QString& Controle) const override;
    void DefineMaximoCaracteres(const QString& Controle, int Maximo) override;
    QStringList Itens(const QString& Combo) const override;
    void DefineItens(const QString& Combo, const QStringList& Itens) override;
    QString Valor(const QString& Combo) const override;
    void DefineValor(const QString& Combo, const QString& Codigo) override;
    QString PaginaAtiva(const QString& PageControl) const override;
    void AtivaPagina(const QString& Pagina) override;
    QString ControleAtivo() const override;
    bool PodeFocar(const QString& Controle) const override;
    void Foca(const QString& Controle) override;
    void ProximoControle() override;
    QStringList Colunas(const QString& Grade) const override;
    void DefineColunas(const QString& Grade, const QStringList& Linhas) override;
    QString ColunaAtual(const QString& Grade) const override;
    void DefineColunaAtual(const QString& Grade, const QString& Campo) override;
    QString Rodape(const QString& Grade, const QString& Campo) const override;
    void DefineRodape(const QString& Grade, const QString& Campo, const QString& Texto) override;
    void AtualizaGrade(const QString& Grade) override;
    TPainelItens PainelItens() const override { return painel_; }
    void PosicionaPainelItens(const TPainelItens& Painel) override;
    bool CarregaImagem(const QString& Arquivo) override;
    void LimpaImagem() override;
    void AvisoImagemAusente() override;
    void DefineTitulo(const QString& Titulo) override;
    bool Maximizada() const override;
    void DefineLargura(int Largura) override;
    void Fecha() override;
    void MostraMenuSalvar() override;
    void AtualizaMenuSalvar(bool ListaModelos) override;
    bool Preferencia(const QString& Item) const override;
    void GravaPreferencias() override;
    void HabilitaItemPrincipal(const QString& Item, bool Sim) override;
    void MostraItemPrincipal(const QString& Item, bool Sim) override;
    void MarcaPreferencia(const QString& Item, bool Sim) override;
    void AbreTela(const QString& Nome) override;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void Monta(TdmOrder& dm);
    void Liga();
    QObject* Exige(const QString& Nome) const;
    QWidget* Janela() const;
    bool Tecla(QObject* o, QKeyEvent* e);
    // The item toolbar's clicks (nvforderjanela.cpp).
    void LigaItens();
    // The loading group's events (nvforderjanela.cpp).
    void LigaCarga();
    bool EventoCarga(QObject* o, QEvent* e);
    // The payment group's events (nvforderjanela.cpp).
    void LigaPagamento();
    bool EventoPagamento(QObject* o, QEvent* e);
    // The campaigns group's events: the coupon and services buttons, the payment type, the
    // technician, the customer order number, the observation tabs and the items tab's check
    // before the page changes (nvforderjanela.cpp).
    void LigaCampanhas();
    bool EventoCampanhas(QObject* o, QEvent* e);
    // The services group's events: the services and additional-services buttons, the
    // additional services' grid, the equipment box (nvforderjanela.cpp).
    void LigaServicos();
    bool EventoServicos(QObject* o, QEvent* e);
    // The rest of the screen's fields: the customer, address, freight, vehicle and transporter
    // fields, the line's editors (code, description, delivery and payment types, lot, doctor,
    // prescription, equipment), the search buttons of the edit boxes, the lists that refill
    // before they open, the item and instalment grids' current cell, the items tab and the key
    // releases (nvforderjanela.cpp).
    void LigaCampos();
    bool EventoCampos(QObject* o, QEvent* e);
    bool TeclaSolta(QObject* o, QKeyEvent* e);
    // Leaving a field: every group's exit operation of the control (a cell editor's when its
    // grid closes it).
    void SaidaDoControle(QObject* o);
    // A bound box writes what was typed into its field before its exit runs; false when the
    // field refused it (the message is shown).
    bool GravaPendente(QObject* o);
    // A cell edited in a grid is written and its editor closed, as leaving the cell does.
    void FechaEdicaoCelula();

    std::unique_ptr<TfrmOrder> pedido_;
    QHash<QString, QObject*> controles_;
    QHash<QString, QLabel*> rotulos_; // the label of a control, by the control's name
    QBoxLayout* areaItens_ = nullptr;
    TPainelItens painel_;
    bool mostrada_ = false;
    bool fechada_ = false;
    bool trocandoLinha_ = false;             // the current-cell rules are running
    std::pair<int, int> celulaItem_{-1, -1}; // the item grid's cell the rules last saw
    QString paginaAnterior_;                 // the page of Fichario shown before the current one
    QMetaObject::Connection ativacao_;       // the activation of the sub-window that holds the screen
    QMetaObject::Connection focoGrade_;      // the application's focus changes, for leaving the item grid
    // Runs the screen's activation once it has been shown and while it is open.
    void Ativada();
};
