#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>
#include <QStringList>

class QIODevice;

namespace fl {

/// A fault that ends the reading of a file (an unterminated quote, a record
/// longer than the reader holds, a device that fails): where it began.
class BasinCsvError : public Error {
public:
    BasinCsvError(qint64 line, const QString& message)
        : Error(message)
        , m_line(line) {}
    qint64 line() const { return m_line; }

private:
    qint64 m_line;
};

/// One record of a basin file.
struct BasinCsvRecord {
    qint64 line = 0;    ///< the line it starts on, from 1
    QStringList fields; ///< decoded from UTF-8
    QList<bool> quoted; ///< per field: whether it was written in quotes
    QString problem;    ///< a fault of this record alone (the rest of the file is read on)
};

/// Reads a basin file record by record, strictly after RFC 4180: comma
/// separated, fields in double quotes where they hold a comma, a quote or a
/// line break (quotes inside doubled), records ended by CR LF, LF or CR (a
/// line break inside quotes belongs to the field); UTF-8, with or without a
/// byte-order mark. An empty line is skipped. The device is read in pieces,
/// so memory stays bounded by the longest record, which may not exceed
/// maxRecordBytes (a longer one ends the file with BasinCsvError).
///
/// Faults of one record (a quote inside an unquoted field, text after a
/// closing quote, bytes that are not UTF-8) are left in the record's
/// problem, and reading goes on at the next line.
class BasinCsvReader {
public:
    static constexpr qsizetype defaultMaxRecordBytes = qsizetype(1) << 20;

    explicit BasinCsvReader(QIODevice& device, qsizetype maxRecordBytes = defaultMaxRecordBytes);

    /// The next record; false past the last. Throws BasinCsvError.
    bool next(BasinCsvRecord& record);

    /// Bytes read from the device so far.
    qint64 bytesRead() const { return m_bytesRead; }

private:
    bool fill();
    void endField(BasinCsvRecord& record);

    QIODevice& m_device;
    qsizetype m_maxRecordBytes;
    QByteArray m_chunk;
    qsizetype m_pos = 0;
    qint64 m_bytesRead = 0;
    qint64 m_line = 1;
    bool m_atStart = true;
    bool m_skipLineFeed = false;
    bool m_eof = false;
    QByteArray m_field;
    bool m_fieldQuoted = false;
    QStringDecoder m_decoder;
};

} // namespace fl
