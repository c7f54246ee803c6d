// The settings file: any contents read with every key the tool uses; one key written and the
// file read back: the written value returns and no other key changes.

#include "settings/IniFile.h"
#include "support/Application.h"
#include "support/Check.h"
#include "support/Input.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orvalis;

namespace {

struct Key {
    const char* section;
    const char* key;
};

// The keys the tool reads and writes, and two that differ only in letter case.
const Key keys[] = {
    {"Connect", "Source"},        {"Connect", "PathName"}, {"Connect", "DeviceName"}, {"Connect", "DeviceD2XXName"},
    {"Connect", "DeviceComName"}, {"Connect", "IP"},       {"Connect", "Port"},       {"Language", "Active"},
    {"Firmware", "LastFolder"},   {"CONNECT", "ip"},       {"language", "ACTIVE"},
};

QString folder() {
    // Memory-backed where the system has it: a saved file is synced, and a disk makes that slow.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/orvalis-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/orvalis-fuzz-XXXXXX"));
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    fuzz::Input input(data, size);
    const Key& target = keys[input.byte() % std::size(keys)];
    const int valueLength = input.byte() % 24;
    // What an edit lets the user type: printable characters on one line, no surrounding blanks.
    QString value;
    for (const uint8_t b : input.take(size_t(valueLength)))
        if (b >= 0x20 && b < 0x7F)
            value += QLatin1Char(char(b));
    value = value.trimmed();
    const std::span<const uint8_t> contents = input.rest();

    const QString path = folder() + QStringLiteral("/Settings.ini");
    {
        QFile file(path);
        fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the settings file can be written");
        file.write(reinterpret_cast<const char*>(contents.data()), qint64(contents.size()));
    }
    IniFile before(path);
    const QString unset = QStringLiteral("\x01unset");
    std::vector<QString> old;
    for (const Key& key : keys)
        old.push_back(before.readString(key.section, key.key, unset));

    IniFile written(path);
    fuzz::require(written.writeString(target.section, target.key, value), "the key is written");
    const IniFile after(path);
    for (size_t i = 0; i < std::size(keys); ++i) {
        const Key& key = keys[i];
        const QString now = after.readString(key.section, key.key, unset);
        const bool same = QString::fromLatin1(key.section).compare(target.section, Qt::CaseInsensitive) == 0 &&
                          QString::fromLatin1(key.key).compare(target.key, Qt::CaseInsensitive) == 0;
        fuzz::require(same ? now == value : now == old[i],
                      "the written key returns its value and every other key keeps its own");
    }
    return 0;
}
