#pragma once
// Recorded dialogs in which the service password dialog reports `accept` whenever it is shown:
// what a page's firmware button needs to reach the firmware page in a test.

#include "RecordingDialogs.h"
#include "app/PasswordUnit.h"

namespace orvalis::test {

class AcceptingDialogs : public RecordingDialogs {
public:
    int showModal(QDialog* dialog) override {
        const int result = RecordingDialogs::showModal(dialog);
        if (auto* password = qobject_cast<TPasswordForm*>(dialog))
            password->Password = accept;
        return result;
    }
    bool accept = true;
};

} // namespace orvalis::test
