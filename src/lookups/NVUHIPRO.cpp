/*
 * Holds the rules of the product history screen apart from its widgets: what each tab loads, how
 * charts and balance columns are described, and how the screen's state is kept in the ini file.
 * CarregaAba is the centre: for a type not yet loaded it opens the data module's queries for the
 * current product and period, formats their fields and marks the type in carregada_. Later calls
 * do nothing until MarcaAbasCarregadas(false), so the marks must be cleared after a change of
 * product, period or options. Callbacks hand control back to the screen when balances or charts
 * are ready.
 */
#include "lookups/NVUHIPRO.h"

#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERCustoMedio.h"
#include "foundation/NVUFNGEREstoque.h"
#include "foundation/NVUMensagens.h"
#include "platform/IniFiles.h"

namespace {

// Display formats: the fields named, precision and scale.
void Formata(TDataSet& q, std::initializer_list<const char*> campos, int precisao, int escala) {
    // Fields the query does not bring are skipped, so one list can serve queries with differing
    // columns.
    for (const char* nome : campos)
        if (TField* f = q.FindField(QLatin1String(nome)))
            FormataCampoNumerico(f, std::uint8_t(precisao), std::uint8_t(escala));
}

const QColor kVermelho(Qt::red), kAzul(Qt::blue), kAmarelo(Qt::yellow), kBranco(Qt::white), kVerde(Qt::green);

} // namespace

// A tab may need several types, loaded in the order given; SubAbaSaldo matters only for tab 2,
// where any other value means the plain balance. An unknown tab gives an empty list, so nothing is
// loaded.
std::vector<int> TiposDaAba(int Aba, int SubAbaSaldo) {
    switch (Aba) {
    case 0:
        return {taLogCadastro};
    case 1:
        return {taPrecos, taLogPrecos};
    case 2:
        if (SubAbaSaldo == saOrigemReservas) return {taReservas};
        if (SubAbaSaldo == saPorNatureza) return {taNatureza};
        return {taSaldo};
    case 3:
        return {taLogPrecos, taLogCadastro};
    case 4:
        return {taCompras};
    case 5:
        return {taConcorrencia};
    case 6:
        return {taCustoMedio};
    case 7:
        return {taPedidoCompra};
    default:
        return {};
    }
}

// Formato 1 means lines and any other value bars; Exibir 2 means turnover, 0 values and any other
// value quantities. For example (1, 0) gives the page "Linhas" with VLRVEN and VLRCOM, while (0,
// 1) gives "Barras" with QTDCOM and QTDVEN.
TConfiguracaoGrafico ConfiguraSeries(int Formato, int Exibir) {
    TConfiguracaoGrafico c;
    const bool linhas = Formato == 1;
    // Turnover has a single series and no balance, so it returns before the sales and purchases
    // are set up.
    if (Exibir == 2) {
        c.Pagina = linhas ? QStringLiteral("GiroLin") : QStringLiteral("GiroBar");
        c.Titulo = QStringLiteral("Giros");
        c.Series.push_back(
            {QStringLiteral("Giro de Estoque"), kAzul, QStringLiteral("VLRGIR"), linhas, true});
        return c;
    }
    const bool valores = Exibir == 0;
    c.Titulo = valores ? QStringLiteral("Valores") : QStringLiteral("Quantidades");
    const QString vendas = valores ? QStringLiteral("VLRVEN") : QStringLiteral("QTDVEN");
    const QString compras = valores ? QStringLiteral("VLRCOM") : QStringLiteral("QTDCOM");
    const QString positivos = valores ? QStringLiteral("VLROUT_POS") : QStringLiteral("QTDOUT_POS");
    const QString negativos = valores ? QStringLiteral("VLROUT_NEG") : QStringLiteral("QTDOUT_NEG");
    // The balance is marked as a line in both formats, even among bars, and its last flag is true
    // only for quantities.
    const TSerieGrafico saldo{QStringLiteral("Saldo"), kVerde, QStringLiteral("SALDO"), true, !valores};
    // Lines list sales first and bars list purchases first, so a series should be found by its
    // field or title and not by its position.
    if (linhas) {
        c.Pagina = QStringLiteral("Linhas");
        c.Series = {{QStringLiteral("Vendas"), kAzul, vendas, true, true},
                    {QStringLiteral("Compras"), kVermelho, compras, true, true},
                    {QStringLiteral("Tot. Outros Lançtos se Positivos"), kAmarelo, positivos, true, true},
                    {QStringLiteral("Tot. Outros Lançtos se Negativos"), kBranco, negativos, true, true},
                    saldo};
    } else {
        c.Pagina = QStringLiteral("Barras");
        c.Series = {{QStringLiteral("Compras"), kVermelho, compras, false, true},
                    {QStringLiteral("Vendas"), kAzul, vendas, false, true},
                    {QStringLiteral("Tot. Outros Lançtos se positivos"), kAmarelo, positivos, false, true},
                    {QStringLiteral("Tot. Outros Lançtos se negativos"), kBranco, negativos, false, true},
                    saldo};
    }
    return c;
}

