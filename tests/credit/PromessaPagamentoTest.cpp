// The payment promise on the server: the date on every open call when the instalment is on one,
// on the latest open call with one link otherwise, on a new call for the collection manager when
// the partner has none; a paid instalment writes nothing; "today" is the server's (the test's
// clock); a name with an apostrophe; a sale whose number reads the same is left alone. And the
// promise typed in its dialog from the history's instalment grid.

#include "TelaHistorico.h"

#include "credit/NVFDATPRO.h"
#include "credit/nvddatpro.h"

#include <QLabel>

namespace {

// The demo's boleto sale of "    12" (instalment 1 on her open call 001/1, 2 on none, 3 paid).
const QString kVenda = "       351";

class PromessaPagamento : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        Db.Connect();
        Db.StartTransaction(); // every test leaves the suite's database as it found it
        // the server's "today" follows the test's clock
        Db.SelectValue("SELECT set_config('nvorder.agora', '2026-12-15 10:00:00', false)");
        sessaoAnterior = Sessao;
        sessao.FilialAtual = "001";
        sessao.Permissoes[160] = true; // 161: the promise is written
        Sessao = &sessao;
    }
    void TearDown() override {
        if (Db.InTransaction()) Db.Rollback();
        Sessao = sessaoAnterior;
    }
    TPromessa Promessa(int parcela, const QString& codcli = "    12", const QString& venda = kVenda) {
        TPromessa p;
        p.FilCli = "001";
        p.CodCli = codcli;
        p.CodFil = "001";
        p.Sequen = venda;
        p.NumPar = parcela;
        p.SubPar = " 0";
        p.Data = QDate(2026, 12, 20);
        p.FilialAtual = "001";
        return p;
    }
    QVariant Valor(const QString& sql) { return Db.SelectValue(sql); }
    int Vinculos(const QString& venda = kVenda) {
        return Valor("SELECT COUNT(*) FROM TT_COB WHERE FILREC = '001' AND SEQREC = '" + venda + "'").toInt();
    }
    // The promise date of a call, as "dd/MM/yyyy" (empty: none).
    QString Data(int chamado) {
        return Valor(
                   QStringLiteral("SELECT TO_CHAR(DATPRO, 'DD/MM/YYYY') FROM TT_SUP WHERE CODFIL = '001' AND "
                                  "SEQUEN = %1")
                       .arg(chamado))
            .toString();
    }
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    TdmDataPromessa dm{&Db};
};

TEST_F(PromessaPagamento, TodayIsTheServersDay) {
    NV_REQUIRE_DB();
    EXPECT_EQ(dm.Hoje(), QDate(2026, 12, 15));
    EXPECT_TRUE(dm.ParcelaEmAberto("001", kVenda, 2, " 0"));
    EXPECT_FALSE(dm.ParcelaEmAberto("001", kVenda, 3, " 0")) << "paid";
}

TEST_F(PromessaPagamento, InstalmentOnACallDatesEveryOpenCallWithoutANewLink) {
    NV_REQUIRE_DB();
    Db.ExecSQL("INSERT INTO TT_SUP (CODFIL, SEQUEN, FILCLI, CODCLI, DATREG, SITUAC, PERFIL, DESSUP) VALUES "
               "('001', 50, '001', '    12', TIMESTAMP '2026-12-10 08:00:00', 'N', 'C', 'Segunda cobrança')");
    Db.ExecSQL("INSERT INTO TT_SUP (CODFIL, SEQUEN, FILCLI, CODCLI, DATREG, SITUAC, PERFIL, DESSUP) VALUES "
               "('001', 51, '001', '    12', TIMESTAMP '2026-12-10 08:00:00', 'R', 'C', 'Resolvida')");
    const int antes = Vinculos();
    EXPECT_EQ(dm.GravaPromessa(Promessa(1)), TResultadoPromessa::Gravada);
    EXPECT_EQ(Data(1), "20/12/2026");
    EXPECT_EQ(Data(50), "20/12/2026");
    EXPECT_EQ(Data(51), "") << "a resolved call keeps its date";
    EXPECT_EQ(Data(2), "") << "a service call is not a collection call";
    EXPECT_EQ(Vinculos(), antes);
}

