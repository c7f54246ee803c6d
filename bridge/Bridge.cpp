/*
 * Mirrors the modules of every configured link onto an MQTT broker and turns command messages back
 * into link requests. The constructor builds one LinkService per link and wires its
 * identification, availability and state signals to retained publishes below moduleTopic; start()
 * then connects the broker and opens the links. Every broker connection resubscribes to the
 * command topics and republishes the bridge status and each module's discovery configs, status and
 * cached states. discoveryTopics_ remembers what each slot's discovery published, so a later
 * identification can clear the configs it no longer produces.
 */
#include "Bridge.h"

#include "Log.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvalis::bridge {

namespace {
// Payloads of every status topic, bridge and module alike; Offline also serves as the bridge's
// last will.
const QByteArray Online = QByteArrayLiteral("online");
const QByteArray Offline = QByteArrayLiteral("offline");
} // namespace

Bridge::Bridge(BridgeConfig config, QObject* parent) : QObject(parent), config_(std::move(config)) {
    connect(&mqtt_, &MqttClient::connected, this, &Bridge::connected);
    connect(&mqtt_, &MqttClient::disconnected, this,
            [](const QString& reason) { logLine(QStringLiteral("broker: %1; reconnecting").arg(reason)); });
    connect(&mqtt_, &MqttClient::messageReceived, this, &Bridge::messageReceived);
    // Links are only created here; the lambdas capture the raw LinkService pointer, which links_
    // keeps alive as long as the bridge.
    for (const LinkConfig& linkConfig : config_.links) {
        auto service = std::make_unique<LinkService>(linkConfig, config_);
        LinkService* link = service.get();
        connect(link, &LinkService::identified, this, [this, link](ModuleSlot* slot) { identified(link, slot); });
        connect(link, &LinkService::availabilityChanged, this, [this, link](ModuleSlot* slot, bool online) {
            logLine(QStringLiteral("%1/%2: %3").arg(link->name(), slot->topicName(), online ? "online" : "offline"));
            // Retained, so a subscriber arriving later still learns the module's last
            // availability.
            mqtt_.publish(moduleTopic(*link, *slot) + "/status", online ? Online : Offline, true);
        });
        connect(link, &LinkService::stateRead, this,
                [this, link](ModuleSlot* slot, const QString& key, const QByteArray& payload) {
                    mqtt_.publish(moduleTopic(*link, *slot) + '/' + key, payload, true);
                });
        links_.push_back(std::move(service));
    }
}

Bridge::~Bridge() = default;

bool Bridge::start(QString* error) {
    // Offline on the bridge topic is handed over as the last will, so the broker announces the
    // bridge gone if it drops without stop(). Links open only once the broker settings are
    // accepted.
    if (!mqtt_.start(config_.broker, bridgeStatusTopic(), Offline, error))
        return false;
    logLine(QStringLiteral("broker %1:%2 as %3")
                .arg(config_.broker.host)
                .arg(config_.broker.port)
                .arg(config_.broker.clientId));
    for (const auto& link : links_)
        link->start();
    return true;
}

void Bridge::stop() {
    // The goodbye is passed explicitly because a clean disconnect does not make the broker send
    // the last will.
    mqtt_.stop(bridgeStatusTopic(), Offline);
}

QString Bridge::bridgeStatusTopic() const {
    return QStringLiteral("%1/bridge/%2/status").arg(config_.prefix, config_.broker.clientId);
}

QString Bridge::moduleTopic(const LinkService& link, const ModuleSlot& slot) const {
    return QStringLiteral("%1/%2/%3").arg(config_.prefix, link.name(), slot.topicName());
}

// Linear search by name; nullptr for an unknown name, which messageReceived reports as no such
// module.
LinkService* Bridge::link(const QString& name) const {
    for (const auto& link : links_)
        if (link->name() == name)
            return link.get();
    return nullptr;
}

namespace {
// A module never given a serial number reports zeros.
bool isAssigned(const QString& serial) {
    return !serial.isEmpty() && serial != QLatin1String("000000");
}
} // namespace

// Example: a VELM module with serial 123456 gives orvalis_velm_123456; if that serial is
// unassigned or shared, slot number 2 on link tcp-1 gives orvalis_tcp_1_velm_2, hyphens turned
// into underscores.
QString Bridge::deviceId(const LinkService& link, const ModuleSlot& slot) const {
    const QString family = slot.choice.family.toLower();
    const QString serial = slot.adapter ? slot.adapter->serialNumber() : QString();
    // Two modules may share a number: those are told apart by where they are instead.
    bool usable = isAssigned(serial);
    // Only other identified slots with an adapter and the same family count, on any link; one
    // clash is enough to fall back to the position-based id.
    for (const auto& other : links_)
        for (const auto& otherSlot : other->modules())
            if (usable && otherSlot.get() != &slot && otherSlot->adapter && otherSlot->identified &&
                otherSlot->choice.family == slot.choice.family && otherSlot->adapter->serialNumber() == serial)
                usable = false;
    if (usable)
        return QStringLiteral("orvalis_%1_%2").arg(family, serial);
    return QStringLiteral("orvalis_%1_%2_%3").arg(link.name(), family).arg(slot.choice.number).replace(u'-', u'_');
}

QString Bridge::entityName(const LinkService& link, const ModuleSlot& slot, const Entity& entity) const {
    const auto named = config_.names.find(QStringLiteral("%1/%2/%3").arg(link.name(), slot.topicName(), entity.key));
    return named != config_.names.end() ? named->second : entity.name;
}

