/*
 * Holds fixed lists that other code reads by position or searches by code. The three partner lists
 * belong together: one index selects the table, its code and its caption.
 */
#pragma once
// The system's shared constant tables.

#include <QString>
#include <array>

// The pseudo-state of foreign addresses.
inline const QString NomeExterior = QStringLiteral("EXTERIOR");
// Not among the UFs below, so a check against that list must treat it separately.
inline const QString UFExterior = QStringLiteral("EX");

// The 27 Brazilian state codes.
inline constexpr std::array<const char*, 27> UFs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                                    "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                                    "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// The partner's sub-tables: table, four-character code and caption (parallel lists).
inline constexpr int TotalTabelasParceiro = 11;
// Index 1, for example, is "TT_CLIXFIL", "CFIL" and "Dados FTP Fornecedor". A new table needs an
// entry at the same place in all three lists and a higher total; a missing entry would be a null
// pointer.
inline constexpr std::array<const char*, TotalTabelasParceiro> TabelasParceiro = {
    "TT_CLI", "TT_CLIXFIL", "TT_CBP", "TT_CON", "TT_DESXCLI", "TT_END",
    "TT_LIM", "TT_LIMXFIL", "TT_SPC", "TT_RFC", "TT_VEI"};
// Padded with spaces to four characters, so "CLI" does not equal "CLI ".
inline constexpr std::array<const char*, TotalTabelasParceiro> CodigosTabelasParceiro = {
    "CLI ", "CFIL", "CBP ", "CON ", "DSC ", "EDE ", "LIM ", "LXF ", "SPC ", "TRFC", "VEI "};
inline constexpr std::array<const char*, TotalTabelasParceiro> DescricoesTabelasParceiro = {
    "Clientes ",  "Dados FTP Fornecedor", "Ct. Bancária Cliente ", "Contatos ",      "Desconto por Cliente ",
    "Endereços ", "Limite C/C ",          "TT_LIMXFIL ",           "Pessoa Física ", "Referências Crédito",
    "Veículos "};

// Validation rules of the database: code and message.
struct TDBRegrasValidacao {
    const char* Codigo;
    const char* Mensagem;
};
inline constexpr std::array<TDBRegrasValidacao, 3> RegrasValidacao = {{
    {"RV-00001", "Guarda autorizada não pode ser alterada, apenas cancelada."},
    {"RV-00002", "Guarda inutilizada não pode ser alterada."},
    {"RV-00003", "Somente NFC-e em contingência (campo GUA_DATCON preenchido) pode ter o status alterado de "
                 "\"Erro\" para \"Inoperante\"."},
}};
