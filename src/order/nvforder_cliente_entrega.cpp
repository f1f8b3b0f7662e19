// The order screen's delivery types: the header combo pushed down to the lines, one line's type
// with its consequences (freight, lots of goods sold to order), the telesales box that narrows the
// types, and the closed delivery-change button.

#include "order/nvforder.h"

#include "order/NVUCamposPedido.h"

#include "business/NVUPoliticaFrete.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "order/NVUEntregaPedido.h"
#include "platform/Dialogs.h"
#include "shell/NVUSessao.h"

namespace {

using namespace CamposPedido;

const QString kSemPermissao399 = QStringLiteral("Usuário sem permissão [399] para alterar Tipo de Entrega de "
                                                "\"Venda Sob Encomenda\" para \"Apenas Orçamento\".");

// The online-store document with payments and the bonus document keep their delivery types;
// true after the warnings.
bool DocumentoTravado(TfrmOrder& t) {
    // The online-store flag alone does not lock the document. It needs a registered payment as
    // well, while a bonus document is locked on its own. An unlocked document leaves here without
    // a message.
    if (!((t.FDocumentoLojaOnline && t.FPossuiRecebimentoLojaOnline) || t.FPedidoBonus)) return false;
    if (t.FDocumentoLojaOnline)
        Mensagem(QStringLiteral("Pedidos do e-commerce não podem ser alterados nesta tela."),
                 QStringLiteral("Aviso"), 1);
    if (t.FPedidoBonus)
        Mensagem(QStringLiteral("Pedidos de bônus não podem ser alterados."), QStringLiteral("Aviso"), 1);
    return true;
}

// Fills a combo from domain 82 through the delivery-type filter; televendas asks for the narrowed
// telesales list. Callers that must keep the selection read it first and set it again after the
// reload.
void CarregaTipos(TfrmOrder& t, const QString& combo, bool televendas) {
    t.Tela.DefineItens(
        combo, Dominio().ItensDominio(82, FiltroTiposEntrega(televendas, t.FSepararTip3), {}, t.Conexao()));
}

// Changing goods sold to order into a quote only needs permission 399, whoever the user is.
bool RecusaApenasOrcamento(TfrmOrder& t, const QString& novo, const QString& atual) {
    // Only the step from 7 to 6 is guarded: 7 to 2 or 2 to 6 passes for everybody. The permission
    // is asked last, so no other change ever consults it.
    return novo == QLatin1String("6") && atual == QLatin1String("7") && !t.TemPermissao(399);
}

// Keeps the current line through a walk over the lines, also when the walk fails.
struct TLinhaGuardada {
    // The constructor saves the position and the destructor restores it, so early returns and
    // exceptions inside the block put the line back too. The destructor swallows errors because an
    // exception leaving a destructor would end the program.
    TfrmOrder& t;
    explicit TLinhaGuardada(TfrmOrder& o) : t(o) { t.GuardaItemAtual(); }
    ~TLinhaGuardada() {
        try {
            t.RestauraItemAtual();
        } catch (...) {
        }
    }
};

} // namespace

