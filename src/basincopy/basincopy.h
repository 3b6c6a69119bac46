#pragma once

#include <QList>
#include <QString>

namespace fl {

class Connection;
class Progress;

/// What a copy moved: per table its rows and checksum (the same in the
/// source and the copy, or the copy did not commit).
struct BasinCopyReport {
    struct Table {
        QString name;
        qint64 rows = 0;
        quint64 checksum = 0;
    };
    QList<Table> tables;
    qint64 rows = 0;
    /// The tables' checksums taken together, in the schema's order.
    quint64 checksum = 0;
};

/// Copies a whole basin, every table of the schema (reference data, map
/// label tables, scenarios and their changes, alternative crop mixes, users
/// with their password hashes, login records and stored results), from one
/// database to another, on SQLite or PostgreSQL either way round:
///
/// 1. every table is read in stored order inside one read transaction of the
///    source (one snapshot: what another program commits meanwhile, such as
///    a calculation run, is in the copy wholly or not at all), in chunks, on
///    a thread of its own (SourceReader);
/// 2. each chunk is checked against what the target can hold (TargetFit)
///    before it is handed on to be written;
/// 3. in one write transaction of the target, which must hold no rows unless
///    replace is set (its tables are then dropped and made anew in that same
///    transaction), the chunks go in as they come, with their keys and
///    stored-order keys, while the next are read; then the auto-number
///    sequences are set (KeySequences), and every table is read back and
///    compared with the source by row count and checksum;
/// 4. only then is the target's transaction committed.
///
/// Any failure, a refused value among them, rolls the target back (it is
/// left as it was) and throws Error saying what failed (the engine's text
/// after the step and table). Both connections must be open and without a
/// transaction.
class BasinCopy {
public:
    BasinCopy(Connection& source, Connection& target);

    /// Replace what the target holds rather than refuse a target with rows.
    void setReplace(bool replace) { m_replace = replace; }
    /// How messages name the target ("SQLite file …").
    void setTargetName(const QString& name) { m_targetName = name; }
    /// Where the copy tells how far it got (reading, copying and checking
    /// one table after another); none: it tells nobody.
    void setProgress(Progress* progress) { m_progress = progress; }

    BasinCopyReport run();

private:
    Connection& m_source;
    Connection& m_target;
    bool m_replace = false;
    QString m_targetName;
    Progress* m_progress = nullptr;
};

} // namespace fl
