// The output and input configuration groups of the VELM channel page against the simulator:
// what the show enables, the records written and read back for each channel count, the failure
// reactions, the copy rule run by code, and the captions of both languages.
#include "ChannelPageFixture.h"

#include "app/Language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// Fixture for the configuration groups: Bus serves four relay modules, so forEachCount can reopen
// the page for each one and pass the check both the module number and its channel count.
class ChannelConfig : public ChannelPage {
protected:
    // A relay module of each count the page lays out, module k of the bus for case k.
    static constexpr const char* Bus = "VELM 0 VELM-04GD\nVELM 1 VELM-06GD\nVELM 2 VELM-08W\nVELM 3 VELM-09WD\n";
    // Channel counts of the modules in Bus by index; forEachCount passes Counts[number] as n.
    static constexpr int Counts[] = {4, 6, 8, 9};

    // Opens the page for module `number` of the bus served already.
    void reopen(int number) {
        // A page still open from the previous module is closed before the main page connects the
        // next one.
        if (channels)
            channels->close();
        connectModule(number);
        showChannels();
    }
    QComboBox* action(int input, int output) {
        // The combo for input `input` acting on output `output`: its name is the numbered prefix
        // of the input, then the output number, then CB.
        return control<QComboBox>(numbered("Input", input, "Out") + QString::number(output) + "CB");
    }
    QCheckBox* box(const char* prefix, int k, const char* suffix = "Box") {
        return control<QCheckBox>(numbered(prefix, k, suffix));
    }
    // Clicking item i writes mode i, as the write test expects; on a read, mode byte 5 checks item
    // 1.
    QRadioButton* outputItem(int k, int item) { return channels->OUTItem[size_t(k - 1)][size_t(item)]; }
    // The simulated module's stored configuration, which the tests set before a read and inspect
    // after a save.
    sim::VelmConfig& config(int number) { return model(number).config(); }
    // Serves the bus of every count and runs `check` on the page opened for each module.
    template <class Check> void forEachCount(Check check) {
        open(Bus);
        // Returns before any module is opened if serving the bus already failed fatally, since
        // every reopen would fail too.
        ASSERT_FALSE(HasFatalFailure());
        for (int number = 0; number < int(std::size(Counts)); ++number) {
            SCOPED_TRACE(Counts[number]);
            reopen(number);
            check(number, Counts[number]);
        }
    }
};

TEST_F(ChannelConfig, ShowEnablesTheControlsOfTheModulesChannels) {
    forEachCount([&](int, int n) {
        for (int k = 1; k <= 9; ++k) {
            // Controls of channels above the module's count are on the page but must be disabled;
            // for n = 6, channels 7 to 9 are expected disabled.
            const bool present = k <= n;
            EXPECT_EQ(channels->OUTRB[size_t(k - 1)]->isEnabled(), present) << k;
            EXPECT_EQ(edit(numbered("TimeOut", k, "Edit"))->isEnabled(), present) << k;
            EXPECT_EQ(box("Mem", k)->isEnabled(), present) << k;
            EXPECT_EQ(box("AllOff", k)->isEnabled(), present) << k;
            EXPECT_EQ(control<QLabel>(numbered("Input", k, "Label"))->isEnabled(), present) << k;
            EXPECT_EQ(box("Neg", k)->isEnabled(), present) << k;
            EXPECT_EQ(box("Copy", k)->isEnabled(), present) << k;
            // SMS boxes exist only for inputs 1 to 8; that input 9 has none is checked after the
            // loop.
            if (k <= 8) {
                EXPECT_EQ(box("Send", k, "SMS")->isEnabled(), present) << k;
                EXPECT_EQ(box("SendOFFSMS", k, "")->isEnabled(), present) << k;
            }
            // A combo is enabled only when both its input and its output exist: for n = 4, input
            // 2's combo for output 5 stays disabled.
            for (int j = 1; j <= 9; ++j)
                EXPECT_EQ(action(k, j)->isEnabled(), present && j <= n) << k << "," << j;
        }
        EXPECT_FALSE(channels->findChild<QCheckBox*>(QStringLiteral("Send9SMS"))) << "input 9 has no SMS flags";
        EXPECT_EQ(channels->OUTRB[0]->title(), "Channel 1");
        // Index 1 on the diagonal and 0 elsewhere come from the simulator's stored rows, which
        // shows that opening the page read the module's own row.
        EXPECT_EQ(action(1, 1)->currentIndex(), 1) << "the module's own row was read";
        EXPECT_EQ(action(1, 2)->currentIndex(), 0);
        EXPECT_EQ(edit("TimeOut1Edit")->text(), "0");
    });
}

