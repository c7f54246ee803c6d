/*
 * Holds two fixed tables of lambdas, one calling response decoders and one calling request
 * builders, each built once on first use as a function-local static. decode and build choose an
 * entry by casting the index to size_t and taking it modulo the table size, so any int, negative
 * ones included, lands on some entry. Decoded results go through keep into a volatile flag so the
 * calls cannot be dropped, and temperature words also go through the text a page would show. The
 * counts let a target draw an index within range.
 */
#include "Decoders.h"

#include "addons/GsmFrames.h"
#include "addons/NetworkFrames.h"
#include "addons/SuplaFrames.h"
#include "modules/service/ServiceFrames.h"
#include "common/NameField.h"
#include "modules/FamilyRegistry.h"
#include "common/TemperatureWord.h"
#include "common/Windows1250.h"
#include "modules/small/SmallFrames.h"
#include "modules/veas/VeasFrames.h"
#include "modules/veas/VeasOptionsFrames.h"
#include "modules/veas/VeasTestFrames.h"
#include "modules/veck/VeckFrames.h"
#include "modules/velm/ChannelFrames.h"
#include "modules/velm/InputConfigFrames.h"
#include "modules/velm/OutputConfigFrames.h"
#include "modules/velm/VelmDialogFrames.h"
#include "modules/velm/VelmFrames.h"
#include "modules/veth/VethFrames.h"
#include "modules/veth/VethSettingsFrames.h"

#include <functional>
#include <vector>

