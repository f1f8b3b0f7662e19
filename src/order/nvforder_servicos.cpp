// The order screen's services: service products attached to a product line at a share of its value,
// the ISS and IRRF of service lines, withholdings as the document's discount and the discount shared
// over the service lines before the save; the task and the equipment of a service-order line, the
// comanda and the customer's credit balance; the additional services (warranty, insurance ...)
// offered per line, inserted one row per unit, kept within their limits, summed into VLRSAD and
// cancelled with their line or with the document. The calculations are the plain ones of
// NVURegrasServicos; the terms offered come from NVUSugestaoSrvAdicionais.

#include "order/NVUBuscasPedido.h"
#include "order/NVUConsultasCarga.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVURegrasServicos.h"
#include "order/NVUSugestaoSrvAdicionais.h"
#include "order/nvforder.h"

#include "business/Currency.h"
#include "business/NVUNorvelException.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUProximoCodigo.h"
#include "lookups/NVUBuscasProdutoPedido.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

namespace {

using EdicaoCampos::Define;
using EdicaoCampos::Edita;
using EdicaoCampos::Num;
using EdicaoCampos::Txt;

QString S(const char* c) {
    return QString::fromUtf8(c);
}
using EdicaoCampos::ComLinhas;
using EdicaoCampos::Editando;
using EdicaoCampos::N;
using EdicaoCampos::Nulo;
using EdicaoCampos::Posta;
using EdicaoCampos::T;
// Money is compared after rounding to two decimals, so amounts such as 10.001 and 10.00 count as
// equal and cause no needless write.
double R2(double v) {
    return ArredondaDecimais(v, 2);
}
// Four decimals are used for quantities, percentages and shares of a discount, where two would
// hide a real difference.
double R4(double v) {
    return ArredondaDecimais(v, 4);
}
// A column that the data set does not have is skipped, so a list may name fields that one of the
// queries does not bring.
void SomenteLeitura(TDataSet& ds, std::initializer_list<const char*> Campos, bool Sim) {
    for (const char* c : Campos)
        if (TField* f = ds.FindField(S(c))) f->ReadOnly = Sim;
}

const QString kAviso = QStringLiteral("Aviso");

// The current row of a data set, found again by its bookmark when the walk ends, also on failure.
class TPosicao {
  public:
    // The bookmark is taken here, so the object must be created before the walk moves the cursor.
    // Declared after TControlesDesligados, it is destroyed first, and the row is restored while
    // that guard is still in force.
    explicit TPosicao(TDataSet& ds) : ds_(ds), marca_(ds.GetBookmark()) {}
    ~TPosicao() {
        // The marked row may have been deleted, or the data set closed, during the walk. The
        // cursor is then left where it stands.
        if (ds_.Active() && ds_.BookmarkValid(marca_)) ds_.GotoBookmark(marca_);
    }
    // A copy would move the cursor a second time when it is destroyed.
    TPosicao(const TPosicao&) = delete;
    TPosicao& operator=(const TPosicao&) = delete;

  private:
    TDataSet& ds_;
    TBookmark marca_;
};

// The key of a service product: FILMAT (3 characters) followed by CODMAT.
void SeparaChave(const QString& Chave, QString& FilMat, QString& CodMat) {
    // For example, "00142" gives FILMAT "001" and CODMAT "42" filled with blanks on the left to 5
    // characters. The padding matters because Locate is given both values as a key.
    FilMat = Chave.left(3);
    CodMat = PreencheEsquerda(Chave.mid(3).trimmed(), QLatin1Char(' '), 5);
}

// The term columns of an additional service, written by the program only.
const std::initializer_list<const char*> kCamposTermo = {
    "VALSADORI", "PERSADORI", "CODSAD", "VALIDA", "TIPVAL",     "DATINI", "DATFIM", "VALIDADE",
    "FILPED",    "NUMPED",    "TIPPED", "FLGEST", "NUMITE",     "ACRMAX", "DESMIN", "PERIOF",
    "FILSAD",    "SEQSAD",    "VLRIOF", "FLGPES", "DOM_FLGPES", "OBIMEI"};

} // namespace

// ---- services attached to a product line ----

void TfrmOrder::AdicionaServicos(const QStringList& Chaves) {
    // Chaves holds the services wanted now and FServicosItem those the line had before. With A and
    // B before and B and C wanted, A is deleted, B is left as it is and C is appended.
    TPassosLog passos(dm.Log(), QStringLiteral("AdicionaServicos"));
    TDataSet& srv = dm.qr_Servicos;
    TDataSet& it = dm.qr_Item;
    // The earlier selection is emptied on every way out, early returns and exceptions included, so
    // it cannot be taken for that of the next line.
    struct TFim {
        TfrmOrder& f;
        ~TFim() { f.FServicosItem.clear(); }
    } fim{*this};
    if (!srv.Active())
        dm.AbreQueryServicos(CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("TIPPED")),
                             CampoPedido(QStringLiteral("NUMPED")));
    // SERITE ties a service to the NUMITE of its product line. A line with no number yet is looked
    // up as "0". The filter stays on after the method ends, so later walks over the services see
    // this line's rows until it is changed.
    const QString numite = Nulo(it, "NUMITE") ? QStringLiteral("0") : T(it, "NUMITE");
    srv.SetFilter(QStringLiteral("SERITE = '") + numite + QLatin1Char('\''));
    srv.SetFiltered(true);
    TControlesDesligados controles(srv);

    // An empty selection means that the line keeps no service. Delete moves on to the next row by
    // itself and the filter hides the services of other lines, so the loop simply runs until the
    // view is empty.
    if (Chaves.isEmpty()) {
        srv.First();
        while (!srv.IsEmpty())
            srv.Delete();
        return;
    }
    QStringList novas = Chaves;
    for (const QString& chave : FServicosItem) {
        // A key found in both lists is taken out of the new ones: its row exists already and keeps
        // its values.
        if (novas.removeAll(chave) > 0) continue;
        QString filmat, codmat;
        SeparaChave(chave, filmat, codmat);
        if (srv.Locate(QStringLiteral("FILMAT;CODMAT"), {filmat, codmat})) srv.Delete();
    }
    const TTabelaPreco tabela = TabelaUtilizada();
    const QString filial = FilialDocumento();
    for (const QString& chave : novas) {
        QString filmat, codmat;
        SeparaChave(chave, filmat, codmat);
        // This guards against a service already on the line and against a key given twice: the
        // second time round the row just posted is found.
        if (srv.Locate(QStringLiteral("FILMAT;CODMAT"), {filmat, codmat})) continue;
        dm.AbreQueryDetalhe(filial, tabela.Filial, tabela.Codigo, 0, CampoPedido(QStringLiteral("FILPGT")),
                            CampoPedido(QStringLiteral("CODPGT")), filmat, codmat, 0, 0, filial,
                            CampoPedido(QStringLiteral("EFAT_SIGEST")));
        const TDataSet& det = dm.qr_Detalhe;
        // A service for which the detail query brings no row is passed over without a message, and
        // the remaining ones are still added.
        if (det.IsEmpty()) continue;
        // PERSER is the percentage of the product line that the service costs. It has to be read
        // here, because qr_Detalhe is opened again for the next key.
        const double perser = N(det, "PERSER");
        srv.Append();
        Define(srv, "CODFIL", filial);
        Define(srv, "TIPPED", CampoPedido(QStringLiteral("TIPPED")));
        Define(srv, "NUMPED", CampoPedido(QStringLiteral("NUMPED")));
        // SERITE takes the number of the product line while NUMITE takes a fresh one from the
        // sequence, since a service is a line of its own that points to its parent.
        Define(srv, "SERITE", N(it, "NUMITE"));
        Define(srv, "NUMITE", SequenciaItem.Proximo());
        Define(srv, "ORDITE", SequenciaOrdem.Proximo());
        Define(srv, "FLGEST", T(it, "FLGEST"));
        Define(srv, "PROMOC", T(it, "PROMOC"));
        // These columns are copied when the detail query has them; a missing one leaves the new
        // row's field untouched.
        for (const char* c :
             {"FILMAT", "CODMAT", "CODCOR", "CODTAM", "DESMAT", "PERSER", "ESTOQUE", "QTDEST", "RESERV"})
            if (const TField* f = det.FindField(S(c))) Define(srv, c, f->Value());
        Define(srv, "FILRES", Obtem_FilRes(T(it, "TIPENT")));
        // The quantity is 1 whatever the product line's quantity.
        Define(srv, "QTDENT", 1.0);
        Define(srv, "QTDITE", 1.0);
        // Cost and prices are the same share of the product line's own figures. With a VLRITE of
        // 200.00 and a PERSER of 10, the service gets 200 / 100 * 10 = 20.00.
        Define(srv, "VLRCUS", N(it, "VLRCUS") / 100 * perser);
        Define(srv, "VLRENT", N(it, "VLRITE") / 100 * perser);
        Define(srv, "VLRITE", N(it, "VLRITE") / 100 * perser);
        Define(srv, "VLRPGT", N(it, "VLRPGT") / 100 * perser);
        Define(srv, "CODMUL", 0);
        Define(srv, "MONTAR", QStringLiteral("F"));
        Define(srv, "ATU_EM", Clock().Now());
        srv.Post();
    }
}

