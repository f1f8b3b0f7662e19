#pragma once
// The program's own handling of database errors on a screen's data sets: the main window hands
// the failures of every query of the data modules and screens it makes to the database-error
// dialog, which shows them and stops the action. A screen tested with it sees a failure as the
// user of the program does.

#include "foundation/NVFMSGER.h"
#include "platform/Query.h"

#include <initializer_list>
#include <vector>

class TErrosBancoPrograma {
  public:
    explicit TErrosBancoPrograma(std::initializer_list<TDataSet*> DataSets) {
        for (TDataSet* ds : DataSets)
            if (dynamic_cast<TQuery*>(ds) || dynamic_cast<TCustomUniDataSet*>(ds)) {
                dialogo_.Conecta(ds);
                ligados_.push_back(ds);
            }
    }
    ~TErrosBancoPrograma() {
        for (TDataSet* ds : ligados_) {
            ds->OnEditError = ds->OnPostError = ds->OnDeleteError = nullptr;
            ds->OnUpdateError = nullptr;
        }
    }
    TErrosBancoPrograma(const TErrosBancoPrograma&) = delete;
    TErrosBancoPrograma& operator=(const TErrosBancoPrograma&) = delete;

  private:
    TfrmMsgDBError dialogo_;
    std::vector<TDataSet*> ligados_;
};
