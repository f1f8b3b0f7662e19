// The order screen's panels, small look-ups, header fields and tabs: debtor notice, pharmacy
// panel, grid footers, item-panel position, stock location and room of a line, history filter,
// vehicle plate, volumes, tinting-order entries, separation rows, price-table description, the
// tab change, the customer-key memory, the sale indicator, the series, the state invoice
// programme's document, a line's delivery address and phonetic description, the observation
// tab, and the look-ups other groups call.

#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGERDocumentos.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "foundation/QKUFNGERDocumentos.h"
#include "order/NVUBuscasPedido.h"
#include "order/NVUConsultasCarga.h"
#include "order/nvforder.h"
#include "order/NVUEdicaoCampos.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "shell/NVUSessao.h"

#include <QLocale>

namespace {

using EdicaoCampos::Edita;

// Browse state gives false. FicharioChange relies on this to touch the header on the FichaOutros
// tab only when it is already being edited or inserted.
bool EmEdicao(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// A closed dataset and a missing field both read as empty text, so a caller cannot tell them from
// a field that is really empty. The text comes back untrimmed.
QString Texto(const TDataSet& ds, const char* Campo) {
    if (!ds.Active()) return QString();
    TField* f = ds.FindField(QLatin1String(Campo));
    return f ? f->AsString() : QString();
}

// A closed dataset, a missing field, a null and an empty text all count as null. A field holding
// only blanks does not, because nothing is trimmed here.
bool Nulo(const TDataSet& ds, const char* Campo) {
    TField* f = ds.Active() ? ds.FindField(QLatin1String(Campo)) : nullptr;
    return !f || f->IsNull() || f->AsString().isEmpty();
}

// The three item-panel entries of the main window's preferences and their positions.
const std::pair<const char*, const char*> ItensPainel[] = {
    {"miPainelNaoUsa", "N"}, {"miPainelDireita", "D"}, {"miPainelInferior", "I"}};

} // namespace

// One instance serves the whole program, built on the first call and handed out by reference. Its
// search entries may be unset, so ConfirmaGui and dbDESFONCustomDlg test them before calling.
TBuscasPedido& BuscasPedido() {
    static TBuscasPedido b;
    return b;
}

// ---- panels and small look-ups ----

void TfrmOrder::VerificaDivida(const QString& Filial, const QString& Codigo) {
    GravaLogPedido(QStringLiteral("VerificaDivida"), QStringLiteral("1"));
    // A blank key leaves the label as it was rather than hiding it. ChecaEntidade shows and hides
    // the same lb_spc label, so whichever of the two ran last decides whether it is seen.
    if (Filial.trimmed().isEmpty() || Codigo.trimmed().isEmpty()) return;
    Tela.Mostra(QStringLiteral("lb_spc"), TConsultasCarga(Conexao()).DividasAbertas(Filial, Codigo) > 0);
}

void TfrmOrder::HabilitaFarmacia(bool Mostra) {
    GravaLogPedido(QStringLiteral("HabilitaFarmacia"), QStringLiteral("1"));
    Tela.Mostra(QStringLiteral("pnlFarmacia"), Mostra);
}

// The position of the item panel decides which total the grid shows. With "N" the order total
// stands under VLRCUS and VLRPGT is blank; with "D" or "I" VLRCUS is blank and the total without
// discount stands under VLRPGT. The quantity is shown in both cases.
void TfrmOrder::UpdateFooterItem() {
    GravaLogPedido(QStringLiteral("UpdateFooterItem"), QStringLiteral("1"));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Brazilian format with two decimals, whatever the machine's locale: 1234.5 becomes
    // "1.234,50".
    auto numero = [&br](double v) { return br.toString(v, 'f', 2); };
    // Without a session the screen behaves as if the panel were not in use.
    const bool painel = Sessao && Sessao->PosicaoPainel != QLatin1String("N");
    Tela.DefineRodape(QStringLiteral("gd_Item"), QStringLiteral("VLRCUS"),
                      painel ? QString() : numero(FValorTotalPedido));
    Tela.DefineRodape(QStringLiteral("gd_Item"), QStringLiteral("VLRPGT"),
                      painel ? numero(FValorTotalSemDesconto) : QString());
    Tela.DefineRodape(QStringLiteral("gd_Item"), QStringLiteral("QTDITE"), numero(FQuantidadeTotal));
}

// Item is the name of a menu entry. One that is not in ItensPainel matches nothing, and neither
// the session nor the ticks change.
void TfrmOrder::ConfigPosicao(const QString& Item) {
    GravaLogPedido(QStringLiteral("ConfigPosicao"), QStringLiteral("1"));
    for (const auto& [nome, posicao] : ItensPainel) {
        if (Item != QLatin1String(nome)) continue;
        // unticking the ticked entry changes nothing
        if (!Tela.Preferencia(Item)) return;
        Sessao->PosicaoPainel = QLatin1String(posicao);
        // The three entries work as a radio group: the chosen one is ticked and the other two are
        // unticked in the same pass.
        for (const auto& [outro, p] : ItensPainel)
            Tela.MarcaPreferencia(QLatin1String(outro), Item == QLatin1String(outro));
        return;
    }
}

// The combo gives only its displayed text, so the stock code is looked up from it before it goes
// into CODMUL of the current line. A text with no code leaves the line untouched.
void TfrmOrder::lc_EstoqueCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("lc_EstoqueCloseUp"), QStringLiteral("1"));
    const QVariant codigo =
        TConsultasCarga(Conexao()).CodigoEstoque(Tela.Texto(QStringLiteral("lc_Estoque")));
    if (!codigo.isValid() || codigo.isNull() || !dm.qr_Item.Active()) return;
    TField* f = dm.qr_Item.FieldByName(QStringLiteral("CODMUL"));
    // Leaving before Edita keeps an unchanged line out of edit state. Null is tested separately so
    // that an empty field is written even if it would read as the same number as the code.
    if (!f->IsNull() && f->AsInteger() == codigo.toInt()) return; // the choice did not change
    Edita(dm.qr_Item);
    f->SetAsInteger(codigo.toInt());
}

