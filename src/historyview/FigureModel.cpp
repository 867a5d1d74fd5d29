/*
 * Presents a table whose cells come from the Source's functions, asked only when the view needs a
 * cell. m_order maps each shown row to a source row; setSource() resets it to identity and sort()
 * rearranges it without touching the source. setRows() wraps a whole list in a shared pointer that
 * the functions capture, so the list lives as long as the Source that refers to it.
 */
#include "FigureModel.h"

#include <algorithm>
#include <memory>
#include <numeric>

FigureModel::FigureModel(const QStringList &columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns)
{
}

void FigureModel::setSource(Source source)
{
    beginResetModel();
    m_source = std::move(source);
    // A negative row count is treated as none; the order starts as 0, 1, …, rows - 1.
    m_order.resize(std::max(0, m_source.rows));
    std::iota(m_order.begin(), m_order.end(), 0);
    endResetModel();
}

void FigureModel::setRows(QList<Row> rows)
{
    const auto held = std::make_shared<const QList<Row>>(std::move(rows));
    // value(column) gives an empty text for a column the row does not have.
    setSource({int(held->size()), [held](int row, int column) { return held->at(row).texts.value(column); }, {},
               [held](int row) { return held->at(row).value; }});
}

int FigureModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int FigureModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant FigureModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // The view's row is translated to the source's row before any function is asked.
    const int row = m_order.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return m_source.text ? m_source.text(row, index.column()) : QString();
    case RowValueRole:
        return m_source.value ? m_source.value(row) : QVariant();
    default:
        return {};
    }
}

QVariant FigureModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_columns.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant FigureModel::sortKey(int sourceRow, int column) const
{
    if (m_source.sortKey)
        return m_source.sortKey(sourceRow, column);
    return m_source.text ? m_source.text(sourceRow, column) : QString();
}

void FigureModel::sort(int column, Qt::SortOrder order)
{
    // An out-of-range column, such as -1 when no sort indicator is set, leaves the order as it is.
    if (column < 0 || column >= m_columns.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The keys once per row, not once per comparison.
    QList<QVariant> keys(m_order.size());
    // The keys are indexed by source row, and the sort starts again from source order, so rows
    // with equal keys keep their source order in either direction.
    for (int source = 0; source < m_order.size(); ++source)
        keys[source] = sortKey(source, column);
    QList<int> sorted(m_order.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(), [&keys, order](int a, int b) {
        const QPartialOrdering compared = QVariant::compare(keys.at(a), keys.at(b));
        // Descending uses Greater rather than a reversed Less, so equal keys are not swapped.
        return order == Qt::AscendingOrder ? compared == QPartialOrdering::Less : compared == QPartialOrdering::Greater;
    });
    // The chosen row stays chosen wherever it goes.
    QList<int> shownAt(m_order.size());
    // Example: sorted = [2, 0, 1] gives shownAt[2] = 0, shownAt[0] = 1, shownAt[1] = 2.
    for (int row = 0; row < sorted.size(); ++row)
        shownAt[sorted.at(row)] = row;
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(index.isValid() ? createIndex(shownAt.at(m_order.at(index.row())), index.column()) : QModelIndex());
    m_order = std::move(sorted);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
