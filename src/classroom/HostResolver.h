#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

// Looks host names up on a short-lived thread of its own, because the lookup inside libpq's
// PQconnectStart blocks the caller for as long as the name service takes. The connection then
// gets the numbers as `hostaddr` and keeps the names as `host` (for ~/.pgpass and the server's
// certificate).
class HostResolver final : public QObject
{
    Q_OBJECT

public:
    explicit HostResolver(QObject *parent = nullptr);
    ~HostResolver() override;

    // One numeric address per name, in order; either signal follows, never within this call.
    // A lookup still running is forgotten: its thread ends on its own and its answer is dropped.
    void resolve(const QStringList &names);
    // Drops the answer of a lookup still running.
    void cancel();

    // True where libpq would look the name up: not empty, not a socket folder, not a number.
    static bool needsLookup(const QString &host);

signals:
    void resolved(const QStringList &addresses);
    void failed(const QString &reason);

private:
    struct Lookup;
    std::shared_ptr<Lookup> m_current;
};
