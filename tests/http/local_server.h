// A small HTTP server on 127.0.0.1 for tests: it records each request line and answers with a set
// status and body, stays silent, holds its answer until released, or sends raw bytes and closes
// (a broken answer), or streams a head and then one line over and over (an answer that never
// ends). One connection at a time, so parallel requests queue up here. It stops by itself: every wait is bounded, and it serves for
// at most kLifetime.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    enum class Mode { Answer, Silent, Hold, Raw, Stream };
    static constexpr std::chrono::seconds kLifetime{60};

    LocalHttpServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listen_, 8) == 0) {
            socklen_t len = sizeof a;
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
            port_ = ntohs(a.sin_port);
            thread_ = std::thread([this] { serve(); });
        }
    }
    ~LocalHttpServer() {
        {
            std::lock_guard<std::mutex> g(m_);  // so a held answer's wait cannot miss the stop
            stop_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
        ::close(listen_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path = "/collect") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void answer(int status, std::string reason, std::string body) {
        std::lock_guard<std::mutex> g(m_);
        mode_ = Mode::Answer;
        status_ = status;
        reason_ = std::move(reason);
        body_ = std::move(body);
    }
    void silent() { setMode(Mode::Silent); }
    // Sends exactly these bytes as the answer, then closes the connection.
    void raw(std::string bytes) {
        std::lock_guard<std::mutex> g(m_);
        mode_ = Mode::Raw;
        raw_ = std::move(bytes);
    }
    void hold() { setMode(Mode::Hold); }
    // Sends `head`, then `line` again and again until the client hangs up or `maxBytes` have
    // gone out in all; streamed() tells how many did.
    void stream(std::string head, std::string line, size_t maxBytes) {
        std::lock_guard<std::mutex> g(m_);
        mode_ = Mode::Stream;
        raw_ = std::move(head);
        line_ = std::move(line);
        maxStream_ = maxBytes;
        streamed_ = 0;
    }
    size_t streamed() const { return streamed_.load(); }
    // A held answer goes out now (with the status and body set by answer()).
    void release() {
        std::lock_guard<std::mutex> g(m_);
        released_ = true;
        cv_.notify_all();
    }

    std::vector<std::string> requestLines() const {
        std::lock_guard<std::mutex> g(m_);
        return lines_;
    }
    // Waits (at most `seconds`) until n requests have arrived.
    bool waitForRequests(size_t n, double seconds) {
        std::unique_lock<std::mutex> lk(m_);
        return cv_.wait_for(lk, std::chrono::duration<double>(seconds), [&] { return lines_.size() >= n; });
    }

private:
    void setMode(Mode m) {
        std::lock_guard<std::mutex> g(m_);
        mode_ = m;
        released_ = false;
    }
    bool expired() const { return stop_ || std::chrono::steady_clock::now() - started_ > kLifetime; }

    // Waits up to 50 ms for `fd` to become readable.
    static bool readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 50) > 0;
    }

    void serve() {
        while (!expired()) {
            if (!readable(listen_)) continue;
            int c = ::accept(listen_, nullptr, nullptr);
            if (c < 0) continue;
            handle(c);
            ::close(c);
        }
    }

    void handle(int c) {
        std::string request;
        char buf[4096];
        // The request head, at most 64 KiB.
        while (!expired() && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            if (!readable(c)) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, size_t(n));
        }
        Mode mode;
        {
            std::lock_guard<std::mutex> g(m_);
            lines_.push_back(request.substr(0, request.find("\r\n")));
            cv_.notify_all();
            mode = mode_;
        }
        if (mode == Mode::Silent) {
            // Never answers; waits until the client gives up (closes) or the server stops.
            while (!expired()) {
                if (readable(c) && ::recv(c, buf, sizeof buf, 0) <= 0) return;
            }
            return;
        }
        if (mode == Mode::Stream) {
            streamAnswer(c);
            return;
        }
        std::string response;
        {
            std::unique_lock<std::mutex> lk(m_);
            if (mode == Mode::Hold) cv_.wait_for(lk, kLifetime, [&] { return released_ || stop_.load(); });
            if (mode == Mode::Raw) response = raw_;
            else response = "HTTP/1.1 " + std::to_string(status_) + " " + reason_ + "\r\nContent-Length: " +
                       std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        }
        size_t sent = 0;
        while (sent < response.size() && !stop_) {
            ssize_t n = ::send(c, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += size_t(n);
        }
    }

    void streamAnswer(int c) {
        std::string head, line;
        size_t max;
        {
            std::lock_guard<std::mutex> g(m_);
            head = raw_;
            line = line_;
            max = maxStream_;
        }
        std::string chunk = head;
        while (chunk.size() < 65536) chunk += line;  // whole lines, sent in large pieces
        std::string more;
        while (more.size() < 65536) more += line;
        size_t sent = 0;
        while (sent < max && !expired()) {
            const std::string& piece = sent == 0 ? chunk : more;
            size_t at = 0;
            while (at < piece.size() && sent < max && !expired()) {
                pollfd p{c, POLLOUT, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                if (p.revents & (POLLERR | POLLHUP)) return;
                ssize_t n = ::send(c, piece.data() + at, std::min(piece.size() - at, max - sent), MSG_NOSIGNAL);
                if (n <= 0) return;  // the client hung up
                at += size_t(n);
                sent += size_t(n);
                streamed_ = sent;
            }
        }
    }

    int listen_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    mutable std::mutex m_;
    std::condition_variable cv_;
    Mode mode_ = Mode::Answer;
    int status_ = 200;
    std::string reason_ = "OK", body_ = "ok", raw_, line_;
    size_t maxStream_ = 0;
    std::atomic<size_t> streamed_{0};
    bool released_ = false;
    std::vector<std::string> lines_;
    std::thread thread_;
};
