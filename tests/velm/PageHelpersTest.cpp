// The shared pieces every page is built from: the two porting traps, the confirmation shown in a
// written edit, and the command helper's rule that a short or stray answer is no answer.
#include "app/page/CharacterFilter.h"
#include "app/page/Controls.h"
#include "app/page/SaveConfirmation.h"
#include "common/Command.h"
#include "common/NameField.h"

#include "BusFile.h"
#include "TcpTransport.h"
#include "link/TcpLink.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

// setCheckedByCode is judged by the clicked signal. Two true calls and one false call give two
// clicks, carrying true then false, because the second true changes nothing.
TEST(PageControls, CheckedByCodeClicksAsTheUserWould) {
    QCheckBox box;
    QSignalSpy clicks(&box, &QAbstractButton::clicked);
    setCheckedByCode(&box, true);
    setCheckedByCode(&box, true);
    setCheckedByCode(&box, false);
    ASSERT_EQ(clicks.size(), 2) << "a change clicks, setting the same state does not";
    EXPECT_EQ(clicks[0][0].toBool(), true);
    EXPECT_EQ(clicks[1][0].toBool(), false);

    // Two radio buttons under one parent are auto-exclusive, so checking blinds unchecks relays.
    // Only the button the helper was asked to check emits clicked.
    QWidget parent;
    auto* relays = new QRadioButton(&parent);
    auto* blinds = new QRadioButton(&parent);
    QSignalSpy relayClicks(relays, &QAbstractButton::clicked);
    QSignalSpy blindClicks(blinds, &QAbstractButton::clicked);
    setCheckedByCode(relays, true);
    setCheckedByCode(blinds, true);
    EXPECT_FALSE(relays->isChecked());
    EXPECT_EQ(relayClicks.size(), 1);
    EXPECT_EQ(blindClicks.size(), 1) << "the radio button checked clicks; the one it unchecks does not";
    // Qt ignores setChecked(false) on the checked button of an auto-exclusive set. The helper
    // still unchecks it without a click, and the button is auto-exclusive again afterwards.
    setCheckedByCode(blinds, false);
    EXPECT_FALSE(blinds->isChecked()) << "a page resets its mode buttons to none";
    EXPECT_EQ(blindClicks.size(), 1);
    EXPECT_TRUE(blinds->autoExclusive());

    // The same rule inside an exclusive QButtonGroup: the button ends unchecked and the group is
    // exclusive again afterwards.
    QButtonGroup group;
    auto* a = new QRadioButton(&parent);
    group.addButton(a);
    setCheckedByCode(a, true);
    setCheckedByCode(a, false);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(group.exclusive());
}

// QLineEdit cuts text given to setText at its maximum length. setTextUncut shows all twenty
// characters of a module value, while the limit of 16 still holds for keys.
TEST(PageControls, TypingLimitDoesNotCutAModuleValue) {
    QLineEdit edit;
    setTypingLimit(&edit, 16);
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    setTextUncut(&edit, twenty);
    EXPECT_EQ(edit.text(), twenty);

    // Cleared first so typing starts from an empty edit: of the twenty characters typed, the first
    // 16 remain.
    setTextUncut(&edit, QString());
    QTest::keyClicks(&edit, twenty);
    EXPECT_EQ(edit.text(), twenty.left(16)) << "typing still stops at the limit";
}

