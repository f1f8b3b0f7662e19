#pragma once
// The database user and password a workstation keeps, enciphered, in "db_conn_norvel.key" in
// the executable's folder, so that users log in with their system name and password only.

#include <QString>

struct TDadosConexao {
    bool Encontrado = false;
    QString Usuario;
    QString Senha;
};

class TAutenticacaoDB {
  public:
    TAutenticacaoDB() = delete;
    static QString NomeArquivo();
    // The saved user and password; a missing, blank, undecipherable or foreign file reads as
    // not found. Raises only when the file exists and cannot be read.
    static TDadosConexao Carrega();
    // Replaces the file (readable by its owner alone); raises when it cannot be written.
    static void Grava(const QString& Usuario, const QString& Senha);
    // Whether the login shows its database-authentication group: the argument itself.
    static bool MostraAutenticacao(bool Mostra) { return Mostra; }
};
