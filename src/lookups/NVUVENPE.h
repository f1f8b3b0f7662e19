#pragma once
// The rules of the lost-sales register: the user typed as a login name or an external code,
// the product (a registered reference or a free description) and the customer that open the
// lost-sale row, and the OK: who reports it (his login and system password), the checks of the
// row and its save in one transaction. The dialog (lookups/NVFVENPE.h) reads its controls into
// TEntradaVendaPerdida.

#include <QDate>
#include <QString>

class TdmVendPerd;

// What the dialog holds when OK is pressed.
struct TEntradaVendaPerdida {
    QString Usuario, Senha;
    QString Complemento;
    QString Motivo; // TD_VPE code chosen, empty when none
    QString FilialAtual;
    QDate Hoje;
};

// The fields a refused OK focuses.
enum class TFocoVendaPerdida { Nenhum, Usuario, Senha, Motivo, UnidadeNegocio };

enum class TResultadoVendaPerdida {
    NadaInformado, // no lost-sale row open: nothing done
    Recusado,      // user or password missing or refused: nothing written
    Incompleto,    // the row misses data: all messages shown together
    Falhou,        // the database refused the row: rolled back, the row kept
    Gravado
};

// A user made only of digits is an external code: left-padded with zeros to 10.
QString NormalizaUsuario(const QString& Usuario);

class TVendasPerdidas {
  public:
    explicit TVendasPerdidas(TdmVendPerd& Dm) : dm_(Dm) {}

    // The consumer-sale customer as the customer; its branch and code (empty when not registered).
    bool SugereConsumidor(QString& Filial, QString& Codigo);
    // Loads a customer (code right-aligned to 6); true when it exists.
    bool CarregaCliente(const QString& Filial, QString& Codigo);
    // Loads the product of a reference; true when it exists.
    bool CarregaProduto(const QString& Referencia);
    // Whether the lost-sale fields open: a customer and a product, or a customer and a
    // non-blank complement.
    bool PodeAbrir(const QString& Complemento) const;
    // Opens the lost-sale row: the set reopened and, when it is empty and not being edited, a
    // new row with quantity 0.
    void AbreVenda();
    // The row has data not yet written.
    bool TemDados() const;
    // Formats and posts the quantity typed (while the row is being edited).
    void PostaQuantidade();

    TResultadoVendaPerdida Grava(const TEntradaVendaPerdida& Entrada, TFocoVendaPerdida& Foco);

  private:
    TdmVendPerd& dm_;
};
