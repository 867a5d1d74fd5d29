#pragma once

#include <QString>

// A file written under a temporary name beside its target and renamed over it only once it is
// complete, so readers see the old file or the new one, never half of one. Until then the
// destructor removes whatever was written (and an engine journal left beside it).
class PendingFile final
{
    Q_DISABLE_COPY_MOVE(PendingFile)

public:
    // Reserves an unused name in the target's folder; nothing is created yet.
    explicit PendingFile(const QString &target);
    ~PendingFile();

    QString path() const { return m_path; }
    QString target() const { return m_target; }

    // Atomically replaces the target with the written file.
    bool commit(QString *error);

private:
    void discard();

    QString m_target;
    QString m_path;
    bool m_committed = false;
};
