#pragma once

#include <QString>

namespace orvalis {

// Settings.ini beside the executable; for an installed tool (its executable under /usr or /opt)
// or where that directory cannot be written, $XDG_CONFIG_HOME/orvalis/Settings.ini instead.
QString settingsPath();

// The rule behind settingsPath(), for the folder of the executable and the user's configuration
// folder; creates nothing.
QString settingsPathFor(const QString& executableFolder, const QString& configFolder);

// Tests point the tool at a file of their own.
void setSettingsPathOverride(const QString& path);

} // namespace orvalis
