#pragma once
// The steps of the order screen's save, apart from the operations of TfrmOrder that run them:
// the checks and state decisions inside the transaction, the writes, and what follows the
// commit. Each takes the screen and what the earlier steps decided.

#include <QString>

class TDataSet;
class TfrmOrder;

// What the checks decided for the writes and for the steps after the commit.
struct TDecisoesGravacao {
    int Resposta = 0;            // the authorisation screen: 1 confirmed, 2 cancelled, 3 withdrawal
    bool SolicitaRemota = false; // wait for a supervisor's remote approval after the commit
    bool EnviarTintas = false;   // send the tints to the dispensing queue
    bool FabricarTintas = false; // the tint box of the authorisation screen was ticked
    bool TodosConcluidos = false;
    qint64 NSU = 0; // the NSU given to the document by this save (0: none)
    // what the checks before the transaction found: the customer's kind (FLGTIP) and whether a
    // line is a quote only (delivery type 6)
    QString PessoaCliente;
    bool ApenasOrcamento = false;
};

// Refuses (business exception) a stored document whose header another workstation saved since it
// was read; locks the header's row until the transaction ends. Nothing for a new document.
void ConfereVersaoPedido(TfrmOrder& f);
QString MensagemDocumentoAlterado();
// The refusal of a lot whose stock is below what the document takes of it (the OK command's and
// the save's).
QString MensagemLoteSemEstoque();
// The document on screen differs from the stored one in what it costs or holds: its adjustment,
// freight, plan or customer, or a line added, removed or changed.
bool DocumentoAlteradoNaTela(TfrmOrder& f);
// The print-only option's refusal of a document changed on screen: nothing of it is written.
QString MensagemAlteracoesNaoGravadas(const QString& Opcao);
// Before anything of the save is written: a new line still without its product leaves the
// document; a new line that lacks a required field refuses the save (business exception) with
// the list of what each such line lacks, and the grid goes to the first of them.
void ConfereLinhasNovas(TfrmOrder& f);
// The checks of the save that need no lock and write nothing, before its transaction: the new
// lines, the price table against the customer, the delivery types and services, and a stale plan
// recalculated (refused, to be looked at before it is saved).
void VerificaConteudoGravacao(TfrmOrder& f, TDecisoesGravacao& d);
// The checks and state decisions of the save inside its transaction, in their order.
void VerificaGravacao(TfrmOrder& f, TDecisoesGravacao& d);
// The writes of the save after the checks.
void PersisteGravacao(TfrmOrder& f, TDecisoesGravacao& d);
// What the seller is told once the document is stored ("DAV 00000010 gravado."), and when a
// step after the commit (print, e-mail ...) failed although the document is stored.
QString MensagemDocumentoGravado(const QString& TIPPED, const QString& NUMPED);
QString MensagemFalhaAposGravacao(const QString& Gravado, const QString& Erro);
// After the commit: the document read again, the remote approval wait, tints, print, marks.
void AposGravacao(TfrmOrder& f, const TDecisoesGravacao& d, const QString& CODFIL, const QString& TIPPED,
                  const QString& NUMPED);

// The print of the document on screen from the print table Itens: Tipo 1 the DAV or quote
// layout of the save option, 2 the pre-sale (approved, and locked once printed); then the
// screen takes the printed quote's state when the stored mark says so.
void ImprimeDocumento(TfrmOrder& f, TDataSet& Itens, int Tipo, bool AlterarFormato);

// The save options of the OK menu (0 to 18): print only, and the print mode they set.
bool SomenteImpressaoOpcao(int Opcao);
int ModoImpressaoOpcao(int Opcao);
// The options that print after a save or on the print-only path.
bool OpcaoImprime(int Opcao);
