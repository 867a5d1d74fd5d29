#pragma once

#include <QPushButton>

// "E x h i b i t" (Picture1), on every screen that shows a question. A question has an exhibit
// exactly when its diagram1 text is not empty; the button is shown only then.
class ExhibitButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExhibitButton)

public:
    ExhibitButton(QWidget *parent, const QRect &place);

    static bool hasExhibit(const QString &diagram1) { return !diagram1.isEmpty(); }
    // The exhibit rule: visible exactly when the question has an exhibit.
    void follow(const QString &diagram1) { setVisible(hasExhibit(diagram1)); }
};
