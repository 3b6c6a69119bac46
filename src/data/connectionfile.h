#pragma once

#include <QByteArray>
#include <QString>

namespace fl {

/// The connection file of a program: in the executable's folder, named after
/// the executable's file name cut before its first ".", then before its first
/// "_", followed by ".CON" ("/opt/hv/HVIrrigation_v2.exe" gives
/// "/opt/hv/HVIrrigation.CON"; "furrowline" gives "furrowline.CON"). The name
/// is taken as it is: on Linux the file name's letter case matters. A relative
/// executablePath is taken relative to the current folder; the result is
/// absolute.
QString connectionFilePath(const QString& executablePath);

/// What a connection file says: the connection string and, for display and
/// the session record, its data source and database name.
///
/// The file's text becomes the connection string thus: lines end with CR LF,
/// CR or LF, and a last line without a line break counts as ended; every line
/// is joined back followed by CR LF; the first "[HalvornIrrigation]" + CR LF
/// is removed (letter case counts, so a header in other case stays in the
/// string); every CR LF and then every "," becomes ";"; the last character
/// (the ";" of the final line break) is dropped; every "^" becomes a space.
/// Blank lines therefore give empty elements, and a file ending in blank lines
/// gives a string ending in ";".
///
/// The session values come from that string split at ";" into name=value
/// pieces (the value is everything after the first "="), each name and value
/// taken without the spaces around it as the connection takes them, and the
/// spaces inside replaced by "_": the last piece named "Data_Source" gives dataSource(), the
/// last named "Initial_Catalog" databaseName(), as the connection itself
/// takes the last of a name given twice, so that what is shown and kept in
/// the session is the database opened; names are compared without regard to
/// letter case; an absent name gives the empty text. Both keep the
/// "_" in place of spaces; the connection string keeps the spaces.
///
/// Encoding: the file is single-byte text of its system's code page. Bytes
/// that form valid UTF-8 (the code page of a Linux system; plain ASCII
/// included) are read as UTF-8, an initial byte-order mark dropped; any other
/// file is read as Latin-1, one character per byte, so that a file written on
/// another system never loses a character to a replacement mark.
class ConnectionFile {
public:
    /// A connection file is a few lines: a larger one is no connection file.
    static constexpr qint64 maximumSize = 64 * 1024;

    /// Reads the file at path: a regular file of at most maximumSize bytes
    /// without a NUL byte (which would cut a value short where the engine
    /// reads it). Throws Error with the path and why otherwise: the file
    /// system's message, or that it is no regular file (a folder, a pipe, a
    /// device such as /dev/zero), too large, or holds a NUL byte.
    static ConnectionFile read(const QString& path);

    /// The connection file whose content is bytes.
    static ConnectionFile fromBytes(const QByteArray& bytes);

    const QString& connectionString() const { return m_connectionString; }
    /// The data source as shown and kept in the session, spaces as "_".
    const QString& dataSource() const { return m_dataSource; }
    /// The initial catalog as shown and kept in the session, spaces as "_".
    const QString& databaseName() const { return m_databaseName; }

private:
    QString m_connectionString;
    QString m_dataSource;
    QString m_databaseName;
};

} // namespace fl
