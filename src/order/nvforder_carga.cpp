// The order screen's documents: loading a stored one, starting a new one with its defaults and
// its number, abandoning the one on screen, the idle and editing states, copying a stored
// document into the screen's and the document search.

#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUParamCfgSistema.h"
#include "order/NVUAlteraEntrega.h"
#include "order/NVUBuscasPedido.h"
#include "order/NVUConsultasCarga.h"
#include "order/NVUConsultasPedido.h"
#include "order/NVULeiturasJuntas.h"
#include "order/NVUTintas.h"
#include "order/NVUNumeracaoPedido.h"
#include "order/nvforder.h"
#include "order/NVUVerificaRestricao.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "shell/NVUSessao.h"

#include <QFileInfo>

// Numbers a new document, and does nothing unless the header is still being inserted. The type
// comes from the header's TIPPED and the branch from the screen, so TIPPED has to be filled first,
// as IniciaDav does. CopiePedido calls it after appending a line while NumeroPedidoPendente is
// raised.
void TfrmOrder::PreencheNumPed() {
    if (dm.qr_Pedido.State() != TDataSetState::dsInsert) return;
    GravaLogPedido(QStringLiteral("PreencheNumPed"), QStringLiteral("1"));
    TNumeracaoPedido numeracao(dm.Conexao());
    const QString filial = Tela.Valor(QStringLiteral("EditFilial")).trimmed();
    const QString tipo = dm.qr_Pedido.FieldByName(QStringLiteral("TIPPED"))->AsString();
    const qint64 numero = numeracao.ProximoNumero(tipo, filial, &dm.qr_Pedido);
    // Without a number the document stays pending, so the next line entered tries again.
    NumeroPedidoPendente = numero <= 0;
    // The header and the number box are left untouched here, so a failed attempt leaves nothing
    // half filled; only the raised flag remains.
    if (numero <= 0) return;
    // One formatted text goes both to the box and to NUMPED, so what the screen shows is also the
    // stored key.
    const QString numped = FormataNumPed(QString::number(numero));
    Tela.DefineTexto(QStringLiteral("EditCodigo"), numped);
    // CODFIL takes the branch the number was drawn for, replacing the session's branch that
    // IniciaDav put there. The key and the numbering would disagree if the two branches differed.
    dm.qr_Pedido.FieldByName(QStringLiteral("CODFIL"))->SetAsString(filial);
    dm.qr_Pedido.FieldByName(QStringLiteral("NUMPED"))->SetAsString(numped);
    // The creation moment is asked of the numbering object, which is on the server's connection,
    // whereas IniciaDav takes ATU_EM from Clock().
    dm.qr_Pedido.FieldByName(QStringLiteral("PED_EM"))->SetAsDateTime(numeracao.DataHoraServidor());
    CarregaDadosFiscaisPedido();
    GravaLogPedido(QStringLiteral("PreencheNumPed"), QStringLiteral("2"));
}

// Passes on the answer of a short-lived TNumeracaoPedido as it comes; the result is not checked
// here, so the caller has to do it.
qint64 TfrmOrder::ProximoNSU(const QString& Filial) {
    GravaLogPedido(QStringLiteral("ProximoNSU") + Filial, QStringLiteral("1"));
    return TNumeracaoPedido(dm.Conexao()).ProximoNSU(Filial);
}

// Fills the defaults of a document that LePedido(true) has already put in insertion; the header is
// written without an Edit, so it must be in that state. No number is drawn here:
// NumeroPedidoPendente is raised and PreencheNumPed draws it when a line is entered. BtnNovoClick
// calls this last, after the customer is on the document, because several defaults depend on what
// is already filled.
void TfrmOrder::IniciaDav() {
    GravaLogPedido(QStringLiteral("IniciaDav"), QStringLiteral("1"));
    TUniQuery& p = dm.qr_Pedido;
    // The result of campo is dereferenced at once, so the columns named through it must be in the
    // header query. The user-name columns further down are optional and go through FindField
    // instead.
    auto campo = [&p](const char* Nome) { return p.FieldByName(QLatin1String(Nome)); };
    auto vazio = [&](const char* Nome) { return campo(Nome)->AsString().trimmed().isEmpty(); };
    // A line already being edited or inserted goes on as it is. The empty row inserted here is the
    // one CopiePedido cancels before it appends the copied lines.
    if (dm.qr_Item.State() != TDataSetState::dsEdit && dm.qr_Item.State() != TDataSetState::dsInsert)
        dm.qr_Item.Insert();
    NumeroPedidoPendente = true;
    FInserindoSugestao = false;

    const TSessao& s = *Sessao;
    const QDateTime agora = Clock().Now();
    campo("DAV_GRAVAR")->SetAsString(QStringLiteral("T"));
    campo("CODFIL")->SetAsString(s.FilialAtual);
    campo("TIPPED")->SetAsString(Tela.Valor(QStringLiteral("cbTipOrc")));
    campo("ATU_EM")->SetAsDateTime(agora);
    dm.ContextoNovoPedido(s.FilialAtual);
    // If either half of the key is blank both are written, so the header never joins the branch of
    // one price table to the code of another.
    if (vazio("FILPRE") || vazio("CODPRE")) {
        const TTabelaPreco t = TabelaUtilizada();
        campo("FILPRE")->SetAsString(t.Filial);
        campo("CODPRE")->SetAsString(t.Codigo);
    }
    // With rbEnviar marked but DBDOCNFP empty, or with neither button marked, DOCNFP keeps what
    // the header already had.
    if (Tela.Marcado(QStringLiteral("rbNaoEnviar")))
        campo("DOCNFP")->SetAsString(QStringLiteral("00000000000000"));
    else if (Tela.Marcado(QStringLiteral("rbEnviar")) && !Tela.Texto(QStringLiteral("DBDOCNFP")).isEmpty())
        campo("DOCNFP")->SetAsString(Tela.Texto(QStringLiteral("DBDOCNFP")));
    // The limit is stored as midnight of the last valid day. With ValidadeOrcamento at 10, a
    // document started on 3 March gets 13 March 00:00, and since LeDocumentoExistente compares
    // dates without the time, it is still valid through the whole of 13 March.
    campo("DATVAL")->SetAsDateTime(QDateTime(agora.date().addDays(s.ValidadeOrcamento), QTime(0, 0)));

    // Only a customer with both halves blank counts as missing; a header with just one half filled
    // is left for the rest of the code to deal with.
    const bool semCliente = vazio("FILCLI") && vazio("CODCLI");
    const bool consumidor = campo("FILCLI")->AsString() == s.FilialClienteConsumidor &&
                            campo("CODCLI")->AsString() == s.CodigoClienteConsumidor;
    // The consumer's key is written again even when it is already there, because the three address
    // keys go with it: delivery, billing and invoice all point to address 1 of that customer.
    if (semCliente || consumidor) {
        campo("FILCLI")->SetAsString(s.FilialClienteConsumidor);
        campo("CODCLI")->SetAsString(s.CodigoClienteConsumidor);
        for (const char* f : {"FILENT", "FILCOB", "FILFAT"})
            campo(f)->SetAsString(s.FilialClienteConsumidor);
        for (const char* n : {"NUMENT", "NUMCOB", "NUMFAT"})
            campo(n)->SetAsString(QStringLiteral("1"));
        VerificaVendaConsumidor();
    }
    // For any other customer just the blank address numbers become 1, so addresses already chosen
    // when the customer was put on the document are kept.
    if (!vazio("CODCLI"))
        for (const char* n : {"NUMCOB", "NUMENT", "NUMFAT"})
            if (vazio(n)) campo(n)->SetAsString(QStringLiteral("1"));
    if (campo("CODFIN")->IsNull()) campo("CODFIN")->SetAsInteger(0);

    // The configured vehicle is used only when the header has none. Its weight limit is copied or
    // cleared together with it, so PESMAX does not stay behind without a vehicle. The freight code
    // is written in both cases, and AtualizaCampoFrete runs after it so that it sees the new code.
    if (campo("CODVEI")->IsNull() && dm.qr_CFG.Active()) {
        TField* veiculo = dm.qr_CFG.FieldByName(QStringLiteral("VEI_ORC"));
        if (!veiculo->IsNull()) {
            campo("CODVEI")->SetValue(veiculo->Value());
            campo("PESMAX")->SetValue(dm.qr_CFG.FieldByName(QStringLiteral("DVEI_PESMAX"))->Value());
        } else {
            campo("CODVEI")->Clear();
            campo("PESMAX")->Clear();
        }
        campo("CODFRE")->SetValue(dm.qr_CFG.FieldByName(QStringLiteral("DVEI_CODFRE"))->Value());
        AtualizaCampoFrete();
    }

    // This test has to stay above the line that sets APROVA to E, since it looks at the approval
    // the header arrived with. A CHVAPR already filled is not overwritten.
    if (campo("TIPPED")->AsString() == QLatin1String("P") &&
        campo("APROVA")->AsString() != QLatin1String("A") && vazio("CHVAPR"))
        campo("CHVAPR")->SetAsString(QStringLiteral("0"));
    // Seller and user both start as the session's user. LePedido later compares FILVEN and CODVEN
    // with the session and asks for permission 262 when they differ, so these two decide who may
    // reopen the document.
    campo("FILUSU")->SetAsString(s.FilialUsuario);
    campo("FILVEN")->SetAsString(s.FilialUsuario);
    campo("CODUSU")->SetAsString(s.CodigoUsuario);
    campo("CODVEN")->SetAsString(s.CodigoUsuario);
    // the names of the seller and the user: the session's, so that the authorisation screen
    // offers the seller of the document
    const std::pair<const char*, const char*> usuarios[] = {{"VEND", "VEN"}, {"SUP", "USU"}};
    // Joins prefix and column to name the target and reads by the matching key: VEND_APEUSU and
    // VEND_NOMUSU come from FILVEN and CODVEN, SUP_APEUSU and SUP_NOMUSU from FILUSU and CODUSU.
    // The keys are read back from the header, so they must be written before this loop.
    for (const auto& [prefixo, chave] : usuarios)
        for (const char* coluna : {"APEUSU", "NOMUSU"})
            if (TField* f =
                    p.FindField(QStringLiteral("%1_%2").arg(QLatin1String(prefixo), QLatin1String(coluna))))
                f->SetAsString(LeCampoUsuario(
                    dm.Conexao(), campo((QByteArray("FIL") + chave).constData())->AsString(),
                    campo((QByteArray("COD") + chave).constData())->AsString(), QLatin1String(coluna)));

    // With SempreReserva off the result is F. With it on the result is T, unless TIPENT is 6 and
    // SempreReservaExcetoApenasOrcamento is also on. LePedido decided the same on insertion; it is
    // decided again here because the delivery type may have changed with the customer.
    const bool reserva = s.SempreReserva && !(campo("TIPENT")->AsString().trimmed() == QLatin1String("6") &&
                                              s.SempreReservaExcetoApenasOrcamento);
    campo("ESTA_RESERVADO")->SetAsString(reserva ? QStringLiteral("T") : QStringLiteral("F"));
    campo("APROVA")->SetAsString(QStringLiteral("E"));
    campo("SEPARA")->SetAsString(QStringLiteral("F"));
    if (dm.qr_CFG.Active())
        campo("CFG_DESCPMORD")->SetValue(dm.qr_CFG.FieldByName(QStringLiteral("DESCPMORD"))->Value());
    Tela.DefineValor(QStringLiteral("CB_SERIE"), QString());
}

// ---- putting a document on the screen ----

