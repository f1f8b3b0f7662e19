#pragma once
// The domain enumerations the tax model holds, as one-byte ordinals in the shape of the system's
// enumeration unit: the ordinal is what the engines test ("nature type 8" is TEnumTipoNatureza::S).

#include <cstdint>

// Operation nature type (TIPNAT): "P", "C", "D", "M", "E", "N", "A", "F", "S", "V", "R", "J", "B", "O",
// "I", any other.
enum class TEnumTipoNatureza : std::uint8_t { P, C, D, M, E, N, A, F, S, V, R, J, B, O, I, Outro };

// Delivery type (TIPENT).
enum class TEnumTipoEntrega : std::uint8_t {
    ClienteLeva,       // 0
    EntregaDireta,     // 1
    LojaEntrega,       // 2
    RetiraDeposito,    // 3
    EmOutraLoja,       // 4
    EntregaFutura,     // 5
    ApenasOrcamento,   // 6
    VendaSobEncomenda, // 7
    Tipo9              // 9
};

// ICMS taxation type (ICMTIP): none, then the codes "0" taxed, "1" not taxed (CST 41), "2" exempt
// (CST 40), "3" substitution (ST), "4" exempt in internal operations only.
enum class TEnumTipoTributacao : std::uint8_t { Nenhum, Tipo0, Tipo1, Tipo2, Tipo3, Tipo4 };

// Partner person type (CLI_FLGTIP): none, then the codes 1..5.
enum class TEnumTipoPessoa : std::uint8_t { Nenhum, Tipo1, Tipo2, Tipo3, Tipo4, Tipo5 };

// Partner document type (CLI_TIPDOC).
enum class TEnumTipoDocumento : std::uint8_t { Outro, IE };

// Partner entity type (DETTIP).
enum class TEnumTipoEntidade : std::uint8_t { E, F, M, O, Outro };

// Special regime (IUF_REGESP, DFIL_REGESP): 0, 1.
enum class TEnumRegimeEspecial : std::uint8_t { Nao, Sim };

// Simples taxation of the branch (TRISIM).
enum class TEnumTributacaoSimples : std::uint8_t { Nenhum, N, O, S };

// Trade type of the branch (TIPCOM): "V" (or any other), "A".
enum class TEnumTipoComercio : std::uint8_t { Varejo, Atacado };

// Product origin (ORIPRO): the ordinal is the code; 1, 2 and 3 mark imported goods.
enum class TEnumOrigemProduto : std::uint8_t {
    Nenhum,
    Origem1,
    Origem2,
    Origem3,
    Origem4,
    Origem5,
    Origem6,
    Origem7,
    Origem8
};

// Tax substitution calculation (IUF_CALSUB).
enum class TEnumCalculoSubstituicao : std::uint8_t { Outro, D };

// ICMS reduction flag (IUF_FLGRED); any other code is C.
enum class TEnumTipoReducao : std::uint8_t { J, E, C, R };

// Where the consumer reduction applies (IRE_APLCON).
enum class TEnumAplicacaoReducao : std::uint8_t { F, D, O, Outro };

// Product column TIPMPB.
enum class TEnumTipoMPB : std::uint8_t { Nenhum, C, U, D, M, O, N, R, S, T, E, A };
