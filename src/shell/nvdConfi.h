#pragma once
// Data of the terminal settings screen: the price tables (all, and those the branch may use),
// the supervisor who authorises the change, the branch and the document types it offers, on the
// BDE database given.

#include "platform/Query.h"

class TdmConfigura {
  public:
    explicit TdmConfigura(TDatabase* Db);
    TdmConfigura(const TdmConfigura&) = delete;
    TdmConfigura& operator=(const TdmConfigura&) = delete;

    TwwQuery qr_TabPreco;    // every price table without a category (deactivated ones marked)
    TwwQuery qr_TabPrecoFil; // the active tables the branch :CODFIL may use
    TwwQuery qr_Usuario;     // one active user (:FILUSU, :CODUSU) with his permissions
    TwwQuery qr_Filial;      // TD_FIL of :CODFIL
    TwwQuery qr_Ope;         // the document types the branch offers (:PERMITE_OS: service orders)
};
