// The order screen's freight: the recalculation through the freight calculator, the spreading of
// a typed freight over the lines, the freight field and its manual switch, the reference vehicle
// and the several-loads notice.

#include "order/nvforder.h"

#include "order/NVUCamposPedido.h"

#include "business/NVUCalculadorFrete.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

#include <cmath>

namespace {

using namespace CamposPedido;

const QString CRLF = QStringLiteral("\r\n");

// The first line of the region-policy warnings, and the line that follows it.
const QString kAvisoSemPeso = QStringLiteral(
    "A política de frete \"Valor por Região\" usada por esse veículo só aceita itens com peso.\r\n"
    "Cancele os itens sem peso e cadastre o peso do produto no Norvel Vantis, em "
    "\"Principal >> Produto >> Cadastro >>> Grade >>> Itens\".");

// The weight is shown with four decimals. Callers pass the weight that was really looked up, which
// can be the vehicle's limit or the last load instead of the whole delivery.
QString AvisoSemFaixa(double peso) {
    return QStringLiteral(
               "O veículo selecionado usa política de frete de \"Valor por Região\", mas não foram "
               "encontradas faixas para o peso ( ") +
           FormatFloat(QStringLiteral("###,##0.0000"), peso) +
           QStringLiteral(" ) na região do cliente.\r\nFavor cadastrar a faixa no Norvel Vantis, em "
                          "\"Principal >> Tabelas >> Fretes por Região e Peso\".");
}

// Steps of the calculation with a policy; true when the freight should then be applied.
bool CalculaFretePolitica(TfrmOrder& t) {
    // Collects policy, header and lines into a TCalculadorFrete, runs it, and writes the result
    // back to the header and each line. False means that no freight was written and ed_FreteExit
    // must not run. The caller owns the cleanup: this function moves the line cursor and leaves
    // qr_Dfre open on its way out.
    TdmOrder& dm = t.dm;
    TDataSet& cab = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    const int codfre = cab.FieldByName(QStringLiteral("CODFRE"))->AsInteger();
    if (!dm.AbrePoliticaFrete(codfre)) return false;

    // Runs before the header is read below, because PESBRU_ENT and QTDENT feed both the band
    // lookup and the calculator.
    t.CalculaPesoEntrega();
    TDataSet& pol = dm.qr_Dfre;
    auto politica = std::make_unique<TPoliticaFrete>();
    politica->ValorPorPeso = Numero(pol, QStringLiteral("DFRE_VALPES"));
    politica->ValorMinimoDesconto = Numero(pol, QStringLiteral("DFRE_MINDES"));
    politica->ValorPorQuantidade = Numero(pol, QStringLiteral("DFRE_VALQTD"));
    politica->PercentualVenda = Numero(pol, QStringLiteral("DFRE_PERVEN"));
    politica->ValorPorEntrega = Numero(pol, QStringLiteral("DFRE_VALENT"));
    politica->PercentualDesconto = Numero(pol, QStringLiteral("DFRE_PERDES"));
    politica->FreteMinimo = Numero(pol, QStringLiteral("DFRE_FREMIN"));
    politica->Codigo = pol.FieldByName(QStringLiteral("CODTAB"))->AsInteger();
    politica->Descricao = Texto(pol, QStringLiteral("DESFRE"));
    politica->TipoPolitica = TPoliticaFrete::ConverteTipoPolitica(Texto(pol, QStringLiteral("DFRE_TIPCOB")));
    politica->Ativo = Texto(pol, QStringLiteral("FREATI"));
    // Kept in a local because politica is moved into calc further down and is null from then on,
    // while the type is still needed after the calculation.
    const TTipoPoliticaFrete tipo = politica->TipoPolitica;

    const double pesoMaximo = Numero(cab, QStringLiteral("PESMAX"));
    const double pesoEntrega = Numero(cab, QStringLiteral("PESBRU_ENT"));
    const int regiao = cab.FieldByName(QStringLiteral("EENT_REGIAO"))->AsInteger();
    auto dados = std::make_unique<TDadosFrete>();
    dados->QtdItens = Numero(cab, QStringLiteral("TOTQTDITE"));
    dados->PesoMaximoVeiculo = pesoMaximo;
    dados->QtdEntrega = Numero(cab, QStringLiteral("QTDENT"));
    dados->Regiao = regiao;
    dados->CodigoFrete = codfre;
    dados->TipoControle = 0;
    dados->FretePorEntrega = t.FFreteRegiaoPesoEnt;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        // Cancelled lines stay out of the calculator, so they add neither quantity nor value nor
        // weight to the freight.
        if (Texto(itens, QStringLiteral("FLGEST")) == QLatin1String("C")) continue;
        dados->AdicionaItem(Texto(itens, QStringLiteral("NUMITE")), Texto(itens, QStringLiteral("TIPENT")),
                            Texto(itens, QStringLiteral("TIPPRO")), Numero(itens, QStringLiteral("QTDITE")),
                            Numero(itens, QStringLiteral("SUBFRE")), Numero(itens, QStringLiteral("SUBTSF")),
                            Numero(itens, QStringLiteral("VLRITE")), Numero(itens, QStringLiteral("PESBRU")),
                            Numero(itens, QStringLiteral("DESFRE")), Numero(itens, QStringLiteral("QTDENT")),
                            Numero(itens, QStringLiteral("ISEICM")));
    }

