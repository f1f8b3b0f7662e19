#include "fulfilment/NVUFontesEtiquetas.h"

#include "foundation/NVUFuncoes.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QTime>

namespace {

constexpr auto H = TEstadoControle::Habilitado;
constexpr auto D = TEstadoControle::Desabilitado;
constexpr auto I = TEstadoControle::Inalterado;

// The statement under construction: lines and the values their :Pn parameters take.
class TMontagem {
  public:
    // A new parameter holding the value; its name goes into the text.
    QString Valor(const QVariant& valor) {
        QString nome = QStringLiteral("P%1").arg(resultado.Valores.size() + 1);
        resultado.Valores.emplace_back(nome, valor);
        return QLatin1Char(':') + nome;
    }
    QString Texto(const QString& valor) { return Valor(valor); }
    QString Numero(int valor) { return Valor(valor); }
    void operator<<(const QString& linha) { resultado.Sql << linha; }
    TPesquisaEtiquetas resultado;
};

const QString Grade(const QString& a, const QString& b) {
    return a + QStringLiteral(".FILMAT = ") + b + QStringLiteral(".FILMAT AND ") + a +
           QStringLiteral(".CODMAT = ") + b + QStringLiteral(".CODMAT AND ") + a +
           QStringLiteral(".CODCOR = ") + b + QStringLiteral(".CODCOR AND ") + a +
           QStringLiteral(".CODTAM = ") + b + QStringLiteral(".CODTAM");
}

const QString Estoque = QStringLiteral("SUM(COALESCE(SAL.QTDEST,0)+COALESCE(SAL.RESERV,0))");
const QString Comprado = QStringLiteral("SUM(COALESCE(ICO.QTDMOV,0))");

// The period of a source on its column, whole days without hours, as a condition.
QString Entre(TMontagem& m, const TFiltrosEtiqueta& f, const QString& coluna) {
    QDateTime de(f.De, QTime(0, 0)), ate(f.Ate, QTime(23, 59, 59, 999));
    if (f.Horas) {
        de = QDateTime(f.De, QTime::fromString(f.HoraDe, QStringLiteral("hh:mm")));
        ate =
            QDateTime(f.Ate, QTime::fromString(f.HoraAte, QStringLiteral("hh:mm")).addSecs(59).addMSecs(999));
    }
    return coluna + QStringLiteral(" BETWEEN ") + m.Valor(de) + QStringLiteral(" AND ") + m.Valor(ate);
}

// The period of a source on its column, whole days without hours.
void Periodo(TMontagem& m, const TFiltrosEtiqueta& f, const QString& coluna) {
    m << QStringLiteral("AND ") + Entre(m, f, coluna);
}

// The promotion validity conditions, wrapped as a block that closes the list it follows.
QString BlocoValidade(TMontagem& m, const TFiltrosEtiqueta& f) {
    QStringList condicoes;
    auto linha = [&](const char* coluna, const std::optional<QDate>& desde, const std::optional<QDate>& ate) {
        QStringList partes;
        if (desde)
            partes << QStringLiteral("CPM3.%1 >= %2")
                          .arg(QLatin1String(coluna), m.Valor(QDateTime(*desde, QTime(0, 0))));
        if (ate)
            partes << QStringLiteral("CPM3.%1 <= %2")
                          .arg(QLatin1String(coluna), m.Valor(QDateTime(*ate, QTime(23, 59, 59, 999))));
        if (!partes.isEmpty())
            condicoes << QStringLiteral("(") + partes.join(QStringLiteral(" AND ")) + QStringLiteral(")");
    };
    linha("DATINI", f.InicialDesde, f.InicialAte);
    linha("DATVAL", f.FinalDesde, f.FinalAte);
    return (f.ExcetoValidade ? QStringLiteral(" AND NOT (") : QStringLiteral(" AND (")) +
           condicoes.join(QStringLiteral(" OR ")) + QStringLiteral(") )");
}

// The promotion columns of a row: those of its promotions joined as CPM by JuncaoPromocao.
void ColunasPromocao(TMontagem& m) {
    m << QStringLiteral("CPM.PRECOP AS PRECOP,");
    m << QStringLiteral("CPM.QTDMIN AS QTDMIN,");
    m << QStringLiteral("CPM.DATVAL AS DATVAL,");
}

// The conditions of the promotions JuncaoPromocao reads, on CPM3, closing the list they follow;
// `agora` is the expression of the time now.
QString CondicoesPromocao(TMontagem& m, const TFiltrosEtiqueta& f,
                          const QString& agora = QStringLiteral("agora()")) {
    QString condicoes = QStringLiteral(" AND CPM3.DATVAL <> DATE '1900-01-01' AND CPM3.DATVAL IS NOT NULL");
    if (!f.FilialPromocao.isEmpty())
        condicoes += QStringLiteral(" AND CPM3.FILPRO = ") + m.Texto(f.FilialPromocao);
    return condicoes + (f.TemValidade() ? BlocoValidade(m, f)
                                        : QStringLiteral(" AND ") + agora +
                                              QStringLiteral(" BETWEEN CPM3.DATINI AND CPM3.DATVAL)"));
}

// The promotions of a row whose price record is `pre` (table and grade), running now (or in the
// validity given) and of the promotion branch when one is given, as one row CPM of their least
// price, quantity and end: read once per row.
void JuncaoPromocao(TMontagem& m, const TFiltrosEtiqueta& f, const QString& pre) {
    m << QStringLiteral("LEFT JOIN LATERAL (SELECT MIN(CPM3.PRECOP) AS PRECOP, MIN(CPM3.QTDMIN) AS "
                        "QTDMIN, MIN(CPM3.DATVAL) AS DATVAL FROM TT_CPM CPM3 WHERE CPM3.FILPRE = "
                        "%1.FILPRE AND CPM3.CODPRE = %1.CODPRE AND ")
                 .arg(pre) +
             Grade(QStringLiteral("CPM3"), pre) + CondicoesPromocao(m, f) + QStringLiteral(" CPM ON 1=1");
}

// The same row CPM for rows whose price records are all of the table `filPre`, `codPre` (two
// parameters): the table's promotions are read once, grouped by grade, and joined to the rows,
// which suits a search of thousands of rows. The time now is read once for all of them.
void JuncaoPromocaoTabela(TMontagem& m, const TFiltrosEtiqueta& f, const QString& pre, const QString& filPre,
                          const QString& codPre) {
    m << QStringLiteral("LEFT OUTER JOIN (SELECT CPM3.FILPRE, CPM3.CODPRE, CPM3.FILMAT, CPM3.CODMAT, "
                        "CPM3.CODCOR, CPM3.CODTAM, MIN(CPM3.PRECOP) AS PRECOP, MIN(CPM3.QTDMIN) AS QTDMIN, "
                        "MIN(CPM3.DATVAL) AS DATVAL FROM TT_CPM CPM3 WHERE (CPM3.FILPRE = %1 AND "
                        "CPM3.CODPRE = %2")
                 .arg(filPre, codPre) +
             CondicoesPromocao(m, f, QStringLiteral("(SELECT agora() FROM DUAL)")) +
             QStringLiteral(" GROUP BY CPM3.FILPRE, CPM3.CODPRE, CPM3.FILMAT, CPM3.CODMAT, CPM3.CODCOR, "
                            "CPM3.CODTAM) CPM ON CPM.FILPRE = %1.FILPRE AND CPM.CODPRE = %1.CODPRE AND ")
                 .arg(pre) +
             Grade(QStringLiteral("CPM"), pre);
}

// the factor of the grade, 1 when it has none (the view computes it: read once)
const QString FatorBusca = QStringLiteral("COALESCE(NULLIF(IPR.FATCON, 0), 1)");

// The columns every source shows of the grade and its descriptions; `fator` is the conversion
// factor's expression, `localizacao` the location's, `ean` the barcode's.
// The location of the grade in the working branch's stock row SLOC (multiple 0), else its own.
const QString Localizacao = QStringLiteral("CAST(RPAD(FormataLocalizacao(SLOC.LOCAL1, SLOC.LOCAL2, "
                                           "SLOC.LOCAL3, IPR.LOCALI), 40, ' ') AS VARCHAR(40))");

// The least barcode of the grade, read for each row.
const QString MenorEan = QStringLiteral("(SELECT MIN(EAN.CODEAN) FROM TT_EAN EAN WHERE ") +
                         Grade(QStringLiteral("EAN"), QStringLiteral("IPR")) + QStringLiteral(")");

void ColunasComuns(TMontagem& m, const QString& fator = FatorBusca, const QString& localizacao = Localizacao,
                   const QString& ean = MenorEan) {
    m << QStringLiteral("IPR.REFPRO, 'F' AS VIRTUAL, IPR.FILMAT, IPR.CODMAT, IPR.CODCOR, IPR.CODTAM, "
                        "IPR.DESMAT, IPR.ESPMAT, IPR.REFBAS, IPR.ITEDIV, IPR.ITESUB, IPR.CODTAM AS TAM,");
    m << QStringLiteral("IPR.DESECF, IPR.NOMDIV, IPR.NOMSUB, IPR.UNIDAD AS MEDUNI, IPR.PESLIQ, IPR.PESBRU, "
                        "IPR.LOCALI, ") +
             localizacao + QStringLiteral(" AS LOCALIZACAO, IPR.OBSERV,");
    m << QStringLiteral(
        "MAR.DESMAR, CL1.CLASS1, CL2.CLASS2, CL3.CLASS3, CL4.CLASS4, DEP.DESDEP, MOE.DESMOE,");
    m << fator + QStringLiteral(" AS FATCON,");
    m << QStringLiteral("CAST(") + ean + QStringLiteral(" AS VARCHAR(20)) AS CODEAN, 0 AS VLRUNT,");
}

// The joins of the descriptions of the grade; `moeda` is the column of the row's currency. With
// `filial` (the working branch) also its stock row SLOC, whose location the list shows.
void JuncoesComuns(TMontagem& m, const QString& moeda, const QString& filial) {
    if (!filial.isNull())
        m << QStringLiteral("LEFT OUTER JOIN TT_SAL SLOC ON ") +
                 Grade(QStringLiteral("SLOC"), QStringLiteral("IPR")) +
                 QStringLiteral(" AND SLOC.CODFIL = ") + m.Texto(filial) +
                 QStringLiteral(" AND SLOC.CODMUL = 0");
    m << QStringLiteral("LEFT OUTER JOIN TD_CL1 CL1 ON CL1.CODTAB = IPR.CLASS1");
    m << QStringLiteral("LEFT OUTER JOIN TD_CL2 CL2 ON CL2.CODTAB = IPR.CLASS2");
    m << QStringLiteral("LEFT OUTER JOIN TD_CL3 CL3 ON CL3.CODTAB = IPR.CLASS3");
    m << QStringLiteral("LEFT OUTER JOIN TD_CL4 CL4 ON CL4.CODTAB = IPR.CLASS4");
    m << QStringLiteral("LEFT OUTER JOIN TD_DEP DEP ON DEP.CODTAB = IPR.DEPART");
    m << QStringLiteral("LEFT OUTER JOIN TD_MOE MOE ON MOE.CODTAB = ") + moeda;
    m << QStringLiteral(
        "LEFT OUTER JOIN TT_MAR MAR ON MAR.FILMAR = IPR.FILMAR AND MAR.CODMAR = IPR.CODMAR AND "
        "MAR.ITEMAR = IPR.ITEMAR");
}

// Whose partner, address and user rows a source shows. An empty partner is the grade's producer
// CL0 with its address 1; an empty user joins none.
struct TParceiroFonte {
    QString FilCli, CodCli, FilEnd, NumEnd, FilUsu, CodUsu;
    bool ComProdutor = false; // the producer's own columns as well
};

// The partner's, address's and user's keys as six columns of a document's alias.
TParceiroFonte ColunasDocumento(const char* alias, const char* colunas, bool produtor) {
    QStringList c = QString::fromLatin1(colunas).split(QLatin1Char(' '));
    for (QString& coluna : c)
        coluna.prepend(QLatin1String(alias) + QLatin1Char('.'));
    return {c[0], c[1], c[2], c[3], c[4], c[5], produtor};
}

TParceiroFonte ParceiroFonte(TFonteEtiqueta fonte) {
    switch (fonte) {
    case TFonteEtiqueta::CompraTransferencia: // the supplier of the purchase, its address, the buyer
        return ColunasDocumento("COM", "FILFOR CODFOR FILEND NUMEND FILUSU CODUSU", false);
    case TFonteEtiqueta::ReajusteProgramado: // the user who scheduled the price
        return {{}, {}, {}, {}, QStringLiteral("PRES.FILUSU"), QStringLiteral("PRES.CODUSU"), false};
    case TFonteEtiqueta::Venda: // the customer, billing address and seller of the sale
        return ColunasDocumento("VEN", "FILCLI CODCLI FILFAT ENDFAT FILVEN CODVEN", true);
    case TFonteEtiqueta::Dav: // the same of the DAV
        return ColunasDocumento("ORC", "FILCLI CODCLI FILFAT NUMFAT FILVEN CODVEN", true);
    default:
        return {};
    }
}

// The active divisions of the grade's size in its product, joined by ", ".
const QString Divisoes = QStringLiteral(
    "(SELECT REPLACE(AGREGATXT(TRIM(DIV.NOMITE)),CHR(13)||CHR(10),', ') FROM TT_GRA TAB INNER JOIN TT_DIV "
    "DIV ON DIV.CODITE = TAB.CODCOR INNER JOIN TD_DIV DDIV ON DDIV.CODTAB = DIV.CODITE WHERE TAB.FILMAT = "
    "IPR.FILMAT AND TAB.CODMAT = IPR.CODMAT AND TAB.CODTAM = IPR.CODTAM AND DDIV.DIVATI = 'T') AS "
    "DIVISOES_DA_SUBDIVISAO");

// The keys of the partner, its address and the user, and the user's names (never the user's
// password digests): the address's key first under the names the print's address
// characteristics read, the partner's key last. The partner's and address's other columns are
// read when the list is printed (MontaParceirosEtiqueta).
void ColunasParceiro(TMontagem& m, TFonteEtiqueta fonte) {
    const TParceiroFonte p = ParceiroFonte(fonte);
    const bool divisoes = fonte != TFonteEtiqueta::CompraTransferencia;
    const QString parceiro = p.FilCli.isEmpty() ? QStringLiteral("CL0") : QStringLiteral("CLI");
    m << QStringLiteral(", ENE.CODFIL AS FILCLI_1, ENE.NUMEND, USU.FILUSU, USU.CODUSU, USU.APEUSU, "
                        "USU.NOMUSU, %1.FILCLI, %1.CODCLI")
                 .arg(parceiro) +
             (divisoes ? QStringLiteral(", ") + Divisoes : QString());
}

// The joins of ColunasParceiro.
void JuncoesParceiro(TMontagem& m, TFonteEtiqueta fonte) {
    const TParceiroFonte p = ParceiroFonte(fonte);
    QString parceiro = QStringLiteral("CL0"), filEnd = QStringLiteral("CL0.FILCLI"),
            numEnd = QStringLiteral("1");
    if (!p.FilCli.isEmpty()) {
        m << QStringLiteral("LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = %1 AND CLI.CODCLI = %2")
                 .arg(p.FilCli, p.CodCli);
        parceiro = QStringLiteral("CLI");
        filEnd = p.FilEnd;
        numEnd = p.NumEnd;
    } else {
        m << QStringLiteral(
            "LEFT OUTER JOIN TT_CLI CL0 ON IPR.FILMAR = CL0.FILCLI AND IPR.CODMAR = CL0.CODCLI");
    }
    m << QStringLiteral("LEFT OUTER JOIN TT_END ENE ON ENE.FILCLI = %1.FILCLI AND ENE.CODCLI = %1.CODCLI AND "
                        "ENE.CODFIL = %2 AND ENE.NUMEND = %3")
             .arg(parceiro, filEnd, numEnd);
    if (p.FilUsu.isEmpty())
        m << QStringLiteral("LEFT OUTER JOIN TT_USU USU ON 1 = 0"); // no user: matches nothing
    else
        m << QStringLiteral("LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = %1 AND USU.CODUSU = %2")
                 .arg(p.FilUsu, p.CodUsu);
}

// The product filters the sources share: producer, department, classes, reference kind, basic
// reference, name texts, promotion branch and validity.
// `pre` is the alias whose FILPRE and CODPRE hold the row's first price table.
void FiltrosProduto(TMontagem& m, const TFiltrosEtiqueta& f, const QString& pre) {
    if (!f.FilMar.trimmed().isEmpty() && !f.CodMar.trimmed().isEmpty())
        m << QStringLiteral("AND IPR.FILMAR = ") + m.Texto(f.FilMar) + QStringLiteral(" AND IPR.CODMAR = ") +
                 m.Texto(ChaveProdutorDigitada(f.CodMar));
    if (!f.Departamento.isEmpty())
        m << QStringLiteral("AND IPR.DEPART = CAST(") + m.Texto(f.Departamento) +
                 QStringLiteral(" AS NUMERIC)");
    for (int i = 0; i < 4; ++i)
        if (!f.Classes[i].isEmpty())
            m << QStringLiteral("AND IPR.CLASS%1 = CAST(").arg(i + 1) + m.Texto(f.Classes[i]) +
                     QStringLiteral(" AS NUMERIC)");
    if (f.Referencia == 1) m << QStringLiteral("AND LENGTH(TRIM(IPR.REFPRO)) <> 13");
    if (f.Referencia == 2) m << QStringLiteral("AND LENGTH(TRIM(IPR.REFPRO)) = 13");
    if (!f.RefBas.isEmpty()) m << QStringLiteral("AND IPR.REFBAS = ") + m.Texto(f.RefBas);
    auto like = [&](const QString& coluna, const QString& inicia, const QString& contem) {
        if (!inicia.isEmpty())
            m << QStringLiteral("AND ") + coluna + QStringLiteral(" LIKE ") +
                     m.Texto(inicia.toUpper() + QLatin1Char('%'));
        if (!contem.isEmpty())
            m << QStringLiteral("AND ") + coluna + QStringLiteral(" LIKE ") +
                     m.Texto(QLatin1Char('%') + contem.toUpper() + QLatin1Char('%'));
    };
    like(QStringLiteral("IPR.DESMAT"), f.NomeInicia, f.NomeContem);
    like(QStringLiteral("IPR.ESPMAT"), f.EspecificacaoInicia, f.EspecificacaoContem);
    like(QStringLiteral("MAR.DESMAR"), f.MarcaInicia, f.MarcaContem);
    if (!f.FilialPromocao.isEmpty())
        m << QStringLiteral(
                 "AND EXISTS (SELECT 1 FROM TT_CPM CPM WHERE CPM.FILPRE = %1.FILPRE AND CPM.CODPRE = "
                 "%1.CODPRE AND ")
                     .arg(pre) +
                 Grade(QStringLiteral("CPM"), QStringLiteral("IPR")) + QStringLiteral(" AND CPM.FILPRO = ") +
                 m.Texto(f.FilialPromocao) + QStringLiteral(")");
    if (f.TemValidade()) {
        m << QStringLiteral("AND (IPR.FILMAT, IPR.CODMAT, IPR.CODCOR, IPR.CODTAM)");
        m << QStringLiteral(
            "IN (SELECT CPM3.FILMAT, CPM3.CODMAT, CPM3.CODCOR, CPM3.CODTAM FROM TT_CPM CPM3 WHERE 1=1");
        if (f.PromocaoSemFilial) m << QStringLiteral("AND CPM3.FILPRO IS NULL");
        if (!f.FilialPromocao.isEmpty())
            m << QStringLiteral("AND CPM3.FILPRO = ") + m.Texto(f.FilialPromocao);
        m << BlocoValidade(m, f);
    }
}

// The ordering lines by the value of the ordering combo; value 2 is the source's own item.
void Ordenacao(TMontagem& m, const TFiltrosEtiqueta& f) {
    static const char* const linhas[] = {"",
                                         "ORDER BY IPR.DESMAT, IPR.ESPMAT, IPR.REFBAS ",
                                         "ORDER BY PRES.NUMITE,IPR.DESMAT, IPR.ESPMAT ",
                                         "ORDER BY IPR.ESPMAT, IPR.ORDSUB, IPR.ORDDIV",
                                         "ORDER BY IPR.ESPMAT, IPR.ORDDIV, IPR.ORDSUB",
                                         "ORDER BY IPR.DESMAT, IPR.ESPMAT, IPR.ORDDIV, IPR.ORDSUB",
                                         "ORDER BY IPR.DESMAT, IPR.ESPMAT, IPR.ORDSUB, IPR.ORDDIV"};
    if (f.Ordem <= 0 || f.Ordem > 6) return;
    if (f.Ordem == 2 && f.Fonte == TFonteEtiqueta::Dav) {
        m << QStringLiteral("ORDER BY IOR.NUMITE, IPR.DESMAT, IPR.ESPMAT ");
        return;
    }
    if (f.Ordem == 2 && f.Fonte != TFonteEtiqueta::CompraTransferencia) return;
    m << QString::fromLatin1(linhas[f.Ordem]);
}

// The labels of a quantity typed in the panel: the quantity itself ("Informada") or the lower of it
// and `base` ("Menor valor").
QString QuantidadeDigitada(TMontagem& m, const TFiltrosEtiqueta& f, const QString& base) {
    const QString q = QStringLiteral("CAST(") + m.Valor(f.Quantidade) + QStringLiteral(" AS NUMERIC)");
    return f.Informada ? q : QStringLiteral("GETMIN(") + q + QLatin1Char(',') + base + QLatin1Char(')');
}

// The dates of both price records (inclusion, last update, last price change); `pre1` and `pre2`
// give the expression of a column of each, its name in place of %1.
QString DatasPrecos(const QString& pre1, const QString& pre2) {
    QStringList l;
    for (const char* c : {"DATINC", "ATU_EM", "ULTREA"})
        l << pre1.arg(QLatin1String(c)) + QStringLiteral(" AS PRE1_") + QLatin1String(c);
    for (const char* c : {"DATINC", "ATU_EM", "ULTREA"})
        l << pre2.arg(QLatin1String(c)) + QStringLiteral(" AS PRE2_") + QLatin1String(c);
    return l.join(QStringLiteral(", "));
}

// The inner query's second price and the discounts and dates of both tables.
void ColunasSegundaTabela(TMontagem& m) {
    m << QStringLiteral("PRE2.FILPRE AS FILPRE2, PRE2.CODPRE AS CODPRE2, MAX(PRE2.PRECOV) AS PRECOV2,");
    m << QStringLiteral(
        "COALESCE(MAX(PRE.DESIDE),0) AS PRE1_DESIDE, COALESCE(MAX(PRE.DESMAX),0) AS PRE1_DESMAX,");
    m << QStringLiteral(
        "COALESCE(MAX(PRE2.DESIDE),0) AS PRE2_DESIDE, COALESCE(MAX(PRE2.DESMAX),0) AS PRE2_DESMAX,");
    m << DatasPrecos(QStringLiteral("MAX(PRE.%1)"), QStringLiteral("MAX(PRE2.%1)"));
}

// The outer promotion and discount columns of an inner query `pres`.
void ColunasPromocaoDescontos(TMontagem& m, const TFiltrosEtiqueta& f, const QString& pres) {
    ColunasPromocao(m);
    m << QStringLiteral("%1.PRE1_DESIDE, %1.PRE1_DESMAX, %1.PRE2_DESIDE, %1.PRE2_DESMAX,").arg(pres);
    m << DatasPrecos(pres + QStringLiteral(".PRE1_%1"), pres + QStringLiteral(".PRE2_%1"));
    ColunasParceiro(m, f.Fonte);
}

// The start of a source over an inner query PRES of item lines `item`, one row per grade: the
// outer columns (its item number and document columns given), then the inner query's price
// record, grade, price and labels `qtd`, its document key columns and the second table.
void InicioFonteItens(TMontagem& m, const TFiltrosEtiqueta& f, const QString& item, const QString& qtd,
                      const QString& numite, const QString& documento, const QString& chave,
                      const QString& fator = FatorBusca) {
    m << QStringLiteral("SELECT");
    ColunasComuns(m, fator);
    m << QStringLiteral("PRES.QTDETI, PRES.PRECOV, PRES.PRECOV2, ") + numite +
             QStringLiteral(" AS NUMITE, PRES.FILPRE, PRES.CODPRE,");
    m << documento;
    m << QStringLiteral("CLI.NOMCLI,");
    ColunasPromocaoDescontos(m, f, QStringLiteral("PRES"));
    m << QStringLiteral("FROM (SELECT PRE.FILPRE, PRE.CODPRE, %1.FILMAT, %1.CODMAT, %1.CODCOR, %1.CODTAM, "
                        "PRE.CODMOE,")
             .arg(item);
    m << QStringLiteral("MAX(PRE.PRECOV) AS PRECOV, ") + qtd + QStringLiteral(" AS QTDETI,");
    m << chave;
    ColunasSegundaTabela(m);
}

// The purchase fields given, on the purchase COM.
void FiltrosCompra(TMontagem& m, const TFiltrosEtiqueta& f) {
    const std::pair<const char*, QString> compra[] = {{"CODFIL", f.ComCodFil}, {"FILFOR", f.ComFilFor},
                                                      {"CODFOR", f.ComCodFor}, {"CODSER", f.ComCodSer},
                                                      {"SUBSER", f.ComSubSer}, {"NUMNOT", f.ComNumNot}};
    for (const auto& [coluna, valor] : compra)
        if (!valor.trimmed().isEmpty())
            m << QStringLiteral("AND COM.%1 = ").arg(QLatin1String(coluna)) + m.Texto(valor);
}

// The price records of both tables of the grade of ITE as one row PP, read in one pass over the
// grade's records; none when either is missing. `t1` and `t2` tell a record of each table.
void PrecosDaGrade(TMontagem& m, const QString& t1, const QString& t2) {
    auto de = [](const QString& t, const char* coluna) {
        return QStringLiteral("MAX(CASE WHEN %1 THEN P.%2 END)").arg(t, QLatin1String(coluna));
    };
    // the keys keep their columns' types, as the list's fields take them
    m << QStringLiteral("INNER JOIN LATERAL (SELECT CAST(%1 AS VARCHAR(3)) AS FILPRE, CAST(%2 AS NUMERIC(5)) "
                        "AS CODPRE, CAST(%3 AS NUMERIC(4)) AS CODMOE, %4 AS PRECOV,")
             .arg(de(t1, "FILPRE"), de(t1, "CODPRE"), de(t1, "CODMOE"), de(t1, "PRECOV"));
    m << QStringLiteral(
             "CAST(%1 AS VARCHAR(3)) AS FILPRE2, CAST(%2 AS NUMERIC(5)) AS CODPRE2, %3 AS PRECOV2,")
             .arg(de(t2, "FILPRE"), de(t2, "CODPRE"), de(t2, "PRECOV"));
    m << QStringLiteral("COALESCE(%1,0) AS PRE1_DESIDE, COALESCE(%2,0) AS PRE1_DESMAX, COALESCE(%3,0) AS "
                        "PRE2_DESIDE, COALESCE(%4,0) AS PRE2_DESMAX,")
             .arg(de(t1, "DESIDE"), de(t1, "DESMAX"), de(t2, "DESIDE"), de(t2, "DESMAX"));
    QStringList datas;
    for (const auto& [t, pre] : {std::pair{t1, "PRE1_"}, std::pair{t2, "PRE2_"}})
        for (const char* c : {"DATINC", "ATU_EM", "ULTREA"})
            datas << de(t, c) + QStringLiteral(" AS ") + QLatin1String(pre) + QLatin1String(c);
    m << datas.join(QStringLiteral(", "));
    m << QStringLiteral("FROM TT_PRE P WHERE ") + Grade(QStringLiteral("P"), QStringLiteral("ITE")) +
             QStringLiteral(" AND (%1 OR %2)").arg(t1, t2);
    m << QStringLiteral(
             "HAVING COUNT(CASE WHEN %1 THEN 1 END) > 0 AND COUNT(CASE WHEN %2 THEN 1 END) > 0) PP "
             "ON 1=1) PRES")
             .arg(t1, t2);
}

// "Compra / Transferência": one row per grade and purchase of the period, priced in both tables.
void FonteCompra(TMontagem& m, const TFiltrosEtiqueta& f) {
    QString qtd;
    if (f.Quantidade == 0) {
        qtd = f.Comprada ? Comprado
              : f.Estoque
                  ? Estoque
                  : QStringLiteral("GETMIN(") + Comprado + QLatin1Char(',') + Estoque + QLatin1Char(')');
    } else {
        qtd = QuantidadeDigitada(m, f, Comprado);
    }
    m << QStringLiteral("SELECT");
    ColunasComuns(m, QStringLiteral("COALESCE(NULLIF(FSUB.FATCON, 0), 1)"), Localizacao,
                  QStringLiteral("EAN.CODEAN"));
    m << QStringLiteral("PRES.QTDETI, PRES.PRECOV, PRES.PRECOV2, PRES.NUMITE AS NUMITE, PRES.FILPRE, "
                        "PRES.CODPRE,");
    m << QStringLiteral("COM.CODFIL, PRES.SEQCOM, ' ' AS SEQVEN, ' ' AS NUMECF, COM.NUMNOT, COM.CODSER, "
                        "COM.FILFOR, COM.CODFOR,");
    m << QStringLiteral("CLI.NOMCLI,");
    ColunasPromocaoDescontos(m, f, QStringLiteral("PRES"));
    m << QStringLiteral(
        "FROM (SELECT ITE.FILMAT, ITE.CODMAT, ITE.CODCOR, ITE.CODTAM, ITE.QTDETI, ITE.NUMITE, "
        "ITE.FILCOM, ITE.SEQCOM, PP.FILPRE, PP.CODPRE, PP.CODMOE, PP.PRECOV, PP.FILPRE2, "
        "PP.CODPRE2, PP.PRECOV2, PP.PRE1_DESIDE, PP.PRE1_DESMAX, PP.PRE2_DESIDE, PP.PRE2_DESMAX, "
        "PP.PRE1_DATINC, PP.PRE1_ATU_EM, PP.PRE1_ULTREA, PP.PRE2_DATINC, PP.PRE2_ATU_EM, "
        "PP.PRE2_ULTREA");
    // the purchase lines of the period, one row per grade and purchase
    m << QStringLiteral("FROM (SELECT ICO.FILMAT, ICO.CODMAT, ICO.CODCOR, ICO.CODTAM, COM.CODFIL AS FILCOM, "
                        "COM.SEQUEN AS SEQCOM, ") +
             qtd + QStringLiteral(" AS QTDETI, MAX(ICO.NUMITE) AS NUMITE");
    m << QStringLiteral("FROM TT_ICO ICO LEFT OUTER JOIN TT_SAL SAL ON ") +
             Grade(QStringLiteral("ICO"), QStringLiteral("SAL")) +
             QStringLiteral(" AND ICO.CODFIL = SAL.CODFIL AND ICO.CODMUL = SAL.CODMUL");
    m << QStringLiteral("INNER JOIN TV_CMP COM ON ICO.CODFIL = COM.CODFIL AND ICO.SEQUEN = COM.SEQUEN");
    m << QStringLiteral("WHERE ICO.SITMOV <> 'C'");
    if (!f.Filial.isEmpty()) {
        m << QStringLiteral("AND ICO.CODFIL = ") + m.Texto(f.Filial);
        m << QStringLiteral("AND COALESCE(SAL.CODFIL, ") + m.Texto(f.Filial) + QStringLiteral(") = ") +
                 m.Texto(f.Filial);
    }
    FiltrosCompra(m, f);
    Periodo(m, f, QStringLiteral("ICO.COM_DATOPE"));
    m << QStringLiteral("AND COALESCE(COM.FLGEST,'A') <> 'C'");
    m << QStringLiteral("AND COALESCE(COM.FINNFE,'0') <> '2'");
    // grade first: each grade's register and prices are then read in their order, pages one
    // after another
    const QString grupo =
        QStringLiteral("ICO.FILMAT, ICO.CODMAT, ICO.CODCOR, ICO.CODTAM, COM.CODFIL, COM.SEQUEN");
    m << QStringLiteral("GROUP BY ") + grupo;
    m << QStringLiteral("ORDER BY ") + grupo + QStringLiteral(") ITE");
    // both price records in one pass: a line is labelled only when the grade has both
    const QString filPre = m.Texto(f.Tabela1Fil), codPre = m.Numero(f.Tabela1Cod);
    const QString t1 = QStringLiteral("(P.FILPRE = %1 AND P.CODPRE = %2)").arg(filPre, codPre);
    const QString t2 = QStringLiteral("(P.FILPRE = %1 AND P.CODPRE = %2)")
                           .arg(m.Texto(f.Tabela2Fil), m.Numero(f.Tabela2Cod));
    PrecosDaGrade(m, t1, t2);
    // A day of a large store gives thousands of rows. The grade is joined as an outer join whose
    // missing rows the COALESCE below drops: the server then keeps its estimate of the lines
    // (an inner join on the four grade columns of a grouped result is estimated as a single
    // row) and hashes the small description tables instead of probing them row by row.
    m << QStringLiteral("LEFT OUTER JOIN TV_IPR_FAST IPR ON ") +
             Grade(QStringLiteral("IPR"), QStringLiteral("PRES"));
    // the conversion factor of each size, read once for all rows
    m << QStringLiteral(
        "LEFT OUTER JOIN (SELECT SUB.CODITE, MIN(SUB.FATCON) AS FATCON FROM TT_SUB SUB INNER JOIN TD_SUB "
        "DSUB ON DSUB.CODTAB = SUB.CODSUB WHERE DSUB.CODSAL IS NOT NULL GROUP BY SUB.CODITE) FSUB ON "
        "FSUB.CODITE = IPR.CODTAM");
    // the least barcode of each grade as a join: the server hashes a small barcode table once
    // and probes a large one by grade
    m << QStringLiteral("LEFT OUTER JOIN (SELECT EAN1.FILMAT, EAN1.CODMAT, EAN1.CODCOR, EAN1.CODTAM, "
                        "EAN1.CODEAN FROM TT_EAN EAN1 WHERE NOT EXISTS (SELECT 1 FROM TT_EAN EAN2 WHERE ") +
             Grade(QStringLiteral("EAN2"), QStringLiteral("EAN1")) +
             QStringLiteral(" AND EAN2.CODEAN < EAN1.CODEAN)) EAN ON ") +
             Grade(QStringLiteral("EAN"), QStringLiteral("IPR"));
    m << QStringLiteral(
        "LEFT OUTER JOIN TT_COM COM ON COM.CODFIL = PRES.FILCOM AND COM.SEQUEN = PRES.SEQCOM");
    // every row's first table is the panel's: its running promotions are read once
    JuncaoPromocaoTabela(m, f, QStringLiteral("PRES"), filPre, codPre);
    JuncoesParceiro(m, f.Fonte);
    JuncoesComuns(m, QStringLiteral("PRES.CODMOE"), f.FilialTrabalho);
    if (!f.Formato.isEmpty())
        m << QStringLiteral(
                 "INNER JOIN TT_PRO PROD ON PROD.FILMAT = IPR.FILMAT AND PROD.CODMAT = IPR.CODMAT AND "
                 "PROD.ETIQUE = CAST(") +
                 m.Texto(f.Formato) + QStringLiteral(" AS NUMERIC)");
    m << QStringLiteral("WHERE COALESCE(IPR.SIGNAT, -1) >= 0");
    if (f.QuantidadeMaiorQueZero) m << QStringLiteral("AND PRES.QTDETI > 0");
    FiltrosProduto(m, f, QStringLiteral("PRES"));
}

// The outer filters of a source whose inner query is `pres`: the price tables (rows without a
// price record pass), the product's label layout, quantity > 0 and the product filters.
void FiltrosExternos(TMontagem& m, const TFiltrosEtiqueta& f, const QString& pres, bool segunda) {
    if (!f.Formato.isEmpty())
        m << QStringLiteral(
                 "INNER JOIN TT_PRO PROD ON PROD.FILMAT = IPR.FILMAT AND PROD.CODMAT = IPR.CODMAT AND "
                 "PROD.ETIQUE = CAST(") +
                 m.Texto(f.Formato) + QStringLiteral(" AS NUMERIC)");
    m << QStringLiteral("WHERE IPR.SIGNAT >= 0");
    m << QStringLiteral("AND COALESCE(%1.FILPRE, ").arg(pres) + m.Texto(f.Tabela1Fil) +
             QStringLiteral(") = ") + m.Texto(f.Tabela1Fil);
    if (segunda)
        m << QStringLiteral("AND COALESCE(%1.FILPRE2, ").arg(pres) + m.Texto(f.Tabela2Fil) +
                 QStringLiteral(") = ") + m.Texto(f.Tabela2Fil);
    if (f.QuantidadeMaiorQueZero) m << QStringLiteral("AND %1.QTDETI > 0").arg(pres);
    FiltrosProduto(m, f, pres);
}

// "Reajuste Programado" and "Reajuste Efetivado": one row per grade whose price in the first table
// was scheduled to change (TW_PRE, by the change's date) or changed (the log TL_PRE, by the date
// of the change) in the period. Labels: the stock of every branch (or of the branch chosen), the
// number informed, or the lower of the two; a scheduled change with a purchase note given takes
// the quantities of the note's item lines, one row each.
void FonteReajuste(TMontagem& m, const TFiltrosEtiqueta& f) {
    const bool programado = f.Fonte == TFonteEtiqueta::ReajusteProgramado;
    const bool compra = programado && f.TemCompra();
    m << QStringLiteral("SELECT");
    ColunasComuns(m);
    m << (compra ? QStringLiteral("ICO.QTDMOV AS QTDETI,") : QStringLiteral("PRES.QTDETI,")) +
             QStringLiteral(" PRES.PRECOV, PRES.PRECOV2, 0 AS NUMITE, PRES.FILPRE, PRES.CODPRE,");
    m << (compra
              ? QStringLiteral("COM.CODFIL, COM.SEQUEN AS SEQCOM, ' ' AS SEQVEN, ' ' AS NUMECF, COM.NUMNOT, "
                               "COM.CODSER, COM.FILFOR, COM.CODFOR,")
              : QStringLiteral("' ' AS CODFIL, ' ' AS SEQCOM, ' ' AS SEQVEN, ' ' AS NUMECF, ' ' AS NUMNOT, "
                               "' ' AS CODSER, ' ' AS FILFOR, ' ' AS CODFOR,"));
    m << QStringLiteral("CL0.NOMCLI,");
    ColunasPromocaoDescontos(m, f, QStringLiteral("PRES"));
    // the grades changed: one row each with the new price, the second table's and both records' discounts
    const QString qtd = f.Quantidade == 0 ? Estoque : QuantidadeDigitada(m, f, Estoque);
    m << QStringLiteral(
        "FROM (SELECT CHG.FILPRE, CHG.CODPRE, CHG.FILMAT, CHG.CODMAT, CHG.CODCOR, CHG.CODTAM, "
        "MAX(CHG.CODMOE) AS CODMOE, MAX(CHG.PRECOV) AS PRECOV, MAX(CHG.PRECOV2) AS PRECOV2,");
    m << qtd + QStringLiteral(" AS QTDETI, MAX(CHG.FILPRE2) AS FILPRE2,");
    m << QStringLiteral(
        "COALESCE(MAX(CHG.PRE1_DESIDE),0) AS PRE1_DESIDE, COALESCE(MAX(CHG.PRE1_DESMAX),0) AS "
        "PRE1_DESMAX, COALESCE(MAX(CHG.PRE2_DESIDE),0) AS PRE2_DESIDE, "
        "COALESCE(MAX(CHG.PRE2_DESMAX),0) AS PRE2_DESMAX,");
    m << DatasPrecos(QStringLiteral("MAX(CHG.PRE1_%1)"), QStringLiteral("MAX(CHG.PRE2_%1)")) +
             (programado ? QStringLiteral(", MAX(CHG.FILUSU) AS FILUSU, MAX(CHG.CODUSU) AS CODUSU")
                         : QString());
    const QString t1f = m.Texto(f.Tabela1Fil), t1c = m.Numero(f.Tabela1Cod);
    const QString t2f = m.Texto(f.Tabela2Fil), t2c = m.Numero(f.Tabela2Cod);
    if (programado) {
        m << QStringLiteral("FROM (SELECT WPRE.FILPRE, WPRE.CODPRE, WPRE.FILMAT, WPRE.CODMAT, WPRE.CODCOR, "
                            "WPRE.CODTAM, MAX(TPRE.CODMOE) AS CODMOE, MAX(WPRE.PRECOV) AS PRECOV,");
        m << QStringLiteral("MAX(WPRE.FILUSU) AS FILUSU, MAX(WPRE.CODUSU) AS CODUSU,");
        m << QStringLiteral("COALESCE((SELECT MAX(WPRE2.PRECOV) FROM TW_PRE WPRE2 WHERE ") +
                 Grade(QStringLiteral("WPRE2"), QStringLiteral("WPRE")) +
                 QStringLiteral(" AND WPRE2.FILPRE = ") + t2f + QStringLiteral(" AND WPRE2.CODPRE = ") + t2c +
                 QStringLiteral(" AND ") + Entre(m, f, QStringLiteral("WPRE2.ULTREA")) +
                 QStringLiteral("),0) AS PRECOV2,");
        m << QStringLiteral(
            "MAX(TPRE2.FILPRE) AS FILPRE2, MAX(TPRE.DESIDE) AS PRE1_DESIDE, MAX(TPRE.DESMAX) AS "
            "PRE1_DESMAX, MAX(TPRE2.DESIDE) AS PRE2_DESIDE, MAX(TPRE2.DESMAX) AS PRE2_DESMAX,");
        m << DatasPrecos(QStringLiteral("MAX(TPRE.%1)"), QStringLiteral("MAX(TPRE2.%1)"));
        m << QStringLiteral("FROM TW_PRE WPRE");
        m << QStringLiteral("INNER JOIN TT_PRE TPRE ON ") +
                 Grade(QStringLiteral("TPRE"), QStringLiteral("WPRE")) +
                 QStringLiteral(" AND TPRE.FILPRE = WPRE.FILPRE AND TPRE.CODPRE = WPRE.CODPRE");
        m << QStringLiteral("LEFT JOIN TT_PRE TPRE2 ON ") +
                 Grade(QStringLiteral("TPRE2"), QStringLiteral("WPRE")) +
                 QStringLiteral(" AND TPRE2.FILPRE = ") + t2f + QStringLiteral(" AND TPRE2.CODPRE = ") + t2c;
        m << QStringLiteral("WHERE WPRE.FILPRE = ") + t1f + QStringLiteral(" AND WPRE.CODPRE = ") + t1c;
        Periodo(m, f, QStringLiteral("WPRE.ULTREA"));
        m << QStringLiteral("GROUP BY WPRE.FILPRE, WPRE.CODPRE, WPRE.FILMAT, WPRE.CODMAT, WPRE.CODCOR, "
                            "WPRE.CODTAM) CHG");
    } else {
        m << QStringLiteral(
            "FROM (SELECT PRE.FILPRE, PRE.CODPRE, PRE.FILMAT, PRE.CODMAT, PRE.CODCOR, PRE.CODTAM, "
            "MAX(PRE.CODMOE) AS CODMOE, MAX(PRE.PRECOV) AS PRECOV, MAX(PRE2.PRECOV) AS PRECOV2,");
        m << QStringLiteral("MAX(LPRE.DATOPE) AS DATOPE, MAX(PRE2.FILPRE) AS FILPRE2, MAX(PRE.DESIDE) AS "
                            "PRE1_DESIDE, MAX(PRE.DESMAX) AS PRE1_DESMAX, MAX(PRE2.DESIDE) AS PRE2_DESIDE, "
                            "MAX(PRE2.DESMAX) AS PRE2_DESMAX,");
        m << DatasPrecos(QStringLiteral("MAX(PRE.%1)"), QStringLiteral("MAX(PRE2.%1)"));
        m << QStringLiteral(
            "FROM TL_PRE LPRE INNER JOIN TT_PRE PRE ON LPRE.FILPRE = PRE.FILPRE AND LPRE.SEQPRE = "
            "PRE.SEQUEN");
        m << QStringLiteral("INNER JOIN TT_PRE PRE2 ON ") +
                 Grade(QStringLiteral("PRE2"), QStringLiteral("PRE")) +
                 QStringLiteral(" AND PRE2.FILPRE = ") + t2f + QStringLiteral(" AND PRE2.CODPRE = ") + t2c;
        m << QStringLiteral("WHERE PRE.FILPRE = ") + t1f + QStringLiteral(" AND PRE.CODPRE = ") + t1c;
        Periodo(m, f, QStringLiteral("LPRE.DATOPE"));
        m << QStringLiteral(
            "GROUP BY PRE.FILPRE, PRE.CODPRE, PRE.FILMAT, PRE.CODMAT, PRE.CODCOR, PRE.CODTAM) CHG");
    }
    m << QStringLiteral("LEFT OUTER JOIN TT_SAL SAL ON ") +
             Grade(QStringLiteral("SAL"), QStringLiteral("CHG"));
    if (!f.Filial.isEmpty())
        m << QStringLiteral("WHERE COALESCE(SAL.CODFIL, ") + m.Texto(f.Filial) + QStringLiteral(") = ") +
                 m.Texto(f.Filial);
    m << QStringLiteral(
        "GROUP BY CHG.FILPRE, CHG.CODPRE, CHG.FILMAT, CHG.CODMAT, CHG.CODCOR, CHG.CODTAM) PRES");
    m << QStringLiteral("INNER JOIN TV_IPR_FAST IPR ON ") +
             Grade(QStringLiteral("IPR"), QStringLiteral("PRES"));
    JuncaoPromocao(m, f, QStringLiteral("PRES"));
    JuncoesParceiro(m, f.Fonte);
    JuncoesComuns(m, QStringLiteral("PRES.CODMOE"), f.FilialTrabalho);
    if (compra) {
        m << QStringLiteral("INNER JOIN TT_ICO ICO ON ") +
                 Grade(QStringLiteral("ICO"), QStringLiteral("PRES")) +
                 QStringLiteral(" AND ICO.SITMOV <> 'C'");
        m << QStringLiteral("INNER JOIN TV_CMP COM ON ICO.CODFIL = COM.CODFIL AND ICO.SEQUEN = COM.SEQUEN");
    }
    FiltrosExternos(m, f, QStringLiteral("PRES"), true);
    if (compra) {
        FiltrosCompra(m, f);
        m << QStringLiteral("AND COALESCE(COM.FINNFE,'0') <> '2'");
    }
}

// "Venda / Notas emitidas": one row per grade sold in the period, its labels by the quantity sold.
void FonteVenda(TMontagem& m, const TFiltrosEtiqueta& f) {
    const QString vendido = QStringLiteral("SUM(COALESCE(IVE.QTDMOV,0))");
    // the stock of the grade, of the chosen branch or of every branch, in one row
    const bool porEstoque = f.Quantidade == 0 && f.Estoque;
    QString qtd;
    if (f.Quantidade == 0)
        qtd = porEstoque
                  ? QStringLiteral("GETMIN(") + vendido + QStringLiteral(", MAX(SAL.QTDEST + SAL.RESERV))")
                  : vendido;
    else
        qtd = QuantidadeDigitada(m, f, vendido);
    InicioFonteItens(
        m, f, QStringLiteral("IVE"), qtd, QStringLiteral("0"),
        QStringLiteral("VEN.CODFIL, ' ' AS SEQCOM, VEN.SEQUEN AS SEQVEN, VEN.NUMECF, VEN.NUMNOT, "
                       "VEN.SERNOT AS CODSER, ' ' AS FILFOR, ' ' AS CODFOR,"),
        QStringLiteral("MAX(VEN.CODFIL) AS FILVEN, MAX(VEN.SEQUEN) AS SEQVEN,"));
    m << QStringLiteral("FROM TT_IVE IVE");
    m << QStringLiteral("INNER JOIN TT_PRE PRE ON ") + Grade(QStringLiteral("PRE"), QStringLiteral("IVE"));
    m << QStringLiteral("INNER JOIN TT_PRE PRE2 ON ") + Grade(QStringLiteral("PRE2"), QStringLiteral("IVE"));
    m << QStringLiteral("INNER JOIN TT_VEN VEN ON IVE.CODFIL = VEN.CODFIL AND IVE.SEQUEN = VEN.SEQUEN");
    if (porEstoque) {
        m << QStringLiteral("LEFT JOIN LATERAL (SELECT COALESCE(SUM(SAL2.QTDEST), 0) AS QTDEST, "
                            "COALESCE(SUM(SAL2.RESERV), 0) AS RESERV FROM TT_SAL SAL2 WHERE ") +
                 Grade(QStringLiteral("SAL2"), QStringLiteral("IVE")) +
                 (f.Filial.isEmpty() ? QString()
                                     : QStringLiteral(" AND SAL2.CODFIL = ") + m.Texto(f.Filial)) +
                 QStringLiteral(") SAL ON 1=1");
    }
    m << QStringLiteral("WHERE COALESCE(IVE.SITMOV,' ') <> 'C'");
    if (!f.Filial.isEmpty()) m << QStringLiteral("AND IVE.CODFIL = ") + m.Texto(f.Filial);
    Periodo(m, f, QStringLiteral("IVE.VEN_DATHOR"));
    m << QStringLiteral("AND PRE.FILPRE = ") + m.Texto(f.Tabela1Fil) + QStringLiteral(" AND PRE.CODPRE = ") +
             m.Numero(f.Tabela1Cod);
    m << QStringLiteral("AND PRE2.FILPRE = ") + m.Texto(f.Tabela2Fil) +
             QStringLiteral(" AND PRE2.CODPRE = ") + m.Numero(f.Tabela2Cod);
    const std::pair<const char*, QString> nota[] = {{"CODFIL", f.NotaCodFil},
                                                    {"SERNOT", f.NotaCodSer},
                                                    {"NUMECF", f.NotaNumEcf},
                                                    {"NUMNOT", f.NotaNumNot}};
    for (const auto& [coluna, valor] : nota)
        if (!valor.trimmed().isEmpty())
            m << QStringLiteral("AND VEN.%1 = ").arg(QLatin1String(coluna)) + m.Texto(valor);
    if (!f.Natureza.trimmed().isEmpty())
        m << QStringLiteral("AND VEN.NATURE = CAST(") + m.Texto(f.Natureza) + QStringLiteral(" AS NUMERIC)");
    m << QStringLiteral("AND COALESCE(VEN.FLGEST,'A') <> 'C'");
    m << QStringLiteral("GROUP BY PRE.FILPRE, PRE.CODPRE, IVE.FILMAT, IVE.CODMAT, IVE.CODCOR, IVE.CODTAM, "
                        "PRE.CODMOE, PRE2.FILPRE, PRE2.CODPRE) PRES");
    m << QStringLiteral("INNER JOIN TV_IPR_FAST IPR ON ") +
             Grade(QStringLiteral("IPR"), QStringLiteral("PRES"));
    m << QStringLiteral(
        "LEFT OUTER JOIN TT_VEN VEN ON VEN.CODFIL = PRES.FILVEN AND VEN.SEQUEN = PRES.SEQVEN");
    JuncaoPromocao(m, f, QStringLiteral("PRES"));
    JuncoesParceiro(m, f.Fonte);
    JuncoesComuns(m, QStringLiteral("PRES.CODMOE"), f.FilialTrabalho);
    FiltrosExternos(m, f, QStringLiteral("PRES"), true);
}

// "DAV": the grades of the DAVs of the period (or of the DAV given), their labels by the quantity
// sold in them.
void FonteDav(TMontagem& m, const TFiltrosEtiqueta& f) {
    m << QStringLiteral("SELECT");
    ColunasComuns(m);
    m << QStringLiteral("IOR.QTDETI, IOR.PRECOV, IOR.PRECOV2, IOR.NUMITE, IOR.FILPRE, IOR.CODPRE,");
    m << QStringLiteral("IOR.FILPED AS CODFIL, ' ' AS SEQCOM, ' ' AS SEQVEN, ' ' AS NUMECF, IOR.NUMPED AS "
                        "NUMNOT, ' ' AS CODSER, ' ' AS FILFOR, ' ' AS CODFOR,");
    m << QStringLiteral("CLI.NOMCLI,");
    ColunasPromocaoDescontos(m, f, QStringLiteral("IOR"));
    m << QStringLiteral(
        "FROM (SELECT ORC.FILPRE, ORC.CODPRE, IOR.FILMAT, IOR.CODMAT, IOR.CODCOR, IOR.CODTAM, PRE.CODMOE,");
    m << QStringLiteral("MAX(PRE.PRECOV) AS PRECOV, SUM(IOR.QTDITE) AS QTDETI,");
    m << QStringLiteral("MAX(IOR.NUMITE) AS NUMITE, MAX(IOR.CODFIL) AS FILPED, MAX(IOR.NUMPED) AS NUMPED, "
                        "MAX(IOR.TIPPED) AS TIPPED,");
    ColunasSegundaTabela(m);
    m << QStringLiteral("FROM TT_ORC ORC INNER JOIN TT_IOR IOR ON ORC.CODFIL = IOR.CODFIL AND ORC.NUMPED = "
                        "IOR.NUMPED AND ORC.TIPPED = IOR.TIPPED");
    m << QStringLiteral("INNER JOIN TT_PRE PRE ON ") + Grade(QStringLiteral("PRE"), QStringLiteral("IOR")) +
             QStringLiteral(" AND ORC.FILPRE = PRE.FILPRE AND ORC.CODPRE = PRE.CODPRE");
    m << QStringLiteral("INNER JOIN TT_PRE PRE2 ON ") + Grade(QStringLiteral("PRE2"), QStringLiteral("IOR")) +
             QStringLiteral(" AND PRE2.FILPRE = ") + m.Texto(f.Tabela2Fil) +
             QStringLiteral(" AND PRE2.CODPRE = ") + m.Numero(f.Tabela2Cod);
    m << QStringLiteral("WHERE COALESCE(IOR.FLGEST,'A') <> 'C'");
    if (!f.DavFilial.trimmed().isEmpty()) m << QStringLiteral("AND ORC.CODFIL = ") + m.Texto(f.DavFilial);
    if (!f.DavFilial.trimmed().isEmpty() || !f.DavNumero.trimmed().isEmpty())
        m << QStringLiteral("AND ORC.TIPPED = 'O'");
    if (!f.DavNumero.trimmed().isEmpty())
        m << QStringLiteral("AND ORC.NUMPED = ") + m.Texto(NumeroDavDigitado(f.DavNumero));
    Periodo(m, f, QStringLiteral("ORC.PED_EM"));
    m << QStringLiteral("GROUP BY ORC.FILPRE, ORC.CODPRE, IOR.FILMAT, IOR.CODMAT, IOR.CODCOR, IOR.CODTAM, "
                        "PRE.CODMOE, PRE2.FILPRE, PRE2.CODPRE) IOR");
    m << QStringLiteral("INNER JOIN TV_IPR_FAST IPR ON ") +
             Grade(QStringLiteral("IPR"), QStringLiteral("IOR"));
    m << QStringLiteral(
        "LEFT OUTER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.FILPED AND ORC.NUMPED = IOR.NUMPED AND "
        "ORC.TIPPED = IOR.TIPPED");
    JuncaoPromocao(m, f, QStringLiteral("IOR"));
    JuncoesParceiro(m, f.Fonte);
    JuncoesComuns(m, QStringLiteral("IOR.CODMOE"), f.FilialTrabalho);
    // the DAV's own price table stands for the first one; the producer's name is not filtered
    TFiltrosEtiqueta g = f;
    g.MarcaInicia.clear();
    g.MarcaContem.clear();
    m << QStringLiteral("WHERE IPR.SIGNAT >= 0");
    if (f.QuantidadeMaiorQueZero) m << QStringLiteral("AND IOR.QTDETI > 0");
    FiltrosProduto(m, g, QStringLiteral("IOR"));
}

// "Cadastro" and "Nenhuma": the product register itself.
void FonteCadastro(TMontagem& m, const TFiltrosEtiqueta& f) {
    const bool nenhuma = f.Fonte == TFonteEtiqueta::Nenhuma;
    m << QStringLiteral("SELECT");
    ColunasComuns(m);
    if (nenhuma)
        m << QStringLiteral("1 AS QTDETI,");
    else
        m << QStringLiteral("CASE WHEN CAST(") + m.Valor(f.Quantidade) +
                 QStringLiteral(" AS NUMERIC) = 0 THEN 1 ELSE CAST(") + m.Valor(f.Quantidade) +
                 QStringLiteral(" AS NUMERIC) END AS QTDETI,");
    m << QStringLiteral("PRE.PRECOV, PRE2.PRECOV AS PRECOV2, 0 AS NUMITE, PRE.FILPRE, PRE.CODPRE,");
    m << QStringLiteral(
        "' ' AS CODFIL, ' ' AS SEQCOM, ' ' AS SEQVEN, ' ' AS NUMECF, ' ' AS NUMNOT, ' ' AS CODSER, "
        "' ' AS FILFOR, ' ' AS CODFOR, CL0.NOMCLI,");
    ColunasPromocao(m);
    m << QStringLiteral("COALESCE(PRE.DESIDE, 0) AS PRE1_DESIDE, COALESCE(PRE.DESMAX, 0) AS PRE1_DESMAX,");
    m << QStringLiteral("COALESCE(PRE2.DESIDE, 0) AS PRE2_DESIDE, COALESCE(PRE2.DESMAX, 0) AS PRE2_DESMAX,");
    m << DatasPrecos(QStringLiteral("PRE.%1"), QStringLiteral("PRE2.%1"));
    ColunasParceiro(m, f.Fonte);
    m << QStringLiteral("FROM TV_IPR_FAST IPR");
    m << QStringLiteral("LEFT OUTER JOIN TT_PRE PRE ON ") +
             Grade(QStringLiteral("PRE"), QStringLiteral("IPR")) + QStringLiteral(" AND PRE.FILPRE = ") +
             m.Texto(f.Tabela1Fil) + QStringLiteral(" AND PRE.CODPRE = ") + m.Numero(f.Tabela1Cod);
    m << QStringLiteral("LEFT OUTER JOIN TT_PRE PRE2 ON ") +
             Grade(QStringLiteral("PRE2"), QStringLiteral("IPR")) + QStringLiteral(" AND PRE2.FILPRE = ") +
             m.Texto(f.Tabela2Fil) + QStringLiteral(" AND PRE2.CODPRE = ") + m.Numero(f.Tabela2Cod);
    JuncaoPromocao(m, f, QStringLiteral("PRE"));
    JuncoesParceiro(m, f.Fonte);
    JuncoesComuns(m, QStringLiteral("PRE.CODMOE"), f.FilialTrabalho);
    if (!f.Formato.isEmpty() && !nenhuma)
        m << QStringLiteral(
                 "INNER JOIN TT_PRO PROD ON PROD.FILMAT = IPR.FILMAT AND PROD.CODMAT = IPR.CODMAT AND "
                 "PROD.ETIQUE = CAST(") +
                 m.Texto(f.Formato) + QStringLiteral(" AS NUMERIC)");
    m << QStringLiteral("WHERE IPR.SIGNAT >= 0");
    const bool temClasse =
        std::any_of(f.Classes.begin(), f.Classes.end(), [](const QString& c) { return !c.isEmpty(); });
    if (!f.CodPro.trimmed().isEmpty())
        m << QStringLiteral("AND IPR.FILMAT = ") + m.Texto(f.FilPro) + QStringLiteral(" AND IPR.CODMAT = ") +
                 m.Texto(ChaveProdutoDigitada(f.CodPro));
    else if (nenhuma && !temClasse && !f.TemValidade())
        m << QStringLiteral("AND 1 = 0"); // nothing given: the empty list for typing
    if (nenhuma) {
        // of the product filters "Nenhuma" offers only the classes, the reference kind and the promotions
        TFiltrosEtiqueta g = f;
        g.FilMar.clear();
        g.Departamento.clear();
        FiltrosProduto(m, g, QStringLiteral("PRE"));
    } else {
        FiltrosProduto(m, f, QStringLiteral("PRE"));
    }
}

} // namespace

