// The order screen's discount campaigns and coupons, its small helper rules (issuer, stock
// location by delivery type, description search, payment type, customer order number, version,
// tint system, loads and open lines), the other operations beside the payment (link
// restriction, observation size, stock warning, technician, equipment, line observation) and
// the items tab's check and services button. The rules themselves are the plain ones of
// NVUCampanhasPedido and NVURegrasAuxiliaresPedido.

#include "order/nvforder.h"
#include "order/NVUCampanhasPedido.h"
#include "order/NVUDialogoServicos.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVURegrasAuxiliaresPedido.h"

#include "business/NVUClientWS.h"
#include "foundation/NVUFNGEREstoque.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

#include <QRegularExpression>
#include <map>

namespace {

using EdicaoCampos::Define;
using EdicaoCampos::Edita;
using EdicaoCampos::Num;
using EdicaoCampos::Txt;

using EdicaoCampos::ComLinhas;
using EdicaoCampos::Editando;
using EdicaoCampos::N;
using EdicaoCampos::Nulo;
using EdicaoCampos::Posta;
using EdicaoCampos::T;

// A local filter for the lifetime of the object; lifted also when the work fails.
class TFiltroTemporario {
  public:
    // The data set is held by reference and must outlive this object. A filter it had before is
    // not remembered: when the object goes, the data set is left with no filter.
    TFiltroTemporario(TDataSet& ds, const QString& Filtro) : ds_(ds) {
        ds_.SetFilter(Filtro);
        ds_.SetFiltered(true);
    }
    ~TFiltroTemporario() {
        ds_.SetFiltered(false);
        ds_.SetFilter(QString());
    }
    // Copying is barred because the first copy destroyed would lift the filter while the other
    // still counted on it.
    TFiltroTemporario(const TFiltroTemporario&) = delete;
    TFiltroTemporario& operator=(const TFiltroTemporario&) = delete;

  private:
    TDataSet& ds_;
};

const QString kCampanhas = QStringLiteral("CalculaCampanhaDeDescontos");
const QString kCrLf = QStringLiteral("\r\n");

// The current line, found again by its number when the work ends, also on failure.
class TLinhaAtual {
  public:
    explicit TLinhaAtual(TDataSet& Itens) : itens_(Itens) {
        // With no lines the number stays 0, which the destructor reads as having no place to go
        // back to.
        if (ComLinhas(itens_)) numite_ = int(N(itens_, "NUMITE"));
    }
    ~TLinhaAtual() {
        // Destructors are noexcept by default, so an exception leaving this one, perhaps while
        // another is already on its way, would end the program.
        try {
            if (numite_ > 0 && itens_.Active()) itens_.Locate(QStringLiteral("NUMITE"), numite_);
        } catch (...) { // the line may be gone; the cursor stays where the work left it
        }
    }
    TLinhaAtual(const TLinhaAtual&) = delete;
    TLinhaAtual& operator=(const TLinhaAtual&) = delete;

  private:
    TDataSet& itens_;
    int numite_ = 0;
};

// A line of the item data set as the campaign document sends it.
CampanhasPedido::TLinha LinhaCampanha(const TDataSet& i) {
    // Reads the row under the cursor, so the caller must have placed it.
    // CalculaCampanhaDeDescontos calls this after the line's old campaign links are gone, so that
    // the prices copied here no longer carry them.
    CampanhasPedido::TLinha l;
    l.NUMITE = int(N(i, "NUMITE"));
    l.FIXDXC = N(i, "FIXDXC");
    l.PERDXC = N(i, "PERDXC");
    l.VLRDXC = N(i, "VLRDXC");
    l.PRECOV = N(i, "PRECOV");
    l.VLRITE = N(i, "VLRITE");
    l.QTDITE = N(i, "QTDITE");
    l.VLRENT = N(i, "VLRENT");
    l.PROMOC = T(i, "PROMOC");
    l.FILMAT = T(i, "FILMAT");
    l.CODMAT = T(i, "CODMAT");
    l.CODCOR = int(N(i, "CODCOR"));
    l.CODTAM = int(N(i, "CODTAM"));
    l.REFPRO = T(i, "REFPRO");
    l.REFBAS = T(i, "REFBAS");
    l.DESMAT = T(i, "DESMAT");
    return l;
}

QString TextoErro(const std::exception& e) {
    // The program's own Exception keeps its text as a QString in Message; any other standard
    // exception only has what(), whose bytes are read in the local 8-bit encoding.
    const auto* ex = dynamic_cast<const Exception*>(&e);
    return ex ? ex->Message : QString::fromLocal8Bit(e.what());
}

} // namespace

// ---- discount campaigns and coupons ----

void TfrmOrder::AbreQueryCampanhaDeDescontosItens(const QString& Filial, const QString& Tipo,
                                                  const QString& Numero) {
    const QString nome = QStringLiteral("AbreQueryCampanhaDeDescontosItens");
    GravaLogPedido(nome, QStringLiteral("1"));
    // The links in memory are dropped before those of the given document are loaded by the data
    // module's method of the same name.
    dm.qr_IORXCPR.Close();
    GravaLogPedido(nome, QStringLiteral("2"));
    dm.AbreQueryCampanhaDeDescontosItens(Filial, Tipo, Numero);
}

// Works on the current item line only: deletes the campaign links whose ITEIOR is its NUMITE and,
// when at least one went, prices the line again. A line without links keeps its price untouched.
void TfrmOrder::ApagaCampanhaDeDescontosItens() {
    const QString nome = QStringLiteral("ApagaCampanhaDeDescontosItens");
    GravaLogPedido(nome, QStringLiteral("Inicio"));
    TDataSet& oxc = dm.qr_IORXCPR;
    if (!oxc.Active() || !ComLinhas(dm.qr_Item)) {
        GravaLogPedido(nome, QStringLiteral("Final"));
        return;
    }
    int apagadas = 0;
    {
        // The inner block ends before the pricing, so the filter is already lifted and the
        // controls are back when the line is priced. The filter, declared last, goes first.
        TControlesDesligados desligados(oxc);
        TFiltroTemporario filtro(oxc,
                                 QStringLiteral("ITEIOR = ") + QString::number(int(N(dm.qr_Item, "NUMITE"))));
        GravaLogPedido(nome, QStringLiteral("DeleteLocal"));
        // Each deletion shortens the filtered set, so the loop goes back to the first row instead
        // of moving on. With three links it runs three times, apagadas ends at 3 and the set is
        // empty.
        for (oxc.First(); !oxc.IsEmpty(); oxc.First()) {
            oxc.Delete();
            ++apagadas;
        }
    }
    if (apagadas > 0) {
        GravaLogPedido(nome, QStringLiteral("Realiza atualização de Preço do Produto"));
        // Stays in force to the end of this block, and so covers both the clearing of the marks
        // and the new price.
        TCampoAlteradoDesligado desligado(*this);
        // the campaign's marks go with its links, so the line is priced from the table again
        // (a kept mark would keep the campaign price)
        TDataSet& linha = dm.qr_Item;
        LimpaPromocaoItem(&linha);
        // PREORICAM receives the campaign's price when CalculaCampanhaDeDescontos applies one;
        // null takes that back.
        Define(linha, "PREORICAM", QVariant());
        AtualizaPrecoItemAtual(false);
    }
    GravaLogPedido(nome, QStringLiteral("Final"));
}

