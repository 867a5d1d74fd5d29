#pragma once

#include <QStandardItemModel>
#include <QTableView>

// A read-only table of figures in the history window: whole rows chosen, Tab leaving it for the
// next control, rows as tall as the window's text, and each cell able to carry a sort key of its
// own (a date sorts by its time, a score as a number).
class FigureTable final : public QTableView
{
    Q_OBJECT

public:
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit FigureTable(const QString &name = {}, const QString &accessibleName = {}, const QStringList &columns = {},
                         QWidget *parent = nullptr);

    QStandardItemModel *figures() const { return m_model; }
    // Empties the table, keeping its columns.
    void clearRows();
    // Appends a row of texts; `sortKeys` (as many, or none) sort instead of the texts.
    void addRow(const QStringList &texts, const QVariantList &sortKeys = {});
    // The widest text each column but the last is expected to hold: the columns are made as wide
    // as it or their heading, whichever is wider, now and whenever the text grows.
    void setColumnSamples(const QStringList &samples);
    // The table is never lower than this many rows of the window's text.
    void setMinimumRows(int rows);
    // The width the columns take, with the frame and a vertical scroll bar.
    int columnsWidth() const;
    // The text of a cell as the table shows it now (sorted), for tests and for reading aloud.
    QString text(int row, int column) const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void fitToFont();
    int neededWidth(int column) const;

    QStandardItemModel *m_model;
    QStringList m_samples;
    int m_minimumRows = 3;
};
