#include "order/NVURegrasAutorizacao.h"

#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUFuncoes.h"

#include <algorithm>

namespace RegrasAutorizacao {

bool CodigoDoPlano(int TIPAUT) {
    static const int codigos[] = {3, 4, 5, 9, 10, 11, 14, 73};
    return std::find(std::begin(codigos), std::end(codigos), TIPAUT) != std::end(codigos);
}

bool CodigoDeDesconto(int TIPAUT) {
    return TIPAUT == 2 || TIPAUT == 6 || TIPAUT == 7 || TIPAUT == 78;
}

bool DescontoNoLimite(double SUPMAX, double TAXDES) {
    return SUPMAX == 0 || ArredondaDecimais(-TAXDES, 4) <= ArredondaDecimais(SUPMAX, 4);
}

bool Libera(const TUsuarioAutorizacao& s, bool Mestre, int TIPAUT, double TAXDES, const QString& Aprova,
            bool& NoLimite) {
    if (Mestre) return true;
    if (CodigoDeDesconto(TIPAUT)) NoLimite = DescontoNoLimite(s.SUPMAX, TAXDES);
    if (CodigoDoPlano(TIPAUT)) return s.Permissao(213);
    switch (TIPAUT) {
    case 1:
        return s.Permissao(255);
    case 2:
        return s.Permissao(237) && NoLimite;
    case 6:
        return NoLimite;
    case 7:
        return s.Permissao(151) && NoLimite;
    case 78:
        return s.Permissao(424) && NoLimite;
    case 8:
        return s.Permissao(169);
    case 12:
    case 15:
        return s.Permissao(31) && Aprova != QLatin1String("E");
    case 16:
        return s.Permissao(124);
    case 17:
        return s.NIVUSU == 0;
    case 18:
        return s.NIVUSU == 0 || s.NIVUSU == 1;
    case 31:
        return s.Permissao(265);
    case 71:
        return s.Permissao(251);
    case 72:
        return s.Permissao(333);
    case 93:
        return s.Permissao(391);
    case 13:
    case 67:
    case 69:
    case 70:
    case 101:
    case 102:
    case 103:
    case 104:
        return true;
    default: // 53 (reprint only) and codes without a rule: only the master user
        return false;
    }
}

bool AceitaSupervisor(const TUsuarioAutorizacao& u, bool Mestre, const QList<int>& Codigos) {
    if (Mestre || u.Permissao(25)) return true;
    if (!u.Permissao(169)) return false;
    static const QList<int> cobertos{2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 16};
    return std::all_of(Codigos.begin(), Codigos.end(), [](int c) { return cobertos.contains(c); });
}

bool SenhaConfere(const TUsuarioAutorizacao& u, const QString& Senha) {
    const QString senha = Senha.trimmed();
    if (senha.isEmpty()) return false;
    if (!u.CSENHA.isEmpty()) {
        TMD5Digest d;
        MD5Texto(senha, d);
        return MD5ParaHexa(d).toUpper() == u.CSENHA.trimmed().toUpper();
    }
    if (u.SENHA1.isEmpty() || u.SENHA2.isEmpty()) return false;
    try {
        return CodificaSenha(u.FILUSU, u.CODUSU.trimmed(), 1, senha) == u.SENHA1.trimmed() &&
               CodificaSenha(u.FILUSU, u.CODUSU.trimmed(), 2, senha) == u.SENHA2.trimmed();
    } catch (const std::exception&) {
        return false; // a code that is not a number has no older digest
    }
}

} // namespace RegrasAutorizacao
