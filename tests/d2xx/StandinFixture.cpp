#include "StandinFixture.h"

#include "BusFile.h"
#include "link/DynamicSymbol.h"
#include "link/Ftd2xxLibrary.h"

#include <dlfcn.h>

namespace orvalis::test {

void StandinFixture::SetUp() {
    FormsFixture::SetUp();
    Ftd2xxLibrary::setPath(STANDIN_FTD2XX_PATH);
    // The same library the layer loads: the loader hands out the one copy for one path.
    module_ = dlopen(STANDIN_FTD2XX_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    ASSERT_TRUE(resolveSymbol(module_, "standin_reset", reset_) && resolveSymbol(module_, "standin_unplug", unplug_) &&
                resolveSymbol(module_, "standin_plug", plug_) &&
                resolveSymbol(module_, "standin_takeCalls", takeCalls_));
    QString error;
    ASSERT_TRUE(sim::loadBus(bus, QStringLiteral("VELM 0 VELM-08W\n"), &error)) << error.toStdString();
    attach(Adapter);
}

void StandinFixture::TearDown() {
    FormsFixture::TearDown();
    if (reset_)
        reset_("", nullptr);
    if (module_)
        dlclose(module_);
    Ftd2xxLibrary::setPath(Ftd2xxLibrary::DefaultPath);
}

void StandinFixture::attach(const char* descriptions, sim::Bus* behind) {
    reset_(descriptions, behind);
}

QStringList StandinFixture::takeCalls(bool withPolls) {
    QStringList calls = QString::fromLatin1(takeCalls_()).split('\n', Qt::SkipEmptyParts);
    // Only lines that are exactly FT_GetStatus are dropped.
    if (!withPolls)
        calls.removeAll(QStringLiteral("FT_GetStatus"));
    return calls;
}

} // namespace orvalis::test
