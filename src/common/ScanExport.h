#pragma once
// The rows of a bus scan as CSV (a header line, then a row a line) and as JSON (an array of
// objects), for the scan window's export and for scripts.

#include "common/BusScan.h"

#include <QByteArray>
#include <vector>

namespace orvalis {

QByteArray scanRowsCsv(const std::vector<ScanRow>& rows);
QByteArray scanRowsJson(const std::vector<ScanRow>& rows);

} // namespace orvalis
