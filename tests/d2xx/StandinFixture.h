#pragma once
// Windows whose D2XX layer loads the stand-in libftd2xx.so, with a simulated bus behind its
// adapters and the stand-in's controls at hand.

#include "standin/StandinControl.h"
#include "support/FormsFixture.h"

#include "Bus.h"

#include <QStringList>
#include <ostream>

// Readable failures: texts as text, not as arrays of 16-bit units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace orvalis::test {

class StandinFixture : public FormsFixture {
protected:
    static constexpr const char* Adapter = "FT232R USB UART";

    void SetUp() override;
    void TearDown() override;

    // The attached adapters, one description a line; `behind` answers behind each of them (null:
    // the library's own choice, as when the tool runs with it).
    void attach(const char* descriptions, sim::Bus* behind);
    void attach(const char* descriptions) { attach(descriptions, &bus); }
    void unplug(int index) { unplug_(index); }
    void plug(const char* description) { plug_(description); }
    // The D2XX calls since the last take, without the status polls unless asked for.
    QStringList takeCalls(bool withPolls = false);

    sim::Bus bus;

private:
    StandinResetFn reset_ = nullptr;
    StandinUnplugFn unplug_ = nullptr;
    StandinPlugFn plug_ = nullptr;
    StandinTakeCallsFn takeCalls_ = nullptr;
    void* module_ = nullptr;
};

} // namespace orvalis::test
