// The reference search by colour and size against the demo catalogue: the direct hit of a
// single item, the cross table of the 3 x 4 enamel (cells, empty cells, the plan promotion),
// the refusals and the price and stock checks, the batch and balance ticked in the frame, and
// the dialog offscreen (OK disabled until a filled cell, the titles of the size columns).

#include "AmbienteTela.h"

#include "lookups/NVDLOTPSQ.h"
#include "lookups/NVFLOTPSQ.h"
#include "lookups/nvflcref.h"
#include "platform/Connection.h"
#include "platform/DBGrid.h"
#include "platform/Query.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class BuscaReferencia : public AmbienteTela {
  protected:
    // One call with the retail table 001/1, branch 001's stock and the plan given.
    int Localiza(QString codigo, double quantidade = 1, bool ignora = false, const QString& plano = "  1",
                 bool avisa = true) {
        ref = codigo;
        return regras.LocalizaReferencia(ref, imagem, lote, filfor, codfor, reserva, quantidade, "001", "001",
                                         1, "001", plano, ignora, avisa);
    }
    // The text of a cell of the cross table (the row of the colour, the column of the size).
    QString Celula(int cor, int tam) {
        TDataSet& g = dm.qrDin_Grid;
        EXPECT_TRUE(g.Locate("CODCOR", cor));
        return g.FieldByName(QStringLiteral("T_%1").arg(tam))->AsString();
    }
    void Executa(const QString& sql) { ExecutaSQL(&uni, {sql}); }
    // Acts on the dialog when it runs modally; its result is what the action left.
    void Responde(const std::function<void(TfrmAchaRef*)>& Acao) {
        d.script.OnModal = [Acao](QDialog* dlg) {
            dlg->setResult(QDialog::Rejected);
            if (auto* f = dynamic_cast<TfrmAchaRef*>(dlg)) Acao(f);
            return dlg->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        };
    }

    TdmAchaRef dm{&uni};
    TdmLotes lotes{&uni};
    TAchaRef regras{dm};
    QString ref, imagem, lote, filfor, codfor, reserva;
    int janelas = 0;
};

TEST_F(BuscaReferencia, OneItemWithoutBatchesReturnsWithoutAWindowAfterTheChecks) {
    NV_REQUIRE_DB();
    regras.MostraDialogo = [this] { return ++janelas, 0; };
    imagem = "antes";
    lote = "antes";
    EXPECT_EQ(Localiza("LIXA-D220"), 1); // the base reference of a product with one item
    EXPECT_EQ(janelas, 0);
    EXPECT_EQ(ref, "LX-220");
    EXPECT_EQ(imagem, "departamento_tintas.jpg"); // the product has none: its department's
    EXPECT_EQ(lote, "");                          // the batch arguments always come back empty or chosen
    for (TDataSet* ds : dm.DataSets())
        EXPECT_FALSE(ds->Active());

    // the stock check still runs: 100 in stock, 150 wanted, No refuses
    d.script.Answers = {mrNo};
    EXPECT_EQ(Localiza("LIXA-D220", 150), 0);
    EXPECT_EQ(janelas, 0);
    ASSERT_EQ(Textos().size(), 1);
    EXPECT_EQ(Textos()[0], "Não existe estoque suficiente para o produto! Continuar?");
    EXPECT_EQ(ref, "LX-220"); // the single item's reference replaced the code already
}

TEST_F(BuscaReferencia, RefusalsAndCodesThatNameNothing) {
    NV_REQUIRE_DB();
    regras.MostraDialogo = [this] { return ++janelas, 1; };
    struct Caso {
        const char* codigo;
        bool avisa;
        const char* mensagem;
    } casos[] = {
        {"SEL-OLD", true, "Produto está desativado!"},
        {"CTR-MANUT", true, "Não se pode incluir um produto do tipo contrato!"},
        {"NAO-EXISTE", true, "Nenhum produto foi encontrado com este código!"},
        {"NAO-EXISTE", false, nullptr},
        {"x' OR '1'='1", true, "Nenhum produto foi encontrado com este código!"}, // a value, never SQL
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        d.script.Messages.clear();
        EXPECT_EQ(Localiza(c.codigo, 1, false, "  1", c.avisa), 0);
        if (c.mensagem) {
            ASSERT_EQ(Textos().size(), 1);
            EXPECT_EQ(Textos()[0], c.mensagem);
        } else {
            EXPECT_TRUE(Textos().isEmpty());
        }
    }
    EXPECT_EQ(janelas, 0);
}

