/*
 * Turns each module family's requests into what the bridge publishes. An adapter identifies a
 * module, builds its entity list, polls it into a key-to-payload map, and turns an incoming
 * payload into a deferred ModuleCommand. Four families have their own adapter; two are served by
 * StatusAdapter through a registry descriptor's status reading. The rows table ties family names
 * to factories, and makeAdapter() checks the name, in any case, and that the number lies between 0
 * and the registry's maxNumber. poll() and command() rely on counts filled in by a successful
 * identify().
 */
#include "ModuleAdapters.h"

#include "modules/service/ServiceFrames.h"
#include "common/FirmwareText.h"
#include "modules/FamilyRegistry.h"
#include "common/TemperatureWord.h"
#include "modules/veas/VeasFrames.h"
#include "modules/veas/VeasOptionsFrames.h"
#include "modules/veck/VeckFrames.h"
#include "modules/velm/VelmFrames.h"
#include "modules/veth/VethFrames.h"
#include "modules/veth/VethSettingsFrames.h"

#include <QJsonArray>
#include <cmath>

namespace orvalis::bridge {

// The payload form used by switches and binary sensors.
QByteArray onOff(bool on) {
    return on ? QByteArrayLiteral("ON") : QByteArrayLiteral("OFF");
}

// None for an absent or non-finite value; otherwise up to 12 significant digits, so 230.5 gives
// "230.5" and 0.001 gives "0.001".
QByteArray numberPayload(std::optional<double> value) {
    if (!value || !std::isfinite(*value))
        return QByteArrayLiteral("None");
    return QByteArray::number(*value, 'g', 12);
}

// Linear search of the list identify() built; null for an unknown key, which command() turns into
// a refusal.
const Entity* ModuleAdapter::entity(const QString& key) const {
    for (const Entity& e : entities_)
        if (e.key == key)
            return &e;
    return nullptr;
}

namespace {

// A command payload as sent by a home-automation system: blanks around it allowed, any case.
QString word(const QByteArray& payload) {
    // For example, " on\n" gives "ON".
    return QString::fromUtf8(payload).trimmed().toUpper();
}

// The index after "<kind>/" in an entity key, e.g. 3 for "output/3".
int indexOf(const QString& key) {
    // A key with no index, or one that is not numeric, gives 0 from toInt().
    return key.section(u'/', 1, 1).toInt();
}

// A switch that takes commands, with no extra discovery fields.
Entity switchEntity(const QString& key, const QString& name) {
    return {"switch", key, name, true, {}};
}

// device_class is added only when given.
Entity binarySensor(const QString& key, const QString& name, const QString& deviceClass = {}) {
    QJsonObject discovery;
    if (!deviceClass.isEmpty())
        discovery.insert("device_class", deviceClass);
    return {"binary_sensor", key, name, false, discovery};
}

// A sensor marked with state_class measurement, carrying its device class and unit in the
// discovery object.
Entity measurement(const QString& key, const QString& name, const QString& deviceClass, const QString& unit) {
    return {"sensor",
            key,
            name,
            false,
            {{"device_class", deviceClass}, {"unit_of_measurement", unit}, {"state_class", "measurement"}}};
}

Entity temperatureSensor(const QString& key, const QString& name) {
    return measurement(key, name, "temperature", QStringLiteral("°C"));
}

Entity voltageSensor(const QString& key, const QString& name) {
    return measurement(key, name, "voltage", "V");
}

// The serial number, for the families whose modules keep one; empty when none came.
QString readSerial(Exchange& exchange, uint8_t address) {
    return askDecoded(exchange, service::readSerialNumber(address), service::decodeSerialNumber).value_or(QString());
}

// An answered request is all a module says to a command; the state is read back by a poll.
ModuleCommand sending(Request request) {
    // The request is moved into the lambda so the command can run later from the queue; its result
    // is only whether an answer came.
    return [request = std::move(request)](Exchange& exchange) { return ask(exchange, request).answered(); };
}

// Sets the reason and yields no command, so each refusal fits on one return line.
std::optional<ModuleCommand> refuse(QString* why, const QString& text) {
    *why = text;
    return std::nullopt;
}

// ---- VELM: outputs, inputs, blinds, supply voltage -------------------------------------------

class VelmAdapter : public ModuleAdapter {
public:
    explicit VelmAdapter(int number) : ModuleAdapter(number, velm::moduleAddress(number)) {}
    QString family() const override { return "VELM"; }

