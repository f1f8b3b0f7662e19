#pragma once
// Plugs the look-up dialogs into the start-up: their data modules and the process-wide dialog
// instances the main window creates (called once, before the main block runs).

void RegistraLookups();
// The product history's stock tab shows the balance screen's frames ("Por Natureza", "Origem
// das Reservas"); part of RegistraLookups.
void RegistraQuadrosSaldoEstoque();
