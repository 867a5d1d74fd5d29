#pragma once

#include <QString>

// Seconds as hours, minutes and seconds of at least two digits each, joined by ':'.
// The parts come from divisions rounded towards minus infinity.
QString ClockText(qint64 seconds);
