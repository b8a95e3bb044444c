// SPDX-License-Identifier: GPL-3.0-or-later
#include "boundedserver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// A connection's socket read through a small buffer (the library reads request heads a byte at
// a time), where every wait ends at the request's deadline at the latest.
class DeadlineStream : public httplib::Stream
{
public:
    // Both clocks start at construction: deadline is the head deadline from the caller, and
    // mRequestEnd is now plus request. Every wait is capped by the head deadline until headRead()
    // is called.
    DeadlineStream(socket_t sock, Clock::time_point deadline, std::chrono::seconds request,
                   std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout)
        : mSocket(sock)
        , mDeadline(deadline)
        , mRequestEnd(Clock::now() + request)
        , mReadTimeout(readTimeout)
        , mWriteTimeout(writeTimeout)
    {}

    // Moves the cap from the head deadline to the request's end. With head 10 s and request 300 s,
    // the head must arrive within 10 s of the stream's creation, and the body may then run until
    // 300 s.
    void headRead() { mDeadline = mRequestEnd; }

    // Bytes already buffered count as readable without polling.
    bool is_readable() const override { return mBegin < mEnd || wait(POLLIN, mReadTimeout); }

    bool is_writable() const override { return wait(POLLOUT, mWriteTimeout); }

    ssize_t read(char *ptr, size_t size) override
    {
        // The buffer is refilled only once it is empty, with one recv of at most 4096 bytes, so a
        // call may return fewer bytes than size.
        if (mBegin == mEnd) {
            if (!wait(POLLIN, mReadTimeout))
                return -1;
            ssize_t got;
            do {
                got = ::recv(mSocket, mBuffer, sizeof mBuffer, 0);
            } while (got < 0 && errno == EINTR);
            // 0 means the peer closed and a negative value means an error; both are passed
            // through, and the buffer stays empty.
            if (got <= 0)
                return got;
            mBegin = 0;
            mEnd = size_t(got);
        }
        const size_t n = std::min(size, mEnd - mBegin);
        std::memcpy(ptr, mBuffer + mBegin, n);
        mBegin += n;
        return ssize_t(n);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        // Makes a single send, which may be partial. MSG_NOSIGNAL makes a closed peer give an
        // error instead of SIGPIPE.
        if (!wait(POLLOUT, mWriteTimeout))
            return -1;
        ssize_t sent;
        do {
            sent = ::send(mSocket, ptr, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        address(::getpeername, ip, port);
    }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        address(::getsockname, ip, port);
    }

    socket_t socket() const override { return mSocket; }

private:
    // Waits for the socket up to timeout, and never past the deadline.
    bool wait(short events, std::chrono::milliseconds timeout) const
    {
        for (;;) {
            // The time left is recomputed on every pass, so retrying after EINTR never waits past
            // the deadline. The cast truncates, so less than 1 ms left counts as expired.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(mDeadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd{mSocket, events, 0};
            // Waits for the shorter of the time left and timeout. With 2.5 s left and a 30 s read
            // timeout, poll waits at most 2500 ms.
            const int ready = ::poll(&fd, 1, int(std::min(left, timeout).count()));
            if (ready < 0 && errno == EINTR)
                continue;
            // Any event counts as ready, an error or hangup included; the following recv or send
            // then reports it.
            return ready > 0;
        }
    }

    // Serves both the peer and local lookups. If either call fails, ip and port are left as they
    // were; the host and port are numeric, with no name lookup.
    void address(int (*get)(int, sockaddr *, socklen_t *), std::string &ip, int &port) const
    {
        sockaddr_storage storage{};
        socklen_t length = sizeof storage;
        if (get(mSocket, reinterpret_cast<sockaddr *>(&storage), &length) != 0)
            return;
        char host[NI_MAXHOST];
        char service[NI_MAXSERV];
        if (::getnameinfo(reinterpret_cast<sockaddr *>(&storage), length, host, sizeof host,
                          service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
            ip = host;
            port = std::atoi(service);
        }
    }

    socket_t mSocket;
    Clock::time_point mDeadline;
    Clock::time_point mRequestEnd;
    std::chrono::milliseconds mReadTimeout;
    std::chrono::milliseconds mWriteTimeout;
    char mBuffer[4096];
    size_t mBegin = 0;
    // The bytes from mBegin up to mEnd in mBuffer are the unread part.
    size_t mEnd = 0;
};

// The stream that this worker thread is processing, so the static headRead() can reach it from the
// handler. It is null outside process_request.
thread_local DeadlineStream *tCurrent = nullptr;

} // namespace

BoundedServer::BoundedServer(int headSeconds, int requestSeconds)
    : mHead(headSeconds)
    , mRequest(requestSeconds)
{}

void BoundedServer::headRead()
{
    // Does nothing when called outside a request on this thread.
    if (tCurrent)
        tCurrent->headRead();
}

bool BoundedServer::process_and_close_socket(socket_t sock)
{
    // The library keeps timeouts as seconds plus microseconds; 30 s and 0 µs give 30000 ms.
    const std::chrono::milliseconds readTimeout(read_timeout_sec_ * 1000 +
                                                read_timeout_usec_ / 1000);
    const std::chrono::milliseconds writeTimeout(write_timeout_sec_ * 1000 +
                                                 write_timeout_usec_ / 1000);
    bool ok = true;
    // Keep-alive: the next request of the connection, each with deadlines of its own.
    for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        // Ends after keep_alive_max_count_ requests, or once the listening socket is closed when
        // the server stops.
        pollfd fd{sock, POLLIN, 0};
        int ready;
        do {
            // Waits up to the keep-alive timeout for the next request's first byte; a timeout or
            // an error ends the connection.
            ready = ::poll(&fd, 1, int(keep_alive_timeout_sec_ * 1000));
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0)
            break;
        const int on = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Each request gets a new stream, with new deadlines and an empty buffer.
        DeadlineStream stream(sock, Clock::now() + mHead, mRequest, readTimeout, writeTimeout);
        tCurrent = &stream;
        bool closed = false;
        // left == 1 tells the library this is the last request allowed on the connection; closed
        // reports that the connection should end.
        ok = process_request(stream, left == 1, closed, nullptr);
        // Cleared before the stream goes out of scope, so headRead() never reaches a destroyed
        // stream.
        tCurrent = nullptr;
        if (!ok || closed)
            break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    // The socket is shut down and closed on every path out of the loop.
    return ok;
}
