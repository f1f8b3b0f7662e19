// The order screen's paints: the configured tint product and the lines that stand for a formula,
// a formula's sale data under a price table (NVUTintas), the paints chosen in the paint search
// entered as tint lines with a production made for each (a base row in qr_BSC, colorant rows in
// qr_CSC), the tinting machine's SelfColor productions entered as lines of their base and
// colorants, and a production following its line (quantity, cancel, delete) until the save
// writes it.

#include "order/NVUEdicaoCampos.h"
#include "order/NVUTintas.h"
#include "order/nvforder.h"

#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVUBuscasProdutoPedido.h"
#include "lookups/NVUListasPedido.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

#include <algorithm>

using EdicaoCampos::ComLinhas;
using EdicaoCampos::Define;
using EdicaoCampos::Edita;
using EdicaoCampos::Editando;
using EdicaoCampos::Num;
using EdicaoCampos::Posta;
using EdicaoCampos::Txt;

namespace {

const QString kAviso = QStringLiteral("Aviso");

QString T(const TDataSet& ds, const char* Campo) {
    return Txt(ds, QLatin1String(Campo));
}
double N(const TDataSet& ds, const char* Campo) {
    return Num(ds, QLatin1String(Campo));
}
// The value goes through a double and int() cuts the fraction toward zero, so 2.9 reads as 2. Use
// it for whole-number columns such as NUMITE or CODCOR, not for quantities.
int I(const TDataSet& ds, const char* Campo) {
    return int(Num(ds, QLatin1String(Campo)));
}
void Poe(TDataSet& ds, const char* Campo, const QVariant& Valor) {
    Define(ds, QLatin1String(Campo), Valor);
}

// A column of the row a filter is judging (the data set shows no rows meanwhile).
QString F(const TDataSet& ds, const char* Campo) {
    // A column the data set lacks reads as an empty string, so a filter comparing it with a filled
    // key rejects the row instead of dereferencing a null field.
    const TField* f = ds.FindField(QLatin1String(Campo));
    return f ? f->AsString() : QString();
}
int FI(const TDataSet& ds, const char* Campo) {
    // A null or absent column counts as 0, the value ChecaTinta treats as "no line".
    const TField* f = ds.FindField(QLatin1String(Campo));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// A filter on a cached data set for the lifetime of the object, with its controls disabled and
// its cursor on the first row it shows.
class TFiltroTinta {
  public:
    // The members start in declaration order, controls off before the filter goes on, and end in
    // reverse, so the filter is gone before the controls come back. Keep the object in its own
    // block when the full data set is needed afterwards.
    TFiltroTinta(TDataSet& ds, std::function<bool(const TDataSet&)> Aceita)
        : controles_(ds), filtro_(ds, std::move(Aceita)) {
        // Callers rely on this: they test IsEmpty or loop to Eof straight after construction,
        // without a First of their own.
        ds.First();
    }

  private:
    TControlesDesligados controles_;
    TFiltroLocal filtro_;
};

// A column of one line, by name (an invalid value when the data set lacks it).
using TValorLinha = std::function<QVariant(const char*)>;

// Runs Faz over every line of the data set without moving its cursor: the lines as the grid
// shows them (an edited line with its edit) and a line being inserted.
void ParaCadaLinha(TDataSet& ds, const std::function<void(const TValorLinha&)>& Faz) {
    // A closed data set simply gives no calls, so a total stays 0 and a search finds nothing.
    if (!ds.Active()) return;
    // ValueAt reads by row index, which is why neither the cursor nor an open edit is disturbed.
    // The callback's reader captures the data set by reference and must not be kept after the
    // call.
    for (int linha = 0; linha < ds.RecordCount(); ++linha)
        Faz([&ds, linha](const char* Campo) {
            const TField* f = ds.FindField(QLatin1String(Campo));
            return f ? ds.ValueAt(linha, f) : QVariant();
        });
    // The row being inserted is read through the fields' current values, apart from the indexed
    // rows, so it too counts in totals and searches before it is posted.
    if (ds.State() == TDataSetState::dsInsert)
        Faz([&ds](const char* Campo) {
            const TField* f = ds.FindField(QLatin1String(Campo));
            return f ? f->Value() : QVariant();
        });
}

// A row for a new line: the row being inserted while it holds no product yet (the one a new
// document starts with), else a row appended.
void NovaLinha(TDataSet& it) {
    // A REFPRO made of blanks counts as no product. Without this test the blank starting row of a
    // new document would be left behind as a line without a product.
    if (it.State() == TDataSetState::dsInsert && F(it, "REFPRO").trimmed().isEmpty()) return;
    Posta(it);
    it.Append();
}

// The production of one key.
auto DaProducao(const QString& CODFIL, const QString& ID) {
    // CODFIL and ID are captured by value, so the filter does not depend on the caller's strings.
    // The match is exact, padding blanks included: an ID with leading blanks differs from the same
    // digits without them.
    return [CODFIL, ID](const TDataSet& d) { return F(d, "CODFIL") == CODFIL && F(d, "ID") == ID; };
}

} // namespace

// ---- the tint product and a formula's data ----

void TfrmOrder::CarregaProdutoTinta() {
    GravaLogPedido(QStringLiteral("CarregaProdutoTinta"), QStringLiteral("1"));
    // Cleared before the query, so a failed read leaves no product from an earlier call. A blank
    // FILMAT is what btnInserirTintaClick takes as "not configured".
    FProdutoTinta = {};
    const TProdutoTintaConfigurado p = TConsultasTinta(Conexao()).ProdutoTinta();
    FProdutoTinta.FILMAT = p.FILMAT;
    FProdutoTinta.CODMAT = p.CODMAT;
    FProdutoTinta.CODCOR = p.CODCOR;
    FProdutoTinta.CODTAM = p.CODTAM;
    FProdutoTinta.REFPRO = p.REFPRO;
}

// The four parts together identify the product; a line that differs only in colour or size is not
// the tint product. The texts are compared as they stand, without trimming.
bool TfrmOrder::EhProdutoTinta(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM) {
    return FILMAT == FProdutoTinta.FILMAT && CODMAT == FProdutoTinta.CODMAT &&
           CODCOR == FProdutoTinta.CODCOR && CODTAM == FProdutoTinta.CODTAM;
}

bool TfrmOrder::EhReferenciaTinta(const QString& REFPRO) {
    return REFPRO == FProdutoTinta.REFPRO;
}

// Any line of the document, cancelled ones included, holds the tint product. The lines are read
// where they stand: the current line keeps its place and an edit in progress stays open.
bool TfrmOrder::ExisteItemTinta() {
    // The walk cannot be stopped early, but once a match is found the || skips further column
    // reads and keeps the result true.
    bool existe = false;
    ParaCadaLinha(dm.qr_Item, [&](const TValorLinha& v) {
        existe = existe || EhProdutoTinta(v("FILMAT").toString(), v("CODMAT").toString(), v("CODCOR").toInt(),
                                          v("CODTAM").toInt());
    });
    return existe;
}

bool TfrmOrder::UsaSistemaTinta() {
    // Asked of the database on each call; nothing is kept, so avoid calling it once per line.
    return TConsultasTinta(Conexao()).ExisteFormula();
}

TDadosTinta TfrmOrder::CarregaDadosTinta(const QString& FILTIN, const QString& SEQTIN, const QString& FILPRE,
                                         const QString& CODPRE) {
    GravaLogPedido(QStringLiteral("CarregaDadosTinta"), QStringLiteral("1"));
    TDadosTinta d;
    // The formula is read with its components under the price table given by FILPRE and CODPRE,
    // and PrecoFormula turns those components into one price, the two weights and the
    // minimum-price difference.
    const TFormulaTinta f = TConsultasTinta(Conexao()).Formula(FILTIN, SEQTIN, FILPRE, CODPRE);
    const TPrecoTinta preco = RegrasTinta::PrecoFormula(f.Componentes);
    // A formula without a price is treated like a missing one: the caller gets a default structure
    // whose FILTIN and SEQTIN were never filled, with the tint system of code 0. No error is
    // raised, so callers that need the formula must look at the fields.
    if (!f.Existe || !preco.Encontrada) {
        d.SistemaTintometrico = TEnum::TintometricoDoCodigo(0);
        return d;
    }
    d.Descricao = f.DESCRI;
    // With NOMCOR "AZUL" and DESEMB "GALAO" the text becomes "AZUL - GALAO". The three source
    // texts are also returned separately below.
    d.Especificacao = f.NOMCOR + QStringLiteral(" - ") + f.DESEMB;
    d.DESCRI = f.DESCRI;
    d.NOMCOR = f.NOMCOR;
    d.DESEMB = f.DESEMB;
    d.PrecoVenda = preco.Preco;
    d.PesoBruto = preco.PesoBruto;
    d.PesoLiquido = preco.PesoLiquido;
    d.FILTIN = f.CODFIL;
    d.SEQTIN = f.SEQUEN;
    // Carried along for InsereProducaoTinta, which adds it to the unit price stored on the base
    // row.
    d.DiferencaPrecoMinimo = preco.Diferenca;
    d.SistemaTintometrico = TEnum::TintometricoDoCodigo(f.SISTIN);
    return d;
}

void TfrmOrder::CalculaQuantidadeTotal() {
    GravaLogPedido(QStringLiteral("CalculaQuantidadeTotal"), QStringLiteral("1"));
    double total = 0;
    ParaCadaLinha(dm.qr_Item, [&](const TValorLinha& v) {
        // Cancelled lines are left out: quantities 2 and 3 plus a cancelled 4 give 5. The row
        // still being inserted is counted.
        if (v("FLGEST").toString() != QLatin1String("C")) total += v("QTDITE").toDouble();
    });
    FQuantidadeTotal = total;
}

// ---- the productions of the document ----

void TfrmOrder::AbreQueryBSC() {
    dm.AbreQueryBSC(CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("TIPPED")),
                    CampoPedido(QStringLiteral("NUMPED")));
}

