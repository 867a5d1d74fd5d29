#include "StoreAttemptSource.h"

#include <QFileInfo>

namespace {

void clear(QString *error)
{
    if (error)
        error->clear();
}

} // namespace

StoreAttemptSource::StoreAttemptSource(const QString &path)
    : m_store(path)
{
}

bool StoreAttemptSource::exists() const
{
    return QFileInfo::exists(m_store.path());
}

QStringList StoreAttemptSource::candidates(QString *error)
{
    clear(error);
    if (!m_store.isOpen() && !exists())
        return {};
    return m_store.candidates(error);
}

QList<FinishedAttempt> StoreAttemptSource::attempts(const QString &candidate, QString *error)
{
    clear(error);
    if (!m_store.isOpen() && !exists())
        return {};
    return m_store.attempts(candidate, error);
}

QList<AttemptQuestion> StoreAttemptSource::attemptQuestions(const QUuid &attempt, QString *error)
{
    clear(error);
    if (!m_store.isOpen() && !exists())
        return {};
    return m_store.attemptQuestions(attempt, error);
}

bool StoreAttemptSource::clearCandidate(const QString &candidate, QString *error)
{
    clear(error);
    if (!m_store.isOpen() && !exists())
        return true;
    return m_store.clearCandidate(candidate, error);
}

QString StoreAttemptSource::revision() const
{
    // The write-ahead log takes new attempts before the file itself does.
    QString stamp;
    for (const QString &file : {m_store.path(), m_store.path() + QStringLiteral("-wal")}) {
        const QFileInfo info(file);
        stamp += info.exists() ? QStringLiteral("%1:%2;").arg(info.lastModified().toMSecsSinceEpoch()).arg(info.size())
                               : QStringLiteral("-;");
    }
    return stamp;
}