// Works as lc_EstoqueCloseUp does, for the room in CODAMB, except that the displayed text is put
// in upper case before the look-up.
void TfrmOrder::lc_ambienteCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("lc_ambienteCloseUp"), QStringLiteral("1"));
    const QVariant codigo =
        TConsultasCarga(Conexao()).CodigoAmbiente(Tela.Texto(QStringLiteral("lc_ambiente")).toUpper());
    if (!codigo.isValid() || codigo.isNull() || !dm.qr_Item.Active()) return;
    TField* f = dm.qr_Item.FieldByName(QStringLiteral("CODAMB"));
    if (!f->IsNull() && f->AsInteger() == codigo.toInt()) return;
    Edita(dm.qr_Item);
    f->SetAsInteger(codigo.toInt());
}

void TfrmOrder::ch_AltSitClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ch_AltSitClick"), QStringLiteral("1"));
    // Only switches the filter of the history on or off; the filter's condition is not set here.
    dm.qr_Log.SetFiltered(Tela.Marcado(QStringLiteral("ch_AltSit")));
}

// Checks run from cheap to costly: format first, then the register of plates, then the owner
// against the order's customer. Only a plate that passes the first two can change the customer,
// and a different customer already on the order is replaced only after a yes.
void TfrmOrder::ed_PlacasExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_PlacasExit"), QStringLiteral("1"));
    const QString placa = Tela.Texto(QStringLiteral("ed_Placas")).trimmed();
    // Leaving the box again with the same plate does nothing, so the question about changing the
    // customer is not repeated for it.
    if (placa.isEmpty() || placa == FUltimaPlaca) return;
    FUltimaPlaca = placa;
    TUniQuery& p = dm.qr_Pedido;
    // Clears both the header field and the box after the message, so the refused plate stays in
    // neither.
    auto rejeita = [&](const QString& Texto, const QString& Titulo, int Tipo) {
        Mensagem(Texto, Titulo, Tipo);
        Edita(p);
        p.FieldByName(QStringLiteral("PLACAS"))->SetAsString(QString());
        Tela.DefineTexto(QStringLiteral("ed_Placas"), QString());
    };
    if (!ValidaPlaca(placa)) {
        rejeita(QStringLiteral("Formato de placa inválido"), QStringLiteral("Aviso"), 1);
        return;
    }
    TUniQuery& v = dm.qr_ValidaPlaca;
    // The query is closed before the parameter changes so that Open runs it again for this plate.
    v.Close();
    v.ParamByName(QStringLiteral("PLACAS"))->SetAsString(placa);
    v.Open();
    if (v.Eof()) {
        rejeita(QStringLiteral("Placa não cadastrada"), QStringLiteral("Erro"), 0);
        return;
    }
    const QString filDono = Texto(v, "FILCLI"), codDono = Texto(v, "CODCLI");
    // An order whose customer key is missing or incomplete skips the comparison and takes the
    // plate's owner without a question.
    if (!Nulo(p, "FILCLI") && !Nulo(p, "CODCLI")) {
        const QString cliente = Texto(p, "FILCLI").trimmed() + Texto(p, "CODCLI").trimmed();
        const QString consumidor =
            Texto(dm.qr_CFG, "VC_FILCLI").trimmed() + Texto(dm.qr_CFG, "VC_CODCLI").trimmed();
        // The consumer-sale customer of the configuration stands for no particular person, so it
        // too gives way to the plate's owner without asking. Any other customer is kept if it is
        // already the owner, or if the user does not answer yes.
        if (cliente != consumidor) {
            if (Texto(p, "FILCLI") == filDono && Texto(p, "CODCLI") == codDono) return;
            if (Mensagem(QStringLiteral("A placa não pertence ao cliente deste orçamento e sim ao cliente ") +
                             Texto(v, "NOME") + QStringLiteral(". Deseja alterar o cliente deste orçamento?"),
                         QStringLiteral("Aviso"), 3) != mrYes)
                return;
        }
    }
    // Reached in three cases: no complete customer on the order, the consumer-sale customer, or a
    // yes to the question. Both halves of the key are written together.
    Edita(p);
    p.FieldByName(QStringLiteral("FILCLI"))->SetAsString(filDono);
    p.FieldByName(QStringLiteral("CODCLI"))->SetAsString(codDono);
    if (Tela.PodeFocar(QStringLiteral("cb_CodCli"))) {
        // leaving the customer code loads the new customer
        Tela.Foca(QStringLiteral("cb_CodCli"));
        Tela.ProximoControle();
    }
}