void TfrmOrder::AbreQueryCSC() {
    dm.AbreQueryCSC(CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("TIPPED")),
                    CampoPedido(QStringLiteral("NUMPED")));
}

bool TfrmOrder::ExisteBaseFabricada(const QString& FILPED, const QString& NUMPED, const QString& TIPPED) {
    return TConsultasTinta(Conexao()).ExisteBaseFabricada(FILPED, NUMPED, TIPPED);
}

// The production made for the current line: its base (the formula's first base component) and
// its colorants, priced in the document's table for the line's plan and delivery type.
void TfrmOrder::InsereProducaoTinta(const TDadosTinta& Dados) {
    // Works on the current line of qr_Item, which must already hold its number, quantity, delivery
    // type and document key, since these are copied into the production. The rows are only put in
    // qr_BSC and qr_CSC here; GravaBasesCorantes sends them to the database.
    TPassosLog passos(dm.Log(), QStringLiteral("InsereProducaoTinta"));
    TDataSet& it = dm.qr_Item;
    TDataSet& componentes = dm.qr_ITIXGRAXSC;
    TDataSet& bases = dm.qr_BSC;
    TDataSet& corantes = dm.qr_CSC;
    // Reset first, so the flag tells about this call alone: it ends true only when the formula has
    // components.
    FTemItemTinta = false;
    dm.AbreQueryITIXGRAXSC(Dados.FILTIN, Dados.SEQTIN);
    if (componentes.IsEmpty()) {
        passos.Passo(QStringLiteral("3"));
        return;
    }
    FTemItemTinta = true;
    // A set that is already open is left as it is, because it may hold productions that earlier
    // lines added and the save has not yet written.
    if (!bases.Active()) AbreQueryBSC();
    if (!corantes.Active()) AbreQueryCSC();
    const TTabelaPreco tabela = TabelaUtilizada();
    const double quantidade = N(it, "QTDITE");
    // Prices the component under the cursor, reusing the shared qr_PrecoVenda, so the result must
    // be taken before moving to another component. The quantity handed to the price query is that
    // of the paint line, not that of the component.
    auto precoVenda = [&] {
        CarregaQueryPrecoVenda(T(componentes, "FILMAT"), T(componentes, "CODMAT"), I(componentes, "CODCOR"),
                               I(componentes, "CODTAM"), tabela.Filial, tabela.Codigo,
                               CampoPedido(QStringLiteral("FILPGT")), CampoPedido(QStringLiteral("CODPGT")),
                               QString(), QString(), &dm.qr_PrecoVenda, CampoPedido(QStringLiteral("CODFIL")),
                               T(it, "TIPENT"), quantidade);
        dm.qr_PrecoVenda.Open();
        return N(dm.qr_PrecoVenda, "PRECOV");
    };
    auto produto = [&](TDataSet& destino) {
        for (const char* c : {"FILMAT", "CODMAT", "CODCOR", "CODTAM"})
            Poe(destino, c, componentes.FieldByName(QLatin1String(c))->Value());
    };
    // Item names the column that receives the line number. This link, ITEPED with the document
    // key, is what ChecaTinta later searches by.
    auto linha = [&](TDataSet& destino, const char* Item) {
        Poe(destino, "FILPED", T(it, "CODFIL"));
        Poe(destino, "TIPPED", T(it, "TIPPED"));
        Poe(destino, "NUMPED", T(it, "NUMPED"));
        Poe(destino, Item, I(it, "NUMITE"));
    };
    // The production is born cancelled when its line is cancelled or when the document has status
    // C or X; otherwise it starts as A.
    const bool cancelada = T(it, "FLGEST") == QLatin1String("C") ||
                           CampoPedido(QStringLiteral("FLGEST")) == QLatin1String("C") ||
                           CampoPedido(QStringLiteral("FLGEST")) == QLatin1String("X");

    // Filled by the base and shared with the colorants, which carry the same pair as their key. An
    // ID still empty after the first loop means that the formula had no base.
    QString codfil, id;
    {
        TControlesDesligados controles(componentes);
        for (componentes.First(); !componentes.Eof(); componentes.Next()) {
            if (T(componentes, "TIPITI") != QLatin1String("B")) continue;
            const double preco = precoVenda();
            codfil = Sessao->FilialAtual;
            id = TConsultasTinta(Conexao()).ProximoIdBase();
            // The component quantity is per unit of paint. A line of 2 with a base component of
            // 0.9 gives 1.8.
            const double qtdmov = quantidade * N(componentes, "QTDITE");
            bases.Append();
            Poe(bases, "ID", id);
            Poe(bases, "CODFIL", codfil);
            Poe(bases, "FILUSU", Sessao->FilialUsuario);
            Poe(bases, "CODUSU", Sessao->CodigoUsuario);
            Poe(bases, "QTDMOV", qtdmov);
            // The value uses the plain table price, while PRECOV below also takes the
            // minimum-price difference. With 1.8 at 50.00 and a difference of 1.50, VLRMOV is
            // 90.00 and PRECOV 51.50.
            Poe(bases, "VLRMOV", ArredondaDecimais(qtdmov * preco, 2));
            produto(bases);
            Poe(bases, "PRECOV", preco + Dados.DiferencaPrecoMinimo);
            linha(bases, "ITEPED");
            Poe(bases, "FLGEST", cancelada ? QStringLiteral("C") : QStringLiteral("A"));
            Poe(bases, "TIP_FORMULA", QStringLiteral("P"));
            Poe(bases, "FLGORI", QStringLiteral("O"));
            Poe(bases, "FILTIN", Dados.FILTIN);
            Poe(bases, "SEQTIN", Dados.SEQTIN);
            Poe(bases, "SISTIN", TEnum::CodigoTintometrico(Dados.SistemaTintometrico));
            bases.Post();
            // One base per production: further components of type B are ignored, and a second ID
            // is not drawn.
            break;
        }
        passos.Passo(QStringLiteral("2"));
        // colorants without a base have no production to belong to
        int numite = 0;
        if (!id.isEmpty())
            for (componentes.First(); !componentes.Eof(); componentes.Next()) {
                if (T(componentes, "TIPITI") != QLatin1String("C")) continue;
                const double preco = precoVenda();
                corantes.Append();
                Poe(corantes, "CODFIL", codfil);
                Poe(corantes, "ID", id);
                // Colorants are numbered from 1 in the order of the components, within their
                // production. This is not the document's line number, which goes to ITEPED.
                Poe(corantes, "NUMITE", ++numite);
                produto(corantes);
                linha(corantes, "ITEPED");
                // Unlike the base, a colorant keeps the table price without the minimum-price
                // difference.
                Poe(corantes, "PRECOV", preco);
                Poe(corantes, "QTDITE", quantidade * N(componentes, "QTDITE"));
                corantes.Post();
            }
    }
    passos.Passo(QStringLiteral("3"));
}