TEST_F(PromessaPagamento, UnlinkedInstalmentGoesOnTheLatestOpenCall) {
    NV_REQUIRE_DB();
    // another branch's call with a lower number, and the latest one
    Db.ExecSQL("INSERT INTO TT_SUP (CODFIL, SEQUEN, FILCLI, CODCLI, DATREG, SITUAC, PERFIL) VALUES "
               "('002', 40, '001', '    12', TIMESTAMP '2026-12-10 08:00:00', 'A', 'C'),"
               "('001', 60, '001', '    12', TIMESTAMP '2026-12-11 08:00:00', 'N', 'C')");
    const int antes = Vinculos();
    EXPECT_EQ(dm.GravaPromessa(Promessa(2)), TResultadoPromessa::Gravada);
    EXPECT_EQ(Data(60), "20/12/2026");
    EXPECT_EQ(Data(1), "");
    EXPECT_EQ(
        Valor("SELECT COUNT(*) FROM TT_SUP WHERE CODFIL = '002' AND SEQUEN = 40 AND DATPRO IS NULL").toInt(),
        1);
    EXPECT_EQ(Vinculos(), antes + 1);
    EXPECT_EQ(Valor("SELECT FILSUP || '/' || SEQSUP || '/' || NUMPAR || '/' || TO_CHAR(DATVEN, 'DD/MM/YYYY') "
                    "FROM TT_COB WHERE SEQREC = '" +
                    kVenda + "' AND NUMPAR = 2")
                  .toString(),
              "001/60/2/02/01/2027");
}

TEST_F(PromessaPagamento, WithoutAnOpenCallANewOneForTheManager) {
    NV_REQUIRE_DB();
    // the company "CONSTRUTORA D'AVILA LTDA" owes an instalment and has no call
    Db.ExecSQL("INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, VLRPAR, VLRPGT, FLGEST) VALUES "
               "('001', '         7', 1, ' 0', TIMESTAMP '2026-12-30 00:00:00', 80.00, 0, 'A')");
    EXPECT_EQ(dm.GravaPromessa(Promessa(1, "    20", "         7")), TResultadoPromessa::Gravada);
    auto q = AbreConsulta(
        &Db, {"SELECT CODFIL, SEQUEN, SITUAC, PERFIL, FLGCOB, FILRES, CODRES, DESSUP, VERSAO,"
              "       TO_CHAR(DATPRO, 'DD/MM/YYYY') AS DATPRO, TO_CHAR(DATREG, 'DD/MM/YYYY') AS DATREG"
              "  FROM TT_SUP WHERE FILCLI = '001' AND CODCLI = '    20'"});
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("DESSUP")->AsString(), "Cobranca de CONSTRUTORA D'AVILA LTDA");
    EXPECT_EQ(q->FieldByName("SITUAC")->AsString(), "N");
    EXPECT_EQ(q->FieldByName("PERFIL")->AsString(), "C");
    EXPECT_EQ(q->FieldByName("FLGCOB")->AsString(), "S");
    EXPECT_EQ(q->FieldByName("FILRES")->AsString() + q->FieldByName("CODRES")->AsString(), "001  3");
    EXPECT_EQ(q->FieldByName("DATPRO")->AsString(), "20/12/2026");
    EXPECT_EQ(q->FieldByName("DATREG")->AsString(), "15/12/2026") << "the server's clock";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_COB WHERE FILCLI = '001' AND CODCLI = '    20' AND SEQSUP = " +
                    q->FieldByName("SEQUEN")->AsString())
                  .toInt(),
              1);

    // a person's call carries the last name too
    Db.ExecSQL(
        "UPDATE TT_VEN SET FILCLI = '001', CODCLI = '   604' WHERE CODFIL = '001' AND SEQUEN = '         7'");
    Db.ExecSQL("DELETE FROM TT_COB WHERE FILCLI = '001' AND CODCLI = '    20'");
    EXPECT_EQ(dm.GravaPromessa(Promessa(1, "   604", "         7")), TResultadoPromessa::Gravada);
    EXPECT_EQ(Valor("SELECT DESSUP FROM TT_SUP WHERE CODCLI = '   604'").toString(),
              "Cobranca de ANTONIO D'AVILA NETO");
}

