// The small VELM dialogs against the simulator: the input SMS dialog opened from the channel
// page, the analog parameter dialog of Ctrl+P, and the page of modules with ten or more channels.
#include "../channel/ChannelPageFixture.h"

#include "app/OknoGlowne.h"
#include "link/TcpLink.h"
#include "modules/velm/AnalogParamUnit.h"
#include "modules/velm/InputSMSUnit.h"
#include "modules/velm/NewChannelUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

class VelmDialogs : public ChannelPage {
protected:
    // Clicks the channel page's SMS button, checks that the SMS dialog was the last one opened,
    // and returns it for the test to fill in.
    TInputSMSForm* openSms() {
        click("DefineSMSButton");
        EXPECT_EQ(dialogs.opened.back(), forms().InputSMSForm);
        return forms().InputSMSForm;
    }
};

TEST_F(VelmDialogs, SmsDialogShowsAndReadsTheInputsOfTheModule) {
    struct Case {
        const char* variant;
        int width;
        int groups;
    };
    // Four-input variants get the narrow 525-wide dialog and the rest get 1027. VELM-09WD still
    // shows only eight input groups.
    const Case cases[] = {{"VELM-04GD", 525, 4}, {"VELM-06GD", 1027, 6}, {"VELM-08W", 1027, 8}, {"VELM-09WD", 1027, 8}};
    std::string busText;
    // All four modules share one bus, and each one's address is its index in cases.
    for (size_t k = 0; k < std::size(cases); ++k)
        busText += "VELM " + std::to_string(k) + " " + cases[k].variant + "\n";
    open(busText.c_str());
    ASSERT_FALSE(HasFatalFailure());
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.variant);
        for (int n = 1; n <= 8; ++n)
            model(int(k)).config().input(n).onText = "on" + QByteArray::number(n);
        if (channels)
            channels->close();
        connectModule(int(k));
        showChannels();
        TInputSMSForm* sms = forms().InputSMSForm;
        // "stale" in the eighth edit must be replaced by the module's text, or cleared where the
        // module has fewer than eight inputs.
        sms->ONSMSEdit[7]->setText(QStringLiteral("stale"));
        clearLog();
        openSms();
        EXPECT_EQ(sms->width(), c.width);
        Bytes asked;
        // Every request while opening must be an input SMS read, command 0x59. Byte 3 of each one
        // collects the index of the input asked for.
        for (const Bytes& frame : requests()) {
            ASSERT_EQ(frame[1], 0x59);
            asked.push_back(frame[3]);
        }
        Bytes expected;
        for (int n = 0; n < c.groups; ++n)
            expected.push_back(uint8_t(n));
        EXPECT_EQ(asked, expected) << "inputs read in order, byte 3 = n - 1";
        for (int n = 1; n <= 8; ++n) {
            EXPECT_EQ(sms->InputGB[size_t(n - 1)]->isVisibleTo(sms), n <= c.groups) << n;
            EXPECT_EQ(sms->ONSMSEdit[size_t(n - 1)]->text(), n <= c.groups ? "on" + QString::number(n) : "") << n;
        }
        sms->close();
    }
}

