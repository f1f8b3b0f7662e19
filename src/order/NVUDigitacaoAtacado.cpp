/*
 * Lets a whole colour-by-size grid of one product be typed at once and turns the cells into order
 * entries. SelecionaGrade drives it: the code is looked up, the product checked, and the size
 * titles, item data and entry grid are loaded before the window opens. The window works on this
 * object; Confirma collects the typed cells into escolhidos_, which SelecionaGrade then validates
 * one by one and returns as text. The product key and the list of sizes are shared by these steps,
 * so the search must come before the tables and the tables before Confirma.
 */
#include "order/NVUDigitacaoAtacado.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "order/NVUDialogosPeriferia.h"
#include "platform/Dialogs.h"
#include "shell/NVUSessao.h"

#include <algorithm>

namespace {

const QString kAviso = QStringLiteral("Aviso");

// Gives an empty text for a closed or empty data set and for a field that does not exist, so
// callers need no checks of their own but cannot tell these cases from an empty value.
QString Txt(const TDataSet& ds, const char* campo) {
    const TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QLatin1String(campo)) : nullptr;
    return f ? f->AsString() : QString();
}
// As Txt, with 0 for whatever is missing or null; an item without a price therefore reads as price
// 0 and fails the check in ValidaGrade.
double Num(const TDataSet& ds, const char* campo) {
    const TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QLatin1String(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// Closes the query before its text changes and leaves it closed: the caller still has to set the
// parameters and open it.
void Prepara(TQuery& q, TCustomConnection* db, const QStringList& sql) {
    q.Close();
    q.SetConnection(db);
    q.SQL.SetText(sql.join(QLatin1Char('\n')));
}

// The grade items a code names: its grade reference, its extra barcode, or the base reference
// or code of a product (that product's only item, or no item and colour and size -9 when it has
// several); never the configuration's auxiliary product.
const QStringList kBusca{
    QStringLiteral(
        "SELECT PRO.FILMAT, PRO.CODMAT, PRO.DESMAT, PRO.ESPMAT, PRO.SIGNAT, PRO.CONTRA, X.CODCOR,"),
    QStringLiteral("       X.CODTAM, PRO.REFBAS, COALESCE(X.REFPRO, '<...>') AS REFPRO, X.REFPRO AS REFGRA,"),
    QStringLiteral("       COALESCE((SELECT DIV.NOMEXT FROM TT_DIV DIV WHERE DIV.CODITE = X.CODCOR), '<...>')"
                   " AS DIVISAO,"),
    QStringLiteral("       COALESCE((SELECT MIN(S.NOMEXT) FROM TT_SUB S WHERE S.CODITE = X.CODTAM), '<...>')"
                   " AS SUBDIVISAO"),
    QStringLiteral("  FROM (SELECT G.FILMAT, G.CODMAT, G.CODCOR, G.CODTAM, G.REFPRO FROM TT_GRA G"),
    QStringLiteral("         WHERE G.REFPRO = :CODIGO"),
    QStringLiteral("        UNION"),
    QStringLiteral("        SELECT G.FILMAT, G.CODMAT, G.CODCOR, G.CODTAM, G.REFPRO FROM TT_EAN E"),
    QStringLiteral("         INNER JOIN TT_GRA G ON G.FILMAT = E.FILMAT AND G.CODMAT = E.CODMAT"),
    QStringLiteral("                            AND G.CODCOR = E.CODCOR AND G.CODTAM = E.CODTAM"),
    QStringLiteral("         WHERE E.CODEAN = :CODIGO"),
    QStringLiteral("        UNION"),
    QStringLiteral("        SELECT P.FILMAT, P.CODMAT, CASE WHEN N.QTD = 1 THEN N.CODCOR ELSE -9 END,"),
    QStringLiteral("               CASE WHEN N.QTD = 1 THEN N.CODTAM ELSE -9 END,"),
    QStringLiteral("               CASE WHEN N.QTD = 1 THEN N.REFPRO END"),
    QStringLiteral("          FROM TT_PRO P"),
    QStringLiteral("         INNER JOIN (SELECT FILMAT, CODMAT, COUNT(*) AS QTD, MIN(CODCOR) AS CODCOR,"),
    QStringLiteral("                            MIN(CODTAM) AS CODTAM, MIN(REFPRO) AS REFPRO"),
    QStringLiteral("                       FROM TT_GRA GROUP BY FILMAT, CODMAT) N"),
    QStringLiteral("            ON N.FILMAT = P.FILMAT AND N.CODMAT = P.CODMAT"),
    QStringLiteral("         WHERE P.REFBAS = :CODIGO OR P.CODMAT = :CODPRO) X"),
    QStringLiteral(" INNER JOIN TT_PRO PRO ON PRO.FILMAT = X.FILMAT AND PRO.CODMAT = X.CODMAT"),
    QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM TT_CFG CFG"),
    QStringLiteral("                    WHERE PRO.FILMAT = COALESCE(CFG.FILMAT_AUX, '000')"
                   " AND PRO.CODMAT = CFG.CODMAT_AUX)"),
    QStringLiteral(" ORDER BY PRO.FILMAT, PRO.CODMAT, X.REFPRO")};

// Every grade item of the product with its price, promotional price and stock at the reserve
// branch (external stock, or stock less reserve of the main warehouse counted in packages when
// the size has a packing unit).
const QStringList kConsulta{
    QStringLiteral(
        "SELECT X.*, CASE WHEN :EXTERNO = 'T' THEN X.SALEXT ELSE X.QTDEST - X.RESERV END AS SALREA,"),
    QStringLiteral("       CAST(CASE WHEN COALESCE(X.PRECOP, 0) > 0 THEN 'Sim' ELSE 'Não' END AS VARCHAR(3))"
                   " AS PROMOC,"),
    QStringLiteral("       CASE WHEN COALESCE(X.PRECOP, 0) > 0 THEN X.PRECOP ELSE X.PRECO END AS PRECOV"),
    QStringLiteral("  FROM (SELECT V.ITEDIV, V.CODCOR, V.CODTAM, V.REFPRO, V.DESMAT, V.ESPMAT,"),
    QStringLiteral("               CAST(CASE WHEN V.CODSAL IS NOT NULL AND COALESCE(V.FATCON, 0) > 0 THEN 'T'"
                   " ELSE 'F' END AS VARCHAR(1)) AS EMBTEM,"),
    QStringLiteral(
        "               CASE WHEN V.CODSAL IS NOT NULL AND COALESCE(V.FATCON, 0) > 0"
        " THEN TRUNC(COALESCE(SAL.QTDEST, 0) / V.FATCON) ELSE COALESCE(SAL.QTDEST, 0) END AS QTDEST,"),
    QStringLiteral(
        "               CASE WHEN V.CODSAL IS NOT NULL AND COALESCE(V.FATCON, 0) > 0"
        " THEN TRUNC(COALESCE(SAL.RESERV, 0) / V.FATCON) ELSE COALESCE(SAL.RESERV, 0) END AS RESERV,"),
    QStringLiteral(
        "               (SELECT COALESCE(SUM(E.SALREA), 0) FROM TV_SLE_EXT E WHERE E.CODFIL = :FILRES"),
    QStringLiteral(
        "                   AND E.FILMAT = V.FILMAT AND E.CODMAT = V.CODMAT AND E.CODCOR = V.CODCOR"),
    QStringLiteral("                   AND E.CODTAM = V.CODTAM) AS SALEXT,"),
    QStringLiteral("               PRE.PRECOV AS PRECO, PRE.FLGEST, V.TIPPRO,"),
    QStringLiteral("               (SELECT MIN(CPM.PRECOP) FROM TT_CPM CPM"),
    QStringLiteral("                 WHERE CPM.FILPRE = PRE.FILPRE AND CPM.CODPRE = PRE.CODPRE"),
    QStringLiteral("                   AND CPM.FILMAT = PRE.FILMAT AND CPM.CODMAT = PRE.CODMAT"),
    QStringLiteral("                   AND CPM.CODCOR = PRE.CODCOR AND CPM.CODTAM = PRE.CODTAM"),
    QStringLiteral("                   AND TRUNC(AGORA()) BETWEEN COALESCE(TRUNC(CPM.DATINI),"
                   " TO_DATE('01/01/1900', 'DD/MM/YYYY')) AND CPM.DATVAL"),
    QStringLiteral("                   AND (CPM.FILPRO = :FILATU OR CPM.FILPRO IS NULL)"),
    QStringLiteral("                   AND ((CPM.FILPGT = :FILPGT AND CPM.CODPGT = :CODPGT)"
                   " OR CPM.FILPGT IS NULL)) AS PRECOP,"),
    QStringLiteral("               COALESCE(NULLIF(TRIM(V.NOMIMG), ''), DEP.IMGDEP, FIL.IMGFIL) AS NOMIMG"),
    QStringLiteral("          FROM TV_IPR_FAST V"),
    QStringLiteral("          LEFT OUTER JOIN TT_SAL SAL ON SAL.CODFIL = :FILRES AND SAL.FILMAT = V.FILMAT"),
    QStringLiteral("                AND SAL.CODMAT = V.CODMAT AND SAL.CODCOR = V.CODCOR"),
    QStringLiteral("                AND SAL.CODTAM = COALESCE(V.CODSAL, V.CODTAM) AND SAL.CODMUL = 0"),
    QStringLiteral("          LEFT OUTER JOIN TT_PRE PRE ON PRE.FILPRE = :FILPRE AND PRE.CODPRE = :CODPRE"),
    QStringLiteral("                AND PRE.FILMAT = V.FILMAT AND PRE.CODMAT = V.CODMAT"),
    QStringLiteral("                AND PRE.CODCOR = V.CODCOR AND PRE.CODTAM = V.CODTAM"),
    QStringLiteral("          LEFT OUTER JOIN TD_DEP DEP ON DEP.CODTAB = V.DEPART"),
    QStringLiteral("          LEFT OUTER JOIN TD_FIL FIL ON FIL.CODFIL = :FILATU"),
    QStringLiteral("         WHERE V.FILMAT = :FILMAT AND V.CODMAT = :CODMAT) X"),
    QStringLiteral(" ORDER BY X.CODCOR, X.CODTAM")};

// Four places with a decimal comma whatever the locale: 2.5 becomes "2,5000". SelecionaGrade puts
// this between semicolons.
QString TextoQuantidade(double q) {
    return QString::number(q, 'f', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

TDigitacaoAtacado::TDigitacaoAtacado(TCustomConnection* Db) : db_(Db) {
    // The grid's rows come from a grouped SELECT and have no table row to be written to, so the
    // quantities typed must stay in the data set's cache.
    qrDin_Grid.CachedUpdates = true;
}

// Any value other than 'T', and a configuration without a row, leaves the check switched off.
void TDigitacaoAtacado::LeConfiguracao() {
    Prepara(qr_Cfg, db_, {QStringLiteral("SELECT VLDESTEXT, VALIDA_ESTOQUE_ORDER FROM TT_CFG")});
    qr_Cfg.Open();
    validaEstoqueExterno_ = Txt(qr_Cfg, "VLDESTEXT") == QLatin1String("T");
    validaEstoque_ = Txt(qr_Cfg, "VALIDA_ESTOQUE_ORDER") == QLatin1String("T");
}

// Binds the same code twice: as typed for references and barcodes, and padded for CODMAT, so "123"
// is searched as "  123". A longer code goes unpadded. The query stays open because SelecionaGrade
// reads the product from its first row.
bool TDigitacaoAtacado::BuscaProduto(const QString& Codigo) {
    const QString codigo = Codigo.trimmed();
    Prepara(qrDin_Busca, db_, kBusca);
    qrDin_Busca.ParamByName(QStringLiteral("CODIGO"))->SetAsString(codigo);
    // product codes are kept right-aligned in 5 places
    qrDin_Busca.ParamByName(QStringLiteral("CODPRO"))
        ->SetAsString(codigo.size() <= 5 ? codigo.rightJustified(5, QLatin1Char(' ')) : codigo);
    qrDin_Busca.Open();
    return !qrDin_Busca.IsEmpty();
}

// Closes the queries only; filmat_, codmat_, the sizes and escolhidos_ keep their values until the
// next selection.
void TDigitacaoAtacado::Fecha() {
    for (TQuery* q : {&qrDin_Busca, &qrTitulo, &qrDin_Consulta, &qrDin_Grid, &qr_Cfg})
        q->Close();
}

// The result has three forms. An empty list means nothing was chosen, the search failed or the
// product was refused. A list holding one empty text means the code named a single grade item,
// whose reference is now in Codigo, and no window was shown. Otherwise each text is
// "REFPRO;quantity;", for instance "ABC;2,5000;".
QStringList TDigitacaoAtacado::SelecionaGrade(QString& Codigo, QString& Imagem, bool Tinta,
                                              const QString& FILPGT, const QString& CODPGT,
                                              const QString& FILPRE, const QString& CODPRE,
                                              const QString& FilialReserva, double /*Quantidade*/) {
    // Closes the queries on every way out, including the early returns. It is declared before the
    // first query opens, and the returned texts are copies that do not depend on open data sets.
    struct TFecha {
        TDigitacaoAtacado& a;
        ~TFecha() { a.Fecha(); }
    } fecha{*this};
    // Drops the choice of an earlier call, which would otherwise come back if the window returned
    // true without calling Confirma.
    escolhidos_.clear();
    // Has to run before MontaTabela and ValidaGrade, which use the two flags it reads.
    LeConfiguracao();
    if (!BuscaProduto(Codigo)) {
        Mensagem(QStringLiteral("Nenhum produto foi encontrado com este código!"), kAviso, 1);
        return {};
    }
    const TField* signat = qrDin_Busca.FieldByName(QStringLiteral("SIGNAT"));
    // A null SIGNAT counts as active; only a negative value stops the product.
    if (!signat->IsNull() && signat->AsFloat() < 0) {
        Mensagem(QStringLiteral("Produto está desativado!"), kAviso, 1);
        return {};
    }
    if (Txt(qrDin_Busca, "CONTRA") == QLatin1String("S")) {
        Mensagem(QStringLiteral("Não se pode incluir um produto do tipo contrato!"), kAviso, 1);
        return {};
    }
    // The product key comes from the first row found; the picture, the titles, the items and the
    // grid are all queried by it.
    filmat_ = Txt(qrDin_Busca, "FILMAT");
    codmat_ = Txt(qrDin_Busca, "CODMAT");
    Descricao = Txt(qrDin_Busca, "DESMAT");
    Especificacao = Txt(qrDin_Busca, "ESPMAT");
    // Set before the window opens, so the caller gets the picture even when the window is
    // cancelled.
    Imagem = ImagemProduto(FilialReserva);
    // REFGRA is tested rather than REFPRO because REFPRO holds the placeholder '<...>' for a
    // product with several items, while REFGRA stays null there.
    if (qrDin_Busca.RecordCount() == 1 && !Txt(qrDin_Busca, "REFGRA").isEmpty()) {
        Codigo = Txt(qrDin_Busca, "REFGRA");
        return {QString()};
    }
    // The window shows these data sets, so they must be open before it is called.
    MontaTabela(FILPGT, CODPGT, FILPRE, CODPRE, FilialReserva);
    const auto& janela = DialogosPeriferia().MostraDigitacaoAtacado;
    if (!janela || !janela(*this)) return {};
    QStringList r;
    // ValidaGrade stands first in the condition, so with Tinta set its messages still appear, but
    // the item is kept whatever the answer. Without Tinta a refused item is left out and the
    // others go on.
    for (const TGrade& g : escolhidos_)
        if (ValidaGrade(g.REFPRO, g.FLGEST, validaEstoque_, g.TIPPRO, g.Quantidade, g.Saldo, g.Preco) ||
            Tinta)
            r << g.REFPRO + QStringLiteral(";") + TextoQuantidade(g.Quantidade) + QStringLiteral(";");
    return r;
}

// Takes the first picture found: the product's own unless blank, then that of its TD_DEP row, then
// that of the branch. The branch is the session's, or the reserve branch when there is no session.
QString TDigitacaoAtacado::ImagemProduto(const QString& FilialReserva) {
    auto q = AbreConsulta(
        db_,
        {QStringLiteral("SELECT COALESCE(NULLIF(TRIM(PRO.NOMIMG), ''), DEP.IMGDEP, FIL.IMGFIL) AS NOMIMG"),
         QStringLiteral("  FROM TT_PRO PRO"),
         QStringLiteral("  LEFT OUTER JOIN TD_DEP DEP ON DEP.CODTAB = PRO.CODDEP"),
         QStringLiteral("  LEFT OUTER JOIN TD_FIL FIL ON FIL.CODFIL = :CODFIL"),
         QStringLiteral(" WHERE PRO.FILMAT = :FILMAT AND PRO.CODMAT = :CODMAT")},
        {{QStringLiteral("CODFIL"), Sessao ? Sessao->FilialAtual : FilialReserva},
         {QStringLiteral("FILMAT"), filmat_},
         {QStringLiteral("CODMAT"), codmat_}});
    return Txt(*q, "NOMIMG");
}

// Opens three queries in a fixed order: the size titles fill tamanhos_, from which the grid's
// columns are then built, while qrDin_Consulta holds the price and stock behind each cell. The
// grid itself carries only quantities, so the two are joined by CODCOR and CODTAM through
// LocalizaItem.
void TDigitacaoAtacado::MontaTabela(const QString& FILPGT, const QString& CODPGT, const QString& FILPRE,
                                    const QString& CODPRE, const QString& FilialReserva) {
    Prepara(
        qrTitulo, db_,
        {QStringLiteral("SELECT T.ITESUB, T.CODTAM, T.FATCON, T.ORDSUB"),
         QStringLiteral(
             "  FROM (SELECT COALESCE((SELECT MIN(S.NOMEXT) FROM TT_SUB S WHERE S.CODITE = V.CODTAM),"),
         QStringLiteral("                        V.ITESUB) AS ITESUB, V.CODTAM, V.ORDSUB,"),
         QStringLiteral(
             "               COALESCE((SELECT MIN(S.FATCON) FROM TT_SUB S WHERE S.CODITE = V.CODTAM),"),
         QStringLiteral("                        1) AS FATCON"),
         QStringLiteral("          FROM TV_IPR_FAST V WHERE V.FILMAT = :FILMAT AND V.CODMAT = :CODMAT) T"),
         QStringLiteral(" GROUP BY T.ITESUB, T.CODTAM, T.FATCON, T.ORDSUB"),
         QStringLiteral(" ORDER BY T.ORDSUB, T.CODTAM")});
    qrTitulo.ParamByName(QStringLiteral("FILMAT"))->SetAsString(filmat_);
    qrTitulo.ParamByName(QStringLiteral("CODMAT"))->SetAsString(codmat_);
    qrTitulo.Open();
    tamanhos_.clear();
    titulos_.clear();
    for (qrTitulo.First(); !qrTitulo.Eof(); qrTitulo.Next()) {
        const int tam = qrTitulo.FieldByName(QStringLiteral("CODTAM"))->AsInteger();
        // The grouping can return a size twice when its name or order differs between items. Only
        // the first is kept, since a second one would give the grid two columns of the same name.
        if (std::find(tamanhos_.begin(), tamanhos_.end(), tam) != tamanhos_.end()) continue;
        tamanhos_.push_back(tam);
        // Size "G" with a factor of 12 is titled "G~Fator: 12"; a size without a factor in TT_SUB
        // shows 1.
        titulos_.push_back(Txt(qrTitulo, "ITESUB") + QStringLiteral("~Fator: ") +
                           FormatFloat(QStringLiteral("0.####"), Num(qrTitulo, "FATCON")));
    }

    // Stock and reserve are each cut to whole packages before they are subtracted: with 50 in
    // stock, 14 reserved and a factor of 12, QTDEST is 4, RESERV 1 and SALREA 3. PRECOV is the
    // promotional price when that is above zero, else the table price.
    Prepara(qrDin_Consulta, db_, kConsulta);
    const auto p = [this](const char* nome, const QVariant& v) {
        qrDin_Consulta.ParamByName(QLatin1String(nome))->SetValue(v);
    };
    // Decides what SALREA means for the whole query: the external stock with 'T', stock less
    // reserve with 'F'. ValidaGrade later compares the quantities with it.
    p("EXTERNO", validaEstoqueExterno_ ? QStringLiteral("T") : QStringLiteral("F"));
    p("FILRES", FilialReserva);
    p("FILATU", Sessao ? Sessao->FilialAtual : FilialReserva);
    p("FILPGT", FILPGT);
    p("CODPGT", CODPGT);
    p("FILPRE", FILPRE);
    // The price table code is bound as a number; a blank or non-numeric code becomes 0.
    p("CODPRE", CODPRE.trimmed().toInt());
    p("FILMAT", filmat_);
    p("CODMAT", codmat_);
    qrDin_Consulta.Open();
    for (const char* c : {"RESERV", "QTDEST", "PRECOV", "SALREA"})
        if (TField* f = qrDin_Consulta.FindField(QLatin1String(c))) FormataCampoNumerico(f, 12, 2, true);

    // the size columns are named by the sizes' numeric codes only
    QStringList s{QStringLiteral("SELECT V.CODCOR, V.ITEDIV, V.ORDDIV")};
    // One column per size and one row per colour. A cell starts at 0 where an active item exists
    // and null where there is none, because the CASE has no ELSE; for size 3 the column is T_3.
    // MAX brings a colour's items together in its single row.
    for (const int t : tamanhos_)
        s << QStringLiteral("     , CAST(MAX(CASE WHEN V.CODTAM = %1 THEN 0 END) AS NUMERIC(15,2)) AS T_%1")
                 .arg(t);
    s << QStringLiteral("  FROM TV_IPR_FAST V")
      << QStringLiteral(" WHERE V.FILMAT = :FILMAT AND V.CODMAT = :CODMAT")
      << QStringLiteral("   AND V.GRAATI = 'T'") << QStringLiteral(" GROUP BY V.CODCOR, V.ITEDIV, V.ORDDIV")
      << QStringLiteral(" ORDER BY V.ITEDIV, V.ORDDIV");
    Prepara(qrDin_Grid, db_, s);
    qrDin_Grid.ParamByName(QStringLiteral("FILMAT"))->SetAsString(filmat_);
    qrDin_Grid.ParamByName(QStringLiteral("CODMAT"))->SetAsString(codmat_);
    qrDin_Grid.Open();
    for (const int t : tamanhos_)
        if (TField* f = qrDin_Grid.FindField(QStringLiteral("T_%1").arg(t))) FormataCampoNumerico(f, 12, 2);
}

// Describes each grid column as field name, width, title and a flag, separated by tabs. The colour
// column comes first, then the sizes; tamanhos_ and titulos_ are filled together in MontaTabela
// and must stay the same length.
QStringList TDigitacaoAtacado::ColunasGrade() const {
    QStringList c{QStringLiteral("ITEDIV\t20\t \tT")};
    for (size_t i = 0; i < tamanhos_.size(); ++i)
        c << QStringLiteral("T_%1\t14\t%2\tF").arg(tamanhos_[i]).arg(titulos_[i]);
    return c;
}

// The reverse of the naming in MontaTabela: "T_12" gives 12, and "ITEDIV" returns false with
// CODTAM unchanged. If the rest after "T_" is no number, the answer is false and CODTAM is 0.
bool TDigitacaoAtacado::TamanhoDaColuna(const QString& Campo, int& CODTAM) {
    if (!Campo.startsWith(QLatin1String("T_"), Qt::CaseInsensitive)) return false;
    bool ok = false;
    CODTAM = Campo.mid(2).toInt(&ok);
    return ok;
}

// Moves qrDin_Consulta to the item, so its fields can be read straight afterwards; while the query
// is closed the answer is false.
bool TDigitacaoAtacado::LocalizaItem(int CODCOR, int CODTAM) {
    return qrDin_Consulta.Active() &&
           qrDin_Consulta.Locate(QStringLiteral("CODCOR;CODTAM"), QVariantList{CODCOR, CODTAM});
}

// Rebuilds escolhidos_ from the whole grid, so calling it again does not add items twice. False
// means that no cell held a quantity above zero.
bool TDigitacaoAtacado::Confirma() {
    escolhidos_.clear();
    TDataSet& g = qrDin_Grid;
    // Ends an edit still open in the grid, so that the last quantity typed is counted.
    g.CheckBrowseMode();
    for (int linha = 0; linha < g.RecordCount(); ++linha) {
        const int cor = g.ValueAt(linha, g.FieldByName(QStringLiteral("CODCOR"))).toInt();
        for (const int t : tamanhos_) {
            const double q = g.ValueAt(linha, g.FieldByName(QStringLiteral("T_%1").arg(t))).toDouble();
            // Null cells read as 0, so sizes that do not exist for the colour drop out here
            // together with the cells left at zero.
            if (q <= 0) continue;
            TGrade e;
            e.Quantidade = q;
            // A cell whose item is not found is still collected, with an empty reference and a
            // price of 0, for which ValidaGrade answers false.
            if (LocalizaItem(cor, t)) {
                const TDataSet& i = qrDin_Consulta;
                e.REFPRO = Txt(i, "REFPRO");
                e.Preco = Num(i, "PRECOV");
                e.Saldo = Num(i, "SALREA");
                e.FLGEST = Txt(i, "FLGEST");
                e.TIPPRO = Txt(i, "TIPPRO").trimmed().toInt();
                e.NOMIMG = Txt(i, "NOMIMG");
            }
            escolhidos_.push_back(e);
        }
    }
    return !escolhidos_.empty();
}

// The first check that fails decides, so an item brings up at most one message. A missing price
// table entry or price is final, whereas short stock is a question the user may answer with yes.
bool TDigitacaoAtacado::ValidaGrade(const QString& REFPRO, const QString& FLGEST, bool ValidaEstoque,
                                    int TIPPRO, double Quantidade, double Saldo, double Preco) {
    // An item without a row in the price table has an empty FLGEST and passes this test; its price
    // of 0 stops it at the next one.
    if (FLGEST == QLatin1String("F")) {
        Mensagem(QStringLiteral("Produto ") + REFPRO +
                     QStringLiteral(" não está disponível nesta tabela de preços!"),
                 kAviso, 1);
        return false;
    }
    if (Preco <= 0) {
        Mensagem(QStringLiteral("Produto ") + REFPRO + QStringLiteral(" não tem um preço cadastrado!"),
                 kAviso, 1);
        return false;
    }
    // the quantity typed in the item's own cell, against the item's own stock
    if (TIPPRO != 1 && ValidaEstoque && Saldo < Quantidade)
        return Mensagem(QStringLiteral("Não existe estoque suficiente para o produto ") + REFPRO +
                            QStringLiteral("! Continuar?"),
                        QStringLiteral("Confirmação"), 3) == mrYes;
    return true;
}