TEST_F(PromessaPagamento, PaidInstalmentWritesNothing) {
    NV_REQUIRE_DB();
    // either sign of payment is enough: the paid state, or a payment date on an open instalment
    for (const char* pago :
         {"FLGEST = 'P', PAGAME = TIMESTAMP '2026-12-14 10:00:00'", "FLGEST = 'P', PAGAME = NULL",
          "FLGEST = 'A', PAGAME = TIMESTAMP '2026-12-14 10:00:00'"}) {
        Db.ExecSQL(
            QStringLiteral("UPDATE TT_REC SET %1 WHERE CODFIL = '001' AND SEQUEN = '%2' AND NUMPAR = 2")
                .arg(QLatin1String(pago), kVenda));
        const int antes = Vinculos();
        EXPECT_EQ(dm.GravaPromessa(Promessa(2)), TResultadoPromessa::ParcelaPaga) << pago;
        EXPECT_EQ(Vinculos(), antes) << pago;
        EXPECT_EQ(Data(1), "") << pago;
        EXPECT_TRUE(Db.InTransaction()) << "the outer transaction is the caller's";
    }
}

TEST_F(PromessaPagamento, ASaleWhoseNumberReadsTheSameIsLeftAlone) {
    NV_REQUIRE_DB();
    // the same series, printer and number once trimmed, of another reduction counter
    Db.ExecSQL(
        "INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATHOR, FILCLI, CODCLI, FLGEST, CNT_RO, "
        "FILPGT, CODPGT) VALUES ('001', '000', '1', '301', '       777', TIMESTAMP '2026-11-05 10:00:00', "
        "'001', '    12', 'A', '002', '001', '  3')");
    Db.ExecSQL("INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, VLRPAR, VLRPGT, FLGEST) VALUES "
               "('001', '       777', 2, ' 0', TIMESTAMP '2027-01-05 00:00:00', 50.00, 0, 'A')");
    EXPECT_EQ(dm.GravaPromessa(Promessa(2)), TResultadoPromessa::Gravada);
    EXPECT_EQ(Vinculos("       777"), 0);
    EXPECT_EQ(Vinculos(), 2);
}

// The dialog opened from the history: the date typed, today accepted and yesterday refused, and
// a payment meanwhile.
class DialogoPromessa : public TelaHistorico {
  protected:
    void SetUp() override {
        TelaHistorico::SetUp();
        if (IsSkipped()) return;
        geral.SelectValue("SELECT set_config('nvorder.agora', '2026-12-15 10:00:00', false)");
    }
    // The history on the demo sale's instalment, the promise button clicked.
    void Historico(int parcela) {
        Abre();
        // the screen opens on the code, the working branch chosen
        ASSERT_EQ(QApplication::focusWidget(), tela->ComboParCod);
        ASSERT_EQ(tela->edParFil->Value(), "001");
        QTest::keyClicks(tela->ComboParCod, "12");
        QTest::keyClick(tela->ComboParCod, Qt::Key_Return);
        tela->ComboEvento->setFocus();
        QTest::keyClicks(tela->ComboEvento, "Vendas");
        QTest::mouseClick(tela->btPesquisar, Qt::LeftButton);
        VaiPara("VEN", kVenda.trimmed());
        relogio.Advance(300);
        ASSERT_TRUE(dm.Parcelas.Active());
        tela->grdParcelas->setFocus();
        QTest::keyClick(tela->grdParcelas, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 1; i < parcela; ++i)
            QTest::keyClick(tela->grdParcelas, Qt::Key_Down);
        QTest::mouseClick(tela->bt_Cobranca, Qt::LeftButton);
    }
    // Types a date into the dialog's picker as it stands (the day ready to be typed over) and
    // clicks OK.
    static void Confirma(TFrmDatPro* f, const QString& data) {
        QTest::keyClicks(f->dt_datapromessa, data);
        QTest::mouseClick(f->bt_Ok, Qt::LeftButton);
    }
};

