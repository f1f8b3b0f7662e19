// Printing product labels: the print rows built from the label list, the layout a code names,
// the preview of the label screen driven through its window, and the direct print of one
// reference on a hidden screen (onto the print system's PDF printer when one is set up).

#include "AmbienteSeparacao.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "fulfilment/NVFETQPR.h"
#include "lookups/NVFLCGRA.h"
#include "lookups/NVUBuscasEstoque.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/ReportPreview.h"
#include "support/ImpressoraPdf.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QTabWidget>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A label list as a search leaves it: the columns the print rows read.
std::unique_ptr<TVirtualTable> Lista() {
    auto l = std::make_unique<TVirtualTable>();
    l->AddField(QStringLiteral("REFPRO"), TFieldType::ftString, 20);
    l->AddField(QStringLiteral("QTDETI"), TFieldType::ftFloat);
    l->AddField(QStringLiteral("PRECOV"), TFieldType::ftFloat);
    l->AddField(QStringLiteral("FATCON"), TFieldType::ftFloat);
    l->AddField(QStringLiteral("VLRUNT"), TFieldType::ftInteger);
    l->AddField(QStringLiteral("DATVAL"), TFieldType::ftDateTime);
    l->Open();
    return l;
}

void Linha(TDataSet& l, const char* ref, QVariant qtd, double precov, double fatcon, QVariant datval) {
    l.Append();
    l.FieldByName(QStringLiteral("REFPRO"))->SetAsString(QString::fromLatin1(ref));
    l.FieldByName(QStringLiteral("QTDETI"))->SetValue(qtd);
    l.FieldByName(QStringLiteral("PRECOV"))->SetAsFloat(precov);
    l.FieldByName(QStringLiteral("FATCON"))->SetAsFloat(fatcon);
    l.FieldByName(QStringLiteral("VLRUNT"))->SetAsInteger(0);
    l.FieldByName(QStringLiteral("DATVAL"))->SetValue(datval);
    l.Post();
}

TEST(LinhasImpressaoEtiquetas, OneRowPerLabelWithTheUnitPriceAndEmptyDates) {
    auto l = Lista();
    const QDateTime validade(QDate(2026, 5, 31), QTime(0, 0));
    Linha(*l, "CAIXA-2", 2, 10.0, 2, validade);                                 // 2 labels, 5.00 a unit
    Linha(*l, "NENHUMA", 0, 8.0, 1, QVariant());                                // none
    Linha(*l, "UNIDADE", 1, 7.5, 1, QDateTime(QDate(1900, 1, 1), QTime(0, 0))); // 1900: empty
    Linha(*l, "SEM-FATOR", 3, 9.0, 0, QVariant());                              // factor 0: stays 0
    Linha(*l, "NEGATIVA", -2, 9.0, 1, QVariant());                              // none
    TVirtualTable impressao;
    MontaLinhasImpressao(*l, impressao);
    ASSERT_EQ(impressao.RecordCount(), 6);
    QStringList refs;
    for (impressao.First(); !impressao.Eof(); impressao.Next())
        refs << impressao.FieldByName(QStringLiteral("REFPRO"))->AsString();
    EXPECT_EQ(refs, (QStringList{"CAIXA-2", "CAIXA-2", "UNIDADE", "SEM-FATOR", "SEM-FATOR", "SEM-FATOR"}));
    impressao.First();
    EXPECT_DOUBLE_EQ(impressao.FieldByName(QStringLiteral("VLRUNT"))->AsFloat(), 5.0);
    EXPECT_EQ(impressao.FieldByName(QStringLiteral("DATVAL"))->AsDateTime(), validade);
    impressao.SetRecNo(3);
    EXPECT_DOUBLE_EQ(impressao.FieldByName(QStringLiteral("VLRUNT"))->AsFloat(), 7.5);
    EXPECT_TRUE(impressao.FieldByName(QStringLiteral("DATVAL"))->IsNull());
    impressao.SetRecNo(4);
    EXPECT_DOUBLE_EQ(impressao.FieldByName(QStringLiteral("VLRUNT"))->AsFloat(), 0.0);
    EXPECT_TRUE(impressao.FieldByName(QStringLiteral("DATVAL"))->IsNull());
}

