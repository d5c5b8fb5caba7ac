#pragma once

#include <QWidget>

namespace velumo {

class PlayListBox;
class TToolButtonA;

// PlayListPnl: the list box PList filling the panel and below it the button strip LstBtnPnl
// (14 pixels) with PLstBtn_Close, PLstBtn_Up, PLstBtn_Down, PLstBtn_Remove, PLstBtn_SaveAs.
// A button acts when the left button is released while the pointer is still over it.
class PlayListPanel : public QWidget {
    Q_OBJECT

public:
    explicit PlayListPanel(QWidget* parent = nullptr);

    PlayListBox* list() const { return m_list; }
    TToolButtonA* closeButton() const { return m_close; }
    TToolButtonA* upButton() const { return m_up; }
    TToolButtonA* downButton() const { return m_down; }
    TToolButtonA* removeButton() const { return m_remove; }
    TToolButtonA* saveAsButton() const { return m_saveAs; }

signals:
    void closeClicked();
    void upClicked();
    void downClicked();
    void removeClicked();
    void saveAsClicked();

private:
    TToolButtonA* makeButton(
        QWidget* strip, const char* name, const QString& hint, const QPixmap& icon, void (PlayListPanel::*clicked)());

    PlayListBox* m_list = nullptr;
    TToolButtonA* m_close = nullptr;
    TToolButtonA* m_up = nullptr;
    TToolButtonA* m_down = nullptr;
    TToolButtonA* m_remove = nullptr;
    TToolButtonA* m_saveAs = nullptr;
};

} // namespace velumo
