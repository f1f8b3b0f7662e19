#pragma once
// Permission sets of the partner tests.
#include "foundation/NVUFNGERUsuario.h"

#include <initializer_list>

inline TPermissoes permissoes(std::initializer_list<int> numeros) {
    TPermissoes p{};
    for (int n : numeros)
        p[size_t(n - 1)] = true;
    return p;
}
