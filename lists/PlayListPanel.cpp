#include "lists/PlayListPanel.h"

#include "lists/ListIcons.h"
#include "lists/PlayListBox.h"
#include "ui/ToolBtnA.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velumo {

PlayListPanel::PlayListPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PlayListPnl"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_list = new PlayListBox(this);
    layout->addWidget(m_list, 1);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("LstBtnPnl"));
    strip->setFixedHeight(14);
    auto* buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(1, 0, 1, 1);
    buttons->setSpacing(2);

    m_close = makeButton(strip, "PLstBtn_Close", QStringLiteral("关闭"), listButtonIcon(ListButtonIcon::Close),
        &PlayListPanel::closeClicked);
    m_up = makeButton(
        strip, "PLstBtn_Up", QStringLiteral("上移"), listButtonIcon(ListButtonIcon::Up), &PlayListPanel::upClicked);
    m_down = makeButton(strip, "PLstBtn_Down", QStringLiteral("下移"), listButtonIcon(ListButtonIcon::Down),
        &PlayListPanel::downClicked);
    m_remove = makeButton(strip, "PLstBtn_Remove", QStringLiteral("移除"), listButtonIcon(ListButtonIcon::Remove),
        &PlayListPanel::removeClicked);
    m_saveAs = makeButton(strip, "PLstBtn_SaveAs", QStringLiteral("列表另存为..."),
        listButtonIcon(ListButtonIcon::SaveAs), &PlayListPanel::saveAsClicked);
    for (TToolButtonA* button : {m_close, m_up, m_down, m_remove, m_saveAs})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addWidget(strip);
}

TToolButtonA* PlayListPanel::makeButton(
    QWidget* strip, const char* name, const QString& hint, const QPixmap& icon, void (PlayListPanel::*clicked)())
{
    auto* button = new TToolButtonA(strip);
    button->setObjectName(QLatin1String(name));
    button->setBkPic(listButtonStrip());
    button->setIconPic(icon);
    button->setHint(hint);
    button->setShowHint(true);
    connect(button, &TToolButtonA::OnMouseUp, this, [this, button, clicked](Qt::MouseButton which, QPoint) {
        if (which == Qt::LeftButton && button->enter())
            emit(this->*clicked)();
    });
    return button;
}

} // namespace velumo