TEST_F(BuscaReferencia, CrossTableCellsPricesAndThePlanPromotion) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&uni);
    Executa("UPDATE TT_PRE SET PRECOV = 12.5 WHERE FILPRE = '001' AND CODPRE = 1 AND CODMAT = '  111' AND "
            "CODCOR = 11 "
            "AND CODTAM = 22");
    QString branco900, preto18, vermelho18, branco36;
    QString promoc;
    double preco = 0;
    regras.MostraDialogo = [&] {
        ++janelas;
        EXPECT_EQ(dm.qrDin_Grid.RecordCount(), 3); // one row per colour
        branco900 = Celula(11, 22);
        preto18 = Celula(12, 24);    // no price
        vermelho18 = Celula(13, 24); // no such item
        branco36 = Celula(11, 23);
        EXPECT_FALSE(regras.EscolheCelula(13, "T_24"));
        EXPECT_FALSE(regras.EscolheCelula(13, "ITEDIV")); // the colour column changes nothing
        EXPECT_TRUE(regras.EscolheCelula(11, "T_23"));
        promoc = dm.qrDin_Consulta.FieldByName("PROMOC")->AsString();
        preco = dm.qrDin_Consulta.FieldByName("PRECOV")->AsFloat();
        return 1;
    };
    EXPECT_EQ(Localiza("ESM-SINT"), 1);
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(branco900, "R$ 12.50 (SALDO 3.000)");
    EXPECT_EQ(preto18, "");
    EXPECT_EQ(vermelho18, "");
    EXPECT_EQ(branco36, "R$ 44.90 (SALDO 15.000)");
    EXPECT_EQ(promoc, "Não");
    EXPECT_DOUBLE_EQ(preco, 44.90);
    EXPECT_EQ(ref, "ESM-BR-36");
    EXPECT_EQ(imagem, "esmalte.jpg");

    // the 30-day plan has the white 3,6L on promotion
    EXPECT_EQ(Localiza("ESM-SINT", 1, false, "  2"), 1);
    EXPECT_EQ(branco36, "R$ 39.90 (SALDO 15.000)");
    EXPECT_EQ(promoc, "Sim");
    EXPECT_DOUBLE_EQ(preco, 39.90);
}

TEST_F(BuscaReferencia, PriceTableAndPriceChecksAndIgnoraValidacoes) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&uni);
    Executa("UPDATE TT_PRE SET PRECOV = 0 WHERE FILPRE = '001' AND CODPRE = 1 AND CODMAT = '  111' AND "
            "CODCOR = 11 "
            "AND CODTAM = 21");
    Executa("UPDATE TT_PRE SET FLGEST = 'I' WHERE FILPRE = '001' AND CODPRE = 1 AND CODMAT = '  111' AND "
            "CODCOR = 12 "
            "AND CODTAM = 21");
    struct Caso {
        int cor, tam;
        bool ignora;
        int resultado;
        const char* mensagem;
    } casos[] = {
        {11, 21, false, 0, "Produto não tem um preço cadastrado!"},                // price 0
        {12, 24, false, 0, "Produto não tem um preço cadastrado!"},                // no price row
        {12, 21, false, 0, "Produto não está disponível nesta tabela de preços!"}, // blocked in the table
        {11, 21, true, 1, nullptr},
        {12, 21, true, 1, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.cor << "/" << c.tam << " " << c.ignora);
        QString celula;
        regras.MostraDialogo = [&] {
            celula = Celula(c.cor, c.tam);
            return regras.EscolheCelula(c.cor, QStringLiteral("T_%1").arg(c.tam)) ? 1 : 0;
        };
        d.script.Messages.clear();
        EXPECT_EQ(Localiza("ESM-SINT", 1, c.ignora), c.resultado);
        if (c.cor == 11 || c.tam == 24) {
            EXPECT_EQ(celula, ""); // a price of 0 or none: an empty cell
        }
        if (c.mensagem) {
            ASSERT_EQ(Textos().size(), 1);
            EXPECT_EQ(Textos()[0], c.mensagem);
        } else {
            EXPECT_TRUE(Textos().isEmpty());
        }
    }
}

