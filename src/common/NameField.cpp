/*
 * Reads and writes the fixed name field, one Latin-1 byte per character.
 */
#include "NameField.h"

#include <algorithm>

namespace orvalis {

QString decodeNameField(std::span<const uint8_t> bytes, int fieldSize) {
    // A negative field size counts as zero. Ten response bytes with a field size of 16 give at
    // most ten characters.
    const auto field = bytes.first(std::min(bytes.size(), size_t(std::max(fieldSize, 0))));
    const auto end = std::find(field.begin(), field.end(), uint8_t(0));
    return QString::fromLatin1(reinterpret_cast<const char*>(field.data()), qsizetype(end - field.begin()));
}

QByteArray encodeNameField(const QString& name, int fieldSize) {
    QByteArray field(fieldSize, '\0');
    const qsizetype length = std::min<qsizetype>(name.size(), fieldSize);
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = name.at(i).unicode();
        // Characters above U+00FF have no Latin-1 byte.
        field[i] = c < 256 ? char(c) : '?';
    }
    return field;
}

} // namespace orvalis
