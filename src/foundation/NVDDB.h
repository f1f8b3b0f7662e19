#pragma once
// The shared data module: the program's one UniDAC connection `Db` and its scratch query.

#include "foundation/NVUFuncoesBanco.h"
#include "platform/Query.h"

class TdmGeral {
  public:
    TdmGeral();
    ~TdmGeral();
    TdmGeral(const TdmGeral&) = delete;
    TdmGeral& operator=(const TdmGeral&) = delete;

    TUniConnection Db;
    TUniQuery qrGeral;
    // The house template of an editable UniDAC data set (not used at run time).
    TUniQuery qr_Modelo;
    TDataSource ds_Modelo;
    TUniUpdateSQL up_Modelo;

    // (Re)opens Db on the server of the given kind; raises on an unknown kind or a failed connect.
    void Conecta(std::uint8_t tipoBanco, const QString& servidor, const QString& banco,
                 const QString& usuario, const QString& senha, const QString& porta);
};

extern TdmGeral* dmGeral;
