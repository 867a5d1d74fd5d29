/*
 * Runs a private CUPS scheduler for tests, with every file it uses kept under the object's own
 * directory. start checks that the scheduler and PDF driver exist, writes the two configuration
 * files, points libcups at the private socket through the environment, launches cupsd and polls
 * lpstat until it reports itself running. makeDefaultQueue then adds a PDF queue that prints to a
 * file and makes it the default, and queueIsEmpty asks whether jobs are still pending. stop, also
 * called by the destructor, ends the scheduler, and run is the shared way every CUPS tool is
 * invoked.
 */
#include "PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

constexpr const char *Scheduler = "/usr/sbin/cupsd";
constexpr const char *PdfDriver = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// Only a failed open or a negative write result counts as failure; the error then names the path
// followed by Qt's reason.
bool writeFile(const QString &path, const QString &text, QString *error)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0)
        return true;
    *error = path + QStringLiteral(": ") + file.errorString();
    return false;
}

} // namespace

PrivateCups::~PrivateCups()
{
    stop();
}

bool PrivateCups::writeConfiguration(QString *error)
{
    const QDir root(m_dir.path());
    // Every directory the configuration names is made before the files that name it; mkpath also
    // succeeds when a directory already exists.
    for (const char *sub : {"spool", "cache", "state", "log", "tmp", "home", "out", "ppd"}) {
        if (!root.mkpath(QString::fromLatin1(sub))) {
            *error = QStringLiteral("cannot make %1").arg(root.filePath(QString::fromLatin1(sub)));
            return false;
        }
    }
    const QString at = m_dir.path();
    // The scheduler listens only on a socket inside the directory, with browsing and the web
    // interface off.
    const QString scheduler = QStringLiteral("Listen %1/cups.sock\n"
                                             "LogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                             "</Policy>\n")
                                  .arg(at);
    const QString files = QStringLiteral("ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                                         "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\nPrintcap %1/printcap\nFileDevice Yes\n")
                              .arg(at);
    return writeFile(root.filePath(QStringLiteral("cupsd.conf")), scheduler, error)
           && writeFile(root.filePath(QStringLiteral("cups-files.conf")), files, error);
}

bool PrivateCups::start(QString *error)
{
    if (!QFile::exists(QString::fromLatin1(Scheduler)) || !QFile::exists(QString::fromLatin1(PdfDriver))) {
        *error = QStringLiteral("CUPS or its PDF driver is not installed");
        return false;
    }
    if (!m_dir.isValid() || !writeConfiguration(error))
        return false;
    // libcups reads these once, at its first use in the process: set them before any printing.
    qputenv("CUPS_SERVER", m_dir.filePath(QStringLiteral("cups.sock")).toLocal8Bit());
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toLocal8Bit());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    // Merged channels let the scheduler's own messages be read into the error if it never answers.
    m_scheduler.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground, so this QProcess is the scheduler itself and stop can
    // end it.
    m_scheduler.start(QString::fromLatin1(Scheduler),
                      {QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("cupsd.conf")),
                       QStringLiteral("-s"), m_dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_scheduler.waitForStarted()) {
        *error = m_scheduler.errorString();
        return false;
    }
    // The scheduler takes a moment to open its socket; ask until it answers.
    QDeadlineTimer deadline(15000);
    QString status;
    while (!deadline.hasExpired()) {
        if (run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &status) && status.contains(QStringLiteral("is running")))
            return true;
        // A scheduler that has already exited will never answer, so polling stops at once instead
        // of running out the 15 seconds.
        if (m_scheduler.state() != QProcess::Running)
            break;
        QThread::msleep(50);
    }
    *error = QStringLiteral("the test's CUPS scheduler did not come up: ") + QString::fromLocal8Bit(m_scheduler.readAll());
    return false;
}

void PrivateCups::stop()
{
    if (m_scheduler.state() == QProcess::NotRunning)
        return;
    // A polite terminate first, and a kill only if the scheduler outlasts ten seconds.
    m_scheduler.terminate();
    if (!m_scheduler.waitForFinished(10000)) {
        m_scheduler.kill();
        m_scheduler.waitForFinished();
    }
}

bool PrivateCups::run(const QString &tool, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    // A tool that times out still hands back whatever it printed, but counts as failed; output may
    // be null.
    const bool finished = process.waitForFinished(30000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PrivateCups::makeDefaultQueue(QString *error)
{
    // An earlier print's file is removed, so the file afterwards holds only what this queue
    // prints.
    QFile::remove(outputFile());
    const QString queue = QString::fromLatin1(Queue);
    QString output;
    // The second lpadmin runs only if the first succeeded; on failure the error is the output of
    // whichever call ran last.
    if (run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                        QStringLiteral("file://") + outputFile(), QStringLiteral("-P"),
                                        QString::fromLatin1(PdfDriver)},
            &output)
        && run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue}, &output))
        return true;
    *error = output;
    return false;
}

bool PrivateCups::queueIsEmpty()
{
    QString jobs;
    // lpstat -o lists pending jobs, so blank output means none; if lpstat itself fails, the queue
    // counts as not empty.
    return run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &jobs) && jobs.trimmed().isEmpty();
}