TEST_F(ChannelConfig, OutputConfigurationIsWrittenAndReadBack) {
    // Expected size of the single output-configuration request, in the order of Counts: 26 bytes
    // for 4 channels up to 53 for 9.
    const size_t lengths[] = {26, 36, 46, 53};
    forEachCount([&](int number, int n) {
        for (int k = 1; k <= n; ++k) {
            // Odd channels write mode 1 and even channels mode 0. Channel 1 gets -1 as its time
            // and the rest get 1000 times k, for example 6000 for channel 6.
            outputItem(k, k % 2)->click();
            edit(numbered("TimeOut", k, "Edit"))->setText(QString::number(k == 1 ? -1 : 1000 * k));
            box("Mem", k)->setChecked(k % 2 == 0);
            box("AllOff", k)->setChecked(k == n);
        }
        // Clears the log so requestsOf sees only what the save sends.
        clearLog();
        click("SaveOutModeButton");
        // This is an ASSERT because front() below needs the request to exist.
        ASSERT_EQ(requestsOf(0x25).size(), 1u);
        EXPECT_EQ(requestsOf(0x25).front().size(), lengths[number]);
        for (int k = 1; k <= n; ++k) {
            const auto& out = config(number).output(k);
            EXPECT_EQ(out.mode, k % 2) << k;
            EXPECT_EQ(out.impulseTime, k == 1 ? -1 : 1000 * k) << k;
            EXPECT_EQ(out.memory, k % 2 == 0) << k;
            EXPECT_EQ(out.reactOff, k == n) << k;
        }

        for (int k = 1; k <= n; ++k)
            config(number).output(k) = {uint8_t(k == n ? 5 : 0), 1234567, k == n, false};
        click("ReadOutModeButton");
        EXPECT_TRUE(outputItem(n, 1)->isChecked()) << "mode byte 5 is impulse";
        EXPECT_TRUE(outputItem(1, 0)->isChecked());
        // The stored time is shown as the full integer, with no scaling or separators.
        EXPECT_EQ(edit(numbered("TimeOut", n, "Edit"))->text(), "1234567") << "shown whole";
        EXPECT_TRUE(box("Mem", n)->isChecked());
        EXPECT_FALSE(box("Mem", 2)->isChecked());
        EXPECT_FALSE(box("AllOff", n)->isChecked());
        // Neither the save nor the read raised a message.
        EXPECT_TRUE(dialogs.texts().isEmpty());
    });
}

TEST_F(ChannelConfig, OutputConfigurationRefusalsAndASilentModule) {
    open("VELM 0 VELM-06GD\n");
    ASSERT_FALSE(HasFatalFailure());
    reopen(0);
    // Each entry is tried alone after a read restores the module's values. An empty TimeOut2 and
    // an empty TimeOut5 expect different messages, so the message depends on the edit and not only
    // on the text. 2147483648 is one above the int maximum.
    expectRefused("ReadOutModeButton", "SaveOutModeButton",
                  {
                      {"TimeOut2Edit", "", "Nieprawidłowe dane"},
                      {"TimeOut5Edit", "", "'' is not a valid integer value"},
                      {"TimeOut1Edit", "12a", "'12a' is not a valid integer value"},
                      {"TimeOut6Edit", "1 000", "'1 000' is not a valid integer value"},
                      {"TimeOut3Edit", "2147483648", "'2147483648' is not a valid integer value"},
                  });

    // Restores the module's values, then puts 77 into the edit as a change that only the page
    // holds.
    click("ReadOutModeButton");
    edit("TimeOut1Edit")->setText(QStringLiteral("77"));
    dialogs.messages.clear();
    // Module address 0x10 is set not to answer, so the save and the following read both fail, each
    // with its own message.
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer, 2});
    click("SaveOutModeButton");
    click("ReadOutModeButton");
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("Brak komunikacji"), QStringLiteral("Communication error")}));
    EXPECT_EQ(edit("TimeOut1Edit")->text(), "77") << "no answer changes no control";

    // An answer that stops before the masks is no record.
    dialogs.messages.clear();
    bus.faults().set(0x10, {sim::FaultKind::CutShort, 1, 3});
    click("ReadOutModeButton");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Communication error")});
    EXPECT_EQ(edit("TimeOut1Edit")->text(), "77");
}

