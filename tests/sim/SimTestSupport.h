#pragma once
// Shared by the simulator tests: frames written as in the tables, and a bus to send them to.

#include "Bus.h"
#include "BusFile.h"
#include "Endpoint.h"

#include <QString>
#include <initializer_list>

namespace orvalis::sim::test {

// The bytes with the checksum appended as the last byte.
Bytes withChecksum(std::initializer_list<uint8_t> bytes);
// "10 00 04 96" → bytes.
Bytes hex(const char* text);

// A bus from bus-file text and an endpoint on it; `ask` gives the answer to one whole frame.
struct BusFixture {
    explicit BusFixture(const char* busText);
    Response ask(const Bytes& frame);
    // The answer's bytes, empty for silence.
    Bytes answer(const Bytes& frame) { return ask(frame).joined(); }

    Bus bus;
    Endpoint endpoint{bus, QStringLiteral("test")};
    qint64 nowMs = 0;
};

} // namespace orvalis::sim::test
