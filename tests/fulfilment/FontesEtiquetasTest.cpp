// The product label searches: what each source offers on the filter panel, the padding of the
// key boxes, the refusals, and the rows each source finds on a small fixture of one product
// with two grades bought in two purchases.

#include "support/TestDb.h"

#include "foundation/NVUFuncoesBanco.h"
#include "fulfilment/NVDETQPR.h"
#include "fulfilment/NVFRETIQ.h"
#include "fulfilment/NVUFontesEtiquetas.h"
#include "platform/Query.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Turns a control's state into one character, so the seven sources of a control read as one
// string. Anything that is neither Habilitado nor Desabilitado falls to 'u'; a further enum value
// would show as 'u' too.
char Letra(TEstadoControle e) {
    return e == TEstadoControle::Habilitado ? 'E' : e == TEstadoControle::Desabilitado ? 'D' : 'u';
}

// Reads the availability of each source through a pointer to member, so one loop covers every
// control of the table. The position in a string is the source's enum value: "EEDDDDD" for
// NotaCompra means enabled for sources 0 and 1 and disabled for 2 to 6.
TEST(DisponibilidadeFontesEtiqueta, OnePanelRowPerControlAcrossTheSevenSources) {
    // one string per control: sources 0 to 6 (E enabled, D disabled, u left as it was)
    const std::vector<std::pair<const char*, TEstadoControle TDisponibilidadeFonte::*>> linhas = {
        {"EDDDDDD", &TDisponibilidadeFonte::Comprada},
        {"EEEEDDD", &TDisponibilidadeFonte::EstoqueMenorValor},
        {"EEEEDED", &TDisponibilidadeFonte::Informada},
        {"EuEEDDD", &TDisponibilidadeFonte::SomenteFilial},
        {"EEEEEDD", &TDisponibilidadeFonte::MaiorQueZero},
        {"EEEEEDD", &TDisponibilidadeFonte::Periodo},
        {"EEEEuEu", &TDisponibilidadeFonte::TabelasPreco},
        {"EEEEDED", &TDisponibilidadeFonte::FormatoProdutorDepto},
        {"EEEEDEE", &TDisponibilidadeFonte::Classes},
        {"DDDEDDD", &TDisponibilidadeFonte::Natureza},
        {"DDDEDDD", &TDisponibilidadeFonte::NotaEmitida},
        {"EEDDDDD", &TDisponibilidadeFonte::NotaCompra},
        {"DDDDEDD", &TDisponibilidadeFonte::Dav},
        {"DDDDDEE", &TDisponibilidadeFonte::CodigoProduto},
        {"EEEEDED", &TDisponibilidadeFonte::TextosProduto},
        {"EEEEuEu", &TDisponibilidadeFonte::OutrosFiltros},
    };
    // The string is built up to NumeroFontesEtiqueta, not up to the length of the expected text. A
    // source added to the enum therefore makes each row one letter longer than expected and fails
    // the test until the table states what the new source offers. The cast needs the enum values
    // to run from 0 without gaps.
    for (const auto& [esperado, membro] : linhas) {
        QString obtido;
        for (int i = 0; i < NumeroFontesEtiqueta; ++i)
            obtido += QLatin1Char(Letra(DisponibilidadeFonte(static_cast<TFonteEtiqueta>(i)).*membro));
        // Comparing the whole string shows in one failure which source differs, by the position of
        // the letter.
        EXPECT_EQ(obtido, QLatin1String(esperado));
    }
    // One entry per source, in enum order, because the loop below indexes it with the source's
    // number; a new source needs its entry here as well. An empty entry means that the source adds
    // no ordering item of its own.
    const QStringList extras = {QStringLiteral("Número do Item"),     {}, {}, {},
                                QStringLiteral("Itens do Orçamento"), {}, {}};
    for (int i = 0; i < NumeroFontesEtiqueta; ++i) {
        const auto fonte = static_cast<TFonteEtiqueta>(i);
        EXPECT_EQ(DisponibilidadeFonte(fonte).ItemOrdenacaoExtra, extras[i]) << i;
        EXPECT_EQ(DisponibilidadeFonte(fonte).DesmarcaHoras, fonte == TFonteEtiqueta::Nenhuma);
        // Ties the panel to the ordering list: value 2 must be among a source's orderings exactly
        // when the panel names an extra item. Sources 0 and 4 have a text and so need the value 2;
        // if another source listed it, the ordering would be offered without its caption.
        const auto ordens = OrdensEtiqueta(fonte);
        const bool temDois =
            std::any_of(ordens.begin(), ordens.end(), [](const TOrdemEtiqueta& o) { return o.Valor == 2; });
        EXPECT_EQ(temDois, !extras[i].isEmpty()) << i;
    }
}

// Keys are compared as fixed-width text, so the padding has to match the stored form exactly. The
// producer's code is filled with spaces to six characters ("12" gets four) and the product's to
// five ("101" gets two).
TEST(DisponibilidadeFontesEtiqueta, KeyBoxesArePaddedAsTheLookUpsExpect) {
    EXPECT_EQ(ChaveProdutorDigitada(QStringLiteral("12")), QStringLiteral("    12"));
    EXPECT_EQ(ChaveProdutoDigitada(QStringLiteral("101")), QStringLiteral("  101"));
    // A DAV number has eight characters. Shorter input is filled with zeros on the left, eight
    // characters pass unchanged, and of a ten-character reading the last eight are kept:
    // "0100000123" loses "01" and "AB34567890" loses "AB", so the dropped prefix need not be
    // numeric.
    const std::vector<std::pair<QString, QString>> davs = {
        {QStringLiteral("45"), QStringLiteral("00000045")},
        {QStringLiteral("12345678"), QStringLiteral("12345678")},
        {QStringLiteral("0100000123"), QStringLiteral("00000123")},
        {QStringLiteral("AB34567890"), QStringLiteral("34567890")}};
    for (const auto& [digitado, numero] : davs)
        EXPECT_EQ(NumeroDavDigitado(digitado), numero) << digitado.toStdString();
}

// The common start of the searches below: the whole of March 2026 and the price tables 001/1 and
// 001/2. Fields not set here keep the defaults of TFiltrosEtiqueta, and several cases rely on
// that, such as the quantity mode. The fixture's dates are laid out around this period, so moving
// it changes the expected rows of many tests.
TFiltrosEtiqueta FiltrosBase(TFonteEtiqueta fonte) {
    TFiltrosEtiqueta f;
    f.Fonte = fonte;
    f.De = QDate(2026, 3, 1);
    f.Ate = QDate(2026, 3, 31);
    f.Tabela1Fil = f.Tabela2Fil = QStringLiteral("001");
    f.Tabela1Cod = 1;
    f.Tabela2Cod = 2;
    return f;
}