// Lets through digits and backspace. Any other key is replaced by a null character through the
// reference, without the beep that DBDOCNFPKeyPress gives.
void TfrmOrder::DBNUMVOLKeyPress(QChar& Key) {
    if (Key != QLatin1Char('\b') && (Key < QLatin1Char('0') || Key > QLatin1Char('9'))) Key = QChar();
}

void TfrmOrder::PopupMenuPrincipalPopup() {
    // Worked out again each time the menu opens, since lines may have been added or removed since
    // the last time; both tinting entries follow the one result.
    FTemItemTinta = ExisteItemTinta();
    Tela.Mostra(QStringLiteral("MenuItemSalvaImprimeOrdemTingimento"), FTemItemTinta);
    Tela.Mostra(QStringLiteral("MenuItemImprimeOrdemTingimento"), FTemItemTinta);
}

bool TfrmOrder::VerRegSepara(const QString& FILPED, const QString& NUMPED, const QString& TIPPED,
                             const QString& NUMITE) {
    GravaLogPedido(QStringLiteral("VerRegSepara"), QStringLiteral("1"));
    // An incomplete key answers false without reading the database.
    if (FILPED.isEmpty() || NUMPED.isEmpty() || TIPPED.isEmpty() || NUMITE.isEmpty()) return false;
    bool ok = false;
    // The line number must be a whole number once trimmed: " 12" is searched as 12, while "12A" or
    // blanks answer false.
    const int item = NUMITE.trimmed().toInt(&ok);
    if (!ok) return false;
    return TConsultasCarga(Conexao()).ExisteSeparacao(FILPED, NUMPED, TIPPED, item);
}

