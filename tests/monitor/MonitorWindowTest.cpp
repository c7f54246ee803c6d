// The traffic monitor opened from the main window while the VELM page talks to the simulated
// bus, and a recorded session served again to the same page.
#include "Replay.h"
#include "app/MonitorForm.h"
#include "app/OknoGlowne.h"
#include "app/TrafficModel.h"
#include "common/TrafficExport.h"
#include "link/TcpLink.h"
#include "velm/VelmPageFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// These tests drive the VELM page through VelmPageFixture and watch it in the monitor window.
class MonitorWindow : public VelmPageFixture {
protected:
    // The main window must be shown and active for the Ctrl+M shortcut to reach it. EXPECT is used
    // instead of ASSERT because an ASSERT cannot return a value.
    TMonitorForm* openMonitor() {
        forms().Form1->show();
        QApplication::setActiveWindow(forms().Form1);
        QTest::keyClick(forms().Form1, Qt::Key_M, Qt::ControlModifier);
        EXPECT_TRUE(forms().MonitorForm->isVisible());
        return forms().MonitorForm;
    }

    // Flushing first moves appended events into rows. Cells are read through the table view's
    // model, so the command and errors filters set on the monitor show in the result.
    QStringList column(TMonitorForm* monitor, int column) {
        monitor->model().flush();
        QStringList cells;
        const QAbstractItemModel* shown = monitor->FramesTable->model();
        for (int row = 0; row < shown->rowCount(); ++row)
            cells << shown->index(row, column).data().toString();
        return cells;
    }
};

TEST_F(MonitorWindow, ShowsEachFrameOfAPageCommandAndFiltersThem) {
    open("VELM 0 VELM-08W\n");
    TMonitorForm* monitor = openMonitor();
    EXPECT_FALSE(monitor->isModal());
    connectModule(0);
    const QStringList directions = column(monitor, TrafficModel::Direction);
    ASSERT_GE(directions.size(), 3);
    // Row 0 is the link opening, reported as SYS, and it comes before the first TX and its RX.
    EXPECT_EQ(directions[0], QStringLiteral("SYS")) << "the link opened";
    EXPECT_EQ(directions[1], QStringLiteral("TX"));
    EXPECT_EQ(directions[2], QStringLiteral("RX"));
    EXPECT_EQ(column(monitor, TrafficModel::Command)[1], QStringLiteral("00 VersionRead"));
    EXPECT_EQ(column(monitor, TrafficModel::Result)[2], QStringLiteral("answered"));
    const TrafficCounters counters = monitor->model().log().counters();
    EXPECT_GT(counters.sent, 0);
    // On a healthy bus each sent frame is answered, so the two counters match.
    EXPECT_EQ(counters.answered, counters.sent);

    monitor->CommandFilterEdit->setText(QStringLiteral("0x52"));
    for (const QString& command : column(monitor, TrafficModel::Command))
        EXPECT_EQ(command, QStringLiteral("52 ReadChannelName"));
    monitor->CommandFilterEdit->clear();
    // The first click shows errors only; the second turns that filter back off for the checks
    // below.
    monitor->ErrorsOnlyBox->click();
    EXPECT_TRUE(column(monitor, TrafficModel::Direction).isEmpty()) << "no errors on a healthy bus";
    monitor->ErrorsOnlyBox->click();

    // Paused, the monitor takes nothing; closed, it observes nothing.
    const qint64 before = monitor->model().log().counters().sent;
    // `before` is taken ahead of the pause, so any frame counted during the paused connect would
    // raise the count.
    monitor->PauseButton->click();
    connectModule(0);
    monitor->model().flush();
    EXPECT_EQ(monitor->model().log().counters().sent, before);
    monitor->close();
    EXPECT_FALSE(monitor->observing());
    // Closing the monitor stops observation and leaves no observer registered on the exchange.
    EXPECT_FALSE(forms().Form1->exchange.observers().any());
}

// A radio button checked without a click (a screen reader's toggle, arrow keys) switches the
// time column as a click does.
TEST_F(MonitorWindow, TimeSwitchFollowsTheCheckedButtonHoweverItWasChecked) {
    open("VELM 0 VELM-08W\n");
    TMonitorForm* monitor = openMonitor();
    connectModule(0);
    ASSERT_FALSE(column(monitor, TrafficModel::Time).isEmpty());

    QAccessibleInterface* relative = QAccessible::queryAccessibleInterface(monitor->RelativeTimeButton);
    ASSERT_TRUE(relative && relative->actionInterface());
    // The accessibility toggle checks the button without any click event.
    relative->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(monitor->RelativeTimeButton->isChecked());
    // Relative time is measured from the first row, so that row reads zero.
    EXPECT_EQ(column(monitor, TrafficModel::Time).first(), QStringLiteral("0.000000 s"));

    // setChecked also checks the button without a click. The first row has no predecessor, so its
    // delta is zero.
    monitor->DeltaTimeButton->setChecked(true);
    EXPECT_EQ(column(monitor, TrafficModel::Time).first(), QStringLiteral("+0.000 ms"));
}

