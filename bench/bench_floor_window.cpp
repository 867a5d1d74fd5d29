// The floor for start-up: a bare Qt Widgets window with the main window's three menus, maximized.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quorvane"));
    const QList<QPair<QString, QStringList>> menus = {
        {"&File", {"&View Exam #1", "V&iew Exam #2", "Vi&ew Exam #3", "&Exit"}},
        {"&Exam", {"ORVEX &Exam #1", "ORVEX E&xam #2", "ORVEX Ex&am #3"}},
        {"&Help", {"&Navigation", "&Certification", "&Read Me", "&Ordering", "&About "}},
    };
    for (const auto &[title, items] : menus) {
        QMenu *menu = window.menuBar()->addMenu(title);
        for (const QString &item : items)
            menu->addAction(item);
    }
    window.showMaximized();
    return app.exec();
}