TPesquisaEtiquetas MontaParceirosEtiqueta(TFonteEtiqueta Fonte, const TChavesParceirosEtiqueta& Chaves) {
    TMontagem m;
    const QString filCli = m.Valor(Chaves.FilCli), codCli = m.Valor(Chaves.CodCli);
    const QString filEnd = m.Valor(Chaves.FilEnd), numEnd = m.Valor(Chaves.NumEnd);
    const QString filMat = m.Valor(Chaves.FilMat), codMat = m.Valor(Chaves.CodMat);
    const bool produtor = ParceiroFonte(Fonte).ComProdutor;
    m << QStringLiteral("SELECT K.N, CLI.*, ENE.*, SPC.*, PCLI.*, PEND.*, PPRO.*") +
             (produtor ? QStringLiteral(", CL0.*") : QString());
    m << QStringLiteral("FROM UNNEST(CAST(%1 AS VARCHAR[]), CAST(%2 AS VARCHAR[]), CAST(%3 AS "
                        "VARCHAR[]), CAST(%4 AS NUMERIC[]), CAST(%5 AS VARCHAR[]), CAST(%6 AS "
                        "VARCHAR[])) WITH ORDINALITY AS K(FILCLI, CODCLI, FILEND, NUMEND, FILMAT, CODMAT, N)")
             .arg(filCli, codCli, filEnd, numEnd, filMat, codMat);
    m << QStringLiteral("LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = K.FILCLI AND CLI.CODCLI = K.CODCLI");
    m << QStringLiteral(
        "LEFT OUTER JOIN TT_END ENE ON ENE.FILCLI = CLI.FILCLI AND ENE.CODCLI = CLI.CODCLI AND "
        "ENE.CODFIL = K.FILEND AND ENE.NUMEND = K.NUMEND");
    // a partner may have several credit-protection rows: one is shown, so that each key keeps its row
    m << QStringLiteral("LEFT JOIN LATERAL (SELECT * FROM TT_SPC SPC1 WHERE SPC1.FILCLI = CLI.FILCLI AND "
                        "SPC1.CODCLI = CLI.CODCLI FETCH FIRST 1 ROWS ONLY) SPC ON 1=1");
    m << QStringLiteral(
        "LEFT OUTER JOIN TP_CLI PCLI ON PCLI.FILCLI = CLI.FILCLI AND PCLI.CODCLI = CLI.CODCLI");
    m << QStringLiteral(
        "LEFT OUTER JOIN TP_END PEND ON PEND.FILCLI = ENE.FILCLI AND PEND.CODCLI = ENE.CODCLI "
        "AND PEND.CODFIL = ENE.CODFIL AND PEND.NUMEND = ENE.NUMEND");
    m << QStringLiteral("LEFT OUTER JOIN TP_PRO PPRO ON PPRO.FILMAT = K.FILMAT AND PPRO.CODMAT = K.CODMAT");
    if (produtor) {
        m << QStringLiteral("LEFT OUTER JOIN TT_PRO PRD ON PRD.FILMAT = K.FILMAT AND PRD.CODMAT = K.CODMAT");
        m << QStringLiteral(
            "LEFT OUTER JOIN TT_CLI CL0 ON CL0.FILCLI = PRD.FILMAR AND CL0.CODCLI = PRD.CODMAR");
    }
    m << QStringLiteral("ORDER BY K.N");
    return m.resultado;
}

