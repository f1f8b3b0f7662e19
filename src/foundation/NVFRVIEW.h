#pragma once
// The record viewer: the current row of a data source as labelled read-only fields, laid out
// vertically or horizontally, with a navigator. The process-wide viewer is shown by
// `MostraPainelRegistro`.

#include "platform/Classes.h"
#include "platform/DB.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <QScrollArea>
#include <map>
#include <memory>

class QGroupBox;
class QRadioButton;
class QToolButton;
class TLayoutPanel;

// The record-view panel: one label and one editor per field of Selected (the first
// tab-separated part of each line), or of every visible field when Selected is empty. Memo
// fields get a 75-pixel-high text box (RTF shown as its text). The editors are read-only unless
// the panel is made editable: then a text left changed is written into its field (the row is
// appended when the data set has none) and posted; a line whose fourth part is "T" and a
// read-only field stay read-only.
class TwwRecordViewPanel : public QScrollArea {
  public:
    enum TStyle { rvpsVertical, rvpsHorizontal };
    explicit TwwRecordViewPanel(QWidget* parent = nullptr);
    ~TwwRecordViewPanel() override;

    TStrings Selected;
    void SetDataSource(TDataSource* fonte);
    TDataSource* DataSource() const;
    TStyle Style() const { return style_; }
    void SetStyle(TStyle s);
    // Editors stretched to the panel's width (vertical style).
    bool Stretch() const { return stretch_; }
    void SetStretch(bool s);
    // Creates the labels and editors again for the data set's fields.
    void Rebuild();
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r);

    QWidget* Editor(const QString& campo) const;
    QString LabelText(const QString& campo) const;
    QStringList FieldNames() const;

  private:
    class Link;
    class Saida;
    void Refresh();
    // Writes the text of an editor into its field.
    void Escreve(const QString& campo, const QString& texto);
    bool readOnly_ = true;
    std::unique_ptr<Link> link_;
    TStyle style_ = rvpsVertical;
    bool stretch_ = false;
    std::map<QString, QWidget*> editores_;
    std::map<QString, QString> rotulos_;
    QStringList ordem_;
};

class TRecordPanelDemo : public TFormulario<QDialog> {
  public:
    explicit TRecordPanelDemo(QWidget* parent = nullptr);
    ~TRecordPanelDemo() override;

    TLayoutPanel* LayoutPanel1;
    QGroupBox* rgApresentacao;
    QRadioButton* rbVertical;
    QRadioButton* rbVerticalAjustado;
    QRadioButton* rbHorizontal;
    QWidget* wwDBNavigator1;
    QToolButton *nvFirst, *nvPriorPage, *nvPrior, *nvNext, *nvNextPage, *nvLast;
    TwwRecordViewPanel* wwRecordViewPanel1;

    // Opens the data set when it was closed (remembering so) and builds the panel.
    void FormShow();
    // Closes the data set again when it was closed before the show.
    void FormClose();
    // 0 "Vertical ", 1 "Vertical Ajustado", 2 "Horizontal".
    void rgApresentacaoClick(int indice);

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void Navega(int passos, bool extremo);
    bool estavaAberto_ = true;
};

extern TRecordPanelDemo* RecordPanelDemo;

// Shows every field of the source's data set in the viewer, with the navigator when asked; a
// blank caption keeps the current one.
void MostraPainelRegistro(TDataSource* Fonte, const QString& Titulo, bool MostraNavegador);
