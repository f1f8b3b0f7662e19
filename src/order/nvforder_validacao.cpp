// The order screen's validation of the whole document before it is saved (CheckPedido) and the
// authorisation requests it builds: a blocking failure raises TNorvelException (after bringing the
// user to the control concerned); a failure a supervisor may release becomes a pending request of
// TT_AUT (AdicionaErro), shown on the authorisation screen. The pending requests of the document
// are rebuilt on every run, so a request released before is not asked again while its code and
// text stay the same. The plain calculations are in NVURegrasValidacao.

#include "order/nvforder.h"

#include "business/NVUNorvelException.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFNGEREstoque.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDLCDXC.h"
#include "order/NVUCamposPedido.h"
#include "order/NVULeiturasJuntas.h"
#include "order/NVUNumeracaoPedido.h"
#include "order/NVURegrasValidacao.h"
#include "order/NVUTotaisPlano.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

#include <QScopeGuard>
#include <QSet>

#include <cmath>
#include <optional>
#include <limits>

namespace {

using namespace CamposPedido;

QString T(const TDataSet& ds, const char* campo) {
    return Texto(ds, QLatin1String(campo));
}
double N(const TDataSet& ds, const char* campo) {
    return Numero(ds, QLatin1String(campo));
}
// Answers true for a closed dataset and for a column the query does not bring, not just for a null
// value, so a check built on it takes a missing column as "not informed".
bool Nulo(const TDataSet& ds, const char* campo) {
    const TField* f = ds.Active() ? ds.FindField(QLatin1String(campo)) : nullptr;
    return !f || f->IsNull();
}
// Gives an invalid QDateTime where Nulo answers true. Callers test isValid() or Nulo first where
// an absent date has a meaning of its own, since an invalid date still compares with a valid one
// without any error.
QDateTime Data(const TDataSet& ds, const char* campo) {
    return Nulo(ds, campo) ? QDateTime() : ds.FieldByName(QLatin1String(campo))->AsDateTime();
}
// Amounts are compared after rounding, never raw: 0.1 + 0.2 is not equal to 0.3 as a double, but
// both give 0.30 here. R2 serves totals and money limits, R4 prices, quantities and rates, where
// the third and fourth decimals count.
double R2(double v) {
    return ArredondaDecimais(v, 2);
}
double R4(double v) {
    return ArredondaDecimais(v, 4);
}
// A limit the plan does not set does not limit.
double Minimo(const TDataSet& ds, const char* campo) {
    // Minus infinity stands for "no lower limit": it is below every finite value, so the
    // comparison needs no separate flag for a null column.
    return Nulo(ds, campo) ? -std::numeric_limits<double>::infinity() : N(ds, campo);
}
double Maximo(const TDataSet& ds, const char* campo) {
    return Nulo(ds, campo) ? std::numeric_limits<double>::infinity() : N(ds, campo);
}

// Never returns, and no step of TValidacao catches it, so the code after a refusal may rely on the
// refused condition being false. Some callers pass an empty text, for instance after the user has
// answered No to a question and needs no second message.
[[noreturn]] void Recusa(const QString& Mensagem) {
    throw TNorvelException(Mensagem);
}

QString Dinheiro(double v) {
    return FormatFloat(QStringLiteral("#,###,##0.00"), v);
}

// The description of a delivery type of the screen's list.
QString DescricaoEntrega(const TfrmOrder& f, const QString& Tipo) {
    // A type that is not in the list gives an empty description, so a message naming it shows a
    // blank entry instead of failing.
    const TTipoEntrega* t = f.FTiposEntrega.Localiza(Tipo);
    return t ? t->Descricao : QString();
}
// A blank type, an unknown type and a type switched off all count as not active. The blank one is
// settled without searching the list.
bool EntregaAtiva(const TfrmOrder& f, const QString& Tipo) {
    const TTipoEntrega* t = Tipo.trimmed().isEmpty() ? nullptr : f.FTiposEntrega.Localiza(Tipo);
    return t && t->Ativo;
}

// Runs Passo on every line (controls disabled, the current line kept); Passo answers false to stop.
template <typename F> void PorLinha(TfrmOrder& f, F Passo) {
    // Moves the cursor of dm.qr_Item itself, so inside Passo the members that read it_ or the
    // form's current line see the line being visited. With no lines Passo is not called at all,
    // and whatever the caller initialised stands. A refusal thrown by Passo leaves through the
    // destructor of linhas, without reaching Termina.
    TDataSet& it = f.dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    TLinhasPercorridas linhas(f);
    for (it.First(); !it.Eof(); it.Next())
        if (!Passo(it)) break;
    linhas.Termina();
}

bool ClienteConsumidor(const QString& FILCLI, const QString& CODCLI) {
    // An empty FILCLI never matches, even when the session has no consumer customer configured and
    // its own field is empty too. The codes are compared as they are, without trimming, so both
    // must have the same padding.
    return Sessao && !FILCLI.isEmpty() && FILCLI == Sessao->FilialClienteConsumidor &&
           CODCLI == Sessao->CodigoClienteConsumidor;
}

} // namespace

// Created on first use and then kept by the form. AdicionaErro, TValidacao and
// ComplementaAutorizacao must work on this one instance, because the requests wait in its qrAUT
// between the validation and the completion.
TdmAutorizacao& TfrmOrder::dmAutorizacao() {
    if (!dmAutorizacao_) dmAutorizacao_ = std::make_unique<TdmAutorizacao>(Conexao());
    return *dmAutorizacao_;
}

// ---- requests ----

void TfrmOrder::AdicionaErro(const QString& Texto, const QString& FilMat, const QString& CodMat,
                             double CodCor, double CodTam, int Codigo, QStringList& Lista, double TaxDes) {
    // The request is identified by its code and its text together. Nothing here adds to Lista,
    // which holds what Prepara read from the database, and nothing here writes the document's
    // keys, which ComplementaAutorizacao fills in later.
    GravaLogPedido(QStringLiteral("AdicionaErro"), QStringLiteral("1"));
    // On an invoiced document (FLGEST "E") every request is dropped silently, as on a document
    // that cannot be edited. Faturado therefore appends its own row directly instead of calling
    // this method.
    if (CampoPedido(QStringLiteral("FLGEST")) == QLatin1String("E") || !FPedidoEditavel) return;
    // The key must be built exactly as in Prepara, code, bar, text. A text that carries an amount
    // ties the release to that amount: a discount released at 5% is asked again at 6%, because the
    // text differs.
    if (Lista.contains(QString::number(Codigo) + QLatin1Char('|') + Texto)) return;
    if (Texto.trimmed().isEmpty()) return;
    TdmAutorizacao& d = dmAutorizacao();
    // During a validation Prepara has already opened the list. Reopening it here would lose the
    // rows appended so far, so it is opened only when it is closed.
    if (!d.qrAUT.Active())
        d.AbreAutorizacoes(CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("TIPPED")),
                           CampoPedido(QStringLiteral("NUMPED")));
    TDataSet& a = d.qrAUT;
    a.Append();
    Define(a, QStringLiteral("COMPLE"), Texto);
    Define(a, QStringLiteral("TIPAUT"), Codigo);
    Define(a, QStringLiteral("MODULO"), QStringLiteral("OR"));
    Define(a, QStringLiteral("FLGEST"), QStringLiteral("P"));
    Define(a, QStringLiteral("FLGEST_NOVO"), QStringLiteral("P"));
    // Without a product the request concerns the whole document, and the four product fields are
    // left unset rather than filled with blanks and zeros.
    if (!FilMat.trimmed().isEmpty()) {
        Define(a, QStringLiteral("FILMAT"), FilMat);
        Define(a, QStringLiteral("CODMAT"), CodMat);
        Define(a, QStringLiteral("CODCOR"), CodCor);
        Define(a, QStringLiteral("CODTAM"), CodTam);
    }
    // A zero rate means that the request is not about a discount, and TAXDES stays unset.
    if (TaxDes != 0) Define(a, QStringLiteral("TAXDES"), TaxDes);
    a.Post();
    GravaLogPedido(QStringLiteral("AdicionaErro"), QStringLiteral("2"));
}

// Run after the requests have been gathered. It stamps each row with the document's key and
// customer as they stand in qr_Pedido at this moment, so a value the document received after the
// validation reaches the requests too, and then sends all rows at once with ApplyUpdates.
void TfrmOrder::ComplementaAutorizacao() {
    GravaLogPedido(QStringLiteral("ComplementaAutorizacao"), QStringLiteral("1"));
    TdmAutorizacao& d = dmAutorizacao();
    TDataSet& a = d.qrAUT;
    // A closed list means that no request was read or added, so there is nothing to complete.
    if (!a.Active()) return;
    const TDataSet& p = dm.qr_Pedido;
    for (a.First(); !a.Eof(); a.Next()) {
        Edita(a);
        Define(a, QStringLiteral("DATOPE"), Clock().Now());
        Define(a, QStringLiteral("CODFIL"), T(p, "CODFIL"));
        Define(a, QStringLiteral("FILPED"), T(p, "CODFIL"));
        Define(a, QStringLiteral("TIPPED"), T(p, "TIPPED"));
        Define(a, QStringLiteral("NUMPED"), T(p, "NUMPED"));
        Define(a, QStringLiteral("FILCLI"), T(p, "FILCLI"));
        Define(a, QStringLiteral("CODCLI"), T(p, "CODCLI"));
        // Only rows still pending take the last user of the authorisation module. A row with
        // another state keeps the user it already has, which tells who decided it.
        if (T(a, "FLGEST") == QLatin1String("P") && !d.UltimoUsuario.Vazio()) {
            Define(a, QStringLiteral("FILUSU"), d.UltimoUsuario.FILUSU);
            Define(a, QStringLiteral("CODUSU"), d.UltimoUsuario.CODUSU);
        }
        a.Post();
    }
    a.ApplyUpdates();
}

void TfrmOrder::ComplementaVendedores() {
    GravaLogPedido(QStringLiteral("ComplementaVendedores"), QStringLiteral("1"));
    TDataSet& v = dmAutorizacao().qr_Vdd;
    if (!v.Active()) return;
    const TDataSet& p = dm.qr_Pedido;
    for (v.First(); !v.Eof(); v.Next()) {
        // A row that already has its document key is left alone, so running this again does not
        // touch rows completed earlier. Only the rows added since are filled.
        if (!T(v, "FILPED").trimmed().isEmpty()) continue;
        Edita(v);
        Define(v, QStringLiteral("FILPED"), T(p, "CODFIL"));
        Define(v, QStringLiteral("TIPPED"), T(p, "TIPPED"));
        Define(v, QStringLiteral("NUMPED"), T(p, "NUMPED"));
        v.Post();
    }
    v.ApplyUpdates();
}

