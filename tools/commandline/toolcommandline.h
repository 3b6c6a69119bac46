#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace fl {

/// One tool's command line, read by QCommandLineParser with the options every
/// tool has: --help (-h), whose answer is the tool's own usage on standard
/// output and exit code 0, and --version, whose answer is versionLine(). An
/// option is spelt --name or -name, --name=value or --name value; "--" ends
/// the options. Sub-commands and an option's several values (--compare's
/// five) are positional arguments.
///
/// parse() prints nothing and never exits: a wrong call comes back as its
/// outcome and the argument at fault, for the tool to say in its own words.
class ToolCommandLine {
public:
    ToolCommandLine();

    /// An option without a value, such as --yes.
    void addFlag(const QString& name);
    /// An option with one value, such as --wait SECONDS.
    void addValueOption(const QString& name, const QString& valueName);

    enum class Outcome {
        Run,           ///< read: the tool does its work
        Help,          ///< --help given: print the usage, exit 0
        Version,       ///< --version given: print versionLine(), exit 0
        UnknownOption, ///< an option the tool does not have (wrongArgument())
        MissingValue,  ///< a value option last, without its value (wrongArgument())
    };
    /// Reads the arguments (without the program name).
    Outcome parse(const QStringList& arguments);

    /// After UnknownOption the argument as it was given ("--force",
    /// "--yes=1"); after MissingValue the option's name ("wait").
    const QString& wrongArgument() const { return m_wrongArgument; }

    bool isSet(const QString& name) const { return m_parser.isSet(name); }
    QString value(const QString& name) const { return m_parser.value(name); }
    /// The options given, in order, once for each time (a repeated one twice).
    QStringList optionsGiven() const { return m_parser.optionNames(); }
    QStringList positionalArguments() const { return m_parser.positionalArguments(); }

    /// What --version prints: the program's name and its file version
    /// ("furrowline-calc 1.1.1.0"), or the name alone without one.
    static QString versionLine(const QString& program);

private:
    QString unknownOptionAsGiven(const QString& name) const;

    QCommandLineParser m_parser;
    QStringList m_arguments;
    QStringList m_valueOptions;
    QString m_wrongArgument;
};

} // namespace fl