// acceptOnlyKeys filters keystrokes by a predicate or by a set of allowed characters. From "1a2
// -3" the letter, the space and the minus are dropped, giving "123".
TEST(PageControls, KeyFiltersStopKeysNotModuleValues) {
    QLineEdit edit;
    acceptOnlyKeys(&edit, isDigit);
    int saves = 0;
    // The Enter callback counts its calls so the test can see that Return reaches it exactly once.
    onEnterKey(&edit, [&saves] { ++saves; });
    QTest::keyClicks(&edit, QStringLiteral("1a2 -3"));
    EXPECT_EQ(edit.text(), "123");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12") << "Backspace always passes";
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(edit.text(), "12") << "Enter types nothing";
    // Text set by code skips the key filter, so a non-digit stays.
    setTextUncut(&edit, QStringLiteral("x7"));
    EXPECT_EQ(edit.text(), "x7") << "a value set by code is shown as it came";

    // The character-set form: the comma and the letter a are dropped, and the dots are kept.
    QLineEdit address;
    acceptOnlyKeys(&address, QStringLiteral("0123456789."));
    QTest::keyClicks(&address, QStringLiteral("192,168.1a.1"));
    EXPECT_EQ(address.text(), "192168.1.1");
}

// After showSaveConfirmation the edit shows the confirmation text, while valueToSave still returns
// the saved value. A second save therefore writes "Kitchen", not "Zapisano".
TEST(PageControls, SecondSaveWritesTheValueNotTheConfirmation) {
    QLineEdit edit;
    edit.setText(QStringLiteral("Kitchen"));
    showSaveConfirmation(&edit, valueToSave(&edit), QStringLiteral("Zapisano"));
    EXPECT_EQ(edit.text(), "Zapisano");
    EXPECT_EQ(valueToSave(&edit), "Kitchen");
    showSaveConfirmation(&edit, valueToSave(&edit), QStringLiteral("Save OK"));
    EXPECT_EQ(valueToSave(&edit), "Kitchen") << "saved twice, still the name";

    // Once the user types or code sets new text, valueToSave returns the edit's own text again.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("Hall"));
    EXPECT_EQ(valueToSave(&edit), "Hall") << "what the user typed after it";
    showSaveConfirmation(&edit, QStringLiteral("Hall"), QStringLiteral("Save OK"));
    edit.setText(QStringLiteral("Garage"));
    EXPECT_EQ(valueToSave(&edit), "Garage") << "a read that filled the edit";
}