// The production whose base is linked to the line: one of the document's productions on screen,
// else a tinting machine's production linked to the line since the document was read.
TRetChecaTinta TfrmOrder::ChecaTinta(const QString& CODFIL, const QString& NUMPED, int NUMITE,
                                     const QString& TIPPED) {
    GravaLogPedido(QStringLiteral("ChecaTinta"), QStringLiteral("1"));
    TRetChecaTinta r;
    TDataSet& bases = dm.qr_BSC;
    TDataSet& corantes = dm.qr_CSC;
    // Starts with the requested line, so the result names it even when no other line is linked.
    std::vector<int> linhas{NUMITE}; // every line of the production, the base's first
    auto junta = [&linhas](int Item) {
        if (Item != 0 && std::find(linhas.begin(), linhas.end(), Item) == linhas.end())
            linhas.push_back(Item);
    };
    if (bases.Active()) {
        // Cancelled bases are skipped, so a line whose production was cancelled on screen goes on
        // to the database search below. The filter ends with this block, leaving qr_BSC whole
        // again.
        TFiltroTinta filtro(bases, [NUMITE](const TDataSet& d) {
            return FI(d, "ITEPED") == NUMITE && F(d, "FLGEST") != QLatin1String("C");
        });
        if (!bases.IsEmpty()) {
            r.Encontrado = true;
            r.CODFIL = T(bases, "CODFIL");
            r.FLGORI = T(bases, "FLGORI");
            r.ID = T(bases, "ID");
            r.FILPED = T(bases, "FILPED");
            r.NUMPED = T(bases, "NUMPED");
            r.TIPPED = T(bases, "TIPPED");
            r.ITEPED = I(bases, "ITEPED");
            r.FLGEST = T(bases, "FLGEST");
        }
    }
    if (r.Encontrado) {
        if (corantes.Active()) {
            TFiltroTinta filtro(corantes, DaProducao(r.CODFIL, r.ID));
            for (; !corantes.Eof(); corantes.Next())
                junta(I(corantes, "ITEPED"));
        }
    } else {
        // Reached when no live base on screen points to the line. GravaTinta links SelfColor
        // productions directly in the database, so the open data sets need not show them.
        const TProducaoLigada p = TConsultasTinta(Conexao()).ProducaoDaLinha(CODFIL, TIPPED, NUMPED, NUMITE);
        if (!p.Encontrada) return r;
        r.Encontrado = true;
        r.CODFIL = p.CODFIL;
        r.FLGORI = p.FLGORI;
        r.ID = p.ID;
        // The query was made with this document key and line, so the link fields are taken from
        // the arguments rather than from the result.
        r.FILPED = CODFIL;
        r.NUMPED = NUMPED;
        r.TIPPED = TIPPED;
        r.ITEPED = NUMITE;
        r.FLGEST = p.FLGEST;
        for (int item : p.Linhas)
            junta(item);
    }
    for (int item : linhas) {
        r.Itens << QString::number(item);
        // The bare line number stands in when the line is not among those in the grid. Otherwise
        // the text becomes reference and description, as in "100 - TINTA", one product per row of
        // text.
        QString produto = QString::number(item);
        ParaCadaLinha(dm.qr_Item, [&](const TValorLinha& v) {
            if (v("NUMITE").toInt() == item)
                produto = v("REFPRO").toString().trimmed() + QStringLiteral(" - ") +
                          v("DESMAT").toString().trimmed();
        });
        r.Produtos += produto + QStringLiteral("\r\n");
    }
    return r;
}

