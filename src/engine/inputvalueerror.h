#pragma once

#include "core/error.h"

#include <QString>

namespace fl {

/// A stored input value the calculation cannot take, named with its row (a
/// gross margin that cannot be rounded to a whole rand, a percentage beyond
/// every whole number): like a result that is no number, the user's to mend,
/// and the run stores nothing.
class InputValueError : public Error {
public:
    using Error::Error;
};

/// The gross margin per hectare of (region, enterprise), rounded to a whole
/// rand. Throws InputValueError naming both and the value.
qint64 wholeRandGrossMargin(double grossMarginHa, qint64 agroEconId, qint64 enterpriseId);

/// The text of a stored number in a message: "1e+19", "inf", "nan".
QString storedNumberText(double value);

} // namespace fl
