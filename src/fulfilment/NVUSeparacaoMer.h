#pragma once
// The rules of the goods separation screen, without widgets: the screen's state (picking or
// checking, the document in work, the pending entry of the scan field, the identified
// separator), the Enter of the scan field with its commands and product counts, the loading of
// an invoice, an order or a replenishment order with the creation of its separation rows and
// its status, and what the screen shows (buttons, header, product panel and its alerts,
// optional columns, footers, the open-only filter and the row colours). The form is the small
// interface IVisaoSeparacao: the scan field and a Mostra() that draws TTelaSeparacao.

#include "fulfilment/NVUSeparacaoEntrada.h"

#include <QColor>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class TDataSet;
class TField;
class TQuery;
class TdmSeparacaoMer;

struct TBotaoSeparacao {
    bool Habilitado = true;
    bool Abaixado = false;
};

// The product panel: a product's data, or a message (alert in red with its sound).
struct TPainelSeparacao {
    QString Titulo = QStringLiteral("Produto");
    QString Linha1, Linha2; // the product's description and its detail (ESPMAT), or the message's two lines
    QColor Cor;             // invalid: the window text's colour
    bool LinhasProduto = true; // division, sub-division and location lines shown
    QString Divisao, SubDivisao, Localizacao, Saldo;
    QString Imagem;        // the picture's file, empty: none
    bool Detalhes = false; // "Detalhes do Produto" shown, with producer and brand
    QString Produtor, Marca;
};

struct TCabecalhoSeparacao {
    QString Rotulo, Chave, Cliente;
    int Esquerda = 78; // left edge of the key, in pixels
};

// What the screen shows besides the grids' rows.
struct TTelaSeparacao {
    TBotaoSeparacao NF, Pedido, Reposicao, Recontagem, Cancela, Salva, Conferir, Imprime, Filtrar;
    bool GradesHabilitadas = false;
    TDocumentoSeparacao Grade = TDocumentoSeparacao::Pedido; // the grid in use, the only one shown
    bool ColunasContagem = false;                            // "Contém" and "Em Falta" in the grid in use
    bool ColunaConferido = false;                            // "Conferido" in the grid in use
    bool Conferencia = false; // checking: "Atualizar" shown, the filter bar hidden
    TPainelSeparacao Painel;
    TCabecalhoSeparacao Cabecalho;
    std::map<QString, QString> Rodape; // footer text by field name (upper case)
};

class IVisaoSeparacao {
  public:
    virtual ~IVisaoSeparacao() = default;
    // The scan field's text as the program reads it (the mask's literals left out).
    virtual QString TextoEntrada() const = 0;
    virtual void DefineTextoEntrada(const QString& Texto) = 0;
    // An edit mask of the document entries; empty removes it.
    virtual void DefineMascaraEntrada(const QString& Mascara) = 0;
    // Password entry: "*" for each character, no upper case.
    virtual void DefineModoSenha(bool Senha) = 0;
    virtual void FocaEntrada() = 0;
    // Draws TTelaSeparacao again (and the grid in use with its columns and fields).
    virtual void Mostra() = 0;
};

// What Enter in the scan field expects.
enum class TEntradaPendente { Nenhuma, Nota, Pedido, Reposicao, Senha };

class TSeparacaoMer {
  public:
    TSeparacaoMer(TdmSeparacaoMer& dm, IVisaoSeparacao& Visao);
    ~TSeparacaoMer();
    TSeparacaoMer(const TSeparacaoMer&) = delete;
    TSeparacaoMer& operator=(const TSeparacaoMer&) = delete;

    TdmSeparacaoMer& dm;
    const TTelaSeparacao& Tela() const { return tela_; }

