/*
 * Keeps the text key as given, but stores the checkout placeholder, blanks around it ignored, as
 * empty.
 */
#include "business/NVUNorvelObject.h"

TNorvelObject::TNorvelObject(const QString& chave) {
    TNorvelObject::SetKey(chave);
}

QString TNorvelObject::GetKey() const {
    return FKey;
}

void TNorvelObject::SetKey(const QString& chave) {
    if (chave.trimmed() == QLatin1String("CHECKOUT:ESCOLHA"))
        FKey.clear();
    else
        FKey = chave;
}
