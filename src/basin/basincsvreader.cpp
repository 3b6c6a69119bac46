/*
 * Splits a stream of bytes into records with a state machine that takes one byte at a time. next()
 * uses up m_chunk and calls fill() for more; endField() decodes a finished field into the record.
 * The position, the line number and a line feed still to be skipped are members, so they carry
 * over from one chunk or call to the next, while the state is local because each call begins a new
 * record. After a BasinCsvError the reader may stand inside a record, so reading should not be
 * resumed.
 */
#include "basin/basincsvreader.h"

#include "basin/basintexts.h"

#include <QIODevice>

namespace fl {

namespace {

constexpr qint64 chunkBytes = 1 << 16;

enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted, SkipToLineEnd };

} // namespace

BasinCsvReader::BasinCsvReader(QIODevice& device, qsizetype maxRecordBytes)
    : m_device(device)
    , m_maxRecordBytes(maxRecordBytes)
    , m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless) {}

bool BasinCsvReader::fill() {
    if (m_eof)
        return false;
    m_chunk.resize(chunkBytes);
    const qint64 got = m_device.read(m_chunk.data(), chunkBytes);
    if (got < 0)
        throw BasinCsvError(m_line, m_device.errorString());
    // Cut to what was read, since next() takes the chunk's size as the end of the data.
    m_chunk.resize(got);
    m_pos = 0;
    m_bytesRead += got;
    if (got == 0) {
        m_eof = true;
        return false;
    }
    // Only the first chunk is tested, so the same three bytes later in the file stay part of a
    // field.
    if (m_atStart) {
        m_atStart = false;
        if (m_chunk.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
    }
    return true;
}

void BasinCsvReader::endField(BasinCsvRecord& record) {
    // Decoding waits for the whole field, so a character whose bytes lie in two chunks is put
    // together first. Splitting on bytes before decoding is sound because UTF-8 uses no ASCII byte
    // inside a longer character.
    QString text = m_decoder(m_field);
    if (m_decoder.hasError() && record.problem.isEmpty())
        record.problem = basintexts::notUtf8();
    m_decoder.resetState();
    record.fields.append(std::move(text));
    record.quoted.append(m_fieldQuoted);
    m_field.clear();
    m_fieldQuoted = false;
}

bool BasinCsvReader::next(BasinCsvRecord& record) {
    record.fields.clear();
    record.quoted.clear();
    record.problem.clear();
    m_field.clear();
    m_fieldQuoted = false;
    State state = State::FieldStart;
    qsizetype recordBytes = 0;
    bool started = false; // anything of a record seen
    for (;;) {
        if (m_pos >= m_chunk.size() && !fill()) {
            // End of the file.
            if (state == State::Quoted)
                throw BasinCsvError(record.line, basintexts::unterminatedQuote());
            // Tells a clean end from a last record without a line break, which is still returned.
            if (!started)
                return false;
            endField(record);
            return true;
        }
        const char* data = m_chunk.constData();
        const qsizetype size = m_chunk.size();
        while (m_pos < size) {
            const char c = data[m_pos++];
            // Takes CR LF as one line end, even if the LF only comes with the next chunk or the
            // next call.
            if (m_skipLineFeed) {
                m_skipLineFeed = false;
                if (c == '\n')
                    continue;
            }
            if (!started) {
                if (c == '\n' || c == '\r') { // an empty line
                    ++m_line;
                    m_skipLineFeed = c == '\r';
                    continue;
                }
                started = true;
                record.line = m_line;
            }
            // Counts raw bytes, including quotes and commas, and so also limits how far m_field
            // can grow.
            if (++recordBytes > m_maxRecordBytes)
                throw BasinCsvError(record.line, basintexts::recordTooLong(m_maxRecordBytes));
            switch (state) {
            case State::FieldStart:
                if (c == '"') {
                    m_fieldQuoted = true;
                    state = State::Quoted;
                    continue;
                }
                // The same byte is handled again as unquoted, so a comma or line end here closes
                // an empty field: "a,,b" gives three fields.
                state = State::Unquoted;
                [[fallthrough]];
            case State::Unquoted:
                if (c == ',') {
                    endField(record);
                    state = State::FieldStart;
                } else if (c == '\n' || c == '\r') {
                    ++m_line;
                    m_skipLineFeed = c == '\r';
                    endField(record);
                    return true;
                } else if (c == '"') {
                    record.problem = basintexts::quoteInUnquotedField();
                    state = State::SkipToLineEnd;
                } else {
                    m_field.append(c);
                }
                break;
            case State::Quoted:
                if (c == '"')
                    state = State::QuoteInQuoted;
                else {
                    if (c == '\n')
                        ++m_line;
                    m_field.append(c);
                }
                break;
            case State::QuoteInQuoted:
                // A doubled quote stands for one: "x""y" in quotes becomes x"y, and the field goes
                // on.
                if (c == '"') {
                    m_field.append('"');
                    state = State::Quoted;
                } else if (c == ',') {
                    endField(record);
                    state = State::FieldStart;
                } else if (c == '\n' || c == '\r') {
                    ++m_line;
                    m_skipLineFeed = c == '\r';
                    endField(record);
                    return true;
                } else {
                    record.problem = basintexts::textAfterQuote();
                    state = State::SkipToLineEnd;
                }
                break;
            case State::SkipToLineEnd:
                if (c == '\n' || c == '\r') {
                    ++m_line;
                    m_skipLineFeed = c == '\r';
                    m_field.clear();
                    return true;
                }
                break;
            }
        }
    }
}

} // namespace fl