// Writes the type shown in cb_IorTipent into the current line, then works out the consequences
// from the type stored in the line, not from the combo. They are therefore also checked when the
// change itself was refused. Recalcular is false when cb_TransporCloseUp calls this for line after
// line, so that freight is calculated once after its walk.
void TfrmOrder::AlteraTipoEntregaItem(bool Recalcular) {
    TDataSet& itens = dm.qr_Item;
    if (!itens.Active() || itens.IsEmpty()) return;
    const QString valor = Tela.Valor(QStringLiteral("cb_IorTipent"));
    if (!DocumentoTravado(*this)) {
        // The comparison needs the stored type, so it has to come before the field is overwritten.
        // On refusal the combo goes back to that stored type.
        if (RecusaApenasOrcamento(*this, valor, Texto(itens, QStringLiteral("TIPENT")))) {
            Tela.DefineValor(QStringLiteral("cb_IorTipent"), Texto(itens, QStringLiteral("TIPENT")));
            Mensagem(kSemPermissao399, QStringLiteral("Aviso"), 2);
        } else {
            Edita(itens);
            // A line in state C keeps its stored type.
            if (Texto(itens, QStringLiteral("FLGEST")) != QLatin1String("C"))
                itens.FieldByName(QStringLiteral("TIPENT"))->SetAsString(valor);
            // The drop-down handler may have narrowed this list for telesales. It is reloaded
            // without that narrowing and the choice is then set again.
            CarregaTipos(*this, QStringLiteral("cb_IorTipent"), false);
            Tela.DefineValor(QStringLiteral("cb_IorTipent"), valor);
            VerificaComboEstoque(QStringLiteral("cb_IorTipent"));
        }
    }

    const QString estado = Texto(itens, QStringLiteral("FLGEST"));
    // Lines in state C or E, or without quantity, have no consequences and also skip the freight
    // calculation at the end. The quantity is rounded to 4 decimals first: 0.00004 becomes 0 and
    // stops here, 0.0001 goes on.
    if (estado == QLatin1String("C") || estado == QLatin1String("E") ||
        !(ArredondaDecimais(itens.FieldByName(QStringLiteral("QTDITE"))->AsFloat(), 4) > 0))
        return;
    const QString tipo = Texto(itens, QStringLiteral("TIPENT"));
    // Types 0 and 3 are exempt from the freight policy check, and without a CODFRE in the header
    // there is no policy to look up.
    if (tipo != QLatin1String("0") && tipo != QLatin1String("3") &&
        !dm.qr_Pedido.FieldByName(QStringLiteral("CODFRE"))->IsNull()) {
        // Stays false when the policy cannot be opened, and the weight check is then passed over.
        bool regiao = false;
        if (dm.AbrePoliticaFrete(dm.qr_Pedido.FieldByName(QStringLiteral("CODFRE"))->AsInteger()))
            regiao = TPoliticaFrete::ConverteTipoPolitica(Texto(dm.qr_Dfre, QStringLiteral("DFRE_TIPCOB"))) ==
                     tpfValorPorRegiao;
        dm.qr_Dfre.Close();
        if (regiao && ExisteItemSemPeso()) {
            Mensagem(QStringLiteral(
                         "A política de frete \"Valor por Região\" usada por esse veículo só aceita itens "
                         "com peso.\r\nCancele os itens sem peso e cadastre o peso do produto no Norvel "
                         "Vantis, em \"Principal >> Produto >> Cadastro >>> Grade >>> Itens\"."),
                     QStringLiteral("Aviso"), 1);
            // The line loses its type instead of getting the old one back, and the return skips
            // both the lot clearing and the freight. The line is left in edit mode; in the
            // header's walk the caller then posts it with the empty type.
            Edita(itens);
            itens.FieldByName(QStringLiteral("TIPENT"))->Clear();
            if (Tela.PodeFocar(QStringLiteral("cb_IorTipent"))) Tela.Foca(QStringLiteral("cb_IorTipent"));
            return;
        }
    }
    if (tipo == QLatin1String("7") && Texto(itens, QStringLiteral("USALOT")) == QLatin1String("T")) {
        // goods sold to order carry no lot
        TCampoAlteradoDesligado desligado(*this);
        Edita(itens);
        for (const char* c : {"FILLOT", "SEQLOT", "LOT_FILFOR", "LOT_CODFOR", "LOT_NOMFOR", "LOT_ULTNOM",
                              "LOT_QTDEST", "NUMLOT", "FLGPON"}) {
            TField* f = itens.FieldByName(QLatin1String(c));
            // The flag is remembered per field, lifted for the Clear and put back, so a field that
            // was read-only is read-only again afterwards.
            const bool somenteLeitura = f->ReadOnly;
            f->ReadOnly = false;
            f->Clear();
            f->ReadOnly = somenteLeitura;
        }
    }
    if (Recalcular) {
        FRecalcularFrete = true;
        CalculeFrete(true, false, false);
    }
}