    // When region freight is charged per load, a delivery heavier than the vehicle is priced by
    // the band of a full vehicle. With PESMAX 1000 and a delivery of 2500, the band for 1000 is
    // looked up; the last load gets its own lookup below. A PESMAX of zero sets no cap, so the
    // whole weight is used.
    const double pesoFaixa =
        t.FFreteRegiaoPesoEnt && tipo == tpfValorPorRegiao && pesoMaximo > 0 && pesoEntrega > pesoMaximo
            ? pesoMaximo
            : pesoEntrega;
    // Shared by the full-load and last-load lookups. The result goes through achou as well, so a
    // missing band can be told from a band whose value is zero.
    auto faixa = [&](double peso, bool& achou) {
        const double valor = dm.ValorFaixaFrete(regiao, codfre, peso, achou);
        t.GravaLogPedido(QStringLiteral("qr_FPV"),
                         QStringLiteral("PESO -> ") + FloatToStr(pesoEntrega) +
                             QStringLiteral(" | REGIAO -> ") + QString::number(regiao) +
                             QStringLiteral(" | CODFRE -> ") + QString::number(codfre));
        return valor;
    };
    // The lookup is made for every policy type, but only the region policy stops when no band is
    // found. The other types go on with a region value of zero.
    bool achouFaixa = false;
    const double valorFaixa = faixa(pesoFaixa, achouFaixa);

    TCalculadorFrete calc;
    calc.PoliticaFrete = std::move(politica);
    calc.DadosFrete = std::move(dados);
    calc.ValorFreteRegiao = achouFaixa ? valorFaixa : 0;
    t.GravaLogPedido(QStringLiteral("CalculeFrete"), QStringLiteral("3"));

    if (tipo == tpfValorPorRegiao) {
        // Without a region no band can apply, so the vehicle and its policy are dropped from the
        // order and the freight becomes zero. A consumer sale goes the same way without the
        // message.
        if (regiao == 0) {
            if (!t.EhVendaConsumidor())
                Mensagem(
                    QStringLiteral("O veículo selecionado usa a política de frete \"Valor por Região\", e o "
                                   "cliente não tem uma região cadastrada nesse endereço.") +
                        CRLF +
                        QStringLiteral("Favor preencher a Região no Norvel Vantis, em \"Principal >> "
                                       "Parceiro >> Cadastro >>> Endereços\".") +
                        CRLF +
                        QStringLiteral("Para calcular o frete, será necessário selecionar o veículo na aba "
                                       "\"Outros Dados\""),
                    QStringLiteral("Aviso"), 1);
            // Returns true although nothing was calculated, so that ed_FreteExit carries the zero
            // on. With a freight of 50, OLD_VLRFRE becomes 50 and VLRFRE 0; the exit sees the
            // difference, and because CODFRE is now null it also spreads the zero over the lines.
            Edita(cab);
            for (const char* c : {"CODVEI", "CODFRE", "PESMAX"})
                cab.FieldByName(QLatin1String(c))->Clear();
            Define(cab, QStringLiteral("OLD_VLRFRE"), Numero(cab, QStringLiteral("VLRFRE")));
            Define(cab, QStringLiteral("VLRFRE"), 0.0);
            Define(cab, QStringLiteral("VLRFRE_CALC"), 0.0);
            return true;
        }
        // A region without a band for this weight ends the calculation with the header's freight
        // as it was. The focus goes back to the vehicle, where another choice can be made.
        if (!achouFaixa) {
            Mensagem(AvisoSemFaixa(pesoFaixa), QStringLiteral("Aviso"), 1);
            if (t.Tela.PodeFocar(QStringLiteral("DBCODVEI"))) t.Tela.Foca(QStringLiteral("DBCODVEI"));
            return false;
        }
        if (t.FFreteRegiaoPesoEnt) {
            t.GravaLogPedido(QStringLiteral("CalculeFrete"), QStringLiteral("4"));
            // These two calls are a trial run, made to learn whether the last load is only partly
            // full and how many loads there are. They have to come before CargaParcial and
            // QtdEntrega are read.
            calc.CalculaPesoTotal();
            calc.CalculaCapacidadeVeiculo();
            if (calc.DadosFrete->CargaParcial) {
                // Weight left for the last load after the full ones. For 2500 with a limit of 1000
                // and 3 loads it is 2500 - 1000 * 2 = 500, and the band for 500 gives the price of
                // that load.
                const double pesoUltima = pesoEntrega - pesoMaximo * (calc.DadosFrete->QtdEntrega - 1);
                bool achou = false;
                const double valor = faixa(pesoUltima, achou);
                if (!achou) {
                    Mensagem(AvisoSemFaixa(pesoUltima), QStringLiteral("Aviso"), 1);
                    if (t.Tela.PodeFocar(QStringLiteral("DBCODVEI"))) t.Tela.Foca(QStringLiteral("DBCODVEI"));
                    return false;
                }
                calc.ValorFreteRegiaoRestante = valor;
            }
            // Weight and load count are put back to zero so that CalculeFrete does not start from
            // the figures the trial run worked with.
            calc.DadosFrete->PesoBruto = 0;
            calc.DadosFrete->QtdEntrega = 0;
        }
    }

