#pragma once
// What `fw check` reports of a HEX file: every line the reader refuses, and the address map of
// an image it accepts.

#include "firmware/IntelHex.h"

#include <QByteArray>
#include <map>
#include <vector>

namespace orvalis::cli {

// The reader stops at the first problem; each line is also read on its own so that one run
// names every bad line. Problems of the file as a whole (no data, unreadable) come once.
std::vector<HexProblem> hexProblems(const QByteArray& text, HexCarrier carrier);

struct AddressRange {
    // Full 32-bit addresses (extended address byte, then the 16-bit load address); `end` is one
    // past the last byte.
    uint32_t start = 0;
    uint32_t end = 0;
};

struct AddressMap {
    std::vector<AddressRange> ranges;
    // Data bytes of a record, and how many records carry that many.
    std::map<size_t, int> recordSizes;
    size_t bytes = 0;
};

// Records that touch or overlap join one range.
AddressMap addressMap(const HexImage& image);

} // namespace orvalis::cli
