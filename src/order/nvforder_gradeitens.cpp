// The order screen's item grid: the colours and icons of its cells, what its columns allow as
// the current cell moves, the payment type of service lines, the marking of lines and the
// replication of a column to the marked ones, the remembered line around loops over all lines,
// and the warning of different delivery and billing states. The tables are plain rules in
// NVUGradeItens; this file reads the lines into them.

#include "order/NVUCamposPedido.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVUGradeItens.h"
#include "order/NVULogPedido.h"
#include "order/nvforder.h"

#include "foundation/NVUMensagens.h"
#include "platform/Dialogs.h"
#include "shell/NVUSessao.h"

#include <cmath>
#include <functional>
#include <optional>

namespace {

const char* const kGrade = "gd_Item";

using CamposPedido::Texto;
using EdicaoCampos::Define;

// A line of the grid: the current one (Linha -1) or the row Linha of the visible rows.
GradeItens::TLinhaGrade LeLinha(const TfrmOrder& f, int Linha) {
    const TDataSet& it = f.dm.qr_Item;
    // Reads one column either from the current record or from a visible row, chosen by the sign of
    // Linha. A column missing from the statement gives a null value, which becomes an empty text,
    // 0 or false in the result instead of an error.
    auto valor = [&](const char* nome) -> QVariant {
        const TField* c = it.FindField(QLatin1String(nome));
        if (!c) return QVariant();
        return Linha < 0 ? c->Value() : it.ValueAt(Linha, c);
    };
    auto texto = [&](const char* nome) {
        const QVariant v = valor(nome);
        return v.isNull() ? QString() : v.toString();
    };
    GradeItens::TLinhaGrade l;
    l.FLGEST = texto("FLGEST");
    l.TIPENT = texto("TIPENT");
    l.TIPPRO = texto("TIPPRO");
    l.PROMOC = texto("PROMOC");
    l.REFPRO = texto("REFPRO");
    l.USALOT = texto("USALOT");
    l.SITISS = texto("SITISS");
    l.FLGSER = texto("FLGSER");
    l.TIPPGT = texto("TIPPGT");
    l.ITEM_PRESENTE = texto("ITEM_PRESENTE");
    l.QTDITE = valor("QTDITE").toDouble();
    l.CODMUL = valor("CODMUL").toInt();
    // These two go by null, not by blank text: a TIPPGT holding an empty text would count as a
    // payment type. This is why cbTipPgtCloseUp writes a null when the type is removed.
    l.ComCarga = !valor("CHVROM").isNull();
    l.ComTipoPagamento = !valor("TIPPGT").isNull();
    const QVariant recebeu = valor("RECEBEU_ENCOMENDA");
    l.EncomendaRecebida = !recebeu.isNull() && (recebeu.toString() == QLatin1String("T") || recebeu.toBool());
    const TTipoEntrega* t = f.FTiposEntrega.Localiza(l.TIPENT);
    // A delivery type that is not in the table counts as one that does not set the branch.
    l.FilialPeloTipoEntrega = t && t->EntregaFilial != 0;
    return l;
}

GradeItens::TDocumentoGrade LeDocumento(const TfrmOrder& f) {
    GradeItens::TDocumentoGrade d;
    d.LinhasBloqueadas = f.PedidoFechadoPrecos();
    d.FLGEST = f.CampoPedido(QStringLiteral("FLGEST"));
    d.FLGBON = f.CampoPedido(QStringLiteral("FLGBON"));
    // True for a saved document of type S; one still being created is left out.
    d.DavOsExistente = !f.FNovoPedido && f.Tela.Valor(QStringLiteral("cbTipOrc")) == QLatin1String("S");
    // Without a session, or without the two columns below, the document keeps the defaults of
    // TDocumentoGrade.
    if (TSessao* s = Sessao) {
        d.UsaPAPHOTO = s->UsaPAPHOTO;
        d.CorFundoCodMul = s->CorFundoCodMul;
        d.CorLetraCodMul = s->CorLetraCodMul;
    }
    if (const TField* c = f.dm.qr_Item.FindField(QStringLiteral("ISEICM"))) d.ISEICMVisivel = c->Visible;
    if (const TField* c = f.dm.qr_Item.FindField(QStringLiteral("TIPPGT")))
        d.TIPPGTSomenteLeitura = c->ReadOnly;
    return d;
}

// Sets the read-only mark of the grid's columns that Somente answers for.
void ColunasSomenteLeitura(ITelaPedido& Tela,
                           const std::function<std::optional<bool>(const QString&)>& Somente) {
    // Each column is one text with parts separated by tabs: the name first, the read-only mark
    // fourth. A column given as just NUMLOT and answered true is filled up to four parts: NUMLOT,
    // two empty ones and T.
    QStringList linhas = Tela.Colunas(QLatin1String(kGrade));
    bool mudou = false;
    for (QString& l : linhas) {
        QStringList partes = l.split(QLatin1Char('\t'));
        if (partes.isEmpty()) continue;
        const std::optional<bool> s = Somente(partes[0].toUpper());
        // No answer leaves the column's mark as it is, which is different from answering false.
        if (!s) continue;
        while (partes.size() < 4)
            partes << QString();
        const QString marca = *s ? QStringLiteral("T") : QStringLiteral("F");
        // Unchanged columns are skipped, and the grid is redefined only if some mark differs. This
        // matters because the check runs on each move of the current cell.
        if (partes[3] == marca) continue;
        partes[3] = marca;
        l = partes.join(QLatin1Char('\t'));
        mudou = true;
    }
    if (mudou) Tela.DefineColunas(QLatin1String(kGrade), linhas);
}

} // namespace

