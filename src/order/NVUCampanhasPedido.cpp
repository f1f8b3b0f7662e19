/*
 * Turns an order into the document sent to the campaign service, and turns the service's answer
 * into new line prices and campaign links. NovoDocumento starts the document, AdicionaItem and
 * AdicionaCupom fill it, and Requisicao wraps it as JSON. LeRetorno parses the answer, and
 * Aplicacoes matches its items to the order lines by item number. TConsultasCampanhas supplies the
 * database side over one connection: the middleware's address, the number of candidate campaigns,
 * the coupon and new link ids.
 */
#include "order/NVUCampanhasPedido.h"

#include "business/Currency.h"
#include "business/NVUClientWS.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "order/NVUArredonda.h"
#include "platform/Query.h"

namespace CampanhasPedido {

namespace {

// The document carries amounts as the raw 64-bit integer of Currency, not as a double. Unit
// prices, line totals and the document total all pass through here, so they share one rounding.
qint64 Moeda(double Valor) {
    return Currency::FromDouble(Arredonda::R4(Valor)).Raw();
}

} // namespace

// One of the three values is enough. FIXDXC counts only when positive, while PERDXC and VLRDXC
// count with either sign: PERDXC = -2 is an agreement, FIXDXC = -1 alone is not.
bool PossuiAcordoComercial(const TLinha& l) {
    return l.FIXDXC > 0 || l.PERDXC != 0 || l.VLRDXC != 0;
}

// The document's key is branch, type and number joined without a separator. Items and coupon are
// not added here; the caller adds them afterwards.
std::unique_ptr<TCampanhaDeDescontoDocumento> NovoDocumento(const TCabecalho& c) {
    auto d = std::make_unique<TCampanhaDeDescontoDocumento>(c.CODFIL + c.TIPPED + c.NUMPED);
    d->Filial = c.CODFIL;
    d->CanalVenda = TEnumCanalVenda::L;
    auto* cliente = new TParceiro(c.FILCLI + c.CODCLI);
    cliente->FilCli = c.FILCLI;
    cliente->CodCli = c.CODCLI;
    d->SetCliente(cliente);
    auto* tabela = new TTabelaDePrecos();
    tabela->Filial = c.FILPRE;
    // A blank or non-numeric price table code becomes 0, because toInt reports no error here.
    tabela->Codigo = c.CODPRE.trimmed().toInt();
    d->SetTabelaDePrecos(tabela);
    auto* plano = new TPlanoDePagamento(c.FILPGT + c.CODPGT);
    plano->Filial = c.FILPGT;
    plano->Codigo = c.CODPGT;
    d->SetPlanoDePagamento(plano);
    d->DataVenda = c.PED_EM;
    DefineValorTotal(*d, c.TOTITE);
    return d;
}

// Overwrites the total with the value given and does not sum the items, so it can be called again
// on a document that is already built.
void DefineValorTotal(TCampanhaDeDescontoDocumento& d, double TOTITE) {
    d.ValorTotal = Moeda(TOTITE);
}

// The agreement decides which price is sent. With PRECOV 10, VLRITE 9 and quantity 3, a line with
// an agreement goes out at 9 with a total of 27, and one without goes out at 10 with a total of
// 30.
void AdicionaItem(TCampanhaDeDescontoDocumento& d, const TLinha& l) {
    const bool acordo = PossuiAcordoComercial(l);
    const double preco = acordo ? l.VLRITE : l.PRECOV;
    auto* item = new TCampanhaDeDescontoDocumentoItem(QString::number(l.NUMITE));
    item->NumeroItem = l.NUMITE;
    item->PossuiAcordoComercial = acordo;
    item->ValorUnitario = Moeda(preco);
    item->Quantidade = l.QTDITE;
    // Multiplied before rounding, so the total can differ slightly from the quantity times the
    // rounded ValorUnitario.
    item->ValorTotalSemAcrescimoDesconto = Moeda(l.QTDITE * preco);
    item->ValorTotal = item->ValorTotalSemAcrescimoDesconto;
    // Both stay zero even for a line with an agreement: its effect is carried by the unit price
    // alone, which keeps the two totals above equal.
    item->ValorDesconto = 0;
    item->ValorAcrescimo = 0;
    // Anything other than exactly "N" marks the price as promotional, an empty PROMOC included.
    item->PrecoPromocinal = l.PROMOC != QLatin1String("N");
    item->PrecoDeTabela = Moeda(l.VLRENT);
    const QString traco = QStringLiteral("-");
    // The dashes keep the key unambiguous: without them colour 1 with size 23 and colour 12 with
    // size 3 would both end in "123".
    auto* produto = new TProdutoServico(l.FILMAT + traco + l.CODMAT + traco + QString::number(l.CODCOR) +
                                        traco + QString::number(l.CODTAM));
    produto->Filmat = l.FILMAT;
    produto->Codmat = l.CODMAT;
    produto->Codcor = l.CODCOR;
    produto->Codtam = l.CODTAM;
    produto->RefPro = l.REFPRO;
    produto->RefBas = l.REFBAS;
    produto->Desmat = l.DESMAT;
    item->SetProdutoServico(produto);
    d.GetItens()->Adiciona(item);
}

// A blank coupon number means the order has no coupon, and the document's list is left as it was.
void AdicionaCupom(TCampanhaDeDescontoDocumento& d, const TCabecalho& c) {
    if (c.CUP_NUMERO.trimmed().isEmpty()) return;
    auto* cupom = new TCupomDeDesconto(c.FILCUP + c.SEQCUP);
    cupom->Filial = c.FILCUP;
    cupom->Sequen = c.SEQCUP;
    cupom->Numero = c.CUP_NUMERO;
    d.GetCupons()->Adiciona(cupom);
}

// When the helper yields no value, "Documento" is still sent, as an empty object.
TJSONValue Requisicao(TCampanhaDeDescontoDocumento& d) {
    TJSONValue o = TJSONUtil::NovoObjeto();
    TJSONUtil::AdicionaPar(o, QStringLiteral("Documento"),
                           TCampanhaDeDescontoDocumentoHelper::ParaJSON(&d).value_or(TJSONValue::object()));
    return o;
}

// The checks run from the outside in: an answer that gives no result object returns with the
// default Situacao, an error flagged in the control block returns its text, and only then is the
// content looked for.
TRetorno LeRetorno(const QString& Retorno) {
    TRetorno r;
    const std::unique_ptr<TAPIResult> resultado = TClientWS::TrataRetorno(Retorno, true);
    if (!resultado) return r;
    if (resultado->GetControle()->Erro) {
        r.Situacao = TSituacaoRetorno::ErroControle;
        r.MensagemControle = resultado->GetControle()->Texto;
        return r;
    }
    // The text is parsed again to walk down result, conteudo and livre. Each step passes a null
    // on, so the single test below covers a gap at any level.
    const TJSONValue o = TJSONUtil::Interpreta(Retorno);
    const TJSONValue* result = TJSONUtil::LeValor(&o, QStringLiteral("result"));
    const TJSONValue* conteudo = result ? TJSONUtil::LeValor(result, QStringLiteral("conteudo")) : nullptr;
    const TJSONValue* livre = conteudo ? TJSONUtil::LeValor(conteudo, QStringLiteral("livre")) : nullptr;
    if (!livre || !livre->is_object()) {
        r.Situacao = TSituacaoRetorno::SemConteudo;
        return r;
    }
    r.Documento = TCampanhaDeDescontoDocumentoHelper::DoJSON(livre);
    // Lido is set only together with a non-null Documento, so a caller that sees Lido can use the
    // document.
    r.Situacao = r.Documento ? TSituacaoRetorno::Lido : TSituacaoRetorno::SemConteudo;
    return r;
}

// Walks the returned items in their order. An item that cannot be applied adds a message to
// Ignorados and gets no entry in the result; order lines absent from the answer get neither.
std::vector<TAplicacao> Aplicacoes(TCampanhaDeDescontoDocumento& Retorno,
                                   const std::map<int, TLinhaPreco>& Linhas, QStringList& Ignorados) {
    std::vector<TAplicacao> r;
    TCampanhaDeDescontoDocumentoItemList* itens = Retorno.GetItens();
    for (int i = 0; i < itens->Count(); ++i) {
        TCampanhaDeDescontoDocumentoItem* item = itens->Itens(i);
        const QString nome = QStringLiteral("Item ") + QString::number(item->NumeroItem);
        const auto linha = Linhas.find(item->NumeroItem);
        if (linha == Linhas.end()) {
            Ignorados << nome + QStringLiteral(" do retorno não pertence ao pedido; campanha não aplicada.");
            continue;
        }
        TAplicacao a;
        a.NUMITE = item->NumeroItem;
        a.Valor = item->ValorDescontoAcrescimoAplicados();
        // An item whose applied value is zero still yields an entry, with the price set to PRECOV
        // and no links.
        a.VLRITE = linha->second.PRECOV;
        if (a.Valor != 0) {
            if (linha->second.QTDITE == 0) {
                Ignorados << nome + QStringLiteral(" com quantidade zero; campanha não aplicada.");
                continue;
            }
            // The value belongs to the whole line, so it is spread over the quantity. With PRECOV
            // 10, a value of -6 and quantity 3, the price becomes 10 - 2 = 8. The zero test above
            // protects this division.
            a.VLRITE = linha->second.PRECOV + a.Valor / linha->second.QTDITE;
            // Only the test uses the rounded price; a.VLRITE keeps the unrounded quotient. A price
            // of exactly zero is accepted.
            if (Arredonda::R4(a.VLRITE) < 0) {
                Ignorados << nome + QStringLiteral(" ficaria com preço negativo; campanha não aplicada.");
                continue;
            }
            TCampanhaDeDescontoDocumentoItemCampanhaList* campanhas = item->GetItensCampanha();
            for (int c = 0; c < campanhas->Count(); ++c) {
                TCampanhaDeDescontoDocumentoItemCampanha* ic = campanhas->Itens(c);
                TVinculo v;
                if (TCampanhaDeDesconto* campanha = ic->GetCampanhaDeDesconto()) {
                    v.FILCPR = campanha->Filial;
                    v.SEQCPR = campanha->Sequen;
                    // The coupon's key is copied only when its branch is filled, so a coupon
                    // object without a key leaves the link's coupon fields untouched.
                    if (campanha->TemCupom() && !campanha->GetCupom()->Filial.trimmed().isEmpty()) {
                        v.FILCUP = campanha->GetCupom()->Filial;
                        v.SEQCUP = campanha->GetCupom()->Sequen;
                    }
                }
                v.QTDMOV = ic->QuantidadeAtendida;
                // The sign is turned: a campaign total of -6, a discount, is recorded as 6.
                v.VLRMOV = -ic->ValorTotalAcrescimoDesconto();
                a.Vinculos.push_back(v);
            }
        }
        r.push_back(std::move(a));
    }
    return r;
}

// Collects every problem instead of stopping at the first, one per line; an empty result means the
// coupon can be used. Only "F" counts as deactivated, so a blank CUPATI passes.
QString ProblemasCupom(const TCupom& c, const QDateTime& PED_EM) {
    QStringList problemas;
    if (c.CUPATI.trimmed() == QLatin1String("F")) problemas << QStringLiteral("Cupom está desativo.");
    // by day: a coupon is good through its whole first and last day, whatever the order's time
    const QDate dia = PED_EM.date();
    // 30 December 1899 is day zero of Delphi's TDateTime, so a date on or before it is treated as
    // no limit, like an invalid one.
    if (c.DATINI.isValid() && c.DATINI.date() > QDate(1899, 12, 30) && c.DATINI.date() > dia)
        problemas << QStringLiteral("Cupom está fora da validade inicial.");
    if (c.DATFIM.isValid() && c.DATFIM.date() > QDate(1899, 12, 30) && c.DATFIM.date() < dia)
        problemas << QStringLiteral("Cupom está fora da validade final.");
    return problemas.join(QStringLiteral("\r\n"));
}

QString AvisoMiddleware(const QString& Host, const QString& Porta) {
    return QStringLiteral(
               "Verifique a configuração do Middleware da Matriz \"VantisWeb >> Configurações >>> "
               "Geral >> Middleware\". \r\nVerifique a comunicação com o Middleware da Matriz \"") +
           Host + QLatin1Char(':') + Porta + QStringLiteral("\" e repita a operação.") +
           QStringLiteral("\r\n") +
           QStringLiteral("Se o problema persistir entre em contato com o suporte técnico.");
}

} // namespace CampanhasPedido