    // ---- state ----
    bool Conferencia = false; // checking mode
    bool DocumentoCarregado = false;
    // 0 working; 1 a redo of a finished separation waits for the save; 2 a cancel waits for the
    // save; 3 the check comparison is shown
    int Situacao = 0;
    TEntradaPendente EntradaPendente = TEntradaPendente::Nenhuma;
    bool ContagemVisivel = false;    // missing goods, over-count refusal, counts shown
    bool ConferenciaExibida = false; // the picked counts shown beside the checked ones
    bool SeparacaoCriada = false;    // this load created the document's rows
    TDocumentoSeparacao Documento = TDocumentoSeparacao::Pedido; // the kind in use
    QString MascaraLocalizacao;
    bool ImprimeEtiqueta = false; // a label per counted product is configured
    QString FormatoEtiqueta;      // the layout of those labels (a code of TD_ETI, "0" the built-in one)
    bool PerguntaImpressora = false;
    bool ImprimeAposSalvar = false;
    // the separator: code and password typed, and what the last identification found
    QString CodigoSeparador, SenhaSeparador, FilialSeparador, CodigoUsuarioSeparador, PermissoesSeparador;

    // ---- labels ----
    // The label settings of the per-user ini file (section "Config", keys "CFG_SM_IMPRIME" and
    // "CFG_SM_FORMATO"); without the file the defaults (off, no layout) are written first.
    void LeConfiguracaoEtiqueta();
    // Writes the label settings and applies them.
    void GravaConfiguracaoEtiqueta(bool Imprime, const QString& Formato);
    // Prints the labels of a counted product (the code scanned and its quantity); set by the
    // screen. The printer choice is asked first while PerguntaImpressora is on, which turns off
    // after every label print, also a failed one.
    std::function<void(const QString& Codigo, int Quantidade)> ImprimeEtiquetas;
    // Previews the separation report of the rows in use (every row, fresh from the database),
    // after a save asked with printing (ImprimeAposSalvar); set by the screen.
    std::function<void(TQuery& Linhas)> ImprimeRelatorio;

    // ---- lifecycle ----
    void FormCreate();
    void DefineModo(bool Conferencia);
    void FormShow();
    void FormClose();

    // ---- keys and buttons ----
    // Enter in the scan field.
    void Enter();
    // bt_NF, bt_Pedido, bt_Reposicao: the entry of a document key.
    void EntradaDocumento(TDocumentoSeparacao Documento);
    // F7, F8, F9 pressed in the scan field: a text beginning with the document's letter is its
    // key, loaded at once through Enter; otherwise the key's entry.
    void TeclaDocumento(TDocumentoSeparacao Documento);
    // F11: the separator's password.
    void EntradaSenha();
    void btRecontagemClick(); // F3, "R"
    void btCancelaClick();    // F4, "A"
    void btFiltrarClick();    // F10
    void btImprimeClick();    // "I"
    void btSalvaClick();      // F12, "C": closes, redoes or cancels the separation
    void tbConferirClick();   // F5 in checking: the checked counts against the picked ones
    // The supervisor's release of a separation closed with differences (right 431) for the
    // separator (branch, code, permission text); 0 when granted.
    std::function<int(QString& Filial, QString& Codigo, QString& Permissoes)> AutorizaDiferenca;
    // The current row of the grid in use changed.
    void LinhaMudou();

    // ---- loading ----
    void CarregaNota(const QString& Texto);
    void CarregaPedido(const QString& Texto);
    void CarregaReposicao(const QString& Texto);
    QString SituacaoDocumento();
    bool AutenticaSeparador();

    // ---- display ----
    void MostraMensagem(const QString& Texto1, const QString& Texto2, bool Alerta);
    void AtualizaEstadoTela();
    void ConfiguraColunas();
    void FormataCampos();
    void AtualizaRodape();
    // Colours of a row of the grid in use (row of its visible rows).
    void CoresLinha(int Linha, QColor& Texto, QColor& Fundo) const;

    // ---- counting ----
    QString CampoContado() const;
    QString CampoBusca() const;
    void RegistraContagem(const QString& RefPro, int Quantidade, bool Falta);
    void ZeraContagem(const QString& RefPro);
    double QuantidadeRestante(const QString& RefPro);

