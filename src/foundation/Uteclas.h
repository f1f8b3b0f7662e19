#pragma once
// The shortcut-key help: a page of keys for the screen in use (customer record, customer
// search, order screen with its tabs, product search, order search, product grid) and the keys
// of every screen. The screen in use comes from the main window through ContextoTeclas().

#include "platform/Formulario.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;

// What the key help needs of the main window (the shell fills it at start-up).
struct TContextoTeclas {
    // The application's active form; when not set, the active window.
    std::function<QWidget*()> FormAtivo;
    // The main window's active child screen (none when not set).
    std::function<QWidget*()> TelaAtiva;
};
TContextoTeclas& ContextoTeclas();

// One line: the key, a dotted leader and its meaning.
class TLinhaTecla : public QWidget {
  public:
    TLinhaTecla(const QString& tecla, const QString& significado, QWidget* parent);
    QString Tecla() const { return tecla_; }
    QString Significado() const { return significado_; }

  private:
    QString tecla_, significado_;
};

class TFormTeclas : public TFormulario<QDialog> {
  public:
    explicit TFormTeclas(QWidget* parent = nullptr);
    ~TFormTeclas() override;

    QLabel* pnTitulo;
    QStackedWidget* Notebook;
    QTabWidget* tcPedidos;
    QGroupBox* gbTodas;
    QGroupBox* gbMenu;
    QPushButton* btnAnterior;
    QPushButton* btnProxima;
    QPushButton* btnFechar;

    // Pages: "Ficha", "Busca", "Pedidos", "Produtos", "BuscaPedidos", "Grade".
    QString Pagina() const;
    void SetPagina(const QString& nome);
    QStringList Paginas() const;
    // The key lines inside a page, tab or group, as "key|meaning".
    static QStringList Linhas(const QWidget* w);
    // The titles of the order page's visible tabs.
    QStringList AbasVisiveis() const;

    void FormShow();
    void btnAnteriorClick();
    void btnProximaClick();
    // Chooses the page for the screen in use and shows the help modally.
    int Mostra();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void MoveAba(int passo);
};

extern TFormTeclas* FormTeclas;
