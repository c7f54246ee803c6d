// The simulated GSM add-on: what it keeps and answers, and the requests it leaves unanswered.
#include "GsmModel.h"
#include "VelmModel.h"

#include <gtest/gtest.h>

using namespace orvalis::sim;

namespace {

// Returns head with tail appended; the tests build payloads this way from a slot byte, a
// fixed-width field and a trailing flag.
Bytes join(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(GsmModel, WritesAnswerEmptyAndAreReadBack) {
    GsmModel gsm(4);
    // A phone number travels as a 16-byte field: here nine characters and seven zero bytes.
    const Bytes number = join({'+', '4', '8', '1', '2', '3', '4', '5', '6'}, Bytes(7, 0));
    // The write payload is slot 4, the 16-byte number and message flag 1, 18 bytes in all. A kept
    // write answers with empty Bytes, and the read of slot 4 returns the field followed by the
    // flag.
    EXPECT_EQ(gsm.answer(GsmModel::WriteNumber, join(join({4}, number), {1})), Bytes{});
    EXPECT_EQ(gsm.answer(GsmModel::ReadNumber, Bytes{4}), join(number, {1}));
    const Bytes word = join({'1', 'S', 'T', 'O', 'P'}, Bytes(11, 0));
    // Slot 14 is the last SMS slot of a four-channel model, since 4 * 7 / 2 = 14.
    EXPECT_EQ(gsm.answer(GsmModel::WriteSms, join({14}, word)), Bytes{});
    EXPECT_EQ(gsm.answer(GsmModel::ReadSms, Bytes{14}), word);
    EXPECT_EQ(gsm.answer(GsmModel::WriteUse, Bytes{1, 1}), Bytes{});
    // The two flags written by WriteUse come back at bytes 0 and 4 of the seven status bytes.
    EXPECT_EQ(gsm.answer(GsmModel::ReadStatus, Bytes{}), (Bytes{1, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(gsm.answer(GsmModel::WriteClipOutputs, Bytes{0xE4, 0x01}), Bytes{});
    EXPECT_EQ(gsm.answer(GsmModel::ReadClipOutputs, Bytes{}), (Bytes{0xE4, 0x01}));
    EXPECT_EQ(gsm.answer(GsmModel::WriteAlarm, Bytes{2, 120}), Bytes{});
    EXPECT_EQ(gsm.answer(GsmModel::ReadAlarm, Bytes{}), (Bytes{2, 120}));
}

TEST(GsmModel, WrongLengthOrSlotGetsNoAnswer) {
    GsmModel gsm(4); // 14 SMS slots
    // Each payload breaks one rule: a number slot past 4, 17 bytes where a number write takes 18,
    // a three-character PIN, SMS slot 0 or a slot past the last, or a payload on status, which
    // takes none.
    const struct {
        const char* what;
        uint8_t command;
        Bytes payload;
    } cases[] = {
        {"number slot 5", GsmModel::ReadNumber, {5}},
        {"number write one byte short", GsmModel::WriteNumber, Bytes(17, 0)},
        {"PIN of three", GsmModel::WritePin, {'1', '2', '3'}},
        {"SMS slot 0", GsmModel::ReadSms, {0}},
        {"SMS slot 15 of 14", GsmModel::ReadSms, {15}},
        {"SMS write slot 0", GsmModel::WriteSms, Bytes(17, 0)},
        {"status with a payload", GsmModel::ReadStatus, {0}},
        {"CLIP blinds write of two", GsmModel::WriteClipBlinds, {0, 0}},
        {"a command of another add-on", 0x10, {}},
    };
    // An unanswered request yields no value at all, which EXPECT_FALSE tells apart from the empty
    // Bytes that a kept write answers with.
    for (const auto& c : cases)
        EXPECT_FALSE(gsm.answer(c.command, c.payload)) << c.what;
}

TEST(GsmModel, OnlyTheGsmVariantsCarryIt) {
    for (const VelmVariant& variant : VelmModel::variants()) {
        VelmModel velm(0, 0x10, variant);
        // The character after the first seven of the variant name marks GSM; for example,
        // "VELM-08GDA".mid(7) starts with 'G'.
        const bool gsm = QByteArray(variant.name).mid(7).startsWith('G');
        EXPECT_EQ(velm.gsm() != nullptr, gsm) << variant.name;
        if (gsm) {
            // Eight channels give 28 SMS slots, six give 21 and four give 14.
            EXPECT_EQ(velm.gsm()->smsSlots(), variant.channels * 7 / 2) << variant.name;
        }
    }
}

} // namespace
