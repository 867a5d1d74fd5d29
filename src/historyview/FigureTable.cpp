#include "FigureTable.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

FigureTable::FigureTable(const QString &name, const QString &accessibleName, const QStringList &columns, QWidget *parent)
    : QTableView(parent), m_model(new FigureModel(columns, this))
{
    setObjectName(name);
    setAccessibleName(accessibleName);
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

void FigureTable::setSource(FigureModel::Source source)
{
    m_model->setSource(std::move(source));
    if (isSortingEnabled())
        m_model->sort(horizontalHeader()->sortIndicatorSection(), horizontalHeader()->sortIndicatorOrder());
}

void FigureTable::setRows(QList<FigureModel::Row> rows)
{
    m_model->setRows(std::move(rows));
    if (isSortingEnabled())
        m_model->sort(horizontalHeader()->sortIndicatorSection(), horizontalHeader()->sortIndicatorOrder());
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
