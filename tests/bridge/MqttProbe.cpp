/*
 * Wraps a libmosquitto client whose network loop runs on its own thread. The static callbacks fill
 * connected_, messages_ and acknowledged_ under mutex_. The test thread reads these through copies
 * and polls them with QTest::qWaitFor, which keeps the Qt event loop running. The client is
 * created with this as its user data, so each callback recovers the probe from self. Subscriptions
 * are recorded in patterns_ so onConnect can send them again after every reconnect.
 */
#include "MqttProbe.h"

#include "link/ExchangeEvents.h"

#include <QTest>
#include <mosquitto.h>

namespace orvalis::test {

MqttProbe::MqttProbe(int port, const QString& clientId) : port_(port) {
    mosquitto_lib_init();
    handle_ = mosquitto_new(clientId.toUtf8().constData(), true, this);
    mosquitto_connect_callback_set(handle_, &MqttProbe::onConnect);
    mosquitto_message_callback_set(handle_, &MqttProbe::onMessage);
    mosquitto_publish_callback_set(handle_, &MqttProbe::onPublish);
    mosquitto_disconnect_callback_set(handle_, [](mosquitto*, void* self, int) {
        auto* probe = static_cast<MqttProbe*>(self);
        std::lock_guard lock(probe->mutex_);
        probe->connected_ = false;
    });
    // Retries a lost connection every second with no growing backoff, so a restarted broker is
    // reached again quickly.
    mosquitto_reconnect_delay_set(handle_, 1, 1, false);
}

MqttProbe::~MqttProbe() {
    mosquitto_disconnect(handle_);
    mosquitto_loop_stop(handle_, true);
    mosquitto_destroy(handle_);
}

bool MqttProbe::connect(int timeoutMs) {
    mosquitto_connect_async(handle_, "127.0.0.1", port_, 10);
    mosquitto_loop_start(handle_);
    return QTest::qWaitFor([this] { return connected(); }, timeoutMs);
}

bool MqttProbe::connected() const {
    std::lock_guard lock(mutex_);
    return connected_;
}

void MqttProbe::subscribe(const QString& pattern) {
    {
        std::lock_guard lock(mutex_);
        patterns_.append(pattern);
    }
    // The pattern is recorded before the request, so a subscription made before the connection is
    // up is still sent later by onConnect.
    mosquitto_subscribe(handle_, nullptr, pattern.toUtf8().constData(), 1);
}

bool MqttProbe::publish(const QString& topic, const QByteArray& payload, bool retain, int timeoutMs) {
    int mid = 0;
    if (mosquitto_publish(handle_, &mid, topic.toUtf8().constData(), int(payload.size()), payload.constData(), 1,
                          retain) != MOSQ_ERR_SUCCESS)
        return false;
    // Polls until onPublish has recorded the message id mid assigned by the library; at QoS 1 that
    // happens once the broker's acknowledgement arrives.
    return QTest::qWaitFor(
        [&] {
            std::lock_guard lock(mutex_);
            return std::find(acknowledged_.begin(), acknowledged_.end(), mid) != acknowledged_.end();
        },
        timeoutMs);
}

std::vector<ProbeMessage> MqttProbe::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

void MqttProbe::clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

std::optional<QByteArray> MqttProbe::last(const QString& topic) const {
    std::lock_guard lock(mutex_);
    for (auto m = messages_.rbegin(); m != messages_.rend(); ++m)
        if (m->topic == topic)
            return m->payload;
    return std::nullopt;
}

bool MqttProbe::waitFor(const QString& topic, const QByteArray& payload, int timeoutMs) const {
    // Compares only the newest message on the topic, so an earlier matching payload followed by a
    // different one does not count.
    return QTest::qWaitFor([&] { return last(topic) == payload; }, timeoutMs);
}

bool MqttProbe::waitForTopic(const QString& topic, int timeoutMs) const {
    return QTest::qWaitFor([&] { return last(topic).has_value(); }, timeoutMs);
}

void MqttProbe::onConnect(mosquitto* handle, void* self, int rc) {
    auto* probe = static_cast<MqttProbe*>(self);
    QStringList patterns;
    {
        std::lock_guard lock(probe->mutex_);
        probe->connected_ = rc == 0;
        // The patterns are copied so the subscriptions run outside the lock and the mutex is not
        // held during library calls.
        patterns = probe->patterns_;
    }
    for (const QString& pattern : patterns)
        mosquitto_subscribe(handle, nullptr, pattern.toUtf8().constData(), 1);
}

void MqttProbe::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* probe = static_cast<MqttProbe*>(self);
    ProbeMessage m{QString::fromUtf8(message->topic),
                   QByteArray(static_cast<const char*>(message->payload), message->payloadlen), message->retain,
                   monotonicUs()};
    std::lock_guard lock(probe->mutex_);
    probe->messages_.push_back(std::move(m));
}

void MqttProbe::onPublish(mosquitto*, void* self, int mid) {
    auto* probe = static_cast<MqttProbe*>(self);
    std::lock_guard lock(probe->mutex_);
    probe->acknowledged_.push_back(mid);
}

} // namespace orvalis::test
