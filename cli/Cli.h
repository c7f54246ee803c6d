#pragma once
// orvalis-cli as a function: one command line in, its output on two devices and the exit code
// out. main() hands it the process's streams; the tests their own buffers.

#include <QIODevice>
#include <QStringList>
#include <functional>

namespace orvalis::cli {

// `args` without the program name. `interrupted` tells a long command that Ctrl+C was pressed.
// Needs a QCoreApplication.
int run(const QStringList& args, QIODevice& out, QIODevice& err, std::function<bool()> interrupted = {});

} // namespace orvalis::cli
