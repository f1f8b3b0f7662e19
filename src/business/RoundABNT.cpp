/*
 * Rounds the absolute value, scaled by a power of ten in long double, and then restores the sign.
 */
#include "business/RoundABNT.h"

#include <cmath>

double RoundABNT(double valor, int decimais, double tolerancia) {
    if (!std::isfinite(valor) || valor == 0) return valor;
    const long double potencia = std::pow(10.0L, decimais < 0 ? 0 : decimais);
    const long double escalado = std::fabs(static_cast<long double>(valor)) * potencia;
    long double inteiro = std::floor(escalado);
    const long double descartado = escalado - inteiro;
    if (descartado > 0.5L + tolerancia)
        inteiro += 1;
    else if (descartado >= 0.5L - tolerancia && std::fmod(inteiro, 2.0L) != 0)
        inteiro += 1; // an exact half leaves the last kept digit even
    // With 2 decimals, 0.125 scales to 12.5 and stays 0.12, while 0.375 scales to 37.5 and becomes
    // 0.38.
    const double resultado = static_cast<double>(inteiro / potencia);
    return valor < 0 ? -resultado : resultado;
}