TEST(LinhasImpressaoEtiquetas, AnEmptyListOrARowWithoutQuantityStopsThePrint) {
    auto l = Lista();
    EXPECT_EQ(VerificaListaEtiquetas(*l).Mensagem, QStringLiteral("Informe ao menos um produto!"));
    Linha(*l, "A", 1, 1, 1, QVariant());
    Linha(*l, "B", QVariant(), 1, 1, QVariant());
    Linha(*l, "C", 1, 1, 1, QVariant());
    l->First();
    const TListaEtiquetas r = VerificaListaEtiquetas(*l);
    EXPECT_EQ(r.Mensagem, QStringLiteral("Informe a quantidade para cada produto!"));
    EXPECT_EQ(r.Linha, 2);
    EXPECT_EQ(l->FieldByName(QStringLiteral("REFPRO"))->AsString(), QStringLiteral("B")); // the cursor on it
    l->Edit();
    l->FieldByName(QStringLiteral("QTDETI"))->SetAsFloat(0);
    l->Post();
    EXPECT_TRUE(VerificaListaEtiquetas(*l).Pronta()); // 0 prints none but does not stop
}

TEST(LinhasImpressaoEtiquetas, ALayoutFileFollowsTheReportFolderWithOneSeparator) {
    const std::vector<std::tuple<QString, QString, QString>> casos = {
        {"/srv/relatorios", "GONDOLA3.RTM", "/srv/relatorios/GONDOLA3.RTM"},
        {"/srv/relatorios/", "GONDOLA3.RTM", "/srv/relatorios/GONDOLA3.RTM"},
        {"C:\\Norvel\\Relatorios\\", "ETQ\\PRAT.RTM", "C:/Norvel/Relatorios/ETQ/PRAT.RTM"},
        {"C:\\Norvel\\Relatorios", "PRAT.RTM", "C:/Norvel/Relatorios/PRAT.RTM"}};
    for (const auto& [pasta, arquivo, caminho] : casos)
        EXPECT_EQ(CaminhoFormatoEtiqueta(pasta, arquivo), caminho) << pasta.toStdString();
}

class ImpressaoEtiquetas : public AmbienteComDominios {
  protected:
    void TearDown() override {
        tela.reset();
        AmbienteComDominios::TearDown();
    }
    void AbreTela() {
        tela = std::make_unique<TfrmEtiquetasProd>(&Db);
        tela->show();
        QApplication::setActiveWindow(tela.get());
    }
    // Chooses a source and searches with F4.
    void Pesquisa(int fonte) {
        QAbstractButton* b = tela->rbSelecao->button(fonte);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
        QTest::keyClick(tela.get(), Qt::Key_F4);
    }
    // "Cadastro" with the department "TINTAS" ticked and typed, searched with F4.
    void PesquisaTintas() {
        Pesquisa(5); // "Cadastro" refused without a product filter: the department then
        tela->nb_Filtros->setCurrentIndex(1);
        QTest::mouseClick(tela->CheckBoxDepto, Qt::LeftButton, {},
                          QPoint(4, tela->CheckBoxDepto->height() / 2));
        tela->ComboDepto->setFocus();
        QTest::keyClicks(tela->ComboDepto, QStringLiteral("TINTAS"));
        QTest::keyClick(tela.get(), Qt::Key_F4);
    }
    // Types into the current cell of the list and leaves it with Tab.
    void DigitaCelula(const QString& texto) {
        QTest::keyClick(tela->gdEtiquetas, Qt::Key_F2);
        QWidget* editor = tela->gdEtiquetas->CellEditor();
        ASSERT_NE(editor, nullptr);
        if (auto* e = qobject_cast<QLineEdit*>(editor)) e->selectAll();
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Tab);
    }
    QStringList Textos(const TReportDocument& doc) {
        QStringList t;
        for (const auto& p : doc.Pages)
            for (const auto& i : p.Items)
                if (i.Kind == TReportItemKind::Text) t << i.Text;
        return t;
    }

    std::unique_ptr<TfrmEtiquetasProd> tela;
};

