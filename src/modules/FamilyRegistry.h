#pragma once
// The families the tool knows, in one list: the scan, the monitor, the command line and the soak
// walk it and name no family themselves. A family joins the tool with one line here.

#include "common/FamilyDescriptor.h"
#include "link/ExchangeEvents.h"

#include <QString>
#include <span>
#include <vector>

namespace orvalis::registry {

// The module families, in the order a scan asks them and the tools list them.
std::span<const FamilyDescriptor* const> families();
// A module family by its name ("VELM"); null for none.
const FamilyDescriptor* family(const QString& name);

// The meaning of a frame's command: from the table of the family that asked (`asker`, a family
// name, or the add-ons' "add-on"), then the add-ons' table for a family page that opens an
// add-on's frames, then the commands every module answers (service, bootloader). With no asker,
// the one family whose address range holds the byte; a byte two families share names nothing
// there. Where a table gives one code several layouts, the one that fits `frame` best.
const CommandMeaning* commandMeaning(const QString& asker, std::span<const uint8_t> frame, bool answer);
// The meaning of what an exchange event carries (a request sent, an answer received or dropped),
// from the family that asked; null for none.
const CommandMeaning* meaningOf(const ExchangeEvent& event);
// Its command's name; empty for none.
QString commandNameOf(const ExchangeEvent& event);
// The family a frame is named from: the asker, else the families whose range holds its address
// byte ("VEDN/VEWP" where two share it); empty for none.
QString familyOf(const ExchangeEvent& event);

// The family a page belongs to, by the page's object name; empty for none.
QString familyOfPage(const QString& pageName);

// For tests: while it lives, `families` stand in for the built-in families, as a test registry
// with a family of its own.
class Substitute {
public:
    explicit Substitute(std::vector<const FamilyDescriptor*> families);
    ~Substitute();
    Substitute(const Substitute&) = delete;
    Substitute& operator=(const Substitute&) = delete;

private:
    std::vector<const FamilyDescriptor*> families_;
    std::span<const FamilyDescriptor* const> previous_;
};

} // namespace orvalis::registry
