// How every tool reads its command line: what QCommandLineParser refuses
// comes back as the argument at fault, as it was given, for the tool's own
// "unknown option ..." text.
#include "commandline/toolcommandline.h"

#include <gtest/gtest.h>

namespace {

using fl::ToolCommandLine;
using Outcome = ToolCommandLine::Outcome;

// Feeds argument lists to a fresh ToolCommandLine that knows the flag "yes" and the value option
// "wait", and compares the outcome, the argument at fault and the positional arguments with a
// table. A second test checks that repeated options stay visible.
struct Case {
    QStringList arguments;
    Outcome outcome;
    QString wrongArgument;
    // Compared for Outcome::Run alone; in the other rows it has no effect.
    QStringList positional;
};

TEST(ToolCommandLine, TellsWhatIsWrongInTheToolsTerms) {
    for (const Case& c : {
             // One dash works like two for a long name. An unknown option comes back with its
             // dashes and value, and a flag given a value counts as unknown, but a missing value
             // names the option without dashes. "-5" after "--wait" is its value, not an option,
             // and after "--" everything is positional.
             Case{{"a.CON", "--yes"}, Outcome::Run, {}, {"a.CON"}},
             Case{{"-yes", "a.CON"}, Outcome::Run, {}, {"a.CON"}},
             Case{{"a.CON", "--force"}, Outcome::UnknownOption, "--force", {}},
             Case{{"a.CON", "-force"}, Outcome::UnknownOption, "-force", {}},
             Case{{"a.CON", "--force=1"}, Outcome::UnknownOption, "--force=1", {}},
             Case{{"a.CON", "--yes=1"}, Outcome::UnknownOption, "--yes=1", {}},
             Case{{"a.CON", "--wait"}, Outcome::MissingValue, "wait", {}},
             Case{{"--wait", "-5", "a.CON"}, Outcome::Run, {}, {"a.CON"}},
             Case{{"--wait=5", "a.CON", "1", "2"}, Outcome::Run, {}, {"a.CON", "1", "2"}},
             Case{{"--", "-x", "--force"}, Outcome::Run, {}, {"-x", "--force"}},
             Case{{"a.CON", "-h"}, Outcome::Help, {}, {"a.CON"}},
             Case{{"--help", "--yes"}, Outcome::Help, {}, {}},
             Case{{"--version"}, Outcome::Version, {}, {}},
         }) {
        ToolCommandLine commandLine;
        commandLine.addFlag(QStringLiteral("yes"));
        commandLine.addValueOption(QStringLiteral("wait"), QStringLiteral("SECONDS"));
        const std::string call = c.arguments.join(' ').toStdString();
        EXPECT_EQ(commandLine.parse(c.arguments), c.outcome) << call;
        EXPECT_EQ(commandLine.wrongArgument(), c.wrongArgument) << call;
        if (c.outcome == Outcome::Run)
            EXPECT_EQ(commandLine.positionalArguments(), c.positional) << call;
    }
}

TEST(ToolCommandLine, ARepeatedOptionIsSeenTwice) {
    ToolCommandLine commandLine;
    commandLine.addFlag(QStringLiteral("compare"));
    commandLine.addFlag(QStringLiteral("list"));
    ASSERT_EQ(commandLine.parse({"a", "--compare", "--list", "-compare"}), Outcome::Run);
    // Names come without dashes, in the order given and with duplicates kept, so "-compare"
    // appears as a second "compare".
    EXPECT_EQ(commandLine.optionsGiven(), (QStringList{"compare", "list", "compare"}));
}

} // namespace