namespace {

// Asked before Edit or Cancel: a row still being inserted stays in insertion, and Cancel is called
// only when there is something to cancel.
bool EmEdicao(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// A closed set, an empty set, a column the query lacks and a null value all give the empty text.
// Callers can therefore ask about a document that was refused or never opened, but cannot tell
// these cases apart.
QString TextoDe(const TDataSet& ds, const char* Campo) {
    if (!ds.Active() || ds.IsEmpty()) return QString();
    TField* f = ds.FindField(QLatin1String(Campo));
    return f ? f->AsString() : QString();
}

// A closed set or a column the query lacks counts as null. Unlike TextoDe it does not test for an
// empty set, which is why LimpaDocumento asks IsEmpty as well. A blank text that is not null gives
// false.
bool NuloEm(const TDataSet& ds, const char* Campo) {
    TField* f = ds.Active() ? ds.FindField(QLatin1String(Campo)) : nullptr;
    return !f || f->IsNull();
}

// Columns the query does not bring are passed over without notice, so a misspelt name has no
// effect and raises nothing. An invalid QVariant is what callers pass to clear a field. The row
// has to be in edit or insertion already.
void Define(TDataSet& ds, const char* Campo, const QVariant& Valor) {
    if (TField* f = ds.FindField(QLatin1String(Campo))) f->SetValue(Valor);
}

// The plans open to a customer without categories. LePedido sets it again on every load, which
// also drops the APLICA condition added to the filter by the document before.
const QString FiltroSemCategoria = QStringLiteral("CATEG1 IS NULL AND CATEG2 IS NULL AND CATEG3 IS NULL");

// A value and its sign split into the surcharge (not negative) and the discount (negative, as
// a positive value) fields.
void DivideAjuste(TDataSet& ds, const char* Campo, const char* Acrescimo, const char* Desconto) {
    // Rounded to four decimals before the sign is looked at: -12.34567 becomes -12.3457, giving
    // surcharge 0 and discount 12.3457, while -0.00001 becomes 0 and leaves both at zero. Exactly
    // one side can be other than zero.
    const double v = qRound64(ds.FieldByName(QLatin1String(Campo))->AsFloat() * 10000) / 10000.0;
    Define(ds, Acrescimo, v >= 0 ? v : 0.0);
    Define(ds, Desconto, v >= 0 ? 0.0 : -v);
}

// Fields of the lines no one types into.
const char* const ColunasSomenteLeitura[] = {
    "DESCRI",  "NOMITDIV",   "NOMITSUB", "VLRENT", "VLRPGT",    "PROMOC",    "NOMDOU", "NOMPAC",
    "UNIVEND", "QTDEMB",     "DIADUR",   "UNIAPL", "APLICACAO", "EMBALAGEM", "DESMAR", "DATINC",
    "PERIPI",  "IPI_RESIPI", "QTDENT",   "QTDMUL", "MARKUP",    "CLSABC",    "COMISS", "ESPMAT",
    "LOCALI",  "SEREQP",     "DESEQP",   "VLRFRE", "PESBRU",    "DESFRE",    "SUBFRE", "VLRABA",
    "PROSUG",  "VLRFREORI",  "SUBTSF",   "REFBAS", "DESGRA"};

} // namespace

// Puts a document on the screen, new or stored, from the key in EditFilial, cbTipOrc and
// EditCodigo, or from the number in edNumBlo. Flags are reset, the branch for a new or a stored
// document runs, and a common end sets the controls. False comes back only when a new document
// gets no plan; a refused document, or one whose price-table question was cancelled, still gives
// true, so true does not mean that a document is open for editing.
bool TfrmOrder::LePedido(bool Novo) {
    GravaLogPedido(QStringLiteral("LePedido"), QStringLiteral("1"));
    const TSessao& s = *Sessao;
    TUniQuery& p = dm.qr_Pedido;
    TUniQuery& itens = dm.qr_Item;
    // The box's value is preferred; its text serves when the value is blank, which happens when
    // BtnNovoClick or btnBuscaClick could only write the text.
    const QString filial = Tela.Valor(QStringLiteral("EditFilial")).trimmed().isEmpty()
                               ? Tela.Texto(QStringLiteral("EditFilial")).trimmed()
                               : Tela.Valor(QStringLiteral("EditFilial")).trimmed();
    const QString tipo = Tela.Valor(QStringLiteral("cbTipOrc"));

    // ---- common start ----
    LiberaProducoesNaoGravadas();
    dm.qr_Cliente.Close();
    // The state of the document before is dropped ahead of any read. FPedidoEditavel in particular
    // must start true, since the walk over a stored document's lines lowers it; left as it was,
    // one locked document would lock the next.
    OrcamentoImpresso = false;
    DesfazendoPedido = false;
    ItemSemQuantidade.clear();
    InsercaoItensPermitida = true;
    FPedidoEditavel = true;
    Tela.Habilita(QStringLiteral("cb_FilCli"), true);
    Tela.Habilita(QStringLiteral("cb_CodCli"), true);
    QString numero = FormataNumPed(Tela.Texto(QStringLiteral("EditCodigo")));
    FPedidoLido = false;
    TTabelaPreco tabela = TabelaUtilizada();
    FNovoPedido = Novo;
    PedidoExistente = !Novo;
    FValidadeRecusada = false;
    FRecalcularCampanhas = false;
    FRecalcularPromocoes = false;
    FRecalcularFrete = true;
    // a new document takes its plan figures from the plan; a stored one keeps its own unless the
    // user accepts recalculating it
    FRecalculaPedido = Novo;
    FFigurasArmazenadas = false;
    QString comanda;
    bool comandaAberta = false;
    // The typed number is padded to eight digits, so 57 is looked up as 00000057. When an open
    // document already carries it, that document's number replaces the one in EditCodigo and is
    // the one read below; otherwise a new document keeps the padded number in NUMBLO.
    if (UsaComanda && !Tela.Texto(QStringLiteral("edNumBlo")).trimmed().isEmpty()) {
        comanda = Tela.Texto(QStringLiteral("edNumBlo")).trimmed().rightJustified(8, QLatin1Char('0'));
        const QString aberto = ExisteComanda(filial, tipo, comanda);
        if (!aberto.isEmpty()) {
            comandaAberta = true;
            numero = aberto;
            Tela.DefineTexto(QStringLiteral("EditCodigo"),
                             PreencheEsquerda(aberto.trimmed(), QLatin1Char('0'), 8));
        }
    }
    FTabelaPedido = {s.FilialPreco, s.CodigoPreco};
    // a stored document's reads go to the server in two round trips, before and after its header;
    // a read repeated while it loads is answered once
    std::optional<TRespostasAntecipadas> respostas;
    // The holder lives until the method returns, so the reads of the common end can still be
    // answered from it. For a new document BtnNovoClick keeps a holder of its own around this
    // call.
    if (!Novo) {
        respostas.emplace(Conexao(), true);
        AntecipaLeiturasAbertura(filial, tipo, numero);
    }
    // AntecipaLeiturasAbertura and AntecipaLeiturasNovo ask for these three address sets with the
    // same empty customer, and for the plans with the same FILSEL. A parameter changed here has to
    // change there too, or the read sent ahead is no longer the one made.
    AbreQueryEnderecos(QString(), QString());
    dm.qr_Plano.Close();
    dm.qr_Plano.ParamByName(QStringLiteral("FILSEL"))->SetAsString(s.FilialAtual);
    dm.qr_Plano.SetFilter(FiltroSemCategoria);
    dm.qr_Plano.SetFiltered(true);
    dm.qr_Plano.Open();
    for (const char* c : {"PED_VLRPAR", "PED_VLRENT"})
        if (TField* f = dm.qr_Plano.FindField(QLatin1String(c)))
            f->DisplayFormat = QStringLiteral("#,##0.00");
    CarregaParametrosFilial();

    // A text in recusa is what marks the document as refused from here on. The other two are
    // filled by LeDocumentoExistente through references and acted on in the common end, once the
    // lines are open.
    QString recusa;
    bool somenteLeitura = false, repreca = false;
    if (Novo) {
        GravaLogPedido(QStringLiteral("****** Novo Pedido ******"), QStringLiteral("1"));
        AbreQueryPedidoSimples();
        HabilitaOpcoesMenuSalvar(true);
        Tela.Marca(QStringLiteral("rbEnviar"), true);
        Tela.Marca(QStringLiteral("rbNaoEnviar"), false);
        {
            // The braces end the life of this object as soon as the defaults are written, so the
            // controls are off for the insertion only and not for the reads after it.
            TControlesDesligados desligados(p);
            p.Insert();
            // The key stays null for now: IniciaDav fills branch and type, PreencheNumPed the
            // number. The lines opened below therefore ask for an empty key and come back with
            // none.
            for (const char* c : {"CODFIL", "TIPPED", "NUMPED", "NATURE", "CODVEI", "CODFRE"})
                Define(p, c, QVariant());
            Define(p, "NOVO_ORCAMENTO", QStringLiteral("T"));
            Define(p, "FLGEST", QStringLiteral("A"));
            Define(p, "EMIDES", QStringLiteral("F"));
            Define(p, "INSERINDO", QStringLiteral("T"));
            VerificaEmitente();
            // Counted from today at midnight: a document started on 10 May is due on 11 May with
            // mi24h on and on 12 May without it.
            const int dias = Tela.Preferencia(QStringLiteral("mi24h")) ? 1 : 2;
            Define(p, "DATENT", QDateTime(Clock().Now().date().addDays(dias), QTime(0, 0)));
            Define(p, "SIGNAT", 2);
            Define(p, "FILPRE", tabela.Filial);
            Define(p, "CODPRE", tabela.Codigo);
            Define(p, "FILPGT", s.FilialPlanoConsumidor);
            Define(p, "CODPGT", s.CodigoPlanoConsumidor);
            Define(p, "FILCODPLA", s.FilialPlanoConsumidor + s.CodigoPlanoConsumidor);
            // The totals begin at zero and not at null, so a document without lines already has
            // figures to show and add to.
            for (const char* c :
                 {"TOTITE", "TOTITESUB", "TOTSUB", "OLD_TOTSUB", "TOTVLRIPIFRE", "TOTDESITE", "TOTENTITE",
                  "JURPAR", "VLRDES_ACRE", "VLRDES_DESC", "TAXDES_ACRE", "TAXDES_DESC"})
                Define(p, c, 0.0);
            Define(p, "APRCLI", s.ControlaAprovacaoCliente ? QStringLiteral("A") : QStringLiteral("1"));
            Define(p, "ENVIAR_ENTREGA", FEnviarEntrega ? QStringLiteral("T") : QStringLiteral("F"));
            Define(p, "TELEVE", QStringLiteral("F"));
            // The number is kept only when no open document holds it, so two open ones do not
            // share it.
            if (!comanda.isEmpty() && !comandaAberta) Define(p, "NUMBLO", comanda);
            // The conversion reports success in numeroTipo, so a blank or non-numeric
            // Transportadora leaves TIPENT null and is not mistaken for type 0; " 6 " is trimmed
            // and gives 6.
            bool numeroTipo = false;
            const int tipent = s.Transportadora.trimmed().toInt(&numeroTipo);
            Define(p, "TIPENT", numeroTipo ? QVariant(tipent) : QVariant());
            Define(p, "EXPIROU", QStringLiteral("T"));
            Define(p, "FILALC", filial);
            Define(p, "PATPED", TextoDe(dm.qr_fil, "PATPED"));
            const std::pair<const char*, const char*> marcas[] = {
                {"ONEXPANDIDO", "]E["},   {"OFFEXPANDIDO", "[E]"}, {"ONCOMPRIMIDO", "]C["},
                {"OFFCOMPRIMIDO", "[C]"}, {"ONOITAVOS", "]8["},    {"ONSEXTOS", "]6["}};
            for (const auto& [campo, valor] : marcas)
                Define(p, campo, QLatin1String(valor));
            // With SempreReserva off the column is left alone here; IniciaDav writes it in every
            // case.
            if (s.SempreReserva)
                Define(p, "ESTA_RESERVADO",
                       numeroTipo && tipent == 6 && s.SempreReservaExcetoApenasOrcamento
                           ? QStringLiteral("F")
                           : QStringLiteral("T"));
        }
        const TTabelaPreco t = TabelaUtilizada();
        // Opened with the empty key just so that a line set exists; IniciaDav inserts the first
        // row into it.
        AbreQueryItens(TextoDe(p, "CODFIL"), TextoDe(p, "TIPPED"), TextoDe(p, "NUMPED"), t.Filial, t.Codigo,
                       filial, QStringLiteral("IOR.NUMITE"), true);
        HabilitaFarmacia(s.UsaFarmacia);
        AbreQueryBSC();
        AbreQueryCSC();
        if (FMostraServicos) dm.AbreQueryServicos(QString(), QString(), QString());
        dm.qr_Plano.SetFilter(FiltroSemCategoria + QStringLiteral(" AND APLICA <> 5"));
        dm.qr_Plano.First();
        // Without a plan the document cannot go on. The sender gd_Item makes BtnDesfazClick skip
        // its question, and false tells BtnNovoClick not to fill in the customer and the defaults.
        if (!AtualizaPlano(true, true)) {
            BtnDesfazClick(QStringLiteral("gd_Item"));
            return false;
        }
        dm.qr_TabPre.SetFilter(QStringLiteral("(CATEG1 IS NULL) AND (CATEG2 IS NULL) AND (CATEG3 IS NULL)"));
        dm.qr_TabPre.SetFiltered(true);
        if (dm.qr_TabPre.Active()) dm.qr_TabPre.First();
        Tela.DefineTexto(QStringLiteral("cb_TabPre"), TabelaPrecos(s.FilialPreco, FCodigoPrecoPadrao));
        FTintasJaFabricadas = false;
        // Lines of a new document are counted from zero; a stored one goes on from its highest
        // number, set in LeDocumentoExistente.
        SequenciaItem.DefineValor(0);
        VerificaVendaConsumidor();
        DoAlteraTabela(false);
        GravaLogPedido(QStringLiteral("****** FIM Novo Pedido ******"), QStringLiteral("1"));
    } else {
        GravaLogPedido(QStringLiteral("****** Lendo Pedido: ") + filial + QStringLiteral(" | ") + tipo +
                           QStringLiteral(" | ") + numero + QStringLiteral(" ******"),
                       QStringLiteral("1"));
        p.Close();
        AbreQueryPedido(filial, tipo, numero);
        FPedidoLido = true;
        tabela = TabelaUtilizada();
        // The statements below rely on this order: the store flag is false for a document that was
        // not found, and the payment look-up runs only when that flag is true.
        const bool existe = p.Active() && !p.IsEmpty();
        FDocumentoLojaOnline = existe && !NuloEm(p, "FLGECO");
        FPossuiRecebimentoLojaOnline =
            FDocumentoLojaOnline && PossuiRecebimentoLojaOnline(filial, numero, tipo);
        FPedidoBonus = TextoDe(p, "FLGBON") == QLatin1String("T");
        FAvisoLimitePeso = false;
        FAvisoFreteParcelamento = false;
        CarregaComboTipped();
        HabilitaOpcoesMenuSalvar(false);
        // A missing document is told apart before the seller is compared. Both branch and code
        // must match the session's user, so the same code in another branch counts as another
        // seller and needs permission 262.
        if (!existe) {
            recusa = QStringLiteral("Código não existe.");
        } else if ((TextoDe(p, "FILVEN") != s.FilialUsuario || TextoDe(p, "CODVEN") != s.CodigoUsuario) &&
                   !TemPermissao(262)) {
            recusa = QStringLiteral("Usuário sem permissão para abrir orçamento de outro vendedor\r\n"
                                    "Permissão: 262 - Abrir orçamentos de outros vendedores");
        }
        if (recusa.isEmpty()) {
            // The second batch goes out only after the document has passed both refusals, since it
            // needs the customer and the price table from the header and would be wasted on a
            // refused one.
            AntecipaLeiturasDocumento(filial, tipo, numero);
            // Leaves without the common end when the user cancelled. The result is still true,
            // because nothing failed and there is nothing for the caller to undo.
            if (!LeDocumentoExistente(filial, tipo, numero, somenteLeitura, repreca)) return true;
        } else {
            // nothing of a refused document stays on the screen
            LimpaDocumento();
        }
    }

    // ---- common end ----
    HabilitaFreteManual();
    // The common end takes the key from the header and not from the screen. After a refusal
    // LimpaDocumento has left an empty header, so these sets open empty as well.
    AbreQueryTarefas(TextoDe(p, "CODFIL"), TextoDe(p, "TIPPED"), TextoDe(p, "NUMPED"));
    dm.qr_MultVendedor.Close();
    dm.qr_MultVendedor.ParamByName(QStringLiteral("FILPED"))->SetAsString(TextoDe(p, "CODFIL"));
    dm.qr_MultVendedor.ParamByName(QStringLiteral("TIPPED"))->SetAsString(TextoDe(p, "TIPPED"));
    dm.qr_MultVendedor.ParamByName(QStringLiteral("NUMPED"))->SetAsString(TextoDe(p, "NUMPED"));
    dm.qr_MultVendedor.Open();
    AbreQuerySrvAdicionais();
    AbreQueryParcelas();
    const QString cliente = TextoDe(p, "FILCLI").trimmed() + TextoDe(p, "CODCLI").trimmed();
    // No payment type is offered without a customer or for the consumer-sale customer of the
    // configuration. Branch and code are compared as one trimmed text; with the configuration
    // closed that side is empty and only the missing customer matches.
    const bool semTipoPagamento =
        cliente.isEmpty() ||
        cliente == TextoDe(dm.qr_CFG, "VC_FILCLI").trimmed() + TextoDe(dm.qr_CFG, "VC_CODCLI").trimmed();
    if (TField* f = itens.Active() ? itens.FindField(QStringLiteral("TIPPGT")) : nullptr)
        f->ReadOnly = semTipoPagamento;
    Tela.Mostra(QStringLiteral("cbTipPgt"), !semTipoPagamento);

    const bool recusado = !recusa.isEmpty();
    const bool faturado = TextoDe(p, "FLGEST") == QLatin1String("E");
    if (recusado) {
        Mensagem(recusa, QStringLiteral("Aviso"), 1);
        // The number is emptied and gets the focus, so another one can be typed straight away.
        Tela.DefineTexto(QStringLiteral("EditCodigo"), QString());
        Tela.DefineCor(QStringLiteral("EditCodigo"), clWindow);
        Tela.DefineCor(QStringLiteral("EditFilial"), clWindow);
        Tela.Foca(QStringLiteral("EditCodigo"));
    } else {
        // A document without lines gives an empty MAXORD, which converts to 0. Repricing was only
        // noted while the document was being read and is done here, with the lines open.
        SequenciaOrdem.DefineValor(TextoDe(itens, "MAXORD").toInt());
        if (repreca) AtualizaTodosPrecos(QStringLiteral("PRECOV"), false, false);
        struct TEstadoImagem {
            const char* flg;
            int imagem;
            const char* fim;
        };
        const TEstadoImagem estados[] = {{"E", 35, " já foi vendido."},
                                         {"A", 24, " está ativo."},
                                         {"C", 9, " foi cancelado."},
                                         {"O", 71, " está concluído."}};
        // Matches at most one state. A bonus document in state A shows image 106 and its own hint
        // in place of image 24, whereas one in state C still shows image 9. A new document has
        // state A from its insertion. A state outside the table leaves image and hint as they
        // were.
        for (const TEstadoImagem& e : estados) {
            if (TextoDe(p, "FLGEST") != QLatin1String(e.flg)) continue;
            const bool bonus = FPedidoBonus && QLatin1String(e.flg) == QLatin1String("A");
            Tela.DefineTexto(QStringLiteral("FlagPed"), QString::number(bonus ? 106 : e.imagem));
            Tela.DefineDica(QStringLiteral("FlagPed"),
                            QStringLiteral("Este ") + FTituloDocumento +
                                (bonus ? QStringLiteral(" é bônus e está ativo.") : QLatin1String(e.fim)));
        }
        // A new document may bring these codes from its defaults without anyone leaving the boxes,
        // so their exit handlers are called by hand.
        if (Novo) {
            if (!NuloEm(p, "CODGUI")) DBCODGUIExit(QStringLiteral("DBCODGUI"));
            if (!NuloEm(p, "CODTRA")) DBCODTRAExit(QStringLiteral("DBCODTRA"));
        }
        VerificaDivida(TextoDe(p, "FILCLI"), TextoDe(p, "CODCLI"));
        if (itens.Active()) {
            for (const char* c : {"ORDITE", "FLGEST"})
                if (TField* f = itens.FindField(QLatin1String(c))) f->ReadOnly = true;
            // A listed column the line query does not bring is passed over, so the list may name
            // more than a given query has.
            for (const char* c : ColunasSomenteLeitura)
                if (TField* f = itens.FindField(QLatin1String(c))) f->ReadOnly = true;
            if (s.UsaPAPHOTO)
                if (TField* f = itens.FindField(QStringLiteral("QTDORI"))) f->ReadOnly = true;
            BloqueiaCamposImpostos(&itens, true);
        }
        // Taken before the totals below are worked out, so it holds VLRTOT as the header has it at
        // this moment.
        FValorTotalPedido =
            p.Active() && !p.IsEmpty() ? p.FieldByName(QStringLiteral("VLRTOT"))->AsFloat() : 0;
    }
    // LeDocumentoExistente has already worked out taxes and total for an editable document, but
    // the repricing above may have changed the lines since, so they are done again, after the line
    // total and the plan.
    if (!Novo && !recusado) {
        Banner();
        bool repetida = false;
        CalculeTotal(QString(), repetida);
        CalculaPlano();
        CalculaImpostosComTotais(&p, &itens, true, &dm.qr_Plano);
        TotalGeralPedido();
    }
    // a document that may not be edited is shown as read-only, without a save
    if (!Novo && !recusado && !FPedidoEditavel) somenteLeitura = true;
    // HabilitaDados switches btnOk and edReferencia on for any document being shown, even a
    // read-only one. They are therefore switched off after the call; with the order reversed they
    // would come back on.
    if (somenteLeitura) {
        HabilitaCor(false);
        HabilitaDados(true, true);
        Tela.Habilita(QStringLiteral("edReferencia"), false);
        Tela.Habilita(QStringLiteral("btnOk"), false);
        if (faturado) {
            Tela.Habilita(QStringLiteral("btnCopia"), false);
            Tela.Habilita(QStringLiteral("BtnRef"), false);
        }
    } else if (!recusado) {
        HabilitaDados(true, false);
        Tela.Habilita(QStringLiteral("edReferencia"), true);
        Tela.Habilita(QStringLiteral("btnOk"),
                      SalvaDAVDisponivel || SalvaDAVOSDisponivel || SalvaPreVendaDisponivel);
        // Also has to follow HabilitaDados, which enables grpCliente. Once some line has been
        // invoiced the customer can no longer be changed, though the rest of the document can.
        if (!faturado && TextoDe(p, "TEM_ITEM_FATURADO") == QLatin1String("T"))
            Tela.Habilita(QStringLiteral("grpCliente"), false);
        if (faturado) {
            Tela.Habilita(QStringLiteral("FichaDados"), false);
            for (const char* c :
                 {"BtnInserir", "BtnCancela", "BtnRef", "BtnSugPro", "edReferencia", "btnCopia"})
                Tela.Habilita(QLatin1String(c), false);
        }
    }
    // A refused document takes the screen back to the idle state, in which another number can be
    // typed or a new document started.
    if (recusado) {
        HabilitaCor(true);
        HabilitaDados(false, true);
    } else {
        HabilitaCor(false);
        HabilitaColunas();
    }
    if (s.UsaPAPHOTO) {
        const bool pago = TextoDe(p, "ADIANTAMENTO_PAGO") == QLatin1String("T");
        Tela.Habilita(QStringLiteral("ed_Adiantamento"), !pago);
        Tela.DefineCor(QStringLiteral("ed_Adiantamento"), pago ? clBtnFace : clWindow);
        Tela.DefineDica(QStringLiteral("ed_Adiantamento"),
                        pago ? QStringLiteral("Adiantamento Pago") : QString());
    }
    // Both numbers have to be present. The header is put in edit first, unless it already is, so
    // that AtualizaPlano finds it ready to be written.
    if (!Novo && !recusado && !NuloEm(p, "NUMLOT") && !NuloEm(p, "NUMBLO")) {
        if (!EmEdicao(p)) p.Edit();
        AtualizaPlano(false, true);
    }
    // The screen is already idle at this point; what follows needs a document.
    if (recusado) return true;
    // LeDocumentoExistente lowers this flag so that applying the price table while loading leaves
    // the stored prices alone. From here on the user's own changes reprice again.
    FRecalcularPrecos = true;
    // Any one of three reasons is enough: money received through the online store, a bonus
    // document, or lines or a state that forbid editing.
    if (FPossuiRecebimentoLojaOnline || FPedidoBonus || !FPedidoEditavel) BloqueiaOrcamento();
    if (FPedidoEditavel) {
        OrcamentoImpresso = VerificaEstadoImp() == QLatin1String("T");
        if (OrcamentoImpresso) AplicaEstadoImp();
        const bool categoria = dm.qr_Cliente.Active() && !dm.qr_Cliente.IsEmpty() &&
                               !(NuloEm(dm.qr_Cliente, "CATEG1") && NuloEm(dm.qr_Cliente, "CATEG2") &&
                                 NuloEm(dm.qr_Cliente, "CATEG3"));
        // The plan filter follows the customer's categories, so a stored plan may no longer be
        // among those offered. It is then removed from both box and header, and the user has to
        // choose another. Customers without any category are not checked.
        if (categoria && !dm.qr_Plano.Locate(QStringLiteral("FILPGT;CODPGT"),
                                             QVariantList{TextoDe(p, "FILPGT"), TextoDe(p, "CODPGT")})) {
            Tela.DefineValor(QStringLiteral("cb_Plano"), QString());
            if (!EmEdicao(p)) p.Edit();
            Define(p, "FILPGT", QVariant());
            Define(p, "CODPGT", QVariant());
        }
    } else {
        // A document that cannot be edited keeps its plan whatever the customer's categories are
        // now. The filter is lifted so that Locate can reach that plan and show it.
        dm.qr_Plano.SetFiltered(false);
        dm.qr_Plano.Locate(QStringLiteral("FILPGT;CODPGT"),
                           QVariantList{TextoDe(p, "FILPGT"), TextoDe(p, "CODPGT")});
    }
    // Runs after BloqueiaOrcamento and the other locks, so these two boxes accept typing again
    // whenever the customer need not pass the outside check and the document is not invoiced.
    if (!s.ValidaClienteExterno && !faturado)
        for (const char* c : {"cb_FilCli", "cb_CodCli"}) {
            Tela.DefineSomenteLeitura(QLatin1String(c), false);
            Tela.DefineCor(QLatin1String(c), clWindow);
        }
    if (FPedidoEditavel) {
        Tela.Habilita(QStringLiteral("btnInserirTinta"), UsaSistemaTinta());
        Tela.Habilita(QStringLiteral("btnInserirItemListaPresente"), UsaListaPresente());
    }
    Tela.Habilita(QStringLiteral("BtnLuc"), true);
    Tela.Mostra(QStringLiteral("MenuItemAlterarFormatoDav"),
                TextoDe(p, "TIPPED") != QLatin1String("P") && s.EmiteDAVNaoFiscal &&
                    Tela.Preferencia(QStringLiteral("miDavConfiguravel")));
    return true;
}

// The existing document's steps while it is not refused; false when the user cancelled the
// price-table question (the document stays as read, without the checks that follow).
bool TfrmOrder::LeDocumentoExistente(const QString& Filial, const QString& Tipo, const QString& Numero,
                                     bool& SomenteLeitura, bool& Repreca) {
    TSessao& s = *Sessao;
    TUniQuery& p = dm.qr_Pedido;
    TUniQuery& itens = dm.qr_Item;
    const bool faturado = TextoDe(p, "FLGEST") == QLatin1String("E");
    if (faturado) {
        Tela.Habilita(QStringLiteral("cb_FilCli"), false);
        Tela.Habilita(QStringLiteral("cb_CodCli"), false);
    }
    if (Tela.Visivel(QStringLiteral("edNumBlo")))
        Tela.DefineTexto(QStringLiteral("edNumBlo"), TextoDe(p, "NUMBLO"));
    dm.Enderecos.Close();
    dm.Enderecos.ParamByName(QStringLiteral("FILCLI"))->SetAsString(TextoDe(p, "FILCLI"));
    dm.Enderecos.ParamByName(QStringLiteral("CODCLI"))->SetAsString(TextoDe(p, "CODCLI"));
    dm.Enderecos.Open();

    // the customer's categories narrow the tables and plans offered
    dm.qr_Cliente.Close();
    dm.qr_Cliente.ParamByName(QStringLiteral("FILPAR"))->SetAsString(TextoDe(p, "FILCLI"));
    dm.qr_Cliente.ParamByName(QStringLiteral("CODPAR"))->SetAsString(TextoDe(p, "CODCLI"));
    dm.qr_Cliente.Open();
    const QString c1 = TextoDe(dm.qr_Cliente, "CATEG1"), c2 = TextoDe(dm.qr_Cliente, "CATEG2"),
                  c3 = TextoDe(dm.qr_Cliente, "CATEG3");
    const bool categoria = !(c1.isEmpty() && c2.isEmpty() && c3.isEmpty());
    bool tabelaDesativada = false;
    if (categoria) {
        dm.qr_TabPre.SetFilter(filtra_categorias(c1, c2, c3));
        dm.qr_TabPre.SetFiltered(true);
        // The check is made only for a customer with categories and a header with a table. A table
        // that the category filter hides is treated as withdrawn, which leads to a recalculation
        // with the session's table further down.
        if (!NuloEm(p, "CODPRE")) {
            if (dm.qr_TabPre.Locate(
                    QStringLiteral("CODFIL;CODPRE"),
                    QVariantList{TextoDe(p, "FILPRE"), p.FieldByName(QStringLiteral("CODPRE"))->Value()}))
                Tela.DefineTexto(QStringLiteral("cb_TabPre"), TextoDe(dm.qr_TabPre, "DESPRE"));
            else
                tabelaDesativada = true;
        }
        dm.qr_Plano.SetFilter(filtra_categorias(c1, c2, c3));
        dm.qr_Plano.SetFiltered(true);
    }
    // The plan of an online store document may not be changed. For the others the condition is
    // appended to the filter in force, or stands alone when that filter is blank, since a filter
    // cannot begin with AND.
    if (!NuloEm(p, "FLGECO")) {
        Tela.Habilita(QStringLiteral("cb_Plano"), false);
        Tela.DefineCor(QStringLiteral("cb_Plano"), clBtnFace);
    } else {
        Tela.Habilita(QStringLiteral("cb_Plano"), true);
        Tela.DefineCor(QStringLiteral("cb_Plano"), clWindow);
        const QString f = dm.qr_Plano.Filter();
        dm.qr_Plano.SetFilter(f.trimmed().isEmpty() ? QStringLiteral(" APLICA <> 5 ")
                                                    : f + QStringLiteral(" AND APLICA <> 5 "));
        dm.qr_Plano.SetFiltered(true);
    }
    const bool naoEnvia = TextoDe(p, "STTNFP") == QLatin1String("1");
    Tela.Marca(QStringLiteral("rbNaoEnviar"), naoEnvia);
    Tela.Marca(QStringLiteral("rbEnviar"), !naoEnvia);
    Tela.Mostra(QStringLiteral("DBDOCNFP"), !naoEnvia);

    // read-only: another branch without 168, or separation rows kept
    SomenteLeitura = Filial != s.FilialAtual && !TemPermissao(168);
    if (!SomenteLeitura && VerRegSepara(Filial, Numero, Tipo, QStringLiteral("0")) &&
        Mensagem(QStringLiteral("Este pedido possui separação. Deseja alterar o orçamento?"),
                 QStringLiteral("Aviso"), 3) != mrYes)
        SomenteLeitura = true;
    // The table is asked for before the price-table question below, at the same stage as in
    // AntecipaLeiturasDocumento, so both ask for the lines with the same table.
    const TTabelaPreco lida = TabelaUtilizada();
    AbreQueryItens(Filial, Tipo, Numero, lida.Filial, lida.Codigo, Filial, QStringLiteral("IOR.NUMITE"),
                   false);
    AbreQueryBSC();
    AbreQueryCSC();

    // the price table
    auto aplicaTabelaSessao = [&] {
        FRecalcularPrecos = true;
        FRecalculaPedido = true;
        Repreca = true;
        Tela.DefineTexto(QStringLiteral("cb_TabPre"), TabelaPrecos(s.FilialPreco, s.CodigoPreco));
        DoAlteraTabela(false);
    };
    const QString filpre = TextoDe(p, "FILPRE"), codpre = TextoDe(p, "CODPRE");
    // The first case that fits wins. A withdrawn table forces recalculation; money received
    // through the online store keeps the document's table; a different code is put to the user;
    // otherwise the session adopts the document's table. Session 002 with an invoiced document of
    // table 001 asks nothing and the session becomes 001. Only the codes are compared, not the
    // branches.
    if (tabelaDesativada) {
        Mensagem(QStringLiteral("A tabela de preço do pedido está desativada. O pedido será recalculado."),
                 QStringLiteral("Aviso"), 2);
        aplicaTabelaSessao();
    } else if (FPossuiRecebimentoLojaOnline) {
        s.FilialPreco = filpre;
        s.CodigoPreco = codpre;
    } else if (!FPedidoBonus && s.CodigoPreco.trimmed() != codpre.trimmed() && !faturado && !categoria &&
               !SomenteLeitura) {
        const int r =
            Mensagem(QStringLiteral("A tabela de preço não é a mesma do pedido.\r\nDeseja recalcular o "
                                    "pedido?\r\nCaso não recalcule será necessário autorização no final."),
                     QStringLiteral("Aviso"), 4);
        // Leaves before the header is put in edit and before any line is touched, so cancelling
        // changes no figure.
        if (r == mrCancel) {
            Tela.Foca(QStringLiteral("EditCodigo"));
            return false;
        }
        if (r == mrYes) {
            aplicaTabelaSessao();
        } else {
            // The user keeps the old prices: the session moves to the document's table instead of
            // the other way round, and repricing is off while that table is applied.
            FRecalcularPrecos = false;
            FPedidoLido = true;
            if (!NuloEm(p, "CODCLI")) ConfirmaParceiro(TextoDe(p, "FILCLI"), TextoDe(p, "CODCLI"));
            s.FilialPreco = filpre;
            s.CodigoPreco = codpre;
            Tela.DefineTexto(QStringLiteral("cb_TabPre"), TabelaPrecos(filpre, codpre));
            DoAlteraTabela(false);
        }
    } else {
        s.FilialPreco = filpre;
        s.CodigoPreco = codpre;
    }
    dm.qr_TabPre.Close();
    dm.qr_TabPre.ParamByName(QStringLiteral("CODFIL"))->SetAsString(s.FilialAtual);
    dm.qr_TabPre.SetFilter(filtra_categorias(c1, c2, c3));
    dm.qr_TabPre.SetFiltered(true);
    dm.qr_TabPre.Open();
    Tela.DefineTexto(QStringLiteral("cb_TabPre"), TabelaPrecos(TextoDe(p, "FILPRE"), TextoDe(p, "CODPRE")));

    // the adjustments split into surcharge and discount
    if (!EmEdicao(p)) p.Edit();
    DivideAjuste(p, "VLRDES", "VLRDES_ACRE", "VLRDES_DESC");
    DivideAjuste(p, "TAXDES", "TAXDES_ACRE", "TAXDES_DESC");
    Define(p, "OLD_TAXDES", p.FieldByName(QStringLiteral("TAXDES"))->Value());
    Define(p, "OLD_TOTSUB", p.FieldByName(QStringLiteral("TOTSUB"))->Value());
    bool emCarga = false;
    {
        TControlesDesligados desligados(itens);
        // The walk moves the current line, so its place is kept and restored afterwards. The
        // services filter and the MAXITE read further down use whichever line is current.
        const TBookmark atual = itens.GetBookmark();
        for (itens.First(); !itens.Eof(); itens.Next()) {
            itens.Edit();
            DivideAjuste(itens, "VLRDES", "VLRDES_ACRE", "VLRDES_DESC");
            itens.Post();
            const bool carga = !NuloEm(itens, "CHVROM");
            // One line that is invoiced, has ECFVEN or belongs to a load locks the whole document,
            // and later ordinary lines do not unlock it. With three lines and CHVROM on the
            // second, the flag falls there and is still down after the third.
            if (TextoDe(itens, "FLGEST") == QLatin1String("E") || !TextoDe(itens, "ECFVEN").isEmpty() ||
                carga)
                FPedidoEditavel = false;
            emCarga = emCarga || carga;
            // FEditarItemPendente lifts the lock again within the same pass. It does not touch
            // emCarga, so the message about the load is shown all the same.
            if (FEditarItemPendente) FPedidoEditavel = true;
            CalculaPlan1Plan2();
        }
        // An empty set has no row to go back to.
        if (!itens.IsEmpty()) itens.GotoBookmark(atual);
    }
    if (emCarga)
        Mensagem(QStringLiteral(
                     "Esse orçamento possui um ou mais itens separados em uma carga. Não é mais possível "
                     "editá-lo."),
                 QStringLiteral("Informação"), 2);
    // Tested after the lines, so a cancelled document stays locked even when FEditarItemPendente
    // has lifted the lock.
    if (TextoDe(p, "FLGEST") == QLatin1String("C")) FPedidoEditavel = false;

    // A freight value without a freight code can only have been typed by hand: CODFRE null with
    // VLRFRE 25.00 marks the box, while a null code with zero leaves it unmarked. The click
    // handler is called directly so that its effects follow the mark.
    const bool freteManual = NuloEm(p, "CODFRE") && p.FieldByName(QStringLiteral("VLRFRE"))->AsFloat() != 0;
    Tela.Marca(QStringLiteral("ck_FreteManual"), freteManual);
    if (freteManual) ck_FreteManualClick(QStringLiteral("ck_FreteManual"));
    Tela.Marca(QStringLiteral("ch_AltSit"), true);
    dm.qr_Log.Close();
    dm.qr_Log.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Filial);
    dm.qr_Log.ParamByName(QStringLiteral("TIPPED"))->SetAsString(Tipo);
    dm.qr_Log.ParamByName(QStringLiteral("NUMPED"))->SetAsString(Numero);
    dm.qr_Log.SetFilter(QStringLiteral("TIPLOG = 'F'"));
    dm.qr_Log.SetFiltered(true);
    dm.qr_Log.Open();
    if (FMostraServicos) {
        dm.AbreQueryServicos(Filial, Tipo, Numero);
        // Shows just the services of the current line, which is why this comes after the walk has
        // put the line back.
        dm.qr_Servicos.SetFilter(QStringLiteral("SERITE = '") + TextoDe(itens, "NUMITE") + QLatin1Char('\''));
        dm.qr_Servicos.SetFiltered(true);
    }
    Tela.Mostra(QStringLiteral("grpVendaPerdida"), !NuloEm(p, "CODVPE"));
    HabilitaFarmacia(s.UsaFarmacia);
    FTintasJaFabricadas = ExisteBaseFabricada(Filial, Numero, Tipo);
    AplicaConfiguracao();
    // New lines go on from the highest number stored; a document without lines gives 0.
    SequenciaItem.DefineValor(TextoDe(itens, "MAXITE").toInt());
    // Lowered so that DoAlteraTabela applies the table without repricing the stored lines. It goes
    // up again below if an expired document is accepted for recalculation, and in any case at the
    // end of LePedido.
    FRecalcularPrecos = false;
    DoAlteraTabela(false);