void TfrmOrder::CancelaTinta(const QString& CODFIL, const QString& ID, const QString& FLGORI) {
    GravaLogPedido(QStringLiteral("CancelaTinta"), QStringLiteral("1"));
    TDataSet& bases = dm.qr_BSC;
    if (!bases.Active()) return;
    // FLGORI must match as well as the key, so a production of another origin is left alone. None
    // of the three columns is changed by the edit, hence the row stays under the filter until it
    // is posted.
    TFiltroTinta filtro(bases, [CODFIL, ID, FLGORI](const TDataSet& d) {
        return F(d, "CODFIL") == CODFIL && F(d, "ID") == ID && F(d, "FLGORI") == FLGORI;
    });
    if (bases.IsEmpty()) return;
    Edita(bases);
    // Only the base's status changes; its colorants keep their rows. From then on ChecaTinta no
    // longer finds this base on screen.
    Poe(bases, "FLGEST", QStringLiteral("C"));
    bases.Post();
}

void TfrmOrder::ExcluirTinta(const QString& CODFIL, const QString& ID) {
    GravaLogPedido(QStringLiteral("ExcluirTinta"), QStringLiteral("1"));
    // Colorants go before their base. The casts give both entries one pointer type, which the
    // braced list needs for the loop to compile.
    for (TDataSet* ds : {static_cast<TDataSet*>(&dm.qr_CSC), static_cast<TDataSet*>(&dm.qr_BSC)}) {
        if (!ds->Active()) continue;
        TFiltroTinta filtro(*ds, DaProducao(CODFIL, ID));
        // Each delete leaves one row fewer under the filter, so the loop ends when the production
        // has none left; no Next is needed.
        while (!ds->IsEmpty())
            ds->Delete();
    }
}

