#pragma once

#include <QDebug>
#include <QHashFunctions>
#include <QString>

#include <array>
#include <string_view>

// The name of one of the program's screens. Only ScreenNames makes them, so a screen can be
// shown, hidden or found only by a name that the program has; the text is the screen's
// objectName.
class ScreenName final
{
public:
    QString text() const { return QString::fromLatin1(m_text); }
    const char *latin1() const { return m_text; }

    friend constexpr bool operator==(ScreenName a, ScreenName b)
    {
        return std::string_view(a.m_text) == std::string_view(b.m_text);
    }
    friend size_t qHash(ScreenName name, size_t seed = 0) { return qHash(QLatin1String(name.m_text), seed); }
    friend QDebug operator<<(QDebug debug, ScreenName name) { return debug << name.m_text; }

private:
    friend struct ScreenNames;
    constexpr explicit ScreenName(const char *text)
        : m_text(text)
    {
    }

    const char *m_text;
};

// Every screen of the program, under the name it carries.
struct ScreenNames final
{
    static constexpr ScreenName MainWindow{"Form1"};
    static constexpr ScreenName Splash{"frmSplash"};
    static constexpr ScreenName Instructions{"Dialog"};

    static constexpr ScreenName ExamScreen1{"Form211"};
    static constexpr ScreenName ExamScreen2{"Form212"};
    static constexpr ScreenName ExamScreen3{"Form213"};
    static constexpr ScreenName AnswerView1{"Form5"};
    static constexpr ScreenName AnswerView2{"Form6"};
    static constexpr ScreenName AnswerView3{"Form7"};
    static constexpr ScreenName AnswerViewExhibit{"Form2"}; // opened by the answer views
    static constexpr ScreenName QuestionExhibit{"Form2C"};  // opened by every other question screen

    static constexpr ScreenName ScoreSheet{"Form3"};
    static constexpr ScreenName MissedReview1{"Form41"};
    static constexpr ScreenName MissedReview2{"Form42"};
    static constexpr ScreenName MissedReview3{"Form43"};

    static constexpr ScreenName StudyReview1{"Form11"};
    static constexpr ScreenName StudyReview2{"Form12"};
    static constexpr ScreenName StudyReview3{"Form13"};

    static constexpr ScreenName HelpNavigation{"Form31"};
    static constexpr ScreenName HelpCertification{"Form32"};
    static constexpr ScreenName HelpReadMe{"Form33"};
    static constexpr ScreenName HelpOrdering{"Form34"};
    static constexpr ScreenName About{"frmAbout"};

    static constexpr ScreenName History{"frmHistory"}; // a candidate's finished exams

    static constexpr std::array<ScreenName, 24> All{
        MainWindow,     Splash,         Instructions,
        ExamScreen1,    ExamScreen2,    ExamScreen3,
        AnswerView1,    AnswerView2,    AnswerView3,
        AnswerViewExhibit,              QuestionExhibit,
        ScoreSheet,     MissedReview1,  MissedReview2,  MissedReview3,
        StudyReview1,   StudyReview2,   StudyReview3,
        HelpNavigation, HelpCertification, HelpReadMe,  HelpOrdering,
        About,          History};
};

// Which screens show which exam.
struct ExamScreenNames final
{
    ScreenName examScreen;
    ScreenName answerView;
    ScreenName missedReview;
    ScreenName studyReview;

    // Exam 1, 2 or 3; any other number is a mistake in the program and ends the run.
    static const ExamScreenNames &of(int exam);
};
