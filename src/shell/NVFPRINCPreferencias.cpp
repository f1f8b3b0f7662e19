// The main window's branch configuration and per-user preferences.

#include "shell/NVFPRINC.h"

void TfrmMenu::CarregaConfiguracoesFilial() {}
bool TfrmMenu::PerfilEmitePreVenda() { return false; }
bool TfrmMenu::PerfilEmiteDAVNaoFiscal() { return false; }
bool TfrmMenu::PerfilExigePAF() { return false; }
void TfrmMenu::MontaOperacoesDisp() {}
void TfrmMenu::LeIniFile() {}
void TfrmMenu::AplicaPreferencias() {}
void TfrmMenu::GravaIniOrder() {}
void TfrmMenu::GravaIniColunas() {}
void TfrmMenu::MontaMenuColunas() {}
