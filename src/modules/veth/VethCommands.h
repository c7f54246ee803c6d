#pragma once
// The thermostat's command table: every frame its main, settings, split and eight-channel settings
// pages exchange, field by field as the codecs write and read them. The GSM and Wi-Fi pages
// exchange the add-ons' frames, which are not repeated here.
//
// The eight-channel settings page reuses the codes 0x01, 0x02, 0x04 and 0x05 with layouts of its
// own, and the status answer has a two-channel and an eight-channel layout: each layout has its
// own entry, the main or two-channel page's first. Requests with a shared code differ in length;
// the two status answers do not, and are told apart by the variant Connect identified.

#include "common/FamilyDescriptor.h"

#include <span>

namespace orvalis::veth {

std::span<const CommandMeaning> commandTable();

} // namespace orvalis::veth
