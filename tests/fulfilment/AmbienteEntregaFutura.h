#pragma once
// What the future-delivery tests need: the separation's environment on a fresh copy of the
// demonstration database for every test (each one splits the same items of sale 1/361) and the
// fulfilment's data module on it.

#include "AmbienteSeparacao.h"

#include "fulfilment/nvdeffut.h"

class AmbienteEntregaFutura : public AmbienteSeparacao {
  protected:
    void SetUp() override {
        if (TestDbConfig::Get().available) {
            delete database_;
            database_ = new TestDatabase();
        }
        AmbienteSeparacao::SetUp();
        if (IsSkipped()) return;
        dm = std::make_unique<TdmEfetivaEntregaFutura>(&Db);
    }
    std::unique_ptr<TdmEfetivaEntregaFutura> dm;
};