// Refusals are decided while the statement is being built, so this test needs no database. Each
// filter set breaks one rule: an hour past 23, a promotion branch without a validity period,
// promotions without a branch and again no period, and a register search with no product filter.
TEST(DisponibilidadeFontesEtiqueta, SearchesMissingWhatTheyNeedAreRefused) {
    TFiltrosEtiqueta horas = FiltrosBase(TFonteEtiqueta::CompraTransferencia);
    horas.Horas = true;
    horas.HoraDe = QStringLiteral("25:00");
    horas.HoraAte = QStringLiteral("18:00");
    TFiltrosEtiqueta promocao = FiltrosBase(TFonteEtiqueta::CompraTransferencia);
    promocao.FilialPromocao = QStringLiteral("001");
    TFiltrosEtiqueta semFilial = FiltrosBase(TFonteEtiqueta::Cadastro);
    semFilial.PromocaoSemFilial = true;
    // The department satisfies the register's own need of a product filter, so the refusal that
    // comes back can only be the one about the missing validity period.
    semFilial.Departamento = QStringLiteral("1");
    // The base filters already hold a period and two price tables; the refusal expected below
    // shows that these do not count as product filters.
    const TFiltrosEtiqueta cadastro = FiltrosBase(TFonteEtiqueta::Cadastro);

    // "18:00" is a valid end, so the refusal comes from "25:00" alone, and the result marks the
    // starting hour as the box to return to.
    const auto r1 = MontaPesquisaEtiquetas(horas);
    EXPECT_EQ(r1.Mensagem, QStringLiteral("Intervalo de Horas Inválido..."));
    EXPECT_EQ(r1.Titulo, QStringLiteral("Aviso !!!"));
    EXPECT_TRUE(r1.FocoHoraDe);
    for (const auto& f : {promocao, semFilial})
        EXPECT_EQ(MontaPesquisaEtiquetas(f).Mensagem,
                  QStringLiteral("Para filtrar promoções é necessário informar o período da validade."));
    const auto r4 = MontaPesquisaEtiquetas(cadastro);
    EXPECT_EQ(r4.Mensagem,
              QStringLiteral(
                  "Para a seleção \"Cadastro\" deve ser informado pelo menos um filtro da aba Produtos"));
    EXPECT_TRUE(r4.Erro);
    EXPECT_TRUE(r4.PaginaProdutos);
    // A refused search carries no statement at all, so a caller that overlooked the message would
    // have nothing to run.
    for (const auto& r : {r1, r4})
        EXPECT_TRUE(r.Sql.isEmpty());
}

// One product of department 66 with two grades, priced in tables 001/1 and 001/2; grade 1 bought
// 2 in purchase 96601 and 4 in 96602 (stock 5 + 1 reserved), grade 2 bought 10 in 96601 (stock 3).
// Grade 1 has a promotion ending in January, grade 2 one ending in February. Grade 1's prices are
// scheduled to change twice in March (table 1: 11.00, then 11.50; table 2: 9.50), grade 2's in April;
// grade 2's price record of table 1 was changed twice in March.
class FontesEtiquetasBanco : public DbTest {
  protected:
    // Builds the data shared by the database tests. When the base class has skipped the test there
    // is no connection to use, so it returns before the guard is created. The guard must exist
    // before the first insert, so that all the rows fall within its transaction.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        guarda = std::make_unique<TTransactionGuard>(&Db);
        // The order matters: the last statement reads SEQUEN from the price records inserted
        // earlier, because that number is not given here. It joins one price record with two
        // timestamps and so writes two change records for grade 2, which the applied-change search
        // has to reduce to one row.
        for (const char* sql : {
                 "INSERT INTO TD_DEP (CODTAB, DESDEP) VALUES (66, 'ETIQUETAS')",
                 "INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, REFBAS, ESPMAT, CODDEP, SIGNAT) VALUES "
                 "('001', 'E6601', 'PINCEL CHATO ETQ', 'PINC-ETQ', 'CERDA GRIS', 66, 0)",
                 "INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL) VALUES "
                 "('001', 'E6601', 1, 1, 'PINC-ETQ-1', '001'), ('001', 'E6601', 1, 2, '7890000066012', "
                 "'001')",
                 "INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, CODMOE) VALUES "
                 "('001', 1, '001', 'E6601', 1, 1, 10, 1), ('001', 2, '001', 'E6601', 1, 1, 9, 1),"
                 "('001', 1, '001', 'E6601', 1, 2, 20, 1), ('001', 2, '001', 'E6601', 1, 2, 18, 1)",
                 "INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV) VALUES "
                 "('001', '001', 'E6601', 1, 1, 0, 5, 1), ('001', '001', 'E6601', 1, 2, 0, 3, 0)",
                 "INSERT INTO TT_COM (CODFIL, SEQUEN, CODSER, NUMNOT, DATOPE) VALUES "
                 "('001', 96601, '1', '000066001', TIMESTAMP '2026-03-10 09:00:00'),"
                 "('001', 96602, '1', '000066002', TIMESTAMP '2026-03-12 09:00:00')",
                 "INSERT INTO TT_ICO (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, "
                 "COM_DATOPE) VALUES "
                 "('001', 96601, 1, '001', 'E6601', 1, 1, 2, TIMESTAMP '2026-03-10 09:00:00'),"
                 "('001', 96601, 2, '001', 'E6601', 1, 2, 10, TIMESTAMP '2026-03-10 09:00:00'),"
                 "('001', 96602, 1, '001', 'E6601', 1, 1, 4, TIMESTAMP '2026-03-12 09:00:00')",
                 "INSERT INTO TT_CPM (FILCPM, SEQUEN, FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, "
                 "PRECOP, DATINI, DATVAL) "
                 "VALUES ('001', 'E66A', '001', 1, '001', 'E6601', 1, 1, 8, DATE '2026-01-05', DATE "
                 "'2026-01-20'),"
                 "('001', 'E66B', '001', 1, '001', 'E6601', 1, 2, 15, DATE '2026-02-01', DATE '2026-02-15')",
                 "INSERT INTO TW_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, ULTREA, PRECOV) VALUES "
                 "('001', 1, '001', 'E6601', 1, 1, TIMESTAMP '2026-03-15 07:00:00', 11),"
                 "('001', 1, '001', 'E6601', 1, 1, TIMESTAMP '2026-03-20 07:00:00', 11.5),"
                 "('001', 2, '001', 'E6601', 1, 1, TIMESTAMP '2026-03-15 07:00:00', 9.5),"
                 "('001', 1, '001', 'E6601', 1, 2, TIMESTAMP '2026-04-02 07:00:00', 21)",
                 "INSERT INTO TL_PRE (FILPRE, SEQPRE, DATOPE) SELECT PRE.FILPRE, PRE.SEQUEN, V.T FROM TT_PRE "
                 "PRE, "
                 "(VALUES (TIMESTAMP '2026-03-20 10:00:00'), (TIMESTAMP '2026-03-21 10:00:00')) V (T) "
                 "WHERE PRE.FILPRE = '001' AND PRE.CODPRE = 1 AND PRE.CODMAT = 'E6601' AND PRE.CODTAM = 2",
             })
            ExecutaSQL(&Db, {QString::fromUtf8(sql)});
    }
    // No row is deleted by hand, and each test inserts the same keys again, so undoing the data
    // rests on releasing the guard. After a skipped test the pointer is null and the reset does
    // nothing.
    void TearDown() override { guarda.reset(); }

    // REFPRO -> labels, for the fixture's product only
    QMultiMap<QString, double> Etiquetas(const TFiltrosEtiqueta& f) {
        // Runs a search from filters to rows: the statement and its bound values come from
        // MontaPesquisaEtiquetas and go together to the query. A multimap is used because one
        // grade may come back in several rows, as with two purchases, and a plain map would hide
        // the repetition.
        const TPesquisaEtiquetas p = MontaPesquisaEtiquetas(f);
        EXPECT_FALSE(p.Recusada()) << p.Mensagem.toStdString();
        QMultiMap<QString, double> r;
        auto q = AbreConsulta(&Db, p.Sql, p.Valores);
        // The searches may also find products that were in the database before the test, so rows
        // are filtered by product here. The grade is not filtered: an unexpected grade of E6601
        // still reaches the comparison.
        for (; !q->Eof(); q->Next())
            if (q->FieldByName(QStringLiteral("CODMAT"))->AsString() == QStringLiteral("E6601"))
                r.insert(q->FieldByName(QStringLiteral("REFPRO"))->AsString(),
                         q->FieldByName(QStringLiteral("QTDETI"))->Value().toDouble());
        return r;
    }
    // The producer E6605 (address 1, two credit-protection rows) of the product, the supplier,
    // address and buyer of purchase 96601, three divisions of grades of size 1 (one inactive),
    // and a sale to customer 601 with its billing address and seller.
    void Parceiros() {
        // Completes the fixture with the people behind the rows. Customer 601, its address and the
        // users 2 and 3 are not inserted, so they must already be in the test database. The two
        // equal credit-protection rows are deliberate: a plain join to them would double the
        // producer's products. The sale uses the same SEQUEN, E661, as the one in the sales test,
        // so the two sets of rows must not be loaded together.
        for (
            const char* sql : {
                "INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI) VALUES ('001', 'E6605', 'PRODUTOR ETQ')",
                "INSERT INTO TT_END (FILCLI, CODCLI, CODFIL, NUMEND) VALUES ('001', 'E6605', '001', 1)",
                "UPDATE TT_PRO SET FILMAR = '001', CODMAR = 'E6605' WHERE CODMAT = 'E6601'",
                "UPDATE TT_COM SET FILFOR = '001', CODFOR = '   601', FILEND = '001', NUMEND = 1, FILUSU = "
                "'001', "
                "CODUSU = '  3' WHERE SEQUEN = 96601",
                "INSERT INTO TT_SPC (FILCLI, CODCLI) VALUES ('001', 'E6605'), ('001', 'E6605')",
                "INSERT INTO TT_DIV (CODITE, NOMITE) VALUES (96601, 'CINZA ETQ'), (96602, 'OCRE ETQ'), "
                "(96603, 'ROXO ETQ')",
                "INSERT INTO TD_DIV (CODTAB, DESDIV, DIVATI) VALUES (96601, 'CINZA', 'T'), (96602, 'OCRE', "
                "'T'), "
                "(96603, 'ROXO', 'F')",
                "INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL) VALUES "
                "('001', 'E6601', 96601, 1, 'PINC-ETQ-C1', '001'), ('001', 'E6601', 96602, 1, 'PINC-ETQ-O1', "
                "'001'), ('001', 'E6601', 96603, 1, 'PINC-ETQ-R1', '001')",
                "INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, DATHOR, FILCLI, CODCLI, "
                "FILFAT, ENDFAT, FILVEN, CODVEN, FLGEST) VALUES ('001', '000', '9', '0000066101', 'E661', "
                "TIMESTAMP '2026-03-15 10:00:00', TIMESTAMP '2026-03-15 10:00:00', '001', '   601', '001', "
                "1, "
                "'001', '  2', 'E')",
                "INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, SITMOV, "
                "VEN_DATHOR) VALUES ('001', 'E661', 1, '001', 'E6601', 1, 1, 3, 'N', "
                "TIMESTAMP '2026-03-15 10:00:00')",
            })
            ExecutaSQL(&Db, {QString::fromUtf8(sql)});
    }
    // Holds the transaction open for the length of a test; null until SetUp creates it and again
    // after TearDown.
    std::unique_ptr<TTransactionGuard> guarda;
};