    t.GravaLogPedido(QStringLiteral("CalculeFrete do pedido -> "),
                     QStringLiteral("Pedido: ") + Texto(cab, QStringLiteral("CODFIL")) +
                         QStringLiteral(" | ") + Texto(cab, QStringLiteral("TIPPED")) +
                         QStringLiteral(" | ") + Texto(cab, QStringLiteral("NUMPED")));
    t.GravaLogPedido(QStringLiteral("CalculeFrete Chamada"), FloatToStr(calc.ValorFreteRegiao));
    // On failure the calculator's own messages are shown. Nothing of the freight has been written
    // to the header or the lines at this point, so there is nothing to undo.
    if (!calc.CalculeFrete(Sessao && Sessao->GravaLogAtivo)) {
        Mensagem(calc.Mensagens.MontaTexto(10, true), QStringLiteral("Validação"), 1);
        return false;
    }
    const double total = calc.DadosFrete->ValorTotalFrete;
    Edita(cab);
    // The old value must be saved before VLRFRE is overwritten: ed_FreteExit compares the two
    // fields to decide whether plan, installments and totals have to be redone.
    Define(cab, QStringLiteral("OLD_VLRFRE"), Numero(cab, QStringLiteral("VLRFRE")));
    Define(cab, QStringLiteral("VLRFRE"), total);
    Define(cab, QStringLiteral("EMIDES"),
           ArredondaDecimais(total, 4) > 0 ? QStringLiteral("T") : QStringLiteral("F"));
    Define(cab, QStringLiteral("VLRFRE_CALC"), total);
    // Written before the call to VerificaLimitePesoCarga, which reads the number of loads from
    // this header field and not from the calculator.
    Define(cab, QStringLiteral("QTDENT"), calc.DadosFrete->QtdEntrega);
    // The several-loads notice is left out when freight is charged per load and the policy goes by
    // weight or by region.
    if (!t.FFreteRegiaoPesoEnt || (tipo != tpfValorPorPeso && tipo != tpfValorPorRegiao))
        t.VerificaLimitePesoCarga();
    // NUMITE is the key under which the lines were handed to the calculator, so each line gets its
    // own share back. VLRFREORI takes the share without the subsidy. The loop ends past the last
    // line; the caller brings the cursor back.
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const QString chave = Texto(itens, QStringLiteral("NUMITE"));
        itens.Edit();
        Define(itens, QStringLiteral("VLRFRE"), calc.DadosFrete->ValorFreteItem(chave));
        Define(itens, QStringLiteral("VLRFREORI"), calc.DadosFrete->ValorFreteSemSubsidioItem(chave));
        itens.Post();
    }
    return true;
}

} // namespace

// ---- freight calculation ----

