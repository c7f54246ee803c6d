#pragma once
// The add-ons (GSM, Wi-Fi, LAN and their cloud registration) as the monitor knows them. They
// answer at the address of the module they sit on, so they are no family of their own to scan:
// only their pages and the frames those pages send.

#include "common/FamilyDescriptor.h"

namespace orvalis::addons {

const FamilyDescriptor& family();

} // namespace orvalis::addons
