// The phonetic product search, the vehicle search, the equipment search with its type tree
// and the batch search, against the demo store: what reaches the database, the direct hits,
// the keys of the dialogs offscreen and the closing rules.

#include "AmbienteTela.h"

#include "foundation/NVUFNGER.h"
#include "lookups/NVFLCEQP.h"
#include "lookups/NVFLCLOT.h"
#include "lookups/NVFLCPMR.h"
#include "lookups/NVFLCPROFON.h"
#include "lookups/NVFLCVEI.h"
#include "platform/DBGrid.h"
#include "platform/IniFiles.h"
#include "platform/MapListCombo.h"
#include "platform/TreeCombo.h"
#include "foundation/NVUArquivoIni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shared ground for the order-entry searches: each test builds a data module on the inherited
// connection, and often a dialog over it, then compares data set columns, returned keys and
// message texts. Dialogs never wait for a user; Responde installs a scripted action that runs in
// place of the modal loop and presses the keys. janelas counts those runs, so a test can also
// prove that a direct hit opened no window. BuscaLote builds on this fixture and drives the batch
// rules both without a window and through one.
class BuscasPedido : public AmbienteTela {
  protected:
    // Acts on the dialog of type T when it runs modally; its result is what the action left.
    template <class T> void Responde(const std::function<void(T*)>& Acao) {
        // The hook keeps its own copy of the action, but whatever the action captures by reference
        // must still exist when the dialog runs. A later call replaces the hook and leaves janelas
        // as it is.
        d.script.OnModal = [this, Acao](QDialog* dlg) {
            // Counted before the type test, so a dialog of another type shows up in the count as
            // well and ends as cancelled.
            ++janelas;
            // Tests reuse one dialog object for several runs. Without this reset, an Accepted left
            // by an earlier run would pass for the answer of an action that closes nothing.
            dlg->setResult(QDialog::Rejected);
            if (auto* f = dynamic_cast<T*>(dlg)) Acao(f);
            return dlg->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        };
    }
    // The values of one column of an open data set, in its order.
    static QStringList Coluna(TDataSet& ds, const char* campo) {
        QStringList r;
        // A closed data set reads as an empty list, which is why the tables below can expect {}
        // for searches that find nothing.
        if (!ds.Active()) return r;
        // Values are trimmed, so a key padded to ten characters, such as "        20", compares as
        // "20". The list keeps the row order, and comparisons are order-sensitive unless the
        // caller sorts.
        for (int i = 0; i < ds.RecordCount(); ++i)
            r << ds.ValueAt(i, ds.FieldByName(QLatin1String(campo))).toString().trimmed();
        return r;
    }
    int janelas = 0;
};

// ---- phonetic product search ----

TEST_F(BuscasPedido, PhoneticSearchSendsNothingForABlankTextAndFindsBySound) {
    NV_REQUIRE_DB();
    TdmAchaProFon dm(&uni);
    for (const char* texto : {"", "   "}) {
        // Messages pile up across calls; clearing them in each round makes the count of one below
        // belong to this text alone.
        d.script.Messages.clear();
        EXPECT_FALSE(dm.Pesquisa(texto));
        EXPECT_FALSE(dm.qrDin_Produto.Active()); // nothing reached the database
        // The fatal form is needed because the next line indexes the list, which would be out of
        // range if no message came.
        ASSERT_EQ(Textos().size(), 1);
        EXPECT_EQ(Textos()[0], "Preencha pelo menos uma das condições ao lado antes de iniciar a pesquisa");
    }
    EXPECT_TRUE(dm.Pesquisa("ESMALTE CINTETIKO")); // sounds like it, spelt otherwise
    EXPECT_EQ(Coluna(dm.qrDin_Produto, "CODMAT").size(), 11);
    EXPECT_TRUE(Coluna(dm.qrDin_Produto, "REFPRO").contains("ESM-PT-18"));

    d.script.Messages.clear();
    EXPECT_FALSE(dm.Pesquisa("D'ÁGUA' OR 1=1 --")); // an apostrophe is a value like any other
    // A search without rows leaves the data set closed, just as a refused one does; only the
    // message tells the two apart.
    EXPECT_FALSE(dm.qrDin_Produto.Active());
    ASSERT_EQ(Textos().size(), 1);
    EXPECT_EQ(Textos()[0], "Nenhum produto satisfaz a condição");
}

