#pragma once
// The copies each line keeps of its values as last written (OLD_VLRITE2, OLD_VLRCUS, OLD_TAXDES,
// OLD_ORDITE, OLD_FLGEST): the save writes again only the lines that differ from them and brings
// them up to date as it writes. A save that fails is undone whole, these copies included, so
// that the retry decides as the first attempt did.

#include <QVariant>
#include <map>
#include <vector>

class TfrmOrder;

struct TValoresGravados {
    std::map<int, std::vector<QVariant>> Linhas; // NUMITE: the copies in the order above
};

TValoresGravados GuardaValoresGravados(TfrmOrder& f);
void RestauraValoresGravados(TfrmOrder& f, const TValoresGravados& Valores);