namespace {
// Builds the query without opening it, so the direct read and the anticipated one use the same
// statement.
std::unique_ptr<TQuery> ConsultaMiddleware(TCustomConnection* c) {
    return CriaConsulta(c, {QStringLiteral("SELECT GXC.GX_CFGMIDDLEWARE_HOST, GXC.GX_CFGMIDDLEWARE_PORT "),
                            QStringLiteral("  FROM GX_CFG GXC")});
}

// Counts active campaigns that could apply to the order. A null column in TT_CPR means no
// restriction, and both validity limits include their whole day. With VLRMIN 100, a subtotal of
// 99.99 is left out and 100 is counted. A null FILPRE accepts any price table, whatever CODPRE
// holds.
std::unique_ptr<TQuery> ConsultaCandidatas(TCustomConnection* c, const QString& CODFIL, const QString& FILPRE,
                                           const QString& CODPRE, double TOTITESUB) {
    // The branches are padded to three digits, so "1" is compared as "001", while the price table
    // code is compared as a number.
    return CriaConsulta(
        c,
        {QStringLiteral("SELECT count(*) as NUMCPR "), QStringLiteral("  FROM TT_CPR CPR "),
         QStringLiteral(" WHERE CPR.CPRATI = 'T' "),
         QStringLiteral("   AND ((TRUNC(Agora()) >= TRUNC(CPR.DATINI)) OR (CPR.DATINI IS NULL)) "),
         QStringLiteral("   AND ((TRUNC(Agora()) <= TRUNC(CPR.DATFIM)) OR (CPR.DATFIM IS NULL)) "),
         QStringLiteral("   AND (CPR.CANAPL IN ('T', :CANAPL)) "),
         QStringLiteral("   AND ((CPR.FILAPL = :FILAPL) OR (CPR.FILAPL IS NULL)) "),
         QStringLiteral("   AND ((CPR.FILPRE = :FILPRE AND CPR.CODPRE = :CODPRE) OR (CPR.FILPRE IS NULL)) "),
         QStringLiteral("   AND ((CPR.VLRMIN <= :VLRMIN) OR (CPR.VLRMIN IS NULL)) ")},
        {{QStringLiteral("CANAPL"), QStringLiteral("L")},
         {QStringLiteral("FILAPL"), PreencheEsquerda(CODFIL, QLatin1Char('0'), 3)},
         {QStringLiteral("FILPRE"), PreencheEsquerda(FILPRE, QLatin1Char('0'), 3)},
         {QStringLiteral("CODPRE"), CODPRE.trimmed().toInt()},
         {QStringLiteral("VLRMIN"), Arredonda::R4(TOTITESUB)}});
}
} // namespace

