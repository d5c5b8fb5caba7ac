#pragma once

#include "engine/text/EditTextDef.h"
#include "engine/text/FieldContent.h"
#include "engine/text/TextCharge.h"

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velumo::engine {

// A rectangle in twips, rounded to whole twips.
TwipsRect toTwips(const QRectF& rect);

// What a script can change of one text field: the field's properties (starting from its
// DefineEditText), its formatted text and the script-only settings. Drawing reads it in place
// of the definition's properties once a script has reached the field.
class TextFieldState {
public:
    enum class AutoSize : std::uint8_t { None, Left, Center, Right };

    // `fonts`: the movie's embedded fonts, which the field's formats may name; the field then
    // lays out with a definition of its own that knows them.
    explicit TextFieldState(
        const EditTextDef& def, int swfVersion = 10, std::vector<std::shared_ptr<const FontData>> fonts = {});

    const EditTextDef& def() const { return *m_def; }
    // The definition's properties with the script's changes; `initialText` is the text drawing
    // shows (HTML when `html`).
    EditTextDef::Properties props;
    FieldContent content;
    bool html = false; // the script-visible `html`; drawing always reads the content as HTML
    AutoSize autoSize = AutoSize::None;
    bool background = false;
    std::uint32_t backgroundColor = 0xFFFFFF;
    std::uint32_t borderColor = 0;
    bool condenseWhite = false;
    bool mouseWheelEnabled = true;
    bool selectable = true;
    bool embedFonts = false;
    std::optional<QString> restrict;
    // The selection in characters (begin <= end) and the caret, which is one of its ends;
    // -1 while the field has none.
    int selectionBegin = -1;
    int selectionEnd = -1;
    int caret = -1;
    int scroll = 1;
    int hscroll = 0;
    // The text as given to `htmlText` while the field is an HTML field (returned as set until
    // the text changes otherwise); empty when the text came otherwise.
    QString htmlSource;
    // The value last taken from or given to the field's variable: the field follows the
    // variable only when it changes.
    std::optional<QString> boundValue;

    // Rebuilds what drawing shows from `content`, and moves the bounds of an auto-sized field
    // to fit its text. Text past what the memory budget holds is dropped.
    void contentChanged();
    // The budget the field's text counts against (the movie's); what it holds is charged now.
    void chargeTo(MemoryBudget* budget);
    // What one character of a field holds: its code, its format, its share of the HTML drawing
    // reads and of the layout.
    static constexpr std::size_t BytesPerCharacter = sizeof(FieldFormat) + 64;
    // Sets the text from HTML as this field reads it (its white space and line rules).
    void setHtmlText(const QString& html);
    // The extent of the laid-out text in twips (textWidth and textHeight, before the gutter).
    QSizeF textExtent() const;
    // The height of one line of the new-text format, in twips.
    double lineHeight() const;
    // How many lines the text takes, and the last scroll position that still shows text.
    int lineCount() const;
    int maxScroll() const;
    // The last line (counted from 1) shown when the field is scrolled to `scroll`.
    int bottomScroll() const;

private:
    void fitToText();
    void limitToBudget();

    int m_swfVersion;
    std::shared_ptr<const EditTextDef> m_ownDef;
    const EditTextDef* m_def;
    TextCharge m_charge;
};

} // namespace velumo::engine