// Gives the pending new links the order's key and sends all pending changes of the link data set
// to the database. Does nothing when that data set is closed, so the order must already have its
// final number when this is called.
void TfrmOrder::GravaCampanhaDeDescontosItens() {
    GravaLogPedido(QStringLiteral("GravaCampanhaDeDescontosItens"), QStringLiteral("1"));
    TDataSet& oxc = dm.qr_IORXCPR;
    if (!oxc.Active()) return;
    TDataSet& p = dm.qr_Pedido;
    const QString CODFIL = T(p, "CODFIL"), TIPPED = T(p, "TIPPED"), NUMPED = T(p, "NUMPED");
    // An exception in the stamping or in ApplyUpdates leaves the method before Commit is reached.
    TTransactionGuard guarda(Conexao());
    {
        TControlesDesligados desligados(oxc);
        // links made before the new document had its number take the number it was given
        oxc.SetUpdateStatusFilter({TUpdateStatus::usInserted});
        try {
            // Only links whose key differs are edited. One made under a provisional number takes
            // all three key fields at once, so that the key is never half old and half new.
            for (oxc.First(); !oxc.Eof(); oxc.Next())
                if (T(oxc, "NUMIOR") != NUMPED || T(oxc, "FILIOR") != CODFIL || T(oxc, "TIPIOR") != TIPPED) {
                    oxc.Edit();
                    Define(oxc, "FILIOR", CODFIL);
                    Define(oxc, "TIPIOR", TIPPED);
                    Define(oxc, "NUMIOR", NUMPED);
                    oxc.Post();
                }
        } catch (...) {
            // The wider view is set again on both ways out; otherwise the data set would go on
            // showing only the inserted links to whoever reads it next.
            oxc.SetUpdateStatusFilter(
                {TUpdateStatus::usUnmodified, TUpdateStatus::usModified, TUpdateStatus::usInserted});
            throw;
        }
        oxc.SetUpdateStatusFilter(
            {TUpdateStatus::usUnmodified, TUpdateStatus::usModified, TUpdateStatus::usInserted});
        // Must follow the stamping, or new links would be sent with the key they were created
        // with.
        oxc.ApplyUpdates();
    }
    guarda.Commit();
    // inside the order's save the rows stay pending until its commit, so a rolled-back save
    // sends them again; on their own they are read back at once
    if (guarda.OwnsTransaction()) AbreQueryCampanhaDeDescontosItens(CODFIL, TIPPED, NUMPED);
}

