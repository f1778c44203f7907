// HTTP responses as a server on this machine sends them, header lines and all: every answer ends as a
// success, an HTTP error or a network error with a reason, and a header is read back only as it arrived.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/NetSubsystem.h"
#include "engine/net/WebRequest.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Answers each connection with the current input, byte for byte, then closes it.
class RawServer {
public:
    RawServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 8);
        std::thread([this] { serve(); }).detach();
    }
    void answer(std::string bytes) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(bytes);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    void serve() {
        for (;;) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, size_t(n));
            }
            std::string bytes;
            {
                std::lock_guard lock(mutex_);
                bytes = answer_;
            }
            for (size_t at = 0; at < bytes.size();) {
                ssize_t n = ::send(c, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
                if (n <= 0) break;
                at += size_t(n);
            }
            ::close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string answer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = fuzz::headlessEngine();
    fuzz::quietLog();
    static RawServer server;
    // The shared fuzz engine runs no subsystems: this one needs the network's, reaching this machine only.
    static bool net = [&] {
        if (!engine::NetSubsystem::current()) engine.addSubsystem(std::make_unique<engine::NetSubsystem>());
        engine::NetSubsystem::current()->setLoopbackOnly(true);
        return true;
    }();
    (void)net;
    server.answer(std::string(fuzz::text(data, size)));
    auto request = engine::WebRequest::get(server.url());
    request.setTimeout(2).setMaxBytes(64 * 1024);
    request.send();
    for (int frame = 0; frame < 100000 && !request.isDone(); ++frame) {
        engine.runFrame(1.0 / 60);
        if (!request.isDone()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!request.isDone()) __builtin_trap();
    if (request.isError() && request.error().empty()) __builtin_trap();
    for (const auto& [name, value] : request.headers())
        if (request.header(name) == std::nullopt) __builtin_trap();
    request.header("date");
    return 0;
}
