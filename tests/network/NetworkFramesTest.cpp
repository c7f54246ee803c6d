// The bytes of the network add-on pages: the network name both ways, the Wi-Fi status of each
// length, the LAN state, the Supla record (signed location ID, GUID text, paste cleaning, result
// texts) and answers too short to hold what the pages read.
#include "addons/NetworkFrames.h"
#include "addons/SuplaFrames.h"

#include <gtest/gtest.h>

#include "support/ResponseFrame.h"

using namespace orvalis;

namespace {

using Bytes = std::vector<uint8_t>;

// An answer as the page gets it: the frame's bytes before its checksum.
Bytes answer(uint8_t command, const Bytes& payload) {
    // responseFrame builds a whole answer from address 0x10. Its last byte is the checksum, which
    // is popped because the decode functions take the frame without it.
    Bytes frame = test::responseFrame(0x10, command, payload);
    frame.pop_back();
    return frame;
}

Bytes bytesOf(const QByteArray& text) {
    // Copies the bytes of the QByteArray only, so no trailing zero is added.
    return Bytes(text.begin(), text.end());
}

// A name or password answer whose 32-byte field starts with `start`.
Bytes textAnswer(const Bytes& start) {
    // `start` must be at most 32 bytes. The rest of the field stays zero, and the first zero ends
    // the text.
    Bytes field(32, 0);
    std::copy(start.begin(), start.end(), field.begin());
    return answer(network::ReadNetworkName, field);
}

// Positions count characters, not bytes, so a letter sent as two bytes still takes one of the 32
// positions and one less zero is added.
TEST(NetworkName, IsSentAsThirtyTwoPositionsWithPolishLettersInUtf8) {
    struct Case {
        QString name;
        // The name's bytes; one zero byte follows for each position past the name.
        Bytes text;
    };
    // 32 ą, each as a two-byte pair, make 64 bytes, and no zero follows.
    Bytes allPolish;
    for (int i = 0; i < 32; ++i)
        allPolish.insert(allPolish.end(), {0xC4, 0x85});
    const Case cases[] = {
        {QStringLiteral("Zażółć"), {0x5A, 0x61, 0xC5, 0xBC, 0xC3, 0xB3, 0xC5, 0x82, 0xC4, 0x87}},
        {QString(32, QChar(u'ą')), allPolish},
        // A character Windows-1250 has goes as its byte, one it lacks as '?'.
        {QStringLiteral("Ĺ€中"), {0xC5, 0x80, '?'}},
        {QString(), {}},
        {QString(33, QChar(u'a')), Bytes(32, 'a')},
    };
    for (const Case& c : cases) {
        Bytes expected = c.text;
        // Padding is 32 minus the name's character count, floored at zero. Zażółć has 6 characters
        // in 10 bytes, so 26 zeros make 36 bytes; the 33-character name is cut to 32 'a' with no
        // zeros.
        expected.resize(c.text.size() + size_t(32 - std::min<qsizetype>(c.name.size(), 32)), 0);
        EXPECT_EQ(bytesOf(network::encodeNetworkName(c.name)), expected) << c.name.toStdString();
    }
    const Request request = network::writeNetworkName(0x10, QStringLiteral("Zażółć"));
    // 3 header bytes, Zażółć's 36 name bytes and the checksum give 40, and frame[2] holds that
    // total.
    EXPECT_EQ(request.frame.size(), 40u);
    EXPECT_EQ(request.frame[2], 40);
    // 32 Ż take 64 name bytes, so the frame grows to 68 instead of staying at a fixed 36-byte
    // field.
    EXPECT_EQ(network::writeNetworkName(0x10, QString(32, QChar(u'Ż'))).frame[2], 68);
}

TEST(NetworkName, IsReadWithTheLetterPairsInsideItsField) {
    struct Case {
        const char* what;
        Bytes field;
        QString text;
    };
    // 30 plain bytes then a pair in bytes 31–32: the pair must still decode to ł at the very end
    // of the field.
    Bytes pairAtEnd(30, 'a');
    pairAtEnd.insert(pairAtEnd.end(), {0xC5, 0x82});
    // A lead byte in the field's last position with no partner inside the field.
    Bytes leadAtEnd(31, 'a');
    leadAtEnd.push_back(0xC5);
    const Case cases[] = {
        {"Polish letters", {0x5A, 0x61, 0xC5, 0xBC, 0xC3, 0xB3, 0xC5, 0x82, 0xC4, 0x87}, QStringLiteral("Zażółć")},
        {"a pair in the field's last two bytes", pairAtEnd, QString(30, u'a') + u'ł'},
        {"a lead byte alone at the end is its Windows-1250 letter", leadAtEnd, QString(31, u'a') + u'Ĺ'},
        {"lead bytes not followed by a table letter", {0xC5, 0x41, 0xC3, 0xA9}, QStringLiteral("ĹAĂ©")},
        {"Windows-1250 letters", {0xB9, 0x9C, 0x8F}, QStringLiteral("ąśŹ")},
        {"an undefined code keeps its value", {0x81, 'x'}, QString(QChar(0x81)) + u'x'},
        {"ends at the first zero", {'a', 0, 'b'}, QStringLiteral("a")},
    };
    for (const Case& c : cases) {
        // Decoding takes the whole answer without its checksum and returns an empty optional when
        // the field is not all there.
        const auto text = network::decodeNetworkTextAnswer(textAnswer(c.field));
        ASSERT_TRUE(text) << c.what;
        EXPECT_EQ(*text, c.text) << c.what;
    }
    // A pair is never made with the byte after the field.
    Bytes longer = textAnswer(leadAtEnd);
    // 0x82 just past the field would complete a pair with 0xC5, yet the text still ends in Ĺ, so
    // decoding reads only the field's 32 bytes.
    longer.push_back(0x82);
    EXPECT_EQ(*network::decodeNetworkTextAnswer(longer), QString(31, u'a') + u'Ĺ');
    Bytes cut = textAnswer({});
    // One byte short of a full field gives no text at all, rather than a cut one.
    cut.pop_back();
    EXPECT_FALSE(network::decodeNetworkTextAnswer(cut));
}

TEST(NetworkPassword, IsWrittenWithoutLetterPairs) {
    const Request request = network::writeNetworkPassword(0x10, QStringLiteral("hasło"));
    // 3 header bytes, a 32-byte password field and the checksum: the field has the same size as
    // the name's, but here ł takes one byte.
    ASSERT_EQ(request.frame.size(), 36u);
    // ł goes as its single Windows-1250 byte 0xB3 instead of a pair, and a zero follows the text.
    EXPECT_EQ(Bytes(request.frame.begin() + 3, request.frame.begin() + 9), (Bytes{'h', 'a', 's', 0xB3, 'o', 0}));
}

// A status answer of length L with every field filled.
Bytes statusAnswer(int length) {
    // Fills a 54-byte payload at fixed offsets: three flag and state bytes at 0–2, the IP text
    // from 3, two codes at 18–19, the RSSI text at 20–23, the gateway from 24 and the netmask from
    // 39. It is then cut to length - 4, so a status of length L carries L - 4 payload bytes.
    Bytes all(54, 0);
    all[0] = 1;
    all[1] = 4;
    all[2] = 1;
    // 15 characters fill bytes 3–17 exactly, leaving no zero before byte 18.
    const QByteArray ip = "192.168.100.200";
    std::copy(ip.begin(), ip.end(), all.begin() + 3);
    all[18] = 4;
    all[19] = 5;
    const Bytes rssi{' ', '-', '6', '7'};
    std::copy(rssi.begin(), rssi.end(), all.begin() + 20);
    const QByteArray gateway = "192.168.1.1", netmask = "255.255.255.0";
    std::copy(gateway.begin(), gateway.end(), all.begin() + 24);
    std::copy(netmask.begin(), netmask.end(), all.begin() + 39);
    // Length 24 keeps 20 payload bytes, which is everything up to the result code and nothing
    // after.
    all.resize(size_t(length - 4));
    return answer(network::ReadStatus, all);
}

TEST(WifiStatus, ReadsSignalGatewayAndNetmaskOnlyWhereTheyArrived) {
    struct Case {
        int length;
        bool rssi;
        bool addresses;
    };
    // The RSSI ends at payload byte 24, which is length 28, so 24 and 27 show no signal; the
    // gateway and netmask need the full 58.
    for (const Case& c :
         {Case{24, false, false}, Case{27, false, false}, Case{28, true, false}, Case{58, true, true}}) {
        const auto status = network::decodeWifiStatus(statusAnswer(c.length));
        ASSERT_TRUE(status) << c.length;
        EXPECT_TRUE(status->useWifi);
        EXPECT_EQ(status->wifiState, 4);
        EXPECT_TRUE(status->staticIp);
        EXPECT_EQ(status->staticIpText, QStringLiteral("192.168.100.200")) << "15 characters, no zero";
        EXPECT_EQ(status->suplaState, 4);
        EXPECT_EQ(status->resultCode, 5);
        EXPECT_EQ(status->rssi.has_value(), c.rssi) << c.length;
        if (c.rssi) {
            EXPECT_EQ(*status->rssi, QStringLiteral("-67"));
        }
        EXPECT_EQ(status->gateway.has_value(), c.addresses) << c.length;
        if (c.addresses) {
            EXPECT_EQ(*status->gateway, QStringLiteral("192.168.1.1"));
            EXPECT_EQ(*status->netmask, QStringLiteral("255.255.255.0"));
        }
    }
    // A long status whose length byte promises more than arrived gives no addresses.
    Bytes cut = statusAnswer(58);
    // The 40 bytes left end inside the gateway field, so no gateway is read even though the length
    // byte still says 58.
    cut.resize(40);
    EXPECT_FALSE(network::decodeWifiStatus(cut)->gateway);
    Bytes tooShort = statusAnswer(24);
    // One byte below the shortest length gives no status at all.
    tooShort.pop_back();
    EXPECT_FALSE(network::decodeWifiStatus(tooShort));
}

TEST(WifiSettings, CarryGatewayAndNetmaskOnlyForWizModules) {
    // Fields in order: use, static IP, IP, gateway, netmask, and last the flag that adds gateway
    // and netmask to the write.
    network::WifiSettings settings{
        true, false, QStringLiteral("192.168.1.4"), QStringLiteral("192.168.1.1"), QStringLiteral("255.255.255.0"),
        false};
    const Request plain = network::writeWifiSettings(0x12, settings);
    // 3 header bytes, 2 flag bytes, the 15-byte IP and the checksum give 21; the frame starts with
    // the address, the command and that length.
    ASSERT_EQ(plain.frame.size(), 21u);
    EXPECT_EQ(Bytes(plain.frame.begin(), plain.frame.begin() + 8), (Bytes{0x12, 0x0B, 21, 1, 0, '1', '9', '2'}));
    EXPECT_EQ(plain.timeout, 200);
    settings.withGatewayAndNetmask = true;
    const Request wiz = network::writeWifiSettings(0x12, settings);
    // Adding two 15-byte fields gives 51: the gateway starts at frame byte 20 and the netmask at
    // 35.
    ASSERT_EQ(wiz.frame.size(), 51u);
    EXPECT_EQ(wiz.frame[20], '1');
    EXPECT_EQ(wiz.frame[35], '2');
}

TEST(SuplaRecord, CredentialsCarryASignedLocationId) {
    struct Case {
        Bytes idBytes;
        int32_t id;
    };
    // The ID is four big-endian bytes read as signed: 00 00 07 CF is 1999, FF FF FF FF is -1 and
    // 80 00 00 00 is INT32_MIN.
    for (const Case& c : {Case{{0xFF, 0xFF, 0xFF, 0xFF}, -1}, Case{{0x00, 0x00, 0x07, 0xCF}, 1999},
                          Case{{0x80, 0x00, 0x00, 0x00}, INT32_MIN}}) {
        Bytes payload = c.idBytes;
        // 53 payload bytes: the ID in 0–3, the password from 4, and the GUID's 16 bytes from 37.
        payload.resize(53, 0);
        payload[4] = 'p';
        payload[37] = 0xAB; // GUID byte 0
        const auto credentials = supla::decodeCredentials(answer(supla::ReadCredentials, payload));
        ASSERT_TRUE(credentials);
        EXPECT_EQ(credentials->locationId, c.id);
        EXPECT_EQ(credentials->locationPassword, QStringLiteral("p"));
        // Each GUID byte becomes two upper-case hex digits in order, so AB comes first and 30
        // zeros follow.
        EXPECT_EQ(supla::guidText(credentials->guid), QStringLiteral("AB") + QString(30, u'0'));
        const Request write = supla::writeCredentials(0x10, c.id, QStringLiteral("83b7"));
        // 3 header bytes, 4 ID bytes, a 33-byte password field and the checksum give 41.
        ASSERT_EQ(write.frame.size(), 41u);
        // The write puts the ID back in the same four bytes and byte order it was read from.
        EXPECT_EQ(Bytes(write.frame.begin() + 3, write.frame.begin() + 7), c.idBytes);
        EXPECT_EQ(write.timeout, 500);
    }
    // 52 payload bytes, one short of 53, give no credentials.
    EXPECT_FALSE(supla::decodeCredentials(answer(supla::ReadCredentials, Bytes(52, 0))));
    // The whole int32 range is taken; one past it and any non-digit are refused.
    EXPECT_EQ(supla::parseLocationId(QStringLiteral("-2147483648")), INT32_MIN);
    EXPECT_FALSE(supla::parseLocationId(QStringLiteral("2147483648")));
    EXPECT_FALSE(supla::parseLocationId(QStringLiteral("12a")));
}

TEST(SuplaRecord, ServerJoinsTextsAroundZerosAndReadsTheUseFlagFromByte42) {
    Bytes payload(40, 0);
    const QByteArray server = "svr";
    std::copy(server.begin(), server.end(), payload.begin());
    // Payload bytes 3 and 4 stay zero, and the name joins the texts on both sides of them, giving
    // svrx.
    payload[5] = 'x'; // after a zero byte
    payload[32] = '2';
    payload[33] = '0';
    // The port field runs from payload byte 32 with a zero at 34, so it reads as 205.
    payload[35] = '5';
    payload[37] = 1; // byte 40, where a write puts the flag
    auto read = supla::decodeServer(answer(supla::ReadServer, payload));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, QStringLiteral("svrx"));
    EXPECT_EQ(read->port, QStringLiteral("205"));
    // Payload byte 37 is frame byte 40, and setting it leaves `use` false, because reads take the
    // flag from frame byte 42, which is payload byte 39.
    EXPECT_FALSE(read->use);
    payload[39] = 1;
    EXPECT_TRUE(supla::decodeServer(answer(supla::ReadServer, payload))->use);
    // 39 payload bytes lose frame byte 42, so no server is decoded.
    payload.pop_back();
    EXPECT_FALSE(supla::decodeServer(answer(supla::ReadServer, payload)));

