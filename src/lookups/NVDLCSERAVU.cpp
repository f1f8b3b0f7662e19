/*
 * Opens the search of stand-alone additional services and the customer named in its filter. The
 * two queries are independent of each other and take their connection at each opening.
 */
#include "lookups/NVDLCSERAVU.h"

#include "foundation/NVUFNGER.h"
#include "lookups/NVDLCSAV.h"

TdmConsultaServicosAdicionaisAvulsos* dmConsultaServicosAdicionaisAvulsos = nullptr;

TdmConsultaServicosAdicionaisAvulsos::TdmConsultaServicosAdicionaisAvulsos(TCustomConnection* Db) : db_(Db) {
    qrDin_ConsultaSERAVU.Name = QStringLiteral("qrDin_ConsultaSERAVU");
    qr_Cliente.Name = QStringLiteral("qr_Cliente");
}

TdmConsultaServicosAdicionaisAvulsos::~TdmConsultaServicosAdicionaisAvulsos() {
    if (dmConsultaServicosAdicionaisAvulsos == this) dmConsultaServicosAdicionaisAvulsos = nullptr;
}

TCustomConnection* TdmConsultaServicosAdicionaisAvulsos::Conexao() const {
    return ConexaoUniDAC(db_);
}

void TdmConsultaServicosAdicionaisAvulsos::AbrePesquisa(const TComandoSQL& Comando) {
    qrDin_ConsultaSERAVU.Close();
    qrDin_ConsultaSERAVU.SetConnection(Conexao());
    Comando.AplicaEm(qrDin_ConsultaSERAVU);
    qrDin_ConsultaSERAVU.Open();
    // The format is set again after each opening, on the field of the new result, and is skipped
    // when the caller's statement has no VALSAD.
    if (TField* f = qrDin_ConsultaSERAVU.FindField(QStringLiteral("VALSAD"))) FormataCampoNumerico(f, 12, 2);
}

// The shared function supplies the statement on the first call, as the constructor gives
// qr_Cliente only a name.
void TdmConsultaServicosAdicionaisAvulsos::AbreCliente(const QString& Filial, const QString& Codigo) {
    AbreClienteFiltro(qr_Cliente, Conexao(), Filial, Codigo);
}

void TdmConsultaServicosAdicionaisAvulsos::Fecha() {
    qrDin_ConsultaSERAVU.Close();
    qr_Cliente.Close();
}
