#pragma once
// Plugs the fulfilment screens into the shell: the goods separation "frmSeparacaoMer" opened by
// name (the two menu actions then set its mode) and its data module among the start-up's.

void RegistraExpedicao();