// The references of the product's sizes 1 and 2. The second is a 13-digit number on purpose: the
// reference filters tell barcodes from other references by it.
const QString G1 = QStringLiteral("PINC-ETQ-1"), G2 = QStringLiteral("7890000066012");

// Follows the label quantity through each mode. Grade 1 has stock 5 + 1 = 6 and was bought as 2
// and 4; grade 2 has stock 3 and was bought as 10. Grade 1 keeps two rows because the purchases
// are not added together.
TEST_F(FontesEtiquetasBanco, PurchasesGiveOneRowPerGradeAndPurchaseWithTheQuantityMode) {
    NV_REQUIRE_DB();
    struct TCaso {
        const char* nome;
        bool comprada, estoque, informada, menor;
        double q;
        QMultiMap<QString, double> esperado;
    };
    // With 0 informed, the quantity is the lower of bought and stock: min(2, 6) = 2, min(4, 6) = 4
    // and min(10, 3) = 3. With the least value and 5 it is compared with the purchase instead: 2,
    // 4 and min(5, 10) = 5. The bought mode ignores the 7 given, and the stock mode repeats 6 on
    // both rows of grade 1.
    const std::vector<TCaso> casos = {
        {"Informada 3", false, false, true, false, 3, {{G1, 3}, {G1, 3}, {G2, 3}}},
        {"Informada 0: lower of bought and stock", false, false, true, false, 0, {{G1, 2}, {G1, 4}, {G2, 3}}},
        {"Menor valor 5", false, false, false, true, 5, {{G1, 2}, {G1, 4}, {G2, 5}}},
        {"Comprada", true, false, false, false, 7, {{G1, 2}, {G1, 4}, {G2, 10}}},
        {"Estoque", false, true, false, false, 0, {{G1, 6}, {G1, 6}, {G2, 3}}},
    };
    for (const auto& c : casos) {
        // All four mode flags are assigned in each case, so a default left on by the filters
        // cannot mix with the mode under test.
        TFiltrosEtiqueta f = FiltrosBase(TFonteEtiqueta::CompraTransferencia);
        f.Comprada = c.comprada;
        f.Estoque = c.estoque;
        f.Informada = c.informada;
        f.MenorValor = c.menor;
        f.Quantidade = c.q;
        const auto obtido = Etiquetas(f);
        // The query is given no ordering here, and QMultiMap returns the values of one key from
        // the latest inserted to the earliest. Both sides are sorted so that only the quantities
        // count.
        for (const QString& g : {G1, G2}) {
            auto a = obtido.values(g), b = c.esperado.values(g);
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b) << c.nome << " " << g.toStdString();
        }
    }
    // Note 000066002 is purchase 96602, which has a single item. Ordering 2, the item number for
    // this source, must not change the number of rows.
    TFiltrosEtiqueta nota = FiltrosBase(TFonteEtiqueta::CompraTransferencia);
    nota.ComNumNot = QStringLiteral("000066002");
    nota.Ordem = 2;
    EXPECT_EQ(Etiquetas(nota).size(), 1);
    // the period's last day in full: 96602 was bought at 09:00 on the 12th
    nota.Ate = QDate(2026, 3, 12);
    // If the end of the period were taken as midnight at the start of the 12th, the purchase made
    // at 09:00 would be left out and the result would be empty.
    EXPECT_EQ(Etiquetas(nota).size(), 1);
}

