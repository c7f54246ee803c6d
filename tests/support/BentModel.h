#pragma once
// A simulated module whose answer to chosen requests a test replaces, or silences: the model
// answers everything else as it always does.

#include "Module.h"

#include <functional>
#include <optional>

namespace orvalis::test {

template <class Model>
class BentModel : public Model {
public:
    using Model::Model;

    // Sets the answer (none: silence) and returns true for a request it takes over.
    std::function<bool(const sim::Request&, std::optional<sim::Answer>&)> intercept;

protected:
    std::optional<sim::Answer> answer(const sim::Request& request, qint64 nowMs) override {
        std::optional<sim::Answer> replaced;
        if (intercept && intercept(request, replaced))
            return replaced;
        return Model::answer(request, nowMs);
    }
};

} // namespace orvalis::test
