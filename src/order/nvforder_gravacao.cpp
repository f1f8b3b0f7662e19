// The order screen's save: the OK command and its options, the frame of the save's one
// transaction, the checks and state decisions that run inside it, and the writes that follow
// the persistence step (special orders, tasks, lost sales, NSU, withdrawal).
//
// Everything between the start of the transaction and its commit is all or nothing: a check that
// refuses raises the business exception (TNorvelException, an empty message is a silent stop
// after a question the user already answered), any failure rolls the whole save back and the
// cached rows keep their edits, so a retry sends the same statements again. A document that
// another workstation saved since it was read is refused before anything is written.

#include "business/NVUNorvelException.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUEnumeradores.h"
#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "order/NVUValoresGravados.h"
#include "order/NVUDialogosGravacao.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVUGravacaoPedido.h"
#include "order/NVULeiturasJuntas.h"
#include "order/nvforder.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "shell/NVUSessao.h"

#include <QScopeGuard>
#include <QSet>
#include <cmath>
#include <map>
#include <tuple>

using EdicaoCampos::Define;
using EdicaoCampos::Edita;

namespace {
constexpr auto Txt = &EdicaoCampos::Texto;
}

namespace {

// Label shared by the log entries of GravaOrcamento and of the two check functions and
// PersisteGravacao below, so their numbers read as one trail from "1" to "46". The last number
// logged tells how far a save got before it stopped.
const QString kGrava = QStringLiteral("GravaOrcamento");

// A closed dataset and a missing field both count as null, so callers can ask about queries that
// may not be open without testing for that first.
bool Nulo(const TDataSet& ds, const char* campo) {
    const TField* f = ds.Active() ? ds.FindField(QLatin1String(campo)) : nullptr;
    return !f || f->IsNull();
}
// Closed, missing and null all read as 0.0, so a test such as "QTDORI is zero" also catches a line
// where the field was left blank. The amounts come back unrounded; most comparisons below round
// them to 2 or 4 decimals first.
double Num(const TDataSet& ds, const char* campo) {
    const TField* f = ds.Active() ? ds.FindField(QLatin1String(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}
// Throws on each call, so code after a Recusa runs only when its check passed. With an empty text
// GravaOrcamento still rolls back and sets GravacaoRecusada, but shows no message.
void Recusa(const QString& Mensagem) {
    throw TNorvelException(Mensagem);
}

// Shows a page and focuses a control before a refusal that sends the user there.
void MostraCampo(TfrmOrder& f, const QString& Pagina, const QString& Controle = QString()) {
    // The page is activated before PodeFocar is asked, so the question concerns a control whose
    // page is already in front. Without a control name only the page changes.
    f.Tela.AtivaPagina(Pagina);
    if (!Controle.isEmpty() && f.Tela.PodeFocar(Controle)) f.Tela.Foca(Controle);
}

// Goes through every line with the grid frozen and the field-changed rule detached, and comes
// back to the line it started on, also when the work fails.
template <typename F> void PorItem(TfrmOrder& f, F&& Acao) {
    // The callback returns true to go on and false to stop at the current line. On a closed or
    // empty query it is not called at all, so flags set before the pass keep their starting
    // values; callers that need at least one line track that themselves, as with "algum".
    TDataSet& i = f.dm.qr_Item;
    if (!i.Active()) return;
    TControlesDesligados controles(i);
    TCampoAlteradoDesligado campo(f);
    const TBookmark marca = i.GetBookmark();
    // Declared after the two guards, so it is destroyed before them: the move back to the starting
    // line happens while the grid is still frozen and the field-changed rule still detached. Being
    // a destructor, it also runs when a callback leaves through Recusa.
    struct Volta {
        TDataSet& i;
        TBookmark m;
        ~Volta() {
            if (!i.BookmarkValid(m)) return;
            try {
                // An exception leaving a destructor would end the program, above all while another
                // one is already on its way up, so a failed move back is swallowed and the
                // original error survives.
                i.GotoBookmark(m);
            } catch (...) {
            }
        }
    } volta{i, marca};
    for (i.First(); !i.Eof(); i.Next())
        if (!Acao(i)) break;
}

// Writes a line's state, whose field is read-only on screen.
void DefineEstadoItem(TDataSet& i, const QString& Estado) {
    // Leaves the row in edit; the caller has to post it.
    Edita(i);
    Define(i, "FLGEST", Estado);
}

// ---- the save's options ----

struct TOpcao {
    // The number is what OpcaoSalvar holds. Modo is copied to ModoImpressao when the option is
    // chosen, and a null Tipo keeps the option away from GravaOrcamento.
    int Opcao;
    const char* Item;
    QChar Tipo; // "O", "S", "P"; null: print only
    int Modo;
};
// Item names are not unique: "MenuItemSalvaDAVImprimeDiretamente" is option 3 when clicked itself
// and option 13 when a template under it is clicked. That is why there are two lookups by name,
// each confined to its own range of numbers, and why 11 to 16 must stay reserved for templates.
const TOpcao kOpcoes[] = {
    {1, "MenuItemSalvaDAV", u'O', 0},
    {2, "MenuItemDAVNaoFiscal", u'O', 1},
    {3, "MenuItemSalvaDAVImprimeDiretamente", u'O', 1},
    {4, "MenuItemSomenteImprimirNaoFiscal", QChar(), 1},
    {5, "MenuItemSalvaDAVOS", u'S', 0},
    {6, "MenuItemDAVOSNaoFiscal", u'S', 1},
    {7, "MenuItemSomenteImprimirDAVOSNaoFiscal", QChar(), 1},
    {8, "MenuItemSalvaPreVenda", u'P', 0},
    {9, "MenuItemSalvaPreVendaImprime", u'P', 2},
    {10, "MenuItemSalvareEnviarPadrao", u'O', 1},
    // template items, by the item they hang under
    {11, "MenuItemSalvaDAVImprime", u'O', 1},
    {12, "MenuItemSomenteImprimirDAV", QChar(), 1},
    {13, "MenuItemSalvaDAVImprimeDiretamente", u'O', 1},
    {14, "MenuItemSalvaDAVOSImprime", u'S', 1},
    {15, "MenuItemSomenteImprimirDAVOS", QChar(), 1},
    {16, "MenuItemSalvareEnviarDAV", u'O', 1},
    {17, "MenuItemSalvaImprimeOrdemTingimento", u'O', 1},
    {18, "MenuItemImprimeOrdemTingimento", QChar(), 1},
};

// Returns null for a number outside the table, such as the 0 that OpcaoSalvar holds while nothing
// has been chosen.
const TOpcao* Opcao(int Numero) {
    for (const TOpcao& o : kOpcoes)
        if (o.Opcao == Numero) return &o;
    return nullptr;
}

// The option of a menu item (not a template item); -1 for none.
int OpcaoDoItem(const QString& Item) {
    // Skipping 11 to 16 makes a direct click on the shared name give 3 and not 13. Names are
    // compared without regard to case.
    for (const TOpcao& o : kOpcoes)
        if ((o.Opcao < 11 || o.Opcao > 16) && Item.compare(QLatin1String(o.Item), Qt::CaseInsensitive) == 0)
            return o.Opcao;
    return -1;
}

// The option of a template item by the item it hangs under; 0 for any other parent.
int OpcaoDoModelo(const QString& Pai) {
    // Looks only at 11 to 16 and uses the table entry without a null test, so the table must keep
    // a row for each of these six numbers.
    for (int n = 11; n <= 16; ++n)
        if (Pai.compare(QLatin1String(Opcao(n)->Item), Qt::CaseInsensitive) == 0) return n;
    return 0;
}

// The template the menu remembers (the last one chosen).
QString& UltimoModelo() {
    // Static, so it outlives the screen and is shared by all order screens of the process. A later
    // plain OK with a template option still selected picks the same template again.
    static QString m;
    return m;
}

// Blank text is not accepted; surrounding spaces are ignored, so "2 " passes as "2".
bool TipoEntregaPreVenda(const QString& Tipo) {
    const QString t = Tipo.trimmed();
    return t == QLatin1String("0") || t == QLatin1String("2") || t == QLatin1String("3");
}

} // namespace

// An unknown number counts as print only, so that an unset option never starts a save: 4 gives
// true, 1 gives false and 0 gives true. The parameter hides the lookup function of the same name,
// hence the leading "::".
bool SomenteImpressaoOpcao(int Opcao) {
    const TOpcao* o = ::Opcao(Opcao);
    return !o || o->Tipo.isNull();
}

// An unknown number gives 0, the same value as the plain save options 1, 5 and 8.
int ModoImpressaoOpcao(int Opcao) {
    const TOpcao* o = ::Opcao(Opcao);
    return o ? o->Modo : 0;
}

// ---- the command ----

void TfrmOrder::btnOkClick(const QString& Sender) {
    // The click goes through stages: lot stock, choice of the option, template path, pre-sale
    // rule, print mode, then either printing or saving. A stage that refuses returns before
    // BtnDesfazClick at the end, so the document stays on screen.
    TDataSet& p = dm.qr_Pedido;
    // the lines of the same grade item ask whether it is a kit once
    QHash<QString, bool> kits;
    // Puts back the earlier pointer on each way out, exceptions included. Without it FKitsLidos
    // would go on pointing at the local table after the click had ended.
    struct TKitsDoOk {
        TfrmOrder& f;
        QHash<QString, bool>* antes;
        ~TKitsDoOk() { f.FKitsLidos = antes; }
    } kitsDoOk{*this, FKitsLidos};
    FKitsLidos = &kits;
    // An early look, made before an option is chosen or a field changed. Stock can still move
    // before the save, so ConfereLotesNaGravacao compares the balances again inside the
    // transaction.
    if (ExisteLoteSemEstoque()) {
        Mensagem(MensagemLoteSemEstoque(), QStringLiteral("Erro"), 0);
        return;
    }
    GravaLogPedido(QStringLiteral("btnOkClick"), QStringLiteral("Pedido: ") + Txt(p, "CODFIL") +
                                                     QStringLiteral(" | ") + Txt(p, "TIPPED") +
                                                     QStringLiteral(" | ") + Txt(p, "NUMPED"));
    ed_PlacasExit();
    // Cleared on each click because only options 11 to 16 fill it; a path left from an earlier
    // click would otherwise stay set for an option that has no template.
    FArquivoDAV.clear();

    // the option: a template item comes as "parent item|file"
    const TSessao& s = *Sessao;
    QString modelo;
    // "MenuItemSalvareEnviarDAV|Modelo1" splits into the parent item, which gives option 16, and
    // the template "Modelo1". A sender without a bar is either the OK button or a plain menu item.
    const int barra = Sender.indexOf(QLatin1Char('|'));
    if (Sender.isEmpty() || Sender == QLatin1String("btnOk")) {
        // A plain OK keeps the option used before and picks one only when there is none. The order
        // is DAV, DAV-OS, pre-sale, and a candidate needs its availability flag, its letter in
        // OperacoesDisp and a visible menu item. If none fits, the option stays 0 and the click
        // takes the print-only path.
        if (OpcaoSalvar == 0) {
            const QString ops = s.OperacoesDisp;
            if (SalvaDAVDisponivel && ops.contains(QLatin1Char('O')) &&
                Tela.Visivel(QStringLiteral("MenuItemSalvaDAV")))
                OpcaoSalvar = 1;
            else if (SalvaDAVOSDisponivel && ops.contains(QLatin1Char('S')) &&
                     Tela.Visivel(QStringLiteral("MenuItemSalvaDAVOS")))
                OpcaoSalvar = 5;
            else if (SalvaPreVendaDisponivel && ops.contains(QLatin1Char('P')) &&
                     Tela.Visivel(QStringLiteral("MenuItemSalvaPreVenda")))
                OpcaoSalvar = 8;
        }
        modelo = UltimoModelo();
    } else if (barra >= 0) {
        modelo = Sender.mid(barra + 1);
        UltimoModelo() = modelo;
        // A parent outside the template range returns 0 and leaves OpcaoSalvar as it was, while
        // the template itself has already been remembered.
        if (const int o = OpcaoDoModelo(Sender.left(barra))) OpcaoSalvar = o;
    } else {
        const int o = OpcaoDoItem(Sender);
        if (o < 0) {
            Mensagem(QStringLiteral("Opção de menu não encontrada."), QStringLiteral("Erro"), 0);
            return;
        }
        OpcaoSalvar = o;
    }

    // Template options need the preference switched on, except 16, which goes ahead without it.
    // The return comes before the document is touched, although OpcaoSalvar already holds the
    // chosen number.
    if (OpcaoSalvar >= 11 && OpcaoSalvar <= 16) {
        if (OpcaoSalvar != 16 && !Tela.Preferencia(QStringLiteral("miDavConfiguravel"))) {
            Mensagem(
                QStringLiteral("Personalização de DAV não fiscal está desativada.\r\n"
                               "Preferências -> Pedidos -> Personalizar Formato de DAV em Impressora não "
                               "Fiscal"),
                QStringLiteral("Informação"), 2);
            return;
        }
        // Builds the template path. A folder "C:\Rel" and a menu text "&Modelo1" give
        // "C:\Rel\ORCAMENT\Modelo1": the separator is added only when missing, and the "&" that
        // marks a menu shortcut key is no part of the file name. An empty RBPATH leaves the
        // relative path "ORCAMENT\Modelo1".
        QString pasta = Txt(dm.qr_CFG, "RBPATH");
        if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('\\')) && !pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('\\');
        FArquivoDAV = pasta + QStringLiteral("ORCAMENT\\") + QString(modelo).remove(QLatin1Char('&'));
    }

    // a pre-sale takes only the delivery types the checkout hands over at once
    if ((OpcaoSalvar == 8 || OpcaoSalvar == 9) && Tela.Visivel(QStringLiteral("pnEnt"))) {
        // The first line that breaks the rule ends the pass with valido false. The telesales box
        // and the header's type are tested together with each line's type, so one line of type "5"
        // is enough to refuse, whatever the header says.
        bool valido = true;
        PorItem(*this, [&](TDataSet& i) {
            valido = !Tela.Marcado(QStringLiteral("ck_Televendas")) &&
                     TipoEntregaPreVenda(Txt(p, "TIPENT")) && TipoEntregaPreVenda(Txt(i, "TIPENT"));
            return valido;
        });
        if (!valido) {
            Mensagem(
                QStringLiteral("Para gravar uma Pré-venda informe somente os seguintes tipos de entrega:\r\n"
                               "- Cliente Leva\r\n- Retira no Depósito\r\n- Loja Entrega (Sem Televendas)"),
                QStringLiteral("Aviso"), 1);
            return;
        }
    }

    ModoImpressao = ModoImpressaoOpcao(OpcaoSalvar);
    if (OpcaoSalvar == 17 || OpcaoSalvar == 18) {
        // Tinting options make no sense without a tint item and fall back to option 1 with mode 0.
        // This has to happen before the print-only test that follows: 18 is print only, but
        // without tints it becomes a plain DAV save.
        FTemItemTinta = ExisteItemTinta();
        if (!FTemItemTinta) {
            OpcaoSalvar = 1;
            ModoImpressao = 0;
        }
    }

    if (SomenteImpressaoOpcao(OpcaoSalvar)) {
        GravaLogPedido(QStringLiteral("btnOkClick"), QStringLiteral("4"));
        const bool impresso = SomenteImpressao(false);
        GravaLogPedido(QStringLiteral("btnOkClick"), QStringLiteral("5"));
        // a refusal, or changes that were not saved, stay on screen as the seller left them
        if (!impresso) return;
    } else {
        // Tested before the header is edited, so a withdrawn document is not even put in edit
        // mode.
        if (Txt(p, "FLGEST") == QLatin1String("C")) {
            Mensagem(QStringLiteral("Não é permitido gravar uma DAV/Pré-venda após sua desistência."),
                     QStringLiteral("Aviso"), 1);
            return;
        }
        Edita(p);
        // Derives the three type fields from the option. Option 14 with PossuiDAVOS gives PREDAV
        // "D" and TIPPED "S"; without that right the same option falls back to TIPPED "O". Options
        // 8 and 9 give "P" in both fields. TIPPED is part of the key, which is why
        // ConfereVersaoPedido looks the stored row up by the old values.
        const bool preVenda = OpcaoSalvar == 8 || OpcaoSalvar == 9;
        const bool os = (OpcaoSalvar == 5 || OpcaoSalvar == 6 || OpcaoSalvar == 14) && s.PossuiDAVOS;
        Define(p, "PREDAV", preVenda ? QStringLiteral("P") : QStringLiteral("D"));
        Define(p, "TIPPED", preVenda ? QStringLiteral("P") : os ? QStringLiteral("S") : QStringLiteral("O"));
        Define(p, "DES_TIPPED",
               preVenda ? QStringLiteral("PRE-VENDA")
               : os     ? QStringLiteral("ORDEM DE SERVICO")
                        : QStringLiteral("ORCAMENTO"));
        GravaLogPedido(QStringLiteral("btnOkClick"), QStringLiteral("2"));
        GravaOrcamento();
        // A refusal comes back as a normal return with this flag set, so it has to be tested here.
        // Other failures leave GravaOrcamento as exceptions and never reach the closing below.
        if (GravacaoRecusada) {
            // the document stays as the seller left it, to be corrected and saved again
            if (p.Active() && !p.IsEmpty()) Edita(p);
            return;
        }
        GravaLogPedido(QStringLiteral("btnOkClick"), QStringLiteral("3 - Gravou Pedido."));
        GravaLogPedido(QStringLiteral("BtnDesfaz"), QStringLiteral("****** FECHOU ******"));
    }
    // Reached only after a completed print or a completed save.
    BtnDesfazClick(QStringLiteral("btnOk"));
}

// ---- the save ----

void TfrmOrder::GravaOrcamento() {
    // Pending edits are posted and the content checks run first, without a transaction. Inside it
    // the order is number, version, checks with their dialogs, lots, writes, withdrawal, commit.
    // What follows the commit can no longer undo the save.
    TDataSet& p = dm.qr_Pedido;
    GravaLogPedido(kGrava, QStringLiteral("1"));
    // Reset so that the answer given in an earlier attempt does not reserve lines in this one;
    // VerificaGravacao sets it again from the authorisation answer.
    FReservarItens = false;
    // Rows still being edited are posted first, since the checks walk these datasets and have to
    // see what was just typed.
    if (dm.qr_SrvAdicionais.Active() && dm.qr_SrvAdicionais.State() != TDataSetState::dsBrowse)
        dm.qr_SrvAdicionais.Post();
    if (p.State() != TDataSetState::dsBrowse) p.Post();
    if (dm.qr_Item.Active() && dm.qr_Item.State() != TDataSetState::dsBrowse) dm.qr_Item.Post();
    GravaLogPedido(kGrava, QStringLiteral("2"));
    // before the transaction: the whole document's suggestion, when configured for the save
    SugereNaGravacao();

    // Carries what the checks find out to the later steps: the customer's kind and the quote-only
    // mark go from the content checks to VerificaGravacao, the authorisation answer goes on to
    // AposGravacao.
    TDecisoesGravacao d;
    QString CODFIL, TIPPED, NUMPED;
    GravacaoRecusada = false;
    // the lines' copies of their values as last written go back with a failed save
    const TValoresGravados gravados = GuardaValoresGravados(*this);
    // Forgets the lot needs however the save ends, so that a retry after quantities were corrected
    // is not measured against the old ones.
    const auto esqueceLotes = qScopeGuard([this] { FLotesConferidos.clear(); });
    // whether the save reached the server: a refusal before its transaction wrote nothing
    bool transacao = false;
    // Two nested tries, because an exception thrown in a handler is not seen by the other handlers
    // of the same try. The inner one turns a write conflict into a business refusal, and the outer
    // one then treats it like any other refusal.
    try {
        try {
            // the screen shows another branch's document read-only; the save itself refuses it too
            if (Txt(p, "CODFIL") != Sessao->FilialAtual && !TemPermissao(168))
                Recusa(QStringLiteral("Usuário sem permissão 168 - Acessar DAV de outra filial."));
            // what the document itself must be, read without a lock and written nowhere: a refusal
            // here (a stale plan recalculated, to be looked at) sends no transaction
            VerificaConteudoGravacao(*this, d);
            TTransactionGuard guarda(Conexao());
            // Set only once the guard exists: if starting the transaction fails, the flag stays
            // false and the handlers skip LeSignatPedido.
            transacao = true;
            // the rows' writes travel together, sent before each read and at the commit
            TEscritasAdiadas juntas(Conexao());
            // A pending number has to be filled in before the key is copied below, since the
            // copies serve the steps after the commit and the final message.
            if (NumeroPedidoPendente) PreencheNumPed();
            CODFIL = Txt(p, "CODFIL");
            TIPPED = Txt(p, "TIPPED");
            NUMPED = Txt(p, "NUMPED");
            // before any check writes: a document saved elsewhere since it was read is refused
            ConfereVersaoPedido(*this);
            VerificaGravacao(*this, d);
            // Runs after the dialogs of VerificaGravacao have been answered, so the time a user
            // spends on them does not come between this comparison and the writes.
            ConfereLotesNaGravacao();
            PersisteGravacao(*this, d);
            GravaLogPedido(kGrava, QStringLiteral("37"));
            // Done before the commit, so the withdrawal mark and the document's rows are stored
            // together or not at all.
            if (Txt(p, "FLGEST") == QLatin1String("X")) RegistraDesistencia();
            guarda.Commit();
            GravaLogPedido(kGrava, QStringLiteral("38"));
        } catch (const EConflitoEscrita&) {
            // a row of the document another workstation changed or removed after this one read it
            Recusa(MensagemDocumentoAlterado());
        }
    } catch (const TNorvelException& e) {
        // the guard has rolled the whole save back; the document stays on screen with its edits
        GravacaoRecusada = true;
        // The rollback undoes the database but not the lines' own notes of what was last written.
        // If these stayed ahead, a retry would take unsent values for stored ones.
        RestauraValoresGravados(*this, gravados);
        if (!e.Mensagem.trimmed().isEmpty()) Mensagem(e.Mensagem, QStringLiteral("Aviso"), 1);
        if (transacao) LeSignatPedido();
        return;
    } catch (...) {
        // the document stays on screen with every edit, ready for a retry
        RestauraValoresGravados(*this, gravados);
        if (p.Active() && !p.IsEmpty()) Edita(p);
        // PersisteGravacao switches this filter off to reach all service rows, and a failure after
        // that point would leave the screen showing them unfiltered.
        if (FMostraServicos && dm.qr_Servicos.Active()) dm.qr_Servicos.SetFiltered(true);
        if (transacao) LeSignatPedido();
        throw;
    }
    GravaLogPedido(kGrava, QStringLiteral("39"));
    // the document is stored: what follows (remote approval, tints, print, e-mail) may fail, and
    // then the seller is told so, never that the save failed
    const QString gravado = MensagemDocumentoGravado(TIPPED, NUMPED);
    try {
        // Answer 3 is a withdrawal, so no "gravado" message is shown for it. EAbort has its own
        // handler and ends with the plain message, as an interrupted follow-up is not reported as
        // an error; other standard exceptions add their text to the confirmation.
        AposGravacao(*this, d, CODFIL, TIPPED, NUMPED);
        if (d.Resposta != 3) Mensagem(gravado, QStringLiteral("Informação"), 2);
    } catch (const EAbort&) {
        if (d.Resposta != 3) Mensagem(gravado, QStringLiteral("Informação"), 2);
    } catch (const std::exception& e) {
        Mensagem(MensagemFalhaAposGravacao(gravado, QString::fromUtf8(e.what())), QStringLiteral("Aviso"), 1);
    }
    // A text set in the ini file for the seller, shown after each committed save, even when the
    // follow-up failed. The default is empty, which shows nothing.
    const QString aviso =
        TIniFile(ArquivoIni())
            .ReadString(QStringLiteral("Mensagem"), QStringLiteral("MensagemVendedor"), QString());
    if (!aviso.isEmpty()) Mensagem(aviso, QStringLiteral("Aviso"), 2);
    GravaLogPedido(kGrava, QStringLiteral("46"));
}

QString MensagemDocumentoGravado(const QString& TIPPED, const QString& NUMPED) {
    // The pre-sale has its own sentence because the Portuguese ending changes with gender: "P" and
    // "12 " give "Pré-Venda 12 gravada.", "S" gives "DAV-OS 12 gravado.". Any type other than
    // these two is called "DAV".
    const QString tipo = TIPPED.trimmed().toUpper();
    if (tipo == QLatin1String("P")) return QStringLiteral("Pré-Venda %1 gravada.").arg(NUMPED.trimmed());
    return QStringLiteral("%1 %2 gravado.")
        .arg(tipo == QLatin1String("S") ? QStringLiteral("DAV-OS") : QStringLiteral("DAV"), NUMPED.trimmed());
}

QString MensagemFalhaAposGravacao(const QString& Gravado, const QString& Erro) {
    return Gravado + QStringLiteral("\r\nFalha depois da gravação: ") + Erro;
}

void ConfereVersaoPedido(TfrmOrder& f) {
    // Compares the version read with the document against the one stored now. A row not yet
    // inserted has no stored version, so it passes at once, as does an empty or closed query.
    TDataSet& p = f.dm.qr_Pedido;
    if (!p.Active() || p.IsEmpty() || p.UpdateStatus() == TUpdateStatus::usInserted) return;
    // Old values, because the save may already have changed the key: a DAV opened with TIPPED "O"
    // and saved as a pre-sale carries "P" now but is still stored under "O".
    const auto antigo = [&](const char* c) { return p.FieldByName(QLatin1String(c))->OldValue().toString(); };
    // the transaction that found this version holds the row's lock until it ends: nobody can
    // have saved the document since
    TCustomConnection* c = f.Conexao();
    // The key and the transaction number together identify a check already made, so a second call
    // in the same transaction skips the read. Either one alone would not do: another document, or
    // a later transaction, needs its own look.
    const QString chave =
        antigo("CODFIL") + QLatin1Char('|') + antigo("TIPPED") + QLatin1Char('|') + antigo("NUMPED");
    const bool emTransacao = c && c->InTransaction();
    if (emTransacao && f.FVersaoConferida.first == c->TransactionNumber() &&
        f.FVersaoConferida.second == chave)
        return;
    const int armazenada = f.dm.VersaoArmazenada(antigo("CODFIL"), antigo("TIPPED"), antigo("NUMPED"));
    const QVariant lida = p.FieldByName(QStringLiteral("SIGNAT"))->OldValue();
    // Read as 7 and stored as 8 means somebody saved in between, and it is refused. A null version
    // counts as 0, and a negative stored value is refused whatever was read.
    if (armazenada < 0 || armazenada != (lida.isNull() ? 0 : lida.toInt()))
        Recusa(MensagemDocumentoAlterado());
    // Remembered only inside a transaction; outside one no lock is held, so the answer could be
    // out of date by the next call.
    if (emTransacao) f.FVersaoConferida = {c->TransactionNumber(), chave};
}

bool DocumentoAlteradoNaTela(TfrmOrder& f) {
    // Header fields are compared first and the lines are walked only when the header is unchanged,
    // stopping at the first difference.
    TDataSet& p = f.dm.qr_Pedido;
    if (!p.Active() || p.IsEmpty()) return false;
    // Numbers are compared as whole ten-thousandths, so 10 against 10.00001 is no change while 10
    // against 10.0001 is. Text is compared without surrounding spaces, and a field the query lacks
    // counts as unchanged.
    const auto mudou = [](const TDataSet& ds, const char* campo, bool numero) {
        const TField* c = ds.FindField(QLatin1String(campo));
        if (!c) return false;
        if (numero) return std::round(c->AsFloat() * 10000) != std::round(c->OldValue().toDouble() * 10000);
        return c->AsString().trimmed() != c->OldValue().toString().trimmed();
    };
    for (const char* c : {"VLRDES", "VLRFRE"})
        if (mudou(p, c, true)) return true;
    for (const char* c : {"FILPGT", "CODPGT", "FILCLI", "CODCLI"})
        if (mudou(p, c, false)) return true;
    bool alterado = false;
    PorItem(f, [&](TDataSet& i) {
        // A newly added line counts only once it has a product reference, so the blank line a grid
        // opens for typing does not mark the document as changed. A line flagged for removal
        // counts as a change by itself.
        alterado = (i.UpdateStatus() == TUpdateStatus::usInserted && !Txt(i, "REFPRO").trimmed().isEmpty()) ||
                   Txt(i, "ITEM_EXCLUIR") == QLatin1String("T") || mudou(i, "QTDITE", true) ||
                   mudou(i, "VLRITE", true) || mudou(i, "FLGEST", false);
        return !alterado;
    });
    return alterado;
}

void TfrmOrder::ConfereLotesNaGravacao() {
    // With no lots noted there is nothing to compare and no balance is read.
    if (FLotesConferidos.empty()) return;
    std::vector<TChaveSaldoLote> chaves;
    for (const TLoteConferido& l : FLotesConferidos)
        chaves.push_back(l.Chave);
    // The balances are matched with the lots by position, so the keys must be passed in the order
    // of FLotesConferidos.
    const std::vector<double> saldos = SaldosLoteTravados(Conexao(), chaves);
    // The difference is rounded to 4 decimals before the test: a balance of 2.99999 for a need of
    // 3 rounds to zero and passes, one of 2.9 gives -0.1 and is refused. An exact match passes.
    for (size_t i = 0; i < saldos.size(); ++i)
        if (ArredondaDecimais(saldos[i] - FLotesConferidos[i].Necessario, 4) < 0)
            Recusa(MensagemLoteSemEstoque());
}

QString MensagemLoteSemEstoque() {
    return QStringLiteral("Existe(m) produto(s) de Lote selecionado, com estoque inferior ao solicitado.");
}

// Used both when the version differs at the start and when a single row turns out to be changed
// during the writes, so the user reads the same text either way.
QString MensagemDocumentoAlterado() {
    return QStringLiteral(
        "Este DAV foi alterado em outra estação depois de aberto nesta e não foi gravado.\r\n"
        "Abra-o novamente para ver as alterações e refaça as suas.");
}

// ---- the checks and state decisions, in the order they run ----

void VerificaConteudoGravacao(TfrmOrder& f, TDecisoesGravacao& d) {
    // Refusals here cost no transaction, yet the cached rows may already have changed: delivery
    // types and QTDORI are adjusted along the way and stay adjusted on screen. The findings left
    // in d are used by VerificaGravacao, which relies on this having run first.
    TDataSet& p = f.dm.qr_Pedido;
    TDataSet& itens = f.dm.qr_Item;
    const TSessao& s = *Sessao;
    const auto log = [&](const char* passo) { f.GravaLogPedido(kGrava, QLatin1String(passo)); };

    ConfereLinhasNovas(f);
    // Applies to existing documents only; a new one may still be saved as a service order.
    if (!f.FNovoPedido && f.Tela.Valor(QStringLiteral("cbTipOrc")) == QLatin1String("S"))
        Recusa(QStringLiteral("Não é permitido editar uma Ordem de Serviço."));
    // every line, not only the current one, needs the right to be concluded
    if (!f.TemPermissao(218)) {
        bool conclui = false;
        PorItem(f, [&](TDataSet& i) {
            // concluding is the change to "T"; a line concluded before stays as it is
            const TField* c = i.FindField(QStringLiteral("CONCLU"));
            conclui = c && c->AsString() == QLatin1String("T") &&
                      (i.UpdateStatus() == TUpdateStatus::usInserted ||
                       c->OldValue().toString() != QLatin1String("T"));
            return !conclui;
        });
        if (conclui)
            Recusa(QStringLiteral(
                "Para concluir uma ordem de serviço, deve-se ter a permissão 218 - Concluir item "
                "de OS."));
    }

    // the price table's kind against the customer
    const TTabelaPreco tabela = f.TabelaUtilizada();
    // the customer and the table's kind read together
    std::optional<TRespostasAntecipadas> respostas(std::in_place, f.Conexao());
    {
        TLeiturasJuntas juntas(f.Conexao());
        juntas.Textos(f.dm.qr_Cliente, {{QStringLiteral("FILPAR"), Txt(p, "FILCLI")},
                                        {QStringLiteral("CODPAR"), Txt(p, "CODCLI")}});
        juntas.Acrescenta(f.ConsultaVarejo(tabela.Filial, tabela.Codigo));
        juntas.Envia();
    }
    f.dm.qr_Cliente.Close();
    f.dm.qr_Cliente.ParamByName(QStringLiteral("FILPAR"))->SetAsString(Txt(p, "FILCLI"));
    f.dm.qr_Cliente.ParamByName(QStringLiteral("CODPAR"))->SetAsString(Txt(p, "CODCLI"));
    f.dm.qr_Cliente.Open();
    const QString tipoTabela = f.VerificaVarejo(tabela.Filial, tabela.Codigo);
    // Ends the fetch-ahead here, so that later reads in this function go to the server themselves.
    respostas.reset();
    const QString pessoa = Txt(f.dm.qr_Cliente, "FLGTIP");
    d.PessoaCliente = pessoa;
    // Kinds "1" and "3" are refused for person type "0", and kind "3" also for a customer with
    // ISENTO "T"; other kinds pass. The text is collected first so that the page change and the
    // refusal are written once for all three cases.
    QString recusaTabela;
    if (tipoTabela == QLatin1String("1") && pessoa == QLatin1String("0"))
        recusaTabela = QStringLiteral("Tabela de atacado não pode ser utilizada para pessoa física.");
    else if (tipoTabela == QLatin1String("3") && pessoa == QLatin1String("0"))
        recusaTabela = QStringLiteral("Tabela de Revenda não pode ser utilizada para pessoa física.");
    else if (tipoTabela == QLatin1String("3") && Txt(f.dm.qr_Cliente, "ISENTO") == QLatin1String("T"))
        recusaTabela =
            QStringLiteral("Tabela de Revenda só pode ser utilizada para pessoa jurídica contribuinte.\r\n"
                           "(Cadastro de Parceiros -> Identificação -> Revenda - Contribuinte do ICMS)");
    if (!recusaTabela.isEmpty()) {
        MostraCampo(f, QStringLiteral("FichaDados"), QStringLiteral("cb_FilCli"));
        Recusa(recusaTabela);
    }
    // Reached only when the table suits the customer; a refusal has already led to the customer
    // field on the other page.
    f.Tela.AtivaPagina(QStringLiteral("FichaDestino"));

    // delivery types of header and lines
    if (s.UsaPAPHOTO) {
        if (itens.Active() && !itens.IsEmpty() && ArredondaDecimais(Num(itens, "QTDORI"), 4) == 0) {
            Edita(itens);
            Define(itens, "QTDORI", Num(itens, "QTDITE"));
        }
        bool algum = false, todosConcluidos = true;
        PorItem(f, [&](TDataSet& i) {
            algum = true;
            if (Txt(i, "CONCLU") == QLatin1String("F")) todosConcluidos = false;
            if (Txt(i, "TIPENT") != QLatin1String("6") && Txt(i, "TIPPRO") != QLatin1String("0") &&
                Txt(i, "CONCLU") == QLatin1String("F")) {
                Edita(i);
                Define(i, "TIPENT", QStringLiteral("6"));
                i.Post();
                if (Txt(p, "TIPENT") != QLatin1String("6")) {
                    Edita(p);
                    Define(p, "TIPENT", QStringLiteral("6"));
                }
            }
            return true;
        });
        d.TodosConcluidos = algum && todosConcluidos;
        log("3");
        if (d.TodosConcluidos) {
            bool ok = false;
            // Once all is concluded, type "6" is replaced on lines and header by the session's
            // default: "3" gives "3", while a blank or non-numeric text gives "0".
            const int padrao = s.Transportadora.trimmed().toInt(&ok);
            const QString tipo = QString::number(ok ? padrao : 0);
            PorItem(f, [&](TDataSet& i) {
                if (Txt(i, "TIPENT") == QLatin1String("6")) {
                    Edita(i);
                    Define(i, "TIPENT", tipo);
                    i.Post();
                }
                return true;
            });
            if (Txt(p, "TIPENT") == QLatin1String("6")) {
                Edita(p);
                Define(p, "TIPENT", tipo);
            }
        }
    } else {
        log("4");
        // The header follows the lines only when they agree: 0 and 0 set it to "0", 3 and 3 set it
        // to "3", 0 and 3 leave it alone. The pass stops as soon as both possibilities are ruled
        // out.
        bool todos0 = true, todos3 = true, algum = false;
        PorItem(f, [&](TDataSet& i) {
            algum = true;
            if (Txt(i, "TIPENT") != QLatin1String("0")) todos0 = false;
            if (Txt(i, "TIPENT") != QLatin1String("3")) todos3 = false;
            return todos0 || todos3;
        });
        if (algum && (todos0 || todos3)) {
            Edita(p);
            Define(p, "TIPENT", todos0 ? QStringLiteral("0") : QStringLiteral("3"));
        }
    }

    // the lines not withdrawn: quote-only lines apart, services alone
    bool apenasOrcamento = false, outroTipo = false, temServico = false, outroProduto = false;
    int servicos = 0;
    // Withdrawn lines are left out, so a cancelled item cannot make a document look mixed. A blank
    // delivery type counts for neither side, which lets it stand beside type "6".
    PorItem(f, [&](TDataSet& i) {
        if (Txt(i, "FLGEST") == QLatin1String("C")) return true;
        const QString tipo = Txt(i, "TIPENT").trimmed();
        if (tipo == QLatin1String("6"))
            apenasOrcamento = true;
        else if (!tipo.isEmpty())
            outroTipo = true;
        if (Txt(i, "TIPPRO") == QLatin1String("1")) {
            temServico = true;
            ++servicos;
        } else {
            outroProduto = true;
        }
        return true;
    });
    d.ApenasOrcamento = apenasOrcamento;
    // Under UsaPAPHOTO the mix is allowed, because the pass above itself puts "6" on the open
    // lines while concluded ones keep their type.
    if (!s.UsaPAPHOTO && apenasOrcamento && outroTipo)
        Recusa(
            QStringLiteral("O tipo de entrega deve ser exclusivamente \"Não entrega (Apenas orçamento)\" ou "
                           "demais tipos de entrega!"));
    // The service rules go from content to series to number: no other products, a series filled
    // in, the series equal to DFIL_SERRPS, then the count. With FPermiteMultServicos five services
    // pass and six are refused; without it one passes and two are refused.
    if (f.FPermiteEdtIssOrd && temServico) {
        if (outroProduto)
            Recusa(QStringLiteral(
                "Pedido com \"Serviço\" não pode conter itens do tipo \"Material e "
                "Terceirizado\".\r\nRemova os itens do tipo \"Material e Terceirizado\" do pedido "
                "e grave novamente."));
        if (Txt(p, "CODSER").trimmed().isEmpty()) {
            f.Tela.AtivaPagina(QStringLiteral("FichaDados"));
            Recusa(QStringLiteral(
                "Pedido com \"Serviço\" deve-se informar a Série de RPS na Guia \"Geral\". \r\n"
                "Corrija a informação e grave novamente."));
        }
        if (Txt(p, "CODSER").trimmed() != Txt(p, "DFIL_SERRPS").trimmed())
            Recusa(QStringLiteral(
                "Pedido com \"Serviço\" deve ser informado a Série de RPS definida em \"NVConfig "
                ">>> Outros >>> Filiais >>> Séries Padrão >>> Para RPS\". \r\nCorrija a informação "
                "e grave novamente."));
        if (f.FPermiteMultServicos && servicos >= 6)
            Recusa(QStringLiteral(
                "Pedido com deve contem no máximo 5 Serviços. \r\nCorrija a informação e grave "
                "novamente."));
        if (!f.FPermiteMultServicos && servicos >= 2)
            Recusa(QStringLiteral(
                "Pedido com mais de 1 Serviço não é permitido. \r\nCorrija a informação e grave "
                "novamente."));
    }

    // a stale plan is computed again and shown before it is saved
    if (f.FRecalcularPlano) {
        f.CalculaPlano();
        f.CalculaImpostosComTotais(&p, &itens, true, &f.dm.qr_Plano);
        Recusa(QStringLiteral("Os dados do Plano de Pagamento e Impostos estavam desatualizados e foram "
                              "recalculados. Confira se estão corretos e grave novamente."));
    }
}

void VerificaGravacao(TfrmOrder& f, TDecisoesGravacao& d) {
    // Runs inside the transaction and mixes checks, dialogs and state changes in a fixed order:
    // values first, then the questions, then the line states that depend on the answers. The
    // changes go to the cached rows, and PersisteGravacao sends the lines and the header later.
    TDataSet& p = f.dm.qr_Pedido;
    const TSessao& s = *Sessao;
    const auto log = [&](const char* passo) { f.GravaLogPedido(kGrava, QLatin1String(passo)); };
    const QString& pessoa = d.PessoaCliente;
    const bool apenasOrcamento = d.ApenasOrcamento;

    bool impostos = true;
    f.CheckPedido(impostos);

    // categories of the price table and of the plan
    TDataSet& tab = f.dm.qr_TabPre;
    // The loaded price table is judged only if it is the one the header names; a row left over
    // from another choice is ignored.
    if (tab.Active() && !tab.IsEmpty() && Txt(tab, "CODFIL") == Txt(p, "FILPRE") &&
        Txt(tab, "CODPRE") == Txt(p, "CODPRE")) {
        // A null category accepts any customer, a filled one must match exactly. With CATEG1 "A"
        // and TPRCT1 "B" the save is refused, even if the other two categories fit.
        for (const auto& [categ, cliente] :
             {std::pair{"CATEG1", "TPRCT1"}, {"CATEG2", "TPRCT2"}, {"CATEG3", "TPRCT3"}})
            if (!Nulo(tab, categ) && Txt(tab, categ) != Txt(p, cliente))
                Recusa(QStringLiteral("A tabela de preços ") + Txt(tab, "DESPRE") +
                       QStringLiteral(
                           " selecionada, não pode ser usada para esta categoria de cliente. Verifique."));
    }
    // Same rule as for the price table, with the PLACT fields on the customer's side.
    TDataSet& plano = f.dm.qr_Plano;
    if (plano.Active() && !plano.IsEmpty())
        for (const auto& [categ, cliente] :
             {std::pair{"CATEG1", "PLACT1"}, {"CATEG2", "PLACT2"}, {"CATEG3", "PLACT3"}})
            if (!Nulo(plano, categ) && Txt(plano, categ) != Txt(p, cliente))
                Recusa(QStringLiteral("O plano de pagamento ") + Txt(plano, "DESPGT") +
                       QStringLiteral(
                           " selecionado, não pode ser usado para esta categoria de cliente. Verifique."));
    if (f.Tela.Visivel(QStringLiteral("cb_TabPre")) && f.Tela.Texto(QStringLiteral("cb_TabPre")).isEmpty())
        Recusa(QStringLiteral("Informe a Tabela de Preços."));

    // instalments and totals
    if (!f.FMostraServicos) {
        const double total = ArredondaDecimais(f.SomaParcelas().Total, 2);
        const double vlrtot = ArredondaDecimais(Num(p, "VLRTOT"), 2);
        // Both sums are already rounded to cents; the 0.001 only absorbs what binary fractions
        // leave over. 100.00 against 100.01 is refused. A document that cannot be edited is let
        // through, as its instalments could not be corrected here anyway.
        if (std::abs(total - vlrtot) > 0.001 && f.FPedidoEditavel)
            Recusa(QStringLiteral("Valor do Parcelamento(R$ ") +
                   FormatFloat(QStringLiteral("#,##0.00"), total) +
                   QStringLiteral(") difere do Total de Itens + Frete + Desconto/Acréscimo(R$ ") +
                   FormatFloat(QStringLiteral("#,##0.00"), vlrtot) + QStringLiteral(")."));
    }
    QString mensagemTotais;
    if (!f.ConfereTotais(mensagemTotais)) Recusa(mensagemTotais);

    // a changed price table and controlled lines need a supervisor
    const auto supervisor = [](int permissao) {
        const auto& a = DialogosGravacao().AutorizaSupervisor;
        return a && a(permissao);
    };
    // The permission is asked first, so the supervisor dialog opens only for users who lack it and
    // only if the table differs from the one noted at the start. The refusal is silent because the
    // user has just answered that dialog.
    if (Txt(p, "FILPRE") + Txt(p, "CODPRE") != f.FTabelaInicial.Filial + f.FTabelaInicial.Codigo &&
        !f.TemPermissao(180) && !supervisor(180))
        Recusa(QString());
    bool controlado = false;
    // One controlled line is enough to need permission 208, so the pass stops there.
    PorItem(f, [&](TDataSet& i) {
        controlado = Txt(i, "CONTRO") == QLatin1String("T");
        return !controlado;
    });
    if (controlado && !f.TemPermissao(208) && !supervisor(208)) Recusa(QString());

    log("5");
    if (f.QuantidadeTotalObrigatoria) {
        const QString digitada = f.Tela.Texto(QStringLiteral("qtdItems")).trimmed();
        if (digitada.isEmpty()) {
            MostraCampo(f, QStringLiteral("FichaOutros"), QStringLiteral("qtdItems"));
            Recusa(QStringLiteral("Informe a quantidade total de itens do Orçamento."));
        }
        log("6");
        double soma = 0;
        PorItem(f, [&](TDataSet& i) {
            if (Txt(i, "FLGEST") != QLatin1String("C")) soma += Num(i, "QTDITE");
            return true;
        });
        log("7");
        bool inteiro = false;
        const int quantidade = digitada.toInt(&inteiro);
        // The typed total must be a whole number equal to the sum of the lines not withdrawn: 2
        // and 3 with a withdrawn 4 need "5". Lines adding up to 2.5 can match no entry. The small
        // tolerance covers sums of fractional quantities.
        if (!inteiro || std::abs(quantidade - soma) > 0.00005) {
            MostraCampo(f, QStringLiteral("FichaOutros"), QStringLiteral("qtdItems"));
            Recusa(QStringLiteral("A quantidade total de itens do Orçamento não confere."));
        }
    }

    // the fiscal-coupon series cannot leave the store with the goods later
    log("8");
    const bool televendas = Txt(p, "TELEVE") == QLatin1String("T");
    const bool entregaCF = Txt(f.dm.qr_CFG, "ENTREGA_CF") != QLatin1String("F");
    // Types "5" and "7" are always meant; "2" only for a telesales document or when ENTREGA_CF is
    // "F". Any other setting, blank included, leaves an ordinary "2" free.
    const auto entrega = [&](const QString& tipo) {
        return tipo == QLatin1String("5") || tipo == QLatin1String("7") ||
               (tipo == QLatin1String("2") && (televendas || !entregaCF));
    };
    bool marcaEntrega = false, marcaRetira = false;
    PorItem(f, [&](TDataSet& i) {
        const QString tipo = Txt(i, "TIPENT").trimmed();
        // Both marks are rewritten for each line, so the pass must stop at the first hit; going on
        // would let the next line erase it.
        marcaEntrega = entrega(tipo);
        marcaRetira =
            tipo == QLatin1String("3") && Txt(f.dm.qr_CFG, "BLQ_CF_RETIRA_DEPOSITO") == QLatin1String("T");
        return !marcaEntrega && !marcaRetira;
    });
    log("9");
    // The header can only add the mark, never clear what a line has set.
    if (entrega(Txt(p, "TIPENT").trimmed())) marcaEntrega = true;
    log("10");
    // The content checks have already refused a mix, so what is left to change here is lines with
    // a blank type and withdrawn ones, which then agree with the rest, and the header.
    if (!s.UsaPAPHOTO && apenasOrcamento) {
        PorItem(f, [&](TDataSet& i) {
            Edita(i);
            Define(i, "TIPENT", QStringLiteral("6"));
            i.Post();
            return true;
        });
        Edita(p);
        Define(p, "TIPENT", QStringLiteral("6"));
    }
    log("10.2");

    // controlled products: the month's sales and this document within the customer's limit
    const QString clienteConsumidor = Txt(f.dm.qr_CFG, "VC_CODCLI");
    // A missing customer and the configured consumer count alike: neither can be held to a monthly
    // limit.
    const bool semCliente = Txt(p, "FILCLI").trimmed().isEmpty() || Txt(p, "CODCLI").trimmed().isEmpty() ||
                            Txt(p, "CODCLI") == clienteConsumidor;
    bool temControlado = false;
    QSet<QString> vistas;
    QString excesso;
    PorItem(f, [&](TDataSet& i) {
        if (Txt(i, "PRO_PROCON") != QLatin1String("T") || Txt(i, "FLGEST") == QLatin1String("C")) return true;
        temControlado = true;
        // Each product reference is measured once, at its first line. Without a customer no sums
        // are read; the pass only notes that a controlled product is present, and the refusal for
        // the missing customer follows after it.
        if (semCliente || vistas.contains(Txt(i, "REFPRO"))) return true;
        vistas.insert(Txt(i, "REFPRO"));
        const double mes = ArredondaDecimais(
            f.QuantidadeVendidaClienteMes(Txt(i, "FILMAT"), Txt(i, "CODMAT"), int(Num(i, "CODCOR")),
                                          int(Num(i, "CODTAM")), Txt(i, "NUMPED"), Txt(i, "TIPPED"),
                                          int(Num(i, "NUMITE"))),
            4);
        const double documento = f.QuantidadeMesmoProduto(
            Txt(i, "FILMAT"), Txt(i, "CODMAT"), int(Num(i, "CODCOR")), int(Num(i, "CODTAM")),
            Txt(i, "SEQLOT"), Txt(i, "FILLOT"), Num(i, "QTDITE"), int(Num(i, "NUMITE")),
            int(Num(i, "CODMUL")), Txt(i, "FILRES"));
        const double limite =
            pessoa == QLatin1String("0") ? Num(i, "NCM_QTDLIM_PF") : Num(i, "NCM_QTDLIM_PJ");
        // Person type "0" is held to the PF limit, others to the PJ one. Reaching the limit is
        // allowed: with a limit of 10 and 6 sold this month, 4 more pass and 5 are refused. A
        // limit left blank reads as 0, so any quantity exceeds it.
        if (limite < mes + documento) {
            const auto q = [](double v) { return FormatFloat(QStringLiteral("#,##0.00"), v); };
            excesso =
                QStringLiteral("Quantidade do produto controlada pela Polícia Federal! \r\nLimite do produto "
                               "para o cliente atingido. \r\nItem ") +
                Txt(i, "ORDITE") + QStringLiteral(" Ref.: ") + Txt(i, "REFPRO") + QStringLiteral(" - ") +
                Txt(i, "DESMAT") + QStringLiteral("\r\nQtde. Vendida no Mês: ") + q(mes) +
                QStringLiteral("\r\nQtde. na DAV: ") + q(documento) + QStringLiteral("\r\nQtde. Limite: ") +
                q(limite);
            return false;
        }
        return true;
    });
    if (!excesso.isEmpty()) Recusa(excesso);
    if (temControlado && semCliente) {
        f.Tela.AtivaPagina(QStringLiteral("FichaDados"));
        Recusa(QStringLiteral("É necessário informar o cliente para produtos controlados."));
    }

    log("11");
    const QString serie = Txt(p, "CODSER").trimmed(), modelo = Txt(p, "MODNOT").trimmed();
    if ((marcaEntrega || marcaRetira) &&
        (serie == QLatin1String("CF") || modelo == QLatin1String("65") || modelo == QLatin1String("59"))) {
        MostraCampo(f, QStringLiteral("FichaDados"), QStringLiteral("CB_SERIE"));
        // When both marks could apply, the delivery text is the one shown.
        if (marcaEntrega)
            Recusa(QStringLiteral(
                "Série: \"CF/CF-e/SAT\" inválida para os seguintes tipos de entrega:\r\n- Loja Entrega com "
                "Televendas "
                "\r\n- Venda Sob Encomenda\r\n- Entrega Futura\r\n\r\nLoja Entrega sem Televendas pode ser "
                "habilitada "
                "mediante configuração \"Permite Entrega p/ CF, NFCe ou SAT?\", localizada no Norvel Config "
                "em:\r\nVenda >>> Checkout >>> Geral (guia Opções)"));
        Recusa(QStringLiteral(
                   "Não é permitido utilizar a Série \"CF/CF-e/SAT\" em item com tipo de entrega: \r\n - ") +
               [&] {
                   // The name comes from the loaded delivery types, so the message uses the
                   // description in force; if type "3" is not among them, the text ends after the
                   // dash.
                   const TTipoEntrega* t = f.FTiposEntrega.Localiza(QStringLiteral("3"));
                   return t ? t->Descricao : QString();
               }());
    }

    log("12");
    if (modelo == QLatin1String("1")) {
        const QString cliente = Txt(p, "FILCLI").trimmed() + Txt(p, "CODCLI").trimmed();
        const QString consumidor =
            Txt(f.dm.qr_CFG, "VC_FILCLI").trimmed() + Txt(f.dm.qr_CFG, "VC_CODCLI").trimmed();
        // Model "1" needs an identified customer: both key parts present, not the configured
        // consumer, and with a document on record. The document is read last, so the simpler cases
        // cost no query.
        if (Nulo(p, "FILCLI") || Nulo(p, "CODCLI") || cliente == consumidor ||
            f.dm.DocumentoParceiro(Txt(p, "FILCLI"), Txt(p, "CODCLI")).isEmpty()) {
            MostraCampo(f, QStringLiteral("FichaDados"), QStringLiteral("cb_FilCli"));
            Recusa(QStringLiteral(
                "Para notas com série de modelo \"1\" deve-se informar um cliente com CPF válido e "
                "diferente de venda ao consumidor."));
        }
    }

    log("13");
    if (s.UsaPAPHOTO && ArredondaDecimais(Num(p, "VLRADI"), 4) > ArredondaDecimais(Num(p, "SINAL"), 4)) {
        MostraCampo(f, QStringLiteral("FichaDados"), QStringLiteral("ed_Adiantamento"));
        Recusa(QStringLiteral("O valor do adiantamento não pode ser maior que o valor da entrada."));
    }

    // reservation of the header
    Edita(p);
    // With SempreReserva on, the mark is kept as it is, except that type "6" is cleared if so
    // configured; with it off, the mark is cleared.
    if (s.SempreReserva) {
        if (Txt(p, "TIPENT") == QLatin1String("6") && s.SempreReservaExcetoApenasOrcamento)
            Define(p, "ESTA_RESERVADO", QStringLiteral("F"));
    } else {
        Define(p, "ESTA_RESERVADO", QStringLiteral("F"));
    }
    // Runs last because it overrides the rule above: with SempreReserva off and the telesales box
    // ticked, type "2" ends as "T" while type "7" stays "F".
    if (f.Tela.Marcado(QStringLiteral("ck_Televendas")) && Txt(p, "TIPENT") != QLatin1String("7"))
        Define(p, "ESTA_RESERVADO", QStringLiteral("T"));

    log("14");
    if (!f.ParcelasValidas() && f.FPedidoEditavel && !f.FDocumentoLojaOnline)
        Recusa(
            QStringLiteral("Há parcelas com data de vencimento menor que a data atual ou com o valor zerado. "
                           "Verifique!"));
    if (f.Tela.Marcado(QStringLiteral("rbEnviar"))) {
        const QString documento = f.Tela.Texto(QStringLiteral("DBDOCNFP")).trimmed();
        // ValidaDocumentoNFP returns the error text, so an empty result means valid. A blank
        // document number is not refused at this point.
        if (!documento.isEmpty() && !f.ValidaDocumentoNFP(documento).isEmpty()) {
            MostraCampo(f, QStringLiteral("FichaDados"), QStringLiteral("DBDOCNFP"));
            Recusa(QStringLiteral("Número do Documento para Nota Fiscal Paulista inválido. Verifique!"));
        }
    }

    // the tinting order
    f.FTemItemTinta = f.ExisteItemTinta();
    if (f.FTemItemTinta && f.OpcaoSalvar != 17 && f.FPedidoEditavel &&
        Mensagem(
            QStringLiteral("DAV/Pré-Venda possui produtos Tinta, deseja imprimir a Ordem de Tingimento?"),
            QStringLiteral("Aviso"), 3) == mrYes) {
        // A yes turns the running save into option 17. The mode has to be set by hand, since
        // btnOkClick derived it from the former option before the save began. TIPPED is already
        // set and does not change.
        f.OpcaoSalvar = 17;
        f.ModoImpressao = 1;
    }

    // the authorisation screen
    TPreparoAutorizacao preparo;
    preparo.TemItemTinta = f.FTemItemTinta;
    preparo.TintasJaFabricadas = f.FTemItemTinta && f.FTintasJaFabricadas;
    preparo.PodeGravar = f.FPedidoEditavel;
    preparo.SempreReservaTelevendas = f.FSempreReservaDavTv;
    // If no authorisation dialog is registered, the answer keeps its default values and the save
    // goes on with those.
    TRespostaAutorizacao resposta;
    if (const auto& a = DialogosGravacao().Autorizacao) resposta = a(preparo);
    // Results used here: 1 goes ahead, 2 stops silently, 3 withdraws the document. Remote
    // approval, sending tints and reserving count only with 1, so boxes left ticked before
    // choosing another way out have no effect.
    d.Resposta = resposta.Resultado;
    d.SolicitaRemota = resposta.Resultado == 1 && resposta.SolicitaRemota;
    d.EnviarTintas = resposta.Resultado == 1 && (resposta.EnviarTintas || preparo.TintasJaFabricadas);
    d.FabricarTintas = resposta.FabricarTintas;
    f.FReservarItens = resposta.Resultado == 1 && resposta.Reservar;
    Edita(p);
    Define(p, "FLGEST", resposta.Resultado == 3 ? QStringLiteral("X") : QStringLiteral("A"));
    log("15");
    if (resposta.Resultado == 2) Recusa(QString());

    // the states of the lines
    const bool desistencia = Txt(p, "FLGEST") == QLatin1String("X");
    // Reserving needs both approvals; PersisteGravacao asks only for APROVA in its own test of the
    // same name.
    const bool aprovado = Txt(p, "APROVA") == QLatin1String("A") && Txt(p, "APRCLI") == QLatin1String("1");
    if (f.FReservarItens || desistencia) {
        // Lines in state "C" or "E" are left alone. Reserving gives "R" except for types "5" and
        // "7"; a withdrawal gives "C" unless the line has a closed load, in which case it keeps
        // its state here.
        PorItem(f, [&](TDataSet& i) {
            const QString estado = Txt(i, "FLGEST");
            if (estado == QLatin1String("C") || estado == QLatin1String("E")) return true;
            Edita(i);
            if (f.FReservarItens && Txt(i, "TIPENT") != QLatin1String("5") &&
                Txt(i, "TIPENT") != QLatin1String("7") && aprovado)
                Define(i, "FLGEST", QStringLiteral("R"));
            if (desistencia && !f.PossuiCargaFechada(Txt(p, "NUMPED"), Txt(p, "TIPPED"), Txt(p, "CODFIL"),
                                                     int(Num(i, "NUMITE")))) {
                Define(i, "FLGEST", QStringLiteral("C"));
                Define(i, "DUMMY", QStringLiteral("B"));
            }
            Define(i, "NOVO_ITEM", QStringLiteral("F"));
            i.Post();
            return true;
        });
    }
    log("16");
    // Also runs for a withdrawal, where the lines just set to "C" are skipped. A reserved
    // promotion line keeps its "R"; any other line becomes "R" only if its CODRGC rule says so,
    // and otherwise "A", which also takes back an earlier reservation.
    if (!f.FReservarItens) {
        TUniQuery& rxf = f.dm.qr_RXF;
        PorItem(f, [&](TDataSet& i) {
            const QString estado = Txt(i, "FLGEST");
            if (estado == QLatin1String("C") || estado == QLatin1String("E")) return true;
            if (estado == QLatin1String("R") && Txt(i, "PROMOC") != QLatin1String("N")) return true;
            bool reserva = false;
            if (!Nulo(i, "CODRGC")) {
                rxf.Close();
                rxf.ParamByName(QStringLiteral("CODFIL"))
                    ->SetAsString(f.Tela.Texto(QStringLiteral("EditFilial")));
                rxf.ParamByName(QStringLiteral("CODRGC"))->SetAsInteger(int(Num(i, "CODRGC")));
                rxf.Open();
                reserva = !rxf.IsEmpty() && Txt(rxf, "RESERV") == QLatin1String("T");
                rxf.Close();
            }
            const QString novo = reserva ? QStringLiteral("R") : QStringLiteral("A");
            // Written only on a real change, so lines that already have the right state are not
            // marked as modified.
            if (estado != novo) {
                DefineEstadoItem(i, novo);
                i.Post();
            }
            return true;
        });
    }
    if (desistencia) f.CancelaSrvAdicionaisPedido();
    f.RateiaDescontoServicos();
    log("17");

    if (Txt(p, "APRCLI") == QLatin1String("2") || resposta.Resultado == 3) {
        // Here a dialog that is not registered lets the save go on, unlike the supervisor's. When
        // it is there and the user cancels, the whole save stops silently.
        const auto& vp = DialogosGravacao().VendaPerdida;
        if (vp && !vp()) Recusa(QString());
    }
    log("18");
    log("19");
    // Takes place before the remaining checks, which is sound only because it shares their
    // transaction: a refusal further down undoes it too.
    if (Txt(p, "COPIADO") == QLatin1String("T"))
        f.dm.MoveRecebimentos(Txt(p, "CODFIL_COPIADO"), Txt(p, "TIPPED_COPIADO"), Txt(p, "NUMPED_COPIADO"),
                              Txt(p, "NUMPED"));
    log("20");

    // The two halves of this key must be both filled or both blank; the focus goes to the one
    // missing.
    const QString filgui = Txt(p, "FILGUI").trimmed(), codgui = Txt(p, "CODGUI").trimmed();
    if (!codgui.isEmpty() && filgui.isEmpty()) {
        MostraCampo(f, QStringLiteral("FichaOutros"), QStringLiteral("DBFILGUI"));
        Recusa(QStringLiteral(
            "O orçamento não pode ser concluído porque a filial do indicador não está preenchida."));
    }
    if (!filgui.isEmpty() && codgui.isEmpty()) {
        MostraCampo(f, QStringLiteral("FichaOutros"), QStringLiteral("DBCODGUI"));
        Recusa(QStringLiteral(
            "O orçamento não pode ser concluído porque o código do indicador não está preenchido."));
    }
    log("21");

    TDataSet& sav = f.dm.qr_SrvAdicionais;
    if (sav.Active())
        for (sav.First(); !sav.Eof(); sav.Next())
            if (ArredondaDecimais(Num(sav, "VALSAD"), 4) <= 0)
                Recusa(QStringLiteral("Há serviços adicionais sem valor total. Verifique!"));

    TDataSet& parcelas = f.dm.qr_Parcelas;
    if (f.FMeioPgtOrcDesk && parcelas.Active() && !parcelas.IsEmpty()) {
        bool comMeio = false, semMeio = false;
        for (parcelas.First(); !parcelas.Eof(); parcelas.Next()) {
            const QString meio = Txt(parcelas, "TIPMEI").trimmed();
            if (meio.isEmpty()) {
                semMeio = true;
            } else {
                comMeio = true;
                const TEnumTipoMeio tipo = TEnum::TipoMeioDoCodigo(meio);
                // These four kinds are tied to a known customer, so a consumer sale cannot use
                // them. The instalment being read is the one named in the message.
                if ((tipo == TEnumTipoMeio::Boleto || tipo == TEnumTipoMeio::Carteira ||
                     tipo == TEnumTipoMeio::ContaCorrente || tipo == TEnumTipoMeio::ValeCompra) &&
                    f.EhVendaConsumidor()) {
                    MostraCampo(f, QStringLiteral("FichaParcelas"));
                    Recusa(QStringLiteral(
                               "O meio de pagamento %1, associado à parcela %2, não pode ser utilizado sem "
                               "que um cliente seja informado.")
                               .arg(TEnum::DescricaoTipoMeio(tipo), Txt(parcelas, "NUMPAR").trimmed()));
                }
            }
            // Tested inside the loop, so the refusal comes at the first instalment that breaks the
            // all-or-none rule and not after the whole list. A plan with no means filled in at all
            // passes.
            if (comMeio && semMeio) {
                MostraCampo(f, QStringLiteral("FichaParcelas"));
                Recusa(QStringLiteral(
                    "Parcela(s) registrada(s) sem meio especificado. Caso o meio seja informado "
                    "para uma parcela, todas as demais também devem ter seu meio selecionado. Por "
                    "favor, verifique."));
            }
        }
    }
    log("22");
    {
        // the customer's relatives and contacts, both in one round trip
        TRespostasAntecipadas respostas(f.FLeiturasAntecipadas ? f.Conexao() : nullptr);
        std::vector<TCustomConnection::TInstrucao> leituras;
        for (TUniQuery* q : {&f.dm.qrParentes, &f.dm.qrContatos}) {
            q->Close();
            q->ParamByName(QStringLiteral("FILCLI"))->SetAsString(Txt(p, "FILCLI"));
            q->ParamByName(QStringLiteral("CODCLI"))->SetAsString(Txt(p, "CODCLI"));
            // Taken after the parameters are set, so the joint request asks for this customer.
            // With FLeiturasAntecipadas off nothing is sent ahead and the two queries below simply
            // read for themselves.
            leituras.push_back(q->Instrucao());
        }
        if (f.FLeiturasAntecipadas) f.Conexao()->Antecipa(leituras);
        f.dm.qrParentes.Open();
        f.dm.qrContatos.Open();
    }
    log("23");
}

// ---- the writes of the save ----

void PersisteGravacao(TfrmOrder& f, TDecisoesGravacao& d) {
    // Works in three parts: a pass that settles each line's order and reservation state and can
    // still refuse, then the header, then the writes with the header ahead of its dependants. The
    // follow-up calls come last because they concern rows that must already have been sent.
    TDataSet& p = f.dm.qr_Pedido;
    const TSessao& s = *Sessao;
    const auto log = [&](const char* passo) { f.GravaLogPedido(kGrava, QLatin1String(passo)); };
    if (Txt(p, "FILPGT").trimmed().isEmpty()) Recusa(QStringLiteral("Plano de pagamento não informado."));
    log("24");

    const bool desistencia = Txt(p, "FLGEST") == QLatin1String("X");
    const bool aprovado = Txt(p, "APROVA") == QLatin1String("A");
    // the special orders to process and the quantity changes of those already placed; every
    // order is processed before any quantity changes
    std::vector<int> encomendas;
    std::vector<std::pair<int, double>> quantidades;
    // the lines whose special-order links are cancelled (by the key each line carries), in one
    // statement after the pass
    std::map<std::tuple<QString, QString, QString>, QList<int>> canceladas;
    PorItem(f, [&](TDataSet& i) {
        const QString ordem = Txt(i, "ORDITE").trimmed();
        // A line in state "O" skips this part but still goes through the reservation, freight and
        // lot checks below.
        if (Txt(i, "FLGEST") != QLatin1String("O")) {
            log("25");
            Edita(i);
            // All four conditions are needed; when one is lost on a later save, the line takes the
            // other branch and its special-order links are cancelled.
            const bool encomenda = aprovado && Txt(p, "TELEVE") == QLatin1String("T") &&
                                   Txt(i, "TIPENT") == QLatin1String("7") && !desistencia;
            if (encomenda) {
                Define(i, "FLGENC", QStringLiteral("T"));
                encomendas.push_back(int(Num(i, "NUMITE")));
                if (Txt(i, "OLD_FLGENC") == QLatin1String("T")) {
                    const double antes = ArredondaDecimais(Num(i, "OLD_QTDITE"), 4);
                    const double agora = ArredondaDecimais(Num(i, "QTDITE"), 4);
                    // For a line that was already a special order: from 5 to 7 is refused if a
                    // purchase is linked and queued if not, from 5 to 3 is queued, and 5 to 5 does
                    // nothing. Rounding keeps a difference beyond the fourth decimal from counting
                    // as a change.
                    if (agora > antes && Txt(i, "TEM_PEDIDO") == QLatin1String("T"))
                        Recusa(
                            QStringLiteral("O item ") + ordem +
                            QStringLiteral(
                                " não pode ter a quantidade aumentada porque está vinculado a um pedido."));
                    if (agora != antes) quantidades.push_back({int(Num(i, "NUMITE")), agora});
                }
            } else {
                log("26");
                // Once the goods have been received the line can no longer leave the special-order
                // state, except through a withdrawal of the document.
                if (Txt(i, "RECEBEU_ENCOMENDA") == QLatin1String("T") && !desistencia)
                    Recusa(
                        QStringLiteral("O item ") + ordem +
                        QStringLiteral(" não pode ser alterado porque está vinculado a um pedido que já foi "
                                       "recebido."));
                log("27");
                const QString estado = Txt(i, "FLGEST");
                // A reserved promotion line keeps its state and its links, unless the document is
                // being withdrawn.
                const bool promocaoReservada =
                    estado == QLatin1String("R") && Txt(i, "PROMOC") != QLatin1String("N") && !desistencia;
                if (estado != QLatin1String("E") && !promocaoReservada) {
                    Define(i, "FLGENC", QStringLiteral("F"));
                    // An unapproved document cannot hold a reservation on types "5" and "7", so
                    // the line returns to "A" here, which also spares it the refusal further down.
                    if (estado == QLatin1String("R") && !aprovado &&
                        (Txt(i, "TIPENT") == QLatin1String("5") || Txt(i, "TIPENT") == QLatin1String("7")))
                        Define(i, "FLGEST", QStringLiteral("A"));
                    canceladas[{Txt(i, "CODFIL"), Txt(i, "TIPPED"), Txt(i, "NUMPED")}]
                        << Txt(i, "NUMITE").trimmed().toInt();
                }
            }
            i.Post();
        }
        log("28");
        const QString tipo = Txt(i, "TIPENT");
        // Uses the state and FLGENC as just settled above, so a valid special order, whose FLGENC
        // is now "T", passes.
        if ((tipo == QLatin1String("5") || tipo == QLatin1String("7")) &&
            Txt(i, "FLGEST") == QLatin1String("R") && Txt(i, "FLGENC") != QLatin1String("T") &&
            f.FEnviarEntrega)
            Recusa(QStringLiteral("Não é permitido reservar orçamento com entrega futura ou encomenda."));
        // Keeps the first freight value: with VLRFRE 30 and nothing noted, 30 is noted; if the
        // freight later becomes 25, the note stays at 30.
        if (ArredondaDecimais(Num(i, "VLRFREORI"), 4) == 0 && ArredondaDecimais(Num(i, "VLRFRE"), 4) != 0) {
            Edita(i);
            Define(i, "VLRFREORI", Num(i, "VLRFRE"));
            i.Post();
        }
        // Withdrawn lines and types "6" and "7" may go without a lot; other lines of a
        // lot-controlled product may not.
        if (Txt(i, "FILLOT").trimmed().isEmpty() && Txt(i, "USALOT") == QLatin1String("T") &&
            Txt(i, "FLGEST") != QLatin1String("C") && tipo != QLatin1String("6") &&
            tipo != QLatin1String("7"))
            Recusa(QStringLiteral("Item: ") + ordem +
                   QStringLiteral(". É obrigatório informar o número de lote, para produtos que usam lote."));
        if (!Txt(i, "NUMLOT").trimmed().isEmpty() && Txt(i, "FILLOT").trimmed().isEmpty() &&
            Txt(i, "SEQLOT").trimmed().isEmpty())
            Recusa(
                QStringLiteral("Item: ") + ordem +
                QStringLiteral(". É obrigatório informar a filial e o número de lote, para produtos que usam "
                               "lote."));
        return true;
    });
    for (const auto& [chave, itens] : canceladas)
        f.CancelaEncomendasItens(std::get<0>(chave), std::get<1>(chave), std::get<2>(chave), itens);

    log("29");
    TDataSet& servicos = f.dm.qr_Servicos;
    if (f.FMostraServicos && servicos.Active()) {
        // The filter hides service rows from the walk, and a hidden row would keep its blank order
        // number. Rows that already have a number are left alone.
        servicos.SetFiltered(false);
        for (servicos.First(); !servicos.Eof(); servicos.Next())
            if (Txt(servicos, "NUMPED").trimmed().isEmpty()) {
                Edita(servicos);
                Define(servicos, "NUMPED", Txt(p, "NUMPED"));
                servicos.Post();
            }
    }

    // the header's dates and marks
    Edita(p);
    const QDate hoje = Clock().Now().date();
    const bool temAdicionais = f.dm.qr_SrvAdicionais.Active() && !f.dm.qr_SrvAdicionais.IsEmpty();
    // Valid until midnight at the start of the day: with ValidadeOrcamento 10 the date is ten days
    // ahead, but with additional services present it is today.
    Define(p, "DATVAL", QDateTime(temAdicionais ? hoje : hoje.addDays(s.ValidadeOrcamento), QTime(0, 0)));
    Define(p, "ATU_EM", Clock().Now());
    if (aprovado) Define(p, "DATAPR", f.dm.Agora());
    Define(p, "DAV_GRAVAR", QStringLiteral("T"));
    // the nature of the operation is the sale nature the taxes were computed under
    if (Nulo(p, "NATURE") && !Nulo(p, "DNAT_CODTAB"))
        Define(p, "NATURE", p.FieldByName(QStringLiteral("DNAT_CODTAB"))->Value());
    // The two options are exclusive in effect. If neither is marked, or sending is marked with a
    // blank number, DOCNFP keeps what it had.
    if (f.Tela.Marcado(QStringLiteral("rbNaoEnviar")))
        Define(p, "DOCNFP", QStringLiteral("00000000000000"));
    else if (f.Tela.Marcado(QStringLiteral("rbEnviar")) &&
             !f.Tela.Texto(QStringLiteral("DBDOCNFP")).trimmed().isEmpty())
        Define(p, "DOCNFP", f.Tela.Texto(QStringLiteral("DBDOCNFP")).trimmed());
    // Posted before the writes begin, so they work from the finished header and not from a row
    // still in edit.
    p.Post();

    log("30");
    f.GravaDavPreVenda(QStringLiteral("TfrmOrder.GravaOrcamento"));
    f.GravaBasesCorantes();
    if (f.dm.qr_Tarefas.Active()) f.dm.qr_Tarefas.ApplyUpdates();
    for (TDataSet* ds :
         {static_cast<TDataSet*>(&f.dm.qr_SrvAdicionais), static_cast<TDataSet*>(&f.dm.qr_Parcelas)})
        if (ds->Active()) ds->ApplyUpdates();
    // The line services are written right after the lines they belong to.
    f.GravaItens(true);
    f.GravaServicosItens();
    log("31");

    // After GravaItens, so that the lines have been handed over with their new FLGENC before their
    // orders are processed.
    for (int numite : encomendas)
        f.dm.ProcessaEncomenda(Txt(p, "CODFIL"), Txt(p, "TIPPED"), Txt(p, "NUMPED"), numite);
    for (const auto& [numite, quantidade] : quantidades)
        f.dm.ProcessaEncomenda(Txt(p, "CODFIL"), Txt(p, "TIPPED"), Txt(p, "NUMPED"), numite, quantidade);
    log("32");

    // tasks of a service order
    const QString cliente = Txt(p, "FILCLI") + Txt(p, "CODCLI");
    TDataSet& tarefas = f.dm.qr_Tarefas;
    if (Txt(p, "TIPPED") == QLatin1String("S") && cliente.size() > 3 && !f.EhVendaConsumidor()) {
        PorItem(f, [&](TDataSet& i) {
            if (Txt(i, "FLGSER") != QLatin1String("E")) return true;
            // "T" creates a task for the line, "U" updates the one whose ITEPED equals the line's
            // NUMITE, and other values do nothing. An update that finds no task is passed over
            // without a message.
            if (Txt(i, "INSTAR") == QLatin1String("T")) {
                // Refused only when both parts of the default project are missing.
                if (Nulo(f.dm.qr_CFG, "FILPRJ") && Nulo(f.dm.qr_CFG, "SEQPRJ"))
                    Recusa(QStringLiteral(
                        "É necessário informar um projeto padrão nas configurações\r\npara que "
                        "crie-se uma tarefa a partir de uma Ordem de Serviço."));
                f.InsereTarefa();
            } else if (Txt(i, "INSTAR") == QLatin1String("U") && tarefas.Active() &&
                       tarefas.Locate(QStringLiteral("ITEPED"), Num(i, "NUMITE"))) {
                Edita(tarefas);
                Define(tarefas, "TARPRE", i.FieldByName(QStringLiteral("TARPRE"))->Value());
                Define(tarefas, "COBRAR", i.FieldByName(QStringLiteral("COBRAR"))->Value());
                QString filial, codigo;
                if (LocalizaUsuario(Txt(i, "TECEQP"), filial, codigo)) {
                    Define(tarefas, "FILRES", filial);
                    Define(tarefas, "CODRES", codigo);
                } else {
                    // A technician who matches no user clears the responsible person, so the task
                    // does not stay with the former one.
                    Define(tarefas, "FILRES", QVariant());
                    Define(tarefas, "CODRES", QVariant());
                }
                tarefas.Post();
            }
            return true;
        });
        // The earlier send of the tasks came before this pass, so the ones created or changed here
        // need their own.
        if (tarefas.Active()) tarefas.ApplyUpdates();
    }
    log("33");

    const QString aprcli = Txt(p, "APRCLI");
    // "1" and "2" are the customer's final answers, passed on as true and false; with any other
    // value the lost sales are not touched.
    if (aprcli == QLatin1String("1") || aprcli == QLatin1String("2"))
        f.dm.AtualizaVendasPerdidas(Txt(p, "CODFIL"), Txt(p, "TIPPED"), Txt(p, "NUMPED"),
                                    aprcli == QLatin1String("1"));
    log("34");
    f.ComplementaAutorizacao();
    if (s.MultiplosVendedores) f.ComplementaVendedores();
    log("35");

    // the NSU of a document started here, once
    if (Nulo(p, "CODSEQ") && f.GeraCodigoSequencial) {
        const qint64 nsu = f.ProximoNSU(s.FilialAtual);
        // The number goes into the row only after GravaNSU reports success, so the screen does not
        // show one that was not stored. d receives it at the same moment.
        if (f.dm.GravaNSU(Txt(p, "CODFIL"), Txt(p, "TIPPED"), Txt(p, "NUMPED"), nsu)) {
            Edita(p);
            Define(p, "CODSEQ", nsu);
            d.NSU = nsu;
        }
    }
    // Cleared whether or not a number was drawn, so a later save of the same document does not ask
    // for one.
    f.GeraCodigoSequencial = false;
    (void)d;
}

void TfrmOrder::RegistraDesistencia() {
    GravaLogPedido(QStringLiteral("RegistraDesistencia"), QStringLiteral("1"));
    TDataSet& p = dm.qr_Pedido;
    // Uses the header's present key, the one the document was just stored under, so it has to
    // follow PersisteGravacao.
    dm.MarcaDesistencia(Txt(p, "CODFIL"), Txt(p, "TIPPED"), Txt(p, "NUMPED"));
}
