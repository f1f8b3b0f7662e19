#pragma once
// Federal data of a product: IPI, PIS, COFINS, income tax and CSLL.

#include "foundation/NVUEnumeradores.h"

#include <QString>

class TImpostosFederais {
  public:
    // 1 + the IPI rate: divides a price that includes IPI.
    double FatorIPI() const { return 1 + AliquotaIPI / 100; }

    bool IsentoPIS = false;
    bool SubstituicaoFederal = false;
    bool RetemCOFINS = true;
    double AliquotaIPI = 0;
    double AliquotaIR = 0;
    QString SituacaoIPI;
    QString SituacaoPIS; // source of the PIS and COFINS CSTs
    double ValorPISUnidade = 0;
    double ValorCOFINSUnidade = 0;
    double AliquotaPIS = 0;
    double AliquotaCOFINS = 0;
    double AliquotaPISImportacao = 0;
    double AliquotaCOFINSImportacao = 0;
    TEnumTipoMPB TipoMPB = TEnumTipoMPB::Nenhum;
    double PercentualCSLL = 0;
    int CodigoEnquadramentoIPI = 0;
    bool ExcluiICMSBasePISCOFINS = false;
    bool IPIIncluidoNoPreco = true;
};
