#include "FigureTable.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

FigureTable::FigureTable(const QString &name, const QString &accessibleName, const QStringList &columns, QWidget *parent)
    : QTableView(parent), m_model(new QStandardItemModel(0, int(columns.size()), this))
{
    setObjectName(name);
    setAccessibleName(accessibleName);
    m_model->setHorizontalHeaderLabels(columns);
    m_model->setSortRole(SortRole);
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false); // Tab goes on to the next control; the arrows move within
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    // The table is given the width its columns need (columnsWidth()); a narrower page scrolls as a whole.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fitToFont();
}

void FigureTable::clearRows()
{
    m_model->removeRows(0, m_model->rowCount());
}

void FigureTable::addRow(const QStringList &texts, const QVariantList &sortKeys)
{
    QList<QStandardItem *> row;
    row.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto *item = new QStandardItem(texts.at(i));
        item->setData(i < sortKeys.size() ? sortKeys.at(i) : QVariant(texts.at(i)), SortRole);
        row.append(item);
    }
    m_model->appendRow(row);
}

QString FigureTable::text(int row, int column) const
{
    return model()->index(row, column).data(Qt::DisplayRole).toString();
}

void FigureTable::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToFont();
}

void FigureTable::setColumnSamples(const QStringList &samples)
{
    m_samples = samples;
    fitToFont();
}

void FigureTable::setMinimumRows(int rows)
{
    m_minimumRows = rows;
    fitToFont();
}

int FigureTable::columnsWidth() const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < m_model->columnCount(); ++column)
        width += neededWidth(column);
    return width;
}

int FigureTable::neededWidth(int column) const
{
    // Measured from samples rather than from every row: a thousand rows would cost a frame. The
    // heading has room for the sort mark beside it; the last column stretches beyond its heading.
    const QFontMetrics metrics = fontMetrics();
    const QString heading = m_model->headerData(column, Qt::Horizontal).toString();
    const QString sample = column < m_model->columnCount() - 1 ? m_samples.value(column) : QString();
    return std::max(metrics.horizontalAdvance(sample), metrics.horizontalAdvance(heading) + metrics.height())
           + metrics.averageCharWidth() / 2 + 6;
}

void FigureTable::fitToFont()
{
    // The header takes its font from the style, not from the table: it would not grow with the zoom.
    horizontalHeader()->setFont(font());
    const int row = fontMetrics().height() + 8;
    verticalHeader()->setMinimumSectionSize(row);
    verticalHeader()->setDefaultSectionSize(row);
    setMinimumHeight(2 * frameWidth() + horizontalHeader()->sizeHint().height() + m_minimumRows * row);
    for (int column = 0; column < m_model->columnCount() - 1; ++column)
        horizontalHeader()->resizeSection(column, neededWidth(column));
}
