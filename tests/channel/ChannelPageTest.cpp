// The VELM channel page against the simulator, opened from the main page's Options button: the
// layout of each mode and channel count, the mode, name and blind-time commands with their bytes
// on the wire, the failure table, and the main page connecting again when the page closes.
#include "ChannelPageFixture.h"

#include "../velm/BentVelm.h"

#include "app/OknoGlowne.h"
#include "app/page/Controls.h"
#include "link/SerialLink.h"
#include "modules/velm/ChannelUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// All six modules share one bus. The page is closed and opened again for each of them, so every
// case starts on a fresh page for module k. Blind modes give the 754x300 window with only the
// blind times group. IO mode gives 754x839 with the output and input groups and no blind times.
TEST_F(ChannelPage, OpensInTheLayoutOfTheModulesMode) {
    // names lists the digits of the channels whose name edits are enabled; blinds is the count of
    // enabled blind time edits, 0 in IO mode; wire is the command bytes sent while the page opens.
    struct Case {
        const char* bus;
        QSize size;
        const char* mode;
        std::string names;
        int blinds;
        Bytes wire;
    };
    // Module k of the bus is case k.
    const Case cases[] = {
        {"VELM 0 VELM-04WD mode=blinds1", {754, 300}, "Blinds1ModeRB", "12", 2, {0x20, 0x06}},
        {"VELM 1 VELM-06WD mode=blinds1", {754, 300}, "Blinds1ModeRB", "123", 3, {0x20, 0x06}},
        {"VELM 2 VELM-08W mode=blinds2", {754, 300}, "Blinds2ModeRB", "1234", 4, {0x20, 0x06}},
        {"VELM 3 VELM-09ED mode=blinds1", {754, 300}, "Blinds1ModeRB", "1234", 4, {0x20, 0x06}},
        {"VELM 4 VELM-04GD", {754, 839}, "IOModeRB", "1234", 0, {0x20, 0x24, 0x60, 0x61, 0x62, 0x63, 0x5E, 0x70}},
        {"VELM 5 VELM-09WD",
         {754, 839},
         "IOModeRB",
         "123456789",
         0,
         {0x20, 0x24, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x72, 0x5E, 0x70}},
    };
    std::string busText;
    for (const Case& c : cases)
        busText += std::string(c.bus) + "\n";
    open(busText.c_str());
    ASSERT_FALSE(HasFatalFailure());
    for (size_t number = 0; number < std::size(cases); ++number) {
        const Case& c = cases[number];
        SCOPED_TRACE(c.bus);
        // The page of the previous case is closed first; on the first pass there is none yet.
        if (channels)
            channels->close();
        connectModule(int(number));
        showChannels();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(channels->size(), c.size);
        EXPECT_TRUE(checked(c.mode));
        EXPECT_EQ(visible("BLTimesGB"), c.blinds > 0);
        EXPECT_EQ(visible("OutConfiguregroupBox"), c.blinds == 0);
        EXPECT_EQ(visible("InputGB"), c.blinds == 0);
        EXPECT_EQ(enabledNames(), c.names);
        // In IO mode the opening adds one input row read per channel, 0x60 to 0x67 for inputs 1 to
        // 8 and 0x72 for input 9. Blind modes send only 0x20 and 0x06.
        EXPECT_EQ(commands(), c.wire);
        for (int k = 1; k <= 9; ++k) {
            // Channel k's edit holds "Channel k" only when k's digit is in names. The VELM-06WD
            // has "123", so edits 4 to 9 stay empty.
            const bool named = c.names.find(char('0' + k)) != std::string::npos;
            EXPECT_EQ(edit(numbered("Name", k, "Edit"))->text(),
                      named ? QStringLiteral("Channel %1").arg(k) : QString())
                << "channel " << k;
        }
        EXPECT_EQ(channels->OUTRB[0]->title(), "Channel 1") << "the output group takes the name";
        for (int b = 1; b <= 4; ++b) {
            // Blinds 1 to c.blinds are enabled and show 30; the rest are disabled and empty. The
            // VELM-06WD case enables three.
            const bool used = b <= c.blinds;
            EXPECT_EQ(edit(numbered("BLTime", b, "Edit"))->isEnabled(), used) << "blind " << b;
            EXPECT_EQ(channels->UPTimeEdit[size_t(b - 1)]->isEnabled(), used) << "blind " << b;
            EXPECT_EQ(edit(numbered("BLTime", b, "Edit"))->text(), used ? "30" : "") << "blind " << b;
        }
    }
}