    bool identify(Exchange& exchange, QString* why) override {
        // The version answer supplies channel count, variant code, mode byte and firmware; zero
        // channels fails identification.
        const auto version = askDecoded(exchange, velm::versionRead(number()), velm::decodeVersion);
        if (!version) {
            *why = "no answer to the version request";
            return false;
        }
        if (version->channelCount == 0) {
            *why = "the module reports no channels";
            return false;
        }
        version_ = *version;
        const velm::Variant* variant = velm::findVariant(version->variantCode);
        model_ =
            variant ? QString::fromLatin1(variant->name) : QStringLiteral("VELM (code %1)").arg(version->variantCode);
        firmware_ = firmwareText(version->firmwareMajor, version->firmwareMinor);
        // Set only when the variant found is the analog one; an unknown code gives a model text
        // naming the code and no analog entity.
        analog_ = variant && QLatin1String(variant->name) == QLatin1String(velm::AnalogVariant);
        // As the page: every mode byte but the lights mode drives blinds.
        const int channels = version->channelCount;
        // Capped at half the channels, since each blind takes two outputs. If blindStatusPositions
        // gave 6 for 8 channels, blinds_ would be min(6, 4) = 4.
        blinds_ = velm::outputsModeOf(version->modeByte) == QLatin1String(velm::LightsMode)
                      ? 0
                      : std::min(velm::blindStatusPositions(channels), channels / 2);
        // Caps the outputs and inputs listed at velm::MaxRows.
        rows_ = std::min(channels, velm::MaxRows);
        serialNumber_ = readSerial(exchange, address());

        entities_.clear();
        // A blind's two outputs are its own: switching them by hand would fight its travel.
        for (int k = 2 * blinds_ + 1; k <= rows_; ++k)
            entities_.push_back(switchEntity(QStringLiteral("output/%1").arg(k), QStringLiteral("Output %1").arg(k)));
        // Covers carry their own command payloads and state words; blindState() produces the state
        // words listed here.
        for (int b = 1; b <= blinds_; ++b)
            entities_.push_back({"cover",
                                 QStringLiteral("blind/%1").arg(b),
                                 QStringLiteral("Blind %1").arg(b),
                                 true,
                                 {{"device_class", "shutter"},
                                  {"payload_open", "OPEN"},
                                  {"payload_close", "CLOSE"},
                                  {"payload_stop", "STOP"},
                                  {"state_open", "open"},
                                  {"state_closed", "closed"},
                                  {"state_opening", "opening"},
                                  {"state_closing", "closing"},
                                  {"state_stopped", "stopped"}}});
        // Inputs cover every row, including rows whose outputs belong to blinds.
        for (int k = 1; k <= rows_; ++k)
            entities_.push_back(binarySensor(QStringLiteral("input/%1").arg(k), QStringLiteral("Input %1").arg(k)));
        entities_.push_back(voltageSensor("supply", "Supply voltage"));
        if (analog_)
            entities_.push_back(voltageSensor("analog", "Analog input"));
        return true;
    }

    std::optional<States> poll(Exchange& exchange) override {
        const int channels = version_.channelCount;
        // Decoded with the channel count and analog flag from identify(); no answer fails the
        // poll, which counts as a miss.
        const auto relays =
            askDecoded(exchange, velm::relayStatus(number(), channels, analog_), [&](std::span<const uint8_t> bytes) {
                return velm::decodeRelayStatus(bytes, channels, analog_);
            });
        if (!relays)
            return std::nullopt;
        States states;
        for (int k = 1; k <= rows_; ++k) {
            // Output k is bit k-1, and outputs owned by blinds get no switch state. For example,
            // outputs 0b101 with no blinds give output/1 ON, output/2 OFF and output/3 ON.
            if (k > 2 * blinds_)
                states[QStringLiteral("output/%1").arg(k)] = onOff(relays->outputs & (1u << (k - 1)));
            states[QStringLiteral("input/%1").arg(k)] = onOff(relays->inputs & (1u << (k - 1)));
        }
        states["supply"] = numberPayload(velm::volts(relays->voltageWord));
        if (analog_)
            states["analog"] =
                numberPayload(relays->analog ? std::optional(std::round(*relays->analog * 100) / 100) : std::nullopt);
        if (blinds_ > 0) {
            // A blind status that does not come leaves the blinds as they were last read.
            const auto blinds =
                askDecoded(exchange, velm::blindStatus(number(), channels),
                           [&](std::span<const uint8_t> bytes) { return velm::decodeBlindStatus(bytes, channels); });
            // Stops at the fewer of blinds_ and the positions returned.
            for (int b = 1; blinds && b <= blinds_ && b <= int(blinds->positions.size()); ++b)
                states[QStringLiteral("blind/%1").arg(b)] = blindState(blinds->positions[size_t(b - 1)], b, *relays);
        }
        return states;
    }

