#pragma once
// The code page the add-on modules keep their texts in (the Windows "ANSI code page" of the
// Polish installations they were made for): one byte a character.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

namespace orvalis {

// The Windows-1250 byte of `c`; '?' for a character the code page has no byte for.
char toWindows1250(QChar c);
// The character of a Windows-1250 byte; '?' for the five bytes the code page leaves unused.
QChar fromWindows1250(uint8_t byte);

// `text` one byte a character, cut to `fieldSize` bytes and zero-padded to it.
QByteArray windows1250Field(const QString& text, int fieldSize);
// The text of `bytes` up to the first zero byte.
QString windows1250UpToZero(std::span<const uint8_t> bytes);
// The text of `bytes` with every zero byte left out (fields a module pads in the middle too).
QString windows1250WithoutZeros(std::span<const uint8_t> bytes);

} // namespace orvalis
