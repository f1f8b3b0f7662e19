#pragma once
// The folder picker: a drive combo linked to a folder list whose current folder shows in a
// label. `TfrmDir::Localiza` runs it through the dialog service.

#include "platform/Formulario.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TfrmDir : public TFormulario<QDialog> {
  public:
    explicit TfrmDir(QWidget* parent = nullptr);

    QComboBox* DriveComboBox1;
    QListWidget* DirectoryListBox1;
    QLabel* lbDiretorio;
    QPushButton* sbOk;
    QPushButton* sbSair;

    // The list's current folder (no trailing delimiter but for a root).
    QString Diretorio() const { return diretorio_; }
    // Opens a folder in the list; "\" counts as a delimiter. A folder that does not exist opens
    // its nearest existing parent, or the working folder.
    void SetDiretorio(const QString& pasta);
    // Selects the drive whose name begins with the character (nothing when none does).
    void SetDrive(QChar letra);

    // Shows the picker on the trimmed folder: true with the chosen folder on OK; otherwise
    // false and the folder only trimmed.
    static bool Localiza(QString& Pasta);

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void Preenche();
    void Abre(QListWidgetItem* item);
    QString diretorio_;
};
