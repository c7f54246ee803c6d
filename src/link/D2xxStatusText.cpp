/*
 * Maps a D2XX status code to the suffix shown after a failed operation's name, through an 18-entry
 * table indexed by the status. d2xxErrorMessage joins the two, so FT_Open with status 2 gives
 * "FT_Open - Device not found...".
 */
#include "D2xxStatusText.h"

#include <array>

namespace orvalis {

namespace {

// Indexed by status; 8 and 9 have never carried the dash.
constexpr std::array<const char*, 18> texts = {
    "",
    " - Invalid handle...",
    " - Device not found...",
    " - Device not opened...",
    " - General IO error...",
    " - Insufficient resources...",
    " - Invalid parameter...",
    " - Invalid baud rate...",
    " Device not opened for erase...",
    " Device not opened for write...",
    " - Failed to write...",
    " - EEPROM read failed...",
    " - EEPROM write failed...",
    " - EEPROM erase failed...",
    " - EEPROM not present...",
    " - EEPROM not programmed...",
    " - Invalid arguments...",
    " - Other error ...",
};

} // namespace

QString d2xxStatusText(FtStatus status) {
    // Codes 18 and above fall outside the table and get an empty suffix, as status 0 does.
    return status < texts.size() ? QString::fromLatin1(texts[status]) : QString();
}

QString d2xxErrorMessage(const char* operation, FtStatus status) {
    return QString::fromLatin1(operation) + d2xxStatusText(status);
}

} // namespace orvalis
