#pragma once
// Plugs the supplier-tax update into the program: its data module joins the start-up's creation
// sequence and its window can be opened by name.

void RegistraTelasAtualizacaoImpostos();
