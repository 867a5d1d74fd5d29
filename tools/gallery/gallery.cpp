// Draws each screen, in the states worth seeing, into one PNG each:
//   quorvane-gallery OUTPUT_FOLDER [BANK_FOLDER]
// Without a bank folder the screens show a generated fixture bank.
#include "FixtureBank.h"
#include "ScriptedPrompts.h"

#include "app/Look.h"
#include "app/Screen.h"
#include "app/Shell.h"
#include "exam/ExamScreen.h"
#include "exam/ScreenClock.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>

#include <memory>

namespace {

class Gallery final
{
public:
    Gallery(Shell &shell, const QString &output) : m_shell(shell), m_output(output) {}

    void save(const QString &screen, const QString &state = QString())
    {
        QWidget *window = m_shell.screens().find(screen)->window();
        // Offscreen "maximized" windows take the platform's small default screen.
        if (window->windowState() & Qt::WindowMaximized) {
            window->setWindowState(Qt::WindowNoState);
            window->resize(1024, 768);
        }
        QCoreApplication::processEvents();
        const QString file = QDir(m_output).filePath(screen + (state.isEmpty() ? QString() : u'-' + state) + ".png");
        if (!window->grab().save(file))
            QTextStream(stderr) << "could not write " << file << Qt::endl;
        else
            QTextStream(stdout) << file << Qt::endl;
    }

    template<typename T>
    T *control(const QString &screen, const QString &name)
    {
        return m_shell.screens().find(screen)->window()->findChild<T *>(name);
    }

private:
    Shell &m_shell;
    QString m_output;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Look::installFontSubstitutes();
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        QTextStream(stderr) << "usage: quorvane-gallery OUTPUT_FOLDER [BANK_FOLDER]" << Qt::endl;
        return 2;
    }
    const QString output = QDir(args.at(1)).absolutePath();
    if (!QDir().mkpath(output)) {
        QTextStream(stderr) << "cannot make " << output << Qt::endl;
        return 1;
    }

    std::unique_ptr<FixtureBank> fixture;
    if (args.size() == 3) {
        QDir::setCurrent(args.at(2));
    } else {
        if (qEnvironmentVariableIsEmpty("QUORVANE_BANK_PASSWORD"))
            qputenv("QUORVANE_BANK_PASSWORD", "gallery-fixture");
        fixture = std::make_unique<FixtureBank>(58, QVector<int>{3, 7});
        if (!fixture->isValid()) {
            QTextStream(stderr) << fixture->error() << Qt::endl;
            return 1;
        }
        QDir::setCurrent(fixture->folder());
    }

    ScriptedPrompts prompts;
    Shell shell(prompts);
    Gallery gallery(shell, output);
    ScreenRegistry &screens = shell.screens();

    shell.start();
    gallery.save(QStringLiteral("Form1"));

    shell.values().ExamSelector = 1;
    screens.show(QStringLiteral("frmSplash"));
    gallery.save(QStringLiteral("frmSplash"));
    screens.show(QStringLiteral("Dialog"));
    gallery.save(QStringLiteral("Dialog"));

    for (int exam = 1; exam <= 3; ++exam) {
        const QString name = QStringLiteral("Form21%1").arg(exam);
        shell.values().ExamSelector = exam;
        screens.show(name);
        auto *screen = screens.find<ExamScreen>(name);
        screen->clock()->tick();
        gallery.save(name);
        if (exam == 1) {
            // Ticks on a question without an exhibit, with the countdown paused later on.
            screen->nextQuestion();
            gallery.control<QCheckBox>(name, QStringLiteral("Check2"))->setChecked(true);
            gallery.control<QCheckBox>(name, QStringLiteral("Check4"))->setChecked(true);
            for (int i = 0; i < 1799; ++i)
                screen->clock()->tick();
            screen->togglePause();
            gallery.save(name, QStringLiteral("ticked-paused"));
            gallery.control<QCheckBox>(name, QStringLiteral("Check2"))->setChecked(false);
            gallery.control<QCheckBox>(name, QStringLiteral("Check4"))->setChecked(false);
        }
    }
    screens.find<ExamScreen>(QStringLiteral("Form211"))->showAnswer();
    gallery.save(QStringLiteral("Form5"));
    screens.find<ExamScreen>(QStringLiteral("Form211"))->endExam();
    gallery.save(QStringLiteral("Form3"));
    return 0;
}
