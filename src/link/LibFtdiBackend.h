#pragma once
// The D2XX calls over the open libftdi1, so the D2XX link works on a system without the maker's
// library. libftdi1 has no receive-queue count, which the exchange polls: bytes are read ahead
// into a buffer of our own and the count is that buffer's size.

#include "D2xxApi.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvalis {

// The libftdi1 calls the backend makes, one adapter at a time; tests put a scripted adapter here.
class FtdiCalls {
public:
    virtual ~FtdiCalls() = default;
    // Product strings of the attached adapters in bus order, or a negative libftdi error.
    virtual int list(std::vector<std::string>& products) = 0;
    // 0 once adapter `index` of the last list is open, else a negative libftdi error.
    virtual int open(int index) = 0;
    virtual void close() = 0;
    virtual int setBaudRate(int baud) = 0;
    // Bytes written or read (0 when none waits), or a negative libftdi error.
    virtual int write(const uint8_t* bytes, int count) = 0;
    virtual int read(uint8_t* into, int count) = 0;
};

class LibFtdiBackend : public D2xxBackend {
public:
    // More than any answer needs; beyond it bytes wait in the adapter until read.
    static constexpr size_t ReadAheadLimit = 64 * 1024;

    explicit LibFtdiBackend(std::unique_ptr<FtdiCalls> calls);

    std::string name() const override { return "libftdi1"; }
    FtStatus countDevices(uint32_t& count) override;
    FtStatus describeDevice(int index, char* description) override;
    FtStatus open(int index, FtHandle& handle) override;
    FtStatus close(FtHandle handle) override;
    FtStatus read(FtHandle handle, uint8_t* into, uint32_t count, uint32_t& got) override;
    FtStatus write(FtHandle handle, const uint8_t* bytes, uint32_t count, uint32_t& written) override;
    FtStatus setBaudRate(FtHandle handle, uint32_t baud) override;
    FtStatus getStatus(FtHandle handle, uint32_t& receiveCount, uint32_t& transmitCount,
                       uint32_t& eventStatus) override;

private:
    bool valid(FtHandle handle) const { return open_ && handle == this; }
    // Moves what the adapter has into the read-ahead buffer, up to `want` bytes in all.
    bool pull(size_t want);

    std::unique_ptr<FtdiCalls> calls_;
    bool open_ = false;
    int openIndex_ = -1;
    // The baud rate each adapter was last set to. The maker's library leaves it in the chip from
    // one open to the next, and the tool sets it only when it looks the adapter up; libftdi1 resets
    // the chip to 9600 baud on every open, so it is set again.
    std::map<int, int> baudRates_;
    std::deque<uint8_t> readAhead_;
};

} // namespace orvalis
