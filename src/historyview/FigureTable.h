#pragma once

#include "FigureModel.h"

#include <QTableView>

// A read-only table of figures in the history window: whole rows chosen, Tab leaving it for the
// next control, rows as tall as the window's text, columns as wide as samples of their figures.
class FigureTable final : public QTableView
{
    Q_OBJECT

public:
    explicit FigureTable(const QString &name = {}, const QString &accessibleName = {}, const QStringList &columns = {},
                         QWidget *parent = nullptr);

    FigureModel *figures() const { return m_model; }
    // Replaces the rows, sorted as the table is sorted.
    void setSource(FigureModel::Source source);
    void setRows(QList<FigureModel::Row> rows);
    void clearRows() { setRows({}); }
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

    FigureModel *m_model;
    QStringList m_samples;
    int m_minimumRows = 3;
};
