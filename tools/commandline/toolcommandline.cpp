/*
 * Wraps QCommandLineParser so that a refused call comes back as an outcome and the argument at
 * fault. The options must be declared before parse() runs. When the parser refuses, parse() works
 * out the reason from the raw arguments, because the parser itself gives only unknown names and an
 * error text; the names kept by addValueOption() tell a missing value from an unwanted one.
 */
#include "commandline/toolcommandline.h"

#include "core/fileversion.h"

namespace fl {

namespace {

const QString help = QStringLiteral("help");
const QString version = QStringLiteral("version");
const QString endOfOptions = QStringLiteral("--");

/// An option's name as given: without its one or two dashes and its "=value".
QString nameOf(const QString& argument) {
    // "--wait=5" gives "wait": two dashes skipped, then the four characters up to the equals sign.
    // Without one, -1 takes the rest.
    const qsizetype dashes = argument.startsWith(endOfOptions) ? 2 : 1;
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    return argument.mid(dashes, equals < 0 ? -1 : equals - dashes);
}

// A lone "-" and the "--" that ends the options are not options themselves.
bool isOption(const QString& argument) {
    return argument.size() > 1 && argument.startsWith(QLatin1Char('-')) && argument != endOfOptions;
}

} // namespace

ToolCommandLine::ToolCommandLine() {
    // -yes is --yes, not the three options y, e and s.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), help}));
    m_parser.addOption(QCommandLineOption(version));
}

void ToolCommandLine::addFlag(const QString& name) {
    m_parser.addOption(QCommandLineOption(name));
}

void ToolCommandLine::addValueOption(const QString& name, const QString& valueName) {
    m_parser.addOption(QCommandLineOption(name, QString(), valueName));
    m_valueOptions << name;
}

ToolCommandLine::Outcome ToolCommandLine::parse(const QStringList& arguments) {
    m_arguments = arguments;
    m_wrongArgument.clear();
    // QCommandLineParser takes the program's name first.
    if (!m_parser.parse(QStringList{QString()} + arguments)) {
        const QStringList unknown = m_parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            m_wrongArgument = unknownOptionAsGiven(unknown.first());
            return Outcome::UnknownOption;
        }
        // The parser's other refusals: a value option last without its value,
        // or a value after an option that takes none (--yes=1).
        const qsizetype end = arguments.indexOf(endOfOptions);
        // What follows "--" is positional and must not be blamed, even if it starts with a dash.
        const QStringList options = arguments.mid(0, end < 0 ? arguments.size() : end);
        // With wait as a value option, a closing "--wait" lands here, while "--wait=" does not, as
        // it carries an equals sign.
        if (!options.isEmpty() && isOption(options.last()) &&
            !options.last().contains(QLatin1Char('=')) &&
            m_valueOptions.contains(nameOf(options.last()))) {
            m_wrongArgument = nameOf(options.last());
            return Outcome::MissingValue;
        }
        for (const QString& argument : options)
            if (isOption(argument) && argument.contains(QLatin1Char('=')) &&
                !m_valueOptions.contains(nameOf(argument))) {
                m_wrongArgument = argument;
                return Outcome::UnknownOption;
            }
        // No argument could be singled out, so wrongArgument() holds the parser's own message in
        // this case.
        m_wrongArgument = m_parser.errorText();
        return Outcome::UnknownOption;
    }
    // Help is asked first and wins when both are given.
    if (m_parser.isSet(help))
        return Outcome::Help;
    if (m_parser.isSet(version))
        return Outcome::Version;
    return Outcome::Run;
}

QString ToolCommandLine::unknownOptionAsGiven(const QString& name) const {
    for (const QString& argument : m_arguments) {
        if (argument == endOfOptions)
            break;
        if (isOption(argument) && nameOf(argument) == name)
            return argument;
    }
    // Reached when no argument matches the name the parser reported; the two-dash spelling stands
    // in for it.
    return QStringLiteral("--") + name;
}

QString ToolCommandLine::versionLine(const QString& program) {
    const QString number = ReadFileVersion();
    return number.isEmpty() ? program : program + QLatin1Char(' ') + number;
}

} // namespace fl
