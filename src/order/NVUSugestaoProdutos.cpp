/*
 * Suggests further products for an order from rules tied to the products already on it. Abre
 * builds the list with one statement, prices its rows and hands the object to the dialog. While
 * the dialog is up, TrocaFiltro rebuilds the list through Abre again and QuantidadeAlterada checks
 * a typed quantity and reprices its row. Confirma then turns the rows with a quantity into order
 * lines through the order form's own entry steps. The functions in the SugestaoProdutos namespace
 * take the price and quantity decisions without touching a data set.
 */
#include "order/NVUSugestaoProdutos.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "order/NVUDialogosPeriferia.h"
#include "order/NVUEdicaoCampos.h"
#include "order/NVURegrasQuantidade.h"
#include "order/nvforder.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"

#include <cmath>

using EdicaoCampos::Define;
using EdicaoCampos::Edita;
using EdicaoCampos::Editando;

namespace {

const QString kAviso = QStringLiteral("Aviso");

QString Txt(const TDataSet& ds, const char* campo) {
    return EdicaoCampos::Texto(ds, campo);
}
double Num(const TDataSet& ds, const char* campo) {
    return EdicaoCampos::N(ds, campo);
}
// Gives 0 for a closed or empty data set, a missing field and a null, so callers cannot tell these
// from a stored 0.
int Int(const TDataSet& ds, const char* campo) {
    const TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QLatin1String(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The stored, not cancelled lines of the document (only line :NUMITE when it is above 0)
// with the rules whose source is their product.
const char* const kLinhasComRegra =
    "  FROM TT_IOR IOR\n"
    " INNER JOIN TT_CXG CXG ON CXG.FILMAT = IOR.FILMAT AND CXG.CODMAT = IOR.CODMAT\n"
    "                      AND (CXG.CODCOR IS NULL OR CXG.CODCOR = IOR.CODCOR)\n"
    "                      AND (CXG.CODTAM IS NULL OR CXG.CODTAM = IOR.CODTAM)\n"
    " WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED\n"
    "   AND IOR.FLGEST <> 'C' AND (:NUMITE = 0 OR IOR.NUMITE = :NUMITE)";

// The grade items a rule names as its product target.
const char* const kAlvoProduto = " INNER JOIN TT_GRA G ON G.FILMAT = CXG.FILCXG AND G.CODMAT = CXG.CODCXG\n"
                                 "                    AND (CXG.CORCXG IS NULL OR G.CODCOR = CXG.CORCXG)\n"
                                 "                    AND (CXG.TAMCXG IS NULL OR G.CODTAM = CXG.TAMCXG)\n";

// A price of 100 with RESIPI 10 gives 110 when DESIPI is 'T', else 100. The text names the aliases
// DFIL and IPI, so the statement using it must join both.
QString PrecoComIPI(const QString& preco) {
    return QStringLiteral(
               "CASE WHEN DFIL.DESIPI = 'T' THEN %1 + %1 * COALESCE(IPI.RESIPI, 0) / 100 ELSE %1 END")
        .arg(preco);
}

// The list's statement: the three sources, each product once, active, not on the document and
// priced above 0 in the document's price table. ComLinhaAtual: the current line's own rules
// join in (the line may not be stored yet).
QStringList SQLLista(bool ComLinhaAtual) {
    // The sources are joined by UNION, so each must return the same six columns in the same order.
    QStringList fontes;
    // The target join is spliced in before the WHERE, which works because "\n WHERE" occurs
    // exactly once in kLinhasComRegra. Keep that line break when editing the text.
    fontes << QStringLiteral("SELECT G.FILMAT, G.CODMAT, G.CODCOR, G.CODTAM, IOR.FILTIN, IOR.SEQTIN\n") +
                  QString::fromLatin1(kLinhasComRegra)
                      .replace(QStringLiteral("\n WHERE"), QStringLiteral("\n") +
                                                               QString::fromLatin1(kAlvoProduto) +
                                                               QStringLiteral(" WHERE"));
    // Rules that describe a group of products: a null criterion matches anything. The TIPMAR,
    // FILMAR and CODMAR columns must all match, or all be null on a rule that also has no CODCXG.
    // That last test keeps a rule aimed at one product from matching the whole catalogue here.
    fontes << QStringLiteral(
                  "SELECT V.FILMAT, V.CODMAT, V.CODCOR, V.CODTAM, CAST(NULL AS VARCHAR(3)) AS FILTIN,\n"
                  "       CAST(NULL AS VARCHAR(10)) AS SEQTIN\n") +
                  QString::fromLatin1(kLinhasComRegra)
                      .replace(
                          QStringLiteral("\n WHERE"),
                          QStringLiteral(
                              "\n INNER JOIN TV_IPR_FAST V ON (CXG.CLASS1 IS NULL OR V.CLASS1 = CXG.CLASS1)\n"
                              "   AND (CXG.CLASS2 IS NULL OR V.CLASS2 = CXG.CLASS2)\n"
                              "   AND (CXG.CLASS3 IS NULL OR V.CLASS3 = CXG.CLASS3)\n"
                              "   AND (CXG.CLASS4 IS NULL OR V.CLASS4 = CXG.CLASS4)\n"
                              "   AND (CXG.DEPART IS NULL OR V.DEPART = CXG.DEPART)\n"
                              "   AND ((V.TIPMAR = CXG.TIPMAR AND V.FILMAR = CXG.FILMAR"
                              " AND V.CODMAR = CXG.CODMAR)\n"
                              "        OR (CXG.TIPMAR IS NULL AND CXG.FILMAR IS NULL"
                              " AND CXG.CODMAR IS NULL AND CXG.CODCXG IS NULL))\n WHERE"));
    // The left join keeps the rules when the line is not stored yet; FILTIN and SEQTIN are then
    // null. :LINATU, :FILATU and :CODATU exist only with this source, so MontaLista sets them
    // under the same condition.
    if (ComLinhaAtual)
        fontes << QStringLiteral("SELECT G.FILMAT, G.CODMAT, G.CODCOR, G.CODTAM, A.FILTIN, A.SEQTIN\n"
                                 "  FROM TT_CXG CXG\n") +
                      QLatin1String(kAlvoProduto) +
                      QStringLiteral("  LEFT OUTER JOIN TT_IOR A ON A.CODFIL = :CODFIL AND A.TIPPED = :TIPPED"
                                     " AND A.NUMPED = :NUMPED AND A.NUMITE = :LINATU\n"
                                     " WHERE CXG.FILMAT = :FILATU AND CXG.CODMAT = :CODATU");
    QStringList s;
    // The grouping leaves one row for a product reached through several rules, and MAX passes over
    // the nulls of the second source. The inner join on TT_PRE drops products without a price in
    // the table. NOT EXISTS compares only FILMAT and CODMAT, so one variant on the document hides
    // the others too. QTDITE and VLRMOV start at 0 and are filled as the user types.
    s << QStringLiteral(
             "SELECT V.FILMAT, V.CODMAT, V.CODCOR, V.CODTAM, V.REFPRO, V.DESMAT, V.ESPMAT, V.ITEDIV,")
      << QStringLiteral("       V.ITESUB, V.DECIMA, COALESCE(V.QTDMUL, 0) AS QTDMUL,")
      << QStringLiteral("       CAST('F' AS VARCHAR(1)) AS PROMOC, S.FILTIN, S.SEQTIN,")
      << QStringLiteral("       PRE.FILPRE, PRE.CODPRE, PRE.CODMOE,")
      << QStringLiteral("       CAST(%1 AS NUMERIC(15,4)) AS PRECOV,")
             .arg(PrecoComIPI(QStringLiteral("PRE.PRECOV")))
      << QStringLiteral("       CAST(0 AS NUMERIC(15,4)) AS QTDITE,")
      << QStringLiteral("       CAST(%1 AS NUMERIC(15,4)) AS VLRITE,")
             .arg(PrecoComIPI(QStringLiteral("PRE.PRECOV")))
      << QStringLiteral("       CAST(0 AS NUMERIC(15,2)) AS VLRMOV")
      << QStringLiteral("  FROM (SELECT T.FILMAT, T.CODMAT, T.CODCOR, T.CODTAM, MAX(T.FILTIN) AS FILTIN,")
      << QStringLiteral("               MAX(T.SEQTIN) AS SEQTIN")
      << QStringLiteral("          FROM (") + fontes.join(QStringLiteral("\nUNION\n")) + QStringLiteral(") T")
      << QStringLiteral("         GROUP BY T.FILMAT, T.CODMAT, T.CODCOR, T.CODTAM) S")
      << QStringLiteral(" INNER JOIN TV_IPR_FAST V ON V.FILMAT = S.FILMAT AND V.CODMAT = S.CODMAT")
      << QStringLiteral("                         AND V.CODCOR = S.CODCOR AND V.CODTAM = S.CODTAM")
      << QStringLiteral(" INNER JOIN TT_PRE PRE ON PRE.FILPRE = :FILPRE AND PRE.CODPRE = :CODPRE")
      << QStringLiteral("                      AND PRE.FILMAT = S.FILMAT AND PRE.CODMAT = S.CODMAT")
      << QStringLiteral("                      AND PRE.CODCOR = S.CODCOR AND PRE.CODTAM = S.CODTAM")
      << QStringLiteral(" INNER JOIN TD_FIL DFIL ON DFIL.CODFIL = :FILIAL")
      << QStringLiteral("  LEFT OUTER JOIN TD_IPI IPI ON IPI.CODTAB = V.RESIPI")
      << QStringLiteral(" WHERE COALESCE(V.SIGNAT, 0) > 0 AND V.GRAATI = 'T'")
      << QStringLiteral("   AND %1 > 0").arg(PrecoComIPI(QStringLiteral("COALESCE(PRE.PRECOV, 0)")))
      << QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM TT_IOR X")
      << QStringLiteral(
             "                    WHERE X.CODFIL = :CODFIL AND X.TIPPED = :TIPPED AND X.NUMPED = :NUMPED")
      << QStringLiteral(
             "                      AND X.FLGEST <> 'C' AND X.FILMAT = S.FILMAT AND X.CODMAT = S.CODMAT)")
      << QStringLiteral(" ORDER BY V.DESMAT, V.REFPRO");
    return s;
}

} // namespace

namespace SugestaoProdutos {

TPreco PrecoPromocao(double Quantidade, double Limite, double Vendido, double PRECOV, double PRECOP,
                     const QString& PROMOCConsulta, double VLRITE, const QString& PROMOC) {
    if (PROMOC == QLatin1String("N")) return {PRECOV, PROMOC};
    const double q = ArredondaDecimais(Quantidade, 4), l = ArredondaDecimais(Limite, 4),
                 total = ArredondaDecimais(Vendido + Quantidade, 4);
    // With a limit of 10 and 7 already sold, a quantity of 3 reaches the limit exactly and still
    // gets the promotion, while 4 passes it and falls back to PRECOV with "N". With 10 already
    // sold, a quantity of 0 does not count as within the limit.
    const bool aplica = q <= l && (total < l || (total == l && q != 0));
    if (!aplica && l > 0) return {PRECOV, QStringLiteral("N")};
    // A limit of 0 does not cap the quantity, so it also comes here. Without a promotional price
    // the row keeps its price and flag.
    if (PRECOP > 0) return {PRECOP, PROMOCConsulta};
    return {VLRITE, PROMOC};
}

TQuantidade AnalisaQuantidade(double Quantidade, double QTDMUL, bool Arredonda, bool Decimais,
                              double VLRITE) {
    using A = RegrasQuantidade::TMultiplo::TAcao;
    TQuantidade r;
    const auto m = RegrasQuantidade::VerificaMultiplo(Quantidade, QTDMUL, Arredonda);
    // A quantity that fits its multiple returns at once, so the checks below for decimals, the
    // 9999.99 ceiling and the unit price run only for products without a multiple.
    if (m.Acao == A::Aceita) return r;
    if (m.Acao != A::SemMultiplo) {
        // QuantidadeAlterada picks the kind of message box by this text's first words, "A
        // quantidade"; rewording them changes the box.
        const QString recusa =
            QStringLiteral("A quantidade inserida deve ser um número múltiplo do número: ") +
            FloatToStr(QTDMUL) + QStringLiteral(".");
        if (!Arredonda) {
            r.Acao = TQuantidade::TAcao::Recusa;
            r.Mensagem = recusa;
        } else {
            r.Acao = TQuantidade::TAcao::Propoe;
            r.Mensagem = RegrasQuantidade::PerguntaSugestao(QTDMUL, m.Sugestao);
            r.Proposta = m.Sugestao;
        }
        return r;
    }
    if (ArredondaDecimais(Quantidade, 4) <= 0) return r;
    // Refusal is the starting point: the failing branches only add their message, and the last one
    // turns it into acceptance.
    r.Acao = TQuantidade::TAcao::Recusa;
    if (!Decimais && Quantidade != std::trunc(Quantidade))
        r.Mensagem = QStringLiteral("Item configurado para não permitir quantidade em decimais.");
    else if (ArredondaDecimais(Quantidade, 4) > 9999.99)
        r.Mensagem = QStringLiteral("Quantidade inválida para impressoras fiscais.");
    else if (ArredondaDecimais(VLRITE, 4) <= 0)
        r.Mensagem = QStringLiteral("Valor unitário deve ser maior que zero.");
    else
        r.Acao = TQuantidade::TAcao::Aceita;
    return r;
}

QString TextoItemLinha(const QString& NUMITE, const QString& DESMAT) {
    // The 35 characters include the number: "12 - " leaves 30 for the description.
    return (NUMITE.trimmed() + QStringLiteral(" - ") + DESMAT).left(35);
}

} // namespace SugestaoProdutos

// Returns null when the order has no items, so callers must test the pointer before opening the
// query. A NUMITE of 0 or below is sent as 0, which the statement reads as every line.
std::unique_ptr<TQuery> ConsultaTemSugestaoProdutos(TfrmOrder& Pedido, int NUMITE) {
    const TDataSet& it = Pedido.dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return nullptr;
    QStringList sql{QStringLiteral("SELECT 1 AS EXISTE"), QLatin1String(kLinhasComRegra)};
    if (const QString o = ClausulaLimite(1, 'O'); !o.isEmpty()) sql << o;
    if (const QString p = ClausulaLimite(1, 'P'); !p.isEmpty()) sql << p;
    return CriaConsulta(Pedido.Conexao(), sql,
                        {{QStringLiteral("CODFIL"), Pedido.CampoPedido(QStringLiteral("CODFIL"))},
                         {QStringLiteral("TIPPED"), Pedido.CampoPedido(QStringLiteral("TIPPED"))},
                         {QStringLiteral("NUMPED"), Pedido.CampoPedido(QStringLiteral("NUMPED"))},
                         {QStringLiteral("NUMITE"), NUMITE > 0 ? NUMITE : 0}});
}

// Tests only that a rule exists for a line, not that its products are active, priced or new to the
// document. It can therefore be true while Abre finds an empty list.
bool TemSugestaoProdutos(TfrmOrder& Pedido, int NUMITE) {
    const auto q = ConsultaTemSugestaoProdutos(Pedido, NUMITE);
    if (!q) return false;
    q->Open();
    return !q->IsEmpty();
}

TSugestaoProdutos::TSugestaoProdutos(TfrmOrder& Pedido) : f_(Pedido) {}

TDataSet& TSugestaoProdutos::Lista() const {
    return f_.dm.qrPro;
}

bool TSugestaoProdutos::Abre(int Modo) {
    f_.GravaLogPedido(QStringLiteral("TfrmSugPro.Abre"), QString::number(Modo));
    const TDataSet& it = f_.dm.qr_Item;
    // Abre runs again while the dialog is up. The mode it was opened with must survive that, since
    // TrocaFiltro and Confirma still read it; a negative mode hides the filter for the whole
    // showing.
    if (!mostrando_) {
        modo_ = Modo;
        fechar_ = false;
    }
    filtroVisivel_ = mostrando_ ? filtroVisivel_ : Modo >= 0;
    itemFiltro_ = Modo > 0 ? 1 : 0;
    textoItem_ = SugestaoProdutos::TextoItemLinha(f_.CampoItem(QStringLiteral("NUMITE")),
                                                  f_.CampoItem(QStringLiteral("DESMAT")));
    if (!it.Active() || it.IsEmpty()) {
        Mensagem(QStringLiteral("Orçamento não possui itens!"), kAviso, 2);
        return false;
    }
    MontaLista(Modo > 0 ? Modo : 0);
    if (!Lista().IsEmpty()) {
        // The open dialog already shows the rebuilt list, so no second window is started and the
        // result is false.
        if (mostrando_) return false;
        const auto& janela = DialogosPeriferia().MostraSugestao;
        if (!janela) return false;
        mostrando_ = true;
        // Clears the flag even when the window ends with an exception.
        struct TFim {
            bool& m;
            ~TFim() { m = false; }
        } fim{mostrando_};
        return janela(*this);
    }
    Mensagem(QStringLiteral("Não há Sugestão de Produtos") +
                 (Modo > 0 ? QStringLiteral(" para o item selecionado") : QString()) + QStringLiteral("!"),
             kAviso, 2);
    if (Modo < 1) return false;
    if (Mensagem(QStringLiteral("Deseja Abrir a Pesquisa de sugestão para todos os itens da DAV?"),
                 QStringLiteral("Confirmação"), 3) == mrYes)
        return Abre(0);
    // Reached only when the search for one line found nothing and the user declined the wider one.
    // Abre(0) cannot ask again.
    fechar_ = true;
    return false;
}

void TSugestaoProdutos::TrocaFiltro(int Item) {
    // The line the dialog was opened for, or the current item when it was opened for the whole
    // document.
    const int linha = modo_ > 0 ? modo_ : f_.CampoItem(QStringLiteral("NUMITE")).trimmed().toInt();
    Abre(Item == 1 ? linha : 0);
}

void TSugestaoProdutos::MontaLista(int Linha) {
    TDataSet& it = f_.dm.qr_Item;
    TUniQuery& q = f_.dm.qrPro;
    const QString filmat = Txt(it, "FILMAT").trimmed().isEmpty() ? QString() : Txt(it, "FILMAT");
    const int linhaAtual = Int(it, "NUMITE");
    // a stored line cancelled on the database brings nothing of its own
    bool comLinhaAtual = !filmat.isEmpty();
    if (comLinhaAtual && linhaAtual > 0) {
        auto c =
            AbreConsulta(f_.Conexao(),
                         {QStringLiteral("SELECT FLGEST FROM TT_IOR WHERE CODFIL = :CODFIL"
                                         " AND TIPPED = :TIPPED AND NUMPED = :NUMPED AND NUMITE = :NUMITE")},
                         {{QStringLiteral("CODFIL"), f_.CampoPedido(QStringLiteral("CODFIL"))},
                          {QStringLiteral("TIPPED"), f_.CampoPedido(QStringLiteral("TIPPED"))},
                          {QStringLiteral("NUMPED"), f_.CampoPedido(QStringLiteral("NUMPED"))},
                          {QStringLiteral("NUMITE"), linhaAtual}});
        // No row found means the line is not stored yet, so its rules still count.
        comLinhaAtual = c->IsEmpty() || Txt(*c, "FLGEST") != QLatin1String("C");
    }
    const TTabelaPreco tabela = f_.TabelaUtilizada();
    q.Close();
    // The parameters come from the statement's text, so it is set before they are filled in.
    q.SQL.SetText(SQLLista(comLinhaAtual).join(QLatin1Char('\n')));
    auto p = [&q](const char* nome, const QVariant& v) { q.ParamByName(QLatin1String(nome))->SetValue(v); };
    p("CODFIL", f_.CampoPedido(QStringLiteral("CODFIL")));
    p("TIPPED", f_.CampoPedido(QStringLiteral("TIPPED")));
    p("NUMPED", f_.CampoPedido(QStringLiteral("NUMPED")));
    p("NUMITE", Linha);
    p("FILPRE", tabela.Filial);
    p("CODPRE", tabela.Codigo.trimmed().toInt());
    p("FILIAL", f_.FilialDocumento());
    if (comLinhaAtual) {
        p("LINATU", linhaAtual);
        p("FILATU", filmat);
        p("CODATU", Txt(it, "CODMAT"));
    }
    q.Open();
    for (const char* c : {"PRECOV", "QTDITE", "VLRITE"})
        if (TField* campo = q.FindField(QLatin1String(c))) FormataCampoNumerico(campo, 12, 4);
    if (TField* campo = q.FindField(QStringLiteral("VLRMOV"))) FormataCampoNumerico(campo, 12, 2);
    TControlesDesligados controles(q);
    // Every row is priced at its starting quantity of 0. Where the promotion's limit is already
    // used up, this leaves PROMOC at "N", which QuantidadeAlterada must reset before it prices
    // again.
    for (q.First(); !q.Eof(); q.Next()) {
        q.Edit();
        PrecoSugestao();
        q.Post();
    }
    q.First();
}

void TSugestaoProdutos::PrecoSugestao() {
    TDataSet& r = Lista();
    Edita(r);
    const QString filmat = Txt(r, "FILMAT"), codmat = Txt(r, "CODMAT");
    const int codcor = Int(r, "CODCOR"), codtam = Int(r, "CODTAM");
    const TTabelaPreco tabela = f_.TabelaUtilizada();
    // These products take their price from CarregaDadosTinta, and the "N" marks them as outside
    // the promotions.
    if (f_.EhProdutoTinta(filmat, codmat, codcor, codtam)) {
        const TDadosTinta tinta =
            f_.CarregaDadosTinta(Txt(r, "FILTIN"), Txt(r, "SEQTIN"), tabela.Filial, tabela.Codigo);
        Define(r, "VLRITE", tinta.PrecoVenda);
        Define(r, "PROMOC", QStringLiteral("N"));
        return;
    }
    const double quantidade = Num(r, "QTDITE");
    TQuery promocao;
    promocao.SetConnection(f_.Conexao());
    f_.CarregaQueryPromocao(filmat, codmat, codcor, codtam, tabela.Filial, tabela.Codigo,
                            f_.CampoPedido(QStringLiteral("FILPGT")),
                            f_.CampoPedido(QStringLiteral("CODPGT")), QString(), QString(), &promocao,
                            f_.CampoPedido(QStringLiteral("CODFIL")),
                            f_.CampoPedido(QStringLiteral("TIPENT")), quantidade);
    promocao.Open();
    double vendido = 0;
    // The sold quantity is looked up only when the promotion has a DATCPM to count from; otherwise
    // it stays 0.
    if (Txt(r, "PROMOC") != QLatin1String("N") && !promocao.IsEmpty() && !Txt(promocao, "DATCPM").isEmpty())
        vendido = f_.QuantidadeVendidaPromocao(
            filmat, codmat, codcor, codtam, QString(), QString(), f_.CampoPedido(QStringLiteral("CODFIL")),
            f_.CampoPedido(QStringLiteral("TIPPED")), f_.CampoPedido(QStringLiteral("NUMPED")),
            promocao.FieldByName(QStringLiteral("DATCPM"))->AsDateTime());
    const SugestaoProdutos::TPreco preco = SugestaoProdutos::PrecoPromocao(
        quantidade, Num(promocao, "QTDCPM"), vendido, Num(promocao, "PRECOV"), Num(promocao, "PRECOP"),
        Txt(promocao, "PROMOC"), Num(r, "VLRITE"), Txt(r, "PROMOC"));
    Define(r, "VLRITE", preco.VLRITE);
    Define(r, "PROMOC", preco.PROMOC);
}

bool TSugestaoProdutos::QuantidadeAlterada() {
    TDataSet& r = Lista();
    if (!Editando(r)) return false;
    if (!f_.dm.qr_CFG.Active()) f_.dm.qr_CFG.Open();
    const bool arredonda = Txt(f_.dm.qr_CFG, "ARREDONDAM") == QLatin1String("T");
    const double quantidade = Num(r, "QTDITE");
    const auto a = SugestaoProdutos::AnalisaQuantidade(
        quantidade, Num(r, "QTDMUL"), arredonda, Txt(r, "DECIMA") != QLatin1String("F"), Num(r, "VLRITE"));
    using A = SugestaoProdutos::TQuantidade::TAcao;
    if (a.Acao == A::Recusa) {
        Mensagem(a.Mensagem, kAviso, a.Mensagem.startsWith(QStringLiteral("A quantidade")) ? 1 : 2);
        r.Cancel();
        return false;
    }
    if (a.Acao == A::Propoe) {
        if (Mensagem(a.Mensagem, kAviso, 3) != mrYes) {
            r.Cancel();
            return false;
        }
        // Replaced before pricing, because the promotion's limit is tested against the final
        // quantity.
        Define(r, "QTDITE", a.Proposta);
    }
    // PrecoPromocao returns PRECOV at once for "N", so a row that lost the promotion at one
    // quantity would never regain it. With a limit of 10 and none sold, typing 12 sets "N";
    // changing it to 5 must bring the promotion back.
    Define(r, "PROMOC", QStringLiteral("F"));
    PrecoSugestao();
    // Comes after PrecoSugestao, which may change VLRITE: 3 at 12.3456 gives 37.04.
    Define(r, "VLRMOV", ArredondaDecimais(Num(r, "QTDITE") * Num(r, "VLRITE"), 2));
    r.Post();
    return true;
}

void TSugestaoProdutos::Exclui() {
    TDataSet& r = Lista();
    if (r.Active() && !r.IsEmpty()) r.Delete();
}

void TSugestaoProdutos::Confirma() {
    TDataSet& r = Lista();
    TDataSet& it = f_.dm.qr_Item;
    const TTabelaPreco tabela = f_.TabelaUtilizada();
    r.CheckBrowseMode();
    // Lowers the form's flag on every way out, exceptions included, when the list was opened with
    // mode 0 or above. After a negative mode the flag keeps its value.
    struct TFim {
        TfrmOrder& f;
        bool limpa;
        ~TFim() {
            if (limpa) f.FInserindoSugestao = false;
        }
    } fim{f_, modo_ >= 0};
    // Rows are read by index, so the list's cursor stays where the user left it.
    for (int i = 0; i < r.RecordCount(); ++i) {
        const auto v = [&](const char* c) { return r.ValueAt(i, r.FieldByName(QLatin1String(c))); };
        const double quantidade = v("QTDITE").toDouble();
        if (ArredondaDecimais(quantidade, 4) == 0) continue;
        const QString refpro = v("REFPRO").toString();
        it.CheckBrowseMode();
        it.Append();
        if (f_.NumeroPedidoPendente) f_.PreencheNumPed();
        f_.FInserindoSugestao = true;
        f_.IniciaItem();
        Define(it, "REFPRO", refpro);
        f_.ed_CodigoExit(QString());
        // The lookup by REFPRO must end with result 1 before the line is filled. The row's own
        // codes are then passed, so the line gets the exact variant that was suggested.
        if (f_.FResultadoBusca != 1 ||
            !f_.AtualizaGridItens(refpro, v("FILMAT").toString(), v("CODMAT").toString(), v("CODCOR").toInt(),
                                  v("CODTAM").toInt(), tabela.Filial, tabela.Codigo, quantidade))
            continue;
        // the line has its quantity now: it no longer holds the others back
        if (f_.ItemSemQuantidade == Txt(it, "ORDITE")) f_.ItemSemQuantidade.clear();
        f_.CalculaCalcFields();
    }
}
