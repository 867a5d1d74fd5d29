/*
 * Formats a signed number of seconds as hours, minutes and seconds, each at least two digits and
 * split by floor division.
 */
#include "app/screenkit/ClockText.h"

namespace {

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

QString twoDigits(qint64 n)
{
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(2, u'0');
    return n < 0 ? u'-' + digits : digits;
}

} // namespace

QString ClockText(qint64 seconds)
{
    // For example, 5399 gives h=1, m=29, s=59, so "01:29:59"; -1 gives h=-1, m=59, s=59, so
    // "-01:59:59".
    const qint64 h = floorDiv(seconds, 3600);
    const qint64 m = floorDiv(seconds - 3600 * h, 60);
    const qint64 s = seconds - 60 * m - 3600 * h;
    return twoDigits(h) + u':' + twoDigits(m) + u':' + twoDigits(s);
}