// Removes the old campaigns line by line, sends the order to the middleware and writes the prices
// and links it answers with. FRecalcularCampanhas is the request for this work: it is lowered only
// once a reply could be read, so after a failed call the next one tries again.
void TfrmOrder::CalculaCampanhaDeDescontos() {
    if (!FRecalcularCampanhas) return;
    GravaLogPedido(kCampanhas, QStringLiteral("1"));
    TConsultasCampanhas consultas(Conexao());
    TDataSet& p = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    QString host, porta;
    int candidatas = 0;
    {
        // the middleware's address and the campaigns that may apply: one round trip
        TRespostasAntecipadas respostas(Conexao());
        // Announced with the same four values that CampanhasCandidatas gets below; the two
        // argument lists must be kept equal for the early answer to fit the later question.
        if (p.Active())
            consultas.AntecipaVerificacao(T(p, "CODFIL"), T(p, "FILPRE"), T(p, "CODPRE"), N(p, "TOTITESUB"));
        consultas.EnderecoMiddleware(host, porta);
        if (p.Active())
            candidatas = consultas.CampanhasCandidatas(T(p, "CODFIL"), T(p, "FILPRE"), T(p, "CODPRE"),
                                                       N(p, "TOTITESUB"));
    }
    // Built before the checks because the missing address, the failed call and the error replies
    // all append it to their messages.
    const QString aviso = CampanhasPedido::AvisoMiddleware(host, porta);

    // The order of the tests matters. A closed order or no candidate campaign is only logged; a
    // missing address is also shown to the user, but only when there was a campaign it could have
    // served.
    if (!p.Active()) {
        GravaLogDiario(QStringLiteral("Query de pedido não iniciada."), true);
        return;
    }
    if (candidatas == 0) {
        GravaLogDiario(
            QStringLiteral(
                "Não foram encontradas campanhas de descontos disponível para realização do calculo."),
            true);
        return;
    }
    if (host.isEmpty() || porta.isEmpty()) {
        GravaLogDiario(
            QStringLiteral("Não foram encontradas as configurações de IP e Porta do Middleware da Matriz "
                           "para realização do calculo da campanha de desconto."),
            true);
        Mensagem(QStringLiteral("Falha ao realizar o calculo das campanhas de desconto.\r\nConfigurações do "
                                "Middleware da Matriz não foram encontradas.\r\n") +
                     aviso,
                 QStringLiteral("Aviso"), 1);
        return;
    }

    // Declared before linhaAtual and so destroyed after it: the cursor goes back to the user's
    // line while the controls are still off, and the grid does not follow the walk through the
    // lines.
    TControlesDesligados desligados(itens);
    TLinhaAtual linhaAtual(itens);

    CampanhasPedido::TCabecalho cab;
    cab.CODFIL = T(p, "CODFIL");
    cab.TIPPED = T(p, "TIPPED");
    cab.NUMPED = T(p, "NUMPED");
    // A null date is not copied; the header then keeps the value it was created with.
    if (!Nulo(p, "PED_EM")) cab.PED_EM = p.FieldByName(QStringLiteral("PED_EM"))->AsDateTime();
    cab.FILCLI = T(p, "FILCLI");
    cab.CODCLI = T(p, "CODCLI");
    cab.FILPRE = T(p, "FILPRE");
    cab.CODPRE = T(p, "CODPRE");
    cab.FILPGT = T(p, "FILPGT");
    cab.CODPGT = T(p, "CODPGT");
    cab.FILCUP = T(p, "FILCUP");
    cab.SEQCUP = T(p, "SEQCUP");
    cab.CUP_NUMERO = T(p, "CUP_NUMERO");
    std::unique_ptr<TCampanhaDeDescontoDocumento> documento = CampanhasPedido::NovoDocumento(cab);

    // Has to be read before the loop below, which deletes the links. Afterwards it is the only
    // sign that lines were priced again and that the totals must follow.
    const bool tinhaVinculos = ComLinhas(dm.qr_IORXCPR);
    std::map<int, CampanhasPedido::TLinhaPreco> enviadas;
    if (itens.Active()) {
        for (itens.First(); !itens.Eof(); itens.Next()) {
            // A line marked "T" is passed over whole: its links and price stay, it is not sent,
            // and it is missing from enviadas.
            if (T(itens, "PREMANCAM") == QLatin1String("T")) continue;
            // Comes before the line is copied. The other way round, the document would carry the
            // old campaign's price and the new discount would be worked out on top of it.
            ApagaCampanhaDeDescontosItens();
            const CampanhasPedido::TLinha l = LinhaCampanha(itens);
            CampanhasPedido::AdicionaItem(*documento, l);
            enviadas[l.NUMITE] = {l.QTDITE, l.PRECOV};
        }
    }
    // Brings the order's figures in line with its item prices. The sequence counts: the total
    // first, then the payment plan that divides it, then the taxes, which are given the order, the
    // lines and the plan.
    auto recalcula = [this] {
        GravaLogPedido(kCampanhas, QStringLiteral("Antes de recalcular Total do Pedido."));
        // A copy is passed, so ReferenciaRepetida keeps its value whatever CalculeTotal does with
        // its argument.
        bool repetida = ReferenciaRepetida;
        CalculeTotal(QString(), repetida);
        GravaLogPedido(kCampanhas, QStringLiteral("Após recalcular Total."));
        // Raised here so that CalculaPlano has its request to work on when it is called in the
        // next line.
        FRecalcularPlano = true;
        CalculaPlano();
        GravaLogPedido(kCampanhas, QStringLiteral("Após recalcular Plano."));
        FPedidoAlterado = true;
        CalculaImpostosComTotais(&dm.qr_Pedido, &dm.qr_Item, true, &dm.qr_Plano);
        GravaLogPedido(kCampanhas, QStringLiteral("Após recalcular Impostos com Totatis."));
    };

    GravaLogPedido(
        kCampanhas,
        QStringLiteral("Atualiza Valor total da Operação após retirada das campanhas anteriores."));
    {
        // The removal above may have changed prices, so the total is worked out again before it
        // goes into the document; otherwise TOTITE would still hold the old discounts.
        bool repetida = ReferenciaRepetida;
        CalculeTotal(QString(), repetida);
    }
    CampanhasPedido::DefineValorTotal(*documento, N(p, "TOTITE"));
    CampanhasPedido::AdicionaCupom(*documento, cab);
    // Happens when there are no lines or all of them are marked "T". No line was priced again in
    // that case, because each line that loses its links also gets an entry in enviadas, so the
    // plan and taxes can stay.
    if (enviadas.empty()) {
        GravaLogDiario(
            QStringLiteral("Pedido \"") + cab.CODFIL + QLatin1Char('-') + cab.TIPPED + QLatin1Char('/') +
                cab.NUMPED +
                QStringLiteral("\" não possui itens para realização do calculo da campanha de desconto."),
            true);
        return;
    }

    QString retorno;
    // The reply is only filled by a successful call. On failure nothing of the new campaigns is
    // written and the request flag stays up.
    try {
        TClientWS::Executa(TClientWS::MontaBaseURL(host, porta), QLatin1String(kServicoCampanhaDesconto),
                           SessaoMiddleware, CampanhasPedido::Requisicao(*documento), true, 0, retorno);
    } catch (const std::exception& e) {
        QString texto = TextoErro(e);
        // The comparison is case sensitive. A text with "Conecta" in it is replaced whole by a
        // plain connection message; other texts are shown as they came.
        if (texto.contains(QLatin1String("Conecta")))
            texto = QStringLiteral("Não foi possível realizar conexão com o Middleware Matriz.");
        Mensagem(QStringLiteral("Houve uma falha ao realizar o calculo da campanha de desconto.\r\nErro: ") +
                     texto + QLatin1Char('.') + kCrLf + aviso,
                 QStringLiteral("Erro"), 0);
        // the lines whose old links went were re-priced: the order's figures follow them
        if (tinhaVinculos) recalcula();
        return;
    }

    GravaLogDiario(QStringLiteral("Retorno da requisição do calculo da campanha de desconto.\r\nJSON: ") +
                       retorno,
                   true);
    bool aplicada = false;
    CampanhasPedido::TRetorno lido;
    // A reply that cannot be parsed is treated like one without content, so the user gets the
    // reading error and the work below still ends in the normal way.
    try {
        lido = CampanhasPedido::LeRetorno(retorno);
    } catch (const std::exception&) {
        lido.Situacao = CampanhasPedido::TSituacaoRetorno::SemConteudo;
    }
    // Only Lido changes lines. The three error cases show their message and fall out to the last
    // statement, where an order that had links still gets its figures worked out again.
    switch (lido.Situacao) {
    case CampanhasPedido::TSituacaoRetorno::SemResultado:
        Mensagem(QStringLiteral("Erro ao realizar o calculo da campanha de desconto.\r\n") + aviso,
                 QStringLiteral("Erro"), 0);
        break;
    case CampanhasPedido::TSituacaoRetorno::ErroControle:
        Mensagem(QStringLiteral("Erro ao realizar o calculo da campanha de desconto.\r\nErro: ") +
                     lido.MensagemControle + QLatin1Char('.') + kCrLf + aviso,
                 QStringLiteral("Erro"), 0);
        break;
    case CampanhasPedido::TSituacaoRetorno::SemConteudo:
        Mensagem(
            QStringLiteral("Erro ao realizar leitura do retorno do calculo da campanha de desconto.\r\n") +
                aviso,
            QStringLiteral("Erro"), 0);
        break;
    case CampanhasPedido::TSituacaoRetorno::Lido: {
        // Lowered even when the reply applies no campaign: the question has been answered, and
        // asking again is left to whoever raises the flag next, as btnCupomClick does.
        FRecalcularCampanhas = false;
        if (!lido.Documento->TemCampanhaAplicada()) {
            GravaLogDiario(QStringLiteral("Não houve aplicação de campanha de desconto."), true);
            break;
        }
        GravaLogDiario(QStringLiteral("Tem campanha aplicada."), true);
        aplicada = true;
        QStringList ignorados;
        // Takes the reply together with what was sent and returns one entry per line to change.
        // The texts put in ignorados go to the log only and do not stop the other lines.
        const std::vector<CampanhasPedido::TAplicacao> aplicacoes =
            CampanhasPedido::Aplicacoes(*lido.Documento, enviadas, ignorados);
        for (const QString& i : ignorados)
            GravaLogDiario(i, true);
        // Covers the whole loop, so the many field writes below are all made under it.
        TCampoAlteradoDesligado desligado(*this);
        for (const CampanhasPedido::TAplicacao& a : aplicacoes) {
            // A line number that is no longer in the data set is passed over without a message.
            if (!itens.Locate(QStringLiteral("NUMITE"), a.NUMITE)) continue;
            Edita(itens);
            // A value other than zero means that the line takes a campaign price and its links;
            // with zero it is only calculated and posted again.
            if (a.Valor != 0) {
                // Comes first because it clears the promotion marks; run later, it would take away
                // the ones set below.
                LimpaPromocaoItem(&itens);
                // The same price goes into five fields. For a VLRITE of 90, the value, its old
                // copy, VLRENT, PRECOP and PREORICAM all become 90, so none of them keeps the
                // price from before the campaign.
                Define(itens, "VLRITE", a.VLRITE);
                Define(itens, "OLD_VLRITE", a.VLRITE);
                Define(itens, "VLRENT", a.VLRITE);
                Define(itens, "PRECOP", a.VLRITE);
                Define(itens, "PROMOC", QStringLiteral("Q"));
                Define(itens, "TEMDES", QStringLiteral("X"));
                Define(itens, "PREORICAM", a.VLRITE);
                // Anything but "T" lets the next calculation take this line again, with its links
                // removed and its price renewed.
                Define(itens, "PREMANCAM", QStringLiteral("F"));
                CalculaCalcFields();
                Posta(itens);
                TDataSet& oxc = dm.qr_IORXCPR;
                for (const CampanhasPedido::TVinculo& v : a.Vinculos) {
                    oxc.Append();
                    // Each link gets its own new identifier. The rows are only posted to the data
                    // set here; GravaCampanhaDeDescontosItens sends them to the database.
                    Define(oxc, "ID_OXC", consultas.NovoIdVinculo());
                    // On an order not yet saved this key may be provisional;
                    // GravaCampanhaDeDescontosItens replaces it with the final one.
                    Define(oxc, "FILIOR", T(itens, "CODFIL"));
                    Define(oxc, "TIPIOR", T(itens, "TIPPED"));
                    Define(oxc, "NUMIOR", T(itens, "NUMPED"));
                    Define(oxc, "ITEIOR", a.NUMITE);
                    Define(oxc, "FILCPR", v.FILCPR);
                    Define(oxc, "SEQCPR", v.SEQCPR);
                    // Filled only when the reply names a coupon for this link; the link of a
                    // campaign without one gets no coupon key.
                    if (!v.FILCUP.trimmed().isEmpty()) {
                        Define(oxc, "FILCUP", v.FILCUP);
                        Define(oxc, "SEQCUP", v.SEQCUP);
                    }
                    Define(oxc, "QTDMOV", v.QTDMOV);
                    Define(oxc, "VLRMOV", v.VLRMOV);
                    oxc.Post();
                }
            } else {
                CalculaCalcFields();
                Posta(itens);
            }
        }
        break;
    }
    }
    // One pass for all lines together. It is needed when old links existed or new prices came in;
    // with neither, the order's figures are left as they are.
    if (tinhaVinculos || aplicada) recalcula();
}

