#pragma once

#include <QString>

namespace fl {

/// Where the program finds its user guide, and how its sections are named.
namespace userguide {

/// The installed guide: share/doc/furrowline/user-guide.md beside the bin
/// folder that holds the program (the build tree has the same layout). Its
/// pictures lie in pictures/ beside it. Without a folder, the running
/// program's.
QString installedPath(const QString& programFolder = {});

/// The anchor of a heading, as the guide's own links name it: lower case,
/// every character other than a letter, digit, space, hyphen or underscore
/// dropped, spaces turned into hyphens ("Your account (System tab)" gives
/// "your-account-system-tab").
QString anchorOf(const QString& heading);

} // namespace userguide

} // namespace fl
