#pragma once
// Every statement the program's connections send, with its values as the server receives them:
// the benchmarks capture a step's statements and replay them on a bare connection. A value marked
// secret (TParam::Secreto: a password or its digest) arrives masked, never as it was sent.

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class TCustomConnection;

struct TEnvioRastreado {
    const TCustomConnection* Conexao = nullptr;
    QString Sql; // with $n markers
    std::vector<QByteArray> Valores;
    std::vector<char> Nulos;
    std::vector<unsigned> Tipos;
    std::vector<int> Formatos;
};

// The function that sees every statement sent (none: nothing is captured). One for the program.
void DefineRastroEnvios(std::function<void(const TEnvioRastreado&)> Rastro);