namespace orvalis::fuzz {

namespace {

using Bytes = std::span<const uint8_t>;
using Decoder = std::function<void(Bytes, int)>;

// The text a page shows for a temperature word: the value or the sensor error.
void temperature(uint16_t word) {
    // Only a word that decodes to a value reaches temperatureText; a word that does not decode
    // produces no text here.
    if (const auto celsius = decodeTemperatureWord(word))
        (void)temperatureText(*celsius);
}

// Results land here so no decoder call is optimised away.
volatile bool sink = false;
// Uses an explicit bool conversion, so every result passed in must convert to bool: an optional, a
// flag or a size all do.
template <class T> void keep(const T& value) {
    sink = bool(value);
}

// The order of entries is the numbering decode uses, so inserting or reordering entries changes
// which decoder a given index, and so a saved input, reaches.
const std::vector<Decoder>& decoders() {
    static const std::vector<Decoder> list = {
        [](Bytes r, int) { keep(velm::decodeVersion(r)); },
        [](Bytes r, int) { keep(velm::decodeChannelName(r)); },
        [](Bytes r, int n) { keep(velm::decodeSwitchedOutputs(r, n)); },
        [](Bytes r, int n) { keep(velm::decodeRelayStatus(r, n, false)); },
        [](Bytes r, int n) { keep(velm::decodeRelayStatus(r, n, true)); },
        [](Bytes r, int n) { keep(velm::decodeBlindStatus(r, n)); },
        [](Bytes r, int) { keep(velm::decodeMode(r)); },
        [](Bytes r, int) { keep(velm::decodeBlindTimes(r)); },
        [](Bytes r, int n) { keep(velm::decodeInputRow(r, n & 0xFF, n >> 8)); },
        [](Bytes r, int) { keep(velm::decodeSmsFlags(r)); },
        [](Bytes r, int n) { keep(velm::decodeInputFlags(r, n)); },
        [](Bytes r, int n) { keep(velm::decodeOutputConfig(r, n)); },
        [](Bytes r, int) { keep(velm::decodeInputSms(r)); },
        [](Bytes r, int) { keep(velm::decodeAnalogParams(r)); },
        [](Bytes r, int) { keep(veth::decodeIdentity(r)); },
        [](Bytes r, int) { keep(veth::decodeChannelName(r)); },
        [](Bytes r, int n) {
            // A status that decodes is a list of channels, and both the measured word and the set
            // word of each channel go through the temperature text.
            if (const auto status = veth::decodeStatus(r, n))
                for (const auto& channel : *status) {
                    temperature(channel.temperatureWord);
                    temperature(channel.setWord);
                }
        },
        [](Bytes r, int) { keep(veth::decodeSettings(r)); },
        [](Bytes r, int) { keep(veth::decodeAlarms(r)); },
        [](Bytes r, int) { keep(veth::decodeSplit(r)); },
        [](Bytes r, int) { keep(veth::decodeWChannel(r)); },
        [](Bytes r, int) { keep(veth::decodeWName(r)); },
        [](Bytes r, int) { keep(veck::decodeIdentity(r)); },
        [](Bytes r, int) { keep(veck::decodeName(r)); },
        [](Bytes r, int) { keep(veck::decodeRecord(r)); },
        [](Bytes r, int n) {
            // Each decoded sensor's word is rendered the same way; a status that does not decode
            // renders nothing.
            if (const auto sensors = veck::decodeStatus(r, n))
                for (const auto& sensor : *sensors)
                    temperature(sensor.temperatureWord);
        },
        [](Bytes r, int) { keep(veas::decodeVersion(r)); },
        [](Bytes r, int) { keep(veas::decodeAnalog(r)); },
        [](Bytes r, int) {
            // The temperature text runs only when the word can be taken from the response.
            if (const auto word = veas::decodeTemperature(r))
                temperature(*word);
        },
        [](Bytes r, int) { keep(veas::decodeAlarm(r)); },
        [](Bytes r, int) { keep(veas::decodeOutput2(r)); },
        [](Bytes r, int) { keep(veas::decodeSensorName(r, veas::NameRead::NameOnly)); },
        [](Bytes r, int) { keep(veas::decodeSensorName(r, veas::NameRead::WithMask)); },
        [](Bytes r, int) { keep(veas::decodeCards(r)); },
        [](Bytes r, int) { keep(veas::testModeUnavailable(r)); },
        [](Bytes r, int) { keep(veas::decodeSensorStates(r)); },
        [](Bytes r, int) { keep(vedn::decodeChannelName(r)); },
        [](Bytes r, int) { keep(vewp::decodeIdentity(r)); },
        [](Bytes r, int) { keep(vewp::decodeSensorCount(r)); },
        [](Bytes r, int) {
            // Only a reading that decodes has its temperature rendered.
            if (const auto reading = vewp::decodeReading(r))
                temperature(reading->temperature);
        },
        [](Bytes r, int) {
            // Both calls see the same bytes; only the size of what lies behind the first frame is
            // kept.
            keep(vewp::holdsConfirmation(r));
            keep(vewp::behindFirstFrame(r).size());
        },
        [](Bytes r, int n) {
            // The polls after an address change, cut where the input says.
            vewp::ConfirmationWatch watch;
            // The low six bits of n set how many leading bytes form the acknowledgement: n = 0x45
            // gives 5 bytes, cut to the response size when that is shorter. The polls below then
            // read the response from its start again.
            watch.takeAcknowledgement(r.first(std::min(r.size(), size_t(n & 0x3F))));
            // Polls are fed in seven-byte pieces with a shorter last one, so a 16-byte response
            // gives pieces of 7, 7 and 2; feeding stops as soon as the watch reports done.
            for (size_t at = 0; at < r.size() && !watch.done(); at += 7)
                watch.takePoll(r.subspan(at, std::min<size_t>(7, r.size() - at)));
            // Only a success verdict counts as true; every other verdict keeps false.
            keep(watch.verdict() == vewp::ConfirmationWatch::Verdict::Success);
        },
        [](Bytes r, int) { keep(vexc::decodeSettings(r)); },
        [](Bytes r, int) { keep(vexc::decodeRce(r)); },
        [](Bytes r, int) { keep(gsm::decodeNumber(r)); },
        [](Bytes r, int) { keep(gsm::decodePin(r)); },
        [](Bytes r, int) { keep(gsm::decodeStatus(r)); },
        [](Bytes r, int) { keep(gsm::decodeClipOutputs(r)); },
        [](Bytes r, int) { keep(gsm::decodeClipBlinds(r)); },
        [](Bytes r, int) { keep(gsm::decodeAlarm(r)); },
        [](Bytes r, int) { keep(gsm::decodeSms(r)); },
        [](Bytes r, int) { keep(network::decodeWifiStatus(r)); },
        [](Bytes r, int) { keep(network::decodeNetworkText(r).size()); },
        [](Bytes r, int) { keep(network::decodeNetworkTextAnswer(r)); },
        [](Bytes r, int) { keep(network::decodeLanState(r)); },
        [](Bytes r, int) { keep(network::decodeGprs(r)); },
        [](Bytes r, int) { keep(supla::decodeCredentials(r)); },
        [](Bytes r, int) { keep(supla::decodeServer(r)); },
        [](Bytes r, int) { keep(supla::decodeDeviceName(r)); },
        [](Bytes r, int) { keep(service::reportedAddress(r)); },
        [](Bytes r, int) { keep(service::serialNumberOf(r).size()); },
        [](Bytes r, int) { keep(bootloaderFirmware(r)); },
        [](Bytes r, int n) { keep(decodeNameField(r, n).size()); },
        [](Bytes r, int n) { keep(windows1250UpToZero(r, n).size()); },
        [](Bytes r, int) {
            // These three conversions take no length, so they run over the whole response.
            keep(fromWindows1250(r).size());
            keep(windows1250UpToZero(r).size());
            keep(windows1250WithoutZeros(r).size());
        },
    };
    return list;
}

using Builder = std::function<Request(int, int)>;

// Each builder gets the module number m and the second number n; some ignore m, and some split n,
// passing n >> 8 or n & 1 as a further argument.
const std::vector<Builder>& builders() {
    static const std::vector<Builder> list = {
        [](int m, int) { return velm::versionRead(m); },
        [](int m, int n) { return velm::readChannelName(m, n); },
        [](int m, int n) { return velm::switchOutput(m, n, n >> 8, true); },
        [](int m, int n) { return velm::relayStatus(m, n, n & 1); },
        [](int m, int n) { return velm::blindStatus(m, n); },
        [](int m, int n) { return velm::inputRowRead(m, n & 0xFF, n >> 8); },
        [](int m, int n) { return velm::outputConfigRead(m, n); },
        [](int m, int n) { return velm::inputSmsRead(m, n); },
        [](int m, int n) { return veth::readStatus(m, n); },
        [](int m, int n) { return veth::readWChannel(m, n); },
        [](int m, int n) { return veck::readStatus(m, n); },
        [](int m, int n) { return veck::readRecord(m, n); },
        [](int m, int n) { return veas::readSensorName(m, n); },
        [](int m, int n) { return veas::switchOutput(m, n, false); },
        [](int m, int n) { return veas::switchSensorTest(m, n, true); },
        [](int, int n) { return vewp::readSensor(n); },
        [](int m, int n) { return vewp::changeAddress(m, n); },
        [](int, int n) { return vedn::readChannelName(n); },
        [](int m, int n) { return gsm::readNumber(uint8_t(m), n); },
    };
    return list;
}

} // namespace

// Read from the table, so an added entry changes the count with no other edit.
int decoderCount() {
    return int(decoders().size());
}

void decode(int which, std::span<const uint8_t> response, int number) {
    const auto& list = decoders();
    // A negative index becomes a large unsigned value before the modulo: with 64-bit size_t and a
    // table of 10, which = -1 picks entry 5, and which = 23 picks entry 3.
    list[size_t(which) % list.size()](response, number);
}

int builderCount() {
    return int(builders().size());
}

Request build(int which, int moduleNumber, int number) {
    const auto& list = builders();
    // Chosen the same way as a decoder, so any which and any numbers give a request.
    return list[size_t(which) % list.size()](moduleNumber, number);
}

} // namespace orvalis::fuzz