// Each purchase row carries both tables' prices of its grade, the least price, quantity and end of
// the promotions of the first table running at the server's time, and the grade's least barcode;
// a grade without a price in the second table gives no row.
TEST_F(FontesEtiquetasBanco, PurchasesCarryThePricesRunningPromotionsAndBarcodeOfTheirGrade) {
    NV_REQUIRE_DB();
    // Size 3 is bought but priced in table 1 only, so it must give no row, even with a promotion
    // of its own. Promotion E66D belongs to table 2 and has the lowest price, 5, so it would show
    // at once if the search did not keep to the first table. The higher barcode of grade 1 is
    // inserted first, so taking the first one found would be noticed.
    for (const char* sql : {
             "INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL) VALUES "
             "('001', 'E6601', 1, 3, 'PINC-ETQ-3', '001')",
             "INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, CODMOE) VALUES "
             "('001', 1, '001', 'E6601', 1, 3, 30, 1)",
             "INSERT INTO TT_ICO (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, "
             "COM_DATOPE) "
             "VALUES ('001', 96601, 3, '001', 'E6601', 1, 3, 1, TIMESTAMP '2026-03-10 09:00:00')",
             "INSERT INTO TT_CPM (FILCPM, SEQUEN, FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOP, "
             "QTDMIN, DATINI, DATVAL) VALUES "
             "('001', 'E66C', '001', 1, '001', 'E6601', 1, 1, 7.5, 3, DATE '2026-01-10', DATE '2026-01-31'),"
             "('001', 'E66D', '001', 2, '001', 'E6601', 1, 1, 5, 1, DATE '2026-01-01', DATE '2026-03-31'),"
             "('001', 'E66E', '001', 1, '001', 'E6601', 1, 3, 25, 1, DATE '2026-01-01', DATE '2026-03-31')",
             "INSERT INTO TT_EAN (CODEAN, FILMAT, CODMAT, CODCOR, CODTAM) VALUES "
             "('7890000066104', '001', 'E6601', 1, 1), ('7890000066050', '001', 'E6601', 1, 1)",
         })
        ExecutaSQL(&Db, {QString::fromUtf8(sql)});
    struct TCaso {
        const char* agora;
        QStringList esperado; // REFPRO, prices, promotion's price, quantity and end, barcode
    };
    // The rows are compared as text: reference, both prices, then promotion price/quantity/end,
    // then barcode. A missing value leaves its place empty, so "// " stands for no promotion.
    // Grade 2 has no barcode, which is why its texts end in a space.
    const QString g1 = QStringLiteral("PINC-ETQ-1 10/9 "), g2 = QStringLiteral("7890000066012 20/18 ");
    // On 15 January two promotions of grade 1 run, and each value is the least on its own: price
    // 7.5 and quantity 3 come from E66C, the end of 20 January from E66A, whose quantity is null.
    // On 10 February only grade 2 has one in table 1, without a quantity. On 5 March none runs
    // there, although the one of table 2 still does.
    const std::vector<TCaso> casos = {
        {"2026-01-15 10:00:00",
         {g1 + "7.5/3/2026-01-20 7890000066050", g1 + "7.5/3/2026-01-20 7890000066050", g2 + "// "}},
        {"2026-02-10 10:00:00", {g1 + "// 7890000066050", g1 + "// 7890000066050", g2 + "15//2026-02-15 "}},
        {"2026-03-05 10:00:00", {g1 + "// 7890000066050", g1 + "// 7890000066050", g2 + "// "}},
    };
    for (const auto& c : casos) {
        // PostgreSQL's set_config with false as its last argument sets the value for the session,
        // not just for the current transaction. Each case replaces the time of the one before, and
        // the search after the loop still runs with the last one, 5 March.
        Db.SelectValue(
            QStringLiteral("SELECT set_config('nvorder.agora', '%1', false)").arg(QLatin1String(c.agora)));
        const TPesquisaEtiquetas p = MontaPesquisaEtiquetas(FiltrosBase(TFonteEtiqueta::CompraTransferencia));
        auto q = AbreConsulta(&Db, p.Sql, p.Valores);
        QStringList obtido;
        for (; !q->Eof(); q->Next()) {
            // Skips other products but not other sizes, so a row of the size without a second
            // price would appear as an extra line and fail the comparison.
            if (q->FieldByName(QStringLiteral("CODMAT"))->AsString() != QStringLiteral("E6601")) continue;
            auto campo = [&](const char* nome) { return q->FieldByName(QLatin1String(nome)); };
            // Null becomes an empty text and not "0", which keeps a promotion without a minimum
            // quantity apart from one whose minimum is zero.
            auto numero = [&](const char* nome) {
                return campo(nome)->IsNull() ? QString() : QString::number(campo(nome)->AsFloat());
            };
            const QString fim = campo("DATVAL")->IsNull()
                                    ? QString()
                                    : campo("DATVAL")->AsDateTime().date().toString(Qt::ISODate);
            obtido << campo("REFPRO")->AsString().trimmed() + QLatin1Char(' ') + numero("PRECOV") +
                          QLatin1Char('/') + numero("PRECOV2") + QLatin1Char(' ') + numero("PRECOP") +
                          QLatin1Char('/') + numero("QTDMIN") + QLatin1Char('/') + fim + QLatin1Char(' ') +
                          campo("CODEAN")->AsString().trimmed();
        }
        // The search asks for no ordering, so both lists are sorted before they are compared;
        // repeated lines stay and must match in number.
        obtido.sort();
        QStringList esperado = c.esperado;
        esperado.sort();
        EXPECT_EQ(obtido, esperado) << c.agora;
    }
    // the same table twice: its record gives both prices
    TFiltrosEtiqueta mesma = FiltrosBase(TFonteEtiqueta::CompraTransferencia);
    // Both table choices now point to 001/1, so the second price has to be 20 as well; 18 would
    // mean that table 2 was still being read.
    mesma.Tabela2Cod = 1;
    const TPesquisaEtiquetas p = MontaPesquisaEtiquetas(mesma);
    auto q = AbreConsulta(&Db, p.Sql, p.Valores);
    // Stops the test when the grade is missing, since the checks below read the record on which
    // Locate leaves the cursor.
    ASSERT_TRUE(q->Locate(QStringLiteral("REFPRO"), G2));
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("PRECOV"))->AsFloat(), 20);
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("PRECOV2"))->AsFloat(), 20);
}

// Covers the two price-change sources. The scheduled one finds only grade 1, since grade 2's
// change is dated April; the applied one finds grade 2 through its two change records of March.
// Repeated changes must not multiply the labels.
TEST_F(FontesEtiquetasBanco, PriceChangesGiveTheGradesChangedInThePeriodWithTheirStock) {
    NV_REQUIRE_DB();
    struct TCaso {
        const char* nome;
        TFonteEtiqueta fonte;
        bool informada, menor;
        double q;
        QString nota;
        QMultiMap<QString, double> esperado;
    };
    const auto programado = TFonteEtiqueta::ReajusteProgramado, efetivado = TFonteEtiqueta::ReajusteEfetivado;
    // Here an informed quantity of 0 means the stock: 5 + 1 = 6 for grade 1 and 3 for grade 2. The
    // least value is the lower of the number and the stock, min(8, 6) = 6 and min(2, 3) = 2.
    // Giving a purchase note replaces the stock with what that note bought, 4 for 000066002.
    const std::vector<TCaso> casos = {
        {"scheduled, stock", programado, true, false, 0, {}, {{G1, 6}}},
        {"scheduled, informed 3", programado, true, false, 3, {}, {{G1, 3}}},
        {"scheduled, lower of 8 and stock", programado, false, true, 8, {}, {{G1, 6}}},
        {"scheduled, a purchase note's quantities",
         programado,
         true,
         false,
         0,
         QStringLiteral("000066002"),
         {{G1, 4}}},
        {"applied twice, one row with the stock", efetivado, true, false, 0, {}, {{G2, 3}}},
        {"applied, lower of 2 and stock", efetivado, false, true, 2, {}, {{G2, 2}}},
    };
    // The maps can be compared directly here, as no grade is expected more than once; a second row
    // of the same grade would make them differ.
    for (const auto& c : casos) {
        TFiltrosEtiqueta f = FiltrosBase(c.fonte);
        f.Informada = c.informada;
        f.MenorValor = c.menor;
        f.Quantidade = c.q;
        f.ComNumNot = c.nota;
        f.Filial = QStringLiteral("001");
        EXPECT_EQ(Etiquetas(f), c.esperado) << c.nome;
    }
    // the new prices: the latest scheduled in each table, the changed record's own
    const TPesquisaEtiquetas p = MontaPesquisaEtiquetas(FiltrosBase(programado));
    auto q = AbreConsulta(&Db, p.Sql, p.Valores);
    ASSERT_TRUE(q->Locate(QStringLiteral("REFPRO"), G1));
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("PRECOV"))->AsFloat(), 11.5);
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("PRECOV2"))->AsFloat(), 9.5);
    // The applied source shows the price in the price record itself, 20, and the second table's
    // current price, 18, not the change scheduled to 21 in April.
    const TPesquisaEtiquetas e = MontaPesquisaEtiquetas(FiltrosBase(efetivado));
    auto r = AbreConsulta(&Db, e.Sql, e.Valores);
    ASSERT_TRUE(r->Locate(QStringLiteral("REFPRO"), G2));
    EXPECT_DOUBLE_EQ(r->FieldByName(QStringLiteral("PRECOV"))->AsFloat(), 20);
    EXPECT_DOUBLE_EQ(r->FieldByName(QStringLiteral("PRECOV2"))->AsFloat(), 18);
}

