#pragma once
// The live values of one module for `status`. Each family opens the module as its page's Connect
// does (identification first where the page needs it for the layout of its status frame) and
// hands back one reading that --watch repeats.

#include "Context.h"

#include "common/Command.h"

#include <functional>
#include <optional>

namespace orvalis::cli {

// Reports one "status" result; false when the module did not answer.
using StatusReading = std::function<bool()>;
// Nothing, after reporting why, when the module could not be opened.
using StatusOpener = std::optional<StatusReading> (*)(Context& context, Exchange& exchange, int number);

// The opener of a family by its scan name ("VELM"); null for none.
StatusOpener statusOpener(const char* family);

std::optional<StatusReading> openVelmStatus(Context& context, Exchange& exchange, int number);
std::optional<StatusReading> openVethStatus(Context& context, Exchange& exchange, int number);
std::optional<StatusReading> openVeckStatus(Context& context, Exchange& exchange, int number);
std::optional<StatusReading> openVeasStatus(Context& context, Exchange& exchange, int number);
std::optional<StatusReading> openVednStatus(Context& context, Exchange& exchange, int number);
std::optional<StatusReading> openVewpStatus(Context& context, Exchange& exchange, int number);
std::optional<StatusReading> openVexcStatus(Context& context, Exchange& exchange, int number);

// --timeout's milliseconds in the request timeout units of the link ("COM", "ETH", …).
int linkTimeout(const QString& linkSource, int ms);
// The request with --timeout in place of its own, when one was given.
Request timed(Request request, const Context& context);
// Reports module.silent for `module` ("no <what> answer").
void reportSilent(Context& context, const QJsonObject& module, const QString& what);

} // namespace orvalis::cli