    // validity
    if (!FPossuiRecebimentoLojaOnline && !FPedidoBonus) {
        if (!EmEdicao(p)) p.Edit();
        const QDateTime validade = p.FieldByName(QStringLiteral("DATVAL"))->AsDateTime();
        // The last day itself still counts: with DATVAL on 13 March the question first appears on
        // 14 March. A blank or invalid date never expires.
        if (!faturado && validade.isValid() && Clock().Now().date() > validade.date()) {
            const bool os = s.Modulo == QLatin1String("S");
            const QString texto =
                QStringLiteral(
                    "%1 passou do prazo de validade.\r\nDeseja editar %2, recalculando os valores?")
                    .arg(os ? QStringLiteral("Esta O.S.") : QStringLiteral("Este orçamento"),
                         os ? QStringLiteral("esta O.S.") : QStringLiteral("este orçamento"));
            // Yes raises the flags that make LePedido reprice the lines and take the plan's
            // figures afresh. No keeps the values, and FValidadeRecusada remembers the refusal.
            if (Mensagem(texto, QStringLiteral("Confirmação"), 3) == mrYes) {
                Define(p, "EXPIROU", QStringLiteral("T"));
                Repreca = true;
                FRecalcularPrecos = true;
                FRecalculaPedido = true;
            } else {
                FValidadeRecusada = true;
            }
        }
        DoMudouCliente();
        VerificaVendaConsumidor();
        DoMudouPlano();
        CalculaImpostosComTotais(&p, &itens, true, &dm.qr_Plano);
        TotalGeralPedido();
        // Set after both questions that can ask for recalculation. FRecalculaPedido starts false
        // for a stored document, so this is true only when neither the table nor the validity led
        // to new figures. The item total and the plan are noted beside it, as they stand after
        // loading.
        FFigurasArmazenadas = !FRecalculaPedido;
        FTotalItensArmazenado = ArredondaDecimais(p.FieldByName(QStringLiteral("TOTITE"))->AsFloat(), 2);
        FPlanoArmazenado = TextoDe(p, "FILCODPLA");
    } else {
        // a document that may not change keeps its customer and addresses as stored; whether that
        // customer is an ICMS-exempt entity still decides the line values and the totals shown
        dm.AbreQueryEndereco(TextoDe(p, "FILCLI"), TextoDe(p, "CODCLI"));
        // The exemption is judged at the delivery address the document stored. When that address
        // is gone the flag is set to false, so the answer for an earlier document does not remain.
        if (dm.qr_Endereco.Locate(
                QStringLiteral("CODFIL;NUMEND"),
                QVariantList{TextoDe(p, "FILENT"), p.FieldByName(QStringLiteral("NUMENT"))->Value()}))
            ChecaEntidade();
        else
            EntidadeIsentaICMS = false;
    }
    return true;
}

