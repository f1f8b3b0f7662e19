/*
 * Drives the message boxes and the log writers with scripted answers, temporary folders and a
 * controllable clock, then compares the log files byte for byte. Mensagem shows a box and, for
 * kind 0, also appends to the error log, where the same cut text goes. The daily logs are separate
 * and live in year, month and day folders. Failures differ by route: GravaLogErro raises, while
 * Mensagem and the daily writers carry on.
 */
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "platform/Dialogs.h"
#include "PastasTeste.h"

#include <gtest/gtest.h>

TEST(Mensagens, KindsChooseIconAndButtonsAndOnlyErrorsAreLogged) {
    PastasTeste pastas;
    struct Caso {
        int tipo;
        TMsgDlgType icone;
        int botoes;
        int resposta;
    } casos[] = {
        {0, TMsgDlgType::mtError, mbOK, mrOk},
        {1, TMsgDlgType::mtWarning, mbOK, mrOk},
        {2, TMsgDlgType::mtInformation, mbOK, mrOk},
        {3, TMsgDlgType::mtConfirmation, mbYes | mbNo, mrNo},
        {4, TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, mrCancel},
        {5, TMsgDlgType::mtConfirmation, mbOK | mbCancel, mrOk},
        {7, TMsgDlgType::mtError, mbOK, mrOk},
        {-1, TMsgDlgType::mtError, mbOK, mrOk},
    };
    // A fresh dialog script in each round keeps the message count at one. Kinds 7 and -1 fall back
    // to the error icon with OK.
    for (const Caso& c : casos) {
        TScopedDialogs dialogos;
        dialogos.script.Answers = {c.resposta};
        EXPECT_EQ(Mensagem("Texto", "Título", c.tipo), c.resposta) << c.tipo;
        ASSERT_EQ(dialogos.script.Messages.size(), 1u);
        EXPECT_EQ(dialogos.script.Messages[0].type, c.icone) << c.tipo;
        EXPECT_EQ(dialogos.script.Messages[0].buttons, c.botoes) << c.tipo;
        EXPECT_EQ(dialogos.script.Messages[0].title, "Título");
    }
    // one entry, from the kind 0 alone
    EXPECT_EQ(PastasTeste::Le(ArquivoLogErro()), "\r\n05/03/2026 14:07:09-Título-\r\nTexto\r\n");
    EXPECT_EQ(ArquivoLogErro(), pastas.temp + "NVORDER.LOG");
}

TEST(Mensagens, LongTextsAreCutTo4096CharactersShownAndLogged) {
    PastasTeste pastas;
    TScopedDialogs dialogos;
    const QString longo = QString(4096, 'a') + QString(904, 'b');
    // Of the 5000 characters the 904 b's are lost in both places. The technical detail reaches the
    // log heading but not the box.
    Mensagem(longo, "Erro", 0, "detalhe técnico");
    EXPECT_EQ(dialogos.script.Messages.at(0).text, QString(4096, 'a'));
    EXPECT_EQ(PastasTeste::Le(ArquivoLogErro()),
              ("\r\n05/03/2026 14:07:09-Erro-detalhe técnico\r\n" + QString(4096, 'a') + "\r\n").toUtf8());
}

TEST(Mensagens, ErrorLogAppendsEntriesAndRaisesOnlyWhenCalledDirectly) {
    PastasTeste pastas;
    TScopedDialogs dialogos;
    GravaLogErro("primeira", "T1", "D1");
    pastas.relogio.Advance(1000);
    // Joins both texts with bare carriage returns and shows them as a kind 0 message, hence the
    // title "Erro" and the second log entry, one second later.
    MensagemErroOriginal("Não foi possível gravar.", "ORA-00001: unique constraint");
    EXPECT_EQ(dialogos.script.Messages.at(0).text,
              "Não foi possível gravar.\r\r*** Mensagem original:\rORA-00001: unique constraint");
    EXPECT_EQ(dialogos.script.Messages.at(0).title, "Erro");
    EXPECT_EQ(
        PastasTeste::Le(ArquivoLogErro()),
        QString(
            "\r\n05/03/2026 14:07:09-T1-D1\r\nprimeira\r\n"
            "\r\n05/03/2026 14:07:10-Erro-\r\nNão foi possível gravar.\r\r*** Mensagem original:\rORA-00001: "
            "unique constraint\r\n")
            .toUtf8());

    // the log folder cannot be had: a direct write raises, the message box still answers
    PastasTeste::Grava(pastas.raiz.path() + "/arquivo", "x");
    // The path runs through a regular file, so the folder cannot be created.
    DefinePastaTemporaria(pastas.raiz.path() + "/arquivo/tmp");
    EXPECT_THROW(GravaLogErro("x", "y", "z"), Exception);
    dialogos.script.Answers = {mrOk};
    EXPECT_EQ(Mensagem("sem log", "Erro", 0), mrOk);
}

TEST(Mensagens, DailyLogCreatesTheDayFoldersAndAppends) {
    PastasTeste pastas;
    const QString dia = pastas.exe + "Logs/2026/03/05/";
    EXPECT_EQ(NomeArquivoLog(), "NVORDER.log");
    EXPECT_EQ(PastaDoDia("/base/Logs/"), "/base/Logs/2026/03/05/");

    GravaLogDiario("nada", false);
    // With the flag off not even the Logs folder is created.
    EXPECT_FALSE(QDir(pastas.exe + "Logs").exists());

    GravaLogDiario("requisição", true);
    // 61 seconds take the clock from 14:07:09 to 14:08:10, and the second entry is appended to the
    // same day's file.
    pastas.relogio.Advance(61000);
    GravaLogDiario("resposta", true);
    EXPECT_EQ(
        PastasTeste::Le(dia + "NVORDER.log"),
        QString("\r\n05/03/2026 14:07:09\r\nrequisição\r\n\r\n05/03/2026 14:08:10\r\nresposta\r\n").toUtf8());

    GravaLogArquivo("Campanha.log", "outro arquivo", true);
    EXPECT_EQ(PastasTeste::Le(dia + "Campanha.log"), "\r\n05/03/2026 14:08:10\r\noutro arquivo\r\n");

    // the next day has its own folder
    pastas.relogio.Advance(24 * 3600 * 1000);
    GravaLogDiario("amanhã", true);
    EXPECT_TRUE(QFile::exists(pastas.exe + "Logs/2026/03/06/NVORDER.log"));

    // the base folder is a setting, created on demand
    SetLogBaseDir(pastas.raiz.path() + "/outra");
    // With false the path has no day folders, and asking for it is enough to create the folder on
    // disk.
    EXPECT_EQ(PastaLogs("Middleware", false), pastas.raiz.path() + "/outra/Logs/Middleware/");
    EXPECT_TRUE(QDir(pastas.raiz.path() + "/outra/Logs/Middleware").exists());
}

TEST(Mensagens, AnUnwritableDailyLogIsLostSilently) {
    PastasTeste pastas;
    PastasTeste::Grava(pastas.raiz.path() + "/arquivo", "x");
    SetLogBaseDir(pastas.raiz.path() + "/arquivo"); // a file where the folder should be
    EXPECT_NO_THROW(GravaLogDiario("perdida", true));
    EXPECT_NO_THROW(GravaLogArquivo("x.log", "perdida", true));
    // The file that blocks the folder must come through untouched, not overwritten by the log.
    EXPECT_EQ(PastasTeste::Le(pastas.raiz.path() + "/arquivo"), "x");
}