TPesquisaEtiquetas MontaReferenciaEtiqueta(const QString& Referencia, const QString& Filial) {
    TMontagem m;
    const QString ref = m.Texto(Referencia.trimmed());
    m << QStringLiteral("SELECT");
    ColunasComuns(m, QStringLiteral("COALESCE(IPR.FATCON,0)"),
                  QStringLiteral("CAST(RPAD(COALESCE(FormataLocalizacao(SAL.LOCAL1, SAL.LOCAL2, SAL.LOCAL3, "
                                 "IPR.LOCALI), ' '), 40, ' ') AS VARCHAR(40))"));
    m << QStringLiteral("MAR.DESMAR AS NOMMAR, ") + Divisoes;
    m << QStringLiteral("FROM TV_IPR_FAST IPR");
    m << QStringLiteral("LEFT OUTER JOIN TT_SAL SAL ON ") +
             Grade(QStringLiteral("SAL"), QStringLiteral("IPR")) + QStringLiteral(" AND SAL.CODFIL = ") +
             m.Texto(Filial) + QStringLiteral(" AND SAL.CODMUL = 0");
    JuncoesComuns(m,
                  QStringLiteral("(SELECT MIN(PRM.CODMOE) FROM TT_PRE PRM WHERE ") +
                      Grade(QStringLiteral("PRM"), QStringLiteral("IPR")) + QStringLiteral(")"),
                  QString());
    m << QStringLiteral("WHERE IPR.SIGNAT >= 0");
    m << QStringLiteral("AND (IPR.REFPRO = ") + ref + QStringLiteral(" OR IPR.REFBAS = ") + ref +
             QStringLiteral(" OR EXISTS (SELECT 1 FROM TT_EAN EAN2 WHERE ") +
             Grade(QStringLiteral("EAN2"), QStringLiteral("IPR")) + QStringLiteral(" AND EAN2.CODEAN = ") +
             ref + QStringLiteral("))");
    m << QStringLiteral("ORDER BY IPR.REFPRO");
    return m.resultado;
}