    std::optional<ModuleCommand> command(const QString& key, const QByteArray& payload, QString* why) const override {
        // Keys with no entity and keys of sensors are refused.
        const Entity* target = entity(key);
        if (!target || !target->takesCommands)
            return refuse(why, "takes no commands");
        const QString value = word(payload);
        const int index = indexOf(key);
        if (target->component == QLatin1String("switch")) {
            if (value != QLatin1String("ON") && value != QLatin1String("OFF"))
                return refuse(why, "a switch takes ON or OFF");
            return sending(velm::switchOutput(number(), version_.channelCount, index, value == QLatin1String("ON")));
        }
        // VersionRead stands for a word that is none of the three, which leads to a refusal.
        const velm::Command move = value == QLatin1String("OPEN")    ? velm::BlindUp
                                   : value == QLatin1String("CLOSE") ? velm::BlindDown
                                   : value == QLatin1String("STOP")  ? velm::BlindStop
                                                                     : velm::VersionRead;
        if (move == velm::VersionRead)
            return refuse(why, "a blind takes OPEN, CLOSE or STOP");
        // index is the blind number from "blind/<b>".
        return sending(velm::moveBlind(move, number(), index));
    }

private:
    // Fully up is open, fully down closed; in between, the output the blind holds on tells
    // which way it travels (up on channel 2b-1, down on 2b).
    QByteArray blindState(uint8_t position, int blind, const velm::RelayState& relays) const {
        // End positions are checked before the relays, so Up or Down wins over an output still on.
        if (position == velm::Up)
            return "open";
        if (position == velm::Down)
            return "closed";
        // Blind 2 reads bit 2 (output 3) for opening and bit 3 (output 4) for closing.
        if (relays.outputs & (1u << (2 * blind - 2)))
            return "opening";
        if (relays.outputs & (1u << (2 * blind - 1)))
            return "closing";
        return "stopped";
    }

    velm::Version version_{};
    bool analog_ = false;
    int blinds_ = 0;
    int rows_ = 0;
};

// ---- VETH: temperatures, set temperatures, outputs -------------------------------------------

class VethAdapter : public ModuleAdapter {
public:
    explicit VethAdapter(int number) : ModuleAdapter(number, veth::moduleAddress(number)) {}
    QString family() const override { return "VETH"; }

    bool identify(Exchange& exchange, QString* why) override {
        const auto identity = askDecoded(exchange, veth::identify(number()), veth::decodeIdentity);
        if (!identity) {
            *why = "no answer to the identification";
            return false;
        }
        channels_ = veth::channelCountOf(*identity);
        // A count of 0 fails identification.
        if (channels_ == 0) {
            *why = "not a known thermostat";
            return false;
        }
        model_ = veth::variantName(channels_);
        firmware_ = firmwareText(identity->firmwareMajor, identity->firmwareMinor);
        serialNumber_ = readSerial(exchange, address());
        entities_.clear();
        // The two-channel record holds whole degrees; the eight-channel one hundredths.
        const bool two = channels_ <= veth::TwoChannels;
        // The number entity's range follows the record: whole degrees within veth's limits, or 0
        // to 655.35 in steps of 0.1.
        const QJsonObject range =
            two ? QJsonObject{{"min", veth::MinSetTemperature}, {"max", veth::MaxSetTemperature}, {"step", 1}}
                : QJsonObject{{"min", 0}, {"max", 655.35}, {"step", 0.1}};
        for (int c = 1; c <= channels_; ++c) {
            entities_.push_back(
                temperatureSensor(QStringLiteral("temperature/%1").arg(c), QStringLiteral("Temperature %1").arg(c)));
            Entity set{"number", QStringLiteral("setpoint/%1").arg(c), QStringLiteral("Set temperature %1").arg(c),
                       true, range};
            set.discovery.insert("device_class", "temperature");
            set.discovery.insert("unit_of_measurement", QStringLiteral("°C"));
            set.discovery.insert("mode", "box");
            entities_.push_back(set);
            entities_.push_back(
                binarySensor(QStringLiteral("output/%1").arg(c), QStringLiteral("Output %1").arg(c), "heat"));
        }
        return true;
    }

