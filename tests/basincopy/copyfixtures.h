#pragma once

#include "basincopy/basincopy.h"
#include "core/progress.h"

#include <QString>

#include <functional>

namespace fl {
class Connection;
}

namespace fl::test {

/// Progress that hands every report to a test, to act in the middle of a copy.
class ActingProgress : public Progress {
public:
    std::function<void(const QString& message)> onReport;
    void updateProgress(const QString& msg, int, int) override {
        if (onReport)
            onReport(msg);
    }
    void setAllowClose(bool) override {}
};

/// BasinCopy from @p source to @p target.
BasinCopyReport copyBasin(Connection& source, Connection& target, bool replace = false,
                          Progress* progress = nullptr);

/// Every row of every table of a SQLite database as text, in rowid order:
/// each value with its storage class (typeof), doubles in hexadecimal (every
/// bit), texts as their bytes; and the auto-number positions
/// (sqlite_sequence). Equal exactly when two files hold the same.
QString sqliteContents(Connection& connection);

/// Every row of every table in stored order, the stored-order key included,
/// each value in its logical type (booleans 0/1, date-times in the storage
/// convention, doubles in hexadecimal): the same text on both backends for
/// the same basin.
QString logicalContents(Connection& connection);

/// The rows of every table together.
qint64 allRows(Connection& connection);

/// The demo basin, and around it the values a copy must carry unchanged:
/// texts with every kind of character, NULLs, date-times with milliseconds,
/// doubles at the ends of their range, a deleted scenario and mix whose
/// numbers are not to be given out again, a user with a password and logins.
void writeAwkwardBasin(Connection& connection);

/// The password of the user "planner" in writeAwkwardBasin().
inline const QString plannerPassword = QStringLiteral("Field trip 2027");

} // namespace fl::test