// Each entry is separated by tabs: field, width, title, a flag and, where there is one, the group
// heading. The stock columns take their number from the position in Estoques, not from the stock's
// code: the second stock, named "Loja", gives QTD2, RES2 and SLD2 under "Loja".
QStringList ColunasSaldo(const std::vector<std::pair<int, QString>>& Estoques) {
    QStringList c{QStringLiteral("CODFIL\t3\t Filial \tF")};
    for (size_t i = 0; i < Estoques.size(); ++i) {
        const QString n = QString::number(i + 1);
        const QString grupo = Estoques[i].second;
        // Passing both texts in one arg call fills them in a single pass, so a stock name with a
        // percent sign and a digit is not expanded again.
        c << QStringLiteral("QTD%1\t10\tSaldo\tF\t%2").arg(n, grupo)
          << QStringLiteral("RES%1\t10\tReserva~Atual\tF\t%2").arg(n, grupo)
          << QStringLiteral("SLD%1\t10\tSaldo~Real\tF\t%2").arg(n, grupo);
    }
    c << QStringLiteral("VLRUNI\t10\tCusto~Unitário\tF\tCompra")
      << QStringLiteral("TOTCOM\t10\tCusto~Total\tF\tCompra")
      << QStringLiteral("VLRFRE\t10\tCusto~Unitário\tF\tFrete")
      << QStringLiteral("TOTFRE\t10\tCusto~Total\tF\tFrete")
      << QStringLiteral("VLRREP\t10\tCusto~Unitário\tF\tReposição")
      << QStringLiteral("TOTREP\t10\tCusto~Total\tF\tReposição")
      << QStringLiteral("CUSTOMEDIO1\t10\tSaldo\tF\tCusto Médio")
      << QStringLiteral("CUSTOMEDIO2\t10\tTotal\tF\tCusto Médio~Legal")
      << QStringLiteral("CUSTOMEDIO3\t10\tUnitário\tF\tCusto Médio~Legal")
      << QStringLiteral("CUSTOMEDIO4\t10\tTotal\tF\tCusto Médio~Gerencial")
      << QStringLiteral("CUSTOMEDIO5\t10\tUnitário\tF\tCusto Médio~Gerencial")
      << QStringLiteral("QTDPED\t10\tPedido~Pendente\tF") << QStringLiteral("EM_TRANSITO\t10\tEm Trânsito\tF")
      << QStringLiteral("NF_PENDENTE\t10\tNF Pendentes\tF");
    return c;
}

// Adds up the balance columns over all rows by row number, without moving the current record.
// Estoques must not be negative, since it sets the vectors' size; a closed data set gives totals
// of zero in vectors of the full size.
TTotaisSaldo SomaTotaisSaldo(TDataSet& q, int Estoques) {
    TTotaisSaldo t;
    t.Saldo.assign(size_t(Estoques), 0);
    t.Reserva.assign(size_t(Estoques), 0);
    t.Real.assign(size_t(Estoques), 0);
    if (!q.Active()) return t;
    auto valor = [&q](int linha, const QString& campo) {
        TField* f = q.FindField(campo);
        // A column missing from the query counts as 0, so the totals work with any set of columns.
        return f ? q.ValueAt(linha, f).toDouble() : 0.0;
    };
    for (int linha = 0; linha < q.RecordCount(); ++linha) {
        for (int n = 0; n < Estoques; ++n) {
            // The vectors count from 0 and the columns from 1: Saldo[0] is the sum of QTD1.
            const QString s = QString::number(n + 1);
            t.Saldo[size_t(n)] += valor(linha, QStringLiteral("QTD") + s);
            t.Reserva[size_t(n)] += valor(linha, QStringLiteral("RES") + s);
            t.Real[size_t(n)] += valor(linha, QStringLiteral("SLD") + s);
        }
        t.TotCom += valor(linha, QStringLiteral("TOTCOM"));
        t.TotRep += valor(linha, QStringLiteral("TOTREP"));
        t.TotFre += valor(linha, QStringLiteral("TOTFRE"));
        t.QtdPed += valor(linha, QStringLiteral("QTDPED"));
    }
    return t;
}