TEST_F(FontesEtiquetasBanco, RegisterAndNoneSourcesFilterTheProductsWithBoundValues) {
    NV_REQUIRE_DB();
    // A department is enough for the register search to be accepted. With the quantity left at its
    // default each grade gives one label; a quantity of 4 gives four, whatever the stock or the
    // purchases are.
    TFiltrosEtiqueta depto = FiltrosBase(TFonteEtiqueta::Cadastro);
    depto.Departamento = QStringLiteral("66");
    EXPECT_EQ(Etiquetas(depto), (QMultiMap<QString, double>{{G1, 1}, {G2, 1}}));
    depto.Quantidade = 4;
    EXPECT_EQ(Etiquetas(depto), (QMultiMap<QString, double>{{G1, 4}, {G2, 4}}));

    // The cases change the filters through a plain function pointer, which a lambda converts to
    // only while it captures nothing.
    struct TCaso {
        const char* nome;
        void (*ajusta)(TFiltrosEtiqueta&);
        QStringList grades;
    };
    // The lower-case texts must still find PINCEL CHATO ETQ, so names are matched without regard
    // to case. CHATO is inside the name but not at its start and finds nothing. The basic
    // reference has to match whole: PINC does not find PINC-ETQ. The quote in O'X would break a
    // statement with the text pasted in; bound, it simply finds no product.
    const std::vector<TCaso> casos = {
        {"name starts", [](TFiltrosEtiqueta& f) { f.NomeInicia = QStringLiteral("pincel ch"); }, {G1, G2}},
        {"name starts, not inside", [](TFiltrosEtiqueta& f) { f.NomeInicia = QStringLiteral("CHATO"); }, {}},
        {"name contains", [](TFiltrosEtiqueta& f) { f.NomeContem = QStringLiteral("chato e"); }, {G1, G2}},
        {"basic reference whole",
         [](TFiltrosEtiqueta& f) { f.RefBas = QStringLiteral("PINC-ETQ"); },
         {G1, G2}},
        {"basic reference part", [](TFiltrosEtiqueta& f) { f.RefBas = QStringLiteral("PINC"); }, {}},
        {"only EAN13",
         [](TFiltrosEtiqueta& f) {
             // The department fixes the set to the fixture's two grades, so the reference filter
             // alone decides between them; 2 keeps the 13-digit reference and 1 keeps the other.
             f.Departamento = QStringLiteral("66");
             f.Referencia = 2;
         },
         {G2}},
        {"except EAN13",
         [](TFiltrosEtiqueta& f) {
             f.Departamento = QStringLiteral("66");
             f.Referencia = 1;
         },
         {G1}},
        {"quote in a name", [](TFiltrosEtiqueta& f) { f.NomeContem = QStringLiteral("O'X"); }, {}},
        {"except promotions ending in January",
         [](TFiltrosEtiqueta& f) {
             // Grade 1's promotion ends on 20 January, inside the range, and is excluded; grade
             // 2's ends on 15 February and stays.
             f.Departamento = QStringLiteral("66");
             f.FinalDesde = QDate(2026, 1, 1);
             f.FinalAte = QDate(2026, 1, 31);
             f.ExcetoValidade = true;
         },
         {G2}},
    };
    for (const auto& c : casos) {
        TFiltrosEtiqueta f = FiltrosBase(TFonteEtiqueta::Cadastro);
        c.ajusta(f);
        // keys() of a multimap repeats a key for each of its entries, so a grade returned twice
        // would also fail here.
        QStringList obtido = Etiquetas(f).keys();
        obtido.sort();
        QStringList esperado = c.grades;
        esperado.sort();
        EXPECT_EQ(obtido, esperado) << c.nome;
        // The statement is a list of lines, joined to be searched at once. The check ignores case
        // because a value could have been put into the text in capitals. Empty filters are
        // skipped, since any text contains the empty one.
        const QString texto = MontaPesquisaEtiquetas(f).Sql.join(QLatin1Char(' '));
        for (const QString& valor : {f.NomeInicia, f.NomeContem, f.RefBas})
            if (!valor.isEmpty()) {
                EXPECT_FALSE(texto.contains(valor, Qt::CaseInsensitive)) << c.nome;
            }
    }

    // Unlike the register, this source is accepted without a filter and then finds nothing, so the
    // list opens empty instead of showing a message.
    TFiltrosEtiqueta nada = FiltrosBase(TFonteEtiqueta::Nenhuma);
    const auto vazia = MontaPesquisaEtiquetas(nada);
    EXPECT_FALSE(vazia.Recusada());
    EXPECT_EQ(AbreConsulta(&Db, vazia.Sql, vazia.Valores)->RecordCount(), 0);
    TFiltrosEtiqueta classe = FiltrosBase(TFonteEtiqueta::Nenhuma);
    // Once a class is chosen, the same source must return the product's grades, so the condition
    // that empties the list applies only while no filter is given.
    ExecutaSQL(&Db, {QStringLiteral("UPDATE TT_PRO SET CODCL1 = 1 WHERE CODMAT = 'E6601'")});
    classe.Classes[0] = QStringLiteral("1");
    EXPECT_EQ(Etiquetas(classe), (QMultiMap<QString, double>{{G1, 1}, {G2, 1}}));
}

} // namespace

namespace {

// Runs each ordering against the database, because a column that does not exist or cannot be
// sorted on shows up only when the statement is executed.
TEST_F(FontesEtiquetasBanco, EveryOrderingRunsOnTheSourcesThatOfferIt) {
    NV_REQUIRE_DB();
    for (TFonteEtiqueta fonte : {TFonteEtiqueta::CompraTransferencia, TFonteEtiqueta::Cadastro}) {
        for (const TOrdemEtiqueta& ordem : OrdensEtiqueta(fonte)) {
            TFiltrosEtiqueta f = FiltrosBase(fonte);
            // The register refuses a search without a product filter; the purchase source accepts
            // the department too and still finds the fixture's rows.
            f.Departamento = QStringLiteral("66");
            f.Ordem = ordem.Valor;
            const auto p = MontaPesquisaEtiquetas(f);
            // Value 0 means unsorted and must add no ORDER BY; any other value must place its
            // clause in the last line of the statement.
            EXPECT_EQ(p.Sql.last().startsWith(QStringLiteral("ORDER BY")), ordem.Valor != 0)
                << ordem.Texto.toStdString();
            EXPECT_FALSE(Etiquetas(f).isEmpty()) << ordem.Texto.toStdString();
        }
    }
}

} // namespace

