#pragma once

#include "history/FinishedAttempt.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// Attempts and history files made on the spot for the history's tests.
namespace HistoryFixture {

// An attempt of `questions` questions that ended at `end`, with ticks, topics and verdicts of
// every kind, the topic left out of every third question.
FinishedAttempt makeAttempt(const QString &candidate, int exam, const QDateTime &end, int questions = 58);
QDateTime at(const char *isoText);

QByteArray fileDigest(const QString &path);
// Runs statements on the file through a connection of the test's own; false after the first
// that fails, with a warning that names it.
bool runSql(const QString &path, const QStringList &statements);
// The first column of the first row, or an invalid value where the statement fails.
QVariant queryValue(const QString &path, const QString &sql);

} // namespace HistoryFixture
