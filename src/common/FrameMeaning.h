#pragma once
// A frame read through a command table: which entry describes it, and what each byte means.

#include "common/FamilyDescriptor.h"

#include <QString>
#include <span>
#include <vector>

namespace orvalis {

// One field of a frame as it came: bytes [offset, offset + length).
struct FieldNote {
    int offset = 0;
    int length = 0;
    // "set temperature", "channel 2 name"; "not read" for bytes no field covers.
    QString what;
    // How the value reads ("21.5°C").
    QString value;
    // False for bytes the codec does not read.
    bool read = true;
};

// The entry of `commands` for the frame's command byte; where one code has several layouts (a
// channel count, a variant), the one whose fields cover the frame best. Null for none.
const CommandMeaning* bestLayout(std::span<const CommandMeaning> commands, std::span<const uint8_t> frame,
                                 bool answer);

// The fields of `frame` (a request, or an answer when `answer`) from byte 3 up to the checksum,
// in order; bytes that no field covers come as "not read". Nothing is read past the frame's bytes
// or its length byte.
std::vector<FieldNote> explainFrame(const CommandMeaning& meaning, std::span<const uint8_t> frame, bool answer);

} // namespace orvalis
