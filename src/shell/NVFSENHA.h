#pragma once
// The login dialog "Inicialização": system user and password, branch, database user and
// password, server or alias; its OK runs the login, which fills the session and sets
// LoginEfetuado. It also takes the command line: with all six parameters the login runs at
// once and the dialog closes whatever the outcome.

#include "shell/NVULogin.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <functional>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmSenha : public TFormulario<QDialog>, public ILoginTela {
  public:
    explicit TfrmSenha(QWidget* owner = nullptr);

    QGroupBox* gbServidorBanco;
    QLineEdit* edServidor;
    TMapListCombo* cbAlias;
    QGroupBox* rgTipoBanco;
    QRadioButton* rbOracle;
    QRadioButton* rbPostgreSQL;
    QGroupBox* gbAutenticacaoSistema;
    QLineEdit* edUsuarioNorvel;
    QLineEdit* edSenhaNorvel;
    TMapListCombo* EditFilial;
    QGroupBox* gbAutenticacaoBanco;
    QLineEdit* edUsuarioDB;
    QLineEdit* edSenhaDB;
    QPushButton* btnOK;
    QPushButton* btnSai;

    TLogin Login{*this};
    // Runs before each login goes to the database (the start-up's last units are made then).
    std::function<void()> AntesDoLogin;

    // Each showing: passwords and branch list cleared, saved credentials, command line.
    void FormActivate();
    // The command line (the process's arguments, or those fixed by DefineArgumentos).
    void BuscaParametros();
    void btnOKClick();
    void btnSaiClick();
    void CancelaLogin() override;
    void CarregaDadosConexao();
    void GravaDadosConexao() override;
    void rgTipoBancoClick();
    void EditFilialExit();

    // Fixes the arguments BuscaParametros reads (tests); nullopt restores the process's own.
    static void DefineArgumentos(std::optional<QStringList> Argumentos);

    // ---- ILoginTela ----
    TEntradasLogin Entradas() const override;
    TMapListCombo& ComboFilial() override { return *EditFilial; }
    void Foco(TCampoLogin Campo) override;
    bool AutenticacaoBancoVisivel() const override;
    void MostraAutenticacaoBanco() override;
    void HabilitaOK(bool Habilita) override;
    void Conclui() override;
    void EncerraPrograma() override;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void FormCreate();
    void FormShow();
    bool executando_ = false;
    bool concluido_ = false;
};
