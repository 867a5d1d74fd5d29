#pragma once

#include <QCheckBox>

// A check box that shows a stored mark: the candidate can neither click nor key it to change.
class MarkBox final : public QCheckBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarkBox)

public:
    explicit MarkBox(QWidget *parent);

protected:
    bool hitButton(const QPoint &) const override { return false; }
};
