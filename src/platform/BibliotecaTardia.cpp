#include "platform/BibliotecaTardia.h"
#include "platform/Http.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <thread>
#include <unistd.h>

std::string CaminhoModulo(const std::string& Executavel, const char* Nome) {
    std::string pasta = Executavel;
    pasta.erase(pasta.rfind('/') + 1);
    return pasta + Nome;
}

namespace {

// A module of the program: beside the executable, or else in the build's folder of modules.
std::string ArquivoModulo(const char* Nome) {
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        const std::string caminho = CaminhoModulo(std::string(exe, size_t(n)), Nome);
        if (::access(caminho.c_str(), F_OK) == 0) return caminho;
    }
    return std::string(NV_PASTA_MODULOS "/") + Nome;
}

} // namespace

void TBibliotecaTardia::Carrega() {
    std::call_once(carga_, [this] {
        const std::string caminho = origem_ == TOrigemBiblioteca::Modulo ? ArquivoModulo(nome_) : nome_;
        void* h = dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* erro = dlerror();
            std::fprintf(stderr, "NVORDER: não foi possível carregar a biblioteca %s: %s\n", caminho.c_str(),
                         erro ? erro : "?");
            std::fflush(nullptr);
            std::abort();
        }
        handle_.store(h);
    });
}

void TBibliotecaTardia::CarregaAoFundo() {
    if (Carregada()) return;
    std::thread([this] { Carrega(); }).detach();
}

void* TBibliotecaTardia::Simbolo(const char* Nome) {
    Carrega();
    void* f = dlsym(handle_.load(), Nome);
    if (!f) {
        std::fprintf(stderr, "NVORDER: a biblioteca %s não tem a função %s\n", nome_, Nome);
        std::fflush(nullptr);
        std::abort();
    }
    return f;
}

TBibliotecaTardia& ModuloRede() {
    static TBibliotecaTardia b("libnvrede.so", TOrigemBiblioteca::Modulo);
    return b;
}

TBibliotecaTardia& ModuloImpressao() {
    static TBibliotecaTardia b("libnvimpressao.so", TOrigemBiblioteca::Modulo);
    return b;
}

TBibliotecaTardia& ModuloGraficos() {
    static TBibliotecaTardia b("libnvgraficos.so", TOrigemBiblioteca::Modulo);
    return b;
}

// ---- HTTP (platform/Http.h) ----

TRespostaHttp ExecutaHttp(const TPedidoHttp& Pedido) {
    TRespostaHttp r;
    NV_FUNCAO_TARDIA(ModuloRede(), NvExecutaHttp)(&Pedido, &r);
    return r;
}
