// Ctrl+D on the VELM channel page: the question, every write in order with the module's state
// after it, a silent module's run of messages, and the keys that must not start it.
#include "../channel/ChannelPageFixture.h"

#include "modules/velm/InputSMSUnit.h"

#include <QTest>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

class FactoryDefaults : public ChannelPage {
protected:
    void pressCtrlD(QWidget* target, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(target, Qt::Key_D, modifiers);
    }
};

TEST_F(FactoryDefaults, YesWritesEverySettingInOrder) {
    openChannels("VELM 0 VELM-06GD mode=blinds1\n");
    sim::VelmModel& module = model();
    module.config().output(2) = {1, 5, true, false};
    module.config().input(1).actions = {3, 3, 3, 3, 3, 3};
    module.config().input(4).copy = true;
    module.config().input(2).smsOn = true;
    module.setName(5, "Garage");
    clearLog();
    dialogs.answerNextQuestion(true);
    pressCtrlD(channels);

    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Default dettings?")});
    const Bytes expected{
        0x25,                                                       // output configuration
        0x21,                                                       // relay mode, then what the module now holds:
        0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x5E, 0x70,             //   the inputs
        0x24,                                                       //   and the outputs
        0x53, 0x53, 0x53, 0x53, 0x53, 0x53,                         // names 1 … 6
        0x07,                                                       // blind times
        0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x5F, 0x71, // inputs as Default set them
        0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A,                         // SMS texts 1 … 6
    };
    EXPECT_EQ(commands(), expected);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Done")});

    EXPECT_EQ(module.modeByte(), 0);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(module.name(k), "OUT" + QByteArray::number(k));
        const auto& out = module.config().output(k);
        EXPECT_EQ(out.mode, 0);
        EXPECT_EQ(out.impulseTime, 1000);
        EXPECT_FALSE(out.memory);
        EXPECT_TRUE(out.reactOff);
        const auto& in = module.config().input(k);
        for (int j = 1; j <= 6; ++j)
            EXPECT_EQ(in.actions[size_t(j - 1)], j == k ? 1 : 0) << "output " << j;
        EXPECT_FALSE(in.copy || in.inverted || in.allOff || in.bistable || in.smsOn || in.smsOff);
        EXPECT_EQ(in.onText, "IN" + QByteArray::number(k) + "ON");
        EXPECT_EQ(in.offText, "IN" + QByteArray::number(k) + "OFF");
    }
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(module.downTimeMs(b), 30000u) << b;
    EXPECT_TRUE(checked("IOModeRB"));
    EXPECT_EQ(edit("Name1Edit")->text(), "Save OK");
    EXPECT_EQ(forms().InputSMSForm->ONSMSEdit[7]->text(), "IN8ON") << "the dialog was filled without being shown";
}

TEST_F(FactoryDefaults, SilentModuleGetsEachStepsMessagesThenDone) {
    openChannels("VELM 0 VELM-04GD\n");
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer, 100});
    dialogs.answerNextQuestion(true);
    pressCtrlD(channels);
    const QStringList expected{
        "Brak komunikacji",    // output configuration
        "Communication error", // its re-read after the unanswered mode write
        "Error",
        "Error",
        "Error",
        "Error", // names 1 … 4
        "Brak komunikacji",
        "Brak komunikacji",
        "Brak komunikacji",
        "Brak komunikacji", // SMS texts 1 … 4
        "Done",
    };
    EXPECT_EQ(dialogs.texts(), expected);
}

TEST_F(FactoryDefaults, OnlyYesAndExactlyCtrlStartIt) {
    openChannels("VELM 0 VELM-04GD\n");
    clearLog();
    dialogs.answerNextQuestion(false);
    pressCtrlD(channels);
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(requests().empty());

    pressCtrlD(edit("Name2Edit"), Qt::ControlModifier | Qt::ShiftModifier);
    pressCtrlD(channels, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(dialogs.questions.size(), 1) << "Ctrl with Shift or Alt does nothing";

    // A name edit that has the focus does not take the key for itself.
    edit("Name2Edit")->setFocus();
    dialogs.answerNextQuestion(false);
    pressCtrlD(edit("Name2Edit"));
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(edit("Name2Edit")->text(), "Channel 2");
    EXPECT_TRUE(requests().empty());
}

} // namespace
} // namespace orvalis::test
