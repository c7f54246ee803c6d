// orvalis-bridge: the modules of one or more links on an MQTT broker.
#include "Bridge.h"
#include "Log.h"

#include "common/QuitOnSignals.h"

#include <QCoreApplication>
#include <cstdio>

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
    // SIGTERM (systemd stopping the unit) and Ctrl+C end the loop, so the bridge says goodbye on
    // its status topic instead of leaving it to the last will.
    orvalis::quitOnSignals(app);
    const int exit = app.exec();
    bridge.stop();
    return exit;
}