    const Request write = supla::writeServer(0x10, QStringLiteral("svr"), QStringLiteral("2015"), true);
    // The write is 42 bytes: the port text from frame byte 35, a zero at 39 and the use flag at
    // 40, two bytes before where a read finds it.
    ASSERT_EQ(write.frame.size(), 42u);
    EXPECT_EQ(write.frame[35], '2');
    EXPECT_EQ(write.frame[39], 0);
    EXPECT_EQ(write.frame[40], 1);
}

TEST(SuplaRecord, GuidText) {
    struct Case {
        QString text;
        std::optional<QString> written;
    };
    const QString full = QStringLiteral("0123456789ABCDEF0123456789abcdef");
    // Lower-case digits are written upper-case. Fewer than 32 digits are padded on the right, so
    // 30 digits get two zeros. Blanks, non-hex letters and a 33rd digit are refused.
    const Case cases[] = {
        {full, full.toUpper()},
        {QStringLiteral("12345678901234567890123456789A"), QStringLiteral("12345678901234567890123456789A00")},
        {QStringLiteral("1"), QStringLiteral("1") + QString(31, u'0')},
        {QStringLiteral("12 34"), std::nullopt},
        {QStringLiteral("12G4"), std::nullopt},
        {full + u'0', std::nullopt},
    };
    for (const Case& c : cases) {
        const auto guid = supla::parseGuid(c.text);
        ASSERT_EQ(guid.has_value(), c.written.has_value()) << c.text.toStdString();
        if (guid) {
            EXPECT_EQ(supla::guidText(*guid), *c.written) << c.text.toStdString();
        }
    }
    // A GUID write carries the 16 bytes between 3 header bytes and the checksum, so it is 20 bytes
    // long.
    EXPECT_EQ(supla::writeGuid(0x10, supla::Guid{0x12}).frame.size(), 20u);
}

