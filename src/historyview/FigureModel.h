#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

// The rows of a table of figures, read from their source as the view asks for them: a thousand
// attempts cost no texts until their rows are on the screen. Each cell may have a key that sorts
// instead of its text (a date by its time, a score as a number); each row may stand for a value.
class FigureModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The value the row stands for, in every cell of the row.
    static constexpr int RowValueRole = Qt::UserRole + 2;

    struct Source {
        int rows = 0;
        std::function<QString(int row, int column)> text;
        std::function<QVariant(int row, int column)> sortKey; // none: the text sorts
        std::function<QVariant(int row)> value;               // none: the rows stand for nothing
    };
    // A row given whole, for the short tables.
    struct Row {
        QStringList texts;
        QVariant value;
    };

    explicit FigureModel(const QStringList &columns, QObject *parent = nullptr);

    void setSource(Source source);
    void setRows(QList<Row> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Stable: rows that sort alike keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QVariant sortKey(int sourceRow, int column) const;

    QStringList m_columns;
    Source m_source;
    QList<int> m_order; // the source's row shown in each row
};
