#pragma once
// What every command gets: where its output goes, the link (opened on first use), the global
// options, and the parsing of its own arguments.

#include "Report.h"

#include "modules/FamilyRegistry.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

namespace orvalis::cli {

class CliLink;

struct Context {
    Context(Report& report, QIODevice& out, QIODevice& err) : report(report), out(out), err(err) {}

    Report& report;
    // Help texts go here whatever the format.
    QIODevice& out;
    QIODevice& err;
    // Opens the link the options chose; null after reporting link.unavailable.
    std::function<CliLink*()> link;
    // The exchange's name of the chosen link ("COM", "ETH", "USB", "D2XX"), known before it opens.
    QString linkSource;
    // --timeout: 0 leaves each request its own.
    int timeoutMs = 0;
    // Set by Ctrl+C; a long command ends at the next safe point.
    std::function<bool()> interrupted = [] { return false; };

    // Set once a help text went out: a run that printed help ends without a JSON summary.
    mutable bool helpShown = false;

    // Prints "orvalis-cli: <hint>" and where help is (a "usage" error event too in JSON), and
    // gives the usage exit code.
    int usage(const QString& command, const QString& hint) const;
    int help(const char* text) const;
};

// One command's arguments: options by name (flags map to an empty string) and the rest in order.
struct CommandArgs {
    QHash<QString, QString> options;
    QStringList positional;
    bool has(const QString& name) const { return options.contains(name); }
    QString value(const QString& name) const { return options.value(name); }
};

// Splits `args` by the options the command knows; `error` names the first unknown option or a
// value that is missing.
std::optional<CommandArgs> parseCommandArgs(const QStringList& args, const QSet<QString>& flags,
                                            const QSet<QString>& valued, QString* error);

// What a command accepts. --help is always a flag.
struct CommandSyntax {
    const char* name;
    const char* help;
    QSet<QString> flags;
    QSet<QString> valued;
    // How many arguments besides the options, and the hint for a line with another count.
    qsizetype positional;
    const char* positionalHint;
};

// The command's arguments; nothing, with `exit` set, when it printed the help or a usage error.
std::optional<CommandArgs> commandArgs(const Context& context, const CommandSyntax& syntax, const QStringList& args,
                                       int* exit);

// A family by its name in any letter case.
const FamilyDescriptor* familyNamed(const QString& name);
// The module numbers of a family: 0 … 16, or 0 for a family at one fixed address byte.
std::optional<int> moduleNumber(const FamilyDescriptor& family, const QString& text);
QString familyNames();
// The usage errors for a family name nobody knows and a module number out of the family's range.
int unknownFamilyUsage(const Context& context, const QString& command, const QString& name);
int moduleNumberUsage(const Context& context, const QString& command, const FamilyDescriptor& family);

// A command line's FAMILY N; nothing, with `exit` set to the usage error, when either is wrong.
struct ModuleArg {
    const FamilyDescriptor* family;
    int number;
};
std::optional<ModuleArg> moduleArg(const Context& context, const QString& command, const QString& family,
                                   const QString& number, int* exit);
// A whole number within [min, max].
std::optional<int> boundedNumber(const QString& text, int min, int max);

} // namespace orvalis::cli
