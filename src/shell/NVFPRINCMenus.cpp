// The main window's menus, toolbars and actions, the tree menu and the two layouts.

#include "shell/NVFPRINC.h"

void TfrmMenu::LeIniBarras() {}
void TfrmMenu::GravaIniBarras() {}
void TfrmMenu::LeIniLayout() {}
void TfrmMenu::GravaIniLayout() {}
void TfrmMenu::MontaArvoreMenu() {}
void TfrmMenu::AplicaPermissoesUsuario() {}
void TfrmMenu::HabilitaConsultasBI() {}