// Gives the description of the table asked for when it is active and also among those offered to
// the document. If it is active but not offered, and exactly one table is, that one replaces it.
// Every other case gives an empty text.
QString TfrmOrder::TabelaPrecos(const QString& Filial, const QString& Codigo) {
    GravaLogPedido(QStringLiteral("TabelaPrecos"), QStringLiteral("1"));
    if (Filial.isEmpty() || Codigo.isEmpty()) return QString();
    QString descricao;
    if (!TConsultasCarga(Conexao()).TabelaAtiva(Filial, Codigo, descricao)) return QString();
    TUniQuery& t = dm.qr_TabPre;
    if (!t.Active()) return QString();
    // the tables offered to the document (the list's filter holds)
    int oferecidas = 0;
    QString unicaFilial, unicoCodigo, unicaDescricao;
    // The walk moves the list's own cursor. On a match it stops on the matching row; otherwise it
    // ends past the last one, with the last row's key and description kept in the three variables.
    for (t.First(); !t.Eof(); t.Next()) {
        const QString fil = Texto(t, "CODFIL"), cod = Texto(t, "CODPRE");
        if (fil.trimmed() == Filial.trimmed() && cod.trimmed() == Codigo.trimmed()) return descricao;
        ++oferecidas;
        unicaFilial = fil;
        unicoCodigo = cod;
        unicaDescricao = Texto(t, "DESPRE");
    }
    // Those variables are a valid substitute only when a single row was counted. With none there
    // is nothing to take, and with two or more the choice would be arbitrary.
    if (oferecidas != 1) return QString();
    // The substitution also changes the session's price table, so a caller must read the key back
    // from the session. For example, asking for table 7 when only table 3 is offered returns the
    // description of 3 and leaves 3 in the session.
    Sessao->FilialPreco = unicaFilial;
    Sessao->CodigoPreco = unicoCodigo;
    return unicaDescricao;
}

// ---- header fields and tabs ----

void TfrmOrder::FicharioChange(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("FicharioChange"), QStringLiteral("1"));
    Tela.Foca(QString()); // pending field edits end
    const QString pagina = Tela.PaginaAtiva(QStringLiteral("Fichario"));
    // Shared by the instalments and general tabs, with the plan calculated before the taxes and
    // totals.
    auto planoEImpostos = [this] {
        CalculaPlano();
        CalculaImpostosComTotais(&dm.qr_Pedido, &dm.qr_Item, true, &dm.qr_Plano);
    };
    TUniQuery& p = dm.qr_Pedido;
    if (pagina == QLatin1String("FichaParcelas")) {
        CarregaMeiosPagamentoPlano();
        planoEImpostos();
        CalculeFrete(true, false, false);
    } else if (pagina == QLatin1String("FichaDados")) {
        PreencheObservacoesItens();
        planoEImpostos();
        // The address check runs with freight recalculation switched off, and freight is then
        // calculated once, explicitly, below. The earlier value is put back on both the normal and
        // the exception path, so a failed check cannot leave the flag off for the rest of the
        // session.
        const bool frete = FRecalcularFrete;
        FRecalcularFrete = false;
        try {
            DoVerificaEndereco();
        } catch (...) {
            FRecalcularFrete = frete;
            throw;
        }
        FRecalcularFrete = frete;
        CalculeFrete(true, false, false);
        if (Tela.PodeFocar(QStringLiteral("cb_Plano"))) Tela.Foca(QStringLiteral("cb_Plano"));
    } else if (pagina == QLatin1String("FichaOutros") && p.Active() && EmEdicao(p)) {
        // the names of the indicator and the transporter; a half key is cleared
        auto nome = [&](TUniQuery& q, const char* fil, const char* cod, const char* editor) {
            // Both halves of the key are needed to look up a name. The query is closed and opened
            // again so that it runs with the new parameters, and the name goes only to the screen,
            // not to the header.
            if (!Nulo(p, fil) && !Nulo(p, cod)) {
                const QString f = Texto(p, fil), c = Texto(p, cod);
                q.Close();
                q.ParamByName(QStringLiteral("FILCLI"))->SetAsString(f);
                q.ParamByName(QStringLiteral("CODCLI"))->SetAsString(c);
                q.Open();
                Tela.DefineTexto(QLatin1String(editor), Texto(q, "NOMCLI"));
                return true;
            }
            Tela.DefineTexto(QLatin1String(editor), QString());
            // A branch without a code, or the reverse, identifies nobody, so both halves go. No
            // call to Edita is needed because this tab's branch is entered only with the header in
            // edit or insert.
            p.FieldByName(QLatin1String(fil))->Clear();
            p.FieldByName(QLatin1String(cod))->Clear();
            return false;
        };
        if (nome(dm.qrIndica, "FILGUI", "CODGUI", "ed_NOMGUI")) {
            // written back unchanged, as the field editors do
            const QString f = Texto(p, "FILGUI"), c = Texto(p, "CODGUI");
            p.FieldByName(QStringLiteral("FILGUI"))->SetAsString(f);
            p.FieldByName(QStringLiteral("CODGUI"))->SetAsString(c);
        }
        nome(dm.qr_Transp, "FILTRA", "CODTRA", "ed_NOMTRA");
    }
    // Runs for each tab, including those with no branch above.
    AtualizaCampoFrete();
}

