#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>

#include <functional>

namespace velumo {

// How PList draws a row: selected rows on light blue with blue text and a one-pixel blue frame,
// others on white in black; the text 5 pixels right of and 1 pixel below the row's corner.
class PlayListRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int RowHeight = 16;
    static QColor selectedFill() { return QColor(198, 214, 239); }
    static QColor selectedInk() { return QColor(49, 106, 197); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The list box PList: owner-drawn rows, drag of a row onto another to swap them, files dropped
// from the desktop, the right button selecting before the pop-up menu, a hint per row.
class PlayListBox : public QListWidget {
    Q_OBJECT

public:
    explicit PlayListBox(QWidget* parent = nullptr);

    // The full path of a row, for its hint.
    void setPathOfRow(std::function<QString(int row)> pathOfRow) { m_pathOfRow = std::move(pathOfRow); }
    // The hint at a point of the viewport: the row's path, or the count of files.
    QString hintAt(const QPoint& viewportPos) const;
    int selectedRow() const;
    void selectRow(int row);
    // A dragged row dropped at a point of the viewport: rowDropped for the row there, if any.
    void dropRowAt(const QPoint& viewportPos);

    static QString rowMimeType() { return QStringLiteral("application/x-velumo-plist-row"); }

signals:
    // A row of a list box was dropped on `targetRow` of this one.
    void rowDropped(int targetRow);
    // Files from the desktop were dropped here.
    void filesDropped(const QStringList& paths);
    void rowDoubleClicked();
    // The right button was pressed (after selecting the row under the pointer).
    void popupRequested(const QPoint& globalPos);

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool acceptsDrag(const QMimeData* mime, QObject* source) const;

    std::function<QString(int)> m_pathOfRow;
    QPoint m_pressPos;
    int m_pressRow = -1;
};

} // namespace velumo