// Asks for a coupon number, checks it against the coupon table and the order's date and, if it
// holds, stores it in the order and starts the campaign calculation.
void TfrmOrder::btnCupomClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btnCupomClick"), QStringLiteral("1"));
    TDataSet& p = dm.qr_Pedido;
    if (!ComLinhas(p)) return;
    const QString resposta = Dialogs().InputBox(QStringLiteral("Informe o Número do Cupom de Desconto"),
                                                QStringLiteral("Número do Cupom"), T(p, "CUP_NUMERO"));
    // The old coupon goes before the answer is looked at. A blank answer, an unknown number or a
    // coupon that fails the checks therefore leaves the order with no coupon.
    Edita(p);
    Define(p, "FILCUP", QVariant());
    Define(p, "SEQCUP", QVariant());
    Define(p, "CUP_NUMERO", QVariant());
    if (resposta.trimmed().isEmpty()) {
        GravaLogDiario(QStringLiteral("Cupom de desconto não informado."), true);
        return;
    }
    const std::optional<CampanhasPedido::TCupom> cupom = TConsultasCampanhas(Conexao()).Cupom(resposta);
    if (!cupom) {
        Mensagem(QStringLiteral("Cupom de desconto não encontrado."), QStringLiteral("Erro"), 0);
        return;
    }
    // Validity is judged on the order's own date, not today's: an order dated the 10th and edited
    // on the 15th is checked for the 10th. The clock serves only when there is no date.
    const QDateTime data =
        Nulo(p, "PED_EM") ? Clock().Now() : p.FieldByName(QStringLiteral("PED_EM"))->AsDateTime();
    const QString problemas = CampanhasPedido::ProblemasCupom(*cupom, data);
    if (!problemas.isEmpty()) {
        Mensagem(QStringLiteral("Cupom de desconto informado está inválido.\r\nErro: ") + problemas +
                     QLatin1Char('.'),
                 QStringLiteral("Erro"), 0);
        return;
    }
    // The number written is that of the coupon found, not the text as typed, and goes in together
    // with the coupon's key.
    Define(p, "FILCUP", cupom->CODFIL);
    Define(p, "SEQCUP", cupom->SEQUEN);
    Define(p, "CUP_NUMERO", cupom->NUMERO);
    // Without the flag CalculaCampanhaDeDescontos returns at once and the coupon would be stored
    // but not applied.
    FRecalcularCampanhas = true;
    CalculaCampanhaDeDescontos();
}

// ---- helper rules ----

