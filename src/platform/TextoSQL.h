#pragma once
// Reading the text of a statement.

#include <QString>

#include <array>
#include <cstddef>

// Where the quoted text that opens at Sql[Inicio] ('...' with '' inside, E'...' with backslash
// escapes) ends: the index just after its closing quote, or the text's size when it is not closed.
int FimTextoCitado(const QString& Sql, int Inicio);

// What was worked out from the last long texts, found by the text's data rather than by hashing
// its kilobytes: the queries of every row of a task share one text (TStrings::Text). The copies
// kept hold their data, so a text found is never another one that took its place in memory.
template <typename T, size_t N = 8> class TRecentesPorTexto {
  public:
    const T* Procura(const QString& Texto) const {
        if (Texto.isEmpty()) return nullptr;
        for (const auto& r : recentes_)
            if (r.texto.constData() == Texto.constData() && r.texto.size() == Texto.size()) return &r.valor;
        return nullptr;
    }
    const T& Guarda(const QString& Texto, const T& Valor) {
        if (!Texto.data_ptr().isMutable()) return Valor; // data it does not own (a literal, raw data)
        auto& r = recentes_[proximo_];
        proximo_ = (proximo_ + 1) % N;
        r = {Texto, Valor};
        return r.valor;
    }

  private:
    struct TRecente {
        QString texto;
        T valor;
    };
    std::array<TRecente, N> recentes_;
    size_t proximo_ = 0;
};