TPesquisaEtiquetas MontaPrecosEtiqueta(const QString& RefPro, const TFiltrosEtiqueta& f) {
    TMontagem m;
    m << QStringLiteral("SELECT MIN(PRE.PRECOV) AS PRECOV, MIN(PRE2.PRECOV) AS PRECOV2, MIN(CPM.PRECOP) AS "
                        "PRECOP, MIN(CPM.QTDMIN) AS QTDMIN,");
    m << QStringLiteral(
        "COALESCE(MAX(PRE.DESIDE), 0) AS PRE1_DESIDE, COALESCE(MAX(PRE.DESMAX), 0) AS "
        "PRE1_DESMAX, COALESCE(MAX(PRE2.DESIDE), 0) AS PRE2_DESIDE, COALESCE(MAX(PRE2.DESMAX), 0) "
        "AS PRE2_DESMAX,");
    m << QStringLiteral("MAX(PRE.DATINC) AS PRE1_DATINC, MAX(PRE.ATU_EM) AS PRE1_ATU_EM, MAX(PRE.ULTREA) AS "
                        "PRE1_ULTREA, MAX(PRE2.DATINC) AS PRE2_DATINC, MAX(PRE2.ATU_EM) AS PRE2_ATU_EM, "
                        "MAX(PRE2.ULTREA) AS PRE2_ULTREA, MIN(CPM.DATVAL) AS DATVAL");
    m << QStringLiteral("FROM TV_IPR_FAST IPR");
    m << QStringLiteral("INNER JOIN TT_PRE PRE ON ") + Grade(QStringLiteral("PRE"), QStringLiteral("IPR"));
    m << QStringLiteral("INNER JOIN TT_PRE PRE2 ON ") + Grade(QStringLiteral("PRE2"), QStringLiteral("IPR"));
    QString promocao =
        QStringLiteral("LEFT OUTER JOIN TT_CPM CPM ON CPM.FILPRE = PRE.FILPRE AND CPM.CODPRE = "
                       "PRE.CODPRE AND ") +
        Grade(QStringLiteral("CPM"), QStringLiteral("PRE")) +
        QStringLiteral(" AND agora() BETWEEN CPM.DATINI AND CPM.DATVAL");
    if (!f.FilialPromocao.isEmpty())
        promocao += QStringLiteral(" AND (CPM.FILPRO IS NULL OR CPM.FILPRO = ") + m.Texto(f.FilialPromocao) +
                    QStringLiteral(")");
    m << promocao;
    m << QStringLiteral("WHERE IPR.SIGNAT >= 0 AND IPR.REFPRO = ") + m.Texto(RefPro.trimmed());
    m << QStringLiteral("AND PRE.FILPRE = ") + m.Texto(f.Tabela1Fil) + QStringLiteral(" AND PRE.CODPRE = ") +
             m.Numero(f.Tabela1Cod);
    m << QStringLiteral("AND PRE2.FILPRE = ") + m.Texto(f.Tabela2Fil) +
             QStringLiteral(" AND PRE2.CODPRE = ") + m.Numero(f.Tabela2Cod);
    return m.resultado;
}

