/*
 * Resolves the partner or carrier key of an order through whichever search function is installed,
 * or else by checking the key against a database view. The installed functions live in one object
 * shared by the whole program.
 */
#include "order/NVUPesquisasCliente.h"

#include "platform/Query.h"

namespace {

// The key names a partner of the view.
bool Existe(TCustomConnection* Db, const QString& View, const QString& Filial, const QString& Codigo) {
    if (Filial.trimmed().isEmpty() || Codigo.trimmed().isEmpty()) return false;
    // the view comes from the two names below, never from outside
    auto q = AbreConsulta(Db,
                          {QStringLiteral("SELECT 1 FROM ") + View +
                           QStringLiteral(" PAR WHERE PAR.FILCLI = :FILCLI AND PAR.CODCLI = :CODCLI")},
                          {{QStringLiteral("FILCLI"), Filial}, {QStringLiteral("CODCLI"), Codigo}});
    return !q->IsEmpty();
}

} // namespace

TPesquisasCliente& PesquisasCliente() {
    // Created on the first call and returned by reference, so an assignment made through it is
    // seen by all later searches.
    static TPesquisasCliente p;
    return p;
}

bool LocalizaParceiroPedido(TCustomConnection* Db, QString& Filial, QString& Codigo, bool PermiteNovo) {
    // An installed search has the final word: its false is returned without trying the view.
    if (PesquisasCliente().LocalizaParceiro)
        return PesquisasCliente().LocalizaParceiro(Filial, Codigo, PermiteNovo);
    // PermiteNovo has no effect here; the key must already exist.
    return Existe(Db, QStringLiteral("TV_PAR"), Filial, Codigo);
}

bool LocalizaTransportadoraPedido(TCustomConnection* Db, QString& Filial, QString& Codigo) {
    if (PesquisasCliente().LocalizaTransportadora)
        return PesquisasCliente().LocalizaTransportadora(Filial, Codigo);
    return Existe(Db, QStringLiteral("TV_TRA"), Filial, Codigo);
}
