#pragma once
// The program lock: a user locks what is on the screen with his name and system password
// (ImpedeAcesso) and the unlock prompt (LiberaAcesso), which cannot be cancelled or closed,
// lets only him, with the password typed at lock time, or a supervisor with his own password
// release it. The password is never kept in clear: ImpedeAcesso hands out a lock key (a digest
// of the upper-cased password) that LiberaAcesso takes back.

#include "platform/Query.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmBloqueio : public TFormulario<QDialog> {
  public:
    explicit TfrmBloqueio(QWidget* parent = nullptr);
    ~TfrmBloqueio() override;

    QLabel* laLibera;
    QGroupBox* gbAcesso;
    QLabel* lbNome;
    QLineEdit* edNome;
    QLabel* lbSenha;
    QLineEdit* edSenha;
    QPushButton* btnSai;
    QPushButton* btnOk;

    // True when the prompt was confirmed: Usuario gets the trimmed, upper-cased name and Senha
    // the lock key; otherwise both are left as they were.
    static bool ImpedeAcesso(QString& Usuario, QString& Senha);
    // Shows the unlock prompt for the locking user and the key ImpedeAcesso handed out (a
    // password in clear is accepted as well); returns the prompt's modal result, 1 once unlocked.
    static int LiberaAcesso(const QString& Usuario, const QString& Senha);

    void btnOKClick();       // lock check
    void btnOKLiberaClick(); // unlock check
    void btnSaiClick();
    void edNomeExit();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

  private:
    static TfrmBloqueio* Cria();
    static void Libera();
    bool Preenchidos() const;
    void Confere();
    bool FormKeyDown(int tecla);
    std::function<void()> confirma_;
    bool liberado_ = false;
};

// The prompt while one of the two is up (created on the call, freed when it closes).
extern TfrmBloqueio* frmBloqueio;
// True while the unlock prompt covers the program.
bool ProgramaBloqueado();
// The lock key of a password: a digest, never the password itself.
QString ChaveBloqueio(const QString& Senha);
