/*
 * Stores the consumer-sale partner key, or reports a blank one to the collector and keeps the key
 * set before.
 */
#include "business/NVUImpostosConfiguracoes.h"

void TImpostosConfiguracoes::SetChaveParceiroVendaAoConsumidor(const QString& chave) {
    TImpostosValidacao& v =
        ExigeValidacao(FImpostosValidacao, "TImpostosConfiguracoes.SetChaveParceiroVendaAoConsumidor");
    if (chave.trimmed().isEmpty()) {
        v.AdicionaErro(QStringLiteral("É obrigatório informar a Chave de Venda ao Consumidor "
                                      "|TImpostosConfiguracoes.SetChaveParceiroVendaAoConsumidor|."));
        return;
    }
    // Stored as received: the trim above serves only the test.
    FChaveParceiroVendaAoConsumidor = chave;
}
