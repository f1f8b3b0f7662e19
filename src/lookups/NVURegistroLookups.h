#pragma once
// Plugs the look-up dialogs into the start-up: their data modules and the process-wide dialog
// instances the main window creates (called once, before the main block runs).

void RegistraLookups();
