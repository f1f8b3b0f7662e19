#pragma once
// A TCP relay that holds every chunk it passes on for a fixed delay in each direction: a store
// reaching its head-office database over a wide-area link, for the benchmarks. It listens on a
// free local port and forwards each connection to the destination port.

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

class TReleTcp {
  public:
    TReleTcp(int PortaDestino, int AtrasoMs) : destino_(PortaDestino), atraso_(AtrasoMs) {
        escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int um = 1;
        ::setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(escuta_, 8);
        socklen_t n = sizeof a;
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        aceita_ = std::thread([this] { Aceita(); });
    }
    ~TReleTcp() {
        fim_ = true;
        ::shutdown(escuta_, SHUT_RDWR);
        ::close(escuta_);
        aceita_.join();
        for (std::thread& t : sentidos_)
            t.join();
        for (int f : abertos_)
            ::close(f);
    }
    TReleTcp(const TReleTcp&) = delete;
    TReleTcp& operator=(const TReleTcp&) = delete;
    int Porta() const { return porta_; }
    // The turns the relay has seen on all its connections: a client's chunk after an answer came
    // back to it (what the link makes the client wait for once each).
    static std::atomic<long>& Voltas() {
        static std::atomic<long> v{0};
        return v;
    }

  private:
    using Relogio = std::chrono::steady_clock;
    struct Pedaco {
        Relogio::time_point quando;
        std::vector<char> dados;
    };
    void Aceita() {
        while (!fim_) {
            const int cliente = ::accept(escuta_, nullptr, nullptr);
            if (cliente < 0) return;
            const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(uint16_t(destino_));
            if (::connect(servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) {
                ::close(cliente);
                ::close(servidor);
                continue;
            }
            int um = 1;
            ::setsockopt(cliente, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
            ::setsockopt(servidor, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
            // the kernel's time of arrival of each chunk: the delay runs from there, not from
            // when the reading thread got round to it
            ::setsockopt(cliente, SOL_SOCKET, SO_TIMESTAMPNS, &um, sizeof um);
            ::setsockopt(servidor, SOL_SOCKET, SO_TIMESTAMPNS, &um, sizeof um);
            abertos_.push_back(cliente);
            abertos_.push_back(servidor);
            auto respondido = std::make_shared<std::atomic<bool>>(true);
            sentidos_.emplace_back(
                [this, cliente, servidor, respondido] { Passa(cliente, servidor, respondido, true); });
            sentidos_.emplace_back(
                [this, cliente, servidor, respondido] { Passa(servidor, cliente, respondido, false); });
        }
    }
    // One direction: a reader keeps every chunk with its arrival time, a writer sends it on once
    // the delay has passed, so that chunks in flight overlap as on a real link.
    void Passa(int de, int para, std::shared_ptr<std::atomic<bool>> respondido, bool doCliente) {
        std::mutex m;
        std::condition_variable cv;
        std::deque<Pedaco> fila;
        bool fechado = false;
        std::thread escritor([&] {
            for (;;) {
                Pedaco p;
                {
                    std::unique_lock<std::mutex> l(m);
                    cv.wait(l, [&] { return fechado || !fila.empty(); });
                    if (fila.empty()) break;
                    p = std::move(fila.front());
                    fila.pop_front();
                }
                // asleep until just before the chunk is due, then waiting awake: a sleeping
                // thread wakes late by a fraction of a millisecond, which over a step of many
                // round trips would count against the program
                const auto devido = p.quando + std::chrono::milliseconds(atraso_);
                std::this_thread::sleep_until(devido - std::chrono::microseconds(400));
                while (Relogio::now() < devido)
                    std::this_thread::yield();
                size_t feito = 0;
                while (feito < p.dados.size()) {
                    const ssize_t n =
                        ::send(para, p.dados.data() + feito, p.dados.size() - feito, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    feito += size_t(n);
                }
                if (!doCliente) respondido->store(true);
            }
            ::shutdown(para, SHUT_WR);
        });
        std::vector<char> buffer(65536);
        alignas(cmsghdr) char controle[CMSG_SPACE(sizeof(timespec))];
        for (;;) {
            iovec iov{buffer.data(), buffer.size()};
            msghdr msg{};
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = controle;
            msg.msg_controllen = sizeof controle;
            const ssize_t n = ::recvmsg(de, &msg, 0);
            if (n <= 0) break;
            auto quando = Relogio::now();
            for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                    timespec chegada{}, agora{};
                    std::memcpy(&chegada, CMSG_DATA(c), sizeof chegada);
                    ::clock_gettime(CLOCK_REALTIME, &agora);
                    const auto espera = std::chrono::seconds(agora.tv_sec - chegada.tv_sec) +
                                        std::chrono::nanoseconds(agora.tv_nsec - chegada.tv_nsec);
                    if (espera > Relogio::duration::zero() && espera < std::chrono::milliseconds(50))
                        quando -= std::chrono::duration_cast<Relogio::duration>(espera);
                }
            if (doCliente && respondido->exchange(false)) ++Voltas();
            std::lock_guard<std::mutex> l(m);
            fila.push_back({quando, std::vector<char>(buffer.begin(), buffer.begin() + n)});
            cv.notify_one();
        }
        {
            std::lock_guard<std::mutex> l(m);
            fechado = true;
            cv.notify_one();
        }
        escritor.join();
    }
    int destino_, atraso_;
    int escuta_ = -1, porta_ = 0;
    std::atomic<bool> fim_{false};
    std::thread aceita_;
    std::vector<std::thread> sentidos_;
    std::vector<int> abertos_;
};
