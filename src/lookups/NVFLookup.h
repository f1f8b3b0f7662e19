#pragma once
// What the look-up dialogs share on screen: the keys (F4 search, F12 choose, Esc close, Enter
// to the next control or, in the result grid, choose; Ctrl+F1 the key help), the modal run
// through the dialog service, the filter groups kept in the per-user ini file, the empty-able
// date pickers of the filters and the status pictures drawn in a grid column.

#include "lookups/NVULookup.h"
#include "platform/Formulario.h"

#include <QDateEdit>
#include <QDialog>
#include <QStyledItemDelegate>
#include <array>
#include <functional>

class QCheckBox;
class TCustomConnection;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class TMapListCombo;
class TwwDBGrid;

class TfrmLookup : public TFormulario<QDialog> {
    Q_OBJECT
  public:
    explicit TfrmLookup(QWidget* parent = nullptr);

    // Runs the dialog modally between its show and close steps; true when it closed with OK.
    bool ExecutaModal();

    // "&Pesquisar" (F4) and "O&K" (F12, Enter or double-click in the result grid).
    virtual void Pesquisar() = 0;
    virtual void Escolher() = 0;

  protected:
    // What showing and closing the dialog do (closing also after an error).
    virtual void AoMostrar() {}
    virtual void AoFechar() {}
    // The grid whose Enter and double-click choose.
    void DefineGradeResultado(TwwDBGrid* Grade);
    // Keys of one dialog (F10, F7 ...): true when taken.
    virtual bool TeclaPropria(QKeyEvent*) { return false; }
    // Whether F4 and F12 act now (their buttons are enabled).
    virtual bool PodePesquisar() const { return true; }
    virtual bool PodeEscolher() const { return true; }
    // Runs an action, handing its errors to the application's handler.
    void Executa(const std::function<void()>& acao);

    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    bool Tecla(QKeyEvent* e);
    TwwDBGrid* grade_ = nullptr;
};

// Filter controls named as the dialogs name them: an edit of at most Tamanho characters (0: no
// limit) that upper-cases what is typed, a check box, a map-list combo, and a group of the pair
// "Inicia com" / "Contém".
QLineEdit* EditFiltro(const char* Nome, int Tamanho = 0, bool Maiusculas = true);
QCheckBox* CaixaFiltro(const char* Nome, const QString& Texto);
TMapListCombo* ComboFiltro(const char* Nome);
QGroupBox* ParFiltro(const QString& Titulo, QLineEdit* Inicia, QLineEdit* Contem);

// The product filters the grade and product searches share, as members of both dialogs:
// producer (branch, code, name), department, the four class levels with their configured
// names, classification (branch, code, description) and controlled-product list.
struct TControlesProduto {
    QCheckBox *CheckBoxProdutor, *CheckBoxDepto, *ck_cla, *ck_lpc;
    TMapListCombo *edMarcaFil, *ComboDepto, *cb_filcla, *cb_lpc;
    QLineEdit *ComboDlgMarca, *cb_seqcla;
    QLabel *DBNOMMAR, *ed_descla;
    std::array<QCheckBox*, 4> CheckBoxClasse;
    std::array<TMapListCombo*, 4> ComboClasse;
    std::array<QLabel*, 4> DBTextClass;

    // Builds them into the grid from its first row (the producer's box named NomeCaixaProdutor);
    // returns the next free row.
    int MontaFiltrosProduto(QGridLayout* Grade, const char* NomeCaixaProdutor, const QString& TextoProdutor,
                            const QString& TextoClassificacao);
    // Their values into the filters of a search (the grade's or the product's).
    template <class TFiltros> void LeFiltrosProduto(TFiltros& F) const {
        F.Produtor = ValorCaixa(CheckBoxProdutor);
        F.FilMar = ValorCombo(edMarcaFil);
        F.CodMar = ValorEdit(ComboDlgMarca);
        F.Depto = ValorCaixa(CheckBoxDepto);
        F.Departamento = ValorCombo(ComboDepto);
        for (int i = 0; i < 4; ++i) {
            F.Classe[i] = ValorCaixa(CheckBoxClasse[i]);
            F.CodigoClasse[i] = ValorCombo(ComboClasse[i]);
        }
        F.Classificacao = ValorCaixa(ck_cla);
        F.FilCla = ValorCombo(cb_filcla);
        F.SeqCla = ValorEdit(cb_seqcla);
        F.Lpc = ValorCaixa(ck_lpc);
        F.CodLpc = ValorCombo(cb_lpc);
    }
    // The producer's code left (Botao false: the typed code, right-aligned to 6) or its search
    // button (Botao true: no key): the partner search's producer; true when one was found, and
    // then its branch and code are in the fields.
    bool LocalizaProdutor(bool Botao);
    // The classification's code left or its search button: the classification search on Db;
    // its answer (code right-aligned to 10) and description go into the fields.
    void EscolheClassificacao(bool Botao, TCustomConnection* Db);

  private:
    static bool ValorCaixa(const QCheckBox* Caixa);
    static QString ValorCombo(const TMapListCombo* Combo);
    static QString ValorEdit(const QLineEdit* Edit);
};

// The hourglass while a statement runs.
struct TCursorEspera {
    TCursorEspera();
    ~TCursorEspera();
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;
};

// Enables or disables a filter control with the colours of the convention (clWindow, clBtnFace).
void PintaHabilitado(QWidget* Controle, bool Habilitado);

// A filter date that can be left empty: the empty picker shows blanks and reads as a null date.
class TDataFiltro : public QDateEdit {
  public:
    explicit TDataFiltro(QWidget* parent = nullptr);
    QDate Data() const;
    void DefineData(const QDate& d);

  protected:
    // A digit typed into the empty box, or over the whole date selected, starts a new date from
    // the first section (Qt would refuse it as a date of one character).
    void keyPressEvent(QKeyEvent* e) override;
};

// The ticked boxes and dates among a group's direct children, and back.
std::vector<TItemGrupo> ItensGrupo(const QGroupBox* Grupo);
void AplicaItensGrupo(QGroupBox* Grupo, const std::vector<TItemGrupo>& Itens);
// Stores the group into / restores it from its section of the per-user ini file.
void GravaGrupoUsuario(const QGroupBox* Grupo, const QString& Form, const QString& Apelido);
void LeGrupoUsuario(QGroupBox* Grupo, const QString& Form, const QString& Apelido);

// Draws, in the cells of one field, a picture of the shared 16-pixel colour image list chosen
// for each row (its text is not shown); other cells are drawn as usual.
class TImagemCelula : public QStyledItemDelegate {
  public:
    TImagemCelula(TwwDBGrid* Grade, const QString& Campo, std::function<int(int Linha)> Indice);
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    // The picture of a row (tests); -1 when none.
    int IndiceImagem(int Linha) const { return indice_ ? indice_(Linha) : -1; }

  private:
    TwwDBGrid* grade_;
    QString campo_;
    std::function<int(int)> indice_;
};