TEST(SuplaRecord, PasteCleaning) {
    struct Case {
        const char* clipboard;
        const char* text;
    };
    // 0x prefixes, braces and commas go but blanks stay. So {0x12, 0x34} becomes 12 34, which
    // parseGuid then refuses.
    for (const Case& c :
         {Case{"{0x12, 0x34}", "12 34"}, Case{"{0A1B}", "0A1B"}, Case{"0x0x", ""}, Case{"a,b c", "ab c"}})
        EXPECT_EQ(supla::cleanPastedGuid(QString::fromLatin1(c.clipboard)), QString::fromLatin1(c.text));
}

TEST(SuplaRecord, PortCheck) {
    using supla::PortCheck;
    struct Case {
        const char* text;
        PortCheck check;
    };
    // 0 and 65535 are both accepted; -1 counts as out of range rather than as not a number.
    for (const Case& c :
         {Case{"2015", PortCheck::Ok}, Case{"65535", PortCheck::Ok}, Case{"0", PortCheck::Ok},
          Case{"65536", PortCheck::OutOfRange}, Case{"-1", PortCheck::OutOfRange}, Case{"20a", PortCheck::NotNumber}})
        EXPECT_EQ(supla::checkPort(QString::fromLatin1(c.text)), c.check) << c.text;
}