QString CaminhoFormatoEtiqueta(const QString& Pasta, const QString& Arquivo) {
    return WithTrailingDelimiter(NormalizePath(Pasta)) + NormalizePath(Arquivo.trimmed());
}

bool TFiltrosEtiqueta::TemCompra() const {
    for (const QString* s : {&ComCodFil, &ComFilFor, &ComCodFor, &ComCodSer, &ComSubSer, &ComNumNot})
        if (!s->trimmed().isEmpty()) return true;
    return false;
}

bool TFiltrosEtiqueta::TemValidade() const {
    return InicialDesde || InicialAte || FinalDesde || FinalAte;
}

TDisponibilidadeFonte DisponibilidadeFonte(TFonteEtiqueta fonte) {
    const int i = static_cast<int>(fonte);
    auto col = [i](std::array<TEstadoControle, NumeroFontesEtiqueta> linha) {
        return linha[static_cast<std::size_t>(i)];
    };
    TDisponibilidadeFonte d{};
    d.Comprada = col({H, D, D, D, D, D, D});
    d.EstoqueMenorValor = col({H, H, H, H, D, D, D});
    d.Informada = col({H, H, H, H, D, H, D});
    d.SomenteFilial = col({H, I, H, H, D, D, D});
    d.MaiorQueZero = col({H, H, H, H, H, D, D});
    d.Periodo = col({H, H, H, H, H, D, D});
    d.DesmarcaHoras = fonte == TFonteEtiqueta::Nenhuma;
    d.TabelasPreco = col({H, H, H, H, I, H, I});
    d.FormatoProdutorDepto = col({H, H, H, H, D, H, D});
    d.Classes = col({H, H, H, H, D, H, H});
    d.Natureza = col({D, D, D, H, D, D, D});
    d.NotaEmitida = col({D, D, D, H, D, D, D});
    d.NotaCompra = col({H, H, D, D, D, D, D});
    d.Dav = col({D, D, D, D, H, D, D});
    d.CodigoProduto = col({D, D, D, D, D, H, H});
    d.TextosProduto = col({H, H, H, H, D, H, D});
    d.OutrosFiltros = col({H, H, H, H, I, H, I});
    if (fonte == TFonteEtiqueta::CompraTransferencia) d.ItemOrdenacaoExtra = QStringLiteral("Número do Item");
    if (fonte == TFonteEtiqueta::Dav) d.ItemOrdenacaoExtra = QStringLiteral("Itens do Orçamento");
    return d;
}

