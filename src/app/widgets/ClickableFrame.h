#pragma once

#include <QFrame>

// A frame that reports clicks on itself, not on the controls inside it.
class ClickableFrame final : public QFrame
{
    Q_OBJECT

public:
    using QFrame::QFrame;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