void TfrmOrder::CalculeFrete(bool Aplicar, bool Perguntar, bool Zerar) {
    GravaLogPedido(QStringLiteral("CalculeFrete"), QStringLiteral("1"));
    // FRecalcularFrete is a request that works once: a caller must raise it right before calling,
    // or the method returns at once.
    if (!FRecalcularFrete) return;
    // The destructor lowers the request on every way out, early returns and exceptions included.
    // As it runs at the very end, the flag is still up while ed_FreteExit is working.
    struct TConsome {
        bool& f;
        ~TConsome() { f = false; }
    } consome{FRecalcularFrete};

    if (!Tela.Preferencia(QStringLiteral("miUsaFrete")) ||
        !Tela.Preferencia(QStringLiteral("miPermiteEntrega")))
        return;
    TDataSet& cab = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    if (!cab.Active() || cab.IsEmpty()) return;
    const QString estado = Texto(cab, QStringLiteral("FLGEST"));
    if (estado == QLatin1String("E") || estado == QLatin1String("C")) return;
    if (!itens.Active() || itens.IsEmpty()) return;

    // A consumer sale that is not a budget only carries no freight. OLD_VLRFRE is deliberately not
    // written here, since ed_FreteExit needs the former value to notice the change; it also zeroes
    // the lines.
    if (EhVendaConsumidor() && !ApenasOrcamento()) {
        Edita(cab);
        Define(cab, QStringLiteral("VLRFRE"), 0.0);
        Define(cab, QStringLiteral("VLRFRE_CALC"), 0.0);
        ed_FreteExit();
        return;
    }

    // Without a policy there is nothing to calculate, only the question of what happens to the
    // freight already there. Zerar clears it without asking and wins over Perguntar; Perguntar
    // alone asks, and only if the freight is above zero at two decimals. A "no" keeps the value,
    // which Aplicar still sends through ed_FreteExit.
    if (cab.FieldByName(QStringLiteral("CODFRE"))->IsNull()) {
        bool zerou = false;
        if (Perguntar && !Zerar) {
            if (ArredondaDecimais(Numero(cab, QStringLiteral("VLRFRE")), 2) > 0 &&
                Mensagem(
                    QStringLiteral("Veículo referência não possui política de frete. Deseja zerar o frete?"),
                    FTituloDocumento, 3) == mrYes) {
                ZeraFrete();
                zerou = true;
            }
        } else if (Zerar) {
            ZeraFrete();
            zerou = true;
        }
        if (zerou) RateiaFreteItens(true);
        if (zerou || Aplicar) ed_FreteExit();
        return;
    }

    GravaLogPedido(QStringLiteral("CalculeFrete"), QStringLiteral("2"));
    // Two names that differ only in case: aplicar is the outcome of the calculation, Aplicar the
    // caller's wish. Both must be true for ed_FreteExit to run.
    bool aplicar = false;
    {
        // The current line has to be remembered before the calculation walks the lines; TFim goes
        // back to it.
        GuardaItemAtual();
        // the protected end: freight field, current line, display, policy query
        struct TFim {
            TfrmOrder& t;
            // Members are destroyed after the destructor's body, so the controls stay disabled
            // until the current line is back in place and the grid does not follow the cursor.
            TControlesDesligados desligados;
            ~TFim() {
                // An exception leaving a destructor would end the program, so errors of the screen
                // update stop here.
                try {
                    t.AtualizaCampoFrete();
                    t.RestauraItemAtual();
                } catch (...) {
                }
                // CalculaFretePolitica has several returns and closes the policy query on none of
                // them, so it is closed here for all of them.
                t.dm.qr_Dfre.Close();
            }
        } fim{*this, TControlesDesligados(itens)};
        // EAbort is caught first and passed on unchanged, since it stands for a silent stop.
        // Wrapped like the others it would turn into an ordinary error with a text for the user.
        try {
            aplicar = CalculaFretePolitica(*this);
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("Ocorreu um erro ao calcular o frete: ") + e.Message);
        } catch (const std::exception& e) {
            throw Exception(QStringLiteral("Ocorreu um erro ao calcular o frete: ") +
                            QString::fromUtf8(e.what()));
        }
    }
    // Comes after the inner block on purpose: by now the line cursor is restored and the controls
    // are back on, and ed_FreteExit may walk the lines itself.
    if (aplicar && Aplicar) ed_FreteExit();
}

// Shown once per choice of vehicle: the flag set at the end silences later calls until
// DBCODVEICloseUp lowers it. One load or less gives no notice, and the count is cut to a whole
// number for the text.
void TfrmOrder::VerificaLimitePesoCarga() {
    GravaLogPedido(QStringLiteral("VerificaLimitePesoCarga"), QStringLiteral("1"));
    const double cargas = Numero(dm.qr_Pedido, QStringLiteral("QTDENT"));
    if (FAvisoLimitePeso || !(cargas > 1)) return;
    Mensagem(QStringLiteral("Limite de peso para ") + QString::number(qint64(std::trunc(cargas))) +
                 QStringLiteral(" carga(s) atingido. Será necessário outro pedido."),
             QStringLiteral("Aviso"), 1);
    FAvisoLimitePeso = true;
}

void TfrmOrder::CalculaPesoEntrega() {
    GravaLogPedido(QStringLiteral("CalculaPesoEntrega"), QStringLiteral("1"));
    dm.CalculaPesoEntrega();
}

void TfrmOrder::ZeraFrete() {
    GravaLogPedido(QStringLiteral("ZeraFrete"), QStringLiteral("1"));
    TDataSet& cab = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    // OLD_VLRFRE keeps its value, so a following ed_FreteExit still sees that the freight changed.
    // When the lines are not open, only the header is zeroed.
    Edita(cab);
    Define(cab, QStringLiteral("VLRFRE"), 0.0);
    Define(cab, QStringLiteral("VLRFRE_CALC"), 0.0);
    if (!itens.Active()) return;
    TControlesDesligados c(itens);
    const TBookmark atual = itens.GetBookmark();
    // Goes through all lines, cancelled ones too, because any of them may still hold a share from
    // an earlier spread.
    for (itens.First(); !itens.Eof(); itens.Next()) {
        Edita(itens);
        Define(itens, QStringLiteral("VLRFRE"), 0.0);
        Define(itens, QStringLiteral("VLRFREORI"), 0.0);
        itens.Post();
    }
    if (itens.BookmarkValid(atual)) itens.GotoBookmark(atual);
}

void TfrmOrder::RateiaFrete(bool Forcar) {
    RateiaFreteItens(Forcar);
}

