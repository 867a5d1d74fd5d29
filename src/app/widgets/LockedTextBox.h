#pragma once

#include <QPlainTextEdit>

// A question screen's text box: its text can be selected and copied but never edited.
// At a fractional desktop scale (150 %) the text area and the scroll bar round outwards over
// the box's right and bottom frame lines; the box then draws its frame once more on top.
class LockedTextBox final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LockedTextBox)

public:
    explicit LockedTextBox(QWidget *parent);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepFrameOnTop();

    class FrameOnTop;
    FrameOnTop *m_frameOnTop = nullptr;
};
