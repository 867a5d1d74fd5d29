#pragma once

#include <QLabel>

// A label the candidate presses like a button: with a click, or with Space or Enter once Tab
// has brought the focus to it. Assistive technology sees a button named by the label's text.
class ClickableLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClickableLabel)

public:
    ClickableLabel(const QString &text, QWidget *parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