TEST_F(BuscasPedido, PhoneticDialogReturnsTheReferenceOrNothing) {
    NV_REQUIRE_DB();
    TdmAchaProFon dm(&uni);
    TfrmAchaProFon tela(&dm);
    Responde<TfrmAchaProFon>([&dm](TfrmAchaProFon* f) {
        EXPECT_EQ(f->edNMProduto->text(), "LIXA");    // the order screen's words
        // F12 with no search done must leave the dialog usable. It yields the single message
        // checked after the run, which also shows that the later keys raise none.
        QTest::keyClick(f->edNMProduto, Qt::Key_F12); // nothing chosen yet
        QTest::keyClick(f->edNMProduto, Qt::Key_F4);
        // A failing ASSERT inside the action leaves only the lambda. The dialog then ends with the
        // result it has, normally cancelled, and the test body carries on with its own checks.
        ASSERT_TRUE(f->GridProdutos->isEnabled());
        // Moves the current row, which is the one Enter returns; the result may hold other
        // products that sound like the text.
        ASSERT_TRUE(dm.qrDin_Produto.Locate("REFPRO", "LX-220")); // the sandpaper sheet of grit 220
        QTest::keyClick(f->edNMProduto, Qt::Key_Return); // Enter chooses from anywhere once a result is open
    });
    QString texto;
    EXPECT_TRUE(tela.LocalizaFonetica(texto, "LIXA"));
    EXPECT_EQ(texto, "LX-220");
    ASSERT_EQ(Textos().size(), 1);
    EXPECT_EQ(Textos()[0], "Nenhum produto foi selecionado");

    // cancelling gives an empty text, never the previous reference
    Responde<TfrmAchaProFon>([](TfrmAchaProFon* f) {
        // This run passes no words, so the grid can only be filled from the text the same dialog
        // object kept from the first run.
        EXPECT_TRUE(f->GridProdutos->isEnabled()); // a kept text searches at once
        QTest::keyClick(f->edNMProduto, Qt::Key_Escape);
    });
    texto = "LIXA";
    // Cancelling still returns true, so a caller has to look at the text, not at the return value,
    // to learn whether a product was chosen.
    EXPECT_TRUE(tela.LocalizaFonetica(texto));
    EXPECT_EQ(texto, "");
}

// ---- vehicle search ----

TEST_F(BuscasPedido, VehicleSearchListsOnlyActiveVehiclesOfCarriers) {
    NV_REQUIRE_DB();
    TdmLocalizaVeiculo dm(&uni);
    struct Caso {
        TFiltrosVeiculo f;
        QStringList placas;
    };
    // The other filters are copies of this one, so each case switches on a single condition and a
    // wrong row points to that condition.
    TFiltrosVeiculo todos;
    todos.Ordem = 0;
    TFiltrosVeiculo placa = todos;
    placa.Placa = true;
    placa.TextoPlaca = "FRT";
    TFiltrosVeiculo marca = todos;
    marca.Marca = true;
    marca.TextoMarca = "MERC";
    TFiltrosVeiculo transp = todos;
    transp.Transportadora = true;
    transp.FilTransp = "001";
    // Codes are compared in their stored form, padded with blanks on the left to six characters.
    transp.CodTransp = "   103";
    TFiltrosVeiculo modelo = todos;
    modelo.Modelo = true;
    modelo.TextoModelo = "X' OR 'A'='A";
    const Caso casos[] = {
        // no inactive FRT7A10, no BRA2E19 of a non-carrier
        {todos, {"FRT4B21", "FRT6C45", "RAP1A23", "RAP2B34", "TRA1B22"}},
        {placa, {"FRT4B21", "FRT6C45"}},
        {marca, {"FRT4B21"}},
        {transp, {"RAP1A23", "RAP2B34", "TRA1B22"}},
        {modelo, {}},
    };
    for (const Caso& c : casos) {
        // The return value says whether rows were found, so it is derived from the expected list
        // and needs no column of its own.
        EXPECT_EQ(dm.Pesquisa(c.f), !c.placas.isEmpty());
        EXPECT_EQ(Coluna(dm.qr_Vei, "PLACAS"), c.placas);
    }
    // the carrier order puts the carriers' names first
    todos.Ordem = 1;
    dm.Pesquisa(todos);
    QStringList nomes = Coluna(dm.qr_Vei, "NOMTRA");
    QStringList ordenados = nomes;
    // Qt sorts by character code. Carrier names with accents or mixed case added to the demo data
    // could be ordered differently by the database collation and make this comparison fail.
    ordenados.sort();
    EXPECT_EQ(nomes, ordenados);
}

