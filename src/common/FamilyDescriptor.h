#pragma once
// What the tool knows of one module family, as data the scan, the traffic monitor, the command
// line and the soak walk without naming a family: its name and address bytes, how it is
// identified, how its live values are read, and the meaning of every frame its pages exchange.
// Each family fills one in its own folder; the registry lists them. No widgets here.

#include "common/Command.h"

#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace orvalis {

// How the bytes of one field read ("21.5 °C", "on", "Kitchen"); `bytes` are the field's own.
using FieldReader = QString (*)(std::span<const uint8_t> bytes);

// One field of a request or an answer, as the codec writes or reads it.
struct FieldMeaning {
    // Byte index in the frame (byte 3 is the first after address, command and length).
    int offset = 3;
    // Bytes of the field; 0: every byte up to the checksum.
    int length = 1;
    // What it is: "channel", "set temperature", "channel %1 name" (%1: the record's number).
    const char* what = "";
    // How its value reads; null shows the bytes in hex.
    FieldReader reads = nullptr;
    // A table of records of `length` bytes each from `offset` on: 1 for a single field, 0 for as
    // many whole records as the frame holds. Records are numbered from 1 in `what`.
    int records = 1;
};

// One command code a family's pages send: its name and the fields of both frames.
struct CommandMeaning {
    uint8_t code = 0;
    const char* name = "";
    std::vector<FieldMeaning> request;
    std::vector<FieldMeaning> response;
};

// What a page shows of a module's identification.
struct Identification {
    // "VELM-08W, 8 channels".
    QString text;
    // "2.05"; empty when the answer carries none.
    QString firmware;
};

// One reading of a module's live values: JSON fields with the unit in the key (temperature_c,
// supply_v) and null where the page shows no value, and the line a terminal shows.
struct StatusReading {
    // Empty when the module answered every frame; else what did not answer ("status").
    QString silent;
    QJsonObject fields;
    QString text;
};

// Opening a module for its status: what its page's Connect reads first, then the reading that
// repeats.
struct StatusOpening {
    // Empty when the module answered; else what did not answer ("identification").
    QString silent;
    // Set when the module answered but its page could not lay its status out.
    QString unrecognised;
    std::function<StatusReading()> read;
};

// A request's timeout in place of the page's own, 0 for the page's.
struct StatusOptions {
    int timeout = 0;
    Request timed(Request request) const {
        if (timeout > 0)
            request.timeout = timeout;
        return request;
    }
};

struct FamilyDescriptor {
    // "VELM", as the scan, the command line and the files name it.
    const char* name = "";
    // Module n answers at base + n, n from 0 to maxNumber (0 for a family at one fixed byte).
    uint8_t base = 0;
    int maxNumber = 0;
    // The request the family page identifies a module with; its timeout is the page's.
    Request (*identify)(int moduleNumber) = nullptr;
    // Nothing when the answer (without its checksum) is not this family's identification.
    std::optional<Identification> (*describe)(std::span<const uint8_t> answer) = nullptr;
    // Its bootloader is the slow one: firmware runs wait longer and go on past a failed record.
    bool slowBootloader = false;
    // Identified by its firmware version alone, which every module answers: another family's
    // full identification at the same address byte is the better one.
    bool versionOnly = false;
    // What its status reading gives, for help texts: "per channel: temperature".
    const char* statusSummary = "";
    // Null for a family without live values.
    StatusOpening (*openStatus)(Exchange& exchange, int moduleNumber, const StatusOptions& options) = nullptr;
    // Every command code the family's pages send.
    std::span<const CommandMeaning> commands;
    // The object names of the family's pages: a frame a page sends is named from this family.
    std::span<const char* const> pages;

    uint8_t address(int moduleNumber) const { return uint8_t(unsigned(base) + unsigned(moduleNumber)); }
    const CommandMeaning* command(uint8_t code) const {
        for (const CommandMeaning& meaning : commands)
            if (meaning.code == code)
                return &meaning;
        return nullptr;
    }
};

} // namespace orvalis
