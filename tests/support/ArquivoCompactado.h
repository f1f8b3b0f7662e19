#pragma once
// A writer of the program's archive files (signature "KWB" and 0xFF, version "002") for the tests
// of their reader and of the screens that extract them: entries stored or byte-predicted, with
// their CRC-32, extra blocks and header fields the reader skips.

#include <QByteArray>
#include <QtEndian>
#include <optional>
#include <vector>
#include <zlib.h>

namespace arquivo_compactado {

inline quint32 Crc(const QByteArray& b) {
    return quint32(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size())));
}

// The writer's side of the byte prediction: a set flag bit means "the byte predicted by the last
// two bytes"; a clear one is followed by the literal byte.
inline QByteArray Comprime(const QByteArray& dados) {
    std::vector<unsigned char> tabela(32768, 0x20);
    unsigned antigo = 0, novo = 0;
    QByteArray saida;
    qsizetype i = 0;
    while (i < dados.size()) {
        const qsizetype posFlags = saida.size();
        saida.append('\0');
        for (int bit = 0; bit < 8 && i < dados.size(); ++bit, ++i) {
            const unsigned indice = (antigo << 7) ^ novo;
            const auto c = static_cast<unsigned char>(dados[i]);
            if (tabela[indice] == c) {
                saida[posFlags] = char(static_cast<unsigned char>(saida[posFlags]) | (1u << bit));
            } else {
                saida.append(char(c));
                tabela[indice] = c;
            }
            antigo = novo;
            novo = c;
        }
    }
    return saida;
}

struct Entrada {
    QByteArray nome;
    quint8 metodo = 0;
    QByteArray dados; // as stored
    quint32 crc = 0;
    QByteArray versao = "002";
    std::vector<QByteArray> extras; // contents of the extra blocks
    std::optional<quint16> extraInvalido;
};

inline Entrada Nova(const QByteArray& nome, quint8 metodo, const QByteArray& dados, quint32 crc) {
    Entrada e;
    e.nome = nome;
    e.metodo = metodo;
    e.dados = dados;
    e.crc = crc;
    return e;
}

inline Entrada Armazenada(const QByteArray& nome, const QByteArray& conteudo) {
    return Nova(nome, 0, conteudo, Crc(conteudo));
}

inline Entrada Comprimida(const QByteArray& nome, const QByteArray& conteudo) {
    return Nova(nome, 1, Comprime(conteudo), Crc(conteudo));
}

template <class T> void Poe(QByteArray& b, T v) {
    char buf[sizeof(T)];
    qToLittleEndian(v, buf);
    b.append(buf, sizeof(T));
}

inline QByteArray MontaArquivo(const std::vector<Entrada>& entradas, const QByteArray& cabecalhoExtra = {}) {
    QByteArray b("KWB\xFF", 4);
    Poe<quint16>(b, quint16(cabecalhoExtra.size()));
    b += cabecalhoExtra;
    for (const Entrada& e : entradas) {
        b += QByteArray(9, 'x'); // fields the reader does not interpret
        Poe<quint8>(b, e.metodo);
        Poe<quint32>(b, quint32(e.dados.size()));
        b += QByteArray(8, 'y');
        Poe<quint32>(b, 3); // progress count
        Poe<quint32>(b, e.crc);
        Poe<quint16>(b, quint16(e.nome.size()));
        b += e.nome;
        Poe<quint8>(b, 3);
        b += "abc";
        Poe<quint8>(b, quint8(e.versao.size()));
        b += e.versao;
        for (const QByteArray& x : e.extras) {
            Poe<quint16>(b, quint16(x.size() + 2));
            b += x;
        }
        if (e.extraInvalido) Poe<quint16>(b, *e.extraInvalido);
        Poe<quint16>(b, 0);
        b += e.dados;
    }
    return b;
}

} // namespace arquivo_compactado
