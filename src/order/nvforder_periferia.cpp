// The order screen's periphery: gift-list items and the link of a line to its list item, the
// delivery date a new line takes from its delivery type, the consumer-sale test, the lines'
// notes, the exempt-entity notice, the header's discount and freight values, and the pharmacy
// data of a line (doctor, prescription, duration). The product suggestion and the wholesale grid
// are in nvforder_sugestao.cpp and nvforder_atacado.cpp.

#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUProximoCodigo.h"
#include "order/NVUCamposPedido.h"
#include "order/NVUDialogosPeriferia.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVUFarmaciaPedido.h"
#include "lookups/NVUListasPedido.h"
#include "order/nvforder.h"
#include "platform/Graphics.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

using namespace CamposPedido;

namespace {

const QString kAvisoTitulo = QStringLiteral("Aviso");

// A list item chosen in the gift-list search.
struct TItemLista {
    QString Referencia, FilIli, SeqIli, NumIli;
    double Quantidade = 1;
};

// A chosen list item as the gift-list search hands it over; an entry it cannot read gives no
// reference. A quantity of 0 takes 1.
TItemLista LeItemLista(const QString& Entrada) {
    TItemLista r;
    TItemListaEscolhido e;
    if (!ListasPedido::LeItemLista(Entrada, e)) {
        r.Referencia.clear();
        return r;
    }
    r.Referencia = e.RefPro.trimmed();
    r.FilIli = e.CodFil.trimmed();
    r.SeqIli = PreencheEsquerda(e.Sequen.trimmed(), QLatin1Char(' '), 10);
    r.NumIli = QString::number(e.NumIte.trimmed().toInt());
    r.Quantidade = e.Quantidade > 0 ? e.Quantidade : 1;
    return r;
}

// What the question about an unlinked line calls the product: the grade's description, else the
// product's with its ESPMAT text.
QString DescricaoLinha(const TDataSet& it) {
    const QString grade = Texto(it, "DESGRA");
    if (!grade.trimmed().isEmpty()) return grade;
    return Texto(it, "DESMAT") + QStringLiteral(" ") + Texto(it, "ESPMAT");
}

} // namespace

// The customer of the header is the consumer-sale customer of the configuration (exact text,
// blanks included); false while the configuration is closed.
bool TfrmOrder::EhVendaConsumidor() {
    if (!dm.qr_CFG.Active() || CampoPedido(QStringLiteral("FILCLI")).isEmpty()) return false;
    return CampoPedido(QStringLiteral("FILCLI")) ==
               dm.qr_CFG.FieldByName(QStringLiteral("VC_FILCLI"))->AsString() &&
           CampoPedido(QStringLiteral("CODCLI")) ==
               dm.qr_CFG.FieldByName(QStringLiteral("VC_CODCLI"))->AsString();
}

// A line of a product with a delivery type and no delivery date takes the forecast of its type:
// from the server's clock on a new document, from the document's date on a stored one dated
// today or later. A type without lead time leaves the line alone.
void TfrmOrder::PreencheEntregaItem() {
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    TField* entrega = it.FindField(QStringLiteral("ENTREG"));
    TField* referencia = it.FindField(QStringLiteral("REFPRO"));
    TField* tipo = it.FindField(QStringLiteral("TIPENT"));
    if (!entrega || !referencia || !tipo || referencia->IsNull() || !entrega->IsNull() ||
        tipo->AsString().trimmed().isEmpty())
        return;
    const QDateTime servidor = DataHoraServidor(Conexao());
    QDateTime previsao = ChecaPrevisao(tipo->AsString(), servidor);
    if (!PrevisaoPeloTipoEntrega) return;
    if (!FNovoPedido) {
        TField* pedEm = dm.qr_Pedido.FindField(QStringLiteral("PED_EM"));
        if (!pedEm || pedEm->IsNull() || servidor.date() > pedEm->AsDateTime().date()) return;
        previsao = ChecaPrevisao(tipo->AsString(), pedEm->AsDateTime());
    }
    TControlesDesligados controles(it);
    EdicaoCampos::Edita(it);
    EdicaoCampos::Define(it, "ENTREG", QDateTime(previsao.date(), QTime(0, 0)));
}

