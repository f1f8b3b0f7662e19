#pragma once
// The authorisation screen's window "Autorização": lays out the controls, binds the approval,
// customer approval and separation to the order header, shows the requests and the further
// sellers, and hands every event to TAutorizacao (order/NVUAutorizacao.h).

#include "order/NVUAutorizacao.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <QHash>
#include <memory>

class TfrmOrder;
class TDataSource;
class TCustomConnection;

class TfrmAutorizacao : public TFormulario<QDialog>, public IAutorizacaoTela {
  public:
    TfrmAutorizacao(TfrmOrder& Pedido, QWidget* Dono = nullptr);
    ~TfrmAutorizacao() override;

    TAutorizacao Regras;
    // The control of that name (null when none).
    QWidget* Controle(const QString& Nome) const { return controles_.value(Nome); }
    // One user action (a key, a click, a box left, the showing): a read it repeats with the same
    // values goes to the server once, until a write.
    template <typename F> void Ato(F&& Acao);

    // ---- IAutorizacaoTela ----
    QString Texto(const QString& Controle) const override;
    void DefineTexto(const QString& Controle, const QString& Texto) override;
    bool Visivel(const QString& Controle) const override;
    void Mostra(const QString& Controle, bool Sim) override;
    bool Habilitado(const QString& Controle) const override;
    void Habilita(const QString& Controle, bool Sim) override;
    bool Marcado(const QString& Controle) const override;
    void Marca(const QString& Controle, bool Sim) override;
    void Foca(const QString& Controle) override;
    void DefineItens(const QString& Controle, const QStringList& Itens) override;
    void DefineTamanho(int Largura, int Altura) override;
    void Fecha(int Resultado) override;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    TCustomConnection* conexao_;
    QHash<QString, QWidget*> controles_;
    std::unique_ptr<TDataSource> dsPedido_, dsAut_, dsVdd_;
    bool visiveis_ = false;
    QHash<QString, bool> ocultos_;
    template <typename W> W* Cria(const QString& Nome, QWidget* Pai);
};

// The modal showing of the authorisation screen for the open order (installed by the order
// screen's registration): the answer the save reads.
struct TRespostaTelaAutorizacao {
    int Resultado = TAutorizacao::Voltar;
    bool SolicitaRemota = false, EnviarTintas = false, Reservar = false;
};
TRespostaTelaAutorizacao MostraAutorizacao(TfrmOrder& Pedido, const TParametrosAutorizacao& Parametros);