// Keeps the customer key as it stood on entering the field: the branch's value followed by the
// code's text. Anything compared with FClienteAoEntrar has to be joined in the same order.
void TfrmOrder::cb_CodCliEnter(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_CodCliEnter "), QStringLiteral("1"));
    FClienteAoEntrar = Tela.Valor(QStringLiteral("cb_FilCli")) + Tela.Texto(QStringLiteral("cb_CodCli"));
}

// Builds the same key as cb_CodCliEnter, so it does not matter which of the two fields the user
// enters first.
void TfrmOrder::cb_FilCliEnter(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_FilCliEnter "), QStringLiteral("1"));
    FClienteAoEntrar = Tela.Valor(QStringLiteral("cb_FilCli")) + Tela.Texto(QStringLiteral("cb_CodCli"));
}

void TfrmOrder::cb_FilCliCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_FilCliCloseUp"), QStringLiteral("1"));
    TUniQuery& p = dm.qr_Pedido;
    if (!p.Active()) return;
    Edita(p);
    // The code, names and series belong to the customer of the former branch and would be wrong
    // beside a new one. FindField lets a header without one of these columns pass.
    for (const char* c : {"CODCLI", "NOMCLI", "ULTNOM", "CODSER"})
        if (TField* f = p.FindField(QLatin1String(c))) f->Clear();
}

void TfrmOrder::cbTipOrcCloseUp(const QString& /*Sender*/) {}

// Takes an indicator key, has the look-up settle it, and writes the result to the header.
// DBCODGUIExit calls it with the typed key and DBCODGUICustomDlg with an empty one.
void TfrmOrder::ConfirmaGui(const QString& Filial, const QString& Codigo) {
    GravaLogPedido(QStringLiteral("ConfirmaGui: ") + Filial + QLatin1Char('|') + Codigo, QStringLiteral("1"));
    // The indicator's fields are on this page; on any other page the call ends before the header
    // is put in edit.
    if (Tela.PaginaAtiva(QStringLiteral("Fichario")) != QLatin1String("FichaOutros")) return;
    // Local copies go to the look-up, and the header is written from them afterwards, so a key
    // filled in by the search is the one stored.
    QString fil = Filial, cod = Codigo;
    const auto& localiza = BuscasPedido().LocalizaIndicador;
    TUniQuery& p = dm.qr_Pedido;
    Edita(p);
    if (localiza && localiza(fil, cod)) {
        dm.qrIndica.Close();
        dm.qrIndica.ParamByName(QStringLiteral("FILCLI"))->SetAsString(fil);
        dm.qrIndica.ParamByName(QStringLiteral("CODCLI"))->SetAsString(cod);
        dm.qrIndica.Open();
        Tela.DefineTexto(QStringLiteral("ed_NOMGUI"), Texto(dm.qrIndica, "NOMCLI"));
        // The accepted key is remembered so that DBCODGUIExit can skip the look-up when the user
        // leaves the field without changing it.
        FFilGuiConfirmada = fil;
        FCodGuiConfirmado = cod;
        p.FieldByName(QStringLiteral("FILGUI"))->SetAsString(fil);
        p.FieldByName(QStringLiteral("CODGUI"))->SetAsString(cod);
    } else {
        // Covers both a look-up that fails and one that is not set. The name and both halves of
        // the key go together, then the consumer-sale check runs again without an indicator.
        Tela.DefineTexto(QStringLiteral("ed_NOMGUI"), QString());
        p.FieldByName(QStringLiteral("FILGUI"))->Clear();
        p.FieldByName(QStringLiteral("CODGUI"))->Clear();
        VerificaVendaConsumidor();
    }
}

