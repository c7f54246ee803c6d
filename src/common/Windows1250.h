#pragma once
// The ANSI code page of the Central European systems the modules were first configured from
// (Windows-1250): SMS texts, the add-ons' GPRS, Supla and network texts and several names travel
// in it, one byte a character.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

namespace orvalis {

// The Windows-1250 byte of `c`; '?' for a character the code page has no byte for.
char toWindows1250(QChar c);
// The character of a byte; the five codes the code page leaves undefined come back as the
// control character of the same code, so every byte survives a read and a write.
QChar fromWindows1250(uint8_t byte);

// Each byte as its character, zero bytes included.
QString fromWindows1250(std::span<const uint8_t> bytes);
// One byte a character.
QByteArray toWindows1250(const QString& text);

// `text` one byte a character, cut to `fieldSize` bytes and zero-padded to it.
QByteArray windows1250Field(const QString& text, int fieldSize);
// The text of `bytes` up to the first zero byte.
QString windows1250UpToZero(std::span<const uint8_t> bytes);
// The text of a name field of `fieldSize` bytes up to its first zero byte; a field cut short by
// the answer ends where the bytes end.
QString windows1250UpToZero(std::span<const uint8_t> bytes, int fieldSize);
// The text of `bytes` with every zero byte left out (fields a module pads in the middle too).
QString windows1250WithoutZeros(std::span<const uint8_t> bytes);

} // namespace orvalis
