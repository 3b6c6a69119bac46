#pragma once

#include <QStringList>
#include <QTextStream>

namespace fl {

/// furrowline-db's basin commands:
///
///   furrowline-db export CONFILE FOLDER [--maps]
///   furrowline-db template FOLDER
///   furrowline-db import CONFILE FOLDER [--strict] [--replace]
///
/// (BasinExport, BasinTemplate, BasinImport). import writes the problems it
/// finds to standard error, errors and warnings apart, and stores nothing
/// when there is an error (exit 1).
class BasinCommands {
public:
    BasinCommands(QTextStream& out, QTextStream& err);

    /// Whether the first argument names one of these commands.
    static bool handles(const QString& command);

    /// The arguments without the program name; the exit code as DbTool's.
    int run(const QStringList& arguments);

private:
    int exportBasin(const QString& conFile, const QString& folder, bool maps);
    int writeTemplate(const QString& folder);
    int importBasin(const QString& conFile, const QString& folder, bool strict, bool replace);
    int usage(const QString& problem);

    QTextStream& m_out;
    QTextStream& m_err;
};

} // namespace fl
