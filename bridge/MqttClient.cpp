/*
 * Wraps libmosquitto for the bridge. start creates the handle with this object as the callback
 * user data, then applies credentials, TLS and the last will, connects asynchronously and starts
 * the library's network thread. The three static callbacks run on that thread: each copies what it
 * got and posts a lambda to the object's thread, and those lambdas are the only code that sets
 * connected_ to true and the main place that clears it. publish and subscribe do nothing until
 * connected_ is set. stop and the destructor end the network thread before the handle is freed.
 */
#include "MqttClient.h"

#include <QFileInfo>
#include <QMetaObject>
#include <mosquitto.h>
#include <mutex>

namespace orvalis::bridge {

namespace {

// libmosquitto keeps global state of its own: set up once per process, never torn down while
// a client may still use it.
void initialiseLibrary() {
    // std::call_once ensures that mosquitto_lib_init runs only once, even when several clients are
    // constructed at the same moment on different threads.
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// Turns a libmosquitto return code into its text, for the error strings that start, stop and
// onDisconnect build.
QString errorText(int rc) {
    return QString::fromUtf8(mosquitto_strerror(rc));
}

} // namespace

MqttClient::MqttClient(QObject* parent) : QObject(parent) {
    initialiseLibrary();
}

MqttClient::~MqttClient() {
    // A client whose start never got as far as mosquitto_new has no handle, so there is nothing to
    // free.
    if (!handle_)
        return;
    // The network thread ends before the object it reports to goes away.
    if (started_) {
        mosquitto_disconnect(handle_);
        // Passing true forces the thread to stop even if the disconnect has not been processed
        // yet, so the thread is gone before mosquitto_destroy frees the handle it uses.
        mosquitto_loop_stop(handle_, true);
    }
    mosquitto_destroy(handle_);
}

bool MqttClient::start(const BrokerSettings& settings, const QString& willTopic, const QByteArray& willPayload,
                       QString* error) {
    const QByteArray id = settings.clientId.toUtf8();
    // A persistent session: the broker keeps the command subscriptions, and the commands that
    // arrive for them, while the bridge reconnects.
    handle_ = mosquitto_new(id.constData(), false, this);
    if (!handle_) {
        *error = QStringLiteral("cannot create the MQTT client (client id \"%1\")").arg(settings.clientId);
        return false;
    }
    // The static callbacks find this object through the `this` that mosquitto_new stored as user
    // data.
    mosquitto_connect_callback_set(handle_, &MqttClient::onConnect);
    mosquitto_disconnect_callback_set(handle_, &MqttClient::onDisconnect);
    mosquitto_message_callback_set(handle_, &MqttClient::onMessage);
    // The final true asks libmosquitto for growing delays between reconnect attempts, starting at
    // reconnectMin and capped at reconnectMax.
    mosquitto_reconnect_delay_set(handle_, unsigned(settings.reconnectMin), unsigned(settings.reconnectMax), true);

    // Without a user, no credentials are sent at all. A user with an empty password passes
    // nullptr, so no password is sent.
    if (!settings.user.isEmpty()) {
        const QByteArray user = settings.user.toUtf8();
        const QByteArray password = settings.password.toUtf8();
        mosquitto_username_pw_set(handle_, user.constData(),
                                  settings.password.isEmpty() ? nullptr : password.constData());
    }
    if (settings.tls) {
        if (!settings.caFile.isEmpty() && !QFileInfo(settings.caFile).isReadable()) {
            *error = QStringLiteral("cannot read the CA file %1").arg(settings.caFile);
            return false;
        }
        const QByteArray caFile = settings.caFile.toUtf8();
        // With no CA file given, the system directory /etc/ssl/certs is used as the CA path.
        const int rc = settings.caFile.isEmpty()
                           ? mosquitto_tls_set(handle_, nullptr, "/etc/ssl/certs", nullptr, nullptr, nullptr)
                           : mosquitto_tls_set(handle_, caFile.constData(), nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            *error = QStringLiteral("TLS: %1").arg(errorText(rc));
            return false;
        }
    }
    const QByteArray topic = willTopic.toUtf8();
    // The will is sent at QoS 1 and retained, so a subscriber that arrives after an unclean loss
    // still sees it.
    int rc = mosquitto_will_set(handle_, topic.constData(), int(willPayload.size()), willPayload.constData(), 1, true);
    if (rc != MOSQ_ERR_SUCCESS) {
        *error = QStringLiteral("last will on %1: %2").arg(willTopic, errorText(rc));
        return false;
    }
    const QByteArray host = settings.host.toUtf8();
    // A broker that is down now is no error: the network thread keeps trying.
    rc = mosquitto_connect_async(handle_, host.constData(), settings.port, settings.keepAlive);
    // MOSQ_ERR_ERRNO and MOSQ_ERR_NO_CONN mean the broker cannot be reached right now. The network
    // thread started below keeps retrying, so only other codes make start fail.
    if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_ERRNO && rc != MOSQ_ERR_NO_CONN) {
        *error = QStringLiteral("broker %1:%2: %3").arg(settings.host).arg(settings.port).arg(errorText(rc));
        return false;
    }
    rc = mosquitto_loop_start(handle_);
    if (rc != MOSQ_ERR_SUCCESS) {
        *error = QStringLiteral("cannot start the MQTT network thread: %1").arg(errorText(rc));
        return false;
    }
    // started_ gates both the goodbye in stop and the forced loop stop in the destructor.
    started_ = true;
    return true;
}

void MqttClient::stop(const QString& topic, const QByteArray& payload) {
    if (!started_)
        return;
    // The goodbye is sent retained at QoS 1, like the will, and only while connected.
    if (connected_) {
        const QByteArray t = topic.toUtf8();
        mosquitto_publish(handle_, nullptr, t.constData(), int(payload.size()), payload.constData(), 1, true);
    }
    mosquitto_disconnect(handle_);
    // Passing false waits for the network thread to end on its own once the disconnect has gone
    // out.
    mosquitto_loop_stop(handle_, false);
    // Clearing both flags makes a second stop, or the destructor, do nothing more.
    started_ = false;
    connected_ = false;
}

bool MqttClient::publish(const QString& topic, const QByteArray& payload, bool retain, int qos) {
    // connected_ changes only on this object's thread, so it matches the last connected() or
    // disconnected() signal.
    if (!handle_ || !connected_)
        return false;
    const QByteArray t = topic.toUtf8();
    return mosquitto_publish(handle_, nullptr, t.constData(), int(payload.size()), payload.constData(), qos, retain) ==
           MOSQ_ERR_SUCCESS;
}

bool MqttClient::subscribe(const QString& pattern, int qos) {
    if (!handle_ || !connected_)
        return false;
    const QByteArray p = pattern.toUtf8();
    return mosquitto_subscribe(handle_, nullptr, p.constData(), qos) == MOSQ_ERR_SUCCESS;
}

// The callbacks run on libmosquitto's thread: they copy what they got and queue it.

void MqttClient::onConnect(mosquitto*, void* self, int rc) {
    auto* client = static_cast<MqttClient*>(self);
    QMetaObject::invokeMethod(
        client,
        [client, rc] {
            // A non-zero rc is a refusal in the broker's CONNACK, and mosquitto_connack_string
            // turns it into text.
            if (rc != 0) {
                client->connected_ = false;
                emit client->disconnected(
                    QStringLiteral("connection refused: %1").arg(QString::fromUtf8(mosquitto_connack_string(rc))));
                return;
            }
            client->connected_ = true;
            emit client->connected();
        },
        Qt::QueuedConnection);
}

void MqttClient::onDisconnect(mosquitto*, void* self, int rc) {
    auto* client = static_cast<MqttClient*>(self);
    // The reason text is built on the network thread, and the lambda carries a copy of it.
    const QString reason = rc == 0 ? QStringLiteral("disconnected") : errorText(rc);
    QMetaObject::invokeMethod(
        client,
        [client, reason] {
            // disconnected is emitted only when the state changes from connected, so several
            // disconnect reports in a row give a single signal.
            const bool was = client->connected_;
            client->connected_ = false;
            if (was)
                emit client->disconnected(reason);
        },
        Qt::QueuedConnection);
}

void MqttClient::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* client = static_cast<MqttClient*>(self);
    const QString topic = QString::fromUtf8(message->topic);
    // The topic and payload are copied because libmosquitto frees the message once this callback
    // returns, before the queued lambda runs.
    const QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
    const bool retained = message->retain;
    QMetaObject::invokeMethod(
        client, [client, topic, payload, retained] { emit client->messageReceived(topic, payload, retained); },
        Qt::QueuedConnection);
}

} // namespace orvalis::bridge
