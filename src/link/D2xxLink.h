#pragma once
// The D2XX link: the adapter chosen by its saved description, opened by the first send and kept
// open. The library cannot announce arriving bytes, so while a receive waits the link asks for
// the receive-queue status every tick and announces what came; between receives it polls nothing.

#include "D2xxUnit.h"
#include "Link.h"

#include <QTimer>
#include <deque>
#include <functional>

namespace orvalis {

class D2xxLink : public Link {
    Q_OBJECT
public:
    static constexpr int PollMs = 10;
    // Bytes taken from the adapter and not yet read; more stay in the adapter's queue.
    static constexpr size_t HeldLimit = 4096;

    // `deviceNumber` gives the index of the adapter to open (the main window's D2XXNumber).
    D2xxLink(D2xxUnit& unit, std::function<int()> deviceNumber, QObject* parent = nullptr);

    bool ensureOpen() override;
    void close() override;
    bool isOpen() const override { return open_; }
    bool write(std::span<const uint8_t> bytes) override;
    qint64 bytesWaiting() override;
    qint64 peek(std::span<uint8_t> into) override;
    qint64 read(std::span<uint8_t> into) override;
    void discardInput() override;
    void watchArrivals(bool on) override;
    void takeInPending() override { pull(); }

signals:
    void openChanged(bool open);

private:
    // Takes what the adapter's receive queue holds into `held_`. False when the adapter failed;
    // `dropOnFailure` closes it then.
    bool pull(bool dropOnFailure = true);
    void poll();
    // The adapter failed (unplugged): the failure has been shown; close quietly so the next send
    // opens it again, and wake a waiting receive.
    void drop();
    void setOpen(bool open);

    D2xxUnit& unit_;
    std::function<int()> deviceNumber_;
    bool open_ = false;
    bool pulling_ = false;
    int watchers_ = 0;
    QTimer poll_;
    std::deque<uint8_t> held_;
};

} // namespace orvalis
