#pragma once
// What the user is told when a D2XX call fails: the operation's name and the status's text.

#include "D2xxApi.h"

#include <QString>

namespace orvalis {

// The text appended to the operation's name; empty for success and for codes the table lacks.
QString d2xxStatusText(FtStatus status);
QString d2xxErrorMessage(const char* operation, FtStatus status);

} // namespace orvalis
