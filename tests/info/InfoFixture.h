#pragma once

#include "ScreenProbe.h"
#include "ScriptedPrompts.h"

#include "app/screenkit/Screen.h"
#include "app/shell/Shell.h"
#include "app/shell/ShellScreens.h"
#include "info/InfoScreens.h"

#include <QProcess>
#include <QTest>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include <memory>

// The main window and the information screens over a settings file of the test's own, with the
// browser and the program starter recorded.
class InfoFixture final
{
public:
    InfoFixture()
    {
        InfoServices services;
        services.settingsFile = m_folder.filePath(QStringLiteral("quorvane.ini"));
        services.openUrl = [this](const QUrl &url) {
            opened << url;
            return browserWorks;
        };
        services.startProgram = [this](const QString &program) {
            started << program;
            return QProcess::startDetached(program, {});
        };
        registerShellScreens(m_shell.screens());
        registerInfoScreens(m_shell.screens(), services);
        m_shell.start();
    }

    // Writes the settings file with these lines.
    void setSettings(const QStringList &lines)
    {
        QFile file(m_folder.filePath(QStringLiteral("quorvane.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream(&file) << lines.join(u'\n') << '\n';
    }

    QString folder() const { return m_folder.path(); }
    ScriptedPrompts &prompts() { return m_prompts; }
    ScreenRegistry &screens() { return m_shell.screens(); }

    QWidget *window(ScreenName screen) const
    {
        Screen *s = m_shell.screens().find(screen);
        return s ? s->window() : nullptr;
    }
    // The control; one that is missing fails the test (see ScreenProbe).
    template<typename T>
    T *control(ScreenName screen, const QString &name,
               const std::source_location &where = std::source_location::current()) const
    {
        return m_probe.control<T>(window(screen), screen, name, where);
    }

    bool browserWorks = true;
    QList<QUrl> opened;
    QStringList started;

private:
    QTemporaryDir m_folder;
    ScriptedPrompts m_prompts;
    mutable Shell m_shell{m_prompts};
    mutable ScreenProbe m_probe;
};
