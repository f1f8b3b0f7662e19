#pragma once
// The dialogs and the print that the order save opens from the screen's operations, which run
// without widgets: the window's library installs them (RegistraTelasPedido), tests install
// scripted ones. What each does when nothing is installed is written beside it.

#include <QString>
#include <functional>

class TDataSet;
class TdmOrder;

// What the save tells the authorisation screen before showing it.
struct TPreparoAutorizacao {
    bool TemItemTinta = false;       // the document holds the tint product
    bool TintasJaFabricadas = false; // its bases were sent to the dispensing queue before
    bool PodeGravar = false;         // the document is editable
    bool SempreReservaTelevendas = false;
};

// The answer of the authorisation screen.
struct TRespostaAutorizacao {
    int Resultado = 1;           // 1 confirmed, 2 cancelled, 3 withdrawal, 0 not shown
    bool SolicitaRemota = false; // confirmed through "Solicitar Autorização Remota"
    bool EnviarTintas = false;   // "Enviar Tintas para Fila de Dispensa" ticked
    bool Reservar = false;       // "Reservado" ticked
    bool FabricarTintas = false; // the tint box of the screen is ticked
};

// What the print of a document needs: the report chosen and where it goes.
struct TImpressaoPedido {
    enum class TRelatorio { DAV, Orcamento, PreVenda };
    TRelatorio Relatorio = TRelatorio::DAV;
    TdmOrder* Dm = nullptr;      // header, services, suggestions, indicators, fiscal documents ...
    TDataSet* Itens = nullptr;   // the print table of the lines
    QString Modelo;              // template file chosen in the save menu (empty: the shipped layout)
    bool AlterarFormato = false; // the preview opens the designer; print, save and send disabled
    bool Direto = false;         // straight to the printers of ImpressaoAutomatica, no preview
    bool Email = false;          // the preview is set up for sending by e-mail
    QString FILCLI, CODCLI;      // the partner of the e-mail
    QString CODFIL, NUMPED;      // for the saved file's name
};

struct TDialogosGravacao {
    // The authorisation screen (modal). Not installed: confirmed with no mark.
    std::function<TRespostaAutorizacao(const TPreparoAutorizacao&)> Autorizacao;
    // The wait for a supervisor's remote approval of a stored document (modal, the screen
    // disabled meanwhile). Not installed: no wait.
    std::function<void(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED)>
        AutorizacaoRemota;
    // The reason of a lost sale (modal); true when confirmed. Not installed: true.
    std::function<bool()> VendaPerdida;
    // A supervisor grants a permission the user lacks; true when granted. Not installed: false.
    std::function<bool(int Permissao)> AutorizaSupervisor;
    // The other payment plans of a quote-only document (modal). Not installed: nothing.
    std::function<void()> SugestaoPlano;
    // Prints the document on screen (the order data module's data sets are ready). Not
    // installed: nothing is printed.
    std::function<void(const TImpressaoPedido&)> Imprime;
};

TDialogosGravacao& DialogosGravacao();
