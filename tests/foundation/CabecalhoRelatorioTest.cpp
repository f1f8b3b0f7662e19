/*
 * Checks the component that feeds reports with a one-row header and the filter text. Data sources
 * are found by their dotted name without regard to case, and a name that is no data source gives
 * null. The steps build on each other: a later login replaces the header row, and the close query
 * ends by closing it.
 */
#include "foundation/NVDCabecalhoRelatorio.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

class CabecalhoRelatorioTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        database_->Configure(uni);
        uni.Connect();
    }
    TUniConnection uni;
};

TEST_F(CabecalhoRelatorioTest, HeaderAndFilterRowsTakeAnyText) {
    TDUMMYCabecalho dummy(&uni);
    EXPECT_EQ(dummy.FonteDados("DUMMY.dsIDFCFG"), &dummy.dsIDFCFG);
    EXPECT_EQ(dummy.FonteDados("dummy.DSFILTROS"), &dummy.dsFiltros);
    EXPECT_EQ(dummy.FonteDados("DUMMY.img_forms_cor_16"), nullptr);

    dummy.DefineCabecalho("68/PostgreSQL-5", "68", "PostgreSQL-5", "Tintas D'Avila & Cia", "D'AVILA", "001");
    // A reference to the query itself, so it also shows the replaced row and, at the end, the
    // closed state.
    TUniQuery& h = *dummy.IDFCFG;
    ASSERT_EQ(h.RecordCount(), 1);
    EXPECT_EQ(h.FieldByName("VERSAO")->AsString(), "68/PostgreSQL-5");
    EXPECT_EQ(h.FieldByName("VEREXE")->AsString(), "68");
    EXPECT_EQ(h.FieldByName("VERBAS")->AsString(), "PostgreSQL-5");
    EXPECT_EQ(h.FieldByName("NOMEMP")->AsString(), "Tintas D'Avila & Cia");
    EXPECT_EQ(h.FieldByName("APEUSU")->AsString(), "D'AVILA");
    EXPECT_EQ(h.FieldByName("CODFIL")->AsString(), "001");

    // the next login replaces the row
    dummy.DefineCabecalho("68/PostgreSQL-5", "68", "PostgreSQL-5", "Tintas D'Avila & Cia", "MARIA", "002");
    EXPECT_EQ(h.FieldByName("APEUSU")->AsString(), "MARIA");
    EXPECT_EQ(h.FieldByName("CODFIL")->AsString(), "002");

    // Carriage returns, quotes and a whole statement must come back character for character.
    const QString filtros = "Cliente: D'Avila\rPeríodo: 01/03/2026 a 05/03/2026\r'); DROP TABLE TT_UID; --";
    dummy.DefineFiltros(filtros);
    ASSERT_EQ(dummy.qrFiltros->RecordCount(), 1);
    EXPECT_EQ(dummy.qrFiltros->FieldByName("FILTROS")->AsString(), filtros);
    EXPECT_EQ(dummy.dsFiltros.DataSet(), dummy.qrFiltros.get());

    // Starts false so that only the handler can make it true.
    bool podeFechar = false;
    dummy.FormCloseQuery(podeFechar);
    EXPECT_TRUE(podeFechar);
    EXPECT_FALSE(h.Active());
}
