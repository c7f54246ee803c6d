#pragma once
// A link whose module answers every request with scripted pieces of bytes. Each wait of the
// exchange lets the next piece arrive at once, and a link with no piece left reports itself
// closed, so a wait for bytes that will never come ends without sleeping: a fuzz run stays fast
// while the exchange still goes through every path of a split or short answer.

#include "link/Link.h"

#include <deque>
#include <vector>

namespace orvalis::fuzz {

class ScriptedLink : public Link {
public:
    void script(std::deque<std::vector<uint8_t>> pieces);

    bool ensureOpen() override { return true; }
    void close() override {}
    bool isOpen() const override { return !exhausted_; }
    bool write(std::span<const uint8_t> bytes) override;
    qint64 bytesWaiting() override { return qint64(waiting_.size()); }
    qint64 peek(std::span<uint8_t> into) override;
    qint64 read(std::span<uint8_t> into) override;
    void discardInput() override { waiting_.clear(); }
    void watchArrivals(bool on) override;

    const std::vector<uint8_t>& written() const { return written_; }

private:
    // The next piece arrives, or the link reports that none is left.
    void deliver();

    std::deque<std::vector<uint8_t>> pieces_;
    std::vector<uint8_t> waiting_;
    std::vector<uint8_t> written_;
    bool exhausted_ = false;
    bool watching_ = false;
};

} // namespace orvalis::fuzz
