// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTP server with a bound on the time of a whole request. The library's own timeouts
// only bound each wait for the next bytes, so a client that sends one header line just before
// every timeout holds a worker for as long as it likes; here the head of a request must be in
// within headSeconds and the whole request within requestSeconds, or the connection is closed.
#pragma once

#include <httplib.h>

#include <chrono>

class BoundedServer : public httplib::Server
{
public:
    BoundedServer(int headSeconds, int requestSeconds);

    // Called once the head of the current request has been read (from the pre-routing
    // handler, on the worker's thread): the body may take what is left of requestSeconds.
    static void headRead();

private:
    bool process_and_close_socket(socket_t sock) override;

    std::chrono::seconds mHead;
    std::chrono::seconds mRequest;
};