namespace {

// Grade 1 sold 3 in March (stock 5 + 1 reserved), grade 2 sold 4 in March and 9 in April (stock 3);
// DAV "O" 00066123 holds 2 + 1 of grade 1, DAV "S" 00066124 of the same day 7 of grade 2.
TEST_F(FontesEtiquetasBanco, SalesAndDavsGiveTheirGradesWithTheQuantitiesSold) {
    NV_REQUIRE_DB();
    // The second sale and the second DAV are there to be left out: the sale of April lies outside
    // the base period, and DAV 00066124 has type S. The two items of DAV 00066123 are of the same
    // grade, which shows whether its quantities are added.
    for (const char* sql : {
             "INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, DATHOR, FILCLI, CODCLI, "
             "FLGEST) "
             "VALUES ('001', '000', '9', '0000066101', 'E661', TIMESTAMP '2026-03-15 10:00:00', "
             "TIMESTAMP '2026-03-15 10:00:00', '001', '    12', 'E'),"
             "('001', '000', '9', '0000066102', 'E662', TIMESTAMP '2026-04-02 10:00:00', "
             "TIMESTAMP '2026-04-02 10:00:00', '001', '    12', 'E')",
             "INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, SITMOV, "
             "VEN_DATHOR) "
             "VALUES ('001', 'E661', 1, '001', 'E6601', 1, 1, 3, 'N', TIMESTAMP '2026-03-15 10:00:00'),"
             "('001', 'E661', 2, '001', 'E6601', 1, 2, 4, 'N', TIMESTAMP '2026-03-15 10:00:00'),"
             "('001', 'E662', 1, '001', 'E6601', 1, 2, 9, 'N', TIMESTAMP '2026-04-02 10:00:00')",
             "INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, FLGEST, FILPRE, CODPRE) "
             "VALUES "
             "('001', 'O', '00066123', '001', '    12', TIMESTAMP '2026-03-20 09:00:00', 'A', '001', 1),"
             "('001', 'S', '00066124', '001', '    12', TIMESTAMP '2026-03-20 09:00:00', 'A', '001', 1)",
             "INSERT INTO TT_IOR (CODFIL, TIPPED, NUMPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR, CODTAM, "
             "QTDITE, "
             "FLGEST) VALUES ('001', 'O', '00066123', 1, 1, '001', 'E6601', 1, 1, 2, 'A'),"
             "('001', 'O', '00066123', 2, 2, '001', 'E6601', 1, 1, 1, 'A'),"
             "('001', 'S', '00066124', 1, 1, '001', 'E6601', 1, 2, 7, 'A')",
         })
        ExecutaSQL(&Db, {QString::fromUtf8(sql)});
    struct TCaso {
        const char* nome;
        TFonteEtiqueta fonte;
        void (*ajusta)(TFiltrosEtiqueta&);
        QMultiMap<QString, double> esperado;
    };
    // Up to the stock gives min(3, 6) = 3 and min(4, 3) = 3; the lower of 5 and sold gives 3 and
    // 4. Invoice 0000066102 exists, but its sale is of April, so the period still excludes it. The
    // items of the first DAV are summed, 2 + 1 = 3. A search by period takes both DAV types, while
    // a DAV number finds type O only, so 66124 gives nothing.
    const std::vector<TCaso> casos = {
        {"sold in March", TFonteEtiqueta::Venda, [](TFiltrosEtiqueta&) {}, {{G1, 3}, {G2, 4}}},
        {"sold, up to the stock",
         TFonteEtiqueta::Venda,
         [](TFiltrosEtiqueta& f) {
             // The informed mode is on by default, as the case with quantity 2 shows by not
             // setting it, so it must be switched off before another mode is chosen.
             f.Informada = false;
             f.Estoque = true;
         },
         {{G1, 3}, {G2, 3}}},
        {"sold, informed 2",
         TFonteEtiqueta::Venda,
         [](TFiltrosEtiqueta& f) { f.Quantidade = 2; },
         {{G1, 2}, {G2, 2}}},
        {"sold, lower of 5 and sold",
         TFonteEtiqueta::Venda,
         [](TFiltrosEtiqueta& f) {
             f.Informada = false;
             f.MenorValor = true;
             f.Quantidade = 5;
         },
         {{G1, 3}, {G2, 4}}},
        {"the sale's invoice",
         TFonteEtiqueta::Venda,
         [](TFiltrosEtiqueta& f) { f.NotaNumNot = "0000066102"; },
         {}},
        {"every DAV of the period", TFonteEtiqueta::Dav, [](TFiltrosEtiqueta&) {}, {{G1, 3}, {G2, 7}}},
        {"DAV 001 number 66123, type O only",
         TFonteEtiqueta::Dav,
         [](TFiltrosEtiqueta& f) {
             // The number is given as typed, without zeros; the search has to fill it to 00066123
             // to find the DAV.
             f.DavFilial = "001";
             f.DavNumero = "66123";
         },
         {{G1, 3}}},
        {"DAV number 66124 is not of type O",
         TFonteEtiqueta::Dav,
         [](TFiltrosEtiqueta& f) { f.DavNumero = "66124"; },
         {}},
    };
    for (const auto& c : casos) {
        TFiltrosEtiqueta f = FiltrosBase(c.fonte);
        c.ajusta(f);
        EXPECT_EQ(Etiquetas(f), c.esperado) << c.nome;
    }
    // the DAV's own items ordering
    TFiltrosEtiqueta itens = FiltrosBase(TFonteEtiqueta::Dav);
    // Two rows are still expected, one per grade: ordering by the item number must not split grade
    // 1 into its two items.
    itens.Ordem = 2;
    EXPECT_TRUE(MontaPesquisaEtiquetas(itens).Sql.last().startsWith(QStringLiteral("ORDER BY IOR.NUMITE")));
    EXPECT_EQ(Etiquetas(itens).size(), 2);
}

} // namespace

