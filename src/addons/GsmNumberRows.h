#pragma once
// The five authorised-number rows that the GSM pages of the thermostat and the alarm module share:
// per slot an edit, a message box and Read and Save buttons, with the reactions every such page
// gives: a read empties the row and fills it from the answer, a write refuses a number shorter
// than 8 characters and shows "Save OK" in the edit or "Brak komunikacji".

#include "GsmFrames.h"

#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace orvalis {

class GsmNumberRows {
public:
    // Builds the rows into `group`: NumberEdit1 … NumberEdit5, `<messageStem>1Box` …,
    // ReadNumber1Button … and WriteNumber1Button …; the edits take `typingLimit` characters.
    // The buttons call `read(slot)` and `write(slot)`.
    GsmNumberRows(QGroupBox* group, const char* messageStem, int typingLimit, std::function<void(int)> read,
                  std::function<void(int)> write);

    std::array<QLineEdit*, gsm::NumberSlots> NumberEdit;
    std::array<QCheckBox*, gsm::NumberSlots> MessageBox;
    std::array<QPushButton*, gsm::NumberSlots> ReadNumberButton;
    std::array<QPushButton*, gsm::NumberSlots> WriteNumberButton;

    void clearEdits();
    // Before a read: the slot's edit empty, its message box cleared.
    void clear(int slot);
    // The number and message flag of a read's answer; nothing for no answer.
    void show(int slot, const Reply& reply);
    // The number to write, or nothing after "Wrong number k" for a text shorter than 8 characters
    // (which also stops a second Save of the confirmation "Save OK").
    std::optional<QString> numberToWrite(int slot) const;
    bool message(int slot) const;
    // "Save OK" in the edit after an answer, the message box "Brak komunikacji" without one.
    void reportWrite(int slot, bool answered);
    // The factory numbers: nine times the digit k in row k, every message box cleared.
    void setDefaults();
};

} // namespace orvalis
