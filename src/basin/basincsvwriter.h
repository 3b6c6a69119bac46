#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace fl {

/// Writes the records of one basin file: UTF-8 without a byte-order mark,
/// fields separated by commas, a field quoted (with doubled quotes inside)
/// when it holds a comma, a quote, a line break or spaces at its ends, or
/// when it must be told from NULL (an empty text), and every record ended
/// by CR LF. Bytes go to the device in large pieces; a failing write throws
/// Error with the device's message.
class BasinCsvWriter {
public:
    explicit BasinCsvWriter(QIODevice& device);
    ~BasinCsvWriter();
    BasinCsvWriter(const BasinCsvWriter&) = delete;
    BasinCsvWriter& operator=(const BasinCsvWriter&) = delete;

    /// Adds a field to the current record; @p quote forces quotes.
    void field(const QString& text, bool quote = false);
    /// Ends the current record.
    void endRecord();
    /// Writes what is buffered.
    void flush();

private:
    QIODevice& m_device;
    QByteArray m_buffer;
    bool m_firstField = true;
};

} // namespace fl
