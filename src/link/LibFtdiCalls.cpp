#include "LibFtdiCalls.h"

#include <ftdi.h>

#include "DynamicSymbol.h"

#include <dlfcn.h>

namespace orvalis {

namespace {

// The adapter answers a read at once instead of after the default 16 ms, so a status poll
// on the window's thread stays short.
constexpr unsigned char LatencyMs = 2;
constexpr int StringSize = 64;

struct Api {
    decltype(&ftdi_new) newContext = nullptr;
    decltype(&ftdi_free) freeContext = nullptr;
    decltype(&ftdi_usb_find_all) findAll = nullptr;
    decltype(&ftdi_list_free) listFree = nullptr;
    decltype(&ftdi_usb_get_strings) getStrings = nullptr;
    decltype(&ftdi_usb_open_dev) openDev = nullptr;
    decltype(&ftdi_usb_close) closeDev = nullptr;
    decltype(&ftdi_set_baudrate) setBaudrate = nullptr;
    decltype(&ftdi_set_latency_timer) setLatency = nullptr;
    decltype(&ftdi_write_data) writeData = nullptr;
    decltype(&ftdi_read_data) readData = nullptr;
};

class LibFtdiCalls : public FtdiCalls {
public:
    LibFtdiCalls(void* module, const Api& api, ftdi_context* context, ftdi_context* listing)
        : module_(module), api_(api), ctx_(context), listCtx_(listing) {}
    ~LibFtdiCalls() override {
        if (open_)
            api_.closeDev(ctx_);
        api_.freeContext(ctx_);
        api_.freeContext(listCtx_);
        dlclose(module_);
    }

    int list(std::vector<std::string>& products) override {
        products.clear();
        ftdi_device_list* devices = nullptr;
        // Vendor and product 0: every FTDI chip libftdi knows.
        const int found = api_.findAll(listCtx_, &devices, 0, 0);
        if (found < 0)
            return found;
        for (ftdi_device_list* d = devices; d; d = d->next) {
            char product[StringSize] = {};
            // An adapter the user may not open (no udev rule) still gets its place, so indexes
            // stay those of the bus.
            if (api_.getStrings(listCtx_, d->dev, nullptr, 0, product, StringSize, nullptr, 0) < 0)
                product[0] = '\0';
            product[StringSize - 1] = '\0';
            products.emplace_back(product);
        }
        api_.listFree(&devices);
        return found;
    }

    int open(int index) override {
        ftdi_device_list* devices = nullptr;
        int result = api_.findAll(ctx_, &devices, 0, 0);
        if (result < 0)
            return result;
        ftdi_device_list* d = devices;
        for (int i = 0; d && i < index; ++i)
            d = d->next;
        result = d ? api_.openDev(ctx_, d->dev) : -1;
        api_.listFree(&devices);
        if (result < 0)
            return result;
        open_ = true;
        api_.setLatency(ctx_, LatencyMs);
        return 0;
    }

    void close() override {
        if (open_)
            api_.closeDev(ctx_);
        open_ = false;
    }

    int setBaudRate(int baud) override { return api_.setBaudrate(ctx_, baud); }
    int write(const uint8_t* bytes, int count) override { return api_.writeData(ctx_, bytes, count); }
    int read(uint8_t* into, int count) override { return api_.readData(ctx_, into, count); }

private:
    void* module_;
    Api api_;
    ftdi_context* ctx_;
    // Listing has a context of its own: libftdi reads the strings of a context's open adapter
    // instead of the one asked for, so the list must not use the one the exchange holds open.
    ftdi_context* listCtx_;
    bool open_ = false;
};

} // namespace

std::unique_ptr<FtdiCalls> loadLibFtdi() {
    void* module = dlopen("libftdi1.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    Api api;
    const bool complete = resolveSymbol(module, "ftdi_new", api.newContext) &&
                          resolveSymbol(module, "ftdi_free", api.freeContext) &&
                          resolveSymbol(module, "ftdi_usb_find_all", api.findAll) &&
                          resolveSymbol(module, "ftdi_list_free", api.listFree) &&
                          resolveSymbol(module, "ftdi_usb_get_strings", api.getStrings) &&
                          resolveSymbol(module, "ftdi_usb_open_dev", api.openDev) &&
                          resolveSymbol(module, "ftdi_usb_close", api.closeDev) &&
                          resolveSymbol(module, "ftdi_set_baudrate", api.setBaudrate) &&
                          resolveSymbol(module, "ftdi_set_latency_timer", api.setLatency) &&
                          resolveSymbol(module, "ftdi_write_data", api.writeData) &&
                          resolveSymbol(module, "ftdi_read_data", api.readData);
    ftdi_context* context = complete ? api.newContext() : nullptr;
    ftdi_context* listing = context ? api.newContext() : nullptr;
    if (!listing) {
        if (context)
            api.freeContext(context);
        dlclose(module);
        return nullptr;
    }
    return std::make_unique<LibFtdiCalls>(module, api, context, listing);
}

} // namespace orvalis
