#pragma once
// One link and the modules on it: the only user of the link's exchange. Polls and commands wait
// in one queue, commands first, and run one at a time on the Qt thread; a command is followed by
// a poll of its module, so what is published is what the module reports. A module that stops
// answering goes offline; a link that is lost takes all its modules offline and is opened again
// with backoff.

#include "BridgeConfig.h"
#include "ModuleAdapters.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>

namespace orvalis::bridge {

struct ModuleSlot {
    ModuleChoice choice;
    std::unique_ptr<ModuleAdapter> adapter;
    bool identified = false;
    // As last published; none before the first verdict.
    std::optional<bool> online;
    int misses = 0;
    qint64 nextPollMs = 0;
    // Every state as last read.
    States states;
    // "velm-0": the module's topic level.
    QString topicName() const;
};

class LinkService : public QObject {
    Q_OBJECT
public:
    // Polls missed in a row before a module goes offline.
    static constexpr int MissesBeforeOffline = 2;
    static constexpr int ReopenFirstMs = 1000;
    static constexpr int ReopenMaxMs = 30000;

    LinkService(const LinkConfig& link, const BridgeConfig& config, QObject* parent = nullptr);
    ~LinkService() override;

    const QString& name() const { return link_.name; }
    const std::vector<std::unique_ptr<ModuleSlot>>& modules() const { return modules_; }
    ModuleSlot* module(const QString& topicName) const;
    bool linkUp() const { return !linkDown_; }

    // Opens the link (scanning it first when so configured) and starts polling.
    void start();
    // Queues a command ahead of every poll.
    void enqueue(ModuleSlot* slot, const QString& key, ModuleCommand command, const QByteArray& payload);

signals:
    // The module answered its identification: its entities are known (again).
    void identified(orvalis::bridge::ModuleSlot* slot);
    void availabilityChanged(orvalis::bridge::ModuleSlot* slot, bool online);
    // A state that changed, or one read back after a command on it.
    void stateRead(orvalis::bridge::ModuleSlot* slot, const QString& key, const QByteArray& payload);

private:
    struct Pending {
        ModuleSlot* slot;
        QString key;
        ModuleCommand command;
        QByteArray payload;
    };

    void schedule();
    void pump();
    void runCommand(Pending pending);
    void pollModule(ModuleSlot& slot, const QString& forcedKey = {});
    void setOnline(ModuleSlot& slot, bool online);
    void missed(ModuleSlot& slot, const QString& why);
    // After an exchange went unanswered: true when the link itself is gone.
    bool checkLinkLost();
    bool openLink();
    void scanModules();
    qint64 nowMs() const;

    LinkConfig link_;
    const BridgeConfig& config_;
    std::unique_ptr<cli::CliLink> cliLink_;
    std::vector<std::unique_ptr<ModuleSlot>> modules_;
    std::deque<Pending> commands_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool running_ = false;
    bool started_ = false;
    bool linkDown_ = true;
    bool scanned_ = false;
    int reopenDelayMs_ = ReopenFirstMs;
    qint64 reopenAtMs_ = 0;
};

} // namespace orvalis::bridge