    std::optional<States> poll(Exchange& exchange) override {
        const int channels = channels_;
        const auto status =
            askDecoded(exchange, veth::readStatus(number(), channels),
                       [channels](std::span<const uint8_t> bytes) { return veth::decodeStatus(bytes, channels); });
        if (!status)
            return std::nullopt;
        States states;
        // Iterates what the status decoded, not channels_.
        for (int c = 1; c <= int(status->size()); ++c) {
            const veth::ChannelStatus& channel = (*status)[size_t(c - 1)];
            // No sensor, or a word decodeTemperatureWord cannot turn into degrees, publishes None.
            const auto celsius =
                channel.sensorPresent ? decodeTemperatureWord(channel.temperatureWord) : std::optional<double>();
            states[QStringLiteral("temperature/%1").arg(c)] = numberPayload(celsius);
            states[QStringLiteral("output/%1").arg(c)] = onOff(channel.outputOn);
            // Above two channels, the set temperature comes in the status itself.
            if (channels_ > veth::TwoChannels)
                states[QStringLiteral("setpoint/%1").arg(c)] = numberPayload(veth::setTemperature(channel.setWord));
        }
        // The two-channel module is set through its settings record, so that is what it shows.
        if (channels_ <= veth::TwoChannels)
            if (const auto settings = askDecoded(exchange, veth::readSettings(number()), veth::decodeSettings))
                for (int c = 1; c <= channels_; ++c)
                    states[QStringLiteral("setpoint/%1").arg(c)] =
                        numberPayload(settings->setTemperature[size_t(c - 1)]);
        return states;
    }

    std::optional<ModuleCommand> command(const QString& key, const QByteArray& payload, QString* why) const override {
        const Entity* target = entity(key);
        if (!target || !target->takesCommands)
            return refuse(why, "takes no commands");
        bool ok = false;
        // Accepts number text with blanks around it, such as " 21.5 "; non-numbers and infinities
        // are refused.
        const double degrees = QString::fromUtf8(payload).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(degrees))
            return refuse(why, "a set temperature takes a number");
        // Keys count channels from 1, the records from 0.
        const int index = indexOf(key) - 1;
        const int number = this->number();
        if (channels_ <= veth::TwoChannels) {
            // Passes only if the value rounds to itself within 1e-9: 21 and 21.0 pass, while 21.5
            // (rounding to 22) is refused.
            const long whole = std::lround(degrees);
            if (std::fabs(degrees - double(whole)) > 1e-9 || whole < veth::MinSetTemperature ||
                whole > veth::MaxSetTemperature)
                return refuse(why, QStringLiteral("takes whole degrees %1 … %2")
                                       .arg(veth::MinSetTemperature)
                                       .arg(veth::MaxSetTemperature));
            // The record is written whole: read it first so the rest of it stays as it is.
            return [number, index, whole](Exchange& exchange) {
                auto settings = askDecoded(exchange, veth::readSettings(number), veth::decodeSettings);
                if (!settings)
                    return false;
                // Read and write both run when the command runs, so the write carries what the
                // module held at that moment.
                settings->setTemperature[size_t(index)] = int32_t(whole);
                return ask(exchange, veth::writeSettings(number, *settings)).answered();
            };
        }
        // No word means the value cannot be held; the refusal names 0 … 655.35.
        const auto setWord = veth::hundredthsWord(degrees);
        if (!setWord)
            return refuse(why, "takes 0 … 655.35 degrees");
        // The same read-modify-write on one channel's record, changing only its set word.
        return [number, index, word = *setWord](Exchange& exchange) {
            auto settings = askDecoded(exchange, veth::readWChannel(number, index), veth::decodeWChannel);
            if (!settings)
                return false;
            settings->setWord = word;
            return ask(exchange, veth::writeWChannel(number, index, *settings)).answered();
        };
    }

private:
    int channels_ = 0;
};

// ---- VEAS: supply and battery voltage, temperature, alarm state ------------------------------

class VeasAdapter : public ModuleAdapter {
public:
    explicit VeasAdapter(int number) : ModuleAdapter(number, veas::moduleAddress(number)) {}
    QString family() const override { return "VEAS"; }

