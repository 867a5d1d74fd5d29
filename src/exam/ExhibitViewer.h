#pragma once

#include "app/Screen.h"

class ExhibitPicture;

// Form2 (opened by the answer views) and Form2C (opened by the other question screens): the
// exhibit picture of the question last asked for it, loaded afresh at each opening and again
// when it is brought forward for another picture. Return goes back by the program-wide
// selectors and unloads the viewer.
class ExhibitViewer final : public Screen
{
    Q_OBJECT

public:
    enum class Kind { FromAnswerView, FromOthers };

    ExhibitViewer(Kind kind, ScreenContext &context);

    void returnToOpener();
    ExhibitPicture *picture() const { return m_picture; }

    static ScreenName nameOf(Kind kind);

protected:
    QWidget *buildWindow() override;
    void load() override;
    // A viewer left open shows the picture it is brought forward for, not the one it opened with.
    void activate() override;
    // The close box returns as Return does; without the routing the opener would stay hidden.
    bool closeRequested() override;
    void unloading() override;

private:
    void showPicture(const QString &path);

    Kind m_kind;
    ExhibitPicture *m_picture = nullptr;
    QString m_shownPath;
};