TEST_F(BuscasPedido, VehicleFiltersAreCheckedInOrder) {
    // Each row unticks one more box than the row above, so the next check in the sequence becomes
    // the first to fail. The last row has nothing ticked and is valid: a search without filters is
    // allowed.
    struct Caso {
        bool placa, transp, marca, modelo;
        const char* mensagem;
    } casos[] = {
        {true, true, true, true, "Informe a placa!"},
        {false, true, true, true, "Informe a transportadora!"},
        {false, false, true, true, "Informe a marca!"},
        {false, false, false, true, "Informe o modelo!"},
        {false, false, false, false, ""},
    };
    for (const Caso& c : casos) {
        // The texts of a fresh filter are empty, so each ticked box counts as not filled in. No
        // data module is built, since Valida is static and judges the filter alone.
        TFiltrosVeiculo f;
        f.Placa = c.placa;
        f.Transportadora = c.transp;
        f.FilTransp = "001"; // a branch alone is no carrier
        f.Marca = c.marca;
        f.Modelo = c.modelo;
        EXPECT_EQ(TdmLocalizaVeiculo::Valida(f).Mensagem, QString::fromUtf8(c.mensagem));
    }
}

TEST_F(BuscasPedido, VehicleDialogEscTwiceClosesWithAnEmptyPlate) {
    NV_REQUIRE_DB();
    TdmLocalizaVeiculo dm(&uni);
    TfrmLocalizaVeiculo tela(&dm);
    int buscasTransp = 0;
    // Stands in for the carrier look-up: the comma expression counts the call and answers true,
    // leaving both key strings as they came.
    tela.LocalizaTransportadora = [&](QString&, QString&) { return ++buscasTransp, true; };
    bool voltouAosFiltros = false;
    Responde<TfrmLocalizaVeiculo>([&](TfrmLocalizaVeiculo* f) {
        EXPECT_TRUE(f->ck_Placa->isChecked());
        EXPECT_TRUE(f->ck_Transportadora->isChecked());
        EXPECT_EQ(f->ed_RazTransp->text(), "CONSTRUTORA D'AVILA LTDA");
        QTest::keyClick(f->ed_Placa, Qt::Key_F4);
        // F4 moves the dialog from filters to result, where the filter boxes are locked. The first
        // Esc goes back to the filters and closes the query, and only the second closes the
        // dialog.
        ASSERT_TRUE(f->EmResultado());
        EXPECT_EQ(Coluna(f->Dm().qr_Vei, "PLACAS"), QStringList{"FRT6C45"});
        EXPECT_FALSE(f->ck_Placa->isEnabled());
        QTest::keyClick(f->gd_Vei, Qt::Key_Escape);
        // Taken between the two Esc presses, because the second one ends the state being checked.
        voltouAosFiltros = !f->EmResultado() && !f->Dm().qr_Vei.Active() && f->ed_Placa->isEnabled();
        QTest::keyClick(f->ed_Placa, Qt::Key_Escape);
    });
    // Starts with a value so that the empty plate afterwards proves that cancelling cleared it.
    QString placa = "antes";
    tela.LocalizaVeiculo("001", "    20", "FRT6", placa);
    EXPECT_TRUE(voltouAosFiltros);
    EXPECT_EQ(placa, "");
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(buscasTransp, 1);

    // a branch without a code presets no carrier; OK returns the current plate
    Responde<TfrmLocalizaVeiculo>([](TfrmLocalizaVeiculo* f) {
        EXPECT_FALSE(f->ck_Transportadora->isChecked());
        EXPECT_FALSE(f->ck_Placa->isChecked());
        // No box is ticked here, so F4 lists the vehicles unfiltered and F12 takes the row that is
        // current in the grid.
        QTest::keyClick(f->ck_Placa, Qt::Key_F4);
        ASSERT_TRUE(f->EmResultado());
        QTest::keyClick(f->gd_Vei, Qt::Key_F12);
    });
    tela.LocalizaVeiculo("001", "", "", placa);
    EXPECT_FALSE(placa.isEmpty());
}

// ---- equipment search ----