// The notes of the lines not cancelled, one paragraph each, in the read-only summary of the
// general tab; a note that is only blanks or formatting gives none.
void TfrmOrder::PreencheObservacoesItens() {
    TPassosLog passos(dm.Log(), QStringLiteral("PreencheObservacoesItens"));
    passos.Passo(QStringLiteral("1"));
    TDataSet& it = dm.qr_Item;
    QString resumo;
    if (it.Active()) {
        it.CheckBrowseMode();
        const TBookmark marca = it.GetBookmark();
        TControlesDesligados controles(it);
        struct TVolta {
            TDataSet& it;
            const TBookmark& marca;
            ~TVolta() {
                if (it.BookmarkValid(marca)) it.GotoBookmark(marca);
            }
        } volta{it, marca};
        passos.Passo(QStringLiteral("2"));
        for (it.First(); !it.Eof(); it.Next()) {
            if (Texto(it, "FLGEST") == QLatin1String("C")) continue;
            const QString nota = RTFParaTexto(Texto(it, "OBSERV_ITEM")).trimmed();
            if (nota.isEmpty()) continue;
            resumo += QStringLiteral("Item ") + Texto(it, "ORDITE") + QStringLiteral(" (ref. ") +
                      Texto(it, "REFPRO") + QStringLiteral(" - ") + Texto(it, "DESMAT") +
                      QStringLiteral("):\r\n") + nota + QStringLiteral("\r\n");
        }
        passos.Passo(QStringLiteral("3"));
    }
    Tela.DefineTexto(QStringLiteral("re_ObservacoesItensGeral"), resumo);
    passos.Passo(QStringLiteral("4"));
}

// A customer that is an ICMS-exempt entity (legal person, entity, exempt) delivered in the
// store's state is announced in the customer box; any other customer clears the notice.
void TfrmOrder::ChecaEntidade() {
    GravaLogPedido(QStringLiteral("ChecaEntidade"), QStringLiteral("1"));
    const TDataSet& cli = dm.qr_Cliente;
    if (!cli.Active()) return;
    const QString uf = Texto(dm.qr_Endereco, "SIGEST");
    const bool isenta =
        Texto(cli, "FLGTIP") == QLatin1String("2") && Texto(cli, "DETTIP") == QLatin1String("E") &&
        Texto(cli, "ENTISE") == QLatin1String("T") && !uf.isEmpty() && uf == Texto(dm.qr_fil, "UFLOJA");
    EntidadeIsentaICMS = isenta;
    const QString rotulo = QStringLiteral("lb_spc");
    Tela.DefineTexto(rotulo, isenta ? QStringLiteral("Entidade com Isenção de ICMS")
                                    : QStringLiteral("Registro no \"SPC\""));
    Tela.DefineCorFonte(rotulo, isenta ? clBlue : clRed);
    Tela.Mostra(rotulo, isenta);
}

// The header's signed discount (surcharge minus discount), freight, discount-print flag and,
// when the total box holds a value, the total.
void TfrmOrder::AtualizaCamposOrc() {
    GravaLogPedido(QStringLiteral("AtualizaCamposOrc"), QStringLiteral("1"));
    TDataSet& cab = dm.qr_Pedido;
    if (!cab.Active()) return;
    try {
        auto valor = [&](const char* campo) { return ArredondaDecimais(Numero(cab, campo), 4); };
        const double desconto = valor("VLRDES_DESC");
        const double acrescimo = valor("VLRDES_ACRE");
        const double frete = valor("VLRFRE");
        TField* total = cab.FindField(QStringLiteral("VLRTOTPAR"));
        const bool temTotal = total && !total->AsString().trimmed().isEmpty();
        const double vlrTotal = temTotal ? ArredondaDecimais(total->AsFloat(), 4) : 0;
        const QString emides =
            Texto(cab, "EMIDES") == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("F");
        Edita(cab);
        Define(cab, QStringLiteral("VLRDES"), ArredondaDecimais(acrescimo - desconto, 4));
        Define(cab, QStringLiteral("VLRFRE"), frete);
        Define(cab, QStringLiteral("EMIDES"), emides);
        if (temTotal) Define(cab, QStringLiteral("VLRTOT"), vlrTotal);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Erro: %1 em %2").arg(e.Message, QStringLiteral("AtualizaCamposOrc")));
    }
}

// Days the medicine of the current line lasts, from its packages and dosage; a dosage that gives
// no daily use leaves the duration as it was.
void TfrmOrder::CalculaDuracaoDoRemedio(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("CalculaDuracaoDoRemedio"), QStringLiteral("1"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty() || !it.FindField(QStringLiteral("DIADUR"))) return;
    FarmaciaPedido::TDosagem d;
    d.Pacotes = Numero(it, "QTDITE");
    d.Conteudo = Numero(it, "QTDEMB");
    d.Aplica = Numero(it, "APLICA");
    d.Conversao = Numero(it, "CONAPL");
    d.Repete = Numero(it, "REPETE");
    d.Periodo = Texto(it, "PERIOD").trimmed();
    const std::optional<int> dias = FarmaciaPedido::Duracao(d);
    if (!dias) return;
    Edita(it);
    Define(it, QStringLiteral("DIADUR"), *dias);
}

