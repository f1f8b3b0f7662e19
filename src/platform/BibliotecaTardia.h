#pragma once
// Shared libraries that only later screens need (the database client, the spreadsheet writer),
// loaded on their first use instead of at the program's start: every library the executable names
// is mapped and relocated, with all it depends on, before main() runs, and that delays the login
// dialog. Each such library gets a file here that defines the C functions the program calls, with
// the library's own signatures (its header is included), each one forwarding to the library's
// function, found once. A library stays here only while its share of the start is 2 ms or more
// (`bench_partida`, "Camada" rows; docs/performance.md); below that it is linked normally.
// A library that cannot be loaded (or lacks a function) raises EBibliotecaAusente, naming it:
// the operation that needed it fails with that message in the application's error dialog, and
// the session, with the document on screen, goes on. The next use tries to load it again.

#include "platform/SysUtils.h"

#include <atomic>
#include <mutex>

// A library or module that could not be loaded, or that lacks a function the program calls.
class EBibliotecaAusente : public Exception {
    using Exception::Exception;
};

class TBibliotecaTardia {
  public:
    explicit TBibliotecaTardia(const char* Nome) : nome_(Nome) {}
    TBibliotecaTardia(const TBibliotecaTardia&) = delete;
    TBibliotecaTardia& operator=(const TBibliotecaTardia&) = delete;

    // Loads the library now (once loaded, later calls return at once); raises EBibliotecaAusente when it
    // cannot be loaded.
    void Carrega();
    // Loads it in a thread of its own, so that its first use finds it ready (a failure there is
    // silent: the first use tries again and raises).
    void CarregaAoFundo();
    // The library's function of that name, loading the library first when needed; raises
    // EBibliotecaAusente when the library cannot be loaded or has no such function.
    void* Simbolo(const char* Nome);
    bool Carregada() const { return handle_.load() != nullptr; }
    const char* Nome() const { return nome_; }

  private:
    const char* nome_;
    std::mutex carga_;
    std::atomic<void*> handle_{nullptr};
};

// The database client (libpq, in ClienteBancoTardio.cpp): loaded by the first connection, or
// ahead of it by CarregaClienteBancoAoFundo() once the start-up has made its forms under the
// login dialog.
TBibliotecaTardia& ClienteBanco();
void CarregaClienteBancoAoFundo();

// The spreadsheet writer (libxlsxwriter), for the grids' exports (PlanilhaTardia.cpp).
TBibliotecaTardia& EscritorPlanilhas();

// Inside a forwarding function: the library's function of the same name, found on the first call
// (a call that raises finds nothing: the next one looks again).
#define NV_FUNCAO_TARDIA(Biblioteca, Funcao)                                                                 \
    ([]() -> decltype(&::Funcao) {                                                                           \
        static decltype(&::Funcao) const f =                                                                 \
            reinterpret_cast<decltype(&::Funcao)>((Biblioteca).Simbolo(#Funcao));                            \
        return f;                                                                                            \
    }())
