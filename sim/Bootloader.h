#pragma once
// The bootloader every module carries: switched to and from the application, erases the flash
// (which takes time) and programs it record by record.

#include "Response.h"
#include "SimFrame.h"

#include <cstdint>
#include <map>
#include <optional>

namespace orvalis::sim {

class Bootloader {
public:
    static constexpr uint8_t ToApplication = 0x43;
    static constexpr uint8_t ToBootloader = 0x44;
    static constexpr uint8_t EraseFlash = 0xD0;
    static constexpr uint8_t ProgramRecord = 0xD1;
    static constexpr int DefaultEraseDelayMs = 600;

    static bool handles(uint8_t command);

    bool active() const { return active_; }
    bool erased() const { return erased_; }
    int eraseDelayMs() const { return eraseDelayMs_; }
    void setEraseDelayMs(int ms) { eraseDelayMs_ = ms < 0 ? 0 : ms; }

    // Answers 0x43, 0x44, 0xD0 and 0xD1; silent for a record outside the bootloader, before an
    // erase, or whose byte count disagrees with its length.
    std::optional<Answer> handle(const Request& request);

    // The programmed bytes by 24-bit address (extended, high, low); erased cells are absent.
    const std::map<uint32_t, uint8_t>& image() const { return image_; }
    // `count` bytes from `address`, 0xFF where nothing was programmed.
    Bytes read(uint32_t address, size_t count) const;

private:
    bool active_ = false;
    bool erased_ = false;
    int eraseDelayMs_ = DefaultEraseDelayMs;
    std::map<uint32_t, uint8_t> image_;
};

} // namespace orvalis::sim