TEST_F(BuscasPedido, EquipmentTypeTreeAndComponents) {
    NV_REQUIRE_DB();
    TdmBusEqui dm(&uni);
    const auto tipos = dm.TiposEquipamento();
    ASSERT_EQ(tipos.size(), 2u); // the roots in description order
    EXPECT_EQ(tipos[0].DesTip, "ELETRODOMÉSTICOS");
    // The type tree nests through Filhos: a root, its child and the child's own child, three
    // levels in this branch.
    ASSERT_EQ(tipos[0].Filhos.size(), 1u);
    ASSERT_EQ(tipos[0].Filhos[0].Filhos.size(), 1u);
    EXPECT_EQ(tipos[0].Filhos[0].Filhos[0].DesTip, "GELADEIRAS");

    struct Caso {
        QString filcli, codcli;
        bool tipo, componentes;
        QString seqteq;
        QStringList equipamentos;
    } casos[] = {
        {"001", "    12", false, false, "         1", {"1", "2", "3"}}, // the type box off filters nothing
        {"001", "    12", true, false, "         1", {"3"}},
        {"001", "    12", true, true, "         1", {"1", "2", "3"}}, // every level below the root
        {"001", "    20", true, true, "         2", {"5"}},
        {"001", "    20", true, false, "         4", {"4"}},
        {"001", "    13", false, false, "", {}},
    };
    for (const Caso& c : casos) {
        // Filled by position: the customer key, the two boxes, then the type key. Swapping members
        // of the same kind in the struct would still compile and quietly change what these cases
        // ask.
        TFiltrosEquipamento f{c.filcli, c.codcli, c.tipo, c.componentes, "001", c.seqteq};
        EXPECT_EQ(dm.Pesquisa(f), !c.equipamentos.isEmpty());
        QStringList r = Coluna(dm.qr_buseqp, "SEQUEN");
        // Sorting makes the check independent of the query's order. It sorts as text, which suits
        // one-digit keys; a "10" would come before "2".
        r.sort();
        EXPECT_EQ(r, c.equipamentos);
    }
    // The checks do not stop at the first failure: a branch of blanks and an empty code give both
    // messages in one text, each ended by a carriage return.
    EXPECT_EQ(TdmBusEqui::ValidaCliente(" ", ""),
              "Informe a Filial do Cliente.\rInforme o Código do Cliente.\r");
    EXPECT_EQ(TdmBusEqui::ValidaCliente("001", "    12"), "");
}

TEST_F(BuscasPedido, EquipmentKnownKeyNeverReachesTheModalHook) {
    NV_REQUIRE_DB();
    TdmBusEqui dm(&uni);
    TfrmBusEqui tela(&dm);
    // The action does nothing; the hook is installed only so that janelas would reveal a window
    // opened for a known key.
    Responde<TfrmBusEqui>([](TfrmBusEqui*) {});
    QString codfil = "001", sequen = "         4";
    EXPECT_TRUE(tela.LocalizaEquipamento(codfil, sequen));
    EXPECT_EQ(janelas, 0);
    EXPECT_EQ(sequen, "         4");

    // an unknown key opens the dialog; closing with Esc right after a search takes the current row
    DefineParceiroSelecionado("001", "    12");
    tela.LocalizaParceiro = [](QString&, QString&) { return false; };
    QString tipos;
    Responde<TfrmBusEqui>([&](TfrmBusEqui* f) {
        EXPECT_FALSE(f->ed_codcli->isEnabled()); // the order's customer is locked
        EXPECT_EQ(f->ed_nomcli->text().isEmpty(), false);
        // Kept in an outer variable because the value is checked once the run is over. The
        // expected 4 is the two roots plus the child and grandchild under the first one.
        tipos = QString::number(f->cb_equi->NodeCount());
        f->ck_teq->setChecked(true);
        // A tree key is the three-character branch followed by the sequence padded to ten, hence
        // nine blanks before the 3.
        ASSERT_TRUE(f->cb_equi->SelectKey("001         3"));
        QTest::keyClick(f->gd_eqp, Qt::Key_F4);
        QTest::keyClick(f->gd_eqp, Qt::Key_Escape);
    });
    codfil = "001";
    // Both arguments go in as the key to look for and come back as the key chosen, so they are set
    // again before each call.
    sequen = "       999";
    EXPECT_TRUE(tela.LocalizaEquipamento(codfil, sequen));
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(tipos, "4");
    EXPECT_EQ(sequen, "         1");

    // a search without rows and a close: no key, and false although an earlier search had rows
    d.script.Messages.clear();
    Responde<TfrmBusEqui>([&](TfrmBusEqui* f) {
        f->ck_teq->setChecked(true);
        // Equipment of type 4 belongs to customer 20 in the table of the previous test, so for
        // customer 12 the search comes back empty. F4 gives the first message and F12 the second.
        ASSERT_TRUE(f->cb_equi->SelectKey("001         4"));
        QTest::keyClick(f->gd_eqp, Qt::Key_F4);
        QTest::keyClick(f->gd_eqp, Qt::Key_F12);
    });
    sequen = "       999";
    EXPECT_FALSE(tela.LocalizaEquipamento(codfil, sequen));
    EXPECT_EQ(sequen, "");
    EXPECT_EQ(Textos(), (QStringList{"Nenhum equipamento satisfaz a condição.",
                                     "Nenhum equipamento foi selecionado."}));
    DefineParceiroSelecionado("", "");
}

