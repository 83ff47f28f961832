// A web server on 127.0.0.1 for the version check's tests: one connection at a time, one reply that the
// test sets (status, body, a delay, or no answer at all until the server stops).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace tav::test_support {

class THttpTestServer {
public:
    struct TReply {
        int Status = 200;
        std::string Body;
        int DelayMs = 0;   // before the answer
        bool Hang = false; // reads the request and never answers (until the client closes)
    };

    THttpTestServer() {
        FListen = socket(AF_INET, SOCK_STREAM, 0);
        if (FListen < 0) throw std::runtime_error("socket failed");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (bind(FListen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(FListen, 8) != 0 ||
            getsockname(FListen, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        FPort = ntohs(address.sin_port);
        FThread = std::thread([this] { Serve(); });
    }
    ~THttpTestServer() {
        FStop = true;
        FThread.join();
        close(FListen);
    }
    THttpTestServer(const THttpTestServer &) = delete;
    THttpTestServer &operator=(const THttpTestServer &) = delete;

    void SetReply(TReply Reply) {
        const std::lock_guard lock(FLock);
        FReply = std::move(Reply);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/version.txt"; }
    int Requests() const { return FRequests; }

private:
    // Waits for fd to be readable; false when the server stops first.
    bool WaitReadable(int fd) const {
        pollfd p{fd, POLLIN, 0};
        while (!FStop)
            if (poll(&p, 1, 20) > 0) return true;
        return false;
    }
    bool Sleep(int ms) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!FStop && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !FStop;
    }
    void Serve() {
        while (WaitReadable(FListen)) {
            const int client = accept(FListen, nullptr, nullptr);
            if (client < 0) continue;
            ++FRequests;
            Answer(client);
            close(client);
        }
    }
    void Answer(int client) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!WaitReadable(client)) return;
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        TReply reply;
        {
            const std::lock_guard lock(FLock);
            reply = FReply;
        }
        if (reply.Hang) {
            // Until the client gives up.
            while (WaitReadable(client))
                if (recv(client, buffer, sizeof buffer, 0) <= 0) return;
            return;
        }
        if (!Sleep(reply.DelayMs)) return;
        const std::string answer = "HTTP/1.1 " + std::to_string(reply.Status) +
                                   " Reply\r\nContent-Type: text/plain\r\nContent-Length: " +
                                   std::to_string(reply.Body.size()) + "\r\nConnection: close\r\n\r\n" + reply.Body;
        send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }

    int FListen = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::atomic<int> FRequests{0};
    std::mutex FLock;
    TReply FReply;
    std::thread FThread;
};

} // namespace tav::test_support