TEST(SuplaRecord, ResultTexts) {
    struct Case {
        uint8_t code;
        const char* wifi;
        const char* lan;
    };
    // The same code reads differently for Wi-Fi and LAN. LAN puts "ERROR: " before errors and
    // gives code 3 no text, and codes 0 and 25 give no text on either.
    const Case cases[] = {
        {0, "", ""},
        {1, "UNSUPORTED", "ERROR: UNSUPORTED"},
        {3, "TRUE", ""},
        {5, "BAD_CREDENTIALS", "ERROR: BAD_CREDENTIALS"},
        {15, "CONNECT CLOSED", "ERROR: CONNECT_CLOSED"},
        {16, "CONNECT ERROR", "ERROR: CONNECT_ERROR"},
        {17, "REGISTRATION DISABLED", "ERROR: REGISTRATION DISABLED"},
        {24, "CHANNEL NOT FOUND", "ERROR: CHANNEL NOT FOUND"},
        {25, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(supla::resultText(c.code), QString::fromLatin1(c.wifi)) << int(c.code);
        EXPECT_EQ(supla::lanResultText(c.code), QString::fromLatin1(c.lan)) << int(c.code);
    }
}

TEST(LanState, TextsDependOnTheModule) {
    const QString veck = QStringLiteral("VECK-16E"), velm = QStringLiteral("VELM-08L");
    // State texts depend on the module symbol: 2 reads differently on VELM-08L and VECK-16E, and 4
    // has a text only on the VECK.
    EXPECT_EQ(network::lanStateText(2, velm), QStringLiteral("Supla Wait Register"));
    EXPECT_EQ(network::lanStateText(2, veck), QStringLiteral("Server Connect"));
    EXPECT_EQ(network::lanStateText(4, veck), QStringLiteral("Supla Register"));
    EXPECT_EQ(network::lanStateText(4, velm), QString());
    // The LAN state needs four payload bytes: use comes from byte 0 and the state from byte 2.
    const auto state = network::decodeLanState(answer(network::ReadStatus, {1, 9, 2, 0}));
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->use);
    EXPECT_EQ(state->state, 2);
    // Three payload bytes give no state.
    EXPECT_FALSE(network::decodeLanState(answer(network::ReadStatus, {1, 9, 2})));
}