void TfrmOrder::bt_DelSrvClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_DelSrvClick"), QStringLiteral("1"));
    TDataSet& srv = dm.qr_Servicos;
    if (!ComLinhas(srv)) return;
    if (Mensagem(QStringLiteral("Excluir o serviço?"), QStringLiteral("Confirmação"), 3) == mrYes)
        srv.Delete();
}

void TfrmOrder::AjustaServicos(int NumItem, bool Ajustar) {
    GravaLogPedido(QStringLiteral("AjustaServicos"), QStringLiteral("1"));
    // With Ajustar false the call leaves nothing but its log entry.
    if (!Ajustar) return;
    TDataSet& it = dm.qr_Item;
    TDataSet& srv = dm.qr_Servicos;
    if (!it.Active() || !srv.Active()) return;
    // The product line becomes the current row if it was not already, and it stays current
    // afterwards. If no line has this number, the services are not touched.
    if (int(N(it, "NUMITE")) != NumItem && !it.Locate(QStringLiteral("NUMITE"), NumItem)) return;
    const double vlrite = N(it, "VLRITE"), vlrcus = N(it, "VLRCUS");
    TControlesDesligados controles(srv);
    // The loop does not test SERITE: it changes the rows the filter lets through, so the filter
    // must already be on the services of NumItem.
    for (srv.First(); !srv.Eof(); srv.Next()) {
        Edita(srv);
        // The value is worked out again from PERSER and the line's present price, not from the old
        // service value, so repeated calls do not build up rounding errors.
        Define(srv, "VLRITE", N(srv, "PERSER") * vlrite / 100);
        Define(srv, "VLRCUS", N(srv, "PERSER") * vlrcus / 100);
        srv.Post();
    }
    srv.First();
}

double TfrmOrder::SomaServicos() {
    GravaLogPedido(QStringLiteral("SomaServicos"), QStringLiteral("1"));
    TDataSet& srv = dm.qr_Servicos;
    if (!srv.Active()) return 0;
    // A pending edit is posted first, so that it is counted and not disturbed by the walk.
    Posta(srv);
    const bool filtrado = srv.Filtered();
    TControlesDesligados controles(srv);
    // The total covers the services of the whole document, so the filter on one product line is
    // lifted and then put back as it was found. The cursor ends on the first row, not on the one
    // it came from.
    srv.SetFiltered(false);
    Currency soma;
    // What is added up is the cost of the services, VLRCUS, not their selling value.
    for (srv.First(); !srv.Eof(); srv.Next())
        soma += Currency::FromDouble(N(srv, "VLRCUS"));
    srv.SetFiltered(filtrado);
    srv.First();
    return soma.ToDouble();
}

// ---- taxes and withholdings of service lines ----

void TfrmOrder::CalculaISSItem() {
    TDataSet& it = dm.qr_Item;
    // TIPPRO "1" marks a service line. Other lines carry no ISS here and are not even put into
    // edit.
    if (!ComLinhas(it) || T(it, "TIPPRO") != QLatin1String("1")) return;
    Edita(it);
    RegrasServicos::TISS l;
    l.SITISS = T(it, "SITISS");
    l.VLRITE = N(it, "VLRITE");
    l.PERREDISS = N(it, "PERREDISS");
    l.PERDEDISS = N(it, "PERDEDISS");
    l.VLRDEDISS = N(it, "VLRDEDISS");
    l.PERISS = N(it, "PERISS");
    RegrasServicos::CalculaISS(l);
    // With situation "I" the rates and deductions are cleared after the calculation, so the line
    // does not keep percentages that no longer apply to it.
    if (l.SITISS == QLatin1String("I")) {
        Define(it, "PERREDISS", 0.0);
        Define(it, "PERDEDISS", 0.0);
        Define(it, "VLRDEDISS", 0.0);
        Define(it, "PERISS", 0.0);
    }
    Define(it, "BASISS", l.BASISS);
    Define(it, "VLRISS", l.VLRISS);
    Define(it, "VLRISSRET", l.VLRISSRET);
    // The results are locked against typing, while the percentages and deductions they come from
    // are opened, so a change has to go through this calculation.
    SomenteLeitura(it, {"BASISS", "VLRISS", "VLRISSRET"}, true);
    SomenteLeitura(it, {"PERREDISS", "PERDEDISS", "VLRDEDISS", "PERISS"}, false);
}