// ---- the remembered line ----

void TfrmOrder::GuardaItemAtual() {
    // Remembers the line by its number, with 0 for none. There is a single slot: a second call
    // before RestauraItemAtual replaces the first line.
    FNumiteAtual = dm.qr_Item.Active() ? dm.qr_Item.FieldByName(QStringLiteral("NUMITE"))->AsInteger() : 0;
}

// Goes to the first line when nothing was remembered or the remembered line is gone. The slot is
// emptied afterwards, so each restore needs its own GuardaItemAtual.
void TfrmOrder::RestauraItemAtual() {
    if (dm.qr_Item.Active() &&
        (FNumiteAtual == 0 || !dm.qr_Item.Locate(QStringLiteral("NUMITE"), FNumiteAtual)))
        dm.qr_Item.First();
    FNumiteAtual = 0;
}

// ---- colours and icons ----

void TfrmOrder::gd_ItemCalcCellColors(TField* Field, bool Destacada, TColor& Fundo, TColor& Fonte,
                                      bool& /*Negrito*/) {
    CoresCelulaItem(-1, Field, Destacada, Fundo, Fonte);
}

void TfrmOrder::CoresCelulaItem(int Linha, TField* Field, bool Destacada, TColor& Fundo, TColor& Fonte) {
    if (!Field || !dm.qr_Pedido.Active() || !dm.qr_Item.Active() || dm.qr_Item.IsEmpty()) return;
    GradeItens::TCores entrada;
    // The highlight goes in as the starting background, so the rules see it and have the last word
    // on the colour.
    entrada.Fundo = Destacada ? clHighlight : Fundo;
    entrada.Fonte = Fonte;
    const GradeItens::TCores c = GradeItens::CoresCelula(Field->FieldName.toUpper(), Field->ReadOnly, false,
                                                         LeLinha(*this, Linha), LeDocumento(*this), entrada);
    // Works in one direction: painting a cell can make its field read-only but does not release it
    // again.
    if (c.SomenteLeitura) Field->ReadOnly = true;
    Fundo = c.Fundo;
    Fonte = c.Fonte;
}

int TfrmOrder::gd_ItemDrawDataCell(TField* Field, int Linha) {
    // With nothing to draw the answer is -1 and the icon rules are not asked.
    if (!Field || !dm.qr_Item.Active() || dm.qr_Item.IsEmpty()) return -1;
    return GradeItens::IconeCelula(Field->FieldName.toUpper(), LeLinha(*this, Linha),
                                   CampoPedido(QStringLiteral("FLGBON")));
}