// The production of a line whose quantity became Quantidade: the base takes the line quantity
// times the formula's base quantity per unit of paint; its value and each colorant keep their
// proportion to it.
void TfrmOrder::ModificaTinta(const QString& CODFIL, const QString& ID, double Quantidade) {
    TPassosLog passos(dm.Log(), QStringLiteral("ModificaTinta"));
    TDataSet& bases = dm.qr_BSC;
    TDataSet& corantes = dm.qr_CSC;
    if (!bases.Active()) return;
    // Both are declared outside the block because the colorants, handled after the base's filter
    // is gone, are scaled by the same before and after quantities.
    double antes = 0, depois = 0;
    {
        TFiltroTinta filtro(bases, DaProducao(CODFIL, ID));
        if (bases.IsEmpty()) return;
        // Must be read before QTDMOV is overwritten; afterwards the old quantity can no longer be
        // had from the row.
        antes = N(bases, "QTDMOV");
        depois = RegrasTinta::QuantidadeBase(
            Quantidade, TConsultasTinta(Conexao()).BasePorUnidade(T(bases, "FILTIN"), T(bases, "SEQTIN")));
        Edita(bases);
        Poe(bases, "QTDMOV", depois);
        // QTDMOV is already the new one here, but VLRMOV is still the old value when it is read as
        // an argument, which is why both quantities are passed along with it.
        Poe(bases, "VLRMOV", RegrasTinta::ValorBase(N(bases, "VLRMOV"), antes, depois, N(bases, "PRECOV")));
        bases.Post();
    }
    passos.Passo(QStringLiteral("2"));
    if (!corantes.Active()) return;
    TFiltroTinta filtro(corantes, DaProducao(CODFIL, ID));
    for (; !corantes.Eof(); corantes.Next()) {
        Edita(corantes);
        // Scaled from the colorant's own present quantity: when the base goes from 2 to 3, a
        // colorant of 0.4 becomes 0.6. Running this twice for one change would go wrong unless
        // antes is read afresh, as it is on each call.
        Poe(corantes, "QTDITE", RegrasTinta::QuantidadeCorante(N(corantes, "QTDITE"), antes, depois));
        corantes.Post();
    }
}

