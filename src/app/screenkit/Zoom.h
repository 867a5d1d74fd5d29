#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class ScreenRegistry;

// How large the screens are drawn, from 100 % (the screens as designed) to 200 %, changed with
// Ctrl+Plus, Ctrl+Minus and Ctrl+0 on any screen. The publisher's settings file gives the
// starting size; the candidate's own choice is remembered for the next run and wins.
class Zoom final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Zoom)

public:
    static constexpr int Smallest = 100;
    static constexpr int Largest = 200;
    static constexpr int Step = 25;

    // `shippedFile`: the settings file beside the programs ([look] zoom=).
    // `rememberedFile`: the candidate's own settings; empty: nothing is remembered.
    Zoom(ScreenRegistry &screens, const QString &shippedFile, const QString &rememberedFile,
         QObject *parent = nullptr);

    int percent() const { return m_percent; }
    // Every loaded screen is redrawn at once; the choice is remembered.
    void setPercent(int percent);
    void zoomIn() { setPercent(m_percent + Step); }
    void zoomOut() { setPercent(m_percent - Step); }
    void reset() { setPercent(Smallest); }

    // The candidate's own settings file of the running user.
    static QString defaultRememberedFile();
    // A value from a settings file, made valid: none or nonsense gives 100.
    static int sanitized(const QVariant &value);

signals:
    void changed(int percent);

private:
    void adopt(QWidget *window);

    ScreenRegistry &m_screens;
    QString m_rememberedFile;
    int m_percent = Smallest;
};