void TfrmOrder::DBCODGUICustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCODGUICustomDlg"), QStringLiteral("1"));
    // No key is passed, so the search starts from nothing rather than from what is typed in the
    // fields.
    ConfirmaGui(QString(), QString());
}

void TfrmOrder::DBCODGUIExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCODGUIExit"), QStringLiteral("1"));
    const QString fil = Tela.Valor(QStringLiteral("DBFILGUI")), cod = Tela.Texto(QStringLiteral("DBCODGUI"));
    if (fil == FFilGuiConfirmada && cod == FCodGuiConfirmado) return;
    // The code is padded on the left with blanks to six characters before the look-up: 42 goes in
    // with four blanks before it.
    ConfirmaGui(fil, PreencheEsquerda(cod, QLatin1Char(' '), 6));
}

void TfrmOrder::DBFILGUIExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBFILGUIExit"), QStringLiteral("1"));
    // With no code typed yet there is nothing to confirm; the check waits until the code field is
    // left.
    if (!Tela.Texto(QStringLiteral("DBCODGUI")).isEmpty()) DBCODGUIExit(QStringLiteral("DBFILGUI"));
}

// Keeps the note model in MODNOT in step with the chosen series. A series that is empty or not in
// the list clears the model, so that of an earlier series does not remain.
void TfrmOrder::CB_SERIEExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("CB_SERIEExit"), QStringLiteral("1"));
    TUniQuery& s = dm.qu_Serie;
    TUniQuery& p = dm.qr_Pedido;
    // Opened only when closed, because an already loaded list is enough here; PermiteSerie, by
    // contrast, always reads it again.
    if (!s.Active()) s.Open();
    if (s.IsEmpty() || !p.Active()) return;
    Edita(p);
    if (Nulo(p, "CODSER")) {
        p.FieldByName(QStringLiteral("MODNOT"))->Clear();
        return;
    }
    if (s.Locate(QStringLiteral("CODSER"), Texto(p, "CODSER")))
        p.FieldByName(QStringLiteral("MODNOT"))->SetValue(s.FieldByName(QStringLiteral("MODNOT"))->Value());
    else
        p.FieldByName(QStringLiteral("MODNOT"))->Clear();
}

// Gathers the distinct document types of the products on the lines and asks SeriePermiteTipos
// whether the chosen series accepts them. An order without lines passes an empty set.
bool TfrmOrder::PermiteSerie() {
    GravaLogPedido(QStringLiteral("PermiteSerie"), QStringLiteral("1"));
    QSet<int> tipos;
    TUniQuery& i = dm.qr_Item;
    if (i.Active() && !i.IsEmpty()) {
        TConsultasCarga consultas(Conexao());
        // Screen controls are detached while the walk moves through the lines, and the bookmark
        // then returns the user to the same line.
        TControlesDesligados desligados(i);
        const TBookmark atual = i.GetBookmark();
        for (i.First(); !i.Eof(); i.Next())
            tipos.insert(
                TipoDocumentoIndice(consultas.TipoDocumentoProduto(Texto(i, "FILMAT"), Texto(i, "CODMAT"))));
        i.GotoBookmark(atual);
    }
    TUniQuery& s = dm.qu_Serie;
    s.Close();
    s.Open();
    // Stays empty when the order has no series or the series is not in the list; SeriePermiteTipos
    // still decides in that case.
    QString serdoc;
    const QString serie = Texto(dm.qr_Pedido, "CODSER");
    if (!serie.isEmpty() && s.Locate(QStringLiteral("CODSER"), serie)) serdoc = Texto(s, "SERDOC");
    return SeriePermiteTipos(tipos, serdoc);
}