// The pending bases, then the pending colorants, in the save's transaction; a deleted base takes
// its colorants with it.
void TfrmOrder::GravaBasesCorantes() {
    TPassosLog passos(dm.Log(), QStringLiteral("GravaBasesCorantes"));
    TDataSet& bases = dm.qr_BSC;
    TDataSet& corantes = dm.qr_CSC;
    if (!bases.Active()) return;
    // An edit still open is posted first, so that it is among the pending changes applied below.
    Posta(bases);
    if (corantes.Active()) Posta(corantes);
    std::vector<std::pair<QString, QString>> excluidas;
    {
        TControlesDesligados controles(bases);
        // Deleted rows are hidden in normal use, so the filter is switched to show them alone
        // while their keys are collected. This has to come before ApplyUpdates, while they are
        // still pending.
        bases.SetUpdateStatusFilter({TUpdateStatus::usDeleted});
        for (bases.First(); !bases.Eof(); bases.Next())
            excluidas.emplace_back(T(bases, "CODFIL"), T(bases, "ID"));
        // Puts back the view without deleted rows; otherwise the screen and the searches over
        // qr_BSC would go on seeing the deleted bases.
        bases.SetUpdateStatusFilter(
            {TUpdateStatus::usUnmodified, TUpdateStatus::usModified, TUpdateStatus::usInserted});
    }
    const TConsultasTinta consultas(Conexao());
    // These colorants are removed by key directly in the database, which also covers a base whose
    // colorants were not loaded in qr_CSC.
    for (const auto& [codfil, id] : excluidas)
        consultas.ExcluiCorantes(codfil, id);
    // Bases first, so that a new colorant row is written after the base whose CODFIL and ID it
    // carries.
    bases.ApplyUpdates();
    if (corantes.Active()) corantes.ApplyUpdates();
}

// Writes the link straight to the database, without passing through qr_BSC or qr_CSC.
// NUMITECorante is the colorant's number inside the production, while NUMITE is the document line
// it is tied to; for a base the caller passes 0 as the former.
void TfrmOrder::GravaTinta(bool Corante, const QString& CODFIL, const QString& ID, int NUMITECorante,
                           const QString& FILPED, const QString& TIPPED, const QString& NUMPED, int NUMITE) {
    TPassosLog passos(dm.Log(), QStringLiteral("GravaTinta"));
    TConsultasTinta(Conexao()).VinculaProducao(Corante, CODFIL, ID, NUMITECorante, FILPED, TIPPED, NUMPED,
                                               NUMITE);
}

// The counterpart of GravaTinta. Base and colorants are freed by separate calls, so giving back a
// whole production takes one with Corante false and one with true.
void TfrmOrder::LimpaTinta(bool Corante, const QString& CODFIL, const QString& ID) {
    GravaLogPedido(QStringLiteral("LimpaTinta"), QStringLiteral("1"));
    TConsultasTinta(Conexao()).LiberaProducao(Corante, CODFIL, ID);
}

// A document never stored gives back the tinting machine's productions it had taken.
void TfrmOrder::LiberaProducoesNaoGravadas() {
    // The key is read from the open document, so this has to run before qr_Pedido is closed; with
    // it closed nothing is freed.
    if (!dm.qr_Pedido.Active()) return;
    TConsultasTinta(Conexao()).LiberaProducoesNaoGravadas(CampoPedido(QStringLiteral("CODFIL")),
                                                          CampoPedido(QStringLiteral("TIPPED")),
                                                          CampoPedido(QStringLiteral("NUMPED")));
}

// ---- entering paints ----

