#include "shell/NVUSessao.h"

// The session of the running program: created at start-up by AlocaSessao, read by every layer
// above the shell (data modules and rules included, so it lives in the library without widgets).
TSessao* Sessao = nullptr;

bool SessaoPermite(int Numero) {
    return Sessao && Numero >= 1 && Numero <= int(Sessao->Permissoes.size()) &&
           Sessao->Permissoes[Numero - 1];
}