void TfrmOrder::CalculaIRRFItem() {
    TDataSet& it = dm.qr_Item;
    if (!ComLinhas(it) || T(it, "TIPPRO") != QLatin1String("1")) return;
    // Both old values must be read before VLRIRRF is overwritten: the discount is adjusted from
    // the withholding it already contained to the new one. Reading them later would compare the
    // new value with itself.
    const double irrfAnterior = N(it, "VLRIRRF"), desratAnterior = N(it, "DESRAT");
    const double irrf = RegrasServicos::CalculaIRRF(N(it, "PERIRRF"), N(it, "BASIRRF"));
    Edita(it);
    Define(it, "VLRIRRF", irrf);
    if (FAplIrrfComoDescOrd)
        Define(it, "DESRAT", RegrasServicos::DescontoComIRRF(desratAnterior, irrfAnterior, irrf));
}

void TfrmOrder::IgualaValoresItem() {
    TDataSet& it = dm.qr_Item;
    if (!ComLinhas(it)) return;
    Edita(it);
    // The value is passed on as a QVariant, just as it is in VLRITE, without going through a
    // number. The OLD_ columns receive it too, so they agree with the current price.
    const QVariant valor = it.FieldByName(QStringLiteral("VLRITE"))->Value();
    for (const char* c : {"VLRENT", "OLD_VLRITE2", "OLD_VLRCUS", "VLRCUS", "PRECOV", "PRECOP", "VLRPGT"})
        Define(it, c, valor);
}

// Cancelled lines withhold nothing: their withholdings never become discount.
double TfrmOrder::TotalRetencoes() {
    TDataSet& it = dm.qr_Item;
    if (!ComLinhas(it)) return 0;
    // The line being edited is posted so that its latest withholdings enter the total and the walk
    // can leave the row.
    Posta(it);
    TControlesDesligados controles(it);
    TPosicao posicao(it);
    std::vector<double> valores;
    for (it.First(); !it.Eof(); it.Next()) {
        if (T(it, "FLGEST") == QLatin1String("C")) continue;
        // Each tax counts only under its own flag. With both set, a line with an INSS of 11.00 and
        // an IRRF of 1.50 adds 12.50; with neither, the list stays empty.
        if (FAplInssComoDescOrd) valores.push_back(N(it, "VLRINSS"));
        if (FAplIrrfComoDescOrd) valores.push_back(N(it, "VLRIRRF"));
    }
    return RegrasServicos::Soma(valores);
}

void TfrmOrder::AplicaRetencoesComoDesconto() {
    // The INSS flag decides whether the method runs at all. With the IRRF flag alone the
    // document's discount is not touched here, and IRRF reaches the line's DESRAT through
    // CalculaIRRFItem.
    if (!FAplInssComoDescOrd || !dm.qr_Pedido.Active()) return;
    const double total = TotalRetencoes();
    TDataSet& cab = dm.qr_Pedido;
    Edita(cab);
    // The discount is replaced, not added to, so calling this again does not count the
    // withholdings twice. A total of zero or less clears it.
    Define(cab, "VLRDES_DESC", total > 0 ? total : 0.0);
    // The flag is set before the exit handler of the discount field is run, as if the user had
    // just left that field with the new value.
    FRecalcularPlano = true;
    ed_DescontoExit(QStringLiteral("ed_Desconto"));
}

void TfrmOrder::RateiaDescontoServicos() {
    const QString situacao = CampoPedido(QStringLiteral("FLGEST"));
    TDataSet& it = dm.qr_Item;
    // Documents in state "E" or "C" keep the shares they have.
    if (situacao == QLatin1String("E") || situacao == QLatin1String("C") || !ComLinhas(it)) return;
    try {
        Posta(it);
        TControlesDesligados controles(it);
        TPosicao posicao(it);
        std::vector<RegrasServicos::TLinhaRateio> linhas;
        // Products and cancelled lines are collected too, although they receive no share: the
        // second walk matches rows to results by position, so each row needs an entry here.
        for (it.First(); !it.Eof(); it.Next())
            linhas.push_back({N(it, "QTDITE"), N(it, "VLRITE"), N(it, "ISEICM"),
                              T(it, "TIPPRO") == QLatin1String("1"), T(it, "FLGEST") == QLatin1String("C")});
        const std::vector<double> partes = RegrasServicos::RateiaDesconto(linhas, N(dm.qr_Pedido, "VLRDES"));
        // No shares means there is nothing to write, and the tax fields are never unlocked.
        if (partes.empty()) return;
        // The guard is created before the fields are unlocked, so they are locked again even when
        // a Define or a Post fails halfway through the lines.
        struct TBloqueio {
            TfrmOrder& f;
            TDataSet& it;
            ~TBloqueio() { f.BloqueiaCamposImpostos(&it, true); }
        } bloqueio{*this, it};
        BloqueiaCamposImpostos(&it, false);
        size_t i = 0;
        // This walk must meet the rows in the same order as the first one, because i is the only
        // link between a row and its share.
        for (it.First(); !it.Eof(); it.Next(), ++i) {
            if (!linhas[i].Servico || linhas[i].Cancelada) continue;
            // A line whose share is unchanged to four decimals is not edited, which spares a post
            // and whatever hangs on it.
            if (R4(N(it, "DESRAT")) == R4(partes[i])) continue;
            Edita(it);
            Define(it, "DESRAT", partes[i]);
            it.Post();
        }
    } catch (const std::exception& e) {
        // By the time the error gets here the guards have already locked the fields, restored the
        // row and released the controls. Lines posted before the failure keep their new share.
        throw TNorvelException(QStringLiteral("Ocorreu um erro ao ratear o valor entre os serviços: ") +
                               QString::fromUtf8(e.what()));
    }
}

// ---- service-order tasks, equipment, comanda and balance ----

