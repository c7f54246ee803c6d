/*
 * Builds a BridgeConfig from an INI file and command-line options and checks the result.
 * configure() loads each --config file before anything else, applies the remaining options in
 * order over it, and ends with complete(), which names unnamed links, derives the client id and
 * rejects setups without links or modules. parseConfigText() walks the file line by line and hands
 * each section's keys to the same setters the options use, so both sources accept the same values.
 * Every failure returns an empty optional and leaves the reason in the error string.
 */
#include "BridgeConfig.h"

#include "ModuleAdapters.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

namespace orvalis::bridge {

// Returned through the error string when --help is given, for the caller to print.
const char* const UsageText = R"(usage: orvalis-bridge [--config FILE] [options]

Publishes the modules of one or more links on an MQTT broker, with discovery configs for
home-automation systems. Options override the file.

  --config FILE           INI file (see man orvalis-bridge)
  --broker HOST[:PORT]    broker (default 127.0.0.1:1883)
  --client-id ID          MQTT client id (default orvalis-bridge-HOSTNAME-LINK)
  --user NAME, --password TEXT
  --tls, --ca-file FILE   TLS to the broker, with the CA file that vouches for it
  --prefix TEXT           topic prefix (default orvalis)
  --discovery-prefix TEXT discovery prefix (default homeassistant)
  --link [NAME=]LINK      tcp:HOST:PORT, serial:DEVICE, hid:PATH, d2xx:DESCRIPTION; repeat for
                          more links (replaces the file's links)
  --modules LIST          modules of the link before it: velm:0,veth:1,velm:2-4 or scan
  --poll [FAMILY=]MS      poll interval (default 2000 ms)
  --verbose               log every frame
  --help, --version
)";

namespace {

// Poll intervals accepted, in milliseconds: 100 ms up to one hour.
constexpr int MinPollMs = 100;
constexpr int MaxPollMs = 3600 * 1000;

// Trims, parses base 10 and accepts only values within min … max inclusive; for example " 1883 "
// with 1 … 65535 gives 1883, while "0" or "12x" give nothing.
std::optional<int> boundedInt(const QString& text, int min, int max) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

// Case-insensitive after trimming; anything outside the two word lists is rejected rather than
// read as off.
std::optional<bool> onOffValue(const QString& text) {
    const QString v = text.trimmed().toLower();
    if (v == "on" || v == "yes" || v == "true" || v == "1")
        return true;
    if (v == "off" || v == "no" || v == "false" || v == "0")
        return false;
    return std::nullopt;
}

// A prefix of topics: levels without wildcards, none of them empty.
bool isTopicPrefix(const QString& text) {
    if (text.contains(u'+') || text.contains(u'#'))
        return false;
    // An empty text, a leading or trailing slash and a double slash all yield an empty level and
    // are refused.
    const QStringList levels = text.split(u'/');
    return std::none_of(levels.begin(), levels.end(), [](const QString& level) { return level.isEmpty(); });
}

bool setBroker(BridgeConfig& config, const QString& text) {
    const QString value = text.trimmed();
    const qsizetype colon = value.lastIndexOf(u':');
    // A bracket-less IPv6 address has several colons and no port.
    if (colon > 0 && value.count(u':') == 1) {
        const auto port = boundedInt(value.mid(colon + 1), 1, 65535);
        if (!port)
            return false;
        config.broker.host = value.left(colon);
        config.broker.port = *port;
        return true;
    }
    if (value.isEmpty())
        return false;
    config.broker.host = value;
    return true;
}

// Shared by the [poll] section and --poll. An empty family or "default" sets the fallback; any
// other family must be one highestModuleNumber knows and is stored upper-cased.
bool setPoll(BridgeConfig& config, const QString& family, const QString& value, QString* error) {
    const auto ms = boundedInt(value, MinPollMs, MaxPollMs);
    if (!ms) {
        *error =
            QStringLiteral("poll interval \"%1\": give milliseconds %2 … %3").arg(value).arg(MinPollMs).arg(MaxPollMs);
        return false;
    }
    if (family.isEmpty() || family.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0) {
        config.defaultPollMs = *ms;
        return true;
    }
    if (!highestModuleNumber(family)) {
        *error = QStringLiteral("poll interval for unknown family %1 (%2)").arg(family, adapterFamilies().join(", "));
        return false;
    }
    config.pollMs[family.toUpper()] = *ms;
    return true;
}

// Either form replaces the other: scan empties the list, and a list turns scanning off, so the
// last setting given wins.
bool setModules(LinkConfig& link, const QString& value, QString* error) {
    if (value.trimmed().compare(QLatin1String("scan"), Qt::CaseInsensitive) == 0) {
        link.scan = true;
        link.modules.clear();
        return true;
    }
    auto modules = parseModuleList(value, error);
    if (!modules)
        return false;
    link.scan = false;
    link.modules = std::move(*modules);
    return true;
}

bool setLink(LinkConfig& link, const QString& where, QString* error) {
    const auto target = cli::parseLinkTarget(where.trimmed());
    if (!target) {
        *error =
            QStringLiteral("link \"%1\": give tcp:HOST:PORT, serial:DEVICE, hid:PATH or d2xx:DESCRIPTION").arg(where);
        return false;
    }
    // The trimmed text is kept beside the parsed target; complete() derives default link names
    // from it.
    link.where = where.trimmed();
    link.target = *target;
    return true;
}

// What every configuration must hold once file and options are merged.
bool complete(BridgeConfig& config, QString* error) {
    if (config.links.empty()) {
        *error = "no link: give --link or a [link NAME] section";
        return false;
    }
    QStringList seen;
    for (LinkConfig& link : config.links) {
        // A [link NAME] section without a link = line ends up here.
        if (link.where.isEmpty()) {
            *error = QStringLiteral("link %1 has no link = line").arg(link.name);
            return false;
        }
        // Names are filled in before the duplicate check, so an unnamed link whose derived name
        // equals another link's name is also refused.
        if (link.name.isEmpty())
            link.name = defaultLinkName(link.where);
        if (seen.contains(link.name)) {
            *error = QStringLiteral("two links are named %1").arg(link.name);
            return false;
        }
        seen.append(link.name);
        if (link.modules.empty() && !link.scan) {
            *error = QStringLiteral("link %1 has no modules: give a list or scan").arg(link.name);
            return false;
        }
    }
    // Example: host box with first link tcp-1 gives orvalis-bridge-box-tcp-1.
    if (config.broker.clientId.isEmpty())
        config.broker.clientId =
            QStringLiteral("orvalis-bridge-%1-%2").arg(QSysInfo::machineHostName(), config.links.front().name);
    return true;
}

} // namespace

// Family lookup ignores case because setPoll stores keys upper-cased; families without an entry
// use defaultPollMs.
int BridgeConfig::pollIntervalMs(const QString& family) const {
    const auto found = pollMs.find(family.toUpper());
    return found == pollMs.end() ? defaultPollMs : found->second;
}

bool isTopicName(const QString& name) {
    // Only ASCII letters, digits, _ and -, at least one of them.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return allowed.match(name).hasMatch();
}

// Replaces every character other than ASCII letters, digits, - and _ with -, collapses runs and
// trims them at both ends: tcp:host:4001 becomes tcp-host-4001. Nothing left gives link.
QString defaultLinkName(const QString& where) {
    QString name;
    for (const QChar c : where)
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' ? c : QChar(u'-');
    static const QRegularExpression runs(QStringLiteral("-+"));
    name.replace(runs, QStringLiteral("-"));
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    while (name.endsWith(u'-'))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("link") : name;
}

// Example: velm:0,veth:1,velm:2-4 yields VELM 0, VETH 1, VELM 2, VELM 3 and VELM 4 in that order;
// empty items between commas are skipped.
std::optional<std::vector<ModuleChoice>> parseModuleList(const QString& text, QString* error) {
    std::vector<ModuleChoice> modules;
    for (const QString& rawItem : text.split(u',', Qt::SkipEmptyParts)) {
        const QString item = rawItem.trimmed();
        const QStringList parts = item.split(u':');
        // Exactly one colon and a family that highestModuleNumber knows; that call also supplies
        // the upper bound for the numbers.
        const auto highest = parts.size() == 2 ? highestModuleNumber(parts[0].trimmed()) : std::nullopt;
        if (!highest) {
            *error = QStringLiteral("module \"%1\": give FAMILY:N (%2)").arg(item, adapterFamilies().join(", "));
            return std::nullopt;
        }
        // A single number stands for both ends; a range needs both ends within 0 … highest and
        // last not below first, so velm:4-2, velm:3- and velm:1-2-3 all fail.
        const QStringList range = parts[1].split(u'-');
        const auto first = boundedInt(range.front(), 0, *highest);
        const auto last = range.size() == 2 ? boundedInt(range.back(), 0, *highest) : first;
        if (range.size() > 2 || !first || !last || *last < *first) {
            *error = QStringLiteral("module \"%1\": numbers of %2 are 0 … %3")
                         .arg(item, parts[0].trimmed().toUpper())
                         .arg(*highest);
            return std::nullopt;
        }
        for (int n = *first; n <= *last; ++n) {
            const ModuleChoice choice{parts[0].trimmed().toUpper(), n};
            // Duplicates fail even across items, as in velm:1,velm:0-2.
            if (std::find(modules.begin(), modules.end(), choice) != modules.end()) {
                *error = QStringLiteral("module %1:%2 is listed twice").arg(choice.family.toLower()).arg(n);
                return std::nullopt;
            }
            modules.push_back(choice);
        }
    }
    if (modules.empty()) {
        *error = "no modules listed";
        return std::nullopt;
    }
    return modules;
}

// Returns the file's settings without the final checks; configure() runs complete() after options
// are merged. Sections are [broker], [bridge], [poll], [names] and any number of [link NAME].
std::optional<BridgeConfig> parseConfigText(const QByteArray& text, QString* error) {
    BridgeConfig config;
    QString section;
    LinkConfig* link = nullptr;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i + 1);
        // Prefixes the 1-based line number to the reason and ends parsing.
        const auto fail = [&](const QString& why) {
            *error = QStringLiteral("line %1: %2").arg(lineNumber).arg(why);
            return std::nullopt;
        };
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        // Only whole lines are comments; a # after a value stays part of the value.
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return fail("a section header ends with ]");
            const QStringList words = line.mid(1, line.size() - 2).simplified().split(u' ', Qt::SkipEmptyParts);
            section = words.value(0).toLower();
            // Cleared at every header, so keys after a non-link section never reach the previous
            // link.
            link = nullptr;
            if (section == "link") {
                if (words.size() != 2 || !isTopicName(words[1]))
                    return fail("give [link NAME], the name of letters, digits, - and _");
                for (const LinkConfig& other : config.links)
                    if (other.name == words[1])
                        return fail(QStringLiteral("link %1 is named twice").arg(words[1]));
                config.links.push_back({});
                // The pointer stays valid because it is reset at every header, before a later
                // push_back can reallocate the vector.
                link = &config.links.back();
                link->name = words[1];
            } else if (words.size() != 1 || !QStringList{"broker", "bridge", "poll", "names"}.contains(section)) {
                return fail(QStringLiteral("unknown section %1 (broker, bridge, poll, names, link NAME)").arg(line));
            }
            continue;
        }
        // The first = splits key from value, so values may themselves contain =; a missing key or
        // missing = fails.
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            return fail("give key = value");
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Keys match case-insensitively; [names] stores the key as written, so its lookups by
        // <link>/<module>/<key> are case-sensitive.
        const QString lower = key.toLower();
        QString why;
        if (section == "broker") {
            if (lower == "host") {
                // Host may carry a port; a later port line overrides it, as a later host:port
                // overrides an earlier port.
                if (!setBroker(config, value))
                    return fail(QStringLiteral("broker host \"%1\"").arg(value));
            } else if (lower == "port") {
                const auto port = boundedInt(value, 1, 65535);
                if (!port)
                    return fail(QStringLiteral("port \"%1\": give 1 … 65535").arg(value));
                config.broker.port = *port;
            } else if (lower == "client_id") {
                config.broker.clientId = value;
            } else if (lower == "user") {
                config.broker.user = value;
            } else if (lower == "password") {
                config.broker.password = value;
            } else if (lower == "tls") {
                const auto on = onOffValue(value);
                if (!on)
                    return fail("tls is on or off");
                config.broker.tls = *on;
            } else if (lower == "ca_file") {
                config.broker.caFile = value;
            } else {
                return fail(QStringLiteral("unknown key %1 in [broker]").arg(key));
            }
        } else if (section == "bridge") {
            if (lower == "prefix" || lower == "discovery_prefix") {
                if (!isTopicPrefix(value))
                    return fail(QStringLiteral("%1 \"%2\": topic levels without + and #").arg(key, value));
                (lower == "prefix" ? config.prefix : config.discoveryPrefix) = value;
            } else {
                return fail(QStringLiteral("unknown key %1 in [bridge]").arg(key));
            }
        } else if (section == "poll") {
            if (!setPoll(config, key, value, &why))
                return fail(why);
        } else if (section == "names") {
            config.names[key] = value;
        } else if (section == "link" && link) {
            if (lower == "link") {
                if (!setLink(*link, value, &why))
                    return fail(why);
            } else if (lower == "modules") {
                if (!setModules(*link, value, &why))
                    return fail(why);
            } else {
                return fail(QStringLiteral("unknown key %1 in [link %2]").arg(key, link->name));
            }
        } else {
            return fail("a key before any section");
        }
    }
    return config;
}