// ---- the current cell ----

void TfrmOrder::gd_ItemCellChanged(const QString& /*Sender*/) {
    TDataSet& it = dm.qr_Item;
    const QString coluna = Tela.ColunaAtual(QLatin1String(kGrade)).toUpper();
    GravaLogPedido(QStringLiteral("gd_ItemCellChanged: ") + coluna, QStringLiteral("1"));
    const bool bloqueadas = PedidoFechadoPrecos();
    // Set before the test for an empty list, so the button follows the column and the price lock
    // even when there are no lines.
    Tela.Habilita(QStringLiteral("bt_Replicar"), GradeItens::ColunaReplicavel(coluna) && !bloqueadas);
    if (!it.Active() || it.IsEmpty()) {
        GravaLogPedido(QStringLiteral("gd_ItemCellChanged"), QStringLiteral("2"));
        return;
    }
    const GradeItens::TLinhaGrade l = LeLinha(*this, -1);
    const QString cab = CampoPedido(QStringLiteral("FLGEST"));
    // A line's values can be edited while neither the document is in situation E, O or T nor the
    // line itself in E.
    const bool linhaEditavel = cab != QLatin1String("E") && cab != QLatin1String("O") &&
                               cab != QLatin1String("T") && l.FLGEST != QLatin1String("E");
    const bool servico = l.TIPPRO == QLatin1String("1");
    // The quantity is rounded to a whole number first: 0.4 becomes 0 and leaves the lot closed,
    // 0.6 becomes 1 and opens it, provided the other conditions hold.
    const bool lote = l.USALOT != QLatin1String("F") && l.FLGEST != QLatin1String("C") &&
                      std::nearbyint(l.QTDITE) != 0 && l.TIPENT != QLatin1String("7");
    const bool davOs = !FNovoPedido && Tela.Valor(QStringLiteral("cbTipOrc")) == QLatin1String("S");
    // Answers whether column c is read-only for the current line. The first rule that applies
    // wins, so their order matters. With prices locked it gives no answer, and the marks stay as
    // they were.
    const auto somente = [&](const QString& c) -> std::optional<bool> {
        if (bloqueadas) return std::nullopt;
        if (davOs || coluna == QLatin1String("ISEICM")) return true;
        // Comes before the cargo rule: a line that has both a payment type and a cargo still lets
        // its payment type be changed, and nothing else.
        if (l.ComTipoPagamento) return c != QLatin1String("TIPPGT");
        if (l.ComCarga) return true;
        if (c == QLatin1String("TIPENT") &&
            (l.FLGEST == QLatin1String("E") || l.FLGEST == QLatin1String("C")))
            return true;
        if (c == QLatin1String("PERDEDISS") || c == QLatin1String("VLRDEDISS") ||
            c == QLatin1String("PERISS"))
            return !linhaEditavel || !servico;
        // Comes after the three service columns, which need a service line (TIPPRO 1) as well as
        // an editable one.
        if (GradeItens::ColunaDeValor(c)) return !linhaEditavel;
        if (c == QLatin1String("CODEQP") || c == QLatin1String("TECEQP") || c == QLatin1String("COBRARVIR") ||
            c == QLatin1String("TARPREVIR"))
            return l.FLGSER != QLatin1String("E");
        if (c == QLatin1String("NUMLOT")) return !lote;
        if (c == QLatin1String("QTDORI") && Sessao && Sessao->UsaPAPHOTO) return true;
        // The branch cannot be typed where the delivery type already decides it.
        if (c == QLatin1String("FILRES")) return l.FilialPeloTipoEntrega;
        return l.FLGEST == QLatin1String("E");
    };
    // The same rule feeds the grid and, below, the separate editors, so a column and its editor
    // cannot disagree.
    ColunasSomenteLeitura(Tela, somente);
    // the line's own editors follow their columns
    for (const auto& [editor, campo] :
         {std::pair{"cbTecnico", "TECEQP"}, std::pair{"cdEquipamento", "CODEQP"},
          std::pair{"db_NUMLOT", "NUMLOT"}})
        if (const std::optional<bool> s = somente(QLatin1String(campo)))
            Tela.DefineSomenteLeitura(QLatin1String(editor), *s);
    Tela.Habilita(QStringLiteral("btnObservacao"), !Texto(it, "OBSERV").trimmed().isEmpty());
    // The branch combo is adjusted just on the two columns that bear on it; on others it keeps its
    // state.
    if (coluna == QLatin1String("FILRES") || coluna == QLatin1String("TIPENT"))
        Tela.Habilita(QStringLiteral("cb_Filres"), !l.FilialPeloTipoEntrega);
    GravaLogPedido(QStringLiteral("gd_ItemCellChanged"), QStringLiteral("2"));
}

