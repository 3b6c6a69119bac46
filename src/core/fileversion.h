#pragma once

#include <QString>

namespace fl {

/// The file version of an executable as four decimal numbers joined by "."
/// (major, minor, release, build), such as "1.1.1.0"; the empty text for an
/// executable without one, a file that is not an executable of this system's
/// format, or one that cannot be read.
///
/// Linux executables have no version resource: the build embeds the version
/// into each program with the CMake function fl_embed_file_version(<target>),
/// as a marked record in an ELF section of its own, which this reads back from
/// the file.
QString ReadFileVersion(const QString& executablePath);

/// ReadFileVersion of the running executable (runningExecutablePath()).
QString ReadFileVersion();

/// The path of the running executable. Works before the application object
/// exists: read from /proc/self/exe, else QCoreApplication's file path.
QString runningExecutablePath();

} // namespace fl
