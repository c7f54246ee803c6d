#pragma once
// The seven calls of the FTDI D2XX interface the tool uses, as one backend interface: the maker's
// libftd2xx.so answers them directly, libftdi1 through an adapter. Statuses are the D2XX ones.

#include <cstdint>
#include <string>

namespace orvalis {

using FtStatus = uint32_t;
using FtHandle = void*;

namespace ft {
constexpr FtStatus Ok = 0;
constexpr FtStatus InvalidHandle = 1;
constexpr FtStatus DeviceNotFound = 2;
constexpr FtStatus DeviceNotOpened = 3;
constexpr FtStatus IoError = 4;
constexpr FtStatus InsufficientResources = 5;
constexpr FtStatus InvalidParameter = 6;
constexpr FtStatus InvalidBaudRate = 7;
constexpr FtStatus FailedToWrite = 10;
constexpr FtStatus OtherError = 17;
} // namespace ft

class D2xxBackend {
public:
    virtual ~D2xxBackend() = default;
    // Which library this is, for the connection dialog.
    virtual std::string name() const = 0;

    virtual FtStatus countDevices(uint32_t& count) = 0;
    // `description` holds 64 bytes; the text ends at its first zero byte.
    virtual FtStatus describeDevice(int index, char* description) = 0;
    virtual FtStatus open(int index, FtHandle& handle) = 0;
    virtual FtStatus close(FtHandle handle) = 0;
    virtual FtStatus read(FtHandle handle, uint8_t* into, uint32_t count, uint32_t& got) = 0;
    virtual FtStatus write(FtHandle handle, const uint8_t* bytes, uint32_t count, uint32_t& written) = 0;
    virtual FtStatus setBaudRate(FtHandle handle, uint32_t baud) = 0;
    virtual FtStatus getStatus(FtHandle handle, uint32_t& receiveCount, uint32_t& transmitCount,
                               uint32_t& eventStatus) = 0;
};

} // namespace orvalis
