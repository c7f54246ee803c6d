/*
 * Adapts FtdiCalls to the D2XX interface, with one adapter open at a time and the backend's own
 * address as its handle. countDevices, describeDevice and open each list the adapters afresh, so
 * indexes follow the current bus order. Reads and status checks go through pull(), which drains
 * the adapter into a read-ahead deque capped at ReadAheadLimit. read() serves bytes from that
 * deque, and getStatus() reports its size as the receive count. Baud rates set while a device is
 * open are remembered per index and applied again on the next open.
 */
#include "LibFtdiBackend.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace orvalis {

namespace {
constexpr size_t DescriptionSize = 64;
constexpr int ChunkSize = 512;
} // namespace

LibFtdiBackend::LibFtdiBackend(std::unique_ptr<FtdiCalls> calls) : calls_(std::move(calls)) {}

FtStatus LibFtdiBackend::countDevices(uint32_t& count) {
    std::vector<std::string> products;
    const int found = calls_->list(products);
    // A failed listing reports zero adapters along with the error.
    count = found < 0 ? 0 : uint32_t(products.size());
    return found < 0 ? ft::IoError : ft::Ok;
}

FtStatus LibFtdiBackend::describeDevice(int index, char* description) {
    std::vector<std::string> products;
    if (calls_->list(products) < 0)
        return ft::IoError;
    if (index < 0 || size_t(index) >= products.size())
        return ft::DeviceNotFound;
    const std::string& product = products[size_t(index)];
    // Copies at most 63 bytes so the terminator fits, so the caller's buffer must hold 64.
    const size_t length = std::min(product.size(), DescriptionSize - 1);
    std::memcpy(description, product.data(), length);
    description[length] = '\0';
    return ft::Ok;
}

FtStatus LibFtdiBackend::open(int index, FtHandle& handle) {
    // One adapter at a time, as the tool uses it.
    if (open_)
        return ft::DeviceNotOpened;
    std::vector<std::string> products;
    if (calls_->list(products) < 0)
        return ft::IoError;
    if (index < 0 || size_t(index) >= products.size())
        return ft::DeviceNotFound;
    if (calls_->open(index) < 0)
        return ft::DeviceNotOpened;
    // Only an index whose rate was set in an earlier session has an entry; any other keeps
    // libftdi's default.
    if (const auto baud = baudRates_.find(index); baud != baudRates_.end())
        calls_->setBaudRate(baud->second);
    open_ = true;
    openIndex_ = index;
    readAhead_.clear();
    // The handle is this object, which valid() compares against.
    handle = this;
    return ft::Ok;
}

FtStatus LibFtdiBackend::close(FtHandle handle) {
    if (!valid(handle))
        return ft::InvalidHandle;
    calls_->close();
    open_ = false;
    // Bytes of this session must not reach the next one.
    readAhead_.clear();
    return ft::Ok;
}

bool LibFtdiBackend::pull(size_t want) {
    want = std::min(want, ReadAheadLimit);
    std::array<uint8_t, ChunkSize> chunk{};
    while (readAhead_.size() < want) {
        // Asks only for what is still missing, at most 512 bytes per call. For example, with want
        // 1000 and 200 bytes buffered, it reads 512 and then 288.
        const int room = int(std::min<size_t>(chunk.size(), want - readAhead_.size()));
        const int got = calls_->read(chunk.data(), room);
        if (got < 0)
            return false;
        // When nothing is waiting the loop ends, so a short result returns whatever has come so
        // far.
        if (got == 0)
            break;
        // libftdi never returns more than asked; the bound holds whatever it does.
        readAhead_.insert(readAhead_.end(), chunk.begin(), chunk.begin() + std::min(got, room));
    }
    return true;
}

FtStatus LibFtdiBackend::read(FtHandle handle, uint8_t* into, uint32_t count, uint32_t& got) {
    got = 0;
    if (!valid(handle))
        return ft::InvalidHandle;
    // Even when pull fails, bytes already buffered are handed over, with IoError as the status.
    const bool ok = pull(count);
    const size_t taken = std::min<size_t>(count, readAhead_.size());
    std::copy_n(readAhead_.begin(), taken, into);
    readAhead_.erase(readAhead_.begin(), readAhead_.begin() + ptrdiff_t(taken));
    got = uint32_t(taken);
    return ok ? ft::Ok : ft::IoError;
}

FtStatus LibFtdiBackend::write(FtHandle handle, const uint8_t* bytes, uint32_t count, uint32_t& written) {
    written = 0;
    if (!valid(handle))
        return ft::InvalidHandle;
    const int done = calls_->write(bytes, int(count));
    if (done < 0)
        return ft::IoError;
    // written is clamped to count, and a short write reports FailedToWrite.
    written = uint32_t(std::min<int>(done, int(count)));
    return written == count ? ft::Ok : ft::FailedToWrite;
}

FtStatus LibFtdiBackend::setBaudRate(FtHandle handle, uint32_t baud) {
    if (!valid(handle))
        return ft::InvalidHandle;
    if (calls_->setBaudRate(int(baud)) < 0)
        return ft::InvalidBaudRate;
    // The rate is remembered only after the adapter has accepted it.
    baudRates_[openIndex_] = int(baud);
    return ft::Ok;
}

FtStatus LibFtdiBackend::getStatus(FtHandle handle, uint32_t& receiveCount, uint32_t& transmitCount,
                                   uint32_t& eventStatus) {
    receiveCount = transmitCount = eventStatus = 0;
    if (!valid(handle))
        return ft::InvalidHandle;
    // Takes what has come so far; a later status sees more.
    const bool ok = pull(ReadAheadLimit);
    receiveCount = uint32_t(readAhead_.size());
    return ok ? ft::Ok : ft::IoError;
}

} // namespace orvalis
