#include "convert/ConVertFrm.h"

#include "common/FileNames.h"
#include "common/QtFileNames.h"
#include "convert/ConvertCaptions.h"
#include "convert/ConvertListDelegate.h"
#include "convert/ConvertThread.h"
#include "convert/routines/FolderScan.h"
#include "convert/routines/OutputNames.h"
#include "lists/ListFileFormat.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace velumo {

namespace {

const QString kHint = QStringLiteral("提示");
constexpr int kListButtonHeight = 18;
const QString kFolderTitle = QStringLiteral("请选择文件夹:");

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

TFrmConvert::Prompts defaultPrompts(QWidget* parent)
{
    TFrmConvert::Prompts prompts;
    prompts.openFiles = [parent](const QString& filter) {
        return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
    };
    prompts.openListFile = [parent](const QString& filter) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    };
    prompts.chooseFolder = [parent](const QString& title) { return QFileDialog::getExistingDirectory(parent, title); };
    prompts.message = [parent](const QString& text, const QString& caption) {
        const QMessageBox::Icon icon
            = caption == QStringLiteral("错误") ? QMessageBox::Critical : QMessageBox::Information;
        platform::showMessageBox(parent, icon, caption, text);
    };
    prompts.question = [parent](const QString& text, const QString& caption) {
        // The question before emptying the list has no icon.
        const QMessageBox::Icon icon
            = text == QStringLiteral("确定要清空列表吗?") ? QMessageBox::NoIcon : QMessageBox::Information;
        return platform::askOkCancel(parent, icon, caption, text);
    };
    return prompts;
}

} // namespace

TFrmConvert::TFrmConvert(QString shellFolder, QString tempFolder, QWidget* parent)
    : QDialog(parent)
    , m_shellFolder(std::move(shellFolder))
    , m_tempFolder(std::move(tempFolder))
    , m_prompts(defaultPrompts(this))
{
    setObjectName(QStringLiteral("FrmConvert"));
    setWindowTitle(convertIdleCaption());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildControls();
    setFixedSize(389, 415);
    setIdleControls();
}

TFrmConvert::~TFrmConvert()
{
    // A worker still running converts no further item and sends nothing here.
    if (m_worker)
        m_worker->Stop();
    // The fixed names of the shells, whether they exist or not; each job unpacks its own
    // shells in a folder of its own and removes them itself.
    for (int version = 7; version <= 10; ++version)
        QFile::remove(m_tempFolder + QStringLiteral("vlmem%1").arg(version));
}

void TFrmConvert::setPrompts(Prompts prompts)
{
    const Prompts defaults = defaultPrompts(this);
    m_prompts = std::move(prompts);
    if (!m_prompts.openFiles)
        m_prompts.openFiles = defaults.openFiles;
    if (!m_prompts.openListFile)
        m_prompts.openListFile = defaults.openListFile;
    if (!m_prompts.chooseFolder)
        m_prompts.chooseFolder = defaults.chooseFolder;
    if (!m_prompts.message)
        m_prompts.message = defaults.message;
    if (!m_prompts.question)
        m_prompts.question = defaults.question;
}

