#pragma once
// A module emulator of the user's own behind the stand-in library: the bytes written to the
// adapter go to it over TCP or a terminal device, and what it sends back is what the adapter
// receives.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class StandinPeer {
public:
    // "host:port" or a device path; null when it cannot be reached.
    static std::unique_ptr<StandinPeer> connect(const std::string& where);
    ~StandinPeer();
    StandinPeer(const StandinPeer&) = delete;
    StandinPeer& operator=(const StandinPeer&) = delete;

    void send(const uint8_t* bytes, size_t count);
    // Appends whatever the emulator has sent meanwhile; never waits.
    void receive(std::deque<uint8_t>& into);

private:
    explicit StandinPeer(int fd) : fd_(fd) {}
    int fd_;
};