// Leaves the screen on an empty document with its sets open, not merely closed. It serves both a
// stored document that was refused and BtnDesfazClick. A header being edited is cancelled before
// it is closed, so its pending changes are dropped.
void TfrmOrder::LimpaDocumento() {
    TUniQuery& p = dm.qr_Pedido;
    if (EmEdicao(p)) p.Cancel();
    p.Close();
    // the empty document's header, lines, their details and services in one round trip
    TRespostasAntecipadas respostas(Conexao());
    {
        // What is joined here has to match what the calls below open, parameters included. The
        // inner block ends once the batch is sent, while respostas lives on to the end of the
        // method and answers those calls.
        TLeiturasJuntas juntas(Conexao());
        juntas.Comando(ConsultasPedido::Cabecalho(true), {}, true);
        juntas.Formatos(dm, QStringLiteral("ORC"));
        juntas.Itens(dm, QString(), QString(), QString(), Sessao->FilialPreco, Sessao->CodigoPreco, QString(),
                     QStringLiteral("IOR.NUMITE"), true);
        juntas.Valores(dm.qr_SrvAdicionais, {{QStringLiteral("FILPED"), QString()},
                                             {QStringLiteral("TIPPED"), QString()},
                                             {QStringLiteral("NUMPED"), QString()}});
        juntas.Envia();
    }
    AbreQueryPedidoSimples();
    FDocumentoLojaOnline = !NuloEm(p, "FLGECO") && !p.IsEmpty();
    FPossuiRecebimentoLojaOnline = false;
    FPedidoBonus = TextoDe(p, "FLGBON") == QLatin1String("T");
    FAvisoLimitePeso = false;
    FAvisoFreteParcelamento = false;
    CarregaComboTipped();
    // The lines, and the services when they are shown, are opened again right below. qr_Log stays
    // closed, and qr_Parcelas waits for AbreQueryParcelas, which LePedido calls in its common end.
    for (TDataSet* ds : {static_cast<TDataSet*>(&dm.qr_Log), static_cast<TDataSet*>(&dm.qr_Servicos),
                         static_cast<TDataSet*>(&dm.qr_Item), static_cast<TDataSet*>(&dm.qr_Parcelas)})
        ds->Close();
    AbreQueryItens(QString(), QString(), QString(), Sessao->FilialPreco, Sessao->CodigoPreco, QString(),
                   QStringLiteral("IOR.NUMITE"), true);
    if (FMostraServicos) dm.AbreQueryServicos(QString(), QString(), QString());
    AbreQuerySrvAdicionais();
}