TEST_F(VelmDialogs, SmsSaveWritesTheTextsAndEndsTheConnection) {
    // A TCP line with the Polish language, so the captions and the message come out in Polish.
    openChannels("VELM 0 VELM-04GD\n", 0, Line::Tcp, "POL");
    TInputSMSForm* sms = openSms();
    EXPECT_EQ(sms->windowTitle(), QStringLiteral("Definicja SMS"));
    EXPECT_EQ(sms->InputGB[2]->title(), QStringLiteral("Wejście 3"));
    EXPECT_EQ(sms->OFFSMSLabel[2]->text(), QStringLiteral("OFF SMS:"));
    sms->ONSMSEdit[2]->setText(QStringLiteral("Alarm włączony"));
    sms->OFFSMSEdit[2]->setText(QStringLiteral("koniec"));
    sms->SaveButton[2]->click();
    // ł is 0xB3 and ą is 0xB9 in Windows-1250. The literal is split because a hex escape would
    // otherwise swallow the 'c' that follows as another hex digit.
    EXPECT_EQ(model().config().input(3).onText, QByteArray("Alarm w\xB3\xB9"
                                                           "czony"));
    EXPECT_EQ(model().config().input(3).offText, QByteArray("koniec"));
    EXPECT_FALSE(forms().Form1->TCPIP->isOpen()) << "the save ends the TCP connection";
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // The next command connects again; a silent module gets the message in both languages.
    model().config().input(3).onText = "fresh";
    // After the save closed the link, this read has to connect again on its own to get "fresh".
    sms->ReadButton[2]->click();
    EXPECT_EQ(sms->ONSMSEdit[2]->text(), "fresh");
    // Address 0x10 no longer answers, so the save shows only the Polish message.
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    sms->SaveButton[2]->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Brak komunikacji")});

    // A read that fails or stops short leaves the edits and shows nothing.
    dialogs.messages.clear();
    bus.faults().set(0x10, {sim::FaultKind::CutShort, 1, 2});
    // A reply cut short, and then no reply at all, must both leave the edit as it was and show no
    // message.
    sms->ReadButton[2]->click();
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    sms->ReadButton[2]->click();
    EXPECT_EQ(sms->ONSMSEdit[2]->text(), "fresh");
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(VelmDialogs, AnalogParametersReadSavedAndRefused) {
    openChannels("VELM 0 VELM-08GDA\n");
    model().config().analogParameter = -250;
    model().config().analogTimer = 60000;
    QTest::keyClick(channels, Qt::Key_P, Qt::ControlModifier);
    auto* analog = forms().AnalogParamForm;
    ASSERT_EQ(dialogs.opened.back(), analog);
    EXPECT_EQ(analog->windowTitle(), "Analog Parameter ");
    EXPECT_TRUE(analog->ValueEdit->text().isEmpty());

    analog->ReadButton->click();
    EXPECT_EQ(analog->ValueEdit->text(), "-250") << "a negative value from the module is shown";
    EXPECT_EQ(analog->AINTimerEdit->text(), "60000");
    // The model is set to 0 before saving and ends as -250, so the save sends the edits' values
    // and not the module's.
    model().config().analogParameter = 0;
    clearLog();
    analog->SaveButton->click();
    // FF FF FF 06 is -250 in two's complement, since 256 − 250 = 6, and 00 00 EA 60 is the timer
    // 60000.
    EXPECT_EQ(requests(), (std::vector<Bytes>{framed({0x10, 0x39, 12, 0xFF, 0xFF, 0xFF, 0x06, 0, 0, 0xEA, 0x60})}))
        << "and saved back";
    EXPECT_EQ(model().config().analogParameter, -250);

    struct Case {
        const char* value;
        const char* timer;
        const char* message;
    };
    // An empty value and 2147483648, one above INT32_MAX, are each refused with a message, and
    // nothing is sent.
    for (const Case& c : {Case{"", "1", "'' is not a valid integer value"},
                          Case{"1", "2147483648", "'2147483648' is not a valid integer value"}}) {
        analog->ValueEdit->setText(QString::fromLatin1(c.value));
        analog->AINTimerEdit->setText(QString::fromLatin1(c.timer));
        dialogs.messages.clear();
        clearLog();
        analog->SaveButton->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_TRUE(requests().empty());
    }

    analog->ValueEdit->clear();
    // Typing keeps only digits, so "-1a2" becomes "12"; a negative value can only arrive through a
    // read from the module.
    QTest::keyClicks(analog->ValueEdit, QStringLiteral("-1a2"));
    EXPECT_EQ(analog->ValueEdit->text(), "12") << "digits only when typed";
    analog->AINTimerEdit->clear();
    QApplication::clipboard()->setText(QStringLiteral("-7"));
    analog->AINTimerEdit->paste();
    EXPECT_EQ(analog->AINTimerEdit->text(), "7") << "and when pasted";

    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    // A read the module does not answer leaves the edits as they were.
    analog->ReadButton->click();
    EXPECT_EQ(analog->ValueEdit->text(), "12");
    analog->close();
    // Reopening with Ctrl+P empties both edits again.
    QTest::keyClick(channels, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(analog->ValueEdit->text().isEmpty()) << "showing empties both edits";
}

class NewChannelPage : public VelmDialogs {
protected:
    // Opens a 12-channel VELM-09WD in blinds2 mode and shows its settings page from the channel
    // page. The log is cleared first, so tests see only the page's own requests.
    void SetUp() override {
        VelmDialogs::SetUp();
        open("VELM 0 VELM-09WD channels=12 mode=blinds2\n");
        ASSERT_FALSE(HasFatalFailure());
        connectModule();
        clearLog();
        press("ChannelSettingsButton");
        newPage = forms().NewChannelForm;
        ASSERT_EQ(dialogs.opened.back(), newPage);
    }
    // The text colour of a channel button, which the page sets to white when unselected and to
    // green (0, 128, 0) when selected.
    QColor textColour(int k) { return newPage->ChannelButton[size_t(k - 1)]->palette().color(QPalette::ButtonText); }
    TNewChannelForm* newPage = nullptr;
};

TEST_F(NewChannelPage, ChannelButtonsAndTheReadWarning) {
    EXPECT_TRUE(requests().empty()) << "the page reads nothing when it opens";
    EXPECT_EQ(newPage->SelectedChannel, -1);
    EXPECT_EQ(newPage->windowTitle(), "Settings");
    EXPECT_EQ(newPage->ChannelButton[8]->text(), "Channel 9");
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(textColour(k), QColor(255, 255, 255)) << k;

    newPage->ReadChannelButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "No channel selected!!!");
    EXPECT_EQ(dialogs.messages[0].caption, "Query");
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Warning);

    // Button index 2 selects channel 3, since SelectedChannel counts from 1 and -1 means none.
    newPage->ChannelButton[2]->click();
    EXPECT_EQ(newPage->SelectedChannel, 3);
    EXPECT_EQ(textColour(3), QColor(0, 128, 0));
    EXPECT_EQ(textColour(4), QColor(255, 255, 255));
    dialogs.messages.clear();
    // With a channel selected, Read sends nothing and shows nothing.
    newPage->ReadChannelButton->click();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(requests().empty());

    newPage->close();
    press("ChannelSettingsButton");
    EXPECT_EQ(newPage->SelectedChannel, -1) << "every show forgets the channel";
    EXPECT_EQ(textColour(3), QColor(255, 255, 255));
}

TEST_F(NewChannelPage, ModeReadAndWrite) {
    newPage->SaveDeviceButton->click();
    EXPECT_TRUE(requests().empty()) << "no mode chosen: nothing to write";
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No mode selected!!!")});

    // The module is in blinds2 mode, so the read checks Roller2ModeRB.
    newPage->ReadDeviceButton->click();
    EXPECT_TRUE(newPage->Roller2ModeRB->isChecked());
    newPage->RelayModeRB->click();
    newPage->SaveDeviceButton->click();
    // Relay mode goes out as 0 in byte 3, and the module's mode byte becomes 0.
    EXPECT_EQ(requests().back(), framed({0x10, 0x21, 5, 0}));
    EXPECT_EQ(model().modeByte(), 0);

    // Mode byte 7 matches no button, so after the read the user's Roller1 choice stays checked.
    model().setModeByte(7);
    newPage->Roller1ModeRB->click();
    newPage->ReadDeviceButton->click();
    EXPECT_TRUE(newPage->Roller1ModeRB->isChecked()) << "an unknown mode changes nothing";
}

} // namespace
} // namespace orvalis::test
