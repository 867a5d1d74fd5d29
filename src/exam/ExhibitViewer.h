#pragma once

#include "app/screenkit/Screen.h"

class ExhibitPicture;

// Form2 (opened by the answer views) and Form2C (opened by the other question screens): the
// exhibit picture its opener asked for, loaded afresh at each opening and again when the same
// opener asks for another picture. Return goes back to that opener and unloads the viewer.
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
    // The close box returns as Return does; otherwise the opener would stay hidden.
    bool closeRequested() override;
    void unloading() override;

private:
    QString requestedPath();
    void showPicture(const QString &path);

    Kind m_kind;
    ExhibitPicture *m_picture = nullptr;
    QString m_shownPath;
};
