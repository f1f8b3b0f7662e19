#pragma once
// The delivery types the order screen offers: the filters of the domain list for a normal
// document and for a telesales quote (with or without "Retira no Depósito").

#include <QString>

// The filter of the delivery-type list (domain 82).
QString FiltroTiposEntrega(bool Televendas, bool SepararTip3);
