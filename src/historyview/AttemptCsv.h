#pragma once

#include "history/FinishedAttempt.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The attempts as comma-separated values for a spreadsheet: UTF-8, a header line, lines ended
// by CR LF and fields quoted where they hold a comma, a quote or a line break. Times are
// ISO 8601 in UTC, as the history keeps them.
class AttemptCsv final
{
public:
    // One line per attempt.
    static QByteArray attempts(const QList<FinishedAttempt> &attempts);
    // One line per question of every attempt, in the attempts' order and then the exam's.
    static QByteArray questions(const QList<FinishedAttempt> &attempts);

    // One field, quoted where it must be.
    static QString field(const QString &value);
    // The answers ticked, by number, separated by spaces ("2 4"); empty for none.
    static QString ticked(const std::array<bool, 4> &marks);
};