void TfrmOrder::InsereTarefa() {
    GravaLogPedido(QStringLiteral("InsereTarefa: "), QStringLiteral("1"));
    TDataSet& tar = dm.qr_Tarefas;
    // The task query must have been opened beforehand, otherwise nothing is inserted. The
    // configuration query, in contrast, is opened on demand.
    if (!tar.Active()) return;
    const TDataSet& cab = dm.qr_Pedido;
    const TDataSet& it = dm.qr_Item;
    TDataSet& cfg = dm.qr_CFG;
    if (!cfg.Active()) cfg.Open();
    // These values are gathered from the document and its current line for TextoTarefa, which
    // writes the description from them. Some of them also go straight into the task's columns.
    RegrasServicos::TDadosTarefa d;
    d.CODFIL = T(cab, "CODFIL");
    d.NUMPED = T(cab, "NUMPED");
    d.CODEQP = T(it, "CODEQP");
    d.SEREQP = T(it, "SEREQP");
    d.DESEQP = T(it, "DESEQP");
    d.REFPRO = T(it, "REFPRO");
    d.DESMAT = T(it, "DESMAT");
    d.FILCLI = T(cab, "FILCLI");
    d.CODCLI = T(cab, "CODCLI");
    d.NOMCLI = T(cab, "NOMCLI");
    d.ENDERE = T(cab, "EENT_ENDERE");
    d.COMPLE = T(cab, "EENT_COMPLE");
    d.BAIRRO = T(cab, "EENT_BAIRRO");
    d.NOMCID = T(cab, "EENT_NOMCID");
    d.SIGEST = T(cab, "EENT_SIGEST");
    d.CODDDD = T(cab, "EENT_CODDDD");
    d.NUMFON = T(cab, "EENT_NUMFON");
    auto zeroSeVazio = [&](const char* c) {
        const QString v = T(it, c).trimmed();
        return v.isEmpty() ? QStringLiteral("0") : v;
    };
    bool achou = false;
    // The technician is looked up by the name held in TECEQP, before the row is appended, so a
    // lookup that fails leaves no half-filled task behind.
    const TUsuarioAutorizacao tecnico = dmAutorizacao().LocalizaUsuario(T(it, "TECEQP"), achou);
    tar.Append();
    // CODFIL is the branch the user is working in and FILPED that of the document; the two may
    // differ. Without a session both are the document's.
    Define(tar, "CODFIL", Sessao ? Sessao->FilialAtual : d.CODFIL);
    Define(tar, "FILPED", d.CODFIL);
    Define(tar, "TIPPED", T(cab, "TIPPED"));
    Define(tar, "NUMPED", d.NUMPED);
    Define(tar, "ITEPED", N(it, "NUMITE"));
    Define(tar, "FILPRJ", T(cfg, "FILPRJ"));
    Define(tar, "SEQPRJ", cfg.FieldByName(QStringLiteral("SEQPRJ"))->Value());
    // An unknown or inactive technician is not made responsible: the two columns are left unset
    // and the task is still created.
    if (achou && tecnico.Ativo) {
        Define(tar, "FILRES", tecnico.FILUSU);
        Define(tar, "CODRES", tecnico.CODUSU);
    }
    if (Sessao) {
        Define(tar, "FILTST", Sessao->FilialUsuario);
        Define(tar, "CODTST", Sessao->CodigoUsuario);
        Define(tar, "FILREG", Sessao->FilialUsuario);
        Define(tar, "CODREG", Sessao->CodigoUsuario);
    }
    // The time is asked of the server through the connection, so it does not depend on the
    // workstation's clock.
    Define(tar, "DATREG", DataHoraServidor(Conexao()));
    Define(tar, "PRIORI", 2);
    Define(tar, "PRICLI", 2);
    for (const char* c : {"MODULO", "CLATAR", "TIPTAR", "CONCLU", "TARREA", "TSTPRE", "TSTREA"})
        Define(tar, c, 0);
    Define(tar, "FATURA", QStringLiteral("D"));
    Define(tar, "TIPCWS", QStringLiteral("A"));
    Define(tar, "VERSAO", QStringLiteral("OS"));
    Define(tar, "TARPRE", zeroSeVazio("TARPRE"));
    Define(tar, "COBRAR", zeroSeVazio("COBRAR"));
    Define(tar, "FILCLI", d.FILCLI);
    Define(tar, "CODCLI", d.CODCLI);
    Define(tar, "FLGSIT", it.FieldByName(QStringLiteral("FLGSIT"))->Value());
    Define(tar, "DESTAR", QStringLiteral("Ordem de Serviço ") + d.CODFIL + QLatin1Char('/') + d.NUMPED);
    // The row is left in insert mode: posting it, or giving it up, is up to the caller.
    Define(tar, "TAREFA", RegrasServicos::TextoTarefa(d));
}

void TfrmOrder::InsereEquipamento(const QString& Codigo, bool Limpar) {
    GravaLogPedido(QStringLiteral("InsereEquipamento: ") + Codigo, QStringLiteral("1"));
    TDataSet& it = dm.qr_Item;
    // The equipment columns of the line are cleared together, so that no part of an earlier
    // equipment stays behind.
    auto limpa = [&] {
        Edita(it);
        for (const char* c : {"FILEQP", "SEQEQP", "SEREQP", "CODEQP", "DESEQP", "TECEQP", "FLGSIT"})
            Define(it, c, QVariant());
    };
    if (Limpar) {
        limpa();
        return;
    }
    TUniQuery& eqp = dm.qrEquip;
    QString filial, sequencia;
    // The lambda reads filial and sequencia by reference, so the same code opens the typed
    // equipment first and, later, the one picked in the search.
    auto abre = [&] {
        eqp.Close();
        eqp.ParamByName(QStringLiteral("CODFIL"))->SetAsString(filial);
        eqp.ParamByName(QStringLiteral("SEQUEN"))->SetAsString(sequencia);
        eqp.Open();
    };
    if (!Codigo.trimmed().isEmpty()) {
        // The code is 3 characters of branch, one separator and the sequence. For example,
        // "001/25" gives "001" and "25" filled with blanks to 10 characters. The character at
        // position 3 is skipped whatever it is.
        filial = Codigo.left(3);
        sequencia = PreencheEsquerda(Codigo.mid(4).trimmed(), QLatin1Char(' '), 10);
        abre();
    }
    // An empty code, or one that matches nothing, leads to the search. The document's customer is
    // set as the selected partner just for that time and cleared straight afterwards, so it does
    // not linger for other searches.
    if (!eqp.Active() || eqp.IsEmpty()) {
        eqp.Close();
        DefineParceiroSelecionado(CampoPedido(QStringLiteral("FILCLI")),
                                  CampoPedido(QStringLiteral("CODCLI")));
        auto& busca = BuscasProdutoPedido().LocalizaEquipamento;
        QString f, s;
        // If no search has been registered, this counts as nothing chosen.
        const bool escolheu = busca && busca(f, s);
        DefineParceiroSelecionado(QString(), QString());
        if (escolheu) {
            filial = f;
            sequencia = s;
            abre();
        }
    }
    // From here on the query is closed on every exit, so the next call cannot mistake this
    // equipment for the result of its own code.
    struct TFecha {
        TDataSet& q;
        ~TFecha() { q.Close(); }
    } fecha{eqp};
    // Nothing was found or chosen, so the line keeps the equipment it had.
    if (!eqp.Active() || eqp.IsEmpty()) return;
    const QString filcli = CampoPedido(QStringLiteral("FILCLI")),
                  codcli = CampoPedido(QStringLiteral("CODCLI"));
    // The check applies only when the document already has a customer; without one, any equipment
    // is accepted and brings its customer along. Both sides are trimmed, so blank padding does not
    // count as a difference.
    if (!(filcli + codcli).trimmed().isEmpty() &&
        (filcli.trimmed() != T(eqp, "FILCLI").trimmed() || codcli.trimmed() != T(eqp, "CODCLI").trimmed())) {
        Mensagem(QStringLiteral("O equipamento informado não pertence ao cliente da Ordem de Serviço."),
                 kAviso, 1);
        limpa();
        return;
    }
    const QString tecnico = T(eqp, "APEUSU").trimmed();
    Edita(it);
    Define(it, "FILEQP", filial);
    Define(it, "SEQEQP", sequencia);
    Define(it, "SEREQP", T(eqp, "SEREQP"));
    Define(it, "CODEQP", T(eqp, "CODEQP"));
    Define(it, "DESEQP", T(eqp, "DESEQP"));
    // Equipment without a technician of its own gets the user of the session.
    Define(it, "TECEQP", tecnico.isEmpty() && Sessao ? Sessao->ApelidoUsuario : tecnico);
    // the line's situation is a task situation code (TD_SIT); a flag that is not one leaves it empty
    bool situacao = false;
    const QVariant aberta = eqp.FieldByName(QStringLiteral("FLGABE"))->Value();
    // The conversion is only a test and its number is dropped. A flag of "2" is stored as it came,
    // while "A" leaves FLGSIT null.
    aberta.toString().trimmed().toInt(&situacao);
    Define(it, "FLGSIT", situacao ? aberta : QVariant());
    // The customer follows the equipment, and both customer fields are then disabled so that the
    // document cannot move to someone else while the line holds it.
    AtualizaParceiro(T(eqp, "FILCLI"), T(eqp, "CODCLI"));
    Tela.Habilita(QStringLiteral("cb_FilCli"), false);
    Tela.Habilita(QStringLiteral("cb_CodCli"), false);
}

