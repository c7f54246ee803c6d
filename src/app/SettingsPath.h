#pragma once

#include <QString>

namespace orvalis {

// Settings.ini beside the executable; where that directory cannot be written (an installed
// tool), $XDG_CONFIG_HOME/orvalis/Settings.ini instead.
QString settingsPath();

// Tests point the tool at a file of their own.
void setSettingsPathOverride(const QString& path);

} // namespace orvalis