TEST_F(DialogoPromessa, YesterdayRefusedTodayWritten) {
    NV_REQUIRE_DB();
    QStringList rotulos;
    int tentativas = 0;
    d.script.OnModal = [&](QDialog* f) {
        auto* p = dynamic_cast<TFrmDatPro*>(f);
        if (!p) return int(mrCancel);
        rotulos = {p->lb_Codfil->text(), p->lb_Identificacao->text(), p->lb_Parcela->text(),
                   p->lb_DatVen->text(), p->lb_VLRPAR->text()};
        Confirma(p, "14122026");
        ++tentativas;
        if (p->result() == QDialog::Accepted) return int(mrOk);
        Confirma(p, "15122026");
        ++tentativas;
        return p->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    Historico(2);
    EXPECT_EQ(rotulos, (QStringList{"001", "1/000-351", "2/0", "02/01/2027", "149,97"}));
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(Textos(), (QStringList{"Data de Promessa não pode ser vazia ou menor que a Data Atual!",
                                     "Data de Promessa atualizada com sucesso"}));
    // the refusal warns, the success informs
    EXPECT_EQ(d.script.Messages.front().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(d.script.Messages.back().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(
        Db.SelectValue("SELECT TO_CHAR(DATPRO, 'DD/MM/YYYY') FROM TT_SUP WHERE CODFIL = '001' AND SEQUEN = 1")
            .toString(),
        "15/12/2026");
    EXPECT_EQ(
        Db.SelectValue("SELECT COUNT(*) FROM TT_COB WHERE SEQREC = '" + kVenda + "' AND NUMPAR = 2").toInt(),
        1);
    ASSERT_TRUE(dm.Parcelas.Active()) << "the instalments read again";
    EXPECT_EQ(dm.Parcelas.FieldByName("Parcela")->AsString(), "2") << "on the same instalment";
    Db.ExecSQL("DELETE FROM TT_COB WHERE SEQREC = '" + kVenda + "' AND NUMPAR = 2");
    Db.ExecSQL("UPDATE TT_SUP SET DATPRO = NULL");
}

// A day its month has not, typed day then month as the user does: every key taken, the date
// refused in words, nothing written and the dialog open; a real date then goes through.
TEST_F(DialogoPromessa, AnImpossibleDateIsRefusedAndWritesNothing) {
    NV_REQUIRE_DB();
    QString digitado;
    bool abertoAposRecusa = false;
    d.script.OnModal = [&](QDialog* f) {
        auto* p = dynamic_cast<TFrmDatPro*>(f);
        if (!p) return int(mrCancel);
        QTest::keyClicks(p->dt_datapromessa, "31");
        QTest::keyClicks(p->dt_datapromessa, "02");
        QTest::keyClicks(p->dt_datapromessa, "2027");
        digitado = p->dt_datapromessa->text();
        QTest::mouseClick(p->bt_Ok, Qt::LeftButton);
        abertoAposRecusa = p->result() != QDialog::Accepted;
        Confirma(p, "28022027");
        return p->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    Historico(2);
    EXPECT_EQ(digitado, "31/02/2027");
    EXPECT_TRUE(abertoAposRecusa);
    ASSERT_EQ(d.script.Messages.size(), 2u) << Textos().join("|").toStdString();
    EXPECT_EQ(Textos().front(), "Data de Promessa inválida: 31/02/2027 não é uma data do calendário!");
    EXPECT_EQ(d.script.Messages.front().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Textos().back(), "Data de Promessa atualizada com sucesso");
    EXPECT_EQ(d.script.Messages.back().type, TMsgDlgType::mtInformation);
    // only the real date reached the calls and one link was written
    EXPECT_EQ(
        Db.SelectValue("SELECT TO_CHAR(DATPRO, 'DD/MM/YYYY') FROM TT_SUP WHERE CODFIL = '001' AND SEQUEN = 1")
            .toString(),
        "28/02/2027");
    EXPECT_EQ(
        Db.SelectValue("SELECT COUNT(*) FROM TT_COB WHERE SEQREC = '" + kVenda + "' AND NUMPAR = 2").toInt(),
        1);
    Db.ExecSQL("DELETE FROM TT_COB WHERE SEQREC = '" + kVenda + "' AND NUMPAR = 2");
    Db.ExecSQL("UPDATE TT_SUP SET DATPRO = NULL");
}

TEST_F(DialogoPromessa, PaidMeanwhileLeavesTheDialogOpenAndNothingWritten) {
    NV_REQUIRE_DB();
    bool aberto = false;
    d.script.OnModal = [&](QDialog* f) {
        auto* p = dynamic_cast<TFrmDatPro*>(f);
        if (!p) return int(mrCancel);
        // another workstation receives the instalment while the dialog is open
        Db.ExecSQL(
            "UPDATE TT_REC SET FLGEST = 'P', PAGAME = TIMESTAMP '2026-12-15 09:00:00' WHERE SEQUEN = '" +
            kVenda + "' AND NUMPAR = 2");
        Confirma(p, "20122026");
        aberto = p->result() != QDialog::Accepted;
        QTest::mouseClick(p->btcancelar, Qt::LeftButton);
        return int(mrCancel);
    };
    Historico(2);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(Textos(), QStringList{"Esta parcela já esta paga. Não é possível atualizar data da promessa!"});
    EXPECT_EQ(
        Db.SelectValue("SELECT COUNT(*) FROM TT_COB WHERE SEQREC = '" + kVenda + "' AND NUMPAR = 2").toInt(),
        0);
    EXPECT_FALSE(geral.InTransaction());
    Db.ExecSQL("UPDATE TT_REC SET FLGEST = 'A', PAGAME = NULL WHERE SEQUEN = '" + kVenda +
               "' AND NUMPAR = 2");
}

TEST_F(DialogoPromessa, RefusedBeforeTheDialog) {
    NV_REQUIRE_DB();
    d.script.OnModal = [](QDialog* f) {
        ADD_FAILURE() << "a dialog opened: " << qPrintable(f->windowTitle());
        return int(mrCancel);
    };
    // the paid instalment
    Historico(3);
    EXPECT_EQ(Textos(), QStringList{"Esta parcela não esta em Aberto. Não é possível alterar Data Promessa"});
    // without a collection manager
    d.script.Messages.clear();
    Db.ExecSQL("UPDATE TT_CFG SET COB_FIL_GERENTE = NULL, COB_COD_GERENTE = NULL");
    QTest::keyClick(tela->grdParcelas, Qt::Key_Up);
    QTest::mouseClick(tela->bt_Cobranca, Qt::LeftButton);
    EXPECT_EQ(Textos(), QStringList{"Gerente de Cobrança não cadastrado. Favor atualizar no Config em "
                                    "Outros/Ambiente/Cobrança."});
    Db.ExecSQL("UPDATE TT_CFG SET COB_FIL_GERENTE = '001', COB_COD_GERENTE = '  3'");
    // without permission 161
    d.script.Messages.clear();
    sessao.Permissoes[160] = false;
    QTest::mouseClick(tela->bt_Cobranca, Qt::LeftButton);
    EXPECT_EQ(Textos(),
              QStringList{"Usuário não tem permissão para gerar ou alterar cobrança para cliente (Cobrança "
                          "-> 161 Gerar Cobrança)."});
}

} // namespace