    bool identify(Exchange& exchange, QString* why) override {
        const auto version = askDecoded(exchange, veas::versionRead(number()), veas::decodeVersion);
        if (!version) {
            *why = "no answer to the version request";
            return false;
        }
        // VEAS_06 only for that variant code; VEAS otherwise.
        model_ = version->variantCode == veas::Veas06Code ? QStringLiteral("VEAS_06") : QStringLiteral("VEAS");
        firmware_ = firmwareText(version->firmwareMajor, version->firmwareMinor);
        entities_ = {voltageSensor("supply", "Supply voltage"), voltageSensor("battery", "Battery voltage")};
        // A sensor switched off in the module's options is no entity.
        const auto word = askDecoded(exchange, veas::readTemperature(number()), veas::decodeTemperature);
        // No temperature answer also leaves the sensor out.
        hasTemperature_ = word && veas::temperatureOf(*word).state != veas::Temperature::State::SwitchedOff;
        if (hasTemperature_)
            entities_.push_back(temperatureSensor("temperature", "Temperature"));
        // The alarm is a text sensor with an icon and no device class.
        entities_.push_back({"sensor", "alarm", "Alarm", false, {{"icon", "mdi:shield-home"}}});
        return true;
    }

    std::optional<States> poll(Exchange& exchange) override {
        const auto analog = askDecoded(exchange, veas::readAnalog(number()), veas::decodeAnalog);
        // Only the analog reading is required. Temperature and alarm answers that do not come
        // leave those keys out, so their last values stay.
        if (!analog)
            return std::nullopt;
        States states{{"supply", numberPayload(veas::volts(analog->vin))},
                      {"battery", numberPayload(veas::volts(analog->vbat))}};
        if (hasTemperature_)
            if (const auto word = askDecoded(exchange, veas::readTemperature(number()), veas::decodeTemperature)) {
                const veas::Temperature t = veas::temperatureOf(*word);
                // Any state other than Value publishes None.
                states["temperature"] =
                    numberPayload(t.state == veas::Temperature::State::Value ? std::optional(t.celsius) : std::nullopt);
            }
        if (const auto alarm = askDecoded(exchange, veas::readAlarm(number()), veas::decodeAlarm)) {
            const QString text = veas::alarmStateText(alarm->state, 0).trimmed();
            // An empty text after trimming publishes None.
            states["alarm"] = text.isEmpty() ? QByteArrayLiteral("None") : text.toUtf8();
        }
        return states;
    }

    std::optional<ModuleCommand> command(const QString&, const QByteArray&, QString* why) const override {
        return refuse(why, "takes no commands");
    }

private:
    bool hasTemperature_ = false;
};

// ---- VECK: temperatures ----------------------------------------------------------------------

class VeckAdapter : public ModuleAdapter {
public:
    explicit VeckAdapter(int number) : ModuleAdapter(number, veck::moduleAddress(number)) {}
    QString family() const override { return "VECK"; }

    bool identify(Exchange& exchange, QString* why) override {
        const auto identity = askDecoded(exchange, veck::identify(number()), veck::decodeIdentity);
        if (!identity) {
            *why = "no answer to the identification";
            return false;
        }
        channels_ = identity->channelCount;
        // A channel count with no status layout fails identification, since poll() could not
        // decode the status.
        if (!veck::hasStatusLayout(channels_)) {
            *why = QStringLiteral("no status layout for %1 channels").arg(channels_);
            return false;
        }
        const veck::Model* known = veck::findModel(identity->modelCode);
        model_ = known ? QString::fromLatin1(known->name) : QStringLiteral("VECK (code %1)").arg(identity->modelCode);
        firmware_ = firmwareText(identity->firmwareMajor, identity->firmwareMinor);
        serialNumber_ = readSerial(exchange, address());
        entities_.clear();
        for (int c = 1; c <= channels_; ++c)
            entities_.push_back(
                temperatureSensor(QStringLiteral("temperature/%1").arg(c), QStringLiteral("Temperature %1").arg(c)));
        return true;
    }

