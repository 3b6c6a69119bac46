#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <vector>

namespace fl {

/// Reads a text file in the system's 8-bit encoding line by line through a
/// buffer of its own. A line ends at LF or CR LF; the last line needs no
/// line end, and a file that ends with a line end has no empty line after
/// it. A byte-order mark at the very start is skipped. Failures to open or
/// read throw Error with the file system's message, naming the file.
class CsvLineReader {
public:
    CsvLineReader(const QString& path, int bufferSize);
    ~CsvLineReader();
    CsvLineReader(const CsvLineReader&) = delete;
    CsvLineReader& operator=(const CsvLineReader&) = delete;

    /// Opens the file; a missing file fails.
    void open();

    /// The next line, without its line end, in line (whose storage is
    /// reused); false when the file has no lines left.
    bool readLine(QString& line);
    /// Whether the last line read was valid text in the encoding; bytes that
    /// are not were read as replacement characters.
    bool lastLineValid() const { return m_lastLineValid; }

    void close();

private:
    /// Reads the next block; false at the end of the file.
    bool fill();
    void decode(const char* bytes, qsizetype length, QString& line);
    [[noreturn]] void fail(const QString& what) const;

    QFile m_file;
    QStringDecoder m_decoder;
    std::vector<char> m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_atEnd = false;
    bool m_firstLine = true;
    bool m_lastLineValid = true;
    QByteArray m_pending; ///< the start of a line that runs over a block's end
};

} // namespace fl
