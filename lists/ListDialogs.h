#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace velumo {

// The file and folder dialogs of the list commands; tests replace them.
class ListDialogs {
public:
    virtual ~ListDialogs() = default;
    // Several files may be chosen; empty when cancelled. `filter` uses Qt's ";;" form.
    virtual QStringList openFiles(QWidget* parent, const QString& filter, bool multiple);
    // No overwrite prompt; empty when cancelled.
    virtual QString saveFile(QWidget* parent, const QString& filter);
    // A folder browser without a new-folder button; empty when cancelled.
    virtual QString folder(QWidget* parent, const QString& prompt);
};

// "列表文件(*.plt)|*.plt" and the other filters of the list dialogs, in Qt's form.
QString listFileFilter();
QString playableFilesFilter();

} // namespace velumo
