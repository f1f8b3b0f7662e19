/*
 * Finds a benefit code by position: CST "20" is entry 2 of CSTsBeneficio, so CodigosBeneficio[2]
 * is returned. Both arrays must keep the same order.
 */
#include "business/NVUImpostosEstaduais.h"

const std::array<const char*, 11> TImpostosEstaduais::CSTsBeneficio = {"00", "10", "20", "30", "40", "41",
                                                                       "50", "51", "60", "70", "90"};

QString TImpostosEstaduais::CodigoBeneficioCST(const QString& cst) const {
    for (size_t i = 0; i < CSTsBeneficio.size(); ++i)
        if (cst == QLatin1String(CSTsBeneficio[i])) return CodigosBeneficio[i];
    return QString();
}
