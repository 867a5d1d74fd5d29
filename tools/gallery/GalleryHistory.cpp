#include "Gallery.h"

#include "HistoryViewFixture.h"

#include "bank/BankConnection.h"
#include "historyview/HistoryScreen.h"

#include <QAbstractItemView>
#include <QDir>
#include <QTextStream>

void drawHistoryScreens(Gallery &gallery, bool fixtureBank)
{
    // A history of its own, never the user's: empty first, then a few dozen attempts.
    HistoryViewFixture history;
    const ScreenName screen = ScreenNames::History;
    gallery.screens().show(screen);
    gallery.save(screen, QStringLiteral("empty"));
    gallery.screens().unload(screen);

    const QString bank = QDir::current().absoluteFilePath(QString::fromLatin1(BankConnection::FileName));
    QString error;
    // The generated bank names no topics; the shipped one speaks for itself.
    if (fixtureBank && !HistoryViewFixture::addTopics(bank, 58, &error)) {
        QTextStream(stderr) << "topics: " << error << Qt::endl;
        gallery.markFailed();
        return;
    }
    const QDateTime first(QDate(2026, 1, 5), QTime(18, 30), Qt::UTC);
    QList<FinishedAttempt> attempts = HistoryViewFixture::generated(QStringLiteral("Ana Lima"), 36, bank, first, 7);
    QList<FinishedAttempt> other{HistoryViewFixture::attempt(QStringLiteral("Bo Chen"), 3, first.addDays(3), 64,
                                                             {2, 9, 17, 30}, bank, false)};
    if (!history.record(other) || !history.record(attempts)) {
        QTextStream(stderr) << "history: " << history.error() << Qt::endl;
        gallery.markFailed();
        return;
    }
    gallery.screens().show(screen);
    auto *window = gallery.screens().find<HistoryScreen>(screen);
    window->countOftenMissed();
    gallery.save(screen);

    // An older attempt chosen from the keyboard, with the focus on the table.
    auto *table = gallery.control<QAbstractItemView>(screen, QStringLiteral("attemptTable"));
    if (table) {
        table->setFocus();
        table->setCurrentIndex(table->model()->index(5, 0));
    }
    gallery.save(screen, QStringLiteral("older-attempt"));

    // A candidate whose attempt came from a bank without topics.
    window->chooseCandidate(QStringLiteral("Bo Chen"));
    window->countOftenMissed();
    gallery.save(screen, QStringLiteral("no-topics"));
    gallery.screens().unload(screen);
}
