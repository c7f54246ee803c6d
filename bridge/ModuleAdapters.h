#pragma once
// Everything the bridge knows of a module family: what a module of it exposes (its entities),
// how one poll reads their values, and how a command on one of them is carried out. The rest of
// the bridge names no family; it asks this file. All frames come from the family codecs.

#include "link/Exchange.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orvalis::bridge {

// One value of a module on the broker: a state topic, a command topic where it takes commands,
// and the discovery config that tells a home-automation system what it is.
struct Entity {
    // Discovery component: "switch", "binary_sensor", "cover", "sensor", "number".
    QString component;
    // The topic below the module's, e.g. "output/3"; unique within the module.
    QString key;
    // Shown when the configuration names it not.
    QString name;
    bool takesCommands = false;
    // Further discovery fields (device class, unit, payloads, range).
    QJsonObject discovery;
};

// State payloads by entity key, as one poll read them.
using States = std::map<QString, QByteArray>;

// A command checked against its entity and ready to run; true when the module took it.
using ModuleCommand = std::function<bool(Exchange&)>;

class ModuleAdapter {
public:
    virtual ~ModuleAdapter() = default;

    // "VELM"; lower case in topics.
    virtual QString family() const = 0;
    int number() const { return number_; }
    uint8_t address() const { return address_; }

    // Asks the module who it is and what it has; false when it did not answer or is no module of
    // this family the bridge can serve (`why` says which). Fills entities(), model(), firmware().
    virtual bool identify(Exchange& exchange, QString* why) = 0;
    const std::vector<Entity>& entities() const { return entities_; }
    // "VELM-08W"; "2.05".
    const QString& model() const { return model_; }
    const QString& firmware() const { return firmware_; }
    // Six digits for the families whose modules keep a serial number; else empty.
    const QString& serialNumber() const { return serialNumber_; }

    // One reading of every entity; nothing when the module did not answer its main status.
    virtual std::optional<States> poll(Exchange& exchange) = 0;

    // The command for `payload` on entity `key`; nothing, with `why` set, for a payload the entity
    // does not take (nothing is then sent to the module).
    virtual std::optional<ModuleCommand> command(const QString& key, const QByteArray& payload, QString* why) const = 0;

protected:
    ModuleAdapter(int number, uint8_t address) : number_(number), address_(address) {}
    const Entity* entity(const QString& key) const;

    std::vector<Entity> entities_;
    QString model_;
    QString firmware_;
    QString serialNumber_;

private:
    int number_;
    uint8_t address_;
};

// The families the bridge serves, as the configuration names them ("VELM", …).
QStringList adapterFamilies();
// Highest module number of a family; none for a family the bridge does not serve.
std::optional<int> highestModuleNumber(const QString& family);
// A fresh adapter for module `number` of `family` (any letter case); null for an unknown family
// or a number out of its range.
std::unique_ptr<ModuleAdapter> makeAdapter(const QString& family, int number);

// "ON"/"OFF"; what switches, binary sensors and commands use.
QByteArray onOff(bool on);
// A number for a state payload: "21.3", "12", "-0.5"; "None" (unknown) when there is none.
QByteArray numberPayload(std::optional<double> value);

} // namespace orvalis::bridge
