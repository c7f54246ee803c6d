/*
 * Explains a captured frame against a family's command table. bestLayout chooses among the entries
 * that share the frame's command code by scoring each layout's fields against where the payload
 * ends. explainFrame then lays the chosen entry's fields over the bytes from 3 up to the checksum.
 * Both bound the payload with payloadEnd, so neither reads past the length byte or past the bytes
 * that came. place expands record tables, and explainFrame fills the gaps with "not read" notes.
 */
#include "FrameMeaning.h"

#include "common/FieldReaders.h"

#include <algorithm>

namespace orvalis {

namespace {

// Bytes 3 … before the checksum that came: the length byte bounds them, and so do the bytes.
size_t payloadEnd(std::span<const uint8_t> frame) {
    if (frame.size() < 3)
        return 0;
    const size_t length = frame[2];
    // The length byte counts the checksum, so the payload ends at L - 1: L = 7 covers bytes 3 to
    // 5. A length under 4 is not usable, so the bytes that came bound the payload instead.
    const size_t end = length >= 4 ? length - 1 : frame.size();
    return std::min(end, frame.size());
}

// Every field instance of `fields` within [3, end): records expanded, each numbered from 1.
std::vector<FieldNote> place(const std::vector<FieldMeaning>& fields, std::span<const uint8_t> frame, size_t end) {
    std::vector<FieldNote> notes;
    for (const FieldMeaning& field : fields) {
        const size_t start = size_t(std::max(field.offset, 0));
        if (start >= end)
            continue;
        const size_t length = field.length > 0 ? size_t(field.length) : end - start;
        // Length 0 runs to the end, and records 0 fits as many whole records as it can: start 3,
        // end 11 and length 3 give 2 records, at 3 and 6, leaving bytes 9 and 10.
        const size_t records = field.records > 0 ? size_t(field.records) : (end - start) / std::max<size_t>(length, 1);
        for (size_t k = 0; k < records; ++k) {
            const size_t at = start + k * length;
            if (at >= end)
                break;
            // A record that the frame ends inside is clipped to the bytes before end.
            const size_t take = std::min(length, end - at);
            const auto bytes = frame.subspan(at, take);
            QString what = QString::fromUtf8(field.what);
            if (what.contains(QLatin1String("%1")))
                what = what.arg(k + 1);
            notes.push_back({int(at), int(take), what, field.reads ? field.reads(bytes) : fields::hex(bytes)});
        }
    }
    // explainFrame walks the notes in byte order; std::sort is not stable, so notes with equal
    // offsets come in no set order.
    std::sort(notes.begin(), notes.end(), [](const FieldNote& a, const FieldNote& b) { return a.offset < b.offset; });
    return notes;
}

} // namespace

const CommandMeaning* bestLayout(std::span<const CommandMeaning> commands, std::span<const uint8_t> frame,
                                 bool answer) {
    if (frame.size() < 2)
        return nullptr;
    const size_t end = payloadEnd(frame);
    const CommandMeaning* best = nullptr;
    long bestScore = 0;
    for (const CommandMeaning& meaning : commands) {
        if (meaning.code != frame[1])
            continue;
        // Bytes covered, less fields the frame does not reach: the layout the frame was built for.
        long score = 0;
        for (const FieldMeaning& field : answer ? meaning.response : meaning.request) {
            const size_t start = size_t(std::max(field.offset, 0));
            const size_t length = field.length > 0 ? size_t(field.length) : 0;
            // A field that starts, or whose fixed length ends, past end costs 1000, so a layout
            // that fits beats one that overruns: with end 5, a field at 3 of length 4 reaches 7
            // and is penalised.
            if (start + std::max<size_t>(length, 1) > end)
                score -= 1000;
            else
                score += long(length > 0 ? length * size_t(std::max(field.records, 1)) : end - start);
        }
        // The comparison is strict, so on a tie the earlier entry stays.
        if (!best || score > bestScore) {
            best = &meaning;
            bestScore = score;
        }
    }
    return best;
}

std::vector<FieldNote> explainFrame(const CommandMeaning& meaning, std::span<const uint8_t> frame, bool answer) {
    const size_t end = payloadEnd(frame);
    std::vector<FieldNote> notes;
    size_t at = 3;
    for (FieldNote& note : place(answer ? meaning.response : meaning.request, frame, end)) {
        if (size_t(note.offset) < at)
            continue; // overlaps a field already shown
        // A gap before the next field becomes its own "not read" note.
        if (size_t(note.offset) > at)
            notes.push_back({int(at), note.offset - int(at), QStringLiteral("not read"), {}, false});
        at = size_t(note.offset + note.length);
        notes.push_back(std::move(note));
    }
    // Payload bytes after the last field are shown as not read too.
    if (at < end)
        notes.push_back({int(at), int(end - at), QStringLiteral("not read"), {}, false});
    return notes;
}

} // namespace orvalis
