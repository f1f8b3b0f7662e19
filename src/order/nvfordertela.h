#pragma once
// What the order screen's operations ask of its window, without the widgets: the controls of
// the screen by their names ("btnOk", "cb_Transpor", "Fichario" ...) with the properties the
// operations read and set (enabled, visible, read-only, colour, text, ticked, combo items and
// value, active page, focus), the grids' column lines and footers, the product picture, the
// side panel's placement, and the few services of the main window the screen uses.
//
// The window (TJanelaPedido) implements it on its widgets; TTelaPedidoMemoria implements it in
// memory for the tests and for the operations run without a window. Both know the same control
// names (ControlesPedido): a name outside the list is a programming error and raises.

#include "platform/Graphics.h"

#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

// ---- the controls of the screen ----

enum class TTipoControle {
    Botao,       // push or tool button; Texto is its caption, Marcado its "down" state
    Rotulo,      // label; Texto is its caption
    Edicao,      // single-line edit (data-aware or not); Texto is what it shows
    Memo,        // multi-line text
    Combo,       // code/description combo: Itens "description<TAB>code", Valor the chosen code
    Marcacao,    // check box or radio button
    Grade,       // data grid: column lines and footers
    Painel,      // panel or group box
    Paginas,     // page control: its pages are controls of kind Pagina
    Pagina,      // one page (tab) of a page control
    Imagem,      // picture
    Menu,        // popup menu or menu item; Texto is its caption
    Temporizador // timer; Habilitado switches it
};

struct TControlePedido {
    QString Nome;
    TTipoControle Tipo;
    QString Pai;   // the container: a panel, a page, the page control of a page (empty: the screen)
    QString Texto; // caption, label or title ("" none)
    // how a panel or page lays out its controls: 'H' in a row, 'V' in a column, 'F' as labelled
    // rows (the label is the control's Texto)
    char Disposicao = 'F';
    QString NomeRotulo; // the name of the control's label, where the operations reach it

    // ---- what the control shows ----
    // The data source of the order data module ("ds_Pedido", "ds_Item" ...) and the field the
    // control shows and writes; a grid names only its source. Empty: the control is not bound,
    // it keeps what is typed and the operations read and write its text.
    QString Fonte;
    QString Campo;
    // A look-up combo's list: the data source of its rows, the key field written into Campo and
    // the fields its items show.
    QString FonteLista;
    QString ChaveLista;
    QStringList MostraLista;
    // Fixed items of a combo ("description<TAB>code").
    QStringList Itens;
    bool SoLeitura = false; // shows its field and takes no typing (totals, names)
    int Largura = 0;        // width in characters of a box (0: as the layout gives it)
    // An editor of a grid's cells (a control of pnEditoresItem or pnEditoresParcelas): the grid
    // and the column it edits (Campo unless named).
    QString Grade;
    QString ColunaGrade;

    TControlePedido& Liga(const char* fonte, const char* campo);
    TControlePedido& Lista(const char* fonte, const char* chave, const char* mostra);
    TControlePedido& Leitura();
    TControlePedido& Caracteres(int n);
    TControlePedido& ItensFixos(QStringList itens);
    TControlePedido& EditaColuna(const char* grade, const char* coluna = "");
};

// Every control of the order screen, in layout and tab order: a container comes before its
// controls, and pages follow their page control in page order.
const std::vector<TControlePedido>& ControlesPedido();
// The control of that name (exact case), or null.
const TControlePedido* ControlePedido(const QString& Nome);
// The pages of a page control, in order.
QStringList PaginasDe(const QString& PageControl);

// The column lines a grid of the screen starts with (the item grid's come from the operations).
QStringList ColunasIniciais(const QString& Grade);

// Where the side panel of the item page goes ("PosicaoPainel": "N" none, "D" right, otherwise
// bottom) and what it shows.
struct TPainelItens {
    QString Posicao;      // "N", "D" or "I"
    bool Entrega = false; // the delivery group
    bool Imagem = false;  // the product picture
    bool Saldo = false;   // the stock grid (bottom only)
    bool operator==(const TPainelItens&) const = default;
};

