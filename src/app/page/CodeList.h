#pragma once
// Lists whose item index is a protocol code: a code from a module selects its item, or nothing
// when the list has no such item; an empty selection is sent as 0xFF.

#include <cstdint>

class QComboBox;

namespace orvalis {

constexpr uint8_t NoCode = 0xFF;

// Selects item `code`, or no item for a code outside the list.
void selectCode(QComboBox* box, int code);
// The selected item's index, NoCode when none is selected.
uint8_t selectedCode(const QComboBox* box);

} // namespace orvalis