TEST_F(ChannelConfig, DefaultInputsOfFourChannelsGoOutAsTheModuleTakesThem) {
    open("VELM 0 VELM-04GD\n");
    ASSERT_FALSE(HasFatalFailure());
    reopen(0);
    // These values differ from Default's, so the saved frames can only show Default's values if
    // Default really replaced them.
    config(0).input(2).actions = {3, 3, 3, 3};
    config(0).input(3).bistable = true;
    click("ReadInputsButton");
    clearLog();
    click("DefaultInputButton");
    // Default only changes controls; nothing goes on the bus until Save.
    EXPECT_TRUE(requests().empty()) << "Default only sets the boxes";
    EXPECT_EQ(action(5, 5)->currentIndex(), -1) << "pairs the module lacks stay empty";
    click("SaveInputsButton");
    // Eight row requests of four action bytes each, then two flag requests. Rows 5 to 8, which a
    // four-channel module lacks, go out as 0xFF.
    const std::vector<Bytes> expected{
        framed({0x10, 0x68, 8, 1, 0, 0, 0}),
        framed({0x10, 0x69, 8, 0, 1, 0, 0}),
        framed({0x10, 0x6A, 8, 0, 0, 1, 0}),
        framed({0x10, 0x6B, 8, 0, 0, 0, 1}),
        framed({0x10, 0x6C, 8, 0xFF, 0xFF, 0xFF, 0xFF}),
        framed({0x10, 0x6D, 8, 0xFF, 0xFF, 0xFF, 0xFF}),
        framed({0x10, 0x6E, 8, 0xFF, 0xFF, 0xFF, 0xFF}),
        framed({0x10, 0x6F, 8, 0xFF, 0xFF, 0xFF, 0xFF}),
        framed({0x10, 0x5F, 6, 0, 0}),
        framed({0x10, 0x71, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
    };
    EXPECT_EQ(requests(), expected);
    // The save wrote Default's action 1 over the 3 set earlier and cleared the bistable flag of
    // input 3.
    EXPECT_EQ(config(0).input(2).actions[1], 1);
    EXPECT_FALSE(config(0).input(3).bistable);
    EXPECT_TRUE(channels->SaveInputsButton->isEnabled());
    EXPECT_TRUE(channels->ReadInputsButton->isEnabled());
}

TEST_F(ChannelConfig, InputConfigurationIsWrittenAndReadBack) {
    forEachCount([&](int number, int n) {
        // Below eight channels the flags go out packed and come back at fixed places: the module
        // keeps them per input, so what is read equals what was written only if both are placed
        // right.
        for (int i = 1; i <= n; ++i) {
            // The diagonal gets 5 for odd inputs and 4 for even ones, and other pairs get (i + j)
            // mod 4; for example i = 2, j = 3 gives 1, so neighbouring values differ.
            for (int j = 1; j <= n; ++j)
                action(i, j)->setCurrentIndex(i == j ? 4 + i % 2 : (i + j) % 4);
            box("Neg", i)->setChecked(i % 2 == 1);
            box("OFF", i)->setChecked(i % 3 == 0);
            box("BIS", i)->setChecked(i == n);
            box("Copy", i)->setChecked(i == 2);
            // Input 9 has no SMS boxes, which is why smsOn is expected only for inputs up to 8.
            if (i <= 8) {
                box("Send", i, "SMS")->setChecked(i % 2 == 0);
                box("SendOFFSMS", i, "")->setChecked(i == 1);
            }
        }
        click("SaveInputsButton");
        for (int i = 1; i <= n; ++i) {
            const auto& in = config(number).input(i);
            for (int j = 1; j <= n; ++j)
                EXPECT_EQ(in.actions[size_t(j - 1)], i == j ? 4 + i % 2 : (i + j) % 4) << i << "," << j;
            EXPECT_EQ(in.inverted, i % 2 == 1) << i;
            EXPECT_EQ(in.allOff, i % 3 == 0) << i;
            EXPECT_EQ(in.bistable, i == n) << i;
            EXPECT_EQ(in.copy, i == 2) << i;
            EXPECT_EQ(in.smsOn, i <= 8 && i % 2 == 0) << i;
            EXPECT_EQ(in.smsOff, i == 1) << i;
        }

        // Default resets the controls before the read, so only the read can bring the values back.
        click("DefaultInputButton");
        click("ReadInputsButton");
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j)
                EXPECT_EQ(action(i, j)->currentIndex(), i == j ? 4 + i % 2 : (i + j) % 4) << i << "," << j;
            EXPECT_EQ(box("Neg", i)->isChecked(), i % 2 == 1) << i;
            EXPECT_EQ(box("OFF", i)->isChecked(), i % 3 == 0) << i;
            EXPECT_EQ(box("BIS", i)->isChecked(), i == n) << i;
            EXPECT_EQ(box("Copy", i)->isChecked(), i == 2) << i;
            if (i <= 8) {
                EXPECT_EQ(box("Send", i, "SMS")->isChecked(), i % 2 == 0) << i;
                EXPECT_EQ(box("SendOFFSMS", i, "")->isChecked(), i == 1) << i;
            }
        }
        // Input 2 was saved with copy set, so after the read its action row is disabled while
        // input 3's row is not.
        EXPECT_FALSE(action(2, 1)->isEnabled()) << "the read's copy flag disables its row";
        EXPECT_TRUE(action(3, 1)->isEnabled());
    });
}

