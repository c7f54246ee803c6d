#pragma once
// What the bus scan asks each module family, and how it reads the answer: the family's own
// identification request and decoder, one row per family. A family joins the scan with its row.

#include "common/Command.h"

#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace orvalis::scan {

struct Identification {
    // What the family page would show of the module ("VELM-08W, 8 channels").
    QString text;
    // "2.05"; empty when the answer carries none.
    QString firmware;
};

struct Family {
    const char* name;
    uint8_t base;
    // Highest module number; 0 for a family at one fixed address byte.
    int maxNumber;
    // The request the family page identifies a module with; its timeout is the page's.
    Request (*identify)(int moduleNumber);
    // Nothing when the answer is not this family's identification.
    std::optional<Identification> (*describe)(std::span<const uint8_t> answer);
    // Identified by the firmware version alone, which every module answers: another family's
    // full identification at the same address byte is the better row.
    bool versionOnly = false;
};

const std::vector<Family>& families();
const Family* findFamily(const QString& name);

// The answer of a module in its bootloader to the firmware version request (0x00): its two
// version bytes and no identification.
std::optional<QString> bootloaderFirmware(std::span<const uint8_t> answer);

} // namespace orvalis::scan