// Errors from parsing get the path in front, so messages read path: line N: reason.
std::optional<BridgeConfig> loadConfigFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    auto config = parseConfigText(file.readAll(), error);
    if (!config)
        *error = path + QStringLiteral(": ") + *error;
    return config;
}

// help tells the caller whether the empty result carries usage or version text rather than an
// error.
std::optional<BridgeConfig> configure(const QStringList& arguments, QString* error, bool* help) {
    if (help)
        *help = false;
    // The file first, wherever --config stands, so every other option overrides it.
    BridgeConfig config;
    // Each --config replaces the whole configuration, so with several the last file wins.
    for (qsizetype i = 0; i < arguments.size(); ++i)
        if (arguments[i] == QLatin1String("--config")) {
            if (i + 1 >= arguments.size()) {
                *error = "--config needs a value";
                return std::nullopt;
            }
            auto loaded = loadConfigFile(arguments[i + 1], error);
            if (!loaded)
                return std::nullopt;
            config = std::move(*loaded);
        }

    bool linksFromCommandLine = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        // --help and --version stop at once, even after other options, and the text goes out
        // through error.
        if (option == QLatin1String("--help") || option == QLatin1String("--version")) {
            if (help)
                *help = true;
            *error = option == QLatin1String("--help") ? QString::fromUtf8(UsageText)
                                                       : QStringLiteral("orvalis-bridge " ORVALIS_VERSION "\n");
            return std::nullopt;
        }
        if (option == QLatin1String("--verbose")) {
            config.verbose = true;
            continue;
        }
        if (option == QLatin1String("--tls")) {
            config.broker.tls = true;
            continue;
        }
        static const QStringList valued = {"--config",   "--broker",  "--client-id", "--user",
                                           "--password", "--ca-file", "--prefix",    "--discovery-prefix",
                                           "--link",     "--modules", "--poll"};
        if (!valued.contains(option)) {
            *error = QStringLiteral("unknown option %1 (see orvalis-bridge --help)").arg(option);
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("%1 needs a value").arg(option);
            return std::nullopt;
        }
        const QString value = arguments[++i];
        QString why;
        // Already handled by the first pass; only its value is skipped here.
        if (option == QLatin1String("--config")) {
            continue;
        } else if (option == QLatin1String("--broker")) {
            if (!setBroker(config, value)) {
                *error = QStringLiteral("--broker \"%1\": give HOST or HOST:PORT").arg(value);
                return std::nullopt;
            }
        } else if (option == QLatin1String("--client-id")) {
            config.broker.clientId = value;
        } else if (option == QLatin1String("--user")) {
            config.broker.user = value;
        } else if (option == QLatin1String("--password")) {
            config.broker.password = value;
        } else if (option == QLatin1String("--ca-file")) {
            config.broker.caFile = value;
        } else if (option == QLatin1String("--prefix") || option == QLatin1String("--discovery-prefix")) {
            if (!isTopicPrefix(value)) {
                *error = QStringLiteral("%1 \"%2\": topic levels without + and #").arg(option, value);
                return std::nullopt;
            }
            (option == QLatin1String("--prefix") ? config.prefix : config.discoveryPrefix) = value;
        } else if (option == QLatin1String("--link")) {
            // The first --link discards every link from the file; later ones add to the list.
            if (!linksFromCommandLine)
                config.links.clear();
            linksFromCommandLine = true;
            LinkConfig link;
            const qsizetype equals = value.indexOf(u'=');
            QString where = value;
            // Only a = after at least one character splits off a name; without a name complete()
            // derives one from the link text.
            if (equals > 0) {
                link.name = value.left(equals);
                where = value.mid(equals + 1);
                if (!isTopicName(link.name)) {
                    *error = QStringLiteral("--link name \"%1\": letters, digits, - and _").arg(link.name);
                    return std::nullopt;
                }
            }
            if (!setLink(link, where, &why)) {
                *error = why;
                return std::nullopt;
            }
            config.links.push_back(std::move(link));
        } else if (option == QLatin1String("--modules")) {
            // Modules go to the last link: the latest --link, or, when links come only from the
            // file, its single link; with several file links the target would be unclear.
            if (config.links.empty() || (!linksFromCommandLine && config.links.size() > 1)) {
                *error = "--modules follows the --link it is for";
                return std::nullopt;
            }
            if (!setModules(config.links.back(), value, &why)) {
                *error = QStringLiteral("--modules: %1").arg(why);
                return std::nullopt;
            }
        } else if (option == QLatin1String("--poll")) {
            // Example: velm=500 sets 500 ms for VELM; 500 alone, or =500, has no family before =
            // and sets the default.
            const qsizetype equals = value.indexOf(u'=');
            if (!setPoll(config, equals > 0 ? value.left(equals) : QString(), value.mid(equals + 1), &why)) {
                *error = QStringLiteral("--poll: %1").arg(why);
                return std::nullopt;
            }
        }
    }
    // Runs last so its defaults see the merged file and options.
    if (!complete(config, error))
        return std::nullopt;
    return config;
}

} // namespace orvalis::bridge
