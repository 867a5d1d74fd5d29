#pragma once

#include <QCheckBox>

// A check box that shows a stored Yes/No mark and takes no change from the candidate: a click or
// the space bar leaves it as it is. Only the program (a record view's binding) sets it.
class MarkBox final : public QCheckBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarkBox)

public:
    MarkBox(QWidget *parent, const QString &name, const QRect &place);

protected:
    void nextCheckState() override {}
};
