// The main window's session: the login loop and post-login set-up, the user change, the idle
// time-out and the saving of the session.

#include "shell/NVFPRINC.h"

bool TfrmMenu::ExecutaLogin() { return false; }
void TfrmMenu::ReabreTela(const QString&, const QString&) {}
void TfrmMenu::SalvaSessao() {}
void TfrmMenu::ArmaTempoOcioso() {}
void TfrmMenu::TrocadeUsuarioClick() {}
void TfrmMenu::acFecharExecute() {}
void TfrmMenu::tmLiberaSessaoTimer() {}