namespace {

// Whose partner, address and user each source shows: the purchase's supplier, address and buyer,
// the sale's customer, billing address and seller, the producer with its address 1 and no user
// for the register and the applied price changes; the active divisions of the grade's size; a
// producer registered twice with the credit protection still gives one row per grade; no user's
// password digest ever reaches the list.
TEST_F(FontesEtiquetasBanco, EachSourceShowsItsPartnerAddressUserAndDivisions) {
    NV_REQUIRE_DB();
    Parceiros();
    struct TCaso {
        const char* nome;
        TFonteEtiqueta fonte;
        QString parceiro, usuario; // FILCLI + CODCLI of the partner; the user's login name
        bool divisoes;
        QString grade;
    };
    // The partner is compared as branch and code together, with the code's leading spaces kept:
    // "001" and "   601". Purchase 96601 has user 3 as buyer and the sale has user 2 as seller.
    // The applied change is checked on grade 2, the only one with change records.
    const std::vector<TCaso> casos = {
        {"purchase: supplier, its address, the buyer", TFonteEtiqueta::CompraTransferencia,
         QStringLiteral("001   601"), QStringLiteral("SUPERVISOR"), false, G1},
        {"sale: customer, billing address, seller", TFonteEtiqueta::Venda, QStringLiteral("001   601"),
         QStringLiteral("VENDEDOR"), true, G1},
        {"register: producer, no user", TFonteEtiqueta::Cadastro, QStringLiteral("001E6605"), QString(), true,
         G1},
        {"applied change: producer, no user", TFonteEtiqueta::ReajusteEfetivado, QStringLiteral("001E6605"),
         QString(), true, G2},
    };
    for (const auto& c : casos) {
        TFiltrosEtiqueta f = FiltrosBase(c.fonte);
        f.Departamento = QStringLiteral("66");
        // Only purchase 96601 was given a supplier and a buyer. Without the note, Locate could
        // stop at grade 1's row of purchase 96602, where they are missing.
        if (c.fonte == TFonteEtiqueta::CompraTransferencia) f.ComNumNot = QStringLiteral("000066001");
        const TPesquisaEtiquetas p = MontaPesquisaEtiquetas(f);
        auto q = AbreConsulta(&Db, p.Sql, p.Valores);
        // FindField gives null for a column that is not there, so this checks that the password
        // column is absent from the result and not merely empty.
        EXPECT_EQ(q->FindField(QStringLiteral("CSENHA")), nullptr) << c.nome;
        ASSERT_TRUE(q->Locate(QStringLiteral("REFPRO"), c.grade)) << c.nome;
        EXPECT_EQ(q->FieldByName(QStringLiteral("FILCLI"))->AsString() +
                      q->FieldByName(QStringLiteral("CODCLI"))->AsString(),
                  c.parceiro)
            << c.nome;
        // the address's key, as the print's address characteristics read it
        EXPECT_EQ(q->FieldByName(QStringLiteral("FILCLI_1"))->AsString(), QStringLiteral("001")) << c.nome;
        EXPECT_EQ(q->FieldByName(QStringLiteral("NUMEND"))->AsInteger(), 1) << c.nome;
        // For the sources without a user the user table is joined on a condition that is never
        // true, so the column exists and reads as empty text.
        EXPECT_EQ(q->FieldByName(QStringLiteral("APEUSU"))->AsString(), c.usuario) << c.nome;
        // The purchase source has no divisions column at all, so its presence is checked before
        // its content.
        TField* divisoes = q->FindField(QStringLiteral("DIVISOES_DA_SUBDIVISAO"));
        ASSERT_EQ(divisoes != nullptr, c.divisoes) << c.nome;
        // The extra grades were created in size 1, the size of grade 1, so they are looked for on
        // that grade only. The list is split and searched by name, which leaves the order of the
        // divisions free and compares each name whole. ROXO is inactive and must not appear.
        if (divisoes && c.grade == G1) {
            const QStringList nomes = divisoes->AsString().split(QStringLiteral(", "));
            EXPECT_TRUE(nomes.contains(QStringLiteral("CINZA ETQ")) &&
                        nomes.contains(QStringLiteral("OCRE ETQ")))
                << c.nome << " " << divisoes->AsString().toStdString();
            EXPECT_FALSE(nomes.contains(QStringLiteral("ROXO ETQ"))) << c.nome;
        }
        if (c.fonte == TFonteEtiqueta::Cadastro) {
            int linhasG1 = 0;
            // Goes through the list from the start again, since Locate had moved the cursor, and
            // counts grade 1's rows. A plain join to the credit-protection table would give 2.
            for (q->First(); !q->Eof(); q->Next())
                linhasG1 += q->FieldByName(QStringLiteral("REFPRO"))->AsString() == G1;
            EXPECT_EQ(linhasG1, 1) << "two credit-protection rows of the producer";
        }
    }
}

// The print rows carry every column of the partner, its address, one credit-protection row and
// the custom attributes of partner, address and product (also those an installation adds), for
// the sales the producer's as well, named as the list's statement named them when it selected
// them all: a column named as an earlier one takes its number; and a label printing them shows
// them. The list itself carries only their keys.
TEST_F(FontesEtiquetasBanco, PrintRowsCarryThePartnerColumnsAsTheLabelsPrintThem) {
    NV_REQUIRE_DB();
    Parceiros();
    // The column added to TP_PRO stands for one that an installation created for itself, so the
    // print has to discover its columns from the database and not from a fixed list. PostgreSQL
    // treats ALTER TABLE as part of the transaction, so the column goes away with the rows when
    // that is undone.
    for (const char* sql : {
             "ALTER TABLE TP_PRO ADD COLUMN COR_ETIQUETA VARCHAR(10)",
             "INSERT INTO TP_PRO (FILMAT, CODMAT, COR_ETIQUETA) VALUES ('001', 'E6601', 'AZUL ETQ')",
             "INSERT INTO TP_CLI (FILCLI, CODCLI, TIME_FUTEBOL) VALUES ('001', 'E6605', 'TIME ETQ')",
             "INSERT INTO TP_END (FILCLI, CODCLI, CODFIL, NUMEND, PORTARIA_24H) VALUES ('001', 'E6605', "
             "'001', 1, 'S')",
             "UPDATE TT_END SET NOMCID = 'CIDADE ETQ' WHERE FILCLI = '001' AND CODCLI = 'E6605'",
         })
        ExecutaSQL(&Db, {QString::fromUtf8(sql)});
    // the columns of the partner tables, in their order
    auto colunas = [&](const char* tabela) {
        // Counts a table's columns at run time, so the expected width follows the schema. The name
        // is lowered because PostgreSQL stores unquoted names in lower case, and the current
        // schema keeps tables of the same name elsewhere out of the count.
        auto q = AbreConsulta(&Db,
                              {QStringLiteral("SELECT COUNT(*) AS N FROM INFORMATION_SCHEMA.COLUMNS WHERE "
                                              "TABLE_NAME = LOWER(:T) AND TABLE_SCHEMA = CURRENT_SCHEMA")},
                              {{QStringLiteral("T"), QString::fromLatin1(tabela)}});
        return q->FieldByName(QStringLiteral("N"))->AsInteger();
    };
    const int parceiro =
        colunas("TT_CLI") + colunas("TT_END") + colunas("TT_SPC") + colunas("TP_CLI") + colunas("TP_END");
    struct TCaso {
        const char* nome;
        TFonteEtiqueta fonte;
        QStringList nomes; // NOMCLI in each column that holds it, in order
    };
    const std::vector<TCaso> casos = {
        {"register: the producer",
         TFonteEtiqueta::Cadastro,
         {QStringLiteral("PRODUTOR ETQ"), QStringLiteral("PRODUTOR ETQ")}},
        {"sale: the customer, then the producer",
         TFonteEtiqueta::Venda,
         {QStringLiteral("JOÃO"), QStringLiteral("JOÃO"), QStringLiteral("PRODUTOR ETQ")}},
    };
    // Goes the way of the screen: search into DinProduto, set the quantities, build the print
    // rows, read them. Each case has its own data module, so nothing of the previous list remains.
    for (const auto& c : casos) {
        TdmEtiquetasProd dm(&Db);
        TFiltrosEtiqueta f = FiltrosBase(c.fonte);
        f.Departamento = QStringLiteral("66");
        ASSERT_FALSE(dm.Pesquisa(f).Recusada()) << c.nome;
        TDataSet& lista = dm.DinProduto;
        ASSERT_TRUE(lista.Locate(QStringLiteral("REFPRO"), G1)) << c.nome;
        // The partner's custom attribute must not be in the list yet; it joins the rows only in
        // MontaImpressao.
        EXPECT_EQ(lista.FindField(QStringLiteral("TIME_FUTEBOL")), nullptr) << c.nome;
        // RecNo counts from 1, hence r + 1. Each row gets a quantity because those the search
        // filled in would otherwise print as well; 0 leaves a row out and 2 prints it twice. The
        // rows are posted before MontaImpressao reads them.
        for (int r = 0; r < lista.RecordCount(); ++r) { // only G1 printed, twice
            lista.SetRecNo(r + 1);
            lista.Edit();
            const bool g1 = lista.FieldByName(QStringLiteral("REFPRO"))->AsString() == G1;
            lista.FieldByName(QStringLiteral("QTDETI"))->SetAsInteger(g1 ? 2 : 0);
            lista.Post();
        }
        dm.MontaImpressao();
        TVirtualTable& imp = *dm.qrImpressao;
        ASSERT_EQ(imp.RecordCount(), 2) << c.nome;
        // The sale's partner is the customer, so the producer's customer record comes as a further
        // set of columns. For the register the partner already is the producer, and nothing is
        // added.
        const int produtor = c.fonte == TFonteEtiqueta::Venda ? colunas("TT_CLI") : 0;
        EXPECT_EQ(imp.FieldCount(), lista.FieldCount() - 2 + parceiro + colunas("TP_PRO") + produtor)
            << c.nome;
        // the partner's key where the list had it, its other columns after it
        const int filcli = imp.FindField(QStringLiteral("FILCLI"))->Index();
        EXPECT_EQ(filcli, lista.FindField(QStringLiteral("FILCLI"))->Index()) << c.nome;
        // The suffix is the column's own position, counted from 0. If FILCLI were at index 10,
        // CODCLI would follow at 11 and this column would be NOMCLI_12. Layouts refer to fields by
        // name, so a shift in the column order would change the names they find.
        EXPECT_EQ(imp.Fields(filcli + 2)->FieldName.toUpper(), QStringLiteral("NOMCLI_%1").arg(filcli + 2))
            << c.nome;
        QStringList nomes;
        // Cutting the name at the first underscore collects both the plain NOMCLI and its numbered
        // repetitions, in column order, which also checks that the customer comes before the
        // producer.
        for (int i = 0; i < imp.FieldCount(); ++i)
            if (imp.Fields(i)->FieldName.toUpper().section(QLatin1Char('_'), 0, 0) == QLatin1String("NOMCLI"))
                nomes << imp.Fields(i)->AsString();
        EXPECT_EQ(nomes, c.nomes) << c.nome;
        EXPECT_EQ(imp.FieldByName(QStringLiteral("COR_ETIQUETA"))->AsString(), QStringLiteral("AZUL ETQ"));
        EXPECT_NE(imp.FindField(QStringLiteral("DIVISOES_DA_SUBDIVISAO")), nullptr) << c.nome;
        // The attributes of partner and address were inserted for producer E6605 alone; the sale's
        // partner is customer 601, so what follows applies to the register only.
        if (c.fonte != TFonteEtiqueta::Cadastro) continue;
        EXPECT_EQ(imp.FieldByName(QStringLiteral("TIME_FUTEBOL"))->AsString(), QStringLiteral("TIME ETQ"));
        EXPECT_EQ(imp.FieldByName(QStringLiteral("PORTARIA_24H"))->AsString(), QStringLiteral("S"));
        // a layout printing the partner's attribute and its address's city
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("PARCEIRO.RTM"));
        QFile modelo(arquivo);
        ASSERT_TRUE(modelo.open(QIODevice::WriteOnly));
        // A minimal layout with two fields: one column from the partner's attributes and one from
        // its address. Both are outside the list, so they can print only if the print rows carry
        // them.
        modelo.write(R"({ "report": "Parceiro", "page": { "size": "A4", "margins": [5, 5, 5, 5] },
  "font": { "family": "Arial", "size": 9 }, "dataSet": "plEtiquetasProd",
  "detail": { "height": 12, "elements": [
    { "type": "field", "field": "TIME_FUTEBOL", "x": 3, "y": 1, "width": 50 },
    { "type": "field", "field": "NOMCID", "x": 3, "y": 6, "width": 50 } ]}})");
        // Closing writes the buffered text to disk before the report opens the same file.
        modelo.close();
        TfrmEtiquetasProdutos relatorio(dm, {true, false, arquivo});
        QStringList textos;
        // Generates the pages in memory, with no printer, and gathers the text items from all of
        // them.
        for (const auto& pagina : relatorio.rpEtiquetasProd->Generate()->Pages)
            for (const auto& item : pagina.Items)
                if (item.Kind == TReportItemKind::Text) textos << item.Text.trimmed();
        // Grade 1 was given two labels, so each text must appear exactly twice.
        EXPECT_EQ(textos.count(QStringLiteral("TIME ETQ")), 2) << textos.join('|').toStdString();
        EXPECT_EQ(textos.count(QStringLiteral("CIDADE ETQ")), 2) << textos.join('|').toStdString();
    }
}

