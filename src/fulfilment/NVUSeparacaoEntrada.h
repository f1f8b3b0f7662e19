#pragma once
// What a barcode scanner (a keyboard that types the code and Enter) writes into the scan field of
// the goods separation: the document keys read by position, the edit masks of the document
// entries, the commands and the product counts ("3X<code>", "F2X<code>" ...).

#include <QString>

enum class TDocumentoSeparacao { Nenhum, Nota, Pedido, Reposicao };

// The edit mask of a document's entry: invoice branch, series, ECF and number; order branch,
// type and number; replenishment branch and number. The literals are not part of the text.
QString MascaraDocumento(TDocumentoSeparacao Documento);

// The document a quick-load key of the scan field names (F7 "N", F8 "P", F9 "T").
QChar LetraDocumento(TDocumentoSeparacao Documento);

// Keys read by position from the entry's text (literals left out).
struct TChaveNota {
    QString Filial, Serie, Ecf, Numero; // positions 1-3, 4-5, 6-8, 9-14
};
struct TChavePedido {
    QString Filial, Tipo, Numero; // positions 1-3, 4, 5-12 of the trimmed text
};
struct TChaveReposicao {
    QString Filial, Numero; // positions 1-3, 4-11
};
TChaveNota LeChaveNota(const QString& Texto);
TChavePedido LeChavePedido(const QString& Texto);
TChaveReposicao LeChaveReposicao(const QString& Texto);

// What a text typed without a document key pending asks for.
enum class TComandoSeparacao {
    Salva,         // "C"
    Nada,          // "D"
    Cancela,       // "A"
    Reconta,       // "R"
    Imprime,       // "I", only while label printing is configured
    Identificacao, // "U" followed by the user's external code
    Produto        // anything else: a product count
};
TComandoSeparacao LeComando(const QString& Texto, bool ImprimeEtiqueta);

// A product count: the quantity before the first separator ("X", then "x", then "*"), the code
// after it; without a separator one unit of the whole text. With the counted quantities shown
// (ContagemVisivel), "F" before the quantity declares it missing: the quantity comes negative.
// A quantity that is not an integer counts as 0.
struct TContagemLida {
    int Quantidade = 1;
    QString Codigo;
    bool Falta = false;
};
TContagemLida LeContagem(const QString& Texto, bool ContagemVisivel);

// The exported text file of an order: the folder part of the branch's order path (up to its
// last separator, "\\" read as "/"), then "UNIDAD" and the price table's control code as a
// sub-folder when there is one, then the order number and ".txt". Empty when the folder is not
// absolute or a part would leave it.
QString CaminhoArquivoPedido(const QString& PATPED, const QString& CODCTR, const QString& NumPed);