// Opens no data set of its own: it sends in one batch the queries that LePedido(true), the
// customer step and IniciaDav are about to make. The answers are picked up while the
// TRespostasAntecipadas of BtnNovoClick lives, so this must run after that object is created and
// before LePedido.
void TfrmOrder::AntecipaLeiturasNovo() {
    const TSessao& s = *Sessao;
    TLeiturasJuntas juntas(Conexao());
    // the addresses, empty until the customer comes, then the consumer-sale customer's
    QStringList clientes{QString()};
    const QString consumidor = dm.qr_CFG.Active() ? TextoDe(dm.qr_CFG, "VC_CODCLI") : QString();
    // With ValidaClienteExterno on, the customer comes from the restriction check and not from the
    // configuration, so the consumer's data would be read for nothing.
    if (!s.ValidaClienteExterno && !consumidor.trimmed().isEmpty()) clientes << consumidor;
    for (const QString& codigo : clientes) {
        const QString filial = codigo.isEmpty() ? QString() : TextoDe(dm.qr_CFG, "VC_FILCLI");
        const std::vector<std::pair<QString, QVariant>> chave{{QStringLiteral("FILCLI"), filial},
                                                              {QStringLiteral("CODCLI"), codigo}};
        for (const TUniQuery* e : {&dm.qr_Endereco, &dm.qr_endcob, &dm.qr_EndFat})
            juntas.Valores(*e, chave);
        // The empty customer needs just the three address sets that AbreQueryEnderecos opens; the
        // other two are asked for only with a real customer.
        if (codigo.isEmpty()) continue;
        juntas.Valores(dm.Enderecos, chave);
        juntas.Valores(dm.qr_Cliente,
                       {{QStringLiteral("FILPAR"), filial}, {QStringLiteral("CODPAR"), codigo}});
    }
    juntas.Textos(dm.qr_Plano, {{QStringLiteral("FILSEL"), s.FilialAtual}});
    juntas.Acrescenta(TFabricaParamCfgSistema::ConsultasLeitura(Conexao(), NomesParametrosFilial(),
                                                                Tela.Valor(QStringLiteral("EditFilial"))));
    // the empty document: header, lines, tinting bases and their colours
    juntas.Comando(ConsultasPedido::Cabecalho(true), {}, true);
    juntas.Formatos(dm, QStringLiteral("ORC"));
    const QString filial = Tela.Valor(QStringLiteral("EditFilial")).trimmed().isEmpty()
                               ? Tela.Texto(QStringLiteral("EditFilial")).trimmed()
                               : Tela.Valor(QStringLiteral("EditFilial")).trimmed();
    // The lines are asked for with an empty key, but the price table and the branch are real
    // parameters and must be the ones LePedido passes.
    const TTabelaPreco tabela = TabelaUtilizada();
    juntas.Itens(dm, QString(), QString(), QString(), tabela.Filial, tabela.Codigo, filial,
                 QStringLiteral("IOR.NUMITE"), true);
    const std::vector<std::pair<QString, QVariant>> semChave{{QStringLiteral("FILPED"), QString()},
                                                             {QStringLiteral("TIPPED"), QString()},
                                                             {QStringLiteral("NUMPED"), QString()}};
    juntas.Valores(dm.qr_BSC, semChave);
    juntas.Valores(dm.qr_CSC, semChave);
    juntas.Valores(dm.qr_SrvAdicionais, semChave);
    // This query names its branch parameter CODFIL where the sets above say FILPED, so it cannot
    // share semChave.
    juntas.Valores(dm.qr_Parcelas, {{QStringLiteral("CODFIL"), QString()},
                                    {QStringLiteral("TIPPED"), QString()},
                                    {QStringLiteral("NUMPED"), QString()}});
    juntas.Comando(ConsultasPedido::Tarefas(true));
    juntas.Textos(dm.qr_MultVendedor, {{QStringLiteral("FILPED"), QString()},
                                       {QStringLiteral("TIPPED"), QString()},
                                       {QStringLiteral("NUMPED"), QString()}});
    // what the branch gives every new document
    juntas.Comando(ConsultasPedido::Cabecalho(false, true), {{QStringLiteral("CODFIL"), s.FilialAtual}},
                   true);
    // the names of the seller and the user the document starts with
    for (const char* coluna : {"APEUSU", "NOMUSU"})
        juntas.Linhas(SQLCampoUsuario(QLatin1String(coluna)), {{QStringLiteral("FILUSU"), s.FilialUsuario},
                                                               {QStringLiteral("CODUSU"), s.CodigoUsuario}});
    juntas.Envia();
}

