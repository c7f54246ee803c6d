// orvalis-bridge: the modules of one or more links on an MQTT broker.
#include "Bridge.h"
#include "Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM (systemd stopping the unit) and Ctrl+C end the event loop, so the bridge says goodbye
// on its status topic instead of leaving it to the last will.
void quitOnSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString error;
    bool help = false;
    auto config = orvalis::bridge::configure(app.arguments().mid(1), &error, &help);
    if (!config) {
        if (help) {
            std::fputs(error.toUtf8().constData(), stdout);
            return 0;
        }
        orvalis::bridge::logLine(QStringLiteral("orvalis-bridge: %1").arg(error));
        return 2;
    }
    orvalis::bridge::Bridge bridge(std::move(*config));
    if (!bridge.start(&error)) {
        orvalis::bridge::logLine(QStringLiteral("orvalis-bridge: %1").arg(error));
        return 1;
    }
    quitOnSignals(app);
    const int exit = app.exec();
    bridge.stop();
    return exit;
}
