/*
 * Builds the two parts of a HEX check. The first is the list of problems the reader reports: the
 * whole text is read once, then each line on its own. The second is the address map of an accepted
 * image, where the spans of its data records are merged. hexProblems returns an empty list as soon
 * as the whole text reads. Otherwise each line's problems are numbered, the whole-text problem is
 * added unless a listed problem already has its line, and the list is sorted by line.
 */
#include "HexMap.h"

#include <algorithm>

namespace orvalis::cli {

std::vector<HexProblem> hexProblems(const QByteArray& text, HexCarrier carrier) {
    std::vector<HexProblem> problems;
    const HexReadResult whole = parseIntelHex(text, carrier);
    if (whole.ok())
        return problems;
    // Lines end at CR, LF or CR LF, as the reader counts them.
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        ++lineNumber;
        const QByteArrayView line = QByteArrayView(text).sliced(start, end - start);
        // Skips the terminator: two bytes for CR LF, one for a lone CR or LF. A last line with no
        // terminator puts start past the end and stops the loop. An empty line between two
        // terminators still takes a line number.
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        HexProblem problem = parseIntelHex(line, carrier).problem;
        // A single line of another record type has no data of its own: not a fault of the line.
        if (problem.kind == HexProblem::Kind::None || problem.kind == HexProblem::Kind::NoData)
            continue;
        problem.line = lineNumber;
        problems.push_back(problem);
    }
    // The whole-text problem carries a line of its own. It is left out when a per-line problem
    // already sits on that same line, so one fault is not listed twice.
    const bool named = std::any_of(problems.begin(), problems.end(),
                                   [&](const HexProblem& p) { return p.line == whole.problem.line; });
    if (!named)
        problems.push_back(whole.problem);
    // A stable sort, so entries with the same line keep the order they were appended in.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const HexProblem& a, const HexProblem& b) { return a.line < b.line; });
    return problems;
}

AddressMap addressMap(const HexImage& image) {
    AddressMap map;
    std::vector<AddressRange> spans;
    for (const HexDataRecord& record : image.records) {
        // Example: extended 1 and address 0x2000 give 0x00012000. The end is the start plus the
        // data size.
        const uint32_t start = (uint32_t(record.extended) << 16) | record.address;
        spans.push_back({start, start + uint32_t(record.data.size())});
        ++map.recordSizes[record.data.size()];
        map.bytes += record.data.size();
    }
    std::sort(spans.begin(), spans.end(),
              [](const AddressRange& a, const AddressRange& b) { return a.start < b.start; });
    for (const AddressRange& span : spans) {
        // Spans are sorted by start, and each one joins the last range when it starts at or before
        // that range's end. So [0,16) and [16,32) become [0,32), and max() keeps a span inside the
        // range from shrinking it.
        if (!map.ranges.empty() && span.start <= map.ranges.back().end)
            map.ranges.back().end = std::max(map.ranges.back().end, span.end);
        else
            map.ranges.push_back(span);
    }
    return map;
}

} // namespace orvalis::cli
