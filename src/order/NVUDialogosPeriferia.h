#pragma once
// The dialogs that the order screen's periphery opens: the gift-list search, the prescription
// register, the doctors' search, the product suggestion and the wholesale grid. The screen's
// operations run without widgets, so the program installs the real dialogs here; tests install
// scripted ones. A dialog that is not installed chooses nothing.

#include <QString>
#include <QStringList>
#include <functional>

class TSugestaoProdutos;
class TDigitacaoAtacado;

// A stored prescription as the register gives it back.
struct TReceitaEscolhida {
    QString NUMRCT;         // the number registered (a new prescription) or typed
    QString FILRCT, SEQRCT; // its key in TT_RCT; empty when none was found or registered
    QString NOMPAC;         // the patient
};

// The doctor chosen in the doctors' search.
struct TMedicoEscolhido {
    QString CODCRM; // registry number with its state, as the search shows it
    QString NOMDOU, SEQUEN, CODFIL;
};

struct TDialogosPeriferia {
    // The gift-list search: one text per chosen list item, "REFPRO;CODFIL;SEQUEN;NUMITE;QTD;"
    // (QTD never above what is left on the list item). Not installed: nothing chosen.
    std::function<QStringList()> SelecionaItensLista;
    // The prescription register: the prescription numbered Numero (registering a new one when
    // none is found); Retida: the product needs a retained prescription. Not installed: none.
    std::function<TReceitaEscolhida(bool Retida, const QString& Numero)> LocalizaReceita;
    // The doctors' search; true with the chosen doctor. Not installed: none chosen.
    std::function<bool(TMedicoEscolhido& Medico)> LocalizaMedico;
    // The product suggestion's window over the list its rules built (modal); true when it
    // closed with OK. Not installed: nothing shown, nothing chosen.
    std::function<bool(TSugestaoProdutos& Sugestao)> MostraSugestao;
    // The wholesale grid's window over the product its rules found (modal); true when OK
    // collected at least one quantity. Not installed: cancelled.
    std::function<bool(TDigitacaoAtacado& Atacado)> MostraDigitacaoAtacado;
};

TDialogosPeriferia& DialogosPeriferia();
