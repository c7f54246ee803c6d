#pragma once
// The Qt application object the exchange's event loops and the settings file need, made once
// for the whole run of a fuzz target.

namespace orvalis::fuzz {

void ensureApplication();

} // namespace orvalis::fuzz