TEST(NameField, EncodedAndDecoded) {
    // Name fields are 16 bytes: a shorter name is padded with zeros, a longer one is cut to 16,
    // and an empty name gives 16 zeros.
    EXPECT_EQ(encodeNameField(QStringLiteral("Kitchen")), QByteArray("Kitchen\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(encodeNameField(QString(20, u'x')), QByteArray(16, 'x'));
    EXPECT_EQ(encodeNameField(QString()), QByteArray(16, '\0'));
    // Each character becomes one byte: å fits Latin-1 and gives 0xE5, while Ł does not and becomes
    // a question mark.
    EXPECT_EQ(encodeNameField(QString::fromUtf8("Łåka")), QByteArray("?\xE5ka\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    // A two-byte field decodes to its two characters; no zero byte is needed to end it.
    const uint8_t cut[] = {'A', 'B'};
    EXPECT_EQ(decodeNameField(cut), "AB") << "a field the answer cut short ends with the answer";
}

// The command helper against a module on TCP.
class CommandOverTcp : public ::testing::Test {
protected:
    // Loads one VELM-08W as module 0, answering at address 0x10, and points the exchange's TCP
    // link at the loopback port the simulator listens on.
    void SetUp() override {
        ASSERT_TRUE(sim::loadBus(bus, QStringLiteral("VELM 0 VELM-08W"), nullptr));
        ASSERT_TRUE(tcp.listen());
        exchange.Polaczenie = QStringLiteral("ETH");
        exchange.tcpLink().setRemote(QStringLiteral("127.0.0.1"), QString::number(tcp.port()));
    }
    // A relay status read of module 0 that needs seven bytes and sets no expected command code, so
    // the answer's code is never compared.
    Request status() {
        Request request = makeRequest(0x10, 0x03, {}, 50);
        request.needBytes = 7;
        return request;
    }

    sim::Bus bus;
    sim::TcpTransport tcp{bus};
    Exchange exchange;
};

TEST_F(CommandOverTcp, RequestCarriesNoStaleBytes) {
    // Filling the buffer with 0xEE makes any byte the answer leaves untouched show up.
    exchange.TBuff.fill(0xEE);
    const uint8_t payload[] = {3};
    Request request = makeRequest(0x10, 0x52, payload, 50);
    request.expectCommand = 0x52;
    // Nineteen is the three header bytes plus the 16-byte name, which is why the name is read from
    // offset 3.
    request.needBytes = 19;
    const Reply reply = ask(exchange, request);
    ASSERT_TRUE(reply.answered());
    EXPECT_EQ(reply.bytes.size(), 19u) << "the bytes before the checksum";
    EXPECT_EQ(decodeNameField(reply.bytes.subspan(3, 16)), "Channel 3");
    // The 19 bytes plus the checksum fill indexes 0 to 19, so every byte from index 20 on must
    // have been cleared.
    EXPECT_EQ(std::count(exchange.TBuff.begin() + 20, exchange.TBuff.end(), 0xEE), 0)
        << "nothing of an earlier frame is left behind the answer";
}

// Each fault is set on the status read, whose request names no expected code. Silence and a bad
// checksum give no answer, but a wrong command code still counts as answered.
TEST_F(CommandOverTcp, AnswersThatCountAsNone) {
    struct Case {
        const char* what;
        sim::Fault fault;
        Reply::Outcome outcome;
    };
    const Case cases[] = {
        {"no answer", {sim::FaultKind::NoAnswer}, Reply::Outcome::NoAnswer},
        {"bad checksum", {sim::FaultKind::WrongChecksum}, Reply::Outcome::NoAnswer},
        {"another command code", {sim::FaultKind::WrongCommand}, Reply::Outcome::Answered},
    };
    for (const Case& c : cases) {
        bus.faults().set(0x10, c.fault);
        const Reply reply = ask(exchange, status());
        EXPECT_EQ(reply.outcome, c.outcome) << c.what << ": the status answer's code is not examined";
        // Whatever the outcome, answered() is true exactly when bytes came back.
        EXPECT_EQ(reply.answered(), !reply.bytes.empty()) << c.what;
    }

    // The version read does name its code, 0x00, so a wrong code now gives WrongCommand.
    Request version = makeRequest(0x10, 0x00, {}, 50);
    version.expectCommand = 0x00;
    version.needBytes = 8;
    bus.faults().set(0x10, {sim::FaultKind::WrongCommand});
    EXPECT_EQ(ask(exchange, version).outcome, Reply::Outcome::WrongCommand);
    // With two wrong codes queued, askUntilCommand repeats the request until the third answer
    // carries 0x00. With three wrong codes and a limit of three tries, it ends with NoAnswer.
    bus.faults().set(0x10, {sim::FaultKind::WrongCommand, 2});
    EXPECT_TRUE(askUntilCommand(exchange, version).answered()) << "asked again until the right code came";
    bus.faults().set(0x10, {sim::FaultKind::WrongCommand, 3});
    EXPECT_EQ(askUntilCommand(exchange, version, 3).outcome, Reply::Outcome::NoAnswer) << "gives up";
    bus.faults().clearAll();

    // The nine-byte version frame is three header bytes, five payload bytes and the checksum.
    // needBytes counts only bytes before the checksum, so asking for ten cannot be met.
    version.needBytes = 10;
    EXPECT_EQ(ask(exchange, version).outcome, Reply::Outcome::NoAnswer) << "shorter than the bytes it reads";
    // The version frame is nine bytes: a command reading byte 8 would take the checksum as a value.
    version.needBytes = 9;
    EXPECT_EQ(ask(exchange, version).outcome, Reply::Outcome::NoAnswer) << "the checksum is no value";
    version.needBytes = 8;
    // Eight is the whole frame up to the checksum, and the reply holds exactly those bytes.
    EXPECT_EQ(ask(exchange, version).bytes.size(), 8u);
}

} // namespace
