// Builds the menu bar, the play area's pop-up menus, the hidden hotkey entries and the toolbar's
// commands from the tables of MainFrmCommands.cpp, and runs commands: one handler per command,
// reached from every item, button, pop-up entry and hidden entry that carries it.
#include "shell/MainFrm.h"

#include "desktop/Help.h"
#include "lists/ListController.h"
#include "playback/TShockwaveFlash.h"
#include "shell/MovieOpener.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <vector>

namespace velumo {

QAction* TFrmMain::addCommandItem(QMenu* menu, Command command, const QString& name, const QString& caption,
    std::uint8_t flags, QAction* TFrmMain::*member)
{
    auto* item = new QAction(caption, menu ? static_cast<QObject*>(menu) : this);
    item->setObjectName(name);
    item->setCheckable((flags & (MenuEntry::Checkable | MenuEntry::Radio)) != 0);
    item->setChecked((flags & MenuEntry::Checked) != 0);
    // The command travels with the item, so the enabling rules can ask what it runs.
    item->setData(static_cast<int>(command));
    item->setEnabled((flags & MenuEntry::StartsDisabled) == 0 && commandAvailable(command));
    connect(item, &QAction::triggered, this, [this, command] { runCommand(command); });
    if (menu)
        menu->addAction(item);
    if (member)
        this->*member = item;
    QAction*& first = m_commandActions[static_cast<int>(command)];
    if (!first)
        first = item;
    return item;
}

void TFrmMain::buildMenu(QMenu* root, std::span<const MenuEntry> layout)
{
    // The menus open at this point; an empty stack stands for the menu bar.
    std::vector<QMenu*> open;
    if (root)
        open.push_back(root);
    QActionGroup* radioGroup = nullptr;
    for (const MenuEntry& entry : layout) {
        QMenu* current = open.empty() ? nullptr : open.back();
        switch (entry.kind) {
        case MenuEntry::Kind::Item: {
            QAction* item = addCommandItem(current, entry.command, QString::fromLatin1(entry.objectName),
                QString::fromUtf8(entry.caption), entry.flags, entry.action);
            if (entry.flags & MenuEntry::Radio) {
                if (!radioGroup)
                    radioGroup = new QActionGroup(current);
                radioGroup->addAction(item);
            } else {
                radioGroup = nullptr;
            }
            break;
        }
        case MenuEntry::Kind::Separator:
            current->addSeparator();
            radioGroup = nullptr;
            break;
        case MenuEntry::Kind::SubMenu: {
            const QString caption = QString::fromUtf8(entry.caption);
            QMenu* sub = current ? current->addMenu(caption) : menuBar()->addMenu(caption);
            sub->setObjectName(QString::fromLatin1(entry.objectName));
            // Sub-menus inside a menu are items of it, found by the same name.
            if (current)
                sub->menuAction()->setObjectName(sub->objectName());
            if (entry.flags & MenuEntry::StartsDisabled)
                sub->menuAction()->setEnabled(false);
            if (entry.action)
                this->*entry.action = sub->menuAction();
            if (entry.menu)
                this->*entry.menu = sub;
            open.push_back(sub);
            radioGroup = nullptr;
            break;
        }
        case MenuEntry::Kind::EndSubMenu:
            open.pop_back();
            radioGroup = nullptr;
            break;
        case MenuEntry::Kind::ListItem:
            current->addAction(m_listCtl->action(entry.list));
            radioGroup = nullptr;
            break;
        case MenuEntry::Kind::ListMenu:
            m_listCtl->populateListMenu(current);
            radioGroup = nullptr;
            break;
        }
    }
}

void TFrmMain::buildHiddenEntries()
{
    // N1..N16 carry the local hotkeys, N17 Esc. They belong to the window, not to a visible
    // menu, so their shortcuts work while no menu shows them.
    auto add = [this](int number, Command command, const char* caption) {
        N[number] = addCommandItem(
            nullptr, command, QStringLiteral("N%1").arg(number), QString::fromUtf8(caption), 0, nullptr);
        N[number]->setShortcutContext(Qt::WindowShortcut);
        addAction(N[number]);
    };
    for (int i = 0; i < int(kHotkeyActions.size()); ++i)
        add(i + 1, kHotkeyActions[i].command, kHotkeyActions[i].shownName);
    add(17, Command::EscFullScreen, kEscEntryCaption);
}

void TFrmMain::buildMenus()
{
    buildMenu(nullptr, menuLayout(MenuId::MainMenu));
    buildHiddenEntries();

    SwfPopMenu = new QMenu(this);
    SwfPopMenu->setObjectName(QStringLiteral("SwfPopMenu"));
    buildMenu(SwfPopMenu, menuLayout(MenuId::SwfPopMenu));
    NullPopMenu = new QMenu(this);
    NullPopMenu->setObjectName(QStringLiteral("NullPopMenu"));
    buildMenu(NullPopMenu, menuLayout(MenuId::NullPopMenu));
    CaptureDownMenu = new QMenu(this);
    CaptureDownMenu->setObjectName(QStringLiteral("CaptureDownMenu"));
    buildMenu(CaptureDownMenu, menuLayout(MenuId::CaptureDownMenu));
    m_bars->setDropdownMenus(m_listCtl->swapListDownMenu(), CaptureDownMenu);

    buildToolbarCommands();
}

void TFrmMain::buildToolbarCommands()
{
    for (const ToolbarEntry& entry : toolbarLayout())
        m_bars->setEnabled(entry.button, commandAvailable(entry.command));
    connect(m_bars, &MainFrmBars::buttonClicked, this, &TFrmMain::onButtonClicked);
}

void TFrmMain::onButtonClicked(MainFrmBars::Button button)
{
    for (const ToolbarEntry& entry : toolbarLayout())
        if (entry.button == button)
            runCommand(entry.command);
}

bool TFrmMain::commandAvailable(Command command) const
{
    if (!hasHandler(command))
        return false;
    // A build without a mail address or download page has nothing to start.
    switch (command) {
    case Command::TellBug:
    case Command::GiveAdvise:
        return Help::hasMailAddress();
    case Command::GetNewVersion:
        return Help::hasDownloadPage();
    default:
        return true;
    }
}

void TFrmMain::setItemEnabled(QAction* item, bool enabled)
{
    // Sub-menus carry no command and follow the rule alone.
    const QVariant command = item->data();
    if (command.isValid())
        enabled = enabled && commandAvailable(static_cast<Command>(command.toInt()));
    item->setEnabled(enabled);
}

void TFrmMain::runCommand(Command command)
{
    const CommandHandler handler = commandAvailable(command) ? handlerOf(command) : nullptr;
    if (!handler)
        return;
    emit commandTriggered(command);
    (this->*handler)();
}

QAction* TFrmMain::action(Command command) const
{
    const int index = static_cast<int>(command);
    return index >= 0 && index < kCommandCount ? m_commandActions[index] : nullptr;
}

void TFrmMain::connectCommands()
{
    // Signals that are no commands: the list panel's close button, menus about to open, the
    // bars' mouse handling, the timers and the control.
    connect(m_listCtl, &ListController::closeListPanelRequested, this, &TFrmMain::PLstBtn_CloseClick);
    connect(MiView, &QMenu::aboutToShow, this, &TFrmMain::MiViewClick);
    connect(SwfPopMenu, &QMenu::aboutToShow, this, &TFrmMain::MiViewClick);
    connect(NullPopMenu, &QMenu::aboutToShow, this, [this] { NullFullScr->setChecked(m_fullScreen); });
    connect(CaptureDownMenu, &QMenu::aboutToShow, this, &TFrmMain::CaptureDownMenuPopup);

    m_bars->setKeepPointerOnFileButtons([this] { return m_settings.AutoSize; },
        [this](std::function<void()> put) {
            // The click's step runs first; a movie it opens is read before the window resizes.
            QTimer::singleShot(0, this, [this, put = std::move(put)] {
                if (!openPending()) {
                    put();
                    return;
                }
                // Only after this open: a newer one, or one of another kind, leaves the pointer.
                const std::uint64_t request = m_opener->newestRequest();
                connect(
                    this, &TFrmMain::movieOpened, this,
                    [this, put, request] {
                        if (m_opener->newestRequest() == request)
                            QTimer::singleShot(0, this, put);
                    },
                    Qt::SingleShotConnection);
            });
        });
    connect(m_bars, &MainFrmBars::progressTrackPressed, this, &TFrmMain::onProgressTrackPressed);
    connect(m_bars, &MainFrmBars::progressKnobPressed, this, &TFrmMain::onProgressKnobPressed);
    connect(m_bars, &MainFrmBars::progressKnobMoved, this, &TFrmMain::onProgressKnobMoved);
    connect(m_bars, &MainFrmBars::progressKnobReleased, this, &TFrmMain::onProgressKnobReleased);
    connect(m_bars, &MainFrmBars::volumeChangedByUser, this, &TFrmMain::SetVolume);
    connect(m_bars, &MainFrmBars::timeLabelClicked, this, &TFrmMain::onTimeLabelClicked);
    connect(ProgressTimer, &QTimer::timeout, this, &TFrmMain::ProgressTimerTimer);
    connect(BtnStateTimer, &QTimer::timeout, this, &TFrmMain::BtnStateTimerTimer);
    connect(ShowTimeTimer, &QTimer::timeout, this, &TFrmMain::ShowTimeTimerTimer);
    connect(FullScrTimer, &QTimer::timeout, this, &TFrmMain::FullScrTimerTimer);
    connect(SetFormOnTopTimer, &QTimer::timeout, this, &TFrmMain::SetFormOnTopTimerTimer);
    connect(FreeMemTimer, &QTimer::timeout, this, &TFrmMain::FreeMemTimerTimer);
    connect(Flash, &TShockwaveFlash::OnFSCommand, this, &TFrmMain::FlashFSCommand);
}

void TFrmMain::MiExitClick()
{
    close();
}

void TFrmMain::MiHelpTxtClick()
{
    const Status opened = Help::openHelpText(m_paths.tempFolder);
    if (!opened.ok())
        showError(QString::fromStdString(opened.error().message));
}

void TFrmMain::MiUpdateTxtClick()
{
    const Status opened = Help::openUpdateLog(m_paths.tempFolder);
    if (!opened.ok())
        showError(QString::fromStdString(opened.error().message));
}

void TFrmMain::MiTellBugClick()
{
    Help::tellBug();
}

void TFrmMain::MiGiveAdviseClick()
{
    Help::giveAdvice();
}

void TFrmMain::MiGetNewVersionClick()
{
    Help::getNewVersion();
}

} // namespace velumo
