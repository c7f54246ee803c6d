#include "Application.h"

#include <QCoreApplication>

namespace orvalis::fuzz {

void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends; libFuzzer never returns from its loop.
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
}

} // namespace orvalis::fuzz