void TfrmOrder::gd_ItemColEnter(const QString& /*Sender*/) {}

void TfrmOrder::gd_ItemColExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("gd_ItemColExit"), QStringLiteral("1"));
    TDataSet& it = dm.qr_Item;
    // The duration is worked out just in pharmacy sessions and for lines with a REFPRO.
    if (Sessao && Sessao->UsaFarmacia && it.Active() && !it.IsEmpty() &&
        !Texto(it, "REFPRO").trimmed().isEmpty()) {
        try {
            CalculaDuracaoDoRemedio(QString());
        } catch (const std::exception&) {
            // the duration is a convenience: a failure leaves the column as it was
        }
    }
    GravaLogPedido(QStringLiteral("gd_ItemColExit"), QStringLiteral("2"));
}

void TfrmOrder::gd_ItemExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("gd_ItemExit"), QStringLiteral("1"));
    // Leaving the grid recalculates the freight, unless the grid is disabled or the document is in
    // situation E.
    if (Tela.Habilitado(QLatin1String(kGrade)) &&
        CampoPedido(QStringLiteral("FLGEST")) != QLatin1String("E")) {
        FRecalcularFrete = true;
        CalculeFrete(true, false, false);
    }
}

// ---- payment type of service lines ----

void TfrmOrder::cbTipPgtCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cbTipPgtCloseUp "), QStringLiteral("1"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    TField* tippgt = it.FindField(QStringLiteral("TIPPGT"));
    // A payment type locked by the field itself is not changed, whatever the combo shows.
    if (!tippgt || tippgt->ReadOnly) return;
    {
        // The block ends the quiet period before ReadOnlyTIPPGT runs on the posted line.
        TControlesDesligados controles(it);
        const QString valor = Tela.Valor(QStringLiteral("cbTipPgt"));
        if (it.State() == TDataSetState::dsBrowse) it.Edit();
        // Choosing a type also marks the line as fully delivered, and removing it undoes that.
        // With a quantity of 3, a type gives QTDENT 3 and FLGEST E; clearing gives QTDENT 0 and
        // FLGEST A.
        if (!valor.isEmpty()) {
            tippgt->SetValue(valor);
            Define(it, "QTDENT", it.FieldByName(QStringLiteral("QTDITE"))->AsFloat());
            Define(it, "FLGEST", QStringLiteral("E"));
        } else {
            // A null and not an empty text, because LeLinha takes a non-null TIPPGT as a line with
            // a payment type.
            tippgt->SetValue(QVariant());
            Define(it, "QTDENT", 0.0);
            Define(it, "FLGEST", QStringLiteral("A"));
        }
        it.Post();
    }
    ReadOnlyTIPPGT(Texto(it, "TIPPGT"), Texto(it, "FLGEST"));
}

void TfrmOrder::cbTipPgtExit(const QString& Sender) {
    GravaLogPedido(QStringLiteral("cbTipPgtExit "), QStringLiteral("1"));
    // Applies the combo's value again on leaving; with an unchanged value the same quantities and
    // situation are written.
    cbTipPgtCloseUp(Sender);
}