TEST_F(ImpressaoEtiquetas, ACodeNamesTheBuiltInLayoutOrAnActiveLayoutFile) {
    NV_REQUIRE_DB();
    TTransactionGuard guarda(&Db);
    ExecutaSQL(&Db, {QStringLiteral("INSERT INTO TD_ETI (CODTAB, DESETI, ETIATI, RBFILE) VALUES "
                                    "(0, 'ZERO COM ARQUIVO', 'T', 'ZERO.RTM')")});
    TdmEtiquetasProd dm(&Db);
    const TFormatoEtiqueta zero = dm.Formato(QStringLiteral("0"));
    EXPECT_TRUE(zero.Valido && zero.Embutido);
    const TFormatoEtiqueta gondola = dm.Formato(QStringLiteral("1"));
    EXPECT_TRUE(gondola.Valido);
    EXPECT_FALSE(gondola.Embutido);
    EXPECT_TRUE(gondola.Arquivo.endsWith(QStringLiteral("/GONDOLA3.RTM"))) << gondola.Arquivo.toStdString();
    for (const char* codigo : {"3", "99", "", "1 OR 1=1", "1; DELETE FROM TD_ETI"}) // inactive, unknown, bad
        EXPECT_FALSE(dm.Formato(QString::fromLatin1(codigo)).Valido) << codigo;
    EXPECT_EQ(AbreConsulta(&Db, {QStringLiteral("SELECT COUNT(*) AS N FROM TD_ETI")})
                  ->FieldByName(QStringLiteral("N"))
                  ->AsInteger(),
              4);
}

// "Nenhuma" opens an empty list; a scanned barcode typed into a new row becomes its grade with
// prices and promotion, two labels are asked for, and F8 previews them in the built-in layout.
TEST_F(ImpressaoEtiquetas, ABarcodeTypedIntoTheListPreviewsItsLabels) {
    NV_REQUIRE_DB();
    AbreTela();
    Pesquisa(6);
    TDataSet& lista = tela->Dm().DinProduto;
    ASSERT_TRUE(lista.Active());
    EXPECT_TRUE(lista.IsEmpty());
    EXPECT_TRUE(tela->btImprime->isEnabled());
    tela->gdEtiquetas->setFocus();
    QTest::keyClick(tela->gdEtiquetas, Qt::Key_Insert);
    tela->gdEtiquetas->setCurrentIndex(tela->gdEtiquetas->model()->index(0, 1)); // "Referência"
    DigitaCelula(QStringLiteral("7896066100012"));
    EXPECT_EQ(lista.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed(), QStringLiteral("CREPE-48"));
    EXPECT_EQ(lista.FieldByName(QStringLiteral("DESMAT"))->AsString(),
              QStringLiteral("FITA CREPE 48MM X 50M"));
    EXPECT_DOUBLE_EQ(lista.FieldByName(QStringLiteral("PRECOV"))->AsFloat(), 14.90);
    EXPECT_FALSE(lista.FieldByName(QStringLiteral("PRECOP"))->IsNull()); // a promotion runs today
    EXPECT_EQ(lista.FieldByName(QStringLiteral("LOCALIZACAO"))->AsString().trimmed(),
              QStringLiteral("CORREDOR 6"));
    DigitaCelula(QStringLiteral("2"));
    EXPECT_EQ(lista.FieldByName(QStringLiteral("QTDETI"))->AsInteger(), 2);

    QTest::keyClick(tela.get(), Qt::Key_F8); // no layout chosen
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text, QStringLiteral("Informe o formato da etiqueta"));

    tela->cbFormato->setFocus();
    QTest::keyClicks(tela->cbFormato, QStringLiteral("PADR"));
    EXPECT_EQ(tela->cbFormato->Value(), QStringLiteral("0"));
    QStringList textos;
    dialogos.script.OnModal = [&](QDialog* f) {
        auto* rel = dynamic_cast<TFRMRELATORIOS*>(f);
        if (!rel) return int(mrOk);
        textos = Textos(*rel->Report()->Document());
        // the user guide's picture of a page of built-in labels
        if (const QString docs = qEnvironmentVariable("NV_DOCS_DIR"); !docs.isEmpty()) {
            rel->Report()->DeviceType = QStringLiteral("GraphicFile");
            rel->Report()->TextFileName = docs + QStringLiteral("/product-labels-page-xxxxx.png");
            rel->Report()->Print();
        }
        return int(mrOk);
    };
    QTest::keyClick(tela.get(), Qt::Key_F8);
    EXPECT_EQ(textos.count(QStringLiteral("Referência:")), 2) << textos.join('|').toStdString();
    EXPECT_EQ(textos.count(QStringLiteral("CREPE-48")), 4); // the reference and the basic reference
    EXPECT_TRUE(textos.contains(QStringLiteral("R$ 14,90")));
    EXPECT_EQ(lista.RecordCount(), 1); // the list stays for another print
}