void TFrmConvert::buildControls()
{
    auto button = [this](QPushButton*& member, const char* name, const char* caption, void (TFrmConvert::*handler)()) {
        member = new QPushButton(QString::fromUtf8(caption), this);
        member->setObjectName(QString::fromLatin1(name));
        member->setAutoDefault(false);
        // Eleven list buttons share the height of the list in a dialog of fixed size.
        member->setFixedHeight(kListButtonHeight);
        connect(member, &QPushButton::clicked, this, handler);
        return member;
    };
    auto tick = [](QCheckBox*& member, const char* name, const char* caption, QWidget* parent) {
        member = new QCheckBox(QString::fromUtf8(caption), parent);
        member->setObjectName(QString::fromLatin1(name));
        member->setChecked(true);
        return member;
    };

    CListBox = new QListWidget(this);
    CListBox->setObjectName(QStringLiteral("CListBox"));
    CListBox->setUniformItemSizes(true);
    CListBox->setItemDelegate(new ConvertListDelegate(CListBox));

    auto* listButtons = new QVBoxLayout;
    listButtons->setSpacing(0);
    listButtons->addWidget(button(AddFile, "AddFile", "添加文件", &TFrmConvert::AddFileClick));
    listButtons->addWidget(button(AddFolder, "AddFolder", "添加目录", &TFrmConvert::AddFolderClick));
    listButtons->addWidget(button(AddFromList, "AddFromList", "从列表文件添加", &TFrmConvert::AddFromListClick));
    listButtons->addSpacing(4);
    listButtons->addWidget(button(SelectAll, "SelectAll", "全部选定", &TFrmConvert::SelectAllClick));
    listButtons->addWidget(button(OppSelect, "OppSelect", "反向选择", &TFrmConvert::OppSelectClick));
    listButtons->addWidget(button(ClearList, "ClearList", "清空列表", &TFrmConvert::ClearListClick));
    listButtons->addSpacing(4);
    listButtons->addWidget(button(SelectAllEXE, "SelectAllEXE", "选中全部EXE", &TFrmConvert::SelectAllEXEClick));
    listButtons->addWidget(button(SelectAllSWF, "SelectAllSWF", "选中全部SWF", &TFrmConvert::SelectAllSWFClick));
    listButtons->addWidget(button(CancelAllEXE, "CancelAllEXE", "取消全部EXE", &TFrmConvert::CancelAllEXEClick));
    listButtons->addWidget(button(CancelAllSWF, "CancelAllSWF", "取消全部SWF", &TFrmConvert::CancelAllSWFClick));
    listButtons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(CListBox, 1);
    top->addLayout(listButtons);

    auto* output = new QGroupBox(QStringLiteral("输出选项"), this);
    auto* outputGrid = new QGridLayout(output);
    outputGrid->addWidget(new QLabel(QStringLiteral("输出类型："), output), 0, 0);
    KindEXE = new QRadioButton(QStringLiteral("EXE"), output);
    KindEXE->setObjectName(QStringLiteral("KindEXE"));
    KindEXE->setChecked(true);
    KindSWF = new QRadioButton(QStringLiteral("SWF"), output);
    KindSWF->setObjectName(QStringLiteral("KindSWF"));
    outputGrid->addWidget(KindEXE, 0, 1);
    outputGrid->addWidget(KindSWF, 0, 2);
    outputGrid->addWidget(tick(CompressFile, "CompressFile", "压缩影片", output), 0, 3);
    outputGrid->addWidget(new QLabel(QStringLiteral("EXE外壳："), output), 1, 0);
    ExeModelSelect = new QComboBox(output);
    ExeModelSelect->setObjectName(QStringLiteral("ExeModelSelect"));
    ExeModelSelect->setEditable(true);
    ExeModelSelect->setInsertPolicy(QComboBox::NoInsert);
    ExeModelSelect->addItems({QStringLiteral("Adobe Flash Player 7"), QStringLiteral("Adobe Flash Player 8"),
        QStringLiteral("Adobe Flash Player 9"), QStringLiteral("Adobe Flash Player 10"), QStringLiteral("自动选择")});
    // The field shows the first shell's name, but no item is chosen: left alone, it is automatic.
    ExeModelSelect->setCurrentIndex(-1);
    ExeModelSelect->setEditText(QStringLiteral("Adobe Flash Player 7"));
    outputGrid->addWidget(ExeModelSelect, 1, 1, 1, 3);

    auto* folderAdd = new QGroupBox(QStringLiteral("添加目录"), this);
    auto* folderAddRow = new QHBoxLayout(folderAdd);
    folderAddRow->addWidget(tick(FolderAddEXE, "FolderAddEXE", "添加EXE", folderAdd));
    folderAddRow->addWidget(tick(FolderAddSWF, "FolderAddSWF", "添加SWF", folderAdd));
    folderAddRow->addWidget(tick(HaveSubFolder, "HaveSubFolder", "添加子目录中的文件", folderAdd));

    auto* outFolder = new QGroupBox(QStringLiteral("输出目录"), this);
    auto* outFolderRow = new QHBoxLayout(outFolder);
    outFolderRow->addWidget(tick(OutDefPath, "OutDefPath", "原文件所在目录", outFolder));
    connect(OutDefPath, &QCheckBox::clicked, this, &TFrmConvert::OutDefPathClick);
    VarPath = new QLineEdit(outFolder);
    VarPath->setObjectName(QStringLiteral("VarPath"));
    outFolderRow->addWidget(VarPath, 1);
    OpenFolder = new QPushButton(QStringLiteral("打开"), outFolder);
    OpenFolder->setObjectName(QStringLiteral("OpenFolder"));
    OpenFolder->setAutoDefault(false);
    connect(OpenFolder, &QPushButton::clicked, this, &TFrmConvert::OpenFolderClick);
    outFolderRow->addWidget(OpenFolder);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(button(StartConvert, "StartConvert", "转换", &TFrmConvert::StartConvertClick));
    actions->addWidget(button(StopConvert, "StopConvert", "停止", &TFrmConvert::StopConvertClick));
    // The picture stands right of the caption.
    StartConvert->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    StopConvert->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    StartConvert->setLayoutDirection(Qt::RightToLeft);
    StopConvert->setLayoutDirection(Qt::RightToLeft);

    for (QGroupBox* group : {output, folderAdd, outFolder}) {
        group->layout()->setContentsMargins(6, 2, 6, 2);
        group->layout()->setSpacing(4);
    }
    StartConvert->setFixedHeight(24);
    StopConvert->setFixedHeight(24);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(top, 1);
    layout->addWidget(output);
    layout->addWidget(folderAdd);
    layout->addWidget(outFolder);
    layout->addLayout(actions);
}

