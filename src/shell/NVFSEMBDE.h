#pragma once
// Direct connection data: the server, database and port of the UniDAC connection dmGeral.Db,
// found for the working branch in TD_FIL, discovered from the BDE connection or typed by the
// user in the small form "Dados de Conexão"; the new connection must reach the same database
// as the BDE one (the access row just registered is compared).

#include "platform/Formulario.h"

#include <QDialog>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmConexaoSemBde : public TFormulario<QDialog> {
  public:
    explicit TfrmConexaoSemBde(QWidget* parent = nullptr);

    // Connects dmGeral.Db for the branch (blank: the installation's own), registers its access
    // and stores values it had to find or ask for in TD_FIL. Servidor and Banco receive the
    // values used. Tipo: 0 Oracle, 1 PostgreSQL. False when the user gave up in the form.
    // Raises when the database lacks the feature SEM_BDE or TD_FIL cannot be written.
    static bool ConectaSemBDE(QString& Servidor, QString& Banco, const QString& Porta, const QString& Filial,
                              const QString& Senha, const QString& Usuario, std::uint8_t Tipo);
    // Connects dmGeral.Db and, with VerificaRegistro on, checks that it reaches the database of
    // the BDE connection. Erro is empty on success.
    void ValidaConexao(const QString& Servidor, const QString& Banco, QString& Erro, std::uint8_t Tipo,
                       const QString& Porta, const QString& Senha, const QString& Usuario);

    bool VerificaRegistro = true;
    // the set-up's database user, password and kind, used by the OK button
    QString UsuarioBanco, SenhaBanco;
    std::uint8_t TipoBanco = 1;

    QGroupBox* gbDados;
    QLabel* lbServidor;
    QLabel* lbDataBase;
    QLabel* lbPorta;
    QLineEdit* edServidor;
    QLineEdit* edDataBase;
    QLineEdit* edPorta;
    QPushButton* btn_Ok;
    QPushButton* btn_Sair;

    void btn_OkClick();
    void btn_SairClick();

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
