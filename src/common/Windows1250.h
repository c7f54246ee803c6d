#pragma once
// The Central European code page that modules in Poland are set up with: texts a module sends by
// SMS travel in it, one byte a character.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

namespace orvalis {

// Each byte as its character.
QString decodeWindows1250(std::span<const uint8_t> bytes);
// Each character as its byte; a character the code page lacks becomes '?'.
QByteArray encodeWindows1250(const QString& text);

} // namespace orvalis