void TfrmOrder::rbEnviarClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("rbEnviarClick"), QStringLiteral("1"));
    // Only the visibility of the document box changes here and in rbNaoEnviarClick; its content is
    // left as it is.
    Tela.Mostra(QStringLiteral("DBDOCNFP"), true);
}

void TfrmOrder::rbNaoEnviarClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("rbNaoEnviarClick"), QStringLiteral("1"));
    Tela.Mostra(QStringLiteral("DBDOCNFP"), false);
}

// Only digits and backspace pass, which keeps punctuation out of the text that ValidaDocumentoNFP
// measures by length.
void TfrmOrder::DBDOCNFPKeyPress(QChar& Key) {
    GravaLogPedido(QStringLiteral("DBDOCNFPKeyPress: ") + Key, QStringLiteral("1"));
    if (Key == QLatin1Char('\b') || (Key >= QLatin1Char('0') && Key <= QLatin1Char('9'))) return;
    Dialogs().Beep();
    Key = QChar();
}

// The length chooses the check: 11 characters are taken as a CPF and 14 as a CNPJ, and any other
// length returns the error text. The digits must come bare, since a CPF written with its dots and
// dash also has 14 characters.
QString TfrmOrder::ValidaDocumentoNFP(const QString& Documento) {
    const QString d = Documento.trimmed();
    if (d.length() == 11) return ValidaCPF(d);
    if (d.length() == 14) return ValidaCNPJ(d);
    return QStringLiteral("Número do Documento para Nota Fiscal Paulista inválido. Verifique!");
}

void TfrmOrder::DBCHVENDCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCHVENDCloseUp"), QStringLiteral("1"));
    TUniQuery& i = dm.qr_Item;
    TUniQuery& e = dm.Enderecos;
    const QString escolhido = Tela.Texto(QStringLiteral("DBCHVEND"));
    // The address is left alone when the order is printed or not editable, when the line is
    // cancelled (FLGEST "C"), or when there is no choice or no address list.
    if (OrcamentoImpresso || !FPedidoEditavel || !i.Active() || Texto(i, "FLGEST") == QLatin1String("C") ||
        !e.Active() || escolhido.trimmed().isEmpty())
        return;
    // the address chosen: the row of the list that shows the combo's text (or its chosen code)
    if (!e.Locate(QStringLiteral("CHVEND"), escolhido)) {
        // The combo's value is the address branch and number joined without trimming, so the rows
        // are compared in exactly that form.
        const QString codigo = Tela.Valor(QStringLiteral("DBCHVEND"));
        e.First();
        while (!e.Eof() && Texto(e, "CODFIL") + Texto(e, "NUMEND") != codigo)
            e.Next();
        // No row matches the text or the code, so the line keeps its present address.
        if (e.Eof()) return;
    }
    Edita(i);
    // Both halves come from the row the search stopped on, copied as values rather than as text.
    i.FieldByName(QStringLiteral("FILEND"))->SetValue(e.FieldByName(QStringLiteral("CODFIL"))->Value());
    i.FieldByName(QStringLiteral("NUMEND"))->SetValue(e.FieldByName(QStringLiteral("NUMEND"))->Value());
}

void TfrmOrder::dbDESFONCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("dbDESFONCustomDlg"), QStringLiteral("1"));
    const auto& localiza = BuscasPedido().LocalizaFonetica;
    const QString referencia = localiza ? localiza() : QString();
    // A search that is not set and one that returns no product both end here, before the line is
    // touched.
    if (referencia.isEmpty()) return;
    ConfirmaGra(referencia, 1);
    TUniQuery& i = dm.qr_Item;
    if (!i.Active()) return;
    Edita(i);
    // Read only after ConfirmaGra, so that DESFON takes the description the line holds once the
    // chosen product has been confirmed.
    i.FieldByName(QStringLiteral("DESFON"))->SetAsString(Texto(i, "DESMAT"));
}

void TfrmOrder::TmrPiscaTimer() {
    GravaLogPedido(QStringLiteral("TmrPiscaTimer"), QStringLiteral("1"));
    // Each tick reverses the button's mark, so a full blink takes two ticks.
    Tela.Marca(QStringLiteral("BtnSugPro"), !Tela.Marcado(QStringLiteral("BtnSugPro")));
}

