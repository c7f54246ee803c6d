/*
 * Keeps a programmed image in a map keyed by 24-bit address and gates commands on two flags:
 * entering the bootloader sets active, an erase while active clears the image and sets erased, and
 * records are taken only when both hold. Leaving for the application clears both, so a new session
 * must erase again.
 */
#include "Bootloader.h"

namespace orvalis::sim {

bool Bootloader::handles(uint8_t command) {
    return command == ToApplication || command == ToBootloader || command == EraseFlash || command == ProgramRecord;
}

std::optional<Answer> Bootloader::handle(const Request& request) {
    const uint8_t command = request.command();
    switch (command) {
    case ToBootloader:
        // A fresh start of the bootloader: the flash must be erased before records are taken.
        if (!active_)
            erased_ = false;
        active_ = true;
        return Answer{makeFrame(request.address(), command)};
    case ToApplication:
        active_ = false;
        erased_ = false;
        return Answer{makeFrame(request.address(), command)};
    case EraseFlash:
        if (!active_)
            return std::nullopt;
        image_.clear();
        erased_ = true;
        return Answer{makeFrame(request.address(), command), eraseDelayMs_};
    case ProgramRecord: {
        if (!active_ || !erased_)
            return std::nullopt;
        // LL, extended, high, low, then LL data bytes: the frame is LL + 8 long.
        const auto payload = request.payload();
        if (payload.size() < 4 || size_t(payload[0]) + 4 != payload.size())
            return std::nullopt;
        // A record with count 2 and address bytes 01 20 00 writes cells 0x012000 and 0x012001; the
        // mask wraps a run past 0xFFFFFF around to 0.
        const uint32_t start = uint32_t(payload[1]) << 16 | uint32_t(payload[2]) << 8 | payload[3];
        for (size_t i = 0; i < payload[0]; ++i)
            image_[(start + uint32_t(i)) & 0xFFFFFF] = payload[4 + i];
        return Answer{makeFrame(request.address(), command)};
    }
    default:
        return std::nullopt;
    }
}

Bytes Bootloader::read(uint32_t address, size_t count) const {
    Bytes bytes(count, 0xFF);
    for (size_t i = 0; i < count; ++i) {
        const auto cell = image_.find(address + uint32_t(i));
        if (cell != image_.end())
            bytes[i] = cell->second;
    }
    return bytes;
}

} // namespace orvalis::sim
