#pragma once

#include "engine/character/CharacterDef.h"
#include "engine/shape/FillPieces.h"
#include "engine/text/TextFormat.h"
#include "engine/text/TextLayout.h"

#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace velumo::engine {

struct FontData;

// DefineEditText: a text field. The instance keeps its own current text and passes it in
// DrawParams::text; this definition holds everything that does not change.
class EditTextDef : public DrawableDef {
public:
    enum class Align : std::uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };

    struct Properties {
        TwipsRect bounds;
        bool wordWrap = false;
        bool multiline = false;
        bool password = false;
        bool readOnly = false;
        bool autoSize = false;
        bool noSelect = false;
        bool border = false;
        bool html = false;
        bool useOutlines = false;
        std::uint16_t fontId = 0; // 0: none given
        QString fontClass;
        std::uint16_t fontHeight = 240; // twips
        Rgba color{0, 0, 0, 255};
        std::uint16_t maxLength = 0; // 0: unlimited
        Align align = Align::Left;
        std::uint16_t leftMargin = 0, rightMargin = 0, indent = 0; // twips
        std::int16_t leading = 0; // twips
        QString variableName;
        QString initialText;
        std::vector<int> tabStops; // pixels; a script's formats set them
    };

    // `font` may be null (no font given, or not defined before the field); the field then draws
    // with a device font. `otherFonts` are the embedded fonts HTML text may switch to.
    EditTextDef(Properties properties, std::shared_ptr<const FontData> font,
        std::vector<std::shared_ptr<const FontData>> otherFonts = {});

    CharacterKind kind() const override { return CharacterKind::EditText; }
    QRectF bounds() const override { return m_props.bounds.toQRectF(); }

    QString initialText() const { return m_props.initialText; }
    QString variableName() const { return m_props.variableName; }
    const Properties& properties() const { return m_props; }
    bool isHtml() const { return m_props.html; }
    bool isReadOnly() const { return m_props.readOnly; }
    bool isMultiline() const { return m_props.multiline; }
    std::uint16_t maxLength() const { return m_props.maxLength; }

    void draw(RenderContext& context, const DrawParams& params) const override;
    bool hitTest(QPointF point, const DrawParams& params) const override;
    QPainterPath clipPath(const DrawParams& params) const override;

    // The embedded font for a stretch of text: the field's own, or for HTML the one whose name,
    // bold and italic match. Only valid when the field has a font.
    const FontData& fontFor(const TextFormat& format) const;
    const FontData* font() const { return m_font.get(); }
    std::shared_ptr<const FontData> sharedFont() const { return m_font; }
    const std::vector<std::shared_ptr<const FontData>>& otherFonts() const { return m_otherFonts; }
    // Lays out `text` as a field with `props` (the definition's or a script's) shows it.
    TextLayout::Result layoutText(const QString& text, const Properties& props) const;
    // The area text is laid out in: the bounds inside the gutter and margins.
    static QRectF textBox(const Properties& props);

private:
    // Glyph outlines of one colour, in the field's twips.
    struct GlyphRun {
        QPainterPath path;
        Rgba color;
        FillPieces pieces; // the path cut apart when it is long
    };
    std::vector<TextParagraph> paragraphs(const QString& text, const Properties& props) const;
    static TextLayout::Options layoutOptions(const Properties& props);
    bool embedded(const Properties& props) const;
    // The laid-out glyphs of a text; the last text's are kept, as most frames draw it again.
    // A field a script changed (`field` set) is laid out afresh.
    std::shared_ptr<const std::vector<GlyphRun>> glyphRuns(
        const QString& text, const Properties& props, bool cache) const;

    Properties m_props;
    std::shared_ptr<const FontData> m_font;
    std::vector<std::shared_ptr<const FontData>> m_otherFonts;
    // Definitions are shared between players, which may draw on other threads.
    mutable std::mutex m_cacheMutex;
    mutable QString m_cachedText;
    mutable std::shared_ptr<const std::vector<GlyphRun>> m_cachedRuns;
};

} // namespace velumo::engine