// The first batch for a stored document, sent before its header is known. It can therefore hold
// only what depends on the key, the session and the branch; the addresses are asked for with an
// empty customer, as LePedido opens them. Numero must already be the final one, after the look-up
// by edNumBlo.
void TfrmOrder::AntecipaLeiturasAbertura(const QString& Filial, const QString& Tipo, const QString& Numero) {
    const TSessao& s = *Sessao;
    TLeiturasJuntas juntas(Conexao());
    const std::vector<std::pair<QString, QVariant>> semCliente{{QStringLiteral("FILCLI"), QString()},
                                                               {QStringLiteral("CODCLI"), QString()}};
    for (const TUniQuery* e : {&dm.qr_Endereco, &dm.qr_endcob, &dm.qr_EndFat})
        juntas.Valores(*e, semCliente);
    juntas.Textos(dm.qr_Plano, {{QStringLiteral("FILSEL"), s.FilialAtual}});
    juntas.Acrescenta(TFabricaParamCfgSistema::ConsultasLeitura(Conexao(), NomesParametrosFilial(),
                                                                Tela.Valor(QStringLiteral("EditFilial"))));
    juntas.Comando(ConsultasPedido::Cabecalho(false),
                   {{QStringLiteral("CODFIL"), Filial},
                    {QStringLiteral("TIPPED"), Tipo},
                    {QStringLiteral("NUMPED"), Numero}},
                   true);
    juntas.Formatos(dm, QStringLiteral("ORC"));
    juntas.Envia();
}

// The second batch, sent with the header open because the customer and the price table come from
// it. LePedido calls it only for a document it has not refused.
void TfrmOrder::AntecipaLeiturasDocumento(const QString& Filial, const QString& Tipo, const QString& Numero) {
    const TSessao& s = *Sessao;
    TLeiturasJuntas juntas(Conexao());
    const TDataSet& p = dm.qr_Pedido;
    const QString filcli = TextoDe(p, "FILCLI"), codcli = TextoDe(p, "CODCLI");
    juntas.Textos(dm.Enderecos, {{QStringLiteral("FILCLI"), filcli}, {QStringLiteral("CODCLI"), codcli}});
    juntas.Textos(dm.qr_Cliente, {{QStringLiteral("FILPAR"), filcli}, {QStringLiteral("CODPAR"), codcli}});
    // Sets that are later opened from the header's key are asked for with that key; those opened
    // with the method's arguments, such as qr_Log and the lines, use the arguments. Each query
    // thus goes out with the values its opening will use.
    const QString filped = TextoDe(p, "CODFIL"), tipped = TextoDe(p, "TIPPED"), numped = TextoDe(p, "NUMPED");
    const std::vector<std::pair<QString, QVariant>> chave{{QStringLiteral("FILPED"), filped},
                                                          {QStringLiteral("TIPPED"), tipped},
                                                          {QStringLiteral("NUMPED"), numped}};
    juntas.Valores(dm.qr_BSC, chave);
    juntas.Valores(dm.qr_CSC, chave);
    juntas.Textos(dm.qr_TabPre, {{QStringLiteral("CODFIL"), s.FilialAtual}});
    juntas.Textos(dm.qr_Log, {{QStringLiteral("CODFIL"), Filial},
                              {QStringLiteral("TIPPED"), Tipo},
                              {QStringLiteral("NUMPED"), Numero}});
    const std::vector<std::pair<QString, QVariant>> cliente{{QStringLiteral("FILCLI"), filcli},
                                                            {QStringLiteral("CODCLI"), codcli}};
    for (const TUniQuery* e : {&dm.qr_Endereco, &dm.qr_endcob, &dm.qr_EndFat})
        juntas.Valores(*e, cliente);
    // Without a number there are no tasks to look for, so the query is left out.
    if (!numped.trimmed().isEmpty()) juntas.Comando(ConsultasPedido::Tarefas(false), chave);
    juntas.Textos(dm.qr_MultVendedor, {{QStringLiteral("FILPED"), filped},
                                       {QStringLiteral("TIPPED"), tipped},
                                       {QStringLiteral("NUMPED"), numped}});
    juntas.Valores(dm.qr_SrvAdicionais, chave);
    juntas.Valores(dm.qr_Parcelas, {{QStringLiteral("CODFIL"), filped},
                                    {QStringLiteral("TIPPED"), tipped},
                                    {QStringLiteral("NUMPED"), numped}});
    // the look-ups of its own: separation rows, the price table's description, the customer's
    // debts, the printed mark, whether tints are made here and whether gift lists exist
    juntas.Acrescenta(TConsultasCarga(Conexao()).LeiturasDocumento(
        Filial, Numero, Tipo, 0, filcli, codcli, TextoDe(p, "FILPRE"), TextoDe(p, "CODPRE")));
    juntas.Acrescenta(TConsultasTinta(Conexao()).LeiturasDocumento(Filial, Numero, Tipo));
    juntas.Acrescenta(dm.LeituraEstadoImpressao(filped, tipped, numped));
    juntas.Acrescenta(LeituraListaPresente());
    // the lines last: the server takes longest over them, and what comes before them is answered
    // while it does
    const TTabelaPreco tabela = TabelaUtilizada();
    juntas.Itens(dm, Filial, Tipo, Numero, tabela.Filial, tabela.Codigo, Filial, QStringLiteral("IOR.NUMITE"),
                 false);
    juntas.Envia();
}

// Starts a new document: clears the screen, checks the customer where required, sends the reads
// ahead, then calls LePedido(true), the customer step and IniciaDav in that order. Every return
// before LePedido leaves no document begun. EditCodigoExit also calls it, with the name of the box
// that was left.
void TfrmOrder::BtnNovoClick(const QString& Sender) {
    GravaLogPedido(QStringLiteral("BtnNovoClick"), QStringLiteral("1"));
    const TSessao& s = *Sessao;
    FDescricaoAnterior.clear();
    Tela.DefineTexto(QStringLiteral("EditCodigo"), QString());
    Tela.Foca(QString());
    EntidadeIsentaICMS = false;
    Tela.Marca(QStringLiteral("ck_FreteManual"), false);
    if (Tela.Valor(QStringLiteral("cbTipOrc")).isEmpty()) {
        Mensagem(QStringLiteral("O campo: Tipo, não foi informado."), QStringLiteral("Aviso"), 1);
        Tela.Foca(QStringLiteral("cbTipOrc"));
        return;
    }
    if (s.UsaFarmacia) Tela.Mostra(QStringLiteral("pnlFarmacia"), true);
    // The customer boxes are locked because the customer has to come from the check. If the check
    // is not registered or does not accept, the method ends here. FClienteImportado is cleared
    // first, so a failed check leaves no mark from an earlier one.
    if (s.ValidaClienteExterno) {
        for (const char* c : {"cb_FilCli", "cb_CodCli"}) {
            Tela.DefineSomenteLeitura(QLatin1String(c), true);
            Tela.DefineCor(QLatin1String(c), clBtnFace);
        }
        const auto& verifica = BuscasPedido().VerificaRestricoes;
        FClienteImportado = false;
        if (!verifica || !verifica()) return;
        FClienteImportado = ClienteVerificado().Importado;
    }
    Tela.DefineValor(QStringLiteral("EditFilial"), s.FilialAtual);
    // When the value reads back empty the branch is written as text, and LePedido falls back to
    // that text.
    if (Tela.Valor(QStringLiteral("EditFilial")).isEmpty())
        Tela.DefineTexto(QStringLiteral("EditFilial"), s.FilialAtual);
    Tela.DefineTexto(QStringLiteral("EditCodigo"), QString());
    // Kept when the new document was started from this very box, because LePedido reads it again
    // to fill NUMBLO.
    if (Tela.Visivel(QStringLiteral("edNumBlo")) && Sender != QLatin1String("edNumBlo"))
        Tela.DefineTexto(QStringLiteral("edNumBlo"), QString());
    FTabelaAnterior = {};
    GeraCodigoSequencial = true;
    dm.qr_TabPre.SetFilter(QStringLiteral("(CATEG1 IS NULL) AND (CATEG2 IS NULL) AND (CATEG3 IS NULL)"));
    dm.qr_TabPre.SetFiltered(true);
    // the new document's look-ups that depend on nothing read before go ahead together, and one
    // made twice (the seller's name, who is also the user) is read once
    TRespostasAntecipadas respostas(Conexao(), true);
    AntecipaLeiturasNovo();
    // On false LePedido has already undone the document through BtnDesfazClick.
    if (!LePedido(true)) return;
    // the customer accepted by the restriction check goes on the document; otherwise the
    // consumer-sale customer, with its data, until the seller names another
    if (s.ValidaClienteExterno)
        AtualizaParceiro(ClienteVerificado().Filial, ClienteVerificado().Codigo);
    else if (dm.qr_CFG.Active() && !TextoDe(dm.qr_CFG, "VC_CODCLI").trimmed().isEmpty())
        AtualizaParceiro(TextoDe(dm.qr_CFG, "VC_FILCLI"), TextoDe(dm.qr_CFG, "VC_CODCLI"));
    Tela.DefineColunaAtual(QStringLiteral("gd_Item"), QStringLiteral("REFPRO"));
    IniciaDav();
}