void TfrmOrder::GravaObservacaoPadrao() {
    GravaLogPedido(QStringLiteral("GravaObservacaoPadrao"), QStringLiteral("1"));
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    // What is saved is the tab's position in the PaginasDe list, so changing the order of that
    // list changes which tab a stored number opens. A page not found gives -1, which is stored as
    // 0.
    const int indice = int(PaginasDe(QStringLiteral("pcObservacoes"))
                               .indexOf(Tela.PaginaAtiva(QStringLiteral("pcObservacoes"))));
    TIniFile(arquivo).WriteInteger(QStringLiteral("CONFIG"), QStringLiteral("observacaoPadrao"),
                                   qMax(0, indice));
}

void TfrmOrder::CarregaObservacaoPadrao() {
    GravaLogPedido(QStringLiteral("CarregaObservacaoPadrao"), QStringLiteral("1"));
    const QString arquivo = ArquivoIni();
    const int indice =
        arquivo.isEmpty()
            ? 0
            : TIniFile(arquivo).ReadInteger(QStringLiteral("CONFIG"), QStringLiteral("observacaoPadrao"), 0);
    const QStringList paginas = PaginasDe(QStringLiteral("pcObservacoes"));
    // A stored position outside the list falls back to the first page. The list must hold at least
    // one page, because first() is evaluated even when the position is valid.
    Tela.AtivaPagina(paginas.value(indice, paginas.first()));
}

// Builds the filter that keeps rows with no category at all plus those matching any of the given
// ones. For "5", "" and "12" it is the all-null test, OR CATEG1 = 5, OR CATEG3 = 12, inside one
// pair of parentheses so that it can be joined to other conditions.
QString TfrmOrder::filtra_categorias(const QString& Categ1, const QString& Categ2, const QString& Categ3) {
    GravaLogPedido(QStringLiteral("filtra_categorias: ") + Categ1 + QLatin1Char('|') + Categ2 +
                       QLatin1Char('|') + Categ3,
                   QStringLiteral("1"));
    const QString nulas = QStringLiteral("(CATEG1 IS NULL AND CATEG2 IS NULL AND CATEG3 IS NULL)");
    if ((Categ1 + Categ2 + Categ3).trimmed().isEmpty()) return nulas;
    QString f = QStringLiteral("(") + nulas;
    const QString c[] = {Categ1, Categ2, Categ3};
    for (int i = 0; i < 3; ++i) {
        // An empty category adds no condition. The position in the array gives the column, so the
        // third one still tests CATEG3 when the second is skipped.
        if (c[i].isEmpty()) continue;
        // a category code is a number: anything else would change the filter's meaning
        bool numero = false;
        c[i].trimmed().toLongLong(&numero);
        // A number goes in trimmed and bare; any other text goes in as a quoted literal.
        const QString valor = numero ? c[i].trimmed() : QuotedStr(c[i]);
        f += QStringLiteral(" OR (CATEG%1 = %2) ").arg(i + 1).arg(valor);
    }
    return f + QStringLiteral(")");
}

// Like the two look-ups after it, this passes the key on as received. Unlike TabelaPrecos, none of
// them stops on an empty key.
QString TfrmOrder::ObterProdutoPelaChave(const QString& FILMAT, const QString& CODMAT) {
    GravaLogPedido(QStringLiteral("ObterProdutoPelaChave"), QStringLiteral("1"));
    return TConsultasCarga(Conexao()).ReferenciaBasica(FILMAT, CODMAT);
}

QString TfrmOrder::LocalizaDescricaoPlano(const QString& Chave) {
    GravaLogPedido(QStringLiteral("LocalizaDescricaoPlano"), QStringLiteral("1"));
    return TConsultasCarga(Conexao()).DescricaoPlano(Chave);
}

QString TfrmOrder::GetEmailCli(const QString& Filial, const QString& Codigo) {
    GravaLogPedido(QStringLiteral("GetEmailCli"), QStringLiteral("1"));
    return TConsultasCarga(Conexao()).EmailCliente(Filial, Codigo);
}