void Bridge::connected() {
    logLine(QStringLiteral("broker %1:%2 connected").arg(config_.broker.host).arg(config_.broker.port));
    for (const auto& link : links_) {
        const QString base = QStringLiteral("%1/%2/").arg(config_.prefix, link->name());
        // The two patterns match keys of one level (<key>/set) and of two levels such as
        // output/3/set.
        mqtt_.subscribe(base + "+/+/set");
        mqtt_.subscribe(base + "+/+/+/set");
    }
    mqtt_.publish(bridgeStatusTopic(), Online, true);
    // A broker that restarted may have lost every retained message: all of it goes again.
    for (const auto& link : links_)
        for (const auto& slot : link->modules())
            publishModule(*link, *slot);
}

// Runs for every slot on each connection; a slot whose online is still unset publishes no status.
void Bridge::publishModule(LinkService& link, ModuleSlot& slot) {
    if (slot.identified)
        publishDiscovery(link, slot);
    if (slot.online)
        mqtt_.publish(moduleTopic(link, slot) + "/status", *slot.online ? Online : Offline, true);
    for (const auto& [key, payload] : slot.states)
        mqtt_.publish(moduleTopic(link, slot) + '/' + key, payload, true);
}

void Bridge::identified(LinkService* link, ModuleSlot* slot) {
    publishDiscovery(*link, *slot);
}

void Bridge::publishDiscovery(LinkService& link, ModuleSlot& slot) {
    const ModuleAdapter& adapter = *slot.adapter;
    const QString device = deviceId(link, slot);
    const QString base = moduleTopic(link, slot);
    const auto moduleName = config_.names.find(QStringLiteral("%1/%2").arg(link.name(), slot.topicName()));
    QJsonObject deviceObject{
        {"identifiers", QJsonArray{device}},
        {"name", moduleName != config_.names.end()
                     ? moduleName->second
                     : QStringLiteral("%1 %2 (%3)").arg(adapter.family()).arg(adapter.number()).arg(link.name())},
        {"manufacturer", "Orvalis"},
        {"model", adapter.model()},
        {"sw_version", adapter.firmware()},
    };
    if (isAssigned(adapter.serialNumber()))
        deviceObject.insert("serial_number", adapter.serialNumber());
    // With availability_mode all, an entity counts as available only while both the bridge and its
    // module report online.
    const QJsonArray availability{QJsonObject{{"topic", bridgeStatusTopic()}},
                                  QJsonObject{{"topic", base + "/status"}}};

    std::set<QString> topics;
    for (const Entity& entity : adapter.entities()) {
        // Slashes in the key become underscores, e.g. key output/3 on device orvalis_velm_123456
        // gives orvalis_velm_123456_output_3, used for both unique_id and object_id.
        const QString uniqueId = device + '_' + QString(entity.key).replace(u'/', u'_');
        QJsonObject config = entity.discovery;
        config.insert("name", entityName(link, slot, entity));
        config.insert("unique_id", uniqueId);
        config.insert("object_id", uniqueId);
        config.insert("state_topic", base + '/' + entity.key);
        if (entity.takesCommands)
            config.insert("command_topic", base + '/' + entity.key + "/set");
        config.insert("availability", availability);
        config.insert("availability_mode", "all");
        config.insert("device", deviceObject);
        const QString topic =
            QStringLiteral("%1/%2/%3/config").arg(config_.discoveryPrefix, entity.component, uniqueId);
        mqtt_.publish(topic, QJsonDocument(config).toJson(QJsonDocument::Compact), true);
        topics.insert(topic);
    }
    // What the module no longer has (a mode changed from blinds to lights) leaves the system.
    for (const QString& old : discoveryTopics_[&slot])
        if (!topics.count(old))
            mqtt_.publish(old, QByteArray(), true);
    // Only this call's topics are kept for the next comparison; a slot seen for the first time
    // starts from an empty set.
    discoveryTopics_[&slot] = std::move(topics);
}

void Bridge::messageReceived(const QString& topic, const QByteArray& payload, bool retained) {
    const auto ignore = [&](const QString& why) {
        logLine(QStringLiteral("%1 \"%2\": ignored, %3").arg(topic, QString::fromUtf8(payload.left(64)), why));
    };
    // <prefix>/<link>/<module>/<key…>/set
    const QString prefix = config_.prefix + '/';
    if (!topic.startsWith(prefix) || !topic.endsWith(QLatin1String("/set")))
        return ignore("not a command topic");
    // Example: prefix orvalis and topic orvalis/tcp-1/velm-0/output/3/set give levels tcp-1,
    // velm-0, output, 3, set; four levels is the least: link, module, one key level and set.
    const QStringList levels = topic.mid(prefix.size()).split(u'/');
    if (levels.size() < 4)
        return ignore("not a command topic");
    // A retained command would run again at every reconnect.
    if (retained)
        return ignore("a retained command");
    LinkService* link = this->link(levels[0]);
    ModuleSlot* slot = link ? link->module(levels[1]) : nullptr;
    if (!slot)
        return ignore("no such module");
    if (!slot->identified || !slot->adapter)
        return ignore("the module is offline");
    // Everything between module and set is the key, output/3 in the example above.
    const QString key = levels.mid(2, levels.size() - 3).join(u'/');
    QString why;
    auto command = slot->adapter->command(key, payload, &why);
    if (!command)
        return ignore(why);
    // The adapter's command goes to the link's queue together with the raw payload.
    link->enqueue(slot, key, std::move(*command), payload);
}

} // namespace orvalis::bridge