// Both outputs are cleared first, so a missing configuration row gives empty strings and not the
// caller's earlier values.
void TConsultasCampanhas::EnderecoMiddleware(QString& Host, QString& Porta) {
    Host.clear();
    Porta.clear();
    auto q = ConsultaMiddleware(conexao_);
    q->Open();
    if (q->Eof()) return;
    Host = q->Fields(0)->AsString().trimmed();
    Porta = q->Fields(1)->AsString().trimmed();
}

int TConsultasCampanhas::CampanhasCandidatas(const QString& CODFIL, const QString& FILPRE,
                                             const QString& CODPRE, double TOTITESUB) {
    auto q = ConsultaCandidatas(conexao_, CODFIL, FILPRE, CODPRE, TOTITESUB);
    q->Open();
    // No test for an empty result is needed, because count(*) without grouping returns one row
    // even when nothing matches.
    return q->Fields(0)->AsInteger();
}

// Hands both statements to the connection together, ahead of the separate reads. It does nothing
// without a connection or while that is not anticipating. The arguments should equal those given
// later to CampanhasCandidatas, since they become the parameters of the anticipated statement.
void TConsultasCampanhas::AntecipaVerificacao(const QString& CODFIL, const QString& FILPRE,
                                              const QString& CODPRE, double TOTITESUB) {
    if (!conexao_ || !conexao_->Antecipando()) return;
    auto middleware = ConsultaMiddleware(conexao_);
    auto candidatas = ConsultaCandidatas(conexao_, CODFIL, FILPRE, CODPRE, TOTITESUB);
    conexao_->Antecipa({middleware->Instrucao(), candidatas->Instrucao()});
}

