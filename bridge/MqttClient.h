#pragma once
// The broker connection over libmosquitto. libmosquitto runs its own network thread, which
// connects, reconnects with backoff and receives; everything it reports is handed to this
// object's thread as a queued call, so the bridge sees messages and connection changes on the
// Qt thread alone. Publishing may be called from the Qt thread at any time.

#include <QByteArray>
#include <QObject>
#include <QString>

struct mosquitto;
struct mosquitto_message;

namespace orvalis::bridge {

struct BrokerSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 1883;
    QString clientId;
    QString user;
    QString password;
    bool tls = false;
    // The certificate authorities that vouch for the broker; empty with TLS takes the system's.
    QString caFile;
    // Seconds between reconnect attempts: from `reconnectMin`, doubled after each failure, up to
    // `reconnectMax`.
    int reconnectMin = 1;
    int reconnectMax = 30;
    int keepAlive = 30;
};

class MqttClient : public QObject {
    Q_OBJECT
public:
    explicit MqttClient(QObject* parent = nullptr);
    ~MqttClient() override;

    // Sets the last will (`willPayload` retained on `willTopic` when the connection is lost
    // without a goodbye) and starts connecting in the background. False, with `error` set, when
    // the settings cannot be applied (a missing CA file, a bad host).
    bool start(const BrokerSettings& settings, const QString& willTopic, const QByteArray& willPayload, QString* error);
    // Publishes the goodbye `payload` on `topic`, disconnects and stops the network thread.
    void stop(const QString& topic, const QByteArray& payload);

    bool isConnected() const { return connected_; }
    // False when the broker is not connected (the message is dropped: states are published
    // again after the next connect).
    bool publish(const QString& topic, const QByteArray& payload, bool retain, int qos = 1);
    bool subscribe(const QString& pattern, int qos = 1);

signals:
    void connected();
    // `reason` is libmosquitto's text; the network thread is already reconnecting.
    void disconnected(const QString& reason);
    void messageReceived(const QString& topic, const QByteArray& payload, bool retained);

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);

    mosquitto* handle_ = nullptr;
    bool connected_ = false;
    bool started_ = false;
};

} // namespace orvalis::bridge