void TfrmOrder::btnInserirTintaClick(const QString& /*Sender*/) {
    if (FProdutoTinta.FILMAT.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("O produto padrão para tinta não foi definido"), kAviso, 1);
        return;
    }
    TPassosLog passos(dm.Log(), QStringLiteral("btnInserirTintaClick"));
    TDataSet& it = dm.qr_Item;
    const TTabelaPreco tabela = TabelaUtilizada();
    QStringList referencias, quantidades;
    TEnumTintometrico sistemaEscolhido = TEnumTintometrico::Nenhum;
    const auto& busca = BuscasProdutoPedido().SelecionaTintas;
    // The search may not be registered, in which case busca is empty and counts as nothing chosen.
    // It fills two parallel lists and the one tint system that applies to the whole choice.
    const bool escolheu = busca && busca(referencias, quantidades, sistemaEscolhido, QStringLiteral("1"),
                                         Sessao->FilialPreco, Sessao->CodigoPreco);
    if (escolheu && !quantidades.isEmpty()) {
        // Read once, before any line is added, so the lines entered by this loop do not influence
        // the test. As the chosen system is also the same for the whole list, the readable entries
        // are either all accepted or all refused.
        const TEnumTintometrico sistemaPedido = SistemaTintaPedido(CampoPedido(QStringLiteral("TIPPED")));
        passos.Passo(QStringLiteral("2"));
        QString recusadas;
        for (int i = 0; i < quantidades.size(); ++i) {
            TTintaEscolhida t;
            // An entry that cannot be read is skipped without appearing in the refusal message.
            if (!ListasPedido::LeTinta(quantidades[i], t)) continue;
            if (sistemaPedido != TEnumTintometrico::Nenhum && sistemaPedido != sistemaEscolhido) {
                recusadas += QStringLiteral("- ") + t.Descri + QStringLiteral(" ") + t.Especificacao +
                             QStringLiteral("\r\n");
                continue;
            }
            passos.Passo(QStringLiteral("3 - cInf:") + QString::number(t.PesoLiquido));
            // A missing or zero quantity enters as 1, so the line and its production never start
            // from a quantity of zero or less.
            const double quantidade = t.Quantidade > 0 ? t.Quantidade : 1;
            // The reference list may be shorter than the quantity list or hold blanks; the
            // configured tint product then stands for the formula.
            const QString referencia = i < referencias.size() && !referencias[i].trimmed().isEmpty()
                                           ? referencias[i]
                                           : FProdutoTinta.REFPRO;
            NovaLinha(it);
            // The pending number is filled in with the first new line and the flag cleared, so
            // later lines do not ask again. It has to happen before InsereProducaoTinta copies
            // NUMPED from the line.
            if (NumeroPedidoPendente) {
                PreencheNumPed();
                NumeroPedidoPendente = false;
            }
            IniciaItem();
            // The price, weights and texts come from the chosen paint rather than from the
            // reference. When the line is refused, the loop moves on and no production is made for
            // it.
            if (!AtualizaGridItens(referencia, QString(), QString(), 0, 0, tabela.Filial, tabela.Codigo,
                                   quantidade, true, t.Preco, t.PesoBruto, t.PesoLiquido, t.Descri,
                                   t.Especificacao, t.CodFil, t.Sequen))
                continue;
            passos.Passo(QStringLiteral("6"));
            {
                // Lives only for this block: the recalculation runs under it, and the production
                // below is made after it has ended.
                TCampoAlteradoDesligado semRegras(*this);
                CalculaCalcFields();
                CalculaPlan1Plan2();
                bool repetida = false;
                CalculeTotal(QString(), repetida);
            }
            passos.Passo(QStringLiteral("7"));
            // The formula is read again under the document's table, because the paint search does
            // not hand over the minimum-price difference or the formula's system in t as used
            // here. InsereProducaoTinta needs the new line to be still the current one.
            const TDadosTinta dados = CarregaDadosTinta(t.CodFil, t.Sequen, tabela.Filial, tabela.Codigo);
            passos.Passo(QStringLiteral("8"));
            InsereProducaoTinta(dados);
            passos.Passo(QStringLiteral("9"));
        }
        passos.Passo(QStringLiteral("10"));
        if (!recusadas.isEmpty())
            Mensagem(QStringLiteral("As seguintes tintas selecionadas do ") +
                         TEnum::DescricaoTintometrico(sistemaEscolhido) +
                         QStringLiteral(" não foram inseridas ") +
                         QStringLiteral("pois já existem tintas do ") +
                         TEnum::DescricaoTintometrico(sistemaPedido) + QStringLiteral(" adicionadas: ") +
                         QStringLiteral("\r\n\r\n") + recusadas + QStringLiteral("\r\n") +
                         QStringLiteral("Deverá ser feito um novo orçamento para utilizá-las."),
                     kAviso, 1);
    }
    if (ComLinhas(it)) {
        passos.Passo(QStringLiteral("11"));
        // Done once after the loop instead of per paint, since the payment plan and taxes depend
        // on all the lines.
        CalculaPlano();
        FPedidoAlterado = true;
        CalculaImpostosComTotais(&dm.qr_Pedido, &it, true, &dm.qr_Plano);
        passos.Passo(QStringLiteral("12"));
    }
    Tela.DefineTexto(QStringLiteral("edReferencia"), QString());
    passos.Passo(QStringLiteral("13"));
}