bool TfrmOrder::ApenasOrcamento() {
    // Either source is enough: the choice on the screen counts even while the order still holds
    // another TIPENT, and the other way round.
    return Tela.Valor(QStringLiteral("cb_Transpor")) == QLatin1String("6") ||
           CampoPedido(QStringLiteral("TIPENT")) == QLatin1String("6");
}

void TfrmOrder::CancelaEncomendaItem(const QString& Filial, const QString& Tipo, const QString& Numero,
                                     const QString& Item) {
    GravaLogPedido(QStringLiteral("CancelaEncomendaItem"), QStringLiteral("1"));
    TConsultasAuxiliaresPedido(Conexao()).CancelaEncomendaItem(Filial, Tipo, Numero, Item);
}

void TfrmOrder::CancelaEncomendasItens(const QString& Filial, const QString& Tipo, const QString& Numero,
                                       const QList<int>& Itens) {
    GravaLogPedido(QStringLiteral("CancelaEncomendaItem"), QStringLiteral("1"));
    TConsultasAuxiliaresPedido(Conexao()).CancelaEncomendasItens(Filial, Tipo, Numero, Itens);
}

// Leaves the shared query dm.qr_UsoGeral open for the caller to read; VerificaComboEstoque closes
// it again on each of its ways out.
void TfrmOrder::ConsultaDescricaoEstoque() {
    GravaLogPedido(QStringLiteral("ConsultaDescricaoEstoque"), QStringLiteral("1"));
    TUniQuery& q = dm.qr_UsoGeral;
    q.Close();
    // The text goes in after the close and before the parameter, since CODFIL exists in the query
    // only once the SQL that names it is there.
    q.SQL.Assign(TConsultasAuxiliaresPedido::SqlEstoquesTipoEntrega());
    q.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Tela.Valor(QStringLiteral("EditFilial")));
    q.Open();
}

QString TfrmOrder::FormataNumPed(const QString& Texto) {
    return RegrasAuxiliares::FormataNumPed(Texto);
}

// Read-only state, enabled state and colour all follow one test, payment type "C", so the field
// cannot look open while refusing input.
void TfrmOrder::HabilitaContaCorrente() {
    GravaLogPedido(QStringLiteral("HabilitaContaCorrente"), QStringLiteral("1"));
    const QString conta = QStringLiteral("db_CODCCC");
    const bool contaCorrente = Tela.Valor(QStringLiteral("cb_TIPPAG")) == QLatin1String("C");
    Tela.DefineSomenteLeitura(conta, !contaCorrente);
    Tela.Habilita(conta, contaCorrente);
    Tela.DefineCor(conta, contaCorrente ? clInfoBk : clBtnFace);
    TDataSet& p = dm.qr_Pedido;
    // For another payment type the account is also cleared in the order, so that one chosen
    // earlier is not saved with a payment that does not use it.
    if (!contaCorrente && ComLinhas(p)) {
        Edita(p);
        Define(p, "CODCCC", QVariant());
    }
}

// Brings SIGNAT in the open order back to the version stored in the database. Nothing happens when
// no stored version is found.
void TfrmOrder::LeSignatPedido() {
    GravaLogPedido(QStringLiteral("LeSignatPedido"), QStringLiteral("1"));
    TDataSet& p = dm.qr_Pedido;
    if (!ComLinhas(p)) return;
    const QVariant armazenada = TConsultasAuxiliaresPedido(Conexao()).VersaoArmazenada(
        T(p, "CODFIL"), T(p, "TIPPED"), T(p, "NUMPED"));
    if (armazenada.isNull()) return;
    // OldValue is what was read, AsInteger what the row holds now. Read 4, now 5, stored 4: it
    // goes back to 4. Read 4 but stored 5: the order was saved elsewhere and is left alone.
    TField* signat = p.FieldByName(QStringLiteral("SIGNAT"));
    // only the version this screen read is taken back: one saved elsewhere since is left for the
    // save's version check to refuse
    if (p.UpdateStatus() != TUpdateStatus::usInserted && signat->OldValue().toInt() != armazenada.toInt())
        return;
    // An equal value is not written, which keeps the order from being put in edit for nothing. A
    // null also reads as 0, hence the second test: against a stored 0 it still has to be filled
    // in.
    if (signat->AsInteger() == armazenada.toInt() && !signat->IsNull()) return;
    Edita(p);
    Define(p, "SIGNAT", armazenada);
}

bool TfrmOrder::PossuiCargaFechada(const QString& Numero, const QString& Tipo, const QString& Filial,
                                   int Item) {
    return TConsultasAuxiliaresPedido(Conexao()).PossuiCargaFechada(Numero, Tipo, Filial, Item);
}

bool TfrmOrder::PossuiItensEmAberto(const QString& Numero, const QString& Tipo, const QString& Filial) {
    return TConsultasAuxiliaresPedido(Conexao()).PossuiItensEmAberto(Numero, Tipo, Filial);
}

TEnumTintometrico TfrmOrder::SistemaTintaPedido(const QString& /*TIPPED*/) {
    TDataSet& b = dm.qr_BSC;
    if (!b.Active()) return TEnumTintometrico::Nenhum;
    // Stands before the filter so that it ends after it: the filter is set and lifted with the
    // controls off.
    TControlesDesligados desligados(b);
    TEnumTintometrico sistema = TEnumTintometrico::Nenhum;
    TFiltroTemporario filtro(b, QStringLiteral("FLGEST <> ") + QuotedStr(QStringLiteral("C")) +
                                    QStringLiteral(" AND ") + QStringLiteral("FLGORI = ") +
                                    QuotedStr(QStringLiteral("O")));
    b.First();
    // Only the first row that passes the filter decides. With none, or with the table closed, the
    // answer is Nenhum. The result is kept in a local because the filter is lifted on return.
    if (!b.IsEmpty()) sistema = TEnum::TintometricoDoCodigo(int(N(b, "SISTIN")));
    return sistema;
}