TEST_F(BuscaReferencia, StockCheckAsksOnlyForStockValidatedGoods) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&uni);
    struct Caso {
        const char* valest;
        const char* tippro;
        bool validaOrder;
        double quantidade;
        int resposta;
        bool pergunta;
        int resultado;
    } casos[] = {
        {"T", "0", true, 100, mrNo, false, 1}, // exactly the stock
        {"T", "0", true, 101, mrNo, true, 0},   {"T", "0", true, 101, mrYes, true, 1},
        {"F", "0", true, 500, mrNo, false, 1},  {"T", "1", true, 500, mrNo, false, 1}, // a service
        {"T", "0", false, 500, mrNo, false, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.valest << c.tippro << c.validaOrder << " " << c.quantidade);
        Executa(
            QStringLiteral(
                "UPDATE TT_PRO SET VALEST = '%1', TIPPRO = '%2' WHERE FILMAT = '001' AND CODMAT = '  112'")
                .arg(c.valest, c.tippro));
        sessao.ValidaEstoqueOrder = c.validaOrder;
        d.script.Messages.clear();
        d.script.Answers = {c.resposta};
        EXPECT_EQ(Localiza("LX-220", c.quantidade), c.resultado);
        EXPECT_EQ(Textos().size(), c.pergunta ? 1 : 0);
        d.script.Answers.clear();
    }
    // with IgnoraValidacoes nothing is asked
    Executa("UPDATE TT_PRO SET VALEST = 'T', TIPPRO = '0' WHERE FILMAT = '001' AND CODMAT = '  112'");
    sessao.ValidaEstoqueOrder = true;
    d.script.Messages.clear();
    EXPECT_EQ(Localiza("LX-220", 500, true), 1);
    EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(BuscaReferencia, BatchAndBalanceTickedInTheFrame) {
    NV_REQUIRE_DB();
    regras.Lotes = &lotes;
    // the single item of a product sold by batch opens the dialog, also through its EAN
    for (const char* codigo : {"VERNIZ-36", "7899990001017"}) {
        SCOPED_TRACE(codigo);
        janelas = 0;
        regras.MostraDialogo = [&] {
            ++janelas;
            lotes.AbreLotes(regras.FilMat(), regras.CodMat(), "0", "0", false, true);
            EXPECT_EQ(lotes.qr_Lote.RecordCount(), 2); // VZ-0425 of two suppliers; no zero or inactive batch
            EXPECT_TRUE(lotes.qr_Lote.Locate("CODFOR", "   605"));
            TAchaRef::Marca(lotes.qr_Lote, true);
            lotes.AbreSaldosLote(false);
            TAchaRef::Marca(lotes.qr_SaldoLote, true);
            return 1;
        };
        EXPECT_EQ(Localiza(codigo), 1);
        EXPECT_EQ(janelas, 1);
        EXPECT_EQ(ref, "VERNIZ-36");
        EXPECT_EQ(lote, "VZ-0425");
        EXPECT_EQ(filfor, "001");
        EXPECT_EQ(codfor, "   605");
        EXPECT_EQ(reserva, "001");
    }

    // a balance ticked without a batch asks: Yes keeps the item without a reserve branch
    regras.MostraDialogo = [&] {
        lotes.AbreLotes(regras.FilMat(), regras.CodMat(), "0", "0", false, true);
        EXPECT_TRUE(lotes.qr_Lote.Locate("CODFOR", "   104"));
        lotes.AbreSaldosLote(false);
        EXPECT_EQ(lotes.qr_SaldoLote.RecordCount(), 3);
        lotes.qr_SaldoLote.Last();
        TAchaRef::Marca(lotes.qr_SaldoLote, true);
        lotes.qr_SaldoLote.First();
        TAchaRef::Marca(lotes.qr_SaldoLote, true); // single choice: the last tick only
        return 1;
    };
    for (int resposta : {int(mrYes), int(mrNo)}) {
        d.script.Messages.clear();
        d.script.Answers = {resposta};
        EXPECT_EQ(Localiza("VERNIZ-36"), resposta == mrYes ? 1 : 0);
        ASSERT_EQ(Textos().size(), 1);
        EXPECT_EQ(
            Textos()[0],
            "Não existe Lote selecionado Filial de Reserva selecionada será desconsiderada! Continuar?");
        EXPECT_EQ(lote, "");
        EXPECT_EQ(reserva, "");
    }
    int marcados = 0;
    for (int i = 0; i < lotes.qr_SaldoLote.RecordCount(); ++i)
        marcados +=
            lotes.qr_SaldoLote.ValueAt(i, lotes.qr_SaldoLote.FieldByName("VIRTUAL")).toString() == "T";
    EXPECT_EQ(marcados, 1);
}