// The header freight spread by line value. Lines outside the base (cancelled, taken by the
// customer, withdrawn at the warehouse while the store delivers, services) carry no freight, so
// no line's share is negative; the cents left over go to the first line with a share.
void TfrmOrder::RateiaFreteItens(bool Forcar) {
    GravaLogPedido(QStringLiteral("RateiaFreteItens"), QStringLiteral("1"));
    TDataSet& cab = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    const QString estado = Texto(cab, QStringLiteral("FLGEST"));
    if (estado == QLatin1String("E") || estado == QLatin1String("C")) return;
    // With a policy the shares come from the calculator, and spreading by value would overwrite
    // them. Forcar lifts this check but not the one on the order's state above.
    if (!Forcar && !cab.FieldByName(QStringLiteral("CODFRE"))->IsNull()) return;
    if (!itens.Active()) return;
    GuardaItemAtual();
    TControlesDesligados c(itens);
    try {
        const bool consumidor = EhVendaConsumidor();
        auto zera = [&] {
            Edita(itens);
            Define(itens, QStringLiteral("VLRFRE"), 0.0);
            Define(itens, QStringLiteral("VLRFREORI"), 0.0);
            itens.Post();
        };
        auto cancelada = [&] { return Texto(itens, QStringLiteral("FLGEST")) == QLatin1String("C"); };
        // In a consumer sale no line passes, so the first loop zeroes every line and the second
        // does not run.
        auto naBase = [&] {
            const QString tipo = Texto(itens, QStringLiteral("TIPENT"));
            if (cancelada() || consumidor || tipo == QLatin1String("0")) return false;
            if (Texto(itens, QStringLiteral("TIPPRO")) != QLatin1String("0")) return false;
            return !(tipo == QLatin1String("3") && FEnviarEntrega);
        };
        double base = 0;
        bool temBase = false;
        // The first pass adds up the base and already zeroes cancelled lines and those with TIPENT
        // 0. Services and lines with TIPENT 3 are left to the second pass.
        for (itens.First(); !itens.Eof(); itens.Next()) {
            if (naBase()) {
                temBase = true;
                base += Numero(itens, QStringLiteral("QTDITE")) * Numero(itens, QStringLiteral("VLRITE"));
            } else if (cancelada() || consumidor ||
                       Texto(itens, QStringLiteral("TIPENT")) == QLatin1String("0")) {
                zera();
            }
        }
        const double frete = Numero(cab, QStringLiteral("VLRFRE"));
        base = ArredondaDecimais(base, 2);
        // The base is the divisor below, so a base that rounds to zero must not get there.
        if (temBase && ArredondaDecimais(base, 4) != 0) {
            double soma = 0;
            int primeiro = -1;
            for (itens.First(); !itens.Eof(); itens.Next()) {
                if (cancelada()) continue;
                if (!naBase()) {
                    zera();
                    continue;
                }
                double parte = 0;
                if (ArredondaDecimais(frete, 2) != 0) {
                    // ISEICM is taken off the line's value here but not off the base, so that part
                    // also ends up in the remainder. With a freight of 100 and three lines of 100,
                    // the first with an ISEICM of 10, the shares are 30.00, 33.33 and 33.33. The
                    // lower limit of zero catches a line whose ISEICM exceeds its value.
                    const double valor =
                        Numero(itens, QStringLiteral("VLRITE")) * Numero(itens, QStringLiteral("QTDITE")) -
                        Numero(itens, QStringLiteral("ISEICM"));
                    parte = std::max(0.0, ArredondaDecimais(frete / base * valor, 2));
                }
                Edita(itens);
                Define(itens, QStringLiteral("VLRFRE"), parte);
                Define(itens, QStringLiteral("VLRFREORI"), parte);
                itens.Post();
                soma += parte;
                if (primeiro < 0 && parte > 0)
                    primeiro = itens.FieldByName(QStringLiteral("NUMITE"))->AsInteger();
            }
            // Makes the lines add up to the header again. Three equal lines sharing 100 get 33.33
            // each, and the first is raised by 0.01 to 33.34. It can also be negative: six equal
            // lines get 16.67 each, 100.02 together, so the first drops to 16.65.
            const double resto = ArredondaDecimais(frete - soma, 2);
            if (resto != 0 && base > 0 && primeiro >= 0 && itens.Locate(QStringLiteral("NUMITE"), primeiro)) {
                itens.Edit();
                Define(itens, QStringLiteral("VLRFRE"),
                       ArredondaDecimais(Numero(itens, QStringLiteral("VLRFRE")) + resto, 2));
                Define(itens, QStringLiteral("VLRFREORI"),
                       ArredondaDecimais(Numero(itens, QStringLiteral("VLRFREORI")) + resto, 2));
                itens.Post();
            }
        }
    } catch (const Exception& e) {
        // The cursor is put back before the error goes on, so the user stays on the same line.
        RestauraItemAtual();
        throw Exception(QStringLiteral("Ocorreu um erro ao ratear o valor do frete entre os itens: ") +
                        e.Message);
    }
    RestauraItemAtual();
}

// ---- the freight field ----