void TfrmOrder::cb_IorTipentCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_IorTipentCloseUp"), QStringLiteral("1"));
    AlteraTipoEntregaItem(true);
}

void TfrmOrder::cb_IorTipentExit(const QString& /*Sender*/) {
    // A filled combo needs nothing here, because a choice is handled when the list closes. Only
    // leaving it empty recalculates the freight.
    if (!Tela.Valor(QStringLiteral("cb_IorTipent")).isEmpty()) return;
    FRecalcularFrete = true;
    CalculeFrete(true, false, false);
}

void TfrmOrder::cb_IorTipentDropDown(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_IorTipentDropDown"), QStringLiteral("1"));
    // The list is narrowed only at the moment it opens with the telesales box ticked;
    // AlteraTipoEntregaItem later reloads it without the narrowing.
    if (Tela.Marcado(QStringLiteral("ck_Televendas")))
        CarregaTipos(*this, QStringLiteral("cb_IorTipent"), true);
}

void TfrmOrder::cb_TransporDropDown(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_TransporDropDown"), QStringLiteral("1"));
    if (Tela.Marcado(QStringLiteral("ck_Televendas")))
        CarregaTipos(*this, QStringLiteral("cb_Transpor"), true);
}

// Pushes the header type down to the lines: lock check, permission, header, then each line that
// may change, and freight once at the end. ck_TelevendasClick also ends by calling it, so it runs
// without the user having opened the combo.
void TfrmOrder::cb_TransporCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_TransporCloseUp"), QStringLiteral("1"));
    TDataSet& cab = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    if (DocumentoTravado(*this)) return;
    // Read before the reload, so that the same choice can be set again on the new list.
    const QString escolhido = Tela.Valor(QStringLiteral("cb_Transpor"));
    CarregaTipos(*this, QStringLiteral("cb_Transpor"), false);
    Tela.DefineValor(QStringLiteral("cb_Transpor"), escolhido);
    {
        TLinhaGuardada linha(*this);
        bool encomenda = Texto(cab, QStringLiteral("TIPENT")) == QLatin1String("7");
        if (itens.Active())
            for (itens.First(); !itens.Eof() && !encomenda; itens.Next())
                encomenda = Texto(itens, QStringLiteral("TIPENT")) == QLatin1String("7") &&
                            Texto(itens, QStringLiteral("FLGEST")) != QLatin1String("C");
        if (RecusaApenasOrcamento(*this, escolhido, encomenda ? QStringLiteral("7") : QString())) {
            // Nothing has been written yet, so setting the combo back to the header's stored type
            // undoes the whole choice.
            Tela.DefineValor(QStringLiteral("cb_Transpor"), Texto(cab, QStringLiteral("TIPENT")));
            Mensagem(kSemPermissao399, QStringLiteral("Aviso"), 2);
            return;
        }
        if (cab.Active()) {
            Edita(cab);
            cab.FieldByName(QStringLiteral("TIPENT"))->SetAsString(escolhido);
        }
        const bool bloqueiaSeparado =
            Texto(dm.qr_CFG, QStringLiteral("ALTERA_PRECO_ORC_SEPARADO")) == QLatin1String("F");
        if (itens.Active()) {
            TControlesDesligados c(itens);
            for (itens.First(); !itens.Eof(); itens.Next()) {
                // Lines that already have the type are passed over first, so they raise no
                // warnings and are not edited.
                if (Texto(itens, QStringLiteral("TIPENT")) == escolhido) continue;
                const QString estado = Texto(itens, QStringLiteral("FLGEST"));
                if (estado == QLatin1String("E")) continue;
                // The separation lookup is made only when the configuration forbids the change. A
                // blocked line keeps its type and the walk goes on, so lines may end up with a
                // type other than the header's.
                if (bloqueiaSeparado &&
                    VerRegSepara(Texto(cab, QStringLiteral("CODFIL")), Texto(cab, QStringLiteral("NUMPED")),
                                 Texto(cab, QStringLiteral("TIPPED")),
                                 Texto(itens, QStringLiteral("NUMITE")))) {
                    Mensagem(QStringLiteral("Não é permitido alterar um item com separação."),
                             QStringLiteral("Aviso"), 1);
                    continue;
                }
                if (Texto(itens, QStringLiteral("VINCULO_COMPRA")) == QLatin1String("T")) {
                    Mensagem(QStringLiteral(
                                 "Não é permitido alterar um item com encomenda recebida. Apenas é permitido "
                                 "excluí-lo."),
                             QStringLiteral("Aviso"), 1);
                    continue;
                }
                // State E was skipped silently above, but state C is tested after the two
                // warnings, so such a line can still show one before it is left alone.
                if (estado == QLatin1String("C")) continue;
                Edita(itens);
                // Writing the type first makes the permission test in AlteraTipoEntregaItem
                // compare the new type with itself, so it cannot refuse here; the order was
                // already checked above.
                itens.FieldByName(QStringLiteral("TIPENT"))->SetAsString(escolhido);
                VerificaComboEstoque(QStringLiteral("cb_Transpor"));
                // Must come before the call below, which takes the type from this combo and would
                // otherwise write the previous line's value.
                Tela.DefineValor(QStringLiteral("cb_IorTipent"), escolhido);
                AlteraTipoEntregaItem(false);
                if (EmEdicao(itens)) itens.Post();
            }
        }
        // One calculation covers all changed lines. It runs before the saved line is restored,
        // since the guard ends with the block.
        FRecalcularFrete = true;
        CalculeFrete(true, false, false);
    }
}