// The statements are one text for both databases: built with the Oracle kind they are the same
// lines PostgreSQL runs, and each source reads its own rows, partner and user.
TEST(TextoFontesEtiquetas, EachSourceIsOneTextForBothDatabases) {
    struct TCaso {
        TFonteEtiqueta fonte;
        QStringList linhas; // lines the statement holds, whole
    };
    // Neighbouring literals without a comma form a single line of the statement; a comma starts
    // the next expected one. Joining the user on 1 = 0 keeps all the rows and the user's columns
    // but leaves them null, so sources without a user give the same columns as the others.
    const std::vector<TCaso> casos = {
        {TFonteEtiqueta::CompraTransferencia,
         {"FROM TT_ICO ICO LEFT OUTER JOIN TT_SAL SAL ON ICO.FILMAT = SAL.FILMAT AND ICO.CODMAT = SAL.CODMAT "
          "AND ICO.CODCOR = SAL.CODCOR AND ICO.CODTAM = SAL.CODTAM AND ICO.CODFIL = SAL.CODFIL AND "
          "ICO.CODMUL = "
          "SAL.CODMUL",
          "LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = COM.FILFOR AND CLI.CODCLI = COM.CODFOR",
          "LEFT OUTER JOIN TT_END ENE ON ENE.FILCLI = CLI.FILCLI AND ENE.CODCLI = CLI.CODCLI AND ENE.CODFIL "
          "= "
          "COM.FILEND AND ENE.NUMEND = COM.NUMEND",
          "LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = COM.FILUSU AND USU.CODUSU = COM.CODUSU"}},
        {TFonteEtiqueta::ReajusteProgramado,
         {"FROM TW_PRE WPRE", "LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = PRES.FILUSU AND USU.CODUSU = "
                              "PRES.CODUSU"}},
        {TFonteEtiqueta::ReajusteEfetivado,
         {"FROM TL_PRE LPRE INNER JOIN TT_PRE PRE ON LPRE.FILPRE = PRE.FILPRE AND LPRE.SEQPRE = PRE.SEQUEN",
          "LEFT OUTER JOIN TT_END ENE ON ENE.FILCLI = CL0.FILCLI AND ENE.CODCLI = CL0.CODCLI AND ENE.CODFIL "
          "= "
          "CL0.FILCLI AND ENE.NUMEND = 1",
          "LEFT OUTER JOIN TT_USU USU ON 1 = 0"}},
        {TFonteEtiqueta::Venda,
         {"FROM TT_IVE IVE",
          "LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = VEN.FILCLI AND CLI.CODCLI = VEN.CODCLI",
          "LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = VEN.FILVEN AND USU.CODUSU = VEN.CODVEN"}},
        {TFonteEtiqueta::Dav,
         {"FROM TT_ORC ORC INNER JOIN TT_IOR IOR ON ORC.CODFIL = IOR.CODFIL AND ORC.NUMPED = IOR.NUMPED AND "
          "ORC.TIPPED = IOR.TIPPED",
          "LEFT OUTER JOIN TT_END ENE ON ENE.FILCLI = CLI.FILCLI AND ENE.CODCLI = CLI.CODCLI AND ENE.CODFIL "
          "= "
          "ORC.FILFAT AND ENE.NUMEND = ORC.NUMFAT"}},
        {TFonteEtiqueta::Cadastro, {"FROM TV_IPR_FAST IPR", "LEFT OUTER JOIN TT_USU USU ON 1 = 0"}},
        {TFonteEtiqueta::Nenhuma, {"AND 1 = 0", "LEFT OUTER JOIN TT_USU USU ON 1 = 0"}},
    };
    // The database kind is global to the process, so it is saved here and restored at the end. The
    // loop uses EXPECT and not ASSERT checks, which keeps a failure from leaving the function
    // before the restore.
    const TTipoBanco anterior = ObtemTipoBanco();
    for (const TCaso& c : casos) {
        TFiltrosEtiqueta f = FiltrosBase(c.fonte);
        // The source without a selection gets no department, because its line "AND 1 = 0" is
        // expected only while no filter is given; the register would be refused without one.
        f.Departamento = c.fonte == TFonteEtiqueta::Nenhuma ? QString() : QStringLiteral("66");
        DefineTipoBanco(TTipoBanco::tbOracle);
        const TPesquisaEtiquetas oracle = MontaPesquisaEtiquetas(f);
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        const TPesquisaEtiquetas postgres = MontaPesquisaEtiquetas(f);
        const int i = static_cast<int>(c.fonte);
        EXPECT_EQ(oracle.Sql, postgres.Sql) << i;
        // contains() on a string list looks for an equal entry, not for part of one, so each line
        // must match whole, spaces included.
        for (const QString& linha : c.linhas)
            EXPECT_TRUE(oracle.Sql.contains(linha)) << i << ": " << linha.toStdString();
        // every value travels bound: no quoted literal but the fixed ones
        for (const QString& l : oracle.Sql)
            EXPECT_FALSE(l.contains(QStringLiteral("'001'")) || l.contains(QStringLiteral("'66'"))) << i;
    }
    // Later tests in the same run build their statements for the kind that was set before this
    // one.
    DefineTipoBanco(anterior);
}

} // namespace