// The production chosen in the SelfColor search becomes lines of its base and of its colorants,
// each linked at once to its line. A failure takes the lines it made off the document and frees
// the production for another document.
void TfrmOrder::BtnSelfColorClick(const QString& /*Sender*/) {
    TPassosLog passos(dm.Log(), QStringLiteral("BtnSelfColorClick"));
    TDataSet& it = dm.qr_Item;
    if (RecusaProdutoNaLinha()) return;
    QStringList lista;
    const auto& busca = BuscasProdutoPedido().SelecionaFabricacoes;
    if (!busca || !busca(lista, QString(), Obtem_FilRes(CampoPedido(QStringLiteral("TIPENT")))) ||
        lista.isEmpty())
        return;

    const TTabelaPreco tabela = TabelaUtilizada();
    // Holds line numbers rather than row positions, because positions shift as lines are removed
    // during the undo.
    std::vector<int> criadas; // the lines made, in order
    QString codfil, id;       // the production, once its base was linked
    try {
        for (int i = 0; i < lista.size(); ++i) {
            TLinhaFabricacao l;
            if (!ListasPedido::LeFabricacao(lista[i], l)) {
                // The first entry is the base, without which the production makes no sense, so
                // failing on it undoes everything. A colorant that cannot be read is passed over.
                if (i == 0) throw Exception(QStringLiteral("Falha ao incluir a base."));
                continue;
            }
            TRegSelfColor r;
            r.CODFIL = l.CodFil;
            // The ID is padded on the left with blanks to its fixed width, so "42" at a width of 6
            // would get four blanks before it. Linking and freeing both use this padded form.
            r.ID = PreencheEsquerda(l.Id, QLatin1Char(' '), ListasPedido::LarguraId);
            r.REFPRO = l.RefPro.trimmed();
            r.PRECOV = l.Preco;
            r.Quantidade = l.Quantidade;
            r.FILPRE = l.FilPre.trimmed();
            r.CODPRE = l.CodPre.trimmed();
            // The base has no colorant number; the empty text becomes 0 when it is passed to
            // GravaTinta.
            if (i > 0) r.NUMITE = l.NumIte.trimmed();
            if (i > 0) {
                Posta(it);
                // Colorants get a row of their own, while the base uses the current line: as it is
                // when already in edit, reopened when the document has lines, or appended when it
                // has none.
                it.Append();
            } else if (!Editando(it)) {
                if (ComLinhas(it))
                    it.Edit();
                else
                    it.Append();
            }
            if (NumeroPedidoPendente) {
                PreencheNumPed();
                NumeroPedidoPendente = false;
            }
            IniciaItem();
            if (!AtualizaGridItens(r.REFPRO, QString(), QString(), 0, 0, tabela.Filial, tabela.Codigo,
                                   r.Quantidade)) {
                if (i == 0) throw Exception(QStringLiteral("Falha ao incluir a base."));
                continue;
            }
            // Recorded once the grid has accepted the product. A failure before this point leaves
            // a row in edit that is not in the list, which the undo handles separately.
            criadas.push_back(I(it, "NUMITE"));
            if (!CarregaComponentesItem(T(it, "FILMAT"), T(it, "CODMAT"), I(it, "CODCOR"), I(it, "CODTAM"),
                                        T(it, "SEQTIN"), T(it, "FILTIN"), true)) {
                // Missing components do not stop the entry: the line stays, and the user sees a
                // stock warning if there is one.
                const QString aviso = AvisoEstoqueLinha(r.Quantidade).trimmed();
                if (!aviso.isEmpty()) Mensagem(aviso, kAviso, 1);
            }
            Posta(it);
            // The line is posted first and its key then read back for the link. The base's link
            // carries 0 as colorant number, a colorant's its own number.
            GravaTinta(i > 0, r.CODFIL, r.ID, r.NUMITE.toInt(), T(it, "CODFIL"), T(it, "TIPPED"),
                       T(it, "NUMPED"), I(it, "NUMITE"));
            if (i == 0) {
                // Set only after the link succeeded, so an empty id in the handler means there is
                // nothing to free.
                codfil = r.CODFIL;
                id = r.ID;
            }
        }
        if (ComLinhas(it)) CalculaPlano();
        Tela.DefineTexto(QStringLiteral("edReferencia"), QString());
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro ao incluir a fabricação SELFCOLOR no orçamento.") +
                     QStringLiteral("\r\n") + QStringLiteral("O item de orçamento será excluído.") +
                     QStringLiteral("\r\n") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro."), 0);
        // the production goes back to the machine's list, and no line of it stays
        try {
            // A failure while freeing is swallowed, so that the lines are still taken off the
            // document below.
            if (!id.isEmpty()) {
                LimpaTinta(false, codfil, id);
                LimpaTinta(true, codfil, id);
            }
        } catch (const std::exception&) {
        }
        // The open row goes first, since it may not be in criadas yet. If it was, the Locate below
        // no longer finds its number and passes on.
        if (Editando(it)) RemoveLinhaRecusada();
        // Removed from the last made to the first, so the base's line goes after those of its
        // colorants.
        for (auto n = criadas.rbegin(); n != criadas.rend(); ++n)
            if (it.Locate(QStringLiteral("NUMITE"), *n)) RemoveLinhaRecusada();
        bool repetida = false;
        // The totals still include the removed lines until this runs. The repetida result is
        // required by the call but not used here.
        CalculeTotal(QString(), repetida);
    }
}
