// Every response decoder with any bytes and any channel count, and every request builder with
// any module number: a builder's frame must hold exactly the length its length byte states.

#include "support/Check.h"
#include "support/Decoders.h"
#include "support/Input.h"

using namespace orvalis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const int which = input.byte();
    const int moduleNumber = input.integer();
    const int number = input.integer();
    const Request request = fuzz::build(which, moduleNumber, number);
    fuzz::require(request.frame.size() >= 4 && request.frame[2] == request.frame.size(),
                  "a request holds the length its length byte states");
    // Exactly the remaining bytes, in a buffer of their own, so a read past them is caught.
    const std::span<const uint8_t> rest = input.rest();
    const std::vector<uint8_t> response(rest.begin(), rest.end());
    fuzz::decode(which, response, number);
    return 0;
}
