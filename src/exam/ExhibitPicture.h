#pragma once

#include <QImage>
#include <QWidget>

// An exhibit viewer's picture area (Picture1): the picture at its natural size from the top-left
// corner, cut off at the area's edges, never scaled or scrolled. A picture that cannot be shown
// leaves a plain note in the corner instead: what went wrong, the path and why.
class ExhibitPicture final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExhibitPicture)

public:
    ExhibitPicture(QWidget *parent, const QRect &place);

    // Reads the part of the picture that the area shows; only that corner is decoded where the
    // format allows it. False, with the note, when the picture cannot be shown.
    bool load(const QString &path);

    const QImage &image() const { return m_image; }
    QString note() const { return m_note; }

    static QString failureTitle();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool fail(const QString &path, const QString &reason);

    QImage m_image;
    QString m_note;
};
