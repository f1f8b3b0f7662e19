#pragma once
// Plugs the fulfilment screens into the shell: the goods separation "frmSeparacaoMer" opened by
// name (the two menu actions then set its mode), the future-delivery fulfilment
// "frmEfetivaEntregaFutura", and their data modules among the start-up's.

void RegistraExpedicao();