void TfrmOrder::ed_FreteExit(const QString& Sender) {
    // Settles a change of VLRFRE, whether typed or set by code. OLD_VLRFRE holds the last accepted
    // freight, and the distance between the two starts the work. It does nothing unless the header
    // is in edit state, so callers must have put it there.
    TDataSet& cab = dm.qr_Pedido;
    if (!cab.Active() || !EmEdicao(cab)) return;
    GravaLogPedido(QStringLiteral("ed_FreteExit"), QStringLiteral("1"));
    // Functions rather than stored values, because steps such as ZeraFrete change these fields in
    // between and each test needs the current content.
    const auto vlrfre = [&] { return Numero(cab, QStringLiteral("VLRFRE")); };
    const auto antigo = [&] { return Numero(cab, QStringLiteral("OLD_VLRFRE")); };
    // Compared at four decimals with a margin of 0.001, so floating-point noise such as 10.0000
    // against 10.0005 does not count as a change.
    const auto difere = [&] {
        return std::abs(ArredondaDecimais(antigo(), 4) - ArredondaDecimais(vlrfre(), 4)) > 0.001;
    };
    bool alterou = false;

    const bool apenasOrcamento = ApenasOrcamento();
    const bool freteOrcamento = Sessao && Sessao->FreteApenasOrcamento;
    // Freight in a consumer sale needs two things at once: a budget-only document and the session
    // option that permits it. The warning is kept for calls that name a Sender; calls from code
    // zero the freight in silence.
    if (EhVendaConsumidor() && !(apenasOrcamento && freteOrcamento)) {
        if (!Sender.isEmpty() && vlrfre() > 0)
            Mensagem(freteOrcamento
                         ? QStringLiteral("É permitido informar frete para cliente Venda ao Consumidor "
                                          "apenas para o tipo de entrega \"Apenas Orçamento\".") +
                               CRLF + QStringLiteral("O valor será zerado.")
                         : QStringLiteral("Não é permitido informar frete para cliente Venda ao "
                                          "Consumidor.") +
                               CRLF + QStringLiteral("O valor será zerado."),
                     QStringLiteral("Informação"), 2);
        ZeraFrete();
        Define(cab, QStringLiteral("EMIDES"), QStringLiteral("F"));
        if (difere()) {
            // Levelling OLD_VLRFRE with the zero makes the next difere() false. The plan check
            // below is then skipped, and alterou alone leads to the spread and the new totals.
            Define(cab, QStringLiteral("OLD_VLRFRE"), 0.0);
            alterou = true;
        }
    }

    if (difere()) {
        const double totite = Numero(cab, QStringLiteral("TOTITE"));
        const bool jurosTotal = Texto(cab, QStringLiteral("PLA_JURTOT")) == QLatin1String("T");
        const double priide = Numero(cab, QStringLiteral("PLA_PRIIDE"));
        // PLA_PRIIDE is a percentage of the item total. With TOTITE 1000, PLA_PRIIDE 10 and
        // TOTPRMSEMDES 200, entrada is 100 and the divisor 700, so a VLRDES of 35 counts as 5
        // percent. A divisor of zero gives 0 percent, which passes without a check.
        const double entrada = jurosTotal || priide * totite == 0 ? 0 : priide * totite / 100;
        const double vlrdes = Numero(cab, QStringLiteral("VLRDES"));
        const double divisor = totite - Numero(cab, QStringLiteral("TOTPRMSEMDES")) - entrada;
        const double percentual = vlrdes != 0 && divisor != 0 ? vlrdes * 100 / divisor : 0;
        // A negative freight is refused outright: aceito starts as false, so neither the limit
        // check nor the question is reached.
        bool aceito = ArredondaDecimais(vlrfre(), 4) >= 0;
        // a document without discount or surcharge is within any plan's limits
        if (aceito && percentual != 0 && !CheckDesconto(percentual))
            aceito = Mensagem(QStringLiteral("O valor do desconto/acréscimo (incluindo itens) ") +
                                  QStringLiteral("\r") +
                                  QStringLiteral("está fora dos limites para este plano, Continuar?"),
                              QStringLiteral("Confirmação"), 3) == mrYes;
        if (aceito) {
            if (ArredondaDecimais(vlrfre(), 4) == 0 && antigo() > 0) alterou = true;
            TParametrosTotaisPlano p;
            p.DataSet = &cab;
            p.CampoVlrSad = QStringLiteral("VLRSAD");
            p.CampoVlrDesAcre = QStringLiteral("VLRDES_ACRE");
            p.CampoVlrDesDesc = QStringLiteral("VLRDES_DESC");
            p.CampoTaxDes = QStringLiteral("TAXDES");
            p.CampoVlrDes = QStringLiteral("VLRDES");
            p.CampoVlrPar = QStringLiteral("VLRPAR");
            p.CampoDatPri = QStringLiteral("DATPRI");
            p.CampoSinal = QStringLiteral("SINAL");
            p.CampoQtdPar = QStringLiteral("QTDPAR");
            p.RecalculaPromocoes = FRecalcularPrecos;
            p.EntradaValor = Texto(cab, QStringLiteral("PLA_ENTVLR")) == QLatin1String("T");
            p.JurosTotal = jurosTotal;
            p.Percentual = percentual;
            // This is the percentage from the plan, not the amount in entrada worked out above.
            p.Entrada = priide;
            p.Parcelas = cab.FieldByName(QStringLiteral("QTDPAR"))->AsInteger() +
                         cab.FieldByName(QStringLiteral("QTDPARENT"))->AsInteger() + 1;
            p.DiasPrimeiro = cab.FieldByName(QStringLiteral("PLA_PRAIDE"))->AsInteger();
            CalculeTotaisPlano(p);
            GuardaValoresPlano();
            TotalGeralPedido();
            Edita(cab);
            // Marks the freight as accepted, so leaving the field again without a change does no
            // further work.
            Define(cab, QStringLiteral("OLD_VLRFRE"), vlrfre());
            if (vlrfre() > 0) {
                // The notice appears once, as nothing in this method lowers the flag again.
                if (!FAvisoFreteParcelamento) {
                    FAvisoFreteParcelamento = true;
                    Mensagem(QStringLiteral("Frete incluído no parcelamento."), QStringLiteral("Aviso"), 1);
                }
                Define(cab, QStringLiteral("EMIDES"), QStringLiteral("T"));
            } else {
                Define(cab, QStringLiteral("EMIDES"), QStringLiteral("F"));
            }
            GeraParcelas(true, false, true, false, FRecalcularPrecos);
            alterou = true;
        } else {
            // Refused: the last accepted freight comes back. alterou stays false, so lines, totals
            // and taxes are left alone.
            Edita(cab);
            Define(cab, QStringLiteral("VLRFRE"), antigo());
        }
    }

    AtualizaCamposOrc();
    // Only a freight without a policy is spread here; with one, CalculaFretePolitica has already
    // filled the lines. VLRFRE_CALC remembers the amount spread last. A typed 50 over a
    // VLRFRE_CALC of 0 is spread and then stored there.
    if (alterou && cab.FieldByName(QStringLiteral("CODFRE"))->IsNull()) {
        const double calculado = Numero(cab, QStringLiteral("VLRFRE_CALC"));
        // the freight typed differs from the one spread last, or none was spread yet
        if (ArredondaDecimais(vlrfre(), 2) != ArredondaDecimais(calculado, 2) ||
            ArredondaDecimais(calculado, 2) == 0) {
            RateiaFrete(true);
            Edita(cab);
            Define(cab, QStringLiteral("VLRFRE_CALC"), vlrfre());
        }
    }
    // The order matters: the lines' shares are settled above, then come the totals, then the plan,
    // and the taxes last, since they are given header, lines and installments together.
    // FRecalcularPlano is raised just before CalculaPlano as its request.
    if (alterou) {
        bool repetida = false;
        CalculeTotal(QString(), repetida);
        TotalGeralPedido();
        FRecalcularPlano = true;
        CalculaPlano();
        CalculaImpostosComTotais(&dm.qr_Pedido, &dm.qr_Item, false, &dm.qr_Parcelas);
    }
    GravaLogPedido(QStringLiteral("ed_FreteExit"), QStringLiteral("2"));
}

