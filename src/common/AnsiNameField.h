#pragma once
// The name field of the modules that keep names in the Windows-1250 ("ANSI") code page, the one
// Polish letters travel in: same 16-byte, zero-padded shape as NameField.h, other bytes.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

namespace orvalis {

// The name in `bytes`, read up to the first zero byte and at most `fieldSize` bytes.
QString decodeAnsiNameField(std::span<const uint8_t> bytes, int fieldSize = 16);

// `name` as a field of `fieldSize` bytes: Windows-1250 (characters it lacks become '?'), cut at
// the field size, zero-padded.
QByteArray encodeAnsiNameField(const QString& name, int fieldSize = 16);

} // namespace orvalis