void TfrmOrder::cdEquipamentoExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cdEquipamentoExit"), QStringLiteral("1"));
    // Leaving a read-only field must neither clear the line nor open the search.
    if (Tela.SomenteLeitura(QStringLiteral("cdEquipamento"))) return;
    const QString texto = Tela.Texto(QStringLiteral("cdEquipamento"));
    if (texto.trimmed().isEmpty())
        InsereEquipamento(QString(), true);
    else
        InsereEquipamento(texto, false);
}

QString TfrmOrder::ExisteComanda(const QString& CodFil, const QString& TipPed, const QString& NumBlo) {
    GravaLogPedido(QStringLiteral("ExisteComanda "), QStringLiteral("1"));
    return TConsultasCarga(Conexao()).DocumentoDaComanda(CodFil, TipPed, NumBlo);
}

// The limit registered for the document number (TV_RES_001), else the customer's own, less the
// debt; 0 for a number no customer has.
double TfrmOrder::SaldoCliente(const QString& NumeroDocumento) {
    GravaLogPedido(QStringLiteral("SaldoCliente"), QStringLiteral("1"));
    // The left join keeps a customer who has no row in TV_RES_001. With an own limit of 1000, a
    // registered limit of 1500 and a debt of 200, the balance is 1300; without that row it is 1000
    // - 0 = 1000.
    auto q = AbreConsulta(
        Conexao(),
        {QStringLiteral("SELECT COALESCE(RES.LIMITE, INT.LIMITE) - COALESCE(RES.DIVIDA, 0) AS SALDO"),
         QStringLiteral("  FROM (SELECT CLI.VALOR1 AS LIMITE, CLI.NUMDOC"),
         QStringLiteral("          FROM TT_CLI CLI"),
         QStringLiteral("         WHERE CLI.NUMDOC = :NUMDOC) INT"),
         QStringLiteral("  LEFT JOIN TV_RES_001 RES ON INT.NUMDOC = RES.NUMDOC")},
        {{QStringLiteral("NUMDOC"), NumeroDocumento}});
    return q->IsEmpty() ? 0 : N(*q, "SALDO");
}

void TfrmOrder::edHorCobKeyPress(QChar& Key) {
    GravaLogPedido(QStringLiteral("edHorCobKeyPress: ") + Key, QStringLiteral("1"));
    // Digits and the colon of a time are let through, and so are backspace (8) and an already
    // cancelled key (0).
    if (Key.isDigit() || Key == QLatin1Char(':') || Key == QChar(8) || Key == QChar(0)) return;
    Dialogs().Beep();
    // Setting the key to 0 swallows it, so the character never reaches the field.
    Key = QChar(0);
}

// ---- additional services ----

void TfrmOrder::AbreQuerySrvAdicionais() {
    TDataSet& sav = dm.qr_SrvAdicionais;
    // The query is closed and the new filter text set while filtering is off; it is switched on
    // once the rows of this document are loaded.
    sav.Close();
    sav.SetFiltered(false);
    sav.SetFilter(FiltroSrvAdicionaisSomados());
    dm.AbreQuerySrvAdicionais(CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("TIPPED")),
                              CampoPedido(QStringLiteral("NUMPED")));
    sav.SetFiltered(true);
    for (const char* c : {"VALSAD", "VALSADORI", "VLRIOF"})
        FormataCampoNumerico(sav.FindField(S(c)), 12, 2);
    for (const char* c : {"PERSADORI", "PERIOF"})
        FormataCampoNumerico(sav.FindField(S(c)), 5, 2);
    for (int i = 0; i < sav.FieldCount(); ++i) {
        TField* f = sav.Fields(i);
        const QString nome = f->FieldName.toUpper();
        static const QStringList leitura = {QStringLiteral("VALIDADE"),   QStringLiteral("VALSADORI"),
                                            QStringLiteral("PERSADORI"),  QStringLiteral("NUMSEQ"),
                                            QStringLiteral("FLGEST"),     QStringLiteral("NUMITE"),
                                            QStringLiteral("PERIOF"),     QStringLiteral("FLGPES"),
                                            QStringLiteral("DOM_FLGPES"), QStringLiteral("VLRIOF")};
        // The value is open only to users with permission 363. The listed columns are locked for
        // everyone, and a column in neither case is made editable.
        if (nome == QLatin1String("VALSAD"))
            f->ReadOnly = !TemPermissao(363);
        else
            f->ReadOnly = leitura.contains(nome);
    }
    HabilitaCancelaSrvAdicional();
}

bool TfrmOrder::SugereSrvAdicionaisItem() {
    TDataSet& it = dm.qr_Item;
    if (!ComLinhas(it) || T(it, "FLGEST") == QLatin1String("C")) return true;
    // Lines without a quantity, and orders typed in wholesale mode, are not offered services.
    if (R4(N(it, "QTDITE")) <= 0 || FDigitacaoAtacado) return true;
    TSugestaoSrvAdicionais sugestao(Conexao());
    const TGradeServico grade{T(it, "FILMAT"), T(it, "CODMAT"), int(N(it, "CODCOR")), int(N(it, "CODTAM"))};
    if (!sugestao.ExisteSugestao(grade)) return true;
    sugestao.Carrega(grade, N(it, "QTDITE"));
    // False tells the button that the line has no terms to show. A line that was skipped or a
    // dialog that was cancelled returns true, so the user gets no message for it.
    if (sugestao.Termos().empty()) return false;
    auto& dialogo = DialogoSrvAdicionais();
    // With no dialog registered the terms are loaded but nothing is inserted.
    if (dialogo && dialogo(sugestao)) {
        const std::vector<TTermoSrvAdicional> escolhidos = sugestao.Escolhidos();
        if (!escolhidos.empty()) InsereServicosAdicionais(escolhidos);
    }
    return true;
}

void TfrmOrder::bt_SrvAdicionalClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_SrvAdicionalClick"), QStringLiteral("1"));
    if (!SugereSrvAdicionaisItem())
        Mensagem(QStringLiteral("Item não possui serviço adicional vinculado."), QStringLiteral("Informação"),
                 2);
}