void TFrmConvert::setIdleControls()
{
    for (QWidget* control : findChildren<QWidget*>())
        control->setEnabled(true);
    StopConvert->setEnabled(false);
    OutDefPathClick();
}

void TFrmConvert::showMessage(const QString& text, const QString& caption)
{
    m_prompts.message(text, caption);
}

bool TFrmConvert::ask(const QString& text, const QString& caption)
{
    return m_prompts.question(text, caption);
}

void TFrmConvert::AddToList(const QString& path)
{
    if (!isConvertibleSource(toPath(path)))
        return;
    auto* item = new QListWidgetItem(path);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    CListBox->addItem(item);
}

QStringList TFrmConvert::paths() const
{
    QStringList all;
    for (int i = 0; i < CListBox->count(); ++i)
        all << CListBox->item(i)->text();
    return all;
}

QList<bool> TFrmConvert::ticks() const
{
    QList<bool> all;
    for (int i = 0; i < CListBox->count(); ++i)
        all << (CListBox->item(i)->checkState() == Qt::Checked);
    return all;
}

void TFrmConvert::AddFileClick()
{
    const QStringList chosen = m_prompts.openFiles(QStringLiteral(
        "支持的格式(*.SWF;*.EXE) (*.SWF *.swf *.EXE *.exe);;Flash影片(*.SWF) (*.swf);;可执行程序(*.EXE) (*.exe)"));
    for (const QString& path : chosen) {
        AddToList(path);
        // Projector tests read from the disk: keep the window painting during long selections.
        QCoreApplication::processEvents();
    }
}

void TFrmConvert::scanFolder(const QString& folder, const char* upperExt)
{
    QPointer<TFrmConvert> alive(this);
    velumo::scanFolder(
        toPath(folder), upperExt, HaveSubFolder->isChecked(),
        [this](const std::filesystem::path& path) { AddToList(fromPath(path)); },
        [alive] {
            QCoreApplication::processEvents();
            return !alive.isNull();
        });
}

void TFrmConvert::AddFolderClick()
{
    if (!FolderAddSWF->isChecked() && !FolderAddEXE->isChecked())
        return;
    const QString folder = m_prompts.chooseFolder(kFolderTitle);
    if (folder.isEmpty())
        return;
    const bool swf = FolderAddSWF->isChecked();
    const bool exe = FolderAddEXE->isChecked();
    if (swf)
        scanFolder(folder, ".SWF");
    if (exe)
        scanFolder(folder, ".EXE");
}

void TFrmConvert::AddFromListClick()
{
    const QString listFile = m_prompts.openListFile(QStringLiteral("列表文件(*.plt) (*.plt)"));
    if (listFile.isEmpty())
        return;
    const Result<QStringList> entries = readListFile(listFile);
    if (!entries.ok())
        return;
    for (const QString& line : *entries) {
        AddToList(line);
        QCoreApplication::processEvents();
    }
}

