/*
 * Decides, before rows are written, whether the target can hold each value unchanged, and throws
 * an Error naming the table, row, column and reason at the first one it cannot. Cells are visited
 * in row order, so the value reported is the earliest misfit in the chunk. For PostgreSQL the rule
 * follows from the server's column type and the cell's kind, and nothing is converted to make it
 * fit; for SQLite only floating-point cells are examined. The helpers above the checks put the
 * offending value into readable form.
 */
#include "basincopy/targetfit.h"

#include "basincopy/basincopytexts.h"
#include "basincopy/datetimetext.h"
#include "core/error.h"
#include "core/printabletext.h"

#include <cmath>
#include <limits>

namespace fl {

namespace {

using Column = postgresqltables::Column;

/// @p row: the row's position in the whole table, from 0.
[[noreturn]] void refuse(const CopiedTable& table, qint64 row, int column, Backend backend,
                         const QString& why) {
    // Rows are counted from 1 in the message: index 3 in a chunk whose firstRow is 8192 is
    // reported as row 8196.
    throw Error(basincopytexts::refused(
        table.name(), row + 1, table.columnLabel(column, backend),
        backend == Backend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"), why));
}

/// A text for a message: control characters shown, at most 60 characters.
QString shownText(const QByteArray& bytes) {
    // Bytes that are not valid UTF-8 become replacement characters, so even a text refused for its
    // encoding can be shown. The cut comes before the escaping, so no escape is split and the
    // limit applies to the unescaped text.
    QString text = QString::fromUtf8(bytes);
    if (text.size() > 60)
        text = text.left(57) + QStringLiteral("...");
    return escapeControls(text, false);
}

// Expects an Integer or Real cell. Seventeen significant digits tell any two different doubles
// apart, so 0.1 appears as 0.10000000000000001.
QString shownNumber(const CopiedTable& table, qint64 row, int c) {
    return table.kind(row, c) == CellKind::Integer ? QString::number(table.integer(row, c))
                                                   : QString::number(table.real(row, c), 'g', 17);
}

/// Whether @p bytes are valid UTF-8 as PostgreSQL takes it: no overlong
/// forms, no surrogates, nothing beyond U+10FFFF, no sequence cut short.
bool validUtf8(const QByteArray& bytes) {
    // Unsigned bytes are needed here: where char is signed, a lead byte of 0x80 or more would be
    // negative and pass the ASCII test.
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = at + bytes.size();
    while (at < end) {
        const unsigned char lead = *at;
        int more = 0;
        char32_t code = 0, least = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // The lead byte gives the number of bytes to follow, its own share of the bits, and
            // the smallest code point that needs this length.
            more = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3, code = lead & 0x07, least = 0x10000;
        } else {
            // A continuation byte with no lead before it, or a lead of 0xF8 and above.
            return false;
        }
        // The lead itself counts among the bytes left: E2 82 at the end leaves 2 where 2 more must
        // follow, and 2 <= 2 refuses it before anything past the end is read.
        if (end - at <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((at[i] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the
            // euro sign.
            code = (code << 6) | (at[i] & 0x3F);
        }
        // C0 80 decodes to 0, below its least 0x80, and so is overlong; ED A0 80 decodes to
        // 0xD800, a surrogate.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += more + 1;
    }
    return true;
}

/// The range of whole numbers a column holds.
std::pair<qint64, qint64> rangeOf(Column::Type type) {
    switch (type) {
    case Column::Type::SmallInt:
        return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case Column::Type::Integer:
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    default:
        // A BigInt column takes the whole range of qint64, so the comparison in checkValue()
        // cannot refuse anything for it.
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

void checkValue(const CopiedTable& table, qint64 row, int c, const Column& column,
                qint64 firstRow) {
    const CellKind kind = table.kind(row, c);
    const Backend pg = Backend::PostgreSQL;
    // NULL passes for every column type; whether the column accepts NULL is not looked at here.
    // Together with the Blob test this leaves Integer, Real and Text for the cases below, which
    // shownNumber() relies on.
    if (kind == CellKind::Null)
        return;
    if (kind == CellKind::Blob)
        refuse(table, firstRow + row, c, pg, basincopytexts::binaryData);
    switch (column.type) {
    case Column::Type::SmallInt:
    case Column::Type::Integer:
    case Column::Type::BigInt: {
        if (kind == CellKind::Text)
            refuse(table, firstRow + row, c, pg,
                   basincopytexts::textForNumber(shownText(table.bytes(row, c))));
        // Refused by kind and not by value: even 3.0 does not pass for a whole-number column.
        if (kind == CellKind::Real)
            refuse(table, firstRow + row, c, pg,
                   basincopytexts::notWholeNumber(shownNumber(table, row, c)));
        const auto [low, high] = rangeOf(column.type);
        const qint64 value = table.integer(row, c);
        if (value < low || value > high)
            refuse(table, firstRow + row, c, pg, basincopytexts::outOfRange(value));
        return;
    }
    case Column::Type::Real:
    case Column::Type::Float4:
        if (kind == CellKind::Text)
            refuse(table, firstRow + row, c, pg,
                   basincopytexts::textForNumber(shownText(table.bytes(row, c))));
        if (kind == CellKind::Integer) {
            // Only where the double is the whole number itself.
            const qint64 value = table.integer(row, c);
            // A double holds every whole number up to 2^53 = 9007199254740992 exactly, but 2^53 +
            // 1 would be rounded to its neighbour.
            constexpr qint64 exact = qint64(1) << 53;
            if (value < -exact || value > exact)
                refuse(table, firstRow + row, c, pg, basincopytexts::inexactNumber(value));
        }
        return;
    case Column::Type::Boolean:
        // The kind is tested first, so integer() is read only from an Integer cell. In the message
        // a text stands in quotes, which tells a refused "1" from a number.
        if (kind != CellKind::Integer || (table.integer(row, c) != 0 && table.integer(row, c) != 1))
            refuse(table, firstRow + row, c, pg,
                   basincopytexts::notBoolean(
                       kind == CellKind::Text
                           ? QLatin1Char('"') + shownText(table.bytes(row, c)) + QLatin1Char('"')
                           : shownNumber(table, row, c)));
        return;
    case Column::Type::Timestamp:
        if (kind != CellKind::Text)
            refuse(table, firstRow + row, c, pg,
                   basincopytexts::notDateTime(shownNumber(table, row, c)));
        // Only whether the text parses matters here; the parsed moment is dropped.
        if (!datetimetext::parse(table.bytes(row, c)))
            refuse(table, firstRow + row, c, pg,
                   basincopytexts::notDateTime(shownText(table.bytes(row, c))));
        return;
    case Column::Type::Text: {
        if (kind != CellKind::Text)
            refuse(table, firstRow + row, c, pg,
                   basincopytexts::numberForText(shownNumber(table, row, c)));
        const QByteArray& text = table.bytes(row, c);
        // Needs a test of its own: a zero byte is valid UTF-8 and passes validUtf8(), but
        // PostgreSQL's text types cannot store it.
        if (text.contains('\0'))
            refuse(table, firstRow + row, c, pg, basincopytexts::nulCharacter);
        if (!validUtf8(text))
            refuse(table, firstRow + row, c, pg, basincopytexts::invalidUtf8);
        if (column.length > 0) {
            // varchar(n) counts characters (code points), not bytes or UTF-16 units.
            qsizetype characters = 0;
            // Counts the bytes that are not continuation bytes, one to a character, which is right
            // only because validUtf8() has passed. The five bytes C3 A9 E2 82 AC count as 2
            // characters.
            for (const char byte : text)
                characters += (byte & 0xC0) != 0x80 ? 1 : 0;
            if (characters > column.length)
                refuse(table, firstRow + row, c, pg,
                       basincopytexts::tooLong(characters, column.length));
        }
        return;
    }
    }
}

} // namespace

void TargetFit::checkForSQLite(const CopiedTable& table, qint64 firstRow) {
    const qint64 rows = table.rowCount();
    for (qint64 r = 0; r < rows; ++r)
        for (int c = 0; c < table.width(); ++c) {
            if (table.kind(r, c) != CellKind::Real)
                continue;
            const double value = table.real(r, c);
            // SQLite turns a NaN into NULL when it is bound, so the value would be lost without an
            // error.
            if (std::isnan(value))
                refuse(table, firstRow + r, c, Backend::SQLite, basincopytexts::nan);
            // The comparison holds for both zeros and only the sign bit tells them apart. They
            // differ in their bits, which is what TableChecksum compares.
            if (value == 0.0 && std::signbit(value))
                refuse(table, firstRow + r, c, Backend::SQLite, basincopytexts::negativeZero);
        }
}

// The columns are matched by position, so the list must follow the table's layout and have an
// entry for each of its columns.
void TargetFit::checkForPostgreSQL(const CopiedTable& table, const QList<Column>& columns,
                                   qint64 firstRow) {
    const qint64 rows = table.rowCount();
    for (qint64 r = 0; r < rows; ++r)
        for (int c = 0; c < table.width(); ++c)
            checkValue(table, r, c, columns[c], firstRow);
}

} // namespace fl
