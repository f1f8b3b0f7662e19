#pragma once
// The characterisation of partners ("C") and of their addresses ("E"): typed attributes of the
// catalogue (groups TD_DET, attributes TD_CRT, list values TD_LCR) shown as a tree of groups and
// attributes, each value checked against its type and range when typed, and stored one row per
// owner and attribute (TT_CRTXCLI, TT_CRTXEND) in a cached data set that the partner save applies
// after its own commit. The inspector that shows the tree is TfrmCaraterizacaoCadastro.

#include "foundation/NVUUpSQL.h"
#include "platform/Query.h"

#include <QStringList>
#include <vector>

// One item of the tree: a group (key "0" + group code) or an attribute (key "1" + attribute code).
struct TItemCaracterizacao {
    QString Chave, Pai, Titulo;
    QString Minimo, Maximo; // as the catalogue writes them ("1.5", "01/01/2000")
    int Decimais = 0;
    bool Obrigatorio = false;
    QString Tipo; // L yes/no, N number, C list, D date, S ranged text, other free text
    bool Editavel = false;
    QStringList Lista;  // the values of a list attribute
    int IndicePai = -1; // the parent's position among the placed items (-1: a top item)
    QString Valor;      // the text shown
    bool Atributo() const { return Chave.startsWith(QLatin1Char('1')); }
    int Codigo() const { return Chave.mid(1).toInt(); }
};

// Places the rows as a tree in passes: a row whose parent is empty or "0" is a top item, a row
// whose parent is placed becomes its child, the others wait for a later pass. Rows whose parent
// never comes are left out; the passes end when one places nothing.
std::vector<TItemCaracterizacao> PosicionaItens(std::vector<TItemCaracterizacao> Linhas);

// A value typed for an attribute: accepted (maybe cut to the attribute's decimals, with a
// warning) or refused with the message the user sees.
struct TConferenciaValor {
    bool Aceito = true;
    QString Valor, Erro, Aviso;
};
TConferenciaValor ConfereValor(const TItemCaracterizacao& Item, const QString& Valor);

// The captions of the custom pages ("&1 - Farmácia", "&2 - Campos", "&3 - Caracterização"): each
// visible page numbered by its place among the visible ones; a hidden page gets no caption.
QStringList TitulosPaginasPersonalizadas(bool Farmacia, bool Campos, bool Caracterizacao);

// The columns an installation added to a custom-field table (TP_CLI, TP_END): the table's columns
// as the catalogue lists them for the schema owner, without the key columns given.
QStringList ColunasPersonalizadas(TCustomConnection* Db, const QString& Tabela, const QStringList& Chaves);

class TCaracterizacao {
  public:
    explicit TCaracterizacao(TCustomConnection* Db);
    TCaracterizacao(const TCaracterizacao&) = delete;
    TCaracterizacao& operator=(const TCaracterizacao&) = delete;

    TQuery qr_cli; // TT_CRTXCLI of a partner
    TNORVELUpdateSQL up_cli;
    TQuery qr_End; // TT_CRTXEND of an address
    TNORVELUpdateSQL up_End;

    QChar Uso;
    QStringList Dono; // FILCLI, CODCLI (and FILEND, NUMEND for an address)
    TQuery* Valores = nullptr;
    std::vector<TItemCaracterizacao> Itens;

    // Whether the catalogue has attributes of the usage.
    bool TemAtributos(QChar Uso);
    // Reads the groups and attributes of the usage into Itens (placed as a tree).
    void MontaCaracterizacao(QChar Uso);
    // Builds for the partner or the address and shows its stored values.
    void CarregaCliente(const QString& FilCli, const QString& CodCli);
    void CarregaEndereco(const QString& FilCli, const QString& CodCli, const QString& FilEnd, int NumEnd);
    // A value typed into an attribute item: checked and stored in the values data set. Refused:
    // the message ("Erro"), the item and the stored value emptied, false.
    bool AlteraValor(int Indice, const QString& Valor);
    // One line per required attribute left blank ("O campo X é obrigatório." + CR LF); empty when
    // all are filled.
    QString VerificaObrigatorios() const;
    // Writes the pending values in one transaction: all of them or, after a failure (raised),
    // none, the values kept for another try.
    void GravaCaracterizacao();

  private:
    void MostraValores();
    TCustomConnection* db_;
};
