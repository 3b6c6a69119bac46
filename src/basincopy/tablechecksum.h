#pragma once

#include "basincopy/copiedtable.h"

namespace fl {

/// A checksum of a table's values in stored order, the stored-order keys
/// included, that is the same on both engines for the same logical values:
/// each value is taken in its column's logical type (a whole number in a
/// floating-point column as its double, a date-time text in the storage
/// convention's form), with its kind, so that NULL, 0, 0.0 and '' differ,
/// and doubles by their bits. Not a cryptographic hash: it finds the
/// differences a faulty copy makes, not deliberate ones.
class TableChecksum {
public:
    /// The checksum of a table read whole.
    static quint64 of(const CopiedTable& table);

    /// The checksum of a table read in chunks: add() each in turn.
    void add(const CopiedTable& rows);
    quint64 value() const;
    /// Sixteen hexadecimal digits.
    static QString text(quint64 checksum);

private:
    quint64 m_state = 0xCBF29CE484222325ULL;
    qint64 m_rows = 0;
};

} // namespace fl
