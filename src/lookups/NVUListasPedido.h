#pragma once
// The lists the paint, SelfColor production and gift-list searches hand to the order screen:
// one entry per chosen row, written here and read back here, so both sides agree on the layout.
// - a paint: the entry of the quantities list, the row's values joined by ";" (branch, number,
//   formula name, colour - packing, quantity, price, gross and net weight); a ";" or "\" inside
//   a text travels escaped by "\", so no text can shift the numbers behind it;
// - a SelfColor production: fixed-width lines, each value right-aligned with blanks to its
//   width; a value longer than its field is refused (EListaPedido), never cut or shifted;
// - a gift-list item: reference, branch, list number, item number and quantity, each followed
//   by ";", texts escaped as the paint's.
// Numbers travel in the locale's number format.

#include "platform/SysUtils.h"

#include <QString>
#include <QStringList>
#include <vector>

// A value that does not fit the list's layout.
class EListaPedido : public Exception {
  public:
    using Exception::Exception;
};

// One chosen paint.
struct TTintaEscolhida {
    QString CodFil, Sequen;
    QString Descri;        // the formula's name
    QString Especificacao; // colour name, " - ", packing
    double Quantidade = 0, Preco = 0, PesoBruto = 0, PesoLiquido = 0;
    bool operator==(const TTintaEscolhida&) const = default;
};

// One line of a SelfColor production: the production itself (NumIte empty) or one colorant.
struct TLinhaFabricacao {
    QString CodFil, Id, RefPro;
    double Preco = 0, Quantidade = 0;
    QString FilPre, CodPre;
    QString NumIte;
    bool operator==(const TLinhaFabricacao&) const = default;
};

// One chosen gift-list item.
struct TItemListaEscolhido {
    QString RefPro, CodFil, Sequen, NumIte;
    double Quantidade = 0;
    bool operator==(const TItemListaEscolhido&) const = default;
};

namespace ListasPedido {

// Widths of the production lines' fields, in line order (the colorant lines add NUMITE).
inline constexpr int LarguraCodFil = 3, LarguraId = 10, LarguraRefPro = 20, LarguraPreco = 18,
                     LarguraQuantidade = 18, LarguraFilPre = 3, LarguraCodPre = 5, LarguraNumIte = 5;

QString EscreveTinta(const TTintaEscolhida& T);
// False (T untouched) when the entry is not a paint entry.
bool LeTinta(const QString& Entrada, TTintaEscolhida& T);

// Raises EListaPedido when a value is longer than its field.
QString EscreveFabricacao(const TLinhaFabricacao& L);
bool LeFabricacao(const QString& Linha, TLinhaFabricacao& L);
// The production and its colorants, in order (raises as EscreveFabricacao, writing nothing).
QStringList EscreveFabricacoes(const std::vector<TLinhaFabricacao>& Linhas);

QString EscreveItemLista(const TItemListaEscolhido& I);
bool LeItemLista(const QString& Entrada, TItemListaEscolhido& I);

} // namespace ListasPedido
