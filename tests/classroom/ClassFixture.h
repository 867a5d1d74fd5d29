#pragma once

#include "history/FinishedAttempt.h"

#include <QString>

// Attempts made to order for the class server's tests: `rights` lists, per question, whether it
// was answered right; topics cycle through `topics` (an empty entry: no topic).
namespace ClassFixture {

FinishedAttempt attempt(const QString &candidate, int exam, int score, const QList<bool> &rights = {true, false},
                        const QStringList &topics = {QStringLiteral("net"), QStringLiteral("")}, int minutesAfter = 0);
// The same attempt every time for the same name, so separate processes agree on their UUIDs.
QUuid namedId(const QString &name);

} // namespace ClassFixture