// Adjusts header type, payment fields and series to the box first, then compares the box with
// OLD_TELEVE. Only a real difference goes on to the checks, the lines and the header's close-up
// handler.
void TfrmOrder::ck_TelevendasClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ck_TelevendasClick"), QStringLiteral("1"));
    TDataSet& cab = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    const bool marcado = Tela.Marcado(QStringLiteral("ck_Televendas"));
    if (marcado) {
        const QString tipo = Tela.Valor(QStringLiteral("cb_Transpor"));
        // Telesales accepts types 2, 3 and 7; others are replaced by 2. For example, 0 becomes 2
        // while 7 stays.
        if (tipo != QLatin1String("2") && tipo != QLatin1String("7") && tipo != QLatin1String("3")) {
            Tela.DefineValor(QStringLiteral("cb_Transpor"), QStringLiteral("2"));
            if (cab.Active()) {
                Edita(cab);
                cab.FieldByName(QStringLiteral("TIPENT"))->SetAsString(QStringLiteral("2"));
            }
        }
        if (FMeioPgtOrcDesk) {
            Tela.Mostra(QStringLiteral("grpTipoPagamento"), false);
            Tela.DefineValor(QStringLiteral("cb_TIPPAG"), QString());
        } else {
            Tela.Mostra(QStringLiteral("grpTipoPagamento"), true);
            Tela.DefineSomenteLeitura(QStringLiteral("db_CODCCC"), true);
            Tela.DefineCor(QStringLiteral("db_CODCCC"), clBtnFace);
            Tela.DefineValor(QStringLiteral("db_CODCCC"), QString());
        }
        // The default series fills only an empty combo and only if it exists in qu_Serie. The
        // match ignores case, so the spelling found in the table is what gets stored.
        if (!FSerPadOrcTelevenda.trimmed().isEmpty() && Tela.Valor(QStringLiteral("CB_SERIE")).isEmpty() &&
            dm.qu_Serie.Active() &&
            dm.qu_Serie.Locate(QStringLiteral("CODSER"), FSerPadOrcTelevenda.trimmed(), loCaseInsensitive)) {
            const QString serie = Texto(dm.qu_Serie, QStringLiteral("CODSER"));
            if (cab.Active()) {
                Edita(cab);
                cab.FieldByName(QStringLiteral("CODSER"))->SetAsString(serie);
            }
            Tela.DefineValor(QStringLiteral("CB_SERIE"), serie);
        }
    } else {
        Tela.Mostra(QStringLiteral("grpTipoPagamento"), false);
        if (Tela.Preferencia(QStringLiteral("miPermiteEntrega")))
            Tela.DefineValor(QStringLiteral("cb_TIPPAG"), QString());
    }

    const bool antigo = Texto(cab, QStringLiteral("OLD_TELEVE")) == QLatin1String("T");
    if (marcado == antigo) return;
    // Since the box differs from the old value, reaching this point means telesales has just been
    // unticked. One separated line or one with a received purchase is enough to refuse that.
    if (antigo && itens.Active()) {
        QString aviso;
        {
            // The inner block restores the current line before the warning is shown.
            TLinhaGuardada linha(*this);
            for (itens.First(); !itens.Eof() && aviso.isEmpty(); itens.Next()) {
                if (VerRegSepara(Texto(cab, QStringLiteral("CODFIL")), Texto(cab, QStringLiteral("NUMPED")),
                                 Texto(cab, QStringLiteral("TIPPED")),
                                 Texto(itens, QStringLiteral("NUMITE"))))
                    aviso =
                        QStringLiteral("Este pedido possui separação, por isso não pode ter \"Orçamento por "
                                       "Televendas\" alterado.");
                else if (Texto(itens, QStringLiteral("VINCULO_COMPRA")) == QLatin1String("T"))
                    aviso = QStringLiteral(
                        "Este pedido possui encomenda recebida, por isso não pode ter \"Orçamento "
                        "por Televendas\" alterado.");
            }
        }
        if (!aviso.isEmpty()) {
            Mensagem(aviso, QStringLiteral("Aviso"), 1);
            Tela.Marca(QStringLiteral("ck_Televendas"), antigo);
            if (cab.Active()) {
                Edita(cab);
                cab.FieldByName(QStringLiteral("TELEVE"))->SetAsString(QStringLiteral("T"));
            }
            return;
        }
    }
    if (cab.Active()) {
        Edita(cab);
        cab.FieldByName(QStringLiteral("TELEVE"))
            ->SetAsString(marcado ? QStringLiteral("T") : QStringLiteral("F"));
    }
    // Lines outside state C receive the header type directly. The close-up handler then finds them
    // equal and skips them, while still writing the header and recalculating freight. This guard
    // ends before that handler saves the position for itself.
    if (marcado && itens.Active()) {
        TLinhaGuardada linha(*this);
        const QString tipo = Tela.Valor(QStringLiteral("cb_Transpor"));
        for (itens.First(); !itens.Eof(); itens.Next()) {
            if (Texto(itens, QStringLiteral("FLGEST")) == QLatin1String("C")) continue;
            Edita(itens);
            itens.FieldByName(QStringLiteral("TIPENT"))->SetAsString(tipo);
            itens.Post();
        }
    }
    cb_TransporCloseUp(QStringLiteral("cb_Transpor"));
}

void TfrmOrder::btAlteraEntregaClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btAlteraEntregaClick"), QStringLiteral("1"));
    Mensagem(QStringLiteral(
                 "Operação não permitida devido ao Requisito VI \r\nItem \"8-Em relação ao DAV, é vedado: b) "
                 "qualquer tipo de alteração após a impressão do Cupom Fiscal a ele correspondente\" do "
                 "PAF-ECF."),
             QStringLiteral("Aviso"), 1);
}
