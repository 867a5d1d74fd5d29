#pragma once

#include <QLabel>
#include <QUrl>

// A web link the candidate can follow: link colour, underlined, a pointing hand; it takes the
// focus with Tab and opens with Enter, Space or a click.
class LinkLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkLabel)

public:
    LinkLabel(const QString &text, const QUrl &target, QWidget *parent);

    QUrl target() const { return m_target; }

signals:
    void activated(const QUrl &target);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void keepUnderlined();

    QUrl m_target;
};