QString ChaveProdutorDigitada(const QString& codigo) {
    return PreencheEsquerda(codigo, QLatin1Char(' '), 6);
}

QString ChaveProdutoDigitada(const QString& codigo) {
    return PreencheEsquerda(codigo, QLatin1Char(' '), 5);
}

QString NumeroDavDigitado(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.size() < 9) return PreencheEsquerda(t, QLatin1Char('0'), 8);
    return t.mid(2, 8);
}

std::vector<TOrdemEtiqueta> OrdensEtiqueta(TFonteEtiqueta fonte) {
    std::vector<TOrdemEtiqueta> ordens = {
        {QStringLiteral("Sem Ordenação"), 0},
        {QStringLiteral("Descrição + Especificação"), 1},
        {QStringLiteral("Especificação + Subdivisão + Divisão"), 3},
        {QStringLiteral("Especificação + Divisão + Subdivisão"), 4},
        {QStringLiteral("Descrição + Especificação + Divisão + Subdivisão"), 5},
        {QStringLiteral("Descrição + Especificação + Subdivisão + Divisão"), 6}};
    const QString extra = DisponibilidadeFonte(fonte).ItemOrdenacaoExtra;
    if (!extra.isEmpty()) ordens.push_back({extra, 2});
    return ordens;
}