class ITelaPedido {
  public:
    virtual ~ITelaPedido() = default;

    // ---- properties of a control (the names of ControlesPedido) ----
    virtual bool Habilitado(const QString& Controle) const = 0;
    virtual void Habilita(const QString& Controle, bool Sim) = 0;
    // The control's own visibility flag (a control on a hidden page still counts as visible).
    virtual bool Visivel(const QString& Controle) const = 0;
    virtual void Mostra(const QString& Controle, bool Sim) = 0;
    virtual bool SomenteLeitura(const QString& Controle) const = 0;
    virtual void DefineSomenteLeitura(const QString& Controle, bool Sim) = 0;
    virtual TColor Cor(const QString& Controle) const = 0;
    virtual void DefineCor(const QString& Controle, TColor Cor) = 0;
    virtual TColor CorFonte(const QString& Controle) const = 0;
    virtual void DefineCorFonte(const QString& Controle, TColor Cor) = 0;
    virtual QString Texto(const QString& Controle) const = 0;
    virtual void DefineTexto(const QString& Controle, const QString& Texto) = 0;
    virtual QString Dica(const QString& Controle) const = 0;
    virtual void DefineDica(const QString& Controle, const QString& Dica) = 0;
    virtual bool Marcado(const QString& Controle) const = 0;
    virtual void Marca(const QString& Controle, bool Sim) = 0;
    virtual int MaximoCaracteres(const QString& Controle) const = 0;
    virtual void DefineMaximoCaracteres(const QString& Controle, int Maximo) = 0;

    // ---- combos ----
    virtual QStringList Itens(const QString& Combo) const = 0;
    // Replaces the items; the choice is cleared.
    virtual void DefineItens(const QString& Combo, const QStringList& Itens) = 0;
    // The chosen item's code (empty when none is chosen).
    virtual QString Valor(const QString& Combo) const = 0;
    // Chooses the item with that code; a code in no item clears the choice.
    virtual void DefineValor(const QString& Combo, const QString& Codigo) = 0;

    // ---- page controls ----
    // The active page's name (empty when none).
    virtual QString PaginaAtiva(const QString& PageControl) const = 0;
    virtual void AtivaPagina(const QString& Pagina) = 0;

    // ---- focus ----
    // The control that has the focus (empty when none of the screen's controls has it).
    virtual QString ControleAtivo() const = 0;
    virtual bool PodeFocar(const QString& Controle) const = 0;
    // An empty name takes the focus from every control (pending field edits end).
    virtual void Foca(const QString& Controle) = 0;
    // Moves the focus to the next control in tab order (Enter as Tab).
    virtual void ProximoControle() = 0;

    // ---- grids ----
    // The column lines (field, tab, width, tab, title, tab, read-only "T"/"F") of a grid, or of
    // the drop-down list of a combo.
    virtual QStringList Colunas(const QString& Grade) const = 0;
    virtual void DefineColunas(const QString& Grade, const QStringList& Linhas) = 0;
    // The field of the current column (empty when none).
    virtual QString ColunaAtual(const QString& Grade) const = 0;
    virtual void DefineColunaAtual(const QString& Grade, const QString& Campo) = 0;
    virtual QString Rodape(const QString& Grade, const QString& Campo) const = 0;
    virtual void DefineRodape(const QString& Grade, const QString& Campo, const QString& Texto) = 0;
    // Shows the columns again after their fields' visibility changed, and repaints.
    virtual void AtualizaGrade(const QString& Grade) = 0;

    // ---- item page ----
    virtual TPainelItens PainelItens() const = 0;
    virtual void PosicionaPainelItens(const TPainelItens& Painel) = 0;
    // The product picture: loads a file (false when it cannot be read), clears it, or draws the
    // notice of a missing picture on it.
    virtual bool CarregaImagem(const QString& Arquivo) = 0;
    virtual void LimpaImagem() = 0;
    virtual void AvisoImagemAusente() = 0;