void TfrmOrder::ProtegeCamposSrvAdicionais(bool SomenteLeitura_) {
    // These columns are normally locked, so code that writes a new row opens them first and locks
    // them again before posting.
    SomenteLeitura(dm.qr_SrvAdicionais, kCamposTermo, SomenteLeitura_);
}

void TfrmOrder::InsereServicosAdicionais(const std::vector<TTermoSrvAdicional>& Registros) {
    const QString nome = QStringLiteral("InsereServicosAdicionais");
    GravaLogPedido(nome, QStringLiteral("1"));
    TDataSet& sav = dm.qr_SrvAdicionais;
    TDataSet& it = dm.qr_Item;
    if (!sav.Active()) AbreQuerySrvAdicionais();
    // This runs on every exit. It matters most for percentage services, whose rows are posted
    // below without a value: RecalculaSrvAdicionais gives them one from the line's price and then
    // adds up the document again.
    struct TFim {
        TfrmOrder& f;
        ~TFim() {
            f.GravaLogPedido(QStringLiteral("InsereServicosAdicionais"), QStringLiteral("4"));
            f.SomaSrvAdicionais();
            f.RecalculaSrvAdicionais(false);
            f.GravaLogPedido(QStringLiteral("InsereServicosAdicionais"), QStringLiteral("5"));
        }
    } fim{*this};
    if (!Registros.empty()) GravaLogPedido(nome, QStringLiteral("2"));
    const int numite = int(N(it, "NUMITE"));
    const bool alteraValor = TemPermissao(363);
    for (const TTermoSrvAdicional& r : Registros) {
        // Only an open row ("A") of the same kind raises the question. A refusal skips this
        // service and goes on with the next; a yes cancels the old rows before the new ones go in,
        // so the two sets do not add up.
        if (sav.Locate(QStringLiteral("NUMITE;FLGEST;CODSAD"), {numite, QStringLiteral("A"), r.CODSAD})) {
            if (Mensagem(QStringLiteral("Item já possui ") + r.DESSAD.trimmed() +
                             QStringLiteral(". Deseja sobrescrever?"),
                         kAviso, 3) != mrYes)
                continue;
            GravaLogPedido(nome, QStringLiteral("3"));
            CancelaSrvAdicionalItem(numite, QString::number(r.CODSAD));
        }
        // One row is written per unit, each with the full unit value: 3 units at 50.00 make three
        // rows of 50.00, which allows each its own serial number and IMEI.
        for (int u = 0; u < r.QTDSAD; ++u) {
            sav.Append();
            ProtegeCamposSrvAdicionais(false);
            Define(sav, "VALSADORI", r.VALSAD);
            Define(sav, "PERSADORI", r.PERSAD);
            Define(sav, "CODSAD", r.CODSAD);
            Define(sav, "VALIDA", r.VALIDA);
            Define(sav, "TIPVAL", r.TIPVAL);
            Define(sav, "DATINI", r.DATINI);
            Define(sav, "DATFIM", r.DATFIM);
            Define(sav, "VALIDADE", r.DESSAD + QStringLiteral(" - ") + r.VALIDADE);
            Define(sav, "ACRMAX", r.ACRMAX);
            Define(sav, "DESMIN", r.DESMIN);
            Define(sav, "PERIOF", r.PERIOF);
            Define(sav, "FILSAD", r.CODFIL);
            Define(sav, "SEQSAD", PreencheEsquerda(r.SEQUEN.trimmed(), QLatin1Char(' '), 10));
            Define(sav, "PERCOM_DSAD", r.PERCOM_DSAD);
            Define(sav, "FLGEST", QStringLiteral("A"));
            // SOMTOT "T" keeps the row in the filtered view; cancelling it later sets "F".
            Define(sav, "SOMTOT", QStringLiteral("T"));
            Define(sav, "CODFIL", CampoPedido(QStringLiteral("CODFIL")));
            Define(sav, "FILPED", CampoPedido(QStringLiteral("CODFIL")));
            Define(sav, "NUMPED", CampoPedido(QStringLiteral("NUMPED")));
            Define(sav, "TIPPED", CampoPedido(QStringLiteral("TIPPED")));
            Define(sav, "NUMITE", numite);
            Define(sav, "CODSEG", r.CODSEG);
            // Empty texts are stored as null, not as empty strings.
            Define(sav, "FLGPES", r.FLGPES.isEmpty() ? QVariant() : QVariant(r.FLGPES));
            Define(sav, "DOM_FLGPES", r.DOM_FLGPES.isEmpty() ? QVariant() : QVariant(r.DOM_FLGPES));
            Define(sav, "OBIMEI", r.OBIMEI.isEmpty() ? QVariant() : QVariant(r.OBIMEI));
            ProtegeCamposSrvAdicionais(true);
            // A null percentage means a service with a fixed price, whose value is known now.
            // ULT_VALSAD starts equal to it, as the value to go back to if a later edit is
            // refused.
            if (r.PERSAD.isNull()) {
                const double valor = r.VALSAD.isNull() ? 0 : r.VALSAD.toDouble();
                Define(sav, "VALSAD", valor);
                Define(sav, "ULT_VALSAD", valor);
                if (R4(r.PERIOF) > 0) Define(sav, "VLRIOF", RegrasServicos::IOFContido(valor, r.PERIOF));
            }
            if (TField* f = sav.FindField(QStringLiteral("VALSAD"))) f->ReadOnly = !alteraValor;
            // For a percentage service VALSAD has not been worked out yet, so this commission is
            // provisional; the recalculation at the end replaces it.
            Define(sav, "VLRCOM", RegrasServicos::Comissao(N(sav, "VALSAD"), r.PERCOM_DSAD));
            sav.Post();
        }
    }
    GravaLogPedido(nome, QStringLiteral("6"));
}

void TfrmOrder::RecalculaSrvAdicionais(bool Todos) {
    GravaLogPedido(QStringLiteral("RecalculaSrvAdicionais"), QStringLiteral("1"));
    TDataSet& sav = dm.qr_SrvAdicionais;
    TDataSet& it = dm.qr_Item;
    // Declared first, this guard is destroyed last: the sum runs once the row is restored and the
    // controls are released. It also runs when there are no rows left, so VLRSAD drops after the
    // last service is deleted.
    struct TFim {
        TfrmOrder& f;
        ~TFim() { f.SomaSrvAdicionais(); }
    } fim{*this};
    if (!ComLinhas(sav) || !it.Active()) return;
    Posta(sav);
    const int atual = int(N(it, "NUMITE"));
    TControlesDesligados controles(sav);
    TPosicao posicao(sav);
    for (sav.First(); !sav.Eof(); sav.Next()) {
        const int numite = int(N(sav, "NUMITE"));
        if (!Todos && numite != atual) continue;
        // Services with a fixed price do not follow the line's price.
        if (Nulo(sav, "PERSADORI")) continue;
        QVariant vlrent = it.Lookup(QStringLiteral("NUMITE"), {numite}, QStringLiteral("VLRENT"));
        // For the current line the price is read straight from the row, which includes an edit not
        // yet posted; a Lookup over the rows need not show it.
        if (numite == atual) vlrent = N(it, "VLRENT");
        const double valor =
            RegrasServicos::ValorPercentual(vlrent.isNull() ? 0 : vlrent.toDouble(), N(sav, "PERSADORI"));
        Edita(sav);
        // Both columns move together, so that a recalculated value is also the one restored after
        // a refused edit.
        Define(sav, "VALSAD", valor);
        Define(sav, "ULT_VALSAD", valor);
        if (R4(N(sav, "PERIOF")) > 0)
            Define(sav, "VLRIOF", RegrasServicos::IOFContido(valor, N(sav, "PERIOF")));
        Define(sav, "VLRCOM", RegrasServicos::Comissao(valor, N(sav, "PERCOM_DSAD")));
        sav.Post();
    }
}