// ---- supplier-reference chooser ----

TEST_F(BuscasPedido, SupplierReferenceChooserHasNoCancelInSingleMode) {
    NV_REQUIRE_DB();
    TdmBuscaProdRef dm(&uni);
    TFrmBuscaProdRef tela(&dm);
    Responde<TFrmBuscaProdRef>([](TFrmBuscaProdRef* f) {
        EXPECT_TRUE(f->btCancelar->isHidden());
        QTest::keyClick(f->gd_Produtos, Qt::Key_Escape); // nothing happens
        EXPECT_EQ(f->result(), QDialog::Rejected);
        // Return accepts the row that is current when the window opens, without any move in the
        // grid.
        QTest::keyClick(f->gd_Produtos, Qt::Key_Return);
    });
    QString ref;
    EXPECT_TRUE(tela.EscolheItem("001", "   104", "SUP-1001-36", ref));
    // The text passed in is the supplier's own reference; what comes back is the reference of the
    // product it stands for.
    EXPECT_EQ(ref, "ACR-BR-36");
    EXPECT_FALSE(tela.EscolheItem("001", "   104", "x' OR '1'='1", ref)); // no such reference: no window
    EXPECT_EQ(janelas, 1);
}

// ---- batch search ----

class BuscaLote : public BuscasPedido {
  protected:
    // Arguments for one fixed item, so that a test varies only the batch number and, where given,
    // the supplier. An empty supplier means the number has to identify the batch alone.
    TArgumentosLote Verniz(const QString& numero, const QString& filfor = {}, const QString& codfor = {}) {
        TArgumentosLote a;
        a.FilMat = "001";
        a.CodMat = "  115";
        a.CodCor = "0";
        a.CodTam = "0";
        a.NumLot = numero;
        a.FilFor = filfor;
        a.CodFor = codfor;
        return a;
    }
    // Must stay declared before regras, which is built from it: members are initialised in
    // declaration order.
    TdmAchaLot dm{&uni};
    TAchaLot regras{dm};
};

