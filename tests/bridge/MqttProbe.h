#pragma once
// A plain MQTT client for tests and benchmarks, as a home-automation system would be: it
// subscribes, keeps every message with its arrival time, publishes commands, and reconnects
// (subscribing again) when the broker restarts.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace orvalis::test {

struct ProbeMessage {
    QString topic;
    QByteArray payload;
    bool retained = false;
    // Microseconds of the exchange events' clock.
    qint64 atUs = 0;
};

class MqttProbe {
public:
    MqttProbe(int port, const QString& clientId);
    ~MqttProbe();
    MqttProbe(const MqttProbe&) = delete;
    MqttProbe& operator=(const MqttProbe&) = delete;

    // Connects and waits for the broker's answer.
    bool connect(int timeoutMs = 5000);
    bool connected() const;
    // Also subscribed again after every reconnect.
    void subscribe(const QString& pattern);
    // True once the broker acknowledged it (QoS 1).
    bool publish(const QString& topic, const QByteArray& payload, bool retain = false, int timeoutMs = 5000);

    std::vector<ProbeMessage> messages() const;
    void clear();
    // The last payload seen on `topic`.
    std::optional<QByteArray> last(const QString& topic) const;
    // Waits, running the Qt event loop, until `topic` carried `payload` (since the last clear()).
    bool waitFor(const QString& topic, const QByteArray& payload, int timeoutMs = 5000) const;
    // Waits until a message on `topic` arrived whatever its payload.
    bool waitForTopic(const QString& topic, int timeoutMs = 5000) const;

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);
    static void onPublish(mosquitto*, void* self, int mid);

    mosquitto* handle_ = nullptr;
    int port_;
    mutable std::mutex mutex_;
    bool connected_ = false;
    QStringList patterns_;
    std::vector<ProbeMessage> messages_;
    std::vector<int> acknowledged_;
};

} // namespace orvalis::test
