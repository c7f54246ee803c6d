#pragma once
// Text fields in the modules' ANSI code page, Windows-1250 (Central European): the alarm module's
// names, SMS words and card numbers travel one byte a character in it, both ways.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

namespace orvalis {

// The text of `bytes` read up to the first zero byte and at most `fieldSize` bytes; a field cut
// short by the response ends there.
QString decodeAnsiField(std::span<const uint8_t> bytes, int fieldSize);

// `text` as a field of `fieldSize` bytes: a character the code page lacks becomes '?', the text is
// cut at the field size and zero-padded.
QByteArray encodeAnsiField(const QString& text, int fieldSize);

} // namespace orvalis