TEST_F(BuscaLote, EntryTable) {
    NV_REQUIRE_DB();
    // VZ-0425 is the number of both batch 20 and batch 21. Alone it is ambiguous and opens the
    // dialog; with supplier 605 it leads straight to 21, and with 617 it matches neither, so the
    // dialog opens too. With abreSemLote false, a number that finds no active batch ends in false
    // without a window.
    struct Caso {
        const char* numero;
        const char* filfor;
        const char* codfor;
        bool abreSemLote;
        bool dialogo;
        bool resultado;
        const char* sequen;
    } casos[] = {
        {"VZ-0510", "", "", true, false, true, "        22"},          // one active batch: no dialog
        {"VZ-0425", "001", "   605", true, false, true, "        21"}, // shared number and supplier
        {"VZ-0425", "001", "   617", true, true, false, ""},           // no such batch of that supplier
        {"VZ-0425", "", "", true, true, false, ""},
        {"VZ-0301", "", "", false, false, false, ""}, // inactive, without the dialog
        {"NENHUM", "", "", false, false, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        int dialogos = 0;
        QString numeroNoDialogo;
        // Replaces the window with a function that records the filters as the dialog would receive
        // them and answers as if cancelled. It captures locals of this turn, so it is set anew for
        // each case.
        regras.MostraDialogo = [&] {
            ++dialogos;
            numeroNoDialogo = regras.Filtros.NumLot;
            return false;
        };
        TArgumentosLote a = Verniz(c.numero, c.filfor, c.codfor);
        EXPECT_EQ(regras.LocalizaLote(a, c.abreSemLote, false), c.resultado);
        EXPECT_EQ(dialogos, c.dialogo ? 1 : 0);
        // The sequence is filled in only on a hit; for the other rows the expected text is empty.
        EXPECT_EQ(a.Sequen, c.sequen);
        if (c.dialogo) {
            EXPECT_EQ(numeroNoDialogo, "VZ-0425"); // the supplier is dropped, the number kept
        }
        if (!c.resultado) {
            EXPECT_EQ(a.FilMat, ""); // cancelling clears every argument
            EXPECT_EQ(a.NumLot, "");
        } else {
            EXPECT_EQ(a.NumLot, c.numero);
            EXPECT_EQ(a.FilMat, "001");
        }
    }
    // Repeats the direct hit of the second row to check the fields a hit fills besides the key.
    TArgumentosLote a = Verniz("VZ-0425", "001", "   605");
    regras.LocalizaLote(a, true, false);
    EXPECT_EQ(a.NomFor, "TINTAS CORAL S/A");
    EXPECT_DOUBLE_EQ(a.PerAba, 3);
}

TEST_F(BuscaLote, UnknownNumberSearchesTheReferenceAlone) {
    NV_REQUIRE_DB();
    QStringList lotes;
    QString referencia;
    // Starts as true, so the false expected later can only come from the rules switching the
    // number filter off.
    bool loteLigado = true;
    regras.MostraDialogo = [&] {
        lotes = Coluna(dm.qrDin_Lote, "SEQUEN");
        referencia = regras.Filtros.RefPro;
        loteLigado = regras.Filtros.Lote;
        // A loaded list is not yet a choice: Confirma refuses, with a message, until LinhaAtual
        // has taken over the current row. That step also fills the balance query, here with two
        // rows of branch 001 and one of 002.
        EXPECT_FALSE(regras.Confirma()); // OK before moving in the grid
        regras.LinhaAtual();
        EXPECT_EQ(Coluna(dm.qr_SaldoLote, "CODFIL"), (QStringList{"001", "001", "002"}));
        return regras.Confirma();
    };
    TArgumentosLote a = Verniz("ZZ-999");
    EXPECT_TRUE(regras.LocalizaLote(a, true, false));
    // The order matters: the first message comes from the failed look-up before the dialog, the
    // second from the early confirmation inside it.
    EXPECT_EQ(Textos(), (QStringList{"Lote não cadastrado.", "Nenhum lote foi selecionado"}));
    EXPECT_EQ(referencia, "VERNIZ-36");
    EXPECT_FALSE(loteLigado);
    EXPECT_EQ(lotes, (QStringList{"20", "21"})); // neither the zero-balance nor the inactive batch
    EXPECT_EQ(a.Sequen, "        20");
    // The number typed, ZZ-999, is overwritten by that of the batch chosen.
    EXPECT_EQ(a.NumLot, "VZ-0425");
}

TEST_F(BuscaLote, SearchChecksAndFilters) {
    NV_REQUIRE_DB();
    regras.Filtros = TFiltrosLote();
    // Three refusals in a row on the same filter object, each getting one step further: nothing
    // ticked, a period without its end, a period whose end lies before its start.
    EXPECT_FALSE(regras.Pesquisa());
    regras.Filtros.Validade = true;
    regras.Filtros.Inicial = QDate(2026, 1, 1);
    EXPECT_FALSE(regras.Pesquisa());
    regras.Filtros.Final = QDate(2025, 1, 1);
    EXPECT_FALSE(regras.Pesquisa());
    EXPECT_EQ(Textos(),
              (QStringList{"Preencha pelo menos uma das condições ao lado antes de iniciar a pesquisa",
                           "Informe a data inicial e final para o filtro!",
                           "Data inicial não pode ser maior que a data final"}));
    struct Caso {
        TFiltrosLote f;
        QStringList lotes;
    };
    TFiltrosLote ref;
    ref.Referencia = true;
    ref.RefPro = "VERNIZ-36";
    TFiltrosLote todos = ref;
    // Only positive balances are listed by default, so turning this off is what brings in batch
    // 22; allowing inactive batches on top of that adds 23.
    todos.SomentePositivo = false;
    TFiltrosLote inativos = todos;
    inativos.LotesInativos = true;
    TFiltrosLote nota;
    nota.Compra = true;
    nota.Serie = "1";
    nota.Nota = "    31001";
    TFiltrosLote validade = ref;
    validade.Validade = true;
    // The period narrows the default result of 20 and 21 to the batch that expires within these
    // three weeks.
    validade.Inicial = QDate(2028, 4, 20);
    validade.Final = QDate(2028, 5, 10);
    TFiltrosLote fornecedor = todos;
    fornecedor.Fornecedor = true;
    fornecedor.FilFor = "001";
    fornecedor.CodFor = "   104";
    const Caso casos[] = {
        {ref, {"20", "21"}}, {todos, {"20", "22", "21"}}, {inativos, {"23", "20", "22", "21"}},
        {nota, {"20"}},      {validade, {"21"}},          {fornecedor, {"20", "22"}},
    };
    for (const Caso& c : casos) {
        // The whole filter is replaced, so nothing ticked in one case carries over into the next.
        regras.Filtros = c.f;
        regras.Pesquisa();
        EXPECT_EQ(Coluna(dm.qrDin_Lote, "SEQUEN"), c.lotes);
    }
}

// One row per batch however many purchase items brought it, in the order asked with the
// batch's key breaking ties, the same whether read at once or page by page.
TEST_F(BuscaLote, OneRowPerBatchInACompleteOrderPageByPage) {
    NV_REQUIRE_DB();
    // The searches below run on the same connection and therefore see the uncommitted rows; when
    // the guard goes out of scope they are rolled back, and the demo data stays as other tests
    // expect it.
    TTransactionGuard desfaz(&uni); // never committed
    uni.ExecSQL("INSERT INTO TT_COM (CODFIL, SEQUEN, FILFOR, CODFOR, CODSER, SUBSER, NUMNOT, FINNFE, DATOPE) "
                "VALUES ('001', 311, '001', '   104', '1', '  0', '    31002', '1', TIMESTAMP '2026-04-06 "
                "10:00:00')");
    // Gives batch 20 three more purchase items, one on purchase 310 and two on 311. A plain join
    // to the items would list the batch once for each of them.
    uni.ExecSQL(
        "INSERT INTO TT_ICO (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, VLRMOV, "
        "CUSREP, CUSFRE, SITMOV, COM_DATOPE, FILLOT, SEQLOT) "
        "SELECT '001', S, N, '001', '  115', 0, 0, 1, 65.00, 65.00, 0, 'N', TIMESTAMP '2026-04-06 10:00:00', "
        "'001', '        20' FROM (VALUES (310, 2), (311, 1), (311, 2)) V (S, N)");
    // 200 more batches of the same number, the odd ones from the first supplier; every third
    // one has no balance
    uni.ExecSQL(
        "INSERT INTO TT_LOT (CODFIL, SEQUEN, NUMLOT, FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR, "
        "DATVAL, PERABA, FLGPON, LOTATI) "
        "SELECT '001', LPAD((100 + I)::TEXT, 10, ' '), 'VZ-0425', '001', '  115', 0, 0, '001', "
        "CASE I % 2 WHEN 1 THEN '   104' ELSE '   605' END, TIMESTAMP '2028-06-01 00:00:00', 0, 'F', 'T' "
        "FROM GENERATE_SERIES(1, 200) I");
    // One balance row for each new batch, keys 101 to 300. The zero for every third one must keep
    // it out of the list, as the search shows only positive balances by default.
    uni.ExecSQL("INSERT INTO TT_SLO (CODFIL, FILLOT, SEQLOT, CODMUL, FILMAT, CODMAT, CODCOR, CODTAM, CODLOT, "
                "QTDEST, RESERV) "
                "SELECT '001', '001', LPAD((100 + I)::TEXT, 10, ' '), 0, '001', '  115', 0, 0, 'VZ-0425', "
                "CASE WHEN I % 3 = 0 THEN 0 ELSE 1 END, 0 FROM GENERATE_SERIES(1, 200) I");
    // Mirrors the inserts: 1 gives 101 in the first supplier's list, 2 gives 102 in the second's,
    // 3 is skipped for its zero balance, 4 gives 104 in the second's. Each list ends with 68 keys,
    // 136 in all, enough to go past one page.
    QStringList primeiro{"20"}, segundo{"21"};
    for (int i = 1; i <= 200; ++i)
        if (i % 3 != 0) (i % 2 ? primeiro : segundo) << QString::number(100 + i);

    TFiltrosLote f;
    f.Referencia = true;
    f.RefPro = "VERNIZ-36";
    f.Lote = true;
    f.NumLot = "VZ-0425";
    dm.Pesquisa(f);
    // Has to be checked before Coluna, which walks through all the rows and so makes the data set
    // read beyond its first page.
    EXPECT_EQ(dm.qrDin_Lote.LinhasLidas(), 100); // the first page
    EXPECT_TRUE(dm.qrDin_Lote.MaisLinhas());
    // All these batches share one number, so within a supplier only the batch key decides the
    // order. The page break after row 100 falls inside such a run of ties, where an incomplete
    // order could repeat or lose rows.
    EXPECT_EQ(Coluna(dm.qrDin_Lote, "SEQUEN"), primeiro + segundo);
    f.Ordem = 2; // supplier and number: the same batches, the same order
    dm.Pesquisa(f);
    EXPECT_EQ(Coluna(dm.qrDin_Lote, "SEQUEN"), primeiro + segundo);

    struct Caso {
        const char* nota;
        // Invoice 31002 has two items of batch 20 and must still list it once; 31003 does not
        // exist and lists nothing.
        QStringList lotes;
    } casos[] = {{"    31001", {"20"}}, {"    31002", {"20"}}, {"    31003", {}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nota);
        TFiltrosLote n;
        n.Compra = true;
        n.Serie = "1";
        n.Nota = c.nota;
        dm.Pesquisa(n);
        EXPECT_EQ(Coluna(dm.qrDin_Lote, "SEQUEN"), c.lotes);
    }
}

TEST_F(BuscaLote, DialogKeepsOrderAndBoxesInTheIniFile) {
    NV_REQUIRE_DB();
    // The user's alias becomes part of the ini section name read below, so each user keeps
    // separate settings.
    sessao.ApelidoUsuario = "VENDEDOR";
    TdmAchaLot dmTela(&uni);
    TfrmAchaLot tela(&dmTela);
    tela.Regras().LocalizaGrade = nullptr;
    Responde<TfrmAchaLot>([](TfrmAchaLot* f) {
        EXPECT_FALSE(f->cdRefPro->isEnabled()); // the item's reference is fixed
        EXPECT_EQ(f->cdRefPro->text(), "VERNIZ-36");
        EXPECT_EQ(f->edDesMat->text(), "VERNIZ MARÍTIMO 3,6L");
        EXPECT_FALSE(f->ck_LotesInativos->isEnabled());
        f->dbOrdenar->setCurrentIndex(2);
        f->ck_SomenteSaldoPositivo->setChecked(false);
        // With the number filter off, the search goes by the fixed reference alone and also lists
        // 22, which has another number.
        f->ckLote->setChecked(false);
        QTest::keyClick(f->ck_SomenteSaldoPositivo, Qt::Key_F4);
        EXPECT_EQ(Coluna(f->Dm().qrDin_Lote, "SEQUEN"), (QStringList{"20", "22", "21"}));
        // Row 2 counts from zero, so this is the third batch, 21. Moving the current index is what
        // makes it the choice F12 confirms.
        f->GridLotes->setCurrentIndex(f->GridLotes->model()->index(2, 0));
        QTest::keyClick(f->GridLotes, Qt::Key_F12);
    });
    TArgumentosLote a = Verniz("VZ-0425");
    EXPECT_TRUE(tela.LocalizaLote(a, true, false));
    EXPECT_EQ(a.Sequen, "        21");
    // Opened only after the dialog has run, so it reads what was saved. The order is stored as the
    // index of the combo, the boxes as "S" or "N".
    const TIniFile ini(ArquivoIni());
    EXPECT_EQ(ini.ReadString("_frmAchaLotVENDEDOR", "dbOrdenar", ""), "2");
    EXPECT_EQ(ini.ReadString("_frmAchaLotVENDEDOR", "ck_SomenteSaldoPositivo", ""), "N");
    EXPECT_EQ(ini.ReadString("_frmAchaLotVENDEDOR", "ckRefPro", ""), "S");

    // on a 1366x768 display the whole dialog, its OK button too, is on the screen
    Responde<TfrmAchaLot>([](TfrmAchaLot* f) {
        f->show();
        // Lets Qt carry out the pending show and layout work, so the sizes measured next are the
        // real ones.
        QCoreApplication::processEvents();
        // Allowance for the title bar: height() of a window leaves out its frame, so the bar is
        // added before comparing with the display.
        const int titulo = 32;
        EXPECT_LE(f->height() + titulo, 768) << f->width() << "x" << f->height();
        EXPECT_LE(f->width(), 1366);
        // Maps the bottom edge of the button into dialog coordinates, since its own position is
        // relative to its parent widget.
        EXPECT_LE(f->btOk->mapTo(f, QPoint(0, f->btOk->height())).y() + titulo, 768);
        EXPECT_TRUE(f->btOk->isVisible());
        QTest::keyClick(f->GridLotes, Qt::Key_Escape);
    });
    // The previous call filled the arguments with the batch chosen. Starting afresh, with the
    // number but no supplier, makes the look-up ambiguous again so that the dialog opens.
    a = Verniz("VZ-0425");
    tela.LocalizaLote(a, true, false);

    // Esc: false, every argument cleared
    Responde<TfrmAchaLot>([](TfrmAchaLot* f) { QTest::keyClick(f->GridLotes, Qt::Key_Escape); });
    a = Verniz("VZ-0425");
    EXPECT_FALSE(tela.LocalizaLote(a, true, false));
    EXPECT_EQ(a.CodMat, "");
}

} // namespace
