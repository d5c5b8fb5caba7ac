#include "lists/PlayListBox.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace velumo {

void PlayListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect row = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(row, selected ? selectedFill() : QColor(Qt::white));
    if (selected) {
        painter->setPen(selectedInk());
        painter->drawRect(row.adjusted(0, 0, -1, -1));
    }
    painter->setPen(selected ? selectedInk() : QColor(Qt::black));
    painter->setFont(option.font);
    const QRect text = row.adjusted(5, 1, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize PlayListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowHeight);
}

PlayListBox::PlayListBox(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("PList"));
    setItemDelegate(new PlayListRowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setContextMenuPolicy(Qt::NoContextMenu);
    setMouseTracking(true);
}

int PlayListBox::selectedRow() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void PlayListBox::selectRow(int row)
{
    if (row < 0 || row >= count()) {
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::Clear);
        return;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void PlayListBox::dropRowAt(const QPoint& viewportPos)
{
    // Below the last row there is no row to trade places with.
    const QModelIndex target = indexAt(viewportPos);
    if (target.isValid())
        emit rowDropped(target.row());
}

QString PlayListBox::hintAt(const QPoint& viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    if (index.isValid() && m_pathOfRow)
        return m_pathOfRow(index.row());
    return QStringLiteral("列表中共有") + QString::number(count()) + QStringLiteral("个文件");
}

bool PlayListBox::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The hint belongs to the row under the pointer; leaving the row asks for a new one.
        const QModelIndex index = indexAt(help->pos());
        const QRect area = index.isValid() ? visualRect(index) : QRect();
        QToolTip::showText(help->globalPos(), hintAt(help->pos()), viewport(), area);
        return true;
    }
    return QListWidget::viewportEvent(event);
}

void PlayListBox::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        selectRow(index.isValid() ? index.row() : -1);
        setFocus(Qt::MouseFocusReason);
        emit popupRequested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        m_pressRow = index.isValid() ? index.row() : -1;
        selectRow(m_pressRow);
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QListWidget::mousePressEvent(event);
}

void PlayListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_pressRow < 0)
        return;
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Dragging starts by itself from a pressed row; the drop swaps it with the row below the pointer.
    auto* mime = new QMimeData;
    mime->setData(rowMimeType(), QByteArray::number(m_pressRow));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    m_pressRow = -1;
    drag->exec(Qt::MoveAction);
}

void PlayListBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressRow = -1;
    QListWidget::mouseReleaseEvent(event);
}

void PlayListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked();
}

bool PlayListBox::acceptsDrag(const QMimeData* mime, QObject* source) const
{
    if (mime->hasFormat(rowMimeType()))
        return qobject_cast<PlayListBox*>(source) != nullptr; // only rows of a list box
    return mime->hasUrls();
}

void PlayListBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PlayListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrag(event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PlayListBox::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (!acceptsDrag(mime, event->source())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (mime->hasFormat(rowMimeType())) {
        dropRowAt(event->position().toPoint());
        return;
    }
    QStringList paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (!paths.isEmpty())
        emit filesDropped(paths);
}

} // namespace velumo