void TFrmConvert::setTicks(const char* upperExt, bool on, bool all)
{
    for (int i = 0; i < CListBox->count(); ++i) {
        QListWidgetItem* item = CListBox->item(i);
        if (all || HasFileExt(item->text(), upperExt))
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

void TFrmConvert::SelectAllClick()
{
    setTicks("", true, true);
}

void TFrmConvert::OppSelectClick()
{
    for (int i = 0; i < CListBox->count(); ++i) {
        QListWidgetItem* item = CListBox->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TFrmConvert::ClearListClick()
{
    if (CListBox->count() == 0)
        return;
    if (ask(QStringLiteral("确定要清空列表吗?"), kHint))
        CListBox->clear();
}

void TFrmConvert::SelectAllEXEClick()
{
    setTicks(".EXE", true);
}

void TFrmConvert::SelectAllSWFClick()
{
    setTicks(".SWF", true);
}

void TFrmConvert::CancelAllEXEClick()
{
    setTicks(".EXE", false);
}

void TFrmConvert::CancelAllSWFClick()
{
    setTicks(".SWF", false);
}

void TFrmConvert::OutDefPathClick()
{
    // While converting every control stays disabled.
    const bool custom = !OutDefPath->isChecked() && !converting();
    VarPath->setEnabled(custom);
    OpenFolder->setEnabled(custom);
}

void TFrmConvert::OpenFolderClick()
{
    const QString folder = m_prompts.chooseFolder(kFolderTitle);
    if (!folder.isEmpty())
        VarPath->setText(folder);
}

void TFrmConvert::StartConvertClick()
{
    if (converting())
        return;
    QStringList sources;
    for (int i = 0; i < CListBox->count(); ++i) {
        const QListWidgetItem* item = CListBox->item(i);
        if (item->checkState() == Qt::Checked && QFileInfo::exists(item->text()))
            sources << item->text();
    }
    if (sources.isEmpty()) {
        showMessage(QStringLiteral("请选择待转换的文件！"), kHint);
        return;
    }
    const bool besideSources = OutDefPath->isChecked();
    if (!besideSources && !ForceFolder(VarPath->text())) {
        showMessage(QStringLiteral("目标文件夹有误！"), QStringLiteral("错误"));
        return;
    }

    for (QWidget* control : findChildren<QWidget*>())
        control->setEnabled(false);
    StopConvert->setEnabled(true);

    const bool toExe = !KindSWF->isChecked();
    const int choice = ExeModelSelect->currentIndex();
    const int shellVersion = choice >= 0 && choice <= 3 ? 7 + choice : 0;
    auto* worker = new TConvertThread();
    worker->SetProgressWindow(this);
    worker->SetItemCount(int(sources.size()));
    worker->SetSilent(false);
    worker->SetOptions(CompressFile->isChecked(), toExe, shellVersion);
    worker->SetShellFolder(m_shellFolder);
    worker->SetTempFolder(m_tempFolder);
    OutputNames names(besideSources ? std::filesystem::path() : toPath(VarPath->text()), toExe);
    for (const QString& source : sources)
        worker->AddItem(source, fromPath(names.next(toPath(source))));
    if (m_notice) {
        worker->SetCompletionNotice(m_notice);
    } else {
        connect(
            worker, &TConvertThread::completed, this,
            [this, worker](int outcome) {
                if (m_worker == worker)
                    ConversionDone(outcome);
            },
            Qt::BlockingQueuedConnection);
    }
    m_worker = worker;
    worker->start();
}

void TFrmConvert::ConversionDone(int outcome)
{
    if (!converting())
        return;
    m_worker.clear();
    setIdleControls();
    if (outcome == 0)
        showMessage(QStringLiteral("初始化播放器外壳失败！"), QStringLiteral("错误"));
    else
        showMessage(QStringLiteral("转换完成！"), QStringLiteral("成功"));
}

void TFrmConvert::stopWorker()
{
    if (m_worker)
        m_worker->Stop();
    m_worker.clear();
    setIdleControls();
    setWindowTitle(convertIdleCaption());
}

void TFrmConvert::StopConvertClick()
{
    if (!ask(QStringLiteral("确定要停止转换吗?"), kHint))
        return;
    if (converting())
        stopWorker();
}

void TFrmConvert::reject()
{
    if (converting()) {
        if (!ask(QStringLiteral("确定要停止转换并关闭窗口吗?"), kHint))
            return;
        stopWorker();
    }
    QDialog::reject();
}

} // namespace velumo
