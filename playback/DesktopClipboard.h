#pragma once

#include "engine/text/TextEditor.h"

namespace velumo {

// The desktop's clipboard for the movie's text fields.
class DesktopClipboard final : public engine::ClipboardHost {
public:
    QString clipboardText() const override;
    void setClipboardText(const QString& text) override;
};

} // namespace velumo