// Sets the item line's stock location from the delivery type chosen in a combo, using the
// locations configured for the branch.
void TfrmOrder::VerificaComboEstoque(const QString& Combo) {
    GravaLogPedido(QStringLiteral("VerificaComboEstoque"), QStringLiteral("1"));
    ConsultaDescricaoEstoque();
    // Read into a structure at once, so that the shared query can be closed before any of the
    // later steps runs.
    const RegrasAuxiliares::TEstoquesTipoEntrega estoques =
        RegrasAuxiliares::LeEstoquesTipoEntrega(dm.qr_UsoGeral);
    const QString valor = Tela.Valor(Combo).trimmed();
    if (estoques.Vazio() || valor.isEmpty()) {
        dm.qr_UsoGeral.Close();
        return;
    }
    bool numero = false;
    const int tipo = valor.toInt(&numero);
    // Closed before the test that throws; otherwise a text that is not a number would leave the
    // shared query open.
    dm.qr_UsoGeral.Close();
    if (!numero)
        throw EConvertError(QStringLiteral("'") + valor + QStringLiteral("' não é um valor inteiro válido"));
    const std::optional<int> codigo = RegrasAuxiliares::EstoquePorTipoEntrega(estoques, tipo);
    TDataSet& itens = dm.qr_Item;
    // A delivery type without a configured location leaves the line's present one unchanged.
    if (!codigo || !ComLinhas(itens)) return;
    const QString descricao = TConsultasAuxiliaresPedido(Conexao()).DescricaoEstoque(*codigo);
    Edita(itens);
    Define(itens, "CODMUL", *codigo);
    // Moves the lookup table to the same location, so that it agrees with the line. The line is
    // written whether or not the row is found.
    if (dm.qr_Estoque.Active()) dm.qr_Estoque.Locate(QStringLiteral("DESMUL"), descricao);
    Define(itens, "DESMUL", descricao);
    Tela.DefineValor(QStringLiteral("lc_Estoque"), QString::number(*codigo));
}

void TfrmOrder::VerificaEmitente() {
    GravaLogPedido(QStringLiteral("VerificaEmitente"), QStringLiteral("1"));
    TDataSet& p = dm.qr_Pedido;
    if (!ComLinhas(p)) return;
    QString razao, cnpj;
    TConsultasAuxiliaresPedido(Conexao()).Emitente(Tela.Valor(QStringLiteral("EditFilial")), razao, cnpj);
    // The shown number is the order's with two zeros in front: "123" becomes "00123". NUMPED2 is
    // compared without outer spaces, so padding alone does not count as a change.
    const QString numero = QStringLiteral("00") + T(p, "NUMPED");
    // a stored document already shows its issuer: it is not marked changed for the same values
    if (T(p, "RAZSOC") == razao && T(p, "CGCFIL") == cnpj && T(p, "NUMPED2").trimmed() == numero.trimmed())
        return;
    Edita(p);
    Define(p, "RAZSOC", razao);
    Define(p, "CGCFIL", cnpj);
    Define(p, "NUMPED2", numero);
}

void TfrmOrder::qrPesDescricaoFilter(TDataSet* DataSet, const QString& Campo, const QString& Valor) {
    if (!DataSet || !DataSet->Active()) return;
    // The previous filter goes first, so the early return below leaves the full list showing.
    DataSet->SetFiltered(false);
    DataSet->SetFilter(QString());
    // A blank text, or one that starts with a dot, asks for no filter.
    if (Valor.startsWith(QLatin1Char('.')) || Valor.trimmed().isEmpty()) return;
    // The search is by beginning and in capitals: "caf" on DESCREVE gives DESCREVE LIKE 'CAF%'.
    // QuotedStr doubles a quote inside the text, so a description such as D'AGUA does not break
    // the expression.
    DataSet->SetFilter(Campo + QStringLiteral(" LIKE ") + QuotedStr(Valor.toUpper() + QLatin1Char('%')));
    DataSet->SetFiltered(true);
}

namespace {

// The description combo's list from the search table as it is filtered now.
void ListaDescricoes(ITelaPedido& Tela, TDataSet& q) {
    QStringList itens;
    TControlesDesligados desligados(q);
    for (q.First(); !q.Eof(); q.Next())
        itens << T(q, "DESCREVE") + QLatin1Char('\t') + T(q, "REFBAS");
    // The typed text is read before the items are replaced and put back after, so that the user's
    // search is not lost when the list changes.
    const QString texto = Tela.Texto(QStringLiteral("cb_PesDescricao"));
    Tela.DefineItens(QStringLiteral("cb_PesDescricao"), itens);
    Tela.DefineTexto(QStringLiteral("cb_PesDescricao"), texto);
}

} // namespace

// Narrows the search table to the typed beginning and rebuilds the combo from it. The filter stays
// on afterwards, and cb_PesDescricaoBeforeDropDown looks for it to know whether the full list must
// come back.
void TfrmOrder::cb_PesDescricaoPerformCustomSearch(const QString& Texto) {
    GravaLogPedido(QStringLiteral("cb_PesDescricaoPerformCustomSearch"), QStringLiteral("1"));
    TDataSet& q = dm.qr_PesquisaDes;
    if (!q.Active()) return;
    qrPesDescricaoFilter(&q, QStringLiteral("DESCREVE"), Texto);
    ListaDescricoes(Tela, q);
}

void TfrmOrder::cb_PesDescricaoKeyDown(int& Key, Qt::KeyboardModifiers /*Shift*/) {
    GravaLogPedido(QStringLiteral("cb_PesDescricaoKeyDown"), QStringLiteral("1"));
    // Deleting a character can only widen the search, so the full list is brought back first. An
    // emptied field is dealt with by cb_PesDescricaoChange.
    if (Key == Qt::Key_Backspace && !Tela.Texto(QStringLiteral("cb_PesDescricao")).trimmed().isEmpty())
        cb_PesDescricaoBeforeDropDown(QStringLiteral("cb_PesDescricao"));
}

void TfrmOrder::cb_PesDescricaoChange(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_PesDescricaoChange"), QStringLiteral("1"));
    if (Tela.Texto(QStringLiteral("cb_PesDescricao")).trimmed().isEmpty())
        cb_PesDescricaoBeforeDropDown(QStringLiteral("cb_PesDescricao"));
}

void TfrmOrder::cb_PesDescricaoBeforeDropDown(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_PesDescricaoBeforeDropDown"), QStringLiteral("1"));
    TDataSet& q = dm.qr_PesquisaDes;
    // Without a filter the list is already complete, so repeated calls from the key, change and
    // drop-down events do not rebuild it.
    if (!q.Active() || !q.Filtered()) return;
    qrPesDescricaoFilter(&q, QStringLiteral("DESCREVE"), QString());
    ListaDescricoes(Tela, q);
}

void TfrmOrder::cb_TIPPAGCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_TIPPAGCloseUp"), QStringLiteral("1"));
    HabilitaContaCorrente();
}

