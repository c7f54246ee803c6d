#pragma once
// The commands of orvalis-cli; each takes its own arguments and returns the exit code.

#include "Context.h"

namespace orvalis::cli {

int scanCommand(Context& context, const QStringList& args);
int identifyCommand(Context& context, const QStringList& args);
int statusCommand(Context& context, const QStringList& args);
int setCommand(Context& context, const QStringList& args);
int firmwareCheckCommand(Context& context, const QStringList& args);
int firmwareFlashCommand(Context& context, const QStringList& args);

} // namespace orvalis::cli
