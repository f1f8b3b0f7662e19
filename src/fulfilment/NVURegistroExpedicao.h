#pragma once
// Plugs the fulfilment screens into the shell: the goods separation "frmSeparacaoMer" opened by
// name (the two menu actions then set its mode), the future-delivery fulfilment
// "frmEfetivaEntregaFutura", the online-store sales control "frmVendasECommerce", the
// marketing-integration flags "frmIntegracaoRDSM", and their data modules among the start-up's.

void RegistraExpedicao();
