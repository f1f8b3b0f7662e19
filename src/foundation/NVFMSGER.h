#pragma once
// The database-error dialog: the application's exception handler and the handler of every data
// set's post, edit, delete and apply errors. It logs every error and shows database errors in
// the system's words, decoding constraint names through the data dictionary.

#include "platform/DB.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <memory>
#include <cstdint>
#include <exception>

class QTextEdit;
class QToolButton;

struct TmsgDBErro {
    std::uint8_t Tipo = 0; // 0 PK, 1 FK, 2 CK, 3 NN, 4 AK, 5 UQ
    QString Tabela;
    QString Referencia;
    QString NomeTabela;
    QString NomeReferencia;
};

class TfrmMsgDBError : public TFormulario<QDialog> {
  public:
    explicit TfrmMsgDBError(QWidget* parent = nullptr);
    ~TfrmMsgDBError() override;

    QTextEdit* Quadro;
    QToolButton* btDetalhe;
    QToolButton* btOk;

    void TrataExcecao(QObject* sender, const std::exception& e);
    void TrataErroAtualizacao(TDataSet* ds, EDatabaseError& e, TUpdateKind kind, TUpdateAction& action);
    void TrataErroDataSet(TDataSet* ds, EDatabaseError& e, TDataAction& action);
    void MostraErroBanco(const EDBError& e);
    bool ExtraiCodigo(QString& texto);
    bool MontaMensagem(QString& texto);
    bool ExtraiRestricao(const QString& texto, QString& restricao);
    bool DecodificaRestricao(const QString& restricao, TmsgDBErro& erro);

    void FormActivate();
    void btDetalheClick();
    void btOkClick();

    // Hooks the dialog onto a data set's error events (replacing what they had).
    void Conecta(TDataSet* ds);

    bool Detalhe() const { return detalhe_; }
    QString TextoOriginal() const { return original_; }
    QString TextoExibido() const { return exibido_; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    TCustomConnection* ConexaoDicionario();
    std::unique_ptr<TCustomConnection> dicionario_;
    bool BuscaTabela(const QString& codigo, QString& nomeTabela, QString& tabela);
    bool detalhe_ = false;
    QString original_;
    QString exibido_;
    const EDBError* atual_ = nullptr;
};

extern TfrmMsgDBError* frmMsgDBError;
