// The order screen's profitability: the markup and commission columns of the line grid with
// their footer totals, read from the stored lines (an editable order is written first), the
// profitability button that opens the dialog, and the colours of the description combo's list.

#include "order/nvforder.h"
#include "order/NVUDialogosGravacao.h"
#include "order/NVUCamposPedido.h"
#include "order/NVUDialogosLucratividade.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVUGradeItens.h"
#include "order/NVULucratividade.h"

#include "foundation/NVUMensagens.h"
#include "platform/Query.h"
#include "shell/NVUSessao.h"

#include <QHash>
#include <QLocale>

namespace {

using CamposPedido::EmEdicao;
using EdicaoCampos::Define;
using EdicaoCampos::Edita;
using EdicaoCampos::Num;
using EdicaoCampos::Txt;

// Literals are decoded as UTF-8, so accented text such as "Não" reaches the messages intact.
QString S(const char* c) {
    return QString::fromUtf8(c);
}

// The zero defaults matter: a line with no result row takes a default-built value, and that is
// what puts 0 in its columns.
struct TLinhaLucratividade {
    double MARKUP = 0, COMISS = 0;
};

// Writes the two columns of every line: a line without a result row shows 0.
void EscreveColunas(TDataSet& Itens, const QHash<int, TLinhaLucratividade>& Linhas, double& Comissao) {
    // The walk leaves the dataset at its end, so callers save and restore the current line around
    // it. Comissao is added to, not reset, so it must come in as 0.
    for (Itens.First(); !Itens.Eof(); Itens.Next()) {
        TField* ordite = Itens.FindField(S("ORDITE"));
        const auto l =
            ordite && !ordite->IsNull() ? Linhas.value(ordite->AsInteger()) : TLinhaLucratividade{};
        // An unchanged line is not edited or posted again, but its commission still has to enter
        // the total.
        if (Num(Itens, S("MARKUP")) == l.MARKUP && Num(Itens, S("COMISS")) == l.COMISS) {
            Comissao += l.COMISS;
            continue;
        }
        Edita(Itens);
        Define(Itens, "MARKUP", l.MARKUP);
        Define(Itens, "COMISS", l.COMISS);
        Itens.Post();
        Comissao += l.COMISS;
    }
}

} // namespace

bool TfrmOrder::VerificaPermissaoLucratividade() {
    return FExibeLucGridIor;
}

void TfrmOrder::ManipulaColunasLucratividade() {
    TField* markup = dm.qr_Item.FindField(S("MARKUP"));
    TField* comissao = dm.qr_Item.FindField(S("COMISS"));
    if (!markup || !comissao) return;
    if (VerificaPermissaoLucratividade()) {
        // Columns already on show are left alone, so the footer is refreshed only when they go
        // from hidden to visible.
        if (markup->Visible || comissao->Visible) return;
        // Markup also needs permission 112, the number BtnLucClick asks authorisation for;
        // commission needs only the grid flag.
        markup->Visible = TemPermissao(112);
        comissao->Visible = true;
        UpdateFooterLucratividade();
    } else if (markup->Visible && comissao->Visible) {
        markup->Visible = false;
        comissao->Visible = false;
    }
}

// Zeroes the three totals, saves an editable order, reads the result rows, writes them to the grid
// lines and then refreshes the footer. The zeroing comes first because the early exits show these
// same members.
void TfrmOrder::BuscarColunasLucratividade() {
    GravaLogPedido(S("BuscarColunasLucratividade"), S("1"));
    FPercentualMarkupLucratividade = FComissaoLucratividade = FCustoMarkupLucratividade = 0;
    TDataSet& p = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    // Passing no result rows turns both columns to 0 on each line; the local sum is thrown away
    // because the member totals are already 0.
    const auto zera = [&] {
        if (itens.Active()) {
            TControlesDesligados controles(itens);
            TCampoAlteradoDesligado campo(*this);
            GuardaItemAtual();
            double comissao = 0;
            EscreveColunas(itens, {}, comissao);
            RestauraItemAtual();
        }
        UpdateFooterLucratividade();
    };
    if (!p.Active() || p.IsEmpty() || Txt(p, S("NUMPED")).trimmed().isEmpty()) {
        zera();
        return;
    }
    if (FPedidoEditavel) {
        // the view reads stored lines: the order is written first, all or nothing
        try {
            FPedidoAlterado = true;
            // Taxes and totals are recalculated before the save, so that the query reads lines
            // matching what is on screen.
            CalculaImpostosComTotais(&p, &itens, true, &dm.qr_Plano);
            TotalGeralPedido();
            TControlesDesligados controles(itens);
            // Commit is reached only when both writes succeed. On an exception the guard and the
            // control lock are destroyed before the catch body runs, so zera starts after both are
            // gone.
            TTransactionGuard guarda(Conexao(), TTransactionGuard::TMode::Savepoint);
            GravaItens(false);
            GravaDavPreVenda(S("TfrmOrder.BuscarColunasLucratividade"));
            guarda.Commit();
        } catch (const Exception& e) {
            GravaLogPedido(S("BuscarColunasLucratividade"), S("Erro: ") + e.Message);
            zera();
            Mensagem(S("Não foi possível gravar o documento para calcular a lucratividade.") + S("\r\n") +
                         e.Message,
                     S("Aviso"), 1);
            return;
        }
    }
    TUniQuery& q = dm.qr_Luc;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(Lucratividade::SqlLinhas(true));
    // Without a session, the order's own branch stands in for the current one.
    q.ParamByName(S("FILATU"))->SetAsString(Sessao ? Sessao->FilialAtual : Txt(p, S("CODFIL")));
    q.ParamByName(S("CODFIL"))->SetAsString(Txt(p, S("CODFIL")));
    q.ParamByName(S("TIPPED"))->SetAsString(Txt(p, S("TIPPED")));
    q.ParamByName(S("NUMPED"))->SetAsString(Txt(p, S("NUMPED")));
    q.Open();
    QHash<int, TLinhaLucratividade> linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        // Rows are keyed by ORDITE, so the query and the grid need not share an order.
        linhas.insert(q.FieldByName(S("ORDITE"))->AsInteger(), {Num(q, S("MARKUP")), Num(q, S("COMISS"))});
        FCustoMarkupLucratividade += Num(q, S("CUSMAR"));
    }
    q.Close();
    if (itens.Active()) {
        TControlesDesligados controles(itens);
        TCampoAlteradoDesligado campo(*this);
        GuardaItemAtual();
        EscreveColunas(itens, linhas, FComissaoLucratividade);
        RestauraItemAtual();
    }
    // The footer percentage comes from the order total and the summed cost; it is not an average
    // of the line markups.
    FPercentualMarkupLucratividade =
        Lucratividade::PercentualMarkup(Num(p, S("VLRTOT")), FCustoMarkupLucratividade);
    UpdateFooterLucratividade();
}