void TfrmOrder::ReadOnlyTIPPGT(const QString& TipoPagamento, const QString& Situacao) {
    GravaLogPedido(QStringLiteral("ReadOnlyTIPPGT "), QStringLiteral("1"));
    const bool comTipo = !TipoPagamento.trimmed().isEmpty();
    ColunasSomenteLeitura(Tela, [&](const QString& c) -> std::optional<bool> {
        // With a type, this stays the one editable column, so the type can still be removed.
        // Without one it is locked just for a line in situation E. After clearing the type the
        // line is in A, so another can be chosen.
        if (c == QLatin1String("TIPPGT")) return comTipo ? false : Situacao == QLatin1String("E");
        if (comTipo) return true;
        return GradeItens::ColunaInformativaPagamento(c);
    });
}

// ---- marking and replication ----

namespace {

// Walks every line with the controls of the lines off and comes back to the current one, also
// when a step fails.
void ParaCadaLinha(TfrmOrder& f, const std::function<void(TDataSet&)>& Passo) {
    TDataSet& it = f.dm.qr_Item;
    if (!it.Active()) return;
    TLinhasPercorridas linhas(f);
    // Settles a pending edit of the current line before the loop moves away from it.
    it.CheckBrowseMode();
    // The step must stay on the line it is given and finish its own edit, since the loop itself
    // moves on.
    for (it.First(); !it.Eof(); it.Next())
        Passo(it);
    linhas.Termina();
}

void Marca(TfrmOrder& f, const std::function<QString(const QString&)>& Novo) {
    ParaCadaLinha(f, [&](TDataSet& it) {
        // Lines in situation C are passed over by all three marking buttons and keep the mark they
        // have.
        if (Texto(it, "FLGEST") == QLatin1String("C")) return;
        it.Edit();
        Define(it, "REPLICAR", Novo(Texto(it, "REPLICAR")));
        it.Post();
    });
}

} // namespace

void TfrmOrder::bt_MarcarTodosClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_MarcarTodosClick"), QStringLiteral("1"));
    Marca(*this, [](const QString&) { return QStringLiteral("T"); });
}

void TfrmOrder::bt_DesmarcarTodosClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_DesmarcarTodosClick"), QStringLiteral("1"));
    Marca(*this, [](const QString&) { return QStringLiteral("F"); });
}

void TfrmOrder::bt_InverteSelecaoClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_InverteSelecaoClick"), QStringLiteral("1"));
    Marca(*this, [](const QString& v) {
        // Whatever is not F counts as marked, so a line whose mark is still blank turns into F,
        // not T.
        return v != QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("T");
    });
}