// The last valid moment of a stored prescription under the configured validity (no validity:
// its own date).
QDateTime TfrmOrder::DataMaximaReceita(const QString& Filial, const QString& Sequencia) {
    GravaLogPedido(QStringLiteral("DataMaximaReceita"), QStringLiteral("1"));
    const int dias = dm.qr_CFG.Active() ? Numero(dm.qr_CFG, "MAXDIAREC") : 0;
    return FarmaciaPedido::DataMaximaReceita(Conexao(), dias, Filial, Sequencia);
}

// ---- gift lists ----

int TfrmOrder::ExisteItemSemListaPresente(const QString& Referencia) {
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return 0;
    it.CheckBrowseMode();
    const TBookmark marca = it.GetBookmark();
    TControlesDesligados controles(it);
    int achada = 0;
    for (it.First(); !it.Eof() && achada == 0; it.Next())
        if (Texto(it, "REFPRO") == Referencia && Texto(it, "FLGEST") != QLatin1String("C") &&
            Texto(it, "FILILI").trimmed().isEmpty())
            achada = it.FieldByName(QStringLiteral("NUMITE"))->AsInteger();
    if (it.BookmarkValid(marca)) it.GotoBookmark(marca);
    return achada;
}

// The current line's link to a gift-list item (Marca false: no link); the line is being edited.
void TfrmOrder::MarcaItemListaPresente(bool Marca, const QString& FilIli, const QString& SeqIli,
                                       const QString& NumIli) {
    GravaLogPedido(QStringLiteral("MarcaItemListaPresente"), QStringLiteral("1"));
    TDataSet& it = dm.qr_Item;
    TCampoAlteradoDesligado desligado(*this);
    Define(it, QStringLiteral("ITEM_PRESENTE"), Marca ? QStringLiteral("T") : QStringLiteral("F"));
    // an empty link is stored as none, so the line reads back as not linked
    auto texto = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    Define(it, QStringLiteral("FILILI"), texto(FilIli));
    Define(it, QStringLiteral("SEQILI"), texto(SeqIli));
    Define(it, QStringLiteral("NUMILI"), texto(NumIli));
}

// At least one gift list exists; a failing look-up answers false.
bool TfrmOrder::UsaListaPresente() {
    try {
        auto q = LeituraListaPresente();
        q->Open();
        return !q->Eof();
    } catch (const std::exception&) {
        return false;
    }
}

std::unique_ptr<TQuery> TfrmOrder::LeituraListaPresente() {
    return CriaConsulta(Conexao(), MontaSQLPrimeiros(QStringLiteral("CODFIL, SEQUEN"),
                                                     {QStringLiteral("SELECT CODFIL, SEQUEN FROM TT_LIS")},
                                                     QStringLiteral("CODFIL, SEQUEN"), 1));
}

// The items chosen in the gift-list search become lines linked to their list items; a product
// already on an unlinked line may link that line instead.
void TfrmOrder::btnInserirItemListaPresenteClick(const QString& Sender) {
    GravaLogPedido(QStringLiteral("btnInserirItemListaPresenteClick"), QStringLiteral("1"));
    TDataSet& it = dm.qr_Item;
    const TTabelaPreco tabela = TabelaUtilizada();
    const auto& busca = DialogosPeriferia().SelecionaItensLista;
    const QStringList escolhidos = busca ? busca() : QStringList();
    if (escolhidos.isEmpty()) {
        GravaLogPedido(QStringLiteral("btnInserirItemListaPresenteClick"), QStringLiteral("2"));
        return;
    }
    for (const QString& entrada : escolhidos) {
        const TItemLista item = LeItemLista(entrada);
        if (item.Referencia.isEmpty()) continue;
        if (const int numite = ExisteItemSemListaPresente(item.Referencia)) {
            it.CheckBrowseMode();
            it.Locate(QStringLiteral("NUMITE"), numite);
            const QString texto =
                QStringLiteral("Produto ") + item.Referencia + QStringLiteral(" - ") + DescricaoLinha(it) +
                QStringLiteral("\r\n já foi adicionado anteriormente. Deseja vincular ao item da "
                               "lista de presente selecionado?\r\n\r\nATENÇÃO: Caso opte por "
                               "não vincular será criado um novo item.");
            if (Mensagem(texto, kAvisoTitulo, 3) == 6) {
                Edita(it);
                MarcaItemListaPresente(true, item.FilIli, item.SeqIli, item.NumIli);
                it.Post();
                continue;
            }
        }
        it.Append();
        if (NumeroPedidoPendente) {
            PreencheNumPed();
            NumeroPedidoPendente = false;
        }
        IniciaItem();
        if (!AtualizaGridItens(item.Referencia, QString(), QString(), 0, 0, tabela.Filial, tabela.Codigo,
                               item.Quantidade, false, 0, 0, 0, QString(), QString(), QString(), QString(),
                               QString(), item.FilIli, item.SeqIli, item.NumIli))
            continue;
        if (Texto(it, "USALOT") == QLatin1String("T") && Texto(it, "TIPENT") != QLatin1String("7")) {
            db_NUMLOTCustomDlg(Sender.isEmpty() ? QStringLiteral("btnInserirItemListaPresente") : Sender);
            {
                TCampoAlteradoDesligado desligado(*this);
                AtualizaPrecoItemAtual(true);
            }
            bool repetida = false;
            CalculeTotal(QString(), repetida);
        }
        PreencheEntregaItem();
    }
    if (it.Active() && !it.IsEmpty()) {
        CalculaPlano();
        FPedidoAlterado = true;
        CalculaImpostosComTotais(&dm.qr_Pedido, &it, true, &dm.qr_Plano);
    }
    Tela.DefineTexto(QStringLiteral("edReferencia"), QString());
    GravaLogPedido(QStringLiteral("btnInserirItemListaPresenteClick"), QStringLiteral("2"));
}