QColor CorCustoMedio(const QString& TIPMOV, double ORD_CM) {
    // A negative order wins over the movement type, so "C" with -1 is red. Types not listed below,
    // an empty one included, take the sales colour.
    if (ORD_CM < 0) return QColor(Qt::red);
    if (TIPMOV == QLatin1String("C") || TIPMOV == QLatin1String("I") || TIPMOV == QLatin1String("N"))
        return QColor(234, 235, 214);                               // "Compras"
    if (TIPMOV == QLatin1String("S")) return QColor(253, 254, 207); // "Saldo Inicial"
    if (TIPMOV == QLatin1String("A")) return QColor(176, 221, 166); // "Ajuste"
    return QColor(213, 235, 236);                                   // "Vendas"
}

// Reading and writing both take the section from here, so each Apelido keeps a state of its own:
// "ANA" uses "_frmHisProANA".
QString SecaoHistorico(const QString& Apelido) {
    return QStringLiteral("_frmHisPro") + Apelido;
}

TEstadoHistorico LeEstadoHistorico(const TIniFile& Ini, const QString& Apelido,
                                   const QString& FilialInstalacao) {
    const QString s = SecaoHistorico(Apelido);
    TEstadoHistorico e;
    e.WState = Ini.ReadString(s, QStringLiteral("WState"), QString());
    e.Largura = Ini.ReadString(s, QStringLiteral("Largura"), QString());
    e.Altura = Ini.ReadString(s, QStringLiteral("Altura"), QString());
    e.Pagina = Ini.ReadString(s, QStringLiteral("Pagina"), QString());
    // The branch is the one text with a real default, the installation's branch; the other texts
    // start empty. The key names must stay equal to those of GravaEstadoHistorico.
    e.Filial = Ini.ReadString(s, QStringLiteral("Filial"), FilialInstalacao);
    e.SituacaoPedido = Ini.ReadBool(s, QStringLiteral("ckSituacaoPedidoDeCompra"), false);
    e.ValorSituacaoPedido = Ini.ReadString(s, QStringLiteral("EDSituacaoPedidoDeCompra"), QString());
    return e;
}

void GravaEstadoHistorico(TIniFile& Ini, const QString& Apelido, const TEstadoHistorico& e, bool Minimizada) {
    const QString s = SecaoHistorico(Apelido);
    // Erasing first leaves no old keys behind. For a minimized window WState is then absent, so
    // the next start reads it as empty and does not reopen minimized.
    Ini.EraseSection(s);
    if (!Minimizada) Ini.WriteString(s, QStringLiteral("WState"), e.WState);
    Ini.WriteString(s, QStringLiteral("Largura"), e.Largura);
    Ini.WriteString(s, QStringLiteral("Altura"), e.Altura);
    Ini.WriteString(s, QStringLiteral("Pagina"), e.Pagina);
    Ini.WriteString(s, QStringLiteral("Filial"), e.Filial);
    Ini.WriteBool(s, QStringLiteral("ckSituacaoPedidoDeCompra"), e.SituacaoPedido);
    Ini.WriteString(s, QStringLiteral("EDSituacaoPedidoDeCompra"), e.ValorSituacaoPedido);
}

bool VerificaPermissaoHistorico(const QString& SenhaOperacao, bool Permissao3,
                                const std::function<int()>& Autoriza) {
    // Any value other than "0" leaves the decision to Autoriza, where 0 means granted, and
    // Permissao3 is not looked at. Without a callback the answer is no, and this path shows no
    // message of its own.
    if (SenhaOperacao != QLatin1String("0")) return Autoriza && Autoriza() == 0;
    if (Permissao3) return true;
    Mensagem(QStringLiteral("Usuário não tem permissão para acessar as informações dos produtos!"),
             QStringLiteral("Aviso"), 1);
    return false;
}

// The letters in the formulas name columns of the average cost grid, so they must be revised if
// its columns are reordered. The address forms the last line, and an empty one leaves that line
// blank.
QString TextoAjudaCustoMedio(const QString& Endereco) {
    return QStringList{
        QStringLiteral("Observação:"),
        QStringLiteral("O custo médio é uma composição do custo anterior com o custo atual. Desse modo, para "
                       "calcular o custo médio atual,"),
        QStringLiteral(
            "as colunas B, H e I usam os dados da linha imediatamente acima para realizar o cálculo "
            "final."),
        QString(),
        QStringLiteral("Fórmulas:"),
        QStringLiteral("B = A + Saldo da linha anterior"),
        QStringLiteral("D = [A * C]"),
        QStringLiteral("F = [A * E]"),
        QStringLiteral("I = [ (D + G da linha anterior) / B]"),
        QStringLiteral("J = [ (F + H da linha anterior) / B]"),
        QString(),
        QStringLiteral("Para maiores detalhes sobre o cálculo, acessar:"),
        Endereco}
        .join(QLatin1Char('\n'));
}

