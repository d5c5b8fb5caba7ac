#pragma once

#include "engine/text/FieldFormat.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace velumo::engine {

// The text of a field with the format of every character, and the format new text takes.
// Paragraphs end at '\r'. This is what `text`, `htmlText` and the format methods of a field
// read and change; drawing takes it as HTML.
class FieldContent {
public:
    FieldContent() = default;
    explicit FieldContent(FieldFormat newFormat)
        : m_newFormat(std::move(newFormat))
    {
    }

    const QString& text() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    // The whole text in the new-text format. Line ends ("\r\n", "\n") become '\r'.
    void setText(const QString& text);
    // Replaces [begin, end) by `text`, which takes the format of the first replaced character
    // (or the one before, or the new-text format in an empty field).
    void replace(qsizetype begin, qsizetype end, const QString& text);

    const FieldFormat& newFormat() const { return m_newFormat; }
    void setNewFormat(const FieldFormat& format) { m_newFormat = format; }
    const FieldFormat& formatAt(qsizetype index) const;
    const std::vector<FieldFormat>& formats() const { return m_formats; }
    // Applies `change` to the characters of [begin, end); paragraph attributes go to every
    // character of the paragraphs the range touches.
    template <typename Change> void changeFormat(qsizetype begin, qsizetype end, Change change)
    {
        begin = std::clamp<qsizetype>(begin, 0, length());
        end = std::clamp<qsizetype>(end, begin, length());
        for (qsizetype i = begin; i < end; ++i)
            change(m_formats[std::size_t(i)], false);
        if (begin == end)
            return;
        const qsizetype first = paragraphStart(begin);
        const qsizetype last = paragraphEnd(end - 1);
        for (qsizetype i = first; i < last; ++i)
            change(m_formats[std::size_t(i)], true);
    }
    qsizetype paragraphStart(qsizetype index) const;
    // One past the paragraph's '\r' (or the end of the text).
    qsizetype paragraphEnd(qsizetype index) const;

    // The text as the reference writes it back: one TEXTFORMAT and P per paragraph, nested FONT
    // tags for the changes between runs, B, I, U and A around the characters that have them.
    QString html() const;
    struct HtmlOptions {
        bool condenseWhite = false; // runs of white space read as one space
        // Paragraphs end in breaks (the last one too); otherwise they run together.
        bool multiline = false;
        // Text of white space alone between tags is dropped, and condensed white space at the
        // very start stays one space (otherwise it goes).
        bool dropWhiteRuns = false;
        // FONT's KERNING and LETTERSPACING are read (SWF 8 and later).
        bool spacingAttributes = true;
    };
    // Parses HTML into text and formats, starting from the new-text format.
    void setHtml(const QString& html, const HtmlOptions& options);

private:
    QString m_text;
    std::vector<FieldFormat> m_formats; // one per character of m_text
    FieldFormat m_newFormat;
};

} // namespace velumo::engine
