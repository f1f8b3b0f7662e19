#pragma once
// Plugs the partner registry into the shell: the screen "frmParceiro" opened by name, its data
// module and the pre-check's data among the start-up's modules, and the partner search's "Novo".

void RegistraParceiros();