TEST_F(MonitorWindow, ARecordedSessionReplayedGivesThePageTheSameResult) {
    open("VELM 3 VELM-09WD\n");
    TMonitorForm* monitor = openMonitor();
    connectModule(3);
    const QString recordedLabel = label("FWLabel");
    const int recordedChannels = page->ChannelNumber;
    monitor->model().flush();
    // The capture is the log written as JSON lines, the format the replay loads below.
    const QByteArray capture = trafficJsonLines(monitor->model().log());

    sim::Replay replay;
    QString error;
    ASSERT_TRUE(replay.load(capture, &error)) << error.toStdString();
    sim::ReplayServer server(replay);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
    // Closing the link makes the next connect open to the replay server at the new remote.
    forms().Form1->TCPIP->close();
    forms().Form1->TCPIP->setRemote(QStringLiteral("127.0.0.1"), QString::number(server.port()));
    // Nothing of the first run may remain on the page, and the simulated bus hears nothing more.
    page->close();
    dialogs.opened.clear();
    openFrom(forms().Form1->VELMButton, page);
    // The reopened page must not already show the recorded label, so a match after connecting can
    // only come from the replay.
    EXPECT_NE(label("FWLabel"), recordedLabel);
    clearLog();
    connectModule(3);
    EXPECT_EQ(label("FWLabel"), recordedLabel);
    EXPECT_EQ(page->ChannelNumber, recordedChannels);
    // No request reached the simulated bus, so every answer came from the replay server.
    EXPECT_TRUE(requests().empty());

    // A request the capture does not hold gets silence.
    EXPECT_FALSE(replay.answer({0x13, 0x77, 0x04, 0x00}));
}

// The model is bounded at 5 rows and fed batches of 3, 4, 9 and 1. After each flush it holds 3, 5,
// 5 and 5 rows. Of the 17 events, 12 are dropped, the last row is number 17, and the oldest row
// kept has time 13.
TEST(TrafficModelBound, KeepsTheNewestRowsWhateverTheBatchSize) {
    TrafficModel model(5);
    const auto sent = [](int n) {
        ExchangeEvent e;
        e.kind = ExchangeEvent::Kind::Sent;
        e.timeUs = n;
        e.bytes = {0x10, uint8_t(n), 0x04, 0};
        return e;
    };
    int n = 0;
    for (int batch : {3, 4, 9, 1}) {
        for (int i = 0; i < batch; ++i)
            model.append(sent(++n));
        model.flush();
        EXPECT_EQ(model.rowCount(), std::min(n, 5));
    }
    EXPECT_EQ(model.log().counters().dropped, n - 5);
    EXPECT_EQ(model.log().counters().sent, n);
    EXPECT_EQ(model.index(4, TrafficModel::Number).data().toLongLong(), n);
    EXPECT_EQ(model.log().at(0).timeUs, n - 4);
}

} // namespace
} // namespace orvalis::test

namespace orvalis::test {
namespace {

TEST(TrafficModelTime, RelativeToTheFirstRowOrDeltaToThePrevious) {
    TrafficModel model;
    // Rows at 5.0, 5.25 and 6.0005 s read 0, 0.25 and 1.0005 s relative to the first row, or +0,
    // +250 and +750.5 ms from the row before.
    for (qint64 us : {5'000'000, 5'250'000, 6'000'500}) {
        ExchangeEvent e;
        e.timeUs = us;
        model.append(e);
    }
    model.flush();
    const auto times = [&model] {
        QStringList cells;
        for (int row = 0; row < model.rowCount(); ++row)
            cells << model.index(row, TrafficModel::Time).data().toString();
        return cells;
    };
    model.setTimeMode(TrafficModel::TimeMode::Relative);
    EXPECT_EQ(times(), (QStringList{"0.000000 s", "0.250000 s", "1.000500 s"}));
    model.setTimeMode(TrafficModel::TimeMode::Delta);
    EXPECT_EQ(times(), (QStringList{"+0.000 ms", "+250.000 ms", "+750.500 ms"}));
}

} // namespace
} // namespace orvalis::test