    std::optional<States> poll(Exchange& exchange) override {
        const int channels = channels_;
        const auto sensors =
            askDecoded(exchange, veck::readStatus(number(), channels),
                       [channels](std::span<const uint8_t> bytes) { return veck::decodeStatus(bytes, channels); });
        if (!sensors)
            return std::nullopt;
        States states;
        for (int c = 1; c <= int(sensors->size()); ++c) {
            const veck::Sensor& sensor = (*sensors)[size_t(c - 1)];
            states[QStringLiteral("temperature/%1").arg(c)] =
                numberPayload(sensor.present ? decodeTemperatureWord(sensor.temperatureWord) : std::nullopt);
        }
        return states;
    }

    std::optional<ModuleCommand> command(const QString&, const QByteArray&, QString* why) const override {
        return refuse(why, "takes no commands");
    }

private:
    int channels_ = 0;
};

// A family served through its descriptor's status reading alone: each number the reading gives
// is a sensor, its unit taken from its key (temperature_c, supply_v, humidity_pct). It takes no
// commands. Keys follow the reading's fields: "rce", "sensors/2/humidity_pct".
class StatusAdapter : public ModuleAdapter {
public:
    StatusAdapter(const FamilyDescriptor& family, int number)
        : ModuleAdapter(number, family.address(number)), family_(family) {}
    QString family() const override { return QLatin1String(family_.name); }

    bool identify(Exchange& exchange, QString* why) override {
        const auto identification = askDecoded(exchange, family_.identify(number()), family_.describe);
        if (!identification) {
            *why = "no answer to the identification";
            return false;
        }
        model_ = identification->text;
        firmware_ = identification->firmware;
        // The status is opened once here; each later poll reads through this kept opening.
        opening_ = family_.openStatus(exchange, number(), {});
        // A silent or unrecognised opening fails identification; the reason names the silent part
        // when there is one.
        if (!opening_.silent.isEmpty() || !opening_.unrecognised.isEmpty()) {
            *why = opening_.silent.isEmpty() ? opening_.unrecognised : QStringLiteral("no %1 answer").arg(opening_.silent);
            return false;
        }
        const StatusReading reading = opening_.read();
        if (!reading.silent.isEmpty()) {
            *why = QStringLiteral("no %1 answer").arg(reading.silent);
            return false;
        }
        entities_.clear();
        // Entities come from this first reading; keys that appear only in later readings get
        // states but no entity.
        for (const auto& [key, value] : numbers(reading.fields))
            entities_.push_back(sensorFor(key));
        // With no number to publish, identification fails and is tried again on the next poll.
        if (entities_.empty()) {
            *why = "its status has no value to publish";
            return false;
        }
        return true;
    }

    std::optional<States> poll(Exchange&) override {
        // Any silent part fails the whole poll, which counts as a miss.
        const StatusReading reading = opening_.read();
        if (!reading.silent.isEmpty())
            return std::nullopt;
        States states;
        for (const auto& [key, value] : numbers(reading.fields))
            states[key] = numberPayload(value);
        return states;
    }

    std::optional<ModuleCommand> command(const QString&, const QByteArray&, QString* why) const override {
        return refuse(why, "takes no commands");
    }

private:
    // Every number of the reading by its path; a null (a value the page shows none of) is kept
    // as unknown, so a sensor that fails keeps its entity.
    static std::map<QString, std::optional<double>> numbers(const QJsonObject& fields) {
        std::map<QString, std::optional<double>> found;
        // A std::function lets the lambda call itself.
        std::function<void(const QString&, const QJsonValue&)> walk = [&](const QString& path, const QJsonValue& value) {
            // For example, {"sensors":[{"humidity_pct":40},{"humidity_pct":null}]} gives
            // sensors/1/humidity_pct 40 and sensors/2/humidity_pct unknown. Arrays number from 1;
            // strings and booleans are skipped.
            if (value.isDouble())
                found[path] = value.toDouble();
            else if (value.isNull() && isMeasurement(path))
                found[path] = std::nullopt;
            else if (value.isArray()) {
                const QJsonArray array = value.toArray();
                for (qsizetype i = 0; i < array.size(); ++i)
                    walk(path + QStringLiteral("/%1").arg(i + 1), array.at(i));
            } else if (value.isObject()) {
                const QJsonObject object = value.toObject();
                for (auto it = object.constBegin(); it != object.constEnd(); ++it)
                    walk(path.isEmpty() ? it.key() : path + u'/' + it.key(), it.value());
            }
        };
        // The root path is empty, so top-level keys carry no leading slash.
        walk(QString(), QJsonValue(fields));
        return found;
    }