// Opens or starts a document when a number box is left. The number in edNumBlo takes precedence
// where UsaComanda is on, 0 in EditCodigo starts a new document, and anything else is read as a
// stored one.
void TfrmOrder::EditCodigoExit(const QString& Sender) {
    GravaLogPedido(QStringLiteral("EditCodigoExit"), QStringLiteral("1"));
    TSessao& s = *Sessao;
    const QString codigo = Tela.Texto(QStringLiteral("EditCodigo"));
    const QString comanda = Tela.Texto(QStringLiteral("edNumBlo"));
    // Leaving an empty box does nothing, even if the other box is filled. A call with an empty
    // Sender skips this test and relies on the one below.
    const QString proprio = Sender == QLatin1String("edNumBlo") ? comanda : codigo;
    if (!Sender.isEmpty() && proprio.isEmpty()) return;
    // Where UsaComanda is off EditCodigo must also be enabled. HabilitaDados disables it while a
    // document is open, so leaving the box then does not load over the document being edited.
    if (UsaComanda ? codigo.isEmpty() && comanda.isEmpty()
                   : codigo.isEmpty() || !Tela.Habilitado(QStringLiteral("EditCodigo")))
        return;
    // Yes generates the configuration, if a generator is registered, and goes on to the document;
    // any other answer stops here and no document is opened.
    if (s.ConfiguracaoPrecoAlterada) {
        if (Mensagem(QStringLiteral(
                         "O arquivo de configuração não foi encontrado ou foi alterado.\r\rO sistema pode "
                         "gerar um novo arquivo de configuração com base nas informações do banco de "
                         "dados.\r\rConfirma a geração do arquivo?"),
                     QStringLiteral("Aviso"), 3) == mrYes) {
            const auto& gera = BuscasPedido().GeraConfiguracaoPreco;
            if (gera) gera();
        } else {
            Mensagem(QStringLiteral(
                         "Nesse caso, será necessário realizar a configuração de forma manual.\r\rAcesse o "
                         "Menu \"Preferências >> Configurações\", realize as configurações necessárias e "
                         "grave novamente."),
                     QStringLiteral("Aviso"), 2);
            return;
        }
    }
    if (UsaComanda && !comanda.trimmed().isEmpty()) {
        Tela.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("P"));
        // Padded the same way as in LePedido, which repeats this look-up to find the number, so
        // both must search for the same text. When nothing open is found a new document is started
        // from this box, and LePedido then stores the number in it.
        const QString numero = comanda.trimmed().rightJustified(8, QLatin1Char('0'));
        if (ExisteComanda(Tela.Valor(QStringLiteral("EditFilial")), QStringLiteral("P"), numero).isEmpty()) {
            Tela.DefineTexto(QStringLiteral("EditCodigo"), QString());
            BtnNovoClick(QStringLiteral("edNumBlo"));
        } else if (!LePedido(false)) {
            return;
        }
    } else if (codigo.trimmed() == QLatin1String("0")) {
        BtnNovoClick(QStringLiteral("EditCodigo"));
    } else {
        GeraCodigoSequencial = false;
        // Without a type nothing is read, yet the steps below still run. Only a single 0 starts a
        // new document; 00 is taken as a number.
        if (!Tela.Valor(QStringLiteral("cbTipOrc")).isEmpty() && !LePedido(false)) return;
    }
    if (s.UsaFarmacia && Tela.PodeFocar(QStringLiteral("pnlFarmacia")))
        Tela.Mostra(QStringLiteral("pnlFarmacia"), true);
    if (VerificaPermissaoLucratividade()) BuscarColunasLucratividade();
}

void TfrmOrder::BtnDesfazClick(const QString& Sender) {
    GravaLogPedido(QStringLiteral("BtnDesfazClick"), QStringLiteral("1"));
    // A reference still being typed is what gets undone first: this call only clears the box, and
    // the document stays until the next one.
    if (!Tela.Texto(QStringLiteral("edReferencia")).isEmpty()) {
        Tela.DefineTexto(QStringLiteral("edReferencia"), QString());
        return;
    }
    // Calls made by the program itself, after a plan failed or after a save, go on without a
    // question. For the user, No is the default button.
    const bool semPergunta = Sender == QLatin1String("gd_Item") || Sender == QLatin1String("btnOk");
    if (!semPergunta &&
        Mensagem(QStringLiteral("Desfaz este pedido?"), QStringLiteral("Confirmação"), 3, mbNo) != mrYes)
        return;
    LiberaProducoesNaoGravadas();
    GravaLogPedido(QStringLiteral("****** FECHOU ******"), QStringLiteral("1"));
    // Logged before the header is cancelled and cleared, while its key can still be read.
    GravaLogPedido(QStringLiteral("Pedido: ") + CampoPedido(QStringLiteral("CODFIL")) +
                       QStringLiteral(" | ") + CampoPedido(QStringLiteral("TIPPED")) + QStringLiteral(" | ") +
                       CampoPedido(QStringLiteral("NUMPED")),
                   QStringLiteral("1"));
    // a transaction open on the connection belongs to whoever opened it
    DesfazendoPedido = true;
    if (dm.qr_Pedido.Active() && EmEdicao(dm.qr_Pedido)) dm.qr_Pedido.Cancel();
    FClienteImportado = false;
    HabilitaDados(false, false);
    HabilitaCor(true);
    Tela.Mostra(QStringLiteral("lb_spc"), false);
    // Opening a stored document may have moved the session to that document's table, so the box is
    // put back on the standard one before the empty document is opened.
    Tela.DefineTexto(QStringLiteral("cb_TabPre"), TabelaPrecos(Sessao->FilialPreco, FCodigoPrecoPadrao));
    DoAlteraTabela(false);
    // After a save the number stays in the box, so the document just saved can still be
    // identified.
    if (Sender != QLatin1String("btnOk")) Tela.DefineTexto(QStringLiteral("EditCodigo"), QString());
    Tela.DefineTexto(QStringLiteral("edNumBlo"), QString());
    GeraCodigoSequencial = false;
    Tela.Habilita(QStringLiteral("TmrPisca"), false);
    Tela.Marca(QStringLiteral("BtnSugPro"), false);
    Tela.Habilita(QStringLiteral("BtnLuc"), false);
    LimpaDocumento();
    // the lines read again after a save come with every column shown: the grid takes the columns
    // the preferences choose again, as it showed them while the lines were typed
    if (Sender == QLatin1String("btnOk")) HabilitaColunas();
    DesfazendoPedido = false;
}

// Sets the screen to one of three states: idle with Editando false, editing with (true, false),
// and shown without editing with (true, true). The pages of the document are enabled only in the
// second. Callers that need a button otherwise change it after this call, because it writes most
// of them again.
void TfrmOrder::HabilitaDados(bool Editando, bool SomenteLeitura) {
    GravaLogPedido(QStringLiteral("HabilitaDados"), QStringLiteral("1"));
    const bool ocioso = !Editando;
    Tela.Habilita(QStringLiteral("EditFilial"), ocioso && TemPermissao(168));
    for (const char* c : {"EditCodigo", "edNumBlo", "BtnNovo"})
        Tela.Habilita(QLatin1String(c), ocioso);
    Tela.Habilita(QStringLiteral("btnBusca"), ocioso && TemPermissao(214));
    // The box is worth opening only when there is more than one type to choose from.
    Tela.Habilita(QStringLiteral("cbTipOrc"), ocioso && Tela.Itens(QStringLiteral("cbTipOrc")).size() > 1);

    Tela.Habilita(QStringLiteral("btnOk"),
                  Editando && (SalvaDAVDisponivel || SalvaDAVOSDisponivel || SalvaPreVendaDisponivel));
    for (const char* c :
         {"BtnDesfaz", "BtnRef", "BtnInserir", "BtnCancela", "BtnSugPro", "pgEndereco", "btnCupom"})
        Tela.Habilita(QLatin1String(c), Editando);
    Tela.Habilita(QStringLiteral("btnCopia"), Editando && TemPermissao(214) && !FPedidoBonus);
    const bool destrava = Editando && !SomenteLeitura;
    for (const char* c :
         {"FichaItens", "FichaDados", "FichaOutros", "FichaParcelas", "ts_SrvAdicionais", "grpCliente"})
        Tela.Habilita(QLatin1String(c), destrava);
    // Without the configuration the method stops here, so the grid, the focus and the clean-up of
    // the idle state below are not touched.
    if (!dm.qr_CFG.Active()) return;

    // Only an explicit F switches the two boxes off; an empty or missing setting leaves them on.
    const bool placa = TextoDe(dm.qr_CFG, "USA_PLACA_ORCAMENTO") != QLatin1String("F");
    for (const char* c : {"ed_Placas", "ed_KM"}) {
        Tela.Habilita(QLatin1String(c), placa);
        Tela.DefineCor(QLatin1String(c), placa ? clWindow : clBtnFace);
    }
    Tela.Habilita(QStringLiteral("gd_Item"), Editando);
    Tela.DefineSomenteLeitura(QStringLiteral("gd_Item"), SomenteLeitura);
    Tela.Habilita(QStringLiteral("ts_Alteracoes"), Editando);
    Tela.Habilita(QStringLiteral("edReferencia"), Editando);
    Tela.Habilita(QStringLiteral("cb_TabPre"), Editando && TemPermissao(180));
    Tela.LimpaImagem();
    // The picture was cleared just above, so when there is no line, no path or no such file the
    // panel stays blank and does not keep the last product's picture.
    if (Tela.Visivel(QStringLiteral("pnImage")) && dm.qr_Item.Active() && !dm.qr_Item.IsEmpty()) {
        const QString imagem =
            pegaImagem(CampoItem(QStringLiteral("FILMAT")), CampoItem(QStringLiteral("CODMAT")));
        if (!imagem.isEmpty() && QFileInfo::exists(imagem)) Tela.CarregaImagem(imagem);
    }
    Tela.AtivaPagina(QStringLiteral("FichaItens"));
    Tela.AtivaPagina(QStringLiteral("FichaDestino"));
    // With a customer that came from outside, the focus is left alone because frmParceiro is
    // opened at the end. Otherwise it goes to the first box able to take it: reference, then grid,
    // while editing; edNumBlo, under UsaFarmacia, or else EditCodigo when idle.
    if (!FClienteImportado) {
        if (Editando) {
            if (Tela.PodeFocar(QStringLiteral("edReferencia")))
                Tela.Foca(QStringLiteral("edReferencia"));
            else if (Tela.PodeFocar(QStringLiteral("gd_Item")))
                Tela.Foca(QStringLiteral("gd_Item"));
        } else if (Tela.Visivel(QStringLiteral("edNumBlo")) && Tela.PodeFocar(QStringLiteral("edNumBlo")) &&
                   Sessao->UsaFarmacia) {
            Tela.Foca(QStringLiteral("edNumBlo"));
        } else if (Tela.PodeFocar(QStringLiteral("EditCodigo"))) {
            Tela.Foca(QStringLiteral("EditCodigo"));
        }
    }
    Tela.HabilitaItemPrincipal(QStringLiteral("miConfiguracoes"), !Editando);
    Tela.Mostra(QStringLiteral("FlagPed"), Editando);
    if (!Editando) {
        // A header still in edit is cancelled here only while a transaction is open on the
        // connection; BtnDesfazClick has cancelled it beforehand in its own path.
        if (dm.qr_Pedido.Active() && EmEdicao(dm.qr_Pedido) && Conexao() && Conexao()->InTransaction())
            dm.qr_Pedido.Cancel();
        DefineParametroTela(QString());
        DefineParceiroSelecionado(QString(), QString());
    }
    FControleAnterior.clear();
    if (FClienteImportado) Tela.AbreTela(QStringLiteral("frmParceiro"));
}

