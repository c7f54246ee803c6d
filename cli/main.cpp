// orvalis-cli: the tool's links and codecs from a shell. No display is needed.

#include "Cli.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t interruptRequested = 0;

// The first Ctrl+C lets the running command end at a safe point (a flash after the record on
// the wire); a second one ends the program at once.
void onInterrupt(int) {
    interruptRequested = 1;
    std::signal(SIGINT, SIG_DFL);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvalis-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVALIS_VERSION));
    std::signal(SIGINT, onInterrupt);
    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return orvalis::cli::run(args, out, err, [] { return interruptRequested != 0; });
}
