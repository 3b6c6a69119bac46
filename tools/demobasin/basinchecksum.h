#pragma once

#include "demobasin/basin.h"

#include <QByteArray>
#include <QtGlobal>

namespace fl {

/// Every row and every map point of a basin as text, one line per row,
/// numbers written exactly (doubles with 17 significant digits), so that two
/// basins are equal exactly when their texts are.
QByteArray basinText(const Basin& basin);

/// A 64-bit FNV-1a hash of basinText(): a short fingerprint of a basin.
quint64 basinChecksum(const Basin& basin);

} // namespace fl