// Edit of a service row's value: an invoiced row refuses it; a value past the limits of its kind
// goes back to the last one accepted.
void TfrmOrder::gd_SrvAdicionaisFieldChanged(TField* Field) {
    TDataSet& sav = dm.qr_SrvAdicionais;
    if (!Field || !ComLinhas(sav)) return;
    // Whatever happens below, the value column ends up locked or open according to permission 363.
    struct TProtege {
        TfrmOrder& f;
        TDataSet& sav;
        ~TProtege() {
            if (TField* v = sav.FindField(QStringLiteral("VALSAD"))) v->ReadOnly = !f.TemPermissao(363);
        }
    } protege{*this, sav};
    if (T(sav, "FLGEST") == QLatin1String("F")) {
        Mensagem(QStringLiteral("Não é permitido alterar um serviço adicional Faturado/Vendido."), kAviso, 1);
        // Cancel drops the whole pending edit of the row, not just the field that was changed.
        sav.Cancel();
        return;
    }
    if (Field->FieldName.toUpper() != QLatin1String("VALSAD")) return;
    const double valor = N(sav, "VALSAD");
    // Returns true when the value is past the limits around Base. The user is then told why, and
    // VALSAD goes back to ULT_VALSAD, the last value accepted.
    auto recusa = [&](double Base) {
        const QString aviso = RegrasServicos::ConfereLimites(valor, Base, N(sav, "ACRMAX"), N(sav, "DESMIN"));
        if (aviso.isEmpty()) return false;
        Mensagem(aviso, kAviso, 1);
        Edita(sav);
        Define(sav, "VALSAD", sav.FieldByName(QStringLiteral("ULT_VALSAD"))->Value());
        return true;
    };
    if (!Nulo(sav, "PERSADORI")) {
        const QVariant v =
            dm.qr_Item.Lookup(QStringLiteral("NUMITE"), {N(sav, "NUMITE")}, QStringLiteral("VLRENT"));
        const double vlrent = v.isNull() ? 0 : v.toDouble();
        // The base is the service's share of the line's price: a VLRENT of 1000 and a PERSADORI of
        // 12 give 120. If either is zero, the line's price itself is used.
        double base = vlrent;
        if (R4(vlrent) != 0 && R4(N(sav, "PERSADORI")) != 0) base = vlrent * N(sav, "PERSADORI") / 100;
        if (recusa(base)) return;
    }
    // A row that has an original value is checked against it as well, so a row with both must pass
    // both tests.
    if (!Nulo(sav, "VALSADORI") && recusa(N(sav, "VALSADORI"))) return;
    Edita(sav);
    if (R4(N(sav, "PERIOF")) > 0) Define(sav, "VLRIOF", RegrasServicos::IOFContido(valor, N(sav, "PERIOF")));
    if (R4(N(sav, "PERCOM_DSAD")) > 0)
        Define(sav, "VLRCOM", RegrasServicos::Comissao(valor, N(sav, "PERCOM_DSAD")));
    // The sum also completes the acceptance: it posts the row and copies the new VALSAD to
    // ULT_VALSAD. It therefore has to come after the limit checks.
    SomaSrvAdicionais();
}

void TfrmOrder::SomaSrvAdicionais() {
    GravaLogPedido(QStringLiteral("SomaSrvAdicionais"), QStringLiteral("1"));
    TDataSet& sav = dm.qr_SrvAdicionais;
    TDataSet& cab = dm.qr_Pedido;
    if (!sav.Active() || !cab.Active()) return;
    // Posting ends the edit, so its state is remembered here and the row is put back into edit
    // below, letting the user go on typing.
    const bool editava = Editando(sav);
    Posta(sav);
    Currency soma;
    {
        // The inner block makes the cursor return to its row before the edit is reopened;
        // otherwise the edit would open wherever the walk ended.
        TControlesDesligados controles(sav);
        TPosicao posicao(sav);
        for (sav.First(); !sav.Eof(); sav.Next()) {
            if (T(sav, "FLGEST") == QLatin1String("C")) continue;
            // A value that changed since the last sum becomes the accepted one here. No limits are
            // tested at this point.
            if (R2(N(sav, "VALSAD")) != R2(N(sav, "ULT_VALSAD"))) {
                Edita(sav);
                Define(sav, "ULT_VALSAD", sav.FieldByName(QStringLiteral("VALSAD"))->Value());
                sav.Post();
            }
            soma += Currency::FromDouble(N(sav, "VALSAD"));
        }
    }
    if (editava && !sav.IsEmpty()) sav.Edit();
    // An unchanged total stops here, so the document is not put into edit and the payment plan is
    // not calculated again for nothing.
    if (R2(soma.ToDouble()) == R2(N(cab, "VLRSAD"))) return;
    Edita(cab);
    Define(cab, "VLRSAD", soma.ToDouble());
    UpdateFooterSrvAdicionais();
    FRecalcularPlano = true;
    CalculaPlano();
}

void TfrmOrder::UpdateFooterSrvAdicionais() {
    GravaLogPedido(QStringLiteral("UpdateFooterSrvAdicionais"), QStringLiteral("1"));
    if (!dm.qr_Pedido.Active()) return;
    // The footer shows VLRSAD as stored in the document and adds up nothing itself, so it must be
    // refreshed after that field is written.
    Tela.DefineRodape(QStringLiteral("gd_SrvAdicionais"), QStringLiteral("VALSAD"),
                      FormatFloat(QStringLiteral("#,##0.00"), N(dm.qr_Pedido, "VLRSAD")));
}

void TfrmOrder::CancelaLinhaSrvAdicional() {
    TDataSet& sav = dm.qr_SrvAdicionais;
    Edita(sav);
    Define(sav, "FLGEST", QStringLiteral("C"));
    Define(sav, "SOMTOT", QStringLiteral("F"));
    sav.Post();
}

