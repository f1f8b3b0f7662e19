#pragma once
// The big message box: a message in a font the user chooses (kept per user in the ini file,
// section "_ConfigBigMessage"), an icon and up to four buttons laid out by a layout panel.

#include "platform/Formulario.h"

#include <QDialog>
#include <QFontDialog>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class TLayoutPanel;

// The font dialog with the font's colour, as the big-message font dialog offers it.
class TFontDialog : public QFontDialog {
  public:
    explicit TFontDialog(QWidget* parent = nullptr);
    QColor Color() const;
    void SetColor(const QColor& c);

  private:
    QComboBox* cor_;
};

// The colour's name as the stored preferences write it: "clBlack", "clRed"... or "$00BBGGRR".
QString ColorToString(const QColor& c);
QColor StringToColor(const QString& s, const QColor& padrao);

class TFrmBigMessage : public TFormulario<QDialog> {
  public:
    explicit TFrmBigMessage(QWidget* parent = nullptr);
    ~TFrmBigMessage() override;

    TLayoutPanel* pnMensagem;
    QLabel* lbMensagem;
    QPushButton *sb1, *sb2, *sb3, *sb4;
    // Icon pages "Error", "Information", "Confirmation", "Exclamation".
    QStackedWidget* nbIcones;
    QMenu* pmFonte;
    QAction* miFonte; // "Fonte da Mensagem"
    TFontDialog* FontDialog1;
    int BotaoPadrao = 1; // 1 to 4
    bool PodeFechar = true;

    void FormShow();
    void AjustaTamanho();
    void PosicionaBotoes();
    // "Fonte da Mensagem": the label takes the chosen font, the form is sized again and the
    // font is kept in the per-user ini file.
    void FonteDaMensagem();
    void SetIcone(const QString& pagina);

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;

  private:
    void LeFonte();
    QPushButton* Botao(int n) const;
};

extern TFrmBigMessage* FrmBigMessage;
