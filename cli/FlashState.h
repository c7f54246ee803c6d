#pragma once
// What `fw flash --resume` reads back: the summary an earlier run printed with --format json
// or jsonl (the whole output saved to a file), so that only its failed modules are flashed again.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace orvalis::cli {

struct FlashState {
    QString family;
    QString sha256;
    QList<int> failed;
};

// The last summary of the saved output; nothing when there is none.
std::optional<FlashState> readFlashState(const QByteArray& savedOutput);

} // namespace orvalis::cli