void TfrmOrder::CancelaSrvAdicionalItem(int NumItem, const QString& CodSad) {
    const QString nome = QStringLiteral("CancelaSrvAdicionalItem");
    GravaLogPedido(nome, QStringLiteral("1"));
    TDataSet& sav = dm.qr_SrvAdicionais;
    if (!sav.Active()) return;
    Posta(sav);
    TControlesDesligados controles(sav);
    // A blank CodSad means every kind of service on the line; otherwise only the given kind is
    // cancelled.
    const bool porTipo = !CodSad.trimmed().isEmpty();
    const int codsad = CodSad.trimmed().toInt();
    // rows never saved go away
    for (sav.First(); !sav.Eof();) {
        if (int(N(sav, "NUMITE")) == NumItem && T(sav, "OLD_FLGEST").isEmpty() &&
            (!porTipo || int(N(sav, "CODSAD")) == codsad))
            sav.Delete();
        else
            sav.Next();
    }
    // saved rows are cancelled; they leave the view with SOMTOT "F"
    for (sav.First(); !sav.Eof();) {
        if (int(N(sav, "NUMITE")) == NumItem && T(sav, "FLGEST") != QLatin1String("C") &&
            (!porTipo || int(N(sav, "CODSAD")) == codsad)) {
            // If the cancelled row drops out of the filter at once, the cursor is already on the
            // next row and calling Next would skip it. An unchanged count means the row is still
            // there and has to be stepped over.
            const int antes = sav.RecordCount();
            CancelaLinhaSrvAdicional();
            if (sav.RecordCount() == antes) sav.Next();
        } else {
            sav.Next();
        }
    }
    // a posted row keeps its place in the view: the filter is applied again so the cancelled rows
    // (SOMTOT "F") leave it
    if (sav.Filtered()) {
        sav.SetFiltered(false);
        sav.SetFiltered(true);
    }
    sav.First();
    GravaLogPedido(nome, QStringLiteral("2"));
}

void TfrmOrder::CancelaSrvAdicionaisPedido() {
    GravaLogPedido(QStringLiteral("CancelaSrvAdicionaisPedido"), QStringLiteral("1"));
    TDataSet& sav = dm.qr_SrvAdicionais;
    if (!sav.Active()) return;
    Posta(sav);
    TControlesDesligados controles(sav);
    for (sav.First(); !sav.Eof();) {
        if (T(sav, "OLD_FLGEST").isEmpty()) {
            sav.Delete();
            continue;
        }
        if (T(sav, "FLGEST") != QLatin1String("C")) {
            Edita(sav);
            Define(sav, "FLGEST", QStringLiteral("C"));
            // Unlike a cancelled line, a cancelled document keeps SOMTOT at "T", so its services
            // stay in view, marked as cancelled. That is also why the loop can simply go on to the
            // next row.
            Define(sav, "SOMTOT", QStringLiteral("T"));
            sav.Post();
        }
        sav.Next();
    }
    sav.First();
}

void TfrmOrder::HabilitaCancelaSrvAdicional() {
    const TDataSet& sav = dm.qr_SrvAdicionais;
    // Only an open service can be cancelled by the button; with no rows it is disabled.
    Tela.Habilita(QStringLiteral("bt_ExcluirSrvAdicional"),
                  ComLinhas(sav) && T(sav, "FLGEST") == QLatin1String("A"));
}

void TfrmOrder::bt_ExcluirSrvAdicionalClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_ExcluirSrvAdicionalClick"), QStringLiteral("1"));
    TDataSet& sav = dm.qr_SrvAdicionais;
    struct TFim {
        TfrmOrder& f;
        ~TFim() { f.SomaSrvAdicionais(); }
    } fim{*this};
    if (!ComLinhas(sav)) return;
    // The cancelling goes by line and kind, not by row: if a service was inserted as three units,
    // choosing one of them cancels all three.
    CancelaSrvAdicionalItem(int(N(sav, "NUMITE")), T(sav, "CODSAD"));
}

namespace {
// A field of the services at a grid row (-1: the current row), as text.
QString ValorSrvAdicional(const TDataSet& sav, const char* Campo, int Linha) {
    const TField* f = sav.FindField(QLatin1String(Campo));
    if (!f) return QString();
    // ValueAt reads another row without moving the cursor, which painting the grid must not do.
    const QVariant v = Linha < 0 ? f->Value() : sav.ValueAt(Linha, f);
    return v.isNull() ? QString() : v.toString();
}
} // namespace

void TfrmOrder::gd_SrvAdicionaisCalcCellColors(TField* Field, bool /*Destacada*/, TColor& Fundo,
                                               TColor& Fonte, int Linha) {
    const TDataSet& sav = dm.qr_SrvAdicionais;
    Fonte = clBlack;
    if (!ComLinhas(sav) || !Field) {
        Fundo = clBtnFace;
        return;
    }
    const QString nome = Field->FieldName.toUpper();
    const bool aberto = ValorSrvAdicional(sav, "FLGEST", Linha) == QLatin1String("A");
    // These columns are coloured by the state of the row being painted. Field->ReadOnly would not
    // do, since it belongs to the whole column and follows the current row; it serves for the
    // remaining columns.
    if (nome == QLatin1String("VALSAD"))
        Fundo = aberto && TemPermissao(363) ? clWindow : clBtnFace;
    else if (nome == QLatin1String("NUMSER") || nome == QLatin1String("OBSERV") ||
             nome == QLatin1String("CDIMEI"))
        Fundo = aberto ? clWindow : clBtnFace;
    else
        Fundo = Field->ReadOnly ? clBtnFace : clWindow;
}

// On a row that is no longer open the serial number, IMEI, observation and value are kept; on an
// open row the value is the user's only with permission 363.
void TfrmOrder::gd_SrvAdicionaisCellChanged(const QString& /*Sender*/) {
    TDataSet& sav = dm.qr_SrvAdicionais;
    if (!ComLinhas(sav)) return;
    const bool aberto = T(sav, "FLGEST") == QLatin1String("A");
    // ReadOnly applies to the column in all rows, so it has to be set again each time the current
    // row changes, which gd_SrvAdicionaisRowChanged sees to.
    SomenteLeitura(sav, {"NUMSER", "CDIMEI", "OBSERV"}, !aberto);
    SomenteLeitura(sav, {"VALSAD"}, !aberto || !TemPermissao(363));
}

void TfrmOrder::gd_SrvAdicionaisRowChanged(const QString& Sender) {
    HabilitaCancelaSrvAdicional();
    gd_SrvAdicionaisCellChanged(Sender);
}

int TfrmOrder::gd_SrvAdicionaisDrawDataCell(TField* Field, int Linha) {
    const TDataSet& sav = dm.qr_SrvAdicionais;
    if (!Field || !ComLinhas(sav) || Field->FieldName.toUpper() != QLatin1String("FLGEST")) return -1;
    // The state is taken from the row being drawn, not from the current one. Other columns and
    // unknown states give -1.
    const QString estado = ValorSrvAdicional(sav, "FLGEST", Linha);
    if (estado == QLatin1String("A")) return 24;
    if (estado == QLatin1String("F")) return 55;
    if (estado == QLatin1String("C")) return 9;
    return -1;
}