// "Replicar valores": the current row's number of labels to the rows ticked in "Replicar" (the
// button's face or "Replicar para marcados"), or to all ("Replicar para todos").
TEST_F(ImpressaoEtiquetas, TheNumberOfLabelsIsReplicatedToTheTickedRowsOrToAll) {
    NV_REQUIRE_DB();
    AbreTela();
    PesquisaTintas();
    TDataSet& lista = tela->Dm().DinProduto;
    ASSERT_TRUE(lista.Active());
    ASSERT_GE(lista.RecordCount(), 3);
    auto* grade = tela->gdEtiquetas;
    grade->setFocus();
    // the second row ticked with the space bar in its "Replicar" cell
    grade->setCurrentIndex(grade->model()->index(1, 0));
    QTest::keyClick(grade, Qt::Key_F2);
    ASSERT_EQ(grade->CellEditor(), tela->chkReplicar);
    QTest::keyClick(tela->chkReplicar, Qt::Key_Space);
    QTest::keyClick(tela->chkReplicar, Qt::Key_Tab);
    // the first row's number of labels typed, then replicated to the ticked rows
    grade->setCurrentIndex(grade->model()->index(0, 2));
    DigitaCelula(QStringLiteral("3"));
    grade->setCurrentIndex(grade->model()->index(0, 2));
    QTest::mouseClick(tela->bt_Replicar, Qt::LeftButton, {}, QPoint(8, tela->bt_Replicar->height() / 2));
    auto etiquetas = [&] {
        QList<int> l;
        for (int r = 0; r < lista.RecordCount(); ++r)
            l << int(lista.ValueAt(r, lista.FieldByName(QStringLiteral("QTDETI"))).toDouble());
        return l;
    };
    QList<int> esperado(lista.RecordCount(), 1);
    esperado[0] = 3;
    esperado[1] = 3;
    EXPECT_EQ(etiquetas(), esperado);
    EXPECT_EQ(lista.RecNo(), 1); // the cursor back on its row
    tela->mi_ReplicarParaTodos->trigger();
    EXPECT_EQ(etiquetas(), QList<int>(lista.RecordCount(), 3));
}

// The unit price of a label: a searched grade without a package factor shows factor 1 and prints
// its price as the unit price, one with a factor its price divided by it; a grade typed into the
// list keeps its own factor, so without one its label's unit price is 0.
TEST_F(ImpressaoEtiquetas, TheUnitPriceFollowsTheFactorOfASearchedOrATypedRow) {
    NV_REQUIRE_DB();
    AbreTela();
    PesquisaTintas();
    TDataSet& lista = tela->Dm().DinProduto;
    ASSERT_TRUE(lista.Active());
    const int buscadas = lista.RecordCount();
    ASSERT_GE(buscadas, 1);
    auto* grade = tela->gdEtiquetas;
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(buscadas - 1, 1));
    QTest::keyClick(grade, Qt::Key_Down); // a new row below the last
    grade->setCurrentIndex(grade->model()->index(buscadas, 1));
    DigitaCelula(QStringLiteral("CREPE-48"));
    DigitaCelula(QStringLiteral("1"));
    tela->cbFormato->setFocus();
    QTest::keyClicks(tela->cbFormato, QStringLiteral("PADR"));
    bool previsto = false;
    dialogos.script.OnModal = [&previsto](QDialog* f) {
        previsto = previsto || dynamic_cast<TFRMRELATORIOS*>(f);
        return int(mrOk);
    };
    QTest::keyClick(tela.get(), Qt::Key_F8);
    ASSERT_TRUE(previsto) << Mensagens().join('|').toStdString();
    ASSERT_EQ(lista.RecordCount(), buscadas + 1);
    const auto valor = [](TDataSet& d, int linha, const char* campo) {
        return d.ValueAt(linha, d.FieldByName(QLatin1String(campo))).toDouble();
    };
    TVirtualTable& impressao = *tela->Dm().qrImpressao;
    ASSERT_EQ(impressao.RecordCount(), buscadas + 1); // one label a row
    for (int r = 0; r < buscadas; ++r) {
        const double fator = valor(lista, r, "FATCON");
        EXPECT_GE(fator, 1.0) << r; // a product without a factor is searched with 1
        EXPECT_DOUBLE_EQ(valor(impressao, r, "VLRUNT"), valor(lista, r, "PRECOV") / int(fator)) << r;
    }
    EXPECT_EQ(lista.ValueAt(buscadas, lista.FieldByName(QStringLiteral("REFPRO"))).toString().trimmed(),
              QStringLiteral("CREPE-48"));
    EXPECT_DOUBLE_EQ(valor(lista, buscadas, "FATCON"), 0.0);
    EXPECT_DOUBLE_EQ(valor(impressao, buscadas, "PRECOV"), 14.90);
    EXPECT_DOUBLE_EQ(valor(impressao, buscadas, "VLRUNT"), 0.0);
}

