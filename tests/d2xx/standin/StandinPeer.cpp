/*
 * Opens the connection behind a StandinPeer, either a TCP stream to host:port or a terminal device
 * switched to raw mode, then makes it non-blocking. send writes until every byte is out or a write
 * returns zero or an error; receive appends whatever is readable and returns when nothing more is.
 */
#include "StandinPeer.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

int connectTcp(const std::string& host, const std::string& port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    // Tries each address getaddrinfo returns, in order, until one connects.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

int openDevice(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    termios tio{};
    // A terminal must pass every byte as it is: no echo, no line editing, no translation.
    if (fd >= 0 && tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
    return fd;
}

} // namespace

std::unique_ptr<StandinPeer> StandinPeer::connect(const std::string& where) {
    const size_t colon = where.rfind(':');
    // A leading '/' or no colon means a device path; otherwise the text splits at its last colon,
    // so "localhost:5000" gives host localhost and port 5000.
    const int fd = where.rfind('/', 0) == 0 || colon == std::string::npos
                       ? openDevice(where)
                       : connectTcp(where.substr(0, colon), where.substr(colon + 1));
    if (fd < 0)
        return nullptr;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<StandinPeer>(new StandinPeer(fd));
}

StandinPeer::~StandinPeer() {
    ::close(fd_);
}

void StandinPeer::send(const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t done = ::write(fd_, bytes, count);
        // Stops at the first write that returns zero or an error; the bytes left are not sent.
        if (done <= 0)
            return;
        bytes += done;
        count -= size_t(done);
    }
}

void StandinPeer::receive(std::deque<uint8_t>& into) {
    uint8_t chunk[512];
    ssize_t got = 0;
    // On the non-blocking descriptor, read returns -1 once nothing is waiting, which ends the loop
    // without blocking.
    while ((got = ::read(fd_, chunk, sizeof chunk)) > 0)
        into.insert(into.end(), chunk, chunk + got);
}
