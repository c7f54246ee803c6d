// What the monitor marks in answers the exchange cannot vouch for, for each fault as it shows in
// the events of each link.
#include "app/OknoGlowne.h"
#include "app/TrafficModel.h"
#include "common/TrafficLog.h"
#include "support/FormsFixture.h"

#include <gtest/gtest.h>

namespace orvalis {
namespace {

using Kind = ExchangeEvent::Kind;
using Result = ExchangeEvent::Result;

// `none` is a default-constructed TrafficMarks, so every flag is false; each other set turns on
// only the flags it names, and mayBeLateFromOther turns on two of them.
constexpr TrafficMarks none{};
constexpr TrafficMarks otherAddress{.otherAddress = true};
constexpr TrafficMarks late{.late = true};
constexpr TrafficMarks mayBeLate{.mayBeLate = true};
constexpr TrafficMarks mayBeLateFromOther{.otherAddress = true, .mayBeLate = true};

// One event of a fixture and the marks it must get.
struct Step {
    Kind kind;
    // The link name, such as ETH, COM or D2XX in these cases; eventOf copies it into the event as
    // Latin-1, and marks on one link must not depend on another link's events.
    const char* link;
    std::vector<uint8_t> bytes;
    Result result;
    // The marks the log must give this step's row. The helpers below fix them for sends, timeouts,
    // drops and link events, and only answer() takes them from the caller.
    TrafficMarks marks;
    // Since the event before.
    qint64 afterUs = 1000;
};

// Turns a gap in milliseconds into the microseconds the log's clock uses, so after(2100, ...) puts
// 2,100,000 µs between this event and the one before instead of the default 1000.
Step after(qint64 ms, Step step) {
    step.afterUs = ms * 1000;
    return step;
}

Step sent(const char* link, uint8_t address) {
    // The address byte leads the request frame, and the three bytes after it are the same for
    // every request; a send never expects a mark of its own.
    return {Kind::Sent, link, {address, 0x00, 0x04, 0x00}, Result::None, none};
}
Step answer(const char* link, uint8_t address, TrafficMarks marks, Result result = Result::Answered) {
    // The first byte is the answering address. When it matches the request's address the row
    // expects no otherAddress, and the cases pass 0xC0 or another address to get that mark.
    // `result` defaults to Answered, and the cases pass BadChecksum or Short to show that damaged
    // frames still get marks.
    return {Kind::Received, link, {address, 0x00, 0x05, 0x01, 0x00}, result, marks};
}
Step timeout(const char* link) {
    // A timeout carries no bytes and records NoAnswer. It gets no mark itself, but the cases show
    // it leaves the link owed an answer, so a later answer on that link can be marked mayBeLate.
    return {Kind::Timeout, link, {}, Result::NoAnswer, none};
}
Step discarded(const char* link, uint8_t address) {
    // Bytes the exchange dropped are expected to be marked late every time. The last case shows
    // this holds even when no timeout came before them.
    return {Kind::Discarded, link, {address, 0x00, 0x05, 0x01, 0x00}, Result::None, late};
}
Step linkEvent(Kind kind, const char* link) {
    // Link-level events such as LinkClosed and LinkOpened, with no bytes and no marks. The COM
    // case shows that a close and open do not clear what the link is owed.
    return {kind, link, {}, Result::None, none};
}

// Only the fields the log reads are filled, and the step's marks are left out because the log must
// work them out itself. timeUs defaults to 0, which the bounded-record test uses for every event.
ExchangeEvent eventOf(const Step& step, qint64 timeUs = 0) {
    ExchangeEvent event;
    event.timeUs = timeUs;
    event.kind = step.kind;
    event.link = QLatin1String(step.link);
    event.bytes = step.bytes;
    event.result = step.result;
    return event;
}

std::string marksOf(const TrafficMarks& marks) {
    // Marks are compared as their names joined by commas, so a failing EXPECT_EQ prints readable
    // text; two sets compare equal when markNames gives the same names in the same order.
    return markNames(marks).join(QStringLiteral(", ")).toStdString();
}

TEST(TrafficMarks, EachFaultOnEachLinkGetsItsMarks) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // A worked trace of the "two requests on" case: 0x10 times out, 0x11 gets its own answer, then
    // 0x10's answer arrives to the request for 0x12 and is marked as both from another address and
    // maybe late. The next 0x10 answer is still suspect, and only the one sent 2100 ms later comes
    // out clean.
    const Case cases[] = {
        {"clean answers over TCP",
         {sent("ETH", 0x10), answer("ETH", 0x10, none), sent("ETH", 0x11), answer("ETH", 0x11, none)}},
        {"another module answers on COM", {sent("COM", 0x10), answer("COM", 0xC0, otherAddress)}},
        {"a bad checksum from another address on D2XX",
         {sent("D2XX", 0x10), answer("D2XX", 0x13, otherAddress, Result::BadChecksum)}},
        {"a late answer dropped before the next send over TCP",
         {sent("ETH", 0x10), timeout("ETH"), discarded("ETH", 0x10), sent("ETH", 0x10), answer("ETH", 0x10, none)}},
        {"late bytes of another module than the one owing settle nothing",
         {sent("ETH", 0x10), timeout("ETH"), discarded("ETH", 0x11), sent("ETH", 0x10),
          answer("ETH", 0x10, mayBeLate)}},
        {"a late answer taken two requests on over TCP: the owing module's answers are suspect for a while",
         {sent("ETH", 0x10), timeout("ETH"), sent("ETH", 0x11), answer("ETH", 0x11, none), sent("ETH", 0x12),
          answer("ETH", 0x10, mayBeLateFromOther), sent("ETH", 0x10), answer("ETH", 0x10, mayBeLate),
          after(2100, sent("ETH", 0x10)), answer("ETH", 0x10, none)}},
        {"the module asked has not answered when another one did",
         {sent("ETH", 0x10), answer("ETH", 0xC0, otherAddress), after(1000, sent("ETH", 0x11)),
          answer("ETH", 0x10, mayBeLateFromOther), after(1500, sent("ETH", 0x11)), answer("ETH", 0x11, mayBeLate),
          after(2100, sent("ETH", 0x11)), answer("ETH", 0x11, none)}},
        {"a late answer taken on COM across the port's close and open",
         {sent("COM", 0x10), timeout("COM"), linkEvent(Kind::LinkClosed, "COM"), linkEvent(Kind::LinkOpened, "COM"),
          sent("COM", 0x10), answer("COM", 0x10, mayBeLate)}},
        {"the rest of a split answer, cut short, taken on D2XX",
         {sent("D2XX", 0x10), answer("D2XX", 0x10, none, Result::Short), sent("D2XX", 0x10),
          answer("D2XX", 0x10, mayBeLate, Result::BadChecksum)}},
        {"two timeouts in a row: the third request's answer may be either's",
         {sent("ETH", 0x10), timeout("ETH"), sent("ETH", 0x10), timeout("ETH"), sent("ETH", 0x10),
          answer("ETH", 0x10, mayBeLate)}},
        {"a timeout on COM leaves TCP's answers alone",
         {sent("COM", 0x10), timeout("COM"), sent("ETH", 0x10), answer("ETH", 0x10, none), sent("COM", 0x10),
          answer("COM", 0x10, mayBeLate)}},
        {"listening for a module's own bytes owes nothing and compares no address",
         {sent("ETH", 0x10), answer("ETH", 0x10, none), timeout("ETH"), answer("ETH", 0xC0, none), sent("ETH", 0x10),
          answer("ETH", 0x10, none)}},
        {"stray bytes behind an answer are late though nothing timed out",
         {sent("COM", 0x10), answer("COM", 0x10, none), discarded("COM", 0x10), sent("COM", 0x10),
          answer("COM", 0x10, none)}},
    };
    for (const Case& c : cases) {
        // All cases run in one test, so the trace names the case in any failure.
        SCOPED_TRACE(c.name);
        TrafficLog log;
        // A running clock: each step's afterUs is added before the event is stamped, so with the
        // default gap the first event lands at 1000 µs.
        qint64 clock = 0;
        for (const Step& step : c.steps)
            log.add(eventOf(step, clock += step.afterUs));
        // Rows are read by step index, so the check takes each added event to be one row of this
        // log.
        for (size_t row = 0; row < c.steps.size(); ++row)
            EXPECT_EQ(marksOf(log.marksOf(row)), marksOf(c.steps[row].marks)) << "row " << row;
    }
}

TEST(TrafficMarks, CountedAndForgottenWhenTheMonitorMissedEvents) {
    // The argument 2 bounds the record, so the five events below cannot all stay as rows, yet the
    // counters must still count their marks.
    TrafficLog log(2);
    for (const Step& step :
         {sent("ETH", 0x10), timeout("ETH"), sent("ETH", 0x11), answer("ETH", 0x10, none), discarded("ETH", 0x11)})
        log.add(eventOf(step));
    // Counters keep the rows the bounded record no longer holds.
    EXPECT_EQ(log.counters().mayBeLate, 1);
    // The single otherAddress is the 0x10 answer to the request for 0x11. The same row is the
    // single mayBeLate, because 0x10 was owed an answer after its timeout.
    EXPECT_EQ(log.counters().otherAddress, 1);
    // The one late count comes from the discarded bytes at the end.
    EXPECT_EQ(log.counters().late, 1);

    // Clearing the rows does not clear what the link is owed.
    log.add(eventOf(sent("ETH", 0x10)));
    // This send and timeout leave ETH owed an answer just before the rows are cleared.
    log.add(eventOf(timeout("ETH")));
    // clear() drops the rows but not what each link is owed, so the next answer on ETH is still
    // marked mayBeLate.
    log.clear();
    log.add(eventOf(sent("ETH", 0x10)));
    log.add(eventOf(answer("ETH", 0x10, none)));
    // Row 1 is the answer and row 0 the send made after clear(), so clearing restarts the row
    // numbers.
    EXPECT_EQ(marksOf(log.marksOf(1)), marksOf(mayBeLate));

    // Paused in between: the answer's request and the timeout before it are not known.
    log.add(eventOf(sent("ETH", 0x10)));
    log.add(eventOf(timeout("ETH")));
    log.add(eventOf(sent("ETH", 0x11)));
    // A gap in the events. After it, the log does not tie the next answer to the earlier send and
    // timeout, so the 0x10 answer to a request for 0x11 gets neither otherAddress nor mayBeLate.
    log.eventsMissed();
    log.add(eventOf(answer("ETH", 0x10, none)));
    // size() - 1 reads the last row, whatever the bound has kept before it.
    EXPECT_EQ(marksOf(log.marksOf(log.size() - 1)), marksOf(none));
}

// Uses the forms fixture because the row's text and the detail text follow the main form's
// Language.
class TrafficMarksShown : public test::FormsFixture {};

TEST_F(TrafficMarksShown, InTheRowAndTheDetailInTheInterfaceLanguage) {
    start();
    TrafficModel model;
    // 0x10 times out and its answer then comes to the request for 0x11, so row 3 is expected to be
    // both from another address and maybe late.
    for (const Step& step : {sent("COM", 0x10), timeout("COM"), sent("COM", 0x11), answer("COM", 0x10, none)})
        model.append(eventOf(step));
    // flush() runs before the log and the model's rows are read below.
    model.flush();
    const TrafficMarks& marks = model.log().marksOf(3);
    struct Case {
        const char* language;
        const char* result;
        const char* meaning;
    };
    // Each language lists the result and the two marks in the same order; the meaning is matched
    // as a part of the detail, not the whole text.
    const Case cases[] = {
        {"ENG", "answered, other address, may be late", "may be late: an earlier request on this link"},
        {"POL", "odpowiedź, inny adres, może być spóźniona", "może być spóźniona: wcześniejsze zapytanie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Language is changed between reads without rebuilding the model, so the row's text must
        // be worked out when it is read.
        forms().Form1->Language = QLatin1String(c.language);
        EXPECT_EQ(model.index(3, TrafficModel::Result).data().toString(), QString::fromUtf8(c.result));
        // The whole detail is printed on failure, because only a part of it is compared.
        EXPECT_TRUE(frameDetail(model.log().at(3), marks).contains(QString::fromUtf8(c.meaning)))
            << frameDetail(model.log().at(3), marks).toStdString();
    }

    // Errors only keeps the timeout and the marked answer.
    TrafficFilter filter;
    filter.setSourceModel(&model);
    TrafficFilter::Settings errorsOnly;
    errorsOnly.errorsOnly = true;
    // With errorsOnly, the two sends drop out and the timeout at row 1 and the marked answer at
    // row 3 remain.
    filter.setSettings(errorsOnly);
    ASSERT_EQ(filter.rowCount(), 2);
    // Filter row 1 maps back to source row 3, so the filter keeps the source order.
    EXPECT_EQ(filter.mapToSource(filter.index(1, 0)).row(), 3);
}

} // namespace
} // namespace orvalis