TEST_F(ChannelConfig, CopyRuleRunsForClicksAndForChangesByCode) {
    open("VELM 0 VELM-06GD\n");
    ASSERT_FALSE(HasFatalFailure());
    // Copy is set in the module before the page opens, so the opening read applies it.
    config(0).input(2).copy = true;
    reopen(0);
    for (int j = 1; j <= 9; ++j)
        EXPECT_FALSE(action(2, j)->isEnabled()) << j;
    // Clearing Copy by click enables the row again, but only up to the module's six outputs.
    box("Copy", 2)->click();
    for (int j = 1; j <= 9; ++j)
        EXPECT_EQ(action(2, j)->isEnabled(), j <= 6) << j;
    // Checking Copy of input 3 disables its row.
    box("Copy", 3)->click();
    EXPECT_FALSE(action(3, 1)->isEnabled());
    click("DefaultInputButton");
    EXPECT_TRUE(action(3, 1)->isEnabled()) << "Default clears CP, and clearing it runs the rule";
}

TEST_F(ChannelConfig, SilentModuleLeavesTheInputsAndShowsNothing) {
    open("VELM 0 VELM-08W\n");
    ASSERT_FALSE(HasFatalFailure());
    config(0).input(1).smsOn = true;
    reopen(0);
    ASSERT_TRUE(box("Send", 1, "SMS")->isChecked());
    // These are changes held only by the page, which the failed read must leave in place.
    action(1, 2)->setCurrentIndex(3);
    box("Neg", 4)->setChecked(true);
    // Module address 0x10 stops answering before the read.
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer, 30});
    click("ReadInputsButton");
    EXPECT_EQ(action(1, 2)->currentIndex(), 3);
    EXPECT_TRUE(box("Neg", 4)->isChecked());
    EXPECT_FALSE(box("Send", 1, "SMS")->isChecked()) << "the read clears the SMS boxes first";
    // The save after the failed read shows no message and leaves both buttons enabled.
    click("SaveInputsButton");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(channels->SaveInputsButton->isEnabled());
    EXPECT_TRUE(channels->ReadInputsButton->isEnabled());
}

TEST_F(ChannelConfig, SavingRelayModeReadsInputsThenOutputs) {
    open("VELM 0 VELM-08W mode=blinds1\n");
    ASSERT_FALSE(HasFatalFailure());
    reopen(0);
    // Chooses relay mode on a module served in blinds mode, so the save changes the layout.
    click("IOModeRB");
    clearLog();
    click("SaveModeButton");
    // The 0x21 mode write is followed by the input reads 0x60 to 0x67, 0x5E and 0x70, then 0x24
    // for the outputs.
    EXPECT_EQ(commands(), (Bytes{0x21, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x5E, 0x70, 0x24}));
    // The page grows to the relay layout.
    EXPECT_EQ(channels->size(), QSize(754, 839));

    // Unanswered: the layout stays, the outputs are still read.
    channels->close();
    // The simulated module goes back to mode byte 1 before the page reopens, so the second save
    // again starts from a mode other than relay.
    model().setModeByte(1);
    reopen(0);
    click("IOModeRB");
    clearLog();
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    click("SaveModeButton");
    // With the mode write unanswered, only it and the output read go out, and the page keeps its
    // height of 300.
    EXPECT_EQ(commands(), (Bytes{0x21, 0x24}));
    EXPECT_EQ(channels->size(), QSize(754, 300));
}

