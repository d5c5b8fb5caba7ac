#include "shell/StartUp.h"

#include "platform/MessageBox.h"

#include "desktop/HelpContacts.h"
#include "platform/AppFolder.h"
#include "platform/PrivateTempFolder.h"
#include "shell/GetMsgFrm.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QWidget>

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace velumo {

QString GetParamStr(const QStringList& argv)
{
    if (argv.size() <= 1)
        return argv.isEmpty() ? QString() : argv.first();
    if (argv.size() == 2)
        return argv.at(1);
    return argv.mid(1).join(QLatin1Char(' '));
}

QString handOffText(const QStringList& argv)
{
    const QString text = GetParamStr(argv);
    const QFileInfo info(text);
    if (argv.size() > 1 && !text.isEmpty() && info.isRelative() && info.exists())
        return info.absoluteFilePath();
    return text;
}

bool ReadUseCurrent()
{
    return ReadUseCurrent(
        SettingsLocation::forFolders(platform::applicationFolder(), platform::userConfigFolder()).iniFile());
}

CommandLineAction commandLineAction(const QStringList& argv)
{
    if (argv.size() != 2)
        return CommandLineAction::Run;
    if (argv.at(1) == QLatin1String("--help"))
        return CommandLineAction::PrintHelp;
    if (argv.at(1) == QLatin1String("--version"))
        return CommandLineAction::PrintVersion;
    return CommandLineAction::Run;
}

QString commandLineHelpText()
{
    return QStringLiteral("用法：velumo [文件]\n"
                          "播放 SWF 影片、FLV 视频和放映器 EXE 文件；PLT 文件作为第二列表载入。\n"
                          "路径中的空格无需引号，多个参数会以单个空格连成一个路径。\n"
                          "\n"
                          "  --help      显示本帮助并退出\n"
                          "  --version   显示版本并退出\n"
                          "\n"
                          "名为 --help 或 --version 的文件请写成 ./--help。\n");
}

QString commandLineVersionText()
{
    return QStringLiteral("Velumo %1\n").arg(HelpContacts::build().version);
}

namespace {

int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    (void)!::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C in a terminal) close the window the normal
// way, so settings and lists are saved and the temporary files removed.
void closeOnTerminationSignals(QWidget* window)
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char drained[16];
        while (::read(g_signalPipe[0], drained, sizeof drained) > 0) { }
        window->close();
    });
    struct sigaction action { };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void print(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

bool useChineseLocale()
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // Owned by the application so it lives as long as the texts it translates.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

int runVelumo(int argc, char** argv, const MainWindowFactory& createMainWindow)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));

    switch (commandLineAction(arguments)) {
    case CommandLineAction::PrintHelp:
        print(commandLineHelpText());
        return 0;
    case CommandLineAction::PrintVersion:
        print(commandLineVersionText());
        return 0;
    case CommandLineAction::Run:
        break;
    }

    StartUpContext context;
    context.argv = arguments;
    context.arguments = arguments.mid(1);
    context.location = SettingsLocation::resolve();
    const Result<QString> temp = platform::PrivateTempFolder::ensure();

    // The hand-off runs before any application object exists: a second start stays cheap and
    // never touches the display. Nothing listening means there is no first instance.
    if (temp.ok() && ReadUseCurrent(context.location.iniFile())
        && sendToFirstInstance(temp.value(), handOffText(arguments)) == HandOffResult::Delivered)
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velumo"));
    QApplication::setApplicationVersion(HelpContacts::build().version);
    (void)useChineseLocale();

    if (!temp.ok()) {
        platform::showLastingMessageBox(QMessageBox::Critical, QStringLiteral("错误"),
            QStringLiteral("无法创建临时文件夹：\n%1").arg(QString::fromStdString(temp.error().message)));
        return 1;
    }
    context.tempFolder = temp.value();

    TFrmGetMsg handOff(context.tempFolder);
    context.handOff = &handOff;
    std::unique_ptr<QWidget> window = createMainWindow(context);
    if (!window)
        return 1;
    // A second instance started while UseCurrent was off cannot take the channel; the first
    // keeps it, which is what a later start should find.
    (void)handOff.listen();
    closeOnTerminationSignals(window.get());
    window->show();
    const int code = QApplication::exec();
    handOff.close();
    return code;
}

} // namespace velumo