TEST(DefaultGuids, SevenFixedValuesSixteenEAndSixteenLShareOne) {
    // Each of the seven symbols must have a row whose GUID is 32 characters and parses.
    const char* symbols[] = {"VELM-08L", "VELM-04L", "VELM-06L", "VEWP-20ED", "VECK-16E", "VECK-10LD", "VECK-06LD"};
    QStringList guids;
    for (const char* symbol : symbols) {
        const auto* row = network::findDefaultGuid(QString::fromLatin1(symbol));
        ASSERT_TRUE(row) << symbol;
        ASSERT_TRUE(supla::parseGuid(QString::fromLatin1(row->guid))) << symbol;
        EXPECT_EQ(qstrlen(row->guid), 32u);
        guids << QString::fromLatin1(row->guid);
    }
    guids.removeDuplicates();
    // Seven GUIDs are still left once duplicates are removed, so no two of these symbols share a
    // value.
    EXPECT_EQ(guids.size(), 7);
    // VECK-16L has no value of its own and gives VECK-16E's GUID.
    EXPECT_EQ(QString::fromLatin1(network::findDefaultGuid(QStringLiteral("VECK-16L"))->guid),
              QString::fromLatin1(network::findDefaultGuid(QStringLiteral("VECK-16E"))->guid));
    // A symbol missing from the table gives null, even when it is the start of one that is there.
    EXPECT_FALSE(network::findDefaultGuid(QStringLiteral("VELM-08")));
}