QString EnderecoAjudaCustoMedio() {
    const QString arquivo = ArquivoIni();
    // Without an ini file the address is empty, and no TIniFile is built on an empty name.
    if (arquivo.isEmpty()) return {};
    return TIniFile(arquivo).ReadString(QStringLiteral("GERAL"), QStringLiteral("EnderecoAjudaCustoMedio"),
                                        QString());
}

// ---- the rules ----

THistoricoProduto::THistoricoProduto(TDmhispro& Dm) : dm_(Dm) {
    // The date is read once, so both ends of the first period are the same day even if midnight
    // passes meanwhile. The end goes through DefineFinal to set its two forms together.
    const QDate hoje = QDate::currentDate();
    Inicial = hoje;
    DefineFinal(hoje);
}

// Keeps the final day and its last moment in step, so both must be changed here. The product
// 86399913.6 is cut to 86399913 ms, which gives 23:59:59.913 and takes in the movements of the
// whole last day.
void THistoricoProduto::DefineFinal(const QDate& Final) {
    final_ = Final;
    // the last moment of the final day (0.999999 of a day after its start)
    fim_ = QDateTime(Final, QTime(0, 0)).addMSecs(qint64(0.999999 * 86400000.0));
}

// False makes every type load again on its next request; true makes CarregaAba skip them all.
void THistoricoProduto::MarcaAbasCarregadas(bool Valor) {
    carregada_.fill(Valor);
}

void THistoricoProduto::RecalculaCustos() {
    // The balance and average cost types share this costly step: whichever loads first runs it,
    // and the other finds the mark and skips it. It therefore has to be called before the type's
    // own mark is set.
    if (AbaCarregada(taSaldo) || AbaCarregada(taCustoMedio)) return;
    dm_.CalculaCustoMedioFiliais(dm_.ChaveProduto());
}

void THistoricoProduto::CarregaAba(int Tipo, const TOpcoesHistorico& o) {
    // Types 1 to 10 map to places 0 to 9 of carregada_; this test also keeps the index at the end
    // within range.
    if (Tipo < 1 || Tipo > 10 || AbaCarregada(Tipo)) return;
    const TChaveGrade chave = dm_.ChaveProduto();
    switch (Tipo) {
    case taPrecos:
        dm_.AbreVenda(chave);
        Formata(dm_.Venda, {"PRECO"}, 9, 4);
        break;
    case taCompras:
        dm_.AbreCompras(chave, InicioPeriodo(), FimPeriodo());
        Formata(dm_.Compras, {"QTDE"}, 7, 4);
        Formata(dm_.Compras, {"VALOR", "CUSTO"}, 9, 4);
        break;
    case taSaldo:
        // The costs are renewed before the balance query is opened, so it does not run on the
        // earlier figures.
        RecalculaCustos();
        CarregaSaldoFiliais(o);
        break;
    case taConcorrencia:
        dm_.AbreConcor(chave);
        Formata(dm_.Concor, {"PRECOATUAL", "PRECOANTERIOR", "DIFCOLETA", "DIFNOSSOS"}, 9, 4);
        break;
    case taLogPrecos:
        dm_.AbreTLPre(chave, InicioPeriodo(), FimPeriodo());
        break;
    case taLogCadastro:
        dm_.AbreTLProTLGra(chave, InicioPeriodo(), FimPeriodo());
        // The charts load together with the register log, so a new chart option has no effect
        // through CarregaAba while this type is marked.
        CarregaGraficos(o);
        break;
    case taReservas:
        // Reservations, like the nature type below, are loaded by a callback; the type is marked
        // as loaded even when none is set.
        if (CarregaReservas) CarregaReservas();
        break;
    case taNatureza:
        if (CarregaNatureza) CarregaNatureza();
        break;
    case taCustoMedio:
        RecalculaCustos();
        // This statement takes plain days, so the time of the period's end is dropped.
        dm_.AbreCustoMedio(MontaSQLMovimentoCustoMedio(o.FilialCustoMedio, chave.FilMat, chave.CodMat,
                                                       chave.CodCor, chave.CodTam, Inicial,
                                                       FimPeriodo().date(), o.Consolidado));
        Formata(dm_.qrDin_CusMed, {"QTDMOV", "SALDO"}, 12, 4);
        Formata(dm_.qrDin_CusMed, {"VLRMOV"}, 14, 4);
        Formata(dm_.qrDin_CusMed,
                {"OPE_GER_CUSTO", "OPE_GER_MEDIO", "OPE_FIS_CUSTO", "OPE_FIS_MEDIO", "GER_MEDIO",
                 "GER_FINANC", "FIS_MEDIO", "FIS_FINANC"},
                16, 4);
        break;
    case taPedidoCompra:
        // An empty QVariant says that no situation is filtered, which keeps that case apart from a
        // filter on an empty text.
        dm_.AbrePedidoDeCompra(chave, InicioPeriodo(), FimPeriodo(),
                               o.FiltraSituacao ? QVariant(o.SituacaoPedido) : QVariant());
        Formata(dm_.qrPedidoDeCompra, {"QTDPED", "VALCON", "QTDITE", "QTDCAN", "QTDENT"}, 12, 4);
        Formata(dm_.qrPedidoDeCompra, {"VLRUNI", "VLRITE"}, 12, 2);
        break;
    default:
        break;
    }
    // The mark comes last, so if a query throws the type stays unloaded and the next call tries
    // again.
    carregada_[size_t(Tipo - 1)] = true;
}

