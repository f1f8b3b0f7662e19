#pragma once
// Plugs the order screen into the program: its data module joins the start-up's creation
// sequence and the screen opens by name ("frmorder") from the main window. The program calls
// RegistraTelasPedido once at start; the shell never includes the order's headers.

void RegistraTelasPedido();
// The two halves: the screen alone (tests bring their own data module) and the data module.
void RegistraTelaPedido();
void RegistraModuloPedido();
// The search dialogs the screen's operations open (order/NVUBuscasPedido.h).
void RegistraBuscasPedido();
// The look-up dialogs the item entry calls: the grade search's multiple choice and the
// permission prompt.
void RegistraDialogosItens();
// The dialogs and the print of the save (order/NVUDialogosGravacao.h).
void RegistraDialogosGravacao();
// The profitability dialog and the plans of a product (order/NVUDialogosLucratividade.h).
void RegistraDialogosLucratividade();
// The services check list and the additional services' suggestion (order/NVUDialogoServicos.h,
// order/NVUSugestaoSrvAdicionais.h).
void RegistraDialogosServicos();
// The periphery's gift-list search and prescription register (order/NVUDialogosPeriferia.h).
void RegistraDialogosPeriferia();
// The kit detail, the dispensing status window and the tinting-order print
// (NVURegistroComponentes.cpp).
void RegistraDialogosComponentes();
// Once the main window shows: as soon as the session is open and no dialog is up, while the
// user looks at the window, the session's connection is readied for the first DAV
// (TdmOrder::AqueceConsultas), without holding the window up.
void AgendaPreparoPedido();