// Freight can be typed only when the header has no freight code and the user has permission 433. A
// closed header counts as having no code, so without a document the permission alone decides.
void TfrmOrder::HabilitaFreteManual() {
    GravaLogPedido(QStringLiteral("HabilitaFreteManual"), QStringLiteral("1"));
    const bool manual = NuloEm(dm.qr_Pedido, "CODFRE") && TemPermissao(433);
    Tela.Mostra(QStringLiteral("bt_frete_explicacao"), !manual);
    Tela.DefineSomenteLeitura(QStringLiteral("ed_Frete"), !manual);
    Tela.DefineCor(QStringLiteral("ed_Frete"), manual ? clWindow : clBtnFace);
    Tela.Habilita(QStringLiteral("ck_FreteManual"), manual);
}

// Delivery, billing and invoice addresses are always opened for the same customer. Two empty texts
// give three empty sets, which is how LePedido starts.
void TfrmOrder::AbreQueryEnderecos(const QString& FILCLI, const QString& CODCLI) {
    AbreQueryEndereco(FILCLI, CODCLI);
    AbreQueryEndCob(FILCLI, CODCLI);
    AbreQueryEndFat(FILCLI, CODCLI);
}

// The number comes before the type here, unlike in most methods of this class. All three are
// texts, so swapped arguments would compile and simply find nothing.
bool TfrmOrder::PossuiRecebimentoLojaOnline(const QString& CODFIL, const QString& NUMPED,
                                            const QString& TIPPED) {
    return ExistePagamentoLojaVirtual(CODFIL, NUMPED, TIPPED);
}

// ---- copying a document and the document search ----

bool TfrmOrder::CopiePedido(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    // Copies a document into the one on the screen, which must already have been started. The
    // source lines are read first, then the header is copied if it is still to be filled, then the
    // lines are appended one by one as if typed. False means that nothing was copied or that no
    // line is left at the end.
    GravaLogPedido(QStringLiteral("CopiePedido"), QStringLiteral("1"));
    InsercaoItensPermitida = true;
    TUniQuery& p = dm.qr_Pedido;
    TUniQuery& itens = dm.qr_Item;
    TConsultasCarga consultas(Conexao());
    Tela.DefineSomenteLeitura(QStringLiteral("gd_Item"), false);
    // Read before anything is written, so a source without usable lines leaves header and lines as
    // they were.
    const std::vector<TConsultasCarga::TItemOrigem> origem = consultas.ItensCopia(CODFIL, TIPPED, NUMPED);
    if (origem.empty()) {
        Mensagem(QStringLiteral("O DAV possui apenas itens cancelados, não poderá ser copiado."),
                 QStringLiteral("Aviso"), 1);
        return false;
    }
    // With the header already filled only the lines are added, and the checks on the source's
    // branch and state are not made.
    if (!CabecalhoPreenchido) {
        const auto lido = consultas.CabecalhoCopia(CODFIL, TIPPED, NUMPED);
        // A column the source does not bring gives a null value, so writing it clears the target
        // field instead of keeping an old value.
        auto valor = [&lido](const char* Campo) {
            for (const auto& [nome, v] : lido)
                if (nome == QLatin1String(Campo)) return v;
            return QVariant();
        };
        auto texto = [&](const char* Campo) {
            const QVariant v = valor(Campo);
            return v.isNull() ? QString() : v.toString();
        };
        const QString filialTela = Tela.Valor(QStringLiteral("EditFilial")).isEmpty()
                                       ? Tela.Texto(QStringLiteral("EditFilial"))
                                       : Tela.Valor(QStringLiteral("EditFilial"));
        if (!texto("FLGECO").isEmpty() && texto("CODFIL").trimmed() != filialTela.trimmed()) {
            Mensagem(QStringLiteral("Não é possível copiar uma DAV de e-commerce de outra filial."),
                     QStringLiteral("Aviso"), 1);
            return false;
        }
        if (texto("FLGEST") == QLatin1String("C")) {
            Mensagem(QStringLiteral("Não é possível copiar uma DAV/Pré-Venda que teve desistência."),
                     QStringLiteral("Aviso"), 1);
            return false;
        }
        if (!EmEdicao(p)) p.Edit();
        Define(p, "DAV_GRAVAR", QStringLiteral("T"));
        for (const char* c : {"FILCLI", "CODCLI", "DATENT", "NUMBLO", "VLRFRE"})
            Define(p, c, valor(c));
        Define(p, "VLRFRE_CALC", 0.0);
        // Judged after rounding to four decimals: a freight of 0.00004 becomes 0 and gives F,
        // 15.50 gives T.
        const double frete = qRound64(valor("VLRFRE").toDouble() * 10000) / 10000.0;
        Define(p, "EMIDES", frete > 0 ? QStringLiteral("T") : QStringLiteral("F"));
        for (const char* c : {"FILPGT", "CODPGT", "TIPENT", "VLRDES", "DATPRI", "CODFIN", "OBSERV", "NUMRES",
                              "ABATIM", "FLGECO"})
            Define(p, c, valor(c));
        Define(p, "COPIADO", QStringLiteral("T"));
        Define(p, "CODFIL_COPIADO", CODFIL);
        Define(p, "TIPPED_COPIADO", TIPPED);
        Define(p, "NUMPED_COPIADO", NUMPED);
        CarregaDadosFiscaisPedido();
        // the empty row a new document starts with must not become a line when the customer's
        // data re-prices the lines
        if (itens.State() == TDataSetState::dsInsert) itens.Cancel();
        // The exit handler is called by hand so that the customer's data comes in as it would when
        // typed.
        Tela.DefineValor(QStringLiteral("cb_FilCli"), texto("FILCLI"));
        Tela.DefineTexto(QStringLiteral("cb_CodCli"), texto("CODCLI"));
        cb_CodCliExit(QStringLiteral("btnCopia"));
        // The handler may have ended the edit. The addresses, the vehicle and the freight of the
        // source are written after it, so that they prevail over what the customer's data brought.
        if (!EmEdicao(p)) p.Edit();
        for (const char* c : {"FILENT", "NUMENT", "NUMFAT", "NUMCOB", "FILFAT", "FILCOB", "FILGUI", "CODGUI",
                              "CODVEI", "FILTRA", "CODTRA", "CODFRE"})
            Define(p, c, valor(c));
    }
    {
        TControlesDesligados desligados(itens);
        // the empty row a new document starts with gives way to the copied lines
        if (itens.State() == TDataSetState::dsInsert) itens.Cancel();
        // The current item's state is set aside for the loop, which runs the same handlers as
        // typing, and is restored after it.
        GuardaItemAtual();
        if (!itens.IsEmpty()) itens.Last();
        for (const TConsultasCarga::TItemOrigem& o : origem) {
            itens.Append();
            // The first line draws the document's number. If that fails the flag stays raised and
            // the next line tries again.
            if (NumeroPedidoPendente) PreencheNumPed();
            Inicializa();
            IniciaItem();
            Define(itens, "ITEM_INSERIR", QStringLiteral("T"));
            Define(itens, "NOVO_ITEM", QStringLiteral("T"));
            Define(itens, "REFPRO", o.REFPRO);
            Define(itens, "NUMFOR", o.NUMFOR);
            // The same quantity goes to OLD_QTDITE and AUX_QTDITE below, so a copied line starts
            // with no difference between its present and former quantity.
            Define(itens, "QTDITE", o.QTDITE);
            Define(itens, "MONTAR", o.MONTAR);
            Define(itens, "OLD_QTDITE", o.QTDITE);
            Define(itens, "AUX_QTDITE", o.QTDITE);
            // Empty tint keys are stored as null and not as blank text, so a line without a tint
            // refers to none.
            Define(itens, "FILTIN", o.FILTIN.isEmpty() ? QVariant() : QVariant(o.FILTIN));
            Define(itens, "SEQTIN", o.SEQTIN.isEmpty() ? QVariant() : QVariant(o.SEQTIN));
            // The product is brought in by the exit handler of the code box, so the box has to
            // hold the reference first.
            Tela.DefineTexto(QStringLiteral("ed_Codigo"), o.REFPRO);
            ed_CodigoExit(QStringLiteral("btnCopia"));
            // The handler may have left the line out of edit. The source's delivery type is
            // written after it so that it prevails, and FILRES is worked out from that same type
            // before the line is posted.
            if (!EmEdicao(itens)) itens.Edit();
            Define(itens, "TIPENT", o.TIPENT.isEmpty() ? QVariant() : QVariant(o.TIPENT));
            Define(itens, "FILRES", Obtem_FilRes(o.TIPENT));
            itens.Post();
        }
        RestauraItemAtual();
    }
    if (itens.IsEmpty()) return false;
    // The plan is applied once, when all the lines are in, and not for each of them.
    AtualizaPlano(false, true);
    ItemSemQuantidade.clear();
    InsercaoItensPermitida = true;
    GravaLogPedido(QStringLiteral("CopiePedido"), QStringLiteral("2"));
    return true;
}

// The search screen returns the key of the chosen document. If none is registered or the user
// leaves without choosing, nothing on the screen changes. Branch, number and type must all be in
// their boxes before LePedido, which takes no key but reads it from there.
void TfrmOrder::btnBuscaClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btnBuscaClick"), QStringLiteral("1"));
    const auto& localiza = BuscasPedido().LocalizaDAV;
    QString filial, tipo, numero;
    if (!localiza || !localiza(Sessao->OperacoesDisp, filial, tipo, numero)) return;
    Tela.DefineValor(QStringLiteral("EditFilial"), filial);
    if (Tela.Valor(QStringLiteral("EditFilial")).isEmpty())
        Tela.DefineTexto(QStringLiteral("EditFilial"), filial);
    // the number as the box holds it (eight digits); read back it names the same document
    Tela.DefineTexto(QStringLiteral("EditCodigo"), PreencheEsquerda(numero.trimmed(), QLatin1Char('0'), 8));
    Tela.DefineValor(QStringLiteral("cbTipOrc"), tipo);
    if (!LePedido(false)) return;
    if (Sessao->UsaFarmacia) Tela.Mostra(QStringLiteral("pnlFarmacia"), true);
    if (VerificaPermissaoLucratividade()) BuscarColunasLucratividade();
}