void TfrmOrder::bt_ReplicarClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_ReplicarClick"), QStringLiteral("1"));
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    const QString campo = Tela.ColunaAtual(QLatin1String(kGrade)).toUpper();
    if (!GradeItens::ColunaReplicavel(campo)) return;
    // Taken from the current line before the loop moves the cursor; read later, it would be the
    // value of whichever line the loop had reached.
    const QVariant valor = it.FieldByName(campo)->Value();
    if (Mensagem(GradeItens::PerguntaReplicacao(campo), QStringLiteral("Confirmação"), 5) != mrOk) return;
    // Replicable columns other than these three are written as numbers.
    const bool numero = campo != QLatin1String("DESMUL") && campo != QLatin1String("FILRES") &&
                        campo != QLatin1String("TIPENT");
    {
        TControlesDesligados controles(it);
        it.CheckBrowseMode();
        const TBookmark marca = it.GetBookmark();
        // Returns to the starting line when the block ends, also through an exception. Being
        // declared after controles it is destroyed first, so the cursor is back before the
        // controls come on again.
        struct TVolta {
            TDataSet& it;
            TBookmark marca;
            ~TVolta() {
                if (it.BookmarkValid(marca)) it.GotoBookmark(marca);
            }
        } volta{it, marca};
        for (it.First(); !it.Eof(); it.Next()) {
            if (!GradeItens::ParticipaReplicacao(campo, Texto(it, "FLGEST"), Texto(it, "REPLICAR"))) continue;
            if (it.State() == TDataSetState::dsBrowse) it.Edit();
            TField* f = it.FieldByName(campo);
            if (numero) {
                f->SetValue(valor.toDouble());
            } else if (campo == QLatin1String("FILRES")) {
                const TTipoEntrega* t = FTiposEntrega.Localiza(Texto(it, "TIPENT"));
                // Just lines whose delivery type is known and does not set the branch itself
                // receive the new one.
                if (t && t->EntregaFilial == 0) f->SetValue(valor);
            } else if (campo == QLatin1String("TIPENT")) {
                const bool p399 = TemPermissao(399);
                // The rule may write something other than the copied type, depending on the
                // session's transporter and permission 399. The code below therefore looks at what
                // the line now holds, not at valor.
                f->SetValue(GradeItens::TipoEntregaReplicado(
                    valor.toString(), Sessao ? Sessao->Transportadora : QString(), p399));
                // The combo's handler runs when the line's type differs from the combo. With the
                // combo at 3 and type 4 copied to five lines, the first line moves it to 4 and the
                // rest skip the handler while the combo stays there.
                if (Texto(it, "TIPENT") != Tela.Valor(QStringLiteral("cb_IorTipent"))) {
                    Tela.DefineValor(QStringLiteral("cb_IorTipent"), Texto(it, "TIPENT"));
                    cb_IorTipentCloseUp(QString());
                }
            } else {
                // DESMUL is the one column that gets here. The stock location handler runs while
                // the cursor is on the line just changed.
                f->SetValue(valor);
                lc_EstoqueCloseUp(QString());
                Tela.AtualizaGrade(QLatin1String(kGrade));
            }
            // Runs after the column's own handling, while the line is still current, and the line
            // is settled before the loop goes to the next.
            gd_ItemFieldChanged(f);
            it.CheckBrowseMode();
        }
    }
    Tela.AtualizaGrade(QLatin1String(kGrade));
    if (Tela.PodeFocar(QLatin1String(kGrade))) Tela.Foca(QLatin1String(kGrade));
}

// ---- states of delivery and billing ----

void TfrmOrder::VerificaDivergenciaEstado() {
    GravaLogPedido(QStringLiteral("VerificaDivergenciaEstado"), QStringLiteral("1"));
    // Without an open order the warning is hidden. The controls are set either way, so a warning
    // goes away once the states agree.
    const bool mostra =
        dm.qr_Pedido.Active() && GradeItens::EstadosDivergentes(CampoPedido(QStringLiteral("EENT_SIGEST")),
                                                                CampoPedido(QStringLiteral("EFAT_SIGEST")));
    for (const char* c : {"lb_EstadoFaturamentoDiferenteDestino", "lb_EstadoFaturamentoDiferenteDestino2",
                          "bt_AvisaDivergenciaEstado", "bt_AvisaDivergenciaEstado2"})
        Tela.Mostra(QLatin1String(c), mostra);
}

void TfrmOrder::bt_AvisaDivergenciaEstadoClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_AvisaDivergenciaEstadoClick"), QStringLiteral("1"));
    Mensagem(QStringLiteral(
                 "O estado de Faturamento e Destino não são iguais. Consulte a legislação, \r\nPode ser "
                 "necessário a emissão de notas complementares para o transporte da mercadoria."),
             QStringLiteral("Informação"), 2);
}

void TfrmOrder::cb_TransporChange(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_TransporChange"), QStringLiteral("1"));
    const TDataSet& cab = dm.qr_Pedido;
    const bool editando = cab.State() == TDataSetState::dsEdit || cab.State() == TDataSetState::dsInsert;
    // Reacts only while the header is being edited or inserted, so showing a stored order with
    // this option does not change its vehicle.
    if (!editando || Tela.Valor(QStringLiteral("cb_Transpor")) != QLatin1String("2")) return;
    // The value is set first because both handlers run for this combo; they are called here in the
    // order of a user closing the list and then leaving the field.
    Tela.DefineValor(QStringLiteral("DBCODVEI"), QStringLiteral("2"));
    DBCODVEICloseUp(QStringLiteral("DBCODVEI"));
    DBCODVEIExit(QStringLiteral("DBCODVEI"));
}
