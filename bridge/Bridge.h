#pragma once
// The bridge: the modules of its links on the broker. Topics, below the prefix (default
// "orvalis"):
//   bridge/<client id>/status                 online / offline (the last will), retained
//   <link>/<family>-<n>/status                online / offline per module, retained
//   <link>/<family>-<n>/<key>                 a value, retained ("output/3" = ON)
//   <link>/<family>-<n>/<key>/set             a command ("output/3/set" ON)
// and a discovery config per value at <discovery prefix>/<component>/<unique id>/config.

#include "BridgeConfig.h"
#include "LinkService.h"
#include "MqttClient.h"

#include <QObject>
#include <map>
#include <memory>
#include <set>

namespace orvalis::bridge {

class Bridge : public QObject {
    Q_OBJECT
public:
    explicit Bridge(BridgeConfig config, QObject* parent = nullptr);
    ~Bridge() override;

    // Connects to the broker (in the background) and opens the links. False, with `error`, when
    // the broker settings cannot be used at all.
    bool start(QString* error);
    // Says goodbye on the bridge's status topic and leaves the broker.
    void stop();

    const BridgeConfig& config() const { return config_; }
    QString bridgeStatusTopic() const;
    QString moduleTopic(const LinkService& link, const ModuleSlot& slot) const;
    // The device id of discovery: from the serial number where the module has a usable one.
    QString deviceId(const LinkService& link, const ModuleSlot& slot) const;
    LinkService* link(const QString& name) const;
    MqttClient& mqtt() { return mqtt_; }

private:
    void connected();
    void messageReceived(const QString& topic, const QByteArray& payload, bool retained);
    void identified(LinkService* link, ModuleSlot* slot);
    void publishModule(LinkService& link, ModuleSlot& slot);
    void publishDiscovery(LinkService& link, ModuleSlot& slot);
    QString entityName(const LinkService& link, const ModuleSlot& slot, const Entity& entity) const;

    BridgeConfig config_;
    MqttClient mqtt_;
    std::vector<std::unique_ptr<LinkService>> links_;
    // Discovery topics published for each module, to clear those a re-identified module lost.
    std::map<const ModuleSlot*, std::set<QString>> discoveryTopics_;
};

} // namespace orvalis::bridge
