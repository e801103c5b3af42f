#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <string>

#include "store/file_descriptor.h"

namespace orvane::test_support {

// A TCP listener on 127.0.0.1 at a free port that never answers: it stands for any address
// outside the application, and tells whether anything tried to reach it.
class LoopbackListener {
public:
    LoopbackListener() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        listening_ = socket_.valid() &&
                     ::bind(socket_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(socket_.get(), 16) == 0 &&
                     ::getsockname(socket_.get(), reinterpret_cast<sockaddr*>(&address), &length) == 0;
        port_ = ntohs(address.sin_port);
    }
    bool listening() const { return listening_; }
    // "http://127.0.0.1:<port>"
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Whether a connection is waiting to be taken, that is, whether anything has come.
    bool contacted() const {
        pollfd waiting{socket_.get(), POLLIN, 0};
        return ::poll(&waiting, 1, 0) > 0;
    }

private:
    FileDescriptor socket_;
    bool listening_ = false;
    unsigned short port_ = 0;
};

}  // namespace orvane::test_support