// F4 on the open list opens the grade search window: the grade chosen there fills a new row with
// its prices. The detail panel (btZoom) then shows the description, "Especificação", unit and
// division names of the row under the cursor in place of those grid columns, follows the cursor
// to a row typed next, and gives the columns back, in their places, when switched off.
TEST_F(ImpressaoEtiquetas, F4ChoosesAGradeInItsSearchWindowAndTheDetailPanelShowsTheRow) {
    NV_REQUIRE_DB();
    TdmAchaGra dmGrade(&uni);
    TfrmAchaGra achaGrade(&dmGrade);
    RegistraLocalizaGradeEstoque([&achaGrade](QString& RefPro, bool AceitaBasicaEAN) {
        return achaGrade.LocalizaGrade(RefPro, false, QString(), AceitaBasicaEAN);
    });
    struct Limpa {
        ~Limpa() { RegistraLocalizaGradeEstoque(nullptr); }
    } limpa;
    AbreTela();
    Pesquisa(6);
    TDataSet& lista = tela->Dm().DinProduto;
    ASSERT_TRUE(lista.Active());
    int buscas = 0;
    dialogos.script.OnModal = [&buscas](QDialog* d) {
        d->setResult(QDialog::Rejected);
        if (auto* f = dynamic_cast<TfrmAchaGra*>(d)) {
            ++buscas;
            f->edGradeCom->setFocus();
            QTest::keyClicks(f->edGradeCom, QStringLiteral("ACRÍLICA"));
            QTest::keyClick(f->edGradeCom, Qt::Key_F4);
            EXPECT_TRUE(f->Dm().qrDin_Grade.Locate(QStringLiteral("REFPRO"), QStringLiteral("ACR-BR-36")));
            QTest::keyClick(f->GridItens, Qt::Key_F12);
        }
        return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    tela->gdEtiquetas->setFocus();
    QTest::keyClick(tela->gdEtiquetas, Qt::Key_F4);
    EXPECT_EQ(buscas, 1);
    const auto campo = [&lista](const char* c) {
        return lista.FieldByName(QLatin1String(c))->AsString().trimmed();
    };
    EXPECT_EQ(campo("REFPRO"), QStringLiteral("ACR-BR-36"));
    EXPECT_FALSE(campo("DESMAT").isEmpty());
    EXPECT_GT(lista.FieldByName(QStringLiteral("PRECOV"))->AsFloat(), 0.0);

    auto* grade = tela->gdEtiquetas;
    const QStringList colunas = grade->Selected.Lines();
    const QStringList detalhe = {"DESMAT", "ESPMAT", "NOMDIV", "NOMSUB"};
    QTest::mouseClick(tela->btZoom, Qt::LeftButton);
    EXPECT_TRUE(tela->pnlZoom->isVisible());
    EXPECT_TRUE(tela->btZoom->isChecked());
    EXPECT_EQ(tela->btZoom->toolTip(), QStringLiteral("Desativa exibição detalhada"));
    for (const QString& c : detalhe)
        EXPECT_EQ(grade->ColumnIndex(c), -1) << c.toStdString();
    EXPECT_GE(grade->ColumnIndex(QStringLiteral("MEDUNI")), 0);
    const auto painel = [this] {
        QTreeWidgetItem* t = tela->lvProduto->headerItem();
        QTreeWidgetItem* i = tela->lvProduto->topLevelItem(0);
        return QStringList{i ? i->text(0) : QString(), i ? i->text(1) : QString(), i ? i->text(2) : QString(),
                           t->text(3), t->text(4)};
    };
    EXPECT_EQ(tela->lvProduto->topLevelItemCount(), 1);
    EXPECT_EQ(painel(), (QStringList{campo("DESMAT"), campo("ESPMAT"), campo("MEDUNI"), campo("NOMDIV"),
                                     campo("NOMSUB")}));
    // a second row typed: the panel shows it
    QTest::keyClick(grade, Qt::Key_Insert);
    grade->setCurrentIndex(
        grade->model()->index(lista.RecNo() - 1, grade->ColumnIndex(QStringLiteral("REFPRO"))));
    DigitaCelula(QStringLiteral("CREPE-48"));
    EXPECT_EQ(painel().first(), QStringLiteral("FITA CREPE 48MM X 50M"));
    QTest::keyClick(grade, lista.RecNo() == 1 ? Qt::Key_Down : Qt::Key_Up); // back to the first row
    EXPECT_EQ(painel(), (QStringList{campo("DESMAT"), campo("ESPMAT"), campo("MEDUNI"), campo("NOMDIV"),
                                     campo("NOMSUB")}));
    EXPECT_EQ(campo("REFPRO"), QStringLiteral("ACR-BR-36"));
    EXPECT_EQ(lista.RecordCount(), 2);

    QTest::mouseClick(tela->btZoom, Qt::LeftButton);
    EXPECT_FALSE(tela->pnlZoom->isVisible());
    EXPECT_FALSE(tela->btZoom->isChecked());
    EXPECT_EQ(tela->btZoom->toolTip(), QStringLiteral("Ativa exibição detalhada"));
    EXPECT_EQ(grade->Selected.Lines(), colunas);
}

// The separation's direct print: a hidden screen of its own prints two labels of a reference on
// the label printer, while a label screen opened from the menu keeps its list.
TEST_F(ImpressaoEtiquetas, ImprimeEtiquetasPrintsOnAHiddenScreenOfItsOwn) {
    NV_REQUIRE_DB();
    AbreTela();
    Pesquisa(6);
    ASSERT_TRUE(tela->Dm().DinProduto.Active());
    const int antes = tela->Dm().DinProduto.RecordCount();

    {
        TfrmEtiquetasProd oculta(&Db, tela.get());
        oculta.ImprimeEtiquetas(QStringLiteral("CREPE-48"), QStringLiteral("99"), 2);
        ASSERT_EQ(dialogos.script.Messages.size(), 1u);
        EXPECT_EQ(dialogos.script.Messages[0].text, QStringLiteral("Informe o formato da etiqueta"));
        EXPECT_FALSE(oculta.isVisible());
    }
    const QString impressora = qEnvironmentVariable("NV_TEST_PDF_PRINTER");
    const QString saida = qEnvironmentVariable("NV_TEST_PDF_PRINTER_DIR");
    if (impressora.isEmpty() || saida.isEmpty()) GTEST_SKIP() << "no PDF printer set up for the tests";
    QDir pasta(saida);
    const QStringList impressos = PdfsImpressos(pasta);
    bool mostrada = false;
    {
        TfrmEtiquetasProd oculta(&Db, tela.get());
        oculta.ImpressoraEtiquetas = [impressora] { return impressora; };
        oculta.ImprimeEtiquetas(QStringLiteral("CREPE-48"), QStringLiteral("0"), 2);
        mostrada = oculta.isVisible();
        EXPECT_EQ(oculta.Dm().DinProduto.RecordCount(), 1);
    }
    EXPECT_FALSE(mostrada);
    EXPECT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(tela->Dm().DinProduto.RecordCount(), antes);
    EXPECT_TRUE(tela->Dm().DinProduto.Active());
    // the PDF of two labels (other tests may print on the same printer meanwhile)
    const QByteArray pdf = AguardaPdfImpressoQue(pasta, impressos, [](const QByteArray& conteudo) {
        const QString t = TextoDoPdf(conteudo);
        return t.isNull() || RepeticoesPrimeiraLinha(t) == 2;
    });
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF of two labels printed into " << saida.toStdString();
}

} // namespace
