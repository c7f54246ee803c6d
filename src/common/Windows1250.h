#pragma once
// The ANSI code page of the Central European systems the modules were first configured from:
// SMS command texts and the GSM add-on's GPRS and Supla texts travel in it, one byte a character.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

namespace orvalis {

// Each byte as its Windows-1250 character; the five codes the page leaves undefined come back
// as the control character of the same code, as the system's own conversion gives them.
QString fromWindows1250(std::span<const uint8_t> bytes);

// One byte a character; a character the code page cannot hold becomes '?'.
QByteArray toWindows1250(const QString& text);

} // namespace orvalis
