#pragma once
// What a bridge serves and where it publishes: the broker, the topic prefixes, the links with
// their modules, poll intervals and names. Read from a small INI file; the same settings given
// on the command line override it.

#include "LinkChoice.h"
#include "MqttClient.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace orvalis::bridge {

struct ModuleChoice {
    // Upper case, as adapterFamilies() names it.
    QString family;
    int number = 0;
    bool operator==(const ModuleChoice&) const = default;
};

struct LinkConfig {
    // The link's level in every topic; letters, digits, '-' and '_'.
    QString name;
    // As written: tcp:HOST:PORT, serial:DEVICE, hid:PATH, d2xx:DESCRIPTION.
    QString where;
    cli::LinkTarget target;
    std::vector<ModuleChoice> modules;
    // The modules are those a bus scan finds at start.
    bool scan = false;
};

struct BridgeConfig {
    BrokerSettings broker;
    QString prefix = QStringLiteral("orvalis");
    QString discoveryPrefix = QStringLiteral("homeassistant");
    std::vector<LinkConfig> links;
    int defaultPollMs = 2000;
    // By upper-case family.
    std::map<QString, int> pollMs;
    // "<link>/<family>-<n>" names a module, "<link>/<family>-<n>/<key>" one of its values.
    std::map<QString, QString> names;
    bool verbose = false;

    int pollIntervalMs(const QString& family) const;
};

// The whole configuration from the file (when `--config` names one) and the command line;
// nothing, with `error` naming the line or option, when anything in it is wrong. `help` is set
// for --help and --version (with `error` holding the text to print).
std::optional<BridgeConfig> configure(const QStringList& arguments, QString* error, bool* help = nullptr);
// The file alone.
std::optional<BridgeConfig> loadConfigFile(const QString& path, QString* error);
std::optional<BridgeConfig> parseConfigText(const QByteArray& text, QString* error);

// "velm:0,veth:1" or "velm:0-4"; nothing, with `error`, for anything else.
std::optional<std::vector<ModuleChoice>> parseModuleList(const QString& text, QString* error);
// A topic level derived from where a link goes: "tcp:127.0.0.1:5025" → "tcp-127-0-0-1-5025".
QString defaultLinkName(const QString& where);
bool isTopicName(const QString& name);

extern const char* const UsageText;

} // namespace orvalis::bridge