bool TfrmOrder::ExisteRNTCTransportadora(const QString& Filial, const QString& Codigo) {
    return dm.TransportadoraPossuiRNTC(Filial, Codigo);
}

// Answers true when the operation must stop. A shortage the user accepts in the dialog gives
// false, the same answer as no shortage at all.
bool TfrmOrder::ExisteLoteSemEstoque() {
    GravaLogPedido(QStringLiteral("ExisteLoteSemEstoque"), QStringLiteral("1"));
    // Emptied at the start and again on a shortage, so a check that stopped halfway leaves no lot
    // in the list.
    FLotesConferidos.clear();
    // The acceptance is good for one call: it is used up here and the next call checks the
    // balances again.
    if (FLoteSemEstoqueAceito) {
        FLoteSemEstoqueAceito = false;
        return false;
    }
    bool falta = false;
    // lines of the same lot read its balance once, and find the product's other lines in an index
    // (the check changes no product, quantity or lot: a shortage ends it before any change)
    TRespostasAntecipadas respostas(FLeiturasAntecipadas ? Conexao() : nullptr, true);
    // Both the index and the balances live only for this call, so the next check starts from fresh
    // figures.
    TIndiceMesmoProduto indice(*this);
    QHash<QString, double> saldos;
    FSaldosLote = &saldos;
    // FSaldosLote points at a local variable. The guard clears it on every way out, an exception
    // included; without it the form would keep a pointer to a destroyed table.
    const auto solta = qScopeGuard([&] { FSaldosLote = nullptr; });
    PorLinha(*this, [&](TDataSet&) {
        // The walk stops at the first shortage, so falta keeps the answer of the line that stopped
        // it and is not overwritten by a later line in order.
        falta = VerificaSaldoLote(true);
        return !falta;
    });
    if (falta) FLotesConferidos.clear();
    // Only setting 2 lets the user decide, and any answer other than Yes counts as a stop. With
    // another setting the shortage itself is the answer.
    if (falta && Sessao && Sessao->SemEstoqueLote == 2)
        return Dialogs().MessageDlg(
                   QStringLiteral("Alguns produtos não possuem estoque na Filial de reserva.\r\r"
                                  "Deseja continuar a operação?"),
                   QStringLiteral("Aviso"), TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes;
    return falta;
}

// ---- the validation ----

namespace {

// One run of the validation: the document on screen, the list of released requests and the
// working values the groups of checks share.
class TValidacao {
  public:
    TValidacao(TfrmOrder& f, bool& DefinicaoImpostos)
        : f_(f), p_(f.dm.qr_Pedido), it_(f.dm.qr_Item), impostos_(DefinicaoImpostos) {}

    // The order matters. Prepara loads the list every request is compared with; Tintas sets
    // FTemItemTinta for the stock check; CartaoESaldo sets the flags Credito reads; LinhasEEstoque
    // gathers the products Duracao asks about. A refusal ends the run at once, so the later groups
    // neither refuse nor request anything until the next run starts again from Prepara.
    void Executa() {
        Prepara();
        Cabecalho();
        Enderecos();
        DatasEValores();
        Log(QStringLiteral("4"));
        Tintas();
        Transferencias();
        Log(QStringLiteral("5"));
        PlacaTransportadoraObservacoes();
        PlanoEPrazos();
        CartaoESaldo();
        Log(QStringLiteral("7"));
        TabelaEFrete();
        LinhasEEstoque();
        ServicosAdicionais();
        LimitesPlano();
        Credito();
        Log(QStringLiteral("10"));
        Duracao();
        Log(QStringLiteral("11"));
        EncomendaOutroTipo();
        Faturado();
        Log(QStringLiteral("12"));
    }

  private:
    TfrmOrder& f_;
    TDataSet& p_;
    TDataSet& it_;
    // The caller's flag. It is only ever set to false here, when tax definitions are missing, so
    // the caller gives it its starting value.
    bool& impostos_;
    // Requests read from the database, each as code, bar and text, for example "4|" followed by
    // the message. AdicionaErro skips what it finds in it.
    QStringList lista_;
    bool cartao_ = false, apenasOrcamento_ = false, todosRetira_ = true;
    double saldo_ = 0;
    // Gathered line by line and reported only in AposLinhas, so that one message names all the
    // products concerned instead of stopping at the first.
    QString semImposto_, aliquotaZero_, duplicados_;
    QStringList lotesVistos_, lotesReportados_;
    QDateTime servidor_; // the server's time, read once for the whole check

    // The server is asked on the first call only, so a document with no dated check costs no read,
    // and the checks that do need the time all compare with the same instant.
    QDateTime Servidor() {
        if (!servidor_.isValid()) servidor_ = TNumeracaoPedido(f_.Conexao()).DataHoraServidor();
        return servidor_;
    }
    // Set at the start of Linhas, before the first line uses it to look up its promotion.
    TTabelaPreco tabela_;

    void Log(const QString& Passo) { f_.GravaLogPedido(QStringLiteral("CheckPedido"), Passo); }
    QString P(const char* c) const { return T(p_, c); }
    double PN(const char* c) const { return N(p_, c); }
    // A request about the document as a whole: the empty product makes AdicionaErro leave the
    // product fields unset. The code comes first here, whereas AdicionaErro takes the text first.
    void Pede(int Codigo, const QString& Texto, double TaxDes = 0) {
        f_.AdicionaErro(Texto, QString(), QString(), 0, 0, Codigo, lista_, TaxDes);
    }
    // Takes the product from the current line of the item dataset, so it may be called only while
    // PorLinha stands on the line concerned.
    void PedeItem(int Codigo, const QString& Texto, double TaxDes = 0) {
        f_.AdicionaErro(Texto, T(it_, "FILMAT"), T(it_, "CODMAT"), N(it_, "CODCOR"), N(it_, "CODTAM"), Codigo,
                        lista_, TaxDes);
    }
    void Pagina(const QString& Nome) { f_.Tela.AtivaPagina(Nome); }
    // A control that is disabled or cannot take the focus is skipped quietly, so that the refusal
    // that follows still reaches the user with its own message.
    void Foco(const QString& Controle) {
        if (f_.Tela.Habilitado(Controle) && f_.Tela.PodeFocar(Controle)) f_.Tela.Foca(Controle);
    }
    QString Item() const {
        return T(it_, "REFPRO").trimmed() + QStringLiteral("    (") + T(it_, "DESCRI") + QStringLiteral(" )");
    }
    bool Consumidor() const { return ClienteConsumidor(P("FILCLI"), P("CODCLI")); }

    // 1. the pending requests are rebuilt; the released ones make the list
    void Prepara() {
        Log(QStringLiteral("1"));
        // The list belongs to the form and outlives this object; without clearing it, Duracao
        // would ask about products of an earlier run.
        f_.ProdutosDuracao.clear();
        TdmAutorizacao& d = f_.dmAutorizacao();
        // The pending requests go before the list is opened. Opened first, they would enter lista_
        // and be taken as released, and the failures behind them would never be asked again.
        d.ApagaPendentes(P("CODFIL"), P("TIPPED"), P("NUMPED"));
        Log(QStringLiteral("2"));
        d.AbreAutorizacoes(P("CODFIL"), P("TIPPED"), P("NUMPED"));
        // The same format as the key in AdicionaErro. A change to one without the other would make
        // every released request come back.
        for (d.qrAUT.First(); !d.qrAUT.Eof(); d.qrAUT.Next())
            lista_ << T(d.qrAUT, "TIPAUT") + QLatin1Char('|') + T(d.qrAUT, "COMPLE");
        d.AbreVendedores(P("CODFIL"), P("TIPPED"), P("NUMPED"));
        Log(QStringLiteral("3"));
    }

    // 2. header and customer
    void Cabecalho() {
        // Compared at four decimals, so a residue such as 0.00004 counts as zero.
        if (R4(PN("TOTITE")) == 0)
            Recusa(QStringLiteral("Orçamento não pode ser gravado/impresso com valor zerado"));
        if (P("FILCLI").trimmed().isEmpty() || P("CODCLI").trimmed().isEmpty()) {
            Pagina(QStringLiteral("FichaDados"));
            Foco(QStringLiteral("cb_FilCli"));
            Recusa(QStringLiteral("Preencha os dados do cliente."));
        }
        if (PN("CLI_SIGNAT") < 0) {
            Pagina(QStringLiteral("FichaDados"));
            Recusa(QStringLiteral("O cliente está desativado."));
        }
        // The amounts and, below, the percentages are tested as separate pairs, because either
        // pair may be filled without the other. A residue under half of the fourth decimal counts
        // as not informed.
        if (R4(PN("VLRDES_DESC")) != 0 && R4(PN("VLRDES_ACRE")) != 0) {
            Pagina(QStringLiteral("FichaDados"));
            Recusa(QStringLiteral("Não é possível informar Desconto e Acréscimo ao mesmo tempo."));
        }
        if (R4(PN("TAXDES_DESC")) != 0 && R4(PN("TAXDES_ACRE")) != 0) {
            Pagina(QStringLiteral("FichaDados"));
            Recusa(QStringLiteral("Não é possível informar % de Desconto e Acréscimo ao mesmo tempo."));
        }
    }

    // 3. addresses, for a registered customer
    void Enderecos() {
        // The consumer customer has no addresses of its own to demand, so both the required
        // addresses and the requests for restricted ones are skipped.
        if (Consumidor()) return;
        // Delivery type "6" excuses the document from having addresses, and so from the tests of
        // deactivated ones. The restricted addresses further down are looked at for every type.
        if (P("TIPENT") != QLatin1String("6")) {
            const struct {
                const char* Campo;
                const char* Mensagem;
                const char* Pagina;
                const char* Combo;
                // The exit handler of the address box, called as if the user had left the control,
                // for the case where the box is disabled.
                void (TfrmOrder::*Sai)(const QString&);
            } enderecos[] = {
                {"ENDENT", "O endereço de destino não foi informado.", "FichaDestino", "cb_EndDestino",
                 &TfrmOrder::cb_EndDestinoExit},
                {"ENDCOB", "O endereço de cobrança não foi informado.", "FichaCobranca", "cb_EndCobranca",
                 &TfrmOrder::cb_EndCobrancaExit},
                {"ENDFAT", "O endereço de faturamento não foi informado.", "FichaFatura", "cb_EndFatura",
                 &TfrmOrder::cb_EndFaturaExit},
            };
            for (const auto& e : enderecos) {
                if (!P(e.Campo).trimmed().isEmpty()) continue;
                const QString combo = QLatin1String(e.Combo);
                // With the box enabled the user can choose an address, so the run stops there with
                // the box in focus. With it disabled the user could do nothing about the message,
                // so the box's exit handler is run instead and the loop goes on to the next
                // address.
                if (f_.Tela.Habilitado(combo)) {
                    Pagina(QStringLiteral("FichaDados"));
                    Pagina(QLatin1String(e.Pagina));
                    Foco(combo);
                    Recusa(QString::fromUtf8(e.Mensagem));
                }
                (f_.*e.Sai)(combo);
            }
            if (PN("EENT_SIGNAT") < 0)
                Recusa(QStringLiteral(
                    "Não é possível registrar um orçamento com o endereço de destino desativado."));
            if (PN("ECOB_SIGNAT") < 0)
                Recusa(QStringLiteral(
                    "Não é possível registrar um orçamento com o endereço de cobrança desativado."));
            if (PN("EFAT_SIGNAT") < 0)
                Recusa(QStringLiteral(
                    "Não é possível registrar um orçamento com o endereço de fatura desativado."));
        }
        // These are the address lists of the screen, each read at its current row. A filled TIPARC
        // marks a restricted address and becomes request 67; the three opening texts differ, so
        // the release of one address does not cover another.
        const std::pair<TDataSet*, const char*> restritos[] = {
            {&f_.dm.qr_Endereco, "O endereço de entrega marcado como "},
            {&f_.dm.qr_endcob, "O endereço de cobrança marcado como "},
            {&f_.dm.qr_EndFat, "O endereço de fatura marcado como "}};
        for (const auto& [lista, texto] : restritos)
            if (lista->Active() && !lista->IsEmpty() && !T(*lista, "TIPARC").trimmed().isEmpty())
                Pede(67, QString::fromUtf8(texto) + T(*lista, "DESARC"));
    }

    // 4. dates, plan and the value ceilings
    void DatasEValores() {
        // Past this step DATENT, FILCODPLA and DATPRI are known to be filled. PlanoEPrazos,
        // LimitesPlano and Credito compare DATPRI with today without testing it for null again.
        if (Nulo(p_, "DATENT")) {
            Pagina(QStringLiteral("FichaItens"));
            Foco(QStringLiteral("ed_Entrega"));
            Recusa(QStringLiteral("A data de entrega não foi informada"));
        }
        if (P("FILCODPLA").trimmed().isEmpty()) {
            Foco(QStringLiteral("cb_Plano"));
            Recusa(QStringLiteral("O plano não foi informado"));
        }
        if (Nulo(p_, "DATPRI")) {
            Foco(QStringLiteral("ed_PriPar"));
            Recusa(QStringLiteral("A data da primeira parcela não foi informada"));
        }
        RegrasValidacao::TValoresCabecalho v;
        v.TOTITE = PN("TOTITE");
        v.VLRTOT = PN("VLRTOT");
        v.QTDPAR = int(PN("QTDPAR"));
        v.VLRFRE = PN("VLRFRE");
        v.VLRPAR = PN("VLRPAR");
        v.VLRDES = PN("VLRDES");
        v.SINAL = PN("SINAL");
        // The rule answers with the message of the value that does not fit; an empty text means
        // that all of them do.
        const QString teto = RegrasValidacao::ValorNaoSuportado(v);
        if (!teto.isEmpty()) Recusa(teto);
    }

    // 5. tint lines: no reserve in another branch, only the delivery types of a tint
    void Tintas() {
        // Kept on the form because AposLinhas picks the mode of the stock check by it. It is
        // renewed on every run, so that removing the last tint line switches the mode back.
        f_.FTemItemTinta = f_.ExisteItemTinta();
        if (!f_.FTemItemTinta) return;
        const QString filial = f_.Tela.Texto(QStringLiteral("EditFilial"));
        PorLinha(f_, [&](TDataSet& i) {
            const bool tinta =
                f_.EhProdutoTinta(T(i, "FILMAT"), T(i, "CODMAT"), int(N(i, "CODCOR")), int(N(i, "CODTAM")));
            if (!tinta) return true;
            // A blank reserve branch passes here; only a branch filled in and different from the
            // screen's is refused.
            if (!T(i, "FILRES").trimmed().isEmpty() && T(i, "FILRES") != filial)
                Recusa(QStringLiteral("O produto ") + T(i, "DESCRI").trimmed() + QStringLiteral(" (") +
                       T(i, "REFPRO") +
                       QStringLiteral(") é uma tinta e não pode ser reservado em outra filial."));
            // Types "0" and "6" are the permitted ones, and only while FEnviarEntrega is on. With
            // it off a tint takes any type.
            const QString tipo = T(i, "TIPENT");
            if (tipo != QLatin1String("0") && tipo != QLatin1String("6") && f_.FEnviarEntrega)
                Recusa(QStringLiteral(
                           "Para tintas são permitidos apenas os seguintes tipos de entrega: \r\n- ") +
                       DescricaoEntrega(f_, QStringLiteral("0")) + QStringLiteral("\r\n- ") +
                       DescricaoEntrega(f_, QStringLiteral("6")));
            return true;
        });
    }

    // 5. a reserve in another branch is a transfer: with transfers valued at the average cost,
    // every line that moves goods needs one
    void Transferencias() {
        TDataSet& cfg = f_.dm.qr_CFG;
        // CartaoESaldo and LinhaAberta later read this configuration without opening it, so it has
        // to be open by the time they run.
        if (!cfg.Active()) cfg.Open();
        const QString valor = T(cfg, "VALORTRANSFERENCIA").trimmed();
        // Only the values "M" and "G" ask for an average cost. They pick the mode handed to
        // VerificaCustoMedio below: "3" for "M", "5" for "G".
        if (valor != QLatin1String("M") && valor != QLatin1String("G")) return;
        TDataSet& it = f_.dm.qr_Item;
        if (!it.Active() || it.IsEmpty() || T(it, "FILRES") == f_.Tela.Texto(QStringLiteral("EditFilial")))
            return;
        const QString modo = valor == QLatin1String("M") ? QStringLiteral("3") : QStringLiteral("5");
        PorLinha(f_, [&](TDataSet& i) {
            const QString tipo = T(i, "TIPENT");
            // Lines of type "6" or "7" and lines with TIPDET filled are passed over. For the
            // others a cost of exactly zero means that none is defined, and the document is
            // refused.
            if (tipo == QLatin1String("6") || tipo == QLatin1String("7") || !Nulo(i, "TIPDET")) return true;
            if (f_.VerificaCustoMedio(T(i, "FILRES"), modo, T(i, "FILMAT"), T(i, "CODMAT"),
                                      int(N(i, "CODCOR")), int(N(i, "CODTAM"))) == 0)
                Recusa(QStringLiteral("O produto ") + T(i, "DESCRI").trimmed() + QStringLiteral(" (") +
                       T(i, "REFPRO") + QStringLiteral(") não possui custo médio unitário definido."));
            return true;
        });
    }

    // 6. vehicle plate, carrier's RNTC, observation sizes
    void PlacaTransportadoraObservacoes() {
        TDataSet& cfg = f_.dm.qr_CFG;
        if (!cfg.Active()) cfg.Open();
        const QString usaPlaca = T(cfg, "USA_PLACA_ORCAMENTO");
        const QString vinculo = T(cfg, "VINCULO_PLACA_ORCAMENTO");
        const QString placa = f_.Tela.Texto(QStringLiteral("ed_Placas")).trimmed();
        // "O" makes the plate obligatory and "F" leaves a typed plate unchecked. With any other
        // value the plate may stay blank, but one that is typed is looked up.
        if (usaPlaca == QLatin1String("O") && placa.isEmpty()) {
            Pagina(QStringLiteral("FichaDados"));
            Pagina(QStringLiteral("ts_Veiculo"));
            Foco(QStringLiteral("ed_Placas"));
            Recusa(QStringLiteral("Informe a placa do veículo"));
        }
        if (!placa.isEmpty() && usaPlaca != QLatin1String("F")) {
            TUniQuery& v = f_.dm.qr_ValidaPlaca;
            v.Close();
            v.ParamByName(QStringLiteral("PLACAS"))->SetAsString(placa);
            v.Open();
            // With "F" a plate of another customer, or one not registered, becomes a question the
            // user may answer Yes to. With any other value both cases are refused outright.
            const bool livre = vinculo == QLatin1String("F");
            if (!v.IsEmpty()) {
                if (T(v, "FILCLI") != P("FILCLI") || T(v, "CODCLI") != P("CODCLI")) {
                    const QString texto =
                        QStringLiteral("A placa não pertence ao cliente deste orçamento e sim ao cliente ") +
                        T(v, "NOME");
                    if (!livre) Recusa(texto);
                    if (Dialogs().MessageDlg(texto + QStringLiteral(". Deseja continuar mesmo assim?"),
                                             QStringLiteral("Aviso"), TMsgDlgType::mtConfirmation,
                                             mbYes | mbNo) != mrYes)
                        Recusa(QString());
                }
            } else if (!livre) {
                // The plate is cleared in the document before the refusal, so the rejected value
                // does not remain there when the user returns to the screen. The record is left in
                // edit.
                Edita(p_);
                Define(p_, QStringLiteral("PLACAS"), QVariant());
                Recusa(QStringLiteral("Placa não cadastrada"));
            } else if (Dialogs().MessageDlg(QStringLiteral("Placa não cadastrada. Continuar mesmo assim?"),
                                            QStringLiteral("Aviso"), TMsgDlgType::mtConfirmation,
                                            mbYes | mbNo) != mrYes) {
                Recusa(QString());
            }
        }
        // The RNTC is demanded only when the carrier's plate is filled; a document with a carrier
        // but no plate passes.
        if (!P("PLACAT").trimmed().isEmpty() && !f_.ExisteRNTCTransportadora(P("FILTRA"), P("CODTRA")))
            Recusa(QStringLiteral(" Transportadora não possui RNTC cadastrado!") + QStringLiteral("\r\n") +
                   QStringLiteral("Cadastre o RNTC da transportadora no cadastro de parceiros do sistema de "
                                  "retaguarda") +
                   QStringLiteral("\r\n") +
                   QStringLiteral(" em \"Principal >> Parceiro >> Cadastro >>> Identificação\""));
        if (!f_.CheckTamanhoObs(QStringLiteral("meObs"))) Recusa(QString());
        if (!f_.CheckTamanhoObs(QStringLiteral("meObsOrc"))) Recusa(QString());
    }

    // Brings the user to the instalments page before refusing. Like Recusa it does not come back,
    // so the tests in Televendas act as an ordered list in which the first failure is the one
    // reported.
    void RecusaPagamento(const QString& Mensagem, const QString& Controle = QStringLiteral("cb_TIPPAG")) {
        Pagina(QStringLiteral("FichaParcelas"));
        Foco(Controle);
        Recusa(Mensagem);
    }

    // 7. plan and terms
    void PlanoEPrazos() {
        if (f_.FValidadeRecusada)
            Pede(70, QStringLiteral("Passou do prazo de validade e foi editado sem recálculo de valores."));
        // Matters only when there is a down payment. Today is the date of Clock(), whereas the
        // validity of the price table further down is measured against the server's time.
        if (R4(PN("SINAL")) > 0 && Data(p_, "DATPRI").date() < Clock().Now().date())
            Pede(1, QStringLiteral("A data da primeira parcela deve ser maior ou igual a hoje."));
        // What remains of the items' total once the subtotal, additional services, undiscounted
        // promotion value and ideal entry are accounted for. With TOTITE 1000, TOTSUB 950, VLRSAD
        // 20 and the others zero it is 1000 - 950 + 20 = 70. A rate outside the plan's limits is
        // questioned only if VLRDES or this difference is not zero, so a rate with no effect on
        // the money asks for nothing.
        const double diferenca =
            R4(PN("TOTITE") - PN("TOTSUB") + PN("VLRSAD") - PN("TOTPRMSEMDES") - f_.EntradaIdeal());
        if (!f_.CheckDesconto(PN("TAXDES")) && (R4(PN("VLRDES")) != 0 || diferenca != 0)) {
            // Rounded before it enters the text, so the key of the request stays stable: 5.001 and
            // 5.004 both become 5.00, and a release given for one holds for the other.
            const double taxa = R2(PN("TAXDES"));
            Pede(2,
                 QStringLiteral("O valor do desconto/acréscimo(itens) ( ") +
                     FormatFloat(QStringLiteral("0.00"), taxa) +
                     QStringLiteral("% ) está fora limites deste plano."),
                 taxa);
        }
        if (!f_.CheckEntrada(PN("SINAL")))
            Pede(3, QStringLiteral("O valor da 1ª parcela está fora dos limites para este plano."));
        if (!RegrasValidacao::ParcelasNoPlano(int(PN("QTDPAR")), int(PN("PLA_PARMIN")), int(PN("PLA_PARMAX")),
                                              PN("PLA_PRIIDE")))
            Pede(4, QStringLiteral("O número de parcelas está fora dos limites deste plano."));
        if (f_.Tela.Valor(QStringLiteral("cb_Transpor")) == QLatin1String("7") && !f_.TemPermissao(251))
            Pede(71, QStringLiteral("Vendedor está sem permissão para autorizar Venda sob Encomenda."));

        TDataSet& plano = f_.dm.qr_Plano;
        const QString chavePlano = P("FILCODPLA");
        // Later code reads the plan's columns from the current row of qr_Plano, so the cursor must
        // stand on the document's plan before Televendas and the user level test.
        if (plano.Active()) plano.Locate(QStringLiteral("FILCODPLA"), chavePlano);
        if (f_.Tela.Marcado(QStringLiteral("ck_Televendas"))) Televendas(plano);

        if (plano.Active() && !plano.IsEmpty() && !Nulo(plano, "NIVUSU")) {
            const int nivel = int(N(plano, "NIVUSU"));
            // Answers the request code for the level, or zero when the user's level is enough.
            // Without a session the user counts as level 0.
            const int codigo = RegrasValidacao::CodigoNivelPlano(nivel, Sessao ? Sessao->NivelUsuario : 0);
            if (codigo) {
                // The description is used when the plan query brings that column; otherwise the
                // bare number goes into the text.
                const QString descricao = plano.FindField(QStringLiteral("DES_NIVUSU"))
                                              ? T(plano, "DES_NIVUSU")
                                              : QString::number(nivel);
                Pede(codigo, QStringLiteral("Plano autorizado somente nível: ") + descricao);
            }
        }
        Log(QStringLiteral("6"));

        // Asked only when the customer has a default plan and the document uses another. The code
        // is 1, as for the date of the first instalment; the two are told apart by their texts, so
        // releasing one does not release the other.
        TDataSet& cliente = f_.dm.qr_Cliente;
        if (cliente.Active() && !cliente.IsEmpty() && !T(cliente, "CODPLA").trimmed().isEmpty() &&
            T(cliente, "CODPLA").trimmed() != P("CODPGT").trimmed() && !f_.TemPermissao(255))
            Pede(1, QStringLiteral("Vendedor não tem permissão [255] para alterar plano padrão do cliente."));

        if (!f_.Tela.Valor(QStringLiteral("CB_SERIE")).trimmed().isEmpty() && !f_.PermiteSerie())
            Pede(72, QStringLiteral("Série não permitida para o produto."));

        const TTabelaPreco tabela = f_.TabelaUtilizada();
        // Only the end of the validity is tested; the start is there for the message. A table
        // without an end date never expires, and the server's time is then not asked for.
        QDateTime datmin, datmax;
        if (f_.dmAutorizacao().VigenciaTabela(tabela.Filial, tabela.Codigo, datmin, datmax) &&
            datmax.isValid() && Servidor() > datmax)
            Pede(69, QStringLiteral("Tabela de preços fora do prazo de vigência (") +
                         DateToStr(datmin.date()) + QStringLiteral(" - ") + DateToStr(datmax.date()) +
                         QStringLiteral(")"));
        // Puts the cursor back on the document's plan, whatever the steps in between did with it,
        // because LinhaAberta takes FILPGT and CODPGT from the current row when it loads the
        // promotions.
        if (plano.Active()) plano.Locate(QStringLiteral("FILCODPLA"), chavePlano);
    }

    // Each failure here blocks the document; nothing becomes a request. Needs plano standing on
    // the document's plan, as PlanoEPrazos leaves it just before the call.
    void Televendas(TDataSet& plano) {
        if (!f_.checaPagamento(P("FILPGT"), P("CODPGT"), true) &&
            (N(plano, "PRAIDE") == 0 || N(plano, "CODCOB") == -1))
            RecusaPagamento(
                QStringLiteral("Não é permitido televendas com plano de pagamento que tenha valor à vista."),
                QStringLiteral("cb_Plano"));
        const QString tipo = f_.Tela.Valor(QStringLiteral("cb_TIPPAG"));
        // A blank payment type is refused only when FObrigaTipPgtTeleve is on and FMeioPgtOrcDesk
        // is off. When it is let through, none of the tests by type below applies.
        if (tipo.isEmpty() && f_.FObrigaTipPgtTeleve && !f_.FMeioPgtOrcDesk)
            RecusaPagamento(
                QStringLiteral("Tipo de pagamento obrigatório quando orçamento for de Televendas."));
        // The plan's flags refuse only when they hold "F". A blank flag passes, here and in the
        // tests of the current account and the open instalment.
        if (tipo == QLatin1String("B") && T(plano, "USA_BOLETO") == QLatin1String("F"))
            RecusaPagamento(
                QStringLiteral("Tipo de pagamento informado foi \"Boleto\", entretanto o plano selecionado "
                               "não gera Boleto (Portador não gera título)."));
        if (tipo == QLatin1String("C")) {
            if (T(plano, "USA_CONTACORRENTE") == QLatin1String("F"))
                RecusaPagamento(
                    QStringLiteral("Tipo de pagamento informado foi \"Conta Corrente\", entretanto o plano "
                                   "selecionado não aceita conta corrente."));
            if (P("CODCCC").trimmed().isEmpty())
                RecusaPagamento(
                    QStringLiteral("Obrigatório informar a conta corrente ao selecionar tipo de pagamento "
                                   "\"Conta Corrente\"."));
            // A plan tied to one account accepts only that account. A plan with a blank TIPCCC
            // takes whichever the user informed.
            if (!T(plano, "TIPCCC").trimmed().isEmpty() &&
                P("CODCCC").trimmed() != T(plano, "TIPCCC").trimmed())
                RecusaPagamento(QStringLiteral("Conta corrente do plano (") + P("DCCC_DESCCC") +
                                QStringLiteral(") ") +
                                QStringLiteral(" não confere com a conta informada em tipo de pagamento(") +
                                f_.Tela.Texto(QStringLiteral("db_CODCCC")) + QStringLiteral(")."));
            TUniQuery& lim = f_.dm.qr_Lim;
            lim.Close();
            lim.ParamByName(QStringLiteral("FILCLI"))
                ->SetAsString(f_.Tela.Valor(QStringLiteral("cb_FilCli")));
            // The code is typed freely on the screen, while the query is given it padded on the
            // left to six characters: "123" goes as three spaces followed by 123.
            lim.ParamByName(QStringLiteral("CODCLI"))
                ->SetAsString(PreencheEsquerda(f_.Tela.Texto(QStringLiteral("cb_CodCli")).trimmed(),
                                               QLatin1Char(' '), 6));
            lim.ParamByName(QStringLiteral("TIPCCC"))->SetAsString(P("CODCCC"));
            lim.Open();
            // Both sides are rounded to cents, so a total equal to the limit passes. A customer
            // without a limit row for this account is not stopped by this test.
            if (!lim.IsEmpty() && R2(PN("VLRTOTPAR")) > R2(N(lim, "LIM_LIMITE")))
                RecusaPagamento(
                    QStringLiteral("Tipo de pagamento informado foi \"Conta Corrente\", todavia o cliente "
                                   "informado não possui limite na conta corrente informada (Limite: ") +
                    Dinheiro(N(lim, "LIM_LIMITE")) + QStringLiteral(")."));
            // The balance box holds text in the Brazilian format, so the thousands points are
            // removed before the comma becomes the decimal point: "1.234,56" turns into "1234.56".
            // In the other order the value could not be read as a number. An empty box converts to
            // 0 and passes.
            if (f_.Tela.Texto(QStringLiteral("ed_Vezes")).toDouble() > 0 ||
                f_.Tela.Texto(QStringLiteral("ed_Saldo"))
                        .replace(QLatin1Char('.'), QString())
                        .replace(QLatin1Char(','), QLatin1Char('.'))
                        .toDouble() > 0)
                RecusaPagamento(
                    QStringLiteral("Tipo de pagamento \"Conta Corrente\" não aceita parcelamento, pois o "
                                   "pagamento é debitado em uma única vez."),
                    QStringLiteral("ed_Entrada"));
        }
        if (tipo == QLatin1String("P") && T(plano, "USA_PARCELAABERTA") == QLatin1String("F"))
            RecusaPagamento(
                QStringLiteral("Tipo de pagamento informado foi \"Parcela Aberta\", entretanto o plano "
                               "selecionado gera título ou é plano de pagamento à vista."));
    }

    // 8. card plan and the customer's balance
    void CartaoESaldo() {
        // A card plan is not measured against the customer's credit: the flag switches off request
        // 15 here and the whole restriction check in Credito.
        cartao_ = f_.dmAutorizacao().PlanoCartao(P("FILPGT"), P("CODPGT"));
        const QString documento = P("CLI_NUMDOC");
        // Without a document number there is no balance to look up. The zero is not mistaken for
        // an exhausted balance, since request 15 also demands a document.
        saldo_ = documento.trimmed().isEmpty() ? 0 : f_.SaldoCliente(documento);
        apenasOrcamento_ = false;
        // Despite the name, one open line of type "6" is enough to set the flag: the walk stops at
        // the first one found, so a later line cannot clear it. With UsaPAPHOTO on, the lines are
        // not examined and the flag stays false.
        if (!(Sessao && Sessao->UsaPAPHOTO))
            PorLinha(f_, [&](TDataSet& i) {
                apenasOrcamento_ =
                    T(i, "FLGEST") != QLatin1String("C") && T(i, "TIPENT") == QLatin1String("6");
                return !apenasOrcamento_;
            });
        // Compared in cents, and a total equal to the balance passes: with a balance of 500.00, a
        // purchase of 500.00 asks for nothing and one of 500.01 makes request 15. Its text carries
        // both amounts, so a change in either asks for a new release.
        if (T(f_.dm.qr_CFG, "IMPEDE_ORC_MAIOR_LIMITE") == QLatin1String("T") &&
            !documento.trimmed().isEmpty() && !cartao_ && !apenasOrcamento_ &&
            R2(saldo_) < R2(PN("VLRTOTPAR")) && f_.checaPagamento(P("FILPGT"), P("CODPGT"), false))
            Pede(15, QStringLiteral("O valor da compra (") + Dinheiro(PN("VLRTOTPAR")) +
                         QStringLiteral(") é superior ao saldo atual (") + Dinheiro(saldo_) +
                         QStringLiteral(") do cliente."));
    }

    // 9. price table changed; freight against the calculated freight
    void TabelaEFrete() {
        // The comparison makes sense only against a document that was read, which left its table
        // in FTabelaPedido. An ordinary edit that did not touch the table is not questioned.
        if ((f_.FNovoPedido || f_.FTabelaAlterada) && f_.FPedidoLido &&
            (P("FILPRE") != f_.FTabelaPedido.Filial ||
             P("CODPRE").trimmed() != f_.FTabelaPedido.Codigo.trimmed()))
            Pede(16, QStringLiteral("Tabela de preço não é a mesma do pedido atual."));
        // A calculated freight of zero means there is nothing to compare with, so a typed freight
        // is then accepted. Otherwise any difference of a cent asks for a release.
        if (R2(PN("VLRFRE_CALC")) > 0 && R2(PN("VLRFRE")) != R2(PN("VLRFRE_CALC")))
            Pede(102, QStringLiteral("Frete informado ") + Dinheiro(PN("VLRFRE")) +
                          QStringLiteral(" diverge do calculado pelo sistema ") +
                          Dinheiro(PN("VLRFRE_CALC")) + QStringLiteral("."));
    }

    // Brings up the items page before refusing. With FocaGrade false the page is shown but the
    // focus is not moved to the grid.
    void RecusaItem(const QString& Mensagem, bool FocaGrade = true) {
        Pagina(QStringLiteral("FichaItens"));
        if (FocaGrade) Foco(QStringLiteral("gd_Item"));
        Recusa(Mensagem);
    }

    QString TiposQuePedemCliente(const QStringList& Tipos) const {
        QString s = QStringLiteral("Para os seguintes tipos de entrega é necessário informar o cliente: ");
        for (const QString& t : Tipos)
            s += QStringLiteral("\r\n- ") + DescricaoEntrega(f_, t);
        return s;
    }

    // 10 and 11. every line, then what the lines make together. What the lines look up (the
    // product's tax row, the customer's agreements, the server's clock) and the stock check reads
    // is read once for lines that look up the same, each read for all lines in one round trip
    // ahead of them; nothing here writes.
    void LinhasEEstoque() {
        // Must stay alive until AposLinhas returns, because the stock check made there draws on
        // the same answers. With the reads ahead switched off it gets no connection.
        TRespostasAntecipadas respostas(f_.FLeiturasAntecipadas ? f_.Conexao() : nullptr, true);
        AntecipaLeituras();
        Linhas();
        AposLinhas();
    }

    // The reads of the lines and of the stock check, with the values they will be made with, sent
    // together; then whether each product is a kit, answered from them. In the save's transaction
    // they go under a savepoint: a read that fails there spoils nothing, and the reads then go one
    // by one as they come. The transaction has written nothing they read (the pending
    // authorisation requests only), and they lock nothing.
    void AntecipaLeituras() {
        TCustomConnection* c = f_.Conexao();
        // This step only saves round trips. When it is skipped or fails, Linhas and the stock
        // check make the same reads themselves and the outcome of the validation is the same.
        if (!f_.FLeiturasAntecipadas || !c || !c->Antecipando()) return;
        TLeiturasJuntas juntas(c);
        std::vector<TLinhaAcordo> acordos;
        QSet<QString> iufs; // a product's tax row read once for all its lines
        PorLinha(f_, [&](TDataSet& i) {
            if (ComProdutoEmAberto(i)) {
                const auto iuf = ValoresIuf(i);
                const qsizetype lidas = iufs.size();
                // The separator keeps different keys apart: without it "1" with "23" and "12" with
                // "3" would join into the same text. The set grows only for a new combination, and
                // only then is the read added.
                iufs.insert(iuf[0].second + QChar(0x1f) + iuf[1].second + QChar(0x1f) + iuf[2].second);
                if (iufs.size() > lidas) juntas.Textos(f_.dm.qr_IUF, iuf);
            }
            PerguntaAcordo(i, acordos);
            return true;
        });
        // every line's agreement in one statement, which Linhas reads again from the answers
        f_.AntecipaAcordosItens(juntas, acordos);
        f_.AntecipaLeiturasEstoque(juntas);
        if (juntas.Vazia()) return; // every product's kit question answered already, too
        std::optional<TTransactionGuard> guarda;
        // The savepoint is needed only inside an open transaction, where a failed read must not
        // take the save's own work with it. Outside one there is nothing to protect.
        if (c->InTransaction()) guarda.emplace(c, TTransactionGuard::TMode::Savepoint);
        try {
            juntas.Envia();
            f_.LeKitsEstoque();
            if (guarda) guarda->Commit();
        } catch (const std::exception&) {
            // undone to the savepoint; each read goes to the server when it is made
        }
    }

    // A line with a product, not withdrawn: what the lines' checks look up is read for it.
    static bool ComProdutoEmAberto(const TDataSet& i) {
        return !T(i, "FILMAT").trimmed().isEmpty() && !T(i, "CODMAT").trimmed().isEmpty() &&
               T(i, "FLGEST") != QLatin1String("C");
    }
    // The agreement question of the current line i, when it has one, added to Perguntas.
    void PerguntaAcordo(const TDataSet& i, std::vector<TLinhaAcordo>& Perguntas) const {
        if (!ComProdutoEmAberto(i)) return;
        if (TLinhaAcordo l; f_.PerguntaAcordoItem(l)) Perguntas.push_back(std::move(l));
    }

    // The values of the product's tax row of line i (qr_IUF).
    std::vector<std::pair<QString, QString>> ValoresIuf(const TDataSet& i) const {
        // A line without a reserve branch is looked up in the branch on screen. AntecipaLeituras
        // and LinhaAberta both take their values from here, so that the real read asks exactly
        // what was sent ahead.
        return {{QStringLiteral("CODFIL"), T(i, "FILRES").trimmed().isEmpty()
                                               ? f_.Tela.Texto(QStringLiteral("EditFilial"))
                                               : T(i, "FILRES")},
                {QStringLiteral("FILMAT"), T(i, "FILMAT")},
                {QStringLiteral("CODMAT"), T(i, "CODMAT")}};
    }

    // 10. every line
    void Linhas() {
        tabela_ = f_.TabelaUtilizada();
        const QString tipoCabecalho = P("TIPENT");
        const bool consumidor = Consumidor();
        // the agreements of all lines asked at once (as AntecipaLeituras sent them ahead): each line
        // takes its answer while its values are those asked
        std::vector<TLinhaAcordo> perguntas;
        PorLinha(f_, [&](TDataSet& i) {
            PerguntaAcordo(i, perguntas);
            return true;
        });
        // Asked before the walk that checks the lines, so ExisteAcordoItem can take its answer
        // from this table line by line rather than go to the database each time.
        const QHash<QString, bool> acordos = f_.AcordosItens(perguntas);
        const QHash<QString, bool>* antes = f_.FAcordosLidos;
        f_.FAcordosLidos = &acordos;
        // The table is local to this method, so the form's pointer must not outlive it. The
        // earlier pointer is put back, rather than null, so that a table set by an outer caller
        // remains in use after a refusal too.
        const auto volta = qScopeGuard([&] { f_.FAcordosLidos = antes; });
        PorLinha(f_, [&](TDataSet& i) {
            // a line without a product is left out by the save
            if (!T(i, "FILMAT").trimmed().isEmpty() && !T(i, "CODMAT").trimmed().isEmpty())
                Linha(i, tipoCabecalho, consumidor);
            return true;
        });
    }

    void Linha(TDataSet& i, const QString& tipoCabecalho, bool consumidor) {
        // A session must exist by the time the lines are checked; the reference is handed on to
        // LinhaAberta.
        const TSessao& s = *Sessao;
        // A withdrawn line (FLGEST "C") skips the checks of an open line, but the pair of purchase
        // order fields below is still demanded of it.
        if (T(i, "FLGEST") != QLatin1String("C")) LinhaAberta(i, tipoCabecalho, consumidor, s);
        // the customer's purchase order, on every line
        const QString produto = QStringLiteral(" Produto: ") + T(i, "REFPRO").trimmed() +
                                QStringLiteral(" (") + T(i, "DESCRI") + QStringLiteral(" )");
        // The number of the customer's order and its item go together: both blank or both filled.
        // Each half missing has its own message, naming the field to fill.
        if (T(i, "ITEPEDCOM").trimmed().isEmpty() && !T(i, "NUMPEDCOM").trimmed().isEmpty())
            RecusaItem(
                QStringLiteral(
                    "Obrigatório informar o campo \"Item do Pedido de Compra do Cliente\", ao informar o "
                    "\"Número de Pedido de Compra do Cliente\".") +
                    produto,
                false);
        if (!T(i, "ITEPEDCOM").trimmed().isEmpty() && T(i, "NUMPEDCOM").trimmed().isEmpty())
            RecusaItem(
                QStringLiteral(
                    "Obrigatório informar o campo \"Número do Pedido de Compra do Cliente\", ao informar o "
                    "\"Item de Pedido de Compra do Cliente\".") +
                    produto,
                false);
    }

    void LinhaAberta(TDataSet& i, const QString& tipoCabecalho, bool consumidor, const TSessao& s) {
        const QString referencia = T(i, "REFPRO").trimmed();
        const QString semTipo = QStringLiteral("Informe o tipo de entrega para o item de referência: ") +
                                referencia + QStringLiteral("\r\nOu informe o tipo de entrega do orçamento.");
        // a line without a type takes the header's before the types are checked, and with it the
        // type's delivery forecast when it has none (a line typed before its quantity got no type
        // and so no date: every such line would ask for the "fora do prazo" release)
        if (T(i, "TIPENT").trimmed().isEmpty() && !tipoCabecalho.trimmed().isEmpty()) {
            // Done before tipo is read below, since everything that follows depends on the line's
            // type. The reserve branch follows the type and is set with it.
            Edita(i);
            Define(i, QStringLiteral("TIPENT"), tipoCabecalho);
            Define(i, QStringLiteral("FILRES"), f_.Obtem_FilRes(tipoCabecalho));
            // The forecast is filled through the form, which works on its own current line, so the
            // call makes sense only when i is that very dataset.
            if (&i == &f_.dm.qr_Item) f_.PreencheEntregaItem();
            i.Post();
        }
        // With the delivery panel visible, both the header and the line need a type that exists
        // and is active. With it hidden, the test after this one refuses only when both are blank.
        if (f_.Tela.Visivel(QStringLiteral("pnEnt"))) {
            if (!EntregaAtiva(f_, tipoCabecalho))
                RecusaItem(QStringLiteral("Informe o tipo de entrega do orçamento."), false);
            if (!EntregaAtiva(f_, T(i, "TIPENT"))) RecusaItem(semTipo);
        }
        if (tipoCabecalho.trimmed().isEmpty() && T(i, "TIPENT").trimmed().isEmpty()) RecusaItem(semTipo);
        const QString tipo = T(i, "TIPENT");
        // The types that need a delivery date and period when IMPPREVENT is "T". The rules for
        // kits and for the consumer customer use the same group and add others to it.
        const bool entrega =
            tipo == QLatin1String("2") || tipo == QLatin1String("5") || tipo == QLatin1String("7");
        if (T(f_.dm.qr_CFG, "IMPPREVENT") == QLatin1String("T")) {
            if (entrega && Nulo(i, "ENTREG"))
                RecusaItem(QStringLiteral("Para ") + DescricaoEntrega(f_, tipo) +
                           QStringLiteral(" é obrigatório informar a previsão de entrega."));
            if (entrega && T(i, "PERENT").trimmed().isEmpty())
                RecusaItem(QStringLiteral("Para ") + DescricaoEntrega(f_, tipo) +
                           QStringLiteral(" é obrigatório informar o período de entrega."));
            QString obs = T(i, "OBSERV_ITEM");
            // Kept to see whether the note really changed: the line is put in edit and posted only
            // then. As the labels are searched before anything is added, validating again does not
            // repeat the text. "Frágil" becomes "Frágil Período: Manhã." on the first run and
            // stays so on the next.
            const QString antes = obs;
            auto acrescenta = [&obs](const QString& texto) {
                if (!obs.isEmpty()) obs += QLatin1Char(' ');
                obs += texto;
            };
            if (!Nulo(i, "ENTREG") && !obs.contains(QStringLiteral("Previsão de entrega")))
                acrescenta(QStringLiteral("Previsão de entrega: ") +
                           Data(i, "ENTREG").toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("."));
            if (!T(i, "PERENT").trimmed().isEmpty() && !obs.contains(QStringLiteral("Período"))) {
                QString periodo;
                // Each entry of the box is the description, a tab and the code. For PERENT "M" the
                // entry "Manhã", tab, "M" gives "Manhã". A code that is not in the box leaves the
                // period blank in the note.
                for (const QString& item : f_.Tela.Itens(QStringLiteral("cb_PERENT")))
                    if (item.section(QLatin1Char('\t'), 1) == T(i, "PERENT"))
                        periodo = item.section(QLatin1Char('\t'), 0, 0);
                acrescenta(QStringLiteral("Período: ") + periodo + QStringLiteral("."));
            }
            if (obs != antes) {
                Edita(i);
                Define(i, QStringLiteral("OBSERV_ITEM"), obs);
                i.Post();
            }
        }
        // A kit is refused for types "1", "2", "3", "5" and "7" when deliveries are separated and
        // FUsaOrcKitSep is off. Types "0" and "6", named in the message, pass.
        if ((tipo == QLatin1String("1") || tipo == QLatin1String("3") || entrega) &&
            T(i, "HEADER_KIT") == QLatin1String("T") && f_.FSepararEntrega && !f_.FUsaOrcKitSep)
            RecusaItem(
                QStringLiteral("Para kits são permitidos apenas os seguintes tipos de entrega: \r\n- ") +
                DescricaoEntrega(f_, QStringLiteral("0")) + QStringLiteral("\r\n- ") +
                DescricaoEntrega(f_, QStringLiteral("6")));
        // Types "1", "2", "5" and "7" demand an identified customer. The rule is the same for
        // televendas; only the list of types shown in the message is shorter.
        if (consumidor && (tipo == QLatin1String("1") || entrega)) {
            if (f_.Tela.Marcado(QStringLiteral("ck_Televendas")))
                RecusaItem(TiposQuePedemCliente({QStringLiteral("2"), QStringLiteral("7")}));
            RecusaItem(TiposQuePedemCliente(
                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("7")}));
        }
        if (s.ValidaEstoqueExterno && T(i, "NUMFOR").trimmed().isEmpty()) {
            // The message uses the field's display label, so it shows the caption set on the field
            // rather than the column name.
            const TField* numfor = i.FindField(QStringLiteral("NUMFOR"));
            Recusa((numfor ? numfor->DisplayLabel : QStringLiteral("NUMFOR")) +
                   QStringLiteral(" não informado para o item de referência: ") + T(i, "REFPRO"));
        }

        // One open line outside these three types is enough to let the document carry freight; see
        // the test in AposLinhas.
        if (tipo != QLatin1String("0") && tipo != QLatin1String("3") && tipo != QLatin1String("1"))
            todosRetira_ = false;
        // A null SUBTRI means that the product has no tax definition. The line is noted and the
        // walk goes on, so that its other checks still run.
        if (Nulo(i, "SUBTRI"))
            semImposto_ += QStringLiteral("\r\n") + T(i, "DESMAT") + QStringLiteral(" - ") + T(i, "REFPRO");
        TUniQuery& iuf = f_.dm.qr_IUF;
        iuf.Close();
        for (const auto& [nome, valor] : ValoresIuf(i))
            iuf.ParamByName(nome)->SetAsString(valor);
        iuf.Open();
        // A product is reported when its tax row has SUBTRI "0" and a zero RESICM. A product with
        // no row in this query is not reported by this test.
        if (!iuf.IsEmpty() && T(iuf, "SUBTRI") == QLatin1String("0") && N(iuf, "RESICM") == 0)
            aliquotaZero_ += QStringLiteral("\r\n") + T(i, "DESMAT") + QStringLiteral(" - ") + T(i, "REFPRO");
        Log(QStringLiteral("8"));

        // An agreement for the line excuses it from both the typed price test and the discount
        // test below.
        const bool acordo = f_.ExisteAcordoItem();
        TDataSet& plano = f_.dm.qr_Plano;
        f_.CarregaQueryPromocao(T(i, "FILMAT"), T(i, "CODMAT"), int(N(i, "CODCOR")), int(N(i, "CODTAM")),
                                tabela_.Filial, tabela_.Codigo, T(plano, "FILPGT"), T(plano, "CODPGT"),
                                T(i, "FILLOT"), T(i, "SEQLOT"), &f_.dm.qr_Promocao, P("CODFIL"), tipo,
                                N(i, "QTDITE"));
        const TDataSet& promocao = f_.dm.qr_Promocao;
        // Decides how a typed price is judged on a plan that refuses them. A promotional line asks
        // for a release when VLRENT is above PRECOP. For another line what counts is VLRENT -
        // VLRITE - VLRABA: 100 expected, 90 typed and no abatement leave 10 and make request 5;
        // with VLRABA 10 nothing remains and none is made; 110 typed gives a negative result and
        // passes.
        const bool promocional = promocao.Active() && !promocao.IsEmpty() &&
                                 !T(promocao, "PROMOC").isEmpty() &&
                                 T(promocao, "PROMOC") != QLatin1String("N");
        // a price typed on a plan that does not take typed prices
        if (T(p_, "PLA_PREINF") == QLatin1String("F") && R4(N(i, "VLRITE")) != R4(N(i, "VLRENT")) &&
            !acordo &&
            (promocional ? R4(N(i, "VLRENT")) > R4(N(promocao, "PRECOP"))
                         : R2(N(i, "VLRENT") - N(i, "VLRITE") - N(i, "VLRABA")) > 0))
            PedeItem(5, QStringLiteral("Plano não aceita o preço informado no item ") + T(i, "REFPRO") +
                            QStringLiteral(". O valor esperado é de R$") + FloatToStr(N(i, "VLRENT")) +
                            QStringLiteral(" e não R$") + FloatToStr(N(i, "VLRITE")) + QStringLiteral("."));
        // Price and quantity are tested after rounding to four decimals, so 0.00004 is refused as
        // zero.
        if (R4(N(i, "VLRITE")) <= 0)
            RecusaItem(QStringLiteral("Valor deve ser maior que zero para o item ") + Item(), false);
        if (R4(N(i, "QTDITE")) <= 0)
            RecusaItem(QStringLiteral("Quantidade deve ser maior que zero para o item ") + Item(), false);

        // A discount is a negative TAXDES; zero and positive rates are not examined here. The rule
        // answers code zero when the discount needs no release, and the request carries the rate
        // along with the text.
        if (R4(N(i, "TAXDES")) < 0 && !acordo) {
            RegrasValidacao::TDescontoLinha d;
            d.TAXDES = N(i, "TAXDES");
            d.PLA_INDDES = PN("PLA_INDDES");
            d.DescontoMaximo = f_.DescontoMaximoItem();
            d.DESIDE = N(i, "DESIDE");
            d.PROMOC = T(i, "PROMOC");
            d.REFPRO = T(i, "REFPRO");
            const auto r = RegrasValidacao::RequisicaoDesconto(d);
            if (r.Codigo) PedeItem(r.Codigo, r.Texto, R4(d.TAXDES));
        }
        // Without permission 265 the reserve branch must be the one the form derives from the
        // line's type. Any other becomes a request naming both branch and product.
        if (!f_.TemPermissao(265) && T(i, "FILRES") != f_.Obtem_FilRes(tipo))
            PedeItem(31, QStringLiteral("Usuário sem permissão [265] para selecionar filial para reserva [") +
                             T(i, "FILRES") + QStringLiteral("] para o produto ") + T(i, "REFPRO") +
                             QStringLiteral(" - ") + T(i, "DESMAT"));
        Previsao(i, tipo);
        Log(QStringLiteral("9"));

        // The line's VLRCUS must equal price times quantity, less the exempt ICMS where it
        // applies, or that total plus TOTDES. For 3 at 10.50 the total is 31.50: VLRCUS 31.50
        // passes, and 30.00 passes with TOTDES -1.50. Both sides are rounded to cents before the
        // comparison.
        double total = N(i, "VLRITE") * N(i, "QTDITE");
        if (f_.EntidadeIsentaICMS) total -= N(i, "ISEICM");
        total = R2(total);
        const double vlrcus = R2(N(i, "VLRCUS"));
        if (total != vlrcus && vlrcus != R2(total + N(i, "TOTDES")))
            RecusaItem(QStringLiteral("O valor total do item não confere para o produto ") + Item(), false);
        if (T(i, "FILRES").trimmed().isEmpty())
            RecusaItem(QStringLiteral("Filial de reserva tem de ser informada para a referência ") + Item(),
                       false);
        // With the pharmacy setting on, a controlled product needs doctor, prescription number and
        // prescribed quantity. The demand for an identified customer that follows holds even with
        // that setting off.
        const bool controlado = T(i, "CONTRO") == QLatin1String("T");
        if (s.UsaFarmacia && controlado) {
            if (T(i, "FILDOU").trimmed().isEmpty() || T(i, "SEQDOU").trimmed().isEmpty())
                RecusaItem(QStringLiteral("Informe o médico para o produto ") + Item(), false);
            if (T(i, "FILRCT").trimmed().isEmpty() || T(i, "SEQRCT").trimmed().isEmpty())
                RecusaItem(QStringLiteral("Informe o número da receita para o produto ") + Item(), false);
            if (T(i, "QTDPRE").trimmed().isEmpty())
                RecusaItem(QStringLiteral("Informe a quantidade prescrita para o produto ") + Item(), false);
        }
        if (controlado && consumidor) {
            Pagina(QStringLiteral("FichaDados"));
            Recusa(QStringLiteral("É necessário informar o cliente para produtos controlados."));
        }
        // A null CODMUL is stored as 0, so the line goes on with a definite value.
        if (Nulo(i, "CODMUL")) {
            Edita(i);
            Define(i, QStringLiteral("CODMUL"), 0);
            i.Post();
        }
        if (T(i, "RGC_FLGENC") == QLatin1String("F") && tipo == QLatin1String("7") && !f_.TemPermissao(372))
            PedeItem(
                103,
                QStringLiteral("Item ") + T(i, "ORDITE") + QStringLiteral(" não é vendido sob encomenda. ") +
                    QStringLiteral("Vendedor está sem permissão para autorizar venda do produto em DAV como "
                                   "encomenda."));
        // Request 104 is for selling part of a remnant lot: with a balance of 12, a line of 10
        // asks for a release and a line of 12 does not. The balance comes last in the condition,
        // so it is read only for remnants sold by a user without the permission.
        if (T(i, "FLGPON") == QLatin1String("T") && !f_.TemPermissao(373) &&
            SaldoLote(f_.Conexao(), T(i, "FILRES"), T(i, "FILLOT"), T(i, "SEQLOT"), int(N(i, "CODMUL"))) >
                R4(N(i, "QTDITE")))
            PedeItem(
                104,
                QStringLiteral("Lote do item ") + T(i, "ORDITE") +
                    QStringLiteral(" é ponta de estoque e quantidade informada é menor que o saldo. ") +
                    QStringLiteral("\r\n") +
                    QStringLiteral("Vendedor está sem permissão para autorizar venda de parte do lote."));
        if (T(i, "USALOT") == QLatin1String("T") && T(i, "PRO_LOTONL") == QLatin1String("T")) {
            // The padding to fixed widths keeps neighbouring fields from running together: FILMAT
            // "1" takes three positions, so its digits cannot be confused with those of CODMAT.
            const QString chave = T(i, "FILMAT").rightJustified(3) + T(i, "CODMAT").rightJustified(5) +
                                  T(i, "CODCOR").rightJustified(5) + T(i, "CODTAM").rightJustified(5) +
                                  T(i, "NUMLOT").rightJustified(40) + QLatin1Char(';');
            // The second line with the same lot is the one that reports it. The separate list of
            // reported lots keeps a third or fourth line from adding the same product to the
            // message again.
            if (lotesVistos_.contains(chave) && !lotesReportados_.contains(chave)) {
                lotesReportados_ << chave;
                duplicados_ += T(i, "REFPRO").trimmed() + QStringLiteral(" - ") + T(i, "DESCRI") +
                               QStringLiteral(" Lote: (") + T(i, "NUMLOT") + QStringLiteral(")") +
                               QStringLiteral("\r\n");
            }
            lotesVistos_ << chave;
        }
        // One small SELECT for each open line, which Duracao joins with UNION ALL into the list of
        // products to look for. The text codes are quoted and the numeric ones go through int, so
        // each piece is complete SQL on its own.
        f_.ProdutosDuracao << QStringLiteral("SELECT %1 AS FILMAT, %2 AS CODMAT, %3 AS CODCOR, %4 AS CODTAM")
                                  .arg(QuotedStr(T(i, "FILMAT")), QuotedStr(T(i, "CODMAT")),
                                       QString::number(int(N(i, "CODCOR"))),
                                       QString::number(int(N(i, "CODTAM"))));
    }

    // the line's delivery forecast against the term of its delivery type
    void Previsao(TDataSet& i, const QString& tipo) {
        const TTipoEntrega* t = f_.FTiposEntrega.Localiza(tipo);
        // A type that is not in the list, or has no delivery term, has nothing to compare the
        // forecast with.
        if (!t || t->PrazoEntregaTexto.isEmpty()) return;
        // a line that came without its forecast (not typed in the grid) takes its type's now, rather
        // than asking a release for a date nobody gave
        if (Nulo(i, "ENTREG") && &i == &f_.dm.qr_Item) {
            f_.PreencheEntregaItem();
            // The call may leave the line in edit or may change nothing, so the post depends on
            // the state found.
            if (i.State() == TDataSetState::dsEdit || i.State() == TDataSetState::dsInsert) i.Post();
        }
        const QDateTime servidor = Servidor();
        QDate prevista;
        // A new document counts the term from the server's time. An existing one counts it from
        // PED_EM, and only while the server's date has not passed that day; afterwards prevista
        // stays invalid and the line is not questioned. So an old document saved again does not
        // ask for a release merely because time went by.
        if (f_.FNovoPedido)
            prevista = f_.ChecaPrevisao(tipo, servidor).date();
        else if (!Nulo(p_, "PED_EM") && servidor.date() <= Data(p_, "PED_EM").date())
            prevista = f_.ChecaPrevisao(tipo, Data(p_, "PED_EM")).date();
        if (prevista.isValid() && Data(i, "ENTREG").date() != prevista)
            PedeItem(101,
                     QStringLiteral("Item ") + T(i, "ORDITE") +
                         QStringLiteral(" está com previsão de entrega fora do prazo. Previsão para dia: ") +
                         DateToStr(prevista));
    }

    // 11. batches, stock, freight on pick-up, tax definitions
    void AposLinhas() {
        // Reported after the walk, before the stock is examined, so that the message names every
        // duplicated lot of the document.
        if (!duplicados_.trimmed().isEmpty())
            Recusa(QStringLiteral("Produtos com \"Lote Individualizado (DNA)\" não pode ser duplicado.\r\n") +
                   duplicados_);
        // The modes combine as bits: 1 for the ordinary check, with 4 added when there is a tint,
        // giving 5. lista_ goes along so that the requests already released are known there.
        f_.ValidaEstoquePedido(lista_, f_.FTemItemTinta ? 1 | 4 : 1);
        const int semEstoqueLote = Sessao ? Sessao->SemEstoqueLote : 0;
        if (semEstoqueLote == 2 || semEstoqueLote == 3) {
            // Mode 2 is a separate pass, made for settings 2 and 3 only. With 3 a text in the
            // answer blocks the document; with 2 this step refuses nothing.
            const auto lotes = f_.ValidaEstoquePedido(lista_, 2);
            if (semEstoqueLote == 3 && !lotes.Texto.isEmpty()) Recusa(lotes.Texto);
        }
        const QString tipo = P("TIPENT");
        if ((tipo == QLatin1String("0") || tipo == QLatin1String("3") || tipo == QLatin1String("1")) &&
            R4(PN("VLRFRE")) != 0 && todosRetira_) {
            Pagina(QStringLiteral("FichaDados"));
            Foco(QStringLiteral("ed_Frete"));
            Recusa(QStringLiteral("O frete não é cobrado neste tipo de entrega."));
        }
        if (!semImposto_.isEmpty()) {
            // The flag goes down before the exception, so the caller can tell a refusal over tax
            // definitions from the others.
            impostos_ = false;
            Recusa(
                QStringLiteral(
                    "                            ATENÇÃO:             \r\nNão há definição de impostos para "
                    "o(s) produto(s):") +
                semImposto_ + QStringLiteral("\r\n\r\nEste pedido não poderá ser resgatado pelo Checkout."));
        }
        if (!aliquotaZero_.isEmpty()) {
            impostos_ = false;
            Recusa(QStringLiteral("                            ATENÇÃO:             \r\nOs produtos: ") +
                   aliquotaZero_ +
                   QStringLiteral(
                       "\r\nsão tributados porém possuem alíquota 0 (ZERO) \r\nEste pedido não poderá ser "
                       "resgatado pelo Checkout."));
        }
    }

    // 12. additional services
    void ServicosAdicionais() {
        TDataSet& s = f_.dm.qr_SrvAdicionais;
        if (!s.Active() || s.IsEmpty()) return;
        QString proibidos, semSerie, imeiInvalido, semImei;
        // CLI_FLGTIP zero is taken as a natural person and any other value as a company, as in
        // Credito.
        const bool pessoa = PN("CLI_FLGTIP") == 0;
        {
            // The controls stay disabled only within this block, so they are working again when
            // the refusal is raised. The cursor is left on the first service.
            TControlesDesligados controles(s);
            for (s.First(); !s.Eof(); s.Next()) {
                const QString servico = QStringLiteral("\r\n- ") + T(s, "VALIDADE");
                const QString item = QStringLiteral(", ref. item ") + T(s, "NUMITE");
                const QString quem = T(s, "FLGPES");
                // Looks only at services with FLGEST "A". FLGPES "A" serves everyone, "F" natural
                // persons and "J" companies, so a company with an "F" service is reported.
                if (T(s, "FLGEST") == QLatin1String("A") && quem != QLatin1String("A") &&
                    ((pessoa && quem != QLatin1String("F")) || (!pessoa && quem != QLatin1String("J"))))
                    proibidos += servico + QStringLiteral(" no valor de ") +
                                 FormatFloat(QStringLiteral("R$ #,##0.00"), N(s, "VALSAD")) + item +
                                 QStringLiteral(", somente para ") + T(s, "DOM_FLGPES");
                // Unlike the test above, the serial number and the two IMEI tests apply to every
                // service on the list, whatever its state. One service may therefore appear in
                // several groups of the message.
                if (T(s, "NUMSER").trimmed().isEmpty()) semSerie += servico + item;
                if (!RegrasValidacao::ImeiValido(T(s, "CDIMEI")))
                    imeiInvalido += servico + item + QStringLiteral(". ") + QStringLiteral("Informado: ") +
                                    T(s, "CDIMEI");
                if (T(s, "OBIMEI") == QLatin1String("T") && T(s, "CDIMEI").trimmed().isEmpty())
                    semImei += servico + item;
            }
            s.First();
        }
        // All groups go into a single refusal, so the user can correct everything at once rather
        // than meet one failure per attempt.
        QString m;
        if (!proibidos.isEmpty())
            m += QStringLiteral("Os serviços adicionais abaixo não são permitidos para este cliente:") +
                 proibidos + QStringLiteral("\r\n\r\n");
        if (!semSerie.isEmpty())
            m += QStringLiteral("Os serviços adicionais abaixo estão sem Número de Série:") + semSerie +
                 QStringLiteral("\r\n\r\n");
        if (!imeiInvalido.isEmpty())
            m += QStringLiteral("Os serviços adicionais abaixo estão com Código IMEI inválido (informar "
                                "apenas números com "
                                "15, 16 ou 17 posições):") +
                 imeiInvalido + QStringLiteral("\r\n\r\n");
        if (!semImei.isEmpty())
            m += QStringLiteral("Os serviços adicionais abaixo devem ter o Código IMEI informado:") + semImei;
        if (!m.isEmpty()) Recusa(m);
    }

    // 12. the plan's limits
    void LimitesPlano() {
        RegrasValidacao::TLimitesPlano l;
        l.VLRTOT = PN("VLRTOT");
        // Limits left null become infinities, so they hold nobody back. The two plan dates instead
        // stay invalid when null.
        l.VLRMIN = Minimo(p_, "PLA_VLRMIN");
        l.VLRMAX = Maximo(p_, "PLA_VLRMAX");
        l.DATMIN = Data(p_, "PLA_DATMIN").date();
        l.DATMAX = Data(p_, "PLA_DATMAX").date();
        l.Hoje = Clock().Now().date();
        l.DATPRI = Data(p_, "DATPRI").date();
        l.PRAMIN = Minimo(p_, "PLA_PRAMIN");
        l.PRAMAX = Maximo(p_, "PLA_PRAMAX");
        l.PZOMIN = Minimo(p_, "PLA_PZOMIN");
        l.PZOMAX = Maximo(p_, "PLA_PZOMAX");
        l.PrazoMedio = f_.PrazoMedio();
        l.OS = Sessao && Sessao->Modulo == QLatin1String("S");
        // Each limit broken makes its own request, so a supervisor may release one and leave
        // another pending.
        for (const auto& r : RegrasValidacao::RequisicoesLimitesPlano(l))
            Pede(r.Codigo, r.Texto);
    }

    // 13. the customer's credit restrictions
    void Credito() {
        // Looks at what the customer would owe. Steps go from cheap to costly: the amount taken on
        // credit, the document number, the linked customers, the restrictions and only then the
        // tolerance, leaving at the first that settles the matter.
        const TTotalParcelas soma = f_.SomaParcelas();
        const bool hoje = Data(p_, "DATPRI").date() == Clock().Now().date();
        // the plan's means read once for both questions
        const auto meios = f_.dm.MeiosPlano(P("FILPGT"), P("CODPGT"));
        // The question about the current account is put only when the first instalment falls
        // today; on another date the flag is false without asking.
        const bool contaCorrente = hoje && TotaisPlano::VendaAPrazo(meios, true);
        const bool credito = TotaisPlano::VendaAPrazo(meios, false);
        bool tomado = false;
        // tomado comes back through the last argument and tells whether the sale takes credit at
        // all. A zero value, a card plan or a blank customer code also ends the check without any
        // request.
        const double valor =
            RegrasValidacao::ValorCredito(hoje, contaCorrente, credito, soma.Total, soma.SemPrimeira, tomado);
        if (P("CODCLI").trimmed().isEmpty() || valor == 0 || !tomado || cartao_) return;

        const QString documento = P("CLI_NUMDOC").trimmed();
        const bool empresa = PN("CLI_FLGTIP") != 0;
        // A company needs a document of exactly 14 characters; for a natural person any filled
        // number is accepted here. Without a usable one the restrictions cannot be looked up, so
        // request 13 takes their place, except for the consumer customer, who is let through.
        if (documento.isEmpty() || (empresa && documento.size() != 14)) {
            if (!Consumidor())
                Pede(13, QStringLiteral("Não foi possível testar restrições. CNPJ/CPF inválido."));
            return;
        }
        const bool vinculos = f_.RestricaoCliente(P("FILCLI"), P("CODCLI"));
        TdmAutorizacao& d = f_.dmAutorizacao();
        if (vinculos) {
            // A violation of this primary key while the links are written means that the chain of
            // linked customers came back to one already recorded, a cycle, and is turned into a
            // refusal the user can act on. Any other database error goes on unchanged.
            try {
                d.GravaVinculos(P("FILCLI"), P("CODCLI"));
            } catch (const Exception& e) {
                if (!e.Message.contains(AjustaCaixaIdentificador(QStringLiteral("PK_WVRES")))) throw;
                Foco(QStringLiteral("cb_CodCli"));
                Recusa(QStringLiteral("O cliente está com um vínculo financeiro cíclico\r\nVerificar em "
                                      "Principal->Parceiros->Cadastro->Financeiro->Vinculado a"));
            }
        }
        // Placed after the links are written, so a cycle among them is refused even when the
        // document has a line of type "6", which is excused from the restrictions themselves.
        if (apenasOrcamento_) return;
        const QStringList restricoes =
            d.Restricoes(empresa, vinculos, documento, P("FILCLI"), P("CODCLI"), valor);
        if (restricoes.isEmpty()) return;
        RegrasValidacao::TToleranciaCredito t;
        // The document's limit and debt come back through the two arguments. Together with the
        // user's own release limit and the configured tolerance they may cover the sale, and then
        // no restriction becomes a request.
        d.LimiteDocumento(documento, t.LIMITE, t.DIVIDA);
        t.Valor = valor;
        t.LIMCRE = d.LimiteLiberacao(Sessao->FilialUsuario, Sessao->CodigoUsuario);
        const auto tolerancia = d.Tolerancia();
        t.TIPTOL = tolerancia.TIPTOL;
        t.PERTOL = tolerancia.PERTOL;
        t.VALTOL = tolerancia.VALTOL;
        if (RegrasValidacao::CreditoLiberado(t)) return;
        // One request for each restriction, all with code 12. Their texts keep them apart, so a
        // new restriction is asked even when an older one has been released.
        for (const QString& r : restricoes)
            Pede(12, r);
    }

    // 13. products of the customer still lasting (pharmacy)
    void Duracao() {
        // ProdutosDuracao is filled by LinhaAberta, so it is empty when the document has no open
        // line with a product, and the IN list below would have no content.
        if (!(Sessao && Sessao->UsaFarmacia) || Consumidor() || f_.ProdutosDuracao.isEmpty()) return;
        TUniQuery& q = f_.dm.qrDuracao;
        q.Close();
        QString sql = q.SQL.Text();
        // Compares the four product columns as one row with the joined SELECTs, so a product
        // matches only when material, colour and size all agree.
        const QString lista = QStringLiteral("(IOR.FILMAT, IOR.CODMAT, IOR.CODCOR, IOR.CODTAM) IN (") +
                              f_.ProdutosDuracao.join(QStringLiteral("\r\n UNION ALL ")) +
                              QStringLiteral(")");
        // The query text holds this marker where the product condition goes. If it is not there
        // the check is left out, as the query would not be restricted to the products of the
        // document.
        const auto pos = sql.indexOf(QStringLiteral("COLUNASVIRTUAIS"), 0, Qt::CaseInsensitive);
        if (pos < 0) return;
        TUniQuery consulta;
        // The completed text runs in a query of its own, so qrDuracao keeps its marker for the
        // next run. Each row returned brings its message and product and becomes request 14.
        consulta.SetConnection(f_.Conexao());
        consulta.SQL.SetText(sql.replace(pos, int(qstrlen("COLUNASVIRTUAIS")), lista));
        consulta.ParamByName(QStringLiteral("FILIALCLI"))->SetAsString(P("FILCLI"));
        consulta.ParamByName(QStringLiteral("CODIGOCLI"))->SetAsString(P("CODCLI"));
        consulta.Open();
        for (consulta.First(); !consulta.Eof(); consulta.Next())
            f_.AdicionaErro(T(consulta, "MENSAGEM"), T(consulta, "FILMAT"), T(consulta, "CODMAT"),
                            N(consulta, "CODCOR"), N(consulta, "CODTAM"), 14, lista_);
    }

    // 13. special-order products sold with another delivery type
    void EncomendaOutroTipo() {
        if (f_.TemPermissao(369)) return;
        PorLinha(f_, [&](TDataSet& i) {
            // The text names no product, so the first line found is enough and the walk stops: one
            // request covers the whole document. Code 31 is also used for the reserve branch, and
            // the text tells them apart.
            if (T(i, "TIPENT") != QLatin1String("7") && T(i, "RGC_FLGENC") == QLatin1String("T")) {
                Pede(31, QStringLiteral(
                             "Usuário sem permissão para vender encomenda com outro tipo de entrega\r\n"
                             "Permissão: 369 - Autorizar vender encomenda com outro tipo de entrega"));
                return false;
            }
            return true;
        });
    }

    // 13. an invoiced document may only be reprinted
    void Faturado() {
        if (P("FLGEST") != QLatin1String("E")) return;
        // Appended directly because AdicionaErro ignores a document in this state. The list is
        // already open, as Prepara opened it in this same run. The row is not compared with
        // lista_, and its FLGEST_NOVO is left null, where an ordinary request has "P".
        TDataSet& a = f_.dmAutorizacao().qrAUT;
        a.Append();
        Define(a, QStringLiteral("COMPLE"), QStringLiteral("Orçamento somente para reimpressão."));
        Define(a, QStringLiteral("MODULO"), QStringLiteral("OR"));
        Define(a, QStringLiteral("TIPAUT"), 53);
        Define(a, QStringLiteral("FLGEST"), QStringLiteral("P"));
        Define(a, QStringLiteral("FLGEST_NOVO"), QVariant());
        a.Post();
    }
};

} // namespace

void TfrmOrder::CheckPedido(bool& DefinicaoImpostos) {
    // Returning normally means that nothing blocks the document, not that it is free of pending
    // matters: the requests made are waiting in dmAutorizacao().qrAUT. The validation object lives
    // for this call only, so no list or flag of one run leaks into the next.
    TValidacao(*this, DefinicaoImpostos).Executa();
}
