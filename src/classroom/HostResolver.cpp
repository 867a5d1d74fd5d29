/*
 * Looks up host names on a short-lived thread, one name after another, stopping at the first
 * failure, and reports the result through `resolved` or `failed` on the object's own thread. A
 * shared `Lookup` carries the names, the addresses and the error between the two threads.
 * `m_current` marks the lookup whose answer is still wanted, so `cancel` or a newer `resolve`
 * makes an older thread's result be dropped. `needsLookup` tells callers which hosts need no
 * lookup at all.
 */
#include "HostResolver.h"

#include <QThread>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

struct HostResolver::Lookup
{
    QStringList names;
    QStringList addresses;
    QString error;
};

namespace {

// The first address the name service gives, as text, or the service's reason.
bool lookUp(const QString &name, QString *address, QString *error)
{
    addrinfo hints{};
    // Either IPv4 or IPv6 is accepted, and only the first entry returned is used.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int status = getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found);
    if (status != 0 || !found) {
        *error = QStringLiteral("could not look up the host name \"%1\": %2")
                     .arg(name, QString::fromLocal8Bit(gai_strerror(status)));
        return false;
    }
    char text[INET6_ADDRSTRLEN] = {};
    const void *raw = found->ai_family == AF_INET6
                          ? static_cast<const void *>(&reinterpret_cast<sockaddr_in6 *>(found->ai_addr)->sin6_addr)
                          : static_cast<const void *>(&reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr);
    const bool written = inet_ntop(found->ai_family, raw, text, sizeof text) != nullptr;
    freeaddrinfo(found);
    if (!written) {
        *error = QStringLiteral("could not write the address of \"%1\"").arg(name);
        return false;
    }
    *address = QString::fromLatin1(text);
    return true;
}

} // namespace

HostResolver::HostResolver(QObject *parent)
    : QObject(parent)
{
}

HostResolver::~HostResolver() = default;

bool HostResolver::needsLookup(const QString &host)
{
    // Empty hosts need no lookup, and neither do hosts starting with '/' or '@', which libpq reads
    // as local socket locations.
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@')))
        return false;
    const QByteArray text = host.toLatin1();
    unsigned char buffer[sizeof(in6_addr)];
    // Literal IPv4 or IPv6 addresses also need no lookup, and the buffer is sized for IPv6 so it
    // fits both.
    return inet_pton(AF_INET, text.constData(), buffer) != 1 && inet_pton(AF_INET6, text.constData(), buffer) != 1;
}

void HostResolver::cancel()
{
    // Only the answer is dropped: a running thread goes on to its end, and its result is then
    // ignored.
    m_current.reset();
}

void HostResolver::resolve(const QStringList &names)
{
    auto lookup = std::make_shared<Lookup>();
    lookup->names = names;
    m_current = lookup;
    // The thread holds its own share of `Lookup`, so the data outlives a `cancel` or a newer
    // `resolve`.
    QThread *thread = QThread::create([lookup] {
        for (const QString &name : std::as_const(lookup->names)) {
            QString address;
            // Addresses found before a failure are discarded, because only the error is emitted.
            if (!lookUp(name, &address, &lookup->error))
                return;
            lookup->addresses << address;
        }
    });
    // The thread's end is told here on the program's thread; a lookup replaced meanwhile is dropped.
    connect(thread, &QThread::finished, this, [this, lookup] {
        if (m_current != lookup)
            return;
        m_current.reset();
        if (lookup->error.isEmpty())
            emit resolved(lookup->addresses);
        else
            emit failed(lookup->error);
    });
    // The thread object deletes itself once it has finished.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
