#pragma once
// The partner search's rules: the five kinds of partner it finds (each a view over the partner
// registry), its filters, the statement they give, the search's checks and the calling
// protocol with its direct hit. The dialog (lookups/NVFLCPAR.h) reads its controls into
// TFiltrosParceiro and acts on the outcome.

#include "lookups/NVDLCPAR.h"
#include "lookups/NVULookup.h"

#include <QDate>
#include <array>
#include <functional>

enum class TTipoParceiro { Parceiro, Produtor, Fornecedor, Transportadora, Indicador };

// The view of the kind (TV_PAR, TV_MAR, TV_FOR, TV_TRA, TV_IND) and its texts.
QString ViewTipoParceiro(TTipoParceiro Tipo);
TTextosLookup TextosTipoParceiro(TTipoParceiro Tipo);

// The role boxes of the "Tipos" page, in the order their letters are listed.
struct TCaixaPapelParceiro {
    const char* Controle; // the box's name
    const char* Rotulo;   // its caption
    char Letra;           // TT_REL.TIPPAR
};
const std::array<TCaixaPapelParceiro, 10>& PapeisParceiro();

struct TFiltrosParceiro {
    QString NomeInicia, NomeContem;   // "Nome/Razão Social:"
    QString SobreInicia, SobreContem; // "Sobrenome/Nome fantasia:"
    QString TratInicia, TratContem;   // "Nome de Tratamento:"
    QString Documento;                // CPF/CNPJ
    QString Telefone, CodigoExterno, Placa;
    QChar TipoPessoa = QLatin1Char('N'); // first character of the person type; "N" none
    enum TSituacao { Todos = 0, Ativos = 1, Desativados = 2 } Situacao = Todos;
    QString Papeis; // letters of the ticked role boxes, in the order of PapeisParceiro()
    bool Usuario = false;
    bool Cliente = false;
    QDate VendasDe, VendasAte; // sales period (null: not set)
    bool Prospeccao = false, Conjuge = false, Contatos = false;
    std::array<bool, 3> Categoria{false, false, false};
    std::array<QString, 3> CodigoCategoria; // the code chosen in each category combo

    // The role filter applies to the general kind only, with a role ticked.
    bool FiltraPapeis(const QString& View) const;
    // The sales period applies with "Cliente" ticked and both dates set.
    bool FiltraPeriodo() const;
    // Some filter that narrows the search is given.
    bool TemFiltro(const QString& View) const;
    // The search would read most of the registry.
    bool Demorada(const QString& View) const;
};

// The statement of a search of the view; UnirNomes: names searched over name and surname.
TComandoSQL MontaSQLParceiro(const TFiltrosParceiro& Filtros, const QString& View, bool UnirNomes);

// The result grid's columns after a search.
QStringList ColunasParceiro();

// "Novo" of the partner search opens the partner registry for a new partner: the registry
// installs its opener at start-up; until then the dialog's own stand-in runs.
using TAbreCadastroParceiro = std::function<void()>;
void RegistraCadastroParceiro(TAbreCadastroParceiro Abre);
const TAbreCadastroParceiro& CadastroParceiroRegistrado();

class TAchaParceiro : public TLookup {
  public:
    explicit TAchaParceiro(TdmAchaPar& Dm);

    enum class TResultado { Parada, Vazia, Encontrada };

    // An entry of the kind: the direct hit or the dialog; true with the key in Filial/Codigo.
    bool Localiza(TTipoParceiro Tipo, QString& Filial, QString& Codigo);
    // Sets the kind: a different view closes the previous kind's result; texts and view follow.
    void ConfiguraTipo(TTipoParceiro Tipo);
    TTipoParceiro Tipo() const { return tipo_; }
    QString View() const { return view_; }

    // "&Pesquisar": checks the filters, asks before a slow search, builds and opens the result.
    // A stop leaves the previous result and the chosen key as they were.
    TResultado Pesquisa(const TFiltrosParceiro& Filtros);
    // The grid moved: the chosen key follows the current row (an empty result clears it).
    void AtualizaChave();
    // F7: the key of the current row, when the result has one.
    bool ChaveLinhaAtual(QString& Filial, QString& Codigo) const;

    // Set by the general entry: "Novo" (F10) and F7 are offered.
    bool PermiteNovoParceiro = false;

    TdmAchaPar& Dm() const { return dm_; }

  protected:
    bool AcertoDireto(const QStringList& Chave) override;

  private:
    TdmAchaPar& dm_;
    TTipoParceiro tipo_ = TTipoParceiro::Parceiro;
    QString view_;
    QString ultimaView_;
};
