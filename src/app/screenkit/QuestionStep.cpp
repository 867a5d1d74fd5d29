#include "app/screenkit/QuestionStep.h"

#include "bank/RecordView.h"

#include <QCoreApplication>

namespace QuestionStep {

bool step(RecordView &view, Direction direction, const Report &report)
{
    if (!view.hasCurrent())
        return false;
    const bool forward = direction == Direction::Next;
    const int target = view.position() + 1 + (forward ? 1 : -1);
    if (!(forward ? view.moveNext() : view.movePrevious())) {
        report(target);
        return false;
    }
    if (forward ? view.isAfterLast() : view.isBeforeFirst()) {
        // Back onto the question just left, whose row the view still holds: nothing to read or
        // store, but a failure would still be told rather than leave the view past the end.
        if (!(forward ? view.movePrevious() : view.moveNext())) {
            report(target - (forward ? 1 : -1));
            return false;
        }
    }
    return true;
}

QString unreadable(const RecordView &view)
{
    return QCoreApplication::translate("QuestionStep", "The question could not be read from the question bank.\n\n%1")
        .arg(view.lastError());
}

} // namespace QuestionStep