TPesquisaEtiquetas MontaPesquisaEtiquetas(const TFiltrosEtiqueta& filtros) {
    TFiltrosEtiqueta f = filtros;
    if (f.Comprada || (!f.Informada && !f.MenorValor)) f.Quantidade = 0;
    TMontagem m;
    auto recusa = [&](const QString& mensagem, const QString& titulo) {
        m.resultado.Mensagem = mensagem;
        m.resultado.Titulo = titulo;
        return m.resultado;
    };
    if (f.Horas) {
        const QTime de = QTime::fromString(f.HoraDe, QStringLiteral("hh:mm"));
        const QTime ate = QTime::fromString(f.HoraAte, QStringLiteral("hh:mm"));
        if (!de.isValid() || !ate.isValid()) {
            m.resultado.FocoHoraDe = true;
            return recusa(QStringLiteral("Intervalo de Horas Inválido..."), QStringLiteral("Aviso !!!"));
        }
    }
    if ((!f.FilialPromocao.isEmpty() || f.PromocaoSemFilial) && !f.TemValidade())
        return recusa(QStringLiteral("Para filtrar promoções é necessário informar o período da validade."),
                      QStringLiteral("Aviso"));
    if (f.Fonte == TFonteEtiqueta::Cadastro) {
        const bool algum =
            !f.CodPro.trimmed().isEmpty() ||
            (!f.FilMar.trimmed().isEmpty() && !f.CodMar.trimmed().isEmpty()) || !f.Departamento.isEmpty() ||
            std::any_of(f.Classes.begin(), f.Classes.end(), [](const QString& c) { return !c.isEmpty(); }) ||
            !f.RefBas.isEmpty() || !f.NomeInicia.isEmpty() || !f.NomeContem.isEmpty() ||
            !f.EspecificacaoInicia.isEmpty() || !f.EspecificacaoContem.isEmpty() ||
            !f.MarcaInicia.isEmpty() || !f.MarcaContem.isEmpty();
        if (!algum) {
            m.resultado.Erro = true;
            m.resultado.PaginaProdutos = true;
            return recusa(
                QStringLiteral(
                    "Para a seleção \"Cadastro\" deve ser informado pelo menos um filtro da aba Produtos"),
                QStringLiteral("Aviso"));
        }
    }
    switch (f.Fonte) {
    case TFonteEtiqueta::CompraTransferencia:
        FonteCompra(m, f);
        break;
    case TFonteEtiqueta::ReajusteProgramado:
    case TFonteEtiqueta::ReajusteEfetivado:
        FonteReajuste(m, f);
        break;
    case TFonteEtiqueta::Venda:
        FonteVenda(m, f);
        break;
    case TFonteEtiqueta::Dav:
        FonteDav(m, f);
        break;
    case TFonteEtiqueta::Cadastro:
    case TFonteEtiqueta::Nenhuma:
        FonteCadastro(m, f);
        break;
    default:
        return recusa(QStringLiteral("Esta seleção ainda não está disponível."), QStringLiteral("Aviso"));
    }
    Ordenacao(m, f);
    return m.resultado;
}
