#pragma once
// The dialogs the order screen's loading group opens: the DAV search, the indicator search,
// the phonetic product search, the restriction check and the price configuration's rebuild. The screen's
// operations run without widgets, so the window's library installs the dialogs here (RegistraTelasPedido);
// tests install scripted ones. A search that is not installed finds nothing.

#include <QString>
#include <functional>

struct TBuscasPedido {
    // The DAV search over the document types of Operacoes (letters); true with the chosen
    // document's key.
    std::function<bool(const QString& Operacoes, QString& CODFIL, QString& TIPPED, QString& NUMPED)>
        LocalizaDAV;
    // The indicator search: true at once when the key names an indicator, else the dialog; true
    // with the chosen key.
    std::function<bool(QString& Filial, QString& Codigo)> LocalizaIndicador;
    // The phonetic product search; the chosen reference, empty when none.
    std::function<QString()> LocalizaFonetica;
    // The restriction check of a new document's customer; true when it ended with OK.
    std::function<bool()> VerificaRestricoes;
    // Writes the price configuration of the per-user ini file again from the database.
    std::function<bool()> GeraConfiguracaoPreco;
};

TBuscasPedido& BuscasPedido();
