/*
 * Frame-building helpers for the simulator tests, plus a fixture that loads a bus from bus-file
 * text and feeds frames to it through an endpoint. The bus reads its time from the fixture's
 * nowMs, which tests advance by hand.
 */
#include "SimTestSupport.h"

#include "link/Frame.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace orvalis::sim::test {

Bytes withChecksum(std::initializer_list<uint8_t> bytes) {
    Bytes frame(bytes);
    // MakeCRC is given the frame with a zero in the checksum position, and its result is then
    // written into that byte.
    frame.push_back(0);
    frame.back() = MakeCRC(frame);
    return frame;
}

Bytes hex(const char* text) {
    Bytes bytes;
    for (const QString& pair : QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts))
        bytes.push_back(uint8_t(pair.toUInt(nullptr, 16)));
    return bytes;
}

BusFixture::BusFixture(const char* busText) {
    QString error;
    EXPECT_TRUE(loadBus(bus, QString::fromLatin1(busText), &error)) << error.toStdString();
    // Because the bus reads its time from nowMs, a test moves the bus clock only by changing that
    // field.
    bus.setClock([this] { return nowMs; });
}

Response BusFixture::ask(const Bytes& frame) {
    const auto responses = endpoint.feed(frame);
    EXPECT_EQ(responses.size(), 1u) << "one whole frame in, one response out";
    return responses.empty() ? Response{} : responses.front();
}

} // namespace orvalis::sim::test