TEST(Gprs, SixteenBytesEachBothWays) {
    // Three 16-byte fields: the 16-character APN fills frame bytes 3–18 with no zero and the user
    // starts at 19, so 3 + 48 + 1 = 52.
    const Request write = network::writeGprs(0x10, {QStringLiteral("internet.apn.xyz"), QStringLiteral("u"), {}});
    ASSERT_EQ(write.frame.size(), 52u);
    EXPECT_EQ(write.frame[18], 'z') << "16 characters, no zero";
    EXPECT_EQ(write.frame[19], 'u');
    EXPECT_EQ(write.timeout, 100);
    Bytes payload(48, 0);
    // The write's 48 payload bytes are fed back as a read answer, so a read must take back what a
    // write sent.
    std::copy(write.frame.begin() + 3, write.frame.begin() + 51, payload.begin());
    const auto gprs = network::decodeGprs(answer(network::ReadGprs, payload));
    ASSERT_TRUE(gprs);
    EXPECT_EQ(gprs->accessPoint, QStringLiteral("internet.apn.xyz"));
    EXPECT_EQ(gprs->user, QStringLiteral("u"));
    // 47 bytes give no GPRS record.
    payload.pop_back();
    EXPECT_FALSE(network::decodeGprs(answer(network::ReadGprs, payload)));
}

} // namespace