// ---- doctor and prescription of a pharmacy line ----

// The doctor chosen in the doctors' search goes on the current line; a cancelled search (or one
// that gives no registry number) leaves the line's doctor alone.
void TfrmOrder::dbCODCRMCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("dbCODCRMCustomDlg"), QStringLiteral("1"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active()) return;
    Edita(it);
    const auto& busca = DialogosPeriferia().LocalizaMedico;
    TMedicoEscolhido medico;
    if (!busca || !busca(medico) || medico.CODCRM.trimmed().isEmpty()) return;
    Define(it, QStringLiteral("CODCRM"), medico.CODCRM);
    Define(it, QStringLiteral("NOMDOU"), medico.NOMDOU);
    Define(it, QStringLiteral("FILDOU"), medico.CODFIL);
    Define(it, QStringLiteral("SEQDOU"), medico.SEQUEN);
}

// The prescription typed on the current line: another line's with the same number is copied;
// otherwise the prescription register finds (or registers) it, and one past its validity is
// refused and cleared.
void TfrmOrder::dbNUMRCTCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("dbNUMRCTCustomDlg"), QStringLiteral("1"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    static const char* const kCampos[] = {"NUMRCT", "FILRCT", "SEQRCT", "NOMPAC"};
    const QString numero = Tela.Texto(QStringLiteral("dbNUMRCT"));
    const int atual = it.FieldByName(QStringLiteral("NUMITE"))->AsInteger();
    TCampoAlteradoDesligado desligado(*this);
    // another line of the document with the same number
    if (!numero.trimmed().isEmpty()) {
        std::vector<QVariant> copia;
        it.CheckBrowseMode();
        {
            const TBookmark marca = it.GetBookmark();
            TControlesDesligados controles(it);
            for (it.First(); !it.Eof(); it.Next()) {
                if (it.FieldByName(QStringLiteral("NUMITE"))->AsInteger() == atual ||
                    Texto(it, "NUMRCT") != numero)
                    continue;
                for (const char* c : kCampos)
                    copia.push_back(it.FieldByName(QLatin1String(c))->Value());
                break;
            }
            if (it.BookmarkValid(marca)) it.GotoBookmark(marca);
        }
        if (!copia.empty()) {
            Edita(it);
            for (size_t i = 0; i < copia.size(); ++i)
                Define(it, QLatin1String(kCampos[i]), copia[i]);
            return;
        }
    }
    const bool retida =
        FarmaciaPedido::ExigeReceitaRetida(Conexao(), Texto(it, "FILMAT"), Texto(it, "CODMAT"));
    Edita(it);
    const auto& registro = DialogosPeriferia().LocalizaReceita;
    const TReceitaEscolhida receita = registro ? registro(retida, numero) : TReceitaEscolhida{};
    const bool achou = !receita.FILRCT.trimmed().isEmpty() && !receita.SEQRCT.trimmed().isEmpty() &&
                       receita.FILRCT != QLatin1String("xxx") && receita.SEQRCT != QLatin1String("xxx");
    auto limpa = [&] {
        for (const char* c : kCampos)
            Define(it, QLatin1String(c), QVariant());
    };
    if (!achou) {
        limpa();
        return;
    }
    Define(it, QStringLiteral("NUMRCT"), receita.NUMRCT.isEmpty() ? numero : receita.NUMRCT);
    Define(it, QStringLiteral("FILRCT"), receita.FILRCT);
    Define(it, QStringLiteral("SEQRCT"), receita.SEQRCT);
    Define(it, QStringLiteral("NOMPAC"), receita.NOMPAC);
    if (DataHoraServidor(Conexao()) > DataMaximaReceita(receita.FILRCT, receita.SEQRCT)) {
        Mensagem(QStringLiteral("A receita informada já passou da data máxima válida."), kAvisoTitulo, 1);
        limpa();
    }
}
