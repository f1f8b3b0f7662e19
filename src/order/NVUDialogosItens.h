#pragma once
// The look-up dialogs the order screen's item entry calls, reached without the widgets: the
// window's layer registers the real dialogs here, the tests their scripted answers. What is
// not registered answers as its dialog would without a choice the user has to make: the
// reference and the lot resolve a single direct hit, the grade choice and the product search
// choose nothing, the permission prompt grants what the session grants and is cancelled
// otherwise.

#include "lookups/NVULCLOT.h"

#include <QString>
#include <QStringList>
#include <functional>

class TCustomConnection;

// What the reference search chose: the grade reference (in and out), the product's picture
// and, for a lot product, the lot marked in its lot panel.
struct TEscolhaReferencia {
    QString RefPro, Imagem;
    QString NumeroLote, FilialFornecedor, CodigoFornecedor, FilialReserva;
};
struct TPedidoReferencia {
    double Quantidade = 0;
    QString FilialEstoque, FilPre, CodPre, FilPgt, CodPgt;
    bool Tinta = false;
    bool AvisaNaoEncontrado = false;
};

// The lot search: the product, the lot number typed (empty: all of the product), the
// supplier filter; out: the lot chosen (TLoteEscolhido of the lot search, NumLot empty: nothing
// chosen).
struct TPedidoLote {
    QString FILMAT, CODMAT;
    int CODCOR = 0, CODTAM = 0;
    QString NumeroLote, FLGPON, FilialFornecedor, CodigoFornecedor;
    bool SoEstoquesAtivos = false;
};

// The grade search's multiple choice: references and quantity texts in parallel.
struct TPedidoGrade {
    QString QuantidadePadrao;
    QString FilialEstoque, FilPre, CodPre, FilPgt, CodPgt;
    QString NumeroLote;
};

// Answers of the permission prompt.
enum TRespostaAutoriza : int { raConcedida = 0, raRecusada = 1, raCancelada = 2 };

struct TDialogosItens {
    // 1 when one grade item was chosen (Escolha.RefPro then holds its reference), else 0.
    std::function<int(TCustomConnection* Db, TEscolhaReferencia& Escolha, const TPedidoReferencia& Pedido)>
        LocalizaReferencia;
    std::function<bool(TCustomConnection* Db, const TPedidoLote& Pedido, TLoteEscolhido& Lote)> LocalizaLote;
    std::function<bool(const TPedidoGrade& Pedido, QStringList& Referencias, QStringList& Quantidades)>
        SelecionaItens;
    // The permission prompt with the label "Supervisor" or "Usuário".
    std::function<TRespostaAutoriza(int Permissao, bool Supervisor)> Autoriza;
};

// The process-wide registrations (empty until the window's layer or a test fills them).
TDialogosItens& DialogosItens();

// The answers without a dialog, used where nothing is registered.
int LocalizaReferenciaDireta(TCustomConnection* Db, TEscolhaReferencia& Escolha,
                             const TPedidoReferencia& Pedido);
bool LocalizaLoteDireto(TCustomConnection* Db, const TPedidoLote& Pedido, TLoteEscolhido& Lote);

// Calls the registered dialog, or the answer without one. Concedida: the session already
// grants the permission (the prompt is not shown).
int BuscaReferencia(TCustomConnection* Db, TEscolhaReferencia& Escolha, const TPedidoReferencia& Pedido);
bool BuscaLote(TCustomConnection* Db, const TPedidoLote& Pedido, TLoteEscolhido& Lote);
bool EscolheItensGrade(const TPedidoGrade& Pedido, QStringList& Referencias, QStringList& Quantidades);
TRespostaAutoriza PedeAutorizacao(int Permissao, bool Supervisor, bool Concedida);
