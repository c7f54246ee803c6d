/*
 * Shared helpers that turn each command's words into checked values or a usage error. commandArgs
 * runs parseCommandArgs and then answers --help through help(), or a bad option or a wrong
 * argument count through usage(). moduleArg chains familyNamed and moduleNumber in the same way.
 * Each failing helper returns an empty optional and writes the exit code through its int pointer,
 * so the command only has to return that code. help() sets helpShown, which tells the run to skip
 * the JSON summary.
 */
#include "Context.h"

namespace orvalis::cli {

int Context::usage(const QString& command, const QString& hint) const {
    const QString where =
        command.isEmpty() ? QStringLiteral("orvalis-cli --help") : QStringLiteral("orvalis-cli %1 --help").arg(command);
    // The hint always goes to err, whatever the format, so a person at the terminal sees it even
    // when stdout carries JSON.
    err.write(QStringLiteral("orvalis-cli: %1 (see %2)\n").arg(hint, where).toUtf8());
    // A script reading JSON learns of the refusal from stdout, as of any other failure.
    if (report.format() != Format::Text)
        report.error(QStringLiteral("usage"), command.isEmpty() ? QJsonObject{} : QJsonObject{{"command", command}},
                     hint);
    return UsageError;
}

int Context::help(const char* text) const {
    helpShown = true;
    out.write(text);
    return Done;
}

std::optional<CommandArgs> parseCommandArgs(const QStringList& args, const QSet<QString>& flags,
                                            const QSet<QString>& valued, QString* error) {
    CommandArgs parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Anything not starting with "--" is positional, and so is a lone "--". A single-dash word
        // such as "-x" is therefore an argument, not an option.
        if (!arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
            parsed.positional.append(arg);
            continue;
        }
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = equals < 0 ? arg : arg.left(equals);
        // A flag written with "=value" falls through to the valued check, and unless it is also
        // valued it becomes "unknown option --flag=value". A repeated option overwrites the
        // earlier value in the hash.
        if (flags.contains(name) && equals < 0) {
            parsed.options.insert(name, QString());
        } else if (valued.contains(name)) {
            if (equals >= 0) {
                parsed.options.insert(name, arg.mid(equals + 1));
            } else if (i + 1 < args.size()) {
                // The next word is taken as the value and skipped. For example, "--resume s.json"
                // stores s.json, while "--resume" as the last word gives "--resume needs a value".
                parsed.options.insert(name, args[++i]);
            } else {
                *error = QStringLiteral("%1 needs a value").arg(name);
                return std::nullopt;
            }
        } else {
            *error = QStringLiteral("unknown option %1").arg(arg);
            return std::nullopt;
        }
    }
    return parsed;
}

std::optional<CommandArgs> commandArgs(const Context& context, const CommandSyntax& syntax, const QStringList& args,
                                       int* exit) {
    const QString name = QLatin1String(syntax.name);
    QString error;
    QSet<QString> flags = syntax.flags;
    flags.insert(QStringLiteral("--help"));
    auto parsed = parseCommandArgs(args, flags, syntax.valued, &error);
    if (!parsed) {
        *exit = context.usage(name, error);
        return std::nullopt;
    }
    // A parse error wins over --help, and --help wins over a wrong count, so "fw check --help"
    // prints help without needing a FILE.
    if (parsed->has(QStringLiteral("--help"))) {
        *exit = context.help(syntax.help);
        return std::nullopt;
    }
    if (parsed->positional.size() != syntax.positional) {
        *exit = context.usage(name, QLatin1String(syntax.positionalHint));
        return std::nullopt;
    }
    return parsed;
}

const FamilyDescriptor* familyNamed(const QString& name) {
    // The name is upper-cased before the lookup, so any letter case finds the family.
    return registry::family(name.toUpper());
}

QString familyNames() {
    QStringList names;
    for (const FamilyDescriptor* family : registry::families())
        names.append(QLatin1String(family->name));
    return names.join(QLatin1String(", "));
}

std::optional<int> boundedNumber(const QString& text, int min, int max) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt fails on empty or non-numeric text and on overflow, so all of these land here like an
    // out-of-range value. For example, "17" with max 16 gives nothing.
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<int> moduleNumber(const FamilyDescriptor& family, const QString& text) {
    return boundedNumber(text, 0, family.maxNumber);
}

int unknownFamilyUsage(const Context& context, const QString& command, const QString& name) {
    return context.usage(command, QStringLiteral("unknown family %1 (%2)").arg(name, familyNames()));
}

int moduleNumberUsage(const Context& context, const QString& command, const FamilyDescriptor& family) {
    return context.usage(
        command, QStringLiteral("module numbers of %1 are 0 … %2").arg(QLatin1String(family.name)).arg(family.maxNumber));
}

std::optional<ModuleArg> moduleArg(const Context& context, const QString& command, const QString& family,
                                   const QString& number, int* exit) {
    // The family is checked first, so an unknown family is reported even when the number is wrong
    // too.
    const FamilyDescriptor* named = familyNamed(family);
    if (!named) {
        *exit = unknownFamilyUsage(context, command, family);
        return std::nullopt;
    }
    const auto checked = moduleNumber(*named, number);
    if (!checked) {
        *exit = moduleNumberUsage(context, command, *named);
        return std::nullopt;
    }
    return ModuleArg{named, *checked};
}

} // namespace orvalis::cli
