/*
 * Maps combo box item indices to protocol codes both ways, with index -1 standing for NoCode.
 */
#include "CodeList.h"

#include <QComboBox>

namespace orvalis {

void selectCode(QComboBox* box, int code) {
    // A code of 5 in a three-item list selects no item instead of the last one.
    box->setCurrentIndex(code >= 0 && code < box->count() ? code : -1);
}

uint8_t selectedCode(const QComboBox* box) {
    return box->currentIndex() < 0 ? NoCode : uint8_t(box->currentIndex());
}

} // namespace orvalis
