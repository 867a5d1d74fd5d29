// The classroom module: the seat of a training room, loaded only where a class server is set.
#include "AttemptSender.h"
#include "ClassSeat.h"

#include <QObject>

namespace {

class SenderSeat final : public ClassSeat
{
public:
    SenderSeat(AttemptOutbox &outbox, const QString &server, std::function<void(const QString &)> tell)
        : m_sender(outbox, server)
    {
        QObject::connect(&m_sender, &AttemptSender::notice, &m_sender, std::move(tell));
    }

    void start() override { m_sender.start(); }
    void attemptRecorded() override { m_sender.attemptRecorded(); }

private:
    AttemptSender m_sender;
};

} // namespace

extern "C" Q_DECL_EXPORT ClassSeat *quorvaneMakeClassSeat(AttemptOutbox &outbox, const QString &server,
                                                          std::function<void(const QString &)> tell)
{
    return new SenderSeat(outbox, server, std::move(tell));
}
