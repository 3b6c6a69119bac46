/*
 * Converts between date-time text and a count of microseconds, taking the day part through Julian
 * day numbers and the time of day through plain arithmetic. Both directions answer nullopt, not a
 * clamped value, for a date outside their range.
 */
#include "basincopy/datetimetext.h"

#include <QDate>

#include <cstdio>

namespace fl::datetimetext {

namespace {

constexpr qint64 microsecondsPerDay = 86'400'000'000LL;
const qint64 epochDay = QDate(2000, 1, 1).toJulianDay();

/// The number of @p count digits at @p at; -1 where one is no digit.
int digits(const QByteArray& text, qsizetype at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<qint64> parse(const QByteArray& text) {
    // yyyy-MM-dd HH:mm:ss[.z[z[z]]]
    const qsizetype size = text.size();
    // 19 characters have no fraction, 21 to 23 carry one to three digits, and 20 would be a point
    // with nothing after it. The check also keeps the fixed positions read below inside the text.
    if (size != 19 && (size < 21 || size > 23))
        return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
        text[13] != ':' || text[16] != ':' || (size > 19 && text[19] != '.'))
        return std::nullopt;
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2),
              second = digits(text, 17, 2);
    int millisecond = 0;
    if (size > 19) {
        const int fraction = digits(text, 20, int(size - 20));
        if (fraction < 0)
            return std::nullopt;
        // Scaled by the number of digits: ".5" gives 500, ".05" gives 50 and ".005" gives 5.
        millisecond = fraction * (size == 21 ? 100 : size == 22 ? 10 : 1);
    }
    if (year < 1 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    const qint64 ms = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return (date.toJulianDay() - epochDay) * microsecondsPerDay + ms * 1000;
}

std::optional<QByteArray> format(qint64 microseconds) {
    qint64 days = microseconds / microsecondsPerDay;
    qint64 rest = microseconds % microsecondsPerDay;
    // Division truncates towards zero, so times before 2000 leave a negative rest: -1 gives day 0
    // and rest -1, which becomes day -1 and 86,399,999,999, written as 1999-12-31 23:59:59.999.
    if (rest < 0) {
        rest += microsecondsPerDay;
        --days;
    }
    const QDate date = QDate::fromJulianDay(epochDay + days);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return std::nullopt;
    const qint64 ms = rest / 1000;
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d",
                                     date.year(), date.month(), date.day(), int(ms / 3'600'000),
                                     int(ms / 60'000 % 60), int(ms / 1000 % 60), int(ms % 1000));
    return QByteArray(text, length);
}

} // namespace fl::datetimetext
