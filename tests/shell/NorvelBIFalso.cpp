// A stand-in for the business-intelligence library: it reports the version in NV_BI_VERSAO
// (3 when unset) and records every call, which the tests read through "RegistroChamadas".

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// The log lives inside the library, so each handle a test opens on the loaded library reads the
// same text; it grows until LimpaRegistro empties it.
std::string registro;
bool conectado = false;
void anota(const std::string& linha) {
    registro += linha;
    registro += '\n';
}
std::string texto(const char* s) {
    return s ? s : "";
}
} // namespace

extern "C" {

__attribute__((visibility("default"))) int ObtemVersao() {
    const char* v = std::getenv("NV_BI_VERSAO");
    // An empty variable counts as unset and gives 3; text that is not a number gives 0, because
    // atoi reports no error.
    return v && *v ? std::atoi(v) : 3;
}
__attribute__((visibility("default"))) void PrepareAmbiente() {
    // Dropping the flag makes Connected() answer false until the next Connect.
    conectado = false;
    anota("PrepareAmbiente");
}
// The caller provides the buffer: 12 characters and the terminator need at least 13 bytes.
__attribute__((visibility("default"))) void ObtemFileIni(char* nome) {
    std::strcpy(nome, "NorvelBI.ini");
}
__attribute__((visibility("default"))) void Connect(const char* modulo, const char* alias,
                                                    const char* servidor, const char* usuario,
                                                    const char* usuarioBanco, const char* senha,
                                                    unsigned char tipo) {
    // A password is logged only as "***", or as nothing when empty, so a test can tell that one
    // arrived. The type goes through to_string, which writes 0 as the digit "0" and not as a raw
    // byte.
    anota("Connect|" + texto(modulo) + "|" + texto(alias) + "|" + texto(servidor) + "|" + texto(usuario) +
          "|" + texto(usuarioBanco) + "|" + (texto(senha).empty() ? "" : "***") + "|" + std::to_string(tipo));
    conectado = true;
}
__attribute__((visibility("default"))) bool Connected() {
    return conectado;
}
// The four unnamed numbers are accepted to keep the signature but are left out of the log line.
__attribute__((visibility("default"))) void MenuClick(const char* arquivo, const char* titulo, int opcoes,
                                                      int, int, int, int) {
    anota("MenuClick|" + texto(arquivo) + "|" + texto(titulo) + "|" + std::to_string(opcoes));
}
__attribute__((visibility("default"))) void AbrirConfiguracoes() {
    anota("AbrirConfiguracoes");
}
__attribute__((visibility("default"))) void SobreNorvelBI() {
    anota("SobreNorvelBI");
}
__attribute__((visibility("default"))) void SetNomeProduto(const char* nome) {
    anota("SetNomeProduto|" + texto(nome));
}
__attribute__((visibility("default"))) void Disconnect() {
    anota("Disconnect");
}
// The pointer refers to the live string: the next recorded call or LimpaRegistro may invalidate
// it, so callers copy the text at once.
__attribute__((visibility("default"))) const char* RegistroChamadas() {
    return registro.c_str();
}
__attribute__((visibility("default"))) void LimpaRegistro() {
    registro.clear();
}
}