    // ---- the screen ----
    virtual void DefineTitulo(const QString& Titulo) = 0;
    virtual bool Maximizada() const = 0;
    virtual void DefineLargura(int Largura) = 0;
    // Closes the screen (its close query still runs).
    virtual void Fecha() = 0;
    // Opens the save menu just below the OK button.
    virtual void MostraMenuSalvar() = 0;
    // Rebuilds the report templates the save menu lists; without ListaModelos its DAV and
    // DAV-OS print entries list none.
    virtual void AtualizaMenuSalvar(bool ListaModelos) = 0;

    // ---- the main window ----
    // The tick of one of its preference items ("miUsaFrete", "miPesquisaDescricao" ...).
    virtual bool Preferencia(const QString& Item) const = 0;
    // Ticks or unticks one of its preference items.
    virtual void MarcaPreferencia(const QString& Item, bool Sim) = 0;
    // Writes the order preferences to the per-user ini file.
    virtual void GravaPreferencias() = 0;
    // Enables or shows one of its menu items ("miConfiguracoes" ...).
    virtual void HabilitaItemPrincipal(const QString& Item, bool Sim) = 0;
    virtual void MostraItemPrincipal(const QString& Item, bool Sim) = 0;
    // Opens a screen by name.
    virtual void AbreTela(const QString& Nome) = 0;
};

// The screen in memory: every control starts enabled, visible, editable, with the window
// colour, black font, empty text and no items; page controls start on their first page; the
// preferences are the ones set in Preferencias. Unknown names raise Exception.
class TTelaPedidoMemoria : public ITelaPedido {
  public:
    TTelaPedidoMemoria();

    struct TEstado {
        bool Habilitado = true, Visivel = true, SomenteLeitura = false, Marcado = false;
        TColor Cor = clWindow, CorFonte = clBlack;
        QString Texto, Dica, Valor;
        QStringList Itens;
        int MaximoCaracteres = 0;
    };
    // The state of a control, for the tests to read and prepare.
    TEstado& Estado(const QString& Controle);
    const TEstado& Estado(const QString& Controle) const;

    std::set<QString> Preferencias; // ticked preference items of the main window
    std::map<QString, bool> ItensPrincipalHabilitados, ItensPrincipalVisiveis;
    QStringList TelasAbertas; // screens opened by name, in order
    QString Titulo;
    bool Fechada = false, MaximizadaTela = false;
    int Largura = 0;
    int MenusSalvarMostrados = 0;
    bool MenuSalvarComModelos = false;
    int PreferenciasGravadas = 0;
    QStringList ImagensExistentes; // files CarregaImagem can read
    QString Imagem;                // the picture shown ("" none, "?" the missing-picture notice)
    TPainelItens Painel;
    // the focus, moved by Foca and ProximoControle (tab order: ControlesPedido's order)
    QString Foco;

