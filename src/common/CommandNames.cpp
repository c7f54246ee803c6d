/*
 * Names a command code for the traffic monitor. The codes every family answers are looked up first
 * in one shared table; only when that fails, and the address belongs to VELM alone, is the VELM
 * page's table tried. familyOfAddress walks the scan's family list and joins the name of every
 * family whose range holds the byte, so an address shared by two families gives a joined name
 * rather than a single one.
 */
#include "CommandNames.h"

#include "app/ServiceFrames.h"
#include "common/ScanFamilies.h"
#include "modules/velm/VelmFrames.h"

#include <QStringList>

namespace orvalis {

namespace {
struct Name {
    uint8_t command;
    const char* name;
};

// Every family answers these.
const Name everyFamily[] = {
    {velm::VersionRead, "VersionRead"},
    {service::ReadDeviceAddress, "ReadDeviceAddress"},
    {service::SaveDeviceAddress, "SaveDeviceAddress"},
    {service::ReadSerialNumber, "ReadSerialNumber"},
    {service::WriteSerialNumber, "WriteSerialNumber"},
};

const Name velmPage[] = {
    {velm::OutputOn, "OutputOn"},       {velm::OutputOff, "OutputOff"},
    {velm::RelayStatus, "RelayStatus"}, {velm::BlindUp, "BlindUp"},
    {velm::BlindDown, "BlindDown"},     {velm::BlindStatus, "BlindStatus"},
    {velm::BlindStop, "BlindStop"},     {velm::ReadChannelName, "ReadChannelName"},
};

// Linear search: the first entry with the code gives the name, and null means no entry has it.
template <size_t N> const char* find(const Name (&names)[N], uint8_t command) {
    for (const Name& n : names)
        if (n.command == command)
            return n.name;
    return nullptr;
}
} // namespace

QString familyOfAddress(uint8_t address) {
    QStringList names;
    // The range is inclusive at both ends, so base 0x10 with maxNumber 7 holds 0x10 to 0x17; the
    // sum is taken in int, so it cannot wrap past 0xFF.
    for (const scan::Family& family : scan::families())
        if (address >= family.base && address <= family.base + family.maxNumber)
            names << QLatin1String(family.name);
    return names.join(u'/');
}

QString commandName(uint8_t address, uint8_t command) {
    if (const char* name = find(everyFamily, command))
        return QLatin1String(name);
    // The comparison is exact, so an address that VELM shares with another family (a joined name)
    // gets no page-specific name.
    if (familyOfAddress(address) == QLatin1String("VELM"))
        if (const char* name = find(velmPage, command))
            return QLatin1String(name);
    return {};
}

} // namespace orvalis