class ChannelConfigCaptions : public ChannelConfig {
protected:
    // Expected captions for one language: the output group title, the memory box, the input 9
    // label and the items of a diagonal action combo.
    struct Case {
        const char* language;
        const char* group;
        const char* memory;
        const char* input;
        QStringList actions;
    };
    void check(const Case& c) {
        open("VELM 0 VELM-09WD\n", Line::Tcp, c.language);
        ASSERT_FALSE(HasFatalFailure());
        reopen(0);
        EXPECT_EQ(channels->OutConfiguregroupBox->title(), QString::fromUtf8(c.group));
        EXPECT_EQ(box("Mem", 9)->text(), QString::fromUtf8(c.memory));
        EXPECT_EQ(control<QLabel>(QStringLiteral("Input9Label"))->text(), QString::fromUtf8(c.input));
        QStringList items;
        // Combo (3,3) is on the diagonal and lists six actions; (3,4) lists only four.
        for (int k = 0; k < action(3, 3)->count(); ++k)
            items << action(3, 3)->itemText(k);
        EXPECT_EQ(items, c.actions);
        EXPECT_EQ(action(3, 4)->count(), 4) << "the follow codes are for the input's own output";
        EXPECT_EQ(box("SendOFFSMS", 8, "")->text(), "SMS OFF");
        EXPECT_EQ(control<QLabel>(QStringLiteral("Out9Lab"))->text(), "OUT 9");
        // Every caption row names a control of the page.
        for (const WindowCaptions& window : captionTables()) {
            // Only rows of the channel page are checked, and rows with an empty control name are
            // skipped.
            if (QLatin1String(window.window) != QLatin1String("ChannelForm"))
                continue;
            for (const CaptionRow& row : window.rows)
                if (*row.control) {
                    EXPECT_TRUE(channels->findChild<QWidget*>(QString::fromLatin1(row.control))) << row.control;
                }
        }
    }
};

TEST_F(ChannelConfigCaptions, Polish) {
    check({"POL", "Konfiguracja kanałów", "Pamięć", "Wejście 9:", {"OFF", "Przeł", "Zał", "Wył", "S_NC", "S_NO"}});
}

TEST_F(ChannelConfigCaptions, English) {
    check({"ENG", "Channel configuration", "Memory", "Input 9:", {"OFF", "Tog", "Ena", "Dis", "S_NC", "S_NO"}});
}

} // namespace
} // namespace orvalis::test

namespace orvalis::test {
namespace {

TEST_F(ChannelConfig, OddChannelCountsStayWithinNineChannels) {
    // Each module is served with a channels= value that differs from its model's count in Bus.
    open("VELM 0 VELM-09WD channels=0\nVELM 1 VELM-06GD channels=5\nVELM 2 VELM-08W channels=7\n");
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        int channels;
        std::string names;
        size_t rowFrame;
        size_t outputFrame;
        size_t blindFrame;
    };
    // Row frames grow with each count above 4 (10 bytes for 5, 12 for 7). Output frames grow only
    // by pairs: 5 channels keep the four-channel 26 and 7 take the six-channel 36. The blind frame
    // of 7 channels holds three blinds, (28 - 4) / 8.
    const Case cases[] = {{0, "", 8, 26, 20}, {5, "12345", 10, 26, 20}, {7, "1234567", 12, 36, 28}};
    for (int number = 0; number < 3; ++number) {
        const Case& c = cases[number];
        SCOPED_TRACE(c.channels);
        reopen(number);
        EXPECT_EQ(enabledNames(), c.names) << "the relay radio checked by the mode read enables names up to the count";
        // Every time edit holds a valid 1, so each save sends instead of refusing, whatever the
        // count.
        for (int k = 1; k <= 9; ++k)
            edit(numbered("TimeOut", k, "Edit"))->setText(QStringLiteral("1"));
        for (int b = 1; b <= 4; ++b) {
            edit(numbered("BLTime", b, "Edit"))->setText(QStringLiteral("1"));
            channels->UPTimeEdit[size_t(b - 1)]->setText(QStringLiteral("1"));
        }
        clearLog();
        for (const char* button :
             {"ReadOutModeButton", "SaveOutModeButton", "ReadInputsButton", "SaveInputsButton", "SaveBLTimeButton"})
            click(QString::fromLatin1(button));
        EXPECT_EQ(requestsOf(0x68).front().size(), c.rowFrame);
        EXPECT_TRUE(requestsOf(0x73).empty()) << "no row 9 below nine channels";
        EXPECT_EQ(requestsOf(0x25).front().size(), c.outputFrame);
        EXPECT_EQ(requestsOf(0x07).front().size(), c.blindFrame);
        channels->close();
        // Set to null after closing, so reopen skips its own close.
        channels = nullptr;
    }
}

} // namespace
} // namespace orvalis::test
