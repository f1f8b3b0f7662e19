#pragma once
// "Verificação de Restrições": before a new document, installations that keep their customers in
// an external register check the customer's external code against its restrictions (a
// supervisor may release a restricted customer), import a customer not yet in the partner
// registry under the branch's next code, offer to complete its data, and hand the customer to the
// document. A card swipe in the code field is collected for two seconds on the program's clock.

#include "platform/Timer.h"

#include <QString>
#include <functional>

class TCustomConnection;

struct TClienteVerificado {
    QString Filial, Codigo, Nome, Sobrenome;
    bool Importado = false; // the partner registry was opened to complete the imported data
};

// The customer the last check accepted, kept until the next one; the new document takes it.
TClienteVerificado& ClienteVerificado();

class TVerificaRestricao {
  public:
    // Db: the connection of every statement; Filial: the working branch, where customers are
    // imported.
    TVerificaRestricao(TCustomConnection* Db, const QString& Filial);

    // The supervisor prompt for a permission; true when granted. Without one nobody is released.
    std::function<bool(int Permissao)> Autoriza;
    // Opens the partner registry on an imported customer to complete its data.
    std::function<void(const QString& Filial, const QString& Codigo)> CompletaCadastro;

    // OK: true when the customer is accepted (Resultado holds it); false keeps the dialog open,
    // after its message (FocaCodigo: the code field should take the focus).
    bool Confirma(const QString& Codigo);
    TClienteVerificado Resultado;
    bool ClienteImportado = false; // the partner registry was opened to complete the data
    bool FocaCodigo = false;

    // The next code of the branch: one above its highest code, right-aligned to 6 ("     1" for
    // a branch without customers).
    QString ProximoCodigo();

    // ---- the card swipe ----
    // A character typed in the code field: false when it must not be typed (the start of a swipe,
    // or the Enter that ends one). Enter outside a swipe presses OK (OK is set).
    bool Tecla(QChar Caractere, bool& OK);
    // The swipe ended (by Enter or after two seconds): the code it gives; the name of the partner
    // with that code (empty when none) goes to Nome.
    QString FimLeitura(QString& Nome);
    bool Lendo() const { return !leitura_.isEmpty(); }
    // Called with the code read when the swipe ends on its own (timer).
    std::function<void(const QString& Codigo, const QString& Nome)> LeituraConcluida;

  private:
    bool Importa(const QString& Codigo);
    TCustomConnection* db_;
    QString filial_;
    QString leitura_;
    TTimer timer_;
};
