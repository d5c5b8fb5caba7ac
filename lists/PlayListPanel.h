#pragma once

#include <QWidget>

class QAbstractButton;

namespace velumo {

class PlayListBox;

// PlayListPnl: the list box PList filling the panel and below it the button strip LstBtnPnl
// (14 pixels) with PLstBtn_Close, PLstBtn_Up, PLstBtn_Down, PLstBtn_Remove, PLstBtn_SaveAs.
class PlayListPanel : public QWidget {
    Q_OBJECT

public:
    explicit PlayListPanel(QWidget* parent = nullptr);

    PlayListBox* list() const { return m_list; }
    QAbstractButton* closeButton() const { return m_close; }
    QAbstractButton* upButton() const { return m_up; }
    QAbstractButton* downButton() const { return m_down; }
    QAbstractButton* removeButton() const { return m_remove; }
    QAbstractButton* saveAsButton() const { return m_saveAs; }

private:
    PlayListBox* m_list = nullptr;
    QAbstractButton* m_close = nullptr;
    QAbstractButton* m_up = nullptr;
    QAbstractButton* m_down = nullptr;
    QAbstractButton* m_remove = nullptr;
    QAbstractButton* m_saveAs = nullptr;
};

} // namespace velumo
