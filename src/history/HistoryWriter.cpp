#include "HistoryWriter.h"

#include "HistoryStore.h"

#include <QCoreApplication>

HistoryWriter::HistoryWriter(QString historyFile, QObject *parent)
    : QObject(parent)
    , m_path(std::move(historyFile))
    , m_writing(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("history writer"));
    m_writing->moveToThread(&m_thread);
}

HistoryWriter::~HistoryWriter()
{
    waitForWrites();
    m_thread.quit();
    m_thread.wait();
}

void HistoryWriter::record(const FinishedAttempt &attempt)
{
    // Started by the first attempt, so that a run that records nothing never pays for the thread.
    if (!m_thread.isRunning())
        m_thread.start();
    QMetaObject::invokeMethod(m_writing.get(), [this, attempt] {
        if (!m_store)
            m_store = std::make_unique<HistoryStore>(m_path);
        FinishedAttempt written = attempt; // given its UUID by the store
        QString reason;
        const bool stored = m_store->record(written, &reason);
        // Dropped if the writer is gone by then: the attempt is in the file all the same.
        QMetaObject::invokeMethod(this, [this, written, stored, reason] {
            if (stored)
                emit recorded(written);
            else
                emit failed(written, reason);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void HistoryWriter::finish()
{
    waitForWrites();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// The writes run in the order given, so an empty one queued behind them returns after the last.
void HistoryWriter::waitForWrites()
{
    if (!m_thread.isRunning())
        return; // nothing was ever handed over
    QMetaObject::invokeMethod(m_writing.get(), [] {}, Qt::BlockingQueuedConnection);
}
