/*
 * Builds and drives the five authorised-number rows of a GSM page. The constructor places the
 * widgets and wires each row's buttons to the caller's read and write callbacks, passing the
 * zero-based slot. The other methods are the steps those callbacks take. A read calls clear before
 * show; a write takes numberToWrite and message before sending, and calls reportWrite after.
 */
#include "GsmNumberRows.h"

#include "app/Dialogs.h"
#include "app/page/Controls.h"
#include "common/Command.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

using namespace gsm;

GsmNumberRows::GsmNumberRows(QGroupBox* group, const char* messageStem, int typingLimit, std::function<void(int)> read,
                             std::function<void(int)> write) {
    for (int i = 0; i < NumberSlots; ++i) {
        const int k = i + 1;
        // Rows sit 32 pixels apart from y 24, so slot 4 has its top at 152; labels and boxes drop
        // 4 pixels to line up with the 26-pixel edit.
        const int top = 24 + i * 32;
        place(new QLabel(QStringLiteral("%1.").arg(k), group), numbered("Row", k, "Label"), {12, top + 4, 20, 18});
        NumberEdit[size_t(i)] = place(new QLineEdit(group), numbered("NumberEdit", k), {34, top, 170, 26});
        setTypingLimit(NumberEdit[size_t(i)], typingLimit);
        MessageBox[size_t(i)] = place(new QCheckBox(group), numbered(messageStem, k, "Box"), {212, top + 4, 20, 20});
        ReadNumberButton[size_t(i)] = place(new QPushButton(QStringLiteral("Read"), group),
                                            numbered("ReadNumber", k, "Button"), {240, top - 1, 90, 28});
        WriteNumberButton[size_t(i)] = place(new QPushButton(QStringLiteral("Save"), group),
                                             numbered("WriteNumber", k, "Button"), {336, top - 1, 90, 28});
        // Each lambda keeps its own copy of the callback and the zero-based slot; with the group
        // as context, the connection ends when the group is destroyed.
        QObject::connect(ReadNumberButton[size_t(i)], &QPushButton::clicked, group, [read, i] { read(i); });
        QObject::connect(WriteNumberButton[size_t(i)], &QPushButton::clicked, group, [write, i] { write(i); });
    }
}

void GsmNumberRows::clearEdits() {
    // Only the texts are emptied; the message boxes keep their state.
    for (QLineEdit* edit : NumberEdit)
        edit->clear();
}

void GsmNumberRows::clear(int slot) {
    NumberEdit[size_t(slot)]->clear();
    MessageBox[size_t(slot)]->setChecked(false);
}

void GsmNumberRows::show(int slot, const Reply& reply) {
    // A missing answer and an answer that decodeNumber rejects are handled alike: the row stays as
    // clear left it.
    const auto entry = reply.answered() ? decodeNumber(reply.bytes) : std::nullopt;
    if (!entry)
        return;
    setTextUncut(NumberEdit[size_t(slot)], entry->number);
    MessageBox[size_t(slot)]->setChecked(entry->message);
}

std::optional<QString> GsmNumberRows::numberToWrite(int slot) const {
    const QString number = NumberEdit[size_t(slot)]->text();
    if (number.size() < MinNumberLength) {
        // The message counts rows from 1, so slot 0 reports "Wrong number 1".
        showMessage(QStringLiteral("Wrong number %1").arg(slot + 1));
        return std::nullopt;
    }
    return number;
}

bool GsmNumberRows::message(int slot) const {
    return MessageBox[size_t(slot)]->isChecked();
}

void GsmNumberRows::reportWrite(int slot, bool answered) {
    if (answered)
        NumberEdit[size_t(slot)]->setText(QStringLiteral("Save OK"));
    else
        showMessage(QStringLiteral("Brak komunikacji"));
}

void GsmNumberRows::setDefaults() {
    for (int i = 0; i < NumberSlots; ++i) {
        // u'1' + i gives the digit of row i + 1, so slot 2 becomes "333333333".
        setTextUncut(NumberEdit[size_t(i)], QString(9, QChar(u'1' + i)));
        MessageBox[size_t(i)]->setChecked(false);
    }
}

} // namespace orvalis