void TfrmOrder::AtualizaCampoFrete() {
    GravaLogPedido(QStringLiteral("AtualizaCampoFrete"), QStringLiteral("1"));
    // Typing needs an open order, no policy in CODFRE and permission 433. The explanation button
    // shows exactly when the field is locked.
    const bool livre = dm.qr_Pedido.Active() &&
                       dm.qr_Pedido.FieldByName(QStringLiteral("CODFRE"))->IsNull() && TemPermissao(433);
    Tela.DefineSomenteLeitura(QStringLiteral("ed_Frete"), !livre);
    Tela.DefineCor(QStringLiteral("ed_Frete"), livre ? clWindow : clBtnFace);
    Tela.Mostra(QStringLiteral("bt_frete_explicacao"), !livre);
    Tela.Habilita(QStringLiteral("ck_FreteManual"), livre);
}

void TfrmOrder::bt_frete_explicacaoClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_frete_explicacaoClick"), QStringLiteral("1"));
    // The text lists both causes of a locked field without testing which one applies.
    Mensagem(
        QStringLiteral("Campo frete está definido somente leitura por falta de permissão ou uso de Política "
                       "de Frete.") +
            CRLF + QStringLiteral("  1. Usuário sem a permissão \"433 - Alterar valor de frete\".") + CRLF +
            QStringLiteral("  2. Existe política de frete definida em \"Outros Dados\" -> Veículos.") + CRLF +
            QStringLiteral(
                "    2.1. Para digitar manualmente o valor do frete, clique em \"Frete Manual\" na "
                "aba \"Outros Dados\"."),
        QStringLiteral("Aviso"), 1);
}

