#include "platform/BibliotecaTardia.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>

void TBibliotecaTardia::Carrega() {
    std::call_once(carga_, [this] {
        void* h = dlopen(nome_, RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* erro = dlerror();
            std::fprintf(stderr, "NVORDER: não foi possível carregar a biblioteca %s: %s\n", nome_,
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