TEST_F(BuscaReferencia, DialogOffscreenEnablesOkOnAFilledCell) {
    NV_REQUIRE_DB();
    TfrmAchaRef tela(&dm, &uni);
    QString titulo;
    bool okInicial = true, okVazia = true, okCheia = false, lotesVisiveis = true;
    Responde([&](TfrmAchaRef* f) {
        EXPECT_EQ(f->eddesc->text(), "ESMALTE SINTÉTICO");
        titulo = f->gd_Referencia->ColumnTitle("T_22");
        lotesVisiveis = !f->pnLotes->isHidden();
        okInicial = f->btOK->isEnabled();
        QTest::keyClick(f->gd_Referencia, Qt::Key_F12); // nothing chosen: stays open
        dm.qrDin_Grid.Locate("CODCOR", 13);
        f->gd_Referencia->setCurrentIndex(f->gd_Referencia->model()->index(
            dm.qrDin_Grid.RecNo() - 1, f->gd_Referencia->ColumnIndex("T_24")));
        okVazia = f->btOK->isEnabled();
        dm.qrDin_Grid.Locate("CODCOR", 11);
        f->gd_Referencia->setCurrentIndex(f->gd_Referencia->model()->index(
            dm.qrDin_Grid.RecNo() - 1, f->gd_Referencia->ColumnIndex("T_22")));
        okCheia = f->btOK->isEnabled();
        EXPECT_EQ(f->lbREFPRO->text(), "ESM-BR-900");
        QTest::keyClick(f->gd_Referencia, Qt::Key_F12);
    });
    ref = "ESM-SINT";
    EXPECT_EQ(tela.LocalizaReferencia(ref, imagem, lote, filfor, codfor, reserva, 1, "001", "001", 1, "001",
                                      "  1", false, true),
              1);
    EXPECT_FALSE(okInicial);
    EXPECT_FALSE(okVazia);
    EXPECT_TRUE(okCheia);
    EXPECT_FALSE(lotesVisiveis);
    EXPECT_EQ(titulo, "900ML~Fator: ");
    EXPECT_EQ(ref, "ESM-BR-900");

    // Esc: no choice
    Responde([](TfrmAchaRef* f) { QTest::keyClick(f->gd_Referencia, Qt::Key_Escape); });
    ref = "ESM-SINT";
    EXPECT_EQ(tela.LocalizaReferencia(ref, imagem, lote, filfor, codfor, reserva, 1, "001", "001", 1, "001",
                                      "  1", false, true),
              0);
}

TEST_F(BuscaReferencia, DialogTicksOneBatchAndOneBalance) {
    NV_REQUIRE_DB();
    TfrmAchaRef tela(&dm, &uni);
    Responde([&](TfrmAchaRef* f) {
        EXPECT_FALSE(f->pnLotes->isHidden());
        TdmLotes& l = f->freLotes1->Dm();
        ASSERT_EQ(l.qr_Lote.RecordCount(), 2);
        EXPECT_TRUE(f->freLotes1->GridLotes->ColumnShown(f->freLotes1->GridLotes->ColumnIndex("VIRTUAL")));
        l.qr_Lote.Locate("CODFOR", "   104");
        f->MarcaLote(false, true);
        EXPECT_EQ(l.qr_SaldoLote.RecordCount(), 3); // the balances of the ticked batch stay
        f->MarcaLote(true, true);
        QTest::keyClick(f->gd_Referencia, Qt::Key_F12);
    });
    ref = "VERNIZ-36";
    EXPECT_EQ(tela.LocalizaReferencia(ref, imagem, lote, filfor, codfor, reserva, 1, "001", "001", 1, "001",
                                      "  1", false, true),
              1);
    EXPECT_EQ(lote, "VZ-0425");
    EXPECT_EQ(codfor, "   104");
    EXPECT_EQ(reserva, "001");
}

} // namespace
