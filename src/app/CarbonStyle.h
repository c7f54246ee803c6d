#pragma once

class QApplication;

namespace orvalis {

// The tool's dark "Carbon" look: Fusion with a dark palette and a few style-sheet touches.
void applyCarbonStyle(QApplication& app);

} // namespace orvalis
