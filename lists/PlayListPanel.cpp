#include "lists/PlayListPanel.h"

#include "lists/ListIcons.h"
#include "lists/PlayListBox.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace velumo {

namespace {

QToolButton* makeButton(QWidget* parent, const char* name, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setFixedSize(13, 13);
    button->setAutoRaise(true);
    button->setIconSize(QSize(13, 13));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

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

    auto* close = makeButton(strip, "PLstBtn_Close", QStringLiteral("关闭"));
    close->setText(QStringLiteral("×"));
    auto* up = makeButton(strip, "PLstBtn_Up", QStringLiteral("上移"));
    up->setIcon(listButtonIcon(ListButtonIcon::Up));
    auto* down = makeButton(strip, "PLstBtn_Down", QStringLiteral("下移"));
    down->setIcon(listButtonIcon(ListButtonIcon::Down));
    auto* remove = makeButton(strip, "PLstBtn_Remove", QStringLiteral("移除"));
    remove->setIcon(listButtonIcon(ListButtonIcon::Remove));
    auto* saveAs = makeButton(strip, "PLstBtn_SaveAs", QStringLiteral("列表另存为..."));
    saveAs->setIcon(listButtonIcon(ListButtonIcon::SaveAs));
    for (QToolButton* button : {close, up, down, remove, saveAs})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addWidget(strip);

    m_close = close;
    m_up = up;
    m_down = down;
    m_remove = remove;
    m_saveAs = saveAs;
}

} // namespace velumo
