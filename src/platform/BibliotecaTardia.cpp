#include "platform/BibliotecaTardia.h"
#include "platform/Http.h"

#include <dlfcn.h>
#include <string>
#include <thread>
#include <unistd.h>

std::string CaminhoModulo(const std::string& Executavel, const char* Nome) {
    std::string pasta = Executavel;
    pasta.erase(pasta.rfind('/') + 1);
    return pasta + Nome;
}

std::string PastaModulos() {
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return std::string();
    return CaminhoModulo(std::string(exe, size_t(n)), "");
}

void TBibliotecaTardia::Carrega() {
    if (handle_.load()) return;
    std::lock_guard<std::mutex> vez(carga_);
    if (handle_.load()) return;
    const bool modulo = origem_ == TOrigemBiblioteca::Modulo;
    const std::string caminho = modulo ? PastaModulos() + nome_ : nome_;
    void* h = dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        // nothing is kept: the next use tries again
        const char* erro = dlerror();
        throw EBibliotecaAusente(
            QStringLiteral("Não foi possível carregar %1 %2 (%3). A operação não foi concluída.")
                .arg(modulo ? QStringLiteral("o módulo") : QStringLiteral("a biblioteca"),
                     QString::fromStdString(caminho),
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
