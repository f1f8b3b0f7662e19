/*
 * Adds up sold quantities per grade item through a fixed-width text key. The helper builds the
 * key, the record's constructor cuts it at the same positions, and the list merges records whose
 * keys match.
 */
#include "business/NVUItensVendidos.h"

#include "foundation/NVUFuncoes.h"

#include <memory>

namespace {
int numeroOuZero(const QString& texto) {
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok, 10);
    return ok ? valor : 0;
}
} // namespace

QString TItensVendidosHelper::MontaChave(const QString& FILMAT, const QString& CODMAT, int CODCOR,
                                         int CODTAM) {
    // For "1", "123", 4 and 5 this gives "001  123    4    5".
    return PreencheEsquerda(FILMAT, QLatin1Char('0'), 3) + PreencheEsquerda(CODMAT, QLatin1Char(' '), 5) +
           PreencheEsquerda(QString::number(CODCOR), QLatin1Char(' '), 5) +
           PreencheEsquerda(QString::number(CODTAM), QLatin1Char(' '), 5);
}

TItensVendidos::TItensVendidos(const QString& chave) : TNorvelObject(chave) {
    // The widths must match MontaChave; a value longer than its field shifts every part after it.
    // CODMAT keeps its padding blanks.
    FILMAT = chave.mid(0, 3);
    CODMAT = chave.mid(3, 5);
    CODCOR = numeroOuZero(chave.mid(8, 5));
    CODTAM = numeroOuZero(chave.mid(13, 5));
}

TItensVendidos* TItensVendidosList::Acumula(TItensVendidos* registro) {
    if (!registro) return nullptr;
    std::unique_ptr<TItensVendidos> novo(registro);
    if (TItensVendidos* listado = Localiza(novo->GetKey())) {
        listado->Quantidade += novo->Quantidade;
        return listado;
    }
    // The record is released only after the insertion returns, so an exception there still frees
    // it. On the merge path above, leaving the function frees it.
    AdicionaComChave(novo.get(), novo->GetKey());
    return novo.release();
}

TItensVendidos* TItensVendidosList::Localiza(const QString& chave) const {
    if (!Existe(chave)) return nullptr;
    return ItemComo<TItensVendidos>(IndiceDaChave(chave));
}
