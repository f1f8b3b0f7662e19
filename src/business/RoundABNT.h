#pragma once
// Rounding of the tax calculations by the ABNT rule (NBR 5891).

// Rounds to the given number of decimal places: a discarded part below one half goes down, above one half
// goes up, and exactly one half (within the tolerance, which also absorbs binary noise) leaves an even last
// digit. Negative values round as their absolute value.
double RoundABNT(double valor, int decimais, double tolerancia = 0.00001);