    // Decides which nulls are kept: keys ending in a unit suffix, and "rce".
    static bool isMeasurement(const QString& key) {
        return key.endsWith(QLatin1String("_c")) || key.endsWith(QLatin1String("_v")) ||
               key.endsWith(QLatin1String("_pct")) || key == QLatin1String("rce");
    }

    static Entity sensorFor(const QString& key) {
        // Slashes and underscores become spaces: "sensors/2/humidity_pct" gives "sensors 2
        // humidity pct".
        const QString name = QString(key).replace(u'/', u' ').replace(u'_', u' ');
        if (key.endsWith(QLatin1String("_c")))
            return temperatureSensor(key, name);
        if (key.endsWith(QLatin1String("_v")))
            return voltageSensor(key, name);
        if (key.endsWith(QLatin1String("_pct")))
            return measurement(key, name, "humidity", "%");
        // Other numbers, such as "rce", get a plain measurement sensor with no unit.
        return {"sensor", key, name, false, {{"state_class", "measurement"}}};
    }

    const FamilyDescriptor& family_;
    StatusOpening opening_;
};

// A template over the name array gives each family its own plain function, usable as a FamilyRow
// pointer. It yields null when the registry has no such family.
template <const char* Name> std::unique_ptr<ModuleAdapter> makeFromStatus(int number) {
    const FamilyDescriptor* family = registry::family(QLatin1String(Name));
    return family ? std::make_unique<StatusAdapter>(*family, number) : nullptr;
}
// Namespace-scope arrays, as a const char* template argument needs.
constexpr char VewpName[] = "VEWP";
constexpr char VexcName[] = "VEXC";

struct FamilyRow {
    const char* name;
    std::unique_ptr<ModuleAdapter> (*make)(int number);
};

template <class Adapter> std::unique_ptr<ModuleAdapter> make(int number) {
    return std::make_unique<Adapter>(number);
}

// adapterFamilies() lists names in this order, and scanModules() passes that list to the bus scan.
const FamilyRow rows[] = {
    {"VELM", make<VelmAdapter>},
    {"VETH", make<VethAdapter>},
    {"VEAS", make<VeasAdapter>},
    {"VECK", make<VeckAdapter>},
    {"VEWP", makeFromStatus<VewpName>},
    {"VEXC", makeFromStatus<VexcName>},
};

// Case-insensitive, so "velm" finds the VELM row.
const FamilyRow* findRow(const QString& family) {
    for (const FamilyRow& row : rows)
        if (family.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

} // namespace

QStringList adapterFamilies() {
    QStringList names;
    for (const FamilyRow& row : rows)
        names.append(QLatin1String(row.name));
    return names;
}

std::optional<int> highestModuleNumber(const QString& family) {
    const FamilyRow* row = findRow(family);
    // The limit comes from the registry's descriptor for the row's family; no row or no descriptor
    // gives nothing.
    const FamilyDescriptor* scanned = row ? registry::family(QLatin1String(row->name)) : nullptr;
    return scanned ? std::optional(scanned->maxNumber) : std::nullopt;
}

std::unique_ptr<ModuleAdapter> makeAdapter(const QString& family, int number) {
    const FamilyRow* row = findRow(family);
    const auto highest = highestModuleNumber(family);
    // For a family whose maxNumber is 3, number 3 is accepted, while 4 or -1 give null; so do an
    // unknown family and one missing from the registry.
    if (!row || !highest || number < 0 || number > *highest)
        return nullptr;
    return row->make(number);
}

} // namespace orvalis::bridge
