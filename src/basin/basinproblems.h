#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace fl {

/// What can be wrong with a basin folder. Each kind is an error (nothing is
/// stored) or a warning (the data means something to the calculation, so the
/// import goes on unless it is strict).
enum class BasinProblemKind {
    // errors
    Folder,        ///< the folder is missing or no folder
    MissingFile,   ///< a reference table's file is not there
    Unreadable,    ///< not a regular file, or it cannot be opened or read
    FileFormat,    ///< no header, an unterminated quote, a record too long, not UTF-8 ...
    HeaderColumn,  ///< a required column missing, a column twice
    FieldCount,    ///< a line with more or fewer fields than the header
    NotANumber,    ///< text in a number column, a bad boolean or date-time
    NotFinite,     ///< inf, nan, or beyond a double
    OutOfRange,    ///< a whole number beyond its column's type
    TooLong,       ///< a text longer than its column
    Key,           ///< a primary key missing or twice
    FieldName,     ///< a result type naming no result column
    Parent,        ///< a scenario's parent missing, or parents in a ring
    MapRecords,    ///< a map table with another number of rows than its shapefile has records
    KeptChange,    ///< a kept scenario change that the new basin no longer resolves
    ExistingBasin, ///< the database holds a basin already
    // warnings
    UnknownColumn, ///< a column the table does not have (ignored)
    Reference,     ///< a value that refers to nothing
    Area,          ///< a zone's irrigated area zero or negative
    Negative,      ///< negative evaporation or rainfall
    Percentage,    ///< a percentage outside 0 to 100
    MixTotal,      ///< a region's crop or method mix not adding up to 100
    DuplicateRow,  ///< a row the calculation never reads, as an earlier one matches
    ZoneArea,      ///< a zone in no reporting area
    ZoneClimate,   ///< a zone without evaporation or rainfall
    MapLabel,      ///< a map label that names no zone or region
};

inline constexpr int basinProblemKinds = int(BasinProblemKind::MapLabel) + 1;

bool isWarning(BasinProblemKind kind);

/// One problem, where it lies: "FILE:LINE: column NAME: what is wrong (value "…")",
/// without the parts it has not.
struct BasinProblem {
    BasinProblemKind kind = BasinProblemKind::FileFormat;
    QString file;
    qint64 line = 0; ///< 0: the file as a whole
    QString column;
    QString message;
    std::optional<QString> value;

    QString text() const;
};

/// The problems of one check: the first `shownPerKind` of each kind kept,
/// the rest only counted, so that a folder full of faults keeps its report
/// short and its memory small.
class BasinProblems {
public:
    static constexpr int shownPerKind = 100;

    void add(BasinProblem problem);

    /// Whether warnings count as errors.
    void setStrict(bool strict) { m_strict = strict; }
    bool strict() const { return m_strict; }

    /// Errors (with strict: also warnings) found.
    qint64 errorCount() const;
    qint64 warningCount() const;
    bool refused() const { return errorCount() > 0; }

    /// The kept problems, errors or warnings, in the order found, each kind
    /// followed by a line "… and N more" when some were only counted.
    QStringList errorLines() const;
    QStringList warningLines() const;

    /// The kept problems, in the order found.
    const QList<BasinProblem>& problems() const { return m_problems; }

private:
    bool countsAsError(BasinProblemKind kind) const { return m_strict || !isWarning(kind); }
    QStringList lines(bool errors) const;

    QList<BasinProblem> m_problems;
    std::array<qint64, basinProblemKinds> m_counts{};
    bool m_strict = false;
};

} // namespace fl