void TfrmOrder::ck_FreteManualClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ck_FreteManualClick"), QStringLiteral("1"));
    TDataSet& cab = dm.qr_Pedido;
    if (Tela.Marcado(QStringLiteral("ck_FreteManual"))) {
        // Dropping CODFRE turns the order into one without a policy. CODVEI and the current VLRFRE
        // stay, so the vehicle remains chosen and typing starts from the last amount.
        Edita(cab);
        for (const char* c : {"PESMAX", "QTDENT", "PESBRU_ENT", "CODFRE"})
            cab.FieldByName(QLatin1String(c))->Clear();
    } else {
        // Going back to automatic reads the vehicle on the screen again, which restores its policy
        // and weight limit and recalculates. The totals are redone afterwards even if the freight
        // came out the same.
        DBCODVEICloseUp(QStringLiteral("DBCODVEI"));
        bool repetida = false;
        CalculeTotal(QString(), repetida);
        TotalGeralPedido();
        FRecalcularPlano = true;
        CalculaPlano();
        FPedidoAlterado = true;
        CalculaImpostosComTotais(&dm.qr_Pedido, &dm.qr_Item, false, &dm.qr_Parcelas);
    }
    AtualizaCampoFrete();
}

// ---- reference vehicle ----

void TfrmOrder::DBCODVEICloseUp(const QString& /*Sender*/) {
    // Copies the chosen vehicle's policy and weight limit into the header and then has the freight
    // recalculated. The choice is taken from the screen control, not from CODVEI.
    GravaLogPedido(QStringLiteral("DBCODVEICloseUp"), QStringLiteral("1"));
    TDataSet& cab = dm.qr_Pedido;
    if (!cab.Active()) return;
    const QString veiculo = Tela.Valor(QStringLiteral("DBCODVEI")).trimmed();
    Edita(cab);
    // VLRFRE is left alone here. With VLRFRE_CALC at zero, the next accepted change in
    // ed_FreteExit is sure to be spread over the lines.
    auto limpa = [&](bool comVeiculo) {
        if (comVeiculo) cab.FieldByName(QStringLiteral("CODVEI"))->Clear();
        cab.FieldByName(QStringLiteral("CODFRE"))->Clear();
        cab.FieldByName(QStringLiteral("PESMAX"))->Clear();
        Define(cab, QStringLiteral("VLRFRE_CALC"), 0.0);
    };
    if (veiculo.isEmpty()) {
        limpa(true);
        FRecalcularFrete = true;
        // No vehicle means no freight, so it is zeroed without a question. CalculeFrete leaves
        // through its branch without a policy, before TFim exists, so the freight field must be
        // refreshed here.
        CalculeFrete(true, false, true);
        AtualizaCampoFrete();
        return;
    }
    QVariant politica;
    double pesoMaximo = 0;
    if (!dm.LeVeiculo(veiculo, politica, pesoMaximo)) {
        limpa(false);
        return;
    }
    Define(cab, QStringLiteral("CODVEI"), veiculo.toInt());
    // Kept as a variant so that a vehicle without a policy writes null. The rest of the code tests
    // CODFRE for null, and a zero would pass for a policy.
    Define(cab, QStringLiteral("CODFRE"), politica);
    Define(cab, QStringLiteral("PESMAX"), pesoMaximo);
    if (!politica.isNull() && dm.AbrePoliticaFrete(politica.toInt())) {
        const bool regiao = TPoliticaFrete::ConverteTipoPolitica(
                                Texto(dm.qr_Dfre, QStringLiteral("DFRE_TIPCOB"))) == tpfValorPorRegiao;
        // Opened just to read the type; closed before any message and before CalculeFrete, which
        // opens the policy itself.
        dm.qr_Dfre.Close();
        // Region bands go by weight, so a line without weight cannot be priced. The choice is
        // undone in the header and on the screen before the message, and no calculation starts.
        if (regiao && ExisteItemSemPeso()) {
            limpa(true);
            Tela.DefineValor(QStringLiteral("DBCODVEI"), QString());
            Mensagem(kAvisoSemPeso, QStringLiteral("Aviso"), 1);
            Tela.Foca(QStringLiteral("DBCODVEI"));
            return;
        }
    }
    // A new vehicle may need another number of loads, so the several-loads notice is allowed
    // again.
    FAvisoLimitePeso = false;
    // Without this request CalculeFrete would return at once. The arguments make it ask before
    // zeroing the freight when the vehicle has no policy.
    FRecalcularFrete = true;
    CalculeFrete(true, true, false);
}

void TfrmOrder::DBCODVEIExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCODVEIExit"), QStringLiteral("1"));
    TDataSet& cab = dm.qr_Pedido;
    // Acts only when the field was left blank. It removes the policy and the weight limit but
    // recalculates nothing; the freight in VLRFRE stays.
    if (!cab.Active() || !Tela.Valor(QStringLiteral("DBCODVEI")).trimmed().isEmpty()) return;
    Edita(cab);
    cab.FieldByName(QStringLiteral("CODFRE"))->Clear();
    cab.FieldByName(QStringLiteral("PESMAX"))->Clear();
}

// The list opens by itself in the window; here only the trace is written.
void TfrmOrder::DBCODVEIKeyUp(int /*Key*/) {
    GravaLogPedido(QStringLiteral("DBCODVEIKeyUp"), QStringLiteral("1"));
}
