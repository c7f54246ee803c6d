// The libftdi1 backend through a scripted adapter in place of its libftdi1 calls: the receive
// count the exchange polls is what was read ahead, reads hand those bytes out in order, and
// libftdi1's failures come back as D2XX statuses.

#include "link/LibFtdiBackend.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

using Bytes = std::vector<uint8_t>;

// An FtdiCalls whose results come from public fields, so a test sets a field to script what the
// backend sees from libftdi1.
class ScriptedAdapter : public FtdiCalls {
public:
    std::vector<std::string> products{"FT232R USB UART"};
    // A negative value is passed back as it is; otherwise list reports the number of product
    // strings.
    int listResult = 0;
    int openResult = 0;
    // A nonzero value replaces the returned count, so a positive one smaller than the request
    // scripts a partial write and a negative one a failure.
    int writeResult = 0; // 0: all bytes
    // A nonzero value is returned by every read before any piece is touched.
    int readError = 0;
    // What comes in over the cable; one read takes at most one piece (or the part that fits).
    std::deque<Bytes> pieces;
    Bytes written;
    // Every setBaudRate call appends its rate here, so a test can count how often and with what
    // the backend set it.
    std::vector<int> bauds;

    int list(std::vector<std::string>& out) override {
        out = products;
        return listResult < 0 ? listResult : int(products.size());
    }
    int open(int) override { return openResult; }
    void close() override {}
    int setBaudRate(int baud) override {
        bauds.push_back(baud);
        return 0;
    }
    int write(const uint8_t* bytes, int count) override {
        written.insert(written.end(), bytes, bytes + count);
        return writeResult ? writeResult : count;
    }
    // Returns 0, not an error, when nothing is left. With pieces {{0x10, 0x00}, {0x07}} a read of
    // 3 returns 2 and leaves {{0x07}}.
    int read(uint8_t* into, int count) override {
        if (readError)
            return readError;
        if (pieces.empty())
            return 0;
        Bytes& piece = pieces.front();
        const int n = std::min(count, int(piece.size()));
        std::copy_n(piece.begin(), n, into);
        piece.erase(piece.begin(), piece.begin() + n);
        if (piece.empty())
            pieces.pop_front();
        return n;
    }
};

class LibFtdiBackendTest : public ::testing::Test {
protected:
    // adapter is declared before backend, so it is set first and the raw pointer stays usable
    // after the backend takes ownership.
    LibFtdiBackendTest() : adapter(new ScriptedAdapter), backend(std::unique_ptr<FtdiCalls>(adapter)) {}

    FtHandle openAdapter() {
        FtHandle handle = nullptr;
        EXPECT_EQ(backend.open(0, handle), ft::Ok);
        return handle;
    }
    // Only the receive count matters here; the transmit count and event bits are ignored.
    uint32_t waiting(FtHandle handle) {
        uint32_t rx = 0, tx = 0, events = 0;
        EXPECT_EQ(backend.getStatus(handle, rx, tx, events), ft::Ok);
        return rx;
    }
    // Shrinks the buffer to the count reported, so a comparison sees only what was handed out.
    Bytes read(FtHandle handle, uint32_t count) {
        Bytes into(count);
        uint32_t got = 0;
        EXPECT_EQ(backend.read(handle, into.data(), count, got), ft::Ok);
        into.resize(got);
        return into;
    }

    ScriptedAdapter* adapter;
    LibFtdiBackend backend;
};

TEST_F(LibFtdiBackendTest, TheCountIsWhatWasReadAheadAndReadsTakeItInOrder) {
    FtHandle handle = openAdapter();
    EXPECT_EQ(waiting(handle), 0u);
    adapter->pieces = {{0x10, 0x00}, {0x07}};
    EXPECT_EQ(waiting(handle), 3u);
    // Asking again reads nothing twice.
    EXPECT_EQ(waiting(handle), 3u);
    EXPECT_EQ(read(handle, 2), (Bytes{0x10, 0x00}));
    // One byte is still read ahead; the status call adds the two new ones, 1 + 2 = 3, and the
    // older byte stays first.
    adapter->pieces = {{0x02, 0x05}};
    EXPECT_EQ(waiting(handle), 3u);
    EXPECT_EQ(read(handle, 3), (Bytes{0x07, 0x02, 0x05}));
    EXPECT_EQ(waiting(handle), 0u);
}

TEST_F(LibFtdiBackendTest, AReadBeyondTheReadAheadTakesTheRestFromTheAdapter) {
    FtHandle handle = openAdapter();
    adapter->pieces = {{1, 2}};
    EXPECT_EQ(waiting(handle), 2u);
    adapter->pieces = {{3, 4}, {5}};
    // The first two bytes come from the read-ahead, the other two from a single adapter read of 2.
    EXPECT_EQ(read(handle, 4), (Bytes{1, 2, 3, 4}));
    // Nothing more than asked is taken, and nothing is made up when the adapter has no more.
    EXPECT_EQ(read(handle, 10), (Bytes{5}));
}

TEST_F(LibFtdiBackendTest, BytesReadAheadDoNotOutliveTheSession) {
    FtHandle handle = openAdapter();
    adapter->pieces = {{0xAA, 0xBB}};
    EXPECT_EQ(waiting(handle), 2u);
    EXPECT_EQ(backend.close(handle), ft::Ok);
    handle = openAdapter();
    // The earlier status call already emptied the adapter's pieces, so a nonzero count here could
    // come only from bytes kept across the close.
    EXPECT_EQ(waiting(handle), 0u);
}