TEST_F(ChannelPage, ModeReadLeavesThePageForAnUnknownByteOrSilence) {
    openChannels("VELM 0 VELM-08W\n");
    // Byte 3 matches none of the three modes, so the IO radio and the 754x839 layout stay.
    model().setModeByte(3);
    click("ReadModeButton");
    EXPECT_TRUE(checked("IOModeRB"));
    EXPECT_EQ(channels->size(), QSize(754, 839));
    model().setModeByte(1);
    // The no-answer fault catches the next request: that read changes nothing and raises no
    // dialog, and the read after it gets mode 1.
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    click("ReadModeButton");
    EXPECT_TRUE(checked("IOModeRB"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    click("ReadModeButton");
    EXPECT_TRUE(checked("Blinds1ModeRB"));
    EXPECT_EQ(enabledNames(), "1234") << "checking the mode by code runs its click handler";
}

TEST_F(ChannelPage, SavingTheModeSwitchesTheLayoutAndClosingReconnects) {
    openChannels("VELM 0 VELM-08W\n");
    clearLog();
    // Choosing a radio only enables the name edits of that mode; nothing is sent until Save.
    click("Blinds2ModeRB");
    EXPECT_EQ(enabledNames(), "1234");
    EXPECT_EQ(channels->size(), QSize(754, 839)) << "a click alone changes no layout";
    EXPECT_TRUE(requests().empty());

    click("SaveModeButton");
    // The frame is address 0x10, command 0x21, length 5 and mode byte 2 for Blinds2. A 0x06 read
    // follows the write and fills the newly shown blind edits with 30.
    EXPECT_EQ(requests().front(), framed({0x10, 0x21, 0x05, 0x02}));
    EXPECT_EQ(commands(), (Bytes{0x21, 0x06}));
    EXPECT_EQ(model().modeByte(), 2);
    EXPECT_EQ(channels->size(), QSize(754, 300));
    EXPECT_TRUE(visible("BLTimesGB"));
    EXPECT_TRUE(edit("BLTime4Edit")->isEnabled());
    EXPECT_EQ(edit("Time4UPEdit")->text(), "30");
    EXPECT_EQ(page->OutputsMode, "Lights") << "the main page learns the mode when the page closes";

    // With IO chosen again, all eight channels of the VELM-08W get a name edit.
    click("IOModeRB");
    EXPECT_EQ(enabledNames(), "12345678");

    // The log is cleared so that commands() holds only what closing the page sends.
    clearLog();
    channels->close();
    EXPECT_EQ(commands().front(), 0x00) << "the main page connects again";
    EXPECT_EQ(page->OutputsMode, "Blinds2");
}

TEST_F(ChannelPage, ModeWriteWithoutAnswerKeepsTheLayoutAndStillRereads) {
    openChannels("VELM 0 VELM-04GD mode=blinds1\n");
    click("IOModeRB");
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    // The write gets no answer, so the page keeps the blinds1 layout it opened with although IO is
    // chosen, and it shows no dialog.
    click("SaveModeButton");
    EXPECT_EQ(channels->size(), QSize(754, 300));
    EXPECT_TRUE(visible("BLTimesGB"));
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // A mode read that failed leaves no mode chosen: Save has nothing to write.
    channels->close();
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    // The 0x20 mode read goes unanswered, yet the 0x06 read still goes out, and no radio ends up
    // checked.
    showChannels();
    EXPECT_EQ(commands(), (Bytes{0x20, 0x06}));
    const uint8_t modeBefore = model().modeByte();
    ASSERT_FALSE(checked("IOModeRB") || checked("Blinds1ModeRB") || checked("Blinds2ModeRB"));
    dialogs.messages.clear();
    // With no radio checked, Save sends no 0x21 and only warns; the mode byte is compared with its
    // value before the click.
    click("SaveModeButton");
    EXPECT_TRUE(requestsOf(0x21).empty());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No mode selected!!!")});
    EXPECT_EQ(model().modeByte(), modeBefore);
}

TEST_F(ChannelPage, SavedNameReachesTheModuleTheMainPageAndTheOutputGroup) {
    openChannels("VELM 0 VELM-04GD\n");
    edit("Name2Edit")->setText(QStringLiteral("Kitchen"));
    click("SaveName2Button");
    // The length byte is 21 while 20 bytes are listed: address, command 0x53, length, channel 2,
    // and the name padded with zeros to 16 bytes.
    EXPECT_EQ(requests().back(),
              framed({0x10, 0x53, 21, 2, 'K', 'i', 't', 'c', 'h', 'e', 'n', 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(model().name(2), QByteArray("Kitchen"));
    // The main page labels a channel as "number. name".
    EXPECT_EQ(nameLabel(2), "2. Kitchen");
    EXPECT_EQ(channels->OUTRB[1]->title(), "Kitchen");
    EXPECT_EQ(edit("Name2Edit")->text(), "Save OK");

    // A second Save writes the name again, never the confirmation.
    model().setName(2, "Other");
    click("SaveName2Button");
    EXPECT_EQ(model().name(2), QByteArray("Kitchen"));

    // A read replaces the confirmation with what the module holds.
    model().setName(2, "Fresh");
    click("ReadName2Button");
    EXPECT_EQ(edit("Name2Edit")->text(), "Fresh");
    // The read frame is address, command 0x52, length 5 and channel 2.
    EXPECT_EQ(requestsOf(0x52).back(), framed({0x10, 0x52, 5, 2}));

    // Enter saves; characters outside 7-bit ASCII are not typed.
    QLineEdit* hall = edit("Name3Edit");
    hall->clear();
    QTest::keyClicks(hall, QStringLiteral("Ha"));
    // The event carries "ł" as text with no key code. The edit drops it, so typing "Ha", then "ł",
    // then "l" leaves "Hal".
    QKeyEvent polishL(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ł"));
    QApplication::sendEvent(hall, &polishL);
    QTest::keyClicks(hall, QStringLiteral("l"));
    EXPECT_EQ(hall->text(), "Hal");
    // Return saves channel 3 with no button click, and no dialog appears.
    QTest::keyClick(hall, Qt::Key_Return);
    EXPECT_EQ(model().name(3), QByteArray("Hal"));
    EXPECT_EQ(nameLabel(3), "3. Hal");
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(ChannelPage, NameBytesFromTheModuleSurviveAndPastedTextIsFiltered) {
    openChannels("VELM 0 VELM-08W mode=blinds1\n");
    // A name written by another tool may hold bytes above 127: read and saved unchanged, it keeps
    // them.
    model().setName(1, "Kuchnia\xF3");
    click("ReadName1Button");
    // Byte 0xF3 is shown as the Latin-1 character ó. Save sends it back as the same single byte.
    EXPECT_EQ(edit("Name1Edit")->text(), QStringLiteral("Kuchniaó"));
    click("SaveName1Button");
    EXPECT_EQ(model().name(1), QByteArray("Kuchnia\xF3"));

    struct Case {
        const char* edit;
        const char* pasted;
        const char* shown;
    };
    const Case pastes[] = {
        {"Name2Edit", "Zażółć", "Za"},
        {"BLTime2Edit", "-5", "5"},
        {"Time3UPEdit", "1.5", "15"},
    };
    // Each paste drops the characters its edit refuses. Name edits keep 7-bit ASCII, so "Zażółć"
    // keeps "Za". Time edits keep digits, so "-5" becomes "5" and "1.5" becomes "15".
    for (const Case& c : pastes) {
        QLineEdit* target = edit(QString::fromLatin1(c.edit));
        target->clear();
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        target->paste();
        EXPECT_EQ(target->text(), QString::fromUtf8(c.shown)) << c.edit;
    }
}

TEST_F(ChannelPage, NameFailuresChangeNothing) {
    openChannels("VELM 0 VELM-04GD\n");
    // The save gets no answer: the error dialog shows, the main page label keeps "1. Channel 1"
    // and the edit keeps the unsaved text instead of the confirmation.
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    edit("Name1Edit")->setText(QStringLiteral("Lost"));
    click("SaveName1Button");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error")});
    EXPECT_EQ(nameLabel(1), "1. Channel 1");
    EXPECT_EQ(edit("Name1Edit")->text(), "Lost");

    // An answer cut short is no name: the edit keeps its text.
    bus.faults().set(0x10, {sim::FaultKind::CutShort, 1, 5});
    click("ReadName1Button");
    EXPECT_EQ(edit("Name1Edit")->text(), "Lost");
}

TEST_F(ChannelPage, PolishCaptionsAndConfirmation) {
    // A TCP line with "POL" opens the page in Polish; the title, a radio caption, a button text
    // and the Save confirmation are checked.
    openChannels("VELM 0 VELM-04GD\n", 0, Line::Tcp, "POL");
    EXPECT_EQ(channels->windowTitle(), QStringLiteral("Ustawienia kanałów"));
    EXPECT_EQ(control<QRadioButton>(QStringLiteral("Blinds2ModeRB"))->text(), QStringLiteral("Rolety (2 przyciski)"));
    EXPECT_EQ(control<QAbstractButton>(QStringLiteral("SaveName9Button"))->text(), QStringLiteral("Zapisz"));
    click("SaveName1Button");
    EXPECT_EQ(edit("Name1Edit")->text(), QStringLiteral("Zapisano"));
}

TEST_F(ChannelPage, BlindTimesAreCheckedBeforeAnythingIsSent) {
    openChannels("VELM 0 VELM-08W mode=blinds1\n");
    // Each row gives an edit, the value put in it and the message expected. Down times above 255
    // are refused, and an empty edit, down or up, gives the integer conversion message.
    expectRefused("ReadBLTimesButton", "SaveBLTimeButton",
                  {
                      {"BLTime1Edit", "256", "Nieprawidłowa wartość w polu Roleta 1"},
                      {"BLTime3Edit", "300", "Nieprawidłowa wartość w polu Roleta 3"},
                      {"BLTime4Edit", "999", "Nieprawidłowa wartość w polu Roleta 4"},
                      {"BLTime2Edit", "", "'' is not a valid integer value"},
                      {"Time3UPEdit", "", "'' is not a valid integer value"},
                  });

    click("ReadBLTimesButton");
    // 255 is accepted as a down time while the up time takes 999; blind 4 takes 0 and blind 3
    // keeps its 30.
    edit("BLTime1Edit")->setText(QStringLiteral("255"));
    edit("TIME1UPEdit")->setText(QStringLiteral("999"));
    edit("BLTime4Edit")->setText(QStringLiteral("0"));
    dialogs.messages.clear();
    click("SaveBLTimeButton");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    ASSERT_EQ(requestsOf(0x07).size(), 1u);
    // Four blinds make 36 bytes: three header bytes, eight times of four bytes each, and one byte
    // more.
    EXPECT_EQ(requestsOf(0x07).front().size(), 36u);
    // The module holds milliseconds, so 255 s is stored as 255000 and 999 s as 999000.
    EXPECT_EQ(model().downTimeMs(1), 255000u);
    EXPECT_EQ(model().upTimeMs(1), 999000u);
    EXPECT_EQ(model().downTimeMs(3), 30000u);
    EXPECT_EQ(model().downTimeMs(4), 0u);

    // The arguments are blind, down time and up time in milliseconds, as the two edits read back
    // show.
    model().setBlindTimesMs(2, 12999, 67000);
    click("ReadBLTimesButton");
    EXPECT_EQ(edit("BLTime2Edit")->text(), "12") << "whole seconds, the rest dropped";
    EXPECT_EQ(edit("Time2UPEdit")->text(), "67");

    // Seconds are typed as digits only, in every time edit.
    QLineEdit* down = edit("BLTime2Edit");
    down->clear();
    QTest::keyClicks(down, QStringLiteral("-1a5"));
    EXPECT_EQ(down->text(), "15");
}

TEST_F(ChannelPage, FourChannelsSendTwoBlindsAndAShortAnswerFillsNothing) {
    auto module = std::make_unique<BentVelm>(0, "VELM-04WD");
    module->setModeByte(1);
    // Only command 0x06 gets this answer: 16 bytes of 0x11.
    module->intercept = [](const sim::Request& request, std::optional<sim::Answer>& answer) {
        if (request.command() != 0x06)
            return false;
        // Down times only: the up times are missing.
        answer = sim::Answer{sim::makeFrame(request.address(), 0x06, sim::Bytes(16, 0x11))};
        return true;
    };
    place(std::move(module));
    // The module is placed on the bus directly, so openChannels gets an empty bus text.
    openChannels("");
    EXPECT_EQ(edit("BLTime1Edit")->text(), "") << "a short answer fills no edit";

    // Blind 3 is not the module's: its edit is disabled and not checked.
    edit("BLTime3Edit")->setText(QStringLiteral("300"));
    for (const char* name : {"BLTime1Edit", "BLTime2Edit", "TIME1UPEdit", "Time2UPEdit"})
        edit(QString::fromLatin1(name))->setText(QStringLiteral("20"));
    click("SaveBLTimeButton");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    ASSERT_EQ(requestsOf(0x07).size(), 1u);
    // Each of the two blinds sends a down time and an up time of 20 s as four big-endian bytes,
    // 20000 = 0x00004E20. The length 20 is one more than the 19 bytes listed, and blinds 3 and 4
    // send nothing.
    EXPECT_EQ(requestsOf(0x07).front(),
              framed({0x10, 0x07, 20, 0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20}));
}

TEST_F(ChannelPage, EveryCommandClosesTheSerialPort) {
    // On a COM line the port must be closed after the page opens and again after each button.
    openChannels("VELM 0 VELM-08W mode=blinds1\n", 0, Line::Com);
    EXPECT_EQ(commands(), (Bytes{0x20, 0x06}));
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
    for (const char* button : {"ReadModeButton", "SaveModeButton", "ReadName1Button", "SaveName1Button",
                               "ReadBLTimesButton", "SaveBLTimeButton"}) {
        click(QString::fromLatin1(button));
        EXPECT_FALSE(forms().Form1->SerialPort->isOpen()) << button;
    }
    // Read then Save of name 1 writes back what was read, so the module still holds "Channel 1".
    EXPECT_EQ(model().name(1), QByteArray("Channel 1"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
} // namespace orvalis::test
