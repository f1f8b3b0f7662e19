// An e-mail event of the partner history through the window: re-sent with its attachments in one
// transaction (a missing archive file copied without name after one message, a failure leaving
// nothing), and its attachments opened from the private temporary folder (each one, removed when
// the screen closes) or saved into a chosen folder.

#include "TelaHistorico.h"

#include "platform/Desktop.h"
#include "support/ArquivoCompactado.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>

namespace {

using namespace arquivo_compactado;

// Builds one e-mail event of a throwaway partner straight in the tables, with its archives in a
// temporary folder, and drives the history window over it. SetUp points the configured archive
// path at that folder and swaps the desktop opener for one that only records paths, so no outside
// program starts. Each test calls Email before its own Pesquisa, because the search must already
// find the event. The results are then read from the tables, the scripted dialogs, the recorded
// paths and the disk.
class HistoricoEmail : public TelaHistorico {
  protected:
    void SetUp() override {
        TelaHistorico::SetUp();
        if (IsSkipped()) return;
        ExecutaSQL(&Db, {QStringLiteral("UPDATE TT_CFG SET PATH_ARQUIVOS = :P")}, {{"P", arquivos.path()}});
        DefineAbridorDesktop([this](const QString& arquivo) {
            abertos << arquivo;
            return true;
        });
    }
    // The opener installed in SetUp captures this fixture, so it is taken out before the base
    // tears down; otherwise a later call would reach a destroyed object.
    void TearDown() override {
        DefineAbridorDesktop(nullptr);
        TelaHistorico::TearDown();
    }
    // An e-mail of a partner of its own with its attachments: name and, when the archive exists,
    // the text of its one entry.
    void Email(const QString& codigo, const QString& sequen,
               const std::vector<std::pair<QString, std::optional<QByteArray>>>& anexos) {
        // Keys are stored padded on the left with blanks: "99301" becomes "     99301" and partner
        // "993" becomes "   993". Queries on these rows must use the padded form.
        const QString seq = sequen.rightJustified(10);
        ExecutaSQL(&Db,
                   {QStringLiteral("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, SIGNAT) VALUES ('001', :C, "
                                   "'CLIENTE DO E-MAIL', 2)")},
                   {{"C", codigo.rightJustified(6)}});
        ExecutaSQL(
            &Db,
            {QStringLiteral("INSERT INTO TT_MAI (CODFIL, SEQUEN, DATSOL, EXCLUI, MAI_TO, MAI_FR, ASSUNT, "
                            "TEXTOS, FILCLI, CODCLI, FILUSU, CODUSU, TIPMSG) VALUES ('001', :S, TIMESTAMP "
                            "'2026-12-01 10:00:00', 'F', 'cliente@exemplo.com', 'loja@exemplo.com', "
                            "'Seus documentos', 'Segue em anexo.', '001', :C, '001', '  2', 'T')")},
            {{"S", seq}, {"C", codigo.rightJustified(6)}});
        int n = 0;
        for (const auto& [nome, conteudo] : anexos) {
            // The row keeps the path with backslashes, such as MAIL\001\99301_1.cps; only the disk
            // path below turns them into slashes. The number advances for an attachment without an
            // archive too, so its row names a file that does not exist.
            const QString relativo = QStringLiteral("MAIL\\001\\%1_%2.cps").arg(sequen).arg(++n);
            ExecutaSQL(&Db,
                       {QStringLiteral(
                           "INSERT INTO TT_ANX (CODFIL, SEQMAI, NOMANX, ANEXO) VALUES ('001', :S, :N, :A)")},
                       {{"S", seq}, {"N", nome}, {"A", relativo}});
            if (!conteudo) continue;
            QDir(arquivos.path()).mkpath("MAIL/001");
            QFile f(arquivos.filePath(QString(relativo).replace('\\', '/')));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(MontaArquivo({Armazenada(nome.toUtf8(), *conteudo)}));
        }
    }
    // Asserts that the partner has exactly one event, of type MAI. The base search is called by
    // its qualified name because this overload hides it.
    void Pesquisa(const QString& codigo) {
        Abre();
        Parceiro("001", codigo);
        Tipo(14);
        TelaHistorico::Pesquisa();
        ASSERT_EQ(Coluna(dm.DimEventos, "TIPEVE"), QStringList{"MAI"});
    }
    int Conta(const QString& sql) { return Db.SelectValue(sql).toInt(); }