TEST_F(LibFtdiBackendTest, TheBaudRateSetAtLookupHoldsForTheNextOpen) {
    // libftdi1 opens at 9600 baud; the maker's library keeps what was set, and the tool sets it
    // once, when it looks the adapter up.
    adapter->products = {"FT232R USB UART", "FT232R USB UART"};
    FtHandle handle = openAdapter();
    // Opening alone sets no rate.
    EXPECT_TRUE(adapter->bauds.empty());
    ASSERT_EQ(backend.setBaudRate(handle, 19200), ft::Ok);
    ASSERT_EQ(backend.close(handle), ft::Ok);
    handle = openAdapter();
    // One entry from the explicit call, one from the backend applying the same rate again at the
    // reopen of index 0.
    EXPECT_EQ(adapter->bauds, (std::vector<int>{19200, 19200}));
    ASSERT_EQ(backend.close(handle), ft::Ok);
    // Another adapter was never set.
    ASSERT_EQ(backend.open(1, handle), ft::Ok);
    EXPECT_EQ(adapter->bauds.size(), 2u);
}

TEST_F(LibFtdiBackendTest, ADescriptionIsTheProductStringCutToTheBuffer) {
    adapter->products = {"FT232R USB UART", std::string(100, 'x')};
    char description[64];
    ASSERT_EQ(backend.describeDevice(0, description), ft::Ok);
    EXPECT_STREQ(description, "FT232R USB UART");
    ASSERT_EQ(backend.describeDevice(1, description), ft::Ok);
    // The 100-character product is cut to 63 characters, leaving the last of the 64 bytes for the
    // terminator.
    EXPECT_EQ(std::string(description), std::string(63, 'x'));
    uint32_t count = 0;
    EXPECT_EQ(backend.countDevices(count), ft::Ok);
    EXPECT_EQ(count, 2u);
}

TEST_F(LibFtdiBackendTest, FailuresComeBackAsD2xxStatuses) {
    char description[64];
    uint32_t n = 0, rx = 0, tx = 0, events = 0;
    const uint8_t frame[] = {0x10, 0x00, 0x04, 0x96};
    const struct {
        const char* what;
        std::function<void(ScriptedAdapter&)> arrange;
        std::function<FtStatus(LibFtdiBackend&, FtHandle)> act;
        FtStatus expected;
    } cases[] = {
        {"no such index to open", [](ScriptedAdapter&) {},
         [](LibFtdiBackend& b, FtHandle h) {
             b.close(h);
             // Only one product is listed, so index 5 lies past the end.
             return b.open(5, h);
         },
         ft::DeviceNotFound},
        {"no such index to describe", [](ScriptedAdapter&) {},
         [&](LibFtdiBackend& b, FtHandle) { return b.describeDevice(1, description); }, ft::DeviceNotFound},
        {"enumeration fails", [](ScriptedAdapter& a) { a.listResult = -5; },
         [&](LibFtdiBackend& b, FtHandle) { return b.countDevices(n); }, ft::IoError},
        {"unplugged: write", [](ScriptedAdapter& a) { a.writeResult = -666; },
         [&](LibFtdiBackend& b, FtHandle h) { return b.write(h, frame, 4, n); }, ft::IoError},
        {"unplugged: status", [](ScriptedAdapter& a) { a.readError = -4; },
         [&](LibFtdiBackend& b, FtHandle h) { return b.getStatus(h, rx, tx, events); }, ft::IoError},
        {"part of a write", [](ScriptedAdapter& a) { a.writeResult = 2; },
         [&](LibFtdiBackend& b, FtHandle h) { return b.write(h, frame, 4, n); }, ft::FailedToWrite},
        {"a handle that was closed", [](ScriptedAdapter&) {},
         [&](LibFtdiBackend& b, FtHandle h) {
             b.close(h);
             return b.write(h, frame, 4, n);
         },
         ft::InvalidHandle},
        {"a handle never opened", [](ScriptedAdapter&) {},
         [&](LibFtdiBackend& b, FtHandle) { return b.getStatus(nullptr, rx, tx, events); }, ft::InvalidHandle},
    };
    for (const auto& c : cases) {
        auto* scripted = new ScriptedAdapter;
        // Each case gets its own backend and adapter, so a scripted failure cannot reach the
        // fixture's backend or the next case.
        LibFtdiBackend fresh{std::unique_ptr<FtdiCalls>(scripted)};
        FtHandle handle = nullptr;
        ASSERT_EQ(fresh.open(0, handle), ft::Ok) << c.what;
        // The failure is arranged only after a successful open, so it hits the call under test
        // rather than the open.
        c.arrange(*scripted);
        EXPECT_EQ(c.act(fresh, handle), c.expected) << c.what;
    }
}

TEST_F(LibFtdiBackendTest, AFailedOpenLeavesNoHandle) {
    adapter->openResult = -3;
    FtHandle handle = nullptr;
    // With openResult at -3, open reports DeviceNotOpened and the handle stays null, which
    // getStatus below rejects.
    EXPECT_EQ(backend.open(0, handle), ft::DeviceNotOpened);
    uint32_t rx = 0, tx = 0, events = 0;
    EXPECT_EQ(backend.getStatus(handle, rx, tx, events), ft::InvalidHandle);
}

} // namespace