// Copies the customer's order number from the order to the lines that have none; a number already
// given on a line is kept.
void TfrmOrder::db_NUMPEDCOMExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("db_NUMPEDCOMExit"), QStringLiteral("1"));
    TDataSet& itens = dm.qr_Item;
    if (!ComLinhas(itens)) return;
    const QString numero = T(dm.qr_Pedido, "NUMPEDCOM");
    TControlesDesligados desligados(itens);
    // Notes the line's number before the walk starts and, declared after the controls guard,
    // returns to it while they are still off.
    TLinhaAtual linhaAtual(itens);
    // An edit still open on the current line is posted before the cursor moves away from it.
    Posta(itens);
    for (itens.First(); !itens.Eof(); itens.Next()) {
        if (!T(itens, "NUMPEDCOM").trimmed().isEmpty()) continue;
        Edita(itens);
        Define(itens, "NUMPEDCOM", numero);
        itens.Post();
    }
}

void TfrmOrder::gd_ItemAfterDrawCell() {
    if (!Tela.Preferencia(QStringLiteral("miPesquisaDescricao")) || !Sessao || !Sessao->SugereDescricaoItem)
        return;
    // The suggestion appears only while description and code are both empty and the line is being
    // edited. Once the text is set the first test fails, so later drawing does not write it again
    // or overwrite what the user types.
    if (!Tela.Texto(QStringLiteral("cb_PesDescricao")).isEmpty() ||
        !Tela.Texto(QStringLiteral("ed_Codigo")).isEmpty() || FDescricaoAnterior.isEmpty() ||
        !Editando(dm.qr_Item))
        return;
    TControlesDesligados desligados(dm.qr_Item);
    Tela.DefineTexto(QStringLiteral("cb_PesDescricao"), FDescricaoAnterior);
}

QString TfrmOrder::FiltroSrvAdicionaisSomados() {
    return QStringLiteral("SOMTOT = ") + QuotedStr(QStringLiteral("T"));
}

// ---- other operations ----

bool TfrmOrder::RestricaoCliente(const QString& FILCLI, const QString& CODCLI) {
    GravaLogPedido(QStringLiteral("RestricaoCliente"), QStringLiteral("1"));
    TDataSet& cfg = dm.qr_CFG;
    // The configuration is opened on first need and left open for later use.
    if (!cfg.Active()) cfg.Open();
    return RegrasAuxiliares::RestricaoCliente(FILCLI, CODCLI, T(cfg, "VC_FILCLI"), T(cfg, "VC_CODCLI"),
                                              T(cfg, "RESTRICAO_VINCULO"));
}

void TfrmOrder::cdEquipamentoCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cdEquipamentoCustomDlg "), QStringLiteral("1"));
    if (Tela.SomenteLeitura(QStringLiteral("cdEquipamento"))) return;
    InsereEquipamento(Tela.Texto(QStringLiteral("cdEquipamento")), false);
}

void TfrmOrder::cbTecnicoChange(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cbTecnicoChange "), QStringLiteral("1"));
    TDataSet& itens = dm.qr_Item;
    if (Tela.SomenteLeitura(QStringLiteral("cbTecnico")) || !ComLinhas(itens)) return;
    Edita(itens);
    // The new INSTAR is worked out from the one the line already has, so the field is read before
    // it is overwritten.
    Define(itens, "INSTAR", RegrasAuxiliares::InstalacaoTecnico(T(itens, "INSTAR")));
    Define(itens, "TECEQP", Tela.Texto(QStringLiteral("cbTecnico")).trimmed());
}

void TfrmOrder::re_ObservMenuSaveAndExitClick(const QString& /*Sender*/) {
    TDataSet& itens = dm.qr_Item;
    if (!ComLinhas(itens)) return;
    const QString texto = Tela.Texto(QStringLiteral("re_Observ"));
    // An unchanged text returns before the edit, so that leaving the editor does not mark the line
    // as changed.
    if (texto == T(itens, "OBSERV_ITEM")) return;
    Edita(itens);
    Define(itens, "OBSERV_ITEM", texto);
}

QString TfrmOrder::pegaImagem(const QString& FILMAT, const QString& CODMAT) {
    GravaLogPedido(QStringLiteral("pegaImagem"), QStringLiteral("1"));
    // Both parts of the key are required; with one blank, no query runs and the answer is an empty
    // name.
    if (FILMAT.trimmed().isEmpty() || CODMAT.trimmed().isEmpty()) return QString();
    dm.qrImagem.Close();
    dm.qrImagem.ParamByName(QStringLiteral("FILMAT"))->SetAsString(FILMAT);
    dm.qrImagem.ParamByName(QStringLiteral("CODMAT"))->SetAsString(CODMAT);
    dm.qrImagem.Open();
    // The name is taken out before the query closes. A product without an image row gives an empty
    // string, the same answer as an incomplete key.
    const QString arquivo = dm.qrImagem.IsEmpty() ? QString() : T(dm.qrImagem, "NOMIMG").trimmed();
    dm.qrImagem.Close();
    return arquivo;
}

bool TfrmOrder::CheckTamanhoObs(const QString& Memo) {
    GravaLogPedido(QStringLiteral("CheckTamanhoObs"), QStringLiteral("1"));
    const QString tipo =
        Memo == QLatin1String("meObsOrc") ? QStringLiteral("orçamento") : QStringLiteral("venda");
    // The two-character break has to come first among the alternatives. "a\r\nb" then gives two
    // lines; with the single characters tried first it would give three and count against the line
    // limit.
    QStringList linhas = Tela.Texto(Memo).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    TDataSet& cfg = dm.qr_CFG;
    if (!cfg.Active()) cfg.Open();
    const QString mensagem = RegrasAuxiliares::ConfereTamanhoObservacao(linhas, int(N(cfg, "OBSLIN")),
                                                                        int(N(cfg, "OBSCOL")), tipo);
    // Written back whether or not the check passes, so the memo ends up with one kind of line
    // break in both cases.
    Tela.DefineTexto(Memo, linhas.join(QStringLiteral("\r\n")));
    if (mensagem.isEmpty()) return true;
    Mensagem(mensagem, QStringLiteral("Aviso."), 2);
    return false;
}