  private:
    TQuery& Itens() const;
    void ProcessaEnter(const QString& Texto);
    void ContaProduto(const QString& Texto);
    bool LocalizaItemAberto(const QString& Codigo, QString& RefPro);
    void Identifica(const QString& Texto);
    bool DocumentoAberto(const QString& Texto);
    void CarregaDocumento(TEntradaPendente Entrada, const QString& Texto);
    void Painel(bool ComGrade);
    void AplicaFiltro();
    bool AceitaLinha(TDataSet* ds) const;
    void LigaEventos(TQuery& q);
    bool Permissao(int Numero) const;
    void FinalizaEntrada();
    void LeFiltro();
    void GravaFiltro();
    // the rows that Aceita takes (of one product), filtered while Trabalho runs; the filter and
    // the current row come back afterwards
    void PorLinhas(const std::function<bool(const TDataSet&)>& Aceita,
                   const std::function<void(TQuery&)>& Trabalho);
    void PorProduto(const QString& RefPro, const std::function<void(TQuery&)>& Trabalho);
    // clears the counts of every row of q and queues their writes
    void LimpaContagens(TQuery& q, bool LimpaSeparado);
    // the course every load takes: the entry's length, a document already loaded, the kind's
    // grid and switches, then Carga, whose refusals are shown as alerts
    void Carrega(TDocumentoSeparacao Doc, const QString& Entrada, int Minimo, const QString& Invalida,
                 const QString& PrimeiroSalve, bool Contagem, const std::function<void()>& Carga);
    // creates the document's missing rows and reads them again; a failure is shown and the load
    // goes on with the rows there are
    void CriaLinhas(bool TemItens, const QString& NaoEncontrado, const std::function<void()>& Reabre);
    // a finished separation: the redo waits for its confirmation
    void Refazer(const QString& Texto);

    // the document in work: its rows read again, created (at a first load) or made anew (Refaz,
    // the redo), and deleted (the cancel)
    void DefineDocumento(std::function<void()> Reabre, std::function<void(bool Refaz)> Recria,
                         std::function<void()> Cancela);
    // runs a creation or deletion of rows; a failure is shown and the screen goes on
    bool TransacaoLinhas(const std::function<void()>& Trabalho);
    // every row of the data set, whatever the open-only filter hides
    void TodasLinhas(const std::function<void(TQuery&)>& Trabalho);
    bool ContagemCompleta();
    void SalvaContagem(bool Completo);
    // Splits the rows of a save (picking with the counted quantities shown): a partly counted
    // row's rest goes to a new open row, and missing goods to a new "F" row, each on a new line
    // of an order or a replenishment order; the lines are split on the server in one call.
    void DivideSeparacao(TQuery& q);
    // A save that failed: the rows as they were before its splits (the copies gone, the
    // missing quantities back).
    void DesfazDivisao(TQuery& q);
    // A count the database did not take: the row shows what the database holds again.
    void ReleContagem(const QString& FilVol, const QString& Sequen, bool Conferencia);
    // The document's rows read again as the database holds them (another workstation wrote one).
    void ReleDocumento();
    // Queues the write of the count of q's current row (in edit) over the count it held; the
    // row then holds the version the write leaves.
    void GravaLinha(TQuery& q, double Anterior, double Quantidade);

    IVisaoSeparacao& visao_;
    std::function<void()> reabre_, cancela_;
    std::function<void(bool Refaz)> recria_;
    TTelaSeparacao tela_;
    TEntradaPendente entradaSalva_ = TEntradaPendente::Nenhuma;
    QString chaveSalva_;
    bool reentrada_ = false;
    bool alterada_ = false; // a count was refused: another workstation wrote its row
    bool relendo_ = false;
    std::vector<std::pair<quint64, double>> faltasDivididas_; // rows whose missing goods a split took
};