// An unknown number gives nullopt. The query has no ordering, so if several rows share the number,
// whichever comes first is used.
std::optional<CampanhasPedido::TCupom> TConsultasCampanhas::Cupom(const QString& Numero) {
    auto q = AbreConsulta(conexao_,
                          {QStringLiteral("SELECT CUP.* "), QStringLiteral("  FROM TT_CUP CUP "),
                           QStringLiteral(" WHERE CUP.NUMERO = :NUMERO ")},
                          {{QStringLiteral("NUMERO"), Numero}});
    if (q->Eof()) return std::nullopt;
    CampanhasPedido::TCupom c;
    c.CODFIL = q->FieldByName(QStringLiteral("CODFIL"))->AsString();
    c.SEQUEN = q->FieldByName(QStringLiteral("SEQUEN"))->AsString();
    c.NUMERO = q->FieldByName(QStringLiteral("NUMERO"))->AsString();
    c.CUPATI = q->FieldByName(QStringLiteral("CUPATI"))->AsString();
    const TField* ini = q->FieldByName(QStringLiteral("DATINI"));
    const TField* fim = q->FieldByName(QStringLiteral("DATFIM"));
    // A null date is not copied, so the field stays unset and ProblemasCupom sees no limit on that
    // side.
    if (!ini->IsNull()) c.DATINI = ini->AsDateTime();
    if (!fim->IsNull()) c.DATFIM = fim->AsDateTime();
    return c;
}

// The id is right-aligned in ten characters with leading spaces: 123 becomes seven spaces followed
// by 123. Code that compares or stores it must keep those spaces.
QString TConsultasCampanhas::NovoIdVinculo() {
    auto q = AbreConsulta(conexao_, {MontaSQLProximaSequencia(QStringLiteral("sqoxc"))});
    return PreencheEsquerda(q->Fields(0)->AsString(), QLatin1Char(' '), 10);
}
