/*
 * Builds history data for the view tests. For its lifetime the fixture points XDG_DATA_HOME at its
 * own temporary folder, and path() hands back HistoryStore::defaultPath. attempt() makes one
 * 58-question attempt from a set of missed question numbers, and generated() strings such attempts
 * into a series. record() stores a list of attempts, and addTopics() gives a bank topic tables
 * whose question ids match those attempts.
 */
#include "HistoryViewFixture.h"

#include "history/HistoryStore.h"

#include "bank/BankConnection.h"
#include "bank/QuestionTopics.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Every fixture attempt has this many questions, numbered 1 to 58 with ids 101 to 158.
constexpr int Questions = 58;

// The result is rounded down to a mark out of 1000. One miss gives 982; seventeen misses give 706,
// which still passes 700; eighteen give 689.
int scoreOf(int missed)
{
    return int(std::floor(1000.0 * (Questions - missed) / Questions));
}

} // namespace

HistoryViewFixture::HistoryViewFixture()
    : m_previous(qgetenv("XDG_DATA_HOME")), m_hadPrevious(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
}

HistoryViewFixture::~HistoryViewFixture()
{
    // m_hadPrevious tells a variable set to empty apart from an unset one, so either state is
    // restored as it was.
    if (m_hadPrevious)
        qputenv("XDG_DATA_HOME", m_previous);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString HistoryViewFixture::path() const
{
    return HistoryStore::defaultPath();
}

bool HistoryViewFixture::record(QList<FinishedAttempt> &attempts)
{
    HistoryStore store(path());
    // Recording stops at the first failure, with its reason in m_error. Attempts stored before it
    // stay stored, and each of them gets its id through the reference.
    for (FinishedAttempt &attempt : attempts) {
        if (!store.record(attempt, &m_error))
            return false;
    }
    return true;
}

QList<QPair<QString, QString>> HistoryViewFixture::topics()
{
    return {{QStringLiteral("net"), QStringLiteral("Networks")},
            {QStringLiteral("sec"), QStringLiteral("Security")},
            {QStringLiteral("srv"), QStringLiteral("Servers")}};
}

QString HistoryViewFixture::topicOf(int number)
{
    const QList<QPair<QString, QString>> all = topics();
    // Topics cycle by question number: 1 is net, 2 is sec, 3 is srv, and 4 is net again.
    return all.at((number - 1) % all.size()).first;
}

bool HistoryViewFixture::addTopics(const QString &bank, int questions, QString *error)
{
    auto connection = BankConnection::open(BankConnection::Access::ReadWrite, error, bank);
    if (!connection || !connection->execute(QStringLiteral("BEGIN"), error) || !QuestionTopics::createTables(*connection, error))
        return false;
    int position = 0;
    for (const auto &[id, title] : topics()) {
        if (!QuestionTopics::insertTopic(*connection, {id, title}, ++position, error))
            return false;
    }
    // Ids 101 upward get the same topics in all three exams, matching the questions attempt()
    // builds.
    for (int exam = 1; exam <= 3; ++exam) {
        for (int n = 1; n <= questions; ++n) {
            if (!QuestionTopics::insertQuestionTopic(*connection, exam, 100 + n, topicOf(n), error))
                return false;
        }
    }
    return connection->execute(QStringLiteral("COMMIT"), error);
}

FinishedAttempt HistoryViewFixture::attempt(const QString &candidate, int exam, const QDateTime &ended, int minutes,
                                            const QSet<int> &missed, const QString &bank, bool withTopics)
{
    FinishedAttempt a;
    a.candidate = candidate;
    a.exam = exam;
    a.bank = bank;
    a.endedAt = ended.toUTC();
    a.startedAt = a.endedAt.addSecs(-60LL * minutes);
    a.minutesUsed = minutes;
    a.score = scoreOf(int(missed.size()));
    a.passMark = 700;
    a.passed = a.score >= a.passMark;
    a.ending = minutes >= 90 ? AttemptEnding::TimeOut : AttemptEnding::EndExam;
    for (int n = 1; n <= Questions; ++n) {
        AttemptQuestion q;
        q.id = 100 + n;
        q.topic = withTopics ? topicOf(n) : QString();
        q.right = !missed.contains(n);
        q.ticked = {false, false, false, false};
        // The fixture banks' key: answer ((n - 1) % 4) + 1.
        q.ticked[q.right ? std::size_t((n - 1) % 4) : 3] = true;
        if (!q.right && (n - 1) % 4 == 3)
            q.ticked[0] = true;
        a.questions.append(q);
    }
    return a;
}

QList<FinishedAttempt> HistoryViewFixture::generated(const QString &candidate, int count, const QString &bank,
                                                     const QDateTime &first, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<FinishedAttempt> attempts;
    QDateTime when = first;
    for (int i = 0; i < count; ++i) {
        const int exam = 1 + i % 3;
        // From about 25 missed towards 5, with scatter; servers stay the weakest topic.
        const double trend = 25.0 - 20.0 * i / std::max(1, count - 1);
        const int target = std::clamp(int(std::lround(trend + random.bounded(9) - 4)), 0, Questions);
        QSet<int> missed;
        while (int(missed.size()) < target) {
            const int n = 1 + int(random.bounded(Questions));
            // A drawn srv question is always kept, and any other only one time in three, so srv
            // questions are missed far more often.
            if (topicOf(n) == QLatin1String("srv") || random.bounded(3) == 0)
                missed.insert(n);
        }
        // This gives 40 to 94 minutes, capped at 90, and attempt() treats 90 as a time-out.
        const int minutes = std::min(90, 40 + int(random.bounded(55)));
        attempts.append(attempt(candidate, exam, when, minutes, missed, bank));
        when = when.addSecs(3600LL * (20 + random.bounded(80)));
    }
    return attempts;
}
