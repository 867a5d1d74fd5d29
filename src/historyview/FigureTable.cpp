#include "FigureTable.h"

#include <QEvent>
#include <QHeaderView>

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

void FigureTable::fitToFont()
{
    const QFontMetrics metrics = fontMetrics();
    const int row = metrics.height() + 8;
    verticalHeader()->setMinimumSectionSize(row);
    verticalHeader()->setDefaultSectionSize(row);
    // Measured from samples rather than from every row: a thousand rows would cost a frame.
    const int padding = 2 * metrics.averageCharWidth() + 8;
    for (int column = 0; column < m_samples.size() && column < m_model->columnCount() - 1; ++column) {
        const QString heading = m_model->headerData(column, Qt::Horizontal).toString();
        const QFontMetrics headingMetrics(horizontalHeader()->font());
        const int width = std::max(metrics.horizontalAdvance(m_samples.at(column)),
                                   headingMetrics.horizontalAdvance(heading) + metrics.averageCharWidth() * 2);
        horizontalHeader()->resizeSection(column, width + padding);
    }
}
