// The text of every D2XX status as the error dialog shows it behind the operation's name.

#include "link/D2xxStatusText.h"

#include <gtest/gtest.h>

using namespace orvalis;

// Checks d2xxErrorMessage for the operation name FT_Write against a fixed table: the seventeen
// codes from 1 to 17 each expect their own text appended to the name, and two codes past the end
// of the table, 18 and 0xFFFFFFFF, expect the bare name.
TEST(D2xxStatusText, EveryCodeOfTheTable) {
    const struct {
        FtStatus status;
        const char* message;
    } cases[] = {
        {1, "FT_Write - Invalid handle..."},
        {2, "FT_Write - Device not found..."},
        {3, "FT_Write - Device not opened..."},
        {4, "FT_Write - General IO error..."},
        {5, "FT_Write - Insufficient resources..."},
        {6, "FT_Write - Invalid parameter..."},
        {7, "FT_Write - Invalid baud rate..."},
        {8, "FT_Write Device not opened for erase..."},
        {9, "FT_Write Device not opened for write..."},
        {10, "FT_Write - Failed to write..."},
        {11, "FT_Write - EEPROM read failed..."},
        {12, "FT_Write - EEPROM write failed..."},
        {13, "FT_Write - EEPROM erase failed..."},
        {14, "FT_Write - EEPROM not present..."},
        {15, "FT_Write - EEPROM not programmed..."},
        {16, "FT_Write - Invalid arguments..."},
        {17, "FT_Write - Other error ..."},
        // Codes the table lacks add nothing to the name.
        {18, "FT_Write"},
        {0xFFFFFFFF, "FT_Write"},
    };
    // The expected text is compared exactly, spacing and separators included, and each failure
    // prints its status so a mismatch points at the one code.
    for (const auto& c : cases)
        EXPECT_EQ(d2xxErrorMessage("FT_Write", c.status), QString::fromLatin1(c.message)) << "status " << c.status;
}
