#pragma once
// What the partner tests share: reading a field, opening a data set of the partner data module
// for one partner, a form that records where the save points the user, and a suite over the
// partner data module.
#include "Permissoes.h"
#include "partners/NVUGravaCliente.h"
#include "shell/NVUSessao.h"
#include "platform/Query.h"
#include "support/TestDb.h"

#include <QStringList>

inline TField* campo(TDataSet& ds, const char* nome) {
    return ds.FieldByName(QString::fromLatin1(nome));
}

inline void abre(TQuery& q, const QString& fil, const QString& cod) {
    q.Close();
    q.ParamByName(QStringLiteral("FILCLI"))->SetAsString(fil);
    q.ParamByName(QStringLiteral("CODCLI"))->SetAsString(cod);
    q.Open();
}

class FormFalso : public IFormularioGravacao {
  public:
    TEstadoGravacao estado;
    QStringList mostrados;
    TEstadoGravacao LeEstado() override { return estado; }
    void MostraControle(const QString& p, const QString& c) override {
        mostrados << (c.isEmpty() ? p : p + QLatin1Char('/') + c);
    }
    void LayoutNomes(bool) override {}
    void AposGravar() override {}
};

// A database suite over the partner data module with the configuration row open.
// The session is a registry clerk's: it may write partners (permission 001).
class ParceiroDbTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        sessaoAnterior_ = Sessao;
        sessao_.Permissoes = permissoes({1});
        Sessao = &sessao_;
        dm = std::make_unique<TdmParceiro>(&Db);
        dm->Cfg.Open();
    }
    void TearDown() override {
        if (Sessao == &sessao_) Sessao = sessaoAnterior_;
        DbTest::TearDown();
    }
    std::unique_ptr<TdmParceiro> dm;

  private:
    TSessao sessao_;
    TSessao* sessaoAnterior_ = nullptr;
};
