#pragma once
// The tool's own windows (bus scan, …) are reached from the main window without a control of
// its fixed layout: a context menu on its background and a Ctrl shortcut each.

namespace orvalis {

class TForm1;

void installToolMenu(TForm1& window);
// Shows the bus scan window, not modally, in front.
void openScanWindow();
// Shows the traffic monitor, not modally, in front.
void openMonitorWindow();

} // namespace orvalis
