#pragma once
// What the look-up screen tests share: the offscreen application, a database of their own on
// the connection "Db" with the domain look-ups on it, a private temporary folder (where the
// per-user ini file goes), a session of the user VENDEDOR at branch 001 and scripted dialogs.

#include "support/GuiApp.h"
#include "support/TestDb.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"

#include <QDialog>
#include <QTemporaryDir>
#include <functional>

class TelaLookup : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        EnsureApp();
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        DefinePastaTemporaria(pasta.path() + "/");
        database_->Configure(uni);
        uni.Connect();
        dominioAnterior = dmDominio;
        dmDominio = &dominio;
        sessaoAnterior = Sessao;
        sessao.ApelidoUsuario = "VENDEDOR";
        sessao.FilialAtual = "001";
        Sessao = &sessao;
    }
    void TearDown() override {
        Sessao = sessaoAnterior;
        dmDominio = dominioAnterior;
        DefinePastaTemporaria(QString());
    }
    // Answers the modal windows of type T with the action (others with Outra, when given); the
    // window's result is what the action left.
    template <class T>
    void Responde(const std::function<void(T*)>& Acao, const std::function<void(QDialog*)>& Outra = nullptr) {
        d.script.OnModal = [Acao, Outra](QDialog* dlg) {
            dlg->setResult(QDialog::Rejected);
            if (auto* f = dynamic_cast<T*>(dlg))
                Acao(f);
            else if (Outra)
                Outra(dlg);
            return dlg->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        };
    }

    QTemporaryDir pasta;
    TUniConnection uni{"Db"};
    TdmDominio dominio{&uni};
    TdmDominio* dominioAnterior = nullptr;
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    TScopedDialogs d;
};