    QTemporaryDir arquivos, destino;
    QStringList abertos;
};

TEST_F(HistoricoEmail, ResendQueuesTheMessageAndEveryAttachmentInOneTransaction) {
    NV_REQUIRE_DB();
    Email("993", "99301", {{"nota.pdf", QByteArray("nota")}, {"boleto.pdf", std::nullopt}});
    const int mensagens = Conta("SELECT COUNT(*) FROM TT_MAI");
    Pesquisa("993");
    ASSERT_TRUE(tela->bt_EnviaMail->isEnabled());

    // a failure of the attachments' insert leaves no message either
    Db.ExecSQL("CREATE FUNCTION nv_recusa_anx() RETURNS trigger LANGUAGE plpgsql AS "
               "$$ BEGIN RAISE EXCEPTION 'anexo recusado'; END $$");
    // The trigger refuses each attachment row, so an unchanged TT_MAI count proves that the
    // message was undone together with its attachments. It must be dropped before the later
    // re-send, which has to succeed.
    Db.ExecSQL(
        "CREATE TRIGGER TG_RECUSA_ANX BEFORE INSERT ON TT_ANX FOR EACH ROW EXECUTE FUNCTION nv_recusa_anx()");
    d.script.Answers = {mrYes};
    QTest::mouseClick(tela->bt_EnviaMail, Qt::LeftButton);
    Db.ExecSQL("DROP TRIGGER TG_RECUSA_ANX ON TT_ANX");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TT_MAI"), mensagens);
    EXPECT_TRUE(Textos().join("|").contains("anexo recusado")) << Textos().join("|").toStdString();
    EXPECT_FALSE(Textos().contains("E-Mail foi Re-enviado!"));

    // answered No: nothing
    d.script.Messages.clear();
    d.script.Answers = {mrNo};
    QTest::mouseClick(tela->bt_EnviaMail, Qt::LeftButton);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TT_MAI"), mensagens);

    // re-sent: one new message of the working branch and the user, the missing file without name
    d.script.Messages.clear();
    d.script.Answers = {mrYes};
    sessao.FilialUsuario = "001";
    sessao.CodigoUsuario = "  4";
    QTest::mouseClick(tela->bt_EnviaMail, Qt::LeftButton);
    // The whole list is compared, in order, which is why the messages were cleared before the
    // click. One warning appears for the one missing archive.
    EXPECT_EQ(Textos(), (QStringList{"Tem certeza de que quer re-enviar este E-Mail?",
                                     "Arquivo em anexo não existe.", "E-Mail foi Re-enviado!"}));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TT_MAI"), mensagens + 1);
    const QString novo =
        Db.SelectValue("SELECT MAX(SEQUEN) FROM TT_MAI WHERE CODCLI = '   993' AND SEQUEN <> "
                       "'     99301'")
            .toString();
    ASSERT_FALSE(novo.isEmpty());
    EXPECT_EQ(novo.size(), 10);
    // The pieces are 001, 001, "  4", F, the subject and true for a message not yet sent. The
    // original belongs to user "  2", so "  4" shows that the session's user was written rather
    // than copied.
    EXPECT_EQ(Db.SelectValue(
                    "SELECT CODFIL || FILUSU || CODUSU || EXCLUI || ASSUNT || (DATENV IS NULL) FROM TT_MAI "
                    "WHERE SEQUEN = '" +
                    novo + "'")
                  .toString(),
              "001001  4FSeus documentostrue");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TT_ANX WHERE SEQMAI = '" + novo + "'"), 2);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TT_ANX WHERE SEQMAI = '" + novo + "' AND ANEXO IS NULL"), 1);
    // The row of the missing archive keeps its NOMANX; it is ANEXO, the path, that is null.
    EXPECT_EQ(Db.SelectValue("SELECT NOMANX FROM TT_ANX WHERE SEQMAI = '" + novo + "' AND ANEXO IS NULL")
                  .toString(),
              "boleto.pdf");
}

TEST_F(HistoricoEmail, ViewingOpensEveryAttachmentAndTheScreenRemovesThemWhenItCloses) {
    NV_REQUIRE_DB();
    Email("994", "99401",
          {{"a.txt", QByteArray("um")}, {"b.txt", QByteArray("dois")}, {"c.txt", QByteArray("tres")}});
    Pesquisa("994");
    ASSERT_TRUE(tela->bt_AnexosMail->isEnabled());
    tela->ime_VisualizaAnexo->trigger();
    ASSERT_EQ(abertos.size(), 3);
    for (const QString& a : abertos) {
        EXPECT_TRUE(QFile::exists(a)) << a.toStdString();
        EXPECT_TRUE(a.startsWith(PastaTemporaria()));
    }
    EXPECT_EQ(tela->Temporarios(), abertos);
    // Copied before closing, so that the paths can still be checked after the window has let go of
    // them.
    const QStringList vistos = abertos;
    tela->close();
    for (const QString& a : vistos)
        EXPECT_FALSE(QFile::exists(a)) << a.toStdString();

    // saved into a chosen folder: kept, none opened; cancelled: nothing
    abertos.clear();
    Pesquisa("994");
    // Replaces the folder choice, so the test needs no dialog and writes only inside its temporary
    // folder.
    tela->EscolhePasta = [this] { return destino.path(); };
    tela->ime_SalvaAnexos->trigger();
    EXPECT_TRUE(abertos.isEmpty());
    // QDir lists by name unless told otherwise, so the order of the expected list is stable.
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files), (QStringList{"a.txt", "b.txt", "c.txt"}));
    tela->close();
    EXPECT_TRUE(QFile::exists(destino.filePath("a.txt")));
}

} // namespace
