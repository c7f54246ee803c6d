/*
 * Keeps the module families in one swappable span that every lookup reads; Substitute replaces it
 * for its lifetime and puts the previous one back when destroyed. A frame's meaning comes from the
 * asking family, found by name or else by the frame's address byte, then from the add-on table,
 * then from the table of commands every module answers.
 */
#include "FamilyRegistry.h"

#include "addons/AddonFamily.h"
#include "common/FrameMeaning.h"
#include "modules/service/ServiceCommands.h"
#include "modules/small/SmallFamilies.h"
#include "modules/veas/VeasFamily.h"
#include "modules/veck/VeckFamily.h"
#include "modules/velm/VelmFamily.h"
#include "modules/veth/VethFamily.h"

#include <QStringList>

namespace orvalis::registry {

namespace {

std::span<const FamilyDescriptor* const> builtIn() {
    // VEDN and VEWP share 0x50: the VEDN's version-only answer is asked first.
    static const FamilyDescriptor* const table[] = {&velm::family(), &veth::family(), &veck::family(),
                                                    &vedn::family(), &vewp::family(), &vexc::family(),
                                                    &veas::family()};
    return table;
}

// Returned by reference so Substitute can reassign it; it starts as the built-in table.
std::span<const FamilyDescriptor* const>& installed() {
    static std::span<const FamilyDescriptor* const> current = builtIn();
    return current;
}

// The commands every module answers, as a family of its own for the lookup.
const FamilyDescriptor& everyModule() {
    static const FamilyDescriptor descriptor{.name = "service", .commands = service::commandTable()};
    return descriptor;
}

const FamilyDescriptor* byName(const QString& name) {
    // The add-on family is not among families(), so its name is checked before the general lookup.
    if (name == QLatin1String(addons::family().name))
        return &addons::family();
    return family(name);
}

const FamilyDescriptor* byAddress(uint8_t address) {
    const FamilyDescriptor* found = nullptr;
    for (const FamilyDescriptor* descriptor : families()) {
        // A family covers base through base + maxNumber inclusive, e.g. base 16 with maxNumber 3
        // covers 16 to 19.
        if (address < descriptor->base || address > descriptor->base + descriptor->maxNumber)
            continue;
        // A second matching family makes the address ambiguous, so none is returned.
        if (found)
            return nullptr;
        found = descriptor;
    }
    return found;
}

} // namespace

std::span<const FamilyDescriptor* const> families() {
    return installed();
}

const FamilyDescriptor* family(const QString& name) {
    for (const FamilyDescriptor* descriptor : families())
        if (name.compare(QLatin1String(descriptor->name), Qt::CaseInsensitive) == 0)
            return descriptor;
    return nullptr;
}

const CommandMeaning* commandMeaning(const QString& asker, std::span<const uint8_t> frame, bool answer) {
    // Frames of fewer than two bytes get no meaning; frame[0] is taken as the address byte.
    if (frame.size() < 2)
        return nullptr;
    const FamilyDescriptor* own = asker.isEmpty() ? byAddress(frame[0]) : byName(asker);
    // The add-on table comes second only when an own family was found and is not the add-on family
    // itself, so it is never searched twice; the every-module table is always last.
    const FamilyDescriptor* tables[] = {own, own && own != &addons::family() ? &addons::family() : nullptr,
                                        &everyModule()};
    for (const FamilyDescriptor* table : tables)
        if (table)
            if (const CommandMeaning* meaning = bestLayout(table->commands, frame, answer))
                return meaning;
    return nullptr;
}

const CommandMeaning* meaningOf(const ExchangeEvent& event) {
    // Received and discarded events are matched as answers, sent ones as requests; any other kind
    // has no meaning.
    const bool answer = event.kind == ExchangeEvent::Kind::Received || event.kind == ExchangeEvent::Kind::Discarded;
    if (!answer && event.kind != ExchangeEvent::Kind::Sent)
        return nullptr;
    return commandMeaning(event.asker, event.bytes, answer);
}

QString commandNameOf(const ExchangeEvent& event) {
    const CommandMeaning* meaning = meaningOf(event);
    return meaning ? QString::fromUtf8(meaning->name) : QString();
}

QString familyOf(const ExchangeEvent& event) {
    if (!event.asker.isEmpty())
        return event.asker;
    if (event.bytes.empty())
        return {};
    QStringList names;
    // Unlike byAddress, every family whose range holds the byte is named, joined by "/".
    for (const FamilyDescriptor* descriptor : families())
        if (event.bytes[0] >= descriptor->base && event.bytes[0] <= descriptor->base + descriptor->maxNumber)
            names << QLatin1String(descriptor->name);
    return names.join(u'/');
}

QString familyOfPage(const QString& pageName) {
    std::vector<const FamilyDescriptor*> all(families().begin(), families().end());
    all.push_back(&addons::family());
    for (const FamilyDescriptor* descriptor : all)
        for (const char* page : descriptor->pages)
            if (pageName == QLatin1String(page))
                return QLatin1String(descriptor->name);
    return {};
}

Substitute::Substitute(std::vector<const FamilyDescriptor*> families)
    : families_(std::move(families)), previous_(installed()) {
    // The vector is owned by the Substitute, so the installed span stays valid while it lives.
    installed() = families_;
}

Substitute::~Substitute() {
    installed() = previous_;
}

} // namespace orvalis::registry
