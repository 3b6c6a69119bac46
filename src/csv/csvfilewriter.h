#pragma once

#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <QStringView>

#include <vector>

namespace fl {

/// Writes text to a file in the system's 8-bit encoding through a buffer of
/// its own. Every failure throws Error with the file system's message,
/// naming the file. The file is closed when the writer goes, also after an
/// error (then without writing what is still buffered).
///
/// Text is encoded without a byte-order mark. A character the encoding
/// cannot hold is written as the encoding's replacement character (on a
/// UTF-8 system only an unpaired surrogate, which is no character, is such).
class CsvFileWriter {
public:
    /// bufferSize bytes are gathered before each write to the file.
    CsvFileWriter(const QString& path, int bufferSize);
    ~CsvFileWriter();
    CsvFileWriter(const CsvFileWriter&) = delete;
    CsvFileWriter& operator=(const CsvFileWriter&) = delete;

    /// Creates the file anew; an existing file is emptied.
    void create();
    /// Opens an existing file for adding to its end; a missing file fails.
    void openForAppend();

    void write(QStringView text) {
        const qsizetype space = m_encoder.requiredSpace(text.size());
        if (qsizetype(m_buffer.size()) - m_used < space)
            makeRoom(space);
        char* end = m_encoder.appendToBuffer(m_buffer.data() + m_used, text);
        m_used = end - m_buffer.data();
    }
    /// Bytes already in the file's encoding (ASCII digits, encoded
    /// separators), copied as they are.
    void writeBytes(const char* text, qsizetype length) {
        if (qsizetype(m_buffer.size()) - m_used < length)
            makeRoom(length);
        std::copy(text, text + length, m_buffer.data() + m_used);
        m_used += length;
    }
    void writeBytes(const QByteArray& bytes) { writeBytes(bytes.constData(), bytes.size()); }
    void writeWhole(qlonglong value);
    /// text in the file's encoding, for writing with writeBytes.
    QByteArray encoded(QStringView text);

    /// Writes what is buffered to the file.
    void flush();
    /// Flushes and closes; throws when either fails.
    void close();

private:
    void makeRoom(qsizetype space);
    [[noreturn]] void fail(const QString& what) const;

    QFile m_file;
    QStringEncoder m_encoder;
    std::vector<char> m_buffer;
    qsizetype m_used = 0;
};

} // namespace fl
