#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own: its configuration, spool and socket in a temporary
// folder, reached through CUPS_SERVER, with one PDF queue whose pages land in a file there.
// The machine's own printers and settings are never read or touched.
class PrivateCups final
{
    Q_DISABLE_COPY_MOVE(PrivateCups)

public:
    static constexpr const char *Queue = "orvexpdf";

    PrivateCups() = default;
    ~PrivateCups();

    // Points this process (and the tools it runs) at the private scheduler and starts it.
    bool start(QString *error);
    void stop();

    // (Re)makes the queue, enabled, accepting jobs and the default; removes earlier output.
    bool makeDefaultQueue(QString *error);
    // Runs one of the CUPS tools against the private scheduler.
    bool run(const QString &tool, const QStringList &arguments, QString *output = nullptr);
    // True once no job is left.
    bool queueIsEmpty();

    QString outputFile() const { return m_dir.filePath(QStringLiteral("out/page.pdf")); }
    QString folder() const { return m_dir.path(); }

private:
    bool writeConfiguration(QString *error);

    QTemporaryDir m_dir;
    QProcess m_scheduler;
};