void TfrmOrder::UpdateFooterLucratividade() {
    GravaLogPedido(S("UpdateFooterLucratividade"), S("1"));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    Tela.DefineRodape(S("gd_Item"), S("MARKUP"), br.toString(FPercentualMarkupLucratividade, 'f', 2));
    Tela.DefineRodape(S("gd_Item"), S("COMISS"), br.toString(FComissaoLucratividade, 'f', 2));
}

void TfrmOrder::BtnLucClick(const QString& /*Sender*/) {
    GravaLogPedido(S("BtnLucClick"), S("1"));
    TDataSet& p = dm.qr_Pedido;
    TDataSet& itens = dm.qr_Item;
    if (!itens.Active() || itens.IsEmpty() || !EmEdicao(p)) return;
    if (FPedidoEditavel) {
        FPedidoAlterado = true;
        CalculaImpostosComTotais(&p, &itens, true, &dm.qr_Plano);
    }
    // The total is compared in whole cents, after any recalculation: 0.004 rounds to 0 and stops
    // here, while 0.01 goes on.
    if (qRound64(Num(p, S("VLRTOT")) * 100) == 0) {
        Mensagem(
            S("Não foi possível calcular a Lucratividade pois o Orçamento está com o Valor Total zerado. "
              "Informe algum item no orçamento ou vá até a aba \"3 - Geral\" para que o sistema faça a "
              "apuração dos valores."),
            S("Lucratividade"), 0);
        return;
    }
    // the seller is asked too when the plan's formula splits the commission by seller
    const QVariant formula =
        dm.qr_Plano.Active()
            ? dm.qr_Plano.Lookup(S("FILPGT;CODPGT"), {Txt(p, S("FILPGT")), Txt(p, S("CODPGT"))}, S("FORMUL"))
            : QVariant();
    // A null formula becomes -1 because toInt would give 0, which is one of the formulas that also
    // ask the seller.
    const int formul = formula.isNull() ? -1 : formula.toInt();
    const bool vendedor = formul == 0 || formul == 3 || formul == 4 || formul == 6;
    const auto& autoriza = DialogosLucratividade().AutorizaUsuario;
    // With no authorisation handler set, the answer is a refusal. Asking before the save means a
    // refusal writes neither the items nor the document.
    if (!autoriza || !autoriza(112, vendedor)) return;
    if (FPedidoEditavel) {
        try {
            // The save is committed before the dialog opens, and a failure returns without opening
            // it.
            TTransactionGuard guarda(Conexao(), TTransactionGuard::TMode::Savepoint);
            GravaItens(false);
            GravaDavPreVenda(S("TfrmOrder.BtnLucClick"));
            guarda.Commit();
        } catch (const Exception& e) {
            Mensagem(S("Não foi possível gravar o documento para calcular a lucratividade.") + S("\r\n") +
                         e.Message,
                     S("Aviso"), 1);
            return;
        }
    }
    if (const auto& d = DialogosLucratividade().Lucratividade) d(*this);
    GravaLogPedido(S("BtnLucClick"), S("2"));
}

// The match on "Sim" is exact, including case. The background changes only on the highlighted row,
// otherwise the caller's colour stays, while the font colour is set on every call.
void TfrmOrder::gd_LookupCalcCellColors(bool Destacada, const QString& PROMOC, TColor& Fundo, TColor& Fonte) {
    const bool promocao = PROMOC == QLatin1String("Sim");
    if (Destacada) Fundo = promocao ? GradeItens::clMoneyGreen : clSkyBlue;
    Fonte = promocao ? clGreen : clWindowText;
}
