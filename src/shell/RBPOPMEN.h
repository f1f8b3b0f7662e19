#pragma once
// The print menu of the screens: besides its own fixed items it lists the report templates
// (".RTM", ".R80", ".R40", any letter case) of the folders in RBList, one radio item per file,
// under the fixed item named for each folder. Every popup scans the folders again; the last
// template chosen is remembered in the ini file beside the executable and listed first.

#include "platform/Classes.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <functional>

class TDataSource;

// A template of the menu: the caption is the file name upper-cased without its extension.
class TRBMenuItem : public QAction {
    Q_OBJECT
  public:
    using QAction::QAction;
    QString Extensao; // the file's extension with its dot, as on disk
    QString Arquivo;  // the file's name as on disk
    QString Pasta;    // the folder it was listed from, ending with "/"
};

class TRBPopupMenu : public QMenu {
    Q_OBJECT
  public:
    static constexpr int TagGerado = -9876;
    static inline const QString Raiz = QStringLiteral("<< RAIZ >>");

    explicit TRBPopupMenu(QWidget* parent = nullptr);
    ~TRBPopupMenu() override;

    // The field holding the report root folder (TT_CFG.RBPATH); an empty value stands for the
    // executable's folder.
    void SetDataSource(TDataSource* fonte, const QString& campo = QStringLiteral("RBPATH"));
    TDataSource* DataSource() const { return fonte_; }
    QString DataField;
    // "item name=sub-folder" lines; the item name "<< RAIZ >>" is the top level of the menu.
    TStrings RBList;
    // The key of this menu in the ini file; blank: the menu's object name.
    QString RBIniVar;
    // A toolbar button whose first click repeats the remembered choice. Its own click goes in
    // OnToolButtonClick (the menu connects the button). Changing it saves the old button's state.
    void SetRBToolButton(QToolButton* botao);
    QToolButton* RBToolButton() const { return botao_; }
    std::function<void()> OnToolButtonClick;
    // Called with the chosen template after every choice.
    std::function<void(TRBMenuItem*)> OnRBEventItem;
    // The owner's popup event, run before the listing.
    std::function<void(TRBPopupMenu*)> OnPopup;
    bool AutoHotkeys() const { return true; }

    // The chosen template: its file name and full path (valid until the next popup).
    QString ArquivoEscolhido() const { return arquivo_; }
    QString ModeloEscolhido() const { return modelo_; }

    // Removes the generated items and lists the folders again.
    void AtualizaMenu();
    // The popup handling without showing the menu: the owner's event, then a fresh listing.
    void Popup();
    // Restores the remembered choice of the tool button (after the owner built the fixed items).
    void Loaded();
    // Chooses a template item (what its click does).
    void Escolhe(TRBMenuItem* item);

    // The folder of the templates listed under a fixed item, ending with "/".
    QString PastaDoItem(const QString& nomeItem) const;
    QString ChaveIni() const;
    QString ArquivoIni() const;
    // The generated template items, in menu order (depth first).
    QList<TRBMenuItem*> ItensModelo() const;
    // A fixed item or template item of the menu tree by object name (null when none).
    QAction* Item(const QString& nome) const;
    TRBMenuItem* Lembrado() const { return lembrado_; }

    // The pictures of the three template kinds.
    static QIcon IconeExtensao(const QString& extensao);

  private:
    QString PastaRaiz() const;
    void Lista();
    void RemoveGerados(QMenu* menu);
    void Salva();
    void CliqueBotao();
    TDataSource* fonte_ = nullptr;
    QPointer<QToolButton> botao_;
    QMetaObject::Connection conexaoBotao_;
    bool abriuFonte_ = false;
    bool ligado_ = false; // the button's next click repeats the remembered item
    QString arquivo_, modelo_;
    QPointer<TRBMenuItem> lembrado_;
    int contador_ = 0;
};
