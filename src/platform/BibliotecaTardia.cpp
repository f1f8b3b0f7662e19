/*
 * Loads a shared library once, on demand or in a detached thread, and looks up its functions by
 * name. Simbolo goes through Carrega, so a lookup always has a handle; the mutex makes
 * simultaneous first uses wait for a single dlopen.
 */
#include "platform/BibliotecaTardia.h"

#include <dlfcn.h>
#include <thread>

void TBibliotecaTardia::Carrega() {
    if (handle_.load()) return;
    std::lock_guard<std::mutex> vez(carga_);
    // Checked again under the lock, since another thread may have finished loading while this one
    // waited.
    if (handle_.load()) return;
    // RTLD_NOW makes unresolved functions fail here, where the error can be raised, not at a later
    // call.
    void* h = dlopen(nome_, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        // nothing is kept: the next use tries again
        const char* erro = dlerror();
        throw EBibliotecaAusente(
            QStringLiteral("Não foi possível carregar a biblioteca %1 (%2). A operação não foi concluída.")
                .arg(QString::fromUtf8(nome_),
                     erro ? QString::fromLocal8Bit(erro) : QStringLiteral("motivo desconhecido")));
    }
    handle_.store(h);
}

void TBibliotecaTardia::CarregaAoFundo() {
    if (Carregada()) return;
    std::thread([this] {
        try {
            Carrega();
        } catch (const EBibliotecaAusente&) {
            // told to the user by the first use, which tries again
        }
    }).detach();
}

void* TBibliotecaTardia::Simbolo(const char* Nome) {
    Carrega();
    void* f = dlsym(handle_.load(), Nome);
    if (!f)
        throw EBibliotecaAusente(
            QStringLiteral("A biblioteca %1 não tem a função %2. A operação não foi concluída.")
                .arg(QString::fromUtf8(nome_), QString::fromUtf8(Nome)));
    return f;
}
