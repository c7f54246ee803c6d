#pragma once
// The Central European ANSI code page (Windows-1250) of the modules' name fields, where the
// Polish letters live: "Ł" is 0xA3, not the "£" ISO 8859-1 would make of it.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

namespace orvalis {

// A name field in Windows-1250, read up to the first zero byte and at most `fieldSize` bytes.
// The five bytes the code page leaves free (0x81, 0x83, 0x88, 0x90, 0x98) stay their own code,
// so they come back unchanged when written again.
QString decodeWindows1250Field(std::span<const uint8_t> bytes, int fieldSize);

// `name` as a field of `fieldSize` bytes in Windows-1250: one byte a character, cut at the field
// size, zero-padded; a character the code page does not have becomes '?'.
QByteArray encodeWindows1250Field(const QString& name, int fieldSize);

} // namespace orvalis
