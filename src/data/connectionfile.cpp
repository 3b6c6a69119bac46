#include "data/connectionfile.h"

#include "core/error.h"
#include "core/smallfile.h"
#include "data/datatexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace fl {

namespace {

const QString crLf = QStringLiteral("\r\n");

QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// Every line, the last one included, followed by CR LF; a line ends with
// CR LF, CR or LF.
QString joinLinesWithCrLf(const QString& text) {
    QString joined;
    joined.reserve(text.size() + 2);
    qsizetype lineStart = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            ++i;
            continue;
        }
        joined.append(QStringView(text).mid(lineStart, i - lineStart));
        joined.append(crLf);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        ++i;
        lineStart = i;
    }
    if (lineStart < text.size()) {
        joined.append(QStringView(text).mid(lineStart));
        joined.append(crLf);
    }
    return joined;
}

QString buildConnectionString(const QString& fileText) {
    QString text = joinLinesWithCrLf(fileText);
    const QString header = QStringLiteral("[HalvornIrrigation]") + crLf;
    const qsizetype headerAt = text.indexOf(header, 0, Qt::CaseSensitive);
    if (headerAt >= 0)
        text.remove(headerAt, header.size());
    text.replace(crLf, QStringLiteral(","));
    text.replace(QLatin1Char(','), QLatin1Char(';'));
    text.chop(1);
    text.replace(QLatin1Char('^'), QLatin1Char(' '));
    return text;
}

// The value of the last name=value piece called name, taken as the
// connection takes its elements: the name and the value without the spaces
// around them (" Data Source = a.db" opens "a.db"), so that what is shown is
// what is opened. Spaces inside stay as "_". Empty when no piece is called
// name.
QString sessionValue(const QStringList& pieces, QLatin1String name) {
    const auto underscored = [](QString text) {
        return text.replace(QLatin1Char(' '), QLatin1Char('_'));
    };
    for (auto piece = pieces.crbegin(); piece != pieces.crend(); ++piece) {
        const qsizetype equals = piece->indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (underscored(piece->left(equals).trimmed()).compare(name, Qt::CaseInsensitive) == 0)
            return underscored(piece->mid(equals + 1).trimmed());
    }
    return {};
}

} // namespace

QString connectionFilePath(const QString& executablePath) {
    const QFileInfo executable(executablePath);
    const auto cutBefore = [](QString& text, QChar mark) {
        const qsizetype at = text.indexOf(mark);
        if (at >= 0)
            text.truncate(at);
    };
    QString name = executable.fileName();
    cutBefore(name, QLatin1Char('.'));
    cutBefore(name, QLatin1Char('_'));
    return QDir(executable.absolutePath()).filePath(name + QStringLiteral(".CON"));
}

ConnectionFile ConnectionFile::read(const QString& path) {
    QString problem;
    const std::optional<QByteArray> bytes = readSmallFile(path, maximumSize, problem);
    if (!bytes)
        throw Error(datatexts::cannotRead(path, problem));
    return fromBytes(*bytes);
}

ConnectionFile ConnectionFile::fromBytes(const QByteArray& bytes) {
    ConnectionFile result;
    result.m_connectionString = buildConnectionString(decode(bytes));

    const QStringList pieces = result.m_connectionString.split(QLatin1Char(';'));
    result.m_dataSource = sessionValue(pieces, QLatin1String("Data_Source"));
    result.m_databaseName = sessionValue(pieces, QLatin1String("Initial_Catalog"));
    return result;
}

} // namespace fl
