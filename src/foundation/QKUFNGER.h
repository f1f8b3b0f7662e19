#pragma once
// The release and build texts of the general functions, and the helpers shared with NVUFuncoes
// (`IIf` for integers, texts, numbers and variants, `IncluiBarra`).

#include "foundation/NVUFuncoes.h"

int NumeroRelease();
// "r4", or "4" without the prefix.
QString VersaoRelease(int Ignorado = 0, bool SemPrefixo = false);
QString VersaoBuild();