    bool Habilitado(const QString& Controle) const override;
    void Habilita(const QString& Controle, bool Sim) override;
    bool Visivel(const QString& Controle) const override;
    void Mostra(const QString& Controle, bool Sim) override;
    bool SomenteLeitura(const QString& Controle) const override;
    void DefineSomenteLeitura(const QString& Controle, bool Sim) override;
    TColor Cor(const QString& Controle) const override;
    void DefineCor(const QString& Controle, TColor Cor) override;
    TColor CorFonte(const QString& Controle) const override;
    void DefineCorFonte(const QString& Controle, TColor Cor) override;
    QString Texto(const QString& Controle) const override;
    void DefineTexto(const QString& Controle, const QString& Texto) override;
    QString Dica(const QString& Controle) const override;
    void DefineDica(const QString& Controle, const QString& Dica) override;
    bool Marcado(const QString& Controle) const override;
    void Marca(const QString& Controle, bool Sim) override;
    int MaximoCaracteres(const QString& Controle) const override;
    void DefineMaximoCaracteres(const QString& Controle, int Maximo) override;
    QStringList Itens(const QString& Combo) const override;
    void DefineItens(const QString& Combo, const QStringList& Itens) override;
    QString Valor(const QString& Combo) const override;
    void DefineValor(const QString& Combo, const QString& Codigo) override;
    QString PaginaAtiva(const QString& PageControl) const override;
    void AtivaPagina(const QString& Pagina) override;
    QString ControleAtivo() const override { return Foco; }
    bool PodeFocar(const QString& Controle) const override;
    void Foca(const QString& Controle) override;
    void ProximoControle() override;
    QStringList Colunas(const QString& Grade) const override;
    void DefineColunas(const QString& Grade, const QStringList& Linhas) override;
    QString ColunaAtual(const QString& Grade) const override;
    void DefineColunaAtual(const QString& Grade, const QString& Campo) override;
    QString Rodape(const QString& Grade, const QString& Campo) const override;
    void DefineRodape(const QString& Grade, const QString& Campo, const QString& Texto) override;
    void AtualizaGrade(const QString& Grade) override;
    TPainelItens PainelItens() const override { return Painel; }
    void PosicionaPainelItens(const TPainelItens& p) override { Painel = p; }
    bool CarregaImagem(const QString& Arquivo) override;
    void LimpaImagem() override { Imagem.clear(); }
    void AvisoImagemAusente() override { Imagem = QStringLiteral("?"); }
    void DefineTitulo(const QString& t) override { Titulo = t; }
    bool Maximizada() const override { return MaximizadaTela; }
    void DefineLargura(int l) override { Largura = l; }
    void Fecha() override { Fechada = true; }
    void MostraMenuSalvar() override { ++MenusSalvarMostrados; }
    void AtualizaMenuSalvar(bool ListaModelos) override { MenuSalvarComModelos = ListaModelos; }
    bool Preferencia(const QString& Item) const override { return Preferencias.count(Item) > 0; }
    void MarcaPreferencia(const QString& Item, bool Sim) override {
        if (Sim)
            Preferencias.insert(Item);
        else
            Preferencias.erase(Item);
    }
    void GravaPreferencias() override { ++PreferenciasGravadas; }
    void HabilitaItemPrincipal(const QString& Item, bool Sim) override {
        ItensPrincipalHabilitados[Item] = Sim;
    }
    void MostraItemPrincipal(const QString& Item, bool Sim) override { ItensPrincipalVisiveis[Item] = Sim; }
    void AbreTela(const QString& Nome) override { TelasAbertas << Nome; }

  private:
    const TControlePedido& Confere(const QString& Controle,
                                   std::initializer_list<TTipoControle> Tipos = {}) const;
    mutable std::map<QString, TEstado> estados_;
    std::map<QString, QString> paginas_;     // page control -> active page
    std::map<QString, QStringList> colunas_; // grid -> column lines
    std::map<QString, QString> colunaAtual_; // grid -> field
    std::map<QString, QString> rodapes_;     // grid + "." + field -> text
};

// ---- column lines ("FIELD<TAB>width<TAB>title<TAB>read-only ...") ----

// The field of a column line.
QString CampoDaColuna(const QString& Linha);
// The position of the field's line, -1 when none.
int PosicaoColuna(const QStringList& Linhas, const QString& Campo);
// Removes every line of the field.
void RemoveColuna(QStringList& Linhas, const QString& Campo);
// Puts the line at Posicao (0-based; past the end: appended), after removing the field's lines.
void PoeColuna(QStringList& Linhas, const QString& Linha, int Posicao);
// The title of the field's line (empty when none) and its change (nothing when there is none).
QString TituloColuna(const QStringList& Linhas, const QString& Campo);
void DefineTituloColuna(QStringList& Linhas, const QString& Campo, const QString& Titulo);
