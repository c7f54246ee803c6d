#pragma once
// The fixed name field of channels, sensors and devices: one byte a character, zero-padded to
// the field size, read up to the first zero byte. A name of exactly the field size has no zero.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

namespace orvalis {

constexpr int NameFieldSize = 16;

// The name in `bytes` (ISO 8859-1: each byte is the character of that code), read up to the
// first zero byte and at most `fieldSize` bytes; a field cut short by the response ends there.
QString decodeNameField(std::span<const uint8_t> bytes, int fieldSize = NameFieldSize);

// `name` as a field of `fieldSize` bytes: ISO 8859-1 (other characters become '?'), cut at the
// field size, zero-padded.
QByteArray encodeNameField(const QString& name, int fieldSize = NameFieldSize);

} // namespace orvalis
