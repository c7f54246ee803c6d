#pragma once
// Requests of the command line: --timeout in the link's own units in place of a page's timeout,
// and the error a silent module gives.

#include "Context.h"

#include "common/Command.h"

namespace orvalis::cli {

// --timeout (milliseconds) in the units of the chosen link: polls of one tick on COM and D2XX.
int linkTimeout(const QString& linkSource, int ms);
// The request with --timeout in place of its own, when one was given.
Request timed(Request request, const Context& context);
// Reports module.silent for `module` ("no <what> answer").
void reportSilent(Context& context, const QJsonObject& module, const QString& what);

} // namespace orvalis::cli