void THistoricoProduto::CarregaSaldoFiliais(const TOpcoesHistorico& o) {
    const bool kit = dm_.EhKit(o.Referencia);
    // The order of these codes numbers the QTD, RES and SLD columns, as the formatting loop below
    // shows.
    const QList<int> codigos = dm_.CodigosEstoques();
    estoques_.clear();
    TDataSet& e = dm_.qr_Estoques;
    // Pairs each stock's code with its name in row order, the form ColunasSaldo takes. Since
    // columns are numbered by position, this order has to agree with that of codigos, or a balance
    // would stand under another stock's name.
    for (int i = 0; i < e.RecordCount(); ++i)
        estoques_.emplace_back(e.ValueAt(i, e.FieldByName(QStringLiteral("CODTAB"))).toInt(),
                               e.ValueAt(i, e.FieldByName(QStringLiteral("DESMUL"))).toString());
    dm_.AbreSaldo(MontaSQLSaldoDepositos(o.Referencia.trimmed(), codigos, kit, FimPeriodo(), final_,
                                         QStringLiteral("T")));
    TDataSet& s = dm_.qrDin_Saldo;
    // Two stocks give QTD1, RES1, SLD1, QTD2, RES2 and SLD2; a column the statement left out is
    // skipped.
    for (int n = 1; n <= int(codigos.size()); ++n)
        for (const char* p : {"QTD", "RES", "SLD"})
            if (TField* f = s.FindField(QLatin1String(p) + QString::number(n)))
                FormataCampoNumerico(f, 14, 4);
    Formata(s, {"QTDPED", "EM_TRANSITO", "NF_PENDENTE"}, 7, 4);
    Formata(s,
            {"VLRUNI", "VLRREP", "VLRFRE", "TOTCOM", "TOTFRE", "TOTREP", "CUSTOMEDIO1", "CUSTOMEDIO2",
             "CUSTOMEDIO3", "CUSTOMEDIO4", "CUSTOMEDIO5"},
            14, 4);
    // Runs after the formatting, so the receiver finds the fields ready. On a first load through
    // CarregaAba the type is not marked yet, so the callback must not ask for taSaldo again.
    if (SaldoCarregado) SaldoCarregado();
}

void THistoricoProduto::CarregaGraficos(const TOpcoesHistorico& o) {
    // The product is opened only when no row is there, so refreshing the charts does not reopen
    // one already loaded.
    if (!dm_.Produto.Active() || dm_.Produto.IsEmpty()) dm_.AbreProduto(QString());
    TFiltroGrafico f;
    // A blank branch means all branches; a chosen one is trimmed and becomes a list of one, so "
    // 01 " gives "01".
    f.Filiais =
        o.FilialGrafico.trimmed().isEmpty() ? dm_.CodigosFiliais() : QStringList{o.FilialGrafico.trimmed()};
    f.Chave = dm_.ChaveProduto();
    f.FiltraEstoque = o.FiltraEstoque;
    f.Estoque = o.Estoque;
    f.Inicial = Inicial;
    f.Final = FimPeriodo();
    f.Apresentacao = o.Apresentacao;
    // Both queries get the same filter, so the charts and the turnover cover the same branches,
    // stock and period. The callback comes after both, when either can be drawn.
    dm_.AbreGrafico(f);
    dm_.AbreGiro(f);
    if (GraficosCarregados) GraficosCarregados();
}
