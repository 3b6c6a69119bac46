#pragma once

#include <QStringList>
#include <QTextStream>

#include <span>

namespace fl {

class DatabaseTarget;
struct Basin;

/// The furrowline-db command line:
///
///   furrowline-db init CONFILE [--replace]   the schema's empty tables
///   furrowline-db demo CONFILE [--replace] [--size small|medium|large]
///                                            the tables, filled with the demo basin
///                                            (small) or a generated larger one
///   furrowline-db check CONFILE              whether every table and column is there
///   furrowline-db passwd CONFILE USERNAME    a user's new password (PasswordInput)
///   furrowline-db copy FROM_CONFILE TO_CONFILE [--replace]
///                                            a whole basin into an empty database (CopyCommand)
///   furrowline-db --help | --version
///
/// CONFILE is a connection file; a relative SQLite file is taken from its
/// folder. init and demo refuse a SQLite file that exists, or a PostgreSQL
/// database that has tables of the schema, unless --replace is given: then
/// the file is replaced (only once the new one is complete) or the schema's
/// tables are dropped in the same transaction that makes them anew. The
/// PostgreSQL database itself must exist (see docs/furrowline-db.md).
class DbTool {
public:
    DbTool(QTextStream& out, QTextStream& err);

    /// Runs one command (arguments without the program name); the exit code:
    /// 0 done (--help: the usage on standard output), 1 failed or check found
    /// something missing, 2 a usage error (the usage on standard error).
    int run(const QStringList& arguments);

private:
    /// What one call gives its sub-command: the arguments after the
    /// sub-command's name (the connection file first), --replace, and for
    /// demo the generated basin --size asks for (null: the demo basin).
    struct Call {
        QStringList operands;
        bool replace = false;
        const Basin* basin = nullptr;
    };
    struct Command;
    static std::span<const Command> commands();

    int runInit(const DatabaseTarget& target, const Call& call);
    int runDemo(const DatabaseTarget& target, const Call& call);
    int runCheck(const DatabaseTarget& target, const Call& call);
    int runPasswd(const DatabaseTarget& target, const Call& call);
    int create(const DatabaseTarget& target, const Basin* basin, bool replace);
    int createSQLite(const DatabaseTarget& target, const Basin* basin, bool replace);
    int createPostgreSQL(const DatabaseTarget& target, const Basin* basin, bool replace);
    int check(const DatabaseTarget& target);
    int setPassword(const DatabaseTarget& target, const QString& username);
    int usage(const QString& problem);
    void reportCreated(const DatabaseTarget& target, const Basin* basin);

    QTextStream& m_out;
    QTextStream& m_err;
};

} // namespace fl
