/*
 * Drives one link's modules from a single-shot timer. start() creates the CLI link and schedules;
 * schedule() arms the timer for the earliest due job; pump() runs one job each time it fires and
 * then schedules again. Commands queued by enqueue() run ahead of polls, and runCommand() follows
 * each with a poll that emits the command's key even when unchanged. Failed polls feed missed(),
 * which counts misses or, through checkLinkLost(), marks the link down, drops queued commands and
 * takes every module offline until pump() reopens the link with a doubling delay.
 */
#include "modules/FamilyRegistry.h"
#include "LinkService.h"

#include "Log.h"

#include "common/BusScan.h"
#include "link/Frame.h"

namespace orvalis::bridge {

// Lower-cases the family, so VELM number 0 gives "velm-0". module() and the scan's duplicate check
// both match on this name.
QString ModuleSlot::topicName() const {
    return QStringLiteral("%1-%2").arg(choice.family.toLower()).arg(choice.number);
}

LinkService::LinkService(const LinkConfig& link, const BridgeConfig& config, QObject* parent)
    : QObject(parent), link_(link), config_(config) {
    clock_.start();
    // Single-shot, so each firing is rearmed by schedule() with the delay to the next due job
    // rather than at a fixed period.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &LinkService::pump);
    // makeAdapter gives null for an unknown family or an out-of-range number; such a slot keeps no
    // adapter, and pollModule() skips it.
    for (const ModuleChoice& choice : link_.modules) {
        auto slot = std::make_unique<ModuleSlot>();
        slot->choice = choice;
        slot->adapter = makeAdapter(choice.family, choice.number);
        modules_.push_back(std::move(slot));
    }
}

LinkService::~LinkService() = default;

// Milliseconds since construction; the time base for nextPollMs and reopenAtMs_.
qint64 LinkService::nowMs() const {
    return clock_.elapsed();
}

// Linear search by topic name; null when nothing matches.
ModuleSlot* LinkService::module(const QString& topicName) const {
    for (const auto& slot : modules_)
        if (slot->topicName() == topicName)
            return slot.get();
    return nullptr;
}

void LinkService::start() {
    // The link is only created here; linkDown_ starts true, so pump() opens it.
    cliLink_ = std::make_unique<cli::CliLink>(link_.target);
    // In verbose mode, each non-empty run of sent or received bytes is logged as a hex dump,
    // tagged with the link name captured by value.
    if (config_.verbose)
        cliLink_->exchange().observers().add([name = link_.name](const ExchangeEvent& event) {
            const bool sent = event.kind == ExchangeEvent::Kind::Sent;
            if ((sent || event.kind == ExchangeEvent::Kind::Received) && !event.bytes.empty())
                logLine(QStringLiteral("%1 %2 %3").arg(name, sent ? "->" : "<-", hexDump(event.bytes).trimmed()));
        });
    started_ = true;
    // Makes the first reopen due at once.
    reopenAtMs_ = nowMs();
    schedule();
}

void LinkService::enqueue(ModuleSlot* slot, const QString& key, ModuleCommand command, const QByteArray& payload) {
    // While the link is down, a command is logged and dropped, not kept for after the reopen.
    if (linkDown_) {
        logLine(QStringLiteral("%1/%2/%3: link down, command %4 dropped")
                    .arg(link_.name, slot->topicName(), key, QString::fromUtf8(payload)));
        return;
    }
    commands_.push_back({slot, key, std::move(command), payload});
    schedule();
}

void LinkService::schedule() {
    if (!started_ || running_)
        return;
    // Due time is reopenAtMs_ while the link is down, zero with commands waiting, and otherwise
    // the earliest nextPollMs. With no modules it stays at max and no timer is armed.
    qint64 due = std::numeric_limits<qint64>::max();
    if (linkDown_) {
        due = reopenAtMs_;
    } else if (!commands_.empty()) {
        due = 0;
    } else {
        for (const auto& slot : modules_)
            due = std::min(due, slot->nextPollMs);
    }
    if (due == std::numeric_limits<qint64>::max())
        return;
    // Clamped to 0..ReopenMaxMs, so a past due time fires at once. For example, due 5000 at now
    // 3200 waits 1800 ms.
    timer_.start(int(std::clamp<qint64>(due - nowMs(), 0, ReopenMaxMs)));
}

// One job per turn of the event loop: a reopen, a command, or one module's poll. An exchange
// waits in a nested event loop, where a command may arrive; it only queues, since running_
// keeps a second exchange from starting inside the first.
void LinkService::pump() {
    if (running_)
        return;
    running_ = true;
    const qint64 now = nowMs();
    if (linkDown_) {
        // Opens only once the reopen time is reached. Success resets the backoff, runs the scan if
        // configured and not yet successful, and makes every module due now.
        if (now >= reopenAtMs_ && openLink()) {
            linkDown_ = false;
            reopenDelayMs_ = ReopenFirstMs;
            if (link_.scan && !scanned_)
                scanModules();
            for (const auto& slot : modules_)
                slot->nextPollMs = now;
        } else if (now >= reopenAtMs_) {
            reopenAtMs_ = now + reopenDelayMs_;
            reopenDelayMs_ = std::min(reopenDelayMs_ * 2, ReopenMaxMs);
        }
    } else if (!commands_.empty()) {
        // Moved out of the queue before it runs, because runCommand() can clear commands_ through
        // checkLinkLost().
        Pending pending = std::move(commands_.front());
        commands_.pop_front();
        runCommand(std::move(pending));
    } else {
        // Picks the most overdue module; the strict comparison gives a tie to the first in
        // modules_.
        ModuleSlot* due = nullptr;
        for (const auto& slot : modules_)
            if (slot->nextPollMs <= now && (!due || slot->nextPollMs < due->nextPollMs))
                due = slot.get();
        if (due) {
            // With interval 2000, a slot due at 10000 and polled at 10300 next becomes 12000;
            // polled at 13500, it becomes max(12000, 14500) = 14500.
            const int interval = config_.pollIntervalMs(due->choice.family);
            // Keep the cadence; a poll round that overran starts the next from now.
            due->nextPollMs = std::max(due->nextPollMs + interval, now + interval / 2);
            pollModule(*due);
        }
    }
    // Cleared before schedule(), which returns early while running_ is set.
    running_ = false;
    schedule();
}

bool LinkService::openLink() {
    QString reason;
    if (cliLink_->open(&reason)) {
        logLine(QStringLiteral("%1: link %2 open").arg(link_.name, link_.where));
        return true;
    }
    // Shows reopenDelayMs_ in seconds, the wait pump() applies before the next try.
    logLine(QStringLiteral("%1: cannot open %2: %3; again in %4 s")
                .arg(link_.name, link_.where, reason)
                .arg(reopenDelayMs_ / 1000.0));
    return false;
}

// Adds a slot for each answering module whose family has an adapter and whose topic name is not
// yet taken, so configured modules are not doubled.
void LinkService::scanModules() {
    ScanOptions options;
    options.known = registry::families();
    options.families = adapterFamilies();
    BusScan scan(cliLink_->exchange());
    for (const ScanRow& row : scan.run(options)) {
        if (row.state != ScanRow::State::Answering)
            continue;
        auto slot = std::make_unique<ModuleSlot>();
        // Upper-cased to match configured choices and the pollMs keys.
        slot->choice = {row.family.toUpper(), row.number};
        slot->adapter = makeAdapter(row.family, row.number);
        if (!slot->adapter || module(slot->topicName()))
            continue;
        logLine(QStringLiteral("%1: scan found %2 (%3)").arg(link_.name, slot->topicName(), row.identification));
        modules_.push_back(std::move(slot));
    }
    // Done only when modules_ holds any slot, configured ones included; otherwise the scan repeats
    // on the next reopen.
    scanned_ = !modules_.empty();
    if (!scanned_)
        logLine(QStringLiteral("%1: the scan found no module; it runs again when the link reopens").arg(link_.name));
}

void LinkService::runCommand(Pending pending) {
    ModuleSlot& slot = *pending.slot;
    const QString what = QStringLiteral("%1/%2/%3 %4")
                             .arg(link_.name, slot.topicName(), pending.key, QString::fromUtf8(pending.payload));
    // A command reaches only an identified module; otherwise it is dropped, not requeued.
    if (!slot.identified) {
        logLine(what + QStringLiteral(": the module is not identified, command dropped"));
        return;
    }
    // On failure, checkLinkLost() decides: an open link means the module refused; a lost link has
    // already reset everything, so no read-back follows.
    if (pending.command(cliLink_->exchange()))
        logLine(what + QStringLiteral(": done"));
    else if (!checkLinkLost())
        logLine(what + QStringLiteral(": the module did not take it"));
    else
        return;
    // The state the module reports now, published even when it did not change, so that a
    // system that showed the command's value in advance learns the outcome.
    pollModule(slot, pending.key);
}

void LinkService::pollModule(ModuleSlot& slot, const QString& forcedKey) {
    if (!slot.adapter)
        return;
    Exchange& exchange = cliLink_->exchange();
    // Runs before the first poll and again after going offline cleared identified. States are
    // cleared so that every value read next counts as changed and is emitted.
    if (!slot.identified) {
        QString why;
        if (!slot.adapter->identify(exchange, &why)) {
            missed(slot, why);
            return;
        }
        slot.identified = true;
        slot.states.clear();
        logLine(QStringLiteral("%1/%2: %3, firmware %4%5")
                    .arg(link_.name, slot.topicName(), slot.adapter->model(), slot.adapter->firmware(),
                         slot.adapter->serialNumber().isEmpty()
                             ? QString()
                             : QStringLiteral(", serial number ") + slot.adapter->serialNumber()));
        // Emitted before this poll's stateRead signals.
        emit identified(&slot);
    }
    const auto states = slot.adapter->poll(exchange);
    if (!states) {
        missed(slot, QStringLiteral("no answer to the status request"));
        return;
    }
    // A good answer resets the miss count; setOnline() signals only on a change.
    slot.misses = 0;
    setOnline(slot, true);
    for (const auto& [key, payload] : *states) {
        auto known = slot.states.find(key);
        // Only changed values are stored and emitted, plus forcedKey after a command. Keys missing
        // from a poll keep their last value in states.
        const bool changed = known == slot.states.end() || known->second != payload;
        if (changed)
            slot.states[key] = payload;
        if (changed || key == forcedKey)
            emit stateRead(&slot, key, payload);
    }
}

void LinkService::missed(ModuleSlot& slot, const QString& why) {
    // A lost link is handled by checkLinkLost() itself; per-module counting applies only while the
    // link stays open.
    if (checkLinkLost())
        return;
    ++slot.misses;
    // With MissesBeforeOffline 2, an online module's first miss is logged and leaves it online,
    // and the second is logged and takes it offline. A module not yet online goes offline on its
    // first miss.
    if (slot.misses == 1 || slot.misses == MissesBeforeOffline)
        logLine(QStringLiteral("%1/%2: %3").arg(link_.name, slot.topicName(), why));
    // One lost answer is a glitch on the bus; a module that never answered is offline at once.
    if (slot.misses >= MissesBeforeOffline || slot.online != true)
        setOnline(slot, false);
}

void LinkService::setOnline(ModuleSlot& slot, bool online) {
    // The first verdict differs from an empty online, so it is emitted.
    if (slot.online == online)
        return;
    slot.online = online;
    // A module that comes back may have been replaced or reconfigured meanwhile.
    if (!online)
        slot.identified = false;
    emit availabilityChanged(&slot, online);
}

bool LinkService::checkLinkLost() {
    // Lost when the exchange has no selected link or that link is not open.
    Link* link = cliLink_->exchange().selectedLink();
    if (link && link->isOpen())
        return false;
    linkDown_ = true;
    // Reopening waits for the current backoff delay.
    reopenAtMs_ = nowMs() + reopenDelayMs_;
    logLine(QStringLiteral("%1: link %2 lost; every module offline, reopening").arg(link_.name, link_.where));
    for (const Pending& pending : commands_)
        logLine(QStringLiteral("%1/%2/%3: link down, command %4 dropped")
                    .arg(link_.name, pending.slot->topicName(), pending.key, QString::fromUtf8(pending.payload)));
    commands_.clear();
    // Every slot goes offline and unidentified with its misses reset, so each is identified anew
    // after reopening.
    for (const auto& slot : modules_) {
        slot->misses = 0;
        setOnline(*slot, false);
        slot->identified = false;
    }
    return true;
}

} // namespace orvalis::bridge