// Only warns: it neither changes the line nor tells the caller the outcome. The line's data go
// into a plain structure on which the two rules, ConsultaSaldo and AvisaEstoque, decide.
void TfrmOrder::VerificaEstoque() {
    GravaLogPedido(QStringLiteral("VerificaEstoque"), QStringLiteral("1"));
    TDataSet& it = dm.qr_Item;
    if (!ComLinhas(it)) return;
    RegrasAuxiliares::TEstoqueLinha l;
    l.VendeSemEstoque = TemPermissao(169);
    l.TIPENT = T(it, "TIPENT");
    l.NUMFOR = T(it, "NUMFOR");
    l.REFPRO = T(it, "REFPRO");
    l.VALEST = T(it, "VALEST");
    l.TIPPRO = int(N(it, "TIPPRO"));
    l.QTDENT_PEN = N(it, "QTDENT_PEN");
    l.QTDSAI_PEN = N(it, "QTDSAI_PEN");
    l.ConsideraEntradaPendente = FConsideraEntradaPendente;
    l.ConsideraSaidaPendente = FConsideraSaidaPendente;
    // Without a session the external check is off and the Order check is on.
    l.ValidaEstoqueExterno = Sessao && Sessao->ValidaEstoqueExterno;
    l.ValidaEstoqueOrder = !Sessao || Sessao->ValidaEstoqueOrder;
    // Decided from the line's own data, before the quantity and balance are worked out, so a line
    // that needs no check costs no stock lookup.
    if (!RegrasAuxiliares::ConsultaSaldo(l)) return;
    const double quantidade = QuantidadeMesmoProduto(
        T(it, "FILMAT"), T(it, "CODMAT"), int(N(it, "CODCOR")), int(N(it, "CODTAM")), T(it, "SEQLOT"),
        T(it, "FILLOT"), N(it, "QTDITE"), int(N(it, "NUMITE")), int(N(it, "CODMUL")), T(it, "FILRES"));
    // The reservation branch on the line wins; only a blank one is derived from the delivery type.
    const QString filial = T(it, "FILRES").trimmed().isEmpty() ? Obtem_FilRes(l.TIPENT) : T(it, "FILRES");
    const double saldo =
        SaldoDisponivelItem(Conexao(), T(it, "FILMAT"), T(it, "CODMAT"), int(N(it, "CODCOR")),
                            int(N(it, "CODMUL")), int(N(it, "CODTAM")), filial, l.NUMFOR,
                            CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("NUMPED")),
                            CampoPedido(QStringLiteral("TIPPED")), l.ValidaEstoqueExterno, false);
    // Set this late because only AvisaEstoque, called next, still reads the structure;
    // ConsultaSaldo has already decided without it.
    l.Tinta = EhReferenciaTinta(l.REFPRO);
    if (RegrasAuxiliares::AvisaEstoque(l, saldo, quantidade))
        Mensagem(QStringLiteral("O estoque deste produto está zerado ou não foi informado."),
                 QStringLiteral("Aviso"), 1);
}

// ---- tabs and services button ----

void TfrmOrder::FicharioChanging(bool& AllowChange) {
    const QString nome = QStringLiteral("FicharioChanging");
    GravaLogPedido(nome, QStringLiteral("1"));
    if (!dm.qr_Pedido.Active()) return;
    TDataSet& itens = dm.qr_Item;
    const bool saindoItens = Tela.PaginaAtiva(QStringLiteral("Fichario")) == QLatin1String("FichaItens");
    const bool comLinhas = ComLinhas(itens);
    if (saindoItens && comLinhas && Sessao && Sessao->TipoPagamento) {
        GravaLogPedido(nome, QStringLiteral("2"));
        std::vector<RegrasAuxiliares::TItemTipoPagamento> linhas;
        {
            TControlesDesligados desligados(itens);
            TLinhaAtual linhaAtual(itens);
            // Notes for each line its number, whether the payment type is missing and whether it
            // has equipment. The inner block returns the cursor to the user's line before a
            // message can appear.
            for (itens.First(); !itens.Eof(); itens.Next())
                linhas.push_back({int(N(itens, "NUMITE")), Nulo(itens, "TIPPGT"), !Nulo(itens, "FILEQP")});
        }
        GravaLogPedido(nome, QStringLiteral("3"));
        const QString texto = RegrasAuxiliares::ItensSemTipoPagamento(linhas);
        if (!texto.isEmpty()) {
            Mensagem(texto, QStringLiteral("Erro"), 0);
            AllowChange = false;
        }
        GravaLogPedido(nome, QStringLiteral("4"));
    }
    // The two total fields share one place in the rule: exactly one is shown, according to
    // QuantidadeTotalObrigatoria.
    Tela.Mostra(QStringLiteral("qtdItems"), QuantidadeTotalObrigatoria);
    Tela.Mostra(QStringLiteral("DBTOTQTDITE"), !QuantidadeTotalObrigatoria);
    if (saindoItens && comLinhas) AplicaRetencoesComoDesconto();
}

// Opens the services dialog for the current item. A product must be there first, because the
// services are attached to it.
void TfrmOrder::bt_InsSrvClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_InsSrvClick"), QStringLiteral("1"));
    if (CampoItem(QStringLiteral("REFPRO")).trimmed().isEmpty()) {
        Mensagem(QStringLiteral("É necessário informar o produto antes dos serviços"),
                 QStringLiteral("Aviso"), 1);
        return;
    }
    QStringList marcados;
    // Emptied before the refill, so that the keys of another item's services do not remain. Keys
    // and marked descriptions are added in the same pass and keep the same order.
    FServicosItem.clear();
    TDataSet& srv = dm.qr_Servicos;
    if (srv.Active()) {
        TControlesDesligados desligados(srv);
        for (srv.First(); !srv.Eof(); srv.Next()) {
            marcados << T(srv, "DESMAT");
            FServicosItem << T(srv, "FILMAT") + T(srv, "CODMAT");
        }
    }
    QStringList escolhidos;
    // The dialog is a replaceable function that may be unset, so it is tested before the call.
    // Services are added only when it returns true; on cancel the item keeps the ones it had.
    if (DialogoServicos() && DialogoServicos()(marcados, escolhidos)) AdicionaServicos(escolhidos);
}

void TfrmOrder::atObsOrcShow(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("atObsOrcShow"), QStringLiteral("1"));
    // Focus is asked for only when the memo is enabled and can take it, as the page may be shown
    // while the field is locked.
    if (Tela.Habilitado(QStringLiteral("meObsOrc")) && Tela.PodeFocar(QStringLiteral("meObsOrc")))
        Tela.Foca(QStringLiteral("meObsOrc"));
}

void TfrmOrder::tsObsVendaShow(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("tsObsVendaShow"), QStringLiteral("1"));
    if (Tela.Habilitado(QStringLiteral("meObs")) && Tela.PodeFocar(QStringLiteral("meObs")))
        Tela.Foca(QStringLiteral("meObs"));
}
